#include "core/data/DataAccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <cstdio>

#include "core/errors/CrashPoint.h"
#include "core/files/FileSystem.h"

namespace gvia {

Recordset OpenQuery(const QString& path, const QString& sql, const QVariantList& params) {
  return Database::open(path).query(sql, params);
}

void CreateMdbFile(const QString& path) { Database::create(path); }

QString compactionTempPath(const QString& path) {
  const QFileInfo info(path);
  const QString folder = path.left(path.size() - info.fileName().size());
  return folder + QStringLiteral("tmp") + info.fileName();
}

void RemoveCompactionLeftovers(const QString& path) {
  // A "tmp" file is only ever a copy being made: the database is replaced by it in one rename,
  // so a file still there was left by a run that stopped before that rename (a crash, a lost
  // network) and holds nothing the database lacks. It goes, with its journal.
  const QString temp = compactionTempPath(path);
  Database::close(temp);
  // Whatever stands at these names goes, a link (even one to nothing) as a link: the copy is
  // made new at its name and then renamed over the database.
  for (const QString& leftover : {temp, temp + QStringLiteral("-journal")}) {
    if (!RemoveOwnEntry(leftover))
      throw GviaError(err::General + 58,
                      QStringLiteral("לא ניתן למחוק את הקובץ %1 שנשאר מדחיסה קודמת שלא הושלמה.").arg(leftover));
  }
}

namespace {

// The compaction's own connection to the file, apart from every connection the data layer
// hands out; closing it ends its transaction and its lock.
class OwnConnection {
 public:
  explicit OwnConnection(const QString& path) {
    static int count = 0;
    name_ = QStringLiteral("gvia-compaction-%1").arg(++count);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
                       QStringLiteral("?mode=rw"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(Database::busyTimeoutMs()));
    if (!db.open()) throw toGviaError(db.lastError(), path);
  }
  ~OwnConnection() {
    {
      QSqlDatabase db = QSqlDatabase::database(name_, false);
      if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(name_);
  }
  OwnConnection(const OwnConnection&) = delete;
  OwnConnection& operator=(const OwnConnection&) = delete;

  QVariant run(const QString& sql, const QVariantList& params = {}) const {
    QSqlQuery q(QSqlDatabase::database(name_, false));
    if (!q.prepare(sql)) throw toGviaError(q.lastError(), sql);
    for (const QVariant& p : params) q.addBindValue(p);
    if (!q.exec()) throw toGviaError(q.lastError(), sql);
    return q.next() ? q.value(0) : QVariant();
  }

 private:
  QString name_;
};

}  // namespace

void CompactMdb(const QString& path) {
  const QString temp = compactionTempPath(path);
  RemoveCompactionLeftovers(path);

  // The copy is taken on a connection of the compaction's own, so that whatever is written to
  // the file meanwhile through any other connection (another workstation, or a window of this
  // one saving while the copy is made) moves the file's data version away from the one the
  // copy started at.
  const OwnConnection own(path);
  const auto dropCopy = [&] {
    Database::close(temp);
    RemoveOwnEntry(temp);
  };
  const FileIdentity made = CreateScratchFile(temp);
  try {
    const QVariant version = own.run(QStringLiteral("PRAGMA data_version"));
    // VACUUM INTO, never a plain VACUUM: the copy keeps every row's rowid, and the undo of a
    // cut-short import finds its rows by rowid (SteppedImport; SteppedImportTest holds it).
    // It writes into the empty file made new above, which must still be the one written.
    own.run(QStringLiteral("VACUUM INTO ?"), {temp});
    if (!PlainFileUnchanged(temp, made))
      throw GviaError(err::DiskOrNetwork,
                      QStringLiteral("העותק הדחוס %1 הוחלף בזמן הכתיבה, ולכן הקובץ לא נדחס.").arg(temp));
    QCoreApplication::processEvents();
    {
      Database copy = Database::open(temp);
      const QString check = copy.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
      Database::close(temp);
      if (check != QStringLiteral("ok"))
        throw GviaError(err::General + 11,
                        QStringLiteral("The compacted copy failed its check: %1").arg(check));
    }
    crashPoint("compact:copy-checked");

    // The file is replaced only under its exclusive lock, which keeps every other connection
    // from reading or writing it until the rename is done, and only when nothing was written
    // to it since the copy began: a row saved meanwhile would otherwise go with the old file.
    Database::close(path);
    own.run(QStringLiteral("BEGIN EXCLUSIVE"));
    if (own.run(QStringLiteral("PRAGMA data_version")) != version)
      throw GviaError(err::General,
                      QStringLiteral("בזמן הדחיסה נשמרו נתונים בקובץ %1 (בעמדה אחרת או בחלון אחר), ולכן "
                                     "הקובץ לא נדחס. הנתונים לא נפגעו. יש לנסות שוב כשאין עבודה בשאר העמדות.")
                          .arg(QFileInfo(path).fileName()));
    crashPoint("compact:file-locked");
  } catch (...) {
    dropCopy();
    throw;
  }

  // One rename replaces the file: at every moment the path holds either the old or the
  // compacted database. The lock ends with the compaction's connection, after the rename.
  if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
    dropCopy();
    throw GviaError(err::DiskOrNetwork,
                    QStringLiteral("Could not replace '%1' with its compacted copy.").arg(path));
  }
}

}  // namespace gvia
