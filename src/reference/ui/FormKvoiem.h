#pragma once

#include <QWidget>
#include <optional>

#include "core/data/Database.h"
#include "core/ui/TypedWork.h"

class QAction;
class QLabel;
class QPushButton;
class QToolBar;

namespace gvia {

class MaskEdBox;

// The office's rule constants (the one row of KVOIEM): fee percentages and minimums, VAT,
// warning costs, linked interest and the default execution office. OK writes the whole row
// and refreshes this workstation's VAT and interest settings.
class FormKvoiem : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kBoxes = 10;
  explicit FormKvoiem(QWidget* parent = nullptr);

  MaskEdBox* MyMaskEdBox[kBoxes];
  QLabel* LabelSogHozlp;
  QToolBar* ToolbarHoz;
  QAction* ButtonHoz;
  QPushButton* CmdOk;
  QPushButton* CmdCancel;

  void CmdOkClick();
  void openOfficePicker();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void loadRow();
  void showRow(const struct KvoiemRow& row);
  void keepTypedRules();
  void leaveOffice();

  // The row shown, as read, and what the office typed over it: OK writes only over that, and
  // one refused because another workstation saved the constants meanwhile takes them in and
  // keeps what was typed.
  std::optional<HeldRow> held_;
  TypedWork typed_;
};

}  // namespace gvia
