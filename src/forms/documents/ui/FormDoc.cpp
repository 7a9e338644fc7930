/*
 * Collects the details of one document, either to create a new Word or Excel file or to change the
 * subject of a registered one. OpenNew and OpenEdit set the owner and MyAction, and SetFileName
 * and Save branch on that mode. For a new document the number drives the name: leaving the number
 * box runs NumberLeft, which checks it and lets SetFileName copy it into the name box. Save then
 * writes through CreateNewDocument or UpdateDocumentDetails, emits saved and closes the window.
 */
#include "forms/documents/ui/FormDoc.h"

#include <algorithm>
#include <iterator>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/data/DataAccess.h"
#include "core/context/AppContext.h"
#include "core/errors/GviaError.h"
#include "core/input/KeyboardLayout.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "forms/documents/ui/DocWindowHeader.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormDoc::FormDoc(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormDoc"_s);
  setWindowTitle(u"הוספה/עדכון פרטי מסמך"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  const DocWindowHeader header = buildDocWindowHeader(this, layout, u"שמירה"_s, u"Save"_s, [this] { Save(); });
  Toolbar1 = header.toolbar;
  LabelCard = header.card;
  LabelTikNum = header.tik;
  std::copy(std::begin(header.boxes), std::end(header.boxes), TextYes);
  QFormLayout* form = header.form;
  TextYes[0]->setMaxLength(4);
  ImageCombo1 = new QComboBox(this);
  ImageCombo1->setObjectName(u"ImageCombo1"_s);
  ImageCombo1->addItem(QIcon::fromTheme(u"x-office-document"_s), u"מסמך וורד"_s);
  ImageCombo1->addItem(QIcon::fromTheme(u"x-office-spreadsheet"_s), u"טבלת אקסל"_s);
  ImageCombo1->setPlaceholderText(u"בחר/י סוג "_s);
  LabelFileType = new QLabel(NewDocExtension(NewDocKind::Word), this);
  LabelFileType->setObjectName(u"LabelFileType"_s);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(TextYes[1], 1);
  nameRow->addWidget(LabelFileType);
  form->addRow(u"מס' רץ לקובץ :"_s, TextYes[0]);
  form->addRow(u"סוג קובץ :"_s, ImageCombo1);
  form->addRow(u"שם קובץ:"_s, nameRow);
  form->addRow(u"נושא:"_s, TextYes[2]);
  form->addRow(u"לשמר בתיקייה :"_s, TextYes[3]);
  layout->addLayout(form);

  FieldNavigation* navigation = FieldNavigation::Install(this);
  navigation->setFocusColour(kDocumentFieldColour);
  connect(navigation, &FieldNavigation::gotFocus, this, [this](QWidget* field) {
    if (field == TextYes[0] || field == TextYes[1]) LoadKeyboardLayout(kEnglishLayout);
    if (field == TextYes[2]) LoadKeyboardLayout(kHebrewLayout);
  });
  // The number box is disabled in edit mode, and a focus loss reported for it then starts no check
  // of a number the user cannot change.
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    if (field == TextYes[0] && TextYes[0]->isEnabled()) NumberLeft();
  });
  // The activated signal comes from a choice by the user and not from setCurrentIndex, so the
  // presets of OpenNew and OpenEdit do not start a name check.
  connect(ImageCombo1, &QComboBox::activated, this, [this] { SetFileName(); });
  resize(480, 300);
}

// Index 1 is Excel; index 0 and also -1, no selection, give Word.
NewDocKind FormDoc::kind() const {
  return ImageCombo1->currentIndex() == 1 ? NewDocKind::Excel : NewDocKind::Word;
}

void FormDoc::OpenNew(const DocsOwner& owner) {
  owner_ = owner;
  // Set before SetFileName is called below, which does nothing in any other mode.
  MyAction = u"New"_s;
  editedFile_.clear();
  LabelCard->setText(QString::number(owner.card));
  LabelTikNum->setText(owner.tik);
  // Setting the text also clears the box's modified flag, so Save rechecks the number only if the
  // user types over it.
  runReported([&] { TextYes[0]->setText(NextDocNumber(owner)); });
  ImageCombo1->setCurrentIndex(0);
  LabelFileType->setText(NewDocExtension(NewDocKind::Word));
  TextYes[3]->setText(QDir::toNativeSeparators(owner.folder) + QDir::separator());
  // A new document has a subject of its own: the window may still show another document's.
  TextYes[2]->clear();
  for (QWidget* w : {static_cast<QWidget*>(TextYes[0]), static_cast<QWidget*>(TextYes[1]),
                     static_cast<QWidget*>(ImageCombo1)})
    w->setEnabled(true);
  show();
  raise();
  activateWindow();
  // Leaving the number box gives the name box the number.
  TextYes[0]->setFocus();
  TextYes[2]->setFocus();
  // Called directly as well, because a window that is not yet active may get no focus events from
  // the two calls above.
  SetFileName();
}

// The row is read before any field changes, so a failed query or a missing document leaves the
// window exactly as it was.
bool FormDoc::OpenEdit(const DocsOwner& owner, const QString& fileName) {
  Recordset row;
  if (!runReported([&] {
        row = OpenQuery(ctx().paths.MainMdbPath,
                        u"SELECT DOC_NUM, DOC_SOG, DOC_TEUR, FILE_NAME FROM DOCS WHERE CARD = ? AND TIK = ? "
                        u"AND FILE_NAME = ? ORDER BY REC_NO LIMIT 1"_s,
                        {owner.card, owner.tik, fileName});
      }) ||
      row.eof())
    return false;
  owner_ = owner;
  MyAction = u"Edit"_s;
  editedFile_ = fileName;
  LabelCard->setText(QString::number(owner.card));
  LabelTikNum->setText(owner.tik);
  TextYes[0]->setText(row.text(u"DOC_NUM"_s));
  const QFileInfo name(fileName);
  // Splits at the last dot and keeps the dot with the extension: "0007.v2.docx" gives "0007.v2"
  // and ".docx". A name without a dot goes whole into the name box, with an empty type label.
  const int dot = int(fileName.lastIndexOf(u'.'));
  TextYes[1]->setText(dot < 0 ? fileName : fileName.left(dot));
  LabelFileType->setText(dot < 0 ? QString() : fileName.mid(dot));
  TextYes[2]->setText(row.text(u"DOC_TEUR"_s));
  TextYes[3]->clear();
  // Only Word and Excel are kinds of the list; an attached file or a PDF shows none.
  const int sog = row.text(u"DOC_SOG"_s).trimmed().toInt();
  // The stored kind counts from 1 and the list from 0: kind 1 selects index 0, kind 2 index 1, and
  // anything else -1.
  ImageCombo1->setCurrentIndex(sog == 1 || sog == 2 ? sog - 1 : -1);
  // Only the subject stays open to change, as it is the one value the edit branch of Save passes
  // on.
  for (QWidget* w : {static_cast<QWidget*>(TextYes[0]), static_cast<QWidget*>(TextYes[1]),
                     static_cast<QWidget*>(ImageCombo1)})
    w->setEnabled(false);
  show();
  raise();
  activateWindow();
  TextYes[2]->setFocus();
  return true;
}

// Tests the number plus the extension of the chosen kind, such as "0007" with the Word extension,
// against the registered names. False means the name is taken or the register could not be read,
// and in both cases the name box keeps its old text.
bool FormDoc::SetFileName() {
  if (MyAction != u"New"_s) return true;
  const QString extension = NewDocExtension(kind());
  LabelFileType->setText(extension);
  bool taken = false;
  if (!runReported([&] { taken = DocFileNameRegistered(owner_, TextYes[0]->text() + extension); }))
    return false;
  if (!taken) {
    TextYes[1]->setText(TextYes[0]->text());
    return true;
  }
  MsgBox(u"מס' קובץ זה קיים כבר ללקוח בתיק זה. בחר/י מס' אחר."_s, msg::Critical | msg::Rtl, u"מס' קובץ"_s);
  FocusBackSelected(TextYes[0]);
  return false;
}

bool FormDoc::NumberLeft() {
  // The name lookup runs only once the number has passed its field check, so a refused number
  // costs no database read.
  if (!CheckNumberField(TextYes[0], u"0000"_s) || !SetFileName()) return false;
  // Checked as it stands: the save need not check it again unless it is typed over.
  TextYes[0]->setModified(false);
  return true;
}

void FormDoc::Save() {
  if (MyAction == u"Edit"_s) {
    bool found = false;
    // Looks the document up by the name stored when the window opened, since the name box holds it
    // without its extension.
    if (!runReported([&] { found = UpdateDocumentDetails(owner_, editedFile_, TextYes[2]->text().trimmed()); }))
      return;
    if (!found)
      MsgBox(u"המסמך %1 אינו עוד ברשימת המסמכים של התיק (נמחק בינתיים), ולכן פרטיו לא נשמרו."_s.arg(editedFile_),
             msg::Exclamation | msg::Rtl, u"בעיות בשמירה"_s);
    // Emitted even when the row was gone, so that a listening list can drop the deleted document.
    emit saved();
    close();
    return;
  }
  if (TextYes[0]->text().trimmed().isEmpty()) {
    MsgBox(u"לא הכנסת מספר רץ לקובץ !"_s, msg::Exclamation | msg::Rtl, u"בעיות בשמירה"_s);
    FocusBackSelected(TextYes[0]);
    return;
  }
  // A number typed and saved from the toolbar was never left: it gets the checks of leaving
  // the box, and the name that follows it, before anything is written.
  if (TextYes[0]->isModified() && !NumberLeft()) return;
  if (TextYes[1]->text().trimmed().isEmpty()) {
    MsgBox(u"לא הכנסת שם קובץ !"_s, msg::Exclamation | msg::Rtl, u"בעיות בשמירה"_s);
    FocusBackSelected(TextYes[1]);
    return;
  }
  const QString fileName = TextYes[1]->text() + NewDocExtension(kind());
  const QString path = QDir(owner_.folder).filePath(fileName);
  // Looks on the disk, where a file can lie without being registered; the register check in
  // SetFileName does not see such a file.
  if (QFileInfo::exists(path)) {
    MsgBox(u"הקובץ : %1 קיים כבר ללקוח בתיק זה. בחר/י שם קובץ אחר."_s.arg(QDir::toNativeSeparators(path)),
           msg::Critical | msg::Rtl, u"קובץ קיים"_s);
    FocusBackSelected(TextYes[1]);
    return;
  }
  try {
    CreateNewDocument(owner_, {TextYes[0]->text(), kind(), TextYes[1]->text(), TextYes[2]->text().trimmed()});
  } catch (const GviaError& error) {
    // A failed creation leaves the window open with the entries intact, so the user can correct
    // them and save again.
    MsgRtl(error.description(), u"בעיות בשמירה"_s, msg::Critical);
    FocusBackSelected(TextYes[1]);
    return;
  }
  // Listeners are told and the window is closed before the new file is opened in its program.
  emit saved();
  close();
  ShellOpenFile(path);
}

}  // namespace gvia
