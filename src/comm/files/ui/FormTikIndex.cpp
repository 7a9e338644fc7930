/*
 * Lists the rows of AllTikRows in a grid whose columns are built from the fields the query
 * returns, so a new field appears without a change here. Opening a row sets the shared current
 * file and its kind first, then asks the window registry for the file card.
 */
#include "comm/files/ui/FormTikIndex.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include "comm/files/CurrentKontFile.h"
#include "comm/files/KontIndexes.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowRegistry.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormTikIndex::FormTikIndex(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(u"FormTikIndex"_s);
  setWindowTitle(u"אינדקס"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  DBGridTik = new QTableView(this);
  DBGridTik->setObjectName(u"DBGridTik"_s);
  SetUpReadOnlyGrid(DBGridTik);
  DBGridTik->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  connect(DBGridTik, &QTableView::doubleClicked, this, [this] { runReported([this] { openCurrent(); }); });
  layout->addWidget(DBGridTik);
  runReported([this] { load(); });
}

void FormTikIndex::load() {
  Recordset rows = AllTikRows();
  // The columns follow the table, each under its field's caption; the number is shown through
  // its written form.
  QList<ListColumn> columns;
  for (const QString& field : rows.fieldNames()) {
    // TIK_SHOW gets no column of its own, because it is shown in the place of NUM.
    if (field == u"TIK_SHOW") continue;
    if (field == u"NUM")
      columns.append({u"TIK_SHOW"_s, u"מס' תיק"_s, {}});
    else
      columns.append({field, field, {}});
  }
  // The columns are fixed when a model is made, so each load builds a new one; deleting the old
  // one keeps reloads from piling up models under this window.
  delete model_;
  model_ = new RecordsetModel(columns, this);
  model_->setRecordset(std::move(rows));
  DBGridTik->setModel(model_);
  if (model_->rowCount() > 0) DBGridTik->setCurrentIndex(model_->index(0, 0));
}

void FormTikIndex::openCurrent() {
  const int row = DBGridTik->currentIndex().row();
  const Recordset& rows = model_->recordset();
  // The row is -1 when the grid has no current cell, as with an empty table.
  if (row < 0 || row >= rows.recordCount()) return;
  // Reads the raw NUM from the recordset, not the written form the grid displays.
  const QString tikNum = rows.rows().at(row).at(rows.fieldIndex(u"NUM"_s)).toString();
  CurrentKontFile& current = currentKontFile();
  current.CurTikHozlp = tikNum;
  current.CurTikHozlpK = KontTikKind(tikNum);
  if (WindowRegistry::has(u"FormTQuery2"_s)) WindowRegistry::open(u"FormTQuery2"_s, WindowRequest{this, {}, tikNum});
}

}  // namespace gvia
