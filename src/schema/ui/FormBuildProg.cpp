/*
 * Builds a small right-to-left window with a waiting text, a caption and a close button.
 */
#include "schema/ui/FormBuildProg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace gvia {

using namespace Qt::StringLiterals;

FormBuildProg::FormBuildProg(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormBuildProg"_s);
  setWindowTitle(u"בניית המערכת"_s);
  setFont(QFont(u"Tahoma"_s));
  setLayoutDirection(Qt::RightToLeft);

  auto* wait = new QLabel(u"המערכת בונה נתונים נא המתן בסבלנות ..."_s, this);
  auto* caption = new QLabel(u"המערכת בונה :"_s, this);
  // Starts empty, and nothing in this class fills it: a caller sets the text through the public
  // pointer. The window is its parent and deletes it.
  LabelBuild = new QLabel(this);
  LabelBuild->setObjectName(u"LabelBuild"_s);
  auto* close = new QPushButton(u"סגור"_s, this);
  close->setObjectName(u"CmdClose"_s);
  connect(close, &QPushButton::clicked, this, &QWidget::close);

  auto* layout = new QGridLayout(this);
  layout->addWidget(wait, 0, 0, 1, 2);
  layout->addWidget(caption, 1, 0);
  layout->addWidget(LabelBuild, 1, 1);
  layout->addWidget(close, 2, 0, 1, 2, Qt::AlignCenter);
}

}  // namespace gvia
