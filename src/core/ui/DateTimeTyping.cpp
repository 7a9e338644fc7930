#include "core/ui/DateTimeTyping.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace gvia {

namespace {

const char kTypingKept[] = "gviaTimeTypingKept";

// Filters the box (keys) and its line edit (the mouse).
class TimeTyping : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* box = qobject_cast<QDateTimeEdit*>(watched);
      QLineEdit* line = box ? box->findChild<QLineEdit*>() : nullptr;
      const QString text = static_cast<QKeyEvent*>(event)->text();
      if (!line || text.size() != 1) return false;
      // A separator typed where the box already stands past it (the day typed whole moved on
      // to the month by itself) is the one just passed, not a step to the part after.
      if (!text.at(0).isDigit()) {
        const int at = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        return text.at(0).isPunct() && at > 0 && line->text().at(at - 1) == text.at(0);
      }
      // A selection over a separator spans more than one part: the digits start at the first.
      const QString selected = line->selectedText();
      bool spans = false;
      for (const QChar c : selected) spans = spans || !c.isDigit();
      if (spans) {
        box->setCurrentSectionIndex(0);
        box->setSelectedSection(box->sectionAt(0));
      }
      return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      auto* line = qobject_cast<QLineEdit*>(watched);
      auto* box = line ? qobject_cast<QDateTimeEdit*>(line->parentWidget()) : nullptr;
      // A click (not a drag that selected something) takes the part clicked.
      if (box && !line->hasSelectedText() && box->currentSection() != QDateTimeEdit::NoSection)
        box->setSelectedSection(box->currentSection());
    }
    return false;
  }
};

}  // namespace

void KeepTypedDatesAndTimes(QWidget* window) {
  for (QDateTimeEdit* box : window->findChildren<QDateTimeEdit*>()) {
    if (box->property(kTypingKept).toBool() || box->sectionCount() == 0) continue;
    QLineEdit* line = box->findChild<QLineEdit*>();
    if (!line) continue;
    box->setProperty(kTypingKept, true);
    auto* typing = new TimeTyping(box);
    box->installEventFilter(typing);
    line->installEventFilter(typing);
  }
}

}  // namespace gvia
