#pragma once

#include <QWidget>
#include <array>

#include "shell/PrinterSettings.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gvia {

// "הגדרת מאפייני מדפסת": where this workstation's printouts go (the printer or a PDF file)
// and its profiles of printer offsets. Profiles are written at once by Save and Delete; the
// destination and the profile in use only by OK, which then reloads the print settings.
class FormPrinterSet : public QWidget {
  Q_OBJECT

 public:
  explicit FormPrinterSet(QWidget* parent = nullptr);

  enum class Mode { None, Add, Update };
  Mode mode() const { return mode_; }

  // The toolbar buttons and the window's commands.
  void NewClick();
  void UpClick();
  void DelClick();
  void SaveClick();
  void CmdOkClick();

 private:
  void fillPrinters();
  void selectProfile(const QString& kind);
  void showProfile(int index);
  void clearProfileBoxes(const QString& code);
  void setEditing(bool editing, bool codeEditable);
  QString selectedKind() const;

  QComboBox* comboPrintSol_;
  QGroupBox* frameToDriver_;
  QComboBox* comboPrinters_;
  QAction* new_;
  QAction* up_;
  QAction* del_;
  QAction* save_;
  QLabel* labelStatus_;
  QLineEdit* textCode_;
  QLineEdit* textName_;
  std::array<QLineEdit*, kPrinterMarginCount> textMargin_{};
  QPushButton* cmdOk_;
  Mode mode_ = Mode::None;
};

}  // namespace gvia
