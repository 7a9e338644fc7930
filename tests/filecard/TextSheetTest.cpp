#include <gtest/gtest.h>

#include <tuple>

#include "TestSupport.h"
#include "filecard/TextSheet.h"
#include "schema/builders/BankTables.h"
#include "schema/builders/TableBuilder.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

QString sp(int n) { return QString(n, u' '); }

// A type-03 file with a client, two creditors entered out of order, a judgment, two principal
// sums and three actions: an expense, a payment dated between them, and a letter without an
// amount or a mark. The expense names debtor 01, deleted since: the file has no debtor left.
class TextSheetTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    test::OfficeTest::SetUp();
    allowInData(test::DataRule::KnownParty,
                "an action of a debtor deleted since, which the sheet prints with the number it names");
    for (const char* table : {"SOGTIK", "SOGBITHZLP", "SOGKEREN", "SOGHISHOV", "SOGBITMISHPT"})
      mainSql(u"DELETE FROM %1"_s.arg(QLatin1String(table)));
    mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('03', 'פסק דין'), ('01', 'שטרות')"_s);
    mainSql(u"INSERT INTO SOGBITHZLP (CODE, NAME) VALUES ('01', 'תל אביב')"_s);
    mainSql(u"INSERT INTO SOGKEREN (CODE, NAME) VALUES ('01', 'קרן')"_s);
    mainSql(u"INSERT INTO SOGHISHOV (CODE, NAME) VALUES ('0', 'כללי')"_s);
    mainSql(u"INSERT INTO SOGBITMISHPT (CODE, NAME) VALUES ('04', 'שלום')"_s);
    mainSql(
        u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TARKAB, TikHozlp) VALUES"
        " ('000003', '03', '000012', '2024-02-03', '0112345678'), ('000004', '01', NULL, NULL, NULL)"_s);
    mainSql(
        u"INSERT INTO LAKOH (NUM, FNAME, LNAME, ID, STREET, STNUM, CITY, MIKUD) VALUES"
        " ('000012', 'דוד', 'כהן', '123', 'הרצל', '5', 'חיפה', '3100')"_s);
    mainSql(
        u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, FNAME, LNAME) VALUES ('000003', '02', 'בנק', 'ב'),"
        " ('000003', '01', 'בנק', 'א')"_s);
    mainSql(
        u"INSERT INTO PSKDIN (TikNum, SOGBITMISHPT, TIKBITMISH, Year, TARPSK, CODEPSK, KISHOR_AVODA) VALUES"
        " ('000003', '04', 1234, '2020', '2020-06-30', 2, '77')"_s);
    mainSql(
        u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN, SHITATHISHOV) VALUES"
        " ('000003', '02', 1234.56, '2010-02-01', '01', 0), ('000003', '01', 10000, '2010-01-01', '01', 0)"_s);
    mainSql(
        u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, Hatakh) VALUES ('01', '200', 'הוצאה', 'hz'),"
        " ('01', '100', 'תשלום', 'ts'), ('01', '300', 'מכתב', 's0')"_s);
    mainSql(
        u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom, TARPEOLA, HovaZcot, HiavNum) VALUES"
        " ('000003', '00001', '200', 250, '2010-01-05', 'ח', '01'),"
        " ('000003', '00002', '100', 1000, '2010-01-03', 'ז', NULL),"
        " ('000003', '00003', '300', NULL, '2010-03-01', NULL, NULL)"_s);
  }
  QList<SheetLine> sheet(std::array<bool, 8> sections, const QString& tik = u"000003"_s,
                         const QString& type = u"03"_s) {
    return BuildTextSheet(mainDb(), tik, type, QDate(2024, 5, 1), sections);
  }
  static QStringList texts(const QList<SheetLine>& lines) {
    QStringList out;
    for (const SheetLine& l : lines) out << l.text;
    return out;
  }
  static std::array<bool, 8> only(int section) {
    std::array<bool, 8> s{};
    s[section] = true;
    return s;
  }
};

TEST_F(TextSheetTest, NoSectionsGivesTheTitleAndTheDateLineAlone) {
  const QList<SheetLine> lines = sheet({});
  EXPECT_EQ(lines, (QList<SheetLine>{{u"שאילתא - 1"_s, SheetStyle::Title},
                                     {u"תאריך היום: 01/05/2024"_s, SheetStyle::DateLine},
                                     {QString(), SheetStyle::Blank},
                                     {QString(), SheetStyle::Blank}}));
}

TEST_F(TextSheetTest, FileClientCreditorsAndJudgmentLines) {
  std::array<bool, 8> s{};
  s[0] = s[1] = s[2] = s[3] = s[4] = true;
  const QStringList t = texts(sheet(s)).mid(4);
  const QString divider(65, u'_');
  const QString address = u"כתובת:   הרצל 5"_s + sp(6) + u"חיפה"_s + sp(2) + u"3100       ת.ד.:   מ. ת.ד. : "_s;
  const QStringList expected{
      u":פרטי תיק"_s, {},
      u"מס' תיק: 000003"_s + sp(9) + u"סוג תיק: פסק דין"_s + sp(11) + u"תאריך קבלה: 03/02/2024"_s + sp(11), {},
      u"מס' תיק הוצל\"פ: 0112345678"_s + sp(14) + u"לשכה: תל אביב"_s + sp(11), {},
      divider, {},
      u":פרטי לקוח"_s, {},
      u"שם: דוד כהן"_s + sp(7) + u"      ת.ז.: 123"_s, {},
      address, {},
      divider, {},
      // Creditors in number order; no debtors, so no debtors' header at all.
      u":פרטי זוכים"_s, {},
      u"מס': 01  שם: בנק א"_s + sp(7) + u"      ת.ז.: "_s, {},
      u"כתובת:    "_s + sp(6) + sp(2) + u"       ת.ד.:   מ. ת.ד. : "_s, {},
      divider, {},
      {},
      u"מס': 02  שם: בנק ב"_s + sp(7) + u"      ת.ז.: "_s, {},
      u"כתובת:    "_s + sp(6) + sp(2) + u"       ת.ד.:   מ. ת.ד. : "_s, {},
      divider, {},
      u":פרטי פס\"ד"_s, {},
      u"תיק בימ\"ש: 1234/2020"_s + sp(5) + u"מס' קישור עבודה: 77"_s + sp(5) + u"תאריך מתן פס\"ד: 30/06/2020"_s +
          sp(5), {},
      u"מס' קישור עבודה: 77"_s + sp(5) + u"סוג בית משפט: 04-שלום"_s + sp(5) + u"קוד פס\"ד: 2-פס\"ד רבני"_s + sp(5) +
          u"סוג תיק בית משפט: -"_s + sp(5), {},
      divider, {}};
  EXPECT_EQ(t, expected);
}

// A court file number kept as text (an import's first six characters of a dashed number) is
// written by the number it begins with, as the letters print it.
TEST_F(TextSheetTest, ACourtFileNumberKeptAsTextIsWrittenByItsLeadingNumber) {
  mainSql(u"UPDATE PSKDIN SET TIKBITMISH = '1234-0' WHERE TikNum = '000003'"_s);
  const QStringList t = texts(sheet(only(4)));
  EXPECT_TRUE(t.contains(u"תיק בימ\"ש: 1234/2020"_s + sp(5) + u"מס' קישור עבודה: 77"_s + sp(5) +
                         u"תאריך מתן פס\"ד: 30/06/2020"_s + sp(5)))
      << t.join(u'\n').toStdString();
}

TEST_F(TextSheetTest, PrincipalAccountAndActionsRows) {
  const QString cell = u"  |  "_s;
  const QStringList sums = texts(sheet(only(5))).mid(4);
  ASSERT_EQ(sums.size(), 5);
  EXPECT_EQ(sums[0], u":פרטי קרנות"_s);
  EXPECT_EQ(sums[1], u"  מס\"ד  |  תאריך  |     קוד  |  תאור"_s + sp(23) + u"|  סכום  |       |  שיטת חישוב  | "_s);
  EXPECT_EQ(sums[1].size(), 93);
  EXPECT_EQ(sums[3], u"ו |01  |  01/01/2010  |  01  |  קרן"_s + sp(38) + cell + sp(4) +
                         u"10000.00  |  כללי"_s + sp(36));
  // Sums in agorot: 1234.56 is seven characters, after six blanks.
  EXPECT_EQ(sums[4], u"ו |02  |  01/02/2010  |  01  |  קרן"_s + sp(38) + cell + sp(6) +
                         u"1234.56  |  כללי"_s + sp(36));

  // The account: principal rows, the expense and the payment in date order; the balance in
  // agorot.
  const QStringList account = texts(sheet(only(6))).mid(4);
  const QString noName = sp(44);
  ASSERT_EQ(account.size(), 7);
  EXPECT_EQ(account[0], u":פרטי דף חשבון"_s);
  EXPECT_EQ(account[1].size(), 89);
  EXPECT_EQ(account[3], u"ו |1   |    01/01/2010   |    000  |    "_s + noName + cell + sp(4) +
                            u"10000.00"_s + cell + u"ח"_s + sp(8) + u"10000.00"_s + sp(8));
  EXPECT_EQ(account[4], u"ו |2   |    03/01/2010   |    100  |    תשלום"_s + sp(34) + cell + sp(6) +
                            u"1000.00"_s + cell + u"ז"_s + sp(8) + u"9000.00"_s + sp(10));
  EXPECT_EQ(account[5], u"ו |3   |    05/01/2010   |    200  |    הוצאה"_s + sp(34) + cell + sp(8) +
                            u"250.00"_s + cell + u"ח"_s + sp(8) + u"9250.00"_s + sp(10));
  EXPECT_EQ(account[6], u"ו |4   |    01/02/2010   |    000  |    "_s + noName + cell + sp(6) + u"1234.56"_s +
                            cell + u"ח"_s + sp(8) + u"10484.56"_s + sp(8));
  // Building again gives the same account.
  EXPECT_EQ(texts(sheet(only(6))).mid(4), account);

  // Actions: every one, the highest number first; no amount and no mark leave their pieces out.
  const QStringList actions = texts(sheet(only(7))).mid(4);
  ASSERT_EQ(actions.size(), 6);
  EXPECT_EQ(actions[1].size(), 83);
  EXPECT_EQ(actions[3], u"ו |00003   |    01/03/2010   |    300  |    מכתב"_s + sp(36) + cell + sp(3) + cell);
  EXPECT_EQ(actions[4], u"ו |00002   |    03/01/2010   |    100  |    תשלום"_s + sp(34) + cell + sp(6) +
                            u"1000.00"_s + cell + u"ז"_s + cell);
  EXPECT_EQ(actions[5], u"ו |00001   |    05/01/2010   |    200  |    הוצאה"_s + sp(34) + cell + sp(8) +
                            u"250.00"_s + cell + u"ח"_s + cell + u"01"_s + cell);
}

// A general principal's kind is one of its own file type's kinds: two general types may give the
// same code different names, and each file's sheet names the kind of its own type.
TEST_F(TextSheetTest, AGeneralPrincipalIsNamedByTheKindsOfItsOwnType) {
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('10', 'שכירות'), ('11', 'הלוואות')"_s);
  mainSql(u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME) VALUES ('10', '02', 'דמי שכירות'),"
          " ('11', '02', 'יתרת הלוואה')"_s);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000010', '10'), ('000011', '11'), ('000007', '07')"_s);
  mainSql(u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, SCHOM, TARKEREN, SHITATHISHOV) VALUES"
          " ('000010', '01', '02', 500, '2010-01-01', 0), ('000011', '01', '02', 700, '2010-01-01', 0)"_s);
  // A fixed-sum file's kinds are the fixed-sum list's.
  mainSql(u"DELETE FROM SOGKERENKATZOV"_s);
  mainSql(u"INSERT INTO SOGKERENKATZOV (CODE, NAME) VALUES ('02', 'פיצוי מוסכם')"_s);
  mainSql(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SOGKRN, SCHOM, KERENDATE, SHITAHISH) VALUES"
          " ('000007', '01', '02', 900, '2010-01-01', 0)"_s);
  const QString cell = u"  |  "_s;
  for (const auto& [tik, type, name] :
       {std::tuple{u"000010"_s, u"10"_s, u"דמי שכירות"_s}, std::tuple{u"000011"_s, u"11"_s, u"יתרת הלוואה"_s},
        std::tuple{u"000007"_s, u"07"_s, u"פיצוי מוסכם"_s}}) {
    const QStringList sums = texts(sheet(only(5), tik, type)).mid(4);
    ASSERT_EQ(sums.size(), 4) << type.toStdString();
    EXPECT_EQ(sums[3].section(cell, 3, 3).trimmed(), name) << sums[3].toStdString();
  }
}

TEST_F(TextSheetTest, ABillsFileListsItsBillsAccountNumberFirstAndAFileWithoutRowsItsHeadersAlone) {
  mainSql(
      u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SCHOM, TARSHTAR, BANK, SNIF, HESHBON, SHTARNUM) VALUES"
      " ('000004', '01', 1500, '2023-01-31', '12', '34', '998877', '5555')"_s);
  const QStringList bills = texts(sheet(only(5), u"000004"_s, u"01"_s)).mid(4);
  ASSERT_EQ(bills.size(), 4);
  EXPECT_EQ(bills[0], u":פרטי שטרות/שיקים"_s);
  EXPECT_EQ(bills[1].size(), 91);
  EXPECT_EQ(bills[3], u"  |  998877"_s + sp(22) + u"  |    34  |  12  |  "_s + sp(6) +
                          u"1500.00  |  31/01/2023  |  5555  |  01"_s);
  // A bill is the account's principal row.
  const QList<SheetAccountRow> account = TextSheetAccount(mainDb(), u"000004"_s, u"01"_s);
  ASSERT_EQ(account.size(), 1);
  EXPECT_EQ(account[0].total, 1500);

  std::array<bool, 8> all{};
  all.fill(true);
  const QStringList empty = texts(sheet(all, u"000005"_s, u"03"_s)).mid(4);
  EXPECT_EQ(empty, (QStringList{u":פרטי קרנות"_s, u":פרטי דף חשבון"_s, u":פרטי פעולות"_s}));
}

// The principal kinds of fixed-sum, bank and general files have their own code tables; a
// general file's kinds are listed per file type, where the same code may name another kind in
// another type. Each row is named by the kind of its own table and, for a general file, of its
// own type.
TEST_F(TextSheetTest, APrincipalOfEveryTableIsNamedByTheKindsOfItsOwnTableAndType) {
  for (const TableDecl& bank : {sogKerenTveaTable(), kranotTveaTable()}) BuildTable(mainDb(), bank);
  for (const char* table : {"SOGKEREN_KLALI", "SOGKERENKATZOV", "SOGKEREN_TVEA"})
    mainSql(u"DELETE FROM %1"_s.arg(QLatin1String(table)));
  mainSql(
      u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME) VALUES ('12', '02', 'ריבית פיגורים'),"
      " ('10', '01', 'קרן חוב'), ('10', '02', 'דמי ניהול')"_s);
  mainSql(u"INSERT INTO SOGKERENKATZOV (CODE, NAME) VALUES ('01', 'קרן קצובה')"_s);
  mainSql(u"INSERT INTO SOGKEREN_TVEA (CODE, NAME) VALUES ('01', 'יתרת חוב')"_s);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000010', '10'), ('000007', '07'), ('000077', '77')"_s);
  mainSql(
      u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGHOV, SHITATHISHOV) VALUES"
      " ('000010', '01', 500, '2011-01-01', '02', '0')"_s);
  mainSql(
      u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SCHOM, KERENDATE, SOGKRN, SHITAHISH) VALUES"
      " ('000007', '01', 700, '2011-01-01', '01', '0')"_s);
  mainSql(
      u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGHOV, SHITATHISHOV) VALUES"
      " ('000077', '01', 770, '2011-01-01', '01', '0')"_s);
  const struct {
    QString tik, type, kind;
  } cases[] = {{u"000010"_s, u"10"_s, u"  02  |  דמי ניהול"_s},
               {u"000007"_s, u"07"_s, u"  01  |  קרן קצובה"_s},
               {u"000077"_s, u"77"_s, u"  01  |  יתרת חוב"_s}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type.toStdString());
    const QStringList sums = texts(sheet(only(5), c.tik, c.type)).mid(4);
    ASSERT_EQ(sums.size(), 4);
    EXPECT_TRUE(sums[3].contains(c.kind)) << sums[3].toStdString();
  }
}

TEST_F(TextSheetTest, TheBalanceIsKeptInAgorotAndAnUnmarkedActionTakesItsCodesMark) {
  mainSql(u"DELETE FROM KRANOT"_s);
  mainSql(u"DELETE FROM PEOLOT"_s);
  mainSql(
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN) VALUES ('000003', '01', 10.60, '2010-01-02'),"
      " ('000003', '02', 10.60, '2010-01-01'), ('000003', '03', 0.5, '2010-01-03')"_s);
  mainSql(
      u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES ('01', '400', 'זיכוי', NULL, "
      u"'ag'),"
      " ('01', '401', 'הוצאה', 'ח', 'hz')"_s);
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom, TARPEOLA, HovaZcot) VALUES"
      " ('000003', '00001', '400', 3.5, '2010-01-04', 'ז'), ('000003', '00002', '400', 99, '2010-01-05', "
      "'x'),"
      " ('000003', '00003', '401', 2.25, '2010-01-06', NULL)"_s);
  QList<double> totals;
  for (const SheetAccountRow& r : TextSheetAccount(mainDb(), u"000003"_s, u"03"_s)) totals << r.total;
  // 10.60, +10.60, +0.50, -3.50; a mark other than ח and ז leaves it; an action without a mark
  // of its own is a debit by its code.
  EXPECT_EQ(totals, (QList<double>{10.60, 21.20, 21.70, 18.20, 18.20, 20.45}));
}

}  // namespace
}  // namespace gvia
