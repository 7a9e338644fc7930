#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/data/Recordset.h"

// The custom report of execution-office files: the files of the communication database chosen
// by the filters of its window, each with its main creditor and one debtor, and one of two
// outputs: an HTML page of each file's account and balance (report 1), or the table
// T_TIKIM_MOTAAM2 of account sums and revalued balances that its grid window shows (report 2).

namespace gvia {

// The captions of the window's choices, which the filter summary quotes.
struct TReportsCaptions {
  static inline const QString OptionTikim[3] = {QStringLiteral("כל התיקים"), QStringLiteral("תיקים בטווח"),
                                                QStringLiteral("רק תיקים בארכיב")};
  static inline const QString CheckArchiv = QStringLiteral("כולל תיקים מהארכיב");
  static inline const QString OptionZocim[2] = {QStringLiteral("כל הזוכים"), QStringLiteral("זוכה לפי :")};
  static inline const QString OptionZoci[3] = {QStringLiteral("ת.ז./ ח.פ.  :"), QStringLiteral("שם זוכה :"),
                                               QStringLiteral("זוכים מסומנים ב :")};
  static inline const QString OptionHiavim[2] = {QStringLiteral("כל החייבים"), QStringLiteral("חייב לפי :")};
  static inline const QString OptionHaiav[3] = {QStringLiteral("ת.ז./ ח.פ.  :"), QStringLiteral("שם חייב :"),
                                                QStringLiteral("חייבים מסומנים ב :")};
  static inline const QString OptionLishka[2] = {QStringLiteral("כל הלשכות"), QStringLiteral("לשכות נבחרות")};
  static inline const QString OptionYears[2] = {QStringLiteral("כל הזמנים"), QStringLiteral("נפתח מתאריך :")};
  static inline const QString OptionSogim[2] = {QStringLiteral("כל הסוגים"), QStringLiteral("סוגים נבחרים")};
  static inline const QString OptionStatus[2] = {QStringLiteral("כל המצבים"), QStringLiteral("מצבים נבחרים")};
  static inline const QString OptionYezog[3] = {QStringLiteral("העו\"ד מייצג זוכים או חייבים"),
                                                QStringLiteral("העו\"ד מייצג זוכים בלבד"),
                                                QStringLiteral("העו\"ד מייצג חייבים בלבד")};
  static inline const QString OptionMasav[2] = {QStringLiteral("כל מספרי החשבונות"),
                                                QStringLiteral("רק למס' חשבון הבא :")};
  static inline const QString OptionIhud[3] = {QStringLiteral("כל התיקים"), QStringLiteral("רק תיקים באיחוד"),
                                               QStringLiteral("תיקים  שלא באיחוד")};
  static inline const QString CheckTikAihud = QStringLiteral(" לפי תיק איחוד (אב) מס' :");
};

// The window's filters as it hands them over. Option groups are the index of the chosen option;
// lists are the texts of the window's list boxes ("'01','20'"); file numbers as shown with the
// mask's dashes.
struct TReportsFilter {
  int tikim = 0;
  QString tikFrom = QStringLiteral("00-00000-00-0");
  QString tikTo = QStringLiteral("99-99999-99-9");
  bool archiv = false;
  int zocim = 0;
  int zociBy = -1;  // the inner option, none chosen
  QString zociId, zociLname, zociFname, zociSimon = QStringLiteral("X");
  int hiavim = 0;
  int haiavBy = -1;
  QString haiavId, haiavLname, haiavFname, haiavSimon = QStringLiteral("X");
  QString hiavNum = QStringLiteral("01");  // the debtor the report takes
  int lishka = 0;
  QString lishkot;
  int years = 0;
  QDate openFrom = QDate(1900, 1, 1), openTo;
  int sogim = 0;
  QString sogimList;
  int status = 0;
  QString statusList;
  int yezog = 0;
  int masav = 0;
  QString bank, snif, heshbon;
  int ihud = 0;
  bool tikAihud = false;
  QString aihudTik = QStringLiteral("00-00000-00-0");
  bool byPnemit = false;
  QString lakohNum = QStringLiteral("000000");
  QString kishor;
  QDate tnFrom = QDate(1900, 1, 1), tnTo;  // the account transactions' range
  QDate balanceDate;                       // report 1's balance date
  QDate workDate;
  bool zecoiCodes = false;
  QString zecoiCodeText;  // the chosen transaction code's entry: code, "-", name
  int sort = 0;
  QString sortText = QStringLiteral("שם זוכה");
  int sogDoh = 1;
};

// The values of a list box's text: the quoted values between its commas ("'01','1'" gives 01
// and 1; "' ',''" a blank and the empty text).
QStringList QuotedListValues(const QString& text);

// The ten digits of a file number typed in the mask "00-00000-00-0".
QString TikDigits(const QString& masked);

struct CustomSelection {
  Recordset rows;   // one row per file, in the chosen order
  QString summary;  // the filters in words, the title of report 2
};

// The files the filters choose, with the office's own sender number for the representation
// filter. Every typed value is bound.
CustomSelection SelectCustomFiles(const TReportsFilter& filter, const QString& myOdNum);

// Told before each file is processed: its 1-based position, the count and the file number.
using FileProgress = std::function<void(int done, int total, const QString& tikNum)>;

struct HtmlPageResult {
  int files = 0;
  double hiovTotal = 0, zecoiTotal = 0, revaluedTotal = 0;
  int skippedBalances = 0;  // files with no balance by the balance date, stated or on the record
};
// Writes report 1, the HTML account page, to the path (UTF-8, declared, escaped, every row
// closed). A file's balance is that of its last account line up to the balance date or of its
// file record (its debt at its update date, when not after the balance date), whichever is later,
// revalued to the balance date. A file whose balance so taken is a line stating none gets no
// balance cells and is counted, and the page says how many.
HtmlPageResult WriteCustomHtmlPage(const CustomSelection& selection, const TReportsFilter& filter,
                                   const QString& myOdNum, const QString& path, const FileProgress& progress = {});

struct MotaamResult {
  int written = 0;
  int cutValues = 0;         // texts cut to their column's width
  QString tnuaMotaamName;    // the chosen code's entry, or empty
};
// Replaces T_TIKIM_MOTAAM2 of the workstation's database by report 2's rows, in one
// transaction: a failure leaves the last run's rows as they were.
MotaamResult WriteTikimMotaam2(const CustomSelection& selection, const TReportsFilter& filter,
                               const FileProgress& progress = {});

}  // namespace gvia
