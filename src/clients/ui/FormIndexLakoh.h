#pragma once

#include "clients/ui/PersonIndexForm.h"

class QProgressBar;

namespace gvia {

// The client search ("חיפוש לקוח") over every row of LAKOH. A choice goes to the window that
// opened it; from the main window it goes on by LakohFunction to the client's reports or to the
// copy of the client's files, and the search stays open for the next client.
class FormIndexLakoh : public PersonIndexForm {
  Q_OBJECT
 public:
  explicit FormIndexLakoh(QWidget* parent = nullptr);

  QString LakohFunction;
  QProgressBar* ProgressBar1;

  // The main window's client items: the search with the main window as opener and the mode.
  static FormIndexLakoh* OpenFromMain(QWidget* mainWindow, const QString& lakohFunction);

  // A main-window mode whose choice opens another part's window, by the name that window is
  // registered under: it opens with the mode, the client's number as its text and the
  // client's caption as its value. Each part adds its modes when it registers its windows.
  static void OpenOnChoice(const QString& lakohFunction, const QString& windowName);

 protected:
  bool routeChoice(Recordset& row) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void routeByFunction(const Recordset& row);
  void copyLakohFiles(const Recordset& row);
};

}  // namespace gvia
