#include "core/ui/WindowRegistry.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtDebug>

namespace gvia {

namespace {

struct Entry {
  WindowOpener open;
  std::function<QWidget*()> instance;
};

QHash<QString, Entry>& openers() {
  static QHash<QString, Entry> table;
  return table;
}

}  // namespace

void WindowRegistry::add(const QString& name, WindowOpener opener, std::function<QWidget*()> instance) {
  openers().insert(name, Entry{std::move(opener), std::move(instance)});
}

void WindowRegistry::remove(const QString& name) { openers().remove(name); }

bool WindowRegistry::has(const QString& name) { return openers().contains(name); }

QStringList WindowRegistry::names() {
  QStringList all = openers().keys();
  all.sort();
  return all;
}

QWidget* WindowRegistry::open(const QString& name, const WindowRequest& request) {
  const auto found = openers().constFind(name);
  if (found == openers().constEnd()) {
    qWarning() << "no window registered as" << name;
    return nullptr;
  }
  return found->open(request);
}

QWidget* WindowRegistry::instance(const QString& name) {
  const auto found = openers().constFind(name);
  if (found == openers().constEnd() || !found->instance) {
    qWarning() << "no window registered as" << name;
    return nullptr;
  }
  return found->instance();
}

QWidget* WindowRegistry::open(const QString& name, QWidget* caller, const QString& mode) {
  return open(name, WindowRequest{caller, mode, {}, nullptr});
}

QWidget* ShowWindow(QWidget* form) {
  form->show();
  form->raise();
  form->activateWindow();
  return form;
}

namespace {

// Holds a window that answers another window's question in front of it while it is shown:
// activated by a click (the window manager activates the window clicked on, also one that
// takes no typing), the asking window hands the front and the keyboard back to it. Once it is
// hidden, the window gets back its own modality, so that opened later from a menu it holds no
// window.
class HeldInFront : public QObject {
 public:
  HeldInFront(QWidget* form, QWidget* owner, bool madeModal)
      : QObject(form), owner_(owner), madeModal_(madeModal) {
    setObjectName(QStringLiteral("HeldInFront"));
    form->installEventFilter(this);
    owner->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* form = static_cast<QWidget*>(parent());
    if (watched == form && event->type() == QEvent::Hide) {
      if (madeModal_) form->setWindowModality(Qt::NonModal);
      if (owner_) owner_->removeEventFilter(this);
      deleteLater();
    } else if (watched == owner_ && event->type() == QEvent::WindowActivate && form->isVisible()) {
      QTimer::singleShot(0, form, [form] {
        if (!form->isVisible()) return;
        form->raise();
        form->activateWindow();
      });
    }
    return false;
  }

 private:
  QPointer<QWidget> owner_;
  bool madeModal_;
};

}  // namespace

namespace {

// A window the office works in: one of the program's own windows or dialogs, not the main
// window behind them all, nor a message box, a menu or a tool tip.
bool isWorkingWindow(const QWidget* w) {
  if (!w || !w->isWindow() || qobject_cast<const QMainWindow*>(w) || qobject_cast<const QMessageBox*>(w))
    return false;
  const Qt::WindowType type = w->windowType();
  return type == Qt::Window || type == Qt::Dialog;
}

// The windows activated, the latest last; a window closed since drops out by itself.
QList<QPointer<QWidget>>& workedIn() {
  static QList<QPointer<QWidget>> windows;
  return windows;
}

class WorkingWindowWatch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::WindowActivate || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!isWorkingWindow(window)) return false;
    QList<QPointer<QWidget>>& windows = workedIn();
    windows.removeIf([window](const QPointer<QWidget>& w) { return !w || w == window; });
    windows.append(window);
    return false;
  }
};

// The last window the office worked in that is still open.
QWidget* workingWindow() {
  const QList<QPointer<QWidget>>& windows = workedIn();
  for (auto at = windows.crbegin(); at != windows.crend(); ++at)
    if (QWidget* w = at->data(); w && w->isVisible() && !w->isMinimized()) return w;
  return nullptr;
}

}  // namespace

void FollowWorkingWindows(QApplication& app) {
  static QPointer<QObject> watch;
  if (!watch) {
    watch = new WorkingWindowWatch(&app);
    app.installEventFilter(watch);
  }
}

QList<QWidget*> WindowsOfFile(const QString& tikNum) {
  QList<QWidget*> windows;
  if (tikNum.trimmed().isEmpty()) return windows;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    if (window->property("shownTik").toString().trimmed() == tikNum.trimmed()) {
      windows << window;
      continue;
    }
    for (const char* name : {"LabelTikNum", "LabelTik", "LabelTik(0)"}) {
      const QLabel* label = window->findChild<QLabel*>(QString::fromLatin1(name));
      if (label && label->text().trimmed() == tikNum.trimmed()) {
        windows << window;
        break;
      }
    }
  }
  return windows;
}

QWidget* QuestionOwner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  if (QWidget* working = workingWindow()) return working;
  if (QWidget* typing = QApplication::focusWidget()) return typing->window();
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && qobject_cast<QMainWindow*>(top)) return top;
  return nullptr;
}

void ReturnToWindow(QWidget* owner) {
  if (!isWorkingWindow(owner) || !owner->isVisible()) return;
  owner->raise();
  owner->activateWindow();
}

QWidget* ShowInFrontOf(QWidget* form, QWidget* asking) {
  QWidget* owner = asking ? asking->window() : nullptr;
  if (!owner || owner == form) return ShowWindow(form);
  // A window's transient parent is the window it belongs to: the window manager keeps it over
  // that window, also when the focus comes back there as the question's box closes.
  if (form->parentWidget() != owner) form->setParent(owner, form->windowFlags() | Qt::Window);
  const bool madeModal = !form->isModal();
  if (madeModal) {
    form->hide();  // the modality of a shown window does not change
    form->setWindowModality(Qt::WindowModal);
  }
  if (!form->findChild<QObject*>(QStringLiteral("HeldInFront"), Qt::FindDirectChildrenOnly))
    new HeldInFront(form, owner, madeModal);
  return ShowWindow(form);
}

}  // namespace gvia
