#include "clients/ui/FormIndexAdv.h"

#include <QCloseEvent>
#include <QLabel>

#include "clients/PersonRecords.h"
#include "clients/ui/FormAdv.h"
#include "clients/ui/FormLogo.h"
#include "core/input/CodeLookup.h"
#include "core/ui/FormInstance.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

PersonIndexSpec advIndexSpec() {
  PersonIndexSpec spec;
  spec.objectName = u"FormIndexAdv"_s;
  spec.caption = u"חיפוש עורך דין"_s;
  spec.table = kAdvocateTable;
  spec.framePrefix = u"FrameAdv"_s;
  const QString keys[4] = {u"שם עו\"ד"_s, u"קוד עו\"ד"_s, u"מספר ת.ז."_s, u"עיר/ישוב"_s};
  const QString frames[4] = {u"שם"_s, u"קוד עו\"ד"_s, u"ת.ז."_s, u"עיר/ישוב"_s};
  for (int i = 0; i < 4; ++i) {
    spec.keyCaptions[i] = keys[i];
    spec.frameCaptions[i] = frames[i];
  }
  spec.numLabel = u"קוד :"_s;
  spec.numHeading = u"קוד"_s;
  return spec;
}

bool returnsToBox(const QString& opener) {
  return opener == u"FormFiles"_s || opener == u"FormHiavim"_s || opener == u"FormDiary"_s ||
         opener == u"FormAdv"_s;
}

}  // namespace

FormIndexAdv::FormIndexAdv(QWidget* parent) : PersonIndexForm(advIndexSpec(), parent) {}

FormIndexAdv* FormIndexAdv::OpenFromMain(QWidget* mainWindow) {
  ctx().pick.LakohTableName = kAdvocateTable;
  FormIndexAdv* form = formInstance<FormIndexAdv>();
  form->show();
  form->raise();
  form->activateWindow();
  form->PvsForm = mainWindow;
  return form;
}

bool FormIndexAdv::routeChoice(Recordset& row) {
  const QString num = row.text(u"NUM"_s);
  // A lawyer looked up for a box or to be corrected stays out of the office's current lawyer:
  // that one is set only where the office's lawyer is meant, by a file chosen and by the
  // letterhead editor the main window opens on the choice.
  const QString opener = PvsForm ? PvsForm->objectName() : QString();
  if (opener == u"FormFiles"_s || opener == u"FormHiavim"_s || opener == u"FormDiary"_s) {
    WritePick(codeKey(num, u"000000"_s), PersonName(row), this);
  } else if (opener == u"FormAdv"_s) {
    if (auto* form = qobject_cast<FormAdv*>(PvsForm.data())) {
      form->setWindowTitle(u"עדכון עו'ד"_s);
      form->openToUpdate(row);
    }
  } else if (opener == u"MDIFormMain"_s) {
    FormLogo::OpenFor(num, PvsForm);
  }
  return true;
}

void FormIndexAdv::closeEvent(QCloseEvent* event) {
  if (PvsForm && returnsToBox(PvsForm->objectName())) FocusPickBox(this);
  event->accept();
}

}  // namespace gvia
