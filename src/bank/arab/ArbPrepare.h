#pragma once

#include <QDate>
#include <QString>

#include <functional>

// Preparing one internal file for the Arab bank: its data is copied from the register into the
// seven ARB tables of the export database, sums revalued to the working date. One file is one
// transaction: it enters all seven tables whole or not at all.

namespace gvia {

enum class ArbPrepareStatus {
  Prepared,         // the file's rows were written
  AlreadyPrepared,  // ARBTIK already holds the file ("יש תיק כזה!")
  NoSuchFile,       // no internal file has this execution-office number, or the file chosen no
                    // longer has it ("אין מספר תיק כזה.")
  Refused,          // a value could not be taken; nothing was written (message says why)
};

struct ArbPrepareOutcome {
  ArbPrepareStatus status = ArbPrepareStatus::Refused;
  QString tikHozlp;  // the execution-office number asked for (ten digits)
  QString numTik;    // the internal file number, when one was found
  QString message;   // Hebrew, for the user; empty when prepared
};

// Progress within one file: the part being copied (a Hebrew caption), the internal file number,
// and a step out of a total.
using ArbPrepareProgress =
    std::function<void(const QString& part, const QString& numTik, int step, int steps)>;

// Prepares the file whose execution-office number is `tikHozlp` (ten digits, as stored in
// TIKIM.TikHozlp): reads the register at `mainPath`, writes the ARB tables at `arbPath`. Files
// not yet opened at the Execution Office share a number (office, 00000, year): `tikNum` names
// the internal file chosen, which is prepared only while it carries the number; without it the
// first file of the number is taken. A file is prepared once, by its internal number
// (AlreadyPrepared). Database errors are reported as Refused with their message; nothing is
// half-written.
ArbPrepareOutcome ArbPrepareFile(const QString& mainPath, const QString& arbPath,
                                 const QString& tikHozlp, const QDate& workDate,
                                 const ArbPrepareProgress& progress = {}, const QString& tikNum = {});

}  // namespace gvia
