#include <array>
#include <cstdio>
#include <functional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QProcess>
#include <QSqlQuery>
#include <sqlite3.h>

#include "TestSupport.h"
#include "core/data/CellRows.h"
#include "core/data/DataAccess.h"
#include "core/data/Statement.h"
#include "core/data/SchemaHelpers.h"

namespace gvia {
namespace {

class DataAccessTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    db_ = path(QStringLiteral("Main.db"));
    test::makeDatabase(db_, {
        QStringLiteral("CREATE TABLE HIAVIM (TikNum TEXT(6), NUMINTIK TEXT(2), NAME TEXT(50))"),
        QStringLiteral("CREATE INDEX \"HIAVIM$TikNum_TikHiav\" ON HIAVIM(TikNum, NUMINTIK)"),
        QStringLiteral("CREATE TABLE SOGTIK (CODE TEXT(2) PRIMARY KEY, NAME TEXT(30))"),
    });
    const Database db = Database::open(db_);
    for (const auto& [tik, num, name] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"000100", "01", "כהן"}, {"000100", "02", "לוי"}, {"000105", "01", "מזרחי"}, {"000200", "01", "פרץ"}})
      db.exec(QStringLiteral("INSERT INTO HIAVIM VALUES (?,?,?)"),
              {QString::fromUtf8(tik), QString::fromUtf8(num), QString::fromUtf8(name)});
  }
  QString db_;
};

struct SeekCase {
  const char* name;
  const char* comparison;
  QVariantList keys;
  bool found;
  const char* tikNum;
  const char* numInTik;
};

TEST_F(DataAccessTest, SeekByNamedIndex) {
  const SeekCase cases[] = {
      {"equal finds an existing key", "=", {"000100", "02"}, true, "000100", "02"},
      {"equal misses a missing key", "=", {"000100", "03"}, false, "", ""},
      {"equal on a leading column takes the first in order", "=", {"000100"}, true, "000100", "01"},
      {"greater-or-equal lands on the next key", ">=", {"000101", "01"}, true, "000105", "01"},
      {"greater-or-equal on an exact key takes it", ">=", {"000105", "01"}, true, "000105", "01"},
      {"greater-or-equal past the end misses", ">=", {"999999", "01"}, false, "", ""},
      {"less-or-equal lands on the key before", "<=", {"000199", "99"}, true, "000105", "01"},
      {"less-or-equal before the start misses", "<=", {"000001", "01"}, false, "", ""},
  };
  IndexedTable table = OpenTableIndexed(db_, QStringLiteral("HIAVIM"), QStringLiteral("TikNum_TikHiav"));
  for (const SeekCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(table.seek(QString::fromLatin1(c.comparison), c.keys), c.found);
    EXPECT_EQ(table.noMatch(), !c.found);
    if (c.found) {
      EXPECT_EQ(table.text(QStringLiteral("TikNum")), QString::fromLatin1(c.tikNum));
      EXPECT_EQ(table.text(QStringLiteral("NUMINTIK")), QString::fromLatin1(c.numInTik));
    }
  }
}

TEST_F(DataAccessTest, WalksOnInIndexOrderAfterASeek) {
  IndexedTable table = OpenTableIndexed(db_, QStringLiteral("HIAVIM"), QStringLiteral("TikNum_TikHiav"));
  ASSERT_TRUE(table.seek(QStringLiteral(">="), {QStringLiteral("000100")}));
  QStringList seen;
  for (; !table.eof(); table.moveNext()) seen << table.text(QStringLiteral("NAME"));
  EXPECT_EQ(seen.join(QLatin1Char(',')), QStringLiteral("כהן,לוי,מזרחי,פרץ"));
}

TEST_F(DataAccessTest, PrimaryKeyAndCaseOfTableNames) {
  Database::open(db_).exec(QStringLiteral("INSERT INTO SOGTIK VALUES ('01','שטרות')"));
  IndexedTable codes = OpenTableIndexed(db_, QStringLiteral("SOGTIK"), QStringLiteral("PrimaryKey"));
  EXPECT_TRUE(codes.seek(QStringLiteral("="), {QStringLiteral("01")}));
  EXPECT_EQ(codes.text(QStringLiteral("NAME")), QStringLiteral("שטרות"));

  try {
    OpenTableIndexed(db_, QStringLiteral("sogtik"), QStringLiteral("PrimaryKey"));
    FAIL() << "a table name in another letter case must not be opened";
  } catch (const GviaError& e) {
    EXPECT_EQ(e.number(), err::ObjectRequired);
  }
}

// What a table's index is, once learned, serves later openings only while the file's schema
// and its connection stay the same: a change made on this connection, by another workstation,
// or a file replaced after its connection closed is seen by the next opening.
TEST_F(DataAccessTest, AnIndexOpenedAgainFollowsSchemaChanges) {
  auto keysOf = [this] {
    return OpenTableIndexed(db_, QStringLiteral("HIAVIM"), QStringLiteral("TikNum_TikHiav")).keyColumns();
  };
  EXPECT_EQ(keysOf(), (QStringList{QStringLiteral("TikNum"), QStringLiteral("NUMINTIK")}));
  EXPECT_EQ(keysOf(), (QStringList{QStringLiteral("TikNum"), QStringLiteral("NUMINTIK")}));

  // A new file of the same path, made by the same statements, may carry the same schema version.
  Database::close(db_);
  ASSERT_TRUE(QFile::remove(db_));
  test::makeDatabase(db_, {QStringLiteral("CREATE TABLE HIAVIM (TikNum TEXT(6), NUMINTIK TEXT(2), NAME TEXT(50))"),
                           QStringLiteral("CREATE INDEX \"HIAVIM$TikNum_TikHiav\" ON HIAVIM(NAME, TikNum)"),
                           QStringLiteral("CREATE TABLE SOGTIK (CODE TEXT(2) PRIMARY KEY, NAME TEXT(30))")});
  EXPECT_EQ(keysOf(), (QStringList{QStringLiteral("NAME"), QStringLiteral("TikNum")})) << "the file replaced";
  const Database db = Database::open(db_);
  db.execDirect(QStringLiteral("DROP INDEX \"HIAVIM$TikNum_TikHiav\""));
  db.execDirect(QStringLiteral("CREATE INDEX \"HIAVIM$TikNum_TikHiav\" ON HIAVIM(NAME)"));
  EXPECT_EQ(keysOf(), QStringList{QStringLiteral("NAME")}) << "changed on the same connection";

  Database::setWorkstation(2);
  const Database other = Database::open(db_);
  other.execDirect(QStringLiteral("DROP INDEX \"HIAVIM$TikNum_TikHiav\""));
  other.execDirect(QStringLiteral("CREATE INDEX \"HIAVIM$TikNum_TikHiav\" ON HIAVIM(NUMINTIK)"));
  Database::setWorkstation(1);
  EXPECT_EQ(keysOf(), QStringList{QStringLiteral("NUMINTIK")}) << "changed by another workstation";
}

// The engine's schema lookup is blind to letter case and sees what another workstation made
// since; the helpers built on it still answer for the exact name and kind.
TEST_F(DataAccessTest, SchemaLookupAndTheExactNames) {
  const Database db = Database::open(db_);
  db.execDirect(QStringLiteral("CREATE VIEW V_HIAVIM AS SELECT TikNum FROM HIAVIM"));
  using Kind = Database::SchemaObject;
  struct Case {
    Kind kind;
    const char* name;
    bool has;
  };
  const Case cases[] = {
      {Kind::TableOrView, "HIAVIM", true},   {Kind::TableOrView, "hiavim", true},
      {Kind::TableOrView, "V_HIAVIM", true}, {Kind::TableOrView, "NOPE", false},
      {Kind::TableOrView, "HIAVIM$TikNum_TikHiav", false},
      {Kind::Index, "HIAVIM$TikNum_TikHiav", true}, {Kind::Index, "hiavim$tiknum_tikhiav", true},
      {Kind::Index, "HIAVIM", false},
  };
  for (const Case& c : cases) EXPECT_EQ(db.schemaHas(c.kind, QString::fromUtf8(c.name)), c.has) << c.name;
  EXPECT_TRUE(TableExists(db_, QStringLiteral("HIAVIM")));
  EXPECT_FALSE(TableExists(db_, QStringLiteral("hiavim"))) << "exact name";
  EXPECT_FALSE(TableExists(db_, QStringLiteral("V_HIAVIM"))) << "a view is no table";
  EXPECT_TRUE(IndexExists(db_, QStringLiteral("HIAVIM"), QStringLiteral("TikNum_TikHiav")));
  EXPECT_FALSE(IndexExists(db_, QStringLiteral("HIAVIM"), QStringLiteral("tiknum_tikhiav"))) << "exact name";
  EXPECT_FALSE(IndexExists(db_, QStringLiteral("SOGTIK"), QStringLiteral("TikNum_TikHiav"))) << "another table's";

  Database::setWorkstation(2);
  const Database other = Database::open(db_);
  other.execDirect(QStringLiteral("CREATE TABLE LATER (A TEXT(1))"));
  other.execDirect(QStringLiteral("CREATE INDEX \"LATER$A\" ON LATER(A)"));
  Database::setWorkstation(1);
  EXPECT_TRUE(db.schemaHas(Kind::TableOrView, QStringLiteral("LATER")));
  EXPECT_TRUE(TableExists(db_, QStringLiteral("LATER")));
  EXPECT_TRUE(IndexExists(db_, QStringLiteral("LATER"), QStringLiteral("A")));
}

TEST_F(DataAccessTest, BoundValuesKeepApostrophesAndHebrew) {
  const Database db = Database::open(db_);
  const QString tricky = QStringLiteral("או'ריילי\"; DROP TABLE HIAVIM; --");
  db.exec(QStringLiteral("INSERT INTO HIAVIM VALUES (?,?,?)"), {QStringLiteral("000300"), QStringLiteral("01"), tricky});
  const Recordset rs = OpenQuery(db_, QStringLiteral("SELECT NAME FROM HIAVIM WHERE NAME=?"), {tricky});
  ASSERT_EQ(rs.recordCount(), 1);
  EXPECT_EQ(rs.text(QStringLiteral("name")), tricky);
  EXPECT_TRUE(TableExists(db_, QStringLiteral("HIAVIM")));
}

// Rows kept compactly read back each value as the statement gives it, whatever its class, and
// keep them when more rows come and the statement has moved on.
TEST_F(DataAccessTest, CompactRowsGiveBackWhatTheStatementGives) {
  const Database db = Database::open(db_);
  const QString sql = QStringLiteral(
      "SELECT NAME, 12, -7.25, NULL, X'00FF41', '', 'ab' || NAME FROM HIAVIM ORDER BY TikNum, NUMINTIK");
  std::vector<QVariantList> expected;
  CellRows rows(6);
  Statement& st = db.prepared(sql);
  st.bind({});
  while (st.step()) {
    QVariantList row;
    for (int c = 1; c < 7; ++c) row << st.value(c);
    expected.push_back(row);
    EXPECT_EQ(rows.append(st, 1), qsizetype(expected.size()) - 1);
  }
  st.reset();
  ASSERT_EQ(rows.size(), 4);
  for (qsizetype r = 0; r < rows.size(); ++r) {
    for (int c = 0; c < rows.columns(); ++c) {
      const QVariant want = expected[std::size_t(r)].at(c);
      const Cell cell = rows.at(r, c);
      EXPECT_EQ(cell.toVariant(), want) << "row " << r << " column " << c;
      EXPECT_EQ(cell.toVariant().typeId(), want.typeId()) << "row " << r << " column " << c;
      EXPECT_EQ(cell.toString(), want.toString()) << "row " << r << " column " << c;
      EXPECT_EQ(cell.toDouble(), want.toDouble()) << "row " << r << " column " << c;
    }
  }
  EXPECT_EQ(rows.at(2, 5).text, QStringLiteral("abמזרחי"));
  EXPECT_EQ(rows.at(0, 1).kind, Cell::Kind::Real);
  EXPECT_TRUE(rows.at(1, 2).isNull());
}

// A text is decoded as Statement::value decodes it, whatever its bytes (two-byte letters, longer
// sequences, a byte order mark, broken sequences), and stays as it was while many more rows come.
TEST_F(DataAccessTest, CompactRowsDecodeTextsAsTheStatementDoes) {
  const Database db = Database::open(db_);
  const std::vector<QByteArray> texts{
      "abc",         QStringLiteral("שלום עולם").toUtf8(), "a\xE2\x82\xAC" "b", "\xF0\x9F\x98\x80x",
      "\xC3",        "\xC0\x80",                         "\x80z",              "\xEF\xBB\xBF" "abc",
      "\xD7\xA9\xEF\xBB\xBF", "\xD7\xA9\xD7",          "\xD7\x41",          "",
      "\xDF\xBF\xC2\x80"};
  Statement& st = db.prepared(QStringLiteral("SELECT ?"));
  CellRows rows(1);
  std::vector<QString> expected;
  for (int round = 0; round < 400; ++round) {
    for (const QByteArray& text : texts) {
      const SqlValue value = SqlValue::ofText(text);
      st.bindValues(std::span(&value, 1));
      ASSERT_TRUE(st.step());
      expected.push_back(st.value(0).toString());
      rows.append(st);
      st.reset();
    }
  }
  ASSERT_EQ(rows.size(), qsizetype(expected.size()));
  for (qsizetype r = 0; r < rows.size(); ++r) {
    const Cell cell = rows.at(r, 0);
    ASSERT_TRUE(cell.isText()) << r;
    EXPECT_EQ(cell.text, expected[std::size_t(r)]) << "text " << r % qsizetype(texts.size());
  }
}

TEST_F(DataAccessTest, ValuesBoundAsTheyStandKeepTheirStorageClass) {
  const Database db = Database::open(db_);
  const QByteArray hebrew = QStringLiteral("כהן").toUtf8();
  Statement& insert = db.prepared(QStringLiteral("INSERT INTO HIAVIM VALUES (?,?,?)"));
  // An empty text is a text, not Null, whatever its view points at.
  for (const auto& row : std::initializer_list<std::array<SqlValue, 3>>{
           {SqlValue::ofText(QByteArrayView()), SqlValue(), SqlValue::ofText(hebrew)},
           {SqlValue::ofText(""), SqlValue::ofInteger(7), SqlValue::ofReal(12.5)}}) {
    insert.bindValues(row);
    while (insert.step()) {
    }
    insert.reset();
  }
  const Recordset rs = OpenQuery(
      db_, QStringLiteral("SELECT typeof(TikNum) || ':' || typeof(NUMINTIK) || ':' || typeof(NAME), NAME FROM HIAVIM "
                          "WHERE rowid > 4 ORDER BY rowid"));
  ASSERT_EQ(rs.recordCount(), 2);
  // NUMINTIK and NAME are TEXT columns: a number bound there is stored as its text.
  EXPECT_EQ(rs.rows()[0].value(0).toString(), QStringLiteral("text:null:text"));
  EXPECT_EQ(rs.rows()[0].value(1).toString(), QStringLiteral("כהן"));
  EXPECT_EQ(rs.rows()[1].value(0).toString(), QStringLiteral("text:text:text"));
  EXPECT_EQ(rs.rows()[1].value(1).toString(), QStringLiteral("12.5"));
}

TEST_F(DataAccessTest, UpdatableRecordsetWritesThroughAndTransactionsRollBack) {
  const Database db = Database::open(db_);
  {
    Transaction tx(db, Transaction::Mode::Immediate);
    Recordset rs = Recordset::openTable(db, QStringLiteral("HIAVIM"), QStringLiteral("TikNum=?"),
                                        {QStringLiteral("000100")}, QStringLiteral("NUMINTIK"));
    ASSERT_EQ(rs.recordCount(), 2);
    rs.edit();
    rs.setValue(QStringLiteral("NAME"), QStringLiteral("כהן-לוי"));
    rs.update();
    rs.addNew();
    rs.setValue(QStringLiteral("TikNum"), QStringLiteral("000100"));
    rs.setValue(QStringLiteral("NUMINTIK"), QStringLiteral("03"));
    rs.update();
    EXPECT_EQ(rs.recordCount(), 3);
    // Leaving the scope without commit undoes both writes.
  }
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM HIAVIM")).toInt(), 4);
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT NAME FROM HIAVIM WHERE TikNum='000100' AND NUMINTIK='01'")).toString(),
            QStringLiteral("כהן"));
  {
    Transaction tx(db);
    Recordset rs = Recordset::openTable(db, QStringLiteral("HIAVIM"), QStringLiteral("TikNum=?"), {QStringLiteral("000200")});
    rs.deleteCurrent();
    tx.commit();
  }
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM HIAVIM")).toInt(), 3);
}

// A row written back by its id reaches the record that was read or nothing. Meanwhile another
// workstation deleted it, or deleted it and added another (SQLite gives the largest id out
// again, as after a backup put back), or changed it: the edit and the deletion are refused in
// Hebrew and the table stays as the other workstation left it.
TEST_F(DataAccessTest, AHeldRowIsWrittenBackToTheRecordReadOrRefused) {
  const Database db = Database::open(db_);
  const QString all = QStringLiteral("SELECT TikNum || '|' || NUMINTIK || '|' || NAME FROM HIAVIM ORDER BY rowid");
  const auto table = [&] {
    QStringList rows;
    for (const QVariantList& row : db.query(all).rows()) rows << row.first().toString();
    return rows;
  };
  const struct {
    const char* name;
    const char* meanwhile;
  } cases[] = {
      {"deleted", "DELETE FROM HIAVIM WHERE TikNum = '000200'"},
      {"its id taken over",
       "DELETE FROM HIAVIM WHERE TikNum = '000200'; INSERT INTO HIAVIM VALUES ('000300', '01', 'אחר')"},
      {"changed", "UPDATE HIAVIM SET NAME = 'פרץ-כהן' WHERE TikNum = '000200'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db.execDirect(QStringLiteral("DELETE FROM HIAVIM WHERE TikNum IN ('000200', '000300');"
                                 "INSERT INTO HIAVIM VALUES ('000200', '01', 'פרץ')"));
    Recordset held = Recordset::openTable(db, QStringLiteral("HIAVIM"), QStringLiteral("TikNum = ?"),
                                          {QStringLiteral("000200")});
    ASSERT_EQ(held.recordCount(), 1);
    Database::setWorkstation(2);
    Database::open(db_).execDirect(QString::fromUtf8(c.meanwhile));
    Database::setWorkstation(1);
    const QVariant other = db.scalar(QStringLiteral("SELECT rowid FROM HIAVIM WHERE TikNum = '000300'"));
    if (other.isValid()) {
      ASSERT_EQ(other, held.value(QStringLiteral("rowid"))) << "the id was not given again";
    }
    const QStringList before = table();

    const std::pair<const char*, std::function<void(Recordset&)>> writes[] = {
        {"edit",
         [](Recordset& r) {
           r.edit();
           r.setValue(QStringLiteral("NAME"), QStringLiteral("שונה בחלון"));
           r.update();
         }},
        {"delete", [](Recordset& r) { r.deleteCurrent(); }},
    };
    for (const auto& [what, write] : writes) {
      Recordset r = held;
      try {
        write(r);
        ADD_FAILURE() << what << " went through";
      } catch (const GviaError& e) {
        EXPECT_EQ(e.number(), err::RecordDeleted) << what;
        EXPECT_TRUE(e.description().contains(QStringLiteral("דבר לא נשמר"))) << e.description().toStdString();
      }
      EXPECT_EQ(table(), before) << what;
    }
    // After the refusal the record is read again: gone when deleted or when another record
    // (another file's) took the id; changed, with the columns that changed.
    const std::optional<Recordset> now = held.currentNow({QStringLiteral("TikNum")});
    EXPECT_EQ(now.has_value(), QString::fromUtf8(c.name) == QStringLiteral("changed"));
    if (now) {
      EXPECT_EQ(now->text(QStringLiteral("NAME")), QStringLiteral("פרץ-כהן"));
      EXPECT_EQ(held.held().changedIn(now->currentAsRead()), QStringList{QStringLiteral("NAME")});
    }
    // A grid takes the record in where it holds the row, and its next edit goes through.
    Recordset grid = held;
    EXPECT_EQ(grid.takeInCurrent({QStringLiteral("TikNum")}), now.has_value());
    EXPECT_EQ(grid.text(QStringLiteral("NAME")), now ? QStringLiteral("פרץ-כהן") : QStringLiteral("פרץ"));
    if (now) {
      grid.edit();
      grid.setValue(QStringLiteral("NAME"), QStringLiteral("שונה בחלון"));
      grid.update();
      EXPECT_EQ(db.scalar(QStringLiteral("SELECT NAME FROM HIAVIM WHERE TikNum = '000200'")).toString(),
                QStringLiteral("שונה בחלון"));
    }
  }
}

// A backup copied back while a workstation writes: its commit would go into the file the
// backup replaced, which nobody opens any more, or, copied over the file in place (as cp does),
// mix its pages into the backup's and leave a file every query finds malformed. The commit is
// refused in Hebrew, and the file at the path, the backup, is whole and takes the next write.
TEST_F(DataAccessTest, ACommitIntoAFileReplacedMeanwhileIsRefused) {
  const QString backup = path(QStringLiteral("backup.db"));
  ASSERT_TRUE(QFile::copy(db_, backup));
  const struct {
    const char* name;
    std::function<bool()> putBack;
  } ways[] = {
      {"copied beside and renamed over",
       [&] {
         const QString copy = path(QStringLiteral("copy.db"));
         return QFile::copy(backup, copy) && std::rename(copy.toLocal8Bit().constData(), db_.toLocal8Bit().constData()) == 0;
       }},
      {"removed and copied", [&] { return QFile::remove(db_) && QFile::copy(backup, db_); }},
      // A folder emptied and filled from the backup takes the open write's journal too.
      {"removed with its journal and copied",
       [&] {
         const QString journal = db_ + QStringLiteral("-journal");
         return QFile::remove(db_) && (!QFile::exists(journal) || QFile::remove(journal)) && QFile::copy(backup, db_);
       }},
      // Another program writes into the file at the path and keeps it.
      {"copied over in place", [&] { return QProcess::execute(QStringLiteral("cp"), {backup, db_}) == 0; }},
  };
  const QString added = QStringLiteral("SELECT count(*) FROM HIAVIM WHERE TikNum IN ('000300', '000900')");
  // A transaction that writes before the backup is put back, and one that only read before it
  // (a deferred one then takes the write lock after the copy, from pages read before it).
  for (const auto mode : {Transaction::Mode::Immediate, Transaction::Mode::Deferred}) {
    for (const bool readFirst : {false, true}) {
    for (const auto& way : ways) {
      SCOPED_TRACE(std::string(way.name) + (mode == Transaction::Mode::Immediate ? ", immediate" : ", deferred") +
                   (readFirst ? ", read first" : ""));
      const Database db = Database::open(db_);
      // Work saved since the backup: the file is no longer the backup's.
      db.exec(QStringLiteral("INSERT INTO HIAVIM VALUES ('000300', '01', 'אחרי הגיבוי')"));
      Transaction tx(db, mode);
      const auto write = [&] {
        db.exec(QStringLiteral("INSERT INTO HIAVIM VALUES ('000900', '01', 'חדש')"));
        db.exec(QStringLiteral("UPDATE HIAVIM SET NAME = 'שונה' WHERE TikNum = '000100'"));
      };
      if (readFirst)
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM HIAVIM")).toInt(), 5);
      else
        write();
      ASSERT_TRUE(way.putBack());
      try {
        // A file put back beside the one read may refuse the write itself.
        if (readFirst) write();
        tx.commit();
        ADD_FAILURE() << "the commit was reported done";
      } catch (const GviaError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("הוחזר מגיבוי")))
            << e.number() << " " << e.description().toStdString();
        try {
          tx.rollback();
        } catch (const GviaError&) {
          // The engine ended the transaction itself.
        }
      }
      const Database now = Database::open(db_);
      EXPECT_EQ(now.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
      EXPECT_EQ(now.scalar(added).toInt(), 0);
      EXPECT_EQ(now.scalar(QStringLiteral("SELECT count(*) FROM HIAVIM WHERE NAME = 'שונה'")).toInt(), 0);
      now.exec(QStringLiteral("INSERT INTO HIAVIM VALUES ('000901', '01', 'אחרי')"));
      EXPECT_EQ(now.scalar(QStringLiteral("SELECT count(*) FROM HIAVIM")).toInt(), 5);
      now.exec(QStringLiteral("DELETE FROM HIAVIM WHERE TikNum = '000901'"));
    }
    }
  }
  // A transaction with nothing put back under it commits as always.
  const Database db = Database::open(db_);
  Transaction tx(db);
  db.exec(QStringLiteral("INSERT INTO HIAVIM VALUES ('000900', '01', 'חדש')"));
  EXPECT_NO_THROW(tx.commit());
  EXPECT_EQ(db.scalar(added).toInt(), 1);
}

TEST_F(DataAccessTest, AKeptQuerySeesAFieldAddedSince) {
  const Database db = Database::open(db_);
  const QString sql = QStringLiteral("SELECT * FROM HIAVIM WHERE TikNum = ?");
  EXPECT_EQ(db.query(sql, {QStringLiteral("000105")}).fieldNames().size(), 3);
  db.execDirect(QStringLiteral("ALTER TABLE HIAVIM ADD COLUMN REM TEXT(20)"));
  db.exec(QStringLiteral("UPDATE HIAVIM SET REM = 'x'"));
  const Recordset r = db.query(sql, {QStringLiteral("000105")});
  ASSERT_EQ(r.fieldNames().size(), 4);
  EXPECT_EQ(r.text(QStringLiteral("REM")), QStringLiteral("x"));
  EXPECT_EQ(db.query(sql, {QStringLiteral("999999")}).fieldNames().size(), 4) << "also with no row";
}

// What a message says beside the path it names: the office reads Hebrew, never the engine's
// English.
bool saysInHebrewBeside(const QString& description, const QString& named) {
  QString rest = description;
  rest.remove(QDir::toNativeSeparators(named));
  return !rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))) && rest.size() < description.size();
}

TEST_F(DataAccessTest, MissingFileIsALostFileAndBadSqlIsGeneral) {
  const struct {
    const char* file;
    const char* named;  // the file or the folder the message names
  } missing[] = {{"Nowhere.db", "Nowhere.db"}, {"NoFolder/Nowhere.db", "NoFolder"}};
  for (const auto& m : missing) {
    try {
      OpenQuery(path(QString::fromLatin1(m.file)), QStringLiteral("SELECT 1"));
      ADD_FAILURE() << "a missing database must not be created: " << m.file;
    } catch (const GviaError& e) {
      EXPECT_EQ(classifyError(e.number()), ErrorClass::LostFile) << m.file;
      EXPECT_TRUE(saysInHebrewBeside(e.description(), path(QString::fromLatin1(m.named))))
          << e.description().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path(QString::fromLatin1(m.file))));
  }

  // A file that vanished under a kept connection, its folder still there, is lost as well: the
  // connection is not read on, and no empty database takes the file's place.
  ASSERT_EQ(OpenQuery(db_, QStringLiteral("SELECT count(*) AS N FROM HIAVIM")).toInt(QStringLiteral("N")), 4);
  ASSERT_TRUE(QFile::remove(db_));
  try {
    OpenQuery(db_, QStringLiteral("SELECT count(*) AS N FROM HIAVIM"));
    ADD_FAILURE() << "a file gone under its connection must not be read on or made anew";
  } catch (const GviaError& e) {
    EXPECT_EQ(classifyError(e.number()), ErrorClass::LostFile) << e.number();
    EXPECT_TRUE(saysInHebrewBeside(e.description(), db_)) << e.description().toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(db_));
  test::makeDatabase(db_, {QStringLiteral("CREATE TABLE HIAVIM (TikNum TEXT(6), NUMINTIK TEXT(2), NAME TEXT(50))")});

  try {
    OpenQuery(db_, QStringLiteral("SELEC nonsense"));
    FAIL() << "bad SQL must fail";
  } catch (const GviaError& e) {
    // A query that fails to open is an ordinary error, never the locked-database road.
    EXPECT_EQ(classifyError(e.number()), ErrorClass::General) << e.number();
  }
}

TEST_F(DataAccessTest, BusyDatabaseIsTheLockedRoad) {
  const QString other = path(QStringLiteral("Other.db"));
  test::makeDatabase(other, {QStringLiteral("CREATE TABLE T (A LONG)")});
  // A second connection, as another workstation would hold, keeps a write lock.
  {
    QSqlDatabase peer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peer"));
    peer.setDatabaseName(other);
    ASSERT_TRUE(peer.open());
    QSqlQuery q(peer);
    ASSERT_TRUE(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    const int saved = Database::busyTimeoutMs();
    Database::setBusyTimeoutMs(50);
    Database::close(other);
    try {
      Database::open(other).exec(QStringLiteral("INSERT INTO T VALUES (1)"));
      FAIL() << "a locked database must not accept the write";
    } catch (const GviaError& e) {
      EXPECT_EQ(classifyError(e.number()), ErrorClass::Locked) << e.number();
    }
    Database::setBusyTimeoutMs(saved);
    q.exec(QStringLiteral("ROLLBACK"));
    q.finish();
    peer.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("peer"));
}

TEST_F(DataAccessTest, CompactionReplacesTheFileAndRefusesALeftoverTemp) {
  const Database db = Database::open(db_);
  for (int i = 0; i < 500; ++i)
    db.exec(QStringLiteral("INSERT INTO HIAVIM VALUES (?,?,?)"), {QStringLiteral("9%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("01"), QString(200, QLatin1Char('x'))});
  db.exec(QStringLiteral("DELETE FROM HIAVIM WHERE TikNum LIKE '9%'"));
  const qint64 before = QFileInfo(db_).size();

  CompactMdb(db_);
  EXPECT_LT(QFileInfo(db_).size(), before);
  EXPECT_FALSE(QFileInfo::exists(compactionTempPath(db_)));
  EXPECT_EQ(OpenQuery(db_, QStringLiteral("SELECT count(*) AS N FROM HIAVIM")).toInt(QStringLiteral("N")), 4);
  EXPECT_TRUE(IndexExists(db_, QStringLiteral("HIAVIM"), QStringLiteral("TikNum_TikHiav")));

  QFile leftover(compactionTempPath(db_));
  ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
  leftover.write("left from an earlier run");
  leftover.close();
  QFile journal(compactionTempPath(db_) + QStringLiteral("-journal"));
  ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
  journal.write("a journal of the copy");
  journal.close();
  // A leftover of a run that stopped midway no longer blocks the compaction: it is removed.
  CompactMdb(db_);
  EXPECT_EQ(OpenQuery(db_, QStringLiteral("SELECT count(*) AS N FROM HIAVIM")).toInt(QStringLiteral("N")), 4);
  EXPECT_FALSE(QFileInfo::exists(compactionTempPath(db_)));
  EXPECT_FALSE(QFileInfo::exists(compactionTempPath(db_) + QStringLiteral("-journal")));
}

// SQLite's count of the memory it holds is off from before it starts (its lock would make threads
// on connections of their own wait on each other): with rows read, it still counts nothing.
TEST_F(DataAccessTest, SqliteKeepsNoCountOfItsMemory) {
  const Recordset rs = Database::open(db_).query(QStringLiteral("SELECT * FROM HIAVIM"));
  ASSERT_FALSE(rs.eof());
  EXPECT_EQ(sqlite3_memory_used(), 0);
}

TEST(CompactionTempPath, PutsTmpBeforeTheFileName) {
  EXPECT_EQ(compactionTempPath(QStringLiteral("/data/Main/Main.db")), QStringLiteral("/data/Main/tmpMain.db"));
  EXPECT_EQ(compactionTempPath(QStringLiteral("Main.db")), QStringLiteral("tmpMain.db"));
}

}  // namespace
}  // namespace gvia
