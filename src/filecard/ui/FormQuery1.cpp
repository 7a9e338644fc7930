/*
 * Shows a file's data as a read-only text sheet and lets the user print, copy, search and select
 * it. The constructor builds the menu, the toolbar and the text box and ends with SetRich, which
 * asks BuildTextSheet for styled lines and appends them one by one through FillRichLine. Menu,
 * toolbar and right click lead to the same command methods. The file comes from the application
 * context and the sections from the chooser, so both must be set before the window is made or
 * Reload is called.
 */
#include "filecard/ui/FormQuery1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

#include "core/ui/RichLine.h"
#include "core/context/AppContext.h"
#include "core/print/PrintFonts.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "filecard/TextSheet.h"
#include "filecard/ui/FormQuery1Select.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The window shows the sheet's lines whole, unwrapped; on paper a line wider than the sheet
// goes on below itself instead of running off the sheet's edge.
void printOnTheSheet(const QTextDocument& sheet, QPrinter* printer) {
  // The wrap mode is changed on a copy because the document given may be the one on screen, whose
  // lines would start to wrap there too. The copy has no parent, so the unique_ptr owns it.
  std::unique_ptr<QTextDocument> paper(sheet.clone());
  QTextOption option = paper->defaultTextOption();
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  paper->setDefaultTextOption(option);
  paper->print(printer);
}

}  // namespace

// Returns a reference to one function kept for the whole run, so assigning to it replaces the
// dialog for later prints. Printing the selection is offered, and chosen beforehand, only when
// there is a selection.
FormQuery1::PrintDialog& FormQuery1::printDialog() {
  static PrintDialog dialog = [](QPrinter& printer, QWidget* parent, bool hasSelection) {
    QPrintDialog box(&printer, parent);
    box.setOption(QAbstractPrintDialog::PrintPageRange, false);
    box.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    if (hasSelection) {
      box.setOption(QAbstractPrintDialog::PrintSelection, true);
      box.setPrintRange(QAbstractPrintDialog::Selection);
    }
    return box.exec() == QDialog::Accepted;
  };
  return dialog;
}

// Cancel gives nullopt and OK on an empty field gives an empty string; QueryFind ends quietly on
// the first and reports nothing found on the second.
FormQuery1::FindPrompt& FormQuery1::findPrompt() {
  static FindPrompt prompt = [](QWidget* parent) -> std::optional<QString> {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, u"חיפוש"_s, u"הכנס ערך לחיפוש :"_s, QLineEdit::Normal, QString(), &ok);
    if (!ok) return std::nullopt;
    return text;
  };
  return prompt;
}

FormQuery1::FormQuery1(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(u"FormQuery1"_s);
  setWindowTitle(u"שאילתא -1"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  // A null command leaves the action without a slot. The end entry passes null and is connected
  // separately, because close is a member of QWidget that returns bool and does not fit the
  // command type.
  auto item = [this](QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key,
                     void (FormQuery1::*command)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    if (command) connect(action, &QAction::triggered, this, command);
    return action;
  };
  QMenu* file = bar->addMenu(u"&קובץ"_s);
  file->setObjectName(u"QueryFile"_s);
  // Saving the sheet is offered by the menu and does nothing.
  item(file, u"QuerySave"_s, u"שמור"_s, QKeySequence(u"Ctrl+S"_s), nullptr);
  item(file, u"QueryPrint"_s, u"הדפס"_s, QKeySequence(u"Ctrl+P"_s), &FormQuery1::QueryPrint);
  file->addSeparator()->setObjectName(u"QueryMinus"_s);
  QAction* end = item(file, u"QueryEnd"_s, u"סיום"_s, QKeySequence(u"Ctrl+X"_s), nullptr);
  connect(end, &QAction::triggered, this, &QWidget::close);
  QMenu* edit = bar->addMenu(u"עריכה"_s);
  edit->setObjectName(u"QueryEdit"_s);
  item(edit, u"QuerySelAll"_s, u"בחר הכל"_s, QKeySequence(u"Ctrl+A"_s), &FormQuery1::QuerySelAll);
  item(edit, u"QueryCopy"_s, u"העתק"_s, QKeySequence(u"Ctrl+C"_s), &FormQuery1::QueryCopy);
  item(edit, u"QueryFind"_s, u"חפש"_s, QKeySequence(u"Ctrl+F"_s), &FormQuery1::QueryFind);
  // Kept so that a right click on the sheet can open this same menu.
  editMenu_ = edit->menuAction();

  ToolbarQuery1 = new QToolBar(this);
  ToolbarQuery1->setObjectName(u"ToolbarQuery1"_s);
  for (const auto& [caption, tag] : QList<std::pair<QString, QString>>{{u"הדפס"_s, u"Print"_s},
                                                                       {u"העתק"_s, u"Copy"_s},
                                                                       {u"שמור"_s, u"Save"_s},
                                                                       {u"חפש"_s, u"Find"_s},
                                                                       {u"סיום"_s, u"End"_s}}) {
    QAction* action = ToolbarQuery1->addAction(caption);
    action->setObjectName(tag);
    action->setData(tag);
    // The tag is captured by value and compared as text in toolbarClicked, so a tag changed in
    // this list has to be changed there too.
    connect(action, &QAction::triggered, this, [this, tag] { toolbarClicked(tag); });
  }
  layout->addWidget(ToolbarQuery1);

  RTB = new QTextEdit(this);
  RTB->setObjectName(u"RTB"_s);
  RTB->setReadOnly(true);
  RTB->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  RTB->setLineWrapMode(QTextEdit::NoWrap);
  RTB->setFont(QFont(printFontFamily(u"David"_s), 12));
  // With this policy the box emits a signal for a right click in place of opening its standard
  // menu.
  RTB->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(RTB, &QWidget::customContextMenuRequested, this, &FormQuery1::contextMenu);
  layout->addWidget(RTB, 1);
  resize(900, 650);
  PlaceAtTopCentre(this);
  // Comes last because it writes into RTB, which must exist with its settings by then.
  SetRich();
}

void FormQuery1::FillRichLine(const QString& MyLine, const QString& MyFont, const QString& MyFontSize,
                              bool MyFontBold, bool MySelUnder, int MySelAlign) {
  QTextCursor cursor(RTB->document());
  cursor.movePosition(QTextCursor::End);
  WriteRichLine(cursor, MyLine, printFontFamily(MyFont), MyFontSize.toDouble(), MyFontBold, MySelUnder, MySelAlign);
}

void FormQuery1::SetRich() {
  // Without a loaded chooser all eight sections are shown. A tick box and its section share an
  // index, so clearing CheckSel[3] clears sections[3].
  std::array<bool, 8> sections{};
  sections.fill(true);
  // The chooser, hidden but loaded, holds the ticks.
  if (FormQuery1Select* chooser = loadedForm<FormQuery1Select>())
    for (int i = 0; i < 8; ++i) sections[i] = chooser->CheckSel[i]->isChecked();
  const AppContext& c = ctx();
  // Set before the read, so shownTik names the file even when the read fails.
  tik_ = c.file.CurTikNum;
  QList<SheetLine> lines;
  // An error is reported inside runReported and leaves the list empty, so the loop below writes
  // nothing and the sheet stays blank.
  runReported([&] {
    lines = BuildTextSheet(c.paths.MainMdbPath, c.file.CurTikNum, c.file.CurSogTik, c.login.WorkDate, sections);
  });
  for (const SheetLine& line : lines) {
    switch (line.style) {
      case SheetStyle::Title: FillRichLine(line.text, u"David"_s, u"18"_s, true, true, 2); break;
      case SheetStyle::DateLine: FillRichLine(line.text, u"David"_s, u"14"_s, true, false, 0); break;
      case SheetStyle::Section: FillRichLine(line.text, u"David"_s, u"14"_s, true, true, 1); break;
      case SheetStyle::ColumnHeader: FillRichLine(line.text, u"David"_s, u"12"_s, true, true, 1); break;
      case SheetStyle::TableRow: FillRichLine(line.text, u"David"_s, u"12"_s, false, true, 1); break;
      case SheetStyle::Text: FillRichLine(line.text, u"David"_s, u"12"_s, false, false, 1); break;
      case SheetStyle::Blank: {
        QTextCursor cursor(RTB->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
        break;
      }
    }
  }
  // The sheet opens at its top.
  QTextCursor top(RTB->document());
  RTB->setTextCursor(top);
}

void FormQuery1::Reload() {
  // SetRich only appends, so without this the old sheet would stay above the new one.
  RTB->clear();
  SetRich();
}

void FormQuery1::toolbarClicked(const QString& tag) {
  if (tag == u"Print"_s) QueryPrint();
  if (tag == u"Copy"_s) QueryCopy();
  if (tag == u"Find"_s) QueryFind();
  if (tag == u"End"_s) close();
}

void FormQuery1::QueryPrint() {
  // The font is checked before the dialog opens, so the user does not choose a printer for a print
  // that cannot go ahead.
  if (!runReported(RequireHebrewFont)) return;
  const QTextCursor selected = RTB->textCursor();
  QPrinter printer(QPrinter::HighResolution);
  if (!printDialog()(printer, this, selected.hasSelection())) return;
  // The selection when there is one and the dialog kept it; else the whole sheet.
  if (selected.hasSelection() && printer.printRange() == QPrinter::Selection) {
    // The selection is put with its formatting into a document of its own, so that the same helper
    // prints a part and the whole.
    QTextDocument part;
    QTextCursor(&part).insertFragment(selected.selection());
    printOnTheSheet(part, &printer);
  } else {
    printOnTheSheet(*RTB->document(), &printer);
  }
}

void FormQuery1::QueryCopy() {
  const QTextCursor selected = RTB->textCursor();
  if (!selected.hasSelection()) return;
  // Only plain text reaches the clipboard. Going through the fragment gives ordinary newlines
  // between lines, where the cursor's selectedText would give Unicode paragraph separators.
  QApplication::clipboard()->setText(selected.selection().toPlainText());
}

void FormQuery1::QueryFind() {
  const std::optional<QString> text = findPrompt()(this);
  if (!text) return;
  // The whole sheet is searched from its start; a hit is selected.
  const QTextCursor hit = RTB->document()->find(*text, 0);
  // An empty text is treated as not found. As the search starts at position 0 each time, asking
  // for the same text again selects the same first hit and does not move on to the next.
  if (hit.isNull() || text->isEmpty()) {
    StageAndShowMsg(u"חיפוש לא נמצא !!"_s, msg::Critical | msg::Rtl, u"חיפוש"_s);
    return;
  }
  RTB->setTextCursor(hit);
}

void FormQuery1::QuerySelAll() { RTB->selectAll(); }

void FormQuery1::contextMenu(const QPoint& at) {
  // For a scrolling widget the point arrives in the viewport's coordinates, so it is the viewport
  // that maps it to the screen.
  if (editMenu_ && editMenu_->menu()) editMenu_->menu()->popup(RTB->viewport()->mapToGlobal(at));
}

}  // namespace gvia
