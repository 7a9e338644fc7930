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

#include "bank/leumi/StatusFileSteps.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/data/SchemaHelpers.h"
#include "core/data/Statement.h"
#include "core/errors/GviaError.h"
#include "core/text/TextHelpers.h"
#include "revaluation/RevaluationCore.h"

namespace gvia::statusfile {

using namespace Qt::StringLiterals;

namespace {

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
    std::stable_sort(order_.begin(), order_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto same = [](const auto& a, const auto& b) { return a.first == b.first; };
    order_.erase(std::unique(order_.begin(), order_.end(), same), order_.end());
  }
  FileRows& find(const QString& number) {
    for (std::size_t i = at_; i < std::min(at_ + 2, order_.size()); ++i)
      if (order_[i].first == number) return rows_[order_[at_ = i].second];
    const auto it = std::lower_bound(order_.begin(), order_.end(), number,
                                     [](const auto& a, const QString& n) { return a.first < n; });
    if (it != order_.end() && it->first == number)
      return rows_[order_[at_ = std::size_t(it - order_.begin())].second];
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
      return storedTextLess(*static_cast<const QString*>(a.constData()),
                            *static_cast<const QString*>(b.constData()));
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
    for (std::size_t j = i; j > 0 && sqlOrderLess(rows[j][by], rows[j - 1][by]); --j)
      std::swap(rows[j], rows[j - 1]);
}

}  // namespace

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
  eachRow(
      db,
      u"SELECT M.K, (SELECT COALESCE(SUM(D.SCHOM), 0) FROM KRANOT_TVEA D WHERE D.TIKNUM = M.K) FROM (%1) M"
      " WHERE M.K IS NOT NULL"_s.arg(scope),
      params, add, [](FileRows& f, const Statement& st) { f.debtTotal = st.value(1); });
  files.sort();
  eachRow(db,
          u"SELECT B.TIKNUM, %1 FROM BANK_11 B WHERE B.TIKNUM"_s.arg(qualified(u"B"_s, kBankColumns)) + in +
              u" ORDER BY B.TIKNUM, B.rowid"_s,
          params, find, [](FileRows& f, const Statement& st) {
            if (!f.bank) f.bank = rowOf<bColumns>(st);
          });
  files.rewind();
  eachRow(db,
          u"SELECT D.TIKNUM, %1 FROM KRANOT_TVEA D WHERE D.TIKNUM"_s.arg(qualified(u"D"_s, kDebtColumns)) +
              in + u" ORDER BY D.TIKNUM, D.NUMINTIK ASC, D.rowid"_s,
          params, find, [](FileRows& f, const Statement& st) { f.debts.push_back(rowOf<dColumns>(st)); });
  files.rewind();
  eachRow(db,
          u"SELECT H.TIKNUM, %1 FROM HIAVIM H WHERE H.TIKNUM"_s.arg(qualified(u"H"_s, kDebtorColumns)) + in +
              u" ORDER BY H.TIKNUM, H.NUMINTIK ASC, H.rowid"_s,
          params, find, [](FileRows& f, const Statement& st) { f.debtors.push_back(rowOf<hColumns>(st)); });

  // The actions, read once for the opening sum, the marks, the classed sums and the bank actions.
  // An action joins its SOGPEOLA rows of the bank file type (once per such row, as the bank
  // actions and classed sums count them; once when it has none); the conditions are SQLite's own.
  enum {
    pRowid = 1,
    pNumInTik,
    pCode,
    pDate,
    pScom,
    pHiavNum,
    pSipor,
    pType,
    pName,
    pZcot,
    pHatakh,
    pClassed,
    pOpening,
    pMark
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
        it = types
                 .emplace(type.toLongLong(), std::array<QVariant, 4>{st.value(pCode), st.value(pName),
                                                                     st.value(pZcot), st.value(pHatakh)})
                 .first;
      known = &it->second;
    }
    const QVariant date = st.value(pDate), code = known ? (*known)[0] : st.value(pCode),
                   scom = st.value(pScom);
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
    f.actions.push_back(
        {date, code, name, st.value(pHiavNum), st.value(pSipor), scom, zcot, st.value(pNumInTik)});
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

}  // namespace gvia::statusfile
