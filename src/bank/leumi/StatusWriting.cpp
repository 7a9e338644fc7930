#include <QHash>
#include <algorithm>
#include <array>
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

int writeFileOrder(const std::vector<FormedLine>& records, ChunkedWriter& out) {
  const QList<BankOutLayout>& layouts = StatusLayouts();
  static const qsizetype kind10 = &StatusLayout(u"10"_s) - layouts.constData();
  const auto kindOf = [](const FormedLine& line) { return line.batch->kind(line.record); };
  // Room for the two fields compared at a time.
  FormedBatch::Room first, second;
  const auto orderField = [](const FormedLine& line, int which, FormedBatch::Room& room) {
    return line.batch->orderField(line.record, which, room);
  };
  // The records as staged, cut into runs that carry one pair each: a file's records come one
  // after another, its record 10 first, and all carry the file's pair, so a run ends only at a
  // record 10 whose pair differs from the one before. The runs' pairs are copied side by side,
  // where comparing them does not reach back into the records.
  struct Run {
    std::size_t first, end;
    quint32 at;  // where its pair starts in `pairs`
    quint32 numberSize, serialSize;
  };
  std::vector<char> pairs;
  std::vector<Run> runs;
  const auto numberOf = [&](const Run& r) { return QByteArrayView(pairs.data() + r.at, r.numberSize); };
  const auto serialOf = [&](const Run& r) {
    return QByteArrayView(pairs.data() + r.at + r.numberSize, r.serialSize);
  };
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!runs.empty() && kindOf(records[i]) != kind10) continue;
    const QByteArrayView number = orderField(records[i], 0, first), serial = orderField(records[i], 1, second);
    if (!runs.empty() && number == numberOf(runs.back()) && serial == serialOf(runs.back())) continue;
    if (!runs.empty()) runs.back().end = i;
    runs.push_back({i, records.size(), quint32(pairs.size()), quint32(number.size()), quint32(serial.size())});
    pairs.insert(pairs.end(), number.begin(), number.end());
    pairs.insert(pairs.end(), serial.begin(), serial.end());
  }
  // The groups by pair, the runs of one pair in the order staged (the files are often in that
  // order already).
  // Fields compare as their UTF-8 bytes (QByteArrayView's order), which is the order of their
  // code points: the order SQLite gives texts, since no rule writes a surrogate into a field.
  const auto runLess = [&](const Run& a, const Run& b) {
    if (numberOf(a) != numberOf(b)) return numberOf(a) < numberOf(b);
    return serialOf(a) < serialOf(b);
  };
  const auto samePair = [&](const Run& a, const Run& b) {
    return numberOf(a) == numberOf(b) && serialOf(a) == serialOf(b);
  };
  if (!std::is_sorted(runs.begin(), runs.end(), runLess)) std::stable_sort(runs.begin(), runs.end(), runLess);
  // Within a group the kinds 10 to 60 in turn, each kind in the order of its sort column and then
  // as staged. A group is short and mostly in that order already: sorted by insertion.
  const auto before = [&](const FormedLine* a, const FormedLine* b) {
    const qsizetype ka = kindOf(*a), kb = kindOf(*b);
    if (ka != kb) return ka < kb;
    // Records 10 (and 20) stay as staged.
    return ka != kind10 && orderPlaces(ka)[0] >= 0 &&
           orderField(*a, 0, first) < orderField(*b, 0, second);
  };
  std::vector<const FormedLine*> group;
  // The bytes of lines that follow one another in their batch are put as one piece.
  QByteArrayView piece;
  int lines = 0;
  for (auto run = runs.begin(); run != runs.end();) {
    group.clear();
    auto next = run;
    for (; next != runs.end() && samePair(*next, *run); ++next)
      for (std::size_t i = next->first; i < next->end; ++i) group.push_back(&records[i]);
    run = next;
    // Rows whose pair no record 10 carries are not written.
    if (std::none_of(group.begin(), group.end(), [&](const FormedLine* l) { return kindOf(*l) == kind10; }))
      continue;
    for (std::size_t i = 1; i < group.size(); ++i) {
      const FormedLine* const line = group[i];
      std::size_t at = i;
      for (; at > 0 && before(line, group[at - 1]); --at) group[at] = group[at - 1];
      group[at] = line;
    }
    for (const FormedLine* line : group) {
      const FormedBatch& b = *line->batch;
      checkWidth(b.layout(line->record), b.width(line->record));
      const QByteArrayView bytes = b.bytes(line->record);
      if (piece.data() + piece.size() == bytes.data()) {
        piece = QByteArrayView(piece.data(), piece.size() + bytes.size());
      } else {
        out.put(piece);
        piece = bytes;
      }
      ++lines;
    }
  }
  out.put(piece);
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
