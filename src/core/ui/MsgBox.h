#pragma once

#include <QString>
#include <functional>

namespace gvia {

// Answers of a message box.
enum MsgAnswer { MsgOk = 1, MsgCancel = 2, MsgAbort = 3, MsgRetry = 4, MsgIgnore = 5, MsgYes = 6, MsgNo = 7 };

// Style bits of a message box: buttons in the low bits, then the icon, the default button
// and the right-aligned, right-to-left reading bits.
namespace msg {
constexpr int OkOnly = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5;
constexpr int Critical = 16, Question = 32, Exclamation = 48, Information = 64;
constexpr int DefaultButton2 = 0x100, DefaultButton3 = 0x200;
constexpr int RightAlign = 0x80000, RtlReading = 0x100000, Rtl = RightAlign | RtlReading;
}  // namespace msg

struct MsgRequest {
  QString prompt;
  int style = 0;
  QString title;
};

// Shows a modal message box and returns the answer. An empty title shows the application's.
int MsgBox(const QString& prompt, int style = msg::OkOnly, const QString& title = {});

// Shows the box staged in the context (MsgPrompt, MsgButtons, MsgTitle).
int ShowStagedMsg();

// Sets MsgPrompt, MsgButtons and MsgTitle and shows the box at once.
int StageAndShowMsg(const QString& prompt, int style, const QString& title);

// A notice, right aligned and right to left: MsgButtons becomes style + 0x180000.
void MsgRtl(const QString& prompt, const QString& title, int style);

// Tests answer boxes without showing them. The interceptor sees every box and returns the
// answer; an empty function restores the real boxes.
using MsgInterceptor = std::function<int(const MsgRequest&)>;
void setMsgInterceptor(MsgInterceptor interceptor);

}  // namespace gvia
