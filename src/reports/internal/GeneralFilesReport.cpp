#include "reports/internal/GeneralFilesReport.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/data/Recordset.h"
#include "core/results/SharedLookups.h"
#include "files/TikRecord.h"
#include "revaluation/FileDebt.h"
#include "revaluation/RevaluationCore.h"
#include "schema/builders/LocalTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

const QString kTable = u"DOH_TIKIMPNEME"_s;

// The selection's conditions on TIKIM, with their values.
struct Filter {
  QString where;
  QVariantList params;
};

Filter filterOf(const GeneralFilesChoice& c) {
  // The files are read a piece at a time, each piece seeking from the last one's number
  // (FilesInPieces): this condition must not be the index's range (the unary plus keeps it off),
  // or every piece would read the index from the first file to its own.
  Filter f{u" WHERE +TIKIM.TikNum > '0'"_s, {}};
  if (c.lakohNum) {
    f.where += u" AND TIKIM.LAKOHNUM = ?"_s;
    f.params << c.lakohNum->left(6);
  }
  if (c.sogTik) {
    f.where += u" AND TIKIM.Sog_Tik = ?"_s;
    f.params << c.sogTik->left(2);
  }
  if (c.status) {
    f.where += u" AND "_s + FileStatusSql(u"TIKIM.SIMON1"_s) + u" = ?"_s;
    f.params << *c.status;
  }
  if (c.lishka) {
    f.where += u" AND substr(TIKIM.TikHozlp,1,2) = ?"_s;
    f.params << c.lishka->left(2);
  }
  if (c.kishor) {
    f.where += u" AND TIKIM.KISHOR = ?"_s;
    f.params << *c.kishor;
  }
  return f;
}

// A code table or person table by its key: the first row of each key.
QHash<QString, QStringList> lookup(const QString& mainPath, const QString& sql) {
  QHash<QString, QStringList> out;
  const Recordset rows = OpenQuery(mainPath, sql);
  for (const QVariantList& r : rows.rows()) {
    const QString key = r.value(0).toString();
    if (out.contains(key)) continue;
    QStringList values;
    for (int i = 1; i < r.size(); ++i) values << r.value(i).toString();
    out.insert(key, values);
  }
  return out;
}

QString personName(const QStringList& row, int last, int first) { return row.value(last) + u' ' + row.value(first); }

// The selected files in file order, read a piece at a time: each piece read whole and let go
// before the next (a read left open for the whole run would keep the other workstations from
// writing until it ends), by number and then by row, each going on after the last file of the
// one before. `select` is the selection without its order; its row's last column is the rowid.
class FilesInPieces {
 public:
  FilesInPieces(const Database& db, const QString& select, const QVariantList& params)
      : db_(db),
        first_(select + u" ORDER BY TikNum ASC, rowid ASC LIMIT %1"_s.arg(kPiece)),
        // The number bounds the index's range on its own (TikNum >= ?): within an OR of values
        // given apart the engine sees no range and reads the index from the first file.
        next_(select +
              u" AND TikNum >= ? AND (TikNum > ? OR rowid > ?) ORDER BY TikNum ASC, rowid ASC LIMIT %1"_s.arg(
                  kPiece)),
        params_(params) {}

  // The next file's row, or nullptr after the last; valid until the next call. `piece` is told
  // of each piece as it is read, before its first file is given.
  const QVariantList* next(const std::function<void(const QList<QVariantList>&)>& piece) {
    if (at_ < rows_.recordCount()) return &rows_.rows()[at_++];
    if (started_ && rows_.recordCount() < kPiece) return nullptr;
    if (!started_) {
      rows_ = db_.query(first_, params_);
    } else {
      const QVariantList& last = rows_.rows().last();
      rows_ = db_.query(next_, params_ + QVariantList{last.first(), last.first(), last.last()});
    }
    started_ = true;
    at_ = 0;
    if (rows_.recordCount() > 0) piece(rows_.rows());
    return at_ < rows_.recordCount() ? &rows_.rows()[at_++] : nullptr;
  }

 private:
  static constexpr int kPiece = 1000;
  Database db_;
  QString first_, next_;
  QVariantList params_;
  Recordset rows_;
  int at_ = 0;
  bool started_ = false;
};

// Names the file being computed for as long as the run lasts.
struct FileBeingComputed {
  FileBeingComputed() { ctx().sherokh.SherokhTikNum.clear(); }
  ~FileBeingComputed() { ctx().sherokh.SherokhTikNum.clear(); }
  void set(const QString& tikNum) { ctx().sherokh.SherokhTikNum = tikNum; }
};

}  // namespace

FileRunError::FileRunError(const QString& tikNum, const QString& detail)
    : GviaError(err::General, u"תקלה בתיק : "_s + tikNum + u" נא לבדוק תיק זה."_s),
      tikNum_(tikNum),
      detail_(detail) {}

int BuildGeneralFilesTable(const QString& mainPath, const QString& localPath, const GeneralFilesChoice& c,
                           const std::function<void(int, int)>& progress, QString* zeroIndexFile) {
  const Filter f = filterOf(c);
  const Database main = Database::open(mainPath);
  const int total = main.scalar(u"SELECT count(*) FROM TIKIM"_s + f.where, f.params).toInt();
  if (total == 0) return 0;

  FileBeingComputed current;
  const TableDecl& decl = localTable(kTable);
  DropAndCreateTable(localPath, decl);

  // The code and person tables the rows name, read once for the whole selection; what is one
  // file's own (its debtor, whether it has the action, its debt) is read with the file, so that
  // the run holds a piece of the files at a time however large the office.
  const auto sogTik = lookup(mainPath, u"SELECT CODE, CODE, NAME FROM SOGTIK ORDER BY rowid"_s);
  const auto lishka = lookup(mainPath, u"SELECT CODE, CODE, NAME FROM SOGBITHZLP ORDER BY rowid"_s);
  const auto advocate = lookup(mainPath, u"SELECT NUM, NUM, LNAME, FNAME FROM ADVOCATE ORDER BY rowid"_s);
  QHash<QString, QString> lawyerRows;
  const auto lakoh = lookup(mainPath, u"SELECT NUM, NUM, LNAME, FNAME FROM LAKOH ORDER BY rowid"_s);
  // What the files of a piece own is read for the whole piece at once, a table at a time: their
  // debts, and each file's lowest-numbered debtor ("01" when the file has it, the next one up
  // when "01" was deleted).
  std::optional<FileDebtRange> debts;
  QHash<QString, QStringList> debtors;
  const auto readPiece = [&](const QList<QVariantList>& piece) {
    const QString first = piece.first().first().toString(), last = piece.last().first().toString();
    debts.emplace(mainPath, first, last);
    debtors.clear();
    const Recordset rows = main.query(u"SELECT TIKNUM, Id, LNAME, FNAME, CITY FROM HIAVIM WHERE TIKNUM BETWEEN ? AND ?"
                                      " ORDER BY TIKNUM, NUMINTIK, rowid"_s,
                                      {first, last});
    for (const QVariantList& r : rows.rows()) {
      const QString tik = r.first().toString();
      if (debtors.contains(tik)) continue;
      QStringList debtor;
      for (qsizetype i = 1; i < r.size(); ++i) debtor << r.at(i).toString();
      debtors.insert(tik, debtor);
    }
  };
  enum { kWithAction = 8 };
  QString select = u"SELECT TikNum, Sog_Tik, TARKAB, KISHOR, TikHozlp, AodNum, SIMON1, LAKOHNUM"_s;
  QVariantList params;
  if (c.peolaCode) {
    select += u", EXISTS (SELECT 1 FROM PEOLOT WHERE PEOLOT.TIKNUM = TIKIM.TikNum AND PEOLOT.CODEPEOLA = ?)"_s;
    params << c.peolaCode->left(3);
  }
  FilesInPieces files(main, select + u", rowid FROM TIKIM"_s + f.where, params + f.params);

  // A text cut to its column's size.
  QHash<QString, int> sizes;
  for (const FieldDecl& field : decl.fields) sizes.insert(field.name, field.size);
  auto cut = [&sizes](const QString& column, const QString& text) -> QVariant {
    const int size = sizes.value(column);
    return size > 0 ? text.left(size) : text;
  };

  QStringList columns;
  for (const FieldDecl& field : decl.fields) columns << field.name;
  const QString insert = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(
      kTable, columns.join(u','), QStringList(columns.size(), u"?"_s).join(u','));

  const Database local = Database::open(localPath);
  Transaction tx(local);
  int done = 0;
  while (const QVariantList* const read = files.next(readPiece)) {
    const QVariantList& file = *read;
    const QString tikNum = file.value(0).toString();
    current.set(tikNum);
    // A file added while the run goes is written too; the count stays that of the start.
    if (progress) progress(std::min(++done, total), total);
    if (c.peolaCode && !SqlNotZero(file.value(kWithAction))) continue;
    try {
      QVariantMap row;
      row.insert(u"TIKNUM"_s, cut(u"TIKNUM"_s, tikNum));
      const QVariant type = file.value(1);
      if (const auto it = sogTik.constFind(type.toString()); it != sogTik.cend()) {
        row.insert(u"SOGTIK_K"_s, cut(u"SOGTIK_K"_s, it->value(0)));
        row.insert(u"SOGTIK_N"_s, cut(u"SOGTIK_N"_s, it->value(1)));
      }
      row.insert(u"TARKAB"_s, file.value(2));
      row.insert(u"KISHOR"_s, file.value(3).isNull() ? QVariant() : cut(u"KISHOR"_s, file.value(3).toString()));
      const QString hozlp = file.value(4).toString();
      row.insert(u"TIKHOZLP"_s, file.value(4).isNull() ? QVariant() : cut(u"TIKHOZLP"_s, hozlp));
      if (const auto it = lishka.constFind(hozlp.left(2)); it != lishka.cend()) {
        row.insert(u"LISHKA_K"_s, cut(u"LISHKA_K"_s, it->value(0)));
        row.insert(u"LISHKA_N"_s, cut(u"LISHKA_N"_s, it->value(1)));
      }
      // The file's lawyer as its papers find him (FileLawyerRow), once for each number the files keep.
      const QString aodNum = file.value(5).toString();
      if (!lawyerRows.contains(aodNum))
        lawyerRows.insert(aodNum, NamesNoLawyer(aodNum) ? QString() : FileLawyerRow(Database::open(mainPath), aodNum));
      if (const auto it = advocate.constFind(lawyerRows.value(aodNum)); it != advocate.cend()) {
        row.insert(u"ADVCODE"_s, cut(u"ADVCODE"_s, it->value(0)));
        row.insert(u"ADVNAME"_s, cut(u"ADVNAME"_s, personName(*it, 1, 2)));
      }
      if (!file.value(6).isNull()) {
        bool ok = false;
        const double position = file.value(6).toString().trimmed().toDouble(&ok);
        const long index = ok ? std::lround(position) : 0;
        row.insert(u"STATUS"_s, cut(u"STATUS"_s, index >= 0 ? StatusTik().value(int(index)) : QString()));
      }
      if (const auto it = lakoh.constFind(file.value(7).toString()); it != lakoh.cend()) {
        row.insert(u"LAKOH_K"_s, cut(u"LAKOH_K"_s, it->value(0)));
        row.insert(u"LAKOH_N"_s, cut(u"LAKOH_N"_s, personName(*it, 1, 2)));
      }
      if (const auto it = debtors.constFind(tikNum); it != debtors.cend()) {
        const QStringList& debtor = *it;
        row.insert(u"HAIAV_ID"_s, cut(u"HAIAV_ID"_s, debtor.value(0)));
        row.insert(u"HAIAV_N"_s, cut(u"HAIAV_N"_s, personName(debtor, 1, 2)));
        row.insert(u"HAIAV_CITY"_s, cut(u"HAIAV_CITY"_s, debtor.value(3)));
      }

      // The file's debt as the file card reads it, nominal or revalued to the working date.
      const FileDebt debt = debts->debtOf(tikNum, type.toString(), c.revalued);
      const bool revalued = c.revalued;
      if (zeroIndexFile && zeroIndexFile->isEmpty() && RevaluationRun::Active()) {
        for (const RevaluationWarning& w : RevaluationRun::Active()->warnings())
          if (w.kind == RevaluationWarning::Kind::ZeroIndex) *zeroIndexFile = tikNum;
      }
      const PrincipalDebt& p = debt.principal;
      const double e = debt.Hozaot.value(revalued) + debt.Agra.value(revalued);
      const double fees = debt.Sct1.value(revalued) + debt.Sct2.value(revalued);
      if (!p.rows.isEmpty())
        row.insert(u"KRANOT"_s, c.split ? p.Debt.value(revalued) : p.All.value(revalued));
      row.insert(u"HOZAOT"_s, c.split ? e + p.Kind02.value(revalued) : e);
      row.insert(u"SCT"_s, c.split ? fees + p.Kind03.value(revalued) : fees);
      row.insert(u"TSHLOMIM"_s, debt.Tshlom.value(revalued));
      row.insert(u"YETRA"_s, debt.Yetra(revalued));

      QVariantList values;
      for (const QString& column : columns) values << toStorage(row.value(column));
      local.exec(insert, values);
    } catch (const FileRunError&) {
      throw;
    } catch (const GviaError& e) {
      throw FileRunError(tikNum, e.description());
    } catch (const std::exception& e) {
      throw FileRunError(tikNum, QString::fromLocal8Bit(e.what()));
    }
  }
  tx.commit();
  return total;
}

QString GeneralFilesTitle(const GeneralFilesChoice& c) {
  QString t = u"דו'ח תיקים מותאם לפי : "_s;
  if (c.lakohNum) t += u" ללקוח : "_s + c.lakohCaption;
  if (c.sogTik) t += u" , לפי סוג תיק : "_s + c.sogTikText;
  if (c.status) t += u" , לפי סטטוס תיק : "_s + c.statusText;
  if (c.kishor) t += u" , לפי מס' קישור : "_s + *c.kishor;
  if (c.peolaCode) t += u" , לפי פעולה שבוצעה מסוג : "_s + c.peolaText;
  t += u'\r';
  t += c.revalued ? u"הסכומים בדו'ח משוערכים ליום הדפסת הדו'ח"_s : u"הסכומים בדו'ח הם נומינליים"_s;
  return t;
}

report::Report GeneralFilesReport(const QString& localPath, const QString& title, const QDate& workDate) {
  report::Report r(report::DataReportTikimMotaam(),
                   OpenQuery(localPath, u"SELECT * FROM DOH_TIKIMPNEME ORDER BY rowid"_s));
  r.setCaption(u"Section4"_s, u"LabelDate"_s, workDate.toString(u"dd/MM/yyyy"_s));
  r.setCaption(u"Section4"_s, u"LabelTitle"_s, title);
  return r;
}

namespace report {

ReportDecl DataReportTikimMotaam() {
  const QString money = u"#,##0.00"_s;
  ReportDecl d;
  d.name = u"DataReportTikimMotaam"_s;
  d.caption = u"דו\"ח תיקים מותאם"_s;
  d.landscape = true;
  d.reportHeader = Band(u"Section4"_s, {{Label({}, u"דו\"ח תיקים מותאם"_s, 0, Align::Center, Font(18, true))},
                                        {Label({}, u"תאריך הדפסה"_s, 1500, Align::Right, Font(12, true, true)),
                                         Label(u"LabelDate"_s, {}, 0, Align::Right, Font(12))},
                                        {Label(u"LabelTitle"_s, {}, 0, Align::Right, Font(12, true))}});
  d.pageHeader = Band(u"Section2"_s, {}, true);
  d.columns = {Column(u"תיק פנימי"_s, {u"TIKNUM"_s, u"SOGTIK_K"_s}, 1100),
               Column(u"סוג התיק"_s, {u"SOGTIK_N"_s}, 1300),
               Column(u"תיק הוצל\"פ"_s, {u"TIKHOZLP"_s}, 1400, u"00-00000-00-0"_s),
               Column(u"סטטוס"_s, {u"STATUS"_s}, 800),
               Column(u"הלקוח"_s, {u"LAKOH_K"_s, u"LAKOH_N"_s}, 1900),
               Column(u"חייב עיקרי (01)"_s, {u"HAIAV_N"_s}, 1500),
               Column(u"קרנות להיום"_s, {u"KRANOT"_s}, 1180, money, Align::Left),
               Column(u"הוצאות להיום"_s, {u"HOZAOT"_s}, 1180, money, Align::Left),
               Column(u"שכ\"ט להיום"_s, {u"SCT"_s}, 1180, money, Align::Left),
               Column(u"תשלומים להיום"_s, {u"TSHLOMIM"_s}, 1180, money, Align::Left),
               Column(u"יתרה להיום"_s, {u"YETRA"_s}, 1200, money, Align::Left)};
  d.ruleUnderRow = true;
  d.pageFooter = standardPageFooter(u"Section3"_s);
  d.reportFooter = Band(u"Section5"_s);
  d.totals = {Total(Aggregate::Count, u"TIKNUM"_s, u"סה\"כ תיקים"_s),
              Total(Aggregate::Sum, u"KRANOT"_s, u"סה\"כ קרנות"_s, money, u"KRANOT"_s),
              Total(Aggregate::Sum, u"HOZAOT"_s, u"סה\"כ הוצאות"_s, money, u"HOZAOT"_s),
              Total(Aggregate::Sum, u"SCT"_s, u"סה\"כ שכ\"ט"_s, money, u"SCT"_s),
              Total(Aggregate::Sum, u"TSHLOMIM"_s, u"סה\"כ תשלומים"_s, money, u"TSHLOMIM"_s),
              Total(Aggregate::Sum, u"YETRA"_s, u"סה\"כ יתרה"_s, money, u"YETRA"_s)};
  return d;
}

}  // namespace report

}  // namespace gvia
