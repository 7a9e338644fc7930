#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <optional>

#include "core/data/Recordset.h"

// The lists of execution-office files, creditors and debtors of the communication database:
// their queries, the search that stands a list on a row, the marks, the groups, the archive,
// and the empty-field repair of one file. Windows call these; every value is bound.

namespace gvia {

// An SQL text with its bound values.
struct ListQuery {
  QString sql;
  QVariantList params;
};

// The rows of a list query on the communication database.
Recordset OpenKontList(const ListQuery& query);

// ---- The file index: files in use with their main creditor and main debtor ("01").
// The row's fields: "TIK.NUM", SIMON2, CODE_KVUTSA, OD_NUM, STATUS, K, "ZOCI.L_NAME",
// "ZOCI.F_NAME", "ZOCI.ISHUV", "HAIAV.L_NAME", "HAIAV.F_NAME", "HAIAV.ISHUV", "ZOCI.NUM",
// "HAIAV.NUM".
enum TikKey { TikByNum = 0, TikByZoci = 1, TikByHaiav = 2, TikByOfficeYear = 3 };
// The files in use in the key's order; with a group, only that group's files; markedOnly, only
// the files selected ("X").
ListQuery TikimListQuery(int key, const std::optional<QString>& group = std::nullopt, bool markedOnly = false);
// The files that carry a mark ("A" archived, "L", "Z") in the key's order (0 to 2), each once
// with its lowest-numbered creditor and debtor (the main ones when it has them), or none.
ListQuery TikimBySimonQuery(const QString& simon, int key);

// ---- The creditor and debtor indexes: every party whose file carries no mark (and the
// parties of files without a TIK row). Fields: "TIK.NUM", OD_NUM (the file's), then the
// party's own columns.
enum ZociKey { ZociByTik = 0, ZociByName = 1, ZociById = 2, ZociByCity = 3, ZociByOfficeYear = 4 };
enum HaiavKey { HaiavByTik = 0, HaiavByName = 1, HaiavById = 2, HaiavByCity = 3, HaiavByOfficeYear = 4,
                HaiavByOdNum = 5 };
// key -1: no order.
ListQuery ZocimListQuery(int key);
ListQuery HiavimListQuery(int key);
// The debtor list filtered by state marks: boxes 1 to 6 of the filter ("פעילים" no mark,
// "סגורים" ס, "בעיכוב" ע, "באיחוד" א, "בהסדר" ה, "מוגבל" מ); an empty mark always shows.
ListQuery HiavimStatusQuery(const std::array<bool, 6>& boxes);

// ---- Searching a loaded list: the first row, in the list's order, that meets every condition.
struct SearchCondition {
  // Identity: the same identity number, as nine digits on both sides (IdentityKey).
  // OfficeYearAtOrAfter: a file number at or after the typed one by office, then year, then
  // serial, as a list sorted by office and year orders them.
  enum Kind { AtOrAfter, Equal, Identity, OfficeYearAtOrAfter };
  QString field;
  QString value;
  Kind kind = AtOrAfter;
};
std::optional<int> FindFirstRow(const Recordset& rows, const QList<SearchCondition>& conditions);

// ---- Details of one file.
struct KontTikDetails {
  bool found = false;
  QString kind;      // text of the file kind (list 0001)
  QString status;    // text of the status (list 0002)
  QString statusCode;
  QString groupLine;  // code " - " name of its group; empty without a group
  QString closeDate;  // closing date of a closed file (status 0), dd/MM/yyyy
  QString gnizaDate;  // date of the balance of a file archived by the office (status 8)
  QString mainZoci;   // last name, blank, first name of the party "01"
  QString mainHaiav;
  QString remark;     // the file's general remark
};
KontTikDetails ReadKontTikDetails(const QString& tikNum);
// The line of the office: name " (" number ") מייצג את :".
QString OfficeRepresentsLine();

// The file's kind formatted "00" (empty when it has none or there is no such file).
QString KontTikKind(const QString& tikNum);

// Every row of TIK (archived and marked files too) in file-number order, all its columns in
// table order, followed by TIK_SHOW: the number written 00-00000-00-0.
Recordset AllTikRows();

// ---- Groups.
// The items of the group lists, "code - name", in code order.
QStringList KvutsotItems();
// Moves the file into the group. False when there is no such file.
bool MoveTikToKvutsa(const QString& tikNum, const QString& group);

// ---- Marks and archive of files.
// Toggles the selection of the file: "X" clears, Null or a blank selects.
void ToggleTikSimon2(const QString& tikNum);
// Selects or clears every file given (the rows of the list shown), in one transaction.
void SetTikimSimon2(const QStringList& tikNums, bool mark);
// Archives the file ("A") when it is in use; a file that carries a mark keeps it. True when
// the file was archived.
bool ArchiveTik(const QString& tikNum);
// Archives the files given that are selected and in use, clearing their selection, in one
// transaction; returns how many.
int ArchiveMarkedTikim(const QStringList& tikNums);
// Clears the file's mark when it still holds the mark given. True when it was cleared.
bool RestoreTik(const QString& tikNum, const QString& simon);

// ---- Marks of parties. A party is its file number and its number within the file.
struct PartyKey {
  QString tikNum;
  QString num;
};
// A creditor's selection (ZOCI.SIMON): Null or blank becomes "X", "X" becomes Null, any other
// letter stays. False when the row is not there.
bool ToggleZociSimon(const PartyKey& party);
void SetZocimSimon(const QList<PartyKey>& parties, bool mark);
// A debtor's selection (HAIAV.SIMON2): a non-empty text becomes empty, otherwise "X".
bool ToggleHaiavSimon2(const PartyKey& party);
// "X", or Null for every debtor given.
void SetHiavimSimon2(const QList<PartyKey>& parties, bool mark);
// A debtor's state mark (HAIAV.SIMON): one of ס ע א ה מ, or Null.
bool SetHaiavState(const PartyKey& party, const QVariant& mark);
// The parties of the table ("ZOCI" or "HAIAV") whose "X" in SIMON is all that keeps their file
// as the office's own in the identity-number list: taking it off, the next intake marks the file
// "Z" (KeptByPartyMark). In the order given.
QList<PartyKey> PartiesKeepingFiles(const QString& table, const QList<PartyKey>& parties);

// ---- Printing.
// The creditor row chosen in the creditor index, whose files the files-to-creditor report lists.
struct ChosenCreditor {
  QString tikNum;
  QString num;
  QString lName;
  QString fName;
  QString id;
};
// The files of the chosen creditor with their main debtor (the lowest-numbered one when the
// file has no "01"), archived files too. By the exact name when byName (the index sorted by
// name) and the name is not blank, else by the identity number; a creditor whose ID came blank
// is taken by its name, and one with neither lists only its own file: a blank key never
// gathers other creditors' files.
Recordset TikimToZociRows(bool byName, const ChosenCreditor& creditor);
// The rows of the printed creditor or debtor lists.
enum class PartyPrint { All, Marked, Search };
struct PartySearch {
  QString tikNum;
  QString lName, fName;
  QString id;
  QString city;
  QString odNum;
};
Recordset ZocimPrintRows(PartyPrint what, int key, const PartySearch& search = {});
Recordset HiavimPrintRows(PartyPrint what, int key, const PartySearch& search = {});

// ---- The empty-field repair of one file: fills the Null texts of every record of the file,
// every mark, group code and number kept as text left Null, in one transaction per database.
// Returns how many fields were filled.
qint64 FixNullForTik(const QString& tikNum);
// Its message: none found, or how many.
QString FixNullMessage(qint64 count);

}  // namespace gvia
