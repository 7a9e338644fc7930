/*
 * Shows the debtors of execution-office files and handles their marks, the status filter and the
 * hand-over of a file to another window. The shared work is done by KontPartyIndex, which gets its
 * captions and columns from the constructor and the debtor queries from the overrides here. The
 * list comes from one of two sources: the query of the sort key, or, while box 0 is ticked, a
 * query built from the status boxes.
 */
#include "comm/files/ui/FormIndexTHiavim.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The first item is the field, the second the caption and the third a display format. Only
// MESIRA_DT has a format, so 5 March 2024 shows as 05/03/2024.
const QList<ListColumn> kColumns{{u"SIMON2"_s, u"נבחר"_s, {}},
                                 {u"SIMON"_s, u"סימון"_s, {}},
                                 {u"OD_NUM"_s, u"עו'ד מייצג"_s, {}},
                                 {u"ISHUV"_s, u"עיר/ישוב"_s, {}},
                                 {u"ADDRES"_s, u"כתובת"_s, {}},
                                 {u"F_NAME"_s, u"שם פרטי"_s, {}},
                                 {u"L_NAME"_s, u"שם משפחה"_s, {}},
                                 {u"ID"_s, u"ת.ז."_s, {}},
                                 {u"NUM"_s, u"מס'"_s, {}},
                                 {u"TIK_SHOW"_s, u"מס' תיק"_s, {}},
                                 // Four spare mark columns, always empty.
                                 {{}, u"ס1"_s, {}},
                                 {{}, u"ס2"_s, {}},
                                 {{}, u"ס3"_s, {}},
                                 {{}, u"ס4"_s, {}},
                                 {u"SHTACHEM"_s, u"SHTACHEM"_s, {}},
                                 {u"MESIRA_DT"_s, u"MESIRA_DT"_s, u"dd/MM/yyyy"_s},
                                 {u"PAIL"_s, u"PAIL"_s, {}},
                                 {u"MUGBAL"_s, u"MUGBAL"_s, {}},
                                 {u"HAKIRA"_s, u"HAKIRA"_s, {}},
                                 {u"IKUV_HAL"_s, u"IKUV_HAL"_s, {}},
                                 {u"HALUKA_K"_s, u"HALUKA_K"_s, {}},
                                 {u"TIK_HAL_NU"_s, u"TIK_HAL_NU"_s, {}},
                                 {u"TIK_MEMONI"_s, u"TIK_MEMONI"_s, {}},
                                 {u"TZAV_HIOV"_s, u"TZAV_HIOV"_s, {}},
                                 {u"FILLER"_s, u"FILLER"_s, {}}};

// The state marks by the key held with Shift: the keys that carry these letters on the Hebrew
// keyboard.
std::optional<QVariant> stateMarkOf(int key) {
  switch (key) {
    case Qt::Key_X: return QVariant(u"ס"_s);
    case Qt::Key_N: return QVariant(u"מ"_s);
    case Qt::Key_T: return QVariant(u"א"_s);
    case Qt::Key_G: return QVariant(u"ע"_s);
    case Qt::Key_V: return QVariant(u"ה"_s);
    // Space gives a null QVariant inside an optional that does hold a value, so gridKey() writes
    // it as the empty mark. The default case gives an optional without a value, which means that
    // the key is no mark key.
    case Qt::Key_Space: return QVariant();
    default: return std::nullopt;
  }
}

}  // namespace

FormIndexTHiavim::FormIndexTHiavim(QWidget* parent)
    : KontPartyIndex({true, u"FormIndexTHiavim"_s, u"אינדקס חייבים"_s, u"DBGridHiavim"_s, u"זוכה עיקרי :"_s,
                      u"LabelZoci"_s,
                      {u"תיק הוצל\"פ"_s, u"שם חייב"_s, u"ת.ז."_s, u"עיר/ישוב"_s, u"לשכה | שנה | מספר תיק"_s,
                       u"עו\"ד מייצג החייב"_s},
                      kColumns},
                     parent) {
  auto* filter = new QGroupBox(this);
  filter->setObjectName(u"FrameView"_s);
  auto* row = new QHBoxLayout(filter);
  const QString captions[7] = {u"הצג :"_s,  u"פעילים"_s, u"סגורים"_s, u"בעיכוב"_s,
                               u"באיחוד"_s, u"בהסדר"_s,  u"מוגבל"_s};
  // Box 0 switches the filter on, and boxes 1 to 6 are the statuses. At the start boxes 1, 3, 4, 5
  // and 6 are ticked but greyed, and the closed files of box 2 are left out.
  for (int i = 0; i < 7; ++i) {
    CheckView[i] = new QCheckBox(captions[i], filter);
    CheckView[i]->setObjectName(u"CheckView(%1)"_s.arg(i));
    CheckView[i]->setChecked(i != 0 && i != 2);
    CheckView[i]->setEnabled(i == 0);
    row->addWidget(CheckView[i]);
    connect(CheckView[i], &QCheckBox::clicked, this, [this] { runReported([this] { applyStatusFilter(); }); });
  }
  // This puts the filter above the item that stands directly before the grid. With the grid at
  // index 4, the filter takes index 3, that item moves to 4 and the grid to 5, which is why the
  // index is looked up again for Label6.
  mainLayout()->insertWidget(mainLayout()->indexOf(Grid) - 1, filter);
  Label6 = new QLabel(
      u"סימון :  SHIFT] ,  X=F9+ ( ע=עיכוב , א=איחוד , ה=הסדר , מ=מוגבל , ס=סגור , רווח (Space) = ריק ) ]"_s, this);
  Label6->setObjectName(u"Label6"_s);
  mainLayout()->insertWidget(mainLayout()->indexOf(Grid) + 1, Label6);
  finishBuild();
  setKey(1);
}

// One window serves all openers, so PvsForm is replaced at each opening and a later choice goes
// back to the latest opener. A negative key leaves sort and rows as they are.
FormIndexTHiavim* FormIndexTHiavim::OpenFor(QWidget* opener, int key) {
  FormIndexTHiavim* index = formInstance<FormIndexTHiavim>();
  index->PvsForm = opener;
  index->setEnabled(true);
  index->show();
  index->raise();
  index->activateWindow();
  if (key >= 0) index->setKey(key);
  return index;
}

ListQuery FormIndexTHiavim::listQuery(int key) const { return HiavimListQuery(key); }

Recordset FormIndexTHiavim::printRows(PartyPrint what, const PartySearch& search) const {
  return HiavimPrintRows(what, key(), search);
}

// Selecting asks no question, unlike the state marks that gridKey() sets.
void FormIndexTHiavim::toggleSelection(const PartyKey& party) { ToggleHaiavSimon2(party); }

void FormIndexTHiavim::setSelection(const QList<PartyKey>& parties, bool mark) { SetHiavimSimon2(parties, mark); }

// Turning box 0 off disables the other boxes but keeps their ticks, so turning it on again brings
// back the same filter.
void FormIndexTHiavim::applyStatusFilter() {
  for (int i = 1; i < 7; ++i) CheckView[i]->setEnabled(CheckView[0]->isChecked());
  if (!CheckView[0]->isChecked()) {
    // Setting the same key again replaces the filtered rows with the ordinary list.
    setKey(key());
    return;
  }
  std::array<bool, 6> boxes{};
  // The array starts at 0 and the status boxes at 1, hence the shift by one. The starting ticks
  // give true, false, true, true, true, true.
  for (int i = 0; i < 6; ++i) boxes[i] = CheckView[i + 1]->isChecked();
  query_ = HiavimStatusQuery(boxes);
  showList(OpenKontList(query_));
}

bool FormIndexTHiavim::gridKey(QKeyEvent* key) {
  // The comparison is exact: Shift together with Ctrl or Alt does not count as Shift.
  const bool shift = key->modifiers() == Qt::ShiftModifier;
  // Read before any change, because the reload that follows may put another debtor on the current
  // row.
  const PartyKey party = currentParty();
  if (key->key() == Qt::Key_F9) {
    runReported([&] {
      toggleSelection(party);
      // With Shift the list stays on the debtor.
      if (shift)
        reopenAt(currentRow());
      else
        stepPast(party);
    });
    return true;
  }
  // F9 has been dealt with above, with or without Shift; from here on a key without Shift is not a
  // mark.
  if (!shift) return false;
  const std::optional<QVariant> mark = stateMarkOf(key->key());
  if (!mark) return false;
  runReported([&] {
    // A debtor's "X" there keeps the file as the office's own: a state mark asks before it goes.
    if (keepingMarksAsked(u"HAIAV"_s, {party}).isEmpty()) return;
    // The list steps on only when SetHaiavState() reports true; otherwise it stays on the debtor.
    if (SetHaiavState(party, *mark)) stepPast(party);
  });
  // The key counts as used even when the user refused the question, so the letter goes no further.
  return true;
}

void FormIndexTHiavim::chooseForOther(const QString& opener, const QString& tikNum) {
  if (opener != u"FormAicol"_s || !PvsForm) return;
  // The attachment-request window takes the file into its four number boxes and looks it up
  // (its FindTik, invokable); it is reached by its names, being a window of another subsystem.
  const int parts[4][3] = {{4, 0, 2}, {5, 2, 5}, {6, 7, 2}, {7, 9, 1}};
  QLineEdit* first = nullptr;
  // Each row of parts is a box number, a start and a length. A number "0112345246" is split into
  // "01", "12345", "24" and "6" for boxes 4 to 7. A box that is not found is skipped, and first
  // keeps the earliest one found.
  for (const auto& p : parts)
    if (auto* box = PvsForm->findChild<QLineEdit*>(u"MyMaskEdBox(%1)"_s.arg(p[0]))) {
      if (auto* masked = qobject_cast<MaskEdBox*>(box))
        masked->setBoxText(tikNum.mid(p[1], p[2]));
      else
        box->setText(tikNum.mid(p[1], p[2]));
      if (!first) first = box;
    }
  // Both windows live in the same thread, so the call runs at once and the look-up is over before
  // FrameOptions is tested below.
  QMetaObject::invokeMethod(PvsForm, "FindTik");
  auto* options = PvsForm->findChild<QWidget*>(u"FrameOptions"_s);
  // The focus moves to the first box only if the options frame is enabled after the look-up.
  if (first && options && options->isEnabled()) first->setFocus(Qt::OtherFocusReason);
  // The window holds the file only as its own look-up found it: a file it refused is not held.
  PvsForm->setEnabled(true);
  PvsForm->show();
  // The index is hidden, not closed, and stays ready for its next opening.
  hide();
}

}  // namespace gvia
