/*
 * Keeps window rectangles in WINDOW_PLACE, one row per window name. Both functions ask hasTable
 * first and do their database work inside a try block. A missing file or table, or a standard
 * exception, therefore gives no place on loading and is passed over on saving.
 */
#include "shell/WindowPlaces.h"

#include <QFileInfo>

#include "core/data/DataAccess.h"
#include "core/data/SchemaHelpers.h"

namespace gvia {

namespace {
bool hasTable(const QString& localPath) {
  // The order matters: TableExists is asked only about a file that is known to exist.
  return !localPath.isEmpty() && QFileInfo::exists(localPath) && TableExists(localPath, QStringLiteral("WINDOW_PLACE"));
}
}  // namespace

std::optional<QRect> LoadWindowPlace(const QString& localPath, const QString& window) {
  try {
    if (!hasTable(localPath)) return std::nullopt;
    const Recordset rs =
        OpenQuery(localPath, QStringLiteral("SELECT X, Y, W, H FROM WINDOW_PLACE WHERE FORM = ?"), {window});
    if (rs.recordCount() == 0) return std::nullopt;
    const QRect place(rs.value(QStringLiteral("X")).toInt(), rs.value(QStringLiteral("Y")).toInt(),
                      rs.value(QStringLiteral("W")).toInt(), rs.value(QStringLiteral("H")).toInt());
    // A Null or non-numeric size converts to 0, so such a row counts as no place instead of giving
    // a window without area.
    if (place.width() <= 0 || place.height() <= 0) return std::nullopt;
    return place;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void SaveWindowPlace(const QString& localPath, const QString& window, const QRect& geometry) {
  try {
    if (!hasTable(localPath)) return;
    // The conflict clause relies on FORM being unique in the table. A second save for the same
    // window then overwrites its four numbers instead of adding a row.
    Database::open(localPath).exec(
        QStringLiteral("INSERT INTO WINDOW_PLACE (FORM, X, Y, W, H) VALUES (?, ?, ?, ?, ?) "
                       "ON CONFLICT(FORM) DO UPDATE SET X = excluded.X, Y = excluded.Y, W = excluded.W, "
                       "H = excluded.H"),
        {window, geometry.x(), geometry.y(), geometry.width(), geometry.height()});
  } catch (const std::exception&) {
    // A place not kept only means the window opens where the rules put it next time.
  }
}

}  // namespace gvia
