#include "schema/builders/KontTables.h"

#include <stdexcept>

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "formats/MailLayouts.h"
#include "schema/builders/BuildSteps.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// A table of rows of one execution-office file: its file number, then its own fields.
TableDecl byFile(const QString& name, QList<FieldDecl> more = {}) {
  QList<FieldDecl> fields{textField(u"TIK_NUM"_s, 10)};
  fields << more;
  return {name, fields, {}};
}

// A code list copied from the Execution Office's tables, found by its list number.
TableDecl codeList(const QString& name, QList<FieldDecl> more = {}) {
  QList<FieldDecl> fields{textField(u"TABLE_NUM"_s, 4)};
  fields << more;
  return {name, fields, {}};
}

// A record table of the mirror: declared from the mail's record layout that fills it, so the
// table and the reader that fills it cannot drift apart.
TableDecl fromMail(const QString& table) { return mailTableDecl(*mailLayoutOfTable(table)); }

QList<TableDecl> declare() {
  return {
      // ---- Record tables of the mirror.
      fromMail(u"TIK"_s),
      fromMail(u"ZOCI"_s),
      fromMail(u"HAIAV"_s),
      fromMail(u"ALICH"_s),
      fromMail(u"HAHLATA"_s),
      fromMail(u"TNHSH"_s),
      // The events the mail carried, one row per run of lines of one file and event code.
      {u"AV"_s,
       {
           textField(u"TIK"_s, 12),  // file number; older rows may still hold dashes
           dateField(u"DATEOPEN"_s),
           dateField(u"TARAIROA"_s),
           textField(u"YESHOT_BDIKA"_s, 100),
           textField(u"YESHOT_BDIKA_NAME"_s, 255),
           textField(u"LISHKA"_s, 2),  // office of the mail file
           textField(u"MIS"_s, 3),     // its running number
           longField(u"LINE"_s),       // the line at which the event begins
           textField(u"CODE"_s, 4),
           textField(u"SIMON"_s, 1),  // Null while unseen, "*" once seen, "1" checked
       },
       {}},
      {u"AICOL"_s,
       {
           longField(u"SIDURI_NUM"_s),
           textField(u"TIK_NUM"_s, 10),
           textField(u"H_NUM"_s, 2),
           textField(u"MIS"_s, 3),
           textField(u"LISHKA"_s, 2),
           dateField(u"SEND_DATE"_s),
           doubleField(u"SCHOM_GORIM"_s),
           // The request itself: kind "56", requesting party "01", the sum to attach (0 for
           // none), delivery way, garnishee, assets (1-5), kind and period of the attachment.
           textField(u"SUG_PEULA"_s, 2),
           textField(u"YESHUT_NUM"_s, 2),
           doubleField(u"SCHUM"_s),
           intField(u"DO_PRINT"_s),
           textField(u"KOD_TO_DO"_s, 4),
           intField(u"KOD_IKUL"_s),
           intField(u"SUG_IKUL"_s),
           intField(u"MEZ_TKUF"_s),
           textField(u"SIMON"_s, 1),  // Null while waiting, "*" once sent
           textField(u"TEUR_ALICH"_s, 40),
           textField(u"PIRTIALICH"_s, 40),
           textField(u"NAME_TO_DO"_s, 40),
           textField(u"ADDR_TO_DO"_s, 40),
           textField(u"ISHUV"_s, 10),
           textField(u"MIKOD"_s, 7),
           textField(u"HAH_NUM"_s, 10),
           textField(u"FILER"_s, 20),
           // The other asset's description, as the request for an asset of kind 4 was made with it.
           textField(u"NIKHIS_AHER"_s, 255),
       },
       {}},
      fromMail(u"ASE"_s),
      fromMail(u"BAKASHA"_s),
      fromMail(u"CHECK"_s),
      fromMail(u"HAKY"_s),
      fromMail(u"HODAOT"_s),
      fromMail(u"KLAL"_s),
      fromMail(u"KRANOT"_s),
      fromMail(u"MESHKNT"_s),
      fromMail(u"MIKARKIN"_s),
      fromMail(u"PARIT"_s),
      fromMail(u"PD"_s),
      fromMail(u"PERUT"_s),
      fromMail(u"PROT"_s),
      fromMail(u"RCHV"_s),
      byFile(u"REMARKS"_s, {memoField(u"REM"_s)}),
      byFile(u"REMIND"_s,
             {
                 dateField(u"TAR"_s),
                 dateField(u"TIME"_s),
                 memoField(u"REM"_s),
                 textField(u"AIMDA_NUM"_s, 2),
                 textField(u"SIMON"_s, 1),
             }),
      // The mail files taken in, one row each.
      {u"HAK_F"_s,
       {textField(u"NAME"_s, 20), textField(u"LISHKA"_s, 2), textField(u"MIS"_s, 3), textField(u"SIMON"_s, 1)},
       {}},
      // Mail files that were refused for a bad line, until they are taken in.
      {u"MAIL_REFUSED"_s,
       {textField(u"NAME"_s, 12), longField(u"LINE"_s), textField(u"FIELD"_s, 30), textField(u"FIELD_VALUE"_s, 255),
        textField(u"MESSAGE"_s, 255), dateField(u"REFUSED_AT"_s)},
       {}},
      // Record lines of mail files and dumps taken in that were not 256 characters long, or had a
      // field its column could not hold (FIELD, FIELD_VALUE: left empty, or with LEFT_OUT "*" the
      // line not filed), until an events report has shown them (SIMON "*").
      {u"MAIL_WARNINGS"_s,
       {textField(u"NAME"_s, 12), textField(u"LISHKA"_s, 2), textField(u"MIS"_s, 3), longField(u"LINE"_s),
        longField(u"LENGTH"_s), textField(u"SIMON"_s, 1), dateField(u"WARNED_AT"_s), textField(u"FIELD"_s, 30),
        textField(u"FIELD_VALUE"_s, 255), textField(u"LEFT_OUT"_s, 1)},
       {}},
      // The mail files and full dumps whose records were stored, told by their contents
      // (FileDigest): KIND "H" a mail file, "D" a dump. A mail file read again after its number
      // stepped back, or a dump built again, stores its records no second time.
      {u"MAIL_TAKEN"_s,
       {textField(u"NAME"_s, 255), textField(u"KIND"_s, 1), textField(u"DIGEST"_s, 64), dateField(u"TAKEN_AT"_s)},
       {{u"DIGEST"_s, {u"DIGEST"_s}, false}}},
      // The file numbers whose lines keep-out left out of a mail file or dump of MAIL_TAKEN (by its
      // kind, name and contents): read again, the file stores the lines of these numbers only. Each
      // file noted has a row with an empty TIK too, when nothing was left out: a file without one
      // was taken in before these notes were kept.
      {u"MAIL_KEPT_OUT"_s,
       {textField(u"NAME"_s, 255), textField(u"KIND"_s, 1), textField(u"DIGEST"_s, 64), textField(u"TIK"_s, 12)},
       {{u"DIGEST"_s, {u"DIGEST"_s}, false}}},
      // The request files sent, one row each: sender, office and running number (001-999).
      {u"YIZ_F"_s, {textField(u"NAME"_s, 20), textField(u"LISHKA"_s, 2), textField(u"MIS"_s, 3)}, {}},
      // The internal files each file-opening request file carried, by the sending key of their
      // staged row, with the work date of the lock (SENT_AT): written in the transaction that
      // numbers the file. A file's rows go when the file is deleted, so that a new file under its
      // number is not taken for one already sent.
      {u"YIZ_F_TIK"_s,
       {textField(u"SEND_KEY"_s, 36), textField(u"NAME"_s, 20), textField(u"LISHKA"_s, 2), textField(u"MIS"_s, 3),
        textField(u"PNIMI_TIK"_s, 10), dateField(u"SENT_AT"_s)},
       {{u"SEND_KEY"_s, {u"SEND_KEY"_s}, false}, {u"PNIMI_TIK"_s, {u"PNIMI_TIK"_s}, false}}},
      {u"INFORM"_s,
       {
           textField(u"OD_NUM"_s, 5),  // the office's sender number
           textField(u"NAME"_s, 50),
           dateField(u"TABLES_UP_DATE"_s),
           boolField(u"BYIDLIST"_s),
           boolField(u"DO_DEL_TIKIM"_s),
           boolField(u"BYLISHKALIST"_s),
           textField(u"PASS_ADMIN"_s, 6),
           textField(u"ZOCI_NAME"_s, 50),
           boolField(u"MULTI_KONT"_s),
           textField(u"LASTMAIL_DT"_s, 10),  // date of the latest mail taken in, dd/MM/yyyy
           textField(u"HAKAMA"_s, 1),        // "*" once the build from full dumps is closed
           // The server that receives the missing-files list; its password sealed (SecretStore).
           textField(u"FTP_HOST"_s, 100),
           textField(u"FTP_USER"_s, 50),
           textField(u"FTP_PASS"_s, 255),
       },
       {}},
      {u"AIMDA"_s, {textField(u"AIMDA"_s, 2)}, {}},
      {u"CITY"_s, {textField(u"CITY"_s, 20)}, {}},
      {u"ISHOYOT"_s, {textField(u"CODE"_s, 2), textField(u"ISHOT"_s, 30), textField(u"SIMON"_s, 1)}, {}},
      // The kinds of events the mail carries; SIMON "*" marks those the intake lists.
      {u"AIROA"_s, {textField(u"CODE"_s, 4), textField(u"NAME"_s, 50), textField(u"SIMON"_s, 1)}, {}},
      {u"TABLES1"_s,
       {textField(u"TABLE_NUM"_s, 4), textField(u"KOD_NUM_1"_s, 4), textField(u"TEUR"_s, 40),
        textField(u"KOD_NUM_2"_s, 4), textField(u"FILLER"_s, 28)},
       {}},
      codeList(u"TABLES2"_s, {textField(u"TBL_NUM"_s, 4), dateField(u"TOKEF_DT"_s), dateField(u"UNTIL_DT"_s),
                              doubleField(u"MADAD"_s), doubleField(u"SHAAR"_s), doubleField(u"RIBIT"_s),
                              textField(u"FILLER"_s, 21)}),
      codeList(u"TABLES3"_s, {textField(u"MIKOD1"_s, 5), textField(u"MIKOD2"_s, 5), textField(u"ISHUV"_s, 10),
                              doubleField(u"MHIR"_s), textField(u"FILLER"_s, 41)}),
      codeList(u"TABLES12"_s,
               {textField(u"KOD_NUM_1"_s, 4), textField(u"KOD_NUM_2"_s, 4), textField(u"TEUR"_s, 40),
                textField(u"FILLER"_s, 28), textField(u"SIMON"_s, 1)}),
      codeList(u"TABLE_OD"_s,
               {textField(u"OD_NUM"_s, 5), textField(u"OD_NAME"_s, 30), textField(u"FILLER"_s, 20)}),
      // The attorney-fee brackets: AHUZ the first percentage, AHUZ_MEITR that of the remainder.
      codeList(u"TABLE_SC"_s,
               {textField(u"TYPE"_s, 1), textField(u"TIK_K"_s, 1), doubleField(u"FROM_SCHUM"_s),
                doubleField(u"TO_SCHUM"_s), doubleField(u"AHUZ"_s), doubleField(u"SCHUM_RISH"_s),
                doubleField(u"AHUZ_MEITR"_s), doubleField(u"SCHUM_MIN"_s), textField(u"FILLER"_s, 4)}),

      // ---- Bookkeeping tables of the office.
      {u"IDLIST"_s, {textField(u"ID"_s, 9)}, {}},
      {u"BYLISHKALIST"_s, {textField(u"LISHKA"_s, 2)}, {}},
      {u"MEIDA"_s,
       {
           textField(u"TIK_NUM"_s, 10),
           textField(u"ALICH_NUM"_s, 10),
           longField(u"RATZ_IN_TIK"_s),
           byteField(u"SUG_MEIDA"_s),
           textField(u"MIKUD"_s, 5),
           textField(u"ISHUV"_s, 10),
           textField(u"ADDRESS"_s, 20),
           textField(u"SUG_KTOVET"_s, 1),
           textField(u"FILLER1"_s, 185),
           dateField(u"YETZIA_DT"_s),
           dateField(u"KNISA_DT"_s),
           textField(u"FILLER2"_s, 208),
           textField(u"MAASIK_NAME"_s, 30),
           textField(u"MAASIK_ADDRESS"_s, 35),
           byteField(u"MAAMAD"_s),
           textField(u"MAAMAD_REMARK"_s, 30),
           textField(u"BANK_NUM"_s, 2),
           textField(u"SNIF_NUM"_s, 3),
           textField(u"ACOUNT_NUM"_s, 10),
           textField(u"MONTH_INCOME_DT"_s, 6),
           textField(u"YEAR_INCOME_DT"_s, 4),
           textField(u"FILLER3"_s, 99),
       },
       {}},
      {u"KVUTSOT"_s, {textField(u"CODE"_s, 2), textField(u"NAME"_s, 30)}, {}},
      {u"REMARKS2"_s,
       {
           textField(u"TIK_NUM"_s, 10),
           textField(u"H_Z"_s, 1),
           textField(u"H_Z_NUM"_s, 2),
           dateField(u"REM_DATE"_s),
           dateField(u"REM_TIME"_s),
           memoField(u"REM"_s),
           textField(u"SIMON"_s, 1),
           textField(u"AIMDA_NUM"_s, 2),
       },
       {}},
      {u"TIKIM_TO_ZOCI"_s, {textField(u"TIK_NUM"_s, 10), textField(u"SIMON"_s, 1)}, {}},
  };
}

QString kontDb() { return ctx().paths.KontMdbPath; }

void build(const QString& name, BuildMode mode = BuildMode::AddMissingFields) {
  BuildTable(kontDb(), kontTable(name), mode);
}

// KVUTSOT and its default group together. TIK.CODE_KVUTSA starts as "00", so the group "00"
// must be there.
void buildKvutsot(bool seedOnlyNewTable) {
  const QString path = kontDb();
  const Database db = Database::open(path);
  Transaction tx(db, Transaction::Mode::Immediate);
  const bool created = BuildTable(path, kontTable(u"KVUTSOT"_s));
  const bool empty = db.scalar(u"SELECT count(*) FROM KVUTSOT"_s).toInt() == 0;
  if (empty && (created || !seedOnlyNewTable))
    db.exec(u"INSERT INTO KVUTSOT (CODE, NAME) VALUES (?, ?)"_s, {u"00"_s, u"כללי"_s});
  tx.commit();
}

// The sections of the file report, one per record type of the mail, come with the database:
// the report knows a section by its place in code order, so every code from "01" is there.
// Codes "20" and "21" are added by the numbered fixes. Written only into an empty table.
void buildIshoyot() {
  const QString path = kontDb();
  const Database db = Database::open(path);
  Transaction tx(db, Transaction::Mode::Immediate);
  BuildTable(path, kontTable(u"ISHOYOT"_s));
  if (db.scalar(u"SELECT count(*) FROM ISHOYOT"_s).toInt() == 0) {
    static const std::pair<const char16_t*, bool> kSections[] = {
        {u"פרטי תיק", true},      {u"חייבים", true},       {u"חקירות יכולת", false}, {u"זוכים", true},
        {u"קרנות", true},         {u"כללי חישוב", false},  {u"דף חשבון", true},      {u"הליכים", true},
        {u"בקשות", true},         {u"החלטות", true},       {u"פריטי הליך", false},   {u"שטרות/שיקים", true},
        {u"פס\"ד", true},         {u"מלל חופשי", false},   {u"משכון", false},        {u"רכב", false},
        {u"מקרקעין", false},      {u"פירוט הליך", false},  {u"פרוטוקול דיון", true}};
    int code = 0;
    for (const auto& [name, ticked] : kSections)
      db.exec(u"INSERT INTO ISHOYOT (CODE, ISHOT, SIMON) VALUES (?, ?, ?)"_s,
              {u"%1"_s.arg(++code, 2, 10, QLatin1Char('0')), QString::fromUtf16(name), ticked ? u"X"_s : u""_s});
  }
  tx.commit();
}

}  // namespace

const QList<TableDecl>& kontTables() {
  static const QList<TableDecl> tables = declare();
  return tables;
}

const TableDecl& kontTable(const QString& name) {
  for (const TableDecl& table : kontTables())
    if (table.name == name) return table;
  throw std::logic_error("no declaration of the communication table " + name.toStdString());
}

void BuildKontTables() {
  QList<std::function<void()>> steps;
  for (const TableDecl& table : kontTables()) {
    if (table.name == u"KVUTSOT"_s)
      steps << [] { buildKvutsot(true); };
    else if (table.name == u"ISHOYOT"_s)
      steps << [] { buildIshoyot(); };
    else
      steps << [&table] { BuildTable(kontDb(), table); };
  }
  RunEachStep(steps);
}

void CreateTableIdList() { build(u"IDLIST"_s, BuildMode::CreateOnly); }
void AddInformIdListFields() { build(u"INFORM"_s); }
void AddInformZociName() { build(u"INFORM"_s); }
void AddInformMultiKont() { build(u"INFORM"_s); }
void CreateTableByLishkaList() { build(u"BYLISHKALIST"_s, BuildMode::CreateOnly); }
void CreateTableMeida() { build(u"MEIDA"_s); }
void CreateTableKvutsot() { buildKvutsot(false); }

void BuildKontTablesAndFields() {
  const QString path = kontDb();
  BuildTableSet(
      path, {kontTable(u"AV"_s), kontTable(u"REMARKS2"_s), kontTable(u"REMIND"_s), kontTable(u"INFORM"_s)});
}

void BuildTikimToZoci(const QString& path) { DropAndCreateTable(path, kontTable(u"TIKIM_TO_ZOCI"_s)); }

}  // namespace gvia
