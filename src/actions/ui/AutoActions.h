#pragma once

#include <QString>

class QWidget;

namespace gvia {

// The automatic actions after a document is printed: the action window opens on a new action
// of the current file, prefilled, and saving it goes on with the printed form's next request.

// The property of a request check box that holds the action code it proposes ("DataField").
inline constexpr const char* kActionCodeProperty = "DataField";

// The request forms whose chain of offers the action window continues after saving.
bool ContinuesAutoActions(const QString& formName);

// Opens the action window on a new action of CurTikNum: the next number, the code and the
// debtor (their checks run as the focus passes them), the sum and the description.
void NewPeolaInTik(QWidget* previous, const QString& code, const QString& description, const QString& hiavNum,
                   double sum);

// After a request form is printed: offers the first checked request in the page's control
// order (a check box tagged "Check_Text" with an action code, still checked, not yet done) as
// an action of the file. A Yes marks the box done (partially checked) and opens the action
// window on its code; one request at a time.
void OfferAutoPeola(QWidget* form, const QString& hiavNum);

}  // namespace gvia
