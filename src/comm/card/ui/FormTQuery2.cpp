#include "comm/card/ui/FormTQuery2.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTableView>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/ui/RichLine.h"
#include "comm/card/ui/TQuery2Widgets.h"
#include "comm/files/CurrentKontFile.h"
#include "comm/mail/MailEvents.h"
#include "core/context/AppContext.h"
#include "core/data/DataCleanup.h"
#include "core/input/KeyboardLayout.h"
#include "core/results/SharedLookups.h"
#include "core/text/TextHelpers.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "core/ui/WindowRegistry.h"
#include "diary/DiaryReports.h"
#include "shell/ui/WindowPlacement.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace tquery2;

namespace {

QString bareNumber(const QString& tik) { return RemoveDashes(tik).trimmed(); }

}  // namespace

FormTQuery2::FormTQuery2(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(u"FormTQuery2"_s);
  setWindowTitle(u"תיק הוצל\"פ : שאילתא 2"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  // Header.
  auto* header = new QGridLayout;
  const auto caption = [this](const QString& name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    return l;
  };
  LabelTikHozlp = valueLabel(u"LabelTikHozlp"_s, this, u"00-00000-00-0"_s);
  LabelSogTik = valueLabel(u"LabelSogTik"_s, this);
  LabelStatus = valueLabel(u"LabelStatus"_s, this);
  LabelMainZoci = valueLabel(u"LabelMainZoci"_s, this);
  LabelMainHiav = valueLabel(u"LabelMainHiav"_s, this);
  LabelMtikNum = valueLabel(u"LabelMtikNum"_s, this);
  LabelMtikNum->setStyleSheet(u"color: blue; text-decoration: underline;"_s);
  LabelMtikNum->setCursor(Qt::PointingHandCursor);
  LabelMtikNum->installEventFilter(this);
  header->addWidget(caption(u"MyLabel(0)"_s, u"מס' תיק:"_s), 0, 0);
  header->addWidget(LabelTikHozlp, 0, 1);
  header->addWidget(caption(u"Label31"_s, u"סוג תיק :"_s), 0, 2);
  header->addWidget(LabelSogTik, 0, 3);
  header->addWidget(caption(u"Label48"_s, u"מצב :"_s), 0, 4);
  header->addWidget(LabelStatus, 0, 5);
  header->addWidget(caption(u"Label17"_s, u"זוכה עיקרי (01)"_s), 1, 0);
  header->addWidget(LabelMainZoci, 1, 1);
  header->addWidget(caption(u"Label19"_s, u"חייב עיקרי (01)"_s), 1, 2);
  header->addWidget(LabelMainHiav, 1, 3);
  header->addWidget(caption(u"Label32"_s, u"תיק פנימי:"_s), 1, 4);
  header->addWidget(LabelMtikNum, 1, 5);
  CmdTikHozlp = new QPushButton(u"שינוי (F5)"_s, this);
  CmdTikHozlp->setObjectName(u"CmdTikHozlp"_s);
  connect(CmdTikHozlp, &QPushButton::clicked, this, &FormTQuery2::changeFile);
  header->addWidget(CmdTikHozlp, 0, 6);
  layout->addLayout(header);

  Toolbar1 = new QToolBar(this);
  Toolbar1->setObjectName(u"Toolbar1"_s);
  Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  const auto tool = [this](const QString& text, const QString& tag) {
    QAction* a = Toolbar1->addAction(text);
    a->setObjectName(tag);
    a->setData(tag);
    connect(a, &QAction::triggered, this, [this, tag] { toolbarCommand(tag); });
    return a;
  };
  tool(u"זוכים"_s, u"Zocim"_s);
  tool(u"חייבים"_s, u"Hiavim"_s);
  tool(u"תזכורת"_s, u"Remind"_s);
  QAction* print = tool(u"הדפס"_s, u"Print"_s);
  auto* printMenu = new QMenu(this);
  for (const auto& [text, tag] : {std::pair{u"שורה נוכחית"_s, u"Record"_s}, std::pair{u"כל השורות"_s, u"Table"_s},
                                  std::pair{u"יצא ל- Excel"_s, u"HishbonToExcel"_s}}) {
    QAction* a = printMenu->addAction(text);
    a->setObjectName(tag);
    connect(a, &QAction::triggered, this, [this, tag] { toolbarCommand(tag); });
  }
  print->setMenu(printMenu);
  if (auto* button = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(print)))
    button->setPopupMode(QToolButton::MenuButtonPopup);
  tool(u"טפסים"_s, u"Forms"_s);
  tool(u"סיים"_s, u"End"_s);
  layout->addWidget(Toolbar1);

  SSTabTQuery2 = new QTabWidget(this);
  SSTabTQuery2->setObjectName(u"SSTabTQuery2"_s);
  SSTabTQuery2->addTab(buildGeneralTab(), u"כללי"_s);
  SSTabTQuery2->addTab(buildPartiesTab(false), u"זוכים"_s);
  SSTabTQuery2->addTab(buildPartiesTab(true), u"חייבים"_s);
  SSTabTQuery2->addTab(buildJudgmentTab(), u"פרטי פס\"ד"_s);
  SSTabTQuery2->addTab(buildKranotTab(), u"קרנות"_s);
  SSTabTQuery2->addTab(buildAccountTab(), u"דף חשבון"_s);
  SSTabTQuery2->addTab(buildAlichTab(), u"הליכים"_s);
  SSTabTQuery2->addTab(buildBakashaTab(), u"בקשה/החלטה"_s);
  SSTabTQuery2->addTab(buildHodaotTab(), u"הודעות"_s);
  SSTabTQuery2->addTab(buildMeidaTab(), u"מידע"_s);
  SSTabTQuery2->addTab(buildRemarks2Tab(), u"הערות"_s);
  SSTabTQuery2->addTab(buildRemindTab(), u"תזכורות"_s);
  layout->addWidget(SSTabTQuery2, 1);

  // The remarks and reminders are typed in Hebrew.
  for (QWidget* text : {static_cast<QWidget*>(TextRemarks), static_cast<QWidget*>(TextRemarks2),
                        static_cast<QWidget*>(TextRemind)})
    text->installEventFilter(this);
  DTPickerTnhsh[0]->setDate(QDate(1900, 1, 1));
  DTPickerTnhsh[1]->setDate(ctx().login.WorkDate);
  DTPickerRemindDate->setDate(ctx().login.WorkDate);
  clearCard();
  resize(1000, 700);
}

QTableView* FormTQuery2::grid(const QString& name, RecordsetModel* model, QWidget* parent) {
  auto* view = new QTableView(parent);
  view->setObjectName(name);
  view->setModel(model);
  SetUpReadOnlyGrid(view);
  view->verticalHeader()->setDefaultSectionSize(20);
  view->installEventFilter(this);
  return view;
}

Recordset* FormTQuery2::currentRow(QTableView* view, RecordsetModel* model) {
  if (model->rowCount() == 0) return nullptr;
  const QModelIndex current = view->currentIndex();
  return &model->recordsetAt(current.isValid() ? current.row() : 0);
}


// ---- Loading.

void FormTQuery2::clearCard() {
  // Every value label goes back to its design text; every list empties.
  for (QLabel* l : findChildren<QLabel*>())
    if (l->property("designText").isValid()) l->setText(l->property("designText").toString());
  for (RecordsetModel* m : {zocimModel_, hiavimModel_, checksModel_, kranotModel_, hishbonModel_, alichModel_,
                            bakashaModel_, hodaotModel_, meidaModel_, remarks2Model_, remindModel_})
    m->setRecordset(Recordset());
  for (QLabel* l : {LabelPayed, LabelItra_Lyom}) l->setText(kZero);
  for (QLabel* l : {LabelHiov, LabelZecoi, LabelYetraHiovZecoi, LabelYetraHiovZecoiLehayom, LabelItra_Tik,
                    LabelScum_TODAY})
    l->setText(kZero);
  LabelItra_Tik_Dt->setText(kNoDate);
  clearSumsToLine();
  const QSignalBlocker block(TextRemarks);
  TextRemarks->clear();
  ToolbarRemarks[0]->actions().first()->setEnabled(false);
  for (QPlainTextEdit* t : {TextPerut, TextHoda, TextRemarks2, TextRemind}) t->clear();
  RTB->clear();
  TextTamzit->clear();
  FrameHaky->hide();
  FrameClose->hide();
  FramePskDin->show();
  FrameChecks->hide();
  SSTabTQuery2->setTabText(3, u"פרטי פס'ד"_s);
  TikPnemeNum.clear();
  TikPnemeSogTik = u"00"_s;
  data.reset();
}

void FormTQuery2::GetTables() {
  if (CurTikHozlp.isEmpty()) return;
  std::optional<TikCardData> loaded;
  const QDate from = DTPickerTnhsh[0]->date(), to = DTPickerTnhsh[1]->date();
  if (!runReported([&] { loaded = LoadTikCard(CurTikHozlp, from, to, ctx().login, courtInterestRevalue()); }))
    return;
  clearCard();
  LabelTikHozlp->setText(formatTikHozlp(CurTikHozlp));
  if (!loaded) {
    MsgBox(u"אין מספר תיק כזה!"_s, msg::Question | msg::Rtl, u"חיפוש"_s);
    return;
  }
  data = std::move(loaded);
  const TikCardData& d = *data;
  CurTikHozlpK = d.kind;
  TikPnemeNum = d.tikPnemeNum;
  TikPnemeSogTik = d.tikPnemeSogTik;
  LabelMtikNum->setText(TikPnemeNum);
  {
    const QSignalBlocker block(TextRemarks);
    TextRemarks->setPlainText(d.remark);
  }
  zocimModel_->setRecordset(d.zocim);
  if (d.zocim.recordCount() > 0) {
    goToRow(DBGridZocim, 0);
    LabelMainZoci->setText(d.zocim.rows()[0].at(d.zocim.fieldIndex(u"L_NAME"_s)).toString() + u' ' +
                           d.zocim.rows()[0].at(d.zocim.fieldIndex(u"F_NAME"_s)).toString());
  }
  // The main debtor is debtor 01, the first of the file, whichever debtor the list stands on.
  hiavimModel_->setRecordset(d.hiavim);
  if (d.hiavim.recordCount() > 0) {
    LabelMainHiav->setText(d.hiavim.rows()[0].at(d.hiavim.fieldIndex(u"L_NAME"_s)).toString() + u' ' +
                           d.hiavim.rows()[0].at(d.hiavim.fieldIndex(u"F_NAME"_s)).toString());
    goToRow(DBGridHiavim, 0);
    TimerHaiav->start();
  }
  if (d.pd.recordCount() > 0) {
    const Recordset& pd = d.pd;
    const QString fields[] = {u"BMSH_K"_s, u"BM_TIK_NUM"_s, u"YEAR"_s, u"PD_DT"_s, u"PD_K"_s, u"IKUL_ZMANI"_s,
                              u"BM_SUG_TIK"_s};
    for (int i = 0; i < 7; ++i) LabelPsk[i]->setText(i == 3 ? dateOf(pd.value(fields[i])) : pd.text(fields[i]));
    LabelPsk[7]->setText(d.courtText);
    LabelPsk[8]->setText(d.pdKindText);
  }
  checksModel_->setRecordset(d.checks);
  goToRow(DBGridChecks, 0);
  LabelCheckSum->setText(moneyText(d.checkSum));
  ComboYetraShow->setCurrentIndex(0);
  kranotModel_->setRecordset(d.kranot);
  goToRow(DBGridKranot, 0);
  TimerKlal->start();
  fillAccount();
  ComboSortAlich->setCurrentIndex(0);
  GetAlichim();
  bakashaModel_->setRecordset(d.bakasha);
  goToRow(DBGridBakasha, bakashaModel_->rowCount() - 1);
  TimerBakasha->start();
  Fill_Hiav_Flags();
  fillGeneral();
  hodaotModel_->setRecordset(d.hodaot);
  goToRow(DBGridHodaot, hodaotModel_->rowCount() - 1);
  meidaModel_->setRecordset(d.meida);
  goToRow(DBGridMeida, meidaModel_->rowCount() - 1);
  TimerMeida->start();
  remarks2Model_->setRecordset(d.remarks2);
  if (remarks2Model_->rowCount() == 0) ComboPickRem->setCurrentIndex(0);
  goToRow(DBGridRemarks2, remarks2Model_->rowCount() - 1);
  TimerRemarks2->start();
  remindModel_->setRecordset(d.remind);
  goToRow(DBGridRemind, remindModel_->rowCount() - 1);
  TimerRemind->start();
  if (d.kind.toInt() == 1) {
    FramePskDin->hide();
    FrameChecks->show();
    SSTabTQuery2->setTabText(3, u"שיקים"_s);
  }
}

void FormTQuery2::fillGeneral() {
  const Recordset& t = data->tik;
  LabelTik[0]->setText(formatTikHozlp(CurTikHozlp));
  LabelTik[1]->setText(data->sogTikText);
  LabelSogTik->setText(data->sogTikText);
  LabelTik[3]->setText(data->statusText);
  LabelStatus->setText(data->statusText);
  LabelTik[2]->setText(dateOf(t.value(u"OPEN_DT"_s)));
  const auto money = [&](const QString& f) {
    const std::optional<double> v = numberOf(t.value(f));
    return v ? moneyText(*v) : QString();
  };
  LabelTik[5]->setText(money(u"AGRA"_s));
  LabelTik[6]->setText(money(u"S_HOV_IN_P"_s));
  LabelTik[7]->setText(money(u"ITRAT_HAFK"_s));
  LabelTik[8]->setText(money(u"ITRAT_KSAF"_s));
  LabelTik[9]->setText(money(u"TASH_AL_H"_s));
  LabelTik[10]->setText(money(u"SCHUM_HOV"_s));
  LabelTik[11]->setText(dateOf(t.value(u"IDKUN_DT_S"_s)));
  LabelTik[12]->setText(t.text(u"OD_NUM"_s));
  LabelTik[13]->setText(t.text(u"OD_BANK"_s));
  LabelTik[14]->setText(t.text(u"OD_SNIF"_s));
  LabelTik[15]->setText(t.text(u"OD_HESHBON"_s));
  static const QStringList agra{u"אגרה רגילה"_s, u"פטור מאגרה"_s, u"אגרה דחויה"_s};
  const QString agraK = t.text(u"AGRA_K"_s).trimmed();
  if (agraK == u"0"_s || agraK == u"1"_s || agraK == u"2"_s) LabelTik[4]->setText(agra.at(agraK.toInt()));
  if (!dateOf(t.value(u"CLOSE_DT"_s)).isEmpty()) {
    FrameClose->show();
    LabelCL_DT->setText(dateOf(t.value(u"CLOSE_DT"_s)));
    static const QStringList reasons{u"היה ממונה"_s, u"בקשת זוכה"_s, u"החלטת רשם"_s, u"איפוס חייב"_s};
    const QString k = t.text(u"Cl_SIBA_K"_s).trimmed();
    if (k.size() == 1 && k >= u"0"_s && k <= u"3"_s) LabelCL_K->setText(reasons.at(k.toInt()));
    if (const std::optional<double> v = numberOf(t.value(u"S_HOV_CL"_s))) LabelCL_Schom->setText(shekelText(*v));
  }
  LabelIkuv_Ksf_A->setText(shekelText(numberOf(t.value(u"KSF_MEUKAV"_s)).value_or(0)));
  LabelIkuv_Ksf_S->setText(shekelText(numberOf(t.value(u"IKUV_KSF_S"_s)).value_or(0)));
  LabelIkuv_DT->setText(dateOf(t.value(u"IKUV_AD_DT"_s)));
}

void FormTQuery2::fillAccount() {
  const TikCardData& d = *data;
  const AccountFigures& f = d.figures;
  LabelZecoi->setText(moneyText(f.totalZecoi));
  LabelHiov->setText(moneyText(f.totalHiov));
  LabelYetraHiovZecoi->setText(plainMoneyText(f.yetraHiovZecoi));
  if (f.hasLastLine) {
    LabelItra_Tik_Dt->setText(f.lastDate.toString(kDmy));
    if (f.lastItraHov) LabelItra_Tik->setText(plainMoneyText(*f.lastItraHov));
    if (f.balance2) LabelYetraHiovZecoiLehayom->setText(plainMoneyText(*f.balance2));
  }
  if (f.balance1) LabelScum_TODAY->setText(shekelText(*f.balance1));
  if (f.balance3) LabelItra_Lyom->setText(shekelText(*f.balance3));
  if (const std::optional<double> paid = numberOf(d.tik.value(u"TASH_AL_H"_s))) LabelPayed->setText(moneyText(*paid));
  hishbonModel_->setRecordset(d.hishbon);
  goToRow(DBGridHishbon, hishbonModel_->rowCount() - 1);
  clearSumsToLine();
}

void FormTQuery2::clearSumsToLine() {
  for (QLabel* l : {LabelScum_TODAYTnua, LabelHiovTnua, LabelZecoiTnua, LabelYetraTnua, LabelYetraTnuaSherokh})
    l->setText(kZero);
  LabelItra_TikTnua->setText(u"0.00 ₪"_s);
  LabelItra_Tik_DtTnua->setText(kNoDate);
}

void FormTQuery2::CmdSumToShora_Click() {
  clearSumsToLine();
  if (!data || hishbonModel_->rowCount() == 0) return;
  const QModelIndex current = DBGridHishbon->currentIndex();
  const int row = current.isValid() ? current.row() : hishbonModel_->rowCount() - 1;
  SumsToLine s;
  if (!runReported([&] { s = ComputeSumsToLine(data->listedLines, row, ctx().login.WorkDate, courtInterestRevalue()); }))
    return;
  if (s.date.isValid()) LabelItra_Tik_DtTnua->setText(s.date.toString(kDmy));
  if (s.itraHov) LabelItra_TikTnua->setText(moneyText(*s.itraHov));
  if (s.itraRevalued) LabelScum_TODAYTnua->setText(shekelText(*s.itraRevalued));
  LabelHiovTnua->setText(moneyText(s.hiov));
  LabelZecoiTnua->setText(moneyText(s.zecoi));
  LabelYetraTnua->setText(moneyText(s.yetra));
  if (s.yetraRevalued) LabelYetraTnuaSherokh->setText(shekelText(*s.yetraRevalued));
}

void FormTQuery2::removeRepeatedLines() {
  if (!data) return;
  if (MsgBox(u"האם את/ה בטוח/ה שברצונן למחוק שורות כפלות ?"_s, msg::YesNo | msg::Exclamation | msg::Rtl,
             u"מחיקה"_s) != MsgYes)
    return;
  int deleted = 0;
  const QDate from = DTPickerTnhsh[0]->date(), to = DTPickerTnhsh[1]->date();
  if (!runReported([&] { deleted = RemoveRepeatedAccountLines(CurTikHozlp, from, to); })) return;
  GetTables();
  SSTabTQuery2->setCurrentIndex(5);
  MsgBox(deleted == 0 ? u"לא נמצאו שורות כפולות."_s
                      : u"מחקית השורות הכפולות הסתיים בהצלחה! נמחקו "_s + QString::number(deleted) + u" שורות."_s,
         msg::OkOnly | msg::Rtl, u"מחיקה"_s);
}

// ---- Row refreshes.

void FormTQuery2::Fill_Hiav_Flags() {
  if (Recordset* h = currentRow(DBGridHiavim, hiavimModel_)) {
    const QStringList t = HiavDetailTexts(*h);
    for (int i = 0; i < 14; ++i) LabelHiavim[i]->setText(t.at(i));
  } else {
    for (QLabel* l : LabelHiavim) l->clear();
  }
  LabelPsk[5]->setText(data && data->pd.recordCount() > 0 ? flagText(data->pd.value(u"IKUL_ZMANI"_s)) : QString());
}

void FormTQuery2::refreshHiav() {
  Fill_Hiav_Flags();
  for (QLabel* l : LabelHaky) l->clear();
  Recordset* h = currentRow(DBGridHiavim, hiavimModel_);
  FrameHaky->setVisible(h && h->text(u"HAKIRA"_s).trimmed() == u"1"_s);
  if (!FrameHaky->isVisibleTo(this) || !h) return;
  std::optional<QStringList> haky;
  runReported([&] { haky = HakyTexts(CurTikHozlp, h->text(u"NUM"_s)); });
  if (haky)
    for (int i = 0; i < 6; ++i) LabelHaky[i]->setText(haky->at(i));
}

void FormTQuery2::refreshKlal() {
  QStringList texts(11);
  if (Recordset* k = currentRow(DBGridKranot, kranotModel_))
    runReported([&] { texts = KlalTexts(CurTikHozlp, k->text(u"KEREN_NUM"_s)); });
  for (int i = 0; i < 11; ++i) LabelKlal[i]->setText(texts.at(i));
}

void FormTQuery2::refreshMeida() {
  for (QLabel* l : LabelMeida) l->clear();
  LabelMedaHaiav->clear();
  Recordset* m = currentRow(DBGridMeida, meidaModel_);
  if (!m) return;
  const QString fields[] = {u"ADDRESS"_s,    u"ISHUV"_s,      u"MIKUD"_s,        u"SUG_KTOVET"_s,    u"YETZIA_DT"_s,
                            u"KNISA_DT"_s,   u"MAASIK_NAME"_s, u"MAASIK_ADDRESS"_s, u"MAAMAD"_s,     u"MAAMAD_REMARK"_s,
                            u"BANK_NUM"_s,   u"SNIF_NUM"_s,   u"ACOUNT_NUM"_s,   u"MONTH_INCOME_DT"_s, u"YEAR_INCOME_DT"_s};
  for (int i = 0; i < 15; ++i)
    LabelMeida[i]->setText(i == 4 || i == 5 ? dateOf(m->value(fields[i])) : m->text(fields[i]));
  LabelMeida[15]->setText(maamadText(m->value(u"MAAMAD"_s)));
  const QString tik = m->text(u"TIK_NUM"_s), alich = m->text(u"ALICH_NUM"_s);
  if (!tik.isEmpty() && !alich.isEmpty()) runReported([&] { LabelMedaHaiav->setText(GetHaiavFromMeida(tik, alich)); });
}

int FormTQuery2::currentAlichRow() const {
  const QModelIndex i = DBGridAlich->currentIndex();
  return i.isValid() ? i.row() : alichModel_->rowCount() - 1;
}

void FormTQuery2::GetAlichim() {
  if (!data) return;
  AlichFilter filter;
  filter.hideIkolTsadG = CheckIkolTsadG->isChecked();
  filter.sortIndex = ComboSortAlich->currentIndex();
  if (OptionFilterAlich[1]->isChecked() && alichModel_->rowCount() > 0)
    filter.kind = alichModel_->recordsetAt(currentAlichRow()).text(u"K"_s);
  Recordset rows;
  if (!runReported([&] { rows = LoadAlichim(CurTikHozlp, filter); })) return;
  alichModel_->setRecordset(rows);
  goToRow(DBGridAlich, alichModel_->rowCount() - 1);
  TimerAlich->start();
}

void FormTQuery2::refreshAlich() {
  TextPerut->clear();
  Recordset* a = currentRow(DBGridAlich, alichModel_);
  if (!a) return;
  AlichDetails det;
  if (!runReported([&] { det = GetAlichDetails(CurTikHozlp, *a); })) return;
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
  LabelAlich[26]->setText(det.am);
  LabelAlich[27]->setText(det.isbDt);
  LabelAlich[28]->setText(det.isbStatus);
  LabelHiav->setText(det.hiavLine);
  TextPerut->setPlainText(det.perut);
}

void FormTQuery2::BakashaView() {
  BakashaViewMode = u"ProtHah"_s;
  RTB->clear();
  Recordset* b = currentRow(DBGridBakasha, bakashaModel_);
  if (!b) return;
  QList<RichLine> lines;
  const QString date = dateOf(b->value(u"BAKASHA_DT"_s));
  if (!runReported([&] {
        lines = gvia::BakashaView(CurTikHozlp, b->text(u"NUMERATOR"_s), date, b->text(u"MEGISH_K"_s));
      }))
    return;
  for (const RichLine& line : lines) {
    if (line.empty) {
      QTextCursor cursor = RTB->textCursor();
      cursor.insertBlock();
      RTB->setTextCursor(cursor);
    } else {
      FillRichLine(RTB, line.text, u"Arial"_s, 12, line.bold, line.underline, line.align == Qt::AlignHCenter ? 2 : 1);
    }
  }
}

void FormTQuery2::FillRichLine(QTextEdit* MyRTB, const QString& MyLine, const QString& MyFont, double MyFontSize,
                               bool MyFontBold, bool MySelUnder, int MySelAlign) {
  QTextCursor cursor = MyRTB->textCursor();
  WriteRichLine(cursor, MyLine, MyFont, MyFontSize, MyFontBold, MySelUnder, MySelAlign);
  MyRTB->setTextCursor(cursor);
}

void FormTQuery2::ShowBakasha() {
  TextTamzit->clear();
  Recordset* b = currentRow(DBGridBakasha, bakashaModel_);
  if (!b) return;
  QString text;
  if (runReported([&] { text = BakashaSummary(CurTikHozlp, b->text(u"NUMERATOR"_s)); })) TextTamzit->setText(text);
}

void FormTQuery2::refreshRemarks2() {
  Recordset* r = currentRow(DBGridRemarks2, remarks2Model_);
  if (!r) return;
  TextRemarks2->setPlainText(r->text(u"REM"_s));
  if (!r->text(u"H_Z_NUM"_s).isEmpty()) TextH_Z_Num->setText(r->text(u"H_Z_NUM"_s));
  ComboPickRem->setCurrentIndex(r->text(u"H_Z"_s) == u"ח"_s ? 0 : 1);
  if (!r->text(u"AIMDA_NUM"_s).isEmpty()) LabelAimdaName2->setText(GetAimdaName(r->text(u"AIMDA_NUM"_s)));
}

void FormTQuery2::refreshRemind() {
  TextRemind->clear();
  Recordset* r = currentRow(DBGridRemind, remindModel_);
  if (!r) return;
  if (const QDate d = dateFromStorage(r->value(u"TAR"_s)); d.isValid()) DTPickerRemindDate->setDate(d);
  const QTime t = QTime::fromString(r->text(u"TIME"_s).right(8).left(5), u"HH:mm"_s);
  if (t.isValid()) DTPickerRemindTime->setTime(t);
  TextRemind->setPlainText(r->text(u"REM"_s));
  if (!r->text(u"AIMDA_NUM"_s).isEmpty()) LabelAimdaName->setText(GetAimdaName(r->text(u"AIMDA_NUM"_s)));
}

// ---- Opening, keys and closing.

void FormTQuery2::openFile(const QString& tikNum, int tab, QWidget* caller) {
  CurTikHozlp = bareNumber(tikNum);
  PvsForm = caller;
  setEnabled(true);
  GetTables();
  if (tab >= 0 && tab < SSTabTQuery2->count()) SSTabTQuery2->setCurrentIndex(tab);
  show();
  raise();
  activateWindow();
}

void FormTQuery2::changeFile() {
  // The picker starts from the file shown here and opens the one chosen on this card.
  currentKontFile().CurTikHozlp = CurTikHozlp;
  currentKontFile().CurTikHozlpK = CurTikHozlpK;
  WindowRegistry::open(u"FormPickTik"_s, this);
}

void FormTQuery2::jumpToInternalFile() {
  if (TikPnemeNum.isEmpty()) return;
  ctx().file.CurTikNum = TikPnemeNum;
  ctx().file.CurSogTik = TikPnemeSogTik;
  if (TikPnemeSogTik == u"00"_s) {
    WindowRegistry::open(u"FormFiles"_s, nullptr);
    return;
  }
  if (QWidget* card = WindowRegistry::open(u"FormQuery2"_s, this)) card->setEnabled(true);
}

void FormTQuery2::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) {
    changeFile();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool FormTQuery2::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && watched == LabelMtikNum) jumpToInternalFile();
  if (event->type() == QEvent::FocusIn && (watched == TextRemarks || watched == TextRemarks2 || watched == TextRemind))
    LoadKeyboardLayout(kHebrewLayout);
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_F5) {
      changeFile();
      return true;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == DBGridHishbon && enter) {
      CmdSumToShora_Click();
      return true;
    }
    if (watched == DBGridHishbon && key == Qt::Key_F7) {
      removeRepeatedLines();
      return true;
    }
    if (watched == DBGridAlich && enter) {
      PrintAlich();
      return true;
    }
    if (watched == DBGridRemind && key == Qt::Key_F9) {
      if (Recordset* r = currentRow(DBGridRemind, remindModel_)) {
        const int row = DBGridRemind->currentIndex().isValid() ? DBGridRemind->currentIndex().row() : 0;
        const qint64 rowid = r->value(0).toLongLong();
        if (runReported([&] { MarkRemindDone(rowid); })) {
          GetTables();
          SSTabTQuery2->setCurrentIndex(11);
          goToRow(DBGridRemind, row + 1 < remindModel_->rowCount() ? row + 1 : 0);
        }
      }
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FormTQuery2::closeEvent(QCloseEvent* event) {
  if (PvsForm && PvsForm->objectName() == u"FormDiaryList"_s) {
    PvsForm->show();
    PvsForm->raise();
  } else {
    PvsForm = nullptr;
  }
  QWidget::closeEvent(event);
}

void FormTQuery2::showEvent(QShowEvent* event) {
  if (!placed_) {
    placed_ = true;
    placeAtTopOfMainWindow(this);
  }
  QWidget::showEvent(event);
}

void ConnectTikCard() {
  // Opened by name with the file number as its text and, as its value, the tab to show
  // (none keeps the card's tab).
  RegisterForm<FormTQuery2>(u"FormTQuery2"_s, [](const WindowRequest& r) {
    FormTQuery2* card = formInstance<FormTQuery2>();
    card->openFile(r.text, r.value.isValid() ? r.value.toInt() : -1, r.caller);
    return static_cast<QWidget*>(card);
  });
}

}  // namespace gvia
