#pragma once

#include <QByteArrayList>
#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "core/data/Database.h"

// The events that the mail carries (table AV of the communication database), the lookups over
// the execution-office files that the events report shows with them, and the work modes that
// decide which of those files are the office's own.

namespace gvia {

// ---- Lookups over the execution-office files (all on the communication database).

// The file is in TIK and unmarked.
bool KontTikExists(const QString& tikNum);
// The file is in TIK and unmarked or archived ("A").
bool KontTikInWorkMode(const QString& tikNum);
// Last name, a blank and first name of a file's first creditor or debtor (the lowest-numbered:
// 01 unless it was deleted); empty when the file has none or its last name is missing.
QString GetZociName(const QString& tikNum);
QString GetHiavName(const QString& tikNum);
// A yyyymmdd text as a date: a null date when the text's value is 0 or less; std::nullopt when
// its digits form no date.
std::optional<QDate> YyyymmddToDateValue(const QString& text);
// The file number with the mask 00-00000-00-0.
QString formatTikHozlp(const QString& tikNum);

// The tab of the execution-office file card (the window "FormTQuery2") for an event by the
// first record type of its YESHOT_BDIKA.
int tikCardTabForRecordType(const QString& type);

// ---- The events log.

// The event rows of one mail file, written unseen on the open communication database in the
// caller's transaction. The rows of a file share its mail date, office, mail number, the work
// date and one statement, so those are made once; the record types' names (ISHOYOT) are read
// once too.
class AvWriter {
 public:
  AvWriter(const Database& kont, const QDate& eventDate, const QString& lishka, const QString& mis);
  // One row: the first line of a run of lines of one file number and event code, with the record
  // types of its lines in the order they came.
  void insert(const QString& tik, const QString& code, int line, const QStringList& types);

 private:
  std::shared_ptr<Statement> insert_;
  QByteArray lishka_;
  QByteArray mis_;
  QByteArray eventDate_;
  QByteArray workDate_;
  QHash<QString, QString> typeNames_;
  // The types joined by "-" and their names joined by ", ", by the types joined.
  QHash<QString, std::pair<QByteArray, QByteArray>> joined_;
};

// The LOCAL copy of AV that the events report lists: dropped and created empty.
void CreateLocalAvTable();
// Copies the rows that a selection of AV on the communication database returns into the LOCAL
// copy, with the event's name and the names of creditor and debtor 01, leaving out the events
// of files outside the work mode. progress(i, count) is told after each row read.
// The selection's values are bound. Returns the rows copied.
int CopyEventsToLocal(const QString& selectSql, const QVariantList& params,
                      const std::function<void(int, int)>& progress = {});
// Marks as seen ("*") the new rows (no mark) of AV that a list showed (by office, mail number
// and line). A row the office checked keeps its mark: it counts as seen all the same, and the
// old-events report shows the check again.
// `row`, when the list has it, is the event's own row in AV (AV_ROW of the selection): an
// office's earlier numbering, kept at its reset, may have left an event of the same office,
// number and line, which the row tells apart; without it the first event of the key counts.
struct AvKey {
  QString lishka;
  QString mis;
  int line = 0;
  qint64 row = 0;
};
void MarkEventsSeen(const QList<AvKey>& shown);
// The checked mark of one event: Null becomes "1"; "1", "2" or a blank become Null; "*" stays.
// Returns the mark the event now holds (Null for none, and when the event is gone).
QVariant ToggleEventChecked(const AvKey& key);

// ---- Work modes.

// True while a work-mode marking runs; the intake goes on only when it is clear.
bool& SimonBusy();

// Whether the file is the office's in the identity-list mode: any of its creditors or debtors
// has an identity number of IDLIST (with or without its leading zeros), a name that holds the
// office's search name (as the mail's lines are told the office's when they come), or is marked
// "X".
bool IsTikInIdList(const QString& tikNum);
// Whether only the "X" of the file's party `num` of `table` ("ZOCI" or "HAIAV") keeps the file in
// the identity-number list: without that mark the next marking sets the file "Z".
bool KeptByPartyMark(const QString& table, const QString& tikNum, const QString& num);
bool IsLishkaInList(const QString& tikNum);
// Whether the mode's list tells the office's files from others: the identity-list mode has an
// identity number listed, a search name or a party marked "X"; the office-list mode an office.
bool WorkModeHasList(bool byIdList);
// Marks "Z" (or "L") every file outside the list and takes that same mark off a file that now
// passes (a mark of the other kind stays); an archived file keeps its "A". The marks are read and
// written in one write transaction, so a file archived at another workstation meanwhile is
// never marked over. While the mode's list is empty (WorkModeHasList) nothing is marked. Returns
// the number of files marked.
int MarkTikimNotInIdList(const std::function<void(int, int)>& progress = {});
int MarkTikimNotInLishkaList(const std::function<void(int, int)>& progress = {});
// The identity numbers of IDLIST, each quoted, joined by commas.
QString GetIdListText();
// Adds to TIKIM_TO_ZOCI the files of a mail file or full dump that have a creditor or debtor
// of the office (an identity number of IDLIST, or a name holding the search name), on the
// given open communication database, a line at a time (add).
class TikimToZociFromMail {
 public:
  explicit TikimToZociFromMail(const Database& kont);
  void add(QByteArrayView line);

 private:
  Database db_;
  QStringList ids_;
  QString searchName_;
};
// The same for lines held whole.
void BuildTikimToZociFromMail(const Database& kont, const QByteArrayList& lines);
// The lines of a held file that keep-out mode did not file.
struct KeptOutLines {
  QString tik;
  int lines = 0;
};
// Whether keep-out mode holds for the mail read now: the office works by the identity list with
// keep-out chosen (ByIdList with DoDelTikim, as loaded), and the list tells the office's files
// (WorkModeHasList). Over an empty list keep-out would tell every file another's and leave out
// the whole of the mail, so the mail is filed whole until the list names the office's files.
bool KeepOutApplies(const Database& kont);
// In keep-out mode (ByIdList with DoDelTikim), which lines of a mail file or full dump are
// filed, by their file number (as mailLineFileNumber reads it), on the given open communication
// database: a line of no file at all (the day's bank-transfer summary, another notice to the
// office itself), which concerns no one else's file; a line of a file TIKIM_TO_ZOCI lists (a
// creditor or debtor line of the office's in this or an earlier mail); and a line of a file
// already held that is the office's by its stored creditors and debtors (IsTikInIdList),
// however long it was held before keep-out was chosen. Each number is decided once, at its
// first line (TIKIM_TO_ZOCI is built from the whole file before its lines are filed).
class KeepOutFilter {
 public:
  explicit KeepOutFilter(const Database& kont);
  bool takes(const QString& fileNumber);
  // The held files that stand in the office's lists (unmarked or archived) whose lines were
  // not filed, with the lines counted, by file number.
  QList<KeptOutLines> keptOutHeld() const;
  // Every file number whose lines were not filed, held or new, in number order.
  QStringList refused() const;

 private:
  Database db_;
  QHash<QString, bool> decided_;
  QMap<QString, int> keptOut_;
};
// Adds the kept-out lines of another file read, a file number once, in file-number order.
void AddKeptOut(QList<KeptOutLines>& into, const QList<KeptOutLines>& more);
// The message that names them for the office.
QString KeptOutMessage(const QList<KeptOutLines>& files);

}  // namespace gvia
