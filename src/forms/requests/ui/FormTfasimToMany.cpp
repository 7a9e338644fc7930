/*
 * Builds a list of files with their debtors from a set of filters and starts one chosen request
 * form over that list. The constructor lays out the filter groups, the list and the document
 * options, makes the local table TOFIS_TO_MANY when it is absent and shows the rows it holds.
 * Filtering gathers the controls into a TofisFilter, has the table filled and redraws the grid
 * from it, so the table is the source and the grid a view. Producing opens the chosen document's
 * form, starts it and leaves the run's settings in ctx().requests, which closing the window
 * clears.
 */
#include "forms/requests/ui/FormTfasimToMany.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "clients/ui/FormIndexLakoh.h"
#include "core/context/AppContext.h"
#include "core/data/SchemaHelpers.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/ReportError.h"
#include "forms/requests/ui/FormTofisZoci3.h"
#include "forms/requests/ui/RequestForms.h"
#include "schema/builders/LocalTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The entries of documents() hold instantiations of this template, so a form named there must
// derive from RequestForm for the return to convert. raise() and activateWindow() matter when the
// form is already visible, as show() alone would not bring it to the front.
template <class Form>
RequestForm* showForm() {
  Form* form = formInstance<Form>();
  form->show();
  form->raise();
  form->activateWindow();
  return form;
}

// Puts captions and boxes in one frame, so that updateGroups() can hide a whole filter with a
// single setVisible call. The boxes arrive as children of the window and move to the frame, which
// owns them from then on; the TextHoz pointers stay valid.
QFrame* boxFrame(QWidget* parent, const QList<std::pair<QString, QLineEdit*>>& boxes) {
  auto* frame = new QFrame(parent);
  auto* row = new QHBoxLayout(frame);
  row->setContentsMargins(0, 0, 0, 0);
  for (const auto& [caption, box] : boxes) {
    row->addWidget(new QLabel(caption, frame));
    box->setParent(frame);
    row->addWidget(box);
  }
  row->addStretch(1);
  return frame;
}

// The option of a group that is selected is red, the other in the usual colour.
void paintChoice(QRadioButton* const* options, int count) {
  // Each option is restyled on every call, so the one that has just lost the selection goes back
  // to an empty style sheet.
  for (int i = 0; i < count; ++i)
    options[i]->setStyleSheet(options[i]->isChecked() ? u"color: red"_s : QString());
}

}  // namespace

// The list is built on the first call and shared afterwards. The index is a key and not a
// position: 17 is the fifth entry. The same number is the subscript into OptionTofis, which
// eventFilter() scans up to 24, and the value ChooseDoc() looks for, so it must be unique and
// below 25.
const QList<FormTfasimToMany::Document>& FormTfasimToMany::documents() {
  static const QList<Document> list{
      {4, u"בקשת זוכה - 1"_s, showForm<FormTofisZoci1>},
      {5, u"בקשת זוכה - 2"_s, showForm<FormTofisZoci2>},
      {6, u"בקשת זוכה לנקיטת הליכים מבצעיים"_s, showForm<FormTofisNHM>},
      {7, u"בקשת זוכה לפעולות כספיות"_s, showForm<FormTofisPeolotKspeot>},
      {17, u"בקשת זוכה - 3"_s, showForm<FormTofisZoci3>},
      {18, u"בקשת זוכה - 4"_s, showForm<FormTofisZoci4>},
      {8, u"בקשת חייב - 1"_s, showForm<FormTofisHiav1>},
      {9, u"בקשת חייב - 2"_s, showForm<FormTofisHiav2>},
      {10, u"בקשת צד ג'"_s, showForm<FormTofisTsdGml>},
      {11, u"תגובה/הודעה"_s, showForm<FormTofisHodaTgova>},
      {16, u"בקשת זוכה למימוש כספים"_s, showForm<FormTofisMimoshKsf>},
  };
  return list;
}

FormTfasimToMany::FormTfasimToMany(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormTfasimToMany"_s);
  setWindowTitle(u"טפסי הוצל\"פ לפי חתכים"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* note = new QLabel(u" * לפני ההפקה נא לוודות שיעד ההדפסה בשיטה - 2 לקובץ PDF"_s, this);
  note->setObjectName(u"LabelPdfNote"_s);
  note->setStyleSheet(u"color: red"_s);
  layout->addWidget(note);

  auto* columns = new QHBoxLayout;
  auto* filters = new QVBoxLayout;
  columns->addLayout(filters, 1);
  layout->addLayout(columns, 1);

  // Starting text, greatest length and direction of TextHoz by subscript: 0-1 the file range, 2-3
  // the debtor number range, 4 the creditor's ID, 5-6 the creditor's last and first name, 7-8 the
  // debtor's last and first name, 9 the debtor's ID. The frames below and filter() use the same
  // subscripts, so a row can't be moved here alone.
  const struct {
    QString text;
    int length;
    bool english;
  } boxes[10] = {{u"000001"_s, 6, true}, {u"999999"_s, 6, true}, {u"01"_s, 2, true}, {u"99"_s, 2, true},
                 {u"0"_s, 9, true},      {QString(), 15, false}, {QString(), 15, false}, {QString(), 15, false},
                 {QString(), 15, false}, {u"0"_s, 9, true}};
  for (int i = 0; i < 10; ++i) {
    TextHoz[i] = new QLineEdit(boxes[i].text, this);
    TextHoz[i]->setObjectName(u"TextHoz(%1)"_s.arg(i));
    TextHoz[i]->setMaxLength(boxes[i].length);
    TextHoz[i]->setAlignment(Qt::AlignRight);
    if (boxes[i].english) TextHoz[i]->setLayoutDirection(Qt::LeftToRight);
    TextHoz[i]->installEventFilter(this);
  }
  // Typing a "from" number copies it into its "to" box.
  connect(TextHoz[0], &QLineEdit::textEdited, TextHoz[1], &QLineEdit::setText);
  // textEdited comes from the user's typing and not from setText, so one copy does not set off
  // another. The "to" box can still be changed afterwards: typing 02 in "from" gives 02 to 02,
  // then 05 in "to" gives 02 to 05, until "from" is typed in again.
  connect(TextHoz[2], &QLineEdit::textEdited, TextHoz[3], &QLineEdit::setText);
  for (int i = 0; i < 4; ++i) {
    // The pattern is as long as the box allows: six digits for the file numbers in boxes 0 and 1,
    // two for the debtor numbers in 2 and 3. The lambda captures it and i by value because both
    // are gone once the loop ends.
    const QString pattern = i < 2 ? u"000000"_s : u"00"_s;
    connect(TextHoz[i], &QLineEdit::editingFinished, this, [this, i, pattern] { CheckNumberField(TextHoz[i], pattern); });
  }

  // The client.
  auto* lakoh = new QGroupBox(u"לפי לקוח"_s, this);
  auto* lakohRows = new QHBoxLayout(lakoh);
  OptionLakoh[0] = new QRadioButton(u"כל הלקוחות"_s, lakoh);
  OptionLakoh[1] = new QRadioButton(u"לקוח מסוים :"_s, lakoh);
  FrameLakoh = new QFrame(lakoh);
  FrameLakoh->setObjectName(u"FrameLakoh"_s);
  auto* lakohFrame = new QHBoxLayout(FrameLakoh);
  lakohFrame->setContentsMargins(0, 0, 0, 0);
  CmdLakoh = new QPushButton(u"בחר לקוח"_s, FrameLakoh);
  CmdLakoh->setObjectName(u"CmdLakoh"_s);
  LabelLakoh = new QLabel(u"000000"_s, FrameLakoh);
  LabelLakoh->setObjectName(u"LabelLakoh"_s);
  LabelLakohName = new QLabel(FrameLakoh);
  LabelLakohName->setObjectName(u"LabelLakohName"_s);
  lakohFrame->addWidget(CmdLakoh);
  lakohFrame->addWidget(LabelLakoh);
  lakohFrame->addWidget(LabelLakohName, 1);
  lakohRows->addWidget(OptionLakoh[0]);
  lakohRows->addWidget(OptionLakoh[1]);
  lakohRows->addWidget(FrameLakoh, 1);
  filters->addWidget(lakoh);
  // The table name, the function and the window to return to are set before the picker is shown.
  // filter() takes the client number from the text of LabelLakoh, so a choice counts only once it
  // stands in that label.
  connect(CmdLakoh, &QPushButton::clicked, this, [this] {
    ctx().pick.LakohTableName = u"LAKOH"_s;
    FormIndexLakoh* picker = formInstance<FormIndexLakoh>();
    picker->LakohFunction = u"ReportTikim"_s;
    picker->PvsForm = this;
    picker->show();
    picker->raise();
  });

  // The range of files, always applied.
  auto* range = new QGroupBox(u"לפי טווח תיקים"_s, this);
  auto* rangeRow = new QHBoxLayout(range);
  rangeRow->addWidget(boxFrame(range, {{u"מ-מספר תיק :"_s, TextHoz[0]}, {u"עד-מספר תיק :"_s, TextHoz[1]}}));
  filters->addWidget(range);

  // The creditors.
  auto* zocim = new QGroupBox(u"לפי זוכים"_s, this);
  auto* zocimRows = new QGridLayout(zocim);
  OptionZocim[0] = new QRadioButton(u"כל הזוכים"_s, zocim);
  OptionZocim[1] = new QRadioButton(u"זוכים לפי :"_s, zocim);
  // Radio buttons exclude each other among children of the same parent. This extra widget keeps
  // the "by" options apart from OptionZocim; directly in the group box, choosing a "by" option
  // would uncheck "creditors by".
  zociChoices_ = new QWidget(zocim);
  auto* zociChoiceRow = new QHBoxLayout(zociChoices_);
  zociChoiceRow->setContentsMargins(0, 0, 0, 0);
  const QString zociBy[3] = {u"ת.ז."_s, u"שם"_s, u"מסומן ב X"_s};
  for (int i = 0; i < 3; ++i) {
    OptionZociBy[i] = new QRadioButton(zociBy[i], zociChoices_);
    OptionZociBy[i]->setObjectName(u"OptionZociBy(%1)"_s.arg(i));
    zociChoiceRow->addWidget(OptionZociBy[i]);
  }
  FrameZociId = boxFrame(zociChoices_, {{u"מספר ת.ז. :"_s, TextHoz[4]}});
  FrameZociName = boxFrame(zociChoices_, {{u"שם משפחה :"_s, TextHoz[5]}, {u"שם פרטי :"_s, TextHoz[6]}});
  zociChoiceRow->addWidget(FrameZociId);
  zociChoiceRow->addWidget(FrameZociName);
  zociChoiceRow->addStretch(1);
  zocimRows->addWidget(OptionZocim[0], 0, 0);
  zocimRows->addWidget(OptionZocim[1], 0, 1);
  zocimRows->addWidget(zociChoices_, 1, 0, 1, 3);
  filters->addWidget(zocim);

  // The debtors.
  auto* hiavim = new QGroupBox(u"לפי חייבים"_s, this);
  auto* hiavimRows = new QGridLayout(hiavim);
  OptionHiavim[0] = new QRadioButton(u"כל החייבים"_s, hiavim);
  OptionHiavim[1] = new QRadioButton(u"חייבים לפי :"_s, hiavim);
  // A separate parent again, so that the four "by" options form their own exclusive set and can be
  // hidden together.
  hiavChoices_ = new QWidget(hiavim);
  auto* hiavChoiceRow = new QHBoxLayout(hiavChoices_);
  hiavChoiceRow->setContentsMargins(0, 0, 0, 0);
  const QString hiavBy[4] = {u"מס' חייב"_s, u"ת.ז."_s, u"שם"_s, u"מסומן ב X"_s};
  for (int i = 0; i < 4; ++i) {
    OptionHiavBy[i] = new QRadioButton(hiavBy[i], hiavChoices_);
    OptionHiavBy[i]->setObjectName(u"OptionHiavBy(%1)"_s.arg(i));
    hiavChoiceRow->addWidget(OptionHiavBy[i]);
  }
  FrameNumintik = boxFrame(hiavChoices_, {{u"מ-מספר חייב :"_s, TextHoz[2]}, {u"עד-מספר חייב :"_s, TextHoz[3]}});
  FrameHiavId = boxFrame(hiavChoices_, {{u"מספר ת.ז. :"_s, TextHoz[9]}});
  FrameHiavName = boxFrame(hiavChoices_, {{u"שם משפחה :"_s, TextHoz[7]}, {u"שם פרטי :"_s, TextHoz[8]}});
  hiavChoiceRow->addWidget(FrameNumintik);
  hiavChoiceRow->addWidget(FrameHiavId);
  hiavChoiceRow->addWidget(FrameHiavName);
  hiavChoiceRow->addStretch(1);
  hiavimRows->addWidget(OptionHiavim[0], 0, 0);
  hiavimRows->addWidget(OptionHiavim[1], 0, 1);
  hiavimRows->addWidget(hiavChoices_, 1, 0, 1, 3);
  filters->addWidget(hiavim);

  CmdFilter = new QPushButton(u"סנן תיקים >>"_s, this);
  CmdFilter->setObjectName(u"CmdFilter"_s);
  filters->addWidget(CmdFilter);
  filters->addStretch(1);

  // This must come after all the frames are created, because updateGroups() uses every one of
  // them. The first option of a group is checked before its signals are connected, so nothing runs
  // during the loop, and the explicit call near the end of the constructor sets the first state.
  const struct {
    QRadioButton* const* options;
    int count;
  } groups[] = {{OptionLakoh, 2}, {OptionZocim, 2}, {OptionZociBy, 3}, {OptionHiavim, 2}, {OptionHiavBy, 4}};
  for (const auto& g : groups) {
    g.options[0]->setChecked(true);
    for (int i = 0; i < g.count; ++i) connect(g.options[i], &QRadioButton::toggled, this, [this] { updateGroups(); });
  }
  OptionLakoh[0]->setObjectName(u"OptionLakoh(0)"_s);
  OptionLakoh[1]->setObjectName(u"OptionLakoh(1)"_s);
  OptionZocim[0]->setObjectName(u"OptionZocim(0)"_s);
  OptionZocim[1]->setObjectName(u"OptionZocim(1)"_s);
  OptionHiavim[0]->setObjectName(u"OptionHiavim(0)"_s);
  OptionHiavim[1]->setObjectName(u"OptionHiavim(1)"_s);

  // The list.
  auto* listBox = new QGroupBox(u"רשימת תיקים להפקת טופס"_s, this);
  auto* listRows = new QVBoxLayout(listBox);
  LabelCount = new QLabel(listBox);
  LabelCount->setObjectName(u"LabelCount"_s);
  DBGridTikHiav = new QTableWidget(0, 2, listBox);
  DBGridTikHiav->setObjectName(u"DBGridTikHiav"_s);
  DBGridTikHiav->setHorizontalHeaderLabels({u"חייב"_s, u"תיק"_s});
  SetUpReadOnlyGrid(DBGridTikHiav);
  DBGridTikHiav->verticalHeader()->hide();
  CmdDelRow = new QPushButton(u"מחק שורה"_s, listBox);
  CmdDelRow->setObjectName(u"CmdDelRow"_s);
  CmdDelAll = new QPushButton(u"מחק הכל"_s, listBox);
  CmdDelAll->setObjectName(u"CmdDelAll"_s);
  auto* listButtons = new QHBoxLayout;
  listButtons->addWidget(CmdDelRow);
  listButtons->addWidget(CmdDelAll);
  listRows->addWidget(LabelCount);
  listRows->addWidget(DBGridTikHiav, 1);
  listRows->addLayout(listButtons);
  columns->addWidget(listBox, 1);

  // The document and the production.
  auto* chooser = new QGroupBox(u"בחר טופס "_s, this);
  auto* chooserRows = new QGridLayout(chooser);
  // Document numbers by row of the chooser. Each needs an entry in documents(), since the search
  // result below is used without a test for "not found".
  const QList<QList<int>> bands{{4, 5, 6, 7}, {17, 18, 8, 9}, {10, 11, 16}};
  int row = 0;
  for (const QList<int>& band : bands) {
    int column = 0;
    for (int index : band) {
      const auto doc = std::find_if(documents().cbegin(), documents().cend(),
                                    [index](const Document& d) { return d.index == index; });
      auto* option = new QRadioButton(doc->caption, chooser);
      option->setObjectName(u"OptionTofis(%1)"_s.arg(index));
      QFont f(u"Tahoma"_s, 9);
      f.setBold(true);
      option->setFont(f);
      option->setStyleSheet(u"color: blue"_s);
      option->installEventFilter(this);
      connect(option, &QRadioButton::clicked, this, [this, index] { chosenDoc = index; });
      OptionTofis[index] = option;
      chooserRows->addWidget(option, row, column++);
    }
    ++row;
    // Bands and rules take alternate grid rows: the bands land on rows 0, 2 and 4, the rules on 1
    // and 3. After the third band row is 5, so no rule follows it. A fourth band would need a
    // higher limit to keep its rule.
    if (row < 5) {
      auto* rule = new QFrame(chooser);
      rule->setFrameShape(QFrame::HLine);
      chooserRows->addWidget(rule, row++, 0, 1, 4);
    }
  }
  // setChecked does not emit clicked, so chosenDoc is not written here; its initial value has to
  // agree with this 4.
  OptionTofis[4]->setChecked(true);
  layout->addWidget(chooser);

  auto* produceRow = new QHBoxLayout;
  produceRow->addWidget(new QLabel(u"שניות המתנה לפני כל טופס :"_s, this));
  TextSeconds = new QSpinBox(this);
  TextSeconds->setObjectName(u"TextSeconds"_s);
  TextSeconds->setRange(0, 600);
  TextSeconds->setValue(5);
  produceRow->addWidget(TextSeconds);
  produceRow->addStretch(1);
  CmdProduce = new QPushButton(u"הפק טופס לרשימה"_s, this);
  CmdProduce->setObjectName(u"CmdProduce"_s);
  produceRow->addWidget(CmdProduce);
  layout->addLayout(produceRow);

  connect(CmdFilter, &QPushButton::clicked, this, &FormTfasimToMany::CmdFilter_Click);
  connect(CmdDelRow, &QPushButton::clicked, this, &FormTfasimToMany::CmdDelRow_Click);
  connect(CmdDelAll, &QPushButton::clicked, this, &FormTfasimToMany::CmdDelAll_Click);
  connect(CmdProduce, &QPushButton::clicked, this, &FormTfasimToMany::CmdProduce_Click);

  updateGroups();
  // Rows already in the table appear as soon as the window is built, before any filtering.
  runReported([this] {
    if (!TableExists(ctx().paths.LocalMdbPath, u"TOFIS_TO_MANY"_s)) BuildTofisToMany();
    showList();
  });
  resize(980, 620);
}

// Derives all visibility from the radio buttons and keeps no state of its own, so it may run in
// any order and more than once; one change of selection calls it twice, for the option turned off
// and the one turned on. The "marked with X" options match no frame, so with them the text boxes
// are all hidden.
void FormTfasimToMany::updateGroups() {
  FrameLakoh->setVisible(OptionLakoh[1]->isChecked());
  zociChoices_->setVisible(OptionZocim[1]->isChecked());
  FrameZociId->setVisible(OptionZociBy[0]->isChecked());
  FrameZociName->setVisible(OptionZociBy[1]->isChecked());
  hiavChoices_->setVisible(OptionHiavim[1]->isChecked());
  FrameNumintik->setVisible(OptionHiavBy[0]->isChecked());
  FrameHiavId->setVisible(OptionHiavBy[1]->isChecked());
  FrameHiavName->setVisible(OptionHiavBy[2]->isChecked());
  paintChoice(OptionLakoh, 2);
  paintChoice(OptionZocim, 2);
  paintChoice(OptionHiavim, 2);
}

// Takes a snapshot of the controls. The file range is always copied, while a group left on "all"
// is not written and keeps the defaults of TofisFilter.
TofisFilter FormTfasimToMany::filter() const {
  using By = TofisFilter::By;
  TofisFilter f;
  f.fromTik = TextHoz[0]->text();
  f.toTik = TextHoz[1]->text();
  // A client chosen as the filter without a client picked filters on client "000000".
  if (OptionLakoh[1]->isChecked()) f.lakohNum = LabelLakoh->text();
  if (OptionZocim[1]->isChecked()) {
    // The choice goes in f.zocim and the three texts go along whichever it is: with "name"
    // selected, the ID box's starting "0" is still copied to zociId.
    f.zocim = OptionZociBy[0]->isChecked() ? By::Id : OptionZociBy[1]->isChecked() ? By::Name : By::Marked;
    f.zociId = TextHoz[4]->text();
    f.zociLName = TextHoz[5]->text();
    f.zociFName = TextHoz[6]->text();
  }
  if (OptionHiavim[1]->isChecked()) {
    // The debtors have one choice more than the creditors, the number range, so here option 0 is
    // Number and the ID moves to option 1.
    f.hiavim = OptionHiavBy[0]->isChecked()   ? By::Number
               : OptionHiavBy[1]->isChecked() ? By::Id
               : OptionHiavBy[2]->isChecked() ? By::Name
                                              : By::Marked;
    f.fromHiav = TextHoz[2]->text();
    f.toHiav = TextHoz[3]->text();
    f.hiavId = TextHoz[9]->text();
    f.hiavLName = TextHoz[7]->text();
    f.hiavFName = TextHoz[8]->text();
  }
  return f;
}

// Redraws the grid and the count from the table, so whatever changes the table must call this
// afterwards. Column 0 is the debtor and column 1 the file.
void FormTfasimToMany::showList() {
  const QList<TofisListRow> rows = TofisToManyRows();
  DBGridTikHiav->setRowCount(int(rows.size()));
  for (int i = 0; i < rows.size(); ++i) {
    auto* hiav = new QTableWidgetItem(rows[i].hiav);
    // The table's row id travels hidden on the debtor cell; CmdDelRow_Click() reads it back from
    // column 0 to know which record to delete.
    hiav->setData(Qt::UserRole, rows[i].rowId);
    DBGridTikHiav->setItem(i, 0, hiav);
    DBGridTikHiav->setItem(i, 1, new QTableWidgetItem(rows[i].tik));
  }
  LabelCount->setText(u"תיקים להפקה סה'כ: "_s + QString::number(rows.size()));
}

void FormTfasimToMany::CmdFilter_Click() {
  runReported([this] {
    if (!TableExists(ctx().paths.LocalMdbPath, u"TOFIS_TO_MANY"_s)) {
      MsgBox(u"הטבלה TOFIS_TO_MANY לא קיימת בקוצץ הנתונים המקומי."_s);
      return;
    }
    // The table is filled first and then read back, so the grid shows what was really stored.
    FillTofisToMany(filter());
    showList();
  });
}

// Deletes the current row by its stored id, not by its place in the grid. With an empty list or no
// current row, where currentRow() is -1, nothing happens.
void FormTfasimToMany::CmdDelRow_Click() {
  const int row = DBGridTikHiav->currentRow();
  if (DBGridTikHiav->rowCount() == 0 || row < 0) return;
  runReported([&] {
    DeleteTofisToManyRow(DBGridTikHiav->item(row, 0)->data(Qt::UserRole).toLongLong());
    showList();
    // Keeps the selection in place so that rows can be deleted one after another. Deleting row 1
    // of 5 leaves the cursor on row 1, now the following record; deleting row 4 of 5 gives min(4,
    // 3), the new last row.
    if (DBGridTikHiav->rowCount() > 0) DBGridTikHiav->setCurrentCell(std::min(row, DBGridTikHiav->rowCount() - 1), 0);
  });
}

void FormTfasimToMany::CmdDelAll_Click() {
  runReported([this] {
    ClearTofisToMany();
    showList();
  });
}

// Opens the form of the document and returns it, or returns null for a number that documents()
// lacks, such as 12; the caller must test for that.
RequestForm* FormTfasimToMany::ChooseDoc(int myDoc) {
  for (const Document& doc : documents())
    if (doc.index == myDoc) return doc.show();
  return nullptr;
}

void FormTfasimToMany::CmdProduce_Click() {
  runReported([this] {
    // The table is asked and not the grid, so the decision rests on the rows as they are stored
    // now.
    if (TofisToManyRows().isEmpty()) {
      MsgBox(u"אין תיקים להדפסה! יש לבצע 'סנן תיקים'."_s);
      return;
    }
    RequestForm* form = ChooseDoc(chosenDoc);
    if (!form) return;
    // The form is started before the run's settings are written, so if either opening or starting
    // it throws, ctx().requests keeps its former value. The seconds are read at this moment;
    // changing the box later does not alter these settings.
    form->StartForList();
    // The list belongs to the form shown for it; no other form produces it.
    ctx().requests = RequestListState{true, TextSeconds->value(), form->objectName()};
  });
}

// Only the settings in ctx() are reset. The rows stay in TOFIS_TO_MANY and are shown again when
// the window is next built.
void FormTfasimToMany::closeEvent(QCloseEvent* event) {
  // A list that has not been produced does not outlive its window.
  ctx().requests = RequestListState{};
  QWidget::closeEvent(event);
}

// Serves two kinds of control: the document options, the only radio buttons the filter is
// installed on, and the TextHoz boxes. Returning true keeps the key from the control; everything
// else goes on to QWidget.
bool FormTfasimToMany::eventFilter(QObject* watched, QEvent* event) {
  if (auto* option = qobject_cast<QRadioButton*>(watched)) {
    // On these options red follows the keyboard focus and not the selection, unlike in
    // paintChoice(), so a checked option turns blue when the focus leaves it.
    if (event->type() == QEvent::FocusIn) option->setStyleSheet(u"color: red"_s);
    if (event->type() == QEvent::FocusOut) option->setStyleSheet(u"color: blue"_s);
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // setChecked emits no clicked signal, so the lambda that records the choice does not run
        // and chosenDoc has to be set here. The subscript where the option is found is its
        // document number.
        option->setChecked(true);
        for (int i = 0; i < 25; ++i)
          if (OptionTofis[i] == option) chosenDoc = i;
        return true;
      }
    }
  } else if (qobject_cast<QLineEdit*>(watched) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const int code = keyCodeOf(key->key(), key->modifiers());
    if (code == 13 || code == 38 || code == 40) {
      // The key is consumed here, so the box never handles Enter itself; its editingFinished, and
      // with it the number check, then comes from losing the focus.
      NextFieldByKey(code);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace gvia
