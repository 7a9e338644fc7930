// One walk over every window of the program on the smallest screen an office works on,
// 1280×800: first each window the menus open, from the main window as the program shows it,
// then each document the forms window opens for a file on the way to it, then each window
// that opens from another one. Each is checked for what its user sees:
// - it opens at least as large as its content asks, or as large as the screen's free area,
//   its content then scrolling inside;
// - its frame, title bar included, lies on the screen's free area;
// - every button is in view without scrolling (on a window that shows a printable page, the
//   buttons of the page itself scroll with the page, beside the boxes they belong to);
// - numbers, amounts, dates, times, phones, file names and paths read left to right in every
//   box, label and grid cell;
// - date and time boxes show their sections in order, and every small button shows its text
//   or icon (a picker's "..." with a tool tip);
// - Cancel is never held by a field's check: with a wrong value typed in the field that has
//   the focus, a click on Cancel asks nothing and leaves the field;
// - no message on the way shows an error's frame with its number.
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <iostream>

#include "CutBoxes.h"
#include "DrawnText.h"
#include "FormTest.h"
#include "TestSupport.h"
#include "WindowManagerDisplay.h"
#include "actions/ui/FormPeolot.h"
#include "actions/ui/FormPeolotInTik.h"
#include "bank/arab/ui/FormArbBank.h"
#include "bank/leumi/ui/FormBankQuery.h"
#include "bank/leumi/ui/FormSogTikBank.h"
#include "clients/ui/FormAdv.h"
#include "clients/ui/FormIndexAdv.h"
#include "clients/ui/FormIndexLakoh.h"
#include "clients/ui/FormLakoh.h"
#include "clients/ui/FormLakohot.h"
#include "clients/ui/FormLogo.h"
#include "clients/ui/FormPreTikToLakoh.h"
#include "comm/card/ui/FormTQuery1.h"
#include "comm/card/ui/FormTQuery2.h"
#include "comm/files/ui/FormAdminKont.h"
#include "comm/files/ui/FormIndexTFiles.h"
#include "comm/files/ui/FormIndexTFilesSimon.h"
#include "comm/files/ui/FormIndexTHiavim.h"
#include "comm/files/ui/FormIndexTZocim.h"
#include "comm/files/ui/FormPickTik.h"
#include "comm/files/ui/FormTikIndex.h"
#include "comm/files/ui/FormTransfare.h"
#include "comm/files/ui/FormUpTablesKontTV.h"
#include "comm/files/ui/FormYeshoiot.h"
#include "comm/mail/ui/FormAiroa.h"
#include "comm/mail/ui/FormHakama.h"
#include "comm/mail/ui/FormLishkaZeroMail.h"
#include "comm/mail/ui/FormMail.h"
#include "comm/mail/ui/FormOldMail.h"
#include "conversion/ui/FormConvert.h"
#include "conversion/ui/FormCopyMdbData.h"
#include "conversion/ui/FormFixDb.h"
#include "conversion/ui/FormImportRashotShedor.h"
#include "conversion/ui/FormZimrak.h"
#include "conversion/ui/FormZimrakBadPeolot.h"
#include "core/data/DataAccess.h"
#include "core/text/ReadingOrder.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/HtmlViewer.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportPreview.h"
#include "core/ui/WindowRules.h"
#include "diary/ui/DiaryWindows.h"
#include "diary/ui/FormDiary.h"
#include "filecard/ui/FormDafhishPrint.h"
#include "filecard/ui/FormHalukaAuto.h"
#include "filecard/ui/FormQuery1.h"
#include "filecard/ui/FormQuery1Select.h"
#include "filecard/ui/FormQuery2.h"
#include "files/ui/FormChangeData.h"
#include "files/ui/FormDelTikimPnemi.h"
#include "files/ui/FormFiles.h"
#include "files/ui/FormIndexFiles.h"
#include "files/ui/FormReplaceTikimLakoh.h"
#include "files/ui/FormTikimToLakoh.h"
#include "finance/ui/FileRowList.h"
#include "finance/ui/FormChecks.h"
#include "finance/ui/FormKranot.h"
#include "finance/ui/FormKranotKatzov.h"
#include "finance/ui/FormKranotKlali.h"
#include "finance/ui/FormKranotTvea.h"
#include "finance/ui/FormMeshkntaNekhes.h"
#include "finance/ui/FormMeshkntaShtar.h"
#include "finance/ui/FormPskDin.h"
#include "forms/documents/ui/FormAttachFiles.h"
#include "forms/documents/ui/FormDoc.h"
#include "forms/documents/ui/FormFormsRTF.h"
#include "forms/documents/ui/FormRichTextMake.h"
#include "forms/execution/ui/ExecutionRequestForm.h"
#include "forms/execution/ui/FormMsira.h"
#include "forms/requests/ui/FormTfasim.h"
#include "letters/ui/FormPreHatraa.h"
#include "parties/ui/FormHiavim.h"
#include "parties/ui/FormMikudList.h"
#include "parties/ui/FormZocim.h"
#include "parties/ui/PartiesInTik.h"
#include "parties/ui/PartySearchForm.h"
#include "reference/ui/CodePicker.h"
#include "reference/ui/FeeScaleForm.h"
#include "reference/ui/FormAhozRebit.h"
#include "reference/ui/FormAhoziRibit.h"
#include "reference/ui/FormCode.h"
#include "reference/ui/FormCodePeola.h"
#include "reference/ui/FormKvoiem.h"
#include "reference/ui/FormMadadim.h"
#include "reference/ui/FormSogKerenKlali.h"
#include "reference/ui/FormSogim.h"
#include "reference/ui/FormTAB_DAT.h"
#include "reference/ui/FormTables.h"
#include "reference/ui/FormTavlatBank.h"
#include "reports/comm/ui/FormReportRemarks2.h"
#include "reports/comm/ui/FormT_TikimMotam2.h"
#include "reports/internal/ui/FormPreLakohRprt.h"
#include "revaluation/ui/FormDohByTnhsh.h"
#include "revaluation/ui/FormSherokh.h"
#include "revaluation/ui/FormSherokhHtml.h"
#include "revaluation/ui/FormSherokh_Index.h"
#include "revaluation/ui/FormSherokh_Save.h"
#include "schema/ui/FormBuildProg.h"
#include "schema/ui/FormFixProg.h"
#include "schema/ui/FormFixes.h"
#include "shell/BankSetup.h"
#include "shell/ui/FormAbout.h"
#include "shell/ui/FormAdminCode.h"
#include "shell/ui/FormAdminPass.h"
#include "shell/ui/FormAimdaAddUp.h"
#include "shell/ui/FormAimdot.h"
#include "shell/ui/FormBackup.h"
#include "shell/ui/FormBaloon.h"
#include "shell/ui/FormCalander.h"
#include "shell/ui/FormFolders.h"
#include "shell/ui/FormPrinterSet.h"
#include "shell/ui/FormSetFolders.h"
#include "shell/ui/FormSplash.h"
#include "shell/ui/FormSysInfo.h"
#include "shell/ui/FormTUserSetup.h"
#include "shell/ui/FormUser.h"
#include "shell/ui/MDIFormMain.h"
#include "shell/ui/MainCommands.h"
#include "shell/ui/MainMenus.h"
#include "shell/ui/ShellRoad.h"
#include "shell/ui/WindowLinks.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// A window manager draws a title bar above the window; the offscreen platform draws none, so
// one of this height is counted above every window.
constexpr int kTitleBar = 30;

QRect freeArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The window's frame as a window manager puts it round the window.
QRect frameOf(const QWidget* w) {
  const QRect inner = w->geometry(), outer = w->frameGeometry();
  QMargins m(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
             outer.bottom() - inner.bottom());
  m.setTop(std::max(m.top(), kTitleBar));
  return inner.marginsAdded(m);
}

// What of a widget is in view inside its window: its rectangle cut by every parent's.
QRect inView(const QWidget* widget, const QWidget* window) {
  QRect r = widget->rect();
  for (const QWidget* w = widget; w != window && w->parentWidget(); w = w->parentWidget()) {
    r.translate(w->pos());
    r &= w->parentWidget()->rect();
  }
  return r;
}

// The stretches of a shown text that must read left to right: numbers, dates, times, amounts,
// phones, file names and paths (letters and digits joined by their separators).
QList<std::pair<int, int>> leftToRightStretches(const QString& text) {
  static const QRegularExpression stretch(
      uR"((?:(?<![^\s(])[-+]|[/\\])?[A-Za-z0-9](?:[A-Za-z0-9.:/\\_@+-]|(?<=[A-Za-z0-9])[ ,](?=[A-Za-z0-9]))*)"_s);
  QList<std::pair<int, int>> found;
  for (auto m = stretch.globalMatch(text); m.hasNext();) {
    const auto match = m.next();
    QString part = match.captured();
    // A full stop or colon after it belongs to the sentence.
    while (!part.isEmpty() && !part.back().isLetterOrNumber() && part.back() != u'/' && part.back() != u'\\')
      part.chop(1);
    if (part.size() > 1) found.append({int(match.capturedStart()), int(part.size())});
  }
  return found;
}

// What a box, a label, a combo box or a button shows, as the text it holds.
QString heldText(QWidget* w) {
  if (auto* label = qobject_cast<QLabel*>(w)) {
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
      QTextDocument page;
      page.setHtml(label->text());
      return page.toPlainText();
    }
    return label->text();
  }
  if (auto* combo = qobject_cast<QComboBox*>(w))
    return combo->isEditable() ? QString() : combo->currentText();
  if (auto* box = qobject_cast<QLineEdit*>(w))
    return box->echoMode() == QLineEdit::Normal ? box->displayText() : QString();
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return QString(button->text()).remove(u'&');
  return {};
}

// The stretches of a widget's text that it draws out of their order.
QStringList drawnOutOfOrder(QWidget* w) {
  QStringList found;
  const QString text = heldText(w);
  const auto stretches = leftToRightStretches(text);
  if (stretches.isEmpty()) return found;
  const QString drawn = test::DrawnLines(w).join(u'\n');
  if (drawn.isEmpty()) return found;  // a button that shows its icon only
  for (const auto& [from, length] : stretches)
    if (!drawn.contains(text.mid(from, length)))
      found << w->objectName() + u" shows \""_s + drawn + u"\" for "_s + text.mid(from, length);
  return found;
}

// Numbers, dates, times, file names, paths and addresses that a window shows out of their
// order: in its boxes, labels, combo boxes and buttons, read from what each of them draws on
// the screen, and in its grids' cells.
QStringList reversedTexts(QWidget* window) {
  QStringList found;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || w->objectName().startsWith(u"qt_"_s)) continue;
    auto* combo = qobject_cast<QComboBox*>(w);
    if (!combo || combo->isEditable()) {
      found << drawnOutOfOrder(w);
      continue;
    }
    // A combo box shows each of its items as the chosen one.
    const QSignalBlocker quiet(combo);
    const int chosen = combo->currentIndex();
    for (int i = 0; i < std::min(combo->count(), 30); ++i) {
      combo->setCurrentIndex(i);
      found << drawnOutOfOrder(combo);
    }
    combo->setCurrentIndex(chosen);
    // And each item as its list shows it when the box is opened.
    if (combo->count() == 0) continue;
    combo->showPopup();
    QApplication::processEvents();
    const QString list = test::DrawnLines(combo->view()->viewport()).join(u'\n');
    for (int i = 0; i < std::min(combo->count(), 30); ++i) {
      const QString item = combo->itemText(i);
      const QRect place = combo->view()->visualRect(combo->model()->index(i, combo->modelColumn()));
      if (!combo->view()->viewport()->rect().contains(place)) continue;  // scrolled out of the list
      for (const auto& [from, length] : leftToRightStretches(item))
        if (!list.contains(item.mid(from, length)))
          found << combo->objectName() + u"'s list shows \""_s + list + u"\" for "_s + item.mid(from, length);
    }
    combo->hidePopup();
  }
  // A grid's cells, as its viewport draws those in view.
  for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
    QAbstractItemModel* model = view->model();
    if (!view->isVisibleTo(window) || !model || qobject_cast<QHeaderView*>(view) ||
        (view->parentWidget() != view->window() && qobject_cast<QComboBox*>(view->parentWidget())))
      continue;
    QString drawn;
    for (int row = 0; row < std::min(model->rowCount(), 30); ++row)
      for (int column = 0; column < model->columnCount(); ++column) {
        const QModelIndex index = model->index(row, column);
        const QRect place = view->visualRect(index);
        // Cells out of view, and cells too narrow for their text (cut, counted apart), are left.
        if (!view->viewport()->rect().contains(place) ||
            view->sizeHintForIndex(index).width() > place.width())
          continue;
        const QString text = index.data().toString();
        const auto stretches = leftToRightStretches(text);
        if (stretches.isEmpty()) continue;
        if (drawn.isEmpty()) drawn = test::DrawnLines(view->viewport()).join(u'\n');
        for (const auto& [from, length] : stretches)
          if (!drawn.contains(text.mid(from, length)))
            found << view->objectName() + u" shows "_s + text.mid(from, length) + u" out of order in \""_s +
                         drawn + u"\""_s;
      }
  }
  return found;
}

// Rows of boxes that make one number (an execution-office number, a court file number) whose
// parts do not stand from the left in the order the number is written.
QStringList reversedNumberRows(QWidget* window) {
  QStringList found;
  for (const QList<QWidget*>& parts : NumberRows(window))
    for (int i = 0; i + 1 < parts.size(); ++i)
      if (parts[i]->mapTo(window, QPoint()).x() >= parts[i + 1]->mapTo(window, QPoint()).x()) {
        found << parts[i]->objectName() + u" stands right of "_s + parts[i + 1]->objectName() +
                     u", the next part of its number"_s;
        break;
      }
  return found;
}

// Grid columns headed by anything but a Hebrew caption (a field's name), or by the caption of
// another column of the same grid; the grids on other tabs and pages of the window too.
QStringList rawHeaders(QWidget* window) {
  QStringList found;
  for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
    QHeaderView* header = nullptr;
    if (auto* table = qobject_cast<QTableView*>(view)) header = table->horizontalHeader();
    if (auto* tree = qobject_cast<QTreeView*>(view)) header = tree->header();
    if (!header || !header->isVisibleTo(view) || !view->model()) continue;
    QStringList captions;
    for (int column = 0; column < view->model()->columnCount(); ++column) {
      if (header->isSectionHidden(column)) continue;
      const QString caption = view->model()->headerData(column, Qt::Horizontal).toString().trimmed();
      const bool hebrew = std::any_of(caption.begin(), caption.end(),
                                      [](QChar c) { return c.unicode() >= 0x05D0 && c.unicode() <= 0x05EA; });
      if (!hebrew || captions.contains(caption))
        found << view->objectName() + u" has a column headed \""_s + caption + u"\""_s;
      captions << caption;
    }
  }
  return found;
}

// Cells whose text the grid cuts: a column narrower than a value of fewer than fifty
// characters (longer free text may be cut).
QStringList cutCells(QWidget* window) {
  QStringList found;
  for (QTableView* view : window->findChildren<QTableView*>()) {
    QAbstractItemModel* model = view->model();
    if (!view->isVisibleTo(window) || !model || view->objectName().startsWith(u"qt_"_s)) continue;
    for (int column = 0; column < model->columnCount(); ++column) {
      if (view->isColumnHidden(column)) continue;
      for (int row = 0; row < std::min(model->rowCount(), 30); ++row) {
        const QModelIndex index = model->index(row, column);
        const QString text = index.data().toString();
        if (text.size() < 50 && view->sizeHintForIndex(index).width() > view->columnWidth(column)) {
          found << view->objectName() + u" cuts \""_s + text + u"\""_s;
          break;
        }
      }
    }
  }
  return found;
}

// Grid columns that are not whole in view as the window opens, in a grid whose columns take
// no more than two thirds of the screen: a picker or a list shows each value whole without
// widening the window or scrolling the grid.
QStringList hiddenColumns(QWidget* window) {
  QStringList found;
  const int most = freeArea().width() * 2 / 3;
  for (QTableView* view : window->findChildren<QTableView*>()) {
    QAbstractItemModel* model = view->model();
    if (!view->isVisibleTo(window) || !model || model->rowCount() == 0 ||
        view->objectName().startsWith(u"qt_"_s))
      continue;
    const QHeaderView* header = view->horizontalHeader();
    int columns = 0;
    for (int column = 0; column < model->columnCount(); ++column)
      if (!view->isColumnHidden(column))
        columns += static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column);
    if (columns > most) continue;
    const int room = view->viewport()->width();
    for (int column = 0; column < model->columnCount(); ++column) {
      if (view->isColumnHidden(column)) continue;
      const int at = header->sectionViewportPosition(column);
      if (at < 0 || at + header->sectionSize(column) > room + 1)
        found << view->objectName() + u"'s column \""_s +
                     model->headerData(column, Qt::Horizontal).toString() + u"\" is out of view"_s;
    }
  }
  return found;
}

// A text in plain English where the office reads Hebrew: no Hebrew letter, and an English
// word in it (a word of two letters or more, not an abbreviation in capitals such as PDF; the
// buttons' OK, Yes and No in any case). File names, paths and addresses are not words.
bool plainEnglish(const QString& shown) {
  const QString text = QString(shown).remove(u'&').trimmed();
  if (std::any_of(text.begin(), text.end(),
                  [](QChar c) { return c.unicode() >= 0x05D0 && c.unicode() <= 0x05EA; }))
    return false;
  static const QRegularExpression name(uR"([./\\@]\S)"_s);
  if (name.match(text).hasMatch()) return false;
  static const QRegularExpression word(uR"(\b[A-Za-z]{2,}\b)"_s);
  for (auto m = word.globalMatch(text); m.hasNext();) {
    const QString w = m.next().captured();
    if (w != w.toUpper() || QStringList{u"OK"_s, u"YES"_s, u"NO"_s}.contains(w)) return true;
  }
  return false;
}

// Texts of the window that are not the office's: a title that is a class's name, and what its
// labels, buttons, boxes' captions, combo boxes, grid headers and cells show in plain English.
QStringList foreignWords(QWidget* window) {
  QStringList found;
  const QString title = window->windowTitle();
  static const QRegularExpression identifier(uR"(^[A-Za-z_][A-Za-z0-9_]*$)"_s);
  if (identifier.match(title).hasMatch()) found << u"has the title \""_s + title + u"\", a class's name"_s;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || w->objectName().startsWith(u"qt_"_s)) continue;
    QString shown;
    if (auto* label = qobject_cast<QLabel*>(w))
      shown = heldText(label);
    else if (auto* button = qobject_cast<QAbstractButton*>(w); button && !test::DrawnLines(button).isEmpty())
      shown = button->text();
    else if (auto* group = qobject_cast<QGroupBox*>(w))
      shown = group->title();
    else if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable())  // typed values aside
      shown = combo->currentText();
    if (plainEnglish(shown)) found << w->objectName() + u" shows \""_s + shown + u"\""_s;
  }
  for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
    QAbstractItemModel* model = view->model();
    if (!view->isVisibleTo(window) || !model || qobject_cast<QHeaderView*>(view)) continue;
    const QHeaderView* header = qobject_cast<QTableView*>(view)
                                    ? qobject_cast<QTableView*>(view)->horizontalHeader()
                                : qobject_cast<QTreeView*>(view) ? qobject_cast<QTreeView*>(view)->header()
                                                                 : nullptr;
    for (int column = 0; column < model->columnCount(); ++column) {
      if (header && header->isSectionHidden(column)) continue;
      const QString caption = model->headerData(column, Qt::Horizontal).toString();
      if (plainEnglish(caption))
        found << view->objectName() + u" has a column headed \""_s + caption + u"\""_s;
      for (int row = 0; row < std::min(model->rowCount(), 30); ++row)
        if (const QString cell = model->index(row, column).data().toString(); plainEnglish(cell)) {
          found << view->objectName() + u" shows \""_s + cell + u"\""_s;
          break;
        }
    }
  }
  return found;
}

// Multi-line boxes where a Hebrew note does not start at the right: each box (but a viewer of
// pages) is given a note of two lines, one opening with a date, and each line of it must
// stand against the box's right edge.
QStringList leftAlignedNotes(QWidget* window) {
  QStringList found;
  const QString note = u"12/03/2026 נשלח מכתב התראה לחייב\nהחייב הודיע שישלם בתחילת החודש"_s;
  for (QAbstractScrollArea* box : window->findChildren<QAbstractScrollArea*>()) {
    auto* plain = qobject_cast<QPlainTextEdit*>(box);
    auto* rich = qobject_cast<QTextEdit*>(box);
    if ((!plain && !rich) || qobject_cast<QTextBrowser*>(box) || !box->isVisibleTo(window)) continue;
    const QString kept = plain ? plain->toPlainText() : rich->toHtml();
    {
      const QSignalBlocker quiet(box);
      plain ? plain->setPlainText(note) : rich->setPlainText(note);
    }
    QApplication::processEvents();
    // Each line's right end, by where the line stands.
    QMap<int, std::pair<double, QString>> lines;
    for (const test::DrawnItem& item : test::DrawnItems(box->viewport())) {
      auto& [end, text] = lines[qRound(item.box.bottom() / 4)];
      end = std::max(end, item.box.right());
      text += item.text;
    }
    const int right = box->viewport()->width();
    for (const auto& [end, text] : lines)
      if (end < right - 12) {
        found << box->objectName() + u" writes \""_s + text + u"\" away from the right"_s;
        break;
      }
    const QSignalBlocker quiet(box);
    plain ? plain->setPlainText(kept) : rich->setHtml(kept);
  }
  return found;
}

// Whether a widget stands on the printable page a window shows ("PictureBack"): the page
// scrolls as a sheet of paper, its buttons with the boxes they belong to.
bool onPrintablePage(const QWidget* widget) {
  for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
    if (qobject_cast<const QScrollArea*>(w) && w->objectName() == u"PictureBack"_s) return true;
  return false;
}

// Whether a widget stands in the content a window too tall for its room scrolls (the window's
// rows of buttons stay in view outside it): a box and its picker button there are scrolled to.
bool inScrolledContent(const QWidget* widget) {
  for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
    if (qobject_cast<const QScrollArea*>(w) && w->objectName() == u"WindowScroll"_s) return true;
  return false;
}

// What a window breaks of the rules, one line each.
QStringList problems(QWidget* w) {
  QStringList found;
  const QString name = QString::fromLatin1(w->metaObject()->className());
  const QRect area = freeArea();
  const QRect frame = frameOf(w);
  // The room of the window's own area: under the main window's menus for a work window.
  const QSize room = WindowArea(w).size() - (frame.size() - w->size());
  if (!w->isMaximized()) {
    // As large as its content asks, or as the screen allows.
    const auto* scroll = w->findChild<QScrollArea*>(u"WindowScroll"_s, Qt::FindDirectChildrenOnly);
    const QSize asks = scroll && scroll->widget() ? scroll->widget()->sizeHint() : w->sizeHint();
    if (asks.isValid()) {
      // (A window manager's frame may take a few pixels more at the sides than the platform's.)
      const QSize least = asks.boundedTo(room - QSize(8, 8));
      if (w->width() < least.width() || w->height() < least.height())
        found << u"%1 opens at %2×%3, its content asks for %4×%5"_s.arg(name)
                     .arg(w->width())
                     .arg(w->height())
                     .arg(asks.width())
                     .arg(asks.height());
    }
    // The frame, title bar included, on the screen's free area.
    if (!area.contains(frame))
      found << u"%1's frame stands at %2,%3 %4×%5, off the screen"_s.arg(name)
                   .arg(frame.x())
                   .arg(frame.y())
                   .arg(frame.width())
                   .arg(frame.height());
  }
  const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
  if (least.width() > room.width() || least.height() > room.height())
    found << u"%1 cannot shrink below %2×%3"_s.arg(name).arg(least.width()).arg(least.height());
  for (QWidget* c : w->findChildren<QWidget*>()) {
    const QString child = name + u"."_s + c->objectName();
    if ((HoldsLeftToRightText(c) || ShowsLeftToRightText(c)) && c->layoutDirection() != Qt::LeftToRight)
      found << child + u" holds numbers but reads right to left"_s;
    // A date or time box shows its sections in order: days or hours first, as the program's
    // formats are written, never the reversed order of a right-to-left box.
    if (auto* dateTime = qobject_cast<QDateTimeEdit*>(c);
        dateTime &&
        (dateTime->displayFormat().startsWith(u"mm"_s) || dateTime->displayFormat().startsWith(u"yy"_s) ||
         dateTime->text() != dateTime->dateTime().toString(dateTime->displayFormat())))
      found << child + u" shows "_s + dateTime->text() + u" in the format "_s + dateTime->displayFormat();
    auto* button = qobject_cast<QAbstractButton*>(c);
    if (button && button->isVisibleTo(w) && !button->objectName().startsWith(u"qt_"_s) &&
        !qobject_cast<QAbstractItemView*>(button->parentWidget())) {
      // Every button, check box and option in view as the window opens, none to be scrolled
      // to (but in the content of a window too tall for its room, which scrolls).
      if (inView(button, w).size() != button->size() && !onPrintablePage(button) && !inScrolledContent(button))
        found << child + u" ("_s + button->text() + u") is out of view"_s;
      // There a button is scrolled to whole: none stands cut at the edge of the scrolling area.
      if (const QSize seen = inView(button, w).size();
          inScrolledContent(button) && !seen.isEmpty() && seen != button->size())
        found << child + u" ("_s + button->text() +
                     u") shows %1×%2 of %3×%4, cut at the edge of the scrolling area"_s.arg(seen.width())
                         .arg(seen.height())
                         .arg(button->width())
                         .arg(button->height());
    }
    if ((qobject_cast<QPushButton*>(c) || qobject_cast<QToolButton*>(c)) && button->isVisibleTo(w) &&
        !button->objectName().startsWith(u"qt_"_s)) {
      if (auto* tool = qobject_cast<QToolButton*>(c)) {
        if (tool->text().trimmed().isEmpty() && tool->icon().isNull() && tool->arrowType() == Qt::NoArrow)
          found << child + u" is a button with neither text nor icon"_s;
        else if (tool->text() == u"..."_s && tool->toolTip().isEmpty())
          found << child + u" is a picker button without a tool tip"_s;
      }
    }
  }
  for (const QString& text : reversedTexts(w)) found << name + u"."_s + text + u" out of its order"_s;
  for (const QString& row : reversedNumberRows(w)) found << name + u"."_s + row;
  for (const QString& header : rawHeaders(w)) found << name + u"."_s + header;
  for (const QString& cell : cutCells(w)) found << name + u"."_s + cell;
  for (const QString& box : test::CutCodeBoxes(w)) found << name + u"."_s + box;
  for (const QString& column : hiddenColumns(w)) found << name + u"."_s + column;
  for (const QString& words : foreignWords(w)) found << name + u" "_s + words;
  for (const QString& note : leftAlignedNotes(w)) found << name + u"."_s + note;
  // A right-to-left grid scrolls as it reads: its scroll bar starts at the right, where its
  // first columns stand, and dragging it to the left brings the columns on the left.
  for (QAbstractItemView* view : w->findChildren<QAbstractItemView*>())
    if (view->isVisibleTo(w) && view->isRightToLeft() &&
        view->horizontalScrollBar()->layoutDirection() != Qt::RightToLeft)
      found << name + u"."_s + view->objectName() + u"'s scroll bar runs left to right"_s;
  return found;
}

// A box the user clicks or types in: a text box, a combo box, a spin box, a button, a toolbar.
bool clickable(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         qobject_cast<const QToolBar*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

void settle();

// Where each box of the window that the user may click stands on the screen: its top and the
// edge it starts from, the right one in a right-to-left window (a box that only grows away from
// it stays under the pointer).
QMap<QWidget*, QPoint> boxPlaces(QWidget* window) {
  QMap<QWidget*, QPoint> places;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (clickable(w) && w->isVisible() && !w->objectName().startsWith(u"qt_"_s) &&
        !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) && !qobject_cast<QComboBox*>(w->parentWidget()))
      places.insert(w, w->mapToGlobal(QPoint(window->isRightToLeft() ? w->width() - 1 : 0, 0)));
  return places;
}

// The grid of rows (of captions and boxes) that lays the widget out, if any.
QGridLayout* formRows(QLayout* layout, QWidget* w) {
  if (!layout) return nullptr;
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->widget() == w) return qobject_cast<QGridLayout*>(layout);
    if (QGridLayout* rows = formRows(item->layout(), w)) return rows;
  }
  return nullptr;
}

// Boxes of the window that move when a box hidden now appears in its rows, as a choice in
// another box shows a row of its own: each hidden box of a grid of rows is shown in turn, and
// every box in view must stay where it stood (the box that appeared keeps a place of its own).
QStringList boxesMovedByAppearing(QWidget* window) {
  QStringList found;
  const QString name = QString::fromLatin1(window->metaObject()->className());
  for (QWidget* hidden : window->findChildren<QWidget*>()) {
    QWidget* parent = hidden->parentWidget();
    // A grid shown in place of another is a page of its own, not a box.
    if (!hidden->isHidden() || !clickable(hidden) || qobject_cast<QAbstractItemView*>(hidden) || !parent ||
        !parent->isVisible() || !formRows(parent->layout(), hidden))
      continue;
    const QRect kept = window->geometry();
    const QMap<QWidget*, QPoint> before = boxPlaces(window);
    hidden->show();
    settle();
    const QMap<QWidget*, QPoint> after = boxPlaces(window);
    for (auto at = before.cbegin(); at != before.cend(); ++at)
      if (after.contains(at.key()) && after.value(at.key()) != at.value()) {
        found << u"%1.%2 moves from %3,%4 to %5,%6 when %7 appears"_s.arg(name, at.key()->objectName())
                     .arg(at.value().x())
                     .arg(at.value().y())
                     .arg(after.value(at.key()).x())
                     .arg(after.value(at.key()).y())
                     .arg(hidden->objectName());
        break;
      }
    hidden->hide();
    window->setGeometry(kept);
    settle();
  }
  return found;
}

// The windows of the program on the screen now: not the menus, tool tips or the main window.
QList<QWidget*> shownWindows(const QWidget* except) {
  QList<QWidget*> shown;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == except || !w->isVisible() || qobject_cast<QMenu*>(w)) continue;
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Window || type == Qt::Dialog) shown << w;
  }
  return shown;
}

void settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Addresses handed to the desktop, kept here instead.
class OutsideUrls : public QObject {
  Q_OBJECT

 public slots:
  void open(const QUrl& url) { urls << url; }

 public:
  QList<QUrl> urls;
};

// Messages the program asked while the walk runs, and those of them in an error's frame with
// its number: a refusal the program decides itself is a plain sentence, and nothing else
// fails on the walk's office.
int messagesAsked = 0;
QStringList framedMessages;

// Types a wrong value into the field that has the focus (or the window's first field) and
// clicks Cancel: whatever the field holds, Cancel asks nothing (no message, no window over
// it) and the focus does not come back to the field.
QStringList cancelProblems(QWidget* w) {
  QPointer<QAbstractButton> cancel;
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
    if (IsCancelButton(b) && b->isVisibleTo(w) && b->isEnabled()) {
      cancel = b;
      break;
    }
  if (!cancel) return {};
  const auto entry = [w](QWidget* c) {
    auto* field = qobject_cast<QLineEdit*>(c);
    return field && w->isAncestorOf(field) && field->isVisibleTo(w) && field->isEnabled() && !field->isReadOnly() &&
                   !qobject_cast<QAbstractSpinBox*>(field->parentWidget()) &&
                   !qobject_cast<QComboBox*>(field->parentWidget())
               ? field
               : nullptr;
  };
  QPointer<QLineEdit> field = entry(QApplication::focusWidget());
  for (QLineEdit* c : w->findChildren<QLineEdit*>())
    if (!field) field = entry(c);
  if (!field) return {};
  const QString name = QString::fromLatin1(w->metaObject()->className());
  const QString fieldName = field->objectName();
  QPointer<QWidget> window = w;
  // A window put over it (a message, a picker) is counted and closed.
  QTimer over;
  QObject::connect(&over, &QTimer::timeout, [window] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != window) {
      ++messagesAsked;
      modal->close();
    }
  });
  over.start(20);
  w->activateWindow();
  field->setFocus(Qt::OtherFocusReason);
  QTest::keyClicks(field, u"?9"_s);
  const int before = messagesAsked;
  if (!window || !cancel || !cancel->isVisible() || !cancel->isEnabled()) return {};
  QTest::mouseClick(cancel, Qt::LeftButton);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  over.stop();
  if (messagesAsked != before) return {name + u"'s Cancel asks about "_s + fieldName};
  // A window closed by its Cancel is done with; one left open does not hold the field.
  if (window && window->isVisible() && field && field->hasFocus())
    return {name + u"'s Cancel gives the focus back to "_s + fieldName};
  return {};
}

// Watches the windows walked for as long as they stay open: one that grows or moves so that
// its frame leaves the screen's free area after it opened (content filled in, a table chosen)
// is written down, once for each window.
class ScreenWatch : public QObject {
 public:
  explicit ScreenWatch(QStringList& found) : found_(found) { qApp->installEventFilter(this); }
  ~ScreenWatch() override { qApp->removeEventFilter(this); }
  void watch(QWidget* w) { watched_.insert(w, w); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Resize && event->type() != QEvent::Move) return false;
    const auto at = watched_.constFind(watched);
    // Looked at once the window's move or resize is done, as the screen shows it.
    if (at != watched_.constEnd() && at.value())
      QTimer::singleShot(0, at.value(), [this, w = at.value()] { look(w); });
    return false;
  }

 private:
  void look(QWidget* w) {
    if (!w->isVisible()) return;
    const QString name = QString::fromLatin1(w->metaObject()->className());
    const QRect frame = frameOf(w);
    if (!w->isMaximized() && !freeArea().contains(frame) && !left_.contains(name)) {
      left_.insert(name);
      found_ << u"%1's frame goes to %2,%3 %4×%5 after it opened, off the screen"_s.arg(name)
                    .arg(frame.x())
                    .arg(frame.y())
                    .arg(frame.width())
                    .arg(frame.height());
    }
  }

  QStringList& found_;
  QHash<const QObject*, QPointer<QWidget>> watched_;
  QSet<QString> left_;
};

// A work window opened over the main window stands under its menu bar and toolbar, its frame
// and title bar counted, so that a click on a menu never lands in it (one too tall for the room
// there scrolls its content); and it is held in front of the main window (the main window's transient, or the transient of the
// window it belongs to), so that a click on the main window to reach a menu leaves it in view.
QStringList workWindowPlace(QWidget* w, QMainWindow* main) {
  if (!main || w == main || !main->isVisible() || qobject_cast<QMessageBox*>(w) || w->isMaximized() ||
      (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog))
    return {};
  QStringList found;
  const QString name = QString::fromLatin1(w->metaObject()->className());
  const int menusEnd = main->centralWidget()->mapToGlobal(QPoint(0, 0)).y();
  const QRect frame = w->geometry().marginsAdded(WindowFrameMargins(w));
  const int frameTop = frame.top();
  // Also a window too tall for the room under them: its content scrolls there.
  if (frameTop < menusEnd)
    found << u"%1's frame starts at y=%2, over the main window's menu bar and toolbar (they end at %3)"_s.arg(name)
                 .arg(frameTop)
                 .arg(menusEnd);
  if (!w->parentWidget() && (!w->windowHandle() || w->windowHandle()->transientParent() != main->windowHandle()))
    found << name + u" is not held in front of the main window"_s;
  return found;
}

// The windows walked, and what they break.
struct Walk {
  QSet<QString> seen;  // class names
  int windows = 0;
  QStringList found;
  ScreenWatch screen{found};
  QMainWindow* main = nullptr;
  void check(QWidget* w) {
    ++windows;
    screen.watch(w);
    seen.insert(QString::fromLatin1(w->metaObject()->className()));
    found << workWindowPlace(w, main);
    found << problems(w);
    found << boxesMovedByAppearing(w);
    found << cancelProblems(w);
  }
};

// An office with one file, its client, lawyer, creditor, debtor, principal, action and
// reminder, and the main window over it as the program shows it, every outside road
// recorded instead of taken.
class WindowRulesTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    test::OfficeTest::SetUp();
    context().login.WorkDate = QDate(2026, 12, 13);
    context().login.AimdaNum = context().login.AimdaNum2 = u"01"_s;
    framedMessages.clear();
    setMsgInterceptor([](const MsgRequest& r) {
      ++messagesAsked;
      if (r.prompt.startsWith(u"שגיאה מספר"_s) || r.prompt.startsWith(u"שגיאה מס'"_s)) framedMessages << r.prompt;
      return (r.style & 0xF) == msg::YesNo ? MsgNo : MsgCancel;
    });
    setEndProgramHook([] {});
  }
  void TearDown() override {
    closeAll();
    delete window_;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString& scheme : {u"https"_s, u"ftp"_s, u"file"_s}) QDesktopServices::unsetUrlHandler(scheme);
    setMsgInterceptor({});
    setEndProgramHook({});
    test::OfficeTest::TearDown();
  }
  void closeAll() {
    // The main window's menus are windows of their own, and stay with it.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != window_ && !qobject_cast<QMenu*>(w)) windows << w;
    for (const QPointer<QWidget>& w : windows)
      if (w) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QWidget>& w : windows)
      if (w && !w->parentWidget()) delete w.data();
  }

  void makeOffice() {
    // The bank's tables, which a bank file's windows read, as the bank set-up builds them.
    BuildBankNewTables(context().paths.MainMdbPath);
    BuildSogTik_Bank_WithKranot(context().paths.MainMdbPath);
    mainSql(
        u"INSERT INTO LAKOH (NUM, LNAME, FNAME, TEL1, CITY) VALUES ('000001','כהן','דוד','03-5551234','תל אביב')"_s);
    // The office's lawyer, under whose licence its requests are filed.
    mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME, Lisence) VALUES ('000001','לוי','דנה','12345')"_s);
    // The licence number mail is taken in by, and a mail file taken in and not looked at yet.
    kontSql(u"INSERT INTO INFORM (OD_NUM, NAME) VALUES ('12345','דנה לוי')"_s);
    kontSql(u"INSERT INTO HAK_F (NAME, LISHKA, MIS) VALUES ('12345','01','001')"_s);
    // A mail file waiting to be taken in (the one before it missing).
    const QString received = context().paths.KontDirPath + u"/Rcv"_s;
    QDir().mkpath(received);
    QFile waiting(received + u"/12345003.H01"_s);
    ASSERT_TRUE(waiting.open(QIODevice::WriteOnly));
    mainSql(
        u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TARKAB, TikHozlp, KISHOR, AodNum, SIMON1)"
        " VALUES ('000001','01','000001','2026-11-02','0112345678','24680001.H01','000001','0')"_s);
    // A judgment file beside the bill: its warning letter is the judgment's.
    mainSql(
        u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TARKAB, TikHozlp, AodNum, SIMON1)"
        " VALUES ('000002','03','000001','2026-11-05','0312345261','000001','0')"_s);
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000002','01','כהן','דוד')"_s);
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000002','01','אברהם','יוסי')"_s);
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000001','01','כהן','דוד')"_s);
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000001','01','ישראלי','משה')"_s);
    mainSql(
        u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SHTARNUM, SCHOM, TARSHTAR) VALUES"
        " ('000001','01','76',1234.5,'2026-10-01')"_s);
    mainSql(
        u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES ('000001','00001','100','2026-11-03',-250)"_s);
    // The file types the code tables join their actions to.
    mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('01','שטרות'), ('03','פסק דין')"_s);
    // Action codes of the bills' list with descriptions as long as they are kept.
    mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME, HOVA_ZCOT) VALUES ('01','100',?,'1')"_s,
            {u"הגשת בקשה לביצוע שטר בלשכה"_s});
    mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME, HOVA_ZCOT) VALUES ('01','101',?,'1')"_s,
            {u"תשלום אגרת פתיחה בהוצאה לפועל"_s});
    // The reminder fell due the day before the working date, so it is due whatever the clock
    // says (one due later today would wait for its hour).
    mainSql(
        u"INSERT INTO DIARY (NUM, TikNum, SOG, TAR, REM_TAR, REM_TIME, Simon1, AIMDA)"
        " VALUES (1,'000001','01','2026-12-12 13:22:00','2026-12-12','13:22','0','01')"_s);
  }

  // Shows the main window maximized, as the program does after the login.
  void showMainWindow() {
    for (const QString& scheme : {u"https"_s, u"ftp"_s, u"file"_s})
      QDesktopServices::setUrlHandler(scheme, &urls_, "open");
    ConnectWindowLinks();
    window_ = new MDIFormMain;
    MainCommands* commands = mainCommands(window_);
    commands->findProgram = [](const QString& name) { return u"/usr/bin/"_s + name; };
    commands->startProgram = [](const QString&, const QStringList&) {};
    commands->askPassword = [](const QString&, const QString&, bool* ok) {
      *ok = false;
      return QString();
    };
    window_->showMaximized();
    settle();
  }

  // Runs a step and checks every window it opens, modal ones as they come; the windows it
  // opened are handed back, still open.
  QList<QPointer<QWidget>> walkOpened(Walk& walk, const std::function<void()>& step) {
    const QList<QWidget*> before = shownWindows(window_);
    QTimer modals;
    QObject::connect(&modals, &QTimer::timeout, [&] {
      if (QPointer<QWidget> modal = QApplication::activeModalWidget()) {
        walk.check(modal);
        if (modal) modal->close();
      }
    });
    modals.start(20);
    step();
    settle();
    modals.stop();
    QList<QPointer<QWidget>> opened;
    for (QWidget* w : shownWindows(window_))
      if (!before.contains(w)) opened << w;
    for (const QPointer<QWidget>& w : opened)
      if (w && w->isVisible()) walk.check(w);
    return opened;
  }

  // The checks the main window runs a moment after it opens (the due reminders among them) run
  // now and the windows they open are checked, before the menus: the walk meets them where the
  // office does, never in the middle of another window's check.
  void walkStartChecks(Walk& walk) {
    walkOpened(walk, [this] {
      for (QTimer* timer : window_->findChildren<QTimer*>())
        if (timer->isSingleShot() && timer->isActive()) timer->start(0);
      ASSERT_TRUE(test::waitForTimers(window_));
    });
  }

  // A printed report's window, as the client's files report shows it for the office's client.
  void walkReport(Walk& walk) {
    FormIndexLakoh* search = FormIndexLakoh::OpenFromMain(window_, u"ReportTolLakoh"_s);
    ASSERT_NE(search, nullptr);
    search->Choose();
    auto* options = loadedForm<FormPreTikToLakoh>();
    ASSERT_NE(options, nullptr);
    const auto opened = walkOpened(walk, [options] { options->CmdOk->click(); });
    EXPECT_TRUE(std::any_of(opened.begin(), opened.end(),
                            [](const QPointer<QWidget>& w) { return qobject_cast<ReportPreview*>(w); }));
    closeAll();
  }

  // Runs each command of the menus and checks every window it opens.
  void walkMenus(Walk& walk) {
    for (const MenuItemDecl& item : mainMenuItems()) {
      QAction* action =
          item.kind == MenuKind::Command && item.command ? window_->menuAction(item.name) : nullptr;
      if (!action || !action->isEnabled()) continue;
      walkOpened(walk, [action] { action->trigger(); });
      closeAll();
    }
  }

  // Opens each document the forms window offers for each of the office's files, as the file
  // card's forms button does, and checks the windows on the way: a letter's options and the
  // letter, an execution request's questions and the request, every other request form.
  void walkDocuments(Walk& walk) {
    for (const QString& file : {u"000001"_s, u"000002"_s})
      for (int option = 0; option < 25; ++option) {
        auto* chooser = formInstance<FormTfasim>();
        chooser->OpenFor(window_, file);
        settle();
        if (!chooser->OptionTofis[option] || !chooser->OptionTofis[option]->isEnabled()) {
          closeAll();
          continue;
        }
        chooser->OptionTofis[option]->setChecked(true);
        for (const QPointer<QWidget>& w : walkOpened(walk, [view = chooser->CmdView] { view->click(); })) {
          QPushButton* next = nullptr;
          if (auto* options = qobject_cast<FormPreHatraa*>(w)) next = options->CmdNext;
          if (auto* options = qobject_cast<FormPreHatraaKatzov*>(w)) next = options->CmdNext;
          if (auto* questions = qobject_cast<FormMsira*>(w)) next = questions->CmdNext;
          if (next) walkOpened(walk, [next] { next->click(); });
        }
        closeAll();
      }
  }

  // The pickers the windows open from their "..." buttons, with rows to show: the action codes
  // of a new action of the bill file.
  void walkPickers(Walk& walk) {
    context().file.CurTikNum = u"000001"_s;
    context().file.CurSogTik = u"01"_s;
    auto* actions = formInstance<FormPeolot>();
    actions->OpenForNewAction(window_, u"01 - שטר"_s);
    settle();
    walkOpened(walk, [actions] { actions->ToolbarPeolaCode->click(); });
    EXPECT_TRUE(walk.seen.contains(u"gvia::FormSogPeola"_s)) << "the action codes' picker opens";
    closeAll();
  }

  // Each table of the code tables' editor and of the execution office's tables, as chosen in
  // their lists: every column in view, the window on the screen.
  void walkCodeTables(Walk& walk) {
    FormSogim* editor = ShowCodeTablesEditor(window_);
    settle();
    walk.screen.watch(editor);
    for (int table = 0; table < FormSogim::kTables; ++table) {
      editor->ComboTablesClick(table);
      settle();
      for (const QString& column : hiddenColumns(editor))
        walk.found << u"gvia::FormSogim (table %1)."_s.arg(table + 1) + column;
    }
    closeAll();
    FormTables* tables = ShowExecutionCodeTables();
    settle();
    walk.screen.watch(tables);
    for (int table = 0; table < FormTables::kTables; ++table) {
      tables->ComboTablesClick(table);
      settle();
      for (const QString& column : hiddenColumns(tables))
        walk.found << u"gvia::FormTables (table %1)."_s.arg(table + 1) + column;
    }
    closeAll();
  }

  // Opens a window the menus do not reach and checks it.
  template <class Form>
  void visit(Walk& walk) {
    if (walk.seen.contains(QString::fromLatin1(Form::staticMetaObject.className()))) return;
    QPointer<Form> form = new Form();
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    settle();
    if (form) walk.check(form);
    closeAll();
  }
  template <class... Forms>
  void walkOthers(Walk& walk) {
    (visit<Forms>(walk), ...);
  }

  // The dialogs that save and open files are Qt's own windows (a plain window manager offers
  // none of a desktop's): one opened on the office's folder, its folder box showing the path.
  void walkFileDialog(Walk& walk) {
    QFileDialog dialog(nullptr, u"שמירת קובץ"_s, context().paths.DataRootPath);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    settle();
    ++walk.windows;
    for (const QString& text : reversedTexts(&dialog))
      walk.found << u"QFileDialog."_s + text + u" out of its order"_s;
    dialog.close();
  }

  // Does `act` with the program's real message boxes, each answered by a click on its first
  // button as a person gives it on the X display; the texts answered.
  static QStringList answeringBoxesByClick(const std::function<void()>& act) {
    QStringList answered;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->windowHandle() || !box->windowHandle()->isExposed() || box->buttons().isEmpty())
        return;
      QAbstractButton* button = box->buttons().first();
      const QPoint at = button->mapToGlobal(button->rect().center());
      answered << box->text();
      test::WindowManagerDisplay::tool(u"xdotool"_s, {u"mousemove"_s, QString::number(at.x()),
                                                      QString::number(at.y()), u"click"_s, u"1"_s});
    });
    answer.start(200);
    setMsgInterceptor({});
    act();
    setMsgInterceptor([](const MsgRequest&) { return MsgCancel; });
    answer.stop();
    return answered;
  }

  MDIFormMain* window_ = nullptr;
  OutsideUrls urls_;
};

TEST_F(WindowRulesTest, EveryWindowOpensWholeOnTheScreenWithItsButtonsInViewAndReadsNumbersLeftToRight) {
  ASSERT_EQ(freeArea(), QRect(0, 0, 1280, 800)) << "the tests run on a 1280×800 screen";
  makeOffice();
  showMainWindow();
  Walk walk;
  walk.main = window_;
  walkStartChecks(walk);
  EXPECT_TRUE(walk.seen.contains(u"gvia::FormRemind"_s))
      << "the office's due reminder is shown as the main window opens";
  walkMenus(walk);
  const int fromMenus = walk.windows;
  walkDocuments(walk);
  const int fromDocuments = walk.windows - fromMenus;
  walkReport(walk);
  walkPickers(walk);
  walkCodeTables(walk);
  walkOthers<FormTQuery2, FormTfasim, FormAttachFiles, FormDoc, FormFormsRTF, FormRichTextMake, FormAiroa,
             FormConvert, FormCopyMdbData, FormFixDb, FormHakama, FormImportRashotShedor, FormLishkaZeroMail,
             FormMail, FormOldMail, FormZimrak, FormZimrakBadPeolot, FormAbout, FormAdminCode, FormAdminPass,
             FormAdv, FormAhozRebit, FormAhozimInTavla, FormAimdaAddUp, FormAimdot, FormBackup, FormBaloon,
             FormBuildProg, FormCalander, FormChangeData, FormChecks, FormChecksInTik, FormCode,
             FormCodePeola, FormDafHeshPneme, FormDelTikimPnemi, FormDiary, FormDiaryList, FormDohByTnhsh,
             FormFiles, FormFixProg, FormFixes, FormFolders, FormHalukaAuto, FormHiavim, FormHiavimInTik,
             FormIndexAdv, FormIndexDiary, FormIndexFiles, FormIndexHiavim, FormIndexLakoh, FormIndexZocim,
             FormKranot, FormKranotInTik, FormKranotKatzov, FormKranotKlali, FormKvoiem, FormLakoh,
             FormLakohot, FormLogo, FormMadadim, FormMeshkntaNekhes, FormMeshkntaShtar, FormMikudList,
             FormPeolot, FormPeolotInTik, FormPhoneBook, FormPreTikToLakoh, FormPrinterSet, FormPskDin,
             FormQuery2, FormRemind, FormReplaceTikimLakoh, FormSctPsk, FormSctShr, FormSetFolders,
             FormSherokh, FormSherokhHtml, FormSherokh_Index, FormSherokh_Save, FormSogBank, FormSogHoz,
             FormSogKeren, FormSogKerenKlali, FormSogMish, FormSogPeola, FormSogTik, FormSogTikMish,
             FormSogTvltBnk, FormSogim, FormSplash, FormSysInfo, FormTAB_DAT, FormTReminds, FormTReportTikim,
             FormTUserSetup, FormTables, FormTavlatBank, FormTikimToLakoh, FormPickTik, FormTransfare,
             FormIndexTFiles, FormIndexTFilesSimon, FormIndexTZocim, FormIndexTHiavim, FormTikIndex,
             FormUpTablesKontTV, FormUser, FormZocim, FormZocimInTik, FormAdminKont, FormAhoziRibit,
             FormArbBank, FormBankQuery, FormDafhishPrint, FormHatraaHtml, FormHtmlViewer, FormKranotTvea,
             FormPreLakohRprt, FormQuery1, FormQuery1Select, FormReportRemarks2, FormSogTikBank, FormTQuery1,
             FormT_TikimMotam2, FormYeshoiot>(walk);
  walkFileDialog(walk);
  std::cout << "windows walked: " << walk.windows << " (" << fromMenus
            << " from the main window and its menus, " << fromDocuments
            << " on the way to a file's documents), problems: " << walk.found.size() << std::endl;
  EXPECT_GT(fromMenus, 60);
  EXPECT_GT(fromDocuments, 40);
  EXPECT_TRUE(walk.found.isEmpty()) << walk.found.join(u"\n"_s).toStdString();
  EXPECT_TRUE(framedMessages.isEmpty()) << framedMessages.join(u"\n"_s).toStdString();
}

// The file window opened over the full-screen main window: its frame under the menu bar and
// the toolbar (a click on "שאילתא" reaches the menu), and a click on the bare main window to
// reach a menu leaves it open in front, the main window's transient. (Which window a window
// manager draws on top is its own: what the program asks of it is checked here.)
TEST_F(WindowRulesTest, AWorkWindowOpensUnderTheMenusAndStaysInFrontOfTheMainWindow) {
  makeOffice();
  showMainWindow();
  QPointer<FormFiles> files = FormFiles::OpenNewFile(window_);
  settle();
  ASSERT_TRUE(files && files->isVisible());
  EXPECT_EQ(workWindowPlace(files, window_), QStringList{});
  const QRect frame = files->geometry().marginsAdded(WindowFrameMargins(files));
  for (QWidget* bar : {static_cast<QWidget*>(window_->menuBar()), window_->findChild<QWidget*>(u"ToolbarMain"_s)}) {
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(frame.intersects(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())))
        << bar->objectName().toStdString() << " lies under the file window";
  }

  QTest::mouseClick(window_->centralWidget(), Qt::LeftButton, {}, QPoint(20, window_->centralWidget()->height() - 20));
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
  settle();
  ASSERT_TRUE(files && files->isVisible());
  EXPECT_EQ(files->windowHandle()->transientParent(), window_->windowHandle());
  EXPECT_EQ(files->geometry().marginsAdded(WindowFrameMargins(files)), frame);
}

// Under a window manager, on a desktop as an office has it: the work windows opened from the
// menus are the main window's transients for the window manager too, and a click on the bare
// main window (to reach a menu) raises it without hiding them; a report made from an options
// window stands in front of that window. Run on an X display with openbox, started for it.
TEST_F(WindowRulesTest, WorkWindowsStayInFrontOfTheMainWindowUnderAWindowManager) {
  using test::WindowManagerDisplay;
  if (WindowManagerDisplay::ranCurrentTestOnIt()) return;
  const auto id = [](const QWidget* w) { return u"0x"_s + QString::number(w->winId(), 16); };
  const auto property = [](const QStringList& arguments) {
    return WindowManagerDisplay::windowIds(WindowManagerDisplay::tool(u"xprop"_s, arguments));
  };
  const auto stacking = [&] { return property({u"-root"_s, u"_NET_CLIENT_LIST_STACKING"_s}); };
  const auto name = [](const QWidget* w) { return QString::fromLatin1(w->metaObject()->className()); };
  makeOffice();
  showMainWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
  // The file window, the client index and the file card, from their menus.
  QList<QWidget*> work;
  for (const auto& [item, window] : {std::pair{u"NewFile"_s, "gvia::FormFiles"}, std::pair{u"Client"_s, "gvia::FormLakohot"},
                                     std::pair{u"Query2"_s, "gvia::FormQuery2"}}) {
    QAction* action = window_->menuAction(item);
    ASSERT_NE(action, nullptr) << item.toStdString();
    action->trigger();
    settle();
    for (QWidget* w : shownWindows(window_))
      if (QLatin1String(w->metaObject()->className()) == QLatin1String(window)) work << w;
  }
  ASSERT_EQ(work.size(), 3);
  for (QWidget* w : work) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w)) << name(w).toStdString();
    const bool held = QTest::qWaitFor([&] { return property({u"-id"_s, id(w), u"WM_TRANSIENT_FOR"_s}) ==
                                                   QList<quint64>{window_->winId()}; },
                                      5000);
    EXPECT_TRUE(held) << name(w).toStdString() << ": "
                      << WindowManagerDisplay::tool(u"xprop"_s, {u"-id"_s, id(w), u"WM_TRANSIENT_FOR"_s})
                             .trimmed()
                             .toStdString();
  }

  // A click, as a person gives it, on a bare place of the main window that no work window covers.
  const auto bare = [&](const QList<QWidget*>& over) -> std::optional<QPoint> {
    QWidget* area = window_->centralWidget();
    for (const QPoint& corner : {QPoint(20, area->height() - 20), QPoint(area->width() - 20, area->height() - 20),
                                 QPoint(20, 20), QPoint(area->width() - 20, 20)}) {
      const QPoint at = area->mapToGlobal(corner);
      if (std::none_of(over.begin(), over.end(), [&](QWidget* w) { return w->frameGeometry().contains(at); }))
        return at;
    }
    return std::nullopt;
  };
  const auto clickAndWait = [&](const QPoint& at, const QWidget* activated) {
    WindowManagerDisplay::tool(u"xdotool"_s, {u"mousemove"_s, QString::number(at.x()), QString::number(at.y()),
                                              u"click"_s, u"1"_s});
    // The window manager answers the click in its own time: on a loaded machine more than five
    // seconds went by (the wait ends as soon as the window is active).
    return QTest::qWaitFor([&] { return property({u"-root"_s, u"_NET_ACTIVE_WINDOW"_s}) ==
                                        QList<quint64>{activated->winId()}; },
                           30000);
  };
  const std::optional<QPoint> at = bare(work);
  ASSERT_TRUE(at.has_value());
  ASSERT_TRUE(clickAndWait(*at, window_)) << "the click did not reach the main window";
  QTest::qWait(200);
  const QList<quint64> order = stacking();
  ASSERT_TRUE(order.contains(window_->winId()));
  for (QWidget* w : work)
    EXPECT_GT(order.indexOf(w->winId()), order.indexOf(window_->winId()))
        << "the main window stands over " << name(w).toStdString() << " after a click on it";
  closeAll();
  settle();

  // The client's files report, made from its options window: in front of it, also after the
  // office has answered the notice of what the revalued figures lack (a judgment's interest
  // before the rate table's first rate), a real message box answered by a click on its button.
  mainSql(
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN) VALUES ('000002','01',250,'2020-01-01','01')"_s);
  FormIndexLakoh* search = FormIndexLakoh::OpenFromMain(window_, u"ReportTolLakoh"_s);
  ASSERT_NE(search, nullptr);
  search->Choose();
  QPointer<FormPreTikToLakoh> options = loadedForm<FormPreTikToLakoh>();
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
  const QStringList answered = answeringBoxesByClick([&] { options->CmdOk->click(); });
  settle();
  EXPECT_FALSE(answered.isEmpty()) << "the revalued figures lack their price index, and the office is told so";
  QPointer<ReportPreview> report;
  for (QWidget* w : shownWindows(window_))
    if (auto* preview = qobject_cast<ReportPreview*>(w)) report = preview;
  ASSERT_TRUE(report);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(report));
  QTest::qWait(300);
  const QList<quint64> reportOrder = stacking();
  EXPECT_GT(reportOrder.indexOf(report->winId()), reportOrder.indexOf(options->winId()))
      << "the options window stands over the report it made";
  // And a click on the main window leaves both in front of it.
  const std::optional<QPoint> free = bare({options, report});
  ASSERT_TRUE(free.has_value());
  ASSERT_TRUE(clickAndWait(*free, window_));
  QTest::qWait(200);
  const QList<quint64> after = stacking();
  for (QWidget* w : {static_cast<QWidget*>(options), static_cast<QWidget*>(report)})
    EXPECT_GT(after.indexOf(w->winId()), after.indexOf(window_->winId()))
        << "the main window stands over " << name(w).toStdString() << " after a click on it";
}

// Under a window manager: a window that tells a notice as it opens another tells it before the
// other stands in front, so that the answer does not bring the asking window back over the new
// one. The bills execution request, whose court interest runs from before the rate table's first
// rate, opened from the forms chooser through its questions: the request stands over the chooser
// once the notice is answered.
TEST_F(WindowRulesTest, AWindowOpenedWithANoticeStandsInFrontOnceTheNoticeIsAnsweredUnderAWindowManager) {
  using test::WindowManagerDisplay;
  if (WindowManagerDisplay::ranCurrentTestOnIt()) return;
  const auto stacking = [] {
    return WindowManagerDisplay::windowIds(
        WindowManagerDisplay::tool(u"xprop"_s, {u"-root"_s, u"_NET_CLIENT_LIST_STACKING"_s}));
  };
  makeOffice();
  mainSql(
      u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SHTARNUM, SCHOM, TARSHTAR) VALUES ('000001','02','77',250,'2020-01-01')"_s);
  showMainWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
  auto* chooser = formInstance<FormTfasim>();
  chooser->OpenFor(window_, u"000001"_s);
  settle();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(chooser));
  ASSERT_TRUE(chooser->OptionTofis[1] && chooser->OptionTofis[1]->isEnabled());
  QTest::mouseClick(chooser->OptionTofis[1], Qt::LeftButton);
  QTest::mouseClick(chooser->CmdView, Qt::LeftButton);
  settle();
  QPointer<FormMsira> questions = loadedForm<FormMsira>();
  ASSERT_TRUE(questions && questions->isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(questions));
  const QStringList answered =
      answeringBoxesByClick([&] { QTest::mouseClick(questions->CmdNext, Qt::LeftButton); });
  settle();
  EXPECT_FALSE(answered.isEmpty()) << "the request's sums lack their rates, and the office is told so";
  QPointer<FormTofis_BT_SHTR> request = loadedForm<FormTofis_BT_SHTR>();
  ASSERT_TRUE(request && request->isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(request));
  QTest::qWait(300);
  const QList<quint64> order = stacking();
  ASSERT_TRUE(order.contains(request->winId()) && order.contains(chooser->winId()));
  EXPECT_GT(order.indexOf(request->winId()), order.indexOf(chooser->winId()))
      << "the forms chooser stands over the request it opened";
}

// The tall windows whose content scrolls in any case, or whose grids and page shrink, open under
// the main window's menu bar and toolbar as every work window does: the debtor window of a
// file's steps, the file card, the request forms window and the request pages it shows, each
// opened as the office opens them; a button in a window that scrolls is never cut at the edge of
// its scrolling area.
TEST_F(WindowRulesTest, TallWindowsThatScrollOpenUnderTheMenus) {
  makeOffice();
  showMainWindow();
  Walk walk;
  walk.main = window_;
  context().file.CurTikNum = u"000002"_s;
  context().file.CurSogTik = u"03"_s;
  walkOpened(walk, [this] { window_->menuAction(u"Query2"_s)->trigger(); });
  closeAll();
  ASSERT_TRUE(FormFiles::OpenExistingFile(window_));
  settle();
  walkOpened(walk, [this] {
    loadedForm<FormFiles>()->stepButton(u"hiavim"_s)->trigger();
    settle();
    // The debtor window for a new debtor of the file: its content fits the room under the menus,
    // and every button of it shows whole without scrolling.
    QPointer<FormHiavim> debtor = loadedForm<FormHiavim>();
    ASSERT_TRUE(debtor && debtor->isVisible());
    EXPECT_EQ(debtor->findChild<QScrollArea*>(u"WindowScroll"_s), nullptr)
        << "the debtor window scrolls at " << debtor->width() << "×" << debtor->height();
    for (QAbstractButton* button : debtor->findChildren<QAbstractButton*>())
      if (button->isVisibleTo(debtor)) {
        EXPECT_EQ(inView(button, debtor).size(), button->size()) << button->objectName().toStdString();
      }
  });
  closeAll();
  // The forms window as the file card's forms button opens it on the file.
  QPointer<FormTfasim> forms = formInstance<FormTfasim>();
  forms->OpenFor(window_, u"000002"_s);
  settle();
  // Every document it shows: the request pages, and the letters and requests on their way.
  for (int option = 0; option < 25; ++option) {
    if (!forms->OptionTofis[option] || !forms->OptionTofis[option]->isEnabled()) continue;
    forms->OptionTofis[option]->setChecked(true);
    for (const QPointer<QWidget>& w : walkOpened(walk, [view = forms->CmdView] { view->click(); }))
      if (w && w != forms) w->close();
    settle();
    ASSERT_TRUE(forms);
  }
  // Checked last: the check presses its "ביטול".
  walk.check(forms);
  for (const QString& window : {u"gvia::FormQuery2"_s, u"gvia::FormHiavim"_s, u"gvia::FormTfasim"_s,
                                u"gvia::FormTofisZoci3"_s})
    EXPECT_TRUE(walk.seen.contains(window)) << window.toStdString() << " was not opened";
  QStringList misplaced;
  for (const QString& problem : walk.found)
    if (problem.contains(u"over the main window's menu bar"_s) || problem.contains(u"cut at the edge"_s))
      misplaced << problem;
  EXPECT_TRUE(misplaced.isEmpty()) << misplaced.join(u"\n"_s).toStdString();
}

TEST_F(WindowRulesTest, FileNamesPathsAndAddressesInHebrewTextReadInOrderInEveryKindOfBox) {
  // The texts where the bidirectional rules reorder a stretch: a file name after Hebrew, a path
  // and an address at the end of a sentence, in a label, a combo box (and its list), a button,
  // a check box, a text box, a link and a grid.
  const QStringList texts{u"קובץ 24680001.H01 נקלט"_s, u"הגיבוי נשמר בתיקייה /home/office/Gvia/"_s,
                          u"אתר הבית: https://www.gvia.co.il/"_s};
  // A text box holds one value: a file name, a path or an address alone.
  const QStringList values{u"24680001.H01"_s, u"/home/office/Gvia/"_s, u"https://www.gvia.co.il/"_s};
  QWidget window;
  window.setObjectName(u"MixedTexts"_s);
  auto* layout = new QVBoxLayout(&window);
  for (const QString& text : texts) {
    layout->addWidget(new QLabel(text));
    layout->addWidget(new QPushButton(text));
    layout->addWidget(new QRadioButton(text));
  }
  auto* link = new QLabel(u"<a href=\"https://www.gvia.co.il/\">%1</a>"_s.arg(IsolateLeftToRight(texts[2])));
  layout->addWidget(link);
  auto* combo = new QComboBox;
  combo->addItems(texts);
  layout->addWidget(combo);
  auto* grid = new QTableView;
  grid->setModel(new QStringListModel(texts, grid));
  grid->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(grid);
  for (const QString& value : values) layout->addWidget(new QLineEdit(value));
  auto* editable = new QComboBox;
  editable->setEditable(true);
  editable->addItems(values);
  layout->addWidget(editable);
  // Filled after the window opened, as a folder chosen in a dialog.
  auto* later = new QLineEdit;
  layout->addWidget(later);
  window.show();
  settle();
  later->setText(values[1]);
  const QStringList found = reversedTexts(&window);
  EXPECT_TRUE(found.isEmpty()) << found.join(u"\n"_s).toStdString();
}

TEST_F(WindowRulesTest, ATallWindowScrollsInsideAndAWindowComesBackWhereItWasLeft) {
  // A window whose controls cannot shrink to the screen keeps them all, scrolling inside.
  auto* tall = new QWidget;
  tall->setObjectName(u"TallWindow"_s);
  auto* layout = new QVBoxLayout(tall);
  auto* last = new QLineEdit(tall);
  for (int i = 0; i < 60; ++i) layout->addWidget(new QLineEdit(tall));
  layout->addWidget(last);
  tall->move(-500, -300);  // left above and beside the screen
  tall->show();
  QApplication::processEvents();
  const QRect area = WindowArea(tall);
  EXPECT_LE(tall->height(), area.height());
  EXPECT_TRUE(area.contains(tall->frameGeometry().topLeft()));
  EXPECT_TRUE(tall->isAncestorOf(last));
  EXPECT_NE(tall->findChild<QWidget*>(u"WindowScroll"_s), nullptr);
  tall->resize(300, 200);
  tall->move(area.topLeft() + QPoint(40, 30));
  const QRect left(tall->pos(), tall->size());
  tall->close();
  delete tall;

  // The next one of the same window opens with the size and place it was left with.
  auto* again = new QWidget;
  again->setObjectName(u"TallWindow"_s);
  again->show();
  QApplication::processEvents();
  EXPECT_EQ(again->size(), left.size());
  EXPECT_EQ(again->pos(), left.topLeft());
  delete again;
}

}  // namespace
}  // namespace gvia

#include "WindowRulesTest.moc"
