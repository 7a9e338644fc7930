/*
 * Answers small questions about files, clients, lawyers and code lists by querying at the moment
 * of the call; no result is kept here between calls. Office data comes from the path in mainPath()
 * and communication data from kontPath(), both taken from the context each time, so a changed path
 * holds from the next look-up. A missing row gives a neutral answer instead of an error: an empty
 * text, false, or six zeros for a client number.
 */
#include "core/results/SharedLookups.h"

#include <algorithm>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/input/CodeLookup.h"

namespace gvia {

namespace {

const QString& mainPath() { return ctx().paths.MainMdbPath; }
const QString& kontPath() { return ctx().paths.KontMdbPath; }

}  // namespace

QString GetAimdaName(const QString& aimdaCode) {
  const Recordset rs =
      OpenQuery(mainPath(), QStringLiteral("SELECT * FROM AIMDA WHERE AIMDA = ?"), {aimdaCode});
  return rs.eof() ? QString() : rs.text(QStringLiteral("Aimda_Name"));
}

QString GetLakohNumOfTik(const QString& tikNum) {
  const Recordset rs =
      OpenQuery(mainPath(), QStringLiteral("SELECT * FROM TIKIM WHERE TikNum = ?"), {tikNum});
  if (rs.eof() || rs.isNull(QStringLiteral("LAKOHNUM"))) return QStringLiteral("000000");
  return rs.text(QStringLiteral("LAKOHNUM"));
}

// Blanks are trimmed before the test, so " 000 " names no lawyer, while "0010" holds a digit other
// than zero and names one.
bool NamesNoLawyer(const QString& aodNum) {
  const QString t = aodNum.trimmed();
  return t.isEmpty() || std::all_of(t.begin(), t.end(), [](QChar c) { return c == u'0'; });
}

// An empty officePath means the context's current office database; a caller working on another
// database passes its path. Which row is chosen is left to FileLawyerRow.
QString FileLawyerNumber(const QString& storedAodNum, const QString& officePath) {
  return FileLawyerRow(Database::open(officePath.isEmpty() ? mainPath() : officePath), storedAodNum);
}

QString OfficeLawyerNumber(const QString& officePath) {
  return OfficeLawyerRow(Database::open(officePath.isEmpty() ? mainPath() : officePath));
}

QString GetLakohName(const QString& lakohNum) {
  const Recordset rs = OpenQuery(mainPath(), QStringLiteral("SELECT * FROM LAKOH WHERE NUM = ?"), {lakohNum});
  if (rs.eof()) return {};
  QString name = rs.text(QStringLiteral("LNAME"));
  if (!rs.isNull(QStringLiteral("FNAME"))) name += QLatin1Char(' ') + rs.text(QStringLiteral("FNAME"));
  return name;
}

QString GetSogAlichTeur(const QString& code) {
  const Recordset rs = OpenQuery(
      kontPath(), QStringLiteral("SELECT * FROM TABLES1 WHERE TABLE_NUM = '0009' AND KOD_NUM_1 = ?"), {code});
  return rs.eof() ? QString() : rs.text(QStringLiteral("Teur"));
}

QStringList KodTnuaItems() {
  QStringList items;
  Recordset rs = OpenQuery(kontPath(), QStringLiteral("SELECT * FROM TABLES1 WHERE TABLE_NUM = '0006' "
                                                      "ORDER BY KOD_NUM_1 ASC"));
  for (rs.moveFirst(); !rs.eof(); rs.moveNext())
    items << rs.text(QStringLiteral("KOD_NUM_1")) + QLatin1Char('-') + rs.text(QStringLiteral("Teur"));
  return items;
}

// Only existence matters, so the query selects a constant and LIMIT 1 lets the database stop at
// the first matching row.
bool TikHasPeola(const QString& tikNum, const QString& codePeola) {
  const Recordset rs =
      OpenQuery(mainPath(), QStringLiteral("SELECT 1 FROM PEOLOT WHERE TIKNUM = ? AND CODEPEOLA = ? LIMIT 1"),
                {tikNum, codePeola});
  return !rs.eof();
}

QString GetTZociHiavText(const QString& odNum, const Recordset& filesList) {
  // The list must stand on a row: before the first, past the last, or with a Null OD_NUM there is
  // no file to describe.
  if (filesList.eof() || filesList.bof() || filesList.isNull(QStringLiteral("OD_NUM"))) return {};
  if (filesList.text(QStringLiteral("OD_NUM")) == odNum) {
    QString text = QStringLiteral("הזוכה בתיק - ") + filesList.text(QStringLiteral("ZOCI.L_NAME"));
    if (!filesList.isNull(QStringLiteral("ZOCI.F_NAME")))
      text += QLatin1Char(' ') + filesList.text(QStringLiteral("ZOCI.F_NAME"));
    return text;
  }
  // The file belongs to another office here, so odNum is matched against the OD_NUM of the file's
  // debtors, and debtors with a different number are left out.
  Recordset debtors = OpenQuery(
      kontPath(), QStringLiteral("SELECT * FROM HAIAV WHERE NUM_TIK = ? AND OD_NUM = ? ORDER BY NUM ASC"),
      {filesList.text(QStringLiteral("TIK.NUM")), odNum});
  QString text;
  for (debtors.moveFirst(); !debtors.eof(); debtors.moveNext()) {
    text += QStringLiteral("חייב : ") + debtors.text(QStringLiteral("NUM"));
    if (!debtors.isNull(QStringLiteral("L_NAME")))
      text += QStringLiteral(" - ") + debtors.text(QStringLiteral("L_NAME"));
    if (!debtors.isNull(QStringLiteral("F_NAME")))
      text += QLatin1Char(' ') + debtors.text(QStringLiteral("F_NAME"));
    text += QStringLiteral(" ,");
  }
  // Every debtor's part ends with a blank and a comma, so chop(1) takes off the last comma and
  // leaves the blank before it. With no matching debtor the text stays empty.
  if (!text.isEmpty()) text.chop(1);
  return text;
}

}  // namespace gvia
