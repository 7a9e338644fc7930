#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "core/data/IndexPager.h"
#include "core/data/Recordset.h"

// The file search's keys: the index that sorts the list and serves the seek, the list of
// every file in that order, and the row at or after a sought value.

namespace gvia {

// The TIKIM index of a key of the search (0 file number, 1 execution-office number, 2 date
// received, 3 link number, 4 keyword, 5 linked file); empty outside 0 to 5.
QString SearchIndexName(int key);

// SQL that writes a ten-character execution-office number column as 00-00000-00-0.
QString TikHozlpShowSql(const QString& column);

// Every file in the order of the key's index (ties by row). The execution-office number also
// comes written as 00-00000-00-0 in TikHozlpShow.
Recordset FilesInKeyOrder(const QString& path, int key);

// The search's grid: TIKIM in the order of the key's index, read a page at a time, with the
// file's own columns (not its balances) and TikHozlpShow.
std::unique_ptr<IndexPager> FilesPager(const QString& path, int key);

// The value a key's index holds for a typed value: a date key takes the value as a date
// (dd/MM/yyyy) and seeks it as stored; nullopt for a date that is no date or a key outside 0
// to 5.
std::optional<QVariant> FileSearchValue(int key, const QString& value);

// The first file whose key is at or after the value, in the key's order; nullopt when every
// key is before it (or the value is no value of the key).
std::optional<Recordset> FindAtOrAfterKey(const QString& path, int key, const QString& value);

}  // namespace gvia
