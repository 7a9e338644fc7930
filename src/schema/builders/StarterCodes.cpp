#include "schema/builders/StarterCodes.h"

#include <QFileInfo>
#include <span>

#include "core/data/ActionMeanings.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/data/SchemaHelpers.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// File types: 01 bills and cheques (CHECKS), 02 to 06 the judgment kinds (KRANOT), 07 fixed
// sums (KRANOT_KATZOV) and 08 mortgages (MESHKNT). The bank's type 77 comes with the bank
// set-up command.
QList<QVariantList> starterFileTypes() {
  return {{u"01"_s, u"שטרות ושיקים"_s},  {u"02"_s, u"פסק דין"_s},      {u"03"_s, u"פסק דין כספי"_s},
          {u"04"_s, u"פסק דין חוץ"_s},    {u"05"_s, u"פסק בוררות"_s},   {u"06"_s, u"החלטה שיפוטית אחרת"_s},
          {u"07"_s, u"סכום קצוב"_s},      {u"08"_s, u"משכנתא"_s}};
}

// Principal kinds of KRANOT: the balances count 01, 02 and 03 apart (03 carries VAT).
QList<QVariantList> starterPrincipalKinds() {
  return {{u"01"_s, u"קרן חוב"_s}, {u"02"_s, u"הוצאות משפט"_s}, {u"03"_s, u"שכר טרחת עו\"ד"_s}};
}

// One action code as the lists hold it.
struct CodeRow {
  const char* code;
  QString name;  // empty: named by its number (the bank list only)
  QString mark;
  const char* hatakh;
};

// Action codes with their debit/credit mark and account class: the opening of the execution
// file and its two fees, the payments and their split, the expenses, the fees, the client
// account, the closing of the file, every code that the printed requests and letters propose,
// and every code the transfer of execution-office files writes for their proceedings (named by
// the kind of proceeding that brings it; the office may rename them). The file card lists an
// action only under a code of its list, so a code missing here hides the action. Types 01 to
// 07 share the list under "01"; type 08 keeps its own.
std::span<const CodeRow> ordinaryActionCodes() {
  const QString debit = u"ח"_s;
  const QString credit = u"ז"_s;
  static const CodeRow codes[] = {
      {"009", u"שינוי הסדר תשלומים (צו חיוב)"_s, {}, ""},
      {"013", u"נשלחה התראה לחייב"_s, {}, ""},
      {"019", u"הוגשה בקשה ללשכת ההוצל\"פ"_s, {}, ""},
      {"020", u"מסירה לחייב"_s, {}, ""},
      {"021", u"פתיחת תיק בהוצל\"פ"_s, {}, ""},
      {"026", u"הליך בהוצל\"פ מסוג 73"_s, {}, ""},
      {"028", u"שכ\"ט עו\"ד בפתיחת התיק"_s, debit, "s1"},
      {"029", u"שכ\"ט עו\"ד נוסף"_s, debit, "s2"},
      {"030", u"עיקול צד ג'"_s, {}, ""},
      {"031", u"פעולות מבצעיות"_s, {}, ""},
      {"032", u"עיקול מקרקעין"_s, {}, ""},
      {"033", u"עיקול מקרקעין (הליך מסוג 14)"_s, {}, ""},
      {"036", u"צו מאסר"_s, {}, ""},
      {"040", u"ביטול הליכים"_s, {}, ""},
      {"041", u"בקשה לסגירת תיק"_s, {}, ""},
      {"042", u"סגירת תיק"_s, {}, ""},
      {"043", u"עיכוב הליכים"_s, {}, ""},
      {"046", u"צו הבאה"_s, {}, ""},
      {"056", u"עיקול רכב"_s, {}, ""},
      {"057", u"עיכוב יציאה מהארץ"_s, {}, ""},
      {"058", u"עיכוב יציאה מהארץ (הליך מסוג 58)"_s, {}, ""},
      {"062", u"הליך בהוצל\"פ מסוג 59"_s, {}, ""},
      {"064", u"צו הבאה (הליך מסוג 60)"_s, {}, ""},
      {"080", u"תשלום"_s, credit, "ts"},
      {"082", u"הועבר לשכ\"ט"_s, {}, "tas"},
      {"083", u"אגרת פתיחה בהוצל\"פ"_s, debit, "ag"},
      {"084", u"הועבר לפקדון"_s, {}, "tap"},
      {"085", u"תשלום ישירות לזוכה"_s, credit, "ts"},
      {"086", u"הוצאות שונות/הגדלת חוב בקרן"_s, debit, "hz"},
      {"087", u"תשלום במזומן"_s, credit, "ts"},
      {"088", u"תשלום בשיק"_s, credit, "ts"},
      {"089", u"תשלום בהעברה בנקאית"_s, credit, "ts"},
      {"090", u"תשלום מעיקול"_s, credit, "ts"},
      {"091", u"תשלום בלשכת ההוצל\"פ"_s, credit, "ts"},
      {"092", u"הועבר להוצאות"_s, {}, "tah"},
      {"093", u"התקבל מהלקוח"_s, {}, "tl"},
      {"099", u"הועבר ללקוח"_s, debit, "tal"},
  };
  return codes;
}

QVariantList actionCodeRow(const QString& list, const CodeRow& c) {
  return {list, QString::fromLatin1(c.code), c.name, c.mark, QString::fromLatin1(c.hatakh)};
}

// The lists that start with the ordinary codes: the one the types 1 to 7 share, and type 08's.
const QStringList& starterLists() {
  static const QStringList lists{u"01"_s, u"08"_s};
  return lists;
}

QList<QVariantList> starterActionCodes() {
  QList<QVariantList> rows;
  for (const QString& list : starterLists())
    for (const CodeRow& c : ordinaryActionCodes()) rows << actionCodeRow(list, c);
  return rows;
}

// The fields of an action-code row, its key first (the code list, then the code).
QStringList actionCodeFields() { return {u"SOG_TIK"_s, u"CODE"_s, u"Name"_s, u"HOVA_ZCOT"_s, u"Hatakh"_s}; }

// The type-77 codes. Where the code stands for ordinary codes in the conversion, its name, mark
// and class are those of the ordinary codes above; 201 is the opening sum and 160 the judgment as the status file reads
// them, 170 the arrangement whose mark the status file sets, and 051 the conversion's code for
// any action it has no other code for. A code whose meaning the program does not know is named
// by its number until the office loads the bank's list.
QList<QVariantList> bankActionCodeRows() {
  const QString debit = u"ח"_s;
  const QString credit = u"ז"_s;
  const QString unnamed = u"פעולת בנק %1"_s;
  const CodeRow codes[] = {
      {"051", u"פעולה אחרת"_s, {}, ""},   // every code the conversion does not list
      {"102", u"מסירה לחייב"_s, {}, ""},  // 020
      {"110", {}, {}, ""},                // 024
      {"131", {}, {}, ""},                // 058
      {"160", u"פסק דין"_s, {}, ""},
      {"170", u"הסדר"_s, {}, ""},
      {"190", u"תשלום"_s, credit, "ts"},                       // 087, 088, 089, 091
      {"201", u"סכום פתיחה"_s, {}, ""},                        // 019
      {"202", u"פתיחת תיק בהוצל\"פ"_s, {}, ""},                // 021
      {"210", {}, {}, ""},                                     // 022
      {"211", {}, {}, ""},                                     // 025
      {"212", {}, {}, ""},                                     // 023
      {"217", u"פעולות מבצעיות"_s, {}, ""},                    // 031
      {"218", u"עיקול מקרקעין"_s, {}, ""},                     // 032
      {"222", u"עיקול צד ג'"_s, {}, ""},                       // 030
      {"226", u"עיכוב יציאה מהארץ"_s, {}, ""},                 // 057
      {"228", {}, {}, ""},                                     // 050
      {"230", u"עיקול רכב"_s, {}, ""},                         // 056
      {"231", {}, {}, ""},                                     // 035
      {"234", u"צו הבאה"_s, {}, ""},                           // 046
      {"245", {}, {}, ""},                                     // 049
      {"255", {}, {}, ""},                                     // 039
      {"256", {}, {}, ""},                                     // 063
      {"258", {}, {}, ""},                                     // 033
      {"265", {}, {}, ""},                                     // 045
      {"268", u"צו מאסר"_s, {}, ""},                           // 036
      {"271", u"סגירת תיק"_s, {}, ""},                         // 041, 042
      {"275", u"תשלום"_s, credit, "ts"},                       // 080, 090
      {"276", u"תשלום ישירות לזוכה"_s, credit, "ts"},          // 085
      {"280", u"עיכוב הליכים"_s, {}, ""},                      // 043
      {"288", {}, {}, ""},                                     // 026
      {"289", u"שכ\"ט עו\"ד בפתיחת התיק"_s, debit, "s1"},      // 028
      {"290", u"שכ\"ט עו\"ד נוסף"_s, debit, "s2"},             // 029
      {"313", u"הוצאות שונות/הגדלת חוב בקרן"_s, debit, "hz"},  // 086
      {"315", u"אגרת פתיחה בהוצל\"פ"_s, debit, "ag"},          // 083
      {"316", u"הועבר לפקדון"_s, {}, "tap"},                   // 084
      {"317", u"הועבר לשכ\"ט"_s, {}, "tas"},                   // 082
      {"318", u"הועבר להוצאות"_s, {}, "tah"},                  // 092
      {"319", u"התקבל מהלקוח"_s, {}, "tl"},                    // 093
      {"320", u"הועבר ללקוח"_s, debit, "tal"},                 // 099
  };
  QList<QVariantList> rows;
  for (const CodeRow& c : codes) {
    const QString code = QString::fromLatin1(c.code);
    rows << QVariantList{u"77"_s, code, c.name.isEmpty() ? unnamed.arg(code) : c.name, c.mark,
                         QString::fromLatin1(c.hatakh)};
  }
  // A bank file is printed the same request forms and warning letters as any file, and they
  // record the ordinary codes they propose: the list holds those too, as the ordinary list does.
  static const QStringList proposedOnAnyFile{u"009"_s, u"013"_s, u"019"_s, u"030"_s, u"031"_s,
                                             u"032"_s, u"036"_s, u"040"_s, u"041"_s, u"043"_s,
                                             u"046"_s, u"056"_s, u"057"_s, u"080"_s, u"086"_s};
  for (const CodeRow& c : ordinaryActionCodes())
    if (proposedOnAnyFile.contains(QString::fromLatin1(c.code))) rows << actionCodeRow(u"77"_s, c);
  return rows;
}

}  // namespace

const StarterCodeTable& bankActionCodes() {
  static const StarterCodeTable table{u"SOGPEOLA"_s, actionCodeFields(), 2, bankActionCodeRows()};
  return table;
}

const QList<StarterCodeTable>& starterCodeTables() {
  static const QList<StarterCodeTable> tables{
      {u"SOGTIK"_s, {u"CODE"_s, u"NAME"_s}, 1, starterFileTypes()},
      {u"SOGKEREN"_s, {u"CODE"_s, u"NAME"_s}, 1, starterPrincipalKinds()},
      {u"SOGPEOLA"_s, actionCodeFields(), 2, starterActionCodes()},
  };
  return tables;
}

int AddMissingCodes(const Database& db, const StarterCodeTable& t) {
  QStringList names, marks, key;
  for (int i = 0; i < t.fields.size(); ++i) {
    names << quoteName(t.fields.at(i));
    marks << u"?"_s;
    if (i < t.keyFields) key << quoteName(t.fields.at(i)) + u" = ?"_s;
  }
  const QString insert =
      u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(quoteName(t.table), names.join(u","_s), marks.join(u","_s));
  const QString exists = u"SELECT 1 FROM %1 WHERE %2 LIMIT 1"_s.arg(quoteName(t.table), key.join(u" AND "_s));
  int added = 0;
  for (const QVariantList& row : t.rows)
    if (db.scalar(exists, row.mid(0, t.keyFields)).isNull()) {
      db.exec(insert, row);
      ++added;
    }
  return added;
}

void FillStarterCodes(const QString& mainPath) {
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  for (const StarterCodeTable& t : starterCodeTables()) AddMissingCodes(db, t);
  tx.commit();
}

namespace {

// The starter codes the list lacks, in the caller's transaction.
int fillActionList(const Database& db, const QString& list) {
  StarterCodeTable held{u"SOGPEOLA"_s, actionCodeFields(), 2, {}};
  for (const CodeRow& c : ordinaryActionCodes()) held.rows << actionCodeRow(list, c);
  return AddMissingCodes(db, held);
}

// Whether files of the type read a list of the office's own making that starts as the ordinary
// one: every type but the bank's, whose list comes with the bank set-up.
bool startsWithOrdinaryList(const QString& list) { return !list.isEmpty() && list != u"77"_s; }

bool listHoldsCodes(const Database& db, const QString& list) {
  return db.scalar(u"SELECT 1 FROM SOGPEOLA WHERE SOG_TIK = ? LIMIT 1"_s, {list}).isValid();
}

}  // namespace

int AddStarterActionList(const Database& db, const QString& sogTik) {
  const QString list = ActionListType(sogTik.trimmed());
  if (starterLists().contains(list)) return fillActionList(db, list);
  // A type the office added reads a list of its own: it starts as the ordinary one, as a new
  // office's types do; a list the office already keeps for the type is its own and stays.
  if (!startsWithOrdinaryList(list) || listHoldsCodes(db, list)) return 0;
  return fillActionList(db, list);
}

void AddMissingActionCodes(const QString& mainPath) {
  if (!QFileInfo::exists(mainPath) || !TableExists(mainPath, u"SOGPEOLA"_s)) return;
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  const bool types = TableExistsIn(db, u"SOGTIK"_s);
  for (const QString& list : starterLists()) {
    // A list is filled when the office keeps it, or when a file type that reads it stands in the
    // types table (a type added by a fix or the repair form); a list no type reads is not made.
    const bool kept = listHoldsCodes(db, list);
    const bool read = types && db.scalar(u"SELECT 1 FROM SOGTIK WHERE %1 = ? LIMIT 1"_s.arg(
                                             ActionListTypeSql(u"CODE"_s)),
                                         {list})
                                   .isValid();
    if (kept || read) fillActionList(db, list);
  }
  // A type added in the code tables before its list came with it reads an empty list, and its
  // files take no action: it gets the ordinary one. An office without any action code is a new
  // office's, whose starter codes come whole.
  if (types && db.scalar(u"SELECT 1 FROM SOGPEOLA LIMIT 1"_s).isValid()) {
    const Recordset lists =
        db.query(u"SELECT DISTINCT %1 FROM SOGTIK WHERE CODE IS NOT NULL"_s.arg(ActionListTypeSql(u"trim(CODE)"_s)));
    for (const QVariantList& row : lists.rows()) AddStarterActionList(db, row.at(0).toString());
  }
  tx.commit();
}

}  // namespace gvia
