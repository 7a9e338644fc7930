#pragma once

#include <QString>

class QWidget;

namespace gvia {

// Hands the file register the finance windows its guided steps open: the "kranot" step of a
// file of types 02 to 06 opens the principal sums of an ordinary file. Steps of other tags
// and file types stay with whatever handled them before. Called once at start-up, after the
// windows of the other parts have set their links.
void ConnectFinanceWindows();

// Opens the principal sums of an ordinary file for adding to the current file (CurTikNum),
// the caller its PvsForm; typeName is the file type as the caller shows it.
void OpenKranotForNew(QWidget* caller, const QString& typeName);

}  // namespace gvia
