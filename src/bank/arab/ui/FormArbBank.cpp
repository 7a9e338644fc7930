/*
 * Shows a modal dialog for the office's details that go into the opening and closing lines of the
 * bank's file, and stores them in the export database. The constructor builds the boxes and fills
 * them from the stored details. Nothing is written until OK is pressed, and the dialog then closes
 * only if the save went through, so the caller's true result means the details were stored.
 */
#include "bank/arab/ui/FormArbBank.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "bank/arab/ArbFile.h"
#include "core/context/AppContext.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormArbBank::FormArbBank(QWidget* parent) : QDialog(parent) {
  setObjectName(u"FormArbBank"_s);
  setWindowTitle(u"פרטי המשרד לבנק הערבי"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* grid = new QGridLayout(this);
  LabelNote = new QLabel(u"פרטים אלה נכתבים בשורת הפתיחה ובשורת הסיום של הקובץ לבנק (arb.txt)."_s, this);
  LabelNote->setObjectName(u"LabelNote"_s);
  LabelNote->setWordWrap(true);
  grid->addWidget(LabelNote, 0, 0, 1, 2);
  // Row 0 holds the note across both columns. Each addBox call takes the next row, so after six
  // boxes the buttons land on row 7.
  int row = 1;
  auto addBox = [&](const QString& name, const QString& caption, int maxLength, bool leftToRight) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    if (leftToRight) box->setLayoutDirection(Qt::LeftToRight);
    grid->addWidget(new QLabel(caption, this), row, 0);
    grid->addWidget(box, row, 1);
    ++row;
    return box;
  };
  TextId = addBox(u"TextId"_s, u"מספר המשרד בבנק (עד 8 ספרות) :"_s, 8, true);
  TextName = addBox(u"TextName"_s, u"שם המשרד (עד 20 תווים) :"_s, 20, false);
  TextProgram = addBox(u"TextProgram"_s, u"שם התוכנה (עד 10 תווים) :"_s, 10, false);
  TextTel = addBox(u"TextTel"_s, u"טלפון (ספרות בלבד) :"_s, 10, true);
  TextFax = addBox(u"TextFax"_s, u"פקס (ספרות בלבד) :"_s, 10, true);
  TextBank = addBox(u"TextBank"_s, u"קוד הבנק (עד 2 ספרות) :"_s, 2, true);
  CmdOk = new QPushButton(u"אישור"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdOk->setDefault(true);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  grid->addWidget(CmdOk, row, 0);
  grid->addWidget(CmdCancel, row, 1);
  connect(CmdOk, &QPushButton::clicked, this, &FormArbBank::CmdOkClick);
  connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  FieldNavigation::Install(this);

  // A failed read leaves this empty, just like details not yet stored: the dialog still opens,
  // with only the program name filled in.
  std::optional<ArbOffice> stored;
  runReported([&] { stored = ReadArbOffice(ctx().paths.ArbBnkMdbPath); });
  if (stored) {
    TextId->setText(stored->id);
    TextName->setText(stored->name);
    TextProgram->setText(stored->program);
    TextTel->setText(stored->tel);
    TextFax->setText(stored->fax);
    TextBank->setText(stored->bank);
  } else {
    TextProgram->setText(u"GVIA"_s);
  }
}

void FormArbBank::CmdOkClick() {
  const ArbOffice office{TextId->text(),  TextName->text(), TextProgram->text(),
                         TextTel->text(), TextFax->text(),  TextBank->text()};
  QString refusal;
  // Both an error and a refusal return before accept(), so the dialog stays open with the typed
  // values kept for correction.
  if (!runReported([&] { refusal = SaveArbOffice(ctx().paths.ArbBnkMdbPath, office); })) return;
  if (!refusal.isEmpty()) {
    MsgBox(refusal, msg::OkOnly | msg::Critical | msg::Rtl, windowTitle());
    return;
  }
  accept();
}

bool FormArbBank::EditOfficeDetails(QWidget* parent) {
  FormArbBank dialog(parent);
  // Cancel, Escape and closing the window all end in rejection, giving false.
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace gvia
