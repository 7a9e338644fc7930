#include "comm/transmit/FileOpening.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <optional>

#include "comm/transmit/RequestRecordWriter.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/data/Recordset.h"
#include "core/errors/CrashPoint.h"
#include "core/errors/GviaError.h"
#include "core/input/CodeLookup.h"
#include "core/results/SharedLookups.h"
#include "core/input/InputChecks.h"
#include "core/text/TextHelpers.h"
#include "finance/PskDin.h"
#include "reference/RateTables.h"
#include "revaluation/FileDebt.h"
#include "schema/builders/KontTables.h"
#include "schema/builders/StagingTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

Database mainDb() { return Database::open(ctx().paths.MainMdbPath); }

const QString kTypes = u"('01','02','03','04','05','06','07','08')"_s;

// The kind of identity "5 - דרכון" (ZEHOI).
constexpr int kPassportKind = 5;

QString orderBy(int sortIndex, bool staging) {
  switch (sortIndex) {
    case 0: return u" ORDER BY TIKIM.TikNum ASC"_s;
    case 1: return staging ? u" ORDER BY SOGTIK.CODE ASC, TIKIM.TikNum ASC"_s : u" ORDER BY SOGTIK.NAME ASC, TIKIM.TikNum ASC"_s;
    case 2: return u" ORDER BY TIKIM.TARKAB ASC, TIKIM.TikNum ASC"_s;
    case 3: return u" ORDER BY TIKIM.KISHOR ASC, TIKIM.TikNum ASC"_s;
    case 4: return u" ORDER BY ZOCIM.LNAME, ZOCIM.FNAME ASC"_s;
    case 5: return u" ORDER BY HIAVIM.LNAME, HIAVIM.FNAME ASC"_s;
    default: return {};
  }
}

const QString kJoin =
    u" FROM ((TIKIM LEFT JOIN ZOCIM ON TIKIM.TikNum = ZOCIM.TIKNUM) LEFT JOIN HIAVIM ON TIKIM.TikNum = HIAVIM.TIKNUM)"
    " LEFT JOIN SOGTIK ON TIKIM.Sog_Tik = SOGTIK.CODE"_s;

// A staged value: the source cut to its first n characters; a missing or empty source is Null.
QVariant cut(const QVariant& v, int n) {
  if (v.isNull()) return {};
  const QString s = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString();
  if (s.isEmpty()) return {};
  return s.left(n);
}
QVariant asStored(const QVariant& v) {
  if (v.isNull()) return {};
  if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
  const QString s = v.toString();
  return s.isEmpty() ? QVariant() : QVariant(s);
}
QVariant yyyymmdd(const Recordset& r, const QString& field) {
  if (r.fieldIndex(field) < 0 || r.isNull(field)) return {};
  const QString s = DateToYyyymmdd(r.date(field));
  return s.isEmpty() ? QVariant() : QVariant(s);
}
QVariant fieldOrNull(const Recordset& r, const QString& field) {
  return r.fieldIndex(field) < 0 ? QVariant() : r.value(field);
}

int nextRecNo(const Database& db, const QString& table) {
  const QVariant max = db.scalar(u"SELECT MAX(REC_NO) FROM %1"_s.arg(quoteName(table)));
  return max.isNull() ? 1 : max.toInt() + 1;
}

// How a refusal names a staged row: its file, and the party, cheque or sum by its number in the
// file where the file has several of them.
QString rowLabel(const QString& table, const QString& tik, const QVariant& number = {}) {
  static const QHash<QString, QString> nouns{{u"PTIHA_ZOCI"_s, u"זוכה"_s},
                                            {u"PTIHA_HIAV"_s, u"חייב"_s},
                                            {u"PTIHA_SHTAR"_s, u"שטר/שיק"_s},
                                            {u"PTIHA_KEREN"_s, u"קרן"_s}};
  const QString noun = nouns.value(table);
  return noun.isEmpty() ? tik : u"%1 (%2 %3)"_s.arg(tik, noun, number.toString());
}
QString numberColumnOf(const QString& table) {
  if (table == u"PTIHA_ZOCI"_s) return u"ZOCI_NUM"_s;
  if (table == u"PTIHA_HIAV"_s) return u"HIAV_NUM"_s;
  return u"NUM_IN_TIK"_s;
}

// The record a staged row goes out as, made as the lock will make it (the list number is the
// lock's own): a value the line cannot carry refuses the file now, named with its field and
// value, rather than at the lock.
void checkStagedRow(const QString& table, const QVariantMap& values) {
  for (const ReqRecordLayout& layout : fileOpeningLayouts()) {
    if (layout.table != table) continue;
    const ReqRecordWriter writer(layout, values.keys());
    QByteArray scratch;
    try {
      writer.append(scratch, values.values(), 1, u"00"_s,
                    rowLabel(table, values.value(u"PNIMI_TIK"_s).toString(), values.value(numberColumnOf(table))));
    } catch (const ReqFieldRefused& e) {
      throw GviaError(err::General,
                      e.reason() + u", והתיק לא נוסף לרשימה. יש לתקן את הנתון בתיק ולצרף אותו שוב."_s);
    }
  }
}

void addStaged(const Database& db, const QString& table, QVariantMap values) {
  values.insert(u"REC_NO"_s, nextRecNo(db, table));
  checkStagedRow(table, values);
  db.insertRow(table, values);
}

QString objectionText(const Database& db, const Recordset& tik) {
  const QString code = tik.isNull(u"SOGBITMISH"_s) ? u"00"_s : tik.text(u"SOGBITMISH"_s).rightJustified(2, u'0');
  QString text = u"ההתנגדות בבית משפט : "_s + GetCodeName(db.path(), u"SOGBITMISHPT"_s, code);
  const QString rem = tik.text(u"REM"_s);
  if (!rem.isEmpty()) text += u", סיבת ההתנגדות: "_s + rem;
  return text;
}

// The Execution Office's calculation rule of a principal's revaluation method, the method read
// as the card reads it (a principal without one grows by court interest); none for a method
// outside 0 to 4.
QString klalOfMethod(const QVariant& method) {
  switch (PrincipalMethodOf(method)) {
    case 0: return u"003"_s;
    case 1: return u"001"_s;
    case 2: return u"007"_s;
    case 3: return u"009"_s;
    case 4: return u"008"_s;
    default: return {};
  }
}

// The identity number as the request carries it, never cut (one longer than its field refuses
// the file): a passport as it stands; an identity written with separators ("51-234567", as a
// list brings it) as its digits; any other text as it stands.
QVariant identityToSend(const QString& stored, const QString& kind) {
  const QString id = TrimmedIdentity(stored);
  if (id.isEmpty()) return {};
  return kind.trimmed().toInt() == kPassportKind ? id : DigitsOfSeparatedNumber(id);
}

void stageParty(const Database& db, const QString& tikNum, bool debtor) {
  const QString source = debtor ? u"HIAVIM"_s : u"ZOCIM"_s;
  const QString sfx = debtor ? u"_H"_s : u"_Z"_s;
  const Recordset parties =
      db.query(u"SELECT * FROM %1 WHERE TIKNUM = ? ORDER BY NUMINTIK ASC"_s.arg(source), {tikNum});
  for (int i = 0; i < parties.recordCount(); ++i) {
    Recordset p = parties;
    p.moveTo(i);
    // A party with no name (an empty row, its identity all zeros) would open an execution file
    // against nobody: the file is refused, naming the party to complete or delete.
    if (p.text(u"LNAME"_s).trimmed().isEmpty() && p.text(u"FNAME"_s).trimmed().isEmpty())
      throw GviaError(err::General, u"תיק %1: ל%2 %3 לא נרשם שם, והתיק לא נוסף לרשימה. יש להשלים את שמו או "
                                    u"למחוק אותו בתיק."_s.arg(tikNum, debtor ? u"חייב"_s : u"זוכה"_s,
                                                               p.text(u"NUMINTIK"_s)));
    QVariantMap v;
    v[u"PNIMI_TIK"_s] = tikNum;
    v[debtor ? u"HIAV_NUM"_s : u"ZOCI_NUM"_s] = cut(p.value(u"NUMINTIK"_s), 2);
    v[u"NAME_L"_s + sfx] = cut(p.value(u"LNAME"_s), 15);
    v[u"NAME_F"_s + sfx] = cut(p.value(u"FNAME"_s), 10);
    v[u"ID"_s + sfx] = identityToSend(p.text(u"ID"_s), p.text(u"ZEHOI"_s));
    v[u"K_ID"_s + sfx] = cut(p.value(u"ZEHOI"_s), 2);
    const QString street = p.text(u"STREET"_s);
    if (!street.isEmpty()) {
      QString address = street;
      if (!p.isNull(u"STNUM"_s)) address += u' ' + p.text(u"STNUM"_s);
      v[u"ADDRESS"_s + sfx] = address.left(20);
    }
    v[u"ISHUV"_s + sfx] = cut(p.value(u"CITY"_s), 10);
    // The address boxes keep seven places ("0031000"): the record takes the five-digit code.
    if (const QString mikud = PostalCodeToSend(p.text(u"MIKUD"_s)); !mikud.isEmpty())
      v[u"MIKUD"_s + sfx] = mikud;
    // The record's phone field takes digits only: "03-1234567" goes as 031234567. A number of
    // more digits than the field is not cut: the file is refused, naming it.
    const QString tel = DigitsOnly(p.text(u"TEL1"_s));
    if (tel.size() > 10)
      throw GviaError(err::General, u"תיק %1: הטלפון של %2 %3 \"%4\" ארוך מ-10 ספרות, והתיק לא נוסף לרשימה."_s.arg(
                                        tikNum, debtor ? u"חייב"_s : u"זוכה"_s, p.text(u"NUMINTIK"_s),
                                        p.text(u"TEL1"_s)));
    v[u"TELEFON"_s + sfx] = cut(tel, 10);
    if (debtor) {
      v[u"K_KSHIRUT_H"_s] = cut(p.value(u"KSHEROT"_s), 1);
      v[u"SHTACHIM_H"_s] = cut(p.value(u"SHTAHIM"_s), 1);
      v[u"MIN_H"_s] = cut(p.value(u"MEEN"_s), 1);
      // A year an earlier edition stored as typed ("0085") goes as the whole year.
      v[u"LEIDA_SHNAT_H"_s] = cut(StoredBirthYear(p.text(u"LIDA"_s), ctx().login.WorkDate), 4);
    }
    addStaged(db, debtor ? u"PTIHA_HIAV"_s : u"PTIHA_ZOCI"_s, v);
  }
}

// The principal sums of a file, from the table its type keeps them in, one PTIHA_KEREN row each.
// A type whose sums the request has no record for is refused, naming the file: sending it with
// no principal would open an execution file without its debt.
void stageSums(const Database& db, const QString& tikNum, const QString& sogTik) {
  const QString table = DebtTableOf(sogTik);
  // The request's principal record carries the judgment and fixed-sum tables and a mortgage's deed.
  if (table != u"KRANOT"_s && table != u"KRANOT_KATZOV"_s && table != u"MESHKNT"_s)
    throw GviaError(err::General,
                    u"תיק %1 מסוג %2: אין בבקשת פתיחת תיק מקום לקרנות של תיק מסוג זה (טבלה %3), והתיק לא נוסף "
                    u"לרשימה."_s.arg(tikNum, sogTik, table));
  const Recordset sums = db.query(PrincipalRowsSql(table), {tikNum});
  for (int i = 0; i < sums.recordCount(); ++i) {
    Recordset k = sums;
    k.moveTo(i);
    // A row without a sum is no debt (the card and every claim pass it over): it would open a
    // principal of nothing at the Execution Office.
    if (k.isNull(u"SCHOM"_s)) continue;
    QVariantMap v;
    v[u"PNIMI_TIK"_s] = tikNum;
    v[u"NUM_IN_TIK"_s] = cut(k.value(u"NUMINTIK"_s), 2);
    v[u"NUM_KEREN"_s] = asStored(k.value(u"NUMINTIK"_s));
    const QString kind = k.text(u"KIND"_s).trimmed();
    v[u"SUG_KEREN"_s] = kind.isEmpty() ? QVariant() : QVariant(QString::number(kind.toInt()));
    v[u"SCHUM_KEREN"_s] = asStored(k.value(u"SCHOM"_s));
    v[u"DT_KEREN"_s] = yyyymmdd(k, u"TAR"_s);
    const QString klal = klalOfMethod(k.value(u"METHOD"_s));
    if (!klal.isEmpty()) v[u"NUM_KLAL"_s] = klal;
    v[u"DT_UNTIL"_s] = yyyymmdd(k, u"AD_TAR"_s);
    // The interest table goes by its Execution Office code.
    const QString bankTable = k.text(u"TBL"_s).trimmed();
    if (!bankTable.isEmpty() && bankTable != u"00"_s) {
      const QString office =
          db.scalar(u"SELECT CODEHOZLP FROM TAVLATBANK WHERE CODE = ? LIMIT 1"_s, {bankTable}).toString().trimmed();
      // The code as the rates and the bank set-up read it: "127", "0127" and "00127" are table
      // 0127. A code that is no number of up to four digits names no table of the Execution Office.
      if (!office.isEmpty()) {
        const QString number = ExecutionTableNumber(office);
        if (number.size() != 4 || DigitsOnly(number) != number)
          throw GviaError(
              err::General,
              u"תיק %1, קרן %2: קוד ההוצל\"פ \"%3\" של טבלת הבנק %4 אינו מספר של עד 4 ספרות, והתיק לא "
              u"נוסף לרשימה. יש לתקן את קוד ההוצל\"פ של הטבלה בטבלאות הבנק."_s.arg(
                  tikNum, k.text(u"NUMINTIK"_s), office, bankTable));
        v[u"TBL_RIBIT"_s] = number;
      } else if (klal == u"007"_s)
        throw GviaError(err::General,
                        u"תיק %1, קרן %2: טבלת הבנק %3 שלפיה מחושבת הקרן אין לה קוד בהוצל\"פ. יש להזין את קוד "
                        u"ההוצל\"פ של הטבלה בטבלאות הבנק ולנעול שוב."_s.arg(tikNum, k.text(u"NUMINTIK"_s), bankTable));
    }
    v[u"RIBIT_ACHUZ"_s] = cut(k.value(u"RATE"_s), 5);
    v[u"TKUFA_RIBIT"_s] = asStored(k.value(u"MONTHS"_s));  // never cut: 120 months is not 12
    v[u"TBL_MAT"_s] = cut(k.value(u"CUR_TBL"_s), 4);
    addStaged(db, u"PTIHA_KEREN"_s, v);
  }
}

// The key of one staging of a file: a file staged again after it was sent gets a new one.
QString newSendKey() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// One file into the staging; its rows in one transaction with the caller.
void stageFile(const Database& db, const QString& tikNum, const QString& listNumber) {
  const Recordset tik = db.query(u"SELECT * FROM TIKIM WHERE TikNum = ?"_s, {tikNum});
  if (tik.recordCount() == 0) return;
  const int kind = tik.text(u"Sog_Tik"_s).trimmed().toInt();
  QVariantMap file;
  file[u"LISHKA"_s] = cut(tik.value(u"TikHozlp"_s), 2);
  file[u"K_TIK"_s] = QString::number(kind == 7 ? 0 : kind);
  file[u"PNIMI_TIK"_s] = tikNum;
  file[u"NUM_REC"_s] = listNumber;
  file[u"SEND_KEY"_s] = newSendKey();
  // The account of the file's lawyer, or of the office's when the file names none.
  if (const QString lawyer = FileLawyerNumber(tik.text(u"AodNum"_s), db.path()); !lawyer.isEmpty()) {
    const Recordset adv = db.query(u"SELECT BANK, SNIF, HISHBON FROM ADVOCATE WHERE NUM = ?"_s, {lawyer});
    if (adv.recordCount() > 0) {
      file[u"K_BANK"_s] = asStored(adv.value(u"BANK"_s));
      file[u"NUM_SNIF"_s] = asStored(adv.value(u"SNIF"_s));
      const QString account = DigitsOnly(adv.text(u"HISHBON"_s));
      if (!account.isEmpty()) file[u"NUM_HESHBON"_s] = account;
    }
  }
  addStaged(db, u"PTIHA_TIK"_s, file);
  const QString objection = objectionText(db, tik);
  stageParty(db, tikNum, false);
  stageParty(db, tikNum, true);
  if (kind == 1) {
    const Recordset checks = db.query(u"SELECT * FROM CHECKS WHERE TIKNUM = ? ORDER BY NUMINTIK ASC"_s, {tikNum});
    for (int i = 0; i < checks.recordCount(); ++i) {
      Recordset c = checks;
      c.moveTo(i);
      QVariantMap v;
      v[u"PNIMI_TIK"_s] = tikNum;
      v[u"NUM_IN_TIK"_s] = asStored(c.value(u"NUMINTIK"_s));
      // The cheque's number and account are never cut: a longer one refuses the file, naming it.
      // An account typed with separators ("12-3456789") goes as its digits.
      v[u"SHTAR_NUM"_s] = asStored(c.value(u"SHTARNUM"_s));
      v[u"SHTAR_SCHUM"_s] = asStored(c.value(u"SCHOM"_s));
      v[u"SHTAR_DT"_s] = yyyymmdd(c, u"TARSHTAR"_s);
      v[u"BANK_K"_s] = asStored(c.value(u"BANK"_s));
      v[u"SNIF_NUM"_s] = asStored(c.value(u"SNIF"_s));
      v[u"HESHBON_NUM"_s] = asStored(DigitsOfSeparatedNumber(c.text(u"HESHBON"_s).trimmed()));
      v[u"MELEL_120"_s] = objection.left(120);
      addStaged(db, u"PTIHA_SHTAR"_s, v);
    }
  } else if (kind >= 2 && kind <= 6) {
    // Every judgment kind (02 to 06) sends its judgment record. A judgment file without its
    // judgment row gets none.
    const Recordset p = db.query(u"SELECT * FROM PSKDIN WHERE TikNum = ? LIMIT 1"_s, {tikNum});
    if (p.recordCount() > 0) {
      QVariantMap v;
      v[u"PNIMI_TIK"_s] = tikNum;
      v[u"NUM_IN_TIK"_s] = u"01"_s;
      v[u"BMSH_K"_s] = cut(p.value(u"SOGBITMISHPT"_s), 2);
      // The number whole (1234567 is not 123456); one kept as text by the number it begins with,
      // as the letters print it, for a field of digits.
      const std::optional<double> courtFile = CourtFileNumber(p.text(u"TIKBITMISH"_s));
      v[u"BMSH_TIK_NUM"_s] = courtFile ? asStored(*courtFile) : QVariant();
      v[u"YEAR"_s] = cut(p.value(u"Year"_s), 4);
      v[u"BMSH_SUG_TIK"_s] = cut(p.value(u"SOGTIKBITMISHPT"_s), 4);
      v[u"PSAK_DIN_DT"_s] = yyyymmdd(p, u"TARPSK"_s);
      v[u"PSAK_DIN_K"_s] = cut(p.value(u"CODEPSK"_s), 1);
      v[u"IKUL_K"_s] = cut(p.value(u"IKUL_ZMANI"_s), 1);
      v[u"MELEL_120"_s] = cut(fieldOrNull(p, u"REM"_s), 120);
      addStaged(db, u"PTIHA_PSKDIN"_s, v);
    }
  } else if (kind == 7) {
    addStaged(db, u"PTIHA_KATZOV"_s,
              {{u"PNIMI_TIK"_s, tikNum}, {u"NUM_IN_TIK"_s, u"01"_s}, {u"MELEL_120"_s, objection.left(120)}});
  }
  // Every file past bills and cheques sends its principal sums: the judgment kinds (02 to 06)
  // from their judgment sums, a fixed-sum file its fixed sums, a mortgage file its deed.
  if (kind >= 2 && kind <= 8) stageSums(db, tikNum, tik.text(u"Sog_Tik"_s).trimmed());
}

// The rows of a staging table that go out as one record type, grouped by internal file, each
// group in the order given, with the writer of their lines.
struct StagedRecords {
  Recordset rows;
  QHash<QString, QList<int>> byFile;  // row numbers by internal file
  ReqRecordWriter writer;
  int numberColumn;  // the row's number in its file, which a refusal names

  StagedRecords(const Database& db, const QString& type, const QString& order)
      : rows(db.query(u"SELECT * FROM %1 ORDER BY %2"_s.arg(fileOpeningLayout(type).table, order))),
        writer(fileOpeningLayout(type), rows.fieldNames()),
        numberColumn(rows.fieldIndex(numberColumnOf(fileOpeningLayout(type).table))) {
    const int file = rows.fieldIndex(u"PNIMI_TIK"_s);
    for (int r = 0; r < rows.recordCount(); ++r) byFile[rows.rows()[r][file].toString()].append(r);
  }
  // The rows of the file, all or only the first.
  QList<int> of(const QString& tik, bool firstOnly = false) const {
    const QList<int> all = byFile.value(tik);
    return firstOnly ? all.mid(0, 1) : all;
  }
  // A column of the file's first row (none when the file has no row).
  QVariant firstValue(const QString& tik, const QString& column) const {
    const QList<int> all = byFile.value(tik);
    const int c = rows.fieldIndex(column);
    return all.isEmpty() || c < 0 ? QVariant() : rows.rows()[all.first()][c];
  }
  qsizetype lineBytes(const QString& tik, bool firstOnly = false) const {
    return of(tik, firstOnly).size() * (writer.layout().length() + 2);
  }
  void write(OfficeBatch& batch, const QString& tik, int sequence, const QString& listNumber,
             bool firstOnly = false) const {
    for (int r : of(tik, firstOnly)) {
      const QVariantList& row = rows.rows()[r];
      writer.append(batch.records, row, sequence, listNumber,
                    rowLabel(writer.layout().table, tik, numberColumn < 0 ? QVariant() : row.value(numberColumn)));
      batch.records += "\r\n";
      ++batch.recordCount;
    }
  }
};

// Every record type of the request, read from the staging.
struct OpeningRecords {
  StagedRecords tik, zoci, hiav, shtar, pskdin, katzov, keren;
  explicit OpeningRecords(const Database& db)
      : tik(db, u"01"_s, u"REC_NO"_s),
        zoci(db, u"02"_s, u"ZOCI_NUM, REC_NO"_s),
        hiav(db, u"03"_s, u"HIAV_NUM, REC_NO"_s),
        shtar(db, u"04"_s, u"NUM_IN_TIK, REC_NO"_s),
        pskdin(db, u"05"_s, u"NUM_IN_TIK, REC_NO"_s),
        katzov(db, u"12"_s, u"NUM_IN_TIK, REC_NO"_s),
        keren(db, u"09"_s, u"NUM_IN_TIK, REC_NO"_s) {}
  qsizetype lineBytes(const QString& t) const {
    return tik.lineBytes(t, true) + zoci.lineBytes(t) + hiav.lineBytes(t) + shtar.lineBytes(t) +
           pskdin.lineBytes(t, true) + katzov.lineBytes(t, true) + keren.lineBytes(t);
  }
  // Every line of one file, in the request's order. A value that cannot be written throws
  // ReqFieldRefused and leaves the batch as it was.
  void write(OfficeBatch& batch, const QString& t, int sequence, const QString& listNumber) const {
    const qsizetype bytes = batch.records.size();
    const int lines = batch.recordCount;
    try {
      tik.write(batch, t, sequence, listNumber, true);
      zoci.write(batch, t, sequence, listNumber);
      hiav.write(batch, t, sequence, listNumber);
      shtar.write(batch, t, sequence, listNumber);
      pskdin.write(batch, t, sequence, listNumber, true);
      katzov.write(batch, t, sequence, listNumber, true);
      keren.write(batch, t, sequence, listNumber);
    } catch (...) {
      batch.records.truncate(bytes);
      batch.recordCount = lines;
      throw;
    }
  }
};

// The files leave every staging table and lose their marks, in the caller's transaction, in
// groups of bound numbers.
void removeStagedFiles(const Database& db, const QStringList& tiks) {
  constexpr qsizetype kGroup = 500;
  for (qsizetype from = 0; from < tiks.size(); from += kGroup) {
    const QStringList group = tiks.mid(from, kGroup);
    const QVariantList numbers(group.begin(), group.end());
    const QString marks = QStringList(group.size(), u"?"_s).join(u", "_s);
    for (const QString& table : stagingTableNames())
      db.exec(u"DELETE FROM %1 WHERE PNIMI_TIK IN (%2)"_s.arg(table, marks), numbers);
    db.exec(u"UPDATE TIKIM SET Simon2 = NULL WHERE TikNum IN (%1)"_s.arg(marks), numbers);
  }
}

// Gives a sending key to every staged file that has none (rows staged before the keys were
// kept, or written by other means); returns how many were given.
int keyStagedFiles(const Database& db) {
  const Recordset unkeyed = db.query(u"SELECT rowid FROM PTIHA_TIK WHERE SEND_KEY IS NULL OR SEND_KEY = ''"_s);
  for (const QVariantList& row : unkeyed.rows())
    db.exec(u"UPDATE PTIHA_TIK SET SEND_KEY = ? WHERE rowid = ?"_s, {newSendKey(), row[0]});
  return unkeyed.recordCount();
}

// The staged files that a request file already carries: a lock recorded them in the
// communication database and was cut short (a crash, a failed commit) before it removed them
// here. They leave the staging, in the caller's transaction, and are not sent again.
QList<FileOpeningLock::SentBefore> dropFilesSentBefore(const Database& db) {
  const Recordset staged =
      db.query(u"SELECT PNIMI_TIK, SEND_KEY FROM PTIHA_TIK WHERE SEND_KEY IS NOT NULL ORDER BY PNIMI_TIK, REC_NO"_s);
  // The recorded request file of each staged key, asked in groups of bound keys.
  QHash<QString, QString> sentIn;
  const Database kont = Database::open(ctx().paths.KontMdbPath);
  constexpr qsizetype kGroup = 500;
  const QList<QVariantList>& rows = staged.rows();
  for (qsizetype from = 0; from < rows.size(); from += kGroup) {
    QVariantList keys;
    for (qsizetype i = from; i < std::min(from + kGroup, rows.size()); ++i) keys << rows[i][1];
    const Recordset sent = kont.query(
        u"SELECT SEND_KEY, NAME, LISHKA, MIS FROM YIZ_F_TIK WHERE SEND_KEY IN (%1)"_s.arg(
            QStringList(keys.size(), u"?"_s).join(u", "_s)),
        keys);
    for (const QVariantList& r : sent.rows())
      sentIn.insert(r[0].toString(), requestFileName(r[1].toString(), r[3].toString(), r[2].toString()));
  }
  QList<FileOpeningLock::SentBefore> dropped;
  QSet<QString> done;
  for (const QVariantList& row : rows) {
    const QString tik = row[0].toString();
    const auto it = sentIn.constFind(row[1].toString());
    if (it == sentIn.constEnd() || done.contains(tik)) continue;
    done.insert(tik);
    dropped.append({tik, it.value()});
  }
  QStringList tiks;
  for (const FileOpeningLock::SentBefore& d : dropped) tiks << d.tikNum;
  removeStagedFiles(db, tiks);
  return dropped;
}

// The latest request that carried the file, while the Execution Office has not opened it (its
// execution-file number holds the office alone): none when no request carried it or it is open.
std::optional<SentNotOpened> sentNotOpened(const Database& db, const Database& kont, const QString& tikNum) {
  if (!db.scalar(u"SELECT 1 FROM TIKIM WHERE TikNum = ? AND "_s + NotOpenedAtHozlpSql(u"TikHozlp"_s) + u" LIMIT 1"_s,
                 {tikNum})
           .isValid())
    return std::nullopt;
  const Recordset sent = kont.query(
      u"SELECT NAME, MIS, LISHKA, SENT_AT FROM YIZ_F_TIK WHERE PNIMI_TIK = ? ORDER BY SENT_AT DESC, rowid DESC LIMIT 1"_s,
      {tikNum});
  if (sent.recordCount() == 0) return std::nullopt;
  return SentNotOpened{tikNum, requestFileName(sent.text(u"NAME"_s), sent.text(u"MIS"_s), sent.text(u"LISHKA"_s)),
                       sent.isNull(u"SENT_AT"_s) ? QDate() : sent.date(u"SENT_AT"_s)};
}

// The communication database with the table of the files sent (and its date column), as an
// older office may not have them yet.
Database kontWithSentFiles() {
  BuildTable(ctx().paths.KontMdbPath, kontTable(u"YIZ_F_TIK"_s));
  return Database::open(ctx().paths.KontMdbPath);
}

}  // namespace

QString SentNotOpened::line() const {
  QString text = tikNum + u" - "_s + requestFile;
  if (sentOn.isValid()) text += u" מיום "_s + sentOn.toString(u"dd/MM/yyyy"_s);
  return text;
}

QList<SentNotOpened> MarkedFilesSentBefore() {
  const Database db = mainDb();
  const Database kont = kontWithSentFiles();
  const Recordset marked = db.query(
      u"SELECT TikNum FROM TIKIM WHERE Sog_Tik IN "_s + kTypes + u" AND Simon2 = 'X' AND "_s +
      NotOpenedAtHozlpSql(u"TikHozlp"_s) +
      u" AND NOT EXISTS (SELECT 1 FROM PTIHA_TIK WHERE PTIHA_TIK.PNIMI_TIK = TIKIM.TikNum) ORDER BY TikNum"_s);
  QList<SentNotOpened> sent;
  for (const QVariantList& row : marked.rows())
    if (const std::optional<SentNotOpened> one = sentNotOpened(db, kont, row[0].toString())) sent << *one;
  return sent;
}

const QStringList& stagingTableNames() {
  static const QStringList names{u"PTIHA_TIK"_s,    u"PTIHA_ZOCI"_s,   u"PTIHA_HIAV"_s,   u"PTIHA_SHTAR"_s,
                                 u"PTIHA_PSKDIN"_s, u"PTIHA_KEREN"_s,  u"PTIHA_MSHKNT"_s, u"PTIHA_MKRKIN"_s,
                                 u"PTIHA_REKHEV"_s, u"PTIHA_KATZOV"_s};
  return names;
}

QString candidateQuery(int sortIndex, bool showOpened) {
  QString sql =
      u"SELECT TIKIM.Simon2 AS SIMON2, HIAVIM.FNAME AS H_FNAME, HIAVIM.LNAME AS H_LNAME, HIAVIM.NUMINTIK AS H_NUM,"
      " ZOCIM.FNAME AS Z_FNAME, ZOCIM.LNAME AS Z_LNAME, ZOCIM.NUMINTIK AS Z_NUM, TIKIM.AodNum AS AODNUM,"
      " TIKIM.KISHOR AS KISHOR, TIKIM.TikHozlp AS TIKHOZLP, TIKIM.TARKAB AS TARKAB, SOGTIK.NAME AS NAME,"
      " SOGTIK.CODE AS CODE, TIKIM.TikNum AS TIKNUM"_s +
      kJoin + u" WHERE TIKIM.Sog_Tik IN "_s + kTypes;
  if (!showOpened) sql += u" AND "_s + NotOpenedAtHozlpSql(u"TIKIM.TikHozlp"_s);
  return sql + orderBy(sortIndex, false);
}

QString stagedFilesQuery() {
  return u"SELECT PTIHA_HIAV.NAME_F_H, PTIHA_HIAV.NAME_L_H, PTIHA_ZOCI.NAME_F_Z, PTIHA_ZOCI.NAME_L_Z,"
         " TIKIM.AodNum AS AODNUM, TIKIM.KISHOR AS KISHOR, TIKIM.TARKAB AS TARKAB, SOGTIK.NAME AS NAME,"
         " TIKIM.Sog_Tik AS SOG_TIK, TIKIM.TikNum AS TIKNUM, PTIHA_TIK.LISHKA, PTIHA_TIK.REC_NO"
         " FROM PTIHA_TIK JOIN TIKIM ON PTIHA_TIK.PNIMI_TIK = TIKIM.TikNum"
         " LEFT JOIN SOGTIK ON TIKIM.Sog_Tik = SOGTIK.CODE"_s +
         // Each staged file once, with its lowest-numbered staged creditor and debtor ("01" when
         // it has them): a file whose "01" was deleted before it was staged is listed all the
         // same, and one staged without a party stands in the list with an empty name.
         FirstPartyJoin(u"PTIHA_ZOCI"_s, u"TIKIM.TikNum"_s, {}, u"PNIMI_TIK"_s, u"ZOCI_NUM"_s) +
         FirstPartyJoin(u"PTIHA_HIAV"_s, u"TIKIM.TikNum"_s, {}, u"PNIMI_TIK"_s, u"HIAV_NUM"_s) +
         u" WHERE TIKIM.Sog_Tik IN "_s + kTypes + u" ORDER BY TIKIM.TikNum"_s;
}

int GetTikimCount() { return mainDb().scalar(u"SELECT COUNT(REC_NO) FROM PTIHA_TIK"_s).toInt(); }

int GetCountMisoman() {
  return mainDb().scalar(u"SELECT COUNT(TikNum) FROM TIKIM WHERE Sog_Tik IN "_s + kTypes + u" AND Simon2 = 'X'"_s).toInt();
}

void DelTikFromStaging(const QString& tikNum) {
  const Database db = mainDb();
  Transaction tx(db, Transaction::Mode::Immediate);
  for (const QString& table : stagingTableNames()) db.exec(u"DELETE FROM %1 WHERE PNIMI_TIK = ?"_s.arg(table), {tikNum});
  tx.commit();
}

void DelAllStaging() {
  const Database db = mainDb();
  Transaction tx(db, Transaction::Mode::Immediate);
  for (const QString& table : stagingTableNames()) db.exec(u"DELETE FROM %1"_s.arg(table));
  tx.commit();
}

QString GetReshima() {
  const QVariant v = mainDb().scalar(u"SELECT RESHIMA FROM INFORM ORDER BY rowid LIMIT 1"_s);
  return v.isNull() ? QString() : v.toString();
}

StagingRun StageMarkedFiles(int sortIndex, const QString& listNumber,
                            const std::function<bool(const QString&)>& continueAfterZeroOffice,
                            const std::function<void(int, int)>& progress, const QSet<QString>& sendAgain) {
  StagingRun run;
  // A database from before the sending keys gains their column, and older staging tables their
  // indexes.
  BuildStagingTables();
  const Database db = mainDb();
  const Database kont = kontWithSentFiles();
  const Recordset rows = db.query(u"SELECT TIKIM.TikNum AS TIKNUM, TIKIM.TikHozlp AS TIKHOZLP"_s + kJoin +
                                  u" WHERE TIKIM.Sog_Tik IN "_s + kTypes + u" AND TIKIM.Simon2 = 'X'"_s +
                                  orderBy(sortIndex, true));
  const int total = rows.recordCount();
  QSet<QString> refused;
  for (int i = 0; i < total; ++i) {
    const QString tikNum = rows.rows()[i][0].toString();
    const QVariant hozlp = rows.rows()[i][1];
    if (!hozlp.isNull() && hozlp.toString().startsWith(u"00"_s)) {
      if (!continueAfterZeroOffice || !continueAfterZeroOffice(tikNum)) {
        run.stopped = true;
        break;
      }
    } else if (!refused.contains(tikNum)) {
      // A file refused leaves nothing staged (its transaction goes back) and does not stop the
      // files after it; its other rows in the list do not try it again.
      try {
        Transaction tx(db, Transaction::Mode::Immediate);
        // Asked again under the lock: the list was read before, and meanwhile another
        // workstation's lock may have sent the file and cleared its mark and its rows.
        if (db.scalar(u"SELECT 1 FROM TIKIM WHERE TikNum = ? AND Simon2 = 'X' LIMIT 1"_s, {tikNum}).isValid() &&
            !db.scalar(u"SELECT 1 FROM PTIHA_TIK WHERE PNIMI_TIK = ? LIMIT 1"_s, {tikNum}).isValid()) {
          // A file already sent and not opened yet goes again only when the office said so: a
          // second request opens it twice. Its other rows in the list pass it over.
          if (const std::optional<SentNotOpened> sent = sentNotOpened(db, kont, tikNum);
              sent && !sendAgain.contains(tikNum)) {
            refused.insert(tikNum);
            run.sentBefore << *sent;
          } else {
            stageFile(db, tikNum, listNumber);
            tx.commit();
            ++run.staged;
          }
        }
      } catch (const GviaError& e) {
        // A failure of the database itself still ends the run, as it would for every file.
        if (!isOwnRefusal(e.number())) throw;
        refused.insert(tikNum);
        run.refused.append({tikNum, e.description()});
      }
    }
    if (progress) progress(i + 1, total);
  }
  return run;
}

namespace {

// The lock proper, in the transaction the caller holds on the main database: every staged
// file has its sending key.
FileOpeningLock lockStagedFiles(const Database& db, Transaction& tx, const QString& sender, const QString& listNumber,
                                const QDate& workDate) {
  FileOpeningLock lock;
  lock.sentBefore = dropFilesSentBefore(db);
  // Only complete files count and go out; an incomplete one stays staged as it is. A file is
  // complete with a creditor and a debtor, whatever their numbers: the records carry no party
  // number, the first creditor and debtor written are the main ones, so a file whose "01" was
  // deleted goes out with its lowest-numbered party.
  const Recordset parties = db.query(
      u"SELECT PNIMI_TIK,"
      " EXISTS (SELECT 1 FROM PTIHA_ZOCI WHERE PTIHA_ZOCI.PNIMI_TIK = PTIHA_TIK.PNIMI_TIK),"
      " EXISTS (SELECT 1 FROM PTIHA_HIAV WHERE PTIHA_HIAV.PNIMI_TIK = PTIHA_TIK.PNIMI_TIK)"
      " FROM PTIHA_TIK GROUP BY PNIMI_TIK ORDER BY PNIMI_TIK"_s);
  QSet<QString> incomplete;
  for (const QVariantList& row : parties.rows()) {
    if (row[1].toBool() && row[2].toBool()) continue;
    incomplete.insert(row[0].toString());
    lock.incomplete.append({row[0].toString(), QString(), !row[1].toBool(), !row[2].toBool(), QString()});
  }
  const int count = parties.recordCount() - int(incomplete.size());
  if (count == 0) {
    lock.outcome = FileOpeningLock::Outcome::NoRows;
    tx.commit();
    return lock;
  }
  if (count > 28999) {
    lock.outcome = FileOpeningLock::Outcome::TooManyRows;
    tx.commit();
    return lock;
  }

  // The offices in the order their files first come by internal file number.
  const Recordset files = db.query(u"SELECT PNIMI_TIK, LISHKA FROM PTIHA_TIK ORDER BY PNIMI_TIK, REC_NO"_s);
  QStringList offices;
  QSet<QString> seenFiles;
  for (const QVariantList& row : files.rows()) {
    const QString tik = row[0].toString();
    if (incomplete.contains(tik)) continue;
    const QString office = row[1].toString().trimmed();
    if (office.size() != 2 || !office[0].isDigit() || !office[1].isDigit() || office == u"00"_s) {
      if (!seenFiles.contains(tik)) lock.unplaced << tik;
    } else if (!offices.contains(office)) {
      offices << office;
    }
    seenFiles.insert(tik);
  }

  // Every line of every office, made before any file is begun. A file holding a value its
  // records cannot carry stays staged and is named; the others of its office go.
  const OpeningRecords records(db);
  const Recordset byOffice = db.query(u"SELECT PNIMI_TIK, LISHKA FROM PTIHA_TIK ORDER BY REC_NO"_s);

  QList<OfficeBatch> batches;
  QHash<QString, QStringList> goingTo;  // the files each office's batch carries
  for (const QString& office : offices) {
    OfficeBatch batch;
    batch.office = office;
    QStringList tiks;
    QSet<QString> seen;
    for (const QVariantList& row : byOffice.rows()) {
      if (row[1].toString().trimmed() != office) continue;
      const QString tik = row[0].toString();
      if (incomplete.contains(tik)) continue;
      if (!seen.contains(tik)) tiks << tik;
      seen.insert(tik);
    }
    qsizetype bytes = 0;
    for (const QString& tik : tiks) bytes += records.lineBytes(tik);
    batch.records.reserve(bytes);
    QList<std::pair<QString, QVariant>> keys;  // each file written with its sending key
    QStringList written;  // the files of the office that go
    int sequence = 0;
    for (const QString& tik : tiks) {
      try {
        records.write(batch, tik, sequence + 1, listNumber);
      } catch (const ReqFieldRefused& e) {
        lock.refused.append({tik, e.reason() + u", והתיק נשאר ברשימה."_s});
        continue;
      }
      ++sequence;
      written << tik;
      keys.append({tik, records.tik.firstValue(tik, u"SEND_KEY"_s)});
    }
    if (written.isEmpty()) continue;
    goingTo.insert(office, written);
    // The files go into the communication database with the number of their request file,
    // in the transaction that keeps that number: from then on a later lock knows them as sent,
    // even if this one stops before the staging below is emptied.
    batch.markSent = [sender, office, keys, workDate](const Database& kont, const QString& mis) {
      for (const auto& [tik, key] : keys)
        kont.exec(u"INSERT INTO YIZ_F_TIK (SEND_KEY, NAME, LISHKA, MIS, PNIMI_TIK, SENT_AT) VALUES (?, ?, ?, ?, ?, ?)"_s,
                  {key, sender, office, mis, tik, workDate.isValid() ? QVariant(workDate) : QVariant()});
    };
    batch.written = [&db, files = written] {
      crashPoint("file-opening:office-written");  // the file and its number are committed
      Transaction removal(db);
      removeStagedFiles(db, files);
      removal.commit();
    };
    batches << batch;
  }

  // The rows of the offices written leave the staging with their files, also when a later
  // office stops the lock.
  // A lock that wrote no file (every staged file without an office) keeps the list number
  // as it was: nothing of this list went out.
  lock.files = WriteRequestFiles(sender, batches, workDate);
  for (const QString& office : lock.files.unwritten) lock.unwritten << goingTo.value(office);
  if (!lock.files.files.isEmpty() && lock.files.stoppedAtOffice.isEmpty() && !lock.files.failure)
    db.exec(u"UPDATE INFORM SET RESHIMA = ? WHERE rowid = (SELECT rowid FROM INFORM ORDER BY rowid LIMIT 1)"_s,
            {listNumber});
  tx.commit();
  if (lock.files.failure) std::rethrow_exception(lock.files.failure);
  return lock;
}

}  // namespace

FileOpeningLock LockFileOpenings(const QString& sender, const QString& listNumber, const QDate& workDate) {
  checkSenderNumber(sender);
  // The list number stands in every file's first line: one that cannot be written holds them all.
  if (listNumber.size() != 2 || !listNumber[0].isDigit() || !listNumber[1].isDigit())
    throw GviaError(err::General, u"מספר הרשימה \"%1\" אינו בן 2 ספרות; תקן אותו ונעל שוב. שום קובץ לא נכתב."_s.arg(listNumber));
  const Database db = mainDb();
  // A database from before the sending keys gains their column and table, and older staging
  // tables their indexes.
  BuildStagingTables();
  BuildTable(ctx().paths.KontMdbPath, kontTable(u"YIZ_F_TIK"_s));
  // What a lock cut short left in Snd is finished first, also when nothing is staged now.
  settlePendingRequestFiles(sender);
  // The keys are committed before any file is numbered, so that what the communication
  // database records always names a staged row that outlives a lock cut short. A file staged
  // without a key (an older row) is keyed and the lock begins again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    Transaction tx(db, Transaction::Mode::Immediate);
    if (keyStagedFiles(db) == 0) return lockStagedFiles(db, tx, sender, listNumber, workDate);
    tx.commit();
  }
  throw GviaError(err::General, u"רשימת התיקים לפתיחה משתנה כעת מעמדה אחרת. נסה לנעול שוב בעוד רגע."_s);
}

}  // namespace gvia
