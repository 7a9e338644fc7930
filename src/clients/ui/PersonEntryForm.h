#pragma once

#include <QHash>
#include <QVariantMap>

#include "clients/PersonRecords.h"
#include "core/ui/Pickers.h"
#include "core/ui/TypedWork.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace gvia {

class MaskEdBox;

// What tells the two person entry forms apart.
struct PersonEntrySpec {
  QString objectName;
  QString caption;
  QString table;            // LAKOH or ADVOCATE
  QString numCaption;       // "קוד לקוח :" / "קוד עו\"ד :"
  QString nameLabel;        // LabelLakoh / LabelAdv: the target label of the person index
  QString indexToolbar;     // ToolbarLakoh / ToolbarAdv
  QString bankFrame;        // caption of the bank frame
  QString bankCaptions[3];  // bank, branch, account
  bool powerOfAttorney;     // the client's YEPOIKOH box (text box 11)
  QString hasFilesText;     // the refusal of a delete while files name the person
  bool barLicence = false;  // the lawyer's licence box (MaskEdBoxLisence, ADVOCATE.Lisence)
};

inline const QString kLakohHasFiles =
    QStringLiteral("ללקחו זה יש תיקים במערכת ! קודם יש למחוק תיקים אלה הקשורים ללקוח זה לפני מחיקת הלקוח.");
inline const QString kAdvHasFiles = QStringLiteral(
    "לעו\"ד זה יש תיקים במערכת ! קודם יש להעביר תיקים אלה לעו\"ד אחר לפני מחיקת העו\"ד.\n"
    "(עו\"ד נשאר בשימוש גם כשהוא מייצג חייב, רשום ביומן או מוגדר כעו\"ד המשרד.)");

// The entry form of a person (client, contact or lawyer): the number, names, identity number,
// address, telephones and bank account in four frames, with the person index, bank-code picker
// and bank lookup of the number and bank boxes. Masked boxes: 0 number, 1 identity number,
// 2 postal code, 3 its P.O. box postal code, 4 bank, 5 branch. Text boxes: 0 last name, 1 first
// name, 2 street, 3 house number, 4 town, 5 P.O. box, 6 to 8 telephones, 9 account, 10 remarks
// (11 the client's power of attorney).
class PersonEntryForm : public PickerForm {
  Q_OBJECT
 public:
  explicit PersonEntryForm(const PersonEntrySpec& spec, QWidget* parent = nullptr);

  MaskEdBox* MyMaskEdBox[6];
  QLineEdit* MyText[12] = {};
  MaskEdBox* MaskEdBoxLisence = nullptr;  // the lawyer's bar licence, five digits
  QLabel* LabelNoLisence = nullptr;       // beside it: the lawyer shown keeps no licence
  QLabel* LabelStatus;
  QLabel* LabelSogBank;
  QLabel* LabelPerson;  // LabelLakoh / LabelAdv
  QToolBar* ToolbarPerson;
  QToolBar* ToolbarBank;
  QPushButton* CmdOk;
  QPushButton* CmdCancel;
  QPushButton* CmdDel;

  // Copies the fields of a person row that are not Null into the boxes, and holds the person as
  // read: an update writes over it only while it still holds that.
  virtual void GetFields(const Recordset& row);
  // Empties the text boxes and the bank name and zeros the masked boxes but the number; no
  // person is held.
  void ClearFields();
  // The boxes as the row stores them, in the form's order.
  virtual PersonValues PutFields() const;
  // The form's own mode ("Add", "Update", or empty once saved), set when it is opened or loads
  // another person: another window never changes what its OK and delete do.
  QString mode() const { return mode_; }
  // Opens the form empty for a new person under a number; nothing of a person shown before
  // stays.
  void openToAdd(const QString& number);
  // Loads a stored person for updating: every box shows that person and nothing before.
  virtual void openToUpdate(const Recordset& row);
  // The number box's text in the stored form.
  QString number() const;
  // The number of the person held (read for an update), empty when none is held.
  QString heldNumber() const;

  // Also empties the boxes and puts the form in add mode.
  void presetLookupAdd(const QString& number) override;

  virtual void CmdOkClick() = 0;
  virtual void CmdDelClick() = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  // After the form shows a person (openToAdd, openToUpdate): what the form adds to the boxes.
  virtual void personShown() {}
  // Leaving the number box and the bank box.
  virtual void numberLeft() {}
  void bankLeft();
  // Before a save: the bank box holds a bank of the list, or the person's own (CodeBoxHolds).
  bool bankHolds();
  // Before an update: the number box still names the person held (NumberBoxNamesShownRow), so that
  // a number typed over it and not left never writes this person over another (`noun`: "לקוח").
  bool numberNamesHeldPerson(const QString& noun);
  // F2 or the index button: the person index for the number box.
  virtual void openPersonIndex(bool fromToolbar) = 0;
  void openBankPicker();
  // Asks and deletes the row of the number box; true when it was deleted. A person changed
  // meanwhile at another workstation is not deleted but taken in (keepTypedPerson).
  bool deleteAsked(const QString& question);
  // After a save refused because another workstation changed or deleted the person: the person
  // is taken in as it stands now, what was typed kept over it, and the next OK saves it; a
  // person deleted meanwhile leaves the form adding the typed person anew (addAnew).
  void keepTypedPerson(const QString& title);
  // Switches the form to adding the person it shows under its number; returns what the next OK
  // does, as the office is told.
  virtual QString addAnew() = 0;

  PersonEntrySpec spec_;
  QAction* personIndexAction_;
  QString mode_;
  // The person the boxes show, by column as read (empty when none), and what was typed since.
  QVariantMap held_;
  TypedWork typed_;
  QHash<const QWidget*, QString> captions_;
};

}  // namespace gvia
