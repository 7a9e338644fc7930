#include "reference/ui/ReferenceRegistration.h"

#include <QLabel>
#include <QLineEdit>

#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/WindowRegistry.h"
#include "reference/ui/FeeScaleForm.h"
#include "reference/ui/FormCode.h"
#include "reference/ui/FormKvoiem.h"
#include "reference/ui/FormSogim.h"
#include "reference/ui/FormTAB_DAT.h"
#include "reference/ui/FormTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

void RegisterReferenceWindows() {
  RegisterForm<FormSogim>(u"FormSogim"_s,
                          [](const WindowRequest& r) -> QWidget* { return ShowCodeTablesEditor(r.caller); });
  RegisterForm<FormTables>(u"FormTables"_s,
                           [](const WindowRequest&) -> QWidget* { return ShowExecutionCodeTables(); });
  RegisterForm<FormTAB_DAT>(u"FormTAB_DAT"_s);
  // The code form of a lookup's "add" answer: the new code (the request's text) in its code
  // box, the code table's title (its value) above it, the caller to return to; it stands in
  // front of the caller, which waits for it.
  RegisterForm<FormCode>(u"FormCode"_s, [](const WindowRequest& r) {
    FormCode* form = formInstance<FormCode>();
    FormSogim::dialogTaken(form, form->PvsForm, r.caller);
    // The lookup set the program-wide pick just before opening: the form takes it as its own.
    form->openForLookup(ctx().pick.PickData, pickBox(), pickLabel());
    form->MyMaskEdBox->setBoxText(r.text);
    form->LabelSogName->setText(r.value.toString());
    form->PvsForm = r.caller;
    ShowInFrontOf(form, r.caller);
    form->MyText->setFocus(Qt::OtherFocusReason);
    return static_cast<QWidget*>(form);
  });
  RegisterForm<FormKvoiem>(u"FormKvoiem"_s, [](const WindowRequest&) {
    FormKvoiem* constants = formInstance<FormKvoiem>();
    ShowWindow(constants);
    constants->MyMaskEdBox[0]->setFocus();
    SelectAllText(constants->MyMaskEdBox[0]);
    return constants;
  });
  RegisterForm<FormSctShr>(u"FormSctShr"_s, [](const WindowRequest&) {
    FormSctShr* fees = formInstance<FormSctShr>();
    ShowWindow(fees);
    fees->MyMaskEdBox.first()->setFocus();
    SelectAllText(fees->MyMaskEdBox.first());
    return fees;
  });
  RegisterForm<FormSctPsk>(u"FormSctPsk"_s, [](const WindowRequest&) {
    FormSctPsk* fees = formInstance<FormSctPsk>();
    ShowWindow(fees);
    if (auto* focused = qobject_cast<QLineEdit*>(fees->focusWidget())) SelectAllText(focused);
    return fees;
  });
}

}  // namespace gvia
