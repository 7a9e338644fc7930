#pragma once

#include <QString>

class QWidget;

namespace gvia {

// Hands the file register the finance windows its guided steps open: the "kranot" step opens
// the bills and cheques of a file of type 01, the principal sums of types 02 to 06, the
// fixed sums of type 07, the deed of a mortgage file (08) and the debts of a bank file (77); the
// "pskdin" step opens the judgment of every type but 01, 08 and 77, and the mortgaged
// property of 08. Steps of other tags
// and file types stay with whatever handled them before. Called once at start-up, after the
// windows of the other parts have set their links.
void ConnectFinanceWindows();

// Opens the window of the current file's debt (CurTikNum; bills and cheques for type 01, the
// mortgage deed for type 08, the bank debts of 77,
// principal sums for 02 to 06 for adding, the fixed sums of 07 in view mode), the caller its PvsForm;
// typeName is the file type as the caller shows it.
void OpenKranotForNew(QWidget* caller, const QString& typeName);

// Shows the fixed-sum principal editor of the current file (type 07) in view mode, on its
// first row; the caller (the file register or the file card) its PvsForm.
void OpenKranotKatzov(QWidget* caller);
// Shows the deed of the current mortgage file (type 08), the caller its PvsForm.
void OpenMeshkntaShtar(QWidget* caller);
// Shows the mortgaged property of the current mortgage file, the caller its PvsForm.
void OpenMeshkntaNekhes(QWidget* caller);
// The same for the general principal sums of the other types (09 and above, 77 excepted).
void OpenKranotKlali(QWidget* caller);
// Shows the debts of the current bank file (type 77) in view mode, on its first row; the caller
// its PvsForm.
void OpenKranotTvea(QWidget* caller);

}  // namespace gvia
