#pragma once

#include <QDate>
#include <QPointer>
#include <QTime>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;

namespace gvia {

class MaskEdBox;

// The diary entry window ("קליטת/שינוי תזכורת"): adds an entry (ctx().modes.ModeDiary "Add")
// or changes one loaded by GetFields ("Update"). Closing refreshes the window that opened it.
class FormDiary : public QWidget {
  Q_OBJECT
 public:
  explicit FormDiary(QWidget* parent = nullptr);

  QPointer<QWidget> PvsForm;
  void GetTikLabels(const QString& tikNum);
  void GetFields(int diaryNum);
  // Add mode for a file ("000000" for none): the working date, the time given, the file's labels.
  void openForAdd(const QString& tikNum, const QTime& targetTime);
  int entryNum() const { return entryNum_; }

  MaskEdBox* targetDate() const { return tarBox_; }
  MaskEdBox* remindDate() const { return remBox_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void cmdOk();
  void targetChanged();
  void fileLeft();
  void courtLeft();
  void openPicker(QLineEdit* box);

  int entryNum_ = 0;
  QDate tarOnFocus_;
  QComboBox* kind_;
  QComboBox* status_;
  QComboBox* aimda_;
  MaskEdBox* tarBox_;
  QTimeEdit* time_;
  MaskEdBox* remBox_;
  QTimeEdit* remTime_;
  QPlainTextEdit* memo_;
  MaskEdBox* tikBox_;
  MaskEdBox* courtBox_;
  QLabel* courtName_;
  QLineEdit* judge_;
  QLabel* lakoh_;
  QLabel* adv_;
  QLabel* zoci_;
  QLabel* hiav_;
};

}  // namespace gvia
