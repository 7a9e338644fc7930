#pragma once

#include <QStringList>
#include <functional>

#include "schema/fixes/FixRunner.h"

namespace gvia {

// The system-check notices of a fix pass, as right-to-left message boxes.
void ShowFixStartNotice();
// The end notice; `done` adds a line for each thing the run did, under the notice.
void ShowFixEndNotice(const QStringList& done = {});

class FixNoticeBoxes : public FixNotices {
 public:
  void ShowFixStartNotice() override { gvia::ShowFixStartNotice(); }
  void ShowFixEndNotice() override { gvia::ShowFixEndNotice(); }
  // A plain box with an OK button.
  void ShowFixMessage(const QString& text) override;
  // Shows the refresh window and starts it; until the window has registered itself the
  // tables are copied without one.
  KontTvRefreshResult RefreshKontTv() override;

  // The code-table refresh window registers here, when the program starts, how it is shown and
  // started and what it copied.
  using RefreshWindow = std::function<KontTvRefreshResult()>;
  static RefreshWindow& refreshWindow();
};

}  // namespace gvia
