/*
 * Shows a small notice with the number of new reminders and closes by itself when its countdown
 * ends. One timer ticks each second and drives the countdown, and a faster one only blinks the
 * picture. The check button does not rely on the number shown: it reads the due reminders anew,
 * hands them to the due list window and closes the notice.
 */
#include "diary/ui/DiaryWindows.h"

#include <QStyle>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/input/CodeLookup.h"
#include "core/results/SharedLookups.h"
#include "core/text/TextHelpers.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/RecordsetModel.h"
#include "files/TikRecord.h"
#include "files/ui/FileLinks.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "diary/DiaryReports.h"
#include "diary/ui/FormDiary.h"
#include "diary/ui/DiaryWidgets.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace diarywindows;

// ---- the notice ----

FormRemind::FormRemind(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(u"FormRemind"_s);
  setWindowTitle(u"תזכורות חדשות"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QFormLayout(this);
  diaryCount_ = named(u"LabelDiaryCount"_s, this);
  closeSec_ = named(u"LabelCloseSec"_s, this);
  blink_ = named(u"ImageBlink"_s, this);
  // A standard picture: a bell character is missing from the Hebrew fonts.
  blink_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  layout->addRow(u"ישנן תזכורות חדשות :"_s, diaryCount_);
  layout->addRow(u"שניות לסגירה :"_s, closeSec_);
  layout->addRow(blink_);
  auto* check = new QPushButton(u"בדוק"_s, this);
  check->setObjectName(u"CmdCheck"_s);
  auto* closeButton = new QPushButton(u"סגור"_s, this);
  closeButton->setObjectName(u"CmdClose"_s);
  layout->addRow(check, closeButton);
  // The countdown runs from construction, not from the moment the window is shown. The interval
  // must stay at 1000 ms, since tick() takes one off the displayed seconds each time.
  timerClose_ = new QTimer(this);
  timerClose_->setObjectName(u"TimerClose"_s);
  timerClose_->setInterval(1000);
  connect(timerClose_, &QTimer::timeout, this, &FormRemind::tick);
  timerClose_->start();
  auto* blinkTimer = new QTimer(this);
  blinkTimer->setObjectName(u"TimerBlink"_s);
  // Each timeout flips the picture, so a full blink takes two of them, 600 ms. isVisible() is
  // false while the window itself is hidden, so the picture is then simply set to show.
  connect(blinkTimer, &QTimer::timeout, this, [this] { blink_->setVisible(!blink_->isVisible()); });
  blinkTimer->start(300);
  connect(check, &QPushButton::clicked, this, &FormRemind::CmdCheck_Click);
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

// Puts the number in the title too, where it can be read without the window's contents. The
// countdown is not restarted.
void FormRemind::setCount(int count) {
  setWindowTitle(QString::number(count) + u" תזכורות"_s);
  diaryCount_->setText(QString::number(count));
}

// Tests before it subtracts: from 30, the first tick shows 29, the thirtieth shows 0 and the next
// one closes, so 0 stays readable for a second. The timer is stopped before closing so that it
// does not tick on behind a closed window.
void FormRemind::tick() {
  if (countdown_ <= 0) {
    timerClose_->stop();
    countdown_ = 30;
    close();
    return;
  }
  --countdown_;
  closeSec_->setText(QString::number(countdown_));
}

void FormRemind::CmdCheck_Click() {
  AppContext& c = ctx();
  QList<DueListRow> rows;
  // The day comes from the working date but the hour from the computer's clock. If the reading
  // fails, rows stays empty and the due list still opens with what it already holds.
  runReported([&] {
    rows = CheckAndListDue(c.paths.MainMdbPath, c.login.WorkDate, QTime::currentTime(), c.login, c.diary);
  });
  FormDiaryList* list = formInstance<FormDiaryList>();
  list->appendRows(rows);
  list->show();
  list->raise();
  list->ShowRem();
  close();
}

}  // namespace gvia
