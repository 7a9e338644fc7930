#pragma once

#include <QList>
#include <QString>

#include "schema/builders/BankTables.h"

namespace gvia {

// The set-up of the bank's own file type 77 in the office database. Every step can run again:
// columns and tables are only added when missing, the file type row only when missing, the
// principal kinds and the type-77 action codes of the source are written anew (the office's
// own kinds and codes kept), and each bank interest table
// keeps its code while its periods are written anew. Each step is one transaction.

// The tables the set-up creates are declared with the other bank tables (BankTables.h).

// The bank columns of TIKIM and HIAVIM, BANK_11, ADV_00, SOGKEREN_TVEA with its five kinds,
// and the file type row "77".
void BuildBankNewTables(const QString& mainPath);
// KRANOT_TVEA.
void BuildSogTik_Bank_WithKranot(const QString& mainPath);
// The action codes of file type 77, copied by column position from SOGPEOLA of the action-code
// source BANK_SOGPEOLA.db beside the office database (bankSogPeolaPath; the start-up creates it
// with the codes the program itself uses, and the office may load the bank's full list into
// it). Each code of the source replaces the office's row of that code; codes the office added
// stay as they are. Returns the number of codes copied. A missing source is a GviaError and
// changes nothing; a source without type-77 codes changes nothing and gives 0.
int Fill_SogPeolot_ForSogTikBank(const QString& mainPath);
// One bank interest table named `name` for the Execution Office table `office` of the series
// `source` in MADAD_RIBIT of KONT_TV. Returns false when the series has no rows: the table's
// row stays, without periods.
bool FillArvBnk_RibitTbl(const QString& mainPath, const QString& kontTvPath, const QString& source,
                         const QString& office, const QString& name);

// Why the set-up cannot run yet, or empty when it can: the bank's interest tables are built
// from the Execution Office's series in KONT_TV.db, which a new office has empty until it has
// taken in the Execution Office's TAB.DAT. The text says where that is done.
QString BankTablesMissingSource(const QString& kontTvPath);

// What the whole command did: the names of the interest tables whose series was missing, in
// order, and the number of type-77 action codes taken from the source (0: none there, the
// office's codes unchanged).
struct BankTablesBuilt {
  QStringList missingRates;
  int codesCopied = 0;
};
// The whole command after the administrator code. Without KONT_TV.db nothing is changed and the
// refusal is a GviaError with the text above.
BankTablesBuilt BuildBankTables(const QString& mainPath, const QString& kontTvPath);

}  // namespace gvia
