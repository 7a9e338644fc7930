#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The transfer of execution-office files from the communication database into the office's
// own register: each file becomes a new internal file with its client, creditors, debtors,
// bills, judgment, principal sums and actions. A file is written whole, in one transaction of
// the register, or not at all; its new numbers are taken inside that transaction. A file the
// transfer cannot map is refused before anything is written, with the reason.

namespace gvia {

// What became of one execution-office file.
struct TransfareOutcome {
  enum class Kind {
    Transferred,        // the internal file and all its rows are in the register
    AlreadyInRegister,  // an internal file already carries the number: nothing written
    Refused,            // the file cannot be mapped (reason): nothing written
    Failed,             // the register refused a write (reason): nothing of the file stays
  };
  QString tikHozlp;  // ten digits
  Kind kind = Kind::Failed;
  QString tikNum;    // the new internal file, or the one that already holds the number
  QString lakohNum;  // the file's client
  bool newClient = false;
  QString reason;
  // Rows written, by table.
  int zocim = 0, hiavim = 0, checks = 0, pskdin = 0, kranot = 0, peolot = 0;
};

// The outcomes of one run, in list order, and the closing message that tells them.
struct TransfareRun {
  QList<TransfareOutcome> files;
  int count(TransfareOutcome::Kind kind) const;
  // "העברת התיקים הסתיימה בהצלחה!" only when every file was transferred; otherwise how many
  // were and were not, and each file that was not with its reason.
  QString summary() const;
};

// The stage being written ("זוכים", "חייבים", "שיקים", "פס'ד", "דף חשבון", "פעולות"), with
// the rows done and the rows of the stage.
using TransfareProgress = std::function<void(const QString& stage, int done, int total)>;

// The office's lawyer number at the Execution Office (INFORM.OD_NUM of the communication
// database), trimmed; empty when the settings row or the number is missing.
QString ReadOfficeOdNum();

// The communication files the transfer offers: every file in use, once, with its
// lowest-numbered creditor and debtor ("01" when it has them; none when it has none), by file
// number. Columns NUM, SIMON, ZOCI_L_NAME, ZOCI_F_NAME, HAIAV_L_NAME, HAIAV_F_NAME, ZOCI_NUM,
// HAIAV_NUM; no bound values.
QString TransfareFilesSql();

// Transfers one execution-office file (ten digits) into the register. officeOdNum decides
// whose side the office is on in the file (its creditors when the file's lawyer is the
// office's, otherwise those of its debtors whose lawyer the office is); the client is found
// among the register's clients by identity number, or made.
TransfareOutcome Transfare(const QString& myTik, const QString& officeOdNum,
                           const TransfareProgress& progress = {});

}  // namespace gvia
