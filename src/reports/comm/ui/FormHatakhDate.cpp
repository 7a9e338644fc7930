/*
 * Collects a date range and filters in one window and runs one of two reports with them, chosen by
 * SogDokh. ShowForNotices and ShowForMovements set that mode and swap the frames; until SogDokh
 * holds one of their values, CmdFilterClick checks the dates and does nothing more. The click
 * copies the controls into a cut and takes one of two paths. Notices go straight to the report
 * preview, while movements are first gathered by FillDohByTnhsh under a progress bar and then
 * shown in FormDohByTnhsh.
 */
#include "reports/comm/ui/FormHatakhDate.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/input/InputChecks.h"
#include "core/results/ui/FillComboKodTnua.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickerButton.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "reports/comm/DateRangeReports.h"
#include "revaluation/ui/FormDohByTnhsh.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// A date box read by the one rule of typed dates, as leaving it writes it.
QDate dateOf(const QString& text) { return readTypedDate(text).value_or(QDate()); }

}  // namespace

// Builds the controls of both reports at once; the openers later hide the frames that do not
// apply. The order of the steps matters in places: the boxes get their starting values around the
// connections that copy a lower bound to an upper one, and the lists are filled before their pairs
// are linked.
FormHatakhDate::FormHatakhDate(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormHatakhDate"_s);
  setWindowTitle(u"סינון לפי תאריך"_s);
  setLayoutDirection(Qt::RightToLeft);
  // Today stands in when the login carries no valid working date, so the calendars and the upper
  // date box have a real day to start from.
  const QDate work = ctx().login.WorkDate.isValid() ? ctx().login.WorkDate : QDate::currentDate();
  auto* layout = new QVBoxLayout(this);
  auto* dates = new QGridLayout;
  const QString dateLabels[2] = {u"מתאריך :"_s, u"עד תאריך :"_s};
  for (int i = 0; i < 2; ++i) {
    MyMaskEdBox[i] = new MaskEdBox(this);
    MyMaskEdBox[i]->setObjectName(u"MyMaskEdBox(%1)"_s.arg(i));
    MyMaskEdBox[i]->setMask(u"##/##/####"_s);
    MyMaskEdBox[i]->setFormat(u"dd/MM/yyyy"_s);
    ToolbarDate[i] = new QToolButton(this);
    ToolbarDate[i]->setObjectName(u"ToolbarDate(%1)"_s.arg(i));
    MarkPickerButton(ToolbarDate[i], u"לוח שנה"_s);
    ToolbarDate[i]->setCheckable(true);
    MonthViewDiary[i] = new QCalendarWidget(this);
    MonthViewDiary[i]->setObjectName(u"MonthViewDiary(%1)"_s.arg(i));
    MonthViewDiary[i]->setSelectedDate(work);
    MonthViewDiary[i]->hide();
    dates->addWidget(new QLabel(dateLabels[i], this), 0, 3 * i);
    dates->addWidget(MyMaskEdBox[i], 0, 3 * i + 1);
    dates->addWidget(ToolbarDate[i], 0, 3 * i + 2);
    dates->addWidget(MonthViewDiary[i], 1, 3 * i, 1, 3);
    // The lambda takes i by value, as the loop variable is gone by the time the button is clicked.
    connect(ToolbarDate[i], &QToolButton::clicked, this, [this, i] { toggleCalendar(i); });
    connect(MonthViewDiary[i], &QCalendarWidget::clicked, this, [this, i](const QDate& d) {
      MyMaskEdBox[i]->setText(d.toString(u"dd/MM/yyyy"_s));
      MonthViewDiary[i]->hide();
    });
  }
  // The upper date alone starts filled; the lower one is left for the user to enter.
  MyMaskEdBox[1]->setText(work.toString(u"dd/MM/yyyy"_s));
  layout->addLayout(dates);

  auto* tik = new QHBoxLayout;
  CheckByTik = new QCheckBox(u"לפי מס. תיק "_s, this);
  CheckByTik->setObjectName(u"CheckByTik"_s);
  tik->addWidget(CheckByTik);
  const QString tikLabels[2] = {u"מ תיק :"_s, u"עד תיק :"_s};
  for (int i = 0; i < 2; ++i) {
    MaskEdBoxTik[i] = new MaskEdBox(this);
    MaskEdBoxTik[i]->setObjectName(u"MaskEdBoxTik(%1)"_s.arg(i));
    MaskEdBoxTik[i]->setMask(u"##-#####-##-#"_s);
    tik->addWidget(new QLabel(tikLabels[i], this));
    tik->addWidget(MaskEdBoxTik[i]);
  }
  // A change of the lower file number is copied over the upper one, including an upper bound typed
  // earlier, so entering one number selects one file. A wider range needs the upper box filled
  // last.
  connect(MaskEdBoxTik[0], &QLineEdit::textChanged, this, [this](const QString& t) { MaskEdBoxTik[1]->setText(t); });
  MaskEdBoxTik[0]->setBoxText(u"00-00000-00-0"_s);
  // Has to follow the lower box's start value: the connection above would otherwise overwrite the
  // nines with zeros, and the range would shrink from all numbers to one.
  MaskEdBoxTik[1]->setBoxText(u"99-99999-99-9"_s);
  layout->addLayout(tik);

  // The notices' frames.
  FrameSogHodaa = new QGroupBox(u"סוג הודעות"_s, this);
  FrameSogHodaa->setObjectName(u"FrameSogHodaa"_s);
  auto* sog = new QHBoxLayout(FrameSogHodaa);
  ComboHodaa = new QComboBox(FrameSogHodaa);
  ComboHodaa->setObjectName(u"ComboHodaa"_s);
  // The position in this list is what CmdFilterClick passes on as cut.kind, so inserting or
  // reordering entries changes the meaning of the choice.
  ComboHodaa->addItems({u"כל ההודעות"_s, u"מס\"בים (כסף שהועבר לבנק) בלבד"_s, u"כל ההודעות  חוץ מ- מס\"בים"_s});
  ComboHodaa->setCurrentIndex(1);
  sog->addWidget(new QLabel(u"בחר סוג הודעות :"_s, FrameSogHodaa));
  sog->addWidget(ComboHodaa, 1);
  layout->addWidget(FrameSogHodaa);

  FrameMasavBank = new QGroupBox(u"פרטי חשבון בנק מס\"ב"_s, this);
  FrameMasavBank->setObjectName(u"FrameMasavBank"_s);
  auto* bank = new QHBoxLayout(FrameMasavBank);
  // Both buttons share FrameMasavBank as parent, which makes them exclude each other. The report
  // reads the second one alone, as cut.byBank.
  OptionBankMasav[0] = new QRadioButton(u"בכל החשבונות"_s, FrameMasavBank);
  OptionBankMasav[1] = new QRadioButton(u"רק לחשבון בנק :"_s, FrameMasavBank);
  for (int i = 0; i < 2; ++i) OptionBankMasav[i]->setObjectName(u"OptionBankMasav(%1)"_s.arg(i));
  OptionBankMasav[0]->setChecked(true);
  // The starting zeros fill the maximum length, three for the branch and ten for the account, and
  // match the patterns given to CheckNumberField when the boxes are left.
  TextSnif = new QLineEdit(u"000"_s, FrameMasavBank);
  TextSnif->setObjectName(u"TextSnif"_s);
  TextSnif->setMaxLength(3);
  TextBank = new QLineEdit(u"0000000000"_s, FrameMasavBank);
  TextBank->setObjectName(u"TextBank"_s);
  TextBank->setMaxLength(10);
  bank->addWidget(OptionBankMasav[0]);
  bank->addWidget(OptionBankMasav[1]);
  bank->addWidget(new QLabel(u"סניף"_s, FrameMasavBank));
  bank->addWidget(TextSnif);
  bank->addWidget(new QLabel(u"-"_s, FrameMasavBank));
  bank->addWidget(new QLabel(u"מס. חשבון"_s, FrameMasavBank));
  bank->addWidget(TextBank);
  layout->addWidget(FrameMasavBank);

  FrameAiroa = new QGroupBox(u"         לפי קוד אירוע"_s, this);
  FrameAiroa->setObjectName(u"FrameAiroa"_s);
  auto* airoa = new QHBoxLayout(FrameAiroa);
  CheckAiroa = new QCheckBox(FrameAiroa);
  CheckAiroa->setObjectName(u"CheckAiroa"_s);
  airoa->addWidget(CheckAiroa);
  const QString airoaLabels[2] = {u"מקוד :"_s, u"עד קוד :"_s};
  for (int i = 0; i < 2; ++i) {
    ComboAiroa[i] = new QComboBox(FrameAiroa);
    ComboAiroa[i]->setObjectName(u"ComboAiroa(%1)"_s.arg(i));
    airoa->addWidget(new QLabel(airoaLabels[i], FrameAiroa));
    airoa->addWidget(ComboAiroa[i], 1);
  }
  layout->addWidget(FrameAiroa);

  // The account movements' frame.
  FrameTnuaotTnhsh = new QGroupBox(u"מאפיינים בתנועות מדף חשבון"_s, this);
  FrameTnuaotTnhsh->setObjectName(u"FrameTnuaotTnhsh"_s);
  auto* tn = new QGridLayout(FrameTnuaotTnhsh);
  CheckByIdZociOrHiav = new QCheckBox(u"לפי מספר מזהה של :"_s, FrameTnuaotTnhsh);
  CheckByIdZociOrHiav->setObjectName(u"CheckByIdZociOrHiav"_s);
  ComboIdZociHiav = new QComboBox(FrameTnuaotTnhsh);
  ComboIdZociHiav->setObjectName(u"ComboIdZociHiav"_s);
  // The entry's position goes out as cut.idOf, 0 for the creditor and 1 for the debtor, and its
  // text as cut.idOfCaption, so the order here must stay in step with the report.
  ComboIdZociHiav->addItems({u"הזוכה"_s, u"החייב"_s});
  TextId = new QLineEdit(FrameTnuaotTnhsh);
  TextId->setObjectName(u"TextId"_s);
  CheckHiov = new QCheckBox(u"תנועות \"חיוב\""_s, FrameTnuaotTnhsh);
  CheckHiov->setObjectName(u"CheckHiov"_s);
  // Debits and credits both start checked, so the first run leaves out neither kind.
  CheckHiov->setChecked(true);
  CheckZecoi = new QCheckBox(u"תנועות \"זיכוי\""_s, FrameTnuaotTnhsh);
  CheckZecoi->setObjectName(u"CheckZecoi"_s);
  CheckZecoi->setChecked(true);
  tn->addWidget(CheckByIdZociOrHiav, 0, 0);
  tn->addWidget(ComboIdZociHiav, 0, 1);
  tn->addWidget(new QLabel(u"מספר מזהה :"_s, FrameTnuaotTnhsh), 0, 2);
  tn->addWidget(TextId, 0, 3);
  tn->addWidget(CheckHiov, 1, 0);
  tn->addWidget(CheckZecoi, 1, 1);
  tn->addWidget(new QLabel(u"סוג תנועות בדף חשבון :"_s, FrameTnuaotTnhsh), 2, 0);
  const QString codeLabels[2] = {u"מ- קוד :"_s, u"עד קוד :"_s};
  for (int i = 0; i < 2; ++i) {
    ComboZecoiCodes[i] = new QComboBox(FrameTnuaotTnhsh);
    ComboZecoiCodes[i]->setObjectName(u"ComboZecoiCodes(%1)"_s.arg(i));
    tn->addWidget(new QLabel(codeLabels[i], FrameTnuaotTnhsh), 3, 2 * i);
    tn->addWidget(ComboZecoiCodes[i], 3, 2 * i + 1);
  }
  layout->addWidget(FrameTnuaotTnhsh);

  auto* buttons = new QHBoxLayout;
  CmdFilter = new QPushButton(u"הצג"_s, this);
  CmdFilter->setObjectName(u"CmdFilter"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  buttons->addWidget(CmdFilter);
  buttons->addWidget(CmdCancel);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  ProgressBar1->hide();
  layout->addWidget(ProgressBar1);

  runReported([this] {
    const Recordset codes = OpenQuery(ctx().paths.KontMdbPath, u"SELECT CODE, NAME FROM AIROA ORDER BY CODE ASC"_s);
    for (QComboBox* box : ComboAiroa) {
      // An entry reads "code - name", with 0000 for a missing code. CmdFilterClick hands the whole
      // text over as the bound, not the code alone, so this format is part of what the report
      // receives.
      for (const QVariantList& r : codes.rows())
        box->addItem((r.value(0).isNull() ? u"0000"_s : r.value(0).toString()) + u" - "_s + r.value(1).toString());
    }
    // The first and last entries are chosen as the bounds, which spans the whole list, as the
    // codes were read in ascending order. With no codes both boxes stay without a selection and
    // their text is empty.
    if (codes.recordCount() > 0) {
      ComboAiroa[0]->setCurrentIndex(0);
      ComboAiroa[1]->setCurrentIndex(ComboAiroa[1]->count() - 1);
    }
    for (QComboBox* box : ComboZecoiCodes) FillComboKodTnua(box);
    if (ComboZecoiCodes[0]->count() > 0) {
      ComboZecoiCodes[0]->setCurrentIndex(0);
      ComboZecoiCodes[1]->setCurrentIndex(ComboZecoiCodes[1]->count() - 1);
    }
  });
  // A choice in the first list of a pair moves the second to the same entry.
  connect(ComboAiroa[0], &QComboBox::activated, ComboAiroa[1], &QComboBox::setCurrentIndex);
  // The activated signal comes from a user's choice and not from setCurrentIndex in code, so the
  // starting range set above is not affected by the link. Choosing in the second list leaves the
  // first alone, which is how a range wider than one code is made.
  connect(ComboZecoiCodes[0], &QComboBox::activated, ComboZecoiCodes[1], &QComboBox::setCurrentIndex);
  for (QCheckBox* c : {CheckByTik, CheckAiroa, CheckByIdZociOrHiav})
    connect(c, &QCheckBox::toggled, this, &FormHatakhDate::applyChecks);
  // The boxes start unchecked and emit nothing until they are toggled, so the dependent fields are
  // brought in line once by hand.
  applyChecks();

  FieldNavigation* nav = FieldNavigation::Install(this);
  // Each box is checked as the user leaves it: dates by CheckDateField, the branch and the account
  // by CheckNumberField with their zero patterns.
  connect(nav, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    for (MaskEdBox* box : MyMaskEdBox)
      if (field == box) CheckDateField(box);
    if (field == TextBank) CheckNumberField(TextBank, u"0000000000"_s);
    if (field == TextSnif) CheckNumberField(TextSnif, u"000"_s);
  });
  connect(CmdFilter, &QPushButton::clicked, this, &FormHatakhDate::CmdFilterClick);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  PlaceAtTopCentre(this);
}

// Changes what can be edited, not what is entered. The values of a disabled field stay and still
// travel in the cut, next to the flag that tells whether the filter was asked for.
void FormHatakhDate::applyChecks() {
  for (MaskEdBox* b : MaskEdBoxTik) b->setEnabled(CheckByTik->isChecked());
  for (QComboBox* c : ComboAiroa) c->setEnabled(CheckAiroa->isChecked());
  ComboIdZociHiav->setEnabled(CheckByIdZociOrHiav->isChecked());
  TextId->setEnabled(CheckByIdZociOrHiav->isChecked());
}

void FormHatakhDate::toggleCalendar(int i) {
  MonthViewDiary[i]->setVisible(!MonthViewDiary[i]->isVisible());
  // The state is taken from the calendar and not from the click. Choosing a day hides the calendar
  // without touching the button, so a click's own flip of the checked state cannot be relied on to
  // match.
  ToolbarDate[i]->setChecked(MonthViewDiary[i]->isVisible());
}

void FormHatakhDate::ShowForNotices() {
  // CmdFilterClick compares against this exact text to choose the report.
  SogDokh = u"Hodaot"_s;
  for (QWidget* f : {FrameSogHodaa, FrameMasavBank, FrameAiroa}) f->show();
  FrameTnuaotTnhsh->hide();
  show();
  raise();
  // Focus is given after show, so the user can type the lower date at once, and the selection lets
  // typing replace what a previous use left there.
  MyMaskEdBox[0]->setFocus();
  MyMaskEdBox[0]->selectAll();
}

// Counterpart of ShowForNotices: the date and file-number controls lie outside the swapped frames
// and serve both reports, keeping their values when the window changes mode.
void FormHatakhDate::ShowForMovements() {
  for (QWidget* f : {FrameSogHodaa, FrameMasavBank, FrameAiroa}) f->hide();
  FrameTnuaotTnhsh->show();
  show();
  raise();
  SogDokh = u"Zecoi"_s;
}

// Both dates must be readable before anything runs; the first bad one gets a message and the
// focus, and ends the click. The order of the two dates is not compared here. Past that point the
// mode decides which cut is filled.
void FormHatakhDate::CmdFilterClick() {
  const QDate from = dateOf(MyMaskEdBox[0]->text());
  if (!from.isValid()) {
    MsgBox(u" תאריך שגוי,נסה שוב!"_s, msg::OkOnly);
    FocusBackSelected(MyMaskEdBox[0]);
    return;
  }
  // The to-date goes into the report as a date, so it is checked too.
  const QDate to = dateOf(MyMaskEdBox[1]->text());
  if (!to.isValid()) {
    MsgBox(u" תאריך שגוי,נסה שוב!"_s, msg::OkOnly);
    FocusBackSelected(MyMaskEdBox[1]);
    return;
  }
  const QDate work = ctx().login.WorkDate.isValid() ? ctx().login.WorkDate : QDate::currentDate();
  if (SogDokh == u"Hodaot"_s) {
    NoticesCut cut;
    cut.from = from;
    cut.to = to;
    cut.byTik = CheckByTik->isChecked();
    // The file numbers are read through boxText, the counterpart of the setBoxText that gave them
    // their start values.
    cut.tikFrom = MaskEdBoxTik[0]->boxText();
    cut.tikTo = MaskEdBoxTik[1]->boxText();
    cut.kind = ComboHodaa->currentIndex();
    cut.byBank = OptionBankMasav[1]->isChecked();
    cut.account = TextBank->text();
    cut.branch = TextSnif->text();
    cut.byAiroa = CheckAiroa->isChecked();
    cut.airoaFrom = ComboAiroa[0]->currentText();
    cut.airoaTo = ComboAiroa[1]->currentText();
    // The report is built inside runReported together with its preview, so a failure in either is
    // handled in one place. Here work is the date given to the report, apart from the range.
    runReported([&] { ShowReport(NoticesReport(cut, work), this); });
  } else if (SogDokh == u"Zecoi"_s) {
    TransactionsCut cut;
    cut.from = from;
    cut.to = to;
    cut.codeFrom = ComboZecoiCodes[0]->currentText();
    cut.codeTo = ComboZecoiCodes[1]->currentText();
    cut.byId = CheckByIdZociOrHiav->isChecked();
    cut.idOf = ComboIdZociHiav->currentIndex();
    cut.idOfCaption = ComboIdZociHiav->currentText();
    cut.id = TextId->text();
    cut.credits = CheckZecoi->isChecked();
    cut.debits = CheckHiov->isChecked();
    cut.byTik = CheckByTik->isChecked();
    cut.tikFrom = MaskEdBoxTik[0]->boxText();
    cut.tikTo = MaskEdBoxTik[1]->boxText();
    TransactionsResult result;
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // The result stays outside the lambda because the code below needs its counts; ok tells
    // whether they can be used.
    const bool ok = runReported([&] {
      result = FillDohByTnhsh(cut, [this](int done, int total) {
        // The total is known to the filling code alone, so the maximum is set on each call, before
        // the value, which must lie within it.
        ProgressBar1->setMaximum(total);
        ProgressBar1->setValue(done);
      });
    });
    // Hidden before the outcome is looked at, so the bar goes away after a failure as well.
    ProgressBar1->hide();
    // After a failure the result still has its starting values, which must not be taken for an
    // empty report.
    if (!ok) return;
    if (result.rows == 0) {
      MsgRtl(u"אין כל תוצאות !"_s, u"דו'ח"_s, msg::Critical);
      // A viewer that is already open is refreshed even with no rows, so it does not go on showing
      // an earlier run. None is created for an empty result.
      if (FormDohByTnhsh* viewer = loadedForm<FormDohByTnhsh>()) viewer->Refresh();
      return;
    }
    // What the report cut is told over this window before the report stands in front of it:
    // told after, its answer would bring this window back over the report.
    if (result.cutValues > 0)
      MsgRtl(u"%1 ערכים ארוכים מרוחב העמודה שלהם נקטעו בטבלת הדו\"ח."_s.arg(result.cutValues),
             u"דו\"ח תנועות מדף חשבון"_s, msg::Information);
    // Looked up again after the message. An open viewer is reloaded, while a new one is first
    // created here, after the rows have been gathered.
    FormDohByTnhsh* viewer = loadedForm<FormDohByTnhsh>();
    if (viewer) viewer->Refresh();
    else viewer = formInstance<FormDohByTnhsh>();
    // The title is built from the same cut as the rows, so it describes the filters of this run
    // even for a viewer that was open before.
    viewer->LabelReportTitle->setText(TransactionsTitle(cut));
    viewer->show();
    viewer->raise();
  }
}

}  // namespace gvia
