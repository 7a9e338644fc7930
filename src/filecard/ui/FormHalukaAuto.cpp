/*
 * Builds a window with a choice of two kinds of sums and a table of amounts that all start at
 * 0.00. Whoever fills it writes to the labels through LabelPerutDaf.
 */
#include "filecard/ui/FormHalukaAuto.h"

#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gvia {

using namespace Qt::StringLiterals;

FormHalukaAuto::FormHalukaAuto(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormHalukaAuto"_s);
  setWindowTitle(u"חלוקת סכום תשלומים בתיק אוטומטית"_s);
  setLayoutDirection(Qt::RightToLeft);
  // Closing the window destroys it with its labels, so a plain pointer to either must not be used
  // after the close.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  auto* options = new QHBoxLayout;
  OptionPerutLhayom[0] = new QRadioButton(u"סכומים נכונים להיום"_s, this);
  OptionPerutLhayom[1] = new QRadioButton(u"סכומים נומינליים"_s, this);
  for (int i = 0; i < 2; ++i) {
    OptionPerutLhayom[i]->setObjectName(u"OptionPerutLhayom(%1)"_s.arg(i));
    options->addWidget(OptionPerutLhayom[i]);
  }
  OptionPerutLhayom[0]->setChecked(true);
  layout->addLayout(options);

  const QString law = u"עמודת התשלום מחולקת לפי החוק : 1- הוצאות , 2- שכ\"ט , 3- פקדון"_s;
  auto* table = new QGridLayout;
  const QStringList headers{u"חובה"_s, u"שולם"_s, u"יתרת תשלום"_s, u"יתרה חלוקה"_s};
  for (int c = 0; c < headers.size(); ++c) {
    auto* header = new QLabel(headers.at(c), this);
    if (c == 1) header->setToolTip(law);
    table->addWidget(header, 0, c + 1);
  }
  // Each row gives the places in LabelPerutDaf of its three cells: the first row uses 0, 18 and
  // 23. Places that no row lists, such as 1 and 2, stay null, so a filler may write only to the
  // listed ones.
  const struct {
    QString caption;
    int owed, paid, balance;
  } rows[] = {{u"קרנות 0"_s, 0, 18, 23},
              {u"הוצאות 0 + הוצאות  אגרה"_s, 3, 17, 22},
              {u"שכ\"ט  0 + 1 + 2"_s, 6, 16, 21},
              {u"סה\"כ"_s, 12, 19, 24},
              {u"תקבול מלקוח"_s, 9, 15, 20}};
  int r = 1;
  for (const auto& row : rows) {
    table->addWidget(new QLabel(row.caption, this), r, 0);
    int c = 1;
    for (int cell : {row.owed, row.paid, row.balance}) {
      auto* label = new QLabel(u"0.00"_s, this);
      label->setObjectName(u"LabelPerutDaf(%1)"_s.arg(cell));
      if (cell == row.balance) label->setStyleSheet(u"font-weight: bold;"_s);
      // Cells 16 to 18 are the paid amounts of the first three rows; the paid cells 15 and 19 get
      // no tooltip.
      if (cell >= 16 && cell <= 18) label->setToolTip(law);
      LabelPerutDaf[cell] = label;
      table->addWidget(label, r, c++);
    }
    ++r;
  }
  layout->addLayout(table);
}

}  // namespace gvia
