#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

// The report of the dated remarks users wrote on execution-office files, cut by the dates they
// were written, a range of file numbers and a range of workstations, copied with each
// workstation's name into HODAOT_TO_AIMDA of the workstation's database.

namespace gvia {

struct RemarksCut {
  QDate fromDate;
  QDate toDate;
  QString fromTik;    // as shown, with the mask's dashes
  QString toTik;
  QString fromAimda;  // two digits
  QString toAimda;
  bool byAimda = true;  // order by workstation, then date and time; else date and time
};

// The remarks of the cut on the communication database, every value bound.
QString RemarksCutSql();
QVariantList RemarksCutParams(const RemarksCut& cut);
// The report's title, three lines joined by carriage returns.
QString RemarksCutTitle(const RemarksCut& cut);
// "AIMDA_NUM,REM_DATE,REM_TIME" or "REM_DATE,REM_TIME".
QString RemarksCutOrder(const RemarksCut& cut);

// Rebuilds HODAOT_TO_AIMDA with the remarks of the cut (in one transaction) and returns the
// number of rows written.
int BuildRemarksCut(const RemarksCut& cut);

}  // namespace gvia
