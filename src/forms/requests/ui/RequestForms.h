#pragma once

#include "forms/requests/ui/RequestForm.h"

namespace gvia {

// The one-page request forms, each the frame with its own caption and page. Their pages are
// described in forms/requests/layouts, one file per form named after it.

// "בקשת זוכה - 2": creditor's requests for changes in an execution file.
class FormTofisZoci2 : public RequestForm {
  Q_OBJECT
 public:
  explicit FormTofisZoci2(QWidget* parent = nullptr);
};

// "בקשת זוכה לפעולות כספיות": creditor's monetary actions.
class FormTofisPeolotKspeot : public RequestForm {
  Q_OBJECT
 public:
  explicit FormTofisPeolotKspeot(QWidget* parent = nullptr);
};

// "בקשת זוכה למימוש כספים אצל הנהלת בתי המשפט": money held by the Courts Administration.
class FormTofisMimoshKsfAtBetmishpat : public RequestForm {
  Q_OBJECT
 public:
  explicit FormTofisMimoshKsfAtBetmishpat(QWidget* parent = nullptr);
};

// "עיקול  כספי זוכה": attaching the money the debtor is owed as a creditor in another file.
class FormTofisIkolKspiZoci : public RequestForm {
  Q_OBJECT
 public:
  explicit FormTofisIkolKspiZoci(QWidget* parent = nullptr);
};

// "בקשת זוכה לנקיטת הליכים מבצעיים": operative proceedings against the debtor.
class FormTofisNHM : public RequestForm {
  Q_OBJECT
 public:
  explicit FormTofisNHM(QWidget* parent = nullptr);
};

// "בקשות חייב - 1": a debtor's requests.
class FormTofisHiav1 : public RequestForm {
  Q_OBJECT
 public:
  explicit FormTofisHiav1(QWidget* parent = nullptr);
};

// "בקשות חייב - 2" with the cancellation of an account attachment.
class FormTofisHiav2BitolIkul : public RequestForm {
  Q_OBJECT
 public:
  explicit FormTofisHiav2BitolIkul(QWidget* parent = nullptr);
};

// "תצהיר המוסר": the deliverer's affidavit on a returned warning.
class FormTofisTazherLamoser : public RequestForm {
  Q_OBJECT
 public:
  explicit FormTofisTazherLamoser(QWidget* parent = nullptr);
};

// "בקשת זוכה - 1": the creditor's general procedural requests, with the debt of the file.
class FormTofisZoci1 : public RequestForm {
  Q_OBJECT
 public:
  explicit FormTofisZoci1(QWidget* parent = nullptr);
};

// "בקשת זוכה - 4": restrictions on the debtor; printed 500 twips lower than it stands.
class FormTofisZoci4 : public RequestForm {
  Q_OBJECT
 public:
  explicit FormTofisZoci4(QWidget* parent = nullptr);
};

// "בקשת צד ג'": a third party's request, with the text of another request and the reasons.
class FormTofisTsdGml : public RequestForm {
  Q_OBJECT
 public:
  explicit FormTofisTsdGml(QWidget* parent = nullptr);
};

// "בקשות חייב - 2": a debtor's requests, its header written into plain boxes.
class FormTofisHiav2 : public RequestForm {
  Q_OBJECT
 public:
  explicit FormTofisHiav2(QWidget* parent = nullptr);
};

// "תגובה/הודעה": a party's response to a decision or notice to the office.
class FormTofisHodaTgova : public RequestForm {
  Q_OBJECT
 public:
  explicit FormTofisHodaTgova(QWidget* parent = nullptr);
};

// "בקשה ללשכת ההוצל"פ": the general request, a free text laid out as a pleading.
class FormTofisToHozlap : public RequestForm {
  Q_OBJECT
 public:
  explicit FormTofisToHozlap(QWidget* parent = nullptr);
};

// Request 157: realising the money of an attached current account. Its documents are
// archived under the request's own name, so they are told apart from request 57's.
class FormTofisMimoshIkolHishbon : public RequestForm {
  Q_OBJECT
 public:
  explicit FormTofisMimoshIkolHishbon(QWidget* parent = nullptr);
};

// Request 57: "בקשת זוכה למימוש כספים", with the debt of the file.
class FormTofisMimoshKsf : public RequestForm {
  Q_OBJECT
 public:
  explicit FormTofisMimoshKsf(QWidget* parent = nullptr);
};

}  // namespace gvia
