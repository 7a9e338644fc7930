/*
 * Reads and marks the files, creditors and debtors of the communication database for their index
 * lists and printouts. The functions ending in Query build SQL text with its parameters;
 * OpenKontList runs it, and FindFirstRow searches the loaded rows in memory. In TIK a Null SIMON
 * means the file is in use, 'A' is written on archiving, and SIMON2 = 'X' is a selection mark.
 * Changes to a single file are one UPDATE, while lists and party toggles run in immediate
 * transactions. No results are kept between calls: the database is opened through the path in the
 * application context.
 */
#include "comm/files/KontIndexes.h"

#include <QSet>

#include "comm/mail/MailEvents.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/input/CodeLookup.h"
#include "formats/MailLayouts.h"
#include "reference/KontCodeTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

const QString& kontPath() { return ctx().paths.KontMdbPath; }
Database kont() { return Database::open(kontPath()); }

// The order of office, year and serial of a file number column.
QString officeYearOrder(const QString& column) {
  // For 1234567890 the sort keys are 12, 89 and 34567. The check digit takes no part.
  return u"substr(%1,1,2), substr(%1,8,2), substr(%1,3,5)"_s.arg(column);
}

// A file number as the order of officeYearOrder reads it: office, year, serial, check digit.
QString officeYearKey(const QString& number) {
  // 1234567890 becomes 1289345670, so comparing two keys as text follows office, year and serial.
  // Needs all ten digits: in a shorter number the year part is missing and the serial moves into
  // its place.
  return number.mid(0, 2) + number.mid(7, 2) + number.mid(2, 5) + number.mid(9);
}

// A file number column as the lists show it, 00-00000-00-0.
QString shownNumber(const QString& column) {
  // The alias TIK_SHOW is part of the returned text, so it fits a select list and not a WHERE or
  // ORDER BY.
  return u"substr(%1,1,2) || '-' || substr(%1,3,5) || '-' || substr(%1,8,2) || '-' || substr(%1,10,1) AS TIK_SHOW"_s
      .arg(column);
}

// The quoted aliases keep the table name because ZOCI and HAIAV have columns of the same name; the
// index report reads its fields by these aliases. Must stay above kTikListSelect, which copies
// this text while the file's constants are initialized in order.
const QString kTikListColumns =
    u"SELECT TIK.NUM AS \"TIK.NUM\", "_s + shownNumber(u"TIK.NUM"_s) + u", TIK.SIMON2 AS SIMON2, TIK.CODE_KVUTSA AS CODE_KVUTSA, TIK.OD_NUM AS OD_NUM, "
    "TIK.Status AS STATUS, TIK.K AS K, ZOCI.NUM_TIK AS \"ZOCI.NUM_TIK\", ZOCI.L_NAME AS \"ZOCI.L_NAME\", "
    "ZOCI.F_NAME AS \"ZOCI.F_NAME\", ZOCI.ISHUV AS \"ZOCI.ISHUV\", HAIAV.NUM_TIK AS \"HAIAV.NUM_TIK\", "
    "HAIAV.L_NAME AS \"HAIAV.L_NAME\", HAIAV.F_NAME AS \"HAIAV.F_NAME\", HAIAV.ISHUV AS \"HAIAV.ISHUV\", "
    "ZOCI.NUM AS \"ZOCI.NUM\", HAIAV.NUM AS \"HAIAV.NUM\" "_s;

// The files with their lowest-numbered creditor and debtor ("01" when the file has them), or
// none: a file whose party "01" is gone (archived from the creditor or debtor index, or never
// sent) is listed all the same, in the index as in the list of marked files to restore.
const QString kTikListSelect = kTikListColumns + u"FROM TIK"_s +
    FirstPartyJoin(u"ZOCI"_s, u"TIK.NUM"_s, {}, u"NUM_TIK"_s, u"NUM"_s) +
    FirstPartyJoin(u"HAIAV"_s, u"TIK.NUM"_s, {}, u"NUM_TIK"_s, u"NUM"_s) + u" WHERE 1 = 1"_s;

// The name orders end with the file number, so files with equal names keep a steady order. An
// unknown key gives the plain number order.
QString tikOrder(int key) {
  switch (key) {
    case TikByZoci: return u" ORDER BY ZOCI.L_NAME, ZOCI.F_NAME, TIK.NUM"_s;
    case TikByHaiav: return u" ORDER BY HAIAV.L_NAME, HAIAV.F_NAME, TIK.NUM"_s;
    case TikByOfficeYear: return u" ORDER BY "_s + officeYearOrder(u"TIK.NUM"_s);
    default: return u" ORDER BY TIK.NUM"_s;
  }
}

QString joinedName(const QString& last, const QString& first) {
  QString name = last;
  if (!first.isEmpty()) name += (name.isEmpty() ? QString() : u" "_s) + first;
  return name;
}

// The name of the file's lowest-numbered party of the table: its main one, "01", when it has it.
QString partyName(const QString& table, const QString& tikNum) {
  // The rowid decides between rows with the same NUM. The table name goes into the SQL as text, so
  // it must be a fixed name from the code and not user input.
  const Recordset rs = kont().query(
      u"SELECT L_NAME, F_NAME FROM %1 WHERE NUM_TIK = ? ORDER BY NUM, rowid LIMIT 1"_s.arg(table), {tikNum});
  if (rs.eof()) return {};
  return joinedName(rs.text(u"L_NAME"_s), rs.text(u"F_NAME"_s));
}

QString shownDate(const QVariant& stored) {
  const QDate d = dateFromStorage(stored);
  return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

// Writes one row of a party table found by its file and number; false when it is not there.
template <class Change>
bool changeParty(const QString& table, const PartyKey& party, const QString& field, Change change) {
  // The callback receives the stored value and answers with the new one; an empty QVariant writes
  // Null, and nullopt leaves the row alone while the result is still true. The immediate
  // transaction takes the write lock before the read, so no other connection can change the mark
  // between the SELECT and the UPDATE.
  const Database db = kont();
  Transaction tx(db, Transaction::Mode::Immediate);
  const Recordset rs = db.query(u"SELECT rowid, %1 FROM %2 WHERE NUM_TIK = ? AND NUM = ? ORDER BY rowid LIMIT 1"_s
                                    .arg(quoteName(field), table),
                                {party.tikNum, party.num});
  if (rs.eof()) return false;
  const std::optional<QVariant> value = change(rs.value(1));
  // The rowid limits the update to the row just read; file and party number could also reach a
  // duplicate.
  if (value) db.exec(u"UPDATE %1 SET %2 = ? WHERE rowid = ?"_s.arg(table, quoteName(field)), {*value, rs.value(0)});
  tx.commit();
  return true;
}

void setParties(const QString& table, const QString& field, const QList<PartyKey>& parties, const QVariant& value) {
  // Unlike changeParty this writes without reading first: it replaces whatever the field holds,
  // reaches duplicates of a party, and passes over a party that is not there. One transaction
  // covers the list, so it is marked as a whole.
  const Database db = kont();
  Transaction tx(db, Transaction::Mode::Immediate);
  for (const PartyKey& p : parties)
    db.exec(u"UPDATE %1 SET %2 = ? WHERE NUM_TIK = ? AND NUM = ?"_s.arg(table, quoteName(field)),
            {value, p.tikNum, p.num});
  tx.commit();
}

QString partyPrintOrder(int key, bool debtors) {
  switch (key) {
    case 0: return u" ORDER BY NUM_TIK, NUM"_s;
    case 1: return u" ORDER BY L_NAME, F_NAME"_s;
    case 2: return u" ORDER BY ID"_s;
    case 3: return u" ORDER BY ISHUV"_s;
    // Keys 4 and 5 sort debtors only; creditors get no ORDER BY for them.
    case 4: return debtors ? u" ORDER BY "_s + officeYearOrder(u"NUM_TIK"_s) : QString();
    case 5: return debtors ? u" ORDER BY OD_NUM, NUM_TIK"_s : QString();
    default: return {};
  }
}

Recordset partyPrintRows(const QString& table, PartyPrint what, int key, const PartySearch& search) {
  // The rows come from the party table alone, so the SIMON of the file in TIK plays no part. A
  // choice other than Marked or Search adds no condition and gives the whole table in the order of
  // the key.
  const bool debtors = table == u"HAIAV"_s;
  QString sql = u"SELECT * FROM "_s + table;
  QVariantList params;
  if (what == PartyPrint::Marked) {
    // The user's mark sits in different columns: a debtor's SIMON holds the state written by
    // SetHaiavState, so the selection is kept in SIMON2, while creditors are marked in SIMON
    // itself.
    sql += debtors ? u" WHERE SIMON2 = 'X'"_s : u" WHERE SIMON = 'X'"_s;
  } else if (what == PartyPrint::Search) {
    // The boxes are taken as the search of the index takes them.
    switch (key) {
      case 0:
      case 4:
        // Sorted by office and year the list shows the number panel of the file key: the
        // typed file's parties.
        sql += u" WHERE NUM_TIK = ?"_s;
        params << search.tikNum;
        break;
      case 1:
        // An empty last-name box matches an empty name, Null or blank alike; an empty
        // first-name box asks nothing of the first name (a company has none).
        sql += u" WHERE ifnull(L_NAME, '') = ?"_s;
        params << search.lName;
        if (!search.fName.isEmpty()) {
          sql += u" AND ifnull(F_NAME, '') = ?"_s;
          params << search.fName;
        }
        break;
      case 2:
        // Column and typed value must go through the matching identity functions, otherwise two
        // spellings of one identity number would not meet.
        sql += u" WHERE %1 = ?"_s.arg(IdentityKeySql(u"ID"_s));
        params << IdentityKey(search.id);
        break;
      case 3:
        sql += u" WHERE ISHUV = ?"_s;
        params << search.city;
        break;
      // For creditors this key returns before a condition is added, so all of them come back
      // unsorted.
      case 5:
        // The debtors' lawyer: that lawyer's debtors.
        if (!debtors) return kont().query(sql);
        sql += u" WHERE OD_NUM = ?"_s;
        params << search.odNum;
        break;
      default:
        // Every party, unsorted.
        return kont().query(sql);
    }
  }
  return kont().query(sql + partyPrintOrder(key, debtors), params);
}

}  // namespace

Recordset OpenKontList(const ListQuery& query) { return OpenQuery(kontPath(), query.sql, query.params); }

ListQuery TikimListQuery(int key, const std::optional<QString>& group, bool markedOnly) {
  // The base select ends in WHERE 1 = 1, which lets further conditions be added with AND.
  // Parameters must be appended in the order of their question marks.
  ListQuery q{kTikListSelect + u" AND TIK.SIMON IS NULL"_s, {}};
  // No group means files of every group. An empty group is still a condition, and a file whose
  // CODE_KVUTSA is Null does not meet it.
  if (group) {
    q.sql += u" AND TIK.CODE_KVUTSA = ?"_s;
    q.params << *group;
  }
  if (markedOnly) q.sql += u" AND TIK.SIMON2 = 'X'"_s;
  q.sql += tikOrder(key);
  return q;
}

ListQuery TikimBySimonQuery(const QString& simon, int key) {
  // The office and year order is replaced by number order here. The mark is compared with =, so
  // files in use, whose SIMON is Null, cannot appear.
  return {kTikListSelect + u" AND TIK.SIMON = ?"_s + tikOrder(key == TikByOfficeYear ? TikByNum : key),
          {simon}};
}

ListQuery ZocimListQuery(int key) {
  // TIK.SIMON is Null both for a file in use and where the left join finds no file, so creditors
  // without a TIK row are listed too. A file with a mark hides its creditors.
  QString sql =
      u"SELECT TIK.NUM AS \"TIK.NUM\", TIK.OD_NUM AS OD_NUM, ZOCI.L_NAME AS \"ZOCI.L_NAME\", "
      "ZOCI.F_NAME AS \"ZOCI.F_NAME\", ZOCI.NUM AS \"ZOCI.NUM\", "_s +
      shownNumber(u"ZOCI.NUM_TIK"_s) +
      u", ZOCI.* "
      "FROM ZOCI LEFT JOIN TIK ON ZOCI.NUM_TIK = TIK.NUM WHERE TIK.SIMON IS NULL"_s;
  switch (key) {
    case ZociByTik: sql += u" ORDER BY ZOCI.NUM_TIK, ZOCI.NUM"_s; break;
    case ZociByName: sql += u" ORDER BY ZOCI.L_NAME, ZOCI.F_NAME, ZOCI.NUM_TIK, ZOCI.NUM"_s; break;
    case ZociById: sql += u" ORDER BY ZOCI.ID, ZOCI.NUM_TIK, ZOCI.NUM"_s; break;
    case ZociByCity: sql += u" ORDER BY ZOCI.ISHUV, ZOCI.NUM_TIK, ZOCI.NUM"_s; break;
    // Sorting reads TIK.NUM, which is Null for a creditor without a TIK row; SQLite puts those
    // first.
    case ZociByOfficeYear: sql += u" ORDER BY "_s + officeYearOrder(u"TIK.NUM"_s) + u", ZOCI.NUM"_s; break;
    default: break;
  }
  return {sql, {}};
}

ListQuery HiavimListQuery(int key) {
  // Follows the same join rule as the creditors: debtors without a TIK row stay in the list, and
  // those of a marked file drop out.
  QString sql =
      u"SELECT TIK.NUM AS \"TIK.NUM\", TIK.SIMON AS \"TIK.SIMON\", "_s + shownNumber(u"HAIAV.NUM_TIK"_s) +
      u", HAIAV.* "
      "FROM HAIAV LEFT JOIN TIK ON HAIAV.NUM_TIK = TIK.NUM WHERE TIK.SIMON IS NULL"_s;
  switch (key) {
    case HaiavByTik: sql += u" ORDER BY HAIAV.NUM_TIK, HAIAV.NUM"_s; break;
    case HaiavByName: sql += u" ORDER BY HAIAV.L_NAME, HAIAV.F_NAME, HAIAV.NUM_TIK, HAIAV.NUM"_s; break;
    case HaiavById: sql += u" ORDER BY HAIAV.ID, HAIAV.NUM_TIK, HAIAV.NUM"_s; break;
    case HaiavByCity: sql += u" ORDER BY HAIAV.ISHUV, HAIAV.NUM_TIK, HAIAV.NUM"_s; break;
    case HaiavByOfficeYear: sql += u" ORDER BY "_s + officeYearOrder(u"TIK.NUM"_s) + u", HAIAV.NUM"_s; break;
    case HaiavByOdNum: sql += u" ORDER BY HAIAV.OD_NUM, HAIAV.NUM_TIK, HAIAV.NUM"_s; break;
    default: break;
  }
  return {sql, {}};
}

ListQuery HiavimStatusQuery(const std::array<bool, 6>& boxes) {
  // Entry 0 is a placeholder: box 0 stands for a Null SIMON, which IN cannot match, so it gets its
  // own condition below.
  static const QString marks[6] = {{}, u"ס"_s, u"ע"_s, u"א"_s, u"ה"_s, u"מ"_s};
  // Starting with one literal lets every mark be added as a comma and a question mark. With boxes
  // 0, 1 and 3 set the condition becomes SIMON IS NULL OR SIMON IN ('', ?, ?), with the marks of
  // boxes 1 and 3 as parameters.
  QString in = u"''"_s;
  QVariantList params;
  for (int i = 1; i < 6; ++i)
    if (boxes[i]) {
      in += u", ?"_s;
      params << marks[i];
    }
  // TIK is not joined, so the file's own state does not matter. The two Null columns keep the
  // field names the same as in HiavimListQuery.
  QString sql = u"SELECT NULL AS \"TIK.NUM\", NULL AS \"TIK.SIMON\", "_s + shownNumber(u"NUM_TIK"_s) +
                u", HAIAV.* FROM HAIAV WHERE "_s;
  if (boxes[0]) sql += u"SIMON IS NULL OR "_s;
  sql += u"SIMON IN ("_s + in + u") ORDER BY ISHUV, F_NAME, L_NAME, NUM_TIK, NUM"_s;
  return {sql, params};
}

std::optional<int> FindFirstRow(const Recordset& rows, const QList<SearchCondition>& conditions) {
  QList<int> columns;
  // Columns are looked up once, before the rows are walked. A field that is not in the rows gets a
  // negative index, is read as Null and so fails its condition on every row.
  for (const SearchCondition& c : conditions) columns << rows.fieldIndex(c.field);
  for (int r = 0; r < rows.recordCount(); ++r) {
    const QVariantList& row = rows.rows().at(r);
    // All conditions must hold together; with an empty list the first row is the answer.
    bool meets = true;
    for (int i = 0; i < conditions.size() && meets; ++i) {
      const QVariant& v = columns[i] >= 0 ? row.at(columns[i]) : QVariant();
      // A Null meets no condition, as in SQL.
      if (v.isNull()) {
        meets = false;
        continue;
      }
      const SearchCondition& c = conditions[i];
      switch (c.kind) {
        // This is a text comparison, so "9" comes after "10"; it suits values of fixed width. On
        // rows sorted by the field it finds the nearest place: among 100, 200 and 300, a search
        // for 150 stops at 200.
        case SearchCondition::AtOrAfter: meets = v.toString().compare(c.value) >= 0; break;
        case SearchCondition::Equal: meets = v.toString() == c.value; break;
        case SearchCondition::Identity:
          meets = IdentityKey(v.toString()) == IdentityKey(c.value);
          break;
        case SearchCondition::OfficeYearAtOrAfter:
          meets = officeYearKey(v.toString()).compare(officeYearKey(c.value)) >= 0;
          break;
      }
    }
    if (meets) return r;
  }
  return std::nullopt;
}

KontTikDetails ReadKontTikDetails(const QString& tikNum) {
  KontTikDetails d;
  const Recordset tik = kont().query(
      u"SELECT K, Status, CLOSE_DT, IDKUN_DT_S, CODE_KVUTSA FROM TIK WHERE NUM = ? LIMIT 1"_s, {tikNum});
  if (tik.eof()) return d;
  d.found = true;
  // Code tables are read with four-digit keys: 8 becomes 0008. An empty code becomes 0000, so a
  // file without a status is handled as status 0000.
  const auto code4 = [](const QString& code) { return code.trimmed().rightJustified(4, u'0'); };
  d.kind = GetTeurFromTables1(u"0001"_s, code4(tik.text(u"K"_s)));
  d.statusCode = code4(tik.text(u"Status"_s));
  d.status = GetTeurFromTables1(u"0002"_s, d.statusCode);
  // The status decides which date is filled: 0000 takes CLOSE_DT and 0008 takes IDKUN_DT_S. For
  // other statuses both dates stay as they were created.
  if (d.statusCode == u"0000"_s) d.closeDate = shownDate(tik.value(u"CLOSE_DT"_s));
  if (d.statusCode == u"0008"_s) d.gnizaDate = shownDate(tik.value(u"IDKUN_DT_S"_s));
  const QString group = tik.text(u"CODE_KVUTSA"_s);
  if (!group.isEmpty()) d.groupLine = group + u" - "_s + GetCodeName(kontPath(), u"KVUTSOT"_s, group);
  d.mainZoci = partyName(u"ZOCI"_s, tikNum);
  d.mainHaiav = partyName(u"HAIAV"_s, tikNum);
  d.remark = kont().scalar(u"SELECT REM FROM REMARKS WHERE TIK_NUM = ? LIMIT 1"_s, {tikNum}).toString();
  return d;
}

QString OfficeRepresentsLine() {
  return ctx().office.KontOfficeName + u" ("_s + ctx().office.KontOdNum + u") מייצג את :"_s;
}

QString KontTikKind(const QString& tikNum) {
  // Two digits here, not the four of ReadKontTikDetails: 5 becomes 05. Empty text can mean either
  // a missing file or a file without a kind.
  const QString k = kont().scalar(u"SELECT K FROM TIK WHERE NUM = ? LIMIT 1"_s, {tikNum}).toString().trimmed();
  return k.isEmpty() ? QString() : k.rightJustified(2, u'0');
}

Recordset AllTikRows() {
  // There is no condition on SIMON, so archived files are included.
  return kont().query(u"SELECT TIK.*, "_s + shownNumber(u"TIK.NUM"_s) + u" FROM TIK ORDER BY TIK.NUM"_s);
}

QStringList KvutsotItems() {
  QStringList items;
  const Recordset rs = kont().query(u"SELECT CODE, NAME FROM KVUTSOT ORDER BY CODE"_s);
  for (const QVariantList& row : rs.rows()) items << row.at(0).toString() + u" - "_s + row.at(1).toString();
  return items;
}

bool MoveTikToKvutsa(const QString& tikNum, const QString& group) {
  // True tells that the file exists, even when it was already in that group. The group code is not
  // looked up in KVUTSOT.
  return kont().exec(u"UPDATE TIK SET CODE_KVUTSA = ? WHERE NUM = ?"_s, {group, tikNum}) > 0;
}

void ToggleTikSimon2(const QString& tikNum) {
  // One statement reads and flips the mark, so no transaction is needed around it. Any value other
  // than X, Null included, becomes X.
  kont().exec(u"UPDATE TIK SET SIMON2 = CASE WHEN SIMON2 = 'X' THEN NULL ELSE 'X' END WHERE NUM = ?"_s, {tikNum});
}

void SetTikimSimon2(const QStringList& tikNums, bool mark) {
  const Database db = kont();
  Transaction tx(db, Transaction::Mode::Immediate);
  for (const QString& num : tikNums)
    db.exec(u"UPDATE TIK SET SIMON2 = ? WHERE NUM = ?"_s, {mark ? QVariant(u"X"_s) : QVariant(), num});
  tx.commit();
}

bool ArchiveTik(const QString& tikNum) {
  // The condition keeps a mark already in SIMON from being overwritten; false means the file is
  // missing or no longer in use. SIMON2 is left as it is, while ArchiveMarkedTikim clears it.
  return kont().exec(u"UPDATE TIK SET SIMON = 'A' WHERE NUM = ? AND SIMON IS NULL"_s, {tikNum}) > 0;
}

int ArchiveMarkedTikim(const QStringList& tikNums) {
  // The marks are tested again in the UPDATE, because the list may be older than the database. Of
  // three numbers with one unmarked in the meantime, two are archived and 2 is returned.
  const Database db = kont();
  Transaction tx(db, Transaction::Mode::Immediate);
  int count = 0;
  for (const QString& num : tikNums)
    count += db.exec(u"UPDATE TIK SET SIMON = 'A', SIMON2 = NULL WHERE NUM = ? AND SIMON IS NULL AND SIMON2 = 'X'"_s,
                     {num});
  tx.commit();
  return count;
}

bool RestoreTik(const QString& tikNum, const QString& simon) {
  // The caller names the mark it expects, so a file whose SIMON has changed since it was listed is
  // left alone and the answer is false.
  return kont().exec(u"UPDATE TIK SET SIMON = NULL WHERE NUM = ? AND SIMON = ?"_s, {tikNum, simon}) > 0;
}

bool ToggleZociSimon(const PartyKey& party) {
  // Blank becomes X and X becomes Null. Another value in SIMON is kept, yet the result is still
  // true because the creditor was found.
  return changeParty(u"ZOCI"_s, party, u"SIMON"_s, [](const QVariant& v) -> std::optional<QVariant> {
    const QString s = v.toString();
    if (s.trimmed().isEmpty()) return QVariant(u"X"_s);
    if (s == u"X"_s) return QVariant();
    return std::nullopt;
  });
}

void SetZocimSimon(const QList<PartyKey>& parties, bool mark) {
  setParties(u"ZOCI"_s, u"SIMON"_s, parties, mark ? QVariant(u"X"_s) : QVariant());
}

bool ToggleHaiavSimon2(const PartyKey& party) {
  return changeParty(u"HAIAV"_s, party, u"SIMON2"_s, [](const QVariant& v) -> std::optional<QVariant> {
    // Null reads as empty text through toString, so an unmarked debtor gets X. Any other content
    // counts as marked and is cleared.
    return v.toString().isEmpty() ? QVariant(u"X"_s) : QVariant(u""_s);
  });
}

void SetHiavimSimon2(const QList<PartyKey>& parties, bool mark) {
  setParties(u"HAIAV"_s, u"SIMON2"_s, parties, mark ? QVariant(u"X"_s) : QVariant());
}

bool SetHaiavState(const PartyKey& party, const QVariant& mark) {
  // Wrapping the mark in an optional makes a Null mark a value to write; it would otherwise be
  // confused with the nullopt that means no change.
  return changeParty(u"HAIAV"_s, party, u"SIMON"_s, [&](const QVariant&) { return std::optional<QVariant>(mark); });
}

QList<PartyKey> PartiesKeepingFiles(const QString& table, const QList<PartyKey>& parties) {
  const Database db = kont();
  // Few parties carry the mark: those are looked at, whatever the length of the list.
  QSet<std::pair<QString, QString>> marked;
  for (const QVariantList& row :
       db.query(u"SELECT NUM_TIK, NUM FROM %1 WHERE SIMON = 'X'"_s.arg(table)).rows())
    marked.insert({row.at(0).toString(), row.at(1).toString()});
  QList<PartyKey> keeping;
  for (const PartyKey& p : parties) {
    // The cheap set lookup comes first, so KeptByPartyMark runs for marked parties alone. The
    // result keeps the order of the given list.
    if (marked.contains({p.tikNum, p.num}) && KeptByPartyMark(table, p.tikNum, p.num)) keeping << p;
  }
  return keeping;
}

Recordset TikimToZociRows(bool byName, const ChosenCreditor& creditor) {
  // Files are listed whatever their SIMON. The join to ZOCI yields one row for each matching
  // creditor, so a file where two creditors match appears twice.
  QString sql =
      u"SELECT TIK.NUM AS \"TIK.NUM\", TIK.OPEN_DT AS OPEN_DT, TIK.S_HOV_IN_P AS S_HOV_IN_P, "
      "HAIAV.ID AS \"HAIAV.ID\", HAIAV.L_NAME AS \"HAIAV.L_NAME\", HAIAV.F_NAME AS \"HAIAV.F_NAME\" "
      "FROM TIK JOIN ZOCI ON TIK.NUM = ZOCI.NUM_TIK"_s +
      FirstPartyJoin(u"HAIAV"_s, u"TIK.NUM"_s, {}, u"NUM_TIK"_s, u"NUM"_s);
  const bool named = !(creditor.lName.trimmed().isEmpty() && creditor.fName.trimmed().isEmpty());
  const bool identified = !creditor.id.trimmed().isEmpty();
  QVariantList params;
  // A name is used when asked for, or when there is no identity number. An identity number is used
  // when byName is false, and also when byName is true but the name is blank. With neither, the
  // creditor is found by its file and party number.
  if (named && (byName || !identified)) {
    // Both names must match in full, and an empty first name asks for an empty one, unlike the
    // print search, which then ignores the first name.
    sql += u" WHERE ifnull(ZOCI.L_NAME, '') = ? AND ifnull(ZOCI.F_NAME, '') = ?"_s;
    params << creditor.lName << creditor.fName;
  } else if (identified) {
    sql += u" WHERE %1 = ?"_s.arg(IdentityKeySql(u"ZOCI.ID"_s));
    params << IdentityKey(creditor.id);
  } else {
    sql += u" WHERE ZOCI.NUM_TIK = ? AND ZOCI.NUM = ?"_s;
    params << creditor.tikNum << creditor.num;
  }
  return kont().query(sql + u" ORDER BY TIK.NUM"_s, params);
}

Recordset ZocimPrintRows(PartyPrint what, int key, const PartySearch& search) {
  return partyPrintRows(u"ZOCI"_s, what, key, search);
}

Recordset HiavimPrintRows(PartyPrint what, int key, const PartySearch& search) {
  return partyPrintRows(u"HAIAV"_s, what, key, search);
}

qint64 FixNullForTik(const QString& tikNum) {
  // Stops before a blank number could select rows whose file number is itself blank.
  if (tikNum.trimmed().isEmpty()) return 0;
  // Pairs each table with the column that holds its file number, since the name of that column
  // differs between tables.
  static const struct {
    const char16_t* table;
    const char16_t* field;
  } kTables[] = {{u"TIK", u"NUM"},          {u"ZOCI", u"NUM_TIK"},    {u"HAIAV", u"NUM_TIK"},
                 {u"ALICH", u"TIK_NUM"},    {u"ASE", u"TIK_NUM"},     {u"BAKASHA", u"TIK_NUM"},
                 {u"CHECK", u"TIK_NUM"},    {u"HAHLATA", u"TIK_NUM"}, {u"HAKY", u"TIK_NUM"},
                 {u"HODAOT", u"TIK_NUM"},   {u"KLAL", u"TIK_NUM"},    {u"KRANOT", u"TIK_NUM"},
                 {u"MIKARKIN", u"TIK_NUM"}, {u"MESHKNT", u"TIK_NUM"}, {u"PARIT", u"TIK_NUM"},
                 {u"PD", u"TIK_NUM"},       {u"PERUT", u"TIK_NUM"},   {u"PROT", u"TIK_NUM"},
                 {u"RCHV", u"TIK_NUM"},     {u"REMARKS", u"TIK_NUM"}, {u"REMARKS2", u"TIK_NUM"},
                 {u"REMIND", u"TIK_NUM"},   {u"TNHSH", u"TIK_NUM"}};
  // ALICH may live in a database of its own; with no path set it is looked for in the main one.
  const QString alich = ctx().paths.AlichMdbPath.isEmpty() ? kontPath() : ctx().paths.AlichMdbPath;
  const Database kontDb = kont();
  const Database alichDb = Database::open(alich);
  // One transaction per database: a failure leaves the file as it was.
  Transaction kontTx(kontDb, Transaction::Mode::Immediate);
  std::optional<Transaction> alichTx;
  // SQLite allows one writer per database file, so a second immediate transaction on the same path
  // would collide with the first. It is opened just when the paths differ.
  if (alichDb.path() != kontDb.path()) alichTx.emplace(alichDb, Transaction::Mode::Immediate);
  qint64 count = 0;
  for (const auto& t : kTables) {
    const QString table = QString::fromUtf16(t.table);
    const Database& db = table == u"ALICH"_s ? alichDb : kontDb;
    // A table that this database does not have is skipped, as opening it would fail.
    if (!db.scalar(u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"_s, {table})
             .isValid())
      continue;
    // Fields whose blank would say something else than their Null: the group code, and the
    // amounts that the mail keeps as text.
    QStringList keep{u"CODE_KVUTSA"_s};
    // Tables without a mail layout give a null pointer here and keep just the group code out of
    // the filling.
    if (const MailRecordLayout* layout = mailLayoutOfTable(table))
      for (const MailField& f : layout->fields)
        if (f.conv == MailConv::MoneyText) keep << f.column;
    Recordset rows = Recordset::openTable(db, table, quoteName(QString::fromUtf16(t.field)) + u" = ?"_s, {tikNum});
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) count += FillNullFields(rows, keep);
  }
  // Both commits wait until all the tables have been filled, so an error during the loop leaves
  // neither database changed.
  if (alichTx) alichTx->commit();
  kontTx.commit();
  return count;
}

QString FixNullMessage(qint64 count) {
  return count == 0 ? u"אין שדות ריקים בתיק זה!"_s : u"נמצאו : "_s + QString::number(count) + u" שדות ריקים בתיק זה."_s;
}

}  // namespace gvia
