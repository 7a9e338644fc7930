/*
 * Builds the window of the file card and directs its loading, opening, closing and toolbar. The
 * header and the twelve tabs are filled from one TikCardData: openFile sets the number, and
 * GetTables loads it, clears the card and hands each part to its tab. CurTikHozlp is the file
 * asked for and shownTikHozlp_ the one on the card; they differ only while a load is under way.
 * The data member is empty when no file is loaded. Printing is left to TikCardPrinting.
 */
#include "comm/card/ui/FormTQuery2.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "comm/card/TikCardTexts.h"
#include "comm/card/ui/TQuery2Widgets.h"
#include "comm/card/ui/TikCardAccountTab.h"
#include "comm/card/ui/TikCardAlichTab.h"
#include "comm/card/ui/TikCardBakashaTab.h"
#include "comm/card/ui/TikCardGeneralTab.h"
#include "comm/card/ui/TikCardJudgmentTab.h"
#include "comm/card/ui/TikCardKranotTab.h"
#include "comm/card/ui/TikCardNoticesTabs.h"
#include "comm/card/ui/TikCardNotesTabs.h"
#include "comm/card/ui/TikCardPartiesTab.h"
#include "comm/card/ui/TikCardPrinting.h"
#include "comm/files/CurrentKontFile.h"
#include "comm/mail/MailEvents.h"
#include "core/context/AppContext.h"
#include "core/text/TextHelpers.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowPlacement.h"
#include "core/ui/WindowRegistry.h"
#include "revaluation/RevaluationCore.h"
#include "revaluation/ui/RevaluationNotices.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace tquery2;

namespace {

// CurTikHozlp is kept in this form; formatTikHozlp makes the shown form from it.
QString bareNumber(const QString& tik) { return RemoveDashes(tik).trimmed(); }

}  // namespace

// Qt::Window makes the card a window of its own even when it has a parent. The tabs are built
// before the closing clearCard, which calls every one of them.
FormTQuery2::FormTQuery2(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(u"FormTQuery2"_s);
  setWindowTitle(u"תיק הוצל\"פ : שאילתא 2"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  // Header.
  auto* header = new QGridLayout;
  const auto caption = [this](const QString& name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    return l;
  };
  LabelTikHozlp = valueLabel(u"LabelTikHozlp"_s, this, u"00-00000-00-0"_s);
  LabelSogTik = valueLabel(u"LabelSogTik"_s, this);
  LabelStatus = valueLabel(u"LabelStatus"_s, this);
  LabelMainZoci = valueLabel(u"LabelMainZoci"_s, this);
  LabelMainHiav = valueLabel(u"LabelMainHiav"_s, this);
  LabelMtikNum = valueLabel(u"LabelMtikNum"_s, this);
  LabelMtikNum->setStyleSheet(u"color: blue; text-decoration: underline;"_s);
  LabelMtikNum->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so the card watches its mouse events and eventFilter opens the
  // internal file.
  LabelMtikNum->installEventFilter(this);
  header->addWidget(caption(u"MyLabel(0)"_s, u"מס' תיק:"_s), 0, 0);
  header->addWidget(LabelTikHozlp, 0, 1);
  header->addWidget(caption(u"Label31"_s, u"סוג תיק :"_s), 0, 2);
  header->addWidget(LabelSogTik, 0, 3);
  header->addWidget(caption(u"Label48"_s, u"מצב :"_s), 0, 4);
  header->addWidget(LabelStatus, 0, 5);
  header->addWidget(caption(u"Label17"_s, u"זוכה עיקרי (01)"_s), 1, 0);
  header->addWidget(LabelMainZoci, 1, 1);
  header->addWidget(caption(u"Label19"_s, u"חייב עיקרי (01)"_s), 1, 2);
  header->addWidget(LabelMainHiav, 1, 3);
  header->addWidget(caption(u"Label32"_s, u"תיק פנימי:"_s), 1, 4);
  header->addWidget(LabelMtikNum, 1, 5);
  CmdTikHozlp = new QPushButton(u"שינוי (F5)"_s, this);
  CmdTikHozlp->setObjectName(u"CmdTikHozlp"_s);
  connect(CmdTikHozlp, &QPushButton::clicked, this, &FormTQuery2::changeFile);
  header->addWidget(CmdTikHozlp, 0, 6);
  layout->addLayout(header);

  Toolbar1 = new QToolBar(this);
  Toolbar1->setObjectName(u"Toolbar1"_s);
  Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Adds a button whose tag is at once its object name, its data and the command it sends. The tag
  // is captured by value because the connection outlives this call.
  const auto tool = [this](const QString& text, const QString& tag) {
    QAction* a = Toolbar1->addAction(text);
    a->setObjectName(tag);
    a->setData(tag);
    connect(a, &QAction::triggered, this, [this, tag] { toolbarCommand(tag); });
    return a;
  };
  tool(u"זוכים"_s, u"Zocim"_s);
  tool(u"חייבים"_s, u"Hiavim"_s);
  tool(u"תזכורת"_s, u"Remind"_s);
  QAction* print = tool(u"הדפס"_s, u"Print"_s);
  auto* printMenu = new QMenu(this);
  // The menu entries send their tags through toolbarCommand like the buttons. It has no branch of
  // its own for them, so they end in the printing.
  for (const auto& [text, tag] : {std::pair{u"שורה נוכחית"_s, u"Record"_s}, std::pair{u"כל השורות"_s, u"Table"_s},
                                  std::pair{u"יצא ל- Excel"_s, u"HishbonToExcel"_s}}) {
    QAction* a = printMenu->addAction(text);
    a->setObjectName(tag);
    connect(a, &QAction::triggered, this, [this, tag] { toolbarCommand(tag); });
  }
  print->setMenu(printMenu);
  // With MenuButtonPopup the button still sends its own Print command, and only its arrow opens
  // the menu.
  if (auto* button = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(print)))
    button->setPopupMode(QToolButton::MenuButtonPopup);
  tool(u"טפסים"_s, u"Forms"_s);
  tool(u"סיים"_s, u"End"_s);
  layout->addWidget(Toolbar1);

  printing = new TikCardPrinting(*this);
  SSTabTQuery2 = new QTabWidget(this);
  SSTabTQuery2->setObjectName(u"SSTabTQuery2"_s);
  general = new TikCardGeneralTab(*this);
  zocim = new TikCardPartiesTab(*this, false);
  hiavim = new TikCardPartiesTab(*this, true);
  judgment = new TikCardJudgmentTab(*this);
  // The widget belongs to the debtors tab; the card only keeps a second pointer to it, as it does
  // below for ComboYetraShow, RTB and TextTamzit.
  FrameHaky = hiavim->FrameHaky;
  // The order of the addTab calls fixes the tab numbers. openFile, reloadOnTab and the printing
  // work with these numbers, and the judgment tab is addressed as 3, so a new tab in between
  // shifts them.
  SSTabTQuery2->addTab(general, u"כללי"_s);
  SSTabTQuery2->addTab(zocim, u"זוכים"_s);
  SSTabTQuery2->addTab(hiavim, u"חייבים"_s);
  SSTabTQuery2->addTab(judgment, u"פרטי פס\"ד"_s);
  kranot = new TikCardKranotTab(*this);
  account = new TikCardAccountTab(*this);
  ComboYetraShow = account->ComboYetraShow;
  SSTabTQuery2->addTab(kranot, u"קרנות"_s);
  SSTabTQuery2->addTab(account, u"דף חשבון"_s);
  alich = new TikCardAlichTab(*this);
  bakasha = new TikCardBakashaTab(*this);
  RTB = bakasha->RTB;
  TextTamzit = bakasha->TextTamzit;
  SSTabTQuery2->addTab(alich, u"הליכים"_s);
  SSTabTQuery2->addTab(bakasha, u"בקשה/החלטה"_s);
  hodaot = new TikCardHodaotTab(*this);
  meida = new TikCardMeidaTab(*this);
  SSTabTQuery2->addTab(hodaot, u"הודעות"_s);
  SSTabTQuery2->addTab(meida, u"מידע"_s);
  remarks = new TikCardRemarksTab(*this);
  remind = new TikCardRemindTab(*this);
  SSTabTQuery2->addTab(remarks, u"הערות"_s);
  SSTabTQuery2->addTab(remind, u"תזכורות"_s);
  layout->addWidget(SSTabTQuery2, 1);
  // Gives the new card the same empty state that a load starts from.
  clearCard();
  resize(1000, 700);
}



// ---- Loading.

void FormTQuery2::clearCard() {
  // Every value label goes back to its design text; every list empties.
  for (QLabel* l : findChildren<QLabel*>())
    if (l->property("designText").isValid()) l->setText(l->property("designText").toString());
  // Every tab is emptied, so nothing of the former file remains when the next number is not found.
  general->clear();
  zocim->clear();
  hiavim->clear();
  judgment->clear();
  kranot->clear();
  account->clear();
  alich->clear();
  bakasha->clear();
  hodaot->clear();
  meida->clear();
  remarks->clear();
  remind->clear();
  // A load of a file of kind 1 renames this tab, so its usual caption is put back here.
  SSTabTQuery2->setTabText(3, u"פרטי פס'ד"_s);
  TikPnemeNum.clear();
  // This is also the value that openedAsGeneralFile looks for, so an empty TikPnemeNum has to be
  // tested before that method is called.
  TikPnemeSogTik = u"00"_s;
  data.reset();
}

// Loads first and clears afterwards, so a refused question or a failed load leaves the shown file
// untouched. A number that does not exist is not a failure: it clears the card and tells the user.
void FormTQuery2::GetTables() {
  if (CurTikHozlp.isEmpty()) return;
  // A load ends a remark or a reminder being edited: the office is asked before typed text goes.
  if (hasTypedEdit() &&
      MsgBox(u"בכרטיס יש הערה או תזכורת בעריכה שלא נשמרה.\rלטעון את הכרטיס מחדש ולבטל את העריכה ?"_s,
             msg::YesNo | msg::Question | msg::Rtl, u"עריכה שלא נשמרה"_s) != MsgYes) {
    // openFile has already put the new number into CurTikHozlp. If the card shows file A and the
    // user declines to load B, the number must go back to A, or later actions would work on B.
    CurTikHozlp = shownTikHozlp_;
    return;
  }
  std::optional<TikCardData> loaded;
  QList<RevaluationWarning> warnings;
  // The period is read before clearCard, which also clears the account tab that holds it.
  const QDate from = account->from(), to = account->to();
  if (!runReported([&] {
        // The balances are revalued in one run, whose warnings are told once the card is filled.
        RevaluationRun run;
        // Must run while the RevaluationRun above exists, and the warnings are copied out before
        // it ends with this block.
        loaded = LoadTikCard(CurTikHozlp, from, to, ctx().login, courtInterestRevalue());
        warnings = run.warnings();
      })) {
    // The card still shows the file it showed: what is saved on it now goes to that file.
    CurTikHozlp = shownTikHozlp_;
    return;
  }
  // Has to be worked out before shownTikHozlp_ takes the new number, after which the two would be
  // equal every time.
  const bool sameFile = shownTikHozlp_ == CurTikHozlp;
  clearCard();
  shownTikHozlp_ = CurTikHozlp;
  LabelTikHozlp->setText(formatTikHozlp(CurTikHozlp));
  // The card stays cleared, with only the number in its header and with data empty.
  if (!loaded) {
    MsgBox(u"אין מספר תיק כזה!"_s, msg::Question | msg::Rtl, u"חיפוש"_s);
    return;
  }
  // From here d refers to the member, not to the local, and stays valid until the next clearCard
  // resets it.
  data = std::move(loaded);
  const TikCardData& d = *data;
  CurTikHozlpK = d.kind;
  TikPnemeNum = d.tikPnemeNum;
  TikPnemeSogTik = d.tikPnemeSogTik;
  LabelMtikNum->setText(TikPnemeNum);
  LabelSogTik->setText(d.sogTikText);
  LabelStatus->setText(d.statusText);
  // The main debtor is debtor 01, the first of the file, whichever debtor the list stands on.
  LabelMainZoci->setText(firstPartyName(d.zocim));
  LabelMainHiav->setText(firstPartyName(d.hiavim));
  general->load(d);
  zocim->load(d.zocim);
  hiavim->load(d.hiavim);
  judgment->load(d);
  kranot->load(d.kranot);
  account->load(d);
  alich->load();
  bakasha->load(d.bakasha);
  hodaot->load(d.hodaot);
  meida->load(d.meida);
  remarks->load(d.remarks2);
  remind->load(d.remind);
  // For kind 1 the judgment tab is captioned as cheques until the next clearCard.
  if (d.kind.toInt() == 1) SSTabTQuery2->setTabText(3, u"שיקים"_s);
  // Days the court-interest table does not cover are told as the internal card tells them:
  // before a card being opened is shown. A reload of the same file after a save on the card (a
  // remark, a reminder, a line) tells them again only when they are no longer the ones told.
  const QString told = RevaluationWarningsText(warnings);
  // The same text is kept back only for the same file. Saving a remark reloads the file and stays
  // silent, while another file with equal warnings still shows them.
  if (!(sameFile && told == toldWarnings_)) ShowRevaluationWarnings(warnings);
  toldWarnings_ = told;
}

// ---- Row refreshes.

void FormTQuery2::ShowBakasha() { bakasha->ShowBakasha(); }

void FormTQuery2::FillRichLine(QTextEdit* MyRTB, const QString& MyLine, const QString& MyFont, double MyFontSize,
                               bool MyFontBold, bool MySelUnder, int MySelAlign) {
  TikCardBakashaTab::FillRichLine(MyRTB, MyLine, MyFont, MyFontSize, MyFontBold, MySelUnder, MySelAlign);
}

// Used after a change that needs fresh data. If the load is declined or fails, the card still
// moves to the given tab, with the old content.
void FormTQuery2::reloadOnTab(int tab) {
  GetTables();
  SSTabTQuery2->setCurrentIndex(tab);
}

// ---- Opening, keys and closing.

void FormTQuery2::openFile(const QString& tikNum, int tab, QWidget* caller) {
  // Set before GetTables, which reads the number from here and restores the former one if the load
  // does not take place.
  CurTikHozlp = bareNumber(tikNum);
  // Kept for closeEvent, which may bring the caller back to the front.
  PvsForm = caller;
  // A card opened is told what its revaluation lacks, even on the file it showed.
  toldWarnings_.clear();
  setEnabled(true);
  GetTables();
  // A tab of -1, or one past the last, leaves the current tab in place.
  if (tab >= 0 && tab < SSTabTQuery2->count()) SSTabTQuery2->setCurrentIndex(tab);
  show();
  // show has no effect on a card that is already visible, so it is also raised and activated.
  raise();
  activateWindow();
}

void FormTQuery2::changeFile() {
  // The picker starts from the file shown here and opens the one chosen on this card.
  currentKontFile().CurTikHozlp = CurTikHozlp;
  // The number and the kind are passed together, so that the picker does not find the kind of
  // another file.
  currentKontFile().CurTikHozlpK = CurTikHozlpK;
  WindowRegistry::open(u"FormPickTik"_s, this);
}

// Makes the internal file the current one of the program in every case, and opens FormFiles only
// for kind "00". True means that the request has been dealt with and the caller must stop; false
// means that the caller goes on to open its own window for the file now current.
bool FormTQuery2::openedAsGeneralFile() {
  ctx().file.CurTikNum = TikPnemeNum;
  ctx().file.CurSogTik = TikPnemeSogTik;
  if (TikPnemeSogTik != u"00"_s) return false;
  WindowRegistry::open(u"FormFiles"_s, nullptr, u"named"_s);
  return true;
}

void FormTQuery2::jumpToInternalFile() {
  // The empty test must come first: a cleared card has kind "00" and would otherwise open
  // FormFiles without a number.
  if (TikPnemeNum.isEmpty() || openedAsGeneralFile()) return;
  // The result of open is tested because it can be null.
  if (QWidget* card = WindowRegistry::open(u"FormQuery2"_s, this)) card->setEnabled(true);
}

void FormTQuery2::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) {
    changeFile();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Receives the events of widgets that have installed the card as their filter. The mouse release
// is acted on but still passed along, while F5 is consumed, so it does not travel on to
// keyPressEvent and open the picker a second time.
bool FormTQuery2::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && watched == LabelMtikNum) jumpToInternalFile();
  // F5 in the card's lists and texts changes the file.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5) {
    changeFile();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Both GetTables and closeEvent ask this before typed text is dropped, so a further tab with
// editing has to be added here.
bool FormTQuery2::hasTypedEdit() const {
  return general->hasTypedEdit() || remarks->hasTypedEdit() || remind->hasTypedEdit();
}

void FormTQuery2::closeEvent(QCloseEvent* event) {
  if (hasTypedEdit() &&
      MsgBox(u"בכרטיס יש הערה או תזכורת בעריכה שלא נשמרה.\rלסגור את הכרטיס ולבטל את העריכה ?"_s,
             msg::YesNo | msg::Question | msg::Rtl, u"עריכה שלא נשמרה"_s) != MsgYes) {
    // An ignored close event keeps the window open, with the edit still in place.
    event->ignore();
    return;
  }
  // Only the diary list is brought back to the front. Another caller is forgotten, so no pointer
  // to it is kept after the card closes.
  if (PvsForm && PvsForm->objectName() == u"FormDiaryList"_s) {
    PvsForm->show();
    PvsForm->raise();
  } else {
    PvsForm = nullptr;
  }
  QWidget::closeEvent(event);
}

void FormTQuery2::showEvent(QShowEvent* event) {
  // The card is placed only the first time it is shown, so a position the user has moved it to is
  // kept when it is shown again.
  if (!placed_) {
    placed_ = true;
    placeAtTopOfMainWindow(this);
  }
  QWidget::showEvent(event);
}

// ---- Toolbar.

void FormTQuery2::toolbarCommand(const QString& tag) {
  // The tab on view decides what is printed, so it is read here and passed on with the tag.
  const int tab = SSTabTQuery2->currentIndex();
  if (tag == u"End"_s) {
    close();
  } else if (tag == u"Zocim"_s) {
    WindowRegistry::open(u"FormIndexTZocim"_s, this, u"card"_s);
  } else if (tag == u"Hiavim"_s) {
    WindowRegistry::open(u"FormIndexTHiavim"_s, this, u"card"_s);
  } else if (tag == u"Remind"_s || tag == u"Forms"_s) {
    // Without an internal file neither command can run. Forms tells the user so, while Remind
    // simply ends.
    if (TikPnemeNum.isEmpty()) {
      if (tag == u"Forms"_s) MsgBox(u"לתיק הוצל'פ זה לא קיים תיק פנימי , תדאג להעביר תיק זה ."_s);
      return;
    }
    // This call also makes the internal file current before the diary or the forms window is
    // opened.
    if (openedAsGeneralFile()) return;
    if (tag == u"Remind"_s) {
      WindowRegistry::open(u"FormDiary"_s, WindowRequest{this, {}, TikPnemeNum});
      return;
    }
    // Today's debt is balance (1), taken from the figures, not read back from the label.
    const double today = data && data->figures.balance1 ? *data->figures.balance1 : 0.0;
    WindowRegistry::open(u"FormTfasim"_s, WindowRequest{this, {}, LabelMtikNum->text(), nullptr, today});
  } else {
    // Takes every tag not named above: Print, Record, Table and HishbonToExcel.
    printing->print(tag, tab);
  }
}

// ---- Printing.

const QString& FormTQuery2::lastPage() const { return printing->lastPage(); }
void FormTQuery2::Choose_Alich() { printing->Choose_Alich(); }
void FormTQuery2::PrintCardImage(QPaintDevice* device) { printing->PrintCardImage(device); }
void FormTQuery2::PrintHiavim(QPaintDevice* device) { printing->PrintHiavim(device); }
void FormTQuery2::PrintAlichim_old(QPaintDevice* device) { printing->PrintAlichim_old(device); }

void ConnectTikCard() {
  // Opened by name with the file number as its text and, as its value, the tab to show
  // (none keeps the card's tab).
  RegisterForm<FormTQuery2>(u"FormTQuery2"_s, [](const WindowRequest& r) {
    // A request without a value is passed as -1, which openFile takes as no change of tab.
    FormTQuery2* card = formInstance<FormTQuery2>();
    card->openFile(r.text, r.value.isValid() ? r.value.toInt() : -1, r.caller);
    return static_cast<QWidget*>(card);
  });
}

}  // namespace gvia
