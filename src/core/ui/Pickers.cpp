/*
 * Carries a choice from a picker window back to the box and label it was opened for, and runs the
 * lookups that offer to add a missing code or person. An opening function stores the target both
 * in the picker and in ctx().pick; when the choice is written, pickBox and pickLabel read the
 * picker's own target first and turn to ctx().pick for a window that has none. The lookups fill
 * the label from the box's code and, on a Yes, fill ctx().pick before the entry window opens. The
 * remaining helpers serve combo boxes, list windows and their buttons.
 */
#include "core/ui/Pickers.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include "core/input/CodeLookup.h"
#include "core/input/KeyboardLayout.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickMark.h"
#include "core/ui/PickerButton.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/WindowRules.h"

namespace gvia {

namespace {
const QString kDefaultPickerTip = QStringLiteral("בחירה מרשימה (F2)");
}  // namespace

QAction* MarkPickerButton(QAction* action, const QString& toolTip) {
  action->setText(kPickerButtonText);
  action->setIconText(kPickerButtonText);
  action->setToolTip(toolTip.isEmpty() ? kDefaultPickerTip : toolTip);
  return action;
}

QAbstractButton* MarkPickerButton(QAbstractButton* button, const QString& toolTip) {
  button->setText(kPickerButtonText);
  button->setToolTip(toolTip.isEmpty() ? kDefaultPickerTip : toolTip);
  // The office reaches it with the mouse (or F2 in its box): Tab and Enter go from the box on
  // to the next box, not to the button.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

using namespace Qt::StringLiterals;

// A null picker changes the program-wide target alone. hasPickTarget is set even when box or label
// is null, so a picker opened without a label does not fall back to the label of some other
// opening.
void SetPickTarget(PickerForm* picker, QLineEdit* box, QLabel* label) {
  if (picker) {
    picker->PickBox = box;
    picker->PickLabel = label;
    picker->hasPickTarget = true;
  }
  ctx().pick.PickLabel = label;
  ctx().pick.PickBox = box;
}

namespace {
// Gives the picker as a PickerForm only once SetPickTarget has run on it; null sends pickBox and
// pickLabel to ctx().pick.
const PickerForm* targetHolder(const QWidget* picker) {
  const auto* form = qobject_cast<const PickerForm*>(picker);
  return form && form->hasPickTarget ? form : nullptr;
}
}  // namespace

// When the picker has a target but its box has been deleted, the result is null, not the
// program-wide box: a late choice is dropped instead of landing in a box of another window.
QLineEdit* pickBox(const QWidget* picker) {
  if (const PickerForm* form = targetHolder(picker)) return qobject_cast<QLineEdit*>(form->PickBox.data());
  return qobject_cast<QLineEdit*>(ctx().pick.PickBox.data());
}
QLabel* pickLabel(const QWidget* picker) {
  if (const PickerForm* form = targetHolder(picker)) return qobject_cast<QLabel*>(form->PickLabel.data());
  return qobject_cast<QLabel*>(ctx().pick.PickLabel.data());
}

namespace {

// QLineEdit::setText is not virtual, so a masked box has to be recognised here for its own
// setBoxText to run.
void writeBox(QLineEdit* box, const QString& text) {
  if (auto* masked = qobject_cast<MaskEdBox*>(box))
    masked->setBoxText(text);
  else
    box->setText(text);
}

void focusSelected(QLineEdit* box) {
  if (!box) return;
  // The window is activated first because a widget in an inactive window gets the keyboard only
  // once that window is active.
  box->activateWindow();
  box->setFocus(Qt::OtherFocusReason);
  SelectAllText(box);
  // Asked as the box was being left (a code checked on Tab), the rest of that move takes the
  // selection away, and the window comes back to the front only after the question's box is
  // gone: once both are over, the box has the focus again with its text selected, so that what
  // is typed next replaces the code.
  FocusBackSelected(box);
}

}  // namespace

void WritePick(const QString& code, const QString& name, const QWidget* picker) {
  if (QLineEdit* box = pickBox(picker)) writeBox(box, code);
  if (QLabel* label = pickLabel(picker)) label->setText(name);
}

void WritePickBox(const QString& code, const QWidget* picker) {
  if (QLineEdit* box = pickBox(picker)) writeBox(box, code);
}

void FocusPickBox(const QWidget* picker) { focusSelected(pickBox(picker)); }

void PlaceAtTopCentre(QWidget* window) {
  // At the top of the main window's client area, under its menu bar and toolbar.
  const std::optional<QRect> client = MainWindowClientArea(window);
  // Without a main window client area the window stays where it is.
  if (!client) return;
  // With a client area starting at x 100 and 1200 wide, a window 800 wide goes to 100 + (1200 -
  // 800) / 2 = 300. One wider than the client area sticks out equally on both sides.
  window->move(client->x() + (client->width() - window->width()) / 2, client->y());
  // A window already shown is kept whole on the screen here; one yet to be shown is, as
  // it first shows.
  if (window->isVisible()) FitWindowTo(window, WindowArea(window));
}

// The target is set after show(), so code that runs while the picker is being shown still sees the
// previous target; OpenPersonIndex sets it before.
void OpenPickerForm(QWidget* caller, PickerForm* picker, QLineEdit* box, QLabel* label) {
  picker->PvsForm = caller;
  picker->show();
  picker->raise();
  picker->activateWindow();
  SetPickTarget(picker, box, label);
  // The search boxes are null unless the picker overrides them; focusSelected then does nothing
  // and the focus stays where activation left it.
  focusSelected(picker->sortsByCode() ? picker->codeSearchBox() : picker->nameSearchBox());
}

void OpenListOnQuery(const QString& path, const QString& sql, const QVariantList& params, PickerForm* list,
                     QWidget* caller, QLineEdit* box, QLabel* label, const QString& gridCaption) {
  // The query is handed over before show(), so the list can have its rows when it first appears.
  list->setListQuery(path, sql, params);
  list->PvsForm = caller;
  list->show();
  list->raise();
  list->activateWindow();
  SetPickTarget(list, box, label);
  list->setGridCaption(gridCaption);
}

// Follows the steps of OpenListOnQuery but has no label to pass: SetPickTarget would otherwise
// overwrite the label, so the present one is read and passed back in. An index not opened before
// takes the program-wide label.
void OpenIndexOnQuery(const QString& path, const QString& sql, const QVariantList& params, PickerForm* index,
                      QWidget* caller, QLineEdit* box) {
  index->setListQuery(path, sql, params);
  index->PvsForm = caller;
  index->show();
  index->raise();
  index->activateWindow();
  // The label is left as it was: the index keeps the one it had.
  SetPickTarget(index, box, index->hasPickTarget ? qobject_cast<QLabel*>(index->PickLabel.data()) : pickLabel());
  index->setGridCaption(QString());
}

void OpenPersonIndex(QWidget* caller, PickerForm* index, const QString& table, QLineEdit* box, QLabel* label,
                     const QString& gridCaption) {
  // Target and table name are both in place before show(), so the index can read them while it is
  // being shown.
  SetPickTarget(index, box, label);
  ctx().pick.LakohTableName = table;
  index->PvsForm = caller;
  index->show();
  index->raise();
  index->activateWindow();
  index->focusSearchKey();
  index->setGridCaption(gridCaption);
}

// Returns true only after the entry form has been opened; a found person, an empty number, a No
// and a skipped check all give false, so false does not mean that the number exists.
bool SeekPersonOrAdd(QLineEdit* box, const PickTable& data, const QString& indexName, QLabel* label,
                     QWidget* caller, const std::function<PickerForm*()>& entryForm) {
  PickState& pick = ctx().pick;
  if (InPick(caller)) {
    // The mark is used up here, so only one leaving of the box is skipped; lookupOrAdd tests the
    // mark but leaves it set.
    ClearInPick(caller);
    return false;
  }
  // An empty box is read as 0, which gives the key "000000" and takes the same way out as a typed
  // zero: the label is cleared and no question is asked.
  const QString number =
      codeKey(box->displayText().trimmed().isEmpty() ? u"0"_s : box->displayText(), u"000000"_s);
  if (number == u"000000"_s) {
    label->clear();
    return false;
  }
  if (const std::optional<QString> name = FindPersonName(data.path, data.table, indexName, number)) {
    label->setText(*name);
    return false;
  }
  label->clear();
  const bool add = StageAndShowMsg(u"רשומה לא קיימת, האם לקלוט אותה ?"_s,
                                   msg::YesNo | msg::Question | msg::Rtl, u"רשומה"_s) == MsgYes;
  if (!add) {
    // A No withdraws an add request that an earlier lookup may have left in the shared state.
    pick.AddFromLookup = false;
    focusSelected(box);
    return false;
  }
  OpenPersonEntryToAdd(caller, box, label, data, box->displayText(), entryForm);
  return true;
}

// The shared pick state is filled before entryForm() is called, so a form that is built by that
// call can already read it. The number is preset before the form is shown, and the selection comes
// last because it needs the focus the shown form has given.
void OpenPersonEntryToAdd(QWidget* caller, QLineEdit* box, QLabel* label, const PickTable& data,
                          const QString& number, const std::function<PickerForm*()>& entryForm) {
  PickState& pick = ctx().pick;
  pick.AddFromLookup = true;
  pick.PickBox = box;
  pick.PickLabel = label;
  pick.PickData = data;
  PickerForm* form = entryForm();
  SetPickTarget(form, box, label);
  form->presetLookupAdd(number);
  form->PvsForm = caller;
  ShowInFrontOf(form, caller);
  // No widget has the focus when no window of the program is active, and the focused one need not
  // be a line edit.
  if (QWidget* focused = QApplication::focusWidget())
    if (auto* edit = qobject_cast<QLineEdit*>(focused)) SelectAllText(edit);
}

namespace {

// Shared body of the two code lookups. With zeroIsCode false the label is emptied first, and "00"
// or a hidden caller ends the lookup there. With zeroIsCode true the old name stays until the
// lookup answers, and neither of those two cases stops it.
void lookupOrAdd(QLineEdit* box, const PickTable& data, const QString& indexName, QLabel* label,
                 const QString& title, QWidget* caller, bool zeroIsCode) {
  if (InPick(caller)) return;
  if (!zeroIsCode) {
    label->clear();
    if (!caller->isVisible() || box->displayText() == u"00"_s) return;
  }
  const std::optional<QString> name =
      FindCodeName(data.path, data.table, indexName, codeKey(box->displayText()));
  if (name) {
    label->setText(*name);
    return;
  }
  if (zeroIsCode) label->clear();
  if (StageAndShowMsg(u"קוד לא קיים, האם לפתוח אותו ?"_s, msg::YesNo | msg::Question | msg::Rtl, u"קוד"_s) !=
      MsgYes) {
    focusSelected(box);
    return;
  }
  // FormCode is opened by name and there is no PickerForm to hold a target, so only the
  // program-wide one is set; pickers already open keep their own.
  ctx().pick.PickLabel = label;
  ctx().pick.PickBox = box;
  ctx().pick.PickData = data;
  WindowRegistry::open(u"FormCode"_s, WindowRequest{caller, {}, box->displayText(), nullptr, title});
  LoadKeyboardLayout(kHebrewLayout);
}

}  // namespace

void ShowCodeNameOrAdd(QLineEdit* box, const PickTable& data, const QString& indexName, QLabel* label,
                       const QString& title, QWidget* caller) {
  lookupOrAdd(box, data, indexName, label, title, caller, false);
}

void ShowCodeNameOrAddZero(QLineEdit* box, const PickTable& data, const QString& indexName, QLabel* label,
                           const QString& title, QWidget* caller) {
  lookupOrAdd(box, data, indexName, label, title, caller, true);
}

// "00" is tested on the code as passed, before codeKey formats it, so a caller that wants the
// label cleared passes exactly two zeros.
void ShowCodeName(const PickTable& data, const QString& code, const QString& indexName, QLabel* label) {
  if (code == u"00"_s) {
    label->clear();
    return;
  }
  if (const std::optional<QString> name = FindCodeName(data.path, data.table, indexName, codeKey(code)))
    label->setText(*name);
}

void ShowPersonName(const PickTable& data, const QString& number, const QString& indexName, QLabel* label) {
  if (number == u"000000"_s) {
    label->clear();
    return;
  }
  if (const std::optional<QString> name =
          FindPersonName(data.path, data.table, indexName, codeKey(number, u"000000"_s)))
    label->setText(*name);
}

void FillComboNames(const QString& path, const QString& table, QComboBox* combo) {
  combo->clear();
  combo->addItems(CodeNames(path, table));
  // An empty table leaves the combo without a current item.
  if (combo->count() > 0) combo->setCurrentIndex(0);
}

void FillComboAimda(QComboBox* combo) {
  combo->clear();
  combo->addItems(AimdaCodes(ctx().paths.MainMdbPath));
  if (combo->count() > 0) combo->setCurrentIndex(0);
}

namespace {
constexpr const char* kAddDeclinedProperty = "gviaAddDeclined";
}  // namespace

void MarkAddDeclined(QWidget* box, const QString& text) { box->setProperty(kAddDeclinedProperty, text); }

bool AddDeclined(const QWidget* box, const QString& text) {
  const QVariant declined = box->property(kAddDeclinedProperty);
  // A box never marked gives an invalid QVariant, whose text is empty; without the isValid test an
  // empty box would count as declined.
  return declined.isValid() && declined.toString() == text;
}

void TypedCodeCombo(QComboBox* combo) {
  combo->setEditable(true);
  // Comes after setEditable because making the combo editable gives it a line edit with a default
  // completer, which this removes.
  combo->setCompleter(nullptr);
  combo->setInsertPolicy(QComboBox::NoInsert);
}

void SelectComboByCode(QComboBox* combo, const QString& code, int length) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  const int found = IndexOfItemByCode(items, code, length);
  // A negative index means no match, and setting it would clear the present selection.
  if (found >= 0) combo->setCurrentIndex(found);
}

void SelectComboItemByCode(QComboBox* combo, const QString& code) { SelectComboByCode(combo, code, 2); }

// Returning true from an event filter keeps the key from the watched object. Enter is taken only
// when the grid itself is watched, so in a search box it still reaches the box; both Return and
// the keypad's Enter count.
bool HandleListWindowKey(QWidget* window, QObject* watched, QEvent* event, QObject* grid,
                         const std::function<void()>& choose) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Escape) {
    window->close();
    return true;
  }
  if (watched == grid && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
    choose();
    return true;
  }
  return false;
}

// The buttons are children of the window, but the layout comes back without a parent: the caller
// has to add it to the window's layout, which then owns it.
QHBoxLayout* OkCancelRow(QWidget* window, QPushButton*& ok, QPushButton*& cancel) {
  auto* buttons = new QHBoxLayout;
  ok = new QPushButton(QStringLiteral("אישור"), window);
  ok->setObjectName(QStringLiteral("CmdOk"));
  cancel = new QPushButton(QStringLiteral("ביטול"), window);
  cancel->setObjectName(QStringLiteral("CmdCancel"));
  for (QPushButton* b : {ok, cancel}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  return buttons;
}

}  // namespace gvia
