/*
 * Checks a fixed-width bank file, built from prepared rows in the ARB tables, against lines
 * spelled out by hand. The fixture builds the databases, inserts rows through small helpers and
 * has matching helpers that give the expected text for the same rows. The tests run the writer on
 * those rows and compare bytes, line counts, file counts and refusal messages. The last test
 * covers the two deletions that clear prepared rows. Helper and expectation share their literals,
 * so a value changed in an inserting helper must also change in the one that spells its line.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "TestSupport.h"
#include "bank/arab/ArbFile.h"
#include "core/data/Database.h"
#include "core/errors/GviaError.h"
#include "schema/builders/BankTables.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// The file's bytes of lines written here by hand in the order they stand in the file: Hebrew
// letters to their DOS bytes, every other character its own byte; each line right-aligned to
// 200 and ended by CR LF.
QByteArray fileBytes(const QStringList& contents) {
  // The expectation is encoded here without calling the code under test, so a mistake in the
  // writer's own conversion cannot cancel itself out.
  QByteArray out;
  for (const QString& content : contents) {
    // An overlong hand-written line is reported by its text, since it would otherwise show up only
    // as a confusing byte mismatch.
    EXPECT_LE(content.size(), 200) << content.toStdString();
    // The blanks go in front: a 70-character header gets 130 of them, while a file line already
    // fills all 200.
    const QString l = QString(200 - content.size(), u' ') + content;
    for (QChar c : l) {
      const char16_t u = c.unicode();
      // The range covers the 27 Hebrew letters, final forms included, in code point order: U+05D0
      // becomes 0x80, final nun U+05DF becomes 0x8F and U+05EA becomes 0x9A.
      out += u >= 0x5D0 && u <= 0x5EA ? char(0x80 + (u - 0x5D0)) : char(u);
    }
    out += "\r\n";
  }
  return out;
}

QString blanks(int n) { return QString(n, u' '); }
// A zero amount at full width, 13 characters: ten digits, the point and two decimals. It is
// expected both for a stored 0.0 and for an amount column the row never set.
const QString kNoAmount = u"0000000000.00"_s;

class ArbFileTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    BuildBankDatabases();
  }
  QString arbDb() { return context().paths.ArbBnkMdbPath; }
  // Columns not named in the map are left out of the insert, and the expected lines rely on this:
  // they show zeros or blanks in those positions.
  void row(const QString& table, const QVariantMap& values) { Database::open(arbDb()).insertRow(table, values); }
  void office() {
    row(u"ARBBANK"_s, {{u"Id"_s, 1234},
                       {u"Name"_s, u"משרד כהן (2)"_s},
                       {u"NMPRG"_s, u"גביה"_s},
                       {u"TEL"_s, u"031234567"_s},
                       {u"FAX"_s, QVariant()},
                       {u"KBANK"_s, u"13"_s}});
  }
  // The header of the office above on 5 March 2014: the name converted first and padded after,
  // so its blanks stand on the left; an empty fax is zeros, keeping the header's width.
  QString header() {
    // Hebrew is stored in reading order but expected in visual order: letters reversed, digit runs
    // kept, and brackets swapped so that they still enclose the 2. The nine-digit telephone gains
    // a leading zero to fill ten places.
    return u"00"_s + u"00001234"_s + blanks(8) + u"(2) ןהכ דרשמ"_s + u"20140305"_s + blanks(6) + u"היבג"_s +
           u"0031234567"_s + u"0000000000"_s + u"13"_s;
  }
  // The 15 characters that open each detail line other than the file's own: record kind, then the
  // SNIF, LAKOH and SIDORI values that the tests put in their rows.
  QString head(const QString& kind) { return kind + u"012"_s + u"00456789"_s + u"01"_s; }
  // A prepared file, and the register's file it was prepared from (under its first number).
  void fileRecord(const QString& numTik, const QString& hozlp) {
    // The register takes the last six digits, so 0000000010 becomes 000010. The WHERE NOT EXISTS
    // lets a test prepare the same number twice: the second call adds an ARBTIK row but leaves the
    // register row with its first TikHozlp.
    mainSql(
        u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp) SELECT ?, '02', ? WHERE NOT EXISTS "
        "(SELECT 1 FROM TIKIM WHERE TikNum = ?)"_s,
        {numTik.right(6), hozlp, numTik.right(6)});
    row(u"ARBTIK"_s, {{u"NUMTIK"_s, numTik},
                      {u"KODTN"_s, u"77"_s},
                      {u"SIDORI"_s, u"01"_s},
                      {u"TIK_INOD"_s, u"0"_s + numTik},
                      {u"TIKHZLP"_s, hozlp},
                      {u"BITMISH"_s, u"001"_s},
                      {u"BITHZLP"_s, u"01"_s},
                      {u"TARKAB"_s, QDate(2013, 12, 31)},
                      {u"SogTik"_s, 2.0},
                      {u"Stat"_s, 0.0},
                      {u"SNIF"_s, u"012"_s},
                      {u"LAKOH"_s, u"00456789"_s},
                      {u"NMHAV"_s, u"לוי [3]"_s},
                      {u"AODHAV"_s, u"כהן"_s},
                      {u"TIKAZR"_s, u"1234"_s},
                      {u"SUMTV"_s, 1234.5}});
  }
  QString fileLine(const QString& numTik, const QString& hozlp) {
    // Here the names are padded after the text, unlike the header: seven characters of "[3] יול"
    // plus 13 blanks make 20. TIKAZR still has its blanks in front. SogTik, stored as 2.0, is
    // written in the amount form, and the widths add up to exactly 200.
    return u"77"_s + u"01"_s + u"0"_s + numTik + hozlp + u"001"_s + u"01"_s + u"20131231"_s + u"0000000002.00"_s +
           kNoAmount + u"012"_s + u"00456789"_s + u"[3] יול"_s + blanks(13) + u"ןהכ"_s + blanks(17) +
           blanks(6) + u"1234"_s + blanks(20) + u"0000001234.50"_s + kNoAmount + blanks(20) + blanks(9);
  }
};

TEST_F(ArbFileTest, WritesEveryPreparedFileOnceByteForByte) {
  office();
  // Prepared out of number order; file 10 prepared under two execution-office numbers.
  fileRecord(u"0000000020"_s, u"0198765432"_s);
  fileRecord(u"0000000010"_s, u"0112345671"_s);
  fileRecord(u"0000000010"_s, u"0112345689"_s);
  // The two amounts show rounding and sign: 1000.05 becomes 0000001000.05, and -12.3 becomes
  // -000000012.30, where the minus takes one of the ten digit places so the width stays 13.
  row(u"ARBSUM"_s, {{u"NUMTIK"_s, u"0000000010"_s}, {u"KODTN"_s, u"20"_s}, {u"SNIF"_s, u"012"_s},
                    {u"LAKOH"_s, u"00456789"_s}, {u"SIDORI"_s, u"01"_s}, {u"SUMKRN"_s, 1000.05},
                    {u"SUMKRNW"_s, -12.3}, {u"SUMAVBNKW"_s, 0.0}});
  // Both debtors belong to file 10, which has two ARBTIK rows; each must still come out once. The
  // two telephone forms, one with a hyphen and one with leading blanks, are expected unchanged.
  const auto debtor = [&](const QString& num, const QString& name, const QString& tel) {
    row(u"ARBHAIAV"_s, {{u"NUMTIK"_s, u"0000000010"_s}, {u"KODTN"_s, u"30"_s}, {u"SNIF"_s, u"012"_s},
                        {u"LAKOH"_s, u"00456789"_s}, {u"SIDORI"_s, u"01"_s}, {u"NUMHAIAV"_s, num},
                        {u"ZIHOI"_s, u"01"_s}, {u"Id"_s, u"012345678"_s}, {u"Name"_s, name},
                        {u"AREV"_s, u"0"_s}, {u"KTOVET"_s, u"הרצל 12"_s}, {u"CITY"_s, u"חיפה"_s},
                        {u"MIKOD"_s, u"31000"_s}, {u"TEL"_s, tel}});
  };
  debtor(u"01"_s, u"ישראל ישראלי"_s, u"04-8123456"_s);
  debtor(u"02"_s, u"דן (ב)"_s, u"  48123456"_s);
  row(u"ARBKRN"_s, {{u"NUMTIK"_s, u"0000000010"_s}, {u"KODTN"_s, u"40"_s}, {u"SNIF"_s, u"012"_s},
                    {u"LAKOH"_s, u"00456789"_s}, {u"SIDORI"_s, u"01"_s}, {u"TARHOV"_s, QDate(2013, 1, 15)},
                    {u"BANKHOV"_s, u"12"_s}, {u"SNIFHOV"_s, u"600"_s}, {u"HENHOV"_s, u"0123456789"_s},
                    {u"CHECKNUM"_s, u"00001234"_s}, {u"SUMHOV"_s, 500.0}});
  // A remark typed on two lines keeps the record's width.
  row(u"ARBMINHA"_s, {{u"NUMTIK"_s, u"0000000010"_s}, {u"KODTN"_s, u"50"_s}, {u"SNIF"_s, u"012"_s},
                      {u"LAKOH"_s, u"00456789"_s}, {u"SIDORI"_s, u"01"_s}, {u"TAR"_s, QDate(2014, 1, 1)},
                      {u"SOG"_s, u"001"_s}, {u"Teur"_s, u"אזהרה"_s}, {u"HAIAV"_s, u"01"_s},
                      {u"REM"_s, u"שורה א\r\nשורה ב"_s}});
  row(u"ARBTN"_s, {{u"NUMTIK"_s, u"0000000020"_s}, {u"KODTN"_s, u"60"_s}, {u"SNIF"_s, u"012"_s},
                   {u"LAKOH"_s, u"00456789"_s}, {u"SIDORI"_s, u"01"_s}, {u"TAR"_s, QDate(2014, 2, 28)},
                   {u"SOG"_s, u"105"_s}, {u"Teur"_s, u"תשלום"_s}, {u"HAIAV"_s, u"01"_s}, {u"ZCHV"_s, 1.0},
                   {u"KRN"_s, -250.75}, {u"Ribit"_s, 0.01}});
  // SOG is a number in this table, so 5.0 is expected as 0000000005.00, while the ARBMINHA and
  // ARBTN rows hold it as three-character text.
  row(u"ARBTNZC"_s, {{u"NUMTIK"_s, u"0000000020"_s}, {u"KODTN"_s, u"70"_s}, {u"SNIF"_s, u"012"_s},
                     {u"LAKOH"_s, u"00456789"_s}, {u"SIDORI"_s, u"01"_s}, {u"TAR"_s, QDate(2014, 3, 1)},
                     {u"SOG"_s, 5.0}, {u"Teur"_s, u"שכ\"ט"_s}, {u"HAZM"_s, 99.99}});
  context().login.WorkDate = QDate(2014, 3, 5);

  const QString out = path(u"arb.txt"_s);
  const ArbFileResult r = WriteArbFile(arbDb(), mainDb(), QDate(2014, 3, 5), out);

  const QString h30 = head(u"30"_s);
  // Files come in number order although 20 was inserted first. Within a file its 77 lines lead,
  // followed by its details from kind 20 up to 70. In the kind 50 line the remark's CR LF pair has
  // become a single point, giving 13 characters that 37 blanks fill to 50.
  QStringList expected{header(),
                       fileLine(u"0000000010"_s, u"0112345671"_s),
                       fileLine(u"0000000010"_s, u"0112345689"_s),
                       head(u"20"_s) + u"0000001000.05"_s + u"-000000012.30"_s + kNoAmount.repeated(10),
                       h30 + u"01"_s + u"01"_s + u"012345678"_s + u"ילארשי לארשי"_s + blanks(8) + u"0"_s +
                           u"12 לצרה"_s + blanks(13) + u"הפיח"_s + blanks(6) + u"31000"_s + u"04-8123456"_s +
                           u"00000000"_s,
                       h30 + u"02"_s + u"01"_s + u"012345678"_s + u"(ב) ןד"_s + blanks(14) + u"0"_s +
                           u"12 לצרה"_s + blanks(13) + u"הפיח"_s + blanks(6) + u"31000"_s + u"  48123456"_s +
                           u"00000000"_s,
                       head(u"40"_s) + u"20130115"_s + u"12"_s + u"600"_s + u"0123456789"_s + u"00001234"_s +
                           u"0000000500.00"_s,
                       head(u"50"_s) + u"20140101"_s + u"001"_s + u"הרהזא"_s + blanks(15) + u"01"_s +
                           u"ב הרוש.א הרוש"_s + blanks(37),
                       fileLine(u"0000000020"_s, u"0198765432"_s),
                       head(u"60"_s) + u"20140228"_s + u"105"_s + u"םולשת"_s + blanks(15) + u"01"_s +
                           u"0000000001.00"_s + u"-000000250.75"_s + u"0000000000.01"_s + kNoAmount + blanks(50),
                       head(u"70"_s) + u"20140301"_s + u"0000000005.00"_s + kNoAmount + u"ט\"כש"_s + blanks(16) +
                           blanks(2) + kNoAmount + kNoAmount + u"0000000099.99"_s + blanks(50)};
  // The trailer's count includes the header and the trailer itself: eleven lines are listed above,
  // so it says 12.
  expected << u"99"_s + u"00001234"_s + u"0000000012"_s;

  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray got = f.readAll();
  const QByteArray want = fileBytes(expected);
  // Each line takes 202 bytes, 200 of content plus CR LF, and the last line is terminated too.
  EXPECT_EQ(got.size(), 12 * 202);
  // Comparing line by line first names the line that differs; the whole-array check below still
  // catches a missing or extra line.
  if (got != want) {
    const QList<QByteArray> a = got.split('\n'), b = want.split('\n');
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
      EXPECT_EQ(a.at(i), b.at(i)) << "line " << i + 1;
  }
  EXPECT_EQ(got, want);
  EXPECT_EQ(r.lines, 12);
  // Distinct file numbers are counted, not ARBTIK rows: three rows were prepared, but two share
  // number 10.
  EXPECT_EQ(r.files, 2);
}

TEST_F(ArbFileTest, NothingPreparedGivesHeaderAndTrailer) {
  office();
  // These are the lines before encoding: already padded to 200, but still text and without CR LF.
  const QStringList lines = ArbFileLines(arbDb(), mainDb(), QDate(2014, 3, 5));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines.at(0), blanks(200 - header().size()) + header());
  EXPECT_EQ(lines.at(1), blanks(180) + u"99000012340000000002"_s);
}

// A value that cannot be written leaves its prepared file out, named with its number, table and
// field: the only file prepared, nothing is written and a file already at the path is left as
// it was; beside another prepared file, that one is written.
TEST_F(ArbFileTest, AValueThatCannotBeWrittenLeavesOnlyItsFileOut) {
  struct Case {
    const char* name;
    QString table;
    QVariantMap values;
    QStringList named;  // texts the message must hold
  };
  // The key columns shared by the detail tables, pointing at file 10. Each case adds one bad
  // value, so the refusal can be traced to that field.
  const QVariantMap base{{u"NUMTIK"_s, u"0000000010"_s}, {u"KODTN"_s, u"40"_s}, {u"SNIF"_s, u"012"_s},
                         {u"LAKOH"_s, u"00456789"_s}, {u"SIDORI"_s, u"01"_s}};
  const auto with = [&](QVariantMap m, const QString& k, const QVariant& v) {
    m.insert(k, v);
    return m;
  };
  // The amounts sit just past the limits of 13 characters: 1e10 needs eleven digits, and -1e9
  // needs ten where the minus leaves room for nine. The long name has 25 characters against a
  // width of 20, and February has no 31st. The mixed Hebrew and Arabic name is only nine
  // characters long, so its letters and not its length cause the refusal.
  const QList<Case> cases{
      {"ten billion", u"ARBKRN"_s, with(base, u"SUMHOV"_s, 1e10), {u"0000000010"_s, u"ARBKRN"_s, u"SUMHOV"_s}},
      {"minus a billion", u"ARBKRN"_s, with(base, u"SUMHOV"_s, -1e9), {u"ARBKRN"_s, u"SUMHOV"_s}},
      {"name too long", u"ARBHAIAV"_s, with(base, u"Name"_s, u"שם ארוך מאוד מעשרים תווים"_s),
       {u"0000000010"_s, u"ARBHAIAV"_s, u"Name"_s}},
      {"not a date", u"ARBMINHA"_s, with(base, u"TAR"_s, u"31/02/2014"_s), {u"ARBMINHA"_s, u"TAR"_s}},
      // Arabic letters have no DOS byte: refused, never written as "?".
      {"no DOS byte", u"ARBHAIAV"_s, with(base, u"Name"_s, u"עבאס \u0639\u0628\u0627\u0633"_s),
       {u"0000000010"_s, u"ARBHAIAV"_s, u"Name"_s}},
  };
  const QString out = path(u"arb.txt"_s);
  {
    // Known content at the path lets each case prove that a refused run did not truncate or
    // replace the file.
    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous");
  }
  office();
  fileRecord(u"0000000010"_s, u"0112345671"_s);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The table is emptied before and after each case, so a bad value from one case cannot cause
    // the refusal expected in another.
    Database::open(arbDb()).exec(u"DELETE FROM %1"_s.arg(c.table));
    row(c.table, c.values);
    try {
      WriteArbFile(arbDb(), mainDb(), QDate(2014, 3, 5), out);
      // This failure does not end the test, so the remaining cases still run.
      ADD_FAILURE() << "written";
    } catch (const GviaError& e) {
      for (const QString& n : c.named) EXPECT_TRUE(e.description().contains(n)) << e.description().toStdString();
    }
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "previous");
    Database::open(arbDb()).exec(u"DELETE FROM %1"_s.arg(c.table));
  }
  // With a second, writable file prepared, the same bad name must no longer throw: the refusal is
  // returned in the result and the output is replaced.
  fileRecord(u"0000000020"_s, u"0198765432"_s);
  row(u"ARBHAIAV"_s, with(base, u"Name"_s, u"שם ארוך מאוד מעשרים תווים"_s));
  ArbFileResult result;
  try {
    result = WriteArbFile(arbDb(), mainDb(), QDate(2014, 3, 5), out);
  } catch (const GviaError& e) {
    FAIL() << "held every file: " << e.description().toStdString();
  }
  EXPECT_EQ(result.files, 1);
  ASSERT_EQ(result.refused.size(), 1);
  EXPECT_TRUE(result.refused[0].contains(u"תיק 0000000010, טבלה ARBHAIAV"_s)) << result.refused[0].toStdString();
  QFile written(out);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray bytes = written.readAll();
  // The execution-office numbers are plain digits, which keep their order and their own byte
  // values, so they can be searched for in the raw bytes. Each belongs to one file here and shows
  // whether that file was written.
  EXPECT_TRUE(bytes.contains("0198765432")) << bytes.constData();
  EXPECT_FALSE(bytes.contains("0112345671")) << bytes.constData();
  // Without the office's details there is no number for the header and trailer.
  Database::open(arbDb()).exec(u"DELETE FROM ARBBANK"_s);
  EXPECT_THROW(WriteArbFile(arbDb(), mainDb(), QDate(2014, 3, 5), out), GviaError);
}

TEST_F(ArbFileTest, DeletingAPreparedFileTakesItsRowsFromEveryTableAndNoOther) {
  office();
  fileRecord(u"0000000010"_s, u"0112345671"_s);
  fileRecord(u"0000000010"_s, u"0112345689"_s);
  fileRecord(u"0000000020"_s, u"0198765432"_s);
  // One row per file number in each of the other detail tables; ARBTIK is skipped because
  // fileRecord has already filled it.
  for (const QString& t : ArbDetailTables())
    if (t != u"ARBTIK"_s)
      for (const char* n : {"0000000010", "0000000020"})
        row(t, {{u"NUMTIK"_s, QString::fromLatin1(n)}, {u"KODTN"_s, u"00"_s}});
  // The return value counts rows across all tables: two ARBTIK rows for file 10 plus one in each
  // of the six other detail tables. A table added to ArbDetailTables changes this number and the 7
  // below.
  EXPECT_EQ(ArbDeletePrepared(arbDb(), u"0000000010"_s), 2 + 6);
  const Database db = Database::open(arbDb());
  for (const QString& t : ArbDetailTables()) {
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM %1 WHERE NUMTIK = '0000000010'"_s.arg(t)).toInt(), 0) << t.toStdString();
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM %1 WHERE NUMTIK = '0000000020'"_s.arg(t)).toInt(), 1) << t.toStdString();
  }
  // What remains is file 20: one ARBTIK row and six detail rows.
  EXPECT_EQ(ArbDeleteAllPrepared(arbDb()), 7);
  for (const QString& t : ArbDetailTables())
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM %1"_s.arg(t)).toInt(), 0) << t.toStdString();
  // The office's own row is not prepared data and must survive, since the header and trailer of
  // the next file take their number from it.
  EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM ARBBANK"_s).toInt(), 1);
}

}  // namespace
}  // namespace gvia
