/*
 * Enters, corrects and shows one principal sum of a file, with its kind, date, amount and interest
 * method. The numbered-entry base is given the texts and the boxes, and calls the overrides here
 * to fill, clear, check and collect them. A stored row goes through GetFields into the boxes and
 * comes back out through columns. The kind list and kindClasses_ run in parallel, and keptKind_
 * carries a stored kind that the list does not have. The chosen method decides which interest rows
 * are visible and which details entryHolds demands.
 */
#include "finance/ui/FormKranot.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/results/SettingsLoaders.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/input/InputChecks.h"
#include "core/input/KeyboardLayout.h"
#include "core/input/NumberText.h"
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
#include "finance/Kranot.h"
#include "finance/ui/KranotFields.h"
#include "finance/ui/FileRowList.h"
#include "revaluation/FileDebt.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

constexpr int kF6 = Qt::Key_F6;

QLabel* named(QLabel* label, const QString& name) {
  label->setObjectName(name);
  return label;
}

}  // namespace

// The order matters: the boxes are built, the signals are connected, and only then are the
// starting values set and the lists filled. The closing calls to methodChosen and kindChosen set
// the visibility that no signal has set by then.
FormKranot::FormKranot(QWidget* parent)
    : NumberedEntryForm(
          kranotRows(),
          {u"קליטת קרן"_s, u"עדכון קרן"_s, u"קליטת הקרן התבצעה בהצלחה, האם ברצונך להוסיף קרן נוסת ?"_s,
           u"עדכון הקרן התבצעה בהצלחה!!"_s, u"קרן"_s},
          parent) {
  setObjectName(u"FormKranot"_s);
  setWindowTitle(u"קרנות בתיק"_s);
  auto* column = new QVBoxLayout(this);

  column->addLayout(buildHeader(u"קליטת/עדכון קרן"_s));

  // Index 0 is the serial, 2 the date, 4 the yearly percent and 5 the months; the rest of the
  // class finds the boxes by these numbers.
  auto mask = [this](int index, const QString& inputMask, const QString& format) {
    return addMask(u"MaskEdBoxKranot"_s, index, inputMask, format);
  };
  // Index 0 is the remarks and 1 the sum. A maxLength of 0 leaves the line edit's own limit in
  // place.
  auto text = [this](int index, int maxLength) {
    auto* box = new QLineEdit;
    box->setObjectName(u"MyText(%1)"_s.arg(index));
    if (maxLength > 0) box->setMaxLength(maxLength);
    texts_.insert(index, box);
    return box;
  };

  auto* numberRow = new QHBoxLayout;
  numberRow->addWidget(new QLabel(u"מס' קרן :"_s));
  numberRow->addWidget(mask(0, u"##"_s, u"00"_s));
  ToolbarKranot = new QToolButton;
  ToolbarKranot->setObjectName(u"ToolbarKranot"_s);
  MarkPickerButton(ToolbarKranot, u"קרנות התיק"_s);
  // A click on the button leaves the focus where it was, so it does not by itself set off the
  // check for leaving a box.
  ToolbarKranot->setFocusPolicy(Qt::NoFocus);
  numberRow->addWidget(ToolbarKranot);
  numberRow->addStretch();
  column->addLayout(numberRow);

  auto* details = new QGroupBox(u"פרטי קרן"_s);
  auto* detailsGrid = new QGridLayout(details);
  ComboSogKeren = new QComboBox;
  ComboSogKeren->setObjectName(u"ComboSogKeren"_s);
  detailsGrid->addWidget(new QLabel(u"סןג קרן :"_s), 0, 0);
  detailsGrid->addWidget(ComboSogKeren, 0, 1, 1, 2);
  detailsGrid->addWidget(new QLabel(u"תאריך קרן :"_s), 1, 0);
  detailsGrid->addWidget(mask(2, u"##/##/####"_s, u"dd/MM/yyyy"_s), 1, 1);
  detailsGrid->addWidget(new QLabel(u"סכום :"_s), 2, 0);
  QLineEdit* sum = text(1, 0);
  sum->setLayoutDirection(Qt::LeftToRight);  // an amount reads left to right
  sum->setText(u"0.00"_s);
  sum->setLayoutDirection(Qt::LeftToRight);
  detailsGrid->addWidget(sum, 2, 1);
  detailsGrid->addWidget(new QLabel(u"₪"_s), 2, 2);
  LabelNoMAM = named(new QLabel(u"ללא מע\"מ"_s), u"LabelNoMAM"_s);
  LabelPitsul =
      named(new QLabel(u"F6 = פצל את סכום  המע\"מ מהסכום ,   במקרה שסכום הקרן בפס\"ד הינו כולל מע\"מ"_s),
            u"LabelPitsul"_s);
  LabelAhozMam = named(new QLabel, u"LabelAhozMam"_s);
  detailsGrid->addWidget(LabelNoMAM, 2, 3);
  detailsGrid->addWidget(LabelPitsul, 3, 0, 1, 4);
  detailsGrid->addWidget(LabelAhozMam, 4, 0, 1, 4);
  column->addWidget(details);

  auto* method = new QGroupBox(u"שיטת חישוב"_s);
  auto* methodColumn = new QVBoxLayout(method);
  auto* methodRow = new QHBoxLayout;
  ComboHeshov = new QComboBox;
  ComboHeshov->setObjectName(u"ComboHeshov"_s);
  // The position of an entry is the method number: GetFields selects by the stored SHITATHISHOV,
  // and methodChosen and entryHolds test the index. Reordering the entries or inserting one would
  // change the meaning of stored rows.
  ComboHeshov->addItems({u"פסיקת ריבית - כלל (3)"_s, u"הלנת שכר - כלל (1)"_s,
                         u"ריבית של הבנק , טבלה - כלל (7)"_s, u"ריבית דריבית קרן לא צמודה  - כלל (7)"_s,
                         u"ריבית דריבית קרן צמודה  - כלל (8)"_s});
  methodRow->addWidget(new QLabel(u"שיטת חישוב לפי :"_s));
  methodRow->addWidget(ComboHeshov);
  methodColumn->addLayout(methodRow);
  FrameAhozim = new QGroupBox;
  FrameAhozim->setObjectName(u"FrameAhozim"_s);
  auto* ahozim = new QVBoxLayout(FrameAhozim);
  FrameTvlatBank = new QGroupBox;
  FrameTvlatBank->setObjectName(u"FrameTvlatBank"_s);
  auto* bankRow = new QHBoxLayout(FrameTvlatBank);
  ComboTvlatBank = new QComboBox;
  ComboTvlatBank->setObjectName(u"ComboTvlatBank"_s);
  bankRow->addWidget(new QLabel(u"בחר טבלת בנק:"_s));
  bankRow->addWidget(ComboTvlatBank);
  FrameAhozShnati = new QGroupBox;
  FrameAhozShnati->setObjectName(u"FrameAhozShnati"_s);
  auto* percentRow = new QHBoxLayout(FrameAhozShnati);
  MaskEdBox* percent = mask(4, QString(), u"##0.00"_s);
  // Six characters are just enough for "100.00".
  percent->setMaxLength(6);
  percent->setFormatOnFocus(false);
  percentRow->addWidget(new QLabel(u"אחוז ריבית שנתית :"_s));
  percentRow->addWidget(percent);
  percentRow->addWidget(new QLabel(u"%"_s));
  auto* monthsRow = new QHBoxLayout;
  MaskEdBox* months = mask(5, QString(), u"00"_s);
  months->setMaxLength(2);
  monthsRow->addWidget(new QLabel(u"מצטרפת לקרן כל"_s));
  monthsRow->addWidget(months);
  monthsRow->addWidget(new QLabel(u"חודשים"_s));
  // The bank table stands first: shown alone with the months (method 2) it is at the top.
  ahozim->addWidget(FrameTvlatBank);
  ahozim->addWidget(FrameAhozShnati);
  ahozim->addLayout(monthsRow);
  methodColumn->addWidget(FrameAhozim);
  column->addWidget(method);

  auto* remRow = new QHBoxLayout;
  QLineEdit* rem = text(0, 30);
  rem->setProperty("hebrew", true);
  remRow->addWidget(new QLabel(u"הערות :"_s));
  remRow->addWidget(rem);
  column->addLayout(remRow);

  auto* buttons = new QHBoxLayout;
  CmdOk = new QPushButton(u"אישור"_s);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  CmdDel = new QPushButton(u"מחיקה"_s);
  CmdDel->setObjectName(u"CmdDel"_s);
  for (QPushButton* b : {CmdOk, CmdCancel, CmdDel}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  column->addLayout(buttons);

  // The order follows the entry and not the layout: percent and months come before the bank table,
  // although the table stands above them. Tab passes over hidden boxes, so with method 0 it goes
  // from the method straight to the remarks.
  setTabOrder(MaskEdBoxKranot(0), ComboSogKeren);
  setTabOrder(ComboSogKeren, MaskEdBoxKranot(2));
  setTabOrder(MaskEdBoxKranot(2), MyText(1));
  setTabOrder(MyText(1), ComboHeshov);
  setTabOrder(ComboHeshov, MaskEdBoxKranot(4));
  setTabOrder(MaskEdBoxKranot(4), MaskEdBoxKranot(5));
  setTabOrder(MaskEdBoxKranot(5), ComboTvlatBank);
  setTabOrder(ComboTvlatBank, MyText(0));
  setTabOrder(MyText(0), CmdOk);

  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::gotFocus, this, [](QWidget* field) {
    // Masked boxes take digits and get the English layout; the other fields, the sum among them,
    // get the Hebrew one.
    if (qobject_cast<MaskEdBox*>(field)) {
      LoadKeyboardLayout(kEnglishLayout);
    } else {
      LoadKeyboardLayout(kHebrewLayout);
    }
  });
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) { fieldLeft(field); });
  // Comes after all the boxes are in the window, as findChildren sees only those present. Qt runs
  // the filter installed last first, so eventFilter sees a key before filters set on the same
  // widget earlier.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  connect(ComboHeshov, &QComboBox::currentIndexChanged, this, &FormKranot::methodChosen);
  connect(ComboSogKeren, &QComboBox::currentIndexChanged, this, &FormKranot::kindChosen);
  connect(CmdOk, &QPushButton::clicked, this, &FormKranot::CmdOk_Click);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(CmdDel, &QPushButton::clicked, this, &FormKranot::CmdDel_Click);
  connect(ToolbarKranot, &QToolButton::clicked, this, &FormKranot::OpenKranotList);

  // The VAT notes of the kind without VAT and the rows of the calculation methods keep their
  // places while hidden: a kind or a method chosen neither widens the window nor moves a box
  // under the pointer.
  KeepPlacesWhenHidden({LabelNoMAM, LabelPitsul, LabelAhozMam, FrameAhozim, FrameTvlatBank, FrameAhozShnati});
  LabelAhozMam->setText(u"אחוז המע'מ = "_s + formatNumber(StoredMaam(), u"0.00"_s) + u" %"_s);
  ComboHeshov->setCurrentIndex(0);
  // Needed although the signal is connected: the first entry was already current after addItems,
  // so setting index 0 emits nothing.
  methodChosen();
  // A blank months box would join nothing: the usual three months stand until changed.
  months->setBoxText(u"03"_s);
  MaskEdBoxKranot(2)->setBoxText(ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));
  runReported([this] { fillLists(); });
  // fillLists blocks the signals of the kind list, so the VAT labels are set here for the first
  // kind.
  kindChosen();
  PlaceAtTopCentre(this);
}

// Fills the bank tables and the kinds from the main database. Each list is replaced only when its
// query returns rows; an empty table leaves the list as it was.
void FormKranot::fillLists() {
  const Recordset tables =
      OpenQuery(ctx().paths.MainMdbPath, u"SELECT * FROM TAVLATBANK ORDER BY CODE ASC"_s, {});
  if (tables.recordCount() > 0) {
    ComboTvlatBank->clear();
    for (Recordset rows = tables; !rows.eof(); rows.moveNext())
      ComboTvlatBank->addItem(rows.text(u"CODE"_s) + u"-"_s + rows.text(u"NAME"_s));
    ComboTvlatBank->setCurrentIndex(0);
  }
  const Recordset kinds = OpenQuery(ctx().paths.MainMdbPath, u"SELECT * FROM SOGKEREN ORDER BY CODE"_s, {});
  if (kinds.recordCount() > 0) {
    // Clearing the list and adding its first item both change the current index, which would run
    // kindChosen on a half-filled list.
    const QSignalBlocker quiet(ComboSogKeren);
    ComboSogKeren->clear();
    kindClasses_.clear();
    for (Recordset rows = kinds; !rows.eof(); rows.moveNext()) {
      // A code without a value above zero at its front is left out of both lists together, so that
      // positions keep matching. With codes 00, 01 and 02, item 0 is 01 and kindClasses_ holds the
      // Hatakh of 01 at 0.
      if (leadingValue(rows.text(u"CODE"_s)) == 0) continue;
      // The code must stay at the front of the text, because kindWithoutVat reads its first two
      // characters.
      ComboSogKeren->addItem(rows.text(u"CODE"_s) + u" - "_s + rows.text(u"NAME"_s));
      kindClasses_ << rows.text(u"Hatakh"_s);
    }
    // The rows may all have been skipped, and then there is no item to select.
    ComboSogKeren->setCurrentIndex(ComboSogKeren->count() > 0 ? 0 : -1);
  }
}

// Methods 0 and 1 show no interest details, method 2 the bank table and the months, methods 3 and
// 4 the percent and the months. The months sit directly in FrameAhozim and so appear with it. With
// no method selected the rows stay as they are.
void FormKranot::methodChosen() {
  const int method = ComboHeshov->currentIndex();
  if (method < 0) return;
  FrameAhozim->setVisible(method >= 2);
  FrameTvlatBank->setVisible(method == 2);
  FrameAhozShnati->setVisible(method >= 3);
}

void FormKranot::kindChosen() {
  const bool withoutVat = kindWithoutVat();
  for (QLabel* label : {LabelNoMAM, LabelPitsul, LabelAhozMam}) label->setVisible(withoutVat);
}

// An item such as "05 - name" is judged by "05". With nothing selected the answer is false, so the
// VAT labels hide and SplitVat does nothing.
bool FormKranot::kindWithoutVat() const {
  return ComboSogKeren->currentIndex() >= 0 && KindWithoutVat(ComboSogKeren->currentText().left(2));
}

// Gives an empty string when no kind is selected, since value() accepts an index outside the list.
QString FormKranot::kindHatakh() const { return kindClasses_.value(ComboSogKeren->currentIndex()); }

// Replaces the typed sum by the sum without VAT, at the stored rate and with two decimals. It
// applies only to a kind without VAT, and the whole entry must hold first, so a missing bank table
// or months value stops it just as a missing sum does.
void FormKranot::SplitVat() {
  if (!kindWithoutVat() || !entryHolds()) return;
  MyText(1)->setText(
      formatNumber(SumWithoutVat(typedValue(MyText(1)->text()), StoredMaam()), u"0.00"_s));
}

void FormKranot::GetFields(const Recordset& row) {
  // An empty recordset, or one past its last row, leaves the window untouched.
  if (row.recordCount() == 0 || row.eof()) return;
  // Every box shows this row only. A stored kind the list lacks shows as stored, and an OK keeps
  // it unless another is chosen: never the kind of the row shown before.
  ClearFields();
  if (!row.isNull(u"NUMINTIK"_s)) MaskEdBoxKranot(0)->setBoxText(row.text(u"NUMINTIK"_s));
  // Has to follow ClearFields, which resets keptKind_. The position the list was left at is stored
  // with the kind, so that columns can tell whether the user has chosen another since.
  if (!SelectStoredKind(ComboSogKeren, row.text(u"SOGKRN"_s)))
    keptKind_ = KeptKind{ComboSogKeren->currentIndex(), row.value(u"SOGKRN"_s), row.value(u"Hatakh"_s)};
  // A principal without a date shows none: the working date is for a new one.
  ShowStoredDate(MaskEdBoxKranot(2), row.value(u"TARKEREN"_s));
  // A Null or zero sum leaves the box blank, as ClearFields has just emptied it.
  if (!row.isNull(u"SCHOM"_s) && row.value(u"SCHOM"_s).toDouble() != 0)
    MyText(1)->setText(formatNumber(row.value(u"SCHOM"_s).toDouble(), u"0.00"_s));
  // A Null method is shown as method 0.
  ComboHeshov->setCurrentIndex(row.isNull(u"SHITATHISHOV"_s) ? 0 : row.value(u"SHITATHISHOV"_s).toInt());
  methodChosen();
  if (!row.isNull(u"AhozRibit"_s)) MaskEdBoxKranot(4)->setBoxText(row.text(u"AhozRibit"_s));
  // The months and the bank table are the row's own: a row without them shows none, not those
  // of the row shown before, which a save would write into it.
  MaskEdBoxKranot(5)->setBoxText(row.isNull(u"JoinMonths"_s) ? QString() : row.text(u"JoinMonths"_s));
  // Comes after the method is set, because the method index is passed along with the stored table.
  ShowStoredBankTable(ComboTvlatBank, row.text(u"TAVLARIB"_s), ComboHeshov->currentIndex());
  if (!row.isNull(u"REM"_s)) MyText(0)->setText(row.text(u"REM"_s));
}

// Returns the boxes to the state for a new principal but leaves three alone: the serial, which
// callers set or keep themselves, and the months and the bank table, which GetFields and
// openedForNew fill.
void FormKranot::ClearFields() {
  MyText(0)->clear();
  MyText(1)->clear();
  MaskEdBoxKranot(2)->setBoxText(ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));
  MaskEdBoxKranot(4)->setBoxText(QString());
  ComboHeshov->setCurrentIndex(0);
  methodChosen();
  SelectStoredKind(ComboSogKeren, QString());
  // Without this, columns could write the kind of the row shown before into the next one.
  keptKind_.reset();
  if (ComboSogKeren->count() > 0) ComboSogKeren->setCurrentIndex(0);
  // Called directly, since the signal does not fire when the first kind was already selected.
  kindChosen();
}

MaskEdBox* FormKranot::numberBox() const { return MaskEdBoxKranot(0); }

// The sum and the yearly percent are the free-typed amounts; the months box is not among them.
QList<QLineEdit*> FormKranot::numberBoxes() const { return {MyText(1), MaskEdBoxKranot(4)}; }
QList<QLineEdit*> FormKranot::dateBoxes() const { return {MaskEdBoxKranot(2)}; }

// A principal is a sum above 0: a row is never saved without its sum.
// Methods 2 to 4 need the months their interest joins the principal by, method 2 its bank table.
bool FormKranot::entryHolds() {
  // The method details are looked at only once the sum has passed.
  return CheckSumAboveZero(MyText(1)) &&
         MethodDetailsHold(ComboHeshov->currentIndex(), MaskEdBoxKranot(5), ComboTvlatBank);
}

// Collects the boxes into column values for the row. The values go to KerenColumns by position, so
// their order must follow its fields.
QVariantMap FormKranot::columns() const {
  QVariantMap values =
      KerenColumns({tik_, MaskEdBoxKranot(0)->displayText(), ComboSogKeren->currentText(),
                    MaskEdBoxKranot(2)->displayText(), MyText(1)->text(), ComboHeshov->currentIndex(),
                    MaskEdBoxKranot(4)->text(), MaskEdBoxKranot(5)->displayText(),
                    ComboTvlatBank->currentText(), MyText(0)->text(), kindHatakh()});
  // A kept kind wins only while the list stands where GetFields left it. If that was position -1,
  // an untouched list writes back the stored kind and Hatakh, while choosing item 2 makes the
  // positions differ and the list's own values stand.
  if (keptKind_ && ComboSogKeren->currentIndex() == keptKind_->item) {
    values.insert(u"SOGKRN"_s, keptKind_->kind);
    values.insert(u"Hatakh"_s, keptKind_->hatakh);
  }
  return values;
}

// Pairs each column with its box and the label the user knows it by. Hatakh is absent because it
// has no box: it follows from the kind.
QList<ShownColumn> FormKranot::shownColumns() const {
  return {{u"SOGKRN"_s, ComboSogKeren, u"סוג קרן"_s},
          {u"TARKEREN"_s, MaskEdBoxKranot(2), u"תאריך קרן"_s},
          {u"SCHOM"_s, MyText(1), u"סכום"_s},
          {u"SHITATHISHOV"_s, ComboHeshov, u"שיטת חישוב"_s},
          {u"AhozRibit"_s, MaskEdBoxKranot(4), u"אחוז ריבית שנתית"_s},
          {u"JoinMonths"_s, MaskEdBoxKranot(5), u"מצטרפת לקרן כל"_s},
          {u"TAVLARIB"_s, ComboTvlatBank, u"טבלת בנק"_s},
          {u"REM"_s, MyText(0), u"הערות"_s}};
}

// The serial just typed survives, because ClearFields does not touch its box.
void FormKranot::numberIsFree() { ClearFields(); }

// Sets the two details that ClearFields leaves as they were: three months and the first bank
// table.
void FormKranot::openedForNew() {
  MaskEdBoxKranot(5)->setBoxText(u"03"_s);
  SelectBankTable(ComboTvlatBank, QString());
  if (ComboTvlatBank->count() > 0) ComboTvlatBank->setCurrentIndex(0);
}

// Starts the next principal with an empty sum and remarks, where the cheque window carries its
// values on. The months and the bank table stay as last entered.
void FormKranot::prepareAnother() {
  proposeNextNumber();
  LabelStatus->clear();
  focusNumberBox();
  // Safe to follow the proposed number, which ClearFields leaves in its box.
  ClearFields();
}

// The file number has to be the first bound value, as the list keeps that one for its later sorts.
// The chosen row comes back through FormKranotInTik::hand, which calls OpenForUpdate on this
// window.
void FormKranot::OpenKranotList() {
  OpenIndexOnQuery(ctx().paths.MainMdbPath, FormKranotInTik::listSql(0), {tik_},
                   formInstance<FormKranotInTik>(), this, MaskEdBoxKranot(0));
}

// Leaving the serial may switch the window to another row, leaving the date checks it, and leaving
// the sum rewrites it to whole agorot. Other fields need nothing here.
void FormKranot::fieldLeft(QWidget* field) {
  if (field == MaskEdBoxKranot(0)) {
    NumberLeft();
  } else if (field == MaskEdBoxKranot(2)) {
    CheckDateField(MaskEdBoxKranot(2));
  } else if (field == MyText(1)) {
    ShowSumToAgora(MyText(1));
  }
}

// Returning true uses the key up, so the box never sees it; false lets it take its usual course.
// Events other than key presses pass straight through.
bool FormKranot::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Escape) {
    close();
    return true;
  }
  const int code = keyCodeOf(key->key(), key->modifiers());
  if (code == key::F2 && watched == MaskEdBoxKranot(0)) {
    // The box left for the list skips its check while the list is up.
    SetInPick(this);
    OpenKranotList();
    return true;
  }
  // The key is used up in both boxes even when SplitVat finds nothing to split.
  if (code == kF6 && (watched == MyText(1) || watched == MyText(0))) {
    SplitVat();
    return true;
  }
  // Movement keys leave the method list for the next field, so passing through it with the arrows
  // does not change the method.
  if (watched == ComboHeshov && keyMoveFor(code) != KeyMove::None) {
    NextFieldByKey(code);
    return true;
  }
  // Enter stays in the kind and bank-table lists; the arrows move through their entries.
  if ((watched == ComboSogKeren || watched == ComboTvlatBank) && code == key::Enter) return true;
  return false;
}

}  // namespace gvia
