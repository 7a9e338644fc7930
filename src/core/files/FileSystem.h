#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace gvia {

// The folder of this workstation's working files (the rich-text files of the forms' boxes,
// the working copies of PDF documents): the folder of LOCAL.db, or the per-user data folder
// when no settings database is set.
QString WorkingFilesFolder();

// Whether a file (not a folder) exists at the path.
bool IsFileExist(const QString& path);

// A file told by its contents: the SHA-256 of its bytes in hexadecimal (64 characters), read a
// piece at a time. Two files of one digest hold the same bytes, whatever their names. A file
// that cannot be read throws a GviaError naming it.
QString FileDigest(const QString& path);

// The folder part of a file path: everything before its last separator ("/" or "\");
// "C:\Docs\a.pdf" gives "C:\Docs", "/data/a.pdf" gives "/data". A path without a separator
// has no folder part and gives the empty text.
QString GetParentPath(const QString& path);

// A caption (a report's, a document's) made the name of a file to save: a slash or backslash,
// which would make a folder of it, becomes a dash, and the ASCII quote of Hebrew abbreviations
// (דו"ח) the Hebrew gershayim (״), which a file dialog keeps as it is. Blanks at its ends go.
QString FileNameFromCaption(const QString& caption);

// The Hebrew gershayim (״, U+05F4), written for the ASCII quote in file names.
inline constexpr QChar kGershayim = QChar(0x05F4);

// Copies the file to the target through a temporary file beside it, renamed into place at the
// end (replacing a file of that name), so the target is never half written. A failure throws
// a GviaError with a Hebrew description and leaves the target as it was; so does a link at the
// target (RefuseLinkAt).
void CopyFileWhole(const QString& from, const QString& to);

// Creates the folder and every missing level above it. Levels that exist pass silently;
// returns whether the whole path exists afterwards. Each level made keeps what the kernel gave
// it beyond 0777 (the set-group-id bit of a shared folder), and takes its parent's group and
// the group's bits; the others get no more than the process's mask allows, whatever the parent
// (a shared target open to everyone is no reason to open the office's folders to everyone).
bool MakeFolderPath(const QString& path);

// Gives a folder this account owns (an older one, made by an earlier build or under another
// mask) its parent's group and the group's bits, the set-group-id bit among them; it loses no
// bit. A link, or another account's folder, is left as it is.
void MendFolderBits(const QString& path);

// Removes a folder with everything in it. A symbolic link, at the path or anywhere inside, is
// removed as a link and never entered: what it points at may lie outside the office's folders,
// and a removal of the program's never reaches there. Returns whether nothing is left at the path.
bool RemoveFolderTree(const QString& path);

// The program's own entries, written and removed without ever following a symbolic link: a
// link found where the program keeps its files may point anywhere, outside the office too,
// and a write, a permission change or a removal through it would reach there.

// Makes a new, empty file at the path for a copy to be written into: when anything at all
// stands at the name (a file, a folder, a link, even a link to nothing) nothing is made and a
// GviaError names the path. A shared file is made rw-r--r-- less the process's mask; a file
// that will hold a secret in clear is made rw------- from the start, so no other account can
// open it at any moment, not even before a permission change could come. Returns the new
// file's identity, for PlainFileUnchanged once the writing is done.
struct FileIdentity {
  quint64 device = 0;
  quint64 inode = 0;
  bool operator==(const FileIdentity&) const = default;
};
enum class ScratchAccess { Shared, OwnerOnly };
FileIdentity CreateScratchFile(const QString& path, ScratchAccess access = ScratchAccess::Shared);

// Whether the entry at the path is still the plain file (not a link) that CreateScratchFile
// made: a writer that opens the file by its name (the database engine's VACUUM INTO, an
// archiver) would have followed a link swapped in meanwhile.
bool PlainFileUnchanged(const QString& path, const FileIdentity& identity);

// Removes the entry at the path itself: a link is unlinked and what it points at stays as it
// is; a plain file is removed even when it is read-only, its permissions changed only when it
// is a plain file. A folder is not removed (RemoveFolderTree removes folders). Returns whether
// nothing stands at the path afterwards.
bool RemoveOwnEntry(const QString& path);

// Removes the entries of a folder whose names `matches` accepts, as RemoveOwnEntry removes one
// (a link as a link, never a folder), and returns their names. The folder is opened once, never
// through a link at its own name, and every entry is listed and removed in that very folder: a
// link put in the folder's place meanwhile leads nowhere. A folder that is a link throws a
// GviaError and nothing is removed; a missing folder removes nothing. Every match is tried, and
// a GviaError names those that stayed.
QStringList RemoveOwnEntriesIn(const QString& folder, const std::function<bool(const QString&)>& matches);

// The identity of the folder standing at the path itself (a link not looked through); none
// when no folder stands there. A step that works in a folder by its name asks again before it
// acts that the folder is still the one it checked.
std::optional<FileIdentity> OwnFolderAt(const QString& path);

// Throws a GviaError, in Hebrew, when a link stands at the path. A file written whole through
// QSaveFile (a temporary file beside it, renamed over the name) goes where a link at its name
// points, so the program's own files are written only where no link stands: with none there,
// the rename puts the new file at the name itself.
void RefuseLinkAt(const QString& path);

// What stands at the path itself, a link not looked through (QFileInfo looks through a link,
// and a link to nothing is "not there" to it).
enum class EntryKind { None, PlainFile, Folder, Link, Other };
EntryKind EntryAt(const QString& path);

// A folder held open by its handle, opened without following a link at its own name: every
// make, write, rename and removal done through it lands in that very folder, whatever is put in
// its name's place meanwhile (a check of the name between two steps cannot promise that). The
// handle is closed with the object. Failures throw a GviaError in Hebrew naming the entry.
class HeldFolder {
 public:
  // Opens the folder at the path; a link, a file or nothing at its name throws.
  static HeldFolder open(const QString& path);
  // Opens the folder the path leads to at this moment, links on the way and at its name
  // followed (an office's folder may be reached through a link); named by the path.
  static HeldFolder openReached(const QString& path);
  HeldFolder(HeldFolder&& other) noexcept;
  HeldFolder& operator=(HeldFolder&& other) noexcept;
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;
  ~HeldFolder();

  const QString& path() const { return path_; }
  FileIdentity identity() const;
  // The folder named within this one, made when missing (with this folder's bits); a link or a
  // file at its name throws.
  HeldFolder sub(const QString& name, bool make) const;
  EntryKind entryAt(const QString& name) const;
  // Makes a new file at the name (nothing may stand there) and writes the bytes of `from` into
  // it, flushed to the disk before it returns. The file is given this folder's group and its
  // read and write bits for the group and the others (shareFile). A source that is a link, or
  // cannot be read, throws naming the source.
  void writeNewFile(const QString& name, const QString& from) const;
  // Makes a new, empty file at the name, shared as shareFile shares it; false when something
  // already stands there.
  bool makeEmptyFile(const QString& name) const;
  // Gives the plain file at the name, when this account's own, the folder's group and the
  // folder's read and write bits for the group and the others (the mask left aside), so that the
  // office's other accounts read and write what this one made; it loses no bit. A link is left.
  void shareFile(const QString& name) const;
  // Gives this folder, when this account's own, the group bits of the folder it stands in
  // (MendFolderBits).
  void mendBits() const;
  // Renames an entry of this folder to another name of it, replacing a file standing there.
  void rename(const QString& from, const QString& to) const;
  // Removes the entry as RemoveOwnEntry does; whether nothing stands at the name afterwards.
  bool remove(const QString& name) const;
  // Removes the entries whose names `matches` accepts, as RemoveOwnEntriesIn does.
  QStringList removeMatching(const std::function<bool(const QString&)>& matches) const;
  // A name by which another program (started as a child) reaches this very folder, as its
  // working folder: the kernel resolves it to the folder held, not to the name's present owner.
  QString handlePath() const;

 private:
  HeldFolder(int fd, QString path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
  QString path_;
};

// Gives the plain file at the path, written by its name (by QSaveFile, by a library), the group
// and the read and write bits of its folder, through the folder held (HeldFolder::shareFile): a
// document one account of the office made is read by the others, whatever its mask. A link at
// the name is left as it is.
void ShareWithFolder(const QString& path);

// Deletes the working PDF files (*.pdf in any letter case) of the folder, read-only ones
// included. Every file is tried; the ones that could not be deleted (held open by a viewer)
// stay, and a GviaError names them.
void DeletePdfFiles(const QString& folder);

}  // namespace gvia
