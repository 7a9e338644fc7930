#include "schema/builders/StagingTables.h"

#include "core/context/AppContext.h"
#include "formats/RequestLayouts.h"
#include "schema/builders/BuildSteps.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Every staging table starts with its running number; all other fields are text, dates as
// yyyyMMdd.
FieldDecl recNo() { return longField(u"REC_NO"_s); }

// Every staging table is read by its file (is a file staged, which rows are its own, which go
// after the lock) and by its highest running number (the next row's): indexed on both, so that
// staging thousands of files reads no table once per row.
QList<IndexDecl> stagingIndexes() {
  return {{u"PNIMI_TIK"_s, {u"PNIMI_TIK"_s}, false}, {u"REC_NO"_s, {u"REC_NO"_s}, false}};
}

// The staging table of an outgoing record: the running number, the columns that place the row
// in its file (`before`), every field of the record as text of the field's width, in the
// record's order, and the columns kept beside the record that are not written (`after`).
TableDecl recordTable(const QString& type, const QList<FieldDecl>& before,
                      const QList<FieldDecl>& after = {}) {
  const ReqRecordLayout& record = fileOpeningLayout(type);
  TableDecl table{record.table, {recNo()}, stagingIndexes()};
  table.fields << before;
  for (const ReqField& field : record.fields) table.fields << textField(field.column, field.width);
  table.fields << after;
  return table;
}

// The row's file and its place among the file's rows of that kind.
QList<FieldDecl> inFile(const QString& place = u"NUM_IN_TIK"_s) {
  return {textField(u"PNIMI_TIK"_s, 10), textField(place, 2)};
}

// A staging table of no record: the running number, the row's file and place, its own fields.
TableDecl plainTable(const QString& name, const QList<FieldDecl>& fields) {
  return {name, QList<FieldDecl>{recNo()} << inFile() << fields, stagingIndexes()};
}

enum Staging { Tik, Zoci, Hiav, Shtar, Pskdin, Mshknt, Rekhev, Mkrkin, Keren, Katzov };

QList<TableDecl> declare() {
  return {
      recordTable(u"01"_s, {textField(u"LISHKA"_s, 2)},
                  // Not part of the record: the key under which the lock records the file as
                  // written (YIZ_F_TIK of the communication database), so that a lock cut short
                  // between its two databases never sends the file again.
                  {textField(u"SEND_KEY"_s, 36)}),
      recordTable(u"02"_s, inFile(u"ZOCI_NUM"_s)),
      recordTable(u"03"_s, inFile(u"HIAV_NUM"_s)),
      recordTable(u"04"_s, inFile()),
      recordTable(u"05"_s, inFile()),
      // Three tables of no record type: declared, never filled.
      plainTable(u"PTIHA_MSHKNT"_s,
                 {textField(u"K_SHTAR"_s, 1), textField(u"NUM_SHTAR"_s, 10), textField(u"DT_SHTAR"_s, 8),
                  textField(u"HOV_SHTAR"_s, 15), textField(u"K_NEHES"_s, 1)}),
      plainTable(u"PTIHA_REKHEV"_s, {textField(u"NUM_RECHEV"_s, 7), textField(u"TYPE_RECHEV"_s, 15)}),
      plainTable(u"PTIHA_MKRKIN"_s,
                 {textField(u"GUSH"_s, 5), textField(u"HELKA"_s, 5), textField(u"HELKA_TAT"_s, 5),
                  textField(u"1_HELKA"_s, 7), textField(u"2_HELKA"_s, 7)}),
      recordTable(u"09"_s, inFile()),
      recordTable(u"12"_s, inFile()),
  };
}

void build(Staging which) { BuildTable(ctx().paths.MainMdbPath, stagingTables().at(which)); }

}  // namespace

const QList<TableDecl>& stagingTables() {
  static const QList<TableDecl> tables = declare();
  return tables;
}

void CreateTablePtihaTik() { build(Tik); }
void CreateTablePtihaZoci() { build(Zoci); }
void CreateTablePtihaHiav() { build(Hiav); }
void CreateTablePtihaShtar() { build(Shtar); }
void CreateTablePtihaPskdin() { build(Pskdin); }
void CreateTablePtihaMshknt() { build(Mshknt); }
void CreateTablePtihaRekhev() { build(Rekhev); }
void CreateTablePtihaMkrkin() { build(Mkrkin); }
void CreateTablePtihaKeren() { build(Keren); }
void CreateTablePtihaKatzov() { build(Katzov); }

void BuildStagingTables() { BuildTableSet(ctx().paths.MainMdbPath, stagingTables()); }

}  // namespace gvia
