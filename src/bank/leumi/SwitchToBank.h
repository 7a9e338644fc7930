#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "core/data/ActionMeanings.h"
#include "core/data/Recordset.h"

// Conversion of ordinary internal files (types 01 to 07) into bank files (type 77) in place: the
// bank's number of the file, typed beforehand into its keyword MAFTEH as ten digits (branch,
// then the bank's file number), becomes the file's bank details row; its principal sums are
// copied into the bank files' principal table; its actions take the bank files' action codes.

namespace gvia {

// The action code of a bank file for an ordinary action code: SwitchPeolaToBank, with the
// other readers of a fixed meaning (core/data/ActionMeanings.h).

// The candidates: files of types 01 to 07 with a creditor 01 and a debtor 01 (TikNum,
// TIKHOZLP, Sog_Tik, MAFTEH, the creditor's and the debtor's names).
Recordset SwitchCandidates(const QString& mainPath);

// A file whose debt to today its conversion changes. A bank file's principal stands at its
// nominal: the bank's calculation kind that KRANOT_TVEA keeps is no revaluation method, so what
// the file's principal had grown by is no longer counted (the costs and fee carried as actions
// keep their interest).
struct SwitchDebtChange {
  QString tikNum;
  double before = 0.0;  // the balance to the working date, as the card read it before
  double after = 0.0;   // the same, as the card reads the bank file
};

struct SwitchResult {
  int converted = 0;
  QList<SwitchDebtChange> changed;  // files converted whose debt to today changed
  QStringList declined;             // files left as they were, their change refused
  QString stopMessage;  // why the run stopped before its end (a keyword that is no bank number,
                        // or one that another internal file holds already)
  bool stopped() const { return !stopMessage.isEmpty(); }
};

// Converts the files in order, each in one transaction (a file is converted whole or not at
// all). Every principal keeps the sum the card counts: an ordinary file's legal costs (kind 02)
// and attorney fee (kind 03, with its VAT) become actions of the bank file's expenses and
// attorney-fee classes, as the bank's status file sends them, and every other principal a debt
// of the bank file. A keyword that is missing, not a number or shorter than ten characters, or
// whose bank number and branch are tied to another internal file already, a money action or a
// principal the bank's list has no code of its class for, stops the run at that file, whose
// message is returned; the files before it stay converted. A file that is no
// longer a candidate type (converted meanwhile) is passed over. `progress` hears the number of
// files looked at so far.
//
// Each file's balance to the working date is read as the card reads it, before and after its
// conversion (in the conversion's transaction). When the two differ by a cent or more,
// `acceptChange` is asked before the file is kept: false leaves the file as it was (it goes to
// `declined`) and the run goes on with the next. Without `acceptChange` the file is kept and
// the change is only reported in `changed`.
SwitchResult ConvertFilesToBank(const QString& mainPath, const QStringList& tikNums,
                                const std::function<void(int)>& progress = {},
                                const std::function<bool(const SwitchDebtChange&)>& acceptChange = {});

}  // namespace gvia
