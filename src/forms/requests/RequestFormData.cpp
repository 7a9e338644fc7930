/*
 * Gathers what a request form needs beyond its header block: the file's debt, the checks that
 * refuse a form, the workstation's batch list and the execution-office status texts. Nothing is
 * kept in memory between calls; each function queries the databases named in ctx().paths.
 * FillTofisToMany writes file and debtor pairs from the main database into the local one, where
 * ReadTofisToMany and TofisToManyRows read them back. RequireListPair tests a pair against the
 * main database again. The number from TikHozlpOfTik is the key for TikStatusText and
 * HiavActiveText.
 */
#include "forms/requests/RequestFormData.h"

#include "clients/PersonRecords.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/errors/GviaError.h"
#include "core/input/NumberText.h"
#include "parties/PartyRecords.h"
#include "reference/KontCodeTables.h"
#include "revaluation/FileBalance.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The revaluation behind the forms' debt, in one place: the file's balance revalued to the
// working date by the revaluation's computing core (Get_YetraTik runs on it).
double fileDebtToday(const QString& tikNum) {
  const Recordset tik =
      OpenQuery(ctx().paths.MainMdbPath, u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = ?"_s, {tikNum});
  // A number with no row in TIKIM gives 0.0, so the printed "0.00" does not tell a missing file
  // from one without debt.
  if (tik.eof()) return 0.0;
  return leadingValue(Get_YetraTik(tikNum, tik.text(u"Sog_Tik"_s), true));
}

}  // namespace

QString RequestDebtToday(const QString& tikNum) {
  // Printed in the money format the card shows it in, two decimals and thousands marked.
  return formatNumber(leadingValue(tikNum) > 0 ? fileDebtToday(tikNum) : 0.0, u"#,##0.00"_s);
}

QList<RevaluationWarning> RequestDebtWarnings(const QStringList& tikNums) {
  RevaluationRun run;
  // The text returned is dropped: the call is made for the warnings the revaluation raises. They
  // reach run without being passed to it, so run must exist before the loop starts.
  for (const QString& tikNum : tikNums) RequestDebtToday(tikNum);
  return run.warnings();
}

QList<BatchRow> ReadTofisToMany() {
  QList<BatchRow> rows;
  Recordset rs = OpenQuery(ctx().paths.LocalMdbPath, u"SELECT TIK, HIAV FROM TOFIS_TO_MANY ORDER BY TIK, HIAV"_s);
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    // Null is tested on the raw values because the texts stored in the row do not keep it. A row
    // of file "000012" with a Null debtor is still pushed, with complete false.
    const bool complete = !rs.value(u"TIK"_s).isNull() && !rs.value(u"HIAV"_s).isNull();
    rows.push_back({rs.text(u"TIK"_s), rs.text(u"HIAV"_s), complete});
  }
  return rows;
}

void RequireRequestCreditor(const QString& tikNum) {
  // A form of no file is an empty page, filled by hand.
  if (leadingValue(tikNum) <= 0) return;
  // rowid settles which creditor is taken when two share the lowest number.
  const Recordset creditor =
      OpenQuery(ctx().paths.MainMdbPath,
                u"SELECT NUMINTIK, LNAME, FNAME FROM ZOCIM WHERE TIKNUM = ? ORDER BY NUMINTIK ASC, rowid LIMIT 1"_s,
                {tikNum});
  const QString notMade = u"לא הופקה הבקשה: הבקשה נושאת את שם הזוכה העיקרי"_s;
  if (creditor.eof()) throw PartyRefusal(PartyKind::Zoci, tikNum, {}, notMade);
  // This creditor exists but has no name, so its number goes into the refusal; with no creditor at
  // all there is no number to give.
  if (!NamesSomeone(creditor.text(u"LNAME"_s), creditor.text(u"FNAME"_s)))
    throw PartyRefusal(PartyKind::Zoci, tikNum, creditor.text(u"NUMINTIK"_s), notMade);
}

void RequireRequestLawyerLicence(const QString& tikNum) {
  if (leadingValue(tikNum) <= 0) return;
  RequireFileLawyerLicence(ctx().paths.MainMdbPath, tikNum,
                           u"לא הופקה הבקשה: הבקשה נושאת את מס' הרשיון של עורך הדין"_s);
}

void RequireRequestLawyer(const QString& tikNum) {
  if (leadingValue(tikNum) <= 0) return;
  RequireFileLawyer(ctx().paths.MainMdbPath, tikNum, u"לא הופקה הבקשה: הבקשה חתומה בשם עורך הדין"_s);
}

void RequireListPair(const QString& tikNum, const QString& hiavNum) {
  const Database main = Database::open(ctx().paths.MainMdbPath);
  // The file is looked up first, so that a deleted file is reported as deleted and not as one
  // lacking a creditor. This also means a number of value 0 gets no free pass here, unlike in
  // RequireRequestCreditor. Selecting the constant 1 makes an invalid result mean no row, not a
  // Null column.
  if (!main.scalar(u"SELECT 1 FROM TIKIM WHERE TikNum = ? LIMIT 1"_s, {tikNum}).isValid())
    throw GviaError(err::General, u"התיק אינו קיים עוד (נמחק מאז שנבנתה הרשימה)"_s);
  RequireRequestCreditor(tikNum);
  const Recordset debtor = main.query(u"SELECT LNAME, FNAME FROM HIAVIM WHERE TIKNUM = ? AND NUMINTIK = ? LIMIT 1"_s,
                                      {tikNum, hiavNum});
  if (debtor.eof()) throw GviaError(err::General, u"החייב אינו קיים עוד בתיק (נמחק מאז שנבנתה הרשימה)"_s);
  // A form goes to a debtor by name: none is archived that names no one.
  if (debtor.text(u"LNAME"_s).trimmed().isEmpty() && debtor.text(u"FNAME"_s).trimmed().isEmpty())
    throw GviaError(err::General, u"לחייב לא נרשם שם; יש להשלים את שמו בחלון החייבים של התיק"_s);
}

int FillTofisToMany(const TofisFilter& f) {
  using By = TofisFilter::By;
  // A pair stands once however many creditors of its file pass the filter.
  // The ranges go by number, however the boxes were left ("12", "000012"): a file or debtor
  // number is the same number whatever zeros pad it.
  auto number = [](const QString& box) { return qint64(leadingValue(box)); };
  // Placeholders are filled by position, so each piece of SQL and its values must be added in the
  // same order: file range, client, creditor, debtor. The inner join leaves out files without
  // debtors.
  QString sql = u"SELECT TIKIM.TikNum AS TIK, HIAVIM.NUMINTIK AS HIAV"
                " FROM TIKIM INNER JOIN HIAVIM ON TIKIM.TikNum = HIAVIM.TIKNUM"
                " WHERE CAST(TIKIM.TikNum AS INTEGER) BETWEEN ? AND ?"_s;
  QVariantList params{number(f.fromTik), number(f.toTik)};
  if (f.lakohNum) {
    sql += u" AND TIKIM.LakohNum = ?"_s;
    params << *f.lakohNum;
  }
  // A file without a creditor is listed like any other while no creditor is asked for: the
  // forms fill their header from what the file has, as they do for one file.
  QString zoci = u"ZOCIM.TIKNUM = TIKIM.TikNum"_s;
  if (f.zocim == By::Id) {
    zoci += u" AND %1 = ?"_s.arg(IdentityKeySql(u"ZOCIM.ID"_s));
    params << IdentityKey(f.zociId);
  } else if (f.zocim == By::Name) {
    // Both names must match, and a Null name in the table equals no value, whatever was typed.
    zoci += u" AND ZOCIM.LNAME = ? AND ZOCIM.FNAME = ?"_s;
    params << f.zociLName << f.zociFName;
  } else if (f.zocim == By::Marked) {
    zoci += u" AND ZOCIM.SIMON2 = 'X'"_s;
  }
  // The creditor test enters the statement here, before the debtor conditions, because its values
  // are already in params ahead of theirs.
  if (f.zocim != By::All) sql += u" AND EXISTS (SELECT 1 FROM ZOCIM WHERE "_s + zoci + u')';
  if (f.hiavim == By::Number) {
    // The cast makes 5 to 12 a proper range; compared as text, "5" sorts after "12" and nothing
    // would lie between them.
    sql += u" AND CAST(HIAVIM.NUMINTIK AS INTEGER) BETWEEN ? AND ?"_s;
    params << number(f.fromHiav) << number(f.toHiav);
  } else if (f.hiavim == By::Id) {
    sql += u" AND %1 = ?"_s.arg(IdentityKeySql(u"HIAVIM.ID"_s));
    params << IdentityKey(f.hiavId);
  } else if (f.hiavim == By::Name) {
    sql += u" AND HIAVIM.LNAME = ? AND HIAVIM.FNAME = ?"_s;
    params << f.hiavLName << f.hiavFName;
  } else if (f.hiavim == By::Marked) {
    sql += u" AND HIAVIM.SIMON2 = 'X'"_s;
  }
  // Creditors cannot multiply a pair, being tested only through EXISTS; the grouping folds debtor
  // rows that repeat a number within one file.
  sql += u" GROUP BY TIKIM.TikNum, HIAVIM.NUMINTIK ORDER BY TIKIM.TikNum, HIAVIM.NUMINTIK"_s;
  // The pairs are queried before the old list is touched, so a failing query leaves it in place.
  Recordset pairs = Database::open(ctx().paths.MainMdbPath).query(sql, params);
  const Database local = Database::open(ctx().paths.LocalMdbPath);
  Transaction t(local);
  // When no pair passes the filter the emptied list is still committed, and 0 is returned.
  local.exec(u"DELETE FROM TOFIS_TO_MANY"_s);
  int count = 0;
  for (pairs.moveFirst(); !pairs.eof(); pairs.moveNext(), ++count)
    local.exec(u"INSERT INTO TOFIS_TO_MANY (TIK, HIAV) VALUES (?, ?)"_s, {pairs.value(u"TIK"_s), pairs.value(u"HIAV"_s)});
  t.commit();
  return count;
}

// The id comes from TofisToManyRows. Refilling the list can give the same id to another pair, so
// the rows must be read again after FillTofisToMany.
void DeleteTofisToManyRow(qint64 rowId) {
  Database::open(ctx().paths.LocalMdbPath).exec(u"DELETE FROM TOFIS_TO_MANY WHERE rowid = ?"_s, {rowId});
}

void ClearTofisToMany() { Database::open(ctx().paths.LocalMdbPath).exec(u"DELETE FROM TOFIS_TO_MANY"_s); }

QList<TofisListRow> TofisToManyRows() {
  QList<TofisListRow> rows;
  Recordset rs = Database::open(ctx().paths.LocalMdbPath)
                     .query(u"SELECT rowid AS RID, TIK, HIAV FROM TOFIS_TO_MANY ORDER BY TIK, HIAV, rowid"_s);
  for (rs.moveFirst(); !rs.eof(); rs.moveNext())
    rows.push_back({rs.value(u"RID"_s).toLongLong(), rs.text(u"TIK"_s), rs.text(u"HIAV"_s)});
  return rows;
}

QList<GormimRow> ReadGormim(int groupCode, bool byName) {
  QList<GormimRow> rows;
  Recordset rs = Database::open(ctx().paths.KontTvMdbPath)
                     .query(byName ? u"SELECT NumInGroup, Name FROM Gormim_Zoci3 WHERE GroupCode = ? ORDER BY Name"_s
                                   : u"SELECT NumInGroup, Name FROM Gormim_Zoci3 WHERE GroupCode = ? ORDER BY NumInGroup"_s,
                            {groupCode});
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    // A Null number converts to 0, so hasNum is what separates it from a stored 0.
    const QVariant num = rs.value(u"NumInGroup"_s);
    rows.push_back({num.toLongLong(), !num.isNull(), rs.text(u"Name"_s)});
  }
  return rows;
}

QString FirstHiavNum(const QString& tikNum) {
  const Recordset rs = OpenQuery(ctx().paths.MainMdbPath,
                                 u"SELECT HIAVIM.NUMINTIK FROM TIKIM"_s + FirstPartyJoin(u"HIAVIM"_s, u"TIKIM.TikNum"_s) +
                                     u" WHERE TIKIM.TikNum = ?"_s,
                                 {tikNum});
  // A missing file, a Null number and a blank one all end in "01", so this answer does not prove
  // that such a debtor exists; FormTfasim looks the debtor up before it opens a document.
  if (rs.eof() || rs.isNull(u"NUMINTIK"_s) || rs.text(u"NUMINTIK"_s).trimmed().isEmpty()) return u"01"_s;
  return rs.text(u"NUMINTIK"_s).trimmed();
}

std::optional<QString> TikHozlpOfTik(const QString& tikNum) {
  const Recordset rs =
      OpenQuery(ctx().paths.MainMdbPath, u"SELECT TikHozlp FROM TIKIM WHERE TikNum = ?"_s, {tikNum});
  // The number is trimmed because it serves as a lookup key; without one, GetStatus in FormTfasim
  // fills in no state.
  if (rs.eof() || rs.value(u"TikHozlp"_s).isNull() || rs.text(u"TikHozlp"_s).trimmed().isEmpty()) return {};
  return rs.text(u"TikHozlp"_s).trimmed();
}

QString TikStatusText(const QString& tikHozlp) {
  const Recordset rs = OpenQuery(ctx().paths.KontMdbPath, u"SELECT Status FROM TIK WHERE NUM = ?"_s, {tikHozlp});
  const int status = rs.eof() ? 0 : rs.value(u"Status"_s).toInt();
  // The code table is keyed by four digits: status 3 is looked up as "0003".
  return GetTeurFromTables1(u"0002"_s, QString::number(status).rightJustified(4, u'0'));
}

QString HiavActiveText(const QString& tikHozlp, const QString& hiavNum) {
  const Recordset rs = OpenQuery(ctx().paths.KontMdbPath, u"SELECT PAIL FROM HAIAV WHERE NUM_TIK = ? AND NUM = ?"_s,
                                 {tikHozlp, hiavNum});
  // NUM is compared with hiavNum as given, so the caller pads it: GetStatus passes "01" for a box
  // holding 1. A Null PAIL converts to 0 and reads as inactive, while a value such as 2 gives an
  // empty text.
  const int pail = rs.eof() ? 0 : rs.value(u"PAIL"_s).toInt();
  return pail == 1 ? u"כן"_s : pail == 0 ? u"לא"_s : QString();
}

}  // namespace gvia
