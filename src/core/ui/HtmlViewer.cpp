/*
 * Shows a saved HTML page in a text browser and runs the menu and toolbar actions on it. Navigate
 * reads the file, picks its character set, turns its input boxes into text and fills the browser.
 * The menu items and buttons built in the constructor send a text tag to Command, which chooses
 * the action; printing is virtual, so a subclass can extend it. The subclasses set their own names
 * and captions and, on closing, activate the main window. The print dialog and the order callback
 * are static function objects shared by the instances and replaceable at run time.
 */
#include "core/ui/HtmlViewer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QInputDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBrowser>
#include <QToolBar>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <utility>

#include "core/print/PrintFonts.h"
#include "core/text/CodePage1255.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The viewer draws no form controls: each text box of a page is shown by the value it holds,
// underlined and bold, so that what a page states in a box is read and printed from the viewer
// as a browser shows it. The value stays as the page escaped it.
QString boxesAsText(const QString& html) {
  static const QRegularExpression box(u"<input\\b[^>]*>"_s, QRegularExpression::CaseInsensitiveOption);
  // Only a quoted value is read; double and single quotes each have their own capture group.
  static const QRegularExpression value(u"\\bvalue\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"_s,
                                        QRegularExpression::CaseInsensitiveOption);
  QString out;
  qsizetype from = 0;
  // The position in from is the end of the last tag handled, so each round copies the text between
  // two tags unchanged and the tail follows after the loop. A page without boxes comes back as it
  // was.
  for (QRegularExpressionMatchIterator it = box.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += QStringView(html).sliced(from, m.capturedStart() - from);
    const QRegularExpressionMatch v = value.match(m.captured());
    // At most one of the two groups takes part in a match and the other is empty, so joining them
    // gives the value: for value='350' group 1 is empty and group 2 is 350.
    const QString text = v.hasMatch() ? v.captured(1) + v.captured(2) : QString();
    // A box with no value, or with blanks only, is dropped from the page without a trace.
    if (!text.trimmed().isEmpty()) out += u"<u><b>"_s + text + u"</b></u>"_s;
    from = m.capturedEnd();
  }
  out += QStringView(html).sliced(from);
  return out;
}

}  // namespace

// Activates the first visible QMainWindow among the top-level widgets; when there is none, the
// focus is left alone.
void HtmlViewer::focusMainWindow() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* main = qobject_cast<QMainWindow*>(top);
    if (main && main->isVisible()) {
      main->activateWindow();
      return;
    }
  }
}

HtmlViewer::HtmlViewer(const QString& objectName, const QString& caption, QWidget* parent) : QWidget(parent) {
  setObjectName(objectName);
  setWindowTitle(caption);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* menus = new QMenuBar(this);
  auto menuItem = [this](QMenu* menu, const QString& name, const QString& caption, const QString& tag) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    // The tag is captured by value, since the reference passed in is gone by the time the action
    // is triggered.
    connect(action, &QAction::triggered, this, [this, tag] { Command(tag); });
  };
  QMenu* file = menus->addMenu(u"קובץ"_s);
  file->setObjectName(u"Query1File"_s);
  menuItem(file, u"Query1Print"_s, u"הדפס"_s, u"Print"_s);
  QMenu* edit = menus->addMenu(u"עריכה"_s);
  edit->setObjectName(u"Query1Edit"_s);
  menuItem(edit, u"Query1SelectAll"_s, u"בחר הכל"_s, u"SelectAll"_s);
  menuItem(edit, u"Query1Copy"_s, u"העתק"_s, u"Copy"_s);
  edit->addSeparator()->setObjectName(u"Minus1"_s);
  menuItem(edit, u"Query1Find"_s, u"חפש"_s, u"Find"_s);
  QMenu* view = menus->addMenu(u"תצוגה"_s);
  view->setObjectName(u"Query1View"_s);
  menuItem(view, u"Query1Browser"_s, u"הצג בדפדפן"_s, u"Browser"_s);
  layout->setMenuBar(menus);

  ToolbarBakasha = new QToolBar(this);
  ToolbarBakasha->setObjectName(u"ToolbarBakasha"_s);
  ToolbarBakasha->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The tag does double duty: it is the object name of the toolbar action and the word Command
  // compares, so the two change together.
  const struct {
    QString caption, tag, tip;
  } buttons[] = {{u"הדפס"_s, u"Print"_s, u"הדפס בקשה"_s},
                 {u"בחר הכל"_s, u"SelectAll"_s, u"בחר את כל תוכן הבקשה כדי להעתיק"_s},
                 {u"העתק"_s, u"Copy"_s, u"העתק את טקסט הנבחר ללוח"_s},
                 {u"חפש"_s, u"Find"_s, u"חפש טקסט בתוך הבקשה"_s},
                 {u"בדפדפן"_s, u"Browser"_s, u"הצג את הבקשה בדפדפן"_s},
                 {u"סיום"_s, u"End"_s, u"צא מהבקשה"_s}};
  for (const auto& b : buttons) {
    QAction* action = ToolbarBakasha->addAction(b.caption);
    action->setObjectName(b.tag);
    action->setToolTip(b.tip);
    connect(action, &QAction::triggered, this, [this, tag = b.tag] { Command(tag); });
  }
  layout->addWidget(ToolbarBakasha);

  WebBrowser1 = new QTextBrowser(this);
  WebBrowser1->setObjectName(u"WebBrowser1"_s);
  // With this off, a click on a link does not load another page in place of the one Navigate read.
  WebBrowser1->setOpenLinks(false);
  layout->addWidget(WebBrowser1, 1);
  resize(900, 650);
}

void HtmlViewer::Navigate(const QString& path) {
  // Stored before the file is opened, so pagePath and the Browser command refer to the requested
  // page even when reading it fails and the message is shown instead.
  path_ = path;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    WebBrowser1->setPlainText(u"לא ניתן להציג את הדף "_s + path);
    return;
  }
  // A page that declares UTF-8 is read as such; the other pages are Windows-1255.
  const QByteArray bytes = file.readAll();
  static const QRegularExpression utf8(u"<meta[^>]*charset\\s*=\\s*['\"]?utf-8"_s,
                                       QRegularExpression::CaseInsensitiveOption);
  // Latin-1 maps each byte to one character, so the first 1024 bytes can be searched for the
  // declaration before the real character set is known. A declaration further down is not seen,
  // and the page is then read as Windows-1255.
  if (utf8.match(QString::fromLatin1(bytes.left(1024))).hasMatch())
    WebBrowser1->setHtml(boxesAsText(QString::fromUtf8(bytes)));
  else
    WebBrowser1->setHtml(boxesAsText(decodeCp1255(bytes)));
}

void HtmlViewer::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Placing happens on the first show only; later shows keep the size and position the user gave
  // the window.
  if (placed_) return;
  placed_ = true;
  move(0, 0);
  setWindowState(windowState() | Qt::WindowMaximized);
}

// The focus goes to the page first, whichever tag is given. A tag that matches none of the names
// does nothing more.
void HtmlViewer::Command(const QString& tag) {
  WebBrowser1->setFocus();
  if (tag == u"Print"_s)
    print();
  else if (tag == u"SelectAll"_s)
    WebBrowser1->selectAll();
  else if (tag == u"Copy"_s)
    WebBrowser1->copy();
  else if (tag == u"Find"_s)
    find();
  else if (tag == u"Browser"_s)
    ShellOpenFile(path_);
  else if (tag == u"End"_s)
    close();
}

// Returns a reference to the one stored function, so assigning to the result replaces the dialog
// for later prints from any viewer.
HtmlViewer::PrintDialog& HtmlViewer::printDialog() {
  static PrintDialog dialog = [](QPrinter& printer, QWidget* parent) {
    QPrintDialog box(&printer, parent);
    return box.exec() == QDialog::Accepted;
  };
  return dialog;
}

void HtmlViewer::print() {
  // The font check comes first: when it reports failure, neither the dialog nor the printer is
  // reached.
  if (!runReported(RequireHebrewFont)) return;
  QPrinter printer;
  if (printDialog()(printer, this)) WebBrowser1->document()->print(&printer);
}

void HtmlViewer::find() {
  bool ok = false;
  const QString text = QInputDialog::getText(this, u"חפש"_s, u"חפש :"_s, QLineEdit::Normal, {}, &ok);
  // The search runs forward from the caret, so repeating it with the same text goes on to the next
  // occurrence.
  if (ok && !text.isEmpty() && !WebBrowser1->find(text)) {
    // From the top again when the text stands above the caret.
    WebBrowser1->moveCursor(QTextCursor::Start);
    // When this second search fails too, no message appears and the caret stays at the top of the
    // page.
    WebBrowser1->find(text);
  }
}

FormTReportTikim::FormTReportTikim(QWidget* parent)
    : HtmlViewer(u"FormTReportTikim"_s, u"דף חשבון  לתיק הפנימי"_s, parent) {}

// The base class handles the close first, and only then is the main window activated.
void FormTReportTikim::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  focusMainWindow();
}

FormDafHeshPneme::FormDafHeshPneme(QWidget* parent)
    : HtmlViewer(u"FormDafHeshPneme"_s, u"דף חשבון  לתיק הפנימי"_s, parent) {}

void FormDafHeshPneme::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  focusMainWindow();
}

FormHtmlViewer::FormHtmlViewer(QWidget* parent) : HtmlViewer(u"FormHtmlViewer"_s, u"הצגה"_s, parent) {
  // This window's own menu names, and Close under the file menu.
  const std::pair<const char*, QString> names[] = {
      {"Query1File", u"HtmlFile"_s},         {"Query1Print", u"HtmlPrint"_s}, {"Query1Edit", u"HtmlEdit"_s},
      {"Query1SelectAll", u"HtmlSelAll"_s}, {"Query1Copy", u"HtmlCopy"_s},   {"Query1Find", u"HtmlFind"_s}};
  // The renaming must come before the lookup of HtmlFile below, which finds the menu by its new
  // name. The view menu and its item are not in the table and keep the names the base gave them.
  for (const auto& [from, to] : names)
    if (QObject* item = findChild<QObject*>(QString::fromLatin1(from))) item->setObjectName(to);
  if (auto* file = findChild<QMenu*>(u"HtmlFile"_s)) {
    file->addSeparator();
    QAction* end = file->addAction(u"סיום"_s);
    end->setObjectName(u"HtmlEnd"_s);
    connect(end, &QAction::triggered, this, [this] { Command(u"End"_s); });
  }
  OrderSeparator = ToolbarBakasha->addSeparator();
  // The separator and the button start hidden and are switched together by showOrderButton, so no
  // lone separator is left on the toolbar.
  OrderSeparator->setVisible(false);
  FlipHahlata = ToolbarBakasha->addAction(u"סדר החלטה"_s);
  FlipHahlata->setObjectName(u"FlipHahlata"_s);
  FlipHahlata->setToolTip(u"סדר החלטה במידה והיא לא מובנת"_s);
  FlipHahlata->setVisible(false);
  // The callback is looked up at the click, so it may be set after the window is made; while it is
  // empty, the button does nothing.
  connect(FlipHahlata, &QAction::triggered, this, [] {
    if (flipOrder()) flipOrder()();
  });
}

void FormHtmlViewer::showOrderButton(bool shown) {
  OrderSeparator->setVisible(shown);
  FlipHahlata->setVisible(shown);
}

std::function<void()>& FormHtmlViewer::flipOrder() {
  static std::function<void()> flip;
  return flip;
}

// Command reaches this override through the virtual call. HtmlFileName is separate from the path
// given to Navigate, so whoever shows a page must set both.
void FormHtmlViewer::print() {
  HtmlViewer::print();
  ShellOpenFile(HtmlFileName);
}

void FormHtmlViewer::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  focusMainWindow();
}

// The page is loaded before the window appears. Raising and activating matter for a viewer that is
// already open, since show alone does not bring it forward.
void ShowHtmlPage(HtmlViewer* viewer, const QString& path) {
  viewer->Navigate(path);
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
  viewer->WebBrowser1->setFocus();
}

}  // namespace gvia
