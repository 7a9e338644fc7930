#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include <optional>

#include "MailSamples.h"
#include "SecondWorkstation.h"
#include "TestSupport.h"
#include "comm/mail/MailFile.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;
using test::dos;
using test::mailFile;
using test::mailLine;

class MailFileTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    context().login.WorkDate = QDate(2024, 1, 2);
    rcv_ = context().paths.KontDirPath + u"/Rcv"_s;
    QDir().mkpath(rcv_);
    kont().exec(u"INSERT INTO INFORM (OD_NUM, NAME) VALUES ('12345', 'עו\"ד')"_s);
    kont().exec(u"DELETE FROM ISHOYOT"_s);
    kont().exec(u"INSERT INTO ISHOYOT (CODE, ISHOT) VALUES ('01', 'תיק'), ('02', 'חייב'), ('04', 'זוכה')"_s);
  }
  Database kont() { return Database::open(context().paths.KontMdbPath); }
  QString put(const QString& name, const QByteArray& bytes) {
    const QString path = rcv_ + u'/' + name;
    test::writeFile(path, bytes);
    return path;
  }
  int count(const QString& table) { return kont().scalar(u"SELECT count(*) FROM "_s + table).toInt(); }
  // Every row of the record and log tables, to compare the database before and after.
  QString snapshot() {
    QString all;
    for (const QString& t : {u"TIK"_s, u"HAIAV"_s, u"ZOCI"_s, u"HODAOT"_s, u"AV"_s, u"HAK_F"_s, u"INFORM"_s}) {
      const Recordset r = kont().query(u"SELECT * FROM "_s + t + u" ORDER BY rowid"_s);
      for (const QVariantList& row : r.rows())
        for (const QVariant& v : row) all += v.toString() + u'|';
      all += u'\n';
    }
    return all;
  }

  static QByteArray tik(const char* number, const char* event = "1000") {
    return mailLine(u"01"_s, QString::fromLatin1(event), {{u"NUM"_s, number}});
  }
  static QByteArray debtor(const char* number, const char* event = "1000") {
    return mailLine(u"02"_s, QString::fromLatin1(event), {{u"NUM_TIK"_s, number}, {u"NUM"_s, "01"}, {u"L_NAME"_s, dos(u"יול"_s)}});
  }
  static QByteArray creditor(const char* number, const char* event = "1000") {
    return mailLine(u"04"_s, QString::fromLatin1(event), {{u"NUM_TIK"_s, number}, {u"NUM"_s, "01"}});
  }

  QString rcv_;
};

TEST_F(MailFileTest, RunsOfOneFileAndEventWriteOneEventRowEach) {
  // Keys A A B A, then a notice grouped by its own file number, then the end line.
  const QString path = put(u"12345001.H12"_s,
                           mailFile({tik("0112345145"), debtor("0112345145"), tik("0299999991"), creditor("0112345145"),
                                     mailLine(u"20"_s, u"1000"_s, {{u"HODA_NUM"_s, "00000001"}, {u"TIK_NUM"_s, "0112345145"}})}));
  const MailReadResult r = ReadMailFile(path, QDate(2023, 12, 30));
  ASSERT_EQ(r.status, MailReadStatus::TakenIn) << r.message.toStdString();
  const Recordset av = kont().query(u"SELECT LINE, TIK, CODE, LISHKA, MIS, YESHOT_BDIKA, YESHOT_BDIKA_NAME, TARAIROA, DATEOPEN, SIMON FROM AV ORDER BY LINE"_s);
  ASSERT_EQ(av.recordCount(), 3);
  EXPECT_EQ(av.rows()[0].value(0).toInt(), 1);
  EXPECT_EQ(av.rows()[0].value(5).toString(), u"01-02"_s);
  EXPECT_EQ(av.rows()[0].value(6).toString(), u"תיק, חייב"_s);
  EXPECT_EQ(av.rows()[0].value(7).toString(), u"2023-12-30"_s);
  EXPECT_EQ(av.rows()[0].value(8).toString(), u"2024-01-02"_s);
  EXPECT_TRUE(av.rows()[0].value(9).isNull());
  EXPECT_EQ(av.rows()[1].value(0).toInt(), 3);
  EXPECT_EQ(av.rows()[1].value(1).toString(), u"0299999991"_s);
  // Creditor and notice of the same file and event form the last run: the notice groups by
  // columns 26-35.
  EXPECT_EQ(av.rows()[2].value(0).toInt(), 4);
  EXPECT_EQ(av.rows()[2].value(5).toString(), u"04-20"_s);
  EXPECT_EQ(av.rows()[2].value(6).toString(), u"זוכה"_s);
  EXPECT_EQ(count(u"TIK"_s), 2);
  const Recordset hak = kont().query(u"SELECT NAME, LISHKA, MIS, SIMON FROM HAK_F"_s);
  ASSERT_EQ(hak.recordCount(), 1);
  EXPECT_EQ(hak.rows()[0], (QVariantList{u"12345"_s, u"12"_s, u"001"_s, u"*"_s}));
  EXPECT_EQ(kont().scalar(u"SELECT LASTMAIL_DT FROM INFORM"_s).toString(), u"30/12/2023"_s);
}

TEST_F(MailFileTest, ReadingTheSameFileAgainChangesNothing) {
  const QString path = put(u"12345001.H12"_s, mailFile({tik("0112345145"), mailLine(u"20"_s, u"1000"_s, {{u"HODA_NUM"_s, "1"}})}));
  ASSERT_EQ(ReadMailFile(path, QDate(2024, 1, 1)).status, MailReadStatus::TakenIn);
  const QString before = snapshot();
  EXPECT_EQ(ReadMailFile(path, QDate(2024, 1, 5)).status, MailReadStatus::AlreadyTakenIn);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(MailFileTest, TheMailDateNeverMovesBackwards) {
  ASSERT_EQ(ReadMailFile(put(u"12345001.H12"_s, mailFile({})), QDate(2024, 3, 1)).status, MailReadStatus::TakenIn);
  ASSERT_EQ(ReadMailFile(put(u"12345002.H12"_s, mailFile({})), QDate(2024, 2, 1)).status, MailReadStatus::TakenIn);
  EXPECT_EQ(kont().scalar(u"SELECT LASTMAIL_DT FROM INFORM"_s).toString(), u"01/03/2024"_s);
}

// A NUL byte in a field is a blank: it ends neither the field nor the line, and is not stored.
TEST_F(MailFileTest, ANulByteIsReadAsABlankAndEndsNoField) {
  const QByteArray line = mailLine(u"02"_s, u"1000"_s,
                                   {{u"NUM_TIK"_s, "0112345145"},
                                    {u"NUM"_s, "01"},
                                    {u"ID"_s, QByteArray("0123") + '\0' + "4567"},
                                    {u"L_NAME"_s, dos(u"ןהכ"_s) + '\0' + dos(u"יול"_s)},
                                    {u"MIKUD"_s, QByteArray("12\0", 3)}});
  const QString path = put(u"12345001.H12"_s, mailFile({tik("0112345145"), line}));
  ASSERT_EQ(ReadMailFile(path, QDate(2024, 1, 1)).status, MailReadStatus::TakenIn);
  EXPECT_EQ(kont().scalar(u"SELECT ID || '|' || L_NAME || '|' || MIKUD FROM HAIAV"_s).toString(),
            u"0123 4567|לוי כהן|12   "_s);
}

TEST_F(MailFileTest, AFileWithoutItsFrameLeavesEverythingAsItWas) {
  const QByteArray good = tik("0112345145");
  const struct {
    const char* name;
    QByteArray bytes;
    MailReadStatus status;
    QString message;
  } cases[]{
      {"start in small letters", "start\r\n" + good + "\r\nEND\r\n", MailReadStatus::NoStart, u"רשומת התחלה"_s},
      {"empty line after the end", mailFile({good}) + "\r\n", MailReadStatus::NoEnd, u"רשומת סיום"_s},
      {"start line alone", "START\r\n", MailReadStatus::NoEnd, u"רשומת סיום"_s},
      {"empty file", "", MailReadStatus::NoStart, u"רשומת התחלה"_s},
  };
  const QString before = snapshot();
  for (const auto& c : cases) {
    const MailReadResult r = ReadMailFile(put(u"12345001.H12"_s, c.bytes), QDate(2024, 1, 1));
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_TRUE(r.message.contains(c.message)) << c.name << ": " << r.message.toStdString();
    EXPECT_EQ(snapshot(), before) << c.name;
  }
}

// A file larger than any mail file, or with a line longer than any record, is refused unread
// (the intake holds no more than a line of a file at a time): it waits, and the office is told.
TEST_F(MailFileTest, AFileOrALineBeyondAnyMailIsRefusedAndWaits) {
  const QString large = rcv_ + u"/12345001.H12"_s;
  {
    QFile file(large);  // sparse: it takes no room on the disk
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(kMailFileLimit + 1));
  }
  const QByteArray longLine = tik("0112345145") + QByteArray(kMailLineLimit, ' ');
  const struct {
    const char* name;
    QString path;
    QString message;
  } cases[]{
      {"a file past the limit", large,
       u"הקובץ 12345001.H12 גדול מ-64 מגה-בתים, ואין קובץ דואר גדול כל כך. יש לבקש אותו שוב מלשכת ההוצאה לפועל."_s},
      {"a line past the limit", put(u"12345002.H12"_s, mailFile({tik("0112345145"), longLine})),
       u"השורה 3 ארוכה מ-1048576 תווים"_s},
  };
  const QString before = snapshot();
  for (const auto& c : cases) {
    const MailReadResult r = ReadMailFile(c.path, QDate(2024, 1, 1));
    EXPECT_EQ(r.status, MailReadStatus::Failed) << c.name;
    EXPECT_TRUE(r.message.contains(c.message)) << c.name << ": " << r.message.toStdString();
    EXPECT_EQ(snapshot(), before) << c.name;
  }
  QStringList refused;
  for (const RefusedMailFile& file : RefusedMailFiles()) refused << file.name;
  refused.sort();
  EXPECT_EQ(refused, (QStringList{u"12345001.H12"_s, u"12345002.H12"_s}));
  // Sent again whole, it is taken in and no longer listed as refused.
  ASSERT_EQ(ReadMailFile(put(u"12345002.H12"_s, mailFile({tik("0112345145")})), QDate(2024, 1, 1)).status,
            MailReadStatus::TakenIn);
  EXPECT_EQ(RefusedMailFiles().size(), 1);
  EXPECT_EQ(RefusedMailFiles().value(0).name, u"12345001.H12"_s);
}

// Another workstation takes a file in while this one waits for the database, clearing the
// file's name from the refused list as it commits. This one, its wait run out, finds the file
// taken in, in the transaction that would list it as refused: it is told as taken in, and the
// refused list never names it.
TEST_F(MailFileTest, AFileTakenInElsewhereWhileThisStationWaitedIsNeverListedAsRefused) {
  test::SecondWorkstation second;
  const QString path = put(u"12345001.H12"_s, mailFile({tik("0112345145")}));
  ASSERT_TRUE(RefusedMailFiles().isEmpty());
  std::optional<Transaction> elsewhere;
  second.run([&] {
    elsewhere.emplace(kont(), Transaction::Mode::Immediate);
    kont().exec(u"INSERT INTO HAK_F (NAME, LISHKA, MIS, SIMON) VALUES ('12345', '12', '001', '*')"_s);
    kont().exec(u"DELETE FROM MAIL_REFUSED WHERE NAME = '12345001.H12'"_s);
  });
  second.whenKeptWaiting(context().paths.KontMdbPath, [&] { elsewhere->commit(); });
  const MailReadResult r = ReadMailFile(path, QDate(2024, 1, 1));
  ASSERT_TRUE(second.outcome().ran) << "this workstation never waited";
  EXPECT_TRUE(second.outcome().error.isEmpty()) << second.outcome().error.toStdString();
  EXPECT_EQ(r.status, MailReadStatus::AlreadyTakenIn) << r.message.toStdString();
  QStringList refused;
  for (const RefusedMailFile& file : RefusedMailFiles()) refused << file.name + u": "_s + file.reason;
  EXPECT_EQ(refused, QStringList{});
  EXPECT_EQ(count(u"HAK_F"_s), 1);
}

// A record line of another width than 256 is read as it stands, and the intake records a
// warning naming the file, the line and its length; a refused file leaves none behind.
TEST_F(MailFileTest, ALineOfAnotherWidthIsReadAndWarnedAbout) {
  const QByteArray shortDebtor = debtor("0112345145").left(200);
  const QByteArray longFile = tik("0112345145") + "TAIL";
  ASSERT_EQ(ReadMailFile(put(u"12345001.H12"_s, mailFile({tik("0112345145"), shortDebtor, longFile})), QDate(2024, 1, 1))
                .status,
            MailReadStatus::TakenIn);
  EXPECT_EQ(kont().scalar(u"SELECT L_NAME FROM HAIAV"_s).toString(), u"לוי"_s);
  const QList<MailLineWarning> warnings = UnseenMailWarnings();
  ASSERT_EQ(warnings.size(), 2);
  EXPECT_EQ(warnings[0].name, u"12345001.H12"_s);
  EXPECT_EQ(warnings[0].line, 2);
  EXPECT_EQ(warnings[0].length, 200);
  EXPECT_EQ(warnings[1].line, 3);
  EXPECT_EQ(warnings[1].length, 260);
  EXPECT_EQ(warnings[0].text(), u"אזהרה: בקובץ 12345001.H12 שורה 2 באורך 200 תווים במקום 256. השורה נקלטה כפי שהיא."_s);

  const QByteArray tooLong = tik("0112345145") + QByteArray(kMailLineLimit, ' ');
  EXPECT_EQ(ReadMailFile(put(u"12345002.H12"_s, mailFile({shortDebtor, tooLong})), QDate(2024, 1, 1)).status,
            MailReadStatus::Failed);
  EXPECT_EQ(UnseenMailWarnings().size(), 2) << "the refused file's short line is not warned of";
  MarkMailWarningsSeen(warnings);
  EXPECT_TRUE(UnseenMailWarnings().isEmpty());
}

// A file whose lines end in LF alone, as a file passed through another system may come, is read
// as the same records: no line is of another width, and no warning is recorded.
TEST_F(MailFileTest, LinesEndedByLfAloneAreOfTheirRecordsWidth) {
  QByteArray bytes = mailFile({tik("0112345145"), debtor("0112345145"), creditor("0112345145")});
  bytes.replace("\r\n", "\n");
  const MailReadResult r = ReadMailFile(put(u"12345001.H12"_s, bytes), QDate(2024, 1, 1));
  ASSERT_EQ(r.status, MailReadStatus::TakenIn) << r.message.toStdString();
  EXPECT_EQ(kont().scalar(u"SELECT L_NAME FROM HAIAV"_s).toString(), u"לוי"_s);
  EXPECT_EQ(count(u"ZOCI"_s), 1);
  EXPECT_EQ(UnseenMailWarnings().size(), 0);
}

// The intake process killed in the middle of a file: the next opening of the database finds it
// as it was before that file.
TEST_F(MailFileTest, AnIntakeKilledInTheMiddleOfAFileLeavesTheDatabaseAsBefore) {
  ASSERT_EQ(ReadMailFile(put(u"12345001.H12"_s, mailFile({tik("0112345145")})), QDate(2024, 1, 1)).status,
            MailReadStatus::TakenIn);
  QByteArrayList lines;
  for (int i = 0; i < 200; ++i) lines << tik(QByteArray::number(1000000000 + i).constData()) << debtor(QByteArray::number(1000000000 + i).constData());
  const QString path = put(u"12345002.H12"_s, mailFile(lines));
  const QString before = snapshot();
  Database::closeAll();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ReadMailFile(path, QDate(2024, 1, 2), [](int line, int) {
      if (line == 150) _exit(9);  // killed with rows of the file already written
    });
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 9);
  EXPECT_EQ(snapshot(), before);
  // Read again, the whole file is taken in once.
  ASSERT_EQ(ReadMailFile(path, QDate(2024, 1, 2)).status, MailReadStatus::TakenIn);
  EXPECT_EQ(count(u"TIK"_s), 201);
  EXPECT_EQ(count(u"HAIAV"_s), 200);
}

TEST(MailFileNameTest, OnlyTheNamesOfTheMailPass) {
  const struct {
    QString name;
    bool mail;
  } cases[]{{u"12345001.H12"_s, true},  {u"12345001.h12"_s, true},  {u"12345001.A12"_s, false},
            {u"1234500.H12"_s, false},  {u"12345001.H1"_s, false},   {u"../12345001.H12"_s, false},
            {u"12345001.H12x"_s, false}, {u"a2345001.H12"_s, false}, {u"12345001.H12 "_s, false}};
  for (const auto& c : cases) EXPECT_EQ(parseMailFileName(c.name).has_value(), c.mail) << c.name.toStdString();
  const std::optional<MailFileName> n = parseMailFileName(u"12345007.h03"_s);
  EXPECT_EQ(n->lawyer, u"12345"_s);
  EXPECT_EQ(n->mis, u"007"_s);
  EXPECT_EQ(n->office, u"03"_s);
  EXPECT_TRUE(parseMailArchiveName(u"12345007.a03"_s).has_value());
}

}  // namespace
}  // namespace gvia
