#include "core/print/PrintSettings.h"

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"

namespace gvia {

namespace {

// The field's value, or a Null one when the row has no such field.
QVariant fieldOrNull(const Recordset& rs, const QString& field) {
  return rs.fieldIndex(field) < 0 ? QVariant() : rs.value(field);
}

void copyIfNotNull(const Recordset& rs, const char* field, int& target) {
  const QVariant v = fieldOrNull(rs, QString::fromLatin1(field));
  if (!v.isNull()) target = v.toInt();
}

}  // namespace

void LoadPrintSettings() {
  PrintSettings& print = ctx().print;
  const QString& local = ctx().paths.LocalMdbPath;
  print.PrintWay = 0;
  // Loaded again after the settings window saves, the corrections are the chosen printer's
  // alone, as at start: none of the printer chosen before stays where this one has none.
  for (int* margin : {&print.PortTextMargin, &print.PortShapeMargin, &print.LandTextMargin, &print.LandShapeMargin,
                      &print.TopMargin, &print.PortCheckTextDef, &print.LandCheckTextDef, &print.HatraaTable})
    *margin = 0;

  const Recordset setting = OpenQuery(local, QStringLiteral("SELECT * FROM SETTING"));
  if (setting.eof()) {
    print.PrinterKind = QStringLiteral("0");
  } else {
    // A row with no profile chosen (as the folder settings write it) means profile 0.
    const QVariant kind = fieldOrNull(setting, QStringLiteral("Printer"));
    print.PrinterKind = kind.isNull() || kind.toString().isEmpty() ? QStringLiteral("0") : kind.toString();
    const QVariant way = fieldOrNull(setting, QStringLiteral("PRINT_WAY"));
    if (!way.isNull()) print.PrintWay = way.toInt();
  }

  const Recordset printer =
      OpenQuery(local, QStringLiteral("SELECT * FROM PRINTER WHERE KIND = ? ORDER BY rowid LIMIT 1"),
                {print.PrinterKind});
  if (printer.eof()) return;
  copyIfNotNull(printer, "Port_TextMargin", print.PortTextMargin);
  copyIfNotNull(printer, "Port_ShapeMargin", print.PortShapeMargin);
  copyIfNotNull(printer, "Land_TextMargin", print.LandTextMargin);
  copyIfNotNull(printer, "Land_ShapeMargin", print.LandShapeMargin);
  copyIfNotNull(printer, "Top_Margin", print.TopMargin);
  copyIfNotNull(printer, "Port_Check_Text_Def", print.PortCheckTextDef);
  copyIfNotNull(printer, "Land_Check_Text_Def", print.LandCheckTextDef);
  copyIfNotNull(printer, "Hatraa_Table", print.HatraaTable);
}

}  // namespace gvia
