#pragma once

#include <QString>
#include <QStringList>

namespace gvia {

// One information item of a debtor (table MEIDA) as a block of right-to-left HTML lines for a
// page that the caller writes: a heading with the proceeding number, the section of the item's
// kind (address, exit and entry, income) and a rule. Nothing when the item is not there. Every
// value from the mail is escaped and every element is closed, so the page stays well formed.
QStringList PrintMeidaToHtml(const QString& tikNum, const QString& alichNum, qint64 ratzInTik);

}  // namespace gvia
