/*
 * Lists the file's principal sums and shows the calculation rule of the current one in eleven
 * labels. load fills the grid, goes to the first row and starts TimerKlal, as a row change or a
 * click does; when it fires, refreshKlal reads the rule by the card's CurTikHozlp and the row's
 * KEREN_NUM.
 */
#include "comm/card/ui/TikCardKranotTab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "comm/card/TikCard.h"
#include "comm/card/ui/FormTQuery2.h"
#include "comm/card/ui/TQuery2Widgets.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace tquery2;

TikCardKranotTab::TikCardKranotTab(FormTQuery2& card) : QWidget(&card), card_(card) {
  auto* v = new QVBoxLayout(this);
  model = new RecordsetModel({{u"KEREN_NUM"_s, u"קוד"_s, {}},
                              {u"TEUR"_s, u"תאור"_s, {}},
                              {u"OPEN_SCHOM"_s, u"סכום קרן"_s, u"#,##0.00"_s},
                              {u"HOV_SCHOM"_s, u"יתרה בקרן"_s, u"#,##0.00"_s},
                              {u"IDKU_DT"_s, u"נכול ל"_s, kDmy}},
                             this);
  DBGridKranot = grid(u"DBGridKranot"_s, model, this, &card);
  v->addWidget(DBGridKranot, 1);
  for (int i = 0; i < 11; ++i) LabelKlal[i] = valueLabel(indexed(u"LabelKlal"_s, i), this);
  auto* rule = new QHBoxLayout;
  auto* c15 = new QLabel(u"כלל חישוב לפי חוק :"_s, this);
  c15->setObjectName(u"Label15"_s);
  rule->addWidget(c15);
  rule->addWidget(LabelKlal[0], 1);
  v->addLayout(rule);
  auto* frame = new QGroupBox(u"פרטי חישוב"_s, this);
  frame->setObjectName(u"Frame2"_s);
  auto* g = new QGridLayout(frame);
  const QString captions[] = {u"מתאריך :"_s,
                              u"עד תאריך :"_s,
                              u"טבלת ריבית :"_s,
                              u"אחוז ריבית :"_s,
                              u"תדירות להוספת הריבית :"_s,
                              u"טבלת מדד :"_s,
                              u"אחוז מדד :"_s,
                              u"תדירות להוספת מדד :"_s,
                              u"קוד טבלת מטבעות :"_s,
                              u"אחוז הצמדה :"_s};
  // LabelKlal[0] has its own line above, so captions run one behind the labels. Two pairs fill a
  // row: for i = 4 the caption is captions[3], in row 3 / 2 = 1 and column (3 % 2) * 2 = 2, with
  // the value in column 3.
  for (int i = 1; i <= 10; ++i) {
    g->addWidget(new QLabel(captions[i - 1], frame), (i - 1) / 2, ((i - 1) % 2) * 2);
    g->addWidget(LabelKlal[i], (i - 1) / 2, ((i - 1) % 2) * 2 + 1);
  }
  v->addWidget(frame);
  TimerKlal = oneShot(this, u"TimerKlal"_s, 1);
  connect(TimerKlal, &QTimer::timeout, this, &TikCardKranotTab::refreshKlal);
  startOnRowChange(DBGridKranot, TimerKlal);
  // A click on the row that is already current changes no row, so it is connected separately and
  // reads the rule again. qOverload<> picks the start that takes no interval.
  connect(DBGridKranot, &QTableView::clicked, TimerKlal, qOverload<>(&QTimer::start));
}

void TikCardKranotTab::clear() { model->setRecordset(Recordset()); }

void TikCardKranotTab::load(const Recordset& kranot) {
  model->setRecordset(kranot);
  GoToGridRow(DBGridKranot, 0);
  TimerKlal->start();
}

void TikCardKranotTab::refreshKlal() {
  // Starts as eleven empty texts, so with no current row or after a failed read the labels go
  // blank and do not keep the rule of another sum. KlalTexts has to return eleven as well, since
  // the loop below reads that many.
  QStringList texts(11);
  if (Recordset* k = currentRow(DBGridKranot, model))
    runReported([&] { texts = KlalTexts(card_.CurTikHozlp, k->text(u"KEREN_NUM"_s)); });
  for (int i = 0; i < 11; ++i) LabelKlal[i]->setText(texts.at(i));
}

}  // namespace gvia
