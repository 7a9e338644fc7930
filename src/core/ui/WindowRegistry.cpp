#include "core/ui/WindowRegistry.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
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

// Gives the window back its own modality once it is hidden, so that opened later from a menu
// it holds no window.
class ModalUntilHidden : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && watched == parent()) {
      static_cast<QWidget*>(parent())->setWindowModality(Qt::NonModal);
      deleteLater();
    }
    return false;
  }
};

}  // namespace

QWidget* QuestionOwner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  if (QWidget* typing = QApplication::focusWidget()) return typing->window();
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && qobject_cast<QMainWindow*>(top)) return top;
  return nullptr;
}

QWidget* ShowInFrontOf(QWidget* form, QWidget* asking) {
  QWidget* owner = asking ? asking->window() : nullptr;
  if (!owner || owner == form) return ShowWindow(form);
  // A window's transient parent is the window it belongs to: the window manager keeps it over
  // that window, also when the focus comes back there as the question's box closes.
  if (form->parentWidget() != owner) form->setParent(owner, form->windowFlags() | Qt::Window);
  if (!form->isModal()) {
    form->hide();  // the modality of a shown window does not change
    form->setWindowModality(Qt::WindowModal);
    form->installEventFilter(new ModalUntilHidden(form));
  }
  return ShowWindow(form);
}

}  // namespace gvia
