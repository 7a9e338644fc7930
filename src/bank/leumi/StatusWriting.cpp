#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <algorithm>
#include <array>
#include <cstring>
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

void writeAll(QIODevice& out, QByteArrayView bytes) {
  if (bytes.isEmpty()) return;
  if (out.write(bytes.data(), bytes.size()) != bytes.size())
    throw GviaError(err::DiskOrNetwork, u"הכתיבה לקובץ נכשלה: %1"_s.arg(out.errorString()));
}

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

void checkWidth(const BankOutLayout& l, qsizetype width) {
  if (width != kLineWidth)
    throw GviaError(err::General,
                    u"רשומה %1 בטבלה %2 באורך %3 תווים במקום %4; הקובץ לא נכתב."_s.arg(l.code, l.table)
                        .arg(width)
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
    checkWidth(l00, lines.last().size());
  }
  return lines;
}

const std::array<int, 2>& orderPlaces(qsizetype kind) {
  static const std::vector<std::array<int, 2>> places = [] {
    std::vector<std::array<int, 2>> all;
    for (const BankOutLayout& l : StatusLayouts())
      all.push_back(l.code == u"10"_s                        ? std::array<int, 2>{kTikNumPlace, kSidoriPlace}
                    : l.code == u"30"_s                      ? std::array<int, 2>{place(l.code, u"HIAV_NUM"_s), -1}
                    : l.code == u"40"_s                      ? std::array<int, 2>{place(l.code, u"TAR_HOV"_s), -1}
                    : l.code == u"50"_s || l.code == u"60"_s ? std::array<int, 2>{place(l.code, u"TAR_TNUA"_s), -1}
                                                             : std::array<int, 2>{-1, -1});
    return all;
  }();
  return places[std::size_t(kind)];
}

namespace {

// A record as the spool holds it: its kind, its width in characters, the UTF-8 bytes of the
// field it is sorted by within its group (none for the kinds 10 and 20), then its DOS bytes and
// the line break.
struct SpooledHead {
  quint16 kind;
  quint16 keySize;
  quint16 width;
};

struct Spooled {
  qsizetype kind;
  qsizetype width;
  QByteArrayView key, bytes;
};

const qsizetype kKind10 = &StatusLayout(QStringLiteral("10")) - StatusLayouts().constData();
constexpr qint64 kSpoolPiece = 1 << 20;

}  // namespace

GroupSpool::GroupSpool(const QString& outPath) {
  auto file = std::make_unique<QTemporaryFile>(QFileInfo(outPath).absolutePath() + u"/.status-XXXXXX.tmp"_s);
  if (!file->open())
    throw GviaError(err::DiskOrNetwork, u"לא ניתן ליצור את הקובץ %1: %2"_s.arg(outPath, file->errorString()));
  file_ = std::move(file);
  buffer_.reserve(1 << 20);
}

GroupSpool::~GroupSpool() = default;

void GroupSpool::flush() {
  writeAll(*file_, buffer_);
  buffer_.truncate(0);
}

void GroupSpool::add(const FormedBatch& batch) {
  for (std::size_t i = 0; i < batch.size(); ++i) {
    const qsizetype kind = batch.kind(i);
    if (runs_.empty() || kind == kKind10) {
      const QByteArrayView number = batch.orderField(i, 0, first_), serial = batch.orderField(i, 1, second_);
      if (runs_.empty() || number != numberOf(runs_.back()) || serial != serialOf(runs_.back())) {
        if (!runs_.empty()) runs_.back().end = size_;
        runs_.push_back(
            {size_, size_, quint32(pairs_.size()), quint16(number.size()), quint16(serial.size())});
        pairs_.insert(pairs_.end(), number.begin(), number.end());
        pairs_.insert(pairs_.end(), serial.begin(), serial.end());
      }
    }
    // Records 10 (and 20) stay as staged within their group: no sort field.
    const QByteArrayView key =
        kind != kKind10 && orderPlaces(kind)[0] >= 0 ? batch.orderField(i, 0, first_) : QByteArrayView();
    const QByteArrayView bytes = batch.bytes(i);
    const SpooledHead head{quint16(kind), quint16(key.size()), quint16(batch.width(i))};
    buffer_.append(reinterpret_cast<const char*>(&head), sizeof head);
    buffer_ += key;
    buffer_ += bytes;
    size_ += qint64(sizeof head) + key.size() + bytes.size();
    if (buffer_.size() >= (1 << 20)) flush();
  }
  if (!runs_.empty()) runs_.back().end = size_;
}

int GroupSpool::write(ChunkedWriter& out) {
  flush();
  // The groups by pair, the runs of one pair in the order added (the files are often in that
  // order already). Fields compare as their UTF-8 bytes (QByteArrayView's order), which is the
  // order of their code points: the order SQLite gives texts, since no rule writes a surrogate
  // into a field.
  const auto runLess = [&](const Run& a, const Run& b) {
    if (numberOf(a) != numberOf(b)) return numberOf(a) < numberOf(b);
    return serialOf(a) < serialOf(b);
  };
  const auto samePair = [&](const Run& a, const Run& b) {
    return numberOf(a) == numberOf(b) && serialOf(a) == serialOf(b);
  };
  if (!std::is_sorted(runs_.begin(), runs_.end(), runLess))
    std::stable_sort(runs_.begin(), runs_.end(), runLess);
  // Within a group the kinds 10 to 60 in turn, each kind in the order of its sort column and then
  // as added. A group is short and mostly in that order already: sorted by insertion.
  const auto before = [](const Spooled& a, const Spooled& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.key < b.key;
  };
  // The spool is read a large piece at a time where the runs follow one another in it (the files
  // are mostly in the order of their groups), and a run alone where they do not.
  QByteArray piece;
  qint64 pieceAt = 0;  // where `piece` starts in the spool
  const auto read = [&](qint64 from, qint64 size, char* to) {
    if (!file_->seek(from) || file_->read(to, size) != size)
      throw GviaError(err::DiskOrNetwork, u"הקריאה מהקובץ הזמני נכשלה: %1"_s.arg(file_->errorString()));
  };
  const auto take = [&](const Run& r, QByteArray& into) {
    const qsizetype at = into.size();
    const qint64 size = r.end - r.first;
    into.resize(at + qsizetype(size));
    if (r.first < pieceAt || r.end > pieceAt + piece.size()) {
      // A run that starts within the piece or just after it: the next piece starts there.
      if (r.first < pieceAt || r.first > pieceAt + piece.size() || size > kSpoolPiece) {
        read(r.first, size, into.data() + at);
        return;
      }
      pieceAt = r.first;
      piece.resize(qsizetype(std::min<qint64>(kSpoolPiece, size_ - r.first)));
      read(pieceAt, piece.size(), piece.data());
    }
    std::memcpy(into.data() + at, piece.constData() + (r.first - pieceAt), std::size_t(size));
  };
  QByteArray bytes;
  std::vector<Spooled> group;
  int lines = 0;
  for (auto run = runs_.begin(); run != runs_.end();) {
    bytes.truncate(0);
    auto next = run;
    for (; next != runs_.end() && samePair(*next, *run); ++next) take(*next, bytes);
    run = next;
    group.clear();
    for (qsizetype at = 0; at < bytes.size();) {
      SpooledHead head;
      std::memcpy(&head, bytes.constData() + at, sizeof head);
      at += qsizetype(sizeof head);
      const QByteArrayView key(bytes.constData() + at, head.keySize);
      at += head.keySize;
      const QByteArrayView line(bytes.constData() + at, head.width + 2);
      at += line.size();
      group.push_back({head.kind, head.width, key, line});
    }
    // Rows whose pair no record 10 carries are not written.
    if (std::none_of(group.begin(), group.end(), [](const Spooled& l) { return l.kind == kKind10; }))
      continue;
    for (std::size_t i = 1; i < group.size(); ++i) {
      const Spooled line = group[i];
      std::size_t at = i;
      for (; at > 0 && before(line, group[at - 1]); --at) group[at] = group[at - 1];
      group[at] = line;
    }
    for (const Spooled& line : group) {
      checkWidth(StatusLayouts().at(line.kind), line.width);
      out.put(line.bytes);
      ++lines;
    }
  }
  return lines;
}

}  // namespace gvia::statusfile

namespace gvia {

using namespace Qt::StringLiterals;
using namespace statusfile;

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
    const QString order = l.code == u"30"_s                        ? u"HIAV_NUM, "_s
                          : l.code == u"40"_s                      ? u"TAR_HOV, "_s
                          : l.code == u"50"_s || l.code == u"60"_s ? u"TAR_TNUA, "_s
                                                                   : QString();
    Table t{&l, {}};
    // A pair with a Null part matches nothing, as in SQL.
    const Recordset rs = db.query(
        u"SELECT %1, SIDORI, %2 FROM %3 WHERE %1 IS NOT NULL AND SIDORI IS NOT NULL ORDER BY %1, SIDORI, %4rowid"_s
            .arg(number, joinedColumns(l), quoteName(l.table), order));
    for (const QVariantList& r : rs.rows())
      t.rows[{r.at(0).toString(), r.at(1).toString()}].append(r.at(2).toString());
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
        checkWidth(*t.layout, line.size());
        lines << line;
      }
    }
  }
  return writeStatusLines(lines, senderNumber, out);
}

}  // namespace gvia
