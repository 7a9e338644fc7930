#pragma once

#include <QList>
#include <QWidget>

#include "reference/RuleTables.h"

class QPushButton;
class QGridLayout;

namespace gvia {

class MaskEdBox;

// A screen of attorney-fee scales: the values of fixed rows as numeric boxes, loaded when it
// opens and written back whole on OK, in one transaction.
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
                    int row, int column);

  QGridLayout* grid_;
  int row_ = 0;
  QList<const FeeScale*> scales_;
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
