#pragma once

#include "comm/files/ui/KontIndexBase.h"

namespace gvia {

// The list of execution-office files that carry one mark (TikSimon): "A" the archive, "L" and
// "Z" the files the work mode leaves out. Sorted and searched by number, creditor or debtor;
// F6 restores the current file (clears its mark, after a question); prints the list in number
// order; a choice, when the main window opened the list, hands the file to the file picker.
// Every opening makes a window of its own.
class FormIndexTFilesSimon : public KontFileList {
  Q_OBJECT
 public:
  explicit FormIndexTFilesSimon(QWidget* parent = nullptr);

  // A new list of the mark, with its caption, for the opener (the main window for the archive,
  // the work-mode window for "L" and "Z").
  static FormIndexTFilesSimon* Open(const QString& simon, QWidget* opener);
  // The list opened by the given mark letter, with the caption that mark has.
  static QString CaptionOf(const QString& simon);

  void LoadTikim() override;
  void RestoreTik();
  void printList();

  QString TikSimon;

 protected:
  QString countCaption() const override;
  bool gridKey(QKeyEvent* key) override;
};

}  // namespace gvia
