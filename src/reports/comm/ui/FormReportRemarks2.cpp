/*
 * Lets the user cut the remarks by dates, file numbers and workstations, lists the result and
 * prints it. Command1Click is the centre: it checks the input, has BuildRemarksCut refill
 * HODAOT_TO_AIMDA and loads that table into the grid. It also keeps the title, and CmdPrintClick
 * later prints that title with the grid's own rows, not with what the boxes hold by then.
 * Command4Click leads from a listed remark to its file.
 */
#include "reports/comm/ui/FormReportRemarks2.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "comm/card/RemarksReport.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/input/NumberText.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "core/ui/WindowRegistry.h"
#include "reports/comm/RemarksCut.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormReportRemarks2::FormReportRemarks2(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormReportRemarks2"_s);
  setWindowTitle(u"חתך דו\"ח הערות בתיקים"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // Both date boxes start on this day, so an untouched window reports a single day; today stands
  // in for an invalid working date.
  const QDate work = ctx().login.WorkDate.isValid() ? ctx().login.WorkDate : QDate::currentDate();
  const QString dateCaptions[2] = {u"מ-תאריך :"_s, u"עד-תאריך :"_s};
  const QString tikCaptions[2] = {u"מ-מס' תיק :"_s, u"עד-מס' תיק :"_s};
  const QString aimdaCaptions[2] = {u"מ-מס' עמדה :"_s, u"עד- מס' עמדה :"_s};
  for (int i = 0; i < 2; ++i) {
    DTPickerRemDate[i] = new QDateEdit(work, this);
    DTPickerRemDate[i]->setObjectName(u"DTPickerRemDate(%1)"_s.arg(i));
    DTPickerRemDate[i]->setDisplayFormat(u"dd/MM/yyyy"_s);
    DTPickerRemDate[i]->setCalendarPopup(true);
    MaskEdBoxTik[i] = new MaskEdBox(this);
    MaskEdBoxTik[i]->setObjectName(u"MaskEdBoxTik(%1)"_s.arg(i));
    MaskEdBoxTik[i]->setMask(u"##-#####-##-#"_s);
    // From 00 to 99 covers every two-digit code. These texts are set before the boxes are linked
    // below, so the first does not overwrite the second.
    TextAimda[i] = new QLineEdit(i == 0 ? u"00"_s : u"99"_s, this);
    TextAimda[i]->setObjectName(u"TextAimda(%1)"_s.arg(i));
    TextAimda[i]->setMaxLength(2);
    grid->addWidget(new QLabel(dateCaptions[i], this), i, 0);
    grid->addWidget(DTPickerRemDate[i], i, 1);
    grid->addWidget(new QLabel(tikCaptions[i], this), i, 2);
    grid->addWidget(MaskEdBoxTik[i], i, 3);
    grid->addWidget(new QLabel(aimdaCaptions[i], this), i, 4);
    grid->addWidget(TextAimda[i], i, 5);
  }
  ComboOrderBy = new QComboBox(this);
  ComboOrderBy->setObjectName(u"ComboOrderBy"_s);
  // Command1Click reads the first position as ordering by workstation, so the order of these
  // entries carries meaning.
  ComboOrderBy->addItems({u"עמדה + תאריך"_s, u"תאריך"_s});
  grid->addWidget(new QLabel(u"מיין/ליפ :"_s, this), 2, 0);
  grid->addWidget(ComboOrderBy, 2, 1);
  layout->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  Command1 = new QPushButton(u"הפק דו\"ח"_s, this);
  Command1->setObjectName(u"Command1"_s);
  CmdPrint = new QPushButton(u"הדפסה"_s, this);
  CmdPrint->setObjectName(u"CmdPrint"_s);
  // Stays off until a cut has been built, as before that there is neither a title nor a recordset
  // to print.
  CmdPrint->setEnabled(false);
  Command4 = new QPushButton(u"כניסה לתיק"_s, this);
  Command4->setObjectName(u"Command4"_s);
  Command2 = new QPushButton(u"ביטול"_s, this);
  Command2->setObjectName(u"Command2"_s);
  for (QPushButton* b : {Command1, CmdPrint, Command4, Command2}) buttons->addWidget(b);
  buttons->addStretch(1);
  layout->addLayout(buttons);

  // The field names must exist in HODAOT_TO_AIMDA. The remark comes first, and the header setting
  // below refers to it as section 0 when it gives it the spare width.
  DataRemarks2 = new RecordsetModel({{u"REM"_s, u"הערה"_s, {}},
                                     {u"TIK_NUM"_s, u"מס' תיק"_s, u"00-00000-00-0"_s},
                                     {u"REM_TIME"_s, u"זמן"_s, u"hh:mm"_s},
                                     {u"REM_DATE"_s, u"תאריך"_s, u"dd/MM/yyyy"_s},
                                     {u"H_Z"_s, u"ח/ז"_s, {}},
                                     {u"AIMDA_NUM"_s, u"עמדה"_s, {}}},
                                    this);
  DBGridRemarks2 = new QTableView(this);
  DBGridRemarks2->setObjectName(u"DBGridRemarks2"_s);
  DBGridRemarks2->setModel(DataRemarks2);
  SetUpReadOnlyGrid(DBGridRemarks2);
  DBGridRemarks2->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  layout->addWidget(new QLabel(u"כל ההערות"_s, this));
  layout->addWidget(DBGridRemarks2, 1);

  // Typing a lower bound sets the upper one to it until the upper box is edited.
  connect(MaskEdBoxTik[0], &QLineEdit::textChanged, this, [this](const QString& t) { MaskEdBoxTik[1]->setText(t); });
  connect(TextAimda[0], &QLineEdit::textChanged, this, [this](const QString& t) { TextAimda[1]->setText(t); });
  MaskEdBoxTik[0]->setBoxText(u"00-00000-00-0"_s);
  // Comes after the lower box, whose change is copied into this one; the other way round the upper
  // bound would end as zeros.
  MaskEdBoxTik[1]->setBoxText(u"99-99999-99-9"_s);

  FieldNavigation* nav = FieldNavigation::Install(this);
  // A workstation code is checked as soon as its box is left, so the user sees the normalised code
  // before building the report.
  connect(nav, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    for (QLineEdit* box : TextAimda)
      if (field == box) checkAimda(box);
  });
  connect(Command1, &QPushButton::clicked, this, &FormReportRemarks2::Command1Click);
  connect(CmdPrint, &QPushButton::clicked, this, &FormReportRemarks2::CmdPrintClick);
  connect(Command4, &QPushButton::clicked, this, &FormReportRemarks2::Command4Click);
  // A double click first makes its row the current one, so the same handler opens the file that
  // was clicked.
  connect(DBGridRemarks2, &QTableView::doubleClicked, this, &FormReportRemarks2::Command4Click);
  connect(Command2, &QPushButton::clicked, this, &QWidget::close);
  resize(900, 560);
  PlaceAtTopCentre(this);
}

// On success the box is rewritten with the code as readCode returns it, so the cut gets that form
// and not the raw typing. On failure the focus returns to the box and the caller learns of it
// through false. It serves both the leaving of a box and the start of a report.
bool FormReportRemarks2::checkAimda(QLineEdit* box) {
  if (const std::optional<QString> code = readCode(box->text(), 2)) {
    box->setText(*code);
    return true;
  }
  MsgRtl(u"ערך מספר לא חוקי! נסה שוב."_s, u"מס' עמדה"_s, msg::Information);
  FocusBackSelected(box);
  return false;
}

void FormReportRemarks2::Command1Click() {
  // Checked again here, because the report must not depend on the boxes having been left first.
  // The first bad box ends the click, so one message appears at a time.
  for (QLineEdit* box : TextAimda)
    if (!checkAimda(box)) return;
  // Equal dates pass and give the remarks of that one day. File and workstation bounds are not
  // compared: reversed ones simply match nothing and leave the grid empty.
  if (DTPickerRemDate[0]->date() > DTPickerRemDate[1]->date()) {
    MsgRtl(u"תאריך ההתחלה מאוחר מתאריך הסיום, נסה שוב."_s, u"תאריך שגוי"_s, msg::Exclamation);
    return;
  }
  RemarksCut cut;
  cut.fromDate = DTPickerRemDate[0]->date();
  cut.toDate = DTPickerRemDate[1]->date();
  cut.fromTik = MaskEdBoxTik[0]->boxText();
  cut.toTik = MaskEdBoxTik[1]->boxText();
  cut.fromAimda = TextAimda[0]->text();
  cut.toAimda = TextAimda[1]->text();
  cut.byAimda = ComboOrderBy->currentIndex() == 0;
  // Kept as members so that printing later uses the title of this cut, even when the boxes have
  // been changed since.
  TitleStr = RemarksCutTitle(cut);
  OrderByStr = RemarksCutOrder(cut);
  // The grid lets go of the old rows before the table is replaced.
  DataRemarks2->setRecordset(Recordset());
  // Building and reading back form one reported step: if the table cannot be rebuilt, the grid is
  // not loaded from it. The ASC in the query attaches to the last field; the others ascend by
  // default.
  if (!runReported([&] {
        BuildRemarksCut(cut);
        DataRemarks2->setRecordset(OpenQuery(ctx().paths.LocalMdbPath,
                                             u"SELECT * FROM HODAOT_TO_AIMDA ORDER BY %1 ASC"_s.arg(OrderByStr)));
      }))
    return;
  // Selecting the first row gives the open-file button a target straight away.
  if (DataRemarks2->rowCount() > 0) DBGridRemarks2->setCurrentIndex(DataRemarks2->index(0, 0));
  // Reached for a cut without rows too, which can then be printed as an empty report.
  CmdPrint->setEnabled(true);
}

void FormReportRemarks2::CmdPrintClick() {
  // The rows the window shows: the workstation's table may hold another cut since (the file
  // card fills it with one file's remarks when it prints them).
  runReported([this] { ShowReport(RemarksTableReport(TitleStr, DataRemarks2->recordset()), this); });
}

void FormReportRemarks2::Command4Click() {
  if (DataRemarks2->rowCount() == 0) return;
  const QModelIndex index = DBGridRemarks2->currentIndex();
  // Falls back to the first row when none is current; the check above guarantees that it exists.
  const int row = index.isValid() ? index.row() : 0;
  const QString tik = DataRemarks2->recordsetAt(row).text(u"TIK_NUM"_s);
  // A remark without a file number has nothing to open.
  if (tik.isEmpty()) return;
  // The file window is looked up by name, so this form does not depend on its class. When no such
  // window is registered, the click does nothing.
  if (WindowRegistry::has(u"FormTQuery2"_s)) WindowRegistry::open(u"FormTQuery2"_s, WindowRequest{this, {}, tik});
}

}  // namespace gvia
