#pragma once

#include <QWidget>

namespace gvia {

// The about box: the product, what it does, and the maker's address; it also tells what
// system the program runs on.
class FormAbout : public QWidget {
  Q_OBJECT

 public:
  explicit FormAbout(QWidget* parent = nullptr);

  // The system information: the operating system, its kernel, the processor and the
  // computer's name, in a notice.
  void StartSysInfo();
  static QString systemInformationText();
};

}  // namespace gvia
