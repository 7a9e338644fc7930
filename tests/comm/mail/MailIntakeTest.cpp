#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <functional>
#include <utility>

#include "MailSamples.h"
#include "SecondWorkstation.h"
#include "TestSupport.h"
#include "comm/mail/MailFile.h"
#include "comm/mail/MailIntake.h"
#include "comm/mail/MailRecordReader.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/errors/GviaError.h"
#include "core/files/FileSystem.h"
#include "core/files/Processes.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;
using test::mailFile;
using test::mailLine;

class MailIntakeTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    context().login.WorkDate = QDate(2024, 1, 2);
    context().paths.MailInPath = path(u"mailin"_s);
    QDir().mkpath(context().paths.MailInPath);
    f_ = mailFolders();
    QDir().mkpath(f_.rcv);
    kont().exec(u"INSERT INTO INFORM (OD_NUM, NAME) VALUES ('12345', 'כהן')"_s);
  }
  Database kont() { return Database::open(context().paths.KontMdbPath); }
  // The office works by the ID list, keeping out the mail of files not its own or not, as the
  // work-mode window stores it.
  void storeKeepOut(bool on, const QString& searchName = {}) {
    kont().exec(u"UPDATE INFORM SET BYIDLIST = 1, DO_DEL_TIKIM = ?, ZOCI_NAME = ?"_s,
                {on, searchName.isEmpty() ? QVariant() : QVariant(searchName)});
  }
  void received(const QString& office, int from, int to, const QString& lawyer = u"12345"_s) {
    for (int mis = from; mis <= to; ++mis)
      kont().exec(u"INSERT INTO HAK_F (NAME, LISHKA, MIS, SIMON) VALUES (?, ?, ?, '*')"_s,
                  {lawyer, office, QString::number(mis).rightJustified(3, u'0')});
  }
  // A mail file in the receiving folder, with one file record of its own.
  QString waiting(int mis, int office, const QByteArray& number = "0112345145") {
    const QString name = mailFileNameOf(u"12345"_s, mis, office);
    test::writeFile(f_.rcv + u'/' + name, mailFile({mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, number}})}));
    return name;
  }
  // A full dump of protocol lines of one file, one for each running number up to `lines`, the
  // text of each given by its number.
  static QByteArray protocolDump(int lines, const std::function<QByteArray(int)>& text) {
    QByteArrayList all;
    for (int i = 1; i <= lines; ++i)
      all << mailLine(u"19"_s, u"3000"_s,
                      {{u"TIK_NUM"_s, "0112345145"},
                       {u"BAK_NUMER"_s, "0000000001"},
                       {u"SIDURI"_s, QByteArray::number(i).rightJustified(3, '0')},
                       {u"PROT_L1"_s, text(i)}});
    return mailFile(all);
  }
  int protocolRows(const char* text) {
    return kont()
        .scalar(u"SELECT count(*) FROM PROT WHERE trim(PROT_L1) = ?"_s, {QString::fromLatin1(text)})
        .toInt();
  }
  QList<IntakeEntry> entries() {
    QList<IntakeEntry> list;
    for (const QString& name : OrderMail(u"12345"_s)) list << IntakeEntry{name, true};
    return list;
  }
  bool inRcv(const QString& name) { return QFileInfo::exists(f_.rcv + u'/' + name); }
  bool inOld(const QString& name) { return QFileInfo::exists(f_.old + u'/' + name); }
  QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  MailFolders f_;
};

TEST_F(MailIntakeTest, FilesAreTakenInOfficeByOfficeEachAfterItsPredecessor) {
  received(u"12"_s, 1, 3);
  const QString f4 = waiting(4, 12), f6 = waiting(6, 12), f2 = waiting(2, 3), f1_07 = waiting(1, 7);
  const QString other = u"54321001.H12"_s;
  test::writeFile(f_.rcv + u'/' + other, mailFile({}));
  EXPECT_EQ(OrderMail(u"12345"_s), (QStringList{f2, f1_07, f4, f6}));
  // Office 03 never sent a file: its 001 is missing; office 12: 004 follows 003, and 005 is
  // missing between two waiting files.
  const QStringList missing{u"12345001.A03"_s, u"12345005.A12"_s};
  EXPECT_EQ(MissingFiles(u"12345"_s, OrderMail(u"12345"_s)), missing);

  const IntakeRun run = AutoMail(u"12345"_s, entries());
  EXPECT_EQ(run.takenIn, (QStringList{f1_07, f4}));
  ASSERT_EQ(run.passedOver.size(), 2);
  EXPECT_EQ(run.passedOver[0].name + u'<' + run.passedOver[0].waitsFor, f2 + u"<12345001.H03"_s);
  EXPECT_EQ(run.passedOver[1].name + u'<' + run.passedOver[1].waitsFor, f6 + u"<12345005.H12"_s);
  EXPECT_TRUE(inOld(f4));
  EXPECT_TRUE(inRcv(f6));
  EXPECT_TRUE(inRcv(other));
  EXPECT_EQ(MissingFiles(u"12345"_s, OrderMail(u"12345"_s)), missing);

  // 005 comes: one run takes 005 and then 006, the row of 005 counting at once.
  waiting(5, 12);
  EXPECT_EQ(AutoMail(u"12345"_s, entries()).takenIn, (QStringList{u"12345005.H12"_s, f6}));
}

// A field its column cannot hold never refuses a mail file: the field is left empty (a line whose
// key date it is, out), the rest of the file is stored, the office's next file follows, and the
// events report's warnings name the field.
TEST_F(MailIntakeTest, OneBadFieldIsLeftOutAndTheFileAndTheNextAreTakenIn) {
  const struct {
    const char* name;
    const char* office;
    QByteArray tik;
    QByteArray bad;
    QString stored;  // what the bad line left, read by `check`
    QString check;
    QString warning;
  } cases[]{
      {"notice date", "12", "1212345145",
       mailLine(u"20"_s, u"3000"_s,
                {{u"HODA_NUM"_s, "00000007"}, {u"HODA_DT"_s, "20240931"}, {u"TIK_NUM"_s, "1212345145"},
                 {u"SCHOM"_s, "000000000020000"}}),
       u"00000007|<null>|200"_s, u"SELECT HODA_NUM, ifnull(HODA_DT, '<null>'), SCHOM FROM HODAOT WHERE TIK_NUM = ?"_s,
       u"אזהרה: בקובץ 12345001.H12 שורה 2 השדה HODA_DT מכיל ערך לא תקין \"20240931\". השדה נשאר ריק."_s},
      {"value date of a movement", "13", "1312345145",
       mailLine(u"07"_s, u"1000"_s,
                {{u"TIK_NUM"_s, "1312345145"}, {u"ERECH_DT"_s, "20240931"}, {u"SCHUM"_s, "000000000020000"}}),
       u"1"_s, u"SELECT count(*) FROM TNHSH WHERE TIK_NUM = ?"_s,
       u"אזהרה: בקובץ 12345001.H13 שורה 2 השדה ERECH_DT מכיל ערך לא תקין \"20240931\". השורה לא נקלטה."_s},
      {"status of an employer", "14", "1412345145",
       mailLine(u"21"_s, u"1000"_s,
                {{u"TIK_NUM"_s, "1412345145"}, {u"SUG_MEIDA"_s, "03"}, {u"MAAMAD"_s, "1-"},
                 {u"BANK_NUM"_s, "12"}}),
       u"12|<null>"_s, u"SELECT BANK_NUM || '|' || ifnull(MAAMAD, '<null>') FROM MEIDA WHERE TIK_NUM = ?"_s,
       u"אזהרה: בקובץ 12345001.H14 שורה 2 השדה MAAMAD מכיל ערך לא תקין \"1-\". השדה נשאר ריק."_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int office = QByteArray(c.office).toInt();
    const QByteArray payment = mailLine(
        u"07"_s, u"1000"_s, {{u"TIK_NUM"_s, c.tik}, {u"ERECH_DT"_s, "20240115"}, {u"SCHUM"_s, "000000000150000"}});
    test::writeFile(f_.rcv + u'/' + mailFileNameOf(u"12345"_s, 1, office), mailFile({payment, c.bad}));
    const QString next = waiting(2, office, c.tik);
    const IntakeRun run = AutoMail(u"12345"_s, entries());
    EXPECT_EQ(run.takenIn, (QStringList{mailFileNameOf(u"12345"_s, 1, office), next}));
    EXPECT_TRUE(run.refused.isEmpty()) << run.refused.value(0).message.toStdString();
    const Recordset kept = kont().query(c.check, {QString::fromLatin1(c.tik)});
    QStringList row;
    for (const QVariant& v : kept.rows().value(0)) row << v.toString();
    EXPECT_EQ(row.join(u'|'), c.stored);
    EXPECT_EQ(kont().scalar(u"SELECT count(*) FROM TNHSH WHERE TIK_NUM = ? AND SCHUM = 1500"_s,
                            {QString::fromLatin1(c.tik)})
                  .toInt(),
              1)
        << "the good payment beside it";
    const QList<MailLineWarning> warnings = UnseenMailWarnings();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0].text(), c.warning);
    MarkMailWarningsSeen(warnings);
  }
  EXPECT_TRUE(RefusedMailFiles().isEmpty());
}

// A copy of a file taken in (its contents recorded as taken in under its name) is moved away
// unread; a file of that number with other contents is no copy, and waits (see
// TakenInOnceTest's arrival orders of an office's next numbering).
TEST_F(MailIntakeTest, AFileAlreadyTakenInIsMovedUnreadAndADeselectedOneStays) {
  const QString again = waiting(1, 12);
  ASSERT_EQ(AutoMail(u"12345"_s, entries()).takenIn, QStringList{again});
  waiting(1, 12);
  const QString next = waiting(2, 12);
  QList<IntakeEntry> list = entries();
  list[1].selected = false;
  const IntakeRun run = AutoMail(u"12345"_s, list);
  EXPECT_EQ(run.moved, QStringList{again});
  EXPECT_TRUE(run.takenIn.isEmpty());
  EXPECT_EQ(kont().scalar(u"SELECT count(*) FROM TIK"_s).toInt(), 1);
  EXPECT_TRUE(inOld(again));
  EXPECT_FALSE(inRcv(again));
  EXPECT_TRUE(inRcv(next));
}

// What was recorded of a file's contents when it was taken in tells a copy of it without the
// archive: a copy delivered again after the archived one was cleared away is still moved away
// unread, and is not taken for the office's next numbering.
TEST_F(MailIntakeTest, ACopyIsKnownByItsRecordedContentsWhenTheArchivedOneIsGone) {
  const QString first = waiting(1, 12);
  waiting(2, 12, "0112345146");
  ASSERT_EQ(AutoMail(u"12345"_s, entries()).takenIn, (QStringList{first, u"12345002.H12"_s}));
  ASSERT_TRUE(QFile::remove(f_.old + u'/' + first));
  waiting(1, 12);
  const IntakeRun run = AutoMail(u"12345"_s, entries());
  EXPECT_EQ(run.moved, QStringList{first});
  EXPECT_TRUE(run.waitingReset.isEmpty());
  EXPECT_TRUE(inOld(first));
  EXPECT_FALSE(inRcv(first));
  EXPECT_EQ(MissingFiles(u"12345"_s, OrderMail(u"12345"_s)), QStringList{});
}

// A file of a number already recorded, far below the office's highest, is no next numbering:
// a late copy of a number stepped over, or a converted office's file sent again, names nothing
// missing. An office whose numbering turns still has its gap up to 999 named.
TEST_F(MailIntakeTest, ALateFileOfARecordedNumberNamesNoMissingFiles) {
  const struct {
    const char* name;
    int office;
    std::function<void()> before;
    int late;
    QStringList missing;
  } cases[]{
      {"a stepped-over file coming late", 12,
       [&] {
         received(u"12"_s, 1, 7);
         ASSERT_TRUE(StepForwardOffice(u"12345"_s, u"12"_s, u"007"_s));
         received(u"12"_s, 9, 10);
       },
       8, {}},
      {"a converted office's file sent again", 13, [&] { received(u"13"_s, 1, 500); }, 450, {}},
      {"an office about to turn", 14, [&] { received(u"14"_s, 1, 996); }, 2,
       {u"12345997.A14"_s, u"12345998.A14"_s, u"12345999.A14"_s, u"12345001.A14"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    const QString late = waiting(c.late, c.office, "0299999991");
    EXPECT_EQ(MissingFiles(u"12345"_s, {late}), c.missing);
  }
}

TEST_F(MailIntakeTest, MailAfter999WaitsForTheResetAndIsNeverOverwritten) {
  received(u"12"_s, 1, 998);
  const QString last = waiting(999, 12);
  IntakeRun run = AutoMail(u"12345"_s, entries());
  EXPECT_EQ(run.takenIn, QStringList{last});
  EXPECT_EQ(run.atLimit, QStringList{u"12"_s});
  // The office numbers again from 001: that file is new mail, not the old 001.
  const QString wrapped = waiting(1, 12, "0299999991");
  run = AutoMail(u"12345"_s, entries());
  EXPECT_EQ(run.waitingReset, QStringList{wrapped});
  EXPECT_TRUE(inRcv(wrapped));
  EXPECT_EQ(MissingFiles(u"12345"_s, OrderMail(u"12345"_s)), QStringList{});
  EXPECT_EQ(ManualMail(wrapped, QDate(2024, 1, 3)).outcome, ManualOutcome::AtLimit);
  // Not at 999 yet for another lawyer number's rows: nothing is reset there.
  EXPECT_FALSE(ResetOfficeNumbering(u"54321"_s, u"12"_s, {}).reached999);
  // Reset, and the new 001 is taken in as a first file.
  received(u"12"_s, 5, 5, u"54321"_s);
  const ResetResult reset = ResetOfficeNumbering(u"12345"_s, u"12"_s, {true, true, false, false, false});
  EXPECT_TRUE(reset.reached999);
  EXPECT_EQ(reset.hakFRows, 999);
  EXPECT_TRUE(HakFHas(u"54321"_s, u"12"_s, u"005"_s));  // another lawyer number's rows stay
  EXPECT_EQ(AutoMail(u"12345"_s, entries()).takenIn, QStringList{wrapped});
}

// The copies are compared whole: two of one size that differ only past their first 64 KB are
// both kept.
TEST_F(MailIntakeTest, MovingToTheArchiveKeepsAnEarlierCopyThatDiffers) {
  QDir().mkpath(f_.old);
  const QByteArray large(200000, 'x');
  QByteArray largeChanged = large;
  largeChanged[150000] = 'y';
  const struct {
    const char* name;
    QString file;
    QByteArray earlier;
    QByteArray moved;
    int copies;
  } cases[]{{"of another size", u"12345001.H12"_s, "older copy", "newer copy, longer", 2},
            {"of one size, differing past the first 64 KB", u"12345002.H12"_s, large, largeChanged, 2},
            {"the same bytes", u"12345003.H12"_s, large, large, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::writeFile(f_.old + u'/' + c.file, c.earlier);
    test::writeFile(f_.rcv + u'/' + c.file, c.moved);
    ASSERT_TRUE(MoveToOld(f_.rcv + u'/' + c.file));
    EXPECT_FALSE(inRcv(c.file));
    EXPECT_TRUE(read(f_.old + u'/' + c.file) == c.moved);
    EXPECT_EQ(QDir(f_.old).entryList({c.file + u'*'}, QDir::Files).size(), c.copies);
  }
}

TEST_F(MailIntakeTest, ManualIntakeRefusesWithItsReasonAndReadsInSequence) {
  received(u"07"_s, 1, 3);
  const struct {
    const char* name;
    QString file;
    ManualOutcome outcome;
  } cases[]{{"already taken in", waiting(3, 7), ManualOutcome::AlreadyTakenIn},
            {"not in the receiving folder", u"12345009.H07"_s, ManualOutcome::NotFound},
            {"out of sequence", waiting(6, 7), ManualOutcome::OutOfSequence},
            {"next in sequence", waiting(4, 7), ManualOutcome::Read},
            {"first of a new office", waiting(1, 31), ManualOutcome::Read}};
  for (const auto& c : cases) EXPECT_EQ(ManualMail(c.file, QDate(2024, 1, 2)).outcome, c.outcome) << c.name;
  EXPECT_TRUE(inOld(u"12345003.H07"_s));
  EXPECT_TRUE(inOld(u"12345004.H07"_s));
  EXPECT_TRUE(inRcv(u"12345006.H07"_s));
  EXPECT_TRUE(HakFHas(u"12345"_s, u"31"_s, u"001"_s));
}

TEST_F(MailIntakeTest, CorrectionKeysMoveAnOfficesLastNumberOneStep) {
  received(u"07"_s, 1, 14);
  received(u"12"_s, 998, 999);
  EXPECT_TRUE(StepBackOffice(u"12345"_s, u"07"_s, u"014"_s));
  EXPECT_EQ(GetLastMisFromLishka().first().mis, u"013"_s);
  EXPECT_TRUE(StepForwardOffice(u"12345"_s, u"07"_s, u"013"_s));
  EXPECT_TRUE(StepForwardOffice(u"12345"_s, u"07"_s, u"014"_s));
  EXPECT_EQ(GetLastMisFromLishka().first().mis, u"015"_s);
  EXPECT_FALSE(StepForwardOffice(u"12345"_s, u"12"_s, u"999"_s));  // never "1000"
  EXPECT_FALSE(StepBackOffice(u"54321"_s, u"07"_s, u"015"_s));     // another lawyer's number
}

TEST_F(MailIntakeTest, ResetRemovesOnlyTheOfficesFilesFromTheMailFolders) {
  received(u"12"_s, 1, 999);
  received(u"03"_s, 1, 5);
  kont().exec(u"INSERT INTO AV (LISHKA, MIS, LINE) VALUES ('12', '001', 1), ('03', '001', 1)"_s);
  QDir().mkpath(f_.old);
  waiting(999, 12);  // a copy of a file taken in
  waiting(5, 3);
  test::writeFile(f_.old + u"/12345998.H12"_s, "x");
  test::writeFile(f_.old + u"/12345998.A12"_s, "x");
  test::writeFile(context().paths.MailInPath + u"/12345999.A12"_s, "x");
  test::writeFile(context().paths.MailInPath + u"/notes.txt"_s, "x");
  const ResetResult r = ResetOfficeNumbering(u"12345"_s, u"12"_s, {});
  EXPECT_TRUE(r.failures.isEmpty());
  EXPECT_TRUE(r.kept.isEmpty());
  EXPECT_EQ(r.avRows, 1);
  EXPECT_FALSE(inRcv(u"12345999.H12"_s));
  EXPECT_TRUE(inRcv(u"12345005.H03"_s));
  EXPECT_EQ(QDir(f_.old).entryList(QDir::Files), QStringList{});
  EXPECT_EQ(QDir(context().paths.MailInPath).entryList(QDir::Files), QStringList{u"notes.txt"_s});
}

// Office 12 took in its file 999 and numbers again from 001: the new 001 waits in the receiving
// folder (its archive, unpacked, in the archive folder) and 002 is still packed in the incoming
// folder. The reset with every box ticked keeps them and names them; the office then takes 001
// in as its first file, and a later 003 waits for 002, which is asked for.
TEST_F(MailIntakeTest, ResetKeepsMailNotTakenInAndTheOfficeCountsAgainFrom001) {
  received(u"12"_s, 1, 999);
  QDir().mkpath(f_.old);
  test::writeFile(f_.old + u"/12345001.H12"_s, "the old 001");
  const QString wrapped = waiting(1, 12, "0299999991");
  test::writeFile(f_.old + u"/12345001.A12"_s, "its archive");
  test::writeFile(context().paths.MailInPath + u"/12345002.A12"_s, "the next archive");
  EXPECT_EQ(MissingFiles(u"12345"_s, OrderMail(u"12345"_s)), QStringList{});

  const ResetResult r = ResetOfficeNumbering(u"12345"_s, u"12"_s, {});
  EXPECT_TRUE(r.failures.isEmpty());
  QStringList kept = r.kept;
  for (QString& k : kept) k = QFileInfo(k).fileName();
  kept.sort();
  EXPECT_EQ(kept, (QStringList{u"12345001.A12"_s, u"12345001.H12"_s, u"12345002.A12"_s}));
  EXPECT_TRUE(inRcv(wrapped));
  EXPECT_EQ(read(f_.old + u"/12345001.A12"_s), QByteArray("its archive"));
  EXPECT_FALSE(QFileInfo::exists(f_.old + u"/12345001.H12"_s)) << "the old 001, taken in, goes";
  EXPECT_TRUE(QFileInfo::exists(context().paths.MailInPath + u"/12345002.A12"_s));

  // Just reset, the office has no row: a file that does not follow 001 shows what is missing.
  waiting(3, 12);
  EXPECT_EQ(MissingFiles(u"12345"_s, OrderMail(u"12345"_s)), QStringList{u"12345002.A12"_s});
  const IntakeRun run = AutoMail(u"12345"_s, entries());
  EXPECT_EQ(run.takenIn, QStringList{wrapped});
  ASSERT_EQ(run.passedOver.size(), 1);
  EXPECT_EQ(run.passedOver[0].waitsFor, u"12345002.H12"_s);
  EXPECT_EQ(kont().scalar(u"SELECT count(*) FROM TIK WHERE NUM = '0299999991'"_s).toInt(), 1);
  EXPECT_EQ(MissingFiles(u"12345"_s, OrderMail(u"12345"_s)), QStringList{u"12345002.A12"_s});
}

// A preparation's work folders are the program's own, but a link may stand under such a name and
// point anywhere: at the start and at the next preparation only the link goes, never what it
// points at; a real work folder goes whole, a link inside it again only as a link.
TEST_F(MailIntakeTest, UnpackLeftoversAreRemovedWithoutEnteringALink) {
  const QString outside = path(u"outside"_s);
  const QString link = f_.rcv + u"/.unpack-x"_s;
  const QString real = f_.rcv + u"/.unpack-y"_s;
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"at the start", [] { RemoveUnpackLeftovers(); }},
      {"at a preparation", [] { PrepareMail(u"12345"_s); }},
  };
  for (const auto& [way, remove] : ways) {
    SCOPED_TRACE(way);
    ASSERT_TRUE(QDir().mkpath(outside + u"/sub"_s));
    test::writeFile(outside + u"/letter.txt"_s, "letter");
    test::writeFile(outside + u"/sub/b.txt"_s, "b");
    QFile::remove(link);  // what an earlier way may have left, for each way to show its own
    ASSERT_TRUE(QFile::link(outside, link));
    ASSERT_TRUE(QDir().mkpath(real));
    test::writeFile(real + u"/12345001.A12"_s, "copy");
    ASSERT_TRUE(QFile::link(outside, real + u"/inner"_s));

    remove();
    EXPECT_TRUE(QFileInfo::exists(outside + u"/letter.txt"_s));
    EXPECT_TRUE(QFileInfo::exists(outside + u"/sub/b.txt"_s));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(real));
  }
}

// Archives made here with the archiver from mail files written by the test.
class MailArchiveTest : public MailIntakeTest {
 protected:
  void SetUp() override {
    MailIntakeTest::SetUp();
    if (FindProgram(u"arj"_s).isEmpty()) GTEST_SKIP() << "arj is not installed";
  }
  static QByteArray oneFile() { return mailFile({mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, "0112345145"}})}); }
  // An archive in the incoming folder; `stored` keeps the members unpacked inside it, byte for
  // byte, so that a test can change one.
  void pack(const QString& archive, const QStringList& members, const QByteArray& contents = oneFile(),
            bool stored = false) {
    const QString work = path(u"pack"_s);
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    QStringList args{u"a"_s, context().paths.MailInPath + u'/' + archive};
    for (const QString& m : members) {
      test::writeFile(work + u'/' + m, contents);
      args << work + u'/' + m;
    }
    args << u"-e"_s << u"-y"_s;
    if (stored) args << u"-m0"_s;
    ASSERT_EQ(RunProgram(u"arj"_s, args).exitCode, 0);
  }
  // From here to the end of the test the archiver found is a shell script of the test's own,
  // given its body; "$ARJ" there runs the real archiver.
  void archiverStandIn(const QByteArray& body) {
    const QString bin = path(u"bin"_s);
    QDir().mkpath(bin);
    const QString script = bin + u"/arj"_s;
    test::writeFile(script, "#!/bin/sh\nARJ='" + FindProgram(u"arj"_s).toLocal8Bit() + "'\n" + body);
    QFile(script).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (searched_.isNull()) searched_ = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit() + ':' + searched_);
  }
  void TearDown() override {
    if (!searched_.isNull()) qputenv("PATH", searched_);
    MailIntakeTest::TearDown();
  }
  // The work folders of preparations in the receiving folder.
  QStringList workFolders() {
    return QDir(f_.rcv).entryList({u".unpack-*"_s}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  QByteArray searched_;
};

TEST_F(MailArchiveTest, PreparationUnpacksOnlyTheLawyersMailFiles) {
  pack(u"12345001.A12"_s, {u"12345001.H12"_s, u"evil.sh"_s, u"54321001.H12"_s});
  test::writeFile(context().paths.MailInPath + u"/12345002.A12"_s, "this is no archive");
  test::writeFile(context().paths.MailInPath + u"/54321001.A12"_s, "another lawyer's");
  const MailPrepareResult r = PrepareMail(u"12345"_s);
  EXPECT_EQ(r.extracted, QStringList{u"12345001.H12"_s});
  EXPECT_EQ(r.refusedMembers.size(), 2);
  EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join(u'\n').toStdString();
  ASSERT_EQ(r.damaged.size(), 1);
  EXPECT_TRUE(r.damaged.first().startsWith(u"הארכיון 12345002.A12 פגום"_s)) << r.damaged.first().toStdString();
  EXPECT_FALSE(inRcv(u"evil.sh"_s));
  EXPECT_FALSE(inRcv(u"54321001.H12"_s));
  EXPECT_TRUE(QFileInfo::exists(context().paths.MailInPath + u"/54321001.A12"_s));
  // The archive unpacked is kept with the mail taken in; the broken one is set aside for a look.
  EXPECT_TRUE(inOld(u"12345001.A12"_s));
  EXPECT_FALSE(inRcv(u"12345001.A12"_s));
  EXPECT_TRUE(QFileInfo::exists(f_.damaged + u"/12345002.A12"_s));
  EXPECT_EQ(QDir(f_.rcv).entryList(QDir::Files), QStringList{u"12345001.H12"_s});
  EXPECT_EQ(AutoMail(u"12345"_s, entries()).takenIn, QStringList{u"12345001.H12"_s});
}

// A file refused for being cut short (no end line) waits to be corrected and taken in by hand.
// Its archive is not offered again, and the same archive coming again never unpacks over the
// correction; only an archive with a file not yet here counts as new mail.
TEST_F(MailArchiveTest, ACorrectedFileIsNeverUnpackedOverAndOnlyNewMailIsOffered) {
  const QString name = u"12345001.H12"_s;
  const QByteArray movement = mailLine(u"07"_s, u"1000"_s, {{u"TIK_NUM"_s, "0112345145"}, {u"ERECH_DT"_s, "20240115"}});
  const QByteArray cut = mailFile({movement}).chopped(QByteArray("END 000003\r\n").size());
  pack(u"12345001.A12"_s, {name}, cut);
  const QByteArray sent = read(context().paths.MailInPath + u"/12345001.A12"_s);
  ASSERT_EQ(PrepareMail(u"12345"_s).extracted, QStringList{name});
  EXPECT_TRUE(archivesWithNewMail(u"12345"_s).isEmpty());
  ASSERT_EQ(AutoMail(u"12345"_s, entries()).refusedNames, QStringList{name});

  const QByteArray corrected = mailFile({movement});
  test::writeFile(f_.rcv + u'/' + name, corrected);
  // The same archive comes again: it brings nothing new, and preparing it keeps the correction.
  test::writeFile(context().paths.MailInPath + u"/12345001.A12"_s, sent);
  EXPECT_TRUE(archivesWithNewMail(u"12345"_s).isEmpty());
  const MailPrepareResult again = PrepareMail(u"12345"_s);
  EXPECT_TRUE(again.extracted.isEmpty());
  EXPECT_EQ(again.keptWaiting, QStringList{name});
  EXPECT_EQ(read(f_.rcv + u'/' + name), corrected);
  EXPECT_FALSE(inRcv(u"12345001.A12"_s));

  pack(u"12345002.A12"_s, {u"12345002.H12"_s});
  EXPECT_EQ(archivesWithNewMail(u"12345"_s), QStringList{u"12345002.A12"_s});
  const ManualResult manual = ManualMail(name, QDate(2024, 1, 3));
  EXPECT_EQ(manual.read.status, MailReadStatus::TakenIn) << manual.read.message.toStdString();
  EXPECT_TRUE(inOld(name));
}

// A member whose name waits in the receiving folder is compared with the waiting file whole: one
// that differs from it only past its first 64 KB is kept and named, one of the same bytes is not.
TEST_F(MailArchiveTest, AWaitingFileIsComparedWithItsMemberWhole) {
  const QString name = u"12345001.H12"_s;
  QByteArrayList lines;
  for (int i = 1; i <= 400; ++i)
    lines << mailLine(u"20"_s, u"3000"_s,
                      {{u"HODA_NUM"_s, QByteArray::number(i)}, {u"TIK_NUM"_s, "0112345145"}});
  const QByteArray member = mailFile(lines);
  QByteArray changed = member;
  const qsizetype past = member.lastIndexOf("0112345145");
  ASSERT_GT(past, 65536);
  changed[past] = '9';
  const struct {
    const char* name;
    QByteArray waiting;
    QStringList kept;
  } cases[]{{"the same bytes", member, {}}, {"differing past the first 64 KB", changed, {name}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pack(u"12345001.A12"_s, {name}, member);
    test::writeFile(f_.rcv + u'/' + name, c.waiting);
    const MailPrepareResult r = PrepareMail(u"12345"_s);
    EXPECT_TRUE(r.extracted.isEmpty());
    EXPECT_EQ(r.keptWaiting, c.kept);
    EXPECT_TRUE(read(f_.rcv + u'/' + name) == c.waiting);
  }
}

// Two workstations prepare the mail at one moment. The second to come is told in Hebrew that
// another prepares, and changes nothing; a workstation that starts meanwhile leaves the first
// one's work folder alone; the first prepares as if it were alone. (Workstation 2 acts while
// workstation 1 waits for the archiver, which here waits to be let go before it unpacks.)
TEST_F(MailArchiveTest, TwoWorkstationsPreparingAtOneMomentDoNotMeet) {
  pack(u"12345001.A12"_s, {u"12345001.H12"_s});
  const QByteArray unpacking = path(u"unpacking"_s).toLocal8Bit(), letGo = path(u"let-go"_s).toLocal8Bit();
  archiverStandIn("if [ \"$1\" = e ]; then\n  touch '" + unpacking +
                  "'\n  for i in $(seq 100); do\n    [ -e '" + letGo +
                  "' ] && break\n    sleep 0.05\n  done\nfi\nexec \"$ARJ\" \"$@\"\n");
  test::SecondWorkstation second;
  QStringList foldersAtStart, foldersAfterStart;
  QString told;
  QTimer watch;
  watch.setInterval(20);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!QFileInfo::exists(QString::fromLocal8Bit(unpacking))) return;
    watch.stop();
    second.run([&] {
      foldersAtStart = workFolders();
      RemoveUnpackLeftovers();
      foldersAfterStart = workFolders();
      try {
        const MailPrepareResult r = PrepareMail(u"12345"_s);
        told = u"prepared too: %1"_s.arg(r.extracted.join(u' '));
      } catch (const GviaError& e) {
        told = e.description();
      }
    });
    test::writeFile(QString::fromLocal8Bit(letGo), {});
  });
  watch.start();

  const MailPrepareResult first = PrepareMail(u"12345"_s);
  ASSERT_FALSE(watch.isActive()) << "workstation 2 never acted";
  EXPECT_EQ(told, u"תחנה אחרת מכינה כעת את הדואר לקליטה. יש לנסות שוב כשתסיים."_s);
  EXPECT_EQ(foldersAtStart.size(), 1);
  EXPECT_EQ(foldersAfterStart, foldersAtStart);
  EXPECT_EQ(first.extracted, QStringList{u"12345001.H12"_s});
  EXPECT_TRUE(first.failures.isEmpty()) << first.failures.join(u'\n').toStdString();
  EXPECT_TRUE(read(f_.rcv + u"/12345001.H12"_s) == oneFile());
  EXPECT_TRUE(inOld(u"12345001.A12"_s));
  EXPECT_EQ(workFolders(), QStringList{});
}

// An archive whose mail files were all taken in brings nothing new when it is delivered again:
// it is not offered; one that also holds a file not taken in yet is.
TEST_F(MailArchiveTest, AnArchiveAllTakenInIsNotOfferedWhenDeliveredAgain) {
  const QString incoming = context().paths.MailInPath + u"/12345001.A12"_s;
  pack(u"12345001.A12"_s, {u"12345001.H12"_s});
  const QByteArray sent = read(incoming);
  ASSERT_EQ(PrepareMail(u"12345"_s).extracted, QStringList{u"12345001.H12"_s});
  ASSERT_EQ(AutoMail(u"12345"_s, entries()).takenIn, QStringList{u"12345001.H12"_s});
  ASSERT_FALSE(inRcv(u"12345001.H12"_s));

  test::writeFile(incoming, sent);
  EXPECT_TRUE(archivesWithNewMail(u"12345"_s).isEmpty());
  pack(u"12345002.A12"_s, {u"12345001.H12"_s, u"12345002.H12"_s});
  EXPECT_EQ(archivesWithNewMail(u"12345"_s), QStringList{u"12345002.A12"_s});
}

// After an office's file 999 its next archives bring new mail, though their numbers stand in
// HAK_F from before: the clean-up after a run keeps them in the receiving folder; an archive
// whose every file was taken in goes.
TEST_F(MailArchiveTest, TheCleanUpKeepsAnArchiveOfMailAfter999) {
  received(u"12"_s, 1, 999);
  pack(u"12345001.A12"_s, {u"12345001.H12"_s});
  pack(u"12345999.A12"_s, {u"12345999.H12"_s});
  for (const QString& name : {u"12345001.A12"_s, u"12345999.A12"_s})
    ASSERT_TRUE(QFile::rename(context().paths.MailInPath + u'/' + name, f_.rcv + u'/' + name));
  EXPECT_EQ(CleanUpArchives(u"12345"_s), 1);
  EXPECT_EQ(QDir(f_.rcv).entryList({u"*.A12"_s}, QDir::Files), QStringList{u"12345001.A12"_s});
}

// Before its 999 has come an office's next numbering may arrive: an archive of a number taken in
// that was never unpacked is new mail, offered for preparation and kept by the clean-up; the
// very archive unpacked before, delivered again, is neither.
TEST_F(MailArchiveTest, AnArchiveOfTheNextNumberingBeforeThe999IsOfferedAndKept) {
  received(u"12"_s, 1, 997);
  pack(u"12345998.A12"_s, {u"12345998.H12"_s});
  const QString incoming998 = context().paths.MailInPath + u"/12345998.A12"_s;
  const QByteArray sent = read(incoming998);
  ASSERT_EQ(PrepareMail(u"12345"_s).extracted, QStringList{u"12345998.H12"_s});
  ASSERT_EQ(AutoMail(u"12345"_s, entries()).takenIn, QStringList{u"12345998.H12"_s});
  test::writeFile(incoming998, sent);
  pack(u"12345001.A12"_s, {u"12345001.H12"_s});
  EXPECT_EQ(archivesWithNewMail(u"12345"_s), QStringList{u"12345001.A12"_s});
  for (const QString& name : {u"12345001.A12"_s, u"12345998.A12"_s})
    ASSERT_TRUE(QFile::rename(context().paths.MailInPath + u'/' + name, f_.rcv + u'/' + name));
  EXPECT_EQ(CleanUpArchives(u"12345"_s), 1);
  EXPECT_EQ(QDir(f_.rcv).entryList({u"*.A12"_s}, QDir::Files), QStringList{u"12345001.A12"_s});
}

// An archive whose packed byte was changed fails the archiver's check: it is named as damaged,
// to be asked for again, set aside and listed with the refused files, and no later preparation
// offers it; a good copy of it takes it off the list.
TEST_F(MailArchiveTest, ADamagedArchiveIsSetAsideAndAskedForAgain) {
  const QString archive = u"12345003.A01"_s;
  pack(archive, {u"12345003.H01"_s}, oneFile(), true);
  const QString incoming = context().paths.MailInPath + u'/' + archive;
  const QByteArray good = read(incoming);
  QByteArray damaged = good;
  const qsizetype packed = damaged.indexOf("START");
  ASSERT_GT(packed, 0);
  damaged[packed + 1] = 'X';
  test::writeFile(incoming, damaged);

  const MailPrepareResult r = PrepareMail(u"12345"_s);
  EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join(u'\n').toStdString();
  EXPECT_TRUE(r.extracted.isEmpty());
  ASSERT_EQ(r.damaged.size(), 1);
  EXPECT_EQ(r.damaged.first(),
            u"הארכיון 12345003.A01 פגום ולא נפתח (קוד יציאה 3). יש לבקש אותו שוב מלשכת ההוצאה לפועל."_s);
  EXPECT_FALSE(inRcv(archive));
  EXPECT_FALSE(inRcv(u"12345003.H01"_s));
  EXPECT_TRUE(QFileInfo::exists(f_.damaged + u'/' + archive));
  ASSERT_EQ(RefusedMailFiles().size(), 1);
  EXPECT_EQ(RefusedMailFiles().first().name, archive);
  EXPECT_TRUE(archivesWithNewMail(u"12345"_s).isEmpty());
  const MailPrepareResult later = PrepareMail(u"12345"_s);
  EXPECT_TRUE(later.damaged.isEmpty());
  EXPECT_TRUE(later.failures.isEmpty());

  test::writeFile(incoming, good);
  EXPECT_EQ(PrepareMail(u"12345"_s).extracted, QStringList{u"12345003.H01"_s});
  EXPECT_TRUE(RefusedMailFiles().isEmpty());
}

// A mail archive of a kilobyte whose member unpacks to more than any mail file (64 MB of
// zeros, which the archiver packs into about a kilobyte) is not unpacked: the archive is set
// aside with the damaged ones, to be asked for again, and nothing of it reaches the receiving
// folder. The limit is held to the size the listing gives unpacked, so the archiver is never
// asked to unpack it.
TEST_F(MailArchiveTest, AnArchiveWithAMemberBeyondAnyMailFileIsSetAsideUnpacked) {
  const QString work = path(u"pack"_s);
  QDir().mkpath(work);
  test::writeFile(work + u"/12345001.H12"_s, oneFile());
  {
    QFile large(work + u"/12345002.H12"_s);  // sparse: it takes no room on the disk
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    ASSERT_TRUE(large.resize(kMailFileLimit + 1));
  }
  const QString archive = u"12345002.A12"_s;
  ASSERT_EQ(RunProgram(u"arj"_s, {u"a"_s, context().paths.MailInPath + u'/' + archive,
                                  work + u"/12345001.H12"_s, work + u"/12345002.H12"_s, u"-e"_s, u"-y"_s})
                .exitCode,
            0);
  ASSERT_LT(QFileInfo(context().paths.MailInPath + u'/' + archive).size(), 8192);
  const QString calls = path(u"archiver-calls"_s);
  archiverStandIn("echo \"$1\" >> '" + calls.toLocal8Bit() + "'\nexec \"$ARJ\" \"$@\"\n");

  const MailPrepareResult r = PrepareMail(u"12345"_s);
  EXPECT_EQ(QString::fromLatin1(read(calls)), u"v\n"_s) << "the archiver was asked for more than its listing";
  const QString message =
      u"הארכיון 12345002.A12 לא נפתח: הקובץ 12345002.H12 שבו גדול מ-64 מגה-בתים, ואין קובץ דואר גדול כל כך. "
      u"יש "
      u"לבקש אותו שוב מלשכת ההוצאה לפועל."_s;
  EXPECT_EQ(r.damaged, QStringList{message});
  EXPECT_TRUE(r.extracted.isEmpty());
  EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join(u'\n').toStdString();
  EXPECT_EQ(QDir(f_.rcv).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{u".prepare.lock"_s, u"Damaged"_s}));
  EXPECT_TRUE(QFileInfo::exists(f_.damaged + u'/' + archive));
  ASSERT_EQ(RefusedMailFiles().size(), 1);
  EXPECT_EQ(RefusedMailFiles().first().reason, message);
}

// Should the archiver's listing give a size within the limit and the archiver write more, the
// file as written is held to the limit just the same. (The archiver here is a stand-in that
// lists 17 bytes and writes 64 MB and one.)
TEST_F(MailArchiveTest, AMemberLargerThanListedIsHeldToTheLimitAsWritten) {
  archiverStandIn(
      QByteArray("case \"$1\" in\n"
                 "v) printf '001) 12345003.H12\\n 11 UNIX             17         17 1.000 26-12-15 "
                 "13:28:22 -rw-r--r-- ---   0\\n' ;;\n"
                 "e) truncate -s ") +
      QByteArray::number(kMailFileLimit + 1) + " \"$4/12345003.H12\" ;;\nesac\n");
  test::writeFile(context().paths.MailInPath + u"/12345003.A12"_s, "an archive as the stand-in lists it");
  const MailPrepareResult r = PrepareMail(u"12345"_s);
  ASSERT_EQ(r.damaged.size(), 1);
  EXPECT_TRUE(
      r.damaged.first().startsWith(u"הארכיון 12345003.A12 לא נפתח: הקובץ 12345003.H12 שבו גדול מ-64"_s))
      << r.damaged.first().toStdString();
  EXPECT_TRUE(r.extracted.isEmpty());
  EXPECT_EQ(QDir(f_.rcv).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{u".prepare.lock"_s, u"Damaged"_s}));
}

TEST_F(MailIntakeTest, DumpsAreBuiltInOrderUntilOneIsRefused) {
  const QString d1 = path(u"COM12345.H01"_s), d2 = path(u"COM12345.H02"_s), d3 = path(u"COM12345.H03"_s);
  test::writeFile(d1, mailFile({mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, "0112345145"}}),
                                mailLine(u"20"_s, u"3000"_s, {{u"HODA_NUM"_s, "1"}})}));
  test::writeFile(d2, "no start\r\nEND\r\n");
  test::writeFile(d3, mailFile({mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, "0299999991"}})}));
  const QList<DumpResult> r = BuildFromDumps({d1, d2, d3});
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(r[0].status, MailReadStatus::TakenIn);
  EXPECT_EQ(r[1].status, MailReadStatus::NoStart);
  EXPECT_EQ(kont().scalar(u"SELECT group_concat(NUM) FROM TIK"_s).toString(), u"0112345145"_s);
  EXPECT_EQ(kont().scalar(u"SELECT TIK_NUM FROM HODAOT"_s).toString(), u"0100000000"_s);
  EXPECT_EQ(kont().scalar(u"SELECT count(*) FROM HAK_F"_s).toInt(), 0);
  EXPECT_EQ(kont().scalar(u"SELECT count(*) FROM AV"_s).toInt(), 0);
}

// The lock files of the dump build and of the mail preparation, with something else standing at
// their names (a folder, a link to the communication database): the office is told what stands
// there, not that another workstation builds or prepares; nothing is built, and the database
// the link points at is not held.
TEST_F(MailIntakeTest, ALockFileThatIsNotOneIsNamedNotTakenForAnotherWorkstation) {
  const QString dump = path(u"COM12345.H01"_s);
  test::writeFile(dump, mailFile({mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, "0112345145"}})}));
  const QString building = context().paths.KontDirPath + u"/.hakama.lock"_s;
  const QString preparing = f_.rcv + u"/.prepare.lock"_s;
  const auto build = [&] {
    const QList<DumpResult> r = BuildFromDumps({dump});
    return r.size() == 1 && r[0].status != MailReadStatus::TakenIn ? r[0].message : u"built"_s;
  };
  const auto prepare = [&] {
    try {
      PrepareMail(u"12345"_s);
      return u"prepared"_s;
    } catch (const GviaError& e) {
      return e.description();
    }
  };
  struct Case {
    const char* name;
    QString lock;
    std::function<QString()> run;
    bool folder;
  };
  const Case cases[] = {{"the build's, a folder", building, build, true},
                        {"the build's, a link to the database", building, build, false},
                        {"the preparation's, a folder", preparing, prepare, true},
                        {"the preparation's, a link to the database", preparing, prepare, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Database::closeAll();
    if (c.folder)
      ASSERT_TRUE(QDir().mkpath(c.lock));
    else
      ASSERT_TRUE(QFile::link(context().paths.KontMdbPath, c.lock));
    const QString said = c.run();
    EXPECT_TRUE(said.contains(c.lock) && said.contains(c.folder ? u"תיקייה"_s : u"קישור"_s)) << said.toStdString();
    EXPECT_FALSE(said.contains(u"תחנה אחרת מקימה כעת"_s) || said.contains(u"תחנה אחרת מכינה כעת"_s))
        << said.toStdString();
    EXPECT_EQ(test::otherStation(context().paths.KontMdbPath, u"UPDATE INFORM SET NAME = 'כהן'"_s), 1);
    if (c.folder)
      QDir(c.lock).removeRecursively();
    else
      QFile::remove(c.lock);
  }
  EXPECT_EQ(kont().scalar(u"SELECT count(*) FROM TIK"_s).toInt(), 0);
}

// A dump holds a whole office: it is written in steps, and another workstation saves between
// two of them. Cut short, the build goes on where it stopped when the dump is read again,
// writing no line twice. A dump with a field its column cannot hold is built, the field left
// empty and named among the warnings.
TEST_F(MailIntakeTest, ALongDumpLetsAnotherWorkstationSaveAndGoesOnWhereItWasCutShort) {
  test::SecondWorkstation second;
  const test::SmallImportSteps small(100);
  const int notices = 250;
  QByteArrayList lines;
  for (int i = 1; i <= notices; ++i)
    lines << mailLine(u"20"_s, u"3000"_s, {{u"HODA_NUM"_s, QByteArray::number(i)}, {u"TIK_NUM"_s, "0112345145"}});
  const QString dump = path(u"COM12345.H01"_s);
  test::writeFile(dump, mailFile(lines));
  bool saved = false;
  struct CutShort {};
  EXPECT_THROW(BuildFromDumps({dump},
                              [&](int line, int total) {
                                second.run([&] { kont().exec(u"INSERT INTO KVUTSOT (CODE, NAME) VALUES ('07', 'x')"_s); });
                                saved = true;
                                if (line < total) throw CutShort{};
                              }),
               CutShort);
  EXPECT_TRUE(saved);
  const int written = kont().scalar(u"SELECT count(*) FROM HODAOT"_s).toInt();
  EXPECT_GT(written, 0);
  EXPECT_LT(written, notices);

  const QList<DumpResult> r = BuildFromDumps({dump});
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0].status, MailReadStatus::TakenIn) << r[0].message.toStdString();
  EXPECT_EQ(kont().scalar(u"SELECT count(*) || '/' || count(DISTINCT HODA_NUM) FROM HODAOT"_s).toString(),
            u"%1/%1"_s.arg(notices));
  EXPECT_EQ(kont().scalar(u"SELECT count(*) FROM KVUTSOT WHERE CODE = '07'"_s).toInt(), 1);

  const QString bad = path(u"COM12345.H02"_s);
  lines.last() = mailLine(u"20"_s, u"3000"_s, {{u"HODA_NUM"_s, "x"}, {u"HODA_DT"_s, "20241340"}});
  test::writeFile(bad, mailFile(lines));
  const QList<DumpResult> built = BuildFromDumps({bad});
  ASSERT_EQ(built.size(), 1);
  EXPECT_EQ(built[0].status, MailReadStatus::TakenIn) << built[0].message.toStdString();
  EXPECT_EQ(kont().scalar(u"SELECT count(*) FROM HODAOT"_s).toInt(), 2 * notices);
  EXPECT_EQ(kont().scalar(u"SELECT count(*) FROM HODAOT WHERE trim(HODA_NUM) = 'x' AND HODA_DT IS NULL"_s).toInt(), 1);
  const QList<MailLineWarning> warnings = UnseenMailWarnings();
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_EQ(warnings[0].text(),
            u"אזהרה: בקובץ COM12345.H02 שורה %1 השדה HODA_DT מכיל ערך לא תקין \"20241340\". השדה נשאר ריק."_s.arg(
                notices));
}

// A dump of information lines cut after its third step goes on once from where it stopped, when
// it is read again: every line is written once, the file's running numbers with no gap and no
// repeat.
TEST_F(MailIntakeTest, ADumpCutAfterSeveralStepsGoesOnOnceFromWhereItStopped) {
  const test::SmallImportSteps small(50);
  const int items = 250;
  QByteArrayList lines;
  for (int i = 1; i <= items; ++i)
    lines << mailLine(u"21"_s, u"1000"_s,
                      {{u"TIK_NUM"_s, "0112345145"}, {u"SUG_MEIDA"_s, "01"},
                       {u"MIKUD"_s, QByteArray::number(i).rightJustified(5, '0')}});
  const QString dump = path(u"COM12345.H01"_s);
  test::writeFile(dump, mailFile(lines));
  int steps = 0;
  struct CutShort {};
  EXPECT_THROW(BuildFromDumps({dump},
                              [&](int, int) {
                                if (++steps == 3) throw CutShort{};
                              }),
               CutShort);
  const int written = kont().scalar(u"SELECT count(*) FROM MEIDA"_s).toInt();
  EXPECT_GE(written, 3);
  EXPECT_LT(written, items);

  const QList<DumpResult> r = BuildFromDumps({dump});
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0].status, MailReadStatus::TakenIn) << r[0].message.toStdString();
  EXPECT_EQ(kont()
                .scalar(u"SELECT count(*) || '/' || count(DISTINCT MIKUD) || '/' || count(DISTINCT RATZ_IN_TIK)"
                        " || '/' || max(RATZ_IN_TIK) FROM MEIDA WHERE TIK_NUM = '0112345145'"_s)
                .toString(),
            u"%1/%1/%1/%1"_s.arg(items));
}

// Two dumps of one name and one size (the same number of fixed-width lines) whose protocol
// rows have the same keys and other texts. The first is cut short; the second is built from
// its first line, every row of it arriving; the first, read again, no longer goes on where it
// was cut short (the second wrote over the rows before that), but is built from its first line.
TEST_F(MailIntakeTest, AnotherDumpOfTheSameNameAndSizeIsBuiltFromItsFirstLine) {
  const test::SmallImportSteps small(50);
  const QByteArray earlier = protocolDump(200, [](int) { return "AAAA"; });
  const QByteArray later = protocolDump(200, [](int) { return "BBBB"; });
  ASSERT_EQ(earlier.size(), later.size());
  const QString dump = path(u"COM12345.H01"_s);
  struct CutShort {};
  const auto cutShort = [&] {
    EXPECT_THROW(BuildFromDumps({dump},
                                [&](int line, int total) {
                                  if (line > 100 && line < total) throw CutShort{};
                                }),
                 CutShort);
  };
  const auto built = [&] {
    const QList<DumpResult> r = BuildFromDumps({dump});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].status, MailReadStatus::TakenIn) << r[0].message.toStdString();
  };

  test::writeFile(dump, earlier);
  cutShort();
  ASSERT_GT(protocolRows("AAAA"), 100);
  ASSERT_LT(protocolRows("AAAA"), 200);

  test::writeFile(dump, later);
  built();
  EXPECT_EQ(protocolRows("BBBB"), 200);

  test::writeFile(dump, earlier);
  built();
  EXPECT_EQ(protocolRows("AAAA"), 200);
  EXPECT_EQ(kont().scalar(u"SELECT count(*) FROM PROT"_s).toInt(), 200);
}

// The same for two dumps that are one for their first 64 KB: the second, read after the first
// was cut short past the lines where they part, is built from its first line, and none of its
// own lines is skipped.
TEST_F(MailIntakeTest, DumpsAlikeForTheirFirst64KbAreToldApart) {
  const test::SmallImportSteps small(50);
  const int parting = 260;
  const QByteArray earlier = protocolDump(400, [&](int i) { return i < parting ? "SAME" : "AAAA"; });
  const QByteArray later = protocolDump(400, [&](int i) { return i < parting ? "SAME" : "BBBB"; });
  ASSERT_EQ(earlier.size(), later.size());
  ASSERT_TRUE(earlier.left(65536) == later.left(65536));
  const QString dump = path(u"COM12345.H01"_s);
  test::writeFile(dump, earlier);
  struct CutShort {};
  EXPECT_THROW(BuildFromDumps({dump},
                              [&](int line, int) {
                                if (line > 300) throw CutShort{};
                              }),
               CutShort);
  ASSERT_GT(protocolRows("AAAA"), 300 - parting);

  test::writeFile(dump, later);
  const QList<DumpResult> r = BuildFromDumps({dump});
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0].status, MailReadStatus::TakenIn) << r[0].message.toStdString();
  EXPECT_EQ(protocolRows("BBBB"), 400 - parting + 1);
  EXPECT_EQ(protocolRows("AAAA"), 0);
}

// In keep-out mode (only the office's own files are kept) a full dump files the records of the
// office's own files, whole, and nothing of the others. A file is the office's own by an
// identity number of the ID list, or by the search name in the names of a creditor (04) or of a
// debtor (02), each read from the name columns of its own record; the name in another column
// makes no file the office's own.
TEST_F(MailIntakeTest, InKeepOutModeADumpFilesTheOfficesOwnFiles) {
  storeKeepOut(true, u"כהן"_s);
  kont().exec(u"INSERT INTO IDLIST (ID) VALUES ('012345678')"_s);
  const QByteArray name = test::dos(u"ןהכ"_s);  // the search name as the mail writes it
  const auto party = [](const char* type, const char* number, const QString& column,
                        const QByteArray& value) {
    return mailLine(QString::fromLatin1(type), u"1000"_s,
                    {{u"NUM_TIK"_s, number}, {u"NUM"_s, "01"}, {column, value}});
  };
  const struct {
    const char* name;
    const char* number;
    QByteArray party;
    const char* rows;  // the file, its creditors, its debtors, its notices
  } cases[]{
      {"a debtor of the ID list", "0100000001", party("02", "0100000001", u"ID"_s, "012345678"), "1/1/1/1"},
      {"a debtor not on the list", "0100000002", party("02", "0100000002", u"ID"_s, "987654321"), "0/0/0/0"},
      {"a creditor's first name", "0100000003", party("04", "0100000003", u"F_NAME"_s, name), "1/2/0/1"},
      {"the end of a debtor's last name", "0100000004",
       party("02", "0100000004", u"L_NAME"_s, QByteArray(12, ' ') + name), "1/1/1/1"},
      {"the name in a creditor's address", "0100000005", party("04", "0100000005", u"ADDRES"_s, name),
       "0/0/0/0"},
  };
  QByteArrayList lines;
  int notice = 0;
  for (const auto& c : cases)
    lines << mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, c.number}}) << c.party
          << mailLine(u"04"_s, u"1000"_s,
                      {{u"NUM_TIK"_s, c.number}, {u"NUM"_s, "02"}, {u"ID"_s, "555555555"}})
          << mailLine(u"20"_s, u"3000"_s,
                      {{u"HODA_NUM"_s, QByteArray::number(++notice)}, {u"TIK_NUM"_s, c.number}});
  const QString dump = path(u"COM12345.H01"_s);
  test::writeFile(dump, mailFile(lines));

  const QList<DumpResult> r = BuildFromDumps({dump});
  ASSERT_EQ(r.size(), 1);
  ASSERT_EQ(r[0].status, MailReadStatus::TakenIn) << r[0].message.toStdString();
  for (const auto& c : cases)
    EXPECT_EQ(kont()
                  .scalar(u"SELECT (SELECT count(*) FROM TIK WHERE NUM = ?) || '/' ||"
                          u" (SELECT count(*) FROM ZOCI WHERE NUM_TIK = ?) || '/' ||"
                          u" (SELECT count(*) FROM HAIAV WHERE NUM_TIK = ?) || '/' ||"
                          u" (SELECT count(*) FROM HODAOT WHERE TIK_NUM = ?)"_s,
                          QVariantList(4, QString::fromLatin1(c.number)))
                  .toString(),
              QString::fromLatin1(c.rows))
        << c.name;
}

// An office long in identity-list mode switches keep-out on. The daily mail then brings a
// payment and a notice of its client's file, held long since, with no creditor or debtor line;
// and a payment of a co-creditor file whose client is its second creditor: both are filed as
// before. The payments of a held file of no listed party are kept out, and the run names them.
TEST_F(MailIntakeTest, KeepOutSwitchedOnStillFilesTheUpdatesOfTheOfficesHeldFiles) {
  kont().exec(u"INSERT INTO IDLIST (ID) VALUES ('012345678')"_s);
  kont().exec(u"INSERT INTO TIK (NUM) VALUES ('1212345145'), ('1212345146'), ('1299999991')"_s);
  kont().exec(u"INSERT INTO HAIAV (NUM_TIK, NUM, ID) VALUES ('1212345145', '01', '012345678'), "
              u"('1299999991', '01', '555555555')"_s);
  kont().exec(u"INSERT INTO ZOCI (NUM_TIK, NUM, ID) VALUES ('1212345146', '01', '987654321'), "
              u"('1212345146', '02', '012345678')"_s);
  storeKeepOut(true);
  const auto payment = [](const char* tik, const char* day) {
    return mailLine(u"07"_s, u"1000"_s, {{u"TIK_NUM"_s, tik}, {u"ERECH_DT"_s, day}, {u"SCHUM"_s, "000000000050000"}});
  };
  test::writeFile(f_.rcv + u"/12345001.H12"_s,
                  mailFile({payment("1212345145", "20240115"),
                            mailLine(u"20"_s, u"3000"_s, {{u"HODA_NUM"_s, "00000001"}, {u"TIK_NUM"_s, "1212345145"}}),
                            payment("1212345146", "20240115"), payment("1299999991", "20240115"),
                            payment("1299999991", "20240116")}));
  const IntakeRun run = AutoMail(u"12345"_s, entries());
  ASSERT_EQ(run.takenIn, QStringList{u"12345001.H12"_s});
  const auto stored = [&](const char* tik) {
    return kont()
        .scalar(u"SELECT (SELECT count(*) FROM TNHSH WHERE TIK_NUM = ?) || '/' || "
                u"(SELECT count(*) FROM HODAOT WHERE TIK_NUM = ?)"_s,
                QVariantList(2, QString::fromLatin1(tik)))
        .toString();
  };
  EXPECT_EQ(stored("1212345145"), u"1/1"_s);
  EXPECT_EQ(stored("1212345146"), u"1/0"_s);
  EXPECT_EQ(stored("1299999991"), u"0/0"_s);
  ASSERT_EQ(run.keptOut.size(), 1);
  EXPECT_EQ(run.keptOut[0].tik, u"1299999991"_s);
  EXPECT_EQ(run.keptOut[0].lines, 2);
}

// A mail file read again after Shift+F11 stepped its number back records the number again and
// says that its records were stored before; a corrected file sent under that number (other
// bytes) is new mail, and is stored.
TEST_F(MailIntakeTest, AMailFileReadAgainAfterASteppedBackNumberIsStoredOnceUnlessItChanged) {
  const QString name = u"12345001.H12"_s;
  const auto notice = [&](const QByteArray& number, const QByteArray& sum) {
    test::writeFile(
        f_.rcv + u'/' + name,
        mailFile({mailLine(u"20"_s, u"3000"_s,
                           {{u"HODA_NUM"_s, number}, {u"TIK_NUM"_s, "0112345145"}, {u"SCHOM"_s, sum}})}));
    return ReadMailFile(f_.rcv + u'/' + name, QDate(2024, 1, 2));
  };
  const auto total = [&] { return kont().scalar(u"SELECT total(SCHOM) FROM HODAOT"_s).toDouble(); };
  ASSERT_EQ(notice("00000001", "000000000050000").status, MailReadStatus::TakenIn);

  ASSERT_TRUE(StepBackOffice(u"12345"_s, u"12"_s, u"001"_s));
  const MailReadResult again = notice("00000001", "000000000050000");
  EXPECT_EQ(again.status, MailReadStatus::TakenIn);
  EXPECT_TRUE(again.message.contains(name) && again.message.contains(u"לא נשמרו"_s))
      << again.message.toStdString();
  EXPECT_EQ(total(), 500.0);
  EXPECT_TRUE(HakFHas(u"12345"_s, u"12"_s, u"001"_s));

  ASSERT_TRUE(StepBackOffice(u"12345"_s, u"12"_s, u"001"_s));
  const MailReadResult corrected = notice("00000002", "000000000070000");
  EXPECT_EQ(corrected.status, MailReadStatus::TakenIn);
  EXPECT_TRUE(corrected.message.isEmpty()) << corrected.message.toStdString();
  EXPECT_EQ(total(), 1200.0);
}

// In keep-out mode the notices to the office itself, which name no file (the day's
// bank-transfer summary, another office notice), are stored like the office's own files'
// lines, by the daily intake and by the build from dumps alike; another's file is not.
TEST_F(MailIntakeTest, InKeepOutModeTheOfficesOwnNoticesAreStored) {
  storeKeepOut(true);
  kont().exec(u"INSERT INTO IDLIST (ID) VALUES ('012345678')"_s);
  const QByteArray lines = mailFile(
      {mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, "1212345145"}}),
       mailLine(u"02"_s, u"1000"_s, {{u"NUM_TIK"_s, "1212345145"}, {u"NUM"_s, "01"}, {u"ID"_s, "012345678"}}),
       mailLine(u"20"_s, u"3000"_s, {{u"HODA_NUM"_s, "00000001"}, {u"TIK_NUM"_s, "1212345145"}}),
       mailLine(u"20"_s, u"3000"_s, {{u"HODA_NUM"_s, "00000002"}, {u"TIK_NUM"_s, "1299999991"}}),
       mailLine(u"20"_s, u"1450"_s, {{u"HODA_NUM"_s, "00000003"}, {u"SCHOM"_s, "000000000123400"}}),
       mailLine(u"20"_s, u"3000"_s, {{u"HODA_NUM"_s, "00000004"}})});
  const struct {
    const char* name;
    std::function<bool()> takeIn;
  } cases[] = {
      {"a mail file",
       [&] {
         test::writeFile(f_.rcv + u"/12345001.H12"_s, lines);
         return ReadMailFile(f_.rcv + u"/12345001.H12"_s, QDate(2024, 1, 2)).status ==
                MailReadStatus::TakenIn;
       }},
      {"a full dump",
       [&] {
         test::writeFile(path(u"COM12345.H12"_s), lines);
         const QList<DumpResult> r = BuildFromDumps({path(u"COM12345.H12"_s)});
         return r.size() == 1 && r[0].status == MailReadStatus::TakenIn;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kont().exec(u"DELETE FROM HODAOT"_s);
    ASSERT_TRUE(c.takeIn());
    const Recordset notices =
        kont().query(u"SELECT HODA_NUM, TIK_NUM, SCHOM FROM HODAOT ORDER BY HODA_NUM"_s);
    QStringList stored;
    for (const QVariantList& row : notices.rows())
      stored << row[0].toString() + u'|' + row[1].toString() + u'|' + row[2].toString();
    EXPECT_EQ(stored, (QStringList{u"00000001|1212345145|0"_s, u"00000003|ריכוז ליום|1234"_s,
                                   u"00000004|1200000000|0"_s}));
  }
}

// Keep-out chosen while the identity list is empty (no number, no search name, no party marked
// "X"): the list tells no file the office's, so keep-out does not hold and the day's mail and a
// dump are filed whole. A new file with its parties and a notice is stored before its mail file is
// archived as taken in.
TEST_F(MailIntakeTest, KeepOutOverAnEmptyListFilesTheWholeMail) {
  storeKeepOut(true);
  const QByteArray lines = mailFile(
      {mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, "1212345145"}}),
       mailLine(u"04"_s, u"1000"_s, {{u"NUM_TIK"_s, "1212345145"}, {u"NUM"_s, "01"}, {u"ID"_s, "510000000"}}),
       mailLine(u"02"_s, u"1000"_s, {{u"NUM_TIK"_s, "1212345145"}, {u"NUM"_s, "01"}, {u"ID"_s, "012345678"}}),
       mailLine(u"20"_s, u"3000"_s, {{u"HODA_NUM"_s, "00000001"}, {u"TIK_NUM"_s, "1212345145"}})});
  const auto stored = [&] {
    return kont()
        .scalar(u"SELECT (SELECT count(*) FROM TIK WHERE NUM = ?) || '/' ||"
                u" (SELECT count(*) FROM ZOCI WHERE NUM_TIK = ?) || '/' ||"
                u" (SELECT count(*) FROM HAIAV WHERE NUM_TIK = ?) || '/' ||"
                u" (SELECT count(*) FROM HODAOT WHERE TIK_NUM = ?)"_s,
                QVariantList(4, u"1212345145"_s))
        .toString();
  };
  test::writeFile(f_.rcv + u"/12345001.H12"_s, lines);
  const IntakeRun run = AutoMail(u"12345"_s, entries());
  ASSERT_EQ(run.takenIn, QStringList{u"12345001.H12"_s});
  EXPECT_TRUE(inOld(u"12345001.H12"_s));
  EXPECT_EQ(stored(), u"1/1/1/1"_s);
  EXPECT_TRUE(run.keptOut.isEmpty());

  for (const char* table : {"TIK", "ZOCI", "HAIAV", "HODAOT"}) kont().exec(u"DELETE FROM %1"_s.arg(table));
  test::writeFile(path(u"COM12345.H12"_s), lines);
  const QList<DumpResult> dump = BuildFromDumps({path(u"COM12345.H12"_s)});
  ASSERT_EQ(dump.size(), 1);
  ASSERT_EQ(dump[0].status, MailReadStatus::TakenIn) << dump[0].message.toStdString();
  EXPECT_EQ(stored(), u"1/1/1/1"_s);
}

// A mail file read in keep-out mode leaves out a file of no listed party. Its creditor's number
// is then added to the list and the file's number stepped back: read again, it stores the lines
// left out, once, and nothing of the lines stored the first time a second time; read again once
// more, nothing. A full dump built again alike.
TEST_F(MailIntakeTest, AMailFileReadAgainAfterTheListChangedStoresWhatKeepOutLeftOut) {
  storeKeepOut(true);
  kont().exec(u"INSERT INTO IDLIST (ID) VALUES ('012345678')"_s);
  const QByteArray lines = mailFile(
      {mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, "1212345145"}}),
       mailLine(u"02"_s, u"1000"_s, {{u"NUM_TIK"_s, "1212345145"}, {u"NUM"_s, "01"}, {u"ID"_s, "012345678"}}),
       mailLine(u"20"_s, u"3000"_s,
                {{u"HODA_NUM"_s, "00000001"}, {u"TIK_NUM"_s, "1212345145"}, {u"SCHOM"_s, "000000000050000"}}),
       mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, "1299999991"}}),
       mailLine(u"04"_s, u"1000"_s, {{u"NUM_TIK"_s, "1299999991"}, {u"NUM"_s, "01"}, {u"ID"_s, "510000000"}}),
       mailLine(u"20"_s, u"3000"_s,
                {{u"HODA_NUM"_s, "00000002"}, {u"TIK_NUM"_s, "1299999991"}, {u"SCHOM"_s, "000000000070000"}})});
  const auto stored = [&] {
    return kont()
        .scalar(u"SELECT (SELECT count(*) FROM TIK) || '/' || (SELECT count(*) FROM ZOCI) || '/' ||"
                u" (SELECT count(*) FROM HAIAV) || '/' || (SELECT CAST(total(SCHOM) AS INTEGER) FROM HODAOT)"_s)
        .toString();
  };
  const auto takeIn = [&] {
    test::writeFile(f_.rcv + u"/12345001.H12"_s, lines);
    return AutoMail(u"12345"_s, entries());
  };
  const auto events = [&] { return kont().scalar(u"SELECT count(*) FROM AV"_s).toInt(); };
  ASSERT_EQ(takeIn().takenIn, QStringList{u"12345001.H12"_s});
  EXPECT_EQ(stored(), u"1/0/1/500"_s);
  const int eventRows = events();

  kont().exec(u"INSERT INTO IDLIST (ID) VALUES ('510000000')"_s);
  ASSERT_TRUE(StepBackOffice(u"12345"_s, u"12"_s, u"001"_s));
  ASSERT_EQ(takeIn().takenIn, QStringList{u"12345001.H12"_s});
  EXPECT_EQ(stored(), u"2/1/1/1200"_s);
  EXPECT_EQ(events(), eventRows);
  EXPECT_TRUE(inOld(u"12345001.H12"_s));

  ASSERT_TRUE(StepBackOffice(u"12345"_s, u"12"_s, u"001"_s));
  ASSERT_EQ(takeIn().takenIn, QStringList{u"12345001.H12"_s});
  EXPECT_EQ(stored(), u"2/1/1/1200"_s);

  // The same lines as a full dump, built under keep-out, then again once the list names the file.
  for (const char* table : {"TIK", "ZOCI", "HAIAV", "HODAOT", "TIKIM_TO_ZOCI"})
    kont().exec(u"DELETE FROM %1"_s.arg(table));
  kont().exec(u"DELETE FROM IDLIST WHERE ID = '510000000'"_s);
  test::writeFile(path(u"COM12345.H12"_s), lines);
  const auto build = [&] {
    const QList<DumpResult> r = BuildFromDumps({path(u"COM12345.H12"_s)});
    return r.size() == 1 ? r[0].status : MailReadStatus::Failed;
  };
  ASSERT_EQ(build(), MailReadStatus::TakenIn);
  EXPECT_EQ(stored(), u"1/0/1/500"_s);
  EXPECT_EQ(build(), MailReadStatus::AlreadyTakenIn);  // nothing else left out would pass
  EXPECT_EQ(stored(), u"1/0/1/500"_s);
  kont().exec(u"INSERT INTO IDLIST (ID) VALUES ('510000000')"_s);
  ASSERT_EQ(build(), MailReadStatus::TakenIn);
  EXPECT_EQ(stored(), u"2/1/1/1200"_s);
  EXPECT_EQ(build(), MailReadStatus::AlreadyTakenIn);
  EXPECT_EQ(stored(), u"2/1/1/1200"_s);
}

// A mail file taken in under keep-out before the intake noted what keep-out left out: the list
// was emptied after file A's creditor had put it among the office's files (TIKIM_TO_ZOCI), so the
// reading stored A and the day's summary, left out every line of file B, noting nothing, and
// warned of file C's only line, left out for a value date that is no date. Its number stepped
// back, it is read again: B's parties and notice are stored once, A, the summary, the events and
// C's warning not a second time, and the message names B; read again once more,
// nothing. A full dump built so alike, while the list names A's debtor only and then B's creditor
// too.
TEST_F(MailIntakeTest, MailTakenInUnderKeepOutWithoutANoteStoresTheFilesItLeftOutWhenReadAgain) {
  storeKeepOut(true);
  const QByteArrayList lines{
      mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, "1212345145"}}),
      mailLine(u"02"_s, u"1000"_s, {{u"NUM_TIK"_s, "1212345145"}, {u"NUM"_s, "01"}, {u"ID"_s, "012345678"}}),
      mailLine(u"20"_s, u"3000"_s,
               {{u"HODA_NUM"_s, "00000001"}, {u"TIK_NUM"_s, "1212345145"}, {u"SCHOM"_s, "000000000050000"}}),
      mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, "1299999991"}}),
      mailLine(u"04"_s, u"1000"_s, {{u"NUM_TIK"_s, "1299999991"}, {u"NUM"_s, "01"}, {u"ID"_s, "510000000"}}),
      mailLine(u"02"_s, u"1000"_s, {{u"NUM_TIK"_s, "1299999991"}, {u"NUM"_s, "01"}, {u"ID"_s, "033333333"}}),
      mailLine(u"20"_s, u"3000"_s,
               {{u"HODA_NUM"_s, "00000002"}, {u"TIK_NUM"_s, "1299999991"}, {u"SCHOM"_s, "000000000070000"}}),
      mailLine(u"20"_s, u"1450"_s, {{u"HODA_NUM"_s, "00000003"}, {u"SCHOM"_s, "000000000123400"}}),
      mailLine(u"07"_s, u"1000"_s, {{u"TIK_NUM"_s, "1388888881"}, {u"ERECH_DT"_s, "20240931"}})};
  const QByteArray bytes = mailFile(lines);
  // TIK/ZOCI/HAIAV/HODAOT rows of a file; "ריכוז ליום" the day's summary.
  const auto stored = [&](const QString& tik) {
    return kont()
        .scalar(
            u"SELECT (SELECT count(*) FROM TIK WHERE NUM = ?) || '/' ||"
            u" (SELECT count(*) FROM ZOCI WHERE NUM_TIK = ?) || '/' ||"
            u" (SELECT count(*) FROM HAIAV WHERE NUM_TIK = ?) || '/' ||"
            u" (SELECT count(*) FROM HODAOT WHERE TIK_NUM = ?)"_s,
            QVariantList(4, tik))
        .toString();
  };
  const auto figures = [&] {
    return u"A %1, B %2, summary %3, events %4, warnings %5"_s
        .arg(stored(u"1212345145"_s), stored(u"1299999991"_s), stored(u"ריכוז ליום"_s))
        .arg(kont().scalar(u"SELECT count(*) FROM AV"_s).toInt())
        .arg(kont().scalar(u"SELECT count(*) FROM MAIL_WARNINGS"_s).toInt());
  };
  // What that reading left: A's lines and the summary stored, C's line warned of, an event row
  // for each run of lines of the mail file, the file recorded as taken in by its contents.
  const auto plantOldReading = [&](QChar kind, const QString& name, const QString& path) {
    const Database db = kont();
    db.exec(u"INSERT INTO TIKIM_TO_ZOCI (TIK_NUM) VALUES ('1212345145')"_s);
    MailRecordReader reader(db);
    reader.MailOffice = u"12"_s;
    for (const int i : {0, 1, 2, 7}) reader.ReadMailLine(lines[i]);
    reader.ReadMailLine(lines[8]);
    NoteMailLineWarnings(db, name, u"12"_s, kind == u'H' ? u"001"_s : QString(), 9, kMailLineWidth,
                         reader.lineProblems());
    if (kind == u'H') {
      AvWriter events(db, QDate(2024, 1, 2), u"12"_s, u"001"_s);
      events.insert(u"1212345145"_s, u"1000"_s, 1, {u"01"_s, u"02"_s});
      events.insert(u"1212345145"_s, u"3000"_s, 3, {u"20"_s});
      events.insert(u"1299999991"_s, u"1000"_s, 4, {u"01"_s, u"04"_s, u"02"_s});
      events.insert(u"1299999991"_s, u"3000"_s, 7, {u"20"_s});
      events.insert(QString(), u"1450"_s, 8, {u"20"_s});
      events.insert(u"1388888881"_s, u"1000"_s, 9, {u"07"_s});
    }
    NoteMailTaken(db, kind, name, FileDigest(path));
  };

  // The daily mail: archived, its number recorded, then stepped back and read again.
  const QString name = u"12345001.H12"_s;
  QDir().mkpath(f_.old);
  test::writeFile(f_.old + u'/' + name, bytes);
  received(u"12"_s, 1, 1);
  plantOldReading(u'H', name, f_.old + u'/' + name);
  const QString before = u"A 1/0/1/1, B 0/0/0/0, summary 0/0/0/1, events 6, warnings 1"_s;
  ASSERT_EQ(figures(), before);
  const auto takeIn = [&] {
    EXPECT_TRUE(StepBackOffice(u"12345"_s, u"12"_s, u"001"_s));
    test::writeFile(f_.rcv + u'/' + name, bytes);
    return AutoMail(u"12345"_s, entries());
  };
  const QString after = u"A 1/0/1/1, B 1/1/1/1, summary 0/0/0/1, events 6, warnings 1"_s;
  IntakeRun run = takeIn();
  ASSERT_EQ(run.takenIn, QStringList{name});
  EXPECT_EQ(figures(), after);
  ASSERT_EQ(run.readAgain.size(), 1);
  EXPECT_TRUE(run.readAgain[0].contains(u"12-99999-99-1: 4 שורות"_s)) << run.readAgain[0].toStdString();
  EXPECT_TRUE(inOld(name));
  run = takeIn();
  ASSERT_EQ(run.takenIn, QStringList{name});
  EXPECT_EQ(figures(), after);
  ASSERT_EQ(run.readAgain.size(), 1);
  EXPECT_TRUE(run.readAgain[0].contains(u"לא נשמרו פעם שנייה"_s)) << run.readAgain[0].toStdString();

  // A full dump: B's creditor is not on the list when it is picked again, then is.
  for (const char* table : {"TIK", "ZOCI", "HAIAV", "HODAOT", "TIKIM_TO_ZOCI", "AV", "MAIL_WARNINGS"})
    kont().exec(u"DELETE FROM %1"_s.arg(table));
  kont().exec(u"INSERT INTO IDLIST (ID) VALUES ('012345678')"_s);
  const QString dump = path(u"COM12345.H12"_s);
  test::writeFile(dump, bytes);
  plantOldReading(u'D', u"COM12345.H12"_s, dump);
  const auto build = [&] {
    const QList<DumpResult> r = BuildFromDumps({dump});
    return r.size() == 1 ? r[0] : DumpResult{};
  };
  const QString dumpBefore = u"A 1/0/1/1, B 0/0/0/0, summary 0/0/0/1, events 0, warnings 1"_s;
  EXPECT_EQ(build().status, MailReadStatus::AlreadyTakenIn);
  EXPECT_EQ(figures(), dumpBefore);
  kont().exec(u"INSERT INTO IDLIST (ID) VALUES ('510000000')"_s);
  const DumpResult again = build();
  ASSERT_EQ(again.status, MailReadStatus::TakenIn) << again.message.toStdString();
  EXPECT_EQ(again.lines, 4);
  EXPECT_TRUE(again.message.contains(u"12-99999-99-1: 4 שורות"_s)) << again.message.toStdString();
  const QString dumpAfter = u"A 1/0/1/1, B 1/1/1/1, summary 0/0/0/1, events 0, warnings 1"_s;
  EXPECT_EQ(figures(), dumpAfter);
  EXPECT_EQ(build().status, MailReadStatus::AlreadyTakenIn);
  EXPECT_EQ(figures(), dumpAfter);
}

// A mail file taken in whole, one of whose files the office deleted since: read again after its
// number stepped back, the file's lines are not stored again, as its note says nothing was left
// out of it.
TEST_F(MailIntakeTest, AFileDeletedSinceItsMailWasTakenInIsNotStoredWhenTheMailIsReadAgain) {
  const QString name = u"12345001.H12"_s;
  const auto takeIn = [&] {
    test::writeFile(
        f_.rcv + u'/' + name,
        mailFile(
            {mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, "1212345145"}}),
             mailLine(u"02"_s, u"1000"_s,
                      {{u"NUM_TIK"_s, "1212345145"}, {u"NUM"_s, "01"}, {u"ID"_s, "012345678"}}),
             mailLine(u"20"_s, u"3000"_s, {{u"HODA_NUM"_s, "00000001"}, {u"TIK_NUM"_s, "1212345145"}})}));
    return ReadMailFile(f_.rcv + u'/' + name, QDate(2024, 1, 2));
  };
  const auto stored = [&] {
    return kont()
        .scalar(
            u"SELECT (SELECT count(*) FROM TIK) || '/' || (SELECT count(*) FROM HAIAV) || '/' ||"
            u" (SELECT count(*) FROM HODAOT)"_s)
        .toString();
  };
  ASSERT_EQ(takeIn().status, MailReadStatus::TakenIn);
  ASSERT_EQ(stored(), u"1/1/1"_s);
  for (const char* table : {"TIK", "HAIAV", "HODAOT"}) kont().exec(u"DELETE FROM %1"_s.arg(table));
  ASSERT_TRUE(StepBackOffice(u"12345"_s, u"12"_s, u"001"_s));
  const MailReadResult again = takeIn();
  EXPECT_EQ(again.status, MailReadStatus::TakenIn);
  EXPECT_TRUE(again.readBefore);
  EXPECT_EQ(stored(), u"0/0/0"_s);
}

// The office works by its search name, no identity number listed: a mail brings a new file whose
// creditor bears the name. The file is the office's by the marking after the intake as by the
// filter that took it in, with keep-out and without; a file of no one of the office's is marked.
TEST_F(MailIntakeTest, AFileTheSearchNameTookInStaysTheOfficesAfterTheMarking) {
  kont().exec(u"INSERT INTO TIK (NUM) VALUES ('1299999991')"_s);
  kont().exec(u"INSERT INTO ZOCI (NUM_TIK, NUM, ID, L_NAME) VALUES ('1299999991', '01', '555555555', 'לוי')"_s);
  int mis = 0;
  for (const bool keepOut : {true, false}) {
    SCOPED_TRACE(keepOut ? "keep-out" : "all mail filed");
    storeKeepOut(keepOut, u"כהן"_s);
    const QByteArray tik = keepOut ? "1212345145" : "1212345146";
    test::writeFile(f_.rcv + u'/' + mailFileNameOf(u"12345"_s, ++mis, 12),
                    mailFile({mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, tik}}),
                              mailLine(u"04"_s, u"1000"_s,
                                       {{u"NUM_TIK"_s, tik}, {u"NUM"_s, "01"}, {u"ID"_s, "510000000"},
                                        {u"L_NAME"_s, test::dos(u"ןהכ קנב"_s)}}),
                              mailLine(u"20"_s, u"3000"_s, {{u"HODA_NUM"_s, "00000001"}, {u"TIK_NUM"_s, tik}})}));
    ASSERT_EQ(AutoMail(u"12345"_s, entries()).takenIn.size(), 1);
    ApplyWorkMode();
    const Recordset marks = kont().query(u"SELECT NUM, ifnull(SIMON, '-') FROM TIK ORDER BY NUM"_s);
    QStringList got;
    for (const QVariantList& row : marks.rows()) got << row[0].toString() + u'=' + row[1].toString();
    EXPECT_EQ(got.filter(QString::fromLatin1(tik)), QStringList{QString::fromLatin1(tik) + u"=-"_s});
    EXPECT_EQ(got.filter(u"1299999991"_s), QStringList{u"1299999991=Z"_s});
    EXPECT_EQ(kont().scalar(u"SELECT count(*) FROM HODAOT WHERE TIK_NUM = ?"_s, {QString::fromLatin1(tik)}).toInt(), 1);
  }
}

// The keep-out switches and the search name are the office's, kept in the communication
// settings row: a workstation open since the morning takes in mail, builds from dumps and marks
// files by them as another workstation saved them since, not as it read them when it started.
TEST_F(MailIntakeTest, MailIsTakenInByTheWorkModeAnotherWorkstationSavedSince) {
  kont().exec(u"INSERT INTO IDLIST (ID) VALUES ('012345678')"_s);
  const QByteArray cohen = test::dos(u"ןהכ"_s);
  // A file whose only debtor is of no listed identity number, named Cohen.
  const auto mail = [&](const char* tik) {
    return mailFile({mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, tik}}),
                     mailLine(u"02"_s, u"1000"_s,
                              {{u"NUM_TIK"_s, tik}, {u"NUM"_s, "01"}, {u"ID"_s, "555555555"},
                               {u"L_NAME"_s, cohen}})});
  };
  const struct {
    const char* name;
    bool keepOutAtStart;
    bool keepOutNow;  // as the other workstation saved it
    QString nameNow;
    bool stored;
  } cases[]{
      {"keep-out switched off", true, false, {}, true},
      {"the search name added", true, true, u"כהן"_s, true},
      {"keep-out switched on", false, true, {}, false},
  };
  int mis = 0;
  char tik[] = "1299999990";
  for (const auto& c : cases) {
    for (const bool dump : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (dump ? " (dump)" : " (mail file)"));
      ++tik[9];
      // Loaded at this workstation's start, as stored then.
      storeKeepOut(c.keepOutAtStart);
      context().office.ByIdList = true;
      context().office.DoDelTikim = c.keepOutAtStart;
      context().office.ZociNameList.clear();
      storeKeepOut(c.keepOutNow, c.nameNow);  // saved at another workstation
      if (dump) {
        const QString path = this->path(u"COM12345.H%1"_s.arg(++mis, 2, 10, QChar(u'0')));
        test::writeFile(path, mail(tik));
        const QList<DumpResult> r = BuildFromDumps({path});
        ASSERT_EQ(r.size(), 1);
        ASSERT_EQ(r[0].status, MailReadStatus::TakenIn) << r[0].message.toStdString();
      } else {
        const QString path = f_.rcv + u'/' + mailFileNameOf(u"12345"_s, ++mis, 12);
        test::writeFile(path, mail(tik));
        ASSERT_EQ(ReadMailFile(path, QDate(2024, 1, 2)).status, MailReadStatus::TakenIn);
      }
      EXPECT_EQ(kont().scalar(u"SELECT count(*) FROM TIK WHERE NUM = ?"_s, {QString::fromLatin1(tik)}).toInt(),
                c.stored ? 1 : 0);
    }
  }

  // The files that take mail then are marked by the way saved now: none, once the office
  // works with all the files again.
  kont().exec(u"UPDATE INFORM SET BYIDLIST = 0, DO_DEL_TIKIM = 0"_s);
  context().office.ByIdList = true;
  ApplyWorkMode();
  EXPECT_EQ(kont().scalar(u"SELECT count(*) FROM TIK WHERE SIMON IS NOT NULL"_s).toInt(), 0);
}

}  // namespace
}  // namespace gvia
