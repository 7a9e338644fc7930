#pragma once

#include "comm/files/ui/KontPartyIndex.h"

namespace gvia {

// The index of the creditors of execution-office files (caption "אינדקס זוכים"): every creditor
// of a file in use, by file, name, identity number, town or office and year, with the details
// of its file; marks, archive and printed lists. From the main window a choice shows the file
// picker, or, in the files-to-creditor mode, prints the files of that creditor; from the file
// card it switches the card to the file. One instance.
class FormIndexTZocim : public KontPartyIndex {
  Q_OBJECT
 public:
  explicit FormIndexTZocim(QWidget* parent = nullptr);

  // Shows the index for the opener (the main window or the file card), sorted by the key
  // (-1 keeps the list as it stands). Any opening leaves the files-to-creditor mode.
  static FormIndexTZocim* OpenFor(QWidget* opener, int key);
  // The files-to-creditor mode from the main window: sorted by file, standing on the current
  // execution-office file when there is one.
  static FormIndexTZocim* OpenTikimToZoci(QWidget* mainWindow);

  // The files of the current row's creditor, archived ones too, as a printed report.
  void PrintTikimToZoci();

  // "TikimToZoci" in the files-to-creditor mode, otherwise empty.
  QString ReportZoci;

 protected:
  ListQuery listQuery(int key) const override;
  Recordset printRows(PartyPrint what, const PartySearch& search) const override;
  void toggleSelection(const PartyKey& party) override;
  void setSelection(const QList<PartyKey>& parties, bool mark) override;
  void chooseFromMain(const QString& tikNum) override;
};

}  // namespace gvia
