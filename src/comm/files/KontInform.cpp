/*
 * Reads the figures of the general-data screen from the communication database: counts of unmarked
 * files by status, and the latest notice text, date and amount of an office's two funds. Both
 * funds go through latestNotice, which tells them apart only by the opening words of the notice
 * text. The list of offices is fixed in the code, while the default office comes from the main
 * database. Nothing here writes, and no state is kept between calls except the list of offices.
 */
#include "comm/files/KontInform.h"

#include "comm/mail/MailEvents.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/SchemaHelpers.h"
#include "core/report/Report.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

Database kont() { return Database::open(ctx().paths.KontMdbPath); }

// The latest balance notice of a fund at the office. The fund is the lawyer's at that office,
// whichever file the movement was in: a notice in a file archived or set aside tells the fund's
// balance all the same.
KopaYetra latestNotice(const QString& lishka, const QString& opening) {
  // The opening's own length is bound as the cut, so the compared prefix always fits the text
  // given. The office must come as two digits: "05" matches files that begin with 05, while "5"
  // matches none. Among notices of one date the highest rowid wins.
  const Recordset r = kont().query(
      u"SELECT HODA_DT, MELEL_HOD, SCHOM, TIK_NUM FROM HODAOT "
      u"WHERE substr(MELEL_HOD, 1, ?) = ? AND substr(TIK_NUM, 1, 2) = ? "
      u"ORDER BY HODA_DT DESC, rowid DESC LIMIT 1"_s,
      {opening.size(), opening, lishka});
  KopaYetra k;
  if (r.recordCount() == 0) return k;
  k.found = true;
  k.yetra = r.text(u"MELEL_HOD"_s);
  k.date = report::formatValue(r.value(u"HODA_DT"_s), u"dd/MM/yyyy"_s);
  // A Null amount stays an empty text, so it can't be taken for a movement of 0.00.
  k.schom = r.isNull(u"SCHOM"_s) ? QString() : report::formatValue(r.value(u"SCHOM"_s).toDouble(), u"#,##0.00"_s);
  k.tik = formatTikHozlp(r.text(u"TIK_NUM"_s));
  return k;
}

}  // namespace

KontTikCounts CountKontTikim() {
  // Each CASE without ELSE gives Null, which count() skips. A Null STATUS makes NOT IN give Null
  // too: three numbered files with statuses '3', '0' and Null give all 3, open 1, closed 1, left
  // 0. An empty text, unlike Null, counts as left.
  const Recordset r = kont().query(
      u"SELECT count(CASE WHEN NUM > '0' THEN 1 END), count(CASE WHEN STATUS = '3' THEN 1 END), "
      u"count(CASE WHEN STATUS = '0' THEN 1 END), count(CASE WHEN STATUS = '8' THEN 1 END), "
      u"count(CASE WHEN STATUS NOT IN ('8', '3', '0') THEN 1 END) FROM TIK WHERE SIMON IS NULL"_s);
  KontTikCounts c;
  // An aggregate without GROUP BY returns one row even from an empty table, so at(0) exists. The
  // positions below follow the order of the SELECT.
  const QVariantList& row = r.rows().at(0);
  c.all = row.at(0).toInt();
  c.open = row.at(1).toInt();
  c.closed = row.at(2).toInt();
  c.archived = row.at(3).toInt();
  c.left = row.at(4).toInt();
  return c;
}

KopaBalances GetKopaYetra(const QString& lishka) {
  // The values fill KopaBalances by position: the deposit fund first, then the prison fund.
  return {latestNotice(lishka, u"היתרה בקופת ההפקדות"_s), latestNotice(lishka, u"היתרה בקופת המאסרים"_s)};
}

const QStringList& LishkaEntries() {
  static const QStringList entries{
      u"01 - תל אביב"_s,  u"02 - חיפה"_s,     u"03 - ירושלים"_s,   u"05 - טבריה"_s,        u"06 - צפת"_s,
      u"07 - קרית שמונה"_s, u"08 - עכו"_s,     u"09 - עפולה"_s,     u"10 - נצרת"_s,         u"11 - בית שאן"_s,
      u"12 - חדרה"_s,     u"13 - קריות"_s,    u"14 - באר שבע"_s,   u"15 - קרית גת"_s,      u"16 - נתניה"_s,
      u"17 - כפר סאבא"_s, u"18 - בת ים"_s,    u"19 - קצרין"_s,     u"20 - פתח תקווה"_s,    u"21 - רחובות"_s,
      u"22 - אשקלון"_s,   u"23 - אילת"_s,     u"24 - דימונה"_s,    u"25 - אשדוד"_s,        u"26 - הרצליה"_s,
      u"27 - מסעדה"_s,    u"28 - נתניה יו\"ש"_s, u"29 - אשקלון חבל עזה"_s, u"34 - רמלה"_s};
  return entries;
}

QString DefaultLishka() {
  const QString path = ctx().paths.MainMdbPath;
  // A query on a missing table would fail, so a main database without KVOIEM gives an empty
  // office, as does a table without rows.
  if (!TableExists(path, u"KVOIEM"_s)) return {};
  const Recordset r = Database::open(path).query(u"SELECT BITHOZLP FROM KVOIEM ORDER BY rowid LIMIT 1"_s);
  return r.recordCount() == 0 ? QString() : r.text(u"BITHOZLP"_s);
}

}  // namespace gvia
