/*
 * Builds benchmark input from a running index alone: nothing here draws on randomness or kept
 * state, so the same index asks for the same values on every run. mailLinesOfFiles calls fileLines
 * for index 0, 1, 2 and on, and joins the results into one flat list. fileLines first works out
 * the values that several records share, with num padding the numbers, then hands them by column
 * name to mailLine. That sharing is what makes the records of one file refer to each other.
 */
#pragma once

// The lines of a mail file for the benchmarks, written by the tests' own writer from the record
// layouts: every record type of an execution-office file, its texts in Hebrew, its numbers,
// dates and sums varying from file to file.

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include "../tests/comm/mail/MailSamples.h"

namespace gvia::bench {

using namespace Qt::StringLiterals;

// Pads with zeros on the left, so 5 at width 2 becomes 05. The width is a minimum: a number with
// more digits comes back whole, not cut, so the caller must leave room for its largest index. A
// minus sign would end up behind the zeros, so n should be zero or more.
inline QByteArray num(qint64 n, int width) { return QByteArray::number(n).rightJustified(width, '0'); }

// The 21 lines of one execution-office file, one of each record type, in eight runs of one
// event code each (so eight event rows a file). Texts in Hebrew with digits and blanks among
// them, amounts, dates and codes vary from file to file.
inline QByteArrayList fileLines(int i) {
  using test::dos;
  using test::mailLine;
  // The key that binds the 21 lines together, under three column names: NUM in record 01, NUM_TIK
  // in 02 and 04, TIK_NUM in the rest. It goes up by seven (1000000000, 1000000007, ...), so no
  // two files share one, and the base already fills the ten digits.
  const QByteArray tik = num(1000000000LL + i * 7, 10);
  // Month and day both step with the index, each wrapping on its own. Days stop at 28 so that
  // every month can hold them: index 13 gives month 2 and day 14, hence 20190214. The pairs come
  // round again after 84 files.
  const QByteArray d1 = "2019" + num(1 + i % 12, 2) + num(1 + i % 28, 2);
  // Shifted against d1 and two years on, so it falls after d1 for every index: index 0 gives
  // 20210604 beside 20190101.
  const QByteArray d2 = "2021" + num(1 + (i + 5) % 12, 2) + num(1 + (i + 3) % 28, 2);
  // Index 10 gives 100370 behind nine zeros. The sum is worked out as an int before num widens it,
  // so the index must stay below about 58 million.
  const QByteArray amount = num(100000 + i * 37, 15);
  // The Hebrew literals in this function are typed in visual order, last letter first, while
  // numbers keep their digits as they are; new texts should follow suit. The house number runs
  // from 1 to 200 and then starts over.
  const QByteArray street = dos(u"%1 לצרה בוחר"_s.arg(i % 200 + 1));
  const QByteArray city = dos(u"הפיח"_s);
  // Links the proceeding in record 08 (its NUM) to the lines that name it in ALICH_NUM: 11, 18, 20
  // and 21. Index 0 gives 1, index 1 gives 4. Records 09, 10 and 19 are tied in the same way by
  // num(i, 10).
  const QByteArray alich = num(i * 3 + 1, 10);
  // The order below goes by event code, not by record type, which is why 03 comes after 19. Lines
  // of one code must stay next to each other: moving one elsewhere would split its run and give
  // the file more than eight.
  QByteArrayList l;
  // The file and its parties.
  l << mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, tik}, {u"K"_s, "1"}, {u"OPEN_DT"_s, d1}, {u"OD_NUM"_s, "12345"},
                              {u"OD_BANK"_s, "12"}, {u"OD_SNIF"_s, "600"}, {u"OD_HESHBON"_s, "0000123456"},
                              {u"AGRA"_s, num(3500 + i % 900, 15)}, {u"Status"_s, "1"}, {u"SCHUM_HOV"_s, amount},
                              {u"IDKUN_DT_S"_s, d2}, {u"ITRAT_KSAF"_s, amount}})
    << mailLine(u"02"_s, u"1000"_s, {{u"NUM_TIK"_s, tik}, {u"NUM"_s, "01"}, {u"ID"_s, num(20000000 + i, 9)}, {u"ID_K"_s, "1"},
                              {u"SHNAT_LIDA"_s, "1970"}, {u"MIN"_s, dos(u"ז"_s)}, {u"F_NAME"_s, dos(u"לארשי"_s)},
                              {u"L_NAME"_s, dos(u"ןהכ-יול"_s)}, {u"ADDRES"_s, street}, {u"ISHUV"_s, city},
                              {u"MIKUD"_s, "31000"}, {u"SHTACHEM"_s, dos(u"כ"_s)}, {u"MESIRA_DT"_s, d1},
                              {u"TZAV_HIOV"_s, amount}})
    << mailLine(u"04"_s, u"1000"_s, {{u"NUM_TIK"_s, tik}, {u"NUM"_s, "01"}, {u"ID"_s, "520000118"}, {u"ID_K"_s, "3"},
                              {u"L_NAME"_s, dos(u"מ\"עב ימואל קנב"_s)}, {u"ADDRES"_s, dos(u"34 הדוהי ןב"_s)},
                              {u"ISHUV"_s, dos(u"א\"ת"_s)}, {u"MIKUD"_s, "65000"}})
    // Its sums and account.
    << mailLine(u"05"_s, u"2000"_s, {{u"TIK_NUM"_s, tik}, {u"KEREN_NUM"_s, "001"}, {u"HOV_DT"_s, d1}, {u"OPEN_DT"_s, d1},
                              {u"HOV_SCHOM"_s, amount}, {u"ITRA_RIB"_s, num(i % 5000, 15)}, {u"IDKU_DT"_s, d2},
                              {u"MESZ_TKUFA"_s, "01"}, {u"OPEN_SCHOM"_s, amount}})
    << mailLine(u"06"_s, u"2000"_s, {{u"TIK_NUM"_s, tik}, {u"KER_NUM"_s, "001"}, {u"KLAL_K"_s, "002"}, {u"FROM_DT"_s, d1},
                              {u"UNTIL_DT"_s, d2}, {u"C_TBL_RIB"_s, "0001"}, {u"RIB_AHOZ"_s, "00400"},
                              {u"MADAD_TBL"_s, "0002"}, {u"AHOZ_MAD"_s, "10000"}})
    << mailLine(u"07"_s, u"2000"_s, {{u"TIK_NUM"_s, tik}, {u"ERECH_DT"_s, d2}, {u"PAY_DT"_s, d2}, {u"SCHUM"_s, num(25000 + i, 15)},
                              {u"SUG_TNUA"_s, "1"}, {u"KOD_TNUA"_s, "12"}, {u"H_NUM"_s, "01"},
                              {u"TSAD_G"_s, dos(u"ןהכ-יול לארשי"_s)}, {u"ASMACHTA"_s, num(i, 10)},
                              {u"ITRA_HOV"_s, amount}, {u"TIMEX"_s, num(10000000 + i, 8)}})
    // A proceeding, its item and its detail.
    << mailLine(u"08"_s, u"3000"_s, {{u"TIK_NUM"_s, tik}, {u"NUM"_s, alich}, {u"K"_s, "5"}, {u"H_NUM"_s, "01"},
                              {u"BAKASHA_DT"_s, d1}, {u"MESIRA_DT"_s, d2}, {u"AFKADA"_s, num(5000, 15)},
                              {u"NAME_TO_DO"_s, dos(u"ןהכ-יול לארשי"_s)}, {u"ADD_TO_DO"_s, street},
                              {u"ISHUV_TO_D"_s, city}, {u"MIK_TO_DO"_s, "31000"}, {u"SCHUM"_s, amount},
                              {u"TEUR"_s, dos(u"םיטלטימ לוקיע"_s)}, {u"STATUS_K"_s, "010"}, {u"ISB_DT"_s, d2},
                              {u"PRIT_ALICH"_s, dos(u"עבטמ תנוכמ"_s)}})
    << mailLine(u"11"_s, u"3000"_s, {{u"TIK_NUM"_s, tik}, {u"ALICH_NUM"_s, alich}, {u"PARIT_K"_s, "0101"},
                              {u"PARIT_TEUR"_s, dos(u"הסיבכ תנוכמ"_s)}, {u"PARIT_DT1"_s, d1},
                              {u"PARIT_SCHUM"_s, num(120000, 15)}, {u"PARIT_NUM"_s, "000001"}})
    << mailLine(u"18"_s, u"3000"_s, {{u"TIK_NUM"_s, tik}, {u"ALICH_NUM"_s, alich}, {u"LINE_NUM"_s, "001"}, {u"PERUT_K"_s, "010"},
                              {u"MELEL_50"_s, dos(u"2 הרידב םיטלטימ לוקיע עוציב"_s)},
                              {u"TEUR_PARIT"_s, dos(u"יוסיכ אלל תוזוחא"_s)}})
    // A request, its decision and the protocol of its hearing.
    << mailLine(u"09"_s, u"4000"_s, {{u"TIK_NUM"_s, tik}, {u"H_NUM"_s, "01"}, {u"NUMERATOR"_s, num(i, 10)},
                              {u"BAKASHA_DT"_s, d1}, {u"MEGISH_K"_s, "1"}, {u"GOR_F_NAME"_s, dos(u"השמ"_s)},
                              {u"GOR_L_NAME"_s, dos(u"ןייטשנרב"_s)}, {u"GOR_ID"_s, "012345678"},
                              {u"GOR_ADD"_s, street}, {u"GOR_ISHUV"_s, city}, {u"SIDURI"_s, "001"},
                              {u"TAMTZIT"_s, dos(u"בוכיע וצ ןתמל השקב 12/3 ףיעס יפל"_s)}})
    << mailLine(u"10"_s, u"4000"_s, {{u"TIK_NUM"_s, tik}, {u"BAK_NUMR"_s, num(i, 10)}, {u"HAHLATA_DT"_s, d2},
                              {u"HAH_NOSI"_s, dos(u"בוכיע וצ"_s)}, {u"RASHAM_NM"_s, dos(u"ןהכ הנד"_s)},
                              {u"SIDUREI"_s, "001"}, {u"TAMTZIT"_s, dos(u"השקבה לבקתמ"_s)}})
    << mailLine(u"19"_s, u"4000"_s, {{u"TIK_NUM"_s, tik}, {u"BAK_NUMER"_s, num(i, 10)}, {u"SIDURI"_s, "001"},
                              {u"PROT_L1"_s, dos(u"ןויד 2021 ראוני 3 םויב"_s)}, {u"PROT_L2"_s, dos(u"בייחה עיפוה אל"_s)},
                              {u"PROT_L3"_s, dos(u"הטלחה הנתינ"_s)}})
    // Investigation, bills, judgment and free text.
    << mailLine(u"03"_s, u"5000"_s, {{u"TIK_NUM"_s, tik}, {u"FLD_02"_s, num(20000000 + i, 9)}, {u"H_NUM"_s, "01"},
                              {u"LISHKA_HOK"_s, "01"}, {u"NUM_HAH_RA"_s, num(i, 10)}, {u"TIK_NUM_HA"_s, num(i, 10)},
                              {u"RASHAM_NAM"_s, dos(u"ןהכ הנד"_s)}, {u"STATUS_BIZ"_s, "1"}, {u"HAH_DT"_s, d2}})
    << mailLine(u"12"_s, u"5000"_s, {{u"TIK_NUM"_s, tik}, {u"SHTAR_NUM"_s, num(i, 10)}, {u"SHTAR_DT"_s, d1},
                              {u"SHTAR_SCHO"_s, amount}, {u"BANK_NUM"_s, "12"}, {u"SNIF_NUM"_s, "600"},
                              {u"HESHB_NUM"_s, "0000123456"}})
    << mailLine(u"13"_s, u"5000"_s, {{u"TIK_NUM"_s, tik}, {u"BMSH_K"_s, "02"}, {u"BM_TIK_NUM"_s, num(i, 15)},
                              {u"YEAR"_s, "2019"}, {u"PD_DT"_s, d1}, {u"PD_K"_s, "1"}, {u"BM_SUG_TIK"_s, dos(u"א\"ת"_s)}})
    << mailLine(u"14"_s, u"5000"_s, {{u"TIK_NUM"_s, tik}, {u"MELEL_1"_s, dos(u"הקיתה תא רוגסל השקב הלבקתה"_s)},
                              {u"MELEL_2"_s, dos(u"2021 סרמב 15 דע םולשת"_s)}, {u"ASE_K"_s, "1"}})
    // Assets.
    << mailLine(u"15"_s, u"6000"_s, {{u"TIK_NUM"_s, tik}, {u"K_SHTAR"_s, "1"}, {u"NUM_SHTAR"_s, num(i, 10)},
                              {u"DT_SHTAR"_s, d1}, {u"HOV_SHTAR"_s, amount}, {u"K_NEHES"_s, "2"}})
    << mailLine(u"16"_s, u"6000"_s, {{u"TIK_NUM"_s, tik}, {u"NUM_IN_TIK"_s, "01"}, {u"NUM_RECHEV"_s, num(1234567 + i, 7)},
                              {u"TYPE_RECHEV"_s, dos(u"הדזמ"_s)}})
    << mailLine(u"17"_s, u"6000"_s, {{u"TIK_NUM"_s, tik}, {u"NUM_IN_TIK"_s, "01"}, {u"GUSH"_s, num(6000 + i % 900, 5)},
                              {u"HELKA"_s, num(i % 300, 5)}, {u"1_HELKA"_s, "0000001"}, {u"2_HELKA"_s, "0000004"}})
    // A notice and an information item.
    << mailLine(u"20"_s, u"7000"_s, {{u"HODA_NUM"_s, num(i, 8)}, {u"LINE_NUM"_s, "001"}, {u"HODA_DT"_s, d2}, {u"TIK_NUM"_s, tik},
                              {u"ALICH_NUM"_s, alich}, {u"H_NUM"_s, "01"}, {u"SCHOM"_s, amount},
                              {u"MELEL_HOD"_s, dos(u"2021/01/03 םויב הלחה בוכיעה וצ תאצמה לע העדוה"_s)}})
    << mailLine(u"21"_s, u"8000"_s, {{u"TIK_NUM"_s, tik}, {u"ALICH_NUM"_s, alich}, {u"SUG_MEIDA"_s, num(1 + i % 3, 2)},
                              // kind 1
                              {u"MIKUD"_s, "31000"}, {u"ISHUV"_s, city}, {u"ADDRESS"_s, street},
                              // kind 3 (over the same columns; a line of kind 1 reads them as its own)
                              {u"MAAMAD"_s, "02"}});
  return l;
}

// The lines of as many files as it takes, cut at `count` lines.
inline QByteArrayList mailLinesOfFiles(int count) {
  QByteArrayList lines;
  // The size is tested before a whole file is added, so the list can overshoot by up to 20 lines:
  // a count of 50 takes three files, 63 lines.
  for (int i = 0; lines.size() < count; ++i) lines << fileLines(i);
  // Only ever shortens, since the loop ends with at least `count` lines. The last file may lose
  // its tail: with 50 it keeps its first eight lines and stops inside the 3000 run. A count of
  // zero gives an empty list.
  lines.resize(count);
  return lines;
}

}  // namespace gvia::bench
