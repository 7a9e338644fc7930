#include "files/ui/FormFiles.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/LakohClients.h"
#include "core/data/RecordHelpers.h"
#include "core/input/CodeLookup.h"
#include "core/input/InputChecks.h"
#include "core/input/KeyboardLayout.h"
#include "core/text/TextHelpers.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickMark.h"
#include "core/ui/PickerButton.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "core/ui/TypedWork.h"
#include "core/ui/WindowRules.h"
#include "files/FileNumbers.h"
#include "files/HozlpCheckDigit.h"
#include "files/TikRecord.h"
#include "files/ui/FileEntryBoxes.h"
#include "files/ui/FileEntrySteps.h"
#include "files/ui/FileLinks.h"
#include "files/ui/FormIndexFiles.h"
#include "reference/ui/CodePicker.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

struct BoxSpec {
  QString format;
  QString mask;
};
// Boxes 0 to 10: file number, type, client, date received, office, serial, year, check
// digit, lawyer, linked file, court.
const BoxSpec kBoxes[11] = {{u"000000"_s, u"######"_s}, {u"00"_s, u"##"_s},
                            {u"000000"_s, u"######"_s}, {u"dd/MM/yyyy"_s, u"##/##/####"_s},
                            {u"00"_s, u"##"_s},         {u"00000"_s, u"#####"_s},
                            {u"00"_s, u"##"_s},         {u"0"_s, u"#"_s},
                            {u"000000"_s, u"######"_s}, {u"000000"_s, u"######"_s},
                            {u"00"_s, u"##"_s}};

QToolBar* pickerBar(QWidget* parent, const QString& name) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName(name);
  QAction* button = MarkPickerButton(bar->addAction(u"..."_s));
  button->setObjectName(name + u"Button"_s);
  return bar;
}

QAction* barButton(QToolBar* bar) { return bar->actions().value(0); }

}  // namespace

FormFiles::FormFiles(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormFiles"_s);
  setWindowTitle(u"  קליטת/עדכון תיק         "_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  boxes = new FileEntryBoxes(*this);

  steps = new FileEntrySteps(*this);
  layout->addWidget(steps->ToolbarKLT);

  auto* head = new QHBoxLayout;
  LabelAction = new QLabel(u"קליטת/עדכון תיק "_s, this);
  LabelAction->setObjectName(u"LabelAction"_s);
  ImageBlink = new QLabel(u"◄"_s, this);
  ImageBlink->setObjectName(u"ImageBlink"_s);
  LabelBlink = new QLabel(u"המשך ..."_s, this);
  LabelBlink->setObjectName(u"LabelBlink"_s);
  ImageBlink->hide();
  LabelBlink->hide();
  head->addWidget(LabelAction);
  head->addStretch();
  head->addWidget(LabelBlink);
  head->addWidget(ImageBlink);
  layout->addLayout(head);

  PictureBack = new QFrame(this);
  PictureBack->setObjectName(u"PictureBack"_s);
  auto* grid = new QGridLayout(PictureBack);
  const QString captions[11] = {u"מס' תיק :"_s,
                                u"סוג תיק :"_s,
                                u"קוד לקוח :"_s,
                                u"תאריך קבלה :"_s,
                                u"מס' קישור :"_s,
                                u"תיק הוצל\"פ :"_s,
                                u"קוד בימ\"ש (אם ישנה התנגדות) :"_s,
                                u"מילת מפתח :"_s,
                                u"קוד עו\"ד :"_s,
                                u"תיק מקושר :"_s,
                                u"הערה/סיבת התנ. :"_s};
  for (int i = 0; i < 11; ++i) {
    MyLabel[i] = new QLabel(captions[i], PictureBack);
    MyLabel[i]->setObjectName(u"MyLabel(%1)"_s.arg(i));
  }
  auto makeBox = [this](int i, QWidget* parent = nullptr) {
    MyMaskEdBox[i] = new MaskEdBox(parent ? parent : PictureBack);
    MyMaskEdBox[i]->setObjectName(u"MyMaskEdBox(%1)"_s.arg(i));
    MyMaskEdBox[i]->setMask(kBoxes[i].mask);
    MyMaskEdBox[i]->setFormat(kBoxes[i].format);
    MyMaskEdBox[i]->setLayoutDirection(Qt::LeftToRight);
  };
  auto makeText = [this](int i, int length) {
    MyText[i] = new QLineEdit(PictureBack);
    MyText[i]->setObjectName(u"MyText(%1)"_s.arg(i));
    MyText[i]->setMaxLength(length);
  };
  auto makeLabel = [this](const QString& name) {
    auto* label = new QLabel(PictureBack);
    label->setObjectName(name);
    return label;
  };
  // Made in the order of the fields, which is the order Enter moves through them.
  makeBox(0);
  ToolbarTik = pickerBar(PictureBack, u"ToolbarTik"_s);
  makeBox(1);
  ToolbarSogTik = pickerBar(PictureBack, u"ToolbarSogTik"_s);
  LabelSogTik = makeLabel(u"LabelSogTik"_s);
  makeBox(2);
  ToolbarLakoh = pickerBar(PictureBack, u"ToolbarLakoh"_s);
  ToolbarNew = pickerBar(PictureBack, u"ToolbarNew"_s);
  barButton(ToolbarNew)->setText(u"חדש"_s);
  LabelLakoh = makeLabel(u"LabelLakoh"_s);
  makeBox(3);
  makeText(0, 12);
  // The execution-office number's four boxes read left to right, office first, as the number
  // is printed (00-00000-00-0), inside the right-to-left window.
  auto* hozlpNumber = new QWidget(PictureBack);
  hozlpNumber->setObjectName(u"HozlpNumber"_s);
  hozlpNumber->setLayoutDirection(Qt::LeftToRight);
  auto* hozlpRow = new QHBoxLayout(hozlpNumber);
  hozlpRow->setContentsMargins(0, 0, 0, 0);
  // Room the column gives beyond the number's boxes stays at their left: the boxes keep their
  // place beside the caption however wide the window grows.
  hozlpRow->addStretch(1);
  makeBox(4, hozlpNumber);
  ToolbarHoz = pickerBar(hozlpNumber, u"ToolbarHoz"_s);
  makeBox(5, hozlpNumber);
  makeBox(6, hozlpNumber);
  makeBox(7, hozlpNumber);
  for (QWidget* w : {static_cast<QWidget*>(MyMaskEdBox[4]), static_cast<QWidget*>(ToolbarHoz),
                     static_cast<QWidget*>(MyMaskEdBox[5]), static_cast<QWidget*>(MyMaskEdBox[6]),
                     static_cast<QWidget*>(MyMaskEdBox[7])})
    hozlpRow->addWidget(w);
  LabelSogHozlp = makeLabel(u"LabelSogHozlp"_s);
  makeBox(10);
  ToolbarMish = pickerBar(PictureBack, u"ToolbarMish"_s);
  LabelSogMish = makeLabel(u"LabelSogMish"_s);
  makeText(1, 12);
  makeBox(8);
  ToolbarAdv = pickerBar(PictureBack, u"ToolbarAdv"_s);
  LabelAdv = makeLabel(u"LabelAdv"_s);
  makeBox(9);
  Toolbar1 = pickerBar(PictureBack, u"Toolbar1"_s);
  makeText(2, 30);
  ComboStatus = new QComboBox(PictureBack);
  ComboStatus->setObjectName(u"ComboStatus"_s);
  ComboStatus->addItems(StatusTik());
  ComboStatus->setEnabled(false);
  CommandStatus = new QPushButton(u"שינוי"_s, PictureBack);
  CommandStatus->setObjectName(u"CommandStatus"_s);
  CommandStatus->setAutoDefault(false);
  LabelTvea = makeLabel(u"LabelTvea"_s);
  LabelTvea->setText(u"סוג התביעה:"_s);
  ComboTvea = new QComboBox(PictureBack);
  ComboTvea->setObjectName(u"ComboTvea"_s);
  LabelHozi = makeLabel(u"LabelHozi"_s);
  LabelHozi->setText(u"חוזה/התחייבות/חיקוק : "_s);
  TextHozi = new QLineEdit(PictureBack);
  TextHozi->setObjectName(u"TextHozi"_s);
  TextHozi->setMaxLength(30);

  // The names found for the boxes (the type's, the client's, the office's, the court's, the
  // lawyer's) stand in a room of their own that reaches the window's far edge: a name that
  // comes or goes, long or short, neither widens the window nor moves a box or a picker.
  const QList<QLabel*> names{LabelSogTik, LabelLakoh, LabelSogHozlp, LabelSogMish, LabelAdv};
  auto row = [grid, names](int r, QLabel* caption, std::initializer_list<QWidget*> widgets) {
    grid->addWidget(caption, r, 0);
    int column = 1;
    for (QWidget* w : widgets) {
      const bool name = names.contains(qobject_cast<QLabel*>(w));
      grid->addWidget(w, r, column++, 1, name ? -1 : 1);
    }
  };
  row(0, MyLabel[0], {MyMaskEdBox[0], ToolbarTik});
  row(1, MyLabel[1], {MyMaskEdBox[1], ToolbarSogTik, LabelSogTik});
  row(2, MyLabel[2], {MyMaskEdBox[2], ToolbarLakoh, ToolbarNew, LabelLakoh});
  row(3, MyLabel[3], {MyMaskEdBox[3]});
  row(4, MyLabel[4], {MyText[0]});
  row(5, MyLabel[5], {hozlpNumber, LabelSogHozlp});
  row(6, MyLabel[6], {MyMaskEdBox[10], ToolbarMish, LabelSogMish});
  row(7, MyLabel[7], {MyText[1]});
  row(8, MyLabel[8], {MyMaskEdBox[8], ToolbarAdv, LabelAdv});
  row(9, MyLabel[9], {MyMaskEdBox[9], Toolbar1});
  row(10, MyLabel[10], {MyText[2]});
  auto* statusCaption = new QLabel(u"מצב תיק :"_s, PictureBack);
  row(11, statusCaption, {ComboStatus, CommandStatus});
  row(12, LabelTvea, {ComboTvea});
  row(13, LabelHozi, {TextHozi});
  for (QLabel* name : names) ReserveNameRoom(name, 30);
  layout->addWidget(PictureBack);

  auto* buttons = new QHBoxLayout;
  CmdOk = new QPushButton(u"אישור"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  CmdDel = new QPushButton(u"מחיקה"_s, this);
  CmdDel->setObjectName(u"CmdDel"_s);
  for (QPushButton* b : {CmdOk, CmdCancel, CmdDel}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);

  TimerBlink = new QTimer(this);
  TimerBlink->setObjectName(u"TimerBlink"_s);
  TimerBlink->setInterval(300);
  connect(TimerBlink, &QTimer::timeout, this, &FormFiles::blink);

  connect(CmdOk, &QPushButton::clicked, this, &FormFiles::CmdOkClick);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(CmdDel, &QPushButton::clicked, this, &FormFiles::CmdDelClick);
  connect(CommandStatus, &QPushButton::clicked, this, [this] { ComboStatus->setEnabled(true); });
  const std::pair<QToolBar*, int> pickers[] = {{ToolbarTik, 0},   {Toolbar1, 9},   {ToolbarSogTik, 1},
                                               {ToolbarLakoh, 2}, {ToolbarHoz, 4}, {ToolbarAdv, 8},
                                               {ToolbarMish, 10}};
  for (const auto& [bar, index] : pickers)
    connect(barButton(bar), &QAction::triggered, this, [this, index] { boxes->pickerClicked(index); });
  connect(barButton(ToolbarNew), &QAction::triggered, this, [this] {
    SetInPick(this);
    QString number;
    if (!runReported([&] { number = fileLinks().nextClientNumber(); })) return;
    fileLinks().addClient(this, MyMaskEdBox[2], LabelLakoh, number, true);
  });
  // The client and lawyer windows belong to the clients' part: their buttons wait for it.
  barButton(ToolbarLakoh)->setEnabled(bool(fileLinks().openClientIndex));
  barButton(ToolbarNew)->setEnabled(fileLinks().addClient && fileLinks().nextClientNumber);
  barButton(ToolbarAdv)->setEnabled(bool(fileLinks().openLawyerIndex));

  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::gotFocus, this, [](QWidget* field) {
    if (!qobject_cast<MaskEdBox*>(field)) LoadKeyboardLayout(kHebrewLayout);
  });
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    for (int i = 0; i < 11; ++i)
      if (field == MyMaskEdBox[i]) boxes->leaveBox(i);
    if (field == MyText[0]) boxes->leaveKishor();
  });
  // The window sees keys before its controls: Esc closes it, F2 opens a box's picker.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  // The court's row and the claim's rows come and go with the file's type: their places are
  // kept, and the captions' column keeps the width of the court's longest caption, so that a
  // type chosen moves none of the boxes the user goes on to.
  KeepPlacesWhenHidden(
      {MyLabel[6], MyMaskEdBox[10], ToolbarMish, LabelSogMish, LabelTvea, ComboTvea, LabelHozi, TextHozi});
  MyLabel[6]->setMinimumWidth(MyLabel[6]->sizeHint().width());

  PlaceAtTopCentre(this);
  resetFields();
  runReported([this] { FillTveaCombo(); });
  // The window opens on no type: the court and the claim fields wait for one.
  for (QWidget* w : {static_cast<QWidget*>(ComboTvea), static_cast<QWidget*>(LabelTvea),
                     static_cast<QWidget*>(TextHozi), static_cast<QWidget*>(LabelHozi)})
    w->hide();
  IsBitMish();
}

QAction* FormFiles::stepButton(const QString& tag) const { return steps->stepButton(tag); }
bool FormFiles::guidedStepsOpen() const { return steps->isOpen(); }

bool FormFiles::picking() const { return InPick(this); }
bool FormFiles::adding() const { return mode_ == u"Add"_s; }
bool FormFiles::updating() const { return mode_ == u"Update"_s; }
QString FormFiles::typeText() const { return digitsText(MyMaskEdBox[1]->boxText(), 2); }

// The boxes as the window shows them when it opens: the working date, zeros, empty texts and
// names, the first status and claim kind.
void FormFiles::resetFields() {
  for (int i = 1; i < 11; ++i)
    if (i != 3) MyMaskEdBox[i]->setBoxText(QString(kBoxes[i].format.size(), u'0'));
  MyMaskEdBox[3]->setBoxText(ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));
  for (QLineEdit* text : MyText) text->clear();
  TextHozi->clear();
  for (QLabel* label : {LabelSogTik, LabelLakoh, LabelSogHozlp, LabelSogMish, LabelAdv}) label->clear();
  ComboStatus->setCurrentIndex(0);
  if (ComboTvea->count() > 0) ComboTvea->setCurrentIndex(0);
}

void FormFiles::FillTveaCombo() {
  ComboTvea->clear();
  ComboTvea->addItems(SogTveaItems(ctx().paths.MainMdbPath));
  if (ComboTvea->count() > 0) ComboTvea->setCurrentIndex(0);
}

void FormFiles::IsBitMish() {
  const TypeLayout layout = LayoutOfType(typeText());
  for (QWidget* w : {static_cast<QWidget*>(MyMaskEdBox[10]), static_cast<QWidget*>(ToolbarMish),
                     static_cast<QWidget*>(MyLabel[6]), static_cast<QWidget*>(LabelSogMish)})
    w->setVisible(layout.courtShown);
  if (layout.courtCaption) MyLabel[6]->setText(*layout.courtCaption);
}

void FormFiles::TsdadName() { steps->setCaptions(LayoutOfType(typeText())); }

void FormFiles::IsTvea() {
  const TypeLayout layout = LayoutOfType(typeText());
  for (QWidget* w : {static_cast<QWidget*>(ComboTvea), static_cast<QWidget*>(LabelTvea),
                     static_cast<QWidget*>(TextHozi), static_cast<QWidget*>(LabelHozi)})
    w->setVisible(layout.claimShown);
  MyLabel[10]->setText(layout.remCaption);
}

bool FormFiles::FoundKranot(const QString& MySogTik) {
  return gvia::FoundKranot(ctx().paths.MainMdbPath, tik_, sogTik_, MySogTik);
}

bool FormFiles::keepsShownFile() const {
  return digitsText(MyMaskEdBox[0]->boxText(), 6) == tik_ ||
         KeepsRowForOk(MyMaskEdBox[0], CmdOk, typed_, false);
}

void FormFiles::GetFields(const QString& MyTik) {
  runReported([&] {
    const std::optional<TikRecord> found = ReadTik(ctx().paths.MainMdbPath, MyTik);
    if (!found) return;
    showRecord(*found);
    typed_.shown(this);
  });
}

void FormFiles::showNameOf(int box) {
  switch (box) {
    case 1:
      ShowCodeName(FileEntryBoxes::mainTable(u"SOGTIK"_s), MyMaskEdBox[1]->boxText(), u"CODE"_s, LabelSogTik);
      return;
    case 2:
      ShowPersonName(FileEntryBoxes::mainTable(u"LAKOH"_s), MyMaskEdBox[2]->boxText(), u"PrimaryKey"_s, LabelLakoh);
      return;
    case 4:
      ShowCodeName(FileEntryBoxes::mainTable(u"SOGBITHZLP"_s), MyMaskEdBox[4]->boxText(), u"CODE"_s, LabelSogHozlp);
      return;
    case 8:
      ShowPersonName(FileEntryBoxes::mainTable(u"ADVOCATE"_s), MyMaskEdBox[8]->boxText(), u"PrimaryKey"_s, LabelAdv);
      return;
    case 10:
      ShowCodeName(FileEntryBoxes::mainTable(u"SOGBITMISHPT"_s), MyMaskEdBox[10]->boxText(), u"CODE"_s, LabelSogMish);
      return;
    default:
      return;
  }
}

void FormFiles::showRecord(const TikRecord& r) {
  heldTik_ = r.held;
  resetFields();
  tik_ = digitsText(r.TikNum, 6);
  sogTik_ = digitsText(r.Sog_Tik, 2);
  MyMaskEdBox[0]->setBoxText(tik_);
  ctx().file.CurSogTik = sogTik_;
  MyMaskEdBox[1]->setBoxText(sogTik_);
  if (!r.LAKOHNUM.isEmpty()) MyMaskEdBox[2]->setBoxText(r.LAKOHNUM);
  // A file without a received date shows none: the working date is for a new file, and OK stores
  // only a date the office typed.
  ShowStoredDate(MyMaskEdBox[3], r.TARKAB);
  MyText[0]->setText(r.KISHOR);
  if (!r.TikHozlp.isEmpty()) {
    const HozlpParts hozlp = SplitTikHozlp(r.TikHozlp);
    MyMaskEdBox[4]->setBoxText(hozlp.office);
    MyMaskEdBox[5]->setBoxText(hozlp.serial);
    MyMaskEdBox[6]->setBoxText(hozlp.year);
    MyMaskEdBox[7]->setBoxText(hozlp.check);
  }
  if (!r.SOGBITMISH.isEmpty()) MyMaskEdBox[10]->setBoxText(digitsText(r.SOGBITMISH, 2));
  MyText[1]->setText(r.MAFTEH);
  if (!r.AodNum.isEmpty()) MyMaskEdBox[8]->setBoxText(digitsText(r.AodNum, 6));
  if (!r.TikMikoshar.isEmpty()) MyMaskEdBox[9]->setBoxText(digitsText(r.TikMikoshar, 6));
  MyText[2]->setText(r.REM);

  showNameOf(1);
  if (!r.TikHozlp.isEmpty()) showNameOf(4);
  if (!r.SOGBITMISH.isEmpty()) showNameOf(10);
  showNameOf(2);
  showNameOf(8);

  IsBitMish();
  TsdadName();
  IsTvea();
  // A stored claim kind beyond the list, like a status outside the list, shows the first entry.
  const int tvea = ClaimKindIndex(*r.SOG_TVEA, ComboTvea->count());
  if (tvea >= 0) ComboTvea->setCurrentIndex(tvea);
  TextHozi->setText(*r.TVEA_HOZI);
  steps->setButton5Open(LayoutOfType(sogTik_).button5Enabled);
  steps->refresh();
  ComboStatus->setCurrentIndex(StatusIndex(r.SIMON1));
}

FormFiles* FormFiles::OpenNewFile(QWidget* mainWindow) {
  QString number;
  NewFileDefaults defaults;
  if (!runReported([&] {
        number = NextTikNum(ctx().paths.MainMdbPath);
        defaults = ReadNewFileDefaults(ctx().paths.MainMdbPath);
      }))
    return nullptr;
  FormFiles* form = formInstance<FormFiles>();
  // Nothing of a file shown before stays: a new file starts from the window's empty boxes.
  form->heldTik_ = {};
  form->tik_.clear();
  form->sogTik_.clear();
  form->resetFields();
  form->IsBitMish();
  form->IsTvea();
  form->startEntry(true);
  form->show();
  form->raise();
  form->activateWindow();
  form->PvsForm = mainWindow;
  form->MyMaskEdBox[0]->setBoxText(number);
  form->MyMaskEdBox[0]->setFocus(Qt::OtherFocusReason);
  SelectAllText(form->MyMaskEdBox[0]);
  form->ComboStatus->setCurrentIndex(0);
  if (!defaults.bitHozlp.isEmpty()) {
    form->MyMaskEdBox[4]->setBoxText(defaults.bitHozlp);
    runReported([&] {
      ShowCodeNameOrAdd(form->MyMaskEdBox[4], FileEntryBoxes::mainTable(u"SOGBITHZLP"_s), u"CODE"_s, form->LabelSogHozlp,
                        u"סוגי בתי הוצל\"פ"_s, form);
    });
  }
  if (!defaults.advNum.isEmpty()) {
    form->MyMaskEdBox[8]->setBoxText(defaults.advNum);
    if (!defaults.advName.isEmpty()) form->LabelAdv->setText(defaults.advName);
  }
  return form;
}

bool FormFiles::OpenExistingFile(QWidget* mainWindow, bool named) {
  FileToOpen file;
  if (!runReported([&] {
        file = ChooseFileToOpen(ctx().paths.MainMdbPath, ctx().file.CurTikNum, ctx().file.CurSogTik);
      }))
    return false;
  if (!file.anyFile) {
    StageAndShowMsg(u"אין תיקים במערכת"_s, msg::Critical | msg::Rtl, u"תיקים"_s);
    return false;
  }
  if (named && file.currentMissing) {
    StageAndShowMsg(u"תיק "_s + ctx().file.CurTikNum + u" לא קיים במערכת!"_s, msg::Critical | msg::Rtl, u"תיקים"_s);
    return false;
  }
  ctx().file.CurTikNum = file.tikNum;
  ctx().file.CurSogTik = file.sogTik;
  FormFiles* form = formInstance<FormFiles>();
  form->startEntry(false);
  form->show();
  form->raise();
  form->activateWindow();
  form->PvsForm = mainWindow;
  form->GetFields(ctx().file.CurTikNum);
  if (ctx().file.CurSogTik == u"00"_s) {
    StageAndShowMsg(u"לא ציינת מהו הסוג לתיק זה , נא תציין עכשיו!"_s, msg::Exclamation | msg::Rtl,
                    u"סוג תיק"_s);
    FocusBackSelected(form->MyMaskEdBox[1]);
  } else {
    FocusBackSelected(form->MyMaskEdBox[0]);
  }
  return true;
}

FormFiles* FormFiles::OpenFromCard(QWidget* card) {
  FormFiles* form = formInstance<FormFiles>();
  form->startEntry(false);
  form->GetFields(ctx().file.CurTikNum);
  form->PvsForm = card;
  form->show();
  form->raise();
  form->activateWindow();
  return form;
}

bool FormFiles::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
      close();
      return true;
    }
    if (key->key() == Qt::Key_F2) {
      for (int i = 0; i < 11; ++i) {
        if (watched != MyMaskEdBox[i]) continue;
        const bool hasPicker = i != 3 && i != 5 && i != 6 && i != 7;
        if (hasPicker && !InPick(this)) {
          // The box left for the picker skips its check while the picker is up (as with its button).
          SetInPick(this);
          boxes->openPicker(i);
        }
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---- Saving and deleting ----

namespace {

// A client or lawyer number that names no saved person is refused: a new person's window
// cancelled leaves its number in the box. A file that already holds that number keeps it.
bool personSaved(MaskEdBox* box, const QString& table, const QString& column, const QString& missing,
                 const HeldRow& held, bool updating) {
  const QString number = digitsText(box->boxText(), 6);
  if (number.toLongLong() == 0) return true;
  if (updating && digitsText(held.asRead.value(column).toString(), 6) == number) return true;
  bool found = false;
  // A file's client is one of the office's clients: a phone-book contact of the number is none.
  if (!runReported([&] {
        const QString path = ctx().paths.MainMdbPath;
        found = (table == u"LAKOH"_s ? FindClientName(path, number)
                                     : FindPersonName(path, table, u"PrimaryKey"_s, number))
                    .has_value();
      }))
    return false;
  if (found) return true;
  StageAndShowMsg(missing.arg(number), msg::Critical | msg::Rtl, FileEntryBoxes::kIllegal);
  FocusBackSelected(box);
  return false;
}

}  // namespace

bool FormFiles::checkTikFields() {
  for (int i = 0; i < 3; ++i)
    if (!CheckCodeNotZero(MyMaskEdBox[i], MyLabel[i])) return false;
  const auto read = [this](const QString& column, int length) {
    return updating() ? heldTik_.asRead.value(column).toString().left(length) : QString();
  };
  // A code box left for the code window, that window cancelled, or never left, holds a code the
  // office does not have: a file of no type, an opening request to an office not in its list.
  using B = FileEntryBoxes;
  if (!CodeBoxHolds(MyMaskEdBox[1], B::mainTable(u"SOGTIK"_s), read(u"Sog_Tik"_s, 2), u"סוגי התיקים"_s) ||
      !CodeBoxHolds(MyMaskEdBox[4], B::mainTable(u"SOGBITHZLP"_s), read(u"TikHozlp"_s, 2), u"בתי ההוצל\"פ"_s) ||
      !CodeBoxHolds(MyMaskEdBox[10], B::mainTable(u"SOGBITMISHPT"_s), read(u"SOGBITMISH"_s, 2), u"בתי המשפט"_s))
    return false;
  // The linked file goes out to the bank with the file: a number of no file, typed and never
  // left, or left while a search opened by F2 quiets the checks, is refused as leaving the box
  // refuses it. A file that already holds the number keeps it.
  const QString linked = digitsText(MyMaskEdBox[9]->boxText(), 6);
  if (linked.toLongLong() != 0 && linked != digitsText(read(u"TikMikoshar"_s, 6), 6)) {
    bool found = false;
    if (!runReported([&] { found = TikExists(ctx().paths.MainMdbPath, linked); })) return false;
    if (!found) {
      StageAndShowMsg(u"תיק מקושר מס' %1 אינו קיים במערכת. יש לבחור תיק קיים לפני שמירת התיק."_s.arg(linked),
                      msg::Critical | msg::Rtl, FileEntryBoxes::kIllegal);
      FocusBackSelected(MyMaskEdBox[9]);
      return false;
    }
  }
  return personSaved(MyMaskEdBox[2], u"LAKOH"_s, u"LAKOHNUM"_s,
                     u"לקוח מס' %1 אינו קיים במערכת. יש לבחור לקוח קיים או לקלוט אותו לפני שמירת התיק."_s,
                     heldTik_, updating()) &&
         personSaved(MyMaskEdBox[8], u"ADVOCATE"_s, u"AodNum"_s,
                     u"עו\"ד מס' %1 אינו קיים במערכת. יש לבחור עו\"ד קיים או לקלוט אותו לפני שמירת התיק."_s,
                     heldTik_, updating());
}

bool FormFiles::readRecordInto(TikRecord& r) {
  if (MyMaskEdBox[3]->boxText().remove(u'/').trimmed().isEmpty()) {
    r.TARKAB = QVariant();
  } else {
    const QDate date = QDate::fromString(MyMaskEdBox[3]->boxText(), u"dd/MM/yyyy"_s);
    if (!date.isValid()) {
      // A date typed and never left reaches OK unchecked: the date check refuses it here.
      CheckDateField(MyMaskEdBox[3]);
      return false;
    }
    r.TARKAB = date;
  }
  r.TikNum = tik_;
  r.Sog_Tik = typeText();
  r.LAKOHNUM = digitsText(MyMaskEdBox[2]->boxText(), 6);
  r.KISHOR = MyText[0]->text();
  r.TikHozlp = MyMaskEdBox[4]->boxText() + MyMaskEdBox[5]->boxText() + MyMaskEdBox[6]->boxText() +
               MyMaskEdBox[7]->boxText();
  r.SOGBITMISH = digitsText(MyMaskEdBox[10]->boxText(), 2);
  r.MAFTEH = MyText[1]->text();
  r.AodNum = digitsText(MyMaskEdBox[8]->boxText(), 6);
  r.TikMikoshar = digitsText(MyMaskEdBox[9]->boxText(), 6);
  r.REM = MyText[2]->text();
  r.SIMON1 = QString::number(qMax(0, ComboStatus->currentIndex()));
  SetClaim(r, r.Sog_Tik, ComboTvea->currentIndex(), TextHozi->text());
  return true;
}

// The execution-office number must name an office of the list and its check digit must fit it
// before it is stored (the check the opening action makes too): a digit left from an earlier
// number (the serial typed and OK pressed without leaving the year) is refused. A number the file
// already had is not checked again, nor the digit of one not yet opened at the Execution Office
// (serial 00000).
bool FormFiles::checkHozlpDigit(const TikRecord& r) {
  if (updating() && r.TikHozlp == heldTik_.asRead.value(u"TikHozlp"_s).toString()) return true;
  HozlpRefusal refusal;
  if (!runReported([&] { refusal = TypedHozlpRefusal(ctx().paths.MainMdbPath, r.TikHozlp); })) return false;
  if (refusal.text.isEmpty()) return true;
  StageAndShowMsg(refusal.text, msg::Exclamation | msg::Rtl, u"תיק הוצל\"פ"_s);
  FocusBackSelected(MyMaskEdBox[refusal.office ? 4 : 7]);
  return false;
}

void FormFiles::proposeNumber() {
  QString next;
  if (!runReported([&] { next = NextTikNum(ctx().paths.MainMdbPath); })) return;
  if (StageAndShowMsg(u"מספר תיק קיים,המערכת מציעה לך מספר ("_s + next + u") האם לקבל אותו?"_s,
                      msg::YesNo | msg::Question | msg::Rtl, u"מספר תיק"_s) == MsgYes)
    MyMaskEdBox[0]->setBoxText(next);
  FocusBackSelected(MyMaskEdBox[0]);
}

void FormFiles::CmdOkClick() {
  const QString path = ctx().paths.MainMdbPath;
  if (adding()) {
    const QString number = digitsText(MyMaskEdBox[0]->boxText(), 6);
    bool taken = false;
    if (!runReported([&] { taken = TikExists(path, number); })) return;
    if (taken) {
      proposeNumber();
      return;
    }
    if (!checkTikFields()) return;
    tik_ = number;
    sogTik_ = typeText();
    TikRecord record;
    TikSave saved = TikSave::NotFound;
    if (!readRecordInto(record) || !checkHozlpDigit(record) || !runReported([&] { saved = AddTik(path, record); }) ||
        saved != TikSave::Saved) {
      tik_.clear();
      sogTik_.clear();
      if (saved == TikSave::NumberTaken) proposeNumber();
      return;
    }
    // The new file is the one the guided steps open their windows on.
    ctx().file.CurTikNum = tik_;
    ctx().file.CurSogTik = sogTik_;
    StageAndShowMsg(u"קליטת התיק התבצעה בהצלחה!!"_s, msg::OkOnly | msg::Rtl, u"קליטה"_s);
    enterGuidedState();
    return;
  }
  if (!updating()) return;
  // An update keeps the file's own number: one typed over it names another file, or a free number.
  if (!NumberBoxNamesShownRow(
          MyMaskEdBox[0], tik_, u"תיק"_s, [&](const QString& typed) { return TikExists(path, typed); },
          u"000000"_s))
    return;
  if (!checkTikFields()) return;
  bool hasKranot = false;
  if (!runReported([&] { hasKranot = FoundKranot(typeText()); })) return;
  if (hasKranot) {
    StageAndShowMsg(u"בתיק זה יש קיים קרנות. יש למחוק קרנות אלה לפני שמעדכנים את סוג התיק!"_s,
                    msg::Exclamation | msg::Rtl, u"עדכון סוג תיק"_s);
    return;
  }
  // A type of another action-code list would drop the file's fees, expenses and payments from
  // its balance, its letters, requests and reports, with nothing said.
  QStringList dropped;
  if (!runReported([&] { dropped = ActionsLeftByTypeChange(path, tik_, sogTik_, typeText()); })) return;
  if (!dropped.isEmpty()) {
    StageAndShowMsg(u"לסוג התיק החדש רשימת קודי פעולות אחרת, ופעולות אלה של התיק לא ייספרו בו עוד"
                    " (לא ביתרת החוב, לא במכתבים, בבקשות ובדוחות):\n"_s +
                        FirstLines(dropped, 10, u"ועוד %1 פעולות."_s) +
                        u"\nיש למחוק פעולות אלה, או לרשום אותן בקודים של הסוג החדש, לפני שמעדכנים את סוג התיק!"_s,
                    msg::Exclamation | msg::Rtl, u"עדכון סוג תיק"_s);
    return;
  }
  TikRecord record;
  if (!readRecordInto(record) || !checkHozlpDigit(record)) return;
  record.held = heldTik_;
  TikSave saved = TikSave::NotFound;
  const SaveRun run = runHeldSave([&] { saved = UpdateTik(path, record); });
  if (run == SaveRun::Failed) return;
  if (run == SaveRun::RecordChanged || saved == TikSave::NotFound) {
    keepTypedFile();
    return;
  }
  sogTik_ = record.Sog_Tik;
  if (ctx().file.CurTikNum == tik_) ctx().file.CurSogTik = record.Sog_Tik;
  StageAndShowMsg(u" עדכון התיק התבצע בהצלחה!!"_s, msg::OkOnly | msg::Rtl, u"עדכון"_s);
  close();
}

// The column of TIKIM a box shows.
QString FormFiles::fieldOf(const QWidget* box) const {
  static const char* const columns[11] = {"TikNum", "Sog_Tik",  "LAKOHNUM", "TARKAB", "TikHozlp",   "TikHozlp",
                                          "TikHozlp", "TikHozlp", "AodNum", "TikMikoshar", "SOGBITMISH"};
  for (int i = 0; i < 11; ++i)
    if (box == MyMaskEdBox[i]) return QString::fromLatin1(columns[i]);
  if (box == MyText[0]) return u"KISHOR"_s;
  if (box == MyText[1]) return u"MAFTEH"_s;
  if (box == MyText[2]) return u"REM"_s;
  if (box == ComboStatus) return u"SIMON1"_s;
  if (box == ComboTvea) return u"SOG_TVEA"_s;
  if (box == TextHozi) return u"TVEA_HOZI"_s;
  return {};
}

// A column as the office knows it: by the caption of its box in the window.
QString FormFiles::captionOf(const QString& column) const {
  const std::pair<const char*, QLabel*> captions[] = {
      {"TikNum", MyLabel[0]},      {"Sog_Tik", MyLabel[1]}, {"LAKOHNUM", MyLabel[2]},   {"TARKAB", MyLabel[3]},
      {"KISHOR", MyLabel[4]},      {"TikHozlp", MyLabel[5]}, {"SOGBITMISH", MyLabel[6]}, {"MAFTEH", MyLabel[7]},
      {"AodNum", MyLabel[8]},      {"TikMikoshar", MyLabel[9]}, {"REM", MyLabel[10]},     {"SOG_TVEA", LabelTvea},
      {"TVEA_HOZI", LabelHozi}};
  for (const auto& [name, label] : captions) {
    if (column.compare(QLatin1String(name), Qt::CaseInsensitive) != 0) continue;
    QString caption = label->text().trimmed();
    while (caption.endsWith(u':')) caption.chop(1);
    return caption.trimmed();
  }
  if (column.compare(u"SIMON1"_s, Qt::CaseInsensitive) == 0) return u"מצב תיק"_s;
  return column;
}

// The update was refused: another workstation changed the file meanwhile, or deleted it. A file
// still there is taken in as it stands now for every box not typed in, what was typed stays, and
// the next OK saves it over the file as now held. A file gone leaves the typed work in the
// window as a new file, that the next OK adds.
void FormFiles::keepTypedFile() {
  std::optional<TikRecord> now;
  if (!readFileNow(now)) return;
  if (!now) {
    heldTik_ = {};
    startEntry(true);
    StageAndShowMsg(GoneElsewhereText(u"אישור ישמור אותו כתיק חדש."_s), msg::Exclamation | msg::Rtl, u"עדכון"_s);
    return;
  }
  QStringList kept;
  const QStringList changed = takeInFile(*now, kept);
  StageAndShowMsg(ChangedElsewhereText(changed, kept), msg::Exclamation | msg::Rtl, u"עדכון"_s);
}

// The file shown as it stands now; nothing when it was deleted meanwhile, or when another file
// took its number after it was deleted. False when the read failed (and was reported).
bool FormFiles::readFileNow(std::optional<TikRecord>& now) {
  if (!runReported([&] { now = ReadTik(ctx().paths.MainMdbPath, tik_); })) return false;
  if (now && now->held.rowid != heldTik_.rowid) now.reset();
  return true;
}

// Shows the file as it stands now for every box not typed in, what was typed staying, and holds
// it anew. Returns the captions of the fields changed there; keptTyped, those of the typed boxes
// whose stored value changed as well.
QStringList FormFiles::takeInFile(const TikRecord& now, QStringList& keptTyped) {
  QStringList changed;
  for (const QString& column : heldTik_.changedIn(now.held.asRead)) changed << captionOf(column);
  changed.removeDuplicates();
  keptTyped.clear();
  // The execution-office number is one column shown in four boxes: a number typed in any of
  // them stays whole as typed, never a part of it inside the other workstation's number.
  QStringList typedNumber;
  bool numberTyped = false;
  for (int box = 4; box <= 7; ++box) {
    typedNumber << MyMaskEdBox[box]->boxText();
    numberTyped = numberTyped || typed_.typed(MyMaskEdBox[box]);
  }
  for (QWidget* box : typed_.takeIn([&] { showRecord(now); })) keptTyped << captionOf(fieldOf(box));
  if (numberTyped) {
    for (int box = 4; box <= 7; ++box) MyMaskEdBox[box]->setBoxText(typedNumber.at(box - 4));
    if (changed.contains(captionOf(u"TikHozlp"_s))) keptTyped << captionOf(u"TikHozlp"_s);
  }
  keptTyped.removeDuplicates();
  // The names beside the boxes typed in follow what they hold again.
  for (int box : {1, 2, 4, 8, 10})
    if (typed_.typed(MyMaskEdBox[box])) runReported([&] { showNameOf(box); });
  return changed;
}

void FormFiles::CmdDelClick() {
  if (adding()) return;
  if (StageAndShowMsg(u"האם ברצונך למחוק תיק זה ?"_s, msg::YesNo | msg::Question | msg::Rtl, u"מחיקה"_s) !=
      MsgYes)
    return;
  // The file as the window read it: changed meanwhile at another workstation, it is not deleted
  // but shown as it now stands, for the office to delete again having seen it; deleted there, it
  // is gone as asked.
  const HeldRow shown = heldTik_;
  const QString tik = tik_;
  const SaveRun run = runHeldSave([&] { DeleteTikAllData(tik, shown); });
  if (run == SaveRun::Failed) return;
  if (run == SaveRun::RecordChanged) {
    std::optional<TikRecord> now;
    if (!readFileNow(now)) return;
    if (now) {
      QStringList kept;
      const QStringList changed = takeInFile(*now, kept);
      QString text = u"התיק שונה בינתיים בתחנה אחרת, ולכן לא נמחק."_s;
      if (!changed.isEmpty()) text += u"\nשונו שם: "_s + changed.join(u", "_s) + u"."_s;
      text += u"\nהחלון מציג עכשיו את התיק כפי שהוא שמור"_s;
      if (!kept.isEmpty()) text += u", ומה שהקלדת נשאר בו (במקום מה שנשמר שם: "_s + kept.join(u", "_s) + u")"_s;
      text += u".\nאפשר למחוק אותו שוב."_s;
      StageAndShowMsg(text, msg::Exclamation | msg::Rtl, u"מחיקה"_s);
      return;
    }
  }
  // The file's other windows go with it: a guided step left open would save its principal or
  // its debtor under a number that no file holds, for the next new file to take.
  LeaveDeletedFile(tik, this);
  close();
}

// ---- Guided steps ----

void FormFiles::enterGuidedState() {
  TimerBlink->start();
  PictureBack->setEnabled(false);
  CmdOk->setEnabled(false);
  steps->setButton5Open(LayoutOfType(sogTik_).button5Enabled);
  steps->setOpen(true);
}

// The window as it starts for a new file or for a stored one, whatever an earlier use left (the
// guided steps after a save disable the boxes and "אישור"): its boxes and "אישור" usable and
// no blinking; the steps and the file search of the number box closed for a new file and open
// for a stored one; "מחיקה", which deletes a stored file, enabled for a stored file only.
void FormFiles::startEntry(bool newFile) {
  TimerBlink->stop();
  ImageBlink->hide();
  LabelBlink->hide();
  PictureBack->setEnabled(true);
  CmdOk->setEnabled(true);
  CmdDel->setEnabled(!newFile);
  barButton(ToolbarTik)->setEnabled(!newFile);
  mode_ = newFile ? u"Add"_s : u"Update"_s;
  LabelAction->setText(newFile ? u"קליטת תיק חדש"_s : u"עדכון תיק קיים"_s);
  steps->setOpen(!newFile);
}

void FormFiles::blink() {
  const bool visible = !ImageBlink->isVisible();
  ImageBlink->setVisible(visible);
  LabelBlink->setVisible(visible);
}

void FormFiles::closeEvent(QCloseEvent* event) {
  TimerBlink->stop();
  if (PvsForm && PvsForm->objectName() == u"FormQuery2"_s && fileLinks().reloadFileCard)
    fileLinks().reloadFileCard(PvsForm);
  event->accept();
}

}  // namespace gvia
