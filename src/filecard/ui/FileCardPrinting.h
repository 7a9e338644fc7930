#pragma once

#include <QObject>
#include <QString>

class QPagedPaintDevice;

namespace gvia {

class FormQuery2;
struct NumberedRows;

// The file card's printing: the current tab's list through its report layout, the combined
// account as a printed page, the account statement as an HTML page, and the automatic division
// of payments, all from what the card's tabs show.
class FileCardPrinting : public QObject {
  Q_OBJECT
 public:
  explicit FileCardPrinting(FormQuery2& card);

  // Whether the tab prints: a bills file has no judgment, the remarks and files tabs nothing.
  bool tabPrintable(int tab) const;
  // Prints the current tab's list through its report layout.
  void printTab();
  // The combined account as a printed page on the device, or on the default printer.
  void printCombinedAccount(QPagedPaintDevice* device = nullptr);
  // Fills the automatic division of payments (FormHalukaAuto, not shown).
  void HalukaAuto();
  // Writes the account tab as the HTML account statement and shows it in the viewer.
  void PrintDafHeshPneme();

 private:
  FormQuery2& card_;
};

}  // namespace gvia
