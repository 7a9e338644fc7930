/*
 * Lists the proceedings of the card's current file, filtered and sorted as the user chooses, and
 * shows the details of the current one in a panel below. The filter and sort controls all lead to
 * GetAlichim, which reloads the list, selects its last row and starts TimerAlich. That timer, also
 * started by a change of row, runs refreshAlich, which fetches the details of the row and fills
 * the numbered labels. The label numbers are shared by the constructor, which places them, and
 * refreshAlich, which writes them, so they must be changed together.
 */
#include "comm/card/ui/TikCardAlichTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "comm/card/TikCard.h"
#include "comm/card/ui/FormTQuery2.h"
#include "comm/card/ui/TQuery2Widgets.h"
#include "comm/card/ui/TikCardPrinting.h"
#include "core/data/DataCleanup.h"
#include "core/ui/MsgBox.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace tquery2;

TikCardAlichTab::TikCardAlichTab(FormTQuery2& card) : QWidget(&card), card_(card) {
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* frame3 = new QGroupBox(u"סינון"_s, this);
  frame3->setObjectName(u"Frame3"_s);
  auto* f3 = new QHBoxLayout(frame3);
  CheckIkolTsadG = new QCheckBox(u"אל תציג עיקולי צד ג' (0056)"_s, frame3);
  CheckIkolTsadG->setObjectName(u"CheckIkolTsadG"_s);
  OptionFilterAlich[0] = new QRadioButton(u"הצג הכל"_s, frame3);
  OptionFilterAlich[1] = new QRadioButton(u"סנן סוג נבחר"_s, frame3);
  for (int i = 0; i < 2; ++i) {
    OptionFilterAlich[i]->setObjectName(indexed(u"OptionFilterAlich"_s, i));
    // clicked comes from the user's action and not from setChecked(), so the default chosen below
    // does not start a load while the model is still to be created. With toggled, one switch would
    // also load twice, once for each button.
    connect(OptionFilterAlich[i], &QRadioButton::clicked, this, &TikCardAlichTab::GetAlichim);
  }
  OptionFilterAlich[0]->setChecked(true);
  connect(CheckIkolTsadG, &QCheckBox::clicked, this, &TikCardAlichTab::GetAlichim);
  f3->addWidget(CheckIkolTsadG);
  f3->addWidget(OptionFilterAlich[0]);
  f3->addWidget(OptionFilterAlich[1]);
  top->addWidget(frame3);
  auto* sortCaption = new QLabel(u"מיין לפי :"_s, this);
  sortCaption->setObjectName(u"Label1"_s);
  top->addWidget(sortCaption);
  ComboSortAlich = new QComboBox(this);
  ComboSortAlich->setObjectName(u"ComboSortAlich"_s);
  ComboSortAlich->addItems({u"תאריך בקשה"_s, u"חייב + ת. בקשה"_s, u"סוג הליך"_s, u"סטטוס הליך"_s, u"היכן"_s});
  // activated is emitted only when the user picks an entry, so the reset to index 0 in load() does
  // not cause a second load.
  connect(ComboSortAlich, &QComboBox::activated, this, &TikCardAlichTab::GetAlichim);
  top->addWidget(ComboSortAlich);
  CmdDelAlichDouble = new QPushButton(u"מחק הליכים כפולים"_s, this);
  CmdDelAlichDouble->setObjectName(u"CmdDelAlichDouble"_s);
  connect(CmdDelAlichDouble, &QPushButton::clicked, this, [this] {
    if (!card_.data) return;
    // The proceedings of the file are deleted for good: only after the office says so, as the
    // repeated account lines and request lines are.
    if (MsgBox(u"האם ברצונך למחוק את ההליכים הכפולים של תיק זה ?"_s, msg::YesNo | msg::Question | msg::Rtl,
               u"מחיקת הליכים כפולים"_s) != MsgYes)
      return;
    int deleted = 0;
    if (!runReported([&] { deleted = AlichDelDoubleRecs(card_.CurTikHozlp); })) return;
    // With nothing deleted the list is still right, so it is not read again. Otherwise it is
    // reloaded before the message, which then appears over the shortened list.
    if (deleted == 0) {
      MsgRtl(u"אין הליכים כפולים בתיק זה!"_s, u"הליכים כפולים בתיק"_s, msg::Information);
      return;
    }
    GetAlichim();
    MsgRtl(u"הבדיקה הסתיימה בהצלחה. נמחקו "_s + QString::number(deleted) + u" שורות כפולות בתיק!"_s,
           u"בדיקת הליכים כפולים"_s, msg::Exclamation);
  });
  top->addWidget(CmdDelAlichDouble);
  CmdPrintAlich = new QPushButton(u"הצג הליך"_s, this);
  CmdPrintAlich->setObjectName(u"CmdPrintAlich"_s);
  CmdPrintAlich->setToolTip(u"הצג הליך בחלון מוגדל"_s);
  // card_.printing is looked up at the click and not when the tab is built, so the card may set it
  // up after creating this tab.
  connect(CmdPrintAlich, &QPushButton::clicked, this, [this] { card_.printing->PrintAlich(); });
  top->addWidget(CmdPrintAlich);
  v->addLayout(top);
  model = new RecordsetModel({{u"NUM"_s, u"מס' הליך"_s, {}},
                              {u"K"_s, u"סוג"_s, {}},
                              {u"KIND_TEUR"_s, u"תאור"_s, {}},
                              {u"H_NUM"_s, u"חייב"_s, {}},
                              {u"BAKASHA_DT"_s, u"ת. בקשה"_s, kDmy},
                              {u"ISB_DT"_s, u"ת. ביצוע"_s, kDmy},
                              {u"MESIRA_DT"_s, u"ת. מסירה"_s, kDmy},
                              {u"STATUS_K"_s, u"סטטוס"_s, {}},
                              {u"NAME_TO_DO"_s, u"היכן"_s, {}},
                              {u"ADD_TO_DO"_s, u"כתובת"_s, {}},
                              {u"ISHUV_TO_D"_s, u"ישוב"_s, {}},
                              {u"SCHUM"_s, u"חוב ביצוע"_s, u"#,##0.00"_s}},
                             this);
  DBGridAlich = grid(u"DBGridAlich"_s, model, this, &card);
  // Installed after the card's filter and therefore called before it; keys that this tab leaves
  // alone still reach the card.
  DBGridAlich->installEventFilter(this);
  connect(DBGridAlich, &QTableView::doubleClicked, this, [this] { card_.printing->PrintAlich(); });
  v->addWidget(DBGridAlich, 1);
  FrameAlich = new QGroupBox(u"פרטים נוספים"_s, this);
  FrameAlich->setObjectName(u"FrameAlich"_s);
  auto* g = new QGridLayout(FrameAlich);
  // All 29 labels have to exist before the caption and layout loops below, which pick them by
  // number. Numbers 13 to 25 become captions; 0 to 12 and 26 to 28 hold the values that
  // refreshAlich writes.
  for (int i = 0; i < 29; ++i) LabelAlich[i] = valueLabel(indexed(u"LabelAlich"_s, i), FrameAlich);
  // The caption labels of the panel, as the pages print them beside the values.
  const std::pair<int, QString> fixed[] = {{13, u"היכן :"_s},       {15, u"חוב ביצוע :"_s},
                                           {14, u"הפקדה :"_s},      {21, u"הוצאות :"_s},
                                           {16, u"סטטוס הליך :"_s}, {25, u"-"_s},
                                           {24, u"א.מ."_s},         {17, u"סטטוס - עכוב/שפעול/ביטול :"_s},
                                           {22, u"ת. סטטוס :"_s},   {18, u"הליך מקדים :"_s},
                                           {20, u"יוזם :"_s},       {23, u"גורם אחראי :"_s},
                                           {19, u"מלל :"_s}};
  for (const auto& [i, text] : fixed) {
    LabelAlich[i]->setText(text);
    // valueLabel() stored an empty design text when the label was created, so the property has to
    // be set again to agree with the caption.
    LabelAlich[i]->setProperty("designText", text);
  }
  // Each inner list is one line of the panel, given as label numbers from first column to last.
  // The second line, for example, sets caption 15 before value 4, 14 before 5 and 21 before 6.
  // Each number from 0 to 28 stands here exactly once; one left out would get no place in the
  // layout.
  const QList<QList<int>> rows{{13, 0, 1, 2, 3}, {15, 4, 14, 5, 21, 6},  {16, 7, 25, 12, 26, 24},
                               {17, 28, 22, 27}, {18, 8, 20, 9, 23, 10}, {19, 11}};
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size(); ++c) g->addWidget(LabelAlich[rows[r][c]], r, c);
  LabelHiav = valueLabel(u"LabelHiav"_s, FrameAlich);
  // Goes under the six lines above, in row 6, across six columns, the length of the longest line.
  g->addWidget(LabelHiav, rows.size(), 0, 1, 6);
  v->addWidget(FrameAlich);
  TextPerut = new QPlainTextEdit(this);
  TextPerut->setObjectName(u"TextPerut"_s);
  TextPerut->setReadOnly(true);
  TextPerut->setMaximumHeight(60);
  v->addWidget(TextPerut);
  TimerAlich = oneShot(this, u"TimerAlich"_s, 1);
  connect(TimerAlich, &QTimer::timeout, this, &TikCardAlichTab::refreshAlich);
  startOnRowChange(DBGridAlich, TimerAlich);
}

void TikCardAlichTab::clear() {
  model->setRecordset(Recordset());
  TextPerut->clear();
}

// Only the sort order returns to its first entry; the check box and the radio buttons keep what
// the user chose for the file before.
void TikCardAlichTab::load() {
  ComboSortAlich->setCurrentIndex(0);
  GetAlichim();
}

// Falls back to the last row when none is current. An empty list gives -1, so a caller must check
// rowCount() before using the result as an index.
int TikCardAlichTab::currentAlichRow() const {
  const QModelIndex i = DBGridAlich->currentIndex();
  return i.isValid() ? i.row() : model->rowCount() - 1;
}

void TikCardAlichTab::GetAlichim() {
  if (!card_.data) return;
  AlichFilter filter;
  filter.hideIkolTsadG = CheckIkolTsadG->isChecked();
  filter.sortIndex = ComboSortAlich->currentIndex();
  // The kind is taken from the row current in the old list, so it must be read before the model
  // gets the new rows. With an empty list there is no row to read it from, and the filter's kind
  // stays at its default.
  if (OptionFilterAlich[1]->isChecked() && model->rowCount() > 0)
    filter.kind = model->recordsetAt(currentAlichRow()).text(u"K"_s);
  Recordset rows;
  // The rows are loaded into a local recordset first, so a failed load leaves the present list on
  // the screen.
  if (!runReported([&] { rows = LoadAlichim(card_.CurTikHozlp, filter); })) return;
  model->setRecordset(rows);
  GoToGridRow(DBGridAlich, model->rowCount() - 1);
  // Started here too because selecting the last row need not change the current row, for instance
  // when the list is empty. If the selection has already started the timer, this only restarts it,
  // and the details are still fetched once.
  TimerAlich->start();
}

// The details text is emptied before anything else, so it is blank when there is no row or the
// fetch fails. The row pointer leads into the model's own data, so it must not be kept past a
// change of the recordset.
void TikCardAlichTab::refreshAlich() {
  TextPerut->clear();
  Recordset* a = currentRow(DBGridAlich, model);
  if (!a) return;
  AlichDetails det;
  if (!runReported([&] { det = GetAlichDetails(card_.CurTikHozlp, *a); })) return;
  for (int i = 0; i < 4; ++i) LabelAlich[i]->setText(det.where[i]);
  LabelAlich[4]->setText(det.schum);
  LabelAlich[5]->setText(det.afkada);
  LabelAlich[6]->setText(det.otazot);
  LabelAlich[7]->setText(det.statusK);
  LabelAlich[8]->setText(det.makd);
  LabelAlich[9]->setText(det.yozem);
  LabelAlich[10]->setText(det.achrai);
  LabelAlich[11]->setText(det.melel);
  LabelAlich[12]->setText(det.statusText);
  // The values go on at 26 because 13 to 25 are captions. By the rows table, 26 stands beside
  // caption 24, 27 beside 22 and 28 beside 17.
  LabelAlich[26]->setText(det.am);
  LabelAlich[27]->setText(det.isbDt);
  LabelAlich[28]->setText(det.isbStatus);
  LabelHiav->setText(det.hiavLine);
  TextPerut->setPlainText(det.perut);
}

bool TikCardAlichTab::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBGridAlich && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Does the same as a double click on the row. The key is then swallowed, so the grid does
      // not act on it as well.
      card_.printing->PrintAlich();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace gvia
