/*
 * Opens the finance window that fits the type of the current file. ConnectFinanceWindows registers
 * one predicate and one handler for the guided steps; the handler sends a step to the judgment,
 * the mortgaged property or OpenKranotForNew, which picks the debt window by type. The file and
 * its type are read from the shared context at the moment of each call.
 */
#include "finance/ui/FinanceWindows.h"

#include <QWidget>

#include "core/context/AppContext.h"
#include "core/input/NumberText.h"
#include "core/ui/FormInstance.h"
#include "files/ui/FileLinks.h"
#include "finance/ui/FormChecks.h"
#include "finance/ui/FormKranot.h"
#include "finance/ui/FormKranotKatzov.h"
#include "finance/ui/FormKranotKlali.h"
#include "finance/ui/FormKranotTvea.h"
#include "finance/ui/FormMeshkntaNekhes.h"
#include "finance/ui/FormMeshkntaShtar.h"
#include "finance/ui/FormPskDin.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

int fileType() { return int(leadingValue(ctx().file.CurSogTik)); }

// Must agree with the handler in ConnectFinanceWindows: a further tag accepted here would fall
// into its last branch and open a debt window.
bool handles(const QString& tag) {
  const int type = fileType();
  if (tag == u"kranot"_s) return true;
  // Mortgage files have their property here, bank files a window of their own, bills files none.
  if (tag == u"pskdin"_s) return type != 1 && type != 77;
  return false;
}

}  // namespace

// A window already open on another file closes: it is made again for the current one, so that
// it never shows, and saves into, the file it was opened for before.
template <class Editor>
Editor* editorForCurrentFile() {
  if (Editor* open = loadedForm<Editor>(); open && open->shownTik() != ctx().file.CurTikNum) {
    open->close();
    // The slot is emptied at once, so that formInstance does not return the window just closed.
    formSlot<Editor>().clear();
  }
  return formInstance<Editor>();
}

void OpenKranotKatzov(QWidget* caller) {
  FormKranotKatzov* form = editorForCurrentFile<FormKranotKatzov>();
  form->show();
  // Set after show, so code run by the show event cannot count on the new caller.
  form->PvsForm = caller;
}

void OpenKranotKlali(QWidget* caller) {
  FormKranotKlali* form = editorForCurrentFile<FormKranotKlali>();
  form->show();
  form->PvsForm = caller;
}

void OpenKranotTvea(QWidget* caller) {
  FormKranotTvea* form = editorForCurrentFile<FormKranotTvea>();
  form->show();
  form->raise();
  form->PvsForm = caller;
}

void OpenMeshkntaShtar(QWidget* caller) {
  FormMeshkntaShtar* form = editorForCurrentFile<FormMeshkntaShtar>();
  form->PvsForm = caller;
  form->show();
}

void OpenMeshkntaNekhes(QWidget* caller) {
  FormMeshkntaNekhes* form = editorForCurrentFile<FormMeshkntaNekhes>();
  form->PvsForm = caller;
  form->show();
}

// Type 5 opens FormKranot, for example, and type 9 falls through to FormKranotKlali, as does a
// type of 0. Only types 1 to 6 make use of typeName.
void OpenKranotForNew(QWidget* caller, const QString& typeName) {
  const int type = fileType();
  if (type == 1)
    formInstance<FormChecks>()->OpenForNew(caller, typeName);
  else if (type >= 2 && type <= 6)
    formInstance<FormKranot>()->OpenForNew(caller, typeName);
  else if (type == 7)
    OpenKranotKatzov(caller);
  else if (type == 8)
    OpenMeshkntaShtar(caller);
  else if (type == 77)
    OpenKranotTvea(caller);
  else
    OpenKranotKlali(caller);
}

void ConnectFinanceWindows() {
  AddGuidedSteps(handles, [](QWidget* caller, const QString& tag, const QString& typeName, const QString&) {
    // The property test stands first, since the next branch takes every other "pskdin" step.
    if (tag == u"pskdin"_s && fileType() == 8)
      OpenMeshkntaNekhes(caller);
    else if (tag == u"pskdin"_s)
      formInstance<FormPskDin>()->OpenForFile(caller, typeName);
    else
      OpenKranotForNew(caller, typeName);
  });
}

}  // namespace gvia
