#include "forms/execution/ui/ExecutionRequestForm.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "actions/ui/AutoActions.h"
#include "core/errors/GviaError.h"
#include "core/input/KeyboardLayout.h"
#include "core/input/NumberText.h"
#include "core/print/DocumentArchive.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PageLayout.h"
#include "core/ui/PageWindowFrame.h"
#include "core/ui/PrintAndArchiveForm.h"
#include "core/ui/PrintFormByTags.h"
#include "core/ui/ReportError.h"
#include "forms/requests/ui/RequestForm.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

constexpr const char* kDesignFont = "DesignFont";
constexpr int kFitMargin = 255;  // a fitted box is this much wider than its text

QString layoutOf(const QString& name) { return u":/forms/execution/layouts/%1.layout"_s.arg(name); }

// The page at its real size for the length of an output, and the view's zoom back after it.
class RealSize {
 public:
  explicit RealSize(ExecutionRequestForm* form) : form_(form), zoom_(int(form->Page->zoom() * 100 + 0.5)) {
    if (zoom_ != 100) form_->SetZoom(100);
  }
  ~RealSize() {
    if (zoom_ != 100) form_->SetZoom(zoom_);
  }
  RealSize(const RealSize&) = delete;
  RealSize& operator=(const RealSize&) = delete;

 private:
  ExecutionRequestForm* form_;
  int zoom_;
};

}  // namespace

ExecutionRequestForm::ExecutionRequestForm(const ExecutionRequestSpec& spec, QWidget* parent)
    : QWidget(parent), spec_(spec) {
  setObjectName(spec.name);
  setWindowTitle(spec.caption);
  setLayoutDirection(Qt::RightToLeft);
  data_.kind = spec.kind;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  Toolbar1 = addTaggedToolbar(this, layout, {{u"סיים"_s, u"End"_s}, {u"הדפס"_s, u"Print"_s}},
                              [this](const QString& tag) { ToolbarClick(tag); });
  Toolbar1->addSeparator();
  Toolbar1->addAction(u"עבור דף"_s)->setObjectName(u"PageCaption"_s);
  TextPages = new QLineEdit(u"1"_s, Toolbar1);
  TextPages->setObjectName(u"TextPages"_s);
  TextPages->setReadOnly(true);
  TextPages->setMaxLength(2);
  TextPages->setAlignment(Qt::AlignCenter);
  TextPages->setFixedWidth(36);
  Toolbar1->addWidget(TextPages);
  UpDownPages = new QSpinBox(Toolbar1);
  UpDownPages->setObjectName(u"UpDownPages"_s);
  UpDownPages->setRange(1, 1);
  UpDownPages->setFixedWidth(18 + UpDownPages->sizeHint().height());
  UpDownPages->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  Toolbar1->addWidget(UpDownPages);
  connect(UpDownPages, &QSpinBox::valueChanged, this, [this](int page) { ShowPage(page); });
  Toolbar1->addSeparator();
  ComboSize = new QComboBox(Toolbar1);
  ComboSize->setObjectName(u"ComboSize"_s);
  ComboSize->addItems({u"100%"_s, u"50%"_s});
  Toolbar1->addWidget(ComboSize);
  connect(ComboSize, &QComboBox::currentIndexChanged, this,
          [this](int i) { SetZoom(ComboSize->itemText(i).chopped(1).toInt()); });

  PictureBack = addPageScrollArea(this, layout);

  Page = new PictureDoc;
  LoadPageLayoutFile(Page, spec.layoutPath);
  // Labels designed in 9-point type are shown and printed in 10-point type.
  SwapLabelFontSize(Page, 9, 10);
  LabelTmp = Page->addLabel(u"LabelTmp"_s, QString(), QRect(0, 0, 100, 300), QString(), Page->font());
  LabelTmp->hide();
  for (QWidget* c : Page->controls()) {
    controls_.insert(c->objectName(), c);
    c->setProperty(kDesignFont, c->font());
    if (auto* box = qobject_cast<QLineEdit*>(c)) {
      box->installEventFilter(this);
      connect(box, &QLineEdit::textEdited, this, [this, box] {
        fitBox(box);
        if (spec_.caretToEnd) box->end(false);
      });
    }
  }
  PictureBack->setWidget(Page);
  // The typed fields take Tab as the page reads: line by line from its top, each line from
  // the right, whatever the order the page's description builds them in.
  QList<QLineEdit*> boxes;
  for (QWidget* c : Page->controls())
    if (auto* box = qobject_cast<QLineEdit*>(c)) boxes << box;
  std::stable_sort(boxes.begin(), boxes.end(), [](const QLineEdit* a, const QLineEdit* b) {
    const QRect ra = twipsOf(a), rb = twipsOf(b);
    return ra.top() != rb.top() ? ra.top() < rb.top() : ra.right() > rb.right();
  });
  for (qsizetype i = 1; i < boxes.size(); ++i) setTabOrder(boxes.at(i - 1), boxes.at(i));
  // The page opens at its top, its right edge (where reading starts) in view.
  PictureBack->verticalScrollBar()->setValue(0);
  resize(1100, 700);
}

ExecutionRequestForm::~ExecutionRequestForm() = default;

QLineEdit* ExecutionRequestForm::MyText(int index) const {
  return qobject_cast<QLineEdit*>(control(u"MyText(%1)"_s.arg(index)));
}

QCheckBox* ExecutionRequestForm::MyCheck(int index) const {
  return qobject_cast<QCheckBox*>(control(u"MyCheck(%1)"_s.arg(index)));
}

QLabel* ExecutionRequestForm::label(const QString& name) const { return qobject_cast<QLabel*>(control(name)); }

void ExecutionRequestForm::LoadFor(const QString& tikNum, const CollectionAccount& account) {
  data_ = LoadExecutionRequest(spec_.kind, tikNum, account);
  pageFilled_.clear();
  pageTyped_.clear();
  apply(data_.fixed);
  UpDownPages->blockSignals(true);
  UpDownPages->setRange(1, std::max(1, data_.pageCount));
  UpDownPages->setValue(1);
  UpDownPages->blockSignals(false);
  ShowPage(1);
}

void ExecutionRequestForm::ApplyParameters(const RequestParameters& answers) {
  apply(ParametersFill(spec_.kind, answers));
}

void ExecutionRequestForm::keepPageTyping() {
  QHash<QString, QString>& typed = pageTyped_[page_];
  for (auto it = pageFilled_.cbegin(); it != pageFilled_.cend(); ++it)
    if (auto* box = qobject_cast<QLineEdit*>(controls_.value(it.key()))) {
      if (box->text() != it.value())
        typed.insert(it.key(), box->text());
      else
        typed.remove(it.key());
    }
}

void ExecutionRequestForm::ShowPage(int page) {
  keepPageTyping();
  page_ = page;
  TextPages->setText(QString::number(page));
  if (UpDownPages->value() != page) {
    UpDownPages->blockSignals(true);
    UpDownPages->setValue(page);
    UpDownPages->blockSignals(false);
  }
  const RequestPageFill fill = data_.pagePart(page);
  apply(fill);
  pageFilled_.clear();
  for (const auto& [name, text] : fill.texts)
    if (auto* box = qobject_cast<QLineEdit*>(controls_.value(name))) pageFilled_.insert(name, box->text());
  const QHash<QString, QString> typed = pageTyped_.value(page);
  for (auto it = typed.cbegin(); it != typed.cend(); ++it)
    if (auto* box = qobject_cast<QLineEdit*>(controls_.value(it.key()))) box->setText(it.value());
}

void ExecutionRequestForm::apply(const RequestPageFill& fill) {
  auto find = [this](const QString& name) {
    QWidget* c = controls_.value(name);
    if (!c && !missing_.contains(name)) missing_ << name;
    return c;
  };
  for (const QString& name : fill.hidden) {
    QWidget* c = find(name);
    if (auto* l = qobject_cast<QLabel*>(c)) l->clear();
    if (auto* b = qobject_cast<QLineEdit*>(c)) b->clear();
    if (c) c->hide();
  }
  for (const auto& [name, text] : fill.texts) {
    QWidget* c = find(name);
    if (auto* l = qobject_cast<QLabel*>(c)) {
      l->setText(text);
      l->show();
    } else if (auto* b = qobject_cast<QLineEdit*>(c)) {
      b->setText(text);
    }
  }
  for (const auto& [name, on] : fill.checks)
    if (auto* c = qobject_cast<QCheckBox*>(find(name))) c->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void ExecutionRequestForm::fitBox(QLineEdit* box) {
  // The box keeps its right edge and stays just wider than its text, measured at the page's
  // real size whatever the view's zoom; it never grows past the left edge of its place on the
  // form, where the form's frame and the sheet end. A longer text is printed smaller to fit that
  // place, or refused before printing when even the smallest print cannot hold it.
  const QRect design = box->property(kDesignTwipsProperty).toRect();
  const QRect place = FitBoxToText(Page, box, box->property(kDesignFont).value<QFont>(),
                                   design.isValid() ? design.left() : twipsOf(box).left(), kFitMargin);
  setTwipsOf(LabelTmp, place.adjusted(kFitMargin, 0, 0, 0));
  setTwipsOf(box, place);
}

bool ExecutionRequestForm::eventFilter(QObject* watched, QEvent* event) {
  if (auto* box = qobject_cast<QLineEdit*>(watched)) {
    if (event->type() == QEvent::FocusIn) {
      LoadKeyboardLayout(box->property(kEnglishKeyboardProperty).toBool() ? kEnglishLayout : kHebrewLayout);
      LabelTmp->setFont(box->font());
      LabelTmp->setText(box->text());
    } else if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      const int code = keyCodeOf(key->key(), key->modifiers());
      if (code == 13 || code == 38 || code == 40) {
        NextFieldByKey(code);
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ExecutionRequestForm::SetZoom(int percent) {
  const double zoom = percent > 0 ? percent / 100.0 : 1.0;
  for (QWidget* c : Page->controls()) {
    const QVariant design = c->property(kDesignFont);
    if (!design.isValid()) continue;
    QFont f = design.value<QFont>();
    f.setPointSizeF(f.pointSizeF() * zoom);
    c->setFont(f);
  }
  Page->setZoom(zoom);
  const int index = ComboSize->findText(u"%1%"_s.arg(percent));
  if (index >= 0 && index != ComboSize->currentIndex()) {
    ComboSize->blockSignals(true);
    ComboSize->setCurrentIndex(index);
    ComboSize->blockSignals(false);
  }
}

void ExecutionRequestForm::ToolbarClick(const QString& tag) {
  if (tag == u"Print"_s)
    print();
  else if (tag == u"End"_s)
    close();
}

void ExecutionRequestForm::print() {
  if (data_.pageCount == 0) {
    // Nothing to produce, so no action is offered for it.
    MsgBox(u"לבקשה אין דפים להפקה: לתיק לא נרשמו זוכים או חייבים."_s, msg::Exclamation | msg::Rtl, spec_.caption);
    return;
  }
  // The sum recorded with the action is read by the one rule of typed numbers: a sum box that
  // breaks it is refused before anything is produced, so that the paper and the action agree.
  if (QLineEdit* sum = actionSumBox(); sum && !TypedBoxesHold({sum})) return;
  bool produced = false;
  const bool ran = runReported([&] {
    RealSize realSize(this);
    requirePagesFit();
    const int way = ctx().print.PrintWay;
    if (way == 0) {
      produced = printPaper();
    } else if (way == 1) {
      printPdf();
      produced = true;
    } else {
      throw GviaError(err::General, u"אופן ההדפסה שנבחר בהגדרות המדפסת אינו מוכר; הבקשה לא הופקה."_s);
    }
  });
  if (!ran || !produced) return;
  const int style = msg::YesNo | msg::Question | msg::Rtl | (spec_.actionDefaultNo ? msg::DefaultButton2 : 0);
  if (MsgBox(u"האם ברצונך להוסיף פעולה אוטומטית בתיק הפנימי ?"_s, style, u"הוספת פעולה אוטומטית"_s) != MsgYes)
    return;
  // The action belongs to the file whose request this is.
  NewPeolaInTik(this, data_.tikNum, u"019"_s, spec_.caption, u"00"_s, actionSum());
}

void ExecutionRequestForm::requirePagesFit() {
  // Every page is checked before the first is printed. A page that does not fit stays in view,
  // for its text to be shortened there; otherwise the page shown stays shown.
  const int shown = page_;
  for (int p = 1; p <= data_.pageCount; ++p) {
    if (p != page_) ShowPage(p);
    RequireTextBoxesFit(Page);
  }
  if (page_ != shown) ShowPage(shown);
}

bool ExecutionRequestForm::printPaper() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Landscape);
  if (!RequestForm::printDialog()(printer, this)) return false;
  printer.setPageOrientation(QPageLayout::Landscape);
  // Each copy is drawn anew, its pages in order; the driver is not asked to repeat them.
  const int copies = std::max(1, printer.copyCount());
  printer.setCopyCount(1);
  const PrintSettings& s = ctx().print;
  TwipsPrinter out(&printer);
  bool first = true;
  for (int copy = 1; copy <= copies; ++copy) {
    for (int p = 1; p <= data_.pageCount; ++p) {
      if (!first) out.newPage();
      first = false;
      ShowPage(p);
      PrintFormByTags(Page, out, s.LandTextMargin, s.LandShapeMargin, s.LandCheckTextDef, Page->widthTwips());
    }
  }
  out.end();
  return true;
}

void ExecutionRequestForm::printPdf() {
  PrintSettings& s = ctx().print;
  // However the document ends, the next form starts a document of its own.
  struct AtRest {
    PrintSettings& s;
    ~AtRest() {
      s.PdfFirstPage = true;
      s.PdfMorePages = false;
    }
  } atRest{s};
  try {
    for (int p = 1; p <= data_.pageCount; ++p) {
      ShowPage(p);
      s.PdfFirstPage = p == 1;
      if (p > 1) CurrentArchivedPdf().newPage();
      s.PdfMorePages = p < data_.pageCount;
      PrintAndArchiveForm(Page, data_.tikNum, spec_.caption, true, 1);
    }
  } catch (...) {
    // A document missing pages is never archived.
    AbandonArchivedPdf();
    throw;
  }
}

QLineEdit* ExecutionRequestForm::actionSumBox() const {
  return spec_.kind == ExecutionRequestKind::Shtr ? MyText(16) : nullptr;
}

double ExecutionRequestForm::actionSum() const {
  if (const QLineEdit* box = actionSumBox()) return typedMoney(box->text());
  if (spec_.kind == ExecutionRequestKind::Mishkon) {
    // The deed's balance as the page shows it; an empty balance is a sum of 0.
    const QLabel* balance = label(u"LabelMeshknt(4)"_s);
    return balance ? amountFromText(balance->text()) : 0.0;
  }
  return 0.0;
}

// ---- The five requests -----------------------------------------------------------------------

FormTofis_BT_SHTR::FormTofis_BT_SHTR(QWidget* parent)
    : ExecutionRequestForm({u"FormTofis_BT_SHTR"_s, u"בקשה לביצוע שטר"_s, layoutOf(u"FormTofis_BT_SHTR"_s),
                            ExecutionRequestKind::Shtr, true, true},
                           parent) {}

FormTofis_BT_PSKDIN::FormTofis_BT_PSKDIN(QWidget* parent)
    : ExecutionRequestForm({u"FormTofis_BT_PSKDIN"_s, u"בקשה לביצוע פסק דין"_s,
                            layoutOf(u"FormTofis_BT_PSKDIN"_s), ExecutionRequestKind::Pskdin, false},
                           parent) {}

FormTofis_BT_PSKDIN_KSPI::FormTofis_BT_PSKDIN_KSPI(QWidget* parent)
    : ExecutionRequestForm({u"FormTofis_BT_PSKDIN_KSPI"_s, u"בקשה לביצוע פסק דין"_s,
                            layoutOf(u"FormTofis_BT_PSKDIN_KSPI"_s), ExecutionRequestKind::PskdinKspi, false},
                           parent) {}

// Its own caption, so that its PDF and its action are recorded as a fixed-sum request.
FormTofis_BT_KATZOV::FormTofis_BT_KATZOV(QWidget* parent)
    : ExecutionRequestForm({u"FormTofis_BT_KATZOV"_s, u"בקשה לביצוע תביעה על סכום קצוב (תובענה)"_s,
                            layoutOf(u"FormTofis_BT_KATZOV"_s), ExecutionRequestKind::Katzov, false},
                           parent) {}

FormTofis_BT_MISHKON::FormTofis_BT_MISHKON(QWidget* parent)
    : ExecutionRequestForm({u"FormTofis_BT_MISHKON"_s, u"בקשה למימוש (משכנתא/משכון)"_s,
                            layoutOf(u"FormTofis_BT_MISHKON"_s), ExecutionRequestKind::Mishkon, true},
                           parent) {}

namespace {
template <class Form>
ExecutionRequestForm* fresh() {
  // A request still open, possibly for another file, gives way to one loaded afresh.
  delete loadedForm<Form>();
  return formInstance<Form>();
}
}  // namespace

ExecutionRequestForm* NewExecutionRequestWindow(int tofis) {
  switch (tofis) {
    case 1: return fresh<FormTofis_BT_SHTR>();
    case 2: return fresh<FormTofis_BT_PSKDIN>();
    case 3: return fresh<FormTofis_BT_PSKDIN_KSPI>();
    case 14: return fresh<FormTofis_BT_KATZOV>();
    case 15: return fresh<FormTofis_BT_MISHKON>();
    default: return nullptr;
  }
}

}  // namespace gvia
