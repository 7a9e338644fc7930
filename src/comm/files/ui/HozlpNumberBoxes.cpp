/*
 * Splits a ten-digit execution-office file number over four masked boxes and joins it again.
 * kParts drives both the building of the boxes and the cutting in fill(), while typedNumber()
 * relies on boxes_ being in the same order. The check digit is computed only when the owner
 * reports through boxLeft() that the year box was left.
 */
#include "comm/files/ui/HozlpNumberBoxes.h"

#include <QHBoxLayout>

#include "files/HozlpCheckDigit.h"
#include "core/ui/MaskEdBox.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

struct BoxPart {
  int index;
  int from;  // position of the part in the ten digits
  int length;
};
// For 0112345046 the parts are 01, 12345, 04 and 6.
constexpr BoxPart kParts[] = {{4, 0, 2}, {5, 2, 5}, {6, 7, 2}, {7, 9, 1}};

}  // namespace

HozlpNumberBoxes::HozlpNumberBoxes(QWidget* parent) : QWidget(parent) {
  setObjectName(u"HozlpNumberBoxes"_s);
  setLayoutDirection(Qt::LeftToRight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 4; ++i) {
    const BoxPart& part = kParts[i];
    auto* box = new MaskEdBox(this);
    box->setObjectName(u"MyMaskEdBox(%1)"_s.arg(part.index));
    box->setMask(QString(part.length, u'#'));
    box->setFormat(QString(part.length, u'0'));
    box->setLayoutDirection(Qt::LeftToRight);
    box->setFixedWidth(fontMetrics().horizontalAdvance(u'0') * (part.length + 2) + 12);
    row->addWidget(box);
    boxes_[i] = box;
    // textEdited comes from the user's typing and not from setText(), so edited() stands for a
    // change by the user.
    connect(box, &QLineEdit::textEdited, this, &HozlpNumberBoxes::edited);
  }
  for (int i = 0; i < 3; ++i) setTabOrder(boxes_[i], boxes_[i + 1]);
}

MaskEdBox* HozlpNumberBoxes::box(int index) const {
  // Callers use the indexes 4 to 7 and the array 0 to 3; any other index gives null.
  return index >= 4 && index <= 7 ? boxes_[index - 4] : nullptr;
}

void HozlpNumberBoxes::fill(const QString& tikNum) {
  const QString digits = tikNum.trimmed().isEmpty() ? u"0000000000"_s : tikNum.trimmed();
  for (int i = 0; i < 4; ++i) {
    const BoxPart& part = kParts[i];
    const QString text = digits.mid(part.from, part.length);
    // A part the number is too short for becomes zeros: 0112345 gives 01, 12345, 00 and 0.
    boxes_[i]->setBoxText(text.isEmpty() ? QString(part.length, u'0') : text);
    boxes_[i]->leaveFormat();
  }
}

QString HozlpNumberBoxes::typedNumber() const {
  QString number;
  for (const MaskEdBox* box : boxes_) number += box->boxText();
  return number;
}

void HozlpNumberBoxes::boxLeft(QWidget* box) {
  // boxes_[2] is the year box; leaving another box changes nothing, so a check digit typed
  // afterwards stands.
  if (box != boxes_[2]) return;
  boxes_[3]->setBoxText(
      QString::number(GetHozlpCheckDigit(boxes_[0]->boxText(), boxes_[1]->boxText(), boxes_[2]->boxText())));
}

}  // namespace gvia
