/*
 * Shows the print dialog on the caller's printer and returns whether it was accepted, either
 * directly or through a replaceable function object.
 */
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
  // selectionChosen has no effect unless the selection is also offered.
  if (offerSelection && selectionChosen) dialog.setPrintRange(QAbstractPrintDialog::Selection);
  return dialog.exec() == QDialog::Accepted;
}

PaperPrintDialog& paperPrintDialog() {
  // One object shared by the whole program: assigning through the returned reference changes the
  // dialog for later callers too.
  static PaperPrintDialog dialog = [](QPrinter& printer, QWidget* parent) {
    QPrintDialog d(&printer, parent);
    d.setOption(QAbstractPrintDialog::PrintPageRange, false);
    d.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    return d.exec() == QDialog::Accepted;
  };
  return dialog;
}

}  // namespace gvia
