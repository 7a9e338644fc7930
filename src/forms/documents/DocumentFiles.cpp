#include "forms/documents/DocumentFiles.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTime>

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/SchemaHelpers.h"
#include "core/errors/GviaError.h"
#include "core/files/FileSystem.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

constexpr int kFileNameWidth = 100;  // FILE_NAME
constexpr int kSubjectWidth = 50;    // DOC_TEUR

Database mainDb() { return Database::open(ctx().paths.MainMdbPath); }

QVariant subjectValue(const QString& subject) {
  return subject.isEmpty() ? QVariant() : QVariant(subject.left(kSubjectWidth));
}

QString nowHoursMinutes() { return QTime::currentTime().toString(u"HH:mm"_s); }

void insertDocsRow(const Database& db, const DocsOwner& owner, const QString& docNum, const QString& kind,
                   const QString& subject, const QString& fileName) {
  db.exec(
      u"INSERT INTO DOCS (REC_NO, CARD, TIK, DOC_NUM, DOC_SOG, DOC_TEUR, FILE_NAME, DATE_CREATE, TIME_CREATE) "
      u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
      {GetNextRecNo(db.path(), u"DOCS"_s), owner.card, owner.tik, docNum, kind, subjectValue(subject), fileName,
       toStorage(ctx().login.WorkDate), nowHoursMinutes()});
}

// The blank Word document shipped with the program.
void writeBlankWord(const QString& path) {
  QFile blank(u":/forms/documents/blank/blank.docx"_s);
  RefuseLinkAt(path);
  QSaveFile out(path);
  if (!blank.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(blank.readAll()) < 0 ||
      !out.commit())
    throw GviaError(err::General, u"לא ניתן ליצור את המסמך %1"_s.arg(QDir::toNativeSeparators(path)));
  ShareWithFolder(path);
}

// An empty workbook with one right-to-left sheet.
void writeBlankWorkbook(const QString& path) {
  // The workbook is written by its name: a link standing there would take it elsewhere.
  RefuseLinkAt(path);
  const QByteArray file = QFile::encodeName(path);
  lxw_workbook* book = workbook_new(file.constData());
  lxw_worksheet* sheet = book ? workbook_add_worksheet(book, nullptr) : nullptr;
  if (sheet) worksheet_right_to_left(sheet);
  if (!book || !sheet || workbook_close(book) != LXW_NO_ERROR) {
    if (book && !sheet) workbook_close(book);
    QFile::remove(path);
    throw GviaError(err::General, u"לא ניתן ליצור את הגיליון %1"_s.arg(QDir::toNativeSeparators(path)));
  }
  ShareWithFolder(path);
}

[[noreturn]] void refuse(const QString& message) { throw GviaError(err::General, message); }

// A name is one document of the file: a name in the folder, or one the register still holds
// though its file is gone from the folder, takes no second file or row. Asked inside the
// writer's transaction, so that a second workstation cannot write the name in between.
void refuseTakenName(const DocsOwner& owner, const QString& fileName, const QString& path) {
  if (QFileInfo::exists(path))
    refuse(u"הקובץ : %1 קיים כבר ללקוח בתיק זה. בחר/י שם קובץ אחר."_s.arg(QDir::toNativeSeparators(path)));
  if (DocFileNameRegistered(owner, fileName))
    refuse(u"המסמך %1 רשום כבר ברשימת המסמכים של התיק, אף שהקובץ אינו נמצא בתיקייה. בחר/י שם קובץ אחר, "
           u"או מחק/י תחילה את המסמך מהרשימה."_s.arg(fileName));
}

}  // namespace

QString NewDocExtension(NewDocKind kind) { return kind == NewDocKind::Excel ? u".xlsx"_s : u".docx"_s; }

QString NextDocNumber(const DocsOwner& owner) {
  const QVariant highest = mainDb().scalar(
      u"SELECT MAX(CAST(DOC_NUM AS INTEGER)) FROM DOCS WHERE CARD = ? AND TIK = ?"_s, {owner.card, owner.tik});
  const qint64 next = highest.isNull() ? 1 : highest.toLongLong() + 1;
  return QString::number(next).rightJustified(4, u'0');
}

bool DocFileNameRegistered(const DocsOwner& owner, const QString& fileName) {
  return !mainDb()
              .scalar(u"SELECT 1 FROM DOCS WHERE CARD = ? AND TIK = ? AND FILE_NAME = ? LIMIT 1"_s,
                      {owner.card, owner.tik, fileName})
              .isNull();
}

std::optional<QString> PlainFileNameProblem(const QString& fileName) {
  if (fileName.trimmed().isEmpty()) return u"לא הכנסת שם קובץ !"_s;
  static const QString forbidden = u"/\\:*?\"<>|"_s;
  const bool badChar = std::any_of(fileName.cbegin(), fileName.cend(), [](QChar c) {
    return forbidden.contains(c) || c.category() == QChar::Other_Control;
  });
  if (badChar || fileName == u"."_s || fileName == u".."_s || fileName.endsWith(u' ') || fileName.endsWith(u'.'))
    return u"שם הקובץ \"%1\" אינו חוקי: יש לכתוב שם קובץ בלבד, בלי תיקייה ובלי התווים / \\ : * ? \" < > |"_s
        .arg(fileName);
  if (fileName.size() > kFileNameWidth) return u"שם הקובץ ארוך מ-%1 תווים."_s.arg(kFileNameWidth);
  return std::nullopt;
}

QString CreateNewDocument(const DocsOwner& owner, const NewDocument& doc) {
  if (doc.docNum.trimmed().isEmpty()) refuse(u"לא הכנסת מספר רץ לקובץ !"_s);
  const QString fileName = doc.name + NewDocExtension(doc.kind);
  if (const auto problem = PlainFileNameProblem(fileName)) refuse(*problem);
  const QString path = QDir(owner.folder).filePath(fileName);

  const Database db = mainDb();
  Transaction tx(db, Transaction::Mode::Immediate);
  refuseTakenName(owner, fileName, path);
  if (!MakeFolderPath(owner.folder))
    refuse(u"לא ניתן ליצור את תיקיית המסמכים %1"_s.arg(QDir::toNativeSeparators(owner.folder)));
  if (doc.kind == NewDocKind::Excel)
    writeBlankWorkbook(path);
  else
    writeBlankWord(path);
  try {
    insertDocsRow(db, owner, doc.docNum, QString::number(int(doc.kind)), doc.subject, fileName);
    tx.commit();
  } catch (...) {
    QFile::remove(path);
    throw;
  }
  return fileName;
}

bool UpdateDocumentDetails(const DocsOwner& owner, const QString& fileName, const QString& subject) {
  const Database db = mainDb();
  Transaction tx(db, Transaction::Mode::Immediate);
  // The details change in every row of the document (an older office may keep two of one
  // name); the day and time it was made, and its place in the file's list, stay as they are.
  const int changed = db.exec(u"UPDATE DOCS SET DOC_TEUR = ? WHERE CARD = ? AND TIK = ? AND FILE_NAME = ?"_s,
                              {subjectValue(subject), owner.card, owner.tik, fileName});
  if (changed == 0) return false;
  tx.commit();
  return true;
}

AttachResult AttachFile(const DocsOwner& owner, const Attachment& attachment) {
  if (const auto problem = PlainFileNameProblem(attachment.fileName)) refuse(*problem);
  // A source folder left empty or written in part would be looked for from wherever the
  // program runs, a place the office never named, and the source deleted there when asked.
  if (QDir::isRelativePath(attachment.sourceFolder))
    refuse(u"לא צוינה התיקייה המלאה שממנה מצרפים את הקובץ %1. יש לבחור את הקובץ בלחצן \"עיון\"."_s.arg(
        attachment.fileName));
  const QString source = QDir(attachment.sourceFolder).filePath(attachment.fileName);
  const QString destination = QDir(owner.folder).filePath(attachment.fileName);
  if (!QFileInfo(source).isFile())
    refuse(u"הקובץ %1 לא נמצא.\nלא צורף דבר."_s.arg(QDir::toNativeSeparators(source)));
  if (QFileInfo(source).canonicalFilePath() == QFileInfo(destination).canonicalFilePath())
    refuse(u"הקובץ %1 כבר נמצא בתיקיית המסמכים של התיק."_s.arg(QDir::toNativeSeparators(source)));

  const Database db = mainDb();
  Transaction tx(db, Transaction::Mode::Immediate);
  refuseTakenName(owner, attachment.fileName, destination);
  if (!MakeFolderPath(owner.folder))
    refuse(u"לא ניתן ליצור את תיקיית המסמכים %1"_s.arg(QDir::toNativeSeparators(owner.folder)));
  CopyFileWhole(source, destination);
  try {
    insertDocsRow(db, owner, u"0000"_s, u"0"_s, attachment.subject, attachment.fileName);
    tx.commit();
  } catch (...) {
    QFile::remove(destination);
    throw;
  }
  AttachResult result;
  result.destination = destination;
  if (attachment.deleteSource) {
    result.sourceKept = !RemoveOwnEntry(source);
  }
  return result;
}

}  // namespace gvia
