#pragma once

#include <QString>

class QWidget;

namespace gvia {

// The automatic actions after a document is printed: the action window opens on a new action
// of the document's file, prefilled, and saving it goes on with the printed form's next request
// for that same file, whatever file another window made current meanwhile.

// The property of a request check box that holds the action code it proposes ("DataField").
inline constexpr const char* kActionCodeProperty = "DataField";

// Whether the action window, after saving an action the form proposed, goes on with the form's
// next ticked request: the request forms named for it, and every form whose page prints
// several requests that propose an action.
bool ContinuesAutoActions(QWidget* form);

// Opens the action window on a new action of the file tikNum (with its type and status read
// from the file, and made the current file): the next number, the code and the debtor (their
// checks run as the focus passes them), the sum (0 keeps the code's default amount) and the
// description. A file that is not there
// is refused in Hebrew.
void NewPeolaInTik(QWidget* previous, const QString& tikNum, const QString& code, const QString& description,
                   const QString& hiavNum, double sum);

// After a request form is printed: offers the first checked request in the page's control
// order (a check box tagged "Check_Text" with an action code, still checked, not yet done) as
// an action of the file tikNum (none offered without a file). A Yes marks the box done
// (partially checked) and opens the action window on its code; one request at a time.
void OfferAutoPeola(QWidget* form, const QString& tikNum, const QString& hiavNum);

}  // namespace gvia
