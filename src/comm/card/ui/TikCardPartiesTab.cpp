/*
 * Shows the parties of a file as a list, in a creditors or a debtors form chosen once by the
 * constructor's flag. The debtors form adds two detail frames and a timer; in the creditors form
 * those pointers stay null, and code shared by both has to test them. load() fills the list and
 * the plain details at once, and TimerHaiav then leads to refreshHiav(), which repeats the details
 * for the current row and reads the investigation. Printing calls refreshHiav() directly and reads
 * the labels.
 */
#include "comm/card/ui/TikCardPartiesTab.h"

#include <QGridLayout>
#include <QGroupBox>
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

TikCardPartiesTab::TikCardPartiesTab(FormTQuery2& card, bool debtors)
    : QWidget(&card), card_(card), debtors_(debtors) {
  auto* v = new QVBoxLayout(this);
  model = new RecordsetModel(
      {{u"NUM"_s, u"מס'"_s, {}},
       {u"ID"_s, u"מס' זהות"_s, {}},
       {u"TEUR"_s, u"זיהוי"_s, {}},
       {u"L_NAME"_s, u"שם משפחה"_s, {}},
       {u"F_NAME"_s, u"שם פרטי"_s, {}},
       {u"ADDRES"_s, u"כתובת"_s, {}},
       {u"ISHUV"_s, u"עיר/ישוב"_s, {}},
       {u"MIKUD"_s, u"מיקוד"_s, {}},
       debtors ? ListColumn{u"SHNAT_LIDA"_s, u"ש. לידה"_s, {}} : ListColumn{u"PAIL"_s, u"פעיל"_s, {}}},
      this);
  DBGrid = grid(debtors ? u"DBGridHiavim"_s : u"DBGridZocim"_s, model, this, &card);
  // The creditors tab ends here: its frames, labels and timer keep the null values from the
  // header.
  if (!debtors) {
    v->addWidget(DBGrid);
    return;
  }
  v->addWidget(DBGrid, 1);
  FrameHiavim = new QGroupBox(u"פרטים נוספים"_s, this);
  FrameHiavim->setObjectName(u"FrameHiavim"_s);
  auto* g = new QGridLayout(FrameHiavim);
  const std::pair<int, QString> captions[] = {{0, u"פעיל :"_s},           {1, u"ת. שטחים :"_s},
                                              {2, u"כשירות :"_s},         {3, u"ת. מסירה :"_s},
                                              {5, u"עיכוב הליכים :"_s},   {6, u"צו חיוב בתשלומים :"_s},
                                              {7, u" עו\"ד מייצג :"_s},   {9, u"תיק ממונה :"_s},
                                              {10, u"סוג תיק חלוקה :"_s}, {11, u"מס' תיק חלוקה (אב) :"_s},
                                              {12, u"מוגבל :"_s},         {13, u"חקירת יכולת :"_s}};
  // Labels are made for all 14 indices, though the captions leave out 4 and 8, because
  // Fill_Hiav_Flags() writes to every one of them.
  for (int i = 0; i < 14; ++i) LabelHiavim[i] = valueLabel(indexed(u"LabelHiavim"_s, i), FrameHiavim);
  int n = 0;
  for (const auto& [index, text] : captions) {
    // The cell follows the running count n and not the label index, so skipped indices leave no
    // gap. Three caption and value pairs go in a row: index 5 is the fifth entry, n is 4, and it
    // lands in row 1, columns 2 and 3.
    g->addWidget(new QLabel(text, FrameHiavim), n / 3, (n % 3) * 2);
    g->addWidget(LabelHiavim[index], n / 3, (n % 3) * 2 + 1);
    ++n;
  }
  v->addWidget(FrameHiavim);
  FrameHaky = new QGroupBox(u"פרטי חקירת יכולת"_s, this);
  FrameHaky->setObjectName(u"FrameHaky"_s);
  auto* hg = new QGridLayout(FrameHaky);
  const QString hakyCaptions[] = {u"לשכה חוקרת :"_s,         u"שם רשם חוקר:"_s, u"מס' החלטת רשם :"_s,
                                  u"התיק המרכזי בחקירה :"_s, u"סטטוס:"_s,       u"תאריך החלטה :"_s};
  for (int i = 0; i < 6; ++i) {
    LabelHaky[i] = valueLabel(indexed(u"LabelHaky"_s, i), FrameHaky);
    hg->addWidget(new QLabel(hakyCaptions[i], FrameHaky), i / 3, (i % 3) * 2);
    hg->addWidget(LabelHaky[i], i / 3, (i % 3) * 2 + 1);
  }
  // Hidden until refreshHiav() finds a current debtor whose HAKIRA is 1.
  FrameHaky->hide();
  v->addWidget(FrameHaky);
  TimerHaiav = oneShot(this, u"TimerHaiav"_s, 100);
  connect(TimerHaiav, &QTimer::timeout, this, &TikCardPartiesTab::refreshHiav);
  startOnRowChange(DBGrid, TimerHaiav);
}

void TikCardPartiesTab::clear() {
  model->setRecordset(Recordset());
  // The frame is null on the creditors tab.
  if (FrameHaky) FrameHaky->hide();
}

void TikCardPartiesTab::load(const Recordset& parties) {
  model->setRecordset(parties);
  if (parties.recordCount() > 0) {
    GoToGridRow(DBGrid, 0);
    // The timer exists on the debtors tab alone. It is started here as well as on a row change, so
    // the investigation is read even when row 0 was already current.
    if (TimerHaiav) TimerHaiav->start();
  }
  if (debtors_) Fill_Hiav_Flags();
}

// For the debtors tab only, since the labels are null on the other. HiavDetailTexts() must give at
// least 14 strings in label order; with no current row the labels are emptied.
void TikCardPartiesTab::Fill_Hiav_Flags() {
  if (Recordset* h = currentRow(DBGrid, model)) {
    const QStringList t = HiavDetailTexts(*h);
    for (int i = 0; i < 14; ++i) LabelHiavim[i]->setText(t.at(i));
  } else {
    for (QLabel* l : LabelHiavim) l->clear();
  }
}

void TikCardPartiesTab::refreshHiav() {
  Fill_Hiav_Flags();
  for (QLabel* l : LabelHaky) l->clear();
  Recordset* h = currentRow(DBGrid, model);
  // Filled whether or not the tab is on view: the card loads on its first tab, and the debtors
  // tab chosen later shows the frame as it stands.
  const bool investigated = h && h->text(u"HAKIRA"_s).trimmed() == u"1"_s;
  FrameHaky->setVisible(investigated);
  if (!investigated) return;
  // Stays empty if the lookup throws. The frame is then on view with the labels cleared above, so
  // no figures of another debtor remain in it.
  std::optional<QStringList> haky;
  runReported([&] { haky = HakyTexts(card_.CurTikHozlp, h->text(u"NUM"_s)); });
  if (haky)
    for (int i = 0; i < 6; ++i) LabelHaky[i]->setText(haky->at(i));
}

}  // namespace gvia
