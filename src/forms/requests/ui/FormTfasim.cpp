#include "forms/requests/ui/FormTfasim.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/input/NumberText.h"
#include "core/results/FormFieldData.h"
#include "core/ui/PickerButton.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickMark.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "files/TikRecord.h"
#include "files/ui/FileLinks.h"
#include "files/ui/FormIndexFiles.h"
#include "forms/execution/ui/FormMsira.h"
#include "forms/requests/RequestFormData.h"
#include "forms/requests/ui/FormTofisZoci3.h"
#include "forms/requests/ui/RequestForms.h"
#include "letters/ui/FormHatraaKatzov.h"
#include "letters/ui/FormPreHatraa.h"
#include "parties/ui/PartiesInTik.h"
#include "revaluation/RevaluationCore.h"
#include "revaluation/ui/RevaluationNotices.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// A request form opened for the header loaded in the context, with the debt of its file
// where its page has a debt box.
template <class Form>
void openRequestForm(FormTfasim* chooser) {
  RequireRequestCreditor(ctx().madbika.MadbikaTikNum);
  Form* form = formInstance<Form>();
  form->RequireLawyerFor(ctx().madbika.MadbikaTikNum);
  form->Fill_Madbika(ctx().madbika);
  if (form->HasDebtBox()) {
    RevaluationRun run;
    const QString debt = RequestDebtToday(ctx().madbika.MadbikaTikNum);
    chooser->ScomToday = amountFromText(debt);
    form->PlaceScomToday(debt);
    // Days the rate tables do not cover are told before the form is shown, as the card tells them.
    ShowRevaluationWarnings(run.warnings());
  }
  form->show();
  form->raise();
  form->activateWindow();
}

// The execution requests first ask their parameters, for the file whose header was loaded.
template <int Tofis>
void openExecutionRequest(FormTfasim* chooser) {
  formInstance<FormMsira>()->OpenFor(chooser, Tofis, ctx().madbika.MadbikaTikNum);
}

QString digits(const QString& text, int width) {
  return QString::number(qint64(leadingValue(text))).rightJustified(width, u'0');
}

// The options window of a warning letter, for the file and the debtor the chooser shows.
template <class Options>
void openWarningOptions(FormTfasim* chooser, const QString& sogHatraa) {
  Options* options = formInstance<Options>();
  options->TikNum = digits(chooser->MaskEdBoxTik->boxText(), 6);
  options->HiavBox = chooser->MaskEdBoxHiav->boxText();
  // The set-up reads the chooser's boxes as they stand when it runs.
  options->ChooserBoxes = [box = QPointer<FormTfasim>(chooser)](QString& tik, QString& hiav) {
    if (!box) return;
    tik = digits(box->MaskEdBoxTik->boxText(), 6);
    hiav = box->MaskEdBoxHiav->boxText();
  };
  if constexpr (std::is_same_v<Options, FormPreHatraa>) options->SogHatraa = sogHatraa;
  options->show();
  options->raise();
  options->activateWindow();
}

}  // namespace

const QList<FormTfasim::Document>& FormTfasim::documents() {
  static const QList<Document> list{
      // התראות
      {0, u"התראה לחייב (שטר/פס\"ד)"_s, [](FormTfasim* c) { openWarningOptions<FormPreHatraa>(c, u"Ragil"_s); }},
      {12, u"התראה לחייב 2 (בשם הלקוח)"_s,
       [](FormTfasim* c) { openWarningOptions<FormPreHatraa>(c, u"Ragil2"_s); }},
      {13, u"התראה לחייב (סכום קצוב)"_s, [](FormTfasim* c) { openWarningOptions<FormPreHatraaKatzov>(c, {}); }},
      // בקשות ביצוע
      {1, u"בקשה לביצוע (שטר/שיק)"_s, openExecutionRequest<1>},
      {2, u"בקשה לביצוע פסק דין"_s, openExecutionRequest<2>},
      {3, u"בקשה לביצוע פסק דין (כספי בלבד)"_s, openExecutionRequest<3>},
      {14, u"בקשה לביצוע תביעה על סכום קצוב (תובענה)"_s, openExecutionRequest<14>},
      {15, u"בקשה לביצוע (משכנתא/משכון)"_s, openExecutionRequest<15>},
      // בקשות זוכה
      {4, u"בקשת זוכה - 1"_s, openRequestForm<FormTofisZoci1>},
      {5, u"בקשת זוכה - 2"_s, openRequestForm<FormTofisZoci2>},
      {17, u"בקשת זוכה - 3"_s, openRequestForm<FormTofisZoci3>},
      {19, u"בקשת זוכה - 4"_s, openRequestForm<FormTofisZoci4>},
      {6, u"בקשת זוכה לנקיטת הליכים מבצעיים"_s, openRequestForm<FormTofisNHM>},
      {7, u"בקשת זוכה לפעולות כספיות"_s, openRequestForm<FormTofisPeolotKspeot>},
      {16, u"בקשת זוכה למימוש כספים"_s, openRequestForm<FormTofisMimoshKsf>},
      {21, u"בקשה לעיקול כספי זוכה"_s, openRequestForm<FormTofisIkolKspiZoci>},
      {24, u"בקשה זוכה למימוש עיקול חשבון עו\"ש"_s, openRequestForm<FormTofisMimoshIkolHishbon>},
      // בקשות חייב
      {8, u"בקשת חייב - 1"_s, openRequestForm<FormTofisHiav1>},
      {9, u"בקשת חייב - 2"_s, openRequestForm<FormTofisHiav2>},
      {20, u"בקשת חייב 2 - בקשה לביטול עיקול חשבון עובר ושב"_s, openRequestForm<FormTofisHiav2BitolIkul>},
      // שונות
      {10, u"בקשת צד ג'"_s, openRequestForm<FormTofisTsdGml>},
      {11, u"תגובה/הודעה"_s, openRequestForm<FormTofisHodaTgova>},
      {18, u"תצהיר המוסר"_s, openRequestForm<FormTofisTazherLamoser>},
      {22, u"בקשה למימוש כספים אצל הנהלת בתי המשפט "_s, openRequestForm<FormTofisMimoshKsfAtBetmishpat>},
      {23, u"בקשה כללית ללשכת ההוצאה לפועל"_s, openRequestForm<FormTofisToHozlap>},
  };
  return list;
}

FormTfasim::FormTfasim(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormTfasim"_s);
  setWindowTitle(u"טפסי הוצל\"פ"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  auto* boxes = new QGridLayout;
  auto pickerBar = [this](const QString& name, void (FormTfasim::*open)()) {
    auto* bar = new QToolBar(this);
    bar->setObjectName(name);
    MarkPickerButton(bar->addAction(u"..."_s, this, [this, open] {
      SetInPick(this);
      (this->*open)();
    }));
    return bar;
  };
  MaskEdBoxTik = new MaskEdBox(this);
  MaskEdBoxTik->setObjectName(u"MaskEdBoxTik(0)"_s);
  MaskEdBoxTik->setMask(u"######"_s);
  MaskEdBoxTik->setFormat(u"000000"_s);
  MaskEdBoxTik->setBoxText(u"000000"_s);
  ToolbarTik = pickerBar(u"ToolbarTik(0)"_s, &FormTfasim::openFilePicker);
  MaskEdBoxHiav = new MaskEdBox(this);
  MaskEdBoxHiav->setObjectName(u"MaskEdBoxHiav(0)"_s);
  MaskEdBoxHiav->setMask(u"##"_s);
  MaskEdBoxHiav->setFormat(u"00"_s);
  MaskEdBoxHiav->setBoxText(u"00"_s);
  ToolbarHiav = pickerBar(u"ToolbarHiav(0)"_s, &FormTfasim::openHiavPicker);
  LabelHiavim = new QLabel(u"0"_s, this);
  LabelHiavim->setObjectName(u"LabelHiavim"_s);
  boxes->addWidget(new QLabel(u"מספר תיק :"_s, this), 0, 0);
  boxes->addWidget(MaskEdBoxTik, 0, 1);
  boxes->addWidget(ToolbarTik, 0, 2);
  boxes->addWidget(new QLabel(u"מספר חייב :"_s, this), 1, 0);
  boxes->addWidget(MaskEdBoxHiav, 1, 1);
  boxes->addWidget(ToolbarHiav, 1, 2);
  boxes->addWidget(new QLabel(u"סה\"כ חייבים בתיק :"_s, this), 0, 3);
  boxes->addWidget(LabelHiavim, 0, 4);
  boxes->setColumnStretch(5, 1);
  layout->addLayout(boxes);

  auto* status = new QGroupBox(u"מידע על התיק מהתקשורת"_s, this);
  auto* statusRows = new QGridLayout(status);
  LabelStatusTik = new QLabel(status);
  LabelStatusTik->setObjectName(u"LabelStatusTik"_s);
  LabelStatusHaiav = new QLabel(status);
  LabelStatusHaiav->setObjectName(u"LabelStatusHaiav"_s);
  statusRows->addWidget(new QLabel(u"סטטוס תיק :"_s, status), 0, 0);
  statusRows->addWidget(LabelStatusTik, 0, 1);
  statusRows->addWidget(new QLabel(u"האם החייב פעיל :"_s, status), 1, 0);
  statusRows->addWidget(LabelStatusHaiav, 1, 1);
  statusRows->setColumnStretch(1, 1);
  layout->addWidget(status);

  auto* chooser = new QGroupBox(u"בחר טופס "_s, this);
  auto* columns = new QHBoxLayout(chooser);
  auto* right = new QVBoxLayout;
  auto* left = new QVBoxLayout;
  columns->addLayout(right);
  columns->addLayout(left);
  const struct {
    QString caption;
    QVBoxLayout* column;
    QList<int> members;
  } groups[] = {// The two columns hold about as many options each, so that all of them stand in
                // view on a screen of 1280×800.
                {u"התראות :"_s, right, {0, 12, 13}},
                {u"בקשות ביצוע :"_s, right, {1, 2, 3, 14, 15}},
                {u"בקשות חייב :"_s, right, {8, 9, 20}},
                {u"בקשות זוכה :"_s, left, {4, 5, 17, 19, 6, 7, 16, 21, 24}},
                {u"שונות :"_s, left, {10, 11, 18, 22, 23}}};
  for (const auto& group : groups) {
    auto* heading = new QLabel(group.caption, chooser);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    group.column->addWidget(heading);
    for (int index : group.members) {
      const auto doc = std::find_if(documents().cbegin(), documents().cend(),
                                    [index](const Document& d) { return d.index == index; });
      auto* option = new QRadioButton(doc->caption, chooser);
      option->setObjectName(u"OptionTofis(%1)"_s.arg(index));
      // A document whose window is not part of the program yet is shown and cannot be chosen.
      option->setEnabled(bool(doc->open));
      option->installEventFilter(this);
      OptionTofis[index] = option;
      group.column->addWidget(option);
    }
  }
  right->addStretch(1);
  left->addStretch(1);
  layout->addWidget(chooser, 1);

  auto* buttons = new QHBoxLayout;
  CmdView = new QPushButton(u"הצג"_s, this);
  CmdView->setObjectName(u"CmdView"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  CmdPrintTikim = new QPushButton(u"הדפס טופס לרשמת תיקים"_s, this);
  CmdPrintTikim->setObjectName(u"CmdPrintTikim"_s);
  buttons->addWidget(CmdView);
  buttons->addWidget(CmdCancel);
  buttons->addStretch(1);
  buttons->addWidget(CmdPrintTikim);
  layout->addLayout(buttons);
  connect(CmdView, &QPushButton::clicked, this, [this] { view(); });
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(CmdPrintTikim, &QPushButton::clicked, this, [this] { PrintTikim(); });

  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    if (field == MaskEdBoxTik) tikLeft();
    if (field == MaskEdBoxHiav) hiavLeft();
  });
  MaskEdBoxTik->installEventFilter(this);
  MaskEdBoxHiav->installEventFilter(this);
  // The file's count and state, and the debtor's, follow every number the window is given (a
  // file or a debtor chosen in a list), not only one typed and left.
  NameFollowsCode(MaskEdBoxTik, [this] { showFileLabels(boxTik()); });
  NameFollowsCode(MaskEdBoxHiav, [this] {
    LabelStatusHaiav->clear();
    const QString hiav = digits(MaskEdBoxHiav->boxText(), 2);
    if (leadingValue(hiav) > 0) runReported([&] {
        if (seekHiav(boxTik(), hiav)) GetStatus();
      });
  });

  // The current file, when there is one, stands in the file box.
  const QString cur = ctx().file.CurTikNum;
  if (!cur.isEmpty() && leadingValue(cur) > 0) {
    runReported([&] {
      const Recordset tik = OpenQuery(ctx().paths.MainMdbPath, u"SELECT TikNum FROM TIKIM WHERE TikNum = ?"_s,
                                      {digits(cur, 6)});
      if (!tik.eof()) MaskEdBoxTik->setBoxText(tik.text(u"TikNum"_s));
    });
  }
  resize(720, 520);
}

void FormTfasim::OpenFor(QWidget* opener, const QString& tikNum) {
  PvsForm = opener;
  show();
  raise();
  activateWindow();
  MaskEdBoxTik->setFocus();
  if (!tikNum.isEmpty()) MaskEdBoxTik->setBoxText(tikNum);
  SelectAllText(MaskEdBoxTik);
  // The file's main debtor, or its first one where 01 was deleted: a form chosen at once is
  // of a debtor the file has.
  const QString box = digits(MaskEdBoxTik->boxText(), 6);
  QString hiav = u"01"_s;
  if (leadingValue(box) > 0) runReported([&] { hiav = FirstHiavNum(box); });
  MaskEdBoxHiav->setBoxText(hiav);
  HiavNum = hiav;
  // The file the box opens with is shown at once: its debtors and its state, as after leaving
  // the box, and the state of the debtor the box now names. A file without an execution file
  // shows no state, not the state of the file shown before.
  LabelStatusTik->clear();
  LabelStatusHaiav->clear();
  LabelHiavim->setText(u"0"_s);
  if (leadingValue(box) > 0) showTik(box);
}

bool FormTfasim::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The box left for the list skips its check while the list is up (as with its button).
    if (key->key() == Qt::Key_F2 && watched == MaskEdBoxTik) {
      SetInPick(this);
      openFilePicker();
      return true;
    }
    if (key->key() == Qt::Key_F2 && watched == MaskEdBoxHiav) {
      SetInPick(this);
      openHiavPicker();
      return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      for (int i = 0; i < 25; ++i) {
        if (watched == OptionTofis[i]) {
          OptionTofis[i]->setChecked(true);
          if (debtorOfFile()) ChooseDoc(i);
          TmpTofis = i;
          return true;
        }
      }
    }
  } else if (event->type() == QEvent::MouseButtonDblClick) {
    for (int i = 0; i < 25; ++i) {
      if (watched == OptionTofis[i] && OptionTofis[i]->isEnabled()) {
        OptionTofis[i]->setChecked(true);
        if (debtorOfFile()) ChooseDoc(i);
        TmpTofis = i;
        return true;
      }
    }
  } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    // The option with the focus is red, the others blue.
    if (auto* option = qobject_cast<QRadioButton*>(watched)) {
      QPalette p = option->palette();
      p.setColor(QPalette::WindowText, event->type() == QEvent::FocusIn ? Qt::red : Qt::blue);
      option->setPalette(p);
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FormTfasim::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool FormTfasim::picking() const { return InPick(this); }

void FormTfasim::openFilePicker() { FormIndexFiles::OpenToPick(this, MaskEdBoxTik, pickLabel()); }

QString FormTfasim::boxTik() const { return digits(MaskEdBoxTik->boxText(), 6); }

void FormTfasim::openHiavPicker() {
  OpenHiavimInTik(this, MaskEdBoxHiav, boxTik());
}

bool FormTfasim::seekHiav(const QString& tik, const QString& hiav) const {
  const Recordset rs = OpenQuery(ctx().paths.MainMdbPath,
                                 u"SELECT NUMINTIK FROM HIAVIM WHERE TIKNUM = ? AND NUMINTIK = ?"_s, {tik, hiav});
  return !rs.eof();
}

void FormTfasim::tikLeft() {
  // Nothing of the file shown before stays beside a box that names no file.
  LabelStatusTik->clear();
  LabelStatusHaiav->clear();
  LabelHiavim->setText(u"0"_s);
  const QString box = digits(MaskEdBoxTik->boxText(), 6);
  if (box == u"000000"_s || picking()) {
    ctx().file.CurTikNum = u"000000"_s;
    ctx().file.CurSogTik = u"01"_s;
    MaskEdBoxHiav->setBoxText(u"00"_s);
    HiavNum = u"00"_s;
    return;
  }
  showTik(box);
}

void FormTfasim::showTik(const QString& box) {
  runReported([&] {
    const Recordset tik =
        OpenQuery(ctx().paths.MainMdbPath, u"SELECT TikNum, Sog_Tik FROM TIKIM WHERE TikNum = ?"_s, {box});
    if (tik.eof()) {
      MsgBox(u"מספר תיק לא קיים,לא חוקי !!"_s, msg::Critical | msg::Rtl, u"לא חוקי"_s);
      MaskEdBoxTik->setBoxText(box);
      MaskEdBoxTik->setFocus();
      SelectAllText(MaskEdBoxTik);
      return;
    }
    ctx().file.CurTikNum = tik.text(u"TikNum"_s);
    ctx().file.CurSogTik = tik.text(u"Sog_Tik"_s);
  });
  showFileLabels(box);
}

void FormTfasim::showFileLabels(const QString& box) {
  LabelStatusTik->clear();
  LabelStatusHaiav->clear();
  LabelHiavim->setText(u"0"_s);
  if (leadingValue(box) <= 0) return;
  runReported([&] {
    const QVariant count =
        Database::open(ctx().paths.MainMdbPath).scalar(u"SELECT COUNT(*) FROM HIAVIM WHERE TIKNUM = ?"_s, {box});
    LabelHiavim->setText(QString::number(count.toInt()));
    GetStatus();
  });
}

void FormTfasim::hiavLeft() {
  if (leadingValue(MaskEdBoxHiav->boxText()) <= 0 || picking()) return;
  const QString hiav = digits(MaskEdBoxHiav->boxText(), 2);
  runReported([&] {
    // A file box that names no file is refused as it is left; the debtor waits for a file.
    if (!TikExists(ctx().paths.MainMdbPath, boxTik())) return;
    if (seekHiav(boxTik(), hiav)) {
      HiavNum = hiav;
      GetStatus();
    } else {
      // The state shown is of the debtor before, not of the number refused.
      LabelStatusHaiav->clear();
      MsgBox(u"חייב לא קיים , נסה שוב."_s, msg::Critical | msg::Rtl, u"חייב"_s);
      MaskEdBoxHiav->setBoxText(hiav);
    }
  });
}

void FormTfasim::GetStatus() {
  runReported([&] {
    const std::optional<QString> hozlp = TikHozlpOfTik(digits(MaskEdBoxTik->boxText(), 6));
    if (!hozlp) return;
    LabelStatusTik->setText(TikStatusText(*hozlp));
    LabelStatusHaiav->setText(HiavActiveText(*hozlp, digits(MaskEdBoxHiav->boxText(), 2)));
  });
}

bool FormTfasim::debtorOfFile() {
  const QString hiav = digits(MaskEdBoxHiav->boxText(), 2);
  if (leadingValue(MaskEdBoxTik->boxText()) <= 0 || leadingValue(hiav) <= 0) return true;
  bool found = false;
  // The debtor of the file the box shows: the file whose header the document takes.
  if (!runReported([&] { found = seekHiav(digits(MaskEdBoxTik->boxText(), 6), hiav); })) return false;
  if (found) return true;
  MsgBox(u"חייב לא קיים , נסה שוב."_s, msg::Critical | msg::Rtl, u"חייב"_s);
  MaskEdBoxHiav->setBoxText(hiav);
  MaskEdBoxHiav->setFocus();
  SelectAllText(MaskEdBoxHiav);
  return false;
}

void FormTfasim::view() {
  if (!debtorOfFile()) return;
  TmpTofis = -1;
  for (int i = 0; i < 25; ++i)
    if (OptionTofis[i]->isChecked()) TmpTofis = i;
  if (TmpTofis == -1) {
    MsgBox(u"לא בחרת בשום טופס!"_s);
    return;
  }
  ChooseDoc(TmpTofis);
}

void FormTfasim::ChooseDoc(int myDoc) {
  // A document opened here is produced for this one file and starts a document of its own.
  ctx().requests = RequestListState{};
  ctx().print.PdfFirstPage = true;
  const auto doc = std::find_if(documents().cbegin(), documents().cend(),
                                [myDoc](const Document& d) { return d.index == myDoc; });
  if (doc == documents().cend() || !doc->open) return;
  runReported([&] {
    BuildFormFieldData(digits(MaskEdBoxTik->boxText(), 6), digits(MaskEdBoxHiav->boxText(), 2));
    doc->open(this);
  });
}

void ConnectRequestFormWindows() {
  FileLinks& links = fileLinks();
  auto previousOpen = links.openGuidedStep;
  auto previousReady = links.guidedStepReady;
  links.openGuidedStep = [previousOpen](QWidget* caller, const QString& tag, const QString& typeName,
                                        const QString& number) {
    if (tag != u"Tfasim"_s) {
      if (previousOpen) previousOpen(caller, tag, typeName, number);
      return;
    }
    formInstance<FormTfasim>()->OpenFor(caller, ctx().file.CurTikNum);
  };
  links.guidedStepReady = [previousOpen, previousReady](const QString& tag) {
    if (tag == u"Tfasim"_s) return true;
    if (!previousOpen) return false;
    return !previousReady || previousReady(tag);
  };
}

void FormTfasim::PrintTikim() {
  if (!OptionTofis[13]->isChecked()) return;
  // The fixed-sum warning goes to the active fixed-sum files (type 07) that have a debtor of the
  // number in the debtor box, and only after the office has seen how many they are.
  const QString hiav = MaskEdBoxHiav->boxText();
  QStringList files;
  if (!runReported([&] {
        Recordset tikim = OpenQuery(ctx().paths.MainMdbPath,
                                    u"SELECT TikNum FROM TIKIM WHERE CAST(Sog_Tik AS INTEGER) = 7 AND "
                                    "(Simon1 IS NULL OR CAST(Simon1 AS INTEGER) = 0) AND EXISTS (SELECT 1 FROM "
                                    "HIAVIM WHERE HIAVIM.TIKNUM = TIKIM.TikNum AND HIAVIM.NUMINTIK = ?) "
                                    "ORDER BY TikNum ASC"_s,
                                    {hiav});
        for (; !tikim.eof(); tikim.moveNext()) files << tikim.text(u"TikNum"_s);
      })) {
    return;
  }
  const QString title = u"הדפסת התראות לתיקי סכום קצוב"_s;
  if (files.isEmpty()) {
    MsgRtl(u"אין תיקי סכום קצוב פעילים שיש בהם חייב מספר %1: לא הודפס דבר."_s.arg(hiav), title, msg::Exclamation);
    return;
  }
  if (MsgBox(u"תודפס התראה לפני פתיחת תיק בסכום קצוב ל-%1 תיקי סכום קצוב פעילים, לחייב מספר %2 בכל תיק. "
             u"להדפיס ?"_s.arg(files.size()).arg(hiav),
             msg::YesNo | msg::Question | msg::Rtl, title) != MsgYes)
    return;
  // Each letter with the choices the fixed-sum options window holds. A file whose letter cannot
  // be made is passed over and the run goes on; a letter the printer does not take stops it,
  // since every later letter would meet the same printer. Each file that got no letter is named
  // at the end with its reason.
  FormPreHatraaKatzov* options = formInstance<FormPreHatraaKatzov>();
  QStringList leftOut;
  qsizetype next = 0;  // the first file not yet handled
  runReported([&] {
    for (; next < files.size(); ++next) {
      const QString& tik = files.at(next);
      ctx().file.CurTikNum = tik;
      QString refusal;
      FormHatraaKatzov* letter = options->PrepareLetter(tik, hiav, refusal);
      if (!letter) {
        leftOut << u"תיק %1: %2"_s.arg(tik, refusal);
        continue;
      }
      try {
        letter->PrintHatraa(false);
      } catch (const GviaError& e) {
        letter->close();
        if (classifyError(e.number()) != ErrorClass::General) throw;
        leftOut << u"תיק %1: %2"_s.arg(tik, generalErrorText(e.number(), e.description()));
        ++next;
        return;
      }
      letter->close();
    }
  });
  for (; next < files.size(); ++next) leftOut << u"תיק %1: לא הודפס - ההדפסה נעצרה."_s.arg(files.at(next));
  if (!leftOut.isEmpty())
    MsgRtl(u"תיקים שלא הודפסה להם התראה:\n"_s + leftOut.join(u'\n'), title, msg::Exclamation);
}

}  // namespace gvia
