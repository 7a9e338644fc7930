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

constexpr int kKeptTableRole = Qt::UserRole + 1;

}  // namespace

bool MethodDetailsHold(int method, QLineEdit* monthsBox, QComboBox* tableBox) {
  return joinMonthsHold(method, monthsBox) && bankTableHolds(method, tableBox);
}

void SelectBankTable(QComboBox* tableBox, const QString& code, int savedLength) {
  for (int i = tableBox->count() - 1; i >= 0; --i)
    if (tableBox->itemData(i, kKeptTableRole).toBool()) tableBox->removeItem(i);
  const QString wanted = code.trimmed();
  if (wanted.isEmpty()) return;
  for (int i = 0; i < tableBox->count(); ++i) {
    if (tableBox->itemText(i).section(u'-', 0, 0).trimmed() == wanted) {
      tableBox->setCurrentIndex(i);
      return;
    }
  }
  if (savedLength > 0 && wanted.size() != savedLength) return;
  tableBox->addItem(wanted + u"-(טבלה שאינה קיימת)"_s);
  tableBox->setItemData(tableBox->count() - 1, true, kKeptTableRole);
  tableBox->setCurrentIndex(tableBox->count() - 1);
}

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
  fields.sipor->setObjectName(u"Text_Box(7)"_s);
  fields.sipor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  form->addWidget(new QLabel(u"הערה:"_s), row, 0);
  form->addWidget(fields.sipor, row++, 1, 1, remarkSpan);
  return row;
}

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
