#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "forms/documents/DocumentTemplates.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPainter;
class QPrinter;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolBar;
class QToolButton;

namespace gvia {

class MaskEdBox;

// "טפסים שונים": documents made from the office's templates for one file, a range of files,
// one debtor or all the debtors of each file. The preview fills the chosen template into the
// document box; the document can be opened in the desktop's word processor or printed, and
// after each printed document action 013 can be recorded in its file.
class FormFormsRTF : public QWidget {
  Q_OBJECT

 public:
  explicit FormFormsRTF(QWidget* parent = nullptr);

  // Fills the chosen template for the file and debtor, with the creditor chosen in ComboZoci.
  void FillRtf(const QString& tikNum, const QString& hiavNum);

  // The commands.
  void Preview();
  void OpenInWordProcessor();
  void PrintCurrentFile(bool checkTemplate);
  void PrintRange();

  // The printer dialog: true to print. Tests put their own.
  using PrintDialog = std::function<bool(QPrinter& printer, QWidget* parent)>;
  static PrintDialog& printDialog();
  // The path of the document handed to the word processor: the workstation folder and the
  // template's name.
  QString wordProcessorCopy() const;

  QComboBox* ComboFilesRTF;
  QLabel* LabelFilesFolder;
  MaskEdBox* MaskEdBoxTik[2];
  QToolBar* ToolbarTik[2];
  QComboBox* ComboZoci;
  QComboBox* ComboHaiav;
  QRadioButton* OptionHaiav[2];
  QCheckBox* CheckPeolaHatraa;
  QPushButton* CmdView;
  QToolBar* Toolbar1;
  QToolButton* PrintButton;
  QTextEdit* RichTextBox1;
  QProgressBar* ProgressBar1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void numberLeft(int index);
  void openPicker(int index);
  bool templateChosen();
  QString templatePath() const;
  QString zociNum() const;
  QString hiavNum() const;
  // Fills the document box for the file of the from-box and the debtor chosen, telling first
  // what its revalued balances lack.
  void fillOneFile();
  // Prints the document box, each copy from a new page, on the command's one job: the painter
  // is begun on the printer by the first document and ended by the command. Then action 013
  // when asked. Returns why the asked action was not recorded (the file has no such debtor);
  // empty when it was, or was not asked.
  QString printDocument(QPainter& painter, QPrinter& printer, int copies, const FillRequest& request);

  FillRequest filledFor_;  // what the document box was last filled for
  bool filled_ = false;
};

}  // namespace gvia
