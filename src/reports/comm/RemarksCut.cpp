/*
 * Turns a cut into a parameterised query, its values, a title and a sort order, has
 * BuildRemarksReport fill HODAOT_TO_AIMDA from them, then counts that table's rows.
 */
#include "reports/comm/RemarksCut.h"

#include "comm/card/RemarksReport.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/text/TextHelpers.h"

namespace gvia {

using namespace Qt::StringLiterals;

QString RemarksCutSql() {
  // REM_DATE may be stored with a time of day; the cut compares days.
  return u"SELECT * FROM REMARKS2 WHERE (date(REM_DATE) BETWEEN ? AND ?)"
         " AND (TIK_NUM BETWEEN ? AND ?) AND (AIMDA_NUM BETWEEN ? AND ?)"_s;
}

QVariantList RemarksCutParams(const RemarksCut& cut) {
  // Same order as the six question marks of RemarksCutSql. The file bounds lose their dashes, so
  // 12-34567-89-0 is bound as 1234567890, while the title keeps them.
  return {cut.fromDate, cut.toDate, RemoveDashes(cut.fromTik), RemoveDashes(cut.toTik), cut.fromAimda, cut.toAimda};
}

QString RemarksCutTitle(const RemarksCut& cut) {
  const QString f = u"dd/MM/yyyy"_s;
  return u"מ-תאריך: "_s + cut.fromDate.toString(f) + u"  עד-תאריך: "_s + cut.toDate.toString(f) + u'\r' +
         u"מתיק: "_s + cut.fromTik + u"  עד-תיק: "_s + cut.toTik + u'\r' + u"מ-עמדה: "_s + cut.fromAimda +
         u"  עד-עמדה: "_s + cut.toAimda;
}

QString RemarksCutOrder(const RemarksCut& cut) {
  return cut.byAimda ? u"AIMDA_NUM,REM_DATE,REM_TIME"_s : u"REM_DATE,REM_TIME"_s;
}

int BuildRemarksCut(const RemarksCut& cut) {
  BuildRemarksReport(RemarksCutSql(), RemarksCutTitle(cut), RemarksCutOrder(cut), u"Show"_s, RemarksCutParams(cut));
  // Counts what the table now holds; value() turns a missing row into 0.
  return OpenQuery(ctx().paths.LocalMdbPath, u"SELECT COUNT(*) FROM HODAOT_TO_AIMDA"_s).rows().value(0).value(0).toInt();
}

}  // namespace gvia
