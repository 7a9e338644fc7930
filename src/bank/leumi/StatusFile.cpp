#include "bank/leumi/StatusFile.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/data/SchemaHelpers.h"
#include "core/data/Statement.h"
#include "core/errors/GviaError.h"
#include "core/text/TextHelpers.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

constexpr int kLineWidth = 200;

BankOutField fixed(const QString& column, int width, const QString& text) {
  return {column, width, BankOutRule::Fixed, text};
}
BankOutField heb(const QString& column, int width) { return {column, width, BankOutRule::Hebrew, {}}; }
BankOutField text(const QString& column, int width) { return {column, width, BankOutRule::Text, {}}; }
BankOutField code(const QString& column, int width, const QString& empty = {}) {
  return {column, width, BankOutRule::Code, empty};
}
BankOutField digits(const QString& column, int width, const QString& empty = {}) {
  return {column, width, BankOutRule::Digits, empty};
}
BankOutField amount(const QString& column) { return {column, 13, BankOutRule::Amount, {}}; }
BankOutField size(const QString& column) { return {column, 13, BankOutRule::Unsigned, {}}; }
BankOutField date(const QString& column) { return {column, 8, BankOutRule::Date, {}}; }
BankOutField blanks(const QString& column, int width) { return {column, width, BankOutRule::Blanks, {}}; }

// The four columns every record of a bank file starts with. A file without a branch code sends
// blanks in its place, so the record keeps its width.
QList<BankOutField> keyFields(const QString& kind) {
  return {fixed(u"CODE"_s, 2, kind), code(u"SNIF"_s, 3), code(u"TIKNUM"_s, 7), code(u"SIDORI"_s, 3)};
}

QList<BankOutField> withKey(const QString& kind, const QList<BankOutField>& rest) { return keyFields(kind) + rest; }

// A row as a map by upper-case column name.
QVariantMap rowMap(const Recordset& rs) {
  QVariantMap m;
  if (rs.eof()) return m;
  const QStringList& names = rs.fieldNames();
  for (int i = 0; i < names.size(); ++i) m.insert(names.at(i).toUpper(), rs.value(i));
  return m;
}

QVariant col(const QVariantMap& row, const QString& name) { return row.value(name.toUpper()); }
QString str(const QVariantMap& row, const QString& name) { return col(row, name).toString(); }
bool present(const QVariant& v) {
  // A Null text holds the empty text.
  if (v.typeId() == QMetaType::QString)
    return !QStringView(*static_cast<const QString*>(v.constData())).trimmed().isEmpty();
  return !v.isNull() && !v.toString().trimmed().isEmpty();
}

// A record's values by the places of its layout's fields (the widest layout has 21): each
// points at a value the caller holds, none for an empty field. The values are formed where
// they lie, not copied per record.
using Values = std::array<const QVariant*, 24>;

// Forms a record's fields from its values; a refusal names the record kind.
StatusRecord form(const BankOutLayout& layout, const Values& values) {
  static const QVariant none;
  StatusRecord r{&layout, {}};
  r.text.reserve(kLineWidth);
  for (int i = 0; i < layout.fields.size(); ++i) {
    const BankOutField& f = layout.fields.at(i);
    try {
      AppendBankOutField(r.text, f, values[i] ? *values[i] : none);
    } catch (const GviaError& e) {
      throw GviaError(err::General, u"רשומה %1, %2"_s.arg(layout.code, e.description()));
    }
  }
  return r;
}

// Account and cheque numbers are often typed with dashes or blanks between their digits.
QVariant numberWithoutSeparators(const QVariant& v) {
  if (!present(v)) return v;
  QString t = v.toString();
  t.remove(u'-').remove(u'/').remove(u' ');
  return t;
}

// The bank tables of Main.db are built on demand from the menu; before that, say so.
void requireBankTables(const QString& mainPath) {
  if (!TableExists(mainPath, u"ADV_00"_s) || !TableExists(mainPath, u"BANK_11"_s) ||
      !TableExists(mainPath, u"KRANOT_TVEA"_s))
    throw GviaError(err::General, u"טבלאות הבנק עדיין לא נבנו: יש להפעיל קודם את \"בניית טבלאות הבנק\"."_s);
}

double revalued(RevaluationRun& run, double amount, const QDate& from, const QDate& to) {
  return run.CourtInterest(amount, from, to).value;
}

}  // namespace

const QList<BankOutLayout>& StatusLayouts() {
  static const QList<BankOutLayout> layouts{
      {u"ADV_00"_s,
       u"00"_s,
       {fixed(u"Code"_s, 2, u"00"_s), digits(u"SAPAK_NUM"_s, 8), heb(u"SAPAK_NAME"_s, 20), date(u"TAR_NAKHON"_s),
        heb(u"PROG_NAME"_s, 10), text(u"TEL"_s, 10), text(u"FAX"_s, 10), text(u"FILLER"_s, 130),
        digits(u"Version"_s, 2)}},
      {u"ADV_10"_s,
       u"10"_s,
       {fixed(u"Code"_s, 2, u"10"_s), code(u"SNIF_NUM"_s, 3), code(u"TIK_NUM"_s, 7), code(u"SIDORI"_s, 3),
        digits(u"TIK_ADV"_s, 11), digits(u"TikHozlp"_s, 10), text(u"TIKIZRAHI"_s, 10), heb(u"HAIAV_NAME"_s, 20),
        digits(u"MISHPAT"_s, 3), code(u"HOZLP"_s, 2), heb(u"ADV_NAME"_s, 20), heb(u"HAIAV_ADV"_s, 20),
        date(u"TAR_OPEN"_s), code(u"SOG_HALIKH"_s, 1, u"1"_s), code(u"Status"_s, 1), amount(u"SCHOM_TVEA"_s),
        amount(u"SCHOM_PTIHA"_s), heb(u"REM"_s, 50), code(u"ZEHOI"_s, 1, u"0"_s), code(u"SogTik"_s, 1, u"1"_s),
        blanks(u"FILLER"_s, 1)}},
      {u"ADV_20"_s,
       u"20"_s,
       withKey(u"20"_s, {amount(u"SCHOM_KEREN"_s), amount(u"SCHOM_SHEROKH_KEREN"_s), amount(u"SCHOM_SCHAR"_s),
                         amount(u"SCHOM_SHEROKH_SCHAR"_s), amount(u"SCHOM_HOSAOT"_s),
                         amount(u"SCHOM_SHEROKH_HOSAOT"_s), amount(u"SCHOM_TAKBUL"_s),
                         amount(u"SCHOM_SHEROKH_TAKBUL"_s), amount(u"SCHOM_NETKABEL_BANK"_s),
                         amount(u"SCHOM_SHEROKH_KBL_BNK"_s), amount(u"SCHOM_HOVAR_BANK"_s),
                         amount(u"SCHOM_SHEROKH_AVR_BNK"_s), heb(u"TAFKID_GORIM"_s, 20), blanks(u"FILLER"_s, 9)})},
      {u"ADV_30"_s,
       u"30"_s,
       withKey(u"30"_s, {code(u"HIAV_NUM"_s, 2), digits(u"ZEHOI"_s, 2), digits(u"Id"_s, 9), heb(u"Name"_s, 20),
                         code(u"HIAV_AREV"_s, 1, u"1"_s), heb(u"ADDRESS"_s, 20), heb(u"CITY"_s, 10),
                         digits(u"MIKUD"_s, 5), text(u"TEL"_s, 10), date(u"TAR_PSK"_s), digits(u"HESDER"_s, 1),
                         digits(u"MISMAKH_RESHOT"_s, 1), digits(u"MISMAKH_PSKDIN"_s, 1),
                         digits(u"MISMAKH_HESDER"_s, 1), blanks(u"FILLER"_s, 94)})},
      {u"ADV_40"_s,
       u"40"_s,
       withKey(u"40"_s, {date(u"TAR_HOV"_s), digits(u"BANK_HOV"_s, 2), digits(u"SNIF_HOV"_s, 3),
                         digits(u"HISH_HOV"_s, 10), digits(u"Check"_s, 8), amount(u"SCHOM_HOV"_s),
                         blanks(u"FILLER"_s, 141)})},
      {u"ADV_50"_s,
       u"50"_s,
       withKey(u"50"_s, {date(u"TAR_TNUA"_s), digits(u"SOG_TNUA"_s, 3), heb(u"TEUR_TNUA"_s, 20),
                         digits(u"HETYAHIS_LHOV"_s, 2), heb(u"REM"_s, 50), blanks(u"FILLER"_s, 102)})},
      {u"ADV_60"_s,
       u"60"_s,
       withKey(u"60"_s, {date(u"TAR_TNUA"_s), digits(u"SOG_TNUA"_s, 3), heb(u"TEUR_TNUA"_s, 20),
                         digits(u"HETYAHIS_LAHOV"_s, 2), code(u"ZCOT"_s, 1), amount(u"SCHOM_KEREN"_s),
                         size(u"SCHOM_RIBIT"_s), size(u"SCHOM_HEFRESH"_s), heb(u"REM"_s, 50),
                         blanks(u"FILLER"_s, 62)})},
  };
  return layouts;
}

const BankOutLayout& StatusLayout(const QString& code) {
  for (const BankOutLayout& l : StatusLayouts())
    if (l.code == code) return l;
  throw GviaError(err::General, u"אין רשומה מסוג %1 בקובץ המצב לבנק"_s.arg(code));
}

QStringView StatusRecord::field(int index) const {
  return QStringView(text).mid(layout->start(index) - 1, layout->fields.at(index).width);
}

namespace {

// The place of a column in its record kind's layout, looked up once by each user.
int place(const QString& kind, const QString& column) {
  const BankOutLayout& l = StatusLayout(kind);
  for (int i = 0; i < l.fields.size(); ++i)
    if (l.fields.at(i).column == column) return i;
  throw GviaError(err::General, u"אין שדה %1 ברשומה %2 של קובץ המצב לבנק"_s.arg(column, kind));
}

// The three bank keys follow the kind's code in every record of a bank file.
constexpr int kSnifPlace = 1, kTikNumPlace = 2, kSidoriPlace = 3;

}  // namespace

StatusSender ReadStatusSender(const QString& mainPath) {
  StatusSender s;
  const Database db = Database::open(mainPath);
  const Recordset rs = db.query(u"SELECT * FROM ADV_00 ORDER BY rowid LIMIT 1"_s);
  if (rs.eof()) return s;
  s.found = true;
  s.row = rowMap(rs);
  s.name = str(s.row, u"SAPAK_NAME"_s);
  const QString num = str(s.row, u"SAPAK_NUM"_s).trimmed();
  bool ok = false;
  const qint64 n = num.toLongLong(&ok);
  s.number = ok && n >= 0 ? n : 0;
  return s;
}

StatusRecord StatusSenderRecord(const StatusSender& sender, const QDate& workDate) {
  static const BankOutLayout& l = StatusLayout(u"00"_s);
  const QVariantMap& r = sender.row;
  std::array<QVariant, 24> held;
  Values v{};
  const auto put = [&](const QString& column, const QVariant& value) {
    const int at = place(u"00"_s, column);
    held[at] = value;
    v[at] = &held[at];
  };
  for (const QString& c : {u"SAPAK_NUM"_s, u"SAPAK_NAME"_s, u"PROG_NAME"_s, u"TEL"_s, u"FAX"_s, u"FILLER"_s})
    put(c, col(r, c));
  put(u"TAR_NAKHON"_s, workDate);
  put(u"Version"_s, col(r, u"VERSION"_s));
  return form(l, v);
}

namespace {

// The source rows, each a fixed list of values in the order of its query's columns.
template <int N>
using Row = std::array<QVariant, N>;

// The file's own row (TIKIM): the columns the records use.
enum TikColumn { tTikNum, tTikHozlp, tSogBitMish, tAodNum, tTarKab, tRem, tStatus, tColumns };
const QString kTikColumns = u"TikNum, TikHozlp, SOGBITMISH, AodNum, TARKAB, REM, STATUS"_s;
using TikRow = Row<tColumns>;

// The bank details (BANK_11).
enum BankColumn { bNumTik, bSidori, bSnif, bIzrahi, bNetva, bHalikh, bZehoi, bSogTik, bColumns };
const QString kBankColumns = u"NUMTIK, TIKSIDORI, SNIF_CODE, TIKIZRAHI, NAME_NETVA, HALIKH, SHITAT_ZEHOI, SOG_TIK"_s;
using BankRow = Row<bColumns>;

// A principal sum (KRANOT_TVEA).
enum DebtColumn { dSchom, dTarKeren, dBank, dSnif, dHishbon, dShtarNum, dColumns };
const QString kDebtColumns = u"SCHOM, TARKEREN, BANK, SNIF, HISHBON, SHTARNUM"_s;

// A debtor (HIAVIM).
enum DebtorColumn {
  hNumInTik, hZehoi, hId, hLName, hFName, hHiavArev, hStreet, hStNum, hPob, hCity, hMikud, hTel1, hColumns
};
const QString kDebtorColumns = u"NUMINTIK, ZEHOI, Id, LNAME, FNAME, HIAVAREV, STREET, STNUM, POB, CITY, MIKUD, TEL1"_s;

// An action of the bank file type (PEOLOT with its SOGPEOLA row).
enum ActionColumn { aDate, aCode, aName, aHiavNum, aSipor, aScom, aZcot, aNumInTik, aColumns };

// What the records of one bank file are formed from.
struct FileRows {
  std::optional<BankRow> bank;                 // the first BANK_11 row
  QVariant debtTotal{qlonglong(0)};            // SUM of KRANOT_TVEA.SCHOM
  QVariant openingSum;                         // SCOM of the first action 201
  bool hasOpening = false;
  std::vector<Row<dColumns>> debts;            // by NUMINTIK
  std::vector<Row<hColumns>> debtors;          // by NUMINTIK
  std::vector<Row<2>> marks;                   // actions 110/160/170: code, date; by date
  std::vector<Row<3>> classed;                 // bank actions with a sum: sum, date, class; by date
  std::vector<Row<aColumns>> actions;          // bank actions by NUMINTIK
};

// The sources of a whole set of files, read once: each source table with one query joined to
// the set's file numbers, its rows put with their file in the order the records need.
struct FileSources {
  QHash<QString, FileRows> files;
  QHash<QString, QString> advocates;  // the lawyer's name by number, as looked up
};

// SQLite's order of texts in a UTF-8 database (defined with the file's writing below).
bool storedTextLess(QStringView a, QStringView b);

// The files being read, each once: the first query adds them, the others find them. The rows of
// those come grouped by file, by number, so a file is looked for first where the last one was;
// a number out of that order is looked up among all.
class FileTable {
 public:
  FileRows& add(const QString& number) {
    rows_.emplace_back();
    order_.emplace_back(number, rows_.size() - 1);
    return rows_.back();
  }
  // Once all are added: by number, each number once (the first added).
  void sort() {
    std::stable_sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto same = [](const auto& a, const auto& b) { return a.first == b.first; };
    order_.erase(std::unique(order_.begin(), order_.end(), same), order_.end());
  }
  FileRows& find(const QString& number) {
    for (std::size_t i = at_; i < std::min(at_ + 2, order_.size()); ++i)
      if (order_[i].first == number) return rows_[order_[at_ = i].second];
    const auto it = std::lower_bound(order_.begin(), order_.end(), number,
                                     [](const auto& a, const QString& n) { return a.first < n; });
    if (it != order_.end() && it->first == number) return rows_[order_[at_ = std::size_t(it - order_.begin())].second];
    return others_[number];  // not among those added
  }
  // Starts each query's walk at the first file.
  void rewind() { at_ = 0; }
  std::deque<FileRows>& rows() { return rows_; }
  void moveInto(QHash<QString, FileRows>& files) {
    files.reserve(qsizetype(order_.size() + others_.size()));
    for (auto& [number, index] : order_) files.emplace(number, std::move(rows_[index]));
    for (auto& [number, rows] : others_) files.emplace(number, std::move(rows));
  }

 private:
  std::deque<FileRows> rows_;  // kept in place as they are added
  std::vector<std::pair<QString, std::size_t>> order_;
  std::size_t at_ = 0;
  std::map<QString, FileRows> others_;
};

// Runs a query whose first column is the file number; `take` gets each row's file and statement.
template <typename File, typename Take>
void eachRow(const Database& db, const QString& sql, const QVariantList& params, File file, Take take) {
  const std::shared_ptr<Statement> st = db.preparedShared(sql);
  struct Reset {
    Statement& s;
    ~Reset() { s.reset(); }
  } reset{*st};
  st->bind(params);
  // The file of the row before is looked up again only when the number changes.
  QString key;
  FileRows* rows = nullptr;
  while (st->step()) {
    QString k = st->value(0).toString();
    if (!rows || k != key) {
      rows = &file(k);
      key = std::move(k);
    }
    take(*rows, *st);
  }
}

template <int N>
Row<N> rowOf(const Statement& st, int first = 1) {
  Row<N> r;
  for (int i = 0; i < N; ++i) r[i] = st.value(first + i);
  return r;
}

// The order SQLite gives the values of one column: Null, then numbers by value (a whole number
// and a fraction compared exactly), then texts, then blobs byte by byte.
int storageRank(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
      return 1;
    case QMetaType::QString:
      return 2;
    case QMetaType::QByteArray:
      return 3;
    default:
      return 0;
  }
}
bool sqlOrderLess(const QVariant& a, const QVariant& b) {
  const int ra = storageRank(a), rb = storageRank(b);
  if (ra != rb) return ra < rb;
  switch (ra) {
    case 1:
      if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong)
        return a.toLongLong() < b.toLongLong();
      // A long double holds every 64-bit whole number exactly, as SQLite compares them.
      return (a.typeId() == QMetaType::LongLong ? static_cast<long double>(a.toLongLong()) : a.toDouble()) <
             (b.typeId() == QMetaType::LongLong ? static_cast<long double>(b.toLongLong()) : b.toDouble());
    case 2:
      return storedTextLess(*static_cast<const QString*>(a.constData()), *static_cast<const QString*>(b.constData()));
    case 3:
      return *static_cast<const QByteArray*>(a.constData()) < *static_cast<const QByteArray*>(b.constData());
    default:
      return false;
  }
}

// Sorts a file's few rows, which come in the order of NUMINTIK and then of row id, by the value
// at `by`, keeping that order among equal values.
template <typename R>
void sortBy(std::vector<R>& rows, int by) {
  for (std::size_t i = 1; i < rows.size(); ++i)
    for (std::size_t j = i; j > 0 && sqlOrderLess(rows[j][by], rows[j - 1][by]); --j) std::swap(rows[j], rows[j - 1]);
}

// `scope` is a query of one column K: the file numbers to read. Each table is read once, through
// its index by file number, so its rows come grouped by file in the order the records need
// without a sort of the whole result.
FileSources ReadFileSources(const Database& db, const QString& scope, const QVariantList& params) {
  FileTable files;
  const auto add = [&](const QString& k) -> FileRows& { return files.add(k); };
  const auto find = [&](const QString& k) -> FileRows& { return files.find(k); };
  const QString in = u" IN (%1)"_s.arg(scope);
  const auto qualified = [](const QString& table, const QString& columns) {
    QStringList c;
    for (const QString& name : columns.split(u", "_s)) c << table + u'.' + name;
    return c.join(u", "_s);
  };
  // Every file of the scope with its total, SQLite's sum over the file's rows in the order of
  // the index, its type that of the sum (whole when every sum is whole), 0 without rows. A file
  // without a number has no rows.
  eachRow(db,
          u"SELECT M.K, (SELECT COALESCE(SUM(D.SCHOM), 0) FROM KRANOT_TVEA D WHERE D.TIKNUM = M.K) FROM (%1) M"
          " WHERE M.K IS NOT NULL"_s.arg(scope),
          params, add, [](FileRows& f, const Statement& st) { f.debtTotal = st.value(1); });
  files.sort();
  eachRow(db, u"SELECT B.TIKNUM, %1 FROM BANK_11 B WHERE B.TIKNUM"_s.arg(qualified(u"B"_s, kBankColumns)) + in +
                  u" ORDER BY B.TIKNUM, B.rowid"_s,
          params, find, [](FileRows& f, const Statement& st) {
            if (!f.bank) f.bank = rowOf<bColumns>(st);
          });
  files.rewind();
  eachRow(db, u"SELECT D.TIKNUM, %1 FROM KRANOT_TVEA D WHERE D.TIKNUM"_s.arg(qualified(u"D"_s, kDebtColumns)) + in +
                  u" ORDER BY D.TIKNUM, D.NUMINTIK ASC, D.rowid"_s,
          params, find, [](FileRows& f, const Statement& st) { f.debts.push_back(rowOf<dColumns>(st)); });
  files.rewind();
  eachRow(db, u"SELECT H.TIKNUM, %1 FROM HIAVIM H WHERE H.TIKNUM"_s.arg(qualified(u"H"_s, kDebtorColumns)) + in +
                  u" ORDER BY H.TIKNUM, H.NUMINTIK ASC, H.rowid"_s,
          params, find, [](FileRows& f, const Statement& st) { f.debtors.push_back(rowOf<hColumns>(st)); });

  // The actions, read once for the opening sum, the marks, the classed sums and the bank actions.
  // An action joins its SOGPEOLA rows of the bank file type (once per such row, as the bank
  // actions and classed sums count them; once when it has none); the conditions are SQLite's own.
  enum {
    pRowid = 1, pNumInTik, pCode, pDate, pScom, pHiavNum, pSipor, pType, pName, pZcot, pHatakh, pClassed,
    pOpening, pMark
  };
  const QString actions =
      u"SELECT P.TikNum, P.rowid, P.NUMINTIK, P.CODEPEOLA, P.TARPEOLA, P.Scom, P.HiavNum, P.SIPOR,"
      " S.rowid, S.NAME, S.HOVA_ZCOT, S.HATAKH,"
      " S.HATAKH IN ('s0','s1','s2','hz','ts','tls','tal') AND P.Scom <> 0,"
      " P.CODEPEOLA = '201', P.CODEPEOLA IN ('110','160','170')"
      " FROM PEOLOT P LEFT JOIN SOGPEOLA S ON P.CODEPEOLA = S.CODE AND S.SOG_TIK = '77'"
      " WHERE P.TikNum"_s +
      in +
      u" AND (S.rowid IS NOT NULL OR P.CODEPEOLA IN ('201','110','160','170'))"
      " ORDER BY P.TikNum, P.NUMINTIK ASC, P.rowid"_s;
  // An action's rows follow one another (its row id comes before the SOGPEOLA row in the order).
  std::optional<qint64> lastAction;
  qint64 openingAction = 0;
  // The few SOGPEOLA rows' values, read once each and then shared: the code (the action's own,
  // which it equals), the name, the mark and the class.
  std::map<qint64, std::array<QVariant, 4>> types;
  files.rewind();
  eachRow(db, actions, params, find, [&](FileRows& f, const Statement& st) {
    const qint64 rowid = st.value(pRowid).toLongLong();
    const bool first = rowid != lastAction;  // the action's first row
    lastAction = rowid;
    const QVariant type = st.value(pType);
    const bool opening = first && st.value(pOpening).toLongLong() == 1;
    const bool mark = first && st.value(pMark).toLongLong() == 1;
    if (!opening && !mark && type.isNull()) return;
    const std::array<QVariant, 4>* known = nullptr;
    if (!type.isNull()) {
      auto it = types.find(type.toLongLong());
      if (it == types.end())
        it = types.emplace(type.toLongLong(), std::array<QVariant, 4>{st.value(pCode), st.value(pName),
                                                                      st.value(pZcot), st.value(pHatakh)}).first;
      known = &it->second;
    }
    const QVariant date = st.value(pDate), code = known ? (*known)[0] : st.value(pCode), scom = st.value(pScom);
    // The opening sum is that of the first action 201 as entered.
    if (opening && (!f.hasOpening || rowid < openingAction)) {
      f.hasOpening = true;
      f.openingSum = scom;
      openingAction = rowid;
    }
    if (mark) f.marks.push_back({code, date});
    if (!known) return;
    const auto& [typeCode, name, zcot, hatakh] = *known;  // the code is the action's own
    if (st.value(pClassed).toLongLong() == 1) f.classed.push_back({scom, date, hatakh});
    f.actions.push_back({date, code, name, st.value(pHiavNum), st.value(pSipor), scom, zcot, st.value(pNumInTik)});
  });
  // The marks and the classed sums go by date, then as read.
  FileSources s;
  for (FileRows& f : files.rows()) {
    sortBy(f.marks, 1);
    sortBy(f.classed, 1);
  }
  files.moveInto(s.files);
  return s;
}

// The branch is sent as three digits; a stored code that is no number goes as it stands.
QVariant branchCode(const QVariant& stored) {
  if (!present(stored)) return stored;
  const QString t = stored.toString().trimmed();
  bool ok = false;
  const int n = t.toInt(&ok);
  return ok && n >= 0 ? QString::number(n).rightJustified(3, u'0') : t;
}

// Appends the records 10 to 60 of one bank file to `out`, in the order of their staging.
void FormFileRecords(const Database& db, FileSources& src, const FileRows& rows, const TikRow& tik,
                     const BankRow& bank11, const QString& senderName, const QDate& workDate, RevaluationRun& run,
                     std::vector<StatusRecord>& out) {
  static const BankOutLayout& l10 = StatusLayout(u"10"_s);
  static const BankOutLayout& l20 = StatusLayout(u"20"_s);
  static const BankOutLayout& l30 = StatusLayout(u"30"_s);
  static const BankOutLayout& l40 = StatusLayout(u"40"_s);
  static const BankOutLayout& l50 = StatusLayout(u"50"_s);
  static const BankOutLayout& l60 = StatusLayout(u"60"_s);
  const QString tikNum = tik[tTikNum].toString();
  const QVariant snif = branchCode(bank11[bSnif]);
  const QVariant numTik = bank11[bNumTik].toString();
  const QVariant sidori = bank11[bSidori].toString();
  Values key{};
  key[kSnifPlace] = &snif;
  key[kTikNumPlace] = &numTik;
  key[kSidoriPlace] = &sidori;

  // Record 10: the bank file's details.
  {
    static const struct {
      int tikAdv = place(u"10"_s, u"TIK_ADV"_s), tikHozlp = place(u"10"_s, u"TikHozlp"_s),
          izrahi = place(u"10"_s, u"TIKIZRAHI"_s), haiavName = place(u"10"_s, u"HAIAV_NAME"_s),
          mishpat = place(u"10"_s, u"MISHPAT"_s), hozlp = place(u"10"_s, u"HOZLP"_s),
          advName = place(u"10"_s, u"ADV_NAME"_s), haiavAdv = place(u"10"_s, u"HAIAV_ADV"_s),
          tarOpen = place(u"10"_s, u"TAR_OPEN"_s), halikh = place(u"10"_s, u"SOG_HALIKH"_s),
          status = place(u"10"_s, u"Status"_s), tvea = place(u"10"_s, u"SCHOM_TVEA"_s),
          ptiha = place(u"10"_s, u"SCHOM_PTIHA"_s), rem = place(u"10"_s, u"REM"_s),
          zehoi = place(u"10"_s, u"ZEHOI"_s), sogTik = place(u"10"_s, u"SogTik"_s);
    } p;
    Values v = key;
    const QVariant tikAdv = tikNum;
    v[p.tikAdv] = &tikAdv;
    const QString hozlp = tik[tTikHozlp].toString().trimmed();
    const QVariant tikHozlp = hozlp, hozlpCode = hozlp.left(2);
    v[p.tikHozlp] = &tikHozlp;
    v[p.izrahi] = &bank11[bIzrahi];
    v[p.haiavName] = &bank11[bNetva];
    v[p.mishpat] = &tik[tSogBitMish];
    v[p.hozlp] = &hozlpCode;
    const QString aodNum = tik[tAodNum].toString();
    auto lawyer = src.advocates.find(aodNum);
    if (lawyer == src.advocates.end()) {
      const Recordset adv = db.query(u"SELECT LNAME, FNAME FROM ADVOCATE WHERE NUM = ? LIMIT 1"_s, {aodNum});
      lawyer = src.advocates.insert(
          aodNum, adv.eof() ? u"עורך דין לדוגמא"_s
                            : (adv.text(u"LNAME"_s).trimmed() + u' ' + adv.text(u"FNAME"_s).trimmed()).trimmed());
    }
    const QVariant advName = *lawyer;
    static const QVariant haiavAdv = u" עורך דין חייב"_s;
    v[p.advName] = &advName;
    v[p.haiavAdv] = &haiavAdv;
    v[p.tarOpen] = &tik[tTarKab];
    v[p.halikh] = &bank11[bHalikh];
    const QVariant& status = tik[tStatus];
    QVariant statusCode;
    if (present(status)) {
      bool ok = false;
      const int n = status.toString().trimmed().toInt(&ok);
      if (!ok || n < 0)
        throw GviaError(err::General, u"רשומה 10, השדה Status (1 תווים): הערך \"%1\" אינו מספר"_s
                                          .arg(status.toString()));
      statusCode = QString::number(std::min(n + 1, 8));
      v[p.status] = &statusCode;
    }
    v[p.tvea] = &rows.debtTotal;
    v[p.ptiha] = &rows.openingSum;
    v[p.rem] = &tik[tRem];
    v[p.zehoi] = &bank11[bZehoi];
    v[p.sogTik] = &bank11[bSogTik];
    out.push_back(form(l10, v));
  }

  // Record 20: six sums, each as booked and revalued to the working date.
  {
    static const struct {
      int keren = place(u"20"_s, u"SCHOM_KEREN"_s), kerenGrown = place(u"20"_s, u"SCHOM_SHEROKH_KEREN"_s),
          gorim = place(u"20"_s, u"TAFKID_GORIM"_s);
      // The sums by account class: the classes, the places of the booked and the revalued sum.
      std::array<std::pair<QStringList, std::pair<int, int>>, 5> classes{{
          {{u"s0"_s, u"s1"_s, u"s2"_s}, {place(u"20"_s, u"SCHOM_SCHAR"_s), place(u"20"_s, u"SCHOM_SHEROKH_SCHAR"_s)}},
          {{u"hz"_s}, {place(u"20"_s, u"SCHOM_HOSAOT"_s), place(u"20"_s, u"SCHOM_SHEROKH_HOSAOT"_s)}},
          {{u"ts"_s}, {place(u"20"_s, u"SCHOM_TAKBUL"_s), place(u"20"_s, u"SCHOM_SHEROKH_TAKBUL"_s)}},
          {{u"tls"_s},
           {place(u"20"_s, u"SCHOM_NETKABEL_BANK"_s), place(u"20"_s, u"SCHOM_SHEROKH_KBL_BNK"_s)}},
          {{u"tal"_s}, {place(u"20"_s, u"SCHOM_HOVAR_BANK"_s), place(u"20"_s, u"SCHOM_SHEROKH_AVR_BNK"_s)}},
      }};
    } p;
    Values v = key;
    std::array<QVariant, 2 + 2 * 5> sums;  // booked and revalued: the principal, then each class
    double booked = 0, grown = 0;
    for (const auto& r : rows.debts) {
      const double a = r[dSchom].toDouble();
      const QDate from = dateFromStorage(r[dTarKeren]);
      booked += a;
      // A sum without a date cannot grow: it counts as it stands.
      grown += from.isValid() ? revalued(run, a, from, workDate) : a;
    }
    sums[0] = booked;
    sums[1] = grown;
    v[p.keren] = &sums[0];
    v[p.kerenGrown] = &sums[1];
    // Each action's class looked up once; the sums then taken class by class.
    QVarLengthArray<int, 16> classOf;
    for (const Row<3>& r : rows.classed) {
      const QString hatakh = r[2].toString();
      int k = 0;
      while (k < int(p.classes.size()) && !p.classes[k].first.contains(hatakh)) ++k;
      classOf.append(k);
    }
    for (int k = 0; k < int(p.classes.size()); ++k) {
      double b = 0, g = 0;
      for (std::size_t i = 0; i < rows.classed.size(); ++i) {
        if (classOf[qsizetype(i)] != k) continue;
        const Row<3>& r = rows.classed[i];
        const double a = r[0].toDouble();
        const QDate from = dateFromStorage(r[1]);
        b += a;
        g += from.isValid() ? revalued(run, a, from, workDate) : a;
      }
      const auto [bookedAt, grownAt] = p.classes[k].second;
      sums[2 + 2 * k] = b;
      sums[3 + 2 * k] = g;
      v[bookedAt] = &sums[2 + 2 * k];
      v[grownAt] = &sums[3 + 2 * k];
    }
    const QVariant gorim = senderName;
    v[p.gorim] = &gorim;
    out.push_back(form(l20, v));
  }

  // Record 30: the debtors, each with the file's judgment and settlement marks.
  {
    static const struct {
      int hiavNum = place(u"30"_s, u"HIAV_NUM"_s), zehoi = place(u"30"_s, u"ZEHOI"_s), id = place(u"30"_s, u"Id"_s),
          name = place(u"30"_s, u"Name"_s), hiavArev = place(u"30"_s, u"HIAV_AREV"_s),
          address = place(u"30"_s, u"ADDRESS"_s), city = place(u"30"_s, u"CITY"_s), mikud = place(u"30"_s, u"MIKUD"_s),
          tel = place(u"30"_s, u"TEL"_s), tarPsk = place(u"30"_s, u"TAR_PSK"_s), hesder = place(u"30"_s, u"HESDER"_s),
          reshot = place(u"30"_s, u"MISMAKH_RESHOT"_s), pskdin = place(u"30"_s, u"MISMAKH_PSKDIN"_s),
          mHesder = place(u"30"_s, u"MISMAKH_HESDER"_s);
    } p;
    const QVariant* judgmentDate = nullptr;
    bool has110 = false, has160 = false, has170 = false;
    for (const Row<2>& r : rows.marks) {
      const QString c = r[0].toString();
      if (c == u"110"_s) has110 = true;
      if (c == u"170"_s) has170 = true;
      if (c == u"160"_s && !has160) {
        has160 = true;
        judgmentDate = &r[1];
      }
    }
    static const QVariant yes(1), no(0);
    for (const auto& d : rows.debtors) {
      Values v = key;
      v[p.hiavNum] = &d[hNumInTik];
      v[p.zehoi] = &d[hZehoi];
      v[p.id] = &d[hId];
      const QVariant name = (d[hLName].toString().trimmed() + u' ' + d[hFName].toString().trimmed()).trimmed();
      v[p.name] = &name;
      v[p.hiavArev] = &d[hHiavArev];
      QString street;
      for (int part : {hStreet, hStNum, hPob})
        if (present(d[part])) street += u' ' + d[part].toString().trimmed();
      const QVariant address = street.trimmed();
      v[p.address] = &address;
      v[p.city] = &d[hCity];
      // Seven-digit postal codes extend the five-digit ones the layout holds.
      QVariant mikud = d[hMikud];
      if (present(mikud) && mikud.toString().trimmed().size() == 7) mikud = mikud.toString().trimmed().left(5);
      v[p.mikud] = &mikud;
      v[p.tel] = &d[hTel1];
      v[p.tarPsk] = judgmentDate;
      v[p.hesder] = has170 ? &yes : &no;
      v[p.reshot] = has110 ? &yes : &no;
      v[p.pskdin] = has160 ? &yes : &no;
      v[p.mHesder] = has170 ? &yes : &no;
      try {
        out.push_back(form(l30, v));
      } catch (const GviaError& e) {
        throw GviaError(err::General, u"חייב %1, %2"_s.arg(d[hNumInTik].toString(), e.description()));
      }
    }
  }

  // Record 40: the debts.
  {
    static const struct {
      int tarHov = place(u"40"_s, u"TAR_HOV"_s), bank = place(u"40"_s, u"BANK_HOV"_s),
          snif = place(u"40"_s, u"SNIF_HOV"_s), hishbon = place(u"40"_s, u"HISH_HOV"_s),
          check = place(u"40"_s, u"Check"_s), schom = place(u"40"_s, u"SCHOM_HOV"_s);
    } p;
    for (const auto& d : rows.debts) {
      Values v = key;
      const QVariant hishbon = numberWithoutSeparators(d[dHishbon]), check = numberWithoutSeparators(d[dShtarNum]);
      v[p.tarHov] = &d[dTarKeren];
      v[p.bank] = &d[dBank];
      v[p.snif] = &d[dSnif];
      v[p.hishbon] = &hishbon;
      v[p.check] = &check;
      v[p.schom] = &d[dSchom];
      out.push_back(form(l40, v));
    }
  }

  // Records 50 and 60: the actions of the bank file type, proceedings and money movements.
  {
    static const struct {
      int date50 = place(u"50"_s, u"TAR_TNUA"_s), code50 = place(u"50"_s, u"SOG_TNUA"_s),
          name50 = place(u"50"_s, u"TEUR_TNUA"_s), debtor50 = place(u"50"_s, u"HETYAHIS_LHOV"_s),
          rem50 = place(u"50"_s, u"REM"_s);
      int date60 = place(u"60"_s, u"TAR_TNUA"_s), code60 = place(u"60"_s, u"SOG_TNUA"_s),
          name60 = place(u"60"_s, u"TEUR_TNUA"_s), debtor60 = place(u"60"_s, u"HETYAHIS_LAHOV"_s),
          zcot = place(u"60"_s, u"ZCOT"_s), keren = place(u"60"_s, u"SCHOM_KEREN"_s),
          ribit = place(u"60"_s, u"SCHOM_RIBIT"_s), hefresh = place(u"60"_s, u"SCHOM_HEFRESH"_s),
          rem60 = place(u"60"_s, u"REM"_s);
    } p;
    static const QVariant debit = u"1"_s, credit = u"2"_s;
    std::vector<StatusRecord> movements;
    for (const auto& r : rows.actions) {
      const QString mark = r[aZcot].toString().trimmed();
      Values v = key;
      try {
        if (mark.isEmpty()) {
          v[p.date50] = &r[aDate];
          v[p.code50] = &r[aCode];
          v[p.name50] = &r[aName];
          v[p.rem50] = &r[aSipor];
          v[p.debtor50] = &r[aHiavNum];
          out.push_back(form(l50, v));
          continue;
        }
        v[p.date60] = &r[aDate];
        v[p.code60] = &r[aCode];
        v[p.name60] = &r[aName];
        v[p.rem60] = &r[aSipor];
        v[p.debtor60] = &r[aHiavNum];
        if (mark == u"ח"_s) v[p.zcot] = &debit;
        if (mark == u"ז"_s) v[p.zcot] = &credit;
        const QDate from = dateFromStorage(r[aDate]);
        QVariant keren, ribit, hefresh;
        if (present(r[aScom]) && from.isValid()) {
          const double a = r[aScom].toDouble();
          const Revaluation rv = run.CourtInterest(a, from, workDate);
          keren = a;
          ribit = rv.interest;
          // The linkage is sent from the figure itself, whatever its number of decimals.
          hefresh = rv.linkage;
          v[p.keren] = &keren;
          v[p.ribit] = &ribit;
          v[p.hefresh] = &hefresh;
        }
        movements.push_back(form(l60, v));
      } catch (const GviaError& e) {
        throw GviaError(err::General, u"פעולה %1, %2"_s.arg(r[aNumInTik].toString(), e.description()));
      }
    }
    for (StatusRecord& m : movements) out.push_back(std::move(m));
  }
}

// A row given as a map by column name, as the columns of `names` list it.
template <int N>
Row<N> rowFromMap(const QVariantMap& map, const QString& names) {
  Row<N> r;
  const QStringList columns = names.split(u", "_s);
  for (int i = 0; i < N; ++i) r[i] = col(map, columns.at(i));
  return r;
}

}  // namespace

QList<StatusRecord> StatusFileRecords(const QString& mainPath, const QVariantMap& tik, const QVariantMap& bank11,
                                      const QString& senderName, const QDate& workDate, RevaluationRun& run) {
  const Database db = Database::open(mainPath);
  const QString tikNum = str(tik, u"TikNum"_s);
  FileSources src = ReadFileSources(db, u"SELECT ? AS K"_s, {tikNum});
  std::vector<StatusRecord> out;
  FormFileRecords(db, src, src.files[tikNum], rowFromMap<tColumns>(tik, kTikColumns),
                  rowFromMap<bColumns>(bank11, kBankColumns), senderName, workDate, run, out);
  return QList<StatusRecord>(out.begin(), out.end());
}

QString StatusTrailer(qint64 senderNumber, int lines) {
  return u"99"_s + QString::number(senderNumber).rightJustified(8, u'0') +
         QString::number(lines).rightJustified(10, u'0') + QString(180, u' ');
}

Recordset BankFileList(const QString& mainPath) {
  return Database::open(mainPath).query(u"SELECT * FROM TIKIM WHERE SOG_TIK = '77' ORDER BY TIKNUM ASC"_s);
}

int CountMarkedBankFiles(const QString& mainPath) {
  return Database::open(mainPath)
      .scalar(u"SELECT COUNT(*) FROM TIKIM WHERE SOG_TIK = '77' AND Simon2 = 'X'"_s)
      .toInt();
}

void ToggleBankFileMark(const QString& mainPath, const QString& tikNum) {
  Database::open(mainPath).exec(
      u"UPDATE TIKIM SET Simon2 = CASE WHEN Simon2 IS NULL OR Simon2 = '' THEN 'X' ELSE NULL END"
      " WHERE TikNum = ? AND SOG_TIK = '77'"_s,
      {tikNum});
}

void SetAllBankFileMarks(const QString& mainPath, bool marked) {
  Database::open(mainPath).exec(u"UPDATE TIKIM SET Simon2 = ? WHERE SOG_TIK = '77'"_s,
                                {marked ? QVariant(u"X"_s) : QVariant()});
}

const QStringList& SenderDetailColumns() {
  static const QStringList c{u"SAPAK_NUM"_s, u"SAPAK_NAME"_s, u"PROG_NAME"_s, u"TEL"_s, u"FAX"_s, u"VERSION"_s};
  return c;
}

QStringList ReadSenderDetails(const QString& mainPath) {
  if (!TableExists(mainPath, u"ADV_00"_s)) return QStringList(SenderDetailColumns().size(), QString());
  const Recordset rs = Database::open(mainPath).query(
      u"SELECT SAPAK_NUM, SAPAK_NAME, PROG_NAME, TEL, FAX, VERSION FROM ADV_00 ORDER BY rowid LIMIT 1"_s);
  QStringList out;
  for (int i = 0; i < SenderDetailColumns().size(); ++i) out << (rs.eof() ? QString() : rs.value(i).toString());
  return out;
}

void SaveSenderDetails(const QString& mainPath, const QStringList& values) {
  const auto digitsUpTo = [](const QString& t, int n) {
    if (t.isEmpty()) return true;
    if (t.size() > n) return false;
    for (QChar c : t)
      if (c < u'0' || c > u'9') return false;
    return true;
  };
  const QString num = values.value(0).trimmed();
  const QString version = values.value(5).trimmed();
  if (!digitsUpTo(num, 8))
    throw GviaError(err::General, u"מס' הספק נשלח לבנק כמספר של עד 8 ספרות: \"%1\" אינו כזה."_s.arg(num));
  if (!digitsUpTo(version, 2))
    throw GviaError(err::General, u"גירסת התוכנה נשלחת לבנק כמספר של עד 2 ספרות: \"%1\" אינה כזו."_s.arg(version));
  requireBankTables(mainPath);
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  const QVariant rowid = db.scalar(u"SELECT rowid FROM ADV_00 ORDER BY rowid LIMIT 1"_s);
  QVariantMap row;
  for (int i = 0; i < SenderDetailColumns().size(); ++i) {
    const QString v = i == 0 ? num : i == 5 ? version : values.value(i);
    row.insert(SenderDetailColumns().at(i), v.isEmpty() ? QVariant() : QVariant(v));
  }
  if (rowid.isValid())
    db.updateRow(u"ADV_00"_s, rowid.toLongLong(), row);
  else
    db.insertRow(u"ADV_00"_s, row);
  tx.commit();
}


namespace {

// The order SQLite gives texts (byte order of their UTF-8 form, which is the order of their code
// points): the order the staged rows are read back in.
bool storedTextLess(QStringView a, QStringView b) {
  // UTF-16 units order as code points, except that the surrogates (D800-DFFF) come after the
  // units E000-FFFF in code point order.
  const auto rank = [](char16_t c) { return c >= 0xD800 ? char16_t(c >= 0xE000 ? c - 0x800 : c + 0x2000) : c; };
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
    if (x != y) return rank(x) < rank(y);
  }
  return a.size() < b.size();
}

// A line as the file carries it: its DOS bytes and the line break.
void appendLine(QByteArray& bytes, const QString& line) {
  AppendBankLineBytes(bytes, line);
  bytes += "\r\n";
}

// The closing record after `lines` lines, checked to be 200 characters.
QString checkedTrailer(qint64 senderNumber, int lines) {
  QString trailer = StatusTrailer(senderNumber, lines + 1);
  if (trailer.size() != kLineWidth)
    throw GviaError(err::General, u"מספר השולח %1 ארוך משמונה ספרות; הקובץ לא נכתב."_s.arg(senderNumber));
  return trailer;
}

void writeAll(QIODevice& out, const QByteArray& bytes) {
  if (out.write(bytes) != bytes.size())
    throw GviaError(err::DiskOrNetwork, u"הכתיבה לקובץ נכשלה: %1"_s.arg(out.errorString()));
}

// Bytes for a file gathered into a buffer of moderate size and written a buffer at a time.
class ChunkedWriter {
 public:
  explicit ChunkedWriter(QIODevice& out) : out_(out) { buffer_.reserve(kChunk + kLineWidth * 4); }
  void put(QByteArrayView bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= kChunk) flush();
  }
  void putLine(const QString& line) {
    appendLine(buffer_, line);
    if (buffer_.size() >= kChunk) flush();
  }
  void flush() {
    writeAll(out_, buffer_);
    buffer_.clear();
  }

 private:
  static constexpr qsizetype kChunk = 1 << 20;
  QIODevice& out_;
  QByteArray buffer_;
};

// The lines, then the closing record (checked before the first byte is written). Returns the
// number of lines.
int writeStatusLines(const QList<QString>& lines, qint64 senderNumber, QIODevice& out) {
  const QString trailer = checkedTrailer(senderNumber, int(lines.size()));
  ChunkedWriter writer(out);
  for (const QString& line : lines) writer.putLine(line);
  writer.putLine(trailer);
  writer.flush();
  return int(lines.size()) + 1;
}

void checkWidth(const BankOutLayout& l, const QString& line) {
  if (line.size() != kLineWidth)
    throw GviaError(err::General, u"רשומה %1 בטבלה %2 באורך %3 תווים במקום %4; הקובץ לא נכתב."_s
                                      .arg(l.code, l.table)
                                      .arg(line.size())
                                      .arg(kLineWidth));
}

// A staged record's line as one text, its fields joined by the database in the layout's order (a
// Null field adds nothing, so a short line is still caught).
QString joinedColumns(const BankOutLayout& l) {
  QStringList c;
  for (const BankOutField& f : l.fields) c << u"COALESCE(%1, '')"_s.arg(quoteName(f.column));
  return c.join(u" || "_s);
}

// The staged sender rows (ADV_00), as the table returns them.
QList<QString> stagedHeaderLines(const Database& db) {
  const BankOutLayout& l00 = StatusLayout(u"00"_s);
  QList<QString> lines;
  const Recordset rs = db.query(u"SELECT %1 FROM ADV_00 ORDER BY rowid"_s.arg(joinedColumns(l00)));
  for (const QVariantList& row : rs.rows()) {
    lines << row.at(0).toString();
    checkWidth(l00, lines.last());
  }
  return lines;
}

// The records of a build in the order the staged rows are written: each bank file once, by its
// bank number and serial, with every record that carries that pair (two internal files of one
// bank file share its group); within a group the kinds 10 to 60 in turn, each kind in the order
// of its sort column and then as staged.
// A formed record with its line as the file's bytes.
struct FormedLine {
  const StatusRecord* record;
  QByteArrayView bytes;  // the DOS bytes and the line break
};

// Writes the lines of the bank files' records, each checked to be 200 characters, in the order
// the staged rows give; returns the number of lines written.
int writeFileOrder(const std::vector<FormedLine>& records, ChunkedWriter& out) {
  using Pair = std::pair<QStringView, QStringView>;
  const auto pairLess = [](const Pair& a, const Pair& b) {
    if (storedTextLess(a.first, b.first)) return true;
    if (storedTextLess(b.first, a.first)) return false;
    return storedTextLess(a.second, b.second);
  };
  const QList<BankOutLayout>& layouts = StatusLayouts();
  // The column each kind is sorted by within its group, none for the kinds 10 and 20.
  static const std::vector<int> sortPlace = [&] {
    std::vector<int> places;
    for (const BankOutLayout& l : layouts)
      places.push_back(l.code == u"30"_s   ? place(l.code, u"HIAV_NUM"_s)
                       : l.code == u"40"_s ? place(l.code, u"TAR_HOV"_s)
                       : l.code == u"50"_s || l.code == u"60"_s ? place(l.code, u"TAR_TNUA"_s)
                                                                : -1);
    return places;
  }();
  static const qsizetype kind10 = &StatusLayout(u"10"_s) - layouts.constData();
  const auto kindOf = [&](const FormedLine* line) { return line->record->layout - layouts.constData(); };
  // The records of each pair, as staged. A file's records come one after another, so the group
  // is looked up again only when the pair changes.
  std::map<Pair, std::vector<const FormedLine*>, decltype(pairLess)> groups(pairLess);
  std::vector<const FormedLine*>* group = nullptr;
  Pair last;
  for (const FormedLine& line : records) {
    const Pair pair{line.record->field(kTikNumPlace), line.record->field(kSidoriPlace)};
    if (!group || pair != last) {
      group = &groups[pair];
      last = pair;
    }
    group->push_back(&line);
  }
  int lines = 0;
  for (auto& [pair, rows] : groups) {
    // Rows whose pair no record 10 carries are not written.
    if (std::none_of(rows.begin(), rows.end(), [&](const FormedLine* l) { return kindOf(l) == kind10; })) continue;
    // The kinds 10 to 60 in turn, each kind in the order of its sort column and then as staged.
    std::stable_sort(rows.begin(), rows.end(), [&](const FormedLine* a, const FormedLine* b) {
      const qsizetype ka = kindOf(a), kb = kindOf(b);
      if (ka != kb) return ka < kb;
      const int by = sortPlace[std::size_t(ka)];
      return by >= 0 && storedTextLess(a->record->field(by), b->record->field(by));
    });
    for (const FormedLine* line : rows) {
      checkWidth(*line->record->layout, line->record->text);
      out.put(line->bytes);
      ++lines;
    }
  }
  return lines;
}

// A build rewrites every staging table in one transaction. With the connection's usual page
// cache the changed pages would be spilled to the file halfway, each spill syncing the journal
// first; for the build the cache holds them all (64 MB at most), and then goes back to its size.
class LargePageCache {
 public:
  explicit LargePageCache(const Database& db) : db_(db), size_(db.scalar(u"PRAGMA cache_size"_s)) {
    db_.exec(u"PRAGMA cache_size = -65536"_s);
  }
  LargePageCache(const LargePageCache&) = delete;
  LargePageCache& operator=(const LargePageCache&) = delete;
  ~LargePageCache() {
    try {
      db_.exec(u"PRAGMA cache_size = %1"_s.arg(size_.toLongLong()));
    } catch (...) {
      // The size only affects speed; a destructor must not throw.
    }
  }

 private:
  Database db_;
  QVariant size_;
};

// Stages a build's records in the staging tables on a thread of its own, while the caller goes
// on reading and forming the next files. The caller opens the transaction and prepares every
// statement on the staging database's connection before the thread starts, and leaves that
// connection alone until finish() or the destructor returns: the thread only binds and steps
// those statements (SQLite lets one thread at a time use a connection).
class Stager {
 public:
  Stager(const Database& adv, const std::optional<StatusRecord>& header) : header_(header) {
    if (header_) deletes_.push_back(adv.preparedShared(u"DELETE FROM ADV_00"_s));
    for (const BankOutLayout& l : StatusLayouts()) {
      if (l.code != u"00"_s) deletes_.push_back(adv.preparedShared(u"DELETE FROM %1"_s.arg(quoteName(l.table))));
      // One insert per table, its columns in the layout's order, reused for every row.
      QStringList columns, marks;
      for (const BankOutField& f : l.fields) {
        columns << quoteName(f.column);
        marks << u"?"_s;
      }
      inserts_.push_back(adv.preparedShared(
          u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(quoteName(l.table), columns.join(u','), marks.join(u','))));
    }
    thread_ = std::thread([this] { run(); });
  }
  Stager(const Stager&) = delete;
  Stager& operator=(const Stager&) = delete;
  ~Stager() {
    if (thread_.joinable()) {
      {
        const std::lock_guard lock(mutex_);
        cancelled_ = true;
        closed_ = true;
      }
      wake_.notify_one();
      thread_.join();
    }
    // The inserts stay in the connection's cache: they keep no pointer into the row buffer.
    for (const auto& insert : inserts_) insert->clearBindings();
  }

  // Hands over the records of one or more whole files; they stay here, unchanged, until the end.
  void hand(std::vector<StatusRecord> records) {
    if (records.empty()) return;
    {
      const std::lock_guard lock(mutex_);
      batches_.push_back(std::make_unique<Batch>(Batch{std::move(records), {}, {}}));
    }
    wake_.notify_one();
  }

  // Waits until everything handed over is staged; throws what the staging met.
  void finish() {
    {
      const std::lock_guard lock(mutex_);
      closed_ = true;
    }
    wake_.notify_one();
    thread_.join();
    if (error_) std::rethrow_exception(error_);
  }

  // Every record handed over with its line, in the order handed (after finish()).
  std::vector<FormedLine> lines() const {
    std::vector<FormedLine> all;
    for (const auto& b : batches_) {
      qsizetype at = 0;
      for (std::size_t i = 0; i < b->records.size(); ++i) {
        all.push_back({&b->records[i], QByteArrayView(b->bytes).sliced(at, b->ends[i] - at)});
        at = b->ends[i];
      }
    }
    return all;
  }

 private:
  void run() {
    try {
      for (const auto& d : deletes_) {
        while (d->step()) {
        }
        d->reset();
      }
      if (header_) stage(*header_);
      for (std::size_t next = 0;; ++next) {
        Batch* batch = nullptr;
        {
          std::unique_lock lock(mutex_);
          wake_.wait(lock, [&] { return cancelled_ || next < batches_.size() || closed_; });
          if (cancelled_ || next >= batches_.size()) return;
          batch = batches_[next].get();
        }
        // Each record is staged, and its line made ready for the file while the thread has it.
        batch->bytes.reserve(qsizetype(batch->records.size()) * (kLineWidth + 2));
        for (const StatusRecord& r : batch->records) {
          stage(r);
          appendLine(batch->bytes, r.text);
          batch->ends.push_back(batch->bytes.size());
        }
      }
    } catch (...) {
      error_ = std::current_exception();
    }
  }

  // One row: each field bound as the UTF-8 piece of the record's text that it covers.
  void stage(const StatusRecord& r) {
    Statement& insert = *inserts_[std::size_t(r.layout - StatusLayouts().constData())];
    utf8_.resize(r.text.size() * 3);
    views_.clear();
    char* o = utf8_.data();
    qsizetype at = 0;
    for (const BankOutField& f : r.layout->fields) {
      char* const start = o;
      o = utf8Encoder_.appendToBuffer(o, QStringView(r.text).mid(at, f.width));
      at += f.width;
      views_.emplace_back(start, o - start);
    }
    insert.bindUtf8Texts(views_);
    while (insert.step()) {
    }
    insert.reset();
  }

  const std::optional<StatusRecord>& header_;
  std::vector<std::shared_ptr<Statement>> deletes_, inserts_;  // inserts by layout
  QStringEncoder utf8Encoder_{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
  std::vector<char> utf8_;
  std::vector<QByteArrayView> views_;
  std::mutex mutex_;
  std::condition_variable wake_;
  // The records as handed over; the thread adds their lines, read by the caller after finish().
  struct Batch {
    std::vector<StatusRecord> records;
    QByteArray bytes;
    std::vector<qsizetype> ends;
  };
  std::vector<std::unique_ptr<Batch>> batches_;
  bool closed_ = false, cancelled_ = false;
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace

StatusBuildResult BuildStatusFile(const QString& mainPath, const QString& advBankPath, const QString& outPath,
                                  const QDate& workDate, RevaluationRun& run,
                                  const std::function<void(int)>& progress) {
  requireBankTables(mainPath);
  const Database main = Database::open(mainPath);
  const Recordset marked = main.query(
      u"SELECT %1 FROM TIKIM WHERE SOG_TIK = '77' AND Simon2 = 'X' ORDER BY TIKNUM ASC"_s.arg(kTikColumns));
  if (marked.recordCount() == 0) throw GviaError(err::General, u"לא סימנתם אף תיק!"_s);

  const StatusSender sender = ReadStatusSender(mainPath);
  StatusBuildResult result;
  QStringList refusals;
  std::optional<StatusRecord> header;
  if (sender.found) {
    try {
      header = StatusSenderRecord(sender, workDate);
    } catch (const GviaError& e) {
      refusals << u"פרטי השולח: %1"_s.arg(e.description());
    }
  }
  // The records are staged as they are formed, in one transaction of the staging database that
  // is committed only once every file is formed and staged: a refusal or a failure leaves the
  // staging tables as they were, and the file is not written.
  const Database adv = Database::open(advBankPath);
  const LargePageCache cache(adv);
  Transaction tx(adv, Transaction::Mode::Immediate);
  Stager stager(adv, header);
  FileSources src =
      ReadFileSources(main, u"SELECT TikNum AS K FROM TIKIM WHERE SOG_TIK = '77' AND Simon2 = 'X'"_s, {});
  // Records go to the stager a few hundred at a time, whole files only.
  constexpr std::size_t kBatch = 512;
  std::vector<StatusRecord> records;
  records.reserve(kBatch + 64);
  int seen = 0;
  for (const QVariantList& t : marked.rows()) {
    if (progress) progress(++seen);
    TikRow tik;
    for (int i = 0; i < tColumns; ++i) tik[i] = t.at(i);
    const QString tikNum = tik[tTikNum].toString();
    const auto file = src.files.constFind(tikNum);
    if (file == src.files.constEnd() || !file->bank) {
      ++result.withoutDetails;
      continue;
    }
    const std::size_t before = records.size();
    try {
      FormFileRecords(main, src, *file, tik, *file->bank, sender.name, workDate, run, records);
      ++result.files;
    } catch (const GviaError& e) {
      records.resize(before);
      refusals << u"תיק פנימי %1: %2"_s.arg(tikNum, e.description());
    }
    // Once a file is refused nothing more is staged: the build will not be kept.
    if (records.size() >= kBatch && refusals.isEmpty()) {
      stager.hand(std::move(records));
      records = {};
      records.reserve(kBatch + 64);
    }
  }
  if (!refusals.isEmpty()) {
    const int shown = std::min<int>(int(refusals.size()), 20);
    QString text = u"הקובץ לא נבנה: ערכים שאינם נכנסים לשדותיהם.\n"_s + refusals.mid(0, shown).join(u'\n');
    if (refusals.size() > shown) text += u"\n(ועוד %1)"_s.arg(refusals.size() - shown);
    throw GviaError(err::General, text);
  }
  stager.hand(std::move(records));
  stager.finish();

  // The file: the sender rows as the table now holds them (the office's earlier ones when it has
  // no sender details), then the bank files' records in the order of their rows, then the
  // closing record. It is written, beside the file it will replace, while the staging commits;
  // it takes its place only once the staging is committed.
  const QList<QString> headerLines = stagedHeaderLines(adv);
  const qint64 senderNumber = sender.found ? sender.number : 0;
  QSaveFile out(outPath);
  if (!out.open(QIODevice::WriteOnly))
    throw GviaError(err::DiskOrNetwork, u"לא ניתן ליצור את הקובץ %1: %2"_s.arg(outPath, out.errorString()));
  // The register's rows are no longer needed: the writing thread lets them go once the file is
  // written, while the staging may still be committing.
  std::future<int> written = std::async(std::launch::async, [&, sources = std::move(src)]() mutable {
    ChunkedWriter writer(out);
    for (const QString& line : headerLines) writer.putLine(line);
    const int lines = int(headerLines.size()) + writeFileOrder(stager.lines(), writer);
    writer.putLine(checkedTrailer(senderNumber, lines));
    writer.flush();
    sources = {};
    return lines + 1;
  });
  // The writing thread has the file until it is done, whatever the commit does.
  try {
    tx.commit();
  } catch (...) {
    written.wait();
    throw;
  }
  result.lines = written.get();
  if (!out.commit())
    throw GviaError(err::DiskOrNetwork, u"כתיבת הקובץ %1 נכשלה: %2"_s.arg(outPath, out.errorString()));
  return result;
}

int FillAdvTablesToTxtFile(const QString& advBankPath, qint64 senderNumber, QIODevice& out) {
  const Database db = Database::open(advBankPath);
  QList<QString> lines = stagedHeaderLines(db);
  // Each bank file once, by its number and serial, with all the rows that carry that pair. Each
  // table is read once, ordered within a pair as the file wants, and grouped here by the pair.
  using Pair = std::pair<QString, QString>;
  struct Table {
    const BankOutLayout* layout;
    QHash<Pair, QList<QString>> rows;
  };
  QList<Table> tables;
  for (const BankOutLayout& l : StatusLayouts()) {
    if (l.code == u"00"_s) continue;
    const QString number = l.code == u"10"_s ? u"TIK_NUM"_s : u"TIKNUM"_s;
    const QString order = l.code == u"30"_s   ? u"HIAV_NUM, "_s
                          : l.code == u"40"_s ? u"TAR_HOV, "_s
                          : l.code == u"50"_s || l.code == u"60"_s ? u"TAR_TNUA, "_s
                                                                   : QString();
    Table t{&l, {}};
    // A pair with a Null part matches nothing, as in SQL.
    const Recordset rs = db.query(
        u"SELECT %1, SIDORI, %2 FROM %3 WHERE %1 IS NOT NULL AND SIDORI IS NOT NULL ORDER BY %1, SIDORI, %4rowid"_s.arg(
            number, joinedColumns(l), quoteName(l.table), order));
    for (const QVariantList& r : rs.rows()) t.rows[{r.at(0).toString(), r.at(1).toString()}].append(r.at(2).toString());
    tables << std::move(t);
  }
  const Recordset groups =
      db.query(u"SELECT DISTINCT TIK_NUM, SIDORI FROM ADV_10 ORDER BY TIK_NUM, SIDORI ASC"_s);
  for (const QVariantList& g : groups.rows()) {
    if (g.at(0).isNull() || g.at(1).isNull()) continue;
    const Pair pair{g.at(0).toString(), g.at(1).toString()};
    for (const Table& t : tables) {
      const auto found = t.rows.constFind(pair);
      if (found == t.rows.constEnd()) continue;
      for (const QString& line : *found) {
        checkWidth(*t.layout, line);
        lines << line;
      }
    }
  }
  return writeStatusLines(lines, senderNumber, out);
}

}  // namespace gvia
