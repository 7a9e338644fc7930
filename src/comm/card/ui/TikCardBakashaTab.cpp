/*
 * Lists the file's requests in a grid and writes the current one as formatted text into a
 * read-only box beside it. load fills the grid, makes the last row current and starts
 * TimerBakasha; a later row change starts the same timer, and its timeout runs BakashaView. Both
 * that view and the summary of ShowBakasha are read from the card's CurTikHozlp and the fields of
 * the current row, so the grid's selection decides what is shown. Removing repeated lines ends in
 * the card's GetTables.
 */
#include "comm/card/ui/TikCardBakashaTab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "comm/card/TikCard.h"
#include "comm/card/ui/FormTQuery2.h"
#include "comm/card/ui/TQuery2Widgets.h"
#include "comm/card/ui/TikCardPrinting.h"
#include "core/ui/MsgBox.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/RichLine.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace tquery2;

TikCardBakashaTab::TikCardBakashaTab(FormTQuery2& card) : QWidget(&card), card_(card) {
  auto* h = new QHBoxLayout(this);
  model = new RecordsetModel(
      {{u"NUMERATOR"_s, u"נומרטור"_s, {}}, {u"BAKASHA_DT"_s, u"תאריך"_s, kDmy}, {u"H_NUM"_s, u"חייב"_s, {}}},
      this);
  DBGridBakasha = grid(u"DBGridBakasha"_s, model, this, &card);
  h->addWidget(DBGridBakasha, 1);
  auto* right = new QVBoxLayout;
  auto* c27 = new QLabel(u"תמצית הבקשה"_s, this);
  c27->setObjectName(u"Label27"_s);
  right->addWidget(c27);
  RTB = new QTextEdit(this);
  RTB->setObjectName(u"RTB"_s);
  RTB->setReadOnly(true);
  right->addWidget(RTB, 1);
  // The request's summary line; filled by ShowBakasha only, kept off the tab's layout.
  TextTamzit = new QLineEdit(this);
  TextTamzit->setObjectName(u"TextTamzit"_s);
  TextTamzit->setReadOnly(true);
  TextTamzit->hide();
  auto* buttons = new QHBoxLayout;
  CmdChooseBakasha = new QPushButton(u"הגדל"_s, this);
  CmdChooseBakasha->setObjectName(u"CmdChooseBakasha"_s);
  CmdChooseBakasha->setToolTip(u"הגדל חלון"_s);
  connect(CmdChooseBakasha, &QPushButton::clicked, this,
          [this] { card_.printing->Choose_Bakasha(card_.BakashaViewMode); });
  connect(DBGridBakasha, &QTableView::doubleClicked, this,
          [this] { card_.printing->Choose_Bakasha(card_.BakashaViewMode); });
  CmdFixDoubles = new QPushButton(u"תיקון שורות כפולות"_s, this);
  CmdFixDoubles->setObjectName(u"CmdFixDoubles"_s);
  connect(CmdFixDoubles, &QPushButton::clicked, this, [this] {
    Recordset* r = currentRow(DBGridBakasha, model);
    if (!r) return;
    if (MsgBox(u"האם ברצונך למחוק את השורות הכפולות של בקשה זו ?"_s, msg::YesNo | msg::Question | msg::Rtl,
               u"תיקון שורות כפולות"_s) != MsgYes)
      return;
    const QString numerator = r->text(u"NUMERATOR"_s);
    int deleted = 0;
    if (!runReported([&] { deleted = FixBakashaDoubles(card_.CurTikHozlp, numerator, r->text(u"H_NUM"_s)); }))
      return;
    // The row is noted before GetTables and restored after it, because load makes the last request
    // current. When the deletion fails the handler has already returned, with neither a reload nor
    // the success message.
    const int row = DBGridBakasha->currentIndex().row();
    card_.GetTables();
    GoToGridRow(DBGridBakasha, row);
    MsgBox(u"התיקון בוצע בהצלחה. נמחקו "_s + QString::number(deleted) + u" שורות כפולות."_s,
           msg::Information | msg::RtlReading, u"תיקון שורות כפולות"_s);
  });
  buttons->addWidget(CmdChooseBakasha);
  buttons->addWidget(CmdFixDoubles);
  right->addLayout(buttons);
  h->addLayout(right, 2);
  TimerBakasha = oneShot(this, u"TimerBakasha"_s, 1);
  connect(TimerBakasha, &QTimer::timeout, this, &TikCardBakashaTab::BakashaView);
  startOnRowChange(DBGridBakasha, TimerBakasha);
}

void TikCardBakashaTab::clear() {
  model->setRecordset(Recordset());
  RTB->clear();
  TextTamzit->clear();
}

// With 5 requests the row made current is 5 - 1 = 4. The timer is started here as well, so the
// view is built without relying on the row change being noticed.
void TikCardBakashaTab::load(const Recordset& bakasha) {
  model->setRecordset(bakasha);
  GoToGridRow(DBGridBakasha, model->rowCount() - 1);
  TimerBakasha->start();
}

// The mode is reset before the row is looked for, so enlarging after this opens in the mode
// "ProtHah" even when no request is current. RTB is emptied first too: with no row, or after a
// failed read, it stays blank and does not show the request before.
void TikCardBakashaTab::BakashaView() {
  card_.BakashaViewMode = u"ProtHah"_s;
  RTB->clear();
  Recordset* b = currentRow(DBGridBakasha, model);
  if (!b) return;
  QList<RichLine> lines;
  // The lines are collected in full before one is written, so a read that fails leaves no
  // half-written view. The gvia:: is needed because this method hides the free function of the
  // same name.
  if (!runReported([&] {
        lines = gvia::BakashaView(card_.CurTikHozlp, b->text(u"NUMERATOR"_s), b->text(u"H_NUM"_s),
                                  b->value(u"BAKASHA_DT"_s), b->text(u"MEGISH_K"_s));
      }))
    return;
  for (const RichLine& line : lines) {
    if (line.empty) {
      // textCursor returns a copy, so the moved cursor has to be set back or the next line would
      // not follow the new paragraph.
      QTextCursor cursor = RTB->textCursor();
      cursor.insertBlock();
      RTB->setTextCursor(cursor);
    } else {
      // Centred lines get 2; a line of another alignment, a left one included, is written to the
      // right with 1.
      FillRichLine(RTB, line.text, u"Arial"_s, 12, line.bold, line.underline,
                   line.align == Qt::AlignHCenter ? 2 : 1);
    }
  }
}

void TikCardBakashaTab::FillRichLine(QTextEdit* MyRTB, const QString& MyLine, const QString& MyFont,
                                     double MyFontSize, bool MyFontBold, bool MySelUnder, int MySelAlign) {
  QTextCursor cursor = MyRTB->textCursor();
  WriteRichLine(cursor, MyLine, MyFont, MyFontSize, MyFontBold, MySelUnder, MySelAlign);
  MyRTB->setTextCursor(cursor);
}

// The old summary goes first, so that with no current request or a failed read the line is empty
// and never that of another request.
void TikCardBakashaTab::ShowBakasha() {
  TextTamzit->clear();
  Recordset* b = currentRow(DBGridBakasha, model);
  if (!b) return;
  QString text;
  if (runReported([&] {
        text = BakashaSummary(card_.CurTikHozlp, b->text(u"NUMERATOR"_s), b->text(u"H_NUM"_s),
                              b->value(u"BAKASHA_DT"_s));
      }))
    TextTamzit->setText(text);
}

}  // namespace gvia
