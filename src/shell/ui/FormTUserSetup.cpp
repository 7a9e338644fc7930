/*
 * Builds the window for the communication user, fills it from the communication database and
 * writes it back when OK is pressed. The constructor lays out the boxes, loads the row through
 * showUser and then records in typed_ what was shown. CmdOkClick gathers the boxes into one change
 * and sends it with held_, the row as last read. When that row turns out changed, deleted or added
 * elsewhere, keepTypedUser reads it again and refreshes held_, so that the next OK is compared
 * with the newer state.
 */
#include "shell/ui/FormTUserSetup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "comm/mail/MissingUpload.h"
#include "core/context/AppContext.h"
#include "core/results/SettingsLoaders.h"
#include "core/secrets/SecretStore.h"
#include "core/ui/ChangedRowTakeIn.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowPlacement.h"
#include "shell/CommUser.h"

namespace gvia {

namespace {

// Sets both the typing limit of the password boxes and the number of stars that textPass_ shows
// for a stored password.
constexpr int kPasswordLength = 6;

QLineEdit* passwordBox(QWidget* owner, const QString& name) {
  auto* box = new QLineEdit(owner);
  box->setObjectName(name);
  box->setEchoMode(QLineEdit::Password);
  box->setMaxLength(kPasswordLength);
  box->setLayoutDirection(Qt::LeftToRight);
  return box;
}

}  // namespace

FormTUserSetup::FormTUserSetup(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormTUserSetup"));
  setWindowTitle(QStringLiteral("הגדרת משתמש"));
  setLayoutDirection(Qt::RightToLeft);
  auto* grid = new QGridLayout(this);

  textAdvName_ = new QLineEdit(this);
  textAdvName_->setObjectName(QStringLiteral("TextAdvName"));
  grid->addWidget(new QLabel(QStringLiteral("שם עורך דין :"), this), 0, 0);
  grid->addWidget(textAdvName_, 0, 1, 1, 2);

  maskEdBoxAdv_ = new MaskEdBox(this);
  maskEdBoxAdv_->setObjectName(QStringLiteral("MaskEdBoxAdv"));
  maskEdBoxAdv_->setMask(QStringLiteral("#####"));
  maskEdBoxAdv_->setFormat(QStringLiteral("00000"));
  grid->addWidget(new QLabel(QStringLiteral("מספר רשיון :"), this), 1, 0);
  grid->addWidget(maskEdBoxAdv_, 1, 1, 1, 2);

  textPass_ = passwordBox(this, QStringLiteral("TextPass"));
  // This box only signals whether a password exists: showUser sets its placeholder and CmdOkClick
  // does not read it, so it takes neither typing nor focus.
  textPass_->setReadOnly(true);
  textPass_->setFocusPolicy(Qt::NoFocus);
  auto* change = new QPushButton(QStringLiteral("שינוי סיסמה"), this);
  change->setObjectName(QStringLiteral("CmdChngPAss"));
  grid->addWidget(new QLabel(QStringLiteral("סיסמת מנהל :"), this), 2, 0);
  grid->addWidget(textPass_, 2, 1);
  grid->addWidget(change, 2, 2);

  frameChngPass_ = new QGroupBox(this);
  frameChngPass_->setObjectName(QStringLiteral("FrameChngPass"));
  auto* frame = new QGridLayout(frameChngPass_);
  textPassOld_ = passwordBox(frameChngPass_, QStringLiteral("TextPassOld"));
  textPassNew_ = passwordBox(frameChngPass_, QStringLiteral("TextPassNew"));
  frame->addWidget(new QLabel(QStringLiteral("סיסמה ישנה :"), frameChngPass_), 0, 0);
  frame->addWidget(textPassOld_, 0, 1);
  frame->addWidget(new QLabel(QStringLiteral("סיסמה חדשה :"), frameChngPass_), 1, 0);
  frame->addWidget(textPassNew_, 1, 1);
  // The hidden state doubles as the flag for a password change: CmdOkClick asks for one as soon as
  // this frame is no longer hidden.
  frameChngPass_->setVisible(false);
  grid->addWidget(frameChngPass_, 3, 0, 1, 3);

  optionYes_ = new QRadioButton(QStringLiteral("כן"), this);
  optionYes_->setObjectName(QStringLiteral("OptionMultiKont0"));
  optionNo_ = new QRadioButton(QStringLiteral("לא"), this);
  optionNo_->setObjectName(QStringLiteral("OptionMultiKont1"));
  // The group makes the two answers exclude each other. Until showUser gets a user with a row
  // neither is checked, and an OK without a choice saves multiKont as false.
  auto* options = new QButtonGroup(this);
  options->addButton(optionYes_, 0);
  options->addButton(optionNo_, 1);
  grid->addWidget(new QLabel(QStringLiteral("עבודה עם קבצי נתונים מרובים :"), this), 4, 0);
  grid->addWidget(optionYes_, 4, 1);
  grid->addWidget(optionNo_, 4, 2);

  // The server that receives the missing-files list: off until the three are set.
  frameFtp_ = new QGroupBox(QStringLiteral("שרת לשידור רשימת קבצים חסרים"), this);
  frameFtp_->setObjectName(QStringLiteral("FrameFtp"));
  auto* ftp = new QGridLayout(frameFtp_);
  textFtpHost_ = new QLineEdit(frameFtp_);
  textFtpHost_->setObjectName(QStringLiteral("TextFtpHost"));
  textFtpHost_->setLayoutDirection(Qt::LeftToRight);
  textFtpUser_ = new QLineEdit(frameFtp_);
  textFtpUser_->setObjectName(QStringLiteral("TextFtpUser"));
  textFtpUser_->setLayoutDirection(Qt::LeftToRight);
  textFtpPass_ = passwordBox(frameFtp_, QStringLiteral("TextFtpPass"));
  // Lifts the limit of 6 that passwordBox has just set, which would cut a longer server password
  // short.
  textFtpPass_->setMaxLength(128);
  ftp->addWidget(new QLabel(QStringLiteral("שרת :"), frameFtp_), 0, 0);
  ftp->addWidget(textFtpHost_, 0, 1);
  ftp->addWidget(new QLabel(QStringLiteral("משתמש :"), frameFtp_), 1, 0);
  ftp->addWidget(textFtpUser_, 1, 1);
  ftp->addWidget(new QLabel(QStringLiteral("סיסמה :"), frameFtp_), 2, 0);
  ftp->addWidget(textFtpPass_, 2, 1);
  grid->addWidget(frameFtp_, 5, 0, 1, 3);

  labelLicenceDiffers_ = new QLabel(this);
  labelLicenceDiffers_->setObjectName(QStringLiteral("LabelLicenceDiffers"));
  labelLicenceDiffers_->setWordWrap(true);
  labelLicenceDiffers_->setStyleSheet(QStringLiteral("color: red"));
  grid->addWidget(labelLicenceDiffers_, 6, 0, 1, 3);

  auto* ok = new QPushButton(QStringLiteral("אישור"), this);
  ok->setObjectName(QStringLiteral("CmdOk"));
  auto* cancel = new QPushButton(QStringLiteral("ביטול"), this);
  cancel->setObjectName(QStringLiteral("CmdCancel"));
  grid->addWidget(ok, 7, 1);
  grid->addWidget(cancel, 7, 2);

  connect(change, &QPushButton::clicked, this, &FormTUserSetup::CmdChngPassClick);
  connect(ok, &QPushButton::clicked, this, &FormTUserSetup::CmdOkClick);
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);
  FieldNavigation::Install(this);

  CommUser user;
  runReported([&] { user = LoadCommUser(ctx().paths.KontMdbPath); });
  showUser(user);
  // Has to follow showUser: typed_ is the record of what the boxes showed, against which
  // keepTypedUser later tells typed text from loaded text.
  typed_.shown(this);
  QString differs;
  runReported([&] {
    differs = LicenceDifferenceNotice(ReadLicenceNumbers(ctx().paths.MainMdbPath, ctx().paths.KontMdbPath));
  });
  labelLicenceDiffers_->setText(differs);
  labelLicenceDiffers_->setVisible(!differs.isEmpty());
}

// Runs when the window opens and again from keepTypedUser, as the callback given to
// TakeInChangedRow. It replaces held_ together with the boxes, so the next save is checked against
// the row that was last shown.
void FormTUserSetup::showUser(const CommUser& user) {
  held_ = user.held;
  maskEdBoxAdv_->setBoxText(user.odNum);
  textAdvName_->setText(user.name);
  // The stored password is a hash and is never shown; the box only says that there is one.
  textPass_->setPlaceholderText(user.hasPassword ? QString(kPasswordLength, QLatin1Char('*')) : QString());
  // Without a row the two buttons are left as they are. Checking one is enough, because the group
  // unchecks the other.
  if (user.hasRow) (user.multiKont ? optionYes_ : optionNo_)->setChecked(true);
  MissingUploadSettings server;
  runReported([&] { server = LoadMissingUploadSettings(ctx().paths.KontMdbPath); });
  textFtpHost_->setText(server.host);
  textFtpUser_->setText(server.user);
  // The stored password is sealed and never shown; an empty box keeps it.
  textFtpPass_->setPlaceholderText(server.sealedPassword.isEmpty() ? QString() : QStringLiteral("שמורה"));
}

// The row is taken in as it stands now, what was typed kept over it, and the next OK saves it;
// a row deleted meanwhile leaves the typed details to be added again by the next OK.
void FormTUserSetup::keepTypedUser() {
  std::optional<Recordset> now;
  // When the row cannot be read, held_ and the boxes stay untouched and OK can be tried again.
  if (!runReported([&] { now = FindCommUser(ctx().paths.KontMdbPath); })) return;
  if (!now) {
    // An empty held_ is also the state of a window opened on an empty table; it tells the next
    // save that there is no row to write over.
    held_.reset();
    MsgBox(GoneElsewhereText(QStringLiteral("אישור יוסיף אותה מחדש.")));
    return;
  }
  const CommUser stored = CommUserOf(*now);
  // held_ is empty when the window opened without a row and another workstation has added one
  // since; an empty HeldRow then takes its place. The yes button alone represents MULTI_KONT,
  // since the no button is its opposite. The password boxes are not in the list, and showUser
  // changes only placeholders in them, so what was typed there stays.
  const QString told =
      TakeInChangedRow(held_.value_or(HeldRow{}), *now, typed_,
                       {{QStringLiteral("OD_NUM"), maskEdBoxAdv_, QStringLiteral("מספר רשיון")},
                        {QStringLiteral("Name"), textAdvName_, QStringLiteral("שם עורך דין")},
                        {QStringLiteral("MULTI_KONT"), optionYes_, QStringLiteral("עבודה עם קבצי נתונים מרובים")},
                        {QStringLiteral("FTP_HOST"), textFtpHost_, QStringLiteral("שרת")},
                        {QStringLiteral("FTP_USER"), textFtpUser_, QStringLiteral("משתמש")}},
                       [&] { showUser(stored); });
  MsgBox(told);
}

void FormTUserSetup::showEvent(QShowEvent* event) {
  // A window can be shown more than once; placed_ keeps one that the user has moved from jumping
  // back.
  if (!placed_) {
    placed_ = true;
    placeAtTopOfMainWindow(this);
  }
  QWidget::showEvent(event);
}

void FormTUserSetup::keyPressEvent(QKeyEvent* event) {
  // F11 once showed the stored password; it now offers to set a new one.
  if (event->key() == Qt::Key_F11) {
    CmdChngPassClick();
    return;
  }
  QWidget::keyPressEvent(event);
}

void FormTUserSetup::CmdChngPassClick() {
  frameChngPass_->setVisible(true);
  textPassOld_->setFocus();
}

void FormTUserSetup::CmdOkClick() {
  CommUserChange change;
  change.odNum = maskEdBoxAdv_->boxText();
  change.name = textAdvName_->text();
  // isHidden tells of the frame's own state, while isVisible would also be false whenever the
  // window around it is not on the screen.
  change.changePassword = !frameChngPass_->isHidden();
  change.oldPassword = textPassOld_->text();
  change.newPassword = textPassNew_->text();
  change.multiKont = optionYes_->isChecked();
  change.held = held_;
  // Declared outside the lambda so that the outcome can be read after the run. It starts as Saved,
  // so it means something only once the Failed and RecordChanged answers have been ruled out.
  CommUserSave result = CommUserSave::Saved;
  const SaveRun run = runHeldSave([&] {
    result = SaveCommUser(ctx().paths.KontMdbPath, change);
    // Leaving here keeps the lawyer's details and the upload server from being written when the
    // row itself was refused, for instance for a wrong old password.
    if (result != CommUserSave::Saved) return;
    // The same number names the outgoing request files; the name is the office row's too.
    SetLawyerDetails(ctx().paths.MainMdbPath, ctx().paths.KontMdbPath, change.odNum, change.name);
    SaveMissingUploadSettings(ctx().paths.KontMdbPath, textFtpHost_->text(), textFtpUser_->text(),
                              textFtpPass_->text(), SecretStore::OfOffice());
    // Comes last, so that the reloaded settings already include what was just written.
    LoadInformSettings();
  });
  if (run == SaveRun::Failed) return;
  // AddedElsewhere needs the same take-in as a changed row: there is now a stored row that this
  // window has not read.
  if (run == SaveRun::RecordChanged || result == CommUserSave::AddedElsewhere) {
    keepTypedUser();
    return;
  }
  if (result == CommUserSave::WrongOldPassword) {
    MsgBox(QStringLiteral("סיסמה 'ישנה' שגויה ! נסה שוב."));
    textPassOld_->setFocus();
    textPassOld_->selectAll();
    return;
  }
  MsgBox(QStringLiteral("השינוי נשמר בהצלחה !"));
  close();
}

}  // namespace gvia
