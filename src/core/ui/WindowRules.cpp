#include "core/ui/WindowRules.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDoubleValidator>
#include <QEvent>
#include <QIntValidator>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/ui/MaskEdBox.h"

namespace gvia {

namespace {

const char kLeftToRightText[] = "gviaLeftToRight";
const char kRulesApplied[] = "gviaWindowRules";

// A validator that takes only digits and signs (no letters) marks a number box.
bool numberValidator(const QValidator* v) {
  if (!v) return false;
  if (qobject_cast<const QIntValidator*>(v) || qobject_cast<const QDoubleValidator*>(v)) return true;
  if (const auto* re = qobject_cast<const QRegularExpressionValidator*>(v)) {
    const QString pattern = re->regularExpression().pattern();
    if (!pattern.contains(QStringLiteral("0-9")) && !pattern.contains(QStringLiteral("\\d"))) return false;
    for (const QChar c : pattern)
      if (c.isLetter() && c != QLatin1Char('d')) return false;
    return true;
  }
  return false;
}

// Windows the rules leave alone: menus, tool tips and the like are not windows of ours, and
// message boxes size themselves.
bool isRuledWindow(const QWidget* w) {
  if (!w->isWindow()) return false;
  if (qobject_cast<const QMenu*>(w) || qobject_cast<const QMessageBox*>(w)) return false;
  const Qt::WindowType type = w->windowType();
  return type == Qt::Window || type == Qt::Dialog;
}

QString placeKey(const QWidget* w) {
  return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Moves the window's laid-out content into a scroll area that fills the window.
void scrollContent(QWidget* window) {
  if (qobject_cast<QMainWindow*>(window) || !window->layout()) return;
  if (window->findChild<QScrollArea*>(QStringLiteral("WindowScroll"), Qt::FindDirectChildrenOnly)) return;
  // Moving a widget to another parent hides it: each is shown again as it stood.
  QList<QPair<QPointer<QWidget>, bool>> shown;
  for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->isWindow()) shown.append({w, !w->isHidden()});
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("WindowContent"));
  content->setLayoutDirection(window->layoutDirection());
  content->setLayout(window->layout());  // takes the layout and the widgets in it
  for (const auto& [w, visible] : shown)
    if (w && w->parentWidget() == content) w->setVisible(visible);
  auto* scroll = new QScrollArea(window);
  scroll->setObjectName(QStringLiteral("WindowScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(content);
  auto* outer = new QVBoxLayout(window);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
}

class WindowRules : public QObject {
 public:
  WindowRules(QObject* parent, WindowPlaceStore store) : QObject(parent), store_(std::move(store)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide) return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !isRuledWindow(window)) return false;
    if (event->type() == QEvent::Hide) {
      if (store_.save && window->property(kRulesApplied).toBool() && !window->isMaximized() &&
          !window->isMinimized())
        store_.save(placeKey(window), QRect(window->pos(), window->size()));
      return false;
    }
    if (window->property(kRulesApplied).toBool()) return false;
    window->setProperty(kRulesApplied, true);
    ApplyLeftToRightBoxes(window);
    const QRect area = WindowArea(window);
    if (store_.load && !qobject_cast<QMainWindow*>(window)) {
      if (const std::optional<QRect> place = store_.load(placeKey(window)); place && place->isValid()) {
        window->resize(place->size());
        window->move(place->topLeft());
      }
    }
    FitWindowTo(window, area);
    return false;
  }

 private:
  WindowPlaceStore store_;
};

}  // namespace

void InstallWindowRules(QApplication& app, WindowPlaceStore store) {
  app.installEventFilter(new WindowRules(&app, std::move(store)));
}

bool HoldsLeftToRightText(const QWidget* box) {
  if (box->property(kLeftToRightText).toBool()) return true;
  // A box that a form marks as taking no Hebrew (numbers, codes, amounts).
  if (const QVariant hebrew = box->property("hebrew"); hebrew.isValid() && !hebrew.toBool()) return true;
  if (qobject_cast<const MaskEdBox*>(box) || qobject_cast<const QAbstractSpinBox*>(box)) return true;
  if (const auto* edit = qobject_cast<const QLineEdit*>(box)) {
    if (qobject_cast<const QAbstractSpinBox*>(edit->parentWidget())) return false;  // the spin box's own
    return !edit->inputMask().isEmpty() || numberValidator(edit->validator());
  }
  return false;
}

void MarkLeftToRight(QWidget* box) {
  box->setProperty(kLeftToRightText, true);
  box->setLayoutDirection(Qt::LeftToRight);
}

bool ShowsNumbers(const QWidget* box) {
  static const QRegularExpression numberText(QStringLiteral("^[0-9 ./:,()\\-]*[0-9][0-9 ./:,()\\-]*$"));
  const auto* edit = qobject_cast<const QLineEdit*>(box);
  return edit && !qobject_cast<const QAbstractSpinBox*>(edit->parentWidget()) &&
         numberText.match(edit->text()).hasMatch();
}

void ApplyLeftToRightBoxes(QWidget* window) {
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!HoldsLeftToRightText(w) && !ShowsNumbers(w)) continue;
    if (w->layoutDirection() == Qt::LeftToRight) continue;
    // A date or time box made right to left has its format's sections reversed (21:50 shows
    // as 50:21), and reports the reversed format once it is left to right: take the format
    // while it is still right to left and set it again after the turn.
    auto* dateTime = qobject_cast<QDateTimeEdit*>(w);
    const QString format = dateTime ? dateTime->displayFormat() : QString();
    w->setLayoutDirection(Qt::LeftToRight);
    if (dateTime) {
      const QDateTime value = dateTime->dateTime();
      dateTime->setDisplayFormat(format + QLatin1Char(' '));  // the same text is not read again
      dateTime->setDisplayFormat(format);
      dateTime->setDateTime(value);
    }
  }
}

QRect WindowArea(const QWidget* window) {
  QScreen* screen = window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
}

void FitWindowTo(QWidget* window, const QRect& area) {
  if (area.isEmpty() || window->isMaximized() || window->isFullScreen()) return;
  // Room for the title bar and the frame, which the window's own geometry leaves out.
  const QSize frame(16, 40);
  const QSize room = area.size() - frame;
  if (window->layout()) window->layout()->activate();
  const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
  if (least.width() > room.width() || least.height() > room.height()) {
    scrollContent(window);
    window->setMinimumSize(0, 0);
    if (window->layout()) window->layout()->activate();
  }
  QSize size = window->size();
  if (!window->testAttribute(Qt::WA_Resized)) size = window->sizeHint().expandedTo(window->minimumSizeHint());
  size = size.boundedTo(room).expandedTo(QSize(100, 60));
  if (window->maximumWidth() < size.width() || window->maximumHeight() < size.height())
    size = size.boundedTo(window->maximumSize());
  window->resize(size);
  // On the screen: the title bar reachable, the whole window inside the area where it fits.
  QPoint topLeft = window->pos();
  const int maxX = area.right() - size.width() - frame.width() + 1;
  const int maxY = area.bottom() - size.height() - frame.height() + 1;
  topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), maxX)));
  topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), maxY)));
  window->move(topLeft);
}

}  // namespace gvia
