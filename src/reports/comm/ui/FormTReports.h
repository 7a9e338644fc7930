#pragma once

#include <QPointer>
#include <QWidget>

#include "reports/comm/CustomFilesReport.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace gvia {

class MaskEdBox;

// "דוחות מותאמים אישית": the filters, order and kind of the custom report of execution-office
// files, and its report button.
class FormTReports : public QWidget {
  Q_OBJECT
 public:
  explicit FormTReports(QWidget* parent = nullptr);

  QPointer<QWidget> PvsForm;
  QString MyOdNum;

  QRadioButton* OptionTikim[3];
  MaskEdBox* MaskEdBoxTik[3];
  QCheckBox* CheckArchiv;
  QRadioButton* OptionLishka[2];
  QComboBox* ComboLishka;
  QPushButton* CmdAddLishka;
  QLineEdit* TextLishkot;
  QToolBar* ToolbarCLishka;
  QRadioButton* OptionYears[2];
  QDateEdit* DTPickerYear[4];
  QRadioButton* OptionSogim[2];
  QComboBox* ComboSogim;
  QPushButton* CmdAddSog;
  QLineEdit* TextSogim;
  QToolBar* ToolbarSogim;
  QRadioButton* OptionStatus[2];
  QComboBox* ComboStatus;
  QPushButton* CmdAddStatus;
  QLineEdit* TextStatus;
  QToolBar* ToolbarStatus;
  QRadioButton* OptionZocim[2];
  QRadioButton* OptionZoci[3];
  QLineEdit* TextZociID;
  QLineEdit* TextZociLname;
  QLineEdit* TextZociFname;
  QLineEdit* TextZociSimon;
  QRadioButton* OptionHiavim[2];
  QRadioButton* OptionHaiav[3];
  QLineEdit* TextHaiavID;
  QLineEdit* TextHaiavLname;
  QLineEdit* TextHaiavFname;
  QLineEdit* TextHaiavSimon;
  QLineEdit* TextHiav;
  QRadioButton* OptionYezog[3];
  QRadioButton* OptionMasav[2];
  QLineEdit* TextMasav[3];
  QRadioButton* OptionIhud[3];
  QCheckBox* CheckTikAihud;
  QCheckBox* CheckByPnemit;
  MaskEdBox* MyMaskEdBox2;  // "MyMaskEdBox(2)", the client
  QLabel* LabelLakoh;
  QToolBar* ToolbarLakoh;
  QLineEdit* MyText0;  // "MyText(0)", the link number
  QDateEdit* DTPickerTnFrom;
  QCheckBox* CheckZecoiCodes;
  QComboBox* ComboZecoiCodes;
  QComboBox* ComboSort;
  QComboBox* ComboSogDoh;
  QToolBar* ToolbarReport;
  QProgressBar* ProgressBar1;

  // The state of the window as the report reads it.
  TReportsFilter filter() const;

  void CmdAddLishkaClick();
  void CmdAddSogClick();
  void CmdAddStatusClick();
  // The report button: the selection and the chosen output.
  void Report();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyRules();
  void addToList(QLineEdit* list, const QString& probe, const QString& addition);
  void lookUpClient();
  void openClientPicker();
};

}  // namespace gvia
