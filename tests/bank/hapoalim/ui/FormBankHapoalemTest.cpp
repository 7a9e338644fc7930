#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QDateEdit>
#include <QTest>

#include "FormTest.h"
#include "TestSupport.h"
#include "bank/hapoalim/BplDatabase.h"
#include "bank/hapoalim/ui/FormBankHapoalem.h"
#include "core/data/Database.h"
#include "core/data/SchemaHelpers.h"
#include "core/secrets/SecretStore.h"
#include "schema/builders/KontTables.h"
#include "schema/builders/TableBuilder.h"

namespace gvia::test {
namespace {

using namespace Qt::StringLiterals;

class FormBankHapoalemTest : public FormTest<OfficeTest, FormBankHapoalem> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    context().login.WorkDate = QDate(2014, 3, 12);
    // The office's lawyer; the program's current lawyer is that of the file chosen last, which
    // the sender's lawyer box never offers.
    mainSql(u"DELETE FROM INFORM"_s);
    mainSql(u"INSERT INTO INFORM (Lisence) VALUES ('1234')"_s);
    context().office.CurAodNum = u"000044"_s;
    mainSql(u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000777', 'בנק הפועלים')"_s);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TikHozlp) VALUES ('000020', '02', '000777', "
            "'0112345678')"_s);
    mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM) VALUES ('000020', '01', 1000)"_s);
    mailFolder_ = QDir(context().paths.DataRootPath).filePath(u"Kont/Rcv/Old"_s);
    QDir().mkpath(mailFolder_);
    QDir().mkpath(path(u"dest"_s));
    QFile mail(QDir(mailFolder_).filePath(u"01234001.H01"_s));
    EXPECT_TRUE(mail.open(QIODevice::WriteOnly));
    mail.write("START\r\n123401" "0112345678" "line\r\nEND\r\n");
    mail.flush();
    EXPECT_TRUE(mail.setFileTime(QDateTime(QDate(2014, 3, 12), QTime(10, 0)), QFileDevice::FileModificationTime));
    mail.close();
    QFile archive(QDir(mailFolder_).filePath(u"01234001.A01"_s));
    EXPECT_TRUE(archive.open(QIODevice::WriteOnly));
    archive.write("\x60\xEA binary");
    archive.flush();
    EXPECT_TRUE(archive.setFileTime(QDateTime(QDate(2014, 3, 12), QTime(10, 0)), QFileDevice::FileModificationTime));
  }
  // The sender's details as the office types them: its number, password and branch, the bank's
  // client and the folder the data file goes to.
  void typeSender() {
    form_->TextAdvBnk[0]->setText(u"00123"_s);
    form_->TextAdvBnk[2]->setText(u"123456789"_s);
    form_->TextAdvBnk[4]->setText(u"07"_s);
    form_->LabelLakoh->setText(u"000777"_s);
    form_->TextSenToFolder->setText(path(u"dest"_s));
  }
  QString mailFolder_;
};

TEST_F(FormBankHapoalemTest, NewOfficeOpensTheSideDatabaseAndListsOnlyMailFiles) {
  open();
  EXPECT_TRUE(TableExists(bplMdbPath(), u"ADV_INFO"_s));
  EXPECT_TRUE(FieldExists(bplMdbPath(), u"ADV_INFO"_s, u"FOLDER_TO_SEND"_s));
  EXPECT_TRUE(TableExists(bplMdbPath(), u"SENDS"_s));
  EXPECT_FALSE(TableExists(bplMdbPath(), u"TIKIM"_s));
  EXPECT_EQ(form_->TextAdvBnk[1]->text(), u"01234"_s);
  EXPECT_EQ(form_->TextAdvBnk[2]->text(), QString()) << "the secret box never shows a secret";
  ASSERT_EQ(form_->ListDeltaFiles->count(), 1) << "the archive is no data file";
  EXPECT_TRUE(form_->ListDeltaFiles->item(0)->isSelected());
  EXPECT_EQ(form_->File1->count(), 1);

  form_->CmdSend->click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"עוד לא קבעתם לקוח של הבנק!"_s);
  EXPECT_EQ(shown_[0].title, u"חסר לקוח"_s);
  EXPECT_FALSE(GetAdvInfo(bplMdbPath()).exists);
}

TEST_F(FormBankHapoalemTest, FullSendThenReopenShowsTheLastSendAndKeepsTheSecret) {
  open();
  typeSender();
  form_->OptionFull->setChecked(true);
  EXPECT_FALSE(form_->FrameDelta->isVisible());
  form_->File1->item(0)->setSelected(true);
  form_->CmdInsert->click();
  form_->CmdInsert->click();
  ASSERT_EQ(form_->ListComFiles->count(), 1);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"קובץ כבר קיים!!"_s);
  shown_.clear();

  form_->CmdSend->click();
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, u"הכנת קובץ הנתונים הסתיימה בהצלחה!"_s);
  EXPECT_TRUE(QFile::exists(path(u"dest/hb001123.zip"_s)));
  EXPECT_EQ(form_->ListComFiles->count(), 0);

  form_->close();
  open();
  EXPECT_EQ(form_->TextAdvBnk[0]->text(), u"00123"_s);
  EXPECT_EQ(form_->TextAdvBnk[2]->text(), QString());
  EXPECT_FALSE(form_->TextAdvBnk[2]->placeholderText().isEmpty()) << "says a secret is stored";
  EXPECT_EQ(form_->LabelLastFile->text(), u"001"_s);
  EXPECT_EQ(form_->TextAdvBnk[3]->text(), u"002"_s);
  EXPECT_EQ(form_->LabelShita->text(), u"2 = איסוף מלא"_s);
  EXPECT_EQ(form_->LabelLastSendDate->text(), u"12/03/2014"_s);
  EXPECT_EQ(form_->LabelLakoh->text(), u"000777"_s);

  // A second send with the box left empty sends the stored secret.
  shown_.clear();
  answer_ = MsgYes;  // no mail files: send the files' data alone
  form_->OptionFull->setChecked(true);
  form_->CmdSend->click();
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, u"הכנת קובץ הנתונים הסתיימה בהצלחה!"_s);
  EXPECT_TRUE(QFile::exists(path(u"dest/hb002123.zip"_s)));
  EXPECT_EQ(Database::open(bplMdbPath()).scalar(u"SELECT COUNT(*) FROM SENDS"_s).toInt(), 2);
}

// The secret box shows bullets for what is typed: the number typed key by key is checked, not
// its bullets, and a short number takes its zeros as the office box does. The send goes
// through with it, and it is what is kept for the next send.
TEST_F(FormBankHapoalemTest, TheSecretTypedKeyByKeyIsTakenAndSent) {
  open();
  QApplication::setActiveWindow(form_);
  typeSender();
  QLineEdit* secret = form_->TextAdvBnk[2];
  const struct {
    const char* typed;
    const char* taken;
  } cases[] = {{"123456789", "123456789"}, {"111", "000000111"}, {"9876", "000009876"}};
  for (const auto& c : cases) {
    shown_.clear();
    typeOver(secret, QString::fromLatin1(c.typed));
    QTest::keyClick(secret, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(shown_.empty()) << c.typed << ": " << (shown_.empty() ? "" : shown_[0].prompt.toStdString());
    EXPECT_EQ(secret->text(), QString::fromLatin1(c.taken));
  }
  shown_.clear();
  answer_ = MsgYes;
  form_->CmdSend->click();
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, u"הכנת קובץ הנתונים הסתיימה בהצלחה!"_s);
  EXPECT_EQ(SecretStore::OfOffice().open(GetAdvInfo(bplMdbPath()).sealedPass), u"000009876"_s);
}

// A file of the client the data file cannot carry (an identity number longer than the bank's nine
// places) is left out of the send: the office is told once that the file was made without it,
// naming it, and never told the send went through whole. The other file goes.
TEST_F(FormBankHapoalemTest, ASendThatLeftAFileOutSaysSoInsteadOfSuccess) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TikHozlp) VALUES ('000021', '02', '000777', "
          "'0112345679')"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM) VALUES ('000021', '01', 500)"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, ID) VALUES ('000021', '01', '1234567890')"_s);
  open();
  typeSender();
  form_->OptionFull->setChecked(true);
  answer_ = MsgYes;  // no mail files: send the files' data alone
  form_->CmdSend->click();
  EXPECT_TRUE(QFile::exists(path(u"dest/hb001123.zip"_s)));
  QStringList told;
  for (const MsgRequest& m : shown_) told << m.prompt;
  const QString all = told.join(u"\n---\n"_s);
  EXPECT_FALSE(told.contains(u"הכנת קובץ הנתונים הסתיימה בהצלחה!"_s)) << all.toStdString();
  ASSERT_EQ(told.size(), 2) << all.toStdString();  // the question about the mail, then the outcome
  const QString result = told.last();
  EXPECT_TRUE(result.contains(u"קובץ הנתונים הוכן"_s) && result.contains(u"תיק 000021, חייב 01"_s) &&
              !result.contains(u"000020"_s))
      << result.toStdString();
  EXPECT_EQ(shown_.back().style & 0x70, msg::Exclamation);
}

// The bank's client merged away since the last send: the window says so on opening, and the send
// is refused naming it; no archive is made and the run number stays.
TEST_F(FormBankHapoalemTest, AClientNoLongerOnRecordIsNamedOnOpeningAndRefused) {
  open();
  typeSender();
  form_->CmdSend->click();
  ASSERT_FALSE(shown_.empty());
  ASSERT_EQ(shown_.back().prompt, u"הכנת קובץ הנתונים הסתיימה בהצלחה!"_s);
  form_->close();

  mainSql(u"UPDATE TIKIM SET LAKOHNUM = '000888'"_s);
  mainSql(u"DELETE FROM LAKOH WHERE NUM = '000777'"_s);
  open();
  EXPECT_EQ(form_->LabelLakoh->text(), u"000777"_s);
  EXPECT_TRUE(form_->LabelLakohName->text().contains(u"אינו קיים"_s))
      << form_->LabelLakohName->text().toStdString();
  shown_.clear();
  answer_ = MsgYes;
  form_->CmdSend->click();
  ASSERT_FALSE(shown_.empty());
  EXPECT_TRUE(shown_.back().prompt.contains(u"לקוח הבנק 000777"_s)) << shown_.back().prompt.toStdString();
  EXPECT_FALSE(QFile::exists(path(u"dest/hb002123.zip"_s)));
  EXPECT_EQ(Database::open(bplMdbPath()).scalar(u"SELECT COUNT(*) FROM SENDS"_s).toInt(), 1);
}

TEST_F(FormBankHapoalemTest, DeltaSendAsksWhenTheRangeStartsOnTheLastSendAndBoxesAreFormatted) {
  open();
  QApplication::setActiveWindow(form_);
  form_->TextAdvBnk[0]->setFocus();
  form_->TextAdvBnk[0]->setText(u"123"_s);
  form_->TextAdvBnk[1]->setFocus();
  EXPECT_EQ(form_->TextAdvBnk[0]->text(), u"00123"_s) << "the office box is formatted on leaving";
  form_->TextAdvBnk[2]->setText(u"123456789"_s);
  form_->TextAdvBnk[4]->setText(u"07"_s);
  form_->LabelLakoh->setText(u"000777"_s);
  form_->TextSenToFolder->setText(path(u"dest"_s));
  form_->CmdSend->click();
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, u"הכנת קובץ הנתונים הסתיימה בהצלחה!"_s);
  ASSERT_EQ(Database::open(bplMdbPath()).scalar(u"SELECT SEND_WAY FROM SENDS"_s).toString(), u"1"_s);

  // The last send was on the working date: the range starts on it, so the send asks; No stops.
  form_->close();
  open();
  EXPECT_EQ(form_->DTPicker1->date(), QDate(2014, 3, 12));
  shown_.clear();
  answer_ = MsgNo;
  form_->CmdSend->click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].title, u"תאריך שידור"_s);
  EXPECT_EQ(Database::open(bplMdbPath()).scalar(u"SELECT COUNT(*) FROM SENDS"_s).toInt(), 1);
}

// DELTA: the next send starts where the last one's mail ended, at the intake row its list
// reached, so a mail file taken in after a send, on the send's day, comes with the next send,
// made the day after, whatever the clock of the station that took it in; nothing is asked about
// the dates.
TEST_F(FormBankHapoalemTest, TheNextDeltaTakesTheMailTakenInAfterTheLastSend) {
  const QDate today = QDate::currentDate();
  context().login.WorkDate = today;
  BuildTable(context().paths.KontMdbPath, kontTable(u"MAIL_TAKEN"_s));
  open();
  EXPECT_EQ(form_->ListDeltaFiles->count(), 0) << "the fixture's mail was taken in long ago";
  typeSender();
  answer_ = MsgYes;  // no mail files: send the files' data alone
  form_->CmdSend->click();
  ASSERT_FALSE(shown_.empty());
  ASSERT_EQ(shown_.back().prompt, u"הכנת קובץ הנתונים הסתיימה בהצלחה!"_s);
  const QDateTime covered = GetAdvInfo(bplMdbPath()).deltaUntil;
  ASSERT_TRUE(covered.isValid());

  // The intake takes a file in after the list was made, the same day, at a station whose clock
  // is 90 seconds behind: it is noted before the moment the send's list reached.
  const QString name = u"01234002.H01"_s;
  QFile mail(QDir(mailFolder_).filePath(name));
  ASSERT_TRUE(mail.open(QIODevice::WriteOnly));
  mail.write("START\r\n123401" "0112345678" "line\r\nEND\r\n");
  mail.close();
  kontSql(u"INSERT INTO MAIL_TAKEN (NAME, KIND, DIGEST, TAKEN_AT) VALUES (?, 'H', 'x', ?)"_s, {name, covered.addSecs(-90)});

  // The next day's send lists it and asks nothing. (The clock passes the second it was noted in.)
  while (QDateTime::currentDateTime() < covered.addSecs(1)) QTest::qWait(50);
  form_->close();
  context().login.WorkDate = today.addDays(1);
  open();
  EXPECT_EQ(form_->DTPicker1->date(), today);
  ASSERT_EQ(form_->ListDeltaFiles->count(), 1);
  EXPECT_TRUE(form_->ListDeltaFiles->item(0)->text().endsWith(name));
  shown_.clear();
  answer_ = MsgNo;
  form_->CmdSend->click();
  ASSERT_EQ(shown_.size(), 1u) << shown_.front().prompt.toStdString();
  EXPECT_EQ(shown_[0].prompt, u"הכנת קובץ הנתונים הסתיימה בהצלחה!"_s);
  EXPECT_GE(GetAdvInfo(bplMdbPath()).deltaUntil, covered);
}

}  // namespace
}  // namespace gvia::test
