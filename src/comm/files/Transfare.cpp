#include "comm/files/Transfare.h"

#include <QVariantMap>
#include <cmath>
#include <optional>
#include <utility>

#include "actions/ActionRecord.h"
#include "clients/PersonRecords.h"
#include "comm/mail/MailEvents.h"
#include "core/data/LakohClients.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/data/Recordset.h"
#include "core/errors/GviaError.h"
#include "core/input/CodeLookup.h"
#include "core/input/NumberText.h"
#include "core/results/Rounding.h"
#include "files/FileNumbers.h"
#include "files/TikRecord.h"
#include "finance/Kranot.h"
#include "finance/Meshknt.h"
#include "finance/PskDin.h"
#include "parties/PartyRecords.h"
#include "reference/CodePickers.h"
#include "revaluation/FileDebt.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be mapped into the register; nothing of it is written.
struct Refusal {
  QString reason;
};

QString twoDigits(qlonglong n) { return QString::number(n).rightJustified(2, u'0'); }
QString fiveDigits(qlonglong n) { return QString::number(n).rightJustified(5, u'0'); }

// A whole number written in a text ("0017", " 3"), or nullopt for an empty text or one that
// is not all digits.
std::optional<qlonglong> wholeNumber(const QVariant& value) {
  if (value.isNull()) return std::nullopt;
  const QString text = value.toString().trimmed();
  if (text.isEmpty()) return std::nullopt;
  for (const QChar c : text)
    if (!c.isDigit()) return std::nullopt;
  bool ok = false;
  const qlonglong n = text.toLongLong(&ok);
  return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

// A code or flag copied into a whole-number column: its number, Null when it holds none.
QVariant wholeOrNull(const QVariant& value) {
  const std::optional<qlonglong> n = wholeNumber(value);
  return n ? QVariant(*n) : QVariant();
}

// The kind of identity number in two digits ("0003" is "03"); empty stays empty.
QVariant zehoiOf(const QVariant& idK) {
  const std::optional<qlonglong> n = wholeNumber(idK);
  if (n) return twoDigits(*n);
  return idK.isNull() || idK.toString().trimmed().isEmpty() ? idK : QVariant(idK.toString().trimmed());
}

// The file type of the register from the execution-office kind K: 0 fixed sums "07", 1 bills
// "01", 2 "02", 3 "08", 4 "06", any other number "00". A kind that holds nothing gives no
// type; a kind that is not a number cannot be mapped.
std::optional<QString> sogTikOf(const QVariant& k) {
  if (k.isNull() || k.toString().trimmed().isEmpty()) return std::nullopt;
  const std::optional<qlonglong> n = wholeNumber(k);
  if (!n)
    throw Refusal{u"סוג התיק בהוצל\"פ (\"%1\") אינו מספר, ולכן אין לו סוג תיק במשרד."_s.arg(
        k.toString().trimmed())};
  switch (*n) {
    case 0: return u"07"_s;
    case 1: return u"01"_s;
    case 2: return u"02"_s;
    case 3: return u"08"_s;
    case 4: return u"06"_s;
    default: return u"00"_s;
  }
}

// The action code of a proceeding kind, or empty for a kind that yields no action.
QString actionOfProceeding(qlonglong kind) {
  if (kind >= 1 && kind <= 6) return u"031"_s;
  switch (kind) {
    case 14: return u"033"_s;
    case 21: return u"031"_s;
    case 50: return u"009"_s;
    case 52: return u"036"_s;
    case 56: return u"030"_s;
    case 58: return u"058"_s;
    case 59: return u"062"_s;
    case 60: return u"064"_s;
    case 61:
    case 62: return u"043"_s;
    case 73: return u"026"_s;
    case 78: return u"020"_s;
    default: return {};
  }
}

// The rows of one execution-office file, read from the communication side in the order
// they are written.
struct Source {
  Recordset tik, zoci, haiav, checks, pd, account, proceedings;
};

Source readSource(const QString& myTik) {
  const Paths& paths = ctx().paths;
  const Database kont = Database::open(paths.KontMdbPath);
  Source s;
  s.tik = kont.query(u"SELECT * FROM TIK WHERE NUM = ? ORDER BY rowid LIMIT 1"_s, {myTik});
  if (s.tik.eof()) return s;
  s.zoci = kont.query(u"SELECT * FROM ZOCI WHERE NUM_TIK = ? ORDER BY NUM, rowid"_s, {myTik});
  s.haiav = kont.query(u"SELECT * FROM HAIAV WHERE NUM_TIK = ? ORDER BY NUM, rowid"_s, {myTik});
  s.checks = kont.query(u"SELECT * FROM \"CHECK\" WHERE TIK_NUM = ? ORDER BY SHTAR_NUM, rowid"_s, {myTik});
  s.pd = kont.query(u"SELECT * FROM PD WHERE TIK_NUM = ? ORDER BY rowid LIMIT 1"_s, {myTik});
  s.account = kont.query(u"SELECT * FROM TNHSH WHERE TIK_NUM = ? ORDER BY TIMEX, rowid"_s, {myTik});
  const QString alichPath = paths.AlichMdbPath.isEmpty() ? paths.KontMdbPath : paths.AlichMdbPath;
  s.proceedings = Database::open(alichPath).query(
      u"SELECT * FROM ALICH WHERE TIK_NUM = ? ORDER BY NUM, rowid"_s, {myTik});
  return s;
}

// Everything the register gets for one file, before any of it is written.
struct Plan {
  std::optional<QString> sogTik;
  QVariant tarkab;
  QList<PersonValues> clients;  // the parties that come to the client rule; the last is the file's
  QList<QVariantMap> zocim, hiavim, checks, kranot, katzov, klali, peolot;
  std::optional<MeshkntDeed> deed;
  std::optional<QVariantMap> pskdin;
  // The account lines that became money actions: their line in the account and their code.
  QList<std::pair<int, QString>> moneyLines;
};

// A party's postal code as the register keeps one: the mail gives its five places blank when the
// party has none, and a blank is no code (Null), never a code of blanks.
QVariant postalCodeOf(const QVariant& mikud) {
  if (mikud.isNull()) return mikud;
  const QString code = mikud.toString().trimmed();
  return code.isEmpty() ? QVariant() : QVariant(code);
}

// The rows of the parties of one kind, ascending by their number, which they keep.
QList<QVariantMap> partyRows(Recordset& rows, bool debtors) {
  const QString what = debtors ? u"חייב"_s : u"זוכה"_s;
  const QString whats = debtors ? u"חייבים"_s : u"זוכים"_s;
  QList<QVariantMap> out;
  QStringList seen;
  for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
    QString num = rows.text(u"NUM"_s).trimmed();
    if (num.isEmpty()) throw Refusal{u"בתיק %1 ללא מספר."_s.arg(what)};
    // A party's number is kept in two digits ("01"), as every reader of the file looks for it.
    num = codeKey(num);
    if (num.size() > 2) throw Refusal{u"מספר ה%1 \"%2\" ארוך משתי ספרות."_s.arg(what, num)};
    if (seen.contains(num)) throw Refusal{u"בתיק שני %1 במספר %2."_s.arg(whats, num)};
    seen << num;
    // The identity number as every identity number is kept (trimmed): the office's searches
    // and the client rule compare it so.
    const QVariant id = rows.value(u"ID"_s);
    QVariantMap row{{u"NUMINTIK"_s, num},
                    {u"LNAME"_s, rows.value(u"L_NAME"_s)},
                    {u"FNAME"_s, rows.value(u"F_NAME"_s)},
                    {u"ID"_s, id.isNull() ? id : QVariant(TrimmedIdentity(id.toString()))},
                    {u"ZEHOI"_s, zehoiOf(rows.value(u"ID_K"_s))},
                    {u"STREET"_s, rows.value(u"ADDRES"_s)},
                    {u"CITY"_s, rows.value(u"ISHUV"_s)},
                    {u"MIKUD"_s, postalCodeOf(rows.value(u"MIKUD"_s))}};
    if (debtors) {
      row.insert(u"KSHEROT"_s, wholeOrNull(rows.value(u"KSHEROT_K"_s)));
      row.insert(u"SHTAHIM"_s, wholeOrNull(rows.value(u"SHTACHEM"_s)));
      row.insert(u"MEEN"_s, rows.value(u"MIN"_s));
      row.insert(u"LIDA"_s, rows.value(u"SHNAT_LIDA"_s));
      row.insert(u"HIAVAREV"_s, 1);
    }
    out << row;
  }
  return out;
}

// A party as a new client: names, identity number and address.
PersonValues clientOf(const QVariantMap& party) {
  return {{u"LNAME"_s, party.value(u"LNAME"_s)}, {u"FNAME"_s, party.value(u"FNAME"_s)},
          {u"ID"_s, party.value(u"ID"_s)},       {u"STREET"_s, party.value(u"STREET"_s)},
          {u"CITY"_s, party.value(u"CITY"_s)},   {u"MIKUD"_s, party.value(u"MIKUD"_s)}};
}

QVariantMap action(qlonglong number, const QString& code, const QVariant& hiavNum, const QVariant& date,
                   const QVariant& scom, const QVariant& sipor = {}) {
  if (number > 99999) throw Refusal{u"לתיק יותר מ-99999 פעולות."_s};
  return {{u"NUMINTIK"_s, fiveDigits(number)}, {u"CODEPEOLA"_s, code}, {u"HiavNum"_s, hiavNum},
          {u"TARPEOLA"_s, date},               {u"Scom"_s, scom},       {u"SIPOR"_s, sipor}};
}

// The principal lines (0000) of a bills file's account are the sum of its bills, which the
// file's cheques carry. A file whose account brings no bills keeps each line as a bill of its
// own (without a bill number); one whose bills do not add up to its principal lines is
// refused, naming both sums, rather than keep one debt or the other.
void planBillsPrincipal(Plan& plan, const QList<std::pair<int, QVariantMap>>& lines) {
  if (lines.isEmpty()) return;
  if (plan.checks.isEmpty()) {
    for (const auto& [line, row] : lines) {
      if (plan.checks.size() == 99) throw Refusal{u"לתיק יותר מ-99 שיקים ושטרות."_s};
      QVariantMap bill = row;
      bill.insert(u"NUMINTIK"_s, twoDigits(plan.checks.size() + 1));
      plan.checks << bill;
    }
    return;
  }
  double bills = 0.0, principal = 0.0;
  for (const QVariantMap& bill : std::as_const(plan.checks)) bills += bill.value(u"SCHOM"_s).toDouble();
  for (const auto& [line, row] : lines) principal += row.value(u"SCHOM"_s).toDouble();
  if (RoundCents(bills) != RoundCents(principal))
    throw Refusal{u"בתיק שטרות סכום השטרות (%1) שונה מסכום הקרן בדף החשבון (%2, שורה %3):"
                  u" אין לדעת מה מהם החוב."_s.arg(shortestNumberText(bills), shortestNumberText(principal))
                      .arg(lines.first().first)};
}

// The account: principal sums and actions. Actions are numbered through the account and then
// the proceedings without a reset; a row that yields nothing still uses its number. Each line
// lands where the file's type keeps it and counts as the execution-office card counts it: the
// principal (0000) in the type's principal table (a bills file's are its bills); an ordinary
// file's costs 0022 as principal kind 02, any other type's (a bills file's among them: its
// table holds bills only) as an expense; the judgment's attorney fee 0021 as an attorney fee in
// every type, at the amount the execution office counts; fees (0010 with a reference beginning
// "שכ", 0017) as attorney fees, expenses (other 0010, 0011, 0012) as expenses, 0018 as the
// opening fee; and every credit line, whatever its code, as a credit (087). The file then owes
// what the account's debits less its credits say.
void planAccount(Source& s, Plan& plan, qlonglong& peolaCounter) {
  // The account's actions are the file's main debtor's: its first debtor, or none when the file
  // brings no debtor (an action never names a debtor its file does not have).
  const QVariant accountDebtor =
      plan.hiavim.isEmpty() ? QVariant() : plan.hiavim.first().value(u"NUMINTIK"_s);
  // A file without a type is read as a general one: its principal is kept where it is read.
  const QString table = DebtTableOf(plan.sogTik.value_or(QString()));
  const bool ownKinds = table == u"KRANOT"_s;
  QList<std::pair<int, QVariantMap>> billLines;
  int kerenCounter = 0;
  bool openingWritten = false;
  Recordset& rows = s.account;
  int line = 0;
  for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
    ++line;
    ++peolaCounter;
    const std::optional<qlonglong> code = wholeNumber(rows.value(u"KOD_TNUA"_s));
    if (!code)
      throw Refusal{u"קוד התנועה \"%1\" בשורה %2 של דף החשבון אינו מספר."_s.arg(
          rows.text(u"KOD_TNUA"_s).trimmed())
                        .arg(line)};
    const QVariant date = rows.value(u"ERECH_DT"_s);
    const QVariant sum = rows.value(u"SCHUM"_s);
    const auto act = [&](const QString& actionCode, const QVariant& amount) {
      plan.peolot << action(peolaCounter, actionCode, accountDebtor, date, amount);
    };
    const auto money = [&](const QString& actionCode) {
      act(actionCode, sum);
      plan.moneyLines << std::pair{line, actionCode};
    };
    const auto keren = [&](const QString& kind) {
      if (table == u"CHECKS"_s) {
        billLines << std::pair{line, QVariantMap{{u"SCHOM"_s, sum}, {u"TARSHTAR"_s, date}}};
        return;
      }
      if (++kerenCounter > 99) throw Refusal{u"לתיק יותר מ-99 קרנות."_s};
      const QString num = twoDigits(kerenCounter);
      if (table == u"KRANOT_KATZOV"_s) {
        plan.katzov << QVariantMap{{u"NUMINTIK"_s, num},
                                   {u"SOGKRN"_s, kind},
                                   {u"SCHOM"_s, sum},
                                   {u"KERENDATE"_s, date},
                                   {u"SHITAHISH"_s, u"0"_s}};
      } else if (table == u"KRANOT_KLALI"_s || table == u"KRANOT_TVEA"_s) {
        plan.klali << QVariantMap{{u"NUMINTIK"_s, num},
                                  {u"SOGHOV"_s, kind},
                                  {u"SCHOM"_s, sum},
                                  {u"TARKEREN"_s, date},
                                  {u"SHITATHISHOV"_s, u"0"_s}};
      } else if (table == u"MESHKNT"_s) {
        if (plan.deed)
          throw Refusal{u"בתיק משכנתא שטר חוב אחד, ובדף החשבון יותר משורת קרן אחת (שורה %1)."_s.arg(line)};
        MeshkntDeed deed;
        deed.sum = sum.toDouble();
        deed.date = dateFromStorage(date);
        deed.joinMonths = u"00"_s;
        plan.deed = deed;
      } else {
        plan.kranot << QVariantMap{{u"NUMINTIK"_s, num},
                                   {u"SOGKRN"_s, kind},
                                   {u"SCHOM"_s, sum},
                                   {u"TARKEREN"_s, date},
                                   {u"SHITATHISHOV"_s, 0}};
      }
    };
    // A credit lowers the debt whatever its code: the execution-office balance is its debits
    // less its credits, so a credit on the principal, on a fee or an "other credit" (0016)
    // reaches the file as a credit, never as one more principal or charge.
    if (rows.text(u"SUG_TNUA"_s).trimmed() == u"זיכוי"_s) {
      money(u"087"_s);
      continue;
    }
    switch (*code) {
      case 0: keren(u"01"_s); break;
      case 17: {
        // The opening of the execution-office file is one action, for the debt at opening;
        // a further opening row brings only its fee.
        if (!openingWritten) {
          const std::optional<double> debt = numericValue(s.tik.text(u"S_HOV_IN_P"_s));
          if (!debt)
            throw Refusal{u"סכום החוב בפתיחת התיק (\"%1\") חסר או אינו מספר."_s.arg(
                s.tik.text(u"S_HOV_IN_P"_s).trimmed())};
          act(u"021"_s, *debt);
          openingWritten = true;
        }
        ++peolaCounter;
        money(u"028"_s);
        break;
      }
      case 18:
        money(u"083"_s);
        break;
      case 10:
        money(rows.text(u"ASMACHTA"_s).trimmed().startsWith(u"שכ"_s) ? u"029"_s : u"086"_s);
        break;
      case 11:
      case 12:
        money(u"086"_s);
        break;
      case 21:  // the judgment's attorney fee, counted by the execution office as it stands
        // A principal of kind 03 is a fee the debt adds VAT to; this one is a fee in full.
        money(u"029"_s);
        break;
      case 22:  // the judgment's costs
        if (ownKinds)
          keren(u"02"_s);
        else
          money(u"086"_s);
        break;
      default:  // other debits (0015, 0016, the differences the register grows itself) add nothing
        break;
    }
  }
  planBillsPrincipal(plan, billLines);
}

// Every action the file became must show on the new file's card, which lists an action only
// under a code of the file type's action list: each code must stand in that list, and a money
// action's code with a debit or credit class, so that no part of the debt is carried as nothing.
// A file that would not is refused, naming the line or the codes.
void checkActionCodes(const Plan& plan) {
  const QString list = ActionListType(plan.sogTik.value_or(QString()));
  const Database db = Database::open(ctx().paths.MainMdbPath);
  for (const auto& [line, code] : plan.moneyLines) {
    const QVariant hatakh = db.scalar(
        u"SELECT Hatakh FROM SOGPEOLA WHERE SOG_TIK = ? AND CODE = ? ORDER BY rowid LIMIT 1"_s, {list, code});
    const QString c = hatakh.toString().trimmed();
    if (c != u"ts"_s && c != u"hz"_s && c != u"ag"_s && c != u"s1"_s && c != u"s2"_s)
      throw Refusal{
          u"שורה %1 של דף החשבון נרשמת בקוד פעולה %2, שאינו מוגדר במשרד כפעולה כספית לסוג תיק %3;"
          u" יש להגדיר אותו בטבלת סוגי הפעולות."_s.arg(line)
              .arg(code, list)};
  }
  QStringList missing;
  for (const QVariantMap& peola : plan.peolot) {
    const QString code = peola.value(u"CODEPEOLA"_s).toString();
    if (!missing.contains(code) &&
        db.scalar(u"SELECT 1 FROM SOGPEOLA WHERE SOG_TIK = ? AND CODE = ? LIMIT 1"_s, {list, code}).isNull())
      missing << code;
  }
  if (!missing.isEmpty())
    throw Refusal{u"הפעולות שהתיק מביא נרשמות בקודי פעולה שאינם מוגדרים במשרד לסוג תיק %1: %2;"
                  u" בלעדיהם לא היו מוצגות בכרטיס התיק. יש להגדיר אותם בטבלת סוגי הפעולות."_s.arg(
                      list, missing.join(u", "_s))};
}

void planProceedings(Source& s, Plan& plan, qlonglong& peolaCounter) {
  Recordset& rows = s.proceedings;
  for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
    ++peolaCounter;
    const std::optional<qlonglong> kind = wholeNumber(rows.value(u"K"_s));
    if (!kind) continue;  // a proceeding of no known kind yields no action
    const QString code = actionOfProceeding(*kind);
    if (code.isEmpty()) continue;
    const QVariant date = rows.value(*kind == 78 ? u"MESIRA_DT"_s : u"BAKASHA_DT"_s);
    // The proceeding's debtor in the form the file's debtors are kept in.
    QVariant debtor = rows.value(u"H_NUM"_s);
    if (!debtor.isNull()) debtor = codeKey(debtor.toString().trimmed());
    plan.peolot << action(peolaCounter, code, debtor, date, 0.0, rows.value(u"FILLER"_s));
  }
}

Plan makePlan(Source& s, const QString& officeOdNum) {
  Plan plan;
  plan.sogTik = sogTikOf(s.tik.value(u"K"_s));
  plan.tarkab = s.tik.value(u"OPEN_DT"_s);
  plan.zocim = partyRows(s.zoci, false);
  plan.hiavim = partyRows(s.haiav, true);

  // Whose side the office is on decides who the client is.
  const bool creditorSide = s.tik.text(u"OD_NUM"_s).trimmed() == officeOdNum;
  if (creditorSide) {
    // The client is the file's creditor: its lowest-numbered one, "01" when the file has it.
    if (plan.zocim.isEmpty()) throw Refusal{u"המשרד מייצג את הזוכים בתיק, אך אין בו זוכה שיהיה הלקוח."_s};
    plan.clients << clientOf(plan.zocim.first());
  } else {
    s.haiav.moveFirst();
    for (const QVariantMap& debtor : std::as_const(plan.hiavim)) {
      if (s.haiav.text(u"OD_NUM"_s).trimmed() == officeOdNum) plan.clients << clientOf(debtor);
      s.haiav.moveNext();
    }
    if (plan.clients.isEmpty())
      throw Refusal{u"עורך הדין של התיק אינו המשרד ואף לא של אחד מהחייבים: אין בתיק צד שיהיה הלקוח."_s};
  }

  int i = 0;
  for (s.checks.moveFirst(); !s.checks.eof(); s.checks.moveNext()) {
    if (++i > 99) throw Refusal{u"לתיק יותר מ-99 שיקים ושטרות."_s};
    plan.checks << QVariantMap{{u"NUMINTIK"_s, twoDigits(i)},
                               {u"SHTARNUM"_s, s.checks.value(u"SHTAR_NUM"_s)},
                               {u"SCHOM"_s, s.checks.value(u"SHTAR_SCHO"_s)},
                               {u"TARSHTAR"_s, s.checks.value(u"SHTAR_DT"_s)},
                               {u"BANK"_s, s.checks.value(u"BANK_NUM"_s)},
                               {u"SNIF"_s, s.checks.value(u"SNIF_NUM"_s)},
                               {u"HESHBON"_s, s.checks.value(u"HESHB_NUM"_s)}};
  }

  if (!s.pd.eof()) {
    s.pd.moveFirst();
    // The register keeps the court-file number as a number, as the judgment window stores it.
    const std::optional<double> courtNumber = CourtFileNumber(s.pd.text(u"BM_TIK_NUM"_s));
    const QVariant tikBitMish = courtNumber ? QVariant(*courtNumber) : QVariant();
    plan.pskdin = QVariantMap{{u"TIKBITMISH"_s, tikBitMish},
                              {u"Year"_s, s.pd.value(u"YEAR"_s)},
                              {u"SOGBITMISHPT"_s, s.pd.value(u"BMSH_K"_s)},
                              {u"TARPSK"_s, s.pd.value(u"PD_DT"_s)},
                              {u"CODEPSK"_s, wholeOrNull(s.pd.value(u"PD_K"_s))},
                              {u"IKUL_ZMANI"_s, wholeOrNull(s.pd.value(u"IKUL_ZMANI"_s))},
                              {u"SOGTIKBITMISHPT"_s, s.pd.value(u"BM_SUG_TIK"_s)}};
  }

  qlonglong peolaCounter = 0;
  planAccount(s, plan, peolaCounter);
  planProceedings(s, plan, peolaCounter);
  checkActionCodes(plan);
  return plan;
}

// The client of a party: the register's client with the same identity number, or a new client
// numbered after the highest client number (the phone-book contacts keep their own range from
// 900001 apart). A phone-book contact of that number is no client and does not take the file.
// A party without an identity number always becomes a new client, so that it never takes
// someone else's.
std::pair<QString, bool> findOrMakeClient(const Database& db, const PersonValues& party) {
  QString id;
  for (const auto& [field, value] : party)
    if (field == u"ID"_s) id = value.toString().trimmed();
  if (IdentityNamesSomeone(id)) {
    // Both sides as nine digits: a client kept as "11111111" is the creditor "011111111".
    const QVariant num =
        db.scalar(u"SELECT NUM FROM LAKOH WHERE %1 = ? AND %2 ORDER BY NUM LIMIT 1"_s.arg(IdentityKeySql(u"ID"_s),
                                                                                        LakohClientSql()),
                  {IdentityKey(id)});
    if (num.isValid() && !num.isNull()) return {num.toString(), false};
  }
  const QString num = NextLakohNum(db.path());
  if (num.size() > 6) throw GviaError(err::General, u"אין מספר לקוח פנוי: המספר הגבוה הוא כבר 999999."_s);
  PersonValues values{{u"NUM"_s, num}};
  values += party;
  values.append({u"Simon2"_s, u"0"_s});
  if (SavePerson(db.path(), kLakohTable, true, num, values) != PersonSave::Added)
    throw GviaError(err::General, u"מספר הלקוח %1 נתפס בינתיים."_s.arg(num));
  return {num, true};
}

struct Stages {
  const TransfareProgress& progress;
  void operator()(const QString& stage, int done, int total) const {
    if (progress) progress(stage, done, total);
  }
};

void writePlan(const Database& db, const QString& myTik, const QString& officeOdNum, const Plan& plan,
               TransfareOutcome& out, const Stages& stage) {
  const QString mainPath = db.path();
  out.tikNum = NextTikNum(mainPath);

  stage(u"זוכים"_s, 0, int(plan.zocim.size()));
  for (const PersonValues& party : plan.clients) {
    const auto [num, made] = findOrMakeClient(db, party);
    out.lakohNum = num;
    out.newClient = out.newClient || made;
  }

  TikRecord tik;
  tik.TikNum = out.tikNum;
  if (plan.sogTik) tik.Sog_Tik = *plan.sogTik;
  tik.TARKAB = plan.tarkab;
  tik.TikHozlp = myTik;
  // The office's lawyer as its data names him; the sender number is his licence, no lawyer's number.
  tik.AodNum = OfficeLawyerRow(db);
  tik.LAKOHNUM = out.lakohNum;
  if (AddTik(mainPath, tik) != TikSave::Saved)
    throw GviaError(err::General, u"מספר התיק %1 נתפס בינתיים."_s.arg(out.tikNum));

  const auto addRows = [&](const QString& caption, const QList<QVariantMap>& rows, int& count,
                           const std::function<bool(const QVariantMap&)>& add) {
    stage(caption, 0, int(rows.size()));
    for (QVariantMap row : rows) {
      row.insert(u"TIKNUM"_s, out.tikNum);
      if (!add(row))
        throw GviaError(err::General, u"המספר %1 כבר תפוס בתיק %2 (%3)."_s.arg(
                                          row.value(u"NUMINTIK"_s).toString(), out.tikNum, caption));
      stage(caption, ++count, int(rows.size()));
    }
  };
  addRows(u"זוכים"_s, plan.zocim, out.zocim, [](const QVariantMap& r) { return AddParty(PartyKind::Zoci, r); });
  addRows(u"חייבים"_s, plan.hiavim, out.hiavim, [](const QVariantMap& r) { return AddParty(PartyKind::Hiav, r); });
  addRows(u"שיקים"_s, plan.checks, out.checks, [](const QVariantMap& r) { return checksRows().add(r, true); });
  if (plan.pskdin) {
    QVariantMap row = *plan.pskdin;
    row.insert(u"TikNum"_s, out.tikNum);
    stage(u"פס'ד"_s, 0, 1);
    AddPskDin(row);
    stage(u"פס'ד"_s, ++out.pskdin, 1);
  }
  addRows(u"דף חשבון"_s, plan.kranot, out.kranot, [](const QVariantMap& r) { return kranotRows().add(r); });
  addRows(u"דף חשבון"_s, plan.katzov, out.kranot,
          [](const QVariantMap& r) { return kranotKatzovRows().add(r); });
  const NumberedRows& general =
      plan.sogTik && DebtTableOf(*plan.sogTik) == u"KRANOT_TVEA"_s ? kranotTveaRows() : kranotKlaliRows();
  addRows(u"דף חשבון"_s, plan.klali, out.kranot, [&general](const QVariantMap& r) { return general.add(r); });
  if (plan.deed) {
    MeshkntDeed deed = *plan.deed;
    deed.tikNum = out.tikNum;
    stage(u"דף חשבון"_s, 0, 1);
    if (!SaveMeshkntDeed(deed, std::nullopt))
      throw GviaError(err::General, u"לתיק %1 כבר נרשם שטר בינתיים."_s.arg(out.tikNum));
    stage(u"דף חשבון"_s, ++out.kranot, 1);
  }
  const auto addAction = [&](const QVariantMap& r) {
    AddActionRow(mainPath, r.value(u"TIKNUM"_s).toString(), r.value(u"NUMINTIK"_s).toString(),
                 r.value(u"CODEPEOLA"_s).toString(), r.value(u"HiavNum"_s), r.value(u"TARPEOLA"_s),
                 r.value(u"Scom"_s), r.value(u"SIPOR"_s));
    return true;
  };
  addRows(u"פעולות"_s, plan.peolot, out.peolot, addAction);
}

}  // namespace

int TransfareRun::count(TransfareOutcome::Kind kind) const {
  int n = 0;
  for (const TransfareOutcome& f : files)
    if (f.kind == kind) ++n;
  return n;
}

QString TransfareRun::summary() const {
  using K = TransfareOutcome::Kind;
  const int done = count(K::Transferred);
  constexpr int kMaxLines = 30;
  const auto listOf = [this](bool transferred) {
    QStringList lines;
    int left = 0;
    for (const TransfareOutcome& f : files) {
      if ((f.kind == K::Transferred) != transferred) continue;
      if (lines.size() == kMaxLines) {
        ++left;
        continue;
      }
      QString line = formatTikHozlp(f.tikHozlp) + u" - "_s;
      switch (f.kind) {
        case K::Transferred:
          line += u"תיק %1, לקוח %2"_s.arg(f.tikNum, f.lakohNum);
          break;
        case K::AlreadyInRegister:
          line += u"כבר קיים במשרד כתיק %1"_s.arg(f.tikNum);
          break;
        case K::Refused:
        case K::Failed:
          line += f.reason;
          break;
      }
      lines << line;
    }
    if (left > 0) lines << u"ועוד %1 תיקים."_s.arg(left);
    return lines;
  };
  if (done == files.size() && done > 0) {
    QStringList lines{u"העברת התיקים הסתיימה בהצלחה!"_s, u"הועברו %1 תיקים:"_s.arg(done)};
    return (lines + listOf(true)).join(u'\n');
  }
  QStringList lines{u"הועברו %1 תיקים מתוך %2."_s.arg(done).arg(files.size()),
                    u"לא הועברו %1 תיקים:"_s.arg(files.size() - done)};
  lines += listOf(false);
  if (done > 0) {
    lines << QString() << u"הועברו:"_s;
    lines += listOf(true);
  }
  return lines.join(u'\n');
}

QString ReadOfficeOdNum() {
  const QVariant od = Database::open(ctx().paths.KontMdbPath)
                          .scalar(u"SELECT OD_NUM FROM INFORM ORDER BY rowid LIMIT 1"_s);
  return od.isValid() && !od.isNull() ? od.toString().trimmed() : QString();
}

QString TransfareFilesSql() {
  return u"SELECT TIK.NUM AS NUM, TIK.SIMON AS SIMON, ZOCI.L_NAME AS ZOCI_L_NAME, ZOCI.F_NAME AS ZOCI_F_NAME, "
         "HAIAV.L_NAME AS HAIAV_L_NAME, HAIAV.F_NAME AS HAIAV_F_NAME, ZOCI.NUM AS ZOCI_NUM, "
         "HAIAV.NUM AS HAIAV_NUM "
         "FROM TIK"_s +
         FirstPartyJoin(u"ZOCI"_s, u"TIK.NUM"_s, {}, u"NUM_TIK"_s, u"NUM"_s) +
         FirstPartyJoin(u"HAIAV"_s, u"TIK.NUM"_s, {}, u"NUM_TIK"_s, u"NUM"_s) +
         u" WHERE TIK.SIMON IS NULL ORDER BY TIK.NUM ASC"_s;
}

TransfareOutcome Transfare(const QString& myTik, const QString& officeOdNum, const TransfareProgress& progress) {
  using K = TransfareOutcome::Kind;
  TransfareOutcome out;
  out.tikHozlp = myTik;
  try {
    const Database db = Database::open(ctx().paths.MainMdbPath);
    const auto alreadyThere = [&] {
      const QVariant tik =
          db.scalar(u"SELECT TikNum FROM TIKIM WHERE TikHozlp = ? ORDER BY TikNum LIMIT 1"_s, {myTik});
      if (!tik.isValid() || tik.isNull()) return false;
      out.kind = K::AlreadyInRegister;
      out.tikNum = tik.toString();
      return true;
    };
    if (alreadyThere()) return out;

    Source source = readSource(myTik);
    if (source.tik.eof()) {
      out.kind = K::Refused;
      out.reason = u"התיק אינו קיים במאגר התקשורת."_s;
      return out;
    }
    if (officeOdNum.trimmed().isEmpty()) {
      out.kind = K::Refused;
      out.reason = u"מספר עורך הדין של המשרד בהוצל\"פ אינו רשום בהגדרות התקשורת."_s;
      return out;
    }
    const Plan plan = makePlan(source, officeOdNum.trimmed());

    Transaction transaction(db, Transaction::Mode::Immediate);
    // Another workstation may have transferred the file since the first look.
    if (alreadyThere()) return out;
    writePlan(db, myTik, officeOdNum.trimmed(), plan, out, Stages{progress});
    transaction.commit();
    out.kind = K::Transferred;
  } catch (const Refusal& r) {
    out = TransfareOutcome{myTik, K::Refused, {}, {}, false, r.reason};
  } catch (const GviaError& e) {
    out = TransfareOutcome{myTik, K::Failed, {}, {}, false, e.description()};
  }
  return out;
}

}  // namespace gvia
