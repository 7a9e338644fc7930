/*
 * Collects the choices for a report on one client's files and runs it. The constructor lays out
 * the controls with defaults that cover a wide range, filter() turns them into a
 * ClientFilesFilter, and CmdOkClick uses that one filter to store the balances, read the report
 * rows and show the report. The opener has to set MyLakohMis and the text of LabelLakoh before OK
 * is pressed, since the first selects the client and the second is printed on the report.
 */
#include "clients/ui/FormPreTikToLakoh.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

#include "clients/ClientReports.h"
#include "core/data/RecordHelpers.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "core/ui/WindowRules.h"
#include "revaluation/RevaluationCore.h"
#include "revaluation/ui/RevaluationNotices.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormPreTikToLakoh::FormPreTikToLakoh(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormPreTikToLakoh"_s);
  setWindowTitle(u"מאפייני תיקים לקוח"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  LabelLakoh = new QLabel(this);
  LabelLakoh->setObjectName(u"LabelLakoh"_s);
  layout->addWidget(LabelLakoh);

  auto* grid = new QGridLayout;
  const QString tikCaptions[2] = {u"בטווח מספר תיקים מ-"_s, u"עד-"_s};
  // The defaults span every six-digit number, so untouched boxes do not narrow the files by
  // number.
  const QString tikDefaults[2] = {u"000000"_s, u"999999"_s};
  for (int i = 0; i < 2; ++i) {
    MaskEdBoxTik[i] = new MaskEdBox(this);
    MaskEdBoxTik[i]->setObjectName(u"MaskEdBoxTik(%1)"_s.arg(i));
    MaskEdBoxTik[i]->setMask(u"######"_s);
    MaskEdBoxTik[i]->setFormat(u"000000"_s);
    MaskEdBoxTik[i]->setBoxText(tikDefaults[i]);
    grid->addWidget(new QLabel(tikCaptions[i], this), 0, 2 * i);
    grid->addWidget(MaskEdBoxTik[i], 0, 2 * i + 1);
  }
  const QString dateCaptions[2] = {u"נתקבל מתאריך :"_s, u"עד תאריך :"_s};
  const QDate dateDefaults[2] = {kFirstDayOfRanges, ctx().login.WorkDate};
  for (int i = 0; i < 2; ++i) {
    DTPickerNitkabel[i] = new QDateEdit(this);
    DTPickerNitkabel[i]->setObjectName(u"DTPickerNitkabel(%1)"_s.arg(i));
    DTPickerNitkabel[i]->setDisplayFormat(u"dd/MM/yyyy"_s);
    DTPickerNitkabel[i]->setCalendarPopup(true);
    DTPickerNitkabel[i]->setMinimumDate(kFirstDayOfRanges);
    // An invalid working date falls back to today, so the end of the range is a real date even
    // then.
    DTPickerNitkabel[i]->setDate(dateDefaults[i].isValid() ? dateDefaults[i] : QDate::currentDate());
    grid->addWidget(new QLabel(dateCaptions[i], this), 1, 2 * i);
    grid->addWidget(DTPickerNitkabel[i], 1, 2 * i + 1);
  }
  MyText0 = new QLineEdit(this);
  MyText0->setObjectName(u"MyText(0)"_s);
  grid->addWidget(new QLabel(u"מס' קישור :"_s, this), 2, 0);
  grid->addWidget(MyText0, 2, 1);
  ComboStatus = new QComboBox(this);
  ComboStatus->setObjectName(u"ComboStatus"_s);
  ComboStatus->addItems(StatusTik().mid(0, 5));  // the first five statuses
  // No item and a disabled box together mean that no status was chosen; filter() tests both.
  ComboStatus->setCurrentIndex(-1);
  ComboStatus->setEnabled(false);
  CommandStatus = new QPushButton(u"בחירה"_s, this);
  CommandStatus->setObjectName(u"CommandStatus"_s);
  grid->addWidget(new QLabel(u"מצב תיק :"_s, this), 3, 0);
  grid->addWidget(ComboStatus, 3, 1);
  grid->addWidget(CommandStatus, 3, 2);
  layout->addLayout(grid);

  CheckOpendeHozlap = new QCheckBox(u"לפי תיקים שנפתחו בהוצל\"פ"_s, this);
  CheckOpendeHozlap->setObjectName(u"CheckOpendeHozlap"_s);
  layout->addWidget(CheckOpendeHozlap);
  // Each pair of radio buttons has its own group box because buttons exclude each other within one
  // parent; in a shared parent, choosing a balance type would clear the choice about opened files.
  auto* opened = new QGroupBox(this);
  auto* openedRow = new QHBoxLayout(opened);
  OptionOpened = new QRadioButton(u"רק תיקים שנפתחו בהוצל\"פ"_s, opened);
  OptionOpened->setObjectName(u"OptionOpened"_s);
  OptionNotOpened = new QRadioButton(u"רק תיקים שלא שנפתחו בהוצל\"פ"_s, opened);
  OptionNotOpened->setObjectName(u"OptionNotOpened"_s);
  // One button is checked from the start, so ticking the check box above gives a definite answer
  // at once.
  OptionOpened->setChecked(true);
  OptionOpened->setEnabled(false);
  OptionNotOpened->setEnabled(false);
  openedRow->addWidget(OptionOpened);
  openedRow->addWidget(OptionNotOpened);
  layout->addWidget(opened);

  auto* sherokh = new QGroupBox(this);
  auto* sherokhRow = new QHBoxLayout(sherokh);
  OptionSherokh[0] = new QRadioButton(u"יתרות משוערכות להיום "_s, sherokh);
  OptionSherokh[1] = new QRadioButton(u"יתרות נומינליות"_s, sherokh);
  for (int i = 0; i < 2; ++i) {
    OptionSherokh[i]->setObjectName(u"OptionSherokh(%1)"_s.arg(i));
    sherokhRow->addWidget(OptionSherokh[i]);
  }
  OptionSherokh[0]->setChecked(true);
  layout->addWidget(sherokh);

  FrameProgress = new QGroupBox(u"התקדמות  בדוח "_s, this);
  FrameProgress->setObjectName(u"FrameProgress"_s);
  auto* progress = new QHBoxLayout(FrameProgress);
  ProgressBar1 = new QProgressBar(FrameProgress);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  LabelTik = new QLabel(FrameProgress);
  LabelTik->setObjectName(u"LabelTik"_s);
  progress->addWidget(new QLabel(u"תיק נוכחי:"_s, FrameProgress));
  progress->addWidget(LabelTik);
  progress->addWidget(ProgressBar1);
  progress->addWidget(new QLabel(u"נא להמתין בסבלנות ..."_s, FrameProgress));
  FrameProgress->hide();
  // The progress takes a place kept for it: the window opens at the size it has while it works,
  // and does not grow under the office's hand when a report is asked for.
  KeepPlacesWhenHidden({FrameProgress});
  layout->addWidget(FrameProgress);

  auto* buttons = new QHBoxLayout;
  CmdOk = new QPushButton(u"אישור"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  buttons->addWidget(CmdOk);
  buttons->addWidget(CmdCancel);
  layout->addLayout(buttons);

  connect(CheckOpendeHozlap, &QCheckBox::toggled, this, [this](bool on) {
    OptionOpened->setEnabled(on);
    OptionNotOpened->setEnabled(on);
  });
  // The button is what brings the status into the filter: it enables the list and picks its first
  // item, index 0, which the user can then change.
  connect(CommandStatus, &QPushButton::clicked, this, [this] {
    ComboStatus->setEnabled(true);
    ComboStatus->setCurrentIndex(0);
  });
  connect(CmdOk, &QPushButton::clicked, this, &FormPreTikToLakoh::CmdOkClick);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  FieldNavigation::Install(this);
  PlaceAtTopCentre(this);
}

ClientFilesFilter FormPreTikToLakoh::filter() const {
  ClientFilesFilter f;
  f.lakohNum = MyLakohMis;
  f.fromTik = MaskEdBoxTik[0]->displayText();
  f.toTik = MaskEdBoxTik[1]->displayText();
  f.kishor = MyText0->text();
  // The index in the list is itself the status value, so the first item gives 0. Without a choice
  // the field stays as the filter starts.
  if (ComboStatus->isEnabled() && ComboStatus->currentIndex() >= 0) f.status = ComboStatus->currentIndex();
  // There are three cases: an unticked box leaves the field as it starts, a ticked box with
  // OptionOpened gives true, and a ticked box with OptionNotOpened gives false.
  if (CheckOpendeHozlap->isChecked()) f.openedAtHozlp = OptionOpened->isChecked();
  f.fromDate = DTPickerNitkabel[0]->date();
  f.toDate = DTPickerNitkabel[1]->date();
  return f;
}

void FormPreTikToLakoh::CmdOkClick() {
  FrameProgress->show();
  // Takes the bar back from where an earlier run left it.
  ProgressBar1->setValue(0);
  // Read once, so the balances stored and the rows reported belong to the same selection.
  const ClientFilesFilter f = filter();
  // Revalued balances: every amount to the working date as the file card revalues it, all files
  // on one reading of the rate tables; what the figures lack is told once at the end.
  std::optional<RevaluationRun> run;
  const bool revalue = OptionSherokh[0]->isChecked();
  if (revalue) run.emplace();
  // Filled only after the balances are stored and the rows read, so a failure in either leaves it
  // empty and no report opens.
  std::optional<report::Report> made;
  QStringList undatedLeftOut;
  runReported([&] {
    undatedLeftOut = UndatedClientFilesLeftOut(ctx().paths.MainMdbPath, f);
    StoreClientFileBalances(ctx().paths.MainMdbPath, f, revalue,
                            [this](const QString& tikNum, int done, int total) {
                              // The maximum is set before the value because the bar ignores values
                              // out of its range: with 250 files and the default maximum of 100,
                              // file 101 would not register. A total of 0 becomes 1, since a range
                              // of 0 to 0 shows a busy indicator.
                              ProgressBar1->setMaximum(qMax(total, 1));
                              ProgressBar1->setValue(done);
                              LabelTik->setText(tikNum);
                            });
    made.emplace(report::DataReportTikimForLakoh(),
                 report::TikimForLakohLayoutRows(ClientFilesReportRows(ctx().paths.MainMdbPath, f)));
    made->setCaption(u"Section4"_s, u"LabelDate"_s, ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));
    made->setCaption(u"Section4"_s, u"LabelLakoh"_s, LabelLakoh->text());
  });
  // Stands outside the reported block so that the progress frame also goes away after a failure.
  FrameProgress->hide();
  // What the figures lack is told over this window before the report stands in front of it:
  // told after, its answer would bring this window back over the report.
  if (run) ShowRevaluationWarnings(run->warnings());
  if (made && !undatedLeftOut.isEmpty())
    MsgRtl(u"תיקים ללא תאריך קבלה אינם בדוח, כי טווח התאריכים שנבחר צר מכל התאריכים:\n"_s +
               undatedLeftOut.join(u", "_s),
           u"תיקים ללקוח"_s, msg::Information);
  // The report is moved out, so made must not be read after this. Showing it has its own error
  // report, since the messages above have to come between the work and the preview.
  if (made) runReported([&] { ShowReport(std::move(*made)); });
}

}  // namespace gvia
