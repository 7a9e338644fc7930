#pragma once

#include <QString>
#include <QVariant>

#include "core/data/SchemaHelpers.h"

namespace gvia {

// A column of a page's data grid: caption, width in twips, the field it shows and the field's
// type, which chooses the display format.
struct GridColumn {
  QString caption;
  int widthTwips = 0;
  QString dataField;
  FieldType type = FieldType::Text;
};

// The text a grid cell shows for a value: empty for Null, the value as stored when it starts
// with the digit 0 (codes and numbers with leading zeros), else the value in the display
// format of the field's type.
QString gridCellText(const QVariant& value, FieldType type);

}  // namespace gvia
