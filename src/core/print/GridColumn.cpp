#include "core/print/GridColumn.h"

#include <cmath>

#include "core/data/Recordset.h"
#include "core/input/NumberText.h"

namespace gvia {

QString gridCellText(const QVariant& value, FieldType type) {
  if (value.isNull()) return QString();
  const QString stored = value.toString();
  if (stored.startsWith(QLatin1Char('0'))) return stored;
  const QString format = FieldFormatByType(type);
  // Whole numbers and sums round as the screen's grids round them (half away from zero on
  // the value as written, so 1.005 prints 1.01 and -2.5 prints -3).
  if (format == QLatin1String("0") || format == QLatin1String("0.00")) {
    const double number = value.toDouble();
    return std::isfinite(number) ? formatNumber(number, format) : stored;
  }
  if (format == QLatin1String("dd/MM/yyyy")) {
    const QDate date = dateFromStorage(value);
    return date.isValid() ? date.toString(format) : stored;
  }
  return stored;
}

}  // namespace gvia
