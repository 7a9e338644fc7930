#include "core/ui/WindowRules.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QFileDialog>
#include <QFont>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <QTimer>
#include <QToolTip>
#include <QHelpEvent>
#include <QToolBar>
#include <QTreeView>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <clocale>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include "core/text/ReadingOrder.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/DateTimeTyping.h"
#include "core/ui/WindowRegistry.h"

namespace gvia {

namespace {

const char kLeftToRightText[] = "gviaLeftToRight";
const char kRulesApplied[] = "gviaWindowRules";

// A validator that takes only digits and signs (no letters) marks a number box.
bool numberValidator(const QValidator* v) {
  if (!v) return false;
  if (qobject_cast<const QIntValidator*>(v) || qobject_cast<const QDoubleValidator*>(v)) return true;
  if (const auto* re = qobject_cast<const QRegularExpressionValidator*>(v)) {
    const QString pattern = re->regularExpression().pattern();
    if (!pattern.contains(QStringLiteral("0-9")) && !pattern.contains(QStringLiteral("\\d"))) return false;
    for (const QChar c : pattern)
      if (c.isLetter() && c != QLatin1Char('d')) return false;
    return true;
  }
  return false;
}

// Windows the rules leave alone: menus, tool tips and the like are not windows of ours, and
// message boxes size themselves.
bool isRuledWindow(const QWidget* w) {
  if (!w->isWindow()) return false;
  if (qobject_cast<const QMenu*>(w) || qobject_cast<const QMessageBox*>(w)) return false;
  const Qt::WindowType type = w->windowType();
  return type == Qt::Window || type == Qt::Dialog;
}

QString placeKey(const QWidget* w) {
  return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// A row at the top or the foot of a window that stays in view when the rest of the window
// scrolls: a button, a toolbar, a progress bar, or a row of buttons with their labels and
// choices (the sort order beside "הפק דו"ח").
bool isButtonRow(QLayoutItem* item) {
  const auto isButton = [](QWidget* w) {
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QToolBar*>(w) ||
           qobject_cast<QDialogButtonBox*>(w);
  };
  if (QWidget* w = item->widget()) return isButton(w) || qobject_cast<QProgressBar*>(w);
  QLayout* row = item->layout();
  if (!row) return false;
  bool anyButton = false;
  for (int i = 0; i < row->count(); ++i) {
    QLayoutItem* inner = row->itemAt(i);
    if (inner->spacerItem()) continue;
    QWidget* w = inner->widget();
    if (!w) return false;
    if (isButton(w))
      anyButton = true;
    else if (!qobject_cast<QLabel*>(w) && !qobject_cast<QComboBox*>(w) && !qobject_cast<QProgressBar*>(w))
      return false;
  }
  return anyButton;
}

// Moves the window's laid-out content into a scroll area that fills the window; the rows of
// buttons at its top and foot stay outside, in view.
void scrollContent(QWidget* window) {
  if (qobject_cast<QMainWindow*>(window) || !window->layout()) return;
  if (window->findChild<QScrollArea*>(QStringLiteral("WindowScroll"), Qt::FindDirectChildrenOnly)) return;
  // Moving a widget to another parent also takes it out of the window's tab order: the order
  // the window gave its boxes is kept here and given back after the move.
  QList<QPointer<QWidget>> tabOrder;
  for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
    if (window->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) tabOrder << w;
  // Moving a widget to another parent hides it: each is shown again as it stood.
  QList<QPair<QPointer<QWidget>, bool>> shown;
  for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->isWindow()) shown.append({w, !w->isHidden()});
  QList<QLayoutItem*> head, foot;
  if (auto* box = qobject_cast<QBoxLayout*>(window->layout());
      box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop)) {
    while (box->count() > 1 && isButtonRow(box->itemAt(box->count() - 1)))
      foot.prepend(box->takeAt(box->count() - 1));
    while (box->count() > 1 && isButtonRow(box->itemAt(0))) head.append(box->takeAt(0));
  }
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("WindowContent"));
  content->setLayoutDirection(window->layoutDirection());
  content->setLayout(window->layout());  // takes the layout and the widgets in it
  auto* scroll = new QScrollArea(window);
  scroll->setObjectName(QStringLiteral("WindowScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);  // no stop of its own between the window's boxes
  scroll->setWidget(content);
  auto* outer = new QVBoxLayout(window);
  outer->setContentsMargins(content->layout()->contentsMargins());
  content->layout()->setContentsMargins(0, 0, 0, 0);
  const auto keep = [outer](QLayoutItem* item) {
    if (QWidget* w = item->widget()) outer->addWidget(w);
    if (QLayout* row = item->layout())
      outer->addLayout(row);
    else
      delete item;
  };
  for (QLayoutItem* item : head) keep(item);
  outer->addWidget(scroll, 1);
  for (QLayoutItem* item : foot) keep(item);
  for (const auto& [w, visible] : shown)
    if (w) w->setVisible(visible);
  QWidget* previous = nullptr;
  for (const QPointer<QWidget>& w : tabOrder) {
    if (!w) continue;
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

// The cells of a grid show numbers, amounts, dates, times and file names in their own order
// inside the right-to-left grid; the values themselves stay as they are.
class LeftToRightCells : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QString displayText(const QVariant& value, const QLocale& locale) const override {
    return IsolateLeftToRight(QStyledItemDelegate::displayText(value, locale));
  }
};

// Qt's own words that its Hebrew translation leaves in English: the kinds of a file dialog's
// entries.
class QtWordsInHebrew : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* disambiguation = nullptr,
                    int n = -1) const override {
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    static const QHash<QByteArray, QString> words = {
        {"QAbstractFileIconProvider|Folder", QStringLiteral("תיקייה")},
        {"QAbstractFileIconProvider|File Folder", QStringLiteral("תיקיית קבצים")},
        {"QAbstractFileIconProvider|Drive", QStringLiteral("כונן")},
        {"QAbstractFileIconProvider|Shortcut", QStringLiteral("קיצור דרך")},
        {"QAbstractFileIconProvider|Unknown", QStringLiteral("לא ידוע")},
    };
    return words.value(QByteArray(context) + '|' + source);
  }
};

// A file size as a file dialog shows it, in Hebrew units: Qt writes sizes from its locale data
// in the IEC's units ("13.18 KiB") whatever the language.
QString HebrewDataSize(const QString& text) {
  static const QHash<QString, QString> units = {
      {QStringLiteral("byte"), QStringLiteral("בית")},  {QStringLiteral("bytes"), QStringLiteral("בתים")},
      {QStringLiteral("KiB"), QStringLiteral("ק״ב")},   {QStringLiteral("MiB"), QStringLiteral("מ״ב")},
      {QStringLiteral("GiB"), QStringLiteral("ג״ב")},   {QStringLiteral("TiB"), QStringLiteral("ט״ב")},
      {QStringLiteral("PiB"), QStringLiteral("פ״ב")},   {QStringLiteral("EiB"), QStringLiteral("א״ב")}};
  const qsizetype blank = text.lastIndexOf(u' ');
  if (blank < 0) return text;
  const auto unit = units.constFind(text.mid(blank + 1));
  return unit == units.cend() ? text : text.left(blank + 1) + *unit;
}

// The cells of a file dialog's size, kind and date columns: a size in Hebrew units, and each
// cell asking a blank's width more than its text on either side, so that it stands whole and
// apart from the next column's.
class FileDetailCells : public LeftToRightCells {
 public:
  FileDetailCells(QObject* parent, bool sizes) : LeftToRightCells(parent), sizes_(sizes) {}
  QString displayText(const QVariant& value, const QLocale& locale) const override {
    return LeftToRightCells::displayText(sizes_ ? HebrewDataSize(value.toString()) : value, locale);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize size = LeftToRightCells::sizeHint(option, index);
    return {size.width() + option.fontMetrics.horizontalAdvance(QLatin1Char(' ')) * 2, size.height()};
  }

 private:
  bool sizes_;
};

// A file dialog's list of files in detail: its sizes in Hebrew units, and its size, kind and
// date columns as wide as what they show, never cut to "13....KiB".
void FitFileDialog(QFileDialog* dialog) {
  auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!files) return;
  for (int column = 1; column <= 3; ++column) {
    files->setItemDelegateForColumn(column, new FileDetailCells(files, column == 1));
    files->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
}

// The style every window draws with: the texts it draws (labels, combo boxes and their lists,
// buttons, check boxes, tabs, headers, menus, the items of lists and grids, a file dialog's
// folder box) keep their numbers, file names, paths and addresses in their own order inside
// right-to-left text.
class LeftToRightStretchesStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                    const QString& text, QPalette::ColorRole textRole) const override {
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, IsolateLeftToRight(text), textRole);
  }
  // The items of lists, grids and opened combo boxes drawn by the style.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
        item && element == CE_ItemViewItem && !item->text.isEmpty()) {
      QStyleOptionViewItem isolated(*item);
      isolated.text = IsolateLeftToRight(item->text);
      QProxyStyle::drawControl(element, &isolated, painter, widget);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

// A text box that the rules turned left to right for what it showed: filled later with other
// text, it turns back.
const char kTurnedByText[] = "gviaTurnedByText";

// Gives a text box the direction of what it shows; a box the user is typing in keeps its
// direction until the program fills it again.
void followText(QLineEdit* box) {
  if (box->hasFocus() || HoldsLeftToRightText(box)) return;
  const bool leftToRight = ShowsLeftToRightText(box);
  if (leftToRight && box->layoutDirection() != Qt::LeftToRight) {
    box->setLayoutDirection(Qt::LeftToRight);
    box->setProperty(kTurnedByText, true);
  } else if (!leftToRight && box->property(kTurnedByText).toBool()) {
    box->setLayoutDirection(Qt::RightToLeft);
    box->setProperty(kTurnedByText, false);
  }
}

// A label that stands between the parts of a number: blank, or a dash, a slash or a dot.
bool isSeparator(QWidget* w) {
  const auto* label = qobject_cast<QLabel*>(w);
  if (!label) return false;
  for (const QChar c : label->text())
    if (!c.isSpace() && c != u'-' && c != u'/' && c != u'.' && c != u'\\') return false;
  return true;
}

bool isNumberPart(QWidget* w) {
  return (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)) &&
         (HoldsLeftToRightText(w) || ShowsLeftToRightText(w) || w->layoutDirection() == Qt::LeftToRight);
}

// The runs of a row of widgets that make one number each: two or more boxes with nothing
// between them but separators.
QList<QList<QWidget*>> numberRuns(const QList<QWidget*>& row) {
  QList<QList<QWidget*>> runs;
  QList<QWidget*> parts;
  const auto close = [&] {
    if (parts.size() >= 2) runs << parts;
    parts.clear();
  };
  for (QWidget* w : row) {
    if (isNumberPart(w))
      parts << w;
    else if (!isSeparator(w) || parts.isEmpty())
      close();
  }
  close();
  return runs;
}

// The boxes of a row when the whole row makes one number, else nothing.
QList<QWidget*> numberParts(const QList<QWidget*>& row) {
  const QList<QList<QWidget*>> runs = numberRuns(row);
  if (runs.size() != 1) return {};
  for (QWidget* w : row)
    if (!isNumberPart(w) && !isSeparator(w)) return {};
  return runs.first();
}

// Grows a window that is open to what its content asks, as far as the screen allows, without
// moving the boxes the user is about to click: a right-to-left window keeps its right edge,
// where its captions and first boxes stand, and grows to the left (a left-to-right one keeps
// its left edge); both keep their top.
void growInPlace(QWidget* window) {
  const QRect was = window->geometry();
  const QRect area = WindowArea(window);
  FitWindowTo(window, area);
  const QRect now = window->geometry();
  if (!window->isRightToLeft() || now.width() <= was.width()) return;
  const QMargins frame = WindowFrameMargins(window);
  const int least = area.left() + frame.left();
  const int most = std::max(least, area.right() - frame.right() - now.width() + 1);
  const int left = std::clamp(was.right() - now.width() + 1, least, most);
  if (left != now.left()) window->setGeometry(QRect(QPoint(left, now.top()), now.size()));
}

// Whether the window, its frame counted, is no larger than the screen's free area.
bool fitsArea(const QWidget* window) {
  const QSize room = WindowArea(window).size().shrunkBy(WindowFrameMargins(window));
  return window->width() <= room.width() && window->height() <= room.height();
}

// A window of the office's work stands in front of the main window as the main window's
// transient: the window manager keeps it over the main window, and a click on the main window
// (to reach a menu) raises the main window without hiding the open windows behind it. A window
// that belongs to another window (a question's answer over the window that asked) stays that
// window's own.
void keepInFrontOfMainWindow(QWidget* window) {
  if (qobject_cast<QMainWindow*>(window) || window->parentWidget()) return;
  QWindow* handle = window->windowHandle();
  if (!handle || handle->transientParent()) return;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* main = qobject_cast<QMainWindow*>(top);
    if (!main || main == window || !main->isVisible() || !main->windowHandle()) continue;
    handle->setTransientParent(main->windowHandle());
    return;
  }
}

// Tells an X11 window manager which window a shown window stands in front of. Qt's X11
// platform writes WM_TRANSIENT_FOR only for dialogs, tool windows and popups, and clears it
// for a plain window each time it maps one: the transient parent of a work window (or of a
// window opened from another) stays inside Qt, and a click on the main window raises it over
// every window of the office's work. Written once the window is mapped, the window manager
// keeps the window over its parent, and raises the two together.
void tellWindowManagerTransient(QWidget* window) {
#if QT_CONFIG(xcb)
  QWindow* handle = window->windowHandle();
  if (!handle || handle->type() != Qt::Window || !handle->transientParent()) return;
  const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;
  const auto parent = static_cast<xcb_window_t>(handle->transientParent()->winId());
  xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(handle->winId()),
                      XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &parent);
  xcb_flush(x11->connection());
#else
  Q_UNUSED(window);
#endif
}

class WindowRules : public QObject {
 public:
  WindowRules(QObject* parent, WindowPlaceStore store) : QObject(parent), store_(std::move(store)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::LayoutRequest && type != QEvent::Resize)
      return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !isRuledWindow(window)) return false;
    const bool applied = window->property(kRulesApplied).toBool();
    if (type == QEvent::Hide) {
      // A place is kept at a size the screen holds, so that the window never opens larger.
      if (store_.save && applied && !window->isMaximized() && !window->isMinimized()) {
        QRect place = window->geometry();
        place.setSize(place.size().boundedTo(WindowArea(window).size().shrunkBy(WindowFrameMargins(window))));
        store_.save(placeKey(window), place);
      }
      return false;
    }
    if (type == QEvent::Resize) {
      // A window made larger than the screen after it opened (its layout's least size grew
      // with a grid shown) is fitted back as soon as the resize is done.
      if (applied && window->isVisible() && !window->isMaximized() && !window->isFullScreen() &&
          !fitsArea(window))
        QTimer::singleShot(0, window, [window] {
          if (window->isVisible() && !fitsArea(window)) FitWindowTo(window, WindowArea(window));
        });
      return false;
    }
    if (type == QEvent::LayoutRequest) {
      // Content filled in after the window opened (a name, a status) asks for more room: the
      // window grows to it, as far as the screen allows.
      if (applied && window->isVisible() && !window->isMaximized() && !window->isFullScreen()) {
        const QSize asks = window->sizeHint();
        if (asks.isValid() && (asks.width() > window->width() || asks.height() > window->height()))
          growInPlace(window);
      }
      return false;
    }
    if (type == QEvent::Show) {
      keepInFrontOfMainWindow(window);
      // The platform maps the window after this event; what it wrote is amended then.
      QTimer::singleShot(0, window, [window] {
        if (window->isVisible()) tellWindowManagerTransient(window);
      });
    }
    if (applied) return false;
    window->setProperty(kRulesApplied, true);
    ApplyLeftToRightBoxes(window);
    KeepTypedDatesAndTimes(window);
    ApplyRightToLeftNotes(window);
    LeaveNotesByTab(window);
    ApplyLeftToRightRows(window);
    ApplyLeftToRightCells(window);
    KeepLabelHeights(window);
    if (auto* dialog = qobject_cast<QFileDialog*>(window)) FitFileDialog(dialog);
    // Grids filled before the window shows take their columns' widths now, so that the window
    // opens at the size they need rather than growing once the events after its opening ran.
    for (QTableView* grid : window->findChildren<QTableView*>()) FitGridNow(grid);
    const QRect area = WindowArea(window);
    if (store_.load && !qobject_cast<QMainWindow*>(window)) {
      if (const std::optional<QRect> place = store_.load(placeKey(window)); place && place->isValid())
        window->setGeometry(*place);
    }
    FitWindowTo(window, area);
    return false;
  }

 private:
  WindowPlaceStore store_;
};

}  // namespace

void InstallOfficeLook(QApplication& app) {
  QApplication::setLayoutDirection(Qt::RightToLeft);
  QApplication::setFont(QFont(QStringLiteral("David CLM"), 11));
  // Hebrew words where Qt writes its own: the calendar's days and months, the buttons of
  // message boxes and the file dialogs.
  const QLocale hebrew(QLocale::Hebrew, QLocale::Israel);
  QLocale::setDefault(hebrew);
  auto* qtHebrew = new QTranslator(&app);
  if (qtHebrew->load(hebrew, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(qtHebrew);
  // Asked before Qt's translation, which it completes.
  QApplication::installTranslator(new QtWordsInHebrew(&app));
}

HebrewLocaleWhileStarting::HebrewLocaleWhileStarting()
    : desktopSetsAll_(qEnvironmentVariableIsSet("LC_ALL")), desktops_(qgetenv("LC_ALL")) {
  // LC_ALL comes before every other setting of the locale, the desktop's own LC_ALL too.
  qputenv("LC_ALL", "he_IL.UTF-8");
}

void HebrewLocaleWhileStarting::end() {
  if (ended_) return;
  ended_ = true;
  if (desktopSetsAll_)
    qputenv("LC_ALL", desktops_);
  else
    qunsetenv("LC_ALL");
  std::setlocale(LC_ALL, "");
}

namespace {

// A label shows its text as it was written. Qt reads a label's text as markup whenever it only
// looks like some: a client typed as "<b>כהן</b>" would show bold with its marks gone, a remark
// holding "&lt;" would show "<", and the office could not see what is stored. So every label
// is plain text as it first shows, in whatever window it stands; a label that shows markup of
// the program's own (a link) is made rich text where it is made, and keeps it. Labels of Qt's
// own kinds (a tip) and of message boxes (the program's own say plain text already; Qt's own,
// a print dialog's question, may carry Qt's markup) are left as they were made.
class PlainTextLabels : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Polish || watched->metaObject() != &QLabel::staticMetaObject) return false;
    auto* label = static_cast<QLabel*>(watched);
    if (label->textFormat() == Qt::AutoText && !qobject_cast<QMessageBox*>(label->window()))
      label->setTextFormat(Qt::PlainText);
    return false;
  }
};

// Enter on a button that has the focus presses it, in every window as in a dialog: Qt's own
// button takes Enter only as a dialog's default button, and elsewhere lets it go by unused (the
// office reaches "אישור" by Enter from the last box and presses Enter again).
class EnterPressesButtons : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) || key->isAutoRepeat())
      return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled() || button->autoDefault() || button->isDefault())
      return false;
    button->click();
    return true;
  }
};

}  // namespace

void InstallWindowRules(QApplication& app, WindowPlaceStore store) {
  if (!dynamic_cast<LeftToRightStretchesStyle*>(QApplication::style()))
    QApplication::setStyle(
        new LeftToRightStretchesStyle(QStyleFactory::create(QApplication::style()->name())));
  app.installEventFilter(new WindowRules(&app, std::move(store)));
  app.installEventFilter(new EnterPressesButtons(&app));
  app.installEventFilter(new PlainTextLabels(&app));
  FollowWorkingWindows(app);
}

bool HoldsLeftToRightText(const QWidget* box) {
  if (box->property(kLeftToRightText).toBool()) return true;
  // A box that a form marks as taking no Hebrew (numbers, codes, amounts).
  if (const QVariant hebrew = box->property("hebrew"); hebrew.isValid() && !hebrew.toBool()) return true;
  if (qobject_cast<const MaskEdBox*>(box) || qobject_cast<const QAbstractSpinBox*>(box)) return true;
  if (const auto* edit = qobject_cast<const QLineEdit*>(box)) {
    if (qobject_cast<const QAbstractSpinBox*>(edit->parentWidget())) return false;  // the spin box's own
    return !edit->inputMask().isEmpty() || numberValidator(edit->validator());
  }
  return false;
}

void MarkLeftToRight(QWidget* box) {
  box->setProperty(kLeftToRightText, true);
  box->setLayoutDirection(Qt::LeftToRight);
}

bool ShowsLeftToRightText(const QWidget* box) {
  static const QRegularExpression numberText(QStringLiteral("^[0-9 ./:,()\\-]*[0-9][0-9 ./:,()\\-]*$"));
  // A path (/…, \\…, ~/…, C:\…) or an address (scheme://…), whatever its folders are called.
  static const QRegularExpression pathText(
      QStringLiteral("^\\s*(?:[/\\\\]|~/|[A-Za-z]:[/\\\\]|[A-Za-z]+://)"));
  const auto* edit = qobject_cast<const QLineEdit*>(box);
  if (!edit || qobject_cast<const QAbstractSpinBox*>(edit->parentWidget()) ||
      edit->echoMode() != QLineEdit::Normal)
    return false;
  const QString text = edit->text().trimmed();
  if (text.isEmpty()) return false;
  if (numberText.match(text).hasMatch() || pathText.match(text).hasMatch()) return true;
  // A file name or any other text that is one left-to-right stretch from end to end.
  const QList<TextRun> runs = LeftToRightRuns(text);
  return runs.size() == 1 && runs.first().start == 0 && runs.first().length == text.size();
}

void ApplyLeftToRightBoxes(QWidget* window) {
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !edit->property(kTurnedByText).isValid() &&
                                                  !HoldsLeftToRightText(edit) &&
                                                  !qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) {
      // Filled after the window opened (a folder chosen, a file found), the box follows.
      edit->setProperty(kTurnedByText, false);
      QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { followText(edit); });
      followText(edit);
      continue;
    }
    if (!HoldsLeftToRightText(w)) continue;
    if (w->layoutDirection() == Qt::LeftToRight) continue;
    // A date or time box made right to left has its format's sections reversed (21:50 shows
    // as 50:21), and reports the reversed format once it is left to right: take the format
    // while it is still right to left and set it again after the turn.
    auto* dateTime = qobject_cast<QDateTimeEdit*>(w);
    const QString format = dateTime ? dateTime->displayFormat() : QString();
    w->setLayoutDirection(Qt::LeftToRight);
    if (dateTime) {
      const QDateTime value = dateTime->dateTime();
      dateTime->setDisplayFormat(format + QLatin1Char(' '));  // the same text is not read again
      dateTime->setDisplayFormat(format);
      dateTime->setDateTime(value);
    }
  }
}

void ApplyRightToLeftNotes(QWidget* window) {
  for (QAbstractScrollArea* box : window->findChildren<QAbstractScrollArea*>()) {
    auto* plain = qobject_cast<QPlainTextEdit*>(box);
    auto* rich = qobject_cast<QTextEdit*>(box);
    QTextDocument* notes = plain ? plain->document() : rich ? rich->document() : nullptr;
    if (!notes || !box->isRightToLeft()) continue;
    // A paragraph takes its direction from its first letter or digit otherwise: a note that
    // opens with a date would stand at the left. A plain box lays every line at its left edge
    // whatever its direction: it is told the right.
    QTextOption option = notes->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    if (plain) option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    notes->setDefaultTextOption(option);
  }
}

void LeaveNotesByTab(QWidget* window) {
  for (QPlainTextEdit* note : window->findChildren<QPlainTextEdit*>()) note->setTabChangesFocus(true);
}

QList<QList<QWidget*>> NumberRows(QWidget* window) {
  QList<QList<QWidget*>> rows;
  const auto shown = [window](QWidget* w) { return w && w->isVisibleTo(window); };
  for (QLayout* layout : window->findChildren<QLayout*>()) {
    if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
      if (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop)
        continue;
      QList<QWidget*> row;
      for (int i = 0; i < box->count(); ++i) {
        QLayoutItem* item = box->itemAt(i);
        if (item->spacerItem()) continue;
        if (!item->widget()) {
          row.clear();
          break;
        }
        if (shown(item->widget())) row << item->widget();
      }
      // The order the parts are written in is the order they were put in the row, whichever
      // way the row lays them.
      rows << numberRuns(row);
    } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
      for (int r = 0; r < grid->rowCount(); ++r) {
        QList<QWidget*> row;
        for (int c = 0; c < grid->columnCount(); ++c) {
          QLayoutItem* item = grid->itemAtPosition(r, c);
          if (item && shown(item->widget()) && !row.contains(item->widget())) row << item->widget();
        }
        rows << numberRuns(row);
      }
    }
  }
  return rows;
}

void ApplyLeftToRightRows(QWidget* window) {
  for (QBoxLayout* box : window->findChildren<QBoxLayout*>()) {
    if (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop) continue;
    QList<QWidget*> row;
    bool widgetsOnly = true;
    for (int i = 0; i < box->count(); ++i) {
      QLayoutItem* item = box->itemAt(i);
      if (item->spacerItem()) continue;
      if (!item->widget())
        widgetsOnly = false;
      else
        row << item->widget();
    }
    if (!widgetsOnly || numberParts(row).isEmpty()) continue;
    // A box layout lays its items from the reading side of its widget: from the right in a
    // right-to-left window, unless it is told to run the other way.
    const QWidget* owner = box->parentWidget();
    box->setDirection(owner && owner->isRightToLeft() ? QBoxLayout::RightToLeft : QBoxLayout::LeftToRight);
  }
}

void ApplyLeftToRightCells(QWidget* window) {
  for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
    // A grid with a drawing of its own (a combo box's list, a header) is left as it is.
    const QAbstractItemDelegate* drawing = view->itemDelegate();
    if (qobject_cast<QHeaderView*>(view) || !drawing ||
        drawing->metaObject() != &QStyledItemDelegate::staticMetaObject)
      continue;
    view->setItemDelegate(new LeftToRightCells(view));
  }
}

std::optional<QRect> MainWindowClientArea(const QWidget* except) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* main = qobject_cast<QMainWindow*>(top);
    if (!main || main == except || !main->isVisible() || main->isMinimized()) continue;
    if (QWidget* client = main->centralWidget(); client && client->isVisible())
      return QRect(client->mapToGlobal(QPoint(0, 0)), client->size());
    return main->geometry();
  }
  return std::nullopt;
}

QRect WindowArea(const QWidget* window) {
  QScreen* screen = window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
  // A window of the office's work stands under the main window's menu bar and toolbar, which
  // stay in reach of the pointer; one too tall for the room under them shrinks its grids and
  // pages or scrolls its content there, its rows of buttons in view. (Where the main window
  // leaves less than half the screen under its menus, a window takes the whole screen.)
  if (qobject_cast<const QMainWindow*>(window)) return area;
  const std::optional<QRect> client = MainWindowClientArea(window);
  if (!client || client->top() <= area.top() || area.bottom() - client->top() + 1 < area.height() / 2) return area;
  area.setTop(client->top());
  return area;
}

namespace {

// The layout, among those of the label's parent, that holds the label itself.
QLayout* layoutHolding(QLayout* layout, const QWidget* widget) {
  if (!layout) return nullptr;
  if (layout->indexOf(widget) >= 0) return layout;
  for (int i = 0; i < layout->count(); ++i)
    if (QLayout* found = layoutHolding(layout->itemAt(i)->layout(), widget)) return found;
  return nullptr;
}

// Has the layout a name label stands in keep the label's room. A label that asks for no width
// of its own is given none (over the boxes beside it) where its layout shares out less than
// every part's width: in a grid the column the label ends in keeps the room; in a row the label
// takes the row's spare width, the boxes keeping theirs. False while the label stands in no
// layout yet.
bool keepNameRoomInLayout(QLabel* label) {
  QWidget* parent = label->parentWidget();
  QLayout* holder = parent ? layoutHolding(parent->layout(), label) : nullptr;
  const int room = label->minimumWidth();
  if (auto* grid = qobject_cast<QGridLayout*>(holder)) {
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    const int last = column + std::max(columns, 1) - 1;
    grid->setColumnMinimumWidth(last, std::max(grid->columnMinimumWidth(last), room));
  } else if (auto* box = qobject_cast<QBoxLayout*>(holder)) {
    box->setStretchFactor(label, std::max(1, box->stretch(box->indexOf(label))));
  }
  return holder != nullptr;
}

// Shows a name label's whole text in a tip when the label cuts it; and where the label stood in
// no layout yet as its room was reserved, has the layout keep the room once the window is
// made ready to show.
class NameRoom : public QObject {
 public:
  NameRoom(QLabel* label, bool placed) : QObject(label), placed_(placed) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* label = static_cast<QLabel*>(watched);
    if (!placed_ && (event->type() == QEvent::Polish || event->type() == QEvent::Show))
      placed_ = keepNameRoomInLayout(label);
    if (event->type() != QEvent::ToolTip) return false;
    if (label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width()) return false;
    // The tip shows the name as the label does: as written, not read as markup.
    const QString tip = label->textFormat() == Qt::RichText ? label->text()
                                                            : Qt::convertFromPlainText(label->text(), Qt::WhiteSpaceNoWrap);
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, label);
    return true;
  }

 private:
  bool placed_;
};

// Gives a label of one line the height it asks for with any line of text or with none (a
// cleared label asks for a pixel more than one showing a Hebrew text).
void keepLineHeight(QLabel* label) {
  if (label->wordWrap() || !label->pixmap().isNull() || label->movie()) return;
  const QString shown = label->text();
  if (shown.contains(u'\n') || shown.contains(QStringLiteral("<br"), Qt::CaseInsensitive)) return;
  int line = label->sizeHint().height();
  label->setText(QStringLiteral("אבגדהו abc 123"));
  line = std::max(line, label->sizeHint().height());
  label->clear();
  line = std::max(line, label->sizeHint().height());
  label->setText(shown);
  if (label->minimumHeight() < line) label->setMinimumHeight(line);
}

}  // namespace

void KeepLabelHeights(QWidget* window) {
  for (QLabel* label : window->findChildren<QLabel*>()) keepLineHeight(label);
}

void ReserveNameRoom(QLabel* label, int characters) {
  QSizePolicy policy = label->sizePolicy();
  policy.setHorizontalPolicy(QSizePolicy::Ignored);
  policy.setRetainSizeWhenHidden(true);
  label->setSizePolicy(policy);
  label->setMinimumWidth(label->fontMetrics().averageCharWidth() * characters);
  label->setWordWrap(false);
  keepLineHeight(label);
  label->installEventFilter(new NameRoom(label, keepNameRoomInLayout(label)));
}

void KeepPlacesWhenHidden(const QList<QWidget*>& widgets) {
  for (QWidget* w : widgets) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
  }
}

QMargins WindowFrameMargins(const QWidget* window) {
  const QRect inner = window->geometry(), outer = window->frameGeometry();
  const QMargins drawn(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                       outer.bottom() - inner.bottom());
  // Before a window manager has framed the window (and on platforms without one) nothing is
  // drawn yet: count a typical frame and title bar.
  return QMargins(std::max(drawn.left(), 4), std::max(drawn.top(), 30), std::max(drawn.right(), 4),
                  std::max(drawn.bottom(), 4));
}

void FitWindowTo(QWidget* window, const QRect& area) {
  if (area.isEmpty() || window->isMaximized() || window->isFullScreen()) return;
  const QMargins frame = WindowFrameMargins(window);
  const QSize room = area.size().shrunkBy(frame);
  if (window->layout()) window->layout()->activate();
  // The size the content asks for, taken before any scrolling hides it.
  QSize asks = window->sizeHint().expandedTo(window->minimumSizeHint());
  const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
  if (least.width() > room.width() || least.height() > room.height()) {
    scrollContent(window);
    window->setMinimumSize(0, 0);
    if (window->layout()) window->layout()->activate();
    // Room for the scroll bar across the side that scrolls, added to what the content asks: a
    // size the window was left with has it already, and opened again it must not grow by it.
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
    if (asks.isValid() && least.height() > room.height()) asks.rwidth() += bar;
    if (asks.isValid() && least.width() > room.width()) asks.rheight() += bar;
  }
  QSize size = !asks.isValid()                         ? window->size()
               : window->testAttribute(Qt::WA_Resized) ? window->size().expandedTo(asks)
                                                       : asks;
  size = size.boundedTo(room).expandedTo(QSize(100, 60));
  if (window->maximumWidth() < size.width() || window->maximumHeight() < size.height())
    size = size.boundedTo(window->maximumSize());
  // On the screen, title bar included: a window that runs off the area is moved onto it.
  const QRect client(window->geometry().topLeft(), size);
  QRect outer = client.marginsAdded(frame);
  if (area.contains(outer)) {
    window->resize(size);
    return;
  }
  outer.moveLeft(
      std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() - outer.width() + 1)));
  outer.moveTop(
      std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() - outer.height() + 1)));
  // The inner rectangle: placing the frame would count on a frame the window may not have yet.
  window->setGeometry(outer.marginsRemoved(frame));
}

}  // namespace gvia
