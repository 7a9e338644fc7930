#include "core/data/BroughtRows.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <optional>

#include "core/data/ActionMeanings.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/input/NumberText.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

constexpr std::array<int, 2> kOpeningFees{peola::HozlpFee, peola::AttorneyFee};
constexpr std::array<int, 3> kPaymentParts{peola::Deposit, peola::Expenses, peola::FeePart};

QString numberText(qlonglong n) { return QString::number(n).rightJustified(5, u'0'); }

}  // namespace

bool IsSplitCode(int code) { return code == 80 || code == 85 || (code >= 87 && code <= 91); }

int FixedCodeOf(int code, const QString& sogTik) {
  if (sogTik.trimmed() != u"77"_s) return code;
  switch (code) {
    case 202: return peola::Opening;
    case 315: return peola::HozlpFee;
    case 289: return peola::AttorneyFee;
    case 316: return peola::Deposit;
    case 318: return peola::Expenses;
    case 317: return peola::FeePart;
    case 275: return 80;
    case 276: return 85;
    case 190: return 87;
    case 271: return peola::CloseFile;
    default: return code;
  }
}

QString CodeOfMeaning(int meaning, const QString& sogTik) {
  const QString own = QString::number(meaning).rightJustified(3, u'0');
  if (sogTik.trimmed() != u"77"_s) return own;
  // The bank list's code for the ordinary one; "051" is the bank's "another action", no meaning.
  const QString bank = SwitchPeolaToBank(own);
  return bank == u"051"_s ? own : bank;
}

QString StoredFileType(const Database& db, const QString& tikNum) {
  // A register kept without the type (an older or partial database) holds no bank file.
  const Recordset r = db.query(u"SELECT * FROM TIKIM WHERE TikNum = ? LIMIT 1"_s, {tikNum});
  return r.eof() || r.fieldIndex(u"Sog_Tik"_s) < 0 ? QString() : r.text(u"Sog_Tik"_s).trimmed();
}

std::span<const int> BroughtCodesOf(int code) {
  if (code == peola::Opening) return kOpeningFees;
  if (IsSplitCode(code)) return kPaymentParts;
  return {};
}

namespace {

// The rows an action brought by their place in the file's numbering (BroughtRows), from the
// action's stored number, date, debtor and mark.
QList<BroughtRow> rowsByPlace(const Database& db, const QString& tikNum, const Recordset& head,
                              const QString& sogTik, std::span<const int> codes) {
  QList<BroughtRow> rows;
  bool ok = false;
  const qlonglong number = head.text(u"NUMINTIK"_s).trimmed().toLongLong(&ok);
  if (!ok) return rows;
  const auto meaning = [&](const QString& stored) { return FixedCodeOf(int(leadingValue(stored)), sogTik); };
  auto next = codes.begin();
  // Takes a row of the code given when it comes next in `codes`; false ends the walk.
  const auto take = [&](const QVariant& rowid, int code, double scom) {
    while (next != codes.end() && *next != code) ++next;
    if (next == codes.end()) return false;
    rows.append({rowid, code, scom});
    ++next;
    return true;
  };
  if (head.text(u"SIMON2"_s) == kOwnActionMark) {
    // The rows marked as brought that follow the action in the file's numbering, up to the first
    // that is not one: a part deleted on its own leaves a gap, a part corrected on its own may
    // hold another date or debtor, and neither parts it from its action.
    const Recordset after = db.query(
        u"SELECT rowid, CODEPEOLA, Scom, SIMON2 FROM PEOLOT WHERE TIKNUM = ? AND CAST(NUMINTIK AS INTEGER) > ? "
        "ORDER BY CAST(NUMINTIK AS INTEGER), rowid LIMIT ?"_s,
        {tikNum, number, qlonglong(codes.size())});
    for (const QVariantList& r : after.rows()) {
      if (r.at(3).toString() != kBroughtRowMark) break;
      if (!take(r.at(0), meaning(r.at(1).toString()), r.at(2).toDouble())) break;
    }
    return rows;
  }
  for (qlonglong k = 1; k <= qlonglong(codes.size()) && next != codes.end(); ++k) {
    const Recordset r = db.query(
        u"SELECT rowid, CODEPEOLA, TARPEOLA, HiavNum, Scom, SIMON2 FROM PEOLOT "
        "WHERE TIKNUM = ? AND NUMINTIK = ? ORDER BY rowid LIMIT 1"_s,
        {tikNum, numberText(number + k)});
    if (r.recordCount() == 0) break;
    const QString mark = r.text(u"SIMON2"_s);
    if (mark == kOwnActionMark || mark == kBroughtRowMark) break;
    if (r.text(u"TARPEOLA"_s) != head.text(u"TARPEOLA"_s) || r.text(u"HiavNum"_s) != head.text(u"HiavNum"_s))
      break;
    if (!take(r.value(0), meaning(r.text(u"CODEPEOLA"_s)), r.toDouble(u"Scom"_s))) break;
  }
  return rows;
}

Recordset actionHead(const Database& db, const QVariant& rowid) {
  return db.query(u"SELECT NUMINTIK, TARPEOLA, HiavNum, SIMON2 FROM PEOLOT WHERE rowid = ?"_s, {rowid});
}

// The attorney fee of an opening that brought none by its place: the office's older edition
// kept the fee on the opening itself, and the conversion moved it onto an 028 of the opening's
// date numbered after the file's last action, without a mark (MoveOpeningFeesTo028). That 028
// is the opening's fee: the file's unmarked 028 of the opening's date, numbered after it, that
// no opening of the date brought by place. Openings of one date without a fee of their own take
// such fees in the order both are numbered, as the move gave them.
std::optional<BroughtRow> movedOpeningFee(const Database& db, const QString& tikNum,
                                          const QVariant& openingRowId, const Recordset& opening,
                                          const QString& sogTik, std::span<const int> codes) {
  const Recordset sameDay = db.query(
      u"SELECT rowid, CODEPEOLA, Scom, SIMON2, CAST(NUMINTIK AS INTEGER) FROM PEOLOT "
      "WHERE TIKNUM = ? AND (TARPEOLA IS ? OR date(TARPEOLA) = date(?)) ORDER BY CAST(NUMINTIK AS INTEGER), rowid"_s,
      {tikNum, opening.value(u"TARPEOLA"_s), opening.value(u"TARPEOLA"_s)});
  const auto meaning = [&](const QVariant& stored) {
    return FixedCodeOf(int(leadingValue(stored.toString())), sogTik);
  };
  const qint64 openingId = openingRowId.toLongLong();
  QList<qint64> feeless;  // the date's openings without a fee by place, in their order
  QSet<qint64> byPlace;   // the date's fees that an opening brought by place
  for (const QVariantList& r : sameDay.rows()) {
    if (meaning(r.at(1)) != peola::Opening) continue;
    const QList<BroughtRow> own = r.at(0).toLongLong() == openingId
                                      ? QList<BroughtRow>()
                                      : rowsByPlace(db, tikNum, actionHead(db, r.at(0)), sogTik, codes);
    bool hasFee = false;
    for (const BroughtRow& b : own)
      if (b.code == peola::AttorneyFee) {
        byPlace.insert(b.rowid.toLongLong());
        hasFee = true;
      }
    if (!hasFee) feeless << r.at(0).toLongLong();
  }
  const qsizetype place = feeless.indexOf(openingId);
  if (place < 0) return std::nullopt;
  bool ok = false;
  const qlonglong number = opening.text(u"NUMINTIK"_s).trimmed().toLongLong(&ok);
  QList<const QVariantList*> fees;
  for (const QVariantList& r : sameDay.rows()) {
    const QString mark = r.at(3).toString();
    if (meaning(r.at(1)) != peola::AttorneyFee || mark == kOwnActionMark || mark == kBroughtRowMark ||
        byPlace.contains(r.at(0).toLongLong()))
      continue;
    fees << &r;
  }
  if (place >= fees.size()) return std::nullopt;
  const QVariantList& fee = *fees.at(place);
  if (!ok || fee.at(4).toLongLong() <= number) return std::nullopt;
  return BroughtRow{fee.at(0), peola::AttorneyFee, fee.at(2).toDouble()};
}

}  // namespace

QList<BroughtRow> BroughtRows(const Database& db, const QString& tikNum, const QVariant& actionRowId,
                              std::span<const int> codes) {
  const Recordset head = actionHead(db, actionRowId);
  if (head.recordCount() == 0) return {};
  const QString sogTik = StoredFileType(db, tikNum);
  QList<BroughtRow> rows = rowsByPlace(db, tikNum, head, sogTik, codes);
  const bool wantsFee = std::find(codes.begin(), codes.end(), peola::AttorneyFee) != codes.end();
  const bool hasFee =
      std::any_of(rows.begin(), rows.end(), [](const BroughtRow& r) { return r.code == peola::AttorneyFee; });
  if (wantsFee && !hasFee)
    if (const std::optional<BroughtRow> moved = movedOpeningFee(db, tikNum, actionRowId, head, sogTik, codes))
      rows.append(*moved);
  return rows;
}

}  // namespace gvia
