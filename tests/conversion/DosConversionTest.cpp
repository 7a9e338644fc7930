#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

#include "ConversionFixtures.h"
#include "SecondWorkstation.h"
#include "TestSupport.h"
#include "actions/ActionRecord.h"
#include "conversion/DosConversion.h"
#include "core/data/Database.h"
#include "core/data/FileLock.h"
#include "core/data/Recordset.h"
#include "core/errors/GviaError.h"
#include "diary/Diary.h"
#include "files/FileNumbers.h"
#include "formats/MailLayouts.h"
#include "revaluation/FileDebt.h"
#include "schema/builders/StarterCodes.h"
#include "schema/repair/Repairs.h"

namespace gvia::test {
namespace {

using namespace Qt::StringLiterals;

const QList<DbfSpec> kTikimFields{{"TIKNUM", 'C', 6},     {"SOG_TIK", 'C', 2},    {"LAKOHNUM", 'C', 6},
                                  {"TARKAB", 'D', 8},     {"KISHOR", 'C', 12},    {"TIKHOZLP", 'C', 10},
                                  {"SOGBITMISH", 'C', 2}, {"MAFTEH", 'C', 12},    {"AODNUM", 'C', 6},
                                  {"TIKMIKOSHA", 'C', 6}, {"REM", 'C', 30}};

const QList<DbfSpec> kPeolotFields{{"TIKNUM", 'C', 6},   {"NUMINTIK", 'N', 6}, {"CODEPEOLA", 'C', 3},
                                   {"HIAVNUM", 'C', 2},  {"TARPEOLA", 'D', 8}, {"SCOM", 'N', 12, 2},
                                   {"HOVAZCOT", 'C', 1}, {"SIPOR", 'C', 40}};

QVariantList tikimRow(const char* num, const QVariant& tarkab, const QByteArray& kishor, const QByteArray& rem) {
  return {QByteArray(num), QByteArray("02"), QByteArray("000005"), tarkab, kishor, QVariant(), QVariant(),
          QVariant(),      QVariant(),       QVariant(),         rem};
}

class DosConversionTest : public OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    // The office's action lists: the converted actions and the office's own stand under them.
    FillStarterCodes(mainDb());
    folder_ = path(u"dos"_s);
    QDir().mkpath(folder_);
  }
  QString dbf(const QString& name) const { return folder_ + u'/' + name; }
  Recordset main(const QString& sql, const QVariantList& params = {}) {
    return Database::open(mainDb()).query(sql, params);
  }
  QString hamara() { return main(u"SELECT HAMARA FROM INFORM"_s).rows().value(0).value(0).toString(); }
  static const DosTableOutcome* table(const DosRunResult& r, const QString& name) {
    for (const DosTableOutcome& t : r.tables)
      if (t.table == name) return &t;
    return nullptr;
  }
  QString folder_;
};

TEST_F(DosConversionTest, OfficeFilesArriveWithTheirTreatmentsAndLowerCaseNamesAreAccepted) {
  writeDbf(dbf(u"tikim.dbf"_s), kTikimFields,
           {tikimRow("000001", QDate(2004, 3, 15), dos(u"שלום עולם"_s), QByteArray("  note  "))});
  writeDbf(dbf(u"PEOLOT.DBF"_s), kPeolotFields,
           {{QByteArray("000001"), 7.0, QByteArray("080"), QByteArray("01"), QDate(2005, 1, 2), 120.5, QVariant(),
             dos(u"תשלום 3"_s)},
            {QByteArray("000001"), 123456.0, QByteArray("086"), QVariant(), QDate(2005, 2, 3), 10.0, QVariant(),
             QVariant()},
            {QByteArray("000001"), QVariant(), QByteArray("090"), QVariant(), QVariant(), QVariant(), QVariant(),
             QVariant()}});
  writeDosDebtors(folder_, {QByteArray("000001")});
  allowInData(DataRule::NumberForm,
              "records no older edition writes (an action number of six digits, and none), which the "
              "conversion keeps as they stand rather than make up a number");
  const DosRunResult r = RunOfficeConversion(folder_, mainDb());
  ASSERT_NE(table(r, u"TIKIM"_s), nullptr);
  EXPECT_TRUE(table(r, u"TIKIM"_s)->whole()) << r.report().toStdString();
  EXPECT_TRUE(r.marked) << r.report().toStdString() << r.refused.toStdString();
  EXPECT_EQ(hamara(), u"*"_s);

  const Recordset tik = main(u"SELECT TikNum, TARKAB, KISHOR, REM FROM TIKIM"_s);
  ASSERT_EQ(tik.recordCount(), 1);
  EXPECT_EQ(tik.text(u"TARKAB"_s), u"2004-03-15"_s);
  EXPECT_EQ(tik.text(u"KISHOR"_s), u"שלום עולם"_s) << "a Hebrew position in logical order";
  EXPECT_EQ(tik.text(u"REM"_s), u"note"_s);

  const Recordset acts = main(u"SELECT NUMINTIK, CODEPEOLA, Scom, SIPOR FROM PEOLOT ORDER BY rowid"_s);
  ASSERT_EQ(acts.recordCount(), 3);
  const QStringList numbers{acts.rows()[0][0].toString(), acts.rows()[1][0].toString(), acts.rows()[2][0].toString()};
  EXPECT_EQ(numbers, (QStringList{u"00007"_s, u"123456"_s, QString()})) << "five digits; Null keeps the default";
  EXPECT_EQ(acts.rows()[0][3].toString(), u"תשלום 3"_s);
  EXPECT_EQ(acts.rows()[0][2].toDouble(), 120.5);
}

TEST_F(DosConversionTest, RefusedRowsAndValuesAreListedAndACorrectedRunReplacesThePartialTable) {
  writeDbf(dbf(u"TIKIM.DBF"_s), kTikimFields,
           {tikimRow("000001", QDate(2004, 3, 15), {}, {}), tikimRow("000003", QDate(2004, 3, 16), {}, {}),
            tikimRow("000002", QByteArray("20041340"), {}, {})});
  DosRunResult r = RunOfficeConversion(folder_, mainDb());
  const DosTableOutcome* t = table(r, u"TIKIM"_s);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->rowsTaken, 2) << "the record with no date is not stored";
  EXPECT_EQ(t->refusedCount, 1);
  ASSERT_EQ(t->refusals.size(), 1);
  EXPECT_EQ(t->refusals[0].record, 3) << "the date that is no date";
  EXPECT_TRUE(t->refusals[0].what.contains(u"TARKAB"_s)) << t->refusals[0].what.toStdString();
  EXPECT_FALSE(r.marked);
  EXPECT_NE(hamara(), u"*"_s);
  EXPECT_FALSE(r.report().contains(u"התבצעה בהצלחה"_s)) << "no success after dropped values";

  writeDbf(dbf(u"TIKIM.DBF"_s), kTikimFields,
           {tikimRow("000001", QDate(2004, 3, 15), {}, {}), tikimRow("000002", QDate(2004, 12, 1), {}, {})});
  r = RunOfficeConversion(folder_, mainDb());
  EXPECT_TRUE(table(r, u"TIKIM"_s)->whole()) << r.report().toStdString();
  EXPECT_TRUE(r.marked);
  const Recordset rows = main(u"SELECT TikNum, TARKAB FROM TIKIM ORDER BY TikNum"_s);
  ASSERT_EQ(rows.recordCount(), 2) << "the partial rows of the first run gave way";
  EXPECT_EQ(rows.rows()[1][1].toString(), u"2004-12-01"_s);

  r = RunOfficeConversion(folder_, mainDb());
  EXPECT_TRUE(r.alreadyDone);
  EXPECT_EQ(r.report(), u"המרת התיקים כבר בוצעה בעבר!"_s);
}

// A register that already has a file and a client of numbers the DOS files bring, or DOS files
// that repeat a file's number: the run is refused before any table is copied, naming them, so
// no DOS payment joins the office's own file (nor a DOS file's second record its first) and no
// DOS file names the office's own client. Actions that come without their files are checked as
// the files are.
TEST_F(DosConversionTest, NumbersTheRegisterHasRefuseTheRunBeforeAnyTableIsCopied) {
  const auto office = [&] {
    return main(
               u"SELECT ifnull((SELECT group_concat(TikNum) FROM (SELECT TikNum FROM TIKIM ORDER BY TikNum)), '')"
               u" || '/' || (SELECT total(Scom) FROM PEOLOT) || '/' ||"
               u" ifnull((SELECT group_concat(NUM) FROM (SELECT NUM FROM LAKOH ORDER BY NUM)), '')"_s)
        .rows()[0][0]
        .toString();
  };
  const auto payment = [](const char* tik) {
    return QVariantList{QByteArray(tik), 1.0, QByteArray("080"), QByteArray("01"), QDate(2005, 1, 2), 12000.0,
                        QVariant(), QVariant()};
  };
  const struct {
    const char* name;
    std::function<void()> folder;
    QStringList named, notNamed;
    const char* converted;  // the office after the same folder converts into a register without those numbers
  } cases[] = {
      {"files and clients the register has",
       [&] {
         writeDbf(dbf(u"TIKIM.DBF"_s), kTikimFields,
                  {tikimRow("000001", QDate(2004, 3, 15), {}, {}), tikimRow("000002", QDate(2004, 3, 16), {}, {})});
         writeDbf(dbf(u"PEOLOT.DBF"_s), kPeolotFields, {payment("000001")});
         writeDbf(dbf(u"LAKOH.DBF"_s), {{"NUM", 'C', 6}, {"LNAME", 'C', 30}},
                  {{QByteArray("000006"), QByteArray("a")}, {QByteArray("000005"), QByteArray("b")}});
       },
       {u"000001"_s, u"000005"_s},
       {u"000002"_s, u"000006"_s},
       "000001,000002/12000.0/000005,000006"},
      {"actions without their files, of a file the register has",
       [&] { writeDbf(dbf(u"PEOLOT.DBF"_s), kPeolotFields, {payment("000007"), payment("000001")}); },
       {u"000001"_s},
       {u"000007"_s},
       // Into a register without those numbers they are set aside: no file holds them.
       "/0.0/"},
      {"a file number the DOS file repeats",
       [&] {
         writeDbf(dbf(u"TIKIM.DBF"_s), kTikimFields,
                  {tikimRow("000003", QDate(2004, 3, 15), {}, {}), tikimRow("000004", QDate(2004, 3, 15), {}, {}),
                   tikimRow("000003", QDate(2004, 3, 16), {}, {})});
         writeDbf(dbf(u"PEOLOT.DBF"_s), kPeolotFields, {payment("000003")});
       },
       {u"000003 (רשומות 1 ו-3)"_s, u"TIKIM.DBF"_s},
       {u"000004"_s},
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& f : QDir(folder_).entryList(QDir::Files)) QFile::remove(dbf(f));
    mainSql(u"DELETE FROM PEOLOT"_s);
    mainSql(u"DELETE FROM TIKIM"_s);
    mainSql(u"DELETE FROM LAKOH"_s);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '01')"_s);
    mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom) VALUES ('000001', '00001', '080', 500)"_s);
    mainSql(u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000005', 'משרד')"_s);
    c.folder();
    const QString before = office();
    DosRunResult r = RunOfficeConversion(folder_, mainDb());
    const QString report = r.report();
    for (const QString& n : c.named) EXPECT_TRUE(report.contains(n)) << n.toStdString() << ": " << report.toStdString();
    for (const QString& n : c.notNamed) EXPECT_FALSE(report.contains(n)) << report.toStdString();
    EXPECT_TRUE(report.contains(u"לא הועברה אף טבלה"_s)) << report.toStdString();
    EXPECT_TRUE(r.tables.isEmpty());
    EXPECT_FALSE(r.marked);
    EXPECT_EQ(office(), before);
    if (!c.converted) continue;
    // Into a register without those numbers the same folder converts.
    mainSql(u"DELETE FROM PEOLOT"_s);
    mainSql(u"DELETE FROM TIKIM"_s);
    mainSql(u"DELETE FROM LAKOH"_s);
    r = RunOfficeConversion(folder_, mainDb());
    EXPECT_TRUE(r.marked) << r.report().toStdString();
    EXPECT_EQ(office(), QString::fromUtf8(c.converted));
    mainSql(u"UPDATE INFORM SET HAMARA = NULL"_s);
    mainSql(u"DELETE FROM HAMARA_TABLES"_s);
  }
}

// A DOS register whose actions use codes the office's lists lack (034, and 095, which only the
// list of type 08 holds, on a file of type 02) is refused before any table is copied, naming each
// code with its list; once the office defines them the same folder converts.
TEST_F(DosConversionTest, ActionCodesTheListsLackRefuseTheRunNamingThem) {
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) VALUES ('08', '095', 'תשלום בשיק')"_s);
  const auto act = [](const char* tik, double num, const char* code, double sum) {
    return QVariantList{QByteArray(tik), num, QByteArray(code), QByteArray("01"), QDate(2005, 1, 2), sum,
                        QVariant(), QVariant()};
  };
  writeDbf(dbf(u"PEOLOT.DBF"_s), kPeolotFields,
           {act("000001", 1, "080", 1000), act("000001", 2, "034", 40), act("000001", 3, "095", 300),
            act("000002", 1, "095", 50)});
  writeDosDebtors(folder_, {QByteArray("000001"), QByteArray("000002")});
  // 000002 is of type 08, whose list holds 095.
  writeDbf(dbf(u"TIKIM.DBF"_s), kTikimFields,
           {tikimRow("000001", QDate(2004, 3, 15), {}, {}),
            {QByteArray("000002"), QByteArray("08"), QByteArray("000005"), QDate(2004, 3, 15), QVariant(), QVariant(),
             QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}});
  DosRunResult r = RunOfficeConversion(folder_, mainDb());
  EXPECT_TRUE(r.tables.isEmpty());
  EXPECT_FALSE(r.marked);
  EXPECT_TRUE(r.refused.contains(u": 034 (01), 095 (01);"_s)) << r.refused.toStdString();
  EXPECT_EQ(main(u"SELECT (SELECT count(*) FROM TIKIM) + (SELECT count(*) FROM PEOLOT)"_s).rows()[0][0].toInt(), 0);

  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) VALUES ('01', '034', 'הוצאה'), ('01', '095', 'תשלום')"_s);
  r = RunOfficeConversion(folder_, mainDb());
  EXPECT_TRUE(r.marked) << r.report().toStdString();
  EXPECT_EQ(main(u"SELECT group_concat(CODEPEOLA) FROM (SELECT CODEPEOLA FROM PEOLOT ORDER BY TikNum, NUMINTIK)"_s)
                .rows()[0][0]
                .toString(),
            u"080,034,095,095"_s);
}

// Actions of a file the DOS files table lacks are set aside: their number is recorded as no
// converted file, and it keeps no file number taken, so the office still opens new files.
TEST_F(DosConversionTest, SetAsideActionsRecordNoConvertedFileAndTakeNoNumber) {
  const auto payment = [](const char* tik) {
    return QVariantList{QByteArray(tik), 1.0, QByteArray("080"), QByteArray("01"), QDate(2005, 1, 2), 12000.0,
                        QVariant(), QVariant()};
  };
  writeDbf(dbf(u"TIKIM.DBF"_s), kTikimFields, {tikimRow("000014", QDate(2004, 3, 15), {}, {})});
  writeDbf(dbf(u"PEOLOT.DBF"_s), kPeolotFields, {payment("999999"), payment("000014"), payment("999999")});
  writeDosDebtors(folder_, {QByteArray("000014")});
  const DosRunResult r = RunOfficeConversion(folder_, mainDb());
  EXPECT_TRUE(r.report().contains(u"999999"_s)) << r.report().toStdString();
  EXPECT_EQ(main(u"SELECT group_concat(TIKNUM) FROM HAMARA_TIKIM"_s).rows().value(0).value(0).toString(),
            u"000014"_s);
  EXPECT_EQ(NextTikNum(mainDb()), u"000015"_s);
}

// A sum the file holds is read to the agora, whether its field is text or a number. A value
// that is no number, or a number a double would keep rounded (an N(19,0) of 18 digits), is
// never stored as nothing or rounded: into a number column its record is refused naming the
// record, the field and the reason, and the records after it are taken; a text column keeps it
// as written.
TEST_F(DosConversionTest, SumsKeepTheirFractionAndNumbersADoubleWouldRoundAreRefusedOrKeptAsWritten) {
  QList<DbfSpec> textSum = kPeolotFields;
  textSum[5] = {"SCOM", 'C', 20};
  writeDbf(dbf(u"PEOLOT.DBF"_s), textSum,
           {{QByteArray("000001"), 1.0, QByteArray("080"), QByteArray("01"), QDate(2005, 1, 2),
             QByteArray("1523.3333333333333"), QVariant(), QVariant()},
            {QByteArray("000001"), 2.0, QByteArray("080"), QByteArray("01"), QDate(2005, 1, 3), QByteArray("12abc"),
             QVariant(), QVariant()},
            {QByteArray("000001"), 3.0, QByteArray("080"), QByteArray("01"), QDate(2005, 1, 4), QByteArray("7.5"),
             QVariant(), QVariant()},
            {QByteArray("000001"), 4.0, QByteArray("080"), QByteArray("01"), QDate(2005, 1, 5), QByteArray("100"),
             QVariant(), QVariant()}});
  QList<DbfSpec> wide = kTikimFields;
  wide[10] = {"REM", 'N', 19, 0};
  writeDbf(dbf(u"TIKIM.DBF"_s), wide,
           {tikimRow("000001", QDate(2004, 3, 15), {}, QByteArray("123456789012345678"))});
  DosRunResult r = RunOfficeConversion(folder_, mainDb());
  EXPECT_FALSE(r.marked);
  const DosTableOutcome* peolot = table(r, u"PEOLOT"_s);
  ASSERT_NE(peolot, nullptr);
  EXPECT_EQ(peolot->rowsTaken, 3) << "the record whose sum is no number is not stored without it; the "
                                      "records after it are read on their own";
  EXPECT_EQ(peolot->refusedCount, 1);
  ASSERT_EQ(peolot->refusals.size(), 1);
  EXPECT_EQ(peolot->refusals[0].record, 2);
  EXPECT_TRUE(peolot->refusals[0].what.contains(u"Scom: \"12abc\" אינו מספר"_s, Qt::CaseInsensitive))
      << peolot->refusals[0].what.toStdString();
  const Recordset acts = main(u"SELECT NUMINTIK, Scom FROM PEOLOT ORDER BY rowid"_s);
  ASSERT_EQ(acts.recordCount(), 3);
  EXPECT_EQ(acts.rows()[0][1].toDouble(), 1523.3333333333333);
  EXPECT_EQ((QStringList{acts.rows()[1][0].toString(), acts.rows()[2][0].toString()}),
            (QStringList{u"00003"_s, u"00004"_s}));
  EXPECT_EQ(acts.rows()[1][1].toDouble(), 7.5);
  EXPECT_EQ(acts.rows()[2][1].toDouble(), 100.0);
  EXPECT_EQ(main(u"SELECT REM FROM TIKIM"_s).rows().value(0).value(0).toString(), u"123456789012345678"_s)
      << "a text column keeps the number as written";

  QList<DbfSpec> wideSum = kPeolotFields;
  wideSum[5] = {"SCOM", 'N', 19, 0};
  writeDbf(dbf(u"PEOLOT.DBF"_s), wideSum,
           {{QByteArray("000001"), 1.0, QByteArray("080"), QByteArray("01"), QDate(2005, 1, 2),
             QByteArray("123456789012345678"), QVariant(), QVariant()}});
  r = RunOfficeConversion(folder_, mainDb());
  peolot = table(r, u"PEOLOT"_s);
  ASSERT_NE(peolot, nullptr);
  EXPECT_EQ(peolot->rowsTaken, 0);
  ASSERT_EQ(peolot->refusals.size(), 1);
  EXPECT_TRUE(peolot->refusals[0].what.contains(u"Scom: \"123456789012345678\" ארוך מדי"_s, Qt::CaseInsensitive))
      << peolot->refusals[0].what.toStdString();
  EXPECT_EQ(main(u"SELECT COUNT(*) FROM PEOLOT"_s).rows()[0][0].toInt(), 0) << "no sum stored rounded";
}

// The DOS edition kept a court file's year in two digits: converted, the judgment goes to the
// Execution Office as court file 4567 of 2005, not of the year 0005.
TEST_F(DosConversionTest, AConvertedJudgmentGoesOutWithItsYearInFourDigits) {
  writeDbf(dbf(u"TIKIM.DBF"_s), kTikimFields, {tikimRow("000001", QDate(2004, 3, 15), {}, {})});
  const QList<DbfSpec> party{{"TIKNUM", 'C', 6}, {"NUMINTIK", 'C', 2}, {"LNAME", 'C', 30}};
  writeDbf(dbf(u"ZOCIM.DBF"_s), party, {{QByteArray("000001"), QByteArray("01"), dos(u"כהן"_s)}});
  writeDbf(dbf(u"HIAVIM.DBF"_s), party, {{QByteArray("000001"), QByteArray("01"), dos(u"לוי"_s)}});
  writeDbf(dbf(u"PSKDIN.DBF"_s),
           {{"TIKNUM", 'C', 6}, {"SOGBITMISH", 'C', 2}, {"TIKBITMISH", 'N', 8}, {"MONTH", 'C', 2}, {"YEAR", 'C', 2},
            {"TARPSK", 'D', 8}, {"CODEPSK", 'N', 1}},
           {{QByteArray("000001"), QByteArray("12"), 4567.0, QByteArray("06"), QByteArray("05"), QDate(2005, 6, 20),
             1.0}});
  const DosRunResult r = RunOfficeConversion(folder_, mainDb());
  ASSERT_TRUE(r.marked) << r.report().toStdString();
  EXPECT_EQ(main(u"SELECT Year FROM PSKDIN"_s).rows().value(0).value(0).toString(), u"2005"_s);
  QList<QByteArray> judgments;
  try {
    judgments = recordsOfKind(requestLines(mainDb(), {u"000001"_s}), "05");
  } catch (const GviaError& e) {
    FAIL() << e.description().toStdString();
  }
  ASSERT_EQ(judgments.size(), 1);
  EXPECT_EQ(judgments[0].mid(9, 12), "120045672005") << judgments[0].constData();
}

TEST_F(DosConversionTest, AFileWhoseFieldsAreNotTheTablesIsRefusedNamingBoth) {
  writeDbf(dbf(u"ZOCIM.DBF"_s), {{"TIKNUM", 'C', 6}, {"NUMINTIK", 'C', 2}, {"FNAME", 'C', 20}, {"LNAME", 'C', 20}},
           {{QByteArray("000001"), QByteArray("01"), dos(u"משה"_s), dos(u"כהן"_s)}});
  const DosRunResult r = RunOfficeConversion(folder_, mainDb());
  const DosTableOutcome* t = table(r, u"ZOCIM"_s);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->kind, DosTableOutcome::Kind::Refused);
  EXPECT_TRUE(t->fault.contains(u"FNAME"_s) && t->fault.contains(u"LNAME"_s)) << t->fault.toStdString();
  EXPECT_EQ(main(u"SELECT COUNT(*) FROM ZOCIM"_s).rows()[0][0].toInt(), 0);
  EXPECT_FALSE(r.marked);
}

// A long table is written in steps: another workstation saves an action between two of them,
// and at the end its action and every converted one are there.
TEST_F(DosConversionTest, AnotherWorkstationSavesWhileALongTableIsConverted) {
  SecondWorkstation second;
  const SmallImportSteps small(100);
  const int records = 250;
  QList<QVariantList> rows;
  for (int i = 0; i < records; ++i)
    rows.append({QByteArray("000001"), double(i + 1), QByteArray("013"), QByteArray("01"), QDate(2005, 1, 2),
                 10.0, QVariant(), QVariant()});
  writeDbf(dbf(u"PEOLOT.DBF"_s), kPeolotFields, rows);
  // The DOS file of the actions, and the office's own file that the other workstation works in.
  writeDbf(dbf(u"TIKIM.DBF"_s), kTikimFields, {tikimRow("000001", QDate(2004, 3, 15), {}, {})});
  writeDosDebtors(folder_, {QByteArray("000001")});
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000009', '02')"_s);
  ActionEntry entry;
  entry.code = u"013"_s;
  entry.date = QDate(2024, 3, 5);
  int reported = 0;
  QString saved;
  QString refused;
  const DosRunResult r = RunOfficeConversion(folder_, mainDb(), [&](const QString&, int done, int total) {
    ++reported;
    if (done == total || !saved.isEmpty() || !refused.isEmpty()) return;
    try {
      saved = second.run([&] { return AddAction(mainDb(), u"000009"_s, entry); });
    } catch (const GviaError& e) {
      refused = e.description();
    }
  });
  EXPECT_GT(reported, 1) << "the table was written in more than one step";
  EXPECT_EQ(saved, u"00001"_s) << refused.toStdString();
  EXPECT_TRUE(r.marked) << r.report().toStdString();
  EXPECT_EQ(main(u"SELECT COUNT(*) FROM PEOLOT WHERE TikNum = '000001'"_s).rows()[0][0].toInt(), records);
  EXPECT_EQ(main(u"SELECT COUNT(*) FROM PEOLOT WHERE TikNum = '000009'"_s).rows()[0][0].toInt(), 1);
}

// A conversion lock file the stations may read but not write (another account's file on a share,
// or one marked read-only) keeps no one out. Two stations that convert at one moment are each
// refused, naming the lock file, and convert nothing; once the file may be written, one run
// converts every action once. The stations are processes under an account that cannot write
// the file: this one's, or nobody's when the test runs as root, whom no mode keeps out.
TEST_F(DosConversionTest, AReadOnlyLockFileRefusesBothStationsAndNothingIsConvertedTwice) {
  const int files = 30, actions = 40;
  writeDosFilesWithActions(folder_, files, actions);
  const QString lock = QFileInfo(mainDb()).absolutePath() + u"/.hamara.lock"_s;
  {
    FileLock made(lock);
    ASSERT_TRUE(made.take(FileLock::Mode::Exclusive, 0));
  }
  ASSERT_TRUE(QFile::setPermissions(lock, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  Database::closeAll();
  const bool root = ::geteuid() == 0;
  if (root) {
    // Nobody may reach and write the office's folder, all but the lock file.
    ASSERT_TRUE(QFile::setPermissions(dir().path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                        QFile::ReadOther | QFile::ExeOther));
    const QString data = QFileInfo(mainDb()).absolutePath();
    ASSERT_EQ(::chown(QFile::encodeName(data).constData(), 65534, 65534), 0);
    for (const QFileInfo& f : QDir(data).entryInfoList(QDir::Files | QDir::Hidden))
      if (f.absoluteFilePath() != QFileInfo(lock).absoluteFilePath()) {
        ASSERT_EQ(::chown(QFile::encodeName(f.absoluteFilePath()).constData(), 65534, 65534), 0);
      }
  }
  // Each station's outcome: 0 refused naming the lock file and that it cannot be written; 1 converted
  // or found the conversion done; 2 refused for another reason; 3 no account to run under.
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  pid_t stations[2];
  for (pid_t& station : stations) {
    station = ::fork();
    ASSERT_GE(station, 0);
    if (station == 0) {
      ::close(start[1]);
      char go = 0;
      if (::read(start[0], &go, 1) != 1) ::_exit(3);
      if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
      try {
        const DosRunResult r = RunOfficeConversion(folder_, mainDb());
        ::_exit(r.refused.isEmpty() ? 1 : 2);
      } catch (const GviaError& e) {
        ::_exit(e.description().contains(lock) && e.description().contains(u"אין הרשאה לכתוב בו"_s) ? 0 : 2);
      } catch (...) {
        ::_exit(2);
      }
    }
  }
  ::close(start[0]);
  ASSERT_EQ(::write(start[1], "gg", 2), 2);  // both at one moment
  ::close(start[1]);
  for (const pid_t station : stations) {
    int status = 0;
    ASSERT_EQ(::waitpid(station, &status, 0), station);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: converted under a lock it could not hold; 2: refused for another "
                                         "reason; 3: no account";
  }
  EXPECT_EQ(main(u"SELECT COUNT(*) FROM PEOLOT"_s).rows()[0][0].toInt(), 0) << "a refused station converted";

  ASSERT_TRUE(QFile::setPermissions(lock, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                              QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
  const DosRunResult once = RunOfficeConversion(folder_, mainDb());
  EXPECT_TRUE(once.marked) << once.report().toStdString();
  // One run's actions, each once, and the 028 that takes each file's opening sum.
  EXPECT_EQ(main(u"SELECT COUNT(*), COUNT(DISTINCT TikNum || '/' || NUMINTIK) FROM PEOLOT WHERE CODEPEOLA <> '028'"_s)
                .rows()[0],
            (QVariantList{files * actions, files * actions}));
  EXPECT_EQ(main(u"SELECT COUNT(*) FROM PEOLOT WHERE CODEPEOLA = '028'"_s).rows()[0][0].toInt(), files);
}

// A conversion cut short, then with a table not taken whole, is run again after the office has
// worked on some of the files it brought: a payment recorded on one, its file row edited in
// another, a converted action's sum corrected in a third. The payment and the file row stay; the
// file whose converted action was corrected stays as the office left it and is named, its
// records that the earlier run had taken passed over, not taken twice; everything else the
// earlier run wrote gives way and is converted anew.
TEST_F(DosConversionTest, RunAgainAfterACutTheFilesTheOfficeWorkedOnStayWholeAndNothingIsDoubled) {
  const SmallImportSteps small(20);
  const int files = 60, actions = 3;
  const auto writePeolot = [&](bool badDate) {
    QList<QVariantList> rows;
    for (int f = 1; f <= files; ++f)
      for (int a = 1; a <= actions; ++a)
        rows.append({QByteArray::number(f).rightJustified(6, '0'), double(a), QByteArray(a == 1 ? "021" : "080"),
                     QByteArray("01"),
                     badDate && f == files && a == actions ? QVariant(QByteArray("20051340")) : QVariant(QDate(2005, 1, 2)),
                     double(f * 100 + a), QVariant(), QVariant()});
    writeDbf(dbf(u"PEOLOT.DBF"_s), kPeolotFields, rows);
  };
  writeDosFilesWithActions(folder_, files, 1);  // the files; their actions are written here
  writePeolot(true);
  // The files' table goes first and is cut after its first step: no action is written before
  // the register holds its file.
  struct CutShort {};
  EXPECT_THROW(RunOfficeConversion(folder_, mainDb(),
                                   [](const QString& file, int done, int total) {
                                     if (file == u"TIKIM.DBF"_s && done < total) throw CutShort{};
                                   }),
               CutShort);
  ASSERT_EQ(main(u"SELECT COUNT(*) FROM TIKIM"_s).rows()[0][0].toInt(), 20) << "cut after the files' first step";
  ASSERT_EQ(main(u"SELECT COUNT(*) FROM PEOLOT"_s).rows()[0][0].toInt(), 0) << "no action before its file";
  // Run again, with a record that cannot be read: the files whole, every action but that one.
  const DosRunResult partly = RunOfficeConversion(folder_, mainDb());
  EXPECT_FALSE(partly.marked) << partly.report().toStdString();
  ASSERT_EQ(main(u"SELECT COUNT(*) FROM TIKIM"_s).rows()[0][0].toInt(), files);
  ASSERT_EQ(main(u"SELECT COUNT(*) FROM PEOLOT"_s).rows()[0][0].toInt(), files * actions - 1);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, Scom, TARPEOLA)"
          " VALUES ('000001', '00004', '080', '01', 100, '2006-04-01')"_s);
  mainSql(u"UPDATE TIKIM SET TikHozlp = '0312345678' WHERE TikNum = '000003'"_s);
  mainSql(u"UPDATE PEOLOT SET Scom = 150 WHERE TikNum = '000002' AND NUMINTIK = '00002'"_s);

  writePeolot(false);
  const DosRunResult r = RunOfficeConversion(folder_, mainDb());
  EXPECT_TRUE(r.marked) << r.report().toStdString();
  // The file whose converted action the office corrected is kept and named; a file the office
  // only added to takes its converted actions anew beside the office's own.
  EXPECT_TRUE(r.report().contains(u"(תיקים: 000002)"_s)) << r.report().toStdString();
  const auto rows = [&](const QString& sql) {
    QStringList out;
    for (const QVariantList& row : main(sql).rows()) {
      QStringList values;
      for (const QVariant& v : row) values << v.toString();
      out << values.join(u'|');
    }
    return out;
  };
  EXPECT_EQ(rows(u"SELECT COUNT(*), COUNT(DISTINCT TikNum) FROM TIKIM"_s), QStringList{u"60|60"_s});
  EXPECT_EQ(rows(u"SELECT TikNum FROM TIKIM WHERE TikHozlp = '0312345678'"_s), QStringList{u"000003"_s});
  EXPECT_EQ(rows(u"SELECT TikNum, NUMINTIK, CODEPEOLA, Scom FROM PEOLOT WHERE TikNum IN ('000001', '000002')"
                 " ORDER BY TikNum, NUMINTIK"_s),
            (QStringList{u"000001|00001|021|0"_s, u"000001|00002|080|102"_s, u"000001|00003|080|103"_s,
                         u"000001|00004|080|100"_s, u"000001|00005|028|101"_s, u"000002|00001|021|0"_s,
                         u"000002|00002|080|150"_s, u"000002|00003|080|203"_s, u"000002|00004|028|201"_s}));
  EXPECT_EQ(rows(u"SELECT COUNT(*), COUNT(DISTINCT TikNum || '/' || NUMINTIK) FROM PEOLOT WHERE CODEPEOLA <> '028'"_s),
            QStringList{u"%1|%1"_s.arg(files * actions + 1)})
      << "each action once, and the office's payment";
  EXPECT_EQ(rows(u"SELECT COUNT(*) FROM PEOLOT WHERE CODEPEOLA = '028'"_s), QStringList{QString::number(files)});
}

// The same for the clients: one the office corrected after a conversion cut in the clients'
// table stays as corrected, is named, and is not refused as a number the office already has.
TEST_F(DosConversionTest, RunAgainAfterACutAClientTheOfficeCorrectedStays) {
  const SmallImportSteps small(20);
  QList<QVariantList> clients;
  for (int c = 1; c <= 30; ++c)
    clients.append({QByteArray::number(c).rightJustified(6, '0'), dos(u"לקוח %1"_s.arg(c))});
  writeDbf(dbf(u"LAKOH.DBF"_s), {{"NUM", 'C', 6}, {"LNAME", 'C', 30}}, clients);
  struct CutShort {};
  EXPECT_THROW(RunOfficeConversion(folder_, mainDb(), [](const QString&, int done, int total) {
                 if (done < total) throw CutShort{};
               }),
               CutShort);
  ASSERT_EQ(main(u"SELECT COUNT(*) FROM LAKOH"_s).rows()[0][0].toInt(), 20);
  // The first client the cut run wrote, and one after it.
  mainSql(u"UPDATE LAKOH SET LNAME = 'לוי ובניו' WHERE NUM = '000001'"_s);
  mainSql(u"UPDATE LAKOH SET LNAME = 'כהן ושות' WHERE NUM = '000002'"_s);

  const DosRunResult r = RunOfficeConversion(folder_, mainDb());
  EXPECT_TRUE(r.marked) << r.report().toStdString();
  EXPECT_TRUE(r.report().contains(u"לקוחות: 000001, 000002"_s)) << r.report().toStdString();
  EXPECT_EQ(main(u"SELECT COUNT(*), COUNT(DISTINCT NUM) FROM LAKOH"_s).rows()[0], (QVariantList{30, 30}));
  EXPECT_EQ(main(u"SELECT LNAME FROM LAKOH WHERE NUM = '000001'"_s).rows()[0][0].toString(), u"לוי ובניו"_s);
  EXPECT_EQ(main(u"SELECT LNAME FROM LAKOH WHERE NUM = '000002'"_s).rows()[0][0].toString(), u"כהן ושות"_s);
}

// A conversion cut inside one file's actions, that file worked on by the office since: run
// again, the actions of the file the cut run had taken are passed over and each one it had not
// reached is converted, exactly once.
TEST_F(DosConversionTest, RunAgainAfterACutInsideAFilesActionsConvertsEachActionOnce) {
  const SmallImportSteps small(20);
  writeDosFilesWithActions(folder_, 10, 3);  // the first step of the actions ends inside file 7
  struct CutShort {};
  EXPECT_THROW(RunOfficeConversion(folder_, mainDb(),
                                   [](const QString& file, int done, int total) {
                                     if (file == u"PEOLOT.DBF"_s && done < total) throw CutShort{};
                                   }),
               CutShort);
  ASSERT_EQ(main(u"SELECT COUNT(*) FROM PEOLOT WHERE TikNum = '000007'"_s).rows()[0][0].toInt(), 2)
      << "cut after two of file 7's three actions";
  // The office corrects the second action's sum: the file is the office's now.
  mainSql(u"UPDATE PEOLOT SET Scom = 750 WHERE TikNum = '000007' AND NUMINTIK = '00002'"_s);

  const DosRunResult r = RunOfficeConversion(folder_, mainDb());
  EXPECT_TRUE(r.marked) << r.report().toStdString();
  EXPECT_EQ(main(u"SELECT COUNT(*) || '|' || COUNT(DISTINCT NUMINTIK) || '|' || SUM(Scom) FROM PEOLOT WHERE TikNum "
                 "= '000007' AND CODEPEOLA <> '028'"_s)
                .rows()[0][0]
                .toString(),
            u"3|3|1453.0"_s)
      << "the opening's sum goes to its 028; 750 as corrected; 703 converted";
  EXPECT_EQ(main(u"SELECT COUNT(*) FROM PEOLOT WHERE CODEPEOLA <> '028'"_s).rows()[0][0].toInt(), 30);
}

TEST_F(DosConversionTest, FilesOutsideTheListAndEmptyFilesAreNotConversionsAndSetNoMark) {
  writeDbf(dbf(u"OTHER.DBF"_s), {{"A", 'C', 2}}, {{QByteArray("x")}});
  writeDbf(dbf(u"PEOLOT.DBF"_s), kPeolotFields, {});
  const DosRunResult r = RunOfficeConversion(folder_, mainDb());
  EXPECT_FALSE(r.marked);
  EXPECT_EQ(main(u"SELECT COUNT(*) FROM PEOLOT"_s).rows()[0][0].toInt(), 0);
}

// The opening actions' (021) sums of the converted files move onto 028s of their files: every
// one of them (a file opened twice has two), none of a file that has its 028 already, and no
// 028 for a 021 without a sum. The office's own files are not touched.
TEST_F(DosConversionTest, OpeningSumsOfTheConvertedFilesMoveOntoAn028Each) {
  const Database db = Database::open(mainDb());
  // The files in the register, the converted ones with their debtors; each 028 names the debtor
  // of the opening it comes from.
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '02'), ('000002', '02'), ('000003', '02'),"
          u" ('000004', '02'), ('000009', '02')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000001', '01', 'לוי'), ('000002', '01', 'לוי'),"
          u" ('000003', '01', 'לוי'), ('000003', '02', 'כהן'), ('000004', '01', 'לוי')"_s);
  auto act = [&](const char* tik, const char* num, const char* code, const QVariant& sum, int day = 6,
                 const QVariant& debtor = {}) {
    db.insertRow(u"PEOLOT"_s, {{u"TikNum"_s, QString::fromLatin1(tik)},
                               {u"NUMINTIK"_s, QString::fromLatin1(num)},
                               {u"CODEPEOLA"_s, QString::fromLatin1(code)},
                               {u"TARPEOLA"_s, QDate(2003, 5, day)},
                               {u"Scom"_s, sum},
                               {u"HiavNum"_s, debtor}});
  };
  act("000001", "00003", "021", 250, 6, u"01"_s);
  act("000001", "00041", "080", 10);
  act("000002", "00001", "021", 100);
  act("000002", "00002", "028", 40);
  act("000003", "00001", "021", 50, 6, u"01"_s);
  act("000003", "00002", "021", 70, 9, u"02"_s);
  act("000004", "00001", "021", QVariant());
  act("000004", "00002", "021", 0.0);
  act("000009", "00001", "021", 5000);  // the office's own file
  const QStringList converted{u"000001"_s, u"000002"_s, u"000003"_s, u"000004"_s};
  AddPeola28FromHamara(mainDb(), converted);
  AddPeola28FromHamara(mainDb(), converted);  // a second run changes nothing

  const Recordset rows =
      main(u"SELECT TikNum, NUMINTIK, CODEPEOLA, Scom, TARPEOLA, HiavNum FROM PEOLOT ORDER BY TikNum, NUMINTIK"_s);
  QStringList got;
  for (const QVariantList& r : rows.rows())
    got << u"%1 %2 %3 %4 %5 %6"_s.arg(r[0].toString(), r[1].toString(), r[2].toString())
               .arg(r[3].isNull() ? u"-"_s : QString::number(r[3].toDouble()))
               .arg(r[4].toString(), r[5].toString());
  EXPECT_EQ(got, (QStringList{
                     u"000001 00003 021 0 2003-05-06 01"_s,
                     u"000001 00041 080 10 2003-05-06 "_s,
                     u"000001 00042 028 250 2003-05-06 01"_s,
                     u"000002 00001 021 100 2003-05-06 "_s,
                     u"000002 00002 028 40 2003-05-06 "_s,
                     u"000003 00001 021 0 2003-05-06 01"_s,
                     u"000003 00002 021 0 2003-05-09 02"_s,
                     u"000003 00003 028 50 2003-05-06 01"_s,
                     u"000003 00004 028 70 2003-05-09 02"_s,
                     u"000004 00001 021 - 2003-05-06 "_s,
                     u"000004 00002 021 0 2003-05-06 "_s,
                     u"000009 00001 021 5000 2003-05-06 "_s,
                 }));
}

// A conversion into an office that already keeps files of its own: the card's figures of the
// office's file stay as they were, and the converted file's two opening fees both count.
TEST_F(DosConversionTest, AConversionLeavesTheOfficesOwnFilesFiguresAsTheyWere) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000100', '02')"_s);
  // Its opening typed with a sum, its fee an action of its own.
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES"
          u" ('000100', '00001', '021', '2020-01-01', 5000), ('000100', '00002', '029', '2020-01-01', 5000)"_s);
  const auto figures = [&](const char* tik) {
    const FileDebt d = ReadFileDebt(mainDb(), QString::fromLatin1(tik), u"02"_s, false);
    return u"fees %1, balance %2"_s.arg(d.Fees(false)).arg(d.YetraNominal());
  };
  const QString before = figures("000100");
  writeDbf(dbf(u"TIKIM.DBF"_s), kTikimFields, {tikimRow("000001", QDate(2004, 3, 15), {}, {})});
  writeDbf(dbf(u"PEOLOT.DBF"_s), kPeolotFields,
           {{QByteArray("000001"), 1.0, QByteArray("021"), QByteArray("01"), QDate(2005, 1, 2), 200.0, QVariant(),
             QVariant()},
            {QByteArray("000001"), 2.0, QByteArray("021"), QByteArray("01"), QDate(2006, 1, 2), 300.0, QVariant(),
             QVariant()}});
  writeDosDebtors(folder_, {QByteArray("000001")});
  const DosRunResult r = RunOfficeConversion(folder_, mainDb());
  ASSERT_TRUE(r.marked) << r.report().toStdString();
  EXPECT_EQ(figures("000100"), before);
  EXPECT_EQ(before, u"fees 5000, balance 5000"_s);
  EXPECT_EQ(figures("000001"), u"fees 500, balance 500"_s);
  // The conversion records the files it brought, and only those, for the repair form.
  EXPECT_EQ(main(u"SELECT TIKNUM FROM HAMARA_TIKIM"_s).rows(), (QList<QVariantList>{{u"000001"_s}}));
}

// The proceedings the conversion brings keep the older numbering; it records them, so that the
// repair form switches them, with their detail lines, and never one the mail brings.
TEST_F(DosConversionTest, ProceedingsTheConversionBringsAreRecordedForTheNumberSwitch) {
  const QString kontPath = context().paths.KontMdbPath;
  writeDbf(dbf(u"ALICH.DBF"_s), {{"TIK_NUM", 'C', 10}, {"NUM", 'C', 10}, {"K", 'C', 3}},
           {{QByteArray("0100001231"), QByteArray("1234"), QByteArray("30")},
            {QByteArray("0100001231"), QByteArray("12A"), QByteArray("30")}});
  writeDbf(dbf(u"PERUT.DBF"_s), {{"TIK_NUM", 'C', 10}, {"ALICH_NUM", 'C', 10}, {"LINE_NUM", 'C', 3}},
           {{QByteArray("0100001231"), QByteArray("1234"), QByteArray("001")}});
  const DosRunResult r = RunKontConversion(folder_, kontPath);
  ASSERT_TRUE(r.marked) << r.report().toStdString();
  const Database kont = Database::open(kontPath);
  EXPECT_EQ(kont.query(u"SELECT TIK_NUM, NUM FROM HAMARA_ALICH ORDER BY rowid"_s).rows(),
            (QList<QVariantList>{{u"0100001231"_s, u"1234"_s}, {u"0100001231"_s, u"12A"_s}}));
  // The mail brings a proceeding of the file afterwards.
  kont.execDirect(u"INSERT INTO ALICH (TIK_NUM, NUM) VALUES ('0100001231', '0012')"_s);
  RepairProgress progress;
  const AlichSwitch done = SwitchAlichNum(progress);
  EXPECT_EQ(done.switched, 1);
  EXPECT_EQ(done.detailRows, 1);
  EXPECT_EQ(kont.query(u"SELECT NUM FROM ALICH ORDER BY rowid"_s).rows(),
            (QList<QVariantList>{{u"4123"_s}, {u"12A"_s}, {u"0012"_s}}));
  EXPECT_EQ(kont.query(u"SELECT ALICH_NUM FROM PERUT"_s).rows(), (QList<QVariantList>{{u"4123"_s}}));
}

TEST_F(DosConversionTest, CommunicationSettingsFillTheOneRowAndTheFileTableIsPadded) {
  kontSql(u"DELETE FROM INFORM"_s);
  kontSql(u"INSERT INTO INFORM (OD_NUM, NAME) VALUES ('99999', 'old')"_s);
  writeDbf(dbf(u"INFORM.DBF"_s), {{"OD_NUM", 'C', 5}, {"NAME", 'C', 30}, {"OTHER", 'C', 5}},
           {{QByteArray("12345"), dos(u"משרד כהן"_s), QByteArray("zz")}});
  writeDbf(dbf(u"TIK.DBF"_s), {{"NUM", 'C', 10}, {"K", 'N', 3}},
           {{QByteArray("1234567890"), 7.0}, {QByteArray("1234567891"), 123.0}});
  const DosRunResult r = RunKontConversion(folder_, context().paths.KontMdbPath);
  EXPECT_TRUE(r.marked) << r.report().toStdString();
  const Database kont = Database::open(context().paths.KontMdbPath);
  const Recordset inform = kont.query(u"SELECT OD_NUM, NAME, HAMARA, HAKAMA FROM INFORM"_s);
  ASSERT_EQ(inform.recordCount(), 1) << "the settings row is filled in place, not added";
  EXPECT_EQ(inform.text(u"OD_NUM"_s), u"12345"_s);
  EXPECT_EQ(inform.text(u"NAME"_s), u"משרד כהן"_s);
  EXPECT_EQ(inform.text(u"HAMARA"_s), u"*"_s);
  EXPECT_EQ(inform.text(u"HAKAMA"_s), u"*"_s);
  const Recordset tik = kont.query(u"SELECT K FROM TIK ORDER BY NUM"_s);
  ASSERT_EQ(tik.recordCount(), 2);
  EXPECT_EQ(tik.rows()[0][0].toString(), u"07"_s);
  EXPECT_EQ(tik.rows()[1][0].toString(), u"123"_s);
  EXPECT_NE(hamara(), u"*"_s) << "the office database keeps no mark of the communication run";
}

// The DOS communication data converted into a database that already holds the Execution
// Office's mail: a file of an execution number the mail brought (or a number TIK.DBF repeats,
// or rows of another file that come without TIK.DBF) refuses the whole run before anything is
// copied, naming the numbers in Hebrew; the debtors of the DOS file never join the file the
// mail brought.
TEST_F(DosConversionTest, CommunicationDataOfAFileTheMailBroughtIsRefusedWhole) {
  const QString kont = context().paths.KontMdbPath;
  kontSql(u"INSERT INTO TIK (NUM, K) VALUES ('1234567890', '02')"_s);
  kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, L_NAME) VALUES ('1234567890', '01', 'מהדואר')"_s);
  const auto figures = [&] {
    return Database::open(kont)
        .scalar(u"SELECT (SELECT count(*) FROM TIK) || '/' || (SELECT count(*) FROM HAIAV)"_s)
        .toString();
  };
  const struct {
    const char* name;
    QList<QVariantList> tik;  // TIK.DBF's records; their numbers are those of HAIAV.DBF's two
    const char* named;
    const char* notNamed;
    bool withTik = true;  // the folder holds TIK.DBF
  } cases[] = {
      {"a file the mail brought",
       {{QByteArray("1234567891"), 2.0}, {QByteArray("1234567890"), 2.0}},
       "1234567890",
       "1234567891"},
      {"a number TIK.DBF repeats",
       {{QByteArray("1234567892"), 2.0}, {QByteArray("1234567893"), 2.0}, {QByteArray("1234567892"), 3.0}},
       "1234567892 (רשומות 1 ו-3)",
       "1234567893"},
      {"debtors without their files, of a file the mail brought",
       {{QByteArray("1234567894"), 2.0}, {QByteArray("1234567890"), 2.0}},
       "1234567890",
       "1234567894",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(dbf(u"TIK.DBF"_s));
    if (c.withTik) writeDbf(dbf(u"TIK.DBF"_s), {{"NUM", 'C', 10}, {"K", 'N', 3}}, c.tik);
    writeDbf(dbf(u"HAIAV.DBF"_s), {{"TIKNO", 'C', 10}, {"MISPAR", 'C', 2}},
             {{c.tik.first().first(), QByteArray("01")}, {c.tik.last().first(), QByteArray("01")}});
    const QString before = figures();
    const DosRunResult r = RunKontConversion(folder_, kont);
    const QString report = r.report();
    EXPECT_TRUE(report.contains(QString::fromUtf8(c.named)) && report.contains(u"לא הועברה אף טבלה"_s))
        << report.toStdString();
    EXPECT_FALSE(report.contains(QString::fromUtf8(c.notNamed))) << report.toStdString();
    EXPECT_FALSE(report.contains(u"UNIQUE"_s)) << report.toStdString();
    EXPECT_TRUE(r.tables.isEmpty());
    EXPECT_FALSE(r.marked);
    EXPECT_EQ(figures(), before);
  }
}

// The communication files are copied by position: the DOS edition named its fields in its own
// way, and only a file with more fields than its table (values that would be lost) is refused.
TEST_F(DosConversionTest, CommunicationFilesAreCopiedByPositionWhateverTheirFieldNames) {
  writeDbf(dbf(u"HAIAV.DBF"_s),
           {{"TIKNO", 'C', 10}, {"MISPAR", 'C', 2}, {"TZ", 'C', 9}, {"SUGTZ", 'N', 2}, {"SHANA", 'C', 4},
            {"X1", 'C', 1}, {"X2", 'C', 1}, {"PRATI", 'C', 10}, {"MISHPACHA", 'C', 15}, {"KTOVET", 'C', 20},
            {"YISHUV", 'C', 10}, {"MK", 'C', 7}},
           {{QByteArray("1234567890"), QByteArray("01"), QByteArray("012345678"), 12.0, QByteArray("1980"),
             QVariant(), QVariant(), dos(u"משה"_s), dos(u"כהן"_s), dos(u"הרצל 5"_s), dos(u"חיפה"_s),
             QByteArray("3100")}});
  const Database kont = Database::open(context().paths.KontMdbPath);
  const int zociColumns = kont.scalar(u"SELECT count(*) FROM pragma_table_info('ZOCI')"_s).toInt();
  std::vector<QByteArray> names;
  for (int i = 0; i <= zociColumns; ++i) names.push_back("F" + QByteArray::number(i));
  QList<DbfSpec> zoci;
  QVariantList zociRow;
  for (const QByteArray& name : names) {
    zoci.append({name.constData(), 'C', 5});
    zociRow << QByteArray("1");
  }
  writeDbf(dbf(u"ZOCI.DBF"_s), zoci, {zociRow});

  const DosRunResult r = RunKontConversion(folder_, context().paths.KontMdbPath);
  ASSERT_NE(table(r, u"HAIAV"_s), nullptr);
  EXPECT_TRUE(table(r, u"HAIAV"_s)->whole()) << r.report().toStdString();
  const Recordset haiav =
      kont.query(u"SELECT NUM_TIK, NUM, ID, ID_K, SHNAT_LIDA, F_NAME, L_NAME, ADDRES, ISHUV, MIKUD FROM HAIAV"_s);
  ASSERT_EQ(haiav.recordCount(), 1);
  EXPECT_EQ(haiav.rows()[0], (QVariantList{u"1234567890"_s, u"01"_s, u"012345678"_s, u"0012"_s, u"1980"_s, u"משה"_s,
                                           u"כהן"_s, u"הרצל 5"_s, u"חיפה"_s, u"3100"_s}));

  const DosTableOutcome* refused = table(r, u"ZOCI"_s);
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->kind, DosTableOutcome::Kind::Refused);
  EXPECT_TRUE(refused->fault.contains(u"ZOCI"_s) && refused->fault.contains(QString::number(zociColumns + 1)) &&
              refused->fault.contains(QString::number(zociColumns)))
      << refused->fault.toStdString();
  EXPECT_EQ(kont.scalar(u"SELECT count(*) FROM ZOCI"_s).toInt(), 0);
  EXPECT_FALSE(r.marked);
}

// A communication file with exactly as many fields as its table is taken whole: each field in
// the column of its place, the last in the table's last column.
TEST_F(DosConversionTest, ACommunicationFileWithAsManyFieldsAsItsTableIsTaken) {
  const Database kont = Database::open(context().paths.KontMdbPath);
  const Recordset info = kont.query(u"SELECT name FROM pragma_table_info('ZOCI') ORDER BY cid"_s);
  QStringList columns;
  for (const QVariantList& c : info.rows()) columns << c.value(0).toString();
  ASSERT_GT(columns.size(), 8);
  // Places 3 to 7 have treatments of their own: a code padded to four digits, Hebrew texts.
  const QVariantList treated{QByteArray("1234567890"), QByteArray("01"), QByteArray("012345678"), QByteArray("12"),
                             dos(u"משה"_s),            dos(u"כהן"_s),   dos(u"הרצל 5"_s),      dos(u"חיפה"_s)};
  const QStringList stored{u"1234567890"_s, u"01"_s, u"012345678"_s, u"0012"_s,
                           u"משה"_s,        u"כהן"_s, u"הרצל 5"_s,   u"חיפה"_s};
  std::vector<QByteArray> names;
  for (int i = 0; i < columns.size(); ++i) names.push_back("F" + QByteArray::number(i));
  QList<DbfSpec> fields;
  QVariantList values;
  QVariantList expected;
  for (int i = 0; i < columns.size(); ++i) {
    fields.append({names[std::size_t(i)].constData(), 'C', 10});
    const QByteArray own = "V" + QByteArray::number(i);
    values << (i < treated.size() ? treated.at(i) : QVariant(own));
    expected << (i < stored.size() ? stored.at(i) : QString::fromLatin1(own));
  }
  writeDbf(dbf(u"ZOCI.DBF"_s), fields, {values});

  const DosRunResult r = RunKontConversion(folder_, context().paths.KontMdbPath);
  const DosTableOutcome* zoci = table(r, u"ZOCI"_s);
  ASSERT_NE(zoci, nullptr);
  EXPECT_TRUE(zoci->whole()) << r.report().toStdString();
  EXPECT_TRUE(r.marked) << r.report().toStdString();
  const Recordset rows = kont.query(u"SELECT * FROM ZOCI"_s);
  ASSERT_EQ(rows.recordCount(), 1);
  EXPECT_EQ(rows.rows().at(0), expected);
}

// Every communication file whose table the mail fills: each column the mail reads as Hebrew
// comes out in reading order, as the mail would have stored it (a vehicle's type, a movement's
// third party, a garnishee's name and address), and the other text columns as they were.
TEST_F(DosConversionTest, EveryColumnTheMailReadsAsHebrewIsTurnedRound) {
  const Database kont = Database::open(context().paths.KontMdbPath);
  const QString hebrewText = u"סובארו לבנה 5"_s;
  QHash<QString, QStringList> hebrewColumns;  // table: its Hebrew columns, as the table names them
  for (const QString& file : kontDosFiles()) {
    const QString tableName = file.chopped(4);
    const MailRecordLayout* layout = mailLayoutOfTable(tableName);
    if (!layout || layout->alich) continue;
    QStringList hebrew;
    for (const MailField& f : layout->fields)
      if (f.conv == MailConv::Hebrew && f.column != u"FILLER"_s) hebrew << f.column.toUpper();
    const Recordset info = kont.query(u"SELECT name, type FROM pragma_table_info(?) ORDER BY cid"_s, {tableName});
    QList<DbfSpec> fields;
    std::vector<QByteArray> names;
    for (int i = 0; i < info.recordCount(); ++i) names.push_back("F" + QByteArray::number(i));
    QVariantList values;
    QStringList inTable;
    for (int i = 0; i < info.recordCount(); ++i) {
      const QString name = info.rows()[i][0].toString().toUpper();
      fields.append({names[std::size_t(i)].constData(), 'C', 20});
      if (i == 0) {
        values << QByteArray("1234567890");
      } else if (hebrew.contains(name) && info.rows()[i][1].toString().toUpper().contains(u"TEXT"_s)) {
        values << dos(hebrewText);
        inTable << info.rows()[i][0].toString();
      } else {
        values << QVariant();
      }
    }
    if (inTable.isEmpty()) continue;
    hebrewColumns.insert(tableName, inTable);
    writeDbf(dbf(file), fields, {values});
  }
  ASSERT_TRUE(hebrewColumns.contains(u"RCHV"_s) && hebrewColumns.contains(u"TNHSH"_s) &&
              hebrewColumns.contains(u"BAKASHA"_s));
  const DosRunResult r = RunKontConversion(folder_, context().paths.KontMdbPath);
  for (auto it = hebrewColumns.cbegin(); it != hebrewColumns.cend(); ++it) {
    const DosTableOutcome* t = table(r, it.key());
    ASSERT_NE(t, nullptr) << it.key().toStdString();
    EXPECT_TRUE(t->whole()) << it.key().toStdString() << ": " << r.report().toStdString();
    for (const QString& column : it.value())
      EXPECT_EQ(kont.scalar(u"SELECT %1 FROM %2"_s.arg(column, it.key())).toString(), hebrewText)
          << it.key().toStdString() << "." << column.toStdString();
  }
}

TEST_F(DosConversionTest, RemindersJoinTheirLinesAndEventsAreNumberedAndMarkedSeen) {
  writeDbf(dbf(u"REMIND.DBF"_s),
           {{"TIK_NUM", 'C', 10}, {"TAR", 'D', 8}, {"L1", 'C', 20}, {"L2", 'C', 20}, {"L3", 'C', 20},
            {"L4", 'C', 20}, {"L5", 'C', 20}, {"AIMDA", 'C', 2}},
           {{QByteArray("1234567890"), QDate(2001, 2, 3), dos(u"להתקשר"_s), QVariant(), dos(u"לחייב"_s), QVariant(),
             QVariant(), QByteArray("07")},
            {QByteArray("1234567891"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
             QVariant()}});
  writeDbf(dbf(u"AV.DBF"_s), {{"TIK", 'C', 12}, {"CODE", 'C', 4}, {"LISHKA", 'C', 2}, {"MIS", 'C', 3}, {"LINE", 'N', 4}},
           {{QByteArray("1234567890"), QByteArray("0101"), QByteArray("12"), QByteArray("007"), 99.0},
            {QVariant(), QByteArray("0202"), QByteArray("12"), QByteArray("007"), 98.0}});
  writeDbf(dbf(u"REMARKS.DBF"_s),
           {{"TIK_NUM", 'C', 10}, {"L1", 'C', 20}, {"L2", 'C', 20}, {"L3", 'C', 20}, {"L4", 'C', 20}, {"L5", 'C', 20},
            {"L6", 'C', 20}},
           {{QByteArray("1234567890"), QVariant(), dos(u"שורה"_s), QVariant(), dos(u"שנייה"_s), QVariant(),
             QByteArray("not copied")}});
  const DosRunResult r = RunKontConversion(folder_, context().paths.KontMdbPath);
  EXPECT_TRUE(r.marked) << r.report().toStdString();
  const Database kont = Database::open(context().paths.KontMdbPath);
  const Recordset remarks = kont.query(u"SELECT TIK_NUM, REM FROM REMARKS"_s);
  ASSERT_EQ(remarks.recordCount(), 1);
  EXPECT_EQ(remarks.text(u"REM"_s), u"שורה שנייה"_s);
  const Recordset remind = kont.query(u"SELECT TIK_NUM, TAR, REM, TIME, AIMDA_NUM FROM REMIND ORDER BY TIK_NUM"_s);
  ASSERT_EQ(remind.recordCount(), 2);
  EXPECT_EQ(remind.rows()[0], (QVariantList{u"1234567890"_s, u"2001-02-03"_s, u"להתקשר לחייב"_s, u"09:00"_s, QVariant()}))
      << "the lines joined by one blank; the positions after the fifth line are not copied";
  EXPECT_TRUE(remind.rows()[1][2].isNull()) << "a reminder without lines keeps REM empty";
  // Of no workstation, the reminder is every workstation's: the reminder list of all
  // workstations and the due reminders of an ordinary workstation show it.
  ExecReminderFilter all;
  all.from = QDate(2001, 1, 1);
  all.to = QDate(2001, 12, 31);
  EXPECT_EQ(FilterExecReminders(context().paths.KontMdbPath, all).recordCount(), 1);
  all.aimdaFrom = all.aimdaTo = u"05"_s;
  EXPECT_EQ(FilterExecReminders(context().paths.KontMdbPath, all).recordCount(), 1);
  EXPECT_EQ(DueExecReminderRows(context().paths.KontMdbPath, QDate(2001, 5, 1), false, u"01"_s).recordCount(), 1);
  const Recordset av = kont.query(u"SELECT TIK, CODE, SIMON, LINE FROM AV ORDER BY LINE"_s);
  ASSERT_EQ(av.recordCount(), 2);
  EXPECT_EQ(av.rows()[0], (QVariantList{u"1234567890"_s, u"0101"_s, u"*"_s, 1}));
  EXPECT_EQ(av.rows()[1], (QVariantList{QVariant(), u"0202"_s, u"*"_s, 2}));
}

// The communication conversion run again after a record was refused and the DOS files
// corrected: the execution file whose mark the office set since, and the reminder it marked done
// and rewrote, stay as the office left them and are named; the rest is taken anew.
TEST_F(DosConversionTest, RunAgainTheCommunicationRowsTheOfficeWorkedOnStayAndAreNamed) {
  const QString kont = context().paths.KontMdbPath;
  const auto write = [&](const QByteArray& openDate, const QByteArray& remindDate) {
    writeDbf(dbf(u"TIK.DBF"_s), {{"NUM", 'C', 10}, {"K", 'N', 3}, {"OPEN_DT", 'C', 10}},
             {{QByteArray("1234567890"), 1.0, QByteArray("01/02/2001")},
              {QByteArray("1234567891"), 1.0, QByteArray("01/02/2001")},
              {QByteArray("1234567892"), 1.0, openDate}});
    writeDbf(dbf(u"REMIND.DBF"_s), {{"TIK_NUM", 'C', 10}, {"TAR", 'D', 8}, {"L1", 'C', 20}},
             {{QByteArray("1234567890"), QDate(2001, 2, 3), dos(u"להתקשר"_s)},
              {QByteArray("1234567891"), QDate(2001, 2, 4), dos(u"לשלוח"_s)},
              {QByteArray("1234567892"), remindDate, dos(u"לבדוק"_s)}});
  };
  write("ab", "2001ab03");
  const DosRunResult first = RunKontConversion(folder_, kont);
  ASSERT_FALSE(first.marked) << first.report().toStdString();
  kontSql(u"UPDATE TIK SET SIMON2 = 'X' WHERE NUM = '1234567890'"_s);
  kontSql(u"UPDATE REMIND SET SIMON = '*', REM = 'התקשרתי, ישלם ב-10' WHERE TIK_NUM = '1234567890'"_s);

  write("01/02/2001", "20010205");
  const DosRunResult again = RunKontConversion(folder_, kont);
  EXPECT_TRUE(again.marked) << again.report().toStdString();
  const Database db = Database::open(kont);
  EXPECT_EQ(db.scalar(u"SELECT group_concat(NUM || ':' || ifnull(SIMON2, '-')) FROM (SELECT * FROM TIK ORDER BY NUM)"_s)
                .toString(),
            u"1234567890:X,1234567891:-,1234567892:-"_s);
  EXPECT_EQ(db.scalar(u"SELECT group_concat(TIK_NUM || ':' || ifnull(SIMON, '-') || ':' || REM, '|') FROM"
                      " (SELECT * FROM REMIND ORDER BY TIK_NUM)"_s)
                .toString(),
            u"1234567890:*:התקשרתי, ישלם ב-10|1234567891:-:לשלוח|1234567892:-:לבדוק"_s);
  for (const char* table : {"TIK", "REMIND"}) {
    ASSERT_NE(this->table(again, QString::fromLatin1(table)), nullptr);
    EXPECT_EQ(this->table(again, QString::fromLatin1(table))->kept, QStringList{u"1234567890"_s}) << table;
  }
  EXPECT_TRUE(again.report().contains(u"1234567890"_s)) << again.report().toStdString();
}

// The events of a communication run cut short: the office marks one of the first file's events
// checked; the next run keeps that file's events as they are, names it, and takes the rest.
TEST_F(DosConversionTest, RunAgainAfterACutTheEventsTheOfficeMarkedStay) {
  const QString kont = context().paths.KontMdbPath;
  const SmallImportSteps small(20);
  QList<QVariantList> events;
  for (const char* tik : {"1234567890", "1234567891"})
    for (int e = 0; e < 20; ++e)
      events.append({QByteArray(tik), QByteArray("0101"), QByteArray("12"), QByteArray("007")});
  writeDbf(dbf(u"AV.DBF"_s), {{"TIK", 'C', 12}, {"CODE", 'C', 4}, {"LISHKA", 'C', 2}, {"MIS", 'C', 3}}, events);
  struct CutShort {};
  EXPECT_THROW(RunKontConversion(folder_, kont, [](const QString&, int done, int total) {
                 if (done < total) throw CutShort{};
               }),
               CutShort);
  kontSql(u"UPDATE AV SET SIMON = '1' WHERE TIK = '1234567890' AND LINE = 3"_s);

  const DosRunResult again = RunKontConversion(folder_, kont);
  EXPECT_TRUE(again.marked) << again.report().toStdString();
  ASSERT_NE(table(again, u"AV"_s), nullptr);
  EXPECT_EQ(table(again, u"AV"_s)->kept, QStringList{u"1234567890"_s});
  EXPECT_EQ(Database::open(kont)
                .scalar(u"SELECT count(*) || '/' || sum(SIMON = '1') || '/' || count(DISTINCT TIK || LINE) FROM AV"_s)
                .toString(),
            u"40/1/40"_s)
      << again.report().toStdString();
}

}  // namespace
}  // namespace gvia::test
