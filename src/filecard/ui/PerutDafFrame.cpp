/*
 * Builds the group box of the combined account summary from two grids, one above the other: a
 * table of sums, then captioned lines with a nominal and a current amount. Both grids make their
 * value labels through one local helper, which also stores each label in the caller's array, so
 * figures can be filled in later by index. Together the grids use each index from 0 to 39 once.
 * The labels are children of the frame, so the array's pointers hold only while the frame lives.
 */
#include "filecard/ui/PerutDafFrame.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace gvia {

using namespace Qt::StringLiterals;

QGroupBox* BuildPerutDafFrame(QWidget* parent, QLabel* (&cells)[40]) {
  auto* frame = new QGroupBox(u"סיכום דף חשבון בתיק משולב עם התחשבנות עם הלקוח בתיק"_s, parent);
  frame->setObjectName(u"FramePerutDaf"_s);
  auto* layout = new QVBoxLayout(frame);
  auto cell = [&](int index) {
    auto* label = new QLabel(u"0.00"_s, frame);
    label->setObjectName(u"LabelPerutDaf(%1)"_s.arg(index));
    label->setStyleSheet(u"color: blue;"_s);
    cells[index] = label;
    return label;
  };
  auto* upper = new QGridLayout;
  const QStringList columns{u"קרנות חוב"_s, u"קרן הוצאות  +אגרת פתיחה + הוצאות"_s,
                            u"+ קרן שכ\"ט + שכ\"ט 1     + שכ\"ט 2"_s, u"סיכום"_s};
  const QStringList rows{u"סה\"כ נומינלי"_s, u"ריבית והצמדה"_s, u"חולק נומינלי"_s, u"ריבית והצמדה"_s,
                         u"יתרה חלוקה"_s};
  for (int c = 0; c < 4; ++c) upper->addWidget(new QLabel(columns[c], frame), 0, c + 1);
  for (int r = 0; r < 5; ++r) {
    upper->addWidget(new QLabel(rows[r], frame), r + 1, 0);
    // Indexes run down the columns: column c holds 5c to 5c + 4, so c = 2, r = 3 is cell 13, and
    // the whole table takes 0 to 19.
    for (int c = 0; c < 4; ++c) upper->addWidget(cell(5 * c + r), r + 1, c + 1);
  }
  layout->addLayout(upper);
  auto* lower = new QGridLayout;
  lower->addWidget(new QLabel(u"סכום נומינלי"_s, frame), 0, 1);
  lower->addWidget(new QLabel(u"סכום נכון להיום"_s, frame), 0, 2);
  // Each number is the line's nominal cell, and the next index is its amount as of today: 20 gives
  // cells 20 and 21. The numbers don't follow the display order, so a line that is moved must keep
  // its own. -1 marks a heading without cells.
  const QList<std::pair<QString, int>> lines{{u"סה\"כ שולם בתיק :"_s, 20},
                                             {u"סה\"כ חולק בתיק :"_s, 30},
                                             {u"סה\"כ נשאר לחלק בתיק :"_s, 32},
                                             {u"התחשבנות עם הלקוח"_s, -1},
                                             {u"א) סה\"כ קרן ללקוח  :"_s, 22},
                                             {u"ב) סה\"כ הועבר לפקדון  :"_s, 26},
                                             {u"סה\"כ נתקבל מהלקוח (ע\"ח) :"_s, 24},
                                             {u"סה\"כ בפקדון :"_s, 34},
                                             {u"סה\"כ הועבר ללקוח :"_s, 36},
                                             {u"יתרת בפקדון :"_s, 28},
                                             {u"יתרת קרן בתיק ללקוח  (א - ב) :"_s, 38}};
  int row = 1;
  for (const auto& [caption, first] : lines) {
    lower->addWidget(new QLabel(caption, frame), row, 0);
    if (first >= 0) {
      lower->addWidget(cell(first), row, 1);
      lower->addWidget(cell(first + 1), row, 2);
    }
    // A heading takes a grid row too, so the row advances even when no cells were added.
    ++row;
  }
  layout->addLayout(lower);
  layout->addStretch();
  return frame;
}

}  // namespace gvia
