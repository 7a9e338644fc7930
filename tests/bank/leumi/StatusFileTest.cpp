#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <rapidcheck.h>

#include "BankSenderCases.h"
#include "StagingTables.h"
#include "TestSupport.h"
#include "bank/leumi/StatusFile.h"
#include "core/data/CellRows.h"
#include "core/data/Database.h"
#include "core/errors/GviaError.h"
#include "core/text/HebrewText.h"
#include "core/text/TextHelpers.h"
#include "revaluation/RevaluationCore.h"
#include "schema/builders/BankTables.h"
#include "shell/BankSetup.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// The file's bytes of a line written out here by hand: Hebrew letters to their DOS bytes, every
// other character its own byte, in the order written.
QByteArray dos(const QString& visual) {
  QByteArray out;
  for (QChar c : visual) {
    const char16_t u = c.unicode();
    out += u >= 0x5D0 && u <= 0x5EA ? char(0x80 + (u - 0x5D0)) : char(u);
  }
  return out;
}

QString amount(double v) { return QString::asprintf("%013.2f", v); }

TEST(BankFieldTest, EveryRuleGivesItsWidthOrRefuses) {
  struct Case {
    BankOutRule rule;
    int width;
    QVariant value;
    QString expected;  // empty: refused
  };
  const QList<Case> cases{
      {BankOutRule::Amount, 13, 1234.5, u"0000001234.50"_s},
      {BankOutRule::Amount, 13, -1234.5, u"-000001234.50"_s},
      {BankOutRule::Amount, 13, 0.005, u"0000000000.01"_s},
      {BankOutRule::Amount, 13, 9999999999.99, u"9999999999.99"_s},
      {BankOutRule::Amount, 13, 1e10, QString()},
      {BankOutRule::Amount, 13, -1e9, QString()},
      {BankOutRule::Amount, 13, QVariant(), u"0000000000.00"_s},
      {BankOutRule::Unsigned, 13, -12.5, u"0000000012.50"_s},
      {BankOutRule::Digits, 5, u"123"_s, u"00123"_s},
      {BankOutRule::Digits, 3, u"0012"_s, u"012"_s},
      {BankOutRule::Digits, 5, u"1234567"_s, QString()},
      {BankOutRule::Digits, 9, u"12A45"_s, QString()},
      // Separators between digits go; a minus sign before them is no separator.
      {BankOutRule::Digits, 9, u"51-234567"_s, u"051234567"_s},
      {BankOutRule::Digits, 5, u"-12"_s, QString()},
      {BankOutRule::Digits, 5, u"12-A"_s, QString()},
      {BankOutRule::Digits, 2, QVariant(), u"00"_s},
      {BankOutRule::Code, 3, QVariant(), u"   "_s},
      {BankOutRule::Code, 1, u"2"_s, u"2"_s},
      {BankOutRule::Code, 1, u"22"_s, QString()},
      {BankOutRule::Date, 8, QDate(2014, 3, 5), u"20140305"_s},
      {BankOutRule::Date, 8, QVariant(), u"00000000"_s},
      {BankOutRule::Text, 6, u"03-1234567"_s, u"03-123"_s},
      {BankOutRule::Hebrew, 10, u"דירה 12"_s, u"   12 הריד"_s},
      // A longer text keeps its beginning: cut as typed, then turned round (its number in order).
      {BankOutRule::Hebrew, 10, u"משה כהן 12345"_s, u"12 ןהכ השמ"_s},
      // A character beyond the cut is not written, so it does not stop the file.
      {BankOutRule::Hebrew, 4, u"אבגד\u00e9"_s, u"דגבא"_s},
      // A character without a DOS byte of its own is refused, never written as "?": a Latin
      // accent, Arabic letters and digits, and the euro sign, whose 1255 byte is the DOS alef.
      {BankOutRule::Hebrew, 10, u"Andr\u00e9"_s, QString()},
      {BankOutRule::Hebrew, 20, u"עבאס \u0639\u0628\u0627\u0633"_s, QString()},
      {BankOutRule::Text, 10, u"03\u20ac1234"_s, QString()},
      {BankOutRule::Code, 3, u"\u0661\u0662"_s, QString()},
      // A remark's line breaks would break the record: one dot for each.
      {BankOutRule::Hebrew, 6, u"אב\r\nג"_s, u"  ג.בא"_s},
      // Numbers stored as texts and texts stored as numbers.
      {BankOutRule::Amount, 13, u" 1234.5"_s, u"0000001234.50"_s},
      {BankOutRule::Amount, 13, u"12,5"_s, QString()},
      {BankOutRule::Digits, 5, qlonglong(123), u"00123"_s},
      {BankOutRule::Digits, 5, qlonglong(-1), QString()},
      {BankOutRule::Digits, 5, 12.0, u"00012"_s},
      {BankOutRule::Code, 3, qlonglong(7), u"  7"_s},
      {BankOutRule::Text, 4, 2.5, u" 2.5"_s},
      {BankOutRule::Date, 8, u"2014-03-05 10:00:00"_s, u"20140305"_s},
      {BankOutRule::Date, 8, u"  "_s, u"00000000"_s},
      {BankOutRule::Date, 8, u"5.3.2014"_s, QString()},
  };
  // A value read as the database holds it (a core Cell) is formed exactly as its QVariant.
  const auto cellOf = [](const QVariant& v) {
    switch (v.typeId()) {
      case QMetaType::QString:
        return Cell::ofText(*static_cast<const QString*>(v.constData()));
      case QMetaType::LongLong:
        return Cell::ofInteger(v.toLongLong());
      case QMetaType::Double:
        return Cell::ofReal(v.toDouble());
      default:
        return Cell();
    }
  };
  for (const Case& c : cases) {
    const BankOutField f{u"F"_s, c.width, c.rule, {}};
    const bool asCell = c.value.isNull() || c.value.typeId() != QMetaType::QDate;
    if (c.expected.isEmpty()) {
      EXPECT_THROW(FormBankOutField(f, c.value), GviaError) << c.value.toString().toStdString();
      QString line;
      if (asCell) {
        EXPECT_THROW(AppendBankOutField(line, f, cellOf(c.value)), GviaError);
      }
    } else {
      EXPECT_EQ(FormBankOutField(f, c.value), c.expected) << c.value.toString().toStdString();
      QString line = u"x"_s;
      if (asCell) {
        AppendBankOutField(line, f, cellOf(c.value));
        EXPECT_EQ(line, u"x"_s + c.expected) << c.value.toString().toStdString();
      }
    }
  }
}

TEST(BankFieldTest, EveryLayoutIsTwoHundredWideAndItsStagingTableHoldsItsFields) {
  for (const BankOutLayout& l : StatusLayouts()) {
    EXPECT_EQ(l.width(), 200) << l.table.toStdString();
    // The staging table: the same columns in the same order, a text column as wide as its field.
    const TableDecl& t = advBankTable(l.table);
    ASSERT_EQ(t.fields.size(), l.fields.size()) << l.table.toStdString();
    for (int i = 0; i < l.fields.size(); ++i) {
      const FieldDecl& f = t.fields.at(i);
      EXPECT_EQ(f.name.toUpper(), l.fields.at(i).column.toUpper()) << l.table.toStdString();
      if (f.type == FieldType::Text) {
        EXPECT_EQ(f.size, l.fields.at(i).width) << f.name.toStdString();
      }
    }
  }
  EXPECT_EQ(StatusLayout(u"60"_s).start(12), 89);  // REM of a money movement
}

// An office with two marked bank files (entered out of order), one marked file without bank
// details and one not marked; a price index that rises every month and a court-interest
// period a year.
class StatusFileTest : public test::BankOffice {
 protected:
  void SetUp() override {
    test::BankOffice::SetUp();
    test::fillRisingIndex(context().paths.MadadMdbPath, 2018, 2024, 12);
    mainSql(u"DELETE FROM SOGPEOLA WHERE SOG_TIK = '77'"_s);
    mainSql(
        u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES"
        " ('77','201','פתיחה','',''), ('77','160','פסק דין','',''), ('77','300','שכ\"ט','ח','s1'),"
        " ('77','400','תשלום','ז','ts'), ('01','400','תשלום','ז','ts')"_s);
    mainSql(u"INSERT INTO ADV_00 (SAPAK_NUM, SAPAK_NAME, PROG_NAME, TEL, FAX, VERSION) VALUES"
            " ('12345','כהן (2) ושות','גביה','03-5551234',NULL,'3')"_s);
    mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('7','לוי','דן')"_s);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp, SOGBITMISH, AodNum, TARKAB, REM, Simon1, Simon2) VALUES"
            " ('000009','77','0112345059','5','7','2020-02-03','הערה 1','2','X'),"
            " ('000004','77',NULL,NULL,NULL,NULL,NULL,'9','X'),"
            " ('000006','77',NULL,NULL,NULL,NULL,NULL,NULL,'X'),"
            " ('000008','77',NULL,NULL,NULL,NULL,NULL,NULL,NULL)"_s);
    mainSql(u"INSERT INTO BANK_11 (TIKNUM, NUMTIK, TIKSIDORI, SNIF_CODE, HALIKH, NAME_NETVA, TIKIZRAHI,"
            " SHITAT_ZEHOI, SOG_TIK) VALUES"
            " ('000009','1234567','001','12','2','ישראלי (בע\"מ) 3','012309','1','1'),"
            " ('000004','7654321','002',NULL,NULL,NULL,NULL,NULL,NULL),"
            " ('000008','1111111','001','1',NULL,NULL,NULL,NULL,NULL)"_s);
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, ZEHOI, Id, LNAME, FNAME, HIAVAREV, STREET, STNUM, CITY, MIKUD,"
            " TEL1) VALUES ('000009','02','1','23456789','בר','רון',2,'הרצל','10','חיפה','3303910','04-8123456'),"
            " ('000009','01',NULL,NULL,'ישראלי 12 בן אברהם','יצחק',NULL,NULL,NULL,NULL,NULL,NULL)"_s);
    mainSql(u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SCHOM, TARKEREN, BANK, SNIF, HISHBON, SHTARNUM) VALUES"
            " ('000009','02',500,'2021-06-10',NULL,NULL,NULL,NULL),"
            " ('000009','01',1000,'2020-01-15','12','345','12-3456','77')"_s);
    mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, HiavNum, SIPOR) VALUES"
            " ('000009','00003','400','2023-01-10',-250,'01','החזר (שיק 5)'),"
            " ('000009','00001','201','2020-02-03',1500,'01',NULL),"
            " ('000009','00002','160','2021-03-04',NULL,'01','פסק דין'),"
            " ('000009','00004','300','2022-07-01',1170,'01',NULL),"
            " ('000009','00005','300',NULL,NULL,'01',NULL)"_s);
  }
  QString out() { return path(u"status.txt"_s); }
  double court(double sum, const QDate& from) {
    return RevalueCourtInterest(*RateBook::Current(), sum, from, QDate(2024, 5, 1)).value;
  }
  Revaluation courtRun(double sum, const QDate& from) {
    return RevalueCourtInterest(*RateBook::Current(), sum, from, QDate(2024, 5, 1));
  }
  // The lines of the written file, without their line breaks.
  QStringList writtenLines() {
    QFile f(out());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList lines;
    for (const QByteArray& bytes : f.readAll().split('\n'))
      lines << QString::fromLatin1(bytes).chopped(bytes.endsWith('\r') ? 1 : 0);
    return lines;
  }
  // A field of a written line, by its record kind's layout.
  static QString field(const QString& line, const QString& column) { return test::statusField(line, column); }
};

TEST_F(StatusFileTest, WritesEveryMarkedBankFileByteForByte) {
  RevaluationRun run;
  const StatusBuildResult result = BuildStatusFile(mainDb(), context().paths.AdvBankMdbPath, out(),
                                              QDate(2024, 5, 1), run);
  EXPECT_EQ(result.files, 2);
  EXPECT_EQ(result.withoutDetails.size(), 1);

  const double keren = court(1000, QDate(2020, 1, 15)) + court(500, QDate(2021, 6, 10));
  const Revaluation pay = courtRun(-250, QDate(2023, 1, 10));
  const Revaluation fee = courtRun(1170, QDate(2022, 7, 1));
  ASSERT_GT(keren, 1700.0);  // the index moves: a revaluation that did nothing shows
  ASSERT_LT(pay.linkage, -1.0);

  // Visual Hebrew as the bank reads it, written out by hand, blanks on the left.
  const auto r = [](const QString& visual, int width) { return visual.rightJustified(width, u' '); };
  const QString sender = r(u"תושו (2) ןהכ"_s, 20);
  QStringList lines;
  lines << u"00"_s + u"00012345"_s + sender + u"20240501"_s + r(u"היבג"_s, 10) + u"03-5551234"_s +
               QString(10, u' ') + QString(130, u' ') + u"03"_s;
  // File 000009 (bank number 1234567, branch 12) comes first by its bank number.
  lines << u"10"_s + u"012"_s + u"1234567"_s + u"001"_s + u"00000000009"_s + u"0112345059"_s + u"    012309"_s +
               r(u"3 (מ\"עב) ילארשי"_s, 20) + u"005"_s + u"01"_s + r(u"ןד יול"_s, 20) +
               r(u"בייח ןיד ךרוע "_s, 20) + u"20200203"_s + u"2"_s + u"3"_s + amount(1500) + amount(1500) +
               r(u"1 הרעה"_s, 50) + u"1"_s + u"1"_s + u" "_s;
  lines << u"20"_s + u"0121234567001"_s + amount(1500) + amount(keren) + amount(1170) +
               amount(court(1170, QDate(2022, 7, 1))) + amount(0) + amount(0) + amount(-250) +
               amount(court(-250, QDate(2023, 1, 10))) + amount(0).repeated(4) + sender + QString(9, u' ');
  // A debtor's name of 23 characters: its first 20, turned round, the number in its order.
  lines << u"30"_s + u"0121234567001"_s + u"01"_s + u"00"_s + u"000000000"_s + u"י םהרבא ןב 12 ילארשי"_s + u"1"_s +
               QString(20, u' ') + QString(10, u' ') + u"00000"_s + QString(10, u' ') + u"20210304"_s + u"0010"_s +
               QString(94, u' ');
  lines << u"30"_s + u"0121234567001"_s + u"02"_s + u"01"_s + u"023456789"_s + r(u"ןור רב"_s, 20) + u"2"_s +
               r(u"10 לצרה"_s, 20) + r(u"הפיח"_s, 10) + u"33039"_s + u"04-8123456"_s + u"20210304"_s + u"0010"_s +
               QString(94, u' ');
  lines << u"40"_s + u"0121234567001"_s + u"20200115"_s + u"12"_s + u"345"_s + u"0000123456"_s + u"00000077"_s +
               amount(1000) + QString(141, u' ');
  lines << u"40"_s + u"0121234567001"_s + u"20210610"_s + u"00"_s + u"000"_s + u"0000000000"_s + u"00000000"_s +
               amount(500) + QString(141, u' ');
  lines << u"50"_s + u"0121234567001"_s + u"20200203"_s + u"201"_s + r(u"החיתפ"_s, 20) + u"01"_s +
               QString(50, u' ') + QString(102, u' ');
  lines << u"50"_s + u"0121234567001"_s + u"20210304"_s + u"160"_s + r(u"ןיד קספ"_s, 20) + u"01"_s +
               r(u"ןיד קספ"_s, 50) + QString(102, u' ');
  // Money movements by date: the undated fee first (zeros, nothing revalued), the dated fee,
  // then the payment, a credit that is negative as stored.
  lines << u"60"_s + u"0121234567001"_s + u"00000000"_s + u"300"_s + r(u"ט\"כש"_s, 20) + u"01"_s + u"1"_s +
               amount(0).repeated(3) + QString(50, u' ') + QString(62, u' ');
  lines << u"60"_s + u"0121234567001"_s + u"20220701"_s + u"300"_s + r(u"ט\"כש"_s, 20) + u"01"_s + u"1"_s +
               amount(1170) + amount(fee.interest) + amount(fee.linkage) + QString(50, u' ') + QString(62, u' ');
  lines << u"60"_s + u"0121234567001"_s + u"20230110"_s + u"400"_s + r(u"םולשת"_s, 20) + u"01"_s + u"2"_s +
               amount(-250) + amount(std::fabs(pay.interest)) + amount(std::fabs(pay.linkage)) +
               r(u"(5 קיש) רזחה"_s, 50) + QString(62, u' ');
  // File 000004 (bank number 7654321) has no branch, no debts: blanks and zeros; and no lawyer:
  // the office's own.
  lines << u"10"_s + u"   "_s + u"7654321"_s + u"002"_s + u"00000000004"_s + u"0000000000"_s + QString(10, u' ') +
               QString(20, u' ') + u"000"_s + u"  "_s + r(u"ירוא רימש"_s, 20) + r(u"בייח ןיד ךרוע "_s, 20) +
               u"00000000"_s + u"1"_s + u"8"_s + amount(0) + amount(0) + QString(50, u' ') + u"0"_s + u"1"_s + u" "_s;
  lines << u"20"_s + u"   7654321002"_s + amount(0).repeated(12) + sender + QString(9, u' ');
  lines << u"99"_s + u"00012345"_s + u"0000000015"_s + QString(180, u' ');

  QByteArray expected;
  for (const QString& l : lines) {
    EXPECT_EQ(l.size(), 200) << l.toStdString();
    expected += dos(l) + "\r\n";
  }
  QFile f(out());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray written = f.readAll();
  const QList<QByteArray> got = written.split('\n');
  const QList<QByteArray> want = expected.split('\n');
  for (int i = 0; i < std::min(got.size(), want.size()); ++i)
    EXPECT_EQ(got.at(i), want.at(i)) << "line " << i + 1;
  EXPECT_EQ(written, expected);
  EXPECT_EQ(result.lines, 15);
  // The Hebrew reads back through the DOS reader: digits and brackets in their places.
  EXPECT_EQ(DosVisualToWinLogical(written.mid(202 + 46, 20)).trimmed(), u"ישראלי (בע\"מ) 3"_s);
  EXPECT_EQ(DosVisualToWinLogical(written.mid(3 * 202 + 28, 20)), u"ישראלי 12 בן אברהם י"_s);
}

// Record 10 carries the file's own status (its position + 1): a closed file goes as 2, an active
// one with no status stored as 1, whatever text TIKIM.STATUS holds (a report writes the status's
// name there).
TEST_F(StatusFileTest, TheStatusIsTheFilesOwn) {
  mainSql(u"UPDATE TIKIM SET STATUS = 'סגור', Simon1 = '1' WHERE TikNum = '000009'"_s);
  mainSql(u"UPDATE TIKIM SET STATUS = '0', Simon1 = NULL WHERE TikNum = '000004'"_s);
  RevaluationRun run;
  BuildStatusFile(mainDb(), context().paths.AdvBankMdbPath, out(), QDate(2024, 5, 1), run);
  QStringList statuses;
  for (const QString& line : writtenLines())
    if (line.startsWith(u"10"_s)) statuses << field(line, u"Status"_s);
  EXPECT_EQ(statuses, (QStringList{u"2"_s, u"1"_s}));
}

// Record 30 takes the five-digit postal code however the register keeps it: the debtor
// window's seven places with zeros in front, a seven-digit code, or the five digits.
TEST_F(StatusFileTest, PostalCodesGoAsTheirFiveDigits) {
  const struct {
    QString stored, sent;
  } cases[] = {{u"12345"_s, u"12345"_s}, {u"0031000"_s, u"31000"_s}, {u"3100000"_s, u"31000"_s}};
  for (const auto& c : cases) {
    mainSql(u"UPDATE HIAVIM SET MIKUD = ? WHERE NUMINTIK = '02'"_s, {c.stored});
    RevaluationRun run;
    BuildStatusFile(mainDb(), context().paths.AdvBankMdbPath, out(), QDate(2024, 5, 1), run);
    QStringList codes;
    for (const QString& line : writtenLines())
      if (line.startsWith(u"30"_s) && field(line, u"HIAV_NUM"_s) == u"02"_s) codes << field(line, u"MIKUD"_s);
    EXPECT_EQ(codes, QStringList{c.sent}) << c.stored.toStdString();
  }
}

// Record 10 names the file's lawyer, found by his number as stored or by its value; a file that
// names none is the office's lawyer's (by the licence of the user settings). A number that no
// lawyer holds leaves the file out, named, and the others go: no name is made up for the bank.
TEST_F(StatusFileTest, TheLawyerIsTheFilesOrTheOfficesAndNeverAMadeUpOne) {
  const struct {
    QVariant aodNum;
    QString sent;  // in the bank's visual order; empty: the file is refused
  } cases[] = {{u"7"_s, u"ןד יול"_s},
               {u"000007"_s, u"ןד יול"_s},
               {QVariant(), u"ירוא רימש"_s},
               {u"000000"_s, u"ירוא רימש"_s},
               {u"000099"_s, QString()}};
  const Database adv = Database::open(context().paths.AdvBankMdbPath);
  for (const auto& c : cases) {
    const std::string label = c.aodNum.isNull() ? "null" : c.aodNum.toString().toStdString();
    mainSql(u"UPDATE TIKIM SET AodNum = ? WHERE TikNum = '000009'"_s, {c.aodNum});
    RevaluationRun run;
    const StatusBuildResult result =
        BuildStatusFile(mainDb(), context().paths.AdvBankMdbPath, out(), QDate(2024, 5, 1), run);
    const QString sent = adv.scalar(u"SELECT ADV_NAME FROM ADV_10 WHERE TIK_NUM = '1234567'"_s).toString().trimmed();
    EXPECT_EQ(sent, c.sent) << label;
    if (c.sent.isEmpty()) {
      ASSERT_EQ(result.refused.size(), 1) << label;
      EXPECT_TRUE(result.refused[0].contains(u"תיק פנימי 000009: רשומה 10, השדה ADV_NAME: עורך הדין 000099"_s))
          << result.refused[0].toStdString();
      EXPECT_EQ(result.files, 1) << "the other file goes";
    }
  }
}

// The office's lawyer as the office's data names him, and his row found whatever width each side
// keeps: a new office whose one lawyer took the number 000001 beside the licence 54321 (files the
// transfers gave the licence, or none), and an older office whose lawyer was kept as "12345"
// beside files "000000" and "012345".
TEST_F(StatusFileTest, TheOfficesLawyerIsFoundAsTheOfficeNumbersHim) {
  const struct {
    const char* name;
    const char* licence;
    const char* lawyer;
    QVariant aodNum;
  } cases[] = {{"the licence as the file's lawyer", "54321", "000001", u"054321"_s},
               {"a file without a lawyer", "54321", "000001", QVariant()},
               {"an older lawyer beside a file of zeros", "12345", "12345", u"000000"_s},
               {"an older lawyer beside his six-digit number", "12345", "12345", u"012345"_s}};
  const Database adv = Database::open(context().paths.AdvBankMdbPath);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM INFORM"_s);
    mainSql(u"INSERT INTO INFORM (Lisence) VALUES (?)"_s, {QString::fromLatin1(c.licence)});
    mainSql(u"DELETE FROM ADVOCATE"_s);
    mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES (?, 'כהן', 'רן')"_s, {QString::fromLatin1(c.lawyer)});
    mainSql(u"UPDATE TIKIM SET AodNum = ? WHERE TikNum = '000009'"_s, {c.aodNum});
    RevaluationRun run;
    const StatusBuildResult result =
        BuildStatusFile(mainDb(), context().paths.AdvBankMdbPath, out(), QDate(2024, 5, 1), run);
    EXPECT_EQ(result.refused, QStringList());
    EXPECT_EQ(adv.scalar(u"SELECT ADV_NAME FROM ADV_10 WHERE TIK_NUM = '1234567'"_s).toString().trimmed(),
              u"ןר ןהכ"_s);
  }
  mainSql(u"UPDATE ADVOCATE SET NUM = '012345'"_s);
}

// Phones typed with their dashes and blanks: one that fits goes as typed, a longer one loses its
// blanks and dashes rather than its last digits, and one whose digits alone are too many is refused.
TEST_F(StatusFileTest, PhonesLongerThanTheFieldLoseTheirDashesNotTheirDigits) {
  mainSql(u"UPDATE ADV_00 SET TEL = '052-7654321', FAX = ' 03-5551234 '"_s);
  mainSql(u"UPDATE HIAVIM SET TEL1 = '052-1234567' WHERE NUMINTIK = '02'"_s);
  mainSql(u"UPDATE HIAVIM SET TEL1 = '04-8123456' WHERE NUMINTIK = '01'"_s);
  RevaluationRun run;
  BuildStatusFile(mainDb(), context().paths.AdvBankMdbPath, out(), QDate(2024, 5, 1), run);
  const QStringList lines = writtenLines();
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(field(lines.first(), u"TEL"_s), u"0527654321"_s);
  EXPECT_EQ(field(lines.first(), u"FAX"_s), u"03-5551234"_s);
  QStringList debtors;
  for (const QString& line : lines)
    if (line.startsWith(u"30"_s)) debtors << field(line, u"TEL"_s);
  EXPECT_EQ(debtors, (QStringList{u"04-8123456"_s, u"0521234567"_s}));

  mainSql(u"UPDATE HIAVIM SET TEL1 = '+972-52-1234567' WHERE NUMINTIK = '02'"_s);
  const StatusBuildResult result = BuildStatusFile(mainDb(), context().paths.AdvBankMdbPath, out(), QDate(2024, 5, 1), run);
  ASSERT_EQ(result.refused.size(), 1) << "a phone of twelve digits was cut";
  EXPECT_TRUE(result.refused[0].contains(u"חייב 02, רשומה 30, השדה TEL"_s)) << result.refused[0].toStdString();
}

// A value a bank file's records cannot carry leaves that file out, named with its field, while
// the other marked files go; with no file left to carry, nothing is built and the earlier file
// and staging stay.
TEST_F(StatusFileTest, AValueThatCannotBeWrittenLeavesOnlyItsFileOut) {
  QFile old(out());
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("earlier file\r\n");
  old.close();
  mainSql(u"UPDATE HIAVIM SET Id = 'AB12345' WHERE NUMINTIK = '02'"_s);
  // A remark with an Arabic word: no DOS byte for its letters.
  mainSql(u"UPDATE TIKIM SET Simon2 = 'X', REM = 'הערה \u0639\u0631\u0628\u064a' WHERE TikNum = '000008'"_s);
  RevaluationRun run;
  StatusBuildResult result;
  try {
    result = BuildStatusFile(mainDb(), context().paths.AdvBankMdbPath, out(), QDate(2024, 5, 1), run);
  } catch (const GviaError& e) {
    FAIL() << "held every file: " << e.description().toStdString();
  }
  EXPECT_EQ(result.files, 1);
  ASSERT_EQ(result.refused.size(), 2);
  EXPECT_TRUE(result.refused[0].contains(u"תיק פנימי 000008: רשומה 10, השדה REM"_s)) << result.refused[0].toStdString();
  EXPECT_TRUE(result.refused[1].contains(u"תיק פנימי 000009: חייב 02, רשומה 30, השדה Id"_s))
      << result.refused[1].toStdString();
  QStringList files;  // the bank file number of each file record written
  for (const QString& line : writtenLines())
    if (line.startsWith(u"10"_s)) files << field(line, u"TIK_NUM"_s).trimmed();
  EXPECT_EQ(files, QStringList{u"7654321"_s});
  EXPECT_EQ(Database::open(context().paths.AdvBankMdbPath).scalar(u"SELECT group_concat(TIK_NUM) FROM ADV_10"_s).toString(),
            u"7654321"_s);

  mainSql(u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SCHOM) VALUES ('000004','01',12345678901)"_s);
  const QByteArray built = [&] {
    QFile f(out());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }();
  try {
    BuildStatusFile(mainDb(), context().paths.AdvBankMdbPath, out(), QDate(2024, 5, 1), run);
    FAIL() << "built with no file";
  } catch (const GviaError& e) {
    // Every refusal of the run, each with its file and field.
    const QString text = e.description();
    EXPECT_TRUE(text.contains(u"תיק פנימי 000009: חייב 02, רשומה 30, השדה Id"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"תיק פנימי 000004: רשומה 10, השדה SCHOM_TVEA"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"תיק פנימי 000008: רשומה 10, השדה REM"_s)) << text.toStdString();
  }
  QFile again(out());
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), built);
  EXPECT_EQ(Database::open(context().paths.AdvBankMdbPath).scalar(u"SELECT COUNT(*) FROM ADV_10"_s).toInt(), 1);
}

// Typographic punctuation (as a word processor or a mail writes it) goes in its plain form, and an
// identity or an account typed with separators as its digits: the file keeps them, byte for byte.
TEST_F(StatusFileTest, TypographicPunctuationAndSeparatedNumbersGoInTheirPlainForms) {
  RevaluationRun run;
  const auto debtorLine = [&]() -> QString {
    StatusBuildResult result;
    try {
      result = BuildStatusFile(mainDb(), context().paths.AdvBankMdbPath, out(), QDate(2024, 5, 1), run);
    } catch (const GviaError& e) {
      ADD_FAILURE() << e.description().toStdString();
      return {};
    }
    EXPECT_EQ(result.refused, QStringList{});
    for (const QString& line : writtenLines())
      if (line.startsWith(u"30"_s + u"0121234567001"_s + u"02"_s)) return line;
    ADD_FAILURE() << "the debtor was left out";
    return {};
  };
  for (const test::TypographicText& c : test::kTypographicTexts) {
    SCOPED_TRACE(c.why);
    mainSql(u"UPDATE HIAVIM SET CITY = ? WHERE TIKNUM = '000009' AND NUMINTIK = '02'"_s,
            {QString::fromUtf16(c.stored)});
    EXPECT_EQ(field(debtorLine(), u"CITY"_s), QString::fromLatin1(c.visual).rightJustified(10, u' '));
  }
  for (const test::SeparatedNumber& c : test::kSeparatedIdentities) {
    SCOPED_TRACE(c.why);
    mainSql(u"UPDATE HIAVIM SET Id = ? WHERE TIKNUM = '000009' AND NUMINTIK = '02'"_s,
            {QString::fromUtf16(c.stored)});
    EXPECT_EQ(field(debtorLine(), u"Id"_s), QString::fromLatin1(c.digits).rightJustified(9, u'0'));
  }
  for (const test::SeparatedNumber& c : test::kSeparatedAccounts) {
    SCOPED_TRACE(c.why);
    mainSql(u"UPDATE KRANOT_TVEA SET HISHBON = ? WHERE TIKNUM = '000009' AND NUMINTIK = '01'"_s,
            {QString::fromUtf16(c.stored)});
    RevaluationRun again;
    BuildStatusFile(mainDb(), context().paths.AdvBankMdbPath, out(), QDate(2024, 5, 1), again);
    QStringList accounts;
    for (const QString& line : writtenLines())
      if (line.startsWith(u"40"_s + u"0121234567001"_s + u"20200115"_s)) accounts << field(line, u"HISH_HOV"_s);
    EXPECT_EQ(accounts, QStringList{QString::fromLatin1(c.digits).rightJustified(10, u'0')});
  }
}

// A property over many texts of Hebrew letters, digits, blanks and typographic marks: the debtor's
// record carries, byte for byte, what it carries for the text with the marks in their plain forms.
TEST_F(StatusFileTest, AnyTextWithTypographicMarksIsWrittenAsItsPlainForm) {
  const auto debtorLine = [&](const QString& city) -> QString {
    mainSql(u"UPDATE HIAVIM SET CITY = ? WHERE TIKNUM = '000009' AND NUMINTIK = '02'"_s, {city});
    RevaluationRun run;
    try {
      const StatusBuildResult result =
          BuildStatusFile(mainDb(), context().paths.AdvBankMdbPath, out(), QDate(2024, 5, 1), run);
      if (!result.refused.isEmpty()) return u"refused"_s;
    } catch (const GviaError&) {
      return u"refused"_s;
    }
    for (const QString& line : writtenLines())
      if (line.startsWith(u"30"_s + u"0121234567001"_s + u"02"_s)) return line;
    return u"left out"_s;
  };
  const bool held = rc::check("a typographic mark is written as its plain form", [&] {
    const QString text = *test::typographicText();
    const QString plain = PlainPunctuation(text).value_or(text);
    RC_LOG() << test::codePoints(text) << '\n';
    const QString written = debtorLine(text);
    RC_ASSERT(written.startsWith(u"30"_s));
    RC_ASSERT(written == debtorLine(plain));
  });
  EXPECT_TRUE(held) << "rapidcheck printed the shrunk text above";
}

// Marked files none of which has bank details leave no file to send: the build is refused
// naming them, and last week's file and its staged rows stay as they were, as a send of no file
// is refused to the other bank.
TEST_F(StatusFileTest, ABuildWithNoBankFileLeftKeepsTheEarlierFile) {
  RevaluationRun run;
  BuildStatusFile(mainDb(), context().paths.AdvBankMdbPath, out(), QDate(2024, 5, 1), run);
  const auto fileBytes = [&] {
    QFile f(out());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  };
  const QByteArray earlier = fileBytes();
  ASSERT_GT(earlier.count('\n'), 2);
  const auto staged = [this] {
    return Database::open(context().paths.AdvBankMdbPath)
        .scalar(u"SELECT group_concat(TIK_NUM) FROM (SELECT TIK_NUM FROM ADV_10 ORDER BY TIK_NUM)"_s)
        .toString();
  };
  const QString stagedBefore = staged();
  mainSql(u"UPDATE TIKIM SET Simon2 = NULL"_s);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, Simon2) VALUES ('000010','77','X')"_s);
  mainSql(u"UPDATE TIKIM SET Simon2 = 'X' WHERE TikNum = '000006'"_s);
  try {
    BuildStatusFile(mainDb(), context().paths.AdvBankMdbPath, out(), QDate(2024, 5, 1), run);
    ADD_FAILURE() << "a file of no bank file was written";
  } catch (const GviaError& e) {
    EXPECT_TRUE(e.description().contains(u"הקובץ לא נבנה"_s)) << e.description().toStdString();
    EXPECT_TRUE(e.description().contains(u"000006\n000010"_s)) << e.description().toStdString();
  }
  EXPECT_EQ(fileBytes(), earlier);
  EXPECT_EQ(staged(), stagedBefore);
}

TEST_F(StatusFileTest, NothingMarkedOrNoSenderRow) {
  mainSql(u"UPDATE TIKIM SET Simon2 = NULL"_s);
  RevaluationRun run;
  EXPECT_THROW(BuildStatusFile(mainDb(), context().paths.AdvBankMdbPath, out(), QDate(2024, 5, 1), run),
               GviaError);
  EXPECT_FALSE(QFile::exists(out()));
  // Without sender details and without bank files the file is the closing record alone.
  QBuffer buf;
  buf.open(QIODevice::WriteOnly);
  EXPECT_EQ(FillAdvTablesToTxtFile(context().paths.AdvBankMdbPath, 0, buf), 1);
  EXPECT_EQ(buf.data(), dos(u"99000000000000000001"_s + QString(180, u' ')) + "\r\n");
}

// The file is written from the records formed in memory; the staged rows give the same file
// through the table writer, a line with a character other than ASCII and letters included. Groups go by the bank number as sent (a short number padded with
// blanks comes first), two internal files of one bank file share one group whose rows of each kind
// are sorted together, and without sender details nothing is built.
TEST_F(StatusFileTest, TheFileIsTheOneTheStagedRowsGive) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, Simon2) VALUES ('000013','77','X'), ('000012','77','X'),"
          " ('000011','77','X')"_s);
  mainSql(u"INSERT INTO BANK_11 (TIKNUM, NUMTIK, TIKSIDORI, SNIF_CODE) VALUES ('000013','999','001',NULL),"
          " ('000012','2222222','001','5'), ('000011','2222222','001','5')"_s);
  // A debtor's name with a sign that has a DOS byte but is neither ASCII nor a letter.
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000011','02','כהן \u00b0'), ('000012','01','לוי')"_s);
  mainSql(u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SCHOM, TARKEREN) VALUES"
          " ('000011','01',300,'2022-03-01'), ('000012','01',200,'2021-03-01')"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, HiavNum) VALUES"
          " ('000011','00001','300','2023-01-01',100,'02'), ('000012','00001','400','2022-05-05',-50,'01'),"
          " ('000012','00002','160',NULL,NULL,'01')"_s);
  const QString adv = context().paths.AdvBankMdbPath;
  const auto fromTables = [&](qint64 sender) {
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    FillAdvTablesToTxtFile(adv, sender, buf);
    return buf.data();
  };
  const auto written = [&] {
    QFile f(out());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  };
  RevaluationRun run;
  BuildStatusFile(mainDb(), adv, out(), QDate(2024, 5, 1), run);
  const QByteArray first = written();
  EXPECT_EQ(first, fromTables(12345));

  // Each line's kind, bank number and serial, and the column it is sorted by (for a record 10 the
  // internal number, which tells the two files of one bank file apart).
  QStringList order;
  const QList<QByteArray> lines = first.split('\n');
  for (qsizetype i = 1; i + 2 < lines.size(); ++i) {
    const QString l = QString::fromLatin1(lines.at(i));
    const QString kind = l.left(2);
    const int width = kind == u"10"_s ? 11 : kind == u"30"_s ? 2 : kind == u"20"_s ? 0 : 8;
    order << kind + u'|' + l.mid(5, 10) + u'|' + l.mid(15, width);
  }
  const QStringList expected{
      u"10|    999001|00000000013"_s, u"20|    999001|"_s,
      u"10|1234567001|00000000009"_s, u"20|1234567001|"_s, u"30|1234567001|01"_s, u"30|1234567001|02"_s,
      u"40|1234567001|20200115"_s, u"40|1234567001|20210610"_s, u"50|1234567001|20200203"_s,
      u"50|1234567001|20210304"_s, u"60|1234567001|00000000"_s, u"60|1234567001|20220701"_s,
      u"60|1234567001|20230110"_s,
      u"10|2222222001|00000000011"_s, u"10|2222222001|00000000012"_s, u"20|2222222001|"_s, u"20|2222222001|"_s,
      u"30|2222222001|01"_s, u"30|2222222001|02"_s, u"40|2222222001|20210301"_s, u"40|2222222001|20220301"_s,
      u"50|2222222001|00000000"_s, u"60|2222222001|20220505"_s, u"60|2222222001|20230101"_s,
      u"10|7654321002|00000000004"_s, u"20|7654321002|"_s};
  EXPECT_EQ(order, expected);

  // Without the office's sender details (none kept, or no supplier number) nothing is built: the
  // file would open with an earlier build's sender row and close with sender number 0. The file
  // and the staging tables stay as the last build left them.
  const int staged10 = Database::open(adv).scalar(u"SELECT COUNT(*) FROM ADV_10"_s).toInt();
  ASSERT_GT(staged10, 0);
  for (const QString& gone : {u"UPDATE ADV_00 SET SAPAK_NUM = NULL"_s, u"DELETE FROM ADV_00"_s}) {
    SCOPED_TRACE(gone.toStdString());
    mainSql(gone);
    try {
      BuildStatusFile(mainDb(), adv, out(), QDate(2024, 5, 1), run);
      ADD_FAILURE() << "built without sender details";
    } catch (const GviaError& e) {
      EXPECT_TRUE(e.description().contains(u"לא הוגדרו פרטי השולח"_s)) << e.description().toStdString();
    }
    EXPECT_EQ(written(), first);
    EXPECT_EQ(Database::open(adv).scalar(u"SELECT COUNT(*) FROM ADV_10"_s).toInt(), staged10);
  }
}


// A build of many files stages them while it forms the next ones: when a later file is refused,
// the rows already staged go too, and the staging tables and the file stay as the last build
// left them; a build that succeeds gives the file its staged rows give.
TEST_F(StatusFileTest, ABuildOfManyFilesStagesThemAllOrNothing) {
  const QString adv = context().paths.AdvBankMdbPath;
  constexpr int kFiles = 150;
  {
    const Database db = Database::open(mainDb());
    Transaction tx(db);
    for (int i = 0; i < kFiles; ++i) {
      const QString tik = QString::number(100 + i).rightJustified(6, u'0');
      // Bank numbers run against the internal numbers, so the file's order is not the forming order.
      db.exec(u"INSERT INTO TIKIM (TikNum, Sog_Tik, REM, Simon2) VALUES (?, '77', 'א', 'X')"_s, {tik});
      db.exec(u"INSERT INTO BANK_11 (TIKNUM, NUMTIK, TIKSIDORI, SNIF_CODE) VALUES (?, ?, '001', '7')"_s,
              {tik, QString::number(3000000 - i)});
      db.exec(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, Id) VALUES (?, '01', 'כהן', '12345678')"_s, {tik});
      db.exec(u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SCHOM, TARKEREN) VALUES (?, '01', ?, '2022-03-01'),"
              " (?, '02', 10, '2021-01-01')"_s,
              {tik, 100 + i, tik});
      db.exec(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, HiavNum) VALUES"
              " (?, '00001', '300', '2023-01-01', 100, '01'), (?, '00002', '160', '2022-01-01', NULL, '01')"_s,
              {tik, tik});
    }
    tx.commit();
  }
  const auto staged = [&] {
    QStringList rows;
    const Database db = Database::open(adv);
    for (const QString& table : {u"ADV_10"_s, u"ADV_30"_s, u"ADV_60"_s})
      rows << db.scalar(u"SELECT COUNT(*) || ':' || group_concat(REM || TIKNUM, ',') FROM (SELECT * FROM %1 ORDER BY rowid)"_s
                            .arg(table == u"ADV_10"_s ? u"(SELECT REM, TIK_NUM AS TIKNUM, rowid FROM ADV_10)"_s
                                 : table == u"ADV_30"_s ? u"(SELECT Name AS REM, TIKNUM, rowid FROM ADV_30)"_s
                                                        : u"(SELECT REM, TIKNUM, rowid FROM ADV_60)"_s))
                  .toString();
    return rows;
  };
  const auto written = [&] {
    QFile f(out());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  };
  RevaluationRun run;
  const StatusBuildResult built = BuildStatusFile(mainDb(), adv, out(), QDate(2024, 5, 1), run);
  EXPECT_EQ(built.files, kFiles + 2);
  const QByteArray file = written();
  QBuffer fromTables;
  fromTables.open(QIODevice::WriteOnly);
  FillAdvTablesToTxtFile(adv, 12345, fromTables);
  EXPECT_EQ(file, fromTables.data());
  EXPECT_EQ(file.count('\n'), built.lines);
  const QStringList before = staged();
  ASSERT_TRUE(before.at(0).startsWith(u"152:"_s)) << before.at(0).toStdString();

  // The first file formed changes, and the build fails at one of the last files (after several
  // batches were staged, and the files read in several turns): nothing of the build stays, not
  // even a temporary file beside the file.
  mainSql(u"UPDATE TIKIM SET REM = 'ב' WHERE TikNum = '000100'"_s);
  const QDir folder = QFileInfo(out()).absoluteDir();
  const auto everyFile = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
  const QStringList files = folder.entryList(everyFile);
  StatusBuildRoads roads;
  roads.filesAtOnce = 40;
  try {
    BuildStatusFile(
        mainDb(), adv, out(), QDate(2024, 5, 1), run,
        [](int seen) {
          if (seen == kFiles) throw GviaError(err::DiskOrNetwork, u"the network went"_s);
        },
        roads);
    FAIL() << "built";
  } catch (const GviaError& e) {
    EXPECT_EQ(e.description(), u"the network went"_s);
  }
  EXPECT_EQ(staged(), before);
  EXPECT_EQ(written(), file);
  EXPECT_EQ(folder.entryList(everyFile), files);
}

// The rows of several files entered interleaved and out of order: the opening sum is the first
// action 201 as entered, the judgment date that of the earliest action 160, whatever the order of
// their numbers in the file.
TEST_F(StatusFileTest, EachFileTakesItsFirstOpeningAndItsEarliestJudgment) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, Simon2) VALUES ('000022','77','X'), ('000021','77','X')"_s);
  mainSql(u"INSERT INTO BANK_11 (TIKNUM, NUMTIK, TIKSIDORI) VALUES ('000022','3000002','001'),"
          " ('000021','3000001','001')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000022','01','כהן'), ('000021','01','לוי')"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, HiavNum) VALUES"
          " ('000022','00002','201','2020-01-01',700,'01'), ('000021','00003','160','2021-05-05',NULL,'01'),"
          " ('000022','00001','201','2020-01-01',800,'01'), ('000021','00001','160','2022-06-06',NULL,'01'),"
          " ('000021','00002','201','2019-01-01',300,'01'), ('000022','00003','160','2021-01-01',NULL,'01'),"
          " ('000021','00004','160','2021-05-05',NULL,'01'), ('000022','00004','160','2020-12-12',NULL,'01')"_s);
  RevaluationRun run;
  BuildStatusFile(mainDb(), context().paths.AdvBankMdbPath, out(), QDate(2024, 5, 1), run);
  QMap<QString, QString> opening, judgment;
  for (const QString& line : writtenLines()) {
    if (line.startsWith(u"10"_s)) opening[field(line, u"TIK_NUM"_s)] = field(line, u"SCHOM_PTIHA"_s);
    if (line.startsWith(u"30"_s)) judgment[field(line, u"TIKNUM"_s)] = field(line, u"TAR_PSK"_s);
  }
  EXPECT_EQ(opening.value(u"3000001"_s), amount(300));
  EXPECT_EQ(opening.value(u"3000002"_s), amount(700));
  EXPECT_EQ(judgment.value(u"3000001"_s), u"20210505"_s);
  EXPECT_EQ(judgment.value(u"3000002"_s), u"20201212"_s);
  // The file entered first keeps its own rows.
  EXPECT_EQ(opening.value(u"1234567"_s), amount(1500));
  EXPECT_EQ(judgment.value(u"1234567"_s), u"20210304"_s);
}

// An action is of each type of the bank file type whose code is its own as SQLite's = finds it:
// a code listed twice gives its action twice, a code stored as a blob is of the type of that
// blob only (neither of the text of the same bytes, nor an opening), and a Null code is of no
// type, not even of one whose code is Null.
TEST_F(StatusFileTest, AnActionIsOfEveryTypeOfItsCodeAsSQLiteComparesThem) {
  allowInData(test::DataRule::OneNumber, "a code listed twice, once as a blob, as an older list may hold it");
  allowInData(test::DataRule::NumberForm,
              "codes kept as blobs or left empty, as an older list and its actions may hold them");
  mainSql(
      u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES ('77','300','כפול','ח','s0'),"
      " ('77',NULL,'ריק','ח','s1'), ('77',x'343030','בלוב','ז','ts')"_s);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, Simon2) VALUES ('000031','77','X')"_s);
  mainSql(u"INSERT INTO BANK_11 (TIKNUM, NUMTIK, TIKSIDORI) VALUES ('000031','3100001','001')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000031','01','כהן')"_s);
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, HiavNum) VALUES"
      " ('000031','00001','300','2023-02-02',100,'01'), ('000031','00002',x'323031','2020-01-01',999,'01'),"
      " ('000031','00003',NULL,'2023-03-03',50,'01'), ('000031','00004',x'343030','2023-04-04',-20,'01'),"
      " ('000031','00005','400','2023-05-05',-30,'01')"_s);
  RevaluationRun run;
  BuildStatusFile(mainDb(), context().paths.AdvBankMdbPath, out(), QDate(2024, 5, 1), run);
  QString opening;
  QStringList actions;
  for (const QString& line : writtenLines()) {
    if (line.startsWith(u"10"_s) && field(line, u"TIK_NUM"_s) == u"3100001"_s)
      opening = field(line, u"SCHOM_PTIHA"_s);
    if (line.startsWith(u"60"_s) && field(line, u"TIKNUM"_s) == u"3100001"_s)
      actions << field(line, u"TAR_TNUA"_s) + u'|' + field(line, u"SOG_TNUA"_s) + u'|' +
                     field(line, u"SCHOM_KEREN"_s);
  }
  EXPECT_EQ(opening, amount(0));
  EXPECT_EQ(actions, QStringList({u"20230202|300|"_s + amount(100), u"20230202|300|"_s + amount(100),
                                  u"20230404|400|"_s + amount(-20), u"20230505|400|"_s + amount(-30)}));
}

// A money movement without a date goes with its sum, no interest and no linkage, as the file's
// balance counts it (its sum was left out, zeros in its place).
TEST_F(StatusFileTest, AnUndatedMovementGoesWithItsSum) {
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, HiavNum) VALUES"
          " ('000009','00006','300',NULL,80.5,'01')"_s);
  RevaluationRun run;
  BuildStatusFile(mainDb(), context().paths.AdvBankMdbPath, out(), QDate(2024, 5, 1), run);
  QStringList undated;
  for (const QString& line : writtenLines())
    if (line.startsWith(u"60"_s) && field(line, u"TIKNUM"_s) == u"1234567"_s &&
        field(line, u"SCHOM_KEREN"_s) == amount(80.5))
      undated << field(line, u"TAR_TNUA"_s) + u'|' + QString::number(field(line, u"SCHOM_RIBIT"_s).toDouble()) + u'|' +
                     QString::number(field(line, u"SCHOM_HEFRESH"_s).toDouble());
  EXPECT_EQ(undated, QStringList{u"00000000|0|0"_s});
}

// A file's rows are those of its number's own text: rows whose number is a blob of the same bytes
// are another file's, whether the tables are read whole (most files marked) or through the marked
// files' numbers (most not).
TEST_F(StatusFileTest, AFileTakesOnlyTheRowsOfItsNumbersOwnText) {
  allowInData(test::DataRule::OneNumber, "rows of a file number kept as a blob, which must not join the file's own");
  allowInData(test::DataRule::NumberForm,
              "rows of a file number kept as a blob, which must not join the file's own");
  const QString adv = context().paths.AdvBankMdbPath;
  const auto built = [&] {
    RevaluationRun run;
    BuildStatusFile(mainDb(), adv, out(), QDate(2024, 5, 1), run);
    QFile f(out());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  };
  const QByteArray before = built();
  mainSql(u"INSERT INTO BANK_11 (TIKNUM, NUMTIK, TIKSIDORI) VALUES (x'303030303039','9999999','009')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES (x'303030303039','00','כהן')"_s);
  mainSql(
      u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SCHOM, TARKEREN) VALUES (x'303030303039','00',1e6,'2019-01-01')"_s);
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, HiavNum) VALUES"
      " (x'303030303039','00000','201','2019-01-01',5,'01'), (x'303030303039','00000','300','2019-01-01',7,'01')"_s);
  EXPECT_EQ(built(), before);
  for (int i = 0; i < 10; ++i)
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('%1','77')"_s.arg(500 + i, 6, 10, QChar(u'0')));
  EXPECT_EQ(built(), before);
}

// Two equal instalments and two equal payments of one file, each pair dated apart: every sum is
// revalued from its own date, in the balances of record 20 and in the interest and linkage of
// each record 60, and never takes the figures of its twin of the other date.
TEST_F(StatusFileTest, EqualSumsOnTwoDatesAreEachRevaluedFromTheirOwnDate) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, Simon2) VALUES ('000041','77','X')"_s);
  mainSql(u"INSERT INTO BANK_11 (TIKNUM, NUMTIK, TIKSIDORI) VALUES ('000041','4100001','001')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000041','01','כהן')"_s);
  mainSql(
      u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SCHOM, TARKEREN) VALUES"
      " ('000041','01',800,'2019-03-01'), ('000041','02',800,'2022-09-01')"_s);
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, HiavNum) VALUES"
      " ('000041','00001','400','2020-04-01',-120,'01'), ('000041','00002','400','2023-02-01',-120,'01')"_s);
  const QDate debt1(2019, 3, 1), debt2(2022, 9, 1), paid1(2020, 4, 1), paid2(2023, 2, 1);
  ASSERT_GT(court(800, debt1) - court(800, debt2), 10.0);  // the twins' figures differ
  RevaluationRun run;
  BuildStatusFile(mainDb(), context().paths.AdvBankMdbPath, out(), QDate(2024, 5, 1), run);
  QString grownKeren, grownPaid;
  QStringList movements;
  for (const QString& line : writtenLines()) {
    const QString kind = line.left(2);
    if (kind < u"20"_s || kind > u"60"_s || field(line, u"TIKNUM"_s) != u"4100001"_s) continue;
    if (kind == u"20"_s) {
      grownKeren = field(line, u"SCHOM_SHEROKH_KEREN"_s);
      grownPaid = field(line, u"SCHOM_SHEROKH_TAKBUL"_s);
    }
    if (kind == u"60"_s)
      movements << field(line, u"TAR_TNUA"_s) + u'|' + field(line, u"SCHOM_RIBIT"_s) + u'|' +
                       field(line, u"SCHOM_HEFRESH"_s);
  }
  EXPECT_EQ(grownKeren, amount(court(800, debt1) + court(800, debt2)));
  EXPECT_EQ(grownPaid, amount(court(-120, paid1) + court(-120, paid2)));
  QStringList expected;
  for (const QDate& d : {paid1, paid2}) {
    const Revaluation r = courtRun(-120, d);
    expected << d.toString(u"yyyyMMdd"_s) + u'|' + amount(std::fabs(r.interest)) + u'|' +
                    amount(std::fabs(r.linkage));
  }
  EXPECT_EQ(movements, expected);
}

// An overpaid bank file: record 20 holds the overpayment at its sum and sets it against a later
// fee at the fee's date, so that its balances leave only what is left of the fee, grown.
TEST_F(StatusFileTest, AnOverpaymentIsHeldAtItsSumAgainstALaterFeeInTheBalances) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, Simon2) VALUES ('000042','77','X')"_s);
  mainSql(u"INSERT INTO BANK_11 (TIKNUM, NUMTIK, TIKSIDORI) VALUES ('000042','4200001','001')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000042','01','כהן')"_s);
  mainSql(u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SCHOM, TARKEREN) VALUES ('000042','01',1000,'2019-03-01')"_s);
  // The fee first, the payments after it, out of date order.
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, HiavNum) VALUES"
      " ('000042','00003','300','2020-06-01',600,'01'), ('000042','00002','400','2019-09-01',900,'01'),"
      " ('000042','00001','400','2019-03-01',600,'01')"_s);
  const QDate debt(2019, 3, 1), second(2019, 9, 1), fee(2020, 6, 1);
  RevaluationRun run;
  BuildStatusFile(mainDb(), context().paths.AdvBankMdbPath, out(), QDate(2024, 5, 1), run);
  double balance = 0.0;
  QString keren, paid;
  for (const QString& line : writtenLines())
    if (line.left(2) == u"20"_s && field(line, u"TIKNUM"_s) == u"4200001"_s) {
      keren = field(line, u"SCHOM_SHEROKH_KEREN"_s);
      paid = field(line, u"SCHOM_SHEROKH_TAKBUL"_s);
      balance = keren.toDouble() + field(line, u"SCHOM_SHEROKH_SCHAR"_s).toDouble() +
                field(line, u"SCHOM_SHEROKH_HOSAOT"_s).toDouble() - paid.toDouble();
    }
  ASSERT_FALSE(paid.isEmpty());
  EXPECT_EQ(keren, amount(court(1000, debt)));
  // 600 paid of the 1000 on its date, the 400 left of it grown to 01/09/2019 paid by the second
  // payment, whose rest meets the fee: what is left of the fee then grows.
  RevaluationRun steps;
  const double leftOfDebt = steps.CourtInterestTotals(400, debt, second).value;
  const double leftOfFee = 600 - (900 - leftOfDebt);
  ASSERT_GT(leftOfFee, 50.0);
  EXPECT_NEAR(balance, court(leftOfFee, fee), 0.02) << paid.toStdString();
}

// Two debts of one date, two proceedings of one date and two money movements of one date: the
// file gives each pair in the order it was staged (by its number in the file), not by the rest of
// its line, and the staged rows give the same file.
TEST_F(StatusFileTest, RecordsOfOneDateKeepTheOrderTheyWereStagedIn) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, Simon2) VALUES ('000051','77','X')"_s);
  mainSql(u"INSERT INTO BANK_11 (TIKNUM, NUMTIK, TIKSIDORI) VALUES ('000051','5100001','001')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000051','01','כהן')"_s);
  mainSql(u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SCHOM, TARKEREN, BANK, SNIF, HISHBON, SHTARNUM) VALUES"
          " ('000051','01',300,'2021-05-05','12','600','999','900'),"
          " ('000051','02',700,'2021-05-05','12','600','111','100')"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, HiavNum, SIPOR) VALUES"
          " ('000051','00001','201','2021-06-06',500,'01',NULL),"
          " ('000051','00002','160','2021-06-06',NULL,'01','פסק דין'),"
          " ('000051','00003','400','2022-01-01',-90,'01',NULL),"
          " ('000051','00004','300','2022-01-01',40,'01',NULL)"_s);
  const QString adv = context().paths.AdvBankMdbPath;
  RevaluationRun run;
  BuildStatusFile(mainDb(), adv, out(), QDate(2024, 5, 1), run);
  QStringList order;
  for (const QString& line : writtenLines()) {
    const QString kind = line.left(2);
    if (kind < u"40"_s || kind > u"60"_s || field(line, u"TIKNUM"_s) != u"5100001"_s) continue;
    if (kind == u"40"_s)
      order << kind + u'|' + field(line, u"TAR_HOV"_s) + u'|' + field(line, u"Check"_s);
    else
      order << kind + u'|' + field(line, u"TAR_TNUA"_s) + u'|' + field(line, u"SOG_TNUA"_s);
  }
  EXPECT_EQ(order, (QStringList{u"40|20210505|00000900"_s, u"40|20210505|00000100"_s, u"50|20210606|201"_s,
                                u"50|20210606|160"_s, u"60|20220101|400"_s, u"60|20220101|300"_s}));
  QBuffer fromTables;
  fromTables.open(QIODevice::WriteOnly);
  FillAdvTablesToTxtFile(adv, 12345, fromTables);
  QFile written(out());
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), fromTables.data());
}

// Many bank groups, their files marked in no order of either number: two internal files of one
// bank file far apart by internal number, one bank number with two serials, unmarked files and a
// marked one without bank details between them. The file is the very one the build wrote when it
// held every formed record in memory until the end (kept here compressed), whatever the number of
// files read and formed at a time.
TEST_F(StatusFileTest, ManyGroupsMarkedOutOfOrderGiveTheFileByteForByte) {
  const struct {
    const char* tik;
    const char* bank;  // NUMTIK, TIKSIDORI; empty: no bank details
    const char* serial;
    bool marked;
  } files[] = {
      {"000041", "5000001", "001", true},  {"000033", "4000002", "002", true},
      {"000044", "999", "001", true},      {"000032", "5000001", "001", true},
      {"000035", "4000002", "001", false}, {"000039", "4000002", "001", true},
      {"000031", "6000000", "003", true},  {"000038", "", "", true},
      {"000043", "1000000", "001", true},  {"000036", "4000002", "002", true},
      {"000040", "7000000", "001", false}, {"000034", "5000001", "002", true},
      {"000042", "2000000", "001", true},  {"000037", "3000000", "001", true},
  };
  {
    const Database db = Database::open(mainDb());
    Transaction tx(db);
    // Files of another type between the bank files, which the file does not carry: a few bank
    // files read at a time are then not most of those their numbers span.
    for (int i = 10; i <= 30; ++i)
      db.exec(u"INSERT INTO TIKIM (TikNum, Sog_Tik, Simon2) VALUES (?, '01', 'X')"_s,
              {QString::number(i).rightJustified(6, u'0')});
    int n = 0;
    for (const auto& f : files) {
      const QString tik = QString::fromLatin1(f.tik);
      ++n;
      db.exec(u"INSERT INTO TIKIM (TikNum, Sog_Tik, REM, Simon2) VALUES (?, '77', ?, ?)"_s,
              {tik, u"הערה %1"_s.arg(n), f.marked ? QVariant(u"X"_s) : QVariant()});
      if (*f.bank)
        db.exec(
            u"INSERT INTO BANK_11 (TIKNUM, NUMTIK, TIKSIDORI, SNIF_CODE) VALUES (?, ?, ?, ?)"_s,
            {tik, QString::fromLatin1(f.bank), QString::fromLatin1(f.serial), QString::number(n % 4 * 7)});
      // Dates that interleave between the files of one group.
      const QString day = QString::asprintf("2021-%02d-%02d", n % 12 + 1, n % 27 + 1);
      const QString later = QString::asprintf("2022-%02d-%02d", 12 - n % 12, n % 27 + 1);
      db.exec(
          u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, Id) VALUES (?, ?, 'כהן', ?), (?, '01', 'לוי', ?)"_s,
          {tik, u"0%1"_s.arg(n % 3 + 2), QString::number(20000000 + n), tik, QString::number(30000000 + n)});
      db.exec(
          u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SCHOM, TARKEREN) VALUES (?, '01', ?, ?), (?, '02', 40, ?)"_s,
          {tik, 100 * n, later, tik, day});
      db.exec(
          u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, HiavNum) VALUES"
          " (?, '00001', '300', ?, ?, '01'), (?, '00002', '160', ?, NULL, '01'), (?, '00003', '400', ?, -30, '01')"_s,
          {tik, later, 10 * n, tik, day, tik, day});
    }
    tx.commit();
  }
  const QByteArray expected = qUncompress(QByteArray::fromBase64(
      "AABZ9Hja3Zzdbts4EIXvA+QdhF61FyE4wx+Jb5ds7c16mzZoUGydPu1Ski3OSHRYxTJNVUGBqo1JfRqKZ86QlpT+AFTaVIfj1/"
      "Z1W33E"
      "T9Xz5gtK1NJI6P9ns3v4S6o7Y0z7gaqgQ6rbG5ASuwt1znkkeTy0Hv4qE62MfmG3395X+9231/70Ybd7rJ53n6t/"
      "99uX6tgkHHtSWgpJ"
      "DpHqjh+q2uxfNv5W395glIS1r6ERdmBUtGdlBWh2Gezkjn7meKJRODj9mdMnsUEzIN3eqBEJdB33/U/"
      "uwG77BMkA0ZvqRydI7X98u5cd"
      "X1MSH6PuT5TE34RySTQnCV2/eei54/niR4wEpUuRKFkgiYnHBCy/"
      "0Hby+fn9h4Sq0OP2xsZJ9OSWf90+vf7yv3AXm8OkFibMR43QsgSS"
      "bnSp6eD558OX16ADIxIUSAafcDo/"
      "SXtl9XB5RBlVHmV05ymjY8oYIaHt+zgpEbgc6RlAC2fnKqMkrS2rjIyEKKNbRhn7NrMoIyMhyuiW"
      "UcZcJJqThK7XqIwjEv9YpEhcocoYi8k6lTFGMlcZlbBBUKywTQkk3ehKK6NjJI1ohlwNvGnBqygjYOd+"
      "bU2V0V8pdP8sTTeHtQ75MJup"
      "6uO3Dy8Pn6rd0/"
      "3+dSeDPR7G4ud2wo4pI7YTo79XeJjpwRDdOJzMAYBOGeGgjFMS1j4q64QetLAmPWtVi8YklRENPWmcMO4yyshI6LS1"
      "q75u9g/31fND5YdLH4F3OC2VzTMyEmz/dGfNSBmft/tq/8AfAH99T//tN4fSy4/do1JS+QT0rumbzEmiOUk3jgFM/"
      "4gcC0iH1KquQ3ZW"
      "pDKOSEDalDKaQpVxEpN2bplo4OZx96toZTSRmKhl3O/"
      "hMxmVMaYnaWX8zSkzq8aPYoKylpAiYbriZdQId7RPUINwWAKJai83mXf1ahc0"
      "UsCgdmh+uyLx0VQ/d6+fqv3fj5tFfDxGfDxm8fFwXoUb1MjHj0lY+2AcinpIV2gODEYJPbvCrcRRmJb38Rjz8bBUhRtBZ/"
      "PxhEQNPh6W"
      "qnBnItGcJHS9Th/PSLxpTJCAKtbHT2OyVh8/JZlf4SbzkbuWxsdGVzJbATXy8UqFuVkA5CeBzsROlVHVeZRRn6eMminjlIS17/"
      "MoI2Q9"
      "5CVUGa15U+"
      "VOKaO8UIWbkRBl1Aspo2oLHHl8PCXRQRn1QsqYiURzktD1GpVxROJREiStcJbp4yMxWacyxkjesfbb0LVfLIGkG11pZeQ6"
      "4IS2pMKtrqWMfcKITBldnrVfe97arx0p44SEtV87J8wwB1jac62FhrnKCMLUl1JGQkLWfu1CyljLOpsyEhKy9msXUsZMJJqThK7XqY"
      "yM"
      "BP2jkCCxxSrjNCZrVcYpyXxllCHDqYXBEki60ZWucLPZWHqbSDbpCHTXVsZQQlWZdkXhecqIQRlPktg87lee537lKY3H2J1CZ4UeZj"
      "Ok"
      "PaMSjZ3vftUlND5Kwu4UKI2iUcHpEx+PjXBzfbxyomkunq0gzVZwKR/"
      "fNpg7W6Ekkb7ft+cO2ociPwmp1ctl8q5rkYTaSmR0vbO2kmd0"
      "8bwLQ9crzyAxDIc/gKTfdvdmlajYfSsjEpCp0YXlZ/"
      "XDc7LCrN7En5PV+5MhJvP9ibWkcldDESTQL5nOIlFCN2SXrS6CpINJ1yBZhgdS"
      "YChk+pjoIkig91kJz8iyewmCFC3RB+gqnlEeLDiwamqeHTjyvHXGSjPPKOsICS2SXpIEziMBvpdoGhN2p4x3eWBZojKcNHTO+"
      "u1vy2p7"
      "Gc8YiQlf4a0t+d4vsCcdRIPz3W+jLrQrisaEeMal1n6NNNl2RcVJYCGSfjd1FhIak+"
      "AZ5VKr2FeKCSGBhUgyxURzktD1KneqyRGJkeaP"
      "IEHZpEi0LHX3ICcBSI0uKHb34PQ5WadnjD0na90HOY3JfM/YAN0HeR2nFYvJfBJliPuFIki6uSvttPTI/"
      "UpHluqMLWF0dXNXmgRGuao1"
      "xEDCFUi4ZySrc3neSwTnrTMCnnJaGGkftEURnAv175B4k0Lcn2iB+uL+"
      "hK0ELbWm1VVqcmf1SHbgwFLrJ5lIeN6FoeuVZ5B9vQsTJFBq"
      "rT4Wk5VmKxGS+Rrv6L4VBSWQdKMrXRfm1dSazKzgBf86yoihLBfuq8pUg6zPq0HWozf2TUhY+06BMMOvsG/JNrWws7+1AW++5e+8N/"
      "YR"
      "ElLvqhdSxsb/5HpjHyEhVaJ6IWXMRKI5Seh6nW/sYyTop7IESV3sG/umMVnrG/"
      "umJPNXTB0XlxJIutGV9oxsNpZWYEMWVdRV9qa2+mKN"
      "Vsg8o7ywZ2yWfAXFQRlPkLzzS4cXPEkoY/sWSDm88aZ/n2C1wuP25n/IsFFh"));
  ASSERT_EQ(expected.count('\n'), 114);
  // Read one file at a time, five (the files of a group in different turns; the first five
  // through their numbers, the others over the stretch their numbers span), or all at once.
  for (const int atOnce : {1, 5, StatusBuildRoads{}.filesAtOnce}) {
    SCOPED_TRACE(atOnce);
    StatusBuildRoads roads;
    roads.filesAtOnce = atOnce;
    RevaluationRun run;
    BuildStatusFile(mainDb(), context().paths.AdvBankMdbPath, out(), QDate(2024, 5, 1), run, {}, roads);
    QFile f(out());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    const QList<QByteArray> got = written.split('\n'), want = expected.split('\n');
    for (qsizetype i = 0; i < std::min(got.size(), want.size()); ++i)
      ASSERT_EQ(got.at(i), want.at(i)) << "line " << i + 1;
    EXPECT_EQ(written, expected);
  }
}

}  // namespace
}  // namespace gvia
