/*
 * Fills the hooks through which windows open one another, so the code that calls a hook need not
 * include the window behind it. The hooks set here are lambdas: each looks up its window and reads
 * the current paths when it is called, not when it is joined. The remaining hooks are joined by
 * the Connect functions called at the end.
 */
#include "shell/ui/WindowLinks.h"

#include <QLabel>
#include <QLineEdit>

#include "actions/ui/FormPeolot.h"
#include "bank/leumi/ui/BankWindows.h"
#include "clients/PersonRecords.h"
#include "clients/ui/FormAdv.h"
#include "clients/ui/FormIndexAdv.h"
#include "clients/ui/FormIndexLakoh.h"
#include "clients/ui/FormLakoh.h"
#include "comm/card/ui/FormTQuery2.h"
#include "comm/mail/ui/FormMail.h"
#include "conversion/ui/FormConvert.h"
#include "core/context/AppContext.h"
#include "diary/ui/DiaryWindows.h"
#include "filecard/ui/FormQuery2.h"
#include "finance/ui/FinanceWindows.h"
#include "parties/ui/PartyWindows.h"
#include "forms/requests/ui/FormTfasim.h"
#include "core/ui/FormInstance.h"
#include "core/ui/Pickers.h"
#include "files/ui/FileLinks.h"
#include "schema/ui/FormFixProg.h"
#include "shell/ui/FormAdminPass.h"
#include "shell/ui/FormTUserSetup.h"
#include "shell/ui/MainCommands.h"

namespace gvia {

using namespace Qt::StringLiterals;

void ConnectWindowLinks() {
  FileLinks& files = fileLinks();
  files.openClientIndex = [](QWidget* caller, QLineEdit* box, QLabel* label) {
    OpenPersonIndex(caller, formInstance<FormIndexLakoh>(), u"LAKOH"_s, box, label, u"לקוחות"_s);
  };
  files.openLawyerIndex = [](QWidget* caller, QLineEdit* box, QLabel* label) {
    OpenPersonIndex(caller, formInstance<FormIndexAdv>(), u"ADVOCATE"_s, box, label, u"עורכי דין"_s);
  };
  // With no box or label to hand over, this hook leaves the table name in the shared ctx().pick
  // and the caller in PvsForm. Both are set before the index is shown, so it opens already knowing
  // whom it serves.
  files.chooseClient = [](QWidget* caller) {
    FormIndexLakoh* index = formInstance<FormIndexLakoh>();
    ctx().pick.LakohTableName = u"LAKOH"_s;
    index->PvsForm = caller;
    index->show();
    index->raise();
    index->activateWindow();
    index->focusSearchKey();
  };
  // The last argument, a bool, is ignored. The entry window is passed as a lambda, so
  // OpenPersonEntryToAdd decides when to ask for it.
  files.addClient = [](QWidget* caller, QLineEdit* box, QLabel* label, const QString& number, bool) {
    OpenPersonEntryToAdd(caller, box, label, PickTable{ctx().paths.MainMdbPath, u"LAKOH"_s}, number,
                         [] { return formInstance<FormLakoh>(); });
  };
  files.nextClientNumber = [] { return NextLakohNum(ctx().paths.MainMdbPath); };
  files.addLawyer = [](QWidget* caller, QLineEdit* box, QLabel* label, const QString& number) {
    OpenPersonEntryToAdd(caller, box, label, PickTable{ctx().paths.MainMdbPath, u"ADVOCATE"_s}, number,
                         [] { return formInstance<FormAdv>(); });
  };
  // The call returns the stored hook by reference, so the assignment replaces it for later
  // callers.
  FormFixProg::openTextWorkbench() = [] { MainCommands::showWindow(formInstance<FormConvert>()); };
  // The mail intake without a licence number opens the communication user window, behind
  // the administrator gate as from its menu.
  FormMail::openLawyerSetup() = [] { FormAdminPass::Guard(formInstance<FormTUserSetup>(), true); };
  ConnectFileCard();
  ConnectTikCard();
  ConnectDiaryWindows();
  ConnectActionWindows();
  ConnectFinanceWindows();
  ConnectBankWindows();
  ConnectPartyWindows();
  ConnectRequestFormWindows();
}

}  // namespace gvia
