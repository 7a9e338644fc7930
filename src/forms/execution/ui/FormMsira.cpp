/*
 * Asks the questions that precede an execution request and opens that request with the answers.
 * OpenFor takes the calling window, the request number and the file; choosing an owner of the
 * collected money reads the lawyer or the parties and puts that owner's account in account_, which
 * the bank labels show. CmdNext_Click then creates the request window, loads it for the file,
 * writes the answers on it and hides this one. Answers stay while the file stays the same and are
 * reset when another file is opened. The calling window is disabled while this one is shown.
 */
#include "forms/execution/ui/FormMsira.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowRules.h"
#include "forms/execution/ui/ExecutionRequestForm.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// A framed question of two answers: index 0 "1 - כן", index 1 the "0" answer.
QGroupBox* question(QWidget* parent, const QString& caption, const QString& no, const QString& name,
                    QRadioButton* (&options)[2]) {
  // The two buttons share this group box as parent, so Qt makes them exclusive with each other
  // only, and an answer here leaves the other questions alone.
  auto* box = new QGroupBox(caption, parent);
  auto* row = new QHBoxLayout(box);
  const QString captions[2] = {u"1 - כן"_s, no};
  for (int i = 0; i < 2; ++i) {
    options[i] = new QRadioButton(captions[i], box);
    options[i]->setObjectName(u"%1(%2)"_s.arg(name).arg(i));
    row->addWidget(options[i]);
  }
  row->addStretch(1);
  return box;
}

}  // namespace

FormMsira::FormMsira(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormMsira"_s);
  setWindowTitle(u"פרמטרי הטופס"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(question(this, u"האם ברצונך מסירה אישית ?"_s, u"0 - לא"_s, u"OptionMsira"_s, OptionMsira));
  layout->addWidget(question(this, u"האם התיק פטור מאגרה ?"_s, u"0 -לא"_s, u"OptionAgra"_s, OptionAgra));
  layout->addWidget(question(this, u"האם נשלחה הודעת חילול ?"_s, u"0 - לא"_s, u"OptionHelol"_s, OptionHelol));

  auto* bank = new QGroupBox(u"לאיזה חשבון עוברים כספי הגביה מהתיק ?"_s, this);
  auto* grid = new QGridLayout(bank);
  // The position is the owner's code in OptionBankTrans_Click and rereadAccount: 0 the lawyer, 1 a
  // creditor, 2 a debtor.
  const QString owners[3] = {u"לעו\"ד מייצג"_s, u"לזוכה"_s, u"לחייב"_s};
  auto* options = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    OptionBankTrans[i] = new QRadioButton(owners[i], bank);
    OptionBankTrans[i]->setObjectName(u"OptionBankTrans(%1)"_s.arg(i));
    options->addWidget(OptionBankTrans[i]);
    // clicked comes from the user only; setChecked does not raise it, so OpenFor calls the handler
    // itself after checking a button.
    connect(OptionBankTrans[i], &QRadioButton::clicked, this, [this, i] { OptionBankTrans_Click(i); });
  }
  options->addStretch(1);
  grid->addLayout(options, 0, 0, 1, 2);
  LabelAdvName = new QLabel(bank);
  LabelAdvName->setObjectName(u"LabelAdvName"_s);
  ComboZoci = new QComboBox(bank);
  ComboZoci->setObjectName(u"ComboZoci"_s);
  ComboHiav = new QComboBox(bank);
  ComboHiav->setObjectName(u"ComboHiav"_s);
  // The lawyer's name, the creditors or the debtors, as the owner chosen: one in the same
  // place, as high as a list, so that a choice moves nothing below it.
  for (QWidget* w : {static_cast<QWidget*>(LabelAdvName), static_cast<QWidget*>(ComboZoci),
                     static_cast<QWidget*>(ComboHiav)})
    grid->addWidget(w, 1, 0, 1, 2);
  KeepPlacesWhenHidden({ComboZoci, ComboHiav});
  // activated is raised by the user's choice and not by clear, addItem or setCurrentIndex, so
  // refilling a list does not run partyChosen halfway through.
  connect(ComboZoci, &QComboBox::activated, this, [this] { partyChosen(ComboZoci, true); });
  connect(ComboHiav, &QComboBox::activated, this, [this] { partyChosen(ComboHiav, false); });
  auto* heading = new QLabel(u"פרטי חשבון בנק"_s, bank);
  grid->addWidget(heading, 4, 0, 1, 2);
  const QString captions[3] = {u"בנק -"_s, u"סניף - "_s, u"מס' חשבון -"_s};
  for (int i = 0; i < 3; ++i) {
    LabelBank[i] = new QLabel(bank);
    LabelBank[i]->setObjectName(u"LabelBank(%1)"_s.arg(i));
    QPalette p = LabelBank[i]->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    LabelBank[i]->setPalette(p);
    grid->addWidget(new QLabel(captions[i], bank), 5 + i, 0);
    grid->addWidget(LabelBank[i], 5 + i, 1);
  }
  grid->setColumnStretch(1, 1);
  layout->addWidget(bank);

  auto* buttons = new QHBoxLayout;
  CmdNext = new QPushButton(u"המשך >"_s, this);
  CmdNext->setObjectName(u"CmdNext"_s);
  CmdBack = new QPushButton(u"< חזור"_s, this);
  CmdBack->setObjectName(u"CmdBack"_s);
  buttons->addWidget(CmdBack);
  buttons->addStretch(1);
  buttons->addWidget(CmdNext);
  layout->addLayout(buttons);
  connect(CmdNext, &QPushButton::clicked, this, &FormMsira::CmdNext_Click);
  connect(CmdBack, &QPushButton::clicked, this, &QWidget::close);
  reset();
}

// Leaves the owner buttons and the bank labels as they are: OpenFor checks owner 0 next, and its
// handler rewrites the labels.
void FormMsira::reset() {
  OptionMsira[1]->setChecked(true);
  OptionAgra[1]->setChecked(true);
  OptionHelol[0]->setChecked(true);
  account_ = {};
  advName_.clear();
  zocim_.clear();
  hiavim_.clear();
  ComboZoci->clear();
  ComboHiav->clear();
  LabelAdvName->clear();
}

void FormMsira::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (chooser_) chooser_->setEnabled(false);
}

void FormMsira::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (chooser_) chooser_->setEnabled(true);
}

// Runs on a close but not on the hide() of CmdNext_Click, so going on to the request does not
// bring the chooser forward.
void FormMsira::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (event->isAccepted() && chooser_ && chooser_->isVisible()) chooser_->activateWindow();
}

void FormMsira::OpenFor(QWidget* chooser, int tmpTofis, const QString& tikNum) {
  if (chooser && chooser != chooser_) {
    // hideEvent enables only the current chooser_, so the previous one has to be enabled before it
    // is replaced.
    if (chooser_) chooser_->setEnabled(true);
    chooser_ = chooser;
    // Closing the chooser closes this screen.
    connect(chooser, &QObject::destroyed, this, &QWidget::close);
  }
  tofis_ = tmpTofis;
  // Another file starts from the default answers and the lawyer's account. The same file keeps its
  // answers, and only the account data is read again, since it may have been changed in the
  // meantime.
  if (tikNum != tik_) {
    tik_ = tikNum;
    reset();
    OptionBankTrans[0]->setChecked(true);
    runReported([&] { OptionBankTrans_Click(0); });
  } else {
    runReported([&] { rereadAccount(); });
  }
  show();
  raise();
  activateWindow();
}

void FormMsira::OptionBankTrans_Click(int index) {
  // Emptied first, so that a missing lawyer or an empty party list leaves three empty texts and
  // not the previous owner's account.
  account_ = {};
  if (index == 0) {
    advName_.clear();
    LabelAdvName->clear();
    if (const std::optional<AccountHolder> adv = LawyerHolder(FileLawyerNum(tik_))) {
      LabelAdvName->setText(adv->num + u" - "_s + adv->lname + u' ' + adv->fname);
      // Set only in this branch and kept when a creditor or debtor is chosen later, because the
      // request needs the lawyer's name in those cases too.
      advName_ = adv->lname + u' ' + adv->fname;
      account_ = adv->account;
    }
    LabelAdvName->show();
    ComboZoci->hide();
    ComboHiav->hide();
  } else {
    const bool creditors = index == 1;
    // A reference to the member: row i of the combo must stay entry i of this list, as partyChosen
    // and rereadAccount look parties up by row.
    QList<AccountHolder>& list = creditors ? zocim_ : hiavim_;
    QComboBox* combo = creditors ? ComboZoci : ComboHiav;
    list = PartyHolders(creditors, tik_);
    combo->clear();
    for (const AccountHolder& h : list) combo->addItem(h.num + u'-' + h.lname + u' ' + h.fname);
    if (!list.isEmpty()) {
      combo->setCurrentIndex(0);
      account_ = list.first().account;
    }
    LabelAdvName->hide();
    ComboZoci->setVisible(creditors);
    ComboHiav->setVisible(!creditors);
  }
  showAccount();
}

void FormMsira::rereadAccount() {
  // Stays 0, the lawyer, when no button is checked.
  int owner = 0;
  for (int i = 0; i < 3; ++i)
    if (OptionBankTrans[i]->isChecked()) owner = i;
  if (owner == 0) {
    OptionBankTrans_Click(0);
    return;
  }
  const bool creditors = owner == 1;
  QComboBox* combo = creditors ? ComboZoci : ComboHiav;
  const QList<AccountHolder>& list = creditors ? zocim_ : hiavim_;
  const int chosen = combo->currentIndex();
  // Copied before the list is replaced, because the row may shift. With parties 1, 2, 3 and party
  // 2 chosen (row 1), removing party 1 puts party 2 in row 0, and row 1 would now give party 3. If
  // the number is gone, the first party stays chosen.
  const QString num = chosen >= 0 && chosen < list.size() ? list[chosen].num : QString();
  // The list and the first party's account are read again; the party chosen before is chosen
  // again by its number while the file still has it.
  OptionBankTrans_Click(owner);
  for (int i = 0; i < list.size(); ++i) {
    if (list[i].num != num) continue;
    combo->setCurrentIndex(i);
    account_ = list[i].account;
    showAccount();
    break;
  }
}

void FormMsira::partyChosen(QComboBox* combo, bool creditors) {
  const QList<AccountHolder>& list = creditors ? zocim_ : hiavim_;
  const int i = combo->currentIndex();
  account_ = i >= 0 && i < list.size() ? list[i].account : CollectionAccount{};
  runReported([&] { showAccount(); });
}

void FormMsira::showAccount() {
  // Only the label shows the bank's name; account_ keeps the bare code, and that is what goes to
  // the request.
  LabelBank[0]->setText(BankDisplay(account_.bank));
  LabelBank[1]->setText(account_.snif);
  LabelBank[2]->setText(account_.hishbon);
}

// Index 0 is the "yes" button of a question, so a checked index 0 means true.
RequestParameters FormMsira::answers() const {
  RequestParameters a;
  a.personalDelivery = OptionMsira[0]->isChecked();
  a.feeExempt = OptionAgra[0]->isChecked();
  a.dishonourSent = OptionHelol[0]->isChecked();
  a.account = account_;
  a.lawyerName = advName_;
  return a;
}

void FormMsira::CmdNext_Click() {
  // NewExecutionRequestWindow returns nullptr for other numbers, and its result is used below
  // without a test.
  if (!IsExecutionRequest(tofis_)) return;
  // The lawyer's name signs the request whoever receives the money.
  if (advName_.isEmpty())
    if (const std::optional<AccountHolder> adv = LawyerHolder(FileLawyerNum(tik_))) advName_ = adv->lname + u' ' + adv->fname;
  ExecutionRequestForm* form = nullptr;
  // The form is assigned to the outer pointer before loading, so a window whose load throws can
  // still be deleted below. LoadFor must precede ApplyParameters, since its own fill would
  // otherwise be written over the answers.
  const bool ok = runReported([&] {
    form = NewExecutionRequestWindow(tofis_);
    form->LoadFor(tik_, account_);
    form->ApplyParameters(answers());
  });
  if (!ok) {
    // A request that could not be computed is not shown.
    delete form;
    // This window stays open with its answers, so the user can change them or go back.
    return;
  }
  // What the request's sums lack is told over this window before the request stands in front:
  // told after, its answer would bring the forms chooser back over the request.
  if (!form->data().warnings.isEmpty())
    MsgBox(form->data().warnings, msg::Exclamation | msg::Rtl, form->spec().caption);
  hide();
  form->show();
  form->raise();
  form->activateWindow();
}

}  // namespace gvia
