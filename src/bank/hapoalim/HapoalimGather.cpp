#include "bank/hapoalim/HapoalimGather.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <optional>

#include "bank/hapoalim/HapoalimCodes.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/errors/GviaError.h"
#include "core/input/CodeLookup.h"
#include "core/input/InputChecks.h"
#include "core/text/HebrewText.h"
#include "core/text/TextHelpers.h"
#include "reference/CodePickers.h"
#include "revaluation/FileDebt.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

constexpr int kMaxDebts = 99;       // K_NUM has two digits
constexpr int kMaxMovements = 999;  // TNUA_NUM has three
// The file types that go to the bank (bankFileKind gives each its kind there), as an SQL list.
const QString kSentTypes = u"('01','02','03','04','05','06','07','08')"_s;

bool isSet(const Recordset& rs, const QString& field) { return !rs.isNull(field); }

QString yyyymmdd(const Recordset& rs, const QString& field) { return DateToYyyymmdd(rs.date(field)); }

// The whole number a text starts with, without leading zeros; "0" when it starts with none.
QString leadingNumber(const QString& text) {
  static const QRegularExpression digits(u"^\\s*(\\d+)"_s);
  const auto m = digits.match(text);
  if (!m.hasMatch()) return u"0"_s;
  QString n = m.captured(1);
  while (n.size() > 1 && n.startsWith(u'0')) n.remove(0, 1);
  return n;
}

// A stored number as its whole-number text (a court file number kept as a double).
QString numberText(const QVariant& v) {
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (ok && std::isfinite(d) && d >= 0 && d == std::floor(d) && d < 1e15) return QString::number(qlonglong(d));
  return leadingNumber(v.toString());
}

class Gatherer {
 public:
  explicit Gatherer(const HapGatherInput& in)
      : in_(in), main_(Database::open(in.mainPath)), bpl_(Database::open(in.bplPath)) {}

  HapGatherResult run() {
    Transaction tx(bpl_, Transaction::Mode::Immediate);
    const Recordset files = main_.query(
        u"SELECT * FROM TIKIM WHERE LAKOHNUM = ? AND Sog_Tik IN %1 ORDER BY TikNum ASC"_s.arg(kSentTypes),
        {in_.lakohNum});
    const int total = files.recordCount();
    Recordset file = files;
    int done = 0;
    for (file.moveFirst(); !file.eof(); file.moveNext()) {
      const QString tik = file.text(u"TikNum"_s);
      if (!tik.isEmpty()) {
        tik_ = tik;
        problems_.clear();
        fillTikim(file, tik);
        fillHiavim(tik);
        fillPeolot(tik, file.text(u"Sog_Tik"_s));
        fillTnuot(tik, file.text(u"Sog_Tik"_s));
        fillKranot(tik, file.text(u"Sog_Tik"_s));
        // What the bank's codes cannot carry leaves out this file alone, named with each debt.
        if (!problems_.isEmpty()) {
          for (const HapRecord& record : hapStagingRecords())
            bpl_.exec(u"DELETE FROM %1 WHERE MISRAD_TIK = ?"_s.arg(record.table), {tik});
          refused_ << problems_.join(u' ');
        }
      }
      if (in_.progress) in_.progress(++done, total);
    }
    tx.commit();
    HapGatherResult result{total, {}, {}, refused_};
    for (const QString& tik : zeroIndexFiles_) result.revaluationWarnings << ZeroIndexWarningText(tik);
    result.revaluationWarnings << spanWarnings_;
    // The client's files of a type the bank's file kinds do not hold (a bank file, a general
    // file) are not sent: the report names each of them.
    const Recordset others = main_.query(
        u"SELECT TikNum, Sog_Tik FROM TIKIM WHERE LAKOHNUM = ? AND (Sog_Tik IS NULL OR Sog_Tik NOT IN %1)"
        " ORDER BY TikNum ASC"_s.arg(kSentTypes),
        {in_.lakohNum});
    for (const QVariantList& row : others.rows())
      result.leftOut << u"תיק %1 (סוג %2)"_s.arg(row.at(0).toString(),
                                                  row.at(1).isNull() ? u"לא ידוע"_s : row.at(1).toString());
    return result;
  }

 private:
  QVariantMap common(int kind, const QString& tik) const {
    return {{u"ADV_MISRAD"_s, in_.sender.office},
            {u"ADV_NUM"_s, in_.sender.lawyer},
            {u"SUG_REC"_s, QString::number(kind)},
            {u"MISRAD_TIK"_s, tik}};
  }

  // An action code's name as the file's own action list gives it, the name the card shows; a
  // code the list lacks, or names not, keeps the name of the first list that has it.
  QString codeName(const QString& code, const QString& list) {
    const QString key = list + u'|' + code;
    auto it = codeNames_.constFind(key);
    if (it == codeNames_.constEnd()) {
      QString name = GetPeolaNameBySogTik(in_.mainPath, u"SOGPEOLA"_s, list, code);
      if (name.isEmpty()) name = GetCodeName(in_.mainPath, u"SOGPEOLA"_s, code);
      it = codeNames_.insert(key, name);
    }
    return *it;
  }

  static QString bankFileKind(const QString& sogTik) {
    if (sogTik == u"01"_s) return u"1"_s;
    // Every judgment kind, 02 to 06, is a judgment file at the bank.
    if (sogTik == u"02"_s || sogTik == u"03"_s || sogTik == u"04"_s || sogTik == u"05"_s || sogTik == u"06"_s)
      return u"2"_s;
    if (sogTik == u"07"_s) return u"4"_s;
    if (sogTik == u"08"_s) return u"3"_s;
    return {};
  }

  // The bank status of an internal status index; a mark that is no number has none.
  static std::optional<QString> statusOf(const QString& simon1) {
    bool ok = false;
    const int index = simon1.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return TergumStatus(index);
  }

  void fillTikim(const Recordset& file, const QString& tik) {
    QVariantMap row = common(10001, tik);
    if (isSet(file, u"TikMikoshar"_s)) row.insert(u"TIK_MERAKIZ"_s, file.text(u"TikMikoshar"_s));
    const Recordset psk = main_.query(u"SELECT * FROM PSKDIN WHERE TIKNUM = ? ORDER BY rowid LIMIT 1"_s, {tik});
    if (psk.recordCount() > 0) {
      if (isSet(psk, u"SOGBITMISHPT"_s)) row.insert(u"BET_MISHPAT"_s, psk.text(u"SOGBITMISHPT"_s));
      QString courtFile;
      if (isSet(psk, u"TIKBITMISH"_s)) courtFile = numberText(psk.value(u"TIKBITMISH"_s));
      // The year's last two digits, however it was stored ("2009", "09", "5"), as every bank takes it.
      if (isSet(psk, u"Year"_s)) courtFile += YearLastTwoDigits(psk.text(u"Year"_s));
      row.insert(u"TIK_BET_MISH"_s, courtFile);
      if (isSet(psk, u"TARPSK"_s)) row.insert(u"TAR_PSKDIN"_s, yyyymmdd(psk, u"TARPSK"_s));
    }
    if (isSet(file, u"TikHozlp"_s)) {
      row.insert(u"BET_HOZLP"_s, file.text(u"TikHozlp"_s).left(2));
      row.insert(u"NUM_HOZLP"_s, file.text(u"TikHozlp"_s));
    }
    if (isSet(file, u"Sog_Tik"_s)) row.insert(u"SOG_TIK"_s, bankFileKind(file.text(u"Sog_Tik"_s)));
    if (isSet(file, u"SIMON1"_s)) row.insert(u"STATUS"_s, statusOf(file.text(u"SIMON1"_s)).value_or(QString()));
    if (isSet(file, u"TARKAB"_s)) row.insert(u"TAR_PTEHA"_s, yyyymmdd(file, u"TARKAB"_s));
    const Recordset filing = main_.query(
        u"SELECT TARPEOLA FROM PEOLOT WHERE TIKNUM = ? AND CODEPEOLA = '021' ORDER BY rowid LIMIT 1"_s, {tik});
    if (filing.recordCount() > 0 && isSet(filing, u"TARPEOLA"_s))
      row.insert(u"TAR_HAGASHA"_s, yyyymmdd(filing, u"TARPEOLA"_s));
    if (isSet(file, u"KISHOR"_s) && IsNumericText(file.text(u"KISHOR"_s)))
      row.insert(u"ZEHOI_NOSAF"_s, file.text(u"KISHOR"_s));
    tikimRow_ = bpl_.insertRow(u"TIKIM"_s, row);
  }

  void fillHiavim(const QString& tik) {
    Recordset d = main_.query(u"SELECT * FROM HIAVIM WHERE TIKNUM = ? ORDER BY NUMINTIK ASC, rowid ASC"_s, {tik});
    for (d.moveFirst(); !d.eof(); d.moveNext()) {
      QVariantMap row = common(10002, tik);
      if (isSet(d, u"NUMINTIK"_s)) row.insert(u"NUM"_s, d.text(u"NUMINTIK"_s));
      // The file's account is its lowest-numbered debtor's: "01" when the file has it.
      if (d.absolutePosition() == 0) {
        QVariantMap bank{{u"BANK"_s, u"912"_s}};
        if (isSet(d, u"SNIF"_s)) bank.insert(u"SNIF"_s, HapNumberDigits(d.text(u"SNIF"_s)));
        if (isSet(d, u"HISHBON"_s)) bank.insert(u"HESHBON"_s, HapNumberDigits(d.text(u"HISHBON"_s)));
        bpl_.updateRow(u"TIKIM"_s, tikimRow_, bank);
      }
      if (isSet(d, u"ID"_s)) {
        if (const std::optional<QString> id = BankIdentity(d.text(u"ID"_s)))
          row.insert(u"ID"_s, *id);
        else
          problems_ << u"תיק %1, חייב %2: מספר הזיהוי \"%3\" ארוך מ-9 התווים של הבנק."_s.arg(
              tik, d.text(u"NUMINTIK"_s), d.text(u"ID"_s));
      }
      if (isSet(d, u"ZEHOI"_s)) row.insert(u"ZEHOI_CODE"_s, d.text(u"ZEHOI"_s));
      QString name = d.text(u"FNAME"_s);
      if (isSet(d, u"LNAME"_s)) name += u' ' + d.text(u"LNAME"_s);
      row.insert(u"NAME"_s, name.right(26));
      QString address = d.text(u"STREET"_s);
      if (isSet(d, u"STNUM"_s)) address += u' ' + d.text(u"STNUM"_s);
      row.insert(u"ADDRESS"_s, address.right(18));
      if (isSet(d, u"CITY"_s)) row.insert(u"CITY"_s, d.text(u"CITY"_s).right(12));
      // The five-digit code, however the register keeps it ("0031000", "3100000").
      if (const QString mikud = PostalCodeToSend(d.text(u"MIKUD"_s)); !mikud.isEmpty())
        row.insert(u"MIKUD"_s, mikud);
      if (isSet(d, u"KSHEROT"_s)) row.insert(u"KSHEROT"_s, d.text(u"KSHEROT"_s));
      if (isSet(d, u"HIAVAREV"_s)) row.insert(u"HIAV_AREV"_s, d.text(u"HIAVAREV"_s));
      // A party mark in SIMON1 (a letter) is no status: the debtor keeps "0".
      QString status = u"0"_s;
      if (isSet(d, u"SIMON1"_s)) status = statusOf(d.text(u"SIMON1"_s)).value_or(status);
      row.insert(u"STATUS"_s, status);
      // Territories resident: stored as 1 / 0 (older data: כ / ל).
      const QString shtahim = d.text(u"SHTAHIM"_s).trimmed();
      if (shtahim == u"1"_s || shtahim == u"כ"_s) row.insert(u"SHTAHIM"_s, u"1"_s);
      else if (shtahim == u"0"_s || shtahim == u"ל"_s) row.insert(u"SHTAHIM"_s, u"0"_s);
      row.insert(u"SEX"_s, d.text(u"MEEN"_s).isEmpty() ? u"ז"_s : d.text(u"MEEN"_s));
      if (isSet(d, u"LIDA"_s)) row.insert(u"LIDA"_s, StoredBirthYear(d.text(u"LIDA"_s), in_.workDate));
      bpl_.insertRow(u"HIAVIM"_s, row);
    }
  }

  void fillPeolot(const QString& tik, const QString& sogTik) {
    const QString list = ActionListType(sogTik);
    Recordset a = main_.query(u"SELECT * FROM PEOLOT WHERE TIKNUM = ? ORDER BY NUMINTIK ASC, rowid ASC"_s, {tik});
    for (a.moveFirst(); !a.eof(); a.moveNext()) {
      QVariantMap row = common(10003, tik);
      if (isSet(a, u"TARPEOLA"_s)) {
        row.insert(u"TAR_PEOLA"_s, yyyymmdd(a, u"TARPEOLA"_s));
        row.insert(u"TAR_RESHOM"_s, yyyymmdd(a, u"TARPEOLA"_s));
      }
      if (isSet(a, u"CODEPEOLA"_s)) {
        const QString code = a.text(u"CODEPEOLA"_s);
        row.insert(u"CODE_PEOLA"_s, TergumPeola(code));
        row.insert(u"PEOLA_TEUR"_s, codeName(code, list));
      }
      if (isSet(a, u"NUMINTIK"_s))
        row.insert(u"NUM_PEOLA"_s, leadingNumber(a.text(u"NUMINTIK"_s)).rightJustified(3, u'0'));
      if (isSet(a, u"HiavNum"_s)) {
        row.insert(u"H_NUM"_s, a.text(u"HiavNum"_s));
        row.insert(u"H_ID"_s, GetHiavId(in_.mainPath, tik, a.text(u"HiavNum"_s)));
      }
      bpl_.insertRow(u"PEOLOT"_s, row);
    }
  }

  void setAmount(QVariantMap& row, const QString& sign, const QString& digits, double value) {
    row.insert(sign, hapAmountSign(value));
    row.insert(digits, hapAmountDigits(value));
  }

  double court(double sum, const QDate& date, const QDate& judgmentDate = {}) {
    const Revaluation r = RevalueCourtInterest(*in_.rates, sum, date, in_.workDate, judgmentDate, in_.switches);
    if (r.zeroIndexLinks > 0 && !zeroIndexFiles_.contains(tik_)) zeroIndexFiles_ << tik_;
    noteWarnings(r.warnings);
    return r.value;
  }

  // Days the rate tables do not cover are sent without their interest: each such warning is
  // named once with its file, so that the office knows which sums went to the bank short.
  void noteWarnings(const QList<RevaluationWarning>& warnings) {
    for (const RevaluationWarning& w : warnings) {
      if (w.kind == RevaluationWarning::Kind::ZeroIndex) continue;  // told per file above
      const QString line = u"תיק %1: %2"_s.arg(tik_, w.text(tik_));
      if (!spanWarnings_.contains(line)) spanWarnings_ << line;
    }
  }

  // A sum always revalued by court interest (movements, cheques): its sign and amount when it
  // is set, and the revalued ones, and the codes 3 / 000 in every case. A sum without a date
  // cannot grow: it goes revalued at its sum, as the file card counts it, never as 0.
  void courtInterestAmounts(QVariantMap& row, const QVariant& sum, const QDate& date) {
    if (!sum.isNull()) {
      setAmount(row, u"SCHOM_SIMAN"_s, u"SCHOM"_s, sum.toDouble());
      setAmount(row, u"MESHORAKH"_s, u"SCHOM_MESHORAKH"_s,
                date.isValid() ? court(sum.toDouble(), date) : sum.toDouble());
    }
    row.insert(u"CODE_HISH"_s, u"3"_s);
    row.insert(u"SHITAT_HISH"_s, u"000"_s);
  }

  void fillTnuot(const QString& tik, const QString& sogTik) {
    // The movements the bank knows by code, and every other action whose code counts in the
    // file's account (payments, fees, expenses, attorney fees: the class of its code in the
    // file type's list), as the file card counts them.
    // Each action once, whatever rows its code has in the list.
    const QString list = ActionListType(sogTik);
    Recordset m = main_.query(
        u"SELECT PEOLOT.*, (SELECT S.Hatakh FROM SOGPEOLA S WHERE S.SOG_TIK = ? AND S.CODE = PEOLOT.CODEPEOLA"
        " AND S.Hatakh IN ('ts','hz','ag','s1','s2') ORDER BY S.rowid LIMIT 1) AS CODE_CLASS FROM PEOLOT"
        " WHERE PEOLOT.TIKNUM = ? AND (PEOLOT.CODEPEOLA IN ('080','085','087','083','031','046','036','028',"
        "'034','056','065','066','067','020','068','086') OR EXISTS (SELECT 1 FROM SOGPEOLA S"
        " WHERE S.SOG_TIK = ? AND S.CODE = PEOLOT.CODEPEOLA AND S.Hatakh IN ('ts','hz','ag','s1','s2')))"
        " ORDER BY PEOLOT.TARPEOLA ASC, PEOLOT.NUMINTIK ASC, PEOLOT.rowid ASC"_s,
        {list, tik, list});
    // Movements are numbered within their date; those without a date come first and are
    // numbered among themselves.
    bool started = false;
    QDate lastDate;
    int number = 0;
    for (m.moveFirst(); !m.eof(); m.moveNext()) {
      QVariantMap row = common(10004, tik);
      const QDate date = isSet(m, u"TARPEOLA"_s) ? m.date(u"TARPEOLA"_s) : QDate();
      if (date.isValid()) {
        row.insert(u"TAR_TNUA"_s, DateToYyyymmdd(date));
        row.insert(u"TAR_RESHOM"_s, DateToYyyymmdd(date));
      }
      if (!started || date != lastDate) {
        started = true;
        lastDate = date;
        number = 1;
      } else {
        ++number;
      }
      if (number == kMaxMovements + 1)
        problems_ << u"תיק %1: יותר מ-%2 תנועות כספיות בתאריך %3."_s.arg(tik).arg(kMaxMovements).arg(
            date.isValid() ? date.toString(u"dd/MM/yyyy"_s) : u"(ללא תאריך)"_s);
      row.insert(u"TNUA_NUM"_s, QString::number(number).rightJustified(3, u'0'));
      const QString code = m.text(u"CODEPEOLA"_s);
      row.insert(u"CODE_TNUA"_s, TergumTnuaKaspetOf(code, m.text(u"CODE_CLASS"_s)));
      row.insert(u"MELEL"_s, codeName(code, list).right(20));
      if (isSet(m, u"HiavNum"_s)) {
        row.insert(u"H_NUM"_s, m.text(u"HiavNum"_s));
        row.insert(u"H_ID"_s, GetHiavId(in_.mainPath, tik, m.text(u"HiavNum"_s)));
      }
      courtInterestAmounts(row, m.value(u"Scom"_s), date);
      bpl_.insertRow(u"TNUOT_KASPEOT"_s, row);
    }
  }

  void fillKranot(const QString& tik, const QString& sogTik) {
    // One query per source, its columns under common names.
    QString sql;
    if (sogTik == u"01"_s)
      sql = u"SELECT SCHOM AS SUM, TARSHTAR AS DT, NULL AS METHOD, NULL AS TBL, NULL AS MONTHS, SHTARNUM AS DOC, "
            "BANK, SNIF, HESHBON, NUMINTIK AS NUM, NULL AS KIND FROM CHECKS WHERE TIKNUM = ? "
            "ORDER BY NUMINTIK ASC, rowid ASC"_s;
    else if (sogTik == u"07"_s)
      // The fixed-sum window keeps a principal's bank table in TAVLAMAT.
      sql = u"SELECT SCHOM AS SUM, KERENDATE AS DT, SHITAHISH AS METHOD, TAVLAMAT AS TBL, JOINMONTHS AS MONTHS, "
            "NULL AS DOC, NULL AS BANK, NULL AS SNIF, NULL AS HESHBON, NUMINTIK AS NUM, SOGKRN AS KIND "
            "FROM KRANOT_KATZOV WHERE TIKNUM = ? ORDER BY NUMINTIK ASC, rowid ASC"_s;
    else if (sogTik == u"08"_s)
      sql = u"SELECT SHTAR_HOV AS SUM, SHTAR_DT AS DT, SHITATHISHOV AS METHOD, TAVLARIB AS TBL, JOINMONTHS AS "
            "MONTHS, SHTAR_NUM AS DOC, NULL AS BANK, NULL AS SNIF, NULL AS HESHBON, SHTAR_K AS NUM, NULL AS KIND "
            "FROM MESHKNT WHERE TIKNUM = ? ORDER BY SHTAR_K ASC, rowid ASC"_s;
    else
      sql = u"SELECT SCHOM AS SUM, TARKEREN AS DT, SHITATHISHOV AS METHOD, TAVLARIB AS TBL, JoinMonths AS MONTHS, "
            "NULL AS DOC, NULL AS BANK, NULL AS SNIF, NULL AS HESHBON, NUMINTIK AS NUM, SOGKRN AS KIND FROM KRANOT "
            "WHERE TIKNUM = ? ORDER BY NUMINTIK ASC, rowid ASC"_s;
    const bool cheques = sogTik == u"01"_s;
    const QString table = DebtTableOf(sogTik);
    // A judgment file's principal grows by court interest as the file card grows it: linked
    // interest up to the judgment date, arrears interest after it.
    const QDate judgment = table == u"KRANOT"_s ? JudgmentDateOf(in_.mainPath, tik) : QDate();
    Recordset k = main_.query(sql, {tik});
    int count = 0;
    for (k.moveFirst(); !k.eof(); k.moveNext()) {
      // A row without a sum is no debt, as the card counts it: the bank gets no record of it.
      if (!isSet(k, u"SUM"_s)) continue;
      ++count;
      if (count == kMaxDebts + 1) problems_ << u"תיק %1: יותר מ-%2 קרנות."_s.arg(tik).arg(kMaxDebts);
      const QString debt = u"תיק %1, קרן %2"_s.arg(tik, k.text(u"NUM"_s));
      QVariantMap row = common(10005, tik);
      row.insert(u"K_NUM"_s, QString::number(count).rightJustified(2, u'0'));
      const QDate date = isSet(k, u"DT"_s) ? k.date(u"DT"_s) : QDate();
      if (date.isValid()) row.insert(u"TAR_HOV"_s, DateToYyyymmdd(date));
      if (cheques) {
        courtInterestAmounts(row, k.value(u"SUM"_s), date);
        for (const auto& [from, to] : {std::pair{u"DOC"_s, u"CHECK_NUM"_s}, std::pair{u"BANK"_s, u"BANK"_s},
                                       std::pair{u"SNIF"_s, u"SNIF"_s}, std::pair{u"HESHBON"_s, u"HESHBON"_s}})
          if (isSet(k, from)) row.insert(to, HapNumberDigits(k.text(from)));
      } else {
        if (isSet(k, u"SUM"_s)) {
          // The sum the card counts: an attorney-fee principal with its VAT, which the bank,
          // seeing no kind in the record, could not add itself.
          const double sum = k.toDouble(u"SUM"_s) * PrincipalVatFactor(table, k.text(u"KIND"_s));
          setAmount(row, u"SCHOM_SIMAN"_s, u"SCHOM"_s, sum);
          // A principal without a stored method is revalued by court interest, as the card
          // revalues it; one without a date cannot grow and goes at its sum, as the card holds it.
          if (date.isValid()) {
            if (const auto revalued = revalueDebt(k, sum, date, judgment, debt, row))
              setAmount(row, u"MESHORAKH"_s, u"SCHOM_MESHORAKH"_s, *revalued);
          } else {
            setAmount(row, u"MESHORAKH"_s, u"SCHOM_MESHORAKH"_s, sum);
          }
        }
        if (sogTik == u"08"_s && isSet(k, u"DOC"_s))
          row.insert(u"CHECK_NUM"_s, HapNumberDigits(k.text(u"DOC"_s)));
      }
      bpl_.insertRow(u"KRANOT"_s, row);
    }
  }

  // The revalued sum of a principal by its method (court interest split at `judgment` when it is
  // a date), with its two codes set; nothing, and a problem noted, when the bank's codes cannot
  // carry it.
  std::optional<double> revalueDebt(const Recordset& k, double sum, const QDate& date, const QDate& judgment,
                                    const QString& debt, QVariantMap& row) {
    const int method = PrincipalMethodOf(k.value(u"METHOD"_s));
    if (method == 0) {
      row.insert(u"CODE_HISH"_s, u"3"_s);
      row.insert(u"SHITAT_HISH"_s, u"000"_s);
      return court(sum, date, judgment);
    }
    if (method != 2) {
      problems_ << u"%1: שיטת חישוב %2 אינה נשלחת לבנק (רק ריבית פסוקה או טבלת ריבית בנקאית)."_s.arg(
          debt, k.text(u"METHOD"_s));
      return std::nullopt;
    }
    row.insert(u"CODE_HISH"_s, u"2"_s);
    const QString table = k.text(u"TBL"_s);
    const QVariant office =
        table.isEmpty() ? QVariant()
                        : main_.scalar(u"SELECT CODEHOZLP FROM TAVLATBANK WHERE CODE = ? ORDER BY rowid LIMIT 1"_s,
                                       {table});
    if (!office.isValid() || office.isNull()) {
      problems_ << u"%1: לטבלת הריבית הבנקאית \"%2\" אין מספר בלשכת ההוצאה לפועל."_s.arg(debt, table);
      return std::nullopt;
    }
    row.insert(u"SHITAT_HISH"_s, leadingNumber(office.toString()));
    bool ok = false;
    const double months = k.text(u"MONTHS"_s).trimmed().toDouble(&ok);
    const int wholeMonths = ok ? int(std::lround(months)) : 0;
    if (wholeMonths <= 0) {
      problems_ << u"%1: לא נקבע מספר חודשים לצבירת הריבית."_s.arg(debt);
      return std::nullopt;
    }
    const Revaluation r = RevalueBankTable(*in_.rates, sum, date, in_.workDate, table, wholeMonths);
    noteWarnings(r.warnings);
    return r.value;
  }

  const HapGatherInput& in_;
  Database main_;
  Database bpl_;
  qint64 tikimRow_ = 0;
  QHash<QString, QString> codeNames_;
  QStringList problems_;  // of the file being gathered
  QStringList refused_;
  QString tik_;
  QStringList zeroIndexFiles_;
  QStringList spanWarnings_;
};

}  // namespace

HapGatherResult GatherBankHapFiles(const HapGatherInput& input) { return Gatherer(input).run(); }

}  // namespace gvia
