#include "clients/ClientFiles.h"

#include "clients/PersonRecords.h"
#include "core/data/LakohClients.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/input/NumberText.h"
#include "files/TikRecord.h"

namespace gvia {

using namespace Qt::StringLiterals;

std::optional<QString> statusText(const QString& simon1) {
  const int position = int(leadingValue(simon1));
  if (position < 0 || position >= StatusTik().size()) return std::nullopt;
  return StatusTik().at(position);
}

namespace {

QString isoDate(const QDate& date) { return date.toString(Qt::ISODate); }

// The conditions both queries share, with their values.
struct Conditions {
  QString sql;
  QVariantList params;
};

// Every condition but the range of the date received.
Conditions conditionsBesidesDate(const ClientFilesFilter& f) {
  Conditions c;
  c.sql = u" WHERE TIKIM.LakohNum = ? AND TIKIM.TIKNUM >= ? AND TIKIM.TIKNUM <= ?"_s;
  c.params << f.lakohNum << personNum(f.fromTik) << personNum(f.toTik);
  if (!f.kishor.isEmpty()) {
    c.sql += u" AND TIKIM.KISHOR = ?"_s;
    c.params << f.kishor;
  }
  // The file's status is SIMON1, which the file window writes, read as the file card reads it;
  // the status text is only a copy that the balance run stores.
  if (f.status) {
    c.sql += u" AND "_s + FileStatusSql(u"TIKIM.SIMON1"_s) + u" = ?"_s;
    c.params << *f.status;
  }
  if (f.openedAtHozlp)
    c.sql += (*f.openedAtHozlp ? u" AND NOT "_s : u" AND "_s) + NotOpenedAtHozlpSql(u"TIKIM.TikHozlp"_s);
  return c;
}

Conditions conditions(const ClientFilesFilter& f) {
  Conditions c = conditionsBesidesDate(f);
  // A file without a date received is an ordinary file (transfers and conversions may bring
  // none): the screen's whole range takes it; a narrower one cannot say it is inside.
  c.sql += u" AND "_s + DateInRangeSql(u"TIKIM.TARKAB"_s, TakesUndatedFiles(f));
  c.params << isoDate(f.fromDate) << isoDate(f.toDate);
  return c;
}

}  // namespace

bool TakesUndatedFiles(const ClientFilesFilter& filter) {
  return IsWholeDateRange(filter.fromDate, filter.toDate, ctx().login.WorkDate);
}

QStringList UndatedClientFilesLeftOut(const QString& path, const ClientFilesFilter& filter) {
  if (TakesUndatedFiles(filter)) return {};
  const Conditions c = conditionsBesidesDate(filter);
  const Recordset rows = OpenQuery(path,
                                   u"SELECT TIKIM.TikNum FROM TIKIM"_s + c.sql + u" AND "_s +
                                       UndatedSql(u"TIKIM.TARKAB"_s) + u" ORDER BY TIKIM.TikNum"_s,
                                   c.params);
  QStringList out;
  for (const QVariantList& row : rows.rows()) out << row.value(0).toString();
  return out;
}

Recordset SelectClientFiles(const QString& path, const ClientFilesFilter& filter) {
  const Conditions c = conditions(filter);
  return OpenQuery(path,
                   u"SELECT TIKIM.TikNum, TIKIM.Sog_Tik, TIKIM.SIMON1 FROM TIKIM"_s + c.sql +
                       u" ORDER BY TIKIM.TIKNUM ASC"_s,
                   c.params);
}

int StoreClientFileBalances(const QString& path, const ClientFilesFilter& filter, bool revalue,
                            const std::function<void(const QString&, int, int)>& progress) {
  const Recordset files = SelectClientFiles(path, filter);
  const Database db = Database::open(path);
  Transaction transaction(db, Transaction::Mode::Immediate);
  const int total = files.recordCount();
  int done = 0;
  for (const QVariantList& row : files.rows()) {
    const QString tikNum = row.at(0).toString();
    if (progress) progress(tikNum, done, total);
    const QString sogTik = row.at(1).toString();
    // A file without a type is computed as its card reads it (its general principal and its
    // actions), not stored with zeros over what it owes.
    const FileBalance balance = CalcHeshbon(path, tikNum, sogTik, revalue);
    QStringList sets;
    QVariantList values;
    for (const auto& [field, value] : balanceFields(balance)) {
      sets << field + u" = ?"_s;
      values << value;
    }
    // An empty status is the first one; a position beyond the list keeps its stored text.
    const QString simon1 = row.at(2).toString();
    if (simon1.isEmpty()) {
      sets << u"SIMON1 = ?"_s << u"STATUS = ?"_s;
      values << u"0"_s << StatusTik().first();
    } else if (const std::optional<QString> text = statusText(simon1)) {
      sets << u"STATUS = ?"_s;
      values << *text;
    }
    values << tikNum;
    db.exec(u"UPDATE TIKIM SET "_s + sets.join(u", "_s) + u" WHERE TikNum = ?"_s, values);
    ++done;
    if (progress) progress(tikNum, done, total);
  }
  transaction.commit();
  return total;
}

Recordset ClientFilesReportRows(const QString& path, const ClientFilesFilter& filter) {
  const Conditions c = conditions(filter);
  return OpenQuery(
      path,
      u"SELECT TIKIM.TIKNUM, TIKIM.TikHozlp, TIKIM.Kishor, TIKIM.TARKAB, TIKIM.SIMON1, SOGTIK.NAME,"
      " HIAVIM.LNAME, HIAVIM.FNAME, TIKIM.KEREN, TIKIM.AGRA, TIKIM.HOZAOT, TIKIM.SCT, TIKIM.TSHLOMIM,"
      " TIKIM.YETRA, TIKIM.STATUS, TIKIM.SHOLAM_TO_SCT, TIKIM.SHOLAM_TO_PKDON, TIKIM.SHOLAM_TO_HOZAOT,"
      " TIKIM.YETRAT_PKDON, TIKIM.YETRAT_HOZAOT, TIKIM.YETRAT_SCT, TIKIM.HETABIL_M_LAKOH,"
      " TIKIM.HOHZAR_L_LAKOH, TIKIM.YETRAT_TIK FROM TIKIM"_s +
          // Every selected file is printed and counted: one whose debtor 01 was deleted with
          // its lowest-numbered debtor, one with no debtor or no known type with none.
          FirstPartyJoin(u"HIAVIM"_s, u"TIKIM.TikNum"_s) + u" LEFT JOIN SOGTIK ON TIKIM.SOG_TIK = SOGTIK.CODE"_s +
          c.sql + u" ORDER BY HIAVIM.LNAME, HIAVIM.FNAME, TIKIM.TIKNUM ASC"_s,
      c.params);
}

Recordset LakohChecksRows(const QString& path, const QString& lakohNum) {
  return OpenQuery(
      path,
      u"SELECT TIKIM.TikNum AS TIKNUM, TIKIM.KISHOR, TIKIM.LakohNum, TIKIM.TikHozlp AS TIKHOZLP, "
      u"TIKIM.Sog_Tik,"
      " TIKIM.TarKab, TIKIM.STATUS, TIKIM.SIMON1, HIAVIM.NUMINTIK, HIAVIM.LNAME, HIAVIM.FNAME, CHECKS.SCHOM,"
      " CHECKS.TARSHTAR, CHECKS.NUMINTIK AS CHECKS_NUMINTIK, CHECKS.SHTARNUM, CHECKS.BANK, CHECKS.SNIF"
      " FROM TIKIM"_s +
          FirstPartyJoin(u"HIAVIM"_s, u"TIKIM.TikNum"_s) +
          u" INNER JOIN CHECKS ON TIKIM.TikNum = CHECKS.TIKNUM"
          " WHERE TIKIM.LakohNum = ? AND TIKIM.Sog_Tik = '01'"
          " ORDER BY TIKIM.TikNum, CHECKS.NUMINTIK ASC"_s,
      {lakohNum});
}

QString LakohListSql(bool phoneBook, int sortPosition) {
  static const QString orders[] = {u"NUM"_s, u"LNAME,FNAME"_s, u"ID"_s, u"CITY"_s, u"TEL1"_s};
  const QString order = orders[qBound(0, sortPosition, 4)];
  // A client row that came without its mark (an import, an older register) is a client all
  // the same, as the client numbering counts it.
  return u"SELECT * FROM LAKOH "_s + (phoneBook ? QString() : u"WHERE %1 "_s.arg(LakohClientSql())) +
         u"ORDER BY "_s + order + u" ASC"_s;
}

int FindLakohListRow(const Recordset& rows, int field, const QString& text, int after) {
  static const QString fields[] = {u"NUM"_s, u"LNAME"_s, u"FNAME"_s, u"ID"_s, u"CITY"_s, u"TEL1"_s};
  const int column = rows.fieldIndex(fields[qBound(0, field, 5)]);
  if (column < 0) return -1;
  const QString typedId = field == 3 ? IdentityKey(text) : QString();
  if (field == 3 && typedId.isEmpty()) return -1;
  // A number is typed as said, without the zeros the register pads it with to six digits.
  const QString typed = field == 0 ? digitsText(text, 6) : text;
  for (int i = qMax(0, after + 1); i < rows.recordCount(); ++i) {
    const QVariant value = rows.rows().at(i).at(column);
    if (value.isNull()) continue;
    // An identity number is found as itself, with or without its leading zeros.
    if (field == 3 ? IdentityKey(value.toString()) == typedId
                   : QString::compare(value.toString(), typed) >= 0)
      return i;
  }
  return -1;
}

}  // namespace gvia
