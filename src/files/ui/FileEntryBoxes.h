#pragma once

#include <QObject>
#include <QString>

#include "core/context/AppContext.h"

namespace gvia {

class FormFiles;

// The boxes of the file entry window as they are left and picked: the file number free or
// taken by the mode, the type with its layout, the client and the lawyer found or added, the
// date, the execution office and its check digit, the linked file, the court, the link
// number not used by another file of the client; and the picker of each box (its button, F2).
class FileEntryBoxes : public QObject {
  Q_OBJECT
 public:
  explicit FileEntryBoxes(FormFiles& form);

  // Checks box `index` (0 to 10) as it is left.
  void leaveBox(int index);
  // The link number as it is left.
  void leaveKishor();
  // Opens the picker of box `index`.
  void openPicker(int index);
  // A picker's button: the picker opens as from its box.
  void pickerClicked(int index);

  // A code table of the main database for the pickers and the name lookups.
  static PickTable mainTable(const QString& table);

  // A file number refused as taken or missing, under "לא חוקי".
  static const QString kIllegal;
  static const QString kTikTaken;
  static const QString kTikMissing;

 private:
  FormFiles& form_;
};

}  // namespace gvia
