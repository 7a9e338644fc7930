#include <gtest/gtest.h>

#include <QFile>

#include "MdbFileWriter.h"
#include "SecondWorkstation.h"
#include "TestSupport.h"
#include "actions/ActionRecord.h"
#include "conversion/CopyPeolot.h"
#include "schema/repair/Repairs.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/errors/GviaError.h"
#include "schema/builders/MainTables.h"
#include "schema/builders/StarterCodes.h"
#include "schema/builders/TableBuilder.h"

namespace gvia::test {
namespace {

using namespace Qt::StringLiterals;

class CopyPeolotTest : public OfficeTest {
 protected:
  // The files whose actions the sources bring are the office's own, with their debtor and the
  // office's action lists: an action of a file the office does not hold is set aside.
  void SetUp() override {
    OfficeTest::SetUp();
    FillStarterCodes(mainDb());
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '02'), ('000002', '02'), ('000009', '02')"_s);
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000001', '01', 'לוי')"_s);
  }
  // Another office's database with an actions table laid out as ours.
  QString source() {
    const QString p = path(u"other.db"_s);
    Database::openOrCreate(p);
    BuildTable(p, mainBaseTable(u"PEOLOT"_s));
    const Database db = Database::open(p);
    auto act = [&](const char* tik, const char* num, const QDate& date, double sum) {
      db.insertRow(u"PEOLOT"_s, {{u"TikNum"_s, QString::fromLatin1(tik)},
                                 {u"NUMINTIK"_s, QString::fromLatin1(num)},
                                 {u"CODEPEOLA"_s, u"080"_s},
                                 {u"TARPEOLA"_s, date},
                                 {u"Scom"_s, sum},
                                 {u"SIPOR"_s, QString::fromLatin1(num)}});
    };
    act("000001", "00003", QDate(2010, 5, 1), 3);
    act("000001", "00001", QDate(2010, 4, 30), 1);  // the day before: not copied
    act("000001", "00002", QDate(2010, 5, 2), 2);
    act("000009", "00005", QDate(2011, 1, 1), 9);
    return p;
  }
  // Another office's database holding `total` actions of one file, enough for several steps.
  QString longSource(int total) {
    const QString p = path(u"long.db"_s);
    Database::openOrCreate(p);
    BuildTable(p, mainBaseTable(u"PEOLOT"_s));
    const Database db = Database::open(p);
    Transaction tx(db);
    for (int i = 1; i <= total; ++i)
      db.insertRow(u"PEOLOT"_s, {{u"TikNum"_s, u"000001"_s},
                                 {u"NUMINTIK"_s, u"%1"_s.arg(i, 5, 10, QLatin1Char('0'))},
                                 {u"CODEPEOLA"_s, u"080"_s},
                                 {u"TARPEOLA"_s, QDate(2010, 5, 1)},
                                 {u"Scom"_s, double(i)}});
    tx.commit();
    return p;
  }
  // A copy of the office database as it stands, as a laptop takes one to work outside.
  QString takeCopy() {
    const QString p = path(u"laptop.db"_s);
    Database::open(mainDb()).exec(u"VACUUM INTO ?"_s, {p});
    return p;
  }
  // An action typed into a database: file, number, code, debtor, date, sum.
  static void act(const QString& db, const QString& tik, int num, const QString& code, double sum,
                  const QDate& date = QDate(2024, 3, 5), const QString& hiav = u"01"_s) {
    Database::open(db).insertRow(u"PEOLOT"_s, {{u"TikNum"_s, tik},
                                               {u"NUMINTIK"_s, u"%1"_s.arg(num, 5, 10, QLatin1Char('0'))},
                                               {u"CODEPEOLA"_s, code},
                                               {u"HiavNum"_s, hiav},
                                               {u"TARPEOLA"_s, date},
                                               {u"Scom"_s, sum}});
  }
  static QStringList named(const CopyPeolotResult& r) {
    QStringList out;
    for (const CopySetAside& a : r.setAside) out << u"%1 %2/%3 %4"_s.arg(int(a.why)).arg(a.tikNum, a.numInTik, a.code);
    return out;
  }
  QStringList rows(const QString& sql) {
    QStringList out;
    const Recordset rs = Database::open(mainDb()).query(sql);
    for (const QVariantList& r : rs.rows()) {
      QStringList cells;
      for (const QVariant& v : r) cells << v.toString();
      out << cells.join(u'|');
    }
    return out;
  }
};

TEST_F(CopyPeolotTest, ActionsFromTheDateOnAreNumberedOnInTheirFiles) {
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA) VALUES ('000001', '00007', '021')"_s);
  int last = 0;
  EXPECT_EQ(
      CopyPeolotFromDatabase(source(), mainDb(), QDate(2010, 5, 1), [&](int done, int) { last = done; }).copied, 3);
  EXPECT_EQ(last, 3);
  EXPECT_EQ(rows(u"SELECT TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, SIPOR FROM PEOLOT ORDER BY TikNum, NUMINTIK"_s),
            (QStringList{u"000001|00007|021||"_s, u"000001|00008|080|2010-05-02|00002"_s,
                         u"000001|00009|080|2010-05-01|00003"_s, u"000009|00001|080|2011-01-01|00005"_s}))
      << "the source's own numbers never arrive; a file new to the office starts at 00001";
}

// Of several alike actions of the source (two payments of 1,000 on one day), as many are copied
// as the office holds fewer of: it already has one of them, so one more arrives, and the sum it
// holds is the source's. Actions that differ only in their sum are not alike: beside the office's
// payment of 50 the source's 1,000 of that day arrives, not a second 50. (The office's payments
// are numbered apart from the source's: typed since, not held by both when it was taken.)
TEST_F(CopyPeolotTest, AlikeActionsAreCopiedAsManyAsTheOfficeLacks) {
  const struct {
    const char* name;
    QList<double> office, source;  // payments of one file on one day, in their number order
    int copied;
    QStringList after;
  } cases[] = {
      {"two of 1,000 and one of 50; the office holds one of 1,000",
       {1000},
       {1000, 1000, 50},
       2,
       {u"00005|1000"_s, u"00006|1000"_s, u"00007|50"_s}},
      {"the office holds 50; the source brings 1,000 and 50", {50}, {1000, 50}, 1, {u"00005|50"_s, u"00006|1000"_s}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM PEOLOT"_s);
    mainSql(u"DROP TABLE IF EXISTS PEOLOT_COPIED"_s);  // a new office for each case
    const QString p = path(u"alike%1.db"_s.arg(++n));
    Database::openOrCreate(p);
    BuildTable(p, mainBaseTable(u"PEOLOT"_s));
    const auto pay = [](const QString& db, int num, double sum) {
      Database::open(db).insertRow(u"PEOLOT"_s, {{u"TikNum"_s, u"000001"_s},
                                                 {u"NUMINTIK"_s, u"%1"_s.arg(num, 5, 10, QLatin1Char('0'))},
                                                 {u"CODEPEOLA"_s, u"080"_s},
                                                 {u"TARPEOLA"_s, QDate(2010, 5, 1)},
                                                 {u"Scom"_s, sum}});
    };
    for (int i = 0; i < c.source.size(); ++i) pay(p, i + 1, c.source[i]);
    for (int i = 0; i < c.office.size(); ++i) pay(mainDb(), i + 5, c.office[i]);
    EXPECT_EQ(CopyPeolotFromDatabase(p, mainDb(), QDate(2010, 5, 1)).copied, c.copied);
    EXPECT_EQ(rows(u"SELECT NUMINTIK, Scom FROM PEOLOT ORDER BY NUMINTIK"_s), c.after);
  }
}

// An action held in both copies stays one action when either side corrected its remark since:
// the story is free text and tells no payment from another. Copied again, the payment would
// count twice and the file's balance drop by its sum.
TEST_F(CopyPeolotTest, AnActionWhoseRemarkWasCorrectedIsStillHeld) {
  const QString p = path(u"remark.db"_s);
  Database::openOrCreate(p);
  BuildTable(p, mainBaseTable(u"PEOLOT"_s));
  const auto pay = [](const QString& db, const QString& story) {
    Database::open(db).insertRow(u"PEOLOT"_s, {{u"TikNum"_s, u"000001"_s},
                                               {u"NUMINTIK"_s, u"00001"_s},
                                               {u"CODEPEOLA"_s, u"080"_s},
                                               {u"HiavNum"_s, u"01"_s},
                                               {u"TARPEOLA"_s, QDate(2024, 3, 5)},
                                               {u"Scom"_s, 1000.0},
                                               {u"SIPOR"_s, story}});
  };
  pay(p, u"תשלום"_s);
  pay(mainDb(), u"תשלום במזומן"_s);
  const CopyPeolotResult r = CopyPeolotFromDatabase(p, mainDb(), QDate(2024, 3, 1));
  EXPECT_EQ(r.copied, 0);
  EXPECT_EQ(r.skipped, 1);
  EXPECT_EQ(rows(u"SELECT COUNT(*), SUM(Scom), MAX(SIPOR) FROM PEOLOT"_s), QStringList{u"1|1000|תשלום במזומן"_s});
}

// A copied action the office corrects since (its sum, its date or its code) is still the action
// copied: the same source copied again brings it no second time. One the office deletes stays
// deleted, and is named.
TEST_F(CopyPeolotTest, ACopiedActionCorrectedSinceIsNotCopiedAgain) {
  const QString p = path(u"corrected.db"_s);
  Database::openOrCreate(p);
  BuildTable(p, mainBaseTable(u"PEOLOT"_s));
  Database::open(p).insertRow(u"PEOLOT"_s, {{u"TikNum"_s, u"000001"_s},
                                             {u"NUMINTIK"_s, u"00001"_s},
                                             {u"CODEPEOLA"_s, u"080"_s},
                                             {u"HiavNum"_s, u"01"_s},
                                             {u"TARPEOLA"_s, QDate(2024, 3, 5)},
                                             {u"Scom"_s, 420.0}});
  const struct {
    const char* name;
    const char* correction;
  } cases[] = {
      {"the sum corrected", "UPDATE PEOLOT SET Scom = 400"},
      {"the date corrected", "UPDATE PEOLOT SET TARPEOLA = '2024-03-06'"},
      {"the code corrected", "UPDATE PEOLOT SET CODEPEOLA = '087'"},
      {"the action deleted", "DELETE FROM PEOLOT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM PEOLOT"_s);
    mainSql(u"DROP TABLE IF EXISTS PEOLOT_COPIED"_s);  // a new office for each case
    ASSERT_EQ(CopyPeolotFromDatabase(p, mainDb(), QDate(2024, 3, 1)).copied, 1);
    mainSql(QString::fromLatin1(c.correction));
    const CopyPeolotResult again = CopyPeolotFromDatabase(p, mainDb(), QDate(2024, 3, 1));
    EXPECT_EQ(again.copied, 0);
    const bool deleted = c.correction[0] == 'D';
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM PEOLOT"_s), QStringList{deleted ? u"0"_s : u"1"_s})
        << "one action for the one of the source, none once the office deleted it";
    EXPECT_EQ(named(again), deleted ? QStringList{u"%1 000001/00001 080"_s.arg(int(CopySetAside::Why::DeletedAtOffice))}
                                    : QStringList{});
  }
}

// The copy looks each action up among the office's in one indexed step; a plain count of the
// office's alike actions, key by key, must give the same copy over many actions of few days,
// files, codes and sums, brought in no order.
TEST_F(CopyPeolotTest, TheIndexedAlikeCheckCopiesWhatAPlainCountOfTheOfficesActionsLacks) {
  const QString p = path(u"twin.db"_s);
  Database::openOrCreate(p);
  BuildTable(p, mainBaseTable(u"PEOLOT"_s));
  const QStringList files{u"000001"_s, u"000002"_s};
  const QStringList codes{u"080"_s, u"084"_s};
  const QList<QDate> days{QDate(2010, 5, 3), QDate(2010, 5, 1), QDate(2010, 5, 2)};
  const QList<double> sums{50, 1000, 1000.5};
  // One action of a pseudo-random pick: the same picks every run.
  quint32 seed = 12345;
  const auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % quint32(n));
  };
  QHash<QString, int> office, source;
  const auto put = [&](const Database& db, QHash<QString, int>& count, int number) {
    const QString tik = files[next(files.size())], code = codes[next(codes.size())];
    const QDate day = days[next(days.size())];
    const double sum = sums[next(sums.size())];
    db.insertRow(u"PEOLOT"_s, {{u"TikNum"_s, tik},
                                 {u"NUMINTIK"_s, u"%1"_s.arg(number, 5, 10, QLatin1Char('0'))},
                                 {u"CODEPEOLA"_s, code},
                                 {u"TARPEOLA"_s, day},
                                 {u"Scom"_s, sum}});
    ++count[u"%1|%2|%3|%4"_s.arg(tik, code, day.toString(Qt::ISODate)).arg(sum)];
  };
  {
    const Database src = Database::open(p);
    Transaction tx(src);
    for (int i = 1; i <= 400; ++i) put(src, source, i);
    tx.commit();
  }
  {
    const Database main = Database::open(mainDb());
    Transaction tx(main);
    // Numbered apart from the source's: no number tells the office's actions from the source's.
    for (int i = 1; i <= 150; ++i) put(main, office, 1000 + i);
    tx.commit();
  }
  // The plain twin: for each kind of action, as many as the source has beyond the office's.
  int lacking = 0;
  QHash<QString, int> expected = office;
  for (auto it = source.cbegin(); it != source.cend(); ++it) {
    const int more = std::max(0, it.value() - office.value(it.key()));
    lacking += more;
    expected[it.key()] += more;
  }
  ASSERT_GT(lacking, 0);
  ASSERT_LT(lacking, 400) << "the fixture must hold actions the office already has";
  EXPECT_EQ(CopyPeolotFromDatabase(p, mainDb(), QDate(2010, 5, 1)).copied, lacking);
  QHash<QString, int> after;
  const Recordset rs = Database::open(mainDb()).query(u"SELECT TikNum, CODEPEOLA, TARPEOLA, Scom FROM PEOLOT"_s);
  for (const QVariantList& r : rs.rows())
    ++after[u"%1|%2|%3|%4"_s.arg(r[0].toString(), r[1].toString(), r[2].toString()).arg(r[3].toDouble())];
  EXPECT_EQ(after, expected);
}

// An older office's database in the Access format, its actions table laid out as ours: read
// through the reader program, copied as from a database of our own; a damaged copy of it is
// refused in Hebrew and writes nothing.
TEST_F(CopyPeolotTest, ActionsAreCopiedFromAnAccessDatabaseAndADamagedOneWritesNothing) {
  MdbTableSpec peolot{u"PEOLOT"_s, {}, {}};
  for (const FieldDecl& f : mainBaseTable(u"PEOLOT"_s).fields) {
    using T = MdbColumnSpec::Type;
    const bool number = f.type == FieldType::Double || f.type == FieldType::Long || f.type == FieldType::Integer;
    const T type = f.type == FieldType::DateTime ? T::Date : number ? T::Double : T::Text;
    peolot.columns << MdbColumnSpec{f.name, type};
  }
  auto row = [&](const char* tik, const char* num, const QDate& date, double sum) {
    QVariantList r(peolot.columns.size());
    for (int i = 0; i < peolot.columns.size(); ++i) {
      const QString name = peolot.columns[i].name.toUpper();
      if (name == u"TIKNUM"_s) r[i] = QString::fromLatin1(tik);
      if (name == u"NUMINTIK"_s) r[i] = QString::fromLatin1(num);
      if (name == u"CODEPEOLA"_s) r[i] = u"080"_s;
      if (name == u"TARPEOLA"_s) r[i] = date;
      if (name == u"SCOM"_s) r[i] = sum;
      if (name == u"SIPOR"_s) r[i] = u"העברה"_s;
    }
    return r;
  };
  peolot.rows = {row("000001", "00002", QDate(2010, 5, 2), 2), row("000001", "00001", QDate(2010, 4, 30), 1),
                 row("000009", "00005", QDate(2011, 1, 1), 9)};
  const QString mdb = writeMdbFile(path(u"old.mdb"_s), {peolot});
  EXPECT_EQ(CopyPeolotFromDatabase(mdb, mainDb(), QDate(2010, 5, 1)).copied, 2);
  EXPECT_EQ(rows(u"SELECT TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, SIPOR FROM PEOLOT ORDER BY TikNum, NUMINTIK"_s),
            (QStringList{u"000001|00001|080|2010-05-02|2|העברה"_s, u"000009|00001|080|2011-01-01|9|העברה"_s}));

  QFile f(mdb);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.seek(2 * 4096 + 55);  // the catalogue's usage map now lies beyond the file
  f.write("\xff", 1);
  f.close();
  try {
    CopyPeolotFromDatabase(mdb, mainDb(), QDate(2000, 1, 1));
    ADD_FAILURE() << "the damaged database was read";
  } catch (const GviaError& e) {
    EXPECT_TRUE(e.description().contains(u"old.mdb"_s)) << e.description().toStdString();
  }
  EXPECT_EQ(rows(u"SELECT COUNT(*) FROM PEOLOT"_s), QStringList{u"2"_s});
}

// A long copy is written in steps: another workstation saves an action into the same file
// between two of them. The copy is then cut short; the next copy takes out what it left, and
// only that, and copies everything again, numbered after the other workstation's action.
TEST_F(CopyPeolotTest, ALongCopyLetsAnotherWorkstationSaveAndACopyCutShortIsTakenOutByTheNext) {
  SecondWorkstation second;
  const SmallImportSteps small(100);
  const int total = 250;
  const QString source = longSource(total);
  ActionEntry entry;
  entry.code = u"013"_s;
  entry.date = QDate(2024, 3, 5);
  QString saved;
  struct CutShort {};
  EXPECT_THROW(CopyPeolotFromDatabase(source, mainDb(), QDate(2010, 1, 1),
                                      [&](int done, int) {
                                        saved = second.run([&] { return AddAction(mainDb(), u"000001"_s, entry); });
                                        if (done < total) throw CutShort{};
                                      }),
               CutShort);
  EXPECT_FALSE(saved.isEmpty()) << "the other workstation saved between two steps";
  EXPECT_GT(rows(u"SELECT COUNT(*) FROM PEOLOT WHERE CODEPEOLA = '080'"_s).value(0).toInt(), 0);

  const CopyPeolotResult again = CopyPeolotFromDatabase(source, mainDb(), QDate(2010, 1, 1));
  EXPECT_EQ(again.copied, total);
  EXPECT_EQ(again.takenOut, saved.toInt() - 1) << "every action the cut copy left, before the other's";
  EXPECT_EQ(rows(u"SELECT COUNT(*), COUNT(DISTINCT NUMINTIK), MIN(NUMINTIK) FROM PEOLOT WHERE CODEPEOLA = '080'"_s),
            QStringList{u"%1|%1|%2"_s.arg(total).arg(saved.toInt() + 1, 5, 10, QLatin1Char('0'))});
  EXPECT_EQ(rows(u"SELECT NUMINTIK FROM PEOLOT WHERE CODEPEOLA = '013'"_s), QStringList{saved});
}

// A copy into a table that already holds actions is cut short after its first step: the next
// copy takes out exactly the actions the cut one wrote. The actions entered before it, the last
// of them just below the copy's first row, stay as they were.
TEST_F(CopyPeolotTest, ACopyCutShortTakesOutOnlyItsOwnActionsAndKeepsThoseBeforeIt) {
  const SmallImportSteps small(100);
  const int total = 250;
  const QString source = longSource(total);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA) VALUES ('000002', '00001', '021'),"
          " ('000001', '00001', '021')"_s);
  const QStringList before = rows(u"SELECT rowid, TikNum, NUMINTIK, CODEPEOLA FROM PEOLOT ORDER BY rowid"_s);
  struct CutShort {};
  int cutAt = 0;
  EXPECT_THROW(CopyPeolotFromDatabase(source, mainDb(), QDate(2010, 1, 1),
                                      [&](int done, int) {
                                        cutAt = done;
                                        throw CutShort{};
                                      }),
               CutShort);
  ASSERT_GT(cutAt, 0);
  ASSERT_LT(cutAt, total);
  EXPECT_EQ(rows(u"SELECT COUNT(*) FROM PEOLOT WHERE CODEPEOLA = '080'"_s), QStringList{QString::number(cutAt)});

  const CopyPeolotResult again = CopyPeolotFromDatabase(source, mainDb(), QDate(2010, 1, 1));
  EXPECT_EQ(again.takenOut, cutAt);
  EXPECT_EQ(again.copied, total);
  EXPECT_EQ(rows(u"SELECT rowid, TikNum, NUMINTIK, CODEPEOLA FROM PEOLOT WHERE CODEPEOLA = '021' ORDER BY rowid"_s),
            before);
  EXPECT_EQ(rows(u"SELECT COUNT(*), MIN(NUMINTIK), MAX(NUMINTIK) FROM PEOLOT WHERE CODEPEOLA = '080'"_s),
            QStringList{u"%1|00002|%2"_s.arg(total).arg(total + 1, 5, 10, QLatin1Char('0'))});
}

// An action of a cut copy that the office has corrected since is the office's: the next copy
// keeps it as corrected and names its file, takes out the rest, and does not copy it again.
TEST_F(CopyPeolotTest, AnActionOfACutCopyCorrectedSinceIsKept) {
  const SmallImportSteps small(100);
  const int total = 250;
  const QString source = longSource(total);
  struct CutShort {};
  EXPECT_THROW(CopyPeolotFromDatabase(source, mainDb(), QDate(2010, 1, 1), [&](int, int) { throw CutShort{}; }),
               CutShort);
  const int cutAt = rows(u"SELECT COUNT(*) FROM PEOLOT"_s).value(0).toInt();
  ASSERT_GT(cutAt, 2);
  mainSql(u"UPDATE PEOLOT SET SIPOR = 'תוקן' WHERE Scom = 2"_s);

  const CopyPeolotResult again = CopyPeolotFromDatabase(source, mainDb(), QDate(2010, 1, 1));
  EXPECT_EQ(again.kept, 1);
  EXPECT_EQ(again.keptFiles, QStringList{u"000001"_s});
  EXPECT_EQ(again.takenOut, cutAt - 1);
  EXPECT_EQ(again.copied, total - 1);
  EXPECT_EQ(rows(u"SELECT COUNT(*), COUNT(DISTINCT Scom) FROM PEOLOT"_s), QStringList{u"%1|%1"_s.arg(total)});
  EXPECT_EQ(rows(u"SELECT SIPOR FROM PEOLOT WHERE Scom = 2"_s), QStringList{u"תוקן"_s});
}

// A laptop's copy goes back into files the office has changed since: 000001 became a bank file,
// whose list numbers a payment 087 as 190 and the opening fee 083 as 315; the laptop's list holds
// a payment 095 the office's lacks; an action names a debtor 02 the file has not. The bank file's
// actions arrive under the bank's codes, the others are set aside and named, and the office's
// lists hold every action's code.
TEST_F(CopyPeolotTest, CopiedActionsTakeTheirFilesListCodesOrAreSetAsideByName) {
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000002', '01', 'כהן')"_s);
  const QString laptop = takeCopy();
  Database::open(laptop).exec(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) VALUES ('01', '095', 'תשלום בשיק')"_s);
  act(laptop, u"000001"_s, 1, u"087"_s, 500);
  act(laptop, u"000001"_s, 2, u"083"_s, 120);
  act(laptop, u"000002"_s, 1, u"095"_s, 300);
  act(laptop, u"000002"_s, 2, u"080"_s, 200, QDate(2024, 3, 5), u"02"_s);
  act(laptop, u"000002"_s, 3, u"080"_s, 250);
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) VALUES ('77', '190', 'תשלום'), ('77', '315', 'אגרה')"_s);
  mainSql(u"UPDATE TIKIM SET Sog_Tik = '77' WHERE TikNum = '000001'"_s);

  const CopyPeolotResult r = CopyPeolotFromDatabase(laptop, mainDb(), QDate(2024, 1, 1));
  EXPECT_EQ(r.copied, 3);
  EXPECT_EQ(rows(u"SELECT TikNum, NUMINTIK, CODEPEOLA, Scom FROM PEOLOT ORDER BY TikNum, NUMINTIK"_s),
            (QStringList{u"000001|00001|190|500"_s, u"000001|00002|315|120"_s, u"000002|00001|080|250"_s}));
  using W = CopySetAside::Why;
  EXPECT_EQ(named(r), (QStringList{u"%1 000002/00001 095"_s.arg(int(W::CodeNotInList)),
                                   u"%1 000002/00002 080"_s.arg(int(W::DebtorNotOfFile))}));
}

// Actions go only into the file the laptop's register shows: a file the office deleted since,
// whose number a new file took, differs in its opening date, its client or its first debtor's
// identity number, and the actions typed for the old one are set aside, named by file.
TEST_F(CopyPeolotTest, AnActionGoesOnlyIntoTheFileTheOtherDatabaseHoldsUnderItsNumber) {
  for (const char* tik : {"000011", "000012", "000013", "000014"}) {
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TARKAB, LAKOHNUM) VALUES (?, '02', '2024-01-01', '000001')"_s,
            {QString::fromLatin1(tik)});
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, Id) VALUES (?, '01', 'לוי', '111111118')"_s,
            {QString::fromLatin1(tik)});
  }
  const QString laptop = takeCopy();
  for (const char* tik : {"000011", "000012", "000013", "000014"})
    act(laptop, QString::fromLatin1(tik), 1, u"080"_s, 500);
  // At the office: each of three files deleted and its number taken by a new file.
  mainSql(u"UPDATE TIKIM SET TARKAB = '2024-06-01' WHERE TikNum = '000012'"_s);
  mainSql(u"UPDATE TIKIM SET LAKOHNUM = '000002' WHERE TikNum = '000013'"_s);
  mainSql(u"UPDATE HIAVIM SET LNAME = 'כהן', Id = '222222226' WHERE TikNum = '000014'"_s);

  const CopyPeolotResult r = CopyPeolotFromDatabase(laptop, mainDb(), QDate(2024, 1, 1));
  EXPECT_EQ(r.copied, 1);
  EXPECT_EQ(rows(u"SELECT TikNum, Scom FROM PEOLOT"_s), QStringList{u"000011|500"_s});
  const int other = int(CopySetAside::Why::OtherFile);
  EXPECT_EQ(named(r), (QStringList{u"%1 000012/00001 080"_s.arg(other), u"%1 000013/00001 080"_s.arg(other),
                                   u"%1 000014/00001 080"_s.arg(other)}));
}

// While a laptop holds a copy, the repair of receipt dates gives each file the date of its
// opening action 021. A file dated from an opening both databases hold, under its number and on
// its day, is the file the laptop knew and takes its payment; one dated from an opening typed
// at the office after the copy is still told apart, as a file opened since.
TEST_F(CopyPeolotTest, AFileDatedFromItsOpeningSinceTheCopyIsStillTheSameFile) {
  for (const char* tik : {"000021", "000022"}) {
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES (?, '02', '000001')"_s, {QString::fromLatin1(tik)});
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, Id) VALUES (?, '01', 'לוי', '111111118')"_s,
            {QString::fromLatin1(tik)});
  }
  act(mainDb(), u"000021"_s, 1, u"021"_s, 0, QDate(2023, 5, 1));
  const QString laptop = takeCopy();
  act(laptop, u"000021"_s, 2, u"080"_s, 500);
  act(laptop, u"000022"_s, 1, u"080"_s, 300);
  act(mainDb(), u"000022"_s, 1, u"021"_s, 0, QDate(2023, 6, 1));
  ASSERT_EQ(SetOpenen_21_To_TarKab(), 2);

  const CopyPeolotResult r = CopyPeolotFromDatabase(laptop, mainDb(), QDate(2024, 1, 1));
  EXPECT_EQ(r.copied, 1);
  EXPECT_EQ(rows(u"SELECT TikNum, NUMINTIK, Scom FROM PEOLOT WHERE CODEPEOLA = '080'"_s),
            QStringList{u"000021|00002|500"_s});
  EXPECT_EQ(named(r), QStringList{u"%1 000022/00001 080"_s.arg(int(CopySetAside::Why::OtherFile))});
}

// A laptop takes a copy; at the office a payment of 1,000.00 is corrected to 100.00, a letter
// deleted, an expense's date moved from the 7th to the 8th, and a payment of 50 typed; on the
// laptop an expense of 120.00 is typed. The copy back brings the expense alone, after the
// office's payment, and names the three actions the office changed or deleted.
TEST_F(CopyPeolotTest, OnlyWhatTheOtherDatabaseAddedSinceItWasTakenIsCopied) {
  act(mainDb(), u"000001"_s, 1, u"080"_s, 1000);
  act(mainDb(), u"000001"_s, 2, u"013"_s, 0);
  act(mainDb(), u"000001"_s, 3, u"086"_s, 300, QDate(2024, 3, 7));
  const QString laptop = takeCopy();
  act(laptop, u"000001"_s, 4, u"086"_s, 120);
  mainSql(u"UPDATE PEOLOT SET Scom = 100 WHERE NUMINTIK = '00001'"_s);
  mainSql(u"DELETE FROM PEOLOT WHERE NUMINTIK = '00002'"_s);
  mainSql(u"UPDATE PEOLOT SET TARPEOLA = '2024-03-08' WHERE NUMINTIK = '00003'"_s);
  act(mainDb(), u"000001"_s, 4, u"080"_s, 50);

  const CopyPeolotResult r = CopyPeolotFromDatabase(laptop, mainDb(), QDate(2024, 1, 1));
  EXPECT_EQ(r.copied, 1);
  EXPECT_EQ(rows(u"SELECT CODEPEOLA, SUM(Scom), COUNT(*) FROM PEOLOT GROUP BY CODEPEOLA ORDER BY CODEPEOLA"_s),
            (QStringList{u"080|150|2"_s, u"086|420|2"_s}));
  EXPECT_EQ(rows(u"SELECT NUMINTIK, Scom FROM PEOLOT WHERE CODEPEOLA = '086' ORDER BY NUMINTIK"_s),
            (QStringList{u"00003|300"_s, u"00005|120"_s}));
  using W = CopySetAside::Why;
  EXPECT_EQ(named(r), (QStringList{u"%1 000001/00001 080"_s.arg(int(W::ChangedAtOffice)),
                                   u"%1 000001/00002 013"_s.arg(int(W::DeletedAtOffice)),
                                   u"%1 000001/00003 086"_s.arg(int(W::ChangedAtOffice))}));
}

TEST_F(CopyPeolotTest, RefusedSourcesWriteNothing) {
  struct Case {
    const char* name;
    QString path;
  };
  const QString otherLayout = path(u"layout.db"_s);
  makeDatabase(otherLayout, {u"CREATE TABLE PEOLOT (NUMINTIK TEXT, TikNum TEXT, TARPEOLA DATETIME)"_s,
                             u"INSERT INTO PEOLOT VALUES ('00001', '000001', '2012-01-01')"_s});
  const QString noActions = path(u"empty.db"_s);
  makeDatabase(noActions, {u"CREATE TABLE OTHER (A TEXT)"_s});
  const QString notADatabase = path(u"notes.mdb"_s);
  QFile f(notADatabase);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not an access file");
  f.close();
  const QList<Case> cases{{"missing file", path(u"none.db"_s)},
                          {"the office's own database", mainDb()},
                          {"columns in another order", otherLayout},
                          {"no actions table", noActions},
                          {"not a database", notADatabase}};
  for (const Case& c : cases) {
    EXPECT_THROW(CopyPeolotFromDatabase(c.path, mainDb(), QDate(2000, 1, 1)), GviaError) << c.name;
  }
  EXPECT_EQ(rows(u"SELECT COUNT(*) FROM PEOLOT"_s), QStringList{u"0"_s});
  // The office database is left as it was: no source stays attached to it.
  EXPECT_EQ(CopyPeolotFromDatabase(source(), mainDb(), QDate(2011, 1, 1)).copied, 1);
}

}  // namespace
}  // namespace gvia::test
