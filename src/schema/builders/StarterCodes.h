#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace gvia {

class Database;

// The codes a new office starts with, declared as data beside the schema: a new office must
// be able to open a file and record its actions on its first day. These are the file types,
// principal kinds and action codes (with their debit/credit marks and account classes) whose
// meaning the program relies on; an office edits and adds to them in the code-table windows.
struct StarterCodeTable {
  QString table;
  QStringList fields;
  int keyFields = 1;  // the leading fields that make a row's key
  QList<QVariantList> rows;
};
const QList<StarterCodeTable>& starterCodeTables();

// The action codes of the bank's file type 77 that the program itself gives or looks for: every
// code the conversion of ordinary files into bank files writes, the opening sum (201), 110,
// the judgment (160) and the arrangement (170) that the status file sent to the bank looks up,
// and the ordinary codes that the request forms and warning letters propose on any file.
// A code that replaces ordinary codes in the conversion carries their debit/credit mark and
// account class, so that a converted file's balances stay what they were. They fill the
// bank set-up's action-code source when it is created; the bank's full list is the office's
// to load there.
const StarterCodeTable& bankActionCodes();

// Adds to the open database every row of the table whose key it does not hold yet, in the
// caller's transaction; a row it holds is left as it is. Returns how many rows were added.
int AddMissingCodes(const Database& db, const StarterCodeTable& t);

// Adds to the office database every starter code it does not hold yet (by the row's key), all
// in one transaction; a code the office holds keeps its own name. The first-run road calls it
// for a new office only.
void FillStarterCodes(const QString& mainPath);

// Adds to the action list that files of the type read the starter codes it lacks, when that
// list is one of the ordinary lists ("01" for the types 1 to 7, "08"), in the caller's
// transaction. Any other type (one the office adds, "09") starts with the ordinary codes when
// its list holds none; a list the office keeps for it is its own and is left, and so is the
// bank's type 77, whose list comes with the bank set-up. Returns the codes added.
int AddStarterActionList(const Database& db, const QString& sogTik);

// Adds to an office made before the program came to give them the starter action codes it
// lacks, in each ordinary list ("01", "08") it keeps or that a file type of the types table
// reads, in one transaction: the codes the forms propose and the transfer writes, without which
// their actions would not show on the card, and without which a type added to an older office
// would take no action at all; and every other type of the types table whose list holds no code
// (a type added before its list came with it) gets the ordinary list. No code the office holds
// is changed or removed. Run at every start, as the bank list's are.
void AddMissingActionCodes(const QString& mainPath);

}  // namespace gvia
