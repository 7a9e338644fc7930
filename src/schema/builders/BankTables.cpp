#include "schema/builders/BankTables.h"

#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "schema/builders/BuildSteps.h"
#include "schema/builders/MainTables.h"
#include "schema/builders/StarterCodes.h"

namespace gvia {

using namespace Qt::StringLiterals;

// --- The office database ----------------------------------------------------------------------

const TableDecl& bank11Table() {
  static const TableDecl t = {
      u"BANK_11"_s,
      {textField(u"TIKNUM"_s, 6),         textField(u"NUMTIK"_s, 7),         textField(u"TIKSIDORI"_s, 3),
       textField(u"HALIKH"_s, 2),         intField(u"TAT_HALIKH"_s),         textField(u"TEUR_HALIKH"_s, 20),
       dateField(u"RECV_DATE"_s),         textField(u"NAME_NETVA"_s, 20),    doubleField(u"SCHOM_TVEA"_s),
       doubleField(u"SCHOM_HOV"_s),       textField(u"BANK_MASAV"_s, 2),     textField(u"SNIF_MASAV"_s, 3),
       textField(u"SOG_HISH_MASAV"_s, 3), textField(u"HISH_NUM_MASAV"_s, 8), textField(u"SNIF_CODE"_s, 3),
       textField(u"SNIF_NAME"_s, 20),     textField(u"KESHER"_s, 20),        textField(u"REM"_s, 50),
       textField(u"SOG_TIK"_s, 1),        textField(u"TIKIZRAHI"_s, 10),     textField(u"SHITAT_ZEHOI"_s, 1),
       textField(u"FILLER"_s, 1),         textField(u"SIMON"_s, 1)},
      // The status file and the card look a file's bank details up by its internal number.
      {{u"TIKNUM"_s, {u"TIKNUM"_s}, false}}};
  return t;
}

const TableDecl& adv00Table() {
  static const TableDecl t = {
      u"ADV_00"_s,
      {textField(u"SAPAK_NUM"_s, 10), textField(u"SAPAK_NAME"_s, 20), dateField(u"TAR_NAKHON"_s),
       textField(u"PROG_NAME"_s, 20), textField(u"TEL"_s, 20), textField(u"FAX"_s, 20),
       textField(u"FILLER"_s, 130), textField(u"VERSION"_s, 2)},
      {}};
  return t;
}

const TableDecl& sogKerenTveaTable() {
  static const TableDecl t = {
      u"SOGKEREN_TVEA"_s, {textField(u"CODE"_s, 2), textField(u"NAME"_s, 30), textField(u"HATAKH"_s, 3)}, {}};
  return t;
}

// The bank files' principal sums have the general principal table's fields.
const TableDecl& kranotTveaTable() {
  static const TableDecl t = [] {
    TableDecl decl = kranotKlaliTable();
    decl.name = u"KRANOT_TVEA"_s;
    decl.indexes = {{u"TIKNUM"_s, {u"TIKNUM"_s, u"NUMINTIK"_s}, false}};
    return decl;
  }();
  return t;
}

// --- The bank exchange database ---------------------------------------------------------------

namespace {

// The bank file's key in the received tables: its number and its serial at the bank.
QList<FieldDecl> bankFileKey() { return {textField(u"TIKNUM"_s, 7), textField(u"SIDORI"_s, 3)}; }
IndexDecl bankFileIndex() { return {u"TIK"_s, {u"TIKNUM"_s, u"SIDORI"_s}, false}; }

// The first fifteen characters of the status file's records 30 to 60.
QList<FieldDecl> statusKey() {
  return {textField(u"CODE"_s, 2), textField(u"SNIF"_s, 3), textField(u"TIKNUM"_s, 7), textField(u"SIDORI"_s, 3)};
}

TableDecl withKey(const QString& name, QList<FieldDecl> more) {
  QList<FieldDecl> fields = statusKey();
  fields << more;
  return {name, fields, {bankFileIndex()}};
}

// An amount of the status file: ten digits, a point, two decimals.
FieldDecl amount(const QString& name) { return textField(name, 13); }

QList<TableDecl> declareAdvBank() {
  QList<TableDecl> tables;
  // ---- What the bank's message file brings: one table per record kind.
  tables << TableDecl{u"BANK_01"_s,
                      {textField(u"BANK"_s, 2), textField(u"Version"_s, 2), textField(u"SAPAK"_s, 8),
                       textField(u"NAME"_s, 40), dateField(u"RECV_DATE"_s), dateField(u"RECV_TIME"_s),
                       textField(u"FILLER"_s, 134)},
                      {}};
  tables << TableDecl{u"BANK_02"_s,
                      bankFileKey() << textField(u"ZEHOI_KODIM"_s, 10) << textField(u"TIK_ADV"_s, 11)
                                    << textField(u"FILLER"_s, 167),
                      {bankFileIndex()}};
  // One row per bank file. The amounts stay the bank's text; the date of handing the file over
  // is a date.
  tables << TableDecl{u"BANK_11"_s,
                      {textField(u"NUMTIK"_s, 7),         textField(u"TIKSIDORI"_s, 3),
                       textField(u"HALIKH"_s, 1),         textField(u"TAT_HALIKH"_s, 2),
                       textField(u"TEUR_HALIKH"_s, 20),   dateField(u"RECV_DATE"_s),
                       textField(u"NAME_NETVA"_s, 20),    textField(u"SCHOM_TVEA"_s, 13),
                       textField(u"SCHOM_HOV"_s, 13),     textField(u"BANK_MASAV"_s, 2),
                       textField(u"SNIF_MASAV"_s, 3),     textField(u"SOG_HISH_MASAV"_s, 3),
                       textField(u"HISH_NUM_MASAV"_s, 8), textField(u"SNIF_CODE"_s, 3),
                       textField(u"SNIF_NAME"_s, 20),     textField(u"KESHER"_s, 20),
                       textField(u"REM"_s, 50),           textField(u"SOG_TIK"_s, 1),
                       textField(u"TIKIZRAHI"_s, 10),     textField(u"SHITAT_ZEHOI"_s, 1),
                       textField(u"FILLER"_s, 1),         textField(u"SIMON"_s, 1)},
                      {{u"TIK"_s, {u"NUMTIK"_s, u"TIKSIDORI"_s}, true}}};
  // HIAV_AREV keeps the bank's code ("1" debtor, "2" guarantor).
  tables << TableDecl{u"BANK_31"_s,
                      bankFileKey() << textField(u"SIDORI_HAIAV"_s, 2) << textField(u"ZEHOI"_s, 2)
                                    << textField(u"ID"_s, 9) << textField(u"NAME"_s, 20)
                                    << textField(u"HIAV_AREV"_s, 1) << textField(u"ADDRESS"_s, 20)
                                    << textField(u"CITY"_s, 10) << textField(u"MIKUD"_s, 5)
                                    << textField(u"TEL"_s, 10) << textField(u"HAKIRA"_s, 1)
                                    << textField(u"HESDER"_s, 1) << textField(u"LETVOA"_s, 1)
                                    << textField(u"ARVOT"_s, 1) << textField(u"SCHOM_HAGBALA"_s, 13)
                                    << textField(u"REM"_s, 30) << textField(u"FILLER"_s, 61)
                                    << textField(u"SIMON"_s, 1),
                      {bankFileIndex()}};
  tables << TableDecl{u"BANK_41"_s,
                      bankFileKey() << dateField(u"TAR_HOV"_s) << textField(u"BANK_HOV"_s, 2)
                                    << textField(u"SNIF_HOV"_s, 3) << textField(u"HISHBON"_s, 9)
                                    << textField(u"SOG_HOV"_s, 1) << textField(u"CHECK_NUM"_s, 8)
                                    << textField(u"SCHOM_HOV_SHEKEL"_s, 13) << textField(u"SCHOM_HOV_MATBEA"_s, 13)
                                    << textField(u"MATBEA"_s, 20) << textField(u"SHITAT_HESHOV"_s, 1)
                                    << textField(u"FILLER"_s, 110),
                      {bankFileIndex()}};
  tables << TableDecl{u"BANK_51"_s,
                      bankFileKey() << textField(u"TIK_ADV"_s, 11) << longField(u"CODE"_s)
                                    << textField(u"HODA"_s, 50) << dateField(u"RECV_DATE"_s)
                                    << dateField(u"RECV_TIME"_s) << memoField(u"FILE_NAME"_s)
                                    << boolField(u"NIVDAK"_s) << textField(u"FILLER"_s, 124),
                      {bankFileIndex()}};
  tables << TableDecl{u"BANK_91"_s,
                      {textField(u"REC_COUNT"_s, 9), textField(u"FILES_COUNT"_s, 5), textField(u"FILLER"_s, 184)},
                      {}};
  // One row per received record that concerns a bank file; TIKNUM is its number and serial.
  tables << TableDecl{u"LOG_ARV"_s,
                      {textField(u"TIKNUM"_s, 10), dateField(u"DATE_SEND"_s), dateField(u"TIME_SEND"_s),
                       textField(u"CODE_TNUA"_s, 2), textField(u"REM"_s, 20)},
                      {{u"TIKNUM"_s, {u"TIKNUM"_s}, false}}};
  // The message files received, one row each, told by their contents (FileDigest): the same
  // file picked again, under any name, is refused rather than received twice.
  tables << TableDecl{u"BANK_RECV_FILES"_s,
                      {memoField(u"FILE_NAME"_s), textField(u"DIGEST"_s, 64), dateField(u"RECV_DATE"_s),
                       dateField(u"RECV_TIME"_s), dateField(u"TAKEN_AT"_s)},
                      {{u"DIGEST"_s, {u"DIGEST"_s}, false}}};
  // The lines of received message files that were not filed, one row each: a line with a value
  // its field's rule refuses (FIELD, FIELD_VALUE), the other records of its bank file (a bank
  // file goes whole or waits until the bank sends it again), a line with no bank file number.
  // REM is the reason as the reception told it.
  tables << TableDecl{u"BANK_RECV_LEFT_OUT"_s,
                      QList<FieldDecl>{memoField(u"FILE_NAME"_s), longField(u"LINE"_s), textField(u"KIND"_s, 2)}
                          << bankFileKey()
                          << QList<FieldDecl>{textField(u"FIELD"_s, 30), textField(u"FIELD_VALUE"_s, 200),
                                              textField(u"REM"_s, 255), dateField(u"TAKEN_AT"_s)},
                      {}};

  // ---- The status file's staging tables, each in its record's order (200 characters).
  tables << TableDecl{u"ADV_00"_s,
                      {textField(u"Code"_s, 2), textField(u"SAPAK_NUM"_s, 8), textField(u"SAPAK_NAME"_s, 20),
                       textField(u"TAR_NAKHON"_s, 8), textField(u"PROG_NAME"_s, 10), textField(u"TEL"_s, 10),
                       textField(u"FAX"_s, 10), textField(u"FILLER"_s, 130), textField(u"Version"_s, 2)},
                      {}};
  tables << TableDecl{u"ADV_10"_s,
                      {textField(u"Code"_s, 2),        textField(u"SNIF_NUM"_s, 3),   textField(u"TIK_NUM"_s, 7),
                       textField(u"SIDORI"_s, 3),      textField(u"TIK_ADV"_s, 11),   textField(u"TikHozlp"_s, 10),
                       textField(u"TIKIZRAHI"_s, 10),  textField(u"HAIAV_NAME"_s, 20), textField(u"MISHPAT"_s, 3),
                       textField(u"HOZLP"_s, 2),       textField(u"ADV_NAME"_s, 20),  textField(u"HAIAV_ADV"_s, 20),
                       textField(u"TAR_OPEN"_s, 8),    textField(u"SOG_HALIKH"_s, 1), textField(u"Status"_s, 1),
                       amount(u"SCHOM_TVEA"_s),        amount(u"SCHOM_PTIHA"_s),      textField(u"REM"_s, 50),
                       textField(u"ZEHOI"_s, 1),       textField(u"SogTik"_s, 1),     textField(u"FILLER"_s, 1)},
                      {{u"TIK"_s, {u"TIK_NUM"_s, u"SIDORI"_s}, false}}};
  tables << TableDecl{u"ADV_20"_s,
                      {textField(u"Code"_s, 2),
                       textField(u"SNIF"_s, 3),
                       textField(u"TIKNUM"_s, 7),
                       textField(u"SIDORI"_s, 3),
                       amount(u"SCHOM_KEREN"_s),
                       amount(u"SCHOM_SHEROKH_KEREN"_s),
                       amount(u"SCHOM_SCHAR"_s),
                       amount(u"SCHOM_SHEROKH_SCHAR"_s),
                       amount(u"SCHOM_HOSAOT"_s),
                       amount(u"SCHOM_SHEROKH_HOSAOT"_s),
                       amount(u"SCHOM_TAKBUL"_s),
                       amount(u"SCHOM_SHEROKH_TAKBUL"_s),
                       amount(u"SCHOM_NETKABEL_BANK"_s),
                       amount(u"SCHOM_SHEROKH_KBL_BNK"_s),
                       amount(u"SCHOM_HOVAR_BANK"_s),
                       amount(u"SCHOM_SHEROKH_AVR_BNK"_s),
                       textField(u"TAFKID_GORIM"_s, 20),
                       textField(u"FILLER"_s, 9)},
                      {bankFileIndex()}};
  // The debtor's mark and the four action marks are whole numbers written as one digit.
  tables << withKey(u"ADV_30"_s, {textField(u"HIAV_NUM"_s, 2), textField(u"ZEHOI"_s, 2), textField(u"Id"_s, 9),
                                  textField(u"Name"_s, 20), intField(u"HIAV_AREV"_s), textField(u"ADDRESS"_s, 20),
                                  textField(u"CITY"_s, 10), textField(u"MIKUD"_s, 5), textField(u"TEL"_s, 10),
                                  textField(u"TAR_PSK"_s, 8), intField(u"HESDER"_s), intField(u"MISMAKH_RESHOT"_s),
                                  intField(u"MISMAKH_PSKDIN"_s), intField(u"MISMAKH_HESDER"_s),
                                  textField(u"FILLER"_s, 94)});
  tables << withKey(u"ADV_40"_s, {textField(u"TAR_HOV"_s, 8), textField(u"BANK_HOV"_s, 2),
                                  textField(u"SNIF_HOV"_s, 3), textField(u"HISH_HOV"_s, 10),
                                  textField(u"Check"_s, 8), amount(u"SCHOM_HOV"_s), textField(u"FILLER"_s, 141)});
  tables << withKey(u"ADV_50"_s, {textField(u"TAR_TNUA"_s, 8), textField(u"SOG_TNUA"_s, 3),
                                  textField(u"TEUR_TNUA"_s, 20), textField(u"HETYAHIS_LHOV"_s, 2),
                                  textField(u"REM"_s, 50), textField(u"FILLER"_s, 102)});
  tables << withKey(u"ADV_60"_s,
                    {textField(u"TAR_TNUA"_s, 8), textField(u"SOG_TNUA"_s, 3), textField(u"TEUR_TNUA"_s, 20),
                     textField(u"HETYAHIS_LAHOV"_s, 2), textField(u"ZCOT"_s, 1), amount(u"SCHOM_KEREN"_s),
                     amount(u"SCHOM_RIBIT"_s), amount(u"SCHOM_HEFRESH"_s), textField(u"REM"_s, 50),
                     textField(u"FILLER"_s, 62)});
  return tables;
}

// --- The Arab bank's export database ----------------------------------------------------------

// Every ARB table starts with the internal file number (kept out of the record), the record
// kind, the main debtor's branch and account, and "01".
QList<FieldDecl> arbHead() {
  return {textField(u"NUMTIK"_s, 10), textField(u"KODTN"_s, 2), textField(u"SNIF"_s, 3),
          textField(u"LAKOH"_s, 8), textField(u"SIDORI"_s, 2)};
}

IndexDecl arbNumTik() { return {u"NUMTIK"_s, {u"NUMTIK"_s}, false}; }

TableDecl arbDetail(const QString& name, QList<FieldDecl> more) {
  QList<FieldDecl> fields = arbHead();
  fields << more;
  return {name, fields, {arbNumTik()}};
}

QList<TableDecl> declareArb() {
  QList<TableDecl> tables;
  // The file record, in the order the preparation fills it (REM and FILLER are never filled
  // and make the record 200 characters).
  tables << TableDecl{u"ARBTIK"_s,
                      {textField(u"NUMTIK"_s, 10), textField(u"KODTN"_s, 2),   textField(u"SIDORI"_s, 2),
                       textField(u"TIK_INOD"_s, 11), textField(u"TIKHZLP"_s, 10), textField(u"BITMISH"_s, 3),
                       textField(u"BITHZLP"_s, 2), dateField(u"TARKAB"_s),     doubleField(u"SogTik"_s),
                       doubleField(u"Stat"_s),     textField(u"SNIF"_s, 3),    textField(u"LAKOH"_s, 8),
                       textField(u"NMHAV"_s, 20),  textField(u"AODHAV"_s, 20), textField(u"TIKAZR"_s, 10),
                       textField(u"NMAOD"_s, 20),  doubleField(u"SUMTV"_s),    doubleField(u"SUMPTIHA"_s),
                       textField(u"REM"_s, 20),    textField(u"FILLER"_s, 9)},
                      {{u"TIKHZLP"_s, {u"TIKHZLP"_s}, false}, arbNumTik()}};
  // The sums record: the head, then the twelve amounts, nominal and revalued in pairs.
  QList<FieldDecl> sums;
  for (const char* name : {"SUMKRN", "SUMKRNW", "SUMSC", "SUMSCW", "SUMHZ", "SUMHZW", "SumTakb", "SUMTAKW",
                           "SUMTAKBNK", "SUMTAKBNKW", "SUMAVBNK", "SUMAVBNKW"})
    sums << doubleField(QString::fromLatin1(name));
  tables << arbDetail(u"ARBSUM"_s, sums);
  tables << arbDetail(u"ARBHAIAV"_s,
                      {textField(u"NUMHAIAV"_s, 2), textField(u"ZIHOI"_s, 2), textField(u"Id"_s, 9),
                       textField(u"Name"_s, 20), textField(u"AREV"_s, 1), textField(u"KTOVET"_s, 20),
                       textField(u"CITY"_s, 10), textField(u"MIKOD"_s, 5), textField(u"TEL"_s, 10),
                       dateField(u"TARPSK"_s)});
  tables << arbDetail(u"ARBKRN"_s, {dateField(u"TARHOV"_s), textField(u"BANKHOV"_s, 2), textField(u"SNIFHOV"_s, 3),
                                    textField(u"HENHOV"_s, 10), textField(u"CHECKNUM"_s, 8),
                                    doubleField(u"SUMHOV"_s)});
  tables << arbDetail(u"ARBMINHA"_s, {dateField(u"TAR"_s), textField(u"SOG"_s, 3), textField(u"Teur"_s, 20),
                                      textField(u"HAIAV"_s, 2), textField(u"REM"_s, 50)});
  tables << arbDetail(u"ARBTN"_s, {dateField(u"TAR"_s), textField(u"SOG"_s, 3), textField(u"Teur"_s, 20),
                                   textField(u"HAIAV"_s, 2), doubleField(u"ZCHV"_s), doubleField(u"KRN"_s),
                                   doubleField(u"Ribit"_s), doubleField(u"HAZM"_s), textField(u"REM"_s, 50)});
  tables << arbDetail(u"ARBTNZC"_s, {dateField(u"TAR"_s), doubleField(u"SOG"_s), doubleField(u"ZCHV"_s),
                                     textField(u"Teur"_s, 20), textField(u"HAIAV"_s, 2), doubleField(u"KRN"_s),
                                     doubleField(u"Ribit"_s), doubleField(u"HAZM"_s), textField(u"REM"_s, 50)});
  // The office's details for the export file's header and trailer.
  tables << TableDecl{u"ARBBANK"_s,
                      {longField(u"Id"_s), textField(u"Name"_s, 30), textField(u"NMPRG"_s, 20),
                       textField(u"TEL"_s, 10), textField(u"FAX"_s, 10), textField(u"KBANK"_s, 2)},
                      {{u"ID"_s, {u"Id"_s}, false}}};
  return tables;
}

const TableDecl& byName(const QList<TableDecl>& tables, const QString& name) {
  for (const TableDecl& t : tables)
    if (t.name == name) return t;
  throw std::out_of_range("no such bank table: " + name.toStdString());
}

}  // namespace

const QList<TableDecl>& advBankTables() {
  static const QList<TableDecl> tables = declareAdvBank();
  return tables;
}

const TableDecl& advBankTable(const QString& name) { return byName(advBankTables(), name); }

const QList<TableDecl>& arbBankTables() {
  static const QList<TableDecl> tables = declareArb();
  return tables;
}

const TableDecl& arbBankTable(const QString& name) { return byName(arbBankTables(), name); }

QString bankSogPeolaPath(const QString& mainPath) {
  return QFileInfo(mainPath).absolutePath() + u"/BANK_SOGPEOLA.db"_s;
}

const TableDecl& bankSogPeolaTable() {
  static const TableDecl t = {u"SOGPEOLA"_s, mainBaseTable(u"SOGPEOLA"_s).fields, {}};
  return t;
}

namespace {

// The program's bank codes under the source's own column names. The set-up copies the source by
// position (an office may have loaded the bank's list, its columns named the bank's way), so
// each value goes to the source's column that stands at its field's place in the office table;
// a value whose place the source lacks is left out. Empty when the source lacks a key column.
std::optional<StarterCodeTable> bankCodesAsSourceHoldsThem(const Database& db) {
  QStringList columns;
  for (const QVariantList& row :
       db.query(u"SELECT name FROM pragma_table_info(?) ORDER BY cid"_s, {bankSogPeolaTable().name}).rows())
    columns << row.at(0).toString();
  const StarterCodeTable& codes = bankActionCodes();
  const QList<FieldDecl>& fields = bankSogPeolaTable().fields;
  StarterCodeTable placed{codes.table, {}, codes.keyFields, {}};
  QList<int> taken;
  for (int i = 0; i < codes.fields.size(); ++i) {
    const auto at = std::find_if(fields.cbegin(), fields.cend(), [&](const FieldDecl& f) {
      return f.name.compare(codes.fields.at(i), Qt::CaseInsensitive) == 0;
    });
    const qsizetype place = at - fields.cbegin();
    if (place >= columns.size()) {
      if (i < codes.keyFields) return std::nullopt;
      continue;
    }
    placed.fields << columns.at(place);
    taken << i;
  }
  for (const QVariantList& row : codes.rows) {
    QVariantList values;
    for (int i : taken) values << row.at(i);
    placed.rows << values;
  }
  return placed;
}

}  // namespace

void BuildBankSogPeolaSource(const QString& path) {
  EnsureDatabaseFile(path);
  const Database db = Database::open(path);
  Transaction tx(db, Transaction::Mode::Immediate);
  const StarterCodeTable& codes = bankActionCodes();
  if (!TableExists(path, bankSogPeolaTable().name))
    buildSeededTable(path, {bankSogPeolaTable(), codes.fields, codes.rows});
  else if (const std::optional<StarterCodeTable> placed = bankCodesAsSourceHoldsThem(db))
    AddMissingCodes(db, *placed);  // codes the program came to give after the source was made
  tx.commit();
}

void AddMissingBankCodes(const QString& mainPath) {
  if (!QFileInfo::exists(mainPath) || !TableExists(mainPath, u"SOGPEOLA"_s)) return;
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  if (db.scalar(u"SELECT 1 FROM SOGPEOLA WHERE SOG_TIK = '77' LIMIT 1"_s).isNull()) return;
  AddMissingCodes(db, bankActionCodes());
  tx.commit();
}

void BuildBankDatabases() {
  const Paths& paths = ctx().paths;
  RunEachStep({[&] { BuildBankSogPeolaSource(bankSogPeolaPath(paths.MainMdbPath)); },
               [&] { AddMissingBankCodes(paths.MainMdbPath); },
               [&] {
                 EnsureDatabaseFile(paths.AdvBankMdbPath);
                 BuildTableSet(paths.AdvBankMdbPath, advBankTables());
               },
               [&] {
                 EnsureDatabaseFile(paths.ArbBnkMdbPath);
                 BuildTableSet(paths.ArbBnkMdbPath, arbBankTables());
               }});
}

}  // namespace gvia
