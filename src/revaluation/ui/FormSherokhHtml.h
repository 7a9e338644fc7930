#pragma once

#include "core/ui/HtmlViewer.h"

namespace gvia {

// "טבלת שערוכים": the calculator's printout. Closing it shows the calculator again.
class FormSherokhHtml : public HtmlViewer {
  Q_OBJECT
 public:
  explicit FormSherokhHtml(QWidget* parent = nullptr);

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace gvia
