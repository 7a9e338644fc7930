/*
 * Lists the actions that the free function LoadBadPeolot reads from the main database and leads
 * from a chosen one to its file card. The constructor builds the grid and loads it once, at its
 * end, because loading fills the model, the caption and the first selection. The button and a
 * double click both end in GoTOTik, which takes the grid's current row, puts its file number into
 * the shared context and opens FormQuery2 with the action's number.
 */
#include "conversion/ui/FormZimrakBadPeolot.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "conversion/ZimrakImport.h"
#include "core/context/AppContext.h"
#include "core/errors/GviaError.h"
#include "core/ui/FormInstance.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowPlacement.h"
#include "core/ui/WindowRegistry.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormZimrakBadPeolot::FormZimrakBadPeolot(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormZimrakBadPeolot"_s);
  setWindowTitle(u"דו\"ח פעולות שגויות בהעברה מזמרק"_s);
  LabelCaption = new QLabel(this);
  LabelCaption->setObjectName(u"LabelCaption"_s);
  // TIKNUM and NUMINTIK are read again by GoTOTik from the chosen row, so the loaded recordset
  // must carry both under these names.
  DataPeolot = new RecordsetModel({{u"SIPOR"_s, u"הערה"_s, {}},
                                   {u"SCOM"_s, u"סכום"_s, u"0.00"_s},
                                   {u"TARPEOLA"_s, u"תאריך פעולה"_s, u"dd/MM/yyyy"_s},
                                   {u"CODEPEOLA"_s, u"קוד"_s, {}},
                                   {u"NUMINTIK"_s, u"סידורי"_s, {}},
                                   {u"TIKNUM"_s, u"מס. תיק"_s, {}}},
                                  this);
  DBGridPeolot = new QTableView(this);
  DBGridPeolot->setObjectName(u"DBGridPeolot"_s);
  DBGridPeolot->setModel(DataPeolot);
  SetUpReadOnlyGrid(DBGridPeolot);
  DBGridPeolot->horizontalHeader()->setStretchLastSection(true);
  Command1 = new QPushButton(u"כניסה לתיק"_s, this);
  Command1->setObjectName(u"Command1"_s);
  Label1 = new QLabel(u"* יש לזכור לסדר קוד פעולה זו . אח\"כ להוסיף עוד פעולה 080 ששולם כסף ."_s, this);
  Label1->setObjectName(u"Label1"_s);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LabelCaption);
  layout->addWidget(DBGridPeolot, 1);
  layout->addWidget(Label1);
  layout->addWidget(Command1);
  connect(Command1, &QPushButton::clicked, this, &FormZimrakBadPeolot::GoTOTik);
  // The slot ignores the index the signal carries and goes by the grid's current row, so both
  // signals can share it.
  connect(DBGridPeolot, &QTableView::doubleClicked, this, &FormZimrakBadPeolot::GoTOTik);
  resize(640, 420);
  LoadBadPeolot();
}

void FormZimrakBadPeolot::showEvent(QShowEvent* event) {
  placeAtTopOfMainWindow(this);
  QWidget::showEvent(event);
}

void FormZimrakBadPeolot::LoadBadPeolot() {
  try {
    // The gvia:: qualifier is needed: inside the class the bare name finds this member, which
    // takes no arguments.
    DataPeolot->setRecordset(gvia::LoadBadPeolot(ctx().paths.MainMdbPath));
  } catch (const GviaError& e) {
    // A failed read is reported and the window stays usable; the caption below then counts the
    // rows the model still holds.
    ReportError(e);
  }
  LabelCaption->setText(u"פעולות שגויות "_s + QString::number(DataPeolot->rowCount()));
  // Gives the button a row to act on before the user has clicked in the grid.
  if (DataPeolot->rowCount() > 0) DBGridPeolot->selectRow(0);
}

void FormZimrakBadPeolot::GoTOTik() {
  const int row = DBGridPeolot->currentIndex().isValid() ? DBGridPeolot->currentIndex().row() : -1;
  if (row < 0 || row >= DataPeolot->rowCount()) return;
  const Recordset& rs = DataPeolot->recordsetAt(row);
  // An action without a file number has no card to open, so the current file of the context is
  // left as it was.
  if (rs.isNull(u"TIKNUM"_s)) return;
  const QString tik = rs.text(u"TIKNUM"_s);
  const QString action = rs.text(u"NUMINTIK"_s);
  // Set before the window opens, since the request itself names only the action and not its file.
  ctx().file.CurTikNum = tik;
  // The card opens on its actions, standing on this one.
  WindowRegistry::open(u"FormQuery2"_s, WindowRequest{this, u"action"_s, action});
}

}  // namespace gvia
