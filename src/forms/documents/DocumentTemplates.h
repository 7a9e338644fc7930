#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/errors/GviaError.h"
#include "revaluation/RevaluationCore.h"

class QTextDocument;

// The office's document templates: RTF files in the FORMS_RTF folder in which bracketed
// placeholders ("[שם זוכה]") stand for the data of an internal file, one of its debtors and
// one of its creditors. The documents form fills them; the template editor writes them.

namespace gvia {

// The placeholders in the order the fill walks them. The editor's menu inserts exactly these.
enum class Placeholder {
  TikPnemi,            // [תיק פנימי]
  TikHozlp,            // [תיק הוצלפ]
  LakohName,           // [שם לקוח]
  ZociName,            // [שם זוכה]
  HaiavLname,          // [שם משפחה]
  HaiavFname,          // [שם פרטי]
  HaiavId,             // [ת.ז. חייב]
  HiavTel3,            // [טלפון 3]
  HaiavAddress,        // [כתובת חייב]
  AdvName,             // [שם עוד]
  YetratTikTikshorit,  // [תק: יתרה להיום]
  DateToday,           // [תאריך היום]
  YetratTikPnemi,      // [פנ: סכום קרנות]
  PnSchomHozaot,       // [פנ: סכום הוצאות]
  PnSumKranotHozaot,   // [פנ: סכום קרנות+הוצאות]
  PnYetraLehayom,      // [פנ: יתרה להיום]
};
constexpr int kPlaceholderCount = 16;

// The sixteen placeholder texts, brackets included, in fill order.
const QStringList& TemplatePlaceholders();
inline const QString& PlaceholderText(Placeholder p) { return TemplatePlaceholders().at(int(p)); }

// The templates folder: the office's Main folder followed by FORMS_RTF; empty when the data
// paths are not set.
QString TemplatesFolder();
// The templates of a folder: the names of its "*.rtf" files, sorted by name.
QStringList TemplateFiles(const QString& folder);

// What a document is filled for: the internal file (six digits), the debtor and the creditor
// (their numbers within the file, two characters each).
struct FillRequest {
  QString tikNum;
  QString hiavNum;
  QString zociNum;
};

// The values of the placeholders that do not change while a document is filled. The working
// date and the internal balance are taken at the moment each occurrence is replaced.
struct FillValues {
  QString values[kPlaceholderCount];
  bool fileFound = false;
  bool debtorFound = false;    // the file has the debtor asked for
  bool creditorFound = false;  // the file has the creditor asked for
  QString tikNum;  // the file row's number and type, for the internal balance
  QString sogTik;
};

// Reads the file, its client, lawyer, creditor and debtor, its principal and expense totals
// and the balance of its execution-office file. A missing row is no failure: what depends on
// it is empty (the totals "0.00"). A database that cannot be read throws.
FillValues GatherFillValues(const FillRequest& request);

// Replaces every placeholder of the document with valueOf(its index). A replacement keeps the
// character format of the text it replaces, and the search goes on after the inserted value,
// so a value is never searched again (a value that holds a placeholder's text stays as it is).
// Returns the number of replacements.
int ReplacePlaceholders(QTextDocument* doc, const std::function<QString(Placeholder)>& valueOf);

// The refusal of a document addressed to a debtor its file does not have.
class MissingDebtor : public GviaError {
 public:
  using GviaError::GviaError;
};

// The refusal of a document addressed to the debtor by name, for a debtor without one.
class NamelessDebtor : public GviaError {
 public:
  using GviaError::GviaError;
};

// The refusal of a document that names a creditor its file does not have.
class MissingCreditor : public GviaError {
 public:
  using GviaError::GviaError;
};

// The refusal of a document for a file number the register does not hold.
class MissingFile : public GviaError {
 public:
  using GviaError::GviaError;
};

// The refusal of a document that names the client, for a file without one.
class MissingClient : public GviaError {
 public:
  using GviaError::GviaError;
};

// The refusal of a document that names the lawyer, for a file whose lawyer no row holds.
class MissingLawyer : public GviaError {
 public:
  using GviaError::GviaError;
};

// What the revalued balances a template prints lack ([פנ: יתרה להיום], the internal file's, and
// [תק: יתרה להיום], its execution-office file's), gathered over the documents' files in one run,
// each warning once: days no court-interest period covers, a price index of 0, a principal its
// method cannot revalue. None when the template prints neither balance.
QList<RevaluationWarning> TemplateDebtWarnings(const QString& templatePath, const QList<FillRequest>& docs);

// Loads the template into the document and fills it for the request. A template that cannot
// be read, or a database that cannot be read, throws; the document may then be partly filled.
// A file number the register does not hold is refused with MissingFile, naming it, and the
// document is left empty: no document goes out with its file number and names blank. One that
// names the client ([שם לקוח]), for a file without a client, is refused likewise with MissingClient;
// one that names the lawyer ([שם עוד]), for a file whose lawyer has no row, with MissingLawyer.
// A template that names the debtor, asked for a debtor the file does not have, is refused with
// MissingDebtor before anything is filled, and the document is left empty; one that names the
// debtor by name, for a debtor without a name, likewise with NamelessDebtor; one that names the
// creditor, asked for a creditor the file does not have, likewise with MissingCreditor.
void FillRtf(QTextDocument* doc, const QString& templatePath, const FillRequest& request);

// Records action 013 ("נשלחה התראה לחייב") in the file for the debtor, dated the working
// date, numbered inside the transaction that writes it. A file or a debtor that does not exist,
// or a file whose type's action-code list lacks 013 (the card would never show the action),
// records nothing: returns why, in Hebrew; empty when the action was recorded.
QString AddHetraaToTik(const QString& tikNum, const QString& hiavNum);

// One step of a range print, in number order: a document to fill and print, or numbers the
// range passes over with the line that names them and why in the run's end message.
struct RangeStep {
  FillRequest doc;     // for a step passed over, its file number (the last of a run of numbers)
  QString passedOver;  // empty for a document
};

// The steps of a range print from `from` to `to` (none when `to` is smaller), in number order:
// each existing file with the chosen debtor, or, with allDebtors, once for each of its debtors
// in debtor-number order. A file without debtors in that mode gives no document, and the
// numbers the register does not hold none: each is a step passed over, a run of missing numbers
// one step, so that the end of the run names every number that got no document.
QList<RangeStep> RangeDocuments(int from, int to, bool allDebtors, const QString& hiavNum,
                                const QString& zociNum);

// The parties of a file as the form's lists show them ("01-Levi Moshe"), by number.
QStringList FileCreditorItems(const QString& tikNum);
QStringList FileDebtorItems(const QString& tikNum);

}  // namespace gvia
