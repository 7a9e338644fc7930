/*
 * Reads and writes the creditors and debtors of a file, with one set of functions for both tables
 * and PartyKind choosing the table and index. A caller takes a free number from NextPartyNumber
 * and stores the party with AddParty, which checks the number again because it may have been used
 * since. Adding, updating and deleting each run their checks and their write in one immediate
 * transaction and commit last. The refusals for papers, the client lookup and the code lists of
 * the entry forms stand beside them.
 */
#include "parties/PartyRecords.h"

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/IndexedTable.h"
#include "core/data/RecordHelpers.h"
#include "core/input/NumberText.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

Database mainDb() { return Database::open(ctx().paths.MainMdbPath); }

// A party's identity number is stored trimmed (TrimmedIdentity): a blank typed or pasted with it
// would make it another number to every reader that compares it.
QVariantMap withTrimmedIdentity(QVariantMap values) {
  // The map tells upper from lower case in its keys, so every key is compared without regard to
  // case. A Null identity stays Null instead of turning into empty text.
  for (auto it = values.begin(); it != values.end(); ++it)
    if (it.key().compare(u"ID"_s, Qt::CaseInsensitive) == 0 && !it.value().isNull())
      it.value() = TrimmedIdentity(it.value().toString());
  return values;
}

}  // namespace

QString partyTable(PartyKind kind) { return kind == PartyKind::Zoci ? u"ZOCIM"_s : u"HIAVIM"_s; }

QString partyNumberIndex(PartyKind kind) {
  return kind == PartyKind::Zoci ? u"TikNum_TikZoci"_s : u"TikNum_TikHiav"_s;
}

std::optional<QString> NextNumberAfter(const QString& highest) {
  if (highest.trimmed().isEmpty()) return u"01"_s;
  // "08" gives 9 and is written "09"; "99" gives 100 and is refused, because a third digit would
  // break the text order that NextPartyNumber sorts by.
  const int next = int(leadingValue(highest)) + 1;
  if (next > 99) return std::nullopt;
  return formatNumber(next, u"00"_s);
}

std::optional<QString> NextPartyNumber(PartyKind kind, const QString& tikNum) {
  // Numbers are stored with two digits, so the text order is the numeric order. A debtor's
  // number that the file's actions still name stays taken after the debtor is deleted: a new
  // debtor under it would inherit them (the delivery action names its debtor, the banks' files
  // take the debtor's identity by that number).
  QString sql = u"SELECT NUMINTIK AS N FROM %1 WHERE TIKNUM = ?"_s.arg(partyTable(kind));
  // The markers are filled by position: the second SELECT brings a second marker, so the file
  // number is bound once more for debtors.
  QVariantList params{tikNum};
  if (kind == PartyKind::Hiav) {
    // GLOB lets through exactly two digits. An empty or one-digit HiavNum has to stay out of the
    // text order, where "9" would sort above "12".
    sql += u" UNION ALL SELECT HiavNum FROM PEOLOT WHERE TikNum = ? AND HiavNum GLOB '[0-9][0-9]'"_s;
    params << tikNum;
  }
  // Only the highest number counts and gaps are not filled: with debtors 01 and 02 on file and an
  // action naming 04, the answer is "05".
  const Recordset rows =
      OpenQuery(ctx().paths.MainMdbPath, u"SELECT N FROM (%1) ORDER BY N DESC LIMIT 1"_s.arg(sql), params);
  return NextNumberAfter(rows.recordCount() == 0 ? QString() : rows.text(u"N"_s));
}

std::optional<Recordset> FindParty(PartyKind kind, const QString& tikNum, const QString& numInTik) {
  IndexedTable table = OpenTableIndexed(ctx().paths.MainMdbPath, partyTable(kind), partyNumberIndex(kind));
  if (!table.seek(u"="_s, {tikNum, numInTik})) return std::nullopt;
  return table.current();
}

bool AddParty(PartyKind kind, const QVariantMap& typed) {
  const QVariantMap values = withTrimmedIdentity(typed);
  const Database db = mainDb();
  // Immediate mode takes the write lock before the checks, so no other workstation can store the
  // same number between a check and the insert.
  Transaction transaction(db, Transaction::Mode::Immediate);
  const QString table = partyTable(kind);
  // Selecting the constant 1 gives a valid value for any matching row, whatever its columns hold,
  // so isValid() alone tells a taken number from a free one.
  const QVariant taken = db.scalar(u"SELECT 1 FROM %1 WHERE TIKNUM = ? AND NUMINTIK = ? LIMIT 1"_s.arg(table),
                                   {values.value(u"TIKNUM"_s), values.value(u"NUMINTIK"_s)});
  if (taken.isValid()) return false;
  RequireTikOnRecord(db, values.value(u"TIKNUM"_s).toString());
  // A deleted debtor's number stays taken while the file's actions name it (NextPartyNumber):
  // a debtor added under it would take over its payments and deliveries.
  if (kind == PartyKind::Hiav &&
      db.scalar(u"SELECT 1 FROM PEOLOT WHERE TikNum = ? AND HiavNum = ? LIMIT 1"_s,
                {values.value(u"TIKNUM"_s), values.value(u"NUMINTIK"_s)})
          .isValid())
    return false;
  db.insertRow(table, values);
  transaction.commit();
  return true;
}

void UpdateParty(PartyKind kind, const HeldRow& party, const QVariantMap& values) {
  const Database db = mainDb();
  Transaction transaction(db, Transaction::Mode::Immediate);
  // Checked under the write lock and before the update, so that what it finds still holds when the
  // row is written.
  RequireOwnNumberInFile(db, partyTable(kind), party.rowid, values);
  db.updateRow(partyTable(kind), party.rowid, withTrimmedIdentity(values), party.asRead);
  transaction.commit();
}

bool DeleteParty(PartyKind kind, const QString& tikNum, const QString& numInTik, const QVariantMap& asRead) {
  const Database db = mainDb();
  Transaction transaction(db, Transaction::Mode::Immediate);
  // The row is looked up inside the transaction: a row id read before the lock could by now belong
  // to another party, since SQLite may give a deleted row's id to a new row.
  std::optional<Recordset> row = FindParty(kind, tikNum, numInTik);
  if (!row) return false;
  db.deleteRow(partyTable(kind), row->value(u"rowid"_s).toLongLong(), asRead);
  transaction.commit();
  return true;
}

QString partiesOfFileSql(PartyKind kind, const QString& orderColumn) {
  static const QStringList kSortColumns{u"NUMINTIK"_s, u"LNAME"_s, u"FNAME"_s, u"ID"_s};
  // A column name cannot be bound as a value and goes into the SQL text itself, so only the listed
  // names pass. The match is exact: "lname" is refused.
  if (!kSortColumns.contains(orderColumn))
    throw GviaError(err::General + 1, u"Unknown sort column: %1"_s.arg(orderColumn));
  // The row id is selected by name because * leaves it out, and as the last sort key it keeps
  // parties with equal names in a steady order.
  return u"SELECT rowid, * FROM %1 WHERE TIKNUM = ? ORDER BY %2 ASC, rowid"_s.arg(partyTable(kind),
                                                                                  orderColumn);
}

Recordset PartiesOfFile(PartyKind kind, const QString& tikNum, const QString& orderColumn) {
  return OpenQuery(ctx().paths.MainMdbPath, partiesOfFileSql(kind, orderColumn), {tikNum});
}

bool NamesSomeone(const QString& lname, const QString& fname) {
  return !lname.trimmed().isEmpty() || !fname.trimmed().isEmpty();
}

// The error is returned, not thrown, so the caller decides when to raise it. All texts go to arg
// in one call, which fills the markers in a single pass: a percent sign inside notMade is not
// taken for a marker.
GviaError PartyRefusal(PartyKind kind, const QString& tikNum, const QString& numInTik, const QString& notMade) {
  const bool zoci = kind == PartyKind::Zoci;
  const QString tab = zoci ? u"זוכים"_s : u"חייבים"_s;
  if (numInTik.isEmpty())
    return GviaError(err::General, u"בתיק %1 לא נרשם %2, ולכן %3. יש לקלוט את ה%2 בלשונית \"%4\" של התיק."_s.arg(
                                       tikNum, zoci ? u"זוכה"_s : u"חייב"_s, notMade, tab));
  return GviaError(err::General, u"ל%1 מספר %2 בתיק %3 לא נרשם שם, ולכן %4. יש להשלים את שמו וכתובתו בלשונית "
                                 u"\"%5\" של התיק."_s.arg(zoci ? u"זוכה"_s : u"חייב"_s, numInTik, tikNum, notMade, tab));
}

void RequireNamedParties(PartyKind kind, const QString& tikNum, const QString& notMade) {
  // Read in the default NUMINTIK order, so the loop meets the lowest-numbered party without a name
  // first and the refusal names that one.
  const Recordset parties = PartiesOfFile(kind, tikNum);
  if (parties.eof()) throw PartyRefusal(kind, tikNum, {}, notMade);
  // Rows are plain value lists, so the column positions are looked up once before the loop.
  const int number = parties.fieldIndex(u"NUMINTIK"_s);
  const int lname = parties.fieldIndex(u"LNAME"_s);
  const int fname = parties.fieldIndex(u"FNAME"_s);
  for (const QVariantList& row : parties.rows())
    if (!NamesSomeone(row.at(lname).toString(), row.at(fname).toString()))
      throw PartyRefusal(kind, tikNum, row.at(number).toString(), notMade);
}

std::optional<Recordset> ClientOfFile(const QString& tikNum) {
  const QString path = ctx().paths.MainMdbPath;
  IndexedTable file = OpenTableIndexed(path, u"TIKIM"_s, u"PrimaryKey"_s);
  // LAKOHNUM of the file's row is the key into LAKOH. A Null there ends the search before the
  // client table is opened.
  if (!file.seek(u"="_s, {tikNum}) || file.value(u"LAKOHNUM"_s).isNull()) return std::nullopt;
  IndexedTable client = OpenTableIndexed(path, u"LAKOH"_s, u"PrimaryKey"_s);
  if (!client.seek(u"="_s, {file.value(u"LAKOHNUM"_s)})) return std::nullopt;
  return client.current();
}

const QStringList& ZehoiItems() {
  static const QStringList items{u"1 - תעודת זהות"_s,    u"2 - מספר אישי"_s,    u"3 - חברה"_s,
                                 u"4 - תאגיד"_s,         u"5 - דרכון"_s,        u"11 - בנק מסחרי"_s,
                                 u"12 - בנק משכנתאות"_s, u"13 - עסקי מימון"_s,  u"14 - חברה ממשלתית"_s,
                                 u"15 - עסקי שווק"_s,    u"16 - רשות מקומית"_s, u"17 - בתי חולים"_s,
                                 u"18 - עסקי ביטוח"_s,   u"20 - משטרת ישראל"_s, u"21 - מס הכנסה"_s,
                                 u"22 - מס רכוש"_s,      u"23 - קבוץ"_s,        u"24 - מושב"_s};
  return items;
}

// "3 - חברה" gives "3 " and, without the blank, "3"; an item starting with "11" keeps both digits.
QString zehoiCode(const QString& item) { return item.left(2).remove(u' '); }

// The result is a position in the list, not the code: code "11" is at position 5 because the codes
// jump from 5 to 11.
int zehoiIndex(const QString& code) {
  const QString trimmed = code.trimmed();
  bool numeric = false;
  const int number = trimmed.toInt(&numeric);
  const QStringList& items = ZehoiItems();
  for (int i = 0; i < items.size(); ++i) {
    const QString item = zehoiCode(items.at(i));
    // "03" and "3" both read as 3 and match the third item. A code that is not a number is
    // compared as text, so an empty one matches nothing and gives -1.
    if (numeric ? item.toInt() == number : item == trimmed) return i;
  }
  return -1;
}

// The position in this list is itself the stored KSHEROT value: FormHiavim saves the current index
// and reads it back as one. Reordering the items would change the meaning of stored rows.
const QStringList& KsherotItems() {
  static const QStringList items{u"0 - רגיל"_s, u"1 - פסול דין"_s, u"2 - קטין"_s, u"3 - שרות חובה"_s};
  return items;
}

}  // namespace gvia
