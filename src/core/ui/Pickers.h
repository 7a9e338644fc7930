#pragma once

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QWidget>
#include <functional>

#include "core/context/AppContext.h"

class QComboBox;
class QLabel;
class QLineEdit;

// The picker protocol on the windows' side: a picker writes the chosen code into the box it was
// opened for and its name into that box's label, and gives the box the focus back when it
// closes; the lookups on leaving a code field fill the label beside it and offer to add a
// missing code. Each picker keeps its own target as it was opened: two pickers open at once
// each write to their own box. The program-wide PickBox and PickLabel (ctx().pick) follow the
// last opening, for the windows opened by name that are handed no target.

class QHBoxLayout;
class QPushButton;

namespace gvia {

// What every picker, list and index window shows to the window that opens it.
class PickerForm : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;

  // The window to return to; the picker compares its object name to decide what to fill.
  QPointer<QWidget> PvsForm;

  // A code picker: whether its first sort option (by code) is chosen, and its search boxes.
  virtual bool sortsByCode() const { return true; }
  virtual QLineEdit* codeSearchBox() const { return nullptr; }
  virtual QLineEdit* nameSearchBox() const { return nullptr; }
  // A list opened on a query: its rows and the caption of its grid.
  virtual void setListQuery(const QString& path, const QString& sql, const QVariantList& params) {}
  virtual void setGridCaption(const QString& caption) {}
  // A person index: gives the focus to the box of its current search key.
  virtual void focusSearchKey() {}
  // A person entry form opened by a lookup to add the number typed there: the number stands in
  // its number box, which cannot change, and its own index button is off.
  virtual void presetLookupAdd(const QString& number) {}

  // The box and its label the picker was last opened for (see SetPickTarget).
  QPointer<QWidget> PickBox;
  QPointer<QWidget> PickLabel;
  bool hasPickTarget = false;
};

// The picker is opened for a box and its label: it keeps them as its own target, and they
// become the program-wide target as well.
void SetPickTarget(PickerForm* picker, QLineEdit* box, QLabel* label);

// The "אישור" and "ביטול" buttons of a list window, in a row (Enter goes to the grid, not to
// a default button).
QHBoxLayout* OkCancelRow(QWidget* window, QPushButton*& ok, QPushButton*& cancel);

// The keys of a list window, for its event filter: Esc anywhere closes the window, and Enter in
// its grid chooses the grid's row. True when the key was taken.
bool HandleListWindowKey(QWidget* window, QObject* watched, QEvent* event, QObject* grid,
                         const std::function<void()>& choose);

// The target of a picker: the field and the label it was opened for, when they are still there;
// for a window with no target of its own (or none given), the target of the last opening.
QLineEdit* pickBox(const QWidget* picker = nullptr);
QLabel* pickLabel(const QWidget* picker = nullptr);
// Writes a choice into the target field (a masked box in its own way) and label.
void WritePick(const QString& code, const QString& name, const QWidget* picker = nullptr);
// Writes a code into the target field only, its label left as it is.
void WritePickBox(const QString& code, const QWidget* picker = nullptr);
// Gives the target field (its window brought to the front) the focus with its whole text
// selected.
void FocusPickBox(const QWidget* picker = nullptr);

// Places a window at the top of the main window's client area (under its menu bar and
// toolbar), centred across it.
void PlaceAtTopCentre(QWidget* window);

// Opens a code picker for a field and its label: the picker's PvsForm is the calling window,
// and the focus goes to its code box (sorted by code) or its name box, text selected.
void OpenPickerForm(QWidget* caller, PickerForm* picker, QLineEdit* box, QLabel* label);
// Opens a list window on the rows of a query (values bound) for a field and its label.
void OpenListOnQuery(const QString& path, const QString& sql, const QVariantList& params, PickerForm* list,
                     QWidget* caller, QLineEdit* box, QLabel* label, const QString& gridCaption);
// Opens a per-file index on the rows of a query for a field; the label is left as it was.
void OpenIndexOnQuery(const QString& path, const QString& sql, const QVariantList& params, PickerForm* index,
                      QWidget* caller, QLineEdit* box);

// Opens a person index (clients or lawyers) for a number field and its name label: the table
// it serves becomes LakohTableName, its PvsForm the calling window; the focus goes to the box
// of its search key and its grid takes the caption.
void OpenPersonIndex(QWidget* caller, PickerForm* index, const QString& table, QLineEdit* box, QLabel* label,
                     const QString& gridCaption);
// The lookup on leaving a person-number field: the person's name into the label, "000000"
// clears it; a number not found asks whether to add the person and, on Yes, opens the entry
// form (entryForm gives it) for that number with the calling window as its PvsForm. True only
// when the user agreed to add. While a picker of the calling window is up it only ends its
// picking mark.
bool SeekPersonOrAdd(QLineEdit* box, const PickTable& data, const QString& indexName, QLabel* label,
                     QWidget* caller, const std::function<PickerForm*()>& entryForm);
// Opens a person's entry form to add the number (a lookup's "add" answer) in front of the
// calling window, which waits for it: the new person comes back into the box and label of
// the calling window.
void OpenPersonEntryToAdd(QWidget* caller, QLineEdit* box, QLabel* label, const PickTable& data,
                          const QString& number, const std::function<PickerForm*()>& entryForm);
// Lookups on leaving a code field. The table is the code table the field names; its code is
// the box's text written "00". A missing code asks whether to open it and opens the code form
// (the window "FormCode", by the window registry).
void ShowCodeNameOrAdd(QLineEdit* box, const PickTable& data, const QString& indexName, QLabel* label,
                       const QString& title, QWidget* caller);
// The same for a field where "00" is a code of its own: the lookup runs for "00" too.
void ShowCodeNameOrAddZero(QLineEdit* box, const PickTable& data, const QString& indexName, QLabel* label,
                           const QString& title, QWidget* caller);
// The name of a code into a label: "00" clears it; a code not found leaves it as it was.
void ShowCodeName(const PickTable& data, const QString& code, const QString& indexName, QLabel* label);
// The name of a person number into a label: "000000" clears it; not found leaves it.
void ShowPersonName(const PickTable& data, const QString& number, const QString& indexName, QLabel* label);

// A box whose missing code or person the office declined to add when it left the box: leaving it
// again with the same text asks no more (the window's OK refuses that text by name), so that the
// question does not stand in the way of every later OK. Another text asks again. The answer is
// kept on the box itself.
void MarkAddDeclined(QWidget* box, const QString& text);
bool AddDeclined(const QWidget* box, const QString& text);

// Combo boxes of codes.
void FillComboNames(const QString& path, const QString& table, QComboBox* combo);
void FillComboAimda(QComboBox* combo);
// An editable list of codes takes a code as it is typed: nothing completes it to the first code
// that begins with it ("1" stays "1", read as 01, never made 10), and Enter adds nothing to the list.
void TypedCodeCombo(QComboBox* combo);
// Selects the first item that begins with the code; no match leaves the selection.
void SelectComboItemByCode(QComboBox* combo, const QString& code);
void SelectComboByCode(QComboBox* combo, const QString& code, int length);

}  // namespace gvia
