#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <rapidcheck.h>
#include <sys/stat.h>

#include "BankSenderCases.h"
#include "HapoalimFixture.h"
#include "SecondWorkstation.h"
#include "bank/hapoalim/BplDatabase.h"
#include "bank/hapoalim/HapoalimCodes.h"
#include "bank/hapoalim/HapoalimGather.h"
#include "bank/hapoalim/HapoalimSend.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/errors/GviaError.h"
#include "core/files/FileSystem.h"
#include "core/secrets/SecretStore.h"
#include "core/text/TextHelpers.h"
#include "core/text/HebrewText.h"
#include "files/FileMoves.h"
#include "schema/builders/KontTables.h"
#include "schema/builders/TableBuilder.h"
#include "revaluation/FileDebt.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;
using test::HapoalimOffice;
using test::record300;

TEST(HapoalimCodes, TranslationTables) {
  struct Case {
    const char* name;
    QString got, expected;
  };
  const Case cases[] = {
      {"status 1 is closed", TergumStatus(1), u"10"_s},
      {"status 7 is other", TergumStatus(7), u"09"_s},
      {"status 8 is unknown", TergumStatus(8), {}},
      {"status -1 is unknown", TergumStatus(-1), {}},
      {"action 043 crosses to 042", TergumPeola(u"043"_s), u"042"_s},
      {"action 042 crosses to 060", TergumPeola(u"042"_s), u"060"_s},
      {"action 021 is the filing", TergumPeola(u"021"_s), u"008"_s},
      {"action 100 has no counterpart", TergumPeola(u"100"_s), u"049"_s},
      {"empty action", TergumPeola({}), u"049"_s},
      {"codes compare as text", TergumPeola(u"9"_s), u"049"_s},
      {"movement 086 is expenses", TergumTnuaKaspet(u"086"_s), u"020"_s},
      {"movement 020", TergumTnuaKaspet(u"020"_s), u"018"_s},
      {"082 is no movement", TergumTnuaKaspet(u"082"_s), {}},
      {"an unlisted payment goes as a payment", TergumTnuaKaspetOf(u"088"_s, u"ts"_s), u"001"_s},
      {"an unlisted attorney fee", TergumTnuaKaspetOf(u"029"_s, u"s2"_s), u"011"_s},
      {"an unlisted expense", TergumTnuaKaspetOf(u"099"_s, u"hz"_s), u"020"_s},
      {"a listed code keeps its own", TergumTnuaKaspetOf(u"085"_s, u"ts"_s), u"002"_s},
      {"no class, no movement", TergumTnuaKaspetOf(u"092"_s, u"tah"_s), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(HapoalimLayout, FileNamesAndAmountForm) {
  EXPECT_EQ(hapTextFileName(1, 123), u"hb001123.txt"_s);
  EXPECT_EQ(hapArchiveName(1, 123), u"hb001123.zip"_s);
  EXPECT_EQ(hapTextFileName(7, 12345), u"hb00712345.txt"_s);
  // Offices of 1,000 and over keep their whole number in the archive's name.
  EXPECT_EQ(hapArchiveName(7, 12345), u"hb00712345.zip"_s);
  EXPECT_NE(hapArchiveName(7, 1234), hapArchiveName(7, 1235));

  struct Case {
    double value;
    const char* sign;
    const char* digits;
  };
  for (const Case& c : {Case{1234.5, " ", "123450"}, Case{99.999, " ", "10000"}, Case{0, " ", "0"},
                        Case{-1250, "-", "125000"}, Case{-0.004, " ", "0"}, Case{250.5, " ", "25050"}}) {
    EXPECT_EQ(hapAmountSign(c.value), QString::fromLatin1(c.sign)) << c.value;
    EXPECT_EQ(hapAmountDigits(c.value), QString::fromLatin1(c.digits)) << c.value;
  }
}

// A debtor record (10002) of file 000020 with the given name, address and city; its NAME
// stands at 54-79, ADDRESS at 80-97, CITY at 98-109, the record ends at 124.
QByteArray debtorLine(const QString& name, const QString& address, const QString& city,
                      const QString& id = u"012345678"_s) {
  const HapSender s{u"00123"_s, u"01234"_s, u"123456789"_s, u"07"_s};
  return hapRecordLine(hapStagingRecord(u"HIAVIM"_s), s,
                       {u"00123"_s, u"01234"_s, u"10002"_s, QVariant(), u"000020"_s, u"01"_s, id, u"01"_s, name,
                        address, city, u"12345"_s, u"1"_s, u"1"_s, u"00"_s, u"0"_s, u"ז"_s, u"1970"_s});
}

TEST(HapoalimLayout, HebrewTextsAreCutAsTypedAndReadBackWithTheirNumbers) {
  // 36 characters for a field of 26: the field holds the first 26, turned round as a whole
  // while the number keeps its order, so the bank's reader gets the beginning back.
  const QString name = u"ישראל 12 בן אברהם יצחק הכהן מירושלים"_s;
  const QByteArray line = debtorLine(name, u"הרצל 124"_s, u"באר שבע"_s);
  ASSERT_EQ(line.size(), 300);
  EXPECT_EQ(DosVisualToWinLogical(line.mid(53, 26)), name.left(26));
  EXPECT_EQ(line.mid(53, 26),
            QByteArray("\x84\x8B\x84 \x97\x87\x96\x89 \x8D\x84\x98\x81\x80 \x8F\x81 12 \x8C\x80\x98\x99\x89"));
  // A short text gets blanks on its left; its number reads as typed, not "421".
  EXPECT_EQ(line.mid(79, 18), QByteArray(10, ' ') + "124 \x8C\x96\x98\x84");
  EXPECT_EQ(line.mid(97, 12), QByteArray(5, ' ') + "\x92\x81\x99 \x98\x80\x81");
  EXPECT_EQ(line.mid(109, 15), QByteArray("12345" "1" "1" "00" "0" "\x86" "1970"));
  // A character the file cannot hold that lies beyond the cut stops nothing.
  EXPECT_EQ(debtorLine(QString(26, u'א') + u"é"_s, {}, {}).mid(53, 26), QByteArray(26, '\x80'));

  // A character without a byte of its own is refused, naming the table and the field, in a
  // Hebrew field and in a plain one alike; the euro sign's byte would come back as an alef.
  struct Refused {
    const char* why;
    QString name, address, city, id;
    const char* field;
  };
  const Refused refused[] = {
      {"Latin letter with an accent", u"André כהן"_s, {}, {}, u"1"_s, "NAME"},
      {"Arabic letters", {}, {}, u"القدس"_s, u"1"_s, "CITY"},
      {"euro sign", {}, u"הרצל €5"_s, {}, u"1"_s, "ADDRESS"},
      {"plain field", {}, {}, {}, u"12é"_s, "ID"},
  };
  for (const Refused& c : refused) {
    try {
      debtorLine(c.name, c.address, c.city, c.id);
      ADD_FAILURE() << c.why << ": not refused";
    } catch (const GviaError& e) {
      EXPECT_TRUE(e.description().startsWith(u"טבלה HIAVIM, השדה "_s + QString::fromLatin1(c.field)))
          << c.why << ": " << e.description().toStdString();
      EXPECT_TRUE(e.description().contains(u"שאינם ניתנים לכתיבה בקובץ"_s)) << c.why;
    }
  }
}

class HapoalimTest : public HapoalimOffice {
 protected:
  void SetUp() override {
    HapoalimOffice::SetUp();
    bpl_ = bplMdbPath();
    OpenBplDatabase(bpl_);
    QDir().mkpath(path(u"dest"_s));
  }
  HapGatherResult gather() {
    RebuildStagingTables(bpl_);
    HapSender s = sender();
    return GatherBankHapFiles({mainDb(), bpl_, u"000777"_s, s, workDate(), rates().get(), {}, {}});
  }
  HapSendRequest request() {
    HapSendRequest r;
    r.mainPath = mainDb();
    r.bplPath = bpl_;
    r.archiveFolder = bnkHapFolder();
    r.sender = sender();
    r.seduri = u"001"_s;
    r.lakohNum = u"000777"_s;
    r.delta = false;
    r.destFolder = path(u"dest"_s);
    r.workDate = workDate();
    r.now = QDateTime(QDate(2014, 3, 12), QTime(9, 5));
    r.rates = rates();
    return r;
  }
  // A mail file written from the mail layout: every line type the send looks at.
  QString writeMail(const QString& name) {
    const QString file = path(name);
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("START 01234001\r\n");
    f.write(mailLine01() + "\r\n");
    f.write("123401" "0199999999" "another client's file\r\n");
    // Notices: event 1450 naming the client's file in 26-35; a zero number; another event.
    f.write("145020" "ABCDEFGHIJKLMNOPQRS" "0112345678" "\x80\x81\r\n");
    f.write("145020" "0112345678" "XXXXXXXXX" "0000000000" "\r\n");
    f.write("145120" "ABCDEFGHIJKLMNOPQRS" "0112345678" "\r\n");
    f.write("END\r\n");
    return file;
  }
  static QByteArray mailLine01() {
    // 256 characters: the event, the type, the client's file, then Hebrew and filler.
    QByteArray line = "1234" "07" "0112345678" "\x8E\x85\x8C\x99 (A)";
    return line + QByteArray(256 - line.size(), 'x');
  }
  QByteArray expectedMailLines() const {
    QByteArray out;
    QByteArray first = QByteArray("00123" "01234" "07" "007") + QByteArray(15, '0') + mailLine01().mid(6);
    EXPECT_EQ(first.size(), 280);
    out += first + QByteArray(20, ' ') + "\r\n";
    QByteArray notice = QByteArray("00123" "01234" "07" "020") + QByteArray(15, '0') +
                        QByteArray("ABCDEFGHIJKLMNOPQRS" "0112345678" "\x80\x81");
    out += notice + QByteArray(300 - notice.size(), ' ') + "\r\n";
    return out;
  }
  // The whole data file of the fixture's send of run 1123: header, records, mail lines, trailer.
  QByteArray expectedSentFile() const {
    const QByteArray header = record300(QByteArray("00123" "01234" "10000" "123456789") + QByteArray(16, '0') +
                                            "20140312" "0905" "0000001" "2",
                                        60);
    const QByteArray trailer = QByteArray("00123" "01234" "50999" "123456789") + QByteArray(16, '9') +
                               "000000015" "000000002" "\r\n";
    return header + expectedRecords() + expectedMailLines() + trailer;
  }
  int sendsRows() { return Database::open(bpl_).scalar(u"SELECT COUNT(*) FROM SENDS"_s).toInt(); }
  QByteArray unzip(const QString& archive, const QString& member) {
    QProcess p;
    p.start(u"unzip"_s, {u"-p"_s, archive, member});
    p.waitForFinished(30000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
  }

  QString bpl_;
};

TEST_F(HapoalimTest, RegisterLookupsAreBoundAndOnlyTheClients) {
  EXPECT_EQ(GetHiavId(mainDb(), u"000020"_s, u"01"_s), u"876543219"_s) << "ten digits, the first a zero: its nine";
  EXPECT_EQ(GetHiavId(mainDb(), u"000020"_s, u"09"_s), u"0"_s);
  EXPECT_EQ(GetHiavId(mainDb(), u"000020"_s, u"02"_s), u"0"_s) << "a debtor without an identity number";
  ClientFileLookup lookup(mainDb(), u"000777"_s);
  EXPECT_TRUE(lookup.TikHozlpToLakohBank(u"0112345678"_s));
  EXPECT_FALSE(lookup.TikHozlpToLakohBank(u"0199999999"_s)) << "another client's file";
  EXPECT_FALSE(lookup.TikHozlpToLakohBank(u"x' OR '1'='1"_s));
}

// Judgment files of every kind, 02 to 06, go as kind 2, fixed sums as 4 and mortgages as 3;
// a file of a type the bank's kinds do not hold (a bank file, a general file) is not sent, and
// the send's report names it.
TEST_F(HapoalimTest, EachFileTypeGoesUnderTheBanksKind) {
  for (const char* file : {"000050:03", "000060:04", "000070:07", "000080:08", "000055:05", "000056:06",
                           "000090:09", "000091:77"})
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES (?, ?, '000777')"_s,
            {QString::fromLatin1(file).left(6), QString::fromLatin1(file).right(2)});
  const HapGatherResult result = gather();
  EXPECT_EQ(Database::open(bpl_)
                .scalar(u"SELECT group_concat(MISRAD_TIK || ':' || SOG_TIK, ' ')"
                        " FROM (SELECT * FROM TIKIM ORDER BY MISRAD_TIK)"_s)
                .toString(),
            u"000010:1 000020:2 000030:2 000050:2 000055:2 000056:2 000060:2 000070:4 000080:3"_s);
  EXPECT_EQ(result.leftOut, QStringList({u"תיק 000090 (סוג 09)"_s, u"תיק 000091 (סוג 77)"_s}));
}

// Every payment of a file reaches the bank, whatever its code: the office's own payment codes
// (088 to 091) count as payments by their class, as the file card counts them.
TEST_F(HapoalimTest, EveryPaymentOfAFileReachesTheBankWhateverItsCode) {
  const auto payments = [this] {
    return Database::open(bpl_)
        .scalar(u"SELECT COUNT(*) FROM TNUOT_KASPEOT WHERE CODE_TNUA = '001'"_s)
        .toInt();
  };
  mainSql(
      u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES ('01', '088', 'תשלום בשיק', "
      u"'ז', 'ts'),"
      " ('01', '091', 'תשלום בלשכה', 'ז', 'ts')"_s);
  gather();
  const int before = payments();
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) VALUES"
      " ('000020', '00011', '088', '01', '2014-02-01', 1000), ('000020', '00012', '091', '01', '2014-02-02', 500)"_s);
  gather();
  EXPECT_EQ(payments(), before + 2);
}

// The court file goes as its number then its year's last two digits, as the other banks take it,
// however the year was stored: in four digits, in two, in one (older data), with a blank after it.
TEST_F(HapoalimTest, ACourtFileGoesWithItsYearsLastTwoDigits) {
  struct Case {
    const char* year;
    const char* sent;
  };
  for (const Case& c : {Case{"2009", "1234509"}, Case{"09", "1234509"}, Case{"5", "1234505"},
                        Case{"2009 ", "1234509"}}) {
    SCOPED_TRACE(c.year);
    mainSql(u"UPDATE PSKDIN SET Year = ? WHERE TikNum = '000020'"_s, {QString::fromLatin1(c.year)});
    gather();
    EXPECT_EQ(Database::open(bpl_).scalar(u"SELECT TIK_BET_MISH FROM TIKIM WHERE MISRAD_TIK = '000020'"_s).toString(),
              QString::fromLatin1(c.sent));
  }
}

// A fixed-sum principal by a bank table keeps its table in TAVLAMAT, where the fixed-sum window
// writes it: the client is sent, the table by its Execution Office code, the sum revalued by it.
TEST_F(HapoalimTest, AFixedSumPrincipalsBankTableIsReadWhereItIsStored) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES ('000070', '07', '000777')"_s);
  mainSql(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SOGKRN, SCHOM, KERENDATE, SHITAHISH, JOINMONTHS, TAVLAMAT)"
          " VALUES ('000070', '01', '01', 800, '2013-01-01', '2', '3', '05')"_s);
  gather();
  const Recordset k = Database::open(bpl_).query(
      u"SELECT CODE_HISH, SHITAT_HISH, SCHOM_MESHORAKH FROM KRANOT WHERE MISRAD_TIK = '000070'"_s);
  ASSERT_EQ(k.recordCount(), 1);
  EXPECT_EQ(k.text(u"CODE_HISH"_s), u"2"_s);
  EXPECT_EQ(k.text(u"SHITAT_HISH"_s).toInt(), 12);
  EXPECT_EQ(k.text(u"SCHOM_MESHORAKH"_s).toLongLong(), std::llround(bankTable(800, QDate(2013, 1, 1)) * 100));
}

// A principal by court interest goes to the bank revalued as the file card revalues it: a
// judgment file's up to its judgment date by linked interest and by arrears interest after it,
// a fixed-sum file's and a mortgage deed's by arrears interest throughout. An attorney-fee
// principal (kind 03) goes with its VAT, booked and revalued, as the card counts it.
TEST_F(HapoalimTest, ACourtInterestPrincipalIsSentRevaluedAsTheFileCardRevaluesIt) {
  // The card and the gathering read the same tables: linked interest of 2 % and arrears of 6 %.
  test::fillRisingIndex(context().paths.MadadMdbPath, 2010, 2014, 12, 6);
  context().login.WorkDate = workDate();
  Database::open(context().paths.MainMdbPath).exec(QStringLiteral("UPDATE KVOIEM SET Maam = 17"));
  struct Case {
    const char* tik;
    const char* sog;
    const char* principal;
  };
  const Case cases[] = {
      {"000053", "03", "INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV)"
                       " VALUES (?, '01', '01', 1000, '2011-03-01', 0)"},
      {"000064", "04", "INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV)"
                       " VALUES (?, '01', '01', 1000, '2011-03-01', 0)"},
      {"000065", "02", "INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV)"
                       " VALUES (?, '01', '03', 1000, '2011-03-01', 0)"},
      {"000077", "07", "INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SOGKRN, SCHOM, KERENDATE, SHITAHISH)"
                       " VALUES (?, '01', '01', 1000, '2011-03-01', '0')"},
      {"000088", "08", "INSERT INTO MESHKNT (TIKNUM, SHTAR_K, SHTAR_DT, SHTAR_HOV, SHITATHISHOV)"
                       " VALUES (?, 1, '2011-03-01', 1000, 0)"},
      // Judgment kinds 05 and 06 go like 02 to 04; a principal without a stored method, or with a
      // blank one, is revalued by court interest as the card revalues it.
      {"000055", "05", "INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV)"
                       " VALUES (?, '01', '01', 1000, '2011-03-01', NULL)"},
      {"000056", "06", "INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV)"
                       " VALUES (?, '01', '01', 1000, '2011-03-01', ' ')"},
      {"000057", "03", "INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV)"
                       " VALUES (?, '01', '01', 1000, '2011-03-01', NULL)"},
  };
  for (const Case& c : cases) {
    const QString tik = QString::fromLatin1(c.tik);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES (?, ?, '000777')"_s,
            {tik, QString::fromLatin1(c.sog)});
    mainSql(u"INSERT INTO PSKDIN (TikNum, TARPSK) VALUES (?, '2012-06-01')"_s, {tik});
    mainSql(QString::fromLatin1(c.principal), {tik});
  }
  RebuildStagingTables(bpl_);
  const std::shared_ptr<const RateBook> current = RateBook::Current();
  GatherBankHapFiles({mainDb(), bpl_, u"000777"_s, sender(), workDate(), current.get(), {}, {}});
  for (const Case& c : cases) {
    const QString tik = QString::fromLatin1(c.tik);
    const PrincipalDebt card =
        ReadPrincipalDebt(mainDb(), tik, QString::fromLatin1(c.sog), true, JudgmentDateOf(mainDb(), tik));
    ASSERT_EQ(card.rows.size(), 1) << c.sog;
    EXPECT_GT(card.rows.first().today, 1000.0) << c.sog;
    const Recordset sent = Database::open(bpl_).query(
        u"SELECT SCHOM, SCHOM_MESHORAKH, CODE_HISH, SHITAT_HISH FROM KRANOT WHERE MISRAD_TIK = ?"_s, {tik});
    ASSERT_EQ(sent.recordCount(), 1) << "file " << c.tik;
    EXPECT_EQ(sent.text(u"CODE_HISH"_s) + u'/' + sent.text(u"SHITAT_HISH"_s), u"3/000"_s) << "file " << c.tik;
    EXPECT_EQ(sent.text(u"SCHOM"_s).toLongLong(), std::llround(card.rows.first().nominal * 100)) << "file " << c.tik;
    EXPECT_EQ(sent.text(u"SCHOM_MESHORAKH"_s).toLongLong(), std::llround(card.rows.first().today * 100))
        << "file " << c.tik;
  }
}

// A principal, a cheque and a payment without a date cannot grow: each goes revalued at its sum,
// as the file card holds it (a revalued 0 told the bank the debt was worth nothing).
TEST_F(HapoalimTest, ASumWithoutADateGoesRevaluedAtItsSumAsTheCardHoldsIt) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES ('000091', '03', '000777'), ('000092', '01', '000777')"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, SHITATHISHOV) VALUES ('000091', '01', '01', 1000, 0)"_s);
  mainSql(u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SHTARNUM, SCHOM) VALUES ('000092', '01', '77', 300)"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom) VALUES ('000091', '00001', '080', 250.5)"_s);
  gather();
  for (const auto& [tik, sog] : {std::pair{u"000091"_s, u"03"_s}, std::pair{u"000092"_s, u"01"_s}}) {
    const PrincipalDebt card = ReadPrincipalDebt(mainDb(), tik, sog, true, JudgmentDateOf(mainDb(), tik));
    ASSERT_EQ(card.rows.size(), 1);
    const Recordset sent =
        Database::open(bpl_).query(u"SELECT SCHOM, SCHOM_MESHORAKH FROM KRANOT WHERE MISRAD_TIK = ?"_s, {tik});
    ASSERT_EQ(sent.recordCount(), 1) << tik.toStdString();
    EXPECT_EQ(sent.text(u"SCHOM_MESHORAKH"_s).toLongLong(), std::llround(card.rows.first().today * 100))
        << tik.toStdString();
    EXPECT_EQ(sent.text(u"SCHOM_MESHORAKH"_s), sent.text(u"SCHOM"_s)) << tik.toStdString();
  }
  const Recordset movement =
      Database::open(bpl_).query(u"SELECT SCHOM, SCHOM_MESHORAKH FROM TNUOT_KASPEOT WHERE MISRAD_TIK = '000091'"_s);
  ASSERT_EQ(movement.recordCount(), 1);
  EXPECT_EQ(movement.text(u"SCHOM_MESHORAKH"_s).toLongLong(), 25050);
}

// A sum revalued over days the rate tables do not cover goes to the bank without their interest:
// the send names each such file and span, by court interest and by a bank table alike, and a
// file whose days are all covered is not named.
TEST_F(HapoalimTest, DaysWithoutARateAreNamedWithTheirFile) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES ('000091', '03', '000777'),"
          " ('000092', '03', '000777'), ('000093', '03', '000777')"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV, TAVLARIB, JoinMonths)"
          " VALUES ('000091', '01', '01', 1000, '2010-06-01', 0, NULL, NULL),"
          " ('000092', '01', '01', 1000, '2010-06-01', 2, '05', '1'),"
          " ('000093', '01', '01', 1000, '2013-06-01', 0, NULL, NULL)"_s);
  const HapGatherResult result = gather();
  const QString all = result.revaluationWarnings.join(u'\n');
  auto named = [&](const QString& tik) {
    QStringList lines;
    for (const QString& w : result.revaluationWarnings)
      if (w.startsWith(u"תיק "_s + tik)) lines << w;
    return lines;
  };
  ASSERT_EQ(named(u"000091"_s).size(), 1) << all.toStdString();
  EXPECT_TRUE(named(u"000091"_s).first().contains(u"הריבית הפסוקה"_s)) << all.toStdString();
  EXPECT_TRUE(named(u"000091"_s).first().contains(u"01/06/2010"_s)) << all.toStdString();
  ASSERT_EQ(named(u"000092"_s).size(), 1) << all.toStdString();
  EXPECT_TRUE(named(u"000092"_s).first().contains(u"של הבנק 05"_s)) << all.toStdString();
  EXPECT_TRUE(named(u"000093"_s).isEmpty()) << all.toStdString();
}

// The running number must be above the last one sent: the same number or a lower one is
// refused, naming the next free one.
TEST_F(HapoalimTest, ARunningNumberAlreadySentIsRefused) {
  AdvInfo stored;
  stored.exists = true;
  stored.sealedPass = u"sealed"_s;
  stored.seduriNum = u"005"_s;
  const struct {
    const char* seduri;
    QString problem;
  } cases[] = {
      {"004", u"מס' רץ 004 כבר נשלח. המספר הבא לשליחה הוא 006."_s},
      {"005", u"מס' רץ 005 כבר נשלח. המספר הבא לשליחה הוא 006."_s},
      {"006", QString()},
      {"000", u"מס' רץ לשליחה הוא מספר בין 001 ל-999."_s},
      {"1000", u"מס' רץ לשליחה הוא מספר בין 001 ל-999."_s},
  };
  HapSendRequest r = request();
  for (const auto& c : cases) {
    r.seduri = QString::fromLatin1(c.seduri);
    EXPECT_EQ(hapSendProblem(r, stored), c.problem) << c.seduri;
  }
}

TEST_F(HapoalimTest, DataFileMatchesTheLayoutByteForByte) {
  gather();
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  const int records =
      FillPnemiTablesToTxtFile(bpl_, sender(), {u"20140307"_s, u"0905"_s, u"12"_s, u"1"_s}, out).records;
  const QByteArray header = record300(QByteArray("00123" "01234" "10000" "123456789") + QByteArray(16, '0') +
                                          "20140307" "0905" "0000012" "1",
                                      60);
  EXPECT_EQ(records, 15);
  const QByteArray expected = header + expectedRecords();
  const QList<QByteArray> got = out.data().split('\n');
  const QList<QByteArray> want = expected.split('\n');
  ASSERT_EQ(got.size(), want.size());
  for (int i = 0; i < want.size(); ++i) EXPECT_EQ(got[i].toStdString(), want[i].toStdString()) << "line " << i + 1;
  // The staging tables never hold the secret.
  EXPECT_EQ(Database::open(bpl_).scalar(u"SELECT COUNT(*) FROM HIAVIM WHERE ADV_PASS IS NOT NULL"_s).toInt(), 0);
}

TEST_F(HapoalimTest, MailLinesOfTheClientAreAppendedWithThePrefix) {
  const QString mail = writeMail(u"01234001.H01"_s);
  ClientFileLookup lookup(mainDb(), u"000777"_s);
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  const int lines = FillHakFileToTxtFile(
      mail, sender(), [&](const QString& n) { return lookup.TikHozlpToLakohBank(n); }, out);
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(out.data(), expectedMailLines());
  EXPECT_EQ(hapTrailerLine(sender(), 14, 2), QByteArray("00123" "01234" "50999" "123456789") +
                                                  QByteArray(16, '9') + "000000014" "000000002");
}

// What the bank's codes cannot carry leaves out its file alone, named with the debt or the
// date; the client's other files are gathered.
TEST_F(HapoalimTest, DebtsTheBankCannotCarryAreRefusedWithTheirFiles) {
  struct Case {
    const char* name;
    QString sql;
    const char* says;
  };
  const Case cases[] = {
      {"method 3", u"UPDATE KRANOT SET SHITATHISHOV = 3 WHERE NUMINTIK = '01'"_s,
       "תיק 000020, קרן 01: שיטת חישוב 3"},
      {"months 0", u"UPDATE KRANOT SET JoinMonths = '0' WHERE NUMINTIK = '02'"_s, "תיק 000020, קרן 02"},
      {"months empty", u"UPDATE KRANOT SET JoinMonths = NULL WHERE NUMINTIK = '02'"_s, "מספר חודשים"},
      {"bank table without an office number", u"UPDATE TAVLATBANK SET CODEHOZLP = NULL"_s, "\"05\""},
      {"a thousand movements of one date",
       u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)"
       " INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom)"
       " SELECT '000020', printf('%05d', 10 + i), '080', '2014-03-07', 1 FROM n"_s,
       "תיק 000020: יותר מ-999 תנועות כספיות בתאריך 07/03/2014"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"SAVEPOINT c"_s);
    mainSql(c.sql);
    const HapGatherResult result = gather();
    ASSERT_EQ(result.refused.size(), 1);
    EXPECT_TRUE(result.refused[0].contains(QString::fromUtf8(c.says))) << result.refused[0].toStdString();
    const Database bpl = Database::open(bpl_);
    EXPECT_EQ(bpl.scalar(u"SELECT group_concat(MISRAD_TIK) FROM (SELECT MISRAD_TIK FROM TIKIM ORDER BY 1)"_s)
                  .toString(),
              u"000010,000030"_s);
    for (const HapRecord& record : hapStagingRecords())
      EXPECT_EQ(
          bpl.scalar(u"SELECT COUNT(*) FROM %1 WHERE MISRAD_TIK = '000020'"_s.arg(record.table)).toInt(), 0)
          << record.table.toStdString();
    mainSql(u"ROLLBACK TO c"_s);
    mainSql(u"RELEASE c"_s);
  }
}

// Each value the register lets in goes in a form its field holds, or leaves out its own file
// alone, named with the field: the client's other files are written. A postal code goes as its
// five digits however it is kept; an account, the file's (from its first debtor) or a cheque's,
// goes as its digits, never cut.
TEST_F(HapoalimTest, OneFilesValueNeverStopsTheOtherFiles) {
  struct Case {
    const char* name;
    QString sql;
    QString table, field, tik;
    QString sent;  // empty: the file is left out, named
  };
  const Case cases[] = {
      {"postal code in seven places", u"UPDATE HIAVIM SET MIKUD = '0031000' WHERE NUMINTIK = '01'"_s,
       u"HIAVIM"_s, u"MIKUD"_s, u"000020"_s, u"31000"_s},
      {"seven-digit postal code", u"UPDATE HIAVIM SET MIKUD = '3100000' WHERE NUMINTIK = '01'"_s, u"HIAVIM"_s,
       u"MIKUD"_s, u"000020"_s, u"31000"_s},
      {"cheque account of ten digits with a dash", u"UPDATE CHECKS SET HESHBON = '12-34567890'"_s,
       u"KRANOT"_s, u"HESHBON"_s, u"000010"_s, u"1234567890"_s},
      {"short cheque account with a dash", u"UPDATE CHECKS SET HESHBON = '12-345678'"_s, u"KRANOT"_s,
       u"HESHBON"_s, u"000010"_s, u"0012345678"_s},
      {"the file's account from its debtor", u"UPDATE HIAVIM SET HISHBON = '12-3456' WHERE NUMINTIK = '01'"_s,
       u"TIKIM"_s, u"HESHBON"_s, u"000020"_s, u"0000123456"_s},
      {"cheque account of twelve digits",
       u"UPDATE CHECKS SET HESHBON = '123456789012'"_s,
       u"KRANOT"_s,
       u"HESHBON"_s,
       u"000010"_s,
       {}},
      {"action numbered 1000",
       u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA) VALUES"
       " ('000020', '01000', '021', '2014-01-02')"_s,
       u"PEOLOT"_s,
       u"NUM_PEOLA"_s,
       u"000020"_s,
       {}},
  };
  // A field of a written line, by its record's layout.
  const auto fieldOf = [](const QByteArray& line, const QString& table, const QString& field) {
    int at = 0;
    for (const HapField& f : hapPrefix()) at += f.width;
    for (const HapField& f : hapStagingRecord(table).fields) {
      if (f.name == field) return QString::fromLatin1(line.mid(at, f.width));
      at += f.width;
    }
    return QString();
  };
  const auto kindOf = [](const QString& table) { return QByteArray::number(hapStagingRecord(table).kind); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"SAVEPOINT c"_s);
    mainSql(c.sql);
    gather();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const HapFilesWritten written =
        FillPnemiTablesToTxtFile(bpl_, sender(), {u"20140312"_s, u"0905"_s, u"1"_s, u"2"_s}, out);
    QStringList filesWritten, sent;
    for (const QByteArray& line : out.data().split('\n')) {
      const QByteArray tik = line.mid(24, 16);
      if (line.mid(10, 5) == "10001") filesWritten << QString::fromLatin1(tik.right(6));
      if (line.mid(10, 5) == kindOf(c.table) && tik.endsWith(c.tik.toLatin1()))
        sent << fieldOf(line, c.table, c.field);
    }
    if (c.sent.isEmpty()) {
      EXPECT_EQ(written.refused.size(), 1) << written.refused.join(u'\n').toStdString();
      for (const QString& named : {c.tik, c.field})
        EXPECT_TRUE(written.refused.value(0).contains(named)) << written.refused.value(0).toStdString();
      EXPECT_FALSE(filesWritten.contains(c.tik));
      EXPECT_EQ(filesWritten.size(), 2) << "the client's other files";
    } else {
      EXPECT_TRUE(written.refused.isEmpty()) << written.refused.join(u'\n').toStdString();
      EXPECT_EQ(filesWritten.size(), 3);
      EXPECT_EQ(sent.value(0), c.sent);
    }
    mainSql(u"ROLLBACK TO c"_s);
    mainSql(u"RELEASE c"_s);
  }
}

// A bank client merged into another holds no file any more: its send is refused, naming it, and
// nothing goes out; the run number stays where the last send left it.
TEST_F(HapoalimTest, ASendForAClientMergedAwayIsRefusedByName) {
  HapSendRequest r = request();
  const SecretStore store = SecretStore::OfOffice();
  EXPECT_EQ(SendBankHapoalem(r, store).records, 15);
  mainSql(u"UPDATE LAKOH SET SIMON1 = 'X' WHERE NUM = '000777'"_s);
  const MergeResult merged = MergeLakohs(mainDb(), u"000888"_s, false, true, {});
  ASSERT_EQ(merged.clientsDeleted, 1);

  r.seduri = u"002"_s;
  EXPECT_TRUE(hapSendProblem(r, GetAdvInfo(bpl_)).contains(u"000777"_s));
  try {
    SendBankHapoalem(r, store);
    ADD_FAILURE() << "an empty send went out";
  } catch (const GviaError& e) {
    EXPECT_TRUE(e.description().contains(u"לקוח הבנק 000777"_s)) << e.description().toStdString();
  }
  EXPECT_FALSE(QFile::exists(path(u"dest/hb002123.zip"_s)));
  EXPECT_EQ(GetAdvInfo(bpl_).seduriNum, u"001"_s);
}

// An identity number goes whole into the bank's nine places, or its file is left out, named: it
// is never cut into another person's number.
TEST_F(HapoalimTest, AnIdentityNumberGoesWholeOrIsNamed) {
  const struct {
    const char* stored;
    std::optional<QString> sent;
  } cases[] = {{"023456789", u"023456789"_s},  {"0023456789", u"023456789"_s}, {" 23456789 ", u"23456789"_s},
               {"12-3456789", u"123456789"_s}, {"AB1234567", u"AB1234567"_s},  {"1234567890", std::nullopt},
               {"AB12345678", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(BankIdentity(QString::fromUtf8(c.stored)), c.sent) << c.stored;

  mainSql(u"UPDATE HIAVIM SET ID = '1234567890' WHERE TIKNUM = '000020' AND NUMINTIK = '01'"_s);
  // That file alone is left out, named; the client's other files go.
  const HapGatherResult result = gather();
  ASSERT_EQ(result.refused.size(), 1);
  EXPECT_TRUE(result.refused[0].contains(u"תיק 000020, חייב 01: מספר הזיהוי \"1234567890\""_s))
      << result.refused[0].toStdString();
  EXPECT_EQ(Database::open(bpl_).scalar(u"SELECT COUNT(*) FROM HIAVIM WHERE MISRAD_TIK = '000020'"_s).toInt(), 0);
}

// Typographic punctuation (as a word processor or a mail writes it) goes in its plain form, and an
// identity or an account typed with separators as its digits, as the Execution Office and the
// other banks get them: read back from the data file, byte for byte.
TEST_F(HapoalimTest, TypographicPunctuationAndSeparatedNumbersGoInTheirPlainForms) {
  // The file 000020's record of the kind (its debtor 01's), gathered after the change and written.
  const auto written = [&](const QString& sql, const QString& value, const QByteArray& kind) {
    mainSql(sql, {value});
    const HapGatherResult gathered = gather();
    EXPECT_EQ(gathered.refused, QStringList{});
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const HapFilesWritten files = FillPnemiTablesToTxtFile(bpl_, sender(), {u"20140307"_s, u"0905"_s, u"12"_s, u"1"_s}, out);
    EXPECT_EQ(files.refused, QStringList{});
    for (const QByteArray& line : out.data().split('\n'))
      if (line.startsWith("00123" "01234" + kind + "123456789" "0000000000000020" + (kind == "10002" ? "01" : "")))
        return line.chopped(1);
    ADD_FAILURE() << "no record " << kind.toStdString();
    return QByteArray();
  };
  for (const test::TypographicText& c : test::kTypographicTexts) {
    SCOPED_TRACE(c.why);
    const QByteArray debtor = written(u"UPDATE HIAVIM SET CITY = ? WHERE TIKNUM = '000020' AND NUMINTIK = '01'"_s,
                                      QString::fromUtf16(c.stored), "10002");
    EXPECT_EQ(debtor.mid(97, 12), QByteArray(12 - c.visual.size(), ' ') + c.visual);
  }
  for (const test::SeparatedNumber& c : test::kSeparatedIdentities) {
    SCOPED_TRACE(c.why);
    const QByteArray debtor = written(u"UPDATE HIAVIM SET ID = ? WHERE TIKNUM = '000020' AND NUMINTIK = '01'"_s,
                                      QString::fromUtf16(c.stored), "10002");
    EXPECT_EQ(debtor.mid(42, 9), QByteArray(c.digits).rightJustified(9, '0'));
  }
  for (const test::SeparatedNumber& c : test::kSeparatedAccounts) {
    SCOPED_TRACE(c.why);
    // The file's account is its first debtor's.
    const QByteArray file = written(u"UPDATE HIAVIM SET HISHBON = ? WHERE TIKNUM = '000020' AND NUMINTIK = '01'"_s,
                                    QString::fromUtf16(c.stored), "10001");
    EXPECT_EQ(file.mid(62, 10), QByteArray(c.digits).rightJustified(10, '0'));
  }
}

// A property over many texts of Hebrew letters, digits, blanks and typographic marks: the debtor's
// record in the data file carries, byte for byte, what it carries for the text with the marks in
// their plain forms.
TEST_F(HapoalimTest, AnyTextWithTypographicMarksIsWrittenAsItsPlainForm) {
  const auto debtorLine = [&](const QString& city) -> QByteArray {
    mainSql(u"UPDATE HIAVIM SET CITY = ? WHERE TIKNUM = '000020' AND NUMINTIK = '01'"_s, {city});
    if (!gather().refused.isEmpty()) return "refused";
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const HapFilesWritten files = FillPnemiTablesToTxtFile(bpl_, sender(), {u"20140307"_s, u"0905"_s, u"12"_s, u"1"_s}, out);
    if (!files.refused.isEmpty()) return "refused";
    for (const QByteArray& line : out.data().split('\n'))
      if (line.startsWith("00123" "01234" "10002" "123456789" "0000000000000020" "01")) return line.chopped(1);
    return "left out";
  };
  const bool held = rc::check("a typographic mark is written as its plain form", [&] {
    const QString text = *test::typographicText();
    const QString plain = PlainPunctuation(text).value_or(text);
    RC_LOG() << test::codePoints(text) << '\n';
    const QByteArray written = debtorLine(text);
    RC_ASSERT(written.startsWith("00123"));
    RC_ASSERT(written == debtorLine(plain));
  });
  EXPECT_TRUE(held) << "rapidcheck printed the shrunk text above";
}

TEST_F(HapoalimTest, SendPacksCopiesAndRecordsWithTheSecretSealed) {
  HapSendRequest r = request();
  r.mailFiles = {writeMail(u"01234001.H01"_s)};
  const SecretStore store = SecretStore::OfOffice();
  const HapSendResult result = SendBankHapoalem(r, store);

  EXPECT_EQ(result.archivePath, QDir(bnkHapFolder()).filePath(u"hb001123.zip"_s));
  EXPECT_TRUE(QFile::exists(path(u"dest/hb001123.zip"_s)));
  EXPECT_FALSE(QFile::exists(QDir(bnkHapFolder()).filePath(u"hb001123.txt"_s))) << "the text file goes";
  EXPECT_EQ(unzip(path(u"dest/hb001123.zip"_s), u"hb001123.txt"_s).toStdString(), expectedSentFile().toStdString());

  const AdvInfo info = GetAdvInfo(bpl_);
  EXPECT_EQ(info.seduriNum, u"001"_s);
  EXPECT_EQ(info.shedurDate, u"20140312"_s);
  EXPECT_TRUE(SecretStore::isSealed(info.sealedPass));
  EXPECT_FALSE(info.sealedPass.contains(u"123456789"_s));
  QFile db(bpl_);
  ASSERT_TRUE(db.open(QIODevice::ReadOnly));
  EXPECT_FALSE(db.readAll().contains("123456789")) << "the side database holds no clear secret";
  const Recordset log = Database::open(bpl_).query(u"SELECT * FROM SENDS"_s);
  ASSERT_EQ(log.recordCount(), 1);
  EXPECT_EQ(log.text(u"FILE_NAME"_s), u"hb001123.zip"_s);
  EXPECT_EQ(log.text(u"MESRAD_NUM"_s), u"123"_s);
  EXPECT_EQ(log.text(u"SEND_WAY"_s), u"2"_s);

  // The next send leaves the secret box empty: the stored secret is sent. Number 001 is taken.
  r.sender.secret.clear();
  r.mailFiles.clear();
  EXPECT_THROW(SendBankHapoalem(r, store), GviaError);
  r.seduri = u"002"_s;
  SendBankHapoalem(r, store);
  const QByteArray second = unzip(path(u"dest/hb002123.zip"_s), u"hb002123.txt"_s);
  EXPECT_TRUE(second.endsWith(QByteArray("00123" "01234" "50999" "123456789") + QByteArray(16, '9') +
                              "000000015" "000000000" "\r\n"));
  EXPECT_EQ(GetAdvInfo(bpl_).sealedPass, info.sealedPass) << "an empty box never overwrites the secret";
}

// Two workstations send the same running number at once: the second, pressing while the first
// writes its file, is refused in Hebrew and touches nothing of the first's (its staging tables,
// text file and archive have the same names); the first's send arrives whole.
TEST_F(HapoalimTest, ASecondWorkstationSendingMeanwhileIsRefusedAndTheFirstSendArrivesWhole) {
  test::SecondWorkstation second;
  HapSendRequest r = request();
  r.mailFiles = {writeMail(u"01234001.H01"_s)};
  const SecretStore store = SecretStore::OfOffice();
  QString told;
  HapSendRequest first = r;
  first.mailFileShown = [&](const QString&) {
    if (!told.isEmpty()) return;
    second.run([&] {
      try {
        SendBankHapoalem(r, store);
        told = u"sent"_s;
      } catch (const GviaError& e) {
        told = e.description();
      }
    });
  };
  SendBankHapoalem(first, store);
  EXPECT_TRUE(told.startsWith(u"תחנה אחרת שולחת כעת לבנק"_s)) << told.toStdString();
  EXPECT_EQ(unzip(path(u"dest/hb001123.zip"_s), u"hb001123.txt"_s).toStdString(), expectedSentFile().toStdString());
  EXPECT_EQ(Database::open(bpl_).scalar(u"SELECT count(*) FROM SENDS"_s).toInt(), 1);
}

// The text file carries the office's secret in clear. A link planted at its name is removed as
// a link, and the file made new, so what the link points at never receives the secret; a text
// file left by a send cut short (or a link of such a name) goes at the office's start.
TEST_F(HapoalimTest, TheClearTextFileNeverGoesThroughALinkAndALeftoverGoesAtStart) {
  const auto writeFile = [](const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  const QString outside = path(u"outside.txt"_s);
  writeFile(outside, "mine");
  QDir().mkpath(bnkHapFolder());
  const QString textPath = QDir(bnkHapFolder()).filePath(u"hb001123.txt"_s);
  ASSERT_TRUE(QFile::link(outside, textPath));
  SendBankHapoalem(request(), SecretStore::OfOffice());
  EXPECT_TRUE(QFile::exists(path(u"dest/hb001123.zip"_s)));
  EXPECT_EQ(EntryAt(textPath), EntryKind::None);
  QFile kept(outside);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("mine"));

  // Every name a send makes goes, whatever the office number's length (offices 123, 1234 and
  // 12345); a name no send makes stays (office 0123 is written 123).
  for (const QString& name : {u"hb002123.txt"_s, u"hb0011234.txt"_s, u"hb00112345.txt"_s, u"HB004123.TXT"_s,
                              u"hb0010123.txt"_s, u"hb00123.txt"_s, u"hb001123.txt.bak"_s})
    writeFile(QDir(bnkHapFolder()).filePath(name), "00123012341000012345678");
  ASSERT_TRUE(QFile::link(outside, QDir(bnkHapFolder()).filePath(u"hb003123.txt"_s)));
  // A folder that is a link is never gone through: nothing behind it is removed.
  const QString linkedFolder = path(u"linked"_s);
  ASSERT_TRUE(QFile::link(bnkHapFolder(), linkedFolder));
  EXPECT_THROW(RemoveHapSendLeftovers(linkedFolder), GviaError);
  EXPECT_TRUE(QFile::exists(QDir(bnkHapFolder()).filePath(u"hb002123.txt"_s)));
  QStringList removed = RemoveHapSendLeftovers(bnkHapFolder());
  removed.sort();
  EXPECT_EQ(removed, (QStringList{u"HB004123.TXT"_s, u"hb0011234.txt"_s, u"hb00112345.txt"_s, u"hb002123.txt"_s,
                                  u"hb003123.txt"_s}));
  QStringList left = QDir(bnkHapFolder()).entryList(QDir::Files | QDir::System);
  left.sort();
  EXPECT_EQ(left, (QStringList{u"hb0010123.txt"_s, u"hb001123.txt.bak"_s, u"hb001123.zip"_s, u"hb00123.txt"_s}));
  EXPECT_TRUE(QFile::exists(outside));
}

// The clear-text file is its owner's alone from the moment it is made: the packer, which runs
// while it exists, finds it rw------- even under a mask that takes nothing away.
TEST_F(HapoalimTest, TheClearTextFileIsReadableByItsOwnerOnly) {
  const QString seen = path(u"mode.txt"_s);
  const QString stub = path(u"zip-and-look.sh"_s);
  {
    QFile f(stub);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("#!/bin/sh\nfor a; do last=\"$a\"; done\nstat -c %a \"$last\" > '" + seen.toUtf8() +
             "'\nexec zip \"$@\"\n"));
    f.close();
    ASSERT_TRUE(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
  }
  HapSendRequest r = request();
  r.zipProgram = stub;
  struct Mask {
    mode_t before = ::umask(0);
    ~Mask() { ::umask(before); }
  } openMask;
  SendBankHapoalem(r, SecretStore::OfOffice());
  QFile mode(seen);
  ASSERT_TRUE(mode.open(QIODevice::ReadOnly));
  EXPECT_EQ(mode.readAll().trimmed(), QByteArray("600"));
}

TEST_F(HapoalimTest, FailedPackOrMissingFolderLeavesEverythingToResend) {
  HapSendRequest r = request();
  const SecretStore store = SecretStore::OfOffice();
  // A value a file cannot carry leaves that file out (OneFilesValueNeverStopsTheOtherFiles); when
  // no file of the client can go, nothing is sent, and the user is told which file, table and
  // field.
  const QString linked = u"UPDATE TIKIM SET TikMikoshar = ?"_s;
  mainSql(linked, {u"القدس"_s});
  try {
    SendBankHapoalem(r, store);
    ADD_FAILURE() << "not refused";
  } catch (const GviaError& e) {
    EXPECT_TRUE(e.description().contains(u"תיק 000020: טבלה TIKIM, השדה TIK_MERAKIZ (16 תווים)"_s))
        << e.description().toStdString();
    EXPECT_TRUE(e.description().endsWith(u"לא נשלח דבר."_s));
  }
  EXPECT_EQ(QDir(bnkHapFolder()).entryList(QDir::Files), QStringList()) << "no text file, no archive";
  EXPECT_EQ(QDir(path(u"dest"_s)).entryList(QDir::Files), QStringList());
  EXPECT_FALSE(GetAdvInfo(bpl_).exists);
  EXPECT_EQ(sendsRows(), 0);
  mainSql(linked, {QVariant()});

  r.zipProgram = u"false"_s;
  EXPECT_THROW(SendBankHapoalem(r, store), GviaError);
  EXPECT_EQ(QDir(bnkHapFolder()).entryList(QDir::Files), QStringList()) << "no text file, no archive";
  EXPECT_EQ(QDir(path(u"dest"_s)).entryList(QDir::Files), QStringList());
  EXPECT_FALSE(GetAdvInfo(bpl_).exists) << "settings saved only after a send";
  EXPECT_EQ(sendsRows(), 0);

  r.zipProgram = u"zip"_s;
  r.destFolder = path(u"nowhere"_s);
  EXPECT_THROW(SendBankHapoalem(r, store), GviaError);
  EXPECT_EQ(sendsRows(), 0);
  EXPECT_EQ(QDir(bnkHapFolder()).entryList(QDir::Files), QStringList());

  r.destFolder = path(u"dest"_s);
  SendBankHapoalem(r, store);
  EXPECT_EQ(sendsRows(), 1);
  EXPECT_EQ(GetAdvInfo(bpl_).seduriNum, u"001"_s) << "the same number once the send succeeds";
}

TEST_F(HapoalimTest, RestartAt001KeepsEarlierArchivesAndTheLog) {
  const SecretStore store = SecretStore::OfOffice();
  HapSendRequest r = request();
  r.sender.office = u"01234"_s;  // an office of four digits
  r.seduri = u"999"_s;
  SendBankHapoalem(r, store);
  EXPECT_TRUE(QFile::exists(QDir(bnkHapFolder()).filePath(u"hb9991234.zip"_s)));
  EXPECT_EQ(Database::open(bpl_).scalar(u"SELECT MESRAD_NUM FROM SENDS"_s).toString(), u"1234"_s);

  const QString moved = RestartSeduri(bpl_, bnkHapFolder(), QDateTime(QDate(2014, 3, 13), QTime(8, 0)));
  EXPECT_TRUE(QFile::exists(QDir(moved).filePath(u"hb9991234.zip"_s)));
  EXPECT_EQ(sendsRows(), 1);
  EXPECT_EQ(storedSeduri(GetAdvInfo(bpl_)), 0);
  r.seduri = u"001"_s;
  SendBankHapoalem(r, store);
  EXPECT_TRUE(QFile::exists(QDir(bnkHapFolder()).filePath(u"hb0011234.zip"_s)));
  EXPECT_EQ(sendsRows(), 2);
}

// DELTA takes every mail file taken in since the moment the last send covered, by the moment the
// communication database noted it (a file taken in before it noted any: its last change): mail
// taken in on a send's day after the send, and mail of the days after a range that ended before
// the working date, come with the next send. A file noted but still waiting to be moved in ends
// the list before it. Archives and other files never come.
TEST_F(HapoalimTest, DeltaTakesEveryMailFileTakenInSinceWhatTheLastSendCovered) {
  const QString folder = path(u"old"_s);
  const QString waiting = path(u"rcv"_s);
  QDir().mkpath(folder);
  QDir().mkpath(waiting);
  BuildTable(context().paths.KontMdbPath, kontTable(u"MAIL_TAKEN"_s));
  const auto at = [](int day, int hour, int minute = 0, int second = 0) {
    return QDateTime(QDate(2014, 3, day), QTime(hour, minute, second));
  };
  // A file in a folder changed at `changed`, noted as taken in at `taken` when that is given.
  const auto make = [&](const QString& in, const QString& name, const QDateTime& changed, const QDateTime& taken) {
    QFile f(QDir(in).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("START\r\nEND\r\n");
    f.flush();
    ASSERT_TRUE(f.setFileTime(changed, QFileDevice::FileModificationTime));
    if (taken.isValid())
      kontSql(u"INSERT INTO MAIL_TAKEN (NAME, KIND, DIGEST, TAKEN_AT) VALUES (?, 'H', ?, ?)"_s,
              {name.toUpper(), name, taken});
  };
  // Unpacked with the times the office gave them; taken in later.
  make(folder, u"01234001.H01"_s, at(5, 8), at(9, 18));       // before the first range's end
  make(folder, u"01234002.H01"_s, at(9, 8), at(11, 9));       // after it, before the working date
  make(folder, u"01234003.h01"_s, at(12, 8), at(12, 9, 59));  // before the send of the 12th at 10:00
  make(folder, u"01234004.H01"_s, at(12, 8), at(12, 10));     // in the second the send was listed
  make(folder, u"01234005.H01"_s, at(12, 8), at(12, 15));     // after the send, the same day
  // Taken in before the intake noted any: by its last change.
  make(folder, u"01234006.H01"_s, at(12, 23, 59), {});
  make(folder, u"01234007.H01"_s, at(13, 0, 1), {});
  make(folder, u"01234001.A01"_s, at(12, 11), {});
  make(folder, u"notes.txt"_s, at(12, 11), {});
  const auto names = [](const QStringList& paths) {
    QStringList n;
    for (const QString& p : paths) n << QFileInfo(p).fileName();
    return n;
  };
  const struct {
    const char* what;
    QDateTime from, until;
    QStringList files;
    QDateTime covered;
  } cases[] = {
      {"a range that ended on the 9th, sent on the 12th", at(6, 0), at(10, 0), {u"01234001.H01"_s}, at(10, 0)},
      {"the next send: from the 10th, the mail before the working date comes",
       at(10, 0),
       at(12, 10),
       {u"01234002.H01"_s, u"01234003.h01"_s},
       at(12, 10)},
      {"the send after it, on the 13th: the rest of the 12th comes",
       at(12, 10),
       at(14, 0),
       {u"01234004.H01"_s, u"01234005.H01"_s, u"01234006.H01"_s, u"01234007.H01"_s},
       at(14, 0)},
  };
  for (const auto& c : cases) {
    const HapDeltaFiles got = GetDeltaFiles({folder, waiting, context().paths.KontMdbPath, c.from, c.until});
    EXPECT_EQ(names(got.files), c.files) << c.what;
    EXPECT_EQ(got.until, c.covered) << c.what;
  }
  // A file noted at 16:00 that still waits to be moved in: the list ends before it, and the one
  // noted after it waits for the next send with it.
  make(waiting, u"01234008.H01"_s, at(12, 8), at(12, 16));
  make(folder, u"01234009.H01"_s, at(12, 8), at(12, 17));
  const HapDeltaFiles got = GetDeltaFiles({folder, waiting, context().paths.KontMdbPath, at(12, 10), at(14, 0)});
  EXPECT_EQ(names(got.files), (QStringList{u"01234004.H01"_s, u"01234005.H01"_s}));
  EXPECT_EQ(got.until, at(12, 16));
}

// Two stations' clocks apart: a file taken in at a station whose clock is behind the sending
// station's, just after a send, is noted before the moment that send's list reached. The next
// DELTA goes on from the intake row the last list reached, so the file comes with it, once.
TEST_F(HapoalimTest, DeltaTakesMailNotedEarlierThanTheLastSendByAStationWhoseClockIsBehind) {
  const QString folder = path(u"old"_s);
  QDir().mkpath(folder);
  BuildTable(context().paths.KontMdbPath, kontTable(u"MAIL_TAKEN"_s));
  const QDateTime now = QDateTime::currentDateTime();
  const auto take = [&](const QString& name, const QDateTime& noted) {
    QFile f(QDir(folder).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("START\r\nEND\r\n");
    kontSql(u"INSERT INTO MAIL_TAKEN (NAME, KIND, DIGEST, TAKEN_AT) VALUES (?, 'H', ?, ?)"_s, {name, name, noted});
  };
  const auto names = [](const QStringList& paths) {
    QStringList n;
    for (const QString& p : paths) n << QFileInfo(p).fileName();
    return n;
  };
  const QDateTime dayEnd(now.date().addDays(1), QTime(0, 0));
  take(u"12345001.H12"_s, now.addSecs(-60));
  const HapDeltaFiles first = GetDeltaFiles({folder, {}, context().paths.KontMdbPath, now.addSecs(-3600), dayEnd});
  ASSERT_EQ(names(first.files), QStringList{u"12345001.H12"_s});
  // The second station, its clock 90 seconds behind, takes in the next file after that send.
  take(u"12345002.H12"_s, first.until.addSecs(-90));
  HapDeltaRange next{folder, {}, context().paths.KontMdbPath, first.until, dayEnd};
  next.fromRow = first.untilRow;
  const HapDeltaFiles second = GetDeltaFiles(next);
  EXPECT_EQ(names(second.files), QStringList{u"12345002.H12"_s});
  next.from = second.until;
  next.fromRow = second.untilRow;
  EXPECT_TRUE(GetDeltaFiles(next).files.isEmpty()) << "each file in one DELTA";
}

}  // namespace
}  // namespace gvia
