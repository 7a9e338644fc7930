#pragma once

#include "letters/ui/HatraaWindow.h"

namespace gvia {

class PageLine;

// The fixed-sum warning letter (section 81א1 of the Execution Law): the addressee, the debt in
// its sentence, the table of the file's principal sums and payments, the requesting party,
// the lawyer, the deadline 30 days on, a remark and the signature.
class FormHatraaKatzov : public HatraaWindow {
  Q_OBJECT
 public:
  explicit FormHatraaKatzov(QWidget* parent = nullptr);

  // The options window's choices of the letter.
  struct Options {
    bool revalue = false;     // "סכומים משוערכים להיום"
    bool registered = true;   // "רשום"
    int mevakish = 0;         // 0 "מבקש / בא כח", 1 "בא כוחו"
  };
  // Writes the lines and the debt into the page and fills the table, the contract text, the
  // letterhead and the deadline (FillHatraa). Throws when a query or a revaluation fails.
  void Fill(const HatraaLines& lines, const Options& options);

  // The letter the way the workstation prints (paper, or a PDF archived in the file). With
  // ShowPrinter: paper through the print dialog, then the offer of action 013 (a failure is
  // reported). Without: paper is one copy on the current printer, nothing is offered, and a
  // failure throws (to the run that prints many letters). True when produced.
  bool PrintHatraa(bool ShowPrinter);

  PageGrid* DBGridIndex = nullptr;
  PageLine* LineSign = nullptr;
  // The rows the table shows (the workstation's scratch copy).
  const Recordset& rows() const { return rows_; }
  double debt() const { return debt_; }

 protected:
  double actionSum() const override;
  QString mailingText() const override;
  void printCopy(TwipsPrinter& out) override;
  void preparePdf() override;

 private:
  void buildPage();
  void FillHatraa(const HatraaLines& lines);

  Recordset rows_;
  double debt_ = 0.0;
};

}  // namespace gvia
