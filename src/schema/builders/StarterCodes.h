#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace gvia {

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

// Adds to the office database every starter code it does not hold yet (by the row's key), all
// in one transaction; a code the office holds keeps its own name. The first-run road calls it
// for a new office only.
void FillStarterCodes(const QString& mainPath);

}  // namespace gvia
