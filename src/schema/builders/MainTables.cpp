/*
 * Builds and completes the tables of the Main database, at start-up and for the numbered fixes.
 * Declarations are functions returning static objects, and the builders hand them to BuildTable
 * or, through buildSeededTable, add first rows and spare an existing table's indexes.
 * BuildMainTables runs the start-up work: first the base tables as one unit, then a list of
 * independent steps whose failures are collected and returned. The fix builders instead let an
 * error out to their caller, and where several changes belong together they wrap them in one
 * transaction. Some depend on earlier ones: AddKerenKlaliPerSogTik, for example, needs the table
 * that CreateTableKranotKlali makes.
 */
#include "schema/builders/MainTables.h"

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/SchemaHelpers.h"
#include "schema/builders/BankTables.h"
#include "schema/builders/Indexes.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Asked for anew on each call and not stored, so each builder uses the path the context holds at
// that moment.
QString mainPath() { return ctx().paths.MainMdbPath; }

// Both lookups must find the name. sqlite_master is read only after schemaHas has said yes, and it
// compares the name exactly, case included. Views count as well, because in SQLite a table and a
// view can't share a name.
bool tableOrViewExists(const Database& db, const QString& name) {
  return db.schemaHas(Database::SchemaObject::TableOrView, name) &&
         !db.scalar(u"SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name=?"_s, {name}).isNull();
}

void insertSeeds(const Database& db, const SeededTable& t) {
  if (t.seedRows.isEmpty()) return;
  QStringList names, marks;
  for (const QString& f : t.seedFields) {
    names << quoteName(f);
    marks << u"?"_s;
  }
  // For KVOIEM this lists nine column names and nine question marks. A seed row must have its
  // values in the order of seedFields; a column that isn't named there gets its default, which is
  // null when none is declared.
  const QString sql = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(quoteName(t.table.name), names.join(u","_s),
                                                               marks.join(u","_s));
  for (const QVariantList& row : t.seedRows) db.exec(sql, row);
}

}  // namespace

// Seed rows belong only to a table created in this very call. Creation and seeding share one
// transaction because of the next run: a table left behind without its rows would be found as
// existing, and the rows would then never be added.
void buildSeededTable(const QString& path, const SeededTable& t) {
  const Database db = Database::open(path);
  Transaction tx(db, Transaction::Mode::Immediate);
  // Must be asked before BuildTable, since afterwards the table exists in either case and new
  // couldn't be told from old.
  if (!tableOrViewExists(db, t.table.name)) {
    BuildTable(path, t.table);
    insertSeeds(db, t);
  } else {
    // An office's own table keeps its indexes as they are: a unique index that its rows
    // break must not stop the missing fields from being added.
    TableDecl fieldsOnly = t.table;
    // Cleared on a copy: the declaration passed in is shared and must keep its indexes for the
    // databases where the table is still to be created.
    fieldsOnly.indexes.clear();
    BuildTable(path, fieldsOnly);
  }
  tx.commit();
}

// A view that exists is left alone, even if its SELECT differs from the declared one. A change in
// mainViews() therefore reaches only databases without that view, unless something drops the old
// one first.
void buildView(const QString& path, const ViewDecl& view) {
  const Database db = Database::open(path);
  if (tableOrViewExists(db, view.name)) return;
  db.execDirect(u"CREATE VIEW "_s + quoteName(view.name) + u" AS "_s + view.select);
}

// --- Declarations ------------------------------------------------------------------------

const TableDecl& informTable() {
  static const TableDecl t = {
      u"INFORM"_s,
      {textField(u"AdvName"_s, 50), textField(u"CompanyName"_s, 30), textField(u"Lisence"_s, 5),
       textField(u"Password"_s, 5), dateField(u"LastEntery"_s), textField(u"HAMARA"_s, 1),
       textField(u"Simon"_s, 1), textField(u"RESHIMA"_s, 2), textField(u"ADMIN_CODE"_s, 200)},
      indexesOf(mainIndexDefinitions(), u"INFORM"_s)};
  return t;
}

// Has no index and isn't in mainBaseTables(); the LOGIN_TRIES step of BuildMainTables creates and
// completes it. AIMDA has the width of the workstation code in the AIMDA table.
const TableDecl& loginTriesTable() {
  static const TableDecl t = {
      u"LOGIN_TRIES"_s, {textField(u"AIMDA"_s, 2), longField(u"FAILED"_s), textField(u"LAST_FAILED"_s, 23)}, {}};
  return t;
}

const TableDecl& checksTable() {
  static const TableDecl t = {
      u"CHECKS"_s,
      {textField(u"TIKNUM"_s, 6), textField(u"NUMINTIK"_s, 2), textField(u"SHTARNUM"_s, 10),
       doubleField(u"SCHOM"_s), dateField(u"TARSHTAR"_s), textField(u"BANK"_s, 2), textField(u"SNIF"_s, 3),
       textField(u"HESHBON"_s, 15), textField(u"BANKADDRESS"_s, 30), textField(u"REM"_s, 30),
       textField(u"HATAKH"_s, 3), textField(u"SIMON1"_s, 1), textField(u"SIMON2"_s, 1)},
      indexesOf(mainIndexDefinitions(), u"CHECKS"_s)};
  return t;
}

const TableDecl& meshkntTable() {
  static const TableDecl t = {
      u"MESHKNT"_s,
      {textField(u"TIKNUM"_s, 6), byteField(u"SHTAR_K"_s), textField(u"SHTAR_NUM"_s, 10),
       dateField(u"SHTAR_DT"_s), doubleField(u"SHTAR_HOV"_s), byteField(u"NECHES_K"_s),
       byteField(u"SHITATHISHOV"_s), textField(u"TAVLARIB"_s, 5), textField(u"JOINMONTHS"_s, 2),
       doubleField(u"AHOZRIBIT"_s), textField(u"FILLER"_s, 255), textField(u"SIMON"_s, 1)},
      indexesOf(mainIndexDefinitions(), u"MESHKNT"_s)};
  return t;
}

const TableDecl& mikarkinTable() {
  static const TableDecl t = {
      u"MIKARKIN"_s,
      {textField(u"TIKNUM"_s, 6), textField(u"SIDURI"_s, 2), textField(u"GUSH"_s, 5),
       textField(u"HELKA"_s, 5), textField(u"TAT_HELKA"_s, 5), textField(u"HELEK_1"_s, 7),
       textField(u"HELEK_2"_s, 7), textField(u"FILLER"_s, 255), textField(u"SIMON"_s, 1)},
      {}};
  return t;
}

const TableDecl& rchvTable() {
  static const TableDecl t = {
      u"RCHV"_s,
      // A vehicle number has up to eight digits.
      {textField(u"TIKNUM"_s, 6), textField(u"SIDURI"_s, 2), textField(u"NUM"_s, 8), textField(u"TYPE"_s, 15),
       textField(u"FILLER"_s, 255), textField(u"SIMON"_s, 1)},
      {}};
  return t;
}

// TIK and DOC_AIMDA have the widths of the file number in TIKIM and the code in AIMDA, six and two
// characters. Keep them in step, so that the values still compare equal.
const TableDecl& docsTable() {
  static const TableDecl t = {
      u"DOCS"_s,
      {longField(u"REC_NO"_s), longField(u"CARD"_s), textField(u"TIK"_s, 6), textField(u"DOC_NUM"_s, 4),
       textField(u"DOC_SOG"_s, 10), textField(u"DOC_TEUR"_s, 50), textField(u"FILE_NAME"_s, 100),
       dateField(u"DATE_CREATE"_s), dateField(u"TIME_CREATE"_s), textField(u"DOC_AIMDA"_s, 2),
       textField(u"SIMON"_s, 1), textField(u"SIMON2"_s, 1), textField(u"SIMON3"_s, 1)},
      indexesOf(mainIndexDefinitions(), u"DOCS"_s)};
  return t;
}

const TableDecl& sogDocTable() {
  static const TableDecl t = {u"SOG_DOC"_s, {textField(u"CODE"_s, 10), textField(u"NAME"_s, 20)}, {}};
  return t;
}

const TableDecl& remarksTable() {
  static const TableDecl t = {
      u"REMARKS"_s,
      {textField(u"TIKNUM"_s, 6), longField(u"REM_NUM"_s), dateField(u"REM_TAR"_s), memoField(u"REM"_s)},
      indexesOf(mainIndexDefinitions(), u"REMARKS"_s)};
  return t;
}

// The remark files of the DOS export taken in, each by its file and its contents: the mark
// that a file was taken in stays when the office corrects or deletes the remark it made.
// Looked up by the file for every remark file an import reads.
const TableDecl& remarkFilesTakenTable() {
  static const TableDecl t = {u"REMARK_FILES_TAKEN"_s,
                              {textField(u"TIKNUM"_s, 6), textField(u"FILE_NAME"_s, 255),
                               textField(u"DIGEST"_s, 64), dateField(u"TAKEN_AT"_s)},
                              {{u"TIKNUM"_s, {u"TIKNUM"_s}, false}}};
  return t;
}

// The rows of the broadcasting body's list taken in, each by what the import read of it (the
// client it was taken for, the link number, the payer's identity number as compared, the sum and
// its date), with the file it made: a row taken in again is known by them whatever the office
// corrects in the file since. Looked up for every row an import reads, by the client and link
// number and by the file.
const TableDecl& listRowsTakenTable() {
  static const TableDecl t = {u"LIST_ROWS_TAKEN"_s,
                              {textField(u"TIKNUM"_s, 6), textField(u"LAKOHNUM"_s, 6), textField(u"KISHOR"_s, 12),
                               textField(u"ID"_s, 20), doubleField(u"SCHOM"_s), textField(u"KERENDATE"_s, 10)},
                              {{u"LAKOHNUM_KISHOR"_s, {u"LAKOHNUM"_s, u"KISHOR"_s}, false},
                               {u"TIKNUM"_s, {u"TIKNUM"_s}, false}}};
  return t;
}

// The actions a copy from another database made, each with what the copy read of its source
// action (COPY_KEY: its file, code, debtor, date and sum): an action the office corrects since
// is still known as copied, and not copied again. Looked up by the action's row and by the key
// for every action a copy reads.
const TableDecl& actionsCopiedTable() {
  static const TableDecl t = {u"PEOLOT_COPIED"_s,
                              {textField(u"TIKNUM"_s, 6), textField(u"NUMINTIK"_s, 5), longField(u"PEOLOT_ROW"_s),
                               textField(u"COPY_KEY"_s, 255)},
                              {{u"PEOLOT_ROW"_s, {u"PEOLOT_ROW"_s}, false}, {u"COPY_KEY"_s, {u"COPY_KEY"_s}, false}}};
  return t;
}

// BuildBasicTables creates this with CreateOnly, so a field added here appears only in databases
// that don't have the table yet; others need a step of their own. The workstation's table of the
// same name has other columns.
const TableDecl& kranotKatzovTable() {
  static const TableDecl t = {
      u"KRANOT_KATZOV"_s,
      {textField(u"TIKNUM"_s, 10), textField(u"NUMINTIK"_s, 2), textField(u"SOGKRN"_s, 2),
       doubleField(u"SCHOM"_s), dateField(u"KERENDATE"_s), textField(u"SHITAHISH"_s, 2),
       doubleField(u"AHOZRIBIT"_s), textField(u"JOINMONTHS"_s, 2), dateField(u"AD_TAR"_s),
       textField(u"MITVASIF"_s, 2), textField(u"TAVLARIB"_s, 5), textField(u"TAVLAHAZ"_s, 5),
       doubleField(u"AHOZHAZ"_s), textField(u"TAVLAMAT"_s, 5), memoField(u"REM"_s), textField(u"SIMON1"_s, 1),
       textField(u"SIMON2"_s, 1)},
      indexesOf(mainIndexDefinitions(), u"KRANOT_KATZOV"_s)};
  return t;
}

// Belongs to the Main database, where BuildBasicTables creates it and DropOldSherokhTables removes
// it again. The workstation's table of this name has the same columns in the same order but Long
// whole numbers and an index on NUM.
const TableDecl& sherokhTableMain() {
  static const TableDecl t = {
      u"SHEROKH_TABLE"_s,
      {intField(u"NUM"_s), doubleField(u"SCOM"_s), dateField(u"FROM"_s), dateField(u"PSKDIN"_s),
       dateField(u"TO"_s), intField(u"SHITA_CODE"_s), textField(u"SHITA_NAME"_s, 50),
       doubleField(u"AHOZ_RIBIT"_s), intField(u"MONTHS"_s), textField(u"TABLE_NUM"_s, 2),
       intField(u"MONTHS_TABLE"_s), doubleField(u"HATSMADA"_s), doubleField(u"RIBIT"_s),
       doubleField(u"TOTAL"_s)},
      {}};
  return t;
}

const TableDecl& sherokhDetailsMain() {
  static const TableDecl t = {
      u"SHEROKH_DETAILS"_s,
      {intField(u"NUMLINE"_s), intField(u"NUMINLINE"_s), doubleField(u"SCOM"_s), dateField(u"FROM"_s),
       textField(u"FROM_MADAD_DATE"_s, 7), doubleField(u"FROM_MADAD"_s), dateField(u"TO"_s),
       textField(u"TO_MADAD_DATE"_s, 7), doubleField(u"TO_MADAD"_s), doubleField(u"HATSMADA"_s),
       doubleField(u"RIBIT"_s), doubleField(u"AHOZ_RIBIT"_s), doubleField(u"TOTAL"_s),
       textField(u"SIMON1"_s, 1), textField(u"SIMON2"_s, 1)},
      {}};
  return t;
}

// The declaration gives just the columns; BuildBasicTables puts in the kind "01" when it's
// missing. That insert names CODE and NAME, so HATAKH stays null in the row.
const TableDecl& sogKerenKatzovTable() {
  static const TableDecl t = {u"SOGKERENKATZOV"_s,
                              {textField(u"CODE"_s, 2), textField(u"NAME"_s, 30), textField(u"HATAKH"_s, 3)},
                              {}};
  return t;
}

const TableDecl& sogTveaTable() {
  static const TableDecl t = {
      u"SOGTVEA"_s, {textField(u"CODE"_s, 2), textField(u"NAME"_s, 30), textField(u"SIMON"_s, 2)}, {}};
  return t;
}

const TableDecl& tavlatBankAhozimTable() {
  static const TableDecl t = {u"TAVLATBANK_AHOZIM"_s,
                              {textField(u"TABLE_NUM"_s, 2), dateField(u"FROM_DT"_s), dateField(u"TO_DT"_s),
                               doubleField(u"AHOZ_RIBIT"_s)},
                              {}};
  return t;
}

// Built by CreateTableKranotKlali in BuildTable's default mode, so unlike KRANOT_KATZOV an
// existing table is completed with fields added here later.
const TableDecl& kranotKlaliTable() {
  static const TableDecl t = {
      u"KRANOT_KLALI"_s,
      {textField(u"TIKNUM"_s, 6),      textField(u"NUMINTIK"_s, 2),   doubleField(u"SCHOM"_s),
       dateField(u"TARKEREN"_s),       textField(u"SOGHOV"_s, 2),     textField(u"SHITATHISHOV"_s, 1),
       doubleField(u"AHOZRIBIT"_s),    textField(u"JOINMONTHS"_s, 2), dateField(u"AD_TAR"_s),
       textField(u"MITVASIF"_s, 2),    textField(u"TAVLARIB"_s, 5),   textField(u"TAVLAHAZ"_s, 5),
       doubleField(u"AHOZHAZ"_s),      textField(u"TAVLAMAT"_s, 5),   textField(u"BANK"_s, 2),
       textField(u"SNIF"_s, 3),        textField(u"HISHBON"_s, 15),   textField(u"SHTARNUM"_s, 10),
       doubleField(u"SCHOM_MATBEA"_s), textField(u"MATBEA"_s, 20),    textField(u"REM"_s, 50),
       memoField(u"SIPOR"_s),          textField(u"SIMON1"_s, 1),     textField(u"SIMON2"_s, 1)},
      indexesOf(mainIndexDefinitions(), u"KRANOT_KLALI"_s)};
  return t;
}

const TableDecl& sogKerenKlaliTable() {
  static const TableDecl t = {u"SOGKEREN_KLALI"_s,
                              {textField(u"SOG_TIK"_s, 2), textField(u"CODE"_s, 2), textField(u"NAME"_s, 30),
                               textField(u"HATAKH"_s, 3)},
                              {}};
  return t;
}

// Declared apart from tabDatTables() so that it can be used alone; the list takes its entry from
// here, which keeps a single declaration.
const TableDecl& madadRibitTable() {
  static const TableDecl t = {u"MADAD_RIBIT"_s,
                              {textField(u"TABLE_NUM"_s, 4), textField(u"TBL_NUM"_s, 4),
                               dateField(u"TOKEF_DT"_s), dateField(u"UNTIL_DT"_s), doubleField(u"MADAD"_s),
                               doubleField(u"SHAAR"_s), doubleField(u"RIBIT"_s), textField(u"FILLER"_s, 21)},
                              {}};
  return t;
}

// A list of declarations only: neither seed rows nor indexes are given with them. Gormim_Zoci3 is
// the one table here without TABLE_NUM and FILLER, so code going over the list can't count on
// those columns.
const QList<TableDecl>& tabDatTables() {
  static const QList<TableDecl> tables{
      {u"TABLES1"_s,
       {textField(u"TABLE_NUM"_s, 4), textField(u"KOD_NUM_1"_s, 4), textField(u"KOD_NUM_2"_s, 4),
        textField(u"TEUR"_s, 40), textField(u"FILLER"_s, 28)},
       {}},
      madadRibitTable(),
      {u"SCHAT"_s,
       {textField(u"TABLE_NUM"_s, 4), textField(u"SCHAR_K"_s, 1), textField(u"SCHAR_TIK_K"_s, 1),
        doubleField(u"FROM_SCHUM"_s), doubleField(u"TO_SCHUM"_s), doubleField(u"ACHUZ_1"_s),
        doubleField(u"FROM_FIRST"_s), doubleField(u"ACHUZ_2"_s), doubleField(u"MINIMUM"_s),
        dateField(u"SCT_TOKEF_DT"_s), textField(u"FILLER"_s, 4)},
       {}},
      {u"GORMIM"_s,
       {textField(u"TABLE_NUM"_s, 4), textField(u"KOD_TO_DO"_s, 4), textField(u"NAME_TO_DO"_s, 40),
        textField(u"PAEIL"_s, 1), textField(u"TADEROT"_s, 1), textField(u"KOD_TASHLUM"_s, 2),
        textField(u"FILLER"_s, 28), textField(u"SIMON"_s, 1)},
       {}},
      {u"MHIR_MSIRA"_s,
       {textField(u"TABLE_NUM"_s, 4), textField(u"MIKOD1"_s, 5), textField(u"MIKOD2"_s, 5),
        textField(u"ISHUV"_s, 10), doubleField(u"MHIR"_s), textField(u"FILLER"_s, 41)},
       {}},
      {u"Gormim_Zoci3"_s,
       {byteField(u"GroupCode"_s), longField(u"NumInGroup"_s), textField(u"Name"_s, 50),
        textField(u"SIMON"_s, 1)},
       {}},
  };
  return tables;
}

// S_NUM is in all three tables and ties the lines of a saved calculation to its header row. After
// it, the second and third tables repeat the workstation's SHEROKH_TABLE and SHEROKH_DETAILS
// column for column. A field added there is lost on saving unless it's added here, and since these
// are built with CreateOnly, existing databases would need a separate step for it.
const QList<TableDecl>& sherokhSavesTables() {
  static const QList<TableDecl> tables{
      {u"SHEROKH_SAVES"_s,
       {longField(u"S_NUM"_s), textField(u"S_NAME"_s, 50), dateField(u"S_SAVE_DT"_s), memoField(u"S_REM"_s)},
       {}},
      {u"SHEROKH_S_TABLE"_s,
       {longField(u"S_NUM"_s), longField(u"NUM"_s), doubleField(u"SCOM"_s), dateField(u"FROM"_s),
        dateField(u"PSKDIN"_s), dateField(u"TO"_s), longField(u"SHITA_CODE"_s),
        textField(u"SHITA_NAME"_s, 50), doubleField(u"AHOZ_RIBIT"_s), longField(u"MONTHS"_s),
        textField(u"TABLE_NUM"_s, 2), longField(u"MONTHS_TABLE"_s), doubleField(u"HATSMADA"_s),
        doubleField(u"RIBIT"_s), doubleField(u"TOTAL"_s)},
       {}},
      {u"SHEROKH_S_DETAILS"_s,
       {longField(u"S_NUM"_s), longField(u"NUMLINE"_s), longField(u"NUMINLINE"_s), doubleField(u"SCOM"_s),
        dateField(u"FROM"_s), textField(u"FROM_MADAD_DATE"_s, 7), doubleField(u"FROM_MADAD"_s),
        dateField(u"TO"_s), textField(u"TO_MADAD_DATE"_s, 7), doubleField(u"TO_MADAD"_s),
        doubleField(u"HATSMADA"_s), doubleField(u"RIBIT"_s), doubleField(u"AHOZ_RIBIT"_s),
        doubleField(u"TOTAL"_s), textField(u"SIMON1"_s, 1), textField(u"SIMON2"_s, 1)},
       {}},
  };
  return tables;
}

// Returned by value, unlike the fixed declarations, because the name differs from call to call;
// the two columns are the same for each table made this way.
TableDecl codeNameTable(const QString& name) {
  return {name, {textField(u"CODE"_s, 2), textField(u"NAME"_s, 20)}, {}};
}

// --- The start-up check -----------------------------------------------------------------

void BuildMainBaseTables(const QString& path) {
  const Database db = Database::open(path);
  // Each buildSeededTable opens a transaction of its own inside this one, so the nesting has to
  // hold. Nothing is final until the commit at the end: an error in one table also undoes the
  // tables and seed rows made before it in this call.
  Transaction tx(db, Transaction::Mode::Immediate);
  for (const SeededTable& t : mainBaseTables()) buildSeededTable(path, t);
  for (const ViewDecl& v : mainViews()) buildView(path, v);
  tx.commit();
}

// The caller gives the path, because these tables live in a database other than Main. Both are
// built or neither is, as for the base tables.
void BuildMadadTables(const QString& path) {
  const Database db = Database::open(path);
  Transaction tx(db, Transaction::Mode::Immediate);
  for (const SeededTable& t : madadTables()) buildSeededTable(path, t);
  tx.commit();
}

// These eight go through buildSeededTable with no seeds, for its treatment of existing tables:
// missing fields are added, while the declared indexes are made only with a new table.
void CreateTableInform() { buildSeededTable(mainPath(), {informTable(), {}, {}}); }
void CreateTableChecks() { buildSeededTable(mainPath(), {checksTable(), {}, {}}); }
void CreateTableMeshknt() { buildSeededTable(mainPath(), {meshkntTable(), {}, {}}); }
void CreateTableMikarkin() { buildSeededTable(mainPath(), {mikarkinTable(), {}, {}}); }
void CreateTableRchv() { buildSeededTable(mainPath(), {rchvTable(), {}, {}}); }
void CreateTableDocs() { buildSeededTable(mainPath(), {docsTable(), {}, {}}); }
void CreateTableSogDoc() { buildSeededTable(mainPath(), {sogDocTable(), {}, {}}); }
void CreateTableRemarks() { buildSeededTable(mainPath(), {remarksTable(), {}, {}}); }

// Goes on after a failure, so one damaged table doesn't keep the rest from being built; an empty
// result means every step passed. Only GviaError is collected. Any other exception, such as the
// std::logic_error for an undeclared table, leaves the function and ends the run.
QList<TableBuildFailure> BuildMainTables() {
  struct Step {
    QString table;
    // A plain function pointer, so the lambdas in the list below may not capture anything; that is
    // why each asks mainPath() for itself.
    void (*build)();
  };
  // The last two steps build no table. They fill AIMDA and update TIKIM, so they must come after
  // BuildMainBaseTables, which creates both. The name in each entry serves only to label a
  // failure.
  static const Step steps[] = {
      {u"INFORM"_s, CreateTableInform},   {u"CHECKS"_s, CreateTableChecks},
      {u"MESHKNT"_s, CreateTableMeshknt}, {u"MIKARKIN"_s, CreateTableMikarkin},
      {u"RCHV"_s, CreateTableRchv},       {u"DOCS"_s, CreateTableDocs},
      {u"SOG_DOC"_s, CreateTableSogDoc},  {u"REMARKS"_s, CreateTableRemarks},
      {u"BANK_11"_s, [] { BuildTable(mainPath(), bank11Table()); }},
      {u"ADV_00"_s, [] { BuildTable(mainPath(), adv00Table()); }},
      {u"LOGIN_TRIES"_s, [] { BuildTable(mainPath(), loginTriesTable()); }},
      {u"AIMDA"_s, [] { AddWorkstationRows(mainPath()); }},
      {u"TIKIM"_s, [] { SetEmptyFileStatusActive(mainPath()); }},
  };
  QList<TableBuildFailure> failures;
  // The base tables count as one step under the name "Main", because their shared transaction
  // succeeds or fails as a whole. The steps below run even if this failed: in a database already
  // in use their tables may well be there.
  try {
    BuildMainBaseTables(mainPath());
  } catch (const GviaError& e) {
    failures.append({u"Main"_s, e.number(), e.description()});
  }
  for (const Step& step : steps) {
    try {
      step.build();
    } catch (const GviaError& e) {
      failures.append({step.table, e.number(), e.description()});
    }
  }
  return failures;
}

// --- Builders of the numbered fixes -------------------------------------------------------

namespace {

// Steps 8 and 9 of fix 1: the action codes of the ordinary types as an older edition shipped them.
void tidyOlderActionCodes(const Database& db) {
  // 8. Action 034 of the bills list in the expenses class goes (one row of it), unless actions
  // are recorded under it: their sums would drop out of their files' balances.
  const QString actions = u"FROM SOGPEOLA WHERE SOG_TIK='01' AND CODE = ? AND HATAKH='hz'"_s;
  // The lowest rowid is picked so that exactly one row goes, even if the list holds the action
  // twice. The query fragment has a single question mark, which lets it serve the lookup of 086
  // too.
  const QVariant first034 =
      db.scalar(u"SELECT rowid "_s + actions + u" ORDER BY rowid LIMIT 1"_s, {u"034"_s});
  // The existence test comes first, because selecting from a missing PEOLOT would be an error. The
  // search takes no account of the file's type, so an action 034 in a file of any type is enough
  // to keep the code.
  const bool used034 = TableExistsIn(db, u"PEOLOT"_s) &&
                       db.scalar(u"SELECT 1 FROM PEOLOT WHERE CODEPEOLA = ? LIMIT 1"_s, {u"034"_s}).isValid();
  if (!first034.isNull() && !used034) db.exec(u"DELETE FROM SOGPEOLA WHERE rowid = ?"_s, {first034});

  // 9. Action 086 takes its current name; a code without a name keeps none.
  const QString name086 = u"הוצאות שונות/הגדלת חוב בקרן"_s;
  const Recordset row086 =
      db.query(u"SELECT rowid, Name "_s + actions + u" ORDER BY rowid LIMIT 1"_s, {u"086"_s});
  // Three cases leave the row alone: no such action, a null name, and a name that is already the
  // current one, which saves a pointless write. Column 0 of the result is the rowid, so only the
  // row that was read is changed.
  if (row086.recordCount() > 0 && !row086.isNull(u"Name"_s) && row086.text(u"Name"_s) != name086)
    db.exec(u"UPDATE SOGPEOLA SET Name = ? WHERE rowid = ?"_s, {name086, row086.value(0)});
}

}  // namespace

// All steps share one transaction, so an error in a late step also takes back the fields and
// tables of the earlier ones. Apart from the tidying under firstTime, each step first looks at
// what is there, so a second run doesn't add rows or fields twice.
void BuildBasicTables(bool firstTime) {
  const QString path = mainPath();
  const Database db = Database::open(path);
  Transaction tx(db, Transaction::Mode::Immediate);

  // 1. The balance and claim fields of the internal files; the files table must be there.
  if (!TableExists(path, u"TIKIM"_s))
    throw GviaError(err::ObjectRequired, u"הטבלה TIKIM לא נמצאה בבסיס הנתונים"_s);
  // Adds only the missing fields here, since TIKIM is known to exist. Without the check above,
  // this call would create an empty files table in a database that isn't an office's Main.
  buildSeededTable(path, {tikimTable(), {}, {}});

  // 2 to 4. Created when missing; an existing table is left as it is.
  BuildTable(path, kranotKatzovTable(), BuildMode::CreateOnly);
  // CreateOnly also protects contents: calculations kept in these two tables of an older database
  // stay until DropOldSherokhTables removes them.
  BuildTable(path, sherokhTableMain(), BuildMode::CreateOnly);
  BuildTable(path, sherokhDetailsMain(), BuildMode::CreateOnly);

  // 5. The client's power of attorney, when the clients table is there.
  if (TableExists(path, u"LAKOH"_s))
    AppendOrDeleteField(path, u"LAKOH"_s, u"APPEND"_s, u"YEPOIKOH"_s, FieldType::Text, 20);

  // 6. Principal kinds of fixed-sum files, with the kind "01".
  BuildTable(path, sogKerenKatzovTable(), BuildMode::CreateOnly);
  // The test is for the code "01" itself, so a table with other kinds but without this one gets it
  // too, and a second run finds it and adds nothing.
  if (db.scalar(u"SELECT CODE FROM SOGKERENKATZOV WHERE CODE = '01'"_s).isNull())
    db.exec(u"INSERT INTO SOGKERENKATZOV (CODE, NAME) VALUES (?, ?)"_s, {u"01"_s, u"קרן חוב"_s});

  // 7. Claim kinds, with one row in an empty table.
  BuildTable(path, sogTveaTable(), BuildMode::CreateOnly);
  // Unlike step 6, any row at all is enough to skip the insert. An office that removed "01" but
  // kept other claim kinds doesn't get it back.
  if (db.scalar(u"SELECT COUNT(*) FROM SOGTVEA"_s).toInt() == 0)
    db.exec(u"INSERT INTO SOGTVEA (CODE, NAME) VALUES (?, ?)"_s, {u"01"_s, u"תביעה כספית"_s});

  // 8 and 9 tidy the codes an older edition shipped, the first time the fix meets the database
  // only. Run again from the fixes viewer they would take codes the office has made its own
  // since: a 034 it added as an expense, and with it the expenses recorded under it from every
  // balance, or the name it gave 086.
  if (firstTime) tidyOlderActionCodes(db);

  tx.commit();
}

void CreateTableTavlatBankAhozim() { BuildTable(mainPath(), tavlatBankAhozimTable(), BuildMode::CreateOnly); }

// Works on Main, not on LOCAL.db, whose SHEROKH_TABLE and SHEROKH_DETAILS are separate tables. It
// has to run after BuildBasicTables, which would otherwise create the last two again. Tables
// already gone are skipped, so it can be repeated.
void DropOldSherokhTables() {
  const QString path = mainPath();
  const Database db = Database::open(path);
  Transaction tx(db, Transaction::Mode::Immediate);
  for (const QString& table : {u"SHEROKH"_s, u"SHEROKH_GROUP"_s, u"SHEROKH_TABLE"_s, u"SHEROKH_DETAILS"_s})
    if (TableExists(path, table)) DropTable(path, table);
  tx.commit();
}

// Principal sums and their kinds are created together or not at all. Run this before
// AddKerenKlaliPerSogTik, which reads and fills SOGKEREN_KLALI without creating it.
void CreateTableKranotKlali() {
  const QString path = mainPath();
  const Database db = Database::open(path);
  Transaction tx(db, Transaction::Mode::Immediate);
  BuildTable(path, kranotKlaliTable());
  BuildTable(path, sogKerenKlaliTable());
  tx.commit();
}

// Gives a file type its first kind of principal, code "01". A type added to SOGTIK later gets its
// row the next time this runs, since the types that already have one are passed over.
void AddKerenKlaliPerSogTik() {
  const QString path = mainPath();
  const Database db = Database::open(path);
  Transaction tx(db, Transaction::Mode::Immediate);
  const Recordset types = db.query(u"SELECT CODE FROM SOGTIK ORDER BY CODE ASC"_s);
  for (const QVariantList& row : types.rows()) {
    const QString code = row.first().toString();
    bool numeric = false;
    const int value = code.trimmed().toInt(&numeric);
    // "01" and "08" are skipped as below 9, "09" and "10" go on, "77" is left out by name, and a
    // code such as "A1" isn't a number and is skipped too. Trimming is for the conversion only;
    // the code is looked up and stored exactly as SOGTIK has it.
    if (!numeric || value < 9 || value == 77) continue;
    // Any kind recorded for the type counts, not just "01", so a type with its own list of kinds
    // isn't given another.
    if (db.scalar(u"SELECT SOG_TIK FROM SOGKEREN_KLALI WHERE SOG_TIK = ?"_s, {code}).isNull())
      db.exec(u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME) VALUES (?, ?, ?)"_s,
              {code, u"01"_s, u"קרן חוב"_s});
  }
  tx.commit();
}

// Calls BuildTable with the full declaration, indexes included, whereas buildSeededTable would
// leave them out for an existing table.
void BuildAimdaFields(const QString& path) { BuildTable(path, aimdaTable()); }

// Fills an empty AIMDA with numbered rows "01", "02" and so on up to kWorkstationRows. The column
// holds two characters, so the constant must not go above 99.
void AddWorkstationRows(const QString& path) {
  const Database db = Database::open(path);
  Transaction tx(db, Transaction::Mode::Immediate);
  // Asked after the Immediate transaction has begun, so of two workstations starting together the
  // second waits and then sees the first one's rows. A single row of any kind is enough to stop;
  // returning without a commit loses nothing, as nothing has been written.
  if (db.scalar(u"SELECT 1 FROM AIMDA LIMIT 1"_s).isValid()) return;
  for (int number = 1; number <= kWorkstationRows; ++number)
    db.exec(u"INSERT INTO AIMDA (AIMDA) VALUES (?)"_s, {QString::number(number).rightJustified(2, u'0')});
  tx.commit();
}

// One text for the index, the check and the update. SQLite uses a partial index only if the
// query's condition implies the index's own, and sharing the text ensures that. If it changes,
// databases that have the NoStatus index keep the old condition, so the index needs a new name. A
// SIMON1 of spaces counts as empty, like null.
QString FileWithoutStatusSql() { return u"(SIMON1 IS NULL OR trim(SIMON1) = '')"_s; }

void SetEmptyFileStatusActive(const QString& path) {
  const Database db = Database::open(path);
  // The index holds only the files without a status. Once they are updated it is empty, so the
  // check at each later start is quick however many files there are. It is created in its own
  // short transaction, before the update and independent of it.
  if (!IndexExistsIn(db, u"TIKIM"_s, u"NoStatus"_s)) {
    Transaction tx(db, Transaction::Mode::Immediate);
    // IF NOT EXISTS covers another workstation creating the index between the test above and the
    // moment this one gets the write lock.
    db.execDirect(u"CREATE INDEX IF NOT EXISTS \"%1\" ON TIKIM(TikNum) WHERE %2"_s.arg(
        physicalIndexName(u"TIKIM"_s, u"NoStatus"_s), FileWithoutStatusSql()));
    tx.commit();
  }
  // A plain read outside any transaction, so a start that finds nothing to change takes no write
  // lock and doesn't hold up other workstations.
  if (!db.scalar(u"SELECT 1 FROM TIKIM WHERE %1 LIMIT 1"_s.arg(FileWithoutStatusSql())).isValid()) return;
  Transaction tx(db, Transaction::Mode::Immediate);
  // The status is the position in the status list; the window reads an empty one as 0.
  db.exec(u"UPDATE TIKIM SET SIMON1 = '0' WHERE %1"_s.arg(FileWithoutStatusSql()));
  tx.commit();
}

// The declaration names just the one field, which is enough to add it: BuildTable leaves the
// table's other columns alone. The table should already exist, since a missing one would be
// created with AIMDA as its only column.
void AddAimdaField(const QString& path, const QString& table) {
  BuildTable(path, TableDecl{table, {textField(u"AIMDA"_s, 2)}, {}});
}

void CreateCodeNameTable(const QString& path, const QString& table) {
  BuildTable(path, codeNameTable(table));
}

// The header table and the two line tables appear together or not at all. With CreateOnly, saved
// calculations and their columns are left as they are on a second run.
void CreateTablesSherokhSaves() {
  const QString path = mainPath();
  const Database db = Database::open(path);
  Transaction tx(db, Transaction::Mode::Immediate);
  for (const TableDecl& t : sherokhSavesTables()) BuildTable(path, t, BuildMode::CreateOnly);
  tx.commit();
}

}  // namespace gvia
