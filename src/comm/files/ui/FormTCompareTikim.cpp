/*
 * Compares the office's files with a database the user picks and shows the source list and the
 * result side by side. Both comparison buttons go through compare, which checks its input, runs
 * the work with a progress bar and reloads the result grid. The grids do not receive rows from the
 * comparison itself: showResult reads the stored result back each time. The striking step and the
 * export both work on that result, so they refuse to run while its grid is empty.
 */
#include "comm/files/ui/FormTCompareTikim.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "comm/files/TikCompare.h"
#include "core/context/AppContext.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Both grids share this layout; the parameters name the four fields that hold the debtor's and
// creditor's names. The last value of an entry is its display format: the number's pattern groups
// ten digits as 2-5-2-1, so 0112345067 reads 01-12345-06-7.
QList<ListColumn> columns(const QString& hiavF, const QString& hiavL, const QString& zociF, const QString& zociL) {
  return {{u"OPEN_DT"_s, u"ת. פתיחה"_s, u"dd/MM/yyyy"_s},
          {hiavF, u"פרטי (חייב)"_s, {}},
          {hiavL, u"חייב עיקרי"_s, {}},
          {zociF, u"פרטי (זוכה)"_s, {}},
          {zociL, u"זוכה עיקרי"_s, {}},
          {u"NUM"_s, u"מס' תיק"_s, u"00-00000-00-0"_s}};
}

QTableView* grid(const QString& name, RecordsetModel* model, QWidget* parent) {
  auto* view = new QTableView(parent);
  view->setObjectName(name);
  view->setModel(model);
  // Whole rows, read only: Tab goes on from the files to the result and on to the export.
  SetUpReadOnlyGrid(view);
  view->horizontalHeader()->setStretchLastSection(true);
  return view;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

// The reference leads to one static function shared by all windows of this type. It starts empty,
// and a value assigned through it stays in force until it is replaced or emptied.
std::function<QString(QWidget*)>& FormTCompareTikim::chooseDatabase() {
  static std::function<QString(QWidget*)> choose;
  return choose;
}

std::function<void(const QString&)>& FormTCompareTikim::openWorkbook() {
  static std::function<void(const QString&)> open;
  return open;
}

FormTCompareTikim::FormTCompareTikim(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(u"FormTCompareTikim"_s);
  setWindowTitle(u"השוואת תיקים עם חומר אחר"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  // Builds one row of label, path, browse button and start button. The widget pointers are taken
  // by reference, so the call also fills the members named in it, which must happen before the
  // signals are connected below. The row is returned without an owner; the caller's addLayout
  // gives it one.
  const auto fileRow = [&](QWidget* parent, const QString& labelName, QLabel*& file, const QString& fileName,
                           QPushButton*& browse, const QString& browseName, QPushButton*& start,
                           const QString& startName, const QString& startCaption) {
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(u"בחר קובץ נתונים חיצוני Kont.mdb :"_s, parent);
    label->setObjectName(labelName);
    file = new QLabel(parent);
    file->setObjectName(fileName);
    // A path reads left to right even though the window runs right to left.
    file->setLayoutDirection(Qt::LeftToRight);
    file->setFrameShape(QFrame::StyledPanel);
    browse = button(browseName, u"עיון"_s, parent);
    start = button(startName, startCaption, parent);
    row->addWidget(label);
    row->addWidget(file, 1);
    row->addWidget(browse);
    row->addWidget(start);
    return row;
  };
  layout->addLayout(fileRow(this, u"Label1"_s, LabelFile, u"LabelFile"_s, CmdBrowse, u"CmdBrowse"_s, CmdCompare,
                            u"CmdCompare"_s, u"התחל השוואה"_s));
  auto* frame = new QGroupBox(u"השווה תוצאה עם חומר אחר ומחק תיקים משותפים ביניהם מרשימת התוצאה"_s, this);
  frame->setObjectName(u"Frame1"_s);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->addLayout(fileRow(frame, u"Label4"_s, LabelFile2, u"LabelFile2"_s, CmdBrowse2, u"CmdBrowse2"_s,
                                 CmdCompare2, u"CmdCompare2"_s, u"השווה ומחק"_s));
  layout->addWidget(frame);

  auto* sortRow = new QHBoxLayout;
  auto* label2 = new QLabel(u"מיין/חפש לפי :"_s, this);
  label2->setObjectName(u"Label2"_s);
  ComboFind = new QComboBox(this);
  ComboFind->setObjectName(u"ComboFind"_s);
  // The order of these entries matters: the index is cast directly to CompareOrder, here and in
  // compare, so moving an entry would change the sort it stands for.
  ComboFind->addItems({u"תיק הוצל\"פ"_s, u"זוכה עיקרי"_s, u"חייב עיקרי"_s});
  sortRow->addWidget(label2);
  sortRow->addWidget(ComboFind);
  sortRow->addStretch();
  layout->addLayout(sortRow);

  tikimModel_ = new RecordsetModel(columns(u"HAIAV_FNAME"_s, u"HAIAV_LNAME"_s, u"ZOCI_FNAME"_s, u"ZOCI_LNAME"_s), this);
  resultModel_ = new RecordsetModel(columns(u"HAIAV_FNAME"_s, u"HAIAV_LNAME"_s, u"ZOCI_FNAME"_s, u"ZOCI_LNAME"_s), this);
  auto* grids = new QGridLayout;
  CaptionTikim = new QLabel(this);
  CaptionTikim->setObjectName(u"CaptionTikim"_s);
  CaptionResult = new QLabel(this);
  CaptionResult->setObjectName(u"CaptionResult"_s);
  DBGridTikim = grid(u"DBGridTikim"_s, tikimModel_, this);
  DBGridResult = grid(u"DBGridResult"_s, resultModel_, this);
  grids->addWidget(CaptionTikim, 0, 0);
  grids->addWidget(CaptionResult, 0, 1);
  grids->addWidget(DBGridTikim, 1, 0);
  grids->addWidget(DBGridResult, 1, 1);
  layout->addLayout(grids, 1);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  ProgressBar1->setVisible(false);
  layout->addWidget(ProgressBar1);
  auto* bottom = new QHBoxLayout;
  CmdTOExcel = button(u"CmdTOExcel"_s, u"ייצא ל- Excel"_s, this);
  bottom->addWidget(CmdTOExcel);
  bottom->addStretch();
  layout->addLayout(bottom);

  // The activated signal comes only from a choice by the user. Setting the index in code does not
  // raise it, which is why the constructor calls ComboFind_Click itself.
  connect(ComboFind, &QComboBox::activated, this, &FormTCompareTikim::ComboFind_Click);
  connect(CmdBrowse, &QPushButton::clicked, this, &FormTCompareTikim::CmdBrowse_Click);
  connect(CmdBrowse2, &QPushButton::clicked, this, &FormTCompareTikim::CmdBrowse2_Click);
  connect(CmdCompare, &QPushButton::clicked, this, &FormTCompareTikim::CmdCompare_Click);
  connect(CmdCompare2, &QPushButton::clicked, this, &FormTCompareTikim::CmdCompare2_Click);
  connect(CmdTOExcel, &QPushButton::clicked, this, &FormTCompareTikim::CmdTOExcel_Click);

  ComboFind->setCurrentIndex(0);
  ComboFind_Click();
  // Shows the result that is stored when the window opens, before any comparison is run here, so
  // it can already be struck from or exported.
  showResult();
  resize(900, 560);
  PlaceAtTopCentre(this);
}

void FormTCompareTikim::ComboFind_Click() {
  runReported([this] {
    // An index of -1, which Qt gives when nothing is chosen, is raised to 0 and so falls back to
    // the first order.
    tikimModel_->setRecordset(LoadCompareTikim(CompareOrder(std::max(0, ComboFind->currentIndex()))));
    CaptionTikim->setText(u"אינדקס תיקים שלנו בתקשורת סה'כ: "_s + QString::number(tikimModel_->rowCount()));
  });
}

void FormTCompareTikim::showResult() {
  runReported([this] {
    resultModel_->setRecordset(LoadCompareResult());
    CaptionResult->setText(u"תוצאת השוואה סה'כ: "_s + QString::number(resultModel_->rowCount()));
  });
}

QString FormTCompareTikim::askDatabase() {
  if (chooseDatabase()) return chooseDatabase()(this);
  return QFileDialog::getOpenFileName(this, {}, {}, u"Kont.db / Kont.mdb (Kont.db kont.db Kont.mdb kont.mdb)"_s);
}

// A cancelled dialog returns an empty path, which replaces the one shown; compare then asks for a
// file again.
void FormTCompareTikim::CmdBrowse_Click() { LabelFile->setText(askDatabase()); }
void FormTCompareTikim::CmdBrowse2_Click() { LabelFile2->setText(askDatabase()); }

// With strike false the source list is compared with the database at the path; with strike true
// the files that database shares are removed from the existing result. Either way the work starts
// only with a path and a non-empty list to work on.
void FormTCompareTikim::compare(QLabel* file, QPushButton* browse, bool strike) {
  const QString path = file->text();
  if (path.isEmpty()) {
    MsgBox(u"לא ציינת קובץ להשוואה!"_s);
    browse->setFocus();
    return;
  }
  // The list that matters depends on the mode: striking needs rows in the result, a new comparison
  // needs rows in the source list.
  if ((strike ? resultModel_->rowCount() : tikimModel_->rowCount()) == 0) {
    MsgBox(u"אין תיקים להשוואה!"_s);
    return;
  }
  // The bar becomes visible with the first report, after its range and value are set, so it does
  // not flash up with figures from an earlier run.
  const auto progress = [this](int done, int total) {
    ProgressBar1->setMaximum(total);
    ProgressBar1->setValue(done);
    ProgressBar1->setVisible(true);
  };
  const bool ok = runReported([&] {
    if (strike)
      StrikeCommonTikim(path, progress);
    else
      CompareTikim(path, CompareOrder(std::max(0, ComboFind->currentIndex())), progress);
  });
  ProgressBar1->setVisible(false);
  // Runs after a failure too, so that the grid shows what is actually stored, whatever the run had
  // done by then. It must also precede the row count below, which has to be that of the new
  // result.
  showResult();
  if (!ok) return;
  MsgBox(u"ההשוואה הסתיימה בהצלחה!"_s);
  DBGridResult->setFocus();
  if (resultModel_->rowCount() > 0) DBGridResult->selectRow(0);
}

void FormTCompareTikim::CmdCompare_Click() { compare(LabelFile, CmdBrowse, false); }
void FormTCompareTikim::CmdCompare2_Click() { compare(LabelFile2, CmdBrowse2, true); }

void FormTCompareTikim::CmdTOExcel_Click() {
  if (resultModel_->rowCount() == 0) {
    MsgBox(u"אין תיקים להשוואה!"_s);
    return;
  }
  QString path;
  // A failed export ends here, so neither opener is called with an empty path.
  if (!runReported([&] { path = ExportCompareResult(ctx().login.WorkDate); })) return;
  if (openWorkbook())
    openWorkbook()(path);
  else
    ShellOpenFile(path);
}

}  // namespace gvia
