#pragma once

#include <QString>

class QGroupBox;
class QLabel;
class QWidget;

namespace gvia {

// The combined account summary as the card's tab and its printed page show it: the frame
// "FramePerutDaf" with its captions and the forty value cells LabelPerutDaf(0) to (39), each
// "0.00" at first, written into cells.
QGroupBox* BuildPerutDafFrame(QWidget* parent, QLabel* (&cells)[40]);

}  // namespace gvia
