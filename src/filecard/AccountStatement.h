#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "core/data/Recordset.h"

// The account statement page of the internal file card: the loaded card's account tab written
// as an HTML page in code page 1255, its lines ended by CR LF. Its figures are the file's debt
// as the card reads it (ReadFileDebt), nominal and revalued to the working date, whatever load
// the card last made; the parties and the lists' names and remarks are the card's.

namespace gvia {

struct AccountStatementInput {
  QString tikNum, sogTik;
  // The general tab's texts: type name, status, link number, execution-office number as shown
  // ("00-00000-00-0" or empty), client number and name, lawyer name.
  QString typeName, status, kishor, hozlp, lakohNum, lakohName, lawyerName;
  Recordset zocim, hiavim;
  Recordset principal;  // the principal rows with their kind's NAME (not used for a bills file)
  Recordset checks;     // the cheques with their bank's NAME (a bills file)
  Recordset actions;    // the account actions with NAME and HATAKH
};

QStringList AccountStatementLines(AccountStatementInput& in);

// Writes the page to "PnemeQuery2.html" in the workstation's folder, replacing the previous
// one, and gives its path; throws GviaError when the file cannot be written.
QString WriteAccountStatement(AccountStatementInput& in);

}  // namespace gvia
