/*
 * Writes query results to a new one-sheet, right-to-left .xlsx file through libxlsxwriter. Each
 * public writer has its records in hand before it makes a Workbook, because making one deletes the
 * file already at the path. writeRows() then puts down the header and the records, and close()
 * writes the file to disk. An exception before close() leaves it to the destructor to remove what
 * was begun.
 */
#include "core/export/ExcelExport.h"

#include <xlsxwriter.h>

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/errors/GviaError.h"

namespace gvia {

namespace {

// Excel's palette colour 36, the light yellow of the header row.
constexpr lxw_color_t kHeaderFill = 0xFFFF99;
constexpr int kHeaderWidth = 10;
// Excel's limit for the text of one cell; libxlsxwriter refuses a longer string, which would end
// the whole export, so writeText() cuts to it.
constexpr qsizetype kMaxCellText = 32767;

// Thrown as err::General, so the reporter shows the sentence alone, without a number.
[[noreturn]] void fail(const QString& path, const QString& detail) {
  throw GviaError(err::General, QStringLiteral("לא ניתן לכתוב את קובץ האקסל %1: %2").arg(path, detail));
}

void check(lxw_error result, const QString& path) {
  if (result != LXW_NO_ERROR) fail(path, QString::fromUtf8(lxw_strerror(result)));
}

// One workbook with one sheet, closed (and so written) by close(); a workbook that is never
// closed is freed and its file removed.
class Workbook {
 public:
  Workbook(const QString& path, const QString& sheetName) : path_(path) {
    // remove() returns false both for a missing file and for one that can't be deleted, so
    // exists() afterwards tells the two apart. A file held open elsewhere is thus reported before
    // any work is done.
    QFile::remove(path);
    if (QFile::exists(path)) fail(path, QStringLiteral("הקובץ הקיים אינו נמחק"));
    const QByteArray file = path.toUtf8();
    book_ = workbook_new(file.constData());
    if (!book_) fail(path, QStringLiteral("workbook"));
    const QByteArray sheet = sheetName.toUtf8();
    // A null name lets the library give the sheet its default one.
    sheet_ = workbook_add_worksheet(book_, sheetName.isEmpty() ? nullptr : sheet.constData());
    if (!sheet_) fail(path, QStringLiteral("sheet name"));
    worksheet_right_to_left(sheet_);
    date_ = workbook_add_format(book_);
    format_set_num_format(date_, "dd/mm/yyyy");
    dateTime_ = workbook_add_format(book_);
    format_set_num_format(dateTime_, "dd/mm/yyyy hh:mm");
  }
  // workbook_close() is also what frees the workbook, and it writes the file as it does so; the
  // removal therefore has to come after it. After close() book_ is null and the finished file
  // stays.
  ~Workbook() {
    if (book_) {
      workbook_close(book_);
      QFile::remove(path_);
    }
  }
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  // The format belongs to the workbook and is freed with it. Each call adds another one, so take
  // it once and reuse it.
  lxw_format* headerFormat() {
    lxw_format* f = workbook_add_format(book_);
    format_set_bold(f);
    format_set_pattern(f, LXW_PATTERN_SOLID);
    format_set_bg_color(f, kHeaderFill);
    format_set_text_wrap(f);
    format_set_border(f, LXW_BORDER_THIN);
    format_set_border_color(f, LXW_COLOR_BLACK);
    return f;
  }

  void setColumnWidths(int columns, double width) {
    // The column range is inclusive, so 3 columns are 0 to 2. Without the guard, 0 columns would
    // become -1 and wrap to 65535 in the unsigned column type.
    if (columns > 0) check(worksheet_set_column(sheet_, 0, lxw_col_t(columns - 1), width, nullptr), path_);
  }

  void writeText(int row, int col, const QString& text, lxw_format* format = nullptr) {
    const QByteArray utf8 = text.left(kMaxCellText).toUtf8();
    check(worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(col), utf8.constData(), format), path_);
  }

  void writeValue(int row, int col, const QVariant& value) {
    // A null leaves the cell blank rather than writing an empty text.
    if (value.isNull()) return;
    switch (value.typeId()) {
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
      case QMetaType::Double:
      case QMetaType::Float:
      case QMetaType::Bool:
        // A cell holds its numbers as doubles, so all these types go the same way; true is written
        // as 1 and false as 0.
        check(worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(col), value.toDouble(), nullptr),
              path_);
        return;
      case QMetaType::QDate:
        writeDate(row, col, value.toDate().startOfDay(), date_);
        return;
      case QMetaType::QDateTime:
        writeDate(row, col, value.toDateTime(), dateTime_);
        return;
      default:
        break;
    }
    const QString text = value.toString();
    // Dates are stored as ISO text; they go to the sheet as dates.
    static const QRegularExpression isoDate(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}(:\\d{2})?)?$"));
    // The pattern checks only the shape. "2024-02-30" matches it but is no valid date, so it falls
    // through and is written as the text it is.
    if (isoDate.match(text).hasMatch()) {
      if (text.size() == 10) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (d.isValid()) return writeDate(row, col, d.startOfDay(), date_);
      } else {
        // Only the first 16 characters are read, which drops the seconds: "2024-03-05 14:07:59"
        // goes in as 14:07.
        const QDateTime dt = QDateTime::fromString(text.left(16), QStringLiteral("yyyy-MM-dd HH:mm"));
        if (dt.isValid()) return writeDate(row, col, dt, dateTime_);
      }
    }
    writeText(row, col, text);
  }

  void close() {
    lxw_workbook* book = book_;
    // Cleared before the call because workbook_close() frees the workbook even when it fails;
    // otherwise the destructor would close it a second time once fail() throws.
    book_ = nullptr;
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
      QFile::remove(path_);
      fail(path_, QString::fromUtf8(lxw_strerror(result)));
    }
  }

 private:
  void writeDate(int row, int col, const QDateTime& at, lxw_format* format) {
    lxw_datetime dt{at.date().year(), at.date().month(),  at.date().day(),
                    at.time().hour(), at.time().minute(), double(at.time().second())};
    check(worksheet_write_datetime(sheet_, lxw_row_t(row), lxw_col_t(col), &dt, format), path_);
  }

  QString path_;
  lxw_workbook* book_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* date_ = nullptr;
  lxw_format* dateTime_ = nullptr;
};

// Writes the header on the row (0-based) and the records below it; returns the rows written.
int writeRows(Workbook& book, int headerRow, const Recordset& rows, lxw_format* headerFormat) {
  const QStringList& names = rows.fieldNames();
  if (names.size() > LXW_COL_MAX) fail(QString(), QStringLiteral("יותר מדי שדות"));
  // Counts the rows above the header too. With the header on row 0, 1048575 records just fill
  // Excel's 1048576 rows, and one more is refused before a cell is written.
  if (qint64(headerRow) + 1 + rows.recordCount() > LXW_ROW_MAX)
    fail(QString(), QStringLiteral("יותר מדי רשומות"));
  for (int c = 0; c < names.size(); ++c) book.writeText(headerRow, c, names.at(c), headerFormat);
  int row = headerRow + 1;
  for (const QVariantList& record : rows.rows()) {
    for (int c = 0; c < record.size(); ++c) book.writeValue(row, c, record.at(c));
    ++row;
  }
  return rows.recordCount();
}

}  // namespace

// "report.xls" becomes "report.xlsx", since the content is always in the newer format; any other
// name is left as it is.
QString ExcelFileName(const QString& path) {
  if (path.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive)) return path + QLatin1Char('x');
  return path;
}

// Returns the path really written, which differs from excelPath when that ended in .xls. The
// header row gets no format here.
QString ExportTableToExcelFile(const QString& excelPath, const QString& sheetName, const QString& dbPath,
                               const QString& source) {
  const QString path = ExcelFileName(excelPath);
  const Recordset rows = OpenQuery(dbPath, QStringLiteral("SELECT * FROM ") + quoteName(source));
  Workbook book(path, sheetName);
  writeRows(book, 0, rows, nullptr);
  book.close();
  return path;
}

int WriteQueryToExcelFile(const QString& xlsxPath, int firstRow, const QString& dbPath, const QString& sql,
                          const QVariantList& params) {
  // Checked before the query runs, so a bad row number costs no database work;
  // WriteRowsToExcelFile() checks again for its direct callers.
  if (firstRow < 1) fail(xlsxPath, QStringLiteral("שורה ראשונה %1").arg(firstRow));
  return WriteRowsToExcelFile(xlsxPath, firstRow, OpenQuery(dbPath, sql, params));
}

int WriteRowsToExcelFile(const QString& xlsxPath, int firstRow, const Recordset& rows) {
  if (firstRow < 1) fail(xlsxPath, QStringLiteral("שורה ראשונה %1").arg(firstRow));
  Workbook book(xlsxPath, QString());
  book.setColumnWidths(int(rows.fieldNames().size()), kHeaderWidth);
  // firstRow counts from 1 as Excel shows rows, while writeRows() counts from 0.
  const int written = writeRows(book, firstRow - 1, rows, book.headerFormat());
  book.close();
  // The first free row below the records, counted from 1: with firstRow 1 and 3 records, the
  // header is on row 1, the records on 2 to 4, and the result is 5.
  return firstRow + 1 + written;
}

}  // namespace gvia
