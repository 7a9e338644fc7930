#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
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
  explicit FileTable(FileSources& s) : s_(s) {}
  // `utf8`: the bytes of a number read as a text (null for one read otherwise).
  FileRows& add(const QString& number, QByteArrayView utf8, const Statement& st) {
    s_.rows.emplace_back();
    FileSources::Numbered n;
    n.number = number;
    n.row = s_.rows.size() - 1;
    if (utf8.data()) {
      n.utf8 = qsizetype(s_.numbersUtf8.size());
      n.utf8Size = utf8.size();
      s_.numbersUtf8.append(utf8.data(), std::size_t(utf8.size()));
    } else {
      n.value = st.value(0);
    }
    s_.order.push_back(std::move(n));
    return s_.rows.back();
  }
  // Once all are added: by number, each number once (the first added). The scope gives them
  // mostly in order already.
  void sort() {
    auto& order = s_.order;
    const auto less = [](const auto& a, const auto& b) { return a.number < b.number; };
    if (!std::is_sorted(order.begin(), order.end(), less)) std::stable_sort(order.begin(), order.end(), less);
    const auto same = [](const auto& a, const auto& b) { return a.number == b.number; };
    order.erase(std::unique(order.begin(), order.end(), same), order.end());
  }
  FileRows& find(const QString& number) {
    if (FileRows* f = s_.lookUp(number)) return *f;
    return s_.others[number];  // not among those added
  }
  // The file where the last one was, or the next, when its number was read as a text of the
  // same bytes (and so is the same number); nullptr otherwise, for find() to look further.
  const FileSources::Numbered* near(QByteArrayView utf8) {
    const auto& order = s_.order;
    for (std::size_t i = s_.at; i < std::min(s_.at + 2, order.size()); ++i) {
      const FileSources::Numbered& n = order[i];
      if (n.utf8 >= 0 && utf8 == s_.utf8Of(n)) {
        s_.at = i;
        return &n;
      }
    }
    return nullptr;
  }
  FileRows& rowsOf(const FileSources::Numbered& n) { return s_.rows[n.row]; }
  // The number of `rows`, where the walk stands, when its bytes are `utf8`; nullptr otherwise.
  const FileSources::Numbered* sameText(const FileRows& rows, QByteArrayView utf8) const {
    if (s_.at >= s_.order.size()) return nullptr;
    const FileSources::Numbered& n = s_.order[s_.at];
    const bool same = n.utf8 >= 0 && &s_.rows[n.row] == &rows && utf8 == s_.utf8Of(n);
    return same ? &n : nullptr;
  }
  // Starts each query's walk at the first file.
  void rewind() { s_.at = 0; }

 private:
  FileSources& s_;
};

// Resets a statement when its reading ends, however it ends.
struct ResetOnExit {
  Statement& s;
  ~ResetOnExit() { s.reset(); }
};

// The numbers of a scope as SQLite's IN compares them: texts and blobs of the same bytes (a Null
// is none); for a table read whole, the rows of the files of the scope among those of all files.
// The rows come in the order of the numbers, so a number is looked for first where the last one
// was found.
struct Members {
  struct Key {
    int type;
    std::size_t at, size;  // its bytes in `bytes`
  };
  std::string bytes;
  std::vector<Key> keys;
  bool other = false;  // a number: read only through the scope
  mutable std::size_t next = 0;

  void add(const Statement& st) {
    const int type = st.columnType(0);
    if (type != SQLITE_TEXT && type != SQLITE_BLOB) {
      other = other || type != SQLITE_NULL;
      return;
    }
    const QByteArrayView b = type == SQLITE_TEXT ? st.utf8Text(0) : st.blob(0);
    keys.push_back({type, bytes.size(), std::size_t(b.size())});
    bytes.append(b.data(), std::size_t(b.size()));
  }
  std::string_view of(const Key& k) const { return std::string_view(bytes).substr(k.at, k.size); }
  // Once all are read: in SQLite's order of a column's values (texts before blobs, each byte by
  // byte), as a table's index gives them.
  void index() {
    const auto less = [&](const Key& a, const Key& b) {
      return a.type != b.type ? a.type < b.type : of(a) < of(b);
    };
    if (!std::is_sorted(keys.begin(), keys.end(), less)) std::sort(keys.begin(), keys.end(), less);
  }
  bool has(int type, QByteArrayView b) const {
    if (type != SQLITE_TEXT && type != SQLITE_BLOB) return false;
    const std::string_view v(b.data(), std::size_t(b.size()));
    for (std::size_t i = next; i < std::min(next + 2, keys.size()); ++i)
      if (keys[i].type == type && of(keys[i]) == v) {
        next = i;
        return true;
      }
    const auto it = std::lower_bound(
        keys.begin(), keys.end(), std::pair{type, v},
        [&](const Key& k, const auto& x) { return k.type != x.first ? k.type < x.first : of(k) < x.second; });
    if (it == keys.end() || it->type != type || of(*it) != v) return false;
    next = std::size_t(it - keys.begin());
    return true;
  }
};

// Runs a query whose first column is the file number; `take` gets each row's file and statement,
// and, when it asks for it, the file's number when the row's is the same text (the same bytes),
// else nullptr. The rows of the first query add their files (a row of the same number as the row
// before adds none); those of the others find them. `members`: for a table read whole,
// the files to keep (the rows of others are passed over).
enum class Files { Add, Find };
template <typename Take>
void eachRow(const Database& db, const QString& sql, const QVariantList& params, FileTable& files, Files mode,
             const Members* members, Take take) {
  const std::shared_ptr<Statement> st = db.preparedShared(sql);
  const ResetOnExit reset{*st};
  st->bind(params);
  // The file of the row before is looked up again only when the number changes; a number stored
  // as the same text as the one before is not even read again, and one stored as the same text
  // as the file that comes next is not decoded (nor its number copied: `key` is then that file's).
  QString own;
  const QString* key = &own;
  std::string bytes;
  bool sameBytes = false;
  FileRows* rows = nullptr;
  const FileSources::Numbered* same = nullptr;
  const auto give = [&] {
    if constexpr (std::is_invocable_v<Take&, FileRows&, const Statement&, const FileSources::Numbered*>)
      take(*rows, *st, same);
    else
      take(*rows, *st);
  };
  bool passedOver = false;  // the row before: not of the scope
  while (st->step()) {
    sqlite3_value* const number = st->columnValue(0);
    const int type = sqlite3_value_type(number);
    QByteArrayView utf8;
    if (type == SQLITE_TEXT) {
      utf8 = QByteArrayView(reinterpret_cast<const char*>(sqlite3_value_text(number)),
                            sqlite3_value_bytes(number));
      if ((rows || passedOver) && sameBytes && utf8 == QByteArrayView(bytes)) {
        if (!passedOver) give();
        continue;
      }
      bytes.assign(utf8.data(), std::size_t(utf8.size()));
      sameBytes = true;
      passedOver = members && !members->has(type, utf8);
      if (passedOver) continue;
      if (mode == Files::Find) {
        if (const FileSources::Numbered* n = files.near(utf8)) {
          rows = &files.rowsOf(*n);
          key = &n->number;
          same = n;
          give();
          continue;
        }
      }
    } else {
      sameBytes = false;
      passedOver = members && !members->has(type, type == SQLITE_BLOB ? st->blob(0) : QByteArrayView());
      if (passedOver) continue;
    }
    QString k = type == SQLITE_TEXT ? QString::fromUtf8(utf8) : st->value(0, type).toString();
    if (!rows || k != *key) {
      rows = mode == Files::Add ? &files.add(k, type == SQLITE_TEXT ? utf8 : QByteArrayView(), *st)
                                : &files.find(k);
      own = std::move(k);
      key = &own;
    }
    // A number of other bytes than the row before's is the same text as a file's only when it is
    // that file's (which find() then found where the walk stands).
    same = mode == Files::Find && type == SQLITE_TEXT ? files.sameText(*rows, utf8) : nullptr;
    give();
  }
}

// SQLite's SUM of a column, as the SQLite linked computes it, for a reader that sums the values
// it reads itself. The versions 3.40 keep one running sum of doubles, in the order of the rows,
// and beside it the whole sum while every value is a whole number; a value is taken as SQLite's
// SUM takes it (a text as the number it starts with). Other versions sum otherwise (from 3.43
// with a compensation): with those, known() is false and the sums are SQLite's own.
struct SqliteSum {
  double real = 0;
  qint64 whole = 0;
  qint64 count = 0;
  bool approximate = false, overflow = false;

  static bool known() { return sqlite3_libversion_number() / 1000 == 3040; }
  // After the value is read otherwise: SQLite's conversion may change it in place.
  void add(sqlite3_value* v) {
    const int type = sqlite3_value_numeric_type(v);
    if (type == SQLITE_NULL) return;
    ++count;
    if (type == SQLITE_INTEGER) {
      const qint64 n = sqlite3_value_int64(v);
      real += double(n);
      qint64 sum = 0;
      if (!approximate && !overflow) {
        if (__builtin_add_overflow(whole, n, &sum))
          approximate = overflow = true;  // SQLite fails the query
        else
          whole = sum;
      }
    } else {
      real += sqlite3_value_double(v);
      approximate = true;
    }
  }
  // COALESCE(SUM(...), 0): 0 without a value.
  Cell result() const {
    if (count == 0) return Cell::ofInteger(0);
    return approximate ? Cell::ofReal(real) : Cell::ofInteger(whole);
  }
};

// The order SQLite gives texts (byte order of their UTF-8 form, which is the order of their code
// points).
bool storedTextLess(QStringView a, QStringView b) {
  // UTF-16 units order as code points, except that the surrogates (D800-DFFF) come after the
  // units E000-FFFF in code point order.
  const auto rank = [](char16_t c) {
    return c >= 0xD800 ? char16_t(c >= 0xE000 ? c - 0x800 : c + 0x2000) : c;
  };
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
    if (x != y) return rank(x) < rank(y);
  }
  return a.size() < b.size();
}

// The order SQLite gives the values of one column: Null, then numbers by value (a whole number
// and a fraction compared exactly), then texts, then blobs byte by byte.
int storageRank(const Cell& v) {
  switch (v.kind) {
    case Cell::Kind::Integer:
    case Cell::Kind::Real:
      return 1;
    case Cell::Kind::Text:
      return 2;
    case Cell::Kind::Blob:
      return 3;
    default:
      return 0;
  }
}
bool sqlOrderLess(const Cell& a, const Cell& b) {
  const int ra = storageRank(a), rb = storageRank(b);
  if (ra != rb) return ra < rb;
  switch (ra) {
    case 1:
      if (a.kind == Cell::Kind::Integer && b.kind == Cell::Kind::Integer) return a.integer < b.integer;
      // A long double holds every 64-bit whole number exactly, as SQLite compares them.
      return (a.kind == Cell::Kind::Integer ? static_cast<long double>(a.integer) : a.real) <
             (b.kind == Cell::Kind::Integer ? static_cast<long double>(b.integer) : b.real);
    case 2:
      return storedTextLess(a.text, b.text);
    case 3:
      return a.blob < b.blob;
    default:
      return false;
  }
}

// Sorts a file's few rows, which come in the order of NUMINTIK and then of row id, by the value
// of column `by`, keeping that order among equal values.
void sortBy(RowList& rows, const CellRows& table, int by) {
  for (std::size_t i = 1; i < rows.size(); ++i)
    for (std::size_t j = i; j > 0 && sqlOrderLess(table.at(rows[j], by), table.at(rows[j - 1], by)); --j)
      std::swap(rows[j], rows[j - 1]);
}

}  // namespace

FileRows* FileSources::lookUp(const QString& number) {
  for (std::size_t i = at; i < std::min(at + 2, order.size()); ++i)
    if (order[i].number == number) return &rows[order[at = i].row];
  const auto it = std::lower_bound(order.begin(), order.end(), number,
                                   [](const auto& a, const QString& n) { return a.number < n; });
  if (it != order.end() && it->number == number)
    return &rows[order[at = std::size_t(it - order.begin())].row];
  return nullptr;
}

const FileRows* FileSources::find(const QString& number) const {
  if (const FileRows* f = const_cast<FileSources*>(this)->lookUp(number)) return f;
  const auto other = others.find(number);
  return other == others.end() ? nullptr : &other->second;
}

// `scope` is a query of one column K: the file numbers to read. Each table is read once, in the
// order of its index by file number, so its rows come grouped by file in the order the records
// need without a sort of the whole result: through the scope (the index sought for each file), or,
// when the scope holds at least half of the office's files, whole (every row, those of other
// files passed over), which then costs less than seeking each file's rows; or over the stretch of
// numbers the scope spans, when it holds at least half of the files there.
FileSources ReadFileSources(const Database& db, const QString& scope, const QVariantList& params,
                            bool sumsAsRead, qint64 officeFiles) {
  FileSources s;
  FileTable files(s);
  Members members;
  const auto qualified = [](const QString& table, const QString& columns) {
    QStringList c;
    for (const QString& name : columns.split(u", "_s)) c << table + u'.' + name;
    return c.join(u", "_s);
  };
  // Every file of the scope with its total: SQLite's sum over the file's rows in the order of
  // the index, its type that of the sum (whole when every sum is whole), 0 without rows. A file
  // without a number has no rows. Where SQLite's own sum is known (see SqliteSum), the principal
  // sums are summed here as they are read, for each file of a number read as a text from the rows
  // of that same text; another file's total is SQLite's sum over its number as read.
  const bool sumsHere = sumsAsRead && SqliteSum::known();
  if (sumsHere)
    eachRow(db, u"SELECT M.K FROM (%1) M WHERE M.K IS NOT NULL"_s.arg(scope), params, files, Files::Add,
            nullptr, [&](FileRows&, const Statement& st) { members.add(st); });
  else
    eachRow(
        db,
        u"SELECT M.K, (SELECT COALESCE(SUM(D.SCHOM), 0) FROM KRANOT_TVEA D WHERE D.TIKNUM = M.K) FROM (%1) M"
        " WHERE M.K IS NOT NULL"_s.arg(scope),
        params, files, Files::Add, nullptr, [&](FileRows& f, const Statement& st) {
          f.total = s.totals.append(st, 1);
          members.add(st);
        });
  files.sort();
  std::vector<SqliteSum> sums(sumsHere ? s.rows.size() : 0);
  s.totals.reserve(qsizetype(s.order.size()));
  const bool whole =
      !members.other &&
      qint64(members.keys.size()) * 2 >=
          (officeFiles >= 0 ? officeFiles : db.scalar(u"SELECT COUNT(*) FROM TIKIM"_s).toLongLong());
  if (whole) {
    members.index();
    // Room for every row of each table at once, rather than grown (and moved) as they come.
    const std::shared_ptr<Statement> count = db.preparedShared(
        u"SELECT (SELECT COUNT(*) FROM BANK_11), (SELECT COUNT(*) FROM KRANOT_TVEA),"
        " (SELECT COUNT(*) FROM HIAVIM), (SELECT COUNT(*) FROM PEOLOT)"_s);
    const ResetOnExit reset{*count};
    count->bind({});
    if (count->step()) {
      s.bank.reserve(count->integer(0));
      s.debts.reserve(count->integer(1));
      s.debtors.reserve(count->integer(2));
      s.actions.reserve(count->integer(3));
    }
  }
  // Short of half the office, the files of the scope may still be most of those whose numbers lie
  // between its least and greatest (a build reads the marked files a few thousand at a time, by
  // number): then each table is read over that stretch of its index, the rows of other files
  // passed over, as whole. Only for numbers that are all texts (which the stretch holds, by bytes,
  // as the index orders them) and that a bound text gives back byte for byte.
  QVariantList stretch;
  if (!whole && !members.other && !members.keys.empty() &&
      std::all_of(members.keys.begin(), members.keys.end(),
                  [](const Members::Key& k) { return k.type == SQLITE_TEXT; })) {
    members.index();
    const std::string_view lo = members.of(members.keys.front()), hi = members.of(members.keys.back());
    const QString from = QString::fromUtf8(lo.data(), qsizetype(lo.size())),
                  to = QString::fromUtf8(hi.data(), qsizetype(hi.size()));
    if (from.toUtf8() == QByteArrayView(lo.data(), qsizetype(lo.size())) &&
        to.toUtf8() == QByteArrayView(hi.data(), qsizetype(hi.size())) &&
        qint64(members.keys.size()) * 2 >=
            db.scalar(u"SELECT COUNT(*) FROM TIKIM WHERE TikNum >= ? AND TikNum <= ?"_s, {from, to})
                .toLongLong())
      stretch = {from, to};
  }
  const bool overStretch = !stretch.isEmpty();
  const QVariantList scoped = whole ? QVariantList() : overStretch ? stretch : params;
  const Members* const kept = whole || overStretch ? &members : nullptr;
  // The condition of a table's rows on its column of file numbers.
  const auto of = [&](const QString& column) {
    return whole         ? QString()
           : overStretch ? u" WHERE %1 >= ? AND %1 <= ?"_s.arg(column)
                         : u" WHERE %1 IN (%2)"_s.arg(column, scope);
  };
  eachRow(db,
          u"SELECT B.TIKNUM, %1 FROM BANK_11 B"_s.arg(qualified(u"B"_s, kBankColumns)) + of(u"B.TIKNUM"_s) +
              u" ORDER BY B.TIKNUM, B.rowid"_s,
          scoped, files, Files::Find, kept, [&](FileRows& f, const Statement& st) {
            if (f.bank < 0) f.bank = s.bank.append(st, 1);
          });
  files.rewind();
  eachRow(db,
          u"SELECT D.TIKNUM, %1 FROM KRANOT_TVEA D"_s.arg(qualified(u"D"_s, kDebtColumns)) +
              of(u"D.TIKNUM"_s) + u" ORDER BY D.TIKNUM, D.NUMINTIK ASC, D.rowid"_s,
          scoped, files, Files::Find, kept,
          [&](FileRows& f, const Statement& st, const FileSources::Numbered* same) {
            f.debts.push_back(quint32(s.debts.append(st, 1)));
            if (sumsHere && same) sums[same->row].add(st.columnValue(1 + dSchom));
          });
  if (sumsHere) {
    std::shared_ptr<Statement> sum;
    for (const FileSources::Numbered& n : s.order) {
      FileRows& f = s.rows[n.row];
      if (n.utf8 >= 0 && !sums[n.row].overflow) {
        const Cell total = sums[n.row].result();
        f.total = s.totals.append(std::span(&total, 1));
        continue;
      }
      // The number bound as read compares with TIKNUM as the scope's K does (a text column, or a
      // bound value); an overflow is SQLite's own error.
      if (!sum)
        sum = db.preparedShared(u"SELECT COALESCE(SUM(D.SCHOM), 0) FROM KRANOT_TVEA D WHERE D.TIKNUM = ?"_s);
      const ResetOnExit reset{*sum};
      if (n.utf8 >= 0) {
        const QByteArrayView number = s.utf8Of(n);
        sum->bindUtf8Texts(std::span(&number, 1));
      } else {
        sum->bind({n.value});
      }
      if (sum->step()) f.total = s.totals.append(*sum, 0);
    }
  }
  files.rewind();
  eachRow(db,
          u"SELECT H.TIKNUM, %1 FROM HIAVIM H"_s.arg(qualified(u"H"_s, kDebtorColumns)) + of(u"H.TIKNUM"_s) +
              u" ORDER BY H.TIKNUM, H.NUMINTIK ASC, H.rowid"_s,
          scoped, files, Files::Find, kept,
          [&](FileRows& f, const Statement& st) { f.debtors.push_back(quint32(s.debtors.append(st, 1))); });

  // The actions, read once for the opening sum, the marks, the classed sums and the bank actions.
  // An action joins the SOGPEOLA rows of the bank file type whose code is its own, once per such
  // row (as the bank actions and classed sums count them; once when it has none), in the order of
  // their row ids, as SQLite's join of the two through the index by type and code gives them. The
  // types are read once, with the actions' first row (so from the same state of the register),
  // and each action finds its own here; the comparisons are SQLite's own. The columns of
  // ActionColumn come last, in its order.
  constexpr int pRowid = 1, pFirstKept = 2;
  const QString actions =
      u"SELECT P.TikNum, P.rowid, P.NUMINTIK, P.CODEPEOLA, P.TARPEOLA, P.Scom, P.HiavNum, P.SIPOR"
      " FROM PEOLOT P"_s +
      of(u"P.TikNum"_s) + u" ORDER BY P.TikNum, P.NUMINTIK ASC, P.rowid"_s;
  // A code as the column holds it, in an order of its own (for finding it among the types): by
  // class, then length, then bytes.
  struct CodeKey {
    int storage;
    QByteArrayView code;
    bool operator<(const CodeKey& o) const {
      if (storage != o.storage) return storage < o.storage;
      if (code.size() != o.code.size()) return code.size() < o.code.size();
      return std::memcmp(code.data(), o.code.data(), std::size_t(code.size())) < 0;
    }
  };
  struct Type {
    // The code, as the column holds it: CODE and CODEPEOLA are TEXT columns, which hold texts,
    // blobs or Null; SQLite's = finds two texts or two blobs of the same bytes equal (texts
    // compared byte for byte), and nothing else.
    int storage;
    QByteArray code;
    quint32 row;   // in s.types
    bool classes;  // its class is one of the classed sums'
    // The code an action of the type carries: that of the first one read (the action's own,
    // which it equals).
    quint32 action = FileSources::kNoType;
    CodeKey key() const { return {storage, code}; }
  };
  std::vector<Type> types;  // by code, then by row id
  bool typesRead = false;
  const auto readTypes = [&] {
    const std::shared_ptr<Statement> st = db.preparedShared(
        u"SELECT CODE, HATAKH IN ('s0','s1','s2','hz','ts','tls','tal'), NAME, HOVA_ZCOT, HATAKH FROM "
        u"SOGPEOLA"
        " WHERE SOG_TIK = '77' ORDER BY rowid"_s);
    const ResetOnExit reset{*st};
    st->bind({});
    while (st->step()) {
      const int storage = st->columnType(0);
      if (storage != SQLITE_TEXT && storage != SQLITE_BLOB) continue;  // joins no action
      const QByteArrayView code = storage == SQLITE_TEXT ? st->utf8Text(0) : st->blob(0);
      const bool classes = st->columnType(1) != SQLITE_NULL && st->integer(1) == 1;
      types.push_back(Type{storage, code.toByteArray(), quint32(s.types.append(*st, 2)), classes});
    }
    std::stable_sort(types.begin(), types.end(),
                     [](const Type& a, const Type& b) { return a.key() < b.key(); });
    typesRead = true;
  };
  qint64 openingAction = 0;
  files.rewind();
  eachRow(db, actions, scoped, files, Files::Find, kept, [&](FileRows& f, const Statement& st) {
    if (!typesRead) readTypes();
    sqlite3_value* const codeValue = st.columnValue(pFirstKept + aCode);
    const int storage = sqlite3_value_type(codeValue);
    QByteArrayView code;
    if (storage == SQLITE_TEXT)
      code = QByteArrayView(reinterpret_cast<const char*>(sqlite3_value_text(codeValue)),
                            sqlite3_value_bytes(codeValue));
    else if (storage == SQLITE_BLOB)
      code = QByteArrayView(static_cast<const char*>(sqlite3_value_blob(codeValue)),
                            sqlite3_value_bytes(codeValue));
    // The types of the action's code.
    const CodeKey key{storage, code};
    const auto from =
        std::partition_point(types.begin(), types.end(), [&](const Type& t) { return t.key() < key; });
    const auto to = std::partition_point(from, types.end(), [&](const Type& t) { return !(key < t.key()); });
    const bool opening = storage == SQLITE_TEXT && code == "201";
    const bool mark = storage == SQLITE_TEXT && (code == "110" || code == "160" || code == "170");
    if (from == to && !opening && !mark) return;
    // SQLite's Scom <> 0: Null for Null, and a text or a blob (which a REAL column holds only when
    // it is not a number) is no number at all, so not 0.
    const auto nonZero = [&](quint32 row) {
      const Cell scom = s.actions.at(row, aScom);
      return scom.kind == Cell::Kind::Integer ? scom.integer != 0
             : scom.kind == Cell::Kind::Real  ? scom.real != 0
                                              : !scom.isNull();
    };
    // One row for each type, or one without a type.
    for (auto t = from; t == from || t < to; ++t) {
      const bool first = t == from;
      const auto row = quint32(s.actions.append(st, pFirstKept));
      Type* type = t < to ? &*t : nullptr;
      if (type && type->action == FileSources::kNoType) type->action = row;
      s.actionCode.push_back(type ? type->action : row);
      s.actionType.push_back(type ? type->row : FileSources::kNoType);
      // The opening sum is that of the first action 201 as entered.
      if (first && opening) {
        const qint64 rowid = st.integer(pRowid);
        if (f.opening < 0 || rowid < openingAction) {
          f.opening = row;
          openingAction = rowid;
        }
      }
      if (first && mark) f.marks.push_back(row);
      if (!type) continue;
      // Classed: SQLite's HATAKH IN (...) AND Scom <> 0, which is 1 only when both are.
      if (type->classes && nonZero(row)) f.classed.push_back(row);
      f.actions.push_back(row);
    }
  });
  // The marks and the classed sums go by date, then as read.
  for (FileRows& f : s.rows) {
    sortBy(f.marks, s.actions, aDate);
    sortBy(f.classed, s.actions, aDate);
  }
  for (auto& [number, f] : s.others) {
    sortBy(f.marks, s.actions, aDate);
    sortBy(f.classed, s.actions, aDate);
  }
  return s;
}

}  // namespace gvia::statusfile
