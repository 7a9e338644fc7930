#include "comm/mail/MailEvents.h"

#include <QByteArrayList>
#include <QHash>
#include <algorithm>

#include "core/context/AppContext.h"
#include "core/data/RecordHelpers.h"
#include "core/data/Recordset.h"
#include "core/input/CodeLookup.h"
#include "core/text/HebrewText.h"
#include "core/text/TextHelpers.h"
#include "reference/KontCodeTables.h"
#include "schema/builders/TableBuilder.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

Database kont() { return Database::open(ctx().paths.KontMdbPath); }

// The name of the file's first party in `table`: the lowest-numbered one, which is 01 unless 01
// was deleted (a delete does not renumber the others).
QString firstPartyName(const QString& table, const QString& tikNum) {
  const Recordset rs = kont().query(
      u"SELECT L_NAME, F_NAME FROM %1 WHERE NUM_TIK = ? ORDER BY NUM, rowid LIMIT 1"_s.arg(table), {tikNum});
  if (rs.recordCount() == 0 || rs.isNull(u"L_NAME"_s)) return {};
  return rs.text(u"L_NAME"_s) + u' ' + rs.text(u"F_NAME"_s);
}

// The LOCAL copy of the events, as the events report reads it.
const TableDecl& localAvDecl() {
  static const TableDecl decl{
      u"AV"_s,
      {textField(u"LISHKA"_s, 2), textField(u"MIS"_s, 3), longField(u"LINE"_s), textField(u"TIK"_s, 13),
       textField(u"CODE"_s, 4), textField(u"SIMON"_s, 1), dateField(u"TARAIROA"_s), dateField(u"DATEOPEN"_s),
       textField(u"NAME"_s, 70), textField(u"ZOCI_NAME"_s, 30), textField(u"HIAV_NAME"_s, 30),
       textField(u"YESHOT_BDIKA"_s, 100), textField(u"YESHOT_BDIKA_NAME"_s, 255),
       // The event's row in the communication database: an office's earlier numbering, kept at
       // its reset, may have left an event of the same office, number and line.
       longField(u"AV_ROW"_s)},
      {}};
  return decl;
}

// The office's search name, as the work-mode window saved it: a creditor or debtor whose name
// holds it is the office's, as it is when the mail brings the file.
QString officeSearchName() { return ctx().office.ZociNameList.trimmed(); }

// Whether any creditor or any debtor of the file is the office's: an identity number of IDLIST, a
// name that holds the office's search name, or the mark "X" of the office (a co-creditor may be
// the office's client as well as the first one). A blank number matches no entry. The "X" of the
// party `ignoredNum` of `ignoredTable` ("ZOCI" or "HAIAV"), when given, is not counted.
bool tikInIdList(const Database& db, const QString& tikNum, const QString& ignoredTable = {},
                 const QString& ignoredNum = {}) {
  const QString searchName = officeSearchName();
  for (const QString& table : {u"ZOCI"_s, u"HAIAV"_s}) {
    const QString id = table + u".ID"_s;
    const bool ignoring = table == ignoredTable;
    QVariantList params{tikNum};
    if (ignoring) params << ignoredNum;
    // The name as the mail line carries it holds the first and the last name side by side; the
    // search name may fall in either, or across both.
    QString byName;
    if (!searchName.isEmpty()) {
      byName = u" OR instr(lower(trim(ifnull(L_NAME, '')) || ' ' || trim(ifnull(F_NAME, ''))), lower(?)) > 0"
               u" OR instr(lower(trim(ifnull(F_NAME, '')) || ' ' || trim(ifnull(L_NAME, ''))), lower(?)) > 0"_s;
      params << searchName << searchName;
    }
    if (db.scalar(u"SELECT 1 FROM %1 WHERE NUM_TIK = ? AND ((SIMON = 'X'%5) OR (trim(ifnull(%2, '')) <> '' AND "
                  u"%3 IN (SELECT %4 FROM IDLIST WHERE trim(ifnull(IDLIST.ID, '')) <> ''))%6) LIMIT 1"_s
                      .arg(table, id, IdentityKeySql(id), IdentityKeySql(u"IDLIST.ID"_s),
                           ignoring ? u" AND NUM IS NOT ?"_s : QString(), byName),
                  params)
            .isValid())
      return true;
  }
  return false;
}

// Whether the identity-number mode has anything to tell the office's files by: an identity
// number listed, a search name, or a creditor or debtor marked "X".
bool idModeHasList(const Database& db) {
  return !officeSearchName().isEmpty() ||
         db.scalar(u"SELECT 1 FROM IDLIST WHERE trim(ifnull(ID, '')) <> '' LIMIT 1"_s).isValid() ||
         db.scalar(u"SELECT 1 FROM ZOCI WHERE SIMON = 'X' UNION ALL SELECT 1 FROM HAIAV WHERE SIMON = 'X' LIMIT 1"_s)
             .isValid();
}

bool lishkaModeHasList(const Database& db) {
  return db.scalar(u"SELECT 1 FROM BYLISHKALIST WHERE trim(ifnull(LISHKA, '')) <> '' LIMIT 1"_s).isValid();
}

// `hasList` false: the mode's list is empty, and tells no file from another: nothing is marked.
int markTikim(const QString& mark, const std::function<bool(const Database&)>& hasList,
              const std::function<bool(const QString&)>& inList, const std::function<void(int, int)>& progress) {
  const Database db = kont();
  // The marks are read inside the write transaction: a file archived at another workstation
  // before it began is read archived and keeps its "A", and none can be archived while it runs.
  Transaction tx(db, Transaction::Mode::Immediate);
  if (!hasList(db)) return 0;
  const Recordset rows = db.query(u"SELECT rowid, NUM, SIMON FROM TIK WHERE NUM IS NOT NULL ORDER BY NUM"_s);
  int marked = 0;
  for (int i = 0; i < rows.recordCount(); ++i) {
    const QVariantList& row = rows.rows()[i];
    const QString held = row.value(2).toString();
    // An archived file stays archived: the archive is the user's own choice.
    if (held != u"A"_s) {
      if (!inList(row.value(1).toString())) {
        db.exec(u"UPDATE TIK SET SIMON = ? WHERE rowid = ?"_s, {mark, row.value(0)});
        ++marked;
      } else if (held == mark) {
        // A file that now passes (its client was added to the list) comes back into the lists;
        // only this marking's own mark is taken off, never one of another kind.
        db.exec(u"UPDATE TIK SET SIMON = NULL WHERE rowid = ?"_s, {row.value(0)});
      }
    }
    if (progress) progress(i + 1, rows.recordCount());
  }
  tx.commit();
  return marked;
}

}  // namespace

bool KontTikExists(const QString& tikNum) {
  return kont().scalar(u"SELECT 1 FROM TIK WHERE NUM = ? AND SIMON IS NULL LIMIT 1"_s, {tikNum}).isValid();
}

bool KontTikInWorkMode(const QString& tikNum) {
  return kont()
      .scalar(u"SELECT 1 FROM TIK WHERE NUM = ? AND (SIMON IS NULL OR SIMON = 'A') LIMIT 1"_s, {tikNum})
      .isValid();
}

QString GetZociName(const QString& tikNum) { return firstPartyName(u"ZOCI"_s, tikNum); }
QString GetHiavName(const QString& tikNum) { return firstPartyName(u"HAIAV"_s, tikNum); }

std::optional<QDate> YyyymmddToDateValue(const QString& text) {
  bool ok = false;
  const qint64 value = text.trimmed().left(8).toLongLong(&ok);
  if (!ok || value <= 0) {
    // A text of blanks and zeros is no date; one with other characters is a bad date.
    for (QChar c : text)
      if (c != u' ' && c != u'0') return ok ? std::optional<QDate>(QDate()) : std::nullopt;
    return QDate();
  }
  const QDate date(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
  if (text.size() < 8 || !date.isValid()) return std::nullopt;
  return date;
}

QString formatTikHozlp(const QString& tikNum) {
  const QString n = tikNum.trimmed();
  if (n.size() != 10) return n;
  return n.left(2) + u'-' + n.mid(2, 5) + u'-' + n.mid(7, 2) + u'-' + n.mid(9, 1);
}

int tikCardTabForRecordType(const QString& type) {
  static const QHash<QString, int> tabs{{u"01"_s, 0}, {u"02"_s, 2}, {u"03"_s, 2}, {u"04"_s, 1}, {u"05"_s, 4},
                                        {u"06"_s, 4}, {u"07"_s, 5}, {u"08"_s, 6}, {u"11"_s, 6}, {u"18"_s, 6},
                                        {u"09"_s, 7}, {u"10"_s, 7}, {u"19"_s, 7}, {u"12"_s, 3}, {u"13"_s, 3},
                                        {u"20"_s, 8}, {u"21"_s, 9}};
  if (type.isEmpty()) return -1;
  return tabs.value(type, 0);
}

AvWriter::AvWriter(const Database& kont, const QDate& eventDate, const QString& lishka, const QString& mis)
    : insert_(kont.preparedShared(
          u"INSERT INTO AV (LISHKA, MIS, LINE, TIK, CODE, TARAIROA, DATEOPEN, YESHOT_BDIKA, YESHOT_BDIKA_NAME) "
          u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s)),
      lishka_(lishka.toUtf8()),
      mis_(mis.toUtf8()),
      eventDate_(eventDate.toString(u"yyyy-MM-dd"_s).toUtf8()),
      workDate_(ctx().login.WorkDate.toString(u"yyyy-MM-dd"_s).toUtf8()) {
  const Recordset kinds = kont.query(u"SELECT CODE, ISHOT FROM ISHOYOT ORDER BY CODE"_s);
  for (const QVariantList& row : kinds.rows())
    if (!row.value(1).isNull() && !typeNames_.contains(row.value(0).toString().toUpper()))
      typeNames_.insert(row.value(0).toString().toUpper(), row.value(1).toString());
}

void AvWriter::insert(const QString& fileNumber, const QString& code, int line, const QStringList& types) {
  QString tik;
  if (code == u"1450"_s && fileNumber.startsWith(u' ')) {
    tik = u"ריכוז"_s;
  } else {
    const QString trimmed = fileNumber.trimmed();
    bool digits = !trimmed.isEmpty();
    for (QChar c : trimmed) digits = digits && c.isDigit();
    tik = digits && trimmed.size() <= 10 ? trimmed.rightJustified(10, u'0') : fileNumber;
  }
  const QString typesText = types.join(u'-');
  auto named = joined_.find(typesText);
  if (named == joined_.end()) {
    QStringList names;
    for (const QString& type : types)
      if (!typeNames_.value(type).isEmpty()) names << typeNames_.value(type);
    named = joined_.insert(typesText, {typesText.toUtf8(), names.join(u", "_s).toUtf8()});
  }
  const QByteArray tikText = tik.toUtf8();
  const QByteArray codeText = code.toUtf8();
  const auto textOrNull = [](const QByteArray& text) { return text.isEmpty() ? SqlValue() : SqlValue::ofText(text); };
  const SqlValue values[] = {SqlValue::ofText(lishka_), SqlValue::ofText(mis_), SqlValue::ofInteger(line),
                             SqlValue::ofText(tikText), SqlValue::ofText(codeText), SqlValue::ofText(eventDate_),
                             SqlValue::ofText(workDate_), textOrNull(named->first), textOrNull(named->second)};
  insert_->bindValues(values);
  while (insert_->step()) {
  }
  insert_->reset();
}

void CreateLocalAvTable() { DropAndCreateTable(ctx().paths.LocalMdbPath, localAvDecl()); }

int CopyEventsToLocal(const QString& selectSql, const QVariantList& params,
                      const std::function<void(int, int)>& progress) {
  const Recordset rows = kont().query(selectSql, params);
  CreateLocalAvTable();
  const Database local = Database::open(ctx().paths.LocalMdbPath);
  Transaction tx(local, Transaction::Mode::Immediate);
  int copied = 0;
  for (int i = 0; i < rows.recordCount(); ++i) {
    const QVariantList& row = rows.rows()[i];
    const auto value = [&](const QString& name) { return row.value(rows.fieldIndex(name)); };
    const QString tik = value(u"TIK"_s).toString().trimmed();
    if (!tik.isEmpty() && !KontTikInWorkMode(tik)) {
      if (progress) progress(i + 1, rows.recordCount());
      continue;
    }
    // Only the fields that hold something are copied: an empty one stays Null in the copy.
    const auto filled = [&](const QString& name) {
      const QVariant v = value(name);
      return v.isNull() || v.toString().isEmpty() ? QVariant() : v;
    };
    const QString code = value(u"CODE"_s).toString();
    local.exec(
        u"INSERT INTO AV (LISHKA, MIS, LINE, TIK, CODE, SIMON, TARAIROA, DATEOPEN, NAME, ZOCI_NAME, "
        u"HIAV_NAME, YESHOT_BDIKA, YESHOT_BDIKA_NAME, AV_ROW) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s,
        {filled(u"LISHKA"_s), filled(u"MIS"_s), filled(u"LINE"_s), filled(u"TIK"_s), filled(u"CODE"_s),
         filled(u"SIMON"_s), filled(u"TARAIROA"_s), filled(u"DATEOPEN"_s),
         code.isEmpty() ? QVariant() : QVariant(GetAiroaName(code)),
         tik.isEmpty() ? QVariant() : QVariant(GetZociName(tik)),
         tik.isEmpty() ? QVariant() : QVariant(GetHiavName(tik)), filled(u"YESHOT_BDIKA"_s),
         filled(u"YESHOT_BDIKA_NAME"_s), rows.fieldIndex(u"AV_ROW"_s) >= 0 ? value(u"AV_ROW"_s) : QVariant()});
    ++copied;
    if (progress) progress(i + 1, rows.recordCount());
  }
  tx.commit();
  return copied;
}

namespace {

// The row of AV an event of a list is.
QVariant avEventRow(const Database& db, const AvKey& key) {
  // Its own row, while it still carries the office, number and line it was shown with.
  if (key.row > 0)
    return db.scalar(u"SELECT rowid FROM AV WHERE rowid = ? AND LISHKA IS ? AND MIS IS ? AND LINE IS ?"_s,
                     {key.row, key.lishka, key.mis, key.line});
  return db.scalar(u"SELECT rowid FROM AV WHERE LISHKA IS ? AND MIS IS ? AND LINE IS ? ORDER BY rowid LIMIT 1"_s,
                   {key.lishka, key.mis, key.line});
}

}  // namespace

void MarkEventsSeen(const QList<AvKey>& shown) {
  const Database db = kont();
  Transaction tx(db, Transaction::Mode::Immediate);
  for (const AvKey& key : shown) {
    if (key.row > 0)
      db.exec(u"UPDATE AV SET SIMON = '*' WHERE rowid = ? AND LISHKA IS ? AND MIS IS ? AND LINE IS ?"
              u" AND SIMON IS NULL"_s,
              {key.row, key.lishka, key.mis, key.line});
    else
      db.exec(u"UPDATE AV SET SIMON = '*' WHERE LISHKA IS ? AND MIS IS ? AND LINE IS ?"
              u" AND SIMON IS NULL"_s,
              {key.lishka, key.mis, key.line});
  }
  tx.commit();
}

QVariant ToggleEventChecked(const AvKey& key) {
  const Database db = kont();
  Transaction tx(db, Transaction::Mode::Immediate);
  const QVariant row = avEventRow(db, key);
  if (!row.isValid() || row.isNull()) return {};
  db.exec(u"UPDATE AV SET SIMON = CASE WHEN SIMON IS NULL THEN '1' WHEN SIMON IN ('1', '2', ' ', '') THEN NULL "
          u"ELSE SIMON END WHERE rowid = ?"_s,
          {row});
  const QVariant mark = db.scalar(u"SELECT SIMON FROM AV WHERE rowid = ?"_s, {row});
  tx.commit();
  return mark.isValid() ? mark : QVariant();
}

bool IsTikInIdList(const QString& tikNum) { return tikInIdList(kont(), tikNum); }

bool KeptByPartyMark(const QString& table, const QString& tikNum, const QString& num) {
  const Database db = kont();
  return tikInIdList(db, tikNum) && !tikInIdList(db, tikNum, table, num);
}

bool IsLishkaInList(const QString& tikNum) {
  return kont().scalar(u"SELECT 1 FROM BYLISHKALIST WHERE LISHKA = ? LIMIT 1"_s, {tikNum.left(2)}).isValid();
}

bool& SimonBusy() {
  static bool busy = false;
  return busy;
}

namespace {
// SimonBusy for the length of a marking, cleared also when the marking throws.
struct BusyScope {
  BusyScope() { SimonBusy() = true; }
  ~BusyScope() { SimonBusy() = false; }
};
}  // namespace

int MarkTikimNotInIdList(const std::function<void(int, int)>& progress) {
  BusyScope busy;
  return markTikim(u"Z"_s, idModeHasList, IsTikInIdList, progress);
}

int MarkTikimNotInLishkaList(const std::function<void(int, int)>& progress) {
  BusyScope busy;
  return markTikim(u"L"_s, lishkaModeHasList, IsLishkaInList, progress);
}

bool WorkModeHasList(bool byIdList) {
  const Database db = kont();
  return byIdList ? idModeHasList(db) : lishkaModeHasList(db);
}

QString GetIdListText() {
  const Recordset rows = kont().query(u"SELECT ID FROM IDLIST WHERE ID IS NOT NULL ORDER BY ID"_s);
  QStringList quoted;
  for (const QVariantList& row : rows.rows()) quoted << u'\'' + row.value(0).toString() + u'\'';
  return quoted.join(u',');
}

TikimToZociFromMail::TikimToZociFromMail(const Database& kont)
    : db_(kont), searchName_(officeSearchName()) {
  const Recordset listed = db_.query(u"SELECT ID FROM IDLIST WHERE ID IS NOT NULL"_s);
  for (const QVariantList& row : listed.rows()) ids_ << IdentityKey(row.value(0).toString());
}

void TikimToZociFromMail::add(QByteArrayView line) {
  if (line.size() < 6) return;
  const QByteArrayView type = line.sliced(4, 2);
  if (type != "04" && type != "02") return;
  const auto part = [&](qsizetype at, qsizetype width) {
    return at < line.size() ? line.sliced(at, qMin(width, line.size() - at)) : QByteArrayView();
  };
  const QString tik = QString::fromLatin1(part(6, 10));
  const QString id = QString::fromLatin1(part(18, 9)).trimmed();
  const int nameAt = type == "04" ? 29 : 35;
  const QString name = DosVisualToWinLogical(part(nameAt, 25));
  // An empty search name matches no name: only the listed identity numbers count then.
  const bool own = (!id.isEmpty() && ids_.contains(IdentityKey(id))) ||
                   (!searchName_.isEmpty() && name.contains(searchName_, Qt::CaseInsensitive));
  if (own && !db_.scalar(u"SELECT 1 FROM TIKIM_TO_ZOCI WHERE TIK_NUM = ? LIMIT 1"_s, {tik}).isValid())
    db_.exec(u"INSERT INTO TIKIM_TO_ZOCI (TIK_NUM) VALUES (?)"_s, {tik});
}

void BuildTikimToZociFromMail(const Database& kont, const QByteArrayList& lines) {
  TikimToZociFromMail zoci(kont);
  for (const QByteArray& line : lines) zoci.add(line);
}

bool KeepOutApplies(const Database& kont) {
  return ctx().office.ByIdList && ctx().office.DoDelTikim && idModeHasList(kont);
}

KeepOutFilter::KeepOutFilter(const Database& kont) : db_(kont) {}

bool KeepOutFilter::takes(const QString& fileNumber) {
  if (fileNumber.trimmed().isEmpty()) return true;
  const auto known = decided_.constFind(fileNumber);
  if (known != decided_.cend()) {
    if (!*known && keptOut_.contains(fileNumber)) ++keptOut_[fileNumber];
    return *known;
  }
  bool take = db_.scalar(u"SELECT 1 FROM TIKIM_TO_ZOCI WHERE TIK_NUM = ? LIMIT 1"_s, {fileNumber}).isValid();
  if (!take) {
    // A file held before keep-out was chosen (or before the table was made) is the office's
    // by its stored creditors and debtors, as the marking tells it.
    const Recordset held =
        db_.query(u"SELECT SIMON FROM TIK WHERE NUM = ? ORDER BY SIMON IS NOT NULL, rowid LIMIT 1"_s, {fileNumber});
    if (held.recordCount() > 0) {
      take = tikInIdList(db_, fileNumber);
      const QString mark = held.text(u"SIMON"_s);
      if (!take && (mark.isEmpty() || mark == u"A"_s)) keptOut_.insert(fileNumber, 1);
    }
  }
  decided_.insert(fileNumber, take);
  return take;
}

QList<KeptOutLines> KeepOutFilter::keptOutHeld() const {
  QList<KeptOutLines> files;
  for (auto it = keptOut_.cbegin(); it != keptOut_.cend(); ++it) files << KeptOutLines{it.key(), it.value()};
  return files;
}

QStringList KeepOutFilter::refused() const {
  QStringList numbers;
  for (auto it = decided_.cbegin(); it != decided_.cend(); ++it)
    if (!it.value()) numbers << it.key();
  numbers.sort();
  return numbers;
}

void AddKeptOut(QList<KeptOutLines>& into, const QList<KeptOutLines>& more) {
  for (const KeptOutLines& file : more) {
    auto same = std::find_if(into.begin(), into.end(), [&](const KeptOutLines& f) { return f.tik == file.tik; });
    if (same != into.end())
      same->lines += file.lines;
    else
      into << file;
  }
  std::sort(into.begin(), into.end(), [](const KeptOutLines& a, const KeptOutLines& b) { return a.tik < b.tik; });
}

QString KeptOutMessage(const QList<KeptOutLines>& files) {
  QStringList lines;
  for (const KeptOutLines& file : files)
    lines << u"%1: %2 שורות"_s.arg(formatTikHozlp(file.tik)).arg(file.lines);
  return u"המערכת מוגדרת להתעלם מנתונים של תיקים שאינם שייכים ללקוח. שורות הדואר של התיקים הבאים, "
         u"המופיעים ברשימות התיקים, לא נקלטו, כי אף זוכה או חייב שלהם אינו ברשימת ת.ז. ואינו מסומן ב-X:\n"_s +
         FirstLines(lines, 20, u"ועוד %1 תיקים."_s);
}

}  // namespace gvia
