#include "filecard/ui/FileCardRegistration.h"

#include <QTabWidget>
#include <QTableView>

#include "core/context/AppContext.h"
#include "core/data/Recordset.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/WindowRegistry.h"
#include "filecard/ui/FormQuery2.h"

namespace gvia {

using namespace Qt::StringLiterals;

void RegisterFileCardWindows() {
  // The card: "main" is the main menu's card of the current (or last) file, where a file of
  // type "00" opens the file form instead; otherwise the card of CurTikNum, without
  // revaluation, returning to the caller; "action" then shows its actions with the one whose
  // NUMINTIK is the text chosen.
  RegisterForm<FormQuery2>(u"FormQuery2"_s, [](const WindowRequest& r) -> QWidget* {
    if (r.mode == u"main"_s) {
      switch (OpenFileCardFromMain(r.caller)) {
        case MainCardOpen::Opened:
          return loadedForm<FormQuery2>();
        case MainCardOpen::TypeZero:
          return WindowRegistry::open(u"FormFiles"_s, r.caller);
        case MainCardOpen::NoFiles:
          return nullptr;
      }
      return nullptr;
    }
    FormQuery2* card = formInstance<FormQuery2>();
    card->PvsForm = r.caller;
    card->show();
    card->Fill_Query(false);
    ShowWindow(card);
    if (r.mode == u"action"_s) {
      card->SSTabQuery->setCurrentIndex(3);
      if (r.text.isEmpty()) return card;
      const QString tik = ctx().file.CurTikNum;
      for (int row = 0; row < card->DataPeolot->rowCount(); ++row) {
        const Recordset& action = card->DataPeolot->recordsetAt(row);
        if (action.text(u"TIKNUM"_s) == tik && action.text(u"NUMINTIK"_s) == r.text) {
          card->DBGridPeolot->selectRow(row);
          break;
        }
      }
    }
    return card;
  });
}

}  // namespace gvia
