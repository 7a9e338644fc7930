/*
 * Slides a small frameless notice open at the left of the screen, asks a yes or no question about
 * the missing index and counts down until it closes itself. Two timers run one after the other:
 * the first widens the window and, at full width, stops itself and starts the second, which lowers
 * the countdown once a second. Yes opens the code tables editor on the indices table before
 * closing, No just closes, and closing deletes the widget together with its timers.
 */
#include "shell/ui/FormBaloon.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "reference/CodeTables.h"
#include "reference/ui/FormSogim.h"

namespace gvia {

namespace {
// Twips to pixels at the screen's resolution (1440 twips an inch).
int twipsToPixels(int twips, const QWidget* widget) {
  // Multiplying before dividing keeps the integer result: at 96 dpi, 4000 twips give 4000 * 96 /
  // 1440 = 266 pixels, while 96 / 1440 first would give 0.
  return twips * widget->logicalDpiX() / 1440;
}
}  // namespace

FormBaloon::FormBaloon(QWidget* mainWindow, const QString& missingMonth, const QString& newestMonth)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("FormBaloon"));
  setAttribute(Qt::WA_DeleteOnClose);
  setLayoutDirection(Qt::RightToLeft);
  auto* grid = new QGridLayout(this);
  // It says what the check found: the month whose index is due and not in the table yet. The
  // program fetches nothing itself, so it offers the table where the office enters the index.
  QString found = QStringLiteral("מדד המחירים לצרכן של חודש %1 עוד לא הוזן בטבלת המדדים").arg(missingMonth);
  if (!newestMonth.isEmpty()) found += QStringLiteral(" (האחרון שהוזן: %1)").arg(newestMonth);
  auto* label1 = new QLabel(found + QStringLiteral(".          ") + QStringLiteral("האם לפתוח את טבלת המדדים כעת ?"),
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
  // Only the main window's height counts, not its position; half the screen's height serves when
  // there is no main window.
  const int top = mainWindow ? mainWindow->height() / 2 : screen.height() / 2;
  setGeometry(screen.left(), screen.top() + top, 1, sizeHint().height());

  timerShow_ = new QTimer(this);
  timerShow_->setObjectName(QStringLiteral("TimerShow"));
  timerShow_->setInterval(50);
  timerHide_ = new QTimer(this);
  timerHide_->setObjectName(QStringLiteral("TimerHide"));
  timerHide_->setInterval(1000);
  connect(timerShow_, &QTimer::timeout, this, [this] {
    // The width adds up in twips so that rounding to pixels does not pile up: at 96 dpi a step is
    // 6.67 pixels. Growth stops at 4100, the first value above 4000, after 41 ticks of 50 ms,
    // about two seconds.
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
  // The indices table of the code-tables window (System ← טבלאות ← "מדדים").
  FormSogim* editor = ShowCodeTablesEditor(mainWindow_);
  // ComboTablesClick gets the position less one, so position 3 goes in as 2.
  for (const EditorTable& table : editorTables())
    if (table.table == QStringLiteral("MADADIM")) editor->ComboTablesClick(table.position - 1);
  close();
}

}  // namespace gvia
