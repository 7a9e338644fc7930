/*
 * Builds a window that edits four path settings and stores them in the local database. One map of
 * text boxes, keyed 6, 7, 9 and 10, is shared by the constructor, the two browse methods and the
 * OK handler, so a key must keep its meaning in all of them. OK creates or keeps the office first,
 * then saves, then either ends the program or runs start-up again, depending on whether a main
 * window is loaded.
 */
#include "shell/ui/FormSetFolders.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/context/AppContext.h"
#include "core/ui/DesktopFiles.h"
#include "core/input/KeyboardLayout.h"
#include "core/ui/PickerButton.h"
#include "core/ui/Pickers.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "shell/FolderSettings.h"
#include "shell/OfficeDatabases.h"
#include "shell/Startup.h"
#include "shell/ui/FormFolders.h"
#include "shell/ui/MDIFormMain.h"
#include "shell/ui/ShellRoad.h"

namespace gvia {

FormSetFolders::FormSetFolders(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormSetFolders"));
  setWindowTitle(QStringLiteral("הגדרות מקומיות"));
  setLayoutDirection(Qt::RightToLeft);
  auto* outer = new QGridLayout(this);

  // The index ties a row together: it is the box's key in the map and the suffix of the label's
  // object name, by which browseFolder finds the caption again. The click handlers copy it because
  // they outlive this call.
  auto addRow = [this](QGridLayout* grid, int row, int index, const QString& caption, bool folder) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("LabelFolder%1").arg(index));
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("TextDataFolder%1").arg(index));
    box->setLayoutDirection(Qt::LeftToRight);
    // QLineEdit applies this limit to setText as well as to typing, so a loaded or picked path is
    // held to 100 characters too.
    box->setMaxLength(100);
    box->setMinimumWidth(360);
    auto* browse = new QToolButton(this);
    browse->setObjectName(folder ? QStringLiteral("ToolbarData%1").arg(index) : QStringLiteral("ToolbarMail"));
    MarkPickerButton(browse, QStringLiteral("בחר תיקיה"));
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(browse, row, 2);
    boxes_.insert(index, box);
    if (folder)
      connect(browse, &QToolButton::clicked, this, [this, index] { browseFolder(index); });
    else
      connect(browse, &QToolButton::clicked, this, &FormSetFolders::browseMailProgram);
  };

  // Row 10 has to be added before the connect below, since the map returns a null pointer for a
  // key it doesn't hold.
  addRow(outer, 0, 10, QStringLiteral("תיקיית נתונים ראשית :"), true);
  auto* frame = new QGroupBox(QStringLiteral("תן שמות מתאימים לתיקיות"), this);
  auto* grid = new QGridLayout(frame);
  addRow(grid, 0, 6, QStringLiteral("תיקיית דואר נכנס (מהוצל\"פ) :"), true);
  addRow(grid, 1, 7, QStringLiteral("תיקיית דואר יוצא  (להוצל\"פ) :"), true);
  addRow(grid, 2, 9, QStringLiteral("תוכנת דואר אלקטרוני :"), false);
  outer->addWidget(frame, 1, 0, 1, 3);
  auto* ok = new QPushButton(QStringLiteral("אישור"), this);
  ok->setObjectName(QStringLiteral("CmdOk"));
  auto* cancel = new QPushButton(QStringLiteral("ביטול"), this);
  cancel->setObjectName(QStringLiteral("CmdCancel"));
  outer->addWidget(ok, 2, 0);
  outer->addWidget(cancel, 2, 1);
  connect(ok, &QPushButton::clicked, this, &FormSetFolders::CmdOkClick);
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);

  // Leaving the data-root box closes the path with a slash.
  connect(boxes_.value(10), &QLineEdit::editingFinished, this, [this] {
    QLineEdit* box = boxes_.value(10);
    // An empty box stays empty, because CmdOkClick reads a blank root as a request for the default
    // one.
    if (!box->text().isEmpty()) box->setText(withClosingSlash(box->text()));
  });

  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::gotFocus, this, [](QWidget*) { LoadKeyboardLayout(kEnglishLayout); });

  // Declared outside the reported call so that a failed load still leaves an object to fill the
  // boxes from, and the window opens anyway.
  FolderSettings settings;
  runReported([&] { settings = LoadFolderSettings(ctx().paths.LocalMdbPath); });
  boxes_.value(10)->setText(settings.dataRoot);
  boxes_.value(6)->setText(settings.mailIn);
  boxes_.value(7)->setText(settings.mailOut);
  boxes_.value(9)->setText(settings.mailProgram);
}

void FormSetFolders::browseFolder(int index) {
  QLineEdit* box = boxes_.value(index);
  FormFolders* picker = formInstance<FormFolders>();
  const QString current = box->text();
  // Three cases: an existing folder opens the picker there under this row's caption; text that is
  // no folder, such as a deleted path or a file, starts it at the home folder; an empty box sets
  // no starting folder at all.
  if (!current.isEmpty() && QFileInfo(current).isDir()) {
    picker->labelKoteret()->setText(findChild<QLabel*>(QStringLiteral("LabelFolder%1").arg(index))->text());
    picker->setFolder(current);
  } else if (!current.isEmpty()) {
    picker->setFolder(QDir::homePath());
  }
  // The picker gets this window and the target box before it is shown. This window is then
  // disabled, so its boxes can't be edited while the picker is open.
  picker->PvsForm = this;
  picker->DestTextBox = box;
  picker->show();
  picker->raise();
  setEnabled(false);
}

void FormSetFolders::browseMailProgram() {
  const QString chosen = QFileDialog::getOpenFileName(this, windowTitle(), QString());
  // A cancelled dialog returns an empty string, and the box keeps its present command.
  if (chosen.isEmpty()) return;
  boxes_.value(9)->setText(mailProgramCommand(chosen));
  boxes_.value(9)->setFocus();
}

void FormSetFolders::CmdOkClick() {
  // The values are matched to the struct's members by position, so the order 10, 6, 7, 9 must
  // follow their declaration: data root, incoming mail, outgoing mail, mail program.
  FolderSettings settings{boxes_.value(10)->text(), boxes_.value(6)->text(), boxes_.value(7)->text(),
                          boxes_.value(9)->text()};
  bool firstSave = false;
  bool createdOffice = false;
  QString root;
  const bool saved = runReported([&] {
    // The slash is added again here because editingFinished covers only typed text, not text set
    // by code. A root of only spaces trims to empty and takes the default.
    root = withClosingSlash(settings.dataRoot.trimmed().isEmpty() ? defaultDataRoot() : settings.dataRoot.trimmed());
    // The office first, then the settings that point at it: a program stopped between the two
    // leaves the settings as they were (the next OK finds the office whole and keeps it), never
    // settings that point at a folder where the creation never began.
    createdOffice = CreateOfficeWhereNone(root);
    firstSave = SaveFolderSettings(ctx().paths.LocalMdbPath, settings);
  });
  if (!saved) return;  // the window stays open; nothing half-written
  ctx().paths.DataRootPath = root;
  if (createdOffice)
    StageAndShowMsg(QStringLiteral("בתיקיית הנתונים לא נמצאו קבצי נתונים, ולכן נוצר בה משרד חדש וריק: ") + root,
                    msg::Information | msg::Rtl, QStringLiteral("הגדרות מקומיות"));
  // Opened from the main window, the paths of the running program stay as they were: the new
  // settings take effect at the next start. Opened by start-up (no main window), the road
  // simply starts again with them.
  const bool restartNeeded = loadedForm<MDIFormMain>() != nullptr;
  if (restartNeeded)
    StageAndShowMsg(QStringLiteral("התוכנה צריכה להיסגר עכשיו, השינויים שביצעת ישפיעו על המערכת בפעם הבאה שתפעיל את "
                                   "התוכנה!"),
                    msg::Exclamation | msg::Rtl, QStringLiteral("הגדרות מקומיות"));
  if (firstSave &&
      StageAndShowMsg(QStringLiteral("האם ברצונך לבדוק את העדכונים אם קיימים ?") + QLatin1Char('\n') +
                          QStringLiteral("(צריך חיבור אינטרנט פעיל)"),
                      msg::Exclamation | msg::YesNo | msg::Rtl, QStringLiteral("בדיקת עדכונים למערכת")) == MsgYes)
    OpenWebAddress(ctx().web.UpdatePageUrl, QStringLiteral("בדיקת עדכונים למערכת"));
  // Reached only after the messages above have been answered, as both branches close this window.
  if (restartNeeded) {
    close();
    EndProgram();
    return;
  }
  // Start-up runs again before this window closes: by default Qt quits when the last visible
  // window is closed, so closing first could end the program.
  Main();
  close();
}

}  // namespace gvia
