/*
 * Edits the fixed-sum principals of one file, the KRANOT_KATZOV rows, in a grid with a details
 * panel. GridEditorForm supplies the frame, the grid and the date box, and this class fills in its
 * hooks: the query, the checks, and the mapping between boxes and columns. The boxes hold the
 * entry: GetFields copies the current row into them and columns() reads them back. The kind code
 * drives the name beside it, and the calculation method decides which panels are visible. The
 * kinds and bank tables are read in the constructor, after the controls that show them exist.
 */
#include "finance/ui/FormKranotKatzov.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/input/KeyboardLayout.h"
#include "core/input/NumberText.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickerButton.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "finance/Kranot.h"
#include "finance/ui/KranotFields.h"
#include "revaluation/Operations.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The place of the bank-table method in ComboHeshov, which is also the number stored in SHITAHISH.
// The methods after it, 3 and 4, work with a typed percent instead.
constexpr int kBankMethod = 2;

// A maxLength of 0 leaves Qt's own limit in place, as for the sum. The box is created without a
// parent and gets one when its layout joins a widget.
QLineEdit* lineBox(const QString& name, int maxLength) {
  auto* box = new QLineEdit;
  box->setObjectName(name);
  if (maxLength > 0) box->setMaxLength(maxLength);
  box->setLayoutDirection(Qt::LeftToRight);
  return box;
}

}  // namespace

FormKranotKatzov::FormKranotKatzov(QWidget* parent)
    : GridEditorForm(kranotKatzovRows(),
                     {{u"SCHOM"_s, u"סכום"_s, u"#,##0.00"_s},
                      {u"KERENDATE"_s, u"תארין"_s, u"dd/MM/yyyy"_s},
                      {u"NAME"_s, u"תאור"_s, {}},
                      {u"SOGKRN"_s, u"קוד"_s, {}},
                      {u"NUMINTIK"_s, u"מס\"ד"_s, {}}},
                     parent) {
  setObjectName(u"FormKranotKatzov"_s);
  setWindowTitle(u"קרן חוב לתיק מסוג 'סכום קצוב'"_s);
  grid->setObjectName(u"DBGridIndex"_s);
  gridData->setObjectName(u"DataKranotKazov"_s);

  auto* details = new QWidget;
  auto* detailsColumn = new QVBoxLayout(details);
  auto* kerenFrame = new QGroupBox(u"פרטי קרן"_s);
  auto* kerenGrid = new QGridLayout(kerenFrame);
  LabelNumInTik = new QLabel(u"0"_s);
  LabelNumInTik->setObjectName(u"LabelNumInTik"_s);
  kerenGrid->addWidget(new QLabel(u"מס\"ד קרן:"_s), 0, 0);
  kerenGrid->addWidget(LabelNumInTik, 0, 1);
  // Two characters, because a kind code is kept in two digits, such as 05.
  TextSogKrn = lineBox(u"TextSogKrn"_s, 2);
  CmdSogKrn = new QToolButton;
  CmdSogKrn->setObjectName(u"CmdSogKrn"_s);
  MarkPickerButton(CmdSogKrn, u"סוגי קרן"_s);
  LabelSogKrn = new QLabel;
  LabelSogKrn->setObjectName(u"LabelSogKrn"_s);
  kerenGrid->addWidget(new QLabel(u"סוג קרן :"_s), 1, 0);
  kerenGrid->addWidget(TextSogKrn, 1, 1);
  kerenGrid->addWidget(CmdSogKrn, 1, 2);
  kerenGrid->addWidget(LabelSogKrn, 1, 3);
  DataSogKrnKzov = new RecordsetModel({{u"NAME"_s, u"תאור"_s, {}}, {u"CODE"_s, u"קוד"_s, {}}}, this);
  DataSogKrnKzov->setObjectName(u"DataSogKrnKzov"_s);
  DBGridSogKrn = new QTableView;
  DBGridSogKrn->setObjectName(u"DBGridSogKrn"_s);
  DBGridSogKrn->setModel(DataSogKrnKzov);
  // The kinds to pick from, read only: Tab leaves them for the date, as the box order goes.
  SetUpReadOnlyGrid(DBGridSogKrn);
  DBGridSogKrn->setVisible(false);
  kerenGrid->addWidget(DBGridSogKrn, 2, 1, 1, 3);
  kerenGrid->addWidget(new QLabel(u"תאריך קרן :"_s), 3, 0);
  kerenGrid->addWidget(dateBox, 3, 1);
  TextSchom = lineBox(u"TextSchom"_s, 0);
  kerenGrid->addWidget(new QLabel(u"סכום  :"_s), 4, 0);
  kerenGrid->addWidget(TextSchom, 4, 1);
  kerenGrid->addWidget(new QLabel(u"₪"_s), 4, 2);
  TextRem = new QPlainTextEdit;
  TextRem->setObjectName(u"TextRem"_s);
  TextRem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  kerenGrid->addWidget(new QLabel(u"הערה:"_s), 5, 0);
  kerenGrid->addWidget(TextRem, 5, 1, 1, 3);
  detailsColumn->addWidget(kerenFrame);

  auto* methodFrame = new QGroupBox(u"שיטת חישוב"_s);
  methodFrame->setObjectName(u"FrameHeshov"_s);
  auto* methodColumn = new QVBoxLayout(methodFrame);
  auto* methodRow = new QHBoxLayout;
  ComboHeshov = new QComboBox;
  ComboHeshov->setObjectName(u"ComboHeshov"_s);
  // The item index is the method number that columns() stores and GetFields selects by, so the
  // items must stay in the order 0 to 4.
  for (int method = 0; method <= 4; ++method) ComboHeshov->addItem(SherokhMethodCaption(method));
  // Nothing is chosen at first. The signal is connected further down, so this does not run
  // methodChosen; the panels are hidden as they are built.
  ComboHeshov->setCurrentIndex(-1);
  methodRow->addWidget(new QLabel(u"שיטת חישוב לפי :"_s));
  methodRow->addWidget(ComboHeshov);
  methodColumn->addLayout(methodRow);
  auto panel = [&](const QString& name, std::initializer_list<QWidget*> parts) {
    auto* picture = new QWidget;
    picture->setObjectName(name);
    auto* row = new QHBoxLayout(picture);
    for (QWidget* part : parts) row->addWidget(part);
    // The bank-table panel stands where the percent panel stands: the two share one place.
    methodColumn->addWidget(picture);
    picture->setVisible(false);
    return picture;
  };
  ComboTvlatBank = new QComboBox;
  ComboTvlatBank->setObjectName(u"ComboTvlatBank"_s);
  TextAhozRibit = lineBox(u"TextAhozRibit"_s, 6);
  TextMitstarif = lineBox(u"TextMitstarif"_s, 2);
  PictureRibit =
      panel(u"PictureRibit"_s, {new QLabel(u"אחוז ריבית שנתית :"_s), TextAhozRibit, new QLabel(u"%"_s)});
  PictureTvBank = panel(u"PictureTvBank"_s, {new QLabel(u"בחר/י טבלת בנק :"_s), ComboTvlatBank});
  PictureMitstarif = panel(u"PictureMitstarif"_s,
                           {new QLabel(u"מצטרפת לקרן כל :"_s), TextMitstarif, new QLabel(u"חודשים"_s)});
  detailsColumn->addWidget(methodFrame);

  // Qt links tab order only between widgets of one window, so the chain follows buildFrame, which
  // is given the details. Each call places its second widget after its first, so the calls must
  // run in sequence.
  buildFrame(u"קרנות חוב"_s, details);
  setTabOrder(CmdNew, CmdUp);
  setTabOrder(CmdUp, CmdDel);
  setTabOrder(CmdDel, TextSogKrn);
  setTabOrder(TextSogKrn, DBGridSogKrn);
  setTabOrder(DBGridSogKrn, dateBox);
  setTabOrder(dateBox, TextSchom);
  setTabOrder(TextSchom, TextRem);
  setTabOrder(TextRem, ComboHeshov);
  setTabOrder(ComboHeshov, TextAhozRibit);
  setTabOrder(TextAhozRibit, ComboTvlatBank);
  setTabOrder(ComboTvlatBank, TextMitstarif);
  setTabOrder(TextMitstarif, CmdSave);
  setTabOrder(CmdSave, CmdCancel);
  setTabOrder(CmdCancel, CmdClose);

  FieldNavigation* navigation = FieldNavigation::Install(this);
  navigation->setFocusColour(QColor(Qt::white));
  // Fields are typed in the English layout; eventFilter switches to Hebrew when the remarks box
  // gets the focus.
  connect(navigation, &FieldNavigation::gotFocus, this, [](QWidget*) { LoadKeyboardLayout(kEnglishLayout); });
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) { fieldLeft(field); });
  // Qt calls the filter installed last first, so this form sees the keys of these boxes before any
  // filter put on them earlier.
  for (QWidget* w : std::initializer_list<QWidget*>{TextSogKrn, TextAhozRibit, TextMitstarif, DBGridSogKrn,
                                                    DBGridSogKrn->viewport(), TextRem})
    w->installEventFilter(this);

  // This fires only when the index really changes, also from code. ClearFields and GetFields
  // therefore call methodChosen themselves, for the case where the method stays the same.
  connect(ComboHeshov, &QComboBox::currentIndexChanged, this, &FormKranotKatzov::methodChosen);
  connect(CmdSogKrn, &QToolButton::clicked, this, &FormKranotKatzov::ToggleKinds);
  connect(DBGridSogKrn, &QTableView::doubleClicked, this, &FormKranotKatzov::PickKind);

  runReported([this] {
    // If this query throws, the bank tables below are not read either. An empty kinds list also
    // switches off the list check in kindHolds.
    DataSogKrnKzov->setRecordset(
        OpenQuery(ctx().paths.MainMdbPath, u"SELECT * FROM SOGKERENKATZOV ORDER BY CODE ASC"_s, {}));
    const Recordset tables =
        OpenQuery(ctx().paths.MainMdbPath, u"SELECT * FROM TAVLATBANK ORDER BY CODE ASC"_s, {});
    for (Recordset rows = tables; !rows.eof(); rows.moveNext())
      ComboTvlatBank->addItem(rows.text(u"CODE"_s) + u"-"_s + rows.text(u"NAME"_s));
    if (ComboTvlatBank->count() > 0) ComboTvlatBank->setCurrentIndex(0);
  });
  dateBox->setBoxText(ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));
  // The kind's name follows every kind code the window writes: a stored principal shown, a
  // new one cleared.
  NameFollowsCode(TextSogKrn, [this] { LabelSogKrn->setText(kindName(TextSogKrn->text()).value_or(QString())); });
}

// Compares text, not numbers: 5 does not find 05, so kindHolds pads the code before asking. No
// value means that the list lacks the code, which differs from a listed kind with an empty name.
std::optional<QString> FormKranotKatzov::kindName(const QString& code) const {
  for (int row = 0; row < DataSogKrnKzov->rowCount(); ++row) {
    const Recordset& kind = DataSogKrnKzov->recordsetAt(row);
    if (kind.text(u"CODE"_s) == code) return kind.text(u"NAME"_s);
  }
  return std::nullopt;
}

// The left join keeps a principal whose kind is not in the kinds table; it is then listed without
// a name. The file number is the one bound value.
QString FormKranotKatzov::gridSql() const {
  return u"SELECT KRANOT_KATZOV.*, SOGKERENKATZOV.* FROM KRANOT_KATZOV LEFT JOIN SOGKERENKATZOV"
         " ON KRANOT_KATZOV.SOGKRN = SOGKERENKATZOV.CODE WHERE KRANOT_KATZOV.TIKNUM = ?"
         " ORDER BY KRANOT_KATZOV.NUMINTIK ASC"_s;
}

// The label is where the principal's number is kept: columns() writes what it shows, and
// ClearFields sets it to 0.
QString FormKranotKatzov::serial() const { return LabelNumInTik->text(); }
void FormKranotKatzov::setSerial(const QString& serial) { LabelNumInTik->setText(serial); }
// Matches exactly the 00 that ClearFields writes. Another way of typing zero, such as 0, is caught
// by kindHolds instead.
bool FormKranotKatzov::typeRefused() const { return TextSogKrn->text() == u"00"_s; }
QString FormKranotKatzov::typeRefusedText() const { return u"סוג קרן חייב להיות שונה מ- 00 "_s; }

void FormKranotKatzov::focusTypeControl() {
  TextSogKrn->setFocus();
  TextSogKrn->selectAll();
}

QList<QWidget*> FormKranotKatzov::detailFields() const {
  return {TextSogKrn,  CmdSogKrn,     dateBox,       TextSchom,     TextRem,
          ComboHeshov, TextAhozRibit, TextMitstarif, ComboTvlatBank};
}

void FormKranotKatzov::ClearFields() {
  LabelAction->setText(u"הצגה"_s);
  LabelNumInTik->setText(u"0"_s);
  TextSogKrn->setText(u"00"_s);
  dateBox->setBoxText(ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));
  TextSchom->setText(u"0.00"_s);
  TextRem->clear();
  ComboHeshov->setCurrentIndex(0);
  // Called directly because the index may have been 0 already, and then the list sends no signal.
  methodChosen();
  TextAhozRibit->setText(u"0.00"_s);
  TextMitstarif->setText(u"0"_s);
  if (ComboTvlatBank->count() > 0) ComboTvlatBank->setCurrentIndex(0);
  // Comes after the code was set to 00, so that a name looked up for that code does not stay.
  LabelSogKrn->clear();
}

// A null column leaves its box as it was, while the date and the bank table are handed on either
// way. With no rows the boxes are not touched.
void FormKranotKatzov::GetFields() {
  if (rowCount() == 0) return;
  const Recordset& row = currentRow();
  if (!row.isNull(u"NUMINTIK"_s)) LabelNumInTik->setText(row.text(u"NUMINTIK"_s));
  if (!row.isNull(u"SOGKRN"_s)) TextSogKrn->setText(row.text(u"SOGKRN"_s));
  if (!row.isNull(u"SCHOM"_s)) TextSchom->setText(formatNumber(row.value(u"SCHOM"_s).toDouble(), u"0.00"_s));
  // A principal without a date shows none: the working date is for a new one.
  ShowStoredDate(dateBox, row.value(u"KERENDATE"_s));
  if (!row.isNull(u"SHITAHISH"_s)) {
    const int method = int(leadingValue(row.text(u"SHITAHISH"_s)));
    // A stored method outside 0 to 4 leaves the list as it stands. A stored 3 selects the fourth
    // item, and methodChosen then shows the percent and months panels.
    if (method >= 0 && method < ComboHeshov->count()) ComboHeshov->setCurrentIndex(method);
    methodChosen();
  }
  if (!row.isNull(u"AHOZRIBIT"_s))
    TextAhozRibit->setText(formatNumber(row.value(u"AHOZRIBIT"_s).toDouble(), u"0.00"_s));
  if (!row.isNull(u"JOINMONTHS"_s)) TextMitstarif->setText(row.text(u"JOINMONTHS"_s));
  // Must follow the method, since the index chosen above is passed along with the stored table.
  ShowStoredBankTable(ComboTvlatBank, row.text(u"TAVLAMAT"_s), ComboHeshov->currentIndex());
  if (!row.isNull(u"REM"_s)) TextRem->setPlainText(row.text(u"REM"_s));
}

QList<QLineEdit*> FormKranotKatzov::numberBoxes() const { return {TextSchom, TextAhozRibit}; }

// Names the same columns as columns() apart from TIKNUM and NUMINTIK. A new editable column needs
// an entry in both, and a line in GetFields and ClearFields.
QList<ShownColumn> FormKranotKatzov::shownColumns() const {
  return {{u"SOGKRN"_s, TextSogKrn, u"סוג קרן"_s},
          {u"KERENDATE"_s, dateBox, u"תאריך קרן"_s},
          {u"SCHOM"_s, TextSchom, u"סכום"_s},
          {u"REM"_s, TextRem, u"הערה"_s},
          {u"SHITAHISH"_s, ComboHeshov, u"שיטת חישוב"_s},
          {u"AHOZRIBIT"_s, TextAhozRibit, u"אחוז ריבית שנתית"_s},
          {u"JOINMONTHS"_s, TextMitstarif, u"מצטרפת לקרן כל"_s},
          {u"TAVLAMAT"_s, ComboTvlatBank, u"טבלת בנק"_s}};
}

// The percent, the months and the bank table are included whichever method is chosen, even when
// their panel is hidden.
QVariantMap FormKranotKatzov::columns() const {
  QVariantMap values;
  values.insert(u"TIKNUM"_s, tik_);
  values.insert(u"NUMINTIK"_s, LabelNumInTik->text());
  values.insert(u"SOGKRN"_s, TextSogKrn->text());
  values.insert(u"SCHOM"_s, typedMoney(TextSchom->text()));
  const QDate date = QDate::fromString(dateBox->displayText().trimmed(), u"dd/MM/yyyy"_s);
  // Text that is no real date, such as 31/02/2024 or an unfilled box, becomes null.
  values.insert(u"KERENDATE"_s, date.isValid() ? QVariant(date) : QVariant());
  // The method is stored as text, and an index of -1, nothing chosen, counts as method 0.
  values.insert(u"SHITAHISH"_s, QString::number(std::max(0, ComboHeshov->currentIndex())));
  values.insert(u"AHOZRIBIT"_s, typedValue(TextAhozRibit->text()));
  values.insert(u"JOINMONTHS"_s, TextMitstarif->text());
  // With no bank tables loaded the column is left out of the map instead of being given as null.
  if (ComboTvlatBank->count() > 0) values.insert(u"TAVLAMAT"_s, ChosenBankTable(ComboTvlatBank));
  // An emptied remark is stored empty.
  const QString remark = TextRem->toPlainText();
  values.insert(u"REM"_s, remark.isEmpty() ? QVariant() : QVariant(remark));
  return values;
}

bool FormKranotKatzov::entryHolds() {
  // The kind comes first, and its refusal skips the method check, so one problem is reported at a
  // time. A kind typed as 5 stands as 05 in its box afterwards, ready for columns().
  return kindHolds(true) && MethodDetailsHold(ComboHeshov->currentIndex(), TextMitstarif, ComboTvlatBank);
}

// Hides all three panels before showing any, so the bank and percent panels, which share one
// place, are not visible together. Method 2 shows bank table and months, 3 and 4 show percent and
// months, and 0, 1 or no choice show none.
void FormKranotKatzov::methodChosen() {
  const int method = ComboHeshov->currentIndex();
  for (QWidget* panel : {PictureTvBank, PictureRibit, PictureMitstarif}) panel->setVisible(false);
  if (method == kBankMethod) {
    PictureTvBank->setVisible(true);
    PictureMitstarif->setVisible(true);
  } else if (method >= 3) {
    PictureRibit->setVisible(true);
    PictureMitstarif->setVisible(true);
  }
}

void FormKranotKatzov::ToggleKinds() {
  if (DBGridSogKrn->isVisible()) {
    DBGridSogKrn->setVisible(false);
    return;
  }
  DBGridSogKrn->setVisible(true);
  // The grid needs the focus because losing it is what makes eventFilter hide the list again.
  DBGridSogKrn->setFocus();
  // Enter then has a row to pick at once; a row chosen earlier stays current.
  if (DataSogKrnKzov->rowCount() > 0 && !DBGridSogKrn->currentIndex().isValid())
    DBGridSogKrn->setCurrentIndex(DataSogKrnKzov->index(0, 0));
}

// The code comes from the kinds list itself, so it is not checked by kindHolds here. With no
// current row the first one is taken.
void FormKranotKatzov::PickKind() {
  if (DataSogKrnKzov->rowCount() == 0) return;
  const int row = DBGridSogKrn->currentIndex().isValid() ? DBGridSogKrn->currentIndex().row() : 0;
  const Recordset& kind = DataSogKrnKzov->recordsetAt(row);
  TextSogKrn->setText(kind.text(u"CODE"_s));
  LabelSogKrn->setText(kind.text(u"NAME"_s));
  DBGridSogKrn->setVisible(false);
  dateBox->setFocus();
  SelectAllText(dateBox);
}

// The result can be dropped, as kindHolds has already shown its message and sent the focus back.
void FormKranotKatzov::KindLeft() { kindHolds(false); }

// The kind typed, read by the one rule of typed numbers: a number above 0 is written in two
// digits and must be in the kinds list (when the list has rows). Leaving the box lets a kind of
// 0 or less pass with its name cleared; the save refuses it as no kind, and refuses again
// whatever the leaving refused, so that no principal is stored under a kind the list lacks.
bool FormKranotKatzov::kindHolds(bool saving) {
  const std::optional<double> code = numericValue(TextSogKrn->text());
  if (!code) {
    MsgRtl(u"הכנסת ערך סכום לא חוקי ! נסה שוב."_s, u"בדיקת הקלדת ערך מספר"_s, msg::Critical);
    FocusBackSelected(TextSogKrn);
    return false;
  }
  if (*code <= 0) {
    LabelSogKrn->clear();
    // Leaving passes, so the user can move through a new entry that still shows 00; saving stops
    // here.
    if (!saving) return true;
    MsgBox(typeRefusedText(), msg::OkOnly);
    focusTypeControl();
    return false;
  }
  // Written back before the search because kindName compares text: a typed 5 becomes 05 and can
  // then match.
  TextSogKrn->setText(formatNumber(*code, u"00"_s));
  if (DataSogKrnKzov->rowCount() == 0) return true;
  if (const std::optional<QString> name = kindName(TextSogKrn->text())) {
    LabelSogKrn->setText(*name);
    return true;
  }
  MsgRtl(u"הכנסת קוד לא קיים ! נסה שוב."_s, u"בדיקת הקלדת קוד"_s, msg::Critical);
  LabelSogKrn->clear();
  FocusBackSelected(TextSogKrn);
  return false;
}

// Checks a field as the focus leaves it, with two decimals for the sum and the percent and none
// for the months. Other fields have no check here.
void FormKranotKatzov::fieldLeft(QWidget* field) {
  if (field == TextSogKrn) {
    KindLeft();
  } else if (field == dateBox) {
    CheckDateValue(dateBox);
  } else if (field == TextSchom || field == TextAhozRibit) {
    CheckNumberField(static_cast<QLineEdit*>(field), u"0.00"_s);
  } else if (field == TextMitstarif) {
    CheckNumberField(TextMitstarif, u"0"_s);
  }
}

bool FormKranotKatzov::eventFilter(QObject* watched, QEvent* event) {
  // Does not return, so the box still handles the focus event itself.
  if (event->type() == QEvent::FocusIn && watched == TextRem) LoadKeyboardLayout(kHebrewLayout);
  if (event->type() == QEvent::FocusOut && watched == DBGridSogKrn && DBGridSogKrn->isVisible())
    DBGridSogKrn->setVisible(false);
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == TextSogKrn && key->key() == Qt::Key_F2) {
      ToggleKinds();
      return true;
    }
    // Taking the key here keeps it from the table and from the base class, so Enter does nothing
    // beyond choosing the kind.
    if (watched == DBGridSogKrn && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      PickKind();
      return true;
    }
    // Enter and the arrows do not move on from the percent and months boxes.
    if ((watched == TextAhozRibit || watched == TextMitstarif) &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Up ||
         key->key() == Qt::Key_Down))
      return true;
  }
  return GridEditorForm::eventFilter(watched, event);
}

}  // namespace gvia
