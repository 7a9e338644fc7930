/*
 * Runs the two DOS conversions from one window with two frames of the same build. makeFrame
 * creates the widgets of a frame and the constructor hands them to the form's public fields.
 * Choosing a folder stores its path and lists its DBF files; the start buttons pass that path, the
 * target database and the frame's own label and bar to the shared convert method. It shows either
 * the run's report or the error that stopped it.
 */
#include "conversion/ui/FormFixDb.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "conversion/DosConversion.h"
#include "conversion/DosFolder.h"
#include "core/context/AppContext.h"
#include "core/errors/GviaError.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowPlacement.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Carries one frame's widgets from makeFrame to the constructor. It owns nothing: the widgets are
// children of the group box, which Qt deletes with the form.
struct Frame {
  QPushButton* dir;
  QLabel* dirLabel;
  QListWidget* files;
  QPushButton* start;
  QProgressBar* bar;
  QLabel* fileLabel;
};

// The suffix makes the names of the folder button and its label: "Kont" gives DirKont and
// LabelKontDir. The names of the list, start button and bar follow no such pattern and are passed
// in whole.
Frame makeFrame(QWidget* owner, QVBoxLayout* layout, const QString& caption, const QString& suffix,
                const QString& fileName, const QString& startName, const QString& barName) {
  auto* box = new QGroupBox(caption, owner);
  Frame f;
  f.dir = new QPushButton(u"בחר תיקייה"_s, box);
  f.dir->setObjectName(u"Dir"_s + suffix);
  f.dirLabel = new QLabel(box);
  f.dirLabel->setObjectName(u"Label"_s + suffix + u"Dir"_s);
  f.files = new QListWidget(box);
  f.files->setObjectName(fileName);
  f.start = new QPushButton(u"התחל"_s, box);
  f.start->setObjectName(startName);
  f.bar = new QProgressBar(box);
  f.bar->setObjectName(barName);
  f.fileLabel = new QLabel(box);
  // Only "Hozlp" is told apart here; any other suffix gets the communication frame's name, so a
  // third frame would need a case of its own.
  f.fileLabel->setObjectName(suffix == u"Hozlp"_s ? u"LabelHozFile"_s : u"LabelKontFile"_s);
  auto* folder = new QVBoxLayout;
  folder->addWidget(f.dir);
  folder->addWidget(f.dirLabel);
  folder->addStretch(1);
  auto* row = new QHBoxLayout;
  row->addLayout(folder);
  row->addWidget(f.files, 1);
  row->addWidget(f.start);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(new QLabel(u"שם קובץ :"_s, box));
  fileRow->addWidget(f.fileLabel, 1);
  auto* inner = new QVBoxLayout(box);
  inner->addLayout(row);
  inner->addWidget(f.bar);
  inner->addLayout(fileRow);
  layout->addWidget(box);
  return f;
}

// Clearing first makes a newly chosen folder replace the earlier listing instead of adding to it.
void listFolder(QListWidget* list, QLabel* label, const QString& folder) {
  label->setText(QDir::toNativeSeparators(folder));
  list->clear();
  list->addItems(listDosFiles(folder, u"*.DBF"_s));
}

}  // namespace

FormFixDb::FormFixDb(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormFixDb"_s);
  setWindowTitle(u"המרת נתונים מקבצי DBF תחת DOS לקבצי MDB של ACCESS"_s);
  auto* layout = new QVBoxLayout(this);
  // The frame built first stands on top. The button numbers run the other way: Command2 and
  // ProgressBar2 belong to this upper office frame, Command1 and ProgressBar1 to the lower one.
  const Frame office = makeFrame(this, layout, u"מהדורת DOS"_s, u"Hozlp"_s, u"FileHoz"_s, u"Command2"_s,
                                 u"ProgressBar2"_s);
  const Frame kont = makeFrame(this, layout, u"תקשורת DOS"_s, u"Kont"_s, u"FileKont"_s, u"Command1"_s,
                               u"ProgressBar1"_s);
  DirHozlp = office.dir;
  LabelHozlpDir = office.dirLabel;
  FileHoz = office.files;
  Command2 = office.start;
  ProgressBar2 = office.bar;
  LabelHozFile = office.fileLabel;
  DirKont = kont.dir;
  LabelKontDir = kont.dirLabel;
  FileKont = kont.files;
  Command1 = kont.start;
  ProgressBar1 = kont.bar;
  LabelKontFile = kont.fileLabel;

  // The dialog opens at the folder chosen last. Cancelling returns an empty string, which leaves
  // that folder and its list in place.
  connect(DirHozlp, &QPushButton::clicked, this, [this] {
    const QString folder = QFileDialog::getExistingDirectory(this, u"מהדורת DOS"_s, hozlpFolder_);
    if (!folder.isEmpty()) setHozlpFolder(folder);
  });
  connect(DirKont, &QPushButton::clicked, this, [this] {
    const QString folder = QFileDialog::getExistingDirectory(this, u"תקשורת DOS"_s, kontFolder_);
    if (!folder.isEmpty()) setKontFolder(folder);
  });
  connect(Command1, &QPushButton::clicked, this, &FormFixDb::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &FormFixDb::Command2_Click);
  resize(620, 520);
}

void FormFixDb::showEvent(QShowEvent* event) {
  placeAtTopOfMainWindow(this);
  QWidget::showEvent(event);
}

// The stored path is what the conversion receives; the list is for the eye only, and selecting a
// file in it does not narrow the run.
void FormFixDb::setHozlpFolder(const QString& folder) {
  hozlpFolder_ = folder;
  listFolder(FileHoz, LabelHozlpDir, folder);
}

void FormFixDb::setKontFolder(const QString& folder) {
  kontFolder_ = folder;
  listFolder(FileKont, LabelKontDir, folder);
}

void FormFixDb::showResult(const DosRunResult& result) { MsgBox(result.report()); }

void FormFixDb::Command1_Click() {
  convert(RunKontConversion, kontFolder_, ctx().paths.KontMdbPath, u"יש לבחור את תיקיית נתוני התקשורת"_s,
          LabelKontFile, ProgressBar1);
}

void FormFixDb::Command2_Click() {
  convert(RunOfficeConversion, hozlpFolder_, ctx().paths.MainMdbPath, u"יש לבחור את תיקיית נתוני המשרד"_s,
          LabelHozFile, ProgressBar2);
}

// Both buttons come through here, differing only in their arguments. The conversion is a plain
// function pointer, so a function passed in must match the Conversion signature exactly.
void FormFixDb::convert(Conversion conversion, const QString& folder, const QString& database,
                        const QString& noFolder, QLabel* fileLabel, QProgressBar* bar) {
  // Only an unchosen folder is stopped here. A chosen folder whose list is empty still goes to the
  // conversion.
  if (folder.isEmpty()) {
    MsgBox(noFolder);
    return;
  }
  // Override cursors stack in Qt, so this call needs exactly one restore on each path: one after
  // the run, one in the catch.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    const DosRunResult result = conversion(folder, database, [fileLabel, bar](const QString& file, int r, int n) {
      fileLabel->setText(file);
      // The range is set before the value, since files differ in length: after a file of 40 rows,
      // row 100 of 200 would be ignored under the old maximum.
      bar->setMaximum(n);
      bar->setValue(r);
      // Repaints the label and the bar in mid-run while holding back clicks, so neither start
      // button can begin a second conversion inside the first.
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // Restored before the report is shown, so the message box does not appear under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    showResult(result);
  } catch (const GviaError& e) {
    QApplication::restoreOverrideCursor();
    ReportError(e);
  }
}

}  // namespace gvia
