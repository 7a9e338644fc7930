#include "forms/documents/ui/DocumentsRegistration.h"

#include <QVariantMap>

#include "core/context/AppContext.h"
#include "core/ui/WindowRegistry.h"
#include "forms/documents/DocumentFiles.h"
#include "forms/documents/ui/FormAttachFiles.h"
#include "forms/documents/ui/FormDoc.h"
#include "forms/documents/ui/FormFormsRTF.h"
#include "forms/documents/ui/FormRichTextMake.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The documents of a file: its number is the text, its client's card the value's "card"; they
// live in the file's folder under the documents folder.
DocsOwner ownerOf(const WindowRequest& r) {
  return DocsOwner{r.value.toMap().value(u"card"_s).toLongLong(), r.text,
                   ctx().paths.DocumentsPath + u"/"_s + r.text};
}

// The caller's `changed` runs each time the window saves (one connection per caller).
template <class Form, typename Signal>
void reportChanges(Form* form, Signal signal, const WindowRequest& r) {
  if (!r.caller || !r.changed) return;
  QObject::disconnect(form, signal, r.caller, nullptr);
  QObject::connect(form, signal, r.caller, r.changed);
}

}  // namespace

void RegisterDocumentsWindows() {
  RegisterForm<FormFormsRTF>(u"FormFormsRTF"_s);
  RegisterForm<FormRichTextMake>(u"FormRichTextMake"_s);
  // A document of a file: "new" starts one, "edit" opens the one whose file name is the
  // value's "file" (nothing opens when it cannot be edited).
  RegisterForm<FormDoc>(u"FormDoc"_s, [](const WindowRequest& r) -> QWidget* {
    FormDoc* doc = formInstance<FormDoc>();
    reportChanges(doc, &FormDoc::saved, r);
    if (r.mode != u"edit"_s) {
      doc->OpenNew(ownerOf(r));
      return doc;
    }
    if (doc->OpenEdit(ownerOf(r), r.value.toMap().value(u"file"_s).toString())) return doc;
    doc->close();
    return nullptr;
  });
  // Files attached to a file's documents.
  RegisterForm<FormAttachFiles>(u"FormAttachFiles"_s, [](const WindowRequest& r) -> QWidget* {
    FormAttachFiles* attach = formInstance<FormAttachFiles>();
    reportChanges(attach, &FormAttachFiles::attached, r);
    attach->OpenFor(ownerOf(r));
    return attach;
  });
}

}  // namespace gvia
