#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "core/context/AppContext.h"
#include "core/data/IndexedTable.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace gvia {

class MaskEdBox;

// The input checks on a form's field: the field's text is checked (core/input), rewritten
// in its form when accepted, and when refused the message is shown and the field gets the
// focus back with its whole text selected. The forms call them from their gotFocus and
// lostFocus handlers (FieldNavigation).

bool CheckDateField(QLineEdit* box);
// A date box that a report or an index runs on: its date read by the one rule of typed dates
// and written back in full, as CheckDateField does; a box that holds none (empty or blank too)
// is refused in words with the focus back, never read as a range that finds nothing.
std::optional<QDate> RequiredDate(QLineEdit* box);
// Shows a stored date in a date box as dd/MM/yyyy; a row without one leaves the box empty.
void ShowStoredDate(QLineEdit* box, const QVariant& stored);
void CheckDateValue(QLineEdit* box);
// Sets BadSchom: true when the sum was refused.
void CheckSumField(QLineEdit* box, bool formatTwoDecimals);
// A sum above 0 (the engine's CheckSumAboveZero); false when it was refused.
bool CheckSumAboveZero(QLineEdit* box);
// A sum box left: a sum typed with more decimals than the agorot ("1234.567") is written in the
// pattern as it will be stored (typedMoney: "1234.57"); any other text stays as typed, for the
// checks before the save to judge.
void ShowSumToAgora(QLineEdit* box, const QString& pattern = QStringLiteral("0.00"));
bool CheckNumberField(QLineEdit* box, const QString& pattern);
// Colours the name label black for an accepted code and red for a refused one.
bool CheckCodeNotZero(QLineEdit* box, QLabel* nameLabel);
// Looks the field's record up (the field's text in a masked box's own format); when found
// and asked for, record stands on it for the form to load.
bool CheckCodeExists(QLineEdit* box, const QString& keyPrefix, const QString& table, const QString& indexName,
                     std::optional<IndexedTable>* record = nullptr);
// Before a save: the code box holds "00" (none), the code the record already holds (asRead), or
// a code of its table (CODE). Leaving the box asks to open a missing code, but a box never left,
// or left for the code window and that window cancelled, still holds it: it is refused here,
// naming the table (caption), and the box gets the focus back.
bool CodeBoxHolds(QLineEdit* box, const PickTable& data, const QString& asRead, const QString& caption);

// The name beside a code box follows every code the program writes into the box (a window
// opened on a record or handed a code, a choice from a list), whether or not the window is
// active yet: show writes the label for the box's text. A code the office types is left to the
// window's own check as the box is left, which may ask about it; a rewrite of the typed text in
// the box's format is the program's and shows the name too.
void NameFollowsCode(QLineEdit* box, std::function<void()> show);

// A code's default amount fills a sum box that holds no sum (empty or 0), as the code is
// typed, picked from its list or opened; a sum the office typed or the window showed from the
// stored row stays. No default (or a default of 0) writes nothing.
void OfferDefaultSum(QLineEdit* box, std::optional<double> defaultSum);

// Before a save: the boxes that take numbers and dates hold numbers and dates by the one rule
// of typed input (CheckTypedBoxes). The first that does not gets the refusal and the focus
// back, and the save must not go on (false).
bool TypedBoxesHold(const QList<QLineEdit*>& numberBoxes, const QList<QLineEdit*>& dateBoxes = {});

// Before a save of a text (a remark, a reminder): a box holding nothing but blanks would store
// a row that says nothing. It is refused, the message naming what was not written (`what`,
// "הערה"), the box gets the focus back, and the save must not go on (false).
bool TextBoxHolds(QPlainTextEdit* box, const QString& what, const QString& title);

// The decimal point in a sum box (see the engine's AmountDecimalKey); true when the key was
// taken.
bool AmountDecimalKey(int keyCode, MaskEdBox* box);

// Before an update of a numbered row (a party or a principal within its file, an action, a
// lawyer): the number box still names the row shown (shownNumber). A number typed over it and
// never left (OK pressed as the window came back to the front) would write the row under another
// number, beside or over the row that holds it. An update keeps its row's number: it is refused,
// saying whether another row (`noun`, "חייב") holds the typed number (`taken`) or it is free, and
// how to reach it; the box gets the focus back, and the save must not go on (false). `pattern` is
// the number's written form ("00", a lawyer's "000000").
bool NumberBoxNamesShownRow(QLineEdit* box, const QString& shownNumber, const QString& noun,
                            const std::function<bool(const QString& number)>& taken,
                            const QString& pattern = QStringLiteral("00"));

// Shows a stored text in a box whole. A value longer than the box takes as typed (a name, a street
// or a remark that the file transfer or an import stored in its column's whole length) widens the
// box to it, so that a save of the box writes it back as stored, never cut to the box; a shorter
// one, or none, gives the box back its own length.
void ShowStoredText(QLineEdit* box, const QString& text);

// Shows a stored value in a masked box. A value the mask cannot show as stored (longer than the
// mask, or with characters it refuses: an identity number another program stored in the column's
// whole length) is kept: TextOrStored gives it back as stored while the box still shows what it
// showed on loading (in its own format, so that entering and leaving the box change nothing), and
// what the office types over it once the box is changed. A box cleared for a new row forgets it
// (ForgetStored).
void ShowStoredInMask(QLineEdit* box, const QString& stored);
QString TextOrStored(const QLineEdit* box);
void ForgetStored(QLineEdit* box);

// Gives the field the focus back with its whole text selected, once the focus change under
// way (if any) is over.
void FocusBackSelected(QLineEdit* box);

}  // namespace gvia
