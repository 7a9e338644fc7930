#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/data/Recordset.h"

// The HTML pages of the execution-office file card: one debtor, the information items, one
// proceeding, all proceedings and one request. Each page is UTF-8 with its charset declared,
// right to left, well formed, and every value from the data goes in escaped.

namespace gvia {

// The lines of a page from its title to its end: the head with the charset and the title, the
// title paragraph, the lines given and the closing tags.
QStringList htmlPage(const QString& title, int titleSize, const QStringList& body, bool closingNote);
// Writes the lines, each ended by CR LF, as UTF-8; replaces an older file. Throws a GviaError
// when the file cannot be written.
void writeHtmlFile(const QString& path, const QStringList& lines);

// The box of the file number in its four groups, with its caption.
QStringList tikNumberBox(const QString& tikNum);

// One cell of a full-width table: the width in percent, the text escaped, in the font size.
QString htmlCell(int widthPercent, const QString& text, int size = 2);
// The opening line of a full-width right-to-left table with the border given (0 or 1).
QString htmlTable(int border);

// One debtor of a file as tables: number, name, identity and address; the flags, the
// instalment order and the lawyer; the partition; and the debtor's first means investigation
// when there is one.
QStringList hiavBlocks(const QString& tikNum, const Recordset& hiav);

// The page of one debtor (the current row of the debtors, joined with their identity kind).
QStringList hiavPage(const QString& tikNum, bool tikExists, const Recordset& hiav, const QDate& workDate);

// The information items, each given by its file, proceeding and running number.
struct MeidaKey {
  QString tikNum;
  QString alichNum;
  QVariant ratzInTik;
};
// With `medaHaiav` (the current item's debtor) the page names that debtor once, above the item;
// without it (every item of the file) each item is named by the debtor of its own proceeding.
QStringList meidaPage(const QString& tikNum, const std::optional<QString>& medaHaiav, const QList<MeidaKey>& items,
                      const QDate& workDate);

// One proceeding as its block shows it: the row's own fields and the texts of the detail
// panel, the debtor line and the detail lines.
struct AlichBlock {
  QString num, kind, kindText, bakashaDt, isbDt, mesiraDt;
  QString labels[29];  // the detail panel, by label index, captions included
  QString hiavLine;
  QString perut;
};
QStringList alichPage(const QString& tikNum, const QString& mainZoci, const QString& mainHiav,
                      const AlichBlock& block, const QDate& workDate);
QStringList alichimPage(const QString& tikNum, const QString& sogTik, const QString& mainZoci,
                        const QString& mainHiav, const QList<AlichBlock>& blocks, const QDate& workDate);

// The page of one request with its decision and its hearing protocol; order "ProtHah" puts the
// protocol first, "HahProt" the decision with the protocol after it, anything else neither.
// A request heard with no decision yet shows its protocol in either order.
// The request as the requests list reads it: `bakashaDt` its filing's BAKASHA_DT (Null for a
// filing without a date).
struct BakashaRequest {
  QString numerator, hNum;
  QVariant bakashaDt;
  QString megishK;
};
QStringList bakashaPage(const QString& tikNum, const QString& sogTik, const QString& mainZoci,
                        const BakashaRequest& request, const QString& order, const QDate& workDate);

}  // namespace gvia
