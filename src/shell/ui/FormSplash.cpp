#include "shell/ui/FormSplash.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/input/InputChecks.h"
#include "core/input/KeyboardLayout.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "shell/Login.h"
#include "shell/WorkDate.h"
#include "schema/ui/FixNoticeBoxes.h"
#include "shell/OfficeDatabases.h"
#include "shell/OfficePresence.h"
#include "shell/ui/FormAdminCode.h"
#include "shell/ui/FormAdminPass.h"
#include "shell/ui/TryWait.h"
#include "shell/ui/FormUser.h"
#include "shell/ui/MDIFormMain.h"
#include "shell/ui/ShellRoad.h"

namespace gvia {

namespace {
QLabel* makeLabel(const QString& text, QWidget* parent, const QString& name = {}) {
  auto* label = new QLabel(text, parent);
  if (!name.isEmpty()) label->setObjectName(name);
  return label;
}
}  // namespace

FormSplash::FormSplash(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormSplash"));
  setWindowTitle(QStringLiteral("גביה"));
  setLayoutDirection(Qt::RightToLeft);

  auto* grid = new QGridLayout(this);
  grid->addWidget(makeLabel(QStringLiteral("גירסת תוכנה :"), this), 0, 0);
  labelVersion_ = makeLabel(ctx().login.VersionText, this, QStringLiteral("LabelVersion"));
  grid->addWidget(labelVersion_, 0, 1);

  imageUser_ = makeLabel(QString(), this, QStringLiteral("ImageUser"));
  labelCompany_ = makeLabel(QString(), this, QStringLiteral("LabelCompany"));
  QFont companyFont = labelCompany_->font();
  companyFont.setPointSize(companyFont.pointSize() + 6);
  companyFont.setBold(true);
  labelCompany_->setFont(companyFont);
  grid->addWidget(imageUser_, 1, 0);
  grid->addWidget(labelCompany_, 1, 1);

  labelWait_ = makeLabel(QStringLiteral("נא להמתין לפתיחת מקור הנתונים ..."), this, QStringLiteral("LabelWait"));
  grid->addWidget(labelWait_, 2, 0, 1, 2);
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("ProgressCheck"));
  progress_->setRange(0, 5);
  progress_->setVisible(false);
  grid->addWidget(progress_, 3, 0, 1, 2);

  labelAimda_ = makeLabel(QStringLiteral("עמדה :"), this, QStringLiteral("LabelAimda"));
  comboAimda_ = new QComboBox(this);
  comboAimda_->setObjectName(QStringLiteral("ComboAimda"));
  grid->addWidget(labelAimda_, 4, 0);
  grid->addWidget(comboAimda_, 4, 1);

  labelDate_ = makeLabel(QStringLiteral("תאריך היום :"), this, QStringLiteral("LabelDate"));
  auto* dateBox = new MaskEdBox(this);
  dateBox->setObjectName(QStringLiteral("MaskEdBoxDate"));
  dateBox->setMask(QStringLiteral("##/##/####"));
  dateBox->setFormat(QStringLiteral("dd/MM/yyyy"));
  maskEdBoxDate_ = dateBox;
  grid->addWidget(labelDate_, 5, 0);
  grid->addWidget(maskEdBoxDate_, 5, 1);

  labelPass_ = makeLabel(QStringLiteral("סיסמה :"), this, QStringLiteral("LabelPass"));
  textPassword_ = new QLineEdit(this);
  textPassword_->setObjectName(QStringLiteral("TextPassword"));
  textPassword_->setEchoMode(QLineEdit::Password);
  textPassword_->setMaxLength(10);  // the office's administrator code may have up to 10 digits
  textPassword_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), textPassword_));
  grid->addWidget(labelPass_, 6, 0);
  grid->addWidget(textPassword_, 6, 1);

  toolbarOk_ = new QToolButton(this);
  toolbarOk_->setObjectName(QStringLiteral("ToolbarOk"));
  toolbarOk_->setText(QStringLiteral("כניסה"));
  toolbarExit_ = new QToolButton(this);
  toolbarExit_->setObjectName(QStringLiteral("ToolbarExit"));
  toolbarExit_->setText(QStringLiteral("יציאה"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(toolbarOk_);
  buttons->addWidget(toolbarExit_);
  grid->addLayout(buttons, 7, 0, 1, 2);

  connect(toolbarOk_, &QToolButton::clicked, this, &FormSplash::EnterProg);
  connect(toolbarExit_, &QToolButton::clicked, this, [] { EndProgram(); });
  connect(textPassword_, &QLineEdit::returnPressed, this, &FormSplash::EnterProg);
  // Escape anywhere in the window ends the program.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, [] { EndProgram(); });
  // Ctrl+S once showed the office password; the password is not kept in a form that can be
  // shown, so the key offers to set a new one, behind the administrator code.
  auto* setPassword = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
  connect(setPassword, &QShortcut::activated, this, [this] {
    FormAdminPass::Guard(formInstance<FormUser>(), true, this);
  });

  // Load: version, the defaults of the login globals, today's date in the date box.
  ctx().login.AimdaNum = QStringLiteral("01");
  ctx().login.AimdaNum2 = QStringLiteral("01");
  ctx().login.IsAdmin = false;
  dateBox->setBoxText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
  FieldNavigation* navigation = FieldNavigation::Install(this);
  FieldNavigation::keepEnter(textPassword_);
  connect(navigation, &FieldNavigation::gotFocus, this, [](QWidget* field) {
    if (field->objectName() == QStringLiteral("TextPassword")) LoadKeyboardLayout(kEnglishLayout);
  });
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    if (field == maskEdBoxDate_) CheckDateField(maskEdBoxDate_);
  });
  comboAimda_->setVisible(false);
  labelAimda_->setVisible(false);
  showLoginFields(false);

  timerBlink_ = new QTimer(this);
  timerBlink_->setObjectName(QStringLiteral("TimerBlink"));
  timerBlink_->setInterval(1000);
  connect(timerBlink_, &QTimer::timeout, this, [this] { labelWait_->setVisible(!labelWait_->isVisible()); });
  timerBlink_->start();

  timerWait_ = new QTimer(this);
  timerWait_->setObjectName(QStringLiteral("TimerWait"));
  timerWait_->setInterval(1000);
  timerWait_->setSingleShot(true);
  connect(timerWait_, &QTimer::timeout, this, &FormSplash::RunDataCheck);
  timerWait_->start();
}

void FormSplash::showLoginFields(bool shown) {
  for (QWidget* w : std::initializer_list<QWidget*>{imageUser_, labelCompany_, labelDate_, maskEdBoxDate_, labelPass_,
                                                    textPassword_, toolbarOk_, toolbarExit_})
    w->setVisible(shown);
}

void FormSplash::RunDataCheck() {
  timerWait_->stop();
  if (checkDone_) return;
  checkDone_ = true;
  const Paths& paths = ctx().paths;
  auto missing = [](const QString& path) {
    // The drive letter of the message names the folder that holds the file here.
    return QStringLiteral("אין גישה לקובץ ") + path + QStringLiteral(".") + QLatin1Char('\n') +
           QStringLiteral("יש לבדוק שהעמדה הראשית של התוכנה עובדת ") + QStringLiteral("אחר כל לנסות לכנס לכונן (") +
           QFileInfo(path).absolutePath() + QStringLiteral(") ב 'מחשב שלי'");
  };
  if (!QFileInfo::exists(paths.MainMdbPath)) {
    MsgBox(missing(paths.MainMdbPath), msg::Critical | msg::Rtl, QStringLiteral("אין גישה לקובץ"));
    close();
    EndProgram();
    return;
  }
  if (!QFileInfo::exists(paths.KontMdbPath)) {
    MsgBox(missing(paths.KontMdbPath), msg::Critical | msg::Rtl, QStringLiteral("אין גישה לקובץ"));
    close();
    ReportError(err::InvalidPath, QStringLiteral("Path not found: ") + paths.KontMdbPath);
    return;
  }
  const bool ok = runReported([this] {
    progress_->setVisible(true);
    FixNoticeBoxes notices;
    const QStringList problems = UpgradeOfficeDatabases(notices, [this](int step) {
      progress_->setValue(step);
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // A table that could not be made complete is told; the login goes on without it.
    for (const QString& problem : problems) MsgBox(problem, msg::Critical | msg::Rtl, QStringLiteral("שגיאה"));
    progress_->setVisible(false);
    FillAimdot();
    const OfficeLoginInfo info = LoadOfficeLoginInfo(ctx().paths.MainMdbPath);
    if (info.hasRow) {
      ctx().login.ProgPassword = info.password;
      if (!info.companyName.isEmpty()) labelCompany_->setText(info.companyName);
    }
  });
  if (!ok) {
    close();
    return;
  }
  timerBlink_->stop();
  labelWait_->setVisible(false);
  showLoginFields(true);
  if (isVisible()) {
    textPassword_->setFocus();
    textPassword_->selectAll();
  }
  // The start-up benchmark times the program to this point: with GVIA_EXIT_WHEN_LOGIN_READY set,
  // the program ends once the login window has been drawn ready for the password.
  if (qEnvironmentVariableIsSet("GVIA_EXIT_WHEN_LOGIN_READY"))
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

void FormSplash::FillAimdot() {
  comboAimda_->clear();
  const QList<WorkstationEntry> entries = gvia::FillAimdot(ctx().paths.MainMdbPath);
  for (const WorkstationEntry& entry : entries) comboAimda_->addItem(entry.text());
  const bool any = !entries.isEmpty();
  if (any) comboAimda_->setCurrentIndex(0);
  comboAimda_->setVisible(any);
  labelAimda_->setVisible(any);
}

void FormSplash::refuse(QLineEdit* box, const QString& prompt, const QString& title) {
  StageAndShowMsg(prompt, msg::Critical | msg::Rtl, title);
  box->setFocus();
  box->selectAll();
}

void FormSplash::EnterProg() {
  if (!checkDone_) return;
  // A login needs a real working date of the office's years, checked here whatever ended the
  // typing (Enter, Tab or a click on the button): an empty or impossible date is refused.
  const FieldCheck typed = CheckDateField(maskEdBoxDate_->text());
  const QDate workDate = typed.accepted ? parseWorkDate(typed.text) : QDate();
  if (!workDate.isValid()) {
    refuse(maskEdBoxDate_,
           typed.refusal ? typed.refusal->prompt : QStringLiteral("התאריך שהכנסת לא חוקי, נסה שוב !!!"),
           QStringLiteral("תאריך שגוי"));
    return;
  }
  Login& login = ctx().login;
  const bool workstationsListed = !comboAimda_->isHidden();
  const QString aimda = loginAimdaCode(workstationsListed, comboAimda_->currentText());
  if (!passTryWait(this, aimda)) return;
  LoginCheck check;
  const bool ok = runReported([&] {
    check = CheckLoginPassword(ctx().paths.MainMdbPath, workstationsListed, comboAimda_->currentText(),
                               textPassword_->text(), login.ProgPassword);
  });
  if (!ok) return;
  if (!check.accepted) {
    countTry(aimda, false);
    refuse(textPassword_, QStringLiteral("סיסמה שגויה ,נסה שוב !!!"), QStringLiteral("סיסמה"));
    return;
  }
  countTry(aimda, true);
  if (!check.rehashedProgPassword.isEmpty()) login.ProgPassword = check.rehashedProgPassword;
  login.WorkDate = workDate;
  login.AimdaNum = check.aimdaCode;
  login.AimdaNum2 = check.aimdaCode;
  login.IsAdmin = check.isAdmin;
  // The office opens for writing only with this workstation's presence: while another has the
  // office to itself, what this one saved could be lost with the file that is being replaced.
  // The presence is held here until the main window holds its own.
  WorkstationPresence presence(presenceFilePath(ctx().paths.MainDirPath));
  for (;;) {
    QString refused = officeHeldByAnotherText();
    try {
      if (presence.take()) break;
    } catch (const GviaError& e) {
      // The presence file cannot serve as a lock: said as it is, not as another workstation.
      refused = e.description();
    }
    if (StageAndShowMsg(refused, msg::Exclamation | msg::RetryCancel | msg::Rtl,
                        QStringLiteral("כניסה לתוכנה")) != MsgRetry) {
      close();
      EndProgram();
      return;
    }
  }
  // An office that has not chosen its administrator code chooses it now; until it does, its
  // administrator gates stay closed.
  if (check.mustChooseAdminCode) FormAdminCode::ChooseOwnCode(this, !check.byOfficePassword);
  MDIFormMain* main = formInstance<MDIFormMain>();
  main->showMaximized();
  close();
}


}  // namespace gvia
