#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QPaintDevice;
class QWidget;

namespace gvia {

class FormTQuery2;
class TwipsPrinter;

// The execution-office card's printing: the HTML pages of a debtor, the information items, the
// proceedings and a request, written into the workstation folder and shown; the report sheets
// of the bills, principal sums, account, notices, a proceeding and the remarks; the card's
// image; and the debtors and proceedings drawn on the printer. All from what the tabs show.
class TikCardPrinting : public QObject {
  Q_OBJECT
 public:
  explicit TikCardPrinting(FormTQuery2& card);

  // The toolbar's print commands ("Print", "Record", "Table", "HishbonToExcel") on the tab.
  void print(const QString& tag, int tab);

  void PrintHiav();
  void PrintMeida(const QString& MeidaLines);
  void PrintAlich();
  void PrintAlichim();
  // The report sheet of the current proceeding.
  void Choose_Alich();
  void Choose_Bakasha(const QString& HahProtFirst);
  void ShowChecksReport();
  void ShowKranotReport();
  void ShowHishbonReport(bool full);
  void ShowHodaotReport(const QString& hodaNum);
  void ShowRemarksReport();
  // The card as it stands on screen, without its toolbar, on the printer (or the device given).
  void PrintCardImage(QPaintDevice* device = nullptr);
  // Sheets drawn on the printer (or the device given): the debtors list, the current
  // proceeding and all proceedings, each under the card's header. The debtors list is printed
  // in blue, the card's PrintCopies times, each copy from a new page.
  void PrintHiavim(QPaintDevice* device = nullptr);
  void PrintAlich_old(QPaintDevice* device = nullptr);
  void PrintAlichim_old(QPaintDevice* device = nullptr);

  // The path of the last page written (for the viewer and the tests).
  const QString& lastPage() const { return lastPage_; }

 private:
  // Writes an HTML page into the workstation folder; returns its path.
  QString writePage(const QString& fileName, const QStringList& lines);
  void showPage(const QString& path, const QString& caption, bool orderButton = false);
  void TikKoteret(TwipsPrinter& p, int page);
  void PrintLabelAsOnScreen(TwipsPrinter& p, const QLabel* label, const QWidget* frame);
  void printAlichBlock(TwipsPrinter& p, int height);

  FormTQuery2& card_;
  double PrintY = 0;
  double PrintX = 0;
  QString lastPage_;
};

}  // namespace gvia
