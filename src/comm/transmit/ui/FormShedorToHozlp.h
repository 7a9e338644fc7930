#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QToolBar;

namespace gvia {

class RecordsetModel;
class SendToolbar;

// "פתיחת תיקים בהוצל"פ": the internal files of types 01 to 08 not yet opened at the Execution
// Office, marked with F9 and staged; the staged files; and the sending toolbar that locks them
// into one request file per office, packs the files and starts the mail program.
class FormShedorToHozlp : public QWidget {
  Q_OBJECT
 public:
  explicit FormShedorToHozlp(QWidget* parent = nullptr);

  void LoadTikim();
  void LoadStaged();
  void ShowCounts();
  void ToggleMarkOfCurrent();  // F9 in the candidate list
  void CheckMarkAll_Click();
  void Find(bool next);
  void ToolbarAddTikim_Click();
  void DelTik_Click();
  void DelAll_Click();
  void Lock_Click();
  bool CheckReshima();  // the list-number check before every sending button

  QComboBox* ComboSort = nullptr;
  QLineEdit* TextFind = nullptr;
  QPushButton* CmdFind = nullptr;
  QPushButton* CmdFindNext = nullptr;
  QCheckBox* CheckTikimOpen = nullptr;
  QCheckBox* CheckMarkAll = nullptr;
  QTableView* DBGridFiles = nullptr;
  QLabel* LabelFilesCaption = nullptr;  // the list's caption with its row count
  QLabel* LabelMisomanim = nullptr;
  QLineEdit* TextRshima = nullptr;
  QToolBar* ToolbarAddTikim = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QTableView* DBGrid2 = nullptr;
  QLabel* LabelTikimCount = nullptr;
  QToolBar* ToolbarAicol = nullptr;
  SendToolbar* ToolbarFinish = nullptr;

  QString SenderNum;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString currentTik() const;
  RecordsetModel* files_ = nullptr;
  RecordsetModel* staged_ = nullptr;
};

}  // namespace gvia
