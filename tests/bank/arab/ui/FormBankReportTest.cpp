#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "FormTest.h"
#include "TestSupport.h"
#include "bank/arab/ArbFile.h"
#include "bank/arab/ui/FormArbBank.h"
#include "bank/arab/ui/FormBankReport.h"
#include "bank/leumi/ui/FormAdvBnk.h"
#include "core/data/Database.h"
#include "core/ui/MaskEdBox.h"
#include "revaluation/RevaluationCore.h"
#include "schema/builders/BankTables.h"

namespace gvia {

// Takes the desktop's "open" requests instead of starting programs.
class OpenedFiles : public QObject {
  Q_OBJECT
 public:
  QStringList paths;
 public slots:
  void open(const QUrl& url) { paths << url.toLocalFile(); }
};

namespace {

using namespace Qt::StringLiterals;

// The register: files 1 and 3 have a main creditor and debtor (3 has two main debtors, so the
// index lists it twice), file 2 has no main debtor, file 4 has no execution-office number.
class FormBankReportTest : public test::FormTest<test::OfficeTest, FormBankReport> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    BuildBankDatabases();
    context().login.WorkDate = QDate(2014, 3, 5);
    const struct {
      const char* tikNum;
      const char* tikHozlp;
      QStringList debtors;
    } files[] = {{"000003", "0100003149", {u"01"_s, u"02"_s}},
                 {"000001", "0100001145", {u"01"_s}},
                 {"000002", "0100002146", {u"02"_s}},
                 {"000004", "", {u"01"_s}}};
    for (const auto& f : files) {
      const QString tik = QString::fromLatin1(f.tikNum);
      mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp) VALUES (?, '02', ?)"_s,
              {tik, QString::fromLatin1(f.tikHozlp)});
      mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES (?, '01', 'בנק', 'ערבי')"_s, {tik});
      for (const QString& d : f.debtors)
        mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES (?, ?, ?, 'דן')"_s,
                {tik, d, u"לוי"_s + tik.right(1)});
    }
    QDesktopServices::setUrlHandler(u"file"_s, &opened_, "open");
  }
  void TearDown() override {
    QDesktopServices::unsetUrlHandler(u"file"_s);
    FormBankReport::saveDialog() = savedDialog_;
    delete loadedForm<FormAdvBnk>();
    FormTest::TearDown();
  }
  QString arbDb() { return context().paths.ArbBnkMdbPath; }
  void arbRow(const QString& table, const QVariantMap& values) { Database::open(arbDb()).insertRow(table, values); }
  int arbCount(const QString& table, const QString& numTik = {}) {
    const Database db = Database::open(arbDb());
    return numTik.isEmpty() ? db.scalar(u"SELECT COUNT(*) FROM %1"_s.arg(table)).toInt()
                            : db.scalar(u"SELECT COUNT(*) FROM %1 WHERE NUMTIK = ?"_s.arg(table), {numTik}).toInt();
  }
  // A prepared file: its ARBTIK row and a sums row, and the register's file it was prepared from.
  void prepared(const QString& numTik, const QString& tikHozlp, const QString& name = u"לוי"_s) {
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp) SELECT ?, '02', ? WHERE NOT EXISTS "
            "(SELECT 1 FROM TIKIM WHERE TikNum = ?)"_s,
            {numTik.right(6), tikHozlp, numTik.right(6)});
    arbRow(u"ARBTIK"_s, {{u"NUMTIK"_s, numTik}, {u"KODTN"_s, u"77"_s}, {u"TIKHZLP"_s, tikHozlp}, {u"NMHAV"_s, name}});
    arbRow(u"ARBSUM"_s, {{u"NUMTIK"_s, numTik}, {u"KODTN"_s, u"20"_s}, {u"SUMKRN"_s, 100.0}});
  }
  QStringList listed() const {
    QStringList out;
    for (int i = 0; i < form_->ListTikim->count(); ++i)
      out << form_->ListTikim->item(i)->text() + (form_->ListTikim->item(i)->isSelected() ? u"*"_s : u""_s);
    return out;
  }
  QStringList hidden() const {
    QStringList out;
    for (int i = 0; i < form_->ListTmp->count(); ++i) out << form_->ListTmp->item(i)->text();
    return out;
  }
  QStringList prompts() const {
    QStringList p;
    for (const MsgRequest& r : shown_) p << r.prompt;
    return p;
  }
  void type(int i, const QString& text) {
    MaskEdBox* box = form_->MyMaskEdBox[i];
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    box->selectAll();
    QTest::keyClicks(box, text);
  }
  void key(Qt::Key k) {
    QTest::keyClick(QApplication::focusWidget(), k);
    QApplication::processEvents();
  }
  void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  void toolbar(const QString& tag) {
    for (QAction* a : form_->ToolbarTikim->actions())
      if (a->data().toString() == tag) a->trigger();
  }
  QStringList preparedShown() {
    QStringList out;
    auto* model = form_->DBGridTikimToGo->model();
    for (int r = 0; r < model->rowCount(); ++r) out << model->index(r, 9).data().toString();
    return out;
  }

  OpenedFiles opened_;
  FormBankReport::SaveDialog savedDialog_ = FormBankReport::saveDialog();
};

TEST_F(FormBankReportTest, TheListIsGatheredTypedFromTheIndexAndAllKeepingBothListsInStep) {
  open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_));
  auto* index = form_->DBGridTikim->model();
  // Each file once, file 2 (its debtor 01 deleted) by its debtor 02, file 4 without a number.
  ASSERT_EQ(index->rowCount(), 4);
  EXPECT_EQ(index->index(1, 4).data().toString(), u"01-00002-14-6"_s);
  EXPECT_EQ(index->index(2, 4).data().toString(), u"01-00003-14-9"_s);
  EXPECT_EQ(index->index(0, 4).data().toString(), u"01-00001-14-5"_s);
  EXPECT_EQ(index->headerData(4, Qt::Horizontal).toString(), u"תיק הוצל\"פ"_s);
  EXPECT_EQ(form_->MyMaskEdBox[5]->text(), u"00000"_s);

  // Typed: the year writes the check digit; Enter on the check digit moves on and looks the
  // number up, which only warns.
  type(4, u"12"_s);
  type(5, u"34567"_s);
  type(6, u"08"_s);
  key(Qt::Key_Tab);
  EXPECT_EQ(form_->MyMaskEdBox[7]->boxText(), u"2"_s);
  // Another check digit typed over the computed one is what is added.
  QTest::keyClicks(form_->MyMaskEdBox[7], u"3"_s);
  key(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), form_->CmdAddTik);
  ASSERT_EQ(prompts(), QStringList{u"תיק לא נמצא"_s});
  EXPECT_EQ(shown_.back().title, u"חיפוש"_s);
  click(form_->CmdAddTik);
  click(form_->CmdAddTik);
  EXPECT_EQ(prompts().last(), u"תיק קיים כבר ברשימה!"_s);

  // A typed number that a file has: no warning; the same file from the index is the same entry.
  shown_.clear();
  type(4, u"01"_s);
  type(5, u"00001"_s);
  type(6, u"14"_s);
  key(Qt::Key_Tab);
  key(Qt::Key_Tab);
  EXPECT_TRUE(shown_.empty()) << prompts().join(u'|').toStdString();
  click(form_->CmdAddTik);
  form_->DBGridTikim->setCurrentIndex(index->index(0, 0));
  click(form_->CmdAddFromList);
  EXPECT_EQ(prompts(), QStringList{u"תיק קיים כבר ברשימה!"_s});
  // A double-click on the index adds its row; a row without a number is refused.
  const QPoint row1 = form_->DBGridTikim->visualRect(index->index(1, 0)).center();
  QTest::mouseClick(form_->DBGridTikim->viewport(), Qt::LeftButton, {}, row1);
  QTest::mouseDClick(form_->DBGridTikim->viewport(), Qt::LeftButton, {}, row1);
  form_->DBGridTikim->setCurrentIndex(index->index(3, 0));
  click(form_->CmdAddFromList);
  EXPECT_EQ(prompts().last(), u"לתיק זה אין מספר תיק הוצל\"פ."_s);
  // A number no file has is listed as typed; a file is listed with its internal number.
  EXPECT_EQ(listed(), (QStringList{u"12-34567-08-3*"_s, u"01-00001-14-5 (000001)*"_s, u"01-00002-14-6 (000002)*"_s}));
  EXPECT_EQ(hidden(), (QStringList{u"1234567083"_s, u"0100001145"_s, u"0100002146"_s}));

  // Removing takes the current entry from both lists.
  form_->ListTikim->setCurrentRow(1, QItemSelectionModel::NoUpdate);
  click(form_->CmdRemove);
  EXPECT_EQ(hidden(), (QStringList{u"1234567083"_s, u"0100002146"_s}));

  // All: the index replaces the typed entries, each file once, without a duplicate message.
  shown_.clear();
  click(form_->CmdAddAll);
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(listed(), (QStringList{u"01-00001-14-5 (000001)*"_s, u"01-00002-14-6 (000002)*"_s,
                                   u"01-00003-14-9 (000003)*"_s}));
  EXPECT_EQ(hidden(), (QStringList{u"0100001145"_s, u"0100002146"_s, u"0100003149"_s}));
  click(form_->CmdRemoveAll);
  EXPECT_EQ(form_->ListTikim->count() + form_->ListTmp->count(), 0);
  click(form_->CmdRemove);  // nothing to remove
  EXPECT_EQ(form_->ListTikim->count(), 0);
}

// Two files not yet opened at the Execution Office share one number. The second chosen from the
// index is the file prepared, not the first of the number; typed, the number names no one file
// and is refused with the files that have it.
TEST_F(FormBankReportTest, AFileChosenFromTheIndexIsPreparedEvenWhenAnotherSharesItsNumber) {
  for (const QString& tik : {u"000005"_s, u"000006"_s}) {
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp) VALUES (?, '02', '0100000144')"_s, {tik});
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'בנק')"_s, {tik});
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', ?)"_s, {tik, u"חייב"_s + tik.right(1)});
  }
  open();
  auto* index = form_->DBGridTikim->model();
  int rowOf6 = -1;
  for (int r = 0; r < index->rowCount(); ++r)
    if (index->index(r, 5).data().toString() == u"000006"_s) rowOf6 = r;
  ASSERT_GE(rowOf6, 0);
  form_->DBGridTikim->setCurrentIndex(index->index(rowOf6, 0));
  click(form_->CmdAddFromList);
  EXPECT_EQ(listed(), QStringList{u"01-00000-14-4 (000006)*"_s});

  type(4, u"01"_s);
  type(5, u"00000"_s);
  type(6, u"14"_s);
  key(Qt::Key_Tab);
  shown_.clear();
  click(form_->CmdAddTik);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].prompt.contains(u"000005, 000006"_s)) << shown_[0].prompt.toStdString();
  EXPECT_EQ(form_->ListTikim->count(), 1);

  shown_.clear();
  click(form_->CmdBegin);
  EXPECT_EQ(prompts(), QStringList{u"העברת התיקים הסתיימה בהצלחה!\nהוכנו 1 תיקים."_s});
  EXPECT_EQ(Database::open(arbDb()).scalar(u"SELECT group_concat(NUMTIK) FROM ARBTIK"_s).toString(),
            u"0000000006"_s);
}

TEST_F(FormBankReportTest, TheRunPreparesSelectedEntriesAndNamesEveryRefusal) {
  // File 3 was prepared before.
  prepared(u"0000000003"_s, u"0100003149"_s);
  open();
  click(form_->CmdBegin);
  EXPECT_EQ(prompts(), QStringList{u"אין תיקים מוכנים להעברה!"_s});

  // Files 1, 2 and 3 from the index (file 2 by its debtor 02); a number no file has, typed.
  click(form_->CmdAddAll);
  const auto typeNumber = [&](const QString& office, const QString& serial, const QString& year) {
    type(4, office);
    type(5, serial);
    type(6, year);
    key(Qt::Key_Tab);
    click(form_->CmdAddTik);
  };
  typeNumber(u"12"_s, u"34567"_s, u"08"_s);
  // File 2 waits: deselected, it is skipped, and the bar still passes it.
  form_->ListTikim->item(1)->setSelected(false);
  shown_.clear();
  click(form_->CmdBegin);
  EXPECT_EQ(form_->ProgressBar1->maximum(), 4);
  EXPECT_EQ(form_->ProgressBar1->value(), 4);
  EXPECT_EQ(form_->LabelTikNum->text(), u"12-34567-08-2"_s);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_.front().prompt, u"הוכנו 1 תיקים מתוך 3.\nלא הוכנו 2 תיקים:\n01-00003-14-9 - יש תיק כזה!\n"
                                   "12-34567-08-2 - אין מספר תיק כזה."_s);
  EXPECT_EQ(form_->lastRun().size(), 3);
  // The grid of prepared files shows the file prepared in the run; the list is kept.
  EXPECT_EQ(preparedShown(), (QStringList{u"01-00001-14-5"_s, u"01-00003-14-9"_s}));
  EXPECT_EQ(arbCount(u"ARBTIK"_s), 2);
  EXPECT_EQ(form_->ListTikim->count(), 4);

  // Only file 2: prepared, the success message with the count.
  form_->ListTikim->clearSelection();
  form_->ListTikim->item(1)->setSelected(true);
  shown_.clear();
  click(form_->CmdBegin);
  EXPECT_EQ(prompts(), QStringList{u"העברת התיקים הסתיימה בהצלחה!\nהוכנו 1 תיקים."_s});
  EXPECT_EQ(form_->LabelTikNum->text(), u"01-00002-14-6"_s);
  EXPECT_FALSE(form_->LabelHandel->text().isEmpty());
  EXPECT_EQ(arbCount(u"ARBTIK"_s), 3);

  // Nothing selected: nothing runs.
  form_->ListTikim->clearSelection();
  shown_.clear();
  click(form_->CmdBegin);
  EXPECT_EQ(prompts(), QStringList{u"לא נבחרו תיקים ברשימה להכנה."_s});
}

TEST_F(FormBankReportTest, ARunNamesEachFileWhoseSumsItCouldNotRevalueAndClaimsNoSuccess) {
  // Files 1 and 3 have principal sums from days that no court-interest period covers; file 2 has
  // none and is prepared cleanly.
  Database::open(context().paths.MadadMdbPath).exec(u"DELETE FROM AHOZIRIBIT"_s);
  mainSql(u"UPDATE TIKIM SET Sog_Tik = '02'"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN) VALUES"
          " ('000003','01',500,'2011-06-01','01'), ('000001','01',1000,'2010-03-01','01')"_s);
  open();
  click(form_->CmdAddAll);
  type(4, u"01"_s);
  type(5, u"00002"_s);
  type(6, u"14"_s);
  key(Qt::Key_Tab);
  click(form_->CmdAddTik);
  shown_.clear();
  click(form_->CmdBegin);
  const auto uncovered = [](QDate from) {
    RevaluationWarning w;
    w.kind = RevaluationWarning::Kind::UncoveredSpan;
    w.from = from;
    w.to = QDate(2014, 3, 4);  // the last day before the working date
    return w.text();
  };
  ASSERT_EQ(shown_.size(), 1u) << prompts().join(u'|').toStdString();
  EXPECT_EQ(shown_.front().prompt,
            u"הוכנו 3 תיקים מתוך 3.\nסכומי 2 תיקים לא שוערכו במלואם (נשלחים בלי הצמדה וריבית מלאות):\n"_s +
                u"01-00001-14-5 - "_s + uncovered(QDate(2010, 3, 1)) + u"\n01-00003-14-9 - "_s +
                uncovered(QDate(2011, 6, 1)));
  EXPECT_EQ(arbCount(u"ARBTIK"_s), 3);

  // A refused file and a warned one in the same run: both named in the one report.
  ArbDeleteAllPrepared(arbDb());
  prepared(u"0000000003"_s, u"0100003149"_s);
  form_->ListTikim->clearSelection();
  form_->ListTikim->item(0)->setSelected(true);
  form_->ListTikim->item(2)->setSelected(true);  // files 1 and 3
  shown_.clear();
  click(form_->CmdBegin);
  ASSERT_EQ(shown_.size(), 1u) << prompts().join(u'|').toStdString();
  EXPECT_EQ(shown_.front().prompt,
            u"הוכנו 1 תיקים מתוך 2.\nלא הוכנו 1 תיקים:\n01-00003-14-9 - יש תיק כזה!\n"
            "סכומי 1 תיקים לא שוערכו במלואם (נשלחים בלי הצמדה וריבית מלאות):\n01-00001-14-5 - "_s +
                uncovered(QDate(2010, 3, 1)));
}

TEST_F(FormBankReportTest, DeletingTakesTheCurrentPreparedFileOrAllOfThemFromEveryTable) {
  // Only leftovers of another table, no prepared file: both buttons do nothing.
  arbRow(u"ARBSUM"_s, {{u"NUMTIK"_s, u"0000000099"_s}, {u"KODTN"_s, u"20"_s}});
  open();
  toolbar(u"DelAll"_s);
  EXPECT_EQ(arbCount(u"ARBSUM"_s), 1);

  prepared(u"0000000020"_s, u"0100002146"_s);
  prepared(u"0000000010"_s, u"0100001145"_s);
  prepared(u"0000000030"_s, u"0100003149"_s);
  toolbar(u"DelTik"_s);  // the grid showed no file: nothing is deleted, and it now shows them
  EXPECT_EQ(arbCount(u"ARBTIK"_s), 3);
  EXPECT_EQ(preparedShown(), (QStringList{u"01-00001-14-5"_s, u"01-00002-14-6"_s, u"01-00003-14-9"_s}));
  form_->DBGridTikimToGo->setCurrentIndex(form_->DBGridTikimToGo->model()->index(1, 0));
  toolbar(u"DelTik"_s);
  EXPECT_EQ(arbCount(u"ARBTIK"_s, u"0000000020"_s) + arbCount(u"ARBSUM"_s, u"0000000020"_s), 0);
  EXPECT_EQ(arbCount(u"ARBTIK"_s) + arbCount(u"ARBSUM"_s), 5);
  EXPECT_EQ(preparedShown(), (QStringList{u"01-00001-14-5"_s, u"01-00003-14-9"_s}));

  toolbar(u"DelAll"_s);
  for (const QString& t : ArbDetailTables()) EXPECT_EQ(arbCount(t), 0) << t.toStdString();
  EXPECT_EQ(form_->DBGridTikimToGo->model()->rowCount(), 0);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(FormBankReportTest, TheLockWritesToTheChosenPathReplacingOnlyAfterAQuestion) {
  arbRow(u"ARBBANK"_s, {{u"Id"_s, 1234}, {u"Name"_s, u"משרד"_s}, {u"NMPRG"_s, u"גביה"_s}, {u"KBANK"_s, u"13"_s}});
  prepared(u"0000000010"_s, u"0100001145"_s);
  const QString out = path(u"out/bank.txt"_s);
  QDir().mkpath(path(u"out"_s));
  QString startedAt;
  QString chosen = out;
  FormBankReport::saveDialog() = [&](QWidget*, const QString& start) {
    startedAt = start;
    return chosen;
  };
  open();
  EXPECT_EQ(form_->TextFileBank->text(), context().paths.MainDirPath + u"/arb.txt"_s);

  // Cancelled dialog: nothing.
  chosen.clear();
  click(form_->CmdLock);
  EXPECT_EQ(startedAt, context().paths.MainDirPath + u"/arb.txt"_s);
  EXPECT_TRUE(shown_.empty());

  // An existing file, the question answered No: left as it was, nothing shown.
  chosen = out;
  {
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  answer_ = MsgNo;
  click(form_->CmdLock);
  EXPECT_EQ(form_->TextFileBank->text(), out);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_.front().prompt, u"הקובץ %1 קיים. להחליף אותו?"_s.arg(out));
  EXPECT_TRUE(shown_.front().style & msg::YesNo);
  EXPECT_TRUE(opened_.paths.isEmpty());
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("old"));
  f.close();

  // Yes: replaced, the report says what was written, and the file opens.
  answer_ = MsgYes;
  shown_.clear();
  click(form_->CmdLock);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_.back().prompt, u"הקובץ %1 נכתב: 1 תיקים, 4 שורות."_s.arg(out));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = f.readAll().split('\n');
  f.close();
  ASSERT_EQ(lines.size(), 5);  // header, file, sums, trailer, and nothing after the last line end
  EXPECT_EQ(lines.at(0).mid(130, 10), QByteArray("0000001234"));
  EXPECT_EQ(lines.at(3).trimmed(), QByteArray("99000012340000000004"));
  EXPECT_EQ(opened_.paths, QStringList{out});
  // The toolbar shows the file named in the box.
  QTest::mouseClick(form_->ToolbarOpen->widgetForAction(form_->ToolbarOpen->actions().first()), Qt::LeftButton);
  EXPECT_EQ(opened_.paths, (QStringList{out, out}));
}

TEST_F(FormBankReportTest, ARefusedLockNamesTheFieldAndLeavesTheOldFile) {
  arbRow(u"ARBBANK"_s, {{u"Id"_s, 1234}, {u"Name"_s, u"משרד"_s}, {u"NMPRG"_s, u"גביה"_s}, {u"KBANK"_s, u"13"_s}});
  prepared(u"0000000010"_s, u"0100001145"_s, u"שם ארוך מאוד שאינו נכנס בעשרים"_s);
  const QString out = path(u"arb.txt"_s);
  {
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  FormBankReport::saveDialog() = [&](QWidget*, const QString&) { return out; };
  answer_ = MsgYes;
  open();
  click(form_->CmdLock);
  ASSERT_EQ(shown_.size(), 2u);
  const QString refusal = shown_.back().prompt;
  EXPECT_TRUE(refusal.contains(u"0000000010"_s) && refusal.contains(u"ARBTIK"_s) && refusal.contains(u"NMHAV"_s))
      << refusal.toStdString();
  EXPECT_TRUE(shown_.back().style & msg::Critical);
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("old"));
  EXPECT_TRUE(opened_.paths.isEmpty());
}

// One prepared file holds a value its field cannot take: the file is written with the other, and
// the office is told once that it was written without that file, naming it, not told it was
// written whole.
TEST_F(FormBankReportTest, ALockThatLeftAFileOutSaysSoInItsOneReport) {
  arbRow(u"ARBBANK"_s,
         {{u"Id"_s, 1234}, {u"Name"_s, u"משרד"_s}, {u"NMPRG"_s, u"גביה"_s}, {u"KBANK"_s, u"13"_s}});
  prepared(u"0000000010"_s, u"0100001145"_s);
  prepared(u"0000000003"_s, u"0100003149"_s, u"שם ארוך מאוד שאינו נכנס בעשרים"_s);
  const QString out = path(u"arb.txt"_s);
  FormBankReport::saveDialog() = [&](QWidget*, const QString&) { return out; };
  open();
  click(form_->CmdLock);
  ASSERT_EQ(shown_.size(), 1u) << prompts().join(u"\n---\n"_s).toStdString();
  const QString report = shown_.front().prompt;
  EXPECT_TRUE(report.startsWith(u"הקובץ %1 נכתב: 1 תיקים, 4 שורות, ולא נכללו בו 1 תיקים"_s.arg(out)) &&
              report.contains(u"0000000003"_s) && report.contains(u"NMHAV"_s) &&
              !report.contains(u"0000000010"_s))
      << report.toStdString();
  EXPECT_EQ(shown_.front().style & 0x70, msg::Exclamation);
  EXPECT_EQ(opened_.paths, QStringList{out});
}

// Runs `act` on the office-details dialog once it stands open modally.
void onOfficeDialog(const std::function<void(FormArbBank*)>& act) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
    if (auto* dialog = qobject_cast<FormArbBank*>(QApplication::activeModalWidget())) {
      poll->stop();
      poll->deleteLater();
      act(dialog);
    }
  });
  poll->start(10);
}

// The office's details head and end the file: while there are none the lock asks for them,
// writes nothing when they are not given, and writes them into the file once they are.
TEST_F(FormBankReportTest, TheLockAsksForTheOfficeDetailsWhileThereAreNone) {
  prepared(u"0000000010"_s, u"0100001145"_s);
  const QString out = path(u"arb.txt"_s);
  int asked = 0;
  FormBankReport::saveDialog() = [&](QWidget*, const QString&) {
    ++asked;
    return out;
  };
  open();

  // Cancelled: no row, no file, not even the question where to write it.
  onOfficeDialog([](FormArbBank* d) { d->CmdCancel->click(); });
  click(form_->CmdLock);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(arbCount(u"ARBBANK"_s), 0);
  EXPECT_FALSE(QFileInfo::exists(out));

  // Given: a number that is no number is refused in the dialog, which stays open; then the lock
  // goes on with the details in the file's header and trailer.
  bool stayedOpen = false;
  onOfficeDialog([&](FormArbBank* d) {
    EXPECT_EQ(d->TextProgram->text(), u"GVIA"_s);
    d->TextId->setText(u"12a4"_s);
    d->TextName->setText(u"משרד כהן"_s);
    d->TextTel->setText(u"036123456"_s);
    d->TextBank->setText(u"17"_s);
    d->CmdOk->click();
    stayedOpen = d->isVisible();
    d->TextId->setText(u"1234"_s);
    d->CmdOk->click();
  });
  click(form_->CmdLock);
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_TRUE(shown_.front().prompt.contains(u"מספר המשרד בבנק"_s)) << shown_.front().prompt.toStdString();
  EXPECT_EQ(shown_.back().prompt, u"הקובץ %1 נכתב: 1 תיקים, 4 שורות."_s.arg(out));
  EXPECT_EQ(asked, 1);
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = f.readAll().split('\n');
  ASSERT_EQ(lines.size(), 5);
  const QByteArray header = lines.at(0).mid(130, 70);
  EXPECT_EQ(header.left(10), QByteArray("0000001234"));
  EXPECT_EQ(header.mid(30, 8), QByteArray("20140305"));
  EXPECT_EQ(header.mid(48, 22), QByteArray("0036123456000000000017"));  // telephone, no fax, bank
  EXPECT_EQ(lines.at(3).trimmed(), QByteArray("99000012340000000004"));

  // Known now: the lock asks no more; the button changes them.
  shown_.clear();
  click(form_->CmdLock);
  EXPECT_EQ(asked, 2);
  onOfficeDialog([](FormArbBank* d) {
    EXPECT_EQ(d->TextId->text(), u"1234"_s);
    EXPECT_EQ(d->TextName->text(), u"משרד כהן"_s);
    d->TextFax->setText(u"036123457"_s);
    d->CmdOk->click();
  });
  click(form_->CmdArbBank);
  const std::optional<ArbOffice> stored = ReadArbOffice(arbDb());
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->fax, u"036123457"_s);
  EXPECT_EQ(stored->bank, u"17"_s);
  EXPECT_EQ(arbCount(u"ARBBANK"_s), 1);
}

TEST_F(FormBankReportTest, TheLawyerButtonShowsTheLawyerDetailsAndTheEndCloses) {
  open();
  click(form_->CmdAdv);
  ASSERT_NE(loadedForm<FormAdvBnk>(), nullptr);
  EXPECT_TRUE(loadedForm<FormAdvBnk>()->isVisible());
  click(form_->CmdEnd);
  deleteClosed();
  EXPECT_EQ(loadedForm<FormBankReport>(), nullptr);
}

}  // namespace
}  // namespace gvia

#include "FormBankReportTest.moc"
