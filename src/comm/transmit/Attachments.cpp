#include "comm/transmit/Attachments.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

#include "comm/transmit/RequestRecordWriter.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/SchemaHelpers.h"
#include "core/data/RecordHelpers.h"
#include "core/data/Recordset.h"
#include "core/errors/CrashPoint.h"
#include "core/errors/GviaError.h"
#include "core/text/HebrewText.h"
#include "core/text/TextHelpers.h"
#include "schema/builders/KontTables.h"
#include "schema/builders/TableBuilder.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

Database kont() { return Database::open(ctx().paths.KontMdbPath); }
Database kontTv() { return Database::open(ctx().paths.KontTvMdbPath); }

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

// ---- Garnishees and costs.

QString Gorem::costText() const { return QString::number(cost, 'g', 15); }

QString Gorem::frequencyText() const {
  if (code == u"9999"_s) return {};
  if (taderot == u"1"_s) return u"פעם בחיים"_s;
  if (taderot == u"2"_s) return u"פעם בשנה"_s;
  if (taderot == u"3"_s) return u"פעם ב-3 חודש"_s;
  return {};
}

QString Gorem::statusText() const {
  if (paeil == u"0"_s && code != u"9993"_s && code != u"9999"_s) return u"לא פעיל"_s;
  if (paeil == u"0"_s || paeil == u"1"_s || paeil == u"2"_s) return u"פעיל"_s;
  return {};
}

double CalcAlotGormimByTaderot(const QString& taderot) {
  QString sql = u"SELECT COUNT(KOD_TO_DO) FROM GORMIM WHERE PAEIL IN ('1','2') AND KOD_TASHLUM IN ('01','02')"_s;
  QVariantList params;
  if (!taderot.isEmpty()) {
    sql += u" AND TADEROT = ?"_s;
    params << taderot;
  }
  return kGoremTariff * kontTv().scalar(sql, params).toInt();
}

// A new office has the table from its first start, empty until its first TAB.DAT.
bool GormimListPresent() { return TableHoldsRows(ctx().paths.KontTvMdbPath, u"GORMIM"_s); }

QList<Gorem> LoadGormim() {
  QList<Gorem> list;
  const Recordset r = kontTv().query(u"SELECT * FROM GORMIM WHERE TABLE_NUM = '0030' ORDER BY KOD_TO_DO ASC"_s);
  double group3 = -1, groupAll = -1;
  const auto groupCost = [&](bool three) {
    double& cached = three ? group3 : groupAll;
    if (cached < 0) cached = CalcAlotGormimByTaderot(three ? u"3"_s : QString());
    return cached;
  };
  for (const QVariantList& row : r.rows()) {
    Recordset one(r.fieldNames(), {row});
    Gorem g;
    g.code = one.text(u"KOD_TO_DO"_s);
    g.name = one.text(u"NAME_TO_DO"_s);
    g.paeil = one.text(u"PAEIL"_s);
    g.taderot = one.text(u"TADEROT"_s);
    g.kodTashlum = one.text(u"KOD_TASHLUM"_s);
    g.saved = one.text(u"SIMON"_s) == u"X"_s;
    // A garnishee without a payment code costs nothing known: 0, never a negative cost.
    if (g.kodTashlum == u"01"_s || g.kodTashlum == u"02"_s) g.cost = kGoremTariff;
    else if (g.kodTashlum == u"93"_s) g.cost = groupCost(true);
    else if (g.kodTashlum == u"99"_s) g.cost = groupCost(false);
    if (g.code == u"9993"_s) g.cost = groupCost(true);
    if (g.code == u"9999"_s) g.cost = groupCost(false);
    list << g;
  }
  return list;
}

void SaveGormimMarks(const QMap<QString, bool>& checkedByCode) {
  const Database db = kontTv();
  Transaction tx(db, Transaction::Mode::Immediate);
  for (auto it = checkedByCode.begin(); it != checkedByCode.end(); ++it)
    db.exec(u"UPDATE GORMIM SET SIMON = ? WHERE TABLE_NUM = '0030' AND KOD_TO_DO = ?"_s,
            {it.value() ? u"X"_s : u""_s, it.key()});
  tx.commit();
}

double GetYetratKopatHafkadot(const QString& office) {
  // The fund is the lawyer's at the office, whichever file the movement was in: a notice in a
  // file archived or set aside tells its balance all the same.
  const Recordset r = kont().query(
      u"SELECT MELEL_HOD FROM HODAOT WHERE MELEL_HOD LIKE ? AND substr(TIK_NUM, 1, 2) = ?"
      " ORDER BY HODA_DT ASC, rowid ASC"_s,
      {u"היתרה בקופת ההפקדות%"_s, office});
  if (r.recordCount() == 0) return 0;
  const QString notice = text(r.rows().last().first());
  // The amount is the last number of the notice, thousands commas and decimals read as such.
  static const QRegularExpression number(u"\\d[\\d,]*(?:\\.\\d+)?"_s);
  QString last;
  for (auto it = number.globalMatch(notice); it.hasNext();) last = it.next().captured();
  last.remove(u',');
  return last.isEmpty() ? 0 : last.toDouble();
}

double GetAlotGormim() {
  return kont().scalar(u"SELECT SUM(SCHOM_GORIM) FROM AICOL WHERE SIMON IS NULL"_s).toDouble();
}

// ---- Request rows and their checks.

std::optional<FoundTik> FindTik(const QString& tikNum) {
  const Database db = kont();
  const Recordset tik = db.query(u"SELECT SCHUM_HOV, SIMON FROM TIK WHERE NUM = ? LIMIT 1"_s, {tikNum});
  if (tik.recordCount() == 0 || !tik.text(u"SIMON"_s).isEmpty()) return std::nullopt;
  FoundTik found;
  found.num = tikNum;
  const double debt = tik.text(u"SCHUM_HOV"_s).toDouble();
  // A file in credit (a negative balance) owes nothing, as one at 0 does: the box of digits has
  // no place for a sign, and the balance without it would be asked of the debtor.
  found.sumBox = debt > 0 ? u"0000000009.00"_s : u"0000000000.00"_s;
  const Recordset debtors =
      db.query(u"SELECT NUM, L_NAME, F_NAME FROM HAIAV WHERE NUM_TIK = ? ORDER BY NUM ASC"_s, {tikNum});
  for (const QVariantList& row : debtors.rows())
    found.debtorLines << text(row[0]) + u" - "_s + text(row[1]) + u' ' + text(row[2]);
  return found;
}

QList<AicolCheck> CheckTikForAicol(const QString& tikNum, const QString& debtorNum, double sumBox,
                                   const QDate& workDate, QString* sender) {
  QList<AicolCheck> steps;
  const QString title = u"עיקול"_s;
  const auto refuse = [&](const QString& message) {
    steps << AicolCheck{false, message, title, false};
    return steps;
  };
  const auto ask = [&](const QString& message, const QString& t = u"עיקול"_s, bool focusSum = false) {
    steps << AicolCheck{true, message, t, focusSum};
  };
  if (tikNum.trimmed().isEmpty()) return refuse(u"לא בחרת בשום תיק!"_s);
  const Database db = kont();
  const Recordset tik = db.query(u"SELECT * FROM TIK WHERE NUM = ? LIMIT 1"_s, {tikNum});
  if (tik.recordCount() == 0) return refuse(u"תיק לא נמצא!"_s);
  const QVariant od = db.scalar(u"SELECT OD_NUM FROM INFORM ORDER BY rowid LIMIT 1"_s);
  if (od.isNull() || od.toString().trimmed().isEmpty()) return refuse(u"עורך דין לא מוגדר במערכת"_s);
  const QString lawyer = od.toString().trimmed();
  if (sender) *sender = lawyer;
  if (db.scalar(u"SELECT 1 FROM AICOL WHERE TIK_NUM = ? AND H_NUM = ? AND SIMON IS NULL LIMIT 1"_s,
                {tikNum, debtorNum})
          .isValid())
    return refuse(u"תיק זה וחייב זה כבר צורפו לעיקול זה!"_s);
  if (tik.text(u"OD_NUM"_s).trimmed() != lawyer)
    return refuse(u"בתיק הזה אין באפשרותך לבצע עיקול ,מפני שאינך מיצג הזוכה בתיק!"_s);
  if (tik.text(u"Status"_s).trimmed().toInt() != 3) return refuse(u"תיק לא פעיל"_s);
  if (tik.text(u"K"_s).trimmed().toInt() > 3) return refuse(u"תיק מסוג זה אי אפשר לעקל !"_s);
  if (tik.text(u"IKUV_ALICH"_s).trimmed().toInt() == 1)
    ask(u"בתיק זה יש עיכוב הליכים! האם ברצונך להמשיך בבדיקה בכל זאת?"_s, u"עיכוב"_s);
  const double debt = tik.text(u"SCHUM_HOV"_s).toDouble();
  if (debt < sumBox || debt < 9)
    ask(u"סכום החוב בתיק קטן מהמספר שהקלדת או קטן מ- 9.00 ש'ח! האם להמשיך בכל זאת ?"_s, title, true);
  const Recordset debtor =
      db.query(u"SELECT PAIL, IKUV_HAL, MESIRA_DT FROM HAIAV WHERE NUM_TIK = ? AND NUM = ? LIMIT 1"_s, {tikNum, debtorNum});
  if (debtor.recordCount() == 0) return refuse(u"חייב לא קיים"_s);
  if (debtor.text(u"PAIL"_s).trimmed() == u"0"_s) return refuse(u"החייב אינו פעיל בתיק!"_s);
  if (debtor.text(u"IKUV_HAL"_s).trimmed() == u"1"_s)
    ask(u"ישנו עיכוב הליכים לחייב!האם ברצונך להמשיך בבדיקה בכל זאת?"_s);
  if (debtor.isNull(u"MESIRA_DT"_s) || !debtor.date(u"MESIRA_DT"_s).isValid())
    ask(u"אין אישור מסירה לחייב!, האם ברצונך להמשיך בבדיקה בכל זאת?"_s, u"אישור מסירה"_s);
  else if (debtor.date(u"MESIRA_DT"_s).daysTo(workDate) < 25)
    ask(u"תאריך המסירה לחייב עוד לא עברו 25 ימים! האם ברצונך להמשיך בבדיקה בכל זאת?"_s);
  return steps;
}

double aicolSum(double sumBox) { return sumBox == 9.0 ? 0.0 : sumBox; }

namespace {

// The other asset's description as the request file carries it (its typographic punctuation in
// plain form); none when a character has no byte there.
std::optional<QByteArray> otherAssetBytes(const QString& otherAsset) {
  const QString trimmed = otherAsset.trimmed();
  return WinLogicalToDosVisualChecked(PlainPunctuation(trimmed).value_or(trimmed));
}

// The description a new request of the kind keeps: only an "other asset" (kind 4) keeps one, and
// one the request file cannot carry is refused before any row is written.
QVariant otherAssetOf(int kodIkul, const QString& otherAsset) {
  const QString trimmed = otherAsset.trimmed();
  if (kodIkul != 4 || trimmed.isEmpty()) return {};
  if (!otherAssetBytes(trimmed))
    throw GviaError(err::General, u"בתיאור \"נכס אחר\" (%1) יש תווים שאינם ניתנים לכתיבה בקובץ הבקשות, ולא נוספה "
                                  u"שום שורת עיקול. יש לתקן את התיאור."_s.arg(trimmed));
  return trimmed;
}

void keepAicolColumns() { BuildTable(ctx().paths.KontMdbPath, kontTable(u"AICOL"_s)); }

QVariantMap aicolRow(const QString& tikNum, const QString& debtorNum, double sum, int kodIkul, int siduri,
                     const ChosenGorem& g, const QVariant& otherAsset) {
  QVariantMap v{{u"SIDURI_NUM"_s, siduri},     {u"SUG_PEULA"_s, u"56"_s},  {u"YESHUT_NUM"_s, u"01"_s},
                {u"TIK_NUM"_s, tikNum},        {u"LISHKA"_s, tikNum.left(2)}, {u"H_NUM"_s, debtorNum},
                {u"SCHUM"_s, sum},             {u"DO_PRINT"_s, 2},         {u"KOD_TO_DO"_s, g.code},
                {u"KOD_IKUL"_s, kodIkul},      {u"SUG_IKUL"_s, 0},         {u"MEZ_TKUF"_s, 0}};
  if (!g.costText.trimmed().isEmpty()) v.insert(u"SCHOM_GORIM"_s, g.costText.trimmed().toDouble());
  if (!otherAsset.isNull()) v.insert(u"NIKHIS_AHER"_s, otherAsset);
  return v;
}

// Of the garnishee codes given, those the list now holds as no longer active, each as its code
// and name. Without a list of garnishees none is known to be inactive.
QStringList inactiveGormim(const QStringList& codes) {
  QStringList inactive;
  if (codes.isEmpty() || !GormimListPresent()) return inactive;
  const Database tv = kontTv();
  for (const QString& code : codes) {
    const Recordset r = tv.query(
        u"SELECT PAEIL, NAME_TO_DO FROM GORMIM WHERE TABLE_NUM = '0030' AND KOD_TO_DO = ? LIMIT 1"_s, {code});
    if (r.recordCount() == 0) continue;
    Gorem g;
    g.code = code;
    g.paeil = r.text(u"PAEIL"_s);
    if (g.inactive()) inactive << code + u' ' + r.text(u"NAME_TO_DO"_s).trimmed();
  }
  return inactive;
}

// A garnishee the list now holds as no longer active gets no new request, whatever the office's
// saved ticks say: the requests are refused before any row is written, naming it.
void refuseInactiveGormim(const QList<ChosenGorem>& gormim) {
  QStringList codes;
  for (const ChosenGorem& g : gormim) codes << g.code;
  const QStringList inactive = inactiveGormim(codes);
  if (!inactive.isEmpty())
    throw GviaError(err::General, u"גורם שמוגדר כלא פעיל אין לשלוח לו יותר עיקולים חדשים, ולא נוספה שום שורת עיקול. "
                                  u"יש לבטל את סימון: "_s + inactive.join(u", "_s));
}

}  // namespace

int AddAicolRows(const QString& tikNum, const QString& debtorNum, double sumBox, int kodIkul,
                 const QList<ChosenGorem>& gormim, const QString& otherAsset) {
  refuseInactiveGormim(gormim);
  const QVariant other = otherAssetOf(kodIkul, otherAsset);
  keepAicolColumns();
  const Database db = kont();
  Transaction tx(db, Transaction::Mode::Immediate);
  if (db.scalar(u"SELECT 1 FROM AICOL WHERE TIK_NUM = ? AND H_NUM = ? AND SIMON IS NULL LIMIT 1"_s, {tikNum, debtorNum})
          .isValid())
    throw GviaError(err::General, u"תיק זה וחייב זה כבר צורפו לעיקול זה!"_s);
  int siduri = 0;
  for (const ChosenGorem& g : gormim) db.insertRow(u"AICOL"_s, aicolRow(tikNum, debtorNum, aicolSum(sumBox), kodIkul, ++siduri, g, other));
  tx.commit();
  return siduri;
}

MarkedRun MakeAicolForMarked(int kodIkul, const QList<ChosenGorem>& gormim,
                             const std::function<void(int, int)>& progress, const QString& otherAsset) {
  refuseInactiveGormim(gormim);
  const QVariant other = otherAssetOf(kodIkul, otherAsset);
  keepAicolColumns();
  MarkedRun run;
  const Database db = kont();
  Transaction tx(db, Transaction::Mode::Immediate);
  const Recordset marked = db.query(
      u"SELECT HAIAV.NUM_TIK, HAIAV.NUM, TIK.SIMON FROM HAIAV LEFT JOIN TIK ON HAIAV.NUM_TIK = TIK.NUM"
      " WHERE HAIAV.SIMON2 = 'X' ORDER BY HAIAV.NUM_TIK, HAIAV.NUM ASC"_s);
  int done = 0;
  for (const QVariantList& row : marked.rows()) {
    if (progress) progress(++done, marked.recordCount());
    if (row[0].isNull() || row[1].isNull()) continue;
    const QString tik = row[0].toString();
    if (!row[2].isNull()) {
      if (!run.outOfUse.contains(tik)) run.outOfUse << tik;
      continue;
    }
    const QString num = row[1].toString();
    ++run.debtors;
    int siduri = 0;
    for (const ChosenGorem& g : gormim) {
      ++siduri;
      if (db.scalar(u"SELECT 1 FROM AICOL WHERE TIK_NUM = ? AND H_NUM = ? AND KOD_TO_DO = ? AND SIMON IS NULL LIMIT 1"_s,
                    {tik, num, g.code})
              .isValid()) {
        ++run.skipped;
        continue;
      }
      db.insertRow(u"AICOL"_s, aicolRow(tik, num, 0, kodIkul, siduri, g, other));
      ++run.rows;
    }
  }
  tx.commit();
  return run;
}

QString aicolWaitingQuery() {
  // Every waiting row stands in the list, as the lock counts and names it: one whose debtor
  // is gone shows its debtor's number without a name, and its file's creditor is the
  // lowest-numbered one ("01" when the file has it).
  return u"SELECT AICOL.rowid AS RID, AICOL.SCHOM_GORIM, AICOL.KOD_TO_DO, AICOL.MIS, ZOCI.F_NAME AS Z_F_NAME,"
         " ZOCI.L_NAME AS Z_L_NAME, HAIAV.F_NAME AS H_F_NAME, HAIAV.L_NAME AS H_L_NAME,"
         " ifnull(HAIAV.NUM, AICOL.H_NUM) AS H_NUM_HAIAV,"
         " AICOL.KOD_IKUL, AICOL.SCHUM, AICOL.TIK_NUM, AICOL.SIDURI_NUM, AICOL.H_NUM"
         " FROM AICOL LEFT JOIN HAIAV ON HAIAV.rowid = (SELECT d.rowid FROM HAIAV d WHERE d.NUM_TIK = AICOL.TIK_NUM"
         " AND d.NUM = AICOL.H_NUM ORDER BY d.rowid LIMIT 1)"_s +
         FirstPartyJoin(u"ZOCI"_s, u"AICOL.TIK_NUM"_s, {}, u"NUM_TIK"_s, u"NUM"_s) +
         u" WHERE AICOL.SIMON IS NULL ORDER BY AICOL.TIK_NUM, AICOL.H_NUM, AICOL.SIDURI_NUM"_s;
}

namespace {

// Takes the waiting rows that `where` picks out of the waiting list: a row never sent is
// deleted; a row sent before (it carries its request file's number) and marked to go again
// gets its sent mark back, so the sent list keeps the record that it went out.
void removeWaiting(const QString& where, const QVariantList& params) {
  const Database db = kont();
  Transaction tx(db, Transaction::Mode::Immediate);
  db.exec(u"UPDATE AICOL SET SIMON = '*' WHERE SIMON IS NULL AND trim(ifnull(MIS, '')) <> '' AND "_s + where, params);
  db.exec(u"DELETE FROM AICOL WHERE SIMON IS NULL AND "_s + where, params);
  tx.commit();
}

}  // namespace

void DelAicolRec(qint64 rowid) { removeWaiting(u"rowid = ?"_s, {rowid}); }
void DelAicolTik(const QString& tikNum) { removeWaiting(u"TIK_NUM = ?"_s, {tikNum}); }
void DelAicolAll() { removeWaiting(u"1 = 1"_s, {}); }

// ---- The lock.

namespace {
// A waiting row that can go out: its debtor and its file's creditor 01 exist.
const QString kComplete =
    u"EXISTS (SELECT 1 FROM HAIAV WHERE HAIAV.NUM_TIK = AICOL.TIK_NUM AND HAIAV.NUM = AICOL.H_NUM)"
    " AND EXISTS (SELECT 1 FROM ZOCI WHERE ZOCI.NUM_TIK = AICOL.TIK_NUM AND ZOCI.NUM = '01')"_s;
}  // namespace

AttachmentLock LockAttachments(const QString& sender, const QDate& workDate, const QString& otherAsset) {
  checkSenderNumber(sender);
  AttachmentLock lock;
  keepAicolColumns();
  const Database db = kont();
  Transaction tx(db, Transaction::Mode::Immediate);
  // What a lock cut short left in Snd is finished first, also when nothing waits now.
  settlePendingRequestFiles(db, sender);
  // A new request made before its garnishee was made inactive is not sent: the lock is refused,
  // naming the garnishee and its files, until those rows are deleted. A request sent before and
  // waiting to go again is the same request once more and goes.
  const Recordset newRequests = db.query(
      u"SELECT KOD_TO_DO, TIK_NUM FROM AICOL WHERE SIMON IS NULL AND trim(ifnull(MIS, '')) = ''"
      " ORDER BY KOD_TO_DO, TIK_NUM"_s);
  QMap<QString, QStringList> filesOfCode;
  for (const QVariantList& row : newRequests.rows()) {
    QStringList& files = filesOfCode[text(row[0])];
    if (!files.contains(text(row[1]))) files << text(row[1]);
  }
  QStringList refused;
  for (const QString& gorem : inactiveGormim(filesOfCode.keys()))
    refused << gorem + u": "_s + SomeOf(filesOfCode.value(gorem.section(u' ', 0, 0)));
  if (!refused.isEmpty())
    throw GviaError(err::General, u"גורם שמוגדר כלא פעיל אין לשלוח לו יותר עיקולים חדשים, ולא ננעל דבר. יש למחוק את "
                                  u"שורות העיקול הממתינות לגורמים אלה (בתיקים הרשומים):\n"_s + refused.join(u'\n'));
  // A row goes out only when its debtor stands in HAIAV and its file has a creditor 01, as the
  // window lists it; the others stay waiting and are named.
  const Recordset pairs = db.query(
      u"SELECT TIK_NUM, H_NUM,"
      " EXISTS (SELECT 1 FROM ZOCI WHERE ZOCI.NUM_TIK = AICOL.TIK_NUM AND ZOCI.NUM = '01'),"
      " EXISTS (SELECT 1 FROM HAIAV WHERE HAIAV.NUM_TIK = AICOL.TIK_NUM AND HAIAV.NUM = AICOL.H_NUM)"
      " FROM AICOL WHERE SIMON IS NULL GROUP BY TIK_NUM, H_NUM ORDER BY TIK_NUM, H_NUM"_s);
  for (const QVariantList& row : pairs.rows())
    if (!row[2].toBool() || !row[3].toBool())
      lock.incomplete.append({text(row[0]), text(row[1]), !row[2].toBool(), !row[3].toBool()});
  const int count = db.scalar(u"SELECT COUNT(*) FROM AICOL WHERE SIMON IS NULL AND "_s + kComplete).toInt();
  if (count == 0) {
    lock.outcome = AttachmentLock::Outcome::NoRows;
    return lock;
  }
  if (count > 28999) {
    lock.outcome = AttachmentLock::Outcome::TooManyRows;
    return lock;
  }
  const Recordset offices = db.query(
      u"SELECT DISTINCT substr(TIK_NUM, 1, 2) FROM AICOL WHERE SIMON IS NULL AND "_s + kComplete + u" ORDER BY 1"_s);
  QList<OfficeBatch> batches;
  for (const QVariantList& o : offices.rows()) {
    OfficeBatch batch;
    batch.office = text(o[0]);
    const Recordset rows = db.query(
        u"SELECT rowid AS RID, * FROM AICOL WHERE substr(TIK_NUM, 1, 2) = ? AND SIMON IS NULL AND "_s + kComplete +
            u" ORDER BY SIDURI_NUM, rowid"_s,
        {batch.office});
    QList<QVariantMap> rowMaps;
    const ReqRecordWriter writer(attachmentLayout(), rows.fieldNames());
    batch.records.reserve(rows.recordCount() * (attachmentLayout().length() + 2));
    const bool officeValid = batch.office.size() == 2 && batch.office[0].isDigit() && batch.office[1].isDigit();
    int k = 0;
    for (const QVariantList& row : rows.rows()) {
      QVariantMap m;
      for (int c = 0; c < rows.fieldNames().size(); ++c) m.insert(rows.fieldNames()[c].toUpper(), row[c]);
      // A request that cannot be written stays waiting, named; the others of its office go.
      const QString label = u"%1 (חייב %2, גורם %3)"_s.arg(text(m.value(u"TIK_NUM"_s)), text(m.value(u"H_NUM"_s)),
                                                          text(m.value(u"KOD_TO_DO"_s)));
      if (!officeValid) {
        lock.refused << u"בתיק %1 הלשכה \"%2\" אינה קוד לשכה חוקי"_s.arg(label, batch.office);
        continue;
      }
      QByteArray other;
      if (m.value(u"KOD_IKUL"_s).toInt() == 4) {
        // Each request's own description; a request made before they were kept takes the box's.
        const QString own = m.value(u"NIKHIS_AHER"_s).isNull() ? otherAsset : text(m.value(u"NIKHIS_AHER"_s));
        const std::optional<QByteArray> bytes = otherAssetBytes(own);
        if (!bytes) {
          lock.refused << u"בתיק %1 בתיאור \"נכס אחר\" (%2) יש תווים שאינם ניתנים לכתיבה בקובץ"_s.arg(
                              label, own.trimmed());
          continue;
        }
        other = *bytes;
      }
      try {
        writer.append(batch.records, row, k + 1, {}, label);
      } catch (const ReqFieldRefused& e) {
        lock.refused << e.reason();
        continue;
      }
      ++k;
      batch.records += other;
      batch.records += "\r\n";
      ++batch.recordCount;
      rowMaps << m;
    }
    if (rowMaps.isEmpty()) continue;
    batch.markSent = [rowMaps, office = batch.office, workDate](const Database& k2, const QString& mis) {
      int siduri = 0;
      for (const QVariantMap& m : rowMaps) {
        ++siduri;
        const qint64 rid = m.value(u"RID"_s).toLongLong();
        if (text(m.value(u"MIS"_s)).trimmed().isEmpty()) {
          if (k2.exec(u"UPDATE AICOL SET LISHKA = ?, MIS = ?, SIDURI_NUM = ?, SEND_DATE = ?, SIMON = '*'"
                      " WHERE rowid = ? AND SIMON IS NULL"_s,
                      {office, mis, siduri, toStorage(workDate), rid}) != 1)
            throw GviaError(err::General, u"שורת עיקול השתנתה בזמן הנעילה; הנעילה בוטלה, נסה שוב."_s);
          continue;
        }
        if (k2.exec(u"UPDATE AICOL SET SIMON = '*' WHERE rowid = ? AND SIMON IS NULL"_s, {rid}) != 1)
          throw GviaError(err::General, u"שורת עיקול השתנתה בזמן הנעילה; הנעילה בוטלה, נסה שוב."_s);
        QVariantMap copy;
        for (auto it = m.begin(); it != m.end(); ++it)
          if (it.key() != u"RID"_s && !it.value().isNull()) copy.insert(it.key(), it.value());
        copy[u"LISHKA"_s] = office;
        copy[u"MIS"_s] = mis;
        copy[u"SIDURI_NUM"_s] = siduri;
        copy[u"SEND_DATE"_s] = workDate;
        copy[u"SIMON"_s] = u"*"_s;
        k2.insertRow(u"AICOL"_s, copy);
      }
    };
    batches << batch;
  }
  lock.files = WriteRequestFiles(sender, batches, workDate);
  try {
    tx.commit();
  } catch (...) {
    for (const QString& path : lock.files.files) QFile::remove(pendingPathOf(path));
    throw;
  }
  // Cut short here, the files wait as pending under committed numbers; the next lock or
  // prepare gives them their names.
  crashPoint("request-file:committed");
  for (const QString& path : lock.files.files) publishRequestFile(path);
  if (lock.files.failure) std::rethrow_exception(lock.files.failure);
  return lock;
}

// ---- The sent list.

QString aicolSentQuery(const SentFilter& f, QVariantList* params) {
  QString sql =
      u"SELECT rowid AS RID, SIMON, KOD_TO_DO, H_NUM, TIK_NUM, SEND_DATE, SIDURI_NUM, MIS, LISHKA, SCHUM, DO_PRINT,"
      " SUG_IKUL, KOD_IKUL, TEUR_ALICH, PIRTIALICH, MEZ_TKUF, NAME_TO_DO, ADDR_TO_DO, ISHUV, MIKOD, HAH_NUM, FILER"
      " FROM AICOL WHERE (LISHKA BETWEEN ? AND ?) AND (MIS BETWEEN ? AND ?) AND (TIK_NUM BETWEEN ? AND ?)"
      " AND (H_NUM BETWEEN ? AND ?) AND (KOD_TO_DO BETWEEN ? AND ?)"_s;
  *params = {f.officeFrom, f.officeTo, f.fileFrom, f.fileTo, f.tikFrom, f.tikTo, f.debtorFrom, f.debtorTo, f.goremFrom, f.goremTo};
  if (f.bySendDate) {
    sql += u" AND (SEND_DATE BETWEEN ? AND ?)"_s;
    *params << f.dateFrom.toString(Qt::ISODate) << f.dateTo.toString(Qt::ISODate) + u" 99"_s;
  }
  return sql + u" ORDER BY LISHKA, MIS, SIDURI_NUM, SEND_DATE, TIK_NUM, H_NUM ASC"_s;
}

void ToggleSentMark(qint64 rowid) {
  kont().exec(u"UPDATE AICOL SET SIMON = CASE WHEN SIMON = '*' THEN NULL ELSE '*' END WHERE rowid = ?"_s, {rowid});
}

}  // namespace gvia
