// The tables every office's Main database holds from its first day: the internal register,
// its code tables and the rule tables. Column order is the stored order: the conversion of
// the older edition's data copies into several of these tables by column position.
#include <stdexcept>

#include "schema/builders/Indexes.h"
#include "schema/builders/MainTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Index lookup goes by table name alone and replaces whatever list the caller passed, which is why
// the declarations below leave theirs empty. The name must be set before the call; fields may
// still be added afterwards.
TableDecl withIndexes(TableDecl table) {
  table.indexes = indexesOf(mainIndexDefinitions(), table.name);
  return table;
}

// A code table as the code pickers read it: a two-character code and its name.
TableDecl codeTable(const QString& name, int codeSize = 2) {
  return withIndexes({name, {textField(u"CODE"_s, codeSize), textField(u"NAME"_s, 30)}, {}});
}

// The person columns shared, in this order, by the client, lawyer and party records.
QList<FieldDecl> personFields() {
  // Fifteen columns. Since rows are also copied by position, a field inserted here shifts all that
  // follows it in LAKOH, ADVOCATE, ZOCIM and HIAVIM at once, including the columns each of them
  // adds after these.
  return {textField(u"ID"_s, 15),    textField(u"ZEHOI"_s, 2),    textField(u"STREET"_s, 30),
          textField(u"STNUM"_s, 10), textField(u"CITY"_s, 20),    textField(u"MIKUD"_s, 7),
          textField(u"POB"_s, 10),   textField(u"POBZIP"_s, 7),   textField(u"TEL1"_s, 15),
          textField(u"TEL2"_s, 15),  textField(u"TEL3"_s, 15),    textField(u"BANK"_s, 2),
          textField(u"SNIF"_s, 3),   textField(u"HISHBON"_s, 15), textField(u"REM"_s, 50)};
}

// The four leading columns and the fifteen shared ones put the table's own extras from the
// twentieth column on: LIDA is column 20 of HIAVIM, SIMON1 column 20 of ZOCIM.
TableDecl partyTable(const QString& name, const QList<FieldDecl>& extra) {
  TableDecl t{name,
              {textField(u"TIKNUM"_s, 6), textField(u"NUMINTIK"_s, 2), textField(u"LNAME"_s, 30),
               textField(u"FNAME"_s, 30)},
              {}};
  t.fields += personFields();
  t.fields += extra;
  return withIndexes(t);
}

// Rows numbered by INDEX1 from 1, every value 0: the attorney-fee scales hold a fixed number
// of rows that the screens edit in place.
SeededTable feeScale(const QString& name, const QStringList& values, int rows) {
  SeededTable s;
  s.table.name = name;
  // The value columns come first and INDEX1 last; seedFields and every seed row below keep that
  // order, because insertSeeds pairs names and values by position.
  for (const QString& v : values) s.table.fields << doubleField(v);
  s.table.fields << longField(u"INDEX1"_s);
  s.table = withIndexes(s.table);
  s.seedFields = values;
  s.seedFields << u"INDEX1"_s;
  // For SCTSHTR_KATAN, with two value columns and three rows, this gives (0, 0, 1), (0, 0, 2) and
  // (0, 0, 3). The rows are inserted only when the table is first created, so a larger count here
  // doesn't lengthen a scale that an office already has.
  for (int i = 1; i <= rows; ++i) {
    QVariantList row;
    for (int v = 0; v < values.size(); ++v) row << 0.0;
    row << i;
    s.seedRows << row;
  }
  return s;
}

// HESHBON and HESHBON_AL come from this one declaration, so their columns agree in order and
// width.
TableDecl accountLines(const QString& name) {
  return withIndexes({name,
                      {intField(u"NUM"_s), textField(u"Code"_s, 3), textField(u"Name"_s, 50),
                       dateField(u"TAR"_s), doubleField(u"Scom"_s), textField(u"HovaZcot"_s, 1),
                       textField(u"Hatakh"_s, 3), longField(u"Total"_s)},
                      {}});
}

}  // namespace

// Serves both mainBaseTables() and BuildBasicTables, which uses it to add the balance and claim
// fields to an existing table. SIMON1 holds the file's status: SetEmptyFileStatusActive writes '0'
// where it is empty.
const TableDecl& tikimTable() {
  static const TableDecl t = withIndexes(
      {u"TIKIM"_s,
       {textField(u"TikNum"_s, 6), textField(u"Sog_Tik"_s, 2), textField(u"LAKOHNUM"_s, 6),
        dateField(u"TARKAB"_s), textField(u"KISHOR"_s, 12), textField(u"TikHozlp"_s, 10),
        textField(u"SOGBITMISH"_s, 2), textField(u"MAFTEH"_s, 12), textField(u"AodNum"_s, 6),
        textField(u"TikMikoshar"_s, 6), textField(u"REM"_s, 30), textField(u"SIMON1"_s, 1),
        textField(u"Simon2"_s, 1),
        // The file's balances as the client report last stored them, and the claim of a
        // fixed-sum file.
        doubleField(u"KEREN"_s), doubleField(u"AGRA"_s), doubleField(u"HOZAOT"_s), doubleField(u"SCT"_s),
        doubleField(u"YETRA"_s), doubleField(u"TSHLOMIM"_s), textField(u"STATUS"_s, 10),
        doubleField(u"SHOLAM_TO_PKDON"_s), doubleField(u"SHOLAM_TO_SCT"_s),
        doubleField(u"SHOLAM_TO_HOZAOT"_s), doubleField(u"HETABIL_M_LAKOH"_s),
        doubleField(u"HOHZAR_L_LAKOH"_s), doubleField(u"YETRAT_HOZAOT"_s), doubleField(u"YETRAT_PKDON"_s),
        doubleField(u"YETRAT_SCT"_s), doubleField(u"YETRAT_TIK"_s), textField(u"SOG_TVEA"_s, 2),
        textField(u"TVEA_HOZI"_s, 30)},
       {}});
  return t;
}

const TableDecl& lakohTable() {
  // The lambda runs once, when the static is initialised, because joining the shared person
  // columns takes several statements. YEPOIKOH is declared here as Text(20) and also appended to
  // existing tables by BuildBasicTables with the same type and width; change both together.
  static const TableDecl t = [] {
    TableDecl d{
        u"LAKOH"_s, {textField(u"NUM"_s, 6), textField(u"LNAME"_s, 30), textField(u"FNAME"_s, 30)}, {}};
    d.fields += personFields();
    d.fields << textField(u"SIMON1"_s, 1) << textField(u"Simon2"_s, 1) << textField(u"YEPOIKOH"_s, 20);
    return withIndexes(d);
  }();
  return t;
}

// AIMDA is two characters wide to hold the zero-padded numbers that AddWorkstationRows writes.
// BuildAimdaFields completes the table of a given database from this same declaration.
const TableDecl& aimdaTable() {
  static const TableDecl t =
      withIndexes({u"AIMDA"_s,
                   {textField(u"AIMDA"_s, 2), textField(u"AIMDA_NAME"_s, 20), textField(u"PASS"_s, 10),
                    textField(u"IP"_s, 15), textField(u"FULL_NAME"_s, 30), textField(u"TEL"_s, 20),
                    textField(u"EMAIL"_s, 50), textField(u"REM"_s, 50), textField(u"SIMON"_s, 1)},
                   {}});
  return t;
}

// Built once, in the order in which BuildMainBaseTables creates the tables. Most entries have no
// seeds; the constants table KVOIEM and the three fee scales do, and those rows go in only
// together with a new table. KVOIEM's seed names nine of its ten columns, leaving BITHOZLP null.
const QList<SeededTable>& mainBaseTables() {
  static const QList<SeededTable> tables = [] {
    QList<SeededTable> list;
    // Wraps a plain declaration as one without seed rows, so that an existing or new table of this
    // kind gets no rows from buildSeededTable.
    auto add = [&list](const TableDecl& t) { list.append(SeededTable{t, {}, {}}); };
    add(tikimTable());
    add(lakohTable());
    // The table's own columns follow the shared person columns, as in LAKOH. SQLite also puts a
    // field added to an existing table at its end, so a new column belongs after the last one if
    // the order is to be the same in new and old databases.
    TableDecl advocate{
        u"ADVOCATE"_s, {textField(u"NUM"_s, 6), textField(u"LNAME"_s, 30), textField(u"FNAME"_s, 30)}, {}};
    advocate.fields += personFields();
    advocate.fields << textField(u"Logo"_s, 255) << textField(u"SIMON1"_s, 1) << textField(u"SIMON2"_s, 1);
    // The lawyer's bar licence, printed on his requests and forms; his number is the office's
    // running number of its lawyers.
    advocate.fields << textField(u"Lisence"_s, 5);
    add(withIndexes(advocate));
    add(partyTable(u"ZOCIM"_s, {textField(u"SIMON1"_s, 1), textField(u"SIMON2"_s, 1)}));
    add(partyTable(u"HIAVIM"_s,
                   {textField(u"LIDA"_s, 4), textField(u"MEEN"_s, 1), intField(u"SHTAHIM"_s),
                    intField(u"HIAVAREV"_s), doubleField(u"AHOZAREV"_s), intField(u"KSHEROT"_s),
                    textField(u"AODHIAV"_s, 6), textField(u"SIMON1"_s, 1), textField(u"SIMON2"_s, 1)}));
    // Principal sums of files of types 02 to 06; the class Hatakh is the sixteenth column.
    add(withIndexes({u"KRANOT"_s,
                     {textField(u"TIKNUM"_s, 6), textField(u"NUMINTIK"_s, 2), doubleField(u"SCHOM"_s),
                      dateField(u"TARKEREN"_s), textField(u"SOGKRN"_s, 2), intField(u"SHITATHISHOV"_s),
                      doubleField(u"AhozRibit"_s), textField(u"JoinMonths"_s, 2), dateField(u"AD_TAR"_s),
                      textField(u"MITVASIF"_s, 2), textField(u"TAVLARIB"_s, 5), textField(u"TAVLAHAZ"_s, 5),
                      doubleField(u"AHOZHAZ"_s), textField(u"TAVLAMAT"_s, 5), textField(u"REM"_s, 30),
                      textField(u"Hatakh"_s, 3), textField(u"SIMON1"_s, 1), textField(u"SIMON2"_s, 1)},
                     {}}));
    // TikNum is six characters wide here as in TIKIM. TIKBITMISH is a number (double) in this
    // table but Text(15) in the workstation's TIKIM_PSKDIN, so a copy between them converts it.
    add(withIndexes(
        {u"PSKDIN"_s,
         {textField(u"TikNum"_s, 6), textField(u"SOGBITMISHPT"_s, 2), doubleField(u"TIKBITMISH"_s),
          textField(u"Month"_s, 2), textField(u"Year"_s, 4), dateField(u"TARPSK"_s), intField(u"CODEPSK"_s),
          intField(u"IKUL_ZMANI"_s), textField(u"KISHOR_AVODA"_s, 12), textField(u"SOGTIKBITMISHPT"_s, 2)},
         {}}));
    add(withIndexes({u"PEOLOT"_s,
                     {textField(u"TikNum"_s, 6), textField(u"NUMINTIK"_s, 5), textField(u"CODEPEOLA"_s, 3),
                      textField(u"HiavNum"_s, 2), dateField(u"TARPEOLA"_s), doubleField(u"Scom"_s),
                      textField(u"HovaZcot"_s, 1), textField(u"SIPOR"_s, 250), textField(u"SIMON1"_s, 1),
                      textField(u"SIMON2"_s, 1), textField(u"File"_s, 255)},
                     {}}));
    add(withIndexes({u"DIARY"_s,
                     {longField(u"NUM"_s), textField(u"TikNum"_s, 6), textField(u"SOG"_s, 2),
                      dateField(u"TAR"_s), dateField(u"Time"_s), textField(u"AdvNum"_s, 6),
                      memoField(u"Memo"_s), textField(u"SOGBITMISH"_s, 2), textField(u"JUDGENAME"_s, 30),
                      dateField(u"REM_TAR"_s), dateField(u"REM_TIME"_s), textField(u"Simon1"_s, 1),
                      textField(u"Simon2"_s, 1), textField(u"AIMDA"_s, 2)},
                     {}}));
    // Taken from its own function because BuildAimdaFields needs the same declaration; a column
    // added there reaches both.
    add(aimdaTable());
    // The rule constants: exactly one row, which the screens edit and never add.
    list.append(SeededTable{
        withIndexes({u"KVOIEM"_s,
                     {doubleField(u"AHOZAGSHTR"_s), doubleField(u"AHOZAGPSK"_s), doubleField(u"MINAGSHTR"_s),
                      doubleField(u"MINAGPSK"_s), doubleField(u"Maam"_s), doubleField(u"HOZAHATRA"_s),
                      doubleField(u"AHOZHATRA"_s), doubleField(u"RIBITSHTR"_s), doubleField(u"RIBITPSK"_s),
                      textField(u"BITHOZLP"_s, 2)},
                     {}}),
        {u"AHOZAGSHTR"_s, u"AHOZAGPSK"_s, u"MINAGSHTR"_s, u"MINAGPSK"_s, u"Maam"_s, u"HOZAHATRA"_s,
         u"AHOZHATRA"_s, u"RIBITSHTR"_s, u"RIBITPSK"_s},
        {{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}}});
    // The table and its single column have the same name, so a city is identified by its text and
    // has no code.
    add(withIndexes({u"CITY"_s, {textField(u"CITY"_s, 20)}, {}}));
    add(accountLines(u"HESHBON"_s));
    add(accountLines(u"HESHBON_AL"_s));
    // The older per-table rate table; the court-interest table of the same name is in MADAD.
    add(withIndexes(
        {u"AHOZIRIBIT"_s, {textField(u"TABLE"_s, 2), dateField(u"TAR"_s), doubleField(u"AHOZ"_s)}, {}}));
    // "From" and "To" are SQL keywords; insertSeeds quotes the names, and any other statement on
    // the scales has to do the same.
    const QStringList scale{u"From"_s, u"To"_s, u"Ahoz"_s, u"Min"_s};
    // Six rows of four zeros, numbered 1 to 6; SCTSHTR below has the same columns with seven rows.
    list.append(feeScale(u"SCTPSK"_s, scale, 6));
    list.append(feeScale(u"SCTSHTR"_s, scale, 7));
    list.append(feeScale(u"SCTSHTR_KATAN"_s, {u"KATAN"_s, u"Min"_s}, 3));
    for (const QString& code :
         {u"SOGBANK"_s, u"SOGBITHZLP"_s, u"SOGBITMISHPT"_s, u"SOGDIARY"_s, u"SOGHISHOV"_s, u"SOGKEREN"_s,
          u"SOGKVZ"_s, u"SOGTIK"_s, u"SOGTIKBITMISHPT"_s}) {
      // A copy, so that one of the nine can be widened: SOGKEREN gets a third column. Its indexes
      // are already attached by then, which does no harm because they were looked up by the
      // table's name and not by its fields.
      TableDecl t = codeTable(code);
      if (code == u"SOGKEREN"_s) t.fields << textField(u"Hatakh"_s, 3);  // the principal type's class
      add(t);
    }
    // A code is read together with its file type: tidyOlderActionCodes selects by SOG_TIK and
    // CODE, so the same code can stand for different actions in different types. Its CODE is as
    // wide as PEOLOT.CODEPEOLA, three characters.
    add(withIndexes({u"SOGPEOLA"_s,
                     {textField(u"SOG_TIK"_s, 2), textField(u"CODE"_s, 3), textField(u"Name"_s, 30),
                      doubleField(u"AutoScom"_s), textField(u"HOVA_ZCOT"_s, 1), textField(u"Hatakh"_s, 3),
                      textField(u"SIMON1"_s, 1), textField(u"SIMON2"_s, 1)},
                     {}}));
    add(withIndexes({u"TAVLATBANK"_s,
                     {textField(u"CODE"_s, 2), textField(u"NAME"_s, 20), textField(u"CODEHOZLP"_s, 10)},
                     {}}));
    return list;
  }();
  return tables;
}

// Returns a reference into the static list, valid as long as the program runs, and only the
// declaration, not the seed rows. The comparison is exact, case included, and an unknown name
// throws instead of returning something empty.
const TableDecl& mainBaseTable(const QString& name) {
  for (const SeededTable& t : mainBaseTables())
    if (t.table.name == name) return t.table;
  throw std::logic_error("no declaration of the main table " + name.toStdString());
}

// LEFT JOIN keeps a principal sum whose kind or method has no row in the code table; its name is
// then null. The method is a number in KRANOT and a text code in SOGHISHOV, so both sides are
// cast: the code "02" and the number 2 both become 2 and match. The aliases contain a dot and
// therefore must stay quoted.
const QList<ViewDecl>& mainViews() {
  // The principal sums of a file with the names of their kind and of their revaluation
  // method, under the names the list's grid binds.
  static const QList<ViewDecl> views{
      {u"KRANOT_SOGKRN_SHITA"_s,
       u"SELECT KRANOT.*, SOGKEREN.NAME AS \"SOGKEREN.NAME\", SOGHISHOV.NAME AS \"SOGHISHOV.NAME\" "
       "FROM KRANOT LEFT JOIN SOGKEREN ON SOGKEREN.CODE = KRANOT.SOGKRN "
       "LEFT JOIN SOGHISHOV ON CAST(SOGHISHOV.CODE AS INTEGER) = CAST(KRANOT.SHITATHISHOV AS INTEGER)"_s},
  };
  return views;
}

// Indexes are looked up by table name alone, and Main has an AHOZIRIBIT with other columns. This
// one is therefore declared without withIndexes, which could attach indexes on columns it doesn't
// have. Neither table has seed rows.
const QList<SeededTable>& madadTables() {
  static const QList<SeededTable> tables{
      {withIndexes(
           {u"MADADIM"_s, {textField(u"YEAR"_s, 4), textField(u"MONTH"_s, 2), doubleField(u"MADAD"_s)}, {}}),
       {},
       {}},
      {{u"AHOZIRIBIT"_s,
        {dateField(u"FROM_DT"_s), dateField(u"TO_DT"_s), doubleField(u"RIBIT_TSMODA"_s),
         doubleField(u"AHOZ_RIBIT_PIGOR"_s), textField(u"Simon1"_s, 1)},
        {}},
       {},
       {}},
  };
  return tables;
}

}  // namespace gvia
