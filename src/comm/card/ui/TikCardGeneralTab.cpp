/*
 * Shows the general record of a file and saves its free remark. load writes the texts that
 * GeneralTexts makes of the card's data, keeps the remark's row in held_ and notes the text shown
 * in typed_. A save hands held_ to SaveTikRemark; if the stored remark has moved on,
 * keepTypedRemark takes in the stored row and leaves the typed text for another save. clear has to
 * run before load for a new file, because load sets today's balance and shows the closing frame
 * only when there is something to show and does not undo what an earlier file left.
 */
#include "comm/card/ui/TikCardGeneralTab.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>

#include "comm/card/TikCard.h"
#include "comm/card/TikCardTexts.h"
#include "comm/card/ui/FormTQuery2.h"
#include "comm/card/ui/TQuery2Widgets.h"
#include "core/input/KeyboardLayout.h"
#include "core/ui/ChangedRowTakeIn.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace tquery2;

TikCardGeneralTab::TikCardGeneralTab(FormTQuery2& card) : QWidget(&card), card_(card) {
  auto* v = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // The labels are all made here with the tab as parent; those added later to the layout of the
  // lawyer's frame become children of that frame.
  for (int i = 0; i < 16; ++i) LabelTik[i] = valueLabel(indexed(u"LabelTik"_s, i), this);
  LabelItra_Lyom = valueLabel(u"LabelItra_Lyom"_s, this, kZero);
  // The order here is the order on screen, not that of the indexes: LabelTik[3] comes before
  // LabelTik[2], for instance. Indexes 12 to 15 are absent because they go to the lawyer's frame
  // below.
  const QList<std::pair<QString, QLabel*>> rows{{u"מס' תיק :"_s, LabelTik[0]},
                                                {u"סוג תיק :"_s, LabelTik[1]},
                                                {u"מצב :"_s, LabelTik[3]},
                                                {u"ת. פתיחה :"_s, LabelTik[2]},
                                                {u"חוב בפתיחה :"_s, LabelTik[6]},
                                                {u"סוג אגרה :"_s, LabelTik[4]},
                                                {u"אגרה :"_s, LabelTik[5]},
                                                {u"יתרת כספים :"_s, LabelTik[8]},
                                                {u"יתרת הפקדה :"_s, LabelTik[7]},
                                                {u"שולם ע\"ח:"_s, LabelTik[9]},
                                                {u"יתרת חוב :"_s, LabelTik[10]},
                                                {u"נכון ל :"_s, LabelTik[11]},
                                                {u"יתרת חוב להיום (3) :"_s, LabelItra_Lyom}};
  // Three pairs of caption and value fill a row of six columns. For i = 7 the row is 7 / 3 = 2,
  // the caption's column (7 % 3) * 2 = 2 and the value's column 3.
  for (int i = 0; i < rows.size(); ++i) {
    grid->addWidget(new QLabel(rows[i].first, this), i / 3, (i % 3) * 2);
    grid->addWidget(rows[i].second, i / 3, (i % 3) * 2 + 1);
  }
  v->addLayout(grid);
  auto* lawyer = new QGroupBox(u"פרטי עו\"ד מייצג הזוכה - וח-ן בנק (מס\"ב)"_s, this);
  auto* lh = new QHBoxLayout(lawyer);
  const QString lawyerCaptions[] = {u"רשיון עו\"ד :"_s, u"בנק :"_s, u"סניף :"_s, u"מס' חשבון :"_s};
  for (int i = 0; i < 4; ++i) {
    lh->addWidget(new QLabel(lawyerCaptions[i], lawyer));
    lh->addWidget(LabelTik[12 + i]);
  }
  v->addWidget(lawyer);
  FrameClose = new QGroupBox(u"פרטי סגירה"_s, this);
  FrameClose->setObjectName(u"FrameClose"_s);
  auto* ch = new QHBoxLayout(FrameClose);
  LabelCL_DT = valueLabel(u"LabelCL_DT"_s, FrameClose);
  LabelCL_K = valueLabel(u"LabelCL_K"_s, FrameClose);
  LabelCL_Schom = valueLabel(u"LabelCL_Schom"_s, FrameClose);
  for (const auto& [c, l] : {std::pair{u"תאריך :"_s, LabelCL_DT}, std::pair{u"סיבה :"_s, LabelCL_K},
                             std::pair{u"סכום חוב :"_s, LabelCL_Schom}}) {
    ch->addWidget(new QLabel(c, FrameClose));
    ch->addWidget(l);
  }
  v->addWidget(FrameClose);
  FrameIkuv = new QGroupBox(u"פרטי עיכוב"_s, this);
  FrameIkuv->setObjectName(u"FrameIkuv"_s);
  auto* ih = new QHBoxLayout(FrameIkuv);
  LabelIkuv_Ksf_A = valueLabel(u"LabelIkuv_Ksf_A"_s, FrameIkuv);
  LabelIkuv_Ksf_S = valueLabel(u"LabelIkuv_Ksf_S"_s, FrameIkuv);
  LabelIkuv_DT = valueLabel(u"LabelIkuv_DT"_s, FrameIkuv);
  for (const auto& [c, l] :
       {std::pair{u"סכום מעוכב בפועל :"_s, LabelIkuv_Ksf_A}, std::pair{u"סכום עיכוב :"_s, LabelIkuv_Ksf_S},
        std::pair{u"עד ל- תאריך :"_s, LabelIkuv_DT}}) {
    ih->addWidget(new QLabel(c, FrameIkuv));
    ih->addWidget(l);
  }
  v->addWidget(FrameIkuv);
  auto* remarkRow = new QHBoxLayout;
  auto* remCaption = new QLabel(u"הערה :"_s, this);
  remCaption->setObjectName(u"Label24"_s);
  remarkRow->addWidget(remCaption);
  TextRemarks = new QPlainTextEdit(this);
  TextRemarks->setObjectName(u"TextRemarks"_s);
  TextRemarks->installEventFilter(&card_);  // F5
  // Qt asks the filter installed last first, so this tab sees an event before the card does. Its
  // filter does not consume the event, and the card's F5 handling still gets it.
  TextRemarks->installEventFilter(this);
  remarkRow->addWidget(TextRemarks, 1);
  for (int i = 0; i < 2; ++i) {
    ToolbarRemarks[i] = new QToolBar(this);
    ToolbarRemarks[i]->setObjectName(indexed(u"ToolbarRemarks"_s, i));
    QAction* a = ToolbarRemarks[i]->addAction(i == 0 ? u"שמור"_s : u"   נקה"_s);
    a->setObjectName(i == 0 ? u"Save"_s : u"Clear"_s);
    remarkRow->addWidget(ToolbarRemarks[i]);
  }
  QAction* save = ToolbarRemarks[0]->actions().first();
  save->setEnabled(false);
  // Whatever changes the text enables the save, which is why code that fills the box itself blocks
  // its signals first. The clear action does not block them, so emptying the box by it counts as
  // an edit that can be saved.
  connect(TextRemarks, &QPlainTextEdit::textChanged, this, [save] { save->setEnabled(true); });
  connect(save, &QAction::triggered, this, [this] { saveRemark(); });
  connect(ToolbarRemarks[1]->actions().first(), &QAction::triggered, this, [this] {
    TextRemarks->clear();
    TextRemarks->setFocus();
  });
  v->addLayout(remarkRow);
}

// Saves the typed remark against the row in held_. After a plain failure nothing on screen changes
// and the save action stays enabled for another try. A changed record and a save that reports
// false take the same way, through keepTypedRemark.
void TikCardGeneralTab::saveRemark() {
  if (!card_.data) return;
  bool saved = false;
  const SaveRun run =
      runHeldSave([&] { saved = SaveTikRemark(card_.CurTikHozlp, TextRemarks->toPlainText(), held_); });
  if (run == SaveRun::Failed) return;
  if (run == SaveRun::RecordChanged || !saved) {
    keepTypedRemark();
    return;
  }
  // The remark saved is the one held now, and the box shows it.
  runReported([this] { showRemark(); });
  // From here the saved text is the one to compare with, so hasTypedEdit answers no until the box
  // is changed again.
  typed_.shown(QList<QWidget*>{TextRemarks});
  ToolbarRemarks[0]->actions().first()->setEnabled(false);
}

// held_ and the text are renewed together, so that the next save is checked against the very row
// the box shows. A file with no remark gives an empty held_ and an empty box. The read comes
// first: if it throws, both keep their old values.
void TikCardGeneralTab::showRemark() {
  const std::optional<Recordset> now = FindTikRemark(card_.CurTikHozlp);
  held_ = now ? std::optional<HeldRow>(now->held()) : std::nullopt;
  const QSignalBlocker block(TextRemarks);
  TextRemarks->setPlainText(now ? now->text(u"REM"_s) : QString());
}

// The remark is taken in as it stands now, what was typed kept over it, and the next save
// writes it; a remark deleted meanwhile leaves the typed remark to be added again.
void TikCardGeneralTab::keepTypedRemark() {
  std::optional<Recordset> now;
  if (!runReported([&] { now = FindTikRemark(card_.CurTikHozlp); })) return;
  if (!now) {
    // With no row held, the next save has nothing to compare with and goes as a new remark, while
    // the text in the box is left alone.
    held_.reset();
    MsgRtl(GoneElsewhereText(u"שמירה תוסיף אותה מחדש."_s), u"הערה"_s, msg::Exclamation);
    return;
  }
  // held_ is empty when the file had no remark as it was read and one was added since; the
  // comparison then starts from an empty row. showRemark is passed along because it also renews
  // held_, without which the next save would be checked against the outdated row again.
  const QString told = TakeInChangedRow(held_.value_or(HeldRow{}), *now, typed_,
                                        {{u"REM"_s, TextRemarks, u"הערה"_s}}, [this] { showRemark(); });
  MsgRtl(told, u"הערה"_s, msg::Exclamation);
}

void TikCardGeneralTab::clear() {
  LabelItra_Lyom->setText(kZero);
  {
    // Without the blocker, emptying the box would enable the save for a card that shows nothing.
    const QSignalBlocker block(TextRemarks);
    TextRemarks->clear();
  }
  held_.reset();
  ToolbarRemarks[0]->actions().first()->setEnabled(false);
  // Hidden until load finds a closing date.
  FrameClose->hide();
}

bool TikCardGeneralTab::hasTypedEdit() const { return typed_.typed(TextRemarks); }

// The order matters for the remark: typed_ notes what the box holds at that moment, so the text
// has to be set before. A missing balance3 leaves the zero that clear wrote, and an empty closing
// date leaves the closing frame hidden. The withholding labels are written each time, with empty
// texts too.
void TikCardGeneralTab::load(const TikCardData& d) {
  {
    const QSignalBlocker block(TextRemarks);
    TextRemarks->setPlainText(d.remark);
  }
  held_ = d.remarkHeld;
  typed_.shown(QList<QWidget*>{TextRemarks});
  if (d.figures.balance3) LabelItra_Lyom->setText(shekelText(*d.figures.balance3));
  const TikGeneralTexts g = GeneralTexts(d);
  for (int i = 0; i < 16; ++i) LabelTik[i]->setText(g.tik[i]);
  if (!g.closeDt.isEmpty()) {
    FrameClose->show();
    LabelCL_DT->setText(g.closeDt);
    LabelCL_K->setText(g.closeReason);
    LabelCL_Schom->setText(g.closeSum);
  }
  LabelIkuv_Ksf_A->setText(g.ikuvKsfA);
  LabelIkuv_Ksf_S->setText(g.ikuvKsfS);
  LabelIkuv_DT->setText(g.ikuvDt);
}

bool TikCardGeneralTab::eventFilter(QObject* watched, QEvent* event) {
  // The remark is typed in Hebrew.
  if (event->type() == QEvent::FocusIn && watched == TextRemarks) LoadKeyboardLayout(kHebrewLayout);
  return QWidget::eventFilter(watched, event);
}

}  // namespace gvia
