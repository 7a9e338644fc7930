#include "bank/leumi/ui/FormSogTikBank.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "bank/leumi/BankFiles.h"
#include "bank/leumi/ui/BankWindows.h"
#include "core/context/AppContext.h"
#include "core/errors/GviaError.h"
#include "core/input/NumberText.h"
#include "core/text/TextHelpers.h"
#include "core/ui/ChangedRowTakeIn.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowPlacement.h"
#include "core/ui/WindowRules.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// A stored value in a pattern of zeros ("0000000"); a value that is not a number as it is.
QString zeros(const QVariant& value, int width) {
  bool ok = false;
  const qlonglong n = value.toString().trimmed().toLongLong(&ok);
  return ok ? u"%1"_s.arg(n, width, 10, QLatin1Char('0')) : value.toString();
}

}  // namespace

FormSogTikBank::FormSogTikBank(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormSogTikBank"_s);
  setWindowTitle(u"פרטים נוספים עבור תיק מסוג '77' - תיק מהבנק"_s);
  LabelTikNum = named(new QLabel(this), u"LabelTikNum"_s);
  const int lengths[3] = {7, 3, 2};
  const char* const starts[3] = {"0000000", "000", "00"};
  for (int i = 0; i < 3; ++i) {
    Text_Box[i] = named(new QLineEdit(QString::fromLatin1(starts[i]), this), u"Text_Box(%1)"_s.arg(i));
    Text_Box[i]->setMaxLength(lengths[i]);
    MarkLeftToRight(Text_Box[i]);
  }
  MaskEdBoxTikIzrahi = named(new MaskEdBox(this), u"MaskEdBoxTikIzrahi"_s);
  MaskEdBoxTikIzrahi->setMask(u"####/##"_s);
  ComboKodHalikh = named(new QComboBox(this), u"ComboKodHalikh"_s);
  ComboKodHalikh->addItems({u"1 - בית משפט"_s, u"2 - הוצל\"פ"_s, u"3 - אחר"_s});
  ComboKodHalikh->setCurrentIndex(-1);
  ComboZehoi = named(new QComboBox(this), u"ComboZehoi"_s);
  ComboZehoi->addItems({u"0 = לפי מספר לקוח"_s, u"1 = לפי שיטת הבנק"_s});
  OptionSogTik[0] = named(new QRadioButton(u"1 = נגד החייב"_s, this), u"OptionSogTik(0)"_s);
  OptionSogTik[1] = named(new QRadioButton(u"2 = נגד הבנק"_s, this), u"OptionSogTik(1)"_s);
  auto* kinds = new QButtonGroup(this);
  kinds->addButton(OptionSogTik[0]);
  kinds->addButton(OptionSogTik[1]);
  CmdOk = named(new QPushButton(u"אישור"_s, this), u"CmdOk"_s);
  CmdCancel = named(new QPushButton(u"ביטול"_s, this), u"CmdCancel"_s);

  auto* grid = new QGridLayout;
  int row = 0;
  auto add = [&](const QString& caption, QWidget* box) {
    grid->addWidget(new QLabel(caption, this), row, 0);
    grid->addWidget(box, row++, 1);
  };
  add(u"מס' תיק פנימי :"_s, LabelTikNum);
  add(u"מס' תיק בבנק :"_s, Text_Box[0]);
  add(u"סידורי לתיק :"_s, Text_Box[1]);
  add(u"תיק אזרחי :"_s, MaskEdBoxTikIzrahi);
  add(u"סוג הליך משפטי :"_s, ComboKodHalikh);
  add(u"תת הליך :"_s, Text_Box[2]);
  add(u"שיטת זיהוי :"_s, ComboZehoi);
  auto* options = new QWidget(this);
  auto* optionsRow = new QHBoxLayout(options);
  optionsRow->setContentsMargins(0, 0, 0, 0);
  optionsRow->addWidget(OptionSogTik[0]);
  optionsRow->addWidget(OptionSogTik[1]);
  add(u"סוג תיק :"_s, options);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CmdOk);
  buttons->addWidget(CmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  // Tab goes down the form row by row: the sub-procedure box, made with the other two text
  // boxes, stands below the court file and the procedure kind.
  const QList<QWidget*> order{Text_Box[0], Text_Box[1],     MaskEdBoxTikIzrahi, ComboKodHalikh, Text_Box[2],
                              ComboZehoi,  OptionSogTik[0], OptionSogTik[1],    CmdOk,          CmdCancel};
  for (int i = 1; i < order.size(); ++i) setTabOrder(order.at(i - 1), order.at(i));

  connect(CmdOk, &QPushButton::clicked, this, &FormSogTikBank::CmdOk_Click);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);

  tik_ = ctx().file.CurTikNum;
  LabelTikNum->setText(tik_);
  ComboZehoi->setCurrentIndex(0);
  GetFields();
}

void FormSogTikBank::OpenForFile(const QString& tikNum) {
  if (tikNum != tik_) {
    tik_ = tikNum;
    LabelTikNum->setText(tik_);
    clearBoxes();
    GetFields();
  }
  show();
  raise();
  activateWindow();
}

// The boxes as the window opens on a file with no tie row.
void FormSogTikBank::clearBoxes() {
  const char* const starts[3] = {"0000000", "000", "00"};
  for (int i = 0; i < 3; ++i) Text_Box[i]->setText(QString::fromLatin1(starts[i]));
  MaskEdBoxTikIzrahi->setBoxText(QString());
  ComboKodHalikh->setCurrentIndex(-1);
  ComboZehoi->setCurrentIndex(0);
  for (QRadioButton* option : OptionSogTik) {
    option->group()->setExclusive(false);
    option->setChecked(false);
    option->group()->setExclusive(true);
  }
}

void FormSogTikBank::showEvent(QShowEvent* event) {
  placeAtTopOfMainWindow(this);
  QWidget::showEvent(event);
}

void FormSogTikBank::GetFields() {
  std::optional<BankTieDetails> tie;
  try {
    tie = LoadBankTie(ctx().paths.MainMdbPath, tik_);
  } catch (const GviaError& e) {
    ReportError(e);
  }
  held_ = tie ? tie->held : HeldRow{};
  unsplitIzrahi_ = {};
  izrahiShown_ = MaskEdBoxTikIzrahi->boxText();
  if (tie) showTie(*tie);
  typed_.shown(boxes());
}

QList<QWidget*> FormSogTikBank::boxes() const {
  return {Text_Box[0],    Text_Box[1], MaskEdBoxTikIzrahi, ComboKodHalikh,
          Text_Box[2],    ComboZehoi,  OptionSogTik[0],    OptionSogTik[1]};
}

void FormSogTikBank::showTie(const BankTieDetails& tie) {
  if (!tie.numTik.isNull()) Text_Box[0]->setText(zeros(tie.numTik, 7));
  if (!tie.tikSidori.isNull()) Text_Box[1]->setText(zeros(tie.tikSidori, 3));
  unsplitIzrahi_ = {};
  MaskEdBoxTikIzrahi->setToolTip(QString());
  if (!tie.tikIzrahi.isNull()) {
    const QString digits = zeros(tie.tikIzrahi, 6);
    if (digits.size() == 6) {
      MaskEdBoxTikIzrahi->setBoxText(digits.left(4) + u'/' + digits.mid(4));
    } else {
      // The box would show it cut ("01232009" as 1232/00): it stays as stored unless retyped.
      unsplitIzrahi_ = tie.tikIzrahi;
      MaskEdBoxTikIzrahi->setBoxText(digits);
      MaskEdBoxTikIzrahi->setToolTip(
          u"התיק האזרחי השמור \"%1\" אינו בצורה ####/##; הוא נשמר כפי שהוא, אלא אם יוקלד מחדש."_s.arg(
              tie.tikIzrahi.toString()));
    }
  }
  izrahiShown_ = MaskEdBoxTikIzrahi->boxText();
  if (!tie.halikh.isNull()) {
    bool ok = false;
    const int n = tie.halikh.toString().trimmed().toInt(&ok);
    ComboKodHalikh->setCurrentIndex(ok && n >= 1 && n <= 3 ? n - 1 : -1);
  }
  if (!tie.tatHalikh.isNull()) Text_Box[2]->setText(zeros(tie.tatHalikh, 2));
  if (!tie.shitatZehoi.isNull()) {
    bool ok = false;
    const int n = tie.shitatZehoi.toString().trimmed().toInt(&ok);
    if (ok && n >= 0 && n <= 1) ComboZehoi->setCurrentIndex(n);
  }
  if (!tie.sogTik.isNull()) {
    const QString kind = tie.sogTik.toString().trimmed();
    OptionSogTik[0]->setChecked(kind == u"1"_s);
    OptionSogTik[1]->setChecked(kind == u"2"_s);
  }
}

bool FormSogTikBank::PutFields() {
  // The bank's files carry the file number, its serial and the sub-procedure as digits: a box
  // holding anything else ("12a4567", a sign, a decimal point) is refused by name and nothing is
  // stored. An empty box stores none, as before.
  const struct {
    QLineEdit* box;
    int width;
    QString caption;
  } numbers[] = {{Text_Box[0], 7, u"מס' תיק בבנק"_s},
                 {Text_Box[1], 3, u"סידורי לתיק"_s},
                 {Text_Box[2], 2, u"תת הליך"_s}};
  for (const auto& n : numbers) {
    const QString typed = n.box->text().trimmed();
    if (typed.isEmpty() || readCode(typed, n.width)) continue;
    MsgRtl(
        u"%1 חייב להיות מספר של עד %2 ספרות, ספרות בלבד: \"%3\" אינו כזה. הפרטים לא נשמרו."_s.arg(n.caption)
            .arg(n.width)
            .arg(typed),
        windowTitle(), msg::Critical);
    FocusBackSelected(n.box);
    return false;
  }
  const QString sub = Text_Box[2]->text().trimmed();
  const int tat = sub.toInt();
  BankTieDetails d;
  d.numTik = Text_Box[0]->text();
  d.tikSidori = Text_Box[1]->text();
  // An empty court-case box stores nothing rather than its blanks; a stored value the box could
  // not show whole stays as it is while the box is left as shown.
  const QString izrahi = RemoveChar(MaskEdBoxTikIzrahi->boxText(), u"/"_s);
  d.tikIzrahi = izrahi.trimmed().isEmpty() ? QVariant() : QVariant(izrahi.trimmed());
  if (!unsplitIzrahi_.isNull() && MaskEdBoxTikIzrahi->boxText() == izrahiShown_) d.tikIzrahi = unsplitIzrahi_;
  // A list or a file kind left without a choice keeps what the row holds: a procedure or kind
  // the lists do not name (or none) is never stored as another one. A new row without a
  // procedure gets 0, "none"; without a kind it gets none, not "against the bank".
  const int halikh = ComboKodHalikh->currentIndex();
  d.halikh = halikh >= 0 ? QVariant(QString::number(halikh + 1))
             : held_.rowid != 0 ? held_.asRead.value(u"HALIKH"_s)
                                : QVariant(u"0"_s);
  d.tatHalikh = sub.isEmpty() ? QVariant() : QVariant(tat);
  d.shitatZehoi = QString::number(qMax(0, ComboZehoi->currentIndex()));
  d.sogTik = OptionSogTik[0]->isChecked()   ? QVariant(u"1"_s)
             : OptionSogTik[1]->isChecked() ? QVariant(u"2"_s)
                                            : held_.asRead.value(u"SOG_TIK"_s);
  d.held = held_;
  const SaveRun run = runHeldSave([&] { SaveBankTie(ctx().paths.MainMdbPath, tik_, d); });
  if (run == SaveRun::RecordChanged) keepTypedTie();
  return run == SaveRun::Saved;
}

// The tie row is taken in as it stands now, what was typed kept over it, and the next OK saves
// it; a row deleted meanwhile leaves the typed details to be stored anew.
void FormSogTikBank::keepTypedTie() {
  std::optional<Recordset> now;
  if (!runReported([&] { now = BankTieRow(ctx().paths.MainMdbPath, tik_); })) return;
  if (!now) {
    held_ = {};
    MsgRtl(GoneElsewhereText(u"אישור ישמור אותם מחדש."_s), windowTitle(), msg::Exclamation);
    return;
  }
  const QList<ShownColumn> columns{{u"NUMTIK"_s, Text_Box[0], u"מס' תיק בבנק"_s},
                                   {u"TIKSIDORI"_s, Text_Box[1], u"סידורי לתיק"_s},
                                   {u"TIKIZRAHI"_s, MaskEdBoxTikIzrahi, u"תיק אזרחי"_s},
                                   {u"HALIKH"_s, ComboKodHalikh, u"סוג הליך משפטי"_s},
                                   {u"TAT_HALIKH"_s, Text_Box[2], u"תת הליך"_s},
                                   {u"SHITAT_ZEHOI"_s, ComboZehoi, u"שיטת זיהוי"_s},
                                   {u"SOG_TIK"_s, OptionSogTik[0], u"סוג תיק"_s},
                                   {u"SOG_TIK"_s, OptionSogTik[1], u"סוג תיק"_s}};
  // A row stored meanwhile where the window read none is all changed there.
  const BankTieDetails stored = BankTieOf(*now);
  const QString told = TakeInChangedRow(held_, *now, typed_, columns, [&] {
    showTie(stored);
    held_ = stored.held;
  });
  MsgRtl(told, windowTitle(), msg::Exclamation);
}

void FormSogTikBank::CmdOk_Click() {
  if (!PutFields()) return;
  MsgBox(u"נשמר בהצלחה!"_s);
  close();
}

}  // namespace gvia
