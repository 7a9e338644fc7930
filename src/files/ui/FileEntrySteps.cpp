/*
 * Builds the toolbar of guided steps and opens the window behind each one. A tag kept as the
 * action's data ties a button to its caption, its enabled state and the opener in fileLinks(). A
 * click makes the shown file current, asks for the number of the new row and passes both on;
 * refresh combines the open flags with what the opener says it can serve.
 */
#include "files/ui/FileEntrySteps.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolBar>

#include "core/context/AppContext.h"
#include "core/ui/PickMark.h"
#include "core/ui/ReportError.h"
#include "files/TikRecord.h"
#include "files/ui/FileLinks.h"
#include "files/ui/FormFiles.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

struct StepSpec {
  QString caption;
  QString tag;
};
// The order here is the order on the toolbar, and the tags are the keys that stepButton, refresh
// and clicked compare.
const StepSpec kSteps[7] = {{u"זוכים"_s, u"zocim"_s},       {u"חייבים"_s, u"hiavim"_s},
                            {u"פרטי פס\"ד"_s, u"pskdin"_s}, {u"קרנות"_s, u"kranot"_s},
                            {u"פעולות"_s, u"peolot"_s},     {u"תזכורות"_s, u"tezcoret"_s},
                            {u"טפסים"_s, u"Tfasim"_s}};

}  // namespace

FileEntrySteps::FileEntrySteps(FormFiles& form) : QObject(&form), form_(form) {
  ToolbarKLT = new QToolBar(&form);
  ToolbarKLT->setObjectName(u"ToolbarKLT"_s);
  for (int i = 0; i < 7; ++i) {
    if (i > 0) ToolbarKLT->addSeparator();
    QAction* button = ToolbarKLT->addAction(kSteps[i].caption);
    // Separators take the even positions, so buttons are named by odd ones: i = 0 gives 1, i = 1
    // gives 3 and i = 6 gives 13.
    button->setObjectName(u"ToolbarKLT(%1)"_s.arg(2 * i + 1));
    button->setData(kSteps[i].tag);
    connect(button, &QAction::triggered, this, [this, tag = kSteps[i].tag] { clicked(tag); });
  }
  auto* formsMenu = new QMenu(&form);
  TfasiHozlpItem = formsMenu->addAction(u"טפסי הוצל\"פ"_s);
  TfasiHozlpItem->setObjectName(u"Tfasi_Hozlp"_s);
  TfasiHozlpItem->setData(u"Tfasi_Hozlp"_s);
  connect(TfasiHozlpItem, &QAction::triggered, this, [this] { clicked(u"Tfasim"_s); });
  // Works only after the loop above, since the button is found by its tag among the toolbar's
  // actions.
  stepButton(u"Tfasim"_s)->setMenu(formsMenu);
}

QAction* FileEntrySteps::stepButton(const QString& tag) const {
  for (QAction* action : ToolbarKLT->actions())
    if (action->data().toString() == tag) return action;
  // Callers in this class use the result without a null check, so the tags they pass must stay in
  // kSteps.
  return nullptr;
}

void FileEntrySteps::setOpen(bool open) {
  open_ = open;
  refresh();
}

void FileEntrySteps::refresh() {
  const FileLinks& links = fileLinks();
  for (QAction* action : ToolbarKLT->actions()) {
    const QString tag = action->data().toString();
    // Separators carry no tag and are passed over.
    if (tag.isEmpty()) continue;
    const bool open = open_ && (tag != u"pskdin"_s || button5Open_);
    // Kept apart from the enabled state: a step can be open and still be disabled because nothing
    // serves its window.
    action->setProperty("stepOpen", open);
    // A step whose window is not built yet stays disabled.
    const bool ready = links.openGuidedStep && (!links.guidedStepReady || links.guidedStepReady(tag));
    action->setEnabled(open && ready);
  }
  TfasiHozlpItem->setEnabled(stepButton(u"Tfasim"_s)->isEnabled());
}

void FileEntrySteps::setCaptions(const TypeLayout& layout) {
  // Layout numbers follow toolbar positions 1, 3, 5 and 7; the last three steps keep their
  // captions.
  stepButton(u"zocim"_s)->setText(layout.button1);
  stepButton(u"hiavim"_s)->setText(layout.button3);
  stepButton(u"pskdin"_s)->setText(layout.button5);
  stepButton(u"kranot"_s)->setText(layout.button7);
}

void FileEntrySteps::clicked(const QString& tag) {
  SetInPick(&form_);
  const FileLinks& links = fileLinks();
  if (!links.openGuidedStep) return;
  // A step opens its window on the file this window shows: the program's current file may
  // have moved to another one meanwhile.
  if (form_.shownTik().isEmpty()) return;
  ctx().file.CurTikNum = form_.shownTik();
  ctx().file.CurSogTik = form_.shownSogTik();
  // Position 5 of a bills file has no window of its own.
  if (tag == u"pskdin"_s && ctx().file.CurSogTik.toInt() == 1) return;
  QString number;
  // If the number cannot be read, no window is opened.
  if (!runReported([&] {
        number = GuidedStepNumber(ctx().paths.MainMdbPath, tag, ctx().file.CurTikNum, ctx().file.CurSogTik);
      }))
    return;
  links.openGuidedStep(&form_, tag, form_.LabelSogTik->text(), number);
}

}  // namespace gvia
