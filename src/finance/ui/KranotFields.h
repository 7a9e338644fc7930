#pragma once

#include <QList>
#include <QMap>
#include <QVariant>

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

// Selects the item of a stored code in a list of "code-name" items (CodeOfListItem). A code the
// list does not hold (an entry since deleted, a code of an older edition, of any length) is
// shown as an item of its own, "code-" and `missing`, selected, so that saving the row keeps it
// instead of whichever entry happened to be selected; the item shown so for an earlier row goes
// first. An empty code selects nothing. True when the code is an entry of the list.
bool SelectStoredCode(QComboBox* box, const QString& code, const QString& missing);

// The same for a principal's kind: a kind the list lacks ("00", a code of an older edition) shows
// as "code-(סוג שאינו ברשימה)", and a principal stored without a kind shows none chosen, so that
// an update stores another kind only when the office chooses one. True when the kind is an
// entry of the list.
bool SelectStoredKind(QComboBox* kindBox, const QString& code);

// The same for a bank table: a table deleted, or of a code of another length ("1", "00127"), is
// kept as "code-(טבלה שאינה קיימת)".
void SelectBankTable(QComboBox* tableBox, const QString& code);

// Shows a principal's stored bank table (SelectBankTable). A principal stored without one shows
// the first table of the list, the window's starting value, unless its method (0 to 4) is the
// bank table's, 2: that one shows none, so that an OK asks for a table (BankTableRefusal)
// rather than revalue it by the first.
void ShowStoredBankTable(QComboBox* tableBox, const QString& stored, int method);

// The bank table chosen, as a principal stores it: its code, or none (Null) when none is chosen.
QVariant ChosenBankTable(const QComboBox* tableBox);

// The columns those fields show, with their boxes and captions.
QList<ShownColumn> KranotShownColumns(const QMap<int, QLineEdit*>& boxes, QWidget* dateBox,
                                      const KranotFields& fields);

}  // namespace gvia
