#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QTableView;

namespace gvia {

class FormTQuery2;
class RecordsetModel;
struct TikCardData;

// The judgment tab of the execution-office card; for a file on bills ("שיקים") the bills and
// cheques with their total instead.
class TikCardJudgmentTab : public QWidget {
  Q_OBJECT
 public:
  explicit TikCardJudgmentTab(FormTQuery2& card);

  void clear();
  void load(const TikCardData& d);

  QGroupBox* FramePskDin;
  QLabel* LabelPsk[10];
  QGroupBox* FrameChecks;
  RecordsetModel* checksModel;
  QTableView* DBGridChecks;
  QLabel* LabelCheckSum;
};

}  // namespace gvia
