/*
 * Builds two list-and-detail tabs of the card and keeps the detail fields in step with the current
 * row. Both take a Recordset through load(), hand it to their RecordsetModel and make the last row
 * current. The notices tab copies the text straight from the row when it changes, while the
 * information tab goes through TimerMeida to refreshMeida(), which also looks up the debtor.
 * Double clicks are passed to the card's printing object, which reads these widgets back, so what
 * they show also matters for the printed page.
 */
#include "comm/card/ui/TikCardNoticesTabs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "comm/card/TikCard.h"
#include "comm/card/TikCardTexts.h"
#include "comm/card/ui/FormTQuery2.h"
#include "comm/card/ui/TQuery2Widgets.h"
#include "comm/card/ui/TikCardPrinting.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace tquery2;

// ---- Notices.

TikCardHodaotTab::TikCardHodaotTab(FormTQuery2& card) : QWidget(&card), card_(card) {
  auto* v = new QVBoxLayout(this);
  model = new RecordsetModel({{u"HODA_NUM"_s, u"מס' הודעה"_s, {}},
                              {u"HODA_DT"_s, u"תאריך"_s, kDmy},
                              {u"ALICH_NUM"_s, u"הליך"_s, {}},
                              {u"MISHL_NUM"_s, u"משלוח"_s, {}},
                              {u"SIDURI_NUM"_s, u"מס\"ד"_s, {}},
                              {u"Z_NUM"_s, u"זוכה"_s, {}},
                              {u"H_NUM"_s, u"חייב"_s, {}},
                              {u"SCHOM"_s, u"סכום"_s, u"#,##0.00"_s}},
                             this);
  DBGridHodaot = grid(u"DBGridHodaot"_s, model, this, &card);
  v->addWidget(DBGridHodaot, 1);
  auto* c23 = new QLabel(u"מלל"_s, this);
  c23->setObjectName(u"Label23"_s);
  v->addWidget(c23);
  TextHoda = new QPlainTextEdit(this);
  TextHoda->setObjectName(u"TextHoda"_s);
  TextHoda->setReadOnly(true);
  TextHoda->setMaximumHeight(80);
  v->addWidget(TextHoda);
  // The view has a selection model once a model is set on it, so this connection has to follow
  // grid(). It belongs to that selection model: giving the view another model would cut it, which
  // is why new data goes through setRecordset() on the same model.
  connect(DBGridHodaot->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    Recordset* r = currentRow(DBGridHodaot, model);
    TextHoda->setPlainText(r ? r->text(u"MELEL_HOD"_s) : QString());
  });
  connect(DBGridHodaot, &QTableView::doubleClicked, this, [this] {
    if (Recordset* r = currentRow(DBGridHodaot, model))
      card_.printing->ShowHodaotReport(r->text(u"HODA_NUM"_s));
  });
}

void TikCardHodaotTab::clear() {
  model->setRecordset(Recordset());
  // Emptied here and not left to the row-change handler, which runs when the current row changes
  // and may have nothing to react to.
  TextHoda->clear();
}

void TikCardHodaotTab::load(const Recordset& hodaot) {
  model->setRecordset(hodaot);
  // Rows count from 0, so with 3 notices the row asked for is 2; an empty list asks for -1.
  GoToGridRow(DBGridHodaot, model->rowCount() - 1);
}

// ---- Information.

TikCardMeidaTab::TikCardMeidaTab(FormTQuery2& card) : QWidget(&card), card_(card) {
  auto* v = new QVBoxLayout(this);
  model = new RecordsetModel({{u"RATZ_IN_TIK"_s, u"מס\"ד"_s, {}},
                              {u"ALICH_NUM"_s, u"מספר הליך"_s, {}},
                              {u"SUG_MEIDA"_s, u"סוג מידע"_s, {}}},
                             this);
  DBGridMeida = grid(u"DBGridMeida"_s, model, this, &card);
  connect(DBGridMeida, &QTableView::doubleClicked, this,
          [this] { card_.printing->PrintMeida(u"CurrLine"_s); });
  v->addWidget(DBGridMeida, 1);
  auto* who = new QHBoxLayout;
  auto* c40 = new QLabel(u"המידע הנוכחי קשור לחייב :"_s, this);
  c40->setObjectName(u"Label40"_s);
  who->addWidget(c40);
  LabelMedaHaiav = valueLabel(u"LabelMedaHaiav"_s, this);
  who->addWidget(LabelMedaHaiav, 1);
  CmdPrintMeida = new QPushButton(u"הדפס"_s, this);
  CmdPrintMeida->setObjectName(u"CmdPrintMeida"_s);
  connect(CmdPrintMeida, &QPushButton::clicked, this, [this] { card_.printing->PrintMeida(u"CurrLine"_s); });
  who->addWidget(CmdPrintMeida);
  v->addLayout(who);
  // All sixteen labels exist before the frames are built, because the table below refers to them
  // by index. Adding one to a frame's grid makes that frame its parent.
  for (int i = 0; i < 16; ++i) LabelMeida[i] = valueLabel(indexed(u"LabelMeida"_s, i), this);
  // Each row pairs a caption with the LabelMeida indices shown beside it. The indices must agree
  // with the order of the strings from MeidaTexts(), and they need not run in sequence: 15 shares
  // a row with 8.
  const struct {
    QString caption;
    QList<std::pair<QString, QList<int>>> rows;
  } frames[] = {
      {u"(סוג מידע = 1 ) מידע על כתובת"_s,
       {{u"כתובת :"_s, {0}}, {u"עיר / ישוב :"_s, {1}}, {u"מיקוד :"_s, {2}}, {u"סוג כתובת :"_s, {3}}}},
      {u"(סוג מידע = 2 ) מידע על כניסה ויציאה מהארץ"_s,
       {{u"תאריך יציאה :"_s, {4}}, {u"תאריך כניסה :"_s, {5}}}},
      {u"(סוג מידע = 3 ) מידע על הכנסה"_s,
       {{u"שם מעסיק נוכחי :"_s, {6}},
        {u"כתובת מעסיק נוכחי :"_s, {7}},
        {u"מעמד תעסוקתי :"_s, {8, 15}},
        {u"הערה למעמד תעסוקתי :"_s, {9}},
        {u"פרטי חשבון בנק החייב : בנק - סניף - חשבון -"_s, {10, 11, 12}},
        {u"תאריך נכונות הכנסה חודשית :"_s, {13}},
        {u"תאריך נכונות הכנסה שנתית :"_s, {14}}}}};
  auto* framesRow = new QHBoxLayout;
  for (const auto& f : frames) {
    auto* box = new QGroupBox(f.caption, this);
    auto* g = new QGridLayout(box);
    for (int r = 0; r < f.rows.size(); ++r) {
      g->addWidget(new QLabel(f.rows[r].first, box), r, 0);
      // Column 0 holds the caption, so values start at 1: the row with {10, 11, 12} fills columns
      // 1, 2 and 3.
      int c = 1;
      for (int i : f.rows[r].second) g->addWidget(LabelMeida[i], r, c++);
    }
    framesRow->addWidget(box);
  }
  v->addLayout(framesRow);
  TimerMeida = oneShot(this, u"TimerMeida"_s, 10);
  connect(TimerMeida, &QTimer::timeout, this, &TikCardMeidaTab::refreshMeida);
  startOnRowChange(DBGridMeida, TimerMeida);
}

void TikCardMeidaTab::clear() { model->setRecordset(Recordset()); }

void TikCardMeidaTab::load(const Recordset& meida) {
  model->setRecordset(meida);
  GoToGridRow(DBGridMeida, model->rowCount() - 1);
  // Started explicitly so that the details are read again even if the new list leaves the same row
  // number current. If the row change has started the timer already, this start merely begins its
  // wait again.
  TimerMeida->start();
}

void TikCardMeidaTab::refreshMeida() {
  // Everything is emptied before the row is looked at, so that the early return for no current
  // row, or a failed debtor lookup, leaves no text of the previous item.
  for (QLabel* l : LabelMeida) l->clear();
  LabelMedaHaiav->clear();
  Recordset* m = currentRow(DBGridMeida, model);
  if (!m) return;
  const QStringList texts = MeidaTexts(*m);
  // MeidaTexts() has to return at least 16 strings, as at() does not accept an index past the end.
  for (int i = 0; i < 16; ++i) LabelMeida[i]->setText(texts.at(i));
  const QString tik = m->text(u"TIK_NUM"_s), alich = m->text(u"ALICH_NUM"_s);
  // The lookup needs both the file and the proceeding number, so an item lacking either one shows
  // no debtor. PrintMeida() takes the debtor's name from this label.
  if (!tik.isEmpty() && !alich.isEmpty())
    runReported([&] { LabelMedaHaiav->setText(GetHaiavFromMeida(tik, alich)); });
}

}  // namespace gvia
