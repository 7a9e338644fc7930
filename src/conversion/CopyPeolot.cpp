#include "conversion/CopyPeolot.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVariantMap>
#include <algorithm>
#include <optional>

#include "actions/ActionRecord.h"
#include "core/data/ActionMeanings.h"
#include "core/data/Database.h"
#include "core/data/FileLock.h"
#include "core/data/RecordHelpers.h"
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

// What tells a file from another that took its number after it was deleted: its opening date,
// its client and its first debtor's identity number, as the register holds them.
const QString kOpeningCode = QStringLiteral("021");
struct FileIdentity {
  QDate opened;
  QString client;
  QString debtorId;
  bool operator==(const FileIdentity&) const = default;
};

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

// The source's actions from the date on, ordered by file and action number; the number and
// code of each of its actions whatever its date; and the register it holds, if any.
struct Source {
  MdbTableRows actions;
  QHash<QString, QList<std::pair<qint64, QString>>> numbered;  // by file: (number, code)
  // By file: the days of its opening actions 021, by number. The repair of receipt dates (and
  // the office) dates a file from its opening: a receipt date the office's file took from an
  // opening the source holds too is the same file's, not another's.
  QHash<QString, QHash<qint64, QDate>> openings;
  std::optional<QHash<QString, FileIdentity>> files;
};

// A date as either database may hold it: a date, ISO text, or "dd/MM/yyyy" text.
QDate dayOf(const QVariant& v) {
  const QDate d = dateFromStorage(v);
  if (d.isValid() || v.isNull()) return d;
  return dateFromText(v.toString()).value_or(QDate());
}

QString clientKey(const QVariant& v) {
  QString text = v.toString().trimmed();
  while (text.size() > 1 && text.startsWith(u'0')) text.remove(0, 1);
  return text;
}

// Each file's identity from rows of TIKIM (TikNum, TARKAB, LAKOHNUM) and of its first debtors
// (TikNum, Id).
QHash<QString, FileIdentity> identities(const QList<QVariantList>& files, const QList<QVariantList>& debtors) {
  QHash<QString, FileIdentity> out;
  for (const QVariantList& f : files)
    out.insert(f.value(0).toString().trimmed(), {dayOf(f.value(1)), clientKey(f.value(2)), {}});
  for (const QVariantList& d : debtors)
    if (const auto it = out.find(d.value(0).toString().trimmed()); it != out.end())
      it->debtorId = IdentityKey(d.value(1).toString());
  return out;
}

// The rows of an Access table by the columns named; empty when the table lacks one.
QList<QVariantList> columnsOf(const MdbTableRows& table, const QStringList& names) {
  QList<int> at;
  for (const QString& name : names) {
    at << indexOfName(table.names, name);
    if (at.last() < 0) return {};
  }
  QList<QVariantList> out;
  for (const QVariantList& r : table.rows) {
    QVariantList picked;
    for (int i : at) picked << r.value(i);
    out << picked;
  }
  return out;
}

Source readSource(const Database& db, const QString& sourcePath, const QDate& from) {
  Source src;
  MdbTableRows& out = src.actions;
  if (!isSqliteFile(sourcePath)) {
    out = ReadMdbTable(sourcePath, u"PEOLOT"_s);
    const int date = indexOfName(out.names, u"TARPEOLA"_s);
    const int tik = indexOfName(out.names, u"TikNum"_s);
    const int num = indexOfName(out.names, u"NUMINTIK"_s);
    const int code = indexOfName(out.names, u"CODEPEOLA"_s);
    if (date < 0 || tik < 0 || num < 0 || code < 0)
      throw GviaError(err::General, u"בטבלת הפעולות של הקובץ חסרים שדות"_s);
    for (const QVariantList& r : out.rows) {
      src.numbered[r[tik].toString()] << std::pair{r[num].toString().toLongLong(), r[code].toString()};
      if (r[code].toString() == kOpeningCode)
        src.openings[r[tik].toString()].insert(r[num].toString().toLongLong(), dayOf(r[date]));
    }
    out.rows.removeIf([&](const QVariantList& r) { return r[date].isNull() || r[date].toDate() < from; });
    std::stable_sort(out.rows.begin(), out.rows.end(), [&](const QVariantList& a, const QVariantList& b) {
      const QString ta = a[tik].toString(), tb = b[tik].toString();
      return ta != tb ? ta < tb : a[num].toString() < b[num].toString();
    });
    // An older database without a register (or one the reader cannot give) is copied by the
    // file numbers alone.
    try {
      const MdbTableRows tikim = ReadMdbTable(sourcePath, u"TIKIM"_s);
      const MdbTableRows hiavim = ReadMdbTable(sourcePath, u"HIAVIM"_s);
      QList<QVariantList> first;
      for (const QVariantList& d : columnsOf(hiavim, {u"TikNum"_s, u"NUMINTIK"_s, u"Id"_s}))
        if (d[1].toString().trimmed() == u"01"_s) first << QVariantList{d[0], d[2]};
      const QList<QVariantList> files = columnsOf(tikim, {u"TikNum"_s, u"TARKAB"_s, u"LAKOHNUM"_s});
      if (!files.isEmpty() || tikim.rows.isEmpty()) src.files = identities(files, first);
    } catch (const GviaError&) {
    }
    return src;
  }
  // A name of its own for every source: the connection keeps its statements prepared, and a
  // statement prepared on one source's table must never be read against another's.
  static int attached = 0;
  const QString alias = u"conv_source_%1"_s.arg(++attached);
  db.exec(u"ATTACH DATABASE ? AS %1"_s.arg(alias), {sourcePath});
  const OnLeave detach{db, u"DETACH DATABASE %1"_s.arg(alias)};
  const auto hasTable = [&](const QString& table) {
    return db.scalar(u"SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"_s.arg(alias),
                     {table})
        .isValid();
  };
  if (!hasTable(u"PEOLOT"_s))
    throw GviaError(err::General, u"בקובץ %1 אין טבלת פעולות"_s.arg(QFileInfo(sourcePath).fileName()));
  const Recordset rs = db.query(
      u"SELECT * FROM %1.PEOLOT WHERE TARPEOLA >= ? ORDER BY TIKNUM, NUMINTIK"_s.arg(alias), {from});
  out.names = rs.fieldNames();
  out.rows = rs.rows();
  if (indexOfName(out.names, u"CODEPEOLA"_s) < 0)
    throw GviaError(err::General, u"בטבלת הפעולות של הקובץ חסרים שדות"_s);
  for (const QVariantList& r :
       db.query(u"SELECT TikNum, NUMINTIK, CODEPEOLA, TARPEOLA FROM %1.PEOLOT"_s.arg(alias)).rows()) {
    src.numbered[r[0].toString()] << std::pair{r[1].toString().toLongLong(), r[2].toString()};
    if (r[2].toString() == kOpeningCode) src.openings[r[0].toString()].insert(r[1].toString().toLongLong(), dayOf(r[3]));
  }
  if (hasTable(u"TIKIM"_s) && hasTable(u"HIAVIM"_s))
    src.files = identities(
        db.query(u"SELECT TikNum, TARKAB, LAKOHNUM FROM %1.TIKIM"_s.arg(alias)).rows(),
        db.query(u"SELECT TikNum, Id FROM %1.HIAVIM WHERE NUMINTIK = '01'"_s.arg(alias)).rows());
  return src;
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
  const Source src = readSource(db, sourcePath, from);
  const MdbTableRows& actions = src.actions;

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
  // The record of each action copied before, by what the copy read of it: a copied action the
  // office has corrected since (its sum, its date) is still held, and one it has deleted since
  // stays deleted. A record whose action the undo of a cut copy takes out says nothing.
  BuildTable(mainPath, actionsCopiedTable(), BuildMode::CreateOnly);
  const QString gone =
      u"SELECT rowid, COPY_KEY FROM PEOLOT_COPIED WHERE NOT EXISTS (SELECT 1 FROM PEOLOT p WHERE p.rowid ="
      " PEOLOT_COPIED.PEOLOT_ROW AND p.TikNum IS PEOLOT_COPIED.TIKNUM AND p.NUMINTIK IS PEOLOT_COPIED.NUMINTIK)"_s;
  QSet<qint64> deletedByOffice;
  for (const QVariantList& r : db.query(gone).rows()) deletedByOffice.insert(r[0].toLongLong());
  // An action of the cut copy that the office has changed since is its own now and stays.
  const SteppedImport::Undone undone = SteppedImport::undo(db, import, {}, {.changedRows = true});
  result.takenOut = undone.removed;
  result.kept = undone.kept;
  result.keptFiles = undone.keptFiles;
  QHash<QString, int> deletedCopies;  // by the key the copy read
  {
    Transaction tx(db, Transaction::Mode::Immediate);
    for (const QVariantList& r : db.query(gone).rows()) {
      if (deletedByOffice.contains(r[0].toLongLong()))
        ++deletedCopies[r[1].toString()];
      else
        db.exec(u"DELETE FROM PEOLOT_COPIED WHERE rowid = ?"_s, {r[0]});
    }
    tx.commit();
  }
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

  const int code = indexOfName(target, u"CODEPEOLA"_s);
  const int hiav = indexOfName(target, u"HiavNum"_s);
  const int date = indexOfName(target, u"TARPEOLA"_s);
  const int sum = indexOfName(target, u"Scom"_s);
  const int sipor = indexOfName(target, u"SIPOR"_s);
  // The columns AddActionRow writes; every other value of the source's row follows it.
  const QList<int> written{tik, num, code, hiav, date, sum, sipor};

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
  // What the copy reads of an office file, once in each step: no other workstation numbers an
  // action or changes the register while the step holds the lock.
  struct OfficeFile {
    bool held = false;
    QString sogTik;
    bool same = true;  // the file the source's register row is
    // The office's actions by number: code, debtor, date, sum, and whether a copy wrote it.
    QHash<qint64, std::pair<QVariantList, bool>> numbered;
    // The highest number under which both databases hold an action of one code, of those the
    // office did not copy: up to it both held the same actions when the source was taken.
    qint64 shared = 0;
    qint64 last = 0;
  };
  QHash<QString, OfficeFile> files;
  QHash<QString, bool> listHas;  // "list|code": whether the action list holds the code
  const auto inList = [&](const QString& list, const QString& c) {
    const QString key = list + u'|' + c;
    auto it = listHas.find(key);
    if (it == listHas.end()) it = listHas.insert(key, FindActionCodeInfo(mainPath, list, c).has_value());
    return *it;
  };
  // The code an action of the source is kept under in the office's file: its own where the
  // file's list holds it, in a bank file the bank list's code of its meaning; empty for none.
  const auto codeInFile = [&](const QString& c, const QString& sogTik) -> QString {
    const QString list = ActionListType(sogTik);
    if (inList(list, c)) return c;
    if (sogTik == u"77"_s)
      if (const QString bank = SwitchPeolaToBank(c); bank != u"051"_s && inList(list, bank)) return bank;
    return {};
  };
  const auto sameCode = [&](const QString& sourceCode, const QString& officeCode, const QString& sogTik) {
    return sourceCode == officeCode || codeInFile(sourceCode, sogTik) == officeCode;
  };
  const auto fileOf = [&](const QString& fileNumber) -> OfficeFile& {
    auto it = files.find(fileNumber);
    if (it != files.end()) return *it;
    OfficeFile f;
    const Recordset reg =
        db.query(u"SELECT Sog_Tik, TARKAB, LAKOHNUM FROM TIKIM WHERE TikNum = ? LIMIT 1"_s, {fileNumber});
    f.held = !reg.eof();
    if (f.held) {
      f.sogTik = reg.text(u"Sog_Tik"_s).trimmed();
      if (src.files) {
        const FileIdentity office{
            dayOf(reg.value(u"TARKAB"_s)), clientKey(reg.value(u"LAKOHNUM"_s)),
            IdentityKey(db.scalar(u"SELECT Id FROM HIAVIM WHERE TikNum = ? AND NUMINTIK = '01' LIMIT 1"_s,
                                  {fileNumber})
                            .toString())};
        const auto there = src.files->constFind(fileNumber.trimmed());
        f.same = there != src.files->cend() && *there == office;
        // Dated since from an opening both databases hold, under its number and on its day.
        if (!f.same && there != src.files->cend() && there->client == office.client &&
            there->debtorId == office.debtorId && office.opened.isValid()) {
          const QHash<qint64, QDate> opened = src.openings.value(fileNumber);
          for (auto o = opened.cbegin(); o != opened.cend() && !f.same; ++o)
            f.same = o.value() == office.opened &&
                     dayOf(db.scalar(u"SELECT TARPEOLA FROM PEOLOT WHERE TikNum = ? AND CAST(NUMINTIK AS INTEGER) = ?"
                                     " AND CODEPEOLA = ? LIMIT 1"_s,
                                     {fileNumber, o.key(), kOpeningCode})) == o.value();
        }
      }
      const Recordset own = db.query(
          u"SELECT NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom, EXISTS (SELECT 1 FROM PEOLOT_COPIED c WHERE"
          " c.PEOLOT_ROW = p.rowid) FROM PEOLOT p WHERE TikNum = ?"_s,
          {fileNumber});
      for (const QVariantList& r : own.rows()) {
        const qint64 n = r[0].toString().toLongLong();
        f.last = std::max(f.last, n);
        f.numbered.insert(n, {r.mid(1, 4), r[5].toBool()});
      }
      for (const auto& [n, c] : src.numbered.value(fileNumber)) {
        const auto at = f.numbered.constFind(n);
        if (n > f.shared && at != f.numbered.cend() && !at->second && sameCode(c, at->first[0].toString(), f.sogTik))
          f.shared = n;
      }
    }
    return *files.insert(fileNumber, f);
  };
  const auto setAside = [&](CopySetAside::Why why, const QVariantList& row) {
    result.setAside << CopySetAside{why, row.value(tik).toString(), row.value(num).toString(),
                                    row.value(code).toString()};
    steps.wrote();
  };
  for (QVariantList row : actions.rows) {
    if (steps.open()) files.clear();
    // An action of a file the office does not hold is set aside: stored under its number, it
    // would become the debt of the next file opened under that number.
    const QString fileNumber = row[tik].toString();
    OfficeFile& file = fileOf(fileNumber);
    if (!file.held) {
      ++result.notHeld;
      if (!result.notHeldFiles.contains(fileNumber)) result.notHeldFiles << fileNumber;
      steps.wrote();
      continue;
    }
    // Nor does it go into another file that took the number since: a source that holds the
    // register says whose the action is.
    if (!file.same) {
      setAside(CopySetAside::Why::OtherFile, row);
      continue;
    }
    // An action under a code the file's list lacks would stand outside the card and the balance.
    const QString sourceCode = row[code].toString();
    const QString kept = codeInFile(sourceCode, file.sogTik);
    if (kept.isEmpty()) {
      setAside(CopySetAside::Why::CodeNotInList, row);
      continue;
    }
    row[code] = kept;
    if (hiav >= 0 && leadingValue(row[hiav].toString()) != 0 &&
        !db.scalar(u"SELECT 1 FROM HIAVIM WHERE TIKNUM = ? AND NUMINTIK = ? LIMIT 1"_s, {fileNumber, row[hiav]})
             .isValid()) {
      setAside(CopySetAside::Why::DebtorNotOfFile, row);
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
    // A copied action the office has deleted since is not brought back.
    if (const auto d = deletedCopies.find(keyText); d != deletedCopies.end() && *d > 0) {
      --*d;
      setAside(CopySetAside::Why::DeletedAtOffice, row);
      continue;
    }
    // Up to the last number both databases hold under one code, both held the same actions when
    // the source was taken: what the office holds there now (corrected, or deleted) is its own
    // later work, never put back. An action above it was added since, at either side.
    const qint64 n = row[num].toString().toLongLong();
    const auto office = file.numbered.constFind(n);
    if (n <= file.shared) {
      setAside(office == file.numbered.cend() ? CopySetAside::Why::DeletedAtOffice
                                              : CopySetAside::Why::ChangedAtOffice,
               row);
      continue;
    }
    const QString number = formatNumber(double(++file.last), u"00000"_s);
    AddActionRow(mainPath, fileNumber, number, kept, row.value(hiav), row.value(date), row.value(sum),
                 row.value(sipor));
    const qint64 made =
        db.scalar(u"SELECT rowid FROM PEOLOT WHERE TikNum = ? AND NUMINTIK = ? ORDER BY rowid DESC LIMIT 1"_s,
                  {fileNumber, number})
            .toLongLong();
    QVariantMap rest;
    for (int j = 0; j < target.size(); ++j)
      if (!written.contains(j) && !row[j].isNull()) rest.insert(target[j], row[j]);
    if (!rest.isEmpty()) db.updateRow(u"PEOLOT"_s, made, rest);
    file.numbered.insert(file.last, {{kept, row.value(hiav), row.value(date), row.value(sum)}, true});
    db.insertRow(u"PEOLOT_COPIED"_s, {{u"TIKNUM"_s, fileNumber},
                                      {u"NUMINTIK"_s, number},
                                      {u"PEOLOT_ROW"_s, made},
                                      {u"COPY_KEY"_s, keyText}});
    ++result.copied;
    steps.wrote();
  }
  steps.finish();
  return result;
}

}  // namespace gvia
