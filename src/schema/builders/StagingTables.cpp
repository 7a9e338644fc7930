#include "schema/builders/StagingTables.h"

#include "core/context/AppContext.h"
#include "schema/builders/BuildSteps.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Every staging table starts with its running number; all other fields are text, dates as
// yyyyMMdd.
FieldDecl recNo() { return longField(u"REC_NO"_s); }

enum Staging { Tik, Zoci, Hiav, Shtar, Pskdin, Mshknt, Rekhev, Mkrkin, Keren, Katzov };

QList<TableDecl> declare() {
  return {
      {u"PTIHA_TIK"_s,  // record type 01
       {
           recNo(),
           textField(u"LISHKA"_s, 2),
           textField(u"K_TIK"_s, 1),
           textField(u"PNIMI_TIK"_s, 10),
           textField(u"NUM_REC"_s, 2),
           textField(u"K_BANK"_s, 2),
           textField(u"NUM_SNIF"_s, 3),
           textField(u"NUM_HESHBON"_s, 10),
           // Not part of the record: the key under which the lock records the file as written
           // (YIZ_F_TIK of the communication database), so that a lock cut short between its
           // two databases never sends the file again.
           textField(u"SEND_KEY"_s, 36),
       },
       {}},
      {u"PTIHA_ZOCI"_s,  // record type 02
       {
           recNo(),
           textField(u"PNIMI_TIK"_s, 10),
           textField(u"ZOCI_NUM"_s, 2),
           textField(u"NAME_L_Z"_s, 15),
           textField(u"NAME_F_Z"_s, 10),
           textField(u"ID_Z"_s, 9),
           textField(u"K_ID_Z"_s, 2),
           textField(u"ADDRESS_Z"_s, 20),
           textField(u"ISHUV_Z"_s, 10),
           textField(u"MIKUD_Z"_s, 5),
           textField(u"TELEFON_Z"_s, 10),
       },
       {}},
      {u"PTIHA_HIAV"_s,  // record type 03
       {
           recNo(),
           textField(u"PNIMI_TIK"_s, 10),
           textField(u"HIAV_NUM"_s, 2),
           textField(u"NAME_L_H"_s, 15),
           textField(u"NAME_F_H"_s, 10),
           textField(u"ID_H"_s, 9),
           textField(u"K_ID_H"_s, 2),
           textField(u"ADDRESS_H"_s, 20),
           textField(u"ISHUV_H"_s, 10),
           textField(u"MIKUD_H"_s, 5),
           textField(u"TELEFON_H"_s, 10),
           textField(u"K_KSHIRUT_H"_s, 1),
           textField(u"SHTACHIM_H"_s, 1),
           textField(u"MIN_H"_s, 1),
           textField(u"LEIDA_SHNAT_H"_s, 4),
       },
       {}},
      {u"PTIHA_SHTAR"_s,  // record type 04
       {
           recNo(),
           textField(u"PNIMI_TIK"_s, 10),
           textField(u"NUM_IN_TIK"_s, 2),
           textField(u"SHTAR_NUM"_s, 10),
           textField(u"SHTAR_SCHUM"_s, 15),
           textField(u"SHTAR_DT"_s, 8),
           textField(u"BANK_K"_s, 2),
           textField(u"SNIF_NUM"_s, 3),
           textField(u"HESHBON_NUM"_s, 10),
           textField(u"MELEL_120"_s, 120),
       },
       {}},
      {u"PTIHA_PSKDIN"_s,  // record type 05
       {
           recNo(),
           textField(u"PNIMI_TIK"_s, 10),
           textField(u"NUM_IN_TIK"_s, 2),
           textField(u"BMSH_K"_s, 2),
           textField(u"BMSH_TIK_NUM"_s, 6),
           textField(u"YEAR"_s, 4),
           textField(u"BMSH_SUG_TIK"_s, 4),
           textField(u"PSAK_DIN_DT"_s, 8),
           textField(u"PSAK_DIN_K"_s, 1),
           textField(u"IKUL_K"_s, 1),
           textField(u"ASE_K"_s, 1),
           textField(u"MELEL_120"_s, 120),
       },
       {}},
      {u"PTIHA_MSHKNT"_s,  // no record type: never filled
       {
           recNo(),
           textField(u"PNIMI_TIK"_s, 10),
           textField(u"NUM_IN_TIK"_s, 2),
           textField(u"K_SHTAR"_s, 1),
           textField(u"NUM_SHTAR"_s, 10),
           textField(u"DT_SHTAR"_s, 8),
           textField(u"HOV_SHTAR"_s, 15),
           textField(u"K_NEHES"_s, 1),
       },
       {}},
      {u"PTIHA_REKHEV"_s,  // no record type: never filled
       {
           recNo(),
           textField(u"PNIMI_TIK"_s, 10),
           textField(u"NUM_IN_TIK"_s, 2),
           textField(u"NUM_RECHEV"_s, 7),
           textField(u"TYPE_RECHEV"_s, 15),
       },
       {}},
      {u"PTIHA_MKRKIN"_s,  // no record type: never filled
       {
           recNo(),
           textField(u"PNIMI_TIK"_s, 10),
           textField(u"NUM_IN_TIK"_s, 2),
           textField(u"GUSH"_s, 5),
           textField(u"HELKA"_s, 5),
           textField(u"HELKA_TAT"_s, 5),
           textField(u"1_HELKA"_s, 7),
           textField(u"2_HELKA"_s, 7),
       },
       {}},
      {u"PTIHA_KEREN"_s,  // record type 09
       {
           recNo(),
           textField(u"PNIMI_TIK"_s, 10),
           textField(u"NUM_IN_TIK"_s, 2),
           textField(u"NUM_KEREN"_s, 3),
           textField(u"SUG_KEREN"_s, 1),
           textField(u"SCHUM_KEREN"_s, 15),
           textField(u"DT_KEREN"_s, 8),
           textField(u"NUM_KLAL"_s, 3),
           textField(u"DT_UNTIL"_s, 8),
           textField(u"TBL_RIBIT"_s, 4),
           textField(u"RIBIT_ACHUZ"_s, 5),
           textField(u"TKUFA_RIBIT"_s, 2),
           textField(u"TBL_MADAD"_s, 4),
           textField(u"MADAD_ACHUZ"_s, 5),
           textField(u"TKUFA_MADAD"_s, 2),
           textField(u"TBL_MAT"_s, 4),
           textField(u"MAT_ACHUZ"_s, 5),
       },
       {}},
      {u"PTIHA_KATZOV"_s,  // record type 12
       {
           recNo(),
           textField(u"PNIMI_TIK"_s, 10),
           textField(u"NUM_IN_TIK"_s, 2),
           textField(u"MELEL_120"_s, 120),
       },
       {}},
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
