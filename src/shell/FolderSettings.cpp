/*
 * Loads and saves the first FOLDERS row, where the workstation's paths are kept. Loading lays the
 * stored values over the defaults, field by field. Saving derives the Main and Kont paths from the
 * data root, so the three are rewritten together, and any step that throws stops the ones after
 * it.
 */
#include "shell/FolderSettings.h"

#include <QDir>

#include "core/data/DataAccess.h"
#include "shell/Startup.h"
#include "core/files/FileSystem.h"

namespace gvia {

namespace {
// Counted in QString's UTF-16 units; a value of exactly 100 passes.
constexpr int kFieldSize = 100;

void checkLength(const QString& value, const QString& what) {
  if (value.size() > kFieldSize)
    throw GviaError(err::General, QStringLiteral("הנתיב של %1 ארוך מ-%2 תווים.").arg(what).arg(kFieldSize));
}

void makeFolder(const QString& folder) {
  if (!MakeFolderPath(folder))
    throw GviaError(err::InvalidPath, QStringLiteral("לא ניתן ליצור את התיקיה: %1").arg(folder));
}
}  // namespace

QString withClosingSlash(const QString& folder) {
  // An empty path would come out as "/", so SaveFolderSettings puts the default root in before it
  // calls this.
  if (folder.endsWith(QLatin1Char('/'))) return folder;
  return folder + QLatin1Char('/');
}

FolderSettings LoadFolderSettings(const QString& localPath) {
  FolderSettings s{defaultDataRoot(), QDir::homePath() + QStringLiteral("/Mavik/Download"),
                   QDir::homePath() + QStringLiteral("/Mavik/Send"), QString()};
  const Recordset row = OpenQuery(localPath, QStringLiteral("SELECT * FROM FOLDERS LIMIT 1"));
  if (row.recordCount() == 0) return s;
  // Only a Null leaves the default standing; a stored empty text replaces it.
  auto take = [&row](const char* field, QString& into) {
    if (!row.isNull(QString::fromLatin1(field))) into = row.text(QString::fromLatin1(field));
  };
  take("DIR_GVIA_DATA", s.dataRoot);
  take("MAIL_IN", s.mailIn);
  take("MAIL_OUT", s.mailOut);
  take("MAIL_PROG", s.mailProgram);
  return s;
}

QString mailProgramCommand(const QString& chosenPath) {
  // The result no longer ends in .exe, so passing it through again adds nothing.
  if (chosenPath.endsWith(QStringLiteral("TezbarClient.exe"), Qt::CaseSensitive))
    return chosenPath + QStringLiteral(" Setup");
  return chosenPath;
}

bool SaveFolderSettings(const QString& localPath, FolderSettings s) {
  const QString root = withClosingSlash(s.dataRoot.trimmed().isEmpty() ? defaultDataRoot() : s.dataRoot.trimmed());
  const QString dirMain = root + QStringLiteral("Main");
  const QString dirKont = root + QStringLiteral("Kont");
  checkLength(root, QStringLiteral("תיקיית הנתונים"));
  // Main adds four characters, so the root with its slash may hold at most 96: one of 97 passes
  // its own check and fails here at 101. Kont is as long as Main and needs no check.
  checkLength(dirMain, QStringLiteral("תיקיית הנתונים"));
  checkLength(s.mailIn, QStringLiteral("תיקיית הדואר הנכנס"));
  checkLength(s.mailOut, QStringLiteral("תיקיית הדואר היוצא"));
  checkLength(s.mailProgram, QStringLiteral("תוכנת הדואר"));

  // The folders first: a row is written only for folders that exist.
  CreateDataFolderTree(root);
  if (!s.mailIn.isEmpty()) makeFolder(s.mailIn);
  if (!s.mailOut.isEmpty()) makeFolder(s.mailOut);

  const Database db = Database::open(localPath);
  // The write lock is taken before the rows are counted, so two first saves at once cannot both
  // add a row.
  Transaction tx(db, Transaction::Mode::Immediate);
  Recordset row = Recordset::openTable(db, QStringLiteral("FOLDERS"));
  const bool firstSave = row.recordCount() == 0;
  if (firstSave) {
    row.addNew();
  } else {
    row.moveFirst();
    row.edit();
  }
  row.setValue(QStringLiteral("DIR_GVIA_DATA"), root);
  if (!s.mailIn.isEmpty()) row.setValue(QStringLiteral("MAIL_IN"), s.mailIn);
  if (!s.mailOut.isEmpty()) row.setValue(QStringLiteral("MAIL_OUT"), s.mailOut);
  if (!s.mailProgram.isEmpty()) row.setValue(QStringLiteral("MAIL_PROG"), s.mailProgram);
  row.setValue(QStringLiteral("DIR_MAIN"), dirMain);
  row.setValue(QStringLiteral("DIR_KONT"), dirKont);
  row.update();
  if (db.scalar(QStringLiteral("SELECT count(*) FROM SETTING")).toInt() == 0)
    db.exec(QStringLiteral("INSERT INTO SETTING (PRINT_WAY) VALUES (1)"));
  tx.commit();
  return firstSave;
}

}  // namespace gvia
