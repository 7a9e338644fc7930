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

namespace gvia {

FormAdminCode::FormAdminCode(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormAdminCode"));
  setWindowTitle(QStringLiteral("קביעת קוד מנהל"));
  setLayoutDirection(Qt::RightToLeft);
  auto* grid = new QGridLayout(this);
  auto* note = new QLabel(QStringLiteral("קוד המנהל הכללי אינו פותח עוד את התוכנה. "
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
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), box));
    grid->addWidget(new QLabel(caption, this), row, 0);
    grid->addWidget(box, row, 1);
    return box;
  };
  textAdminCode_ = addBox(1, QStringLiteral("TextAdminCode"), QStringLiteral("קוד מנהל :"));
  textAdminCode2_ = addBox(2, QStringLiteral("TextAdminCode2"), QStringLiteral("הקלד שוב את קוד המנהל :"));
  auto* ok = new QPushButton(QStringLiteral("אישור"), this);
  ok->setObjectName(QStringLiteral("CmdOk"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("ביטול"), this);
  cancel->setObjectName(QStringLiteral("CmdCancel"));
  grid->addWidget(ok, 3, 0);
  grid->addWidget(cancel, 3, 1);
  connect(ok, &QPushButton::clicked, this, &FormAdminCode::CmdOkClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  FieldNavigation::Install(this);
}

void FormAdminCode::CmdOkClick() {
  const QString problem =
      adminCodeProblem(textAdminCode_->text(), textAdminCode2_->text(), ctx().login.ProgPassword);
  if (!problem.isEmpty()) {
    StageAndShowMsg(problem, msg::Critical | msg::Rtl, windowTitle());
    textAdminCode_->setFocus();
    textAdminCode_->selectAll();
    return;
  }
  if (!runReported([&] { SaveAdminCode(ctx().paths.MainMdbPath, textAdminCode_->text()); })) return;
  StageAndShowMsg(QStringLiteral("קוד המנהל של המשרד נשמר. מעתה יש להקליד אותו במקום הקוד הכללי."),
                  msg::Information | msg::Rtl, windowTitle());
  accept();
}

bool FormAdminCode::ChooseOwnCode(QWidget* parent) {
  FormAdminCode prompt(parent);
  return prompt.exec() == QDialog::Accepted;
}

}  // namespace gvia
