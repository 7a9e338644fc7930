#pragma once

#include <optional>

#include "finance/ui/GridEditorForm.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace gvia {

// "קרן חוב לתיק מסוג 'סכום קצוב'": the principal sums of a fixed-sum file (type 07) in
// KRANOT_KATZOV, each with its kind (SOGKERENKATZOV), date, sum, remark and revaluation method
// with the method's parameters.
class FormKranotKatzov : public GridEditorForm {
  Q_OBJECT
 public:
  explicit FormKranotKatzov(QWidget* parent = nullptr);

  QLabel* LabelNumInTik = nullptr;
  QLineEdit* TextSogKrn = nullptr;
  QToolButton* CmdSogKrn = nullptr;
  QLabel* LabelSogKrn = nullptr;
  QTableView* DBGridSogKrn = nullptr;
  RecordsetModel* DataSogKrnKzov = nullptr;
  QLineEdit* TextSchom = nullptr;
  QPlainTextEdit* TextRem = nullptr;
  QComboBox* ComboHeshov = nullptr;
  QWidget* PictureTvBank = nullptr;
  QComboBox* ComboTvlatBank = nullptr;
  QWidget* PictureRibit = nullptr;
  QLineEdit* TextAhozRibit = nullptr;
  QWidget* PictureMitstarif = nullptr;
  QLineEdit* TextMitstarif = nullptr;

  void ClearFields() override;
  void GetFields() override;

  // Shows or hides the kinds grid (F2 in the kind box, CmdSogKrn).
  void ToggleKinds();
  // Takes the kinds grid's current row into the kind box.
  void PickKind();
  // The check of the kind box when it is left.
  void KindLeft();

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
  bool entryHolds() override;
  QList<ShownColumn> shownColumns() const override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool kindHolds(bool saving);
  void methodChosen();
  void fieldLeft(QWidget* field);
  // The name of a kind code in the kinds list, if it is there.
  std::optional<QString> kindName(const QString& code) const;
};

}  // namespace gvia
