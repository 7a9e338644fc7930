#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

#include "core/ui/TypedWork.h"
#include "reference/RuleTables.h"

class QPushButton;
class QGridLayout;

namespace gvia {

class MaskEdBox;

// A screen of attorney-fee scales: the values of fixed rows as numeric boxes, loaded when it
// opens and written back whole on OK, in one transaction, over the rows as they were read. A
// save refused because another workstation saved the scales meanwhile takes them in as they
// stand for every box not typed in, keeps what was typed, and the next OK saves it.
class FeeScaleForm : public QWidget {
  Q_OBJECT
 public:
  QList<MaskEdBox*> MyMaskEdBox;
  QList<MaskEdBox*> MyMaskEdBoxKatan;
  QPushButton* CmdOk;
  QPushButton* CmdCancel;

  void CmdOkClick();

 protected:
  FeeScaleForm(const QString& objectName, const QString& caption, QWidget* parent);
  // Adds a caption and the column headings, then the lines of four boxes of a block.
  void addRangeBlock(const QString& caption, int lines);
  // Adds the small-sum headings and lines of two boxes.
  void addSmallSumBlock(int lines);
  void addSeparator();
  // Adds the buttons and loads the boxes; called last by each screen.
  void finish(QList<const FeeScale*> scales);

 private:
  MaskEdBox* addBox(QList<MaskEdBox*>& boxes, const QString& prefix, const QString& mask, bool percent,
                    int row, int column, const QString& caption);
  const QList<MaskEdBox*>& boxesOf(const FeeScale* scale) const;
  // Shows the scales as read, each value in its box; boxes of rows not read keep what they show.
  void showScales(const QList<FeeScaleRead>& scales);
  void keepTypedScales();

  QGridLayout* grid_;
  int row_ = 0;
  int line_ = 0;   // the line of the block being added
  QString block_;  // the caption of the fee being added
  QList<const FeeScale*> scales_;
  QList<FeeScaleRead> read_;                 // each scale as read, in the order of scales_
  QHash<const QWidget*, QString> captions_;  // each box by its fee, heading and line
  TypedWork typed_;
};

// The judgments scale (SCTPSK): two fees of three ranges each.
class FormSctPsk : public FeeScaleForm {
  Q_OBJECT
 public:
  explicit FormSctPsk(QWidget* parent = nullptr);
};

// The bills scale (SCTSHTR, two fees of four and three ranges) with the small sums of each fee
// (SCTSHTR_KATAN).
class FormSctShr : public FeeScaleForm {
  Q_OBJECT
 public:
  explicit FormSctShr(QWidget* parent = nullptr);
};

}  // namespace gvia
