#pragma once

#include <QPointer>
#include <optional>
#include <QString>
#include <QWidget>

#include "core/data/Database.h"
#include "core/ui/TypedWork.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolBar;
class QToolButton;

namespace gvia {

class FileEntryBoxes;
struct TikRecord;
class FileEntrySteps;
class MaskEdBox;

// The file entry window (caption "קליטת/עדכון תיק"): enters a new internal file or updates
// an existing one, checks each box as it is left, deletes a file with everything that hangs
// on it, and after a new file is saved leads the user through the file's parts with the
// guided-step toolbar.
class FormFiles : public QWidget {
  Q_OBJECT
  // The stored file the window works on (empty while a new one is typed): its number box may
  // hold another number being typed, so the windows of a deleted file find it by this.
  Q_PROPERTY(QString shownTik READ shownTik)
 public:
  explicit FormFiles(QWidget* parent = nullptr);

  // The opening protocols. A new file from the main window's "פתיחת תיק חדש"; an existing
  // file from its "עדכון תיק קיים" (false: the register is empty, nothing opens); an
  // existing file from the internal file card's update button.
  static FormFiles* OpenNewFile(QWidget* mainWindow);
  // `named`: the opener names the file (the execution-office card's internal file); a named file
  // that is gone is said, never swapped for another file.
  static bool OpenExistingFile(QWidget* mainWindow, bool named = false);
  static FormFiles* OpenFromCard(QWidget* card);

  // Loads a file into the window; a number without a file changes nothing.
  void GetFields(const QString& MyTik);
  // The layout by the type in the type box: guided-step captions, the claim fields, the court.
  void TsdadName();
  void IsTvea();
  void IsBitMish();
  void FillTveaCombo();
  // The type-change guard for the type about to be saved.
  bool FoundKranot(const QString& MySogTik);

  void CmdOkClick();
  void CmdDelClick();

  QPointer<QWidget> PvsForm;

  MaskEdBox* MyMaskEdBox[11];
  QLineEdit* MyText[3];
  QLineEdit* TextHozi;
  QLabel* MyLabel[11];
  QLabel* LabelSogTik;
  QLabel* LabelLakoh;
  QLabel* LabelSogHozlp;
  QLabel* LabelSogMish;
  QLabel* LabelAdv;
  QLabel* LabelTvea;
  QLabel* LabelHozi;
  QLabel* LabelAction;
  QLabel* LabelBlink;
  QLabel* ImageBlink;
  QComboBox* ComboStatus;
  QPushButton* CommandStatus;
  QComboBox* ComboTvea;
  QFrame* PictureBack;
  QPushButton* CmdOk;
  QPushButton* CmdCancel;
  QPushButton* CmdDel;
  QTimer* TimerBlink;
  // The small pickers beside the boxes, one button each.
  QToolBar* ToolbarTik;
  QToolBar* Toolbar1;
  QToolBar* ToolbarSogTik;
  QToolBar* ToolbarLakoh;
  QToolBar* ToolbarNew;
  QToolBar* ToolbarHoz;
  QToolBar* ToolbarAdv;
  QToolBar* ToolbarMish;
  // The guided steps (see FileEntrySteps): a step's button by its tag, and whether the
  // steps are open for the file (all buttons but position 5 by type), whatever windows are
  // built behind them.
  FileEntrySteps* steps;
  QAction* stepButton(const QString& tag) const;
  bool guidedStepsOpen() const;
  // The checks of the boxes as they are left, and their pickers (see FileEntryBoxes).
  FileEntryBoxes* boxes;

  // The window's state: a picker under way, adding a new file or updating one, and the type
  // as typed.
  bool picking() const;
  bool adding() const;
  bool updating() const;
  QString typeText() const;
  // The file the window shows and acts on, and its type: set when a file is loaded or saved
  // new, never taken from the program's current file at a save or a delete.
  QString shownTik() const { return tik_; }
  // Whether leaving the number box of a file shown for update keeps the file: its own number left
  // as it was, or OK clicked over another number while the file holds typed changes (OK then
  // refuses that number). Loading would throw the typed changes away.
  bool keepsShownFile() const;
  QString mode() const { return mode_; }
  QString shownSogTik() const { return sogTik_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void resetFields();
  void showRecord(const TikRecord& record);
  void showNameOf(int box);
  void keepTypedFile();
  bool readFileNow(std::optional<TikRecord>& now);
  QStringList takeInFile(const TikRecord& now, QStringList& keptTyped);
  QString fieldOf(const QWidget* box) const;
  QString captionOf(const QString& column) const;
  bool checkTikFields();
  bool checkHozlpDigit(const TikRecord& r);
  bool readRecordInto(struct TikRecord& record);
  void proposeNumber();
  void enterGuidedState();
  void startEntry(bool newFile);
  void blink();

  // The file shown, as read, and what the office typed over it since: an update writes only
  // over that row, and one refused because another workstation changed the file meanwhile
  // takes the stored file in and keeps what was typed.
  HeldRow heldTik_;
  TypedWork typed_;
  QString tik_;
  QString sogTik_;
  // "Add" or "Update": the window's own mode, as it was opened.
  QString mode_;
};

}  // namespace gvia
