#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QPagedPaintDevice;

namespace gvia {

class FormQuery2;
struct NumberedRows;

// The file card's editing toolbar: on the current tab's selected row it opens the entry window
// of that part of the file (the file itself, its actions, sums, judgment, reminders, creditors
// and debtors) or deletes the row after asking, and reloads the tab.
class FileCardEditing : public QObject {
  Q_OBJECT
 public:
  explicit FileCardEditing(FormQuery2& card);

  void editButton(const QString& tag);
  // The general editor in add mode, or in update mode on the row chosen in the card.
  void openKranotKlali(bool adding);
  // Deletes the chosen row of a bank or general file after asking, and reloads the tab.
  void deleteGridEditorRow(const NumberedRows& table);

 private:
  FormQuery2& card_;
  // Runs the delete of a row the list shows; a refusal because the row changed meanwhile at
  // another workstation is told under the title. True when the row went.
  bool deleteShown(const QString& title, const std::function<void()>& remove);
};

}  // namespace gvia
