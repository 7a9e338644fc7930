#include "schema/builders/KontTvRefresh.h"

#include <QFileInfo>
#include <QHash>

#include "core/context/AppContext.h"
#include "core/data/DataCleanup.h"
#include "core/data/SchemaHelpers.h"
#include "schema/builders/BuildSteps.h"
#include "schema/builders/KontTables.h"
#include "schema/builders/MainTables.h"
#include "schema/builders/TableBuilder.h"

namespace gvia {

using namespace Qt::StringLiterals;

const QStringList& kontTvTables() {
  static const QStringList tables{u"AIROA"_s,       u"TABLES1"_s,    u"MADAD_RIBIT"_s, u"GORMIM"_s,
                                  u"GORMIM_FREE"_s, u"MHIR_MSIRA"_s, u"SCHAT"_s,       u"Gormim_Zoci3"_s};
  return tables;
}

const TableDecl& kontTvTableDecl(const QString& table) {
  static const QHash<QString, TableDecl> decls = [] {
    QHash<QString, TableDecl> d;
    for (const TableDecl& t : tabDatTables()) d.insert(t.name, t);
    // The communication database declares its own layout of these two.
    d.insert(u"AIROA"_s, kontTable(u"AIROA"_s));
    d.insert(u"TABLES1"_s, kontTable(u"TABLES1"_s));
    // A list of garnishees that comes ready-made in KONT_TV.db, in the layout of GORMIM.
    TableDecl free = d.value(u"GORMIM"_s);
    free.name = u"GORMIM_FREE"_s;
    d.insert(free.name, free);
    return d;
  }();
  const auto it = decls.constFind(table);
  if (it == decls.constEnd())
    throw GviaError(err::ObjectRequired, u"הטבלה %1 אינה מטבלאות הקודים"_s.arg(table));
  return *it;
}

bool KontTvSourceExists() {
  const QString path = ctx().paths.KontTvMdbPath;
  return !path.isEmpty() && QFileInfo(path).isFile();
}

bool KontTvHoldsCodes(const QString& kontTvPath) {
  for (const QString& table : kontTvTables())
    if (TableHoldsRows(kontTvPath, table)) return true;
  return false;
}

void BuildKontTvTables() {
  const QString path = ctx().paths.KontTvMdbPath;
  EnsureDatabaseFile(path);
  BuildTableSet(path, tabDatTables());
}

QStringList kontTvTargets() {
  QStringList targets{ctx().paths.KontMdbPath};
  // Without a proceedings database of its own the second copy would go to the same file.
  const QString alich = alichDatabasePath();
  if (ctx().office.MultiKont && !targets.contains(alich)) targets << alich;
  return targets;
}

KeptColumns kontTvKeptColumns(const QString& table) {
  // The office chooses (F9) which events the mail intake lists: its marks stay with the codes
  // the new table still holds.
  if (table == u"AIROA"_s) return {u"CODE"_s, {u"SIMON"_s}};
  return {};
}

void RefreshKontTvTable(const QString& table, KontTvRefreshResult& result) {
  // A table the source holds without a row would leave the office's codes, and its marks on
  // them, empty: the office's table stays, as the import from TAB.DAT keeps one its file brings
  // no rows for.
  try {
    const Database source = Database::open(ctx().paths.KontTvMdbPath);
    if (TableExistsIn(source, table) &&
        !source.scalar(u"SELECT 1 FROM %1 LIMIT 1"_s.arg(quoteName(table))).isValid()) {
      result.emptyInSource.append(table);
      return;
    }
  } catch (const GviaError& e) {
    result.failures.append({table, ctx().paths.KontTvMdbPath, e.number(), e.description()});
    return;
  }
  for (const QString& target : kontTvTargets()) {
    try {
      if (!CopyTableToDatabase(kontTvTableDecl(table), ctx().paths.KontTvMdbPath, target,
                               kontTvKeptColumns(table))) {
        // The source lacks the table: so it does for every target.
        result.missing.append(table);
        return;
      }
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
