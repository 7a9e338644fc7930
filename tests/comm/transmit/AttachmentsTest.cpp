#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>

#include "SecondWorkstation.h"
#include "TestSupport.h"
#include "comm/transmit/Attachments.h"
#include "comm/transmit/FileOpening.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/errors/GviaError.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class AttachmentsTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    kontSql(u"DELETE FROM INFORM"_s);
    kontSql(u"INSERT INTO INFORM (OD_NUM) VALUES ('40517')"_s);
    test::makeDatabase(context().paths.KontTvMdbPath,
                       {u"CREATE TABLE IF NOT EXISTS GORMIM (TABLE_NUM TEXT, KOD_TO_DO TEXT, NAME_TO_DO TEXT, PAEIL TEXT,"
                        " TADEROT TEXT, KOD_TASHLUM TEXT, FILLER TEXT, SIMON TEXT)"_s});
  }
  Database kont() { return Database::open(context().paths.KontMdbPath); }
  QString snd() { return context().paths.KontDirPath + u"/Snd"_s; }
  QByteArray read(const QString& name) {
    QFile f(snd() + u'/' + name);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
  // A waiting request row; its file's creditor 01 and its debtor are added when missing.
  void waiting(const QString& tik, const QString& h, const QString& gorem, int siduri, double sum = 0, int kodIkul = 2,
               const QVariant& mis = QVariant()) {
    parties(tik, h, true, true);
    request(tik, h, gorem, siduri, sum, kodIkul, mis);
  }
  void parties(const QString& tik, const QString& h, bool creditor, bool debtor) {
    if (creditor && !kont().scalar(u"SELECT 1 FROM ZOCI WHERE NUM_TIK = ? AND NUM = '01'"_s, {tik}).isValid())
      kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, L_NAME) VALUES (?, '01', 'בנק')"_s, {tik});
    if (debtor && !kont().scalar(u"SELECT 1 FROM HAIAV WHERE NUM_TIK = ? AND NUM = ?"_s, {tik, h}).isValid())
      kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, L_NAME) VALUES (?, ?, 'לוי')"_s, {tik, h});
  }
  void request(const QString& tik, const QString& h, const QString& gorem, int siduri, double sum = 0, int kodIkul = 2,
               const QVariant& mis = QVariant()) {
    kontSql(u"INSERT INTO AICOL (SIDURI_NUM, SUG_PEULA, YESHUT_NUM, TIK_NUM, LISHKA, H_NUM, SCHUM, DO_PRINT, KOD_TO_DO,"
            " KOD_IKUL, SUG_IKUL, MEZ_TKUF, MIS, SCHOM_GORIM) VALUES (?, '56', '01', ?, ?, ?, ?, 2, ?, ?, 0, 0, ?, 8)"_s,
            {siduri, tik, tik.left(2), h, sum, gorem, kodIkul, mis});
  }
  void gorem(const QString& code, const QString& paeil, const QString& taderot, const QVariant& pay) {
    Database::open(context().paths.KontTvMdbPath)
        .exec(u"INSERT INTO GORMIM (TABLE_NUM, KOD_TO_DO, NAME_TO_DO, PAEIL, TADEROT, KOD_TASHLUM) VALUES ('0030', ?, ?, ?, ?, ?)"_s,
              {code, u"גורם "_s + code, paeil, taderot, pay});
  }
};

// The office's waiting rows go out as lines of 43 characters, numbered in the file, and are
// marked with the file's number and the working date; rows of another office stay waiting.
TEST_F(AttachmentsTest, LockWritesAndMarksTheOfficeRows) {
  waiting(u"0312345671"_s, u"01"_s, u"0123"_s, 2, 1500);
  waiting(u"0312345671"_s, u"01"_s, u"0456"_s, 1);
  waiting(u"0398765432"_s, u"02"_s, u"0123"_s, 3);
  waiting(u"0500000011"_s, u"01"_s, u"0123"_s, 1);
  const AttachmentLock lock = LockAttachments(u"40517"_s, QDate(2026, 12, 14), QString());
  ASSERT_EQ(lock.files.files.size(), 2);
  const QByteArray expected = "START FILE\r\n"
                              "0000156010312345671" "01" "000000000000000" "2" "0456" "02\r\n"
                              "0000256010312345671" "01" "000000000150000" "2" "0123" "02\r\n"
                              "0000356010398765432" "02" "000000000000000" "2" "0123" "02\r\n"
                              "END FILE4051700100000300003" "20261214\r\n";
  EXPECT_EQ(read(u"40517001.O03"_s), expected);
  const Recordset rows = kont().query(
      u"SELECT SIDURI_NUM, MIS, SEND_DATE, SIMON FROM AICOL WHERE LISHKA = '03' ORDER BY SIDURI_NUM"_s);
  ASSERT_EQ(rows.recordCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rows.rows()[i][0].toInt(), i + 1);
    EXPECT_EQ(rows.rows()[i][1].toString(), u"001"_s);
    EXPECT_EQ(rows.rows()[i][2].toString().left(10), u"2026-12-14"_s);
    EXPECT_EQ(rows.rows()[i][3].toString(), u"*"_s);
  }
  EXPECT_EQ(kont().scalar(u"SELECT COUNT(*) FROM AICOL WHERE SIMON IS NULL"_s).toInt(), 0);
}

// A request whose debtor is not in HAIAV, or whose file has no creditor 01, would be refused by
// the Execution Office: it stays waiting, unmarked and unwritten, and the lock names what it
// lacks. With none complete left, nothing is written.
TEST_F(AttachmentsTest, LockKeepsBackRequestsWithoutTheirParties) {
  waiting(u"0312345671"_s, u"01"_s, u"0123"_s, 1);
  parties(u"0398765432"_s, u"02"_s, true, false);
  request(u"0398765432"_s, u"02"_s, u"0123"_s, 2);
  request(u"0398765432"_s, u"02"_s, u"0456"_s, 3);
  parties(u"0500000011"_s, u"01"_s, false, true);
  kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, L_NAME) VALUES ('0500000011', '03', 'שלישי'), ('0500000011', '02', 'שני')"_s);
  request(u"0500000011"_s, u"01"_s, u"0123"_s, 1);

  // The waiting list shows every waiting row, as the lock counts it: a file whose creditor 01
  // is gone with its lowest-numbered creditor, a debtor who is gone by his number alone.
  const auto listed = [&] {
    const Recordset rows = kont().query(aicolWaitingQuery());
    QStringList out;
    for (const QVariantList& r : rows.rows())
      out << r[rows.fieldIndex(u"TIK_NUM"_s)].toString() + u':' + r[rows.fieldIndex(u"Z_L_NAME"_s)].toString() +
                 u':' + r[rows.fieldIndex(u"H_NUM_HAIAV"_s)].toString() + u':' +
                 r[rows.fieldIndex(u"H_L_NAME"_s)].toString();
    return out;
  };
  const QStringList before{u"0312345671:בנק:01:לוי"_s, u"0398765432:בנק:02:"_s, u"0398765432:בנק:02:"_s,
                           u"0500000011:שני:01:לוי"_s};
  EXPECT_EQ(listed(), before);

  AttachmentLock lock = LockAttachments(u"40517"_s, QDate(2026, 12, 14), QString());
  EXPECT_EQ(lock.outcome, AttachmentLock::Outcome::Written);
  EXPECT_EQ(QDir(snd()).entryList(QDir::Files), QStringList{u"40517001.O03"_s});
  EXPECT_EQ(read(u"40517001.O03"_s), "START FILE\r\n"
                                     "0000156010312345671" "01" "000000000000000" "2" "0123" "02\r\n"
                                     "END FILE4051700100000100001" "20261214\r\n");
  ASSERT_EQ(lock.incomplete.size(), 2);
  EXPECT_EQ(lock.incomplete[0].tikNum, u"0398765432"_s);
  EXPECT_EQ(lock.incomplete[0].missing(), u"אין חייב 02"_s);
  EXPECT_EQ(lock.incomplete[1].tikNum, u"0500000011"_s);
  EXPECT_EQ(lock.incomplete[1].missing(), u"אין זוכה 01"_s);
  EXPECT_EQ(kont().scalar(u"SELECT COUNT(*) FROM AICOL WHERE SIMON IS NULL AND MIS IS NULL"_s).toInt(), 3);
  EXPECT_EQ(listed(), before.mid(1));

  lock = LockAttachments(u"40517"_s, QDate(2026, 12, 14), QString());
  EXPECT_EQ(lock.outcome, AttachmentLock::Outcome::NoRows);
  EXPECT_EQ(lock.incomplete.size(), 2);
  EXPECT_EQ(QDir(snd()).entryList(QDir::Files), QStringList{u"40517001.O03"_s});
  EXPECT_EQ(kont().scalar(u"SELECT COUNT(*) FROM YIZ_F"_s).toInt(), 1);
}

// An office at 999 stops the lock there: the office before it is written and marked; that
// office and the one after it write nothing and their rows stay waiting, unnumbered.
TEST_F(AttachmentsTest, LockStopsAtAnOfficeAt999) {
  kontSql(u"INSERT INTO YIZ_F (NAME, LISHKA, MIS) VALUES ('40517', '05', '999')"_s);
  waiting(u"0312345671"_s, u"01"_s, u"0123"_s, 1);
  waiting(u"0512345678"_s, u"01"_s, u"0123"_s, 1);
  waiting(u"0712345670"_s, u"01"_s, u"0123"_s, 1);
  const AttachmentLock lock = LockAttachments(u"40517"_s, QDate(2026, 12, 14), QString());
  EXPECT_EQ(lock.files.stoppedAtOffice, u"05"_s);
  // The office told to reset is not the only one left: the message names every office not written.
  EXPECT_EQ(lock.files.unwritten, (QStringList{u"05"_s, u"07"_s}));
  EXPECT_TRUE(LimitStopMessage(lock.files).endsWith(u": 05, 07"_s)) << LimitStopMessage(lock.files).toStdString();
  EXPECT_EQ(QDir(snd()).entryList(QDir::Files), QStringList{u"40517001.O03"_s});
  EXPECT_EQ(kont().scalar(u"SELECT group_concat(LISHKA || ':' || ifnull(MIS, '-') || ':' || ifnull(SIMON, '-'), ' ')"
                          " FROM (SELECT * FROM AICOL ORDER BY TIK_NUM)"_s)
                .toString(),
            u"03:001:* 05:-:- 07:-:-"_s);
  EXPECT_EQ(kont().scalar(u"SELECT group_concat(LISHKA || MIS, ' ') FROM (SELECT * FROM YIZ_F ORDER BY LISHKA)"_s).toString(),
            u"03001 05999"_s);
}

// A request that cannot be written (an other-asset text without a DOS byte, kept by a request
// made before the texts were checked; an office code that is not two digits) stays waiting,
// named, while the other office's request goes. A file of that name already waiting in Snd is
// never replaced: the lock stops there, and the office before it keeps its file and marks.
TEST_F(AttachmentsTest, ARequestThatCannotBeWrittenHoldsOnlyItself) {
  struct Case {
    const char* name;
    QString secondTik;
    QString otherAsset;
    bool nameTaken;
    QString marks;  // office:MIS:SIMON of each row after the lock
    QString refused;  // what the lock names of the request left waiting
  };
  const Case cases[] = {
      {"other asset without a DOS byte", u"0512345678"_s, u"Café"_s, false, u"03:001:* 05:-:-"_s, u"Café"_s},
      {"office code not two digits", u"0A12345678"_s, QString(), false, u"03:001:* 0A:-:-"_s, u"0A12345678"_s},
      {"file name already waiting", u"0512345678"_s, QString(), true, u"03:001:* 05:-:-"_s, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kontSql(u"DELETE FROM AICOL"_s);
    kontSql(u"DELETE FROM YIZ_F"_s);
    QDir(snd()).removeRecursively();
    QDir().mkpath(snd());
    waiting(u"0312345671"_s, u"01"_s, u"0123"_s, 1);
    waiting(c.secondTik, u"01"_s, u"0123"_s, 1, 0, 4);
    kontSql(u"UPDATE AICOL SET NIKHIS_AHER = ? WHERE TIK_NUM = ?"_s,
            {c.otherAsset.isEmpty() ? QVariant() : QVariant(c.otherAsset), c.secondTik});
    if (c.nameTaken) {
      QFile taken(snd() + u"/40517001.O05"_s);
      ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
      taken.write("not ours");
    }
    try {
      const AttachmentLock lock = LockAttachments(u"40517"_s, QDate(2026, 12, 14), QString());
      EXPECT_FALSE(c.nameTaken) << "locked over a waiting file";
      ASSERT_EQ(lock.refused.size(), 1);
      EXPECT_TRUE(lock.refused[0].contains(c.refused)) << lock.refused[0].toStdString();
      EXPECT_EQ(QDir(snd()).entryList(QDir::Files), QStringList{u"40517001.O03"_s});
    } catch (const GviaError& e) {
      // Only a lock that kept an office's file names the offices written and left waiting.
      EXPECT_TRUE(c.nameTaken) << e.description().toStdString();
      EXPECT_TRUE(e.description().endsWith(u"\rקבצי הבקשות ללשכות 03 נכתבו ונשמרו לשליחה. הבקשות ללשכות 05 לא "
                                           "נכתבו ונשארו ממתינות לנעילה הבאה."_s))
          << e.description().toStdString();
      EXPECT_EQ(QDir(snd()).entryList(QDir::Files), (QStringList{u"40517001.O03"_s, u"40517001.O05"_s}));
      EXPECT_EQ(read(u"40517001.O05"_s), "not ours");
    }
    EXPECT_EQ(kont().scalar(u"SELECT group_concat(LISHKA || ':' || ifnull(MIS, '-') || ':' || ifnull(SIMON, '-'), ' ')"
                            " FROM (SELECT * FROM AICOL ORDER BY TIK_NUM)"_s)
                  .toString(),
              c.marks);
    EXPECT_EQ(kont().scalar(u"SELECT group_concat(LISHKA || MIS) FROM YIZ_F"_s).toString(), u"03001"_s);
  }
}

// Each "other asset" request keeps the text it was made with and sends it, whatever the box
// holds at the lock: a car asked for one debtor and jewels for another, locked together with
// the box empty, each line with its own; a request made with a typographic dash sends it plain,
// and one whose text cannot be written is refused before any row is added.
TEST_F(AttachmentsTest, EachOtherAssetRequestSendsItsOwnText) {
  for (const QString& tik : {u"0312345671"_s, u"0398765432"_s}) parties(tik, u"01"_s, true, true);
  AddAicolRows(u"0312345671"_s, u"01"_s, 9.0, 4, {{u"0123"_s, u"8"_s}}, u"רכב 12–345–67"_s);
  AddAicolRows(u"0398765432"_s, u"01"_s, 9.0, 4, {{u"0123"_s, u"8"_s}}, u"תכשיטים"_s);
  EXPECT_THROW(AddAicolRows(u"0312345671"_s, u"02"_s, 9.0, 4, {{u"0123"_s, u"8"_s}}, u"Café"_s), GviaError);
  EXPECT_EQ(kont().scalar(u"SELECT COUNT(*) FROM AICOL"_s).toInt(), 2);

  const AttachmentLock lock = LockAttachments(u"40517"_s, QDate(2026, 12, 14), QString());
  EXPECT_TRUE(lock.refused.isEmpty());
  QList<QByteArray> assets;  // what follows the kind of asset on each line, by file
  for (const QByteArray& line : read(u"40517001.O03"_s).split('\n'))
    if (line.mid(5, 2) == "56") assets << line.mid(9, 10) + ':' + line.mid(41).chopped(1);
  EXPECT_EQ(assets, (QList<QByteArray>{"0312345671:04" "12-345-67 " "\x81\x8B\x98",
                                       "0398765432:04" "\x8D\x89\x88\x89\x99\x8B\x9A"}));
}

// A request made while its garnishee was active and still waiting when the list made it inactive
// is not sent: the lock is refused whole, naming the garnishee and its file, and writes nothing.
// Once that row is deleted the rest goes, a request sent before and waiting again included.
TEST_F(AttachmentsTest, LockSendsNoNewRequestToAGarnisheeMadeInactive) {
  gorem(u"0123"_s, u"0"_s, u"1"_s, u"01"_s);
  gorem(u"0456"_s, u"1"_s, u"1"_s, u"01"_s);
  waiting(u"0312345671"_s, u"01"_s, u"0456"_s, 1);
  waiting(u"0312345671"_s, u"01"_s, u"0123"_s, 2);
  waiting(u"0598765432"_s, u"01"_s, u"0123"_s, 1, 0, 2, u"004"_s);  // sent before in file 004
  try {
    LockAttachments(u"40517"_s, QDate(2026, 12, 14), {});
    ADD_FAILURE() << "locked";
  } catch (const GviaError& e) {
    EXPECT_TRUE(e.description().endsWith(u"\n0123 גורם 0123: 0312345671"_s)) << e.description().toStdString();
  }
  EXPECT_TRUE(QDir(snd()).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(kont().scalar(u"SELECT COUNT(*) FROM AICOL WHERE SIMON IS NULL"_s).toInt(), 3);

  kontSql(u"DELETE FROM AICOL WHERE KOD_TO_DO = '0123' AND MIS IS NULL"_s);
  const AttachmentLock lock = LockAttachments(u"40517"_s, QDate(2026, 12, 14), {});
  EXPECT_EQ(lock.files.files.size(), 2);
  EXPECT_EQ(kont().scalar(u"SELECT COUNT(*) FROM AICOL WHERE SIMON IS NULL"_s).toInt(), 0);
}

// The attachment lock numbers, writes and marks in one transaction of the communication
// database: when its commit fails (a reader on another workstation holds the database), the
// files it wrote are removed and nothing is marked, so the next lock sends the rows once.
TEST_F(AttachmentsTest, AFailedCommitLeavesNoFileAndNoMark) {
  test::SecondWorkstation second;
  waiting(u"0312345671"_s, u"01"_s, u"0123"_s, 1);
  waiting(u"0500000011"_s, u"01"_s, u"0123"_s, 1);
  second.beforeWrite(context().paths.KontMdbPath, u"YIZ_F"_s, [&] {
    const Database reader = Database::open(context().paths.KontMdbPath);
    reader.execDirect(u"BEGIN"_s);
    reader.scalar(u"SELECT COUNT(*) FROM AICOL"_s);
  });
  EXPECT_THROW(LockAttachments(u"40517"_s, QDate(2026, 12, 14), QString()), GviaError);
  ASSERT_TRUE(second.outcome().ran);
  second.run([&] { Database::open(context().paths.KontMdbPath).execDirect(u"COMMIT"_s); });
  EXPECT_TRUE(QDir(snd()).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(kont().scalar(u"SELECT COUNT(*) FROM AICOL WHERE SIMON IS NULL"_s).toInt(), 2);
  EXPECT_EQ(kont().scalar(u"SELECT COUNT(*) FROM YIZ_F"_s).toInt(), 0);

  const AttachmentLock lock = LockAttachments(u"40517"_s, QDate(2026, 12, 14), QString());
  EXPECT_EQ(lock.files.files.size(), 2);
  EXPECT_EQ(QDir(snd()).entryList(QDir::Files), (QStringList{u"40517001.O03"_s, u"40517001.O05"_s}));
  EXPECT_EQ(kont().scalar(u"SELECT COUNT(*) FROM AICOL"_s).toInt(), 2);
  EXPECT_EQ(kont().scalar(u"SELECT COUNT(*) FROM AICOL WHERE SIMON = '*' AND MIS = '001'"_s).toInt(), 2);
}

// A row sent before and waiting again keeps its first sending and a copy records the new one;
// file openings and attachments of one sender and office share their numbering.
TEST_F(AttachmentsTest, ResendKeepsTheEarlierSendingAndSharesTheNumbering) {
  kontSql(u"INSERT INTO YIZ_F (NAME, LISHKA, MIS) VALUES ('40517', '03', '004')"_s);
  waiting(u"0312345671"_s, u"01"_s, u"0123"_s, 7, 0, 4, u"004"_s);
  LockAttachments(u"40517"_s, QDate(2026, 12, 14), u"רכב 12"_s);
  const QByteArray file = read(u"40517005.O03"_s);
  EXPECT_TRUE(file.contains("0000156010312345671" "01" "000000000000000" "2" "0123" "04" "12 \x81\x8B\x98"))
      << file.constData();
  const Recordset rows = kont().query(u"SELECT MIS, SIMON, SIDURI_NUM FROM AICOL ORDER BY rowid"_s);
  ASSERT_EQ(rows.recordCount(), 2);
  EXPECT_EQ(rows.rows()[0][0].toString(), u"004"_s);
  EXPECT_EQ(rows.rows()[0][1].toString(), u"*"_s);
  EXPECT_EQ(rows.rows()[1][0].toString(), u"005"_s);
  EXPECT_EQ(rows.rows()[1][2].toInt(), 1);

  Database::open(mainDb()).exec(u"UPDATE INFORM SET Lisence = '40517'"_s);
  if (Database::open(mainDb()).scalar(u"SELECT COUNT(*) FROM INFORM"_s).toInt() == 0)
    mainSql(u"INSERT INTO INFORM (Lisence) VALUES ('40517')"_s);
  mainSql(u"INSERT INTO PTIHA_TIK (REC_NO, LISHKA, K_TIK, PNIMI_TIK) VALUES (1, '03', '3', '000001')"_s);
  mainSql(u"INSERT INTO PTIHA_ZOCI (REC_NO, PNIMI_TIK, ZOCI_NUM) VALUES (1, '000001', '01')"_s);
  mainSql(u"INSERT INTO PTIHA_HIAV (REC_NO, PNIMI_TIK, HIAV_NUM) VALUES (1, '000001', '01')"_s);
  LockFileOpenings(u"40517"_s, u"00"_s, QDate(2026, 12, 14));
  EXPECT_TRUE(QFile::exists(snd() + u"/40517006.O03"_s));
}

// Deleting waiting rows, one of them, a file's or all, never takes a row already sent, also
// where a sent row shares the waiting one's file, debtor and number; one row is the row shown,
// not another of its file and debtor that an earlier run numbered alike; and a sent row marked
// to go again (F9) only loses that mark: the sent list keeps the record that it went out.
TEST_F(AttachmentsTest, DeletingWaitingRowsLeavesTheSentOnes) {
  const auto rowOf = [this](const char* gorem) {
    return kont().scalar(u"SELECT rowid FROM AICOL WHERE KOD_TO_DO = ?"_s, {QString::fromLatin1(gorem)}).toLongLong();
  };
  const struct {
    const char* name;
    std::function<void()> remove;
    QString left;  // the garnishees of the rows left, in their order, each with its mark
  } cases[] = {
      {"one row", [&] { DelAicolRec(rowOf("0303")); }, u"0001- 0002* 0003- 0004- 0005* 0006-"_s},
      {"a sent row marked to go again", [&] { DelAicolRec(rowOf("0006")); },
       u"0001- 0002* 0003- 0004- 0005* 0303- 0006*"_s},
      {"a file's rows", [] { DelAicolTik(u"0598765432"_s); }, u"0001- 0002* 0003- 0005* 0303- 0006*"_s},
      {"every row", [] { DelAicolAll(); }, u"0002* 0005* 0006*"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kontSql(u"DELETE FROM AICOL"_s);
    waiting(u"0312345671"_s, u"01"_s, u"0001"_s, 1);
    waiting(u"0312345671"_s, u"01"_s, u"0002"_s, 1, 0, 2, u"001"_s);
    waiting(u"0312345671"_s, u"02"_s, u"0003"_s, 1);
    waiting(u"0598765432"_s, u"01"_s, u"0004"_s, 1);
    waiting(u"0598765432"_s, u"01"_s, u"0005"_s, 2, 0, 2, u"001"_s);
    kontSql(u"UPDATE AICOL SET SIMON = '*' WHERE MIS IS NOT NULL"_s);
    // Added by a later run, numbered from 1 again.
    waiting(u"0312345671"_s, u"01"_s, u"0303"_s, 1);
    // Sent in file 002, then marked in the sent list to go again.
    waiting(u"0598765432"_s, u"01"_s, u"0006"_s, 3, 0, 2, u"002"_s);
    c.remove();
    EXPECT_EQ(kont()
                  .scalar(u"SELECT group_concat(KOD_TO_DO || ifnull(SIMON, '-'), ' ') FROM (SELECT * FROM AICOL ORDER BY rowid)"_s)
                  .toString(),
              c.left);
  }
}

// The checks of one file and debtor, in order, up to the first refusal.
TEST_F(AttachmentsTest, ChecksTheFileAndDebtorInOrder) {
  kontSql(u"INSERT INTO TIK (NUM, OD_NUM, Status, K, IKUV_ALICH, SCHUM_HOV) VALUES ('0312345671', '40517', '3', '1', '1', '5.00')"_s);
  kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, PAIL, IKUV_HAL, MESIRA_DT) VALUES ('0312345671', '01', '1', '0', '2026-11-25')"_s);
  kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, PAIL) VALUES ('0312345671', '02', '0')"_s);
  const QDate today(2026, 12, 14);
  QList<AicolCheck> steps = CheckTikForAicol(u"0312345671"_s, u"01"_s, 9, today);
  ASSERT_EQ(steps.size(), 3);
  EXPECT_EQ(steps[0].title, u"עיכוב"_s);
  EXPECT_TRUE(steps[1].focusSum);
  EXPECT_TRUE(steps[2].message.contains(u"25 ימים"_s)) << "delivered 19 days before";
  steps = CheckTikForAicol(u"0312345671"_s, u"02"_s, 9, today);
  EXPECT_FALSE(steps.last().question);
  EXPECT_EQ(steps.last().message, u"החייב אינו פעיל בתיק!"_s);
  EXPECT_EQ(CheckTikForAicol(u"0312345672"_s, u"01"_s, 9, today).last().message, u"תיק לא נמצא!"_s);
  kontSql(u"UPDATE TIK SET K = '4'"_s);
  EXPECT_EQ(CheckTikForAicol(u"0312345671"_s, u"01"_s, 9, today).last().message, u"תיק מסוג זה אי אפשר לעקל !"_s);

  // The rows of a request: 9.00 in the box asks no sum; a second request for the same pair
  // while the first waits is refused whole.
  EXPECT_EQ(AddAicolRows(u"0312345671"_s, u"01"_s, 9.0, 1, {{u"0123"_s, u"8"_s}, {u"0456"_s, u"0"_s}}), 2);
  const Recordset rows = kont().query(u"SELECT SIDURI_NUM, SCHUM, LISHKA, SCHOM_GORIM FROM AICOL ORDER BY SIDURI_NUM"_s);
  EXPECT_EQ(rows.rows()[1][0].toInt(), 2);
  EXPECT_EQ(rows.rows()[0][1].toDouble(), 0.0);
  EXPECT_EQ(rows.rows()[0][2].toString(), u"03"_s);
  EXPECT_EQ(rows.rows()[0][3].toDouble(), 8.0);
  EXPECT_THROW(AddAicolRows(u"0312345671"_s, u"01"_s, 100, 1, {{u"0789"_s, u"8"_s}}), GviaError);
  EXPECT_EQ(CheckTikForAicol(u"0312345671"_s, u"01"_s, 9, today).last().message, u"תיק זה וחייב זה כבר צורפו לעיקול זה!"_s);
}

// Rows for marked debtors: one per debtor and garnishee, numbered per debtor; a second run adds
// no request that already waits.
TEST_F(AttachmentsTest, MarkedDebtorsGetTheirRowsOnce) {
  kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, SIMON2) VALUES ('0312345671', '01', 'X'), ('0312345671', '02', 'X'),"
          " ('0598765432', '01', 'X'), ('0500000000', '01', NULL)"_s);
  const QList<ChosenGorem> gormim{{u"0123"_s, u"8"_s}, {u"0456"_s, u"0"_s}};
  MarkedRun run = MakeAicolForMarked(2, gormim);
  EXPECT_EQ(run.rows, 6);
  EXPECT_EQ(kont().scalar(u"SELECT group_concat(SIDURI_NUM) FROM AICOL WHERE TIK_NUM = '0312345671' AND H_NUM = '02'"_s).toString(),
            u"1,2"_s);
  run = MakeAicolForMarked(2, gormim);
  EXPECT_EQ(run.rows, 0);
  EXPECT_EQ(run.skipped, 6);
}

// A marked debtor of a file taken out of use (archived, or marked out of the work lists) is no
// longer in the debtor index, whose clearing cannot reach it: it gets no request and its file
// is named.
TEST_F(AttachmentsTest, MarkedDebtorsOfFilesOutOfUseGetNoRequest) {
  kontSql(u"INSERT INTO TIK (NUM, SIMON) VALUES ('0312345671', NULL), ('0598765432', 'A'), ('0700000007', 'Z')"_s);
  kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, SIMON2) VALUES ('0312345671', '01', 'X'), ('0598765432', '01', 'X'),"
          " ('0598765432', '02', 'X'), ('0700000007', '01', 'X')"_s);
  const MarkedRun run = MakeAicolForMarked(2, {{u"0123"_s, u"8"_s}});
  EXPECT_EQ(run.rows, 1);
  EXPECT_EQ(run.debtors, 1);
  EXPECT_EQ(run.outOfUse, (QStringList{u"0598765432"_s, u"0700000007"_s}));
  EXPECT_EQ(kont().scalar(u"SELECT group_concat(DISTINCT TIK_NUM) FROM AICOL"_s).toString(), u"0312345671"_s);
}

TEST_F(AttachmentsTest, GarnisheeCostsAndTheFundBalance) {
  gorem(u"0001"_s, u"1"_s, u"3"_s, u"01"_s);
  gorem(u"0002"_s, u"2"_s, u"1"_s, u"02"_s);
  gorem(u"0003"_s, u"0"_s, u"3"_s, u"01"_s);  // inactive: not counted, red
  gorem(u"0004"_s, u"1"_s, u"3"_s, u"00"_s);  // free
  gorem(u"0005"_s, u"1"_s, u"3"_s, QVariant());
  gorem(u"9993"_s, u"0"_s, u"3"_s, u"93"_s);
  gorem(u"9999"_s, u"0"_s, QString(), u"99"_s);
  const QList<Gorem> list = LoadGormim();
  ASSERT_EQ(list.size(), 7);
  EXPECT_EQ(list[0].costText(), u"8"_s);
  EXPECT_TRUE(list[2].inactive());
  EXPECT_EQ(list[3].costText(), u"0"_s);
  EXPECT_EQ(list[4].costText(), u"0"_s) << "no payment code is no cost, never -1";
  EXPECT_EQ(list[5].cost, 8.0) << "one active paid garnishee of frequency 3";
  EXPECT_EQ(list[6].cost, 16.0);
  EXPECT_FALSE(list[5].inactive());
  EXPECT_EQ(list[6].frequencyText(), QString());

  kontSql(u"INSERT INTO HODAOT (HODA_DT, TIK_NUM, MELEL_HOD) VALUES ('2026-01-01', '0300000000', 'היתרה בקופת ההפקדות: 100.00')"_s);
  kontSql(u"INSERT INTO HODAOT (HODA_DT, TIK_NUM, MELEL_HOD) VALUES ('2026-02-01', '0300000000', 'היתרה בקופת ההפקדות בלשכה 03: 1,250.50')"_s);
  kontSql(u"INSERT INTO HODAOT (HODA_DT, TIK_NUM, MELEL_HOD) VALUES ('2026-03-01', '0400000000', 'היתרה בקופת ההפקדות: 9.00')"_s);
  EXPECT_DOUBLE_EQ(GetYetratKopatHafkadot(u"03"_s), 1250.5);
  EXPECT_DOUBLE_EQ(GetYetratKopatHafkadot(u"05"_s), 0.0);
  // The latest movement in a file set aside: the fund holds what its notice says.
  kontSql(u"INSERT INTO TIK (NUM, SIMON) VALUES ('0312345145', 'Z')"_s);
  kontSql(u"INSERT INTO HODAOT (HODA_DT, TIK_NUM, MELEL_HOD) VALUES ('2026-03-01', '0312345145', 'היתרה בקופת ההפקדות: 400.00')"_s);
  EXPECT_DOUBLE_EQ(GetYetratKopatHafkadot(u"03"_s), 400.0);
}

// The sent list compares its bounds as text, values bound: a file number typed "5" finds
// nothing, "005" finds its rows; waiting rows never show.
TEST_F(AttachmentsTest, SentListFilters) {
  waiting(u"0312345671"_s, u"01"_s, u"0123"_s, 1, 0, 1, u"005"_s);
  kontSql(u"UPDATE AICOL SET SIMON = '*', SEND_DATE = '2026-05-01'"_s);
  waiting(u"0312345671"_s, u"02"_s, u"0123"_s, 1);
  SentFilter f;
  f.goremFrom = u"0000"_s;
  f.goremTo = u"9999"_s;
  QVariantList params;
  EXPECT_EQ(kont().query(aicolSentQuery(f, &params), params).recordCount(), 1);
  f.fileFrom = f.fileTo = u"5"_s;
  EXPECT_EQ(kont().query(aicolSentQuery(f, &params), params).recordCount(), 0);
  f.fileFrom = f.fileTo = u"005"_s;
  f.bySendDate = true;
  f.dateFrom = QDate(2026, 5, 1);
  f.dateTo = QDate(2026, 5, 1);
  const Recordset r = kont().query(aicolSentQuery(f, &params), params);
  ASSERT_EQ(r.recordCount(), 1);
  ToggleSentMark(r.value(u"RID"_s).toLongLong());
  EXPECT_EQ(kont().scalar(u"SELECT COUNT(*) FROM AICOL WHERE SIMON IS NULL"_s).toInt(), 2);
  f.officeFrom = u"04"_s;
  EXPECT_EQ(kont().query(aicolSentQuery(f, &params), params).recordCount(), 0);
}

}  // namespace
}  // namespace gvia
