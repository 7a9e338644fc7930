/*
 * Keeps what was typed into a window while the stored record is shown in it again. shown() records
 * a starting value for each box, and a box counts as typed while BoxValue() differs from it.
 * takeIn() relies on that difference: it collects the typed values, lets the caller refill the
 * boxes, records new starting values and writes the typed ones back. The two text functions word
 * the message for the user.
 */
#include "core/ui/TypedWork.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// A line box that is part of a list or a spin box is kept through its owner.
bool inputBox(const QWidget* w) {
  if (qobject_cast<const QLineEdit*>(w))
    return !qobject_cast<const QComboBox*>(w->parentWidget()) &&
           !qobject_cast<const QAbstractSpinBox*>(w->parentWidget());
  // Check boxes and radio buttons hold input; a plain push button does not.
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->isCheckable();
  return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

}  // namespace

QVariant BoxValue(const QWidget* box) {
  // A text box's text as plain text: its markup changes with nothing typed.
  if (const auto* text = qobject_cast<const QTextEdit*>(box)) return text->toPlainText();
  // A list is compared by its row, so two rows with the same text still count as different.
  if (const auto* list = qobject_cast<const QComboBox*>(box)) return list->currentIndex();
  const QMetaProperty user = box->metaObject()->userProperty();
  // A box without a user property gives an invalid value each time and so never counts as typed.
  return user.isValid() ? user.read(box) : QVariant();
}

void SetBoxValue(QWidget* box, const QVariant& value) {
  if (auto* text = qobject_cast<QTextEdit*>(box)) return text->setPlainText(value.toString());
  if (auto* list = qobject_cast<QComboBox*>(box)) return list->setCurrentIndex(value.toInt());
  const QMetaProperty user = box->metaObject()->userProperty();
  if (user.isValid()) user.write(box, value);
}

void TypedWork::shown(const QList<QWidget*>& boxes) {
  boxes_.clear();
  window_ = nullptr;
  for (QWidget* box : boxes)
    if (box) boxes_.append({box, BoxValue(box)});
}

void TypedWork::shown(QWidget* window) {
  QList<QWidget*> boxes;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (inputBox(w)) boxes << w;
  shown(boxes);
  // Set last, because shown(boxes) clears window_.
  window_ = window;
}

// The explicit QList picks the list overload; passing `boxes` as it is would call this same method
// again.
void TypedWork::shown(std::initializer_list<QWidget*> boxes) { shown(QList<QWidget*>(boxes)); }

bool TypedWork::typed(const QWidget* box) const {
  for (const Box& b : boxes_)
    if (b.box == box) return BoxValue(box) != b.value;
  return false;
}

bool TypedWork::typedBesides(const QWidget* except) const {
  // A box deleted since shown() has become a null pointer and is passed over.
  for (const Box& b : boxes_)
    if (b.box && b.box != except && BoxValue(b.box) != b.value) return true;
  return false;
}

bool KeepsRowForOk(const QWidget* numberBox, const QWidget* ok, const TypedWork& work, bool adding) {
  // Without the check of ok, a null ok would match a program in which no widget has the focus.
  return ok && QApplication::focusWidget() == ok && (adding || work.typedBesides(numberBox));
}

QList<QWidget*> TypedWork::takeIn(const std::function<void()>& show) {
  struct Typed {
    QPointer<QWidget> box;
    QVariant typed, shownBefore;
  };
  // Collected before show() overwrites the boxes, and held by QPointer since show() may delete
  // some.
  QList<Typed> typedValues;
  for (const Box& b : boxes_)
    if (b.box && BoxValue(b.box) != b.value) typedValues.append({b.box, BoxValue(b.box), b.value});
  QList<QPointer<QWidget>> boxes;
  for (const Box& b : boxes_) boxes << b.box;
  const QPointer<QWidget> window = window_;
  show();
  if (window) {
    // Searching the window again also takes in boxes that show() created.
    shown(window.data());
  } else {
    QList<QWidget*> again;
    for (const QPointer<QWidget>& box : boxes)
      if (box) again << box.data();
    shown(again);
  }
  QList<QWidget*> overChanged;
  for (const Typed& t : typedValues) {
    if (!t.box) continue;
    // Compared before the typed value goes back. Shown "A", typed "B", now stored "C": the box is
    // reported, shows "B" again and still counts as typed against "C".
    if (BoxValue(t.box) != t.shownBefore) overChanged << t.box.data();
    SetBoxValue(t.box, t.typed);
  }
  return overChanged;
}

QString ChangedElsewhereText(const QStringList& changed, const QStringList& keptTyped) {
  QString text = u"הרשומה שונתה בינתיים בתחנה אחרת, ולכן דבר לא נשמר עדיין."_s;
  if (!changed.isEmpty()) text += u"\nשונו שם: "_s + changed.join(u", "_s) + u"."_s;
  // The sentence stays open here, so that the kept fields can follow in brackets before the full
  // stop.
  text += u"\nהחלון מציג עכשיו את הרשומה כפי שהיא שמורה, ומה שהקלדת נשאר בו"_s;
  if (!keptTyped.isEmpty()) text += u" (במקום מה שנשמר שם: "_s + keptTyped.join(u", "_s) + u")"_s;
  text += u".\nשמירה נוספת תשמור את מה שמוצג בחלון."_s;
  return text;
}

QString GoneElsewhereText(const QString& asNew) {
  QString text =
      u"הרשומה נמחקה בינתיים בתחנה אחרת (או שרשומה אחרת באה במקומה), ולכן דבר לא נשמר.\n"
      "מה שהקלדת נשאר בחלון"_s;
  // asNew continues the sentence after a semicolon and has to bring its own full stop.
  text += asNew.isEmpty() ? u": אפשר להעתיק אותו משם."_s : u"; "_s + asNew;
  return text;
}

}  // namespace gvia
