#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// The bills and cheques of a file of type 01: rows of CHECKS (see checksRows()).

namespace gvia {

// The instrument as the bills-and-cheques window writes it, its typed sum and date read by the
// one rule of typed input (the window checks them first: CheckTypedBoxes). A column whose
// value is not valid is left out, so that it keeps its value: the due date when its text is no
// date of the office's years, the sum when it is not above 0. Hatakh is always "ks".
struct CheckEntry {
  QString tikNum;
  QString numInTik;
  QString shtarNum;
  QString date;  // dd/MM/yyyy as the box shows it
  QString sum;
  QString bank;
  QString snif;
  QString heshbon;
  QString bankAddress;
  QString rem;
};
QVariantMap CheckColumns(const CheckEntry& entry);

// The next instrument of a series: the cheque number plus one in nine digits, and the due
// date one month later on the series' day (`seriesDay`, 1 to 31), the last day of that month
// when it is shorter, so that 31/01 goes to 29/02 and then to 31/03. Without a series' day the
// due date's own day, a month's last day standing for every month's last day. nullopt for a
// due date that is not a date.
QString NextChequeNumber(const QString& shtarNum);
std::optional<QString> NextDueDate(const QString& date, int seriesDay = 0);

}  // namespace gvia
