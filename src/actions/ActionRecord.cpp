#include "actions/ActionRecord.h"

#include <QVariant>
#include <algorithm>
#include <array>
#include <span>

#include "core/data/ActionMeanings.h"
#include "core/data/ActionRows.h"
#include "core/data/BroughtRows.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/data/Recordset.h"
#include "core/errors/GviaError.h"
#include "core/input/NumberText.h"
#include "files/HozlpCheckDigit.h"
#include "files/TikRecord.h"
#include "reference/CodePickers.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

QString code3(int code) { return QString::number(code).rightJustified(3, u'0'); }

QString numberText(qlonglong n) { return QString::number(n).rightJustified(5, u'0'); }

QVariant storedDate(const QDate& date) {
  return date.isValid() ? QVariant(date.toString(u"yyyy-MM-dd"_s)) : QVariant();
}

// One PEOLOT row, through the ledger's one writer (InsertActionRow); SIPOR and File empty unless given.
void insertAction(const Database& db, const QString& tikNum, const QString& number, const QString& code,
                  const ActionEntry& entry, double scom, const QString& sipor, const QString& file,
                  const QString& mark) {
  InsertActionRow(db, {{u"TikNum"_s, tikNum},
                       {u"NUMINTIK"_s, number},
                       {u"CODEPEOLA"_s, code},
                       {u"HiavNum"_s, entry.hiavNum},
                       {u"TARPEOLA"_s, storedDate(entry.date)},
                       {u"Scom"_s, scom},
                       {u"SIPOR"_s, sipor},
                       {u"File"_s, file},
                       {u"SIMON2"_s, mark}});
}

// The rows an opening and a split payment bring (BroughtRows).
const std::span<const int> kOpeningFees = BroughtCodesOf(peola::Opening);
const std::span<const int> kPaymentParts = BroughtCodesOf(80);

QString partName(int code) {
  switch (code) {
    case peola::Deposit:
      return u"פקדון"_s;
    case peola::Expenses:
      return u"הוצאות"_s;
    default:
      return u"שכ\"ט"_s;
  }
}

// The file's first action of a code's meaning (FixedCodeOf): in a bank file under the ordinary
// code or the bank list's code for it.
QVariant firstActionOfMeaning(const Database& db, const QString& tikNum, int meaning) {
  const ActionCodeCondition codes =
      ActionMeaningCondition(u"CODEPEOLA"_s, StoredFileType(db, tikNum), code3(meaning));
  return db.scalar(u"SELECT rowid FROM PEOLOT WHERE TIKNUM = ? AND "_s + codes.sql + u" ORDER BY rowid LIMIT 1"_s,
                   QVariantList{tikNum} + codes.params);
}

QVariant actionRow(const Database& db, const QString& tikNum, const QString& numInTik) {
  return db.scalar(u"SELECT rowid FROM PEOLOT WHERE TIKNUM = ? AND NUMINTIK = ? ORDER BY rowid LIMIT 1"_s,
                   {tikNum, numInTik});
}

// The status the entry gives, inside the caller's transaction: one the office chose is written;
// one left as the window showed it only while the file still holds what was shown.
void writeStatusOf(const QString& mainPath, const QString& tikNum, const ActionEntry& entry) {
  if (!entry.status) return;
  if (entry.statusAsShown && *entry.status == *entry.statusAsShown &&
      FileStatus(mainPath, tikNum) != entry.statusAsShown)
    return;
  WriteFileStatus(mainPath, tikNum, *entry.status);
}

// A debtor number other than "00" (none) must be a debtor of the file.
void requireDebtor(const Database& db, const QString& tikNum, const QString& hiavNum) {
  if (leadingValue(hiavNum) == 0) return;
  if (!db.scalar(u"SELECT 1 FROM HIAVIM WHERE TIKNUM = ? AND NUMINTIK = ? LIMIT 1"_s, {tikNum, hiavNum}).isNull())
    return;
  throw GviaError(err::General, u"בתיק %1 אין חייב מספר %2. יש לבחור חייב של התיק (או 00 ללא חייב); הפעולה לא נשמרה."_s.arg(
                                    tikNum, hiavNum));
}

// An execution-office number to write over the one the file holds: its office must be in the
// list and its check digit must fit it, as the file window checks it. A number left at zeros
// writes nothing; the number the file holds is not checked again. Returns whether the number is
// to be written.
bool hozlpToWrite(const Database& db, const QString& typed, const QString& stored) {
  if (HozlpIsZero(typed) || typed == stored) return false;
  const HozlpRefusal refusal = TypedHozlpRefusal(db, typed);
  if (!refusal.text.isEmpty()) throw GviaError(err::General, refusal.text + u" הפעולה לא נשמרה."_s);
  return true;
}

// The number of the file's first action of a fee's meaning (in a bank file its bank code too)
// that is none of the opening's own fees; empty when the file holds none.
QString feeApartFrom(const Database& db, const QString& tikNum, int meaning, const QList<BroughtRow>& own) {
  const ActionCodeCondition codes =
      ActionMeaningCondition(u"CODEPEOLA"_s, StoredFileType(db, tikNum), code3(meaning));
  const Recordset rows = db.query(u"SELECT rowid, NUMINTIK FROM PEOLOT WHERE TIKNUM = ? AND "_s + codes.sql +
                                      u" ORDER BY CAST(NUMINTIK AS INTEGER), rowid"_s,
                                  QVariantList{tikNum} + codes.params);
  for (const QVariantList& r : rows.rows())
    if (std::none_of(own.begin(), own.end(),
                     [&](const BroughtRow& f) { return f.rowid.toLongLong() == r.at(0).toLongLong(); }))
      return r.at(1).toString();
  return {};
}

// What a new action may not be, checked in the transaction that adds it so that no other
// workstation slips in between: a code the list of the file's type lacks, a debtor the file
// lacks, a second opening (of either code in a bank file). The rows the action brings are
// checked by the writer as each is written, inside the same transaction.
void checkNewAction(const Database& db, const QString& tikNum, const QString& sogTik, const ActionEntry& entry) {
  RequireListedActionCode(db, tikNum, entry.code);
  requireDebtor(db, tikNum, entry.hiavNum);
  if (FixedCodeOf(CodeValue(entry.code), sogTik) == peola::Opening &&
      !firstActionOfMeaning(db, tikNum, peola::Opening).isNull())
    throw GviaError(err::General, u"פעולה זו כבר נמצאת בתיק,אי אפשר להוסיף אותה פעמיים!"_s);
}

}  // namespace

int CodeValue(const QString& code) { return int(leadingValue(code)); }

const QStringList& StatusTikItems() {
  static const QStringList items{u"פעיל"_s,  u"סגור"_s, u"מעוכב"_s,    u"הסדר"_s,
                                 u"איחוד"_s, u"בוטל"_s, u"חוב אבוד"_s, u"אחר"_s};
  return items;
}

QString NextActionNumber(const QString& mainPath, const QString& tikNum) {
  return NextNumInTik(mainPath, u"PEOLOT"_s, tikNum, 5);
}

QString AddAction(const QString& mainPath, const QString& tikNum, const ActionEntry& entry) {
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  RequireTikOnRecord(db, tikNum);
  // A bank file's list numbers the opening and the payments its own way: the code typed goes by
  // what it stands for there, and the rows it brings take that list's codes.
  const QString sogTik = StoredFileType(db, tikNum);
  checkNewAction(db, tikNum, sogTik, entry);
  const QString first = NextActionNumber(mainPath, tikNum);
  qlonglong next = first.toLongLong();
  const int code = FixedCodeOf(CodeValue(entry.code), sogTik);
  if (code == peola::Opening) {
    const Recordset file = db.query(u"SELECT TikHozlp FROM TIKIM WHERE TikNum = ? LIMIT 1"_s, {tikNum});
    if (file.eof())
      throw GviaError(err::General, u"התיק %1 לא נמצא, לא ניתן לרשום את פתיחת התיק בהוצל\"פ."_s.arg(tikNum));
    // An opening whose number was left at zeros never wipes the number the file holds.
    const QString stored = file.text(u"TikHozlp"_s);
    if (hozlpToWrite(db, entry.tikHozlp, stored) || (HozlpIsZero(entry.tikHozlp) && HozlpIsZero(stored)))
      db.exec(u"UPDATE TIKIM SET TikHozlp = ? WHERE TikNum = ?"_s, {entry.tikHozlp, tikNum});
    insertAction(db, tikNum, numberText(next++), entry.code, entry, entry.scom, entry.sipor, entry.file,
                 kOwnActionMark);
    insertAction(db, tikNum, numberText(next++), CodeOfMeaning(peola::HozlpFee, sogTik), entry, entry.hozlpFee, {},
                 {}, kBroughtRowMark);
    insertAction(db, tikNum, numberText(next++), CodeOfMeaning(peola::AttorneyFee, sogTik), entry,
                 entry.attorneyFee, {}, {}, kBroughtRowMark);
  } else {
    insertAction(db, tikNum, numberText(next++), entry.code, entry, entry.scom, entry.sipor, entry.file,
                 kOwnActionMark);
    if (IsSplitCode(code)) {
      const std::pair<int, double> parts[] = {
          {peola::Deposit, entry.deposit}, {peola::Expenses, entry.expenses}, {peola::FeePart, entry.fee}};
      for (const auto& [partCode, amount] : parts)
        if (amount != 0)
          insertAction(db, tikNum, numberText(next++), CodeOfMeaning(partCode, sogTik), entry, amount, entry.sipor,
                       {}, kBroughtRowMark);
    }
  }
  if (next - 1 > 99999)
    throw GviaError(err::General, u"אין מספר פנוי בתיק %1: המספר הגבוה כבר בשימוש."_s.arg(tikNum));
  writeStatusOf(mainPath, tikNum, entry);
  tx.commit();
  return first;
}

void AddActionRow(const QString& mainPath, const QString& tikNum, const QString& numInTik, const QString& code,
                  const QVariant& hiavNum, const QVariant& date, const QVariant& scom, const QVariant& sipor) {
  InsertActionRow(Database::open(mainPath), {{u"TikNum"_s, tikNum},
                                             {u"NUMINTIK"_s, numInTik},
                                             {u"CODEPEOLA"_s, code},
                                             {u"HiavNum"_s, hiavNum},
                                             {u"TARPEOLA"_s, toStorage(date)},
                                             {u"Scom"_s, scom},
                                             {u"SIPOR"_s, sipor}});
}

bool UpdateAction(const QString& mainPath, const QString& tikNum, const ActionEntry& entry) {
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  const QVariant row = actionRow(db, tikNum, entry.numInTik);
  if (row.isNull()) return false;
  // A bank file's opening and payments go by their bank codes.
  const QString sogTik = StoredFileType(db, tikNum);
  const int code = FixedCodeOf(CodeValue(entry.code), sogTik);
  if (entry.hiavNum != db.scalar(u"SELECT HiavNum FROM PEOLOT WHERE rowid = ?"_s, {row}).toString())
    requireDebtor(db, tikNum, entry.hiavNum);
  // A code corrected is one of the file's list, as on adding; an older row keeps the code it has.
  if (entry.code != db.scalar(u"SELECT CODEPEOLA FROM PEOLOT WHERE rowid = ?"_s, {row}).toString())
    RequireListedActionCode(db, tikNum, entry.code);
  // The execution-office number typed over the one shown is the file's, checked as on adding.
  if (code == peola::Opening && entry.tikHozlp != entry.tikHozlpShown &&
      hozlpToWrite(db, entry.tikHozlp,
                   db.scalar(u"SELECT TikHozlp FROM TIKIM WHERE TikNum = ? LIMIT 1"_s, {tikNum}).toString()))
    db.exec(u"UPDATE TIKIM SET TikHozlp = ? WHERE TikNum = ?"_s, {entry.tikHozlp, tikNum});
  // The rows the action brought, found by its number, date and debtor as they stood.
  const QList<BroughtRow> fees =
      code == peola::Opening ? BroughtRows(db, tikNum, row, kOpeningFees) : QList<BroughtRow>();
  const QList<BroughtRow> parts =
      IsSplitCode(code) ? BroughtRows(db, tikNum, row, kPaymentParts) : QList<BroughtRow>();
  // A fee typed where the opening has no fee row (deleted on its own, or an opening kept without
  // its fees) has no row to be written to: refused, never dropped under a success. The advice
  // never leads to a second fee: where the file holds a fee of the kind apart from the opening,
  // that action is the one to correct, and the opening recorded again would bring one more.
  if (code == peola::Opening) {
    const std::pair<int, double> typedFees[] = {{peola::AttorneyFee, entry.attorneyFee},
                                                {peola::HozlpFee, entry.hozlpFee}};
    for (const auto& [feeCode, amount] : typedFees) {
      const int wanted = feeCode;
      if (amount == 0 ||
          std::any_of(fees.begin(), fees.end(), [&](const BroughtRow& f) { return f.code == wanted; }))
        continue;
      const QString refused =
          u"לפתיחת התיק אין שורת %1 (היא נמחקה או לא נקלטה עם הפתיחה), ולכן הסכום %2 שהוקלד בה אינו נשמר "
          u"בעדכון. "_s.arg(wanted == peola::AttorneyFee ? u"שכ\"ט עו\"ד"_s : u"אגרת הוצל\"פ"_s,
                            formatNumber(amount, u"#,##0.00"_s));
      const QString held = feeApartFrom(db, tikNum, wanted, fees);
      if (!held.isEmpty())
        throw GviaError(err::General, refused +
                                          u"בתיק כבר רשומה פעולה %1 (מספר %2), ופעולה נוספת הייתה מחייבת "
                                          u"את התיק פעמיים: כדי לשנות את הסכום יש לעדכן את פעולה %2; "
                                          u"העדכון לא נשמר."_s.arg(CodeOfMeaning(wanted, sogTik), held));
      const int other = wanted == peola::AttorneyFee ? peola::HozlpFee : peola::AttorneyFee;
      throw GviaError(err::General, refused +
                                        u"כדי לרשום אותו יש לקלוט פעולה %1 בתיק"_s.arg(CodeOfMeaning(wanted, sogTik)) +
                                        (feeApartFrom(db, tikNum, other, fees).isEmpty()
                                             ? u", או למחוק את הפתיחה ולקלוט אותה מחדש"_s
                                             : QString()) +
                                        u"; העדכון לא נשמר."_s);
    }
  }
  db.updateRow(u"PEOLOT"_s, row.toLongLong(),
               {{u"TikNum"_s, tikNum},
                {u"NUMINTIK"_s, entry.numInTik},
                {u"CODEPEOLA"_s, entry.code},
                {u"HiavNum"_s, entry.hiavNum},
                {u"TARPEOLA"_s, storedDate(entry.date)},
                {u"Scom"_s, entry.scom},
                {u"SIPOR"_s, entry.sipor},
                {u"File"_s, entry.file}},
               entry.asRead);
  // An opening's fees: those it brought, never another fee of the file.
  for (const BroughtRow& fee : fees)
    db.exec(u"UPDATE PEOLOT SET HiavNum = ?, TARPEOLA = ?, Scom = ?, SIPOR = ?, File = ? WHERE rowid = ?"_s,
            {entry.hiavNum, storedDate(entry.date), fee.code == peola::AttorneyFee ? entry.attorneyFee : entry.hozlpFee,
             entry.sipor, entry.file, fee.rowid});
  // A payment's parts follow it: its debtor, date and remarks, and with the split given their
  // amounts, a part of 0 deleted. A part the payment did not bring cannot be added under it.
  if (IsSplitCode(code)) {
    if (entry.split) {
      const std::pair<int, double> given[] = {
          {peola::Deposit, entry.deposit}, {peola::Expenses, entry.expenses}, {peola::FeePart, entry.fee}};
      for (const auto& [partCode, amount] : given) {
        const int wanted = partCode;  // a structured binding is not captured by every compiler
        const auto at = std::find_if(parts.begin(), parts.end(), [&](const BroughtRow& p) { return p.code == wanted; });
        if (at == parts.end() && amount != 0)
          throw GviaError(err::General,
                          u"לתשלום זה לא נקלט חלק \"%1\", ולא ניתן להוסיפו בעדכון. כדי לשנות את החלוקה יש למחוק את "
                          u"התשלום ולקלוט אותו מחדש."_s.arg(partName(partCode)));
      }
    }
    for (const BroughtRow& part : parts) {
      double amount = part.scom;
      if (entry.split)
        amount = part.code == peola::Deposit ? entry.deposit : part.code == peola::Expenses ? entry.expenses : entry.fee;
      if (amount == 0 && entry.split)
        db.exec(u"DELETE FROM PEOLOT WHERE rowid = ?"_s, {part.rowid});
      else
        db.exec(u"UPDATE PEOLOT SET HiavNum = ?, TARPEOLA = ?, Scom = ?, SIPOR = ? WHERE rowid = ?"_s,
                {entry.hiavNum, storedDate(entry.date), amount, entry.sipor, part.rowid});
    }
  }
  writeStatusOf(mainPath, tikNum, entry);
  tx.commit();
  return true;
}

QVariantMap ActionAsRead(const Recordset& row) {
  QVariantMap action;
  for (const QString& column : {u"TikNum"_s, u"NUMINTIK"_s, u"CODEPEOLA"_s, u"HiavNum"_s, u"TARPEOLA"_s, u"Scom"_s,
                                u"SIPOR"_s, u"File"_s})
    if (row.fieldIndex(column) >= 0) action.insert(column, row.value(column));
  return action;
}

bool DeleteAction(const QString& mainPath, const QString& tikNum, const QString& numInTik,
                  const QString& code, const QVariantMap& asRead) {
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  const QVariant row = actionRow(db, tikNum, numInTik);
  if (row.isNull()) return false;
  if (asRead.contains(u"CODEPEOLA"_s)) {
    const QVariant storedCode = db.scalar(u"SELECT CODEPEOLA FROM PEOLOT WHERE rowid = ?"_s, {row});
    if (!HeldRow{0, asRead}.changedIn({{u"CODEPEOLA"_s, storedCode}}).isEmpty()) return false;
  }
  // An opening takes the fees it brought, a payment its parts; a bank file's by their bank codes.
  const int value = FixedCodeOf(CodeValue(code), StoredFileType(db, tikNum));
  const QList<BroughtRow> brought = value == peola::Opening ? BroughtRows(db, tikNum, row, kOpeningFees)
                                    : IsSplitCode(value)    ? BroughtRows(db, tikNum, row, kPaymentParts)
                                                            : QList<BroughtRow>();
  db.deleteRow(u"PEOLOT"_s, row.toLongLong(), asRead);
  for (const BroughtRow& r : brought) db.exec(u"DELETE FROM PEOLOT WHERE rowid = ?"_s, {r.rowid});
  tx.commit();
  return true;
}

std::optional<int> FileStatus(const QString& mainPath, const QString& tikNum) {
  const Recordset rs =
      Database::open(mainPath).query(u"SELECT Simon1 FROM TIKIM WHERE TikNum = ? LIMIT 1"_s, {tikNum});
  if (rs.recordCount() == 0) return std::nullopt;
  return rs.isNull(u"Simon1"_s) ? 0 : int(leadingValue(rs.text(u"Simon1"_s)));
}

void WriteFileStatus(const QString& mainPath, const QString& tikNum, int position) {
  if (position < 0) return;
  Database::open(mainPath).exec(u"UPDATE TIKIM SET Simon1 = ? WHERE TikNum = ?"_s,
                                {QString::number(position), tikNum});
}

bool FileHasActionCode(const QString& mainPath, const QString& tikNum, const QString& code) {
  const Database db = Database::open(mainPath);
  return !firstActionOfMeaning(db, tikNum, FixedCodeOf(CodeValue(code), StoredFileType(db, tikNum))).isNull();
}

std::optional<ActionCodeInfo> FindActionCodeInfo(const QString& mainPath, const QString& codeType,
                                                 const QString& code) {
  const Recordset rs = Database::open(mainPath).query(
      u"SELECT Name, HOVA_ZCOT, AutoScom, Hatakh FROM SOGPEOLA WHERE SOG_TIK = ? AND CODE = ? LIMIT 1"_s,
      {codeType, code});
  if (rs.recordCount() == 0) return std::nullopt;
  ActionCodeInfo info{rs.text(u"Name"_s), rs.text(u"HOVA_ZCOT"_s).trimmed(), std::nullopt,
                      rs.text(u"Hatakh"_s)};
  if (!rs.isNull(u"AutoScom"_s)) info.autoScom = rs.toDouble(u"AutoScom"_s);
  return info;
}

QString HovaZcotCaption(const QString& mark) {
  if (mark.isEmpty()) return {};
  return mark == u"ח"_s ? u"חובה"_s : u"זכות"_s;
}

OpeningDetails ReadOpeningDetails(const QString& mainPath, const QString& tikNum, const QString& numInTik) {
  const Database db = Database::open(mainPath);
  OpeningDetails details;
  details.tikHozlp = db.scalar(u"SELECT TikHozlp FROM TIKIM WHERE TikNum = ? LIMIT 1"_s, {tikNum}).toString();
  const QVariant opening = numInTik.isEmpty() ? firstActionOfMeaning(db, tikNum, peola::Opening)
                                              : actionRow(db, tikNum, numInTik);
  const QList<BroughtRow> fees =
      opening.isNull() ? QList<BroughtRow>() : BroughtRows(db, tikNum, opening, kOpeningFees);
  const auto feeOf = [&](int code) -> std::optional<double> {
    for (const BroughtRow& fee : fees) {
      if (fee.code != code) continue;
      const QVariant scom = db.scalar(u"SELECT Scom FROM PEOLOT WHERE rowid = ?"_s, {fee.rowid});
      if (scom.isNull()) return std::nullopt;
      return scom.toDouble();
    }
    return std::nullopt;
  };
  details.attorneyFee = feeOf(peola::AttorneyFee);
  details.hozlpFee = feeOf(peola::HozlpFee);
  return details;
}

PaymentSplit ReadPaymentSplit(const QString& mainPath, const QString& tikNum, const QString& numInTik) {
  const Database db = Database::open(mainPath);
  PaymentSplit split;
  const QVariant row = actionRow(db, tikNum, numInTik);
  if (row.isNull()) return split;
  for (const BroughtRow& part : BroughtRows(db, tikNum, row, kPaymentParts)) {
    split.any = true;
    (part.code == peola::Deposit ? split.deposit : part.code == peola::Expenses ? split.expenses : split.fee) =
        part.scom;
  }
  return split;
}

QString ActionsInTikSql() {
  return u"SELECT PEOLOT.*, SOGPEOLA.Name AS Name FROM PEOLOT JOIN SOGPEOLA ON PEOLOT.CODEPEOLA = "
         u"SOGPEOLA.CODE "
         "WHERE PEOLOT.TIKNUM = ? AND SOGPEOLA.SOG_TIK = ? ORDER BY PEOLOT.TARPEOLA, PEOLOT.CODEPEOLA ASC"_s;
}

QString ActionsInTikSortedSql(int sortEntry) {
  static const char* const fields[] = {"TARPEOLA", "NUMINTIK", "HIAVNUM"};
  const int entry = sortEntry >= 0 && sortEntry < 3 ? sortEntry : 0;
  return u"SELECT PEOLOT.*, NULL AS Name FROM PEOLOT WHERE TIKNUM = ? ORDER BY %1 ASC"_s.arg(
      QString::fromLatin1(fields[entry]));
}

}  // namespace gvia
