/*
 * Drives the mail windows by clicks and keys and checks the result in the kont database, the mail
 * folders and the prompts collected in shown_. Files and rows that a window should list are laid
 * down before open(), and answer_ is set before the click that raises a question. An intake run in
 * FormMail leads to the FormAiroa report, whose closing marks the listed events seen; FormOldMail
 * brings seen events back. FormLishkaZeroMail clears an office's numbering or the whole system,
 * and FormHakama builds files from full dumps.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include "../FtpStandIn.h"
#include "../MailSamples.h"
#include "FormTest.h"
#include "TestSupport.h"
#include "comm/mail/MailFile.h"
#include "comm/mail/MailIntake.h"
#include "comm/mail/MissingUpload.h"
#include "comm/mail/ui/FormAiroa.h"
#include "comm/mail/ui/FormHakama.h"
#include "comm/mail/ui/FormOldMail.h"
#include "comm/mail/ui/FormLishkaZeroMail.h"
#include "comm/mail/ui/FormMail.h"
#include "core/data/Database.h"
#include "core/files/FileSystem.h"
#include "core/files/Processes.h"
#include "core/secrets/SecretStore.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;
using test::mailFile;
using test::mailLine;

class FormMailTest : public test::FormTest<test::OfficeTest, FormMail> {
 protected:
  // The base set-up comes first, because the lines after it change its context and write to its
  // database. MailInPath is set before the folders are made, so that the incoming folder is the
  // test's own.
  void SetUp() override {
    FormTest::SetUp();
    context().login.WorkDate = QDate(2024, 1, 2);
    context().paths.MailInPath = path(u"mailin"_s);
    QDir().mkpath(context().paths.MailInPath);
    QDir().mkpath(mailFolders().rcv);
    // HAKAMA '*' says that the build from the dumps is done and locked. With a null there, the
    // automatic intake first asks whether to open the mail all the same.
    kont().exec(u"INSERT INTO INFORM (OD_NUM, NAME, HAKAMA) VALUES ('12345', 'כהן', '*')"_s);
    kont().exec(u"INSERT INTO AIROA (CODE, NAME, SIMON) VALUES ('1000', 'פתיחת תיק', '*')"_s);
    // Office 12 has received 001, so its next file in sequence is 002; the tests count their
    // waiting and missing files from here.
    kont().exec(u"INSERT INTO HAK_F (NAME, LISHKA, MIS, SIMON) VALUES ('12345', '12', '001', '*')"_s);
  }
  // The events report is a window apart from form_, so it is deleted here, before the base takes
  // its surroundings down. Deleting a null pointer does nothing, which covers the tests that open
  // no report.
  void TearDown() override {
    delete loadedForm<FormAiroa>();
    FormTest::TearDown();
  }
  Database kont() { return Database::open(context().paths.KontMdbPath); }
  // Writes an unpacked mail file into the intake folder: a 01 record for the file tik and a 02
  // record that belongs to it, both with event 1000. For example, waiting(3, tik, 7) makes
  // 12345003.H07.
  void waiting(int mis, const QByteArray& tik, int office = 12) {
    test::writeFile(mailFolders().rcv + u'/' + mailFileNameOf(u"12345"_s, mis, office),
                    mailFile({mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, tik}}),
                              mailLine(u"02"_s, u"1000"_s, {{u"NUM_TIK"_s, tik}, {u"NUM"_s, "01"}})}));
  }
  // The prompts in the order shown. shown_ keeps growing until a test clears it, so a search here
  // covers everything said since then, across windows closed and opened again.
  QStringList prompts() const {
    QStringList p;
    for (const MsgRequest& r : shown_) p << r.prompt;
    return p;
  }
};

TEST_F(FormMailTest, AutomaticIntakeTakesTheSequenceAndTheReportMarksOnlyWhatItShowed) {
  waiting(2, "0112345145");
  // Office 07 sent 001 and 003: 002 is missing.
  kont().exec(u"INSERT INTO HAK_F (NAME, LISHKA, MIS, SIMON) VALUES ('12345', '07', '001', '*')"_s);
  waiting(3, "0299999991", 7);
  // An older unseen event of a file outside the work mode: not listed, so not marked seen.
  kont().exec(u"INSERT INTO TIK (NUM, SIMON) VALUES ('0388888881', 'Z')"_s);
  kont().exec(u"INSERT INTO AV (LISHKA, MIS, LINE, TIK, CODE) VALUES ('07', '005', 1, '0388888881', '1000')"_s);
  open();
  auto* list = child<QListWidget>(u"ListMail"_s);
  ASSERT_EQ(list->count(), 2);
  EXPECT_TRUE(child<QGroupBox>(u"FrameFalses"_s)->isVisibleTo(form_));
  // The missing list asks for the archive, so the name has an A where the unpacked file has an H.
  EXPECT_EQ(child<QComboBox>(u"ComboMissing"_s)->itemText(0), u"12345002.A07"_s);

  QTest::mouseClick(child<QPushButton>(u"CmdAuto"_s), Qt::LeftButton);
  EXPECT_TRUE(prompts().contains(u"הקבצים נקלטו בהצלחה!"_s)) << prompts().join(u" | "_s).toStdString();
  EXPECT_TRUE(prompts().contains(
      u"ישנן קבצים חסרים!(ראה רשימה), אנא תדאג/י להתקשר לאחראים על מנת לקבל אותם בהקדם."_s));
  // Office 12's 002 follows its 001 and is taken in. Office 07's 003 stays in the list, since 002
  // has not come.
  EXPECT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), u"12345003.H07"_s);
  FormAiroa* report = form_->eventsReport();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->rowCount(), 1);  // one run of file 0112345145 and event 1000
  report->close();
  // Both lines of 002 carry the same file and event and left one row in AV, so closing the report
  // gives exactly one mark.
  EXPECT_EQ(kont().scalar(u"SELECT count(*) FROM AV WHERE SIMON = '*'"_s).toInt(), 1);
  EXPECT_TRUE(kont().scalar(u"SELECT SIMON FROM AV WHERE LISHKA = '07'"_s).isNull());
}

// A mail file taken in under keep-out before the intake noted what it left out, its number
// stepped back: the automatic run stores the file it left out, and says so, naming it.
TEST_F(FormMailTest, AFileReadAgainByTheRunSaysWhichFilesItStored) {
  waiting(2, "1299999991");
  // The file's name and digest are noted as taken in, while HAK_F still ends at 001 and TIK has no
  // row for it. The run therefore reaches 002 as the next number, finds it noted, and has to store
  // what is not there yet.
  NoteMailTaken(kont(), u'H', u"12345002.H12"_s, FileDigest(mailFolders().rcv + u"/12345002.H12"_s));
  open();
  QTest::mouseClick(child<QPushButton>(u"CmdAuto"_s), Qt::LeftButton);
  const QString told = prompts().join(u" | "_s);
  // The file number 1299999991 is shown in its written form, 12-99999-99-1, and the two lines are
  // the 01 and 02 records that waiting() wrote.
  EXPECT_TRUE(told.contains(u"12345002.H12 נקלט כבר"_s) && told.contains(u"12-99999-99-1: 2 שורות"_s))
      << told.toStdString();
  EXPECT_EQ(kont().scalar(u"SELECT count(*) FROM TIK WHERE NUM = '1299999991'"_s).toInt(), 1);
}

// Office 12 was reset after its 999 keeping its events: the event of its earlier 002, seen long
// ago, has the office, number and line of the new 002's. The space key on the new event ticks
// and unticks that event, and the list shows its own mark.
TEST_F(FormMailTest, TheTickGoesToTheEventShownWhenAnEarlierNumberingLeftOneOfTheSameLine) {
  kont().exec(u"INSERT INTO AV (LISHKA, MIS, LINE, TIK, CODE, SIMON) VALUES ('12', '002', 1, '0199999991', '1000', '*')"_s);
  waiting(2, "0112345145");
  open();
  QTest::mouseClick(child<QPushButton>(u"CmdAuto"_s), Qt::LeftButton);
  FormAiroa* report = form_->eventsReport();
  ASSERT_NE(report, nullptr);
  // The earlier event has the same office, number and line but is already marked seen, so the
  // report lists the new one alone.
  ASSERT_EQ(report->rowCount(), 1);
  auto* grid = report->findChild<QTableView*>(u"DBGridAiroa"_s);
  ASSERT_NE(grid, nullptr);
  report->setCurrentRow(0);
  QTest::keyClick(grid, Qt::Key_Space);
  // Marks of office 12's events in the order they were inserted, the earlier numbering's first,
  // with '-' for a null. The inner query sets that order, as group_concat has none of its own.
  const auto marks = [&] {
    return kont()
        .scalar(u"SELECT group_concat(m, ' ') FROM (SELECT ifnull(SIMON, '-') AS m FROM AV WHERE LISHKA = '12' ORDER BY rowid)"_s)
        .toString();
  };
  // The tick is in the database as soon as the key is pressed: '1' on the new event, while the
  // earlier one keeps its '*'.
  EXPECT_EQ(marks(), u"* 1"_s);
  EXPECT_EQ(grid->model()->index(0, 0).data().toString(), u"1"_s);
  // Unticking puts the null back and not a '*'. The event counts as unseen again until the report
  // is closed, which then marks it.
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_EQ(marks(), u"* -"_s);
  report->close();
  EXPECT_EQ(marks(), u"* *"_s);
}

// The office ticks with the space key the events it has dealt with. Closing the report marks
// the others seen and keeps the ticks, which the old-events report shows again.
TEST_F(FormMailTest, TheTicksOutliveTheReportAndComeBackWithTheOldEvents) {
  waiting(2, "0112345145");
  waiting(3, "0299999991");
  open();
  QTest::mouseClick(child<QPushButton>(u"CmdAuto"_s), Qt::LeftButton);
  FormAiroa* report = form_->eventsReport();
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(report->rowCount(), 2);
  auto* grid = report->findChild<QTableView*>(u"DBGridAiroa"_s);
  report->setCurrentRow(0);
  QTest::keyClick(grid, Qt::Key_Space);
  report->close();
  // Runs the pending deleteLater calls now, as no event loop turns in between. Otherwise
  // loadedForm below could find the closed report instead of the one opened for the old events.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The ticked event of 002 keeps its '1'; 003, listed but not ticked, got the '*' from the
  // closing.
  EXPECT_EQ(kont().scalar(u"SELECT group_concat(MIS || ':' || ifnull(SIMON, '-'), ' ') FROM "
                          u"(SELECT MIS, SIMON FROM AV WHERE LISHKA = '12' ORDER BY MIS)"_s)
                .toString(),
            u"002:1 003:*"_s);

  auto* old = formInstance<FormOldMail>();
  old->show();
  old->findChild<QRadioButton*>(u"OptionMail1"_s)->setChecked(true);
  // The three boxes are the office and the first and last file number, so 12, 001 and 999 cover
  // every number the office can have.
  old->findChild<QLineEdit*>(u"MaskEdBoxOld0"_s)->setText(u"12"_s);
  old->findChild<QLineEdit*>(u"MaskEdBoxOld1"_s)->setText(u"001"_s);
  old->findChild<QLineEdit*>(u"MaskEdBoxOld2"_s)->setText(u"999"_s);
  QTest::mouseClick(old->findChild<QPushButton*>(u"CmdOk"_s), Qt::LeftButton);
  FormAiroa* again = loadedForm<FormAiroa>();
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->rowCount(), 2);
  const QAbstractItemModel* shown = again->findChild<QTableView*>(u"DBGridAiroa"_s)->model();
  // Both marks count as seen, so both events come back, and each shows its own mark.
  EXPECT_EQ(shown->index(0, 0).data().toString() + u' ' + shown->index(1, 0).data().toString(), u"1 *"_s);
  // This window was made here and not by open(), so the test deletes it itself.
  delete old;
}

// Office 12 received 001; 002 and 004 wait. The run takes 002 in, names 004 with the file it
// waits for, and the missing list, built again after the run, asks for 003.
TEST_F(FormMailTest, AFilePassedOverIsNamedAndTheGapBetweenWaitingFilesIsMissing) {
  waiting(2, "0112345145");
  waiting(4, "0299999991");
  open();
  // 003 is missing even before the run: 001 is received, 002 and 004 wait, and the gap is counted
  // across the waiting files as well as the received ones.
  EXPECT_EQ(child<QComboBox>(u"ComboMissing"_s)->itemText(0), u"12345003.A12"_s);
  QTest::mouseClick(child<QPushButton>(u"CmdAuto"_s), Qt::LeftButton);
  const QStringList said = prompts();
  // The prompt is searched for by a part of its text, as it may say more than this one sentence.
  const auto passed = std::find_if(said.cbegin(), said.cend(), [](const QString& p) {
    return p.contains(u"12345004.H12 ממתין לקובץ 12345003.H12"_s);
  });
  EXPECT_NE(passed, said.cend()) << said.join(u" | "_s).toStdString();
  EXPECT_TRUE(said.contains(
      u"ישנן קבצים חסרים!(ראה רשימה), אנא תדאג/י להתקשר לאחראים על מנת לקבל אותם בהקדם."_s));
  auto* missing = child<QComboBox>(u"ComboMissing"_s);
  ASSERT_EQ(missing->count(), 1);
  // Taking 002 in changes nothing here: 003 still has to come, and 004 stays in the list behind
  // it.
  EXPECT_EQ(missing->itemText(0), u"12345003.A12"_s);
  EXPECT_EQ(child<QListWidget>(u"ListMail"_s)->count(), 1);
}

TEST_F(FormMailTest, MissingListIsUploadedOnlyOnceTheServerIsSet) {
  kont().exec(u"INSERT INTO HAK_F (NAME, LISHKA, MIS, SIMON) VALUES ('12345', '07', '001', '*')"_s);
  waiting(4, "0299999991", 7);
  open();
  auto* send = child<QPushButton>(u"CmdSendMissing"_s);
  // Office 07 has received 001 and its 004 waits, which leaves 002 and 003 missing.
  ASSERT_EQ(child<QComboBox>(u"ComboMissing"_s)->count(), 2);
  EXPECT_FALSE(send->isEnabled()) << "off until the office sets its server";

  test::FtpStandIn server("gvia", "pw-77");
  // The settings are saved while the window is open. It is closed and opened again below, so that
  // the button is judged by the new settings.
  SaveMissingUploadSettings(context().paths.KontMdbPath, u"127.0.0.1:%1"_s.arg(server.port()), u"gvia"_s,
                            u"pw-77"_s, SecretStore::OfOffice());
  form_->close();
  open();
  // The button is looked up again, because the earlier pointer belongs to the window that was
  // closed.
  send = child<QPushButton>(u"CmdSendMissing"_s);
  ASSERT_TRUE(send->isEnabled());
  send->click();
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().title, u"קבצים חסרים"_s);
  EXPECT_EQ(server.storedName, "12345mis.txt");
  // The uploaded list has one archive name to a line, each ended by CR LF, in the order of the
  // numbers.
  EXPECT_EQ(server.stored, "12345002.A07\r\n12345003.A07\r\n");
  // The button stays usable after a successful upload, so the list can be sent once more.
  EXPECT_TRUE(send->isEnabled());
}

TEST_F(FormMailTest, ManualIntakeTellsWhyAndShiftF12MovesTheOfficeOn) {
  waiting(4, "0299999991");
  open();
  auto* box = child<QLineEdit>(u"MaskEdBoxMail"_s);
  // The extension is typed with a small h, and the message repeats the name as typed. The file is
  // refused because 004 does not follow 001.
  box->setText(u"12345004.h12"_s);
  QTest::mouseClick(child<QPushButton>(u"CmdManual"_s), Qt::LeftButton);
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt,
            u"הקובץ: 12345004.h12 לא סדרתי !!, תדאג להוריד קבצים פחות קטנים מקובץ זה לאותה לשכה"_s);

  auto* old = child<QListWidget>(u"ListOld"_s);
  ASSERT_EQ(old->count(), 1);
  old->setCurrentRow(0);
  // Each Shift+F12 asks before it writes a number as received, so Yes has to be set before the
  // keys are pressed.
  answer_ = MsgYes;
  QTest::keyClick(old, Qt::Key_F12, Qt::ShiftModifier);
  EXPECT_TRUE(old->item(0)->text().endsWith(u"002"_s));
  // The first step wrote 002 and this one writes 003. After it, 004 is the next number and the
  // same manual intake goes through.
  QTest::keyClick(old, Qt::Key_F12, Qt::ShiftModifier);
  EXPECT_TRUE(old->item(0)->text().endsWith(u"003"_s));
  QTest::mouseClick(child<QPushButton>(u"CmdManual"_s), Qt::LeftButton);
  // The box still holds the name with the small h; the file taken in is moved to the old folder
  // under its real name, with a capital H.
  EXPECT_TRUE(QFileInfo::exists(mailFolders().old + u"/12345004.H12"_s));
  EXPECT_EQ(kont().scalar(u"SELECT count(*) FROM TIK"_s).toInt(), 1);
}

// The correction keys change what the intake takes as received only once the office agrees:
// a number written as received is never read if its file comes later. A step that cannot be
// taken says so.
TEST_F(FormMailTest, CorrectionKeysAskFirstAndSayWhenTheyCannot) {
  open();
  auto* old = child<QListWidget>(u"ListOld"_s);
  ASSERT_EQ(old->count(), 1);
  old->setCurrentRow(0);
  // The numbers recorded as received for office 12, in rising order, joined by commas.
  const auto received = [&] {
    return kont().scalar(u"SELECT group_concat(MIS) FROM (SELECT MIS FROM HAK_F WHERE LISHKA = '12' ORDER BY MIS)"_s)
        .toString();
  };
  answer_ = MsgNo;
  shown_.clear();
  QTest::keyClick(old, Qt::Key_F12, Qt::ShiftModifier);
  ASSERT_EQ(shown_.size(), 1u);
  // Each key names the number it would change: Shift+F12 the 002 it would write, Shift+F11 the 001
  // it would take back. The exact sizes show one question for each key.
  EXPECT_TRUE(shown_[0].prompt.contains(u"002"_s)) << shown_[0].prompt.toStdString();
  QTest::keyClick(old, Qt::Key_F11, Qt::ShiftModifier);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_TRUE(shown_[1].prompt.contains(u"001"_s)) << shown_[1].prompt.toStdString();
  EXPECT_EQ(received(), u"001"_s) << "declined: nothing changed";

  answer_ = MsgYes;
  QTest::keyClick(old, Qt::Key_F12, Qt::ShiftModifier);
  EXPECT_EQ(received(), u"001,002"_s);
  // After 999 there is no number to write: the office is told.
  kont().exec(u"UPDATE HAK_F SET MIS = '999' WHERE MIS = '002'"_s);
  // The row was changed behind the open window, so it is opened again to show 999 as the last
  // number, and the list is looked up anew.
  form_->close();
  open();
  old = child<QListWidget>(u"ListOld"_s);
  old->setCurrentRow(0);
  shown_.clear();
  QTest::keyClick(old, Qt::Key_F12, Qt::ShiftModifier);
  ASSERT_FALSE(shown_.empty());
  EXPECT_TRUE(shown_.back().prompt.contains(u"לא ניתן"_s)) << shown_.back().prompt.toStdString();
  // The gap between 001 and 999 does not matter to the step: it goes by the last number, and
  // nothing is written after 999.
  EXPECT_EQ(received(), u"001,999"_s);
}

// After one file is taken in by hand (and the events report declined), the list still holds
// the file that waits, and the automatic intake takes it.
TEST_F(FormMailTest, AfterAManualIntakeTheListKeepsTheFilesThatWait) {
  waiting(2, "0112345145");
  waiting(3, "0299999991");
  open();
  auto* list = child<QListWidget>(u"ListMail"_s);
  ASSERT_EQ(list->count(), 2);
  auto* box = child<QLineEdit>(u"MaskEdBoxMail"_s);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Home);
  QTest::keyClicks(box, u"00212"_s);  // the mask holds the sender number, the point and the H
  // The first three digits fill the number and the last two the office, so 00212 gives
  // 12345002.h12.
  ASSERT_EQ(box->text(), u"12345002.h12"_s);
  QTest::mouseClick(child<QPushButton>(u"CmdManual"_s), Qt::LeftButton);
  ASSERT_EQ(kont().scalar(u"SELECT count(*) FROM TIK"_s).toInt(), 1)
      << prompts().join(u" | "_s).toStdString();
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), u"12345003.H12"_s);
  // The file left over is selected already, so the automatic run below takes it without a click in
  // the list.
  EXPECT_TRUE(list->item(0)->isSelected());
  EXPECT_EQ(child<QLabel>(u"LabelMailCount"_s)->text(), u"1"_s);

  auto* start = child<QPushButton>(u"CmdAuto"_s);
  ASSERT_TRUE(start->isEnabled());
  QTest::mouseClick(start, Qt::LeftButton);
  EXPECT_EQ(kont().scalar(u"SELECT count(*) FROM TIK"_s).toInt(), 2);
  EXPECT_EQ(list->count(), 0);
  // With nothing left to take in, the start button goes off.
  EXPECT_FALSE(start->isEnabled());
}

TEST_F(FormMailTest, PreparationUnpacksTheArchivesOfTheIncomingFolder) {
  // The test packs a real archive with arj and has the window unpack it, so it is skipped where
  // the program is not installed.
  if (FindProgram(u"arj"_s).isEmpty()) GTEST_SKIP() << "arj is not installed";
  const QString work = path(u"pack"_s);
  QDir().mkpath(work);
  test::writeFile(work + u"/12345002.H12"_s, mailFile({mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, "0112345145"}})}));
  // The option -e leaves the folders out of the stored name, so the archive holds a bare
  // 12345002.H12, and -y answers arj's questions so that it does not wait for input.
  ASSERT_EQ(RunProgram(u"arj"_s, {u"a"_s, context().paths.MailInPath + u"/12345002.A12"_s, work + u"/12345002.H12"_s,
                                  u"-e"_s, u"-y"_s})
                .exitCode,
            0);
  open();
  EXPECT_EQ(child<QLabel>(u"LabelNewMail"_s)->text(), u"יש דואר חדש,לחץ על 'הכנה לקליטה'"_s);
  auto* prepare = child<QPushButton>(u"CmdPrepare"_s);
  ASSERT_TRUE(prepare->isEnabled());
  QTest::mouseClick(prepare, Qt::LeftButton);
  EXPECT_TRUE(prompts().contains(u"פתיחת הקבצים הסתיימה בהצלחה!"_s)) << prompts().join(u" | "_s).toStdString();
  EXPECT_EQ(child<QLabel>(u"LabelNewMail"_s)->text(), u"דואר מוכן לקליטה"_s);
  // The archive has been dealt with, so there is nothing more to prepare; the unpacked file in the
  // list switches the automatic intake on instead.
  EXPECT_FALSE(prepare->isEnabled());
  auto* list = child<QListWidget>(u"ListMail"_s);
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), u"12345002.H12"_s);
  EXPECT_TRUE(child<QPushButton>(u"CmdAuto"_s)->isEnabled());
}

// A mail file refused for a line longer than any record waits for its correction, and a damaged
// archive is set aside: both are listed with the refused files, and the window no longer invites
// a preparation for them.
TEST_F(FormMailTest, ARefusedFileAndADamagedArchiveLeaveNoNewMailToPrepare) {
  if (FindProgram(u"arj"_s).isEmpty()) GTEST_SKIP() << "arj is not installed";
  const QString work = path(u"pack"_s);
  QDir().mkpath(work);
  const QByteArray movement = mailLine(u"07"_s, u"1000"_s, {{u"TIK_NUM"_s, "0112345145"}, {u"ERECH_DT"_s, "20240115"}});
  // A full record followed by kMailLineLimit blanks is longer than the limit by the record's own
  // length, so the file is refused whatever the limit is.
  test::writeFile(work + u"/12345002.H12"_s, mailFile({movement + QByteArray(kMailLineLimit, ' ')}));
  test::writeFile(work + u"/12345001.H07"_s, mailFile({movement}));
  const QString in = context().paths.MailInPath;
  ASSERT_EQ(RunProgram(u"arj"_s, {u"a"_s, in + u"/12345002.A12"_s, work + u"/12345002.H12"_s, u"-e"_s, u"-y"_s}).exitCode, 0);
  // The option -m0 stores the file without compression, so the text START can be found in the
  // archive's bytes and changed below.
  ASSERT_EQ(RunProgram(u"arj"_s, {u"a"_s, in + u"/12345001.A07"_s, work + u"/12345001.H07"_s, u"-e"_s, u"-y"_s, u"-m0"_s})
                .exitCode,
            0);
  QFile damaged(in + u"/12345001.A07"_s);
  ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
  QByteArray bytes = damaged.readAll();
  // Turns START into SXART inside the stored file. The archive's own headers stay whole, so the
  // damage shows when arj checks the content against its checksum and ends with the exit code 3
  // that the message quotes.
  bytes[bytes.indexOf("START") + 1] = 'X';
  // Reading the whole file left the position at its end; without going back, the changed bytes
  // would be added after the old ones.
  damaged.seek(0);
  damaged.write(bytes);
  damaged.close();

  open();
  EXPECT_EQ(child<QLabel>(u"LabelNewMail"_s)->text(), u"יש דואר חדש,לחץ על 'הכנה לקליטה'"_s);
  QTest::mouseClick(child<QPushButton>(u"CmdPrepare"_s), Qt::LeftButton);
  const QString damagedMessage =
      u"הארכיון 12345001.A07 פגום ולא נפתח (קוד יציאה 3). יש לבקש אותו שוב מלשכת ההוצאה לפועל."_s;
  EXPECT_TRUE(prompts().contains(damagedMessage)) << prompts().join(u" | "_s).toStdString();
  // One archive of two was opened: no success is claimed for the preparation.
  for (const QString& success : {u"פתיחת הקבצים הסתיימה בהצלחה!"_s, u"הכנת הקבצים התבצעה בהצלחה,והם מוכנים לקליטה"_s})
    EXPECT_FALSE(prompts().contains(success)) << prompts().join(u" | "_s).toStdString();
  EXPECT_TRUE(prompts().contains(
      u"לא כל הארכיונים נפתחו (מספר הארכיונים שנפתחו: 1). קבצי הדואר שבתיקיית הקליטה מוכנים לקליטה."_s))
      << prompts().join(u" | "_s).toStdString();
  // The archive of 002 opened well, so it is this run that reads its overlong line and refuses it.
  // With the damaged archive of office 07, the refused list then has two entries.
  QTest::mouseClick(child<QPushButton>(u"CmdAuto"_s), Qt::LeftButton);
  auto* refused = child<QListWidget>(u"ListRefused"_s);
  ASSERT_EQ(refused->count(), 2);
  QStringList listed;
  for (int i = 0; i < refused->count(); ++i) listed << refused->item(i)->text();
  EXPECT_TRUE(listed.contains(damagedMessage)) << listed.join(u" | "_s).toStdString();

  form_->close();
  open();
  EXPECT_EQ(child<QLabel>(u"LabelNewMail"_s)->text(), u"אין דואר חדש שהורד"_s);
  EXPECT_FALSE(child<QPushButton>(u"CmdPrepare"_s)->isEnabled());
  // The refused entries are still listed in a newly opened window, so they do not depend on the
  // run that found them.
  EXPECT_EQ(child<QListWidget>(u"ListRefused"_s)->count(), 2);
}

// The events report after a run names each line that was read at another width than 256, once:
// closed, the warning counts as seen.
TEST_F(FormMailTest, TheEventsReportWarnsOfALineOfAnotherWidth) {
  // The line is cut from 256 to 230 characters, which takes away trailing blanks; the file number
  // near its start is still read.
  test::writeFile(mailFolders().rcv + u"/12345002.H12"_s,
                  mailFile({mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, "0112345145"}}).left(230)}));
  open();
  QTest::mouseClick(child<QPushButton>(u"CmdAuto"_s), Qt::LeftButton);
  FormAiroa* report = form_->eventsReport();
  ASSERT_NE(report, nullptr);
  auto* warnings = report->findChild<QListWidget*>(u"ListWarnings"_s);
  ASSERT_NE(warnings, nullptr);
  ASSERT_EQ(warnings->count(), 1);
  EXPECT_EQ(warnings->item(0)->text(),
            u"אזהרה: בקובץ 12345002.H12 שורה 1 באורך 230 תווים במקום 256. השורה נקלטה כפי שהיא."_s);
  EXPECT_TRUE(warnings->isVisibleTo(report));
  report->close();
  EXPECT_TRUE(UnseenMailWarnings().isEmpty());
}

// A new office gets its daily mail before the full dumps: it answers Yes to taking the mail in
// anyway. When the dumps come, the build runs (after a warning that the mail taken in may be
// newer) and its files enter the database; the question is not asked again once mail is in.
TEST_F(FormMailTest, MailTakenInBeforeTheBuildLeavesTheBuildOpen) {
  // HAKAMA null and no row in HAK_F make the office a new one: no build done and no mail received
  // yet.
  kont().exec(u"UPDATE INFORM SET HAKAMA = NULL"_s);
  kont().exec(u"DELETE FROM HAK_F"_s);
  waiting(1, "1212345145");
  answer_ = MsgYes;
  open();
  QTest::mouseClick(child<QPushButton>(u"CmdAuto"_s), Qt::LeftButton);
  const QString question = u"הקמת התיקים עדיין לא התבצעה,האם ברצונך לפתוח את הדואר בכל זאת?"_s;
  EXPECT_EQ(prompts().count(question), 1);
  EXPECT_TRUE(prompts().contains(u"הקבצים נקלטו בהצלחה!"_s)) << prompts().join(u" | "_s).toStdString();
  // Taking mail in leaves HAKAMA null. A mark set here would count as a finished build, and the
  // dumps could no longer be built.
  EXPECT_TRUE(kont().scalar(u"SELECT HAKAMA FROM INFORM"_s).isNull());
  // The report of the first run is removed before the window is opened again, so that the second
  // run starts without it.
  delete loadedForm<FormAiroa>();
  form_->close();
  waiting(2, "1212345146");
  open();
  QTest::mouseClick(child<QPushButton>(u"CmdAuto"_s), Qt::LeftButton);
  EXPECT_EQ(kont().scalar(u"SELECT count(*) FROM HAK_F"_s).toInt(), 2);
  // HAKAMA is still null in the second run, so it is the mail received in the first that keeps the
  // question from coming back.
  EXPECT_EQ(prompts().count(question), 1) << "not asked again once mail is in";
  delete loadedForm<FormAiroa>();

  const QString folder = context().paths.KontDirPath + u"/Hakama"_s;
  QDir().mkpath(folder);
  test::writeFile(folder + u"/COM12345.H07"_s, mailFile({mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, "0712345145"}})}));
  // Cleared so that front() below is the first thing the build itself says, and the earlier
  // prompts do not count.
  shown_.clear();
  auto* hakama = formInstance<FormHakama>();
  hakama->show();
  QTest::mouseClick(hakama->findChild<QPushButton*>(u"CmdInsertAll"_s), Qt::LeftButton);
  QTest::mouseClick(hakama->findChild<QPushButton*>(u"CmdBegin"_s), Qt::LeftButton);
  delete loadedForm<FormHakama>();
  EXPECT_FALSE(prompts().contains(u"הקמה התבצעה כבר!!"_s)) << prompts().join(u" | "_s).toStdString();
  ASSERT_FALSE(shown_.empty());
  // The sentence goes on with the date of the last mail, so just its beginning is compared.
  EXPECT_TRUE(shown_.front().prompt.startsWith(u"כבר נקלט דואר יומי (הדואר האחרון מתאריך "_s))
      << shown_.front().prompt.toStdString();
  EXPECT_EQ(kont().scalar(u"SELECT count(*) FROM TIK WHERE NUM = '0712345145'"_s).toInt(), 1);
  EXPECT_EQ(kont().scalar(u"SELECT HAKAMA FROM INFORM"_s).toString(), u"*"_s) << "locked by the build's own Yes";
}

using FormLishkaZeroMailTest = test::FormTest<test::OfficeTest, FormLishkaZeroMail>;

TEST_F(FormLishkaZeroMailTest, AnOfficeBefore999IsNotResetAndNothingIsDeleted) {
  kontSql(u"INSERT INTO INFORM (OD_NUM) VALUES ('12345')"_s);
  kontSql(u"INSERT INTO HAK_F (NAME, LISHKA, MIS) VALUES ('12345', '12', '998')"_s);
  answer_ = MsgYes;
  open();
  child<QLineEdit>(u"MyMaskEdBox4"_s)->setText(u"12"_s);
  QTest::mouseClick(child<QPushButton>(u"CmdZero"_s), Qt::LeftButton);
  // The question comes first and the refusal after the Yes, with no message besides these two.
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].prompt, u"האם את/ה בטוח/ה שברצונך לאפס לשכה זו ?"_s);
  EXPECT_EQ(shown_[1].prompt, u"בלשכה זו לא הגעת לקובץ מספר 999 "_s);
  // The confirmed reset must not touch the numbering: the row for 998 is still there.
  EXPECT_EQ(Database::open(context().paths.KontMdbPath).scalar(u"SELECT count(*) FROM HAK_F"_s).toInt(), 1);
  EXPECT_TRUE(child<QLineEdit>(u"TextMail1"_s)->isReadOnly());
}


// Office 05 reached 999; the reset is run with the events box ticked and the numbering box
// cleared, then with it ticked. Each time the message says what the reset did: kept, the
// numbering still stands at 999 and the office's new files wait; reset, the office starts at 001.
TEST_F(FormLishkaZeroMailTest, TheResetSaysWhetherTheOfficeNumbersAgainFrom001) {
  kontSql(u"INSERT INTO INFORM (OD_NUM) VALUES ('12345')"_s);
  kontSql(u"INSERT INTO HAK_F (NAME, LISHKA, MIS) VALUES ('12345', '05', '998'), ('12345', '05', '999')"_s);
  kontSql(u"INSERT INTO AV (LISHKA, MIS, LINE, TIK) VALUES ('05', '999', 1, '0512345145')"_s);
  answer_ = MsgYes;
  open();
  for (int i = 0; i < 3; ++i) child<QCheckBox>(u"CheckDir%1"_s.arg(i))->setChecked(false);
  // Counts the rows of office 05 in one of the tables that have a LISHKA column; used for its
  // events in AV and its received numbers in HAK_F.
  const auto count = [&](const char* table) {
    return Database::open(context().paths.KontMdbPath)
        .scalar(u"SELECT count(*) FROM "_s + QString::fromLatin1(table) + u" WHERE LISHKA = '05'"_s)
        .toInt();
  };
  test::typeOver(child<QLineEdit>(u"MyMaskEdBox4"_s), u"05"_s);
  // The numbering box comes up ticked, so one click clears it. The assertion stops the test if the
  // start state changes, since the same click would then tick the box.
  QTest::mouseClick(child<QCheckBox>(u"CheckMail0"_s), Qt::LeftButton);
  ASSERT_FALSE(child<QCheckBox>(u"CheckMail0"_s)->isChecked());
  QTest::mouseClick(child<QPushButton>(u"CmdZero"_s), Qt::LeftButton);
  EXPECT_EQ(count("AV"), 0);
  // The events are gone, but both numbers stay, so 999 is still the last one received.
  EXPECT_EQ(count("HAK_F"), 2);
  EXPECT_EQ(shown_.back().prompt,
            u"איפוס הלשכה הסתיים בהצלחה, אך מספור קבצי הדואר של הלשכה לא אופס: הקובץ האחרון שנקלט הוא 999, "
            u"וקבצים חדשים של הלשכה ימתינו ולא ייקלטו עד שיאופס המספור (סמן את איפוס המספור ואפס שוב)."_s);
  open();  // the window closed after its reset
  // Nothing is carried over from the closed window, so the office and the boxes are set again.
  test::typeOver(child<QLineEdit>(u"MyMaskEdBox4"_s), u"05"_s);
  for (int i = 0; i < 3; ++i) child<QCheckBox>(u"CheckDir%1"_s.arg(i))->setChecked(false);
  child<QCheckBox>(u"CheckMail0"_s)->setChecked(true);
  QTest::mouseClick(child<QPushButton>(u"CmdZero"_s), Qt::LeftButton);
  EXPECT_EQ(count("HAK_F"), 0);
  EXPECT_EQ(shown_.back().prompt, u"איפוס הלשכה הסתיים בהצלחה , והלשכה שבחרת מוכנה לקליטה מחודשת החל מקובץ 001"_s);
}

// The whole reset ("99") removes the mail taken in and keeps what the Execution Office
// delivered and the office has not taken in yet: office 05's 005 waiting for its intake (and
// its archive, unpacked) and 006 still packed in the incoming folder. It names them; the rows of
// HAK_F stay, so the next intake takes 005 in after 004.
TEST_F(FormLishkaZeroMailTest, TheWholeResetKeepsTheMailNotTakenIn) {
  kontSql(u"INSERT INTO INFORM (OD_NUM) VALUES ('12345')"_s);
  for (const char* mis : {"001", "002", "003", "004"})
    kontSql(u"INSERT INTO HAK_F (NAME, LISHKA, MIS, SIMON) VALUES ('12345', '05', ?, '*')"_s, {QString::fromLatin1(mis)});
  // Set before mailFolders() is called, so that f.mailIn is the test's own folder.
  context().paths.MailInPath = path(u"mailin"_s);
  const MailFolders f = mailFolders();
  for (const QString& folder : {f.mailIn, f.rcv, f.old}) QDir().mkpath(folder);
  // This file has to be a readable mail file, as the last step takes it in. The others hold plain
  // text, because the test looks for them by name.
  test::writeFile(f.rcv + u"/12345005.H05"_s, mailFile({mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, "0512345145"}})}));
  test::writeFile(f.old + u"/12345005.A05"_s, "its archive");
  test::writeFile(f.mailIn + u"/12345006.A05"_s, "packed");
  test::writeFile(f.old + u"/12345004.H05"_s, "taken in");
  test::writeFile(f.old + u"/12345004.A05"_s, "its archive");
  answer_ = MsgYes;
  open();
  test::typeOver(child<QLineEdit>(u"MyMaskEdBox4"_s), u"99"_s);
  QTest::mouseClick(child<QPushButton>(u"CmdZero"_s), Qt::LeftButton);
  QStringList said;
  for (const MsgRequest& r : shown_) said << r.prompt;
  EXPECT_TRUE(said.contains(u"איפוס המערכת הסתיים בהצלחה "_s)) << said.join(u" | "_s).toStdString();
  // One prompt has to name all three: the waiting file, its archive and the archive still packed.
  const auto kept = std::find_if(said.cbegin(), said.cend(), [](const QString& p) {
    return p.contains(u"12345005.H05"_s) && p.contains(u"12345005.A05"_s) && p.contains(u"12345006.A05"_s);
  });
  EXPECT_NE(kept, said.cend()) << said.join(u" | "_s).toStdString();
  EXPECT_EQ(QDir(f.rcv).entryList(QDir::Files), QStringList{u"12345005.H05"_s});
  // 004 was taken in, so its file and archive are both removed. The archive of 005 stays, because
  // its mail still waits.
  EXPECT_EQ(QDir(f.old).entryList(QDir::Files), QStringList{u"12345005.A05"_s});
  EXPECT_EQ(QDir(f.mailIn).entryList(QDir::Files), QStringList{u"12345006.A05"_s});
  const IntakeRun run = AutoMail(u"12345"_s, {IntakeEntry{u"12345005.H05"_s}});
  EXPECT_EQ(run.takenIn, QStringList{u"12345005.H05"_s});
}

class FormOldMailTest : public test::FormTest<test::OfficeTest, FormOldMail> {
 protected:
  // The old-events window opens the same FormAiroa report, which is likewise not form_ and has to
  // be deleted before the base is taken down.
  void TearDown() override {
    delete loadedForm<FormAiroa>();
    FormTest::TearDown();
  }
};

TEST_F(FormOldMailTest, AnOfficesFilesBringBackTheSeenEventsOfFilesInTheWorkMode) {
  kontSql(u"INSERT INTO TIK (NUM, SIMON) VALUES ('1200000011', NULL), ('1200000021', 'A'), ('1200000031', 'L')"_s);
  kontSql(u"INSERT INTO AV (LISHKA, MIS, LINE, TIK, CODE, SIMON) VALUES "
          u"('12', '003', 1, '1200000011', '1000', '*'), ('12', '004', 1, '1200000021', '1000', '*'), "
          u"('12', '004', 5, '1200000031', '1000', '*'), ('12', '004', 9, '1200000011', '1000', NULL), "
          u"('12', '009', 1, '1200000011', '1000', '*'), ('31', '004', 1, NULL, '1000', '*')"_s);
  open();
  child<QRadioButton>(u"OptionMail1"_s)->setChecked(true);
  child<QLineEdit>(u"MaskEdBoxOld0"_s)->setText(u"12"_s);
  child<QLineEdit>(u"MaskEdBoxOld1"_s)->setText(u"001"_s);
  child<QLineEdit>(u"MaskEdBoxOld2"_s)->setText(u"005"_s);
  QTest::mouseClick(child<QPushButton>(u"CmdOk"_s), Qt::LeftButton);
  FormAiroa* report = loadedForm<FormAiroa>();
  ASSERT_NE(report, nullptr);
  // 003 and the archived file of 004: not the unseen one, not the one marked L, not 009.
  EXPECT_EQ(report->rowCount(), 2);
  // Closing it marks nothing new as seen.
  report->close();
  // The unseen event of 004 was not in the report, so closing the report must leave its mark null
  // although it belongs to a file in the range.
  EXPECT_TRUE(Database::open(context().paths.KontMdbPath)
                  .scalar(u"SELECT SIMON FROM AV WHERE MIS = '004' AND LINE = 9"_s)
                  .isNull());
}

using FormHakamaTest = test::FormTest<test::OfficeTest, FormHakama>;

TEST_F(FormHakamaTest, ADeselectedListBuildsNothingAndABuiltOneCanBeLocked) {
  kontSql(u"INSERT INTO INFORM (OD_NUM, NAME) VALUES ('12345', 'כהן')"_s);
  const QString folder = context().paths.KontDirPath + u"/Hakama"_s;
  QDir().mkpath(folder);
  test::writeFile(folder + u"/COM12345.H07"_s, mailFile({mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, "0712345145"}})}));
  test::writeFile(folder + u"/COM54321.H07"_s, mailFile({}));
  open();
  auto* files = child<QListWidget>(u"File1"_s);
  // Two dumps lie in the folder; the one of number 54321 is not offered, because INFORM holds the
  // office as 12345.
  ASSERT_EQ(files->count(), 1);
  files->item(0)->setSelected(true);
  QTest::mouseClick(child<QPushButton>(u"CmdInsert"_s), Qt::LeftButton);
  auto* chosen = child<QListWidget>(u"ListComFiles"_s);
  ASSERT_EQ(chosen->count(), 1);
  // The build goes by the selection and not by what the list contains, so a chosen dump that is
  // deselected counts as no dump.
  chosen->item(0)->setSelected(false);
  QTest::mouseClick(child<QPushButton>(u"CmdBegin"_s), Qt::LeftButton);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_.back().prompt, u"לא נבחר אף קובץ להקמה."_s);
  chosen->item(0)->setSelected(true);
  // Yes answers the closing question whether to lock the build, and the lock is the '*' in HAKAMA
  // checked at the end.
  answer_ = MsgYes;
  QTest::mouseClick(child<QPushButton>(u"CmdBegin"_s), Qt::LeftButton);
  EXPECT_EQ(shown_.back().prompt, u"הקמת התיקים התבצעה בהצלחה.האם ברצונך לנעול אותה?"_s);
  const Database kont = Database::open(context().paths.KontMdbPath);
  EXPECT_EQ(kont.scalar(u"SELECT NUM FROM TIK"_s).toString(), u"0712345145"_s);
  EXPECT_EQ(kont.scalar(u"SELECT HAKAMA FROM INFORM"_s).toString(), u"*"_s);
}

// A dump built before and picked again is passed over, and the window says so.
TEST_F(FormHakamaTest, ADumpBuiltBeforeIsPassedOverSayingSo) {
  kontSql(u"INSERT INTO INFORM (OD_NUM, NAME) VALUES ('12345', 'כהן')"_s);
  const QString folder = context().paths.KontDirPath + u"/Hakama"_s;
  QDir().mkpath(folder);
  // The dump holds a single notice, so a second reading that stored it again would show as a
  // second row in HODAOT.
  test::writeFile(
      folder + u"/COM12345.H07"_s,
      mailFile({mailLine(u"20"_s, u"3000"_s, {{u"HODA_NUM"_s, "1"}, {u"TIK_NUM"_s, "0712345145"}})}));
  open();
  QTest::mouseClick(child<QPushButton>(u"CmdInsertAll"_s), Qt::LeftButton);
  QTest::mouseClick(child<QPushButton>(u"CmdBegin"_s), Qt::LeftButton);
  ASSERT_EQ(shown_.back().prompt, u"הקמת התיקים התבצעה בהצלחה.האם ברצונך לנעול אותה?"_s);
  QTest::mouseClick(child<QPushButton>(u"CmdBegin"_s), Qt::LeftButton);
  ASSERT_GE(shown_.size(), 3u);
  // The second build ends with a closing prompt of its own, so the word about the dump passed over
  // is the one before the last.
  EXPECT_TRUE(shown_[shown_.size() - 2].prompt.contains(u"כבר נקלט בהקמה"_s))
      << shown_[shown_.size() - 2].prompt.toStdString();
  EXPECT_EQ(Database::open(context().paths.KontMdbPath).scalar(u"SELECT count(*) FROM HODAOT"_s).toInt(), 1);
}

// A dump built under keep-out before the build noted what it left out, picked again: the window
// names the file it stores now.
TEST_F(FormHakamaTest, ADumpPickedAgainSaysWhichFilesItStored) {
  kontSql(u"INSERT INTO INFORM (OD_NUM, NAME) VALUES ('12345', 'כהן')"_s);
  const QString folder = context().paths.KontDirPath + u"/Hakama"_s;
  QDir().mkpath(folder);
  test::writeFile(
      folder + u"/COM12345.H07"_s,
      mailFile({mailLine(u"20"_s, u"3000"_s, {{u"HODA_NUM"_s, "1"}, {u"TIK_NUM"_s, "0712345145"}})}));
  // Noted as built, with the letter D where the mail file above has H, while HODAOT is still
  // empty. The digest is taken from the same file, so the build recognises it and has to store the
  // notice that is not there.
  NoteMailTaken(Database::open(context().paths.KontMdbPath), u'D', u"COM12345.H07"_s,
                FileDigest(folder + u"/COM12345.H07"_s));
  open();
  QTest::mouseClick(child<QPushButton>(u"CmdInsertAll"_s), Qt::LeftButton);
  QTest::mouseClick(child<QPushButton>(u"CmdBegin"_s), Qt::LeftButton);
  ASSERT_GE(shown_.size(), 2u);
  // 0712345145 is shown as 07-12345-14-5, and its one line is the notice in the dump.
  EXPECT_TRUE(shown_[shown_.size() - 2].prompt.contains(u"07-12345-14-5: 1 שורות"_s))
      << shown_[shown_.size() - 2].prompt.toStdString();
  EXPECT_EQ(Database::open(context().paths.KontMdbPath).scalar(u"SELECT count(*) FROM HODAOT"_s).toInt(), 1);
}

// A dump that cannot be built stops the run: the dumps chosen after it, left unread, are named.
TEST_F(FormHakamaTest, AStoppedBuildNamesTheDumpsLeftUnread) {
  kontSql(u"INSERT INTO INFORM (OD_NUM, NAME) VALUES ('12345', 'כהן')"_s);
  const QString folder = context().paths.KontDirPath + u"/Hakama"_s;
  QDir().mkpath(folder);
  QByteArray cut = mailFile({mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, "0712345145"}})});
  // Takes off exactly the END line that mailFile() adds, so everything before it is sound and the
  // missing end is the one reason to refuse the dump.
  cut.chop(QByteArray("END 000003\r\n").size());
  test::writeFile(folder + u"/COM12345.H07"_s, cut);
  test::writeFile(folder + u"/COM12345.H08"_s, mailFile({mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, "0812345145"}})}));
  test::writeFile(folder + u"/COM12345.H09"_s, mailFile({mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, "0912345145"}})}));
  open();
  QTest::mouseClick(child<QPushButton>(u"CmdInsertAll"_s), Qt::LeftButton);
  ASSERT_EQ(child<QListWidget>(u"ListComFiles"_s)->count(), 3);
  QTest::mouseClick(child<QPushButton>(u"CmdBegin"_s), Qt::LeftButton);
  ASSERT_FALSE(shown_.empty());
  const QString told = shown_.back().prompt;
  EXPECT_TRUE(told.startsWith(u"הקובץ:"_s + folder + u"/COM12345.H07 לא תקין !(לא מופיע בו רשומת סיום)"_s))
      << told.toStdString();
  // The dumps left unread are named with their full paths, one to a line, in the order they were
  // chosen.
  EXPECT_TRUE(told.contains(u"ההקמה נעצרה, והקבצים הבאים לא נקלטו:\n"_s + folder + u"/COM12345.H08\n"_s + folder +
                            u"/COM12345.H09"_s))
      << told.toStdString();
  // The cut dump leaves nothing either: its 01 record is sound, yet it is not stored, and H08 and
  // H09 were not read.
  EXPECT_EQ(Database::open(context().paths.KontMdbPath).scalar(u"SELECT count(*) FROM TIK"_s).toInt(), 0);
}

}  // namespace
}  // namespace gvia
