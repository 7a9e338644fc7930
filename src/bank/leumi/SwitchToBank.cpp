#include "bank/leumi/SwitchToBank.h"

#include <QHash>
#include <cmath>
#include <optional>

#include "actions/ActionRecord.h"
#include "bank/leumi/BankFiles.h"
#include "core/data/ActionRows.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/data/SchemaHelpers.h"
#include "core/errors/GviaError.h"
#include "core/input/InputChecks.h"
#include "revaluation/FileDebt.h"

namespace gvia {

using namespace Qt::StringLiterals;

Recordset SwitchCandidates(const QString& mainPath) {
  return Database::open(mainPath).query(
      u"SELECT TIKIM.TikNum, TIKIM.TIKHOZLP, TIKIM.Sog_Tik, TIKIM.MAFTEH, ZOCIM.LNAME AS ZLNAME,"
      " ZOCIM.FNAME AS ZFNAME, HIAVIM.LNAME AS HLNAME, HIAVIM.FNAME AS HFNAME"
      // Each file once, with its lowest-numbered creditor and debtor ("01" when it has them):
      // a file whose "01" was deleted is a candidate all the same.
      " FROM TIKIM"_s +
      FirstPartyJoin(u"ZOCIM"_s, u"TIKIM.TikNum"_s) + FirstPartyJoin(u"HIAVIM"_s, u"TIKIM.TikNum"_s) +
      u" WHERE TIKIM.Sog_Tik IN ('01','02','03','04','05','06','07') AND ZOCIM.rowid IS NOT NULL"
      " AND HIAVIM.rowid IS NOT NULL ORDER BY TIKIM.TikNum"_s);
}

namespace {

bool digitsOnly(const QString& t) {
  if (t.isEmpty()) return false;
  for (QChar c : t)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// The keyword's refusal, or an empty text when it holds a bank number.
QString keywordRefusal(const QString& tikNum, const QVariant& mafteh) {
  const QString head = u"בתיק פנימי מספר: "_s + tikNum;
  if (mafteh.isNull() || mafteh.toString().trimmed().isEmpty())
    return head + u"  חסר מס' תיק בנק שנשמר ב- 'מילת מפתח'"_s;
  const QString k = mafteh.toString().trimmed();
  if (!digitsOnly(k)) return head + u"  ערך לא נומרי למס' תיק בנק שנשמר ב- 'מילת מפתח'"_s;
  if (k.size() < 10)
    return head + u"  מס' תיק בנק קטן מ 10 ספרות שנשמר ב- 'מילת מפתח':\n0000000000\nמס' תיק סניף"_s;
  return {};
}

// Where an ordinary file's principal kind goes in a bank file when it is no bank debt: the
// account class of the bank's actions that counts it, the ordinary code of that class whose
// bank code is taken first, and the names a refusal gives.
struct BankClass {
  QString hatakh;
  QString ordinaryCode;
  QString kindName;
  QString className;
};
const BankClass* bankClassOfKind(const QString& kind) {
  static const BankClass costs{u"hz"_s, u"086"_s, u"הוצאות משפט"_s, u"הוצאות"_s};
  static const BankClass fee{u"s1"_s, u"028"_s, u"שכר טרחת עו\"ד"_s, u"שכר טרחה"_s};
  if (kind == u"02"_s) return &costs;
  if (kind == u"03"_s) return &fee;
  return nullptr;
}

// The bank files' action code of the class: the bank code of the class's own ordinary code when
// the list holds it with that class, else the lowest code of the class; empty when none.
QString bankCodeOfClass(const Database& db, const BankClass& c) {
  return db
      .scalar(u"SELECT CODE FROM SOGPEOLA WHERE SOG_TIK = '77' AND trim(Hatakh) = ? ORDER BY CODE <> ?, CODE LIMIT 1"_s,
              {c.hatakh, SwitchPeolaToBank(c.ordinaryCode)})
      .toString();
}

// A principal carried as an action of the bank file.
struct CarriedApart {
  QString code;
  QVariant date;
  double sum = 0;
  QVariant sipor;
};

// How one file's conversion ended.
struct OneFile {
  QString refusal;  // why it was refused (nothing written); empty otherwise
  std::optional<SwitchDebtChange> change;  // its debt to today moved
  bool pending = false;  // the change is not the one accepted: nothing written, ask first
  bool gone = false;     // the file's type changed since it was read (converted meanwhile)
};

bool sameChange(const SwitchDebtChange& a, const SwitchDebtChange& b) {
  return std::abs(a.before - b.before) < 0.005 && std::abs(a.after - b.after) < 0.005;
}

// Converts one file in one transaction. Returns the refusal when the bank number of its keyword
// is tied to another internal file already, or when a principal has no place in the bank file
// (nothing is written then). A file whose debt to today the conversion changes is kept only when
// `keepAnyChange` or when the change is the one `accepted`; else nothing is written and the
// change comes back pending, so that the office is asked with no transaction open.
OneFile convertOne(const QString& mainPath, const Database& db, const QString& tikNum, const QVariantList& tik,
                   const std::optional<SwitchDebtChange>& accepted, bool keepAnyChange) {
  OneFile result;
  const auto refuse = [&result](const QString& why) {
    result.refusal = why;
    return result;
  };
  // tik: Sog_Tik, MAFTEH, TARKAB
  const QString sogTik = tik.at(0).toString();
  const QString keyword = tik.at(1).toString().trimmed();
  const QString branch = keyword.left(3);
  const QString bankNumber = keyword.mid(3, 7);
  Transaction tx(db, Transaction::Mode::Immediate);
  if (db.scalar(u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = ?"_s, {tikNum}).toString() != sogTik) {
    result.gone = true;
    return result;
  }
  const QString other = FileTiedToBankNumber(db, bankNumber, branch, tikNum);
  if (!other.isEmpty())
    return refuse(u"בתיק פנימי מספר: "_s + tikNum + u"  "_s + BankNumberTakenMessage(bankNumber, branch, other, tikNum) +
                  u" התיק לא הומר."_s);
  // Every money action must count in the bank file as it counted here: an action whose code has
  // an account class in the file's list and that would become the bank's "other action" (051),
  // which counts as nothing, stops the conversion by name.
  const Recordset money = db.query(
      u"SELECT PEOLOT.NUMINTIK, PEOLOT.CODEPEOLA FROM PEOLOT INNER JOIN SOGPEOLA"
      " ON SOGPEOLA.CODE = PEOLOT.CODEPEOLA AND SOGPEOLA.SOG_TIK = '01'"
      " WHERE PEOLOT.TIKNUM = ? AND SOGPEOLA.Hatakh IS NOT NULL AND trim(SOGPEOLA.Hatakh) <> ''"
      " ORDER BY PEOLOT.NUMINTIK"_s,
      {tikNum});
  for (const QVariantList& a : money.rows()) {
    const QString code = a.at(1).toString();
    if (SwitchPeolaToBank(code) == u"051"_s)
      return refuse(u"בתיק פנימי מספר: "_s + tikNum + u"  הפעולה "_s + a.at(0).toString() + u" (קוד "_s + code +
                    u") היא פעולה כספית שאין לה קוד מקביל ברשימת הפעולות של הבנק. התיק לא הומר."_s);
  }
  // The balance to today as the card shows it now, to be compared with the bank file's.
  const double before = ReadFileDebt(mainPath, tikNum, sogTik, true).YetraToday();

  // The principal from the table of the file's type: a bills file's cheques, an ordinary file's
  // principal sums, a fixed-sum file's sums. An ordinary file's legal costs (kind 02) and
  // attorney fee (kind 03, with its VAT) are no bank debt: the bank file keeps them as its
  // expenses and attorney fees, actions of those classes, so the card and the status file count
  // them there as they were counted here.
  double total = 0;
  const int type = sogTik.toInt();
  QList<CarriedApart> apart;
  if (type >= 1 && type <= 7) {
    const bool checks = type == 1;
    const bool katzov = type == 7;
    const Recordset src = db.query(
        checks ? u"SELECT * FROM CHECKS WHERE TIKNUM = ? ORDER BY NUMINTIK ASC"_s
        : katzov
            ? u"SELECT *, KERENDATE AS TARKEREN FROM KRANOT_KATZOV WHERE TIKNUM = ? ORDER BY NUMINTIK ASC"_s
            : u"SELECT * FROM KRANOT WHERE TIKNUM = ? ORDER BY NUMINTIK ASC"_s,
        {tikNum});
    for (Recordset r = src; !r.eof(); r.moveNext()) {
      const auto text = [&](const QString& f) {
        const QVariant v = r.fieldIndex(f) >= 0 ? r.value(f) : QVariant();
        return v.isNull() || v.toString().isEmpty() ? QVariant() : v;
      };
      if (!checks && !katzov) {
        const QString kind = r.text(u"SOGKRN"_s).trimmed();
        if (const BankClass* c = bankClassOfKind(kind)) {
          // A sum of nothing is nothing to carry.
          if (r.isNull(u"SCHOM"_s) || r.toDouble(u"SCHOM"_s) == 0.0) continue;
          const QString code = bankCodeOfClass(db, *c);
          if (code.isEmpty())
            return refuse(u"בתיק פנימי מספר: "_s + tikNum + u"  לקרן מס' "_s + r.text(u"NUMINTIK"_s) + u" ("_s +
                          c->kindName + u") אין קוד פעולה של "_s + c->className +
                          u" ברשימת הפעולות של הבנק, ולכן אין לה מקום בתיק הבנק. התיק לא הומר."_s);
          apart << CarriedApart{code, r.value(u"TARKEREN"_s),
                                r.toDouble(u"SCHOM"_s) * PrincipalVatFactor(u"KRANOT"_s, kind), text(u"REM"_s)};
          continue;
        }
      }
      QVariantMap row{{u"TIKNUM"_s, tikNum},
                      {u"NUMINTIK"_s, r.value(u"NUMINTIK"_s)},
                      {u"SOGHOV"_s, checks ? u"5"_s : u"1"_s},
                      {u"TARKEREN"_s, r.value(checks ? u"TARSHTAR"_s : u"TARKEREN"_s)},
                      {u"SCHOM"_s, r.value(u"SCHOM"_s)},
                      {u"SCHOM_MATBEA"_s, 0.0},
                      {u"MATBEA"_s, u"0"_s},
                      {u"SIPOR"_s, text(u"REM"_s)},
                      {u"SHITATHISHOV"_s, u"4"_s}};
      if (checks) {
        row.insert(u"BANK"_s, text(u"BANK"_s));
        row.insert(u"SNIF"_s, text(u"SNIF"_s));
        row.insert(u"HISHBON"_s, text(u"HESHBON"_s));
        row.insert(u"SHTARNUM"_s, text(u"SHTARNUM"_s));
      }
      db.insertRow(u"KRANOT_TVEA"_s, row);
      total += r.toDouble(u"SCHOM"_s);
    }
  }
  const Recordset debtor = db.query(
      u"SELECT LNAME, FNAME FROM HIAVIM WHERE TIKNUM = ? ORDER BY NUMINTIK ASC LIMIT 1"_s, {tikNum});
  QString name;
  if (!debtor.eof()) {
    if (!debtor.isNull(u"LNAME"_s)) name = debtor.text(u"LNAME"_s);
    if (!debtor.isNull(u"FNAME"_s)) name += u' ' + debtor.text(u"FNAME"_s);
  }
  name = name.left(20);
  if (name.isEmpty()) name = u" "_s;
  QString civil = u"000000"_s;
  const Recordset psk = db.query(u"SELECT TIKBITMISH, Year FROM PSKDIN WHERE TIKNUM = ? ORDER BY rowid LIMIT 1"_s,
                                 {tikNum});
  if (!psk.eof()) {
    const auto leading = [](const QVariant& v) {
      const QString t = v.toString().trimmed();
      qsizetype n = 0;
      while (n < t.size() && t.at(n).isDigit()) ++n;
      return t.left(n).isEmpty() ? 0LL : t.left(n).toLongLong();
    };
    if (!psk.isNull(u"TIKBITMISH"_s)) {
      civil = QString::number(leading(psk.value(u"TIKBITMISH"_s))).rightJustified(4, u'0');
      // The bank's form is the court file then the year's last two digits: 123 of 2009 is
      // 012309, whether the year was stored in four digits or in two.
      if (!psk.isNull(u"Year"_s)) civil += YearLastTwoDigits(psk.text(u"Year"_s)).rightJustified(2, u'0');
    }
  }
  db.insertRow(u"BANK_11"_s, {{u"TIKNUM"_s, tikNum},
                              {u"NUMTIK"_s, bankNumber},
                              {u"TIKSIDORI"_s, branch},
                              {u"HALIKH"_s, u"2"_s},
                              {u"RECV_DATE"_s, tik.at(2)},
                              {u"NAME_NETVA"_s, name},
                              {u"SNIF_CODE"_s, branch},
                              {u"SCHOM_TVEA"_s, 0.0},
                              {u"SCHOM_HOV"_s, total},
                              {u"SOG_TIK"_s, u"1"_s},
                              {u"SHITAT_ZEHOI"_s, u"1"_s},
                              {u"TIKIZRAHI"_s, civil}});
  db.exec(u"UPDATE TIKIM SET Sog_Tik = '77', TIK_BANK = 1, KISHOR = ? WHERE TikNum = ?"_s,
          {bankNumber + u'/' + branch, tikNum});
  // Every action takes the bank list's code through the ledger's one writer: a code that list
  // lacks (an office's bank list loaded without it) leaves the file as it was, named, rather
  // than an action the bank file's card would never show. The transaction is rolled back.
  const Recordset acts = db.query(u"SELECT rowid, CODEPEOLA, NUMINTIK FROM PEOLOT WHERE TIKNUM = ?"_s, {tikNum});
  QString action;  // the number of the action being recoded, for the refusal
  try {
    for (const QVariantList& a : acts.rows()) {
      action = a.at(2).toString();
      WriteActionCode(db, a.at(0), tikNum, SwitchPeolaToBank(a.at(1).toString()));
    }
    action.clear();
    // The costs and fees carried apart, already in the bank's codes, after the file's own actions.
    for (const CarriedApart& a : apart)
      AddActionRow(mainPath, tikNum, NextActionNumber(mainPath, tikNum), a.code, QVariant(), a.date, a.sum, a.sipor);
  } catch (const ActionCodeRefused& refused) {
    return refuse(u"בתיק פנימי מספר: "_s + tikNum + (action.isEmpty() ? QString() : u"  הפעולה "_s + action) +
                  u"  קוד הפעולה "_s + refused.code() + u" אינו קיים ברשימת הפעולות של הבנק (77), ופעולה בקוד זה לא הייתה מופיעה בכרטיס התיק. התיק לא הומר."_s);
  }
  // The bank file's balance to today, read in this transaction as the card will read it. A
  // principal that grew by its method stands at its nominal now: the office is told the change
  // before the file is kept, and may leave the file as it was.
  const double after = ReadFileDebt(mainPath, tikNum, u"77"_s, true).YetraToday();
  if (std::abs(after - before) >= 0.005) {
    result.change = SwitchDebtChange{tikNum, before, after};
    if (!keepAnyChange && !(accepted && sameChange(*accepted, *result.change))) {
      result.pending = true;
      return result;  // rolled back
    }
  }
  tx.commit();
  return result;
}

}  // namespace

SwitchResult ConvertFilesToBank(const QString& mainPath, const QStringList& tikNums,
                                const std::function<void(int)>& progress,
                                const std::function<bool(const SwitchDebtChange&)>& acceptChange) {
  if (!TableExists(mainPath, u"BANK_11"_s) || !TableExists(mainPath, u"KRANOT_TVEA"_s) ||
      !FieldExists(mainPath, u"TIKIM"_s, u"TIK_BANK"_s))
    throw GviaError(err::General, u"טבלאות הבנק עדיין לא נבנו: יש להפעיל קודם את \"בניית טבלאות הבנק\"."_s);
  const Database db = Database::open(mainPath);
  SwitchResult result;
  int seen = 0;
  for (const QString& tikNum : tikNums) {
    if (progress) progress(++seen);
    const Recordset t = db.query(u"SELECT Sog_Tik, MAFTEH, TARKAB FROM TIKIM WHERE TikNum = ?"_s, {tikNum});
    if (t.eof()) continue;
    const QVariantList tik = t.rows().first();
    const int type = tik.at(0).toString().toInt();
    if (tik.at(0).toString() == u"77"_s || type < 1 || type > 7) continue;
    OneFile one{keywordRefusal(tikNum, tik.at(1)), {}, false};
    bool declined = false;
    if (one.refusal.isEmpty()) {
      try {
        // A change is asked about with no transaction open, then the file is converted again
        // and kept when its change is still the one accepted (another workstation may have
        // changed the file meanwhile: then it is asked about again).
        std::optional<SwitchDebtChange> accepted;
        for (;;) {
          one = convertOne(mainPath, db, tikNum, tik, accepted, !acceptChange);
          if (!one.pending) break;
          if (!acceptChange(*one.change)) {
            declined = true;
            break;
          }
          accepted = one.change;
        }
      } catch (const GviaError& e) {
        throw GviaError(e.number(), u"ישנה בעיה בתיק מס: %1\n%2"_s.arg(tikNum, e.description()));
      }
    }
    if (!one.refusal.isEmpty()) {
      result.stopMessage = one.refusal;
      break;
    }
    if (declined) {
      result.declined << tikNum;
      continue;
    }
    if (one.gone) continue;
    if (one.change) result.changed << *one.change;
    ++result.converted;
  }
  return result;
}

}  // namespace gvia
