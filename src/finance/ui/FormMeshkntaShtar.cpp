/*
 * Edits the deed of a mortgage file: its kind, number, date, sum and method of calculation. The
 * constructor first sets defaults and fills the bank table list, then GetFields lays the stored
 * values over them. On OK the checks run before SetFields gathers the boxes into a MeshkntDeed and
 * saves it against held_, the row as last read. If that row was changed or removed, keepTypedDeed
 * reads it anew and keeps the window open for another OK. The method's index steers both the
 * visible boxes and the checks made on them.
 */
#include "finance/ui/FormMeshkntaShtar.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/input/InputChecks.h"
#include "core/input/KeyboardLayout.h"
#include "core/input/NumberText.h"
#include "core/ui/ChangedRowTakeIn.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "files/ui/FileLinks.h"
#include "finance/Kranot.h"
#include "finance/Meshknt.h"
#include "finance/ui/KranotFields.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Keys of the text boxes in texts_, used also in their object names, from MyText(0) to MyText(3).
constexpr int kNumber = 0, kSum = 1, kPercent = 2, kMonths = 3;

}  // namespace

FormMeshkntaShtar::FormMeshkntaShtar(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormMeshkntaShtar"_s);
  setWindowTitle(u"תיק משכנתא - עדכון פרטי השטר"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* column = new QVBoxLayout(this);
  column->addWidget(new QLabel(u"פרטי השטר"_s));

  // Creates a box and registers it under its index. It has to run for an index before MyText is
  // asked for that box, which is why the length limits follow the calls that place the boxes.
  auto text = [this](int index) {
    auto* box = new QLineEdit;
    box->setObjectName(u"MyText(%1)"_s.arg(index));
    texts_.insert(index, box);
    return box;
  };
  auto* grid = new QGridLayout;
  LabelTik = new QLabel;
  LabelTik->setObjectName(u"LabelTik"_s);
  grid->addWidget(new QLabel(u"מס' תיק :"_s), 0, 0);
  grid->addWidget(LabelTik, 0, 1);
  ComboSogShtar = new QComboBox;
  ComboSogShtar->setObjectName(u"ComboSogShtar"_s);
  ComboSogShtar->addItem(u"בחר סוג שטר  "_s);
  // The prompt takes index 0, so the first kind, at i = 0, is labelled 1 and stands at index 1.
  // Index and printed number agree, and the index is what SetFields saves as the kind.
  for (int i = 0; i < DeedKinds().size(); ++i) ComboSogShtar->addItem(u"%1 - %2"_s.arg(i + 1).arg(DeedKinds().at(i)));
  grid->addWidget(new QLabel(u"סוג השטר :"_s), 1, 0);
  grid->addWidget(ComboSogShtar, 1, 1);
  grid->addWidget(new QLabel(u"מס' השטר :"_s), 2, 0);
  grid->addWidget(text(kNumber), 2, 1);
  MyText(kNumber)->setMaxLength(10);
  DTPickerDate = new QDateEdit;
  DTPickerDate->setObjectName(u"DTPickerDate"_s);
  DTPickerDate->setDisplayFormat(u"dd/MM/yyyy"_s);
  DTPickerDate->setCalendarPopup(true);
  grid->addWidget(new QLabel(u"תאריך נכונות החישוב :"_s), 3, 0);
  grid->addWidget(DTPickerDate, 3, 1);
  grid->addWidget(new QLabel(u"סכום השטר :"_s), 4, 0);
  grid->addWidget(text(kSum), 4, 1);
  column->addLayout(grid);

  FrameHeshov = new QGroupBox(u"שיטת חישוב"_s);
  FrameHeshov->setObjectName(u"FrameHeshov"_s);
  auto* methodColumn = new QVBoxLayout(FrameHeshov);
  auto* methodRow = new QHBoxLayout;
  ComboHeshov = new QComboBox;
  ComboHeshov->setObjectName(u"ComboHeshov"_s);
  // The order matters: the index 0 to 4 is what is saved and what methodChosen tests. The rule
  // numbers in the captions are no substitute, as two different entries both carry (7).
  ComboHeshov->addItems({u"פסיקת ריבית - כלל (3)"_s, u"הלנת שכר - כלל (1)"_s,
                         u"ריבית של הבנק , טבלה - כלל (7)"_s, u"ריבית דריבית קרן לא צמודה  - כלל (7)"_s,
                         u"ריבית דריבית קרן צמודה  - כלל (8)"_s});
  methodRow->addWidget(new QLabel(u"שיטת חישוב לפי :"_s));
  methodRow->addWidget(ComboHeshov);
  methodColumn->addLayout(methodRow);

  FrameAhozim = new QGroupBox;
  FrameAhozim->setObjectName(u"FrameAhozim"_s);
  auto* ahozim = new QVBoxLayout(FrameAhozim);
  FrameTvlatBank = new QWidget;
  FrameTvlatBank->setObjectName(u"FrameTvlatBank"_s);
  auto* bankRow = new QHBoxLayout(FrameTvlatBank);
  bankRow->setContentsMargins(0, 0, 0, 0);
  ComboTvlatBank = new QComboBox;
  ComboTvlatBank->setObjectName(u"ComboTvlatBank"_s);
  bankRow->addWidget(new QLabel(u"בחר טבלת בנק:"_s));
  bankRow->addWidget(ComboTvlatBank);
  ahozim->addWidget(FrameTvlatBank);
  FrameAhozShnati = new QWidget;
  FrameAhozShnati->setObjectName(u"FrameAhozShnati"_s);
  auto* percentRow = new QHBoxLayout(FrameAhozShnati);
  percentRow->setContentsMargins(0, 0, 0, 0);
  percentRow->addWidget(new QLabel(u"אחוז ריבית שנתית :"_s));
  percentRow->addWidget(text(kPercent));
  ahozim->addWidget(FrameAhozShnati);
  auto* monthsRow = new QHBoxLayout;
  monthsRow->addWidget(new QLabel(u"מצטרפת לקרן כל"_s));
  monthsRow->addWidget(text(kMonths));
  MyText(kMonths)->setMaxLength(2);
  monthsRow->addWidget(new QLabel(u"חודשים"_s));
  ahozim->addLayout(monthsRow);
  methodColumn->addWidget(FrameAhozim);
  column->addWidget(FrameHeshov);
  // In a right-to-left window these two boxes would otherwise inherit that direction for their
  // digits.
  for (int index : {kNumber, kSum}) MyText(index)->setLayoutDirection(Qt::LeftToRight);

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

  // The chain also names boxes that the chosen method hides; Qt passes over hidden widgets when
  // moving by Tab, so one order serves all the methods.
  const QList<QWidget*> order{ComboSogShtar,  MyText(kNumber),  DTPickerDate,    MyText(kSum), ComboHeshov,
                              ComboTvlatBank, MyText(kPercent), MyText(kMonths), CmdOk,        CmdCancel};
  for (int i = 1; i < order.size(); ++i) setTabOrder(order.at(i - 1), order.at(i));

  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::gotFocus, this, [this](QWidget* field) {
    const bool hebrew = field == MyText(kPercent) || field == MyText(kMonths);
    LoadKeyboardLayout(hebrew ? kHebrewLayout : kEnglishLayout);
  });
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) { fieldLeft(field); });
  // Combos and date boxes use keys such as the arrows to change their own value, so eventFilter
  // must see the keys before they do.
  for (QWidget* w : {static_cast<QWidget*>(ComboSogShtar), static_cast<QWidget*>(ComboHeshov),
                     static_cast<QWidget*>(DTPickerDate)})
    w->installEventFilter(this);

  connect(ComboHeshov, &QComboBox::currentIndexChanged, this, [this] { methodChosen(); });
  connect(CmdOk, &QPushButton::clicked, this, &FormMeshkntaShtar::CmdOk_Click);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);

  // The work date of the login is the default, with today's date where none is valid. A valid
  // stored date replaces it in GetFields.
  DTPickerDate->setDate(ctx().login.WorkDate.isValid() ? ctx().login.WorkDate : QDate::currentDate());
  ComboSogShtar->setCurrentIndex(0);
  LabelTik->setText(ctx().file.CurTikNum);
  ComboHeshov->setCurrentIndex(0);
  MyText(kNumber)->clear();
  // These defaults are what remains for a new deed, and for single columns that are null: a row
  // without JOINMONTHS still shows 03.
  MyText(kSum)->setText(u"0.00"_s);
  MyText(kPercent)->setText(u"0.00"_s);
  MyText(kMonths)->setText(u"03"_s);
  // Called directly because setting index 0 on a combo already at 0 sends no signal, and the
  // method's frames would stay as they were built.
  methodChosen();
  // Filled before GetFields, which passes this combo on to show the stored table. It is a reported
  // run of its own, so a failure here doesn't keep the deed from being read.
  runReported([this] {
    const Recordset tables =
        OpenQuery(ctx().paths.MainMdbPath, u"SELECT * FROM TAVLATBANK ORDER BY CODE ASC"_s, {});
    // The code is joined to the name in the item's text, and SetFields gets it back from the
    // chosen text through CodeOfListItem; the two forms must be changed together.
    for (Recordset rows = tables; !rows.eof(); rows.moveNext())
      ComboTvlatBank->addItem(rows.text(u"CODE"_s) + u"-"_s + rows.text(u"NAME"_s));
    if (ComboTvlatBank->count() > 0) ComboTvlatBank->setCurrentIndex(0);
  });
  runReported([this] { GetFields(LabelTik->text()); });
  // Must follow GetFields: what the boxes hold at this point is the ground against which later
  // typing is told apart.
  typed_.shown(this);
  PlaceAtTopCentre(this);
}

// Methods 0 and 1 hide the whole FrameAhozim, the months box included. Method 2 shows the bank
// table with the months, and methods 3 and 4 show the yearly percent with the months.
void FormMeshkntaShtar::methodChosen() {
  const int method = ComboHeshov->currentIndex();
  FrameAhozim->setVisible(method >= 2);
  FrameTvlatBank->setVisible(method == 2);
  FrameAhozShnati->setVisible(method >= 3);
}

// Also the refresh step of keepTypedDeed. Without a row, held_ ends up empty and the boxes keep
// what they show; with one, null columns leave their boxes unchanged.
void FormMeshkntaShtar::GetFields(const QString& tikNum) {
  const std::optional<Recordset> row = FindMeshknt(tikNum);
  held_.reset();
  if (!row) return;
  held_ = HeldDeed(*row);
  LabelTik->setText(tikNum);
  auto position = [&](QComboBox* combo, const QString& field) {
    if (row->isNull(field)) return;
    // An index outside the list is ignored and the combo keeps its place: for the five methods, a
    // stored 5 or -1 changes nothing.
    const int index = row->value(field).toInt();
    if (index >= 0 && index < combo->count()) combo->setCurrentIndex(index);
  };
  position(ComboSogShtar, u"SHTAR_K"_s);
  if (!row->isNull(u"SHTAR_NUM"_s)) MyText(kNumber)->setText(row->text(u"SHTAR_NUM"_s));
  if (!row->isNull(u"SHTAR_DT"_s)) {
    const QDate date = dateFromStorage(row->value(u"SHTAR_DT"_s));
    if (date.isValid()) DTPickerDate->setDate(date);
  }
  if (!row->isNull(u"SHTAR_HOV"_s))
    MyText(kSum)->setText(formatNumber(row->value(u"SHTAR_HOV"_s).toDouble(), u"0.00"_s));
  position(ComboHeshov, u"SHITATHISHOV"_s);
  if (!row->isNull(u"AHOZRIBIT"_s))
    MyText(kPercent)->setText(formatNumber(row->value(u"AHOZRIBIT"_s).toDouble(), u"0.00"_s));
  if (!row->isNull(u"JOINMONTHS"_s)) MyText(kMonths)->setText(row->text(u"JOINMONTHS"_s));
  // Stands after the method has been positioned, because the method's index is passed along with
  // the stored table.
  ShowStoredBankTable(ComboTvlatBank, row->text(u"TAVLARIB"_s), ComboHeshov->currentIndex());
  // Repeated here because the combo signals only a change of index; a stored method equal to the
  // one shown would otherwise leave the frames to chance.
  methodChosen();
}

// Collects the boxes as they stand, hidden ones included, so percent, months and bank table go to
// the save whatever the method. A false result tells CmdOk_Click that the deed wasn't saved.
bool FormMeshkntaShtar::SetFields(const QString& tikNum) {
  MeshkntDeed deed;
  deed.tikNum = tikNum;
  deed.kind = ComboSogShtar->currentIndex();
  deed.number = MyText(kNumber)->text();
  deed.date = DTPickerDate->date();
  deed.sum = typedMoney(MyText(kSum)->text());
  deed.method = ComboHeshov->currentIndex();
  deed.percent = typedValue(MyText(kPercent)->text());
  deed.joinMonths = MyText(kMonths)->text();
  deed.bankTable = CodeOfListItem(ComboTvlatBank->currentText());
  return SaveMeshkntDeed(deed, held_);
}

// The checks go from the kind to the number boxes to the method's own details, and the first that
// fails ends the click with nothing written. They must stay ahead of SetFields, which converts the
// typed texts without checking them.
void FormMeshkntaShtar::CmdOk_Click() {
  if (ComboSogShtar->currentIndex() <= 0) {
    StageAndShowMsg(u"לא בחרת את סוג השטר !"_s, msg::OkOnly | msg::Information | msg::Rtl, u"פרטי השטר"_s);
    ComboSogShtar->setFocus();
    return;
  }
  if (!TypedBoxesHold({MyText(kSum), MyText(kPercent)})) return;
  if (!MethodDetailsHold(ComboHeshov->currentIndex(), MyText(kMonths), ComboTvlatBank)) return;
  bool saved = false;
  const SaveRun run = runHeldSave([&] { saved = SetFields(LabelTik->text()); });
  if (run == SaveRun::Failed) return;
  // Both a reported change and a completed run that saved nothing lead to the same recovery, and
  // the window isn't closed.
  if (run == SaveRun::RecordChanged || !saved) {
    keepTypedDeed();
    return;
  }
  StageAndShowMsg(u"פרטי השטר נשמרו בהצלחה!"_s, msg::OkOnly | msg::Information | msg::Rtl, u"פרטי שטר"_s);
  close();
}

// The deed is taken in as it stands now, what was typed kept over it, and the next OK saves it;
// a deed deleted meanwhile leaves the typed deed to be added again by the next OK.
void FormMeshkntaShtar::keepTypedDeed() {
  std::optional<Recordset> now;
  // If the row can't be read, held_ and the boxes stay as they are and another OK may try again.
  if (!runReported([&] { now = FindMeshknt(LabelTik->text()); })) return;
  if (!now) {
    // Drops the vanished row, so that the next save isn't compared with it.
    held_.reset();
    MsgRtl(GoneElsewhereText(u"אישור יוסיף אותו מחדש."_s), u"פרטי שטר"_s, msg::Exclamation);
    return;
  }
  // Pairs the eight columns that GetFields shows with their boxes and captions. A field added to
  // GetFields and SetFields needs an entry here too, or it has no part in the take-in.
  const QList<ShownColumn> columns{{u"SHTAR_K"_s, ComboSogShtar, u"סוג השטר"_s},
                                   {u"SHTAR_NUM"_s, MyText(kNumber), u"מס' השטר"_s},
                                   {u"SHTAR_DT"_s, DTPickerDate, u"תאריך נכונות החישוב"_s},
                                   {u"SHTAR_HOV"_s, MyText(kSum), u"סכום השטר"_s},
                                   {u"SHITATHISHOV"_s, ComboHeshov, u"שיטת חישוב"_s},
                                   {u"TAVLARIB"_s, ComboTvlatBank, u"טבלת בנק"_s},
                                   {u"JOINMONTHS"_s, MyText(kMonths), u"מצטרפת לקרן כל"_s},
                                   {u"AHOZRIBIT"_s, MyText(kPercent), u"אחוז ריבית שנתית"_s}};
  // An empty HeldRow stands in when the file had no row at first and one has appeared since. The
  // callback runs GetFields, which also renews held_ for the next OK.
  const QString told = TakeInChangedRow(held_.value_or(HeldRow{}), *now, typed_, columns,
                                        [&] { GetFields(LabelTik->text()); });
  MsgRtl(told, u"פרטי שטר"_s, msg::Exclamation);
}

// Called for any field that loses the focus; those not named here pass without a check. Sum and
// percent use the two-decimal pattern, the months box two digits, matching the defaults 0.00 and
// 03.
void FormMeshkntaShtar::fieldLeft(QWidget* field) {
  if (field == MyText(kSum) || field == MyText(kPercent))
    CheckNumberField(static_cast<QLineEdit*>(field), u"0.00"_s);
  else if (field == MyText(kMonths))
    CheckNumberField(MyText(kMonths), u"00"_s);
}

// Turns keys into steps between the fields for the three widgets it is installed on. A key used
// for a step is consumed, so it can't change the widget's value as well.
bool FormMeshkntaShtar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const int code = keyCodeOf(key->key(), key->modifiers());
  // The method combo gives up just code 13; its other keys stay its own, so the method can still
  // be changed from the keyboard. The kind combo and the date box give up whatever keyMoveFor
  // counts as a move.
  if (watched == ComboHeshov) {
    if (code != 13) return false;
    NextFieldByKey(code);
    return true;
  }
  if (keyMoveFor(code) == KeyMove::None) return false;
  NextFieldByKeyNoSelect(code);
  return true;
}

QString FormMeshkntaShtar::shownTik() const { return LabelTik->text(); }

// The file card is reloaded whether the deed was saved or the window cancelled, provided the
// calling form still exists, is the file query form and a reload function has been set. The close
// itself is never refused.
void FormMeshkntaShtar::closeEvent(QCloseEvent* event) {
  if (PvsForm && PvsForm->objectName() == u"FormQuery2"_s && fileLinks().reloadFileCard)
    fileLinks().reloadFileCard(PvsForm);
  event->accept();
}

}  // namespace gvia
