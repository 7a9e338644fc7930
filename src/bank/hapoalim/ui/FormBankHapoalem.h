#pragma once

#include <QDateTime>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace gvia {

// "שידור נתונים לבנק הפועלים": the office's details for the bank, the bank client, the mail
// files to add (DELTA: those received in a date range; full: chosen by hand), the destination
// folder, and the send.
class FormBankHapoalem : public QWidget {
  Q_OBJECT
 public:
  explicit FormBankHapoalem(QWidget* parent = nullptr);

  QLineEdit* TextAdvBnk[5];  // office, lawyer, secret, running number, software code
  QPushButton* CmdLakoh;
  QLabel* LabelLakoh;
  QLabel* LabelLakohName;
  QLabel* LabelLastSendDate;
  QLabel* LabelLastSendTime;
  QLabel* LabelLastFile;
  QLabel* LabelShita;
  QProgressBar* ProgressBar1;
  QRadioButton* OptionDelta;
  QRadioButton* OptionFull;
  QGroupBox* FrameDelta;
  QGroupBox* FrameFull;
  QDateEdit* DTPicker1;
  QDateEdit* DTPicker2;
  QLabel* LabelHakFileFolder;
  QPushButton* CmdGetDeltaFiles;
  QListWidget* ListDeltaFiles;
  QProgressBar* ProgressBar2;
  QComboBox* Drive1;
  QTreeView* Dir1;
  QListWidget* File1;
  QPushButton* CmdInsert;
  QPushButton* CmdInsertAll;
  QPushButton* CmdDel;
  QPushButton* CmdDellAll;
  QListWidget* ListComFiles;
  QProgressBar* ProgressBar3;
  QProgressBar* ProgressBar4;
  QLabel* LabelFileWorking;
  QLineEdit* TextSenToFolder;
  QPushButton* BrowseSendTo;
  QLabel* LabelFileToSend;
  QPushButton* CmdSend;

  QString BplMdbPath;
  QString BnkHapFolder;

  void GetAdvInfo();
  void GetDeltaFiles(const QString& folder, const QDate& from, const QDate& to);
  // The folder whose mail files File1 lists.
  void setFileFolder(const QString& folder);
  void InsertFile();
  void CmdInsertAll_Click();
  void CmdDel_Click();
  void CmdDellAll_Click();
  void CmdLakoh_Click();
  void CmdSend_Click();
  // False stops the send: the stored running number reached 999 and the numbering was not
  // restarted.
  bool EposSeduri();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void showMode();
  void checkBox(QWidget* field);
  void addToComFiles(const QString& path, bool all);
  QStringList selectedEntries(QListWidget* list) const;

  QFileSystemModel* dirModel_ = nullptr;
  QString fileFolder_;
  bool placed_ = false;
  // DELTA: what the last DELTA send covered (invalid when none recorded it), and the moments the
  // list of mail files shown runs from and covers up to.
  QDateTime lastDeltaUntil_;
  qint64 lastDeltaRow_ = -1;  // the last intake row the last DELTA reached
  QDateTime deltaFrom_;
  QDateTime deltaUntil_;
  qint64 deltaRow_ = -1;
};

}  // namespace gvia
