#pragma once

// The steps of building the bank's status file, each in a file of its own: reading the
// register's rows of the marked files (StatusReading.cpp), forming their records
// (StatusForming.cpp), staging them in the staging tables (StatusStaging.cpp) and writing the
// file (StatusWriting.cpp); StatusFile.cpp holds the layouts and runs the build. Only those
// files include this header, and the test that holds the steps' fast roads to their plain ones.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QIODevice>
#include <QStringEncoder>
#include <QVariant>
#include <array>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bank/leumi/StatusFile.h"
#include "core/data/CellRows.h"
#include "core/data/Database.h"

namespace gvia {
class Recordset;
class Statement;
}  // namespace gvia

namespace gvia::statusfile {

constexpr int kLineWidth = 200;

// ---- Values and fields (StatusForming.cpp) -----------------------------------------------

QVariant col(const QVariantMap& row, const QString& name);
QString str(const QVariantMap& row, const QString& name);
bool present(const Cell& v);
// A value given as a QVariant as a value of a record: a text as a view of its string, a number as
// it stands, anything else as its text, which `held` keeps.
Cell cellOf(const QVariant& v, std::deque<QString>& held);

// A record's values by the places of its layout's fields (the widest layout has 21), each as the
// register holds it or as formed here (a text then a view of a string the caller holds); Null for
// an empty field.
using Values = std::array<Cell, 24>;

// Forms a record's fields from its values into `line`, which it replaces (keeping its room); a
// refusal names the record kind.
void form(const BankOutLayout& layout, const Values& values, QString& line);
StatusRecord form(const BankOutLayout& layout, const Values& values);

// The place of a column in its record kind's layout, looked up once by each user.
int place(const QString& kind, const QString& column);

// The three bank keys follow the kind's code in every record of a bank file.
constexpr int kSnifPlace = 1, kTikNumPlace = 2, kSidoriPlace = 3;

// ---- The register's rows (StatusReading.cpp) ---------------------------------------------

// A source row: its values in the order of its query's columns.
template <int N>
using Row = std::array<Cell, N>;
template <int N>
Row<N> rowAt(const CellRows& rows, qsizetype row) {
  Row<N> r;
  for (int i = 0; i < N; ++i) r[i] = rows.at(row, i);
  return r;
}

// The file's own row (TIKIM): the columns the records use. The status is the file's own,
// its position in the status list (Simon1, none for an active file).
enum TikColumn { tTikNum, tTikHozlp, tSogBitMish, tAodNum, tTarKab, tRem, tStatus, tColumns };
inline const QString kTikColumns =
    QStringLiteral("TikNum, TikHozlp, SOGBITMISH, AodNum, TARKAB, REM, Simon1");
using TikRow = Row<tColumns>;

// The bank details (BANK_11).
enum BankColumn { bNumTik, bSidori, bSnif, bIzrahi, bNetva, bHalikh, bZehoi, bSogTik, bColumns };
inline const QString kBankColumns =
    QStringLiteral("NUMTIK, TIKSIDORI, SNIF_CODE, TIKIZRAHI, NAME_NETVA, HALIKH, SHITAT_ZEHOI, SOG_TIK");
using BankRow = Row<bColumns>;

// A principal sum (KRANOT_TVEA).
enum DebtColumn { dSchom, dTarKeren, dBank, dSnif, dHishbon, dShtarNum, dColumns };
inline const QString kDebtColumns = QStringLiteral("SCHOM, TARKEREN, BANK, SNIF, HISHBON, SHTARNUM");

// A debtor (HIAVIM).
enum DebtorColumn {
  hNumInTik,
  hZehoi,
  hId,
  hLName,
  hFName,
  hHiavArev,
  hStreet,
  hStNum,
  hPob,
  hCity,
  hMikud,
  hTel1,
  hColumns
};
inline const QString kDebtorColumns =
    QStringLiteral("NUMINTIK, ZEHOI, Id, LNAME, FNAME, HIAVAREV, STREET, STNUM, POB, CITY, MIKUD, TEL1");

// An action of the bank file type or a marking one (PEOLOT).
enum ActionColumn { aNumInTik, aCode, aDate, aScom, aHiavNum, aSipor, aColumns };
// An action type of the bank file type (SOGPEOLA).
enum TypeColumn { sName, sZcot, sHatakh, sColumns };

// A file's rows in one source table: mostly a few, kept in place (no allocation for each file and
// table); more go to the heap.
class RowList {
 public:
  void push_back(quint32 row) {
    if (heap_.empty() && size_ < kInPlace) {
      inPlace_[size_++] = row;
      return;
    }
    if (heap_.empty()) heap_.assign(inPlace_.begin(), inPlace_.begin() + size_);
    heap_.push_back(row);
    ++size_;
  }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  quint32* begin() { return heap_.empty() ? inPlace_.data() : heap_.data(); }
  quint32* end() { return begin() + size_; }
  const quint32* begin() const { return heap_.empty() ? inPlace_.data() : heap_.data(); }
  const quint32* end() const { return begin() + size_; }
  quint32& operator[](std::size_t i) { return begin()[i]; }
  const quint32& operator[](std::size_t i) const { return begin()[i]; }

 private:
  static constexpr std::size_t kInPlace = 4;
  std::array<quint32, kInPlace> inPlace_{};
  std::size_t size_ = 0;
  std::vector<quint32> heap_;
};

// What the records of one bank file are formed from: row numbers in the sources' tables.
struct FileRows {
  qsizetype bank = -1;        // the first BANK_11 row
  qsizetype total = -1;       // SUM of KRANOT_TVEA.SCHOM (a row of the totals)
  qsizetype opening = -1;     // the first action 201, whose SCOM is the opening sum
  RowList debts;              // by NUMINTIK
  RowList debtors;            // by NUMINTIK
  RowList marks;              // actions 110/160/170, by date
  RowList classed;            // bank actions with a sum and a class, by date
  RowList actions;            // bank actions by NUMINTIK
};

// The sources of a whole set of files, read once: each source table with one query, through the
// set's file numbers or whole, its rows kept compactly and put with their file in the order the
// records need.
struct FileSources {
  CellRows totals{1}, bank{bColumns}, debts{dColumns}, debtors{hColumns}, actions{aColumns}, types{sColumns};
  // The row whose code an action carries: that of the first action read of its SOGPEOLA row.
  std::vector<quint32> actionCode;
  // The row of types that an action of the bank file type joins (a marking action of no such
  // type has none: kNoType).
  static constexpr quint32 kNoType = ~quint32(0);
  std::vector<quint32> actionType;
  QHash<QString, QString> advocates;  // the lawyer's name by number, as looked up

  // The rows of a file, or nullptr when it has none.
  const FileRows* find(const QString& number) const;
  FileRows* lookUp(const QString& number);  // among those of the first query only

  // The files by number, each once (the first added), and any file read that the first query
  // did not add. A number read as a text keeps its UTF-8 bytes (in numbersUtf8), so that the
  // rows of the other queries find their file by the bytes they read.
  std::deque<FileRows> rows;
  struct Numbered {
    QString number;
    std::size_t row;      // in rows
    qsizetype utf8 = -1;  // where its bytes start in numbersUtf8; -1 for a number not read as a text
    qsizetype utf8Size = 0;
    QVariant value;  // a number not read as a text, as read
  };
  std::vector<Numbered> order;
  std::string numbersUtf8;
  // The UTF-8 bytes of a number read as a text.
  QByteArrayView utf8Of(const Numbered& n) const {
    return QByteArrayView(numbersUtf8.data() + n.utf8, n.utf8Size);
  }
  std::map<QString, FileRows> others;
  mutable std::size_t at = 0;  // where the last file was found
};

// `scope` is a query of one column K: the file numbers to read (TIKIM's TikNum, or a value bound).
// `sumsAsRead`: each file's total of its principal sums summed here as they are read, where the
// SQLite linked is one whose SUM this program knows to the last bit; else (and with any other
// library) SQLite's own SUM. The two give the same totals, bit for bit.
// `officeFiles`: the number of the office's files (TIKIM's rows), counted here when -1; a reader
// of many scopes in turn counts them once.
FileSources ReadFileSources(const Database& db, const QString& scope, const QVariantList& params,
                            bool sumsAsRead = true, qint64 officeFiles = -1);

// ---- Forming (StatusForming.cpp) ---------------------------------------------------------

// Where the fields of a record kind stand in its line, worked out once for every kind.
struct FieldPlaces;

// Where formed records go, one after another: each as its layout and its line.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // Forms a record from its values and adds it; a refusal (as form() gives it) adds nothing.
  virtual void form(const BankOutLayout& layout, const Values& values);
  // The records formed from here until the next call are those of one bank file: their bank
  // key values (branch, bank number, serial) are the same.
  virtual void startFile() {}
  virtual void add(const BankOutLayout& layout, QStringView line) = 0;
  virtual std::size_t size() const = 0;
  // Moves the records of `layout` from the place `from` on after the others there, each part
  // keeping its order.
  virtual void putLast(std::size_t from, const BankOutLayout& layout) = 0;
  // Room for the line being formed, used again for every record.
  QString line;
};

// The records as records of their own, for a single file's callers.
class RecordList : public RecordSink {
 public:
  void add(const BankOutLayout& layout, QStringView line) override;
  std::size_t size() const override { return records.size(); }
  void putLast(std::size_t from, const BankOutLayout& layout) override;
  std::vector<StatusRecord> records;
};

// The records of a build as the staging and the file take them, compactly: each line as its
// DOS bytes with the line break (what the file carries), all in one buffer of the batch. A line
// of nothing but ASCII characters and Hebrew letters (as good as every line) gives its fields'
// UTF-8 (what the staging binds) from those bytes when asked; any other line keeps its fields'
// UTF-8 beside them.
class FormedBatch : public RecordSink {
 public:
  // `vectors`: the processor's vector instructions where a line is turned into its bytes and its
  // fields looked through for letters (see StatusBuildRoads); the same bytes either way.
  explicit FormedBatch(std::size_t records = 0, bool vectors = true);
  // A line of nothing but ASCII characters and Hebrew letters is formed straight into its DOS
  // bytes; any other goes through its characters, as add() takes them.
  void form(const BankOutLayout& layout, const Values& values) override;
  void startFile() override { keys_.forget(); }
  void add(const BankOutLayout& layout, QStringView line) override;
  std::size_t size() const override { return lines_.size(); }
  void putLast(std::size_t from, const BankOutLayout& layout) override;
  // Lets the records from `count` on go.
  void truncate(std::size_t count);

  const BankOutLayout& layout(std::size_t record) const;
  qsizetype kind(std::size_t record) const { return lines_[record].kind; }
  // The line's length in characters, as formed.
  qsizetype width(std::size_t record) const { return lines_[record].width; }
  // Room for a field's UTF-8, or a whole line's fields'.
  using Room = std::array<char, 2 * kLineWidth>;
  // A field's UTF-8 bytes, by its place in the layout: a view of the batch, or of `room`.
  QByteArrayView field(std::size_t record, int index, Room& room) const;
  // The record's fields' UTF-8 bytes, in the layout's order, at the start of `out`: views of the
  // batch, or of `room`. Returns the number of fields.
  using FieldViews = std::array<QByteArrayView, std::tuple_size_v<Values>>;
  std::size_t fields(std::size_t record, FieldViews& out, Room& room) const;
  // The UTF-8 bytes of the record's first or second field that the file is ordered by (see
  // orderPlaces); empty where its kind has none.
  QByteArrayView orderField(std::size_t record, int which, Room& room) const;
  // The line's DOS bytes and the line break.
  QByteArrayView bytes(std::size_t record) const {
    const Line& l = lines_[record];
    return QByteArrayView(dos_.constData() + l.dos, l.width + 2);
  }

 private:
  struct Line {
    qsizetype dos;   // where its DOS bytes start
    qsizetype utf8;  // where its UTF-8 starts, or would (a plain line has none)
    quint32 ends;    // where its fields' ends start in fieldEnds_, or would
    quint16 width;   // its length in characters
    quint8 kind;     // its layout's place in StatusLayouts()
    bool plain;      // of ASCII characters and letters alone, as wide as its layout
  };
  bool vectors_ = true;
  const BankOutLayout* layouts_;  // StatusLayouts(), a record's kind its place there
  const FieldPlaces* places_;     // by kind
  QByteArray utf8_, dos_;
  std::vector<quint32> fieldEnds_;  // each field's end, from its line's first UTF-8 byte
  std::vector<Line> lines_;

  // The bank keys' bytes in the first plain line of the file being formed: the records of a
  // bank file all carry the same keys, formed once for all of them.
  class KnownKeys {
   public:
    // The keys' bytes for a line of this kind, or none.
    std::optional<KnownBankFields> of(const FieldPlaces& kind) const;
    // Keeps the keys of a plain line of this kind just formed, its bytes from `line` on.
    void keep(const FieldPlaces& kind, const char* line);
    void forget() { valid_ = false; }

   private:
    static constexpr int kCount = kSidoriPlace - kSnifPlace + 1;
    bool valid_ = false;
    int group_ = -1;  // of the kinds whose key fields formed them
    std::array<char, 64> bytes_{};
    qsizetype size_ = 0;
  } keys_;
};

// Forms the records 10 to 60 of one bank file into `out`, in the order of their staging.
void FormFileRecords(const Database& db, FileSources& src, const FileRows& rows, const TikRow& tik,
                     const BankRow& bank11, const QString& senderName, const QDate& workDate,
                     RevaluationRun& run, RecordSink& out);

// ---- Writing (StatusWriting.cpp) ---------------------------------------------------------

// A line as the file carries it: its DOS bytes and the line break.
void appendLine(QByteArray& bytes, const QString& line);
// The closing record after `lines` lines, checked to be 200 characters.
QString checkedTrailer(qint64 senderNumber, int lines);
void writeAll(QIODevice& out, QByteArrayView bytes);

// Bytes for a file gathered into a buffer and written a whole number of chunks at a time, each
// chunk where the file's offset is a multiple of the chunk: the file's pages are then taken and
// let go in large pieces, which costs the system less than writing each piece as it comes.
class ChunkedWriter {
 public:
  explicit ChunkedWriter(QIODevice& out) : out_(out) { buffer_.reserve(kChunk + kChunk / 4); }
  void put(QByteArrayView bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= kChunk) writeChunks();
  }
  void putLine(const QString& line) {
    appendLine(buffer_, line);
    if (buffer_.size() >= kChunk) writeChunks();
  }
  void flush() {
    writeAll(out_, buffer_);
    buffer_.truncate(0);  // keeping its room
  }

 private:
  void writeChunks() {
    const qsizetype whole = buffer_.size() / kChunk * kChunk;
    writeAll(out_, QByteArrayView(buffer_).first(whole));
    buffer_.remove(0, whole);
  }
  static constexpr qsizetype kChunk = 1 << 20;
  QIODevice& out_;
  QByteArray buffer_;
};

// The places of the fields a record is put in the file's order by, by its kind (its layout's
// place in StatusLayouts()): for a record 10 its bank number and serial, which make its group;
// for the kinds 30 to 60 the column each is sorted by within its group; -1 for none.
const std::array<int, 2>& orderPlaces(qsizetype kind);

// The formed records of a build on their way to the file, in a temporary file in the file's
// folder (removed with this object, however the build ends): a build of any number of files
// holds only a few of its records in memory. The records are added in the order they are handed
// to the staging; the file is then written in the order the staged rows give: each bank file
// once, by its bank number and serial, with every record that carries that pair (two internal
// files of one bank file share its group); within a group the kinds 10 to 60 in turn, each kind
// in the order of its sort column and then as staged. In memory stays only where each run of
// records of one pair starts, and the pair.
class GroupSpool {
 public:
  // Throws, naming `outPath`, when its folder takes no file.
  explicit GroupSpool(const QString& outPath);
  GroupSpool(const GroupSpool&) = delete;
  GroupSpool& operator=(const GroupSpool&) = delete;
  ~GroupSpool();

  // Adds the batch's records after those added before.
  void add(const FormedBatch& batch);
  // Writes the records in the file's order, each line checked to be 200 characters. Returns the
  // number of lines written.
  int write(ChunkedWriter& out);

 private:
  void flush();
  // A run of records that carry one pair each, as added: a file's records come one after
  // another, its record 10 first, and all carry the file's pair, so a run ends only at a record
  // 10 whose pair differs from the one before. Its pair stands in `pairs_`.
  struct Run {
    qint64 first, end;  // its bytes in the spool
    quint32 at;         // where its pair starts in `pairs_`
    quint16 numberSize, serialSize;
  };
  QByteArrayView numberOf(const Run& r) const { return QByteArrayView(pairs_.data() + r.at, r.numberSize); }
  QByteArrayView serialOf(const Run& r) const {
    return QByteArrayView(pairs_.data() + r.at + r.numberSize, r.serialSize);
  }
  std::unique_ptr<QIODevice> file_;
  QByteArray buffer_;  // bytes added and not yet written to the spool
  qint64 size_ = 0;    // bytes added in all
  std::vector<char> pairs_;
  std::vector<Run> runs_;
  FormedBatch::Room first_, second_;
};

// The staged sender rows (ADV_00), as the table returns them.
QList<QString> stagedHeaderLines(const Database& db);

// ---- Staging (StatusStaging.cpp) ---------------------------------------------------------

// A build rewrites every staging table in one transaction. With the connection's usual page
// cache the changed pages would be spilled to the file halfway, each spill syncing the journal
// first; for the build the cache holds them all (64 MB at most), and then goes back to its size.
class LargePageCache {
 public:
  explicit LargePageCache(const Database& db);
  LargePageCache(const LargePageCache&) = delete;
  LargePageCache& operator=(const LargePageCache&) = delete;
  ~LargePageCache();

 private:
  Database db_;
  QVariant size_;
};

// Stages a build's records in the staging tables on a thread of its own, while the caller goes
// on reading and forming the next files, and lets them go once staged. The caller opens the
// transaction and prepares every statement on the staging database's connection before the
// thread starts, and leaves that connection alone until finish() or the destructor returns: the
// thread only binds and steps those statements (SQLite lets one thread at a time use a
// connection).
class Stager {
 public:
  // `vectors`: as the batches' (FormedBatch), for the header's line.
  Stager(const Database& adv, const std::optional<StatusRecord>& header, bool vectors = true);
  Stager(const Stager&) = delete;
  Stager& operator=(const Stager&) = delete;
  ~Stager();

  // Hands over the records of one or more whole files. When the staging lags behind by a few
  // batches, waits for it, so that the records waiting stay few.
  void hand(FormedBatch records);
  // Waits until everything handed over is staged; throws what the staging met.
  void finish();

 private:
  void run();
  // One row: each field bound as its UTF-8 bytes.
  void stage(const FormedBatch& batch, std::size_t record);

  static constexpr std::size_t kWaiting = 8;  // batches handed over and not yet taken
  std::optional<FormedBatch> header_;
  std::vector<std::shared_ptr<Statement>> deletes_, inserts_;  // inserts by layout
  FormedBatch::FieldViews views_;
  FormedBatch::Room room_;
  std::mutex mutex_;
  std::condition_variable wake_, taken_;
  std::deque<std::unique_ptr<FormedBatch>> waiting_;
  bool closed_ = false, cancelled_ = false, stopped_ = false;
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace gvia::statusfile
