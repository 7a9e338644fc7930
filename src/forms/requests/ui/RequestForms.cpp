/*
 * Supplies the identity of the one-page request forms and leaves their behaviour to RequestForm. A
 * constructor here builds a RequestFormSpec through formSpec and hands it, with the parent widget,
 * to the base constructor; no other state or logic is added. The object name doubles as the
 * layout's file name, so the two must be renamed together.
 */
#include "forms/requests/ui/RequestForms.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Derives the layout path from the name: "FormTofisZoci2" gives
// ":/forms/requests/layouts/FormTofisZoci2.layout". The raise is in twips and stays 0 unless a
// form passes its own.
RequestFormSpec formSpec(const QString& name, const QString& caption, int topMarginRaise = 0) {
  return {name, caption, u":/forms/requests/layouts/"_s + name + u".layout"_s, topMarginRaise};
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

FormTofisZoci1::FormTofisZoci1(QWidget* parent)
    : RequestForm(formSpec(u"FormTofisZoci1"_s, u"בקשת זוכה - 1"_s), parent) {}

// The only form here with a raise: 500 twips is 25 points, about 8.8 mm, added on paper and not on
// the screen.
FormTofisZoci4::FormTofisZoci4(QWidget* parent)
    : RequestForm(formSpec(u"FormTofisZoci4"_s, u"בקשת זוכה - 4"_s, 500), parent) {}

FormTofisTsdGml::FormTofisTsdGml(QWidget* parent)
    : RequestForm(formSpec(u"FormTofisTsdGml"_s, u"בקשת צד ג'"_s), parent) {}

// Shares its caption with FormTofisHiav2BitolIkul; only the name, and through it the layout,
// separates the two, so the caption cannot serve as a key.
FormTofisHiav2::FormTofisHiav2(QWidget* parent)
    : RequestForm(formSpec(u"FormTofisHiav2"_s, u"בקשות חייב - 2"_s), parent) {}

FormTofisHodaTgova::FormTofisHodaTgova(QWidget* parent)
    : RequestForm(formSpec(u"FormTofisHodaTgova"_s, u"תגובה/הודעה"_s), parent) {}

FormTofisToHozlap::FormTofisToHozlap(QWidget* parent)
    : RequestForm(formSpec(u"FormTofisToHozlap"_s, u"בקשה ללשכת ההוצל\"פ"_s), parent) {}

FormTofisMimoshIkolHishbon::FormTofisMimoshIkolHishbon(QWidget* parent)
    : RequestForm(formSpec(u"FormTofisMimoshIkolHishbon"_s, u"בקשת זוכה למימוש עיקול חשבון עו\"ש"_s), parent) {}

// The caption ends with a space, which formSpec passes on untrimmed.
FormTofisMimoshKsf::FormTofisMimoshKsf(QWidget* parent)
    : RequestForm(formSpec(u"FormTofisMimoshKsf"_s, u"בקשת זוכה למימוש כספים "_s), parent) {}

}  // namespace gvia
