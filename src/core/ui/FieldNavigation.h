#pragma once

#include <QColor>
#include <QObject>

class QLineEdit;
class QWidget;

namespace gvia {

// The colours of an entry field: light yellow (12640511) while it has the focus, white after.
inline const QColor kFocusColour = QColor(0xFF, 0xE0, 0xC0);
inline const QColor kLeftColour = QColor(Qt::white);

// The entry habits every form shares, as one event filter on its text and masked boxes:
// Enter and the down arrow move to the next field, the up arrow to the previous one, and
// the field entered has its whole text selected; a field turns light yellow when it takes
// the focus and white when it loses it; a masked box writes its value in its format on
// entering and leaving, switches the keyboard to English on entering, and (when asked)
// takes the decimal point as AmountDecimalKey. gotFocus and lostFocus are where the form's
// own handlers (the checks) hang; switching to another window or a message box is neither,
// and the focus going to a Cancel button ("CmdCancel" or "ביטול") is no lostFocus either, so
// Cancel always closes. A field that loses the focus to another window turns white too.
// Enter moves on from a date or time box as from a text box.
class FieldNavigation : public QObject {
  Q_OBJECT
 public:
  // Installs the filter on every line edit of the form (not those inside spin boxes and
  // combo boxes, whose arrows are their own) and returns it, owned by the form.
  static FieldNavigation* Install(QWidget* form);

  explicit FieldNavigation(QObject* parent = nullptr) : QObject(parent) {}
  // Adds one more field, for a box made after the form was built.
  void add(QLineEdit* field);
  // Leaves Enter to the field itself (its returnPressed runs the form's command); the arrows
  // still move between fields.
  static void keepEnter(QLineEdit* field);
  // The colour a field of this form takes with the focus (kFocusColour unless a form has its own).
  void setFocusColour(const QColor& colour) { focusColour_ = colour; }

 signals:
  void gotFocus(QWidget* field);
  void lostFocus(QWidget* field);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QColor focusColour_ = kFocusColour;
};

// A window's Cancel button: named "CmdCancel" or captioned "ביטול".
bool IsCancelButton(const QWidget* w);

// A key code of the key-down handlers for a Qt key event (13 Enter, 38 up, 40 down,
// 110 the keypad point, 190 the period key, 113 F2), or the Qt key itself for others.
int keyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers);

// Moves the focus from the focused field by the key (Enter/down: next, up: previous) and
// selects the whole text of the field reached. Other keys do nothing.
void NextFieldByKey(int keyCode);
// The same without selecting the text of the field reached.
void NextFieldByKeyNoSelect(int keyCode);

// Selects the whole text of a text or masked box.
void SelectAllText(QLineEdit* box);

}  // namespace gvia
