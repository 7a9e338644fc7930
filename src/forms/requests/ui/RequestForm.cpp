#include "forms/requests/ui/RequestForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>

#include "actions/ui/AutoActions.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/errors/GviaError.h"
#include "core/input/KeyboardLayout.h"
#include "core/input/NumberText.h"
#include "core/results/FormFieldData.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PageLayout.h"
#include "core/ui/PageWindowFrame.h"
#include "core/ui/PrintAndArchiveForm.h"
#include "core/ui/PrinterDialog.h"
#include "core/ui/PrintFormByTags.h"
#include "core/ui/ReportError.h"
#include "forms/requests/RequestFormData.h"
#include "revaluation/RevaluationCore.h"
#include "revaluation/ui/RevaluationNotices.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

constexpr int kFitMargin = 255;  // a fitted box is this much wider than its text

// Raises TopMargin for the length of one toolbar click and puts it back on every way out.
class TopMarginRaise {
 public:
  explicit TopMarginRaise(int raise) : before_(ctx().print.TopMargin) {
    ctx().print.TopMargin = int(std::min<qint64>(qint64(before_) + raise, std::numeric_limits<int>::max()));
  }
  ~TopMarginRaise() { ctx().print.TopMargin = before_; }
  TopMarginRaise(const TopMarginRaise&) = delete;
  TopMarginRaise& operator=(const TopMarginRaise&) = delete;

 private:
  int before_;
};

// The value of a header key for a file and debtor; the keys are the header's own names
// without "Madbika", and a few made of them.
QString headerValue(const Madbika& m, const QString& key) {
  static const QHash<QString, QString Madbika::*> fields{
      {u"TikNum"_s, &Madbika::MadbikaTikNum},
      {u"HiavNum"_s, &Madbika::MadbikaHiavNum},
      {u"LakohNum"_s, &Madbika::MadbikaLakohNum},
      {u"SogTik"_s, &Madbika::MadbikaSogTik},
      {u"TikHozlp"_s, &Madbika::MadbikaTikHozlp},
      {u"Lishka"_s, &Madbika::MadbikaLishka},
      {u"MainZoci"_s, &Madbika::MadbikaMainZoci},
      {u"ZociId"_s, &Madbika::MadbikaZociId},
      {u"ZociAddress"_s, &Madbika::MadbikaZociAddress},
      {u"HiavName"_s, &Madbika::MadbikaHiavName},
      {u"HiavId"_s, &Madbika::MadbikaHiavId},
      {u"HiavAddress"_s, &Madbika::MadbikaHiavAddress},
      {u"HiavCity"_s, &Madbika::MadbikaHiavCity},
      {u"HiavMikud"_s, &Madbika::MadbikaHiavMikud},
      {u"HiavFullAddress"_s, &Madbika::MadbikaHiavFullAddress},
      {u"HiavTel"_s, &Madbika::MadbikaHiavTel},
      {u"HiavPel"_s, &Madbika::MadbikaHiavPel},
      {u"TarMsira"_s, &Madbika::MadbikaTarMsira},
      {u"AdvNum"_s, &Madbika::MadbikaAdvNum},
      {u"AdvName"_s, &Madbika::MadbikaAdvName},
      {u"AdvAddress"_s, &Madbika::MadbikaAdvAddress},
      {u"AdvTel"_s, &Madbika::MadbikaAdvTel},
  };
  if (key == u"AdvSigned"_s) return m.MadbikaAdvName + u" עו\"ד"_s;
  // The pleading's lines: a party with its identity when it has one, an address after its title.
  const auto withId = [](const QString& name, const QString& id) {
    return id.isEmpty() ? name : name + u" בעל ת.ז. "_s + id;
  };
  if (key == u"ZociWithId"_s) return withId(m.MadbikaMainZoci, m.MadbikaZociId);
  if (key == u"HiavWithId"_s) return withId(m.MadbikaHiavName, m.MadbikaHiavId);
  if (key == u"ZociAddressLine"_s) return u"כתובת : "_s + m.MadbikaZociAddress;
  if (key == u"HiavAddressLine"_s) return u"כתובת : "_s + m.MadbikaHiavFullAddress;
  if (key == u"AdvAddressLine"_s) return u"כתובת : "_s + m.MadbikaAdvAddress;
  // "מ.ר." and the affidavit's "מספר רישיון" are the lawyer's bar licence, never his number.
  const auto licence = [&m] { return LawyerLicence(Database::open(ctx().paths.MainMdbPath), m.MadbikaAdvNum); };
  if (key == u"AdvLisence"_s) return licence();
  if (key == u"AdvNameNum"_s) return m.MadbikaAdvName + u"  (מ.ר. "_s + licence() + u')';
  const auto it = fields.constFind(key);
  if (it == fields.cend()) throw GviaError(err::General, u"ערך כותרת לא מוכר בתיאור הדף: %1"_s.arg(key));
  return m.*(it.value());
}

// The values the page takes when it is made: the request date and the working date.
std::optional<QString> loadValue(const QString& key) {
  const QDate d = ctx().login.WorkDate;
  if (key == u"WorkYear"_s) return d.toString(u"yyyy"_s);
  if (key == u"WorkMonth"_s) return d.toString(u"MM"_s);
  if (key == u"WorkDay"_s) return d.toString(u"dd"_s);
  if (key == u"WorkDate"_s) return d.toString(u"dd/MM/yyyy"_s);
  return std::nullopt;
}

QRect designOf(const QWidget* control) {
  const QVariant design = control->property(kDesignTwipsProperty);
  return design.isValid() ? design.toRect() : twipsOf(control);
}

// A label takes its caption and its width, keeping its right edge, as far as its designed place
// reaches: a longer stored name or address is written smaller there (on the screen, on paper and
// in the PDF) instead of running over the caption and the value beside it.
void setLabelText(QLabel* label, const QString& text) {
  label->setText(text);
  const QRect r = twipsOf(label);
  const int room = std::max(designOf(label).width(), 40);
  const int width = std::min(std::max(textWidthTwips(label, label->font(), text) + 40, 40), room);
  setTwipsOf(label, QRect(r.right() + 1 - width, r.top(), width, r.height()));
}

}  // namespace

RequestForm::PrintDialog& RequestForm::printDialog() { return paperPrintDialog(); }

RequestForm::RequestForm(const RequestFormSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
  setObjectName(spec.name);
  setWindowTitle(spec.caption);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  Toolbar1 = addTaggedToolbar(this, layout, {{u"הדפס"_s, u"Print"_s}, {u"סיים"_s, u"End"_s}},
                              [this](const QString& tag) { ToolbarClick(tag); });

  PictureBack = addPageScrollArea(this, layout);
  VScroll1 = PictureBack->verticalScrollBar();

  auto* listRow = new QHBoxLayout;
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  ProgressBar1->hide();
  CmdStopList = new QPushButton(u"עצור הפקה"_s, this);
  CmdStopList->setObjectName(u"CmdStopList"_s);
  CmdStopList->hide();
  connect(CmdStopList, &QPushButton::clicked, this, &RequestForm::StopList);
  listRow->addWidget(ProgressBar1, 1);
  listRow->addWidget(CmdStopList);
  layout->addLayout(listRow);
  listTimer_ = new QTimer(this);
  listTimer_->setSingleShot(true);
  connect(listTimer_, &QTimer::timeout, this, &RequestForm::listStep);

  buildPage();
  resize(Page->width() + VScroll1->sizeHint().width() + 8, 560);
}

RequestForm::~RequestForm() = default;

void RequestForm::buildPage() {
  // Setting the new page into the view deletes the one it showed.
  Page = new PictureDoc;
  LoadPageLayoutFile(Page, spec_.layoutPath);
  // The measuring label: on the page, never shown and never printed.
  LabelTmp = Page->addLabel(u"LabelTmp"_s, QString(), QRect(0, 0, 100, 300), QString(), Page->font());
  LabelTmp->hide();

  for (QWidget* control : Page->controls()) {
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
      box->installEventFilter(this);
      connect(box, &QLineEdit::textEdited, this, [this, box](const QString& text) {
        fitBox(box, text);
        moveFollowers(box);
      });
      connect(box, &QLineEdit::textChanged, this, [this, box] { moveFollowers(box); });
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
      check->installEventFilter(this);
    } else if (auto* rtf = qobject_cast<RichTextBox*>(control)) {
      rtf->installEventFilter(this);
      // The free texts are written in David 11 bold, right aligned.
      QFont font(u"David"_s);
      font.setPointSize(11);
      font.setBold(true);
      rtf->document()->setDefaultFont(font);
      rtf->setFont(font);
      QTextBlockFormat right;
      right.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
      QTextCursor(rtf->document()).setBlockFormat(right);
    } else if (auto* bar = qobject_cast<QToolBar*>(control)) {
      if (!bar->property(kLoadsRtfProperty).toString().isEmpty() && !bar->actions().isEmpty())
        connect(bar->actions().first(), &QAction::triggered, this, [this] { ToolbarLoadRtfClick(); });
    }
  }
  for (QWidget* control : Page->controls()) {
    const QString key = control->property(kPageFillProperty).toString();
    if (const std::optional<QString> value = loadValue(key))
      fillControl(control, *value, control->property(kPageFillRuleProperty).toString());
  }
  PictureBack->setWidget(Page);
  Initpicture();
  pageBuilt();
}

void RequestForm::Initpicture() {
  VScroll1->setValue(0);
  VScroll1->setSingleStep(std::max(1, Page->height() / 20));
  VScroll1->setPageStep(std::max(1, Page->height() / 10));
}

QLineEdit* RequestForm::MyText(int index) const {
  return Page->findChild<QLineEdit*>(u"MyText(%1)"_s.arg(index), Qt::FindDirectChildrenOnly);
}

QCheckBox* RequestForm::MyCheck(int index) const {
  return Page->findChild<QCheckBox*>(u"MyCheck(%1)"_s.arg(index), Qt::FindDirectChildrenOnly);
}

RichTextBox* RequestForm::richText(const QString& name) const {
  return Page->findChild<RichTextBox*>(name, Qt::FindDirectChildrenOnly);
}

void RequestForm::Fill_Madbika(const Madbika& header) {
  // A page that holds another file's or debtor's values starts again from its design.
  if (filled_ && (header.MadbikaTikNum != pageTik_ || header.MadbikaHiavNum != pageHiav_) && !listRunning_) {
    buildPage();
  }
  filled_ = true;
  pageTik_ = header.MadbikaTikNum;
  pageHiav_ = header.MadbikaHiavNum;
  for (QWidget* control : Page->controls()) {
    const QString key = control->property(kPageFillProperty).toString();
    if (key.isEmpty() || key == u"ScomToday"_s || loadValue(key)) continue;
    fillControl(control, headerValue(header, key), control->property(kPageFillRuleProperty).toString());
  }
}

void RequestForm::StartForList() {
  if (listRunning_ || !filled_) return;
  buildPage();
  filled_ = false;
  pageTik_.clear();
  pageHiav_.clear();
}

bool RequestForm::HasDebtBox() const {
  for (QWidget* control : Page->controls())
    if (control->property(kPageFillProperty).toString() == u"ScomToday"_s) return true;
  return false;
}

void RequestForm::RequireLawyerFor(const QString& tikNum) const {
  bool namesLawyer = false;
  for (QWidget* control : Page->controls()) {
    const QString key = control->property(kPageFillProperty).toString();
    if (key == u"AdvLisence"_s || key == u"AdvNameNum"_s) {
      RequireRequestLawyerLicence(tikNum);
      return;
    }
    // The signature, the lawyer's name, address or telephone: the lawyer's row fills them.
    if (key.startsWith(u"Adv"_s)) namesLawyer = true;
  }
  if (namesLawyer) RequireRequestLawyer(tikNum);
}

void RequestForm::PlaceScomToday(const QString& sum) {
  for (QWidget* control : Page->controls()) {
    if (control->property(kPageFillProperty).toString() == u"ScomToday"_s)
      fillControl(control, sum, control->property(kPageFillRuleProperty).toString());
  }
}

void RequestForm::fillControl(QWidget* control, const QString& value, const QString& rule) {
  auto* box = qobject_cast<QLineEdit*>(control);
  auto* label = qobject_cast<QLabel*>(control);
  if (rule == u"positive"_s && leadingValue(value) <= 0) return;
  if (rule == u"affidavit"_s) {
    // The affidavit's running text: an empty value leaves the box as designed; a value
    // makes the box as wide as its text, grown leftwards from the box's designed left edge.
    // It grows as far as the words after it on its line (or its frame's edge), and a longer
    // value is printed smaller there.
    if (value.isEmpty() || !box) return;
    const QRect design = designOf(box);
    const int room = std::max(design.left() + kFitMargin - lineRoomOf(box), design.width());
    const int width = std::min(textWidthTwips(Page, box->font(), value), room);
    setTwipsOf(box, QRect(design.left() - width + kFitMargin, design.top(), width, design.height()));
    box->setText(value);
  } else if (rule == u"fit"_s && box) {
    box->setText(value);
    fitBox(box, value);
  } else if (box) {
    box->setText(value);
  } else if (label) {
    setLabelText(label, value);
  }
  moveFollowers(control);
}

void RequestForm::fitBox(QLineEdit* box, const QString& text) {
  // The measuring label takes the box's font and text with its right edge on the box's; the
  // box keeps that edge and is kFitMargin wider than its text, as far as its room on its line
  // reaches (lineRoomOf). A longer text is printed smaller there, or refused before printing.
  LabelTmp->setFont(box->font());
  LabelTmp->setText(text);
  const QRect place = FitBoxToText(Page, box, box->font(), lineRoomOf(box), kFitMargin);
  setTwipsOf(LabelTmp, place.adjusted(kFitMargin, 0, 0, 0));
  setTwipsOf(box, place);
}

int RequestForm::leftmostOf(const QWidget* box) const {
  // The left edge of the innermost frame around the box's designed place (the page's edge outside
  // a frame), and room there for the controls that follow the box on its line.
  const QRect design = designOf(box);
  int left = 0;
  for (const QWidget* control : Page->controls()) {
    const QRect frame = designOf(control);
    if (tagOf(control) == u"Shape"_s && frame.contains(design)) left = std::max(left, frame.left());
  }
  return left + followersWidth(box);
}

int RequestForm::lineRoomOf(const QWidget* box) const {
  // The left edge a box may grow to on its line: the first printed control left of its designed
  // place on that line (but the controls that follow the box and move with it), with a small gap
  // and room for those followers; or its frame's edge when nothing stands there. A box that
  // follows another moves with its leader and keeps its frame's rule.
  constexpr int kGap = 60;
  int left = leftmostOf(box);
  if (!box->property(kFollowProperty).toString().isEmpty()) return left;
  const QRect design = designOf(box);
  const int middle = design.center().y();
  const int followers = followersWidth(box);
  const auto follows = [this, box](const QWidget* control) {
    for (int depth = 0; control && depth < 16; ++depth) {
      const QString leader = control->property(kFollowProperty).toString();
      if (leader.isEmpty()) return false;
      if (leader == box->objectName()) return true;
      control = Page->findChild<QWidget*>(leader, Qt::FindDirectChildrenOnly);
    }
    return false;
  };
  for (const QWidget* control : Page->controls()) {
    if (control == box || tagOf(control).isEmpty() || !isVisibleSetting(control) || follows(control)) continue;
    if (!qobject_cast<const QLabel*>(control) && !qobject_cast<const QLineEdit*>(control) &&
        !qobject_cast<const QCheckBox*>(control))
      continue;
    const QRect other = designOf(control);
    if (middle < other.top() || middle > other.bottom() || other.right() >= design.left()) continue;
    left = std::max(left, other.right() + 1 + kGap + followers);
  }
  // Never narrower than the box was designed.
  return std::min(left, design.left());
}

int RequestForm::followersWidth(const QWidget* leader) const {
  // The width the controls that follow the leader take to its left, with their gaps.
  int width = 0;
  for (const QWidget* control : Page->controls()) {
    if (control->property(kFollowProperty).toString() != leader->objectName()) continue;
    width = std::max(width, control->property(kFollowGapProperty).toInt() + twipsOf(control).width() +
                                followersWidth(control));
  }
  return width;
}

void RequestForm::moveFollowers(const QWidget* leader) {
  const QString name = leader->objectName();
  for (QWidget* control : Page->controls()) {
    if (control->property(kFollowProperty).toString() != name) continue;
    const int right = twipsOf(leader).left() - control->property(kFollowGapProperty).toInt();
    const QRect r = twipsOf(control);
    setTwipsOf(control, QRect(right - r.width(), r.top(), r.width(), r.height()));
    moveFollowers(control);
  }
}

bool RequestForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (qobject_cast<RichTextBox*>(watched)) {
      LoadKeyboardLayout(kHebrewLayout);
    } else if (auto* box = qobject_cast<QLineEdit*>(watched)) {
      LoadKeyboardLayout(box->property(kEnglishKeyboardProperty).toBool() ? kEnglishLayout : kHebrewLayout);
      LabelTmp->setFont(box->font());
      LabelTmp->setText(box->text());
    }
  } else if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const int code = keyCodeOf(key->key(), key->modifiers());
    if (qobject_cast<QLineEdit*>(watched) && (code == 13 || code == 38 || code == 40)) {
      NextFieldByKey(code);
      return true;
    }
    if (qobject_cast<QCheckBox*>(watched) && code == 13) {
      NextFieldByKey(code);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void RequestForm::ToolbarLoadRtfClick() {
  for (QWidget* control : Page->controls()) {
    const QString target = control->property(kLoadsRtfProperty).toString();
    if (target.isEmpty()) continue;
    if (RichTextBox* box = richText(target)) LoadRtfByName(box);
  }
}

void RequestForm::ToolbarClick(const QString& tag) {
  TopMarginRaise margin(spec_.topMarginRaise);
  if (tag == u"Print"_s)
    print();
  else if (tag == u"End"_s)
    close();
}

void RequestForm::print() {
  PrintSettings& settings = ctx().print;
  const RequestListState& list = ctx().requests;
  // Only the form the list was started for produces it; any other form prints its own page.
  const bool forList = list.ToManyMode && list.ToManyForm == objectName();
  if (listRunning_) return;
  bool produced = false;
  const bool ran = runReported([&] {
    RequireTextBoxesFit(Page);
    // A list is produced one PDF per pair; on paper the page on screen would stand for the
    // whole list, unfilled, and the office would take the list for printed.
    if (settings.PrintWay == 0 && forList)
      throw GviaError(err::General,
                      u"הרשימה מופקת לקובצי PDF בלבד, ויעד ההדפסה שנבחר בהגדרות המדפסת הוא נייר; לא הודפס דבר. "
                      u"יש לקבוע בהגדרות המדפסת את יעד ההדפסה בשיטה 2 - לקובץ PDF, ולהדפיס שוב."_s);
    if (settings.PrintWay == 0) {
      produced = printPaper();
    } else if (settings.PrintWay == 1 && forList) {
      startList();
    } else if (settings.PrintWay == 1) {
      // The document belongs to the file whose header the page holds.
      const QString tik = filled_ ? pageTik_ : ctx().file.CurTikNum;
      settings.PdfFirstPage = true;
      settings.PdfMorePages = false;
      PrintAndArchiveForm(Page, tik, spec_.caption, true, 0);
      produced = true;
    } else {
      throw GviaError(err::General, u"אופן ההדפסה שנבחר בהגדרות המדפסת אינו מוכר; המסמך לא הופק."_s);
    }
  });
  // Only a document that was produced leads to its actions; a list offers none.
  if (!ran || !produced || forList) return;
  // The actions go to the file whose header the page holds; a page filled for no file (000000)
  // offers none, whatever file another window made current. A page never filled is the
  // current file's.
  const QString tik = filled_ ? pageTik_ : ctx().file.CurTikNum;
  // The debtor of the action is the page's debtor: the box that shows it where the page has one
  // (a box of that name may hold something else on another page, such as the debtor's number in
  // another execution file).
  QLineEdit* debtor = MyText(5);
  const bool showsDebtor = debtor && debtor->property(kPageFillProperty).toString() == u"HiavNum"_s;
  OfferAutoPeola(this, tik, showsDebtor ? debtor->text() : pageHiav_);
}

bool RequestForm::printPaper() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  if (!printDialog()(printer, this)) return false;
  // Each copy is drawn anew; the driver is not asked to repeat the page.
  const int copies = std::max(1, printer.copyCount());
  printer.setCopyCount(1);
  const PrintSettings& s = ctx().print;
  TwipsPrinter out(&printer);
  for (int copy = 1; copy <= copies; ++copy) {
    if (copy > 1) out.newPage();
    PrintFormByTags(Page, out, s.PortTextMargin, s.PortShapeMargin, s.PortCheckTextDef, Page->widthTwips());
  }
  out.end();
  return true;
}

void RequestForm::fillForPair() {
  if (HasDebtBox()) PlaceScomToday(RequestDebtToday(ctx().madbika.MadbikaTikNum));
}

void RequestForm::takeTemplate() {
  template_.clear();
  for (QWidget* control : Page->controls()) {
    ControlState state{control, {}, twipsOf(control), Qt::Unchecked};
    if (auto* box = qobject_cast<QLineEdit*>(control))
      state.text = box->text();
    else if (auto* label = qobject_cast<QLabel*>(control))
      state.text = label->text();
    else if (auto* check = qobject_cast<QCheckBox*>(control))
      state.check = check->checkState();
    else
      continue;
    template_.push_back(state);
  }
}

void RequestForm::restoreTemplate() {
  for (const ControlState& state : template_) {
    if (!state.control) continue;
    if (auto* box = qobject_cast<QLineEdit*>(state.control.data()))
      box->setText(state.text);
    else if (auto* label = qobject_cast<QLabel*>(state.control.data()))
      label->setText(state.text);
    else if (auto* check = qobject_cast<QCheckBox*>(state.control.data()))
      check->setCheckState(state.check);
    setTwipsOf(state.control, state.twips);
  }
}

// The list runs on the event loop, one pair per step, so the window paints, shows its
// progress and can be stopped between two pairs; the wait before each form is a timer.
void RequestForm::startList() {
  listRows_ = ReadTofisToMany();
  listIndex_ = 0;
  listProduced_ = 0;
  listLeftOut_.clear();
  if (listRows_.isEmpty()) {
    endList(ListEnd::Stopped);
    return;
  }
  // The days the rate tables do not cover are told once, before the first form is produced.
  if (HasDebtBox()) {
    QStringList files;
    for (const BatchRow& row : listRows_)
      if (row.complete && !files.contains(row.tik)) files << row.tik;
    ShowRevaluationWarnings(RequestDebtWarnings(files));
  }
  // What the user prepared on the page serves every pair; what each pair fills is its own.
  takeTemplate();
  listRunning_ = true;
  ProgressBar1->setRange(0, int(listRows_.size()));
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  CmdStopList->show();
  scheduleListStep();
}

void RequestForm::scheduleListStep() {
  // The wait comes before every form of the list; a row that is skipped waits for nothing.
  const bool produces = listIndex_ < listRows_.size() && listRows_[listIndex_].complete;
  const qint64 ms = produces ? std::max<qint64>(0, qint64(ctx().requests.ToManySeconds) * 1000) : 0;
  listTimer_->start(int(std::min<qint64>(ms, std::numeric_limits<int>::max())));
}

void RequestForm::listStep() {
  if (!listRunning_) return;
  if (listIndex_ >= listRows_.size()) {
    endList(ListEnd::Done);
    return;
  }
  const BatchRow row = listRows_[listIndex_];
  if (row.complete) {
    TopMarginRaise margin(spec_.topMarginRaise);
    PrintSettings& settings = ctx().print;
    try {
      RequireListPair(row.tik, row.hiav);
      RequireLawyerFor(row.tik);
      BuildFormFieldData(row.tik, row.hiav);
      restoreTemplate();
      Fill_Madbika(ctx().madbika);
      fillForPair();
      settings.PdfFirstPage = true;
      settings.PdfMorePages = false;
      PrintAndArchiveForm(Page, ctx().madbika.MadbikaTikNum, spec_.caption, false, 0);
      ++listProduced_;
    } catch (const GviaError& e) {
      // A pair whose document cannot be made is passed over and named at the end; only a
      // database that another workstation holds locked stops the list.
      const QString failure = u"תיק %1 חייב %2: %3"_s.arg(row.tik, row.hiav, e.description());
      if (classifyError(e.number()) == ErrorClass::Locked) {
        // The pair stopped at and every pair after it are named: none of them got a document.
        for (qsizetype i = listIndex_; i < listRows_.size(); ++i)
          if (listRows_[i].complete) listLeftOut_ << u"תיק %1 חייב %2"_s.arg(listRows_[i].tik, listRows_[i].hiav);
        endList(ListEnd::Failed, failure);
        return;
      }
      listLeftOut_ << failure;
    } catch (const std::exception& e) {
      listLeftOut_ << u"תיק %1 חייב %2: %3"_s.arg(row.tik, row.hiav, QString::fromLocal8Bit(e.what()));
    }
  }
  ++listIndex_;
  ProgressBar1->setValue(listIndex_);
  if (listIndex_ >= listRows_.size()) {
    endList(ListEnd::Done);
    return;
  }
  scheduleListStep();
}

void RequestForm::StopList() {
  if (listRunning_) endList(ListEnd::Stopped);
}

void RequestForm::endList(ListEnd how, const QString& failure) {
  // However the list ends, the next print of this form is one document again; a list started
  // meanwhile for another form stays that form's.
  const bool wasRunning = listRunning_;
  listRunning_ = false;
  listTimer_->stop();
  if (ctx().requests.ToManyForm == objectName()) ctx().requests = RequestListState{};
  ProgressBar1->hide();
  CmdStopList->hide();
  if (!wasRunning) return;
  // The pairs passed over are named whichever way the list ended.
  const QString leftOut =
      listLeftOut_.isEmpty() ? QString() : u"\nלא הופקו טפסים עבור:\n"_s + listLeftOut_.join(u'\n');
  if (how == ListEnd::Done && leftOut.isEmpty()) {
    MsgBox(u"הפקת הטפסים הסתיימה בהצלחה!"_s);
  } else if (how == ListEnd::Done) {
    MsgBox(u"הפקת הטפסים הסתיימה. הופקו %1 טפסים."_s.arg(listProduced_) + leftOut, msg::Exclamation | msg::Rtl,
           spec_.caption);
  } else if (how == ListEnd::Stopped) {
    MsgBox(u"הפקת הטפסים הופסקה. הופקו %1 טפסים."_s.arg(listProduced_) + leftOut, msg::Information | msg::Rtl,
           spec_.caption);
  } else {
    MsgBox(u"הפקת הטפסים נעצרה בשגיאה ב%1\nהופקו לפני כן %2 טפסים, והם שמורים."_s.arg(failure).arg(listProduced_) +
               leftOut,
           msg::Critical | msg::Rtl, spec_.caption);
  }
}

void RequestForm::closeEvent(QCloseEvent* event) {
  StopList();
  // A list started for this form ends with it.
  if (ctx().requests.ToManyForm == objectName()) ctx().requests = RequestListState{};
  QWidget::closeEvent(event);
}

}  // namespace gvia
