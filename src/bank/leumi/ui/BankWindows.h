#pragma once

#include <QString>
#include <QWidget>

class QTableView;

namespace gvia {

class RecordsetModel;

// The widget with its object name (the name the window's code and tests know it by).
template <class W>
W* named(W* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

// A read-only grid over a recordset model: whole rows selected, one at a time.
QTableView* readOnlyGrid(const QString& name, RecordsetModel* model, QWidget* parent);

// Opens the internal file card of the internal file made from a bank file, returning to the
// caller. A number that is not in the register says that the bank file was not transferred
// yet; an empty register does nothing.
void OpenInternalFileOfBankFile(QWidget* caller, const QString& tikNum);

// The file-entry window's step "פרטי פס"ד" of a bank file (type 77) opens its extra bank details.
void ConnectBankWindows();

}  // namespace gvia
