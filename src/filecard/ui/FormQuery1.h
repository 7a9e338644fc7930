#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QPrinter;
class QTextEdit;
class QToolBar;

namespace gvia {

// "שאילתא -1": the text sheet of the current file (CurTikNum), built once when the window is
// made from the sections ticked in the chooser, with commands to print, copy, find and select.
class FormQuery1 : public QWidget {
  Q_OBJECT
  // The file the window works on: a file deleted closes it (WindowsOfFile).
  Q_PROPERTY(QString shownTik READ shownTik)
 public:
  explicit FormQuery1(QWidget* parent = nullptr);

  QPointer<QWidget> PvsForm;
  QTextEdit* RTB = nullptr;
  QToolBar* ToolbarQuery1 = nullptr;

  // Writes one line at the end of the box in the font, size, weight, underline and alignment
  // given (0 left, 1 right, 2 centre).
  void FillRichLine(const QString& MyLine, const QString& MyFont, const QString& MyFontSize, bool MyFontBold,
                    bool MySelUnder, int MySelAlign);
  // Writes the whole sheet of the current file into the empty box.
  void SetRich();
  // The sheet made afresh for the current file and the chooser's ticks: a sheet left open on
  // another file shows nothing of it afterwards.
  void Reload();
  QString shownTik() const { return tik_; }

  void QueryPrint();
  void QueryCopy();
  void QueryFind();
  void QuerySelAll();

  // The print dialog, told whether there is a selection to offer; false when cancelled. Tests
  // answer it without showing it.
  using PrintDialog = std::function<bool(QPrinter& printer, QWidget* parent, bool hasSelection)>;
  static PrintDialog& printDialog();
  // The question of the text to find; nullopt when cancelled. Tests answer it likewise.
  using FindPrompt = std::function<std::optional<QString>(QWidget* parent)>;
  static FindPrompt& findPrompt();

 private:
  void toolbarClicked(const QString& tag);
  void contextMenu(const QPoint& at);
  QAction* editMenu_ = nullptr;
  // The file the sheet shows.
  QString tik_;
};

}  // namespace gvia
