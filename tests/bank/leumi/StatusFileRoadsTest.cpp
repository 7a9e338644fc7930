#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <bit>

#include "StagingTables.h"
#include "TestSupport.h"
#include "bank/leumi/StatusFile.h"
#include "bank/leumi/StatusFileSteps.h"
#include "core/data/CellRows.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "revaluation/RevaluationCore.h"

// Each fast road of the status file's build beside the plain one it stands for, over the same
// rows, compared byte for byte: the principal sums summed as they are read against SQLite's own
// SUM, and the lines turned into bytes and looked through for letters with SSE2 against character
// by character. A SQLite of another version or a processor without SSE2 takes the plain road, and
// must get the same file and the same staged rows. (With such a SQLite, or a build without SSE2,
// both sides of a comparison here take the plain road.)

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// A line's DOS bytes with and without the vector instructions, for lines of every length up to
// three vectors and of a whole record, of ASCII characters and letters with now and then a
// character that is neither (just past either end of the letters, a Latin letter, a surrogate)
// at any place.
TEST(StatusFileRoads, ALineHasTheSameBytesWithAndWithoutVectors) {
  const std::array<char16_t, 14> plain{u'a', u'Z', u'0', u' ', u'(', u']', u'"',
                                       0x7F, 0x01, u'א', u'ת', u'ם', u'ש', 0};
  const std::array<char16_t, 6> other{0x80, 0x05CF, 0x05EB, 0x00E9, 0xD83D, 0x20AC};
  QRandomGenerator random(59);
  int plainLines = 0;
  for (int n = 0; n < 3000; ++n) {
    const int length = n < 2800 ? n % 25 : 200;
    QString line;
    for (int i = 0; i < length; ++i) line += QChar(plain[random.bounded(int(plain.size()))]);
    // One line in three has a character of another kind at some place.
    if (length > 0 && n % 3 == 0)
      line[random.bounded(length)] = QChar(other[random.bounded(int(other.size()))]);
    QByteArray fast = "z", slow = "z";
    const bool fastPlain = AppendPlainBankLineBytes(fast, line, true);
    const bool slowPlain = AppendPlainBankLineBytes(slow, line, false);
    ASSERT_EQ(fastPlain, slowPlain) << line.toStdString();
    ASSERT_EQ(fast.toHex().toStdString(), slow.toHex().toStdString()) << line.toStdString();
    plainLines += fastPlain ? 1 : 0;
  }
  EXPECT_GT(plainLines, 1500);  // both kinds of line were met
  EXPECT_LT(plainLines, 2500);
}

// An office with 150 marked bank files whose principal sums have agorot, are negative or Null,
// many to a file and entered out of the order they are summed in (so that a sum taken in
// another order has other bits), and whose names and remarks put Hebrew letters at every place
// of their fields, some beside a sign that is neither ASCII nor a letter.
class StatusFileRoadsTest : public test::BankOffice {
 protected:
  static constexpr int kFiles = 150;
  void SetUp() override {
    test::BankOffice::SetUp();
    test::fillRisingIndex(context().paths.MadadMdbPath, 2018, 2024, 7.3);
    mainSql(u"DELETE FROM SOGPEOLA WHERE SOG_TIK = '77'"_s);
    mainSql(
        u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES"
        " ('77','201','פתיחה','',''), ('77','160','פסק דין','',''), ('77','300','שכ\"ט','ח','s1'),"
        " ('77','400','תשלום','ז','ts')"_s);
    mainSql(
        u"INSERT INTO ADV_00 (SAPAK_NUM, SAPAK_NAME, PROG_NAME, TEL, FAX, VERSION) VALUES"
        " ('12345','כהן (2) ושות','גביה','03-5551234',NULL,'3')"_s);
    const Database db = Database::open(mainDb());
    Transaction tx(db);
    const QString letters = u"אבגדהוזחטיכלמנסעפצקרשת"_s;
    for (int i = 0; i < kFiles; ++i) {
      const QString tik = QString::number(1000 + i).rightJustified(6, u'0');
      // A remark whose letters begin at every place of its field, after digits and blanks.
      const QString rem =
          QString(i % 40, u'7') + letters.mid(i % 20, 1 + i % 9) + (i % 11 == 0 ? u" \u00b0"_s : u""_s);
      db.exec(
          u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp, REM, Simon1, Simon2) VALUES (?, '77', ?, ?, '1', 'X')"_s,
          {tik, u"01"_s + QString::number(i).rightJustified(8, u'0'), rem});
      db.exec(
          u"INSERT INTO BANK_11 (TIKNUM, NUMTIK, TIKSIDORI, SNIF_CODE, NAME_NETVA) VALUES (?, ?, '001', ?, ?)"_s,
          {tik, QString::number(2000000 + 7 * i), QString::number(i % 900), letters.mid(i % 15, 6)});
      // Now and then a field whose one letter is its first byte (a name of 20 with the letter last,
      // turned round) or its last (a city of one letter, blanks on its left).
      db.exec(
          u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME, Id, CITY) VALUES (?, '01', ?, ?, '12345678', ?)"_s,
          {tik, i % 6 == 1 ? QString(18, u'x') : QString(i % 13, u'x') + letters.mid(i % 7, 4),
           i % 6 == 1 ? u"ת"_s : letters.right(1 + i % 5), i % 4 == 0 ? u"ב"_s : u"חיפה"_s});
      // Up to 30 sums, numbered against the order they are entered in.
      const int sums = i % 31;
      for (int k = 0; k < sums; ++k) {
        const int numInTik = sums - k;
        QVariant schom = 0.1 * (k + 1) + 0.01 * i;  // agorot that no double holds exactly
        if (k % 7 == 3) schom = -12.34 - k;
        if (k % 11 == 5) schom = QVariant();
        if (i % 5 == 0) schom = 100 * (k + 1);  // whole sums
        db.exec(u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SCHOM, TARKEREN) VALUES (?, ?, ?, ?)"_s,
                {tik, QString::number(numInTik).rightJustified(2, u'0'), schom,
                 QDate(2020, 1, 1).addDays(37 * k + i)});
      }
      db.exec(
          u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, HiavNum, SIPOR) VALUES"
          " (?, '00001', '201', '2020-02-03', ?, '01', NULL), (?, '00002', '300', '2022-07-01', ?, '01', ?),"
          " (?, '00003', '400', '2023-01-10', ?, '01', NULL)"_s,
          {tik, 1500.55 + i, tik, 1170.1 * (i % 3), letters.mid(i % 10, 3), tik, -250.35 - i});
    }
    tx.commit();
  }

  // Builds the file by the roads given: its bytes, and every staged row of every kind, each value
  // as its storage class and its bytes as stored.
  std::pair<QByteArray, QStringList> build(StatusBuildRoads roads) {
    const QString out = path(u"status.txt"_s);
    RevaluationRun run;
    BuildStatusFile(mainDb(), context().paths.AdvBankMdbPath, out, QDate(2024, 5, 1), run, {}, roads);
    QFile f(out);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList staged;
    const Database adv = Database::open(context().paths.AdvBankMdbPath);
    for (const BankOutLayout& l : StatusLayouts()) {
      QStringList values;
      for (const BankOutField& f : l.fields)
        values << u"typeof(\"%1\") || ':' || hex(\"%1\")"_s.arg(f.column);
      const Recordset rows = adv.query(
          u"SELECT '%1|' || %2 FROM %1 ORDER BY rowid"_s.arg(l.table, values.join(u" || '|' || "_s)));
      for (const QVariantList& row : rows.rows()) staged << row.value(0).toString();
    }
    return {f.readAll(), staged};
  }
};

// Each file's total of its principal sums, read both ways: the same kind (whole or not) and the
// same bits, for the files of a scope read whole and of one read file by file. Two more files:
// one whose sums are texts (SUM takes the number each begins with, none when it begins with
// none), one whose sums are all Null.
TEST_F(StatusFileRoadsTest, TheSumsAsReadAreSQLitesOwnToTheBit) {
  allowInData(test::DataRule::MoneyForm, "principal sums kept as text, which both readings must take alike");
  const Database db = Database::open(mainDb());
  mainSql(
      u"INSERT INTO TIKIM (TikNum, Sog_Tik, Simon2) VALUES ('000998', '77', 'X'), ('000999', '77', 'X')"_s);
  mainSql(
      u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SCHOM) VALUES ('000998', '01', '12.5 ש\"ח'),"
      " ('000998', '02', 0.1), ('000998', '03', 'סכום'), ('000998', '04', -0.2),"
      " ('000999', '01', NULL), ('000999', '02', NULL)"_s);
  for (const QString& scope : {u"SELECT TikNum AS K FROM TIKIM WHERE Simon2 = 'X'"_s,
                               u"SELECT TikNum AS K FROM TIKIM WHERE TikNum < '001040'"_s}) {
    SCOPED_TRACE(scope.toStdString());
    const statusfile::FileSources asRead = statusfile::ReadFileSources(db, scope, {}, true);
    const statusfile::FileSources bySqlite = statusfile::ReadFileSources(db, scope, {}, false);
    ASSERT_EQ(asRead.order.size(), bySqlite.order.size());
    int whole = 0, fractions = 0;
    for (std::size_t i = 0; i < asRead.order.size(); ++i) {
      const QString& number = asRead.order[i].number;
      ASSERT_EQ(number, bySqlite.order[i].number);
      const auto total = [&](const statusfile::FileSources& s) {
        const Cell c = s.totals.at(s.find(number)->total, 0);
        return c.kind == Cell::Kind::Integer ? u"whole "_s + QString::number(c.integer)
               : c.kind == Cell::Kind::Real ? u"real "_s + QString::number(std::bit_cast<quint64>(c.real), 16)
                                            : u"other "_s + c.toString();
      };
      EXPECT_EQ(total(asRead).toStdString(), total(bySqlite).toStdString()) << number.toStdString();
      (total(bySqlite).startsWith(u"whole"_s) ? whole : fractions) += 1;
    }
    EXPECT_GT(whole, 0);
    EXPECT_GT(fractions, 0);
  }
}

// The first line where two files differ, with both lines' bytes; empty when they are the same.
std::string firstDifference(const QByteArray& a, const QByteArray& b) {
  const QList<QByteArray> x = a.split('\n'), y = b.split('\n');
  for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i)
    if (x.value(i) != y.value(i))
      return "line " + std::to_string(i + 1) + ": " + x.value(i).toHex().toStdString() + " against " +
             y.value(i).toHex().toStdString();
  return {};
}

// The whole build by each road and by the plain ones together: the file and the staged rows the
// same, byte for byte, as the fast roads give them.
TEST_F(StatusFileRoadsTest, EveryRoadGivesTheSameFileAndStagedRows) {
  const auto [file, staged] = build({});
  ASSERT_GT(file.size(), 150 * 5 * 202);
  ASSERT_GT(staged.size(), 150 * 5);
  for (const StatusBuildRoads roads : {StatusBuildRoads{.sumsAsRead = false, .vectors = true},
                                       StatusBuildRoads{.sumsAsRead = true, .vectors = false},
                                       StatusBuildRoads{.sumsAsRead = false, .vectors = false}}) {
    SCOPED_TRACE(std::string("sums as read ") + (roads.sumsAsRead ? "yes" : "no") + ", vectors " +
                 (roads.vectors ? "yes" : "no"));
    const auto [otherFile, otherStaged] = build(roads);
    EXPECT_EQ(firstDifference(otherFile, file), "");
    ASSERT_EQ(otherStaged.size(), staged.size());
    for (qsizetype i = 0; i < staged.size(); ++i)
      ASSERT_EQ(otherStaged[i].toStdString(), staged[i].toStdString());
  }
}

}  // namespace
}  // namespace gvia
