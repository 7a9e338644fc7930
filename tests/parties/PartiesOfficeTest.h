/*
 * Gives party tests an office whose main database they fill with raw SQL and read back as plain
 * text. Rows go in through mainSql rather than through the party functions, so the setup does not
 * depend on the code being tested. A debtor and a creditor differ here only in the table that the
 * shared insert receives.
 */
#pragma once

#include "TestSupport.h"
#include "core/data/DataAccess.h"

namespace gvia::test {

// An office with helpers that write files, parties and clients, and read columns back.
class PartiesOfficeTest : public OfficeTest {
 protected:
  void file(const QString& tik, const QString& sogTik = QString(), const QVariant& lakoh = QVariant(),
            const QString& hozlp = QString()) {
    // Columns the caller leaves out are still bound, with their default values, so the four
    // placeholders stay matched.
    mainSql(QStringLiteral("INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TikHozlp) VALUES (?, ?, ?, ?)"),
            {tik, sogTik, lakoh, hozlp});
  }
  void party(const QString& table, const QString& tik, const QString& num, const QString& lname,
             const QString& fname = QString(), const QString& id = QString(),
             const QString& city = QString()) {
    // A table name cannot be a bound parameter, so it is put into the text; the values are bound.
    mainSql(
        QStringLiteral("INSERT INTO %1 (TIKNUM, NUMINTIK, LNAME, FNAME, ID, CITY) VALUES (?, ?, ?, ?, ?, ?)")
            .arg(table),
        {tik, num, lname, fname, id, city});
  }
  void debtor(const QString& tik, const QString& num, const QString& lname, const QString& fname = QString(),
              const QString& id = QString(), const QString& city = QString()) {
    party(QStringLiteral("HIAVIM"), tik, num, lname, fname, id, city);
  }
  void creditor(const QString& tik, const QString& num, const QString& lname,
                const QString& fname = QString(), const QString& id = QString(),
                const QString& city = QString()) {
    party(QStringLiteral("ZOCIM"), tik, num, lname, fname, id, city);
  }
  // The rows of a query, each as its values joined by '|', Null as <null>.
  QStringList column(const QString& sql, const QVariantList& params = {}) {
    QStringList out;
    // Reads the database file afresh on every call, so a test sees what is stored after the call
    // under test. No rows give an empty list.
    const Recordset rows = OpenQuery(context().paths.MainMdbPath, sql, params);
    for (const QVariantList& row : rows.rows()) {
      QStringList values;
      for (const QVariant& v : row) values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
      out << values.join(QLatin1Char('|'));
    }
    return out;
  }
};

}  // namespace gvia::test
