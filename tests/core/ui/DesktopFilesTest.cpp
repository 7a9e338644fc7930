#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <functional>
#include <optional>

#include "TestSupport.h"
#include "core/data/FileLock.h"
#include "core/files/Backup.h"
#include "core/files/FileSystem.h"
#include "core/files/Processes.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/MsgBox.h"

namespace gvia {

// Takes the desktop's "open" requests instead of starting programs.
class OpenedUrls : public QObject {
  Q_OBJECT
 public:
  QStringList paths;
 public slots:
  void open(const QUrl& url) { paths << url.toLocalFile(); }
};

namespace {

class DesktopFilesTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened_, "open");
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return int(MsgOk);
    });
  }
  void TearDown() override {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    setMsgInterceptor({});
    test::TempDirTest::TearDown();
  }
  OpenedUrls opened_;
  std::vector<MsgRequest> shown_;
};

TEST_F(DesktopFilesTest, OpensExistingFilesAndNamesMissingOnes) {
  ShellOpenFile(path(QStringLiteral("missing.pdf")));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, QStringLiteral("קובץ לא קיים!"));
  EXPECT_EQ(shown_[0].title, QStringLiteral("פתיחה"));
  EXPECT_EQ(shown_[0].style, 1572880);
  EXPECT_TRUE(opened_.paths.isEmpty());

  QFile file(path(QStringLiteral("מסמך 1.pdf")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  ShellOpenFile(file.fileName());
  OpenFolderInExplorer(dir().path());
  EXPECT_EQ(opened_.paths, QStringList({file.fileName(), dir().path()}));
}

TEST_F(DesktopFilesTest, BackupTellsWhatCameOfIt) {
  const QString db = path(QStringLiteral("Main.db"));
  test::makeDatabase(db, {QStringLiteral("CREATE TABLE T (N INTEGER)")});
  ArjBackup(db);
  ASSERT_EQ(shown_.size(), 1u);
  // The path alone on the line after the sentence.
  EXPECT_TRUE(shown_[0].prompt.startsWith(QStringLiteral("בוצע גיבוי לנתונים בשם:\n") + dir().path() +
                                          QStringLiteral("/Backup/Main_")))
      << shown_[0].prompt.toStdString();
  EXPECT_EQ(shown_[0].style, 0x180040);
  EXPECT_EQ(shown_[0].title, QStringLiteral("גיבוי נתונים"));
  ArjBackup(path(QStringLiteral("missing.db")));  // no database: nothing to say
  EXPECT_EQ(shown_.size(), 1u);
}

// The backup of several databases goes on past one that fails, whatever the failure, and the
// closing notice names the one left without a backup beside the archives made.
TEST_F(DesktopFilesTest, BackupGoesOnPastADatabaseThatFailsAndNamesIt) {
  const QStringList dbs{path(QStringLiteral("Main/Main.db")), path(QStringLiteral("Kont/Kont.db")),
                        path(QStringLiteral("Madad/MADAD.db"))};
  for (const QString& db : dbs) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(db).absolutePath()));
    test::makeDatabase(db, {QStringLiteral("CREATE TABLE T (N INTEGER)")});
  }
  const QString failing = dbs[1];
  // An archiver that fails on the archives of Kont and packs every other.
  const QString bin = path(QStringLiteral("bin"));
  ASSERT_TRUE(QDir().mkpath(bin));
  {
    QFile arj(bin + QStringLiteral("/arj"));
    ASSERT_TRUE(arj.open(QIODevice::WriteOnly));
    arj.write(QStringLiteral("#!/bin/sh\ncase \"$*\" in *Kont_*) echo broken; exit 7;; esac\nexec %1 \"$@\"\n")
                  .arg(FindProgram(QStringLiteral("arj")))
                  .toUtf8());
    arj.setPermissions(arj.permissions() | QFileDevice::ExeOwner);
  }
  const QByteArray searchPath = qgetenv("PATH");
  std::optional<FileLock> otherBackup;
  const struct {
    const char* name;
    std::function<void()> breakIt;
  } failures[] = {
      {"a file where its backup folder goes",
       [&] {
         QFile file(BackupFolderOf(failing));
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
       }},
      {"an archiver error", [&] { qputenv("PATH", bin.toUtf8() + ':' + searchPath); }},
      {"another workstation backing up into its folder",
       [&] {
         ASSERT_TRUE(MakeFolderPath(BackupFolderOf(failing)));
         otherBackup.emplace(BackupFolderOf(failing) + QStringLiteral("/Backup.lock"));
         ASSERT_TRUE(otherBackup->take(FileLock::Mode::Exclusive, 0));
       }},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.name);
    for (const QString& db : dbs) {
      ASSERT_TRUE(RemoveFolderTree(BackupFolderOf(db)));
      QFile::remove(BackupFolderOf(db));
    }
    shown_.clear();
    f.breakIt();
    ArjBackup(dbs);
    qputenv("PATH", searchPath);
    otherBackup.reset();
    for (const QString& db : {dbs[0], dbs[2]})
      EXPECT_EQ(QDir(BackupFolderOf(db)).entryList({QStringLiteral("*.arj")}, QDir::Files).size(), 1)
          << db.toStdString();
    ASSERT_EQ(shown_.size(), 2u);  // the failure at once, then the closing notice
    const QString notice = shown_.back().prompt;
    EXPECT_TRUE(notice.contains(QStringLiteral("לא בוצע גיבוי לנתונים של:\n") + failing)) << notice.toStdString();
    EXPECT_EQ(notice.count(QStringLiteral("בוצע גיבוי לנתונים בשם:")), 2) << notice.toStdString();
    EXPECT_EQ(shown_.back().style & 0xF0, 48) << "a notice of a failure is a warning";
  }
}

TEST_F(DesktopFilesTest, QueryExportOpensTheWorkbook) {
  const QString db = path(QStringLiteral("Main.db"));
  test::makeDatabase(db, {QStringLiteral("CREATE TABLE T (N INTEGER, NAME TEXT)"),
                          QStringLiteral("INSERT INTO T VALUES (1, 'אחד'), (2, 'שניים')")});
  EXPECT_EQ(ExportQueryToExcel(1, db, QStringLiteral("SELECT * FROM T")), 4);
  ASSERT_EQ(opened_.paths.size(), 1);
  EXPECT_TRUE(opened_.paths[0].endsWith(QStringLiteral(".xlsx")));
  EXPECT_TRUE(QFile::exists(opened_.paths[0]));
  QFile::remove(opened_.paths[0]);
}

// A file the program wrote that nothing on the workstation opens (here no program is set for
// files at all) is told, with where it lies on a line of its own: a document shown, a workbook
// exported.
TEST_F(DesktopFilesTest, AWrittenFileNothingOpensIsToldWithWhereItIs) {
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_FALSE(QDesktopServices::openUrl(QUrl::fromLocalFile(dir().path())))
      << "this desktop opens files: the case cannot be shown here";
  const QString document = path(QStringLiteral("מסמך.pdf"));
  {
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  ShellOpenFile(document);
  const QString db = path(QStringLiteral("Main.db"));
  test::makeDatabase(db, {QStringLiteral("CREATE TABLE T (N INTEGER)"), QStringLiteral("INSERT INTO T VALUES (1)")});
  EXPECT_EQ(ExportQueryToExcel(1, db, QStringLiteral("SELECT * FROM T")), 3);

  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].prompt, QStringLiteral("לא נמצאה בתחנה תוכנה שפותחת קובץ מסוג זה. הקובץ נמצא ב:\n") + document);
  EXPECT_EQ(shown_[0].title, QStringLiteral("פתיחה"));
  const QString workbook = shown_[1].prompt.section(u'\n', 1);
  EXPECT_TRUE(shown_[1].prompt.startsWith(QStringLiteral("לא נמצאה בתחנה תוכנה שפותחת קובץ מסוג זה. הקובץ נמצא ב:\n")))
      << shown_[1].prompt.toStdString();
  EXPECT_TRUE(workbook.endsWith(QStringLiteral(".xlsx")) && QFileInfo(workbook).isFile()) << workbook.toStdString();
  QFile::remove(workbook);
}

// Every window asks for a name to save through the one dialog that keeps the name as shown,
// hands files, folders and addresses to the desktop and starts programs beside itself through
// the helpers that say so when nothing opens them: no other source does any of it on its own.
TEST(OneRoadTest, EverySaveDialogLinkAndOutsideProgramGoesThroughItsHelper) {
  QDir src(QStringLiteral(GVIA_FIXTURES_DIR));
  ASSERT_TRUE(src.cd(QStringLiteral("../../src")));
  const struct {
    const char* call;
    const char* onlyIn;
  } roads[] = {{"getSaveFileName", "core/ui/SaveFileDialog.cpp"},
               {"AcceptSave", "core/ui/SaveFileDialog.cpp"},
               {"QDesktopServices::openUrl", "core/ui/DesktopFiles.cpp"},
               {"startDetached", "core/files/Processes.cpp"}};
  QStringList others;
  int files = 0;
  QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    ++files;
    const QString text = QString::fromUtf8(file.readAll());
    for (const auto& road : roads)
      if (text.contains(QLatin1String(road.call)) && src.relativeFilePath(path) != QLatin1String(road.onlyIn))
        others << src.relativeFilePath(path) + QStringLiteral(": ") + QLatin1String(road.call);
  }
  EXPECT_GT(files, 100) << "the sources were not found";
  EXPECT_EQ(others, QStringList());
}

}  // namespace
}  // namespace gvia

#include "DesktopFilesTest.moc"
