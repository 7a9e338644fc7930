// How the conversions that bring in a whole body of rows grow with it: each measured at two sizes
// ten times apart into an empty office, beside a baseline that does the same reading and writing
// plainly in the same run (min and median, ratio to the baseline, growth, peak memory: see
// bench_large_bulk.cpp).
// - DosConversion: a DOS register of 10,000 and 100,000 actions (20 a file, with its files and
//   debtors) converted into an empty office; baseline DbfRowsOnce, every record of its tables
//   read once and inserted raw, in one transaction.
// - ListImport: a workbook of 6,500 and 65,000 rows (an Excel 97 sheet holds 65,536) read and
//   imported as new files; baseline ListRowsOnce, the same workbook read and the same six rows a
//   file inserted raw, in one transaction.
// Turns: GVIA_LARGE_TURNS, three unless set.
#include <shapefil.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../tests/conversion/ConversionFixtures.h"
#include "BenchSupport.h"
#include "LargeBench.h"
#include "conversion/DosConversion.h"
#include "conversion/RashotShedorImport.h"
#include "core/data/Database.h"
#include "core/readers/XlsSheet.h"
#include "schema/builders/StarterCodes.h"

namespace {

using namespace Qt::StringLiterals;
using gvia::bench::large::copyOver;
using gvia::bench::large::kept;
using gvia::bench::large::turn;

struct EmptyOffice {
  QTemporaryDir dir;
  gvia::AppContext context;
  QString empty;  // the office's Main database as made, copied over its own before each turn
  explicit EmptyOffice(int) {
    gvia::AppContext::setCurrent(&context);
    gvia::bench::makeOffice(dir.path());
    gvia::FillStarterCodes(context.paths.MainMdbPath);  // the action codes the rows stand under
    gvia::Database::closeAll();
    empty = dir.filePath(u"Main.empty.db"_s);
    QFile::copy(context.paths.MainMdbPath, empty);
  }
  void fresh() { copyOver(empty, context.paths.MainMdbPath); }
};

struct Dos : EmptyOffice {
  QString folder;
  explicit Dos(int actions) : EmptyOffice(actions) {
    folder = dir.filePath(u"dos"_s);
    QDir().mkpath(folder);
    gvia::test::writeDosFilesWithActions(folder, actions / 20, 20);
  }
};

void DosConversion(benchmark::State& state) {
  Dos& d = kept<Dos>(int(state.range(0)));
  turn(state, [&] { d.fresh(); }, [&] {
    const gvia::DosRunResult r = gvia::RunOfficeConversion(d.folder, d.context.paths.MainMdbPath);
    if (!r.marked) state.SkipWithError(qPrintable(u"conversion not whole: "_s + r.report()));
  });
}

void DbfRowsOnce(benchmark::State& state) {
  Dos& d = kept<Dos>(int(state.range(0)));
  turn(state, [&] { d.fresh(); }, [&] {
    const gvia::Database db = gvia::Database::open(d.context.paths.MainMdbPath);
    gvia::Transaction tx(db);
    const struct {
      const char* file;
      QString insert;
    } tables[] = {{"TIKIM", u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES (?, ?)"_s},
                  {"HIAVIM", u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, ?, ?)"_s},
                  {"PEOLOT", u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) "
                             "VALUES (?, ?, ?, ?, ?, ?)"_s}};
    for (const auto& t : tables) {
      DBFHandle h = DBFOpen(QFile::encodeName(d.folder + u'/' + QLatin1StringView(t.file) + u".DBF"_s).constData(), "rb");
      const int fields = DBFGetFieldCount(h);
      for (int r = 0; r < DBFGetRecordCount(h); ++r) {
        QVariantList values;
        for (int f = 0; f < fields; ++f)
          values << QString::fromLatin1(DBFReadStringAttribute(h, r, f)).trimmed();
        db.exec(t.insert, values);
      }
      DBFClose(h);
    }
    tx.commit();
  });
}

// The broadcasting body's list of `rows` debtors, each with a second debtor, a sum and a date.
QByteArray listWriter(int rows) {
  return QByteArrayLiteral(R"PY(
import sys, datetime, xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('debts')
dates = xlwt.easyxf(num_format_str='dd/mm/yyyy')
for c in range(22):
    ws.write(0, c, 'col%d' % c)
for r in range(1, ROWS + 1):
    row = [r, 'KISHOR-%d' % r, 'משה', 'כהן', '03-1', None, str(100000000 + r), str(200000000 + r), 'רבקה', 'כהן',
           'תל אביב', 'הרצל', r % 90 + 1, 'ב', 4, '6100000', '050-1', '050-2', '03-2', None, 1000 + r % 977 + 0.5,
           datetime.date(2006, 1, 1) + datetime.timedelta(days=r % 3000)]
    for c, v in enumerate(row):
        if v is None:
            continue
        if isinstance(v, datetime.date):
            ws.write(r, c, v, dates)
        else:
            ws.write(r, c, v)
wb.save(sys.argv[1])
)PY")
      .replace("ROWS", QByteArray::number(rows));
}

struct List : EmptyOffice {
  QString workbook;
  explicit List(int rows) : EmptyOffice(rows) {
    const QString main = context.paths.MainMdbPath;
    gvia::Database::open(main).exec(u"INSERT INTO LAKOH (NUM, LNAME, FNAME, CITY) VALUES ('000007', 'רשות', 'השידור', 'ירושלים')"_s);
    gvia::Database::closeAll();
    QFile::remove(empty);
    QFile::copy(main, empty);
    workbook = gvia::test::writeXls(listWriter(rows).constData(), dir.filePath(u"list.xls"_s));
  }
};

void ListImport(benchmark::State& state) {
  List& l = kept<List>(int(state.range(0)));
  turn(state, [&] { l.fresh(); }, [&] {
    const gvia::RashotShedorResult r = gvia::ImportRashotShedor(
        l.context.paths.MainMdbPath, gvia::XlsSheet::read(l.workbook), u"000007"_s, u"000077"_s, 150);
    if (r.created != state.range(0)) state.SkipWithError("not every row made its file");
  });
}

void ListRowsOnce(benchmark::State& state) {
  List& l = kept<List>(int(state.range(0)));
  turn(state, [&] { l.fresh(); }, [&] {
    const gvia::XlsSheet sheet = gvia::XlsSheet::read(l.workbook);
    const gvia::Database db = gvia::Database::open(l.context.paths.MainMdbPath);
    gvia::Transaction tx(db);
    int n = 0;
    for (const QVariantList& row : sheet.rows) {
      const QString tik = QStringLiteral("%1").arg(++n, 6, 10, QLatin1Char('0'));
      db.exec(u"INSERT INTO TIKIM (TikNum, Sog_Tik, KISHOR, AodNum, LAKOHNUM) VALUES (?, '07', ?, '000077', '000007')"_s,
              {tik, row.value(1)});
      db.exec(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES (?, '01', 'רשות', 'השידור')"_s, {tik});
      db.exec(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, FNAME, LNAME, ID, CITY, STREET) VALUES (?, '01', ?, ?, ?, ?, ?)"_s,
              {tik, row.value(2), row.value(3), row.value(6), row.value(10), row.value(11)});
      db.exec(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, FNAME, LNAME, ID, CITY) VALUES (?, '02', ?, ?, ?, ?)"_s,
              {tik, row.value(8), row.value(9), row.value(7), row.value(10)});
      db.exec(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SOGKRN, SCHOM, KERENDATE, SHITAHISH) VALUES (?, '01', '01', ?, ?, '0')"_s,
              {tik, row.value(20), row.value(21)});
      db.exec(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, Scom, TARPEOLA) VALUES (?, '00001', '086', '00', 150, ?)"_s,
              {tik, row.value(21)});
    }
    tx.commit();
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  gvia::bench::initialize(&argc, argv);
  gvia::bench::large::runPaths({
      {"DosConversion", DosConversion, "DbfRowsOnce", {10000, 100000}},
      {"DbfRowsOnce", DbfRowsOnce, nullptr, {10000, 100000}},
      {"ListImport", ListImport, "ListRowsOnce", {6500, 65000}},
      {"ListRowsOnce", ListRowsOnce, nullptr, {6500, 65000}},
  });
  benchmark::Shutdown();
  gvia::Database::closeAll();
  return 0;
}
