#pragma once

#include <QList>
#include <QMap>

#include "core/ui/ChangedRowTakeIn.h"

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace gvia {

class MaskEdBox;

// The fields a principal-debt form shows for one debt, whichever table holds it.
struct KranotFields {
  QComboBox* sogKeren = nullptr;
  QComboBox* matbea = nullptr;
  QPlainTextEdit* sipor = nullptr;  // box 7 of Text_Box
};

// A left-to-right box "Text_Box(index)", kept in boxes under its index; maxLength 0 leaves
// the length free.
QLineEdit* addKranotBox(QMap<int, QLineEdit*>& boxes, int index, int maxLength);

// Puts the debt's fields on the grid from row `top` down, captions in column 0: the serial
// (box 0, locked), the type with `typeExtra` beside it in column 3 when given, the date, the
// sum in shekels (box 1), bank, branch, account and bill (boxes 2 to 5), the foreign sum
// (box 6) with its currency, and the remark across `remarkSpan` columns. Returns the first
// free row below them.
int addKranotFields(QGridLayout* form, int top, MaskEdBox* dateBox, QMap<int, QLineEdit*>& boxes,
                    QWidget* typeExtra, int remarkSpan, KranotFields& fields);

// Whether the months box and the bank table of a principal or deed may be saved with the method
// chosen (0 to 4): methods 2 to 4 need the months their interest joins the principal by, 1 at
// least, and method 2 needs a bank table. When not, the office is told why (JoinMonthsRefusal,
// then BankTableRefusal) and the months box is selected for typing again, or the table list
// takes the focus.
bool MethodDetailsHold(int method, QLineEdit* monthsBox, QComboBox* tableBox);

// Selects the bank table of a stored code in a list of "code-name" items. A code the list no
// longer holds (its table deleted) is shown as an item of its own, selected, so that saving the
// row keeps its table instead of whichever table happened to be selected; the item shown so for
// an earlier row goes first. `savedLength` is how many characters the save takes of the item
// (0: the whole code); a code of another length cannot be kept so and leaves the selection.
void SelectBankTable(QComboBox* tableBox, const QString& code, int savedLength);

// The columns those fields show, with their boxes and captions.
QList<ShownColumn> KranotShownColumns(const QMap<int, QLineEdit*>& boxes, QWidget* dateBox,
                                      const KranotFields& fields);

}  // namespace gvia
