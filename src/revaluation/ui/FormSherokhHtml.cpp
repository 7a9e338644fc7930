/*
 * Hides the closing page through the base close handling, then brings the calculator back if one
 * is still loaded; otherwise nothing more is shown.
 */
#include "revaluation/ui/FormSherokhHtml.h"

#include <QCloseEvent>

#include "core/ui/FormInstance.h"
#include "revaluation/ui/FormSherokh.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormSherokhHtml::FormSherokhHtml(QWidget* parent)
    : HtmlViewer(u"FormSherokhHtml"_s, u"טבלת שערוכים"_s, parent) {}

void FormSherokhHtml::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (FormSherokh* calculator = loadedForm<FormSherokh>()) calculator->show();
}

}  // namespace gvia
