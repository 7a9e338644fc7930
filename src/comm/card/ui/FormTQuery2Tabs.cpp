// The card's tabs as they are laid out, and the editing of its remarks and reminders.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "comm/card/ui/FormTQuery2.h"
#include "comm/card/ui/TQuery2Widgets.h"
#include "core/context/AppContext.h"
#include "core/data/DataCleanup.h"
#include "core/ui/MsgBox.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "diary/DiaryReports.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace tquery2;

// ---- Proceedings.

QWidget* FormTQuery2::buildAlichTab() {
  auto* page = new QWidget(this);
  auto* v = new QVBoxLayout(page);
  auto* top = new QHBoxLayout;
  auto* frame3 = new QGroupBox(u"סינון"_s, page);
  frame3->setObjectName(u"Frame3"_s);
  auto* f3 = new QHBoxLayout(frame3);
  CheckIkolTsadG = new QCheckBox(u"אל תציג עיקולי צד ג' (0056)"_s, frame3);
  CheckIkolTsadG->setObjectName(u"CheckIkolTsadG"_s);
  OptionFilterAlich[0] = new QRadioButton(u"הצג הכל"_s, frame3);
  OptionFilterAlich[1] = new QRadioButton(u"סנן סוג נבחר"_s, frame3);
  for (int i = 0; i < 2; ++i) {
    OptionFilterAlich[i]->setObjectName(indexed(u"OptionFilterAlich"_s, i));
    connect(OptionFilterAlich[i], &QRadioButton::clicked, this, &FormTQuery2::GetAlichim);
  }
  OptionFilterAlich[0]->setChecked(true);
  connect(CheckIkolTsadG, &QCheckBox::clicked, this, &FormTQuery2::GetAlichim);
  f3->addWidget(CheckIkolTsadG);
  f3->addWidget(OptionFilterAlich[0]);
  f3->addWidget(OptionFilterAlich[1]);
  top->addWidget(frame3);
  auto* sortCaption = new QLabel(u"מיין לפי :"_s, page);
  sortCaption->setObjectName(u"Label1"_s);
  top->addWidget(sortCaption);
  ComboSortAlich = new QComboBox(page);
  ComboSortAlich->setObjectName(u"ComboSortAlich"_s);
  ComboSortAlich->addItems({u"תאריך בקשה"_s, u"חייב + ת. בקשה"_s, u"סוג הליך"_s, u"סטטוס הליך"_s, u"היכן"_s});
  connect(ComboSortAlich, &QComboBox::activated, this, &FormTQuery2::GetAlichim);
  top->addWidget(ComboSortAlich);
  CmdDelAlichDouble = new QPushButton(u"מחק הליכים כפולים"_s, page);
  CmdDelAlichDouble->setObjectName(u"CmdDelAlichDouble"_s);
  connect(CmdDelAlichDouble, &QPushButton::clicked, this, [this] {
    if (!data) return;
    int deleted = 0;
    if (!runReported([&] { deleted = AlichDelDoubleRecs(CurTikHozlp); })) return;
    if (deleted == 0) {
      MsgRtl(u"אין הליכים כפולים בתיק זה!"_s, u"הליכים כפולים בתיק"_s, msg::Information);
      return;
    }
    GetAlichim();
    MsgRtl(u"הבדיקה הסתיימה בהצלחה. נמחקו "_s + QString::number(deleted) + u" שורות כפולות בתיק!"_s,
           u"בדיקת הליכים כפולים"_s, msg::Exclamation);
  });
  top->addWidget(CmdDelAlichDouble);
  CmdPrintAlich = new QPushButton(u"הצג הליך"_s, page);
  CmdPrintAlich->setObjectName(u"CmdPrintAlich"_s);
  CmdPrintAlich->setToolTip(u"הצג הליך בחלון מוגדל"_s);
  connect(CmdPrintAlich, &QPushButton::clicked, this, &FormTQuery2::PrintAlich);
  top->addWidget(CmdPrintAlich);
  v->addLayout(top);
  alichModel_ = new RecordsetModel({{u"NUM"_s, u"מס' הליך"_s, {}},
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
  DBGridAlich = grid(u"DBGridAlich"_s, alichModel_, page, this);
  connect(DBGridAlich, &QTableView::doubleClicked, this, &FormTQuery2::PrintAlich);
  v->addWidget(DBGridAlich, 1);
  FrameAlich = new QGroupBox(u"פרטים נוספים"_s, page);
  FrameAlich->setObjectName(u"FrameAlich"_s);
  auto* g = new QGridLayout(FrameAlich);
  for (int i = 0; i < 29; ++i) LabelAlich[i] = valueLabel(indexed(u"LabelAlich"_s, i), FrameAlich);
  // The caption labels of the panel, as the pages print them beside the values.
  const std::pair<int, QString> fixed[] = {{13, u"היכן :"_s},        {15, u"חוב ביצוע :"_s},
                                           {14, u"הפקדה :"_s},        {21, u"הוצאות :"_s},
                                           {16, u"סטטוס הליך :"_s},   {25, u"-"_s},
                                           {24, u"א.מ."_s},           {17, u"סטטוס - עכוב/שפעול/ביטול :"_s},
                                           {22, u"ת. סטטוס :"_s},     {18, u"הליך מקדים :"_s},
                                           {20, u"יוזם :"_s},         {23, u"גורם אחראי :"_s},
                                           {19, u"מלל :"_s}};
  for (const auto& [i, text] : fixed) {
    LabelAlich[i]->setText(text);
    LabelAlich[i]->setProperty("designText", text);
  }
  const QList<QList<int>> rows{{13, 0, 1, 2, 3}, {15, 4, 14, 5, 21, 6}, {16, 7, 25, 12, 26, 24},
                               {17, 28, 22, 27}, {18, 8, 20, 9, 23, 10}, {19, 11}};
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size(); ++c) g->addWidget(LabelAlich[rows[r][c]], r, c);
  LabelHiav = valueLabel(u"LabelHiav"_s, FrameAlich);
  g->addWidget(LabelHiav, rows.size(), 0, 1, 6);
  v->addWidget(FrameAlich);
  TextPerut = new QPlainTextEdit(page);
  TextPerut->setObjectName(u"TextPerut"_s);
  TextPerut->setReadOnly(true);
  TextPerut->setMaximumHeight(60);
  v->addWidget(TextPerut);
  TimerAlich = oneShot(this, u"TimerAlich"_s, 1);
  connect(TimerAlich, &QTimer::timeout, this, &FormTQuery2::refreshAlich);
  startOnRowChange(DBGridAlich, TimerAlich);
  return page;
}

// ---- Requests.

QWidget* FormTQuery2::buildBakashaTab() {
  auto* page = new QWidget(this);
  auto* h = new QHBoxLayout(page);
  bakashaModel_ = new RecordsetModel(
      {{u"NUMERATOR"_s, u"נומרטור"_s, {}}, {u"BAKASHA_DT"_s, u"תאריך"_s, kDmy}, {u"H_NUM"_s, u"חייב"_s, {}}}, this);
  DBGridBakasha = grid(u"DBGridBakasha"_s, bakashaModel_, page, this);
  h->addWidget(DBGridBakasha, 1);
  auto* right = new QVBoxLayout;
  auto* c27 = new QLabel(u"תמצית הבקשה"_s, page);
  c27->setObjectName(u"Label27"_s);
  right->addWidget(c27);
  RTB = new QTextEdit(page);
  RTB->setObjectName(u"RTB"_s);
  RTB->setReadOnly(true);
  right->addWidget(RTB, 1);
  // The request's summary line; filled by ShowBakasha only, kept off the tab's layout.
  TextTamzit = new QLineEdit(page);
  TextTamzit->setObjectName(u"TextTamzit"_s);
  TextTamzit->setReadOnly(true);
  TextTamzit->hide();
  auto* buttons = new QHBoxLayout;
  CmdChooseBakasha = new QPushButton(u"הגדל"_s, page);
  CmdChooseBakasha->setObjectName(u"CmdChooseBakasha"_s);
  CmdChooseBakasha->setToolTip(u"הגדל חלון"_s);
  connect(CmdChooseBakasha, &QPushButton::clicked, this, [this] { Choose_Bakasha(BakashaViewMode); });
  connect(DBGridBakasha, &QTableView::doubleClicked, this, [this] { Choose_Bakasha(BakashaViewMode); });
  CmdFixDoubles = new QPushButton(u"תיקון שורות כפולות"_s, page);
  CmdFixDoubles->setObjectName(u"CmdFixDoubles"_s);
  connect(CmdFixDoubles, &QPushButton::clicked, this, [this] {
    Recordset* r = currentRow(DBGridBakasha, bakashaModel_);
    if (!r) return;
    if (MsgBox(u"האם ברצונך למחוק את השורות הכפולות של בקשה זו ?"_s, msg::YesNo | msg::Question | msg::Rtl,
               u"תיקון שורות כפולות"_s) != MsgYes)
      return;
    const QString numerator = r->text(u"NUMERATOR"_s);
    int deleted = 0;
    if (!runReported([&] { deleted = FixBakashaDoubles(CurTikHozlp, numerator, r->text(u"H_NUM"_s)); })) return;
    const int row = DBGridBakasha->currentIndex().row();
    GetTables();
    goToRow(DBGridBakasha, row);
    MsgBox(u"התיקון בוצע בהצלחה. נמחקו "_s + QString::number(deleted) + u" שורות כפולות."_s,
           msg::Information | msg::RtlReading, u"תיקון שורות כפולות"_s);
  });
  buttons->addWidget(CmdChooseBakasha);
  buttons->addWidget(CmdFixDoubles);
  right->addLayout(buttons);
  h->addLayout(right, 2);
  TimerBakasha = oneShot(this, u"TimerBakasha"_s, 1);
  connect(TimerBakasha, &QTimer::timeout, this, &FormTQuery2::BakashaView);
  startOnRowChange(DBGridBakasha, TimerBakasha);
  return page;
}

// ---- Notices and information.

QWidget* FormTQuery2::buildHodaotTab() {
  auto* page = new QWidget(this);
  auto* v = new QVBoxLayout(page);
  hodaotModel_ = new RecordsetModel({{u"HODA_NUM"_s, u"מס' הודעה"_s, {}},
                                     {u"HODA_DT"_s, u"תאריך"_s, kDmy},
                                     {u"ALICH_NUM"_s, u"הליך"_s, {}},
                                     {u"MISHL_NUM"_s, u"משלוח"_s, {}},
                                     {u"SIDURI_NUM"_s, u"מס\"ד"_s, {}},
                                     {u"Z_NUM"_s, u"זוכה"_s, {}},
                                     {u"H_NUM"_s, u"חייב"_s, {}},
                                     {u"SCHOM"_s, u"סכום"_s, u"#,##0.00"_s}},
                                    this);
  DBGridHodaot = grid(u"DBGridHodaot"_s, hodaotModel_, page, this);
  v->addWidget(DBGridHodaot, 1);
  auto* c23 = new QLabel(u"מלל"_s, page);
  c23->setObjectName(u"Label23"_s);
  v->addWidget(c23);
  TextHoda = new QPlainTextEdit(page);
  TextHoda->setObjectName(u"TextHoda"_s);
  TextHoda->setReadOnly(true);
  TextHoda->setMaximumHeight(80);
  v->addWidget(TextHoda);
  connect(DBGridHodaot->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    Recordset* r = currentRow(DBGridHodaot, hodaotModel_);
    TextHoda->setPlainText(r ? r->text(u"MELEL_HOD"_s) : QString());
  });
  connect(DBGridHodaot, &QTableView::doubleClicked, this, [this] {
    if (Recordset* r = currentRow(DBGridHodaot, hodaotModel_)) ShowHodaotReport(r->text(u"HODA_NUM"_s));
  });
  return page;
}

QWidget* FormTQuery2::buildMeidaTab() {
  auto* page = new QWidget(this);
  auto* v = new QVBoxLayout(page);
  meidaModel_ = new RecordsetModel({{u"RATZ_IN_TIK"_s, u"מס\"ד"_s, {}},
                                    {u"ALICH_NUM"_s, u"מספר הליך"_s, {}},
                                    {u"SUG_MEIDA"_s, u"סוג מידע"_s, {}}},
                                   this);
  DBGridMeida = grid(u"DBGridMeida"_s, meidaModel_, page, this);
  connect(DBGridMeida, &QTableView::doubleClicked, this, [this] { PrintMeida(u"CurrLine"_s); });
  v->addWidget(DBGridMeida, 1);
  auto* who = new QHBoxLayout;
  auto* c40 = new QLabel(u"המידע הנוכחי קשור לחייב :"_s, page);
  c40->setObjectName(u"Label40"_s);
  who->addWidget(c40);
  LabelMedaHaiav = valueLabel(u"LabelMedaHaiav"_s, page);
  who->addWidget(LabelMedaHaiav, 1);
  CmdPrintMeida = new QPushButton(u"הדפס"_s, page);
  CmdPrintMeida->setObjectName(u"CmdPrintMeida"_s);
  connect(CmdPrintMeida, &QPushButton::clicked, this, [this] { PrintMeida(u"CurrLine"_s); });
  who->addWidget(CmdPrintMeida);
  v->addLayout(who);
  for (int i = 0; i < 16; ++i) LabelMeida[i] = valueLabel(indexed(u"LabelMeida"_s, i), page);
  const struct {
    QString caption;
    QList<std::pair<QString, QList<int>>> rows;
  } frames[] = {{u"(סוג מידע = 1 ) מידע על כתובת"_s,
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
    auto* box = new QGroupBox(f.caption, page);
    auto* g = new QGridLayout(box);
    for (int r = 0; r < f.rows.size(); ++r) {
      g->addWidget(new QLabel(f.rows[r].first, box), r, 0);
      int c = 1;
      for (int i : f.rows[r].second) g->addWidget(LabelMeida[i], r, c++);
    }
    framesRow->addWidget(box);
  }
  v->addLayout(framesRow);
  TimerMeida = oneShot(this, u"TimerMeida"_s, 10);
  connect(TimerMeida, &QTimer::timeout, this, &FormTQuery2::refreshMeida);
  startOnRowChange(DBGridMeida, TimerMeida);
  return page;
}

// ---- Remarks and reminders.

QWidget* FormTQuery2::buildRemarks2Tab() {
  auto* page = new QWidget(this);
  auto* v = new QVBoxLayout(page);
  remarks2Model_ = new RecordsetModel({{u"REM_DATE"_s, u"תאריך"_s, kDmy},
                                       {u"REM_TIME"_s, u"זמן"_s, u"hh:mm"_s},
                                       {u"H_Z"_s, u"ח/ז"_s, {}},
                                       {u"H_Z_NUM"_s, u"מס'"_s, {}},
                                       {u"AIMDA_NUM"_s, u"עמדה"_s, {}},
                                       {u"REM"_s, u"REM"_s, {}}},
                                      this);
  DBGridRemarks2 = grid(u"DBGridRemarks2"_s, remarks2Model_, page, this);
  v->addWidget(DBGridRemarks2, 1);
  auto* who = new QHBoxLayout;
  who->addWidget(new QLabel(u"הערה ל- :"_s, page));
  ComboPickRem = new QComboBox(page);
  ComboPickRem->setObjectName(u"ComboPickRem"_s);
  ComboPickRem->addItems({u"חייב"_s, u"זוכה"_s});
  who->addWidget(ComboPickRem);
  who->addWidget(new QLabel(u"מס' :"_s, page));
  TextH_Z_Num = new QLineEdit(u"01"_s, page);
  TextH_Z_Num->setObjectName(u"TextH_Z_Num"_s);
  TextH_Z_Num->setMaxLength(2);
  who->addWidget(TextH_Z_Num);
  who->addWidget(new QLabel(u"שם עמדה :"_s, page));
  LabelAimdaName2 = valueLabel(u"LabelAimdaName2"_s, page);
  who->addWidget(LabelAimdaName2, 1);
  v->addLayout(who);
  TextRemarks2 = new QPlainTextEdit(page);
  TextRemarks2->setObjectName(u"TextRemarks2"_s);
  v->addWidget(TextRemarks2);
  ToolbarRemarks2 = new QToolBar(page);
  ToolbarRemarks2->setObjectName(u"ToolbarRemarks2"_s);
  ToolbarRemarks2->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const auto& [text, tag] : {std::pair{u"מחק"_s, u"Del"_s}, std::pair{u"שמור"_s, u"Save"_s},
                                  std::pair{u"עדכן"_s, u"Update"_s}, std::pair{u"חדש"_s, u"New"_s}}) {
    QAction* a = ToolbarRemarks2->addAction(text);
    a->setObjectName(tag);
    connect(a, &QAction::triggered, this, [this, tag] { remarks2Command(tag); });
  }
  v->addWidget(ToolbarRemarks2);
  TimerRemarks2 = oneShot(this, u"TimerRemarks2"_s, 1);
  connect(TimerRemarks2, &QTimer::timeout, this, &FormTQuery2::refreshRemarks2);
  startOnRowChange(DBGridRemarks2, TimerRemarks2);
  remarks2Command(QString());  // browse state
  return page;
}

QWidget* FormTQuery2::buildRemindTab() {
  auto* page = new QWidget(this);
  auto* v = new QVBoxLayout(page);
  remindModel_ = new RecordsetModel({{u"TAR"_s, u"בתאריך"_s, kDmy},
                                     {u"TIME"_s, u"בשעה"_s, u"HH:mm"_s},
                                     {u"SIMON"_s, u"בוצעה"_s, {}},
                                     {u"AIMDA_NUM"_s, u"עמדה"_s, {}}},
                                    this);
  DBGridRemind = grid(u"DBGridRemind"_s, remindModel_, page, this);
  v->addWidget(DBGridRemind, 1);
  v->addWidget(new QLabel(u"ללחוץ F9  כדי לציין שהתזכורת בוצעה ."_s, page));
  auto* form = new QFormLayout;
  TextRemind = new QPlainTextEdit(page);
  TextRemind->setObjectName(u"TextRemind"_s);
  TextRemind->setMaximumHeight(80);
  form->addRow(u"תוכן התזכורת :"_s, TextRemind);
  DTPickerRemindDate = new QDateEdit(page);
  DTPickerRemindDate->setObjectName(u"DTPickerRemindDate"_s);
  DTPickerRemindDate->setDisplayFormat(kDmy);
  DTPickerRemindDate->setCalendarPopup(true);
  form->addRow(u"להזכיר בתאריך :"_s, DTPickerRemindDate);
  DTPickerRemindTime = new QTimeEdit(page);
  DTPickerRemindTime->setObjectName(u"DTPickerRemindTime"_s);
  DTPickerRemindTime->setDisplayFormat(u"HH:mm"_s);
  form->addRow(u"בשעה :"_s, DTPickerRemindTime);
  LabelAimdaName = valueLabel(u"LabelAimdaName"_s, page);
  form->addRow(u"שם עמדה :"_s, LabelAimdaName);
  LabelRemindAction = valueLabel(u"LabelRemindAction"_s, page);
  form->addRow(LabelRemindAction);
  v->addLayout(form);
  auto* buttons = new QHBoxLayout;
  const auto button = [&](QPushButton*& b, const QString& name, const QString& text) {
    b = new QPushButton(text, page);
    b->setObjectName(name);
    buttons->addWidget(b);
  };
  button(CmdRemindAdd, u"CmdRemindAdd"_s, u"חדש"_s);
  button(CmdRemindUp, u"CmdRemindUp"_s, u"עדכן"_s);
  button(CmdRemindDel, u"CmdRemindDel"_s, u"מחק"_s);
  button(CmdRemindSave, u"CmdRemindSave"_s, u"שמור"_s);
  button(CmdRemindCancel, u"CmdRemindCancel"_s, u"ביטול"_s);
  button(CmdPrintReminds, u"CmdPrintReminds"_s, u"הדפסה"_s);
  v->addLayout(buttons);
  connect(CmdRemindAdd, &QPushButton::clicked, this, [this] {
    DTPickerRemindDate->setDate(ctx().login.WorkDate);
    DTPickerRemindTime->setTime(QTime(9, 0));
    TextRemind->clear();
    setRemindEditing(true, true);
    TextRemind->setFocus();
  });
  connect(CmdRemindUp, &QPushButton::clicked, this, [this] {
    if (remindModel_->rowCount() == 0) return;
    setRemindEditing(true, false);
    TextRemind->setFocus();
  });
  connect(CmdRemindCancel, &QPushButton::clicked, this, [this] { setRemindEditing(false, false); });
  connect(CmdRemindSave, &QPushButton::clicked, this, &FormTQuery2::saveRemind);
  connect(CmdRemindDel, &QPushButton::clicked, this, [this] {
    Recordset* r = currentRow(DBGridRemind, remindModel_);
    if (!r) return;
    if (MsgBox(u"האם את/ה בטוח/ה שברצונן למחוק תזכורת זו ?"_s, msg::YesNo | msg::Question | msg::Rtl,
               u"מחיקה"_s) != MsgYes)
      return;
    const qint64 rowid = r->value(0).toLongLong();
    if (!runReported([&] { DeleteRow(u"REMIND"_s, rowid); })) return;
    GetTables();
    SSTabTQuery2->setCurrentIndex(11);
  });
  connect(CmdPrintReminds, &QPushButton::clicked, this, [this] {
    if (!data) return;
    runReported([&] {
      report::Report r(report::DataReportTRemind(), remindModel_->recordset());
      r.setCaption(u"Section4"_s, u"LabelDate"_s, ctx().login.WorkDate.toString(kDmy));
      ShowReport(std::move(r));
    });
  });
  TimerRemind = oneShot(this, u"TimerRemind"_s, 10);
  connect(TimerRemind, &QTimer::timeout, this, &FormTQuery2::refreshRemind);
  startOnRowChange(DBGridRemind, TimerRemind);
  setRemindEditing(false, false);
  return page;
}

void FormTQuery2::setRemindEditing(bool editing, bool adding) {
  DTPickerRemindDate->setEnabled(editing);
  DTPickerRemindTime->setEnabled(editing);
  TextRemind->setReadOnly(!editing);
  CmdRemindSave->setEnabled(editing);
  CmdRemindCancel->setEnabled(editing);
  CmdRemindAdd->setEnabled(!editing);
  CmdRemindUp->setEnabled(!editing);
  CmdRemindDel->setEnabled(!editing);
  DBGridRemind->setEnabled(!editing);
  LabelRemindAction->setText(adding ? u"הוספה"_s : u"עדכון"_s);
  LabelRemindAction->setVisible(editing);
}

void FormTQuery2::saveRemind() {
  if (!data) return;
  std::optional<qint64> rowid;
  if (LabelRemindAction->text() != u"הוספה"_s) {
    Recordset* r = currentRow(DBGridRemind, remindModel_);
    if (!r) return;
    rowid = r->value(0).toLongLong();
  }
  qint64 saved = 0;
  if (!runReported([&] {
        saved = SaveRemind(rowid, CurTikHozlp, DTPickerRemindDate->date(), DTPickerRemindTime->time(),
                           TextRemind->toPlainText());
      }))
    return;
  setRemindEditing(false, false);
  GetTables();
  SSTabTQuery2->setCurrentIndex(11);
  const Recordset& rows = remindModel_->recordset();
  for (int i = 0; i < rows.recordCount(); ++i)
    if (rows.rows()[i].value(0).toLongLong() == saved) goToRow(DBGridRemind, i);
  MsgRtl(u"התזכורת נשמרה בהצלחה!"_s, u"תזכורת"_s, msg::Information);
}

void FormTQuery2::remarks2Command(const QString& tag) {
  const auto action = [this](const QString& name) { return ToolbarRemarks2->findChild<QAction*>(name); };
  const bool hasRows = remarks2Model_->rowCount() > 0;
  const auto editState = [&](bool editing) {
    TextRemarks2->setReadOnly(!editing);
    TextH_Z_Num->setReadOnly(!editing);
    ComboPickRem->setEnabled(editing);
    DBGridRemarks2->setEnabled(!editing);
    action(u"Save"_s)->setEnabled(editing);
    action(u"Del"_s)->setEnabled(!editing);
    action(u"Update"_s)->setEnabled(!editing);
    action(u"New"_s)->setEnabled(!editing);
  };
  if (tag == u"New"_s) {
    if (!data) return;
    editState(true);
    TextRemarks2->clear();
    TextRemarks2->setFocus();
    remarks2Mode_ = u"Add"_s;
  } else if (tag == u"Update"_s) {
    if (!hasRows) return;
    editState(true);
    TextRemarks2->setFocus();
    remarks2Mode_ = u"Update"_s;
  } else if (tag == u"Del"_s) {
    Recordset* r = currentRow(DBGridRemarks2, remarks2Model_);
    if (!r) return;
    if (MsgBox(u"האם ברצונך למחוק הערה זו ?"_s, msg::YesNo | msg::Critical | msg::Rtl, u"מחיקה"_s) != MsgYes) return;
    const qint64 rowid = r->value(0).toLongLong();
    if (!runReported([&] { DeleteRow(u"REMARKS2"_s, rowid); })) return;
    GetTables();
    SSTabTQuery2->setCurrentIndex(10);
  } else if (tag == u"Save"_s) {
    const QString hz = ComboPickRem->currentIndex() == 0 ? u"ח"_s : u"ז"_s;
    bool ok = true;
    if (remarks2Mode_ == u"Add"_s) {
      ok = runReported([&] { AddRemark2(CurTikHozlp, hz, TextH_Z_Num->text(), TextRemarks2->toPlainText()); });
    } else if (remarks2Mode_ == u"Update"_s) {
      if (Recordset* r = currentRow(DBGridRemarks2, remarks2Model_)) {
        const qint64 rowid = r->value(0).toLongLong();
        ok = runReported([&] { UpdateRemark2(rowid, hz, TextH_Z_Num->text(), TextRemarks2->toPlainText()); });
      }
    }
    if (!ok) return;  // the typed remark stays on screen to be saved again
    const bool saved = !remarks2Mode_.isEmpty();
    remarks2Mode_.clear();
    editState(false);
    if (saved) {
      GetTables();
      SSTabTQuery2->setCurrentIndex(10);
    }
  } else {
    editState(false);
    remarks2Mode_.clear();
  }
}

}  // namespace gvia
