#pragma once

#include <QString>

// Steps of the main database's numbered fixes that the repair form also runs or that tests
// reach on their own.

namespace gvia {

// The ten staging tables of requests to open execution files, each made complete.
void BuildPtihaTables();

// Fills the empty office code (LISHKA) of the attachment requests (AICOL, communication
// database) from the first two characters of their execution-office file number.
void FillAicolLishka();

// Rewrites the revaluation methods SOGHISHOV with its five fixed rows.
void FillSogHishov();

// What making a file-type code free for a new type did, or would do.
struct SogTikResult {
  enum Outcome {
    TableEmpty,    // SOGTIK has no rows: nothing done
    Added,         // the code was free and the new type was added under it
    AlreadyThere,  // the code already holds the new type
    OwnType,       // the code holds the office's own type of that kind under another name: kept
    CodeTaken,     // the code holds another type and the code to move it to is taken
    Moved,         // the other type, its action codes and its files moved to the new code
    Mixed,         // the code holds files of the new kind and of an older type: nothing done
  };
  Outcome outcome = TableEmpty;
  QString message;      // the notice to show for AlreadyThere, OwnType, CodeTaken and Mixed (naming
                        // the older files)
  QString oldName;      // the name of the type that held the code
  int files = 0;        // Moved: the files moved; OwnType: the files whose principal rows keep it;
                        // Mixed: the older files
  int actionCodes = 0;  // Moved: the action codes moved
};

// A file-type code the repair form may move an older type to: two digits.
bool isSogTikCode(const QString& code);

// The first code after `after` (going round past 99 to 09) that an older general type can move
// to whole: one whose files read KRANOT_KLALI and a list of their own, under which no type, file,
// action code or principal kind stands. Empty when there is none.
QString FreeSogTikCode(const QString& after);

// Gives the file-type code to the named type. When another type holds the code, that type,
// its action codes (SOGPEOLA), its principal kinds (SOGKEREN_KLALI) and its files (TIKIM) move
// to newCode in one transaction. newCode must be two digits and a code whose files read the
// general tables (GviaError otherwise), and free of any type, file, list or kinds (CodeTaken). A
// type whose files keep their principal in the code's own table (DebtTableOf the code:
// KRANOT_KATZOV for 07, MESHKNT for 08) is the office's own type of that kind, whatever the office
// named it: it is never moved (OwnType), for its files' debt is read from that table only while
// they keep the code. A type whose files keep theirs in KRANOT_KLALI is an older general type,
// even under the new type's name: it moves. Files of both kinds under the code leave it as it is
// (Mixed), the older files named. With `dryRun` nothing is written: the result says what the
// claim would do.
SogTikResult ClaimSogTikCode(const QString& code, const QString& name, const QString& newCode,
                             const QString& alreadyThereMessage, bool dryRun = false);

// File type 07 "סכום קצוב"; an older type 07 moves to the given code.
SogTikResult AddSogTik07(const QString& newCode, bool dryRun = false);
// File type 08 "משכנתא"; an older type 08 moves to the given code.
SogTikResult AddSogTik08AndChngOldTo18(const QString& newCode, bool dryRun = false);

}  // namespace gvia
