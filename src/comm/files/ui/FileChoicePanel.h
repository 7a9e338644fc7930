#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QWidget>

class QPushButton;
class QTableView;

namespace gvia {

class ChosenFileLists;
class HozlpNumberBoxes;
class RecordsetModel;

// The choosing half of the windows that run over chosen execution-office files: a number typed
// in four boxes (the frame "הקלד מס' תיק" with "הוסף >"), an index of files to pick from (the
// frame "אינדקס תיקים"), the commands between the index and the list ("הוסף >", "הוסף הכל >>",
// "< הוצא ", "<< הוצא הכל") and the list of chosen files (ChosenFileLists). The window gives
// the index its model and names the field of a row that holds the execution-office number.
class FileChoicePanel : public QWidget {
 public:
  struct Captions {
    QString typedLabel;  // before the four boxes
    QString listName;    // the object name of the shown list
    QString listLabel;   // above the list; empty for none
  };
  FileChoicePanel(RecordsetModel* index, QString numberField, const Captions& captions, QWidget* parent);

  // Where several files may share an execution-office number (files not yet opened there), the
  // entries are files: `keyField` is the index's field of the file's own number, and
  // `keyOfTyped` gives the file of a typed number ("" for none found; nullopt refuses the number,
  // having told the user why).
  void keyEntriesBy(const QString& keyField,
                    const std::function<std::optional<QString>(const QString& number)>& keyOfTyped);

  HozlpNumberBoxes* boxes() const { return boxes_; }
  ChosenFileLists* chosen() const { return chosen_; }

  // The typed number.
  void addTyped();
  // The current row of the index (the first when none is current); nothing with no rows. A
  // row without a number is not added, with a notice.
  void addFromIndex();
  // The list becomes every file of the index, each once, without the duplicate notice.
  void addAll();

  QPushButton* CmdAddTik = nullptr;
  QTableView* DBGridTikim = nullptr;
  QPushButton* CmdAddFromList = nullptr;
  QPushButton* CmdAddAll = nullptr;
  QPushButton* CmdRemove = nullptr;
  QPushButton* CmdRemoveAll = nullptr;

 private:
  QString numberAt(int row) const;
  QString keyAt(int row) const;

  RecordsetModel* index_ = nullptr;
  QString numberField_;
  QString keyField_;
  std::function<std::optional<QString>(const QString&)> keyOfTyped_;
  HozlpNumberBoxes* boxes_ = nullptr;
  ChosenFileLists* chosen_ = nullptr;
};

}  // namespace gvia
