#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <utility>

#include "ConversionFixtures.h"
#include "SecondWorkstation.h"
#include "TestSupport.h"
#include "clients/ClientFiles.h"
#include "comm/transmit/FileOpening.h"
#include "conversion/RashotShedorImport.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/errors/GviaError.h"
#include "core/input/NumberText.h"
#include "core/readers/XlsSheet.h"
#include "files/FileNumbers.h"
#include "files/TikRecord.h"
#include "schema/builders/StarterCodes.h"

namespace gvia::test {
namespace {

using namespace Qt::StringLiterals;

// The broadcasting body's list as an Excel 97 workbook, written by xlwt (Debian's
// python3-xlwt) from the columns the import reads: titles, then one row per debtor.
const char* kWriter = R"PY(
import sys, datetime, xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('debts')
dates = xlwt.easyxf(num_format_str='dd/mm/yyyy')
for c in range(22):
    ws.write(0, c, 'col%d' % c)
rows = [
    [1, 'KISHOR-1234567890', 'משה', 'כהן', '03-1', None, '111', '222', 'רבקה', 'כהן', 'תל אביב יפו המרכזית',
     'הרצל', 12, 'ב', 4, '6100000', '050-1', '050-2', '03-2', None, 1500.5, datetime.date(2006, 3, 1)],
    [2, 'K2', 'דן', 'לוי', None, None, '333', None, None, None, 'חיפה',
     'הגפן', 0, None, 0, None, None, None, None, None, None, None],
]
for r, row in enumerate(rows, start=1):
    for c, v in enumerate(row):
        if v is None:
            continue
        if isinstance(v, datetime.date):
            ws.write(r, c, v, dates)
        else:
            ws.write(r, c, v)
wb.save(sys.argv[1])
)PY";

// A list as the sheet reader gives it: the titles, and `count` rows of the list's width, each
// filled in by `fill` with its index.
XlsSheet listOf(int count, const std::function<void(int, QVariantList&)>& fill) {
  XlsSheet sheet;
  for (int c = 0; c < kRashotShedorColumns; ++c) sheet.titles << u"col%1"_s.arg(c);
  for (int i = 0; i < count; ++i) {
    QVariantList row(kRashotShedorColumns);
    fill(i, row);
    sheet.rows << row;
  }
  return sheet;
}

class RashotShedorTest : public OfficeTest {
 protected:
  // The office's action lists, which the list's files' actions stand under.
  void SetUp() override {
    OfficeTest::SetUp();
    FillStarterCodes(mainDb());
  }
  QString workbook() { return writeXls(kWriter, path(u"debts.xls"_s)); }
  QStringList rows(const QString& sql) {
    QStringList out;
    const Recordset rs = Database::open(mainDb()).query(sql);
    for (const QVariantList& r : rs.rows()) {
      QStringList cells;
      for (const QVariant& v : r) cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
      out << cells.join(u'|');
    }
    return out;
  }
};

TEST_F(RashotShedorTest, EveryRowOfTheListBecomesAFixedSumFileOfTheClient) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME, CITY) VALUES ('000007', 'רשות', 'השידור', 'ירושלים')"_s);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000041', '07')"_s);
  const XlsSheet sheet = XlsSheet::read(workbook());
  ASSERT_EQ(sheet.titles.size(), 22);
  ASSERT_EQ(sheet.rows.size(), 2) << "the titles row is no record, and no record is lost";
  const RashotShedorResult r = ImportRashotShedor(mainDb(), sheet, u"000007"_s, u"000077"_s, 150);
  EXPECT_EQ(r.created, 2);
  EXPECT_EQ(rows(u"SELECT TikNum, Sog_Tik, KISHOR, AodNum, LAKOHNUM FROM TIKIM WHERE TikNum > '000041' ORDER BY 1"_s),
            (QStringList{u"000042|07|KISHOR-12345|000077|000007"_s, u"000043|07|K2|000077|000007"_s}));
  EXPECT_EQ(rows(u"SELECT TIKNUM, NUMINTIK, LNAME, FNAME, CITY FROM ZOCIM WHERE TIKNUM = '000042'"_s),
            QStringList{u"000042|01|רשות|השידור|ירושלים"_s});
  EXPECT_EQ(rows(u"SELECT NUMINTIK, FNAME, LNAME, ID, CITY, STREET, STNUM, MIKUD, TEL1, TEL2, TEL3 FROM HIAVIM "
                 "WHERE TIKNUM = '000042' ORDER BY NUMINTIK"_s),
            (QStringList{u"01|משה|כהן|111|תל אביב יפו המר|הרצל 12/4 כ. ב||6100000|050-1|050-2|03-1"_s,
                         u"02|רבקה|כהן|222|תל אביב יפו המר|||6100000|050-1|050-2|03-2"_s}));
  EXPECT_EQ(rows(u"SELECT NUMINTIK, STREET, STNUM FROM HIAVIM WHERE TIKNUM = '000043' ORDER BY NUMINTIK"_s),
            QStringList{u"01|הגפן|"_s})
      << "house number and apartment 0: the street alone; no second debtor where the row names none";
  EXPECT_EQ(rows(u"SELECT TIKNUM, SCHOM, KERENDATE, SHITAHISH FROM KRANOT_KATZOV"_s),
            QStringList{u"000042|1500.5|2006-03-01|0"_s})
      << "no principal sum for a row without one";
  EXPECT_EQ(rows(u"SELECT TikNum, NUMINTIK, CODEPEOLA, HiavNum, Scom, TARPEOLA FROM PEOLOT ORDER BY TikNum"_s),
            (QStringList{u"000042|00001|086|00|150|2006-03-01"_s, u"000043|00001|086|00|150|"_s}));
}

// The reports select active files by SIMON1: every file the list makes is stored active.
TEST_F(RashotShedorTest, TheFilesOfTheListAreStoredActive) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000007', 'רשות', 'השידור')"_s);
  ImportRashotShedor(mainDb(), XlsSheet::read(workbook()), u"000007"_s, u"000077"_s, 150);
  EXPECT_EQ(rows(u"SELECT TikNum, SIMON1 FROM TIKIM ORDER BY TikNum"_s),
            (QStringList{u"000001|0"_s, u"000002|0"_s}));
}

// A long list is written in steps of whole files. A file another workstation opens between two
// steps keeps its number, and the list's files number on after it. The import is then cut
// short; the next import takes out what it left, and only that.
TEST_F(RashotShedorTest, ALongListLetsAnotherWorkstationOpenAFileAndAnImportCutShortIsTakenOutByTheNext) {
  SecondWorkstation second;
  const SmallImportSteps small(100);
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000007', 'רשות')"_s);
  const int debtors = 60;
  const XlsSheet sheet = listOf(debtors, [](int i, QVariantList& row) {
    row[1] = u"K%1"_s.arg(i);
    row[3] = u"חייב %1"_s.arg(i);
    row[20] = 100.0;
    row[21] = QDate(2006, 3, 1);
  });
  QString theirs;
  struct CutShort {};
  EXPECT_THROW(ImportRashotShedor(mainDb(), sheet, u"000007"_s, u"000001"_s, 50,
                                  [&] {
                                    second.run([&] {
                                      TikRecord file;
                                      file.TikNum = NextTikNum(mainDb());
                                      file.Sog_Tik = u"01"_s;
                                      if (AddTik(mainDb(), file) == TikSave::Saved) theirs = file.TikNum;
                                    });
                                    throw CutShort{};
                                  }),
               CutShort);
  ASSERT_FALSE(theirs.isEmpty()) << "the other workstation opened its file between two steps";
  const int cut = theirs.toInt() - 1;
  EXPECT_GT(cut, 0);
  EXPECT_LT(cut, debtors);

  const RashotShedorResult r = ImportRashotShedor(mainDb(), sheet, u"000007"_s, u"000001"_s, 50);
  EXPECT_EQ(r.created, debtors);
  EXPECT_EQ(r.takenOut, cut * 6) << "each file the cut import wrote, in its six rows";
  EXPECT_EQ(r.firstTikNum, formatNumber(theirs.toInt() + 1, u"000000"_s));
  EXPECT_EQ(rows(u"SELECT Sog_Tik, COUNT(*), MIN(TikNum) FROM TIKIM GROUP BY Sog_Tik ORDER BY Sog_Tik"_s),
            (QStringList{u"01|1|%1"_s.arg(theirs), u"07|%1|%2"_s.arg(debtors).arg(r.firstTikNum)}));
  EXPECT_EQ(rows(u"SELECT (SELECT COUNT(*) FROM ZOCIM), (SELECT COUNT(*) FROM HIAVIM), "
                 "(SELECT COUNT(*) FROM KRANOT_KATZOV), (SELECT COUNT(*) FROM PEOLOT)"_s),
            QStringList{u"%1|%1|%1|%1"_s.arg(debtors)});
}

// A payer without a second debtor gets none: a debtor 02 with the payer's city and phones and no
// name or identity would go to the Execution Office as a second execution file against nobody.
// Any one of the second debtor's own columns (identity, first or last name, phone) makes one.
TEST_F(RashotShedorTest, ASecondDebtorIsWrittenAndSentOnlyWhereTheRowNamesOne) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000007', 'רשות')"_s);
  const XlsSheet sheet = listOf(5, [](int i, QVariantList& row) {
    row[1] = u"K%1"_s.arg(i);
    row[3] = u"כהן"_s;
    row[6] = u"123456782"_s;
    row[10] = u"חיפה"_s;
    row[16] = u"04-8123456"_s;
    row[20] = 420.0;
    row[21] = QDate(2024, 1, 1);
    const int own[] = {-1, 7, 8, 9, 18};  // the first row names no second debtor
    if (own[i] >= 0) row[own[i]] = u" 2 "_s;
    if (i == 0) row[17] = u"04-9999999"_s;  // a column the two debtors share
  });
  ImportRashotShedor(mainDb(), sheet, u"000007"_s, u"000001"_s, 0);
  EXPECT_EQ(rows(u"SELECT TIKNUM FROM HIAVIM WHERE NUMINTIK = '02' ORDER BY TIKNUM"_s),
            (QStringList{u"000002"_s, u"000003"_s, u"000004"_s, u"000005"_s}));
  QList<QByteArray> lines;
  try {
    lines = requestLines(mainDb(), {u"000001"_s});
  } catch (const GviaError& e) {
    FAIL() << e.description().toStdString();
  }
  const QList<QByteArray> debtors = recordsOfKind(lines, "03");
  ASSERT_EQ(debtors.size(), 1) << "the payer alone";
  EXPECT_EQ(debtors[0].mid(34, 9), "123456782");
}

// A credit row of the list (a sum below zero) opens no file: it is named with its row, and the
// other rows are imported. A payer whose identity the list writes with a dash is sent to the
// Execution Office by its digits, beside the others.
TEST_F(RashotShedorTest, ACreditRowOpensNoFileAndADashedIdentityGoesAsItsDigits) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000007', 'רשות')"_s);
  const QVariant ids[] = {u"123456782"_s, u"51-234567"_s, u"023456789"_s};
  const double sums[] = {420.0, 300.0, -150.0};
  const XlsSheet sheet = listOf(3, [&](int i, QVariantList& row) {
    row[1] = u"K%1"_s.arg(i);
    row[3] = u"כהן"_s;
    row[6] = ids[i];
    row[20] = sums[i];
    row[21] = QDate(2024, 1, 1);
  });
  const RashotShedorResult result = ImportRashotShedor(mainDb(), sheet, u"000007"_s, u"000001"_s, 0);
  EXPECT_EQ(result.created, 2);
  EXPECT_EQ(result.credits, QStringList{u"שורה 4 (קישור K2): -150"_s});
  EXPECT_TRUE(result.message().contains(u"שורה 4 (קישור K2): -150"_s)) << result.message().toStdString();
  EXPECT_EQ(rows(u"SELECT COUNT(*) FROM KRANOT_KATZOV WHERE SCHOM < 0"_s), QStringList{u"0"_s});
  QList<QByteArray> lines;
  try {
    lines = requestLines(mainDb(), {u"000001"_s, u"000002"_s});
  } catch (const GviaError& e) {
    FAIL() << e.description().toStdString();
  }
  QStringList identities;
  for (const QByteArray& debtor : recordsOfKind(lines, "03")) identities << QString::fromLatin1(debtor.mid(34, 9));
  EXPECT_EQ(identities, (QStringList{u"123456782"_s, u"051234567"_s}));
}

// An import cut short and taken in again keeps the files the office worked on since: a payment
// recorded on one, the execution-office number typed into another. They stay as the office left
// them, are named, and their rows of the list are passed over as taken in before; the rest of
// what the cut import wrote gives way to the new import.
TEST_F(RashotShedorTest, TakenInAgainAfterACutTheFilesTheOfficeWorkedOnStay) {
  const SmallImportSteps small(100);
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000007', 'רשות')"_s);
  const int debtors = 60;
  const XlsSheet sheet = listOf(debtors, [](int i, QVariantList& row) {
    row[1] = u"K%1"_s.arg(i);
    row[3] = u"חייב %1"_s.arg(i);
    row[20] = 100.0;
    row[21] = QDate(2006, 3, 1);
  });
  struct CutShort {};
  EXPECT_THROW(ImportRashotShedor(mainDb(), sheet, u"000007"_s, u"000001"_s, 50, [] { throw CutShort{}; }), CutShort);
  const int cut = Database::open(mainDb()).scalar(u"SELECT COUNT(*) FROM TIKIM"_s).toInt();
  ASSERT_GT(cut, 3);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, Scom, TARPEOLA)"
          " VALUES ('000001', '00002', '080', '01', 100, '2006-04-01')"_s);
  mainSql(u"UPDATE TIKIM SET TikHozlp = '0312345678' WHERE TikNum = '000003'"_s);

  const RashotShedorResult r = ImportRashotShedor(mainDb(), sheet, u"000007"_s, u"000001"_s, 50);
  EXPECT_EQ(r.keptFiles, (QStringList{u"000001"_s, u"000003"_s}));
  EXPECT_EQ(r.takenOut, (cut - 2) * 6) << "the files not worked on, each in its six rows";
  EXPECT_EQ(r.created, debtors - 2);
  ASSERT_EQ(r.skipped.size(), 2);
  EXPECT_EQ(r.skipped[0].tikNum, u"000001"_s);
  EXPECT_EQ(r.skipped[1].tikNum, u"000003"_s);
  EXPECT_TRUE(r.message().contains(u"000001, 000003"_s)) << r.message().toStdString();
  EXPECT_EQ(rows(u"SELECT TikNum, KISHOR FROM TIKIM WHERE TikNum IN ('000001', '000003') ORDER BY 1"_s),
            (QStringList{u"000001|K0"_s, u"000003|K2"_s}));
  EXPECT_EQ(rows(u"SELECT TikNum, CODEPEOLA, Scom FROM PEOLOT WHERE TikNum = '000001' ORDER BY NUMINTIK"_s),
            (QStringList{u"000001|086|50"_s, u"000001|080|100"_s}));
  EXPECT_EQ(rows(u"SELECT TikNum FROM TIKIM WHERE TikHozlp = '0312345678'"_s), QStringList{u"000003"_s});
  EXPECT_EQ(rows(u"SELECT COUNT(*), COUNT(DISTINCT KISHOR) FROM TIKIM"_s), QStringList{u"60|60"_s})
      << "each row of the list in one file";
  EXPECT_EQ(rows(u"SELECT COUNT(*) FROM PEOLOT WHERE CODEPEOLA = '086'"_s), QStringList{u"60"_s});
}

// The expenses go on every file as an action 086 of the fixed-sum type's list: an office that
// took 086 out of that list has the whole list refused by name before any file is opened,
// rather than files whose expenses no card counts. Without expenses the list is taken in.
TEST_F(RashotShedorTest, ExpensesUnderACodeTheListLacksRefuseTheWholeList) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000007', 'רשות')"_s);
  mainSql(u"DELETE FROM SOGPEOLA WHERE SOG_TIK = '01' AND CODE = '086'"_s);
  const XlsSheet sheet = listOf(3, [](int i, QVariantList& row) {
    row[1] = u"K%1"_s.arg(i);
    row[3] = u"כהן"_s;
    row[20] = 100.0;
    row[21] = QDate(2006, 3, 1);
  });
  try {
    ImportRashotShedor(mainDb(), sheet, u"000007"_s, u"000001"_s, 50);
    ADD_FAILURE() << "the list was taken in with its expenses under a code the list lacks";
  } catch (const GviaError& e) {
    EXPECT_TRUE(e.description().contains(u"086"_s) && e.description().contains(u"(01)"_s))
        << e.description().toStdString();
  }
  EXPECT_EQ(rows(u"SELECT COUNT(*) FROM TIKIM"_s), QStringList{u"0"_s});
  EXPECT_EQ(rows(u"SELECT COUNT(*) FROM PEOLOT"_s), QStringList{u"0"_s});
  EXPECT_EQ(ImportRashotShedor(mainDb(), sheet, u"000007"_s, u"000001"_s, 0).created, 3);
}

// A second workstation that imports a list while one is being imported is refused in Hebrew:
// it would take out the steps the first has written as those of an import cut short.
TEST_F(RashotShedorTest, ASecondWorkstationImportingMeanwhileIsRefusedAndEachRowMakesOneFile) {
  SecondWorkstation second;
  const SmallImportSteps small(60);
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000007', 'רשות')"_s);
  const int debtors = 60;
  const XlsSheet sheet = listOf(debtors, [](int i, QVariantList& row) {
    row[1] = u"K%1"_s.arg(i);
    row[20] = 100.0 + i;
    row[21] = QDate(2006, 3, 1);
  });
  QString told;
  bool once = false;
  const RashotShedorResult r = ImportRashotShedor(mainDb(), sheet, u"000007"_s, u"000001"_s, 0, [&] {
    if (std::exchange(once, true)) return;
    second.run([&] {
      try {
        ImportRashotShedor(mainDb(), sheet, u"000007"_s, u"000001"_s, 0);
        told = u"imported"_s;
      } catch (const GviaError& e) {
        told = e.description();
      }
    });
  });
  ASSERT_TRUE(once) << "the import ran in one step";
  EXPECT_TRUE(told.startsWith(u"תחנה אחרת קולטת כעת"_s)) << told.toStdString();
  EXPECT_EQ(r.created, debtors);
  EXPECT_EQ(rows(u"SELECT COUNT(*) || '/' || COUNT(DISTINCT KISHOR) FROM TIKIM WHERE Sog_Tik = '07'"_s),
            QStringList{u"%1/%1"_s.arg(debtors)});
}

// A row of a list taken in before opens no second file; the debt is its sum and its date, so
// next year's list billing the same payer the same fee opens a new one. The payer is the same
// whether the sheet wrote the identity number with its leading zero or without.
TEST_F(RashotShedorTest, ARowTakenInBeforeIsTheSameDebtOfTheSameDate) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000007', 'רשות')"_s);
  const auto list = [](const QVariant& id, const QDate& date) {
    return listOf(1, [&](int, QVariantList& row) {
      row[1] = u"K1"_s;
      row[3] = u"כהן"_s;
      row[6] = id;
      row[20] = 345.0;
      row[21] = date;
    });
  };
  const struct {
    const char* name;
    XlsSheet sheet;
    int created;
  } cases[]{
      {"the first list", list(u"011111111"_s, QDate(2006, 3, 1)), 1},
      {"the same list again", list(u"011111111"_s, QDate(2006, 3, 1)), 0},
      {"the same row, the identity number without its zero", list(11111111.0, QDate(2006, 3, 1)), 0},
      {"next year's list", list(u"011111111"_s, QDate(2007, 3, 1)), 1},
      {"next year's list again", list(u"011111111"_s, QDate(2007, 3, 1)), 0},
  };
  for (const auto& c : cases) {
    const RashotShedorResult r = ImportRashotShedor(mainDb(), c.sheet, u"000007"_s, u"000077"_s, 0);
    EXPECT_EQ(r.created, c.created) << c.name;
    EXPECT_EQ(r.skipped.size(), 1 - c.created) << c.name;
  }
  EXPECT_EQ(rows(u"SELECT TIKNUM, SCHOM, KERENDATE FROM KRANOT_KATZOV ORDER BY TIKNUM"_s),
            (QStringList{u"000001|345|2006-03-01"_s, u"000002|345|2007-03-01"_s}));
}

TEST_F(RashotShedorTest, AnIdentityCellWithBlanksIsStoredTrimmedAndTheRowIsKnownAgain) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000007', 'רשות')"_s);
  const QStringList ids{u"\t11111111"_s, u"22222222\r\n"_s, u"\u00A0333333333"_s, u"44444444\n"_s,
                        u"555555555"_s, u"\u2003AB1\t"_s};
  const XlsSheet sheet = listOf(int(ids.size()), [&](int i, QVariantList& row) {
    row[1] = u"K%1"_s.arg(i);
    row[3] = u"כהן"_s;
    row[6] = ids[i];
    row[7] = ids[i];
    row[20] = 100.0 + i;
    row[21] = QDate(2006, 3, 1);
  });
  const RashotShedorResult first = ImportRashotShedor(mainDb(), sheet, u"000007"_s, u"000077"_s, 0);
  EXPECT_EQ(first.created, 6);
  const RashotShedorResult again = ImportRashotShedor(mainDb(), sheet, u"000007"_s, u"000077"_s, 0);
  EXPECT_EQ(again.created, 0);
  EXPECT_EQ(again.skipped.size(), 6);
  EXPECT_EQ(rows(u"SELECT count(*) FROM TIKIM"_s), QStringList{u"6"_s});
  // Stored as read, blanks aside: neither padded nor cut.
  EXPECT_EQ(rows(u"SELECT DISTINCT ID FROM HIAVIM ORDER BY TIKNUM"_s),
            (QStringList{u"11111111"_s, u"22222222"_s, u"333333333"_s, u"44444444"_s, u"555555555"_s, u"AB1"_s}));
}

// The client, kept by an older edition with blanks about its identity number, is each file's
// creditor with the number in its stored form.
TEST_F(RashotShedorTest, AnOlderClientsIdentityKeptWithBlanksIsStoredTrimmedOnTheCreditor) {
  allowInData(DataRule::IdentityForm, "an older client's number kept with blanks about it");
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, ID) VALUES ('000007', 'רשות', ' 500100200\t')"_s);
  const XlsSheet sheet = listOf(2, [&](int i, QVariantList& row) {
    row[1] = u"K%1"_s.arg(i);
    row[3] = u"כהן"_s;
    row[6] = u"1111111%1"_s.arg(i);
    row[20] = 100.0 + i;
    row[21] = QDate(2006, 3, 1);
  });
  EXPECT_EQ(ImportRashotShedor(mainDb(), sheet, u"000007"_s, u"000077"_s, 0).created, 2);
  EXPECT_EQ(rows(u"SELECT DISTINCT ID FROM ZOCIM"_s), QStringList{u"500100200"_s});
}

// A row taken in before is known by what the import read of it, not by the file's values: the
// office corrects the sum, the payer's identity number or the link number of the file the row
// made, and the same list taken in again opens no second file for the debt.
TEST_F(RashotShedorTest, ARowTakenInBeforeIsKnownAfterTheOfficeCorrectsItsFile) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000007', 'רשות')"_s);
  const struct {
    const char* name;
    const char* correction;  // run on the file the row made, bound to its number
  } cases[] = {
      {"the sum corrected", "UPDATE KRANOT_KATZOV SET SCHOM = 400 WHERE TIKNUM = ?"},
      {"the payer's identity number corrected", "UPDATE HIAVIM SET ID = '011111112' WHERE TIKNUM = ?"},
      {"the link number corrected", "UPDATE TIKIM SET KISHOR = 'L9' WHERE TikNum = ?"},
  };
  int serial = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const XlsSheet sheet = listOf(1, [&](int, QVariantList& row) {
      row[1] = u"L%1"_s.arg(++serial);
      row[3] = u"כהן"_s;
      row[6] = u"011111111"_s;
      row[20] = 420.0;
      row[21] = QDate(2024, 1, 1);
    });
    const RashotShedorResult first = ImportRashotShedor(mainDb(), sheet, u"000007"_s, u"000077"_s, 0);
    ASSERT_EQ(first.created, 1);
    mainSql(QString::fromLatin1(c.correction), {first.firstTikNum});
    const RashotShedorResult again = ImportRashotShedor(mainDb(), sheet, u"000007"_s, u"000077"_s, 0);
    EXPECT_EQ(again.created, 0);
    EXPECT_EQ(again.skipped.size(), 1);
    if (!again.skipped.isEmpty()) {
      EXPECT_EQ(again.skipped.first().tikNum, first.firstTikNum);
    }
  }
  EXPECT_EQ(rows(u"SELECT count(*) FROM TIKIM"_s), QStringList{u"3"_s});
}

// A file a list opened before its rows were kept with their files is known by its own values,
// found among the client's files by its link number, or by the client where the row has none.
TEST_F(RashotShedorTest, AFileOpenedBeforeTheRowsWereKeptIsKnownWithOrWithoutALinkNumber) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000007', 'רשות'), ('000008', 'עירייה')"_s);
  struct Row {
    QVariant kishor;
    const char* id;
    double sum;
  };
  const auto list = [](const QList<Row>& rows) {
    return listOf(int(rows.size()), [&](int i, QVariantList& row) {
      row[1] = rows[i].kishor;
      row[3] = u"כהן"_s;
      row[6] = QString::fromLatin1(rows[i].id);
      row[20] = rows[i].sum;
      row[21] = QDate(2006, 3, 1);
    });
  };
  // Another client's file of the same link number and payer is no file of this list.
  ImportRashotShedor(mainDb(), list({{u"K1"_s, "011111111", 345}}), u"000008"_s, u"000077"_s, 0);
  const RashotShedorResult before = ImportRashotShedor(
      mainDb(), list({{u"K3"_s, "033333333", 100}, {u"K1"_s, "011111111", 345}, {QVariant(), "022222222", 200}}),
      u"000007"_s, u"000077"_s, 0);
  ASSERT_EQ(before.created, 3);
  mainSql(u"DELETE FROM LIST_ROWS_TAKEN"_s);
  const RashotShedorResult again = ImportRashotShedor(mainDb(),
                                                      list({{QVariant(), "022222222", 200},
                                                            {u"K1"_s, "011111111", 345},
                                                            {QVariant(), "044444444", 200},
                                                            {u"K3"_s, "033333333", 101},
                                                            {u"K1"_s, "011111111", 346}}),
                                                      u"000007"_s, u"000077"_s, 0);
  EXPECT_EQ(again.created, 3) << "another payer without a link number, and two other sums";
  QStringList skipped;
  for (const RashotShedorSkip& s : again.skipped) skipped << u"%1:%2"_s.arg(s.sheetRow).arg(s.tikNum);
  EXPECT_EQ(skipped, (QStringList{u"2:000004"_s, u"3:000003"_s}));
}

// An identity cell a Hebrew sheet or a copied text marks with invisible format marks, or writes
// in full-width digits, is the same payer: stored without them, and its row known again
// whichever way the next list writes it.
TEST_F(RashotShedorTest, AnIdentityCellWithFormatMarksOrFullWidthDigitsIsThePlainNumber) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000007', 'רשות')"_s);
  const QStringList plain{u"011111111"_s, u"22222222"_s, u"333333333"_s, u"044444444"_s,
                          u"55555555"_s,  u"666666666"_s, u"77777777"_s};
  const QStringList marked{u"\u200E011111111"_s,
                           u"\u200F22222222\u200F"_s,
                           u"3333\u200B33333"_s,
                           u"\uFEFF044444444"_s,
                           u"\u206055555555"_s,
                           u"\uFF16\uFF16\uFF16\uFF16\uFF16\uFF16\uFF16\uFF16\uFF16"_s,
                           u"\u202B77777777\u202C"_s};
  const auto list = [](const QStringList& ids) {
    return listOf(int(ids.size()), [&](int i, QVariantList& row) {
      row[1] = u"K%1"_s.arg(i);
      row[3] = u"כהן"_s;
      row[6] = ids[i];
      row[20] = 100.0 + i;
      row[21] = QDate(2024, 1, 1);
    });
  };
  const struct {
    const char* name;
    QStringList ids;
    int created;
  } runs[] = {{"marked", marked, 7}, {"plain", plain, 0}, {"marked again", marked, 0}};
  for (const auto& run : runs) {
    const RashotShedorResult r = ImportRashotShedor(mainDb(), list(run.ids), u"000007"_s, u"000077"_s, 0);
    EXPECT_EQ(r.created, run.created) << run.name;
  }
  QStringList stored = plain;
  stored[5] = u"666666666"_s;
  EXPECT_EQ(rows(u"SELECT ID FROM HIAVIM ORDER BY TIKNUM"_s), stored);
}

// A list of 25 payers taken in, then taken in again with their identity numbers written other
// ways (a dash before the check digit, blanks in groups, a no-break space, a minus sign, a maqaf,
// the leading zero dropped, and characters that show nothing): no payer gets a second file,
// though a number differing by one digit is another payer. A row a list import kept before its
// key read separators ("98765432-1" as it stood) is known too.
TEST_F(RashotShedorTest, AListTakenInAgainWithItsIdentitiesWrittenOtherWaysOpensNoFileTwice) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000007', 'רשות')"_s);
  QStringList plain;
  for (int i = 0; i < 25; ++i) plain << u"0%1"_s.arg(12345600 + i * 7);
  const std::function<QString(const QString&)> writings[] = {
      [](const QString& id) { return id.left(8) + u'-' + id.right(1); },
      [](const QString& id) { return id.left(3) + u' ' + id.mid(3, 3) + u' ' + id.mid(6); },
      [](const QString& id) { return id.left(4) + u'\u00A0' + id.mid(4); },
      [](const QString& id) { return id.left(2) + u'\u2212' + id.mid(2); },
      [](const QString& id) { return id.left(2) + u'\u05BE' + id.mid(2); },
      [](const QString& id) { return id.mid(1, 1) + u'-' + id.mid(2); },
      [](const QString& id) { return id.left(3) + u'\u034F' + id.mid(3); },
      [](const QString& id) { return id + u'\uFE0F'; },
      [](const QString& id) { return u'\u3164' + id; },
      [](const QString& id) { return id.left(5) + u"\U000E0020"_s + id.mid(5); },
      [](const QString& id) { return id.left(5) + u'\u00AD' + id.mid(5); },
      [](const QString& id) { return id.left(1) + u'\u2013' + id.mid(1, 7) + u'/' + id.right(1); },
  };
  const auto list = [](const QStringList& ids) {
    return listOf(int(ids.size()), [&](int i, QVariantList& row) {
      row[1] = u"K%1"_s.arg(i);
      row[3] = u"כהן"_s;
      row[6] = ids[i];
      row[20] = 100.0 + i;
      row[21] = QDate(2024, 1, 1);
    });
  };
  ASSERT_EQ(ImportRashotShedor(mainDb(), list(plain), u"000007"_s, u"000077"_s, 0).created, 25);
  QStringList other;
  for (qsizetype i = 0; i < plain.size(); ++i) other << writings[i % std::size(writings)](plain[i]);
  const RashotShedorResult again = ImportRashotShedor(mainDb(), list(other), u"000007"_s, u"000077"_s, 0);
  EXPECT_EQ(again.created, 0);
  EXPECT_EQ(again.skipped.size(), 25);
  EXPECT_EQ(rows(u"SELECT count(*) FROM TIKIM"_s), QStringList{u"25"_s});

  // One digit other is another payer.
  QStringList changed = other;
  changed[0] = u"01234560-1"_s;
  EXPECT_EQ(ImportRashotShedor(mainDb(), list(changed), u"000007"_s, u"000077"_s, 0).created, 1);

  // A row kept with the number as the sheet wrote it, by an import before this key.
  const RashotShedorResult older = ImportRashotShedor(mainDb(), list({u"98765432-1"_s}), u"000007"_s, u"000077"_s, 0);
  ASSERT_EQ(older.created, 1);
  mainSql(u"UPDATE LIST_ROWS_TAKEN SET ID = '98765432-1' WHERE TIKNUM = ?"_s, {older.firstTikNum});
  mainSql(u"UPDATE HIAVIM SET ID = '111111118' WHERE TIKNUM = ?"_s, {older.firstTikNum});
  EXPECT_EQ(ImportRashotShedor(mainDb(), list({u"987654321"_s}), u"000007"_s, u"000077"_s, 0).created, 0);
}

// A file the list makes is not opened at the Execution Office yet: it stands in the list of files
// to open and among the client's files not opened, as one the bank conversion makes; so do the
// files an earlier import stored without any number.
TEST_F(RashotShedorTest, TheFilesOfTheListStandAmongTheFilesToOpen) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000007', 'רשות')"_s);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TARKAB, TikHozlp) VALUES"
          " ('000011', '07', '000007', '2020-01-01', NULL), ('000012', '07', '000007', '2020-01-01', ''),"
          " ('000013', '07', '000007', '2020-01-01', '0112345145')"_s);
  const XlsSheet sheet = listOf(1, [](int, QVariantList& row) {
    row[1] = u"K1"_s;
    row[3] = u"כהן"_s;
    row[20] = 420.0;
    row[21] = QDate(2024, 1, 1);
  });
  ASSERT_EQ(ImportRashotShedor(mainDb(), sheet, u"000007"_s, u"000077"_s, 0).created, 1);
  const auto numbers = [](const Recordset& rs, const QString& column) {
    QStringList out;
    for (const QVariantList& r : rs.rows())
      if (const QString n = r.value(rs.fieldIndex(column)).toString(); !out.contains(n)) out << n;
    out.sort();
    return out;
  };
  const QStringList notOpened{u"000011"_s, u"000012"_s, u"000014"_s};
  EXPECT_EQ(numbers(Database::open(mainDb()).query(candidateQuery(0, false)), u"TIKNUM"_s), notOpened);
  ClientFilesFilter f;
  f.lakohNum = u"000007"_s;
  f.fromDate = QDate(1900, 1, 1);
  f.toDate = QDate(2030, 1, 1);
  f.openedAtHozlp = false;
  EXPECT_EQ(numbers(SelectClientFiles(mainDb(), f), u"TikNum"_s), notOpened);
  f.openedAtHozlp = true;
  EXPECT_EQ(numbers(SelectClientFiles(mainDb(), f), u"TikNum"_s), QStringList{u"000013"_s});
}

TEST_F(RashotShedorTest, TheComposedAddressTakesItsPartsOnlyWhenThere) {
  struct Case {
    const char* name;
    QVariantList row;
    QString address;
  };
  auto row = [](QVariant street, QVariant house, QVariant entrance, QVariant flat) {
    QVariantList r(22);
    r[11] = street;
    r[12] = house;
    r[13] = entrance;
    r[14] = flat;
    return r;
  };
  const QList<Case> cases{
      {"all parts", row(u"הרצל"_s, 12.0, u"ב"_s, 4.0), u"הרצל 12/4 כ. ב"_s},
      {"no apartment", row(u"הרצל"_s, 12.0, {}, 0.0), u"הרצל 12"_s},
      {"house and apartment 0", row(u"הרצל"_s, 0.0, u"ב"_s, 0.0), u"הרצל כ. ב"_s},
      {"apartment cell empty: a private house", row(u"הרצל"_s, 12.0, u"ב"_s, {}), u"הרצל 12 כ. ב"_s},
      {"house number cell empty", row(u"הרצל"_s, {}, {}, 4.0), u"הרצל/4"_s},
      {"a house number with a letter", row(u"הרצל"_s, u"12א"_s, {}, 0.0), u"הרצל 12א"_s},
      {"nothing there", row({}, {}, {}, {}), QString()},
  };
  for (const Case& c : cases) EXPECT_EQ(ComposeRashotAddress(c.row), c.address) << c.name;
}

TEST_F(RashotShedorTest, BadRowsOrAnUnknownClientWriteNothing) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000007', 'רשות')"_s);
  XlsSheet sheet = XlsSheet::read(workbook());
  EXPECT_THROW(ImportRashotShedor(mainDb(), sheet, u"000099"_s, u"000077"_s, 0), GviaError);
  sheet.rows[1][21] = u"not a date"_s;
  try {
    ImportRashotShedor(mainDb(), sheet, u"000007"_s, u"000077"_s, 0);
    ADD_FAILURE() << "a row with a bad date was imported";
  } catch (const GviaError& e) {
    EXPECT_TRUE(e.description().contains(u"שורה 3"_s)) << e.description().toStdString();
  }
  EXPECT_EQ(rows(u"SELECT COUNT(*) FROM TIKIM"_s), QStringList{u"0"_s});
}

// A list whose sums are written as text, one with the whole fraction of a double.
const char* kTextSums = R"PY(
import sys, xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('debts')
for c in range(22):
    ws.write(0, c, 'col%d' % c)
ws.write(1, 3, 'כהן')
ws.write(1, 20, '1523.3333333333333')
ws.write(2, 3, 'לוי')
ws.write(2, 20, ' 750.25 ')
wb.save(sys.argv[1])
)PY";

// A text sum is read to the agora it holds; a sum cell that is no number, or one too long to
// keep exactly, refuses the list naming its row and column, and nothing is written.
TEST_F(RashotShedorTest, TextSumsKeepTheirFractionAndABadSumIsRefusedNamingRowAndColumn) {
  allowInData(DataRule::MoneyForm, "the list's sums are taken to the bit its cells hold");
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000007', 'רשות')"_s);
  XlsSheet sheet = XlsSheet::read(writeXls(kTextSums, path(u"sums.xls"_s)));
  ASSERT_EQ(sheet.rows.size(), 2);
  ImportRashotShedor(mainDb(), sheet, u"000007"_s, u"000077"_s, 0);
  const Database db = Database::open(mainDb());
  EXPECT_EQ(db.scalar(u"SELECT SCHOM FROM KRANOT_KATZOV ORDER BY TIKNUM LIMIT 1"_s).toDouble(), 1523.3333333333333);
  EXPECT_EQ(db.scalar(u"SELECT SCHOM FROM KRANOT_KATZOV ORDER BY TIKNUM DESC LIMIT 1"_s).toDouble(), 750.25);

  sheet.rows[0][20] = u"12abc"_s;
  sheet.rows[1][20] = u"123456789012345678"_s;
  try {
    ImportRashotShedor(mainDb(), sheet, u"000007"_s, u"000077"_s, 0);
    ADD_FAILURE() << "a list with bad sums was imported";
  } catch (const GviaError& e) {
    EXPECT_TRUE(e.description().contains(u"שורה 2, הסכום בעמודה 21: \"12abc\" אינו מספר"_s))
        << e.description().toStdString();
    EXPECT_TRUE(e.description().contains(u"שורה 3, הסכום בעמודה 21: \"123456789012345678\" ארוך מדי"_s))
        << e.description().toStdString();
  }
  EXPECT_EQ(rows(u"SELECT COUNT(*) FROM TIKIM"_s), QStringList{u"2"_s});
}

TEST_F(RashotShedorTest, WorkbooksThatCannotBeReadAreRefusedWithAMessage) {
  QFile f(path(u"list.xlsx"_s));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("PK\x03\x04");
  f.close();
  EXPECT_THROW(XlsSheet::read(path(u"list.xlsx"_s)), GviaError);
  QFile g(path(u"junk.xls"_s));
  ASSERT_TRUE(g.open(QIODevice::WriteOnly));
  g.write(QByteArray(4096, char(0xD0)));
  g.close();
  EXPECT_THROW(XlsSheet::read(path(u"junk.xls"_s)), GviaError);
  EXPECT_THROW(XlsSheet::read(path(u"none.xls"_s)), GviaError);
}

}  // namespace
}  // namespace gvia::test
