#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace gvia {

// What the execution-office request forms read besides the header block of a file
// (BuildFormFieldData): the debt printed on them, the batch list, and what the
// communication database says of a file and its debtor.

// Production of a request form for the list TOFIS_TO_MANY. BatchMode is -1 while the list is
// produced: the list window sets it (with the wait before each form, BatchDelaySec) before
// it shows the form; the form clears it when the list is done, and the document chooser
// whenever it opens a document, so no list state is left for the next document.
struct RequestBatchState {
  int BatchMode = 0;
  int BatchDelaySec = 0;
};
RequestBatchState& requestBatch();

// The debt of an internal file as of the working date, as the forms print it (the number's
// plain text: "1500.5", "0"). Computed for the file each time it is asked for, so one file's
// debt never stands on another file's document. A file number of value 0 has no debt: "0".
QString RequestDebtToday(const QString& tikNum);

// One row of the batch list TOFIS_TO_MANY: an internal file and one of its debtors. A row
// whose file or debtor is missing (Null) is kept, empty, so that its place counts.
struct BatchRow {
  QString tik;
  QString hiav;
  bool complete = false;  // neither the file nor the debtor is Null
};
// The batch list of this workstation in file and debtor order.
QList<BatchRow> ReadTofisToMany();

// The execution-office number of an internal file (ten digits), when it has one.
std::optional<QString> TikHozlpOfTik(const QString& tikNum);
// The text of the execution-office status of the file (code table 0002; status 0 when the
// communication database has no row for it).
QString TikStatusText(const QString& tikHozlp);
// Whether the debtor of that number is active in the execution-office file: "כן" for 1,
// "לא" for 0 (also when there is no row), empty for any other value.
QString HiavActiveText(const QString& tikHozlp, const QString& hiavNum);

}  // namespace gvia
