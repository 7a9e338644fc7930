/*
 * Stands a modal password box in front of another window and shows that window after a right
 * answer. Guard and GuardByOfficePassword make the gate, set its mode and run exec(), which sets
 * the caption for that mode and may turn the caller away before the box appears. CmdOkClick
 * compares what was typed and reports a right or wrong answer to countTry. The mode fields have to
 * be set before exec(), since the constructor runs with their defaults.
 */
#include "shell/ui/FormAdminPass.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/context/AppContext.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "shell/OfficeSecrets.h"
#include "shell/Login.h"
#include "shell/Passwords.h"
#include "shell/ui/TryWait.h"

namespace gvia {

FormAdminPass::FormAdminPass(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormAdminPass"));
  setAttribute(Qt::WA_DeleteOnClose);
  setLayoutDirection(Qt::RightToLeft);
  auto* grid = new QGridLayout(this);
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("Label1"));
  textPass_ = new QLineEdit(this);
  textPass_->setObjectName(QStringLiteral("TextPass"));
  textPass_->setEchoMode(QLineEdit::Password);
  auto* ok = new QPushButton(QStringLiteral("אישור"), this);
  ok->setObjectName(QStringLiteral("CmdOk"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("ביטול"), this);
  cancel->setObjectName(QStringLiteral("CmdCancel"));
  grid->addWidget(label_, 0, 0);
  grid->addWidget(textPass_, 0, 1);
  grid->addWidget(ok, 1, 0);
  grid->addWidget(cancel, 1, 1);
  connect(ok, &QPushButton::clicked, this, &FormAdminPass::CmdOkClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  FieldNavigation::Install(this);
  // Enter in the only box confirms, as "אישור" does.
  FieldNavigation::keepEnter(textPass_);
  applyMode();
}

void FormAdminPass::applyMode() {
  // The administrator gate names the code the office chose on its first day.
  setWindowTitle(IsFormAdmin ? QStringLiteral("הכנס קוד מנהל") : QStringLiteral("הכנס סיסמת כניסה"));
  label_->setText(IsFormAdmin ? QStringLiteral("קוד המנהל של המשרד :") : QStringLiteral("הכנס סיסמה :"));
}

void FormAdminPass::showEvent(QShowEvent* event) {
  applyMode();
  QDialog::showEvent(event);
}

void FormAdminPass::CmdOkClick() {
  const QString typed = textPass_->text();
  // When passTryWait answers false the click ends here: nothing is compared and no try is counted.
  if (!passTryWait(this, ctx().login.AimdaNum)) return;
  bool right = false;
  const bool ok = runReported([&] {
    // Entry mode tries the office password first and reads the administrator code if that did not
    // match. IsFormAdmin skips the password, OfficePasswordOnly skips the code.
    if (!IsFormAdmin) right = verifyPassword(ctx().login.ProgPassword, typed);
    if (!right && !OfficePasswordOnly)
      right = matchesAdminCode(typed, LoadAdminCode(ctx().paths.MainMdbPath), AdminCodeComparison::AsText);
  });
  // A check that could not be completed is neither right nor wrong, so it is not counted.
  if (!ok) return;
  if (!right) {
    countTry(ctx().login.AimdaNum, false);
    StageAndShowMsg(QStringLiteral("סיסמה שגויה! נסה שוב."), msg::Critical | msg::Rtl, QStringLiteral("סיסמה"));
    textPass_->setFocus();
    textPass_->selectAll();
    return;
  }
  countTry(ctx().login.AimdaNum, true);
  accept();
  // Under exec() the dialog outlives accept(), so its members can still be read. DestForm is a
  // QPointer: a window destroyed meanwhile reads as null.
  if (DestForm) {
    DestForm->show();
    DestForm->raise();
    DestForm->activateWindow();
  }
}

int FormAdminPass::exec() {
  // The administrator gate of an office without its own code stays closed: nothing typed
  // opens it, so it is not even shown.
  applyMode();
  if (IsFormAdmin) {
    bool codeSet = false;
    // read is false when the lookup itself failed; the gate stays closed then too, but without
    // saying that no code was set.
    const bool read = runReported([&] { codeSet = LoadAdminCode(ctx().paths.MainMdbPath).isSet(); });
    if (!codeSet) {
      if (read) StageAndShowMsg(adminCodeNotSetText(), msg::Exclamation | msg::Rtl, windowTitle());
      deleteLater();  // never shown, so never closed: it goes as a closed gate would
      return Rejected;
    }
  }
  return QDialog::exec();
}

void FormAdminPass::Guard(QWidget* destForm, bool isFormAdmin, QWidget* parent) {
  auto* gate = new FormAdminPass(parent);
  gate->DestForm = destForm;
  gate->IsFormAdmin = isFormAdmin;
  // The gate deletes itself through WA_DeleteOnClose as exec() ends, so the pointer must not be
  // used after this call.
  gate->exec();
}

void FormAdminPass::GuardByOfficePassword(QWidget* destForm, QWidget* parent) {
  auto* gate = new FormAdminPass(parent);
  gate->DestForm = destForm;
  gate->OfficePasswordOnly = true;
  gate->exec();
}

}  // namespace gvia
