#pragma once

#include <QObject>
#include <QString>

class QAction;
class QToolBar;

namespace gvia {

class FormFiles;
struct TypeLayout;

// The guided steps of the file entry window: once a new file is saved, the toolbar leads the
// user through the file's parts (creditors, debtors, judgment, principal sums, actions,
// reminders, forms), each step opening its window on the file with the number its new row
// proposes. A step is open while the steps are open, the judgment step also by the type; a
// step whose window is not built yet stays disabled.
class FileEntrySteps : public QObject {
  Q_OBJECT
 public:
  // Builds the toolbar on the form.
  explicit FileEntrySteps(FormFiles& form);

  // The step's button by its tag ("zocim", "hiavim", "pskdin", "kranot", "peolot", "tezcoret",
  // "Tfasim").
  QAction* stepButton(const QString& tag) const;
  bool isOpen() const { return open_; }
  void setOpen(bool open);
  // Whether the judgment step is open for the file's type; takes effect on the next refresh.
  void setButton5Open(bool open) { button5Open_ = open; }
  void refresh();
  // The step captions of the type.
  void setCaptions(const TypeLayout& layout);

  // Buttons at positions 1 to 13 by Tag, and the forms button's menu item.
  QToolBar* ToolbarKLT;
  QAction* TfasiHozlpItem;

 private:
  void clicked(const QString& tag);

  FormFiles& form_;
  bool open_ = true;
  bool button5Open_ = true;
};

}  // namespace gvia
