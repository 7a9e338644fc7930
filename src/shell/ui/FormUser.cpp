/*
 * Builds the window for the office user's name, company, licence and password, and in first-run
 * mode also for a new administrator code. The constructor starts in the ordinary mode;
 * startFirstRun, called on the built window, switches on the extra rows and checks. CmdOkClick
 * first checks the secrets, then saves the office row against held_, and after that passes the
 * licence and name to the communication side. A row that changed or vanished meanwhile goes to
 * keepTypedUser, which refreshes held_ and leaves the window open for another OK.
 */
#include "shell/ui/FormUser.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "core/context/AppContext.h"
#include "core/input/KeyboardLayout.h"
#include "core/results/SettingsLoaders.h"
#include "core/ui/ChangedRowTakeIn.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowRules.h"
#include "shell/CommUser.h"
#include "shell/OfficeDatabases.h"
#include "shell/OfficeSecrets.h"
#include "shell/OfficeUser.h"
#include "shell/Passwords.h"
#include "shell/ui/FormSplash.h"

namespace gvia {

namespace {
// Placeholder shown for a stored password, which is never shown itself.
const QString kKeptPassword = QStringLiteral("*****");
}  // namespace

FormUser::FormUser(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormUser"));
  setWindowTitle(QStringLiteral("הגדרת פרטי משתמש"));
  setLayoutDirection(Qt::RightToLeft);
  auto* outer = new QVBoxLayout(this);
  labelFirstRun_ = new QLabel(QStringLiteral("משרד חדש: בחר סיסמת כניסה למשרד וקוד מנהל, והקלד כל אחד מהם פעמיים. "
                                             "קוד המנהל פותח את חלונות המנהל; שמור אותו במקום בטוח."),
                              this);
  labelFirstRun_->setObjectName(QStringLiteral("LabelFirstRun"));
  labelFirstRun_->setWordWrap(true);
  labelFirstRun_->setVisible(false);
  outer->addWidget(labelFirstRun_);
  auto* frame = new QGroupBox(QStringLiteral("פרטי משתמש"), this);
  auto* grid = new QGridLayout(frame);
  // Returns the caption along with the box, because the administrator code rows hide and show
  // both.
  auto addBox = [&](int row, const QString& name, const QString& caption) {
    auto* box = new QLineEdit(frame);
    box->setObjectName(name);
    auto* label = new QLabel(caption, frame);
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    return std::pair{label, box};
  };
  // The password and the administrator code take digits only; the rule stands beside the
  // first box of each, and a key the rule refuses is said so at once under the boxes.
  labelRefused_ = new QLabel(frame);
  labelRefused_->setObjectName(QStringLiteral("LabelRefused"));
  labelRefused_->setStyleSheet(QStringLiteral("color: red"));
  labelRefused_->setWordWrap(true);
  labelRefused_->setVisible(false);
  // Builds a box that refuses a wrong key as it is typed. With 5 digits the pattern becomes
  // [0-9]{0,5}, so an empty box is accepted too. The code rule's minimum of 4 digits and its ban
  // on a leading 0 are not enforced here: 012 can be typed.
  auto secretBox = [&](int row, const QString& name, const QString& caption, int digits, const QString& rule) {
    auto [label, box] = addBox(row, name, caption);
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), box));
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(digits);
    // The signal comes for a key the validator refuses and for one beyond the maximum length, so a
    // sixth digit in the password box shows the note just as a letter does. rule is captured by
    // value because the strings it refers to end with the constructor.
    connect(box, &QLineEdit::inputRejected, this, [this, rule] {
      labelRefused_->setText(QStringLiteral("התו שהוקלד לא נקלט: ") + rule);
      labelRefused_->setVisible(true);
      QApplication::beep();
    });
    connect(box, &QLineEdit::textEdited, labelRefused_, &QLabel::hide);
    return std::pair{label, box};
  };
  auto ruleLabel = [&](int row, const QString& name, const QString& rule) {
    auto* label = new QLabel(rule, frame);
    label->setObjectName(name);
    grid->addWidget(label, row, 2);
    return label;
  };
  const QString passwordRule = QStringLiteral("ספרות בלבד, עד 5 ספרות");
  const QString codeRule = QStringLiteral("ספרות בלבד, 4 עד 10 ספרות, לא מתחיל ב-0");
  textAdv_ = addBox(0, QStringLiteral("TextAdv"), QStringLiteral("שם משתמש (עו\"ד) :")).second;
  textCompany_ = addBox(1, QStringLiteral("TextCompany"), QStringLiteral("שם חברה :")).second;
  auto* licenceBox = new MaskEdBox(frame);
  licenceBox->setObjectName(QStringLiteral("MaskEdBoxLisence"));
  licenceBox->setMask(QStringLiteral("#####"));
  licenceBox->setFormat(QStringLiteral("00000"));
  grid->addWidget(new QLabel(QStringLiteral("מס' רשיון :"), frame), 2, 0);
  grid->addWidget(licenceBox, 2, 1);
  // The member is a plain QLineEdit pointer, and showUser casts it back to MaskEdBox; the cast
  // holds only while the object assigned here is a MaskEdBox.
  maskEdBoxLisence_ = licenceBox;
  maskEdBoxPassword_ =
      secretBox(3, QStringLiteral("MaskEdBoxPassword"), QStringLiteral("סיסמה :"), 5, passwordRule).second;
  maskEdBoxPassword2_ =
      secretBox(4, QStringLiteral("MaskEdBoxPassword2"), QStringLiteral("הקלד שוב את הסיסמה :"), 5, passwordRule)
          .second;
  ruleLabel(3, QStringLiteral("LabelPasswordRule"), passwordRule);
  auto [codeLabel, codeBox] =
      secretBox(5, QStringLiteral("TextAdminCode"), QStringLiteral("קוד מנהל :"), 10, codeRule);
  auto [code2Label, code2Box] =
      secretBox(6, QStringLiteral("TextAdminCode2"), QStringLiteral("הקלד שוב את קוד המנהל :"), 10, codeRule);
  QLabel* codeRuleLabel = ruleLabel(5, QStringLiteral("LabelAdminCodeRule"), codeRule);
  // The note's line is kept while it is hidden, sized by the longest note, so that its coming
  // and going moves nothing under the pointer.
  labelRefused_->setText(QStringLiteral("התו שהוקלד לא נקלט: ") + codeRule);
  KeepPlacesWhenHidden({labelRefused_});
  grid->addWidget(labelRefused_, 7, 0, 1, 3);
  textAdminCode_ = codeBox;
  textAdminCode2_ = code2Box;
  // One list serves both for hiding these rows here and for showing them in startFirstRun, so a
  // widget added to the rows belongs in it.
  adminCodeRow_ = {codeLabel, codeBox, code2Label, code2Box, codeRuleLabel};
  // Shown on the first run only; the rows keep their places, so that their coming moves no box.
  KeepPlacesWhenHidden(adminCodeRow_);
  for (QWidget* w : adminCodeRow_) w->setVisible(false);
  outer->addWidget(frame);
  labelLicenceDiffers_ = new QLabel(this);
  labelLicenceDiffers_->setObjectName(QStringLiteral("LabelLicenceDiffers"));
  labelLicenceDiffers_->setWordWrap(true);
  labelLicenceDiffers_->setStyleSheet(QStringLiteral("color: red"));
  outer->addWidget(labelLicenceDiffers_);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("אישור"), this);
  ok->setObjectName(QStringLiteral("CmdOk"));
  auto* cancel = new QPushButton(QStringLiteral("ביטול"), this);
  cancel->setObjectName(QStringLiteral("CmdCancel"));
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  outer->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &FormUser::CmdOkClick);
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);
  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::gotFocus, this, [this](QWidget* field) {
    LoadKeyboardLayout(field == textAdv_ || field == textCompany_ ? kHebrewLayout : kEnglishLayout);
  });

  OfficeUser user;
  runReported([&] { user = LoadOfficeUser(ctx().paths.MainMdbPath); });
  showUser(user);
  // Follows showUser, since it records what the boxes now show. The password and code boxes are
  // left out: no stored value is put in them, so there is nothing to compare.
  typed_.shown(QList<QWidget*>{textAdv_, textCompany_, maskEdBoxLisence_});
  QString differs;
  runReported([&] {
    differs = LicenceDifferenceNotice(ReadLicenceNumbers(ctx().paths.MainMdbPath, ctx().paths.KontMdbPath));
  });
  labelLicenceDiffers_->setText(differs);
  labelLicenceDiffers_->setVisible(!differs.isEmpty());
}

void FormUser::showUser(const OfficeUser& user) {
  held_ = user.held;
  textAdv_->setText(user.advName);
  textCompany_->setText(user.companyName);
  bool numeric = false;
  const int licence = user.licence.toInt(&numeric);
  auto* licenceBox = static_cast<MaskEdBox*>(maskEdBoxLisence_);
  // The licence is padded to five digits: 123 becomes 00123. Text that is no number, such as 12a,
  // counts as 0 and gives 00000, while an empty licence clears the box, so the two cases look
  // different.
  if (user.licence.isEmpty())
    licenceBox->clear();
  else
    licenceBox->setBoxText(QStringLiteral("%1").arg(numeric ? licence : 0, 5, 10, QLatin1Char('0')));
  // A new office has to choose a password, so no stars may suggest that an empty box is enough.
  // The check matters when keepTypedUser shows the row again during the first run.
  if (!firstRun_) maskEdBoxPassword_->setPlaceholderText(user.hasPassword ? kKeptPassword : QString());
}

// The office row is taken in as it stands now, what was typed kept over it, and the next OK
// saves it; a row deleted meanwhile leaves the typed details to be added again by the next OK.
void FormUser::keepTypedUser() {
  std::optional<Recordset> now;
  if (!runReported([&] { now = FindOfficeUser(ctx().paths.MainMdbPath); })) return;
  if (!now) {
    // With held_ empty, the next save starts from no row, as in an office that has none yet.
    held_.reset();
    StageAndShowMsg(GoneElsewhereText(QStringLiteral("אישור יוסיף אותה מחדש.")), msg::Exclamation | msg::Rtl,
                    QStringLiteral("הגדרת משתמש"));
    return;
  }
  const OfficeUser stored = OfficeUserOf(*now);
  // held_ has no value when the window opened without an office row, and an empty HeldRow then
  // takes its place. The password and code boxes are absent from the list and showUser leaves
  // their text alone, so they need not be typed again.
  const QString told = TakeInChangedRow(held_.value_or(HeldRow{}), *now, typed_,
                                        {{QStringLiteral("AdvName"), textAdv_, QStringLiteral("שם משתמש (עו\"ד)")},
                                         {QStringLiteral("CompanyName"), textCompany_, QStringLiteral("שם חברה")},
                                         {QStringLiteral("Lisence"), maskEdBoxLisence_, QStringLiteral("מס' רשיון")}},
                                        [&] { showUser(stored); });
  StageAndShowMsg(told, msg::Exclamation | msg::Rtl, QStringLiteral("הגדרת משתמש"));
}

// Meant for a window already built: the constructor has run showUser in the ordinary mode, so the
// stars it may have put in the password box are taken out here.
void FormUser::startFirstRun() {
  firstRun_ = true;
  labelFirstRun_->setVisible(true);
  for (QWidget* w : adminCodeRow_) w->setVisible(true);
  maskEdBoxPassword_->clear();
  maskEdBoxPassword_->setPlaceholderText(QString());
}

void FormUser::CmdOkClick() {
  QString licence = maskEdBoxLisence_->text();
  // Removing the spaces turns an entry such as 12 4 into 124. The same cleaned value goes to the
  // office row and to the communication side.
  licence.remove(QLatin1Char(' '));
  OfficeUser user;
  user.advName = textAdv_->text();
  user.companyName = textCompany_->text();
  user.licence = licence;
  user.held = held_;
  const QString typed = maskEdBoxPassword_->text().trimmed();
  const QString repeated = maskEdBoxPassword2_->text().trimmed();
  // From the menu an empty password box keeps the stored password; a new office must choose one.
  QString problem;
  // One filled box is enough to start the check, so a password typed only in the second box is not
  // silently dropped.
  if (firstRun_ || !typed.isEmpty() || !repeated.isEmpty()) problem = officePasswordProblem(typed, repeated);
  QLineEdit* wrong = maskEdBoxPassword_;
  // The code is looked at only once the password has passed, so that one problem is told at a time
  // and wrong points at the box it belongs to.
  if (problem.isEmpty() && firstRun_) {
    problem = adminCodeProblem(textAdminCode_->text(), textAdminCode2_->text(), QString());
    // A code equal to the password would open the administrator's windows to everyone who can log
    // in.
    if (problem.isEmpty() && equalSecrets(textAdminCode_->text(), typed))
      problem = QStringLiteral("קוד המנהל חייב להיות שונה מסיסמת המשרד.");
    wrong = textAdminCode_;
  }
  if (!problem.isEmpty()) {
    StageAndShowMsg(problem, msg::Critical | msg::Rtl, QStringLiteral("הגדרת משתמש"));
    wrong->setFocus();
    wrong->selectAll();
    return;
  }
  std::optional<QString> saved;
  const SaveRun run = runHeldSave([&] {
    // The secrets are handed on as hashes, not as typed. The password's hash stays empty when its
    // box is empty, and the code's hash stays empty outside the first run.
    const QString hash = typed.isEmpty() ? QString() : hashPassword(typed);
    const QString codeHash = firstRun_ ? hashPassword(textAdminCode_->text()) : QString();
    saved = SaveOfficeUser(ctx().paths.MainMdbPath, user, hash, codeHash);
  });
  if (run == SaveRun::Failed) return;
  if (run == SaveRun::RecordChanged || !saved) {
    keepTypedUser();
    return;
  }
  const QString stored = *saved;
  // The same number takes in the mail; the name is the communication row's too.
  const bool lawyerSaved = runReported([&] {
    // Runs as a step of its own once the office row is saved. A failure here does not undo that
    // save; it picks the second message, which asks for another save.
    SetLawyerDetails(ctx().paths.MainMdbPath, ctx().paths.KontMdbPath, licence, user.advName);
    LoadInformSettings();
  });
  if (lawyerSaved)
    StageAndShowMsg(QStringLiteral("השינויים נשמרו בהצלחה!"), msg::Information | msg::Rtl,
                    QStringLiteral("הגדרת משתמש"));
  else
    StageAndShowMsg(QStringLiteral("פרטי המשתמש והסיסמה נשמרו, אבל מספר עורך הדין ושמו לא נשמרו בפרטי "
                                   "התקשורת: קליטת הדואר עובדת עדיין עם הפרטים הקודמים. יש לשמור שוב."),
                    msg::Exclamation | msg::Rtl, QStringLiteral("הגדרת משתמש"));
  ctx().login.ProgPassword = stored;
  if (firstRun_) {
    // Told once, on the office's first day: its VAT rate and what the revaluation still lacks.
    QString notice;
    // A failure leaves notice empty, so no message comes and the login window still opens.
    runReported([&] { notice = FirstDayNotice(ctx().paths); });
    if (!notice.isEmpty()) StageAndShowMsg(notice, msg::Information | msg::Rtl, QStringLiteral("משרד חדש"));
    // The new office goes straight on to its first login.
    FormSplash* splash = formInstance<FormSplash>();
    // Shown before close() runs, so that a window is on the screen when this one goes.
    splash->show();
    splash->raise();
  }
  close();
}

}  // namespace gvia
