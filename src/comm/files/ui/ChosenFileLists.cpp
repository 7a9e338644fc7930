/*
 * Keeps the files chosen for a run in two list widgets that are filled and emptied together, so a
 * row number from one serves for the other. Appending puts the dashed text in one and the plain
 * number with its key in the other. A run then asks by index whether an entry is selected and
 * reads its number and key.
 */
#include "comm/files/ui/ChosenFileLists.h"

#include <QListWidget>

#include "comm/mail/MailEvents.h"
#include "core/ui/MsgBox.h"

namespace gvia {

using namespace Qt::StringLiterals;

ChosenFileLists::ChosenFileLists(const QString& shownName, QWidget* parent) : QObject(parent) {
  shown_ = new QListWidget(parent);
  shown_->setObjectName(shownName);
  shown_->setSelectionMode(QAbstractItemView::MultiSelection);
  shown_->setLayoutDirection(Qt::LeftToRight);
  hidden_ = new QListWidget(parent);
  hidden_->setObjectName(u"ListTmp"_s);
  hidden_->hide();
}

bool ChosenFileLists::append(const QString& tikNum, bool tellWhenListed, const QString& key) {
  const QString shownText = key.isEmpty() ? formatTikHozlp(tikNum) : formatTikHozlp(tikNum) + u" ("_s + key + u')';
  bool listed = !shown_->findItems(shownText, Qt::MatchExactly).isEmpty();
  // The text search misses a key listed under another number: with key 15 listed, a second 15 is
  // refused whatever its number.
  for (int i = 0; !key.isEmpty() && i < count(); ++i) listed = listed || keyAt(i) == key;
  if (listed) {
    if (tellWhenListed) MsgBox(u"תיק קיים כבר ברשימה!"_s);
    return false;
  }
  shown_->addItem(shownText);
  shown_->item(shown_->count() - 1)->setSelected(true);
  hidden_->addItem(tikNum);
  hidden_->item(hidden_->count() - 1)->setData(Qt::UserRole, key);
  return true;
}

void ChosenFileLists::removeCurrent() {
  // Read once, before either deletion, because taking the shown item can move the current row.
  const int row = shown_->currentRow();
  if (row < 0 || row >= shown_->count()) return;
  delete hidden_->takeItem(row);
  delete shown_->takeItem(row);
}

void ChosenFileLists::clear() {
  shown_->clear();
  hidden_->clear();
}

int ChosenFileLists::count() const { return shown_->count(); }

bool ChosenFileLists::isChosen(int i) const { return shown_->item(i) && shown_->item(i)->isSelected(); }

QString ChosenFileLists::tikAt(int i) const { return hidden_->item(i) ? hidden_->item(i)->text() : QString(); }

QString ChosenFileLists::keyAt(int i) const {
  return hidden_->item(i) ? hidden_->item(i)->data(Qt::UserRole).toString() : QString();
}

}  // namespace gvia
