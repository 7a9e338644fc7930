/*
 * Asks twice for the office's administrator code, preceded by the office password when the caller
 * wants it, and saves the code. The password box is created only in that case, and its pointer
 * tells CmdOkClick whether there is a password to check. On OK the steps run in a fixed order: the
 * wait after wrong tries, the password, the rules for the code, the save. A failure at any of them
 * leaves the dialog open.
 */
#include "shell/ui/FormAdminCode.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "core/context/AppContext.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "shell/OfficeSecrets.h"
#include "shell/Login.h"
#include "shell/Passwords.h"
#include "shell/ui/TryWait.h"

namespace gvia {

FormAdminCode::FormAdminCode(QWidget* parent, bool askOfficePassword) : QDialog(parent) {
  setObjectName(QStringLiteral("FormAdminCode"));
  setWindowTitle(QStringLiteral("קביעת קוד מנהל"));
  setLayoutDirection(Qt::RightToLeft);
  auto* grid = new QGridLayout(this);
  auto* note = new QLabel(QStringLiteral("למשרד עדיין אין קוד מנהל משלו, ועד שייקבע פעולות המנהל סגורות. "
                                         "בחר קוד מנהל למשרד (4 עד 10 ספרות) והקלד אותו פעמיים."),
                          this);
  note->setObjectName(QStringLiteral("LabelNote"));
  note->setWordWrap(true);
  grid->addWidget(note, 0, 0, 1, 2);
  auto addBox = [&](int row, const QString& name, const QString& caption) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(10);
    // The validator only limits typing to at most ten digits and lets a box be emptied again.
    // Whether the text will do as a code is decided on OK by adminCodeProblem.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), box));
    grid->addWidget(new QLabel(caption, this), row, 0);
    grid->addWidget(box, row, 1);
    return box;
  };
  // Without the password box grid row 1 stays empty, and the other boxes keep their row numbers.
  if (askOfficePassword) textOfficePassword_ = addBox(1, QStringLiteral("TextOfficePassword"), QStringLiteral("סיסמת המשרד :"));
  textAdminCode_ = addBox(2, QStringLiteral("TextAdminCode"), QStringLiteral("קוד מנהל :"));
  textAdminCode2_ = addBox(3, QStringLiteral("TextAdminCode2"), QStringLiteral("הקלד שוב את קוד המנהל :"));
  auto* ok = new QPushButton(QStringLiteral("אישור"), this);
  ok->setObjectName(QStringLiteral("CmdOk"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("ביטול"), this);
  cancel->setObjectName(QStringLiteral("CmdCancel"));
  grid->addWidget(ok, 4, 0);
  grid->addWidget(cancel, 4, 1);
  connect(ok, &QPushButton::clicked, this, &FormAdminCode::CmdOkClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  FieldNavigation::Install(this);
  // Enter moves from box to box and, in the last one, confirms as "אישור" does.
  FieldNavigation::keepEnter(textAdminCode2_);
}

void FormAdminCode::CmdOkClick() {
  if (textOfficePassword_) {
    // The office password is a password try like any other: it waits after wrong ones.
    if (!passTryWait(this, ctx().login.AimdaNum)) return;
    bool right = false;
    // The answer comes back through right, while runReported tells whether the check could run at
    // all. A check that failed to run returns here and is not counted as a try.
    if (!runReported([&] { right = verifyPassword(ctx().login.ProgPassword, textOfficePassword_->text()); }))
      return;
    // An empty box is refused even if the stored password is empty too, because verifyPassword
    // would find two empty texts equal.
    if (!right || textOfficePassword_->text().isEmpty()) {
      countTry(ctx().login.AimdaNum, false);
      StageAndShowMsg(QStringLiteral("סיסמת המשרד שגויה! נסה שוב."), msg::Critical | msg::Rtl, windowTitle());
      textOfficePassword_->setFocus();
      textOfficePassword_->selectAll();
      return;
    }
    // The success is counted before the new code is looked at, so a code refused below does not
    // count as a wrong password.
    countTry(ctx().login.AimdaNum, true);
  }
  // An empty result means the code is acceptable; otherwise the result is itself the message to
  // show.
  const QString problem =
      adminCodeProblem(textAdminCode_->text(), textAdminCode2_->text(), ctx().login.ProgPassword);
  if (!problem.isEmpty()) {
    StageAndShowMsg(problem, msg::Critical | msg::Rtl, windowTitle());
    textAdminCode_->setFocus();
    textAdminCode_->selectAll();
    return;
  }
  // A failed save returns before the notice and accept(), so ChooseOwnCode gives true only after a
  // save that went through.
  if (!runReported([&] { SaveAdminCode(ctx().paths.MainMdbPath, textAdminCode_->text()); })) return;
  StageAndShowMsg(QStringLiteral("קוד המנהל של המשרד נשמר."), msg::Information | msg::Rtl, windowTitle());
  accept();
}

// exec() blocks until the dialog closes, so the prompt can live on the stack. Cancelling or
// closing it gives false.
bool FormAdminCode::ChooseOwnCode(QWidget* parent, bool askOfficePassword) {
  FormAdminCode prompt(parent, askOfficePassword);
  return prompt.exec() == QDialog::Accepted;
}

}  // namespace gvia
