/*
 * Filters the attachment rows of AICOL by pairs of from and to bounds and flips the SIMON mark of
 * a single row in place. The constructor builds the bounds, the grid and the detail labels, then
 * wires the signals; the list stays empty until the filter button is pressed. That button turns
 * the bounds into a SentFilter, aicolSentQuery turns the filter into SQL, and the rows land in
 * rows_. The grid, the caption count, F9 and the details pane share that model and read its fields
 * by name, so a field renamed in the query breaks them.
 */
#include "comm/transmit/ui/FormAicolSend.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "comm/transmit/Attachments.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/input/CodeLookup.h"
#include "core/input/InputChecks.h"
#include "core/text/TextHelpers.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Joins last and first name from the row the callers' LIMIT 1 leaves. An empty recordset gives an
// empty string, and a null F_NAME adds no trailing space.
QString nameOf(const Recordset& r) {
  if (r.recordCount() == 0) return {};
  QString name = r.text(u"L_NAME"_s);
  if (!r.isNull(u"F_NAME"_s)) name += u' ' + r.text(u"F_NAME"_s);
  return name;
}

}  // namespace

FormAicolSend::FormAicolSend(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormAicolSend"_s);
  setWindowTitle(u"רשימת התיקים ששלחנו להם עיקולים"_s);
  setLayoutDirection(Qt::RightToLeft);
  resize(1000, 700);

  auto* filter = new QGroupBox(u"סנן לפי הערכים הבאים"_s, this);
  auto* grid = new QGridLayout(filter);
  const QString from[] = {u"מ-לשכה :"_s, u"מ-קובץ :"_s, u"מ- תיק :"_s, u"מ- חייב :"_s, u"מ- גורם :"_s, u"מ- תאריך :"_s};
  const QString to[] = {u"עד לשכה :"_s, u"עד קובץ :"_s, u"עד תיק :"_s, u"עד חייב :"_s, u"עד גורם :"_s, u"עד תאריך :"_s};
  // Pass 0 builds the lower bounds and pass 1 the upper ones. The labels go to grid columns 0 and
  // 2 and the fields to 1 and 3, so a pair shares one line.
  for (int i = 0; i < 2; ++i) {
    const QString n = QString::number(i);
    ComboLishka[i] = new QComboBox(filter);
    ComboLishka[i]->setObjectName(u"ComboLishka"_s + n);
    TypedCodeCombo(ComboLishka[i]);
    // The items run from 01 to 99, so an item's index is its code minus one; index 98 below stands
    // for office 99.
    for (int o = 1; o <= 99; ++o) ComboLishka[i]->addItem(QString::number(o).rightJustified(2, u'0'));
    TextFile[i] = new QLineEdit(i == 0 ? u"000"_s : u"999"_s, filter);
    TextFile[i]->setObjectName(u"TextFile"_s + n);
    TextFile[i]->setMaxLength(3);
    MaskEdBoxTik[i] = new MaskEdBox(filter);
    MaskEdBoxTik[i]->setObjectName(u"MaskEdBoxTik"_s + n);
    MaskEdBoxTik[i]->setMask(u"##-#####-##-#"_s);
    // The lowest and highest numbers the mask can show, so an untouched pair spans the whole
    // range.
    MaskEdBoxTik[i]->setBoxText(i == 0 ? u"00-00000-00-0"_s : u"99-99999-99-9"_s);
    MaskEdBoxTik[i]->setLayoutDirection(Qt::LeftToRight);
    TextHaiav[i] = new QLineEdit(i == 0 ? u"01"_s : u"99"_s, filter);
    TextHaiav[i]->setObjectName(u"TextHaiav"_s + n);
    TextHaiav[i]->setMaxLength(2);
    ComboGorim[i] = new QComboBox(filter);
    ComboGorim[i]->setObjectName(u"ComboGorim"_s + n);
    DTPickerSend[i] = new QDateEdit(i == 0 ? QDate(1900, 1, 1) : ctx().login.WorkDate, filter);
    DTPickerSend[i]->setObjectName(u"DTPickerSend"_s + n);
    DTPickerSend[i]->setDisplayFormat(u"dd/MM/yyyy"_s);
    // The check box starts unticked and reports only changes, so the dates have to be disabled
    // here to match it.
    DTPickerSend[i]->setEnabled(false);
    QWidget* fields[] = {ComboLishka[i], TextFile[i], MaskEdBoxTik[i], TextHaiav[i], ComboGorim[i], DTPickerSend[i]};
    for (int f = 0; f < 6; ++f) {
      grid->addWidget(new QLabel(i == 0 ? from[f] : to[f], filter), f, i * 2);
      grid->addWidget(fields[f], f, i * 2 + 1);
    }
  }
  CheckSendDate = new QCheckBox(u"להתייחס לת. שליחה "_s, filter);
  CheckSendDate->setObjectName(u"CheckSendDate"_s);
  grid->addWidget(CheckSendDate, 6, 0, 1, 2);
  CmdSortAicol = new QPushButton(u"סנן"_s, filter);
  CmdSortAicol->setObjectName(u"CmdSortAicol"_s);
  grid->addWidget(CmdSortAicol, 6, 3);

  // The third value of a column is its display format; the stored text keeps no dashes of its own.
  // The query must also return RID, which no column shows but ToggleCurrent needs to find the row
  // in the table.
  rows_ = new RecordsetModel({{u"SIMON"_s, u"נשלח"_s, {}},
                              {u"KOD_TO_DO"_s, u"גורם"_s, {}},
                              {u"H_NUM"_s, u"חייב"_s, {}},
                              {u"TIK_NUM"_s, u"תיק הוצל\"פ"_s, u"00-00000-00-0"_s},
                              {u"SEND_DATE"_s, u"ת. שליחה"_s, u"dd/MM/yyyy"_s},
                              {u"SIDURI_NUM"_s, u"סידורי"_s, {}},
                              {u"MIS"_s, u"מס' קובץ"_s, {}},
                              {u"LISHKA"_s, u"קוד לשכה"_s, {}},
                              {u"SCHUM"_s, u"SCHUM"_s, {}},
                              {u"DO_PRINT"_s, u"DO_PRINT"_s, {}},
                              {u"SUG_IKUL"_s, u"SUG_IKUL"_s, {}},
                              {u"KOD_IKUL"_s, u"KOD_IKUL"_s, {}}},
                             this);
  LabelCaption = new QLabel(u"רשימת התיקים שנשלח בהם עיקולים"_s, this);
  LabelCaption->setObjectName(u"LabelCaption"_s);
  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName(u"DBGrid1"_s);
  DBGrid1->setModel(rows_);
  // A list of whole rows, read only: Tab leaves it for the window's first bound.
  SetUpReadOnlyGrid(DBGrid1);
  // Lets eventFilter see F9 before the grid handles the key itself.
  DBGrid1->installEventFilter(this);

  auto* details = new QGroupBox(u"פרטים נוספים"_s, this);
  auto* detailGrid = new QGridLayout(details);
  const QString captions[] = {u"שם זוכה עיקרי :"_s, u"שם חייב :"_s, u"גורם :"_s, u"תאור :"_s};
  for (int i = 0; i < 4; ++i) {
    LabelDetails[i] = new QLabel(details);
    LabelDetails[i]->setObjectName(u"LabelDetails"_s + QString::number(i));
    detailGrid->addWidget(new QLabel(captions[i], details), i, 0);
    detailGrid->addWidget(LabelDetails[i], i, 1);
  }

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(u"רשימת התיקים שנשלחו בהם עיקולים (בנקים/ק. גמל/ ח.ביטוח)"_s, this));
  auto* top = new QHBoxLayout;
  top->addWidget(filter, 2);
  top->addWidget(details, 1);
  layout->addLayout(top);
  layout->addWidget(new QLabel(u"F9 = לשלוח שוב שורה נוכחית"_s, this));
  layout->addWidget(LabelCaption);
  layout->addWidget(DBGrid1, 1);

  // The bounds in the order they stand, each lower bound before its upper one; Enter and the
  // down arrow move on through them, the up arrow back (the office lists take the keys too).
  const QList<QWidget*> order{ComboLishka[0],  ComboLishka[1],  TextFile[0],     TextFile[1],   MaskEdBoxTik[0],
                              MaskEdBoxTik[1], TextHaiav[0],    TextHaiav[1],    ComboGorim[0], ComboGorim[1],
                              CheckSendDate,   DTPickerSend[0], DTPickerSend[1], CmdSortAicol};
  // setTabOrder links two widgets at a time, so the chain is built pair by pair from the first
  // bound to the filter button.
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  FieldNavigation::Install(this);
  // Qt runs the filter installed last first, so this window decides about the keys of the office
  // boxes before any filter that Install put on them.
  for (QComboBox* combo : ComboLishka) combo->installEventFilter(this);

  // The lower bound of a pair is copied into the upper one.
  connect(ComboLishka[0], &QComboBox::currentIndexChanged, this, [this](int i) { ComboLishka[1]->setCurrentIndex(i); });
  // A typed office that stands in the list is copied too; a partial one leaves the upper bound.
  connect(ComboLishka[0], &QComboBox::editTextChanged, this, [this](const QString& text) {
    const int i = ComboLishka[0]->findText(codeKey(text.trimmed()));
    // findText gives -1 for text that is not in the list, and passing that on would deselect the
    // upper office. With "07" typed the index is 6, and the upper box moves to 07 as well.
    if (i >= 0) ComboLishka[1]->setCurrentIndex(i);
  });
  // activated fires for a choice by the user and not for setCurrentIndex, so the constructor can
  // set the two ends separately. Copying the index works because FillGormim gives both boxes the
  // same items in the same order.
  connect(ComboGorim[0], &QComboBox::activated, this, [this](int i) { ComboGorim[1]->setCurrentIndex(i); });
  // The copy runs on each change of the text, so an upper bound typed first is overwritten as soon
  // as the lower one is edited.
  connect(TextFile[0], &QLineEdit::textChanged, this, [this](const QString& t) { TextFile[1]->setText(t); });
  connect(TextHaiav[0], &QLineEdit::textChanged, this, [this](const QString& t) { TextHaiav[1]->setText(t); });
  connect(CheckSendDate, &QCheckBox::toggled, this, [this](bool on) {
    DTPickerSend[0]->setEnabled(on);
    DTPickerSend[1]->setEnabled(on);
  });
  connect(CmdSortAicol, &QPushButton::clicked, this, [this] { CmdSortAicol_Click(); });
  // Must follow setModel, which gives the view a new selection model; a connection made to an
  // earlier one would not hear the row changes.
  connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ShowDetails(); });

  ComboLishka[0]->setCurrentIndex(0);
  // Set after the lower office, because a change there is copied up and would replace 99.
  ComboLishka[1]->setCurrentIndex(98);
  FillGormim();
  if (ComboGorim[0]->count() > 0) {
    ComboGorim[0]->setCurrentIndex(0);
    ComboGorim[1]->setCurrentIndex(ComboGorim[1]->count() - 1);
  }
}

// Fills both garnishee boxes from table 0030 of GORMIM. It appends without clearing, so a second
// call would list the garnishees twice.
void FormAicolSend::FillGormim() {
  if (!GormimListPresent()) {
    // Before the office's first TAB.DAT there is no list of garnishees, and so nothing sent to
    // one: said plainly, the window stays open on its empty list.
    MsgBox(
        u"רשימת הצדדים השלישיים לעיקול עוד לא נקלטה: היא מגיעה בקובץ TAB.DAT של ההוצל\"פ, ונקלטת בתפריט "
        u"מערכת ← \"עדכון טבלאות מ - TAB.DAT\". עד אז לא נשלחים עיקולים לצד ג', ואין כאן מה להציג."_s,
        msg::Exclamation | msg::Rtl, windowTitle());
    return;
  }
  runReported([this] {
    const Recordset r = Database::open(ctx().paths.KontTvMdbPath)
                            .query(u"SELECT KOD_TO_DO, NAME_TO_DO FROM GORMIM WHERE TABLE_NUM = '0030' ORDER BY KOD_TO_DO ASC"_s);
    // The code goes in as item data beside the prefixed caption; the filter reads the data, so the
    // caption can change freely.
    for (const QVariantList& row : r.rows())
      for (QComboBox* combo : ComboGorim) combo->addItem(u"גורם: "_s + row[0].toString() + u" - "_s + row[1].toString(), row[0]);
  });
}

// Gathers the bounds, runs the query and puts the cursor on the last row. When the query fails,
// rows_ keeps its former rows, and the caption then counts those.
void FormAicolSend::CmdSortAicol_Click() {
  SentFilter f;
  // An office typed as a number is its two-digit code ("1" is 01).
  f.officeFrom = codeKey(ComboLishka[0]->currentText().trimmed());
  f.officeTo = codeKey(ComboLishka[1]->currentText().trimmed());
  f.fileFrom = TextFile[0]->text();
  f.fileTo = TextFile[1]->text();
  // The dashes of the mask are dropped, so 99-99999-99-9 becomes 9999999999.
  f.tikFrom = DigitsOnly(MaskEdBoxTik[0]->text());
  f.tikTo = DigitsOnly(MaskEdBoxTik[1]->text());
  f.debtorFrom = TextHaiav[0]->text();
  f.debtorTo = TextHaiav[1]->text();
  // Without garnishees in the table there is no garnishee bound, and nothing matches.
  f.goremFrom = ComboGorim[0]->currentData().toString();
  f.goremTo = ComboGorim[1]->currentData().toString();
  f.bySendDate = CheckSendDate->isChecked();
  f.dateFrom = DTPickerSend[0]->date();
  f.dateTo = DTPickerSend[1]->date();
  runReported([&] {
    QVariantList params;
    // The SQL and its bound values come from one call and must be passed on together, since the
    // values follow the order of the placeholders.
    const QString sql = aicolSentQuery(f, &params);
    rows_->setRecordset(Database::open(ctx().paths.KontMdbPath).query(sql, params));
  });
  if (rows_->rowCount() > 0) DBGrid1->setCurrentIndex(rows_->index(rows_->rowCount() - 1, 0));
  LabelCaption->setText(u"רשימת התיקים שנשלח בהם עיקולים : סה'כ שורות - "_s + QString::number(rows_->rowCount()));
  // Called directly as well, because an empty result makes no row current and the labels would
  // keep the details of a former row.
  ShowDetails();
}

// Flips the mark of the current row in the database, reads the stored value back and changes that
// one cell. The filter is not run again, so the rows keep their order and number while the user
// works down the list with F9.
void FormAicolSend::ToggleCurrent() {
  const int row = DBGrid1->currentIndex().row();
  if (row < 0 || row >= rows_->rowCount()) return;
  const Recordset& r = rows_->recordset();
  const qint64 rid = r.rows()[row][r.fieldIndex(u"RID"_s)].toLongLong();
  if (!runReported([&] { ToggleSentMark(rid); })) return;
  // The row shows its new mark in place; the cursor moves to the next row or stays on the last.
  const QVariant mark = Database::open(ctx().paths.KontMdbPath).scalar(u"SELECT SIMON FROM AICOL WHERE rowid = ?"_s, {rid});
  // The recordset is read through a const reference, so the rows are copied, one cell is replaced
  // and a new recordset with the same field names is handed to the model.
  QList<QVariantList> all = r.rows();
  all[row][r.fieldIndex(u"SIMON"_s)] = mark;
  rows_->setRecordset(Recordset(r.fieldNames(), all));
  // With five rows, toggling row 2 moves the cursor to row 3, while toggling row 4 gives min(5, 4)
  // and stays there.
  DBGrid1->setCurrentIndex(rows_->index(std::min(row + 1, rows_->rowCount() - 1), 0));
}

// Clears the four labels first, so each early return and each name not found leaves a blank rather
// than the text of the row before.
void FormAicolSend::ShowDetails() {
  for (QLabel* label : LabelDetails) label->clear();
  const int row = DBGrid1->currentIndex().row();
  if (row < 0 || row >= rows_->rowCount()) return;
  const Recordset& r = rows_->recordset();
  const QVariantList& v = r.rows()[row];
  const QString tik = v[r.fieldIndex(u"TIK_NUM"_s)].toString();
  if (tik.isEmpty()) return;
  const QString hNum = v[r.fieldIndex(u"H_NUM"_s)].toString();
  const QString gorem = v[r.fieldIndex(u"KOD_TO_DO"_s)].toString();
  runReported([&] {
    const Database kont = Database::open(ctx().paths.KontMdbPath);
    // The creditor with the lowest NUM is taken as the main one.
    LabelDetails[0]->setText(nameOf(kont.query(u"SELECT L_NAME, F_NAME FROM ZOCI WHERE NUM_TIK = ? ORDER BY NUM LIMIT 1"_s, {tik})));
    if (!hNum.isEmpty()) {
      const Recordset h = kont.query(u"SELECT L_NAME, F_NAME FROM HAIAV WHERE NUM_TIK = ? AND NUM = ? LIMIT 1"_s, {tik, hNum});
      if (h.recordCount() > 0) LabelDetails[1]->setText(hNum + u" - "_s + nameOf(h));
    }
    // Without the garnishee list the last two labels stay blank, and the creditor and debtor are
    // still shown.
    if (!gorem.isEmpty() && GormimListPresent()) {
      const Recordset g = Database::open(ctx().paths.KontTvMdbPath)
                              .query(u"SELECT NAME_TO_DO FROM GORMIM WHERE TABLE_NUM = '0030' AND KOD_TO_DO = ? LIMIT 1"_s, {gorem});
      if (g.recordCount() > 0) {
        LabelDetails[2]->setText(gorem);
        LabelDetails[3]->setText(g.text(u"NAME_TO_DO"_s));
      }
    }
  });
}

// Handles F9 on the grid and the moving keys on the two office boxes. Returning true stops the key
// there; other events go on to the base class.
bool FormAicolSend::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (watched == DBGrid1 && key->key() == Qt::Key_F9) {
    ToggleCurrent();
    return true;
  }
  const int code = keyCodeOf(key->key(), key->modifiers());
  // Without this an arrow key would change the chosen office instead of leaving the field.
  if ((watched == ComboLishka[0] || watched == ComboLishka[1]) && keyMoveFor(code) != KeyMove::None) {
    NextFieldByKey(code);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace gvia
