#pragma once

#include <QWidget>

class QTableView;

namespace gvia {

class RecordsetModel;

// The bare index of the communication database's files (caption "אינדקס"): every row of TIK in
// file-number order, every column captioned with its field name. A double click makes the row
// the current execution-office file and shows it on the file card, which returns here.
class FormTikIndex : public QWidget {
  Q_OBJECT
 public:
  explicit FormTikIndex(QWidget* parent = nullptr);

  // Reads TIK again into the grid.
  void load();
  // The current row's file becomes the current file and the card shows it.
  void openCurrent();

  QTableView* DBGridTik = nullptr;

 private:
  RecordsetModel* model_ = nullptr;
};

}  // namespace gvia
