#pragma once

#include <QObject>
#include <QString>

class QListWidget;
class QWidget;

namespace gvia {

// The list of chosen execution-office files that a run works through, as two lists kept in
// step: the shown one holds each file as 00-00000-00-0, several selected at once (only the
// selected entries take part in a run, and every entry is selected when it is added); the
// hidden one ("ListTmp") holds the same file as it was added, ten digits without dashes.
// Entry i of one always belongs to entry i of the other.
class ChosenFileLists : public QObject {
 public:
  // Makes both lists as children of `parent`; the shown one takes `shownName`.
  ChosenFileLists(const QString& shownName, QWidget* parent);

  QListWidget* shown() const { return shown_; }
  QListWidget* hidden() const { return hidden_; }

  // Appends a file, selected. Entries are compared in their shown form, so a typed number and
  // a grid row of the same ten digits are one entry: a file already listed is not added again,
  // and with `tellWhenListed` the user hears "תיק קיים כבר ברשימה!". Returns whether it was added.
  // With `key` (the internal file number, where files not yet opened share one execution-office
  // number) the entry is that file: shown with its key beside the number and compared by it.
  bool append(const QString& tikNum, bool tellWhenListed, const QString& key = QString());
  // Removes the current entry of the shown list from both lists; nothing without one.
  void removeCurrent();
  void clear();

  int count() const;
  // Whether entry i takes part in a run, and its number as added.
  bool isChosen(int i) const;
  QString tikAt(int i) const;
  // The key entry i was added with; empty for none.
  QString keyAt(int i) const;

 private:
  QListWidget* shown_ = nullptr;
  QListWidget* hidden_ = nullptr;
};

}  // namespace gvia
