/*
 * Builds the office's paths from one root and decides which AppContext the program sees. A lookup
 * through current() gives the context installed last, or a default one created on first use when
 * none is installed. ScopedContext installs its own and puts back the pointer it found, so nested
 * scopes must end in the reverse order of their start.
 */
#include "core/context/AppContext.h"

namespace gvia {

namespace {
AppContext& defaultContext() {
  static AppContext context;
  return context;
}
AppContext* currentContext = nullptr;
}  // namespace

// The pieces are joined with no separator added: "D:/Office/" gives "D:/Office/Main/Main.db", but
// "D:/Office" would give "D:/OfficeMain/Main.db".
void Paths::SetDataPaths(const QString& root) {
  DataRootPath = root;
  MainMdbPath = root + QStringLiteral("Main/Main.db");
  MainDirPath = root + QStringLiteral("Main");
  ArbBnkMdbPath = root + QStringLiteral("Main/ARBBNK.db");
  AdvBankMdbPath = root + QStringLiteral("Main/ADV_BANK.db");
  MadadMdbPath = root + QStringLiteral("Main/MADAD.db");
  Main2MdbPath = root + QStringLiteral("Main/Main2.db");
  KontMdbPath = root + QStringLiteral("Kont/Kont.db");
  KontDirPath = root + QStringLiteral("Kont");
  KontTvMdbPath = root + QStringLiteral("Kont/KONT_TV.db");
  SolmitDirPath = root + QStringLiteral("Solmit");
  DocumentsPath = MainDirPath + QStringLiteral("/Documents");
}

AppContext& AppContext::current() {
  return currentContext ? *currentContext : defaultContext();
}

void AppContext::setCurrent(AppContext* context) { currentContext = context; }

ScopedContext::ScopedContext() : previous_(currentContext) { currentContext = &context_; }

ScopedContext::~ScopedContext() { currentContext = previous_; }

}  // namespace gvia
