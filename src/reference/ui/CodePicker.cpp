/*
 * Shows a window that lists codes with their names, finds a row by either one and hands the chosen
 * row to the form that asked. CodePicker holds the widgets and the control flow: setMode re-reads
 * the list in the chosen order, FindCode moves to a row, and ChooseCode writes the choice and
 * closes. The pickers of plain tables differ only in the CodePickerSpec they pass. FormSogPeola
 * has its own readList, findRow and writeChoice, and needs setListQuery before its list can be
 * read.
 */
#include "reference/ui/CodePicker.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data/DataAccess.h"
#include "core/input/KeyboardLayout.h"
#include "core/input/NumberText.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "reference/CodePickers.h"
#include "reference/CodeTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

const QList<ListColumn> kCodeNameColumns{{u"CODE"_s, u"קוד "_s, {}}, {u"NAME"_s, u"תיאור"_s, {}}};

// Fills the spec of a picker that reads one table. listTable stays unset, so the notice of an
// empty list names `table` itself.
CodePickerSpec tableSpec(const QString& objectName, const QString& table, bool padKey = true,
                         const QString& windowCaption = u"טבלת קודים"_s, const QString& listCaption = {}) {
  CodePickerSpec spec;
  spec.objectName = objectName;
  spec.table = table;
  spec.windowCaption = windowCaption;
  spec.listCaption = listCaption;
  spec.padKey = padKey;
  spec.columns = kCodeNameColumns;
  return spec;
}

}  // namespace

// Builds the widgets first, then hooks the keys, then reads the list. A widget added after the
// event filters are installed would not pass its keys through eventFilter.
CodePicker::CodePicker(const CodePickerSpec& spec, QWidget* parent) : PickerForm(parent), spec_(spec) {
  setObjectName(spec.objectName);
  setWindowTitle(spec.windowCaption);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  auto* caption = new QLabel(spec.listCaption, this);
  caption->setObjectName(u"DBGridListCaption"_s);
  caption->setVisible(!spec.listCaption.isEmpty());
  layout->addWidget(caption);
  DataList = new RecordsetModel(spec.columns, this);
  DataList->setObjectName(u"DataList"_s);
  DBGridList = new QTableView(this);
  DBGridList->setObjectName(u"DBGridList"_s);
  DBGridList->setModel(DataList);
  SetUpReadOnlyGrid(DBGridList);
  DBGridList->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(DBGridList);
  LabelEmpty = new QLabel(EmptyListNotice(spec.listTable.isEmpty() ? spec.table : spec.listTable), this);
  LabelEmpty->setObjectName(u"LabelEmpty"_s);
  LabelEmpty->setWordWrap(true);
  LabelEmpty->setStyleSheet(u"color: red"_s);
  LabelEmpty->setVisible(false);
  layout->addWidget(LabelEmpty);

  Frame1 = new QGroupBox(u"מיין/חפש לפי (F5)"_s, this);
  Frame1->setObjectName(u"Frame1"_s);
  auto* sortRow = new QHBoxLayout(Frame1);
  const QString sortCaptions[2] = {u"קוד"_s, u"תיאור"_s};
  for (int i = 0; i < 2; ++i) {
    OptionSort[i] = new QRadioButton(sortCaptions[i], Frame1);
    OptionSort[i]->setObjectName(u"OptionSort(%1)"_s.arg(i));
    sortRow->addWidget(OptionSort[i]);
    // clicked comes only from the user, not from setChecked, so setMode can set the button itself
    // without being called again.
    connect(OptionSort[i], &QRadioButton::clicked, this, [this, i] { setMode(i == 0); });
  }
  OptionSort[0]->setChecked(true);
  layout->addWidget(Frame1);

  FrameCode = new QGroupBox(this);
  FrameCode->setObjectName(u"FrameCode"_s);
  auto* codeRow = new QHBoxLayout(FrameCode);
  auto* codeLabel = new QLabel(u"קוד :"_s, FrameCode);
  codeLabel->setObjectName(u"MyLabel(0)"_s);
  MyMaskEdBox = new MaskEdBox(FrameCode);
  MyMaskEdBox->setObjectName(u"MyMaskEdBox"_s);
  MyMaskEdBox->setMask(spec.codeMask);
  MyMaskEdBox->setFormat(spec.codeFormat);
  MyMaskEdBox->setLayoutDirection(Qt::LeftToRight);
  codeRow->addWidget(codeLabel);
  codeRow->addWidget(MyMaskEdBox);
  layout->addWidget(FrameCode);

  FrameName = new QGroupBox(this);
  FrameName->setObjectName(u"FrameName"_s);
  auto* nameRow = new QHBoxLayout(FrameName);
  auto* nameLabel = new QLabel(u"תיאור :"_s, FrameName);
  nameLabel->setObjectName(u"MyLabel(1)"_s);
  MyText = new QLineEdit(FrameName);
  MyText->setObjectName(u"MyText"_s);
  MyText->setMaxLength(20);
  MyText->setAlignment(Qt::AlignRight);
  nameRow->addWidget(nameLabel);
  nameRow->addWidget(MyText);
  layout->addWidget(FrameName);
  FrameName->hide();

  auto* buttons = new QHBoxLayout;
  CmdFind = new QPushButton(u"חפש"_s, this);
  CmdFind->setObjectName(u"CmdFind"_s);
  CmdOk = new QPushButton(u"אישור"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  for (QPushButton* b : {CmdFind, CmdOk, CmdCancel}) {
    // Without auto-default, Qt does not choose one of these buttons for an Enter pressed elsewhere
    // in a dialog, so Enter in a search box is left to eventFilter.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);

  connect(CmdFind, &QPushButton::clicked, this, &CodePicker::FindCode);
  connect(CmdOk, &QPushButton::clicked, this, &CodePicker::ChooseCode);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(DBGridList, &QTableView::doubleClicked, this, &CodePicker::ChooseCode);
  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::gotFocus, this, [this](QWidget* field) {
    // Names are typed in Hebrew, so the layout is switched as the name box gets the focus; the
    // code box leaves it alone.
    if (field == MyText) LoadKeyboardLayout(kHebrewLayout);
  });
  // The window sees every key first: Esc, F5 and Enter wherever the focus is.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  // During construction readList is CodePicker's own, even for a derived picker. A picker with its
  // own query therefore leaves the table empty and loads its list later.
  if (!spec.table.isEmpty()) {
    runReported([this] { showList(readList(true)); });
    // Remembers the first row in code order by its rowid, not its position, since a change of
    // order moves it. An empty list leaves the id invalid.
    if (DataList->rowCount() > 0) startRowId_ = DataList->recordsetAt(0).value(u"rowid"_s);
  }
  PlaceAtTopCentre(this);
}

bool CodePicker::sortsByCode() const { return OptionSort[0]->isChecked(); }
QLineEdit* CodePicker::codeSearchBox() const { return MyMaskEdBox; }
QLineEdit* CodePicker::nameSearchBox() const { return MyText; }

int CodePicker::currentRow() const {
  const QModelIndex index = DBGridList->currentIndex();
  return index.isValid() ? index.row() : -1;
}

// Replaces the whole list and stands on its first row; an empty list has no current row and shows
// the notice instead.
void CodePicker::showList(Recordset rows) {
  DataList->setRecordset(std::move(rows));
  makeCurrent(DataList->rowCount() > 0 ? 0 : -1);
  LabelEmpty->setVisible(DataList->rowCount() == 0);
}

void CodePicker::makeCurrent(int row) {
  if (row < 0) {
    DBGridList->setCurrentIndex({});
    return;
  }
  // Setting the current index selects the whole row (selectRow would look the column up by
  // position, which a right-to-left grid not yet laid out does not have).
  DBGridList->setCurrentIndex(DataList->index(row, 0));
  DBGridList->scrollTo(DataList->index(row, 0));
}

Recordset CodePicker::readList(bool byCode) {
  return OpenPickerList(ctx().paths.MainMdbPath, spec_.table, byCode ? u"CODE"_s : u"NAME"_s);
}

// Serves the radio buttons, F5 and the return to the window alike, so it checks the button itself.
// If the read throws, showList is not reached and the old rows stay, while the search boxes still
// switch.
void CodePicker::setMode(bool byCode) {
  OptionSort[byCode ? 0 : 1]->setChecked(true);
  runReported([&] { showList(readList(byCode)); });
  FrameCode->setVisible(byCode);
  FrameName->setVisible(!byCode);
  QLineEdit* box = byCode ? static_cast<QLineEdit*>(MyMaskEdBox) : MyText;
  box->setFocus(Qt::OtherFocusReason);
  SelectAllText(box);
}

// Only a code key goes through pickerSearchKey, with padding as the spec says; a name is searched
// as typed.
int CodePicker::findRow(bool byCode) {
  const QString key = byCode ? pickerSearchKey(MyMaskEdBox->displayText(), spec_.padKey) : MyText->text();
  return FindAtOrAfter(ctx().paths.MainMdbPath, spec_.table, byCode ? u"CODE"_s : u"NAME"_s, key,
                       DataList->recordset());
}

void CodePicker::FindCode() {
  if (DataList->rowCount() == 0) return;
  int row = -1;
  // A failed or fruitless search leaves the current row and the focus where they were.
  if (!runReported([&] { row = findRow(sortsByCode()); }) || row < 0) return;
  makeCurrent(row);
  // With the focus on the grid, a second Enter chooses the row just found: the first goes from the
  // search box to FindCode, the next from the grid to ChooseCode.
  DBGridList->setFocus(Qt::OtherFocusReason);
}

void CodePicker::writeChoice(Recordset& row) {
  WritePick(row.text(u"CODE"_s), row.text(u"NAME"_s), this);
  // An empty class does not overwrite PickedHatakh, which then keeps the value it had.
  if (spec_.readsHatakh && !row.text(u"Hatakh"_s).isEmpty()) ctx().pick.PickedHatakh = row.text(u"Hatakh"_s);
}

void CodePicker::ChooseCode() {
  if (DataList->rowCount() == 0) return;
  const int row = currentRow();
  // With no current row the first one is taken. The choice is written before close(), because
  // closing moves on to the pick box.
  writeChoice(DataList->recordsetAt(row < 0 ? 0 : row));
  close();
}

void CodePicker::activated() {
  // Coming back re-reads the list in its order and stands on the start row.
  setMode(sortsByCode());
  // Without a start row the list stays on its first row, where setMode has put it. The same holds
  // when the loop below does not find the start row, for example because it was deleted meanwhile.
  if (!startRowId_.isValid()) return;
  const Recordset& rows = DataList->recordset();
  const int column = rows.fieldIndex(u"rowid"_s);
  for (int i = 0; i < rows.recordCount(); ++i)
    if (rows.rows().at(i).at(column) == startRowId_) {
      makeCurrent(i);
      return;
    }
}

bool CodePicker::event(QEvent* event) {
  // Runs at each activation, the first one included, and the event still goes on to the base
  // class.
  if (event->type() == QEvent::WindowActivate) activated();
  return PickerForm::event(event);
}

// Returning true keeps the key from the child widget. Enter is taken only from the grid and the
// two search boxes; on other widgets it goes its usual way.
bool CodePicker::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_Escape:
      close();
      return true;
    case Qt::Key_F5:
      setMode(!sortsByCode());
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (watched == DBGridList) {
        ChooseCode();
        return true;
      }
      if (watched == MyMaskEdBox || watched == MyText) {
        FindCode();
        return true;
      }
      return false;
    default:
      return false;
  }
}

// The filter sits on the children only, so Esc and F5 are handled again here for keys that reach
// the window itself.
void CodePicker::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  if (event->key() == Qt::Key_F5) {
    setMode(!sortsByCode());
    return;
  }
  PickerForm::keyPressEvent(event);
}

void CodePicker::closeEvent(QCloseEvent* event) {
  // Runs on each way out, a choice as well as a cancel, since all of them end in close().
  FocusPickBox(this);
  event->accept();
}

// --- The six table pickers -----------------------------------------------------------------

FormSogTik::FormSogTik(QWidget* parent)
    : CodePicker(tableSpec(u"FormSogTik"_s, u"SOGTIK"_s, false, u"טבלת קודים"_s, u"סוגי תיק"_s), parent) {}
FormSogHoz::FormSogHoz(QWidget* parent) : CodePicker(tableSpec(u"FormSogHoz"_s, u"SOGBITHZLP"_s), parent) {}
FormSogMish::FormSogMish(QWidget* parent)
    : CodePicker(tableSpec(u"FormSogMish"_s, u"SOGBITMISHPT"_s), parent) {}
FormSogTikMish::FormSogTikMish(QWidget* parent)
    : CodePicker(tableSpec(u"FormSogTikMish"_s, u"SOGTIKBITMISHPT"_s), parent) {}
FormSogBank::FormSogBank(QWidget* parent)
    : CodePicker(tableSpec(u"FormSogBank"_s, u"SOGBANK"_s, true, u"קודי בנק"_s), parent) {}
FormSogKeren::FormSogKeren(QWidget* parent)
    : CodePicker(
          [] {
            // The spec must be complete before the base constructor runs, so a lambda builds it in
            // the initializer.
            CodePickerSpec spec = tableSpec(u"FormSogKeren"_s, u"SOGKEREN"_s);
            spec.readsHatakh = true;
            return spec;
          }(),
          parent) {}

FormSogTvltBnk::FormSogTvltBnk(QWidget* parent)
    : CodePicker(
          [] {
            CodePickerSpec spec =
                tableSpec(u"FormSogTvltBnk"_s, u"TAVLATBANK"_s, true, u"טבלאות בנק"_s, u"טבלאות בנק"_s);
            // CODE stays among the columns though CODEHOZLP leads: sorting, searching and the
            // choice all work on CODE.
            spec.columns = {{u"CODEHOZLP"_s, u"קוד הוצל\"פ"_s, {}},
                            {u"NAME"_s, u"תאור"_s, {}},
                            {u"CODE"_s, u"קוד"_s, {}}};
            return spec;
          }(),
          parent) {}

// --- The action-code picker ----------------------------------------------------------------

namespace {
// `table` is left empty on purpose of the constructor's check, so nothing is read until
// setListQuery; listTable only names the table in the notice of an empty list.
CodePickerSpec actionSpec() {
  CodePickerSpec spec;
  spec.objectName = u"FormSogPeola"_s;
  spec.listTable = u"SOGPEOLA"_s;
  spec.windowCaption = u"טבלת קודים"_s;
  spec.codeMask = u"###"_s;
  spec.codeFormat = u"000"_s;
  spec.columns = {{u"HATAKH"_s, u"חתך"_s, {}},
                  {u"CODE"_s, u"קוד"_s, {}},
                  {u"NAME"_s, u"תאור"_s, {}},
                  {u"AUTOSCOM"_s, u"סכום אוטומטי"_s, {}},
                  {u"HOVA_ZCOT"_s, u"ח/ז"_s, {}}};
  return spec;
}
}  // namespace

FormSogPeola::FormSogPeola(QWidget* parent) : CodePicker(actionSpec(), parent) {}

// `sql` serves this first read only. Later reads build their statement with ActionListSql, so
// `params` must fit that one too.
void FormSogPeola::setListQuery(const QString& path, const QString& sql, const QVariantList& params) {
  path_ = path;
  params_ = params;
  // Returns to code order by hand, as setMode would read the list through readList instead of
  // `sql`.
  OptionSort[0]->setChecked(true);
  FrameCode->show();
  FrameName->hide();
  runReported([&] { showList(OpenQuery(path, sql, params)); });
}

void FormSogPeola::setGridCaption(const QString& caption) {
  auto* label = findChild<QLabel*>(u"DBGridListCaption"_s);
  label->setText(caption);
  label->setVisible(!caption.isEmpty());
}

// ActionListSql is passed the opposite flag: true asks for the order by name.
Recordset FormSogPeola::readList(bool byCode) { return OpenQuery(path_, ActionListSql(!byCode), params_); }

// Searches the rows already in the grid and does not go back to the database.
int FormSogPeola::findRow(bool byCode) {
  return byCode ? FindActionCode(DataList->recordset(), MyMaskEdBox->displayText())
                : FindActionName(DataList->recordset(), MyText->text());
}

void FormSogPeola::writeChoice(Recordset& row) {
  const ActionChoice choice = actionChoiceOf(row);
  WritePick(choice.code, choice.name, this);
  // The sum, the caption and the two further picks concern FormPeolot only; another calling form
  // gets just the code and name.
  if (!PvsForm || PvsForm->objectName() != u"FormPeolot"_s) return;
  OfferDefaultSum(PvsForm->findChild<QLineEdit*>(u"MyText(0)"_s), readBoxNumber(choice.autoScom).value);
  if (auto* label = PvsForm->findChild<QLabel*>(u"LabelHovaZcot"_s)) label->setText(choice.hovaZcotCaption);
  ctx().pick.PickedHovaZcot = choice.hovaZcot;
  ctx().pick.PickedHatakh = choice.hatakh;
}

}  // namespace gvia
