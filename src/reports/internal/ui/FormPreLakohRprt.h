#pragma once

#include <QWidget>

class QCalendarWidget;
class QLabel;
class QPushButton;
class QToolButton;

namespace gvia {

class MaskEdBox;

// The date range of the five client reports ("בחירת טווח תאריך  לדו"ח לקוח"). The client index
// presets the kind, the client and the captions and shows it; OK shows the report of the kind
// for the client and the range and closes the dialog.
class FormPreLakohRprt : public QWidget {
  Q_OBJECT
 public:
  explicit FormPreLakohRprt(QWidget* parent = nullptr);

  QString LakohRprtStr;  // the report kind ("TshlomLakoh", "RecozLakohTAS", ...)
  QString TmpLakohNum;   // the client's number
  QLabel* LabelLakohTitle;
  QLabel* LabelLakoh;
  MaskEdBox* MyMaskEdBox[2];
  QToolButton* ToolbarDate[2];
  QCalendarWidget* MonthViewDiary[2];
  QPushButton* CmdOk;
  QPushButton* CmdCancel;

  // Presets the dialog for a client and a kind (both dates on the working date) and shows it.
  void Preset(const QString& kind, const QString& lakohNum, const QString& clientCaption);
  void CmdOkClick();

 private:
  void toggleCalendar(int index);
  void chooseDate(int index, const QDate& date);
};

}  // namespace gvia
