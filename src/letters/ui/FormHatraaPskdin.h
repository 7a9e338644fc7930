#pragma once

#include <QDate>

#include "letters/ui/HatraaWindow.h"

namespace gvia {

class PageLine;

// The judgment warning letter: the judgment, what the debtor owes under it revalued to the
// working date (principal, legal costs and attorney's fee, each with its growth, VAT on the
// fee), other expenses, payments, the warning fee and its VAT, and the total to pay in 7 days.
class FormHatraaPskdin : public HatraaWindow {
  Q_OBJECT
 public:
  explicit FormHatraaPskdin(QWidget* parent = nullptr);

  // Writes the options window's lines, the judgment and the fee into the page, then fills the
  // sums (FillHatraa). Throws when a query or a revaluation fails.
  void Fill(const HatraaLines& lines, const HatraaFee& fee);

  QLabel* LabelScom(int index) const { return label(QStringLiteral("LabelScom"), index); }
  QLabel* LabelAdv = nullptr;
  PageLine* LineTotal = nullptr;
  QDate MyTarPskdin;

  const JudgmentLetterSums& sums() const { return sums_; }
  const HatraaFee& fee() const { return fee_; }

 protected:
  double actionSum() const override;
  QString mailingText() const override;
  void printCopy(TwipsPrinter& out) override;
  void preparePdf() override;

 private:
  void buildPage();
  void FillHatraa();

  HatraaFee fee_;
  JudgmentLetterSums sums_;
  QString sogTik_;
};

}  // namespace gvia
