#pragma once

#include <QGroupBox>
#include <QList>

class QAction;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolBar;

namespace gvia {

// A filter of a report window: a frame with two options, "every value" (0, chosen at start) and
// "this value" (1). Option 1 enables the controls that hold the value and option 0 disables
// them, keeping what they hold; the chosen option's caption is red, the other's in the
// button-text colour. The options are named "<name>(0)" and "<name>(1)".
class FilterPair : public QGroupBox {
  Q_OBJECT
 public:
  FilterPair(const QString& frameCaption, const QString& optionName, const QString& allCaption,
             const QString& oneCaption, QWidget* parent);

  QRadioButton* Option[2];

  // Places a control after option 1; it is enabled only while option 1 is chosen.
  void addValue(QWidget* control, int stretch = 0);
  bool chosen() const;
  void choose(int index);

 private:
  void paint();
  QList<QWidget*> values_;
};

// The statuses of a file ("פעיל" ... "אחר"), the first chosen.
void FillStatusCombo(QComboBox* combo);

// The rows of a code table in code order, each as its code, the separator and its name; the
// first chosen when there are rows.
void FillCodeCombo(QComboBox* combo, const QString& mainPath, const QString& table, const QString& separator);

// The action codes of every file type, ordered by type and code ("013 - name"); a code kept
// under several types is listed once for each.
void FillActionCombos(const QList<QComboBox*>& combos, const QString& mainPath);

// The toolbar of a report window, "ToolbarReport", with its buttons "Report" ("הפק דו"ח") and
// "End" ("סיום", which closes the window).
QToolBar* ReportToolbar(QWidget* window, QAction*& report, QAction*& end);

// The clearing bar of a list box of chosen codes: one button, tool tip "נקה שדה", that empties
// the list whatever option of its frame is chosen.
QToolBar* ClearListBar(QWidget* parent, const QString& name, QLineEdit* list);

// Shows the client index for a report window: a choice there is written into the window's
// client labels.
void ChooseClientFor(QWidget* window, const QString& lakohFunction = {});

}  // namespace gvia
