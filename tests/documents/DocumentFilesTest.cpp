#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>

#include "TestSupport.h"
#include "core/data/Database.h"
#include "core/errors/GviaError.h"
#include "forms/documents/DocumentFiles.h"
#include "filecard/FileDocuments.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class DocumentFilesTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    test::OfficeTest::SetUp();
    context().login.WorkDate = QDate(2024, 5, 2);
    // File 000101 of client 7, in the register as the office opens it.
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES ('000101', '01', '000007')"_s);
    owner_ = {7, u"000101"_s, context().paths.DocumentsPath + u"/000101"_s};
    source_ = path(u"outside"_s);
    QDir().mkpath(source_);
  }
  QString outsideFile(const QString& name, const QByteArray& bytes = "scan bytes") {
    QFile f(QDir(source_).filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  }
  int docsRows() {
    return Database::open(mainDb()).scalar(u"SELECT COUNT(*) FROM DOCS"_s).toInt();
  }
  QStringList folderFiles() { return QDir(owner_.folder).entryList(QDir::Files | QDir::Hidden); }
  // A zip archive's members as unzip lists them; empty when it is not a valid archive.
  static QString archiveCheck(const QString& file) {
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-tq"_s, file});
    unzip.waitForFinished(30000);
    return unzip.exitCode() == 0 ? QString::fromUtf8(unzip.readAllStandardOutput()).trimmed() : QString();
  }
  DocsOwner owner_;
  QString source_;
};

TEST_F(DocumentFilesTest, NextNumberCountsDocumentsOfEveryKind) {
  EXPECT_EQ(NextDocNumber(owner_), u"0001"_s);
  mainSql(u"INSERT INTO DOCS (REC_NO, CARD, TIK, DOC_NUM, DOC_SOG, FILE_NAME) VALUES "
          "(1, 7, '000101', '0001', '3', '0001.pdf'), (2, 7, '000101', '0007', '1', '0007.docx'), "
          "(3, 7, '000101', '0000', '0', 'scan.jpeg'), (4, 8, '000101', '0020', '1', 'x.docx')"_s);
  EXPECT_EQ(NextDocNumber(owner_), u"0008"_s);
  EXPECT_TRUE(DocFileNameRegistered(owner_, u"0007.docx"_s));
  EXPECT_FALSE(DocFileNameRegistered(owner_, u"x.docx"_s));
}

TEST_F(DocumentFilesTest, NewDocumentsAreValidOfficeFilesListedOnTheCard) {
  EXPECT_EQ(CreateNewDocument(owner_, {u"0001"_s, NewDocKind::Word, u"0001"_s, u"מכתב ללקוח"_s}), u"0001.docx"_s);
  EXPECT_EQ(CreateNewDocument(owner_, {u"0002"_s, NewDocKind::Excel, u"0002"_s, {}}), u"0002.xlsx"_s);
  for (const QString& name : {u"0001.docx"_s, u"0002.xlsx"_s}) {
    const QString file = QDir(owner_.folder).filePath(name);
    EXPECT_FALSE(archiveCheck(file).isEmpty()) << name.toStdString();
  }
  const QList<DocumentRow> rows = FileDocuments(mainDb(), 7, u"000101"_s, owner_.folder);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].kindWord, u"וורד"_s);
  EXPECT_EQ(rows[0].subject, u"מכתב ללקוח"_s);
  EXPECT_EQ(rows[1].kindWord, u"אקסל"_s);
  EXPECT_EQ(rows[1].extension, u"xlsx"_s);
  EXPECT_NE(rows[1].modified, u"קובץ לא קיים"_s);
  EXPECT_TRUE(rows[1].created.startsWith(u"02/05/2024 "_s)) << rows[1].created.toStdString();

  // A name already on disk is refused and the file there is left as it was.
  QFile::remove(QDir(owner_.folder).filePath(u"0002.xlsx"_s));
  QFile existing(QDir(owner_.folder).filePath(u"0003.docx"_s));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("mine");
  existing.close();
  EXPECT_THROW(CreateNewDocument(owner_, {u"0003"_s, NewDocKind::Word, u"0003"_s, {}}), GviaError);
  EXPECT_EQ(docsRows(), 2);
  ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
  EXPECT_EQ(existing.readAll(), QByteArray("mine"));
}

// A warning letter archived on 01/03/2025 at 10:15 and given a new subject on a later day keeps
// the day and time it was made and its place in the list.
TEST_F(DocumentFilesTest, UpdateKeepsTheDateMadeAndThePlaceAndStoresAnEmptiedSubjectEmpty) {
  mainSql(u"INSERT INTO DOCS (REC_NO, CARD, TIK, DOC_NUM, DOC_SOG, DOC_TEUR, FILE_NAME, DATE_CREATE, TIME_CREATE)"
          " VALUES (1, 7, '000101', '0001', '3', 'אזהרה לחייב', '0001.pdf', '2025-03-01', '10:15'), "
          "(2, 7, '000101', '0002', '1', NULL, 'b.docx', '2025-04-01', '09:00')"_s);
  const auto rows = [&] {
    QStringList out;
    for (const QVariantList& r :
         Database::open(mainDb())
             .query(u"SELECT FILE_NAME, REC_NO, DOC_SOG, ifnull(DOC_TEUR, '<null>'), DATE_CREATE, TIME_CREATE "
                    "FROM DOCS ORDER BY REC_NO"_s)
             .rows()) {
      QStringList values;
      for (const QVariant& v : r) values << v.toString();
      out << values.join(u'|');
    }
    return out;
  };
  EXPECT_TRUE(UpdateDocumentDetails(owner_, u"0001.pdf"_s, u"אזהרה לחייב - נשלחה בדואר רשום"_s));
  EXPECT_EQ(rows(), (QStringList{u"0001.pdf|1|3|אזהרה לחייב - נשלחה בדואר רשום|2025-03-01|10:15"_s,
                                 u"b.docx|2|1|<null>|2025-04-01|09:00"_s}));
  EXPECT_TRUE(UpdateDocumentDetails(owner_, u"0001.pdf"_s, QString()));
  EXPECT_FALSE(UpdateDocumentDetails(owner_, u"none.docx"_s, u"x"_s));
  EXPECT_EQ(rows().first(), u"0001.pdf|1|3|<null>|2025-03-01|10:15"_s);
  // A second row an older office kept of the same document takes the new subject too.
  mainSql(u"INSERT INTO DOCS (REC_NO, CARD, TIK, DOC_NUM, DOC_SOG, DOC_TEUR, FILE_NAME, DATE_CREATE, TIME_CREATE) "
          "VALUES (3, 7, '000101', '0003', '3', 'ישן', '0001.pdf', '2025-03-01', '10:15')"_s);
  EXPECT_TRUE(UpdateDocumentDetails(owner_, u"0001.pdf"_s, u"נמסר"_s));
  EXPECT_EQ(rows(), (QStringList{u"0001.pdf|1|3|נמסר|2025-03-01|10:15"_s, u"b.docx|2|1|<null>|2025-04-01|09:00"_s,
                                 u"0001.pdf|3|3|נמסר|2025-03-01|10:15"_s}));
  mainSql(u"DELETE FROM DOCS WHERE REC_NO = 3"_s);
  // The card lists it with the day it was made.
  const QList<DocumentRow> listed = FileDocuments(mainDb(), 7, u"000101"_s, owner_.folder);
  ASSERT_EQ(listed.size(), 2);
  EXPECT_EQ(listed[0].created, u"01/03/2025 10:15"_s);
}

TEST_F(DocumentFilesTest, AttachCopiesTheFileAndWritesItsRow) {
  const QString scan = outsideFile(u"scan.jpeg"_s);
  const AttachResult result = AttachFile(owner_, {source_, u"scan.jpeg"_s, u"סריקה"_s, false});
  EXPECT_TRUE(QFile::exists(scan));
  QFile copy(result.destination);
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), QByteArray("scan bytes"));
  const Recordset rs = Database::open(mainDb()).query(u"SELECT CARD, TIK, DOC_NUM, DOC_SOG, DOC_TEUR, FILE_NAME FROM DOCS"_s);
  ASSERT_EQ(rs.recordCount(), 1);
  EXPECT_EQ(rs.rows()[0], (QVariantList{7, u"000101"_s, u"0000"_s, u"0"_s, u"סריקה"_s, u"scan.jpeg"_s}));

  // With deletion asked, the source goes only after the copy and its row are in place.
  outsideFile(u"letter.pdf"_s);
  const AttachResult moved = AttachFile(owner_, {source_, u"letter.pdf"_s, {}, true});
  EXPECT_FALSE(moved.sourceKept);
  EXPECT_FALSE(QFile::exists(QDir(source_).filePath(u"letter.pdf"_s)));
  EXPECT_TRUE(QFile::exists(moved.destination));
  EXPECT_EQ(docsRows(), 2);
}

TEST_F(DocumentFilesTest, HostileOrTakenNamesAreRefusedAndWriteNothing) {
  outsideFile(u"scan.jpeg"_s);
  AttachFile(owner_, {source_, u"scan.jpeg"_s, {}, false});
  QDir().mkpath(path(u"data/Main/Documents/secret"_s));
  const QString victim = outsideFile(u"victim.txt"_s, "keep me");
  const struct {
    const char* name;
    QString fileName;
  } cases[] = {
      {"parent folder", u"../victim.txt"_s},
      {"dot dot", u".."_s},
      {"backslash", u"..\\victim.txt"_s},
      {"absolute path", victim},
      {"empty", QString()},
      {"already in the folder", u"scan.jpeg"_s},
      {"missing at the source", u"nothing.txt"_s},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(AttachFile(owner_, {source_, c.fileName, {}, true}), GviaError) << c.name;
  }
  EXPECT_EQ(docsRows(), 1);
  EXPECT_EQ(folderFiles(), QStringList{u"scan.jpeg"_s});
  QFile kept(victim);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
  EXPECT_TRUE(QFile::exists(QDir(source_).filePath(u"scan.jpeg"_s)));

  // A name with no folder of its own, or a folder not written whole, is not looked for (nor,
  // when asked, deleted) wherever the program happens to run.
  const QString running = QDir::currentPath();
  QDir::setCurrent(source_);
  const QString unseen = outsideFile(u"unseen.txt"_s);
  for (const QString& folder : {QString(), u"."_s, u"../outside"_s}) {
    EXPECT_THROW(AttachFile(owner_, {folder, u"unseen.txt"_s, {}, true}), GviaError) << folder.toStdString();
  }
  QDir::setCurrent(running);
  EXPECT_TRUE(QFile::exists(unseen));
  EXPECT_EQ(docsRows(), 1);
}

// A document the register still holds whose file is gone from the folder (deleted outside the
// program) keeps its name: a new or attached document of that name gets no second row.
TEST_F(DocumentFilesTest, ANameTheRegisterHoldsIsRefusedThoughItsFileIsGone) {
  mainSql(u"INSERT INTO DOCS (REC_NO, CARD, TIK, DOC_NUM, DOC_SOG, FILE_NAME) VALUES "
          "(1, 7, '000101', '0001', '1', '0001.docx'), (2, 7, '000101', '0000', '0', 'scan.jpeg')"_s);
  outsideFile(u"scan.jpeg"_s);
  const struct {
    const char* name;
    std::function<void()> write;
  } cases[] = {
      {"new document", [&] { CreateNewDocument(owner_, {u"0005"_s, NewDocKind::Word, u"0001"_s, {}}); }},
      {"attached file", [&] { AttachFile(owner_, {source_, u"scan.jpeg"_s, {}, true}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.write();
      ADD_FAILURE() << "written";
    } catch (const GviaError& e) {
      EXPECT_TRUE(e.description().contains(u"רשום כבר"_s)) << e.description().toStdString();
    }
  }
  EXPECT_EQ(docsRows(), 2);
  EXPECT_TRUE(folderFiles().isEmpty());
  EXPECT_TRUE(QFile::exists(QDir(source_).filePath(u"scan.jpeg"_s)));
}

// A link left at the name of a new or attached document (one to nothing passes the test for a
// file already there) must not carry the new file to where it points.
TEST_F(DocumentFilesTest, ALinkAtTheDocumentsNameIsRefusedAndWritesNothingWhereItPoints) {
  QDir().mkpath(owner_.folder);
  outsideFile(u"scan.jpeg"_s);
  const struct {
    const char* name;
    QString fileName;
    std::function<void()> write;
  } cases[] = {
      {"new Word document", u"0001.docx"_s,
       [&] { CreateNewDocument(owner_, {u"0001"_s, NewDocKind::Word, u"0001"_s, {}}); }},
      {"new Excel workbook", u"0002.xlsx"_s,
       [&] { CreateNewDocument(owner_, {u"0002"_s, NewDocKind::Excel, u"0002"_s, {}}); }},
      {"attached file", u"scan.jpeg"_s, [&] { AttachFile(owner_, {source_, u"scan.jpeg"_s, {}, false}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString pointedAt = path(u"elsewhere-"_s + c.fileName);
    ASSERT_TRUE(QFile::link(pointedAt, QDir(owner_.folder).filePath(c.fileName)));
    EXPECT_THROW(c.write(), GviaError);
    EXPECT_FALSE(QFileInfo::exists(pointedAt)) << "written through the link";
  }
  EXPECT_EQ(docsRows(), 0);
}

TEST_F(DocumentFilesTest, AFailedRowLeavesNoCopy) {
  outsideFile(u"report.txt"_s);
  mainSql(u"CREATE TRIGGER no_docs BEFORE INSERT ON DOCS BEGIN SELECT RAISE(ABORT, 'full'); END"_s);
  EXPECT_THROW(AttachFile(owner_, {source_, u"report.txt"_s, {}, true}), GviaError);
  EXPECT_THROW(CreateNewDocument(owner_, {u"0001"_s, NewDocKind::Word, u"0001"_s, {}}), GviaError);
  EXPECT_TRUE(folderFiles().isEmpty());
  EXPECT_TRUE(QFile::exists(QDir(source_).filePath(u"report.txt"_s)));
}

}  // namespace
}  // namespace gvia
