#pragma once

#include <optional>

#include "parties/ui/PartyEntryForm.h"

class QRadioButton;

namespace gvia {

// The debtor entry form "חייבים": one HIAVIM row of the current file, with the debtor's own
// details (year of birth, sex, residence in the territories, debtor or guarantor with the
// guaranteed share, legal capacity and the debtor's lawyer). Its identity number is a text.
class FormHiavim : public PartyEntryForm {
  Q_OBJECT
 public:
  explicit FormHiavim(QWidget* parent = nullptr);

  QToolButton* ToolbarHiav = nullptr;
  QToolButton* ToolbarAdv = nullptr;
  QLabel* LabelAdv = nullptr;
  QRadioButton* OptionShtah[2] = {};
  QRadioButton* OptionHiavArev[2] = {};
  QComboBox* ComboKsherot = nullptr;

  void GetFields(const Recordset& row) override;
  void ClearFields() override;

 protected:
  QVariantMap SetFields() const override;
  QList<std::pair<QString, QWidget*>> columnBoxes() const override;
  void showNamesOfBoxes() override;
  QLineEdit* idBox() const override;
  QString idFromRow(const QVariant& stored) const override;
  void openPartyList(QLineEdit* box) override;
  int mikudTopTwips() const override { return 3000; }
  int mikudLeftTwips(int listWidthTwips) const override { return 3570 - listWidthTwips; }
  bool formKey(QObject* watched, int keyCode, Qt::KeyboardModifiers modifiers) override;
  void fieldLeft(QWidget* field) override;
  // The year of birth: one or two digits become the full year, a year that cannot be one is
  // refused.
  bool typedEntryHolds() override;

 private:
  void chooseHiavArev(bool guarantor);
  bool boxesHold(const QVariantMap& asRead) override;
  void openLawyerIndex();
  void lawyerLeft();
  std::optional<QString> lawyerName(const QString& number) const;
  // The lawyer's name for the number the box holds; empty for none or a lawyer the office lacks.
  void showLawyerName();
};

}  // namespace gvia
