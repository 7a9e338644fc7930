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

}  // namespace gvia
