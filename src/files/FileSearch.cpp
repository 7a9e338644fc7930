/*
 * Sorts and searches the TIKIM files by one of six keys. The key number picks an index name and a
 * column from two parallel tables. A seek turns the typed value into the form the index is
 * searched by, opens a pager on that index and takes one row from it. No state is kept between
 * calls.
 */
#include "files/FileSearch.h"

#include <QDate>

#include "core/data/Database.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

const QString kIndexes[6] = {u"PrimaryKey"_s, u"TikHozlp"_s, u"TarKab"_s,
                             u"Kishor"_s,     u"Mafteh"_s,   u"TikMikoshar"_s};
// Each position must mean the same key here as in kIndexes, or the full list and the pager would
// sort one key differently.
const QString kColumns[6] = {u"TikNum"_s, u"TikHozlp"_s, u"TARKAB"_s,
                             u"KISHOR"_s, u"MAFTEH"_s,   u"TikMikoshar"_s};

}  // namespace

QString TikHozlpShowSql(const QString& c) {
  return u"CASE WHEN %1 IS NULL THEN NULL ELSE substr(%1, 1, 2) || '-' || substr(%1, 3, 5) || '-' || "
         "substr(%1, 8, 2) || '-' || substr(%1, 10, 1) END"_s.arg(c);
}

QString SearchIndexName(int key) { return key >= 0 && key < 6 ? kIndexes[key] : QString(); }

Recordset FilesInKeyOrder(const QString& path, int key) {
  // A key outside 0 to 5 falls back to the file number, so the query always has a column to order
  // by.
  const QString column = kColumns[key >= 0 && key < 6 ? key : 0];
  return Database::open(path).query(
      u"SELECT rowid, *, %1 AS TikHozlpShow FROM TIKIM ORDER BY %2, rowid"_s.arg(
          TikHozlpShowSql(u"TikHozlp"_s), column));
}

std::unique_ptr<IndexPager> FilesPager(const QString& path, int key) {
  QStringList columns{u"TikNum"_s,   u"Sog_Tik"_s, u"LAKOHNUM"_s, u"TARKAB"_s,      u"KISHOR"_s,
                      u"TikHozlp"_s, u"SOGBITMISH"_s, u"MAFTEH"_s, u"AodNum"_s,     u"TikMikoshar"_s,
                      u"REM"_s,      u"SIMON1"_s,  u"Simon2"_s,   TikHozlpShowSql(u"TikHozlp"_s) + u" AS TikHozlpShow"_s};
  return std::make_unique<IndexPager>(Database::open(path), u"TIKIM"_s, SearchIndexName(key >= 0 && key < 6 ? key : 0),
                                      columns);
}

std::optional<QVariant> FileSearchValue(int key, const QString& value) {
  if (key < 0 || key > 5) return std::nullopt;
  if (key != 2) return QVariant(value);
  const QDate date = QDate::fromString(value, u"dd/MM/yyyy"_s);
  if (!date.isValid()) return std::nullopt;
  // 07/03/2024 is sought as 2024-03-07: with the year first, text order is date order, which a
  // seek at or after a value relies on.
  return QVariant(date.toString(Qt::ISODate));
}

std::optional<Recordset> FindAtOrAfterKey(const QString& path, int key, const QString& value) {
  const std::optional<QVariant> sought = FileSearchValue(key, value);
  if (!sought) return std::nullopt;
  // FileSearchValue has already turned away a key outside 0 to 5, so the pager's fallback to key 0
  // is not reached from here.
  const std::unique_ptr<IndexPager> pager = FilesPager(path, key);
  QList<QVariantList> rows = pager->atOrAfter({*sought}, 1);
  if (rows.isEmpty()) return std::nullopt;
  return Recordset(pager->fieldNames(), std::move(rows));
}

}  // namespace gvia
