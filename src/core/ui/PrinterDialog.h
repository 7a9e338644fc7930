#pragma once

class QPrinter;
class QWidget;

namespace gvia {

// The printer dialog of a document print: a choice of printer, copies and collation (collated
// preselected) and no page range. With offerSelection the selection can be chosen as the range,
// preselected when selectionChosen. True when the user chose to print.
bool AskForPrinter(QPrinter& printer, QWidget* parent, bool offerSelection = false, bool selectionChosen = false);

}  // namespace gvia
