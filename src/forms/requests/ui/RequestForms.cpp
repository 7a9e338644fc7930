#include "forms/requests/ui/RequestForms.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

RequestFormSpec formSpec(const QString& name, const QString& caption) {
  return {name, caption, u":/forms/requests/layouts/"_s + name + u".layout"_s, 0};
}

}  // namespace

FormTofisZoci2::FormTofisZoci2(QWidget* parent)
    : RequestForm(formSpec(u"FormTofisZoci2"_s, u"בקשת זוכה - 2"_s), parent) {}

FormTofisPeolotKspeot::FormTofisPeolotKspeot(QWidget* parent)
    : RequestForm(formSpec(u"FormTofisPeolotKspeot"_s, u"בקשת זוכה לפעולות כספיות"_s), parent) {}

FormTofisMimoshKsfAtBetmishpat::FormTofisMimoshKsfAtBetmishpat(QWidget* parent)
    : RequestForm(formSpec(u"FormTofisMimoshKsfAtBetmishpat"_s, u"בקשת זוכה למימוש כספים אצל הנהלת בתי המשפט"_s),
                  parent) {}

FormTofisIkolKspiZoci::FormTofisIkolKspiZoci(QWidget* parent)
    : RequestForm(formSpec(u"FormTofisIkolKspiZoci"_s, u"עיקול  כספי זוכה"_s), parent) {}

FormTofisNHM::FormTofisNHM(QWidget* parent)
    : RequestForm(formSpec(u"FormTofisNHM"_s, u"בקשת זוכה לנקיטת הליכים מבצעיים"_s), parent) {}

FormTofisHiav1::FormTofisHiav1(QWidget* parent)
    : RequestForm(formSpec(u"FormTofisHiav1"_s, u"בקשות חייב - 1"_s), parent) {}

FormTofisHiav2BitolIkul::FormTofisHiav2BitolIkul(QWidget* parent)
    : RequestForm(formSpec(u"FormTofisHiav2BitolIkul"_s, u"בקשות חייב - 2"_s), parent) {}

FormTofisTazherLamoser::FormTofisTazherLamoser(QWidget* parent)
    : RequestForm(formSpec(u"FormTofisTazherLamoser"_s, u"תצהיר המוסר"_s), parent) {}

}  // namespace gvia
