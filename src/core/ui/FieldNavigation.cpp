#include "core/ui/FieldNavigation.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "core/input/InputChecks.h"
#include "core/input/KeyboardLayout.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/PickMark.h"

namespace gvia {

namespace {

// A field whose Enter is its own command (a password box that logs in) keeps the key.
const char kEnterIsOwn[] = "gviaEnterIsOwn";

void paint(QWidget* field, const QColor& colour) {
  QPalette palette = field->palette();
  palette.setColor(QPalette::Base, colour);
  field->setPalette(palette);
}

bool isWindowSwitch(Qt::FocusReason reason) {
  return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

void moveFocus(int keyCode, bool select) {
  const KeyMove move = keyMoveFor(keyCode);
  QWidget* from = QApplication::focusWidget();
  if (move == KeyMove::None || !from) return;
  // Sent as Tab and Shift+Tab, so the focus follows the form's tab order.
  QKeyEvent tab(QEvent::KeyPress, move == KeyMove::Next ? Qt::Key_Tab : Qt::Key_Backtab,
                move == KeyMove::Next ? Qt::NoModifier : Qt::ShiftModifier);
  QCoreApplication::sendEvent(from, &tab);
  if (!select) return;
  if (auto* to = qobject_cast<QLineEdit*>(QApplication::focusWidget())) SelectAllText(to);
}

}  // namespace

bool IsCancelButton(const QWidget* w) {
  const auto* button = qobject_cast<const QAbstractButton*>(w);
  if (!button) return false;
  if (button->objectName() == QLatin1String("CmdCancel")) return true;
  QString caption = button->text();
  caption.remove(QLatin1Char('&'));
  return caption.trimmed() == QStringLiteral("ביטול");
}

FieldNavigation* FieldNavigation::Install(QWidget* form) {
  auto* navigation = new FieldNavigation(form);
  // Enter moves on from a date or time box too (its arrows stay its own, stepping the value).
  for (QDateTimeEdit* box : form->findChildren<QDateTimeEdit*>()) box->installEventFilter(navigation);
  for (QLineEdit* field : form->findChildren<QLineEdit*>()) {
    QWidget* parent = field->parentWidget();
    if (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent)) continue;
    navigation->add(field);
  }
  return navigation;
}

void FieldNavigation::keepEnter(QLineEdit* field) { field->setProperty(kEnterIsOwn, true); }

void FieldNavigation::add(QLineEdit* field) {
  field->installEventFilter(this);
  paint(field, field->hasFocus() ? focusColour_ : kLeftColour);
}

bool FieldNavigation::eventFilter(QObject* watched, QEvent* event) {
  if (qobject_cast<QDateTimeEdit*>(watched)) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (keyCodeOf(key->key(), key->modifiers()) != key::Enter ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
      return false;
    NextFieldByKey(key::Enter);
    return true;
  }
  auto* field = qobject_cast<QLineEdit*>(watched);
  if (!field) return false;
  auto* box = qobject_cast<MaskEdBox*>(field);
  switch (event->type()) {
    case QEvent::FocusIn: {
      // A box of the window has the focus again, a picker's choice or the window's return to
      // the front included: no picker of the window is waited for any more.
      ClearInPick(field);
      paint(field, focusColour_);
      if (isWindowSwitch(static_cast<QFocusEvent*>(event)->reason())) return false;
      if (box) {
        LoadKeyboardLayout(kEnglishLayout);
        box->enterFormat();
      }
      // Selected once the line edit has placed its cursor for the click or key that came in.
      QTimer::singleShot(0, field, [f = QPointer<QLineEdit>(field)] {
        if (f && f->hasFocus()) SelectAllText(f);
      });
      emit gotFocus(field);
      return false;
    }
    case QEvent::FocusOut: {
      // The colour goes with the focus however it went, to another window too.
      paint(field, kLeftColour);
      if (isWindowSwitch(static_cast<QFocusEvent*>(event)->reason())) return false;
      if (box) box->leaveFormat();
      // A Cancel button takes the focus without the checks of the field left: a field that
      // refuses its value would otherwise take the focus back and keep the window from closing.
      if (!IsCancelButton(QApplication::focusWidget())) emit lostFocus(field);
      return false;
    }
    case QEvent::KeyPress: {
      // A key typed in a box of the window: the office is back in it, no picker is waited for.
      // (A window's F2 marks it again, for the picker it opens.)
      ClearInPick(field);
      const auto* key = static_cast<QKeyEvent*>(event);
      const int code = keyCodeOf(key->key(), key->modifiers());
      if (box && box->amountDecimalKey() && AmountDecimalKey(code, box)) return true;
      if (keyMoveFor(code) == KeyMove::None || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
      if (code == key::Enter && field->property(kEnterIsOwn).toBool()) return false;
      NextFieldByKey(code);
      return true;
    }
    default:
      return false;
  }
}

int keyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers) {
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return key::Enter;
    case Qt::Key_Up:
      return key::Up;
    case Qt::Key_Down:
      return key::Down;
    case Qt::Key_F2:
      return key::F2;
    case Qt::Key_Period:
      return (modifiers & Qt::KeypadModifier) ? key::KeypadDecimal : key::Period;
    default:
      return qtKey;
  }
}

void NextFieldByKey(int keyCode) { moveFocus(keyCode, true); }

void NextFieldByKeyNoSelect(int keyCode) { moveFocus(keyCode, false); }

void SelectAllText(QLineEdit* box) {
  if (!box) return;
  box->setSelection(0, int(box->displayText().size()));
}

}  // namespace gvia
