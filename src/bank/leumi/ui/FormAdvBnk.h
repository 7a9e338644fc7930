#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace gvia {

// "קליטת/שינוי עו"ד עבור הבנק": the office's sender details for the bank's header record.
class FormAdvBnk : public QWidget {
  Q_OBJECT
 public:
  explicit FormAdvBnk(QWidget* parent = nullptr);

  // Supplier number, lawyer's name, software name, telephone, fax, software version.
  QLineEdit* TextAdvBnk[6];
  QPushButton* CmdOk;
  QPushButton* CmdCancel;

  void CmdOk_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace gvia
