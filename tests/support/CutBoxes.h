#pragma once

// Header only: the support library links no widgets, the window tests that use this do.
#include <QFontMetrics>
#include <QIntValidator>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "core/ui/MaskEdBox.h"

namespace gvia::test {

// The width a line box has for its text, as the box lays its text out: its contents less the
// style's frame, its text margins and the two pixels it keeps at each side.
inline int LineBoxTextRoom(const QLineEdit* box) {
  QStyleOptionFrame option;
  option.initFrom(box);
  option.rect = box->contentsRect();
  option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  if (box->isReadOnly()) option.state |= QStyle::State_ReadOnly;
  option.features = QStyleOptionFrame::None;
  const QRect contents =
      box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box).marginsRemoved(box->textMargins());
  return contents.width() - 2 * 2;
}

// Whether the box shows the text whole: a longer text is scrolled in it, its start or its end
// out of view.
inline bool LineBoxShowsWhole(const QLineEdit* box, const QString& text) {
  const QFontMetrics metrics(box->font());
  const int needs = metrics.horizontalAdvance(text) + 1 + std::max(0, -metrics.minLeftBearing()) +
                    std::max(0, -metrics.minRightBearing());
  return needs <= LineBoxTextRoom(box);
}

// The longest value a code box takes: as many digits as its mask has places, or as its number
// validator allows; nothing for a box of free text.
inline QString LongestCode(const QLineEdit* box) {
  if (const auto* masked = qobject_cast<const MaskEdBox*>(box); masked && !masked->mask().isEmpty())
    return QString(masked->mask().size(), u'0');
  if (!box->inputMask().isEmpty()) return box->displayText();
  if (const auto* numbers = qobject_cast<const QIntValidator*>(box->validator()))
    return QString(std::max(QString::number(numbers->top()).size(), QString::number(numbers->bottom()).size()),
                   u'0');
  return {};
}

// The code boxes of the window in view that cut their value: the longest value they take, or the
// value they show.
inline QStringList CutCodeBoxes(const QWidget* window) {
  QStringList cut;
  for (const QLineEdit* box : window->findChildren<QLineEdit*>()) {
    if (!box->isVisibleTo(window) || box->echoMode() != QLineEdit::Normal) continue;
    const QString longest = LongestCode(box);
    if (longest.isEmpty()) continue;
    for (const QString& text : {longest, box->displayText()})
      if (!LineBoxShowsWhole(box, text)) {
        cut << box->objectName() + QStringLiteral(" cuts \"") + text + QStringLiteral("\" (") +
                   QString::number(box->width()) + QStringLiteral(" px wide)");
        break;
      }
  }
  return cut;
}

}  // namespace gvia::test
