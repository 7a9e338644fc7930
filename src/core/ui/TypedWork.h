#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <initializer_list>

namespace gvia {

// What the office typed into a window since it showed a record, kept over a save refused
// because another workstation changed the record meanwhile (err::RecordDeleted): the window
// takes the record in as it stands now for every box the office left alone, puts what was
// typed back, and the next save writes it over the record now held. A box counts as typed
// when its value differs from the value it showed with the record.
class TypedWork {
 public:
  // The boxes now show the record: remembers what each holds. Either the given boxes or every
  // input box of a window (line and text boxes, lists, dates, spin and check boxes).
  void shown(const QList<QWidget*>& boxes);
  void shown(QWidget* window);
  // The boxes of a braced list, even of one box: without it `shown({box})` would take the box
  // for a window and remember only the input boxes inside it.
  void shown(std::initializer_list<QWidget*> boxes);
  // True when the box is one remembered and holds another value than it showed.
  bool typed(const QWidget* box) const;
  // True when a box remembered, other than `except`, holds another value than it showed.
  bool typedBesides(const QWidget* except) const;
  // Takes the record in as it stands now: keeps the typed values, lets show() fill the boxes
  // from the stored record, remembers them as showing it, and puts the typed values back.
  // Returns the typed boxes whose stored value changed as well: there the typed value stands
  // in place of the other workstation's.
  QList<QWidget*> takeIn(const std::function<void()>& show);

 private:
  struct Box {
    QPointer<QWidget> box;
    QVariant value;
  };
  QList<Box> boxes_;
  QPointer<QWidget> window_;
};

// The value of an input box by its user property (a line box's text, a date box's date ...),
// and setting it.
QVariant BoxValue(const QWidget* box);
void SetBoxValue(QWidget* box, const QVariant& value);

// Whether a window's number box, left for its OK button (`ok`) with another number typed, keeps the
// row the window holds instead of loading the row the number names. A new row (`adding`) is always
// kept: OK adds it, or refuses a number another row holds and offers a free one. A row shown for
// update is kept while boxes other than the number box were typed over (`work`): OK refuses the
// number typed (NumberBoxNamesShownRow). Loading would let that OK save the other row as it stands
// and say so, the typed work thrown away.
bool KeepsRowForOk(const QWidget* numberBox, const QWidget* ok, const TypedWork& work, bool adding);

// What the office is told when a save was refused because another workstation changed the
// record: the fields changed there (by their labels, "fields not shown" for the others), which
// of them keep the typed value, and that the next save writes what the window shows.
QString ChangedElsewhereText(const QStringList& changed, const QStringList& keptTyped);
// ... and when the record was deleted there: nothing was saved, the typed text stays in the
// window; asNew, what the next save does with it (empty when the window cannot add it).
QString GoneElsewhereText(const QString& asNew);

}  // namespace gvia
