#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableView;
class QTextEdit;
class QTimer;

namespace gvia {

class FormTQuery2;
class Recordset;
class RecordsetModel;

// The requests tab of the execution-office card: the file's requests, the view of the current
// one with its hearing protocol and decision, its summary, and the removal of its repeated
// lines.
class TikCardBakashaTab : public QWidget {
  Q_OBJECT
 public:
  explicit TikCardBakashaTab(FormTQuery2& card);

  void clear();
  // Lists the requests, the last one current.
  void load(const Recordset& bakasha);
  // The current request's view into RTB.
  void BakashaView();
  // The current request's summary into TextTamzit.
  void ShowBakasha();
  // Inserts MyLine and a line break at MyRTB's insertion point, in the font, size, weight and
  // underline given, its paragraph aligned by MySelAlign (0 left, 1 right, 2 centre).
  static void FillRichLine(QTextEdit* MyRTB, const QString& MyLine, const QString& MyFont, double MyFontSize,
                           bool MyFontBold, bool MySelUnder, int MySelAlign);

  RecordsetModel* model;
  QTableView* DBGridBakasha;
  QTextEdit* RTB;
  QPushButton* CmdChooseBakasha;
  QPushButton* CmdFixDoubles;
  QLineEdit* TextTamzit;
  QTimer* TimerBakasha;

 private:
  FormTQuery2& card_;
};

}  // namespace gvia
