/*
 * Shows the account lines of one file for a date range, with the file's totals in one row of
 * labels and, beneath it, the sums up to a chosen line. load() puts figures that arrive with the
 * card's data into the labels and lists the lines, while CmdSumToShora_Click computes its sums on
 * demand from card_.data. A change of row starts TimerTnhsh, which empties the lower labels, so
 * that sums do not stay beside a line they were not computed for. load() writes an optional figure
 * only when there is one, so clear() has to run before it or the former file's amount stays.
 */
#include "comm/card/ui/TikCardAccountTab.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "comm/card/TikCard.h"
#include "comm/card/ui/FormTQuery2.h"
#include "comm/card/ui/TQuery2Widgets.h"
#include "core/context/AppContext.h"
#include "core/ui/MsgBox.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "revaluation/RevaluationCore.h"
#include "revaluation/ui/RevaluationNotices.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace tquery2;

TikCardAccountTab::TikCardAccountTab(FormTQuery2& card) : QWidget(&card), card_(card) {
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    DTPickerTnhsh[i] = new QDateEdit(this);
    DTPickerTnhsh[i]->setObjectName(indexed(u"DTPickerTnhsh"_s, i));
    DTPickerTnhsh[i]->setDisplayFormat(kDmy);
    DTPickerTnhsh[i]->setCalendarPopup(true);
    DTPickerTnhsh[i]->setMinimumDate(QDate(1900, 1, 1));
    auto* c = new QLabel(i == 0 ? u"תנועות מ- תאריך :"_s : u"עד- תאריך :"_s, this);
    c->setObjectName(i == 0 ? u"Label16"_s : u"Label20"_s);
    top->addWidget(c);
    top->addWidget(DTPickerTnhsh[i]);
  }
  CmdTnhshErekhDT = new QPushButton(u"סנן"_s, this);
  CmdTnhshErekhDT->setObjectName(u"CmdTnhshErekhDT"_s);
  connect(CmdTnhshErekhDT, &QPushButton::clicked, &card, &FormTQuery2::GetTables);
  top->addWidget(CmdTnhshErekhDT);
  auto* frame4 = new QGroupBox(this);
  frame4->setObjectName(u"Frame4"_s);
  auto* f4 = new QHBoxLayout(frame4);
  f4->addWidget(new QLabel(u"איזה יתרה להציג בהדפסת דף חשבון ?"_s, frame4));
  ComboYetraShow = new QComboBox(frame4);
  ComboYetraShow->setObjectName(u"ComboYetraShow"_s);
  ComboYetraShow->addItems({u"1 - יתרה מתנועה אחרונה בדף חשבון"_s,
                            u"2 - יתרה מסה\"כ תנועות חובה מינוס סה\"כ תנועות זכות"_s,
                            u"3 - יתרה מהכללי בתיק"_s});
  f4->addWidget(ComboYetraShow);
  top->addWidget(frame4);
  v->addLayout(top);
  auto* paid = new QHBoxLayout;
  paid->addWidget(new QLabel(u"סה\"כ שולם ע\"ח לפני פתיחת התיק :"_s, this));
  LabelPayed = valueLabel(u"LabelPayed"_s, this, kZero);
  paid->addWidget(LabelPayed);
  paid->addStretch();
  v->addLayout(paid);
  model = new RecordsetModel({{u"ERECH_DT"_s, u"תאריך ערך"_s, kDmy},
                              {u"KOD_TNUA"_s, u"קוד ת."_s, {}},
                              {u"TEUR"_s, u"תאור"_s, {}},
                              {u"SUG_TNUA"_s, u"סוג"_s, {}},
                              {u"SCHUM"_s, u"סכום"_s, u"#,##0.00"_s},
                              {u"ASMACHTA"_s, u"אסמכתא"_s, {}},
                              {u"TSAD_G"_s, u"צד ג'"_s, {}},
                              {u"H_NUM"_s, u"חייב"_s, {}}},
                             this);
  DBGridHishbon = grid(u"DBGridHishbon"_s, model, this, &card);
  // Qt calls the filter installed last first, so this tab sees a key before the card does. Keys it
  // does not take go on to the card's filter, which grid() installed.
  DBGridHishbon->installEventFilter(this);
  connect(DBGridHishbon, &QTableView::doubleClicked, this, &TikCardAccountTab::CmdSumToShora_Click);
  v->addWidget(DBGridHishbon, 1);

  auto* sums = new QGridLayout;
  // The (1) and (2) in the captions match balance1 and balance2 in load(). The order here must
  // stay that of the label and name arrays below, because one index serves them all.
  const QString heads[] = {u"סה\"כ חיוב"_s,
                           u"סה\"כ זיכוי"_s,
                           u"יתרה(חיוב-זיכוי)"_s,
                           u"יתרה להיום (2)  (חיוב-זיכוי)"_s,
                           u"יתרת חוב"_s,
                           u"נכונה ל-"_s,
                           u"יתרת חוב   (1) משוערכת להיום"_s};
  for (int i = 0; i < 7; ++i) sums->addWidget(new QLabel(heads[i], this), 0, i + 1);
  sums->addWidget(new QLabel(u"כללי סוף"_s, this), 1, 0);
  CmdSumToShora = new QPushButton(u"לשורה"_s, this);
  CmdSumToShora->setObjectName(u"CmdSumToShora"_s);
  connect(CmdSumToShora, &QPushButton::clicked, this, &TikCardAccountTab::CmdSumToShora_Click);
  sums->addWidget(CmdSumToShora, 2, 0);
  // Pointers to the label members, so that one loop can create both rows and fill the fields. A
  // new label needs an entry at the same position in heads, in its pointer array and in its name
  // array.
  QLabel** first[] = {&LabelHiov,     &LabelZecoi,       &LabelYetraHiovZecoi, &LabelYetraHiovZecoiLehayom,
                      &LabelItra_Tik, &LabelItra_Tik_Dt, &LabelScum_TODAY};
  const QString firstNames[] = {
      u"LabelHiov"_s,     u"LabelZecoi"_s,       u"LabelYetraHiovZecoi"_s, u"LabelYetraHiovZecoiLehayom"_s,
      u"LabelItra_Tik"_s, u"LabelItra_Tik_Dt"_s, u"LabelScum_TODAY"_s};
  QLabel** second[] = {&LabelHiovTnua,     &LabelZecoiTnua,       &LabelYetraTnua,     &LabelYetraTnuaSherokh,
                       &LabelItra_TikTnua, &LabelItra_Tik_DtTnua, &LabelScum_TODAYTnua};
  const QString secondNames[] = {
      u"LabelHiovTnua"_s,     u"LabelZecoiTnua"_s,       u"LabelYetraTnua"_s,     u"LabelYetraTnuaSherokh"_s,
      u"LabelItra_TikTnua"_s, u"LabelItra_Tik_DtTnua"_s, u"LabelScum_TODAYTnua"_s};
  // Index 5 is the date column and starts from the blank date; the others start from 0.00. Column
  // 0 holds the row captions, so index 5 lands in grid column 6.
  for (int i = 0; i < 7; ++i) {
    *first[i] = valueLabel(firstNames[i], this, i == 5 ? kNoDate : kZero);
    *second[i] = valueLabel(secondNames[i], this, i == 5 ? kNoDate : kZero);
    sums->addWidget(*first[i], 1, i + 1);
    sums->addWidget(*second[i], 2, i + 1);
  }
  v->addLayout(sums);
  TimerTnhsh = oneShot(this, u"TimerTnhsh"_s, 1);
  connect(TimerTnhsh, &QTimer::timeout, this, &TikCardAccountTab::clearSumsToLine);
  // The connection is made to the view's selection model, which setModel() replaces, so it has to
  // come after grid() has set the model. Each row change restarts the 1 ms timer, and a quick run
  // of changes ends in a single clearing.
  startOnRowChange(DBGridHishbon, TimerTnhsh);
  // The range opens at the pickers' minimum date and closes at the login's work date. Setting the
  // dates loads nothing, since only the filter button is connected to GetTables.
  DTPickerTnhsh[0]->setDate(QDate(1900, 1, 1));
  DTPickerTnhsh[1]->setDate(ctx().login.WorkDate);
}

QDate TikCardAccountTab::from() const { return DTPickerTnhsh[0]->date(); }
QDate TikCardAccountTab::to() const { return DTPickerTnhsh[1]->date(); }

// Puts back the texts the labels were created with, the date label apart from the amounts because
// its empty text is a blank date. The lower row is left to clearSumsToLine().
void TikCardAccountTab::clear() {
  model->setRecordset(Recordset());
  LabelPayed->setText(kZero);
  for (QLabel* l : {LabelHiov, LabelZecoi, LabelYetraHiovZecoi, LabelYetraHiovZecoiLehayom, LabelItra_Tik,
                    LabelScum_TODAY})
    l->setText(kZero);
  LabelItra_Tik_Dt->setText(kNoDate);
  clearSumsToLine();
}

void TikCardAccountTab::load(const TikCardData& d) {
  ComboYetraShow->setCurrentIndex(0);
  const AccountFigures& f = d.figures;
  LabelZecoi->setText(moneyText(f.totalZecoi));
  LabelHiov->setText(moneyText(f.totalHiov));
  LabelYetraHiovZecoi->setText(plainMoneyText(f.yetraHiovZecoi));
  // The last line's date, its debt balance and balance2 are shown only when the account has a last
  // line. balance1 is tested on its own below, so it can appear without one.
  if (f.hasLastLine) {
    LabelItra_Tik_Dt->setText(f.lastDate.toString(kDmy));
    if (f.lastItraHov) LabelItra_Tik->setText(plainMoneyText(*f.lastItraHov));
    if (f.balance2) LabelYetraHiovZecoiLehayom->setText(plainMoneyText(*f.balance2));
  }
  if (f.balance1) LabelScum_TODAY->setText(shekelText(*f.balance1));
  if (const std::optional<double> paid = optionalNumber(d.tik.value(u"TASH_AL_H"_s)))
    LabelPayed->setText(moneyText(*paid));
  model->setRecordset(d.hishbon);
  // Makes the last line current: with 12 lines that is row 11. The row change may start
  // TimerTnhsh, which does no harm because the lower labels are cleared here as well.
  GoToGridRow(DBGridHishbon, model->rowCount() - 1);
  clearSumsToLine();
}

void TikCardAccountTab::clearSumsToLine() {
  for (QLabel* l :
       {LabelScum_TODAYTnua, LabelHiovTnua, LabelZecoiTnua, LabelYetraTnua, LabelYetraTnuaSherokh})
    l->setText(kZero);
  LabelItra_TikTnua->setText(u"0.00 ₪"_s);
  LabelItra_Tik_DtTnua->setText(kNoDate);
}

// Works out the sums up to the current line, or up to the last line when none is current. The
// labels are emptied first, so an early return or a failed computation leaves blanks and not the
// sums of another line.
void TikCardAccountTab::CmdSumToShora_Click() {
  clearSumsToLine();
  if (!card_.data || model->rowCount() == 0) return;
  const QModelIndex current = DBGridHishbon->currentIndex();
  // The row number is also used as an index into card_.data->listedLines. The grid must therefore
  // hold the same lines in the same order; sorting or filtering the model alone would sum up to
  // the wrong line.
  const int row = current.isValid() ? current.row() : model->rowCount() - 1;
  SumsToLine s;
  QList<RevaluationWarning> warnings;
  if (!runReported([&] {
        // Revalued from the chosen line's date: the days without a rate are told as at the load.
        RevaluationRun run;
        s = ComputeSumsToLine(card_.data->listedLines, row, ctx().login.WorkDate, courtInterestRevalue());
        // Read after the computation, which is what gathers them, and copied to the outer list
        // because run ends with the lambda.
        warnings = run.warnings();
      }))
    return;
  // The date and the optional amounts are written only when present; otherwise the text set by
  // clearSumsToLine() remains. The three plain sums are always there, so they need no test.
  if (s.date.isValid()) LabelItra_Tik_DtTnua->setText(s.date.toString(kDmy));
  if (s.itraHov) LabelItra_TikTnua->setText(moneyText(*s.itraHov));
  if (s.itraRevalued) LabelScum_TODAYTnua->setText(shekelText(*s.itraRevalued));
  LabelHiovTnua->setText(moneyText(s.hiov));
  LabelZecoiTnua->setText(moneyText(s.zecoi));
  LabelYetraTnua->setText(moneyText(s.yetra));
  if (s.yetraRevalued) LabelYetraTnuaSherokh->setText(shekelText(*s.yetraRevalued));
  ShowRevaluationWarnings(warnings);
}

// Asks first, and any answer but Yes leaves the account as it was. The range passed on is read
// from the two pickers at the moment of removal.
void TikCardAccountTab::removeRepeatedLines() {
  if (!card_.data) return;
  if (MsgBox(u"האם את/ה בטוח/ה שברצונן למחוק שורות כפלות ?"_s, msg::YesNo | msg::Exclamation | msg::Rtl,
             u"מחיקה"_s) != MsgYes)
    return;
  int deleted = 0;
  if (!runReported([&] { deleted = RemoveRepeatedAccountLines(card_.CurTikHozlp, from(), to()); })) return;
  // The whole card is reloaded, not just this list, because the totals and balances come with the
  // same data. It is done before the message, so the list is already up to date behind it, and the
  // tab's own index is passed so that the card returns here.
  card_.reloadOnTab(card_.SSTabTQuery2->indexOf(this));
  MsgBox(deleted == 0
             ? u"לא נמצאו שורות כפולות."_s
             : u"מחקית השורות הכפולות הסתיים בהצלחה! נמחקו "_s + QString::number(deleted) + u" שורות."_s,
         msg::OkOnly | msg::Rtl, u"מחיקה"_s);
}

// Returning true ends the handling of the key: neither the card's filter nor the grid itself gets
// it. Return is the main key and Enter the one on the numeric keypad, so both are tested.
bool TikCardAccountTab::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBGridHishbon && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      CmdSumToShora_Click();
      return true;
    }
    if (key == Qt::Key_F7) {
      removeRepeatedLines();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace gvia
