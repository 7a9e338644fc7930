/*
 * Builds a window with three reports on files by their proceedings and runs the one whose radio
 * button is on. The choice drives two places: showFrame shows that report's filter frame, and
 * Report reads the same buttons to pick its branch. Proceeding and status codes are collected by
 * the two add buttons as quoted, comma-separated text, which goes unchanged into the
 * ProceedingsDone request. The other two reports work in two steps, a build with a progress bar
 * and then a preview of its result, so a failed build must stop the run. Dates are checked when a
 * box is left and again in Report.
 */
#include "reports/comm/ui/FormTReportAlich.h"

#include <QAction>
#include <QApplication>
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
#include <QToolBar>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/input/InputChecks.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "reports/comm/ProceedingsReport.h"
#include "reports/internal/ui/ReportFilters.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// A date box read by the one rule of typed dates, as leaving it writes it.
QDate dateOf(const MaskEdBox* box) { return readTypedDate(box->text()).value_or(QDate()); }

}  // namespace

// Widgets come first, then the lists, then the start state. The handlers use member pointers that
// are filled in along the way, so a signal that can fire during construction must be connected
// after the widgets it touches exist.
FormTReportAlich::FormTReportAlich(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormTReportAlich"_s);
  setWindowTitle(u"דו\"ח תיקים לפי פעולות"_s);
  setLayoutDirection(Qt::RightToLeft);
  // Today's date stands in when the login has no valid work date. Report repeats the same rule for
  // the date it hands to the reports.
  const QDate work = ctx().login.WorkDate.isValid() ? ctx().login.WorkDate : QDate::currentDate();
  auto* layout = new QVBoxLayout(this);
  OptionAlichDo = new QRadioButton(u"א)  סוגי הליכים שנעשו בתיקים"_s, this);
  OptionAlichDo->setObjectName(u"OptionAlichDo"_s);
  OptionAlichDoNot = new QRadioButton(u"ב)  סוגי הליכים שלא נעשו בתיקים"_s, this);
  OptionAlichDoNot->setObjectName(u"OptionAlichDoNot"_s);
  OptionTiksNoPeolot = new QRadioButton(u"ג) תיקים שלא נעשה בהם פעולה מ-תקופה"_s, this);
  OptionTiksNoPeolot->setObjectName(u"OptionTiksNoPeolot"_s);
  // Checked before the toggled signals are connected below. showFrame uses the three frames, which
  // do not exist yet, so a signal at this point would reach it through unset pointers.
  OptionAlichDo->setChecked(true);
  // The three share this window as parent, which makes Qt treat them as one exclusive set. A
  // switch toggles two buttons, so showFrame runs twice; it just reads states, so the second run
  // changes nothing.
  for (QRadioButton* r : {OptionAlichDo, OptionAlichDoNot, OptionTiksNoPeolot}) {
    layout->addWidget(r);
    connect(r, &QRadioButton::toggled, this, &FormTReportAlich::showFrame);
  }
  // Boxes 0 and 1 are the from and to dates of the first report, 2 and 3 those of the second;
  // datesOk and Report rely on this pairing. They start as children of the window and move into a
  // frame when its layout takes them.
  for (int i = 0; i < 4; ++i) {
    MyMaskEdBox[i] = new MaskEdBox(this);
    MyMaskEdBox[i]->setObjectName(u"MyMaskEdBox(%1)"_s.arg(i));
    MyMaskEdBox[i]->setMask(u"##/##/####"_s);
    MyMaskEdBox[i]->setFormat(u"dd/MM/yyyy"_s);
    MyMaskEdBox[i]->setText(work.toString(u"dd/MM/yyyy"_s));
  }

  FrameAlichDo = new QGroupBox(this);
  FrameAlichDo->setObjectName(u"FrameAlichDo"_s);
  auto* a = new QGridLayout(FrameAlichDo);
  a->addWidget(new QLabel(u"נתבקש מ - תאריך :"_s, FrameAlichDo), 0, 0);
  a->addWidget(MyMaskEdBox[0], 0, 1);
  a->addWidget(new QLabel(u"עד תאריך :"_s, FrameAlichDo), 0, 2);
  a->addWidget(MyMaskEdBox[1], 0, 3);
  ComboAlichDo = new QComboBox(FrameAlichDo);
  ComboAlichDo->setObjectName(u"ComboAlichDo"_s);
  CmdAddAlichDo = new QPushButton(u"צרף"_s, FrameAlichDo);
  CmdAddAlichDo->setObjectName(u"CmdAddAlichDo"_s);
  TextAlichDo = new QLineEdit(FrameAlichDo);
  TextAlichDo->setObjectName(u"TextAlichDo"_s);
  ToolbarCAlich = ClearListBar(FrameAlichDo, u"ToolbarCAlich"_s, TextAlichDo);
  a->addWidget(new QLabel(u"בחר/י הליך ולחץ/י על צרף :"_s, FrameAlichDo), 1, 0);
  a->addWidget(ComboAlichDo, 1, 1, 1, 2);
  a->addWidget(CmdAddAlichDo, 1, 3);
  a->addWidget(new QLabel(u"רשימת הליכים נבחרים"_s, FrameAlichDo), 2, 0);
  a->addWidget(TextAlichDo, 2, 1, 1, 2);
  a->addWidget(ToolbarCAlich, 2, 3);
  auto* delivery = new QGroupBox(u"         האם יש להתיחס למסירה/החלטה של ההליך (כן/לא) ?"_s, FrameAlichDo);
  auto* d = new QHBoxLayout(delivery);
  CheckMesira = new QCheckBox(delivery);
  CheckMesira->setObjectName(u"CheckMesira"_s);
  // Their parent is the inner group box, so these two exclude each other without touching the
  // report choice at the top.
  OptionMsira[0] = new QRadioButton(u"הליך שיש בו מסירה/תגובה"_s, delivery);
  OptionMsira[1] = new QRadioButton(u"הליך שאין בו מסירה/תגובה"_s, delivery);
  for (int i = 0; i < 2; ++i) OptionMsira[i]->setObjectName(u"OptionMsira(%1)"_s.arg(i));
  OptionMsira[0]->setChecked(true);
  d->addWidget(CheckMesira);
  d->addWidget(OptionMsira[0]);
  d->addWidget(OptionMsira[1]);
  a->addWidget(delivery, 3, 0, 1, 4);
  auto* status = new QGroupBox(u"         האם יש להתייחס לסטטוס הליך ?"_s, FrameAlichDo);
  auto* s = new QGridLayout(status);
  CheckStatus = new QCheckBox(status);
  CheckStatus->setObjectName(u"CheckStatus"_s);
  ComboStatus = new QComboBox(status);
  ComboStatus->setObjectName(u"ComboStatus"_s);
  CmdStatus = new QPushButton(u"צרף"_s, status);
  CmdStatus->setObjectName(u"CmdStatus"_s);
  TextStatus = new QLineEdit(status);
  TextStatus->setObjectName(u"TextStatus"_s);
  ToolbarStatus = ClearListBar(status, u"ToolbarStatus"_s, TextStatus);
  s->addWidget(CheckStatus, 0, 0);
  s->addWidget(new QLabel(u"בחר/י סטטוס ולחץ/י על צרף :"_s, status), 0, 1);
  s->addWidget(ComboStatus, 0, 2);
  s->addWidget(CmdStatus, 0, 3);
  s->addWidget(new QLabel(u"רשימת הליכים נבחרים"_s, status), 1, 1);
  s->addWidget(TextStatus, 1, 2);
  s->addWidget(ToolbarStatus, 1, 3);
  a->addWidget(status, 4, 0, 1, 4);
  layout->addWidget(FrameAlichDo);

  FrameAlichDoNot = new QGroupBox(this);
  FrameAlichDoNot->setObjectName(u"FrameAlichDoNot"_s);
  auto* b = new QGridLayout(FrameAlichDoNot);
  ComboAlichDoNot = new QComboBox(FrameAlichDoNot);
  ComboAlichDoNot->setObjectName(u"ComboAlichDoNot"_s);
  b->addWidget(new QLabel(u"נתבקש מ - תאריך :"_s, FrameAlichDoNot), 0, 0);
  b->addWidget(MyMaskEdBox[2], 0, 1);
  b->addWidget(new QLabel(u"עד תאריך :"_s, FrameAlichDoNot), 0, 2);
  b->addWidget(MyMaskEdBox[3], 0, 3);
  b->addWidget(new QLabel(u"בחר/י הליך :"_s, FrameAlichDoNot), 1, 0);
  b->addWidget(ComboAlichDoNot, 1, 1, 1, 3);
  layout->addWidget(FrameAlichDoNot);

  FrameTikimNoPeola = new QGroupBox(u"דו\"ח של תיקים שלא נעשתה בהם פעולה מ-תקופה "_s, this);
  FrameTikimNoPeola->setObjectName(u"FrameTikimNoPeola"_s);
  auto* c = new QHBoxLayout(FrameTikimNoPeola);
  ComboYears = new QComboBox(FrameTikimNoPeola);
  ComboYears->setObjectName(u"ComboYears"_s);
  // Item text is the number itself, from 0 up, and Report turns it back with toInt. The months
  // list works the same way.
  for (int i = 0; i <= 100; ++i) ComboYears->addItem(QString::number(i));
  ComboMonths = new QComboBox(FrameTikimNoPeola);
  ComboMonths->setObjectName(u"ComboMonths"_s);
  for (int i = 0; i <= 12; ++i) ComboMonths->addItem(QString::number(i));
  c->addWidget(new QLabel(u"עד :"_s, FrameTikimNoPeola));
  c->addWidget(ComboYears);
  c->addWidget(new QLabel(u"שנים , ו :"_s, FrameTikimNoPeola));
  c->addWidget(ComboMonths);
  c->addWidget(new QLabel(u"חודשים אחורה ."_s, FrameTikimNoPeola));
  c->addStretch(1);
  layout->addWidget(FrameTikimNoPeola);

  QAction* report = nullptr;
  QAction* end = nullptr;
  ToolbarReport = ReportToolbar(this, report, end);
  layout->addWidget(ToolbarReport);
  ProgressBar3 = new QProgressBar(this);
  ProgressBar3->setObjectName(u"ProgressBar3"_s);
  // Report shows the bar while the second or third report is being built; the first one has no
  // progress callback.
  ProgressBar3->hide();
  layout->addWidget(ProgressBar3);
  connect(report, &QAction::triggered, this, &FormTReportAlich::Report);

  // The result is not looked at, so construction goes on even when the lists could not be read.
  // The add handlers then find an empty combo and return.
  runReported([this] {
    const Recordset kinds = OpenQuery(
        ctx().paths.KontMdbPath, u"SELECT KOD_NUM_1, TEUR FROM TABLES1 WHERE TABLE_NUM = '0009' ORDER BY KOD_NUM_1 ASC"_s);
    // One query feeds two combos. CmdAddAlichDoClick cuts the code out of the entry by position,
    // so a change to this layout changes what it picks up.
    for (const QVariantList& r : kinds.rows()) {
      const QString item = r.value(0).toString() + u" - "_s + r.value(1).toString();
      ComboAlichDo->addItem(item);
      ComboAlichDoNot->addItem(item);
    }
    const Recordset statuses = OpenQuery(
        ctx().paths.KontMdbPath, u"SELECT KOD_NUM_1, TEUR FROM TABLES1 WHERE TABLE_NUM = '0011' ORDER BY KOD_NUM_1 ASC"_s);
    for (const QVariantList& r : statuses.rows())
      ComboStatus->addItem(r.value(0).toString() + u" - "_s + r.value(1).toString());
  });
  connect(CheckMesira, &QCheckBox::toggled, this, [this](bool on) {
    for (QRadioButton* r : OptionMsira) r->setEnabled(on);
  });
  connect(CheckStatus, &QCheckBox::toggled, ComboStatus, &QWidget::setEnabled);
  // Both check boxes start unchecked and send no toggled signal until they change, so the disabled
  // start state is set by hand.
  for (QRadioButton* r : OptionMsira) r->setEnabled(false);
  ComboStatus->setEnabled(false);
  connect(CmdAddAlichDo, &QPushButton::clicked, this, &FormTReportAlich::CmdAddAlichDoClick);
  connect(CmdStatus, &QPushButton::clicked, this, &FormTReportAlich::CmdStatusClick);
  FieldNavigation* nav = FieldNavigation::Install(this);
  // Compares the field just left with the four date boxes and ignores other fields. Report does
  // not depend on this check, since datesOk reads the dates again.
  connect(nav, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    for (MaskEdBox* box : MyMaskEdBox)
      if (field == box) CheckDateField(box);
  });
  showFrame();
  PlaceAtTopCentre(this);
}

// Derives the three visibilities from the buttons instead of flipping one, so it may be called
// repeatedly once the frames exist. A hidden frame keeps its values.
void FormTReportAlich::showFrame() {
  FrameAlichDo->setVisible(OptionAlichDo->isChecked());
  FrameAlichDoNot->setVisible(OptionAlichDoNot->isChecked());
  FrameTikimNoPeola->setVisible(OptionTiksNoPeolot->isChecked());
}

// Takes the first four characters of the entry as the code and appends it in quotes: with '0012'
// in the box, adding 0034 gives '0012','0034'. The text becomes cut.kinds as it stands, so the
// quotes and commas are part of the format.
void FormTReportAlich::CmdAddAlichDoClick() {
  const QString code = ComboAlichDo->currentText().left(4);
  if (code.isEmpty()) return;
  // A plain text search is enough for four-digit codes, because the quotes and comma between two
  // codes keep a match from running across both.
  if (!TextAlichDo->text().isEmpty() && TextAlichDo->text().contains(code, Qt::CaseInsensitive)) {
    MsgBox(u"ערך זה כבר צורף !"_s, msg::OkOnly);
    return;
  }
  TextAlichDo->setText(TextAlichDo->text() + (TextAlichDo->text().isEmpty() ? u""_s : u","_s) + u'\'' + code + u'\'');
}

// Unlike with the proceeding codes, the first character is dropped and the next three are kept: an
// entry starting 0012 is stored as '012'. An entry shorter than two characters gives an empty code
// and adds nothing.
void FormTReportAlich::CmdStatusClick() {
  const QString code = ComboStatus->currentText().mid(1, 3);
  if (code.isEmpty()) return;
  if (!TextStatus->text().isEmpty() && TextStatus->text().contains(code, Qt::CaseInsensitive)) {
    MsgBox(u"ערך זה כבר צורף !"_s, msg::OkOnly);
    return;
  }
  TextStatus->setText(TextStatus->text() + (TextStatus->text().isEmpty() ? u""_s : u","_s) + u'\'' + code + u'\'');
}

// Checks the pair of boxes starting at first: 0 for the first report, 2 for the second. dateOf
// turns unreadable text into an invalid QDate, which is what isValid catches. It stops at the
// first bad box and puts the focus back there, so one run gives one message.
bool FormTReportAlich::datesOk(int first) {
  for (int i = first; i < first + 2; ++i) {
    if (dateOf(MyMaskEdBox[i]).isValid()) continue;
    MsgRtl(u"התאריך שהכנסת לא חוקי, נסה שוב !!!"_s, u"תאריך שגוי"_s, msg::Exclamation);
    FocusBackSelected(MyMaskEdBox[i]);
    return false;
  }
  return true;
}

// Each branch checks its own input before the work starts and leaves early on a bad value. The
// first report is built and shown in one call; the other two share the preview at the end.
void FormTReportAlich::Report() {
  const QDate work = ctx().login.WorkDate.isValid() ? ctx().login.WorkDate : QDate::currentDate();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The destructor puts the cursor back on every way out, including the early returns. Qt stacks
  // override cursors, so each set needs one restore.
  struct Restore {
    ~Restore() { QApplication::restoreOverrideCursor(); }
  } restore;
  const Progress progress = [this](int done, int total) {
    // The maximum goes first because QProgressBar ignores a value outside its range: with the
    // default maximum of 100, step 120 of 250 would be dropped.
    ProgressBar3->setMaximum(total);
    ProgressBar3->setValue(done);
  };
  if (OptionAlichDo->isChecked()) {
    if (TextAlichDo->text().trimmed().isEmpty()) {
      MsgBox(u"לא בחרת שום קוד!"_s, msg::OkOnly);
      ComboAlichDo->setFocus();
      return;
    }
    if (!datesOk(0)) return;
    ProceedingsDone cut;
    cut.from = dateOf(MyMaskEdBox[0]);
    cut.to = dateOf(MyMaskEdBox[1]);
    cut.kinds = TextAlichDo->text();
    cut.byDelivery = CheckMesira->isChecked();
    cut.withDelivery = OptionMsira[0]->isChecked();
    cut.byStatus = CheckStatus->isChecked();
    cut.statuses = TextStatus->text();
    runReported([&] { ShowReport(ProceedingsDoneReport(cut, work), this); });
    return;
  }
  const QString delivery = CheckMesira->isChecked()
                               ? (OptionMsira[0]->isChecked() ? OptionMsira[0] : OptionMsira[1])->text()
                               : QString();
  QString title;
  if (OptionAlichDoNot->isChecked()) {
    if (!datesOk(2)) return;
    const QDate from = dateOf(MyMaskEdBox[2]), to = dateOf(MyMaskEdBox[3]);
    ProgressBar3->show();
    // Nothing is taken from the build here, and the preview at the end gets just a flag, a title
    // and the work date. The build must therefore succeed before the preview is opened.
    const bool ok = runReported([&] { BuildKindNotDone(ComboAlichDoNot->currentText(), from, to, progress); });
    ProgressBar3->hide();
    if (!ok) return;
    title = KindNotDoneTitle(delivery, ComboAlichDoNot->currentText(), from, to);
  } else {
    const int years = ComboYears->currentText().toInt(), months = ComboMonths->currentText().toInt();
    // There is no cut-off when counting back lands on a day that the month lacks: one month back
    // from 31 May would be 31 April. The user is asked for another period instead of the date
    // being moved.
    const std::optional<QDate> cutOff = ProceedingsCutOff(work, years, months);
    if (!cutOff) {
      MsgRtl(u"אין יום כזה בחודש שמתקבל מהתקופה שנבחרה (למשל 31 בחודש של 30 יום). נא לבחור תקופה אחרת."_s,
             u"תקופה שגויה"_s, msg::Exclamation);
      return;
    }
    ProgressBar3->show();
    const bool ok = runReported([&] { BuildFilesWithoutProceedings(*cutOff, progress); });
    ProgressBar3->hide();
    if (!ok) return;
    title = FilesWithoutProceedingsTitle(years, months, work);
  }
  runReported([&] { ShowReport(ProceedingsResultReport(OptionTiksNoPeolot->isChecked(), title, work), this); });
}

}  // namespace gvia
