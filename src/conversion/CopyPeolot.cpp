#include "conversion/CopyPeolot.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QVariantMap>
#include <algorithm>

#include "core/data/Database.h"
#include "core/data/FileLock.h"
#include "core/data/Recordset.h"
#include "core/data/SteppedImport.h"
#include "core/errors/GviaError.h"
#include "core/input/NumberText.h"
#include "core/readers/MdbSource.h"
#include "schema/builders/MainTables.h"
#include "schema/builders/TableBuilder.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

int indexOfName(const QStringList& names, const QString& name) {
  for (int i = 0; i < names.size(); ++i)
    if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// A statement run when the scope ends, however it ends (a DETACH, a DROP of a table of its own).
struct OnLeave {
  const Database& db;
  QString sql;
  ~OnLeave() {
    try {
      db.execDirect(sql);
    } catch (const GviaError&) {
    }
  }
};

bool isSqliteFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// The source's actions from the date on, ordered by file and action number.
MdbTableRows sourceActions(const Database& db, const QString& sourcePath, const QDate& from) {
  MdbTableRows out;
  if (!isSqliteFile(sourcePath)) {
    out = ReadMdbTable(sourcePath, u"PEOLOT"_s);
    const int date = indexOfName(out.names, u"TARPEOLA"_s);
    const int tik = indexOfName(out.names, u"TikNum"_s);
    const int num = indexOfName(out.names, u"NUMINTIK"_s);
    if (date < 0 || tik < 0 || num < 0) throw GviaError(err::General, u"בטבלת הפעולות של הקובץ חסרים שדות"_s);
    out.rows.removeIf([&](const QVariantList& r) { return r[date].isNull() || r[date].toDate() < from; });
    std::stable_sort(out.rows.begin(), out.rows.end(), [&](const QVariantList& a, const QVariantList& b) {
      const QString ta = a[tik].toString(), tb = b[tik].toString();
      return ta != tb ? ta < tb : a[num].toString() < b[num].toString();
    });
    return out;
  }
  // A name of its own for every source: the connection keeps its statements prepared, and a
  // statement prepared on one source's table must never be read against another's.
  static int attached = 0;
  const QString alias = u"conv_source_%1"_s.arg(++attached);
  db.exec(u"ATTACH DATABASE ? AS %1"_s.arg(alias), {sourcePath});
  const OnLeave detach{db, u"DETACH DATABASE %1"_s.arg(alias)};
  if (!db.scalar(u"SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = 'PEOLOT' COLLATE NOCASE"_s.arg(alias))
           .isValid())
    throw GviaError(err::General, u"בקובץ %1 אין טבלת פעולות"_s.arg(QFileInfo(sourcePath).fileName()));
  const Recordset rs = db.query(
      u"SELECT * FROM %1.PEOLOT WHERE TARPEOLA >= ? ORDER BY TIKNUM, NUMINTIK"_s.arg(alias), {from});
  out.names = rs.fieldNames();
  out.rows = rs.rows();
  return out;
}

// What an action is as the copy compares it, in one text whatever the database its values come
// from: a number by its value, a date by its day, a text as it is.
QString actionKey(const QList<QVariant>& values) {
  static const QRegularExpression isoDay(u"^\\d{4}-\\d{2}-\\d{2}"_s);
  QString key;
  for (const QVariant& v : values) {
    if (v.isNull()) {
      key += u"-"_s;
    } else {
      switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
          key += u"n:"_s + QString::number(v.toDouble(), 'g', 17);
          break;
        case QMetaType::QDate:
        case QMetaType::QDateTime:
          key += u"d:"_s + v.toDate().toString(Qt::ISODate);
          break;
        default: {
          const QString text = v.toString();
          key += isoDay.match(text).hasMatch() ? u"d:"_s + text.left(10) : u"t:"_s + text;
        }
      }
    }
    key += u'\x1f';
  }
  return key;
}

}  // namespace

CopyPeolotResult CopyPeolotFromDatabase(const QString& sourcePath, const QString& mainPath, const QDate& from,
                                        const std::function<void(int, int)>& progress) {
  const QFileInfo source(sourcePath);
  if (!source.exists())
    throw GviaError(err::General, u"הקובץ %1 אינו קיים"_s.arg(sourcePath));
  if (source.canonicalFilePath() == QFileInfo(mainPath).canonicalFilePath())
    throw GviaError(err::General, u"זהו קובץ הנתונים של המשרד עצמו: אין מה להעתיק ממנו"_s);
  // One copy at a time into the office, at any workstation, held for the whole copy: an earlier
  // copy's rows are taken out, and the office's actions compared, only under it, so that a copy
  // never takes out the steps another is writing at that moment nor copies beside it.
  FileLock copying(QFileInfo(mainPath).absolutePath() + u"/.peolot-copy.lock"_s);
  if (!copying.take(FileLock::Mode::Exclusive, 0))
    throw GviaError(err::General, u"תחנה אחרת מעתיקה כעת פעולות למשרד. ההעתקה לא בוצעה מתחנה זו; "
                                  u"יש לנסות שוב כשתסיים."_s);
  const Database db = Database::open(mainPath);
  const MdbTableRows actions = sourceActions(db, sourcePath, from);

  const Recordset info = db.query(u"SELECT name, type FROM pragma_table_info('PEOLOT') ORDER BY cid"_s);
  QStringList target, declared;
  for (const QVariantList& r : info.rows()) {
    target << r[0].toString();
    declared << r[1].toString();
  }
  for (int j = 0; j < std::max(target.size(), actions.names.size()); ++j) {
    const QString s = actions.names.value(j), t = target.value(j);
    if (s.compare(t, Qt::CaseInsensitive) != 0)
      throw GviaError(err::General, u"שדות טבלת הפעולות של הקובץ אינם כשל המשרד: במקום %1 בקובץ \"%2\" ובמשרד \"%3\""_s
                                        .arg(j + 1)
                                        .arg(s, t));
  }
  const int num = indexOfName(target, u"NUMINTIK"_s);
  const int tik = indexOfName(target, u"TikNum"_s);
  // What tells one action from another, whatever its number in its file. Its free text is
  // no part of it: a remark corrected in either copy leaves the same payment, and copied
  // again it would count twice. Two equal payments of one day stay apart by their count.
  QList<int> identity;
  for (const QString& name : {u"TikNum"_s, u"CODEPEOLA"_s, u"HiavNum"_s, u"TARPEOLA"_s, u"Scom"_s})
    if (const int at = indexOfName(target, name); at >= 0) identity << at;
  CopyPeolotResult result;
  const QString import = u"PEOLOT copy"_s;
  // An action of the cut copy that the office has changed since is its own now and stays.
  const SteppedImport::Undone undone = SteppedImport::undo(db, import, {}, {.changedRows = true});
  result.takenOut = undone.removed;
  result.kept = undone.kept;
  result.keptFiles = undone.keptFiles;
  // The record of each action copied before, by what the copy read of it: a copied action the
  // office has corrected since (its sum, its date) is still held. A record whose action is gone
  // (taken out above, or deleted by the office) says nothing.
  BuildTable(mainPath, actionsCopiedTable(), BuildMode::CreateOnly);
  db.exec(u"DELETE FROM PEOLOT_COPIED WHERE NOT EXISTS (SELECT 1 FROM PEOLOT p WHERE p.rowid = PEOLOT_COPIED.PEOLOT_ROW"
          " AND p.TikNum IS PEOLOT_COPIED.TIKNUM AND p.NUMINTIK IS PEOLOT_COPIED.NUMINTIK)"_s);
  // The office's actions that a source action can be alike (those of the same dates on), taken
  // once into a table of this connection with an index over the compared columns, so that each
  // action is one lookup however many actions share its date. The columns keep their declared
  // types, so a value compares as it does in PEOLOT itself.
  static int snapshots = 0;
  const QString heldTable = u"temp.conv_alike_%1"_s.arg(++snapshots);
  QStringList columns, sameAction;
  for (int at : identity) {
    columns << quoteName(target[at]);
    sameAction << quoteName(target[at]) + u" IS ?"_s;
  }
  QStringList typedColumns;
  for (int at : identity) typedColumns << quoteName(target[at]) + u' ' + declared[at];
  db.execDirect(u"CREATE TABLE %1 (%2)"_s.arg(heldTable, typedColumns.join(u", "_s)));
  const OnLeave drop{db, u"DROP TABLE IF EXISTS %1"_s.arg(heldTable)};
  db.exec(u"INSERT INTO %1 SELECT %2 FROM main.PEOLOT WHERE TARPEOLA >= ?"_s.arg(heldTable, columns.join(u", "_s)),
          {from});
  db.execDirect(u"CREATE INDEX %1_key ON %2 (%3)"_s.arg(heldTable, heldTable.mid(5), columns.join(u", "_s)));
  const QString countSame = u"SELECT count(*) FROM %1 WHERE %2"_s.arg(heldTable, sameAction.join(u" AND "_s));
  // The copied actions of one source key as they stand now: those corrected since no longer
  // count among the alike, and are held all the same.
  QStringList copiedColumns;
  for (int at : identity) copiedColumns << u"p."_s + quoteName(target[at]);
  const QString copiedOfKey =
      u"SELECT %1 FROM PEOLOT_COPIED c JOIN PEOLOT p ON p.rowid = c.PEOLOT_ROW WHERE c.COPY_KEY = ?"_s.arg(
          copiedColumns.join(u", "_s));
  const auto heldOf = [&](const QVariantList& key, const QString& readKey) {
    int held = db.scalar(countSame, key).toInt();
    for (const QVariantList& now : db.query(copiedOfKey, {readKey}).rows())
      if (actionKey(now) != readKey) ++held;
    return held;
  };

  const int total = int(actions.rows.size());
  SteppedImport steps(db, import, {u"PEOLOT"_s}, [&] {
    if (progress) progress(result.copied, total);
  });
  // An action the office already holds is not copied again: copied twice from the same source
  // and dates, a payment would count twice. Of several alike actions of the source, as many are
  // copied as the office holds fewer of them than the source.
  struct Alike {
    int seen = 0;
    int held = 0;
  };
  QHash<QString, Alike> alike;
  // Each file's highest action number, read once in each step: no other workstation numbers an
  // action while the step holds the lock.
  QHash<QString, qint64> lastOf;
  // Whether the register holds a file, asked once for each file in each step.
  QHash<QString, bool> heldFile;
  for (const QVariantList& row : actions.rows) {
    if (steps.open()) {
      lastOf.clear();
      heldFile.clear();
    }
    // An action of a file the office does not hold is set aside: stored under its number, it
    // would become the debt of the next file opened under that number.
    const QString fileNumber = row[tik].toString();
    auto held = heldFile.find(fileNumber);
    if (held == heldFile.end())
      held = heldFile.insert(fileNumber,
                             db.scalar(u"SELECT 1 FROM TIKIM WHERE TikNum = ? LIMIT 1"_s, {row[tik]}).isValid());
    if (!*held) {
      ++result.notHeld;
      if (!result.notHeldFiles.contains(fileNumber)) result.notHeldFiles << fileNumber;
      steps.wrote();
      continue;
    }
    QVariantList key;
    for (int at : identity) key << row[at];
    const QString keyText = actionKey(key);
    const auto found = alike.find(keyText);
    Alike& a = found != alike.end() ? *found : *alike.insert(keyText, {0, heldOf(key, keyText)});
    if (++a.seen <= a.held) {
      ++result.skipped;
      steps.wrote();
      continue;
    }
    const QString file = row[tik].isNull() ? QString() : u"t:"_s + row[tik].toString();
    auto last = lastOf.find(file);
    if (last == lastOf.end())
      last = lastOf.insert(
          file,
          db.scalar(u"SELECT MAX(CAST(NUMINTIK AS INTEGER)) FROM PEOLOT WHERE TikNum = ?"_s, {row[tik]}).toLongLong());
    QVariantMap values;
    for (int j = 0; j < target.size(); ++j) {
      if (j == num)
        values.insert(target[j], formatNumber(double(++*last), u"00000"_s));
      else if (!row[j].isNull())
        values.insert(target[j], row[j]);
    }
    const qint64 made = db.insertRow(u"PEOLOT"_s, values);
    db.insertRow(u"PEOLOT_COPIED"_s, {{u"TIKNUM"_s, values.value(target[tik])},
                                      {u"NUMINTIK"_s, values.value(target[num])},
                                      {u"PEOLOT_ROW"_s, made},
                                      {u"COPY_KEY"_s, keyText}});
    ++result.copied;
    steps.wrote();
  }
  steps.finish();
  return result;
}

}  // namespace gvia
