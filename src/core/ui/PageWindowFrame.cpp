/*
 * Builds two parts of a page window and adds them to the caller's layout: a text-only toolbar
 * whose buttons report their tag to one callback, and a scroll area for the page.
 */
#include "core/ui/PageWindowFrame.h"

#include <QAction>
#include <QBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>

namespace gvia {

using namespace Qt::StringLiterals;

QToolBar* addTaggedToolbar(QWidget* owner, QBoxLayout* layout, std::initializer_list<TaggedButton> buttons,
                           const std::function<void(const QString&)>& onClick) {
  auto* bar = new QToolBar(owner);
  bar->setObjectName(u"Toolbar1"_s);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const auto& [caption, tag] : buttons) {
    QAction* action = bar->addAction(caption);
    action->setObjectName(tag);
    action->setData(tag);
    // Captures copies, since the callback reference and the button list may be gone by the click;
    // owner as context ends the connection with it.
    QObject::connect(action, &QAction::triggered, owner, [onClick, tag] { onClick(tag); });
  }
  layout->addWidget(bar);
  return bar;
}

QScrollArea* addPageScrollArea(QWidget* owner, QBoxLayout* layout) {
  auto* area = new QScrollArea(owner);
  area->setObjectName(u"PictureBack"_s);
  area->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  area->verticalScrollBar()->setObjectName(u"VScroll1"_s);
  area->horizontalScrollBar()->setObjectName(u"HScroll1"_s);
  // The stretch of 1 gives the area the spare room, as the toolbar is added without any.
  layout->addWidget(area, 1);
  return area;
}

}  // namespace gvia
