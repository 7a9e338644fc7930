/*
 * Asks for a date range and shows one client report for it. The constructor builds the fields and
 * sets both dates to the working date, Preset then supplies the kind and the client, and OK turns
 * the typed dates into a report and closes the window once it was shown. Preset has to come before
 * OK, because without a known kind OK only closes the window.
 */
#include "reports/internal/ui/FormPreLakohRprt.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/input/InputChecks.h"
#include "core/input/NumberText.h"
#include "core/ui/DateCalendar.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickerButton.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "reports/internal/LakohReports.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {
// Fits the mask ##/##/####, with day and month always in two digits: 5 March 2024 is written
// 05/03/2024.
const QString kDateFormat = u"dd/MM/yyyy"_s;
}

FormPreLakohRprt::FormPreLakohRprt(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormPreLakohRprt"_s);
  setWindowTitle(u"בחירת טווח תאריך  לדו\"ח לקוח"_s);
  setLayoutDirection(Qt::RightToLeft);
  // Closing destroys the window, so it must be created with new, and a pointer to it must not be
  // used after close.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  LabelLakohTitle = new QLabel(u"דו\"ח תשלומים (מ/ל) לקוח"_s, this);
  LabelLakohTitle->setObjectName(u"LabelLakohTitle"_s);
  LabelLakohTitle->setAlignment(Qt::AlignCenter);
  QFont titleFont = LabelLakohTitle->font();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
  LabelLakohTitle->setFont(titleFont);
  layout->addWidget(LabelLakohTitle);
  auto* client = new QHBoxLayout;
  client->addWidget(new QLabel(u"לקוח :"_s, this));
  LabelLakoh = new QLabel(this);
  LabelLakoh->setObjectName(u"LabelLakoh"_s);
  client->addWidget(LabelLakoh, 1);
  layout->addLayout(client);

  auto* dates = new QGridLayout;
  const QString captions[] = {u"תנועות מתאריך :"_s, u"עד תאריך :"_s};
  // Index 0 is the start of the range and 1 its end, and CmdOkClick relies on that. Each pair
  // takes two grid rows, the fields in row 0 or 2 and the calendar across all three columns below
  // them in row 1 or 3.
  for (int i = 0; i < 2; ++i) {
    MyMaskEdBox[i] = new MaskEdBox(this);
    MyMaskEdBox[i]->setObjectName(u"MyMaskEdBox(%1)"_s.arg(i));
    MyMaskEdBox[i]->setMask(u"##/##/####"_s);
    MyMaskEdBox[i]->setFormat(kDateFormat);
    ToolbarDate[i] = new QToolButton(this);
    ToolbarDate[i]->setObjectName(u"ToolbarDate(%1)"_s.arg(i));
    MarkPickerButton(ToolbarDate[i], u"לוח שנה"_s);
    ToolbarDate[i]->setCheckable(true);
    MonthViewDiary[i] = new QCalendarWidget(this);
    MonthViewDiary[i]->setObjectName(u"MonthViewDiary(%1)"_s.arg(i));
    MonthViewDiary[i]->hide();
    // The index is captured by value, so each button keeps its own after the loop has ended.
    connect(ToolbarDate[i], &QToolButton::clicked, this, [this, i] { toggleCalendar(i); });
    connect(MonthViewDiary[i], &QCalendarWidget::clicked, this, [this, i](const QDate& d) { chooseDate(i, d); });
    dates->addWidget(new QLabel(captions[i], this), 2 * i, 0);
    dates->addWidget(MyMaskEdBox[i], 2 * i, 1);
    dates->addWidget(ToolbarDate[i], 2 * i, 2);
    dates->addWidget(MonthViewDiary[i], 2 * i + 1, 0, 1, 3);
  }
  layout->addLayout(dates);

  auto* buttons = new QHBoxLayout;
  CmdOk = new QPushButton(u"אישור"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  buttons->addWidget(CmdOk);
  buttons->addWidget(CmdCancel);
  layout->addLayout(buttons);
  connect(CmdOk, &QPushButton::clicked, this, &FormPreLakohRprt::CmdOkClick);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);

  FieldNavigation* navigation = FieldNavigation::Install(this);
  // The signal passes on whichever field was left; the check runs only when it is one of the two
  // date boxes.
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    for (MaskEdBox* box : MyMaskEdBox)
      if (field == box) CheckDateField(box);
  });

  PlaceAtTopCentre(this);
  for (int i = 0; i < 2; ++i) {
    // Pressing OK without typing gives a report of the working date alone.
    MyMaskEdBox[i]->setBoxText(ctx().login.WorkDate.toString(kDateFormat));
    MonthViewDiary[i]->setSelectedDate(ctx().login.WorkDate);
  }
}

// An unknown kind is stored as it is and leaves the title unchanged. The dates are not touched, so
// a second call on an open window keeps what was typed.
void FormPreLakohRprt::Preset(const QString& kind, const QString& lakohNum, const QString& clientCaption) {
  LakohRprtStr = kind;
  TmpLakohNum = lakohNum;
  if (const auto k = LakohReportKindOf(kind)) LabelLakohTitle->setText(LakohReportTitle(*k));
  LabelLakoh->setText(clientCaption);
  show();
  // A window that is already open may lie behind others, and show alone would not bring it
  // forward.
  raise();
  activateWindow();
}

void FormPreLakohRprt::CmdOkClick() {
  const auto kind = LakohReportKindOf(LakohRprtStr);
  if (!kind) {
    close();
    return;
  }
  const std::optional<QDate> from = readTypedDate(MyMaskEdBox[0]->text());
  const std::optional<QDate> to = readTypedDate(MyMaskEdBox[1]->text());
  // A box left empty or without a date would give a range that means nothing: the user is told
  // and the dialog stays.
  for (int i = 0; i < 2; ++i) {
    // The start is checked first, so with two bad dates the user is led to the start, and to the
    // end at the next OK. Past this loop both dates hold a value and can be dereferenced.
    if (!(i == 0 ? from : to)) {
      MsgRtl(u"יש להקליד תאריך חוקי"_s, u"הפקת דו'ח"_s, msg::Exclamation);
      MyMaskEdBox[i]->setFocus();
      return;
    }
  }
  // The client line printed on the report is the text Preset put in the label. When nothing was
  // shown, the window stays open with its dates for another try.
  const bool shown = runReported([&] {
    ShowReport(LakohReport(ctx().paths.MainMdbPath, *kind, TmpLakohNum, LabelLakoh->text(), *from, *to,
                           ctx().login.WorkDate));
  });
  if (shown) close();
}

void FormPreLakohRprt::toggleCalendar(int index) {
  ToggleDateCalendar(MyMaskEdBox[index], ToolbarDate[index], MonthViewDiary[index]);
}

// Reached by a mouse click on a day; the date preset by the constructor does not emit this signal.
void FormPreLakohRprt::chooseDate(int index, const QDate& date) {
  ChooseCalendarDate(MyMaskEdBox[index], ToolbarDate[index], MonthViewDiary[index], date);
}

}  // namespace gvia
