#pragma once

#include <QDate>
#include <QPointer>
#include <QTime>
#include <QVariantMap>
#include <QWidget>

#include "core/ui/TypedWork.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;

namespace gvia {

class MaskEdBox;
struct DiaryEntry;

// The diary entry window ("קליטת/שינוי תזכורת"): adds an entry (mode "Add") or changes one
// loaded by GetFields ("Update"). The mode and the entry's lawyer are the window's own, set as it
// loads; each load clears every box first. Closing refreshes the window that opened it.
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
  QString mode() const { return mode_; }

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
  void showEntry(const DiaryEntry& e);
  // After an update refused because another workstation changed or deleted the entry: the
  // entry is taken in as it stands now, what was typed kept over it, and the next OK saves it;
  // an entry deleted meanwhile leaves the window adding the typed entry anew.
  void keepTypedEntry();
  // The box that shows a column, and how the office calls it.
  QWidget* boxOf(const QString& column) const;
  QString captionOf(const QWidget* box) const;

  // Every box as for a new entry: nothing of an entry shown before stays.
  void clearEntry();

  int entryNum_ = 0;
  QString mode_;
  // The lawyer the entry is stored under: the entry's own on an update, the current lawyer when
  // the window was opened for a new one; an entry saved for another file takes that file's.
  QString advNum_;
  QString advFile_;  // the file the entry was opened with, whose lawyer advNum_ is
  // The entry the boxes show, as read (empty when none), and what was typed since.
  QVariantMap heldEntry_;
  TypedWork typed_;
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
