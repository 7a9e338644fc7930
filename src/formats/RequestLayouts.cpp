/*
 * Holds the column tables of the request records as plain data, built in code and handed out by
 * const reference. Two private builders declare the tables, one for the file-opening records and
 * one for the attachment record. The public accessors keep what these return in function-local
 * statics, so a table is built at the first request for it and then shared, unchanged, by later
 * callers. Lookup by type searches the file-opening list alone, and a line's length is computed
 * from the field positions instead of being stored beside them.
 */
#include "formats/RequestLayouts.h"

#include "core/errors/GviaError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Shortens the tables below by leaving the fixed text empty. A field with the Constant rule needs
// that text, so it has to be built as a whole ReqField instead.
ReqField f(int start, int width, ReqRule rule, const QString& column, const QString& caption) {
  return {start, width, rule, column, caption, {}};
}

// Columns 1 to 9 belong to the record's head, so each record's own fields begin at 10. Within a
// record each start is the previous start plus the previous width, with no gap or overlap: in
// "01", 11 + 10 gives 21, then 21 + 2 gives 23. Changing one width therefore means moving every
// later start in that record.
QList<ReqRecordLayout> declareFileOpening() {
  using R = ReqRule;
  // The list order carries meaning and is not numeric: "12" stands before "09", so sorting by type
  // would change it. Some rules fix the width too: Amount fields are 15 wide and the ListNumber
  // field is 2.
  return {
      {u"10"_s,
       u"01"_s,
       u"PTIHA_TIK"_s,
       {
           f(10, 1, R::Number, u"K_TIK"_s, u"סוג תיק"_s),
           f(11, 10, R::Number, u"PNIMI_TIK"_s, u"מספר תיק פנימי"_s),
           f(21, 2, R::ListNumber, u"NUM_REC"_s, u"מספר ברשימת תיקים"_s),
           f(23, 2, R::Number, u"K_BANK"_s, u"בנק עו\"ד"_s),
           f(25, 3, R::Number, u"NUM_SNIF"_s, u"סניף עו\"ד"_s),
           f(28, 10, R::Number, u"NUM_HESHBON"_s, u"חשבון עו\"ד"_s),
       }},
      {u"10"_s,
       u"02"_s,
       u"PTIHA_ZOCI"_s,
       {
           f(10, 15, R::Text, u"NAME_L_Z"_s, u"שם משפחה של זוכה"_s),
           f(25, 10, R::Text, u"NAME_F_Z"_s, u"שם פרטי של זוכה"_s),
           f(35, 9, R::Identity, u"ID_Z"_s, u"ת.ז. זוכה"_s),
           f(44, 2, R::Number, u"K_ID_Z"_s, u"סוג זיהוי זוכה"_s),
           f(46, 20, R::Text, u"ADDRESS_Z"_s, u"כתובת זוכה"_s),
           f(66, 10, R::Text, u"ISHUV_Z"_s, u"ישוב זוכה"_s),
           f(76, 5, R::Number, u"MIKUD_Z"_s, u"מיקוד זוכה"_s),
           f(81, 10, R::Number, u"TELEFON_Z"_s, u"טלפון זוכה"_s),
       }},
      {u"10"_s,
       u"03"_s,
       u"PTIHA_HIAV"_s,
       {
           f(10, 15, R::Text, u"NAME_L_H"_s, u"שם משפחה של חייב"_s),
           f(25, 10, R::Text, u"NAME_F_H"_s, u"שם פרטי של חייב"_s),
           f(35, 9, R::Identity, u"ID_H"_s, u"ת.ז. חייב"_s),
           f(44, 2, R::Number, u"K_ID_H"_s, u"סוג זיהוי חייב"_s),
           f(46, 20, R::Text, u"ADDRESS_H"_s, u"כתובת חייב"_s),
           f(66, 10, R::Text, u"ISHUV_H"_s, u"ישוב חייב"_s),
           f(76, 5, R::Number, u"MIKUD_H"_s, u"מיקוד חייב"_s),
           f(81, 10, R::Number, u"TELEFON_H"_s, u"טלפון חייב"_s),
           f(91, 1, R::Text, u"K_KSHIRUT_H"_s, u"כשרות חייב"_s),
           f(92, 1, R::Text, u"SHTACHIM_H"_s, u"תושב שטחים"_s),
           f(93, 1, R::Text, u"MIN_H"_s, u"מין חייב"_s),
           f(94, 4, R::Number, u"LEIDA_SHNAT_H"_s, u"שנת לידה של חייב"_s),
       }},
      {u"10"_s,
       u"04"_s,
       u"PTIHA_SHTAR"_s,
       {
           f(10, 10, R::Number, u"SHTAR_NUM"_s, u"מספר שטר/שיק"_s),
           f(20, 15, R::Amount, u"SHTAR_SCHUM"_s, u"סכום שטר/שיק"_s),
           f(35, 8, R::Number, u"SHTAR_DT"_s, u"תאריך שטר/שיק"_s),
           f(43, 2, R::Number, u"BANK_K"_s, u"בנק שטר/שיק"_s),
           f(45, 3, R::Number, u"SNIF_NUM"_s, u"סניף שטר/שיק"_s),
           f(48, 10, R::Number, u"HESHBON_NUM"_s, u"חשבון שטר/שיק"_s),
           f(58, 120, R::Text, u"MELEL_120"_s, u"מלל ההתנגדות"_s),
       }},
      {u"10"_s,
       u"05"_s,
       u"PTIHA_PSKDIN"_s,
       {
           f(10, 2, R::LeadNumber, u"BMSH_K"_s, u"בית משפט"_s),
           f(12, 6, R::Number, u"BMSH_TIK_NUM"_s, u"מספר תיק בבית משפט"_s),
           f(18, 4, R::LeadNumber, u"YEAR"_s, u"שנת תיק בבית משפט"_s),
           f(22, 4, R::LeadNumber, u"BMSH_SUG_TIK"_s, u"סוג תיק בבית משפט"_s),
           f(26, 8, R::LeadNumber, u"PSAK_DIN_DT"_s, u"תאריך פסק הדין"_s),
           f(34, 1, R::LeadNumber, u"PSAK_DIN_K"_s, u"סוג פסק הדין"_s),
           f(35, 1, R::LeadNumber, u"IKUL_K"_s, u"עיקול זמני"_s),
           f(36, 1, R::LeadNumber, u"ASE_K"_s, u"סוג עשה"_s),
           f(37, 120, R::Text, u"MELEL_120"_s, u"מלל פסק הדין"_s),
       }},
      {u"10"_s,
       u"12"_s,
       u"PTIHA_KATZOV"_s,
       {
           f(10, 120, R::Text, u"MELEL_120"_s, u"מלל ההתנגדות"_s),
       }},
      {u"10"_s,
       u"09"_s,
       u"PTIHA_KEREN"_s,
       {
           f(10, 3, R::Number, u"NUM_KEREN"_s, u"מספר קרן"_s),
           f(13, 1, R::Number, u"SUG_KEREN"_s, u"סוג קרן"_s),
           f(14, 15, R::Amount, u"SCHUM_KEREN"_s, u"סכום קרן"_s),
           f(29, 8, R::Number, u"DT_KEREN"_s, u"תאריך קרן"_s),
           f(37, 3, R::Number, u"NUM_KLAL"_s, u"כלל חישוב"_s),
           f(40, 8, R::Number, u"DT_UNTIL"_s, u"עד תאריך"_s),
           f(48, 4, R::Number, u"TBL_RIBIT"_s, u"טבלת ריבית"_s),
           // A fractional rate is rounded to a whole percent: the field has no decimals.
           f(52, 5, R::Number, u"RIBIT_ACHUZ"_s, u"אחוז ריבית"_s),
           f(57, 2, R::Number, u"TKUFA_RIBIT"_s, u"תקופת ריבית"_s),
           f(59, 4, R::Number, u"TBL_MADAD"_s, u"טבלת מדד"_s),
           f(63, 5, R::Number, u"MADAD_ACHUZ"_s, u"אחוז מדד"_s),
           f(68, 2, R::Number, u"TKUFA_MADAD"_s, u"תקופת מדד"_s),
           f(70, 4, R::Number, u"TBL_MAT"_s, u"טבלת מטבע"_s),
           f(74, 5, R::Number, u"MAT_ACHUZ"_s, u"אחוז מטבע"_s),
       }},
  };
}

ReqRecordLayout declareAttachment() {
  using R = ReqRule;
  // The staged column is left empty because the value comes from the table itself, always "2". It
  // fills column 37, between the amount ending at 36 (22 + 15 - 1) and the digits starting at 38.
  ReqField two{37, 1, R::Constant, {}, u"אופן משלוח"_s, u"2"_s};
  return {u"56"_s,
          u"01"_s,
          u"AICOL"_s,
          {
              f(10, 10, R::Digits, u"TIK_NUM"_s, u"תיק הוצל\"פ"_s),
              f(20, 2, R::Digits, u"H_NUM"_s, u"מספר חייב"_s),
              f(22, 15, R::Amount, u"SCHUM"_s, u"סכום לעיקול"_s),
              two,
              f(38, 4, R::Digits, u"KOD_TO_DO"_s, u"קוד גורם"_s),
              f(42, 2, R::Number, u"KOD_IKUL"_s, u"נכסים לעיקול"_s),
          }};
}

}  // namespace

// Only the last field is looked at, so the fields must stay in column order and the list must not
// be empty. For file-opening type "01" the last field starts at 28 and is 10 wide, giving 28 + 10
// - 1 = 37; the head's columns are counted in, since starts are counted from the beginning of the
// line.
int ReqRecordLayout::length() const {
  const ReqField& last = fields.last();
  return last.start + last.width - 1;
}

const QList<ReqRecordLayout>& fileOpeningLayouts() {
  static const QList<ReqRecordLayout> layouts = declareFileOpening();
  return layouts;
}

// The type must match exactly, leading zero included: "1" does not find "01". The attachment
// record also has type "01" but is not in this list, so "01" here gives the file-opening record.
// The returned reference points into the static list and stays valid as long as that list does.
const ReqRecordLayout& fileOpeningLayout(const QString& type) {
  for (const ReqRecordLayout& layout : fileOpeningLayouts())
    if (layout.type == type) return layout;
  throw GviaError(err::General, u"סוג רשומה לא מוכר: "_s + type);
}

const ReqRecordLayout& attachmentLayout() {
  static const ReqRecordLayout layout = declareAttachment();
  return layout;
}

}  // namespace gvia
