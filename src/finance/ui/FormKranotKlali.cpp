/*
 * Builds the window for a general file's principals and moves each one between the grid row and
 * the boxes. GetFields puts the current row into the boxes and columns() gathers the boxes into
 * the values to store, while entryHolds refuses a bad serial or incomplete method details.
 * SogKerenCode is shared state: it follows the kind list through a signal and is the code
 * columns() stores, so code that blocks that signal has to set it by hand. The toolbar methods
 * delete, change or add a kind, and FillSogKeren then reloads both grid and list.
 */
#include "finance/ui/FormKranotKlali.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <cmath>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/input/KeyboardLayout.h"
#include "core/input/NumberText.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "finance/ui/KranotFields.h"
#include "reference/SogKerenKlali.h"
#include "reference/ui/FormSogKerenKlali.h"
#include "reference/ui/FormSogim.h"
#include "revaluation/Operations.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// An index in ComboHeshov: the interest area is shown from this method up, and the bank table row
// at this method alone.
constexpr int kBankMethod = 2;
// A kind is looked up by file type and code together. The rowid is named beside the star because
// held rows are identified by it.
const QString kOneType = u"SELECT rowid AS rowid, * FROM SOGKEREN_KLALI WHERE SOG_TIK = ? AND CODE = ?"_s;

}  // namespace

// The change signals of the method and kind lists are connected last, so the first fill raises
// none of these handlers; FillSogKeren sets the kind code itself and methodChosen is called
// directly.
FormKranotKlali::FormKranotKlali(QWidget* parent)
    : GridEditorForm(kranotKlaliRows(),
                     {{u"SHTARNUM"_s, u"מס שטר"_s, {}},
                      {u"SNIF"_s, u"סניף"_s, {}},
                      {u"BANK"_s, u"בנק"_s, {}},
                      {u"SCHOM"_s, u"סכום קרן"_s, u"#,##0.00"_s},
                      {u"NAME"_s, u"תאור קרן"_s, {}},
                      {u"SOGHOV"_s, u"סוג"_s, {}},
                      {u"TARKEREN"_s, u"ת. קרן"_s, u"dd/MM/yyyy"_s},
                      {u"NUMINTIK"_s, u"מס\"ד"_s, {}}},
                     parent) {
  setObjectName(u"FormKranot_Klali"_s);
  setWindowTitle(u"קרנות בתיק"_s);
  grid->setObjectName(u"DBGridKranotTvea"_s);
  gridData->setObjectName(u"DataKranot"_s);

  auto* details = new QWidget;
  auto* column = new QVBoxLayout(details);
  auto* form = new QGridLayout;
  LabelTikNum = new QLabel(tik_);
  LabelTikNum->setObjectName(u"LabelTikNum"_s);
  LabelSogTikNum = new QLabel(sogTik_);
  LabelSogTikNum->setObjectName(u"LabelSogTikNum"_s);
  LabelSogTikName = new QLabel;
  LabelSogTikName->setObjectName(u"LabelSogTikName"_s);
  form->addWidget(new QLabel(u"מספר תיק:"_s), 0, 0);
  form->addWidget(LabelTikNum, 0, 1);
  form->addWidget(new QLabel(u"סוג תיק :"_s), 1, 0);
  form->addWidget(LabelSogTikNum, 1, 1);
  form->addWidget(LabelSogTikName, 1, 2, 1, 2);
  ToolbarSogKeren = new QToolBar;
  ToolbarSogKeren->setObjectName(u"ToolbarSogKeren"_s);
  ButtonDelSog = ToolbarSogKeren->addAction(u"-"_s);
  ButtonDelSog->setToolTip(u"מחיקת סוג קרן"_s);
  ButtonUpSog = ToolbarSogKeren->addAction(u"*"_s);
  ButtonUpSog->setToolTip(u"עדכון סוג קרן"_s);
  ButtonAddSog = ToolbarSogKeren->addAction(u"+"_s);
  ButtonAddSog->setToolTip(u"הוספת סוג קרן חדשה"_s);
  KranotFields fields;
  // The shared fields start at grid row 2, under the two rows with the file's number and type, and
  // their line edits go into boxes_ under the numbers used throughout this class.
  addKranotFields(form, 2, dateBox, boxes_, ToolbarSogKeren, 3, fields);
  ComboSogKeren = fields.sogKeren;
  ComboMatbea = fields.matbea;
  TextSipor = fields.sipor;
  column->addLayout(form);

  auto* method = new QGroupBox(u"שיטת חישוב"_s);
  auto* methodColumn = new QVBoxLayout(method);
  auto* methodRow = new QHBoxLayout;
  ComboHeshov = new QComboBox;
  ComboHeshov->setObjectName(u"ComboHeshov"_s);
  // Items are added in method order from 0 to 4, so the list index is itself the stored method
  // number; GetFields and columns() rely on that.
  for (int m = 0; m <= 4; ++m) ComboHeshov->addItem(SherokhMethodCaption(m));
  methodRow->addWidget(new QLabel(u"שיטת חישוב לפי :"_s));
  methodRow->addWidget(ComboHeshov);
  methodColumn->addLayout(methodRow);
  FrameAhozim = new QWidget;
  FrameAhozim->setObjectName(u"FrameAhozim"_s);
  auto* ahozim = new QVBoxLayout(FrameAhozim);
  FrameTvlatBank = new QWidget;
  FrameTvlatBank->setObjectName(u"FrameTvlatBank"_s);
  auto* bankRow = new QHBoxLayout(FrameTvlatBank);
  ComboTvlatBank = new QComboBox;
  ComboTvlatBank->setObjectName(u"ComboTvlatBank"_s);
  bankRow->addWidget(new QLabel(u"בחר טבלת בנק:"_s));
  bankRow->addWidget(ComboTvlatBank);
  ahozim->addWidget(FrameTvlatBank);
  FrameAhozShnati = new QWidget;
  FrameAhozShnati->setObjectName(u"FrameAhozShnati"_s);
  auto* percentRow = new QHBoxLayout(FrameAhozShnati);
  percentRow->addWidget(new QLabel(u"אחוז ריבית שנתית :"_s));
  // Number 7 is the remark, a QPlainTextEdit that boxes_ cannot hold, so the line edits go on with
  // 8 for the yearly percent and 9 for the months.
  percentRow->addWidget(addKranotBox(boxes_, 8, 6));
  percentRow->addWidget(new QLabel(u"%"_s));
  ahozim->addWidget(FrameAhozShnati);
  auto* monthsRow = new QHBoxLayout;
  monthsRow->addWidget(new QLabel(u"מצטרפת לקרן כל"_s));
  monthsRow->addWidget(addKranotBox(boxes_, 9, 2));
  monthsRow->addWidget(new QLabel(u"חודשים"_s));
  ahozim->addLayout(monthsRow);
  methodColumn->addWidget(FrameAhozim);
  column->addWidget(method);

  runReported([this] {
    const Recordset type =
        OpenQuery(ctx().paths.MainMdbPath, u"SELECT * FROM SOGTIK WHERE CODE = ?"_s, {sogTik_});
    // A type that is not found, or that has no name, leaves the label empty.
    if (type.recordCount() > 0 && !type.isNull(u"NAME"_s)) LabelSogTikName->setText(type.text(u"NAME"_s));
  });
  // The bank tables are listed before the grid is refreshed, because GetFields chooses the stored
  // table in this list.
  FillSogTvlaBank();
  buildFrame(u"קרנות חוב"_s, details);
  FillSogKeren();
  ComboHeshov->setCurrentIndex(0);
  // Setting index 0 on a list already at 0 emits no signal, and none is connected yet, so the
  // frames are hidden by this direct call.
  methodChosen();
  dateBox->setBoxText(ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));

  FieldNavigation* navigation = FieldNavigation::Install(this);
  navigation->setFocusColour(QColor(Qt::white));
  connect(navigation, &FieldNavigation::gotFocus, this, [this](QWidget* field) {
    // The flag marks a refused value and makes fieldLeft skip its date and sum checks; entering a
    // field clears it so that the next leave is checked again.
    ctx().input.BadSchom = false;
    LoadKeyboardLayout(field == TextSipor ? kHebrewLayout : kEnglishLayout);
  });
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) { fieldLeft(field); });
  connect(ComboHeshov, &QComboBox::currentIndexChanged, this, &FormKranotKlali::methodChosen);
  connect(ComboSogKeren, &QComboBox::currentIndexChanged, this,
          [this] { SogKerenCode = CodeOfListItem(ComboSogKeren->currentText()); });
  connect(ButtonDelSog, &QAction::triggered, this, &FormKranotKlali::DeleteSogKeren);
  connect(ButtonUpSog, &QAction::triggered, this, &FormKranotKlali::UpdateSogKeren);
  connect(ButtonAddSog, &QAction::triggered, this, &FormKranotKlali::AddSogKeren);
}

QString FormKranotKlali::gridSql() const {
  return KranotKlaliOfTikSql();
}

// The order must match the placeholders of the grid query: file number first, then file type.
QVariantList FormKranotKlali::gridParams() const { return {tik_, sogTik_}; }

QString FormKranotKlali::serial() const { return Text_Box(0)->text(); }

void FormKranotKlali::setSerial(const QString& serial) {
  // The proposed serial may be typed over while adding.
  Text_Box(0)->setText(serial);
  Text_Box(0)->setReadOnly(false);
  // SerialHolds compares against this: if "04" was proposed and is taken meanwhile, the save goes
  // on, but a taken "07" typed over it is refused.
  proposedSerial_ = serial;
}

// Judges the code held in SogKerenCode, the same value columns() stores.
bool FormKranotKlali::typeRefused() const { return SogKerenCode == u"0"_s; }
QString FormKranotKlali::typeRefusedText() const { return u"סוג קרן חייב להיות שונה מ- 0 "_s; }
void FormKranotKlali::focusTypeControl() { ComboSogKeren->setFocus(); }

QList<QWidget*> FormKranotKlali::detailFields() const {
  QList<QWidget*> fields{dateBox,       ComboMatbea, ComboHeshov,    ComboTvlatBank,
                         ComboSogKeren, TextSipor,   ToolbarSogKeren};
  for (QLineEdit* b : boxes_) fields << b;
  return fields;
}

// Reloads the grid on the serial of its current row, then the kind list, and puts the kind
// selection back. It runs at construction, after a deletion and when the kind dialog is destroyed.
void FormKranotKlali::FillSogKeren() {
  refreshGrid(rowCount() > 0 ? currentRow().text(u"NUMINTIK"_s) : QString());
  runReported([this] {
    const Recordset kinds =
        OpenQuery(ctx().paths.MainMdbPath,
                  u"SELECT rowid AS rowid, * FROM SOGKEREN_KLALI WHERE SOG_TIK = ? ORDER BY CODE ASC"_s,
                  {sogTik_});
    // Clearing the list would otherwise fire the change handler, which would overwrite
    // SogKerenCode with the code of an empty text before it is read into held below.
    const QSignalBlocker quiet(ComboSogKeren);
    // A type without kinds (its last one deleted) lists none; the code held stays for a new row.
    ComboSogKeren->clear();
    // Kept in step with the list, so that an index in one is the same kind in the other. It is
    // emptied before the early return, leaving no old row for DeleteSogKeren to find.
    kinds_.clear();
    if (kinds.recordCount() == 0) return;
    const QString held = SogKerenCode;
    for (Recordset rows = kinds; !rows.eof(); rows.moveNext()) {
      ComboSogKeren->addItem(rows.text(u"CODE"_s) + u"-"_s + rows.text(u"NAME"_s));
      kinds_ << rows.held();
    }
    // QComboBox selects the first item added to an empty list by itself; dropping that selection
    // leaves the choice to the step below.
    ComboSogKeren->setCurrentIndex(-1);
    // After an add the last item is chosen, which is the one with the highest code because the
    // query sorts by CODE.
    if (kindDialogMode_ == u"Add"_s)
      ComboSogKeren->setCurrentIndex(ComboSogKeren->count() - 1);
    else
      SelectComboByCode(ComboSogKeren, held, 2);
    // Signals are still blocked here, so the code is set by hand. With nothing selected, the code
    // held before stays.
    if (ComboSogKeren->currentIndex() >= 0) SogKerenCode = CodeOfListItem(ComboSogKeren->currentText());
  });
}

void FormKranotKlali::FillSogTvlaBank() {
  runReported([this] {
    const Recordset tables =
        OpenQuery(ctx().paths.MainMdbPath, u"SELECT * FROM TAVLATBANK ORDER BY CODE ASC"_s, {});
    // With no bank tables the list stays as it is; when it is empty, columns() leaves TAVLARIB out
    // of the values.
    if (tables.recordCount() == 0) return;
    ComboTvlatBank->clear();
    for (Recordset rows = tables; !rows.eof(); rows.moveNext())
      ComboTvlatBank->addItem(rows.text(u"CODE"_s) + u"-"_s + rows.text(u"NAME"_s));
    ComboTvlatBank->setCurrentIndex(0);
  });
}

// Shows the inputs the method needs: 0 and 1 show none, 2 shows the bank table and the months, 3
// and 4 show the yearly percent and the months. The months row has no frame of its own and follows
// FrameAhozim.
void FormKranotKlali::methodChosen() {
  const int m = ComboHeshov->currentIndex();
  FrameAhozim->setVisible(m >= kBankMethod);
  FrameTvlatBank->setVisible(m == kBankMethod);
  FrameAhozShnati->setVisible(m >= 3);
}

// Sets the starting values of the details. GetFields skips most null columns, so when it runs
// after this method those boxes show what was set here.
void FormKranotKlali::ClearFields() {
  LabelAction->setText(u"הצגה"_s);
  SelectStoredKind(ComboSogKeren, QString());
  if (ComboSogKeren->count() > 0) ComboSogKeren->setCurrentIndex(0);
  dateBox->setBoxText(ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));
  for (auto it = boxes_.begin(); it != boxes_.end(); ++it) it.value()->clear();
  // These have to follow the loop above, which empties every box. They are the same three boxes
  // that numberBoxes() returns.
  for (int i : {1, 6, 8}) Text_Box(i)->setText(u"0.00"_s);
  Text_Box(9)->setText(u"03"_s);
  TextSipor->clear();
  ComboHeshov->setCurrentIndex(0);
  // Called directly because no signal comes when the method was already 0.
  methodChosen();
  if (ComboTvlatBank->count() > 0) ComboTvlatBank->setCurrentIndex(0);
  gridCaption->setText(u"קרנות בתיק : סה'כ = "_s + QString::number(rowCount()));
}

void FormKranotKlali::GetFields() {
  if (rowCount() == 0) return;
  const Recordset& row = currentRow();
  auto put = [&](int index, const QString& field) {
    if (!row.isNull(field)) Text_Box(index)->setText(row.text(field));
  };
  // A stored principal keeps its serial: only a new one's may be typed over (a new one given up
  // leaves the box open until a row is shown again).
  Text_Box(0)->setReadOnly(true);
  put(0, u"NUMINTIK"_s);
  // A kind the list lacks is shown and kept as stored, never the kind of the row shown before.
  SelectStoredKind(ComboSogKeren, row.text(u"SOGHOV"_s));
  if (!row.isNull(u"SCHOM"_s))
    Text_Box(1)->setText(formatNumber(row.value(u"SCHOM"_s).toDouble(), u"0.00"_s));
  // A principal without a date shows none: the working date is for a new one.
  ShowStoredDate(dateBox, row.value(u"TARKEREN"_s));
  put(2, u"BANK"_s);
  put(3, u"SNIF"_s);
  put(4, u"HISHBON"_s);
  put(5, u"SHTARNUM"_s);
  put(6, u"SCHOM_MATBEA"_s);
  if (!row.isNull(u"MATBEA"_s)) {
    bool ok = false;
    // The stored text is used as a list index: " 2" is trimmed and selects item 2, while a text
    // that is no number, or a 7, selects item 0.
    const int currency = row.text(u"MATBEA"_s).trimmed().toInt(&ok);
    ComboMatbea->setCurrentIndex(ok && currency >= 0 && currency <= 3 ? currency : 0);
  }
  if (!row.isNull(u"SIPOR"_s)) TextSipor->setPlainText(row.text(u"SIPOR"_s));
  if (!row.isNull(u"SHITATHISHOV"_s)) {
    const int m = row.text(u"SHITATHISHOV"_s).toInt();
    // A number outside 0 to 4 leaves the method list where it stands.
    if (m >= 0 && m <= 4) ComboHeshov->setCurrentIndex(m);
    methodChosen();
  }
  put(8, u"AHOZRIBIT"_s);
  // A stored row without months shows "0", not the "03" that ClearFields proposes.
  Text_Box(9)->setText(row.isNull(u"JOINMONTHS"_s) ? u"0"_s : row.text(u"JOINMONTHS"_s));
  // Comes after the method has been set above, since the chosen method is one of its inputs.
  ShowStoredBankTable(ComboTvlatBank, row.text(u"TAVLARIB"_s), ComboHeshov->currentIndex());
}

QList<QLineEdit*> FormKranotKlali::numberBoxes() const { return {Text_Box(1), Text_Box(6), Text_Box(8)}; }

// Ties each column to the control that shows it and its caption. The names are the keys used in
// columns(), so renaming a column means changing both.
QList<ShownColumn> FormKranotKlali::shownColumns() const {
  QList<ShownColumn> shown = KranotShownColumns(boxes_, dateBox, {ComboSogKeren, ComboMatbea, TextSipor});
  shown.append({{u"SHITATHISHOV"_s, ComboHeshov, u"שיטת חישוב"_s},
                {u"AHOZRIBIT"_s, Text_Box(8), u"אחוז ריבית שנתית"_s},
                {u"JOINMONTHS"_s, Text_Box(9), u"מצטרפת לקרן כל"_s},
                {u"TAVLARIB"_s, ComboTvlatBank, u"טבלת בנק"_s}});
  return shown;
}

// Methods 2 to 4 need the months their interest joins the principal by, method 2 its bank table.
bool FormKranotKlali::entryHolds() {
  // The serial goes first, and a refusal ends the check there with the focus left on its box.
  return SerialHolds() && MethodDetailsHold(ComboHeshov->currentIndex(), Text_Box(9), ComboTvlatBank);
}

bool FormKranotKlali::SerialHolds() {
  // A stored principal passes unchecked, as GetFields has locked its serial box.
  if (EditMode != u"New"_s) return true;
  // The serial as leaving its box writes it ("1" is "01"), whether or not the box was left: a
  // serial stored as typed would stand beside its twin, two rows the office reads as one number.
  const std::optional<double> typed = numericValue(Text_Box(0)->text().trimmed());
  // The empty case is tested first because the later tests read the value. "3.5" fails the whole
  // number test, "0" and "100" fail the range, and "7" passes.
  if (!typed || *typed != std::floor(*typed) || *typed < 1 || *typed > 99) {
    MsgRtl(u"מספר הקרן הוא מספר שלם בין 1 ל-99. הקרן לא נשמרה."_s, u"מספר קרן"_s, msg::Critical);
    FocusBackSelected(Text_Box(0));
    return false;
  }
  // Rewritten before the lookup, which goes by text: "7" has to be searched for, and stored, as
  // "07".
  Text_Box(0)->setText(formatNumber(*typed, u"00"_s));
  bool taken = false;
  // A lookup that fails counts as a refusal, since it is then unknown whether the serial is taken.
  if (!runReported([&] { taken = kranotKlaliRows().find(tik_, Text_Box(0)->text()).has_value(); })) return false;
  // The serial proposed, taken meanwhile at another station, is left to the save, which offers
  // the next free one; a serial typed over it is the office's choice, refused when taken.
  if (taken && Text_Box(0)->text() != proposedSerial_) {
    MsgRtl(u"מספק קרן זו קיים כבר , בחר מספר אחר!"_s, u"מספר קרן"_s, msg::Critical);
    FocusBackSelected(Text_Box(0));
    return false;
  }
  return true;
}

QVariantMap FormKranotKlali::columns() const {
  QVariantMap values;
  values.insert(u"TIKNUM"_s, tik_);
  values.insert(u"NUMINTIK"_s, Text_Box(0)->text());
  values.insert(u"SOGHOV"_s, SogKerenCode);
  const QDate date = QDate::fromString(dateBox->displayText().trimmed(), u"dd/MM/yyyy"_s);
  // A blank date, or an impossible one such as 31/02/2024, does not parse and is stored as null.
  values.insert(u"TARKEREN"_s, date.isValid() ? QVariant(date) : QVariant());
  values.insert(u"SCHOM"_s, typedMoney(Text_Box(1)->text()));
  // An emptied box is stored empty.
  const auto textOrEmpty = [](const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); };
  const QStringList fields{u"BANK"_s, u"SNIF"_s, u"HISHBON"_s, u"SHTARNUM"_s};
  // The field order follows the box numbers: BANK is box 2, SNIF 3, HISHBON 4 and SHTARNUM 5, the
  // same pairs GetFields uses.
  for (int i = 0; i < 4; ++i) values.insert(fields[i], textOrEmpty(Text_Box(2 + i)->text()));
  if (!Text_Box(6)->text().isEmpty()) values.insert(u"SCHOM_MATBEA"_s, typedMoney(Text_Box(6)->text()));
  // With nothing selected the index is -1, which is stored as "0".
  values.insert(u"MATBEA"_s, QString::number(std::max(0, ComboMatbea->currentIndex())));
  values.insert(u"SIPOR"_s, textOrEmpty(TextSipor->toPlainText()));
  values.insert(u"AHOZRIBIT"_s,
                Text_Box(8)->text().isEmpty() ? QVariant() : QVariant(typedValue(Text_Box(8)->text())));
  values.insert(u"JOINMONTHS"_s, textOrEmpty(Text_Box(9)->text()));
  values.insert(u"SHITATHISHOV"_s, QString::number(std::max(0, ComboHeshov->currentIndex())));
  if (ComboTvlatBank->count() > 0) values.insert(u"TAVLARIB"_s, ChosenBankTable(ComboTvlatBank));
  return values;
}

// Tidies the serial as soon as its box is left, so "1" becomes "01", and for a new principal warns
// when the file already has it. SerialHolds repeats the check at saving, because the box may never
// have been left.
void FormKranotKlali::SerialLeft() {
  if (!ctx().input.BadSchom) {
    CheckSumField(Text_Box(0), false);
    // The flag is read again because CheckSumField may have just refused the text, and a refused
    // text is not rewritten.
    if (!ctx().input.BadSchom) Text_Box(0)->setText(formatNumber(leadingValue(Text_Box(0)->text()), u"00"_s));
  }
  if (EditMode != u"New"_s) return;
  bool taken = false;
  // A failed lookup is reported and counts here as not taken; unlike in SerialHolds, nothing is
  // being saved yet.
  runReported([&] { taken = kranotKlaliRows().find(tik_, Text_Box(0)->text()).has_value(); });
  if (taken) {
    MsgRtl(u"מספק קרן זו קיים כבר , בחר מספר אחר!"_s, u"מספר קרן"_s, msg::Critical);
    FocusBackSelected(Text_Box(0));
  }
}

void FormKranotKlali::fieldLeft(QWidget* field) {
  // Handled before the flag test below, because SerialLeft reads the flag itself and looks for a
  // duplicate even when it is set.
  if (field == Text_Box(0)) {
    SerialLeft();
    return;
  }
  if (ctx().input.BadSchom) return;
  if (field == dateBox) CheckDateValue(dateBox);
  if (field == Text_Box(1) || field == Text_Box(6)) CheckSumField(static_cast<QLineEdit*>(field), true);
}

// Locks the box that setSerial opened for typing, since the serial now belongs to a stored row.
void FormKranotKlali::rowSaved() { Text_Box(0)->setReadOnly(true); }

void FormKranotKlali::DeleteSogKeren() {
  const qsizetype index = ComboSogKeren->currentIndex();
  // An item without a matching entry in kinds_ has no row as read to delete by.
  if (index < 0 || index >= kinds_.size()) return;
  if (MsgBox(u"האם אתה בטוח שברצונך למחוק קרן זו ?"_s,
             msg::YesNo | msg::Question | msg::Rtl | msg::DefaultButton2, u"מחיקת קרן"_s) != MsgYes)
    return;
  // The kind as the list shows it: one changed meanwhile at another workstation is not deleted
  // but shown as it now stands; one deleted there is gone as asked.
  const HeldRow kind = kinds_.at(index);
  const QString path = ctx().paths.MainMdbPath;
  std::optional<QString> refused;
  const SaveRun run = runHeldSave([&] { refused = DeleteKerenKlali(path, kind); });
  if (run == SaveRun::Failed) return;
  // Saved means only that the run went through: DeleteKerenKlali may still have returned a reason
  // for not deleting, and that text is shown.
  if (run == SaveRun::Saved && refused) {
    MsgRtl(*refused, u"מחיקת קרן"_s, msg::Critical);
    return;
  }
  // Stays false after a plain deletion. When the row was changed elsewhere, a lookup by rowid and
  // file type tells a kind that still exists, which gets a message, from one already gone, which
  // needs none.
  bool stillThere = false;
  if (run == SaveRun::RecordChanged &&
      !runReported([&] {
        stillThere = !Database::open(path)
                          .scalar(u"SELECT 1 FROM SOGKEREN_KLALI WHERE rowid = ? AND SOG_TIK = ?"_s,
                                  {kind.rowid, kind.asRead.value(u"SOG_TIK"_s)})
                          .isNull();
      }))
    return;
  // The list is reloaded before the message, whose text says that it now shows the kind as stored.
  FillSogKeren();
  if (stillThere)
    MsgRtl(u"סוג הקרן שונה בינתיים בתחנה אחרת, ולכן לא נמחק. הרשימה מציגה אותו עכשיו כפי שהוא שמור."_s,
           u"מחיקת קרן"_s, msg::Exclamation);
}

void FormKranotKlali::UpdateSogKeren() {
  kindDialogMode_ = u"Update"_s;
  Recordset type;
  // Reads the kind again instead of using kinds_, so the dialog starts from the row as it stands
  // now and holds that version.
  if (!runReported([&] { type = OpenQuery(ctx().paths.MainMdbPath, kOneType, {sogTik_, SogKerenCode}); }))
    return;
  if (type.recordCount() == 0) {
    MsgBox(u"אין קרנות בתיק!"_s, msg::OkOnly);
    return;
  }
  FormSogKerenKlali* dialog = formInstance<FormSogKerenKlali>();
  // Receives the form the dialog belonged to until now, so it must run before PvsForm is set to
  // this window.
  FormSogim::dialogTaken(dialog, dialog->PvsForm, this);
  dialog->presetUpdate({sogTik_, SogKerenCode, type.text(u"NAME"_s), type.text(u"HATAKH"_s)},
                       LabelSogTikName->text(), type.text(u"NAME"_s), u"עדכון קוד קיים"_s, type.held());
  dialog->PvsForm = this;
  // The list is refilled when the dialog is destroyed. The unique connection keeps a dialog that
  // is opened twice from refilling it twice.
  connect(dialog, &QObject::destroyed, this, &FormKranotKlali::FillSogKeren, Qt::UniqueConnection);
  dialog->show();
  dialog->move(dialog->x(), y() + 67);
  dialog->MyText0->setFocus(Qt::OtherFocusReason);
  dialog->MyText0->selectAll();
}

void FormKranotKlali::AddSogKeren() {
  // Makes FillSogKeren select the last kind when the dialog is destroyed, instead of the one held
  // before.
  kindDialogMode_ = u"Add"_s;
  FormSogKerenKlali* dialog = formInstance<FormSogKerenKlali>();
  FormSogim::dialogTaken(dialog, dialog->PvsForm, this);
  dialog->presetAdd(QString(), u"הוספת קרן חדשה"_s, sogTik_, LabelSogTikName->text());
  dialog->PvsForm = this;
  connect(dialog, &QObject::destroyed, this, &FormKranotKlali::FillSogKeren, Qt::UniqueConnection);
  dialog->show();
  dialog->move(dialog->x(), y() + 67);
  dialog->MyMaskEdBox[0]->setFocus(Qt::OtherFocusReason);
}

}  // namespace gvia
