/*
 * Builds the widgets the document windows have in common: a text-only toolbar, two labels and four
 * line edits, all children of the owner. The boxes are made and named here but given no row,
 * because each window arranges them in its own order.
 */
#include "forms/documents/ui/DocWindowHeader.h"

#include <QAction>
#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

namespace gvia {

using namespace Qt::StringLiterals;

DocWindowHeader buildDocWindowHeader(QWidget* owner, QBoxLayout* layout, const QString& caption, const QString& tag,
                                     const std::function<void()>& command) {
  DocWindowHeader h;
  h.toolbar = new QToolBar(owner);
  h.toolbar->setObjectName(u"Toolbar1"_s);
  h.toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  h.toolbar->addAction(caption, owner, command)->setObjectName(tag);
  h.toolbar->addAction(u"ביטול"_s, owner, &QWidget::close)->setObjectName(u"Cancel"_s);
  layout->addWidget(h.toolbar);

  // The form has no parent yet; it gains one when the calling window adds it to its own layout,
  // after its remaining rows.
  h.form = new QFormLayout;
  h.card = new QLabel(owner);
  h.card->setObjectName(u"LabelCard"_s);
  h.tik = new QLabel(owner);
  h.tik->setObjectName(u"LabelTikNum"_s);
  for (int i = 0; i < 4; ++i) {
    h.boxes[i] = new QLineEdit(owner);
    h.boxes[i]->setObjectName(u"TextYes(%1)"_s.arg(i));
  }
  h.boxes[2]->setMaxLength(50);  // DOC_TEUR
  h.boxes[3]->setReadOnly(true);
  h.form->addRow(u"חשבון :"_s, h.card);
  h.form->addRow(u"מס' תיק:"_s, h.tik);
  return h;
}

}  // namespace gvia
