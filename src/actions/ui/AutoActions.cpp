#include "actions/ui/AutoActions.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "actions/ActionRecord.h"
#include "actions/ui/FormPeolot.h"
#include "core/context/AppContext.h"
#include "core/input/NumberText.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PageLayout.h"
#include "core/ui/PictureDoc.h"
#include "core/ui/ReportError.h"
#include "files/TikRecord.h"

namespace gvia {

using namespace Qt::StringLiterals;

void NewPeolaInTik(QWidget* previous, const QString& tikNum, const QString& code, const QString& description,
                   const QString& hiavNum, double sum) {
  QString number;
  std::optional<TikRecord> file;
  if (!runReported([&] {
        file = ReadTik(ctx().paths.MainMdbPath, tikNum);
        if (file) number = NextActionNumber(ctx().paths.MainMdbPath, tikNum);
      }))
    return;
  if (!file) {
    MsgBox(u"התיק %1 לא נמצא, ולכן הפעולה האוטומטית לא נקלטה."_s.arg(tikNum), msg::OkOnly | msg::Exclamation,
           u"הוספת פעולה אוטומטית"_s);
    return;
  }
  // The action window is opened from the file, which becomes the current file.
  ctx().file.CurTikNum = tikNum;
  ctx().file.CurSogTik = file->Sog_Tik;
  // A window closing on its way out is not the one to fill.
  FormPeolot* old = loadedForm<FormPeolot>();
  if (old && !old->isVisible()) formSlot<FormPeolot>().clear();
  FormPeolot* form = formInstance<FormPeolot>();
  // The window is loaded for the file the action belongs to: one open on another file shows
  // nothing of it afterwards, its status included.
  form->holdFile(tikNum, file->Sog_Tik);
  form->MaskEdBoxPeolot[0]->setBoxText(number);
  form->MaskEdBoxPeolot[1]->setBoxText(code);
  form->MaskEdBoxPeolot[2]->setBoxText(hiavNum.isEmpty() ? u"00"_s : hiavNum);
  form->PvsForm = previous;
  form->LabelAction->setText(u"קליטת פעולה"_s);
  form->LabelStatus->setText(u"חדש"_s);
  form->CmdDel->setEnabled(false);
  form->show();
  form->activateWindow();
  // The boxes filled here are checked at once, not by the focus passing them: under a window
  // manager the window is not active yet and no box would be left.
  form->checkFilledBoxes();
  // A sum of 0 is no sum given (a request form has none): the code's default amount, which the
  // code's check put in, stands.
  if (sum != 0) form->MyText[0]->setText(formatNumber(sum, u"#,##0.00"_s));
  form->Remarks->setPlainText(description);
  form->Remarks->setFocus();
  form->setMode(u"Add"_s);
}

namespace {

// The request boxes of a printed form in the page's control order: the order its page gives
// them (kControlOrderProperty), the others after them as they stand on the page.
QList<QCheckBox*> requestBoxes(QWidget* form) {
  QList<QCheckBox*> boxes;
  if (auto* page = form->findChild<PictureDoc*>()) {
    for (QWidget* control : page->controls())
      if (auto* box = qobject_cast<QCheckBox*>(control)) boxes.push_back(box);
  } else {
    boxes = form->findChildren<QCheckBox*>();
  }
  auto rank = [](const QCheckBox* box) {
    const QVariant order = box->property(kControlOrderProperty);
    return order.isValid() ? order.toInt() : std::numeric_limits<int>::max();
  };
  std::stable_sort(boxes.begin(), boxes.end(), [&](QCheckBox* a, QCheckBox* b) { return rank(a) < rank(b); });
  return boxes;
}

// A request box that proposes an action: tagged "Check_Text" with an action code.
bool codedRequest(const QCheckBox* box) {
  return tagOf(box) == u"Check_Text"_s && !box->property(kActionCodeProperty).toString().isEmpty();
}

}  // namespace

bool ContinuesAutoActions(QWidget* form) {
  if (!form) return false;
  static const QStringList forms{u"FormTofisZoci1"_s,        u"FormTofisZoci2"_s, u"FormTofisTsdGml"_s,
                                 u"FormTofisPeolotKspeot"_s, u"FormTofisNHM"_s,   u"FormTofisMimoshKsf"_s,
                                 u"FormTofisHodaTgova"_s,    u"FormTofisHiav1"_s, u"FormTofisHiav2"_s};
  if (forms.contains(form->objectName())) return true;
  // Any other form whose page prints several coded requests: each request ticked and filed is
  // offered in turn, not only the first.
  const QList<QCheckBox*> boxes = requestBoxes(form);
  return std::count_if(boxes.cbegin(), boxes.cend(), codedRequest) > 1;
}

void OfferAutoPeola(QWidget* form, const QString& tikNum, const QString& hiavNum) {
  if (!form || leadingValue(tikNum) <= 0) return;
  for (QCheckBox* box : requestBoxes(form)) {
    // A ticked option that carries no action code (a kind or a reason of a request) is no
    // action of its own: asking about it would end the offers before the request itself.
    if (!codedRequest(box) || box->checkState() != Qt::Checked) continue;
    const int answer = MsgBox(
        u"סימנת פעולה: "_s + box->text() + u"\r"_s + u"האם ברצונך להוסיף פעולה אוטומטית בתיק הפנימי ?"_s,
        msg::YesNo | msg::Question | msg::Rtl, u"הוספת פעולה אוטומטית"_s);
    if (answer != MsgYes) continue;
    box->setTristate(true);
    box->setCheckState(Qt::PartiallyChecked);
    NewPeolaInTik(form, tikNum, box->property(kActionCodeProperty).toString(),
                  form->windowTitle() + u" : "_s + box->text(), hiavNum, 0);
    return;
  }
}

}  // namespace gvia
