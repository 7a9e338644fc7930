#include <QDir>

#include "SecondWorkstation.h"
#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "core/data/SchemaHelpers.h"
#include "schema/repair/Repairs.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class Counter : public RepairProgress {
 public:
  void begin(int maximum) override { events << u"begin %1"_s.arg(maximum); }
  void step(int value) override { last = value; }
  void end() override { events << u"end"_s; }
  QStringList events;
  int last = 0;
};

class RepairsTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    Paths& p = context().paths;
    p.SetDataPaths(dir().path() + u"/"_s);
    QDir().mkpath(p.MainDirPath);
    QDir().mkpath(p.KontDirPath);
    test::makeDatabase(
        p.MainMdbPath,
        {u"CREATE TABLE PEOLOT (TikNum TEXT(6), NUMINTIK TEXT(5), CODEPEOLA TEXT(3), HiavNum TEXT(2), "
         "TARPEOLA DATETIME, Scom DOUBLE, SIPOR TEXT(250), SIMON2 TEXT(1))"_s,
         u"CREATE TABLE TIKIM (TikNum TEXT(6), SIMON1 TEXT(1), TARKAB DATETIME, TikHozlp TEXT(10))"_s,
         u"CREATE TABLE ZOCIM (TIKNUM TEXT(6), ID TEXT(15))"_s,
         u"CREATE TABLE HIAVIM (TIKNUM TEXT(6), ID TEXT(15))"_s, u"CREATE TABLE INFORM (HAMARA TEXT(1))"_s});
    test::makeDatabase(p.KontMdbPath,
                       {u"CREATE TABLE ZOCI (NUM_TIK TEXT(10), ID TEXT(9))"_s,
                        u"CREATE TABLE HAIAV (NUM_TIK TEXT(10), ID TEXT(9))"_s,
                        u"CREATE TABLE ALICH (TIK_NUM TEXT(10), NUM TEXT(10), SIMON TEXT(1))"_s,
                        u"CREATE TABLE PERUT (TIK_NUM TEXT(10), ALICH_NUM TEXT(10), LINE_NUM TEXT(3))"_s,
                        u"CREATE TABLE PARIT (TIK_NUM TEXT(10), ALICH_NUM TEXT(10))"_s,
                        u"CREATE TABLE MEIDA (TIK_NUM TEXT(10), ALICH_NUM TEXT(10))"_s,
                        u"CREATE TABLE INFORM (HAMARA TEXT(1))"_s, u"CREATE TABLE AV (TIK TEXT(12))"_s});
  }
  QString main() { return context().paths.MainMdbPath; }
  QString kont() { return context().paths.KontMdbPath; }
  void exec(const QString& db, const QString& sql) { Database::open(db).execDirect(sql); }
  QList<QVariantList> rows(const QString& db, const QString& sql) { return OpenQuery(db, sql).rows(); }
  // Runs the repair twice: the second run must find nothing left to repair.
  void twice(const std::function<void()>& repair, const QString& db, const QString& sql,
             const QList<QVariantList>& expected) {
    repair();
    EXPECT_EQ(rows(db, sql), expected);
    repair();
    EXPECT_EQ(rows(db, sql), expected);
  }
  Counter progress_;
};

TEST_F(RepairsTest, ActionNumbersStatusesAndDates) {
  exec(main(),
       u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA) VALUES "
       "('000001', '7', '042', NULL), ('000001', '00012', '021', '2010-03-05'), ('000001', '123456', '001', "
       "NULL), "
       "('000002', '12A', '021', NULL), ('000003', '9', '042', NULL), "
       // 5 and 12 would take the number of another action of their file: each takes the file's
       // next free number, and is named
       "('000004', '00005', '001', NULL), ('000004', '5', '001', NULL), "
       "('000005', '12', '080', NULL), ('000005', '00012', '080', NULL)"_s);
  exec(
      main(),
      u"INSERT INTO TIKIM VALUES ('000001', '3', '2010-02-01', NULL), ('000002', '0', '2009-01-01', NULL)"_s);
  const ActionNumbersFixed fixed = FixPeolot();
  EXPECT_EQ(fixed.padded, 2);
  EXPECT_EQ(fixed.renumbered, (QStringList{u"תיק 000004 פעולה 5 -> 00006"_s, u"תיק 000005 פעולה 12 -> 00013"_s}));
  twice([] { EXPECT_TRUE(FixPeolot().renumbered.isEmpty()); }, main(),
        u"SELECT NUMINTIK FROM PEOLOT ORDER BY rowid"_s,
        {{u"00007"_s}, {u"00012"_s}, {u"123456"_s}, {u"12A"_s}, {u"00009"_s}, {u"00005"_s}, {u"00006"_s},
         {u"00013"_s}, {u"00012"_s}});
  EXPECT_EQ(FilesToClose(), 1);
  EXPECT_EQ(SetCloseStatus(), 1);
  twice([] { SetCloseStatus(); }, main(), u"SELECT SIMON1 FROM TIKIM ORDER BY TikNum"_s,
        {{u"1"_s}, {u"0"_s}});
  EXPECT_EQ(FilesToClose(), 0);
  // The opening action's date becomes the receipt date; one without a date leaves the file.
  EXPECT_EQ(ReceiptDatesToChange(), 1);
  twice([] { SetOpenen_21_To_TarKab(); }, main(), u"SELECT TARKAB FROM TIKIM ORDER BY TikNum"_s,
        {{u"2010-03-05"_s}, {u"2009-01-01"_s}});
  EXPECT_EQ(ReceiptDatesToChange(), 0);
}

// A bank file's list numbers the closing 271: such a file is closed by the repair as one with
// 042 is; 271 in an ordinary file is no closing there.
TEST_F(RepairsTest, ABankFilesClosingCodeClosesItAs042Does) {
  exec(main(), u"ALTER TABLE TIKIM ADD COLUMN Sog_Tik TEXT(2)"_s);
  exec(main(),
       u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA) VALUES ('000001', '00001', '271'), "
       "('000002', '00001', '271'), ('000003', '00001', '042')"_s);
  exec(main(),
       u"INSERT INTO TIKIM (TikNum, SIMON1, Sog_Tik) VALUES ('000001', '0', '77'), ('000002', '0', '03'), "
       "('000003', NULL, '77')"_s);
  EXPECT_EQ(FilesToClose(), 2);
  EXPECT_EQ(SetCloseStatus(), 2);
  EXPECT_EQ(SetCloseStatus(), 0);
  QStringList statuses;
  for (const QVariantList& r : rows(main(), u"SELECT TikNum || '|' || ifnull(SIMON1, '') FROM TIKIM ORDER BY TikNum"_s))
    statuses << r.at(0).toString();
  EXPECT_EQ(statuses, (QStringList{u"000001|1"_s, u"000002|0"_s, u"000003|1"_s}));
  EXPECT_EQ(FilesToClose(), 0);
}

TEST_F(RepairsTest, IdentityNumbersLoseTheirBlanks) {
  for (const auto& [db, table] : {std::pair{kont(), u"ZOCI"_s}, std::pair{kont(), u"HAIAV"_s},
                                  std::pair{main(), u"ZOCIM"_s}, std::pair{main(), u"HIAVIM"_s}})
    exec(db, u"INSERT INTO %1 (ID) VALUES (' 123 '), (NULL), ('45'), (char(9) || '678' || char(13, 10, 160))"_s.arg(table));
  FixZociID();
  FixZociID();
  for (const auto& [db, table] : {std::pair{kont(), u"ZOCI"_s}, std::pair{kont(), u"HAIAV"_s},
                                  std::pair{main(), u"ZOCIM"_s}, std::pair{main(), u"HIAVIM"_s}})
    EXPECT_EQ(rows(db, u"SELECT ID FROM %1 ORDER BY rowid"_s.arg(table)),
              (QList<QVariantList>{{u"123"_s}, {QVariant()}, {u"45"_s}, {u"678"_s}}))
        << table.toStdString();
}

TEST_F(RepairsTest, RepeatedActionsGoOnlyWhenEveryStoredFieldIsEqual) {
  exec(main(),
       u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, SIPOR) VALUES "
       // three identical actions of one file: the first by number stays
       "('000001', '00003', '010', '2010-01-01', 100, 'a'), ('000001', '00001', '010', '2010-01-01', 100, "
       "'a'), "
       "('000001', '00002', '010', '2010-01-01', 100, 'a'), "
       // equal but in amount, or in the story, or in the file; no date: all stay
       "('000001', '00004', '010', '2010-01-01', 200, 'a'), ('000001', '00005', '010', '2010-01-01', 100, "
       "'b'), "
       "('000002', '00001', '010', '2010-01-01', 100, 'a'), "
       "('000003', '00001', '010', NULL, 100, 'a'), ('000003', '00002', '010', NULL, 100, 'a')"_s);
  const auto dell = [this] { DellDoublePeolot(FindDoublePeolot(progress_)); };
  twice(dell, main(), u"SELECT TikNum, NUMINTIK FROM PEOLOT ORDER BY TikNum, NUMINTIK"_s,
        {{u"000001"_s, u"00001"_s},
         {u"000001"_s, u"00004"_s},
         {u"000001"_s, u"00005"_s},
         {u"000002"_s, u"00001"_s},
         {u"000003"_s, u"00001"_s},
         {u"000003"_s, u"00002"_s}});
  EXPECT_EQ(progress_.events, (QStringList{u"begin 8"_s, u"end"_s, u"begin 6"_s, u"end"_s}));
}

// Between the look-up and the office's yes another workstation works the files: an action goes
// only if, when the deletion runs, it is still a repeat of one that stays.
TEST_F(RepairsTest, RepeatedActionsGoOnlyIfStillRepeatedWhenDeleted) {
  exec(main(),
       u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, SIPOR) VALUES "
       "('100001', '00001', '010', '2010-01-01', 100, 'a'), ('100001', '00002', '010', '2010-01-01', 100, 'a'), "
       "('100002', '00001', '080', '2010-02-01', 300, 'p'), ('100002', '00002', '080', '2010-02-01', 300, 'p'), "
       "('100003', '00001', '010', '2010-01-01', 100, 'a'), ('100003', '00002', '010', '2010-01-01', 100, 'a'), "
       "('100004', '00001', '010', '2010-01-01', 100, 'a'), ('100004', '00002', '010', '2010-01-01', 100, 'a'), "
       "('100005', '00001', '080', '2010-03-01', 250, 'p'), ('100005', '00002', '080', '2010-03-01', 250, 'p')"_s);
  const QList<RepeatedAction> repeats = FindDoublePeolot(progress_);
  ASSERT_EQ(repeats.size(), 5);
  // Meanwhile: the kept twin of 100001 deleted; 100002's repeat corrected to 150; 100004's
  // repeat deleted; 100005's repeat deleted and a new payment of 250 saved under its freed number
  // (and its freed row id, the highest).
  exec(main(), u"DELETE FROM PEOLOT WHERE TikNum = '100001' AND NUMINTIK = '00001'"_s);
  exec(main(), u"UPDATE PEOLOT SET Scom = 150 WHERE TikNum = '100002' AND NUMINTIK = '00002'"_s);
  exec(main(), u"DELETE FROM PEOLOT WHERE TikNum = '100004' AND NUMINTIK = '00002'"_s);
  exec(main(), u"DELETE FROM PEOLOT WHERE TikNum = '100005' AND NUMINTIK = '00002'"_s);
  exec(main(), u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, SIPOR) VALUES "
               "('100005', '00002', '080', '2010-03-01', 250, 'new')"_s);
  EXPECT_EQ(DellDoublePeolot(repeats), 1);
  EXPECT_EQ(rows(main(), u"SELECT TikNum, NUMINTIK, Scom, SIPOR FROM PEOLOT ORDER BY TikNum, NUMINTIK"_s),
            (QList<QVariantList>{{u"100001"_s, u"00002"_s, 100.0, u"a"_s},
                                 {u"100002"_s, u"00001"_s, 300.0, u"p"_s},
                                 {u"100002"_s, u"00002"_s, 150.0, u"p"_s},
                                 {u"100003"_s, u"00001"_s, 100.0, u"a"_s},
                                 {u"100004"_s, u"00001"_s, 100.0, u"a"_s},
                                 {u"100005"_s, u"00001"_s, 250.0, u"p"_s},
                                 {u"100005"_s, u"00002"_s, 250.0, u"new"_s}}));
}

// A payment and the parts it split off are one: two payments of one day whose deposits are equal
// are two payments; a payment repeated whole with its parts goes whole, parts and all.
TEST_F(RepairsTest, APaymentsPartsAreRepeatsOnlyWithThePayment) {
  exec(main(),
       u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom, SIPOR, SIMON2) VALUES "
       // two payments of one day, equal deposits, other fees
       "('000001', '00001', '080', '01', '2020-03-01', 1000, 'ת', 'A'), "
       "('000001', '00002', '084', '01', '2020-03-01', 400, 'ת', 'B'), "
       "('000001', '00003', '082', '01', '2020-03-01', 600, 'ת', 'B'), "
       "('000001', '00004', '080', '01', '2020-03-01', 900, 'ת', 'A'), "
       "('000001', '00005', '084', '01', '2020-03-01', 400, 'ת', 'B'), "
       "('000001', '00006', '082', '01', '2020-03-01', 500, 'ת', 'B'), "
       // a payment of an older edition repeated whole: unmarked, its parts found by their place
       "('000002', '00001', '087', '01', '2020-04-01', 700, NULL, NULL), "
       "('000002', '00002', '084', '01', '2020-04-01', 300, NULL, NULL), "
       "('000002', '00003', '087', '01', '2020-04-01', 700, NULL, NULL), "
       "('000002', '00004', '084', '01', '2020-04-01', 300, NULL, NULL), "
       // the same payment, but its part differs: no repeat
       "('000003', '00001', '087', '01', '2020-04-01', 700, NULL, NULL), "
       "('000003', '00002', '084', '01', '2020-04-01', 300, NULL, NULL), "
       "('000003', '00003', '087', '01', '2020-04-01', 700, NULL, NULL), "
       "('000003', '00004', '084', '01', '2020-04-01', 200, NULL, NULL)"_s);
  const QList<RepeatedAction> repeats = FindDoublePeolot(progress_);
  ASSERT_EQ(repeats.size(), 1);
  EXPECT_EQ(repeats.first().tikNum, u"000002"_s);
  EXPECT_EQ(repeats.first().numInTik, u"00003"_s);
  EXPECT_EQ(repeats.first().rowids.size(), 2);
  EXPECT_EQ(DellDoublePeolot(repeats), 2);
  EXPECT_EQ(DellDoublePeolot(repeats), 0);  // found before, gone since: nothing more
  EXPECT_EQ(
      rows(main(), u"SELECT TikNum, COUNT(*), SUM(Scom) FROM PEOLOT GROUP BY TikNum ORDER BY TikNum"_s),
      (QList<QVariantList>{{u"000001"_s, 6, 3800.0}, {u"000002"_s, 2, 1000.0}, {u"000003"_s, 4, 1900.0}}));
  EXPECT_TRUE(FindDoublePeolot(progress_).isEmpty());
}

// A bank file's payments go by their bank codes (190 a payment, 316 its deposit): two payments
// of one day whose deposits differ are two payments, and one repeated whole goes whole.
TEST_F(RepairsTest, ABankFilesPaymentsAreRepeatsOnlyWithTheirParts) {
  exec(main(), u"ALTER TABLE TIKIM ADD COLUMN Sog_Tik TEXT(2)"_s);
  exec(main(), u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000077', '77'), ('000078', '77')"_s);
  exec(main(),
       u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom, SIPOR, SIMON2) VALUES "
       // two payments of 700 on one day, deposits 300 and 200
       "('000077', '00001', '190', '01', '2020-03-01', 700, NULL, NULL), "
       "('000077', '00002', '316', '01', '2020-03-01', 300, NULL, NULL), "
       "('000077', '00003', '190', '01', '2020-03-01', 700, NULL, NULL), "
       "('000077', '00004', '316', '01', '2020-03-01', 200, NULL, NULL), "
       // a payment repeated whole, its deposit too
       "('000078', '00001', '190', '01', '2020-04-01', 500, NULL, NULL), "
       "('000078', '00002', '316', '01', '2020-04-01', 500, NULL, NULL), "
       "('000078', '00003', '190', '01', '2020-04-01', 500, NULL, NULL), "
       "('000078', '00004', '316', '01', '2020-04-01', 500, NULL, NULL)"_s);
  const QList<RepeatedAction> repeats = FindDoublePeolot(progress_);
  ASSERT_EQ(repeats.size(), 1);
  EXPECT_EQ(repeats.first().tikNum, u"000078"_s);
  EXPECT_EQ(repeats.first().rowids.size(), 2) << "the payment goes with its deposit";
  EXPECT_EQ(DellDoublePeolot(repeats), 2);
  EXPECT_EQ(rows(main(), u"SELECT TikNum, COUNT(*), SUM(Scom) FROM PEOLOT GROUP BY TikNum ORDER BY TikNum"_s),
            (QList<QVariantList>{{u"000077"_s, 4, 1900.0}, {u"000078"_s, 2, 1000.0}}));
}

// Box (9) moves the opening sums of the files the DOS conversion brought, and no other file's.
TEST_F(RepairsTest, AttorneyFeeMovesOnceFromTheOpeningActionOfConvertedFilesOnly) {
  exec(main(),
       u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, HiavNum) VALUES "
       // each fee moved names the debtor of the opening it comes from
       "('000001', '00001', '021', '2010-05-01', 500, '01'), ('000001', '00007', '005', NULL, 1, NULL), "
       "('000002', '00001', '021', '2010-06-01', 300, NULL), ('000002', '00002', '028', '2010-06-01', 80, NULL), "
       "('000003', '00001', '021', '2010-07-01', 200, '01'), ('000003', '00002', '021', '2010-08-01', 90, '02'), "
       "('000004', '00001', '021', '2010-07-01', NULL, NULL), "
       // the office's own file: its opening carries the sum to pay
       "('000009', '00001', '021', '2021-01-01', 5000, NULL)"_s);
  // An opening the ledger saved, its fee row deleted on its own: the sum it carries is the sum to
  // pay, never a fee to move.
  exec(main(), u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, HiavNum, SIMON2) VALUES "
               "('000010', '00001', '021', '2021-02-01', 7000, '01', 'A'), "
               "('000010', '00002', '083', '2021-02-01', 50, '01', 'B')"_s);
  // The files, of the types whose list holds 028.
  exec(main(), u"ALTER TABLE TIKIM ADD COLUMN Sog_Tik TEXT(2)"_s);
  exec(main(), u"CREATE TABLE SOGPEOLA (SOG_TIK TEXT(2), CODE TEXT(3))"_s);
  exec(main(), u"INSERT INTO SOGPEOLA VALUES ('01', '021'), ('01', '028'), ('09', '021')"_s);
  for (const char* tik : {"000001", "000002", "000003", "000004", "000009", "000010"})
    Database::open(main()).exec(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES (?, '03')"_s, {QString::fromLatin1(tik)});
  const QString actions =
      u"SELECT TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom FROM PEOLOT ORDER BY TikNum, NUMINTIK"_s;
  const QList<QVariantList> before = rows(main(), actions);
  // An office never converted: nothing to move.
  OpeningFeePlan plan = PlanPeola28FromHamara();
  EXPECT_EQ(plan.source, OpeningFeePlan::Source::NotConverted);
  EXPECT_TRUE(plan.files.isEmpty());
  // Converted before the files were recorded: every candidate is listed, for the form to ask.
  exec(main(), u"INSERT INTO INFORM (HAMARA) VALUES ('*')"_s);
  plan = PlanPeola28FromHamara();
  EXPECT_EQ(plan.source, OpeningFeePlan::Source::Unrecorded);
  EXPECT_EQ(plan.files, (QStringList{u"000001"_s, u"000003"_s, u"000009"_s}));
  EXPECT_EQ(plan.sum, 5790.0);
  EXPECT_EQ(rows(main(), actions), before);
  // Recorded: those files only.
  RecordConvertedFiles(Database::open(main()), {u"000001"_s, u"000002"_s, u"000003"_s, u"000004"_s});
  plan = PlanPeola28FromHamara();
  EXPECT_EQ(plan.source, OpeningFeePlan::Source::Recorded);
  EXPECT_EQ(plan.files, (QStringList{u"000001"_s, u"000003"_s}));
  EXPECT_EQ(plan.openings, 3);
  twice([this] { AddPeola28FromHamara(PlanPeola28FromHamara().files, progress_); }, main(), actions,
        {{u"000001"_s, u"00001"_s, u"021"_s, u"01"_s, u"2010-05-01"_s, 0.0},
         {u"000001"_s, u"00007"_s, u"005"_s, QVariant(), QVariant(), 1.0},
         {u"000001"_s, u"00008"_s, u"028"_s, u"01"_s, u"2010-05-01"_s, 500.0},
         // a file with its fee keeps the opening amount
         {u"000002"_s, u"00001"_s, u"021"_s, QVariant(), u"2010-06-01"_s, 300.0},
         {u"000002"_s, u"00002"_s, u"028"_s, QVariant(), u"2010-06-01"_s, 80.0},
         // two openings: each fee moves, so that both count
         {u"000003"_s, u"00001"_s, u"021"_s, u"01"_s, u"2010-07-01"_s, 0.0},
         {u"000003"_s, u"00002"_s, u"021"_s, u"02"_s, u"2010-08-01"_s, 0.0},
         {u"000003"_s, u"00003"_s, u"028"_s, u"01"_s, u"2010-07-01"_s, 200.0},
         {u"000003"_s, u"00004"_s, u"028"_s, u"02"_s, u"2010-08-01"_s, 90.0},
         {u"000004"_s, u"00001"_s, u"021"_s, QVariant(), u"2010-07-01"_s, QVariant()},
         {u"000009"_s, u"00001"_s, u"021"_s, QVariant(), u"2021-01-01"_s, 5000.0},
         {u"000010"_s, u"00001"_s, u"021"_s, u"01"_s, u"2021-02-01"_s, 7000.0},
         {u"000010"_s, u"00002"_s, u"083"_s, u"01"_s, u"2021-02-01"_s, 50.0}});
  // Nor when box (9) is given the file by name.
  EXPECT_EQ(AddPeola28FromHamara({u"000010"_s}, progress_), 0);

  // A converted file of a type whose list lacks 028: the repair is refused naming the file and
  // its list, and its opening keeps the fee.
  exec(main(), u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000011', '09')"_s);
  exec(main(), u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES "
               "('000011', '00001', '021', '2010-09-01', 400)"_s);
  try {
    AddPeola28FromHamara({u"000003"_s, u"000011"_s}, progress_);
    ADD_FAILURE() << "the fee was moved to a code the file's list lacks";
  } catch (const GviaError& e) {
    EXPECT_TRUE(e.description().contains(u"000011"_s) && e.description().contains(u"028"_s) &&
                e.description().contains(u"(09)"_s))
        << e.description().toStdString();
  }
  EXPECT_EQ(rows(main(), u"SELECT CODEPEOLA, Scom FROM PEOLOT WHERE TikNum = '000011'"_s),
            (QList<QVariantList>{{u"021"_s, 400.0}}));
}

// Box (12) switches the proceedings the DOS conversion brought, with their detail rows, and
// never one the Execution Office's mail brought.
TEST_F(RepairsTest, ProceedingNumbersSwitchOnlyForConvertedProceedings) {
  // Never converted: refused, nothing switched.
  exec(kont(), u"INSERT INTO ALICH (TIK_NUM, NUM) VALUES ('1', '1234')"_s);
  EXPECT_EQ(SwitchAlichNum(progress_).refused,
            u"במאגר התקשורת אין הליכים שהביאה המרה מגרסת DOS: לא שונה אף מספר הליך."_s);
  exec(kont(), u"INSERT INTO INFORM (HAMARA) VALUES ('*')"_s);
  EXPECT_TRUE(SwitchAlichNum(progress_).refused.contains(u"לפני שההמרה רשמה"_s));
  EXPECT_EQ(rows(kont(), u"SELECT NUM FROM ALICH"_s), (QList<QVariantList>{{u"1234"_s}}));

  // The conversion brought 12 and 21 of file 2 (each takes the other's number), 12A, 7, 345 of
  // file 3 (the mail brought 534 there since) and 56 (gone since); the mail brought 1234 of file 1.
  exec(kont(),
       u"INSERT INTO ALICH (TIK_NUM, NUM) VALUES ('2', '12'), ('2', '21'), ('2', '12A'), ('2', '7'), "
       "('3', '345'), ('3', '534')"_s);
  exec(
      kont(),
      u"INSERT INTO PERUT VALUES ('2', '12', '001'), ('2', '12', '002'), ('2', '21', '001'), ('1', '1234', '001')"_s);
  exec(kont(), u"INSERT INTO PARIT VALUES ('2', '12'), ('3', '345')"_s);
  exec(kont(), u"INSERT INTO MEIDA VALUES ('2', '21')"_s);
  RecordConvertedProceedings(Database::open(kont()), {{u"2"_s, u"12"_s},
                                                      {u"2"_s, u"21"_s},
                                                      {u"2"_s, u"12A"_s},
                                                      {u"2"_s, u"7"_s},
                                                      {u"3"_s, u"345"_s},
                                                      {u"4"_s, u"56"_s}});
  const AlichSwitch done = SwitchAlichNum(progress_);
  EXPECT_EQ(done.refused, QString());
  EXPECT_EQ(done.switched, 2);
  EXPECT_EQ(done.detailRows, 5);
  EXPECT_EQ(done.taken, 1);
  const QString proceedings = u"SELECT TIK_NUM, NUM FROM ALICH ORDER BY rowid"_s;
  const QList<QVariantList> switched{{u"1"_s, u"1234"_s}, {u"2"_s, u"21"_s}, {u"2"_s, u"12"_s},
                                     {u"2"_s, u"12A"_s},  {u"2"_s, u"7"_s},  {u"3"_s, u"345"_s},
                                     {u"3"_s, u"534"_s}};
  EXPECT_EQ(rows(kont(), proceedings), switched);
  const QString details =
      u"SELECT 'PERUT', TIK_NUM, ALICH_NUM, LINE_NUM FROM PERUT UNION ALL SELECT 'PARIT', TIK_NUM, "
      u"ALICH_NUM, NULL "
      "FROM PARIT UNION ALL SELECT 'MEIDA', TIK_NUM, ALICH_NUM, NULL FROM MEIDA ORDER BY 1, 2, 3, 4"_s;
  const QList<QVariantList> carried{
      {u"MEIDA"_s, u"2"_s, u"12"_s, QVariant()},  {u"PARIT"_s, u"2"_s, u"21"_s, QVariant()},
      {u"PARIT"_s, u"3"_s, u"345"_s, QVariant()}, {u"PERUT"_s, u"1"_s, u"1234"_s, u"001"_s},
      {u"PERUT"_s, u"2"_s, u"12"_s, u"001"_s},    {u"PERUT"_s, u"2"_s, u"21"_s, u"001"_s},
      {u"PERUT"_s, u"2"_s, u"21"_s, u"002"_s}};
  EXPECT_EQ(rows(kont(), details), carried);
  // Run again: what is switched stays switched; the one whose number is taken is still left.
  const AlichSwitch again = SwitchAlichNum(progress_);
  EXPECT_EQ(again.switched, 0);
  EXPECT_EQ(again.taken, 1);
  EXPECT_EQ(rows(kont(), proceedings), switched);
  EXPECT_EQ(rows(kont(), details), carried);
}

// The conversion brought 123 and 312 of one file and the mail brought 231 since: 312 cannot take
// 231, so 123 cannot take 312 either; no two proceedings of the file end under one number.
TEST_F(RepairsTest, ProceedingNumberSwitchRefusesAChainEndingOnATakenNumber) {
  exec(kont(), u"INSERT INTO INFORM (HAMARA) VALUES ('*')"_s);
  exec(kont(), u"INSERT INTO ALICH (TIK_NUM, NUM) VALUES ('5', '123'), ('5', '312'), ('5', '231'), "
               "('6', '12'), ('6', '21'), ('6', '45')"_s);
  exec(kont(), u"INSERT INTO PERUT VALUES ('5', '123', '001'), ('5', '312', '002'), ('5', '231', '003'), "
               "('6', '12', '004'), ('6', '21', '005'), ('6', '45', '006')"_s);
  // File 6: 12 and 21 take each other's number and 45 takes 54, which is free.
  RecordConvertedProceedings(Database::open(kont()), {{u"5"_s, u"123"_s},
                                                      {u"5"_s, u"312"_s},
                                                      {u"6"_s, u"12"_s},
                                                      {u"6"_s, u"21"_s},
                                                      {u"6"_s, u"45"_s}});
  const AlichSwitch done = SwitchAlichNum(progress_);
  EXPECT_EQ(done.switched, 3);
  EXPECT_EQ(done.taken, 2);
  EXPECT_EQ(done.left, (QStringList{u"תיק 5: 123 ← 312"_s, u"תיק 5: 312 ← 231"_s}));
  const QList<QVariantList> expected{{u"5"_s, u"123"_s, u"001"_s}, {u"5"_s, u"231"_s, u"003"_s},
                                     {u"5"_s, u"312"_s, u"002"_s}, {u"6"_s, u"12"_s, u"005"_s},
                                     {u"6"_s, u"21"_s, u"004"_s},  {u"6"_s, u"54"_s, u"006"_s}};
  const QString byNumber =
      u"SELECT a.TIK_NUM, a.NUM, p.LINE_NUM FROM ALICH a JOIN PERUT p ON p.TIK_NUM = a.TIK_NUM "
      "AND p.ALICH_NUM = a.NUM ORDER BY 1, 2, 3"_s;
  EXPECT_EQ(rows(kont(), byNumber), expected);
  // The refused ones keep their record: a second run refuses them again and changes nothing.
  EXPECT_EQ(SwitchAlichNum(progress_).taken, 2);
  EXPECT_EQ(rows(kont(), byNumber), expected);
}

// The notices the conversion brought name their proceeding by its number: they go with the
// proceeding to its new number, as its detail rows do. A notice of a proceeding left where it was
// (its new number taken), of another file, or of no proceeding stays as it is.
TEST_F(RepairsTest, ProceedingNumberSwitchCarriesTheNoticesOfTheProceeding) {
  exec(kont(), u"CREATE TABLE HODAOT (HODA_NUM TEXT(8), LINE_NUM TEXT(3), TIK_NUM TEXT(10), ALICH_NUM TEXT(10))"_s);
  exec(kont(), u"INSERT INTO ALICH (TIK_NUM, NUM) VALUES ('7', '1234'), ('7', '56'), ('7', '65'), ('8', '1234')"_s);
  exec(kont(), u"INSERT INTO HODAOT VALUES ('00000001', '001', '7', '1234'), ('00000001', '002', '7', '1234'), "
               "('00000002', '001', '7', '56'), ('00000003', '001', '7', ''), ('00000004', '001', '8', '1234')"_s);
  RecordConvertedProceedings(Database::open(kont()), {{u"7"_s, u"1234"_s}, {u"7"_s, u"56"_s}});
  const AlichSwitch done = SwitchAlichNum(progress_);
  EXPECT_EQ(done.switched, 1);
  EXPECT_EQ(done.taken, 1);
  EXPECT_EQ(done.notices, 2);
  const auto notices = [&] {
    return rows(kont(), u"SELECT group_concat(TIK_NUM || '/' || ALICH_NUM || ' ' || HODA_NUM || '-' || LINE_NUM, "
                        "'; ') FROM (SELECT * FROM HODAOT ORDER BY rowid)"_s)
        .value(0)
        .value(0)
        .toString();
  };
  const QString carried = u"7/4123 00000001-001; 7/4123 00000001-002; 7/56 00000002-001; 7/ 00000003-001; "
                          "8/1234 00000004-001"_s;
  EXPECT_EQ(notices(), carried);
  // Every notice of the file still names a proceeding of the file.
  EXPECT_EQ(rows(kont(), u"SELECT COUNT(*) FROM HODAOT h WHERE h.TIK_NUM = '7' AND h.ALICH_NUM <> '' AND NOT "
                         "EXISTS (SELECT 1 FROM ALICH a WHERE a.TIK_NUM = h.TIK_NUM AND a.NUM = h.ALICH_NUM)"_s)
                .value(0)
                .value(0)
                .toInt(),
            0);
  EXPECT_EQ(SwitchAlichNum(progress_).notices, 0);
  EXPECT_EQ(notices(), carried);
}

TEST_F(RepairsTest, ActionsOfFilesNeverOpenedAndMissingFields) {
  exec(main(),
       u"INSERT INTO TIKIM (TikNum, TikHozlp) VALUES ('000001', '0000000000'), ('000002', NULL), "
       "('000003', ''), ('000004', '0100001231')"_s);
  exec(main(),
       u"INSERT INTO PEOLOT (TikNum, CODEPEOLA, Scom) SELECT TikNum, c.code, 100 FROM TIKIM, "
       "(SELECT '034' AS code UNION SELECT '083' UNION SELECT '086' UNION SELECT '001') c"_s);
  const NoHozlpActions found = FindPeolot_34_83_86_WhenNoHozlp();
  EXPECT_EQ(found.rowids.size(), 6);
  EXPECT_EQ(found.files, 2);
  EXPECT_EQ(found.sum, 600.0);
  twice([&] { DelPeolot_34_83_86_WhenNoHozlp(found, progress_); }, main(),
        u"SELECT TikNum, COUNT(*) FROM PEOLOT GROUP BY TikNum ORDER BY TikNum"_s,
        {{u"000001"_s, 1}, {u"000002"_s, 1}, {u"000003"_s, 4}, {u"000004"_s, 4}});
  EXPECT_TRUE(FindPeolot_34_83_86_WhenNoHozlp().rowids.isEmpty());

  BuildFields();
  EXPECT_TRUE(FieldExists(main(), u"TIKIM"_s, u"YETRAT_TIK"_s));
  EXPECT_EQ(fieldDeclaredType(main(), u"TIKIM"_s, u"STATUS"_s), u"TEXT(10)"_s);
  exec(kont(), u"CREATE TABLE REMARKS2 (TIK_NUM TEXT(10), REM LONGTEXT)"_s);
  CreateTableRemarks2(kont(), u"REMARKS2"_s);
  AddDateToAv();
  EXPECT_EQ(rows(kont(), u"SELECT group_concat(name) FROM pragma_table_info('REMARKS2')"_s),
            (QList<QVariantList>{{u"TIK_NUM,REM,H_Z,H_Z_NUM,REM_DATE,REM_TIME,SIMON,AIMDA_NUM"_s}}));
  EXPECT_TRUE(FieldExists(kont(), u"AV"_s, u"TARAIROA"_s));

  CreateTableKerenKatzov(main(), u"KRANOT_KATZOV"_s);
  CreateTableSogKerenKatzov(main(), u"SOGKERENKATZOV"_s);
  exec(main(), u"INSERT INTO SOGKERENKATZOV VALUES ('02', 'ריבית', 'rb')"_s);
  twice([] { AddDefaultKerenKatzov(); }, main(),
        u"SELECT CODE, NAME, HATAKH FROM SOGKERENKATZOV ORDER BY CODE"_s,
        {{u"01"_s, u"קרן חוב"_s, u"hv"_s}, {u"02"_s, u"ריבית"_s, u"rb"_s}});
}

// Between the look-up and the office's yes another workstation works the files: only the actions
// the question counted go. A new action saved under a row id freed meanwhile (the table's highest)
// and an action whose sum was corrected are not among them.
TEST_F(RepairsTest, ActionsOfFilesNeverOpenedGoOnlyAsTheQuestionCountedThem) {
  exec(main(), u"INSERT INTO TIKIM (TikNum, TikHozlp) VALUES ('000001', NULL), ('000002', NULL)"_s);
  exec(main(),
       u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES "
       "('000001', '00001', '034', '2010-01-01', 100), ('000001', '00002', '083', '2010-01-02', 200), "
       "('000002', '00001', '086', '2010-01-03', 300)"_s);
  const NoHozlpActions found = FindPeolot_34_83_86_WhenNoHozlp();
  ASSERT_EQ(found.rowids.size(), 3);
  exec(main(), u"UPDATE PEOLOT SET Scom = 250 WHERE TikNum = '000001' AND NUMINTIK = '00002'"_s);
  exec(main(), u"DELETE FROM PEOLOT WHERE TikNum = '000002'"_s);
  exec(main(), u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES "
               "('000001', '00003', '034', '2010-02-01', 400)"_s);
  ASSERT_EQ(rows(main(), u"SELECT rowid FROM PEOLOT WHERE NUMINTIK = '00003'"_s), (QList<QVariantList>{{3}}));
  EXPECT_EQ(DelPeolot_34_83_86_WhenNoHozlp(found, progress_), 1);
  EXPECT_EQ(rows(main(), u"SELECT NUMINTIK, Scom FROM PEOLOT ORDER BY NUMINTIK"_s),
            (QList<QVariantList>{{u"00002"_s, 250.0}, {u"00003"_s, 400.0}}));
}

// Two workstations press the proceeding-number repair at one moment: the other one runs it
// whole just before this one's transaction begins, and the digit moves once, not twice.
TEST_F(RepairsTest, ProceedingNumbersSwitchOnceWhenTwoWorkstationsPressAtOnce) {
  test::SecondWorkstation second;
  exec(kont(), u"INSERT INTO ALICH (TIK_NUM, NUM) VALUES ('1', '1234')"_s);
  RecordConvertedProceedings(Database::open(kont()), {{u"1"_s, u"1234"_s}});
  int theirs = -1;
  Counter other;
  second.beforeStatement(kont(), u"^\\s*BEGIN"_s, [&] { theirs = SwitchAlichNum(other).switched; });
  const int mine = SwitchAlichNum(progress_).switched;
  EXPECT_TRUE(second.outcome().ran);
  EXPECT_EQ(mine + theirs, 1);
  EXPECT_EQ(rows(kont(), u"SELECT NUM FROM ALICH"_s), (QList<QVariantList>{{u"4123"_s}}));
}

}  // namespace
}  // namespace gvia
