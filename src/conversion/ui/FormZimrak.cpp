/*
 * Imports a folder of Zimrak files of one chosen type and reports the outcome. The folder and the
 * type box together decide what listFiles shows, and an empty list stops the run at the start.
 * Command1_Click then settles the file number, looks up the office's lawyer, and hands folder,
 * type, number and work date to a ZimrakImporter, which reports progress through a callback. The
 * outcome counts choose the headline placed above the importer's own summary.
 */
#include "conversion/ui/FormZimrak.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "conversion/DosFolder.h"
#include "conversion/ZimrakImport.h"
#include "core/context/AppContext.h"
#include "core/data/RecordHelpers.h"
#include "core/results/SharedLookups.h"
#include "core/errors/GviaError.h"
#include "core/input/NumberText.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowPlacement.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormZimrak::FormZimrak(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormZimrak"_s);
  setWindowTitle(u"המרת נתונים מ - זמרק"_s);
  Dir1 = new QPushButton(u"בחר את תיקיית מקור הנתונים :"_s, this);
  Dir1->setObjectName(u"Dir1"_s);
  LabelPath = new QLabel(this);
  LabelPath->setObjectName(u"LabelPath"_s);
  File1 = new QListWidget(this);
  File1->setObjectName(u"File1"_s);
  ComboSog = new QComboBox(this);
  ComboSog->setObjectName(u"ComboSog"_s);
  // The order matters: the text serves as the listing pattern, while Command1_Click takes index 1
  // to mean "*.txt". A type inserted before it would shift that meaning.
  ComboSog->addItems({u"*.tik"_s, u"*.txt"_s});
  // Five digits, the same width TextTik_LostFocus passes to readCode.
  TextTik = new QLineEdit(u"00000"_s, this);
  TextTik->setObjectName(u"TextTik"_s);
  TextTik->setLayoutDirection(Qt::LeftToRight);
  TextBankCode = new QLineEdit(u"00"_s, this);
  TextBankCode->setObjectName(u"TextBankCode"_s);
  TextBankCode->setLayoutDirection(Qt::LeftToRight);
  LabelFile = new QLabel(this);
  LabelFile->setObjectName(u"LabelFile"_s);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  Command1 = new QPushButton(u"התחל המרה"_s, this);
  Command1->setObjectName(u"Command1"_s);
  Label8 = new QLabel(u"* תיקים קיימים לא יועברו צריך למחוק אותם קודם ידנית ."_s, this);
  Label8->setObjectName(u"Label8"_s);

  auto* form = new QFormLayout;
  form->addRow(u"קבצים מסוג :"_s, ComboSog);
  form->addRow(u"להעביר רק תיק פנימי מספר :"_s, TextTik);
  form->addRow(u"קוד בנק לתיקי הבנק"_s, TextBankCode);
  form->addRow(u"קובץ נוכחי :"_s, LabelFile);
  auto* top = new QHBoxLayout;
  auto* folder = new QVBoxLayout;
  folder->addWidget(Dir1);
  folder->addWidget(LabelPath);
  folder->addLayout(form);
  folder->addStretch(1);
  top->addLayout(folder);
  top->addWidget(File1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(ProgressBar1);
  layout->addWidget(Command1);
  layout->addWidget(Label8);

  connect(Dir1, &QPushButton::clicked, this, [this] {
    const QString folder = QFileDialog::getExistingDirectory(this, windowTitle(), folder_);
    if (!folder.isEmpty()) setFolder(folder);
  });
  // `activated` fires on a user's choice only. Code that changes the type itself has to call
  // ComboSog_Click to refresh the list.
  connect(ComboSog, &QComboBox::activated, this, &FormZimrak::ComboSog_Click);
  connect(TextTik, &QLineEdit::editingFinished, this, &FormZimrak::TextTik_LostFocus);
  connect(Command1, &QPushButton::clicked, this, &FormZimrak::Command1_Click);
  resize(620, 420);
}

void FormZimrak::showEvent(QShowEvent* event) {
  placeAtTopOfMainWindow(this);
  QWidget::showEvent(event);
}

// folder_ must be set before listFiles, which reads it rather than taking a parameter.
void FormZimrak::setFolder(const QString& folder) {
  folder_ = folder;
  LabelPath->setText(QDir::toNativeSeparators(folder));
  listFiles();
}

// Clears even when no folder is chosen, so the list never keeps files of an earlier folder or
// type; Command1_Click relies on its count.
void FormZimrak::listFiles() {
  File1->clear();
  if (!folder_.isEmpty()) File1->addItems(listDosFiles(folder_, ComboSog->currentText()));
}

void FormZimrak::ComboSog_Click() { listFiles(); }

// Rewrites the box in the form readCode returns for a width of 5. An empty box, or text readCode
// gives no value for, stays as typed. Setting the text from code does not emit editingFinished, so
// this does not call itself again.
void FormZimrak::TextTik_LostFocus() {
  const QString text = TextTik->text();
  if (text.isEmpty()) return;
  if (const std::optional<QString> tik = readCode(text, 5)) TextTik->setText(*tik);
}

void FormZimrak::Command1_Click() {
  // The count is that of the last listing. The run itself gets the folder and the type, not the
  // list's items.
  if (folder_.isEmpty() || File1->count() == 0) {
    MsgBox(u"בתיקייה שנבחרה אין קבצים מהסוג שנבחר"_s);
    return;
  }
  // Repeated here because the run can start without the box having lost focus, as when this method
  // is called directly; the importer then still gets the rewritten number.
  TextTik_LostFocus();
  // The files brought are the office's lawyer's (his number, never the licence); the program's
  // current lawyer (that of the file chosen last) stays as it is.
  QString lawyer;
  // A failed lookup leaves before the wait cursor is set, so this return has no cursor to restore.
  if (!runReported([&] { lawyer = OfficeLawyerNumber(ctx().paths.MainMdbPath); })) return;
  const ZimrakImporter importer(ctx().paths.MainMdbPath, lawyer, TextBankCode->text());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    // Index 1, "*.txt", passes true and index 0, "*.tik", passes false.
    const ZimrakRun run = importer.run(folder_, ComboSog->currentIndex() == 1, TextTik->text(),
                                       ctx().login.WorkDate, [this](int done, int total, const QString& file) {
                                         // The maximum precedes the value, as the bar ignores
                                         // values beyond its range. The event call below repaints
                                         // but holds back input, so Command1 cannot start a second
                                         // run inside this one.
                                         ProgressBar1->setMaximum(total);
                                         ProgressBar1->setValue(done);
                                         LabelFile->setText(QDir::toNativeSeparators(file));
                                         QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                       });
    QApplication::restoreOverrideCursor();
    // Success only over a run that brought files and left none out; a run that brought nothing
    // (every file there already, or none admitted by the filter) says so.
    const bool clean = run.count(ZimrakOutcome::Kind::Failed) == 0 && run.count(ZimrakOutcome::Kind::NoSuchFile) == 0;
    // Zero imported is tested first: 0 imported with 2 failed reads "no file transferred", not
    // "not all". With 8 imported and 1 failed it reads "not all"; with 8 imported and the rest
    // already there it is a success, since only Failed and NoSuchFile count against it.
    const QString head = run.count(ZimrakOutcome::Kind::Imported) == 0
                             ? u"המרת הנתונים הסתימה: לא הועבר אף קובץ\n"_s
                         : clean ? u"המרת הנתונים הסתימה בהצלחה\n"_s
                                 : u"המרת הנתונים הסתימה, לא כל הקבצים הועברו\n"_s;
    // Each headline ends in a line break, so the summary starts on its own line.
    MsgBox(head + run.summary());
  } catch (const GviaError& e) {
    // The cursor set before the try has to be taken off on this path too, and before the error is
    // shown.
    QApplication::restoreOverrideCursor();
    ReportError(e);
  }
}

}  // namespace gvia
