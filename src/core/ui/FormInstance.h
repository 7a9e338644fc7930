#pragma once

#include <QPointer>
#include <QWidget>

namespace gvia {

template <class Form>
QPointer<Form>& formSlot() {
  static QPointer<Form> instance;
  return instance;
}

// The one instance of a form class, made on first use and deleted when it closes; the next
// use makes a fresh one. Forms are shown modeless unless the caller says otherwise.
template <class Form>
Form* formInstance() {
  QPointer<Form>& instance = formSlot<Form>();
  if (instance.isNull()) {
    instance = new Form();
    instance->setAttribute(Qt::WA_DeleteOnClose);
  }
  return instance.data();
}

// The instance when one is loaded, or nullptr; asking does not make one.
template <class Form>
Form* loadedForm() {
  return formSlot<Form>().data();
}

}  // namespace gvia
