#pragma once

#include <QWidget>

#include "clients/ClientFiles.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace gvia {

class MaskEdBox;

// The files-of-client report screen ("מאפייני תיקים לקוח"): narrows a client's files by number
// range, date received, link number, status and opening at the Execution Office, recomputes and
// stores the balance of every selected file, and shows the report of the files with totals.
class FormPreTikToLakoh : public QWidget {
  Q_OBJECT
 public:
  explicit FormPreTikToLakoh(QWidget* parent = nullptr);

  QString MyLakohMis;
  QLabel* LabelLakoh;
  MaskEdBox* MaskEdBoxTik[2];
  QDateEdit* DTPickerNitkabel[2];
  QLineEdit* MyText0;
  QComboBox* ComboStatus;
  QPushButton* CommandStatus;
  QCheckBox* CheckOpendeHozlap;
  QRadioButton* OptionOpened;
  QRadioButton* OptionNotOpened;
  QRadioButton* OptionSherokh[2];
  QPushButton* CmdOk;
  QPushButton* CmdCancel;
  QGroupBox* FrameProgress;
  QProgressBar* ProgressBar1;
  QLabel* LabelTik;

  // The filter the controls hold.
  ClientFilesFilter filter() const;
  // The run: balances computed and stored, then the report shown.
  void CmdOkClick();
};

}  // namespace gvia
