/*
 * Copies reference tables from a source database into the communication database and, when the
 * office works with several and the path differs, into the proceedings database as well.
 * RefreshKontTvTables checks the source once, then copies table by table to each target, and the
 * failures gather in one result.
 */
#include "comm/files/KontTvRefresh.h"

#include <QFileInfo>

#include "core/context/AppContext.h"
#include "core/data/DataCleanup.h"
#include "core/data/SchemaHelpers.h"

namespace gvia {

using namespace Qt::StringLiterals;

const QStringList& kontTvTables() {
  static const QStringList tables{u"AIROA"_s,       u"TABLES1"_s,    u"MADAD_RIBIT"_s, u"GORMIM"_s,
                                  u"GORMIM_FREE"_s, u"MHIR_MSIRA"_s, u"SCHAT"_s,       u"Gormim_Zoci3"_s};
  return tables;
}

bool KontTvSourceExists() {
  const QString path = ctx().paths.KontTvMdbPath;
  return !path.isEmpty() && QFileInfo(path).isFile();
}

QStringList kontTvTargets() {
  QStringList targets{ctx().paths.KontMdbPath};
  // Without a proceedings database of its own the second copy would go to the same file.
  const QString alich = alichDatabasePath();
  if (ctx().office.MultiKont && !targets.contains(alich)) targets << alich;
  return targets;
}

void RefreshKontTvTable(const QString& table, KontTvRefreshResult& result) {
  for (const QString& target : kontTvTargets()) {
    // The catch sits inside the loop, so a failed copy to one target stops neither the other
    // target nor the tables that follow. Only GviaError is recorded; other exceptions pass through
    // to the caller.
    try {
      CopyTableToDatabase(table, ctx().paths.KontTvMdbPath, target);
    } catch (const GviaError& e) {
      result.failures.append({table, target, e.number(), e.description()});
    }
  }
}

KontTvRefreshResult RefreshKontTvTables(const QStringList& tables) {
  KontTvRefreshResult result;
  if (!KontTvSourceExists()) return result;
  result.sourceFound = true;
  for (const QString& table : tables) RefreshKontTvTable(table, result);
  return result;
}

}  // namespace gvia
