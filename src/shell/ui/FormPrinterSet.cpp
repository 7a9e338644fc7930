/*
 * Keeps the printer profiles, each with a code, a name and its margins, and the choice of where
 * the program prints. The list is filled with its signals blocked and left without a choice, and
 * selecting an entry afterwards makes showProfile fill the boxes. New and Update open the boxes
 * for editing and set mode_, which tells SaveClick whether to add or to update; until then the
 * list and OK are locked. OK stores the chosen target and printer and reloads the print settings,
 * so later prints use them.
 */
#include "shell/ui/FormPrinterSet.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolBar>

#include "core/context/AppContext.h"
#include "core/print/PrintSettings.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"

namespace gvia {

namespace {

const QString kTitle = QStringLiteral("הגדרת מדפסת");

QAction* toolButton(QToolBar* bar, const QString& tag, const QString& caption) {
  QAction* action = bar->addAction(caption);
  action->setObjectName(tag);
  return action;
}

}  // namespace

FormPrinterSet::FormPrinterSet(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormPrinterSet"));
  setWindowTitle(QStringLiteral("הגדרת מאפייני מדפסת"));
  setLayoutDirection(Qt::RightToLeft);
  auto* outer = new QGridLayout(this);

  comboPrintSol_ = new QComboBox(this);
  comboPrintSol_->setObjectName(QStringLiteral("ComboPrintSol"));
  comboPrintSol_->addItems({QStringLiteral("1 - הדפסה להתקן המדפסת"), QStringLiteral("2 - הדפסה לקובץ PDF")});
  outer->addWidget(new QLabel(QStringLiteral("בחר/י את יעד ההדפסה :"), this), 0, 0);
  outer->addWidget(comboPrintSol_, 0, 1);

  frameToDriver_ = new QGroupBox(this);
  frameToDriver_->setObjectName(QStringLiteral("FrameToDriver"));
  auto* frame = new QGridLayout(frameToDriver_);
  comboPrinters_ = new QComboBox(frameToDriver_);
  comboPrinters_->setObjectName(QStringLiteral("ComboPrinters"));
  frame->addWidget(new QLabel(QStringLiteral("סוג מדפסת :"), frameToDriver_), 0, 0);
  frame->addWidget(comboPrinters_, 0, 1);
  auto* printersBar = new QToolBar(frameToDriver_);
  printersBar->setObjectName(QStringLiteral("ToolbarPrinters"));
  new_ = toolButton(printersBar, QStringLiteral("New"), QStringLiteral("חדש"));
  up_ = toolButton(printersBar, QStringLiteral("Up"), QStringLiteral("עדכון"));
  del_ = toolButton(printersBar, QStringLiteral("Del"), QStringLiteral("מחק"));
  auto* saveBar = new QToolBar(frameToDriver_);
  saveBar->setObjectName(QStringLiteral("ToolbarSave"));
  save_ = toolButton(saveBar, QStringLiteral("Save"), QStringLiteral("שמור"));
  auto* bars = new QHBoxLayout;
  bars->addWidget(printersBar);
  bars->addWidget(saveBar);
  bars->addStretch();
  frame->addLayout(bars, 1, 0, 1, 2);
  labelStatus_ = new QLabel(QStringLiteral("מדפסת נוכחית"), frameToDriver_);
  labelStatus_->setObjectName(QStringLiteral("LabelStatus"));
  frame->addWidget(labelStatus_, 2, 0, 1, 2);

  auto box = [](QWidget* owner, const QString& name) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(name);
    return edit;
  };
  textCode_ = box(frameToDriver_, QStringLiteral("TextCode"));
  textName_ = box(frameToDriver_, QStringLiteral("TextName"));
  frame->addWidget(new QLabel(QStringLiteral("קוד :"), frameToDriver_), 3, 0);
  frame->addWidget(textCode_, 3, 1);
  frame->addWidget(new QLabel(QStringLiteral("שם :"), frameToDriver_), 4, 0);
  frame->addWidget(textName_, 4, 1);

  const QString captions[3] = {QStringLiteral("שוליים של הטקסט :"), QStringLiteral("שוליים של מלבנים :"),
                               QStringLiteral("מרחק בין טקסט לתיבת סימון :")};
  const QString hints[3] = {QStringLiteral("+ לשמאל , - לימין"), QStringLiteral("- לשמאל , + לימין"),
                            QStringLiteral("+ לשמאל , - לימין")};
  auto marginRow = [&](QWidget* owner, QGridLayout* grid, int row, int item, const QString& caption,
                       const QString& hint) {
    // The item number is the box's place in textMargin_ and also the margin's index in the
    // profile, since showing and saving copy them by index. Moving a box on the screen must not
    // change its item.
    textMargin_[item] = box(owner, QStringLiteral("TextMargin%1").arg(item));
    textMargin_[item]->setText(QStringLiteral("0"));
    textMargin_[item]->setLayoutDirection(Qt::LeftToRight);
    grid->addWidget(new QLabel(caption, owner), row, 0);
    grid->addWidget(textMargin_[item], row, 1);
    if (!hint.isEmpty()) grid->addWidget(new QLabel(hint, owner), row, 2);
  };
  const QString frameCaptions[2] = {QStringLiteral("טפסים מודפסים ל- רוחב"),
                                    QStringLiteral("טפסים מודפסים ל - אורך")};
  for (int f = 0; f < 2; ++f) {
    auto* group = new QGroupBox(frameCaptions[f], frameToDriver_);
    auto* grid = new QGridLayout(group);
    // The first frame takes items 0 to 2 and the second 3 to 5, so row 2 of the second is 1 * 3 +
    // 2 = 5. Items 6 and 7 follow in the lower grid.
    for (int i = 0; i < 3; ++i) marginRow(group, grid, i, f * 3 + i, captions[i], hints[i]);
    frame->addWidget(group, 5 + f, 0, 1, 2);
  }
  auto* lower = new QGridLayout;
  marginRow(frameToDriver_, lower, 0, 6, QStringLiteral("שוליים עליונים :"), QString());
  marginRow(frameToDriver_, lower, 1, 7, QStringLiteral("הזזה של הטבלה בהתראה :"),
            QStringLiteral("- לשמאל , + לימין"));
  frame->addLayout(lower, 7, 0, 1, 2);
  outer->addWidget(frameToDriver_, 1, 0, 1, 2);

  cmdOk_ = new QPushButton(QStringLiteral("אישור"), this);
  cmdOk_->setObjectName(QStringLiteral("CmdOk"));
  auto* cancel = new QPushButton(QStringLiteral("ביטול"), this);
  cancel->setObjectName(QStringLiteral("CmdCancel"));
  outer->addWidget(cmdOk_, 2, 0);
  outer->addWidget(cancel, 2, 1);

  connect(comboPrintSol_, &QComboBox::currentIndexChanged, this,
          [this](int index) { frameToDriver_->setVisible(index == 0); });
  connect(comboPrinters_, &QComboBox::currentIndexChanged, this, &FormPrinterSet::showProfile);
  connect(new_, &QAction::triggered, this, &FormPrinterSet::NewClick);
  connect(up_, &QAction::triggered, this, &FormPrinterSet::UpClick);
  connect(del_, &QAction::triggered, this, &FormPrinterSet::DelClick);
  connect(save_, &QAction::triggered, this, &FormPrinterSet::SaveClick);
  connect(cmdOk_, &QPushButton::clicked, this, &FormPrinterSet::CmdOkClick);
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);
  FieldNavigation::Install(this);

  setEditing(false, false);
  save_->setEnabled(false);
  // Declared outside the call so that its default values stand in when loading fails and the
  // window can still open.
  PrintChoice choice;
  runReported([&] {
    choice = LoadPrintChoice(ctx().paths.LocalMdbPath);
    fillPrinters();
  });
  // Only 1 selects the PDF entry; whatever else is stored falls back to the printer.
  comboPrintSol_->setCurrentIndex(choice.printWay == 1 ? 1 : 0);
  // The list already stands on its first entry, so choosing index 0 again emits no signal and the
  // frame has to be set by hand.
  frameToDriver_->setVisible(comboPrintSol_->currentIndex() == 0);
  if (comboPrinters_->count() > 0) selectProfile(QString::number(choice.printer));
}

void FormPrinterSet::fillPrinters() {
  const QList<PrinterProfile> profiles = LoadPrinterProfiles(ctx().paths.LocalMdbPath);
  // A combo box chooses its first item by itself when filled. With signals blocked, clearing and
  // filling do not run showProfile on entries nobody selected.
  const QSignalBlocker quiet(comboPrinters_);
  comboPrinters_->clear();
  for (const PrinterProfile& p : profiles) comboPrinters_->addItem(printerListEntry(p), p.kind);
  // Leaving no choice makes the next selectProfile a real change, even for the first entry, so
  // that showProfile runs.
  comboPrinters_->setCurrentIndex(-1);
}

void FormPrinterSet::selectProfile(const QString& kind) {
  // A profile that is not listed leaves the list without a choice.
  comboPrinters_->setCurrentIndex(comboPrinters_->findData(kind));
}

QString FormPrinterSet::selectedKind() const {
  return comboPrinters_->currentIndex() < 0 ? QString() : comboPrinters_->currentData().toString();
}

void FormPrinterSet::showProfile(int index) {
  // With no entry chosen the boxes keep their contents, so callers that want them empty clear them
  // first.
  if (index < 0) return;
  textCode_->clear();
  textName_->clear();
  const QString kind = comboPrinters_->itemData(index).toString();
  runReported([&] {
    // The profile is read from the database again at each selection, because the list holds only
    // its caption and code. The return in the loop leaves just the lambda.
    for (const PrinterProfile& p : LoadPrinterProfiles(ctx().paths.LocalMdbPath)) {
      if (p.kind != kind) continue;
      textCode_->setText(p.kind);
      textName_->setText(p.name);
      for (int i = 0; i < kPrinterMarginCount; ++i)
        if (p.margins[i]) textMargin_[i]->setText(QString::number(*p.margins[i]));
      return;
    }
  });
}

void FormPrinterSet::clearProfileBoxes(const QString& code) {
  textCode_->setText(code);
  textName_->clear();
  for (QLineEdit* margin : textMargin_) margin->setText(QStringLiteral("0"));
}

void FormPrinterSet::setEditing(bool editing, bool codeEditable) {
  // The code can be changed only for a new profile. In an update it stays fixed, since it tells
  // SavePrinterProfile which profile is meant.
  textCode_->setEnabled(editing && codeEditable);
  textName_->setEnabled(editing);
  for (QLineEdit* margin : textMargin_) margin->setEnabled(editing);
  // The list is locked during editing because another selection would overwrite the typed values,
  // and OK because it would close the window and drop them.
  comboPrinters_->setEnabled(!editing);
  cmdOk_->setEnabled(!editing);
  save_->setEnabled(editing);
}

void FormPrinterSet::NewClick() {
  // Proposes the number of profiles as the next code: with codes 0, 1 and 2 it offers 3. After a
  // deletion the number may be taken, as with 0 and 2, where it offers 2; SaveClick then asks for
  // another.
  clearProfileBoxes(QString::number(comboPrinters_->count()));
  setEditing(true, true);
  labelStatus_->setText(QStringLiteral("מדפסת חדשה"));
  mode_ = Mode::Add;
  for (QAction* action : {new_, up_, del_}) action->setEnabled(false);
  textName_->setFocus();
}

void FormPrinterSet::UpClick() {
  setEditing(true, false);
  labelStatus_->setText(QStringLiteral("מדפסת נוכחית"));
  mode_ = Mode::Update;
  textName_->setFocus();
}

void FormPrinterSet::DelClick() {
  // The second button, No, is the default, so pressing Enter deletes nothing.
  if (StageAndShowMsg(QStringLiteral("האם ברצונך למחוק"),
                      msg::YesNo | msg::Question | msg::DefaultButton2 | msg::Rtl,
                      QStringLiteral("מחיקה")) != MsgYes)
    return;
  const QString kind = selectedKind();
  PrintChoice choice;
  runReported([&] {
    DeletePrinterProfile(ctx().paths.LocalMdbPath, kind);
    // Read after the deletion, so that the list returns to the choice stored now and not to the
    // one from before.
    choice = LoadPrintChoice(ctx().paths.LocalMdbPath);
    // The offsets the forms print with are those of the profile now in use.
    LoadPrintSettings();
    fillPrinters();
  });
  if (comboPrinters_->count() == 0) return;
  // Cleared before the selection: if the profile in use is not listed, showProfile does not fill
  // the boxes and the deleted profile's values would stay in them.
  clearProfileBoxes(QString::number(comboPrinters_->count()));
  // The list comes back on the profile in use, so that OK keeps it.
  selectProfile(QString::number(choice.printer));
}

void FormPrinterSet::SaveClick() {
  if (mode_ != Mode::None) {
    // Stops before anything is stored when a margin box does not pass the check; the boxes stay
    // open for correction.
    if (!TypedBoxesHold(QList<QLineEdit*>(textMargin_.begin(), textMargin_.end()))) return;
    PrinterProfile profile;
    profile.kind = textCode_->text();
    profile.name = textName_->text();
    for (int i = 0; i < kPrinterMarginCount; ++i) profile.margins[i] = marginValue(textMargin_[i]->text());
    ProfileSave result = ProfileSave::NotFound;
    // A failed save returns here with editing still on, so the typed values are not lost.
    if (!runReported(
            [&] { result = SavePrinterProfile(ctx().paths.LocalMdbPath, profile, mode_ == Mode::Add); }))
      return;
    if (result == ProfileSave::CodeNotNumber || result == ProfileSave::CodeInUse) {
      // The new profile stays on the screen to be given another code.
      StageAndShowMsg(
          result == ProfileSave::CodeInUse
              ? QStringLiteral("קוד המדפסת %1 כבר קיים, בחר/י קוד אחר.").arg(profile.kind.trimmed())
              : QStringLiteral("קוד המדפסת חייב להיות מספר שלם (0 ומעלה)."),
          msg::Exclamation | msg::Rtl, kTitle);
      textCode_->setFocus();
      textCode_->selectAll();
      return;
    }
  }
  // Brings the typed code to the plain form that selectProfile looks up: " 07 " becomes "7".
  const QString code = QString::number(textCode_->text().trimmed().toInt());
  runReported([&] { fillPrinters(); });
  // Selecting the entry runs showProfile, so the boxes then show what was stored rather than what
  // was typed.
  if (comboPrinters_->count() > 0) selectProfile(code);
  for (QAction* action : {new_, up_, del_}) action->setEnabled(true);
  // Comes last, since it opens the list and OK again and must not do so while a save can still be
  // refused.
  setEditing(false, false);
}

void FormPrinterSet::CmdOkClick() {
  const QString kind = selectedKind();
  // Without a selected profile -1 is stored as the printer.
  const int printer = kind.isEmpty() ? -1 : kind.toInt();
  if (!runReported([&] {
        // The target is stored as the list's index, 0 for the printer and 1 for PDF, which the
        // constructor reads back as printWay. The settings are loaded after it, or they would
        // still hold the old choice. If either step fails, the window stays open and no success is
        // announced.
        SavePrintChoice(ctx().paths.LocalMdbPath, comboPrintSol_->currentIndex(), printer);
        LoadPrintSettings();
      }))
    return;
  StageAndShowMsg(QStringLiteral("השינויים נשמרו בהצלחה ! נסה להדפיס שוב מהטפסים."),
                  msg::Exclamation | msg::Rtl, QStringLiteral("הגדרות"));
  close();
}

}  // namespace gvia
