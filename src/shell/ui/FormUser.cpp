#include "shell/ui/FormUser.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "core/context/AppContext.h"
#include "core/input/KeyboardLayout.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "shell/OfficeSecrets.h"
#include "shell/OfficeUser.h"
#include "shell/Passwords.h"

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
  auto* frame = new QGroupBox(QStringLiteral("פרטי משתמש"), this);
  auto* grid = new QGridLayout(frame);
  auto addBox = [&](int row, const QString& name, const QString& caption) {
    auto* box = new QLineEdit(frame);
    box->setObjectName(name);
    grid->addWidget(new QLabel(caption, frame), row, 0);
    grid->addWidget(box, row, 1);
    return box;
  };
  textAdv_ = addBox(0, QStringLiteral("TextAdv"), QStringLiteral("שם משתמש (עו\"ד) :"));
  textCompany_ = addBox(1, QStringLiteral("TextCompany"), QStringLiteral("שם חברה :"));
  auto* licenceBox = new MaskEdBox(frame);
  licenceBox->setObjectName(QStringLiteral("MaskEdBoxLisence"));
  licenceBox->setMask(QStringLiteral("#####"));
  licenceBox->setFormat(QStringLiteral("00000"));
  grid->addWidget(new QLabel(QStringLiteral("מס' רשיון :"), frame), 2, 0);
  grid->addWidget(licenceBox, 2, 1);
  maskEdBoxLisence_ = licenceBox;
  maskEdBoxPassword_ = addBox(3, QStringLiteral("MaskEdBoxPassword"), QStringLiteral("סיסמה :"));
  const auto digits = QRegularExpression(QStringLiteral("[0-9]{0,5}"));
  maskEdBoxPassword_->setValidator(new QRegularExpressionValidator(digits, maskEdBoxPassword_));
  maskEdBoxPassword_->setEchoMode(QLineEdit::Password);
  maskEdBoxPassword_->setLayoutDirection(Qt::LeftToRight);
  maskEdBoxPassword_->setMaxLength(5);
  outer->addWidget(frame);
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
  connect(maskEdBoxPassword_, &QLineEdit::textEdited, this, [this] { usingDefaultPassword_ = false; });
  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::gotFocus, this, [this](QWidget* field) {
    LoadKeyboardLayout(field == textAdv_ || field == textCompany_ ? kHebrewLayout : kEnglishLayout);
  });

  OfficeUser user;
  runReported([&] { user = LoadOfficeUser(ctx().paths.MainMdbPath); });
  textAdv_->setText(user.advName);
  textCompany_->setText(user.companyName);
  bool numeric = false;
  const int licence = user.licence.toInt(&numeric);
  if (!user.licence.isEmpty())
    licenceBox->setBoxText(QStringLiteral("%1").arg(numeric ? licence : 0, 5, 10, QLatin1Char('0')));
  if (user.hasPassword) maskEdBoxPassword_->setPlaceholderText(kKeptPassword);
}

void FormUser::offerFirstRunPassword() {
  // The default password is kept as a hash only; the box shows that one is offered.
  usingDefaultPassword_ = true;
  maskEdBoxPassword_->clear();
  maskEdBoxPassword_->setPlaceholderText(kKeptPassword);
}

void FormUser::CmdOkClick() {
  QString licence = maskEdBoxLisence_->text();
  licence.remove(QLatin1Char(' '));
  OfficeUser user{textAdv_->text(), textCompany_->text(), licence, false};
  const QString typed = maskEdBoxPassword_->text().trimmed();
  QString stored;
  const bool ok = runReported([&] {
    QString hash;
    if (!typed.isEmpty())
      hash = hashPassword(typed);
    else if (usingDefaultPassword_)
      hash = defaultFirstRunPasswordHash();
    stored = SaveOfficeUser(ctx().paths.MainMdbPath, user, hash);
  });
  if (!ok) return;
  StageAndShowMsg(QStringLiteral("השינויים נשמרו בהצלחה!"), msg::Information | msg::Rtl, QStringLiteral("הגדרת משתמש"));
  ctx().login.ProgPassword = stored;
  close();
}

}  // namespace gvia
