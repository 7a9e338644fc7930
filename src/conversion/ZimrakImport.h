#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/data/Recordset.h"

namespace gvia {

// What became of one file of a Zimrak run.
struct ZimrakOutcome {
  enum class Kind {
    Imported,       // the file's rows (or the remark) are in the office database
    AlreadyThere,   // the internal file exists, or the remark was already attached: nothing written
    NoSuchFile,     // a remark file of an internal file the office does not have: nothing written
    Failed,         // a value or a row could not be stored: nothing of the file was written
  };
  QString fileName;
  QString tikNum;
  Kind kind = Kind::Failed;
  QString reason;  // for Failed: what and where, in Hebrew
};

// The files of one run and their outcome; the closing message says what the run did.
struct ZimrakRun {
  QList<ZimrakOutcome> files;
  int count(ZimrakOutcome::Kind kind) const;
  // Counts of each outcome and the failed files with their reasons.
  QString summary() const;
};

// The import of internal files kept in the Zimrak office program. Zimrak writes one export
// file (".tik") per internal file, one value per line (layout A) or comma-separated values
// (layout B), and one remark file (".txt") per internal file, all in DOS Hebrew. Every export
// file is imported in one transaction: a file is written whole or not at all.
class ZimrakImporter {
 public:
  // mainPath: the office database; aodNum: the office's lawyer number written into every new
  // file; bankCode: the bank of the office's bank files, given to an account that layout A
  // finds in the creditor's address line.
  ZimrakImporter(QString mainPath, QString aodNum, QString bankCode);

  // A first line whose sixth character is a comma is layout B.
  static bool isLayoutB(const QByteArray& firstLine);
  // Whether the file passes the number filter: "00000" admits every file, any other text the
  // files whose first five name characters equal it.
  static bool admitted(const QString& fileName, const QString& filter);

  ZimrakOutcome importExportFile(const QString& path) const;
  // A remark file becomes one remark, dated workDate, of the internal file that the first five
  // characters of its name number. The file is noted by its contents (REMARK_FILES_TAKEN), so
  // that the same file is taken in once, whatever became of its remark since.
  ZimrakOutcome importRemarkFile(const QString& path, const QDate& workDate) const;

  // Every admitted file of the folder matching "*.tik" (remarks false) or "*.txt" (true).
  ZimrakRun run(const QString& folder, bool remarks, const QString& filter, const QDate& workDate,
                const std::function<void(int done, int total, const QString& file)>& progress = {}) const;

 private:
  QString mainPath_;
  QString aodNum_;
  QString bankCode_;
};

// Appends one remark to an internal file: numbered one above the file's highest remark (1 for
// its first), REM Null for an empty text. Runs inside the caller's transaction when it has one.
void AddRem(const QString& mainPath, const QString& tikNum, const QDate& remTar, const QString& remText);

// The expense actions ("086") whose story holds "-*": an import takes a payment marked so as
// an expense, and the user must correct its code. Ordered by file and action number.
Recordset LoadBadPeolot(const QString& mainPath);

}  // namespace gvia
