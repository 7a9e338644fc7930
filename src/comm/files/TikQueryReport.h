#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace gvia {

// The sections of the file report, one per record type of the Execution Office's mail (table
// ISHOYOT of the communication database, in code order). A section is known by its place in
// that order, counted from 0: place p is record type p + 1.
struct ReportSection {
  QString code;
  QString name;
  bool ticked = false;  // ticked by default
};
QList<ReportSection> LoadReportSections();
// Stores which sections are ticked by default, paired with the rows by place, in one
// transaction. Rows beyond the list given are left as they are.
void SaveReportSections(const QList<bool>& ticked);

// The places of the sections that the report writes.
namespace section {
constexpr int Tik = 0, Hiavim = 1, Zocim = 3, Kranot = 4, Heshbon = 6, Alich = 7, Bakasha = 8, Hahlata = 9,
              Checks = 11, PskDin = 12, Prot = 18, Meida = 20;
}

// The report of one execution-office file as the lines of a UTF-8, right-to-left HTML page,
// with the sections ticked (by place) in the report's fixed order: the file's general data,
// its creditors, its debtors with their means investigations, the judgment, bills and
// cheques, principal sums, the account, proceedings, requests with their protocols and
// decisions, and information items. Every value from the data is escaped.
QStringList TikQueryLines(const QString& tikNum, const QList<bool>& ticked, const QDate& workDate);

// Writes the report as TikQuery.html in the working folder (replacing the last one) and
// returns its path. Throws a GviaError when the page cannot be written.
QString WriteTikQuery(const QString& tikNum, const QList<bool>& ticked, const QDate& workDate);

}  // namespace gvia
