#pragma once

#include <QDate>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "core/data/Recordset.h"
#include "diary/Diary.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTableView;
class QTimer;
class QToolButton;
class QTreeWidget;

namespace gvia {

class MaskEdBox;
class RecordsetModel;

// Gives the file register's guided steps the diary's: a new entry for the new file.
void ConnectDiaryWindows();
// Main-menu commands: a new entry with no file, the index "עד היום", the list of due reminders.
void OpenDiaryNew(QWidget* caller);
void OpenDiaryIndex(QWidget* caller);
void OpenDiaryList();
// The menu's report of execution-office reminders: the filter shown, no rows until it runs.
void OpenExecRemindersReport();
// What the main window's checks and the calendar open (by name, DiaryRegistration.h): the
// notice of due diary reminders, the list of execution-office reminders found due, and the
// index of one day ("לתקופה מסוימת" from and to that day).
void ShowDueDiaryNotice(int count);
void ShowDueExecReminders(const Recordset& rows);
void OpenDiaryIndexForDay(const QDate& day, QWidget* caller);
// Opens the entry window for update of a diary number, refreshing `caller` when it closes.
void OpenDiaryForUpdate(int num, QWidget* caller);

// The diary index ("תזכורות").
class FormIndexDiary : public QWidget {
  Q_OBJECT
 public:
  explicit FormIndexDiary(QWidget* parent = nullptr);
  QPointer<QWidget> PvsForm;
  DiaryQuery MyTmpStr;
  void CmdFilter_Click();
  void FindLabels();
  void choosePeriod(DiaryPeriod period);
  void showDay(const QDate& day);
  int CurDiaryNum() const { return curDiaryNum_; }
  QTableView* grid() const { return grid_; }
  void action(const QString& key);
  void snooze(int choice);
 public slots:
  void diaryEntryClosed();

 private:
  DiaryIndexFilter filter() const;
  void rerun();
  bool actOnShown(const std::function<void(const HeldRow&)>& act, const QString& notDone, const QString& title);
  int curDiaryNum_ = 0;
  QRadioButton* options_[4];
  QWidget* frameDates_;
  MaskEdBox* from_;
  MaskEdBox* to_;
  QCheckBox* byKind_;
  QComboBox* kind_;
  QComboBox* status_;
  QLineEdit* aimda_[2];
  QTableView* grid_;
  RecordsetModel* model_;
  QLabel* caption_;
  QLabel* judge_;
  QLabel* court_;
  QLabel* remDate_;
  QLabel* remTime_;
  QPlainTextEdit* memo_;
  QTimer* timer_;
};

// The list of due reminders ("תזכורות").
class FormDiaryList : public QWidget {
  Q_OBJECT
 public:
  explicit FormDiaryList(QWidget* parent = nullptr);
  void appendRows(const QList<DueListRow>& rows);
  void ShowRem();
  void ClearLabels();
  QTreeWidget* list() const { return list_; }
  void action(const QString& key);
  void snooze(int choice);
  // A reminder acted on elsewhere (updated in its window, done, deleted or snoozed in the diary
  // index) leaves the list: the check raises it again when it is due and still open.
  void TakeOff(int num);
 public slots:
  void diaryEntryClosed() { ShowRem(); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void actOnTicked(const std::function<void(const HeldRow&)>& act, const QString& notDone, const QString& title);
  void dropTicked();
  void updateCount();
  // The internal file card of the selected reminder's file, without revaluation.
  void openFileCard();
  QTreeWidget* list_;
  // The reminders listed, as read, by number: the list's actions reach a reminder only as it
  // showed it.
  QHash<int, HeldRow> held_;
  QCheckBox* markAll_;
  QLabel* count_;
  QLabel* tik_;
  QLabel* zoci_;
  QLabel* hiav_;
  QLabel* court_;
  QLabel* judge_;
  QLabel* remDate_;
  QLabel* remTime_;
  QPlainTextEdit* memo_;
  QTimer* timer_;
};

// The notice of due reminders: counts 30 seconds down and closes itself; "בדוק" lists them.
class FormRemind : public QWidget {
  Q_OBJECT
 public:
  explicit FormRemind(QWidget* parent = nullptr);
  void setCount(int count);
  void CmdCheck_Click();
  int countdown() const { return countdown_; }
  void tick();

 private:
  int countdown_ = 30;
  QLabel* diaryCount_;
  QLabel* closeSec_;
  QLabel* blink_;
  QTimer* timerClose_;
};

// The reminders of execution-office files ("תזכורות בתיקי הוצל"פ בתקשורת").
class FormTReminds : public QWidget {
  Q_OBJECT
 public:
  explicit FormTReminds(QWidget* parent = nullptr);
  void setRows(Recordset rows, bool showFilter);
  void filter();
  void markDone();
  QTableView* grid() const { return grid_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* frameFilter_;
  QLineEdit* dates_[2];
  MaskEdBox* tik_[2];
  QLineEdit* aimda_[2];
  QComboBox* status_;
  QTableView* grid_;
  RecordsetModel* model_;
  QLabel* aimdaName_;
};

}  // namespace gvia
