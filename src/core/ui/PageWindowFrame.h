#pragma once

#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>

class QBoxLayout;
class QScrollArea;
class QToolBar;
class QWidget;

namespace gvia {

// The frame of a window that shows a printable page: a text-only toolbar over a scroll area.

// One toolbar button: its caption and its tag (the action's object name and data).
using TaggedButton = std::pair<QString, QString>;

// Adds the toolbar "Toolbar1" to the layout with the buttons in the order given; a click on
// one calls onClick with its tag. The owner is the toolbar's parent and the connections'
// context. Callers may add more to the toolbar afterwards.
QToolBar* addTaggedToolbar(QWidget* owner, QBoxLayout* layout, std::initializer_list<TaggedButton> buttons,
                           const std::function<void(const QString&)>& onClick);

// Adds the scroll area "PictureBack" the page is shown in, stretching to fill the layout; the
// page stands centred at the top. Its scroll bars are named "VScroll1" and "HScroll1".
QScrollArea* addPageScrollArea(QWidget* owner, QBoxLayout* layout);

}  // namespace gvia
