#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "TestSupport.h"
#include "comm/transmit/RequestFiles.h"
#include "core/data/Database.h"
#include "core/data/FileLock.h"
#include "core/errors/GviaError.h"
#include "core/files/Processes.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class PrepareResetTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    context().paths.MailOutPath = path(u"mailout"_s);
    mainSql(u"DELETE FROM INFORM"_s);
    mainSql(u"INSERT INTO INFORM (Lisence) VALUES ('40517')"_s);
    kontSql(u"DELETE FROM INFORM"_s);
    kontSql(u"INSERT INTO INFORM (OD_NUM) VALUES ('40517')"_s);
    QDir().mkpath(snd());
    QDir().mkpath(old());
    QDir().mkpath(mailOut());
  }
  QString snd() { return context().paths.KontDirPath + u"/Snd"_s; }
  QString old() { return snd() + u"/Old"_s; }
  QString mailOut() { return context().paths.MailOutPath; }
  static void put(const QString& path, const QByteArray& bytes = "START FILE\r\nEND FILE\r\n") {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // A request file as a lock leaves it: in Snd, its number recorded.
  void waiting(const QString& name, const QByteArray& bytes = "START FILE\r\nEND FILE\r\n") {
    put(snd() + u'/' + name, bytes);
    kontSql(u"INSERT INTO YIZ_F (NAME, LISHKA, MIS) VALUES (?, ?, ?)"_s, {name.left(5), name.right(2), name.mid(5, 3)});
  }
  static QStringList files(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }
};

// Each waiting file is packed and its archive tested; the archives reach the mail folder and
// Snd/Old with a copy of the request file, and only then leave Snd. Another sender's files
// are not touched.
TEST_F(PrepareResetTest, PacksTestsCopiesThenRemoves) {
  if (FindProgram(u"arj"_s).isEmpty()) GTEST_SKIP() << "arj is not installed";
  waiting(u"40517012.O03"_s);
  waiting(u"40517001.O01"_s);
  put(snd() + u"/11111001.O03"_s);
  const PrepareResult result = PrepareRequestFiles(u"40517"_s, PrepareMode::KeepCopies);
  EXPECT_EQ(result.archives, (QStringList{u"40517001.B01"_s, u"40517012.B03"_s}));
  EXPECT_EQ(files(snd()), QStringList{u"11111001.O03"_s});
  EXPECT_EQ(files(mailOut()), (QStringList{u"40517001.B01"_s, u"40517012.B03"_s}));
  EXPECT_EQ(files(old()), (QStringList{u"40517001.B01"_s, u"40517001.O01"_s, u"40517012.B03"_s, u"40517012.O03"_s}));
  const ProgramRun test = RunProgram(FindProgram(u"arj"_s), {u"t"_s, mailOut() + u"/40517012.B03"_s});
  EXPECT_EQ(test.exitCode, 0) << test.output.toStdString();

  waiting(u"40517013.O03"_s);
  PrepareRequestFiles(u"40517"_s, PrepareMode::NoCopies);
  EXPECT_TRUE(QFile::exists(mailOut() + u"/40517013.B03"_s));
  EXPECT_TRUE(QFile::exists(old() + u"/40517013.B03"_s));
  EXPECT_FALSE(QFile::exists(old() + u"/40517013.O03"_s));
  EXPECT_FALSE(QFile::exists(snd() + u"/40517013.O03"_s));
}

// What locks cut short leave in Snd: only files whose number is recorded are packed. A pending
// file with a recorded number takes its name and goes out; one without is removed (its rows
// still wait); a file under its name whose number is not recorded stays and is named.
TEST_F(PrepareResetTest, PacksOnlyFilesWhoseNumberIsRecorded) {
  if (FindProgram(u"arj"_s).isEmpty()) GTEST_SKIP() << "arj is not installed";
  waiting(u"40517001.O03"_s);
  put(snd() + u"/40517002.O03"_s);  // number never recorded
  put(snd() + u"/40517002.O05.new"_s, "PENDING 002\r\n");
  kontSql(u"INSERT INTO YIZ_F (NAME, LISHKA, MIS) VALUES ('40517', '05', '002')"_s);
  put(snd() + u"/40517003.O05.new"_s);  // its lock never committed
  put(snd() + u"/11111004.O05.new"_s);  // another sender's
  const PrepareResult result = PrepareRequestFiles(u"40517"_s, PrepareMode::KeepCopies);
  EXPECT_EQ(result.archives, (QStringList{u"40517001.B03"_s, u"40517002.B05"_s}));
  EXPECT_EQ(result.unrecorded, QStringList{u"40517002.O03"_s});
  EXPECT_EQ(files(snd()), (QStringList{u"11111004.O05.new"_s, u"40517002.O03"_s}));
  EXPECT_EQ(files(mailOut()), (QStringList{u"40517001.B03"_s, u"40517002.B05"_s}));
  QFile copy(old() + u"/40517002.O05"_s);
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), "PENDING 002\r\n");

  // Nothing recorded waits: nothing is packed, the leftover is still named.
  const PrepareResult none = PrepareRequestFiles(u"40517"_s, PrepareMode::KeepCopies);
  EXPECT_TRUE(none.noFiles);
  EXPECT_EQ(none.unrecorded, QStringList{u"40517002.O03"_s});
}

// Two workstations preparing at once would pack into the same archive names in Snd, each
// removing "an archive left by a failed run" that the other is writing or about to copy out.
// While another workstation prepares, a preparation or a reset of the offices is refused and
// touches nothing; once that one is done, it runs.
TEST_F(PrepareResetTest, APreparationRunningElsewhereIsNotTrodOn) {
  if (FindProgram(u"arj"_s).isEmpty()) GTEST_SKIP() << "arj is not installed";
  waiting(u"40517001.O01"_s);
  const QString othersArchive = snd() + u"/40517001.B01"_s;
  put(othersArchive, "being packed at another workstation");
  {
    FileLock other(QFileInfo(snd()).absolutePath() + u"/.snd-prepare.lock"_s);
    ASSERT_TRUE(other.take(FileLock::Mode::Exclusive, 0));
    try {
      PrepareRequestFiles(u"40517"_s, PrepareMode::KeepCopies);
      ADD_FAILURE() << "prepared while another workstation prepares";
    } catch (const GviaError& e) {
      EXPECT_TRUE(e.description().contains(u"עמדה אחרת"_s)) << e.description().toStdString();
    }
    QFile archive(othersArchive);
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    EXPECT_EQ(archive.readAll(), "being packed at another workstation");
    // A reset meanwhile would remove the files the preparation is packing and sending on.
    EXPECT_THROW(ResetOutgoingOffice(QString::fromLatin1(kAllOfficesReset), OutgoingResetOptions{}), GviaError);
    EXPECT_TRUE(QFile::exists(othersArchive));
    EXPECT_TRUE(QFile::exists(snd() + u"/40517001.O01"_s));
    EXPECT_TRUE(files(mailOut()).isEmpty());
    EXPECT_TRUE(files(old()).isEmpty());
  }
  QFile::remove(othersArchive);
  EXPECT_EQ(PrepareRequestFiles(u"40517"_s, PrepareMode::KeepCopies).archives, QStringList{u"40517001.B01"_s});
  EXPECT_EQ(files(mailOut()), QStringList{u"40517001.B01"_s});
}

// arj failing at the second file, in each of the ways a pack can fail: nothing leaves Snd,
// nothing reaches the mail folder or Snd/Old, and no archive is left behind, also not the
// first file's sound one. A stub arj on the search path stands in for the real one.
TEST_F(PrepareResetTest, FailedPackOrTestLeavesEverythingWaiting) {
  struct Case {
    const char* name;
    const char* pack;  // what the stub does for "a" on the second archive
    const char* test;  // and for "t"
  };
  const Case cases[] = {
      {"pack exits with an error", "exit 2", ""},
      {"pack makes no archive", "exit 0", ""},
      {"test exits with an error", "", "exit 1"},
      {"test does not name the file", "", "echo 'Testing OK'; exit 0"},
  };
  const QString bin = path(u"bin"_s);
  QDir().mkpath(bin);
  const QByteArray searchPath = qgetenv("PATH");
  qputenv("PATH", bin.toLocal8Bit() + ':' + searchPath);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // "a -e -y ARCHIVE FILE" keeps the file's name as the archive; "t -y ARCHIVE" lists it.
    QFile stub(bin + u"/arj"_s);
    ASSERT_TRUE(stub.open(QIODevice::WriteOnly | QIODevice::Truncate));
    stub.write(QByteArray(R"sh(#!/bin/sh
case "$1" in
a) case "$4" in *.B03) )sh") + c.pack + R"sh( ;; esac
   echo "$5" > "$4" ;;
t) case "$3" in *.B03) )sh" + c.test + R"sh( ;; esac
   echo "Testing $(basename "$(cat "$3")") OK" ;;
esac
)sh");
    stub.close();
    stub.setPermissions(stub.permissions() | QFileDevice::ExeOwner);
    waiting(u"40517001.O01"_s);
    waiting(u"40517012.O03"_s);
    EXPECT_THROW(PrepareRequestFiles(u"40517"_s, PrepareMode::KeepCopies), GviaError);
    EXPECT_EQ(files(snd()), (QStringList{u"40517001.O01"_s, u"40517012.O03"_s}));
    EXPECT_TRUE(files(mailOut()).isEmpty());
    EXPECT_TRUE(files(old()).isEmpty());
  }
  qputenv("PATH", searchPath);
}

TEST_F(PrepareResetTest, EmptyMailFolderLeavesEverythingInPlace) {
  waiting(u"40517012.O03"_s);
  context().paths.MailOutPath.clear();
  EXPECT_THROW(PrepareRequestFiles(u"40517"_s, PrepareMode::KeepCopies), GviaError);
  EXPECT_EQ(files(snd()), QStringList{u"40517012.O03"_s});
  EXPECT_TRUE(files(old()).isEmpty());
}

// The reset of an office at 999 removes its numbering of the office's own senders, its locked
// attachment rows and its files in the three folders; other offices, other senders and files
// that merely look alike (.BAK) stay. A file locked into Snd and never sent is no file to
// delete: while one waits there, the reset refuses, naming it, and leaves everything.
TEST_F(PrepareResetTest, ResetRemovesOnlyTheOfficesOwnRowsAndFiles) {
  kontSql(u"INSERT INTO YIZ_F (NAME, LISHKA, MIS) VALUES ('40517', '05', '998'), ('40517', '05', '999'),"
          " ('11111', '05', '003'), ('40517', '03', '010')"_s);
  kontSql(u"INSERT INTO AICOL (TIK_NUM, LISHKA, MIS, SIMON) VALUES ('0500000001', '05', '999', '*'),"
          " ('0500000002', '05', NULL, NULL), ('0300000001', '03', '010', '*')"_s);
  put(snd() + u"/40517999.O05"_s);
  put(old() + u"/40517998.B05"_s);
  put(mailOut() + u"/40517010.B03"_s);
  put(old() + u"/11111003.O05"_s);
  put(old() + u"/NOTES.BAK"_s);

  // Refused whatever the boxes: with Snd unticked the file would stay, but the rows of the
  // attachments it carries and the numbering beneath it would go.
  OutgoingResetOptions sndUnticked;
  sndUnticked.folders[1] = false;
  const Database kont = Database::open(context().paths.KontMdbPath);
  for (const OutgoingResetOptions& boxes : {OutgoingResetOptions{}, sndUnticked})
    for (const bool all : {false, true}) {
      const QString office = all ? QString::fromLatin1(kAllOfficesReset) : u"05"_s;
      for (const auto& run : std::initializer_list<std::function<void()>>{
               [&] { PlanOutgoingReset(office, boxes); }, [&] { ResetOutgoingOffice(office, boxes); }}) {
        try {
          run();
          ADD_FAILURE() << "the reset went on over an unsent file, all offices: " << all
                        << ", Snd ticked: " << boxes.folders[1];
        } catch (const GviaError& e) {
          EXPECT_TRUE(e.description().contains(u"40517999.O05"_s)) << e.description().toStdString();
        }
      }
    }
  const OutgoingResetOptions options;
  EXPECT_EQ(files(snd()), QStringList{u"40517999.O05"_s});
  EXPECT_EQ(kont.scalar(u"SELECT COUNT(*) FROM YIZ_F WHERE LISHKA = '05'"_s).toInt(), 3);
  EXPECT_EQ(kont.scalar(u"SELECT COUNT(*) FROM AICOL WHERE LISHKA = '05'"_s).toInt(), 2);
  // Prepared, it is in the mail-out folder as sent, and the reset goes on.
  ASSERT_TRUE(QFile::remove(snd() + u"/40517999.O05"_s));
  put(mailOut() + u"/40517999.B05"_s);

  const OutgoingResetPlan plan = PlanOutgoingReset(u"05"_s, options);
  EXPECT_TRUE(plan.reached999);
  EXPECT_EQ(plan.yizFRows, 2);
  EXPECT_EQ(plan.aicolRows, 1);
  EXPECT_EQ(plan.files.size(), 2);

  const OutgoingResetResult result = ResetOutgoingOffice(u"05"_s, options);
  EXPECT_TRUE(result.failures.isEmpty());
  EXPECT_EQ(result.removed.size(), 2);
  EXPECT_EQ(kont.scalar(u"SELECT group_concat(NAME || LISHKA || MIS) FROM YIZ_F ORDER BY rowid"_s).toString(),
            u"1111105003,4051703010"_s);
  EXPECT_EQ(kont.scalar(u"SELECT COUNT(*) FROM AICOL WHERE LISHKA = '05'"_s).toInt(), 1) << "the waiting row stays";
  EXPECT_EQ(files(mailOut()), QStringList{u"40517010.B03"_s});
  EXPECT_EQ(files(old()), (QStringList{u"11111003.O05"_s, u"NOTES.BAK"_s}));

  // An office below 999 is left as it is.
  EXPECT_FALSE(ResetOutgoingOffice(u"03"_s, options).reached999);
  EXPECT_EQ(kont.scalar(u"SELECT COUNT(*) FROM YIZ_F WHERE LISHKA = '03'"_s).toInt(), 1);

  // All offices: only files, only ours. A file of ours that is a link to a read-only file
  // elsewhere goes as a link: what it points at keeps its permissions.
  put(mailOut() + u"/40517011.B03"_s);
  const QString elsewhere = path(u"elsewhere.txt"_s);
  put(elsewhere);
  ASSERT_TRUE(QFile::setPermissions(elsewhere, QFileDevice::ReadOwner));
  ASSERT_TRUE(QFile::link(elsewhere, mailOut() + u"/40517012.B03"_s));
  ResetOutgoingOffice(QString::fromLatin1(kAllOfficesReset), options);
  EXPECT_FALSE(QFile::permissions(elsewhere) & QFileDevice::WriteOwner) << "made writable through the link";
  EXPECT_TRUE(files(snd()).isEmpty());
  EXPECT_TRUE(files(mailOut()).isEmpty());
  EXPECT_EQ(files(old()), (QStringList{u"11111003.O05"_s, u"NOTES.BAK"_s}));
  EXPECT_EQ(kont.scalar(u"SELECT COUNT(*) FROM YIZ_F"_s).toInt(), 2);
}

// A reset that keeps the office's old copies (its Snd/Old box cleared) starts the numbering
// again at 001: the copies of the new files take their names, and the copies of what went out
// under those names before stay beside them, byte for byte.
TEST_F(PrepareResetTest, CopiesKeptByAResetAreNotReplacedByTheRenumberedFiles) {
  if (FindProgram(u"arj"_s).isEmpty()) GTEST_SKIP() << "arj is not installed";
  kontSql(u"INSERT INTO YIZ_F (NAME, LISHKA, MIS) VALUES ('40517', '03', '001'), ('40517', '03', '999')"_s);
  put(old() + u"/40517001.B03"_s, "OLD ARCHIVE 001");
  put(old() + u"/40517001.O03"_s, "OLD REQUEST 001");
  OutgoingResetOptions options;
  options.folders[2] = false;  // the old copies are kept
  ASSERT_TRUE(ResetOutgoingOffice(u"03"_s, options).reached999);
  ASSERT_EQ(files(old()).size(), 2);

  waiting(u"40517001.O03"_s, "START FILE\r\nNEW REQUEST 001\r\nEND FILE\r\n");
  const PrepareResult result = PrepareRequestFiles(u"40517"_s, PrepareMode::KeepCopies);
  EXPECT_EQ(result.archives, QStringList{u"40517001.B03"_s});
  QFile newCopy(old() + u"/40517001.O03"_s);
  ASSERT_TRUE(newCopy.open(QIODevice::ReadOnly));
  EXPECT_EQ(newCopy.readAll(), "START FILE\r\nNEW REQUEST 001\r\nEND FILE\r\n");
  QList<QByteArray> kept;
  for (const QString& name : files(old())) {
    QFile f(old() + u'/' + name);
    if (f.open(QIODevice::ReadOnly)) kept << f.readAll();
  }
  EXPECT_TRUE(kept.contains("OLD ARCHIVE 001")) << files(old()).join(u' ').toStdString();
  EXPECT_TRUE(kept.contains("OLD REQUEST 001")) << files(old()).join(u' ').toStdString();
  EXPECT_EQ(files(old()).size(), 4);
  // The copies kept aside are no waiting files; a reset that clears the old copies takes them
  // with the others.
  EXPECT_TRUE(PrepareRequestFiles(u"40517"_s, PrepareMode::KeepCopies).noFiles);
  kontSql(u"INSERT INTO YIZ_F (NAME, LISHKA, MIS) VALUES ('40517', '03', '999')"_s);
  ResetOutgoingOffice(u"03"_s, OutgoingResetOptions{});
  EXPECT_TRUE(files(old()).isEmpty()) << files(old()).join(u' ').toStdString();
}

}  // namespace
}  // namespace gvia
