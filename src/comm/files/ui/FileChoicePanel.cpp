/*
 * Builds the panel where files are gathered for a run, and carries each add command from its
 * source to the chosen list. A number comes from the typed boxes or from a row of the index model,
 * gets a key if the window has asked for keys, and ends in the list's append, which turns
 * duplicates away. The two remove commands go straight to the list. A window that needs keys sets
 * them up after construction and before files are added.
 */
#include "comm/files/ui/FileChoicePanel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "comm/files/ui/ChosenFileLists.h"
#include "comm/files/ui/HozlpNumberBoxes.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  // Otherwise Enter in a number box could press one of these buttons when the panel stands in a
  // dialog.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

FileChoicePanel::FileChoicePanel(RecordsetModel* index, QString numberField, const Captions& captions,
                                 QWidget* parent)
    : QWidget(parent), index_(index), numberField_(std::move(numberField)) {
  setObjectName(u"FileChoicePanel"_s);

  // The typed number.
  auto* typed = new QGroupBox(u"הקלד מס' תיק"_s, this);
  typed->setObjectName(u"FrameTik"_s);
  auto* typedRow = new QHBoxLayout(typed);
  auto* typedLabel = new QLabel(captions.typedLabel, typed);
  typedLabel->setObjectName(u"Label1"_s);
  typedRow->addWidget(typedLabel);
  boxes_ = new HozlpNumberBoxes(typed);
  typedRow->addWidget(boxes_);
  typedRow->addStretch();
  CmdAddTik = button(u"CmdAddTik"_s, u"הוסף >"_s, typed);
  typedRow->addWidget(CmdAddTik);

  // The files that can be chosen.
  auto* gridFrame = new QGroupBox(u"אינדקס תיקים"_s, this);
  gridFrame->setObjectName(u"FrameGrid"_s);
  auto* gridLayout = new QVBoxLayout(gridFrame);
  DBGridTikim = new QTableView(gridFrame);
  DBGridTikim->setObjectName(u"DBGridTikim"_s);
  SetUpReadOnlyGrid(DBGridTikim);
  DBGridTikim->verticalHeader()->hide();
  // The view does not take ownership of the model, so the model must live as long as the panel
  // uses it.
  DBGridTikim->setModel(index_);
  gridLayout->addWidget(DBGridTikim);

  auto* source = new QVBoxLayout;
  source->addWidget(typed);
  source->addWidget(gridFrame, 1);

  // The commands between the index and the list.
  CmdAddFromList = button(u"CmdAddFromList"_s, u"הוסף >"_s, this);
  CmdAddAll = button(u"CmdAddAll"_s, u"הוסף הכל >>"_s, this);
  CmdRemove = button(u"CmdRemove"_s, u"< הוצא "_s, this);
  CmdRemoveAll = button(u"CmdRemoveAll"_s, u"<< הוצא הכל"_s, this);
  auto* commands = new QVBoxLayout;
  commands->addStretch();
  for (QPushButton* b : {CmdAddFromList, CmdAddAll, CmdRemove, CmdRemoveAll}) commands->addWidget(b);
  commands->addStretch();

  // The chosen files: only the selected entries take part in a run.
  chosen_ = new ChosenFileLists(captions.listName, this);
  auto* list = new QVBoxLayout;
  if (!captions.listLabel.isEmpty()) {
    auto* listLabel = new QLabel(captions.listLabel, this);
    listLabel->setObjectName(u"LabelList"_s);
    list->addWidget(listLabel);
  }
  // Only the shown list enters the layout; the hidden one is a child of this panel too, but stays
  // out of sight.
  list->addWidget(chosen_->shown(), 1);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(source, 3);
  layout->addLayout(commands);
  layout->addLayout(list, 1);

  connect(CmdAddTik, &QPushButton::clicked, this, &FileChoicePanel::addTyped);
  connect(CmdAddFromList, &QPushButton::clicked, this, &FileChoicePanel::addFromIndex);
  connect(CmdAddAll, &QPushButton::clicked, this, &FileChoicePanel::addAll);
  connect(CmdRemove, &QPushButton::clicked, chosen_, &ChosenFileLists::removeCurrent);
  connect(CmdRemoveAll, &QPushButton::clicked, chosen_, &ChosenFileLists::clear);
}

// Entries already listed keep the key they were added with, so a later call does not rekey them.
// Until this is called keys are empty, and entries are compared by their shown number alone.
void FileChoicePanel::keyEntriesBy(const QString& keyField,
                                   const std::function<std::optional<QString>(const QString&)>& keyOfTyped) {
  keyField_ = keyField;
  keyOfTyped_ = keyOfTyped;
}

QString FileChoicePanel::numberAt(int row) const { return index_->recordsetAt(row).text(numberField_).trimmed(); }

QString FileChoicePanel::keyAt(int row) const {
  return keyField_.isEmpty() ? QString() : index_->recordsetAt(row).text(keyField_).trimmed();
}

void FileChoicePanel::addTyped() {
  const QString number = boxes_->typedNumber();
  QString key;
  if (keyOfTyped_) {
    const std::optional<QString> found = keyOfTyped_(number);
    // No value ends the add without a message here, as the function has already told the user. An
    // empty string passes, and the number is listed without a key.
    if (!found) return;
    key = *found;
  }
  chosen_->append(number, true, key);
}

void FileChoicePanel::addFromIndex() {
  // Must come before the fallback to row 0 below, which needs at least one row to read.
  if (index_->rowCount() == 0) return;
  const QModelIndex current = DBGridTikim->currentIndex();
  const QString number = numberAt(current.isValid() ? current.row() : 0);
  // A file without an execution-office number has nothing a run could find it by.
  if (number.isEmpty()) {
    MsgBox(u"לתיק זה אין מספר תיק הוצל\"פ."_s, msg::OkOnly | msg::Exclamation | msg::Rtl);
    return;
  }
  chosen_->append(number, true, keyAt(current.isValid() ? current.row() : 0));
}

// Starts from an empty list, so entries typed by hand are dropped and deselected ones come back
// selected. Without keys, two rows of the same number give one entry; with keys 15 and 16 they
// give two.
void FileChoicePanel::addAll() {
  chosen_->clear();
  // A file with two rows in the index is listed once; a row without a number is left out.
  for (int row = 0; row < index_->rowCount(); ++row) {
    const QString number = numberAt(row);
    // The duplicate notice is off here, since repeated rows would otherwise stop the loop with a
    // message box each time.
    if (!number.isEmpty()) chosen_->append(number, false, keyAt(row));
  }
}

}  // namespace gvia
