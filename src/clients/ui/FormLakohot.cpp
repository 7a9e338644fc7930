/*
 * Shows the clients, or the phone book of contacts and clients, in one read-only grid that can be
 * sorted, searched and printed; phoneBook_ picks the texts, the query and the numbering. The sort
 * box builds sql_, and readList runs it to fill the grid, while printing runs the same query
 * again. Adding and updating go through the shared entry form, which gets this list as its opener
 * and calls showSaved after a save. Deleting is done here, and a short timer then puts the
 * selection back near the deleted row.
 */
#include "clients/ui/FormLakohot.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "clients/ClientFiles.h"
#include "clients/ClientReports.h"
#include "clients/PersonRecords.h"
#include "clients/ui/FormLakoh.h"
#include "core/data/DataAccess.h"
#include "core/data/RecordHelpers.h"
#include "core/input/KeyboardLayout.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"

namespace gvia {

using namespace Qt::StringLiterals;

LakohListForm::LakohListForm(bool phoneBook, QWidget* parent) : QWidget(parent), phoneBook_(phoneBook) {
  setObjectName(phoneBook ? u"FormPhoneBook"_s : u"FormLakohot"_s);
  setWindowTitle(phoneBook ? u"ספר טלפונים"_s : u"אינדקס לקוחות"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  auto* tools = new QHBoxLayout;
  const QString who = phoneBook ? u"איש קשר"_s : u"לקוח"_s;
  Toolbar1 = new QToolBar(this);
  Toolbar1->setObjectName(u"Toolbar1"_s);
  const QString captions1[3] = {u"הוספה"_s, u"עדכון"_s, u"מחיקה"_s};
  const QString tags1[3] = {u"Add"_s, u"Edit"_s, u"Del"_s};
  const QString tips1[3] = {u"הוסף "_s + who, u"עדכון "_s + who, u"מחיקת "_s + who};
  for (int i = 0; i < 3; ++i) {
    QAction* a = Toolbar1->addAction(captions1[i]);
    // The object name is the key by which button() finds the action; a changed tag here needs the
    // same change in the connections below.
    a->setObjectName(tags1[i]);
    a->setToolTip(tips1[i]);
  }
  Toolbar2 = new QToolBar(this);
  Toolbar2->setObjectName(u"Toolbar2"_s);
  QAction* print = Toolbar2->addAction(u"הדפסה"_s);
  print->setObjectName(u"Print"_s);
  print->setToolTip(u"הדפס רשימה"_s);
  QAction* closing = Toolbar2->addAction(u"יציאה"_s);
  closing->setObjectName(u"Close"_s);
  closing->setToolTip(u"סגור"_s);
  tools->addWidget(Toolbar1);
  tools->addWidget(Toolbar2);
  tools->addWidget(new QLabel(u"מיין לפי :"_s, this));
  ComboLakoh = new QComboBox(this);
  ComboLakoh->setObjectName(u"ComboLakoh"_s);
  ComboLakoh->addItems({u"מספר"_s, u"שם משפחה + שם פרטי"_s, u"מספר ת.ז."_s, u"עיר / ישוב"_s, u"מס' טלפון"_s});
  tools->addWidget(ComboLakoh);
  layout->addLayout(tools);

  auto* find = new QGroupBox(u"חפש לפי"_s, this);
  auto* findRow = new QHBoxLayout(find);
  const QString options[6] = {u"מספר"_s,      u"שם משפחה/חברה"_s, u"שם פרטי"_s,
                              u"מספר ת.ז."_s, u"עיר / ישוב"_s,    u"טלפון"_s};
  for (int i = 0; i < 6; ++i) {
    OptionFind[i] = new QRadioButton(options[i], find);
    OptionFind[i]->setObjectName(u"OptionFind(%1)"_s.arg(i));
    findRow->addWidget(OptionFind[i]);
    // Uses clicked, which setChecked does not emit, so optionClicked can check its button without
    // being called again.
    connect(OptionFind[i], &QRadioButton::clicked, this, [this, i] { optionClicked(i); });
  }
  findRow->addWidget(new QLabel(u"חפש את :"_s, find));
  TextFind = new QLineEdit(find);
  TextFind->setObjectName(u"TextFind"_s);
  findRow->addWidget(TextFind);
  CmdFind = new QPushButton(u"חפש"_s, find);
  CmdFind->setObjectName(u"CmdFind"_s);
  CmdFind->setAutoDefault(false);
  findRow->addWidget(CmdFind);
  layout->addWidget(find);

  GridCaption = new QLabel(this);
  GridCaption->setObjectName(u"DBGridLakohCaption"_s);
  layout->addWidget(GridCaption);
  DataLakoh = new RecordsetModel({{u"NUM"_s, u"מספר"_s, {}},
                                  {u"LNAME"_s, u"שם משפחה/חברה"_s, {}},
                                  {u"FNAME"_s, u"שם פרטי"_s, {}},
                                  {u"ID"_s, u"מספר ת.ז."_s, {}},
                                  {u"CITY"_s, u"עיר/ישוב"_s, {}},
                                  {u"TEL1"_s, u"טלפון"_s, {}}},
                                 this);
  DataLakoh->setObjectName(u"DataLakoh"_s);
  DBGridLakoh = new QTableView(this);
  DBGridLakoh->setObjectName(u"DBGridLakoh"_s);
  DBGridLakoh->setModel(DataLakoh);
  SetUpReadOnlyGrid(DBGridLakoh);
  layout->addWidget(DBGridLakoh);

  TimerPos = new QTimer(this);
  TimerPos->setObjectName(u"TimerPos"_s);
  TimerPos->setInterval(1);
  // QTimer repeats until stopped, hence the stop at the start. With five rows, deleting row 2
  // leaves four and gives min(2, 3) = 2; deleting the last, row 4, gives min(4, 3) = 3.
  connect(TimerPos, &QTimer::timeout, this, [this] {
    TimerPos->stop();
    // The row that followed the deleted one; after the last row, the new last row.
    if (DataLakoh->rowCount() > 0) makeCurrent(qMin(deletedRow_, DataLakoh->rowCount() - 1));
  });

  // Emitted for the user's choice only, so the setCurrentIndex below does not read the list a
  // second time. Choosing the entry already shown emits it too, which reads the list afresh.
  connect(ComboLakoh, &QComboBox::activated, this, [this] { ComboLakohClick(); });
  connect(CmdFind, &QPushButton::clicked, this, &LakohListForm::CmdFindClick);
  // The button's caption is also the state of the search: CmdFindClick starts over while it has
  // this text, so any edit of the text begins a new search.
  connect(TextFind, &QLineEdit::textChanged, this, [this] { CmdFind->setText(u"חפש"_s); });
  connect(TextFind, &QLineEdit::returnPressed, CmdFind, &QPushButton::click);
  connect(DBGridLakoh, &QTableView::doubleClicked, this, &LakohListForm::UpLakoh);
  connect(button(u"Add"_s), &QAction::triggered, this, &LakohListForm::AddLakoh);
  connect(button(u"Edit"_s), &QAction::triggered, this, &LakohListForm::UpLakoh);
  connect(button(u"Del"_s), &QAction::triggered, this, &LakohListForm::DelLakoh);
  connect(print, &QAction::triggered, this, &LakohListForm::PrintList);
  connect(closing, &QAction::triggered, this, &QWidget::close);
  FieldNavigation* navigation = FieldNavigation::Install(this);
  FieldNavigation::keepEnter(TextFind);
  // The layout is set each time the search box takes the focus: English for number, identity
  // number and telephone, Hebrew for the names and the city.
  connect(navigation, &FieldNavigation::gotFocus, this, [this](QWidget* field) {
    if (field != TextFind) return;
    const bool english =
        OptionFind[0]->isChecked() || OptionFind[3]->isChecked() || OptionFind[5]->isChecked();
    LoadKeyboardLayout(english ? kEnglishLayout : kHebrewLayout);
  });
  DBGridLakoh->installEventFilter(this);

  // Starts with search and sorting both by last name. The form is not visible yet, so neither call
  // moves the focus, and the list is read once, by ComboLakohClick.
  OptionFind[1]->setChecked(true);
  optionClicked(1);
  ComboLakoh->setCurrentIndex(1);
  ComboLakohClick();
  PlaceAtTopCentre(this);
}

QAction* LakohListForm::button(const QString& tag) const { return findChild<QAction*>(tag); }

int LakohListForm::currentRow() const {
  const QModelIndex index = DBGridLakoh->currentIndex();
  // Without a current row the result is -1, which UpLakoh and DelLakoh take as nothing to do.
  return index.isValid() ? index.row() : -1;
}

void LakohListForm::makeCurrent(int row) {
  // A row outside the list is ignored and the selection stays where it was.
  if (row < 0 || row >= DataLakoh->rowCount()) return;
  DBGridLakoh->setCurrentIndex(DataLakoh->index(row, 0));
  DBGridLakoh->scrollTo(DataLakoh->index(row, 0));
}

void LakohListForm::readList() {
  // If the query throws, setRecordset is not reached and the model keeps its earlier rows; the
  // count below then still fits what the grid shows. The first row becomes current after every
  // reading, so a caller that wants another one has to select it afterwards.
  runReported([&] { DataLakoh->setRecordset(OpenQuery(ctx().paths.MainMdbPath, sql_)); });
  if (DataLakoh->rowCount() > 0) makeCurrent(0);
  // The count follows every reading, also after a client is added or deleted.
  GridCaption->setText(
      (phoneBook_ ? u"רשימת אנשי קשר (כולל לקוחות) - סה'כ : "_s : u"רשימת לקוחות (בלבד) - סה'כ : "_s) +
      QString::number(DataLakoh->rowCount()));
}

void LakohListForm::ComboLakohClick() {
  // Kept in sql_ so that later readings and the printed list follow the same order.
  sql_ = LakohListSql(phoneBook_, ComboLakoh->currentIndex());
  readList();
  if (isVisible()) DBGridLakoh->setFocus(Qt::OtherFocusReason);
}

void LakohListForm::optionClicked(int option) {
  for (int i = 0; i < 6; ++i) {
    QFont font = OptionFind[i]->font();
    font.setBold(i == option);
    OptionFind[i]->setFont(font);
    OptionFind[i]->setStyleSheet(i == option ? u"color: blue;"_s : u"color: black;"_s);
  }
  // Needed for the call from the constructor, where no click has checked the button.
  OptionFind[option]->setChecked(true);
  if (isVisible()) {
    TextFind->setFocus(Qt::OtherFocusReason);
    TextFind->selectAll();
  }
}

void LakohListForm::CmdFindClick() {
  if (DataLakoh->rowCount() == 0) return;
  // The option's index is handed on as the field to search, with the last name as the fallback.
  int field = 1;
  for (int i = 0; i < 6; ++i)
    if (OptionFind[i]->isChecked()) field = i;
  // A new search passes -1 as its starting row; a continued one passes the current row. After a
  // hit in row 3 the next search is given 3, or 10 if the user has moved to row 10 in between.
  // When nothing is found, the selection and the caption stay as they are.
  const bool fresh = CmdFind->text() == u"חפש"_s;
  const int found =
      FindLakohListRow(DataLakoh->recordset(), field, TextFind->text(), fresh ? -1 : currentRow());
  if (found >= 0) {
    makeCurrent(found);
    if (fresh) CmdFind->setText(u"חפש הבא"_s);
  } else {
    MsgBox(u"חיפוש לא נמצא!"_s);
  }
  DBGridLakoh->setFocus(Qt::OtherFocusReason);
}

void LakohListForm::AddLakoh() {
  // Contacts and clients are numbered separately, so each list asks for its own next number. If
  // that fails, the entry form is not opened.
  QString next;
  if (!runReported([&] {
        next = phoneBook_ ? NextContactNum(ctx().paths.MainMdbPath) : NextLakohNum(ctx().paths.MainMdbPath);
      }))
    return;
  FormLakoh* form = formInstance<FormLakoh>();
  form->openToAdd(next);
  form->MyMaskEdBox[0]->setEnabled(true);
  form->PvsForm = this;
  // Title and kind are set after openToAdd, so they hold whatever it leaves behind. The kind must
  // be right before the user presses OK, because PutFields saves it; the form may still have the
  // one of the last person shown.
  form->setWindowTitle(phoneBook_ ? u"הוספת איש קשר"_s : u"הוספת לקוח"_s);
  form->LakohKind = phoneBook_ ? 1 : 0;
  form->show();
  form->raise();
  form->activateWindow();
}

void LakohListForm::UpLakoh() {
  const int row = currentRow();
  if (DataLakoh->rowCount() == 0 || row < 0) return;
  Recordset& current = DataLakoh->recordsetAt(row);
  FormLakoh* form = formInstance<FormLakoh>();
  form->PvsForm = this;
  form->setWindowTitle(phoneBook_ ? u"עדכון איש קשר"_s : u"עדכון לקוח"_s);
  form->openToUpdate(current);
  // The number tells which row the update writes, so it cannot be edited here. The kind is not set
  // either, as FormLakoh::GetFields takes it from the row.
  form->MyMaskEdBox[0]->setEnabled(false);
  form->show();
  form->raise();
  form->activateWindow();
}

void LakohListForm::DelLakoh() {
  const int row = currentRow();
  if (DataLakoh->rowCount() == 0 || row < 0) return;
  const QString num = DataLakoh->recordsetAt(row).text(u"NUM"_s);
  bool hasFiles = false;
  // Asked before the question to the user, so a client with files is refused at once; if the check
  // itself fails, nothing is deleted.
  if (!runReported([&] { hasFiles = PersonHasFiles(ctx().paths.MainMdbPath, kLakohTable, num); })) return;
  if (hasFiles) {
    MsgRtl(kLakohHasFiles, u"מחיקת לקוח"_s, msg::Critical);
    return;
  }
  // Noted before the list is read again, since readList moves the selection to the first row.
  deletedRow_ = row;
  if (StageAndShowMsg(u"האם את/ה בטוח שברצונך למחוק רשומה זו? ?"_s, msg::YesNo | msg::Question | msg::Rtl,
                      u"מחיקת רשומה"_s) != MsgYes)
    return;
  PersonDelete deleted = PersonDelete::NotFound;
  if (!runReported([&] { deleted = DeletePerson(ctx().paths.MainMdbPath, kLakohTable, num); })) return;
  // A file given to the client meanwhile at another workstation keeps it.
  if (deleted == PersonDelete::HasFiles) MsgRtl(kLakohHasFiles, u"מחיקת לקוח"_s, msg::Critical);
  // Also reached when the deletion was refused or the row was no longer found, so the grid shows
  // what the table now holds. The timer then replaces the first row, selected by readList, with
  // the one at deletedRow_.
  readList();
  TimerPos->start();
}

void LakohListForm::PrintList() {
  runReported([&] {
    // Queries the table again instead of printing the grid's rows, so changes saved since the last
    // reading are in the print. The sort named in the title fits, as the choice in the box and
    // sql_ change together.
    report::Report r(report::DataReportLakohot(), OpenQuery(ctx().paths.MainMdbPath, sql_));
    r.setCaption(u"Section4"_s, u"LabelDate"_s, ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));
    r.setCaption(u"Section4"_s, u"LabelTopTitle"_s, phoneBook_ ? u"אינדקס אנשי קשר"_s : u"אינדקס לקוחות"_s);
    r.setCaption(u"Section4"_s, u"LabelTitle"_s, u"ממוין לפי :"_s + ComboLakoh->currentText());
    ShowReport(std::move(r));
  });
}

void LakohListForm::showSaved(const QString& num) {
  // Read again first, because the saved person may be new or may have moved in the sort order.
  readList();
  const Recordset& rows = DataLakoh->recordset();
  const int column = rows.fieldIndex(u"NUM"_s);
  // Numbers are compared as text, so "12" does not match "000012". With no match, or no NUM
  // column, the first row stays selected.
  for (int i = 0; column >= 0 && i < rows.recordCount(); ++i)
    if (rows.rows().at(i).at(column).toString() == num) {
      makeCurrent(i);
      return;
    }
}

bool LakohListForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBGridLakoh && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      UpLakoh();
      // The key is consumed, so the grid does not handle it as well.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

FormLakohot* FormLakohot::OpenFromMain() {
  // Runs before the form is made, because the constructor already reads the list. A failure is
  // reported and the window still opens.
  runReported([] { FixLakohSimon2(); });
  FormLakohot* form = formInstance<FormLakohot>();
  form->show();
  form->raise();
  return form;
}

FormPhoneBook* FormPhoneBook::OpenFromMain() {
  // Comes first for the same reason as in the client list: making the form reads the rows at once.
  runReported([] { FixLakohSimon2(); });
  FormPhoneBook* form = formInstance<FormPhoneBook>();
  form->show();
  form->raise();
  return form;
}

}  // namespace gvia
