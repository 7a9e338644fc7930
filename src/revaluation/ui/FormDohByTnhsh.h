#pragma once

#include <QWidget>

#include "core/data/Recordset.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace gvia {

class RecordsetModel;

// "דו"ח תנועות מדף חשבון": the movements the report by account movements collected, with
// their print marks (F9 toggles the current row's mark, "סמן/בטל הכל" all of them) and the
// printout of the marked rows. The opener fills DOH_BY_TNHSH and LabelReportTitle first.
class FormDohByTnhsh : public QWidget {
  Q_OBJECT

 public:
  explicit FormDohByTnhsh(QWidget* parent = nullptr);

  void MarkCurrent();      // F9
  void CheckSimonClick();  // mark all or none
  void Command1Click();    // the printout
  // Reads DOH_BY_TNHSH again (after the report by movements refilled it).
  void Refresh() { reload(0); }

  QTableView* DBGrid1 = nullptr;
  QCheckBox* CheckSimon = nullptr;
  QPushButton* Command1 = nullptr;
  QLabel* LabelReportTitle = nullptr;
  RecordsetModel* Data1 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void reload(int row);
  int currentRow() const;
};

}  // namespace gvia
