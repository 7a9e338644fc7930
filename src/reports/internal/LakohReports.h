#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "core/data/Recordset.h"
#include "core/report/Report.h"

// The five client reports over the internal files: the payments from and to a client, the
// payments in a client's files, and the collection of fees, deposits and expenses from the
// client's files, each over a date range of action dates.

namespace gvia {

enum class LakohReportKind { TshlomLakoh, TshlomTikLakoh, RecozLakohTAS, RecozLakohTAP, RecozLakohTAH };

// The kind named by a mode text ("TshlomLakoh", "RecozLakohTAS", ...); nothing for another text.
std::optional<LakohReportKind> LakohReportKindOf(const QString& mode);
// The mode texts of the five kinds, in their order.
QStringList LakohReportModes();
// The report title of a kind ("דו'ח תשלומים (מ/ל) לקוח", ...).
QString LakohReportTitle(LakohReportKind kind);

// The rows of a client report for the client's files, actions dated from `from` to `to`, both
// included. Each action is read once, with the action code of its own file's list, and with
// the file's lowest-numbered debtor (its main debtor "01" when it has one; none when it has no
// debtor, the file's actions counted all the same).
// - The payment kinds: one row per action with a sum other than 0, a correction's negative sum
//   included, oldest first.
// - The collection kinds: one row per file, with the sum (Sum_SCOM) and the latest date
//   (Max_TARPEOLA) of the file's actions of the class inside the range, in file order.
Recordset LakohReportRows(const QString& mainPath, LakohReportKind kind, const QString& lakohNum,
                          const QDate& from, const QDate& to);

// The totals of the payments from and to a client: received ("tl"), moved to the deposit ("tap")
// and handed over to it ("tal").
struct LakohTshlomTotals {
  double received = 0.0;    // received from the client (tl)
  double passedOn = 0.0;    // moved to the deposit (tap)
  double handedOver = 0.0;  // handed over to the client (tal), as the file card's figure
};
LakohTshlomTotals LakohTshlomTotalsOf(const Recordset& rows);

// The whole report of a kind, its header and footer labels filled: the printed date is the
// working date, `clientCaption` the client ("NUM - LNAME FNAME").
report::Report LakohReport(const QString& mainPath, LakohReportKind kind, const QString& lakohNum,
                           const QString& clientCaption, const QDate& from, const QDate& to,
                           const QDate& workDate);

namespace report {
// The layouts: payments from and to the client (LabelDate, LabelLakoh, LabelDateHatakh;
// LabelFromLakoh, LabelToLakoh and LabelHohzarLakoh in Section5), payments in the client's files, and the
// collection (with LabelTitle in its header).
ReportDecl DataReportLakohTshlom();
ReportDecl DataReportLakohTikTshlom();
ReportDecl DataReportLakohRecoz();
}  // namespace report

}  // namespace gvia
