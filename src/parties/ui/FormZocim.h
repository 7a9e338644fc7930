#pragma once

#include "parties/ui/PartyEntryForm.h"

namespace gvia {

// The creditor entry form "זוכים": one ZOCIM row of the current file. Its identity number is
// nine digits, zero-filled.
class FormZocim : public PartyEntryForm {
  Q_OBJECT
 public:
  explicit FormZocim(QWidget* parent = nullptr);

  QToolButton* ToolbarZoci = nullptr;

 protected:
  QVariantMap SetFields() const override;
  QLineEdit* idBox() const override;
  QString idFromRow(const QVariant& stored) const override;
  void openPartyList(QLineEdit* box) override;
  int mikudTopTwips() const override { return 3200; }
  int mikudLeftTwips(int listWidthTwips) const override;
};

}  // namespace gvia
