#pragma once

#include <QList>
#include <functional>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace gvia {

// "תיקון מערכת": the repair procedures the office runs when it chooses. The begin button runs
// the pending numbered fixes of Main.db and then every ticked procedure in the order of the
// list; a failure stops the run where it happened and is reported. A box that would change rows
// the office may have typed itself says how many and asks first; the closing notice says what
// each box did.
class FormFixProg : public QWidget {
  Q_OBJECT
 public:
  explicit FormFixProg(QWidget* parent = nullptr);

  static constexpr int kBoxes = 17;

  // Opens the Hebrew text-conversion workbench, where a person checking converted data tries
  // the conversions; the program joins it at start-up. Without it the button is not shown.
  static std::function<void()>& openTextWorkbench();

  void CheckAll_Click();
  void CmdBegin_Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Runs the procedure of one box, asking first where it would change what the office typed,
  // and says what it did (a line of the closing notice).
  QString runBox(int index);
  // A yes-or-no question before a box changes rows; false (the default) leaves them.
  bool ask(const QString& question);
  // Whether a ticked code box holds a code the procedure may use; tells the user when not.
  bool checkCodeBox(int box, QLineEdit* code);
  // Asks before box 13 deletes the calculations the calculator keeps; false: nothing is to run.
  bool sherokhMayGo();
  void setCaptionColour(int index, bool red);

  QLabel* Label1 = nullptr;
  QCheckBox* CheckAll = nullptr;
  QList<QCheckBox*> CheckFix;
  QList<QLineEdit*> TextSogTik;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* CmdBegin = nullptr;
  QPushButton* CmdClose = nullptr;
  QPushButton* CmdConvert = nullptr;
};

}  // namespace gvia
