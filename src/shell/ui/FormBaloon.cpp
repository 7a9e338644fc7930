#include "shell/ui/FormBaloon.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include "core/context/AppContext.h"
#include "core/ui/MsgBox.h"

namespace gvia {

namespace {
// Twips to pixels at the screen's resolution (1440 twips an inch).
int twipsToPixels(int twips, const QWidget* widget) {
  return twips * widget->logicalDpiX() / 1440;
}
}  // namespace

FormBaloon::FormBaloon(QWidget* mainWindow) : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FormBaloon"));
  setAttribute(Qt::WA_DeleteOnClose);
  setLayoutDirection(Qt::RightToLeft);
  auto* grid = new QGridLayout(this);
  auto* label1 = new QLabel(QStringLiteral("ישנן עדכונים חדשים לטבלאות ולתוכנה ! כולל מדדים,ריביות, תוכנה ועוד ...") +
                                QStringLiteral("          ") + QStringLiteral("האם ברצונך להתקין עדכונים כעת ?"),
                            this);
  label1->setObjectName(QStringLiteral("Label1"));
  label1->setWordWrap(true);
  grid->addWidget(label1, 0, 0, 1, 3);
  auto* yes = new QPushButton(QStringLiteral("כן"), this);
  yes->setObjectName(QStringLiteral("CmdYes"));
  auto* no = new QPushButton(QStringLiteral("לא"), this);
  no->setObjectName(QStringLiteral("CmdNo"));
  grid->addWidget(yes, 1, 0);
  grid->addWidget(no, 1, 1);
  auto* label2 = new QLabel(QStringLiteral("מסך זה ייעלם  אוטומטית תוך "), this);
  label2->setObjectName(QStringLiteral("Label2"));
  labelHide_ = new QLabel(QStringLiteral("30"), this);
  labelHide_->setObjectName(QStringLiteral("LabelHide"));
  auto* label3 = new QLabel(QStringLiteral("שניות"), this);
  label3->setObjectName(QStringLiteral("Label3"));
  grid->addWidget(label2, 2, 0);
  grid->addWidget(labelHide_, 2, 1);
  grid->addWidget(label3, 2, 2);

  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const int top = mainWindow ? mainWindow->height() / 2 : screen.height() / 2;
  setGeometry(screen.left(), screen.top() + top, 1, sizeHint().height());

  timerShow_ = new QTimer(this);
  timerShow_->setObjectName(QStringLiteral("TimerShow"));
  timerShow_->setInterval(50);
  timerHide_ = new QTimer(this);
  timerHide_->setObjectName(QStringLiteral("TimerHide"));
  timerHide_->setInterval(1000);
  connect(timerShow_, &QTimer::timeout, this, [this] {
    widthTwips_ += 100;
    resize(std::max(1, twipsToPixels(widthTwips_, this)), height());
    if (widthTwips_ > 4000) {
      timerShow_->stop();
      timerHide_->start();
    }
  });
  connect(timerHide_, &QTimer::timeout, this, [this] {
    --secondsLeft_;
    labelHide_->setText(QString::number(secondsLeft_));
    if (secondsLeft_ <= 0) {
      timerHide_->stop();
      close();
    }
  });
  connect(no, &QPushButton::clicked, this, &QWidget::close);
  connect(yes, &QPushButton::clicked, this, &FormBaloon::CmdYesClick);
  timerShow_->start();
}

void FormBaloon::CmdYesClick() {
  // The updates are fetched from the maker's page in the browser; the program itself
  // downloads and runs nothing, so it stays open.
  StageAndShowMsg(QStringLiteral(" לבדיקת העדכונים צריך חיבור אינטרנט פעיל."),
                  msg::Exclamation | msg::Rtl, QStringLiteral("בדיקת עדכונים למערכת"));
  QDesktopServices::openUrl(QUrl(ctx().web.UpdatePageUrl));
  close();
}

}  // namespace gvia
