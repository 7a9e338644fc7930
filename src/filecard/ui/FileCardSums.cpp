/*
 * Builds three tabs of the file card (the principal sums and cheques, the account, and the
 * lawyer-client account) and loads the rows of the first. The widgets and models are stored in the
 * card's own members, so the card is the state shared by the builders, the loader and the signal
 * handlers. A builder must run before anything that fills its tab, because the loader uses those
 * pointers unchecked. Loading picks a grid by file type, and the row that becomes current then
 * drives the remark and method shown beside it. Totals are taken from figures the card already
 * holds, not added up from the rows here.
 */
#include "filecard/ui/FileCardSums.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "actions/ui/FormPeolot.h"
#include "core/data/DataAccess.h"
#include "core/data/RecordHelpers.h"
#include "core/input/CodeLookup.h"
#include "core/input/NumberText.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/HtmlViewer.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickerButton.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "core/ui/WindowRegistry.h"
#include "diary/Diary.h"
#include "diary/DiaryReports.h"
#include "diary/ui/DiaryWindows.h"
#include "diary/ui/FormDiary.h"
#include "filecard/AccountStatement.h"
#include "filecard/CardLists.h"
#include "filecard/CardReports.h"
#include "filecard/FileDocuments.h"
#include "filecard/FileRemarks.h"
#include "filecard/ui/FileCardGrids.h"
#include "filecard/ui/FormDafhishPrint.h"
#include "filecard/ui/FormHalukaAuto.h"
#include "filecard/ui/FormQuery2.h"
#include "filecard/ui/PerutDafFrame.h"
#include "files/TikRecord.h"
#include "files/ui/FileLinks.h"
#include "files/ui/FormFiles.h"
#include "files/ui/FormIndexFiles.h"
#include "finance/Kranot.h"
#include "finance/ui/FinanceWindows.h"
#include "finance/ui/FormChecks.h"
#include "finance/ui/FormKranot.h"
#include "finance/ui/FormKranotKlali.h"
#include "finance/ui/FormPskDin.h"
#include "parties/PartyRecords.h"
#include "parties/PartySearch.h"
#include "parties/ui/FormHiavim.h"
#include "parties/ui/FormZocim.h"
#include "parties/ui/PartyWindows.h"
#include "revaluation/RevaluationCore.h"
#include "revaluation/ui/RevaluationNotices.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace filecard;

namespace {

// The navigation bar under a grid: first, previous, next and last row.
QToolBar* navigationBar(QWidget* parent, const QString& caption, QTableView* grid) {
  // The lambda is copied into each action and asks the grid for its model, row count and current
  // row at the moment of the click, so the bar needs no update when other rows are loaded.
  auto* bar = new QToolBar(parent);
  bar->addWidget(new QLabel(caption, bar));
  auto go = [grid](int which) {
    const int count = grid->model()->rowCount();
    if (count == 0) return;
    const int now = GridRow(grid);
    const int to = which == 0   ? 0
                   : which == 1 ? qMax(0, now - 1)
                   : which == 2 ? qMin(count - 1, now + 1)
                                : count - 1;
    // The target is kept within 0 to count - 1. With 5 rows and row 4 current, next gives min(4,
    // 5) = 4 and stays put; with no current row (-1), next gives min(4, 0) = 0 and previous gives
    // max(0, -2) = 0, so both land on the first row.
    GoToGridRow(grid, to);
  };
  bar->addAction(u"|<"_s, bar, [go] { go(0); });
  bar->addAction(u"<"_s, bar, [go] { go(1); });
  bar->addAction(u">"_s, bar, [go] { go(2); });
  bar->addAction(u">|"_s, bar, [go] { go(3); });
  return bar;
}

}  // namespace

// The card is both the QObject parent, which deletes this object, and the reference kept in card_,
// so the reference stays usable for as long as this object is in use.
FileCardSums::FileCardSums(FormQuery2& card) : QObject(&card), card_(card) {}

// Creates the four frames, one for each kind of file, and wires the current row of the principal
// grids to their remark and method. It reads no data: the grids stay empty until loadSumsTab runs.
QWidget* FileCardSums::buildSumsTab() {
  auto* tab = new QWidget(&card_);
  tab->setObjectName(u"Frame8"_s);
  auto* layout = new QVBoxLayout(tab);
  card_.FrameChecks = namedFrame(tab, u"FrameChecks"_s);
  card_.FrameKranot = namedFrame(tab, u"FrameKranot"_s);
  card_.FrameKranotKazov = namedFrame(tab, u"FrameKranotKazov"_s);
  card_.FrameKranotTvea = namedFrame(tab, u"FrameKranotTvea"_s);
  // The frames share one column and all start hidden. A hidden widget takes no room in a layout,
  // so showing just one makes it fill the tab. An explicitly hidden child also stays hidden when
  // its parent is shown, so the frame wanted has to be shown by its own call.
  for (QGroupBox* f : {card_.FrameChecks, card_.FrameKranot, card_.FrameKranotKazov, card_.FrameKranotTvea}) {
    layout->addWidget(f);
    f->hide();
  }

  // Ordinary files.
  auto* kranot = new QVBoxLayout(card_.FrameKranot);
  kranot->addWidget(new QLabel(u"קרנות בתיק"_s, card_.FrameKranot));
  // Each column is given as field name, heading and display format. The model belongs to the card
  // while its grid belongs to the frame; later loads refill this same model.
  card_.DataKranot = new RecordsetModel({{u"NUMINTIK"_s, u"מס\"ד"_s, {}},
                                         {u"TARKEREN"_s, u"תאריך"_s, u"dd/MM/yyyy"_s},
                                         {u"CODE"_s, u"קוד"_s, {}},
                                         {u"NAME"_s, u"תאור"_s, {}},
                                         {u"SCHOM"_s, u"סכום"_s, u"0.00"_s}},
                                        &card_);
  card_.DataKranot->setObjectName(u"DataKranot"_s);
  card_.DBGridIndex = readOnlyGrid(card_.FrameKranot, u"DBGridIndex"_s, card_.DataKranot);
  kranot->addWidget(card_.DBGridIndex);
  // The bar keeps the grid pointer it is given, so it can only be made once the grid above has
  // been assigned.
  kranot->addWidget(navigationBar(card_.FrameKranot, u"דפדוף קרנות"_s, card_.DBGridIndex));
  auto* lines = new QGridLayout;
  lines->addWidget(new QLabel(u"הערות :"_s, card_.FrameKranot), 0, 0);
  // The index 2 ties this label to DataKranot in the loop at the end of this method, as 3 ties the
  // other to DataKranotTvea; a changed index has to be changed in both places.
  card_.LabelRem[2] = valueLabel(card_.FrameKranot, u"LabelRem(2)"_s);
  lines->addWidget(card_.LabelRem[2], 0, 1);
  lines->addWidget(new QLabel(u"סה\"כ : "_s, card_.FrameKranot), 1, 0);
  card_.LabelSumKeren = valueLabel(card_.FrameKranot, u"LabelSumKeren"_s);
  card_.LabelSumKeren->setText(u"0.00"_s);
  lines->addWidget(card_.LabelSumKeren, 1, 1);
  lines->addWidget(new QLabel(u"שיטת חישוב :"_s, card_.FrameKranot), 2, 0);
  card_.LabelShitatHesh = valueLabel(card_.FrameKranot, u"LabelShitatHesh"_s);
  card_.LabelShitatHesh->setText(u"א"_s);
  lines->addWidget(card_.LabelShitatHesh, 2, 1);
  card_.ComboHeshov = new QComboBox(card_.FrameKranot);
  card_.ComboHeshov->setObjectName(u"ComboHeshov"_s);
  card_.ComboHeshov->addItems(MethodList());
  // Adding items to an empty combo box makes Qt select the first one. Without this line the card
  // would show a method before any row had supplied one.
  card_.ComboHeshov->setCurrentIndex(-1);
  lines->addWidget(card_.ComboHeshov, 2, 2);
  kranot->addLayout(lines);
  // The row has already moved when the grid reports it, so the method follows at once.
  connect(card_.DBGridIndex->selectionModel(), &QItemSelectionModel::currentRowChanged, &card_,
          &FormQuery2::showMethodRow);

  // Bank and general files.
  auto* tvea = new QVBoxLayout(card_.FrameKranotTvea);
  card_.DataKranotTvea = new RecordsetModel({{u"NUMINTIK"_s, u"מס\"ד"_s, {}},
                                             {u"TARKEREN"_s, u"ת. קרן"_s, u"dd/MM/yyyy"_s},
                                             {u"SOGHOV"_s, u"סוג"_s, {}},
                                             {u"NAME"_s, u"תאור קרן"_s, {}},
                                             {u"SCHOM"_s, u"סכום קרן"_s, u"0.00"_s},
                                             {u"BANK"_s, u"בנק"_s, {}},
                                             {u"SNIF"_s, u"סניף"_s, {}},
                                             {u"SHTARNUM"_s, u"מס שטר"_s, {}}},
                                            &card_);
  card_.DataKranotTvea->setObjectName(u"DataKranotTvea"_s);
  card_.DBGridKranotTvea = readOnlyGrid(card_.FrameKranotTvea, u"DBGridKranotTvea"_s, card_.DataKranotTvea);
  tvea->addWidget(card_.DBGridKranotTvea);
  auto* tveaLines = new QGridLayout;
  tveaLines->addWidget(new QLabel(u"הערות :"_s, card_.FrameKranotTvea), 0, 0);
  card_.LabelRem[3] = valueLabel(card_.FrameKranotTvea, u"LabelRem(3)"_s);
  tveaLines->addWidget(card_.LabelRem[3], 0, 1);
  tveaLines->addWidget(new QLabel(u"סה'כ סכום קרנות:"_s, card_.FrameKranotTvea), 1, 0);
  card_.LabelSumKranot = valueLabel(card_.FrameKranotTvea, u"LabelSumKranot"_s);
  tveaLines->addWidget(card_.LabelSumKranot, 1, 1);
  tvea->addLayout(tveaLines);

  // Fixed-sum files.
  auto* katzov = new QVBoxLayout(card_.FrameKranotKazov);
  katzov->addWidget(new QLabel(u"קרנות - סכום קצוב"_s, card_.FrameKranotKazov));
  // This grid groups thousands, so 1234.5 reads 1,234.50 here and 1234.50 in the other grids of
  // the tab.
  card_.DataKranotKazov = new RecordsetModel({{u"NUMINTIK"_s, u"מס\"ד"_s, {}},
                                              {u"SOGKRN"_s, u"קוד"_s, {}},
                                              {u"NAME"_s, u"תאור"_s, {}},
                                              {u"KERENDATE"_s, u"תארין"_s, u"dd/MM/yyyy"_s},
                                              {u"SCHOM"_s, u"סכום"_s, u"#,##0.00"_s}},
                                             &card_);
  card_.DataKranotKazov->setObjectName(u"DataKranotKazov"_s);
  card_.DBGrid3 = readOnlyGrid(card_.FrameKranotKazov, u"DBGrid3"_s, card_.DataKranotKazov);
  katzov->addWidget(card_.DBGrid3);

  // Bills files.
  auto* checks = new QVBoxLayout(card_.FrameChecks);
  checks->addWidget(new QLabel(u"צ'קים בתיק"_s, card_.FrameChecks));
  // Unlike the principal grids, the cheques grid drives no remark or method label, so it is left
  // out of the loop below.
  card_.DataChecks = new RecordsetModel({{u"NUMINTIK"_s, u"מס\"ד"_s, {}},
                                         {u"SHTARNUM"_s, u"מס' שטר"_s, {}},
                                         {u"TARSHTAR"_s, u"תאריך פרעון"_s, u"dd/MM/yyyy"_s},
                                         {u"SCHOM"_s, u"סכום"_s, u"0.00"_s},
                                         {u"BANK"_s, u"בנק"_s, {}},
                                         {u"NAME"_s, u"שם בנק"_s, {}},
                                         {u"SNIF"_s, u"סניף"_s, {}},
                                         {u"HESHBON"_s, u"מס' חשבון"_s, {}}},
                                        &card_);
  card_.DataChecks->setObjectName(u"DataChecks"_s);
  card_.DBGridChecks = readOnlyGrid(card_.FrameChecks, u"DBGridChecks"_s, card_.DataChecks);
  checks->addWidget(card_.DBGridChecks);
  checks->addWidget(navigationBar(card_.FrameChecks, u"דפדוף צ'קים"_s, card_.DBGridChecks));
  auto* sum = new QHBoxLayout;
  sum->addWidget(new QLabel(u"סה\"כ : "_s, card_.FrameChecks));
  card_.LabelSumCheck = valueLabel(card_.FrameChecks, u"LabelSumCheck"_s);
  card_.LabelSumCheck->setText(u"0.00"_s);
  sum->addWidget(card_.LabelSumCheck, 1);
  checks->addLayout(sum);

  // Pairs each grid with its model and the index of its remark label, so that both frames use the
  // same handler. The lambda copies the three values, since the loop variables are gone by the
  // time it runs.
  for (auto [grid, model, rem] : {std::tuple{card_.DBGridIndex, card_.DataKranot, 2},
                                  {card_.DBGridKranotTvea, card_.DataKranotTvea, 3}}) {
    auto showRem = [this, grid, model, rem] {
      card_.LabelRem[rem]->setText(fieldText(model, GridRow(grid), u"REM"_s));
    };
    // The link is to the selection model the grid has now. Giving the grid another model would
    // install a new selection model and the remark would silently stop following the row, so
    // refill the existing model instead.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, &card_, showRem);
    // A load that brings no rows need not report a row change, so the reset also refreshes the
    // label; otherwise the remark of the previous file could stay on show.
    connect(model, &QAbstractItemModel::modelReset, &card_, showRem);
  }
  return tab;
}

// Shows the calculation method of the current principal row. A row without one returns early and
// leaves the combo box and label as they are, so after a load the last method found stays until a
// row with its own method is reached.
void FileCardSums::showMethodRow() {
  const int row = GridRow(card_.DBGridIndex);
  // The current row can become none, for instance when the model is emptied, and there is then no
  // record to read.
  if (row < 0) return;
  Recordset& rs = card_.DataKranot->recordsetAt(row);
  // The field's presence is tested first and the tests stop at the first that holds, so a
  // recordset without this column is never asked for its value.
  if (rs.fieldIndex(u"SHITATHISHOV"_s) < 0 || rs.isNull(u"SHITATHISHOV"_s) ||
      rs.text(u"SHITATHISHOV"_s).trimmed().isEmpty())
    return;
  const int method = rs.text(u"SHITATHISHOV"_s).trimmed().toInt();
  // The stored number is a position in the list from MethodList: "2" selects the third entry, and
  // the label then takes that entry's text. Reordering that list would change what stored numbers
  // mean here. A number outside the list leaves the selection alone.
  if (method >= 0 && method < card_.ComboHeshov->count()) card_.ComboHeshov->setCurrentIndex(method);
  card_.LabelShitatHesh->setText(card_.ComboHeshov->currentText());
}

// Fills the cheques grid and the one principal grid that suits the file type. The totals come from
// card_.Checks and card_.Kranot, which are only read here, so they must already be worked out for
// the same file. IFSherokh affects nothing but the note in the title of the general grid. No frame
// is shown or hidden here.
void FileCardSums::loadSumsTab(bool IFSherokh) {
  const QString path = ctx().paths.MainMdbPath;
  // The file the card shows (none when the file is not there), never another made current since.
  const QString tikNum = card_.shownTik_;
  const QString sogTik = card_.shownSogTik_;
  auto shekels = [](double value) { return u"₪ "_s + formatNumber(value, u"#,##0.00"_s); };
  // Cheques are loaded whatever the file type, before the type is looked at.
  setRows(card_.DBGridChecks, card_.DataChecks, CardCheques(path, tikNum));
  // The row count decides between a plain 0.00 and the held total with its currency sign, for
  // example "₪ 1,234.50" for 1234.5.
  card_.LabelSumCheck->setText(card_.DataChecks->rowCount() == 0 ? u"0.00"_s : shekels(card_.Checks.Nominal));

  // Leading zeros and spaces do not matter: "07" gives 7. Blank or non-numeric text gives 0, which
  // is outside 2 to 7 and so takes the general grid, as 1 and anything from 8 up do.
  const int type = sogTik.trimmed().toInt();
  // A bills file's principal rows come from the general table, as its totals do.
  Recordset rows = CardPrincipalRows(path, tikNum, sogTik);
  // Counted now because the rows are moved into a model further down and must not be read from
  // this variable afterwards.
  const int count = rows.recordCount();
  // The grids of the other types' frames are emptied (each once: one already empty is left as it
  // is); the type's own grid takes the rows read.
  RecordsetModel* const own = type >= 2 && type <= 6 ? card_.DataKranot
                              : type == 7            ? card_.DataKranotKazov
                                                     : card_.DataKranotTvea;
  // For type 4 the own model is DataKranot, so the other two are emptied. A result without rows
  // can still carry field names, so a model counts as already empty only when it has neither rows
  // nor fields.
  for (RecordsetModel* model : {card_.DataKranot, card_.DataKranotTvea, card_.DataKranotKazov})
    if (model != own && (model->rowCount() > 0 || !model->recordset().fieldNames().isEmpty()))
      model->setRecordset({});
  // The method shown is of the rows of this load: it starts as the window first shows it, and
  // the first row's method, when it has one, replaces it.
  card_.ComboHeshov->setCurrentIndex(-1);
  // Both resets have to come before setRows: making a row current runs showMethodRow, and a reset
  // placed after it would wipe out the method just shown.
  card_.LabelShitatHesh->setText(u"א"_s);
  if (type >= 2 && type <= 6) {
    setRows(card_.DBGridIndex, card_.DataKranot, std::move(rows));
    card_.LabelSumKeren->setText(count == 0 ? u"0.00"_s : shekels(card_.Kranot.All.Nominal));
  } else if (type == 7) {
    // The fixed-sum frame has no total or method line, so its rows are all there is to fill.
    setRows(card_.DBGrid3, card_.DataKranotKazov, std::move(rows));
  } else {
    setRows(card_.DBGridKranotTvea, card_.DataKranotTvea, std::move(rows));
    // A bank's debts are not revalued: its calculation kind is not a revaluation method.
    const bool heldNominal = IFSherokh && card_.Kranot.faceValueRows > 0;
    // The title always gives the number of rows read. The note about sums counted at face value is
    // added only when this load revalues and at least one such row exists: 3 rows with one of them
    // at face value give 3 and the note, while the same rows without revaluation give just 3.
    card_.FrameKranotTvea->setTitle(
        u"קרנות בתיק - סה'כ = "_s + QString::number(count) +
        (heldNominal ? u" - סכומים שאינם משוערכים נספרו בערכם הנומינלי"_s : QString()));
    // The total is the principal the card counts, a mortgage file's deed among them.
    card_.LabelSumKeren->setText(card_.Kranot.rows.isEmpty() ? u"0.00"_s : shekels(card_.Kranot.All.Nominal));
  }
}

// Lays out the account: the two calculation switches, the revaluation button, the actions grid and
// a table of totals in two columns, nominal and revalued. The totals start at 0.00 and no rows are
// loaded here.
QWidget* FileCardSums::buildAccountTab() {
  auto* frame = namedFrame(&card_, u"FrameDafHesh"_s);
  auto* layout = new QVBoxLayout(frame);
  card_.CheckHtsmda = new QCheckBox(u"לחשב הצמדה"_s, frame);
  card_.CheckHtsmda->setObjectName(u"CheckHtsmda"_s);
  card_.CheckHtsmda->setChecked(true);
  card_.CheckRibit = new QCheckBox(u"לחשב ריבית"_s, frame);
  card_.CheckRibit->setObjectName(u"CheckRibit"_s);
  card_.CheckRibit->setChecked(true);
  auto* switches = new QHBoxLayout;
  switches->addWidget(card_.CheckHtsmda);
  switches->addWidget(card_.CheckRibit);
  card_.CmdSherokh = new QPushButton(u"שערך סכומים"_s, frame);
  card_.CmdSherokh->setObjectName(u"CmdSherokh"_s);
  // Push buttons inside a dialog are auto-default in Qt, so Enter could press this one. Turning
  // that off keeps a revaluation from starting by accident while moving between fields.
  card_.CmdSherokh->setAutoDefault(false);
  // Revalues the file the card shows, whatever file another window made current since.
  connect(card_.CmdSherokh, &QPushButton::clicked, &card_, [this] {
    // Fill_Query is given only the revaluation flag and no file, so the file shown must be made
    // current before the call; in the other order another file could be loaded into the card.
    card_.makeShownCurrent();
    card_.Fill_Query(true);
  });
  switches->addWidget(card_.CmdSherokh);
  switches->addStretch();
  layout->addLayout(switches);
  // The grids of the principal sums and cheques belong to their tab's loaders; the account
  // shows which of the two stands for the principal of this file.
  card_.DBGridKranotH = new QLabel(u"קרנות"_s, frame);
  // Despite the grid-like name, this and DBGridChecksH are plain caption labels without rows.
  card_.DBGridKranotH->setObjectName(u"DBGridKranotH"_s);
  card_.DBGridChecksH = new QLabel(u"צ'קים/שטרות"_s, frame);
  card_.DBGridChecksH->setObjectName(u"DBGridChecksH"_s);
  layout->addWidget(card_.DBGridKranotH);
  layout->addWidget(card_.DBGridChecksH);
  layout->addWidget(new QLabel(u"תנועות כספיות"_s, frame));
  card_.DataPeolotH = new RecordsetModel(kActionColumns, &card_);
  card_.DataPeolotH->setObjectName(u"DataPeolotH"_s);
  card_.DBGridPeolotH = readOnlyGrid(frame, u"DBGridPeolotH"_s, card_.DataPeolotH);
  layout->addWidget(card_.DBGridPeolotH);
  auto* box = new QGridLayout;
  box->addWidget(new QLabel(u"נומינלי"_s, frame), 0, 1);
  box->addWidget(new QLabel(u"משוערך להיום"_s, frame), 0, 2);
  // The last item of each entry points to the card's pair of labels for that line: element 0 is
  // the nominal amount and element 1 the revalued one. The loop below creates the labels and
  // stores them through it.
  const QList<std::tuple<QString, QString, QLabel**>> rows{
      {u"סכום מקורי להיום     :"_s, u"LabelScomToday"_s, card_.LabelScomToday},
      {u"תשלומים להיום         :"_s, u"LabelTshlom"_s, card_.LabelTshlom},
      {u"אגרה להיום                :"_s, u"LabelAgra"_s, card_.LabelAgra},
      {u"שכ\"ט 1 עו\"ד (כולל) :"_s, u"LabelSct1"_s, card_.LabelSct1},
      {u"שכ\"ט 2 עו\"ד (כולל) :"_s, u"LabelSct2"_s, card_.LabelSct2},
      {u"הוצאות                       :"_s, u"LabelHozaot"_s, card_.LabelHozaot},
      {u"יתרה                           :"_s, u"LabelYetra"_s, card_.LabelYetra}};
  // Row 0 holds the two column headings, so the amounts start at row 1.
  int row = 1;
  for (const auto& [caption, name, labels] : rows) {
    const bool red = name == u"LabelYetra"_s;
    auto* title = new QLabel(caption, frame);
    if (red) title->setStyleSheet(u"color: red;"_s);
    box->addWidget(title, row, 0);
    for (int i = 0; i < 2; ++i) {
      // The object name carries the index, so the revalued balance is "LabelYetra(1)" and sits in
      // grid column 2, since column 0 holds the caption.
      labels[i] = valueLabel(frame, u"%1(%2)"_s.arg(name).arg(i), red ? "red" : "blue");
      labels[i]->setText(u"0.00"_s);
      box->addWidget(labels[i], row, i + 1);
    }
    ++row;
  }
  layout->addLayout(box);
  return frame;
}

// Lays out the lawyer-client account: its grid, a read-only box with the story of the current row,
// and seven totals. The box is filled through TimerSipor rather than directly by the grid's
// signals.
QWidget* FileCardSums::buildLawyerClientTab() {
  auto* frame = namedFrame(&card_, u"Frame1"_s);
  auto* layout = new QVBoxLayout(frame);
  layout->addWidget(new QLabel(u"דף חשבון - עו\"ד מול לקוח"_s, frame));
  card_.DataHeshbon_AL = new RecordsetModel({{u"HATAKH"_s, u"חתך"_s, {}},
                                             {u"NUMINTIK"_s, u"מס\"ד"_s, {}},
                                             {u"TARPEOLA"_s, u"תאריך"_s, u"dd/MM/yyyy"_s},
                                             {u"CODE"_s, u"קוד"_s, {}},
                                             {u"NAME"_s, u"תאור"_s, {}},
                                             {u"Scom"_s, u"סכום"_s, u"0.00"_s},
                                             {u"HOVA_ZCOT"_s, u"ח/ז"_s, {}}},
                                            &card_);
  card_.DataHeshbon_AL->setObjectName(u"DataHeshbon_AL"_s);
  card_.DBGridHeshbon_AL = readOnlyGrid(frame, u"DBGridHeshbon_AL"_s, card_.DataHeshbon_AL);
  layout->addWidget(card_.DBGridHeshbon_AL);
  auto* story = new QHBoxLayout;
  story->addWidget(new QLabel(u"הערות:"_s, frame));
  // It shows the action's story; nothing typed there would be saved.
  card_.TextSipor2 = new QPlainTextEdit(frame);
  card_.TextSipor2->setObjectName(u"TextSipor2"_s);
  card_.TextSipor2->setReadOnly(true);
  story->addWidget(card_.TextSipor2);
  layout->addLayout(story);
  auto* totals = new QGridLayout;
  // The labels do not exist yet, so the list holds the addresses of the card's pointers, and the
  // loop below assigns each new label through its address.
  const QList<std::pair<QString, QLabel**>> rows{{u"סה\"כ  הועבר לפקדון  :"_s, &card_.LabelSumPkdon},
                                                 {u"סה\"כ  התקבל מהלקוח  :"_s, &card_.LabelHitkabil},
                                                 {u"סה\"כ  בפקדון :"_s, &card_.LabelSumAllPikadon},
                                                 {u"סה\"כ  הועבר ללקוח  :"_s, &card_.LabelHohzar},
                                                 {u"יתרה בפקדון :"_s, &card_.LabelPikadonYetra},
                                                 {u"הועבר לשכ\"ט"_s, &card_.LabelSumSct},
                                                 {u"הועבר להוצאות"_s, &card_.LabelSumHozaot}};
  // Runs parallel to the list above and is read with the same index: entry 3 is LabelHohzar in
  // both. Adding or moving a total in one list needs the same change in the other, or a label gets
  // the wrong object name or the index runs past the end.
  const QStringList names{u"LabelSumPkdon"_s, u"LabelHitkabil"_s,     u"LabelSumAllPikadon"_s,
                          u"LabelHohzar"_s,   u"LabelPikadonYetra"_s, u"LabelSumSct"_s,
                          u"LabelSumHozaot"_s};
  for (int i = 0; i < rows.size(); ++i) {
    totals->addWidget(new QLabel(rows[i].first, frame), i, 0);
    *rows[i].second = valueLabel(frame, names[i]);
    (*rows[i].second)->setText(u"0.00 ש'ח"_s);
    totals->addWidget(*rows[i].second, i, 1);
  }
  layout->addLayout(totals);
  card_.TimerSipor = new QTimer(&card_);
  card_.TimerSipor->setInterval(1);
  // Starting a running timer restarts it, so a reset and a row change arriving together end in a
  // single refresh.
  card_.TimerSipor->setSingleShot(true);
  connect(card_.TimerSipor, &QTimer::timeout, &card_, [this] {
    // The row is read when the timer fires, not when the signal came, so the box shows the row on
    // which the grid has settled.
    const int row = GridRow(card_.DBGridHeshbon_AL);
    card_.TextSipor2->setPlainText(fieldText(card_.DataHeshbon_AL, row, u"SIPOR"_s));
  });
  // As with the remark labels, this follows the grid's present selection model and would be lost
  // if the grid were given a different model.
  connect(card_.DBGridHeshbon_AL->selectionModel(), &QItemSelectionModel::currentRowChanged, card_.TimerSipor,
          qOverload<>(&QTimer::start));
  // A load that brings no rows moves no row: the story of the file shown before goes with it.
  connect(card_.DataHeshbon_AL, &QAbstractItemModel::modelReset, card_.TimerSipor, qOverload<>(&QTimer::start));
  return frame;
}

}  // namespace gvia
