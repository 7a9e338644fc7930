#pragma once

#include <QString>

#include "schema/builders/KontTvRefresh.h"
#include "schema/fixes/FixList.h"

namespace gvia {

// What the windows supply to a pass: its two notices, the messages a fix shows and the
// code-table refresh window. A pass run without a window passes silent ones.
class FixNotices {
 public:
  virtual ~FixNotices() = default;
  // After the first pending fix of the pass has been carried out.
  virtual void ShowFixStartNotice() = 0;
  // After a pass that met pending fixes and ended without error.
  virtual void ShowFixEndNotice() = 0;
  // A plain notice of a fix (OK button only).
  virtual void ShowFixMessage(const QString& text) { (void)text; }
  // Copies the eight code tables from KONT_TV.db into the communication database. The
  // windows show the refresh form while it copies; without a window it copies silently.
  virtual KontTvRefreshResult RefreshKontTv() { return RefreshKontTvTables(); }
};

// Notices that show nothing.
class SilentFixNotices : public FixNotices {
 public:
  void ShowFixStartNotice() override {}
  void ShowFixEndNotice() override {}
};

// One pass over the numbers 1 to 99 of a list: the registry is created when missing, and
// every fix it does not show done is carried out in ascending order. An error ends the
// pass at its number (the fixes above it wait for the next pass), shows no end notice and
// reaches the caller.
void runFixes(const FixList& list, FixNotices& notices);

// The notices of the pass in progress; silent ones outside a pass.
FixNotices& currentFixNotices();

void RunMainFixes(FixNotices& notices);
void RunKontFixes(FixNotices& notices);
void RunLocalFixes(FixNotices& notices);

}  // namespace gvia
