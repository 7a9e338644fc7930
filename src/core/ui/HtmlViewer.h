#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QAction;
class QPrinter;
class QTextBrowser;
class QToolBar;

namespace gvia {

// The shared viewer of an HTML page that another part of the program has just written into the
// working folder: the page in WebBrowser1, and a toolbar and a menu to print it, select all,
// copy, find a text and open the page in the desktop's browser. The part that wrote the page
// calls Navigate with its path, shows the viewer and gives WebBrowser1 the focus.
class HtmlViewer : public QWidget {
  Q_OBJECT

 public:
  // The pages are written in Windows-1255, unless they declare the UTF-8 charset.
  void Navigate(const QString& path);
  const QString& pagePath() const { return path_; }

  // The commands, by the tag of their toolbar button.
  void Command(const QString& tag);

  QTextBrowser* WebBrowser1 = nullptr;
  QToolBar* ToolbarBakasha = nullptr;

  // Asks where to print; true to print. Tests replace it.
  using PrintDialog = std::function<bool(QPrinter& printer, QWidget* parent)>;
  static PrintDialog& printDialog();

 protected:
  HtmlViewer(const QString& objectName, const QString& caption, QWidget* parent);
  void showEvent(QShowEvent* event) override;
  // Gives the focus back to the main window (as a viewer closes).
  static void focusMainWindow();
  virtual void print();

 private:
  void find();
  QString path_;
  bool placed_ = false;
};

// The custom report of execution-office files. Closing it gives the main window the focus.
class FormTReportTikim : public HtmlViewer {
  Q_OBJECT
 public:
  explicit FormTReportTikim(QWidget* parent = nullptr);

 protected:
  void closeEvent(QCloseEvent* event) override;
};

// The account sheet of an internal file. Closing it gives the main window the focus.
class FormDafHeshPneme : public HtmlViewer {
  Q_OBJECT
 public:
  explicit FormDafHeshPneme(QWidget* parent = nullptr);

 protected:
  void closeEvent(QCloseEvent* event) override;
};

// The program's viewer of the pages it writes (the execution-office card's pages among them).
// Its order button, shown with the request page only, asks the part that wrote the page to
// write it again with decision and protocol the other way round (flipOrder). Print
// prints the page and then opens its file (HtmlFileName) with the desktop's program.
class FormHtmlViewer : public HtmlViewer {
  Q_OBJECT
 public:
  explicit FormHtmlViewer(QWidget* parent = nullptr);
  // Shows the order button with the request page and hides it with any other page, so that it
  // never turns the page being read into the request page.
  void showOrderButton(bool shown = true);
  static std::function<void()>& flipOrder();
  QAction* FlipHahlata = nullptr;
  // The full path of the page shown; the part that shows a page sets it.
  QString HtmlFileName;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void print() override;

 private:
  QAction* OrderSeparator = nullptr;
};

// The opening protocol: the viewer shows the page, comes up (or to the front) and its browser
// takes the focus.
void ShowHtmlPage(HtmlViewer* viewer, const QString& path);

}  // namespace gvia
