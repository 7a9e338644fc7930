#pragma once

#include "comm/files/ui/KontIndexBase.h"

class QPushButton;
class QRadioButton;

namespace gvia {

// The index of execution-office files (caption "אינדקס תיקי הוצל"פ"): every file in use with its
// main creditor and main debtor, sorted and searched by number, creditor, debtor or office and
// year; the details of the current file; groups of files (filter and move), selection marks
// (F9 and all the rows shown), the archive of one file or of the marked files shown, printing
// of the list or of its marked files, and the empty-field repair of the current file. A choice
// hands the file to the file picker. One instance.
class FormIndexTFiles : public KontFileList {
  Q_OBJECT
 public:
  explicit FormIndexTFiles(QWidget* parent = nullptr);

  // Shows the index for the main window.
  static FormIndexTFiles* OpenFromMain(QWidget* mainWindow);

  void LoadTikim() override;

  // Groups, marks, archive and printing.
  void moveToGroup();
  void toggleMark();
  void archiveCurrent();
  void archiveMarked();
  void printList(bool markedOnly);
  // Fills the empty fields of the current file's records and says how many.
  void FixNullForTik();

  QLabel* LabelStatus = nullptr;
  QLabel* LabelAdv = nullptr;
  QLabel* LabelAdvRep = nullptr;
  QLabel* LabelTikKvutsa = nullptr;
  QRadioButton* OptionKvutsa[2] = {};
  QComboBox* ComboKvutsot = nullptr;
  QComboBox* ComboKvutsotMoveTo = nullptr;
  QPushButton* CmdMoveTikToKvutsa = nullptr;
  QLabel* LabelTikMoveOk = nullptr;
  QTimer* TimerTikMoveOk = nullptr;

 protected:
  QString countCaption() const override;
  void fillDetails() override;
  bool gridKey(QKeyEvent* key) override;
  void markAll(bool mark) override;

 private:
  std::optional<QString> groupFilter() const;
  QStringList shownFiles() const;
  void stepAfter(const QString& tikNum);
};

}  // namespace gvia
