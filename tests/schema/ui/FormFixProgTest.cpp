#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "../SchemaColumns.h"
#include "TestSupport.h"
#include "actions/ActionRecord.h"
#include "comm/card/TikCard.h"
#include "core/data/DataAccess.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "revaluation/FileDebt.h"
#include "schema/builders/LocalTables.h"
#include "schema/builders/StarterCodes.h"
#include "schema/fixes/NewOffice.h"
#include "schema/ui/FormFixProg.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FormFixProgTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    Paths& p = context().paths;
    p.SetDataPaths(dir().path() + u"/"_s);
    QDir().mkpath(p.MainDirPath);
    QDir().mkpath(p.KontDirPath);
    p.LocalMdbPath = path(u"LOCAL.db"_s);
    BuildLocalTables();
    CreateNewOffice();
    setMsgInterceptor([this](const MsgRequest& r) {
      boxes_ << r.prompt;
      return MsgOk;
    });
    form_ = formInstance<FormFixProg>();
    form_->show();
  }
  void TearDown() override {
    if (FormFixProg* form = loadedForm<FormFixProg>()) form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setMsgInterceptor({});
    // What the repairs leave in the office keeps every rule of the office's data.
    test::expectOfficeDataHolds();
    test::TempDirTest::TearDown();
  }
  QCheckBox* box(int i) { return form_->findChild<QCheckBox*>(u"CheckFix%1"_s.arg(i)); }
  void begin() { QTest::mouseClick(form_->findChild<QPushButton*>(u"CmdBegin"_s), Qt::LeftButton); }
  QList<QVariantList> rows(const QString& sql) { return OpenQuery(context().paths.MainMdbPath, sql).rows(); }

  FormFixProg* form_ = nullptr;
  QStringList boxes_;
  const QString kStart = u"עכשיו תתבצע בדיקת המערכת ! נא לחכות בסבלנות עד שהבדיקה תסתיים ."_s;
  const QString kEnd = u"בדיקת המערכת הסתיימה בהצלחה ."_s;
  // The closing notice with a line for each box that ran.
  QString endWith(const QStringList& lines) { return QStringList(QStringList{kEnd} + lines).join(u'\n'); }
};

TEST_F(FormFixProgTest, TickingAllAndTheBoxWithoutAProcedure) {
  auto* all = form_->findChild<QCheckBox*>(u"CheckAll"_s);
  all->click();
  for (int i = 0; i < FormFixProg::kBoxes; ++i) EXPECT_TRUE(box(i)->isChecked()) << i;
  all->click();
  for (int i = 0; i < FormFixProg::kBoxes; ++i) EXPECT_FALSE(box(i)->isChecked()) << i;
  EXPECT_EQ(form_->findChild<QLineEdit*>(u"TextSogTik0"_s)->text(), u"17"_s);
  EXPECT_EQ(form_->findChild<QLineEdit*>(u"TextSogTik1"_s)->text(), u"18"_s);

  box(13)->setChecked(true);
  begin();
  EXPECT_EQ(boxes_, (QStringList{kStart, kEnd}));
  EXPECT_EQ(box(13)->styleSheet(), u""_s);
}

// Box 13 rebuilds the calculator's tables: the calculations it keeps go only after a yes to a
// question that counts them; "סמן/בטל הכל" ticks it too.
TEST_F(FormFixProgTest, TheSherokhRepairAsksBeforeDeletingTheCalculatorsWork) {
  const QString local = context().paths.LocalMdbPath;
  Database::open(local).execDirect(u"INSERT INTO SHEROKH_TABLE (NUM, SCOM) VALUES (1, 100), (2, 250)"_s);
  const QString question = u"בחישובון יש 2 חישובים שלא נשמרו. תיקון שערוך ימחק אותם. האם להמשיך ?"_s;
  int answer = MsgNo;
  setMsgInterceptor([&](const MsgRequest& r) {
    boxes_ << r.prompt;
    return r.prompt == question ? answer : MsgOk;
  });
  form_->findChild<QCheckBox*>(u"CheckAll"_s)->click();
  ASSERT_TRUE(box(12)->isChecked());
  begin();
  EXPECT_EQ(boxes_, QStringList{question});  // a no starts nothing
  EXPECT_EQ(test::rowCount(local, u"SHEROKH_TABLE"_s), 2);

  boxes_.clear();
  form_->findChild<QCheckBox*>(u"CheckAll"_s)->click();
  box(12)->click();
  answer = MsgYes;
  begin();
  const QString end = endWith({u"(13) טבלאות השערוך נבנו מחדש"_s});
  EXPECT_EQ(boxes_, (QStringList{question, kStart, end}));
  EXPECT_EQ(test::rowCount(local, u"SHEROKH_TABLE"_s), 0);

  // Nothing kept: nothing to ask.
  boxes_.clear();
  begin();
  EXPECT_EQ(boxes_, (QStringList{kStart, end}));
}

// Box (8) deletes repeated actions only after a yes: the office that answers no to every
// question keeps both of two equal actions, and the closing notice says the box did nothing.
TEST_F(FormFixProgTest, RepeatedActionsStayWhenEveryAnswerIsNo) {
  const QString main = context().paths.MainMdbPath;
  FillStarterCodes(main);
  Database::open(main).execDirect(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '02')"_s);
  Database::open(main).execDirect(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000001', '01', 'לוי')"_s);
  Database::open(main).execDirect(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom, SIPOR) VALUES "
      "('000001', '00001', '086', '01', '2022-04-01', 300, 'הוצאה'), "
      "('000001', '00002', '086', '01', '2022-04-01', 300, 'הוצאה')"_s);
  QStringList questions;
  setMsgInterceptor([&](const MsgRequest& r) {
    boxes_ << r.prompt;
    if ((r.style & 0xF) != msg::YesNo) return MsgOk;
    questions << r.prompt;
    return MsgNo;
  });
  box(7)->setChecked(true);
  begin();
  ASSERT_EQ(questions.size(), 1);
  EXPECT_TRUE(questions.first().contains(u"נמצאו 1 פעולות כפולות ב-1 תיקים"_s)) << questions.first().toStdString();
  EXPECT_EQ(rows(u"SELECT NUMINTIK, Scom FROM PEOLOT WHERE TikNum = '000001' ORDER BY NUMINTIK"_s),
            (QList<QVariantList>{{u"00001"_s, 300.0}, {u"00002"_s, 300.0}}));
  EXPECT_EQ(boxes_.last(), endWith({u"(8) לא בוצע: התשובה הייתה לא."_s}));
}

// Box (1) on an older file holding actions "12" and "00012": "12" takes the file's next free
// number, and the box's line names it, so that no two actions of the file share a number.
TEST_F(FormFixProgTest, AnActionNumberTakenInItsPaddedFormTakesTheNextFreeNumberByName) {
  const QString main = context().paths.MainMdbPath;
  FillStarterCodes(main);
  Database::open(main).execDirect(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '02')"_s);
  Database::open(main).execDirect(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom) VALUES ('000001', '12', '086', 300), "
      "('000001', '00012', '086', 40), ('000001', '7', '086', 5)"_s);
  box(0)->setChecked(true);
  begin();
  EXPECT_EQ(rows(u"SELECT NUMINTIK, Scom FROM PEOLOT ORDER BY rowid"_s),
            (QList<QVariantList>{{u"00013"_s, 300.0}, {u"00012"_s, 40.0}, {u"00007"_s, 5.0}}));
  EXPECT_EQ(boxes_.last(), endWith({u"(1) מספרי פעולות שסודרו ל-5 ספרות: 1; מספרן של 1 פעולות כבר היה תפוס בתיקן, "
                                    u"והן קיבלו את המספר הפנוי הבא בתיק: תיק 000001 פעולה 12 -> 00013"_s}));
}

TEST_F(FormFixProgTest, TypedCodesAreCheckedBeforeAnythingRuns) {
  FillStarterCodes(context().paths.MainMdbPath);
  Database::open(context().paths.MainMdbPath)
      .execDirect(u"UPDATE SOGTIK SET NAME = 'ישן' WHERE CODE = '08'"_s);
  box(14)->setChecked(true);
  auto* code = form_->findChild<QLineEdit*>(u"TextSogTik1"_s);
  code->setText(u"1'"_s);
  begin();
  EXPECT_EQ(boxes_, (QStringList{u"קוד סוג תיק חייב להיות בן שתי ספרות."_s}));

  // The older type moves with its action codes after a yes to a question that counts them.
  const int codes = rows(u"SELECT COUNT(*) FROM SOGPEOLA WHERE SOG_TIK = '08'"_s).first().first().toInt();
  const QString question =
      u"סוג תיק 08 ('ישן') יעבור לקוד 28 עם 0 תיקים ו-%1 קודי פעולה, וחוב התיקים ייקרא מטבלת הקרנות של קוד "
      u"28. "
      u"האם להמשיך ?"_s.arg(codes);
  setMsgInterceptor([&](const MsgRequest& r) {
    boxes_ << r.prompt;
    return r.prompt == question ? MsgYes : MsgOk;
  });
  boxes_.clear();
  code->setText(u"28"_s);
  begin();
  EXPECT_EQ(
      boxes_,
      (QStringList{
          kStart, question,
          endWith({u"(15) סוג תיק 08 ('ישן') הועבר לקוד 28 עם 0 תיקים ו-%1 קודי פעולה"_s.arg(codes)})}));
  EXPECT_EQ(rows(u"SELECT CODE, NAME FROM SOGTIK WHERE CODE IN ('08', '28') ORDER BY CODE"_s),
            (QList<QVariantList>{{u"08"_s, u"משכנתא"_s}, {u"28"_s, u"ישן"_s}}));

  boxes_.clear();
  begin();  // 08 is the new type now: its notice, and no change
  EXPECT_EQ(boxes_, (QStringList{kStart, u"סוג תיק 08 קיים כבר "_s,
                                 endWith({u"(15) סוג תיק 08 קיים כבר: לא שונה דבר"_s})}));
}

// "סמן/בטל הכל" and "התחל" on an office that never ran the DOS conversion: the boxes meant for
// the older edition's data leave the office's own debt, files and proceedings as they were, the
// boxes that would delete what the office typed ask first, and the closing notice says what
// each box did. Every figure is read back as the file card reads it.
TEST_F(FormFixProgTest, RepairingAllChangesNoDebtFileOrProceedingOfTheOfficesOwn) {
  const QString main = context().paths.MainMdbPath;
  FillStarterCodes(main);
  const Database db = Database::open(main);
  // The office named its fixed-sum and mortgage types as the boxes' captions do.
  db.execDirect(u"UPDATE SOGTIK SET NAME = 'תביעה על סכום קצוב' WHERE CODE = '07'"_s);
  db.execDirect(u"UPDATE SOGTIK SET NAME = 'משכנתא/משכון' WHERE CODE = '08'"_s);
  db.execDirect(
      u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp, TARKAB) VALUES "
      "('000001', '02', '0100001231', '2021-01-05'), ('000003', '02', NULL, NULL), "
      "('000004', '02', '0100001249', NULL), ('000007', '07', '0100001256', NULL), "
      "('000008', '08', '0100001264', NULL)"_s);
  db.execDirect(
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN) VALUES "
      "('000001', '01', '01', 5000, '2021-01-01'), ('000003', '01', '01', 2000, '2021-01-01'), "
      "('000004', '01', '01', 3000, '2021-01-01')"_s);
  db.execDirect(
      u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SOGKRN, SCHOM) VALUES ('000007', '01', '01', 1000)"_s);
  db.execDirect(u"INSERT INTO MESHKNT (TIKNUM, SHTAR_HOV) VALUES ('000008', 30000)"_s);
  // The opening of the office's own file carries the sum to pay, as a transferred opening does.
  db.execDirect(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) VALUES "
      "('000001', '00001', '021', '01', '2021-01-05', 5000)"_s);
  db.execDirect(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000001', '01', 'גל'), ('000003', '01', 'לוי'),"
                " ('000004', '01', 'כהן')"_s);
  // Two payments of one day, split with equal deposits; an expense typed in a new file.
  ActionEntry payment{.code = u"080"_s,
                      .hiavNum = u"01"_s,
                      .date = QDate(2022, 3, 1),
                      .scom = 1000,
                      .sipor = u"תשלום"_s,
                      .deposit = 400,
                      .fee = 600,
                      .split = true};
  AddAction(main, u"000004"_s, payment);
  payment.scom = 900;
  payment.fee = 500;
  AddAction(main, u"000004"_s, payment);
  AddAction(main, u"000003"_s,
            ActionEntry{.code = u"086"_s, .hiavNum = u"01"_s, .date = QDate(2022, 4, 1), .scom = 300});
  // A proceeding the Execution Office's mail brought, with its detail line.
  const Database kont = Database::open(context().paths.KontMdbPath);
  kont.execDirect(u"INSERT INTO ALICH (TIK_NUM, NUM, K) VALUES ('0100001231', '0012', '0030')"_s);
  kont.execDirect(
      u"INSERT INTO PERUT (TIK_NUM, ALICH_NUM, LINE_NUM, MELEL_50) VALUES ('0100001231', '0012', '001', 'עיקול')"_s);

  const QString question16 =
      u"בתיקים שלא נפתחו בהוצל\"פ נמצאו 1 פעולות 034, 083, 086 ב-1 תיקים, בסך 300.00. האם למחוק אותן ?"_s;
  setMsgInterceptor([&](const MsgRequest& r) {
    boxes_ << r.prompt;
    return r.prompt == question16 ? MsgNo : (r.style & 0xF) == msg::YesNo ? MsgYes : MsgOk;
  });
  form_->findChild<QCheckBox*>(u"CheckAll"_s)->click();
  begin();

  const auto type = [&](const QString& tik) {
    return OpenQuery(main, u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = ?"_s, {tik}).value(0).toString();
  };
  const auto debt = [&](const QString& tik) { return ReadFileDebt(main, tik, type(tik), false); };
  const auto figure = [](double value) { return QString::number(value, 'f', 2); };
  const auto proceeding = [] {
    const Recordset alich = LoadAlichim(u"0100001231"_s, {});
    return alich.text(u"NUM"_s) + u" "_s + GetAlichDetails(u"0100001231"_s, alich).perut.trimmed();
  };
  const struct {
    const char* name;
    std::function<QString()> read;
    QString expected;
  } rows[] = {
      {"own file's opening sum stays on its opening",
       [&] { return figure(debt(u"000001"_s).YetraNominal()); }, u"5000.00"_s},
      {"renamed fixed-sum type keeps its file and debt",
       [&] { return type(u"000007"_s) + u" "_s + figure(debt(u"000007"_s).YetraNominal()); },
       u"07 1000.00"_s},
      {"renamed mortgage type keeps its file and debt",
       [&] { return type(u"000008"_s) + u" "_s + figure(debt(u"000008"_s).YetraNominal()); },
       u"08 30000.00"_s},
      {"two split payments keep both equal deposits",
       [&] { return figure(debt(u"000004"_s).HoavarPikadon.Nominal); }, u"800.00"_s},
      {"new file's typed expense stays after a no", [&] { return figure(debt(u"000003"_s).YetraNominal()); },
       u"2300.00"_s},
      {"mail's proceeding keeps its number and detail line", proceeding, u"0012 עיקול"_s},
  };
  for (const auto& row : rows) EXPECT_EQ(row.read(), row.expected) << row.name;

  ASSERT_FALSE(boxes_.isEmpty());
  EXPECT_TRUE(boxes_.contains(question16));
  const QString end = boxes_.last();
  EXPECT_TRUE(end.startsWith(kEnd)) << end.toStdString();
  for (const QString& line :
       {u"(9) המשרד לא הומר מגרסת DOS: לא נוספה פעולה 028"_s,
        u"(10) סוג תיק 07 ('תביעה על סכום קצוב') הוא סוג התיקים של המשרד (1 תיקים עם קרנות): לא הועבר"_s,
        u"(12) במאגר התקשורת אין הליכים שהביאה המרה מגרסת DOS: לא שונה אף מספר הליך."_s,
        u"(8) לא נמצאו פעולות כפולות"_s, u"(16) לא בוצע: התשובה הייתה לא."_s})
    EXPECT_TRUE(end.contains(line)) << line.toStdString() << "\n" << end.toStdString();
}

TEST_F(FormFixProgTest, AFailingRepairStopsTheRunWithoutSuccess) {
  box(0)->setChecked(true);
  box(1)->setChecked(true);
  box(4)->setChecked(true);
  box(16)->setChecked(true);
  Database::open(context().paths.KontMdbPath).execDirect(u"DROP TABLE HAIAV"_s);  // box (5) fails
  begin();
  ASSERT_EQ(boxes_.size(), 2);
  EXPECT_EQ(boxes_.first(), kStart);
  EXPECT_TRUE(boxes_.last().contains(u"HAIAV"_s)) << boxes_.last().toStdString();
  EXPECT_EQ(box(0)->styleSheet(), u"color: red;"_s);  // done before the failure
  EXPECT_EQ(box(4)->styleSheet(), u""_s);
  EXPECT_EQ(box(16)->styleSheet(), u""_s);  // never reached
}

}  // namespace
}  // namespace gvia
