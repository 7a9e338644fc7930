#include "core/ui/WindowRegistry.h"

#include <QHash>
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

}  // namespace gvia
