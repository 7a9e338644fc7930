/*
 * Declares the tables of the workstation's own database and creates, completes, empties or refills
 * them. Small functions each return one declaration, localTables() gathers them once into a shared
 * list, and localTable() finds one by name for the builders. Builders of LOCAL.db get its path
 * from localDb(), which makes sure the file exists first, so whichever runs first also works on a
 * new workstation. What happens to rows already stored depends on the call used: BuildTable keeps
 * them, DropAndCreateTable discards them. FillScratchTable goes furthest: it rebuilds or empties a
 * table and inserts a report's rows in a single transaction.
 */
#include "schema/builders/LocalTables.h"

#include <stdexcept>

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/SchemaHelpers.h"
#include "core/data/Statement.h"
#include "schema/builders/BuildSteps.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// ---- Report scratch tables. Their columns are exactly those of the fixed texts the reports
// were written against; INTEGER columns are 32-bit (Long).

TableDecl sherokhTmp() {
  // The order of the fields matters: FillScratchTable binds a row's values by position in this
  // list. FROM and TO are SQL keywords, so a statement that names these columns must quote them.
  // sherokhDetails() starts from this same declaration, so a field changed here changes
  // SHEROKH_DETAILS as well.
  return {u"SHEROKH_TMP"_s,
          {
              longField(u"NUMLINE"_s),
              longField(u"NUMINLINE"_s),
              doubleField(u"SCOM"_s),
              dateField(u"FROM"_s),
              textField(u"FROM_MADAD_DATE"_s, 7),
              doubleField(u"FROM_MADAD"_s),
              dateField(u"TO"_s),
              textField(u"TO_MADAD_DATE"_s, 7),
              doubleField(u"TO_MADAD"_s),
              doubleField(u"HATSMADA"_s),
              doubleField(u"RIBIT"_s),
              doubleField(u"AHOZ_RIBIT"_s),
              doubleField(u"TOTAL"_s),
              textField(u"SIMON1"_s, 1),
              textField(u"SIMON2"_s, 1),
          },
          {}};
}

// The widths are applied by FillScratchTable: a HAIAV_N of 35 characters is stored as its first 30
// and counted as one cut text.
TableDecl dohTikimPneme() {
  return {u"DOH_TIKIMPNEME"_s,
          {
              textField(u"TIKNUM"_s, 6),      textField(u"SOGTIK_K"_s, 2),  textField(u"SOGTIK_N"_s, 20),
              dateField(u"TARKAB"_s),         textField(u"KISHOR"_s, 12),   textField(u"TIKHOZLP"_s, 10),
              textField(u"LISHKA_K"_s, 2),    textField(u"LISHKA_N"_s, 20), textField(u"ADVCODE"_s, 6),
              textField(u"ADVNAME"_s, 30),    textField(u"STATUS"_s, 10),   textField(u"LAKOH_K"_s, 6),
              textField(u"LAKOH_N"_s, 30),    textField(u"HAIAV_ID"_s, 10), textField(u"HAIAV_N"_s, 30),
              textField(u"HAIAV_CITY"_s, 15), doubleField(u"KRANOT"_s),     doubleField(u"HOZAOT"_s),
              doubleField(u"SCT"_s),          doubleField(u"TSHLOMIM"_s),   doubleField(u"YETRA"_s),
          },
          {}};
}

// No index is declared, so nothing here keeps LINE or NUM_TIK_HZLP from repeating; whoever fills
// the table answers for its numbering and order.
TableDecl tikimMotaam2() {
  return {u"T_TIKIM_MOTAAM2"_s,
          {
              longField(u"LINE"_s),
              textField(u"NUM_TIK_HZLP"_s, 10),
              textField(u"SOG_CODE"_s, 2),
              textField(u"SOG_NAME"_s, 10),
              textField(u"STATUS"_s, 20),
              textField(u"ZOCI"_s, 40),
              textField(u"ZOCI_ID"_s, 9),
              textField(u"OD_ZOCI"_s, 5),
              textField(u"OD_ZOCI_NAME"_s, 40),
              textField(u"HIAV"_s, 40),
              textField(u"HIAV_ID"_s, 9),
              textField(u"OD_HIAV"_s, 5),
              textField(u"OD_HIAV_NAME"_s, 40),
              doubleField(u"SUM_KRANOT"_s),
              doubleField(u"SUM_HOSAOT"_s),
              doubleField(u"SUM_SCHAR"_s),
              doubleField(u"SUM_ZECOI"_s),
              doubleField(u"SUM_TAKBUL"_s),
              doubleField(u"SUM_HAKTANOT"_s),
              doubleField(u"SUM_AHER"_s),
              doubleField(u"LAST_ZECOI"_s),
              dateField(u"LAST_ZECOI_DT"_s),
              doubleField(u"YETRA"_s),
              doubleField(u"YETRA_MESHORAKH"_s),
              doubleField(u"SUM_TNUA_MOTAAM"_s),
              textField(u"LAST_ALICH_CODE"_s, 4),
              textField(u"LAST_ALICH_NAME"_s, 30),
              dateField(u"LAST_ALICH_DT"_s),
              textField(u"SIMON"_s, 1),
          },
          {}};
}

// NUM carries no index, so the same file number may stand in several rows, and a lookup by it
// reads the whole table.
TableDecl tikCompare() {
  return {u"TIK_COMPARE"_s,
          {
              textField(u"NUM"_s, 10),
              dateField(u"OPEN_DT"_s),
              textField(u"HAIAV_FNAME"_s, 15),
              textField(u"HAIAV_LNAME"_s, 15),
              textField(u"ZOCI_FNAME"_s, 15),
              textField(u"ZOCI_LNAME"_s, 15),
          },
          {}};
}

TableDecl tikimByPeloa() {
  return {u"T_TIKIM_BY_PELOA"_s,
          {
              longField(u"LINE"_s),
              textField(u"NUM_TIK_HZLP"_s, 10),
              textField(u"ZOCI"_s, 40),
              textField(u"HIAV"_s, 40),
              textField(u"SIMON"_s, 1),
          },
          {}};
}

TableDecl tofisToMany() {
  return {u"TOFIS_TO_MANY"_s,
          {
              textField(u"TIK"_s, 6),
              textField(u"HIAV"_s, 2),
          },
          {}};
}

// ---- Settings of the workstation.

// Every folder setting is Text(100).
TableDecl folders() {
  return {u"FOLDERS"_s,
          {
              textField(u"DIR_GVIA_DATA"_s, 100),
              textField(u"DIR_MAIN"_s, 100),
              textField(u"DIR_KONT"_s, 100),
              textField(u"MAIL_IN"_s, 100),
              textField(u"MAIL_OUT"_s, 100),
              textField(u"DIR_SOLMIT"_s, 100),
              textField(u"MAIL_PROG"_s, 100),
          },
          {}};
}

// One row: the printer profile in use (the KIND of a PRINTER row) and the print destination
// (0 the printer, 1 PDF).
TableDecl setting() {
  // The profile is a number here but text in PRINTER.KIND, so code that matches the two has to
  // mind the difference of type. The table itself doesn't hold the row count to one.
  return {u"SETTING"_s,
          {
              intField(u"Printer"_s),
              byteField(u"PRINT_WAY"_s),
          },
          {{u"INDEX_0"_s, {u"Printer"_s}, false}}};
}

// Where each window of this workstation was left: its size and place on the screen, in pixels.
TableDecl windowPlaces() {
  return {u"WINDOW_PLACE"_s,
          {textField(u"FORM"_s, 60), longField(u"X"_s), longField(u"Y"_s), longField(u"W"_s), longField(u"H"_s)},
          {{u"FORM"_s, {u"FORM"_s}, true}}};
}

// One row per printer profile; the offsets are twips.
TableDecl printer() {
  return {u"PRINTER"_s,
          {
              textField(u"KIND"_s, 10),
              textField(u"Name"_s, 50),
              intField(u"Land_TextMargin"_s),
              intField(u"Land_ShapeMargin"_s),
              intField(u"Land_Check_Text_Def"_s),
              intField(u"Port_TextMargin"_s),
              intField(u"Port_ShapeMargin"_s),
              intField(u"Port_Check_Text_Def"_s),
              intField(u"Top_Margin"_s),
              intField(u"Hatraa_Table"_s),
          },
          {{u"KIND"_s, {u"KIND"_s}, false}}};
}

// ---- Work tables of the revaluation screens and of two reports.

TableDecl sherokhTable() {
  // The fourteen columns have the same names and order as sherokhTableMain() in the Main database
  // and, after S_NUM, as SHEROKH_S_TABLE, where saved calculations are declared. Change one and
  // the other two need the same change. The whole numbers are Long here and in the saved copy, but
  // intField in the Main table.
  return {u"SHEROKH_TABLE"_s,
          {
              longField(u"NUM"_s),
              doubleField(u"SCOM"_s),
              dateField(u"FROM"_s),
              dateField(u"PSKDIN"_s),
              dateField(u"TO"_s),
              longField(u"SHITA_CODE"_s),
              textField(u"SHITA_NAME"_s, 50),
              doubleField(u"AHOZ_RIBIT"_s),
              longField(u"MONTHS"_s),
              textField(u"TABLE_NUM"_s, 2),
              longField(u"MONTHS_TABLE"_s),
              doubleField(u"HATSMADA"_s),
              doubleField(u"RIBIT"_s),
              doubleField(u"TOTAL"_s),
          },
          {{u"NUM"_s, {u"NUM"_s}, true}}};
}

// sherokhTmp() returns a fresh value, so renaming it here leaves SHEROKH_TMP alone while the two
// field lists can't drift apart.
TableDecl sherokhDetails() {
  TableDecl table = sherokhTmp();
  table.name = u"SHEROKH_DETAILS"_s;
  return table;
}

// Not the layout of the Main table of the same name: here CODE, NAME and HATAKH stand where
// kranotKatzovTable() has just SOGKRN, and NUMINTIK is 3 wide instead of 2. The fourth column is
// NAME here and SCHOM there, so rows may be copied between them by column name but not by
// position.
TableDecl kranotKatzov() {
  return {u"KRANOT_KATZOV"_s,
          {
              textField(u"TIKNUM"_s, 10),    textField(u"NUMINTIK"_s, 3),  textField(u"CODE"_s, 3),
              textField(u"NAME"_s, 30),      textField(u"HATAKH"_s, 3),    doubleField(u"SCHOM"_s),
              dateField(u"KERENDATE"_s),     textField(u"SHITAHISH"_s, 2), doubleField(u"AHOZRIBIT"_s),
              textField(u"JOINMONTHS"_s, 2), dateField(u"AD_TAR"_s),       textField(u"MITVASIF"_s, 2),
              textField(u"TAVLARIB"_s, 5),   textField(u"TAVLAHAZ"_s, 5),  doubleField(u"AHOZHAZ"_s),
              textField(u"TAVLAMAT"_s, 5),   memoField(u"REM"_s),          textField(u"SIMON1"_s, 1),
              textField(u"SIMON2"_s, 1),
          },
          {}};
}

// FillScratchTable picks this table out by its name and keeps it instead of dropping it. Renaming
// it means changing that test and its DELETE too.
TableDecl dohByTnhsh() {
  return {u"DOH_BY_TNHSH"_s,
          {
              textField(u"TIK_NUM"_s, 10),
              textField(u"KOD_TNUA"_s, 4),
              textField(u"TEUR"_s, 50),
              textField(u"ZOCI_NAME"_s, 50),
              textField(u"HAIAV_NAME"_s, 50),
              dateField(u"PAY_DT"_s),
              doubleField(u"SCHUM"_s),
              textField(u"ASMACHTA"_s, 10),
              textField(u"SIMON"_s, 1),
          },
          {}};
}

// The date and the time of a reminder are two separate date fields. Being in localTables(), the
// table is made in LOCAL.db, while BuildHodaotToAimda can also make it in any database whose path
// it is given.
TableDecl hodaotToAimda() {
  return {u"HODAOT_TO_AIMDA"_s,
          {
              textField(u"TIK_NUM"_s, 10),
              textField(u"H_Z"_s, 1),
              textField(u"H_Z_NUM"_s, 2),
              dateField(u"REM_DATE"_s),
              dateField(u"REM_TIME"_s),
              memoField(u"REM"_s),
              textField(u"AIMDA_NUM"_s, 2),
              textField(u"AIMDA_NAME"_s, 50),
          },
          {}};
}

// The judgment files of the last table export, with the balance each row showed.
TableDecl tikimPskdin() {
  return {u"TIKIM_PSKDIN"_s,
          {
              textField(u"LakohNum"_s, 6),    textField(u"TikNum"_s, 6),      textField(u"TikHozlp"_s, 10),
              textField(u"TIKBITMISH"_s, 15), textField(u"YEAR"_s, 4),        dateField(u"TARPSK"_s),
              textField(u"HAIAV_NUM"_s, 2),   textField(u"HIAV_LNAME"_s, 15), textField(u"HIAV_FNAME"_s, 15),
              textField(u"HIAV_STREET"_s, 20), textField(u"HIAV_STNUM"_s, 10), textField(u"HIAV_CITY"_s, 15),
              textField(u"HIAV_MIKUD"_s, 5),  textField(u"HIAV_POB"_s, 10),   doubleField(u"YETRA"_s),
          },
          {}};
}

// The proceedings report's tables: the files of a kind not done (PEOLA2), each file's latest
// proceeding (PEOLA3), and the rows the report shows (PEOLA_RESULT).
TableDecl peolaFiles(const QString& name) { return {name, {textField(u"NUM_TIK_HZLP"_s, 10)}, {}}; }
TableDecl peola3() {
  return {u"PEOLA3"_s,
          {textField(u"NUM_TIK_HZLP"_s, 10), dateField(u"BAKASHA_DT"_s), dateField(u"MESIRA_DT"_s),
           textField(u"K"_s, 4), textField(u"K_NAME"_s, 40)},
          {}};
}
// The file number, K and K_NAME are as wide as in PEOLA3 (10, 4 and 40), so values copied from
// there fit without cutting. Keep the widths equal when changing either table.
TableDecl peolaResult() {
  return {u"PEOLA_RESULT"_s,
          {textField(u"NUM_TIK_HZLP"_s, 10), textField(u"ZOCI_NAME"_s, 40), textField(u"HIAV_NAME"_s, 40),
           dateField(u"BAKASHA_DT"_s), dateField(u"MESIRA_DT"_s), textField(u"K"_s, 4), textField(u"K_NAME"_s, 40)},
          {}};
}

// The workstation's database, created on a workstation that has none yet.
QString localDb() {
  // The path is read from the context on each call and not kept, and the file is ensured before
  // the path is handed out, so callers can open it straight away.
  const QString path = ctx().paths.LocalMdbPath;
  EnsureDatabaseFile(path);
  return path;
}

// Looking the declaration up by name means a misspelled name raises std::logic_error instead of
// creating a table without fields.
void dropAndCreateLocal(const QString& name) { DropAndCreateTable(localDb(), localTable(name)); }

}  // namespace

// The list is built on the first call and lives as long as the program, so the references that
// localTable() returns into it stay valid. A new table must be added here: otherwise
// BuildLocalTables doesn't make it and localTable() doesn't find it. PEOLA1 and PEOLA2 share one
// shape and differ only in name.
const QList<TableDecl>& localTables() {
  static const QList<TableDecl> tables{
      folders(),        setting(),      printer(),      sherokhTmp(),    dohTikimPneme(),
      tikimMotaam2(),   tikCompare(),   tikimByPeloa(), tofisToMany(),   sherokhTable(),
      sherokhDetails(), kranotKatzov(), dohByTnhsh(),   hodaotToAimda(), windowPlaces(),
      tikimPskdin(),    peolaFiles(u"PEOLA1"_s), peolaFiles(u"PEOLA2"_s), peola3(), peolaResult(),
  };
  return tables;
}

// A linear search with an exact comparison, so case counts: "FOLDERS" is found, "folders" ends in
// the exception. An unknown name is a mistake in the program and not a state of the database,
// hence std::logic_error.
const TableDecl& localTable(const QString& name) {
  for (const TableDecl& table : localTables())
    if (table.name == name) return table;
  throw std::logic_error("no declaration of the local table " + name.toStdString());
}

void BuildLocalTables() { BuildTableSet(localDb(), localTables()); }

void BuildSherokhTmp() { dropAndCreateLocal(u"SHEROKH_TMP"_s); }
void BuildDohTikimPneme() { dropAndCreateLocal(u"DOH_TIKIMPNEME"_s); }
void BuildTikimMotaam2() { dropAndCreateLocal(u"T_TIKIM_MOTAAM2"_s); }
void BuildTikCompare() { dropAndCreateLocal(u"TIK_COMPARE"_s); }
void BuildTikimByPeloa() { dropAndCreateLocal(u"T_TIKIM_BY_PELOA"_s); }
void BuildTofisToMany() { dropAndCreateLocal(u"TOFIS_TO_MANY"_s); }

void BuildLocalScratchTables() { RunEachStep({BuildSherokhTmp, BuildDohTikimPneme}); }

void BuildFolders() { BuildTable(localDb(), localTable(u"FOLDERS"_s)); }

// For "/srv/gvia/Main/" the closing slash is chopped, the last slash left is at index 9, and the
// first ten characters, "/srv/gvia/", are returned. Only '/' is taken as a separator. The last
// folder name isn't checked to be "Main".
QString GetDataRootDir(const QString& dirMain) {
  // Without chopping, the last slash would be the closing one and the folder itself would come
  // back instead of its parent. The size test stops at one character, so the root "/" isn't
  // reduced to an empty text.
  QString path = dirMain;
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  // A bare name has no parent to return, so "Main" comes back as "Main/".
  if (slash < 0) return path + QLatin1Char('/');
  return path.left(slash + 1);
}

void CreateLocalSherokhTables() {
  // Both tables in one transaction: a failure leaves both as they were.
  const QString path = localDb();
  // The two calls below get the path and not this connection. They take part in the transaction
  // only if opening the same path leads to the same connection; a second one would run into the
  // write lock that the Immediate transaction holds.
  const Database db = Database::open(path);
  Transaction tx(db, Transaction::Mode::Immediate);
  DropAndCreateTable(path, localTable(u"SHEROKH_TABLE"_s));
  DropAndCreateTable(path, localTable(u"SHEROKH_DETAILS"_s));
  tx.commit();
}

int LocalSherokhCalculations() {
  const Database db = Database::open(localDb());
  // Asked first because counting in a table that doesn't exist is an SQL error, and a file
  // localDb() has just created has no tables.
  if (!TableExistsIn(db, u"SHEROKH_TABLE"_s)) return 0;
  return db.scalar(u"SELECT COUNT(*) FROM SHEROKH_TABLE"_s).toInt();
}

// With CreateOnly an older table isn't given its missing fields here; BuildLocalTables, which goes
// through the same declaration, is what adds them.
void CreateLocalKranotKatzov() {
  BuildTable(localDb(), localTable(u"KRANOT_KATZOV"_s), BuildMode::CreateOnly);
}

int FillScratchTable(const QString& table, const QList<QVariantList>& rows) {
  // Looked up before the database is touched, so an unknown table name throws with nothing opened
  // or dropped.
  const TableDecl& decl = localTable(table);
  const QString path = localDb();
  const Database db = Database::open(path);
  Transaction tx(db, Transaction::Mode::Immediate);
  // Columns this table has beyond the declaration survive, since BuildTable only adds what is
  // missing; the INSERT below doesn't name them. The emptying belongs to the same transaction, so
  // a failed insert also brings the old rows back.
  if (table == u"DOH_BY_TNHSH"_s) {
    BuildTable(path, decl);
    db.execDirect(u"DELETE FROM DOH_BY_TNHSH"_s);
  } else {
    DropAndCreateTable(path, decl);
  }
  QStringList columns;
  // Naming the columns is needed for the table that is kept: SQLite puts an added field at the
  // end, so its stored order may differ from the declared order in which the values arrive.
  for (const FieldDecl& f : decl.fields) columns << quoteName(f.name);
  // One question mark per field: TOFIS_TO_MANY gets two columns and "?,?". The statement is
  // prepared once and used for each row; it is held by reference, so db must outlive the loop.
  Statement& insert = db.prepared(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(
      quoteName(table), columns.join(u','), QStringList(columns.size(), u"?"_s).join(u',')));
  int cut = 0;
  for (const QVariantList& row : rows) {
    QVariantList values = row;
    // Both bounds are tested, so a row shorter or longer than the field list is never read past
    // its end. The row is then bound with the number of values it came with.
    for (int i = 0; i < decl.fields.size() && i < values.size(); ++i) {
      const FieldDecl& f = decl.fields.at(i);
      // Only a string going into a Text field with a declared size is measured; numbers, dates and
      // nulls pass through untouched. A two-character mark for a Text(1) field keeps its first
      // character.
      if (f.type == FieldType::Text && f.size > 0 && values.at(i).typeId() == QMetaType::QString &&
          values.at(i).toString().size() > f.size) {
        values[i] = values.at(i).toString().left(f.size);
        // Counts values and not rows: one row with two texts that are too long adds 2.
        ++cut;
      }
    }
    insert.bind(values);
    insert.step();
    insert.reset();
  }
  tx.commit();
  return cut;
}

void BuildDohByTnhsh() { BuildTable(localDb(), localTable(u"DOH_BY_TNHSH"_s)); }

void BuildHodaotToAimda(const QString& path) { DropAndCreateTable(path, localTable(u"HODAOT_TO_AIMDA"_s)); }

}  // namespace gvia
