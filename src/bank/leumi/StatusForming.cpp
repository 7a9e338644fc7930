#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bank/leumi/StatusFileSteps.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/data/Recordset.h"
#include "core/data/SchemaHelpers.h"
#include "core/data/Statement.h"
#include "core/errors/GviaError.h"
#include "core/results/SharedLookups.h"
#include "core/text/TextHelpers.h"
#include "revaluation/FileDebt.h"
#include "revaluation/RevaluationCore.h"

namespace gvia::statusfile {

using namespace Qt::StringLiterals;

QVariant col(const QVariantMap& row, const QString& name) { return row.value(name.toUpper()); }
QString str(const QVariantMap& row, const QString& name) { return col(row, name).toString(); }
bool present(const Cell& v) {
  // A Null text holds the empty text; a number's text is never blank.
  if (v.isText()) return !TrimmedView(v.text).isEmpty();
  if (v.kind == Cell::Kind::Integer || v.kind == Cell::Kind::Real) return true;
  return !v.isNull() && !v.toString().trimmed().isEmpty();
}

Cell cellOf(const QVariant& v, std::deque<QString>& held) {
  if (v.isNull()) return {};
  switch (v.typeId()) {
    case QMetaType::QString:
      return Cell::ofText(*static_cast<const QString*>(v.constData()));
    case QMetaType::LongLong:
    case QMetaType::Int:
      return Cell::ofInteger(v.toLongLong());
    case QMetaType::Double:
      return Cell::ofReal(v.toDouble());
    default:
      return Cell::ofText(held.emplace_back(v.toString()));
  }
}

namespace {

// Runs a forming of a record of `layout`; a refusal names the record kind.
template <typename Form>
auto namingTheKind(const BankOutLayout& layout, Form&& forming) {
  try {
    return forming();
  } catch (const GviaError& e) {
    throw GviaError(err::General, u"רשומה %1, %2"_s.arg(layout.code, e.description()));
  }
}

}  // namespace

// Forms a record's fields from its values; a refusal names the record kind.
void form(const BankOutLayout& layout, const Values& values, QString& line) {
  namingTheKind(layout, [&] { FormBankOutLine(line, layout, values.data()); });
}

StatusRecord form(const BankOutLayout& layout, const Values& values) {
  StatusRecord r{&layout, {}};
  form(layout, values, r.text);
  return r;
}

void RecordSink::form(const BankOutLayout& layout, const Values& values) {
  statusfile::form(layout, values, line);
  add(layout, line);
}

void RecordList::add(const BankOutLayout& layout, QStringView line) {
  records.push_back({&layout, line.toString()});
}

void RecordList::putLast(std::size_t from, const BankOutLayout& layout) {
  std::stable_partition(records.begin() + qsizetype(from), records.end(),
                        [&](const StatusRecord& r) { return r.layout != &layout; });
}

// Where each field of each layout starts in its line and its width, side by side, for the staging
// to go through a record's fields without its layout.
struct FieldPlace {
  int start;
  int width;
};
struct FieldPlaces {
  std::vector<FieldPlace> fields;
  std::vector<quint8> fieldAt;  // the field of each place of the line
  int width = 0;  // the layout's
  // The kinds whose bank key fields form any value alike (the same rules, widths and constants,
  // names aside) share a group; -1 for a layout without them.
  int keyGroup = -1;
  std::optional<PlainBankLinePlan> plan;
};

namespace {

std::vector<FieldPlaces> makeFieldPlaces() {
  std::vector<FieldPlaces> all;
  for (const BankOutLayout& l : StatusLayouts()) {
    FieldPlaces p;
    int at = 0;
    for (const BankOutField& f : l.fields) {
      p.fields.push_back({at, f.width});
      p.fieldAt.insert(p.fieldAt.end(), std::size_t(f.width), quint8(p.fields.size() - 1));
      at += f.width;
    }
    p.width = at;
    p.plan.emplace(l);
    all.push_back(std::move(p));
  }
  const QList<BankOutLayout>& layouts = StatusLayouts();
  const auto sameKeys = [&](qsizetype a, qsizetype b) {
    for (int k = kSnifPlace; k <= kSidoriPlace; ++k) {
      const BankOutField &x = layouts.at(a).fields.at(k), &y = layouts.at(b).fields.at(k);
      if (x.rule != y.rule || x.width != y.width || x.constant != y.constant) return false;
    }
    return true;
  };
  for (qsizetype kind = 0; kind < layouts.size(); ++kind) {
    if (layouts.at(kind).fields.size() <= kSidoriPlace) continue;
    qsizetype first = 0;
    while (first < kind && (all[std::size_t(first)].keyGroup < 0 || !sameKeys(first, kind))) ++first;
    all[std::size_t(kind)].keyGroup = int(first);
  }
  return all;
}

const std::vector<FieldPlaces>& fieldPlaces() {
  static const std::vector<FieldPlaces> places = makeFieldPlaces();
  return places;
}

}  // namespace

FormedBatch::FormedBatch(std::size_t records, bool vectors)
    : vectors_(vectors), layouts_(StatusLayouts().constData()), places_(fieldPlaces().data()) {
  dos_.reserve(qsizetype(records) * (kLineWidth + 2));
  lines_.reserve(records);
}

std::optional<KnownBankFields> FormedBatch::KnownKeys::of(const FieldPlaces& places) const {
  if (!valid_ || places.keyGroup != group_) return std::nullopt;
  return KnownBankFields{kSnifPlace, kCount, QByteArrayView(bytes_.data(), size_)};
}

void FormedBatch::KnownKeys::keep(const FieldPlaces& places, const char* line) {
  valid_ = false;
  if (places.keyGroup < 0) return;
  const int start = places.fields[kSnifPlace].start;
  const FieldPlace& last = places.fields[kSidoriPlace];
  const int end = last.start + last.width;
  if (end - start > int(bytes_.size())) return;
  group_ = places.keyGroup;
  std::copy(line + start, line + end, bytes_.data());
  size_ = end - start;
  valid_ = true;
}

void FormedBatch::form(const BankOutLayout& layout, const Values& values) {
  const auto kind = quint8(&layout - layouts_);
  const FieldPlaces& places = places_[kind];
  const int width = places.width;
  if (width <= kLineWidth) {
    const qsizetype at = dos_.size();
    const std::optional<KnownBankFields> known = keys_.of(places);
    const bool plain = namingTheKind(layout, [&] {
      return AppendPlainBankLine(dos_, *places.plan, values.data(), known.value_or(KnownBankFields{}));
    });
    if (plain && !known) keys_.keep(places, dos_.constData() + at);
    if (plain) {
      dos_ += "\r\n";
      lines_.push_back({at, utf8_.size(), quint32(fieldEnds_.size()), quint16(width), kind, true});
      return;
    }
  }
  RecordSink::form(layout, values);
}

void FormedBatch::add(const BankOutLayout& layout, QStringView line) {
  Line l{dos_.size(), utf8_.size(), quint32(fieldEnds_.size()), quint16(line.size()),
         quint8(&layout - layouts_), false};
  // (A plain line's fields take at most twice its width in UTF-8: a Room holds them.)
  const int width = layout.width();
  l.plain = line.size() == width && width <= kLineWidth && AppendPlainBankLineBytes(dos_, line, vectors_);
  if (!l.plain) AppendBankLineUtf8AndBytes(line, layout, utf8_, fieldEnds_, dos_);
  dos_ += "\r\n";
  lines_.push_back(l);
}

QByteArrayView FormedBatch::orderField(std::size_t record, int which, Room& room) const {
  const int place = orderPlaces(lines_[record].kind)[std::size_t(which)];
  return place < 0 ? QByteArrayView() : field(record, place, room);
}

void FormedBatch::putLast(std::size_t from, const BankOutLayout& layout) {
  const qsizetype kind = &layout - layouts_;
  std::stable_partition(lines_.begin() + qsizetype(from), lines_.end(),
                        [&](const Line& l) { return l.kind != kind; });
}

void FormedBatch::truncate(std::size_t count) {
  if (count >= lines_.size()) return;
  // The lines stand in their buffers in the order added, whatever putLast did: the first of
  // those let go starts at the least offsets.
  const auto first = std::min_element(lines_.begin() + qsizetype(count), lines_.end(),
                                      [](const Line& a, const Line& b) { return a.dos < b.dos; });
  utf8_.truncate(first->utf8);
  dos_.truncate(first->dos);
  fieldEnds_.resize(first->ends);
  lines_.resize(count);
}

const BankOutLayout& FormedBatch::layout(std::size_t record) const {
  return layouts_[lines_[record].kind];
}

QByteArrayView FormedBatch::field(std::size_t record, int index, Room& room) const {
  const Line& l = lines_[record];
  if (l.plain) {
    const FieldPlace& f = places_[l.kind].fields[std::size_t(index)];
    return PlainBankBytesUtf8(QByteArrayView(dos_.constData() + l.dos + f.start, f.width), room.data());
  }
  const quint32* ends = fieldEnds_.data() + l.ends;
  const quint32 start = index == 0 ? 0 : ends[index - 1];
  return QByteArrayView(utf8_.constData() + l.utf8 + start, ends[index] - start);
}

namespace {

// The fields of a plain line that hold a letter, whose byte is the only one with its high bit
// set, as bits by their place in the layout: with `vectors` the line is looked at sixteen bytes
// at a time, and each letter's field found by its place in the line; otherwise (and on a machine
// without SSE2) byte by byte, which gives the same bits.
quint32 fieldsWithLetters(const char* line, int width, const FieldPlaces& places,
                          [[maybe_unused]] bool vectors) {
  static_assert(std::tuple_size_v<Values> <= 32, "a bit for each field");
  quint32 fields = 0;
  int i = 0;
#if defined(__SSE2__)
  for (; vectors && i + 16 <= width; i += 16) {
    auto high = unsigned(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i))));
    for (; high != 0; high &= high - 1) fields |= 1u << places.fieldAt[std::size_t(i + std::countr_zero(high))];
  }
#endif
  for (; i < width; ++i)
    if (static_cast<unsigned char>(line[i]) >= 0x80) fields |= 1u << places.fieldAt[std::size_t(i)];
  return fields;
}

}  // namespace

std::size_t FormedBatch::fields(std::size_t record, FieldViews& out, Room& room) const {
  const Line& l = lines_[record];
  if (l.plain) {
    // A field with a letter has its UTF-8 at twice its start in the room, where no two overlap;
    // any other field's bytes are their own UTF-8.
    const char* const dos = dos_.constData() + l.dos;
    const FieldPlaces& places = places_[l.kind];
    const quint32 letters = fieldsWithLetters(dos, l.width, places, vectors_);
    QByteArrayView* o = out.data();
    for (std::size_t i = 0; i < places.fields.size(); ++i) {
      const FieldPlace& f = places.fields[i];
      const QByteArrayView piece(dos + f.start, f.width);
      *o++ = (letters >> i & 1) != 0 ? PlainBankBytesUtf8(piece, room.data() + 2 * f.start) : piece;
    }
    return places.fields.size();
  }
  const quint32* ends = fieldEnds_.data() + l.ends;
  const char* const bytes = utf8_.constData() + l.utf8;
  const std::size_t n = std::size_t(layout(record).fields.size());
  quint32 start = 0;
  for (std::size_t i = 0; i < n; ++i) {
    out[i] = QByteArrayView(bytes + start, ends[i] - start);
    start = ends[i];
  }
  return n;
}

// The place of a column in its record kind's layout, looked up once by each user.
int place(const QString& kind, const QString& column) {
  const BankOutLayout& l = StatusLayout(kind);
  for (int i = 0; i < l.fields.size(); ++i)
    if (l.fields.at(i).column == column) return i;
  throw GviaError(err::General, u"אין שדה %1 ברשומה %2 של קובץ המצב לבנק"_s.arg(column, kind));
}

namespace {

// A value's text as QVariant::toString gives it: a text as it stands, `held` keeping any other.
QStringView textOf(const Cell& v, QString& held) {
  if (v.isText()) return v.text;
  held = v.toString();
  return held;
}
// The same as a value of its own: a text.
Cell asText(const Cell& v, QString& held) { return Cell::ofText(textOf(v, held)); }

QDate dateOf(const Cell& v) {
  if (v.isText()) return dateFromStoredText(v.text);
  if (v.isNull()) return {};
  return dateFromStorage(v.toVariant());
}


// A file's court-interest calculations to the working date, each made once: the balances of
// record 20 and the interest and linkage of record 60 revalue the same sums of the same actions.
// A calculation depends on nothing but its sum and dates (and the run's tables and switches), and
// the run notes the warnings of a second one as it noted the first, so the one result serves both.
// The file needs only the figures, not the calculation's lines.
class FileRevaluations {
 public:
  FileRevaluations(RevaluationRun& run, const QDate& to) : run_(run), to_(to) {}
  RevaluationSwitches switches() const { return run_.switches(); }
  const Revaluation& operator()(double amount, const QDate& from) {
    const auto bits = std::bit_cast<quint64>(amount);
    for (const Made& m : made_)
      if (m.bits == bits && m.from == from) return m.result;
    return made_.emplace_back(Made{bits, from, run_.CourtInterestTotals(amount, from, to_)}).result;
  }

 private:
  struct Made {
    quint64 bits;  // the sum's own bits: 0 and -0 stay apart
    QDate from;
    Revaluation result;
  };
  RevaluationRun& run_;
  const QDate to_;
  std::deque<Made> made_;  // in place as they are added
};

// The branch is sent as three digits; a stored code that is no number goes as it stands.
Cell branchCode(const Cell& stored, QString& held) {
  if (!present(stored)) return stored;
  QString text;
  const QStringView t = TrimmedView(textOf(stored, text));
  bool ok = false;
  const int n = t.toInt(&ok);
  if (ok && n >= 0 && n <= 999) {
    held = QString(3, u'0');
    held[0] = QChar(u'0' + n / 100);
    held[1] = QChar(u'0' + n / 10 % 10);
    held[2] = QChar(u'0' + n % 10);
  } else {
    held = ok && n >= 0 ? QString::number(n) : t.toString();
  }
  return Cell::ofText(held);
}

// A row given as a map by column name, as the columns of `names` list it.
template <int N>
Row<N> rowFromMap(const QVariantMap& map, const QString& names, std::deque<QString>& held) {
  Row<N> r;
  const QStringList columns = names.split(u", "_s);
  for (int i = 0; i < N; ++i) r[i] = cellOf(col(map, columns.at(i)), held);
  return r;
}

// The name of the file's lawyer (FileLawyerRow: the file's, or the office's for a file that
// names none); empty when no lawyer row holds him.
QString lawyerName(const Database& db, const QString& aodNum) {
  const QString row = FileLawyerRow(db, aodNum);
  if (row.isEmpty()) return {};
  const Recordset adv = db.query(u"SELECT LNAME, FNAME FROM ADVOCATE WHERE NUM = ? LIMIT 1"_s, {row});
  if (adv.eof()) return {};
  return (adv.text(u"LNAME"_s).trimmed() + u' ' + adv.text(u"FNAME"_s).trimmed()).trimmed();
}

QString lawyerMissing(const QString& aodNum) {
  return u"רשומה 10, השדה ADV_NAME: "_s + FileLawyerMissingText(aodNum);
}

// The payments of a bank file (class ts) set against the debts of its record 20 (the principal
// sums and the attorney fees and expenses, s0 counted with the fees) by SettlePayments, every
// debt revalued by court interest without a judgment as `revalued` revalues it to `workDate`;
// nullopt unless a payment left something over.
std::optional<double> overpaidSettlement(const FileSources& src, const FileRows& rows,
                                         FileRevaluations& revalued, const QDate& workDate) {
  PrincipalDebt debt;
  // No table: each row by its method 0, court interest without a judgment (a bank file's table
  // would hold its rows at their sums).
  debt.revalued = true;
  for (const quint32 r : rows.debts) {
    DebtRow row;
    row.nominal = src.debts.at(r, dSchom).toDouble();
    row.date = dateOf(src.debts.at(r, dTarKeren));
    row.today = row.date.isValid() ? revalued(row.nominal, row.date).value : row.nominal;
    debt.rows.append(row);
  }
  QList<QVariantList> actions;
  bool payments = false;
  for (const quint32 r : rows.classed) {
    QString held;
    const QStringView hatakh = textOf(src.types.at(src.actionType[r], sHatakh), held);
    const QString mark = hatakh == u"s0"_s || hatakh == u"s1"_s || hatakh == u"s2"_s ? u"s1"_s
                         : hatakh == u"hz"_s || hatakh == u"ts"_s                 ? hatakh.toString()
                                                                                  : QString();
    if (mark.isEmpty()) continue;
    payments = payments || mark == u"ts"_s;
    const QDate date = dateOf(src.actions.at(r, aDate));
    actions.append({src.actions.at(r, aNumInTik).toVariant(), src.actions.at(r, aScom).toVariant(),
                    date.isValid() ? QVariant(date) : QVariant(), mark});
  }
  if (!payments) return std::nullopt;
  // The values at the payments' dates are steps of the reckoning, not figures of the file: their
  // warnings (the spans of the record's own, cut shorter) are not told again.
  RevaluationRun steps(revalued.switches().linkage, revalued.switches().interest);
  const SettledPayments settled = SettlePayments(
      debt, Recordset({u"NUMINTIK"_s, u"Scom"_s, u"TARPEOLA"_s, u"HATAKH"_s}, actions), workDate);
  if (!settled.overpaid) return std::nullopt;
  return settled.today;
}

}  // namespace

// Appends the records 10 to 60 of one bank file to `out`, in the order of their staging.
void FormFileRecords(const Database& db, FileSources& src, const FileRows& rows, const TikRow& tik,
                     const BankRow& bank11, const QString& senderName, const QDate& workDate,
                     RevaluationRun& run, RecordSink& out) {
  static const BankOutLayout& l10 = StatusLayout(u"10"_s);
  static const BankOutLayout& l20 = StatusLayout(u"20"_s);
  static const BankOutLayout& l30 = StatusLayout(u"30"_s);
  static const BankOutLayout& l40 = StatusLayout(u"40"_s);
  static const BankOutLayout& l50 = StatusLayout(u"50"_s);
  static const BankOutLayout& l60 = StatusLayout(u"60"_s);
  const CellRows& actions = src.actions;
  const auto action = [&](quint32 row, int column) { return actions.at(row, column); };
  // An action's code: that of the first action read of its SOGPEOLA row.
  const auto codeOf = [&](quint32 row) { return actions.at(src.actionCode[row], aCode); };
  // A column of the type that a bank action joins.
  const auto typeColumn = [&](quint32 row, int column) { return src.types.at(src.actionType[row], column); };
  QString tikNumText, snifText, numTikText, sidoriText;
  const QStringView tikNum = textOf(tik[tTikNum], tikNumText);
  FileRevaluations revalued(run, workDate);
  // Every record below carries these keys as they stand (no record sets a value in their places).
  out.startFile();
  Values key{};
  key[kSnifPlace] = branchCode(bank11[bSnif], snifText);
  key[kTikNumPlace] = asText(bank11[bNumTik], numTikText);
  key[kSidoriPlace] = asText(bank11[bSidori], sidoriText);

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
    v[p.tikAdv] = Cell::ofText(tikNum);
    QString hozlpText;
    const QStringView hozlp = TrimmedView(textOf(tik[tTikHozlp], hozlpText));
    v[p.tikHozlp] = Cell::ofText(hozlp);
    v[p.izrahi] = bank11[bIzrahi];
    v[p.haiavName] = bank11[bNetva];
    v[p.mishpat] = tik[tSogBitMish];
    v[p.hozlp] = Cell::ofText(hozlp.left(2));
    const QString aodNum = tik[tAodNum].toString();
    auto lawyer = src.advocates.find(aodNum);
    if (lawyer == src.advocates.end()) lawyer = src.advocates.insert(aodNum, lawyerName(db, aodNum));
    // A lawyer no row names is never sent under a made-up name: the file is left out, named.
    if (lawyer->isEmpty())
      throw GviaError(err::General, lawyerMissing(aodNum));
    const QString& advName = *lawyer;
    static const QString haiavAdv = u" עורך דין חייב"_s;
    v[p.advName] = Cell::ofText(advName);
    v[p.haiavAdv] = Cell::ofText(haiavAdv);
    v[p.tarOpen] = tik[tTarKab];
    v[p.halikh] = bank11[bHalikh];
    // The file's status position, 0 (active) when none is stored, goes as position + 1.
    const Cell& status = tik[tStatus];
    int n = 0;
    if (present(status)) {
      bool ok = false;
      QString statusText;
      n = TrimmedView(textOf(status, statusText)).toInt(&ok);
      if (!ok || n < 0)
        throw GviaError(err::General,
                        u"רשומה 10, השדה Status (1 תווים): הערך \"%1\" אינו מספר"_s.arg(status.toString()));
    }
    v[p.status] = Cell::ofText(QString::number(std::min(n + 1, 8)));
    v[p.tvea] = rows.total >= 0 ? src.totals.at(rows.total, 0) : Cell::ofInteger(0);
    if (rows.opening >= 0) v[p.ptiha] = action(quint32(rows.opening), aScom);
    v[p.rem] = tik[tRem];
    v[p.zehoi] = bank11[bZehoi];
    v[p.sogTik] = bank11[bSogTik];
    out.form(l10, v);
  }

  // Record 20: six sums, each as booked and revalued to the working date.
  {
    static const struct {
      int keren = place(u"20"_s, u"SCHOM_KEREN"_s), kerenGrown = place(u"20"_s, u"SCHOM_SHEROKH_KEREN"_s),
          gorim = place(u"20"_s, u"TAFKID_GORIM"_s);
      // The sums by account class: the classes, the places of the booked and the revalued sum.
      std::array<std::pair<QStringList, std::pair<int, int>>, 5> classes{{
          {{u"s0"_s, u"s1"_s, u"s2"_s},
           {place(u"20"_s, u"SCHOM_SCHAR"_s), place(u"20"_s, u"SCHOM_SHEROKH_SCHAR"_s)}},
          {{u"hz"_s}, {place(u"20"_s, u"SCHOM_HOSAOT"_s), place(u"20"_s, u"SCHOM_SHEROKH_HOSAOT"_s)}},
          {{u"ts"_s}, {place(u"20"_s, u"SCHOM_TAKBUL"_s), place(u"20"_s, u"SCHOM_SHEROKH_TAKBUL"_s)}},
          {{u"tls"_s},
           {place(u"20"_s, u"SCHOM_NETKABEL_BANK"_s), place(u"20"_s, u"SCHOM_SHEROKH_KBL_BNK"_s)}},
          {{u"tal"_s}, {place(u"20"_s, u"SCHOM_HOVAR_BANK"_s), place(u"20"_s, u"SCHOM_SHEROKH_AVR_BNK"_s)}},
      }};
    } p;
    Values v = key;
    double booked = 0, grown = 0;
    for (const quint32 r : rows.debts) {
      const double a = src.debts.at(r, dSchom).toDouble();
      const QDate from = dateOf(src.debts.at(r, dTarKeren));
      booked += a;
      // A sum without a date cannot grow: it counts as it stands.
      grown += from.isValid() ? revalued(a, from).value : a;
    }
    v[p.keren] = Cell::ofReal(booked);
    v[p.kerenGrown] = Cell::ofReal(grown);
    // Each action's class looked up once; the sums then taken class by class.
    QVarLengthArray<int, 16> classOf;
    for (const quint32 r : rows.classed) {
      QString held;
      const QStringView hatakh = textOf(typeColumn(r, sHatakh), held);
      int k = 0;
      while (k < int(p.classes.size()) && !p.classes[k].first.contains(hatakh)) ++k;
      classOf.append(k);
    }
    for (int k = 0; k < int(p.classes.size()); ++k) {
      double b = 0, g = 0;
      for (std::size_t i = 0; i < rows.classed.size(); ++i) {
        if (classOf[qsizetype(i)] != k) continue;
        const quint32 r = rows.classed[i];
        const double a = action(r, aScom).toDouble();
        const QDate from = dateOf(action(r, aDate));
        b += a;
        g += from.isValid() ? revalued(a, from).value : a;
      }
      const auto [bookedAt, grownAt] = p.classes[k].second;
      v[bookedAt] = Cell::ofReal(b);
      v[grownAt] = Cell::ofReal(g);
    }
    // An overpaid file's payments as they paid the record's own debts, each at its date, all
    // growing by court interest as the record grows them: the overpayment stands at its sum and
    // meets a later charge at that charge's date, so the bank is not told the credit grows for
    // the debtor. A file never overpaid keeps each payment grown by court interest, which that
    // reckoning gives to the agora.
    if (const std::optional<double> settled = overpaidSettlement(src, rows, revalued, workDate))
      v[p.classes[2].second.second] = Cell::ofReal(*settled);
    v[p.gorim] = Cell::ofText(senderName);
    out.form(l20, v);
  }

  // Record 30: the debtors, each with the file's judgment and settlement marks.
  {
    static const struct {
      int hiavNum = place(u"30"_s, u"HIAV_NUM"_s), zehoi = place(u"30"_s, u"ZEHOI"_s),
          id = place(u"30"_s, u"Id"_s), name = place(u"30"_s, u"Name"_s),
          hiavArev = place(u"30"_s, u"HIAV_AREV"_s), address = place(u"30"_s, u"ADDRESS"_s),
          city = place(u"30"_s, u"CITY"_s), mikud = place(u"30"_s, u"MIKUD"_s),
          tel = place(u"30"_s, u"TEL"_s), tarPsk = place(u"30"_s, u"TAR_PSK"_s),
          hesder = place(u"30"_s, u"HESDER"_s), reshot = place(u"30"_s, u"MISMAKH_RESHOT"_s),
          pskdin = place(u"30"_s, u"MISMAKH_PSKDIN"_s), mHesder = place(u"30"_s, u"MISMAKH_HESDER"_s);
    } p;
    Cell judgmentDate;
    bool has110 = false, has160 = false, has170 = false;
    for (const quint32 r : rows.marks) {
      QString held;
      const QStringView c = textOf(codeOf(r), held);
      if (c == u"110"_s) has110 = true;
      if (c == u"170"_s) has170 = true;
      if (c == u"160"_s && !has160) {
        has160 = true;
        judgmentDate = action(r, aDate);
      }
    }
    const Cell yes = Cell::ofInteger(1), no = Cell::ofInteger(0);
    // Each debtor sets every value of the record but the keys.
    Values v = key;
    for (const quint32 r : rows.debtors) {
      const Row<hColumns> d = rowAt<hColumns>(src.debtors, r);
      v[p.hiavNum] = d[hNumInTik];
      v[p.zehoi] = d[hZehoi];
      v[p.id] = d[hId];
      QString lName, fName;
      const QStringView last = TrimmedView(textOf(d[hLName], lName)), first = TrimmedView(textOf(d[hFName], fName));
      QString name;
      name.reserve(last.size() + 1 + first.size());
      name.append(last).append(u' ').append(first);
      name = std::move(name).trimmed();
      v[p.name] = Cell::ofText(name);
      v[p.hiavArev] = d[hHiavArev];
      QString street;
      for (int part : {hStreet, hStNum, hPob}) {
        QString held;
        if (present(d[part])) street.append(u' ').append(textOf(d[part], held).trimmed());
      }
      const QString address = street.trimmed();
      v[p.address] = Cell::ofText(address);
      v[p.city] = d[hCity];
      // The layout holds the five-digit code, however the register keeps it ("0031000",
      // "3100000", "31000").
      // The cell is a view: mikudText keeps its text until the record is formed.
      QString mikudText;
      v[p.mikud] = d[hMikud];
      if (present(d[hMikud])) {
        QString held;
        mikudText = PostalCodeToSend(textOf(d[hMikud], held).toString());
        v[p.mikud] = mikudText.isEmpty() ? Cell{} : Cell::ofText(mikudText);
      }
      v[p.tel] = d[hTel1];
      v[p.tarPsk] = judgmentDate;
      v[p.hesder] = has170 ? yes : no;
      v[p.reshot] = has110 ? yes : no;
      v[p.pskdin] = has160 ? yes : no;
      v[p.mHesder] = has170 ? yes : no;
      try {
        out.form(l30, v);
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
    // Each debt sets every value of the record but the keys.
    Values v = key;
    for (const quint32 r : rows.debts) {
      const Row<dColumns> d = rowAt<dColumns>(src.debts, r);
      // Account and cheque numbers typed with dashes or blanks between their digits go as their
      // digits by the digits rule of the field, as the identity does.
      v[p.tarHov] = d[dTarKeren];
      v[p.bank] = d[dBank];
      v[p.snif] = d[dSnif];
      v[p.hishbon] = d[dHishbon];
      v[p.check] = d[dShtarNum];
      v[p.schom] = d[dSchom];
      out.form(l40, v);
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
    static const QString debit = u"1"_s, credit = u"2"_s;
    // The records 60 follow the records 50.
    const std::size_t movements = out.size();
    // Each action sets every value of its record but the keys (those of a movement without a sum
    // or a mark as empty).
    Values v50 = key, v60 = key;
    for (const quint32 r : rows.actions) {
      const Row<aColumns> a = rowAt<aColumns>(actions, r);
      QString markText;
      const QStringView mark = TrimmedView(textOf(typeColumn(r, sZcot), markText));
      try {
        if (mark.isEmpty()) {
          v50[p.date50] = a[aDate];
          v50[p.code50] = codeOf(r);
          v50[p.name50] = typeColumn(r, sName);
          v50[p.rem50] = a[aSipor];
          v50[p.debtor50] = a[aHiavNum];
          out.form(l50, v50);
          continue;
        }
        Values& v = v60;
        v[p.zcot] = v[p.keren] = v[p.ribit] = v[p.hefresh] = Cell();
        v[p.date60] = a[aDate];
        v[p.code60] = codeOf(r);
        v[p.name60] = typeColumn(r, sName);
        v[p.rem60] = a[aSipor];
        v[p.debtor60] = a[aHiavNum];
        if (mark == u"ח"_s) v[p.zcot] = Cell::ofText(debit);
        if (mark == u"ז"_s) v[p.zcot] = Cell::ofText(credit);
        const QDate from = dateOf(a[aDate]);
        if (present(a[aScom])) {
          const double sum = a[aScom].toDouble();
          v[p.keren] = Cell::ofReal(sum);
          // A movement without a date cannot grow: its sum goes, without interest or linkage.
          v[p.ribit] = v[p.hefresh] = Cell::ofReal(0.0);
          if (from.isValid()) {
            const Revaluation& rv = revalued(sum, from);
            v[p.ribit] = Cell::ofReal(rv.interest);
            // The linkage is sent from the figure itself, whatever its number of decimals.
            v[p.hefresh] = Cell::ofReal(rv.linkage);
          }
        }
        out.form(l60, v);
      } catch (const GviaError& e) {
        throw GviaError(err::General, u"פעולה %1, %2"_s.arg(a[aNumInTik].toString(), e.description()));
      }
    }
    out.putLast(movements, l60);
  }
}

}  // namespace gvia::statusfile

namespace gvia {

using namespace Qt::StringLiterals;
using namespace statusfile;

QList<StatusRecord> StatusFileRecords(const QString& mainPath, const QVariantMap& tik,
                                      const QVariantMap& bank11, const QString& senderName,
                                      const QDate& workDate, RevaluationRun& run) {
  const Database db = Database::open(mainPath);
  const QString tikNum = str(tik, u"TikNum"_s);
  FileSources src = ReadFileSources(db, u"SELECT ? AS K"_s, {tikNum});
  RecordList out;
  std::deque<QString> held;
  const FileRows* rows = src.find(tikNum);
  FormFileRecords(db, src, rows ? *rows : FileRows(), rowFromMap<tColumns>(tik, kTikColumns, held),
                  rowFromMap<bColumns>(bank11, kBankColumns, held), senderName, workDate, run, out);
  return QList<StatusRecord>(out.records.begin(), out.records.end());
}

}  // namespace gvia
