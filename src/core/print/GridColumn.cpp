#include "core/print/GridColumn.h"

#include "core/data/Recordset.h"

namespace gvia {

QString gridCellText(const QVariant& value, FieldType type) {
  if (value.isNull()) return QString();
  const QString stored = value.toString();
  if (stored.startsWith(QLatin1Char('0'))) return stored;
  const QString format = FieldFormatByType(type);
  if (format == QLatin1String("0")) return QString::number(qRound64(value.toDouble()));
  if (format == QLatin1String("0.00")) return QString::number(value.toDouble(), 'f', 2);
  if (format == QLatin1String("dd/MM/yyyy")) {
    const QDate date = dateFromStorage(value);
    return date.isValid() ? date.toString(format) : stored;
  }
  return stored;
}

}  // namespace gvia
