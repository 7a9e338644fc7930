// The numbered fixes of the workstation's own database LOCAL.db.
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "schema/builders/LocalTables.h"
#include "schema/fixes/FixList.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Fix 7: the print destination of the workstation; a row without one prints to the printer.
void addPrintWay() {
  const QString path = ctx().paths.LocalMdbPath;
  AddDeclaredField(path, localTable(u"SETTING"_s), u"PRINT_WAY"_s);
  Database::open(path).exec(
      u"UPDATE SETTING SET PRINT_WAY = 0 WHERE rowid = (SELECT rowid FROM SETTING ORDER BY rowid LIMIT 1) "
      "AND PRINT_WAY IS NULL"_s);
}

}  // namespace

const FixList& localFixList() {
  // A pass that meets a pending fix also starts the revaluation and file-report scratch
  // tables afresh.
  static const FixList list{
      [] { return ctx().paths.LocalMdbPath; },
      {
          {1, u"DOH_TIKIMPNEME: בניית טבלת דו'ח לתיק פנימי"_s, [] { BuildDohTikimPneme(); }},
          {2, u"SHEROKH_TMP: בניית טבלה זמנית לשערות"_s, [] { BuildSherokhTmp(); }},
          {3, u"בניית טבלת השערוך בקובץ הפנימי"_s, [] { CreateLocalSherokhTables(); }},
          {4, u"בניית טבלה לדו'ח תיקים מותאם 2 בתקשורת"_s, [] { BuildTikimMotaam2(); }},
          {5, u"בניית טבלה לדו'ח תיקים מותאם 2 בתקשורת"_s, [] { BuildTikimMotaam2(); }},
          {6, u"בניית טבלה לדו'ח תיקים לפי פעולות בתקשורת"_s, [] { BuildTikimByPeloa(); }},
          {7, u"הוספת שדה סוג ההדפסה"_s, [] { addPrintWay(); }},
          {8, u"בניית טבלת טפסים לרשימה"_s, [] { BuildTofisToMany(); }},
          {9, u"טבלת קרנות תיק סכום קצוב מקטמית"_s, [] { CreateLocalKranotKatzov(); }},
      },
      [] { BuildLocalScratchTables(); }};
  return list;
}

}  // namespace gvia
