/*
 * Joins the bank windows to the rest of the program. It builds their read-only grids, takes a
 * click on a bank file to the card of its internal file, and adds a step to the guided file entry.
 * The current file number and type are shared through ctx(): the jump writes the number, and the
 * guided step reads both when it runs.
 */
#include "bank/leumi/ui/BankWindows.h"

#include <QHeaderView>
#include <QTableView>
#include <QWidget>

#include "bank/leumi/ui/FormSogTikBank.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/errors/GviaError.h"
#include "core/input/NumberText.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowRegistry.h"
#include "files/ui/FileLinks.h"

namespace gvia {

using namespace Qt::StringLiterals;

QTableView* readOnlyGrid(const QString& name, RecordsetModel* model, QWidget* parent) {
  auto* view = named(new QTableView(parent), name);
  view->setModel(model);
  SetUpReadOnlyGrid(view);
  view->horizontalHeader()->setStretchLastSection(true);
  return view;
}

void OpenInternalFileOfBankFile(QWidget* caller, const QString& tikNum) {
  QString found;
  try {
    const Database db = Database::open(ctx().paths.MainMdbPath);
    if (db.scalar(u"SELECT count(*) FROM TIKIM"_s).toInt() == 0) return;
    found = db.scalar(u"SELECT TikNum FROM TIKIM WHERE TikNum = ? LIMIT 1"_s, {tikNum}).toString();
  } catch (const GviaError& e) {
    ReportError(e);
    // Without this return a failed read would go on with found still empty and tell the user that
    // the file was not transferred.
    return;
  }
  if (found.isEmpty()) {
    MsgBox(u"לתיק בנק זה לא קיים תיק פנימי, תדאג להעביר אותו !"_s);
    return;
  }
  // The shared current file is replaced before the window opens, and nothing here puts the old one
  // back.
  ctx().file.CurTikNum = found;
  WindowRegistry::open(u"FormQuery2"_s, caller);
}

void ConnectBankWindows() {
  // The type is read from ctx() at each call, so one connection made beforehand follows whichever
  // file is current.
  const auto bankFile = [] { return int(leadingValue(ctx().file.CurSogTik)) == 77; };
  AddGuidedSteps([bankFile](const QString& tag) { return tag == u"pskdin"_s && bankFile(); },
                 [](QWidget*, const QString&, const QString&, const QString&) {
                   formInstance<FormSogTikBank>()->OpenForFile(ctx().file.CurTikNum);
                 });
}

}  // namespace gvia
