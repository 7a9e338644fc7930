#pragma once

#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class QTableView;
class QWidget;

namespace gvia {
class Recordset;
}

// Pieces the diary's windows share: their labels, print buttons, reminder actions' toolbar
// and the printed diary list.
namespace gvia::diarywindows {

inline const QString kDmy = QStringLiteral("dd/MM/yyyy");

// Makes a grid row current (selectRow leaves no current row in a narrow right-to-left grid).
void goToRow(QTableView* grid, int row);
QLabel* named(const QString& name, QWidget* parent);
// The reminder actions' toolbar: "השהה ל" with its eleven choices, "מחק", "ביצעתי", "עדכון".
QWidget* actionsToolbar(QWidget* parent, const std::function<void(const QString&)>& onButton,
                        const std::function<void(int)>& onSnooze);
// Prints diary rows with the order they are in as the report's caption.
void printDiary(const Recordset& rows, const QString& order);
QPushButton* printButton(const QString& name, const QString& caption, QWidget* parent);

}  // namespace gvia::diarywindows
