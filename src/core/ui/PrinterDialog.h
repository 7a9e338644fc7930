#pragma once

#include <functional>

class QPrinter;
class QWidget;

namespace gvia {

// The printer dialog of a document print: a choice of printer, copies and collation (collated
// preselected) and no page range. With offerSelection the selection can be chosen as the range,
// preselected when selectionChosen. True when the user chose to print.
bool AskForPrinter(QPrinter& printer, QWidget* parent, bool offerSelection = false, bool selectionChosen = false);

// The printer dialog of the paper road of request forms and warning letters: no page range,
// collation offered. True to print. Tests put their own.
using PaperPrintDialog = std::function<bool(QPrinter& printer, QWidget* parent)>;
PaperPrintDialog& paperPrintDialog();

}  // namespace gvia
