#pragma once

#include <QWidget>

#include "schema/builders/KontTvRefresh.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace gvia {

// Refreshes chosen code tables of the communication database from KONT_TV.db. Every table
// of the list is chosen when the window opens.
class FormUpTablesKontTV : public QWidget {
  Q_OBJECT
 public:
  explicit FormUpTablesKontTV(QWidget* parent = nullptr);

  // Copies the chosen tables, tells how it ended and closes the window. Without KONT_TV.db it
  // copies nothing, says nothing and the window stays open.
  void CmdStart_Click();
  // What the last start did.
  const KontTvRefreshResult& result() const { return result_; }

 private:
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QListWidget* ListTables = nullptr;
  QLabel* LabelTable = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* CmdStart = nullptr;
  QPushButton* CmdClose = nullptr;
  KontTvRefreshResult result_;
};

}  // namespace gvia
