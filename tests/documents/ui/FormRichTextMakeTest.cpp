#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

#include "FormTest.h"
#include "TestSupport.h"
#include "core/print/Rtf.h"
#include "core/ui/RichTextBar.h"
#include "forms/documents/DocumentTemplates.h"
#include "forms/documents/ui/FormRichTextMake.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FormRichTextMakeTest : public test::FormTest<test::OfficeTest, FormRichTextMake> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    QDir().mkpath(TemplatesFolder());
    defaultDialog_ = FormRichTextMake::fileDialog();
    FormRichTextMake::fileDialog() = [this](QWidget*, bool save, const QString& folder, const QString& name) {
      dialogs_ << (save ? u"save:"_s : u"open:"_s) + name;
      EXPECT_EQ(folder, TemplatesFolder());
      return save ? savePath_ : openPath_;
    };
  }
  void TearDown() override {
    FormRichTextMake::fileDialog() = defaultDialog_;
    FormTest::TearDown();
  }
  QString templateFile(const QString& name) { return QDir(TemplatesFolder()).filePath(name); }
  // The text of an RTF file as the project's reader reads it.
  static QString readBack(const QString& file) {
    QTextDocument doc;
    loadRtfFile(file, &doc);
    return doc.toPlainText();
  }
  // Types at the start of the text.
  void type(const QString& text) { QTextCursor(form_->RichTextBox1->document()).insertText(text); }

  FormRichTextMake::FileDialog defaultDialog_;
  QStringList dialogs_;
  QString savePath_, openPath_;
};

TEST_F(FormRichTextMakeTest, HebrewTemplateWithAPlaceholderSurvivesSaveAndReload) {
  QApplication::clipboard()->setText(u"ישן"_s);
  open();
  EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
  EXPECT_FALSE(form_->changed());
  type(u"לכבוד מר ישראלי, שלום רב."_s);
  // A placeholder chosen while a word is selected replaces the word.
  QTextCursor word = form_->RichTextBox1->document()->find(u"ישראלי"_s);
  form_->RichTextBox1->setTextCursor(word);
  form_->RichTextBox1->setAlignment(Qt::AlignCenter);
  form_->Bar->toggleBold();
  form_->findChild<QAction*>(u"ZociName"_s)->trigger();
  EXPECT_TRUE(form_->changed());
  savePath_ = templateFile(u"מכתב.rtf"_s);
  form_->Save();
  EXPECT_FALSE(form_->changed());
  EXPECT_EQ(readBack(savePath_), u"לכבוד מר [שם זוכה], שלום רב."_s);

  // Loaded again, the placeholder keeps the bold of the word it replaced and the paragraph
  // its centring; the loaded file becomes the current one.
  form_->New();
  EXPECT_TRUE(form_->RichTextBox1->toPlainText().isEmpty());
  openPath_ = savePath_;
  form_->Load();
  EXPECT_EQ(form_->LabelFileName->text(), QDir::toNativeSeparators(savePath_));
  EXPECT_FALSE(form_->changed());
  QTextDocument* doc = form_->RichTextBox1->document();
  const QTextCursor placeholder = doc->find(u"[שם זוכה]"_s);
  ASSERT_FALSE(placeholder.isNull());
  QTextCursor inside(doc);
  inside.setPosition(placeholder.selectionStart() + 2);
  EXPECT_EQ(inside.charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(doc->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(dialogs_, (QStringList{u"save:"_s, u"open:"_s}));
}

// Save As makes the copy the current file, its label included: the next Save writes the copy and
// leaves the template it was copied from as it was saved.
TEST_F(FormRichTextMakeTest, SaveAfterSaveAsWritesTheCopyAndKeepsTheOriginal) {
  const QString first = templateFile(u"התראה רגילה.rtf"_s);
  const QString second = templateFile(u"התראה לערב.rtf"_s);
  QTextDocument start;
  start.setPlainText(u"לכבוד [שם משפחה] [שם פרטי]"_s);
  saveRtfFile(first, start);
  open();
  openPath_ = first;
  form_->Load();
  form_->close();  // nothing changed: no question
  EXPECT_TRUE(shown_.empty());

  open();
  form_->Load();
  EXPECT_EQ(form_->LabelFileName->text(), QDir::toNativeSeparators(first));
  QTextCursor end(form_->RichTextBox1->document());
  end.movePosition(QTextCursor::End);
  end.insertText(u" - הנך ערב לחוב"_s);
  savePath_ = second;
  form_->SaveAs();
  EXPECT_EQ(readBack(second), u"לכבוד [שם משפחה] [שם פרטי] - הנך ערב לחוב"_s);
  // Where the copy went is said, and the label names it.
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].prompt.contains(QDir::toNativeSeparators(second))) << shown_[0].prompt.toStdString();
  EXPECT_EQ(form_->LabelFileName->text(), QDir::toNativeSeparators(second));
  shown_.clear();
  end.movePosition(QTextCursor::End);
  end.insertText(u" ולכן תשלם"_s);
  form_->Save();
  EXPECT_EQ(readBack(second), u"לכבוד [שם משפחה] [שם פרטי] - הנך ערב לחוב ולכן תשלם"_s);
  EXPECT_EQ(readBack(first), u"לכבוד [שם משפחה] [שם פרטי]"_s);
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(dialogs_, (QStringList{u"open:"_s, u"open:"_s, u"save:התראה רגילה.rtf"_s}));

  // New with changes, answered Yes: written to the current file, the copy, and the text stays.
  type(u"ג"_s);
  answer_ = MsgYes;
  form_->New();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"לא שמרת את השינויים . האם ברצונך לשמור כעת ?"_s);
  EXPECT_EQ(readBack(second), u"גלכבוד [שם משפחה] [שם פרטי] - הנך ערב לחוב ולכן תשלם"_s);
  EXPECT_EQ(form_->RichTextBox1->toPlainText(), u"גלכבוד [שם משפחה] [שם פרטי] - הנך ערב לחוב ולכן תשלם"_s);
  EXPECT_FALSE(form_->changed());
  form_->New();  // nothing changed: cleared without a question
  EXPECT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(form_->RichTextBox1->toPlainText().isEmpty());

  // A change, then Close and No: nothing is written.
  type(u"ד"_s);
  answer_ = MsgNo;
  form_->close();
  EXPECT_EQ(shown_.size(), 2u);
  EXPECT_EQ(readBack(first), u"לכבוד [שם משפחה] [שם פרטי]"_s);
  EXPECT_EQ(readBack(second), u"גלכבוד [שם משפחה] [שם פרטי] - הנך ערב לחוב ולכן תשלם"_s);
}

// A template begun by New after another was loaded is not the loaded one: its save asks for a
// name, and the loaded template stays as it was.
TEST_F(FormRichTextMakeTest, ANewTemplateAfterALoadedOneIsSavedUnderANameOfItsOwn) {
  const QString loaded = templateFile(u"loaded.rtf"_s);
  QTextDocument start;
  start.setPlainText(u"טופס"_s);
  saveRtfFile(loaded, start);
  open();
  openPath_ = loaded;
  form_->Load();
  form_->New();
  EXPECT_TRUE(form_->LabelFileName->text().isEmpty());
  type(u"חדש"_s);
  savePath_ = templateFile(u"new.rtf"_s);
  form_->Save();
  EXPECT_EQ(readBack(loaded), u"טופס"_s);
  EXPECT_EQ(readBack(savePath_), u"חדש"_s);
  EXPECT_EQ(dialogs_, (QStringList{u"open:"_s, u"save:"_s}));
  // The name chosen is the template's now: the next save writes it without asking again.
  EXPECT_EQ(form_->LabelFileName->text(), QDir::toNativeSeparators(savePath_));
  type(u"עוד "_s);
  form_->Save();
  EXPECT_EQ(readBack(savePath_), u"עוד חדש"_s);
  EXPECT_EQ(dialogs_.size(), 2);
}

// Yes to the question, then nothing written (the dialog cancelled, a file that cannot be
// written): the window stays open with the text, still marked as changed, and asks again.
TEST_F(FormRichTextMakeTest, AYesThatWritesNothingKeepsTheEdits) {
  const struct {
    const char* name;
    QString savePath;
  } ways[] = {{"dialog cancelled", QString()}, {"file cannot be written", templateFile(u"אין/מכתב.rtf"_s)}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    open();
    type(u"טיוטה"_s);
    answer_ = MsgYes;
    savePath_ = way.savePath;
    shown_.clear();
    form_->New();
    EXPECT_EQ(form_->RichTextBox1->toPlainText(), u"טיוטה"_s);
    EXPECT_TRUE(form_->changed());
    EXPECT_FALSE(form_->close());
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(form_->RichTextBox1->toPlainText(), u"טיוטה"_s);
    EXPECT_TRUE(form_->changed());
    const auto questions = std::count_if(shown_.cbegin(), shown_.cend(), [](const MsgRequest& r) {
      return r.prompt == u"לא שמרת את השינויים . האם ברצונך לשמור כעת ?"_s;
    });
    EXPECT_EQ(questions, 2);
    // Saved at last, the window closes.
    savePath_ = templateFile(u"טיוטה.rtf"_s);
    EXPECT_TRUE(form_->close());
    EXPECT_EQ(readBack(savePath_), u"טיוטה"_s);
    deleteClosed();
  }
}

// Loading another template over edits not saved asks first: Yes writes the edits to the file
// they belong to and loads; No loads and drops them; a Yes that wrote nothing keeps them.
TEST_F(FormRichTextMakeTest, LoadingOverEditsNotSavedAsksFirst) {
  const QString other = templateFile(u"אחר.rtf"_s);
  {
    QTextDocument doc;
    doc.setPlainText(u"תבנית אחרת"_s);
    saveRtfFile(other, doc);
  }
  const struct {
    const char* name;
    int answer;
    QString savePath;
    const char* shown;    // the text in the editor afterwards
    const char* written;  // what the save path holds afterwards ("" nothing)
  } ways[] = {
      {"yes, saved", MsgYes, templateFile(u"טיוטה.rtf"_s), "תבנית אחרת", "טיוטה"},
      {"no", MsgNo, templateFile(u"לא.rtf"_s), "תבנית אחרת", ""},
      {"yes, dialog cancelled", MsgYes, QString(), "טיוטה", ""},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    open();
    type(u"טיוטה"_s);
    answer_ = way.answer;
    savePath_ = way.savePath;
    openPath_ = other;
    shown_.clear();
    form_->Load();
    const auto questions = std::count_if(shown_.cbegin(), shown_.cend(), [](const MsgRequest& r) {
      return r.prompt == u"לא שמרת את השינויים . האם ברצונך לשמור כעת ?"_s;
    });
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(form_->RichTextBox1->toPlainText(), QString::fromUtf8(way.shown));
    if (!way.savePath.isEmpty()) {
      EXPECT_EQ(QFileInfo::exists(way.savePath) ? readBack(way.savePath) : QString(),
                QString::fromUtf8(way.written));
    }
    answer_ = MsgNo;
    form_->close();
    deleteClosed();
  }
}

TEST_F(FormRichTextMakeTest, FindSelectsAWholeWordOnlyAndThePlaceholderMenuHoldsTheSixteen) {
  open();
  type(u"ההתראה נשלחה. התראה שנייה"_s);
  form_->TextFind->setText(u"התראה"_s);
  form_->Find();
  EXPECT_EQ(form_->RichTextBox1->textCursor().selectedText(), u"התראה"_s);
  EXPECT_EQ(form_->RichTextBox1->textCursor().selectionStart(), 14);
  form_->RichTextBox1->moveCursor(QTextCursor::End);
  form_->TextFind->setText(u"נשל"_s);  // only inside a longer word
  form_->Find();
  EXPECT_FALSE(form_->RichTextBox1->textCursor().hasSelection());

  QStringList inserted;
  std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    for (QAction* action : menu->actions()) {
      if (action->menu())
        walk(action->menu());
      else if (!action->isSeparator())
        inserted << action->text();
    }
  };
  walk(form_->AutoText);
  inserted.sort();
  QStringList expected = TemplatePlaceholders();
  expected.sort();
  EXPECT_EQ(inserted, expected);
}

}  // namespace
}  // namespace gvia
