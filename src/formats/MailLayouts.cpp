/*
 * Keeps the column layouts of 21 mail record types as data and answers lookups from that data.
 * declare() builds the list once, on the first call of mailLayouts(), and the two finders hand out
 * pointers into it, by record type or by table name. mailTableDecl() turns a layout into the
 * declaration of its table, so a column's type and width follow from the same field entry that
 * says where the text stands in the line. The last three functions deal with the file number,
 * which a notice (type 20) carries in other columns than the rest; they must agree with each other
 * and with the start columns in declare().
 */
#include "formats/MailLayouts.h"

#include <algorithm>

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

using C = MailConv;

// Shorthand that keeps the tables below readable as rows of start, width, conversion and column.
// Starts count from 1, so a field covers start to start + width - 1: f(7, 10, ...) is columns 7-16
// and the next field begins at 17. Leaving out the last argument gives kind 0, a field that lines
// of every kind carry.
MailField f(int start, int width, MailConv conv, const QString& column, int kind = 0) {
  return {start, width, conv, column, kind};
}

// The extra column list shared by the layouts whose table adds just this one column. It is
// initialised with the globals of this source file, while declare() copies it on the first call of
// mailLayouts(), so that call must not come from the initialiser of a global elsewhere, which
// could run earlier.
const QList<FieldDecl> kSimon{textField(u"SIMON"_s, 1)};

// Builds the layouts in the order of their type numbers. The order is a rule: mailLayout() takes
// type n from position n - 1, so a layout inserted, dropped or moved would make the types after it
// find the wrong table. A new type goes at the end under the next number. Key columns are plain
// texts, so they have to be spelled exactly as in the field list of the same layout.
QList<MailRecordLayout> declare() {
  // The entries are filled by position: type, table, write mode, fields, key, codes added without
  // lookup, the proceedings database mark, extra columns, then optionally the rest-of-line mark
  // and the rule for rows without a number. What is left out keeps its default, so the last field
  // takes the rest of the line unless false is given. Types 09 and 10 set keyWhenGiven through
  // all.last(), which has to come directly after their own append, or the date would join the key
  // of another layout.
  QList<MailRecordLayout> all;

  // 01: the execution-office file. Its amounts are texts with two decimals.
  all.append({u"01"_s, u"TIK"_s, MailWrite::Tik,
              {f(7, 10, C::Text, u"NUM"_s), f(17, 1, C::Text, u"K"_s), f(18, 8, C::Date, u"OPEN_DT"_s),
               f(26, 5, C::Text, u"OD_NUM"_s), f(31, 2, C::Text, u"OD_BANK"_s), f(33, 3, C::Text, u"OD_SNIF"_s),
               f(36, 10, C::Text, u"OD_HESHBON"_s), f(46, 1, C::Text, u"AGRA_K"_s),
               f(47, 15, C::MoneyText, u"AGRA"_s), f(62, 1, C::Text, u"Status"_s),
               f(63, 1, C::Text, u"IKUV_ALICH"_s), f(64, 15, C::MoneyText, u"S_HOV_IN_P"_s),
               f(79, 15, C::MoneyText, u"TASH_AL_H"_s), f(94, 15, C::MoneyText, u"SCHUM_HOV"_s),
               f(109, 8, C::Date, u"IDKUN_DT_S"_s), f(117, 15, C::MoneyText, u"ITRAT_KSAF"_s),
               f(132, 15, C::MoneyText, u"ITRAT_HAFK"_s), f(147, 1, C::Text, u"IKUV_KSF"_s),
               f(148, 15, C::MoneyText, u"IKUV_KSF_S"_s), f(163, 8, C::EndingDate, u"IKUV_AD_DT"_s),
               f(171, 15, C::MoneyText, u"KSF_MEUKAV"_s), f(186, 1, C::Text, u"NIHUL_HOVK"_s),
               f(187, 1, C::Text, u"AREC_HV_K"_s), f(188, 1, C::Text, u"HAV_IKARI"_s),
               f(189, 1, C::Text, u"HALUKA_K"_s), f(190, 10, C::Text, u"TIK_HAL_NM"_s),
               f(200, 1, C::Text, u"TIK_MEMONI"_s), f(201, 8, C::EndingDate, u"CLOSE_DT"_s),
               f(209, 1, C::Text, u"Cl_SIBA_K"_s), f(210, 15, C::MoneyText, u"S_HOV_CL"_s),
               f(225, 32, C::Text, u"FILLER"_s)},
              {u"NUM"_s},
              {},
              false,
              {textField(u"SIMON"_s, 1), textField(u"SIMON2"_s, 1), textField(u"CODE_KVUTSA"_s, 2)}});

  // 02: a debtor.
  all.append({u"02"_s, u"HAIAV"_s, MailWrite::ByKey,
              {f(7, 10, C::Text, u"NUM_TIK"_s), f(17, 2, C::Text, u"NUM"_s), f(19, 9, C::Text, u"ID"_s),
               f(28, 2, C::Code4, u"ID_K"_s), f(30, 4, C::Text, u"SHNAT_LIDA"_s), f(34, 1, C::Hebrew, u"MIN"_s),
               f(35, 1, C::Text, u"KSHEROT_K"_s), f(36, 10, C::Hebrew, u"F_NAME"_s),
               f(46, 15, C::Hebrew, u"L_NAME"_s), f(61, 20, C::Hebrew, u"ADDRES"_s),
               f(81, 10, C::Hebrew, u"ISHUV"_s), f(91, 5, C::Text, u"MIKUD"_s), f(96, 1, C::Flag, u"SHTACHEM"_s),
               f(97, 8, C::Date, u"MESIRA_DT"_s), f(105, 1, C::Text, u"PAIL"_s), f(106, 1, C::Text, u"MUGBAL"_s),
               f(107, 1, C::Text, u"HAKIRA"_s), f(108, 1, C::Text, u"IKUV_HAL"_s),
               f(109, 5, C::Text, u"OD_NUM"_s), f(114, 1, C::Text, u"HALUKA_K"_s),
               f(115, 10, C::Text, u"TIK_HAL_NU"_s), f(125, 1, C::Text, u"TIK_MEMONI"_s),
               f(126, 15, C::Amount, u"TZAV_HIOV"_s), f(141, 43, C::Text, u"FILLER"_s)},
              {u"NUM_TIK"_s, u"NUM"_s},
              {},
              false,
              {textField(u"SIMON"_s, 1), textField(u"SIMON2"_s, 1)},
              // The record ends at column 183: its filler is those 43 columns, not the rest of
              // the line.
              false});

  // 03: a means investigation of a debtor.
  all.append({u"03"_s, u"HAKY"_s, MailWrite::ByKey,
              {f(7, 10, C::Text, u"TIK_NUM"_s), f(17, 9, C::Text, u"FLD_02"_s), f(26, 2, C::Text, u"H_NUM"_s),
               f(28, 2, C::Text, u"LISHKA_HOK"_s), f(30, 10, C::Hebrew, u"NUM_HAH_RA"_s),
               f(40, 10, C::Text, u"TIK_NUM_HA"_s), f(50, 26, C::Hebrew, u"RASHAM_NAM"_s),
               f(76, 1, C::Text, u"STATUS_BIZ"_s), f(77, 8, C::Date, u"HAH_DT"_s), f(85, 172, C::Text, u"FILLER"_s)},
              {u"TIK_NUM"_s, u"H_NUM"_s, u"NUM_HAH_RA"_s},
              {u"4800"_s},
              false,
              kSimon});

  // 04: a creditor.
  all.append({u"04"_s, u"ZOCI"_s, MailWrite::ByKey,
              {f(7, 10, C::Text, u"NUM_TIK"_s), f(17, 2, C::Text, u"NUM"_s), f(19, 9, C::Text, u"ID"_s),
               f(28, 2, C::Code4, u"ID_K"_s), f(30, 10, C::Hebrew, u"F_NAME"_s), f(40, 15, C::Hebrew, u"L_NAME"_s),
               f(55, 20, C::Hebrew, u"ADDRES"_s), f(75, 10, C::Hebrew, u"ISHUV"_s), f(85, 5, C::Text, u"MIKUD"_s),
               f(90, 1, C::Text, u"PAIL"_s), f(91, 166, C::Text, u"FILLER"_s)},
              {u"NUM_TIK"_s, u"NUM"_s},
              {},
              false,
              kSimon});

  // 05: a principal sum.
  all.append({u"05"_s, u"KRANOT"_s, MailWrite::ByKey,
              {f(7, 10, C::Text, u"TIK_NUM"_s), f(17, 3, C::Code4, u"KEREN_NUM"_s), f(20, 8, C::Date, u"HOV_DT"_s),
               f(28, 8, C::Date, u"OPEN_DT"_s), f(36, 15, C::Amount, u"HOV_SCHOM"_s),
               f(51, 15, C::Amount, u"FLD_06"_s), f(66, 15, C::Amount, u"FLD_07"_s),
               f(81, 15, C::Amount, u"ITRA_RIB"_s), f(96, 15, C::Amount, u"ITRA_HZMD2"_s),
               f(111, 8, C::Date, u"IDKU_DT"_s), f(119, 8, C::Date, u"HODAFA_DT"_s),
               f(127, 2, C::Text, u"MESZ_TKUFA"_s), f(129, 3, C::Text, u"MEZ_KR_HOV"_s),
               f(132, 3, C::Text, u"MEZ_TS_DAY"_s), f(135, 8, C::Date, u"M_HOV_SC_D"_s),
               f(143, 1, C::Text, u"MEZ_RETR"_s), f(144, 1, C::Text, u"MEZ_PAIL"_s),
               f(145, 15, C::Amount, u"OPEN_SCHOM"_s), f(160, 112, C::Text, u"FILLER"_s)},
              {u"TIK_NUM"_s, u"KEREN_NUM"_s},
              {},
              false,
              kSimon});

  // 06: a calculation rule of a principal for a period.
  all.append({u"06"_s, u"KLAL"_s, MailWrite::ByKey,
              {f(7, 10, C::Text, u"TIK_NUM"_s), f(17, 3, C::Text, u"KER_NUM"_s), f(20, 3, C::Text, u"KLAL_K"_s),
               f(23, 8, C::Date, u"FROM_DT"_s), f(31, 8, C::KeyDate, u"UNTIL_DT"_s),
               f(39, 4, C::Text, u"C_TBL_RIB"_s), f(43, 5, C::Amount, u"RIB_AHOZ"_s),
               f(48, 2, C::Text, u"RIB_BA_TK"_s), f(50, 4, C::Text, u"MADAD_TBL"_s),
               f(54, 5, C::Amount, u"AHOZ_MAD"_s), f(59, 2, C::Text, u"MADAD_TK"_s), f(61, 1, C::Text, u"FLD_12"_s),
               f(62, 4, C::Text, u"MAT_TBL"_s), f(66, 5, C::Amount, u"MAT_AHOZ"_s),
               f(71, 186, C::Text, u"FILLER"_s)},
              {u"TIK_NUM"_s, u"KER_NUM"_s, u"KLAL_K"_s, u"UNTIL_DT"_s},
              {u"7480"_s, u"7960"_s},
              false,
              kSimon});

  // 07: a movement of the file's account.
  all.append({u"07"_s, u"TNHSH"_s, MailWrite::ByKey,
              {f(7, 10, C::Text, u"TIK_NUM"_s), f(17, 8, C::KeyDate, u"ERECH_DT"_s), f(25, 8, C::Date, u"PAY_DT"_s),
               f(33, 15, C::Amount, u"SCHUM"_s), f(48, 1, C::Kind, u"SUG_TNUA"_s),
               f(49, 3, C::Code4, u"KOD_TNUA"_s), f(52, 1, C::Text, u"FLD_07"_s), f(53, 3, C::Text, u"FLD_08"_s),
               f(56, 3, C::Text, u"FLD_09"_s), f(59, 2, C::Text, u"Z_NUM"_s), f(61, 2, C::Text, u"H_NUM"_s),
               f(63, 26, C::Hebrew, u"TSAD_G"_s), f(89, 10, C::Text, u"OTHER_TIK"_s),
               f(99, 10, C::NumOrHebrew, u"ASMACHTA"_s), f(109, 15, C::Amount, u"ITRA_HOV"_s),
               f(124, 8, C::Text, u"TIMEX"_s), f(132, 133, C::Text, u"FILLER"_s)},
              {u"TIK_NUM"_s, u"ERECH_DT"_s, u"TIMEX"_s},
              {},
              false,
              kSimon});

  // 08: a proceeding. Columns 227-232 and 232-247 are cut as the layout gives them, so column
  // 232 is in both MAHS_MICRZ and PRIT_ALICH.
  all.append({u"08"_s, u"ALICH"_s, MailWrite::ByKey,
              {f(7, 10, C::Text, u"TIK_NUM"_s), f(17, 10, C::NumOrHebrew, u"NUM"_s), f(27, 3, C::Code4, u"K"_s),
               f(30, 2, C::Text, u"H_NUM"_s), f(32, 8, C::Date, u"BAKASHA_DT"_s), f(40, 8, C::Date, u"MESIRA_DT"_s),
               f(48, 15, C::Amount, u"AFKADA"_s), f(63, 26, C::Hebrew, u"NAME_TO_DO"_s),
               f(89, 20, C::Hebrew, u"ADD_TO_DO"_s), f(109, 10, C::HebrewOrDate, u"ISHUV_TO_D"_s),
               f(119, 5, C::Text, u"MIK_TO_DO"_s), f(124, 8, C::Date, u"DT_TO_DO"_s),
               f(132, 1, C::Text, u"ACHRAI_BIZ"_s), f(133, 15, C::Amount, u"SCHUM"_s),
               f(148, 26, C::Hebrew, u"TEUR"_s), f(174, 3, C::Text, u"STATUS_K"_s),
               f(177, 1, C::Text, u"ISB_STAT_K"_s), f(178, 8, C::Date, u"ISB_DT"_s),
               f(186, 10, C::Hebrew, u"ALICH_MAKD"_s), f(196, 15, C::Amount, u"OTAZOT"_s),
               f(211, 1, C::Text, u"NO_ISHUR_M"_s), f(212, 2, C::Text, u"YOZEM_K"_s),
               f(214, 4, C::Text, u"MAHS_NUM"_s), f(218, 8, C::Date, u"MAHS_KL_DT"_s),
               f(226, 1, C::Text, u"MAHS_T_STA"_s), f(227, 6, C::Text, u"MAHS_MICRZ"_s),
               f(232, 16, C::Hebrew, u"PRIT_ALICH"_s), f(248, 24, C::Text, u"FILLER"_s)},
              {u"TIK_NUM"_s, u"NUM"_s},
              {},
              true,
              kSimon});

  // 09: a line of a request.
  all.append({u"09"_s, u"BAKASHA"_s, MailWrite::ByKey,
              {f(7, 10, C::Text, u"TIK_NUM"_s), f(17, 2, C::Text, u"H_NUM"_s), f(19, 10, C::Hebrew, u"NUMERATOR"_s),
               f(29, 8, C::Date, u"BAKASHA_DT"_s), f(37, 1, C::Text, u"MEGISH_K"_s),
               f(38, 10, C::Hebrew, u"GOR_F_NAME"_s), f(48, 15, C::Hebrew, u"GOR_L_NAME"_s),
               f(63, 9, C::Text, u"GOR_ID"_s), f(72, 20, C::Hebrew, u"GOR_ADD"_s),
               f(92, 10, C::Hebrew, u"GOR_ISHUV"_s), f(102, 5, C::Text, u"GOR_MIKUD"_s),
               f(107, 3, C::Text, u"SIDURI"_s), f(110, 60, C::Hebrew, u"TAMTZIT"_s),
               f(170, 88, C::Hebrew, u"FILLER"_s)},
              {u"TIK_NUM"_s, u"H_NUM"_s, u"NUMERATOR"_s, u"SIDURI"_s},
              {u"6290"_s},
              false,
              kSimon});
  // A request number may be filed again on another date, its lines numbered from 001: a line is
  // its filing's by the request's date as well.
  all.last().keyWhenGiven = {u"BAKASHA_DT"_s};

  // 10: a line of a decision.
  all.append({u"10"_s, u"HAHLATA"_s, MailWrite::ByKey,
              {f(7, 10, C::Text, u"TIK_NUM"_s), f(17, 10, C::Hebrew, u"BAK_NUMR"_s),
               f(27, 8, C::Date, u"HAHLATA_DT"_s), f(35, 15, C::Hebrew, u"HAH_NOSI"_s),
               f(50, 26, C::Hebrew, u"RASHAM_NM"_s), f(76, 3, C::Text, u"SIDUREI"_s),
               f(79, 60, C::Hebrew, u"TAMTZIT"_s), f(139, 118, C::Hebrew, u"FILLER"_s)},
              {u"TIK_NUM"_s, u"BAK_NUMR"_s, u"SIDUREI"_s},
              {u"6290"_s},
              false,
              kSimon});
  // A request may have several decisions, each numbering its lines from 001: a line is its
  // decision's by the decision's date as well.
  all.last().keyWhenGiven = {u"HAHLATA_DT"_s};

  // 11: an item of a proceeding.
  all.append({u"11"_s, u"PARIT"_s, MailWrite::ByKey,
              {f(7, 10, C::Text, u"TIK_NUM"_s), f(17, 10, C::Hebrew, u"ALICH_NUM"_s), f(27, 4, C::Text, u"PARIT_K"_s),
               f(31, 30, C::Hebrew, u"PARIT_TEUR"_s), f(61, 4, C::Text, u"PARIT_K2"_s),
               f(65, 1, C::Text, u"PARIT_K3"_s), f(66, 8, C::Date, u"PARIT_DT1"_s), f(74, 8, C::Date, u"PARIT_DT2"_s),
               f(82, 15, C::Amount, u"PARIT_SCHUM"_s), f(97, 6, C::Text, u"PARIT_NUM"_s),
               f(103, 154, C::Text, u"FILLER"_s)},
              {u"TIK_NUM"_s, u"ALICH_NUM"_s},
              {u"8910"_s},
              false,
              kSimon});

  // 12: a bill or cheque. A bill is known by its number together with the account it is drawn
  // on (cheque 1001 of two accounts is two cheques); a bill without a number (a promissory
  // note) by its due date as well. Its sum is no part of it: a bill sent again with a new sum
  // updates its row.
  all.append({u"12"_s, u"CHECK"_s, MailWrite::ByKey,
              {f(7, 10, C::Text, u"TIK_NUM"_s), f(17, 10, C::Text, u"SHTAR_NUM"_s), f(27, 8, C::Date, u"SHTAR_DT"_s),
               f(35, 15, C::Amount, u"SHTAR_SCHO"_s), f(50, 2, C::Text, u"BANK_NUM"_s),
               f(52, 3, C::Text, u"SNIF_NUM"_s), f(55, 10, C::Text, u"HESHB_NUM"_s),
               f(65, 192, C::Text, u"FILLER"_s)},
              {u"TIK_NUM"_s, u"SHTAR_NUM"_s, u"BANK_NUM"_s, u"SNIF_NUM"_s, u"HESHB_NUM"_s},
              {},
              false,
              kSimon,
              true,
              {u"SHTAR_NUM"_s, {u"SHTAR_DT"_s}}});

  // 13: the judgment.
  all.append({u"13"_s, u"PD"_s, MailWrite::ByKey,
              {f(7, 10, C::Text, u"TIK_NUM"_s), f(17, 2, C::Text, u"BMSH_K"_s), f(19, 15, C::Text, u"BM_TIK_NUM"_s),
               f(34, 4, C::Text, u"YEAR"_s), f(38, 8, C::Date, u"PD_DT"_s), f(46, 1, C::Text, u"PD_K"_s),
               f(47, 1, C::Text, u"IKUL_ZMANI"_s), f(48, 4, C::Hebrew, u"BM_SUG_TIK"_s),
               f(52, 207, C::Text, u"FILLER"_s)},
              {u"TIK_NUM"_s},
              {},
              false,
              kSimon});

  // 14: two lines of free text.
  all.append({u"14"_s, u"ASE"_s, MailWrite::ByKey,
              {f(7, 10, C::Text, u"TIK_NUM"_s), f(17, 60, C::Hebrew, u"MELEL_1"_s), f(77, 60, C::Hebrew, u"MELEL_2"_s),
               f(137, 1, C::Text, u"ASE_K"_s), f(138, 119, C::Text, u"FILLER"_s)},
              {u"TIK_NUM"_s},
              {u"7720"_s},
              false,
              kSimon});

  // 15: a pledge. A file may hold several: each instrument keeps its own row.
  all.append({u"15"_s, u"MESHKNT"_s, MailWrite::ByKey,
              {f(7, 10, C::Text, u"TIK_NUM"_s), f(17, 1, C::Text, u"K_SHTAR"_s), f(18, 10, C::Text, u"NUM_SHTAR"_s),
               f(28, 8, C::Date, u"DT_SHTAR"_s), f(36, 15, C::Amount, u"HOV_SHTAR"_s),
               f(51, 1, C::Text, u"K_NEHES"_s), f(52, 205, C::Text, u"FILLER"_s)},
              {u"TIK_NUM"_s, u"K_SHTAR"_s, u"NUM_SHTAR"_s},
              {},
              false,
              kSimon});

  // 16: a vehicle, one row per vehicle of the file.
  all.append({u"16"_s, u"RCHV"_s, MailWrite::ByKey,
              {f(7, 10, C::Text, u"TIK_NUM"_s), f(17, 2, C::Text, u"NUM_IN_TIK"_s),
               f(19, 7, C::Text, u"NUM_RECHEV"_s), f(26, 15, C::Hebrew, u"TYPE_RECHEV"_s),
               f(41, 216, C::Text, u"FILLER"_s)},
              {u"TIK_NUM"_s, u"NUM_IN_TIK"_s},
              {},
              false,
              kSimon});

  // 17: a land holding, one row per item of the file.
  all.append({u"17"_s, u"MIKARKIN"_s, MailWrite::ByKey,
              {f(7, 10, C::Text, u"TIK_NUM"_s), f(17, 2, C::Text, u"NUM_IN_TIK"_s), f(19, 5, C::Text, u"GUSH"_s),
               f(24, 5, C::Text, u"HELKA"_s), f(29, 5, C::Text, u"HELKA_TAT"_s), f(34, 7, C::Text, u"1_HELKA"_s),
               f(41, 7, C::Text, u"2_HELKA"_s), f(48, 209, C::Text, u"FILLER"_s)},
              {u"TIK_NUM"_s, u"NUM_IN_TIK"_s},
              {},
              false,
              kSimon});

  // 18: a detail line of a proceeding.
  all.append({u"18"_s, u"PERUT"_s, MailWrite::ByKey,
              {f(7, 10, C::Text, u"TIK_NUM"_s), f(17, 10, C::Hebrew, u"ALICH_NUM"_s), f(27, 3, C::Text, u"LINE_NUM"_s),
               f(30, 3, C::Text, u"PERUT_K"_s), f(33, 50, C::Hebrew, u"MELEL_50"_s),
               f(83, 60, C::Hebrew, u"TEUR_PARIT"_s), f(143, 3, C::Text, u"PERUT_K2"_s),
               f(146, 1, C::Text, u"PERUT_K3"_s), f(147, 110, C::Text, u"FILLER"_s)},
              {u"TIK_NUM"_s, u"ALICH_NUM"_s, u"LINE_NUM"_s},
              {},
              false,
              kSimon});

  // 19: a row of a hearing's protocol.
  all.append({u"19"_s, u"PROT"_s, MailWrite::ByKey,
              {f(7, 10, C::Text, u"TIK_NUM"_s), f(17, 10, C::Hebrew, u"BAK_NUMER"_s), f(27, 3, C::Text, u"SIDURI"_s),
               f(30, 60, C::Hebrew, u"PROT_L1"_s), f(90, 60, C::Hebrew, u"PROT_L2"_s),
               f(150, 60, C::Hebrew, u"PROT_L3"_s), f(210, 47, C::Text, u"FILLER"_s)},
              {u"TIK_NUM"_s, u"BAK_NUMER"_s, u"SIDURI"_s},
              {},
              false,
              kSimon});

  // 20: a line of a notice. Its file number stands in columns 26-35.
  all.append({u"20"_s, u"HODAOT"_s, MailWrite::Notice,
              {f(7, 8, C::Text, u"HODA_NUM"_s), f(15, 3, C::Text, u"LINE_NUM"_s),
               f(18, 8, C::StrictDate, u"HODA_DT"_s), f(26, 10, C::Text, u"TIK_NUM"_s),
               f(36, 10, C::Text, u"ALICH_NUM"_s), f(46, 2, C::Text, u"H_NUM"_s), f(48, 2, C::Text, u"Z_NUM"_s),
               f(50, 15, C::Amount, u"SCHOM"_s), f(65, 3, C::Text, u"MISHL_NUM"_s),
               f(68, 5, C::Text, u"SIDURI_NUM"_s), f(73, 132, C::Hebrew, u"MELEL_HOD"_s),
               f(205, 52, C::Text, u"FILLER"_s)},
              {},
              {},
              false,
              {textField(u"SIMON"_s, 1), textField(u"CODE_AIROA"_s, 4)}});

  // 21: an information item on a debtor. The three kinds lay their fields over the same
  // columns; the running number RATZ_IN_TIK is the table's third column.
  MailRecordLayout meida{
      u"21"_s,
      u"MEIDA"_s,
      MailWrite::Meida,
      {f(7, 10, C::Text, u"TIK_NUM"_s), f(17, 10, C::HebrewRaw, u"ALICH_NUM"_s), f(27, 2, C::Number, u"SUG_MEIDA"_s),
       f(29, 5, C::Text, u"MIKUD"_s, 1), f(34, 10, C::HebrewRaw, u"ISHUV"_s, 1),
       f(44, 20, C::HebrewRaw, u"ADDRESS"_s, 1), f(64, 1, C::Text, u"SUG_KTOVET"_s, 1),
       f(65, 185, C::Text, u"FILLER1"_s, 1), f(29, 8, C::Date, u"YETZIA_DT"_s, 2),
       f(37, 8, C::Date, u"KNISA_DT"_s, 2), f(45, 205, C::Text, u"FILLER2"_s, 2),
       f(29, 30, C::HebrewRaw, u"MAASIK_NAME"_s, 3), f(59, 35, C::HebrewRaw, u"MAASIK_ADDRESS"_s, 3),
       f(94, 2, C::StrictNumber, u"MAAMAD"_s, 3), f(96, 30, C::HebrewRaw, u"MAAMAD_REMARK"_s, 3),
       f(126, 2, C::Text, u"BANK_NUM"_s, 3), f(128, 3, C::Text, u"SNIF_NUM"_s, 3),
       f(131, 10, C::Text, u"ACOUNT_NUM"_s, 3), f(141, 6, C::Text, u"MONTH_INCOME_DT"_s, 3),
       f(147, 4, C::Text, u"YEAR_INCOME_DT"_s, 3), f(151, 99, C::Text, u"FILLER3"_s, 3)},
      {},
      {},
      false,
      {longField(u"RATZ_IN_TIK"_s)},
      false};
  // This must stay the 21st entry. Its key is empty because its lines are added without a lookup.
  // The first three fields are of kind 0 and shared; after them each kind starts again at column
  // 29, so starts do not rise through the whole list. Each kind ends at column 249: 65 + 185, 45 +
  // 205 and 151 + 99 all give 250 as the next column. With the rest-of-line mark false, FILLER3,
  // the last in the list, keeps its 99 columns like any other field.
  all.append(meida);
  return all;
}

// Chooses the type and size of a table column from the conversion of its mail field. The size has
// to fit the converted value, not the text in the line, as some conversions write more characters
// than they read. mailTableDecl() calls it for each field and may still widen the result.
FieldDecl fieldDecl(const MailField& field) {
  switch (field.conv) {
    // The four date conversions differ in what they do with a blank or an impossible date, not in
    // what they store, so they share one column type. The field's width of eight digits plays no
    // part here.
    case C::Date:
    case C::EndingDate:
    case C::KeyDate:
    case C::StrictDate:
      return dateField(field.column);
    // The two implied decimals are applied before the value is stored, 000000000012345 becoming
    // 123.45, so the column has to hold fractions.
    case C::Amount:
      return doubleField(field.column);
    // The fields with these conversions, SUG_MEIDA and MAAMAD, are two columns wide, so their
    // value is at most 99 and fits a byte. A wider number field would need a larger column type.
    case C::Number:
    case C::StrictNumber:
      return byteField(field.column);
    // The code is written with four digits, so a narrower field still needs four characters: ID_K
    // has width 2 and KEREN_NUM width 3, and both get a column of 4. A field wider than four would
    // keep its own width, since text that is no number passes unchanged.
    case C::Code4:
      return textField(field.column, std::max(field.width, 4));
    // One digit in the line becomes a Hebrew word, the longer of the two having five letters, so
    // SUG_TNUA with width 1 gets a column of 5.
    case C::Kind:
      return textField(field.column, std::max(field.width, 5));
    // The extra three characters are the decimal point and the two decimals added to the number: a
    // field of 15 digits becomes a text of up to 18.
    case C::MoneyText:
      return textField(field.column, field.width + 3);
    // Every other conversion gets a text column just as wide as the field. A conversion added to
    // MailConv lands here without notice, so one that can write more characters than it reads
    // needs a case of its own above.
    default:
      return textField(field.column, field.width);
  }
}

}  // namespace

// The list is built on the first call and lives until the program ends. It is handed out as const,
// so nothing changes or reallocates it, and the pointers that mailLayout() and mailLayoutOfTable()
// return into it stay valid. Callers must not delete them.
const QList<MailRecordLayout>& mailLayouts() {
  static const QList<MailRecordLayout> layouts = declare();
  return layouts;
}

// Finds a layout by computing its position from the two digits instead of searching, which relies
// on declare() listing the types without a gap. Callers have to expect nullptr for a type that
// does not exist.
const MailRecordLayout* mailLayout(QStringView type) {
  // Two digits 0-9 (read as a number, no other digit of Unicode gives one).
  const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
  // The length is tested first, so an empty or one-character text is turned away before its
  // characters are read. "7" and "007" are refused as well; only "07" names type 7.
  if (type.size() != 2 || !digit(type[0]) || !digit(type[1])) return nullptr;
  // Each digit's value is its distance from '0': "12" gives 1 * 10 + 2 = 12, which the last line
  // turns into index 11.
  const int n = (type[0].unicode() - u'0') * 10 + (type[1].unicode() - u'0');
  // Two digits can still name no layout: "00" gives 0 and "22" lies past the 21 entries. Without
  // this check the index below would fall outside the list.
  if (n < 1 || n > mailLayouts().size()) return nullptr;
  return &mailLayouts()[n - 1];
}

// Searches the list for an exact, case-sensitive match of the table name. No two layouts fill the
// same table, so the first match is the only one.
const MailRecordLayout* mailLayoutOfTable(const QString& table) {
  for (const MailRecordLayout& layout : mailLayouts())
    if (layout.table == table) return &layout;
  return nullptr;
}

// Builds the declaration in three steps whose order fixes the column order: the layout's fields,
// the wider postal code of two tables, then the extra columns. Fields of all kinds go in, so the
// MEIDA table has the columns of its three kinds side by side. The layout's key columns are not
// passed on to the declaration; they stay a matter of the lookup.
TableDecl mailTableDecl(const MailRecordLayout& layout) {
  TableDecl decl{layout.table, {}, {}};
  for (const MailField& field : layout.fields) {
    // MIKUD of the parties holds up to seven characters, more than the mail sends.
    FieldDecl d = fieldDecl(field);
    // The table is tested as well as the column because MEIDA also has a MIKUD, which stays at its
    // field width of 5. The size is changed on the copy in d before it is added, so the layout
    // itself still cuts five columns from the line.
    if (d.name == u"MIKUD"_s && (layout.table == u"HAIAV"_s || layout.table == u"ZOCI"_s)) d.size = 7;
    decl.fields << d;
  }
  // The insert has to wait until the loop has added the fields, as position 2 exists only then:
  // the result begins TIK_NUM, ALICH_NUM, RATZ_IN_TIK, SUG_MEIDA. Only the first extra column is
  // taken here, so a second one given to this layout would not reach the table.
  if (layout.write == MailWrite::Meida) {
    // The information table keeps its running number right after the proceeding number.
    decl.fields.insert(2, layout.extra.first());
  } else {
    // Extra columns follow the fields in their listed order; TIK, for example, ends with FILLER,
    // SIMON, SIMON2, CODE_KVUTSA.
    decl.fields << layout.extra;
  }
  return decl;
}

// Cuts the file number out of a raw line without copying it: the view points into the caller's
// bytes and is good only as long as they are. A line that is too short gives fewer than ten bytes,
// or none, so callers must not count on the full length.
QByteArrayView mailLineFileNumberColumns(QByteArrayView line) {
  // Indexes 4 and 5 are columns 5-6, where the record type stands. Offset 25 is column 26 and
  // offset 6 is column 7. A line too short to hold a type counts as an ordinary one.
  const qsizetype from = line.size() >= 6 && line[4] == '2' && line[5] == '0' ? 25 : 6;
  // Both cuts are limited to the line's length, since sliced() and first() must not be asked for
  // more than there is. An ordinary line of 12 bytes gives the 6 bytes from offset 6; a line of 4
  // bytes is sliced at 4 and gives an empty view, the negative remainder being raised to 0.
  return line.sliced(qMin<qsizetype>(from, line.size())).first(qMin<qsizetype>(10, qMax<qsizetype>(0, line.size() - from)));
}

// Finds the column by where its field starts, because its name differs between tables: NUM in TIK,
// NUM_TIK in HAIAV and ZOCI, TIK_NUM in the others.
QString mailLayoutFileColumn(const MailRecordLayout& layout) {
  // These are the starts that mailLineFileNumberColumns() uses as offsets 25 and 6. For a notice,
  // column 7 would give HODA_NUM, the notice's number, instead of the file's.
  const int start = layout.type == u"20"_s ? 26 : 7;
  for (const MailField& field : layout.fields)
    if (field.start == start) return field.column;
  // Every layout of declare() has a field at the start looked for, so this answers only for a
  // layout built elsewhere. Such a layout needs at least one field, as first() may not be called
  // on an empty list.
  return layout.fields.first().column;
}

// Turns the file number columns into text, one character per byte. Outside notices the blanks are
// kept, so a blank number is ten spaces there but an empty text in a notice; a caller testing for
// a missing number has to allow for both.
QString mailLineFileNumber(QByteArrayView line) {
  // The same test as in mailLineFileNumberColumns(). The two have to change together, or a line
  // would be cut by one rule and trimmed by the other.
  const bool notice = line.size() >= 6 && line[4] == '2' && line[5] == '0';
  const QByteArrayView number = mailLineFileNumberColumns(line);
  QString text = QString::fromLatin1(number.data(), number.size());
  return notice ? text.trimmed() : text;
}

}  // namespace gvia
