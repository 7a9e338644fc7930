#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace gvia {

class FormQuery2;
struct NumberedRows;

// The file card's sums tabs: the principal sums and cheques with their totals, the file
// account with its switches, and the lawyer-client account. It builds them on the card and
// loads the sums tab's lists.
class FileCardSums : public QObject {
  Q_OBJECT
 public:
  explicit FileCardSums(FormQuery2& card);

  QWidget* buildSumsTab();
  QWidget* buildAccountTab();
  QWidget* buildLawyerClientTab();
  // The principal and cheque lists of the sums tab, with their total labels.
  void loadSumsTab(bool IFSherokh);
  // The calculation method of the chosen principal row.
  void showMethodRow();

 private:
  FormQuery2& card_;
};

}  // namespace gvia
