/*
 * Attaches a chosen file to the documents of an internal file. OpenFor sets the owner, Browse
 * splits a picked path into folder and name, and Attach joins them again and hands the work to
 * AttachFile. The window stays open after an attachment; the owner kept in owner_ decides the
 * destination, while the folder box merely shows it.
 */
#include "forms/documents/ui/FormAttachFiles.h"

#include <algorithm>
#include <iterator>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/errors/GviaError.h"
#include "core/files/FileSystem.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MsgBox.h"
#include "forms/documents/ui/DocWindowHeader.h"
#include "forms/documents/ui/FormDoc.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormAttachFiles::FormAttachFiles(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormAttachFiles"_s);
  setWindowTitle(u"צרף קבצים לתיק"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  const DocWindowHeader header = buildDocWindowHeader(this, layout, u"צרף"_s, u"Attach"_s, [this] { Attach(); });
  Toolbar1 = header.toolbar;
  LabelCard = header.card;
  LabelTikNum = header.tik;
  // Copies pointers, so TextYes[i] and the header's box i are the same widget. The names and
  // limits set by the header builder therefore hold here too.
  std::copy(std::begin(header.boxes), std::end(header.boxes), TextYes);
  QFormLayout* form = header.form;
  // The documents folder (box 3) is the file's own; the window never copies anywhere else.
  ToolbarBrowse = new QToolBar(this);
  ToolbarBrowse->setObjectName(u"ToolbarBrowse"_s);
  ToolbarBrowse->setToolButtonStyle(Qt::ToolButtonTextOnly);
  ToolbarBrowse->addAction(u"  עיון"_s, this, &FormAttachFiles::Browse)->setObjectName(u"Browse"_s);
  auto* sourceRow = new QHBoxLayout;
  sourceRow->addWidget(TextYes[0], 1);
  sourceRow->addWidget(ToolbarBrowse);
  CheckDelFileAfter = new QCheckBox(u"מחק קובץ מקור לאחר סיום צירוף הקובץ ."_s, this);
  CheckDelFileAfter->setObjectName(u"CheckDelFileAfter"_s);
  form->addRow(u"שם קובץ:"_s, TextYes[1]);
  form->addRow(u"מ- תיקיית :"_s, sourceRow);
  form->addRow(u"נושא:"_s, TextYes[2]);
  form->addRow(u"להעתיק לתיקייה :"_s, TextYes[3]);
  layout->addLayout(form);
  layout->addWidget(CheckDelFileAfter);
  FieldNavigation::Install(this)->setFocusColour(kDocumentFieldColour);
  resize(560, 260);
}

void FormAttachFiles::OpenFor(const DocsOwner& owner) {
  // Opened for another file while it still shows one: the chosen file, its subject and the
  // deletion of its source were that file's, and are not attached to this one unseen.
  if (owner.card != owner_.card || owner.tik != owner_.tik) {
    TextYes[1]->clear();
    TextYes[2]->clear();
    CheckDelFileAfter->setChecked(false);
  }
  // Replaced after the comparison above, which needs the previous owner. The source folder in box
  // 0 is kept on a change of file, so the next Browse starts where the last one ended.
  owner_ = owner;
  LabelCard->setText(QString::number(owner.card));
  LabelTikNum->setText(owner.tik);
  TextYes[3]->setText(QDir::toNativeSeparators(owner.folder) + QDir::separator());
  show();
  raise();
  activateWindow();
  MyAction = u"New"_s;
}

// A cancelled dialog returns an empty path and leaves the boxes as they were. Choosing
// C:/Scans/a.pdf puts a.pdf in the name box and its folder in the source box.
void FormAttachFiles::Browse() {
  const QString chosen = QFileDialog::getOpenFileName(this, {}, TextYes[0]->text(), u"All Files(*.*)"_s);
  if (chosen.isEmpty()) return;
  TextYes[0]->setText(QDir::toNativeSeparators(GetParentPath(chosen)) + QDir::separator());
  TextYes[1]->setText(QFileInfo(chosen).fileName());
}

void FormAttachFiles::Attach() {
  const QString name = TextYes[1]->text();
  if (name.trimmed().isEmpty()) {
    MsgBox(u"לא הכנסת שם קובץ !"_s, msg::Exclamation | msg::Rtl, u"בעיות בשמירה"_s);
    FocusBackSelected(TextYes[1]);
    return;
  }
  const QString sourceFolder = QDir::fromNativeSeparators(TextYes[0]->text());
  const QString source = QDir::toNativeSeparators(QDir(sourceFolder).filePath(name));
  AttachResult result;
  try {
    // Override cursors stack up, so each one set needs its own restore. It is restored before the
    // error message, so that the user answers it with the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    result = AttachFile(owner_, {sourceFolder, name, TextYes[2]->text().trimmed(), CheckDelFileAfter->isChecked()});
    QApplication::restoreOverrideCursor();
  } catch (const GviaError& error) {
    QApplication::restoreOverrideCursor();
    // Picks the title of the message by looking whether the destination folder holds a file of
    // that name. A name that PlainFileNameProblem objects to is not looked up.
    const bool exists = !PlainFileNameProblem(name) && QFileInfo::exists(QDir(owner_.folder).filePath(name));
    MsgBox(error.description(), msg::Critical | msg::Rtl, exists ? u"קובץ קיים"_s : u"צירוף קובץ"_s);
    FocusBackSelected(TextYes[1]);
    return;
  }
  emit attached();
  MsgBox(u"הקובץ ( %1) צורף בהצלחה!"_s.arg(source), msg::Information | msg::Rtl, u"צירוף קובץ"_s);
  // The attachment stands even when the source could not be deleted, so this is a second message
  // after the success, not an error.
  if (result.sourceKept)
    MsgBox(u"הקובץ צורף, אך לא ניתן היה למחוק את קובץ המקור %1."_s.arg(source), msg::Exclamation | msg::Rtl,
           u"צירוף קובץ"_s);
}

}  // namespace gvia
