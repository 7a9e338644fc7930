#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <array>

// The text sheet of an internal file ("שאילתא - 1"): its title, date line and up to eight
// sections (file, client, creditors, debtors, judgment, principal sums or bills, account,
// actions) as lines of text, each with the style it is written in. Runs of blanks carry the
// columns of the sheet, so every text is kept exactly as built.

namespace gvia {

enum class SheetStyle {
  Title,         // David 18, bold, underlined, centred
  DateLine,      // David 14, bold, left
  Section,       // David 14, bold, underlined, right
  ColumnHeader,  // David 12, bold, underlined, right
  TableRow,      // David 12, underlined, right
  Text,          // David 12, right (text lines and the divider)
  Blank,         // an empty line in whatever style is in force
};

struct SheetLine {
  QString text;
  SheetStyle style = SheetStyle::Text;
  bool operator==(const SheetLine&) const = default;
};

// One row of the file's account: its principal rows (read as the file card reads them) and its
// fees, attorney fees, expenses and payments, in date order, with the running balance in agorot.
struct SheetAccountRow {
  int num = 0;
  QString code;  // "000" for a principal or bill
  QDate tar;
  QVariant scom;
  QString hovaZcot;
  double total = 0.0;
};

// The account of the sheet's section 6, computed from the file's rows; nothing is written.
QList<SheetAccountRow> TextSheetAccount(const QString& path, const QString& tikNum, const QString& sogTik);

// The whole sheet: sections[i] says whether section i is written.
QList<SheetLine> BuildTextSheet(const QString& path, const QString& tikNum, const QString& sogTik,
                                const QDate& workDate, const std::array<bool, 8>& sections);

}  // namespace gvia
