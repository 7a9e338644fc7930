#include "schema/repair/Repairs.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>

#include "core/context/AppContext.h"
#include "core/data/ActionRows.h"
#include "core/data/BroughtRows.h"
#include "core/data/DataCleanup.h"
#include "core/data/RecordHelpers.h"
#include "core/data/Recordset.h"
#include "core/data/SchemaHelpers.h"
#include "core/input/NumberText.h"
#include "schema/builders/KontTables.h"
#include "schema/builders/MainTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

QString mainPath() { return ctx().paths.MainMdbPath; }

// A declaration under another table name (the repair form always passes the table's own).
TableDecl renamed(TableDecl table, const QString& name) {
  table.name = name;
  return table;
}

// A stored value that reads as a number, in the C locale with blanks around it allowed.
bool readsAsNumber(const QVariant& value, double* number) {
  if (value.isNull()) return false;
  bool ok = false;
  *number = QLocale::c().toDouble(value.toString().trimmed(), &ok);
  return ok;
}

QString fiveDigits(qint64 n) {
  const QString digits = u"%1"_s.arg(n < 0 ? -n : n, 5, 10, QLatin1Char('0'));
  return n < 0 ? u"-"_s + digits : digits;
}

// Ends the progress whatever way the repair leaves.
class ProgressScope {
 public:
  ProgressScope(RepairProgress& progress, int maximum) : progress_(progress) { progress_.begin(maximum); }
  ~ProgressScope() { progress_.end(); }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  RepairProgress& progress_;
};

}  // namespace

void BuildFields() {
  BuildTable(mainPath(),
             declaredFields(tikimTable(),
                            {u"KEREN"_s, u"AGRA"_s, u"HOZAOT"_s, u"SCT"_s, u"YETRA"_s, u"TSHLOMIM"_s,
                             u"STATUS"_s, u"SHOLAM_TO_PKDON"_s, u"SHOLAM_TO_SCT"_s, u"SHOLAM_TO_HOZAOT"_s,
                             u"HETABIL_M_LAKOH"_s, u"HOHZAR_L_LAKOH"_s, u"YETRAT_HOZAOT"_s, u"YETRAT_PKDON"_s,
                             u"YETRAT_SCT"_s, u"YETRAT_TIK"_s}));
}

void CreateTableRemarks2(const QString& path, const QString& table) {
  BuildTable(path, renamed(kontTable(u"REMARKS2"_s), table));
}

void AddDateToAv() { AddDeclaredField(ctx().paths.KontMdbPath, kontTable(u"AV"_s), u"TARAIROA"_s); }

void CreateTableKerenKatzov(const QString& path, const QString& table) {
  BuildTable(path, renamed(kranotKatzovTable(), table));
}

void CreateTableSogKerenKatzov(const QString& path, const QString& table) {
  BuildTable(path, renamed(sogKerenKatzovTable(), table));
}

void AddDefaultKerenKatzov() {
  const Database db = Database::open(mainPath());
  Transaction tx(db, Transaction::Mode::Immediate);
  if (db.scalar(u"SELECT CODE FROM SOGKERENKATZOV WHERE CODE = '01'"_s).isNull())
    db.exec(u"INSERT INTO SOGKERENKATZOV (CODE, NAME, HATAKH) VALUES ('01', ?, 'hv')"_s, {u"קרן חוב"_s});
  tx.commit();
}

ActionNumbersFixed FixPeolot() {
  const Database db = Database::open(mainPath());
  Transaction tx(db, Transaction::Mode::Immediate);
  const Recordset rs = db.query(u"SELECT rowid, NUMINTIK, TikNum FROM PEOLOT ORDER BY rowid"_s);
  ActionNumbersFixed fixed;
  for (const QVariantList& row : rs.rows()) {
    double number = 0;
    if (!readsAsNumber(row.at(1), &number)) continue;
    QString formatted = fiveDigits(qRound64(number));
    if (formatted == row.at(1).toString()) continue;
    // Two actions of one file under one number could no longer be told apart: the action whose
    // padded number another of its file holds takes the file's next free number instead.
    const bool taken = db.scalar(u"SELECT 1 FROM PEOLOT WHERE TikNum IS ? AND NUMINTIK = ? AND rowid <> ? LIMIT 1"_s,
                                 {row.at(2), formatted, row.at(0)})
                           .isValid();
    const QString line = u"תיק %1 פעולה %2"_s.arg(row.at(2).toString(), row.at(1).toString());
    if (taken) {
      const qint64 next =
          db.scalar(u"SELECT MAX(CAST(NUMINTIK AS INTEGER)) FROM PEOLOT WHERE TikNum IS ?"_s, {row.at(2)}).toLongLong() +
          1;
      if (next > 99999) {
        fixed.renumbered << line + u": אין מספר פנוי בתיק, המספר נשאר"_s;
        continue;
      }
      formatted = fiveDigits(next);
      fixed.renumbered << line + u" -> "_s + formatted;
    } else {
      ++fixed.padded;
    }
    db.exec(u"UPDATE PEOLOT SET NUMINTIK = ? WHERE rowid = ?"_s, {formatted, row.at(0)});
  }
  tx.commit();
  return fixed;
}

namespace {

// The files with a closing action that are not closed yet. A bank file's list numbers the
// closing 271 (CodeOfMeaning); a register kept without the file type holds no bank file.
struct Selection {
  QString sql;
  QVariantList params;
};
Selection toClose(const Database& db) {
  const QString closing = CodeOfMeaning(peola::CloseFile, {});
  const QString tail = u" AND (SIMON1 IS NULL OR SIMON1 <> '1')"_s;
  if (!FieldExists(db.path(), u"TIKIM"_s, u"Sog_Tik"_s))
    return {u"FROM TIKIM WHERE TikNum IN (SELECT TikNum FROM PEOLOT WHERE CODEPEOLA = ?)"_s + tail, {closing}};
  const QString bank = u"77"_s;
  return {u"FROM TIKIM WHERE (TikNum IN (SELECT TikNum FROM PEOLOT WHERE CODEPEOLA = ?) OR (trim(Sog_Tik) = ? "
          "AND TikNum IN (SELECT TikNum FROM PEOLOT WHERE CODEPEOLA = ?)))"_s +
              tail,
          {closing, bank, CodeOfMeaning(peola::CloseFile, bank)}};
}

// The last opening action's date of a file, by its number: the date the receipt date takes.
const QString kOpeningDate =
    u"(SELECT p.TARPEOLA FROM PEOLOT p WHERE p.TikNum = TIKIM.TikNum AND p.CODEPEOLA = '021' "
    "AND p.TARPEOLA IS NOT NULL ORDER BY CAST(p.NUMINTIK AS INTEGER) DESC, p.rowid DESC LIMIT 1)"_s;
const QString kDateToChange = u"FROM TIKIM WHERE %1 IS NOT NULL AND TARKAB IS NOT %1"_s.arg(kOpeningDate);

}  // namespace

int FilesToClose() {
  const Database db = Database::open(mainPath());
  const Selection files = toClose(db);
  return db.scalar(u"SELECT COUNT(*) "_s + files.sql, files.params).toInt();
}

int SetCloseStatus() {
  const Database db = Database::open(mainPath());
  const Selection files = toClose(db);
  return db.exec(u"UPDATE TIKIM SET SIMON1 = '1' WHERE rowid IN (SELECT rowid "_s + files.sql + u")"_s, files.params);
}

int FixZociID() {
  // Every blank the program's comparisons trim (tab, line breaks, no-break space), not only spaces.
  const QString bare = TrimmedIdentitySql(u"ID"_s);
  const QString trimmed = u"UPDATE %1 SET ID = "_s + bare + u" WHERE ID IS NOT NULL AND ID <> "_s + bare;
  int changed = 0;
  for (const auto& [path, tables] : {std::pair{ctx().paths.KontMdbPath, QStringList{u"ZOCI"_s, u"HAIAV"_s}},
                                     std::pair{mainPath(), QStringList{u"ZOCIM"_s, u"HIAVIM"_s}}}) {
    const Database db = Database::open(path);
    Transaction tx(db, Transaction::Mode::Immediate);
    for (const QString& table : tables) changed += db.exec(trimmed.arg(table));
    tx.commit();
  }
  return changed;
}

int ReceiptDatesToChange() {
  return Database::open(mainPath()).scalar(u"SELECT COUNT(*) "_s + kDateToChange).toInt();
}

int SetOpenen_21_To_TarKab() {
  return Database::open(mainPath())
      .exec(u"UPDATE TIKIM SET TARKAB = %1 WHERE rowid IN (SELECT rowid "_s.arg(kOpeningDate) +
            kDateToChange + u")"_s);
}

namespace {

QList<RepeatedAction> findRepeatedActions(const Database& db, RepairProgress& progress) {
  QList<RepeatedAction> repeats;
  const Recordset rs =
      Recordset::openTable(db, u"PEOLOT"_s, {}, {}, u"TikNum, CAST(NUMINTIK AS INTEGER), rowid"_s);
  if (rs.recordCount() == 0) return repeats;
  const int numintik = rs.fieldIndex(u"NUMINTIK"_s);
  const int tarpeola = rs.fieldIndex(u"TARPEOLA"_s);
  const int codepeola = rs.fieldIndex(u"CODEPEOLA"_s);
  const int tiknum = rs.fieldIndex(u"TikNum"_s);
  const int scom = rs.fieldIndex(u"Scom"_s);
  QHash<qint64, int> byRowid;
  for (int i = 0; i < rs.recordCount(); ++i) byRowid.insert(rs.rows().at(i).first().toLongLong(), i);
  // Every stored field of a row but the row id and the number within the file; Null is told
  // apart from an empty text.
  const auto rowKey = [&](const QVariantList& row) {
    QString key;
    for (int column = 1; column < row.size(); ++column) {
      if (column == numintik) continue;
      key += row.at(column).isNull() ? u"\x01"_s : row.at(column).toString();
      key += QChar(0x1f);
    }
    return key;
  };
  ProgressScope scope(progress, rs.recordCount());
  QSet<qint64> brought;  // rows that came with an action walked before: compared with it only
  QSet<QString> seen;
  QHash<QString, QString> typeOf;  // a file's type: a bank file's actions go by their bank codes
  for (int i = 0; i < rs.recordCount(); ++i) {
    progress.step(i + 1);
    const QVariantList& row = rs.rows().at(i);
    if (brought.contains(row.first().toLongLong())) continue;
    const QString tik = row.at(tiknum).toString();
    QVariantList unit{row.first()};
    QString key = rowKey(row);
    if (!row.at(tiknum).isNull() && !typeOf.contains(tik)) typeOf.insert(tik, StoredFileType(db, tik));
    if (const std::span<const int> codes =
            BroughtCodesOf(FixedCodeOf(int(leadingValue(row.at(codepeola).toString())), typeOf.value(tik)));
        !codes.empty() && !row.at(tiknum).isNull()) {
      for (const BroughtRow& part : BroughtRows(db, tik, row.first(), codes)) {
        brought.insert(part.rowid.toLongLong());
        unit << part.rowid;
        key += QChar(0x1e) + rowKey(rs.rows().at(byRowid.value(part.rowid.toLongLong())));
      }
    }
    // A part left without its action (marked as brought) is never a repeat on its own.
    if (row.at(tarpeola).isNull()) continue;
    if (unit.size() == 1 && rs.fieldIndex(u"SIMON2"_s) >= 0 &&
        row.at(rs.fieldIndex(u"SIMON2"_s)).toString() == kBroughtRowMark)
      continue;
    if (!seen.contains(key)) {
      seen.insert(key);
      continue;
    }
    repeats << RepeatedAction{tik,
                              row.at(numintik).toString(),
                              row.at(codepeola).toString(),
                              row.at(tarpeola),
                              row.at(scom).toDouble(),
                              unit};
  }
  return repeats;
}

}  // namespace

QList<RepeatedAction> FindDoublePeolot(RepairProgress& progress) {
  return findRepeatedActions(Database::open(mainPath()), progress);
}

int DellDoublePeolot(const QList<RepeatedAction>& repeats) {
  if (repeats.isEmpty()) return 0;
  const Database db = Database::open(mainPath());
  Transaction tx(db, Transaction::Mode::Immediate);
  // The office answered about the actions found before its question; another workstation may
  // have deleted, corrected or renumbered actions since. Under the write lock the repeats are
  // found again, and an action goes only if it is still, with the same rows, a repeat of one
  // that stays.
  RepairProgress quiet;
  QSet<QString> stillRepeated;
  const auto unitKey = [](const RepeatedAction& r) {
    QStringList ids{r.tikNum, r.numInTik};
    for (const QVariant& rowid : r.rowids) ids << rowid.toString();
    return ids.join(u' ');
  };
  for (const RepeatedAction& now : findRepeatedActions(db, quiet)) stillRepeated.insert(unitKey(now));
  int deleted = 0;
  for (const RepeatedAction& repeat : repeats) {
    if (!stillRepeated.contains(unitKey(repeat))) continue;
    for (const QVariant& rowid : repeat.rowids)
      deleted += db.exec(u"DELETE FROM PEOLOT WHERE rowid = ? AND TikNum = ?"_s, {rowid, repeat.tikNum});
  }
  tx.commit();
  return deleted;
}

// Each opening's fee becomes an 028 of the opening's own debtor.
int MoveOpeningFeesTo028(const Database& db, const QVariant& tikNum) {
  if (tikNum.isNull()) return 0;
  if (db.scalar(u"SELECT 1 FROM PEOLOT WHERE TikNum = ? AND CODEPEOLA = '028' LIMIT 1"_s, {tikNum}).isValid())
    return 0;  // the fee is there already; the opening actions keep their amounts
  // An opening the ledger saved (marked as its own) carries the sum to pay, never a fee.
  const Recordset openings = db.query(
      u"SELECT rowid, TARPEOLA, Scom, HiavNum FROM PEOLOT WHERE TikNum = ? AND CODEPEOLA = '021'"
      " AND ifnull(SIMON2, '') <> ? ORDER BY CAST(NUMINTIK AS INTEGER), rowid"_s,
      {tikNum, kOwnActionMark});
  qint64 highest = -1;
  int added = 0;
  for (const QVariantList& row : openings.rows()) {
    const double amount = row.at(2).toDouble();
    if (row.at(2).isNull() || amount == 0.0) continue;  // no fee to move
    if (highest < 0)
      highest = db.scalar(u"SELECT MAX(CAST(NUMINTIK AS INTEGER)) FROM PEOLOT WHERE TikNum = ?"_s, {tikNum})
                    .toLongLong();
    // Through the ledger's writer: a file whose list lacks 028 is refused by name, before its
    // opening gives up the sum.
    InsertActionRow(db, {{u"TikNum"_s, tikNum},
                         {u"NUMINTIK"_s, fiveDigits(++highest)},
                         {u"CODEPEOLA"_s, u"028"_s},
                         {u"TARPEOLA"_s, row.at(1)},
                         {u"Scom"_s, amount},
                         {u"HiavNum"_s, row.at(3)}});
    db.exec(u"UPDATE PEOLOT SET Scom = 0 WHERE rowid = ?"_s, {row.at(0)});
    ++added;
  }
  return added;
}

namespace {

// The files the DOS conversion brought (Main.db) and the proceedings it brought (the
// communication database), recorded by the conversion for the repairs of the older edition's
// data.
const TableDecl& convertedFilesTable() {
  // Looked up for every file a conversion records.
  static const TableDecl t{u"HAMARA_TIKIM"_s, {textField(u"TIKNUM"_s, 6)}, {{u"TIKNUM"_s, {u"TIKNUM"_s}, false}}};
  return t;
}
const TableDecl& convertedProceedingsTable() {
  static const TableDecl t{u"HAMARA_ALICH"_s, {textField(u"TIK_NUM"_s, 10), textField(u"NUM"_s, 10)}, {}};
  return t;
}

// Whether the DOS conversion ever ran on the database: its once-only mark, or a table it took.
bool convertedFromDos(const QString& path) {
  if (FieldExists(path, u"INFORM"_s, u"HAMARA"_s) &&
      Database::open(path).scalar(u"SELECT 1 FROM INFORM WHERE HAMARA = '*' LIMIT 1"_s).isValid())
    return true;
  return TableExists(path, u"HAMARA_TABLES"_s) &&
         Database::open(path).scalar(u"SELECT 1 FROM HAMARA_TABLES LIMIT 1"_s).isValid();
}

}  // namespace

void RecordConvertedFiles(const Database& db, const QStringList& tikNums) {
  BuildTable(db.path(), convertedFilesTable());
  Transaction tx(db, Transaction::Mode::Immediate);
  for (const QString& tik : tikNums)
    if (!tik.isEmpty() &&
        !db.scalar(u"SELECT 1 FROM HAMARA_TIKIM WHERE TIKNUM = ? LIMIT 1"_s, {tik}).isValid())
      db.exec(u"INSERT INTO HAMARA_TIKIM (TIKNUM) VALUES (?)"_s, {tik});
  tx.commit();
}

OpeningFeePlan PlanPeola28FromHamara() {
  OpeningFeePlan plan;
  const QString path = mainPath();
  const bool recorded = TableExists(path, u"HAMARA_TIKIM"_s);
  if (recorded)
    plan.source = OpeningFeePlan::Source::Recorded;
  else if (convertedFromDos(path))
    plan.source = OpeningFeePlan::Source::Unrecorded;
  else
    return plan;
  // The 021 actions with a sum of files that have no 028: the sums that would move.
  const Recordset rs = Database::open(path).query(
      u"SELECT p.TikNum, COUNT(*), SUM(p.Scom) FROM PEOLOT p WHERE p.CODEPEOLA = '021' AND p.TikNum IS NOT "
      u"NULL "
      "AND p.Scom IS NOT NULL AND p.Scom <> 0 AND ifnull(p.SIMON2, '') <> ? "
      "AND NOT EXISTS (SELECT 1 FROM PEOLOT f WHERE f.TikNum = p.TikNum AND f.CODEPEOLA = '028') "_s +
      (recorded ? u"AND p.TikNum IN (SELECT TIKNUM FROM HAMARA_TIKIM) "_s : QString()) +
          u"GROUP BY p.TikNum ORDER BY p.TikNum"_s,
      {kOwnActionMark});
  for (const QVariantList& row : rs.rows()) {
    plan.files << row.at(0).toString();
    plan.openings += row.at(1).toInt();
    plan.sum += row.at(2).toDouble();
  }
  return plan;
}

int AddPeola28FromHamara(const QStringList& files, RepairProgress& progress) {
  if (files.isEmpty()) return 0;
  const Database db = Database::open(mainPath());
  Transaction tx(db, Transaction::Mode::Immediate);
  ProgressScope scope(progress, int(files.size()));
  int added = 0;
  for (int i = 0; i < files.size(); ++i) {
    progress.step(i + 1);
    added += MoveOpeningFeesTo028(db, files.at(i));
  }
  tx.commit();
  return added;
}

void RecordConvertedProceedings(const Database& kont, const QList<std::pair<QString, QString>>& proceedings) {
  BuildTable(kont.path(), convertedProceedingsTable());
  Transaction tx(kont, Transaction::Mode::Immediate);
  kont.exec(u"DELETE FROM HAMARA_ALICH"_s);
  for (const auto& [tik, num] : proceedings)
    if (!tik.isEmpty() && !num.isEmpty())
      kont.exec(u"INSERT INTO HAMARA_ALICH (TIK_NUM, NUM) VALUES (?, ?)"_s, {tik, num});
  tx.commit();
}

AlichSwitch SwitchAlichNum(RepairProgress& progress) {
  AlichSwitch result;
  const QString kontPath = ctx().paths.KontMdbPath;
  if (!TableExists(kontPath, u"HAMARA_ALICH"_s)) {
    result.refused = convertedFromDos(kontPath)
                         ? u"מאגר התקשורת הומר מגרסת DOS לפני שההמרה רשמה אילו הליכים הביאה, ואין להבחין "
                           u"בין הליכים אלה להליכים שהביא דואר ההוצאה לפועל: לא שונה אף מספר הליך."_s
                         : u"במאגר התקשורת אין הליכים שהביאה המרה מגרסת DOS: לא שונה אף מספר הליך."_s;
    return result;
  }
  const Database db = Database::open(kontPath);
  // The proceedings may live in a database of their own: it joins this connection, so that the
  // one transaction covers the proceedings and their detail rows.
  const QString alichPath = alichDatabasePath();
  const bool apart = QFileInfo(alichPath).absoluteFilePath() != QFileInfo(kontPath).absoluteFilePath();
  bool attachedBefore = false;  // the mail intake may have joined it to this connection already
  for (const QVariantList& row : db.query(u"PRAGMA database_list"_s).rows())
    if (row.value(1).toString() == u"alich"_s) attachedBefore = true;
  const bool separate = apart && !attachedBefore;
  if (separate) db.exec(u"ATTACH DATABASE ? AS alich"_s, {alichPath});
  const QString alich = apart ? u"alich.ALICH"_s : u"main.ALICH"_s;
  // Every table of the communication database that names a proceeding by its file and number:
  // its detail lines and items, the information items on its debtor, and the notices.
  const QStringList details{u"PERUT"_s, u"PARIT"_s, u"MEIDA"_s, u"HODAOT"_s};
  try {
    Transaction tx(db, Transaction::Mode::Immediate);
    const Recordset pending =
        db.query(u"SELECT rowid, TIK_NUM, NUM FROM HAMARA_ALICH ORDER BY TIK_NUM, NUM, rowid"_s);
    // Every row to move is read before any is written: a file whose proceedings 12 and 21 both
    // switch must not carry the detail rows of one over to the other and back.
    struct Move {
      QVariantList records;  // its rows of HAMARA_ALICH (one, unless recorded twice)
      QVariantList rows;
      QList<std::pair<QString, QVariantList>> detailRows;
      QString tik, from, to;
    };
    QList<Move> moves;
    QHash<QString, qsizetype> byKey;  // "file\x1fnumber" of a proceeding to move -> its move
    auto key = [](const QString& tik, const QString& num) { return tik + QChar(0x1f) + num; };
    ProgressScope scope(progress, pending.recordCount());
    for (int i = 0; i < pending.recordCount(); ++i) {
      progress.step(i + 1);
      const QVariantList& row = pending.rows().at(i);
      const QString tik = row.at(1).toString(), num = row.at(2).toString();
      double number = 0;
      // A number that is no number of the older edition's is left as it is: its record goes.
      if (!readsAsNumber(row.at(2), &number) || num.size() < 2) {
        db.exec(u"DELETE FROM HAMARA_ALICH WHERE rowid = ?"_s, {row.at(0)});
        continue;
      }
      if (const auto seen = byKey.constFind(key(tik, num)); seen != byKey.cend()) {
        moves[*seen].records << row.at(0);
        continue;
      }
      Move move{{row.at(0)}, {}, {}, tik, num, num.right(1) + num.left(num.size() - 1)};
      for (const QVariantList& r :
           db.query(u"SELECT rowid FROM %1 WHERE TIK_NUM = ? AND NUM = ?"_s.arg(alich), {tik, num}).rows())
        move.rows << r.first();
      // The record of a proceeding not found where the proceedings are kept stays as it is.
      if (move.rows.isEmpty()) continue;
      for (const QString& table : details) {
        if (!TableExistsIn(db, table)) continue;
        QVariantList ids;
        for (const QVariantList& r :
             db.query(u"SELECT rowid FROM main.%1 WHERE TIK_NUM = ? AND ALICH_NUM = ?"_s.arg(table), {tik, num})
                 .rows())
          ids << r.first();
        move.detailRows << std::pair{table, ids};
      }
      byKey.insert(key(tik, num), moves.size());
      moves << move;
    }
    // The moves are decided as a whole: a new number is free only when no proceeding holds it, or
    // when the one holding it moves away itself. A move refused frees nothing, so the moves that
    // counted on it are refused in turn, until nothing changes; what is left never puts two
    // proceedings of a file under one number (a ring such as 12 and 21 moves whole).
    QList<bool> refused(moves.size(), false);
    for (bool changed = true; changed;) {
      changed = false;
      for (qsizetype i = 0; i < moves.size(); ++i) {
        if (refused[i]) continue;
        const Move& move = moves[i];
        const auto holder = byKey.constFind(key(move.tik, move.to));
        if (holder != byKey.cend() && !refused[*holder]) continue;
        if (!db.scalar(u"SELECT 1 FROM %1 WHERE TIK_NUM = ? AND NUM = ? LIMIT 1"_s.arg(alich), {move.tik, move.to})
                 .isValid())
          continue;
        refused[i] = true;
        changed = true;
      }
    }
    for (qsizetype i = 0; i < moves.size(); ++i) {
      const Move& move = moves[i];
      if (refused[i]) {
        ++result.taken;
        result.left << u"תיק %1: %2 ← %3"_s.arg(move.tik, move.from, move.to);
        continue;
      }
      for (const QVariant& id : move.rows)
        db.exec(u"UPDATE %1 SET NUM = ? WHERE rowid = ?"_s.arg(alich), {move.to, id});
      for (const auto& [table, ids] : move.detailRows)
        for (const QVariant& id : ids)
          (table == u"HODAOT"_s ? result.notices : result.detailRows) +=
              db.exec(u"UPDATE main.%1 SET ALICH_NUM = ? WHERE rowid = ?"_s.arg(table), {move.to, id});
      for (const QVariant& record : move.records) db.exec(u"DELETE FROM HAMARA_ALICH WHERE rowid = ?"_s, {record});
      result.switched += int(move.rows.size());
    }
    tx.commit();
  } catch (...) {
    if (separate) db.exec(u"DETACH DATABASE alich"_s);
    throw;
  }
  if (separate) db.exec(u"DETACH DATABASE alich"_s);
  return result;
}

namespace {

const QString kNoHozlpActions =
    u"FROM PEOLOT WHERE CODEPEOLA IN ('034', '083', '086') AND TikNum IN "
    "(SELECT TikNum FROM TIKIM WHERE TikHozlp = '0000000000' OR TikHozlp IS NULL)"_s;

}  // namespace

NoHozlpActions FindPeolot_34_83_86_WhenNoHozlp() {
  NoHozlpActions found;
  const Recordset rs =
      Database::open(mainPath())
          .query(u"SELECT rowid, TikNum, Scom, NUMINTIK, CODEPEOLA, TARPEOLA "_s + kNoHozlpActions +
                 u" ORDER BY TikNum, NUMINTIK, rowid"_s);
  QSet<QString> files;
  for (const QVariantList& row : rs.rows()) {
    found.rowids << row.at(0);
    found.counted << QVariantList{row.at(1), row.at(3), row.at(4), row.at(5), row.at(2)};
    files.insert(row.at(1).toString());
    found.sum += row.at(2).toDouble();
  }
  found.files = int(files.size());
  return found;
}

int DelPeolot_34_83_86_WhenNoHozlp(const NoHozlpActions& actions, RepairProgress& progress) {
  if (actions.rowids.isEmpty()) return 0;
  const Database db = Database::open(mainPath());
  Transaction tx(db, Transaction::Mode::Immediate);
  ProgressScope scope(progress, int(actions.rowids.size()));
  int deleted = 0;
  // The office answered for the rows counted before its question; another workstation may have
  // deleted, corrected or added actions since, and a new row may hold a freed row id. A row goes
  // only as it was counted.
  for (int i = 0; i < actions.rowids.size(); ++i) {
    const QVariantList& counted = actions.counted.value(i);
    if (counted.size() != 5) continue;
    deleted += db.exec(u"DELETE "_s + kNoHozlpActions +
                           u" AND rowid = ? AND TikNum IS ? AND NUMINTIK IS ? AND CODEPEOLA IS ?"
                           " AND TARPEOLA IS ? AND Scom IS ?"_s,
                       QVariantList{actions.rowids.at(i)} + counted);
    progress.step(i + 1);
  }
  tx.commit();
  return deleted;
}

}  // namespace gvia
