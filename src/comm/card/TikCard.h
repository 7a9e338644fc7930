#pragma once

#include <QDate>
#include <QTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

#include "comm/card/TikCardAccount.h"
#include "core/data/Recordset.h"

// One execution-office file as the Execution Office reported it (the communication database),
// read whole for the file card: the file record, its parties, judgment or bills, principal
// sums, account, proceedings, requests, notices, information items and the office's own
// remarks and reminders. Every value from outside is bound; nothing here shows a message.

namespace gvia {

struct Login;

// A query as text and its bound values, kept so that a list can be read again or exported.
struct SqlQuery {
  QString sql;
  QVariantList params;
};

struct TikCardData {
  QString tikNum;             // ten digits
  Recordset tik;              // the file's TIK row
  QString kind;               // K as text, empty when empty
  QString tikPnemeNum;        // the internal file that carries this execution number, or empty
  QString tikPnemeSogTik;     // its type as "00" ("00" when it has none)
  QString remark;             // the free remark (REMARKS)
  std::optional<HeldRow> remarkHeld;  // ... its row as read (none when the file has none)
  QString sogTikText;         // code table 0001 by K
  QString statusText;         // code table 0002 by Status
  Recordset zocim;            // creditors with their identity kind's text (TEUR), by NUM
  Recordset hiavim;           // debtors, the same
  Recordset pd;               // the judgment
  QString courtText;          // code table 0017 by BMSH_K of the first judgment row
  QString pdKindText;         // code table 0018 by PD_K
  Recordset checks;           // bills and cheques by SHTAR_NUM
  double checkSum = 0;
  Recordset kranot;           // principal sums with their kind's text (TEUR), by KEREN_NUM
  QDate from, to;             // the account range the lines and the figures were read with
  Recordset hishbon;          // the account lines listed in the range, with the code's text (TEUR)
  SqlQuery hishbonQuery;      // ... and their query
  QList<AccountLine> listedLines;  // the same lines, as the figures read them
  AccountFigures figures;
  Recordset bakasha;          // one row per request, by BAKASHA_DT
  Recordset hodaot;           // notices by HODA_DT
  Recordset meida;            // information items by RATZ_IN_TIK
  Recordset remarks2;         // dated remarks by REM_DATE, REM_TIME (updatable)
  Recordset remind;           // reminders by TAR, TIME (updatable)
};

// Loads the file for the card with the account range; std::nullopt when the number is not in
// TIK. Reminders of other workstations are left out unless the login is an administrator's.
std::optional<TikCardData> LoadTikCard(const QString& tikNum, const QDate& from, const QDate& to,
                                       const Login& login, const Revalue& revalue);

// The account lines as the figures read them, from rows that carry the fields of TNHSH.
QList<AccountLine> accountLines(const Recordset& rows);
// Every account line of one file (TNHSH), in no order, as the figures read them.
QList<AccountLine> ReadAccountLines(const Database& db, const QString& tikNum);

// ---- Proceedings (the proceedings database).

// The sort orders of the proceedings list, by the index of the sort choice.
QString alichSortOrder(int index);

struct AlichFilter {
  bool hideIkolTsadG = false;  // leave out garnishee attachments (kind 0056)
  QString kind;                // only this kind; empty for every kind
  int sortIndex = 0;
};
// The file's proceedings with their kind's text in KIND_TEUR (empty for a kind missing from the
// code table), in the filter and order.
Recordset LoadAlichim(const QString& tikNum, const AlichFilter& filter);

// The detail panel of one proceeding (the current row of the list).
struct AlichDetails {
  QString where[4];      // NAME_TO_DO, ADD_TO_DO, ISHUV_TO_D, MIK_TO_DO
  QString schum, afkada, otazot;  // "#,##0.00 ₪"
  QString statusK, statusText;
  QString makd;          // preceding proceeding
  QString yozem, achrai;  // initiator and responsible body texts
  QString melel;         // TEUR, PRIT_ALICH and the date to do
  QString am;            // "עם" or "ללא"
  QString isbStatus, isbDt;
  QString hiavLine;      // "ההליך מתייחס לחייב : ..."
  QString perut;         // the detail lines as one text
};
AlichDetails GetAlichDetails(const QString& tikNum, const Recordset& alich);
// The detail lines (MELEL_50, TEUR_PARIT) of one proceeding, in line order. They live in the
// communication database even when the proceedings do not; the mail keeps a proceeding number
// of digits with the blanks it came with and the detail lines' number trimmed: they meet
// without blanks.
Recordset PerutLines(const QString& tikNum, const QString& alichNum);

// ---- Principal sums.

// The calculation rule of a principal, as its labels show it: index 0 the rule by law, 1 and 2
// the period, then the tables, rates and frequencies. The rule in force is shown: the one with no
// until-date, else the one that began last. All empty when no rule is found.
QStringList KlalTexts(const QString& tikNum, const QString& kerenNum);

// ---- Texts of the execution-office records.

// A code written with four digits, as the code lists hold them; an empty or non-numeric code
// stays as it is.
QString code4(const QVariant& value);
// The number a text field holds; none when it is Null, blank or not a number.
std::optional<double> optionalNumber(const QVariant& value);
// A stored date as dd/MM/yyyy; empty when there is none.
QString dateText(const QVariant& value);

// ---- Debtors and information.

// The yes-or-no text of a flag column: "כן" for 1, "לא" for 0, empty for anything else.
QString flagText(const QVariant& value);
// The texts of the debtor's details frame, by label index (0 to 13; unused indexes empty).
QStringList HiavDetailTexts(const Recordset& hiav);
// The debtor's latest means investigation (by the registrar's decision date); no rows if none.
Recordset LatestHaky(const QString& tikNum, const QString& hNum);
// The latest means investigation of a debtor as its six labels show it, or std::nullopt without one.
std::optional<QStringList> HakyTexts(const QString& tikNum, const QString& hNum);
// The debtor of a proceeding: its number, " -" and the debtor's first and last name.
QString GetHaiavFromMeida(const QString& tikNum, const QString& alichNum);
// A debtor of the file by his number, named the same way.
QString HaiavCaption(const QString& tikNum, const QString& hNum);
// The employment-status text of an information item: "- שכיר", "- עצמאי", "- אחר" or empty.
QString maamadText(const QVariant& maamad);

// ---- Requests.

struct RichLine {
  QString text;
  bool bold = false;
  bool underline = false;
  Qt::Alignment align = Qt::AlignRight;
  bool empty = false;  // an empty line
};
// The lines (TAMTZIT) of one request as the requests list shows it, one debtor's of one filing: a
// request filed against several debtors of the file carries its lines once for each of them, and
// a request number filed on two dates is two filings (one without a date its own); the list shows
// each apart. `bakashaDt` is the filing's BAKASHA_DT as the list read it.
Recordset BakashaLines(const QString& tikNum, const QString& numerator, const QString& hNum,
                       const QVariant& bakashaDt);
// One decision on a request: its date (Null when the mail gave none), subject and registrar, and
// its lines (TAMTZIT) in line order. A request may have several decisions, each numbering its
// lines from 001.
struct RequestDecision {
  QVariant date;
  QString subject;
  QString registrar;
  QStringList lines;
};
// The decisions on a request, each whole, by date (one without a date first), its lines in line
// order.
QList<RequestDecision> RequestDecisions(const QString& tikNum, const QString& numerator);
// The view of one request of one debtor: its lines, its hearing protocol and the decisions on it.
QList<RichLine> BakashaView(const QString& tikNum, const QString& numerator, const QString& hNum,
                            const QVariant& bakashaDt, const QString& megishK);
// The summary of one request of one debtor: "      בהקשה     " and, for each of its lines in
// line order, a blank and the line's text; empty when the request has no line.
QString BakashaSummary(const QString& tikNum, const QString& numerator, const QString& hNum,
                       const QVariant& bakashaDt);
// Removes the repeated lines of one request, its decisions and its protocol: of lines with the
// same line number and the same text one stays, within one filing of the request (its date) and
// one decision (its date). Returns the number of lines removed.
int FixBakashaDoubles(const QString& tikNum, const QString& numerator, const QString& hNum);

// ---- Account lines.

// Removes the account lines of the file in the range that repeat the line before them in the
// order of value date and time stamp: same value date, amount, code and time stamp. Returns the
// number removed.
int RemoveRepeatedAccountLines(const QString& tikNum, const QDate& from, const QDate& to);

// ---- The office's remarks and reminders of the file.

// The file's free remark as stored now: its first REMARKS row (rowid, TIK_NUM, REM), or nothing.
std::optional<Recordset> FindTikRemark(const QString& tikNum);
// Writes the free remark over its row held, only while the row still holds what was read: a
// remark changed or deleted meanwhile at another workstation is refused (err::RecordDeleted)
// and nothing is written. With no row held (the file had none when read), adds the file's row;
// false, and nothing written, when another workstation added one meanwhile.
bool SaveTikRemark(const QString& tikNum, const QString& text, const std::optional<HeldRow>& held);
// A dated remark to a debtor ("ח") or a creditor ("ז"), stamped with the working date, the
// clock time and the workstation.
void AddRemark2(const QString& tikNum, const QString& hz, const QString& hzNum, const QString& text);
// The writes below take the row as the card's grid read it (its current row) and go to that
// record only: one deleted or changed meanwhile at another workstation is refused
// (err::RecordDeleted) and nothing is written.
// Changes the text and the party of a remark; its date, time and workstation stay.
void UpdateRemark2(Recordset row, const QString& hz, const QString& hzNum, const QString& text);
void DeleteRow(Recordset row);
// Adds a reminder of this workstation, or changes one (the row given): a changed reminder
// keeps the workstation it belongs to. Returns its row id.
qint64 SaveRemind(std::optional<Recordset> row, const QString& tikNum, const QDate& date, const QTime& time,
                  const QString& text);
void MarkRemindDone(Recordset row);

}  // namespace gvia
