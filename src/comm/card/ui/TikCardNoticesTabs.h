#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace gvia {

class FormTQuery2;
class Recordset;
class RecordsetModel;

// The notices tab of the execution-office card: the file's notices and the text of the
// current one; a double click shows the notice's sheet.
class TikCardHodaotTab : public QWidget {
  Q_OBJECT
 public:
  explicit TikCardHodaotTab(FormTQuery2& card);

  void clear();
  // Lists the notices, the last one current.
  void load(const Recordset& hodaot);

  RecordsetModel* model;
  QTableView* DBGridHodaot;
  QPlainTextEdit* TextHoda;

 private:
  FormTQuery2& card_;
};

// The information tab of the execution-office card: the information items of the file, the
// details of the current one by its kind (address, leaving and entering the country, income)
// and the debtor it concerns.
class TikCardMeidaTab : public QWidget {
  Q_OBJECT
 public:
  explicit TikCardMeidaTab(FormTQuery2& card);

  void clear();
  // Lists the items, the last one current.
  void load(const Recordset& meida);
  // The details of the current item.
  void refreshMeida();

  RecordsetModel* model;
  QTableView* DBGridMeida;
  QLabel* LabelMeida[16];
  QLabel* LabelMedaHaiav;
  QPushButton* CmdPrintMeida;
  QTimer* TimerMeida;

 private:
  FormTQuery2& card_;
};

}  // namespace gvia
