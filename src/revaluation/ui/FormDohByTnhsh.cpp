/*
 * Lists the collected movements in a read-only grid, changes their print marks and prints the
 * marked ones. The grid is not edited in place: F9, caught by eventFilter, and the mark-all box
 * change the stored rows, and reload then reads them again and puts the cursor back. Printing
 * hands over the text of LabelReportTitle and the working date, so the title must be set before
 * Command1 is pressed.
 */
#include "revaluation/ui/FormDohByTnhsh.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "revaluation/DohByTnhsh.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormDohByTnhsh::FormDohByTnhsh(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormDohByTnhsh"_s);
  setWindowTitle(u"דו\"ח תנועות מדף חשבון"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  LabelReportTitle = new QLabel(this);
  LabelReportTitle->setObjectName(u"LabelReportTitle"_s);
  layout->addWidget(LabelReportTitle);
  layout->addWidget(new QLabel(u"תנועות בדף חשבון בתיקים"_s, this));
  Data1 = new RecordsetModel({{u"TIK_NUM"_s, u"מס' תיק"_s, u"00-00000-00-0"_s},
                              {u"KOD_TNUA"_s, u"קוד"_s, {}},
                              {u"TEUR"_s, u"תאור"_s, {}},
                              {u"ZOCI_NAME"_s, u"זוכה עיקרי"_s, {}},
                              {u"HAIAV_NAME"_s, u"חייב עיקרי"_s, {}},
                              {u"PAY_DT"_s, u"תאריך תנועה"_s, u"dd/MM/yyyy"_s},
                              {u"SCHUM"_s, u"סכום"_s, {}},
                              {u"ASMACHTA"_s, u"אסמכתא"_s, {}},
                              {u"SIMON"_s, u"סימון"_s, {}}},
                             this);
  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName(u"DBGrid1"_s);
  DBGrid1->setModel(Data1);
  SetUpReadOnlyGrid(DBGrid1);
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  // Key presses go to the grid while it has the focus, so F9 has to be caught by a filter on it.
  DBGrid1->installEventFilter(this);
  layout->addWidget(DBGrid1, 1);
  auto* bottom = new QHBoxLayout;
  CheckSimon = new QCheckBox(u"סמן/בטל הכל"_s, this);
  CheckSimon->setObjectName(u"CheckSimon"_s);
  CheckSimon->setChecked(true);
  Command1 = new QPushButton(u"הדפסה"_s, this);
  Command1->setObjectName(u"Command1"_s);
  bottom->addWidget(CheckSimon);
  bottom->addWidget(new QLabel(u"* ההדפסה רק לשורות מסומנות ב  X"_s, this));
  bottom->addWidget(new QLabel(u"F9 = סימון X"_s, this));
  bottom->addStretch(1);
  bottom->addWidget(Command1);
  layout->addLayout(bottom);
  // clicked comes from the user and not from setChecked, so the box can start checked without
  // marking any row.
  connect(CheckSimon, &QCheckBox::clicked, this, &FormDohByTnhsh::CheckSimonClick);
  connect(Command1, &QPushButton::clicked, this, &FormDohByTnhsh::Command1Click);
  resize(900, 500);
  PlaceAtTopCentre(this);
  reload(0);
}

// Row 0 is returned when there is no current cell, even in an empty grid, so callers that use it
// as an index check rowCount first.
int FormDohByTnhsh::currentRow() const {
  const QModelIndex index = DBGrid1->currentIndex();
  return index.isValid() ? index.row() : 0;
}

// A failed read is reported and leaves the model with the rows it had. The asked row is cut to the
// last one: with 5 rows, reload(5) selects min(5, 4) = 4. An empty list selects nothing.
void FormDohByTnhsh::reload(int row) {
  runReported([this] { Data1->setRecordset(DohByTnhshRows()); });
  if (Data1->rowCount() > 0) DBGrid1->setCurrentIndex(Data1->index(std::min(row, Data1->rowCount() - 1), 0));
}

void FormDohByTnhsh::MarkCurrent() {
  if (Data1->rowCount() == 0) return;
  const int row = currentRow();
  if (!runReported([&] { ToggleDohMark(Data1->recordsetAt(row)); })) return;
  // Down one row; past the last the last stays current.
  reload(row + 1);
}

void FormDohByTnhsh::CheckSimonClick() {
  if (Data1->rowCount() == 0) return;
  const int row = currentRow();
  runReported([this] { MarkAllDoh(CheckSimon->isChecked()); });
  // Runs after a failed marking too, so the grid shows the marks as stored and not as the box
  // suggests.
  reload(row);
}

void FormDohByTnhsh::Command1Click() {
  runReported([this] { ShowReport(DohByTnhshReport(LabelReportTitle->text(), ctx().login.WorkDate), this); });
}

bool FormDohByTnhsh::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBGrid1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F9) {
    MarkCurrent();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace gvia
