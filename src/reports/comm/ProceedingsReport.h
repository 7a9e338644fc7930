#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "core/data/Recordset.h"
#include "core/report/Report.h"

// The reports of execution-office files by their proceedings (ALICH of the proceedings
// database): (a) the proceedings of chosen kinds requested between two dates, (b) the files in
// which one kind of proceeding was not requested between two dates, (c) the files in which no
// proceeding was requested for a period back from the working date. (b) and (c) go through the
// workstation's PEOLA2 / PEOLA3 and PEOLA_RESULT.

namespace gvia {

using Progress = std::function<void(int done, int total)>;

// The values of a list box's text: "'0100','0200'" gives 0100 and 0200.
QStringList ProceedingListValues(const QString& text);

struct ProceedingsDone {
  QDate from, to;
  QString kinds;  // the list box's text
  bool byDelivery = false;
  bool withDelivery = true;  // with a delivery or response date; else without one
  bool byStatus = false;
  QString statuses;  // the list box's text, three-digit status codes
};
// The proceedings of report (a) by file, each with SOG_ALICH ("0009 " and the kind's name).
Recordset ProceedingsDoneRows(const ProceedingsDone& cut);
QString ProceedingsDoneTitle(const ProceedingsDone& cut);
report::Report ProceedingsDoneReport(const ProceedingsDone& cut, const QDate& workDate);

// Report (b): every unmarked file without a proceeding of the kind requested between the dates
// (files without any proceeding among them) into PEOLA2, then PEOLA_RESULT. Returns the count.
int BuildKindNotDone(const QString& kind, const QDate& from, const QDate& to, const Progress& progress = {});
QString KindNotDoneTitle(const QString& deliveryCaption, const QString& kindText, const QDate& from, const QDate& to);

// The day `years` years and `months` months before the working date, the month's last day when
// that month lacks the day (31/05 less 3 months is 28/02); nothing for an invalid working date.
std::optional<QDate> ProceedingsCutOff(const QDate& workDate, int years, int months);
// Report (c): the files without a proceeding requested on or after the cut-off date, each with
// its latest proceeding (files without any proceeding among them, with none), into PEOLA3, then
// PEOLA_RESULT. A date a proceeding lacks stays empty. Returns the count.
int BuildFilesWithoutProceedings(const QDate& cutOff, const Progress& progress = {});
QString FilesWithoutProceedingsTitle(int years, int months, const QDate& workDate);

// The report of PEOLA_RESULT: report (b)'s layout, or report (c)'s with the latest proceeding.
report::Report ProceedingsResultReport(bool latestProceeding, const QString& title, const QDate& workDate);

}  // namespace gvia
