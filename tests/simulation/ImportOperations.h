#pragma once

// The imports of the simulated office: a list of debtors from a workbook (the broadcasting
// body's list) and a DOS edition's office folder brought in by the conversion. Each writes its
// sample file from the layouts the import reads, and the files it brings join the model, so
// that the checks of every file cover them.

#include <QDate>
#include <QList>
#include <QString>

#include "OfficeOperations.h"

namespace gvia::sim {

// The steps of the imports, for anyStep.
rc::Gen<StepPtr> anyImportStep(const Model& model);

// One row of the list as the workbook holds it. A sum is thousandths of a shekel; `sumText`,
// when given, is the sum's cell as text instead of a number ("1,500.50", or one that is none).
// A date cell is a date, or `dateText` as text; neither, an empty cell.
struct ListRow {
  QString kishor;  // the link number; empty for an empty cell
  QString payer;   // "LNAME|FNAME"
  QString id;      // the payer's identity number as written; empty for none
  bool idAsNumber = false;
  QString second;    // the second debtor "LNAME|FNAME|ID"; empty for none
  QString phone2;    // the second debtor's phone
  bool withSum = true;
  qint64 sum = 0;
  QString sumText;
  QDate date;
  QString dateText;
};

// The list import window: the client picked, the list loaded, the expenses typed (thousandths).
StepPtr importList(const QString& client, const QList<ListRow>& rows, qint64 expenses);

// One file of a DOS edition's office folder: its number, type and client, its debtors
// ("LNAME|FNAME" numbered from 01), its principal sums (thousandths, kind 01), its actions,
// each "number|code|yyyy-MM-dd|thousandths", its creditor and its judgment.
struct DosFile {
  QString tik, type, client;
  QStringList debtors;
  QList<qint64> principals;
  QStringList actions;
  bool creditor = false;  // the client its creditor 01
  QString judgment;       // "court file|month|year as kept|its four digits|yyyy-MM-dd", or empty
};

// The DOS conversion window: the office folder written from the files and clients
// ("number|LNAME|FNAME") given, then converted.
StepPtr convertDosFolder(const QList<DosFile>& files, const QStringList& clients);

// A DOS folder of an older office converted into a fresh one, for sequences run over its data.
rc::Gen<StepPtr> anyOlderOffice();

}  // namespace gvia::sim
