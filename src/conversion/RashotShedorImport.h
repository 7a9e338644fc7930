#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace gvia {

struct XlsSheet;

// A row of the list whose file an earlier import (or an earlier row of the same list) made.
struct RashotShedorSkip {
  int sheetRow = 0;  // the row's number in the sheet, the titles being row 1
  QString kishor;
  QString tikNum;    // the file made from it before
};

// What an import of the broadcasting body's list did.
struct RashotShedorResult {
  int created = 0;
  QString firstTikNum;
  QString lastTikNum;
  int takenOut = 0;  // rows of an earlier import that was cut short, taken out first
  // Files that import opened which the office has worked on since (a row hung on them, or their
  // rows changed): kept, not taken out.
  QStringList keptFiles;
  QList<RashotShedorSkip> skipped;
  // Rows whose sum is below zero: a credit to the payer, not a debt, opens no file. Each named
  // with its row, link number and sum.
  QStringList credits;
  // The closing message: the files opened, and every row passed over with its file.
  QString message() const;
};

// The columns of a debtor row of the broadcasting body's list, by position.
constexpr int kRashotShedorColumns = 22;

// The first debtor's street and house number composed from the street (11), house number
// (12), entrance (13) and apartment (14): "הרצל 12/4 כ. ב", each part only when it is there (a
// house number or apartment that is 0 is not). Empty when none is.
QString ComposeRashotAddress(const QVariantList& row);

// Why the rows cannot be imported (too few columns, a sum or a date that is not one), one line
// per fault with the sheet's row number; empty when every row can be imported.
QStringList CheckRashotShedorRows(const XlsSheet& sheet);

// Every row of the sheet with a debt (a sum below zero is a credit, passed over and named in
// `credits`) becomes a new fixed-sum file (type "07") of the client: the file, the
// client as its creditor, two debtors, the debt as a principal sum when it has one, and an
// expenses action "086" when expenses is above 0. Files are numbered on from the highest file
// number; rows that CheckRashotShedorRows refuses make the whole import throw a GviaError with
// nothing written. An unknown client throws too.
//
// A row whose file the list made before (a second press, the same workbook loaded again, a row
// the list repeats) is passed over and named in `skipped`: a file of type "07" of the client
// with the row's KISHOR, its first debtor's identity number (as nine digits) and its principal
// sum and date: a row of another date is another debt and opens its file.
//
// The files are written in steps of whole files (SteppedImport: `betweenSteps` is called after
// each, with no lock held), so the other workstations can save meanwhile; a file another
// workstation opens between two steps takes its number among the new ones. An import cut short
// leaves its steps noted, and the next import first takes their rows out again.
RashotShedorResult ImportRashotShedor(const QString& mainPath, const XlsSheet& sheet, const QString& lakohNum,
                                      const QString& aodNum, double expenses,
                                      const std::function<void()>& betweenSteps = {});

}  // namespace gvia
