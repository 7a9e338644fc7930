#pragma once

#include <QString>
#include <functional>

// The copy of one client with all of the client's internal files (their creditors, debtors,
// bills and cheques, principal sums of every table a file type keeps them in, a mortgage
// file's deed with its pledged vehicles and real estate, actions and judgment) from the office
// database into the second office database, which nothing else reads.

namespace gvia {

enum class CopyOutcome {
  Copied,        // the client (unless already there alone) and its files were appended
  NoFiles,       // the client has no files: nothing written
  AlreadyThere,  // one of its files, or the client with files, is already in the second database: nothing written
};

struct CopyResult {
  CopyOutcome outcome = CopyOutcome::Copied;
  int files = 0;
};

// Appends the client and its files (highest file number first, within a file the rows highest
// sequence number first) to the database at main2Path. A client without files is not copied:
// copied alone, he would stand in the way of his files once he has some. A client that is
// there alone (copied so before) keeps his row and takes his files. A missing second database is created and
// the copied tables are brought up to the office's declarations and to every further column the
// office's own tables hold (the bank set-up's, say); each value is written to the column of the
// same name, empty values of a file's rows left to the column's default. The whole copy is one
// transaction. progress is told n of N before each file.
CopyResult CopyLakohFiles(const QString& mainPath, const QString& main2Path, const QString& lakohNum,
                          const std::function<void(int n, int total)>& progress = {});

}  // namespace gvia
