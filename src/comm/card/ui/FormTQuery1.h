#pragma once

#include "core/ui/HtmlViewer.h"

namespace gvia {

// The query viewer (caption "שאילתא - 1"): a page with the viewer's print, select-all, copy,
// find and browser commands. No command of the program gives it a page yet; it is opened with
// ShowHtmlPage like the other viewers.
class FormTQuery1 : public HtmlViewer {
  Q_OBJECT
 public:
  explicit FormTQuery1(QWidget* parent = nullptr);

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace gvia
