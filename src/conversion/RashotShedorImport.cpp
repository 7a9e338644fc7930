#include "conversion/RashotShedorImport.h"

#include <QDate>
#include <QFileInfo>
#include <QVariantMap>
#include <algorithm>
#include <iterator>

#include "core/data/ActionMeanings.h"
#include "core/data/ActionRows.h"
#include "core/data/LakohClients.h"
#include "core/data/Database.h"
#include "core/data/FileLock.h"
#include "core/data/RecordHelpers.h"
#include "core/data/Recordset.h"
#include "core/data/SteppedImport.h"
#include "core/errors/GviaError.h"
#include "core/input/NumberText.h"
#include "core/readers/XlsSheet.h"
#include "core/text/TextHelpers.h"
#include "files/TikRecord.h"
#include "schema/builders/MainTables.h"
#include "schema/builders/TableBuilder.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

QString cellText(const QVariant& v) {
  if (v.isNull()) return {};
  if (v.typeId() == QMetaType::Double) return shortestNumberText(v.toDouble());
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString(u"dd/MM/yyyy"_s);
  return v.toString();
}

// A house number or apartment counts when it is there and is not 0; a text that is not a
// number ("12א") counts.
bool countsAsNumber(const QVariant& v) {
  const QString t = cellText(v).trimmed();
  if (t.isEmpty()) return false;
  const auto n = numericValue(t);
  return !n || *n != 0;
}

std::optional<QDate> cellDate(const QVariant& v) {
  if (v.isNull()) return QDate();
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  return dateFromText(cellText(v));
}

// A sum cell: a number as the workbook holds it, or a text read as a file's number.
NumberReading cellNumber(const QVariant& v) {
  if (v.typeId() == QMetaType::Double) return {v.toDouble(), NumberFault::None};
  return readFileNumber(cellText(v));
}

QVariant textOrNull(const QVariant& v, int maxChars = -1) {
  const QString t = cellText(v);
  if (v.isNull()) return {};
  return maxChars < 0 ? t : t.left(maxChars);
}

// The second debtor's own columns: its identity number, first and last name, and phone.
constexpr int kSecondDebtorColumns[] = {7, 8, 9, 18};

// An identity-number cell as it is stored and compared: the blanks around it trimmed.
QVariant identityOrNull(const QVariant& v) { return v.isNull() ? QVariant() : QVariant(TrimmedIdentity(cellText(v))); }

}  // namespace

QString RashotShedorResult::message() const {
  QStringList lines;
  if (created > 0)
    lines << u"נפתחו %1 תיקים, ממספר %2 עד %3"_s.arg(created).arg(firstTikNum, lastTikNum);
  else
    lines << u"לא נפתחו תיקים חדשים"_s;
  if (takenOut > 0) lines << u"%1 רשומות שקליטה קודמת שנקטעה השאירה הוסרו לפני הקליטה"_s.arg(takenOut);
  if (!keptFiles.isEmpty())
    lines << u"%1 תיקים שקליטה קודמת שנקטעה פתחה והמשרד עבד עליהם מאז נשמרו ולא הוסרו: %2"_s.arg(keptFiles.size())
                 .arg(SomeOf(keptFiles));
  if (!skipped.isEmpty()) {
    lines << u"%1 שורות כבר נקלטו מהרשימה בעבר ולא נפתח להן תיק נוסף:"_s.arg(skipped.size());
    QStringList named;
    for (const RashotShedorSkip& skip : skipped)
      named << u"שורה %1 (קישור %2): תיק %3"_s.arg(skip.sheetRow).arg(skip.kishor, skip.tikNum);
    lines << FirstLines(named, 30, u"ועוד %1 שורות."_s);
  }
  if (!credits.isEmpty()) {
    lines << u"%1 שורות הן זיכוי (סכום שלילי) ולא חוב, ולא נפתח להן תיק:"_s.arg(credits.size());
    lines << FirstLines(credits, 30, u"ועוד %1 שורות."_s);
  }
  return lines.join(u'\n');
}

QString ComposeRashotAddress(const QVariantList& row) {
  const QVariant street = row.value(11), house = row.value(12), entrance = row.value(13), flat = row.value(14);
  // Each part that is there: a private house has no apartment, and keeps its street and number.
  QString text;
  if (!cellText(street).trimmed().isEmpty()) text += cellText(street);
  if (countsAsNumber(house)) text += u' ' + cellText(house);
  if (countsAsNumber(flat)) text += u'/' + cellText(flat);
  if (!cellText(entrance).trimmed().isEmpty()) text += u" כ. "_s + cellText(entrance);
  return text.trimmed();
}

QStringList CheckRashotShedorRows(const XlsSheet& sheet) {
  QStringList faults;
  if (!sheet.rows.isEmpty() && sheet.titles.size() < kRashotShedorColumns)
    faults << u"בגיליון %1 עמודות, נדרשות לפחות %2"_s.arg(sheet.titles.size()).arg(kRashotShedorColumns);
  for (int i = 0; i < sheet.rows.size(); ++i) {
    const QVariantList& row = sheet.rows[i];
    const int sheetRow = i + 2;  // the titles are the sheet's first row
    if (const NumberReading sum = cellNumber(row.value(20)); !row.value(20).isNull() && !sum.value)
      faults << u"שורה %1, הסכום בעמודה %2: %3"_s.arg(sheetRow).arg(21).arg(sum.fileRefusal(cellText(row.value(20))));
    if (!cellDate(row.value(21)))
      faults << u"שורה %1: התאריך \"%2\" אינו תאריך"_s.arg(sheetRow).arg(cellText(row.value(21)));
  }
  return faults;
}

RashotShedorResult ImportRashotShedor(const QString& mainPath, const XlsSheet& sheet, const QString& lakohNum,
                                      const QString& aodNum, double expenses,
                                      const std::function<void()>& betweenSteps) {
  const QStringList faults = CheckRashotShedorRows(sheet);
  if (!faults.isEmpty()) throw GviaError(err::General, faults.join(u'\n'));
  // One import of a list at a time at all the workstations, held for the whole import: an
  // earlier import's rows are taken out only under it, never the steps another is writing.
  FileLock importing(QFileInfo(mainPath).absolutePath() + u"/.rashot.lock"_s);
  if (!importing.take(FileLock::Mode::Exclusive, 0))
    throw GviaError(err::General, u"תחנה אחרת קולטת כעת רשימה של רשות השידור. הקליטה לא בוצעה מתחנה זו; "
                                  u"יש לנסות שוב כשתסיים."_s);
  const Database db = Database::open(mainPath);
  const Recordset client =
      db.query(u"SELECT * FROM LAKOH WHERE NUM = ? AND %1"_s.arg(LakohClientSql()), {lakohNum});
  if (lakohNum.isEmpty() || client.recordCount() == 0) throw GviaError(err::General, u"לא בחרת לקוח!"_s);
  // The expenses go on every file opened as an action 086 of the fixed-sum type's list: a list
  // without it refuses the whole import before any file is opened, since the action would stand
  // outside the card and the balance.
  if (expenses > 0 && !ActionListHolds(db, ActionListType(u"07"_s), u"086"_s))
    throw GviaError(err::General,
                    u"קוד הפעולה 086 (ההוצאות שנרשמות בכל תיק שהקליטה פותחת) אינו קיים בטבלת קודי הפעולות של סוג "
                    u"התיק (%1), ופעולה בקוד זה לא הייתה מופיעה בכרטיס התיק. יש לפתוח את הקוד או לקלוט בלי "
                    u"הוצאות; הקליטה לא בוצעה."_s.arg(ActionListType(u"07"_s)));
  RashotShedorResult result;
  const QString import = u"RASHOT SHEDOR"_s;
  BuildTable(mainPath, listRowsTakenTable(), BuildMode::CreateOnly);
  const QStringList tables{u"TIKIM"_s, u"ZOCIM"_s, u"HIAVIM"_s, u"KRANOT_KATZOV"_s, u"PEOLOT"_s,
                           u"LIST_ROWS_TAKEN"_s};
  // A file the cut import opened and the office has worked on since stays, and its row of the
  // list is passed over below as one taken in before.
  const SteppedImport::Undone undone = SteppedImport::undo(db, import, {}, {.changedRows = true, .wholeFiles = true, .filesTable = u"TIKIM"_s});
  result.takenOut = undone.removed;
  result.keptFiles = undone.keptFiles;
  SteppedImport steps(db, import, tables, betweenSteps);
  qint64 running = 0;
  for (qsizetype i = 0; i < sheet.rows.size(); ++i) {
    const QVariantList& row = sheet.rows[i];
    // Each step numbers on from the highest file number under its own lock: another
    // workstation may have opened a file since the step before. A number under which rows
    // remain without their file is passed over, as for a file opened by hand.
    if (steps.open()) running = HighestTikNumInUse(db);
    const int sheetRow = int(i) + 2;  // the titles are the sheet's first row
    const QVariant kishor = textOrNull(row.value(1), 12);
    const QVariant sum = row.value(20).isNull() ? QVariant() : QVariant(*cellNumber(row.value(20)).value);
    if (!sum.isNull() && sum.toDouble() < 0) {
      // A credit is no debt: a file opened from it would ask the Execution Office to collect it.
      result.credits << u"שורה %1 (קישור %2): %3"_s.arg(sheetRow).arg(kishor.toString(), cellText(row.value(20)));
      continue;
    }
    const QDate date = *cellDate(row.value(21));
    const QVariant dateValue = date.isValid() ? QVariant(date) : QVariant();
    // A row taken in before: the same payer, link number and debt, where the debt is its sum and
    // its date (next year's list bills the same fee again, a new debt). The row is known by what
    // the import read of it, kept with the file it made, so that a file the office corrected
    // since (its sum, the payer's number, the link number) is not opened again. The payer's
    // identity number is compared by its key (IdentityKey: nine digits, however the sheet wrote
    // them), the key a row kept before the key took separators included. A file made before
    // that record was kept is known by its own values, as it was.
    const QVariant debtor = identityOrNull(row.value(6));
    const QVariant debtorKey = debtor.isNull() ? QVariant() : QVariant(IdentityKey(debtor.toString()));
    const QVariant dateKey = date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant();
    QVariant madeBefore = db.scalar(
        u"SELECT m.TIKNUM FROM LIST_ROWS_TAKEN m JOIN TIKIM t ON t.TikNum = m.TIKNUM"
        " WHERE m.LAKOHNUM = ? AND m.KISHOR IS ? AND %1 IS ? AND m.SCHOM IS ? AND m.KERENDATE IS ?"
        " ORDER BY m.TIKNUM LIMIT 1"_s.arg(IdentityKeySql(u"m.ID"_s)),
        {lakohNum, kishor, debtorKey, sum, dateKey});
    // The client's files are sought by the link number (the unary + keeps the client's column
    // from choosing the way: every file an import made is the client's, so going through them
    // all for each row grew with the square of the list); a row without one by the client.
    if (!madeBefore.isValid())
      madeBefore = db.scalar(
          u"SELECT t.TikNum FROM TIKIM t JOIN HIAVIM h ON h.TIKNUM = t.TikNum AND h.NUMINTIK = '01'"
          " LEFT JOIN KRANOT_KATZOV k ON k.TIKNUM = t.TikNum AND k.NUMINTIK = '01'"
          " WHERE t.Sog_Tik = '07' AND %2 AND %1 IS ? AND k.SCHOM IS ?"
          " AND (k.rowid IS NULL OR substr(k.KERENDATE, 1, 10) IS ?)"
          " AND NOT EXISTS (SELECT 1 FROM LIST_ROWS_TAKEN m WHERE m.TIKNUM = t.TikNum)"
          " ORDER BY t.TikNum LIMIT 1"_s.arg(IdentityKeySql(u"h.ID"_s),
                                             kishor.isNull() ? u"t.LAKOHNUM = ? AND t.KISHOR IS ?"_s
                                                             : u"+t.LAKOHNUM = ? AND t.KISHOR = ?"_s),
          {lakohNum, kishor, debtorKey, sum, dateValue});
    if (madeBefore.isValid()) {
      result.skipped << RashotShedorSkip{sheetRow, kishor.toString(), madeBefore.toString()};
      continue;
    }
    const QString tik = formatNumber(double(++running), u"000000"_s);
    if (result.firstTikNum.isEmpty()) result.firstTikNum = tik;
    result.lastTikNum = tik;
    // Not yet opened at the Execution Office: the number the lists of files to open look for.
    InsertNewTik(db, {{u"TikNum"_s, tik},
                      {u"Sog_Tik"_s, u"07"_s},
                      {u"KISHOR"_s, kishor},
                      {u"TikHozlp"_s, u"0000000000"_s},
                      {u"AodNum"_s, aodNum},
                      {u"LAKOHNUM"_s, lakohNum}});
    db.insertRow(u"LIST_ROWS_TAKEN"_s, {{u"TIKNUM"_s, tik},
                                        {u"LAKOHNUM"_s, lakohNum},
                                        {u"KISHOR"_s, kishor},
                                        {u"ID"_s, debtorKey},
                                        {u"SCHOM"_s, sum},
                                        {u"KERENDATE"_s, dateKey}});
    QVariantMap creditor{{u"TIKNUM"_s, tik}, {u"NUMINTIK"_s, u"01"_s}};
    for (const QString& f : {u"LNAME"_s, u"FNAME"_s, u"ID"_s, u"ZEHOI"_s, u"STREET"_s, u"STNUM"_s, u"CITY"_s,
                             u"MIKUD"_s})
      if (!client.isNull(f)) creditor.insert(f, f == u"ID"_s ? identityOrNull(client.value(f)) : client.value(f));
    db.insertRow(u"ZOCIM"_s, creditor);
    QVariantMap first{{u"TIKNUM"_s, tik},
                      {u"NUMINTIK"_s, u"01"_s},
                      {u"FNAME"_s, textOrNull(row.value(2))},
                      {u"LNAME"_s, textOrNull(row.value(3))},
                      {u"ID"_s, identityOrNull(row.value(6))},
                      {u"CITY"_s, textOrNull(row.value(10), 15)},
                      {u"MIKUD"_s, textOrNull(row.value(15))},
                      {u"TEL1"_s, textOrNull(row.value(16))},
                      {u"TEL2"_s, textOrNull(row.value(17))},
                      {u"TEL3"_s, textOrNull(row.value(4))}};
    const QString address = ComposeRashotAddress(row);
    if (!address.isEmpty()) {
      first.insert(u"STREET"_s, address.left(20));
      first.insert(u"STNUM"_s, address.mid(20, 10));
    }
    db.insertRow(u"HIAVIM"_s, first);
    // A second debtor only where the row names one: its own columns (identity, names, its
    // phone) hold a value. The address and phones it would share are the payer's, and a
    // debtor without a name would go to the Execution Office as a file against nobody.
    if (std::any_of(std::begin(kSecondDebtorColumns), std::end(kSecondDebtorColumns),
                    [&](int c) { return !cellText(row.value(c)).trimmed().isEmpty(); }))
      db.insertRow(u"HIAVIM"_s, {{u"TIKNUM"_s, tik},
                               {u"NUMINTIK"_s, u"02"_s},
                               {u"FNAME"_s, textOrNull(row.value(8))},
                               {u"LNAME"_s, textOrNull(row.value(9))},
                               {u"ID"_s, identityOrNull(row.value(7))},
                               {u"CITY"_s, textOrNull(row.value(10), 15)},
                               {u"MIKUD"_s, textOrNull(row.value(15))},
                               {u"TEL1"_s, textOrNull(row.value(16))},
                               {u"TEL2"_s, textOrNull(row.value(17))},
                               {u"TEL3"_s, textOrNull(row.value(18))}});
    if (!sum.isNull())
      db.insertRow(u"KRANOT_KATZOV"_s, {{u"TIKNUM"_s, tik},
                                        {u"NUMINTIK"_s, u"01"_s},
                                        {u"SOGKRN"_s, u"01"_s},
                                        {u"SCHOM"_s, sum},
                                        {u"KERENDATE"_s, dateValue},
                                        {u"SHITAHISH"_s, u"0"_s}});
    if (expenses > 0)
      InsertActionRow(db, {{u"TikNum"_s, tik},
                           {u"NUMINTIK"_s, u"00001"_s},
                           {u"CODEPEOLA"_s, u"086"_s},
                           {u"HiavNum"_s, u"00"_s},
                           {u"Scom"_s, expenses},
                           {u"TARPEOLA"_s, dateValue}});
    ++result.created;
    steps.wrote(7);  // a file is written in up to seven rows
  }
  steps.finish();
  return result;
}

}  // namespace gvia
