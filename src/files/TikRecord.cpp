/*
 * Reads and writes the TIKIM row of a file and answers the questions that surround an edit: what a
 * change of type would leave behind, which number a new row gets, and what captions a type shows.
 * ReadTik returns a record together with the row as it was read, and UpdateTik hands that held row
 * back so that the write can be checked against it. AddTik and UpdateTik each do their checks and
 * their write in one immediate transaction. The remaining functions convert between stored texts
 * and list positions or look up single values.
 */
#include "files/TikRecord.h"

#include <QDate>
#include <QRegularExpression>

#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/data/Recordset.h"
#include "core/data/SchemaHelpers.h"
#include "core/errors/GviaError.h"
#include "files/FileMoves.h"
#include "reference/CodePickers.h"
#include "revaluation/FileDebt.h"

namespace gvia {

using namespace Qt::StringLiterals;

const QStringList& StatusTik() {
  static const QStringList list{u"פעיל"_s,  u"סגור"_s, u"מעוכב"_s,    u"הסדר"_s,
                                u"איחוד"_s, u"בוטל"_s, u"חוב אבוד"_s, u"אחר"_s};
  return list;
}

// Padding never shortens: "1234567" with width 6 comes back with all seven digits, so the result
// can be longer than the width.
QString digitsText(const QString& text, int width) {
  static const QRegularExpression digits(u"^[0-9]+$"_s);
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return QString(width, u'0');
  if (!digits.match(trimmed).hasMatch()) return trimmed;
  return trimmed.rightJustified(width, u'0');
}

namespace {

// Builds the column map that both the insert and the update write. It has no STATUS entry, so a
// record with a blank SIMON1 gets status "0" when InsertNewTik adds it.
QVariantMap valuesOf(const TikRecord& r) {
  QVariantMap v{{u"TikNum"_s, r.TikNum},
                {u"Sog_Tik"_s, r.Sog_Tik},
                {u"LAKOHNUM"_s, r.LAKOHNUM},
                {u"TARKAB"_s, toStorage(r.TARKAB)},
                {u"KISHOR"_s, r.KISHOR},
                {u"TikHozlp"_s, r.TikHozlp},
                {u"SOGBITMISH"_s, r.SOGBITMISH},
                {u"MAFTEH"_s, r.MAFTEH},
                {u"AodNum"_s, r.AodNum},
                {u"TikMikoshar"_s, r.TikMikoshar},
                {u"REM"_s, r.REM},
                {u"SIMON1"_s, r.SIMON1}};
  // An unset claim field is left out of the map altogether, so an update does not touch its
  // column; a field set to an empty text is written as empty.
  if (r.SOG_TVEA) v.insert(u"SOG_TVEA"_s, *r.SOG_TVEA);
  if (r.TVEA_HOZI) v.insert(u"TVEA_HOZI"_s, *r.TVEA_HOZI);
  return v;
}

// The kind of failure is recognised by the word UNIQUE in the error's description, as SQLite words
// a broken unique constraint.
bool isUniqueViolation(const GviaError& e) {
  return e.description().contains(u"UNIQUE"_s, Qt::CaseInsensitive);
}

}  // namespace

std::optional<TikRecord> ReadTik(const QString& path, const QString& tikNum) {
  const Recordset rs = Database::open(path).query(
      u"SELECT rowid AS rowid, TikNum, Sog_Tik, LAKOHNUM, TARKAB, KISHOR, TikHozlp, SOGBITMISH, MAFTEH, AodNum, "
      "TikMikoshar, REM, SIMON1, SOG_TVEA, TVEA_HOZI FROM TIKIM WHERE TikNum = ?"_s,
      {tikNum});
  if (rs.eof()) return std::nullopt;
  TikRecord r;
  r.TikNum = rs.text(u"TikNum"_s);
  r.Sog_Tik = rs.text(u"Sog_Tik"_s);
  r.LAKOHNUM = rs.text(u"LAKOHNUM"_s);
  const QDate date = rs.date(u"TARKAB"_s);
  // A missing or unreadable date leaves TARKAB a null QVariant instead of an invalid QDate.
  if (date.isValid()) r.TARKAB = date;
  r.KISHOR = rs.text(u"KISHOR"_s);
  r.TikHozlp = rs.text(u"TikHozlp"_s);
  r.SOGBITMISH = rs.text(u"SOGBITMISH"_s);
  r.MAFTEH = rs.text(u"MAFTEH"_s);
  r.AodNum = rs.text(u"AodNum"_s);
  r.TikMikoshar = rs.text(u"TikMikoshar"_s);
  r.REM = rs.text(u"REM"_s);
  r.SIMON1 = rs.text(u"SIMON1"_s);
  // Both claim fields are set here even when the columns are empty, so a record that was read
  // writes them back on update.
  r.SOG_TVEA = rs.text(u"SOG_TVEA"_s);
  r.TVEA_HOZI = rs.text(u"TVEA_HOZI"_s);
  // UpdateTik needs this to find the row by its id and to compare the stored values; a record
  // built without it is matched by TikNum instead.
  r.held = rs.held();
  return r;
}

bool TikExists(const QString& path, const QString& tikNum) {
  return Database::open(path).scalar(u"SELECT 1 FROM TIKIM WHERE TikNum = ?"_s, {tikNum}).isValid();
}

void InsertNewTik(const Database& db, QVariantMap row) {
  // The row is taken by value, so filling in the status does not change the caller's map. A STATUS
  // of "סגור" stands at position 1 and gives "1"; an unknown or missing text gives -1 from indexOf
  // and so "0".
  if (row.value(u"SIMON1"_s).toString().trimmed().isEmpty()) {
    const qsizetype named = StatusTik().indexOf(row.value(u"STATUS"_s).toString().trimmed());
    row.insert(u"SIMON1"_s, QString::number(named > 0 ? named : 0));
  }
  db.insertRow(u"TIKIM"_s, row);
}

TikSave AddTik(const QString& path, const TikRecord& record) {
  const Database db = Database::open(path);
  try {
    // Immediate mode takes the write lock before the number is checked, so no other workstation
    // can take it between the check and the insert.
    Transaction tx(db, Transaction::Mode::Immediate);
    // Another file's number, and one under which rows remain without their file (a file opened
    // under it would inherit them), are taken: TikHasRows looks at TIKIM with the rest. So is a
    // deleted file's number while its documents folder stands aside.
    if (TikHasRows(db, record.TikNum) || TikFolderAside(record.TikNum)) return TikSave::NumberTaken;
    InsertNewTik(db, valuesOf(record));
    tx.commit();
  } catch (const GviaError& e) {
    // A broken unique constraint is reported like a number found taken; any other error goes on to
    // the caller.
    if (isUniqueViolation(e)) return TikSave::NumberTaken;
    throw;
  }
  return TikSave::Saved;
}

TikSave UpdateTik(const QString& path, const TikRecord& record) {
  const Database db = Database::open(path);
  Transaction tx(db, Transaction::Mode::Immediate);
  qint64 rowid = record.held.rowid;
  // A row id of 0 marks a record that was never read, so its row is looked up by file number.
  if (rowid == 0) {
    const QVariant found = db.scalar(u"SELECT rowid FROM TIKIM WHERE TikNum = ?"_s, {record.TikNum});
    if (!found.isValid()) return TikSave::NotFound;
    rowid = found.toLongLong();
  }
  // The old client must be read before updateRow overwrites it, or the comparison below would
  // never see a change.
  const QString lakohBefore =
      db.scalar(u"SELECT LAKOHNUM FROM TIKIM WHERE rowid = ?"_s, {rowid}).toString().trimmed();
  db.updateRow(u"TIKIM"_s, rowid, valuesOf(record), record.held.asRead);
  // A file given to another client takes its documents along, as a move between clients does.
  if (record.LAKOHNUM.trimmed() != lakohBefore) GiveFileTo(db, record.TikNum, record.LAKOHNUM);
  tx.commit();
  return TikSave::Saved;
}

QString PrincipalTableOf(const QString& sogTik) { return DebtTableOf(sogTik); }

// Compares the stored type's debt table with the new type's, and looks for rows only when they
// differ or the table is KRANOT_KLALI. From 02 to 05 both are KRANOT, so the answer is false
// without a query; from 01 to 02 the table changes from CHECKS to KRANOT, so a single CHECKS row
// of the file makes it true.
bool FoundKranot(const QString& path, const QString& tikNum, const QString& curSogTik,
                 const QString& newSogTik) {
  if (newSogTik == curSogTik) return false;
  const QString table = PrincipalTableOf(curSogTik);
  // A type that keeps its debt in the same table reads the file's principal as it stands (the
  // judgment kinds 02 to 06 in KRANOT); a general type's principal kinds are its own.
  if (table != u"KRANOT_KLALI"_s && PrincipalTableOf(newSogTik) == table) return false;
  // A database without the table can hold no principal rows for the file.
  if (!TableExists(path, table)) return false;
  return Database::open(path)
      .scalar(u"SELECT 1 FROM %1 WHERE TIKNUM = ? LIMIT 1"_s.arg(quoteName(table)), {tikNum})
      .isValid();
}

// An action is returned when its code is in the old type's list and absent from the new one's, so
// a code in neither list is not reported. The placeholders are bound in order: old list for the
// name, file number, old list, new list.
QStringList ActionsLeftByTypeChange(const QString& path, const QString& tikNum, const QString& curSogTik,
                                    const QString& newSogTik) {
  const QString from = ActionListType(curSogTik), to = ActionListType(newSogTik);
  if (from == to || !TableExists(path, u"PEOLOT"_s)) return {};
  // A code the office listed twice in its list still names one action.
  const Recordset left = Database::open(path).query(
      u"SELECT P.NUMINTIK, P.TARPEOLA, P.CODEPEOLA, (SELECT S.Name FROM SOGPEOLA S WHERE S.SOG_TIK = ? AND"
      " S.CODE = P.CODEPEOLA ORDER BY S.rowid LIMIT 1) AS NAME FROM PEOLOT P WHERE P.TIKNUM = ?"
      " AND EXISTS (SELECT 1 FROM SOGPEOLA S WHERE S.SOG_TIK = ? AND S.CODE = P.CODEPEOLA)"
      " AND NOT EXISTS (SELECT 1 FROM SOGPEOLA S WHERE S.SOG_TIK = ? AND S.CODE = P.CODEPEOLA)"
      " ORDER BY P.TARPEOLA, P.NUMINTIK"_s,
      {from, tikNum, from, to});
  QStringList actions;
  for (Recordset r = left; !r.eof(); r.moveNext())
    actions << u"%1 - %2 - %3 %4"_s.arg(r.text(u"NUMINTIK"_s), r.date(u"TARPEOLA"_s).toString(u"dd/MM/yyyy"_s),
                                        r.text(u"CODEPEOLA"_s), r.text(u"NAME"_s).trimmed());
  return actions;
}

TypeLayout LayoutOfType(const QString& sogTik) {
  // A blank or non-numeric type reads as 0 and gets the layout of type 0.
  const int type = sogTik.trimmed().toInt();
  TypeLayout l;
  if ((type >= 0 && type <= 6) || type == 8) {
    l.button1 = u"זוכים"_s;
    l.button3 = u"חייבים"_s;
  } else if (type == 7) {
    l.button1 = u"תובע/ים"_s;
    l.button3 = u"נתבע/ים"_s;
  } else {
    l.button1 = u"צד א'"_s;
    l.button3 = u"צד ב'"_s;
  }
  l.button5 = type == 8 ? u"סוג הנכס"_s : type == 77 ? u"פרטי בנק"_s : u"פרטי פס'ד"_s;
  l.button7 = type == 1 ? u"צ'קים"_s : type == 8 ? u"שטר"_s : u"קרנות"_s;
  l.button5Enabled = type != 1 && type != 7;
  l.courtShown = type == 1 || type == 7 || type == 77;
  // Type 07 shows the court too but sets no caption, so the caption already on the window stays.
  if (type == 1) l.courtCaption = u"קוד בימ'ש (אם ישנה התנגדות) :"_s;
  if (type == 77) l.courtCaption = u"קוד בימ'ש :"_s;
  l.claimShown = type == 7;
  l.remCaption = type == 7 ? u"נושא התביעה:"_s : u"הערות:"_s;
  return l;
}

QStringList SogTveaItems(const QString& path) {
  QStringList items;
  if (!TableExists(path, u"SOGTVEA"_s)) return items;
  const Recordset rs = Database::open(path).query(u"SELECT CODE, NAME FROM SOGTVEA ORDER BY rowid"_s);
  for (const QVariantList& row : rs.rows()) items << row.at(0).toString() + u" - "_s + row.at(1).toString();
  return items;
}

// When several files match, the lowest TikNum in text order is returned. An empty link number is
// compared like any other and matches files whose KISHOR is stored empty.
QString KishorOwner(const QString& path, const QString& lakohNum, const QString& kishor,
                    const QString& excludeTik) {
  return Database::open(path)
      .scalar(
          u"SELECT TikNum FROM TIKIM WHERE LAKOHNUM = ? AND KISHOR = ? AND TikNum <> ? "
          "ORDER BY TikNum LIMIT 1"_s,
          {lakohNum, kishor, excludeTik})
      .toString();
}

// The highest number is taken as an integer, so "10" ranks above "9" whatever the padding. Gaps
// below it are not filled, and the number is not reserved.
QString NextNumInTik(const QString& path, const QString& table, const QString& tikNum, int width) {
  qlonglong next = 1;
  if (TableExists(path, table)) {
    const QVariant highest = Database::open(path).scalar(
        u"SELECT max(CAST(NUMINTIK AS INTEGER)) FROM %1 WHERE TIKNUM = ?"_s.arg(quoteName(table)), {tikNum});
    if (!highest.isNull()) next = highest.toLongLong() + 1;
  }
  const QString text = QString::number(next).rightJustified(width, u'0');
  // With width 2, a highest number of 99 gives "100", which no longer fits, so the call throws.
  if (text.size() > width)
    throw GviaError(err::General, u"אין מספר פנוי בתיק %1: המספר הגבוה כבר בשימוש."_s.arg(tikNum));
  return text;
}

QString GuidedStepNumber(const QString& path, const QString& tag, const QString& tikNum,
                         const QString& sogTik) {
  const int type = sogTik.trimmed().toInt();
  if (tag == u"zocim"_s) return NextNumInTik(path, u"ZOCIM"_s, tikNum, 2);
  if (tag == u"hiavim"_s) return NextNumInTik(path, u"HIAVIM"_s, tikNum, 2);
  if (tag == u"peolot"_s) return NextNumInTik(path, u"PEOLOT"_s, tikNum, 5);
  // The table follows the type, so type 01 counts its rows in CHECKS and types 02 to 06 in KRANOT;
  // outside 1 to 6 this step gets no number.
  if (tag == u"kranot"_s && type >= 1 && type <= 6)
    return NextNumInTik(path, PrincipalTableOf(sogTik), tikNum, 2);
  return {};
}


NewFileDefaults ReadNewFileDefaults(const QString& path) {
  const Database db = Database::open(path);
  NewFileDefaults d;
  if (TableExists(path, u"KVOIEM"_s))
    d.bitHozlp = db.scalar(u"SELECT BITHOZLP FROM KVOIEM ORDER BY rowid LIMIT 1"_s).toString().trimmed();
  // The office's lawyer as the office's data names him, never the licence as a lawyer number.
  const QString num = OfficeLawyerRow(db);
  // The early returns here and below keep the execution office already read, so a missing lawyer
  // does not lose it.
  if (num.isEmpty()) return d;
  const Recordset adv = db.query(u"SELECT LNAME, FNAME FROM ADVOCATE WHERE NUM = ?"_s, {num});
  if (adv.eof()) return d;
  // The lawyer's number is given only after his ADVOCATE row is found, so a number with no row
  // behind it is not proposed.
  d.advNum = num;
  const QString lname = adv.text(u"LNAME"_s), fname = adv.text(u"FNAME"_s);
  if (!lname.isEmpty() && !fname.isEmpty()) d.advName = lname + u" "_s + fname;
  return d;
}

// Cuts by position: "0100005194" gives 01, 00005, 19 and 4. A short or empty text is accepted,
// because a part past its end is empty and becomes zeros.
HozlpParts SplitTikHozlp(const QString& tikHozlp) {
  return {digitsText(tikHozlp.mid(0, 2), 2), digitsText(tikHozlp.mid(2, 5), 5), digitsText(tikHozlp.mid(7, 2), 2),
          digitsText(tikHozlp.mid(9, 1), 1)};
}

int StatusIndex(const QString& simon1) {
  bool isNumber = false;
  const int status = simon1.trimmed().toInt(&isNumber);
  return isNumber && status >= 0 && status < StatusTik().size() ? status : 0;
}

// The GLOB test finds any character that is not a digit, so " 3 " gives 3 while "3a" and "-1" give
// 0. Unlike StatusIndex there is no upper limit: a stored "9" stays 9 here but is 0 there. The
// column goes into the SQL as written, so it must be a column expression and not a user's text.
QString FileStatusSql(const QString& column) {
  const QString text = u"trim(COALESCE(%1, ''))"_s.arg(column);
  return u"(CASE WHEN %1 <> '' AND %1 NOT GLOB '*[^0-9]*' THEN CAST(%1 AS INTEGER) ELSE 0 END)"_s.arg(text);
}

// With 5 kinds "03" gives 2, while "06" falls outside; blank, "00" and non-numeric texts read as 0
// and give -1.
int ClaimKindIndex(const QString& sogTvea, int count) {
  const int index = sogTvea.trimmed().toInt() - 1;
  return index >= 0 && index < count ? index : -1;
}

void SetClaim(TikRecord& record, const QString& sogTik, int kindIndex, const QString& hozi) {
  if (sogTik != u"07"_s) return;
  // The reverse of ClaimKindIndex: position 2 is stored as "03". With no kind chosen the record
  // keeps the kind it already had.
  if (kindIndex >= 0) record.SOG_TVEA = QString::number(kindIndex + 1).rightJustified(2, u'0');
  record.TVEA_HOZI = hozi;  // an emptied contract text is stored empty
}

}  // namespace gvia
