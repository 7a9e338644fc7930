#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <map>

#include "ConversionFixtures.h"
#include "TestSupport.h"
#include "conversion/ZimrakImport.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "schema/builders/StarterCodes.h"
#include "core/errors/GviaError.h"
#include "filecard/FileRemarks.h"

namespace gvia::test {
namespace {

using namespace Qt::StringLiterals;
using Kind = ZimrakOutcome::Kind;

// An export file of layout A: one value per line, the lines not given empty.
QByteArray layoutA(const std::map<int, QByteArray>& lines) {
  QByteArray out;
  const int last = lines.rbegin()->first;
  for (int n = 1; n <= last; ++n) {
    const auto it = lines.find(n);
    out += (it == lines.end() ? QByteArray() : it->second) + "\r\n";
  }
  return out;
}

QByteArray join(const QList<QByteArray>& parts) {
  QByteArray out;
  for (const QByteArray& p : parts) out += p + "\r\n";
  return out;
}

class ZimrakImportTest : public OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    // The codes a new office starts with: an imported action shows and counts under them.
    FillStarterCodes(mainDb());
    // The sums of the older office's export are taken to the bit (a third of a sum, say), so that
    // the files' balances stay those of the office they came from.
    allowInData(DataRule::MoneyForm, "the exported sums are taken as the older office kept them");
    folder_ = path(u"zimrak"_s);
    QDir().mkpath(folder_);
  }
  QString write(const QString& name, const QByteArray& bytes) {
    QFile f(folder_ + u'/' + name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  }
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
  ZimrakImporter importer() { return ZimrakImporter(context().paths.MainMdbPath, u"77"_s, u"12"_s); }
  QString folder_;
};

std::map<int, QByteArray> sampleA() {
  return {
      {1, "12345"},
      {2, dos(u"פ"_s)},
      {3, "01"},
      {4, "15/03/2004"},
      {5, dos(u"כהן"_s)},
      {6, dos(u"משה"_s)},
      {7, "123456789"},
      {8, "123456789012302" + dos(u"הרצל"_s)},
      {23, dos(u"לוי"_s)},
      {24, dos(u"דוד"_s)},
      {25, "111"},
      {27, "03-555"},
      {30, ""},
      {31, dos(u"רפאל"_s)},  // no debtor: its group's first line is empty
      {37, dos(u"ישראלי"_s)},
      {41, "04-666"},
      {136, "500"},
      {137, "01/04/2004"},
      {145, "34567/08"},
      {146, "75"},
      {147, "02/04/2004"},
      {149, "1234/05"},
      {150, "20/06/2005"},
      {152, "5000"},
      {153, "1523.3333333333333"},  // a whole double as an exporter prints it
      {179, "01/05/2004"},
      {180, dos(u"רון"_s)},
      {181, dos(u"התקשר"_s)},
      {359, "1200"},
      {360, "03/03/2004"},
      {361, dos(u"הוצאה"_s)},
      {362, "-250"},
      {363, "04/03/2004"},
      {364, "-*" + dos(u"שיק"_s)},
      {365, "-100"},
      {366, "05/03/2004"},
      {367, dos(u"תשלום"_s)},
      {539, "12"},
      {540, "3"},
  };
}

TEST_F(ZimrakImportTest, LayoutAFileBecomesAnInternalFileWithItsPartiesSumsActionsAndRemarks) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000417', 'אחר', 'לקוח')"_s);
  const ZimrakOutcome out = importer().importExportFile(write(u"12345.tik"_s, layoutA(sampleA())));
  ASSERT_EQ(out.kind, Kind::Imported) << out.reason.toStdString();
  EXPECT_EQ(out.tikNum, u"012345"_s);

  EXPECT_EQ(rows(u"SELECT TikNum, AodNum, Sog_Tik, STATUS, TARKAB, LAKOHNUM, MAFTEH, TikHozlp, SOGBITMISH FROM TIKIM"_s),
            QStringList{u"012345|000077|02|פעיל|2004-03-15|000418|123456789012|1234567082|03"_s})
      << "a new client takes the number above the highest, not the count";
  EXPECT_EQ(rows(u"SELECT NUMINTIK, LNAME, FNAME, ID, ZEHOI, BANK, SNIF, STREET FROM ZOCIM"_s),
            QStringList{u"01|כהן|משה|123456789|1|12|123|הרצל"_s});
  EXPECT_EQ(rows(u"SELECT NUM, LNAME, FNAME, ID FROM LAKOH WHERE NUM = '000418'"_s),
            QStringList{u"000418|כהן|משה|123456789"_s});
  EXPECT_EQ(rows(u"SELECT NUMINTIK, LNAME, FNAME, TEL1, BANK, SNIF, HISHBON FROM HIAVIM ORDER BY NUMINTIK"_s),
            (QStringList{u"01|לוי|דוד|03-555|||"_s, u"02|ישראלי||04-666|12|123|4567890123"_s}))
      << "debtors numbered without gaps; the account's tail 02 names the debtor of the bank";
  EXPECT_EQ(rows(u"SELECT NUMINTIK, CODEPEOLA, Scom, TARPEOLA FROM PEOLOT ORDER BY NUMINTIK"_s),
            (QStringList{u"00001|028|500|2004-04-01"_s, u"00002|083|75|2004-04-02"_s,
                         u"00003|086|1200|2004-03-03"_s, u"00004|080|250|2004-03-04"_s,
                         u"00005|082|250|2004-03-04"_s, u"00006|080|100|2004-03-05"_s}))
      << "a payment without a marker is recorded once";
  EXPECT_EQ(rows(u"SELECT CODEPSK, Year, TIKBITMISH, TARPSK, SOGBITMISHPT FROM PSKDIN"_s),
            QStringList{u"1|2005|1234|2005-06-20|03"_s});
  EXPECT_EQ(rows(u"SELECT NUMINTIK, SOGKRN, SCHOM, TARKEREN FROM KRANOT ORDER BY NUMINTIK"_s),
            (QStringList{u"01|01|5000|2005-06-20"_s, u"02|02|1523.33|2005-06-20"_s}));
  EXPECT_EQ(rows(u"SELECT REM_NUM, REM_TAR, REM FROM REMARKS"_s),
            QStringList{u"1|2004-05-01|בוצע ע'י: רון\rהתקשר"_s});
}

// An older office's export may carry a no-break space (0xA0) at an identity's edge, where a
// blank would be: the creditor's and the debtor's identity of either layout are stored trimmed,
// as every reader compares them (the client is found by it too).
TEST_F(ZimrakImportTest, AnIdentityEdgedWithANoBreakSpaceIsStoredTrimmed) {
  std::map<int, QByteArray> a = sampleA();
  a[7] = "\xA0" "123456789\xA0";
  a[25] = "111\xA0";
  ZimrakOutcome out = importer().importExportFile(write(u"12345.tik"_s, layoutA(a)));
  ASSERT_EQ(out.kind, Kind::Imported) << out.reason.toStdString();
  QList<QByteArray> b(143);
  b[0] = "12346," + dos(u"פ"_s) + ",01,15/03/2004";
  b[1] = dos(u"כהן"_s) + "," + dos(u"משה"_s) + ",\xA0" "987654321," + dos(u"תל אביב"_s);
  b[4] = dos(u"לוי"_s) + "," + dos(u"דוד"_s) + ",\xA0" "222\xA0";
  b[141] = "12";
  b[142] = "3";
  out = importer().importExportFile(write(u"12346.tik"_s, join(b)));
  ASSERT_EQ(out.kind, Kind::Imported) << out.reason.toStdString();
  EXPECT_EQ(rows(u"SELECT TIKNUM, ID FROM ZOCIM ORDER BY TIKNUM"_s),
            (QStringList{u"012345|123456789"_s, u"012346|987654321"_s}));
  EXPECT_EQ(rows(u"SELECT TIKNUM, ID FROM HIAVIM WHERE NUMINTIK = '01' ORDER BY TIKNUM"_s),
            (QStringList{u"012345|111"_s, u"012346|222"_s}));
  EXPECT_EQ(rows(u"SELECT ID FROM LAKOH WHERE ID IS NOT NULL ORDER BY ID"_s),
            (QStringList{u"123456789"_s, u"987654321"_s}));
}

// A NUL byte in a value is a blank: it ends neither the value nor the line.
// The reports select active files by SIMON1, and the file window shows a file without one as
// active: a file of either layout is stored with the status the window shows.
TEST_F(ZimrakImportTest, AnImportedFileOfEitherLayoutIsStoredActive) {
  ASSERT_EQ(importer().importExportFile(write(u"12345.tik"_s, layoutA(sampleA()))).kind, Kind::Imported);
  QList<QByteArray> b(143);
  b[0] = "12346," + dos(u"פ"_s) + ",02,15/03/2004";
  b[1] = dos(u"כהן"_s) + "," + dos(u"משה"_s) + ",123456789," + dos(u"תל אביב"_s);
  const ZimrakOutcome out = importer().importExportFile(write(u"12346.tik"_s, join(b)));
  ASSERT_EQ(out.kind, Kind::Imported) << out.reason.toStdString();
  EXPECT_EQ(rows(u"SELECT TikNum, STATUS, SIMON1 FROM TIKIM ORDER BY TikNum"_s),
            (QStringList{u"012345|פעיל|0"_s, u"012346|02|0"_s}));
}

TEST_F(ZimrakImportTest, ANulByteIsReadAsABlankAndEndsNoValue) {
  std::map<int, QByteArray> sample = sampleA();
  sample[5] = dos(u"כהן"_s) + '\0' + dos(u"לוי"_s);
  sample[7] = QByteArray("1234") + '\0' + "56789";
  const ZimrakOutcome out = importer().importExportFile(write(u"12345.tik"_s, layoutA(sample)));
  ASSERT_EQ(out.kind, Kind::Imported) << out.reason.toStdString();
  EXPECT_EQ(rows(u"SELECT LNAME, ID FROM ZOCIM"_s), QStringList{u"לוי כהן|1234 56789"_s});
}

TEST_F(ZimrakImportTest, AFileAlreadyInTheRegisterOrWithABadValueWritesNothing) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('012345', '02')"_s);
  std::map<int, QByteArray> bad = sampleA();
  bad[1] = "22222";
  bad[147] = "31/02/2004x";
  const ZimrakRun run = importer().run(folder_, false, u"00000"_s, QDate(2010, 1, 1));
  EXPECT_TRUE(run.files.isEmpty());
  write(u"12345.tik"_s, layoutA(sampleA()));
  write(u"22222.tik"_s, layoutA(bad));
  const ZimrakRun second = importer().run(folder_, false, u"00000"_s, QDate(2010, 1, 1));
  ASSERT_EQ(second.files.size(), 2);
  EXPECT_EQ(second.files[0].kind, Kind::AlreadyThere);
  EXPECT_EQ(second.files[1].kind, Kind::Failed);
  EXPECT_TRUE(second.files[1].reason.contains(u"147"_s)) << second.files[1].reason.toStdString();
  EXPECT_EQ(rows(u"SELECT COUNT(*) FROM ZOCIM"_s), QStringList{u"0"_s}) << "no creditor left behind";
  EXPECT_EQ(rows(u"SELECT COUNT(*) FROM LAKOH"_s), QStringList{u"0"_s});
  EXPECT_EQ(rows(u"SELECT COUNT(*) FROM PEOLOT"_s), QStringList{u"0"_s});
  EXPECT_TRUE(second.summary().contains(u"נכשלו"_s));
}

// A file deleted from the register that left a payment under its number: the export file of that
// number is not made a new file over it, which would take the payment over.
TEST_F(ZimrakImportTest, ANumberUnderWhichRowsRemainIsNotImportedOver) {
  allowInData(DataRule::KnownFile, "a payment left under the number of a file deleted since");
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom) VALUES ('012345', '00001', '080', 700)"_s);
  write(u"12345.tik"_s, layoutA(sampleA()));
  const ZimrakRun run = importer().run(folder_, false, u"00000"_s, QDate(2010, 1, 1));
  ASSERT_EQ(run.files.size(), 1);
  EXPECT_EQ(run.files[0].kind, Kind::AlreadyThere);
  EXPECT_EQ(rows(u"SELECT COUNT(*) FROM TIKIM"_s), QStringList{u"0"_s});
}

// Sums that carry the whole fraction of a double are read to the agora; a sum that is no number,
// or one too long to keep exactly, refuses the file naming its line and field, and nothing of
// the file is written: no sum is ever taken as 0 or left out.
TEST_F(ZimrakImportTest, LayoutASumsKeepTheirFractionAndABadSumRefusesTheFileNamingLineAndField) {
  std::map<int, QByteArray> sample = sampleA();
  sample[2] = dos(u"צ"_s);  // a cheque file: its cheque lines are read
  sample[62] = "1001";
  sample[63] = "1523.3333333333333";
  sample[68] = "555";
  sample[136] = "1523.3333333333333";
  sample[152] = "1523.3333333333333";
  sample[362] = "-1523.3333333333333";
  ZimrakOutcome out = importer().importExportFile(write(u"12345.tik"_s, layoutA(sample)));
  ASSERT_EQ(out.kind, Kind::Imported) << out.reason.toStdString();
  const Database db = Database::open(mainDb());
  const double third = 1523.3333333333333;
  EXPECT_EQ(db.scalar(u"SELECT Scom FROM PEOLOT WHERE CODEPEOLA = '028'"_s).toDouble(), third);
  EXPECT_EQ(db.scalar(u"SELECT Scom FROM PEOLOT WHERE CODEPEOLA = '080' ORDER BY NUMINTIK"_s).toDouble(), third);
  EXPECT_EQ(db.scalar(u"SELECT SCHOM FROM CHECKS"_s).toDouble(), third);

  sample = sampleA();
  sample[1] = "34567";
  sample[152] = "1523.3333333333333";  // type 02: its principals are read
  out = importer().importExportFile(write(u"34567.tik"_s, layoutA(sample)));
  ASSERT_EQ(out.kind, Kind::Imported) << out.reason.toStdString();
  EXPECT_EQ(db.scalar(u"SELECT SCHOM FROM KRANOT WHERE TIKNUM = '034567' AND NUMINTIK = '01'"_s).toDouble(), third);

  struct Bad {
    int line;
    QByteArray value;
    const char* field;
  } bad[] = {
      {136, "12abc", "סכום פעולה 028"},
      {146, "1,5", "סכום פעולה 083"},
      {153, "abc", "סכום הקרן 02"},
      {362, "-123456789012345678", "סכום שורת החשבון"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.line);
    const int actions = db.scalar(u"SELECT COUNT(*) FROM PEOLOT"_s).toInt();
    std::map<int, QByteArray> lines = sampleA();
    lines[1] = "23456";
    lines[b.line] = b.value;
    out = importer().importExportFile(write(u"23456.tik"_s, layoutA(lines)));
    EXPECT_EQ(out.kind, Kind::Failed);
    EXPECT_TRUE(out.reason.contains(u"שורה %1, %2: \"%3\""_s.arg(b.line).arg(QString::fromUtf8(b.field),
                                                                         QString::fromLatin1(b.value))))
        << out.reason.toStdString();
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TIKIM WHERE TikNum = '023456'"_s).toInt(), 0);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PEOLOT"_s).toInt(), actions);
  }
}

// Every judgment type of layout A keeps its principal sums where the file card reads them.
TEST_F(ZimrakImportTest, LayoutAJudgmentFilesOfEveryTypeKeepTheirPrincipal) {
  const Database db = Database::open(mainDb());
  int serial = 45670;
  for (const char* kind : {"פ", "ע", "מ"}) {
    SCOPED_TRACE(kind);
    std::map<int, QByteArray> lines = sampleA();
    lines[1] = QByteArray::number(++serial);
    lines[2] = dos(QString::fromUtf8(kind));
    const ZimrakOutcome out =
        importer().importExportFile(write(QString::number(serial) + u".tik"_s, layoutA(lines)));
    ASSERT_EQ(out.kind, Kind::Imported) << out.reason.toStdString();
    EXPECT_EQ(db.scalar(u"SELECT TOTAL(SCHOM) FROM KRANOT WHERE TIKNUM = ?"_s, {out.tikNum}).toDouble(),
              5000 + 1523.3333333333333);
  }
}

TEST_F(ZimrakImportTest, LayoutBSumsKeepTheirFractionAndABadSumRefusesTheFileNamingLineAndField) {
  QList<QByteArray> lines(26);
  lines[0] = "12345," + dos(u"פ"_s) + ",01,15/03/2004";
  lines[21] = "1523.3333333333333,01/04/2004";
  lines[24] = "1234/05,20/06/2005,,1523.3333333333333,300";
  lines.append(QList<QByteArray>(64));
  lines[89] = "-1523.3333333333333,04/03/2004,text";
  const ZimrakOutcome out = importer().importExportFile(write(u"12345.tik"_s, join(lines)));
  ASSERT_EQ(out.kind, Kind::Imported) << out.reason.toStdString();
  const Database db = Database::open(mainDb());
  const double third = 1523.3333333333333;
  EXPECT_EQ(db.scalar(u"SELECT Scom FROM PEOLOT WHERE CODEPEOLA = '028'"_s).toDouble(), third);
  EXPECT_EQ(db.scalar(u"SELECT Scom FROM PEOLOT WHERE CODEPEOLA = '080'"_s).toDouble(), third);
  EXPECT_EQ(db.scalar(u"SELECT SCHOM FROM KRANOT WHERE NUMINTIK = '01'"_s).toDouble(), third);

  struct Bad {
    int line;
    QByteArray text;
    const char* field;
    const char* value;
  } bad[] = {
      {22, "12abc,01/04/2004", "סכום פעולה 028", "12abc"},
      {25, "1234/05,20/06/2005,,5000,1e3", "סכום הקרן 02", "1e3"},
      {90, "1234567890123456.5,04/03/2004,text", "סכום שורת החשבון", "1234567890123456.5"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.line);
    QList<QByteArray> file = lines;
    file[0] = "23456," + dos(u"פ"_s) + ",01,15/03/2004";
    file[b.line - 1] = b.text;
    const ZimrakOutcome refused = importer().importExportFile(write(u"23456.tik"_s, join(file)));
    EXPECT_EQ(refused.kind, Kind::Failed);
    EXPECT_TRUE(refused.reason.contains(
        u"שורה %1, %2: \"%3\""_s.arg(b.line).arg(QString::fromUtf8(b.field), QString::fromLatin1(b.value))))
        << refused.reason.toStdString();
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TIKIM WHERE TikNum = '023456'"_s).toInt(), 0);
  }
}

// A payment or expense of the account whose own date cannot be read is neither dropped nor
// dated by another line: the file is refused naming the date's line, and nothing of it is
// written.
TEST_F(ZimrakImportTest, AnAccountSumWithoutItsDateRefusesTheFileNamingTheLine) {
  QList<QByteArray> linesB(90);
  linesB[0] = "23456," + dos(u"פ"_s) + ",01,15/03/2004";
  const auto layoutB = [&](const QByteArray& account) {
    QList<QByteArray> file = linesB;
    file << account;
    return join(file);
  };
  const auto layoutAWith = [](int dateLine, const QByteArray& date) {
    std::map<int, QByteArray> lines = sampleA();
    lines[1] = "23456";
    lines[dateLine - 1] = "-900";
    lines[dateLine] = date;
    lines[dateLine + 1] = dos(u"תשלום"_s);
    return layoutA(lines);
  };
  const struct {
    const char* name;
    QByteArray file;
    int line;
    const char* date;
  } cases[] = {
      {"layout A, a date that is no date after a remark's date", layoutAWith(360, "31/02/2004"), 360,
       "31/02/2004"},
      {"layout A, no date after another payment's", layoutAWith(366, ""), 366, ""},
      {"layout B, no date", layoutB("-700,," + dos(u"תשלום"_s)), 91, ""},
      {"layout B, a date that is no date", layoutB("-700,1.5.04x," + dos(u"תשלום"_s)), 91, "1.5.04x"},
      {"layout A, no date and no text", [&] {
         std::map<int, QByteArray> lines = sampleA();
         lines[1] = "23456";
         lines[365] = "-900";
         lines[366] = "";
         lines[367] = "";
         return layoutA(lines);
       }(), 366, ""},
      {"layout B, no date and no text", layoutB("-700"), 91, ""},
  };
  const Database db = Database::open(mainDb());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ZimrakOutcome out = importer().importExportFile(write(u"23456.tik"_s, c.file));
    EXPECT_EQ(out.kind, Kind::Failed);
    EXPECT_TRUE(out.reason.contains(u"שורה %1"_s.arg(c.line)) && out.reason.contains(u"\"%1\""_s.arg(c.date)))
        << out.reason.toStdString();
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TIKIM"_s).toInt(), 0);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PEOLOT"_s).toInt(), 0);
  }
}

// An account line with its sum and its date but no text is a payment or an expense all the
// same: it is taken with an empty story. Without its text a zero sum moves nothing.
TEST_F(ZimrakImportTest, AnAccountLineWithoutItsTextIsTakenWithAnEmptyStory) {
  std::map<int, QByteArray> a = sampleA();
  a[1] = "23456";
  a[367] = "";
  a[368] = "0";
  a[369] = "06/03/2004";
  QList<QByteArray> b(90);
  b[0] = "34567," + dos(u"פ"_s) + ",01,15/03/2004";
  b << "-100,05/03/2004" << "0,06/03/2004";
  const struct {
    const char* name;
    QString file;
    QByteArray bytes;
  } cases[] = {{"layout A", u"23456.tik"_s, layoutA(a)}, {"layout B", u"34567.tik"_s, join(b)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ZimrakOutcome out = importer().importExportFile(write(c.file, c.bytes));
    ASSERT_EQ(out.kind, Kind::Imported) << out.reason.toStdString();
    EXPECT_EQ(rows(u"SELECT CODEPEOLA, Scom, TARPEOLA, SIPOR FROM PEOLOT WHERE TARPEOLA BETWEEN '2004-03-05' AND '2004-03-06'"
                   u" AND TikNum = '0%1' ORDER BY NUMINTIK"_s.arg(c.file.left(5))),
              QStringList{u"080|100|2004-03-05|"_s});
  }
}

TEST_F(ZimrakImportTest, LayoutBFileIsReadValueByValue) {
  QList<QByteArray> lines(143);
  lines[0] = "12345," + dos(u"פ"_s) + ",01,15/03/2004";
  lines[1] = dos(u"כהן"_s) + "," + dos(u"משה"_s) + ",123456789," + dos(u"תל אביב"_s);
  lines[2] = "," + dos(u"אחר"_s) + ",1,2,3";
  lines[4] = dos(u"לוי"_s) + "," + dos(u"דוד"_s) + ",111";
  lines[5] = "";
  lines[10] = "1001,300,01/02/2004,12,123," + dos(u"לאומי"_s) + ",555";
  lines[21] = "500,01/04/2004";
  lines[23] = "34567/08";
  lines[24] = "1234/05,20/06/2005,,5000,300";
  lines[29] = "01/05/2004,x," + dos(u"הערה"_s);
  lines[30] = ",x," + dos(u"בלי תאריך"_s);
  lines[89] = "1200,03/03/2004," + dos(u"הוצאה"_s);
  lines[90] = "-250,04/03/2004,-*";
  lines[92] = ",05/03/2004,text";
  lines[141] = "12";
  lines[142] = "3";
  const ZimrakOutcome out = importer().importExportFile(write(u"12345.tik"_s, join(lines)));
  ASSERT_EQ(out.kind, Kind::Imported) << out.reason.toStdString();

  EXPECT_EQ(rows(u"SELECT TikNum, Sog_Tik, STATUS, TARKAB, LAKOHNUM, TikHozlp, SOGBITMISH FROM TIKIM"_s),
            QStringList{u"012345|02|פעיל|2004-03-15|000001|1234567082|03"_s});
  EXPECT_EQ(rows(u"SELECT NUMINTIK, LNAME, FNAME, CITY FROM ZOCIM"_s), QStringList{u"01|כהן|משה|תל אביב"_s})
      << "a creditor line beginning with a comma is skipped";
  EXPECT_EQ(rows(u"SELECT NUMINTIK, LNAME, FNAME, ID FROM HIAVIM"_s), QStringList{u"01|לוי|דוד|111"_s})
      << "an empty debtor line is no debtor";
  EXPECT_EQ(rows(u"SELECT NUMINTIK, SHTARNUM, SCHOM, TARSHTAR, BANK, SNIF, BANKADDRESS, HESHBON FROM CHECKS"_s),
            QStringList{u"01|1001|300|2004-02-01|12|123|לאומי|555"_s});
  EXPECT_EQ(rows(u"SELECT NUMINTIK, CODEPEOLA, Scom, TARPEOLA, SIPOR FROM PEOLOT ORDER BY NUMINTIK"_s),
            (QStringList{u"00001|028|500|2004-04-01|"_s, u"00002|086|1200|2004-03-03|הוצאה"_s,
                         u"00003|080|250|2004-03-04|-*"_s, u"00004|082|250|2004-03-04|-*"_s}))
      << "no action without its sum";
  EXPECT_EQ(rows(u"SELECT TIKBITMISH, TARPSK, Year, CODEPSK, SOGBITMISHPT FROM PSKDIN"_s),
            QStringList{u"1234|2005-06-20|2005|1|03"_s});
  EXPECT_EQ(rows(u"SELECT NUMINTIK, SCHOM, TARKEREN FROM KRANOT ORDER BY NUMINTIK"_s),
            (QStringList{u"01|5000|2005-06-20"_s, u"02|300|2005-06-20"_s}));
  EXPECT_EQ(rows(u"SELECT REM_TAR, REM FROM REMARKS"_s), QStringList{u"2004-05-01|הערה"_s});
}

// The judgment of an imported file goes to the Execution Office with its court file and its
// year in four digits, whichever layout brought it: "1234/05" is court file 1234 of 2005 (not
// "1234/0", which stops the lock, and not the year 0005).
TEST_F(ZimrakImportTest, AnImportedJudgmentGoesOutWithItsCourtFileAndItsYear) {
  QList<QByteArray> b(143);
  b[0] = "34567," + dos(u"פ"_s) + ",01,15/03/2004";
  b[1] = dos(u"כהן"_s) + "," + dos(u"משה"_s) + ",123456789";
  b[4] = dos(u"לוי"_s) + "," + dos(u"דוד"_s) + ",111";
  b[23] = "34567/08";
  b[24] = "0789/98,20/06/1998,,5000";
  b[141] = "12";
  b[142] = "3";
  struct Case {
    const char* name;
    QString file;
    QByteArray bytes;
    QString tik;
    QByteArray courtFileAndYear;
  };
  for (const Case& c : {Case{"layout A", u"12345.tik"_s, layoutA(sampleA()), u"012345"_s, "0012342005"},
                        Case{"layout B", u"34567.tik"_s, join(b), u"034567"_s, "0007891998"}}) {
    SCOPED_TRACE(c.name);
    const ZimrakOutcome out = importer().importExportFile(write(c.file, c.bytes));
    ASSERT_EQ(out.kind, Kind::Imported) << out.reason.toStdString();
    QList<QByteArray> judgments;
    try {
      judgments = recordsOfKind(requestLines(mainDb(), {c.tik}), "05");
    } catch (const GviaError& e) {
      FAIL() << e.description().toStdString();
    }
    ASSERT_EQ(judgments.size(), 1);
    EXPECT_EQ(judgments[0].mid(11, 10), c.courtFileAndYear) << judgments[0].constData();
  }
}

// A file of two creditors goes to the client of its main creditor, found by name; the second
// creditor is a party of the file and no client of the office.
TEST_F(ZimrakImportTest, LayoutBGivesTheFileToItsMainCreditorsClient) {
  Database::open(mainDb()).exec(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000007', 'כהן', 'משה')"_s);
  QList<QByteArray> lines(6);
  lines[0] = "12345," + dos(u"פ"_s) + ",01,15/03/2004";
  lines[1] = dos(u"כהן"_s) + "," + dos(u"משה"_s) + ",123456789," + dos(u"תל אביב"_s);
  lines[2] = dos(u"שותף"_s) + "," + dos(u"שני"_s) + ",222222222," + dos(u"חיפה"_s);
  lines[4] = dos(u"לוי"_s) + "," + dos(u"דוד"_s) + ",111";
  const ZimrakOutcome out = importer().importExportFile(write(u"12345.tik"_s, join(lines)));
  ASSERT_EQ(out.kind, Kind::Imported) << out.reason.toStdString();
  EXPECT_EQ(rows(u"SELECT NUMINTIK, LNAME FROM ZOCIM ORDER BY NUMINTIK"_s),
            (QStringList{u"01|כהן"_s, u"02|שותף"_s}));
  EXPECT_EQ(rows(u"SELECT LAKOHNUM FROM TIKIM"_s), QStringList{u"000007"_s});
  EXPECT_EQ(rows(u"SELECT NUM, LNAME FROM LAKOH"_s), QStringList{u"000007|כהן"_s});
}

// Two people of one name are two clients: a client of the creditor's name whose identity
// number is another's does not take the file; the one of the creditor's number does, leading
// zeros aside, and so does a client of that name without a number.
TEST_F(ZimrakImportTest, TheClientOfTheCreditorIsFoundByNameAndIdentityNumber) {
  allowInData(DataRule::IdentityForm, "older clients kept with blanks about their numbers");
  struct Case {
    const char* why;
    const char* clients;
    const char* expected;
  };
  const Case cases[] = {
      {"another's number only: a new client", "('000007', 'כהן', 'משה', '987654321')", "000008"},
      {"the creditor's number with a leading zero",
       "('000007', 'כהן', 'משה', '987654321'), ('000009', 'כהן', 'משה', '023456789')", "000009"},
      {"a client of the name without a number", "('000007', 'כהן', 'משה', NULL)", "000007"},
      {"the creditor's number stored with a tab and a no-break space",
       "('000007', 'כהן', 'משה', '987654321'), ('000009', 'כהן', 'משה', '023456789' || char(9, 160))", "000009"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Database db = Database::open(mainDb());
    for (const char* table : {"TIKIM", "ZOCIM", "HIAVIM", "PEOLOT", "LAKOH"})
      db.exec(u"DELETE FROM "_s + QLatin1StringView(table));
    db.exec(u"INSERT INTO LAKOH (NUM, LNAME, FNAME, ID) VALUES "_s + QString::fromUtf8(c.clients));
    QList<QByteArray> lines(6);
    lines[0] = "12345," + dos(u"פ"_s) + ",01,15/03/2004";
    lines[1] = dos(u"כהן"_s) + "," + dos(u"משה"_s) + ",23456789," + dos(u"תל אביב"_s);
    lines[4] = dos(u"לוי"_s) + "," + dos(u"דוד"_s) + ",111";
    const ZimrakOutcome out = importer().importExportFile(write(u"12345.tik"_s, join(lines)));
    ASSERT_EQ(out.kind, Kind::Imported) << out.reason.toStdString();
    EXPECT_EQ(rows(u"SELECT LAKOHNUM FROM TIKIM"_s), QStringList{QString::fromLatin1(c.expected)});
  }
}

// A value read as a date that cannot be read as one is neither dropped nor taken from another
// line: a remark is not dated by the remark before it, a judgment or a cheque is not stored
// without the date its line gives. The file is refused naming the line, and nothing is written.
TEST_F(ZimrakImportTest, ADateThatCannotBeReadRefusesTheFileNamingItsLine) {
  const auto layoutAWith = [](std::map<int, QByteArray> changes) {
    std::map<int, QByteArray> lines = sampleA();
    lines[1] = "23456";
    for (const auto& [n, text] : changes) lines[n] = text;
    return layoutA(lines);
  };
  QList<QByteArray> b(30);
  b[0] = "23456," + dos(u"פ"_s) + ",01,15/03/2004";
  const auto layoutBWith = [&](int line, const QByteArray& text) {
    QList<QByteArray> file = b;
    file[line - 1] = text;
    return join(file);
  };
  const struct {
    const char* name;
    QByteArray file;
    int line;
    const char* date;
  } cases[] = {
      {"layout A, a remark after another remark's date",
       layoutAWith({{182, "31/02/2004"}, {183, dos(u"רון"_s)}, {184, dos(u"שני"_s)}}), 182, "31/02/2004"},
      {"layout A, the first remark", layoutAWith({{179, "5.5.2004x"}}), 179, "5.5.2004x"},
      {"layout A, the judgment", layoutAWith({{150, "20/13/2005"}}), 150, "20/13/2005"},
      {"layout A, a cheque",
       layoutAWith({{2, dos(u"צ"_s)}, {62, "1001"}, {63, "300"}, {64, "31/02/2004"}, {68, "555"}}), 64,
       "31/02/2004"},
      {"layout B, the judgment", layoutBWith(25, "1234/05,20/13/2005,,5000"), 25, "20/13/2005"},
      {"layout B, a remark", layoutBWith(30, "31/02/2004,x," + dos(u"הערה"_s)), 30, "31/02/2004"},
  };
  const Database db = Database::open(mainDb());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* table : {"TIKIM", "ZOCIM", "HIAVIM", "PEOLOT", "LAKOH", "REMARKS", "PSKDIN", "CHECKS", "KRANOT"})
      db.exec(u"DELETE FROM "_s + QLatin1StringView(table));
    const ZimrakOutcome out = importer().importExportFile(write(u"23456.tik"_s, c.file));
    EXPECT_EQ(out.kind, Kind::Failed);
    EXPECT_TRUE(out.reason.contains(u"שורה %1"_s.arg(c.line)) && out.reason.contains(u"\"%1\""_s.arg(c.date)))
        << out.reason.toStdString();
    for (const char* table : {"TIKIM", "REMARKS", "PSKDIN", "CHECKS"})
      EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM "_s + QLatin1StringView(table)).toInt(), 0) << table;
  }
}

// A layout A judgment whose date line is empty keeps the court's file number it gives, as a
// layout B judgment without its date does; nothing gives a judgment with neither.
TEST_F(ZimrakImportTest, AJudgmentWithoutItsDateKeepsItsCourtFileNumber) {
  std::map<int, QByteArray> a = sampleA();
  a[150] = "";
  ASSERT_EQ(importer().importExportFile(write(u"12345.tik"_s, layoutA(a))).kind, Kind::Imported);
  a[1] = "12346";
  a[149] = "";
  ASSERT_EQ(importer().importExportFile(write(u"12346.tik"_s, layoutA(a))).kind, Kind::Imported);
  EXPECT_EQ(rows(u"SELECT TikNum, CODEPSK, Year, TIKBITMISH, TARPSK, SOGBITMISHPT FROM PSKDIN"_s),
            QStringList{u"012345|1|2005|1234||03"_s});
}

// A dashed court file number, "number-month-year", keeps its three parts apart in either layout:
// its first six characters ("12345-") are no number the judgment window or the letters read.
TEST_F(ZimrakImportTest, ADashedCourtFileNumberKeepsItsNumberMonthAndYearApart) {
  const auto fileA = [](const char* number, const QByteArray& courtFile) {
    std::map<int, QByteArray> a = sampleA();
    a[1] = number;
    a[149] = courtFile;
    return layoutA(a);
  };
  const auto fileB = [](const char* number, const QByteArray& judgment) {
    QList<QByteArray> b(30);
    b[0] = number + ("," + dos(u"פ"_s)) + ",01,15/03/2004";
    b[24] = judgment;
    return join(b);
  };
  const struct {
    const char* name;
    QString file;
    QByteArray bytes;
    QString stored;  // TIKBITMISH, Month, Year
  } cases[] = {
      {"layout A, dashed", u"23451"_s, fileA("23451", "12345-06-12"), u"12345|06|2012"_s},
      {"layout A, dashed with a four-digit year", u"23452"_s, fileA("23452", "1234-11-2009"), u"1234|11|2009"_s},
      {"layout A, with a stroke", u"23453"_s, fileA("23453", "1234/05"), u"1234||2005"_s},
      {"layout B, dashed", u"23454"_s, fileB("23454", "12345-06-12,20/06/2005,,5000"), u"12345|06|2012"_s},
      {"layout B, with a stroke", u"23455"_s, fileB("23455", "1234/05,20/06/2005,,5000"), u"1234||2005"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ZimrakOutcome out = importer().importExportFile(write(c.file + u".tik"_s, c.bytes));
    ASSERT_EQ(out.kind, Kind::Imported) << out.reason.toStdString();
    EXPECT_EQ(rows(u"SELECT TIKBITMISH, Month, Year FROM PSKDIN WHERE TikNum = '0%1'"_s.arg(c.file)),
              QStringList{c.stored});
  }
}

// A bills file keeps its debt in its bills: the type line read as a bills file brings the
// bills, whatever blanks the exporter padded it with.
TEST_F(ZimrakImportTest, ABillsFileKeepsItsChequesWhateverBlanksItsTypeLinesCarries) {
  for (const QByteArray& type : {dos(u"צ"_s), dos(u"צ"_s) + "   ", " " + dos(u"צ"_s) + "\t"}) {
    SCOPED_TRACE(type.size());
    for (const char* table : {"TIKIM", "ZOCIM", "HIAVIM", "PEOLOT", "LAKOH", "REMARKS", "PSKDIN", "CHECKS", "KRANOT"})
      Database::open(mainDb()).exec(u"DELETE FROM "_s + QLatin1StringView(table));
    std::map<int, QByteArray> a = sampleA();
    a[2] = type;
    a[62] = "1001";
    a[63] = "300";
    a[64] = "01/02/2004";
    a[68] = "555";
    const ZimrakOutcome out = importer().importExportFile(write(u"12345.tik"_s, layoutA(a)));
    ASSERT_EQ(out.kind, Kind::Imported) << out.reason.toStdString();
    EXPECT_EQ(rows(u"SELECT t.Sog_Tik, c.SHTARNUM, c.SCHOM FROM TIKIM t LEFT JOIN CHECKS c ON c.TIKNUM = t.TikNum"_s),
              QStringList{u"01|1001|300"_s});
  }
}

// A bill without a number (a promissory note has none) is taken with its sum, in either layout:
// the file of two bills, 1,000 numbered 1001 and 1,500 without a number, owes 2,500.
TEST_F(ZimrakImportTest, ABillWithoutANumberIsTakenWithItsSumInEitherLayout) {
  std::map<int, QByteArray> a = sampleA();
  a[2] = dos(u"צ"_s);
  a[62] = "1001";
  a[63] = "1000";
  a[64] = "01/02/2004";
  a[70] = "1500";
  a[71] = "01/03/2004";
  QList<QByteArray> b(13);
  b[0] = "12345," + dos(u"צ"_s) + ",01,15/03/2004";
  b[1] = dos(u"כהן"_s) + "," + dos(u"משה"_s) + ",123456789," + dos(u"תל אביב"_s);
  b[4] = dos(u"לוי"_s) + "," + dos(u"דוד"_s) + ",111";
  b[11] = "1001,1000,01/02/2004";
  b[12] = ",1500,01/03/2004";
  const struct {
    const char* name;
    QByteArray file;
  } layouts[] = {{"layout A", layoutA(a)}, {"layout B", join(b)}};
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.name);
    for (const char* table : {"TIKIM", "ZOCIM", "HIAVIM", "PEOLOT", "LAKOH", "REMARKS", "PSKDIN", "CHECKS", "KRANOT"})
      Database::open(mainDb()).exec(u"DELETE FROM "_s + QLatin1StringView(table));
    const ZimrakOutcome out = importer().importExportFile(write(u"12345.tik"_s, layout.file));
    ASSERT_EQ(out.kind, Kind::Imported) << out.reason.toStdString();
    EXPECT_EQ(rows(u"SELECT NUMINTIK, ifnull(SHTARNUM, ''), SCHOM, TARSHTAR FROM CHECKS ORDER BY NUMINTIK"_s),
              (QStringList{u"01|1001|1000|2004-02-01"_s, u"02||1500|2004-03-01"_s}));
  }
}

// An export file whose execution-office fee lines (146, 147) are both empty has no such fee: no
// action of no sum and no date, which took the file's first action number.
TEST_F(ZimrakImportTest, AnEmptyExecutionFeeGivesNoAction) {
  std::map<int, QByteArray> a = sampleA();
  a[146] = "";
  a[147] = "";
  ASSERT_EQ(importer().importExportFile(write(u"12345.tik"_s, layoutA(a))).kind, Kind::Imported);
  EXPECT_EQ(rows(u"SELECT NUMINTIK, CODEPEOLA FROM PEOLOT ORDER BY NUMINTIK"_s),
            (QStringList{u"00001|028"_s, u"00002|086"_s, u"00003|080"_s, u"00004|082"_s, u"00005|080"_s}));
}

// The opening fees of a layout A file whose date line is empty are taken undated, as the
// execution fee of lines 146 and 147 and the opening fees of layout B are: the sum is not lost.
// A new office's lists hold no 034: until the office defines it, the file is refused naming the
// code, with nothing written, since an action under it would count neither on the card nor in
// the balance.
TEST_F(ZimrakImportTest, AnOpeningFeeWithoutItsDateIsTakenUndated) {
  std::map<int, QByteArray> a = sampleA();
  a[137] = "";
  a[138] = "40";
  const ZimrakOutcome refused = importer().importExportFile(write(u"12345.tik"_s, layoutA(a)));
  EXPECT_EQ(refused.kind, Kind::Failed);
  EXPECT_TRUE(refused.reason.contains(u"לתיק 012345 נרשמות בקודי פעולה שאינם מוגדרים במשרד לסוג התיק (01): 034;"_s)) << refused.reason.toStdString();
  EXPECT_EQ(rows(u"SELECT count(*) FROM PEOLOT"_s), QStringList{u"0"_s});
  EXPECT_EQ(rows(u"SELECT count(*) FROM TIKIM"_s), QStringList{u"0"_s});

  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES ('01', '034', 'אגרה', 'ח', 'hz')"_s);
  ASSERT_EQ(importer().importExportFile(write(u"12345.tik"_s, layoutA(a))).kind, Kind::Imported);
  EXPECT_EQ(rows(u"SELECT CODEPEOLA, Scom, TARPEOLA FROM PEOLOT WHERE CODEPEOLA IN ('028', '034', '083')"
                 u" ORDER BY NUMINTIK"_s),
            (QStringList{u"028|500|"_s, u"034|40|"_s, u"083|75|2004-04-02"_s}));
}

// Parties and bills of layout B are numbered without gaps, as layout A numbers them: a file
// whose first debtor, bill or creditor line is empty still has its party 01, and the creditor
// of the first line that gives one is the file's client.
TEST_F(ZimrakImportTest, LayoutBNumbersPartiesAndBillsWithoutGaps) {
  QList<QByteArray> lines(12);
  lines[0] = "12345," + dos(u"צ"_s) + ",01,15/03/2004";
  lines[1] = ",,,";
  lines[2] = dos(u"כהן"_s) + "," + dos(u"משה"_s) + ",123456789," + dos(u"תל אביב"_s);
  lines[4] = "";
  lines[5] = dos(u"לוי"_s) + "," + dos(u"דוד"_s) + ",111";
  lines[6] = dos(u"שני"_s) + "," + dos(u"רון"_s) + ",222";
  lines[10] = "";
  lines[11] = "1001,300,01/02/2004,12,123," + dos(u"לאומי"_s) + ",555";
  const ZimrakOutcome out = importer().importExportFile(write(u"12345.tik"_s, join(lines)));
  ASSERT_EQ(out.kind, Kind::Imported) << out.reason.toStdString();
  EXPECT_EQ(rows(u"SELECT NUMINTIK, LNAME FROM ZOCIM"_s), QStringList{u"01|כהן"_s});
  EXPECT_EQ(rows(u"SELECT LAKOH.LNAME FROM TIKIM JOIN LAKOH ON LAKOH.NUM = TIKIM.LAKOHNUM"_s), QStringList{u"כהן"_s});
  EXPECT_EQ(rows(u"SELECT NUMINTIK, LNAME FROM HIAVIM ORDER BY NUMINTIK"_s), (QStringList{u"01|לוי"_s, u"02|שני"_s}));
  EXPECT_EQ(rows(u"SELECT NUMINTIK, SHTARNUM FROM CHECKS"_s), QStringList{u"01|1001"_s});
}

// The execution-office file number is built from its parts at their widths: an office written
// with one digit, or a serial with fewer than five, gives the number the office's mail carries,
// with its own check digit, in either layout.
TEST_F(ZimrakImportTest, TheExecutionOfficeNumberIsBuiltFromItsPartsAtTheirWidths) {
  const struct {
    const char* office;
    const char* serialYear;
    const char* tikHozlp;
  } cases[] = {
      {"12", "34567/08", "1234567082"},
      {"3", "34567/08", "0334567084"},
      {"12", "345/08", "1200345085"},
  };
  int serial = 20000;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.office) + " " + c.serialYear);
    std::map<int, QByteArray> a = sampleA();
    a[1] = QByteArray::number(++serial);
    a[145] = c.serialYear;
    a[539] = c.office;
    const ZimrakOutcome outA = importer().importExportFile(write(u"a.tik"_s, layoutA(a)));
    ASSERT_EQ(outA.kind, Kind::Imported) << outA.reason.toStdString();
    QList<QByteArray> b(142);
    b[0] = QByteArray::number(++serial) + "," + dos(u"פ"_s) + ",01,15/03/2004";
    b[23] = c.serialYear;
    b[141] = c.office;
    const ZimrakOutcome outB = importer().importExportFile(write(u"b.tik"_s, join(b)));
    ASSERT_EQ(outB.kind, Kind::Imported) << outB.reason.toStdString();
    for (const QString& tik : {outA.tikNum, outB.tikNum})
      EXPECT_EQ(rows(u"SELECT TikHozlp FROM TIKIM WHERE TikNum = '%1'"_s.arg(tik)),
                QStringList{QString::fromLatin1(c.tikHozlp)});
  }
}

// A creditor line without its address is a creditor all the same: the file keeps its creditor
// and, from its main creditor, its client.
TEST_F(ZimrakImportTest, ALayoutBCreditorWithoutItsAddressIsKept) {
  const QByteArray creditors[] = {dos(u"כהן"_s) + "," + dos(u"משה"_s) + ",123456789",
                                  dos(u"כהן"_s) + "," + dos(u"משה"_s) + ",123456789,"};
  int serial = 12345;
  for (const QByteArray& creditor : creditors) {
    SCOPED_TRACE(creditor.endsWith(',') ? "an empty address" : "no address");
    QList<QByteArray> lines(6);
    lines[0] = QByteArray::number(++serial) + "," + dos(u"פ"_s) + ",01,15/03/2004";
    lines[1] = creditor;
    lines[4] = dos(u"לוי"_s) + "," + dos(u"דוד"_s) + ",111";
    const ZimrakOutcome out = importer().importExportFile(write(QString::number(serial) + u".tik"_s, join(lines)));
    ASSERT_EQ(out.kind, Kind::Imported) << out.reason.toStdString();
    EXPECT_EQ(rows(u"SELECT NUMINTIK, LNAME, FNAME, ID, CITY FROM ZOCIM WHERE TIKNUM = '%1'"_s.arg(out.tikNum)),
              QStringList{u"01|כהן|משה|123456789|"_s});
    EXPECT_EQ(rows(u"SELECT LAKOH.LNAME FROM TIKIM JOIN LAKOH ON LAKOH.NUM = TIKIM.LAKOHNUM WHERE TikNum = '%1'"_s
                       .arg(out.tikNum)),
              QStringList{u"כהן"_s});
  }
  EXPECT_EQ(rows(u"SELECT COUNT(*) FROM LAKOH"_s), QStringList{u"1"_s}) << "one client for the one creditor";
}

TEST_F(ZimrakImportTest, LayoutIsChosenByTheSixthCharacterAndTheFilterByTheNameStart) {
  EXPECT_TRUE(ZimrakImporter::isLayoutB("12345,x"));
  EXPECT_FALSE(ZimrakImporter::isLayoutB("123456"));
  EXPECT_FALSE(ZimrakImporter::isLayoutB("1234,"));
  EXPECT_TRUE(ZimrakImporter::admitted(u"99999.tik"_s, u"00000"_s));
  EXPECT_TRUE(ZimrakImporter::admitted(u"00123.tik"_s, u"00123"_s));
  EXPECT_FALSE(ZimrakImporter::admitted(u"00124.tik"_s, u"00123"_s));
  EXPECT_FALSE(ZimrakImporter::admitted(u"00124.tik"_s, QString()));
}

TEST_F(ZimrakImportTest, RemarkFilesAttachOnceAndOnlyToFilesTheOfficeHas) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('001234', '02')"_s);
  mainSql(u"INSERT INTO REMARKS (TIKNUM, REM_NUM, REM) VALUES ('001234', 4, 'קודמת')"_s);
  write(u"01234.txt"_s, "(" + dos(u"אב"_s) + ")\r\nline 2\r\n");
  write(u"05555.txt"_s, "x\r\n");
  const ZimrakRun run = importer().run(folder_, true, u"00000"_s, QDate(2010, 1, 2));
  ASSERT_EQ(run.files.size(), 2);
  EXPECT_EQ(run.files[0].kind, Kind::Imported);
  EXPECT_EQ(run.files[1].kind, Kind::NoSuchFile);
  EXPECT_EQ(rows(u"SELECT TIKNUM, REM_NUM, REM_TAR, REM FROM REMARKS WHERE REM_NUM = 5"_s),
            QStringList{u"001234|5|2010-01-02|)בא(\rline 2\r"_s})
      << "characters keep their places, brackets mirrored";
  const ZimrakRun again = importer().run(folder_, true, u"00000"_s, QDate(2010, 1, 3));
  EXPECT_EQ(again.files[0].kind, Kind::AlreadyThere);
  EXPECT_EQ(rows(u"SELECT COUNT(*) FROM REMARKS"_s), QStringList{u"2"_s});
}

// A remark file is taken in once, whatever the office does with its remark since: corrected in
// the card (which also writes its line breaks anew) or deleted, the next run over the same
// folder does not bring it back. A file of the same name with new contents is a new remark.
TEST_F(ZimrakImportTest, ARemarkFileTakenInStaysTakenInAfterTheOfficeEditsItsRemark) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('001234', '02'), ('002345', '02')"_s);
  write(u"01234.txt"_s, "line 1\r\nline 2\r\n");
  write(u"02345.txt"_s, "to go\r\n");
  ASSERT_EQ(importer().run(folder_, true, u"00000"_s, QDate(2010, 1, 2)).count(Kind::Imported), 2);
  {
    Recordset corrected = FileRemarks(mainDb(), u"001234"_s);
    UpdateRemark(corrected, u"line 1\nline 2 corrected\n"_s);
    DeleteRemark(FileRemarks(mainDb(), u"002345"_s));
  }
  const QStringList afterEdits{u"001234|1|line 1\nline 2 corrected\n"_s};
  const QString remarks = u"SELECT TIKNUM, REM_NUM, REM FROM REMARKS ORDER BY TIKNUM, REM_NUM"_s;
  ASSERT_EQ(rows(remarks), afterEdits);

  const ZimrakRun again = importer().run(folder_, true, u"00000"_s, QDate(2010, 1, 3));
  EXPECT_EQ(again.count(Kind::AlreadyThere), 2);
  EXPECT_EQ(rows(remarks), afterEdits) << "neither the corrected nor the deleted remark comes back";

  write(u"01234.txt"_s, "line 3\r\n");
  const ZimrakRun renewed = importer().run(folder_, true, u"01234"_s, QDate(2010, 1, 4));
  EXPECT_EQ(renewed.count(Kind::Imported), 1);
  EXPECT_EQ(rows(remarks), (QStringList{afterEdits.first(), u"001234|2|line 3\r"_s}));
}

TEST_F(ZimrakImportTest, TheReportListsExpensesCarryingThePaymentMark) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '02')"_s);
  const Database db = Database::open(mainDb());
  int number = 0;
  for (const auto& [code, sipor] : std::initializer_list<std::pair<const char*, const char*>>{
           {"086", "a-*b"}, {"086", "a- *b"}, {"080", "-*"}, {"086", "plain"}})
    db.insertRow(u"PEOLOT"_s, {{u"TikNum"_s, u"000001"_s},
                               {u"NUMINTIK"_s, QString::number(++number).rightJustified(5, u'0')},
                               {u"CODEPEOLA"_s, QString::fromLatin1(code)},
                               {u"SIPOR"_s, QString::fromLatin1(sipor)}});
  const Recordset bad = LoadBadPeolot(mainDb());
  ASSERT_EQ(bad.recordCount(), 1);
  EXPECT_EQ(bad.text(u"SIPOR"_s), u"a-*b"_s);
}

}  // namespace
}  // namespace gvia::test
