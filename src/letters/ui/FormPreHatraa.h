#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "core/ui/HtmlViewer.h"
#include "letters/WarningLetters.h"
#include "letters/ui/FormHatraaKatzov.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace gvia {

class MaskEdBox;

// "מאפיני התראה": the options of a warning letter to the debtor of a file (the attorney fee by
// percent with the office's minimum, or by sum; regular or registered mail). "הבא >>" runs the
// set-up: a bills file gets the bills letter in the wording SogHatraa names, a fixed-sum file
// its letter as an HTML page (the window stays open), any other file the judgment letter.
class FormPreHatraa : public QWidget {
  Q_OBJECT
 public:
  explicit FormPreHatraa(QWidget* parent = nullptr);

  // "Ragil" or "Ragil2", set by the chooser.
  QString SogHatraa = QStringLiteral("Ragil");
  // The file and the debtor number typed in the chooser, set by the chooser; while the chooser
  // is open, ChooserBoxes reads them again from its boxes when the set-up runs.
  QString TikNum;
  QString HiavBox;
  std::function<void(QString& tikNum, QString& hiavBox)> ChooserBoxes;

  // The set-up; returns the letter window it showed (nullptr for the HTML page or a failure).
  QWidget* Set_Hatraa();
  // Writes the fixed-sum letter's HTML page and shows it.
  void HatraaSchomKatzov(const HatraaLines& lines);

  QCheckBox* CheckAhoz = nullptr;
  MaskEdBox* MaskEdBoxAhoz = nullptr;
  MaskEdBox* MaskEdBoxScom = nullptr;
  QRadioButton* OptionMishloh[2] = {};
  QPushButton* CmdPrev = nullptr;
  QPushButton* CmdNext = nullptr;
};

// "מאפייני התראה": the options of the fixed-sum warning letter (revalued sums, mailing, whom
// the debtor approaches). "הבא >>" fills the fixed-sum letter and shows it.
class FormPreHatraaKatzov : public QWidget {
  Q_OBJECT
 public:
  explicit FormPreHatraaKatzov(QWidget* parent = nullptr);

  QString TikNum;
  QString HiavBox;
  std::function<void(QString& tikNum, QString& hiavBox)> ChooserBoxes;

  QWidget* Set_Hatraa();
  // The letter of a file to its debtor number `hiavBox`, filled with this window's choices and
  // not shown (for printing without a dialog, in a run over many files). A letter the file's
  // data cannot make gives nothing and its reason in `refusal`, for the run to name at its end;
  // a lost or locked database is thrown.
  FormHatraaKatzov* PrepareLetter(const QString& tikNum, const QString& hiavBox, QString& refusal);

  QCheckBox* CheckSherokh = nullptr;
  QRadioButton* OptionMishloh[2] = {};
  QComboBox* ComboMevakish = nullptr;
  QPushButton* CmdPrev = nullptr;
  QPushButton* CmdNext = nullptr;

 private:
  FormHatraaKatzov::Options letterOptions() const;
};

// The viewer of the fixed-sum letter's HTML page.
class FormHatraaHtml : public HtmlViewer {
  Q_OBJECT
 public:
  explicit FormHatraaHtml(QWidget* parent = nullptr);
};

}  // namespace gvia
