/*
 * Picks the text shown over a list column, falling back on a fixed table of Hebrew captions when
 * the column has no real heading of its own. A heading that is blank or only repeats the field's
 * name sends the lookup to the table; another heading is kept. Lookups go through one normalising
 * step, so the table's keys must be upper case and carry no table prefix, or they are never found.
 */
#include "core/data/ListColumn.h"

#include <QHash>

namespace gvia {

namespace {

using namespace Qt::StringLiterals;

// The fields that lists show with no heading of their own: the execution-office files, their
// parties and proceedings, attachments, the bank's files, the converted decisions and the
// internal register.
const QHash<QString, QString>& captions() {
  // Built once, on the first call, and only read afterwards, so handing out a reference is sound.
  // Keys must stay unique: of two entries with one key, the later would replace the earlier.
  static const QHash<QString, QString> table{
      // Execution-office files.
      {u"NUM"_s, u"מס'"_s},
      {u"K"_s, u"סוג"_s},
      {u"OPEN_DT"_s, u"ת. פתיחה"_s},
      {u"OD_NUM"_s, u"מס' עו\"ד"_s},
      {u"OD_BANK"_s, u"בנק"_s},
      {u"OD_SNIF"_s, u"סניף"_s},
      {u"OD_HESHBON"_s, u"חשבון"_s},
      {u"AGRA_K"_s, u"סוג אגרה"_s},
      {u"AGRA"_s, u"אגרה"_s},
      {u"STATUS"_s, u"מצב"_s},
      {u"IKUV_ALICH"_s, u"עיכוב הליכים"_s},
      {u"S_HOV_IN_P"_s, u"חוב בפתיחה"_s},
      {u"TASH_AL_H"_s, u"תשלום על החשבון"_s},
      {u"SCHUM_HOV"_s, u"יתרת חוב"_s},
      {u"IDKUN_DT_S"_s, u"ת. יתרה"_s},
      {u"ITRAT_KSAF"_s, u"יתרת כספים"_s},
      {u"ITRAT_HAFK"_s, u"יתרת הפקדות"_s},
      {u"IKUV_KSF"_s, u"עיכוב כספים"_s},
      {u"IKUV_KSF_S"_s, u"סכום עיכוב"_s},
      {u"IKUV_AD_DT"_s, u"עיכוב עד"_s},
      {u"KSF_MEUKAV"_s, u"כסף מעוכב"_s},
      {u"NIHUL_HOVK"_s, u"ניהול חוב"_s},
      {u"AREC_HV_K"_s, u"ערכאה"_s},
      {u"HAV_IKARI"_s, u"חייב עיקרי"_s},
      {u"HALUKA_K"_s, u"סוג חלוקה"_s},
      {u"TIK_HAL_NM"_s, u"תיק חלוקה"_s},
      {u"TIK_HAL_NU"_s, u"תיק חלוקה"_s},
      {u"TIK_MEMONI"_s, u"תיק ממוני"_s},
      {u"CLOSE_DT"_s, u"ת. סגירה"_s},
      {u"CL_SIBA_K"_s, u"סיבת סגירה"_s},
      {u"S_HOV_CL"_s, u"חוב בסגירה"_s},
      {u"FILLER"_s, u"מלל"_s},
      {u"SIMON"_s, u"סימון"_s},
      {u"SIMON2"_s, u"נבחר"_s},
      {u"CODE_KVUTSA"_s, u"קבוצה"_s},
      // Their parties.
      {u"F_NAME"_s, u"שם פרטי"_s},
      {u"L_NAME"_s, u"שם משפחה"_s},
      {u"SHTACHEM"_s, u"תושב שטחים"_s},
      {u"MESIRA_DT"_s, u"ת. מסירה"_s},
      {u"PAIL"_s, u"פעיל"_s},
      {u"MUGBAL"_s, u"מוגבל"_s},
      {u"HAKIRA"_s, u"חקירה"_s},
      {u"IKUV_HAL"_s, u"עיכוב הליכים"_s},
      {u"TZAV_HIOV"_s, u"צו חיוב"_s},
      // Proceedings and attachments.
      {u"NAME_TO_DO"_s, u"היכן - שם"_s},
      {u"ADD_TO_DO"_s, u"כתובת"_s},
      {u"ISHUV_TO_D"_s, u"ישוב"_s},
      {u"MIK_TO_DO"_s, u"מיקוד"_s},
      {u"SCHUM"_s, u"סכום"_s},
      {u"DO_PRINT"_s, u"להדפסה"_s},
      {u"KOD_IKUL"_s, u"קוד עיקול"_s},
      {u"SUG_IKUL"_s, u"סוג עיקול"_s},
      // The bank's files.
      {u"TIKIZRAHI"_s, u"תיק אזרחי"_s},
      {u"SHITAT_ZEHOI"_s, u"שיטת זיהוי"_s},
      // Converted decisions.
      {u"TIK_NUM"_s, u"מס' תיק"_s},
      {u"BAK_NUMR"_s, u"מס' בקשה"_s},
      {u"HAHLATA_DT"_s, u"ת. החלטה"_s},
      {u"HAH_NOSI"_s, u"נושא"_s},
      {u"RASHAM_NM"_s, u"רשם"_s},
      {u"SIDUREI"_s, u"מס' סידורי"_s},
      {u"TAMTZIT"_s, u"תמצית"_s},
      // The internal register.
      {u"SOGBITMISH"_s, u"בימ\"ש"_s},
      {u"MAFTEH"_s, u"מפתח"_s},
      {u"AODNUM"_s, u"עו\"ד"_s},
      {u"TIKMIKOSHAR"_s, u"תיק מקושר"_s},
      {u"REM"_s, u"הערה"_s},
  };
  return table;
}

// Cuts at the last dot and upper-cases the rest: "haiav.f_name" has its dot at 5, so mid(6) gives
// "F_NAME". Without a dot the whole name is used.
QString bareName(const QString& field) {
  const qsizetype dot = field.lastIndexOf(u'.');
  return (dot < 0 ? field : field.mid(dot + 1)).toUpper();
}

}  // namespace

// value() gives an empty string for an unknown key and adds nothing to the table.
QString FieldCaption(const QString& field) { return captions().value(bareName(field)); }

QString ListColumnHeading(const ListColumn& column) {
  const QString heading = column.heading.trimmed();
  // Both spellings are tested: for the field "HAIAV.F_NAME", the headings "HAIAV.F_NAME" and
  // "f_name" each count as raw.
  const bool raw = heading.isEmpty() || heading.compare(column.field, Qt::CaseInsensitive) == 0 ||
                   heading.compare(bareName(column.field), Qt::CaseInsensitive) == 0;
  // Trimming serves the test alone; the heading goes back with its blanks.
  if (!raw) return column.heading;
  const QString caption = FieldCaption(column.field);
  // A field without a caption keeps its raw name as heading, or stays blank if it had none.
  return caption.isEmpty() ? column.heading : caption;
}

}  // namespace gvia
