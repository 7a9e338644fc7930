/*
 * Fills a grid with the postal-code list and writes the row the user picks into two boxes of
 * another form. Open stores those boxes, seeds the search text and runs the look-up. Sorting
 * reloads the model and searching only moves the grid's current row; Choose then reads that row
 * and ends in close, where closeEvent gives the focus back. The two boxes are held as QPointer, so
 * they turn null when the calling form is destroyed, and they are tested before each write.
 */
#include "parties/ui/FormMikudList.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "core/input/KeyboardLayout.h"
#include "core/input/NumberText.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "parties/PostalCodes.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormMikudList::FormMikudList(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormMikudList"_s);
  setWindowTitle(u"רשימת מיקודים"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  auto* findRow = new QHBoxLayout;
  auto* findLabel = new QLabel(u"חפש שם עיר/ישוב :"_s, this);
  findLabel->setObjectName(u"Label2"_s);
  TextFind = new QLineEdit(this);
  TextFind->setObjectName(u"TextFind"_s);
  CmdFind = new QPushButton(u"חפש"_s, this);
  CmdFind->setObjectName(u"CmdFind"_s);
  findRow->addWidget(findLabel);
  findRow->addWidget(TextFind);
  findRow->addWidget(CmdFind);
  layout->addLayout(findRow);

  auto* sortRow = new QHBoxLayout;
  auto* sortLabel = new QLabel(u"מיין לפי :"_s, this);
  sortLabel->setObjectName(u"Label1"_s);
  ComboSort = new QComboBox(this);
  ComboSort->setObjectName(u"ComboSort"_s);
  ComboSort->addItems({u"מיקוד"_s, u"שם עיר/ישוב"_s});
  sortRow->addWidget(sortLabel);
  sortRow->addWidget(ComboSort);
  sortRow->addStretch();
  layout->addLayout(sortRow);

  DataMikud = new RecordsetModel({{u"ISHUV"_s, u"שם עיר/ישוב"_s, {}}, {u"MIKOD1"_s, u"מיקוד"_s, {}}}, this);
  DataMikud->setObjectName(u"DataMikud"_s);
  DBGridMikud = new QTableView(this);
  DBGridMikud->setObjectName(u"DBGridMikud"_s);
  DBGridMikud->setModel(DataMikud);
  SetUpReadOnlyGrid(DBGridMikud);
  DBGridMikud->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(DBGridMikud);

  auto* buttons = new QHBoxLayout;
  CmdOk = new QPushButton(u"אישור"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  for (QPushButton* b : {CmdFind, CmdOk, CmdCancel}) b->setAutoDefault(false);
  buttons->addWidget(CmdOk);
  buttons->addWidget(CmdCancel);
  layout->addLayout(buttons);

  TimerLoad = new QTimer(this);
  TimerLoad->setObjectName(u"TimerLoad"_s);
  TimerLoad->setInterval(100);
  TimerLoad->setSingleShot(true);
  // Open's CmdFind_Click puts the focus in the grid. This single shot, 100 ms after the
  // constructor starts it, moves the focus to the search text of a newly built window and selects
  // it for overtyping.
  connect(TimerLoad, &QTimer::timeout, this, [this] {
    TextFind->setFocus(Qt::OtherFocusReason);
    TextFind->selectAll();
  });

  connect(CmdFind, &QPushButton::clicked, this, &FormMikudList::CmdFind_Click);
  // A setText from Open fires this as well as typing does. lookUp leaves the focus alone, so
  // typing can go on while the grid follows.
  connect(TextFind, &QLineEdit::textChanged, this, &FormMikudList::lookUp);
  connect(ComboSort, &QComboBox::activated, this, &FormMikudList::ComboSort_Click);
  connect(DBGridMikud, &QTableView::doubleClicked, this, &FormMikudList::Choose);
  connect(CmdOk, &QPushButton::clicked, this, &FormMikudList::Choose);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  for (QWidget* child : {static_cast<QWidget*>(TextFind), static_cast<QWidget*>(ComboSort),
                         static_cast<QWidget*>(DBGridMikud)})
    child->installEventFilter(this);

  // Each load starts sorted by locality name.
  ComboSort->setCurrentIndex(1);
  // activated is emitted for a user's choice only, so setCurrentIndex alone would load nothing;
  // this call fills the grid.
  ComboSort_Click(1);
  TimerLoad->start();
}

// The boxes are set first because Choose and closeEvent work through them. CmdFind_Click repeats
// the look-up because setText emits no textChanged when the text is the same as before. Without a
// locality box the search text is empty.
FormMikudList* FormMikudList::Open(QLineEdit* mikudBox, QLineEdit* ishuvBox, const QPoint& place) {
  FormMikudList* list = formInstance<FormMikudList>();
  list->MyObjMikud = mikudBox;
  list->MyObjIshuv = ishuvBox;
  list->TextFind->setText(ishuvBox ? ishuvBox->text() : QString());
  list->CmdFind_Click();
  list->move(place);
  list->show();
  list->raise();
  list->activateWindow();
  return list;
}

// Gives -1 when the grid has no current cell; Choose then takes row 0.
int FormMikudList::currentRow() const {
  const QModelIndex index = DBGridMikud->currentIndex();
  return index.isValid() ? index.row() : -1;
}

// Item 0 asks PostalCodeList for the order by code, item 1 for the order by name; another value
// reloads nothing. After a load the first row becomes current, so an earlier choice of row is not
// kept.
void FormMikudList::ComboSort_Click(int item) {
  if (item == 0 || item == 1) {
    runReported([&] { DataMikud->setRecordset(PostalCodeList(item == 0)); });
    if (DataMikud->rowCount() > 0) DBGridMikud->setCurrentIndex(DataMikud->index(0, 0));
  }
  // The constructor calls this before the window is shown; the focus is then left to TimerLoad.
  if (isVisible()) {
    TextFind->setFocus(Qt::OtherFocusReason);
    TextFind->selectAll();
  }
}

// A failed search or a negative row leaves the current row where it was.
void FormMikudList::lookUp() {
  int row = -1;
  if (!runReported([&] { row = FindLocality(DataMikud->recordset(), TextFind->text()); }) ||
      row < 0)
    return;
  DBGridMikud->setCurrentIndex(DataMikud->index(row, 0));
  DBGridMikud->scrollTo(DataMikud->index(row, 0));
}

// The focus goes to the grid even when nothing was found, so a second Enter reaches the grid and
// chooses its current row.
void FormMikudList::CmdFind_Click() {
  lookUp();
  DBGridMikud->setFocus(Qt::OtherFocusReason);
}

void FormMikudList::Choose() {
  if (DataMikud->rowCount() > 0) {
    const int row = currentRow();
    const Recordset& list = DataMikud->recordsetAt(row < 0 ? 0 : row);
    const QVariant mikod = list.value(u"MIKOD1"_s);
    const QVariant ishuv = list.value(u"ISHUV"_s);
    // The code table file writes a locality without a code as zeros.
    const bool hasCode = !mikod.isNull() && leadingValue(mikod.toString().trimmed()) > 0;
    // A row without a name never counts as another city and leaves the locality box as it is.
    const bool hasIshuv = !ishuv.isNull() && !ishuv.toString().isEmpty();
    // A locality without a code in the list leaves the code box alone only while the box
    // belongs to that same locality: a code typed for another city is not kept beside it.
    const bool otherCity =
        hasIshuv && MyObjIshuv && MyObjIshuv->text().trimmed() != ishuv.toString().trimmed();
    // otherCity has to be worked out before the name is written below, or the two names would
    // always match. Example: the box holds חיפה and the chosen row is another locality with code
    // 0000000. leadingValue gives 0, so hasCode is false, otherCity is true and the code box is
    // emptied. Had the row been חיפה itself, the typed code would stay.
    if (MyObjMikud && (hasCode || otherCity)) {
      const QString code = hasCode ? postalCodeText(mikod) : QString();
      if (auto* masked = qobject_cast<MaskEdBox*>(MyObjMikud.data()))
        masked->setBoxText(code);
      else
        MyObjMikud->setText(code);
    }
    // The locality's name goes in whole, however short the box is for typing: a city box of 15
    // over a column of 20 never cuts "מודיעין-מכבים-רעות".
    if (MyObjIshuv && hasIshuv) ShowStoredText(MyObjIshuv, ishuv.toString().trimmed());
  }
  // An empty list writes nothing but still closes the window.
  close();
}

// Enter in the grid chooses, while in the search text or the sort box it searches. It returns true
// for Enter so that the child does not handle the key too; other events, the focus change
// included, go on to the child.
bool FormMikudList::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && watched == TextFind) LoadKeyboardLayout(kHebrewLayout);
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  if (watched == DBGridMikud)
    Choose();
  else
    CmdFind_Click();
  return true;
}

// The calling window is activated before its box gets the focus, because keyboard input goes to
// the active window. When the box is gone, the list just closes.
void FormMikudList::closeEvent(QCloseEvent* event) {
  if (MyObjMikud) {
    MyObjMikud->activateWindow();
    MyObjMikud->setFocus(Qt::OtherFocusReason);
    SelectAllText(MyObjMikud);
  }
  event->accept();
}

}  // namespace gvia
