#pragma once

#include <QString>
#include <QStringList>

namespace gvia {

// The figures of the general-data screen of the communication database: how many of the
// office's execution-office files (files without a mark) there are, and by status, and the
// latest balances of an execution office's two funds as its notices reported them.

struct KontTikCounts {
  int all = 0;       // every unmarked file whose number sorts after "0"
  int open = 0;      // status "3"
  int closed = 0;    // status "0"
  int archived = 0;  // status "8", archived by the Execution Office
  int left = 0;      // any other status; a file without a status counts in none of the four
};
KontTikCounts CountKontTikim();

// The latest balance notice of one fund of one office: the notice's whole text, its date,
// the amount of the movement and the file, as shown. Empty when the office has none.
struct KopaYetra {
  bool found = false;
  QString yetra, date, schom, tik;
};
struct KopaBalances {
  KopaYetra hafkada;  // the deposit fund
  KopaYetra masar;    // the prison fund
};
// Notices of marked files are left out; notices of files missing from TIK count. Of notices
// of one date the one filed last wins.
KopaBalances GetKopaYetra(const QString& lishka);

// The execution offices of the office list: code, a dash and the name.
const QStringList& LishkaEntries();
// The office's default execution office (two digits) from its fixed rules; empty without one.
QString DefaultLishka();

}  // namespace gvia
