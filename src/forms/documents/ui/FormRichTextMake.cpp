/*
 * Runs an editor window around one QTextEdit whose toolbar and menus end in the same methods. The
 * window keeps its state in three places: the enabled Save button marks unsaved edits,
 * currentFile_ is the file Save writes to, and lastDialogName_ is the name the save dialog
 * suggests. Typing and formatting set the mark through textChanged; a successful write, New or
 * Load clears it. New, Load and closing ask offerSave() first when the mark is set and stop if a
 * wanted save wrote nothing. File reads, writes and printing run inside runReported, so a failure
 * leaves the editor usable.
 */
#include "forms/documents/ui/FormRichTextMake.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/errors/GviaError.h"
#include "core/print/PrintRtfPages.h"
#include "core/print/Rtf.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PrinterDialog.h"
#include "core/ui/ReportError.h"
#include "core/ui/RichTextBar.h"
#include "core/ui/SaveFileDialog.h"
#include "forms/documents/DocumentTemplates.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

constexpr int kLeftMargin = 960, kTopMargin = 795, kRightMargin = 960, kBottomMargin = 795;
// Whichever type is picked, reading goes through loadRtfFile and writing through saveRtfFile; the
// choice itself is not passed on.
const QString kFileTypes = u"Rich Text Format(*.rtf);;Word Documents(*.doc)"_s;

}  // namespace

// The function is a single static handed out by reference, so one assigned here serves every
// editor window until it is replaced again. The suggested name matters only when saving: folder
// "/t" with name "a.rtf" starts the dialog at "/t/a.rtf", and an empty name starts it at the
// folder.
FormRichTextMake::FileDialog& FormRichTextMake::fileDialog() {
  static FileDialog dialog = [](QWidget* parent, bool save, const QString& folder, const QString& name) {
    const QString start = name.isEmpty() ? folder : QDir(folder).filePath(name);
    return save ? AskSaveFileName(parent, {}, start, kFileTypes)
                : QFileDialog::getOpenFileName(parent, {}, folder, kFileTypes);
  };
  return dialog;
}

FormRichTextMake::PrintDialog& FormRichTextMake::printDialog() {
  static PrintDialog dialog = [](QPrinter& printer, QWidget* parent, bool hasSelection) {
    return AskForPrinter(printer, parent, true, hasSelection);
  };
  return dialog;
}

// The order of construction matters: the text box must exist before Bar, which works on it, and
// Bar before the lines at the end that reach its Save button.
FormRichTextMake::FormRichTextMake(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormRichTextMake"_s);
  setWindowTitle(u"עריכת טפסים - גביה"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  RichTextBox1 = new QTextEdit(this);
  RichTextBox1->setObjectName(u"RichTextBox1"_s);
  // This limits what the user pastes or drops to plain text. Loaded files keep their formatting,
  // because Load() puts in a whole document instead of pasting.
  RichTextBox1->setAcceptRichText(false);
  RichTextBox1->document()->setDefaultFont(QFont(u"Arial"_s, 8));
  // With this policy a right click only emits customContextMenuRequested, connected below to the
  // AutoText menu, so the standard edit popup does not appear.
  RichTextBox1->setContextMenuPolicy(Qt::CustomContextMenu);

  ToolbarText = new QToolBar(this);
  ToolbarText->setObjectName(u"ToolbarText"_s);
  const QStyle* st = style();
  // The first string of a button is its tag: fileCommand delivers it to the comparisons below, and
  // button() looks the button up by it. Renaming "Save" would also break changed() and the lines
  // that set the mark.
  Bar = new RichTextBar(
      RichTextBox1, ToolbarText,
      {{u"New"_s, st->standardIcon(QStyle::SP_FileIcon), {}},
       {},
       {u"Open"_s, st->standardIcon(QStyle::SP_DialogOpenButton), {}},
       {u"Word"_s, QIcon::fromTheme(u"x-office-document"_s), u"פתח קובץ בתוכנת Microsoft Word"_s},
       {u"Save"_s, st->standardIcon(QStyle::SP_DialogSaveButton), {}},
       {u"Print"_s, QIcon::fromTheme(u"document-print"_s), {}}});
  connect(Bar, &RichTextBar::fileCommand, this, [this](const QString& tag) {
    if (tag == u"New"_s) New();
    if (tag == u"Open"_s) Load();
    if (tag == u"Word"_s) OpenInWord();
    if (tag == u"Save"_s) Save();
    if (tag == u"Print"_s) Print();
  });

  // The menus: each command does what its toolbar button does.
  auto* menus = new QMenuBar(this);
  // An empty key sequence leaves the action without a shortcut. The connection keeps its own copy
  // of run, so callers may pass temporary lambdas, but these must hold by value whatever they need
  // at click time.
  auto item = [this](QMenu* menu, const QString& name, const QString& caption, const QKeySequence& keys,
                     const std::function<void()>& run) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    if (!keys.isEmpty()) action->setShortcut(keys);
    connect(action, &QAction::triggered, this, run);
    return action;
  };
  QMenu* file = menus->addMenu(u"קובץ"_s);
  file->setObjectName(u"File"_s);
  item(file, u"FileNew"_s, u"חדש"_s, QKeySequence(u"Ctrl+N"_s), [this] { New(); });
  item(file, u"FileLoad"_s, u"טעינה"_s, QKeySequence(u"Ctrl+O"_s), [this] { Load(); });
  item(file, u"FileSave"_s, u"שמירה"_s, QKeySequence(u"Ctrl+S"_s), [this] { Save(); });
  item(file, u"SaveAs"_s, u"שמירה בשם"_s, {}, [this] { SaveAs(); });
  file->addSeparator();
  item(file, u"FileOpen"_s, u"פתיחה ב- Word "_s, QKeySequence(u"Ctrl+W"_s), [this] { OpenInWord(); });
  file->addSeparator();
  item(file, u"Print"_s, u"הדפסה"_s, QKeySequence(u"Ctrl+P"_s), [this] { Print(); });
  file->addSeparator();
  // Goes through close() so that closeEvent() can still offer to save.
  item(file, u"Exit"_s, u"יציאה"_s, QKeySequence(u"Ctrl+E"_s), [this] { close(); });
  // The loop after this menu's items changes the shortcut context of actions already added, so a
  // new edit command belongs above it.
  QMenu* edit = menus->addMenu(u"עריכה"_s);
  edit->setObjectName(u"Edit"_s);
  item(edit, u"Cut"_s, u"גזור"_s, QKeySequence(u"Ctrl+X"_s), [this] { Bar->command(u"Cut"_s); });
  item(edit, u"Copy"_s, u"העתק"_s, QKeySequence(u"Ctrl+C"_s), [this] { Bar->command(u"Copy"_s); });
  item(edit, u"Paste"_s, u"הדבק"_s, QKeySequence(u"Ctrl+V"_s), [this] { Bar->command(u"Paste"_s); });
  edit->addSeparator();
  item(edit, u"SelectAll"_s, u"בחר הכל"_s, QKeySequence(u"Ctrl+A"_s), [this] { RichTextBox1->selectAll(); });
  // The edit keys belong to the text box itself while it has the focus.
  for (QAction* action : edit->actions()) action->setShortcutContext(Qt::WidgetShortcut);

  AutoText = menus->addMenu(u"טקסט אוטומטי"_s);
  AutoText->setObjectName(u"AutoText"_s);
  QMenu* insert = AutoText->addMenu(u"הזנת טקסט"_s);
  insert->setObjectName(u"InsertText"_s);
  QMenu* fromTik = insert->addMenu(u"מהתיק הפנימי"_s);
  fromTik->setObjectName(u"FromTikPnemi"_s);
  QMenu* fromKont = insert->addMenu(u"מתיק בתקשורת"_s);
  fromKont->setObjectName(u"FromTikTikshorit"_s);
  QMenu* general = insert->addMenu(u"כללי"_s);
  general->setObjectName(u"General"_s);
  // The caption and the inserted text are the same string from PlaceholderText. The click handler
  // copies it, since this lambda's locals are gone by the time the user clicks.
  auto placeholder = [this, &item](QMenu* menu, const QString& name, Placeholder p) {
    const QString text = PlaceholderText(p);
    item(menu, name, text, {}, [this, text] { InsertPlaceholder(text); });
  };
  using P = Placeholder;
  placeholder(fromTik, u"TikPnemi"_s, P::TikPnemi);
  placeholder(fromTik, u"TikHozlp"_s, P::TikHozlp);
  placeholder(fromTik, u"LakohName"_s, P::LakohName);
  placeholder(fromTik, u"ZociName"_s, P::ZociName);
  QMenu* debtor = fromTik->addMenu(u"פרטי חייב"_s);
  debtor->setObjectName(u"HiavInfo"_s);
  placeholder(debtor, u"Haiav_Lname"_s, P::HaiavLname);
  placeholder(debtor, u"Haiav_Fname"_s, P::HaiavFname);
  placeholder(debtor, u"HaiavId"_s, P::HaiavId);
  placeholder(debtor, u"Hiav_Tel3"_s, P::HiavTel3);
  placeholder(debtor, u"HaiavAddress"_s, P::HaiavAddress);
  placeholder(fromTik, u"YetratTikPnemi"_s, P::YetratTikPnemi);
  placeholder(fromTik, u"PN_SchomHozaot"_s, P::PnSchomHozaot);
  placeholder(fromTik, u"PN_SumKranotHozaot"_s, P::PnSumKranotHozaot);
  placeholder(fromTik, u"PN_YetraLehayom"_s, P::PnYetraLehayom);
  placeholder(fromKont, u"YetratTikTikshorit"_s, P::YetratTikTikshorit);
  placeholder(general, u"AdvName"_s, P::AdvName);
  placeholder(general, u"DateToday"_s, P::DateToday);
  layout->setMenuBar(menus);
  // For a scroll area such as QTextEdit the signal's position is in viewport coordinates, so it is
  // the viewport that maps it to the screen.
  connect(RichTextBox1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { AutoText->popup(RichTextBox1->viewport()->mapToGlobal(at)); });

  layout->addWidget(ToolbarText);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(new QLabel(u"שם קובץ :"_s, this));
  LabelFileName = new QLabel(this);
  LabelFileName->setObjectName(u"LabelFileName"_s);
  nameRow->addWidget(LabelFileName, 1);
  TextFind = new QLineEdit(this);
  TextFind->setObjectName(u"TextFind"_s);
  nameRow->addWidget(TextFind);
  ToolbarFind = new QToolBar(this);
  ToolbarFind->setObjectName(u"ToolbarFind"_s);
  QAction* find = ToolbarFind->addAction(QIcon::fromTheme(u"edit-find"_s), u"חפש"_s, this, &FormRichTextMake::Find);
  find->setObjectName(u"Find"_s);
  find->setToolTip(u"חפש טקסט בטופס"_s);
  nameRow->addWidget(ToolbarFind);
  layout->addLayout(nameRow);
  layout->addWidget(RichTextBox1, 1);

  // Formatting counts as a change too, as do changes made by code. Code that replaces the text
  // must therefore disable the button afterwards, not before.
  connect(RichTextBox1, &QTextEdit::textChanged, this, [this] { Bar->button(u"Save"_s)->setEnabled(true); });
  // The clipboard belongs to the whole desktop, so opening this window also drops what was copied
  // in other programs.
  QApplication::clipboard()->clear();
  // Read once per window: every file dialog starts here, even after a file was chosen in another
  // folder.
  startFolder_ = TemplatesFolder();
  Bar->button(u"Save"_s)->setEnabled(false);
  resize(900, 650);
}

bool FormRichTextMake::changed() const { return Bar->button(u"Save"_s)->isEnabled(); }

// Any answer other than Yes counts as Discard. NotSaved covers both a cancelled file dialog and a
// failed write, and callers must then leave the text alone.
FormRichTextMake::Offer FormRichTextMake::offerSave() {
  if (MsgBox(u"לא שמרת את השינויים . האם ברצונך לשמור כעת ?"_s, msg::YesNo | msg::Question | msg::Rtl,
             u"שמירה"_s) != MsgYes)
    return Offer::Discard;
  return Save() ? Offer::Saved : Offer::NotSaved;
}

void FormRichTextMake::New() {
  // After Yes the text stays in the editor; after No, or with nothing changed, it is cleared. A
  // Yes that wrote nothing (the dialog cancelled, a file that cannot be written) leaves the text
  // as it is, still marked as changed.
  if (changed()) {
    const Offer offer = offerSave();
    if (offer == Offer::NotSaved) return;
    if (offer == Offer::Discard) RichTextBox1->clear();
  } else {
    RichTextBox1->clear();
  }
  // A new template is no longer the file loaded before: its first save asks for a name.
  currentFile_.clear();
  lastDialogName_.clear();
  LabelFileName->clear();
  // Has to come after clear(), whose textChanged would enable the button again.
  Bar->button(u"Save"_s)->setEnabled(false);
}

void FormRichTextMake::Load() {
  // Forgotten before the dialog opens, so after a cancelled or failed load the next Save As
  // suggests no name, while currentFile_ stays as it was.
  lastDialogName_.clear();
  const QString file = fileDialog()(this, false, startFolder_, QString());
  if (file.isEmpty()) return;
  // Read apart first, so that a file that cannot be read leaves the text as it was.
  QTextDocument loaded;
  // Set before reading so that text without a font of its own looks as it would in the editor; the
  // clone below carries the font along.
  loaded.setDefaultFont(RichTextBox1->document()->defaultFont());
  if (!runReported([&] { loadRtfFile(file, &loaded); })) return;
  // The loaded file takes the place of the text: edits not saved are offered for saving first,
  // as New and closing offer them, and a Yes that wrote nothing keeps them in the editor.
  if (changed() && offerSave() == Offer::NotSaved) return;
  // The local document dies when this method returns, so the editor gets a clone that it owns as
  // parent.
  RichTextBox1->setDocument(loaded.clone(RichTextBox1));
  lastDialogName_ = QFileInfo(file).fileName();
  // Set only after the offer: a Yes there may have run Save(), which can make the old text's file
  // the current one.
  currentFile_ = file;
  LabelFileName->setText(QDir::toNativeSeparators(file));
  // Also drops the mark left by edits the user chose to discard.
  Bar->button(u"Save"_s)->setEnabled(false);
}

bool FormRichTextMake::writeTo(const QString& path) {
  return runReported([&] { saveRtfFile(path, *RichTextBox1->document()); });
}

QString FormRichTextMake::askSavePath() {
  const QString file = fileDialog()(this, true, startFolder_, lastDialogName_);
  if (!file.isEmpty()) lastDialogName_ = QFileInfo(file).fileName();
  return file;
}

// Only the label gets native separators; currentFile_ keeps the path as it was given, for later
// file calls.
void FormRichTextMake::takeAsCurrent(const QString& path) {
  currentFile_ = path;
  LabelFileName->setText(QDir::toNativeSeparators(path));
}

bool FormRichTextMake::Save() {
  // A file chosen in the dialog is written and becomes the current file, as Save As makes it.
  const bool asked = currentFile_.isEmpty();
  const QString path = asked ? askSavePath() : currentFile_;
  // The mark is cleared only past this point, so a cancelled dialog or a failed write still counts
  // as unsaved.
  if (path.isEmpty() || !writeTo(path)) return false;
  Bar->button(u"Save"_s)->setEnabled(false);
  if (asked) {
    takeAsCurrent(path);
    // The result is ignored because the file is already written: trouble in showing the message
    // does not turn the save into a failure.
    runReported([&] { TellSavedAt(path, windowTitle()); });
  }
  return true;
}

void FormRichTextMake::SaveAs() {
  const QString path = askSavePath();
  if (path.isEmpty() || !writeTo(path)) return;
  Bar->button(u"Save"_s)->setEnabled(false);
  // The copy is the text now being edited: the next Save writes it, never the template it was
  // copied from, and the label names it.
  takeAsCurrent(path);
  runReported([&] { TellSavedAt(path, windowTitle()); });
}

// Hands over the file on disk, not the text in the editor, so edits not yet saved are not in it.
// Without a current file nothing happens.
void FormRichTextMake::OpenInWord() {
  if (!currentFile_.isEmpty()) ShellOpenFile(currentFile_);
}

void FormRichTextMake::Print() {
  QPrinter printer(QPrinter::HighResolution);
  if (!printDialog()(printer, this, RichTextBox1->textCursor().hasSelection())) return;
  // The whole text, whatever range was chosen.
  runReported([&] {
    // Declared inside the lambda so that its destructor ends the print job, also when an exception
    // leaves it, while the printer still exists.
    QPainter painter;
    if (!painter.begin(&printer)) throw GviaError(err::General, u"לא ניתן להדפיס: המדפסת אינה זמינה"_s);
    PrintRtfPages(*RichTextBox1->document(), painter, printer, kLeftMargin, kTopMargin, kRightMargin,
                  kBottomMargin, true);
  });
}

// Looks for whole words, ignoring case. A selection limits the search to itself; otherwise it
// starts at the top, wherever the caret is. With 10 to 40 selected, a match at 12 to 16 is taken,
// but one at 38 to 43 is refused because it ends past 40. A miss leaves caret and selection
// unchanged.
void FormRichTextMake::Find() {
  const QString text = TextFind->text();
  if (text.isEmpty()) return;
  const QTextCursor selection = RichTextBox1->textCursor();
  const int from = selection.hasSelection() ? selection.selectionStart() : 0;
  const int to = selection.hasSelection() ? selection.selectionEnd() : -1;
  const QTextCursor found = RichTextBox1->document()->find(text, from, QTextDocument::FindWholeWords);
  if (found.isNull() || (to >= 0 && found.selectionEnd() > to)) return;
  RichTextBox1->setTextCursor(found);
  RichTextBox1->setFocus();
}

// The insertion fires textChanged and so marks the text as changed. Focus returns to the text box
// so that typing can go on there.
void FormRichTextMake::InsertPlaceholder(const QString& text) {
  RichTextBox1->textCursor().insertText(text);
  RichTextBox1->setFocus();
}

void FormRichTextMake::closeEvent(QCloseEvent* event) {
  // A Yes that wrote nothing keeps the window open with the edits.
  if (changed() && offerSave() == Offer::NotSaved) {
    // Ignoring the event is what keeps the window open; after Discard or Saved the base class
    // handles the close as usual.
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

}  // namespace gvia
