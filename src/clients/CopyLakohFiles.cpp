#include "clients/CopyLakohFiles.h"

#include <QFileInfo>

#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/SchemaHelpers.h"
#include "core/errors/GviaError.h"
#include "schema/builders/BankTables.h"
#include "schema/builders/MainTables.h"
#include "schema/builders/TableBuilder.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The tables of a file, in the order they are copied, and whether their rows come ordered.
const struct {
  QString table;
  bool ordered;
} kFileTables[] = {{u"ZOCIM"_s, true},       {u"HIAVIM"_s, true},        {u"CHECKS"_s, true},
                   {u"KRANOT"_s, true},      {u"KRANOT_KATZOV"_s, true}, {u"KRANOT_KLALI"_s, true},
                   {u"KRANOT_TVEA"_s, true}, {u"MESHKNT"_s, false},      {u"RCHV"_s, false},
                   {u"MIKARKIN"_s, false},   {u"PEOLOT"_s, true},        {u"PSKDIN"_s, false}};

QStringList columnsOf(const Database& db, const QString& table) {
  QStringList names;
  const Recordset info = db.query(u"SELECT name FROM pragma_table_info(?)"_s, {table});
  for (const QVariantList& row : info.rows()) names << row.first().toString();
  return names;
}

void prepareTarget(const QString& mainPath, const QString& main2Path) {
  if (!QFileInfo::exists(main2Path)) CreateMdbFile(main2Path);
  BuildTable(main2Path, lakohTable());
  BuildTable(main2Path, tikimTable());
  BuildTable(main2Path, checksTable());
  // Every table a file type keeps its debt in.
  BuildTable(main2Path, kranotKatzovTable());
  BuildTable(main2Path, kranotKlaliTable());
  BuildTable(main2Path, kranotTveaTable());
  BuildTable(main2Path, meshkntTable());
  // A mortgage file's pledged vehicles and real estate go with its deed.
  BuildTable(main2Path, rchvTable());
  BuildTable(main2Path, mikarkinTable());
  for (const QString& name : {u"ZOCIM"_s, u"HIAVIM"_s, u"KRANOT"_s, u"PEOLOT"_s, u"PSKDIN"_s})
    BuildTable(main2Path, mainBaseTable(name));
  // The office's tables may hold more than the declarations: the bank set-up adds TIK_BANK to
  // the files and the bank's marks to the debtors. The second database gains every column of
  // the office's copied tables that it lacks, of the same type, so that no value stays behind.
  const Database source = Database::open(mainPath);
  QStringList tables{u"LAKOH"_s, u"TIKIM"_s};
  for (const auto& t : kFileTables) tables << t.table;
  for (const QString& table : tables) {
    if (!TableExistsIn(source, table)) continue;
    const Recordset info = source.query(u"SELECT name, type FROM pragma_table_info(?) ORDER BY cid"_s, {table});
    for (const QVariantList& column : info.rows()) {
      const QString declared = column.at(1).toString();
      AppendOrDeleteField(main2Path, table, u"APPEND"_s, column.at(0).toString(), fieldTypeOfDeclared(declared),
                          declaredSize(declared));
    }
  }
}

// Appends one row to the table of the same name in the target, column by column name; with
// skipEmpty, Null and empty values are left to the column's default.
void appendRow(const Database& target, const QString& table, const Recordset& source, int row,
               const QStringList& targetColumns, bool skipEmpty) {
  QStringList names;
  QStringList marks;
  QVariantList values;
  const QVariantList& data = source.rows().at(row);
  for (int c = 0; c < source.fieldNames().size(); ++c) {
    const QString& name = source.fieldNames().at(c);
    // prepareTarget gave the target every column of the source; a value with no place is
    // refused, and the whole copy with it, rather than left behind without a word.
    if (!targetColumns.contains(name, Qt::CaseInsensitive))
      throw GviaError(err::General, u"בטבלה %1 של מסד הנתונים השני אין שדה %2: ההעתקה בוטלה"_s.arg(table, name));
    const QVariant& value = data.at(c);
    if (skipEmpty && (value.isNull() || value.toString().isEmpty())) continue;
    names << quoteName(name);
    marks << u"?"_s;
    values << value;
  }
  if (names.isEmpty()) return;
  target.exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(quoteName(table), names.join(u','), marks.join(u',')),
              values);
}

}  // namespace

CopyResult CopyLakohFiles(const QString& mainPath, const QString& main2Path, const QString& lakohNum,
                          const std::function<void(int, int)>& progress) {
  const Recordset client = OpenQuery(mainPath, u"SELECT * FROM LAKOH WHERE NUM = ?"_s, {lakohNum});
  const Recordset files =
      OpenQuery(mainPath, u"SELECT * FROM TIKIM WHERE LakohNum = ? ORDER BY TIKNUM DESC"_s, {lakohNum});

  prepareTarget(mainPath, main2Path);
  const Database target = Database::open(main2Path);
  // The unique keys of the target would refuse a second copy half way: look first, under the
  // copy's own write lock, so that a copy another workstation is writing at this moment is
  // found (once it ends) and not written a second time.
  Transaction transaction(target, Transaction::Mode::Immediate);
  // A copy with nothing to copy writes nothing.
  if (files.recordCount() == 0) return {CopyOutcome::NoFiles, 0};
  const bool clientThere = target.scalar(u"SELECT 1 FROM LAKOH WHERE NUM = ?"_s, {lakohNum}).isValid();
  if (clientThere && target.scalar(u"SELECT 1 FROM TIKIM WHERE LakohNum = ?"_s, {lakohNum}).isValid())
    return {CopyOutcome::AlreadyThere, 0};
  for (const QVariantList& file : files.rows())
    if (target.scalar(u"SELECT 1 FROM TIKIM WHERE TikNum = ?"_s, {file.first()}).isValid())
      return {CopyOutcome::AlreadyThere, 0};

  if (client.recordCount() > 0 && !clientThere)
    appendRow(target, u"LAKOH"_s, client, 0, columnsOf(target, u"LAKOH"_s), false);
  const QStringList tikimColumns = columnsOf(target, u"TIKIM"_s);
  QHash<QString, QStringList> columns;
  for (const auto& t : kFileTables) columns.insert(t.table, columnsOf(target, t.table));
  for (int n = 0; n < files.recordCount(); ++n) {
    if (progress) progress(n + 1, files.recordCount());
    appendRow(target, u"TIKIM"_s, files, n, tikimColumns, true);
    const QVariant tikNum = files.rows().at(n).first();
    for (const auto& t : kFileTables) {
      // An office that never built a table (the bank files') has no rows in it to copy.
      if (!TableExists(mainPath, t.table)) continue;
      const Recordset rows = OpenQuery(mainPath,
                                       u"SELECT * FROM %1 WHERE TIKNUM = ?"_s.arg(t.table) +
                                           (t.ordered ? u" ORDER BY NUMINTIK DESC"_s : QString()),
                                       {tikNum});
      for (int r = 0; r < rows.recordCount(); ++r)
        appendRow(target, t.table, rows, r, columns.value(t.table), true);
    }
  }
  transaction.commit();
  return {CopyOutcome::Copied, int(files.recordCount())};
}

}  // namespace gvia
