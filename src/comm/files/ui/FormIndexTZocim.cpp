/*
 * Shows the creditors of execution-office files and, in a special mode, prints all the files of a
 * chosen creditor. KontPartyIndex does the shared work and calls the overrides here for queries
 * and marks. ReportZoci holds the mode: OpenFor() clears it, OpenTikimToZoci() sets it afterwards,
 * and chooseFromMain() reads it to decide what a choice does.
 */
#include "comm/files/ui/FormIndexTZocim.h"

#include <QComboBox>

#include "comm/files/CurrentKontFile.h"
#include "comm/files/KontIndexReports.h"
#include "core/ui/FormInstance.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

const QList<ListColumn> kColumns{{u"SIMON"_s, u"סימון"_s, {}},   {u"ISHUV"_s, u"עיר/ישוב"_s, {}},
                                 {u"ADDRES"_s, u"כתובת"_s, {}},  {u"F_NAME"_s, u"שם פרטי"_s, {}},
                                 {u"L_NAME"_s, u"שם משפחה"_s, {}}, {u"ID"_s, u"ת.ז."_s, {}},
                                 {u"NUM"_s, u"מס'"_s, {}},       {u"TIK_SHOW"_s, u"מס' תיק"_s, {}}};

}  // namespace

FormIndexTZocim::FormIndexTZocim(QWidget* parent)
    : KontPartyIndex({false, u"FormIndexTZocim"_s, u"אינדקס זוכים"_s, u"DBGridZocim"_s, u"חייב עיקרי :"_s,
                      u"LabelHiav"_s,
                      {u"תיק הוצל\"פ"_s, u"שם זוכה"_s, u"ת.ז."_s, u"עיר/ישוב"_s, u"לשכה | שנה | מספר תיק"_s},
                      kColumns},
                     parent) {
  finishBuild();
  // A fresh index comes up sorted by name.
  setKey(1);
}

FormIndexTZocim* FormIndexTZocim::OpenFor(QWidget* opener, int key) {
  FormIndexTZocim* index = formInstance<FormIndexTZocim>();
  index->PvsForm = opener;
  // The window is reused, so a mode left from an earlier opening has to be cleared here.
  index->ReportZoci.clear();
  index->setEnabled(true);
  index->show();
  index->raise();
  index->activateWindow();
  if (key >= 0) index->setKey(key);
  return index;
}

FormIndexTZocim* FormIndexTZocim::OpenTikimToZoci(QWidget* mainWindow) {
  FormIndexTZocim* index = OpenFor(mainWindow, ZociByTik);
  const QString current = currentKontFile().CurTikHozlp;
  if (!current.isEmpty()) index->goToFile(current);
  // Set after OpenFor(), which would clear it again if the order were reversed.
  index->ReportZoci = u"TikimToZoci"_s;
  return index;
}

ListQuery FormIndexTZocim::listQuery(int key) const { return ZocimListQuery(key); }

Recordset FormIndexTZocim::printRows(PartyPrint what, const PartySearch& search) const {
  return ZocimPrintRows(what, key(), search);
}

// A creditor's "X" is also the office's own mark of its file in the identity-number list: the
// office is asked before a mark that keeps a file is taken off.
void FormIndexTZocim::toggleSelection(const PartyKey& party) {
  // An empty answer means that this creditor's mark is to stay, so nothing is toggled.
  if (!keepingMarksAsked(u"ZOCI"_s, {party}).isEmpty()) ToggleZociSimon(party);
}

void FormIndexTZocim::setSelection(const QList<PartyKey>& parties, bool mark) {
  // Setting marks goes ahead for all the parties. Clearing them goes through the question first
  // and touches only the parties it returns.
  SetZocimSimon(mark ? parties : keepingMarksAsked(u"ZOCI"_s, parties), mark);
}

void FormIndexTZocim::chooseFromMain(const QString& tikNum) {
  // Outside the files-to-creditor mode the choice is left to the base class.
  if (ReportZoci == u"TikimToZoci"_s)
    PrintTikimToZoci();
  else
    KontPartyIndex::chooseFromMain(tikNum);
}

void FormIndexTZocim::PrintTikimToZoci() {
  if (rowCount() == 0) return;
  // The creditor is copied out of the current row first, and the same values serve both the query
  // and the report labels.
  const ChosenCreditor creditor{currentText(u"NUM_TIK"_s), currentText(u"NUM"_s), currentText(u"L_NAME"_s),
                                currentText(u"F_NAME"_s), currentText(u"ID"_s)};
  runReported([&] {
    // The first argument tells the query whether the index is sorted by name at that moment, so
    // the report's rows depend on the sort key as well as on the creditor.
    showReport(
        report::DataReportTTikimToZoci(), TikimToZociRows(key() == ZociByName, creditor),
        {{u"LabelZociID"_s, creditor.id}, {u"LabelZociName"_s, creditor.lName + u" "_s + creditor.fName}});
  });
}

}  // namespace gvia
