#pragma once

#include <QWidget>
#include <functional>

#include "comm/mail/MailIntake.h"
#include "core/data/Recordset.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

namespace gvia {

class FormAiroa;

// The intake of the Execution Office's mail: preparation of the archives, the automatic intake
// of the waiting mail files in sequence, the manual intake of one file, the corrections of the
// received-files log and the list of missing files.
class FormMail : public QWidget {
  Q_OBJECT
 public:
  explicit FormMail(QWidget* parent = nullptr);

  void CmdPrepare_Click();
  void AutoMail();
  void CommandView_Click();
  void CmdManual_Click();
  void CmdPrintMissing_Click();
  void CmdSendMissing_Click();
  // Shift+F11 / Shift+F12 on the last-received list.
  void ListOld_KeyDown(int key, Qt::KeyboardModifiers shift);

  // Rebuild the lists from what is on disk and in the databases.
  void OrderMail();
  void MissingFiles();
  void GetLastMisFromLishka();
  void GetNonViewMail();

  // The events report the last run or view opened (nullptr when none is open).
  FormAiroa* eventsReport() const;

  // Opens the window where the lawyer's licence number is set (joined at start-up); the
  // window opens it when the number is missing.
  static std::function<void()>& openLawyerSetup();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void loadState();
  void showRefused();
  bool askHakama(KontInform& inform);
  void showEventsAfterRun();
  void showNewMailState();
  FormAiroa* openEventsReport(Recordset rows, const QString& caption);
  QStringList waitingMail() const;

  QString odNum_;
  QString name_;
  bool uploadFailed_ = false;  // a failed upload keeps the button off until the window reopens

  QLabel* LabelAdv = nullptr;
  QLabel* LabelNewMail = nullptr;
  QLabel* LabelDateMail = nullptr;
  QLabel* LabelFile = nullptr;
  QLabel* LabelMailCount = nullptr;
  QLabel* LabelNiklat = nullptr;
  QPushButton* CmdPrepare = nullptr;
  QPushButton* CmdAuto = nullptr;
  QPushButton* CommandView = nullptr;
  QPushButton* CmdManual = nullptr;
  QListWidget* ListMail = nullptr;
  QComboBox* ComboNiklat = nullptr;
  QListWidget* ListOld = nullptr;
  QLineEdit* MaskEdBoxMail = nullptr;
  QGroupBox* FrameFalses = nullptr;
  QLabel* LabelMissing = nullptr;
  QComboBox* ComboMissing = nullptr;
  QLabel* LabelBlinkMissing = nullptr;
  QPushButton* CmdPrintMissing = nullptr;
  QPushButton* CmdSendMissing = nullptr;
  QListWidget* ListRefused = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QProgressBar* ProgressBar2 = nullptr;
  QProgressBar* ProgressBar3 = nullptr;
  QTimer* Timer1 = nullptr;
  QTimer* TimerBlinkMissing = nullptr;
};

}  // namespace gvia
