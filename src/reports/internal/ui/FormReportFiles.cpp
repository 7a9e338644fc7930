/*
 * Collects the filters of the general files report, has the report table built from them and shows
 * the result. The choice method turns the state of the widgets into one value, and MakeReport uses
 * that value for both the table and the title. The table is built first, then the revaluation
 * warnings are told, and only then is the report opened on the local database. A failed build or
 * an empty result ends the run without a report, and the window keeps its choices.
 */
#include "reports/internal/ui/FormReportFiles.h"

#include <QAction>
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
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "reports/internal/ui/ReportFilters.h"
#include "revaluation/RevaluationCore.h"
#include "revaluation/ui/RevaluationNotices.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormReportFiles::FormReportFiles(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormReportFiles"_s);
  setWindowTitle(u"בחר מאפייני הדו\"ח"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  // The toolbar must be made before the connection below, which needs the ReportButton it hands
  // back.
  ToolbarReport = ReportToolbar(this, ReportButton, EndButton);
  layout->addWidget(ToolbarReport);
  connect(ReportButton, &QAction::triggered, this, [this] { MakeReport(); });

  FrameLakoh = new FilterPair(u"בחר/י לקוח מסוים"_s, u"OptionLakoh"_s, u"כל הלקוחות"_s, u"לקוח מסוים :"_s, this);
  CmdLakoh = new QPushButton(u"בחר לקוח"_s, FrameLakoh);
  CmdLakoh->setObjectName(u"CmdLakoh"_s);
  // The label is also the source of the client number, of which choice takes the first six
  // characters. Until a client is picked, the number read from it is 000000.
  LabelLakoh = new QLabel(u"000000"_s, FrameLakoh);
  LabelLakoh->setObjectName(u"LabelLakoh"_s);
  FrameLakoh->addValue(CmdLakoh);
  layout->addWidget(FrameLakoh);
  // The cast holds only while FilterPair arranges itself in a QHBoxLayout; another layout there
  // would break this line without a compile error.
  static_cast<QHBoxLayout*>(FrameLakoh->layout())->addWidget(LabelLakoh, 1);
  connect(CmdLakoh, &QPushButton::clicked, this, &FormReportFiles::chooseClient);

  auto combo = [](const QString& name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
  };
  FrameSogTik = new FilterPair(u"בחר/י סוג תיק"_s, u"OptionSogTik"_s, u"כל הסוגים"_s, u"סוגים נבחרים :"_s, this);
  ComboSogTik = combo(u"ComboSogTik"_s, FrameSogTik);
  FrameSogTik->addValue(ComboSogTik, 1);
  FrameStatus = new FilterPair(u"בחר/י מצב תיק"_s, u"OptionStatus"_s, u"כל המצבים"_s, u"מצב נבחר :"_s, this);
  ComboStatus = combo(u"ComboStatus"_s, FrameStatus);
  FrameStatus->addValue(ComboStatus, 1);
  FrameKishor =
      new FilterPair(u"תן/י מס' קישור מדויק"_s, u"OptionKishor"_s, u"הקישור לא משנה"_s, u" מס' הקישור :"_s, this);
  TextKishor = new QLineEdit(FrameKishor);
  TextKishor->setObjectName(u"TextKishor"_s);
  FrameKishor->addValue(TextKishor, 1);
  FrameLishka = new FilterPair(u"בחר לשכת הוצל\"פ"_s, u"OptionLishka"_s, u"כל הלשכות"_s, u"לשכה נבחרת"_s, this);
  ComboLishka = combo(u"ComboLishka"_s, FrameLishka);
  FrameLishka->addValue(ComboLishka, 1);
  auto* filters = new QGridLayout;
  filters->addWidget(FrameSogTik, 0, 0);
  filters->addWidget(FrameStatus, 0, 1);
  filters->addWidget(FrameKishor, 1, 0);
  filters->addWidget(FrameLishka, 1, 1);
  layout->addLayout(filters);

  auto* sums = new QGroupBox(this);
  auto* sumsRow = new QHBoxLayout(sums);
  const QString nominal[] = {u"סכומים נומינליים"_s, u"סכומים משוערכים להיום"_s};
  for (int i = 0; i < 2; ++i) {
    OptionNominal[i] = new QRadioButton(nominal[i], sums);
    OptionNominal[i]->setObjectName(u"OptionNominal(%1)"_s.arg(i));
    sumsRow->addWidget(OptionNominal[i]);
  }
  CheckHtsmda = new QCheckBox(u"לחשב הצמדה"_s, sums);
  CheckHtsmda->setObjectName(u"CheckHtsmda"_s);
  CheckRibit = new QCheckBox(u"לחשב ריבית"_s, sums);
  CheckRibit->setObjectName(u"CheckRibit"_s);
  // Both switches start ticked but disabled, because nominal sums are the default. Going back to
  // nominal disables them again and keeps their ticks, which MakeReport reads only for revalued
  // sums.
  for (QCheckBox* c : {CheckHtsmda, CheckRibit}) {
    c->setChecked(true);
    c->setEnabled(false);
    sumsRow->addWidget(c);
  }
  sumsRow->addStretch();
  OptionNominal[0]->setChecked(true);
  connect(OptionNominal[1], &QRadioButton::toggled, this, [this](bool revalued) {
    CheckHtsmda->setEnabled(revalued);
    CheckRibit->setEnabled(revalued);
  });
  layout->addWidget(sums);

  CheckPitsulKranot = new QCheckBox(u"לפצל קרנות בתיקים מסוג 'פסק דין' ."_s, this);
  CheckPitsulKranot->setObjectName(u"CheckPitsulKranot"_s);
  CheckPitsulKranot->setChecked(true);
  layout->addWidget(CheckPitsulKranot);

  auto* byPeola = new QGroupBox(u"       רק תיקים שבוצעה בהם פעולה נבחרת"_s, this);
  auto* byPeolaRow = new QHBoxLayout(byPeola);
  CheckByPeola = new QCheckBox(byPeola);
  CheckByPeola->setObjectName(u"CheckByPeola"_s);
  ComboAlichDo = combo(u"ComboAlichDo"_s, byPeola);
  ComboAlichDo->setEnabled(false);
  byPeolaRow->addWidget(CheckByPeola);
  byPeolaRow->addWidget(new QLabel(u"בחר/י פעולה :"_s, byPeola));
  byPeolaRow->addWidget(ComboAlichDo, 1);
  // The signal's on or off value goes straight to setEnabled, so the action list can be used only
  // while the box is ticked.
  connect(CheckByPeola, &QCheckBox::toggled, ComboAlichDo, &QWidget::setEnabled);
  layout->addWidget(byPeola);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  ProgressBar1->hide();
  layout->addWidget(ProgressBar1);

  PlaceAtTopCentre(this);
  FillStatusCombo(ComboStatus);
  // These lists are read from the main database, one after another; if one read throws, the lists
  // after it are not filled.
  runReported([this] {
    const QString main = ctx().paths.MainMdbPath;
    FillCodeCombo(ComboSogTik, main, u"SOGTIK"_s, u"-"_s);
    FillCodeCombo(ComboLishka, main, u"SOGBITHZLP"_s, u"-"_s);
    FillActionCombos({ComboAlichDo}, main);
  });
}

void FormReportFiles::chooseClient() { ChooseClientFor(this, u"ReportTikim"_s); }

// A filter that is not chosen leaves its fields at their defaults. Codes are cut from the front of
// the displayed text, six characters for the client, two for file type and office, three for the
// action, so the lists must keep their codes first and at that width. An office entry that begins
// with 12 gives 12.
GeneralFilesChoice FormReportFiles::choice() const {
  GeneralFilesChoice c;
  if (FrameLakoh->chosen()) {
    c.lakohNum = LabelLakoh->text().left(6);
    c.lakohCaption = LabelLakoh->text();
  }
  if (FrameSogTik->chosen()) {
    c.sogTik = ComboSogTik->currentText().left(2);
    c.sogTikText = ComboSogTik->currentText();
  }
  if (FrameStatus->chosen()) {
    // The position is the status itself, so the order of the entries in this list must not change
    // on its own.
    c.status = ComboStatus->currentIndex();
    c.statusText = ComboStatus->currentText();
  }
  if (FrameLishka->chosen()) c.lishka = ComboLishka->currentText().left(2);
  // The text is taken whole, without trimming, so a space typed by accident becomes part of the
  // number looked for.
  if (FrameKishor->chosen()) c.kishor = TextKishor->text();
  if (CheckByPeola->isChecked()) {
    c.peolaCode = ComboAlichDo->currentText().left(3);
    c.peolaText = ComboAlichDo->currentText();
  }
  // The two radio buttons share one parent and exclude each other, so reading the second is
  // enough.
  c.revalued = OptionNominal[1]->isChecked();
  c.split = CheckPitsulKranot->isChecked();
  return c;
}

bool FormReportFiles::MakeReport() {
  // Read once at the start, so that the table and the title printed over it rest on the same
  // choices.
  const GeneralFilesChoice c = choice();
  // Revalued sums: one run for the whole report with the window's switches, put back as they
  // were when it ends; what the figures lack is told once at the end.
  // The first file whose index was 0 is named in that notice.
  std::optional<RevaluationRun> run;
  QString zeroIndexFile;
  // Made before the build so that the balances are computed under its switches, and kept outside
  // the try block so that its warnings can still be read after a failed build.
  if (c.revalued) run.emplace(CheckHtsmda->isChecked(), CheckRibit->isChecked());
  int files = 0;
  bool built = false;
  try {
    // Set back before the bar appears, so that the position of the previous run is not seen.
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    files = BuildGeneralFilesTable(
        ctx().paths.MainMdbPath, ctx().paths.LocalMdbPath, c,
        [this](int done, int total) {
          // The maximum goes first because QProgressBar ignores a value outside its range: with an
          // old maximum of 100, row 150 of 200 would not move the bar.
          ProgressBar1->setMaximum(total);
          ProgressBar1->setValue(done);
        },
        &zeroIndexFile);
    ProgressBar1->hide();
    built = true;
  } catch (const FileRunError& e) {
    // The bar is hidden on each way out of the build. Here built stays false, so the function
    // still tells the warnings and then returns false.
    ProgressBar1->hide();
    MsgBox(e.description());
  } catch (const GviaError& e) {
    ProgressBar1->hide();
    ReportError(e);
  }
  // What the figures lack is told over this window before the report stands in front of it:
  // told after, its answer would bring this window back over the report.
  if (run) {
    // The number is lent to the shared context for this notice only and cleared right after it, so
    // a later notice does not name a file from this run.
    ctx().sherokh.SherokhTikNum = zeroIndexFile;
    ShowRevaluationWarnings(run->warnings());
    ctx().sherokh.SherokhTikNum.clear();
  }
  if (!built) return false;
  // A build that succeeds with no matching file gets a message instead of an empty report.
  if (files == 0) {
    MsgBox(u"אין תוצאות !"_s);
    return false;
  }
  // The figures come from the table just built in the local database, so nothing may refill that
  // table between the build and this call.
  return runReported([&] {
    ShowReport(GeneralFilesReport(ctx().paths.LocalMdbPath, GeneralFilesTitle(c), ctx().login.WorkDate));
  });
}

}  // namespace gvia
