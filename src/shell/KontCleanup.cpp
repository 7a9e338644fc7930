#include "shell/KontCleanup.h"

#include <QFileInfo>

#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/errors/GviaError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

QStringList columnsOf(const Database& db, const QString& table, const QString& schema = u"main"_s) {
  QStringList names;
  const Recordset info =
      db.query(u"SELECT name FROM pragma_table_info(?, ?) ORDER BY cid"_s, {table, schema});
  for (const QVariantList& row : info.rows()) names << row.first().toString();
  return names;
}

QStringList fileNumbers(const QString& kontPath) {
  QStringList numbers;
  const Recordset tik =
      Database::open(kontPath).query(u"SELECT NUM FROM TIK WHERE NUM IS NOT NULL ORDER BY NUM"_s);
  for (const QVariantList& row : tik.rows()) numbers << row.first().toString();
  return numbers;
}

QString comparable(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

DoubleRowsResult deleteDoubleRows(const QString& kontPath, const QString& rowsPath, const QString& table,
                                  const QString& order, const CleanupProgress& progress) {
  const QStringList numbers = fileNumbers(kontPath);
  const Database db = Database::open(rowsPath);
  QStringList compared;
  for (const QString& c : columnsOf(db, table))
    if (c.compare(u"SIMON"_s, Qt::CaseInsensitive) != 0) compared << quoteName(c);
  const QString select = u"SELECT rowid, %1 FROM %2 WHERE TIK_NUM = ? ORDER BY %3, rowid"_s.arg(
      compared.join(u", "_s), quoteName(table), quoteName(order));
  const QString remove = u"DELETE FROM %1 WHERE rowid = ?"_s.arg(quoteName(table));

  DoubleRowsResult result;
  Transaction tx(db, Transaction::Mode::Immediate);
  for (int i = 0; i < numbers.size(); ++i) {
    const Recordset rows = db.query(select, {numbers.at(i)});
    int removed = 0;
    for (int r = 1; r < rows.recordCount(); ++r) {
      const QVariantList& row = rows.rows().at(r);
      const QVariantList& before = rows.rows().at(r - 1);
      bool same = true;
      for (int c = 1; c < row.size() && same; ++c) same = comparable(row.at(c)) == comparable(before.at(c));
      if (!same) continue;
      db.exec(remove, {row.first()});
      ++removed;
    }
    if (removed > 0) {
      ++result.files;
      result.rows += removed;
    }
    if (progress) progress(i + 1, int(numbers.size()));
  }
  tx.commit();
  return result;
}

// The file-number column of a table, when it has one: TIK_NUM, NUM_TIK, or TIK (the events of
// AV, the kept-out lines of MAIL_KEPT_OUT), whose older event rows may still write the number
// with its dashes.
QString fileColumn(const QStringList& columns) {
  for (const QString& c : columns)
    if (c.compare(u"TIK_NUM"_s, Qt::CaseInsensitive) == 0 || c.compare(u"NUM_TIK"_s, Qt::CaseInsensitive) == 0 ||
        c.compare(u"TIK"_s, Qt::CaseInsensitive) == 0)
      return c;
  return {};
}

// The statement that deletes a file's rows of a table by its file column, for the number bound.
QString deleteFileRows(const QString& schema, const QString& table, const QString& column) {
  const QString key = column.compare(u"TIK"_s, Qt::CaseInsensitive) == 0
                          ? u"replace(%1, '-', '')"_s.arg(quoteName(column))
                          : quoteName(column);
  return u"DELETE FROM %1.%2 WHERE %3 = ?"_s.arg(schema, quoteName(table), key);
}

}  // namespace

DoubleRowsResult AlichDelDoubleRecsAllTikim(const QString& kontPath, const QString& alichPath,
                                            const CleanupProgress& progress) {
  return deleteDoubleRows(kontPath, alichPath.isEmpty() ? kontPath : alichPath, u"ALICH"_s, u"NUM"_s,
                          progress);
}

DoubleRowsResult HahlataDelDoubleRecsAllTikim(const QString& kontPath, const CleanupProgress& progress) {
  return deleteDoubleRows(kontPath, kontPath, u"HAHLATA"_s, u"BAK_NUMR"_s, progress);
}

namespace {

// The numbers of the files none of whose parties in the party table carries the office's mark,
// as a query: what the deletion deletes and what its question counts. A file with one marked
// party is the office's and stays, whatever its other parties hold.
QString unmarkedFilesSelect(const Database& db, const QString& partyTable) {
  const QString mark = PartyMarkColumn(partyTable);
  // Without a mark column every row would count as unmarked and every file would go.
  bool hasMark = false;
  for (const QString& c : columnsOf(db, partyTable))
    hasMark |= c.compare(mark, Qt::CaseInsensitive) == 0;
  if (!hasMark)
    throw GviaError(err::General, u"בטבלה %1 אין שדה סימון (%2): לא נמחק דבר."_s.arg(partyTable, mark));
  return u"SELECT NUM_TIK FROM %1 WHERE NUM_TIK IS NOT NULL GROUP BY NUM_TIK"
         " HAVING max(trim(ifnull(%2, '')) <> '') = 0"_s.arg(partyTable, mark);
}

}  // namespace

QString PartyMarkColumn(const QString& partyTable) {
  // A creditor is marked in SIMON ("אינדקס זוכים"); a debtor's SIMON holds its state (closed,
  // archived), and the selection that the debtors' index makes with F9 is SIMON2.
  if (partyTable == u"ZOCI"_s) return u"SIMON"_s;
  if (partyTable == u"HAIAV"_s) return u"SIMON2"_s;
  throw GviaError(err::General, u"טבלת צדדים לא מוכרת: %1"_s.arg(partyTable));
}

UnmarkedFilesCount CountFilesOfUnmarkedParties(const QString& kontPath, const QString& partyTable) {
  const Database db = Database::open(kontPath);
  UnmarkedFilesCount count;
  const Recordset files =
      db.query(u"SELECT NUM FROM TIK WHERE NUM IN (%1) ORDER BY NUM"_s.arg(unmarkedFilesSelect(db, partyTable)));
  for (const QVariantList& row : files.rows()) count.files << row.first().toString();
  count.deleted = int(count.files.size());
  count.all = db.scalar(u"SELECT count(*) FROM TIK"_s).toInt();
  return count;
}

int DeleteFilesOfUnmarkedParties(const QString& kontPath, const QString& alichPath, const QString& partyTable,
                                 const CleanupProgress& progress) {
  const Database db = Database::open(kontPath);
  QStringList numbers;
  const Recordset unmarked = db.query(unmarkedFilesSelect(db, partyTable) + u" ORDER BY NUM_TIK DESC"_s);
  for (const QVariantList& row : unmarked.rows()) numbers << row.first().toString();

  // Every table that keeps rows of a file, by its file column; the proceedings are in their own database when the
  // office keeps them apart, attached so the one transaction covers both files.
  QStringList statements;
  const Recordset tables = db.query(
      u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"_s);
  for (const QVariantList& row : tables.rows()) {
    const QString table = row.first().toString();
    const QString column = fileColumn(columnsOf(db, table));
    if (!column.isEmpty()) statements << deleteFileRows(u"main"_s, table, column);
  }
  const bool separateAlich =
      !alichPath.isEmpty() && QFileInfo(alichPath) != QFileInfo(kontPath) && QFileInfo::exists(alichPath);
  if (separateAlich) {
    db.exec(u"ATTACH DATABASE ? AS alich"_s, {alichPath});
    const QString column = fileColumn(columnsOf(db, u"ALICH"_s, u"alich"_s));
    if (!column.isEmpty()) statements << deleteFileRows(u"alich"_s, u"ALICH"_s, column);
  }
  int deleted = 0;
  try {
    Transaction tx(db, Transaction::Mode::Immediate);
    for (int i = 0; i < numbers.size(); ++i) {
      deleted += db.exec(u"DELETE FROM main.TIK WHERE NUM = ?"_s, {numbers.at(i)});
      for (const QString& statement : statements) db.exec(statement, {numbers.at(i)});
      if (progress) progress(i + 1, int(numbers.size()));
    }
    tx.commit();
  } catch (...) {
    if (separateAlich) db.exec(u"DETACH DATABASE alich"_s);
    throw;
  }
  if (separateAlich) db.exec(u"DETACH DATABASE alich"_s);
  return deleted;
}

int PutAdvBankToHiav01(const QString& kontPath, const QString& mainPath, const CleanupProgress& progress) {
  const Recordset tik =
      Database::open(kontPath).query(u"SELECT * FROM TIK WHERE NUM IS NOT NULL ORDER BY NUM"_s);
  const auto field = [&tik](int row, const QString& name) {
    const int column = tik.fieldIndex(name);
    return column < 0 ? QString() : comparable(tik.rows().at(row).at(column)).trimmed();
  };
  const Database db = Database::open(mainPath);
  int changed = 0;
  Transaction tx(db, Transaction::Mode::Immediate);
  for (int i = 0; i < tik.recordCount(); ++i) {
    const QString values[3] = {field(i, u"OD_BANK"_s), field(i, u"OD_SNIF"_s), field(i, u"OD_HESHBON"_s)};
    // The file's main debtor: its lowest-numbered one, "01" when the file has it (a deleted
    // "01" is not renumbered).
    const QVariant debtor = db.scalar(
        u"SELECT HIAVIM.rowid FROM TIKIM INNER JOIN HIAVIM ON TIKIM.TikNum = HIAVIM.TIKNUM "
        "WHERE TIKIM.TikHozlp = ? ORDER BY HIAVIM.NUMINTIK, HIAVIM.rowid LIMIT 1"_s,
        {field(i, u"NUM"_s)});
    if (!debtor.isNull()) {
      const QString columns[3] = {u"BANK"_s, u"SNIF"_s, u"HISHBON"_s};
      bool any = false;
      for (int c = 0; c < 3; ++c) {
        if (values[c].isEmpty()) continue;
        db.exec(u"UPDATE HIAVIM SET %1 = ? WHERE rowid = ?"_s.arg(columns[c]), {values[c], debtor});
        any = true;
      }
      if (any) ++changed;
    }
    if (progress) progress(i + 1, tik.recordCount());
  }
  tx.commit();
  return changed;
}

}  // namespace gvia
