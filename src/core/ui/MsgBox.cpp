#include "core/ui/MsgBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "core/context/AppContext.h"
#include "core/text/ReadingOrder.h"
#include "core/ui/WindowRegistry.h"

namespace gvia {

namespace {

MsgInterceptor& interceptor() {
  static MsgInterceptor current;
  return current;
}

struct ButtonSpec {
  QMessageBox::StandardButton button;
  int answer;
};

QList<ButtonSpec> buttonsFor(int style) {
  switch (style & 0x7) {
    case msg::OkCancel: return {{QMessageBox::Ok, MsgOk}, {QMessageBox::Cancel, MsgCancel}};
    case msg::AbortRetryIgnore:
      return {{QMessageBox::Abort, MsgAbort}, {QMessageBox::Retry, MsgRetry}, {QMessageBox::Ignore, MsgIgnore}};
    case msg::YesNoCancel:
      return {{QMessageBox::Yes, MsgYes}, {QMessageBox::No, MsgNo}, {QMessageBox::Cancel, MsgCancel}};
    case msg::YesNo: return {{QMessageBox::Yes, MsgYes}, {QMessageBox::No, MsgNo}};
    case msg::RetryCancel: return {{QMessageBox::Retry, MsgRetry}, {QMessageBox::Cancel, MsgCancel}};
    default: return {{QMessageBox::Ok, MsgOk}};
  }
}

// A path (a left-to-right stretch with a slash) stands whole on its line as far as the box
// is wide: the box wraps a long message between words, and would otherwise break a path after
// one of its slashes or at a blank in a folder's name, its end on the next line. A word joiner
// (U+2060) after each of its separators and a no-break space for each blank leave no place to
// break it.
QString keepPathsWhole(const QString& text) {
  QString out;
  qsizetype at = 0;
  for (const TextRun& run : LeftToRightRuns(text)) {
    const QStringView part = QStringView(text).mid(run.start, run.length);
    out += QStringView(text).mid(at, run.start - at);
    if (part.contains(u'/') || part.contains(u'\\')) {
      for (const QChar c : part) {
        if (c == u' ') {
          out += QChar(QChar::Nbsp);
          continue;
        }
        out += c;
        if (!c.isLetterOrNumber()) out += QChar(0x2060);
      }
    } else {
      out += part;
    }
    at = run.start + run.length;
  }
  out += QStringView(text).mid(at);
  return out;
}

}  // namespace

int MsgBox(const QString& prompt, int style, const QString& title) {
  MsgRequest request{prompt, style, title};
  if (interceptor()) return interceptor()(request);

  const QPointer<QWidget> owner = QuestionOwner();
  QMessageBox box(owner);
  box.setWindowTitle(title.isEmpty() ? QApplication::applicationDisplayName() : title);
  // Paths, file names and numbers inside the Hebrew text keep their own order, and a path
  // keeps its line.
  box.setText(keepPathsWhole(IsolateLeftToRight(prompt)));
  box.setTextFormat(Qt::PlainText);
  switch (style & 0x70) {
    case msg::Critical: box.setIcon(QMessageBox::Critical); break;
    case msg::Question: box.setIcon(QMessageBox::Question); break;
    case msg::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case msg::Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
  }
  // The whole application reads right to left; a plain notice without the reading bits
  // still shows in the application's direction, as the desktop does.
  box.setLayoutDirection((style & msg::RtlReading) ? Qt::RightToLeft : QApplication::layoutDirection());
  const QList<ButtonSpec> buttons = buttonsFor(style);
  QMessageBox::StandardButtons standard;
  for (const ButtonSpec& b : buttons) standard |= b.button;
  box.setStandardButtons(standard);
  int defaultIndex = 0;
  if (style & msg::DefaultButton2) defaultIndex = 1;
  if (style & msg::DefaultButton3) defaultIndex = 2;
  if (defaultIndex < buttons.size()) box.setDefaultButton(buttons.at(defaultIndex).button);
  const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
  ReturnToWindow(owner);
  for (const ButtonSpec& b : buttons)
    if (b.button == clicked) return b.answer;
  // Closing the box answers as its cancel or its only button.
  for (const ButtonSpec& b : buttons)
    if (b.answer == MsgCancel) return MsgCancel;
  return buttons.size() == 1 ? buttons.first().answer : MsgCancel;
}

int ShowStagedMsg() {
  const MsgStaging& staged = ctx().msg;
  return MsgBox(staged.MsgPrompt.toString(), staged.MsgButtons, staged.MsgTitle);
}

int StageAndShowMsg(const QString& prompt, int style, const QString& title) {
  MsgStaging& staged = ctx().msg;
  staged.MsgPrompt = prompt;
  staged.MsgButtons = style;
  staged.MsgTitle = title;
  return ShowStagedMsg();
}

void MsgRtl(const QString& prompt, const QString& title, int style) {
  StageAndShowMsg(prompt, style + msg::Rtl, title);
}

void setMsgInterceptor(MsgInterceptor replacement) { interceptor() = std::move(replacement); }

}  // namespace gvia
