/*
 * Runs the listing, subject search and deletion of a file's documents against a test database and
 * a real folder on disk. The fixture seeds DOCS rows for cards 12 and 13 and creates only some of
 * the files they name, so a row with its file and a row without one can be compared. The deletion
 * tests then check the rows and the folder separately.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "TestSupport.h"
#include "filecard/FileDocuments.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FileDocumentsTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    test::OfficeTest::SetUp();
    folder_ = path(u"docs"_s);
    QDir().mkpath(folder_);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '02')"_s);
    // DOC_NUM runs 0002, 0000, 0001 against REC_NO 1, 2, 3, so the list's order and the search's
    // order can be told apart. Row 4 carries the searched word under card 13 and must stay out of
    // card 12's results.
    mainSql(
        u"INSERT INTO DOCS (REC_NO, CARD, TIK, DOC_NUM, DOC_SOG, DOC_TEUR, FILE_NAME) VALUES"
        " (1, 12, '000001', '0002', '1', 'מכתב התראה', 'letter.doc'),"
        " (2, 12, '000001', '0000', '0', 'סריקה של התראה', 'scan.jpeg'),"
        " (3, 12, '000001', '0001', '5', NULL, 'README'),"
        " (4, 13, '000001', '0001', '3', 'התראה', 'other.pdf')"_s);
    // README gets a row but no file: its modified cell then holds the missing-file text, and
    // deleting it touches the row alone.
    for (const QString& name : {u"letter.doc"_s, u"scan.jpeg"_s}) {
      QFile f(QDir(folder_).filePath(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
  }
  QString folder_;
};

TEST_F(FileDocumentsTest, ListsTheClientsFileDocumentsWithKindNameAndExtension) {
  const QList<DocumentRow> rows = FileDocuments(mainDb(), 12, u"000001"_s, folder_);
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].kindWord, u"וורד"_s);
  EXPECT_EQ(rows[1].kindWord, u"מצורף"_s);
  EXPECT_EQ(rows[1].icon, 3);
  EXPECT_EQ(rows[1].name, u"scan"_s);
  EXPECT_EQ(rows[1].extension, u"jpeg"_s);
  EXPECT_EQ(rows[2].kindWord, u"קובץ"_s);
  EXPECT_EQ(rows[2].icon, 0);
  EXPECT_EQ(rows[2].name, u"README"_s);
  EXPECT_EQ(rows[2].extension, QString());
  EXPECT_EQ(rows[2].modified, u"קובץ לא קיים"_s);
}

TEST_F(FileDocumentsTest, SubjectSearchInDocumentNumberOrder) {
  EXPECT_EQ(DocumentsWithSubject(mainDb(), 12, u"000001"_s, u"התראה"_s),
            (QStringList{u"scan.jpeg"_s, u"letter.doc"_s}));
  // A lone quote must be matched as plain text; pasted into the SQL it would end the literal
  // early.
  EXPECT_EQ(DocumentsWithSubject(mainDb(), 12, u"000001"_s, u"'"_s), QStringList());
}

TEST_F(FileDocumentsTest, DeletingRemovesRowsAndFilesAndAMissingFileOnlyItsRow) {
  // README has no file and ../x has no row either, yet neither is reported as failed.
  const QStringList failed =
      DeleteDocuments(mainDb(), 12, u"000001"_s, folder_, {u"letter.doc"_s, u"README"_s, u"../x"_s});
  EXPECT_TRUE(failed.isEmpty());
  EXPECT_FALSE(QFile::exists(QDir(folder_).filePath(u"letter.doc"_s)));
  EXPECT_TRUE(QFile::exists(QDir(folder_).filePath(u"scan.jpeg"_s)));
  const QList<DocumentRow> rows = FileDocuments(mainDb(), 12, u"000001"_s, folder_);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].fileName, u"scan.jpeg"_s);
  EXPECT_EQ(FileDocuments(mainDb(), 13, u"000001"_s, folder_).size(), 1);
}

// An older office may keep two rows of one document: deleting it, or changing its subject, takes
// every row of its name, so that none is left naming a file that is gone or an older subject.
TEST_F(FileDocumentsTest, ADocumentKeptInTwoRowsGoesWithBoth) {
  mainSql(u"INSERT INTO DOCS (REC_NO, CARD, TIK, DOC_NUM, DOC_SOG, DOC_TEUR, FILE_NAME) VALUES"
          " (5, 12, '000001', '0003', '1', 'מכתב התראה', 'letter.doc')"_s);
  EXPECT_TRUE(DeleteDocuments(mainDb(), 12, u"000001"_s, folder_, {u"letter.doc"_s}).isEmpty());
  EXPECT_FALSE(QFile::exists(QDir(folder_).filePath(u"letter.doc"_s)));
  QStringList names;
  // The names are collected in list order, so the check covers both the loss of rows 1 and 5 and
  // the order of the rest.
  for (const DocumentRow& row : FileDocuments(mainDb(), 12, u"000001"_s, folder_)) names << row.fileName;
  EXPECT_EQ(names, (QStringList{u"scan.jpeg"_s, u"README"_s}));
}

}  // namespace
}  // namespace gvia
