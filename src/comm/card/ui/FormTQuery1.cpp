/*
 * A viewer window that hands the focus back to the main window when it closes.
 */
#include "comm/card/ui/FormTQuery1.h"

#include <QCloseEvent>

namespace gvia {

FormTQuery1::FormTQuery1(QWidget* parent)
    : HtmlViewer(QStringLiteral("FormTQuery1"), QStringLiteral("שאילתא - 1"), parent) {}

void FormTQuery1::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  focusMainWindow();
}

}  // namespace gvia
