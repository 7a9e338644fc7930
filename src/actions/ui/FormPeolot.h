#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "core/data/Recordset.h"
#include "core/ui/TypedWork.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace gvia {

class MaskEdBox;

// The action window of a file, "פעולות בתיק": records a new action (mode "Add") with the rows
// its code brings, rewrites or deletes a stored one ("Update"), and shows and sets the file's
// status. It is opened on the current file (CurTikNum) and keeps that file and its own mode
// until it is opened again: a save goes to the file shown, whatever file or mode another window
// set meanwhile. Used through its single instance.
class FormPeolot : public QWidget {
  Q_OBJECT
 public:
  explicit FormPeolot(QWidget* parent = nullptr);

  // The window that opened this one: decides what saving and closing hand back.
  QPointer<QWidget> PvsForm;

  QLabel* LabelAction;
  QLabel* LabelStatus;
  QLabel* LabelTikNum;
  QLabel* LabelSogTik;
  MaskEdBox* MaskEdBoxPeolot[4];  // number, code, debtor, date
  QToolButton* ToolbarPeolaNum;
  QToolButton* ToolbarPeolaCode;
  QToolButton* ToolbarHiav;
  QLabel* LabelPeolaName;
  QLabel* LabelHiav;
  QLabel* LabelHovaZcot;
  QLabel* LabelChars;
  QLineEdit* MyText[9];  // index 1 is the remarks box Remarks
  QPlainTextEdit* Remarks;
  MaskEdBox* MyMaskEdBox[8];  // indexes 4 to 7: the execution-office number
  QGroupBox* FramePeola;
  QGroupBox* FrameHaloka;
  QGroupBox* FrameOpenTik;
  QCheckBox* CheckStatus;
  QComboBox* ComboStatus;
  QToolButton* ToolbarBrowse;
  QToolButton* ToolbarOpen;
  QPushButton* CmdOk;
  QPushButton* CmdCancel;
  QPushButton* CmdDel;
  QPushButton* CmdMemo;

  // Opens the window on a new action of the current file for an opener that shows the file
  // number and its type's text; the number box gets the next number of the file.
  void OpenForNewAction(QWidget* opener, const QString& sogTikText);
  // Opens the window on a stored action (a row of PEOLOT, or of PEOLOT joined with SOGPEOLA).
  void OpenForAction(QWidget* opener, const Recordset& row, const QString& sogTikText);
  // Loads the window for a file: every box cleared, the file's status read, a new action.
  void holdFile(const QString& tikNum, const QString& sogTik);
  // The file the window shows and acts on, and its mode ("Add", "Update", or none).
  QString shownTik() const { return tik_; }
  QString mode() const { return mode_; }
  void setMode(const QString& mode) { mode_ = mode; }

  // The checks of the code and debtor boxes as the program filled them (an automatic action):
  // the code's frames, the closing status and default sum, the debtor's name. Run at once, as
  // leaving the boxes would run them: a window not yet active sees no focus pass its boxes.
  void checkFilledBoxes();

  void GetFields(const Recordset& row);
  void ClearFields();
  void FindHiav(const QString& hiavNum);

  void CmdOk_Click();
  void CmdDel_Click();
  // A new diary reminder for the current file; the action being edited stays as it is.
  void CmdMemo_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The action shown for update, as read: the save goes to it or is refused.
  QVariantMap openedAction_;
  // The execution-office number the opening's boxes showed from the file: a save writes the
  // boxes only when the office typed another.
  QString hozlpShown_;
  // The status position the list showed when the file was read: a status left so is written
  // back only while the file still holds it.
  std::optional<int> statusShown_;
  // The status that stood before the closing code selected "סגור": put back when the code
  // is typed over or the boxes are cleared, unless the office chose a status since.
  std::optional<int> statusBeforeCode_;
  // The status follows the code typed: the closing code (a bank file's by its bank number)
  // selects "סגור", another code puts back the status it replaced.
  void statusFollowsCode(const QString& code);
  QString tik_;
  QString sogTik_;
  QString mode_;
  // The boxes as the action shown filled them: what the office typed since.
  TypedWork typed_;
  // An update or delete refused because the action was changed or deleted at another
  // workstation; title, the notice's.
  void keepTypedAction(const QString& numInTik, const QString& title);
  bool standForNewAction();
  // The code box was left by a click on another box: the known code's step to the sum leaves
  // the focus in the box clicked.
  bool codeLeftByClick_ = false;
  void fieldLeft(QWidget* field);
  void numberLeft();
  void codeLeft();
  void debtorLeft();
  void splitLeft();
  void showFramesFor(int code);
  // The name of the code in the code box, or none for a code the file's list does not hold.
  void showCodeName();
  // The fixed meaning of a code, typed or stored, in the file shown (a bank file's bank codes).
  int meaningOf(const QString& code) const;
  // The four boxes of the execution-office number, joined.
  QString typedHozlp() const;
  // A payment's split that does not add up to its amount is saved only when the office says so.
  bool splitConfirmed(double amount, double deposit, double expenses, double fee);
  void openNumberPicker();
  void openCodePicker();
  void openDebtorPicker();
  void browse();
  QString codeType() const;
};

// Connects the action window to the windows of other parts that open it: the file register's
// guided step "peolot". Called once at start-up.
void ConnectActionWindows();

}  // namespace gvia
