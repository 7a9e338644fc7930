/*
 * Copies the data folder to a chosen destination while a progress bar and a blinking label show
 * that work is going on. The destination is typed, or picked in a FormFolders window that is given
 * the text box. CmdStartBackupClick works out the target folder, asks before replacing an existing
 * one and runs CopyDataFolder within the click itself. The copy's progress callback therefore has
 * to let events through, or the blinking would stand still until the end.
 */
#include "shell/ui/FormBackup.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "core/context/AppContext.h"
#include "core/files/FileSystem.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "shell/ExternalBackup.h"
#include "shell/ui/FormFolders.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormBackup::FormBackup(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormBackup"_s);
  setWindowTitle(u"גיבוי חיצוני"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(u"נתיב החברה :"_s, this), 0, 0);
  QString root = ctx().paths.DataRootPath;
  if (root.endsWith(u'/') || root.endsWith(u'\\')) root.chop(1);
  labelHevra_ = new QLabel(root, this);
  labelHevra_->setObjectName(u"LabelHevra"_s);
  grid->addWidget(labelHevra_, 0, 1, 1, 2);
  grid->addWidget(new QLabel(u"נתיב יעד גיבוי :"_s, this), 1, 0);
  // Empty, not the root folder: the office chooses its outside drive.
  textBackupTo_ = new QLineEdit(this);
  textBackupTo_->setPlaceholderText(u"תיקייה בכונן חיצוני"_s);
  textBackupTo_->setObjectName(u"TextBackupTo"_s);
  grid->addWidget(textBackupTo_, 1, 1);
  auto* browse = new QPushButton(u"שינוי"_s, this);
  browse->setObjectName(u"CmdBrowse"_s);
  grid->addWidget(browse, 1, 2);
  grid->addWidget(new QLabel(u"* יש לשים לב !"_s, this), 2, 0);
  grid->addWidget(new QLabel(u"כל הקבצים בתיקיית היעד יוחלפו במידה והם קיימים כבר."_s, this), 2, 1, 1, 2);
  labelBlink_ = new QLabel(u"******  הגיבוי מתבצע כעת  ! נא להמתיון   *****"_s, this);
  labelBlink_->setObjectName(u"LabelBlink"_s);
  labelBlink_->setVisible(false);
  grid->addWidget(labelBlink_, 3, 0, 1, 3);
  progress_ = new QProgressBar(this);
  progress_->setObjectName(u"ProgressBackup"_s);
  progress_->setVisible(false);
  grid->addWidget(progress_, 4, 0, 1, 3);
  cmdStartBackup_ = new QPushButton(u"התחל גיבוי"_s, this);
  cmdStartBackup_->setObjectName(u"CmdStartBackup"_s);
  auto* close = new QPushButton(u"סגור"_s, this);
  close->setObjectName(u"CmdClose"_s);
  grid->addWidget(cmdStartBackup_, 5, 1);
  grid->addWidget(close, 5, 2);

  timerBlink_ = new QTimer(this);
  timerBlink_->setObjectName(u"TimerBlink"_s);
  timerBlink_->setInterval(100);
  // isHidden tells whether the label itself is hidden, whatever the state of its window, so each
  // tick flips it: about 100 ms shown, 100 ms hidden.
  connect(timerBlink_, &QTimer::timeout, this, [this] { labelBlink_->setVisible(labelBlink_->isHidden()); });
  connect(browse, &QPushButton::clicked, this, &FormBackup::CmdBrowseClick);
  connect(cmdStartBackup_, &QPushButton::clicked, this, &FormBackup::CmdStartBackupClick);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  FieldNavigation::Install(this);
}

void FormBackup::CmdBrowseClick() {
  FormFolders* picker = formInstance<FormFolders>();
  const QString typed = textBackupTo_->text();
  if (typed.trimmed().isEmpty()) {
    // Nothing chosen yet: the folders from the top, without a word.
    picker->setFolder(QDir::rootPath());
  } else if (QDir(typed).exists()) {
    picker->setFolder(typed);
  } else {
    MsgBox(u"התיקייה "_s + typed + u" לא קיימת !"_s, msg::Exclamation | msg::Rtl, u"תיקיית נתונים"_s);
    picker->setFolder(QDir::rootPath());
  }
  picker->PvsForm = this;
  picker->DestTextBox = textBackupTo_;
  setEnabled(false);
  connect(
      picker, &QObject::destroyed, this, [this] { setEnabled(true); }, Qt::UniqueConnection);
  picker->show();
  picker->raise();
}

void FormBackup::CmdStartBackupClick() {
  const QString destination = textBackupTo_->text().trimmed();
  if (destination.isEmpty()) {
    MsgRtl(u"לא ציינת נתיב יעד לגיבוי"_s, u"נתיב יעד"_s, msg::Critical);
    return;
  }
  // Keeps a second backup from being started during this one. Each way on from here has to enable
  // the button again: the refusal below does it itself, the rest goes through the cleanup after
  // the copy.
  cmdStartBackup_->setEnabled(false);
  // The question below is about this derived folder, not about the destination as typed.
  const QString target = QDir::toNativeSeparators(BackupTargetFolder(ctx().paths.DataRootPath, destination));
  if (QDir(target).exists()) {
    // No is the default button, so pressing Enter alone does not replace an existing folder.
    if (StageAndShowMsg(u"התיקייה "_s + target + u" קיימת כבר בנתיב היעד. האם ברצונך להחליף אותה בכל זאת?"_s,
                        msg::Exclamation | msg::YesNo | msg::DefaultButton2 | msg::Rtl,
                        u"נתיב יעד"_s) != MsgYes) {
      cmdStartBackup_->setEnabled(true);
      return;
    }
  }
  // Override cursors stack, so this call needs its one restoreOverrideCursor, which the cleanup
  // gives whether or not the copy succeeded.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  timerBlink_->start();
  progress_->setValue(0);
  progress_->setVisible(true);
  QStringList links;
  const bool done = runReported([&] {
    CopyDataFolder(
        ctx().paths.DataRootPath, target,
        [this](int copied, int total, const QString&) {
          // With a total of 0 the range would be 0 to 0, which turns a QProgressBar into an
          // endless busy display; the maximum is therefore kept at 1 or more.
          progress_->setMaximum(std::max(total, 1));
          progress_->setValue(copied);
          // Lets the blink timer and the repainting run during the copy. User input is excluded,
          // so no click or key acts on the window in the middle of it.
          QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        &links);
  });
  // Whatever came of the copy, the window is ready for the next one.
  QApplication::restoreOverrideCursor();
  // Stopped as well as hidden: a further tick would bring the label back.
  timerBlink_->stop();
  labelBlink_->setVisible(false);
  progress_->setVisible(false);
  cmdStartBackup_->setEnabled(true);
  if (!done) return;
  // The folder is shown where the desktop has a file manager; the message says where it is
  // either way. The folder stands alone on its line: a full stop after it would read as part of
  // the path.
  const bool shown = TryOpenFolder(target);
  // Links in the data folder were not copied: they are named, so the office knows what the copy
  // lacks.
  const QString passed = links.isEmpty() ? QString()
                                         : u"\n\nהקישורים הבאים בתיקיית הנתונים לא הועתקו (התוכנה אינה מעתיקה "
                                           u"דרך קישור):\n"_s +
                                               links.join(u'\n');
  // The sentence about moving to the folder is added when it did open, and the links part is empty
  // when no link was passed over.
  MsgRtl(u"הגיבוי הסתיים בהצלחה ליעד :\n"_s + target + (shown ? u"\nהינך מועבר לתיקייה זו."_s : QString()) + passed,
         u"גיבוי חיצוני"_s, msg::Information);
}

}  // namespace gvia
