#pragma once

#include <QMap>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "finance/ui/NumberedEntryForm.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace gvia {

class MaskEdBox;

// "קרנות בתיק": the principal sums of an ordinary file (types 02 to 06), one KRANOT row of
// the current file (CurTikNum) under the number in MaskEdBoxKranot(0). Leaving the number box
// switches between adding (a free number) and updating (a stored principal); OK adds or
// rewrites the row, "מחיקה" deletes it; a sum that is not above 0 is refused before either.
// The window keeps its own mode.
class FormKranot : public NumberedEntryForm {
  Q_OBJECT
 public:
  explicit FormKranot(QWidget* parent = nullptr);

  QLabel* LabelNoMAM = nullptr;
  QLabel* LabelPitsul = nullptr;
  QLabel* LabelAhozMam = nullptr;
  QComboBox* ComboSogKeren = nullptr;
  QComboBox* ComboHeshov = nullptr;
  QComboBox* ComboTvlatBank = nullptr;
  QGroupBox* FrameAhozim = nullptr;
  QGroupBox* FrameAhozShnati = nullptr;
  QGroupBox* FrameTvlatBank = nullptr;
  QToolButton* ToolbarKranot = nullptr;

  MaskEdBox* MaskEdBoxKranot(int index) const { return masks_.value(index); }
  QLineEdit* MyText(int index) const { return texts_.value(index); }

  // Loads the current row of a recordset that carries the KRANOT columns, the boxes cleared
  // first; a row without months or a bank table shows none. The mode and the labels stay.
  void GetFields(const Recordset& row) override;
  // Empties the sum and the remarks, puts the working date and a zero percent back and
  // selects the first method and kind; the number, the months and the bank table stay.
  void ClearFields() override;

  // The steps the form's events run, public for the windows that drive it.
  // F6 in the sum or remarks box: the sum of the third kind without its VAT. The sum is read as
  // OK reads it: a sum OK would refuse is refused here too, and left as typed.
  void SplitVat();
  // F2 in the number box or the list button: the file's principal sums to pick one from.
  void OpenKranotList();

 protected:
  MaskEdBox* numberBox() const override;
  QVariantMap columns() const override;
  QList<ShownColumn> shownColumns() const override;
  QList<QLineEdit*> numberBoxes() const override;
  QList<QLineEdit*> dateBoxes() const override;
  bool entryHolds() override;
  void numberIsFree() override;
  void openedForNew() override;
  void prepareAnother() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillLists();
  void methodChosen();
  void kindChosen();
  void fieldLeft(QWidget* field);
  QString kindHatakh() const;
  // The kind chosen is the attorney fee, typed without VAT (by its code, not its place).
  bool kindWithoutVat() const;

  QStringList kindClasses_;  // the class (Hatakh) of each entry of the kind list
  // The kind of the principal shown when the list lacks it (none, "00", an older code): the
  // item that shows it, and the kind and its class as stored, which an OK writes back while
  // that item stays chosen.
  struct KeptKind {
    int item = -1;
    QVariant kind;
    QVariant hatakh;
  };
  std::optional<KeptKind> keptKind_;
};

}  // namespace gvia
