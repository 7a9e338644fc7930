/*
 * Edits the letterhead of one lawyer as rich text, with a toolbar for files, clipboard, alignment
 * and character formats. OpenFor is the way in: it puts the lawyer's number in the shared context,
 * and loading and saving both take it from there. Toolbar clicks go through one handler that tells
 * the buttons apart by their tag, then reflectSelection sets the buttons to match the text under
 * the caret. The Save button doubles as the mark of unsaved changes: an edit enables it, while a
 * load or a successful save disables it.
 */
#include "shell/ui/FormLogo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpressionValidator>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>

#include "core/context/AppContext.h"
#include "core/ui/FormInstance.h"
#include "core/ui/ReportError.h"
#include "shell/Letterhead.h"

#include "core/print/Rtf.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// True when any character of the selection (or the caret's format) satisfies the test.
bool anyInSelection(const QTextCursor& cursor, const std::function<bool(const QTextCharFormat&)>& test) {
  // Without a selection the caret's own format is tested, the one that the next typed character
  // takes.
  if (!cursor.hasSelection()) return test(cursor.charFormat());
  QTextCursor walk(cursor.document());
  for (int pos = cursor.selectionStart(); pos < cursor.selectionEnd(); ++pos) {
    // A cursor's charFormat describes the character before it, so the character at pos is read
    // from pos + 1. For a selection from 3 to 5 the walk stands at 4 and 5 and tests characters 3
    // and 4.
    walk.setPosition(pos + 1);
    if (test(walk.charFormat())) return true;
  }
  return false;
}

bool allInSelection(const QTextCursor& cursor, const std::function<bool(const QTextCharFormat&)>& test) {
  // All characters pass when not one of them fails, so the test is turned round and the walk stops
  // at the first failure.
  return !anyInSelection(cursor, [&](const QTextCharFormat& f) { return !test(f); });
}

}  // namespace


FormLogo::FormLogo(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormLogo"_s);
  setWindowTitle(u"כותרת משרד"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  toolbarText_ = new QToolBar(this);
  toolbarText_->setObjectName(u"ToolbarText"_s);
  layout->addWidget(toolbarText_);
  rtbLogo_ = new QTextEdit(this);
  rtbLogo_->setObjectName(u"RTBLogo"_s);
  // Text pasted or dropped by the user comes in without its formats, in line with the toolbar's
  // Paste, which inserts plain text as well.
  rtbLogo_->setAcceptRichText(false);
  rtbLogo_->document()->setDefaultFont(QFont(u"David CLM"_s, 12));
  layout->addWidget(rtbLogo_);

  const QStyle* st = style();
  const struct {
    QString tag;
    QIcon icon;
  } buttons[] = {
      {u"Exit"_s, st->standardIcon(QStyle::SP_DialogCloseButton)},
      {{}, {}},
      {u"Open"_s, st->standardIcon(QStyle::SP_DialogOpenButton)},
      {u"New"_s, st->standardIcon(QStyle::SP_FileIcon)},
      {u"Save"_s, st->standardIcon(QStyle::SP_DialogSaveButton)},
      {u"Print"_s, st->standardIcon(QStyle::SP_ComputerIcon)},
      {{}, {}},
      {u"Cut"_s, QIcon::fromTheme(u"edit-cut"_s)},
      {u"Copy"_s, QIcon::fromTheme(u"edit-copy"_s)},
      {u"Paste"_s, QIcon::fromTheme(u"edit-paste"_s)},
      {{}, {}},
      {u"Left"_s, QIcon::fromTheme(u"format-justify-left"_s)},
      {u"Center"_s, QIcon::fromTheme(u"format-justify-center"_s)},
      {u"Right"_s, QIcon::fromTheme(u"format-justify-right"_s)},
      {{}, {}},
      {u"Bold"_s, QIcon::fromTheme(u"format-text-bold"_s)},
      {u"Italic"_s, QIcon::fromTheme(u"format-text-italic"_s)},
      {u"Under"_s, QIcon::fromTheme(u"format-text-underline"_s)},
      {{}, {}},
      {u"Color"_s, QIcon::fromTheme(u"format-text-color"_s)},
      {{}, {}},
  };
  // An empty tag stands for a separator. For the rest the tag serves twice: in the object name, by
  // which button() finds the action, and as the data that the click handler compares.
  for (const auto& b : buttons) {
    if (b.tag.isEmpty()) {
      toolbarText_->addSeparator();
      continue;
    }
    QAction* action = toolbarText_->addAction(b.icon, b.tag);
    action->setObjectName(u"ToolbarText_"_s + b.tag);
    action->setData(b.tag);
    action->setToolTip({});
  }
  // Checkable so that reflectSelection can show them pressed.
  for (const QString& tag : {u"Bold"_s, u"Italic"_s, u"Under"_s, u"Left"_s, u"Center"_s, u"Right"_s})
    button(tag)->setCheckable(true);
  comboFont_ = new QComboBox(this);
  comboFont_->setObjectName(u"ComboFont"_s);
  comboFont_->addItems({u"Arial"_s, u"Courier"_s, u"David"_s, u"FrankRuehl"_s, u"Miriam"_s,
                        u"MS Sans Serif"_s, u"Narkisim"_s, u"Tahoma"_s, u"Times New Roman"_s});
  comboSize_ = new QComboBox(this);
  comboSize_->setObjectName(u"ComboSize"_s);
  comboSize_->setEditable(true);
  for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    comboSize_->addItem(QString::number(size));
  // The pattern lets an empty box through as well as digits; applySize then reads it as 0 and
  // changes no text.
  comboSize_->lineEdit()->setValidator(
      new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), this));
  toolbarText_->addWidget(comboFont_);
  toolbarText_->addWidget(comboSize_);

  connect(toolbarText_, &QToolBar::actionTriggered, this, [this](QAction* action) {
    const QString tag = action->data().toString();
    QTextCursor cursor = rtbLogo_->textCursor();
    if (tag == u"Exit"_s) {
      close();
    } else if (tag == u"Open"_s) {
      const QString file =
          QFileDialog::getOpenFileName(this, {}, {}, u"Rich Text Format(*.rtf);;Text Documents(*.txt)"_s);
      if (!file.isEmpty()) runReported([&] { loadRtfFile(file, rtbLogo_->document()); });
    } else if (tag == u"New"_s) {
      rtbLogo_->clear();
    } else if (tag == u"Save"_s) {
      save();
    } else if (tag == u"Print"_s) {
      printLetterhead();
    } else if (tag == u"Cut"_s || tag == u"Copy"_s) {
      // The clipboard carries plain text only.
      QApplication::clipboard()->setText(cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
      if (tag == u"Cut"_s) cursor.removeSelectedText();
    } else if (tag == u"Paste"_s) {
      cursor.insertText(QApplication::clipboard()->text());
    } else if (tag == u"Left"_s || tag == u"Center"_s || tag == u"Right"_s) {
      rtbLogo_->setAlignment(tag == u"Left"_s     ? Qt::AlignLeft
                             : tag == u"Center"_s ? Qt::AlignHCenter
                                                  : Qt::AlignRight);
    } else if (tag == u"Bold"_s) {
      toggleBold();
    } else if (tag == u"Italic"_s) {
      toggleItalic();
    } else if (tag == u"Under"_s) {
      toggleUnderline();
    } else if (tag == u"Color"_s) {
      const QColor color = QColorDialog::getColor(rtbLogo_->textColor(), this);
      if (color.isValid()) rtbLogo_->setTextColor(color);
    }
    // A click on a checkable button flips it by itself, whatever became of the text, so the
    // buttons are set again from the document after each action.
    reflectSelection();
  });
  connect(comboFont_, &QComboBox::activated, this, [this] {
    rtbLogo_->setFontFamily(comboFont_->currentText());
    rtbLogo_->setFocus();
  });
  connect(comboSize_, &QComboBox::activated, this, &FormLogo::applySize);
  connect(comboSize_->lineEdit(), &QLineEdit::returnPressed, this, &FormLogo::applySize);
  connect(rtbLogo_, &QTextEdit::cursorPositionChanged, this, &FormLogo::reflectSelection);
  connect(rtbLogo_, &QTextEdit::selectionChanged, this, &FormLogo::reflectSelection);
  // Loading a file or clearing the box fires this too, not just typing, which is why the loading
  // code disables Save after it has filled the document.
  connect(rtbLogo_, &QTextEdit::textChanged, this, [this] { button(u"Save"_s)->setEnabled(true); });
  button(u"Save"_s)->setEnabled(false);
}

// Gives null for a tag that is not in the constructor's table. The callers use the result
// unchecked, so a tag renamed there must be renamed in each call.
QAction* FormLogo::button(const QString& tag) const {
  return toolbarText_->findChild<QAction*>(u"ToolbarText_"_s + tag);
}

FormLogo* FormLogo::OpenFor(const QString& advNum, QWidget* pvsForm) {
  // Has to come before loadLetterhead, which looks the letterhead up by this number. It stays in
  // the context, so a later save goes to whichever lawyer is current at that moment.
  ctx().office.CurAodNum = advNum;
  FormLogo* editor = formInstance<FormLogo>();
  editor->PvsForm = pvsForm;
  editor->loadLetterhead();
  editor->show();
  editor->raise();
  // Choosing an item in code does not emit activated, so applySize is called by hand. The first
  // size in the list is 8, which becomes the format at the caret.
  editor->comboSize_->setCurrentIndex(0);
  editor->applySize();
  // Nothing to save until the user changes the letterhead.
  editor->button(u"Save"_s)->setEnabled(false);
  return editor;
}

void FormLogo::loadLetterhead() {
  const AppContext& c = ctx();
  rtbLogo_->clear();
  // Whatever cannot be read leaves the box empty: no lawyer, no letterhead yet, a lost file.
  try {
    const QString file =
        LetterheadFilePath(c.paths.DataRootPath, ReadLetterheadLogo(c.paths.MainMdbPath, c.office.CurAodNum));
    if (!file.isEmpty()) loadRtfFile(file, rtbLogo_->document());
  } catch (const GviaError&) {
    // A read that fails halfway may have left part of the text in the box, so it is cleared again.
    rtbLogo_->clear();
  }
  button(u"Save"_s)->setEnabled(false);
  if (rtbLogo_->document()->isEmpty()) rtbLogo_->setAlignment(Qt::AlignRight);
}

void FormLogo::save() {
  const AppContext& c = ctx();
  // SaveLetterhead supplies the path and the callback writes the document there. After a failure
  // the button stays enabled, so the user can try again.
  const bool saved = runReported([&] {
    SaveLetterhead(c.paths.MainMdbPath, c.paths.DataRootPath, c.office.CurAodNum,
                   [this](const QString& path) { saveRtfFile(path, *rtbLogo_->document()); });
  });
  if (saved) button(u"Save"_s)->setEnabled(false);
}

void FormLogo::printLetterhead() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  // Printing the selection is offered only when there is one, and is then the preset choice.
  if (rtbLogo_->textCursor().hasSelection()) {
    dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
    dialog.setPrintRange(QAbstractPrintDialog::Selection);
  }
  if (dialog.exec() != QDialog::Accepted) return;
  if (printer.printRange() == QPrinter::Selection) {
    // The document prints as a whole, so the selected part is copied with its formats into a
    // temporary one, and that is printed.
    QTextDocument selection;
    QTextCursor(&selection).insertFragment(rtbLogo_->textCursor().selection());
    selection.print(&printer);
  } else {
    rtbLogo_->document()->print(&printer);
  }
}

void FormLogo::toggleBold() {
  // One bold character is enough to turn the whole selection normal. With only the b of "abc"
  // bold, the button is not pressed, the first click makes all three normal and the second makes
  // them bold. Italic and underline follow the same rule.
  const bool any = anyInSelection(rtbLogo_->textCursor(),
                                  [](const QTextCharFormat& f) { return f.fontWeight() > QFont::Normal; });
  QTextCharFormat format;
  format.setFontWeight(any ? QFont::Normal : QFont::Bold);
  // Merging changes only the property set in format; font, size and colour of each character stay
  // as they were.
  rtbLogo_->mergeCurrentCharFormat(format);
}

void FormLogo::toggleItalic() {
  const bool any =
      anyInSelection(rtbLogo_->textCursor(), [](const QTextCharFormat& f) { return f.fontItalic(); });
  QTextCharFormat format;
  format.setFontItalic(!any);
  rtbLogo_->mergeCurrentCharFormat(format);
}

void FormLogo::toggleUnderline() {
  const bool any =
      anyInSelection(rtbLogo_->textCursor(), [](const QTextCharFormat& f) { return f.fontUnderline(); });
  QTextCharFormat format;
  format.setFontUnderline(!any);
  rtbLogo_->mergeCurrentCharFormat(format);
}

void FormLogo::applySize() {
  const int size = comboSize_->currentText().toInt();
  // An empty box gives 0 from toInt and leaves the text's size alone, but the focus still returns
  // to the text.
  if (size > 0) {
    QTextCharFormat format;
    format.setFontPointSize(size);
    rtbLogo_->mergeCurrentCharFormat(format);
  }
  rtbLogo_->setFocus();
}

void FormLogo::reflectSelection() {
  const QTextCursor cursor = rtbLogo_->textCursor();
  // setChecked does not emit triggered, so showing the state never runs the toolbar handler and
  // cannot change the text. A button is pressed only when the entire selection has the format.
  button(u"Bold"_s)->setChecked(
      allInSelection(cursor, [](const QTextCharFormat& f) { return f.fontWeight() > QFont::Normal; }));
  button(u"Italic"_s)->setChecked(allInSelection(cursor, [](const QTextCharFormat& f) {
    return f.fontItalic();
  }));
  button(u"Under"_s)->setChecked(allInSelection(cursor, [](const QTextCharFormat& f) {
    return f.fontUnderline();
  }));
  // The mask leaves just the horizontal flags, so vertical ones cannot disturb the tests.
  // Justified text presses none of the three buttons.
  const Qt::Alignment align = rtbLogo_->alignment() & Qt::AlignHorizontal_Mask;
  button(u"Left"_s)->setChecked(align & Qt::AlignLeft);
  button(u"Center"_s)->setChecked(align & Qt::AlignHCenter);
  button(u"Right"_s)->setChecked(align & Qt::AlignRight);
  const QTextCharFormat format = rtbLogo_->currentCharFormat();
  // The size is 0 when the format sets none of its own; the box then keeps what it showed.
  if (format.fontPointSize() > 0) comboSize_->setEditText(QString::number(format.fontPointSize()));
  if (!format.fontFamilies().toStringList().isEmpty())
    comboFont_->setEditText(format.fontFamilies().toStringList().first());
}

}  // namespace gvia
