#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QUrl>

#include "TestSupport.h"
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
