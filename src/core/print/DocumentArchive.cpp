#include "core/print/DocumentArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTime>

#include "core/context/AppContext.h"
#include "core/data/RecordHelpers.h"
#include "core/data/SchemaHelpers.h"
#include "core/errors/GviaError.h"
#include "core/files/FileSystem.h"
#include "core/results/SharedLookups.h"

namespace gvia {

namespace {

using namespace Qt::StringLiterals;

constexpr int kLastDocNum = 9999;  // DOC_NUM holds four digits

// A PDF written by the canvas starts with its signature; an empty or foreign file is not one.
bool isPdfFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

// Puts the file at the target's name, replacing the target.
void moveReplacing(const QString& from, const QString& to) {
  if (QFileInfo::exists(to) && !QFile::remove(to)) {
    throw GviaError(err::General, u"לא ניתן להחליף את הקובץ %1 (ייתכן שהוא פתוח בתוכנה אחרת)"_s.arg(to));
  }
  if (!QFile::rename(from, to)) {
    throw GviaError(err::General, u"לא ניתן לשמור את הקובץ %1"_s.arg(to));
  }
}

int clientOfTik(const QString& tikNum) { return GetLakohNumOfTik(tikNum).trimmed().toInt(); }

OpenPdfDocument& openDocument() {
  const std::shared_ptr<OpenPdfDocument>& doc = ctx().print.PdfDocument;
  if (!doc || !doc->canvas) throw GviaError(err::ObjectNotSet, u"אין מסמך PDF פתוח"_s);
  return *doc;
}

// Ends the canvas and hands the open document over to the caller; the state is cleared.
std::shared_ptr<OpenPdfDocument> takeDocument() {
  std::shared_ptr<OpenPdfDocument> doc = std::move(ctx().print.PdfDocument);
  ctx().print.PdfDocument.reset();
  return doc;
}

// Drops an unfinished document with its working file.
void dropDocument() {
  const std::shared_ptr<OpenPdfDocument> doc = takeDocument();
  if (!doc) return;
  doc->canvas.reset();
  QFile::remove(doc->workingPath);
}

// Numbers and archives the finished document of a file, all or nothing; returns its number.
QString archiveDocument(const OpenPdfDocument& doc, const QString& workingFolder) {
  const Database db = Database::open(ctx().paths.MainMdbPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  // A file deleted (at another workstation) while its document was made gets none: a row under
  // its number would pass to the next new file that takes the number.
  RequireTikOnRecord(db, doc.tikNum);
  QString docNum = NextPdfDocNum(doc.tikNum);

  // One level: the documents root itself is made when the office's data folder is set up.
  const QString folder = ctx().paths.DocumentsPath + u'/' + doc.tikNum;
  if (!QFileInfo(folder).isDir() &&
      (!QFileInfo(ctx().paths.DocumentsPath).isDir() || !MakeFolderPath(folder))) {
    throw GviaError(err::InvalidPath, u"לא ניתן ליצור את תיקיית המסמכים %1"_s.arg(folder));
  }
  // An archived document is never replaced: a number whose file is already in the folder
  // (a file that moved to another client keeps its documents), or whose name the file's
  // register holds though its file is gone (an attached file of that name), is passed over.
  const int card = clientOfTik(doc.tikNum);
  const auto taken = [&](const QString& name) {
    return QFileInfo(folder + u'/' + name).isFile() ||
           !db.scalar(u"SELECT 1 FROM DOCS WHERE CARD = ? AND TIK = ? AND FILE_NAME = ? LIMIT 1"_s,
                      {card, doc.tikNum, name})
                .isNull();
  };
  while (taken(docNum + u".pdf"_s)) {
    const int next = docNum.toInt() + 1;
    if (next > kLastDocNum) NextPdfDocNumLimitReached(doc.tikNum);
    docNum = QString::number(next).rightJustified(4, u'0');
  }
  const QString fileName = docNum + u".pdf"_s;

  db.exec(
      u"INSERT INTO DOCS (REC_NO, CARD, TIK, DOC_NUM, DOC_SOG, DOC_TEUR, FILE_NAME, DATE_CREATE, "
      u"TIME_CREATE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
      {GetNextRecNo(db.path(), u"DOCS"_s), card, doc.tikNum, docNum, kDocSogPdf, doc.description, fileName,
       toStorage(ctx().login.WorkDate), QTime::currentTime().toString(u"HH:mm"_s)});

  const QString archivePath = folder + u'/' + fileName;
  const QString workingCopy = workingFolder + u'/' + fileName;
  bool placed = false;
  try {
    CopyFileWhole(doc.workingPath, archivePath);
    placed = true;
    moveReplacing(doc.workingPath, workingCopy);
    tx.commit();
  } catch (...) {
    if (placed) QFile::remove(archivePath);
    throw;
  }
  return docNum;
}

}  // namespace

bool ArchivesTik(const QString& tikNum) { return tikNum.trimmed().toLongLong() != 0; }

QString FinishedPdfPath(const QString& tikNum) {
  const QString name = ctx().print.PdfFileName;
  if (name.isEmpty()) return {};
  return QDir::cleanPath(ctx().paths.DocumentsPath + u'/' + tikNum + u'/' + name);
}

QString NextPdfDocNum(const QString& tikNum) {
  const QVariant highest = Database::open(ctx().paths.MainMdbPath)
                               .scalar(
                                   u"SELECT MAX(CAST(DOC_NUM AS INTEGER)) FROM DOCS "
                                   u"WHERE CARD = ? AND TIK = ? AND DOC_SOG = ?"_s,
                                   {clientOfTik(tikNum), tikNum, kDocSogPdf});
  const int next = highest.isNull() ? 1 : highest.toInt() + 1;
  if (next > kLastDocNum) NextPdfDocNumLimitReached(tikNum);
  return QString::number(next).rightJustified(4, u'0');
}

void NextPdfDocNumLimitReached(const QString& tikNum) {
  throw GviaError(err::General, u"בתיק %1 נשמרו כבר %2 מסמכים, המספר האחרון האפשרי. "
                                u"לא ניתן לשמור מסמך נוסף בתיק זה, והמסמך לא הופק."_s.arg(tikNum)
                                    .arg(kLastDocNum));
}

PdfCanvas& BeginArchivedPdf(const QString& tikNum, const QString& description, bool singleDocument,
                            int layout) {
  dropDocument();
  // A PDF is kept only with its file: with no current file, or a file with no number left, the
  // user is told so before anything is drawn.
  if (!ArchivesTik(tikNum)) {
    throw GviaError(err::General,
                    u"לא נבחר תיק: מסמך PDF נשמר בתיק שאליו הוא שייך, ולכן יש לבחור "
                    u"תיק לפני הפקתו. המסמך לא הופק."_s);
  }
  NextPdfDocNum(tikNum);

  const QString folder = WorkingFilesFolder();
  MakeFolderPath(folder);
  // A working file of its own: what is archived at the end is what this document drew.
  QTemporaryFile reserve(folder + u"/~pdf-XXXXXX.pdf"_s);
  reserve.setAutoRemove(false);
  if (!reserve.open()) {
    throw GviaError(err::General, u"לא ניתן ליצור קובץ עבודה בתיקייה %1"_s.arg(folder));
  }
  const QString workingPath = reserve.fileName();
  reserve.close();

  auto doc = std::make_shared<OpenPdfDocument>();
  doc->tikNum = tikNum;
  doc->description = description;
  doc->singleDocument = singleDocument;
  doc->workingPath = workingPath;
  try {
    doc->canvas = std::make_unique<PdfCanvas>(workingPath, layout == 1);
  } catch (...) {
    QFile::remove(workingPath);
    throw;
  }
  ctx().print.PdfDocument = doc;
  return *doc->canvas;
}

PdfCanvas& CurrentArchivedPdf() { return *openDocument().canvas; }

void FinishArchivedPdf() {
  openDocument();
  const std::shared_ptr<OpenPdfDocument> doc = takeDocument();
  PrintSettings& print = ctx().print;
  print.PdfDocNum.clear();
  print.PdfFileName.clear();
  try {
    doc->canvas->end();
    doc->canvas.reset();
    if (!isPdfFile(doc->workingPath)) {
      throw GviaError(err::General, u"המסמך לא נכתב לקובץ PDF, ולכן לא נשמר בתיק"_s);
    }
    const QString docNum = archiveDocument(*doc, QFileInfo(doc->workingPath).absolutePath());
    print.PdfDocNum = docNum;
    print.PdfFileName = docNum + u".pdf"_s;
  } catch (...) {
    QFile::remove(doc->workingPath);
    print.PdfFirstPage = true;
    print.PdfMorePages = false;
    throw;
  }
}

void AbandonArchivedPdf() {
  PrintSettings& print = ctx().print;
  print.PdfFirstPage = true;
  print.PdfMorePages = false;
  dropDocument();
}

}  // namespace gvia
