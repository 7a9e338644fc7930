/*
 * Stores the diary's entries in the DIARY table, finds the reminders that are due and lists,
 * prints, snoozes, marks or deletes them; reminders of the REMIND table, in a second database, get
 * their own filter, due list and done mark. The index and report builders only compose SQL with
 * its parameters, and RunDiaryQuery runs it. The due check shares a DiaryState with its caller:
 * CheckAndListDue writes into it what it listed, and the next check and the printout compare that
 * with the stored rows. A row's values as read travel with it, and go back with each change to it.
 */
#include "diary/Diary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/errors/GviaError.h"
#include "core/input/CodeLookup.h"
#include "core/input/InputChecks.h"
#include "core/input/NumberText.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

const QString kDateFormat = u"dd/MM/yyyy"_s;

// Times of day are stored as "HH:mm:ss" text; an older value may carry a date before it.
QVariant timeToStorage(const QTime& time) {
  // An invalid time is stored as null, which timeFromStorage reads back as an invalid time, so an
  // entry without a time survives a round trip.
  return time.isValid() ? QVariant(time.toString(u"HH:mm:ss"_s)) : QVariant();
}

// Takes whatever type the column gives: null, a time, a date with a time, or text. Text that fits
// none of the formats gives an invalid time, not an error, so callers test isValid().
QTime timeFromStorage(const QVariant& value) {
  if (value.isNull()) return {};
  if (value.metaType().id() == QMetaType::QTime) return value.toTime();
  if (value.metaType().id() == QMetaType::QDateTime) return value.toDateTime().time();
  QString text = value.toString().trimmed();
  // Ten characters of date and a space come off the front: "1899-12-30 21:50:00" has its space at
  // index 10 and leaves "21:50:00".
  if (text.size() > 10 && text.at(10) == u' ') text = text.mid(11);
  // The formats run from strict to loose and the first that fits wins: "9:05" fails the three
  // before it and is read by "H:mm".
  for (const QString& format : {u"HH:mm:ss"_s, u"H:mm:ss"_s, u"HH:mm"_s, u"H:mm"_s}) {
    const QTime t = QTime::fromString(text, format);
    if (t.isValid()) return t;
  }
  return {};
}

QString hhmm(const QVariant& value) {
  const QTime t = timeFromStorage(value);
  return t.isValid() ? t.toString(u"HH:mm"_s) : QString();
}

QString dmy(const QVariant& value) {
  const QDate d = dateFromStorage(value);
  return d.isValid() ? d.toString(kDateFormat) : QString();
}

// The one mapping from an entry to its columns, used by both adding and updating. The kind is
// padded to two digits (3 becomes "03"), the form that the index filter and DueKindText compare
// with. Simon2 is written as "0" on every save, whatever the row held before.
QVariantMap entryValues(const DiaryEntry& e) {
  return {{u"NUM"_s, e.num},
          {u"TikNum"_s, e.tikNum},
          {u"SOG"_s, QString::number(e.kind).rightJustified(2, u'0')},
          {u"TAR"_s, toStorage(e.tar)},
          {u"Time"_s, timeToStorage(e.time)},
          {u"AdvNum"_s, e.advNum},
          {u"Memo"_s, e.memo},
          {u"SOGBITMISH"_s, e.court},
          {u"JUDGENAME"_s, e.judge},
          {u"REM_TAR"_s, toStorage(e.remTar)},
          {u"REM_TIME"_s, timeToStorage(e.remTime)},
          {u"Simon1"_s, QString::number(e.status)},
          {u"Simon2"_s, u"0"_s},
          {u"AIMDA"_s, e.aimda}};
}

// Both the entry's date and its reminder date must be valid. The times are not checked, since an
// entry may have none.
void requireDates(const DiaryEntry& e) {
  if (!e.tar.isValid() || !e.remTar.isValid()) throw GviaError(err::General, u"תאריך שגוי!"_s);
}

std::optional<qint64> rowidOfNum(const Database& db, int num) {
  const QVariant id = db.scalar(u"SELECT rowid FROM DIARY WHERE NUM = ?"_s, {num});
  if (id.isNull()) return std::nullopt;
  return id.toLongLong();
}

// The table name is joined into the SQL text because a name cannot be bound as a parameter, so
// callers must pass a fixed table name and never typed text. Parties with the same number in the
// file are told apart by rowid, so the answer stays the same from call to call.
QString firstPartyName(const QString& mainPath, const QString& table, const QString& tikNum) {
  const Recordset rs = OpenQuery(
      mainPath, u"SELECT LNAME, FNAME FROM "_s + table + u" WHERE TIKNUM = ? ORDER BY NUMINTIK ASC, rowid LIMIT 1"_s,
      {tikNum});
  if (rs.recordCount() == 0) return {};
  return (rs.text(u"LNAME"_s) + u" "_s + rs.text(u"FNAME"_s)).trimmed();
}

// The columns and joins that the index and the printout of due reminders share. Each entry is
// listed once, with its file's lowest-numbered creditor and debtor (the main ones, "01", when the
// file has them): an entry of a file whose party "01" was deleted is listed all the same.
const QString kIndexSelect =
    u"SELECT DIARY.*, TIKIM.TIKHOZLP, ZOCIM.FNAME || ' ' || ZOCIM.LNAME AS ZociName,"
    " HIAVIM.FNAME || ' ' || HIAVIM.LNAME AS HiavName, SOGDIARY.NAME AS DiarySog,"
    " SOGBITMISHPT.CODE || ' ' || SOGBITMISHPT.NAME AS BITMISPAT, SOGDIARY_STATUS.NAME AS StatusName"
    " FROM DIARY LEFT JOIN TIKIM ON DIARY.TIKNUM = TIKIM.TikNum"
    " LEFT JOIN SOGDIARY ON DIARY.SOG = SOGDIARY.CODE"
    " LEFT JOIN SOGBITMISHPT ON DIARY.SOGBITMISH = SOGBITMISHPT.CODE"
    " LEFT JOIN SOGDIARY_STATUS ON DIARY.SIMON1 = SOGDIARY_STATUS.CODE"_s +
    FirstPartyJoin(u"ZOCIM"_s, u"DIARY.TIKNUM"_s) + FirstPartyJoin(u"HIAVIM"_s, u"DIARY.TIKNUM"_s) +
    u" WHERE 1 = 1"_s;

}  // namespace

int AddDiaryEntry(const QString& mainPath, DiaryEntry& entry) {
  requireDates(entry);
  const Database db = Database::open(mainPath);
  // The write lock is taken before the highest number is read. With a lock taken only at the
  // insert, two workstations could read the same maximum and give two entries one number.
  Transaction tx(db, Transaction::Mode::Immediate);
  // A reminder of a file goes only to a file the register holds; one of no file ("000000") to none.
  if (leadingValue(entry.tikNum) != 0) RequireTikOnRecord(db, entry.tikNum);
  // An empty diary starts at 1. Deleting the entry with the highest number frees that number for
  // the next one, which is why a number alone does not identify a reminder over time;
  // stillAsListed and ReminderNow allow for this.
  entry.num = db.scalar(u"SELECT COALESCE(MAX(NUM), 0) + 1 FROM DIARY"_s).toInt();
  db.insertRow(u"DIARY"_s, entryValues(entry));
  tx.commit();
  return entry.num;
}

// Returns false only when the number is not in the diary and the entry carries no values as read.
// An entry from LoadDiaryEntry carries them in asRead, and they go to updateRow along with the new
// values.
bool UpdateDiaryEntry(const QString& mainPath, const DiaryEntry& entry) {
  requireDates(entry);
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  const auto rowid = rowidOfNum(db, entry.num);
  if (!rowid && entry.asRead.isEmpty()) return false;
  // An entry gone is refused as one changed: no row has the id 0.
  db.updateRow(u"DIARY"_s, rowid.value_or(0), entryValues(entry), entry.asRead);
  tx.commit();
  return true;
}

// Gives nothing when no row has the number. The entry's asRead must stay as loaded while its other
// fields are edited, as UpdateDiaryEntry hands it back to the database.
std::optional<DiaryEntry> LoadDiaryEntry(const QString& mainPath, int num) {
  const Recordset rs = OpenQuery(mainPath, u"SELECT * FROM DIARY WHERE NUM = ?"_s, {num});
  if (rs.recordCount() == 0) return std::nullopt;
  DiaryEntry e;
  e.num = num;
  e.tikNum = rs.text(u"TikNum"_s);
  // Undoes the padding of entryValues: "03" becomes 3. Text that is no number becomes 0.
  e.kind = rs.text(u"SOG"_s).toInt();
  e.status = rs.text(u"Simon1"_s).toInt();
  e.tar = rs.date(u"TAR"_s);
  e.time = timeFromStorage(rs.value(u"Time"_s));
  e.advNum = rs.text(u"AdvNum"_s);
  e.memo = rs.text(u"Memo"_s);
  e.court = rs.text(u"SOGBITMISH"_s);
  e.judge = rs.text(u"JUDGENAME"_s);
  e.remTar = rs.date(u"REM_TAR"_s);
  e.remTime = timeFromStorage(rs.value(u"REM_TIME"_s));
  e.aimda = rs.text(u"AIMDA"_s);
  e.asRead = rs.currentAsRead();
  return e;
}

// A file that is not on record returns with `found` false and all names empty. A client or lawyer
// number that is empty or "000000" means none, and its label stays empty.
DiaryFileLabels GetDiaryFileLabels(const QString& mainPath, const QString& tikNum) {
  DiaryFileLabels labels;
  const Recordset tik =
      OpenQuery(mainPath, u"SELECT LAKOHNUM, AodNum FROM TIKIM WHERE TikNum = ?"_s, {tikNum});
  if (tik.recordCount() == 0) return labels;
  labels.found = true;
  const QString lakoh = tik.text(u"LAKOHNUM"_s);
  if (!lakoh.isEmpty() && lakoh != u"000000"_s)
    labels.lakoh = FindPersonName(mainPath, u"LAKOH"_s, u"PrimaryKey"_s, lakoh).value_or(QString());
  const QString adv = tik.text(u"AodNum"_s);
  if (!adv.isEmpty() && adv != u"000000"_s) {
    // The lawyer's row as the file's papers find it: by value, and the office's lawyer for a
    // file given the office's licence.
    const QString row = FileLawyerRow(Database::open(mainPath), adv);
    // When no lawyer's row is found, the number written in the file is kept, so the label still
    // shows a number even if no name is found for it.
    labels.advNum = row.isEmpty() ? adv : row;
    labels.adv = FindPersonName(mainPath, u"ADVOCATE"_s, u"PrimaryKey"_s, labels.advNum).value_or(QString());
  }
  labels.zoci = firstPartyName(mainPath, u"ZOCIM"_s, tikNum);
  labels.hiav = firstPartyName(mainPath, u"HIAVIM"_s, tikNum);
  return labels;
}

QString DiaryIndexCaption(const DiaryIndexFilter& filter) {
  switch (filter.period) {
    case DiaryPeriod::UntilToday:
      return u"תזכורות עד היום"_s;
    case DiaryPeriod::Week:
      return u"תזכורות לשבוע"_s;
    case DiaryPeriod::Month:
      return u"תזכורות לחודש"_s;
    case DiaryPeriod::Range:
      break;
  }
  // Only a chosen range gets here. The bounds appear as they were typed, not as the dates they
  // were read into.
  return u"תזכורות לתקופה מסוימת מ- "_s + filter.fromText + u" עד- "_s + filter.toText;
}

DiaryQuery FileDiaryReportQuery(const QString& tikNum) {
  DiaryQuery q;
  // The condition is on TIKIM, the joined table, so a file missing from the register lists nothing
  // even if the diary has entries for it. There is no condition on status: open and done entries
  // are both reported.
  q.sql = kIndexSelect + u" AND TIKIM.TIKNUM = ? ORDER BY DIARY.TAR, DIARY.TIME ASC"_s;
  q.params = {tikNum};
  q.caption = u"תזכורות עבור תיק מס': "_s + tikNum;
  return q;
}

// Parameters are bound by position, so each piece added to the SQL must append its values at the
// same step, in the order of its question marks. The period and the status always restrict the
// list; the kind does so only when byKind is set.
DiaryQuery BuildDiaryIndexQuery(const DiaryIndexFilter& filter, const QDate& workDate) {
  DiaryQuery q;
  QString sql = kIndexSelect;
  QVariantList params;
  switch (filter.period) {
    case DiaryPeriod::UntilToday:
      sql += u" AND (date(DIARY.TAR) <= date(?))"_s;
      params << toStorage(workDate);
      break;
    case DiaryPeriod::Week:
    case DiaryPeriod::Month:
      sql += u" AND (date(DIARY.TAR) BETWEEN date(?) AND date(?))"_s;
      // BETWEEN includes both ends, so a week from 1 March runs through 8 March, eight dates in
      // all. A month is 30 days ahead, whatever the calendar month.
      params << toStorage(workDate)
             << toStorage(workDate.addDays(filter.period == DiaryPeriod::Week ? 7 : 30));
      break;
    case DiaryPeriod::Range: {
      const std::optional<QDate> from = readTypedDate(filter.fromText);
      const std::optional<QDate> to = readTypedDate(filter.toText);
      // A bound that cannot be read as a date gives back an empty query instead of a list for some
      // other period. Bounds in reverse order do make a query, but it matches no rows.
      if (!from || !to) return {};
      sql += u" AND (date(DIARY.TAR) BETWEEN date(?) AND date(?))"_s;
      params << toStorage(*from) << toStorage(*to);
      break;
    }
  }
  if (filter.byKind) {
    sql += u" AND (DIARY.SOG = ?)"_s;
    params << QString::number(filter.kind).rightJustified(2, u'0');
  }
  sql += u" AND (DIARY.Simon1 = ?)"_s;
  params << QString::number(filter.status);
  sql += u" AND (DIARY.AIMDA BETWEEN ? AND ?)"_s;
  params << filter.aimdaFrom << filter.aimdaTo;
  sql += u" ORDER BY DIARY.TAR, DIARY.TIME ASC"_s;
  q.sql = sql;
  q.params = params;
  q.caption = DiaryIndexCaption(filter);
  return q;
}

Recordset RunDiaryQuery(const QString& mainPath, const DiaryQuery& query) {
  if (query.isNull()) return {};
  return OpenQuery(mainPath, query.sql, query.params);
}

// Only the stored two-digit form is accepted: "03" gives the fourth text, while "3", "06" and "-1"
// give an empty one. The texts must stay in the order of their codes, since the code is the index.
QString DueKindText(const QString& sog) {
  static const QStringList kinds{u"חופשי"_s,       u"הופעה בבימ'ש"_s, u"פגישה בחוץ"_s,
                                 u"פגישה במשרד"_s, u"סגירת חשבון"_s,  u"יציאה לחופש"_s};
  bool ok = false;
  const int n = sog.toInt(&ok);
  if (!ok || sog.size() != 2 || n < 0 || n >= kinds.size()) return {};
  return kinds.at(n);
}

// Tries an exact match first, ignoring case and outer spaces, and only then a match by number, so
// that "1" finds "01" but a code listed as "1" wins over it. The answer is the code as the list
// holds it, not as it was typed. With no list to check against, the typed text is accepted, a
// number being put in the form codeKey gives.
std::optional<QString> WorkstationOfTyped(const QStringList& codes, const QString& typed) {
  const QString text = typed.trimmed();
  const auto number = [](const QString& s) -> std::optional<int> {
    bool ok = false;
    const int n = s.toInt(&ok);
    // toInt accepts a sign, but no code is typed with one: "-1" and "+1" count as text and so
    // match only a code written the same way.
    return ok && !s.startsWith(u'-') && !s.startsWith(u'+') ? std::optional<int>(n) : std::nullopt;
  };
  if (codes.isEmpty()) return number(text) ? codeKey(text) : text;
  for (const QString& code : codes)
    if (code.trimmed().compare(text, Qt::CaseInsensitive) == 0) return code;
  if (const std::optional<int> n = number(text))
    for (const QString& code : codes)
      if (number(code.trimmed()) == n) return code;
  return std::nullopt;
}

namespace {

// The numbers as a JSON array for json_each, 0 first so that it is never empty.
QString numberList(const QList<int>& nums) {
  // The whole list travels as one bound parameter, however long it is: 5 and 7 become [0,5,7], and
  // no numbers become [0]. AddDiaryEntry numbers from 1, so the 0 stands for none of its entries.
  QJsonArray list;
  list.append(0);
  for (int n : nums) list.append(n);
  return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// The listed reminders that still hold what the list read: a number whose row holds other values
// is another reminder that took the number of one deleted (or the one listed, changed elsewhere).
// A number listed without its values goes by the number alone.
QList<int> stillAsListed(const QString& mainPath, const DiaryState& state) {
  if (state.ShownRemList.isEmpty()) return {};
  // Reads rowid and all columns, just as DueDiaryReminders does, so that both readings hold the
  // same fields when compared. A listed number whose row was deleted does not come back and so
  // drops out.
  Recordset now = OpenQuery(
      mainPath, u"SELECT rowid AS rowid, * FROM DIARY WHERE NUM IN (SELECT value FROM json_each(?))"_s,
      {numberList(state.ShownRemList)});
  QList<int> kept;
  for (now.moveFirst(); !now.eof(); now.moveNext()) {
    const int num = now.toInt(u"NUM"_s);
    const auto listed = state.ShownRemRows.constFind(num);
    // The held row is built with id 0 because only its values are compared. No changed field means
    // that the reminder is still the one listed.
    if (listed == state.ShownRemRows.cend() || HeldRow{0, *listed}.changedIn(now.currentAsRead()).isEmpty())
      kept << num;
  }
  return kept;
}

}  // namespace

// Lists open reminders whose moment has passed, leaving out those the list still shows unchanged.
// One changed since it was listed is not left out, so it comes up again if it is due.
Recordset DueDiaryReminders(const QString& mainPath, const QDate& workDate, const QTime& now, bool isAdmin,
                            const QString& aimdaNum, const DiaryState& shown) {
  // An earlier reminder date is due at any hour; on the work date itself the time decides. At
  // 13:59 a reminder for 14:00 today waits, while yesterday's for 23:00 is due. One without a time
  // compares as null on its own day and becomes due the day after.
  QString sql = QStringLiteral(
      "SELECT rowid AS rowid, * FROM DIARY WHERE (date(REM_TAR) < date(?) OR (date(REM_TAR) = date(?) AND time(REM_TIME) <= "
      "time(?)))"
      " AND SIMON1 = '0' AND NUM NOT IN (SELECT value FROM json_each(?))");
  QVariantList params{workDate, workDate, now.toString(QStringLiteral("HH:mm:ss")),
                      numberList(stillAsListed(mainPath, shown))};
  // The workstation condition is added only for a login that is no administrator and has a
  // workstation number. DueListPrintQuery tests the same two things, so the two must change
  // together.
  if (!isAdmin && !aimdaNum.isEmpty()) {
    sql += QStringLiteral(" AND AIMDA = ?");
    params << aimdaNum;
  }
  sql += QStringLiteral(" ORDER BY TAR, TIME ASC");
  return OpenQuery(mainPath, sql, params);
}

DueListRow DueListRowOf(const QString& mainPath, const Recordset& due) {
  DueListRow row;
  row.num = due.toInt(u"NUM"_s);
  row.kindText = DueKindText(due.text(u"SOG"_s));
  row.time = hhmm(due.value(u"Time"_s));
  const QDate tar = due.date(u"TAR"_s);
  row.tar = tar.isValid() ? tar.toString(u"dd/MM/yyyy"_s) : QString();
  row.tikNum = due.text(u"TikNum"_s);
  const QString hozlp = Database::open(mainPath)
                            .scalar(u"SELECT TikHozlp FROM TIKIM WHERE TikNum = ?"_s, {row.tikNum})
                            .toString()
                            .trimmed();
  // A ten-character number is shown in groups of 2, 5, 2 and 1: "0112345189" becomes
  // "01-12345-18-9". At any other length the field stays empty.
  if (hozlp.size() == 10)
    row.tikHozlp = hozlp.left(2) + u"-"_s + hozlp.mid(2, 5) + u"-"_s + hozlp.mid(7, 2) + u"-"_s + hozlp.mid(9);
  row.held = due.held();
  return row;
}

// Returns only the reminders new to the list, not the whole list: a second call right after the
// first gives nothing for the same rows. The caller adds them to what it already shows.
QList<DueListRow> CheckAndListDue(const QString& mainPath, const QDate& workDate, const QTime& now,
                                  const Login& login, DiaryState& state) {
  Recordset due = DueDiaryReminders(mainPath, workDate, now, login.IsAdmin, login.AimdaNum, state);
  QList<DueListRow> rows;
  for (due.moveFirst(); !due.eof(); due.moveNext()) {
    const DueListRow row = DueListRowOf(mainPath, due);
    rows << row;
    // Each reminder is kept once, so the record of the run stays as long as the diary.
    if (!state.ShownRemNums.contains(row.num)) state.ShownRemNums << row.num;
    // The check skips only what the list shows now: one taken off it is raised again when due.
    if (!state.ShownRemList.contains(row.num)) state.ShownRemList << row.num;
    // Replaces older values kept under the same number. Without this the next check would compare
    // the row with an outdated reading and raise it at every check.
    state.ShownRemRows.insert(row.num, row.held.asRead);
  }
  state.ShownRemCount = int(state.ShownRemNums.size());
  return rows;
}

// Makes the next check raise all reminders that are still due. ShownRemNums and its count are left
// alone, as they record what was shown during the run and not what is on the list.
void ForgetShownReminders(DiaryState& state) {
  state.ShownRemList.clear();
  state.ShownRemRows.clear();
}

void ForgetShownReminder(DiaryState& state, int num) {
  state.ShownRemList.removeAll(num);
  state.ShownRemRows.remove(num);
}

// Refreshes the values kept for a reminder that stays on the list after its row was changed. With
// the old values stillAsListed would take it for another reminder, and the check would list it a
// second time. A number not on the list is ignored, so no values are kept without their number.
void RelistShownReminder(DiaryState& state, const DueListRow& row) {
  if (state.ShownRemList.contains(row.num)) state.ShownRemRows.insert(row.num, row.held.asRead);
}

// The party names come from the file number and not from the reminder, so they are filled even
// when the reminder's row is gone. A court code that is empty or "00" means no court.
ReminderDetails GetReminderDetails(const QString& mainPath, const QString& tikNum, int num) {
  ReminderDetails d;
  const Recordset rs = OpenQuery(mainPath, u"SELECT * FROM DIARY WHERE NUM = ?"_s, {num});
  if (rs.recordCount() > 0) {
    d.memo = rs.text(u"Memo"_s);
    d.remDate = dmy(rs.value(u"REM_TAR"_s));
    d.remTime = hhmm(rs.value(u"REM_TIME"_s));
    d.judge = rs.text(u"JUDGENAME"_s);
    const QString court = rs.text(u"SOGBITMISH"_s);
    if (!court.isEmpty() && court != u"00"_s) d.court = SeekCodeName(mainPath, u"SOGBITMISHPT"_s, court);
  }
  // The file's lowest-numbered parties, as the index lists them: a file whose "01" was deleted
  // still names its creditor and debtor.
  d.zoci = firstPartyName(mainPath, u"ZOCIM"_s, tikNum);
  d.hiav = firstPartyName(mainPath, u"HIAVIM"_s, tikNum);
  return d;
}

DiaryQuery DueListPrintQuery(const QString& mainPath, const Login& login, const DiaryState& state) {
  DiaryQuery q;
  q.sql = kIndexSelect + u" AND DIARY.NUM IN (SELECT value FROM json_each(?))"_s;
  // Prints the listed reminders that still hold the values the list read. With none left the
  // number list is just 0, and the query stays valid.
  q.params << numberList(stillAsListed(mainPath, state));
  if (!login.IsAdmin && !login.AimdaNum.isEmpty()) {
    q.sql += u" AND DIARY.AIMDA = ?"_s;
    q.params << login.AimdaNum;
  }
  q.sql += u" ORDER BY DIARY.TAR, DIARY.TIME ASC"_s;
  q.caption = u"תזכורות להיום"_s;
  return q;
}

// Works for rows from any query on the diary. The index selects no rowid, so for such a row the id
// is looked up by the reminder's number; when that finds nothing the id is 0, which belongs to no
// row.
HeldRow HeldReminder(const QString& mainPath, const Recordset& row) {
  if (row.eof()) return {};
  const Database db = Database::open(mainPath);
  HeldRow held = HeldRowOf(db, u"DIARY"_s, row);
  if (row.fieldIndex(u"rowid"_s) < 0) {
    const QVariant rowid = db.scalar(u"SELECT rowid FROM DIARY WHERE NUM = ? LIMIT 1"_s, {row.value(u"NUM"_s)});
    held.rowid = rowid.isValid() ? rowid.toLongLong() : 0;
  }
  return held;
}

std::optional<Recordset> ReminderNow(const QString& mainPath, const HeldRow& row) {
  // A reminder never changes its number: a row of the id with another is another reminder.
  Recordset stored = OpenQuery(mainPath, u"SELECT rowid AS rowid, * FROM DIARY WHERE rowid = ? AND NUM IS ?"_s,
                               {row.rowid, row.asRead.value(u"NUM"_s)});
  if (stored.recordCount() == 0) return std::nullopt;
  return stored;
}

// Simon1 "1" takes the reminder out of the due check, which asks for "0".
void MarkReminderDone(const QString& mainPath, const HeldRow& row, bool clearSimon2) {
  QVariantMap values{{u"Simon1"_s, u"1"_s}};
  if (clearSimon2) values.insert(u"Simon2"_s, u"0"_s);
  Database::open(mainPath).updateRow(u"DIARY"_s, row.rowid, values, row.asRead);
}

void DeleteReminder(const QString& mainPath, const HeldRow& row) {
  Database::open(mainPath).deleteRow(u"DIARY"_s, row.rowid, row.asRead);
}

// Choices count from 1. The captions follow the delays of SnoozeReminder one for one, seven in
// minutes and then four in days, so both must change together.
QString SnoozeCaption(int choice) {
  static const QStringList captions{u"דקה"_s,    u"5 דקות"_s, u"1/2 שעה"_s, u"שעה"_s,
                                    u"שעתיים"_s, u"5 שעות"_s, u"12 שעות"_s, u"יום"_s,
                                    u"יומיים"_s, u"שבוע"_s,   u"חודש"_s};
  return choice >= 1 && choice <= captions.size() ? captions.at(choice - 1) : QString();
}

void SnoozeReminder(const QString& mainPath, const HeldRow& row, int choice, const QDateTime& now) {
  static const int minutes[] = {1, 5, 30, 60, 120, 300, 720};
  static const int days[] = {1, 2, 7, 30};
  // Choices 1 to 7 index `minutes` and 8 to 11 index `days`, so kSnoozeChoices must not exceed 11,
  // or the second table would be read past its end.
  if (choice < 1 || choice > kSnoozeChoices) return;
  QVariantMap values{{u"Simon2"_s, u"0"_s}};
  if (choice <= 7) {
    // Due at now plus the delay: the date moves with the time, past midnight too, and a
    // reminder overdue from an earlier day is not due again at once.
    const QDateTime due = now.addSecs(qint64(minutes[choice - 1]) * 60);
    values.insert(u"REM_TIME"_s, timeToStorage(due.time()));
    values.insert(u"REM_TAR"_s, toStorage(due.date()));
  } else {
    // Choice 9 takes days[1], two days. They count from today and not from the reminder's old
    // date, and the stored time of day is kept.
    values.insert(u"REM_TAR"_s, toStorage(now.date().addDays(days[choice - 8])));
  }
  Database::open(mainPath).updateRow(u"DIARY"_s, row.rowid, values, row.asRead);
}

QString ExecRemindAimdaWhere(const QString& condition) {
  // "00" is no workstation (they are numbered from 01): the communication fix marks so the
  // reminders it finds without one.
  return u"(%1 OR AIMDA_NUM IS NULL OR trim(AIMDA_NUM) IN ('', '00'))"_s.arg(condition);
}

Recordset FilterExecReminders(const QString& kontPath, const ExecReminderFilter& f) {
  // A bound that is no date would match no reminder: said, never shown as an empty list.
  if (!f.from.isValid() || !f.to.isValid())
    throw GviaError(err::General, u"יש לבחור מ-תאריך ועד-תאריך: לא הוצגה אף תזכורת."_s);
  // The file bounds are typed with dashes; the stored numbers have none.
  auto digits = [](QString s) { return s.remove(u'-').trimmed(); };
  // The order of the question marks, dates, then file numbers, then workstations, must match the
  // list of values below. Status 1 gives the reminders marked done, 2 the open ones, and any other
  // value both.
  QString where =
      u"date(TAR) BETWEEN date(?) AND date(?) AND TIK_NUM BETWEEN ? AND ? AND "_s +
      ExecRemindAimdaWhere(u"AIMDA_NUM BETWEEN ? AND ?"_s);
  if (f.status == 1) where += u" AND SIMON = '*'"_s;
  if (f.status == 2) where += u" AND (SIMON IS NULL OR SIMON = '')"_s;
  return Recordset::openTable(
      Database::open(kontPath), u"REMIND"_s, where,
      {toStorage(f.from), toStorage(f.to), digits(f.tikFrom), digits(f.tikTo), f.aimdaFrom, f.aimdaTo},
      u"TAR, TIME, TIK_NUM ASC"_s);
}

// Due here goes by the date alone: a reminder for later today is already listed. A login that is
// no administrator gets the reminders of its own workstation and those that belong to none.
Recordset DueExecReminderRows(const QString& kontPath, const QDate& workDate, bool isAdmin,
                              const QString& aimda) {
  // Updatable, so that the list of these reminders marks them done on the rows it was given.
  QString where = QStringLiteral("date(TAR) <= date(?) AND (SIMON IS NULL OR SIMON = '')");
  QVariantList params{workDate};
  if (!isAdmin) {
    where += u" AND "_s + ExecRemindAimdaWhere(u"AIMDA_NUM = ?"_s);
    params << aimda;
  }
  return Recordset::openTable(Database::open(kontPath), QStringLiteral("REMIND"), where, params,
                              QStringLiteral("TAR, TIME, TIK_NUM ASC"));
}

// Marks the current row and moves to the next, going from the last back to the first, so that
// repeated calls walk through the list. With no current row it does nothing.
void MarkExecReminderDone(Recordset& rows) {
  if (rows.recordCount() == 0 || rows.eof() || rows.bof()) return;
  rows.edit();
  rows.setValue(u"SIMON"_s, u"*"_s);
  rows.update();
  rows.moveNext();
  if (rows.eof()) rows.moveFirst();
}

}  // namespace gvia
