/*
 * Checks how drawn pages become archived PDFs: a finished document gets a row in DOCS and a
 * numbered PDF in its file's folder under DocumentsPath. The fixture records messages instead of
 * showing them, so the tests compare rows, files on disk and what was told. A document of several
 * pages is steered by PdfFirstPage and PdfMorePages, set before each page is drawn, with newPage
 * called between pages. A page that fails to draw must leave no trace. The last test refills a
 * rich text box from its saved file.
 */
#include <QDir>
#include <QFile>
#include <QTextDocument>

#include "PdfTools.h"
#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "core/errors/GviaError.h"
#include "core/print/DocumentArchive.h"
#include "core/print/Rtf.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PictureDoc.h"
#include "core/ui/PrintAndArchiveForm.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;
using test::pdfPageCount;
using test::pdfText;

QFont david() {
  QFont f(u"David"_s);
  f.setPointSize(12);
  return f;
}

// A request form's page with a title; pages of file 000123 of client 000045.
class PrintAndArchiveTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    context().login.WorkDate = QDate(2024, 3, 5);
    Database::open(mainDb()).exec(
        u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES ('000123', '03', '000045')"_s);
    // Answering MsgOk here keeps a message from waiting for a user.
    setMsgInterceptor([this](const MsgRequest& r) {
      told_ << r.prompt;
      return MsgOk;
    });
  }
  void TearDown() override {
    // The interceptor captured this fixture, so it is removed before the fixture is destroyed.
    setMsgInterceptor({});
    OfficeTest::TearDown();
  }

  std::unique_ptr<PictureDoc> page(const QString& title) {
    auto p = std::make_unique<PictureDoc>();
    p->addLabel(u"LabelTitle"_s, u"Text"_s, {3000, 600, 6000, 400}, title, david());
    return p;
  }

  // A page whose sums table names a field the rows do not have: drawing it fails.
  std::unique_ptr<PictureDoc> brokenPage() {
    auto p = page(u"שבור"_s);
    auto* grid = p->add(new PageGrid, u"GridSchum"_s, u"Grid"_s, {1000, 2000, 8000, 600});
    grid->setColumns({{u"סכום"_s, 2000, u"NO_SUCH_FIELD"_s, FieldType::Double}});
    // The recordset holds only SCHUM, so the failure comes from the column's field and not from a
    // lack of rows.
    context().print.HatraaSchumRs = Recordset({u"SCHUM"_s}, {{1.0}});
    return p;
  }

  // REC_NO order lets a test compare the numbers in the order the rows were written.
  QStringList docNums() {
    const Recordset rs = OpenQuery(mainDb(), u"SELECT DOC_NUM FROM DOCS ORDER BY REC_NO"_s);
    QStringList nums;
    for (const QVariantList& row : rs.rows()) nums << row[0].toString();
    return nums;
  }
  QString archived(const QString& name) { return context().paths.DocumentsPath + u"/000123/"_s + name; }
  QStringList archivedFiles() {
    return QDir(context().paths.DocumentsPath + u"/000123"_s).entryList(QDir::Files, QDir::Name);
  }
  // PDFs still in the working folder, where a failed document could leave a half-written one.
  QStringList workingFiles() { return QDir(workingFolder()).entryList({u"*.pdf"_s}, QDir::Files, QDir::Name); }
  // What the user was told.
  QStringList told() const { return told_; }

  QStringList told_;
};

TEST_F(PrintAndArchiveTest, SingleDocumentsAreNumberedInTheirFile) {
  PrintAndArchiveForm(page(u"אזהרה ראשונה"_s).get(), u"000123"_s, u"אזהרה"_s, true, 0);
  PrintAndArchiveForm(page(u"אזהרה שנייה"_s).get(), u"000123"_s, u"אזהרה"_s, true, 0);
  EXPECT_EQ(docNums(), QStringList({u"0001"_s, u"0002"_s}));
  EXPECT_EQ(archivedFiles(), QStringList({u"0001.pdf"_s, u"0002.pdf"_s}));
  EXPECT_TRUE(pdfText(archived(u"0001.pdf"_s)).contains(u"אזהרה ראשונה"_s));
  EXPECT_TRUE(pdfText(archived(u"0002.pdf"_s)).contains(u"אזהרה שנייה"_s));
  EXPECT_EQ(pdfPageCount(archived(u"0002.pdf"_s)), 1);
  // Each says where it was archived.
  ASSERT_EQ(told().size(), 2);
  EXPECT_TRUE(told()[1].contains(QDir::toNativeSeparators(archived(u"0002.pdf"_s)))) << told()[1].toStdString();
  EXPECT_TRUE(told()[1].contains(u"000123"_s));

  // Batch production says nothing per document.
  PrintAndArchiveForm(page(u"אזהרה שלישית"_s).get(), u"000123"_s, u"אזהרה"_s, false, 0);
  EXPECT_EQ(told().size(), 2);
  EXPECT_EQ(docNums().size(), 3);
}

TEST_F(PrintAndArchiveTest, AThreePageRequestIsOneDocument) {
  PrintSettings& print = context().print;
  const QStringList titles{u"עמוד ראשון"_s, u"עמוד שני"_s, u"עמוד שלישי"_s};
  for (int i = 0; i < titles.size(); ++i) {
    // For three pages the pairs of first and more are true/true, false/true and false/false; only
    // the last pair closes the document.
    print.PdfFirstPage = i == 0;
    print.PdfMorePages = i < titles.size() - 1;
    // The open PDF exists only between the first and last page, so this call must come after page
    // one has been drawn.
    if (i > 0) CurrentArchivedPdf().newPage();
    PrintAndArchiveForm(page(titles[i]).get(), u"000123"_s, u"בקשה לביצוע"_s, true, 1);
    // The document is numbered and archived only when its last page is drawn.
    EXPECT_EQ(docNums().size(), i == 2 ? 1 : 0) << "after page " << i + 1;
  }
  print.PdfMorePages = false;
  print.PdfFirstPage = true;

  EXPECT_EQ(archivedFiles(), QStringList({u"0001.pdf"_s}));
  EXPECT_EQ(pdfPageCount(archived(u"0001.pdf"_s)), 3);
  EXPECT_EQ(told().size(), 1);  // once, when the document is whole
  const QString text = pdfText(archived(u"0001.pdf"_s));
  for (const QString& title : titles) EXPECT_TRUE(text.contains(title)) << title.toStdString();
}

TEST_F(PrintAndArchiveTest, AFailureWhileDrawingLeavesNeitherRowNorFile) {
  struct Case {
    const char* name;
    int failingPage;  // of a three-page document; 0 for a single page
  } const cases[] = {{"single page", 0}, {"first of three pages", 1}, {"third of three pages", 3}};
  PrintSettings& print = context().print;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Case 0 becomes one page that fails at once; case 3 draws two good pages before failing, so
    // an already open PDF has to be discarded too.
    const int pages = c.failingPage == 0 ? 1 : 3;
    const int failing = c.failingPage == 0 ? 1 : c.failingPage;
    // The whole loop is the tested statement: the exception leaves it, so after a failure on page
    // one, pages two and three are never tried.
    EXPECT_THROW(
        for (int i = 1; i <= pages; ++i) {
          print.PdfFirstPage = i == 1;
          print.PdfMorePages = i < pages;
          if (i > 1) CurrentArchivedPdf().newPage();
          auto p = i == failing ? brokenPage() : page(u"עמוד"_s);
          PrintAndArchiveForm(p.get(), u"000123"_s, u"בקשה"_s, true, 0);
        },
        GviaError);
    EXPECT_EQ(docNums(), QStringList());
    EXPECT_EQ(archivedFiles(), QStringList());
    EXPECT_EQ(workingFiles(), QStringList());
    // The flags are back at a single page, so the next document starts clean.
    EXPECT_TRUE(print.PdfFirstPage);
    EXPECT_FALSE(print.PdfMorePages);
    // No document is left open, so asking for the current one throws.
    EXPECT_THROW(CurrentArchivedPdf(), GviaError);
  }

  // The next good document gets 0001, which shows that the three failures used up no number.
  PrintAndArchiveForm(page(u"תקין"_s).get(), u"000123"_s, u"בקשה"_s, true, 0);
  EXPECT_EQ(docNums(), QStringList({u"0001"_s}));
}

TEST_F(PrintAndArchiveTest, LoadRtfByNameFillsTheBoxFromItsFileWhenThereIsOne) {
  RichTextBox box;
  box.setObjectName(u"RichTextBox1"_s);
  box.setPlainText(u"כפי שהוקלד"_s);
  LoadRtfByName(&box);  // no file yet: the box keeps its text
  EXPECT_EQ(box.toPlainText(), u"כפי שהוקלד"_s);

  QTextDocument printed;
  printed.setPlainText(u"הטקסט שהודפס בפעם הקודמת"_s);
  // The file is found by the box's object name, so this name must match the one set above.
  saveRtfFile(workingFolder() + u"/RichTextBox1.rtf"_s, printed);
  LoadRtfByName(&box);
  EXPECT_EQ(box.toPlainText(), u"הטקסט שהודפס בפעם הקודמת"_s);
}

}  // namespace
}  // namespace gvia
