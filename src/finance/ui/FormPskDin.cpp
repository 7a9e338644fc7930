#include "finance/ui/FormPskDin.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QRegularExpression>
#include <algorithm>

#include "core/context/AppContext.h"
#include "core/input/CodeLookup.h"
#include "core/input/InputChecks.h"
#include "core/input/KeyboardLayout.h"
#include "core/input/NumberText.h"
#include "core/ui/ChangedRowTakeIn.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickMark.h"
#include "core/ui/PickerButton.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowRules.h"
#include "files/ui/FileLinks.h"
#include "finance/PskDin.h"
#include "reference/ui/CodePicker.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

constexpr int kLabourCourt = 3;

QLabel* named(QLabel* label, const QString& name) {
  label->setObjectName(name);
  return label;
}

PickTable mainTable(const QString& table) { return PickTable{ctx().paths.MainMdbPath, table}; }

}  // namespace

FormPskDin::FormPskDin(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormPskDin"_s);
  setWindowTitle(u"פרטי פס\"ד"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* column = new QVBoxLayout(this);

  auto* header = new QGridLayout;
  LabelAction = named(new QLabel(u"קליטת/עדכון פרטי פס\"ד"_s), u"LabelAction"_s);
  LabelStatus = named(new QLabel, u"LabelStatus"_s);
  LabelSogTik = named(new QLabel, u"LabelSogTik"_s);
  LabelTikNum = named(new QLabel, u"LabelTikNum"_s);
  header->addWidget(LabelAction, 0, 0, 1, 2);
  header->addWidget(LabelStatus, 0, 2);
  header->addWidget(new QLabel(u"סוג תיק :"_s), 1, 0);
  header->addWidget(LabelSogTik, 1, 1, 1, 2);
  header->addWidget(new QLabel(u"מס' תיק :"_s), 2, 0);
  header->addWidget(LabelTikNum, 2, 1, 1, 2);
  column->addLayout(header);

  auto mask = [this](int index, const QString& inputMask, const QString& format) {
    auto* box = new MaskEdBox;
    box->setObjectName(u"MyMaskEdBox(%1)"_s.arg(index));
    box->setMask(inputMask);
    box->setFormat(format);
    box->setLayoutDirection(Qt::LeftToRight);
    masks_.insert(index, box);
    return box;
  };
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(u"קוד בימ\"ש :"_s), 0, 0);
  grid->addWidget(mask(0, u"##"_s, u"00"_s), 0, 1);
  ToolbarMish = new QToolButton;
  ToolbarMish->setObjectName(u"ToolbarMish"_s);
  MarkPickerButton(ToolbarMish, u"בתי משפט"_s);
  ToolbarMish->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(ToolbarMish, 0, 2);
  LabelSogMish = named(new QLabel, u"LabelSogMish"_s);
  grid->addWidget(LabelSogMish, 0, 3);
  ReserveNameRoom(LabelSogMish, 30);

  ComboBitMish = new QComboBox;
  ComboBitMish->setObjectName(u"ComboBitMish"_s);
  ComboBitMish->addItems(
      {u"פס\"ד אזרח"_s, u"פס\"ד רבני"_s, u"פס\"ד עבודה"_s, u"מזונות רבני"_s, u"מזונות אזרחי"_s});
  grid->addWidget(new QLabel(u"קוד פס\"ד :"_s), 1, 0);
  grid->addWidget(ComboBitMish, 1, 1, 1, 3);

  // The court-file number, read from the left as it is written: the number, "/", the month,
  // "-" and the year, each part captioned under its box.
  grid->addWidget(new QLabel(u"מס' תיק בימ\"ש :"_s), 2, 0);
  auto* courtNumber = new QWidget;
  courtNumber->setObjectName(u"CourtNumber"_s);
  courtNumber->setLayoutDirection(Qt::LeftToRight);
  auto* numberParts = new QGridLayout(courtNumber);
  numberParts->setContentsMargins(0, 0, 0, 0);
  TextTikBetMish = new QLineEdit;
  TextTikBetMish->setObjectName(u"TextTikBetMish"_s);
  MarkLeftToRight(TextTikBetMish);
  numberParts->addWidget(TextTikBetMish, 0, 0);
  numberParts->addWidget(new QLabel(u"/"_s), 0, 1);
  numberParts->addWidget(mask(4, u"##"_s, u"00"_s), 0, 2);
  numberParts->addWidget(new QLabel(u"-"_s), 0, 3);
  // The year in four digits as the card shows it; two typed digits are read as a year of this
  // century or the last one.
  numberParts->addWidget(mask(2, u"####"_s, u"00"_s), 0, 4);
  const QString captions[] = {u"מספר"_s, u"חודש"_s, u"שנה"_s};
  for (int i = 0; i < 3; ++i) {
    auto* caption = new QLabel(captions[i]);
    caption->setAlignment(Qt::AlignCenter);
    numberParts->addWidget(caption, 1, 2 * i);
  }
  numberParts->setColumnStretch(5, 1);
  grid->addWidget(courtNumber, 2, 1, 2, 3);

  PictureKishor = new QWidget;
  PictureKishor->setObjectName(u"PictureKishor"_s);
  auto* kishorRow = new QHBoxLayout(PictureKishor);
  kishorRow->setContentsMargins(0, 0, 0, 0);
  TextKishor = new QLineEdit;
  TextKishor->setObjectName(u"TextKishor"_s);
  TextKishor->setMaxLength(12);
  kishorRow->addWidget(new QLabel(u"מס' קישור(ביד\"ע)"_s));
  kishorRow->addWidget(TextKishor);
  grid->addWidget(PictureKishor, 4, 0, 1, 4);

  grid->addWidget(new QLabel(u"תאריך מתן פס\"ד :"_s), 5, 0);
  grid->addWidget(mask(3, u"##/##/####"_s, u"dd/MM/yyyy"_s), 5, 1);

  grid->addWidget(new QLabel(u"האם קיים עיקול זמני :"_s), 6, 0);
  auto* optionRow = new QHBoxLayout;
  for (int i : {0, 1}) {
    auto* option = new QRadioButton(i == 0 ? u"0 - לא"_s : u"1 - כן"_s);
    option->setObjectName(u"OptionIkulZmani(%1)"_s.arg(i));
    options_.insert(i, option);
    optionRow->addWidget(option);
  }
  grid->addLayout(optionRow, 6, 1, 1, 3);

  grid->addWidget(new QLabel(u"סוג תיק בימ\"ש :"_s), 7, 0);
  TextSogTikBM = new QLineEdit;
  TextSogTikBM->setObjectName(u"TextSogTikBM"_s);
  grid->addWidget(TextSogTikBM, 7, 1);
  LabelSogTikBitMish = named(new QLabel, u"LabelSogTikBitMish"_s);
  grid->addWidget(LabelSogTikBitMish, 7, 2, 1, 2);
  ReserveNameRoom(LabelSogTikBitMish, 30);
  column->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  CmdOk = new QPushButton(u"אישור"_s);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  for (QPushButton* b : {CmdOk, CmdCancel}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  column->addLayout(buttons);

  const QList<QWidget*> order{MyMaskEdBox(0),     ComboBitMish,   TextTikBetMish, TextKishor,
                              MyMaskEdBox(4),     MyMaskEdBox(2), MyMaskEdBox(3), OptionIkulZmani(0),
                              OptionIkulZmani(1), TextSogTikBM,   CmdOk,          CmdCancel};
  for (int i = 1; i < order.size(); ++i) setTabOrder(order.at(i - 1), order.at(i));

  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::gotFocus, this, [this](QWidget* field) {
    const bool hebrew = field == TextKishor || field == TextSogTikBM;
    LoadKeyboardLayout(hebrew ? kHebrewLayout : kEnglishLayout);
  });
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) { fieldLeft(field); });
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  connect(ComboBitMish, &QComboBox::activated, this, [this] { kindChosen(true); });
  connect(ComboBitMish, &QComboBox::currentIndexChanged, this, [this] { kindChosen(false); });
  connect(CmdOk, &QPushButton::clicked, this, &FormPskDin::CmdOk_Click);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(ToolbarMish, &QToolButton::clicked, this, [this] {
    SetInPick(this);
    OpenPickerForm(this, formInstance<FormSogMish>(), MyMaskEdBox(0), LabelSogMish);
  });

  // The year stays blank until one is typed: "00" is the year 2000.
  MyMaskEdBox(2)->setKeepsBlank(true);
  ClearFields();
  PlaceAtTopCentre(this);
}

void FormPskDin::ClearFields() {
  ComboBitMish->setCurrentIndex(0);
  kindChosen(false);
  for (int index : {0, 4}) MyMaskEdBox(index)->setBoxText(u"00"_s);
  MyMaskEdBox(2)->setBoxText(QString());
  MyMaskEdBox(3)->setBoxText(QString());
  for (QLineEdit* box : {TextTikBetMish, TextKishor, TextSogTikBM}) box->clear();
  for (QLabel* label : {LabelSogMish, LabelSogTikBitMish}) label->clear();
  OptionIkulZmani(0)->setChecked(true);
}

void FormPskDin::kindChosen(bool byUser) {
  const bool labour = ComboBitMish->currentIndex() + 1 == kLabourCourt;
  PictureKishor->setVisible(labour);
  if (labour && byUser && isVisible()) FocusBackSelected(TextKishor);
}

void FormPskDin::GetFields(const Recordset& row) {
  if (row.recordCount() == 0 || row.eof()) return;
  if (!row.isNull(u"SOGBITMISHPT"_s)) {
    MyMaskEdBox(0)->setBoxText(row.text(u"SOGBITMISHPT"_s));
    runReported([&] {
      ShowCodeName(mainTable(u"SOGBITMISHPT"_s), codeKey(row.text(u"SOGBITMISHPT"_s), u"00"_s), u"CODE"_s,
                   LabelSogMish);
    });
  }
  // A number kept as text ("12345-", "1234-0": an import's first six characters of a dashed
  // court file) shows by the number it begins with, as the letters print it.
  if (!row.isNull(u"TIKBITMISH"_s))
    TextTikBetMish->setText(shortestNumberText(CourtFileNumber(row.text(u"TIKBITMISH"_s)).value_or(0)));
  if (!row.isNull(u"Year"_s)) MyMaskEdBox(2)->setBoxText(row.text(u"Year"_s));
  if (!row.isNull(u"Month"_s)) MyMaskEdBox(4)->setBoxText(row.text(u"Month"_s));
  if (!row.isNull(u"KISHOR_AVODA"_s)) TextKishor->setText(row.text(u"KISHOR_AVODA"_s));
  if (!row.isNull(u"TARPSK"_s))
    MyMaskEdBox(3)->setBoxText(dateFromStorage(row.value(u"TARPSK"_s)).toString(u"dd/MM/yyyy"_s));
  if (!row.isNull(u"CODEPSK"_s)) {
    const int kind = row.value(u"CODEPSK"_s).toInt();
    if (kind >= 1 && kind <= ComboBitMish->count()) ComboBitMish->setCurrentIndex(kind - 1);
  }
  kindChosen(false);
  // An empty value shows "0 - לא", as the card shows it, so that OK never stores another answer.
  const bool yes = !row.text(u"IKUL_ZMANI"_s).trimmed().isEmpty() && row.value(u"IKUL_ZMANI"_s).toInt() != 0;
  OptionIkulZmani(yes ? 1 : 0)->setChecked(true);
  if (!row.isNull(u"SOGTIKBITMISHPT"_s)) {
    TextSogTikBM->setText(row.text(u"SOGTIKBITMISHPT"_s));
    runReported([&] {
      ShowCodeName(mainTable(u"SOGTIKBITMISHPT"_s), row.text(u"SOGTIKBITMISHPT"_s), u"CODE"_s,
                   LabelSogTikBitMish);
    });
  }
}

void FormPskDin::OpenForFile(QWidget* caller, const QString& sogTikText) {
  tik_ = ctx().file.CurTikNum;
  LabelTikNum->setText(tik_);
  LabelSogTik->setText(sogTikText);
  std::optional<Recordset> row;
  if (!runReported([&] { row = FindPskDin(tik_); })) return;
  held_.reset();
  // Nothing of the file the window showed before stays: a column the row leaves Null shows as
  // a new judgment shows it.
  ClearFields();
  if (row) {
    GetFields(*row);
    held_ = row->held();
    mode_ = u"Update"_s;
    LabelStatus->setText(u"קיים"_s);
  } else {
    mode_ = u"Add"_s;
    LabelStatus->setText(u"חדש"_s);
  }
  typed_.shown(this);
  PvsForm = caller;
  show();
  FocusBackSelected(MyMaskEdBox(0));
}

void FormPskDin::CmdOk_Click() {
  const QString mode = mode_;
  if (mode != u"Add"_s && mode != u"Update"_s) return;
  if (!TypedBoxesHold({}, {MyMaskEdBox(3)})) return;
  if (!courtFileNumberHolds() || !monthHolds() || !yearHolds()) return;
  // A court the list lacks, its box never left or left for the code window and that cancelled,
  // is refused as leaving the box refuses it; the court the judgment holds is kept.
  if (!CodeBoxHolds(MyMaskEdBox(0), mainTable(u"SOGBITMISHPT"_s), held_ ? held_->asRead.value(u"SOGBITMISHPT"_s).toString() : QString(), u"בתי המשפט"_s))
    return;
  if (!courtFileTypeHolds()) return;
  const PskDinEntry entry{tik_,
                          MyMaskEdBox(0)->displayText(),
                          TextTikBetMish->text(),
                          MyMaskEdBox(4)->displayText(),
                          MyMaskEdBox(2)->displayText(),
                          MyMaskEdBox(3)->displayText(),
                          ComboBitMish->currentIndex() + 1,
                          !OptionIkulZmani(0)->isChecked(),
                          TextKishor->text(),
                          TextSogTikBM->text()};
  const bool add = mode == u"Add"_s || !held_;
  bool saved = true;
  const SaveRun run = runHeldSave([&] {
    if (add)
      saved = AddPskDin(PskDinColumns(entry));
    else
      UpdatePskDin(*held_, PskDinColumns(entry));
  });
  if (run == SaveRun::Failed) return;
  if (run == SaveRun::RecordChanged || !saved) {
    keepTypedJudgment();
    return;
  }
  if (add) {
    StageAndShowMsg(u"קליטת פרטי פס\"ד התבצעה בהצלחה!!"_s, msg::OkOnly | msg::Rtl, u"קליטה"_s);
  } else {
    StageAndShowMsg(u"עדכון פרטי פס\"ד התבצעה בהצלחה!!"_s, msg::OkOnly | msg::Rtl, u"עדכון"_s);
  }
  close();
}

// The file's judgment is taken in as it stands now, what was typed kept over it, and the next OK
// saves it; a judgment deleted meanwhile leaves the window adding the typed text.
void FormPskDin::keepTypedJudgment() {
  std::optional<Recordset> now;
  if (!runReported([&] { now = FindPskDin(tik_); })) return;
  if (!now) {
    held_.reset();
    mode_ = u"Add"_s;
    LabelStatus->setText(u"חדש"_s);
    MsgRtl(GoneElsewhereText(u"אישור יוסיף אותו כפרטי הפס\"ד של התיק."_s), u"עדכון"_s, msg::Exclamation);
    return;
  }
  const QList<ShownColumn> columns{{u"SOGBITMISHPT"_s, MyMaskEdBox(0), u"קוד בימ\"ש"_s},
                                   {u"CODEPSK"_s, ComboBitMish, u"קוד פס\"ד"_s},
                                   {u"TIKBITMISH"_s, TextTikBetMish, u"מס' תיק בימ\"ש"_s},
                                   {u"Month"_s, MyMaskEdBox(4), u"מס' תיק בימ\"ש"_s},
                                   {u"Year"_s, MyMaskEdBox(2), u"מס' תיק בימ\"ש"_s},
                                   {u"KISHOR_AVODA"_s, TextKishor, u"מס' קישור(ביד\"ע)"_s},
                                   {u"TARPSK"_s, MyMaskEdBox(3), u"תאריך מתן פס\"ד"_s},
                                   {u"IKUL_ZMANI"_s, OptionIkulZmani(0), u"האם קיים עיקול זמני"_s},
                                   {u"IKUL_ZMANI"_s, OptionIkulZmani(1), u"האם קיים עיקול זמני"_s},
                                   {u"SOGTIKBITMISHPT"_s, TextSogTikBM, u"סוג תיק בימ\"ש"_s}};
  mode_ = u"Update"_s;
  LabelStatus->setText(u"קיים"_s);
  // A judgment added meanwhile where the window read none is all changed there.
  const QString told = TakeInChangedRow(held_.value_or(HeldRow{}), *now, typed_, columns, [&] {
    GetFields(*now);
    held_ = now->held();
  });
  MsgRtl(told, u"עדכון"_s, msg::Exclamation);
}

// A year of four digits, or of its last two, or none: anything else is refused rather than
// stored as another year.
bool FormPskDin::yearHolds() {
  const QString typed = MyMaskEdBox(2)->displayText().trimmed();
  const bool digits = std::all_of(typed.cbegin(), typed.cend(), [](QChar c) { return c.isDigit(); });
  if (digits && typed.size() != 3) return true;
  StageAndShowMsg(u"שנה שגויה! יש להקליד את השנה בארבע ספרות (או בשתי ספרותיה האחרונות)."_s,
                  msg::OkOnly | msg::Critical | msg::Rtl, u"מס' תיק"_s);
  FocusBackSelected(MyMaskEdBox(2));
  return false;
}

// The court file's number box takes the number, or the number written whole with the month and
// year its own boxes hold ("12345-06-12" over 06 and 2012), or with the dash an older edition
// kept after it ("12345-"): it is stored by its leading number. Any other text would lose what
// follows the number unseen (a month and year the boxes do not hold), so it is refused, naming
// the boxes they belong in.
bool FormPskDin::courtFileNumberHolds() {
  const QString typed = TextTikBetMish->text().trimmed();
  static const QRegularExpression digits(u"^[0-9]*-?$"_s);
  static const QRegularExpression whole(u"^[0-9]+\\s*-\\s*([0-9]{1,2})\\s*-\\s*([0-9]{2}|[0-9]{4})$"_s);
  if (digits.match(typed).hasMatch()) return true;
  if (const QRegularExpressionMatch m = whole.match(typed); m.hasMatch()) {
    const QString month = MyMaskEdBox(4)->displayText().trimmed(), year = MyMaskEdBox(2)->displayText().trimmed();
    if (!month.isEmpty() && !year.isEmpty() && leadingValue(m.captured(1)) == leadingValue(month) &&
        int(leadingValue(m.captured(2))) % 100 == int(leadingValue(year)) % 100)
      return true;
  }
  StageAndShowMsg(u"מס' תיק בימ\"ש \"%1\" אינו מספר: יש להקליד בתיבה את מספר התיק בלבד, ואת החודש והשנה "
                  u"בתיבות שלהם."_s.arg(typed),
                  msg::OkOnly | msg::Critical | msg::Rtl, u"מס' תיק"_s);
  FocusBackSelected(TextTikBetMish);
  return false;
}

// A month of the court-file number is 12 at most; a month refused as its box was left is
// refused by OK too, not stored.
bool FormPskDin::monthHolds() {
  if (leadingValue(MyMaskEdBox(4)->displayText()) <= 12) return true;
  StageAndShowMsg(u"ערך חודש שגוי! נסה שוב."_s, msg::OkOnly | msg::Critical | msg::Rtl, u"מס' תיק"_s);
  FocusBackSelected(MyMaskEdBox(4));
  return false;
}

// The court-file type is a code of its list, written with two digits as the list writes it; one
// the list lacks is refused, as the court is, unless the judgment already holds it.
bool FormPskDin::courtFileTypeHolds() {
  writeCourtFileType();
  return CodeBoxHolds(TextSogTikBM, mainTable(u"SOGTIKBITMISHPT"_s),
                      held_ ? held_->asRead.value(u"SOGTIKBITMISHPT"_s).toString() : QString(),
                      u"סוגי תיקי בית המשפט"_s);
}

void FormPskDin::writeCourtFileType() {
  const QString typed = TextSogTikBM->text().trimmed();
  if (isNumericText(typed) && codeKey(typed) != TextSogTikBM->text()) TextSogTikBM->setText(codeKey(typed));
}

// The name beside the court-file type is the name of the code the box holds, none for a code
// the list lacks.
void FormPskDin::courtFileTypeLeft() {
  writeCourtFileType();
  const QString code = TextSogTikBM->text().trimmed();
  std::optional<QString> name;
  if (!code.isEmpty() && !runReported([&] { name = FindCodeName(ctx().paths.MainMdbPath, u"SOGTIKBITMISHPT"_s, u"CODE"_s, code); }))
    return;
  LabelSogTikBitMish->setText(name.value_or(QString()));
}

void FormPskDin::fieldLeft(QWidget* field) {
  if (field == MyMaskEdBox(0)) {
    if (InPick(this)) return;
    runReported([this] {
      ShowCodeNameOrAdd(MyMaskEdBox(0), mainTable(u"SOGBITMISHPT"_s), u"CODE"_s, LabelSogMish,
                        u"סוגי בתי משפט"_s, this);
    });
  } else if (field == MyMaskEdBox(3)) {
    CheckDateField(MyMaskEdBox(3));
  } else if (field == MyMaskEdBox(2)) {
    yearHolds();
  } else if (field == MyMaskEdBox(4)) {
    monthHolds();
  } else if (field == TextSogTikBM) {
    courtFileTypeLeft();
  }
}

bool FormPskDin::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Escape) {
    close();
    return true;
  }
  const int code = keyCodeOf(key->key(), key->modifiers());
  // The box left for a list skips its check while the list is up (as with its button).
  if (code == key::F2 && watched == MyMaskEdBox(0)) {
    SetInPick(this);
    OpenPickerForm(this, formInstance<FormSogMish>(), MyMaskEdBox(0), LabelSogMish);
    return true;
  }
  if (code == key::F2 && watched == TextSogTikBM) {
    SetInPick(this);
    OpenPickerForm(this, formInstance<FormSogTikMish>(), TextSogTikBM, LabelSogTikBitMish);
    return true;
  }
  if ((watched == ComboBitMish || qobject_cast<QRadioButton*>(watched)) &&
      keyMoveFor(code) != KeyMove::None) {
    NextFieldByKey(code);
    return true;
  }
  return false;
}

void FormPskDin::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void FormPskDin::closeEvent(QCloseEvent* event) {
  if (PvsForm && PvsForm->objectName() == u"FormQuery2"_s && fileLinks().reloadFileCard)
    fileLinks().reloadFileCard(PvsForm);
  event->accept();
}

}  // namespace gvia
