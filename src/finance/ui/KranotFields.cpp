/*
 * Lays out the input controls for one principal debt and carries coded values between the stored
 * row and the combo boxes. addKranotFields fills the caller's box map and KranotFields, and
 * KranotShownColumns later looks the same controls up by the same indexes, so the layout has to
 * run first. Stored codes reach a list through SelectStoredCode, which the kind and bank table
 * functions wrap with their own text for an absent code. MethodDetailsHold checks the inputs that
 * depend on the chosen method.
 */
#include "finance/ui/KranotFields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/ui/FieldChecks.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "finance/Kranot.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The refusal text doubles as the result: empty means the months are accepted, anything else is
// shown as it stands.
bool joinMonthsHold(int method, QLineEdit* monthsBox) {
  const QString refusal = JoinMonthsRefusal(method, monthsBox->displayText());
  if (refusal.isEmpty()) return true;
  MsgRtl(refusal, u"מצטרפת לקרן כל"_s, msg::Critical);
  FocusBackSelected(monthsBox);
  return false;
}

bool bankTableHolds(int method, QComboBox* tableBox) {
  const QString refusal = BankTableRefusal(method, tableBox->currentText());
  if (refusal.isEmpty()) return true;
  MsgRtl(refusal, u"טבלת בנק"_s, msg::Critical);
  tableBox->setFocus();
  return false;
}

// Marks the items SelectStoredCode adds itself, so that it can remove them without touching real
// entries. It lies one above Qt::UserRole, the role in which addItem keeps an entry's own data.
constexpr int kKeptCodeRole = Qt::UserRole + 1;

}  // namespace

// The && stops at the first refusal, so only one message appears at a time.
bool MethodDetailsHold(int method, QLineEdit* monthsBox, QComboBox* tableBox) {
  return joinMonthsHold(method, monthsBox) && bankTableHolds(method, tableBox);
}

bool SelectStoredCode(QComboBox* box, const QString& code, const QString& missing) {
  // Goes from the last item down because removeItem shifts the later ones. It also runs before the
  // empty check, so a kept item disappears even when the new row has no code.
  for (int i = box->count() - 1; i >= 0; --i)
    if (box->itemData(i, kKeptCodeRole).toBool()) box->removeItem(i);
  const QString wanted = code.trimmed();
  // The current index is not reset here; callers that want a blank or a default set it themselves.
  if (wanted.isEmpty()) return false;
  for (int i = 0; i < box->count(); ++i) {
    if (CodeOfListItem(box->itemText(i)) == wanted) {
      box->setCurrentIndex(i);
      return true;
    }
  }
  // The code and dash come first, as in ordinary entries, so the code can be cut from the text
  // again: "00127" is kept as "00127-" and the missing text.
  box->addItem(wanted + u"-"_s + missing);
  box->setItemData(box->count() - 1, true, kKeptCodeRole);
  box->setCurrentIndex(box->count() - 1);
  return false;
}

bool SelectStoredKind(QComboBox* kindBox, const QString& code) {
  if (SelectStoredCode(kindBox, code, u"(סוג שאינו ברשימה)"_s)) return true;
  // False covers both an empty and an unlisted code. Only the empty one clears the selection,
  // since an unlisted one has just had its own item selected.
  if (code.trimmed().isEmpty()) kindBox->setCurrentIndex(-1);
  return false;
}

void SelectBankTable(QComboBox* tableBox, const QString& code) {
  SelectStoredCode(tableBox, code, u"(טבלה שאינה קיימת)"_s);
}

void ShowStoredBankTable(QComboBox* tableBox, const QString& stored, int method) {
  SelectBankTable(tableBox, stored);
  // With nothing stored, method 3 gives index 0 and method 2 gives -1.
  if (stored.trimmed().isEmpty() && tableBox->count() > 0) tableBox->setCurrentIndex(method == 2 ? -1 : 0);
}

QVariant ChosenBankTable(const QComboBox* tableBox) {
  const QString code = CodeOfListItem(tableBox->currentText());
  return code.isEmpty() ? QVariant() : QVariant(code);
}

// The map only points to the box; the box has no parent until its layout belongs to a widget.
QLineEdit* addKranotBox(QMap<int, QLineEdit*>& boxes, int index, int maxLength) {
  auto* b = new QLineEdit;
  b->setObjectName(u"Text_Box(%1)"_s.arg(index));
  if (maxLength > 0) b->setMaxLength(maxLength);
  b->setLayoutDirection(Qt::LeftToRight);
  boxes.insert(index, b);
  return b;
}

int addKranotFields(QGridLayout* form, int top, MaskEdBox* dateBox, QMap<int, QLineEdit*>& boxes,
                    QWidget* typeExtra, int remarkSpan, KranotFields& fields) {
  int row = top;
  form->addWidget(new QLabel(u"מס\"ד קרן:"_s), row, 0);
  QLineEdit* serialBox = addKranotBox(boxes, 0, 2);
  serialBox->setAlignment(Qt::AlignCenter);
  // A new debt takes the serial proposed; the form decides whether it may be typed over.
  serialBox->setReadOnly(true);
  // The post-increment places the field beside its caption, then moves down. Ten rows are used in
  // all, so a top of 0 returns 10.
  form->addWidget(serialBox, row++, 1);
  fields.sogKeren = new QComboBox;
  fields.sogKeren->setObjectName(u"ComboSogKeren"_s);
  form->addWidget(new QLabel(u"סוג קרן :"_s), row, 0);
  form->addWidget(fields.sogKeren, row, 1, 1, 2);
  if (typeExtra) form->addWidget(typeExtra, row, 3);
  ++row;
  form->addWidget(new QLabel(u"תאריך קרן :"_s), row, 0);
  form->addWidget(dateBox, row++, 1);
  form->addWidget(new QLabel(u"סכום  הקרן בש\"ח :"_s), row, 0);
  form->addWidget(addKranotBox(boxes, 1, 0), row, 1);
  form->addWidget(new QLabel(u"₪"_s), row++, 2);
  const QStringList captions{u"קוד בנק :"_s, u"קוד סניף :"_s, u"מס' חשבון :"_s, u"מס' שטר :"_s};
  // As long as their columns: an account of 15 characters and a cheque of 10, as the bank
  // exchange and the conversion of a bills file store them, are shown and saved whole.
  const int lengths[] = {2, 3, 15, 10};
  // Captions and lengths run in parallel: i = 2 makes box 4, the account, limited to 15
  // characters.
  for (int i = 0; i < 4; ++i, ++row) {
    form->addWidget(new QLabel(captions[i]), row, 0);
    form->addWidget(addKranotBox(boxes, 2 + i, lengths[i]), row, 1);
  }
  form->addWidget(new QLabel(u"סכום  הקרן במט\"ח :"_s), row, 0);
  form->addWidget(addKranotBox(boxes, 6, 0), row, 1);
  fields.matbea = new QComboBox;
  fields.matbea->setObjectName(u"ComboMatbea"_s);
  fields.matbea->addItems({u"₪"_s, u"$"_s, u"£"_s, u"€"_s});
  form->addWidget(fields.matbea, row++, 2);
  fields.sipor = new QPlainTextEdit;
  // Named in the Text_Box series but held in fields, not in boxes, because it is not a QLineEdit.
  fields.sipor->setObjectName(u"Text_Box(7)"_s);
  fields.sipor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  form->addWidget(new QLabel(u"הערה:"_s), row, 0);
  form->addWidget(fields.sipor, row++, 1, 1, remarkSpan);
  return row;
}

// An index absent from the map yields a null box. The serial, box 0, is not among the columns.
QList<ShownColumn> KranotShownColumns(const QMap<int, QLineEdit*>& boxes, QWidget* dateBox,
                                      const KranotFields& fields) {
  return {{u"SOGHOV"_s, fields.sogKeren, u"סוג קרן"_s},
          {u"TARKEREN"_s, dateBox, u"תאריך קרן"_s},
          {u"SCHOM"_s, boxes.value(1), u"סכום  הקרן בש\"ח"_s},
          {u"BANK"_s, boxes.value(2), u"קוד בנק"_s},
          {u"SNIF"_s, boxes.value(3), u"קוד סניף"_s},
          {u"HISHBON"_s, boxes.value(4), u"מס' חשבון"_s},
          {u"SHTARNUM"_s, boxes.value(5), u"מס' שטר"_s},
          {u"SCHOM_MATBEA"_s, boxes.value(6), u"סכום  הקרן במט\"ח"_s},
          {u"MATBEA"_s, fields.matbea, u"מטבע"_s},
          {u"SIPOR"_s, fields.sipor, u"הערה"_s}};
}

}  // namespace gvia
