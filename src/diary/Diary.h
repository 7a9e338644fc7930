#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"

// The diary of the office: entries (DIARY rows) with their target and start-reminding moments,
// the index selection, the due reminders of this workstation and the actions on reminders, and
// the reminders of execution-office files (REMIND of the communication database).

namespace gvia {

// One DIARY row as the entry window edits it. Kind and status are list positions.
struct DiaryEntry {
  int num = 0;
  QString tikNum = QStringLiteral("000000");
  int kind = 0;    // SOG, the position in the kind list
  int status = 0;  // Simon1, the position in the status list ("0" open)
  QDate tar;
  QTime time;
  QString advNum;
  QString memo;
  QString court = QStringLiteral("00");  // SOGBITMISH
  QString judge;
  QDate remTar;
  QTime remTime;
  QString aimda;
  // The row as LoadDiaryEntry read it, by column: an update writes only while the row still
  // holds it (empty: no check).
  QVariantMap asRead;
};

// Adds the entry under the highest NUM plus one (1 for the first) and returns that number.
// The number is read and the row written under one write lock, so two workstations adding at
// the same moment get different numbers. A missing target or reminder date is refused.
int AddDiaryEntry(const QString& mainPath, DiaryEntry& entry);
// Rewrites the row of entry.num; false when it no longer exists. With entry.asRead, a row gone,
// changed meanwhile at another workstation or taken by another entry is refused
// (err::RecordDeleted) and nothing is written.
bool UpdateDiaryEntry(const QString& mainPath, const DiaryEntry& entry);
std::optional<DiaryEntry> LoadDiaryEntry(const QString& mainPath, int num);

// The names a diary entry shows for its file; found is false when TIKIM has no such file.
struct DiaryFileLabels {
  bool found = false;
  QString lakoh, adv, zoci, hiav;
  QString advNum;  // the file's lawyer, empty when it has none
};
DiaryFileLabels GetDiaryFileLabels(const QString& mainPath, const QString& tikNum);

// The selection of the diary index.
enum class DiaryPeriod { UntilToday = 0, Week = 1, Month = 2, Range = 3 };
struct DiaryIndexFilter {
  DiaryPeriod period = DiaryPeriod::UntilToday;
  QString fromText, toText;  // the range boxes, read by the one rule of typed dates
  bool byKind = false;
  int kind = 0;
  int status = 0;
  QString aimdaFrom = QStringLiteral("00"), aimdaTo = QStringLiteral("99");
};
struct DiaryQuery {
  QString sql;
  QVariantList params;
  QString caption;
  bool isNull() const { return sql.isEmpty(); }
};
// The index's caption for the filter ("תזכורות " and the period).
QString DiaryIndexCaption(const DiaryIndexFilter& filter);
// The selection; an empty query when the range boxes do not both hold dates.
DiaryQuery BuildDiaryIndexQuery(const DiaryIndexFilter& filter, const QDate& workDate);
Recordset RunDiaryQuery(const QString& mainPath, const DiaryQuery& query);
// Every diary entry of one file for the diary printout, by date and time.
DiaryQuery FileDiaryReportQuery(const QString& tikNum);

// Due reminders. The reminders listed in this run are kept in ctx().diary: ShownRemNums every
// number listed (once each), ShownRemCount their number, ShownRemList those the check skips:
// the ones the list window shows now (none after it closed; one taken off it is due again), each
// as the list read it (ShownRemRows). A listed number whose row holds other values now (the
// reminder deleted on the file card, at another workstation or with its file, and its number
// given to a new one) is not skipped.
struct DueListRow {
  QString kindText, time, tar, tikHozlp, tikNum;
  int num = 0;
  HeldRow held;  // the reminder as listed, for the list's actions on it
};
QString DueKindText(const QString& sog);
// The workstation of the codes that a typed text names: the code itself, blanks and case aside,
// or the code of the same number ("1" is "01"); nullopt when it names none of them, whose
// reminders would pop up nowhere. With no workstations listed, a number is taken in the codes'
// two-digit form and any other text as it stands.
std::optional<QString> WorkstationOfTyped(const QStringList& codes, const QString& typed);
// Diary reminders that are due: dated before the working date, or on it at a time no later
// than now; still open; not on the open list as it read them (`shown`); and, unless the
// workstation is an administrator one, this workstation's.
Recordset DueDiaryReminders(const QString& mainPath, const QDate& workDate, const QTime& now, bool isAdmin,
                            const QString& aimdaNum, const DiaryState& shown);
// Runs the due selection and records the rows as shown; returns the new rows of the list.
QList<DueListRow> CheckAndListDue(const QString& mainPath, const QDate& workDate, const QTime& now,
                                  const Login& login, DiaryState& state);
// The list window closed: the check may raise every due reminder again.
void ForgetShownReminders(DiaryState& state);
// A reminder taken off the list (done, deleted, snoozed, updated or dropped): the check raises it
// again when it is due and still open.
void ForgetShownReminder(DiaryState& state, int num);
// A listed reminder the list shows again as it now stands (changed meanwhile at another
// workstation): the check skips it as so listed.
void RelistShownReminder(DiaryState& state, const DueListRow& row);

struct ReminderDetails {
  QString memo, remDate, remTime, judge, court, zoci, hiav;
};
ReminderDetails GetReminderDetails(const QString& mainPath, const QString& tikNum, int num);
// The printout of the listed reminders, with the index's columns: those that still hold what the
// list read (one deleted since, and a new one under its number, are not printed as listed).
DiaryQuery DueListPrintQuery(const QString& mainPath, const Login& login, const DiaryState& state);

// A reminder as a window shows it, held for the window's later action on it: its id and DIARY's
// own columns as the row holds them (a row read through a join keeps only those; one read
// without its id is found by its number, the values as read telling whether it is still that
// reminder).
HeldRow HeldReminder(const QString& mainPath, const Recordset& row);
// The reminder held, as it stands now: DIARY's row with its id; nothing when it was deleted, or
// when the row of its id is another reminder that took it over.
std::optional<Recordset> ReminderNow(const QString& mainPath, const HeldRow& row);
// The row of the due list for a reminder row of DIARY (with its id).
DueListRow DueListRowOf(const QString& mainPath, const Recordset& due);

// Reminder actions on a reminder held as shown: one changed or deleted meanwhile at another
// workstation is refused with err::RecordDeleted, and nothing is written.
void MarkReminderDone(const QString& mainPath, const HeldRow& row, bool clearSimon2);
void DeleteReminder(const QString& mainPath, const HeldRow& row);
// Snooze choices 1 to 11 ("דקה" .. "חודש") from the computer's clock; another choice writes
// nothing. A snooze of minutes or hours makes the reminder due at now plus the delay (its date
// and time); one of days moves its date and keeps its time.
inline constexpr int kSnoozeChoices = 11;
QString SnoozeCaption(int choice);
void SnoozeReminder(const QString& mainPath, const HeldRow& row, int choice, const QDateTime& now);

// Reminders of execution-office files. A reminder of no workstation (the DOS conversion brings
// them so; communication fix 43 marks them "00", which no workstation is) is every
// workstation's.
// The condition on AIMDA_NUM, as SQL, that also takes a reminder of no workstation.
QString ExecRemindAimdaWhere(const QString& condition);
struct ExecReminderFilter {
  QDate from, to;
  QString tikFrom = QStringLiteral("00-00000-00-0"), tikTo = QStringLiteral("99-99999-99-9");
  QString aimdaFrom = QStringLiteral("00"), aimdaTo = QStringLiteral("99");
  int status = 0;  // 0 all, 1 done, 2 not done
};
// Updatable REMIND rows of the filter, by date, time and file; a bound that is no date is
// refused (GviaError).
Recordset FilterExecReminders(const QString& kontPath, const ExecReminderFilter& filter);
// Updatable REMIND rows of the main window's due selection: due by the working date and not
// done; unless the workstation is an administrator one, this workstation's.
Recordset DueExecReminderRows(const QString& kontPath, const QDate& workDate, bool isAdmin,
                              const QString& aimda);
// F9: marks the current row done and moves on, after the last row to the first.
void MarkExecReminderDone(Recordset& rows);

}  // namespace gvia
