#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPagedPaintDevice;
class QPushButton;

namespace gvia {

// General data of the execution-office files (caption "נתונים כללים על תיקי ההוצל"פ"): the
// counts of the office's files by status, taken when the window opens, and the latest fund
// balances of the execution office chosen in the list. It only reads.
class FormTInform : public QWidget {
  Q_OBJECT
 public:
  explicit FormTInform(QWidget* parent = nullptr);

  // Shows the two fund balances of the office (two digits).
  void GetKopaYetra(const QString& lishka);
  // Draws the window as it stands, without its list and buttons, on the page.
  void PrintImage(QPagedPaintDevice& device);

  QLabel *LabelTikim, *LabelTikPael, *LabelTikSagor, *LabelTikGanoz, *LabelTikLeft;
  QLabel *Label5, *LabelLishka;
  QLabel *LabelHfkda_Yetra, *LabelHfkda_Dt, *LabelHfkda_Scom, *LabelHfkda_Tik;
  QLabel *LabelMasar_Yetra, *LabelMasar_Dt, *LabelMasar_Schom, *LabelMasar_Tik;
  QComboBox* ComboLishka;
  QPushButton *CmdPrint, *CmdClose;

 private:
  void CmdPrint_Click();
};

}  // namespace gvia
