/*
 * Lets the user tick the sections of a file report, then writes the report and shows it.
 * FillYeshot loads the stored sections into check boxes; ticks() reads them back as plain booleans
 * by position, and both saving and report writing take that list. ShowFor must set tik_ before
 * FillQuery1 runs, since the report is written for that number. The save button tells whether the
 * ticks were touched since they were last loaded or stored.
 */
#include "comm/files/ui/FormYeshoiot.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "comm/card/ui/FormTQuery1.h"
#include "comm/files/CurrentKontFile.h"
#include "comm/files/TikQueryReport.h"
#include "comm/mail/MailEvents.h"
#include "core/context/AppContext.h"
#include "core/ui/FormInstance.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "revaluation/RevaluationCore.h"
#include "revaluation/ui/RevaluationNotices.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormYeshoiot::FormYeshoiot(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(u"FormYeshoiot"_s);
  setWindowTitle(u"שאילתא 1"_s);
  setLayoutDirection(Qt::RightToLeft);

  auto* layout = new QVBoxLayout(this);
  ToolbarYeshot = new QToolBar(this);
  ToolbarYeshot->setObjectName(u"ToolbarYeshot"_s);
  // The first entry becomes SaveButton in the loop below, so "Save" has to stay at the head of
  // this array.
  const std::pair<QString, QString> buttons[] = {
      {u"שמור"_s, u"Save"_s}, {u"נקה סימון"_s, u"DelAll"_s}, {u"סמן הכל"_s, u"MarkAll"_s}, {u"רענן"_s, u"Refresh"_s}};
  for (const auto& [caption, tag] : buttons) {
    // The tag is captured by value because the array is gone once the constructor returns, while
    // the action lives on with the toolbar.
    QAction* action = ToolbarYeshot->addAction(caption, this, [this, tag] { Command(tag); });
    action->setData(tag);
    action->setObjectName(tag);
    if (!SaveButton) SaveButton = action;
  }
  layout->addWidget(ToolbarYeshot);

  auto* tikRow = new QHBoxLayout;
  auto* label2 = new QLabel(u"מס' תיק :"_s, this);
  label2->setObjectName(u"Label2"_s);
  LabelTik = new QLabel(this);
  LabelTik->setObjectName(u"LabelTik"_s);
  LabelTik->setLayoutDirection(Qt::LeftToRight);
  tikRow->addWidget(label2);
  tikRow->addWidget(LabelTik);
  tikRow->addStretch();
  layout->addLayout(tikRow);
  auto* label1 = new QLabel(u"בחר פריטים להצגה"_s, this);
  label1->setObjectName(u"Label1"_s);
  layout->addWidget(label1);
  ListYeshot = new QListWidget(this);
  ListYeshot->setObjectName(u"ListYeshot"_s);
  layout->addWidget(ListYeshot);
  // Changes made by code raise itemChanged too, so filling the list also enables the button;
  // FillYeshot therefore disables it as its last step.
  connect(ListYeshot, &QListWidget::itemChanged, this, [this] { SaveButton->setEnabled(true); });

  auto* row = new QHBoxLayout;
  CmdOk = new QPushButton(u"אישור"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdOk->setDefault(true);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  row->addWidget(CmdOk);
  row->addWidget(CmdCancel);
  layout->addLayout(row);
  // The window closes even when the report could not be written; FillQuery1 has reported the error
  // by then.
  connect(CmdOk, &QPushButton::clicked, this, [this] {
    FillQuery1();
    close();
  });
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);

  FillYeshot();
  resize(sizeHint().width() + 60, 420);
  PlaceAtTopCentre(this);
}

// The number goes to two places: currentKontFile(), which other windows share and may change, and
// the form's own tik_, which the report uses.
FormYeshoiot* FormYeshoiot::ShowFor(const QString& tikNum, const QString& kind) {
  currentKontFile().CurTikHozlp = tikNum;
  currentKontFile().CurTikHozlpK = kind;
  FormYeshoiot* form = formInstance<FormYeshoiot>();
  form->tik_ = tikNum;
  form->LabelTik->setText(formatTikHozlp(tikNum));
  form->show();
  form->raise();
  form->activateWindow();
  form->ListYeshot->setFocus();
  return form;
}

void FormYeshoiot::FillYeshot() {
  QList<ReportSection> sections;
  // Loading goes into a local list first, so after an error the check boxes and the user's ticks
  // are still as they were.
  if (!runReported([&] { sections = LoadReportSections(); })) return;
  if (sections.isEmpty()) return;
  ListYeshot->clear();
  for (const ReportSection& s : sections) {
    auto* item = new QListWidgetItem(s.name, ListYeshot);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(s.ticked ? Qt::Checked : Qt::Unchecked);
  }
  SaveButton->setEnabled(false);
}

// The position in the list is the only link between a tick and its section, so the entries must
// keep the order in which LoadReportSections returned them.
QList<bool> FormYeshoiot::ticks() const {
  QList<bool> out;
  for (int i = 0; i < ListYeshot->count(); ++i) out << (ListYeshot->item(i)->checkState() == Qt::Checked);
  return out;
}

void FormYeshoiot::Command(const QString& tag) {
  // With an empty list no command does anything, "Refresh" included.
  if (ListYeshot->count() == 0) return;
  if (tag == u"Save"_s) {
    // The button is disabled only after a successful save; after an error it stays enabled and the
    // user can try again.
    if (runReported([&] { SaveReportSections(ticks()); })) SaveButton->setEnabled(false);
  } else if (tag == u"DelAll"_s || tag == u"MarkAll"_s) {
    for (int i = 0; i < ListYeshot->count(); ++i)
      ListYeshot->item(i)->setCheckState(tag == u"MarkAll"_s ? Qt::Checked : Qt::Unchecked);
  } else if (tag == u"Refresh"_s) {
    FillYeshot();
  }
}

// Uses the ticks as they stand on the screen, saved or not, so a single report can differ from the
// stored default.
void FormYeshoiot::FillQuery1() {
  QString path;
  QList<RevaluationWarning> warnings;
  if (!runReported([&] {
        // The RevaluationRun has to exist before the report is written and ends with this lambda,
        // so its warnings are copied out after the writing and shown outside.
        RevaluationRun run;
        path = WriteTikQuery(tik_, ticks(), ctx().login.WorkDate);
        warnings = run.warnings();
      }))
    return;
  // What the revalued balance lacks is told once for the report, before its page is shown.
  ShowRevaluationWarnings(warnings);
  ShowHtmlPage(formInstance<FormTQuery1>(), path);
}

}  // namespace gvia
