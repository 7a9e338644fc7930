#pragma once

#include <QMap>

#include "finance/ui/GridEditorForm.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace gvia {

// "קרן חוב לתיק מסוג '77' - תיק מהבנק": the debts of a bank file in KRANOT_TVEA, each with its
// debt type (SOGKEREN_TVEA, one-character codes), bank details, bill number, a sum in shekels
// and one in a foreign currency, a remark and the bank's own calculation kind (1 to 7). Most
// rows come from the bank exchange; here they are viewed and kept by hand.
class FormKranotTvea : public GridEditorForm {
  Q_OBJECT
 public:
  explicit FormKranotTvea(QWidget* parent = nullptr);

  QString SogKerenCode;
  QComboBox* ComboSogKeren = nullptr;
  QComboBox* ComboMatbea = nullptr;
  QComboBox* ComboHeshov = nullptr;
  QPlainTextEdit* TextSipor = nullptr;  // box 7 of Text_Box

  QLineEdit* Text_Box(int index) const { return boxes_.value(index); }

  void ClearFields() override;
  void GetFields() override;

 protected:
  QString gridSql() const override;
  QString serial() const override;
  void setSerial(const QString& serial) override;
  bool typeRefused() const override;
  QString typeRefusedText() const override;
  void focusTypeControl() override;
  QList<QWidget*> detailFields() const override;
  QVariantMap columns() const override;
  QList<QLineEdit*> numberBoxes() const override;
  QList<ShownColumn> shownColumns() const override;
  void lastRowDeleted() override { ClearFields(); }

 private:
  void fillTypes();
  void fieldLeft(QWidget* field);
  QMap<int, QLineEdit*> boxes_;
};

}  // namespace gvia
