/*
 * Copies the remarks that a query selects in the communication database into the workstation's
 * HODAOT_TO_AIMDA table and builds the printed report from that table. BuildRemarksReport checks
 * the order list, reads the source, refills the table in one transaction and, for the mode
 * "Print", continues to RemarksTableReport. That function reads the table back in the requested
 * order and passes the rows to its overload, which fills in the date and title labels.
 */
#include "comm/card/RemarksReport.h"

#include <QHash>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/report/DataReportT_Remarks2.h"
#include "schema/builders/LocalTables.h"

namespace gvia {

namespace {

// These names are the same in the source query and in the target table. AIMDA_NAME is not among
// them, because it is looked up by code for each row.
const QStringList& copiedFields() {
  static const QStringList fields{QStringLiteral("TIK_NUM"),  QStringLiteral("H_Z"),
                                  QStringLiteral("H_Z_NUM"),  QStringLiteral("REM_DATE"),
                                  QStringLiteral("REM_TIME"), QStringLiteral("REM"),
                                  QStringLiteral("AIMDA_NUM")};
  return fields;
}

// The order list becomes SQL text, so it may name only fields of the table.
QString checkedOrder(const QString& orderList) {
  QStringList names;
  for (const FieldDecl& f : localTable(QStringLiteral("HODAOT_TO_AIMDA")).fields) names << f.name;
  QStringList order;
  // An empty order list splits into one empty part, which names no field and is refused like an
  // unknown one.
  for (const QString& part : orderList.split(QLatin1Char(','))) {
    const QString field = part.trimmed();
    if (!names.contains(field, Qt::CaseInsensitive))
      throw GviaError(err::General,
                      QStringLiteral("The remarks report cannot be ordered by '%1'.").arg(field));
    order << quoteName(field);
  }
  return order.join(QLatin1Char(','));
}

// The name of a workstation in the office database; empty when it has none.
QString aimdaName(const QString& code) {
  // Each value(0) yields an empty default when there is no row, so an unknown code needs no
  // separate check.
  return OpenQuery(ctx().paths.MainMdbPath, QStringLiteral("SELECT Aimda_Name FROM AIMDA WHERE AIMDA = ?"),
                   {code})
      .rows()
      .value(0)
      .value(0)
      .toString();
}

}  // namespace

std::optional<report::Report> BuildRemarksReport(const QString& sql, const QString& title,
                                                 const QString& orderList, const QString& mode,
                                                 const QVariantList& params) {
  checkedOrder(orderList);  // refused before anything is written
  const Recordset source = OpenQuery(ctx().paths.KontMdbPath, sql, params);
  QList<int> sourceColumn;
  // Runs parallel to copiedFields(); a negative entry marks a field that the query did not select,
  // and the copy below skips it.
  for (const QString& f : copiedFields()) sourceColumn << source.fieldIndex(f);
  const int aimdaColumn = source.fieldIndex(QStringLiteral("AIMDA_NUM"));

  QHash<QString, QString> names;
  const QString local = ctx().paths.LocalMdbPath;
  const Database db = Database::open(local);
  {
    Transaction tx(db, Transaction::Mode::Immediate);
    BuildHodaotToAimda(local);
    for (const QVariantList& row : source.rows()) {
      QVariantMap values;
      for (int i = 0; i < copiedFields().size(); ++i)
        if (sourceColumn[i] >= 0 && !row.value(sourceColumn[i]).isNull())
          values.insert(copiedFields()[i], row.value(sourceColumn[i]));
      if (aimdaColumn >= 0 && !row.value(aimdaColumn).isNull()) {
        const QString code = row.value(aimdaColumn).toString();
        auto it = names.find(code);
        // Empty names are cached too, so a code without a name is also looked up just once.
        if (it == names.end()) it = names.insert(code, aimdaName(code));
        if (!it.value().isEmpty()) values.insert(QStringLiteral("AIMDA_NAME"), it.value());
      }
      db.insertRow(QStringLiteral("HODAOT_TO_AIMDA"), values);
    }
    tx.commit();
  }

  if (mode != QStringLiteral("Print")) return std::nullopt;
  return RemarksTableReport(title, orderList);
}

report::Report RemarksTableReport(const QString& title, const QString& orderList) {
  // ASC in the query binds to the last field alone; the fields before it ascend by SQL's default.
  const QString order = checkedOrder(orderList);
  return RemarksTableReport(
      title, OpenQuery(ctx().paths.LocalMdbPath, QStringLiteral("SELECT * FROM HODAOT_TO_AIMDA ORDER BY %1 ASC").arg(order)));
}

report::Report RemarksTableReport(const QString& title, Recordset rows) {
  report::Report report(report::DataReportT_Remarks2(), std::move(rows));
  report.setCaption(QStringLiteral("Section4"), QStringLiteral("LabelDate"),
                    ctx().login.WorkDate.toString(QStringLiteral("dd/MM/yyyy")));
  report.setCaption(QStringLiteral("Section4"), QStringLiteral("LabelTitle"), title);
  return report;
}

}  // namespace gvia
