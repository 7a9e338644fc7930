#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "comm/mail/MailFile.h"
#include "core/data/Recordset.h"

class QLabel;
class QListWidget;
class QTableView;
class QToolBar;

namespace gvia {

class RecordsetModel;

// The events report: a list of the events that the mail carried, with the main creditor and
// debtor of the current one above it. From an event the execution-office file card opens on
// the tab the event concerns. Closing the report marks the events it showed as seen.
class FormAiroa : public QWidget {
  Q_OBJECT
 public:
  explicit FormAiroa(QWidget* parent = nullptr);

  // The opener's protocol: the rows, the caption of the list (empty keeps "דו'ח ארועים"), the
  // form that opened it and the selection the rows came from; then show().
  void setEvents(Recordset rows, const QString& caption = {});
  QPointer<QWidget> PvsForm;
  QString AiroaSql;
  // Told when the report closes (the intake window refreshes its lists).
  std::function<void()> onClosed;

  // Opens the execution-office file card on the current event's file and tab.
  void Goto_Tik();
  // Toggles the checked mark of the current event (the space key).
  void Sign_Airoa();
  // Prints the rows of the list, in its order, under its caption.
  void PrintList();

  int rowCount() const;
  void setCurrentRow(int row);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showNames();
  QString currentText(const QString& field) const;

  QLabel* LabelGridCaption = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* LabelZoci = nullptr;
  QLabel* LabelHiav = nullptr;
  QLabel* LabelRefused = nullptr;
  // Lines of the mail taken in that were read at another length than theirs: shown once, seen
  // when the report closes.
  QListWidget* ListWarnings = nullptr;
  QList<MailLineWarning> shownWarnings_;
  QTableView* DBGridAiroa = nullptr;
  QToolBar* ToolbarAiroa = nullptr;
  RecordsetModel* model_ = nullptr;
};

}  // namespace gvia
