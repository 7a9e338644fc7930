#include "core/ui/PrinterDialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace gvia {

bool AskForPrinter(QPrinter& printer, QWidget* parent, bool offerSelection, bool selectionChosen) {
  printer.setCollateCopies(true);
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, offerSelection);
  if (offerSelection && selectionChosen) dialog.setPrintRange(QAbstractPrintDialog::Selection);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace gvia
