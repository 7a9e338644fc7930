/*
 * Builds the fee-scale windows, fills their numeric boxes from the scale tables and writes them
 * back. A derived constructor adds its blocks from top to bottom, which fixes the order of the
 * boxes, and then calls finish for the buttons and the first load. From there values and boxes are
 * matched by position alone, in showScales as in CmdOkClick. The rows of the last load go along
 * with a save, and when it reports a changed record, keepTypedScales reloads them around what the
 * user typed.
 */
#include "reference/ui/FeeScaleForm.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/input/NumberText.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {
const QString kSumMask = u"#######.##"_s;
const QString kPercentMask = u"###.##"_s;
}  // namespace

FeeScaleForm::FeeScaleForm(const QString& objectName, const QString& caption, QWidget* parent)
    : QWidget(parent) {
  setObjectName(objectName);
  setWindowTitle(caption);
  setLayoutDirection(Qt::RightToLeft);
  grid_ = new QGridLayout(this);
}

// The caption stored here names the box in the messages of keepTypedScales, so block_ and line_
// must already describe its line. The number in the object name is the list's size before the box
// joins it and runs on through the blocks: the second fee of FormSctPsk starts at MyMaskEdBox(12).
MaskEdBox* FeeScaleForm::addBox(QList<MaskEdBox*>& boxes, const QString& prefix, const QString& mask,
                                bool percent, int row, int column, const QString& caption) {
  auto* box = new MaskEdBox(this);
  captions_.insert(box, u"%1 %2 בשורה %3"_s.arg(block_, caption.trimmed()).arg(line_ + 1));
  box->setObjectName(u"%1(%2)"_s.arg(prefix).arg(boxes.size()));
  box->setMask(mask);
  box->setLayoutDirection(Qt::LeftToRight);
  auto* unit = new QLabel(percent ? u"%"_s : u"₪"_s, this);
  unit->setObjectName(u"LabelPerc"_s);
  grid_->addWidget(box, row, 1 + column * 2);
  grid_->addWidget(unit, row, 2 + column * 2);
  boxes << box;
  return box;
}

void FeeScaleForm::addRangeBlock(const QString& caption, int lines) {
  grid_->addWidget(new QLabel(caption, this), row_, 0);
  block_ = caption.section(u':', 0, 0).trimmed();
  const QString headings[4] = {u"מ- סכום "_s, u"עד - סכום"_s, u"אחוז שכ\"ט"_s, u"מינמום שכ\"ט"_s};
  for (int c = 0; c < 4; ++c) grid_->addWidget(new QLabel(headings[c], this), row_, 1 + c * 2);
  ++row_;
  for (line_ = 0; line_ < lines; ++line_, ++row_)
    for (int c = 0; c < 4; ++c)
      addBox(MyMaskEdBox, u"MyMaskEdBox"_s, c == 2 ? kPercentMask : kSumMask, c == 2, row_, c, headings[c]);
}

// Sets no block_ of its own, so it has to follow the addRangeBlock of the fee it belongs to;
// otherwise its boxes would be named after another fee.
void FeeScaleForm::addSmallSumBlock(int lines) {
  const QString headings[2] = {u"סכום לא עולה על "_s, u"מינמום שכ\"ט"_s};
  grid_->addWidget(new QLabel(headings[0], this), row_, 1);
  grid_->addWidget(new QLabel(headings[1], this), row_, 3);
  ++row_;
  for (line_ = 0; line_ < lines; ++line_, ++row_)
    for (int c = 0; c < 2; ++c)
      addBox(MyMaskEdBoxKatan, u"MyMaskEdBoxKatan"_s, kSumMask, false, row_, c, headings[c]);
}

void FeeScaleForm::addSeparator() {
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  // Nine columns cover the caption column and four pairs of box and unit: 1 + 4 * 2.
  grid_->addWidget(line, row_++, 0, 1, 9);
}

void FeeScaleForm::finish(QList<const FeeScale*> scales) {
  scales_ = std::move(scales);
  CmdOk = new QPushButton(u"אישור"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  grid_->addWidget(CmdOk, row_, 1);
  grid_->addWidget(CmdCancel, row_, 3);
  connect(CmdOk, &QPushButton::clicked, this, &FeeScaleForm::CmdOkClick);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  FieldNavigation::Install(this);
  PlaceAtTopCentre(this);
  runReported([this] {
    QList<FeeScaleRead> read;
    for (const FeeScale* scale : scales_) read << LoadFeeScale(ctx().paths.MainMdbPath, *scale);
    showScales(read);
    QList<QWidget*> boxes(MyMaskEdBox.begin(), MyMaskEdBox.end());
    boxes.append(QList<QWidget*>(MyMaskEdBoxKatan.begin(), MyMaskEdBoxKatan.end()));
    // typed_ gets the boxes only once they hold the loaded values, so loading does not count as
    // typing.
    typed_.shown(boxes);
  });
}

const QList<MaskEdBox*>& FeeScaleForm::boxesOf(const FeeScale* scale) const {
  // Scales are told apart by address: scales_ must hold the very object that sctShtrKatanScale()
  // returns, since a copy would be shown in MyMaskEdBox.
  return scale == &sctShtrKatanScale() ? MyMaskEdBoxKatan : MyMaskEdBox;
}

void FeeScaleForm::showScales(const QList<FeeScaleRead>& scales) {
  read_ = scales;
  for (int s = 0; s < scales_.size() && s < scales.size(); ++s) {
    const QList<MaskEdBox*>& boxes = boxesOf(scales_.at(s));
    const QList<double>& values = scales.at(s).values;
    // A table short of rows leaves its last boxes as they are; rows beyond the boxes are not shown.
    for (int i = 0; i < values.size() && i < boxes.size(); ++i)
      boxes[i]->setBoxText(RightAlignedNumberText(values.at(i), int(boxes[i]->mask().size())));
  }
}

void FeeScaleForm::CmdOkClick() {
  QList<FeeScaleWrite> written;
  for (int s = 0; s < scales_.size(); ++s) {
    const QList<MaskEdBox*>& boxes = boxesOf(scales_.at(s));
    // A failed check in one scale returns before SaveFeeScales is reached, so the other scale is
    // not stored without it.
    if (!TypedBoxesHold(QList<QLineEdit*>(boxes.begin(), boxes.end()))) return;
    QList<double> values;
    for (MaskEdBox* box : boxes) values << typedValue(box->displayText());
    written.append({scales_.at(s), values, read_.value(s).rows});
  }
  const SaveRun run = runHeldSave([&] { SaveFeeScales(ctx().paths.MainMdbPath, written); });
  if (run == SaveRun::RecordChanged) keepTypedScales();
  if (run == SaveRun::Saved) close();
}

// OK was refused: another workstation saved the scales meanwhile, or deleted rows of them. They
// are taken in as they stand now for every box not typed in, what was typed stays, and the next
// OK saves what the window shows; rows deleted there keep what their boxes show and are stored
// again.
void FeeScaleForm::keepTypedScales() {
  QList<FeeScaleRead> now;
  // The reload fills a local list first, so if it fails, the boxes and read_ stay as they were.
  if (!runReported([&] {
        for (const FeeScale* scale : scales_) now << LoadFeeScale(ctx().paths.MainMdbPath, *scale);
      }))
    return;
  QStringList changed, kept;
  bool gone = false;
  for (int s = 0; s < scales_.size(); ++s) {
    const FeeScale& scale = *scales_.at(s);
    const QList<MaskEdBox*>& boxes = boxesOf(&scale);
    const QList<HeldRow>& before = read_.value(s).rows;
    const QList<HeldRow>& after = now.at(s).rows;
    gone = gone || after.size() < before.size();
    for (int r = 0; r < std::max(before.size(), after.size()); ++r) {
      QStringList columns;
      if (r < before.size() && r < after.size())
        columns = before.at(r).changedIn(after.at(r).asRead);
      else if (r >= before.size())
        columns = scale.fields;  // a row stored there where none was read
      for (const QString& column : columns) {
        const qsizetype f = scale.fields.indexOf(column);
        // Boxes run row by row: with four fields, field 2 of row 1 is box 1 * 4 + 2 = 6. An
        // unknown column gives f = -1, which would point at box 3 of the row before, hence the
        // test of f as well.
        const qsizetype box = r * scale.fields.size() + f;
        changed << (f >= 0 && box < boxes.size() ? captions_.value(boxes.at(box)) : u"שדות שאינם מוצגים"_s);
      }
    }
  }
  changed.removeDuplicates();
  // showScales replaces read_, the old side of the comparison above, so this has to wait until the
  // loop is done. The next OK then goes out with the rows just read.
  for (QWidget* box : typed_.takeIn([&] { showScales(now); })) kept << captions_.value(box);
  if (gone)
    MsgRtl(GoneElsewhereText(u"אישור ישמור את מה שמוצג בחלון."_s), windowTitle(), msg::Exclamation);
  else
    MsgRtl(ChangedElsewhereText(changed, kept), windowTitle(), msg::Exclamation);
}

FormSctPsk::FormSctPsk(QWidget* parent) : FeeScaleForm(u"FormSctPsk"_s, u"טבלת שכ\"ט פסק דין"_s, parent) {
  addRangeBlock(u"שכ\"ט ראשון :"_s, 3);
  addSeparator();
  addRangeBlock(u"שכ\"ט שני :"_s, 3);
  finish({&sctPskScale()});
}

// The small sums form one list across both fees: lines of 2 boxes, 2 for the first fee and 1 for
// the second, give boxes 0 to 3 and 4 to 5. The range boxes split the same way, 0 to 15 and 16 to
// 27, so the order of these calls decides which fee a value appears under.
FormSctShr::FormSctShr(QWidget* parent) : FeeScaleForm(u"FormSctShr"_s, u"טבלת שכ\"ט שטרות"_s, parent) {
  addRangeBlock(u"שכ\"ט ראשון :"_s, 4);
  addSmallSumBlock(2);
  addSeparator();
  addRangeBlock(u"שכ\"ט שני :"_s, 3);
  addSmallSumBlock(1);
  finish({&sctShtrScale(), &sctShtrKatanScale()});
}

}  // namespace gvia
