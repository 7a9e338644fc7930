#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "core/errors/GviaError.h"
#include "core/report/Report.h"

// The general report of internal files: the files a choice selects, each with its type, office,
// lawyer, client and main debtor and its principal, expenses, attorney fees, payments and
// balance, as stored or revalued to the working date, written into the workstation's scratch
// table DOH_TIKIMPNEME and printed from there.

namespace gvia {

struct GeneralFilesChoice {
  std::optional<QString> lakohNum;  // one client
  QString lakohCaption;             // the client as its label shows it, for the title
  std::optional<QString> sogTik;    // one file type
  QString sogTikText;
  std::optional<int> status;  // a position of the status list
  QString statusText;
  std::optional<QString> lishka;  // the execution office: the first two digits of the number
  std::optional<QString> kishor;  // the link number, exactly as typed
  std::optional<QString> peolaCode;  // only files with an action of this code
  QString peolaText;
  bool revalued = false;  // sums revalued to the working date (the window's switches apply)
  bool split = true;      // a judgment file's legal costs and fee go to expenses and fees
};

// A file the run could not compute (a principal without an amount, a revalued amount without a
// date, a database failure): the run stops there and names the file.
class FileRunError : public GviaError {
 public:
  FileRunError(const QString& tikNum, const QString& detail);
  const QString& tikNum() const { return tikNum_; }
  const QString& detail() const { return detail_; }

 private:
  QString tikNum_;
  QString detail_;
};

// Rebuilds DOH_TIKIMPNEME in the LOCAL database and writes one row per selected file, in file
// order, all in one transaction: a failure leaves the table empty and throws FileRunError.
// Each file's sums are its debt as the file card reads it (ReadFileDebt), revalued to the working
// date in the active RevaluationRun when the choice asks for revalued sums. SherokhTikNum names
// the file being computed and is empty again when the run ends; zeroIndexFile, when given, gets
// the first file whose revaluation met an index of 0. `progress` is told each file (1..count)
// and the count. Returns the number of files selected; with none the table is left as it was.
int BuildGeneralFilesTable(const QString& mainPath, const QString& localPath,
                           const GeneralFilesChoice& choice,
                           const std::function<void(int done, int total)>& progress = {},
                           QString* zeroIndexFile = nullptr);

// "דו'ח תיקים מותאם לפי : " with the filters in use, then a line telling the kind of sums.
QString GeneralFilesTitle(const GeneralFilesChoice& choice);

// The report over the rows of the last run, its date the working date.
report::Report GeneralFilesReport(const QString& localPath, const QString& title, const QDate& workDate);

namespace report {
ReportDecl DataReportTikimMotaam();
}  // namespace report

}  // namespace gvia
