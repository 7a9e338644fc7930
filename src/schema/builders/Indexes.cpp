/*
 * Keeps the index definitions of the databases in two fixed lists and creates indexes from them. A
 * definition names its database by an IndexHome value, and the path is looked up in the
 * application context only when a table is checked or an index is about to be created. The lists
 * can therefore be read at any time, but the context's paths must be set before a build. The build
 * functions pass a whole list, or a filtered part of both, through one loop that gathers failures
 * and goes on.
 */
#include "schema/builders/Indexes.h"

#include "core/context/AppContext.h"
#include "core/data/DataCleanup.h"
#include "core/data/SchemaHelpers.h"

namespace gvia {

using namespace Qt::StringLiterals;

// An index named PrimaryKey is unique only where the entry ends in true, as for ADVOCATE, INFORM,
// LAKOH and TIKIM. In tables such as CHECKS, KRANOT and PEOLOT it is an ordinary index on TIKNUM,
// so several rows may share one number; setting the flag there would make the index refuse them.
// Names such as CITY and CODE recur from table to table, so a definition is identified by its
// table and name together. Field order matters too: an index on TIKNUM, NUMINTIK also serves a
// search by TIKNUM alone, but not one by NUMINTIK alone.
const QList<IndexDefinition>& mainIndexDefinitions() {
  // The price-index table's one index lives with the table in the price-index database;
  // the older per-table rate table AHOZIRIBIT lives in Main.
  static const QList<IndexDefinition> list{
      {IndexHome::Main, u"ADVOCATE"_s, u"CITY"_s, {u"CITY"_s}},
      {IndexHome::Main, u"ADVOCATE"_s, u"ID"_s, {u"ID"_s}},
      {IndexHome::Main, u"ADVOCATE"_s, u"LNAME_FNAME"_s, {u"LNAME"_s, u"FNAME"_s}},
      {IndexHome::Main, u"ADVOCATE"_s, u"PrimaryKey"_s, {u"NUM"_s}, true},
      {IndexHome::Main, u"AHOZIRIBIT"_s, u"TABLE_TAR"_s, {u"TABLE"_s, u"TAR"_s}},
      {IndexHome::Main, u"AIMDA"_s, u"Aimda"_s, {u"Aimda"_s}},
      {IndexHome::Main, u"CHECKS"_s, u"PrimaryKey"_s, {u"TIKNUM"_s}},
      {IndexHome::Main, u"CHECKS"_s, u"TikNum_TikCheck"_s, {u"TIKNUM"_s, u"NUMINTIK"_s}},
      {IndexHome::Main, u"CITY"_s, u"CITY"_s, {u"CITY"_s}},
      {IndexHome::Main, u"DIARY"_s, u"AdvNum"_s, {u"AdvNum"_s}},
      {IndexHome::Main, u"DIARY"_s, u"NUM"_s, {u"NUM"_s}},
      {IndexHome::Main, u"DIARY"_s, u"TIKNUM"_s, {u"TIKNUM"_s}},
      // The documents and remarks tabs of a file's card.
      {IndexHome::Main, u"DOCS"_s, u"CARD_TIK"_s, {u"CARD"_s, u"TIK"_s}},
      {IndexHome::Main, u"DOCS"_s, u"REC_NO"_s, {u"REC_NO"_s}},
      {IndexHome::Main, u"HESHBON"_s, u"TAR"_s, {u"TAR"_s}},
      {IndexHome::Main, u"HESHBON_AL"_s, u"TAR"_s, {u"TAR"_s}},
      {IndexHome::Main, u"HIAVIM"_s, u"CITY"_s, {u"CITY"_s}},
      {IndexHome::Main, u"HIAVIM"_s, u"ID"_s, {u"ID"_s}},
      {IndexHome::Main, u"HIAVIM"_s, u"LNAME_FNAME"_s, {u"LNAME"_s, u"FNAME"_s}},
      {IndexHome::Main, u"HIAVIM"_s, u"PrimaryKey"_s, {u"TIKNUM"_s}},
      {IndexHome::Main, u"HIAVIM"_s, u"TikNum_TikHiav"_s, {u"TIKNUM"_s, u"NUMINTIK"_s}},
      {IndexHome::Main, u"INFORM"_s, u"PrimaryKey"_s, {u"AdvName"_s}, true},
      {IndexHome::Main, u"KRANOT"_s, u"PrimaryKey"_s, {u"TIKNUM"_s}},
      {IndexHome::Main, u"KRANOT"_s, u"TikNum_TikKeren"_s, {u"TIKNUM"_s, u"NUMINTIK"_s}},
      // A fixed-sum, mortgage or general file reads its principal sums by its number: its card,
      // its balance and every report over all files.
      {IndexHome::Main, u"KRANOT_KATZOV"_s, u"TIKNUM"_s, {u"TIKNUM"_s}},
      {IndexHome::Main, u"KRANOT_KLALI"_s, u"TIKNUM"_s, {u"TIKNUM"_s}},
      {IndexHome::Main, u"KVOIEM"_s, u"INDEX1"_s, {u"AHOZAGSHTR"_s}},
      {IndexHome::Main, u"LAKOH"_s, u"CITY"_s, {u"CITY"_s}},
      {IndexHome::Main, u"LAKOH"_s, u"ID"_s, {u"ID"_s}},
      {IndexHome::Main, u"LAKOH"_s, u"LNAME_FNAME"_s, {u"LNAME"_s, u"FNAME"_s}},
      {IndexHome::Main, u"LAKOH"_s, u"PrimaryKey"_s, {u"NUM"_s}, true},
      {IndexHome::Main, u"MESHKNT"_s, u"TIKNUM"_s, {u"TIKNUM"_s}},
      {IndexHome::Madad, u"MADADIM"_s, u"YEAR_MONTH"_s, {u"YEAR"_s, u"MONTH"_s}},
      {IndexHome::Main, u"PEOLOT"_s, u"PrimaryKey"_s, {u"TIKNUM"_s}},
      {IndexHome::Main, u"PEOLOT"_s, u"TARPEOLA"_s, {u"TARPEOLA"_s}},
      {IndexHome::Main, u"PEOLOT"_s, u"TIK_CODE"_s, {u"TIKNUM"_s, u"CODEPEOLA"_s}},
      {IndexHome::Main, u"PEOLOT"_s, u"TikNum_TikPeola"_s, {u"TIKNUM"_s, u"NUMINTIK"_s}},
      {IndexHome::Main, u"PSKDIN"_s, u"PrimaryKey"_s, {u"TIKNUM"_s}},
      {IndexHome::Main, u"PSKDIN"_s, u"TIKBITMISH"_s, {u"TIKBITMISH"_s}},
      {IndexHome::Main, u"REMARKS"_s, u"TIKNUM"_s, {u"TIKNUM"_s}},
      {IndexHome::Main, u"SCTPSK"_s, u"INDEX1"_s, {u"INDEX1"_s}},
      {IndexHome::Main, u"SCTSHTR"_s, u"INDEX1"_s, {u"INDEX1"_s}},
      {IndexHome::Main, u"SCTSHTR_KATAN"_s, u"INDEX1"_s, {u"INDEX1"_s}},
      {IndexHome::Main, u"SOGBANK"_s, u"CODE"_s, {u"CODE"_s}},
      {IndexHome::Main, u"SOGBANK"_s, u"NAME"_s, {u"NAME"_s}},
      {IndexHome::Main, u"SOGBITHZLP"_s, u"CODE"_s, {u"CODE"_s}},
      {IndexHome::Main, u"SOGBITHZLP"_s, u"NAME"_s, {u"NAME"_s}},
      {IndexHome::Main, u"SOGBITMISHPT"_s, u"CODE"_s, {u"CODE"_s}},
      {IndexHome::Main, u"SOGBITMISHPT"_s, u"NAME"_s, {u"NAME"_s}},
      {IndexHome::Main, u"SOGDIARY"_s, u"CODE"_s, {u"CODE"_s}},
      {IndexHome::Main, u"SOGDIARY"_s, u"NAME"_s, {u"NAME"_s}},
      {IndexHome::Main, u"SOGHISHOV"_s, u"CODE"_s, {u"CODE"_s}},
      {IndexHome::Main, u"SOGHISHOV"_s, u"NAME"_s, {u"NAME"_s}},
      {IndexHome::Main, u"SOGKEREN"_s, u"CODE"_s, {u"CODE"_s}},
      {IndexHome::Main, u"SOGKEREN"_s, u"NAME"_s, {u"NAME"_s}},
      {IndexHome::Main, u"SOGKVZ"_s, u"CODE"_s, {u"CODE"_s}},
      {IndexHome::Main, u"SOGKVZ"_s, u"NAME"_s, {u"NAME"_s}},
      {IndexHome::Main, u"SOGPEOLA"_s, u"SogTik_PeolaNum"_s, {u"SOG_TIK"_s, u"CODE"_s}},
      {IndexHome::Main, u"SOGTIK"_s, u"CODE"_s, {u"CODE"_s}},
      {IndexHome::Main, u"SOGTIK"_s, u"NAME"_s, {u"NAME"_s}},
      {IndexHome::Main, u"SOGTIKBITMISHPT"_s, u"CODE"_s, {u"CODE"_s}},
      {IndexHome::Main, u"SOGTIKBITMISHPT"_s, u"NAME"_s, {u"NAME"_s}},
      {IndexHome::Main, u"TAVLATBANK"_s, u"CODE"_s, {u"CODE"_s}},
      {IndexHome::Main, u"TAVLATBANK"_s, u"NAME"_s, {u"NAME"_s}},
      {IndexHome::Main, u"TIKIM"_s, u"Kishor"_s, {u"Kishor"_s}},
      // A client's files, for the client reports and the client window.
      {IndexHome::Main, u"TIKIM"_s, u"LAKOHNUM"_s, {u"LAKOHNUM"_s}},
      {IndexHome::Main, u"TIKIM"_s, u"Mafteh"_s, {u"Mafteh"_s}},
      {IndexHome::Main, u"TIKIM"_s, u"PrimaryKey"_s, {u"TikNum"_s}, true},
      {IndexHome::Main, u"TIKIM"_s, u"TarKab"_s, {u"TarKab"_s}},
      {IndexHome::Main, u"TIKIM"_s, u"TikHozlp"_s, {u"TikHozlp"_s}},
      {IndexHome::Main, u"TIKIM"_s, u"TikMikoshar"_s, {u"TikMikoshar"_s}},
      {IndexHome::Main, u"ZOCIM"_s, u"CITY"_s, {u"CITY"_s}},
      {IndexHome::Main, u"ZOCIM"_s, u"ID"_s, {u"ID"_s}},
      {IndexHome::Main, u"ZOCIM"_s, u"LNAME_FNAME"_s, {u"LNAME"_s, u"FNAME"_s}},
      {IndexHome::Main, u"ZOCIM"_s, u"PrimaryKey"_s, {u"TIKNUM"_s}},
      {IndexHome::Main, u"ZOCIM"_s, u"TIKNUM"_s, {u"TIKNUM"_s}},
      {IndexHome::Main, u"ZOCIM"_s, u"TikNum_TikZoci"_s, {u"TIKNUM"_s, u"NUMINTIK"_s}},
  };
  // The list is built on the first call and then shared, so the reference, and a pointer taken
  // from it, stays good after the call.
  return list;
}

// The same table name can stand in both lists with different columns: KRANOT is indexed here on
// TIK_NUM and KEREN_NUM, in the main list on TIKNUM and NUMINTIK. Column spelling also varies
// within this list: HAIAV and ZOCI have NUM_TIK, AV has TIK, and tables such as KRANOT have
// TIK_NUM, so an entry copied from one table to another needs its fields checked. Only TIK's
// INDEX_0 is unique.
const QList<IndexDefinition>& kontIndexDefinitions() {
  // The proceedings table may live in a database of its own.
  static const QList<IndexDefinition> list{
      {IndexHome::Kont, u"AICOL"_s, u"INDEX_0"_s, {u"SIDURI_NUM"_s}},
      {IndexHome::Kont, u"AICOL"_s, u"INDEX_1"_s, {u"TIK_NUM"_s, u"H_NUM"_s}},
      {IndexHome::Kont, u"AIMDA"_s, u"INDEX_0"_s, {u"AIMDA"_s}},
      {IndexHome::Alich, u"ALICH"_s, u"INDEX_0"_s, {u"TIK_NUM"_s}},
      {IndexHome::Alich, u"ALICH"_s, u"INDEX_1"_s, {u"TIK_NUM"_s, u"NUM"_s}},
      {IndexHome::Kont, u"ASE"_s, u"INDEX_0"_s, {u"TIK_NUM"_s}},
      {IndexHome::Kont, u"AV"_s, u"INDEX_0"_s, {u"TIK"_s}},
      {IndexHome::Kont, u"BAKASHA"_s, u"INDEX_0"_s, {u"TIK_NUM"_s}},
      {IndexHome::Kont, u"BAKASHA"_s, u"INDEX_1"_s, {u"TIK_NUM"_s, u"H_NUM"_s, u"NUMERATOR"_s, u"SIDURI"_s}},
      {IndexHome::Kont, u"CHECK"_s, u"INDEX_0"_s, {u"TIK_NUM"_s}},
      {IndexHome::Kont, u"CHECK"_s, u"INDEX_1"_s, {u"TIK_NUM"_s, u"SHTAR_NUM"_s}},
      {IndexHome::Kont, u"CITY"_s, u"INDEX_0"_s, {u"CITY"_s}},
      {IndexHome::Kont, u"HAHLATA"_s, u"INDEX_0"_s, {u"TIK_NUM"_s}},
      {IndexHome::Kont, u"HAHLATA"_s, u"INDEX_1"_s, {u"TIK_NUM"_s, u"BAK_NUMR"_s, u"SIDUREI"_s}},
      {IndexHome::Kont, u"HAIAV"_s, u"INDEX_0"_s, {u"NUM_TIK"_s}},
      {IndexHome::Kont, u"HAIAV"_s, u"INDEX_1"_s, {u"L_NAME"_s, u"F_NAME"_s}},
      {IndexHome::Kont, u"HAIAV"_s, u"INDEX_2"_s, {u"ID"_s}},
      {IndexHome::Kont, u"HAIAV"_s, u"INDEX_3"_s, {u"ISHUV"_s}},
      {IndexHome::Kont, u"HAIAV"_s, u"INDEX_4"_s, {u"NUM_TIK"_s, u"NUM"_s}},
      {IndexHome::Kont, u"HAK_F"_s, u"INDEX_0"_s, {u"NAME"_s}},
      {IndexHome::Kont, u"HAK_F"_s, u"INDEX_1"_s, {u"NAME"_s, u"LISHKA"_s, u"MIS"_s}},
      {IndexHome::Kont, u"HAKY"_s, u"INDEX_0"_s, {u"TIK_NUM"_s}},
      {IndexHome::Kont, u"HAKY"_s, u"INDEX_1"_s, {u"TIK_NUM"_s, u"H_NUM"_s, u"NUM_HAH_RA"_s}},
      {IndexHome::Kont, u"HAKY"_s, u"INDEX_2"_s, {u"TIK_NUM"_s, u"H_NUM"_s}},
      {IndexHome::Kont, u"HODAOT"_s, u"INDEX_0"_s, {u"HODA_NUM"_s}},
      {IndexHome::Kont, u"HODAOT"_s, u"INDEX_1"_s, {u"TIK_NUM"_s}},
      {IndexHome::Kont, u"INFORM"_s, u"INDEX_0"_s, {u"OD_NUM"_s}},
      {IndexHome::Kont, u"ISHOYOT"_s, u"INDEX_0"_s, {u"CODE"_s}},
      {IndexHome::Kont, u"KLAL"_s, u"INDEX_0"_s, {u"TIK_NUM"_s}},
      {IndexHome::Kont, u"KLAL"_s, u"INDEX_1"_s, {u"TIK_NUM"_s, u"KER_NUM"_s, u"KLAL_K"_s, u"UNTIL_DT"_s}},
      {IndexHome::Kont, u"KLAL"_s, u"INDEX_2"_s, {u"TIK_NUM"_s, u"KER_NUM"_s}},
      {IndexHome::Kont, u"KRANOT"_s, u"INDEX_0"_s, {u"TIK_NUM"_s}},
      {IndexHome::Kont, u"KRANOT"_s, u"INDEX_1"_s, {u"TIK_NUM"_s, u"KEREN_NUM"_s}},
      {IndexHome::Kont, u"MEIDA"_s, u"INDEX_0"_s, {u"TIK_NUM"_s}},
      {IndexHome::Kont, u"MESHKNT"_s, u"INDEX_0"_s, {u"TIK_NUM"_s}},
      {IndexHome::Kont, u"MIKARKIN"_s, u"INDEX_0"_s, {u"TIK_NUM"_s}},
      {IndexHome::Kont, u"PARIT"_s, u"INDEX_0"_s, {u"TIK_NUM"_s}},
      {IndexHome::Kont, u"PARIT"_s, u"INDEX_1"_s, {u"TIK_NUM"_s, u"ALICH_NUM"_s}},
      {IndexHome::Kont, u"PD"_s, u"INDEX_0"_s, {u"TIK_NUM"_s}},
      {IndexHome::Kont, u"PERUT"_s, u"INDEX_0"_s, {u"TIK_NUM"_s}},
      {IndexHome::Kont, u"PERUT"_s, u"INDEX_1"_s, {u"TIK_NUM"_s, u"ALICH_NUM"_s, u"LINE_NUM"_s}},
      {IndexHome::Kont, u"PROT"_s, u"INDEX_0"_s, {u"TIK_NUM"_s}},
      {IndexHome::Kont, u"PROT"_s, u"INDEX_1"_s, {u"TIK_NUM"_s, u"BAK_NUMER"_s, u"SIDURI"_s}},
      {IndexHome::Kont, u"RCHV"_s, u"INDEX_0"_s, {u"TIK_NUM"_s}},
      {IndexHome::Kont, u"REMARKS"_s, u"INDEX_0"_s, {u"TIK_NUM"_s}},
      {IndexHome::Kont, u"REMARKS2"_s, u"INDEX_0"_s, {u"TIK_NUM"_s}},
      {IndexHome::Kont, u"REMIND"_s, u"INDEX_0"_s, {u"TIK_NUM"_s}},
      {IndexHome::Kont, u"TABLE_OD"_s, u"INDEX_0"_s, {u"TABLE_NUM"_s}},
      {IndexHome::Kont, u"TABLE_SC"_s, u"INDEX_0"_s, {u"TABLE_NUM"_s}},
      {IndexHome::Kont, u"TABLES1"_s, u"INDEX_0"_s, {u"TABLE_NUM"_s, u"KOD_NUM_1"_s}},
      {IndexHome::Kont, u"TABLES12"_s, u"INDEX_0"_s, {u"TABLE_NUM"_s}},
      {IndexHome::Kont, u"TABLES2"_s, u"INDEX_0"_s, {u"TABLE_NUM"_s}},
      {IndexHome::Kont, u"TABLES3"_s, u"INDEX_0"_s, {u"TABLE_NUM"_s}},
      {IndexHome::Kont, u"TIK"_s, u"INDEX_0"_s, {u"NUM"_s}, true},
      {IndexHome::Kont, u"TNHSH"_s, u"INDEX_0"_s, {u"TIK_NUM"_s}},
      {IndexHome::Kont, u"TNHSH"_s, u"INDEX_1"_s, {u"TIK_NUM"_s, u"ERECH_DT"_s, u"TIMEX"_s}},
      {IndexHome::Kont, u"YIZ_F"_s, u"INDEX_0"_s, {u"NAME"_s}},
      {IndexHome::Kont, u"ZOCI"_s, u"INDEX_0"_s, {u"NUM_TIK"_s}},
      {IndexHome::Kont, u"ZOCI"_s, u"INDEX_1"_s, {u"L_NAME"_s, u"F_NAME"_s}},
      {IndexHome::Kont, u"ZOCI"_s, u"INDEX_2"_s, {u"ID"_s}},
      {IndexHome::Kont, u"ZOCI"_s, u"INDEX_3"_s, {u"ISHUV"_s}},
      {IndexHome::Kont, u"ZOCI"_s, u"INDEX_4"_s, {u"NUM_TIK"_s, u"NUM"_s}},
  };
  return list;
}

// Picks one table's definitions and keeps their list order. The result drops the home, so the
// caller has to choose the list that belongs to the database it is working on: CITY, KRANOT and
// REMARKS, for example, are in both lists. For TIK in the Kont list the result is a single unique
// index on NUM.
QList<IndexDecl> indexesOf(const QList<IndexDefinition>& list, const QString& table) {
  QList<IndexDecl> out;
  // The comparison is case-sensitive, so "Tikim" does not find the entries of TIKIM. A table
  // without definitions gives an empty list, not an error.
  for (const IndexDefinition& d : list)
    if (d.table == table) out.append(IndexDecl{d.name, d.fields, d.unique});
  return out;
}

// Turns a home into the path of its database. The context is read on every call and nothing is
// remembered, so a changed path takes effect with the next index.
QString indexHomePath(IndexHome home) {
  const Paths& p = ctx().paths;
  // The switch has no default, which lets a compiler warn when a new home is added without its
  // case.
  switch (home) {
    case IndexHome::Main:
      return p.MainMdbPath;
    case IndexHome::Madad:
      return p.MadadMdbPath;
    case IndexHome::Kont:
      return p.KontMdbPath;
    // This home takes its path from a function, not straight from the context's paths as the other
    // three do.
    case IndexHome::Alich:
      return alichDatabasePath();
  }
  // Reached only by a value outside the cases above; such a definition would be taken to belong to
  // the main database.
  return p.MainMdbPath;
}

// Tries the definitions one by one in list order and returns an entry for each one that failed
// with a GviaError. An empty result means that none did. Failures are not thrown, so a caller that
// ignores the result does not learn of them.
QList<IndexFailure> buildIndexes(const QList<IndexDefinition>& list) {
  QList<IndexFailure> failures;
  for (const IndexDefinition& d : list) {
    // The try stands inside the loop so that an index that cannot be built, such as a unique one
    // over rows that already hold duplicates, does not keep the later ones from being tried.
    try {
      // The path is looked up for each definition because one list can span two databases. The
      // fields go over as one comma-separated text in their declared order: SOGPEOLA's entry gives
      // "SOG_TIK,CODE". The uniqueness word carries its own spaces, and an ordinary index passes a
      // single space in its place.
      CreateIndexIfMissing(indexHomePath(d.home), d.name, d.table, d.unique ? u" UNIQUE "_s : u" "_s,
                           d.fields.join(QLatin1Char(',')));
    } catch (const GviaError& e) {
      // The table is recorded beside the index name because the name alone, such as INDEX_0, fits
      // many tables. Only GviaError is turned into an entry; another kind of exception leaves the
      // function and the entries gathered so far are lost.
      failures.append({d.table, d.name, e.number(), e.description()});
    }
  }
  return failures;
}

// Goes through both lists but takes only the indexes that are not unique. Those affect how rows
// are found, not which rows may be stored, whereas a unique index can fail on existing duplicates
// and refuses new ones. Of TIKIM's seven definitions, PrimaryKey is left out and the other six are
// taken.
QList<IndexFailure> AddMissingReadIndexes() {
  // Holds the candidates, not just the indexes known to be absent: the filter checks that the
  // table exists, not the index, and leaves that to CreateIndexIfMissing. A definition whose table
  // is absent is passed over and gives no failure entry. The table check runs outside the loop
  // that catches errors, so an exception from it reaches the caller before any index is tried.
  QList<IndexDefinition> missing;
  for (const auto* list : {&mainIndexDefinitions(), &kontIndexDefinitions()})
    for (const IndexDefinition& d : *list)
      if (!d.unique && TableExists(indexHomePath(d.home), d.table)) missing.append(d);
  return buildIndexes(missing);
}

// Covers the unique indexes too and does not check first that the tables exist. It also reaches
// the price-index database, through the MADADIM entry.
QList<IndexFailure> BuildMainIndexes() { return buildIndexes(mainIndexDefinitions()); }

// Works in the Alich database as well as the Kont one, since ALICH's two entries have a home of
// their own.
QList<IndexFailure> BuildKontIndexes() { return buildIndexes(kontIndexDefinitions()); }

}  // namespace gvia
