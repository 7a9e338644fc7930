#include "files/FileMoves.h"

#include "core/data/LakohClients.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/data/SchemaHelpers.h"
#include "core/errors/GviaError.h"
#include "files/FileSearch.h"
#include "files/TikRecord.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The person columns that a client and a creditor share, in the client record's order.
const QStringList kPersonColumns{u"ID"_s,    u"ZEHOI"_s, u"STREET"_s, u"STNUM"_s,   u"CITY"_s,
                                 u"MIKUD"_s, u"POB"_s,   u"POBZIP"_s, u"TEL1"_s,    u"TEL2"_s,
                                 u"TEL3"_s,  u"BANK"_s,  u"SNIF"_s,   u"HISHBON"_s, u"REM"_s};

void report(const RunProgress& progress, int done) {
  if (progress) progress(done);
}

// The row of the file's creditor, with the file number bound: its lowest-numbered one, "01" when
// the file has it (a deleted "01" is not renumbered), so a rewrite never misses it.
const QString kFileCreditorRow =
    u"(SELECT rowid FROM ZOCIM WHERE TIKNUM = ? ORDER BY NUMINTIK, rowid LIMIT 1)"_s;

// The person columns that the creditor rows can take from the client record, by name, besides
// the names.
QStringList sharedPersonColumns(const QString& path) {
  QStringList copied;
  for (const QString& column : kPersonColumns)
    if (FieldExists(path, u"LAKOH"_s, column) && FieldExists(path, u"ZOCIM"_s, column)) copied << column;
  return copied;
}

// Writes the client (`client`, on its LAKOH row) whole into the file's creditor row: names and
// every shared person column, so that the row is one person.
void writeClientAsCreditor(const Database& db, const Recordset& client, const QStringList& copied,
                           const QString& tikNum) {
  QString assignments = u"LNAME = ?, FNAME = ?"_s;
  for (const QString& column : copied) assignments += u", %1 = ?"_s.arg(quoteName(column));
  QVariantList values{client.value(u"LNAME"_s), client.value(u"FNAME"_s)};
  // The identity number in its stored form (TrimmedIdentity), as an older client may not keep it.
  for (const QString& column : copied)
    values << (column == u"ID"_s && !client.isNull(column) ? QVariant(TrimmedIdentity(client.text(column)))
                                                           : client.value(column));
  values << tikNum;
  db.exec(u"UPDATE ZOCIM SET %1 WHERE rowid = "_s.arg(assignments) + kFileCreditorRow, values);
}

// Whether the creditor row is the client: the same identity number where both name someone (an
// ID of zeros or blanks, as the windows store one left empty, names no one), else the same last
// and first names.
bool isClient(const Recordset& creditor, const Recordset& client) {
  const auto text = [](const Recordset& r, const QString& column) {
    return r.fieldIndex(column) < 0 ? QString() : r.text(column).trimmed();
  };
  const QString creditorId = text(creditor, u"ID"_s), clientId = text(client, u"ID"_s);
  if (IdentityNamesSomeone(creditorId) && IdentityNamesSomeone(clientId))
    return IdentityKey(creditorId) == IdentityKey(clientId);
  return text(creditor, u"LNAME"_s) == text(client, u"LNAME"_s) &&
         text(creditor, u"FNAME"_s) == text(client, u"FNAME"_s);
}

// The one rule of a file that changes client with its creditor: the main creditor who was the
// client the file belonged to (`oldClient`, a LAKOH row) becomes, whole, the client the file now
// belongs to; a creditor who is another person (the client's own customer) stays as it is, and
// false tells the caller to name the file. A file without a creditor has nothing to keep.
bool creditorFollowsClient(const Database& db, const QString& tikNum, const Recordset& oldClient,
                           const Recordset& newClient, const QStringList& copied) {
  const Recordset creditor = db.query(u"SELECT * FROM ZOCIM WHERE rowid = "_s + kFileCreditorRow, {tikNum});
  if (creditor.eof()) return true;
  if (oldClient.eof() || !isClient(creditor, oldClient)) return false;
  writeClientAsCreditor(db, newClient, copied, tikNum);
  return true;
}

// The client the files go to, read under the run's write lock: the window checked it before,
// and another workstation may have deleted it (or made it a phone-book contact) since.
Recordset stillAClient(const Database& db, const QString& lakohNum) {
  Recordset client =
      db.query(u"SELECT * FROM LAKOH WHERE NUM = ? AND %1 ORDER BY rowid LIMIT 1"_s.arg(LakohClientSql()), {lakohNum});
  if (client.eof())
    throw GviaError(err::General, u"לקוח %1 אינו קיים עוד כלקוח (נמחק או הועבר לספר הטלפונים בעמדה אחרת): "
                                  u"לא הועבר אף תיק."_s.arg(lakohNum));
  return client;
}

}  // namespace

bool GiveFileTo(const Database& db, const QString& tikNum, const QString& lakohNum) {
  if (db.exec(u"UPDATE TIKIM SET LAKOHNUM = ? WHERE TikNum = ?"_s, {lakohNum, tikNum}) == 0) return false;
  if (TableExistsIn(db, u"DOCS"_s))
    db.exec(u"UPDATE DOCS SET CARD = ? WHERE TIK = ?"_s, {lakohNum.trimmed().toLongLong(), tikNum});
  return true;
}

LakohNames FindLakohNames(const QString& path, const QString& num) {
  const Recordset rs = Database::open(path).query(u"SELECT LNAME, FNAME FROM LAKOH WHERE NUM = ?"_s, {num});
  LakohNames n;
  if (rs.eof()) return n;
  n.found = true;
  n.lname = rs.text(u"LNAME"_s);
  n.fname = rs.text(u"FNAME"_s);
  return n;
}

Recordset TikimOfLakoh(const QString& path, const QString& lakohNum, bool newestFirst) {
  return Database::open(path).query(
      u"SELECT * FROM TIKIM WHERE LAKOHNUM = ? ORDER BY TikNum %1"_s.arg(newestFirst ? u"DESC"_s : u"ASC"_s),
      {lakohNum});
}

Recordset AllTikim(const QString& path) {
  return Database::open(path).query(u"SELECT * FROM TIKIM ORDER BY TikNum"_s);
}

MoveRun MoveFilesToLakoh(const QString& path, const QList<MoveEntry>& entries, const QString& newLakoh,
                         bool rewriteCreditor, const RunProgress& progress) {
  const Database db = Database::open(path);
  const QStringList copied = sharedPersonColumns(path);
  MoveRun run;
  Transaction tx(db, Transaction::Mode::Immediate);
  const Recordset newClient = stillAClient(db, newLakoh);
  for (int i = 0; i < entries.size(); ++i) {
    const MoveEntry& entry = entries.at(i);
    // The client the file belonged to, read before the move: a list gathered over several
    // filters holds files of several clients.
    const QString oldLakoh =
        db.scalar(u"SELECT LAKOHNUM FROM TIKIM WHERE TikNum = ?"_s, {entry.tikNum}).toString();
    if (entry.ticked && GiveFileTo(db, entry.tikNum, newLakoh)) {
      ++run.moved;
      if (!rewriteCreditor) continue;
      const Recordset oldClient = db.query(u"SELECT * FROM LAKOH WHERE NUM = ?"_s, {oldLakoh});
      if (!creditorFollowsClient(db, entry.tikNum, oldClient, newClient, copied))
        run.creditorsKept << entry.tikNum;
    }
    report(progress, i);
  }
  tx.commit();
  return run;
}

Recordset LakohList(const QString& path, int sort) {
  const QString order = sort == 0 ? u"NUM ASC"_s : sort == 2 ? u"ID ASC"_s : u"LNAME, FNAME ASC"_s;
  // The files go to a client, and the marked clients are merged: the phone-book contacts stay out.
  return Database::open(path).query(u"SELECT * FROM LAKOH WHERE %1 ORDER BY %2"_s.arg(LakohClientSql(), order));
}

void ToggleLakohMark(const QString& path, const QString& num) {
  Database::open(path).exec(
      u"UPDATE LAKOH SET SIMON1 = CASE WHEN SIMON1 IS NULL THEN 'X' ELSE NULL END WHERE NUM = ?"_s, {num});
}

void SetAllLakohMarks(const QString& path, bool marked) {
  // The list marks the clients it shows; the phone-book contacts of the table are never marked
  // (clearing takes any mark a contact still holds).
  if (marked)
    Database::open(path).exec(u"UPDATE LAKOH SET SIMON1 = 'X' WHERE %1"_s.arg(LakohClientSql()));
  else
    Database::open(path).exec(u"UPDATE LAKOH SET SIMON1 = NULL"_s);
}

namespace {

// The clients the merge takes: marked with exactly "X", phone-book contacts never.
QString markedClientsSql() { return u"SIMON1 = 'X' AND %1"_s.arg(LakohClientSql()); }

}  // namespace

MergePreview PreviewMerge(const QString& path, const QString& target) {
  const Database db = Database::open(path);
  MergePreview preview;
  const QString marked = markedClientsSql();
  preview.clients = db.scalar(u"SELECT count(*) FROM LAKOH WHERE %1"_s.arg(marked)).toInt();
  preview.files = db.scalar(u"SELECT count(*) FROM TIKIM WHERE LAKOHNUM IN"
                            " (SELECT NUM FROM LAKOH WHERE %1)"_s.arg(marked))
                      .toInt();
  preview.clientsToDelete =
      db.scalar(u"SELECT count(*) FROM LAKOH WHERE %1 AND NUM <> ?"_s.arg(marked), {target}).toInt();
  return preview;
}

MergeResult MergeLakohs(const QString& path, const QString& target, bool rewriteCreditor, bool deleteMarked,
                        const RunProgress& progress) {
  const Database db = Database::open(path);
  const QStringList copied = sharedPersonColumns(path);

  MergeResult result;
  Transaction tx(db, Transaction::Mode::Immediate);
  const Recordset targetClient = stillAClient(db, target);
  // The clients of the list: a phone-book contact is neither merged nor deleted, whatever mark it holds.
  const Recordset clients = db.query(u"SELECT * FROM LAKOH WHERE %1 ORDER BY NUM"_s.arg(LakohClientSql()));
  for (int i = 0; i < clients.rows().size(); ++i) {
    Recordset client = clients;
    client.moveTo(i);
    if (client.text(u"SIMON1"_s) == u"X"_s) {
      const QString num = client.text(u"NUM"_s);
      QStringList files;
      const Recordset owned =
          db.query(u"SELECT TikNum FROM TIKIM WHERE LAKOHNUM = ? ORDER BY TikNum"_s, {num});
      for (const QVariantList& row : owned.rows()) files << row.first().toString();
      for (const QString& tik : files) {
        GiveFileTo(db, tik, target);
        ++result.filesMoved;
        // The target's own files keep their client, and so their creditor.
        if (rewriteCreditor && num != target &&
            !creditorFollowsClient(db, tik, client, targetClient, copied))
          result.creditorsKept << tik;
      }
      // The rows of a list the merged client's imports took are known to the target too: the
      // same list imported for it opens no file a second time. A merged client that is deleted
      // hands them over; one that stays keeps its own as well.
      if (num != target && TableExistsIn(db, u"LIST_ROWS_TAKEN"_s))
        db.exec(deleteMarked ? u"UPDATE LIST_ROWS_TAKEN SET LAKOHNUM = ? WHERE LAKOHNUM = ?"_s
                             : u"INSERT INTO LIST_ROWS_TAKEN (TIKNUM, LAKOHNUM, KISHOR, ID, SCHOM, KERENDATE)"
                               " SELECT TIKNUM, ?, KISHOR, ID, SCHOM, KERENDATE FROM LIST_ROWS_TAKEN WHERE LAKOHNUM = ?"_s,
                {target, num});
    }
    report(progress, i + 1);
  }
  if (deleteMarked)
    result.clientsDeleted =
        db.exec(u"DELETE FROM LAKOH WHERE %1 AND NUM <> ?"_s.arg(markedClientsSql()), {target});
  tx.commit();
  return result;
}

QStringList TikimNotOfLakoh(const QString& path, const QString& lakohNum) {
  QStringList files;
  const Recordset rs = Database::open(path).query(
      u"SELECT TikNum FROM TIKIM WHERE LAKOHNUM <> ? AND trim(LAKOHNUM) <> '' AND trim(TikNum) <> ''"
      " ORDER BY TikNum"_s,
      {lakohNum});
  for (const QVariantList& row : rs.rows()) files << row.first().toString();
  return files;
}

QStringList TikimWithoutLakoh(const QString& path) {
  QStringList files;
  const Recordset rs = Database::open(path).query(
      u"SELECT TikNum FROM TIKIM WHERE trim(ifnull(LAKOHNUM, '')) = '' AND trim(TikNum) <> '' ORDER BY TikNum"_s);
  for (const QVariantList& row : rs.rows()) files << row.first().toString();
  return files;
}

DeleteFilesRun DeleteFilesNotOfLakoh(const QString& lakohNum, const QStringList& files,
                                     const RunProgress& progress) {
  const Database db = Database::open(ctx().paths.MainMdbPath);
  DeleteFilesRun run;
  for (int i = 0; i < files.size(); ++i) {
    try {
      // The file as it is now: still another client's, it goes only while its row holds that
      // client (DeleteTikAllData checks it under its own lock); given to this client since, or
      // gone, it stays.
      const Recordset row = db.query(
          u"SELECT rowid, LAKOHNUM FROM TIKIM WHERE TikNum = ? AND LAKOHNUM <> ? AND trim(LAKOHNUM) <> ''"
          " ORDER BY rowid LIMIT 1"_s,
          {files.at(i), lakohNum});
      if (row.eof()) {
        report(progress, i + 1);
        continue;
      }
      DeleteTikAllData(files.at(i), HeldRow{row.value(0).toLongLong(), {{u"LAKOHNUM"_s, row.value(1)}}});
      ++run.deleted;
    } catch (const GviaError& e) {
      // A refusal of this one file (its number, its documents folder) leaves it whole; the
      // others are still deleted. A locked or lost database ends the run.
      if (!isOwnRefusal(e.number()) && e.number() != err::InvalidPath) throw;
      run.failed << files.at(i) + u": "_s + e.description();
    }
    report(progress, i + 1);
  }
  return run;
}

Recordset FilesOfLakoh(const QString& path, const QString& lakohNum) {
  // Every file of the client, whatever its type: one whose type the office's list does not hold
  // (a file brought in with type "00" or none) is listed without a type name.
  return Database::open(path).query(
      u"SELECT TIKIM.TikNum AS TikNum, TIKIM.Sog_Tik AS Sog_Tik, TIKIM.TikHozlp AS TikHozlp, "
      "%1 AS TikHozlpShow, TIKIM.TARKAB AS TarKab, "
      "(SELECT SOGTIK.NAME FROM SOGTIK WHERE SOGTIK.CODE = TIKIM.Sog_Tik ORDER BY SOGTIK.rowid LIMIT 1) AS NAME, "
      "TIKIM.LAKOHNUM AS LAKOHNUM FROM TIKIM JOIN LAKOH ON TIKIM.LAKOHNUM = LAKOH.NUM WHERE LAKOH.NUM = ? "
      "ORDER BY TIKIM.TikNum"_s.arg(TikHozlpShowSql(u"TIKIM.TikHozlp"_s)),
      {lakohNum});
}

}  // namespace gvia
