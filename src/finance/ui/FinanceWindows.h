#pragma once

#include <QString>

class QWidget;

namespace gvia {

// Hands the file register the finance windows its guided steps open: the "kranot" step opens
// the bills and cheques of a file of type 01 and the principal sums of types 02 to 06; the
// "pskdin" step opens the judgment of every type but 01, 08 and 77. Steps of other tags
// and file types stay with whatever handled them before. Called once at start-up, after the
// windows of the other parts have set their links.
void ConnectFinanceWindows();

// Opens the window of the current file's debt (CurTikNum; bills and cheques for type 01,
// principal sums for 02 to 06) for adding, the caller its PvsForm; typeName is the file type
// as the caller shows it.
void OpenKranotForNew(QWidget* caller, const QString& typeName);

}  // namespace gvia
