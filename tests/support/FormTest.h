#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <vector>

#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"

namespace gvia::test {

// A window test on the single instance of Form: message boxes are answered with answer_ and
// kept in shown_; the window is deleted at the end.
template <class Base, class Form>
class FormTest : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return answer_;
    });
  }
  void TearDown() override {
    delete loadedForm<Form>();
    setMsgInterceptor({});
    Base::TearDown();
  }
  // Deletes the windows closed so far, so that the next formInstance makes a new one.
  static void deleteClosed() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  Form* open() {
    deleteClosed();
    form_ = formInstance<Form>();
    form_->show();
    return form_;
  }
  template <class W>
  W* child(const QString& name) {
    W* w = form_->template findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }

  Form* form_ = nullptr;
  std::vector<MsgRequest> shown_;
  int answer_ = MsgOk;
};

}  // namespace gvia::test
