/*
 * Lists the saved calculation sets and puts the chosen one in the calculator's place. The
 * constructor fills the grid once; a double click, Enter or the toolbar action then leads to
 * PicSherokhTable. That method checks the work tables for unsaved calculations, asks before
 * replacing them, and rebuilds the calculator around the loaded set. The order matters: the
 * question comes before anything is deleted or overwritten.
 */
#include "revaluation/ui/FormSherokh_Index.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "revaluation/SherokhCalculator.h"
#include "revaluation/ui/FormSherokh.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormSherokh_Index::FormSherokh_Index(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormSherokh_Index"_s);
  setWindowTitle(u"אינדקס חישובים"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  Toolbar1 = new QToolBar(this);
  Toolbar1->setObjectName(u"Toolbar1"_s);
  Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Deleting and editing a saved set are not offered: a set stays as it was saved.
  for (const auto& [tag, caption] : {std::pair{u"Del"_s, u"מחיקה"_s}, std::pair{u"Up"_s, u"עדכון"_s}}) {
    QAction* action = Toolbar1->addAction(caption);
    action->setObjectName(tag);
    action->setEnabled(false);
  }
  QAction* view = Toolbar1->addAction(u"הצגה"_s);
  view->setObjectName(u"View"_s);
  connect(view, &QAction::triggered, this, &FormSherokh_Index::PicSherokhTable);
  layout->addWidget(Toolbar1);

  layout->addWidget(new QLabel(u"חישובים שמורים"_s, this));
  DataSaves = new RecordsetModel({{u"S_NUM"_s, u"מספר"_s, {}},
                                  {u"S_NAME"_s, u"שם חישוב"_s, {}},
                                  {u"S_SAVE_DT"_s, u"תאריך שמירה"_s, u"dd/MM/yyyy"_s},
                                  {u"S_REM"_s, u"הערה"_s, {}}},
                                 this);
  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName(u"DBGrid1"_s);
  DBGrid1->setModel(DataSaves);
  SetUpReadOnlyGrid(DBGrid1);
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  DBGrid1->installEventFilter(this);
  layout->addWidget(DBGrid1);
  connect(DBGrid1, &QTableView::doubleClicked, this, &FormSherokh_Index::PicSherokhTable);

  // A failed read is reported here and the window still opens; with no rows, no row is made
  // current.
  runReported([this] { DataSaves->setRecordset(SavedSherokhSets()); });
  if (DataSaves->rowCount() > 0) DBGrid1->setCurrentIndex(DataSaves->index(0, 0));
  resize(600, 400);
  // The window must have its final size first, because rect() gives the offset: on an available
  // area of 1920 by 1040 at the origin, 600 by 400 lands at (660, 320).
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void FormSherokh_Index::PicSherokhTable() {
  if (DataSaves->rowCount() == 0) return;
  const QModelIndex current = DBGrid1->currentIndex();
  // With no current row the first one is taken; the row count check above guarantees that it
  // exists.
  const int sNum = DataSaves->recordsetAt(current.isValid() ? current.row() : 0).value(u"S_NUM"_s).toInt();
  // The calculator's work is kept from one run to the next: the set replaces it only when asked.
  int unsaved = 0;
  // If the count cannot be read, the work stops here, so unsaved calculations are never replaced
  // without the question.
  if (!runReported([&] { unsaved = SherokhTableRows().recordCount(); })) return;
  if (unsaved > 0 &&
      MsgBox(u"בחישובון יש %1 חישובים שלא נשמרו. טעינת החישוב השמור תמחק אותם. האם להמשיך ?"_s.arg(unsaved),
             msg::YesNo | msg::Question | msg::DefaultButton2 | msg::Rtl, u"טעינת חישוב"_s) != MsgYes)
    return;
  // The calculator goes, its work tables are replaced, and it comes back showing the set.
  delete loadedForm<FormSherokh>();
  // A failed load leaves this window open for another choice, though the old calculator is already
  // gone.
  if (!runReported([sNum] { LoadSherokhSet(sNum); })) return;
  close();
  FormSherokh* calculator = formInstance<FormSherokh>();
  calculator->show();
  calculator->raise();
}

bool FormSherokh_Index::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Both the main Enter key and the keypad's count. Returning true keeps the key from the grid
    // itself.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      PicSherokhTable();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace gvia
