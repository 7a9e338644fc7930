#pragma once

#include "letters/ui/HatraaWindow.h"

namespace gvia {

class PageLine;

// The bills-and-cheques warning letter: the addressee block, the cheques of the file in a
// grid, the sums owed to the working date (principal, interest and linkage, other expenses,
// paid on account, attorney fee, VAT on the fee, total), the demand, remarks and the closing.
// Two wordings share it: the lawyer's (FormHatraaShtar) and the client's own
// (FormHatraaShtar2), which names the client where the first says "מרשי/תי" and signs with
// the client's name.
class HatraaShtarLetter : public HatraaWindow {
  Q_OBJECT
 public:
  // Writes the options window's lines and fee into the page, then loads the letterhead, the
  // cheques and the sums of the file (FillHatraa). Throws when a query or a revaluation fails;
  // the page then keeps nothing of the failed fill worth printing, and the caller shows no letter.
  void Fill(const HatraaLines& lines, const HatraaFee& fee);

  const BillsLetterSums& sums() const { return sums_; }
  const HatraaFee& fee() const { return fee_; }
  bool secondWording() const { return second_; }

  PageGrid* DBGridChecks = nullptr;
  PageLine* LineTotal = nullptr;

 protected:
  HatraaShtarLetter(const QString& name, bool second, QWidget* parent);

  double actionSum() const override;
  QString mailingText() const override;
  void printCopy(TwipsPrinter& out) override;
  void preparePdf() override;

 private:
  void buildPage();
  void writeSlots(const HatraaLines& lines);
  void FillHatraa();
  int bodyStep(int index) const;

  bool second_;
  HatraaFee fee_;
  BillsLetterSums sums_;
  QString sogTik_;
  Recordset checks_;
};

class FormHatraaShtar : public HatraaShtarLetter {
  Q_OBJECT
 public:
  explicit FormHatraaShtar(QWidget* parent = nullptr)
      : HatraaShtarLetter(QStringLiteral("FormHatraaShtar"), false, parent) {}
};

class FormHatraaShtar2 : public HatraaShtarLetter {
  Q_OBJECT
 public:
  explicit FormHatraaShtar2(QWidget* parent = nullptr)
      : HatraaShtarLetter(QStringLiteral("FormHatraaShtar2"), true, parent) {}
};

}  // namespace gvia
