#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "core/data/Recordset.h"
#include "core/report/Report.h"

// The report of internal files by their actions in a date range: the files that had one of the
// chosen actions (the done side) or had none of them (the not-done side), as a summary (one row
// per file, action code and action date) or with every action. Each file is shown with its main
// creditor and main debtor (both numbered "01"); a file without either is left out.

namespace gvia {

struct FilesByActionsChoice {
  bool notDone = false;   // the side: actions not done
  QStringList codes;      // the side's action codes, three digits each
  QDate from, to;         // the side's range of action dates, both ends included
  std::optional<std::pair<QString, QString>> tikRange;    // internal file numbers, typed
  std::optional<std::pair<QString, QString>> hozlpRange;  // execution-office numbers, dashes or not
  std::optional<QString> lakohNum;                        // one client
  QString lakohName;                                      // the client's name, for the title
  std::optional<int> status;                              // a position of the status list
  QStringList sogim;                                      // chosen file types; empty: every type
  int sort = 0;          // 0 file and action date, 1 action date, -1 none
  bool detailed = false;
};

// The texts a side shows of its codes: the list ("(013) וגם (019)") and the title's words
// ("(פעולה=013) וגם- (פעולה=019)", "<>" on the not-done side).
QString AlichListText(const QStringList& codes);
QString AlichTitleText(const QStringList& codes, bool notDone);

// The caption of a side's frame, seven leading blanks and all.
QString AlichFrameCaption(bool notDone);

// The report's title for the choice.
QString FilesByActionsTitle(const FilesByActionsChoice& choice);

// The rows of the report.
// - Summary, done: one row per file, chosen action code and action date inside the range.
// - Detailed, done: one row per action of a chosen code inside the range, with the code's name
//   from the file's own action list.
// - Not done: the files that have no action of the chosen codes inside the range; the summary
//   one row per file, the detailed one row per other action of the file inside the range (one
//   row with the action left empty when it has none).
// Columns: TIKIM.TIKNUM, TIKHOZLP, LAKOHNUM, SIMON1, ZOCIM.LNAME, ZOCIM.FNAME, HIAVIM.LNAME,
// HIAVIM.FNAME, CODEPEOLA, TARPEOLA, and in the detailed rows CODE, NAME and SCOM too.
// Every value of the choice is bound.
Recordset FilesByActionsRows(const QString& mainPath, const FilesByActionsChoice& choice);

// The report with its header labels set (the printed date is the working date).
report::Report FilesByActionsReport(const QString& mainPath, const FilesByActionsChoice& choice,
                                    const QDate& workDate);

namespace report {
ReportDecl DataReportMPeulot();
ReportDecl DataReportMPeulotPerut();
}  // namespace report

}  // namespace gvia
