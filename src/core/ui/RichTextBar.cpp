/*
 * Builds the shared formatting toolbar and ties it to the text box in both directions. A press
 * arrives through actionTriggered, where the tag decides between command(), which edits the text
 * here, and the fileCommand signal, which leaves the work to the editor. reflectSelection() runs
 * the other way, setting the buttons and boxes from the text after a press and whenever the caret
 * or the selection changes. It looks the buttons up by tag and uses them without a null check, so
 * the constructor adds them all before it connects anything.
 */
#include "core/ui/RichTextBar.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <functional>

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// True when any character of the selection (or the caret's format) satisfies the test.
bool anyInSelection(const QTextCursor& cursor, const std::function<bool(const QTextCharFormat&)>& test) {
  // With nothing selected, the one format at the caret decides.
  if (!cursor.hasSelection()) return test(cursor.charFormat());
  QTextCursor walk(cursor.document());
  for (int pos = cursor.selectionStart(); pos < cursor.selectionEnd(); ++pos) {
    // charFormat() describes the character before the position, hence pos + 1: for a selection
    // from 3 to 5 the walk stands at 4 and 5 and reads characters 3 and 4.
    walk.setPosition(pos + 1);
    if (test(walk.charFormat())) return true;
  }
  return false;
}

// All pass when none fails, so this looks for a character that fails the test and turns the answer
// round. Without a selection it comes down to the test of the caret's format.
bool allInSelection(const QTextCursor& cursor, const std::function<bool(const QTextCharFormat&)>& test) {
  return !anyInSelection(cursor, [&](const QTextCharFormat& f) { return !test(f); });
}

// The tags that command() handles. A press with a tag outside this list goes out as fileCommand,
// so a new editing command needs its tag here as well as a branch there.
const QStringList kEditingTags{u"Cut"_s,  u"Copy"_s,   u"Paste"_s,  u"Left"_s,  u"Center"_s,
                               u"Right"_s, u"Bold"_s, u"Italic"_s, u"Under"_s, u"Color"_s};

// What a button shows: its Hebrew caption (the tag names it to the program only).
QString captionOf(const QString& tag) {
  static const QHash<QString, QString> captions{
      {u"New"_s, u"חדש"_s},    {u"Open"_s, u"פתח"_s},     {u"Save"_s, u"שמור"_s},
      {u"Print"_s, u"הדפס"_s}, {u"Exit"_s, u"יציאה"_s},   {u"Word"_s, u"וורד"_s},
      {u"Cut"_s, u"גזור"_s},   {u"Copy"_s, u"העתק"_s},    {u"Paste"_s, u"הדבק"_s},
      {u"Left"_s, u"לשמאל"_s}, {u"Center"_s, u"למרכז"_s}, {u"Right"_s, u"לימין"_s},
      {u"Bold"_s, u"מודגש"_s}, {u"Italic"_s, u"נטוי"_s},  {u"Under"_s, u"קו תחתון"_s},
      {u"Color"_s, u"צבע"_s}};
  // A tag without a caption shows as itself, so a file button with a new tag still gets a text.
  return captions.value(tag, tag);
}

}  // namespace

RichTextBar::RichTextBar(QTextEdit* edit, QToolBar* bar, const QList<RichTextButton>& fileButtons)
    : QObject(bar), edit_(edit), bar_(bar) {
  QList<RichTextButton> buttons = fileButtons;
  // An empty RichTextButton becomes a separator between groups; the last one divides Color from
  // the font and size boxes.
  buttons << RichTextButton{} << RichTextButton{u"Cut"_s, QIcon::fromTheme(u"edit-cut"_s), {}}
          << RichTextButton{u"Copy"_s, QIcon::fromTheme(u"edit-copy"_s), {}}
          << RichTextButton{u"Paste"_s, QIcon::fromTheme(u"edit-paste"_s), {}} << RichTextButton{}
          << RichTextButton{u"Left"_s, QIcon::fromTheme(u"format-justify-left"_s), {}}
          << RichTextButton{u"Center"_s, QIcon::fromTheme(u"format-justify-center"_s), {}}
          << RichTextButton{u"Right"_s, QIcon::fromTheme(u"format-justify-right"_s), {}} << RichTextButton{}
          << RichTextButton{u"Bold"_s, QIcon::fromTheme(u"format-text-bold"_s), {}}
          << RichTextButton{u"Italic"_s, QIcon::fromTheme(u"format-text-italic"_s), {}}
          << RichTextButton{u"Under"_s, QIcon::fromTheme(u"format-text-underline"_s), {}} << RichTextButton{}
          << RichTextButton{u"Color"_s, QIcon::fromTheme(u"format-text-color"_s), {}} << RichTextButton{};
  for (const RichTextButton& b : buttons) {
    if (b.tag.isEmpty()) {
      bar_->addSeparator();
      continue;
    }
    QAction* action = bar_->addAction(b.icon, captionOf(b.tag));
    // button() finds the action by this name, while the actionTriggered handler reads the tag from
    // data(), so both must carry the same tag.
    action->setObjectName(u"ToolbarText_"_s + b.tag);
    action->setData(b.tag);
    action->setToolTip(b.toolTip.isEmpty() ? captionOf(b.tag) : b.toolTip);
  }
  for (const QString& tag : {u"Bold"_s, u"Italic"_s, u"Under"_s, u"Left"_s, u"Center"_s, u"Right"_s})
    button(tag)->setCheckable(true);
  comboFont_ = new QComboBox(bar_);
  comboFont_->setObjectName(u"ComboFont"_s);
  comboFont_->setEditable(true);
  // A typed entry is not added to the list.
  comboFont_->setInsertPolicy(QComboBox::NoInsert);
  comboFont_->addItems({u"Arial"_s, u"Courier"_s, u"David"_s, u"FrankRuehl"_s, u"Miriam"_s, u"MS Sans Serif"_s,
                        u"Narkisim"_s, u"Tahoma"_s, u"Times New Roman"_s});
  comboSize_ = new QComboBox(bar_);
  comboSize_->setObjectName(u"ComboSize"_s);
  comboSize_->setEditable(true);
  comboSize_->setInsertPolicy(QComboBox::NoInsert);
  for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    comboSize_->addItem(QString::number(size));
  // The pattern accepts an empty box too, so the user can clear it before typing another size.
  comboSize_->lineEdit()->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), this));
  bar_->addWidget(comboFont_);
  bar_->addWidget(comboSize_);

  connect(bar_, &QToolBar::actionTriggered, this, [this](QAction* action) {
    const QString tag = action->data().toString();
    if (kEditingTags.contains(tag))
      command(tag);
    else
      emit fileCommand(tag);
    // A click flips a checkable button before this handler runs, whatever the text holds. Pressing
    // Left in a paragraph already at the left would leave the button up; reading the text again
    // presses it back.
    reflectSelection();
  });
  // activated comes from the user's choice and not from setEditText(), so reflectSelection() can
  // fill the box without changing the text's font.
  connect(comboFont_, &QComboBox::activated, this, [this] {
    edit_->setFontFamily(comboFont_->currentText());
    edit_->setFocus();
  });
  connect(comboSize_, &QComboBox::activated, this, &RichTextBar::applySize);
  // Under NoInsert a typed size that is not in the list, such as 13, sends no activated, so Enter
  // is caught on the line box itself.
  connect(comboSize_->lineEdit(), &QLineEdit::returnPressed, this, &RichTextBar::applySize);
  connect(edit_, &QTextEdit::cursorPositionChanged, this, &RichTextBar::reflectSelection);
  connect(edit_, &QTextEdit::selectionChanged, this, &RichTextBar::reflectSelection);
}

QAction* RichTextBar::button(const QString& tag) const {
  return bar_->findChild<QAction*>(u"ToolbarText_"_s + tag);
}

void RichTextBar::command(const QString& tag) {
  QTextCursor cursor = edit_->textCursor();
  // selectedText() marks paragraph breaks with U+2029, which other programs may not show as a new
  // line, so they become '\n'.
  if (tag == u"Cut"_s || tag == u"Copy"_s) {
    // The clipboard carries plain text only.
    QApplication::clipboard()->setText(cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
    // The cursor is a copy of the text box's own but works on the same document, so the text does
    // leave the box.
    if (tag == u"Cut"_s) cursor.removeSelectedText();
  } else if (tag == u"Paste"_s) {
    // insertText() replaces the selection, if there is one, and gives the pasted text the cursor's
    // format.
    cursor.insertText(QApplication::clipboard()->text());
  } else if (tag == u"Left"_s || tag == u"Center"_s || tag == u"Right"_s) {
    edit_->setAlignment(tag == u"Left"_s     ? Qt::AlignLeft
                        : tag == u"Center"_s ? Qt::AlignHCenter
                                             : Qt::AlignRight);
  } else if (tag == u"Bold"_s) {
    toggleBold();
  } else if (tag == u"Italic"_s) {
    toggleItalic();
  } else if (tag == u"Under"_s) {
    toggleUnderline();
  } else if (tag == u"Color"_s) {
    const QColor color = QColorDialog::getColor(edit_->textColor(), edit_->window());
    // A cancelled dialog returns an invalid colour, and the text keeps the one it has.
    if (color.isValid()) edit_->setTextColor(color);
  }
}

void RichTextBar::toggleBold() {
  // Mixed text counts as bold: with "ab" bold and "c" plain, the first press makes all three
  // normal and the second makes all three bold.
  const bool any =
      anyInSelection(edit_->textCursor(), [](const QTextCharFormat& f) { return f.fontWeight() > QFont::Normal; });
  QTextCharFormat format;
  format.setFontWeight(any ? QFont::Normal : QFont::Bold);
  // The format holds the weight alone, so merging it leaves each character's font, size and colour
  // as they were.
  edit_->mergeCurrentCharFormat(format);
}

void RichTextBar::toggleItalic() {
  const bool any = anyInSelection(edit_->textCursor(), [](const QTextCharFormat& f) { return f.fontItalic(); });
  QTextCharFormat format;
  format.setFontItalic(!any);
  // Without a selection the merge sets the format that text typed next will take.
  edit_->mergeCurrentCharFormat(format);
}

void RichTextBar::toggleUnderline() {
  const bool any = anyInSelection(edit_->textCursor(), [](const QTextCharFormat& f) { return f.fontUnderline(); });
  QTextCharFormat format;
  format.setFontUnderline(!any);
  edit_->mergeCurrentCharFormat(format);
}

void RichTextBar::applySize() {
  // toInt() gives 0 for an empty box and for a number too large for an int, and neither is
  // applied.
  const int size = comboSize_->currentText().toInt();
  if (size > 0) {
    QTextCharFormat format;
    format.setFontPointSize(size);
    edit_->mergeCurrentCharFormat(format);
  }
  // The focus returns to the text even when no size was applied, so typing goes on there.
  edit_->setFocus();
}

void RichTextBar::reflectSelection() {
  const QTextCursor cursor = edit_->textCursor();
  button(u"Bold"_s)->setChecked(
      allInSelection(cursor, [](const QTextCharFormat& f) { return f.fontWeight() > QFont::Normal; }));
  button(u"Italic"_s)->setChecked(allInSelection(cursor, [](const QTextCharFormat& f) { return f.fontItalic(); }));
  button(u"Under"_s)->setChecked(allInSelection(cursor, [](const QTextCharFormat& f) { return f.fontUnderline(); }));
  // An alignment is pressed when every selected paragraph has it.
  auto alignmentOf = [](const QTextBlock& block) { return block.blockFormat().alignment() & Qt::AlignHorizontal_Mask; };
  // Without a selection both ends fall in the caret's paragraph, and the loop stops after one
  // round.
  QTextBlock block = edit_->document()->findBlock(cursor.selectionStart());
  const QTextBlock last = edit_->document()->findBlock(cursor.selectionEnd());
  Qt::Alignment align = edit_->alignment() & Qt::AlignHorizontal_Mask;
  bool same = true;
  for (; block.isValid(); block = block.next()) {
    // Comparing each paragraph with the last one is enough: if all equal it, they equal each
    // other.
    if (alignmentOf(block) != alignmentOf(last)) same = false;
    if (block == last) break;
  }
  if (!same) align = {};
  // A justified paragraph matches none of the three, so all of them stay up.
  button(u"Left"_s)->setChecked(same && (align & Qt::AlignLeft));
  button(u"Center"_s)->setChecked(same && (align & Qt::AlignHCenter));
  button(u"Right"_s)->setChecked(same && (align & Qt::AlignRight));
  const QTextCharFormat format = edit_->currentCharFormat();
  // The size is 0 when the format names none in points; the box then keeps its earlier text, as
  // the font box does when no family is named.
  if (format.fontPointSize() > 0) comboSize_->setEditText(QString::number(format.fontPointSize()));
  if (!format.fontFamilies().toStringList().isEmpty())
    comboFont_->setEditText(format.fontFamilies().toStringList().first());
}

}  // namespace gvia
