#include "files/FileSearch.h"

#include <QDate>

#include "core/data/Database.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

const QString kIndexes[6] = {u"PrimaryKey"_s, u"TikHozlp"_s, u"TarKab"_s,
                             u"Kishor"_s,     u"Mafteh"_s,   u"TikMikoshar"_s};
const QString kColumns[6] = {u"TikNum"_s, u"TikHozlp"_s, u"TARKAB"_s,
                             u"KISHOR"_s, u"MAFTEH"_s,   u"TikMikoshar"_s};

}  // namespace

QString TikHozlpShowSql(const QString& c) {
  return u"CASE WHEN %1 IS NULL THEN NULL ELSE substr(%1, 1, 2) || '-' || substr(%1, 3, 5) || '-' || "
         "substr(%1, 8, 2) || '-' || substr(%1, 10, 1) END"_s.arg(c);
}

QString SearchIndexName(int key) { return key >= 0 && key < 6 ? kIndexes[key] : QString(); }

Recordset FilesInKeyOrder(const QString& path, int key) {
  const QString column = kColumns[key >= 0 && key < 6 ? key : 0];
  return Database::open(path).query(
      u"SELECT rowid, *, %1 AS TikHozlpShow FROM TIKIM ORDER BY %2, rowid"_s.arg(
          TikHozlpShowSql(u"TikHozlp"_s), column));
}

std::optional<int> FindAtOrAfterKey(const QString& path, int key, const QString& value) {
  if (key < 0 || key > 5) return std::nullopt;
  QVariant sought = value;
  if (key == 2) {
    const QDate date = QDate::fromString(value, u"dd/MM/yyyy"_s);
    if (!date.isValid()) return std::nullopt;
    sought = date.toString(Qt::ISODate);
  }
  const Database db = Database::open(path);
  const QString column = kColumns[key];
  // The files before the value in the list's order: the empty keys (first in SQLite's order)
  // and the keys below it.
  const int before =
      db.scalar(u"SELECT count(*) FROM TIKIM WHERE %1 IS NULL OR %1 < ?"_s.arg(column), {sought}).toInt();
  const int total = db.scalar(u"SELECT count(*) FROM TIKIM"_s).toInt();
  if (before >= total) return std::nullopt;
  return before;
}

}  // namespace gvia
