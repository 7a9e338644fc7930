#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "actions/ActionRecord.h"
#include "core/data/Recordset.h"

// The lists the internal file card shows for one file: its creditors, debtors, actions and
// diary entries, and the small rules the card applies while loading them. Every value from
// the user is bound.

namespace gvia {

// The action-code group of a file type: files whose type, read as a number, lies from 1 to 7
// use the codes of group "01"; any other file the codes of its own type.
QString ActionCodeGroup(const QString& sogTik);

// The lists of the card, each loaded by one SQL text with its values bound; the export of a
// tab to Excel runs the same text.
enum class CardList {
  Zocim,
  Hiavim,
  Actions,
  Diary,
  Principal,
  Cheques,
  Remarks,
  LawyerClient,
  AccountActions
};
struct ListQuery {
  QString sql;
  QVariantList params;
};
ListQuery CardListQuery(CardList list, const QString& tikNum, const QString& sogTik = {});
// The principal rows as the printed list binds them: NUMINTIK, SOGKRN (the kind; SOGHOV of bank
// and general files), "SOGKEREN.NAME", TARKEREN (KERENDATE of fixed-sum files), SCHOM and
// "SOGHISHOV.NAME" (the method's name), by number.
ListQuery PrincipalReportQuery(const QString& tikNum, const QString& sogTik);

// The list a tab exports (1 creditors, 2 debtors, 3 actions, 4 the principal rows or cheques
// of the file's type, 6 the account actions, 7 diary, 8 remarks, 9 lawyer-client actions);
// nullopt for the tabs without one.
std::optional<ListQuery> TabExportQuery(int tab, const QString& tikNum, const QString& sogTik);

// The creditors (ZOCIM) or debtors (HIAVIM) of a file in number order.
Recordset CardParties(const QString& path, const QString& table, const QString& tikNum);
// The file's actions whose code exists in the file type's action-code group, with the code's
// name, class and debit/credit letter, by date and then by number. The action's row id comes
// first (rowid), for a delete of the row as the list read it; the exported list has none.
Recordset CardActions(const QString& path, const QString& tikNum, const QString& sogTik);
// Every diary entry of the file (of every workstation) with its lawyer's names and its court
// (CourtCode, empty when the court is not in SOGBITMISHPT), by date and time; the entry's row
// id first, as above.
Recordset CardDiary(const QString& path, const QString& tikNum);

// The principal rows of a file by its type with the kind's code (CODE) and name (NAME), by
// number: 2 to 6 KRANOT, 7 KRANOT_KATZOV, 8 the deed of MESHKNT (one row "01", named by the
// deed's kind), 77 KRANOT_TVEA, any other KRANOT_KLALI joined only to the kinds of the file's
// own type (each row once). A bills file's principal rows are those of KRANOT_KLALI as well.
Recordset CardPrincipalRows(const QString& path, const QString& tikNum, const QString& sogTik);
// The file's cheques and bills with their bank's name (NAME), by number.
Recordset CardCheques(const QString& path, const QString& tikNum);
// The text the principal tab shows for a calculation method (0 to 4); "" for any other.
QString MethodListText(int method);
const QStringList& MethodList();

// The number a new action of the file gets is the actions ledger's NextActionNumber.

// The principal-sum frame the card shows for a file type: "FrameChecks" for 1, "FrameKranot"
// for 2 to 6, "FrameKranotKazov" for 7 and "FrameKranotTvea" for any other type.
QString PrincipalFrameOf(const QString& sogTik);

// The status text of a file's SIMON1 (Null is "פעיל"); a value outside the list gives "".
QString StatusTextOf(const QVariant& simon1);

// Deletes the action or the diary entry current in a row of CardActions or CardDiary, only while
// it still holds what the list read; no other row is renumbered. An action goes as the actions
// ledger deletes it (DeleteAction by its number), in one transaction with the rows it brought: a
// payment's parts, an opening's fees. One deleted meanwhile at another workstation (an action of
// another code now under its number in its file; a diary entry whose id another entry number took
// over) counts as deleted; one changed there is refused with err::RecordDeleted and stays, and so
// do the rows it brought.
void DeleteAction(const QString& path, const Recordset& row);
void DeleteDiaryEntry(const QString& path, const Recordset& row);

}  // namespace gvia
