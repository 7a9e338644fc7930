#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;
class QTimer;

namespace gvia {

class RecordsetModel;

// The files of one client (caption "תיקים ללקוח"), in file-number order, with the main
// creditor and main debtor of the current file; a choice opens the internal file card.
class FormTikimToLakoh : public QWidget {
  Q_OBJECT
 public:
  explicit FormTikimToLakoh(QWidget* parent = nullptr);

  // Opens the window for a client, as the client search does: the client's files, number and
  // name ("FNAME LNAME"), the grid's caption with the count; the party labels follow the first row.
  static FormTikimToLakoh* ShowFilesOfClient(QWidget* clientSearch, const QString& num, const QString& fname,
                                             const QString& lname);

  void FindZoci();
  void FindHiav();
  void Choose();
  int currentRow() const;

  QPointer<QWidget> PvsForm;
  QLabel* LabelLakohNum;
  QLabel* LabelLakohName;
  QLabel* GridCaption;
  QTableView* DBGrid1;
  RecordsetModel* DataTikim;
  QLabel* LabelZoci;
  QLabel* LabelHiav;
  QPushButton* CmdOk;
  QPushButton* CmdCancel;
  QTimer* TimerZoci;
  QTimer* TimerHiav;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void findParty(const QString& table, QLabel* label);
};

}  // namespace gvia
