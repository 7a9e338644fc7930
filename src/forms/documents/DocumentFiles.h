#pragma once

#include <QString>
#include <optional>

// The documents an internal file keeps in its documents folder, each registered by a DOCS row:
// new blank Word and Excel documents, and outside files attached by copying them in.

namespace gvia {

// The kinds a new document can be (DOC_SOG), and the extension of each: the blank documents
// are Office Open XML files, which Word, Excel and LibreOffice all open.
enum class NewDocKind { Word = 1, Excel = 2 };
QString NewDocExtension(NewDocKind kind);  // ".docx", ".xlsx"

// Where a document belongs: the file's client (CARD), the file (TIK) and its documents folder.
struct DocsOwner {
  qint64 card = 0;
  QString tik;
  QString folder;
};

// The number proposed for a new document of the file: "0001" when it has none, else its
// highest DOC_NUM (of any kind) plus one, four digits.
QString NextDocNumber(const DocsOwner& owner);

// Whether a DOCS row of the file already names the file name.
bool DocFileNameRegistered(const DocsOwner& owner, const QString& fileName);

// Whether a name typed for a document is a plain file name inside the documents folder: not
// empty, no folder separator, not "." or "..", no character a file name cannot hold, at most
// the 100 characters of FILE_NAME. Returns the Hebrew reason it is refused, or nothing.
std::optional<QString> PlainFileNameProblem(const QString& fileName);

// A document's details as the document window saves them.
struct NewDocument {
  QString docNum;   // four digits
  NewDocKind kind = NewDocKind::Word;
  QString name;     // without the extension
  QString subject;  // empty: none
};

// Writes a blank document of the kind into the documents folder and its DOCS row, in one
// immediate transaction: either both are there afterwards or neither. An existing file is
// never replaced. Returns the file name written (name + extension). Failures throw a
// GviaError with a Hebrew description.
QString CreateNewDocument(const DocsOwner& owner, const NewDocument& doc);

// A document's update: the subject as given (an emptied subject is stored empty). The date and
// time it was made and its REC_NO (its place in the list) stay. False when no row names the file.
bool UpdateDocumentDetails(const DocsOwner& owner, const QString& fileName, const QString& subject);

// Attaching an outside file: the source folder (a full path) and the file's name (the same at
// both ends).
struct Attachment {
  QString sourceFolder;
  QString fileName;
  QString subject;
  bool deleteSource = false;
};

// Copies the file into the documents folder and writes its DOCS row (kind 0, number "0000"),
// all or nothing: a refused name, a source folder not given whole, a missing source, a name already in the folder or a failed
// copy or row leaves nothing behind. Only once both are in place is the source deleted, when
// asked; a source that cannot be deleted is no failure of the attach and is returned.
// Failures throw a GviaError with a Hebrew description.
struct AttachResult {
  QString destination;
  bool sourceKept = false;  // deletion was asked and did not succeed
};
AttachResult AttachFile(const DocsOwner& owner, const Attachment& attachment);

}  // namespace gvia
