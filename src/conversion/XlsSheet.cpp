#include "conversion/XlsSheet.h"

#include <freexl.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "core/errors/GviaError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

QVariant cellValue(const void* handle, unsigned row, unsigned short column) {
  FreeXL_CellValue cell{};
  if (freexl_get_cell_value(handle, row, column, &cell) != FREEXL_OK) return {};
  switch (cell.type) {
    case FREEXL_CELL_INT:
      return double(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
      return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: {
      const QString text = QString::fromUtf8(cell.value.text_value);
      return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: {
      const QDate d = QDate::fromString(QString::fromLatin1(cell.value.text_value).left(10), u"yyyy-MM-dd"_s);
      return d.isValid() ? QVariant(d) : QVariant();
    }
    case FREEXL_CELL_TIME:
      return QString::fromLatin1(cell.value.text_value);
    default:
      return {};
  }
}

}  // namespace

XlsSheet XlsSheet::read(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  if (name.endsWith(u".xlsx"_s, Qt::CaseInsensitive) || name.endsWith(u".xlsm"_s, Qt::CaseInsensitive))
    throw GviaError(err::General,
                    u"%1: קובץ מסוג xlsx אינו נקרא. יש לשמור אותו באקסל כ\"חוברת עבודה של Excel 97-2003 (xls)\"."_s
                        .arg(name));
  if (!QFile::exists(path)) throw GviaError(err::FileNotFound, u"הקובץ %1 אינו קיים"_s.arg(name));
  const void* raw = nullptr;
  const int opened = freexl_open(QFile::encodeName(path).constData(), &raw);
  std::unique_ptr<const void, void (*)(const void*)> handle(raw, [](const void* h) {
    if (h) freexl_close(h);
  });
  if (opened != FREEXL_OK) throw GviaError(err::General, u"%1 אינו חוברת אקסל (xls) תקינה"_s.arg(name));
  unsigned int sheets = 0;
  if (freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0 ||
      freexl_select_active_worksheet(raw, 0) != FREEXL_OK)
    throw GviaError(err::General, u"בחוברת %1 אין גיליון"_s.arg(name));
  unsigned int rows = 0;
  unsigned short columns = 0;
  if (freexl_worksheet_dimensions(raw, &rows, &columns) != FREEXL_OK)
    throw GviaError(err::General, u"לא ניתן לקרוא את הגיליון של %1"_s.arg(name));
  XlsSheet sheet;
  for (unsigned r = 0; r < rows; ++r) {
    QVariantList values;
    bool any = false;
    for (unsigned short c = 0; c < columns; ++c) {
      values << cellValue(raw, r, c);
      any = any || !values.last().isNull();
    }
    if (r == 0) {
      for (const QVariant& v : values) sheet.titles << v.toString();
      continue;
    }
    if (any) sheet.rows << values;  // a blank row of the sheet is no record
  }
  return sheet;
}

}  // namespace gvia
