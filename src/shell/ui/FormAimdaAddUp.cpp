/*
 * Shows one stored workstation for editing and writes it back through SaveWorkstation. GetFields
 * fills the boxes and keeps the whole record in opened_; OK runs SetFields inside runHeldSave,
 * which lays the boxes over a copy of that record. When the row turns out to have changed,
 * keepTypedWorkstation refills the dialog and leaves it open for another OK. GetFields has to come
 * before OK, since opened_ tells which row is written. PvsForm, when set, is the list refreshed
 * after a save and enabled again on closing.
 */
#include "shell/ui/FormAimdaAddUp.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/context/AppContext.h"
#include "core/input/KeyboardLayout.h"
#include "core/ui/ChangedRowTakeIn.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "shell/ui/FormAimdot.h"

namespace gvia {

namespace {

// This dialog's focus colour, 12648447.
const QColor kAimdaFocusColour(255, 255, 192);
const QString kTitle = QStringLiteral("עמדות");

struct BoxSpec {
  const char* caption;
  int maxLength;
  bool hebrew;
};
// The order is a contract: the index is the grid row, the number in the TextYes object name and
// the place of the matching value in showWorkstation, keepTypedWorkstation and SetFields. A box
// moved here must be moved there as well.
const BoxSpec kBoxes[7] = {{"מספר עמדה :", 2, false}, {"שם עמדה :", 20, true}, {"שם מלא :", 30, true},
                           {"טל: ", 20, false},       {"דוא\"ל :", 50, false}, {"הערה :", 50, true},
                           {"סיסמה :", 10, false}};
constexpr int kNumberBox = 0;
// Being last, the password's index is also the count of the boxes before it: arrays sized by it
// hold six values, 0 to 5, and loops up to it leave the password out.
constexpr int kPasswordBox = 6;

}  // namespace

FormAimdaAddUp::FormAimdaAddUp(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormAimdaAddUp"));
  setWindowTitle(QStringLiteral("הוספת/עדכון עמדת משתמש"));
  setLayoutDirection(Qt::RightToLeft);
  auto* grid = new QGridLayout(this);
  for (int i = 0; i < 7; ++i) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("TextYes%1").arg(i));
    box->setMaxLength(kBoxes[i].maxLength);
    if (!kBoxes[i].hebrew) box->setLayoutDirection(Qt::LeftToRight);
    grid->addWidget(new QLabel(QString::fromUtf8(kBoxes[i].caption), this), i, 0);
    grid->addWidget(box, i, 1);
    textYes_[i] = box;
  }
  textYes_[kNumberBox]->setText(QStringLiteral("00"));
  QLineEdit* pass = textYes_[kPasswordBox];
  pass->setEchoMode(QLineEdit::Password);
  pass->setToolTip(
      QStringLiteral("הסיסמה השמורה אינה מוצגת. הקלד/י סיסמה חדשה כדי להחליפה; השארת התיבה ריקה שומרת על "
                     "הסיסמה הקיימת."));
  pass->installEventFilter(this);
  checkClearPass_ = new QCheckBox(QStringLiteral("ללא סיסמה (מחיקת הסיסמה השמורה)"), this);
  checkClearPass_->setObjectName(QStringLiteral("CheckClearPass"));
  grid->addWidget(checkClearPass_, 7, 1);

  optionMenahil_ = new QRadioButton(QStringLiteral("מנהל"), this);
  optionMenahil_->setObjectName(QStringLiteral("OptionMenahil"));
  optionRagil_ = new QRadioButton(QStringLiteral("משתמש רגיל"), this);
  optionRagil_->setObjectName(QStringLiteral("OptionRagil"));
  optionRagil_->setChecked(true);
  auto* rights = new QButtonGroup(this);
  rights->addButton(optionMenahil_);
  rights->addButton(optionRagil_);
  auto* rightsRow = new QHBoxLayout;
  rightsRow->addWidget(optionMenahil_);
  rightsRow->addWidget(optionRagil_);
  grid->addWidget(new QLabel(QStringLiteral("הרשאות עמדה :"), this), 8, 0);
  grid->addLayout(rightsRow, 8, 1);

  auto* ok = new QPushButton(QStringLiteral("אישור"), this);
  ok->setObjectName(QStringLiteral("CmdOk"));
  auto* cancel = new QPushButton(QStringLiteral("ביטול"), this);
  cancel->setObjectName(QStringLiteral("CmdCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 9, 0, 1, 2);

  connect(ok, &QPushButton::clicked, this, &FormAimdaAddUp::CmdOkClick);
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);
  // Ticking the box empties and locks the password field, so a new password and a removal cannot
  // be asked for together. Unticking unlocks the field but does not bring the text back.
  connect(checkClearPass_, &QCheckBox::toggled, this, [pass](bool clear) {
    if (clear) pass->clear();
    pass->setEnabled(!clear);
  });

  FieldNavigation* navigation = FieldNavigation::Install(this);
  navigation->setFocusColour(kAimdaFocusColour);
  connect(navigation, &FieldNavigation::gotFocus, this, [this](QWidget* field) {
    for (int i = 0; i < 7; ++i)
      if (field == textYes_[i]) LoadKeyboardLayout(kBoxes[i].hebrew ? kHebrewLayout : kEnglishLayout);
  });
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    if (field == textYes_[kNumberBox]) CheckNumberField(textYes_[kNumberBox], QStringLiteral("00"));
  });
}

void FormAimdaAddUp::GetFields(const Workstation& w) {
  showWorkstation(w);
  typed_.shown(this);
}

// Serves both the opening and the taking in of a changed row. The password field's text is not
// touched, so a password typed before a take-in is still there for the next OK.
void FormAimdaAddUp::showWorkstation(const Workstation& w) {
  opened_ = w;
  const QString values[kPasswordBox] = {w.aimda, w.name, w.fullName, w.tel, w.email, w.rem};
  // An empty stored number leaves the number box as it is, for instance at the constructor's "00";
  // other empty values do clear their boxes.
  for (int i = 0; i < kPasswordBox; ++i)
    if (i != kNumberBox || !values[i].isEmpty()) textYes_[i]->setText(values[i]);
  textYes_[kPasswordBox]->setPlaceholderText(w.hasPassword ? QStringLiteral("*****") : QString());
  checkClearPass_->setEnabled(w.hasPassword);
  (w.admin ? optionMenahil_ : optionRagil_)->setChecked(true);
}

// The workstation is taken in as it stands now, what was typed kept over it, and the next OK
// saves it; workstations are never added, so one gone keeps the typed details on screen only.
void FormAimdaAddUp::keepTypedWorkstation() {
  std::optional<Recordset> now;
  if (!runReported([&] { now = FindWorkstation(ctx().paths.MainMdbPath, opened_.rowId); })) return;
  if (!now) {
    StageAndShowMsg(GoneElsewhereText({}), msg::Exclamation | msg::Rtl, kTitle);
    return;
  }
  QList<ShownColumn> columns;
  const QString fields[kPasswordBox] = {QStringLiteral("AIMDA"), QStringLiteral("AIMDA_NAME"),
                                        QStringLiteral("FULL_NAME"), QStringLiteral("TEL"),
                                        QStringLiteral("EMAIL"), QStringLiteral("REM")};
  // Each column goes with its box and a label made from the caption: "שם מלא :" loses the colon
  // and the outer space and becomes "שם מלא".
  for (int i = 0; i < kPasswordBox; ++i) {
    QString label = QString::fromUtf8(kBoxes[i].caption);
    label.remove(QLatin1Char(':'));
    columns.append({fields[i], textYes_[i], label.trimmed()});
  }
  // One button is enough for the rights: the two share an exclusive group, so optionMenahil_
  // unchecked means an ordinary user.
  columns.append({QStringLiteral("SIMON"), optionMenahil_, QStringLiteral("הרשאות עמדה")});
  const Workstation stored = WorkstationOf(*now);
  // The callback goes through showWorkstation, which also replaces opened_, so that the next
  // SetFields starts from the row read here and not from the outdated one.
  const QString told =
      TakeInChangedRow(opened_.held, *now, typed_, columns, [&] { showWorkstation(stored); });
  StageAndShowMsg(told, msg::Exclamation | msg::Rtl, kTitle);
}

WorkstationSave FormAimdaAddUp::SetFields() {
  // Starting from a copy of opened_ carries over what has no box, such as rowId.
  Workstation w = opened_;
  w.aimda = textYes_[kNumberBox]->text().trimmed();
  w.name = textYes_[1]->text();
  w.fullName = textYes_[2]->text();
  w.tel = textYes_[3]->text();
  w.email = textYes_[4]->text();
  w.rem = textYes_[5]->text();
  w.admin = optionMenahil_->isChecked();
  const QString typed = textYes_[kPasswordBox]->text();
  // The tick wins over the field, and an empty field means Keep. The text is not trimmed, so a
  // single space counts as Set.
  const PasswordChange change = checkClearPass_->isChecked() ? PasswordChange::Clear
                                : typed.isEmpty()            ? PasswordChange::Keep
                                                             : PasswordChange::Set;
  return SaveWorkstation(ctx().paths.MainMdbPath, w, change, typed);
}

void FormAimdaAddUp::CmdOkClick() {
  const QString number = textYes_[kNumberBox]->text().trimmed();
  // The starting value is not acted on when the save did not go through: Failed and RecordChanged
  // return before the switch.
  WorkstationSave result = WorkstationSave::RowMissing;
  const SaveRun run = runHeldSave([&] { result = SetFields(); });
  if (run == SaveRun::Failed) return;
  if (run == SaveRun::RecordChanged) {
    keepTypedWorkstation();
    return;
  }
  switch (result) {
    case WorkstationSave::Saved:
      break;
    case WorkstationSave::NumberTaken:
    case WorkstationSave::NumberUnknown: {
      // %1 is the number typed and %2 the one the dialog was opened with: with 07 typed over 03,
      // the message refuses 07 and asks for 03 back.
      const QString prompt =
          result == WorkstationSave::NumberTaken
              ? QStringLiteral(
                    "מספר עמדה %1 שייך לעמדה אחרת, ולא ניתן לשמור עליה את פרטי עמדה %2. החזר/י את מספר העמדה "
                    "ל-%2.")
              : QStringLiteral(
                    "לא קיימת עמדה מספר %1, ומספר של עמדה אינו ניתן לשינוי. החזר/י את מספר העמדה ל-%2.");
      StageAndShowMsg(prompt.arg(number, opened_.aimda), msg::Exclamation | msg::Rtl, kTitle);
      FocusBackSelected(textYes_[kNumberBox]);
      return;
    }
    case WorkstationSave::RowMissing:
      StageAndShowMsg(GoneElsewhereText({}), msg::Exclamation | msg::Rtl, kTitle);
      return;
  }
  MsgBox(QStringLiteral("העמדה התעדכנה בהצלחה"));
  // Passing the list's own current position keeps it on the same row after its grid is rebuilt.
  if (PvsForm) PvsForm->refresh(PvsForm->currentPosition());
  close();
}

bool FormAimdaAddUp::eventFilter(QObject* watched, QEvent* event) {
  // F11 shows what is typed in the password box, F12 hides it again; a stored password is
  // never in the box.
  if (watched == textYes_[kPasswordBox] && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_F11 || key == Qt::Key_F12) {
      textYes_[kPasswordBox]->setEchoMode(key == Qt::Key_F11 ? QLineEdit::Normal : QLineEdit::Password);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FormAimdaAddUp::closeEvent(QCloseEvent* event) {
  // FormAimdot::UpAimda disabled the list when it opened this dialog. Cancel, a finished OK and
  // the window's own close button all come through here; a new way out must call close() too,
  // because hide() sends no close event.
  if (PvsForm) PvsForm->setEnabled(true);
  QWidget::closeEvent(event);
}

}  // namespace gvia
