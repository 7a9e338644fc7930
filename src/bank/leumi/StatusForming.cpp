#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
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

QVariant col(const QVariantMap& row, const QString& name) { return row.value(name.toUpper()); }
QString str(const QVariantMap& row, const QString& name) { return col(row, name).toString(); }
bool present(const QVariant& v) {
  // A Null text holds the empty text.
  if (v.typeId() == QMetaType::QString)
    return !QStringView(*static_cast<const QString*>(v.constData())).trimmed().isEmpty();
  return !v.isNull() && !v.toString().trimmed().isEmpty();
}

// Forms a record's fields from its values; a refusal names the record kind.
StatusRecord form(const BankOutLayout& layout, const Values& values) {
  static const QVariant none;
  StatusRecord r{&layout, {}};
  r.text.reserve(kLineWidth);
  for (int i = 0; i < layout.fields.size(); ++i) {
    const BankOutField& f = layout.fields.at(i);
    try {
      AppendBankOutField(r.text, f, values[i] ? *values[i] : none);
    } catch (const GviaError& e) {
      throw GviaError(err::General, u"רשומה %1, %2"_s.arg(layout.code, e.description()));
    }
  }
  return r;
}

// The place of a column in its record kind's layout, looked up once by each user.
int place(const QString& kind, const QString& column) {
  const BankOutLayout& l = StatusLayout(kind);
  for (int i = 0; i < l.fields.size(); ++i)
    if (l.fields.at(i).column == column) return i;
  throw GviaError(err::General, u"אין שדה %1 ברשומה %2 של קובץ המצב לבנק"_s.arg(column, kind));
}

namespace {

// Account and cheque numbers are often typed with dashes or blanks between their digits.
QVariant numberWithoutSeparators(const QVariant& v) {
  if (!present(v)) return v;
  QString t = v.toString();
  t.remove(u'-').remove(u'/').remove(u' ');
  return t;
}

// A file's court-interest calculations to the working date, each made once: the balances of
// record 20 and the interest and linkage of record 60 revalue the same sums of the same actions.
// A calculation depends on nothing but its sum and dates (and the run's tables and switches), and
// the run notes the warnings of a second one as it noted the first, so the one result serves both.
class FileRevaluations {
 public:
  FileRevaluations(RevaluationRun& run, const QDate& to) : run_(run), to_(to) {}
  const Revaluation& operator()(double amount, const QDate& from) {
    const auto bits = std::bit_cast<quint64>(amount);
    for (const Made& m : made_)
      if (m.bits == bits && m.from == from) return m.result;
    return made_.emplace_back(Made{bits, from, run_.CourtInterest(amount, from, to_)}).result;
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
QVariant branchCode(const QVariant& stored) {
  if (!present(stored)) return stored;
  const QString t = stored.toString().trimmed();
  bool ok = false;
  const int n = t.toInt(&ok);
  return ok && n >= 0 ? QString::number(n).rightJustified(3, u'0') : t;
}

// A row given as a map by column name, as the columns of `names` list it.
template <int N>
Row<N> rowFromMap(const QVariantMap& map, const QString& names) {
  Row<N> r;
  const QStringList columns = names.split(u", "_s);
  for (int i = 0; i < N; ++i) r[i] = col(map, columns.at(i));
  return r;
}

}  // namespace

// Appends the records 10 to 60 of one bank file to `out`, in the order of their staging.
void FormFileRecords(const Database& db, FileSources& src, const FileRows& rows, const TikRow& tik,
                     const BankRow& bank11, const QString& senderName, const QDate& workDate,
                     RevaluationRun& run, std::vector<StatusRecord>& out) {
  static const BankOutLayout& l10 = StatusLayout(u"10"_s);
  static const BankOutLayout& l20 = StatusLayout(u"20"_s);
  static const BankOutLayout& l30 = StatusLayout(u"30"_s);
  static const BankOutLayout& l40 = StatusLayout(u"40"_s);
  static const BankOutLayout& l50 = StatusLayout(u"50"_s);
  static const BankOutLayout& l60 = StatusLayout(u"60"_s);
  const QString tikNum = tik[tTikNum].toString();
  const QVariant snif = branchCode(bank11[bSnif]);
  const QVariant numTik = bank11[bNumTik].toString();
  const QVariant sidori = bank11[bSidori].toString();
  FileRevaluations revalued(run, workDate);
  Values key{};
  key[kSnifPlace] = &snif;
  key[kTikNumPlace] = &numTik;
  key[kSidoriPlace] = &sidori;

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
    const QVariant tikAdv = tikNum;
    v[p.tikAdv] = &tikAdv;
    const QString hozlp = tik[tTikHozlp].toString().trimmed();
    const QVariant tikHozlp = hozlp, hozlpCode = hozlp.left(2);
    v[p.tikHozlp] = &tikHozlp;
    v[p.izrahi] = &bank11[bIzrahi];
    v[p.haiavName] = &bank11[bNetva];
    v[p.mishpat] = &tik[tSogBitMish];
    v[p.hozlp] = &hozlpCode;
    const QString aodNum = tik[tAodNum].toString();
    auto lawyer = src.advocates.find(aodNum);
    if (lawyer == src.advocates.end()) {
      const Recordset adv = db.query(u"SELECT LNAME, FNAME FROM ADVOCATE WHERE NUM = ? LIMIT 1"_s, {aodNum});
      lawyer = src.advocates.insert(
          aodNum, adv.eof()
                      ? u"עורך דין לדוגמא"_s
                      : (adv.text(u"LNAME"_s).trimmed() + u' ' + adv.text(u"FNAME"_s).trimmed()).trimmed());
    }
    const QVariant advName = *lawyer;
    static const QVariant haiavAdv = u" עורך דין חייב"_s;
    v[p.advName] = &advName;
    v[p.haiavAdv] = &haiavAdv;
    v[p.tarOpen] = &tik[tTarKab];
    v[p.halikh] = &bank11[bHalikh];
    const QVariant& status = tik[tStatus];
    QVariant statusCode;
    if (present(status)) {
      bool ok = false;
      const int n = status.toString().trimmed().toInt(&ok);
      if (!ok || n < 0)
        throw GviaError(err::General,
                        u"רשומה 10, השדה Status (1 תווים): הערך \"%1\" אינו מספר"_s.arg(status.toString()));
      statusCode = QString::number(std::min(n + 1, 8));
      v[p.status] = &statusCode;
    }
    v[p.tvea] = &rows.debtTotal;
    v[p.ptiha] = &rows.openingSum;
    v[p.rem] = &tik[tRem];
    v[p.zehoi] = &bank11[bZehoi];
    v[p.sogTik] = &bank11[bSogTik];
    out.push_back(form(l10, v));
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
    std::array<QVariant, 2 + 2 * 5> sums;  // booked and revalued: the principal, then each class
    double booked = 0, grown = 0;
    for (const auto& r : rows.debts) {
      const double a = r[dSchom].toDouble();
      const QDate from = dateFromStorage(r[dTarKeren]);
      booked += a;
      // A sum without a date cannot grow: it counts as it stands.
      grown += from.isValid() ? revalued(a, from).value : a;
    }
    sums[0] = booked;
    sums[1] = grown;
    v[p.keren] = &sums[0];
    v[p.kerenGrown] = &sums[1];
    // Each action's class looked up once; the sums then taken class by class.
    QVarLengthArray<int, 16> classOf;
    for (const Row<3>& r : rows.classed) {
      const QString hatakh = r[2].toString();
      int k = 0;
      while (k < int(p.classes.size()) && !p.classes[k].first.contains(hatakh)) ++k;
      classOf.append(k);
    }
    for (int k = 0; k < int(p.classes.size()); ++k) {
      double b = 0, g = 0;
      for (std::size_t i = 0; i < rows.classed.size(); ++i) {
        if (classOf[qsizetype(i)] != k) continue;
        const Row<3>& r = rows.classed[i];
        const double a = r[0].toDouble();
        const QDate from = dateFromStorage(r[1]);
        b += a;
        g += from.isValid() ? revalued(a, from).value : a;
      }
      const auto [bookedAt, grownAt] = p.classes[k].second;
      sums[2 + 2 * k] = b;
      sums[3 + 2 * k] = g;
      v[bookedAt] = &sums[2 + 2 * k];
      v[grownAt] = &sums[3 + 2 * k];
    }
    const QVariant gorim = senderName;
    v[p.gorim] = &gorim;
    out.push_back(form(l20, v));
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
    const QVariant* judgmentDate = nullptr;
    bool has110 = false, has160 = false, has170 = false;
    for (const Row<2>& r : rows.marks) {
      const QString c = r[0].toString();
      if (c == u"110"_s) has110 = true;
      if (c == u"170"_s) has170 = true;
      if (c == u"160"_s && !has160) {
        has160 = true;
        judgmentDate = &r[1];
      }
    }
    static const QVariant yes(1), no(0);
    for (const auto& d : rows.debtors) {
      Values v = key;
      v[p.hiavNum] = &d[hNumInTik];
      v[p.zehoi] = &d[hZehoi];
      v[p.id] = &d[hId];
      const QVariant name =
          (d[hLName].toString().trimmed() + u' ' + d[hFName].toString().trimmed()).trimmed();
      v[p.name] = &name;
      v[p.hiavArev] = &d[hHiavArev];
      QString street;
      for (int part : {hStreet, hStNum, hPob})
        if (present(d[part])) street += u' ' + d[part].toString().trimmed();
      const QVariant address = street.trimmed();
      v[p.address] = &address;
      v[p.city] = &d[hCity];
      // Seven-digit postal codes extend the five-digit ones the layout holds.
      QVariant mikud = d[hMikud];
      if (present(mikud) && mikud.toString().trimmed().size() == 7)
        mikud = mikud.toString().trimmed().left(5);
      v[p.mikud] = &mikud;
      v[p.tel] = &d[hTel1];
      v[p.tarPsk] = judgmentDate;
      v[p.hesder] = has170 ? &yes : &no;
      v[p.reshot] = has110 ? &yes : &no;
      v[p.pskdin] = has160 ? &yes : &no;
      v[p.mHesder] = has170 ? &yes : &no;
      try {
        out.push_back(form(l30, v));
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
    for (const auto& d : rows.debts) {
      Values v = key;
      const QVariant hishbon = numberWithoutSeparators(d[dHishbon]),
                     check = numberWithoutSeparators(d[dShtarNum]);
      v[p.tarHov] = &d[dTarKeren];
      v[p.bank] = &d[dBank];
      v[p.snif] = &d[dSnif];
      v[p.hishbon] = &hishbon;
      v[p.check] = &check;
      v[p.schom] = &d[dSchom];
      out.push_back(form(l40, v));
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
    static const QVariant debit = u"1"_s, credit = u"2"_s;
    std::vector<StatusRecord> movements;
    for (const auto& r : rows.actions) {
      const QString mark = r[aZcot].toString().trimmed();
      Values v = key;
      try {
        if (mark.isEmpty()) {
          v[p.date50] = &r[aDate];
          v[p.code50] = &r[aCode];
          v[p.name50] = &r[aName];
          v[p.rem50] = &r[aSipor];
          v[p.debtor50] = &r[aHiavNum];
          out.push_back(form(l50, v));
          continue;
        }
        v[p.date60] = &r[aDate];
        v[p.code60] = &r[aCode];
        v[p.name60] = &r[aName];
        v[p.rem60] = &r[aSipor];
        v[p.debtor60] = &r[aHiavNum];
        if (mark == u"ח"_s) v[p.zcot] = &debit;
        if (mark == u"ז"_s) v[p.zcot] = &credit;
        const QDate from = dateFromStorage(r[aDate]);
        QVariant keren, ribit, hefresh;
        if (present(r[aScom]) && from.isValid()) {
          const double a = r[aScom].toDouble();
          const Revaluation& rv = revalued(a, from);
          keren = a;
          ribit = rv.interest;
          // The linkage is sent from the figure itself, whatever its number of decimals.
          hefresh = rv.linkage;
          v[p.keren] = &keren;
          v[p.ribit] = &ribit;
          v[p.hefresh] = &hefresh;
        }
        movements.push_back(form(l60, v));
      } catch (const GviaError& e) {
        throw GviaError(err::General, u"פעולה %1, %2"_s.arg(r[aNumInTik].toString(), e.description()));
      }
    }
    for (StatusRecord& m : movements) out.push_back(std::move(m));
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
  std::vector<StatusRecord> out;
  FormFileRecords(db, src, src.files[tikNum], rowFromMap<tColumns>(tik, kTikColumns),
                  rowFromMap<bColumns>(bank11, kBankColumns), senderName, workDate, run, out);
  return QList<StatusRecord>(out.begin(), out.end());
}

}  // namespace gvia
