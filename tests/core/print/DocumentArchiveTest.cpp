#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "core/errors/GviaError.h"
#include "core/print/DocumentArchive.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

bool isPdf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}

// File 000123 of client 000045, with DOCS rows of other kinds and of other files that must
// not move its numbering.
class DocumentArchiveTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    context().login.WorkDate = QDate(2024, 3, 5);
    const Database db = Database::open(mainDb());
    db.exec(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES ('000123', '03', '000045')"_s);
    db.exec(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES ('000124', '03', '000046')"_s);
  }

  void addDocsRow(int card, const QString& tik, const QString& docNum, const QString& sog) {
    Database::open(mainDb()).exec(
        u"INSERT INTO DOCS (REC_NO, CARD, TIK, DOC_NUM, DOC_SOG) VALUES (?, ?, ?, ?, ?)"_s,
        {1000 + rowCount(), card, tik, docNum, sog});
  }
  int rowCount() { return Database::open(mainDb()).scalar(u"SELECT COUNT(*) FROM DOCS"_s).toInt(); }

  // One page with its text, archived as a whole document.
  void archive(const QString& tik, const QString& text, const QString& description = u"אזהרה"_s) {
    PdfCanvas& pdf = BeginArchivedPdf(tik, description, true, 0);
    pdf.writeText(200, 200, text);
    FinishArchivedPdf();
  }

  QString docsFolder(const QString& tik) { return context().paths.DocumentsPath + u'/' + tik; }
  QStringList workingFiles() { return QDir(workingFolder()).entryList({u"*.pdf"_s}, QDir::Files, QDir::Name); }
};

TEST_F(DocumentArchiveTest, TwoDocumentsOfOneFileGetTheirNumbersFilesAndRows) {
  archive(u"000123"_s, u"ראשון"_s, u"בקשה לביצוע"_s);
  EXPECT_EQ(context().print.PdfDocNum, u"0001"_s);
  archive(u"000123"_s, u"שני"_s);
  EXPECT_EQ(context().print.PdfDocNum, u"0002"_s);
  EXPECT_EQ(context().print.PdfFileName, u"0002.pdf"_s);

  EXPECT_EQ(QDir(docsFolder(u"000123"_s)).entryList(QDir::Files, QDir::Name),
            QStringList({u"0001.pdf"_s, u"0002.pdf"_s}));
  EXPECT_TRUE(isPdf(docsFolder(u"000123"_s) + u"/0001.pdf"_s));
  EXPECT_TRUE(isPdf(docsFolder(u"000123"_s) + u"/0002.pdf"_s));
  // The working copies stand in the workstation folder under the same names; no temporary
  // file is left.
  EXPECT_EQ(workingFiles(), QStringList({u"0001.pdf"_s, u"0002.pdf"_s}));

  const Recordset rs = OpenQuery(mainDb(),
                                 u"SELECT REC_NO, CARD, TIK, DOC_NUM, DOC_SOG, DOC_TEUR, FILE_NAME, "
                                 u"DATE_CREATE, TIME_CREATE, DOC_AIMDA FROM DOCS ORDER BY REC_NO"_s);
  ASSERT_EQ(rs.recordCount(), 2);
  const QList<QVariantList>& rows = rs.rows();
  EXPECT_EQ(rows[0].mid(0, 8), QVariantList({1, 45, u"000123"_s, u"0001"_s, u"3"_s, u"בקשה לביצוע"_s,
                                             u"0001.pdf"_s, u"2024-03-05"_s}));
  EXPECT_EQ(rows[1].mid(0, 8), QVariantList({2, 45, u"000123"_s, u"0002"_s, u"3"_s, u"אזהרה"_s, u"0002.pdf"_s,
                                             u"2024-03-05"_s}));
  EXPECT_TRUE(QRegularExpression(u"^\\d\\d:\\d\\d$"_s).match(rows[0][8].toString()).hasMatch())
      << rows[0][8].toString().toStdString();
  EXPECT_TRUE(rows[0][9].isNull());
}

TEST_F(DocumentArchiveTest, NumberingCountsOnlyThisFilesPdfDocuments) {
  addDocsRow(45, u"000123"_s, u"0009"_s, u"3"_s);
  addDocsRow(45, u"000123"_s, u"0050"_s, u"1"_s);  // a Word document of the same file
  addDocsRow(45, u"000123"_s, u"0060"_s, u"0"_s);  // an attached file
  addDocsRow(46, u"000124"_s, u"0070"_s, u"3"_s);  // another file
  EXPECT_EQ(NextPdfDocNum(u"000123"_s), u"0010"_s);
  EXPECT_EQ(NextPdfDocNum(u"000124"_s), u"0071"_s);
  EXPECT_EQ(NextPdfDocNum(u"000999"_s), u"0001"_s);
  archive(u"000123"_s, u"עשירי"_s);
  EXPECT_EQ(context().print.PdfDocNum, u"0010"_s);
  EXPECT_TRUE(isPdf(docsFolder(u"000123"_s) + u"/0010.pdf"_s));
}

TEST_F(DocumentArchiveTest, AnArchivedFileIsNeverReplaced) {
  // 0001.pdf is in the folder without a row of this client (the file moved between clients).
  ASSERT_TRUE(QDir().mkpath(docsFolder(u"000123"_s)));
  QFile old(docsFolder(u"000123"_s) + u"/0001.pdf"_s);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("%PDF-old");
  old.close();
  archive(u"000123"_s, u"חדש"_s);
  EXPECT_EQ(context().print.PdfDocNum, u"0002"_s);
  QFile kept(docsFolder(u"000123"_s) + u"/0001.pdf"_s);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("%PDF-old"));
  EXPECT_TRUE(isPdf(docsFolder(u"000123"_s) + u"/0002.pdf"_s));
}

// An attached file named as a PDF number is registered, its file gone from the folder: the number
// is passed over as a file in the folder is, and the name keeps one row.
TEST_F(DocumentArchiveTest, ANumberWhoseNameTheRegisterHoldsIsPassedOver) {
  Database::open(mainDb()).exec(u"INSERT INTO DOCS (REC_NO, CARD, TIK, DOC_NUM, DOC_SOG, FILE_NAME) VALUES "
                                u"(1, 45, '000123', '0000', '0', '0001.pdf')"_s);
  archive(u"000123"_s, u"חדש"_s);
  EXPECT_EQ(context().print.PdfDocNum, u"0002"_s);
  EXPECT_EQ(
      Database::open(mainDb()).scalar(u"SELECT COUNT(*) FROM DOCS WHERE FILE_NAME = '0001.pdf'"_s).toInt(), 1);
  EXPECT_FALSE(QFileInfo::exists(docsFolder(u"000123"_s) + u"/0001.pdf"_s));
}

TEST_F(DocumentArchiveTest, AfterDocument9999TheFileSaysSoAndNothingIsMade) {
  addDocsRow(45, u"000123"_s, u"9999"_s, u"3"_s);
  try {
    BeginArchivedPdf(u"000123"_s, u"אזהרה"_s, true, 0);
    FAIL() << "a file with document 9999 took another";
  } catch (const GviaError& e) {
    EXPECT_TRUE(e.description().contains(u"9999"_s)) << e.description().toStdString();
    EXPECT_TRUE(e.description().contains(u"לא ניתן לשמור מסמך נוסף"_s)) << e.description().toStdString();
  }
  EXPECT_EQ(rowCount(), 1);
  EXPECT_TRUE(workingFiles().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(docsFolder(u"000123"_s)));
  EXPECT_THROW(CurrentArchivedPdf(), GviaError);
}

// A PDF with no current file would have no row and no folder: it is refused before it is made.
TEST_F(DocumentArchiveTest, NoCurrentFileMakesNoPdf) {
  for (const QString& tik : {u"000000"_s, QString(), u"  "_s}) {
    SCOPED_TRACE(tik.toStdString());
    try {
      BeginArchivedPdf(tik, u"ללא תיק"_s, true, 0);
      FAIL() << "a PDF was begun with no file";
    } catch (const GviaError& e) {
      EXPECT_TRUE(e.description().contains(u"לא נבחר תיק"_s)) << e.description().toStdString();
    }
    EXPECT_THROW(CurrentArchivedPdf(), GviaError);
  }
  EXPECT_TRUE(workingFiles().isEmpty());  // no PDF and no working file of one
  EXPECT_EQ(rowCount(), 0);
  EXPECT_TRUE(
      QDir(context().paths.DocumentsPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(DocumentArchiveTest, AFailedArchiveLeavesNeitherRowNorFile) {
  // The row is written, then the copy cannot be put in place: a folder holds its name.
  const QString blocker = docsFolder(u"000123"_s) + u"/0001.pdf"_s;
  ASSERT_TRUE(QDir().mkpath(blocker));
  EXPECT_THROW(archive(u"000123"_s, u"נכשל"_s), GviaError);
  EXPECT_EQ(rowCount(), 0);
  EXPECT_EQ(QDir(docsFolder(u"000123"_s)).entryList(QDir::Files), QStringList());
  EXPECT_TRUE(workingFiles().isEmpty());
  EXPECT_EQ(context().print.PdfFileName, QString());

  // A documents folder that cannot be made fails the same way.
  QFile plain(docsFolder(u"000124"_s));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  EXPECT_THROW(archive(u"000124"_s, u"נכשל"_s), GviaError);
  EXPECT_EQ(rowCount(), 0);

  // Once the way is clear, the file's next document still takes number 0001.
  ASSERT_TRUE(QDir(blocker).removeRecursively());
  archive(u"000123"_s, u"הצליח"_s);
  EXPECT_EQ(context().print.PdfDocNum, u"0001"_s);
  EXPECT_TRUE(isPdf(blocker));
  EXPECT_EQ(rowCount(), 1);
}

// A file deleted at another workstation while its document was being made (a letter, a request,
// a form left open) gets no row, folder or document under its number; the office is told why.
TEST_F(DocumentArchiveTest, AFileDeletedWhileItsDocumentWasMadeGetsNothingFiled) {
  PdfCanvas& pdf = BeginArchivedPdf(u"000124"_s, u"אזהרה"_s, true, 0);
  pdf.writeText(200, 200, u"נמחק"_s);
  Database::open(mainDb()).exec(u"DELETE FROM TIKIM WHERE TikNum = '000124'"_s);
  try {
    FinishArchivedPdf();
    ADD_FAILURE() << "filed under a deleted file";
  } catch (const GviaError& e) {
    EXPECT_TRUE(e.description().contains(u"000124"_s)) << e.description().toStdString();
  }
  EXPECT_EQ(rowCount(), 0);
  EXPECT_FALSE(QFileInfo::exists(docsFolder(u"000124"_s)));
  EXPECT_TRUE(workingFiles().isEmpty());
  // A file on record files as before.
  archive(u"000123"_s, u"קיים"_s);
  EXPECT_EQ(rowCount(), 1);
}

TEST_F(DocumentArchiveTest, ADocumentThatWroteNoPdfNeverArchivesAnOlderOne) {
  // An older working copy of the same name stands in the workstation folder.
  QFile stale(workingFolder() + u"/0001.pdf"_s);
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write("%PDF-1.4 of another file");
  stale.close();

  BeginArchivedPdf(u"000123"_s, u"אזהרה"_s, true, 0).writeText(200, 200, u"נעלם"_s);
  // The document's own output is gone before it ends.
  for (const QString& name : QDir(workingFolder()).entryList({u"~pdf-*"_s}, QDir::Files)) {
    ASSERT_TRUE(QFile::remove(workingFolder() + u'/' + name));
  }
  EXPECT_THROW(FinishArchivedPdf(), GviaError);
  EXPECT_EQ(rowCount(), 0);
  EXPECT_FALSE(QFileInfo::exists(docsFolder(u"000123"_s) + u"/0001.pdf"_s));
  EXPECT_EQ(workingFiles(), QStringList({u"0001.pdf"_s}));
  EXPECT_TRUE(context().print.PdfFirstPage);
  EXPECT_FALSE(context().print.PdfMorePages);
}

}  // namespace
}  // namespace gvia
