#include "bank/leumi/StatusFile.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <cmath>

#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/data/SchemaHelpers.h"
#include "core/errors/GviaError.h"
#include "core/text/TextHelpers.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

constexpr int kLineWidth = 200;

BankOutField fixed(const QString& column, int width, const QString& text) {
  return {column, width, BankOutRule::Fixed, text};
}
BankOutField heb(const QString& column, int width) { return {column, width, BankOutRule::Hebrew, {}}; }
BankOutField text(const QString& column, int width) { return {column, width, BankOutRule::Text, {}}; }
BankOutField code(const QString& column, int width, const QString& empty = {}) {
  return {column, width, BankOutRule::Code, empty};
}
BankOutField digits(const QString& column, int width, const QString& empty = {}) {
  return {column, width, BankOutRule::Digits, empty};
}
BankOutField amount(const QString& column) { return {column, 13, BankOutRule::Amount, {}}; }
BankOutField size(const QString& column) { return {column, 13, BankOutRule::Unsigned, {}}; }
BankOutField date(const QString& column) { return {column, 8, BankOutRule::Date, {}}; }
BankOutField blanks(const QString& column, int width) { return {column, width, BankOutRule::Blanks, {}}; }

// The four columns every record of a bank file starts with. A file without a branch code sends
// blanks in its place, so the record keeps its width.
QList<BankOutField> keyFields(const QString& kind) {
  return {fixed(u"CODE"_s, 2, kind), code(u"SNIF"_s, 3), code(u"TIKNUM"_s, 7), code(u"SIDORI"_s, 3)};
}

QList<BankOutField> withKey(const QString& kind, const QList<BankOutField>& rest) { return keyFields(kind) + rest; }

// A row as a map by upper-case column name.
QVariantMap rowMap(const Recordset& rs) {
  QVariantMap m;
  if (rs.eof()) return m;
  const QStringList& names = rs.fieldNames();
  for (int i = 0; i < names.size(); ++i) m.insert(names.at(i).toUpper(), rs.value(i));
  return m;
}

QVariant col(const QVariantMap& row, const QString& name) { return row.value(name.toUpper()); }
QString str(const QVariantMap& row, const QString& name) { return col(row, name).toString(); }
bool present(const QVariant& v) { return v.isValid() && !v.isNull() && !v.toString().trimmed().isEmpty(); }

// Forms a record's fields; a refusal names the record kind.
StatusRecord form(const QString& kind, const QVariantMap& raw) {
  const BankOutLayout& layout = StatusLayout(kind);
  StatusRecord r{kind, {}};
  for (const BankOutField& f : layout.fields) {
    try {
      r.fields.insert(f.column, FormBankOutField(f, raw.value(f.column)));
    } catch (const GviaError& e) {
      throw GviaError(err::General, u"רשומה %1, %2"_s.arg(kind, e.description()));
    }
  }
  return r;
}

QVariantMap keyValues(const BankKeys& k) {
  QVariant snif = k.snif;
  // The branch is sent as three digits; a stored code that is no number goes as it stands.
  if (present(snif)) {
    const QString t = snif.toString().trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    snif = ok && n >= 0 ? QString::number(n).rightJustified(3, u'0') : t;
  }
  return {{u"SNIF"_s, snif}, {u"TIKNUM"_s, k.numTik}, {u"SIDORI"_s, k.sidori}};
}

// Account and cheque numbers are often typed with dashes or blanks between their digits.
QVariant numberWithoutSeparators(const QVariant& v) {
  if (!present(v)) return v;
  QString t = v.toString();
  t.remove(u'-').remove(u'/').remove(u' ');
  return t;
}

// The bank tables of Main.db are built on demand from the menu; before that, say so.
void requireBankTables(const QString& mainPath) {
  if (!TableExists(mainPath, u"ADV_00"_s) || !TableExists(mainPath, u"BANK_11"_s) ||
      !TableExists(mainPath, u"KRANOT_TVEA"_s))
    throw GviaError(err::General, u"טבלאות הבנק עדיין לא נבנו: יש להפעיל קודם את \"בניית טבלאות הבנק\"."_s);
}

double revalued(RevaluationRun& run, double amount, const QDate& from, const QDate& to) {
  return run.CourtInterest(amount, from, to).value;
}

}  // namespace

const QList<BankOutLayout>& StatusLayouts() {
  static const QList<BankOutLayout> layouts{
      {u"ADV_00"_s,
       u"00"_s,
       {fixed(u"Code"_s, 2, u"00"_s), digits(u"SAPAK_NUM"_s, 8), heb(u"SAPAK_NAME"_s, 20), date(u"TAR_NAKHON"_s),
        heb(u"PROG_NAME"_s, 10), text(u"TEL"_s, 10), text(u"FAX"_s, 10), text(u"FILLER"_s, 130),
        digits(u"Version"_s, 2)}},
      {u"ADV_10"_s,
       u"10"_s,
       {fixed(u"Code"_s, 2, u"10"_s), code(u"SNIF_NUM"_s, 3), code(u"TIK_NUM"_s, 7), code(u"SIDORI"_s, 3),
        digits(u"TIK_ADV"_s, 11), digits(u"TikHozlp"_s, 10), text(u"TIKIZRAHI"_s, 10), heb(u"HAIAV_NAME"_s, 20),
        digits(u"MISHPAT"_s, 3), code(u"HOZLP"_s, 2), heb(u"ADV_NAME"_s, 20), heb(u"HAIAV_ADV"_s, 20),
        date(u"TAR_OPEN"_s), code(u"SOG_HALIKH"_s, 1, u"1"_s), code(u"Status"_s, 1), amount(u"SCHOM_TVEA"_s),
        amount(u"SCHOM_PTIHA"_s), heb(u"REM"_s, 50), code(u"ZEHOI"_s, 1, u"0"_s), code(u"SogTik"_s, 1, u"1"_s),
        blanks(u"FILLER"_s, 1)}},
      {u"ADV_20"_s,
       u"20"_s,
       withKey(u"20"_s, {amount(u"SCHOM_KEREN"_s), amount(u"SCHOM_SHEROKH_KEREN"_s), amount(u"SCHOM_SCHAR"_s),
                         amount(u"SCHOM_SHEROKH_SCHAR"_s), amount(u"SCHOM_HOSAOT"_s),
                         amount(u"SCHOM_SHEROKH_HOSAOT"_s), amount(u"SCHOM_TAKBUL"_s),
                         amount(u"SCHOM_SHEROKH_TAKBUL"_s), amount(u"SCHOM_NETKABEL_BANK"_s),
                         amount(u"SCHOM_SHEROKH_KBL_BNK"_s), amount(u"SCHOM_HOVAR_BANK"_s),
                         amount(u"SCHOM_SHEROKH_AVR_BNK"_s), heb(u"TAFKID_GORIM"_s, 20), blanks(u"FILLER"_s, 9)})},
      {u"ADV_30"_s,
       u"30"_s,
       withKey(u"30"_s, {code(u"HIAV_NUM"_s, 2), digits(u"ZEHOI"_s, 2), digits(u"Id"_s, 9), heb(u"Name"_s, 20),
                         code(u"HIAV_AREV"_s, 1, u"1"_s), heb(u"ADDRESS"_s, 20), heb(u"CITY"_s, 10),
                         digits(u"MIKUD"_s, 5), text(u"TEL"_s, 10), date(u"TAR_PSK"_s), digits(u"HESDER"_s, 1),
                         digits(u"MISMAKH_RESHOT"_s, 1), digits(u"MISMAKH_PSKDIN"_s, 1),
                         digits(u"MISMAKH_HESDER"_s, 1), blanks(u"FILLER"_s, 94)})},
      {u"ADV_40"_s,
       u"40"_s,
       withKey(u"40"_s, {date(u"TAR_HOV"_s), digits(u"BANK_HOV"_s, 2), digits(u"SNIF_HOV"_s, 3),
                         digits(u"HISH_HOV"_s, 10), digits(u"Check"_s, 8), amount(u"SCHOM_HOV"_s),
                         blanks(u"FILLER"_s, 141)})},
      {u"ADV_50"_s,
       u"50"_s,
       withKey(u"50"_s, {date(u"TAR_TNUA"_s), digits(u"SOG_TNUA"_s, 3), heb(u"TEUR_TNUA"_s, 20),
                         digits(u"HETYAHIS_LHOV"_s, 2), heb(u"REM"_s, 50), blanks(u"FILLER"_s, 102)})},
      {u"ADV_60"_s,
       u"60"_s,
       withKey(u"60"_s, {date(u"TAR_TNUA"_s), digits(u"SOG_TNUA"_s, 3), heb(u"TEUR_TNUA"_s, 20),
                         digits(u"HETYAHIS_LAHOV"_s, 2), code(u"ZCOT"_s, 1), amount(u"SCHOM_KEREN"_s),
                         size(u"SCHOM_RIBIT"_s), size(u"SCHOM_HEFRESH"_s), heb(u"REM"_s, 50),
                         blanks(u"FILLER"_s, 62)})},
  };
  return layouts;
}

const BankOutLayout& StatusLayout(const QString& code) {
  for (const BankOutLayout& l : StatusLayouts())
    if (l.code == code) return l;
  throw GviaError(err::General, u"אין רשומה מסוג %1 בקובץ המצב לבנק"_s.arg(code));
}

QString StatusRecord::line() const {
  QString out;
  out.reserve(kLineWidth);
  for (const BankOutField& f : StatusLayout(code).fields) out += fields.value(f.column).toString();
  return out;
}

StatusSender ReadStatusSender(const QString& mainPath) {
  StatusSender s;
  const Database db = Database::open(mainPath);
  const Recordset rs = db.query(u"SELECT * FROM ADV_00 ORDER BY rowid LIMIT 1"_s);
  if (rs.eof()) return s;
  s.found = true;
  s.row = rowMap(rs);
  s.name = str(s.row, u"SAPAK_NAME"_s);
  const QString num = str(s.row, u"SAPAK_NUM"_s).trimmed();
  bool ok = false;
  const qint64 n = num.toLongLong(&ok);
  s.number = ok && n >= 0 ? n : 0;
  return s;
}

StatusRecord StatusSenderRecord(const StatusSender& sender, const QDate& workDate) {
  const QVariantMap& r = sender.row;
  return form(u"00"_s, {{u"SAPAK_NUM"_s, col(r, u"SAPAK_NUM"_s)},
                        {u"SAPAK_NAME"_s, col(r, u"SAPAK_NAME"_s)},
                        {u"TAR_NAKHON"_s, workDate},
                        {u"PROG_NAME"_s, col(r, u"PROG_NAME"_s)},
                        {u"TEL"_s, col(r, u"TEL"_s)},
                        {u"FAX"_s, col(r, u"FAX"_s)},
                        {u"FILLER"_s, col(r, u"FILLER"_s)},
                        {u"Version"_s, col(r, u"VERSION"_s)}});
}

namespace {

// What the records of the bank files are formed from, read once for a whole set of files: each
// source table is read with one query joined to the set's file numbers and grouped here by file,
// in the order the records need.
struct FileSources {
  QHash<QString, QVariantMap> bank11;               // the first BANK_11 row of each file
  QHash<QString, QVariant> debtTotal;               // SUM of KRANOT_TVEA.SCHOM
  QHash<QString, QVariant> openingSum;              // SCOM of the first action 201
  QHash<QString, QList<QVariantMap>> debts;         // KRANOT_TVEA by NUMINTIK
  QHash<QString, QList<QVariantMap>> debtors;       // HIAVIM by NUMINTIK
  QHash<QString, QList<QVariantList>> marks;        // actions 110/160/170: code, date
  QHash<QString, QList<QVariantList>> classed;      // bank actions with a sum: sum, date, class
  QHash<QString, QList<QVariantList>> actions;      // bank actions by NUMINTIK
  QHash<QString, QString> advocates;                // the lawyer's name by number, as looked up
};

// Rows whose first column is the file number, grouped by it (the rest of each row kept in order).
QHash<QString, QList<QVariantList>> groupedRows(const Database& db, const QString& sql, const QVariantList& params) {
  QHash<QString, QList<QVariantList>> out;
  const Recordset rs = db.query(sql, params);
  for (const QVariantList& r : rs.rows()) out[r.at(0).toString()].append(r.mid(1));
  return out;
}

QHash<QString, QList<QVariantMap>> groupedMaps(const Database& db, const QString& sql, const QVariantList& params) {
  QHash<QString, QList<QVariantMap>> out;
  const Recordset rs = db.query(sql, params);
  QStringList names = rs.fieldNames();
  for (QString& n : names) n = n.toUpper();
  for (const QVariantList& r : rs.rows()) {
    QVariantMap m;
    for (int i = 1; i < names.size(); ++i) m.insert(names.at(i), r.at(i));
    out[r.at(0).toString()].append(std::move(m));
  }
  return out;
}

// `scope` is a query of one column K: the file numbers to read.
FileSources ReadFileSources(const Database& db, const QString& scope, const QVariantList& params) {
  FileSources s;
  const QString join = u" JOIN (%1) M ON %2.TIKNUM = M.K"_s;
  const auto banks = groupedMaps(db, u"SELECT M.K, BANK_11.* FROM BANK_11"_s + join.arg(scope, u"BANK_11"_s) +
                                         u" ORDER BY M.K, BANK_11.rowid"_s,
                                     params);
  for (auto it = banks.cbegin(); it != banks.cend(); ++it) s.bank11.insert(it.key(), it.value().first());
  const Recordset totals = db.query(
      u"SELECT M.K, COALESCE(SUM(SCHOM), 0) FROM KRANOT_TVEA"_s + join.arg(scope, u"KRANOT_TVEA"_s) + u" GROUP BY M.K"_s,
      params);
  for (const QVariantList& r : totals.rows()) s.debtTotal.insert(r.at(0).toString(), r.at(1));
  const auto openings = groupedRows(db, u"SELECT M.K, PEOLOT.SCOM FROM PEOLOT"_s + join.arg(scope, u"PEOLOT"_s) +
                                            u" WHERE PEOLOT.CODEPEOLA = '201' ORDER BY M.K, PEOLOT.rowid"_s,
                                        params);
  for (auto it = openings.cbegin(); it != openings.cend(); ++it) s.openingSum.insert(it.key(), it.value().first().at(0));
  s.debts = groupedMaps(db, u"SELECT M.K, KRANOT_TVEA.* FROM KRANOT_TVEA"_s + join.arg(scope, u"KRANOT_TVEA"_s) +
                                u" ORDER BY M.K, KRANOT_TVEA.NUMINTIK ASC, KRANOT_TVEA.rowid"_s,
                            params);
  s.debtors = groupedMaps(db, u"SELECT M.K, HIAVIM.* FROM HIAVIM"_s + join.arg(scope, u"HIAVIM"_s) +
                                  u" ORDER BY M.K, HIAVIM.NUMINTIK ASC, HIAVIM.rowid"_s,
                              params);
  s.marks = groupedRows(db, u"SELECT M.K, PEOLOT.CODEPEOLA, PEOLOT.TARPEOLA FROM PEOLOT"_s +
                                join.arg(scope, u"PEOLOT"_s) +
                                u" WHERE PEOLOT.CODEPEOLA IN ('110','160','170')"
                                " ORDER BY M.K, PEOLOT.TARPEOLA, PEOLOT.NUMINTIK, PEOLOT.rowid"_s,
                            params);
  s.classed = groupedRows(
      db, u"SELECT M.K, PEOLOT.Scom, PEOLOT.TARPEOLA, SOGPEOLA.HATAKH FROM PEOLOT JOIN SOGPEOLA ON"
          " PEOLOT.CODEPEOLA = SOGPEOLA.CODE"_s + join.arg(scope, u"PEOLOT"_s) +
          u" WHERE SOGPEOLA.SOG_TIK = '77' AND SOGPEOLA.HATAKH IN ('s0','s1','s2','hz','ts','tls','tal')"
          " AND PEOLOT.Scom <> 0 ORDER BY M.K, PEOLOT.TARPEOLA, PEOLOT.NUMINTIK ASC, PEOLOT.rowid"_s,
      params);
  s.actions = groupedRows(
      db, u"SELECT M.K, PEOLOT.TARPEOLA, PEOLOT.CODEPEOLA, SOGPEOLA.NAME, PEOLOT.HiavNum, PEOLOT.SIPOR, PEOLOT.Scom,"
          " SOGPEOLA.HOVA_ZCOT, PEOLOT.NUMINTIK FROM PEOLOT JOIN SOGPEOLA ON PEOLOT.CODEPEOLA = SOGPEOLA.CODE"_s +
          join.arg(scope, u"PEOLOT"_s) +
          u" WHERE SOGPEOLA.SOG_TIK = '77' ORDER BY M.K, PEOLOT.NUMINTIK ASC, PEOLOT.rowid"_s,
      params);
  return s;
}

const QList<QVariantList> kNoRows;
const QList<QVariantMap> kNoMaps;

QList<StatusRecord> FormFileRecords(const Database& db, FileSources& src, const QVariantMap& tik,
                                    const QVariantMap& bank11, const QString& senderName, const QDate& workDate,
                                    RevaluationRun& run) {
  const QString tikNum = str(tik, u"TikNum"_s);
  const BankKeys keys{tikNum, str(bank11, u"NUMTIK"_s), str(bank11, u"TIKSIDORI"_s), col(bank11, u"SNIF_CODE"_s)};
  const QVariantMap key = keyValues(keys);
  QList<StatusRecord> out;

  // Record 10: the bank file's details.
  {
    QVariantMap v;
    v.insert(u"SNIF_NUM"_s, key.value(u"SNIF"_s));
    v.insert(u"TIK_NUM"_s, keys.numTik);
    v.insert(u"SIDORI"_s, keys.sidori);
    v.insert(u"TIK_ADV"_s, tikNum);
    const QString hozlp = str(tik, u"TikHozlp"_s).trimmed();
    v.insert(u"TikHozlp"_s, hozlp);
    v.insert(u"TIKIZRAHI"_s, col(bank11, u"TIKIZRAHI"_s));
    v.insert(u"HAIAV_NAME"_s, col(bank11, u"NAME_NETVA"_s));
    v.insert(u"MISHPAT"_s, col(tik, u"SOGBITMISH"_s));
    v.insert(u"HOZLP"_s, hozlp.left(2));
    const QString aodNum = str(tik, u"AodNum"_s);
    auto lawyer = src.advocates.find(aodNum);
    if (lawyer == src.advocates.end()) {
      const Recordset adv = db.query(u"SELECT LNAME, FNAME FROM ADVOCATE WHERE NUM = ? LIMIT 1"_s, {aodNum});
      lawyer = src.advocates.insert(
          aodNum, adv.eof() ? u"עורך דין לדוגמא"_s
                            : (adv.text(u"LNAME"_s).trimmed() + u' ' + adv.text(u"FNAME"_s).trimmed()).trimmed());
    }
    v.insert(u"ADV_NAME"_s, *lawyer);
    v.insert(u"HAIAV_ADV"_s, u" עורך דין חייב"_s);
    v.insert(u"TAR_OPEN"_s, col(tik, u"TARKAB"_s));
    v.insert(u"SOG_HALIKH"_s, col(bank11, u"HALIKH"_s));
    const QVariant status = col(tik, u"STATUS"_s);
    if (present(status)) {
      bool ok = false;
      const int n = status.toString().trimmed().toInt(&ok);
      if (!ok || n < 0)
        throw GviaError(err::General, u"רשומה 10, השדה Status (1 תווים): הערך \"%1\" אינו מספר"_s
                                          .arg(status.toString()));
      v.insert(u"Status"_s, QString::number(std::min(n + 1, 8)));
    }
    v.insert(u"SCHOM_TVEA"_s, src.debtTotal.value(tikNum, QVariant(qlonglong(0))));
    v.insert(u"SCHOM_PTIHA"_s, src.openingSum.value(tikNum));
    v.insert(u"REM"_s, col(tik, u"REM"_s));
    v.insert(u"ZEHOI"_s, col(bank11, u"SHITAT_ZEHOI"_s));
    v.insert(u"SogTik"_s, col(bank11, u"SOG_TIK"_s));
    out << form(u"10"_s, v);
  }

  // Record 20: six sums, each as booked and revalued to the working date.
  {
    QVariantMap v = key;
    double booked = 0, grown = 0;
    const QList<QVariantMap>& debts = src.debts.contains(tikNum) ? src.debts[tikNum] : kNoMaps;
    for (const QVariantMap& r : debts) {
      const double a = r.value(u"SCHOM"_s).toDouble();
      const QDate from = dateFromStorage(r.value(u"TARKEREN"_s));
      booked += a;
      // A sum without a date cannot grow: it counts as it stands.
      grown += from.isValid() ? revalued(run, a, from, workDate) : a;
    }
    v.insert(u"SCHOM_KEREN"_s, booked);
    v.insert(u"SCHOM_SHEROKH_KEREN"_s, grown);
    const QList<std::pair<QStringList, std::pair<QString, QString>>> classes{
        {{u"s0"_s, u"s1"_s, u"s2"_s}, {u"SCHOM_SCHAR"_s, u"SCHOM_SHEROKH_SCHAR"_s}},
        {{u"hz"_s}, {u"SCHOM_HOSAOT"_s, u"SCHOM_SHEROKH_HOSAOT"_s}},
        {{u"ts"_s}, {u"SCHOM_TAKBUL"_s, u"SCHOM_SHEROKH_TAKBUL"_s}},
        {{u"tls"_s}, {u"SCHOM_NETKABEL_BANK"_s, u"SCHOM_SHEROKH_KBL_BNK"_s}},
        {{u"tal"_s}, {u"SCHOM_HOVAR_BANK"_s, u"SCHOM_SHEROKH_AVR_BNK"_s}}};
    const QList<QVariantList>& classed = src.classed.contains(tikNum) ? src.classed[tikNum] : kNoRows;
    for (const auto& [hatakh, columns] : classes) {
      double b = 0, g = 0;
      for (const QVariantList& r : classed) {
        if (!hatakh.contains(r.at(2).toString())) continue;
        const double a = r.at(0).toDouble();
        const QDate from = dateFromStorage(r.at(1));
        b += a;
        g += from.isValid() ? revalued(run, a, from, workDate) : a;
      }
      v.insert(columns.first, b);
      v.insert(columns.second, g);
    }
    v.insert(u"TAFKID_GORIM"_s, senderName);
    out << form(u"20"_s, v);
  }

  // Record 30: the debtors, each with the file's judgment and settlement marks.
  {
    QVariant judgmentDate;
    bool has110 = false, has160 = false, has170 = false;
    for (const QVariantList& r : src.marks.contains(tikNum) ? src.marks[tikNum] : kNoRows) {
      const QString c = r.at(0).toString();
      if (c == u"110"_s) has110 = true;
      if (c == u"170"_s) has170 = true;
      if (c == u"160"_s && !has160) {
        has160 = true;
        judgmentDate = r.at(1);
      }
    }
    for (const QVariantMap& d : src.debtors.contains(tikNum) ? src.debtors[tikNum] : kNoMaps) {
      QVariantMap v = key;
      v.insert(u"HIAV_NUM"_s, col(d, u"NUMINTIK"_s));
      v.insert(u"ZEHOI"_s, col(d, u"ZEHOI"_s));
      v.insert(u"Id"_s, col(d, u"Id"_s));
      v.insert(u"Name"_s, (str(d, u"LNAME"_s).trimmed() + u' ' + str(d, u"FNAME"_s).trimmed()).trimmed());
      v.insert(u"HIAV_AREV"_s, col(d, u"HIAVAREV"_s));
      QString address;
      for (const QString& part : {u"STREET"_s, u"STNUM"_s, u"POB"_s})
        if (present(col(d, part))) address += u' ' + str(d, part).trimmed();
      v.insert(u"ADDRESS"_s, address.trimmed());
      v.insert(u"CITY"_s, col(d, u"CITY"_s));
      // Seven-digit postal codes extend the five-digit ones the layout holds.
      QVariant mikud = col(d, u"MIKUD"_s);
      if (present(mikud) && mikud.toString().trimmed().size() == 7) mikud = mikud.toString().trimmed().left(5);
      v.insert(u"MIKUD"_s, mikud);
      v.insert(u"TEL"_s, col(d, u"TEL1"_s));
      v.insert(u"TAR_PSK"_s, judgmentDate);
      v.insert(u"HESDER"_s, has170 ? 1 : 0);
      v.insert(u"MISMAKH_RESHOT"_s, has110 ? 1 : 0);
      v.insert(u"MISMAKH_PSKDIN"_s, has160 ? 1 : 0);
      v.insert(u"MISMAKH_HESDER"_s, has170 ? 1 : 0);
      StatusRecord r;
      try {
        r = form(u"30"_s, v);
      } catch (const GviaError& e) {
        throw GviaError(err::General, u"חייב %1, %2"_s.arg(str(d, u"NUMINTIK"_s), e.description()));
      }
      out << r;
    }
  }

  // Record 40: the debts.
  {
    for (const QVariantMap& d : src.debts.contains(tikNum) ? src.debts[tikNum] : kNoMaps) {
      QVariantMap v = key;
      v.insert(u"TAR_HOV"_s, col(d, u"TARKEREN"_s));
      v.insert(u"BANK_HOV"_s, col(d, u"BANK"_s));
      v.insert(u"SNIF_HOV"_s, col(d, u"SNIF"_s));
      v.insert(u"HISH_HOV"_s, numberWithoutSeparators(col(d, u"HISHBON"_s)));
      v.insert(u"Check"_s, numberWithoutSeparators(col(d, u"SHTARNUM"_s)));
      v.insert(u"SCHOM_HOV"_s, col(d, u"SCHOM"_s));
      out << form(u"40"_s, v);
    }
  }

  // Records 50 and 60: the actions of the bank file type, proceedings and money movements.
  {
    QList<StatusRecord> proceedings, movements;
    for (const QVariantList& r : src.actions.contains(tikNum) ? src.actions[tikNum] : kNoRows) {
      const QString mark = r.at(6).toString().trimmed();
      QVariantMap v = key;
      v.insert(u"TAR_TNUA"_s, r.at(0));
      v.insert(u"SOG_TNUA"_s, r.at(1));
      v.insert(u"TEUR_TNUA"_s, r.at(2));
      v.insert(u"REM"_s, r.at(4));
      try {
        if (mark.isEmpty()) {
          v.insert(u"HETYAHIS_LHOV"_s, r.at(3));
          proceedings << form(u"50"_s, v);
          continue;
        }
        v.insert(u"HETYAHIS_LAHOV"_s, r.at(3));
        if (mark == u"ח"_s) v.insert(u"ZCOT"_s, u"1"_s);
        if (mark == u"ז"_s) v.insert(u"ZCOT"_s, u"2"_s);
        const QDate from = dateFromStorage(r.at(0));
        if (present(r.at(5)) && from.isValid()) {
          const double a = r.at(5).toDouble();
          const Revaluation rv = run.CourtInterest(a, from, workDate);
          v.insert(u"SCHOM_KEREN"_s, a);
          v.insert(u"SCHOM_RIBIT"_s, rv.interest);
          // The linkage is sent from the figure itself, whatever its number of decimals.
          v.insert(u"SCHOM_HEFRESH"_s, rv.linkage);
        }
        movements << form(u"60"_s, v);
      } catch (const GviaError& e) {
        throw GviaError(err::General, u"פעולה %1, %2"_s.arg(r.at(7).toString(), e.description()));
      }
    }
    out << proceedings << movements;
  }
  return out;
}

}  // namespace

QList<StatusRecord> StatusFileRecords(const QString& mainPath, const QVariantMap& tik, const QVariantMap& bank11,
                                      const QString& senderName, const QDate& workDate, RevaluationRun& run) {
  const Database db = Database::open(mainPath);
  FileSources src = ReadFileSources(db, u"SELECT ? AS K"_s, {str(tik, u"TikNum"_s)});
  return FormFileRecords(db, src, tik, bank11, senderName, workDate, run);
}

QString StatusTrailer(qint64 senderNumber, int lines) {
  return u"99"_s + QString::number(senderNumber).rightJustified(8, u'0') +
         QString::number(lines).rightJustified(10, u'0') + QString(180, u' ');
}

Recordset BankFileList(const QString& mainPath) {
  return Database::open(mainPath).query(u"SELECT * FROM TIKIM WHERE SOG_TIK = '77' ORDER BY TIKNUM ASC"_s);
}

int CountMarkedBankFiles(const QString& mainPath) {
  return Database::open(mainPath)
      .scalar(u"SELECT COUNT(*) FROM TIKIM WHERE SOG_TIK = '77' AND Simon2 = 'X'"_s)
      .toInt();
}

void ToggleBankFileMark(const QString& mainPath, const QString& tikNum) {
  Database::open(mainPath).exec(
      u"UPDATE TIKIM SET Simon2 = CASE WHEN Simon2 IS NULL OR Simon2 = '' THEN 'X' ELSE NULL END"
      " WHERE TikNum = ? AND SOG_TIK = '77'"_s,
      {tikNum});
}

void SetAllBankFileMarks(const QString& mainPath, bool marked) {
  Database::open(mainPath).exec(u"UPDATE TIKIM SET Simon2 = ? WHERE SOG_TIK = '77'"_s,
                                {marked ? QVariant(u"X"_s) : QVariant()});
}

const QStringList& SenderDetailColumns() {
  static const QStringList c{u"SAPAK_NUM"_s, u"SAPAK_NAME"_s, u"PROG_NAME"_s, u"TEL"_s, u"FAX"_s, u"VERSION"_s};
  return c;
}

QStringList ReadSenderDetails(const QString& mainPath) {
  if (!TableExists(mainPath, u"ADV_00"_s)) return QStringList(SenderDetailColumns().size(), QString());
  const Recordset rs = Database::open(mainPath).query(
      u"SELECT SAPAK_NUM, SAPAK_NAME, PROG_NAME, TEL, FAX, VERSION FROM ADV_00 ORDER BY rowid LIMIT 1"_s);
  QStringList out;
  for (int i = 0; i < SenderDetailColumns().size(); ++i) out << (rs.eof() ? QString() : rs.value(i).toString());
  return out;
}

void SaveSenderDetails(const QString& mainPath, const QStringList& values) {
  const auto digitsUpTo = [](const QString& t, int n) {
    if (t.isEmpty()) return true;
    if (t.size() > n) return false;
    for (QChar c : t)
      if (c < u'0' || c > u'9') return false;
    return true;
  };
  const QString num = values.value(0).trimmed();
  const QString version = values.value(5).trimmed();
  if (!digitsUpTo(num, 8))
    throw GviaError(err::General, u"מס' הספק נשלח לבנק כמספר של עד 8 ספרות: \"%1\" אינו כזה."_s.arg(num));
  if (!digitsUpTo(version, 2))
    throw GviaError(err::General, u"גירסת התוכנה נשלחת לבנק כמספר של עד 2 ספרות: \"%1\" אינה כזו."_s.arg(version));
  requireBankTables(mainPath);
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  const QVariant rowid = db.scalar(u"SELECT rowid FROM ADV_00 ORDER BY rowid LIMIT 1"_s);
  QVariantMap row;
  for (int i = 0; i < SenderDetailColumns().size(); ++i) {
    const QString v = i == 0 ? num : i == 5 ? version : values.value(i);
    row.insert(SenderDetailColumns().at(i), v.isEmpty() ? QVariant() : QVariant(v));
  }
  if (rowid.isValid())
    db.updateRow(u"ADV_00"_s, rowid.toLongLong(), row);
  else
    db.insertRow(u"ADV_00"_s, row);
  tx.commit();
}

StatusBuildResult BuildStatusFile(const QString& mainPath, const QString& advBankPath, const QString& outPath,
                                  const QDate& workDate, RevaluationRun& run,
                                  const std::function<void(int)>& progress) {
  requireBankTables(mainPath);
  const Database main = Database::open(mainPath);
  const Recordset marked =
      main.query(u"SELECT * FROM TIKIM WHERE SOG_TIK = '77' AND Simon2 = 'X' ORDER BY TIKNUM ASC"_s);
  if (marked.recordCount() == 0) throw GviaError(err::General, u"לא סימנתם אף תיק!"_s);

  // Everything is formed before anything is staged or written: a refusal leaves the staging
  // tables and the file as they were.
  const StatusSender sender = ReadStatusSender(mainPath);
  StatusBuildResult result;
  QStringList refusals;
  std::optional<StatusRecord> header;
  if (sender.found) {
    try {
      header = StatusSenderRecord(sender, workDate);
    } catch (const GviaError& e) {
      refusals << u"פרטי השולח: %1"_s.arg(e.description());
    }
  }
  FileSources src = ReadFileSources(
      main, u"SELECT DISTINCT TikNum AS K FROM TIKIM WHERE SOG_TIK = '77' AND Simon2 = 'X'"_s, {});
  QList<StatusRecord> records;
  int seen = 0;
  for (Recordset t = marked; !t.eof(); t.moveNext()) {
    if (progress) progress(++seen);
    const QVariantMap tik = rowMap(t);
    const QString tikNum = str(tik, u"TikNum"_s);
    const auto b = src.bank11.constFind(tikNum);
    if (b == src.bank11.constEnd()) {
      ++result.withoutDetails;
      continue;
    }
    try {
      records += FormFileRecords(main, src, tik, *b, sender.name, workDate, run);
      ++result.files;
    } catch (const GviaError& e) {
      refusals << u"תיק פנימי %1: %2"_s.arg(tikNum, e.description());
    }
  }
  if (!refusals.isEmpty()) {
    const int shown = std::min<int>(int(refusals.size()), 20);
    QString text = u"הקובץ לא נבנה: ערכים שאינם נכנסים לשדותיהם.\n"_s + refusals.mid(0, shown).join(u'\n');
    if (refusals.size() > shown) text += u"\n(ועוד %1)"_s.arg(refusals.size() - shown);
    throw GviaError(err::General, text);
  }

  const Database adv = Database::open(advBankPath);
  {
    Transaction tx(adv, Transaction::Mode::Immediate);
    if (header) {
      adv.exec(u"DELETE FROM ADV_00"_s);
      adv.insertRow(u"ADV_00"_s, header->fields);
    }
    for (const BankOutLayout& l : StatusLayouts())
      if (l.code != u"00"_s) adv.exec(u"DELETE FROM %1"_s.arg(quoteName(l.table)));
    // One prepared insert per table, its columns in the layout's order, reused for every row.
    QHash<QString, std::pair<const BankOutLayout*, std::shared_ptr<Statement>>> inserts;
    for (const BankOutLayout& l : StatusLayouts()) {
      QStringList columns, marks;
      for (const BankOutField& f : l.fields) {
        columns << quoteName(f.column);
        marks << u"?"_s;
      }
      inserts.insert(l.code, {&l, adv.preparedShared(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(
                                      quoteName(l.table), columns.join(u','), marks.join(u',')))});
    }
    QVariantList values;
    for (const StatusRecord& r : records) {
      const auto& [layout, insert] = inserts.value(r.code);
      values.clear();
      for (const BankOutField& f : layout->fields) values << r.fields.value(f.column);
      insert->bind(values);
      while (insert->step()) {
      }
      insert->reset();
    }
    tx.commit();
  }

  QSaveFile file(outPath);
  if (!file.open(QIODevice::WriteOnly))
    throw GviaError(err::DiskOrNetwork, u"לא ניתן ליצור את הקובץ %1: %2"_s.arg(outPath, file.errorString()));
  result.lines = FillAdvTablesToTxtFile(advBankPath, sender.found ? sender.number : 0, file);
  if (!file.commit())
    throw GviaError(err::DiskOrNetwork, u"כתיבת הקובץ %1 נכשלה: %2"_s.arg(outPath, file.errorString()));
  return result;
}

int FillAdvTablesToTxtFile(const QString& advBankPath, qint64 senderNumber, QIODevice& out) {
  const Database db = Database::open(advBankPath);
  QStringList lines;
  const auto addRows = [&](const BankOutLayout& l, const QList<QVariantList>& rows) {
    for (const QVariantList& row : rows) {
      QString line;
      for (const QVariant& v : row) line += v.toString();
      if (line.size() != kLineWidth)
        throw GviaError(err::General, u"רשומה %1 בטבלה %2 באורך %3 תווים במקום %4; הקובץ לא נכתב."_s
                                          .arg(l.code, l.table)
                                          .arg(line.size())
                                          .arg(kLineWidth));
      lines << line;
    }
  };
  // A record's line as one text, its fields joined by the database in the layout's order (a Null
  // field adds nothing, so a short line is still caught below).
  const auto columns = [](const BankOutLayout& l) {
    QStringList c;
    for (const BankOutField& f : l.fields) c << u"COALESCE(%1, '')"_s.arg(quoteName(f.column));
    return c.join(u" || "_s);
  };
  const BankOutLayout& l00 = StatusLayout(u"00"_s);
  addRows(l00, db.query(u"SELECT %1 FROM ADV_00 ORDER BY rowid"_s.arg(columns(l00))).rows());
  // Each bank file once, by its number and serial, with all the rows that carry that pair. Each
  // table is read once, ordered within a pair as the file wants, and grouped here by the pair.
  using Pair = std::pair<QString, QString>;
  struct Table {
    const BankOutLayout* layout;
    QHash<Pair, QList<QVariantList>> rows;
  };
  QList<Table> tables;
  for (const BankOutLayout& l : StatusLayouts()) {
    if (l.code == u"00"_s) continue;
    const QString number = l.code == u"10"_s ? u"TIK_NUM"_s : u"TIKNUM"_s;
    const QString order = l.code == u"30"_s   ? u"HIAV_NUM, "_s
                          : l.code == u"40"_s ? u"TAR_HOV, "_s
                          : l.code == u"50"_s || l.code == u"60"_s ? u"TAR_TNUA, "_s
                                                                   : QString();
    Table t{&l, {}};
    // A pair with a Null part matches nothing, as in SQL.
    const Recordset rs =
        db.query(u"SELECT %1, SIDORI, %2 FROM %3 WHERE %1 IS NOT NULL AND SIDORI IS NOT NULL ORDER BY %1, SIDORI, %4rowid"_s.arg(
                     number, columns(l), quoteName(l.table), order));
    for (const QVariantList& r : rs.rows()) t.rows[{r.at(0).toString(), r.at(1).toString()}].append(r.mid(2));
    tables << std::move(t);
  }
  const Recordset groups =
      db.query(u"SELECT DISTINCT TIK_NUM, SIDORI FROM ADV_10 ORDER BY TIK_NUM, SIDORI ASC"_s);
  for (const QVariantList& g : groups.rows()) {
    if (g.at(0).isNull() || g.at(1).isNull()) continue;
    const Pair pair{g.at(0).toString(), g.at(1).toString()};
    for (const Table& t : tables) {
      const auto found = t.rows.constFind(pair);
      if (found != t.rows.constEnd()) addRows(*t.layout, *found);
    }
  }
  lines << StatusTrailer(senderNumber, int(lines.size()) + 1);
  if (lines.last().size() != kLineWidth)
    throw GviaError(err::General, u"מספר השולח %1 ארוך משמונה ספרות; הקובץ לא נכתב."_s.arg(senderNumber));
  QByteArray bytes;
  bytes.reserve(lines.size() * (kLineWidth + 2));
  for (const QString& line : lines) bytes += BankLineBytes(line) + "\r\n";
  if (out.write(bytes) != bytes.size())
    throw GviaError(err::DiskOrNetwork, u"הכתיבה לקובץ נכשלה: %1"_s.arg(out.errorString()));
  return int(lines.size());
}

}  // namespace gvia
