#pragma once

#include "schema/fixes/FixRunner.h"

namespace gvia {

// The system-check notices of a fix pass, as right-to-left message boxes.
void ShowFixStartNotice();
void ShowFixEndNotice();

class FixNoticeBoxes : public FixNotices {
 public:
  void ShowFixStartNotice() override { gvia::ShowFixStartNotice(); }
  void ShowFixEndNotice() override { gvia::ShowFixEndNotice(); }
  // A plain box with an OK button.
  void ShowFixMessage(const QString& text) override;
  // Shows the refresh window and starts it.
  KontTvRefreshResult RefreshKontTv() override;
};

}  // namespace gvia
