#include "reference/ui/FeeScaleForm.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/input/NumberText.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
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

MaskEdBox* FeeScaleForm::addBox(QList<MaskEdBox*>& boxes, const QString& prefix, const QString& mask,
                                bool percent, int row, int column) {
  auto* box = new MaskEdBox(this);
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
  const QString headings[4] = {u"מ- סכום "_s, u"עד - סכום"_s, u"אחוז שכ\"ט"_s, u"מינמום שכ\"ט"_s};
  for (int c = 0; c < 4; ++c) grid_->addWidget(new QLabel(headings[c], this), row_, 1 + c * 2);
  ++row_;
  for (int line = 0; line < lines; ++line, ++row_)
    for (int c = 0; c < 4; ++c)
      addBox(MyMaskEdBox, u"MyMaskEdBox"_s, c == 2 ? kPercentMask : kSumMask, c == 2, row_, c);
}

void FeeScaleForm::addSmallSumBlock(int lines) {
  grid_->addWidget(new QLabel(u"סכום לא עולה על "_s, this), row_, 1);
  grid_->addWidget(new QLabel(u"מינמום שכ\"ט"_s, this), row_, 3);
  ++row_;
  for (int line = 0; line < lines; ++line, ++row_)
    for (int c = 0; c < 2; ++c) addBox(MyMaskEdBoxKatan, u"MyMaskEdBoxKatan"_s, kSumMask, false, row_, c);
}

void FeeScaleForm::addSeparator() {
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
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
    for (const FeeScale* scale : scales_) {
      const QList<MaskEdBox*>& boxes = scale == &sctShtrKatanScale() ? MyMaskEdBoxKatan : MyMaskEdBox;
      const QList<double> values = LoadFeeScale(ctx().paths.MainMdbPath, *scale);
      // A table short of rows leaves its last boxes empty; rows beyond the boxes are not shown.
      for (int i = 0; i < values.size() && i < boxes.size(); ++i)
        boxes[i]->setBoxText(RightAlignedNumberText(values.at(i), int(boxes[i]->mask().size())));
    }
  });
}

void FeeScaleForm::CmdOkClick() {
  QList<std::pair<const FeeScale*, QList<double>>> written;
  for (const FeeScale* scale : scales_) {
    const QList<MaskEdBox*>& boxes = scale == &sctShtrKatanScale() ? MyMaskEdBoxKatan : MyMaskEdBox;
    if (!TypedBoxesHold(QList<QLineEdit*>(boxes.begin(), boxes.end()))) return;
    QList<double> values;
    for (MaskEdBox* box : boxes) values << typedValue(box->displayText());
    written.append({scale, values});
  }
  if (runReported([&] { SaveFeeScales(ctx().paths.MainMdbPath, written); })) close();
}

FormSctPsk::FormSctPsk(QWidget* parent) : FeeScaleForm(u"FormSctPsk"_s, u"טבלת שכ\"ט פסק דין"_s, parent) {
  addRangeBlock(u"שכ\"ט ראשון :"_s, 3);
  addSeparator();
  addRangeBlock(u"שכ\"ט שני :"_s, 3);
  finish({&sctPskScale()});
}

FormSctShr::FormSctShr(QWidget* parent) : FeeScaleForm(u"FormSctShr"_s, u"טבלת שכ\"ט שטרות"_s, parent) {
  addRangeBlock(u"שכ\"ט ראשון :"_s, 4);
  addSmallSumBlock(2);
  addSeparator();
  addRangeBlock(u"שכ\"ט שני :"_s, 3);
  addSmallSumBlock(1);
  finish({&sctShtrScale(), &sctShtrKatanScale()});
}

}  // namespace gvia
