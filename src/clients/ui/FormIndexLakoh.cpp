/*
 * Runs the client search on top of the shared person search, which it sets up with its own
 * captions and table. A chosen row is routed by the object name of the window held in PvsForm:
 * some openers get the number and name in their labels, the client entry form loads the row, and
 * the main window leads to a second choice by LakohFunction. That mode picks a report, a window
 * registered through OpenOnChoice, the copying of the client's files or the list of them.
 * OpenOnChoice has to have registered a mode before a client is chosen under it, or the lookup
 * finds no window.
 */
#include "clients/ui/FormIndexLakoh.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>

#include "clients/ClientFiles.h"
#include "clients/ClientReports.h"
#include "clients/CopyLakohFiles.h"
#include "clients/PersonRecords.h"
#include "clients/ui/FormLakoh.h"
#include "clients/ui/FormPreTikToLakoh.h"
#include "files/ui/FormTikimToLakoh.h"
#include "core/input/CodeLookup.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "core/ui/WindowRegistry.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The windows that a choice opens by the mode (OpenOnChoice).
QHash<QString, QString>& choiceWindows() {
  // Built at the first call, so a part may register its modes at any point of the start-up. The
  // mode is the key: registering it again replaces the window name.
  static QHash<QString, QString> windows;
  return windows;
}

PersonIndexSpec lakohIndexSpec() {
  PersonIndexSpec spec;
  spec.objectName = u"FormIndexLakoh"_s;
  spec.caption = u"חיפוש לקוח"_s;
  spec.table = kLakohTable;
  spec.framePrefix = u"FrameLakoh"_s;
  const QString keys[4] = {u"שם לקוח"_s, u"מספר לקוח"_s, u"מספר ת.ז."_s, u"עיר/ישוב"_s};
  const QString frames[4] = {u"שם"_s, u"מספר לקוח"_s, u"ת.ז."_s, u"עיר/ישוב"_s};
  for (int i = 0; i < 4; ++i) {
    spec.keyCaptions[i] = keys[i];
    spec.frameCaptions[i] = frames[i];
  }
  spec.numLabel = u"מספר :"_s;
  spec.numHeading = u"מס'"_s;
  return spec;
}

// A form without a label of that name is left as it is, with no message.
void setLabel(QWidget* form, const QString& name, const QString& text) {
  if (auto* label = form->findChild<QLabel*>(name)) label->setText(text);
}

}  // namespace

FormIndexLakoh::FormIndexLakoh(QWidget* parent) : PersonIndexForm(lakohIndexSpec(), parent) {
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  ProgressBar1->hide();
  // Relies on the base constructor having given the form its layout.
  layout()->addWidget(ProgressBar1);
}

FormIndexLakoh* FormIndexLakoh::OpenFromMain(QWidget* mainWindow, const QString& lakohFunction) {
  FormIndexLakoh* form = formInstance<FormIndexLakoh>();
  form->show();
  form->raise();
  form->activateWindow();
  // Opener and mode are set on every call, as a reused form may still hold those of an earlier
  // search. They follow show() but come before control returns to the event loop, so no choice of
  // the user can meet the old ones.
  form->PvsForm = mainWindow;
  ctx().pick.LakohTableName = kLakohTable;
  form->LakohFunction = lakohFunction;
  return form;
}

void FormIndexLakoh::OpenOnChoice(const QString& lakohFunction, const QString& windowName) {
  choiceWindows().insert(lakohFunction, windowName);
}

bool FormIndexLakoh::routeChoice(Recordset& row) {
  const QString opener = PvsForm ? PvsForm->objectName() : QString();
  const QString num = row.text(u"NUM"_s);
  const QString name = PersonName(row);
  const QString num6 = codeKey(num, u"000000"_s);
  if (opener == u"FormFiles"_s || opener == u"FormTReports"_s || opener == u"FormReportMPeula"_s) {
    QLabel* label = pickLabel(this);
    // The opener may have started the pick from another label; then nothing is written and the
    // result is false, which keeps a client out of a box meant for someone else.
    if (!label || label->objectName() != u"LabelLakoh"_s) return false;
    WritePick(num6, name, this);
    return true;
  }
  if (opener == u"FormLakoh"_s) {
    auto* form = qobject_cast<FormLakoh*>(PvsForm.data());
    if (!form) return true;
    form->setWindowTitle(u"עדכון לקוח"_s);
    form->openToUpdate(row);
    return true;
  }
  if (opener == u"FormImportRashotShedor"_s) {
    setLabel(PvsForm, u"LabelLakoh"_s, num6);
    setLabel(PvsForm, u"LabelLakohName"_s, name);
    // The label holds the name as one text, so the last and first names also travel apart, as
    // dynamic properties that the opener has to read by these exact names.
    PvsForm->setProperty("LakohLName", row.text(u"LNAME"_s));
    PvsForm->setProperty("LakohFName", row.text(u"FNAME"_s));
    return true;
  }
  if (opener == u"FormReportTikiPskdin"_s) {
    setLabel(PvsForm, u"LabelLakoh"_s, num6);
    setLabel(PvsForm, u"LabelLakohName"_s, name);
    return true;
  }
  if (opener == u"MDIFormMain"_s) {
    routeByFunction(row);
    // The search stays open here, ready for the next client.
    return false;
  }
  if (opener == u"FormReportFiles"_s) {
    setLabel(PvsForm, u"LabelLakoh"_s, PersonCaption(row));
    return true;
  }
  if (opener == u"FormBankHapoalem"_s || opener == u"FormTfasimToMany"_s ||
      opener == u"FormDelTikimPnemi"_s) {
    if (!num.isEmpty()) {
      setLabel(PvsForm, u"LabelLakoh"_s, num);
      QString caption;
      // LNAME "Gal" and FNAME "Dan" give " - Gal Dan"; with LNAME null the text is " Dan", without
      // the dash. These openers get the number as stored, not the six-place key, and a row without
      // a number leaves both labels untouched.
      if (!row.isNull(u"LNAME"_s)) caption = u" - "_s + row.text(u"LNAME"_s);
      if (!row.isNull(u"FNAME"_s)) caption += u' ' + row.text(u"FNAME"_s);
      setLabel(PvsForm, u"LabelLakohName"_s, caption);
    }
    return true;
  }
  return false;
}

void FormIndexLakoh::routeByFunction(const Recordset& row) {
  const QString& mode = LakohFunction;
  const QString num = row.text(u"NUM"_s);
  // The order counts: a window registered for one of the modes tested further down would take the
  // choice before that branch is reached.
  if (mode == u"ReportTolLakoh"_s) {
    FormPreTikToLakoh* form = formInstance<FormPreTikToLakoh>();
    form->MyLakohMis = num;
    form->LabelLakoh->setText(PersonCaption(row));
    form->show();
    form->raise();
  } else if (const QString window = choiceWindows().value(mode); !window.isEmpty()) {
    WindowRegistry::open(window, WindowRequest{this, mode, num, nullptr, PersonCaption(row)});
  } else if (mode == u"ChecksToLakoh"_s) {
    runReported([&] {
      report::Report r(report::DataReportLakohChecks(), LakohChecksRows(ctx().paths.MainMdbPath, num));
      r.setCaption(u"Section4"_s, u"LabelDate"_s, ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));
      r.setCaption(u"Section4"_s, u"LabelLakoh"_s, PersonCaption(row));
      ShowReport(std::move(r));
    });
  } else if (mode == u"CopyLakohFiles"_s) {
    copyLakohFiles(row);
  } else if (mode == u"IndexForLakoh"_s) {
    FormTikimToLakoh::ShowFilesOfClient(this, num, row.text(u"FNAME"_s), row.text(u"LNAME"_s));
  }
}

void FormIndexLakoh::copyLakohFiles(const Recordset& row) {
  CopyResult result;
  const bool ran = runReported([&] {
    result = CopyLakohFiles(ctx().paths.MainMdbPath, ctx().paths.Main2MdbPath, row.text(u"NUM"_s),
                            [this](int n, int total) {
                              // The maximum goes first because QProgressBar ignores a value
                              // outside its range: with 3 left from an earlier copy, a value of 5
                              // would not show.
                              ProgressBar1->setMaximum(total);
                              ProgressBar1->setValue(n);
                              ProgressBar1->show();
                            });
  });
  // The outcome means something only when the copy ran to its end; after a failure the result
  // still has its initial value.
  if (ran) {
    switch (result.outcome) {
      case CopyOutcome::NoFiles:
        MsgBox(u"אין תיקים עבור לקוח זה !!"_s);
        break;
      case CopyOutcome::AlreadyThere:
        MsgRtl(u"הלקוח או אחד מתיקיו כבר קיימים בבסיס הנתונים השני, לא הועתק דבר."_s, u"העתקה"_s,
               msg::Critical);
        break;
      case CopyOutcome::Copied:
        MsgBox(u"ההעתקה הסתיימה בהצלחה !!"_s);
        break;
    }
  }
  // Outside the test above, so the bar also goes away after a failed copy.
  ProgressBar1->hide();
}

void FormIndexLakoh::closeEvent(QCloseEvent* event) {
  const QString opener = PvsForm ? PvsForm->objectName() : QString();
  if (opener == u"FormFiles"_s || opener == u"FormLakoh"_s) {
    FocusPickBox(this);
    // Dropped so that a mode does not outlive a search opened from these two windows; OpenFromMain
    // sets its own each time.
    LakohFunction.clear();
  }
  event->accept();
}

}  // namespace gvia
