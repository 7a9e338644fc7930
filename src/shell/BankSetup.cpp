#include "shell/BankSetup.h"

#include <QDate>
#include <QFileInfo>

#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/data/SchemaHelpers.h"
#include "core/errors/GviaError.h"
#include "reference/RateTables.h"
#include "schema/builders/MainTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The principal kinds of bank files: one-character codes, no "4".
const QList<std::pair<QString, QString>>& tveaKinds() {
  static const QList<std::pair<QString, QString>> kinds{{u"1"_s, u"חשבון חוב"_s},
                                                        {u"2"_s, u"הלוואה"_s},
                                                        {u"3"_s, u"חשבון חוב מטבע חוץ"_s},
                                                        {u"5"_s, u"שיק/שטר"_s},
                                                        {u"6"_s, u"ערבות"_s}};
  return kinds;
}

QStringList columnsOf(const Database& db, const QString& table) {
  QStringList names;
  const Recordset info = db.query(u"SELECT name FROM pragma_table_info(?) ORDER BY cid"_s, {table});
  for (const QVariantList& row : info.rows()) names << row.first().toString();
  return names;
}

}  // namespace

void BuildBankNewTables(const QString& mainPath) {
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  AppendOrDeleteField(mainPath, u"TIKIM"_s, u"APPEND"_s, u"TIK_BANK"_s, FieldType::Boolean);
  for (const FieldDecl& f : {boolField(u"HAKIRA"_s), boolField(u"HESDER"_s), boolField(u"LETVOA"_s),
                             textField(u"ARVOT"_s, 1), doubleField(u"SCHOM_HAGBALA"_s)})
    AppendOrDeleteField(mainPath, u"HIAVIM"_s, u"APPEND"_s, f.name, f.type, f.size);
  BuildTable(mainPath, bank11Table());
  BuildTable(mainPath, adv00Table());
  BuildTable(mainPath, sogKerenTveaTable());
  if (db.scalar(u"SELECT count(*) FROM SOGTIK WHERE CODE = '77'"_s).toInt() == 0)
    db.exec(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('77', ?)"_s, {u"תיק מהבנק"_s});
  // The five kinds are written anew; a kind the office added stays.
  for (const auto& [code, name] : tveaKinds())
    if (db.exec(u"UPDATE SOGKEREN_TVEA SET NAME = ? WHERE CODE = ?"_s, {name, code}) == 0)
      db.exec(u"INSERT INTO SOGKEREN_TVEA (CODE, NAME) VALUES (?, ?)"_s, {code, name});
  tx.commit();
}

void BuildSogTik_Bank_WithKranot(const QString& mainPath) { BuildTable(mainPath, kranotTveaTable()); }

int Fill_SogPeolot_ForSogTikBank(const QString& mainPath) {
  const QString sourcePath = bankSogPeolaPath(mainPath);
  const Recordset source =
      Database::open(sourcePath)
          .query(u"SELECT * FROM SOGPEOLA WHERE SOG_TIK = '77' ORDER BY SOG_TIK, CODE"_s);
  if (source.recordCount() == 0) return 0;
  const Database db = Database::open(mainPath);
  const QStringList target = columnsOf(db, u"SOGPEOLA"_s);
  int codeColumn = -1;
  for (int i = 0; i < target.size(); ++i)
    if (target.at(i).compare(u"CODE"_s, Qt::CaseInsensitive) == 0) codeColumn = i;
  Transaction tx(db, Transaction::Mode::Immediate);
  // Copied by position: the source's columns stand in the office table's order. A Null in the
  // source leaves the column at its default. Each of the source's codes replaces the office's
  // row of that code; a code the office added itself, and the payments recorded under it, stay.
  for (const QVariantList& row : source.rows()) {
    QVariantMap values;
    for (int i = 0; i < row.size() && i < target.size(); ++i)
      if (!row.at(i).isNull()) values.insert(target.at(i), row.at(i));
    if (codeColumn >= 0 && codeColumn < row.size())
      db.exec(u"DELETE FROM SOGPEOLA WHERE SOG_TIK = '77' AND CODE = ?"_s, {row.at(codeColumn)});
    db.insertRow(u"SOGPEOLA"_s, values);
  }
  tx.commit();
  return source.recordCount();
}

bool FillArvBnk_RibitTbl(const QString& mainPath, const QString& kontTvPath, const QString& source,
                         const QString& office, const QString& name) {
  // The series is read first: a KONT_TV that cannot be read changes nothing.
  const Recordset series =
      Database::open(kontTvPath)
          .query(
              u"SELECT UNTIL_DT, RIBIT FROM MADAD_RIBIT WHERE TABLE_NUM = ? AND TBL_NUM = ? ORDER BY UNTIL_DT"_s,
              {source, office});

  BuildTable(mainPath, tavlatBankAhozimTable(), BuildMode::CreateOnly);
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  // The office's own table of that number, however its number was typed ("127" is "0127").
  QString number;
  const Recordset tables = db.query(u"SELECT CODE, CODEHOZLP FROM TAVLATBANK ORDER BY rowid"_s);
  for (const QVariantList& row : tables.rows())
    if (!row.at(1).isNull() && ExecutionTableNumber(row.at(1).toString()) == ExecutionTableNumber(office)) {
      number = row.at(0).toString();
      break;
    }
  if (number.isEmpty()) {
    const QVariant last = db.scalar(u"SELECT max(CAST(CODE AS INTEGER)) FROM TAVLATBANK"_s);
    number = u"%1"_s.arg(last.isNull() ? 1 : last.toInt() + 1, 2, 10, QLatin1Char('0'));
    db.exec(u"INSERT INTO TAVLATBANK (CODE, NAME, CODEHOZLP) VALUES (?, ?, ?)"_s, {number, name, office});
  }
  // A table with nothing to replace its periods keeps them.
  if (series.recordCount() == 0) {
    tx.commit();
    return false;
  }
  db.exec(u"DELETE FROM TAVLATBANK_AHOZIM WHERE TABLE_NUM = ?"_s, {number});
  // Contiguous periods: each starts the day after the previous one ends; the first, and the
  // period ending on 12/02/1987, start on 01/01/1900. The current rate, which has no end date
  // yet (sorted first), runs from the day after the last end on, without an end.
  const QDate earliest(1900, 1, 1);
  const QDate oldSeriesEnd(1987, 2, 12);
  QDate previousEnd;
  QVariantList current;
  for (const QVariantList& row : series.rows()) {
    const QVariant until = row.at(0);
    if (until.isNull() || until.toString().isEmpty()) {
      current << row.at(1);
      continue;
    }
    const QDate end = QDate::fromString(until.toString().left(10), Qt::ISODate);
    const bool fromStart = !previousEnd.isValid() || end == oldSeriesEnd;
    const QDate from = fromStart ? earliest : previousEnd.addDays(1);
    db.exec(u"INSERT INTO TAVLATBANK_AHOZIM (TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT) VALUES (?, ?, ?, ?)"_s,
            {number, toStorage(QVariant(from)), toStorage(QVariant(end)), row.at(1)});
    previousEnd = end;
  }
  for (const QVariant& rate : current)
    db.exec(u"INSERT INTO TAVLATBANK_AHOZIM (TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT) VALUES (?, ?, NULL, ?)"_s,
            {number, toStorage(QVariant(previousEnd.isValid() ? previousEnd.addDays(1) : earliest)), rate});
  tx.commit();
  return true;
}

QString BankTablesMissingSource(const QString& kontTvPath) {
  // A new office has the table from its first start, empty until its first TAB.DAT.
  if (TableHoldsRows(kontTvPath, u"MADAD_RIBIT"_s)) return {};
  return u"טבלאות הבנק נבנות מטבלאות הריבית של ההוצל\"פ, וטבלאות אלה עוד לא נקלטו: "
         u"הן מגיעות בקובץ TAB.DAT של ההוצל\"פ ונקלטות בתפריט מערכת ← \"עדכון טבלאות מ - TAB.DAT\". "
         u"יש לקלוט אותו תחילה ואז לבנות את טבלאות הבנק; עד אז לא שונה דבר."_s;
}

BankTablesBuilt BuildBankTables(const QString& mainPath, const QString& kontTvPath) {
  if (const QString why = BankTablesMissingSource(kontTvPath); !why.isEmpty())
    throw GviaError(err::General, why);
  BankTablesBuilt built;
  BuildBankNewTables(mainPath);
  BuildSogTik_Bank_WithKranot(mainPath);
  built.codesCopied = Fill_SogPeolot_ForSogTikBank(mainPath);
  for (const auto& [office, name] : {std::pair{u"0127"_s, u"חח'ד"_s}, std::pair{u"0128"_s, u"חש'ק"_s}})
    if (!FillArvBnk_RibitTbl(mainPath, kontTvPath, u"0027"_s, office, name)) built.missingRates << name;
  return built;
}

}  // namespace gvia
