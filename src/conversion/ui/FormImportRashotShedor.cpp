/*
 * Loads an Excel list into memory, shows it in a grid, and creates files from it for a chosen
 * client. loadWorkbook keeps the parsed sheet in sheet_ and fills the grid with display text; the
 * import works from sheet_, not from the grid. CmdStart_Click needs a client number in LabelLakoh,
 * a sheet with rows and an acceptable expenses box before it calls ImportRashotShedor. Read and
 * import errors end in a message box.
 */
#include "conversion/ui/FormImportRashotShedor.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "clients/ui/FormIndexLakoh.h"
#include "conversion/RashotShedorImport.h"
#include "core/context/AppContext.h"
#include "core/data/RecordHelpers.h"
#include "core/results/SharedLookups.h"
#include "core/errors/GviaError.h"
#include "core/input/NumberText.h"
#include "core/readers/XlsSheet.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReadOnlyGrid.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormImportRashotShedor::FormImportRashotShedor(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormImportRashotShedor"_s);
  setWindowTitle(u"קליטת נתונים מקובץ אקסל של (רשות השידור)"_s);
  DBGridXLS = new QTableWidget(this);
  DBGridXLS->setObjectName(u"DBGridXLS"_s);
  // The workbook's rows, shown only: Tab leaves them for the client and the file below.
  SetUpReadOnlyGrid(DBGridXLS);
  CmdLakoh = new QPushButton(u"בחר לקוח"_s, this);
  CmdLakoh->setObjectName(u"CmdLakoh"_s);
  LabelLakoh = new QLabel(this);
  LabelLakoh->setObjectName(u"LabelLakoh"_s);
  LabelLakohName = new QLabel(this);
  LabelLakohName->setObjectName(u"LabelLakohName"_s);
  CmdBrowse = new QPushButton(u"עיון בקובץ"_s, this);
  CmdBrowse->setObjectName(u"CmdBrowse"_s);
  LabelFile = new QLabel(this);
  LabelFile->setObjectName(u"LabelFile"_s);
  // Starts as a zero amount, so a run without expenses needs no typing.
  TextHozaot = new QLineEdit(u"0.00"_s, this);
  TextHozaot->setObjectName(u"TextHozaot"_s);
  TextHozaot->setLayoutDirection(Qt::LeftToRight);
  CmdStart = new QPushButton(u"התחל העברה"_s, this);
  CmdStart->setObjectName(u"CmdStart"_s);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  ProgressBar1->setVisible(false);

  auto* grid = new QGridLayout;
  grid->addWidget(CmdLakoh, 0, 0);
  grid->addWidget(LabelLakoh, 0, 1);
  grid->addWidget(LabelLakohName, 0, 2);
  grid->addWidget(CmdBrowse, 1, 0);
  grid->addWidget(LabelFile, 1, 1, 1, 2);
  grid->addWidget(new QLabel(u"לחייב בהוצאות :"_s, this), 2, 0);
  grid->addWidget(TextHozaot, 2, 1);
  grid->addWidget(CmdStart, 2, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(DBGridXLS, 1);
  layout->addLayout(grid);
  layout->addWidget(ProgressBar1);
  connect(CmdLakoh, &QPushButton::clicked, this, &FormImportRashotShedor::CmdLakoh_Click);
  connect(CmdBrowse, &QPushButton::clicked, this, &FormImportRashotShedor::CmdBrowse_Click);
  connect(CmdStart, &QPushButton::clicked, this, &FormImportRashotShedor::CmdStart_Click);
  resize(760, 520);
}

// Defined here, where XlsSheet is a complete type; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
FormImportRashotShedor::~FormImportRashotShedor() = default;

bool FormImportRashotShedor::loadWorkbook(const QString& path) {
  try {
    // sheet_ is assigned only once the read has succeeded. When it throws, the earlier sheet, grid
    // and file label all stay as they were and still agree with each other.
    sheet_ = std::make_unique<XlsSheet>(XlsSheet::read(path));
  } catch (const GviaError& e) {
    MsgBox(e.description());
    return false;
  }
  LabelFile->setText(QDir::toNativeSeparators(path));
  DBGridXLS->clear();
  // The columns must exist before the titles are set, because setHorizontalHeaderLabels does not
  // add columns. The clear above removes old items and titles but keeps the old dimensions, so
  // both counts are set again.
  DBGridXLS->setColumnCount(int(sheet_->titles.size()));
  DBGridXLS->setHorizontalHeaderLabels(sheet_->titles);
  DBGridXLS->setRowCount(int(sheet_->rows.size()));
  for (int r = 0; r < sheet_->rows.size(); ++r)
    for (int c = 0; c < sheet_->rows[r].size(); ++c) {
      const QVariant& v = sheet_->rows[r][c];
      // Text for the grid only: a date of 5 March 2024 shows as 05/03/2024, a double goes through
      // shortestNumberText, and anything else uses its own string form. The typed values remain in
      // sheet_.
      const QString text = v.typeId() == QMetaType::QDate ? v.toDate().toString(u"dd/MM/yyyy"_s)
                           : v.typeId() == QMetaType::Double ? shortestNumberText(v.toDouble())
                                                              : v.toString();
      DBGridXLS->setItem(r, c, new QTableWidgetItem(text));
    }
  return true;
}

// Returns without waiting for a choice. The picker is given this form in PvsForm, and the client
// number is read from LabelLakoh only when the import starts.
void FormImportRashotShedor::CmdLakoh_Click() {
  FormIndexLakoh* picker = formInstance<FormIndexLakoh>();
  picker->show();
  picker->PvsForm = this;
  ctx().pick.LakohTableName = u"LAKOH"_s;
}

void FormImportRashotShedor::CmdBrowse_Click() {
  const QString path =
      QFileDialog::getOpenFileName(this, windowTitle(), {}, u"Excel Files(*.xls);;Excel 2007 (*.xlsx)"_s);
  // The result can be dropped, as loadWorkbook has already shown the reason for a failure. A
  // cancelled dialog gives an empty path and changes nothing.
  if (!path.isEmpty()) loadWorkbook(path);
}

void FormImportRashotShedor::CmdStart_Click() {
  if (LabelLakoh->text().isEmpty()) {
    MsgBox(u"לא בחרת לקוח!"_s);
    return;
  }
  // The null test comes first because sheet_ stays empty until a workbook has loaded. A workbook
  // with titles but no rows is refused as well.
  if (!sheet_ || sheet_->rows.isEmpty()) {
    MsgBox(u"לא נבחר קובץ אקסל עם רשומות"_s);
    return;
  }
  // The amount is converted only after this check has passed; a refusal leaves before the progress
  // bar appears.
  if (!TypedBoxesHold({TextHozaot})) return;
  const double expenses = typedMoney(TextHozaot->text());
  ProgressBar1->setVisible(true);
  // A maximum of 0 turns the bar into a busy indicator. The import's callback brings no counts, so
  // there is no position to show.
  ProgressBar1->setMaximum(0);
  try {
    // The office's own lawyer, as a file opened by hand takes it: the current lawyer is that of
    // whatever file the office chose last. None named leaves the file's lawyer box empty.
    const QString office = OfficeLawyerNumber(ctx().paths.MainMdbPath);
    // With no office lawyer named, the import gets six zeros in place of an empty string; a number
    // that was found passes unchanged.
    const QString aod = office.isEmpty() ? u"000000"_s : office;
    // The callback keeps the window painting but holds back input, so CmdBrowse cannot replace
    // sheet_ and CmdStart cannot start again while the import is running.
    const RashotShedorResult r =
        ImportRashotShedor(ctx().paths.MainMdbPath, *sheet_, LabelLakoh->text(), aod, expenses,
                           [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    ProgressBar1->setVisible(false);
    MsgBox(r.message());
  } catch (const GviaError& e) {
    ProgressBar1->setVisible(false);
    MsgBox(e.description());
  }
}

}  // namespace gvia
