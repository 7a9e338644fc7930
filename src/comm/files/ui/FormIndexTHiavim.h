#pragma once

#include "comm/files/ui/KontPartyIndex.h"

class QCheckBox;

namespace gvia {

// The index of the debtors of execution-office files (caption "אינדקס חייבים"): every debtor of
// a file in use, by file, name, identity number, town, office and year or the debtor's lawyer,
// with the details and the remark of its file; the selection mark (F9) and the state marks
// (Shift and a letter), a filter by state marks, the archive and printed lists. A choice shows
// the file picker (from the main window), switches the file card to the file, or hands the file
// to the attachment-request window that opened the index. One instance.
class FormIndexTHiavim : public KontPartyIndex {
  Q_OBJECT
 public:
  explicit FormIndexTHiavim(QWidget* parent = nullptr);

  // Shows the index for the opener (the main window, the file card or the attachment-request
  // window), sorted by the key (-1 keeps the list as it stands).
  static FormIndexTHiavim* OpenFor(QWidget* opener, int key);

  // The status filter: box 0 on filters by boxes 1 to 6, off returns to the list of the key.
  void applyStatusFilter();

  QCheckBox* CheckView[7] = {};
  QLabel* Label6 = nullptr;

 protected:
  ListQuery listQuery(int key) const override;
  Recordset printRows(PartyPrint what, const PartySearch& search) const override;
  void toggleSelection(const PartyKey& party) override;
  void setSelection(const QList<PartyKey>& parties, bool mark) override;
  bool gridKey(QKeyEvent* key) override;
  void chooseForOther(const QString& opener, const QString& tikNum) override;
};

}  // namespace gvia
