#include "actions/ui/FormPeolot.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

#include "actions/ActionRecord.h"
#include "actions/ui/AutoActions.h"
#include "actions/ui/FormPeolotInTik.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/input/CodeLookup.h"
#include "core/input/InputChecks.h"
#include "core/input/KeyboardLayout.h"
#include "core/input/NumberText.h"
#include "core/results/Rounding.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PageLayout.h"
#include "core/ui/PickMark.h"
#include "core/ui/PickerButton.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowRules.h"
#include "diary/ui/FormDiary.h"
#include "files/HozlpCheckDigit.h"
#include "files/ui/FileLinks.h"
#include "parties/ui/PartiesInTik.h"
#include "reference/CodePickers.h"
#include "reference/ui/CodePicker.h"
#include "reference/ui/FormCodePeola.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

constexpr int kRemarksMax = 250;

QString mainPath() { return ctx().paths.MainMdbPath; }

// Every number box of the window is a sum, kept to the agora.
double boxValue(const QLineEdit* box) { return typedMoney(box->text()); }

// A sum as the office reads sums, "1,650.50"; the box reads it back as the same sum.
QString moneyText(double value) { return formatNumber(value, u"#,##0.00"_s); }

// The execution-office number's ten places in its four boxes (4 to 7).
void showHozlp(MaskEdBox* const* boxes, const QString& digits) {
  boxes[4]->setBoxText(digits.mid(0, 2));
  boxes[5]->setBoxText(digits.mid(2, 5));
  boxes[6]->setBoxText(digits.mid(7, 2));
  boxes[7]->setBoxText(digits.mid(9, 1));
}

MaskEdBox* makeMask(QWidget* parent, const QString& name, const QString& mask, const QString& format) {
  auto* box = new MaskEdBox(parent);
  box->setObjectName(name);
  box->setMask(mask);
  box->setFormat(format);
  box->setLayoutDirection(Qt::LeftToRight);
  return box;
}

QToolButton* makeTool(QWidget* parent, const QString& name, const QString& text) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(text);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text = {}) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

FormPeolot::FormPeolot(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormPeolot"_s);
  setWindowTitle(u"פעולות בתיק"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* column = new QVBoxLayout(this);

  auto* header = new QGridLayout;
  LabelAction = makeLabel(this, u"LabelAction"_s, u"קליטת/עדכון פעולה"_s);
  LabelStatus = makeLabel(this, u"LabelStatus"_s, u"חדש"_s);
  LabelTikNum = makeLabel(this, u"LabelTikNum"_s);
  LabelSogTik = makeLabel(this, u"LabelSogTik"_s);
  header->addWidget(LabelAction, 0, 0, 1, 2);
  header->addWidget(LabelStatus, 0, 2);
  header->addWidget(new QLabel(u"מס' תיק :"_s, this), 1, 0);
  header->addWidget(LabelTikNum, 1, 1);
  header->addWidget(LabelSogTik, 1, 2);
  column->addLayout(header);

  auto* top = new QGridLayout;
  MaskEdBoxPeolot[0] = makeMask(this, u"MaskEdBoxPeolot(0)"_s, u"#####"_s, u"00000"_s);
  MaskEdBoxPeolot[1] = makeMask(this, u"MaskEdBoxPeolot(1)"_s, u"###"_s, u"000"_s);
  MaskEdBoxPeolot[3] = makeMask(this, u"MaskEdBoxPeolot(3)"_s, u"##/##/####"_s, u"dd/MM/yyyy"_s);
  ToolbarPeolaNum = makeTool(this, u"ToolbarPeolaNum"_s, u"..."_s);
  MarkPickerButton(ToolbarPeolaNum, u"פעולות התיק"_s);
  ToolbarPeolaCode = makeTool(this, u"ToolbarPeolaCode"_s, u"..."_s);
  MarkPickerButton(ToolbarPeolaCode, u"סוגי פעולות"_s);
  LabelPeolaName = makeLabel(this, u"LabelPeolaName"_s);
  top->addWidget(new QLabel(u"מס\"ד פעולה :"_s, this), 0, 0);
  top->addWidget(MaskEdBoxPeolot[0], 0, 1);
  top->addWidget(ToolbarPeolaNum, 0, 2);
  top->addWidget(new QLabel(u"קוד פעולה :"_s, this), 1, 0);
  top->addWidget(MaskEdBoxPeolot[1], 1, 1);
  top->addWidget(ToolbarPeolaCode, 1, 2);
  top->addWidget(LabelPeolaName, 1, 3);
  ReserveNameRoom(LabelPeolaName, 30);
  top->addWidget(new QLabel(u"תאריך פעולה :"_s, this), 2, 0);
  top->addWidget(MaskEdBoxPeolot[3], 2, 1);
  column->addLayout(top);

  for (int i = 0; i < 9; ++i) {
    if (i == 1) {
      MyText[i] = nullptr;
      continue;
    }
    MyText[i] = new QLineEdit(this);
    MyText[i]->setObjectName(u"MyText(%1)"_s.arg(i));
    if (i != 2) MyText[i]->setLayoutDirection(Qt::LeftToRight);
  }
  for (int i = 0; i < 8; ++i) MyMaskEdBox[i] = nullptr;

  FramePeola = new QGroupBox(u"פרטי פעולה"_s, this);
  FramePeola->setObjectName(u"FramePeola"_s);
  auto* peola = new QGridLayout(FramePeola);
  MaskEdBoxPeolot[2] = makeMask(FramePeola, u"MaskEdBoxPeolot(2)"_s, u"##"_s, u"00"_s);
  ToolbarHiav = makeTool(FramePeola, u"ToolbarHiav"_s, u"..."_s);
  MarkPickerButton(ToolbarHiav, u"חייבי התיק"_s);
  LabelHiav = makeLabel(FramePeola, u"LabelHiav"_s);
  LabelHovaZcot = makeLabel(FramePeola, u"LabelHovaZcot"_s);
  peola->addWidget(new QLabel(u"סכום :"_s, FramePeola), 0, 0);
  peola->addWidget(MyText[0], 0, 1);
  peola->addWidget(new QLabel(u"₪"_s, FramePeola), 0, 2);
  peola->addWidget(new QLabel(u"סוג תנועה :"_s, FramePeola), 0, 3);
  peola->addWidget(LabelHovaZcot, 0, 4);
  peola->addWidget(new QLabel(u"מס' חייב :"_s, FramePeola), 1, 0);
  peola->addWidget(MaskEdBoxPeolot[2], 1, 1);
  peola->addWidget(ToolbarHiav, 1, 2);
  peola->addWidget(LabelHiav, 1, 3, 1, 2);
  ReserveNameRoom(LabelHiav, 30);
  // The frames a code shows stand in places of their own, kept while they are hidden: the
  // action's details with the payment's split below them, and the opening's details over both
  // (an opening has neither). The remarks and the buttons below never move as the code shows
  // or hides a frame.
  auto* frames = new QGridLayout;
  frames->setContentsMargins(0, 0, 0, 0);
  frames->addWidget(FramePeola, 0, 0);
  column->addLayout(frames);

  FrameHaloka = new QGroupBox(u"צורת חלוקה"_s, this);
  FrameHaloka->setObjectName(u"FrameHaloka"_s);
  auto* haloka = new QGridLayout(FrameHaloka);
  const QStringList splitCaptions{u"פקדון :"_s, u"הוצאות :"_s, u"שכ\"ט :"_s};
  for (int i = 0; i < 3; ++i) {
    haloka->addWidget(new QLabel(splitCaptions.at(i), FrameHaloka), 0, 2 * i);
    haloka->addWidget(MyText[3 + i], 0, 2 * i + 1);
  }
  frames->addWidget(FrameHaloka, 1, 0);

  FrameOpenTik = new QGroupBox(u"פרטי פתיחה"_s, this);
  FrameOpenTik->setObjectName(u"FrameOpenTik"_s);
  auto* open = new QGridLayout(FrameOpenTik);
  const QStringList openCaptions{u"הסכום לתשלום סה\"כ :"_s, u"שכ\"ט עו\"ד :"_s, u"אגרת הוצל\"פ :"_s};
  for (int i = 0; i < 3; ++i) {
    open->addWidget(new QLabel(openCaptions.at(i), FrameOpenTik), i, 0);
    open->addWidget(MyText[6 + i], i, 1);
  }
  open->addWidget(new QLabel(u"תיק הוצל\"פ :"_s, FrameOpenTik), 3, 0);
  auto* hozlp = new QHBoxLayout;
  hozlp->setDirection(QBoxLayout::LeftToRight);
  const QStringList masks{u"##"_s, u"#####"_s, u"##"_s, u"#"_s};
  for (int i = 4; i <= 7; ++i) {
    const QString mask = masks.at(i - 4);
    MyMaskEdBox[i] =
        makeMask(FrameOpenTik, u"MyMaskEdBox(%1)"_s.arg(i), mask, QString(mask).replace(u'#', u'0'));
    hozlp->addWidget(MyMaskEdBox[i]);
  }
  open->addLayout(hozlp, 3, 1);
  frames->addWidget(FrameOpenTik, 0, 0, 2, 1);
  KeepPlacesWhenHidden({FramePeola, FrameHaloka, FrameOpenTik});

  auto* lower = new QGridLayout;
  Remarks = new QPlainTextEdit(this);
  Remarks->setObjectName(u"MyText(1)"_s);
  Remarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  LabelChars = makeLabel(this, u"LabelChars"_s, u"0"_s);
  lower->addWidget(new QLabel(u"הערות:"_s, this), 0, 0);
  lower->addWidget(Remarks, 0, 1, 1, 3);
  lower->addWidget(new QLabel(u"תוים :"_s, this), 1, 0);
  lower->addWidget(LabelChars, 1, 1);
  ToolbarBrowse = makeTool(this, u"ToolbarBrowse"_s, u"עיון"_s);
  ToolbarOpen = makeTool(this, u"ToolbarOpen"_s, u"הפעלה"_s);
  lower->addWidget(new QLabel(u"קישור למסמך"_s, this), 2, 0);
  lower->addWidget(MyText[2], 2, 1);
  lower->addWidget(ToolbarBrowse, 2, 2);
  lower->addWidget(ToolbarOpen, 2, 3);
  CheckStatus = new QCheckBox(u"מצב התיק :"_s, this);
  CheckStatus->setObjectName(u"CheckStatus"_s);
  ComboStatus = new QComboBox(this);
  ComboStatus->setObjectName(u"ComboStatus"_s);
  ComboStatus->addItems(StatusTikItems());
  ComboStatus->setCurrentIndex(-1);
  ComboStatus->setEnabled(false);
  lower->addWidget(CheckStatus, 3, 0);
  lower->addWidget(ComboStatus, 3, 1);
  column->addLayout(lower);

  auto* buttons = new QHBoxLayout;
  CmdOk = new QPushButton(u"אישור"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  CmdDel = new QPushButton(u"מחיקה"_s, this);
  CmdDel->setObjectName(u"CmdDel"_s);
  CmdMemo = new QPushButton(u"תזכורת"_s, this);
  CmdMemo->setObjectName(u"CmdMemo"_s);
  for (QPushButton* b : {CmdOk, CmdCancel, CmdDel, CmdMemo}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  column->addLayout(buttons);

  FrameHaloka->hide();
  FrameOpenTik->hide();

  // Enter and Tab go through the boxes in the order the office fills them, whatever the
  // frames they stand in: number, code, debtor, date, sum (and its split or the opening's
  // details, when shown), remarks, document link. Tab leaves the remarks as every note box.
  QList<QWidget*> order{MaskEdBoxPeolot[0], MaskEdBoxPeolot[1], MaskEdBoxPeolot[2], MaskEdBoxPeolot[3]};
  order << MyText[0];
  order << MyText[3] << MyText[4] << MyText[5];
  order << MyMaskEdBox[4] << MyMaskEdBox[5] << MyMaskEdBox[6] << MyMaskEdBox[7];
  order << MyText[6] << MyText[7] << MyText[8];
  order << Remarks << MyText[2] << CheckStatus << ComboStatus << CmdOk << CmdCancel << CmdDel << CmdMemo;
  for (int i = 1; i < order.size(); ++i) setTabOrder(order.at(i - 1), order.at(i));

  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::gotFocus, this, [](QWidget*) { LoadKeyboardLayout(kEnglishLayout); });
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) { fieldLeft(field); });
  for (MaskEdBox* box : MaskEdBoxPeolot) box->installEventFilter(this);
  Remarks->installEventFilter(this);
  connect(Remarks, &QPlainTextEdit::textChanged, this, [this] {
    QString text = Remarks->toPlainText();
    if (text.size() > kRemarksMax) {
      text.truncate(kRemarksMax);
      Remarks->setPlainText(text);
      Remarks->moveCursor(QTextCursor::End);
    }
    LabelChars->setText(QString::number(text.size()));
  });
  connect(CheckStatus, &QCheckBox::toggled, ComboStatus, &QWidget::setEnabled);
  // A status the office chose stays whatever code is typed after.
  connect(ComboStatus, &QComboBox::activated, this, [this] { statusBeforeCode_.reset(); });
  connect(CmdOk, &QPushButton::clicked, this, &FormPeolot::CmdOk_Click);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(CmdDel, &QPushButton::clicked, this, &FormPeolot::CmdDel_Click);
  connect(CmdMemo, &QPushButton::clicked, this, &FormPeolot::CmdMemo_Click);
  connect(ToolbarPeolaNum, &QToolButton::clicked, this, [this] {
    SetInPick(this);
    openNumberPicker();
  });
  connect(ToolbarPeolaCode, &QToolButton::clicked, this, [this] {
    SetInPick(this);
    openCodePicker();
  });
  connect(ToolbarHiav, &QToolButton::clicked, this, [this] {
    SetInPick(this);
    openDebtorPicker();
  });
  connect(ToolbarBrowse, &QToolButton::clicked, this, &FormPeolot::browse);
  connect(ToolbarOpen, &QToolButton::clicked, this, [this] {
    if (!MyText[2]->text().isEmpty()) runReported([&] { OpenLinkedDocument(MyText[2]->text()); });
  });

  // The names beside the code and the debtor follow what the program writes into them: an
  // action read, or one handed to the window before it is active (no focus leaves the boxes).
  NameFollowsCode(MaskEdBoxPeolot[1], [this] { showCodeName(); });
  NameFollowsCode(MaskEdBoxPeolot[2], [this] { FindHiav(MaskEdBoxPeolot[2]->displayText()); });

  holdFile(ctx().file.CurTikNum, ctx().file.CurSogTik);
  PlaceAtTopCentre(this);
}

void FormPeolot::holdFile(const QString& tikNum, const QString& sogTik) {
  // Loading: boxes at zero, the working date, and the file's status; nothing of a file or an
  // action shown before stays.
  tik_ = tikNum;
  sogTik_ = sogTik;
  mode_ = u"Add"_s;
  MaskEdBoxPeolot[0]->setBoxText(u"00000"_s);
  ClearFields();
  MaskEdBoxPeolot[1]->setEnabled(true);
  ToolbarPeolaCode->setEnabled(true);
  CmdDel->setEnabled(false);
  LabelTikNum->setText(tik_);
  FramePeola->show();
  ComboStatus->setCurrentIndex(0);
  statusShown_.reset();
  runReported([this] {
    const std::optional<int> status = FileStatus(mainPath(), tik_);
    // A status outside the list shows as "אחר" (other); it stays as stored unless the office
    // chooses another.
    if (status) ComboStatus->setCurrentIndex(*status >= 0 && *status < 8 ? *status : 7);
    if (status) statusShown_ = ComboStatus->currentIndex();
  });
  typed_.shown(this);
}

QString FormPeolot::codeType() const { return ActionListType(sogTik_); }

void FormPeolot::OpenForNewAction(QWidget* opener, const QString& sogTikText) {
  holdFile(ctx().file.CurTikNum, ctx().file.CurSogTik);
  LabelSogTik->setText(sogTikText);
  runReported([&] { MaskEdBoxPeolot[0]->setBoxText(NextActionNumber(mainPath(), tik_)); });
  PvsForm = opener;
  show();
  activateWindow();
  LabelAction->setText(u"קליטת פעולה"_s);
  LabelStatus->setText(QString());
  CmdDel->setEnabled(false);
  MaskEdBoxPeolot[1]->setFocus();
  MaskEdBoxPeolot[1]->selectAll();
}

void FormPeolot::OpenForAction(QWidget* opener, const Recordset& row, const QString& sogTikText) {
  holdFile(ctx().file.CurTikNum, ctx().file.CurSogTik);
  mode_ = u"Update"_s;
  PvsForm = opener;
  GetFields(row);
  CmdDel->setEnabled(true);
  LabelSogTik->setText(sogTikText);
  LabelAction->setText(u"עדכון פעולה"_s);
  LabelStatus->setText(u"קיים"_s);
  MaskEdBoxPeolot[1]->setEnabled(false);
  ToolbarPeolaCode->setEnabled(false);
  show();
  activateWindow();
}

void FormPeolot::showFramesFor(int code) {
  FramePeola->setVisible(code != peola::Opening);
  FrameHaloka->setVisible(IsSplitCode(code));
  FrameOpenTik->setVisible(code == peola::Opening);
  // A new opening starts its number from the one the file holds (typed in the file window), so
  // that OK writes that number back; boxes the office already typed in stay.
  if (code != peola::Opening || mode_ != u"Add"_s) return;
  if (!HozlpIsZero(typedHozlp())) return;
  runReported([&] {
    const QString stored = ReadOpeningDetails(mainPath(), tik_).tikHozlp;
    if (!HozlpIsZero(stored)) showHozlp(MyMaskEdBox, stored);
  });
  hozlpShown_ = typedHozlp();
}

int FormPeolot::meaningOf(const QString& code) const { return FixedCodeOf(CodeValue(code), sogTik_); }

QString FormPeolot::typedHozlp() const {
  QString number;
  for (int i = 4; i <= 7; ++i) number += MyMaskEdBox[i]->displayText();
  return number;
}

void FormPeolot::GetFields(const Recordset& row) {
  openedAction_ = ActionAsRead(row);
  MaskEdBoxPeolot[0]->setBoxText(formatNumber(leadingValue(row.text(u"NUMINTIK"_s)), u"00000"_s));
  const QString code = formatNumber(leadingValue(row.text(u"CODEPEOLA"_s)), u"000"_s);
  MaskEdBoxPeolot[1]->setBoxText(code);
  if (!row.isNull(u"HiavNum"_s)) MaskEdBoxPeolot[2]->setBoxText(row.text(u"HiavNum"_s));
  const QDate date = row.date(u"TARPEOLA"_s);
  if (date.isValid()) MaskEdBoxPeolot[3]->setBoxText(date.toString(u"dd/MM/yyyy"_s));
  const int value = meaningOf(code);
  if (!row.isNull(u"Scom"_s))
    MyText[value == peola::Opening ? 6 : 0]->setText(moneyText(row.value(u"Scom"_s).toDouble()));
  const QString mark = row.text(u"HovaZcot"_s);
  if (!mark.isEmpty()) ctx().pick.PickedHovaZcot = mark;
  showFramesFor(value);
  if (mark == u"ז"_s || mark == u"ח"_s) LabelHovaZcot->setText(HovaZcotCaption(mark));
  if (!row.isNull(u"SIPOR"_s)) Remarks->setPlainText(row.text(u"SIPOR"_s));
  if (!row.isNull(u"File"_s)) MyText[2]->setText(row.text(u"File"_s));
  LabelChars->setText(QString::number(Remarks->toPlainText().size()));
  if (value == peola::Opening) {
    runReported([&] {
      const OpeningDetails details = ReadOpeningDetails(mainPath(), tik_, MaskEdBoxPeolot[0]->displayText());
      if (!details.tikHozlp.isEmpty()) showHozlp(MyMaskEdBox, details.tikHozlp);
      hozlpShown_ = typedHozlp();
      if (details.attorneyFee) MyText[7]->setText(moneyText(*details.attorneyFee));
      if (details.hozlpFee) MyText[8]->setText(moneyText(*details.hozlpFee));
    });
  }
  if (IsSplitCode(value)) {
    // The parts the payment brought, to correct with it.
    runReported([&] {
      const PaymentSplit split = ReadPaymentSplit(mainPath(), tik_, MaskEdBoxPeolot[0]->displayText());
      const std::pair<QLineEdit*, double> parts[] = {
          {MyText[3], split.deposit}, {MyText[4], split.expenses}, {MyText[5], split.fee}};
      for (const auto& [box, amount] : parts)
        if (amount != 0) box->setText(moneyText(amount));
    });
  }
  typed_.shown(this);
}

void FormPeolot::ClearFields() {
  statusFollowsCode({});
  openedAction_.clear();
  hozlpShown_.clear();
  for (QLineEdit* box : MyText)
    if (box) box->clear();
  Remarks->clear();
  MaskEdBoxPeolot[1]->setBoxText(u"000"_s);
  MaskEdBoxPeolot[2]->setBoxText(u"00"_s);
  MaskEdBoxPeolot[3]->setBoxText(ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));
  MyMaskEdBox[4]->setBoxText(u"00"_s);
  MyMaskEdBox[5]->setBoxText(u"00000"_s);
  MyMaskEdBox[6]->setBoxText(u"00"_s);
  MyMaskEdBox[7]->setBoxText(u"0"_s);
  LabelPeolaName->clear();
  LabelHiav->clear();
  LabelHovaZcot->clear();
  FramePeola->hide();
  FrameHaloka->hide();
  FrameOpenTik->hide();
}

void FormPeolot::showCodeName() {
  const QString code = MaskEdBoxPeolot[1]->displayText();
  QString name;
  if (leadingValue(code) > 0)
    runReported([&] {
      if (const auto info = FindActionCodeInfo(mainPath(), codeType(), code)) name = info->name;
    });
  LabelPeolaName->setText(name);
}

void FormPeolot::FindHiav(const QString& hiavNum) {
  if (hiavNum == u"00"_s) {
    LabelHiav->clear();
    return;
  }
  runReported([&] {
    const Recordset rs =
        OpenQuery(mainPath(), u"SELECT FNAME, LNAME FROM HIAVIM WHERE TIKNUM = ? AND NUMINTIK = ? LIMIT 1"_s,
                  {tik_, hiavNum});
    LabelHiav->setText(rs.recordCount() > 0 ? rs.text(u"FNAME"_s) + u' ' + rs.text(u"LNAME"_s) : QString());
  });
}

void FormPeolot::fieldLeft(QWidget* field) {
  // A sum shows as it will be kept, to the agora.
  for (int sum : {0, 3, 4, 5, 6, 7, 8})
    if (field == MyText[sum]) ShowSumToAgora(MyText[sum], u"#,##0.00"_s);
  if (field == MaskEdBoxPeolot[0]) {
    numberLeft();
  } else if (field == MaskEdBoxPeolot[1]) {
    codeLeft();
  } else if (field == MaskEdBoxPeolot[2]) {
    debtorLeft();
  } else if (field == MaskEdBoxPeolot[3]) {
    // An emptied date box returns to the working date.
    if (leadingValue(MaskEdBoxPeolot[3]->displayText()) == 0)
      MaskEdBoxPeolot[3]->setBoxText(ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));
    else
      CheckDateField(MaskEdBoxPeolot[3]);
  } else if (field == MyMaskEdBox[6]) {
    MyMaskEdBox[7]->setBoxText(QString::number(GetHozlpCheckDigit(
        MyMaskEdBox[4]->displayText(), MyMaskEdBox[5]->displayText(), MyMaskEdBox[6]->displayText())));
  } else if (field == MyText[5]) {
    splitLeft();
  }
}

void FormPeolot::checkFilledBoxes() {
  // The program wrote these values: no list of the window and no click stand behind them.
  ClearInPick(this);
  codeLeftByClick_ = false;
  codeLeft();
  debtorLeft();
}

void FormPeolot::numberLeft() {
  if (InPick(this) || MaskEdBoxPeolot[0]->displayText() == u"00000"_s) return;
  // The number of the action shown, left as it was, loads nothing: what was typed over the action
  // stays. Nor does OK clicked over another number while the window holds a new action, or the
  // action shown with typed changes: OK adds the new one, or refuses the number, the typing kept.
  if (mode_ == u"Update"_s && openedAction_.contains(u"NUMINTIK"_s) &&
      (codeKey(MaskEdBoxPeolot[0]->displayText().trimmed(), u"00000"_s) ==
           codeKey(openedAction_.value(u"NUMINTIK"_s).toString().trimmed(), u"00000"_s) ||
       KeepsRowForOk(MaskEdBoxPeolot[0], CmdOk, typed_, false)))
    return;
  if (mode_ == u"Add"_s && KeepsRowForOk(MaskEdBoxPeolot[0], CmdOk, typed_, true)) return;
  // Clearing the boxes hides the frames for a moment, and a hidden box gives its focus away to
  // the next one: the box the office clicked or tabbed to takes it back.
  const QPointer<QWidget> sentTo = QApplication::focusWidget();
  runReported([this] {
    const Recordset any = OpenQuery(mainPath(), u"SELECT 1 FROM PEOLOT LIMIT 1"_s, {});
    if (any.recordCount() == 0) return;
    const Recordset row =
        OpenQuery(mainPath(), u"SELECT * FROM PEOLOT WHERE TIKNUM = ? AND NUMINTIK = ? LIMIT 1"_s,
                  {tik_, MaskEdBoxPeolot[0]->displayText()});
    const bool found = row.recordCount() > 0;
    MaskEdBoxPeolot[1]->setEnabled(!found);
    ToolbarPeolaCode->setEnabled(!found);
    ClearFields();
    if (found) {
      GetFields(row);
    } else {
      FramePeola->show();
    }
    LabelAction->setText(found ? u"עדכון פעולה"_s : u"קליטת פעולה"_s);
    LabelStatus->setText(found ? u"קיים"_s : u"חדש"_s);
    mode_ = found ? u"Update"_s : u"Add"_s;
    CmdDel->setEnabled(found);
    if (!found)
      if (auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget())) focused->selectAll();
  });
  if (sentTo && sentTo != QApplication::focusWidget() && sentTo->isVisibleTo(this) && sentTo->isEnabled())
    sentTo->setFocus(Qt::OtherFocusReason);
}

void FormPeolot::codeLeft() {
  const QString code = MaskEdBoxPeolot[1]->displayText();
  if (mode_ == u"Update"_s || InPick(this)) return;
  statusFollowsCode(code);
  if (code == u"000"_s) return;
  // The frames, the focus and the once-only opening follow what the code stands for in the
  // file's list: a bank file's opening is 202, its payments 275, 276 and 190.
  const int value = meaningOf(code);
  std::optional<ActionCodeInfo> info;
  bool duplicate = false;
  if (!runReported([&] {
        duplicate = value == peola::Opening && mode_ == u"Add"_s && FileHasActionCode(mainPath(), tik_, code);
        if (!duplicate) info = FindActionCodeInfo(mainPath(), codeType(), code);
      }))
    return;
  if (duplicate) {
    MsgBox(u"פעולה זו כבר נמצאת בתיק,אי אפשר להוסיף אותה פעמיים!"_s, msg::OkOnly);
    FocusBackSelected(MaskEdBoxPeolot[1]);
    return;
  }
  if (info) {
    LabelPeolaName->setText(info->name);
    ctx().pick.PickedHovaZcot = info->hovaZcot;
    LabelHovaZcot->setText(HovaZcotCaption(info->hovaZcot));
    // The code's default amount fills an empty or zero amount; a typed amount stays.
    OfferDefaultSum(MyText[0], info->autoScom);
    ctx().pick.PickedHatakh = info->hatakh;
    showFramesFor(value);
    if (codeLeftByClick_) return;  // the box the office clicked keeps the focus
    if (value == peola::Opening) {
      FocusBackSelected(MyMaskEdBox[4]);
    } else {
      FocusBackSelected(MyText[0]);
    }
    return;
  }
  // Declined once, the code is not offered again: the OK refuses it by name.
  if (AddDeclined(MaskEdBoxPeolot[1], code)) {
    LabelPeolaName->clear();
    return;
  }
  if (MsgBox(u"קוד לא קיים, האם לפתוח אותו ?"_s, msg::YesNo | msg::Question | msg::Rtl, u"קוד"_s) != MsgYes) {
    MarkAddDeclined(MaskEdBoxPeolot[1], code);
    LabelPeolaName->clear();
    FocusBackSelected(MaskEdBoxPeolot[1]);
    return;
  }
  // The action-code form adds the code under the file's own type.
  FormCodePeola* add = formInstance<FormCodePeola>();
  add->openToAdd(this, sogTik_, code, true);
  add->LabelSogTik->setText(LabelSogTik->text());
  add->LabelSogName->setText(u"סוגי פעולות"_s);
  SetPickTarget(add, MaskEdBoxPeolot[1], LabelPeolaName);
  LabelPeolaName->clear();
  LabelHovaZcot->clear();
  add->show();
  add->activateWindow();
  add->MyText[0]->setFocus();
  LoadKeyboardLayout(kHebrewLayout);
}

void FormPeolot::statusFollowsCode(const QString& code) {
  if (meaningOf(code) == peola::CloseFile) {
    if (!statusBeforeCode_ && ComboStatus->currentIndex() != 1)
      statusBeforeCode_ = ComboStatus->currentIndex();
    ComboStatus->setCurrentIndex(1);
    return;
  }
  if (!statusBeforeCode_) return;
  ComboStatus->setCurrentIndex(*statusBeforeCode_);
  statusBeforeCode_.reset();
}

void FormPeolot::debtorLeft() {
  if (InPick(this)) return;
  if (MaskEdBoxPeolot[2]->displayText() == u"00"_s) {
    LabelHiav->clear();
    return;
  }
  std::optional<IndexedTable> record;
  bool found = false;
  if (!runReported([&] {
        found = CheckCodeExists(MaskEdBoxPeolot[2], tik_, u"HIAVIM"_s, u"TikNum_TikHiav"_s,
                                &record);
      }))
    return;
  if (found) {
    LabelHiav->setText(record->text(u"FNAME"_s) + u' ' + record->text(u"LNAME"_s));
    return;
  }
  // No debtor of that number: no name of the one named before.
  LabelHiav->clear();
  MsgRtl(u"חייב לא קיים!"_s, u"קוד"_s, msg::Critical);
  FocusBackSelected(MaskEdBoxPeolot[2]);
}

void FormPeolot::splitLeft() {
  const double parts = boxValue(MyText[3]) + boxValue(MyText[4]) + boxValue(MyText[5]);
  if (parts == boxValue(MyText[0])) return;
  MsgBox(u"הסכומים שהכנסת לא שווים לסכום המקורי!"_s, msg::OkOnly);
  focusNextChild();
}

void FormPeolot::openNumberPicker() {
  FormPeolotInTik* list = formInstance<FormPeolotInTik>();
  OpenIndexOnQuery(mainPath(), ActionsInTikSql(), {tik_, codeType()}, list, this,
                   MaskEdBoxPeolot[0]);
}

void FormPeolot::openCodePicker() {
  OpenListOnQuery(mainPath(), ActionListSql(false), {codeType()}, formInstance<FormSogPeola>(), this,
                  MaskEdBoxPeolot[1], LabelPeolaName, u"טבלת קודי פעולות לסוג תיק "_s + LabelSogTik->text());
}

void FormPeolot::openDebtorPicker() {
  // The debtors of the file this window shows; a list looked at never changes the office's
  // current file.
  OpenHiavimInTik(this, MaskEdBoxPeolot[2], tik_);
}

void FormPeolot::browse() {
  const QString path = QFileDialog::getOpenFileName(
      this, QString(), QString(),
      u"WordDocuments (*.doc);;QtextFiles (*.qtx);;TextFiles (*.txt);;ExcelFiles (*.xls);;AllFiles (*)"_s);
  if (!path.isEmpty()) MyText[2]->setText(path);
}

bool FormPeolot::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Remarks) {
    // In bank files Enter adds no line in the remarks.
    if (event->type() == QEvent::KeyPress) {
      const int k = static_cast<QKeyEvent*>(event)->key();
      if ((k == Qt::Key_Return || k == Qt::Key_Enter) && sogTik_ == u"77"_s) return true;
    } else if (event->type() == QEvent::FocusIn) {
      LoadKeyboardLayout(kHebrewLayout);
    }
    return false;
  }
  // Seen before the field's own leaving steps, which read it.
  if (watched == MaskEdBoxPeolot[1] && event->type() == QEvent::FocusOut)
    codeLeftByClick_ = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const int code = keyCodeOf(key->key(), key->modifiers());
  if (code != key::F2) return false;
  // The box left for the list skips its check while the list is up (as with its button).
  if (watched == MaskEdBoxPeolot[0] || watched == MaskEdBoxPeolot[1] || watched == MaskEdBoxPeolot[2])
    SetInPick(this);
  if (watched == MaskEdBoxPeolot[0]) {
    openNumberPicker();
  } else if (watched == MaskEdBoxPeolot[1]) {
    openCodePicker();
  } else if (watched == MaskEdBoxPeolot[2]) {
    openDebtorPicker();
  }
  return true;
}

void FormPeolot::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void FormPeolot::CmdOk_Click() {
  const QString mode = mode_;
  if (tik_.isEmpty() || (mode != u"Add"_s && mode != u"Update"_s)) return;
  const QString dateText = MaskEdBoxPeolot[3]->displayText();
  const std::optional<QDate> date = typedDate(dateText);
  if (!date) {
    MsgRtl(dateFromText(dateText) ? officeYearsRefusal() : u"התאריך שהכנסת לא חוקי, נסה שוב !!!"_s,
           u"תאריך שגוי"_s, msg::Critical);
    FocusBackSelected(MaskEdBoxPeolot[3]);
    return;
  }
  if (!TypedBoxesHold({MyText[0], MyText[3], MyText[4], MyText[5], MyText[6], MyText[7], MyText[8]})) return;
  ActionEntry entry;
  entry.numInTik = MaskEdBoxPeolot[0]->displayText();
  entry.code = MaskEdBoxPeolot[1]->displayText();
  entry.hiavNum = MaskEdBoxPeolot[2]->displayText();
  entry.date = *date;
  // A new action and a stored one alike go by what the code stands for in the file's list.
  const int meaning = meaningOf(entry.code);
  const bool opening = meaning == peola::Opening;
  entry.scom = boxValue(MyText[opening ? 6 : 0]);
  entry.sipor = Remarks->toPlainText();
  entry.file = MyText[2]->text();
  entry.deposit = boxValue(MyText[3]);
  entry.expenses = boxValue(MyText[4]);
  entry.fee = boxValue(MyText[5]);
  entry.attorneyFee = boxValue(MyText[7]);
  entry.hozlpFee = boxValue(MyText[8]);
  entry.tikHozlp = typedHozlp();
  entry.tikHozlpShown = hozlpShown_;
  // An execution-office number typed over the one shown must name an office of the list and
  // carry its own check digit (the serial corrected after the year box computed it); the save
  // refuses it too.
  if (opening && entry.tikHozlp != hozlpShown_ && !HozlpIsZero(entry.tikHozlp)) {
    HozlpRefusal refusal;
    if (!runReported([&] { refusal = TypedHozlpRefusal(mainPath(), entry.tikHozlp); })) return;
    if (!refusal.text.isEmpty()) {
      MsgRtl(refusal.text, u"תיק הוצל\"פ"_s, msg::Exclamation);
      FocusBackSelected(MyMaskEdBox[refusal.office ? 4 : 7]);
      return;
    }
  }
  if (IsSplitCode(meaning) && !splitConfirmed(entry.scom, entry.deposit, entry.expenses, entry.fee)) return;
  const QString tik = tik_;
  entry.status = ComboStatus->currentIndex();
  entry.statusAsShown = statusShown_;
  if (mode == u"Add"_s) {
    if (!runReported([&] { AddAction(mainPath(), tik, entry); })) return;
    QWidget* opener = PvsForm.data();
    if (ContinuesAutoActions(opener)) {
      close();
      // The next action's debtor is the page's debtor where a box shows it; on a page whose box
      // of that name holds something else, the debtor of the action just saved.
      auto* debtor = opener->findChild<QLineEdit*>(u"MyText(5)"_s);
      const bool showsDebtor = debtor && debtor->property(kPageFillProperty).toString() == u"HiavNum"_s;
      OfferAutoPeola(opener, tik, showsDebtor ? debtor->text() : entry.hiavNum);
      return;
    }
    MsgBox(u"קליטת הפעולה התבצעה בהצלחה!"_s, msg::Information, u"קליטה"_s);
    close();
    return;
  }
  // An update keeps the action's own number: one typed over it and not left names another action,
  // whose row the typed text must not overwrite, or a free number.
  if (openedAction_.contains(u"NUMINTIK"_s) &&
      !NumberBoxNamesShownRow(
          MaskEdBoxPeolot[0], openedAction_.value(u"NUMINTIK"_s).toString(), u"פעולה"_s,
          [&](const QString& typed) {
            return OpenQuery(mainPath(), u"SELECT 1 FROM PEOLOT WHERE TIKNUM = ? AND NUMINTIK = ? LIMIT 1"_s,
                             {tik, typed})
                       .recordCount() > 0;
          },
          u"00000"_s))
    return;
  // A payment's parts are corrected with it.
  entry.split = IsSplitCode(meaning);
  entry.asRead = openedAction_;
  bool updated = false;
  const SaveRun run = runHeldSave([&] { updated = UpdateAction(mainPath(), tik, entry); });
  if (run == SaveRun::Failed) return;
  if (run == SaveRun::RecordChanged || !updated) {
    keepTypedAction(entry.numInTik, u"עדכון"_s);
    return;
  }
  MsgBox(u"עדכון הפעולה התבצע בהצלחה!!"_s, msg::OkOnly, u"עדכון"_s);
  close();
}

bool FormPeolot::splitConfirmed(double amount, double deposit, double expenses, double fee) {
  const double parts = deposit + expenses + fee;
  if ((deposit == 0 && expenses == 0 && fee == 0) || RoundCents(parts) == RoundCents(amount)) return true;
  const bool adding = mode_ == u"Add"_s;
  if (MsgBox(u"סכום החלוקה (%1) שונה מסכום התשלום (%2). האם לשמור את %3 ?"_s.arg(
                 formatNumber(parts, u"#,##0.00"_s), formatNumber(amount, u"#,##0.00"_s),
                 adding ? u"הפעולה"_s : u"העדכון"_s),
             msg::YesNo | msg::Question | msg::Rtl, adding ? u"קליטה"_s : u"עדכון"_s) == MsgYes)
    return true;
  FocusBackSelected(MyText[3]);
  return false;
}

// The window turns to a new action under the file's next free number, and says so.
bool FormPeolot::standForNewAction() {
  QString next;
  if (!runReported([&] { next = NextActionNumber(mainPath(), tik_); })) return false;
  openedAction_.clear();
  MaskEdBoxPeolot[0]->setBoxText(next);
  MaskEdBoxPeolot[1]->setEnabled(true);
  ToolbarPeolaCode->setEnabled(true);
  mode_ = u"Add"_s;
  LabelAction->setText(u"קליטת פעולה"_s);
  LabelStatus->setText(u"חדש"_s);
  CmdDel->setEnabled(false);
  return true;
}

// The action is taken in as it stands now, what was typed kept over it, and the next OK saves
// it; an action deleted meanwhile leaves the window on a new action holding the typed text.
void FormPeolot::keepTypedAction(const QString& numInTik, const QString& title) {
  std::optional<Recordset> now;
  if (!runReported([&] {
        Recordset row =
            OpenQuery(mainPath(), u"SELECT * FROM PEOLOT WHERE TIKNUM = ? AND NUMINTIK = ? LIMIT 1"_s,
                      {tik_, numInTik});
        if (row.recordCount() > 0) now = std::move(row);
      }))
    return;
  // The window never changes an action's code: another code under the number is another action,
  // that took the number of the one shown after it was deleted.
  if (now && !HeldRow{0, openedAction_}.changedIn({{u"CODEPEOLA"_s, now->value(u"CODEPEOLA"_s)}}).isEmpty())
    now.reset();
  if (!now) {
    if (!standForNewAction()) return;
    MsgRtl(GoneElsewhereText(u"אישור ישמור אותו כפעולה חדשה מס' %1."_s.arg(MaskEdBoxPeolot[0]->displayText())),
           title, msg::Exclamation);
    return;
  }
  static const QHash<QString, QString> labels{
      {u"TikNum"_s, u"מס' תיק"_s},   {u"NUMINTIK"_s, u"מס\"ד פעולה"_s}, {u"CODEPEOLA"_s, u"קוד פעולה"_s},
      {u"HiavNum"_s, u"מס' חייב"_s}, {u"TARPEOLA"_s, u"תאריך פעולה"_s}, {u"Scom"_s, u"סכום"_s},
      {u"SIPOR"_s, u"הערות"_s},      {u"File"_s, u"קישור למסמך"_s}};
  QStringList changed, kept;
  for (const QString& column : HeldRow{0, openedAction_}.changedIn(ActionAsRead(*now)))
    changed << labels.value(column, column);
  const QHash<QWidget*, QString> boxLabels{{MaskEdBoxPeolot[2], labels[u"HiavNum"_s]},
                                           {MaskEdBoxPeolot[3], labels[u"TARPEOLA"_s]},
                                           {MyText[0], labels[u"Scom"_s]},
                                           {MyText[6], labels[u"Scom"_s]},
                                           {Remarks, labels[u"SIPOR"_s]},
                                           {MyText[2], labels[u"File"_s]}};
  for (QWidget* box : typed_.takeIn([&] {
         ClearFields();
         GetFields(*now);
       }))
    kept << boxLabels.value(box, u"שדות שהקלדת"_s);
  kept.removeDuplicates();
  LabelChars->setText(QString::number(Remarks->toPlainText().size()));
  MsgRtl(ChangedElsewhereText(changed, kept), title, msg::Exclamation);
}

void FormPeolot::CmdMemo_Click() {
  const QString tikNum = tik_;
  if (tikNum.isEmpty()) return;
  FormDiary* diary = formInstance<FormDiary>();
  diary->PvsForm = this;
  diary->openForAdd(tikNum, QTime::currentTime());
  diary->raise();
  diary->activateWindow();
}

void FormPeolot::CmdDel_Click() {
  const QString number = MaskEdBoxPeolot[0]->displayText();
  bool exists = false;
  runReported([&] {
    exists = OpenQuery(mainPath(), u"SELECT 1 FROM PEOLOT WHERE TIKNUM = ? AND NUMINTIK = ? LIMIT 1"_s,
                       {tik_, number})
                 .recordCount() > 0;
  });
  if (exists && MsgBox(u"האם אתה בטוח שברצונך למחוק רשומה זו ?"_s, msg::YesNo, u"מחיקה"_s) == MsgYes) {
    // The action as the window read it: one changed meanwhile at another workstation is not
    // deleted but taken in as it stands now, for the office to see before deleting again; one
    // deleted there is gone as asked.
    const SaveRun run = runHeldSave([&] {
      DeleteAction(mainPath(), tik_, number, MaskEdBoxPeolot[1]->displayText(), openedAction_);
    });
    if (run == SaveRun::RecordChanged) keepTypedAction(number, u"מחיקה"_s);
    if (run == SaveRun::Saved) {
      // The action is gone: the window stands on a new one and says so.
      mode_.clear();
      ClearFields();
      standForNewAction();
    }
  }
  FocusBackSelected(MaskEdBoxPeolot[0]);
}

void FormPeolot::closeEvent(QCloseEvent* event) {
  QWidget* opener = PvsForm.data();
  if (opener && opener->objectName() == u"FormQuery2"_s && fileLinks().reloadFileCard)
    fileLinks().reloadFileCard(opener);
  event->accept();
}

void ConnectActionWindows() {
  AddGuidedSteps([](const QString& tag) { return tag == u"peolot"_s; },
                 [](QWidget* caller, const QString&, const QString& typeName, const QString&) {
                   formInstance<FormPeolot>()->OpenForNewAction(caller, typeName);
                 });
}

}  // namespace gvia
