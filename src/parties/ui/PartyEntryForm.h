#pragma once

#include <QMap>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <optional>
#include <utility>

#include "core/data/Recordset.h"
#include "core/ui/TypedWork.h"
#include "parties/PartyRecords.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace gvia {

class MaskEdBox;

// What the creditor and debtor entry forms share: a party of the current file (CurTikNum)
// under the number in the number box MyMaskEdBox(0). Leaving the number box looks the number
// up and switches the form between adding (a free number) and updating (a stored party); OK
// adds or rewrites the one row, "מחיקה" deletes it, "מ-לקוח" copies the file's client into
// the boxes. The window keeps its own record mode and the file it was opened on.
class PartyEntryForm : public QWidget {
  Q_OBJECT
 public:
  // The form that opened this one; when it is the internal file card, a save that closes the
  // form emits partiesChanged so that the card lists the change.
  QPointer<QWidget> PvsForm;

  QLabel* LabelTikNum = nullptr;
  QLabel* LabelAction = nullptr;
  QLabel* LabelStatus = nullptr;
  QLabel* LabelSogBank = nullptr;
  QComboBox* ComboZehoi = nullptr;
  QToolButton* ToolbarLakoh = nullptr;
  QToolButton* ToolbarMikud = nullptr;
  QToolButton* ToolbarBank = nullptr;
  QPushButton* CmdOk = nullptr;
  QPushButton* CmdCancel = nullptr;
  QPushButton* CmdDel = nullptr;

  QLineEdit* MyText(int index) const { return texts_.value(index); }
  MaskEdBox* MyMaskEdBox(int index) const { return masks_.value(index); }

  PartyKind kind() const { return kind_; }
  // The window's own mode ("Add", "Update", or empty after a delete) and the file it shows,
  // both set when it is opened: another window never changes where its OK goes.
  QString& mode() const { return mode_; }
  QString shownTik() const { return tik_; }

  // Loads the current row of a recordset of the party table into the form; an empty
  // recordset does nothing. Every box is cleared first: nothing of a party shown before stays.
  virtual void GetFields(const Recordset& row);
  // Empties the boxes, keeping the number box.
  virtual void ClearFields();

  // The openers: a new party of the current file under its next free number (the guided step
  // after a new file is saved), or the party of a card's current row for updating.
  void OpenForNewParty(QWidget* caller);
  void OpenForUpdate(QWidget* caller, const Recordset& row);

  // The steps the form's events run, public for the windows that drive it.
  void NumberLeft();
  void CmdOk_Click();
  void CmdDel_Click();
  void CopyFromLakoh();
  void OpenPartyList();
  void OpenMikudList();
  void OpenBankPicker();

 signals:
  // A save closed the form that the internal file card opened.
  void partiesChanged();

 protected:
  struct Texts {
    QString addAction, updateAction, addedAskAnother, updated;
  };
  PartyEntryForm(PartyKind kind, Texts texts, QWidget* parent);
  // Places are given in twips, 15 to a screen pixel.
  static constexpr int kTwipsPerPixel = 15;

  // Building: each call adds a caption and its box to a frame's grid, in tab order.
  QLineEdit* addText(QGridLayout* grid, int row, int index, const QString& caption, int maxLength,
                     bool hebrew);
  MaskEdBox* addMask(QGridLayout* grid, int row, int index, const QString& caption, const QString& mask,
                     const QString& format);
  QToolButton* addToolButton(QGridLayout* grid, int row, const QString& name, const QString& text,
                             const QString& tip);
  // A frame with its caption, and the grid its rows go into. The frames stand in two columns
  // under the header, so that the form fits a small screen: the first two in the first column,
  // the others in the second; the remarks frame ("FrameRem") runs below both. A form whose
  // second column is the taller names the column (0 or 1) a frame goes to, to even them.
  QGridLayout* addFrame(const QString& name, const QString& caption, int column = -1);
  // The header (file number, action and status) and the buttons, at the form's foot.
  void addHeader();
  void addButtons();
  // The address, contact and bank frames both parties share; the bank frame's caption and its
  // account box's length are each party's own.
  void addAddressContactAndBankFrames(const QString& bankCaption, int accountLength);
  // Finishes the form once every box is made, in tab order: the field habits, the keys and
  // the handlers.
  void finishBuilding(const QList<QWidget*>& tabOrder);

  // The columns the form owns, from its boxes.
  virtual QVariantMap SetFields() const;
  // The boxes that show the columns, by column (an option's two buttons each).
  virtual QList<std::pair<QString, QWidget*>> columnBoxes() const;
  // The identity box: a masked box of nine digits (creditors) or a text box (debtors).
  virtual QLineEdit* idBox() const = 0;
  virtual QString idFromRow(const QVariant& stored) const = 0;
  // The per-file list, the postal list's place (twips from the form's top and left).
  virtual void openPartyList(QLineEdit* box) = 0;
  virtual int mikudTopTwips() const = 0;
  virtual int mikudLeftTwips(int listWidthTwips) const = 0;
  // A key the form takes in a field of its own; true when taken.
  virtual bool formKey(QObject* watched, int keyCode, Qt::KeyboardModifiers modifiers);
  virtual void fieldLeft(QWidget* field);
  // The boxes the form checks as OK saves: false, the form having said why and given the box the
  // focus back, keeps the window for the box to be fixed and writes nothing.
  virtual bool typedEntryHolds() { return true; }

  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  // Writes the next free number of the file into the number box; false (with the message)
  // when the file has used every number, the mode then empty.
  bool proposeNextNumber();
  void focusNumberBox();
  void finishSave();
  void showBankName(const QVariant& bank);
  // The names beside the code boxes (bank, and the debtor's lawyer) for the codes the boxes hold.
  virtual void showNamesOfBoxes();
  // Whether the boxes hold what may be saved; false (the box shown, its message given) stops
  // OK before anything is written. The stored value of the party shown (its column as read)
  // is passed for a box that may keep it.
  virtual bool boxesHold(const QVariantMap& /*asRead*/) { return true; }

  QMap<int, QLineEdit*> texts_;
  QMap<int, MaskEdBox*> masks_;
  QString tik_;
  mutable QString mode_;

 private:
  PartyKind kind_;
  Texts texts_of_;
  // The party the boxes show, as read (one row with its id): an update writes over it only while
  // it still holds that; and what was typed since.
  std::optional<Recordset> held_;
  TypedWork typed_;
  // The kind of identity number as the party's row holds it, and the entry that shows it: an
  // OK that leaves that entry writes the kind back as it was ("03" stays "03").
  QString zehoiAsRead_;
  int zehoiShown_ = -1;
  void showParty(const Recordset& row, bool held);
  // After an update refused because another workstation changed or deleted the party.
  void keepTypedParty(const QString& title);
  QVBoxLayout* columns_[2] = {};
  QVBoxLayout* below_ = nullptr;
  int frames_ = 0;
};

}  // namespace gvia
