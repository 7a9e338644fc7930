/*
 * Edits one lawyer's letterhead as rich text and keeps it as an RTF file. OpenFor settles unsaved
 * changes, sets the lawyer and then loads that lawyer's file, and save writes back for the same
 * advNum_. The enabled state of the Save button is the record of unsaved changes: textChanged
 * turns it on, a load or a successful save turns it off, and changed() reads it. New, closing and
 * OpenFor go through keepsChanges before text is dropped.
 */
#include "clients/ui/FormLogo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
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

#include "clients/Letterhead.h"
#include "core/context/AppContext.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "core/ui/RichTextBar.h"

#include "core/print/PrintFonts.h"
#include "core/print/Rtf.h"

namespace gvia {

using namespace Qt::StringLiterals;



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
  // Pasted text comes in plain; formatting comes from the toolbar and from a loaded file.
  rtbLogo_->setAcceptRichText(false);
  rtbLogo_->document()->setDefaultFont(QFont(u"David CLM"_s, 12));
  layout->addWidget(rtbLogo_);

  const QStyle* st = style();
  bar_ = new RichTextBar(rtbLogo_, toolbarText_,
                         {{u"Exit"_s, st->standardIcon(QStyle::SP_DialogCloseButton), {}},
                          {},
                          {u"Open"_s, st->standardIcon(QStyle::SP_DialogOpenButton), {}},
                          {u"New"_s, st->standardIcon(QStyle::SP_FileIcon), {}},
                          {u"Save"_s, st->standardIcon(QStyle::SP_DialogSaveButton), {}},
                          {u"Print"_s, st->standardIcon(QStyle::SP_ComputerIcon), {}}});
  connect(bar_, &RichTextBar::fileCommand, this, [this](const QString& tag) {
    if (tag == u"Exit"_s) {
      close();
    } else if (tag == u"Open"_s) {
      const QString file =
          QFileDialog::getOpenFileName(this, {}, {}, u"Rich Text Format(*.rtf);;Text Documents(*.txt)"_s);
      if (!file.isEmpty()) runReported([&] { loadRtfFile(file, rtbLogo_->document()); });
    } else if (tag == u"New"_s) {
      if (keepsChanges()) return;
      // Clearing text fires textChanged, so an emptied letterhead counts as a change and can be
      // saved.
      rtbLogo_->clear();
    } else if (tag == u"Save"_s) {
      save();
    } else if (tag == u"Print"_s) {
      printLetterhead();
    }
  });
  connect(rtbLogo_, &QTextEdit::textChanged, this, [this] { button(u"Save"_s)->setEnabled(true); });
  button(u"Save"_s)->setEnabled(false);
}

QAction* FormLogo::button(const QString& tag) const { return bar_->button(tag); }

void FormLogo::toggleBold() { bar_->toggleBold(); }
void FormLogo::toggleItalic() { bar_->toggleItalic(); }
void FormLogo::toggleUnderline() { bar_->toggleUnderline(); }

bool FormLogo::changed() const { return button(u"Save"_s)->isEnabled(); }

// A No returns false without saving, so the caller goes on and the changes are dropped.
bool FormLogo::keepsChanges() {
  if (!changed()) return false;
  if (MsgBox(u"לא שמרת את השינויים בכותרת המשרד. האם ברצונך לשמור כעת ?"_s,
             msg::YesNo | msg::Question | msg::Rtl, u"שמירה"_s) != MsgYes)
    return false;
  // A Yes that wrote nothing keeps the text in the editor, still marked as changed.
  save();
  return changed();
}

void FormLogo::closeEvent(QCloseEvent* event) {
  if (keepsChanges()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

// The visible test matters because a window closed with a No can still have Save enabled, and
// those changes were already given up.
FormLogo* FormLogo::OpenFor(const QString& advNum, QWidget* pvsForm) {
  FormLogo* editor = formInstance<FormLogo>();
  // The letterhead of the lawyer shown is offered for saving before another lawyer's is loaded
  // over it; one that could not be saved stays, and the editor stays on its lawyer.
  if (editor->isVisible() && editor->keepsChanges()) {
    editor->raise();
    return editor;
  }
  ctx().office.CurAodNum = advNum;
  // save uses this copy and not CurAodNum, so a later change of the current lawyer does not send
  // the text to another lawyer's letterhead.
  editor->advNum_ = advNum;
  editor->PvsForm = pvsForm;
  editor->loadLetterhead();
  editor->show();
  editor->raise();
  editor->bar_->comboSize()->setCurrentIndex(0);
  editor->bar_->applySize();
  // Nothing to save until the user changes the letterhead.
  editor->button(u"Save"_s)->setEnabled(false);
  return editor;
}

void FormLogo::loadLetterhead() {
  const AppContext& c = ctx();
  // Cleared first because an empty path loads nothing, and the text of the lawyer shown before
  // must not stay under the new number.
  rtbLogo_->clear();
  // Whatever cannot be read leaves the box empty: no lawyer, no letterhead yet, a lost file.
  try {
    const QString file =
        LetterheadFilePath(c.paths.DataRootPath, ReadLetterheadLogo(c.paths.MainMdbPath, advNum_));
    if (!file.isEmpty()) loadRtfFile(file, rtbLogo_->document());
  } catch (const GviaError&) {
    rtbLogo_->clear();
  }
  // Must come after the load, whose textChanged turns Save on.
  button(u"Save"_s)->setEnabled(false);
  if (rtbLogo_->document()->isEmpty()) rtbLogo_->setAlignment(Qt::AlignRight);
}

void FormLogo::save() {
  const AppContext& c = ctx();
  // Save is turned off only on success; after a failure changed() stays true, and keepsChanges
  // then holds the window open.
  const bool saved = runReported([&] {
    SaveLetterhead(c.paths.MainMdbPath, c.paths.DataRootPath, advNum_,
                   [this](const QString& path) { saveRtfFile(path, *rtbLogo_->document()); });
  });
  if (saved) button(u"Save"_s)->setEnabled(false);
}

void FormLogo::printLetterhead() {
  if (!runReported(RequireHebrewFont)) return;
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  if (rtbLogo_->textCursor().hasSelection()) {
    dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
    dialog.setPrintRange(QAbstractPrintDialog::Selection);
  }
  if (dialog.exec() != QDialog::Accepted) return;
  if (printer.printRange() == QPrinter::Selection) {
    // A selection is printed through a temporary document, which takes the fragment with its
    // formatting and leaves the rest of the letterhead out.
    QTextDocument selection;
    QTextCursor(&selection).insertFragment(rtbLogo_->textCursor().selection());
    selection.print(&printer);
  } else {
    rtbLogo_->document()->print(&printer);
  }
}

}  // namespace gvia
