#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <tuple>

#include "SecondWorkstation.h"
#include "TestSupport.h"
#include "comm/transmit/FileOpening.h"
#include "comm/transmit/RequestRecordWriter.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/data/Recordset.h"
#include "core/errors/GviaError.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

QByteArray dos(std::initializer_list<int> bytes) {
  QByteArray out;
  for (int b : bytes) out += char(b);
  return out;
}
QByteArray blanks(int n) { return QByteArray(n, ' '); }

class FileOpeningLockTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    mainSql(u"DELETE FROM INFORM"_s);
    mainSql(u"INSERT INTO INFORM (Lisence, RESHIMA) VALUES ('40517', '00')"_s);
  }
  QString snd() { return context().paths.KontDirPath + u"/Snd"_s; }
  QStringList sndFiles() { return QDir(snd()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
  QByteArray read(const QString& name) {
    QFile f(snd() + u'/' + name);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
  int count(const QString& sql, const QVariantList& params = {}) {
    return Database::open(mainDb()).scalar(sql, params).toInt();
  }
  int kontCount(const QString& sql, const QVariantList& params = {}) {
    return Database::open(context().paths.KontMdbPath).scalar(sql, params).toInt();
  }
  // A staged file with its creditor and debtor, as the staging leaves them.
  void stage(const QString& tik, const QVariant& office, int recNo) {
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp, Simon2) VALUES (?, '03', ?, 'X')"_s,
            {tik, office.isNull() ? QVariant() : QVariant(office.toString() + u"00000000"_s)});
    mainSql(u"INSERT INTO PTIHA_TIK (REC_NO, LISHKA, K_TIK, PNIMI_TIK, NUM_REC) VALUES (?, ?, '3', ?, '55')"_s,
            {recNo, office, tik});
    mainSql(u"INSERT INTO PTIHA_ZOCI (REC_NO, PNIMI_TIK, ZOCI_NUM, NAME_L_Z) VALUES (?, ?, '01', 'כהן')"_s, {recNo, tik});
    mainSql(u"INSERT INTO PTIHA_HIAV (REC_NO, PNIMI_TIK, HIAV_NUM, NAME_L_H) VALUES (?, ?, '01', 'לוי')"_s, {recNo, tik});
  }
};

// The whole file of one office, compared byte for byte with lines made by hand from the layout.
TEST_F(FileOpeningLockTest, WritesTheOfficeFileByteForByte) {
  mainSql(u"INSERT INTO PTIHA_TIK VALUES (1, '03', '1', '000123', '55', '12', '345', '1234567', NULL)"_s);
  mainSql(u"INSERT INTO PTIHA_ZOCI VALUES (1, '000123', '01', 'כהן', 'דוד', '12345678', '1', 'הרצל 12', 'חיפה',"
          " '33000', '041234567')"_s);
  mainSql(u"INSERT INTO PTIHA_ZOCI VALUES (2, '000123', '02', 'Levi Ltd', NULL, NULL, NULL, NULL, NULL, NULL, NULL)"_s);
  mainSql(u"INSERT INTO PTIHA_HIAV (REC_NO, PNIMI_TIK, HIAV_NUM, NAME_L_H, K_KSHIRUT_H, SHTACHIM_H, MIN_H, LEIDA_SHNAT_H)"
          " VALUES (1, '000123', '01', 'לוי', '1', '0', '1', '1970')"_s);
  mainSql(u"INSERT INTO PTIHA_SHTAR VALUES (1, '000123', '1', '77', '1234.5', '20140515', '10', '800', '998877',"
          " 'ההתנגדות')"_s);
  mainSql(u"INSERT INTO PTIHA_KEREN (REC_NO, PNIMI_TIK, NUM_IN_TIK, NUM_KEREN, SUG_KEREN, SCHUM_KEREN, DT_KEREN,"
          " NUM_KLAL, RIBIT_ACHUZ) VALUES (1, '000123', '01', '1', '2', '0.29', '20200101', '009', '4.5')"_s);

  const FileOpeningLock lock = LockFileOpenings(u"40517"_s, u"07"_s, QDate(2026, 12, 14));
  ASSERT_EQ(lock.files.files.size(), 1);
  ASSERT_EQ(sndFiles(), QStringList{u"40517001.O03"_s});

  const QByteArray l01 = "00001" "10" "01" "1" "0000000123" "07" "12" "345" "0001234567";
  const QByteArray l02a = "00001" "10" "02" + blanks(12) + dos({0x8F, 0x84, 0x8B}) + blanks(7) + dos({0x83, 0x85, 0x83}) +
                          "012345678" "01" + blanks(13) + "12 " + dos({0x8C, 0x96, 0x98, 0x84}) + blanks(6) +
                          dos({0x84, 0x94, 0x89, 0x87}) + "33000" "0041234567";
  const QByteArray l02b = "00001" "10" "02" + blanks(7) + "Ltd Levi" + blanks(10) + "000000000" "00" + blanks(20) +
                          blanks(10) + "00000" "0000000000";
  const QByteArray l03 = "00001" "10" "03" + blanks(12) + dos({0x89, 0x85, 0x8C}) + blanks(10) + "000000000" "00" +
                         blanks(30) + "00000" "0000000000" "1" "0" "1" "1970";
  const QByteArray l04 = "00001" "10" "04" "0000000077" "000000000123450" "20140515" "10" "800" "0000998877" +
                         blanks(112) + dos({0x9A, 0x85, 0x83, 0x82, 0x90, 0x9A, 0x84, 0x84});
  const QByteArray l09 = "00001" "10" "09" "001" "2" "000000000000029" "20200101" "009" "00000000" "0000" "00005"
                         "00" "0000" "00000" "00" "0000" "00000";
  const QByteArray expected = "START FILE\r\n" + l01 + "\r\n" + l02a + "\r\n" + l02b + "\r\n" + l03 + "\r\n" + l04 +
                              "\r\n" + l09 + "\r\n" "END FILE40517001000006000062026" "1214\r\n";
  EXPECT_EQ(l02a.size(), 90);
  EXPECT_EQ(l03.size(), 97);
  EXPECT_EQ(l04.size(), 177);
  EXPECT_EQ(l09.size(), 78);
  EXPECT_EQ(read(u"40517001.O03"_s), expected);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_TIK"_s), 0);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_KEREN"_s), 0);
  EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT RESHIMA FROM INFORM"_s).toString(), u"07"_s);
}

// The judgment (05) and fixed-sum (12) records, byte for byte: each from the file's first row
// by its number in the file (the rows are staged out of order), written before the principal
// sums; the judgment's fields read by value (a court code that is no number is zeros, "12ב" is
// 12, a year with more after it keeps its leading number).
TEST_F(FileOpeningLockTest, WritesTheJudgmentAndFixedSumRecordsByteForByte) {
  mainSql(u"INSERT INTO PTIHA_TIK (REC_NO, LISHKA, K_TIK, PNIMI_TIK) VALUES (1, '03', '1', '000123')"_s);
  mainSql(u"INSERT INTO PTIHA_ZOCI (REC_NO, PNIMI_TIK, ZOCI_NUM, NAME_L_Z) VALUES (1, '000123', '01', 'כהן')"_s);
  mainSql(u"INSERT INTO PTIHA_HIAV (REC_NO, PNIMI_TIK, HIAV_NUM, NAME_L_H) VALUES (1, '000123', '01', 'לוי')"_s);
  mainSql(u"INSERT INTO PTIHA_KEREN (REC_NO, PNIMI_TIK, NUM_IN_TIK, NUM_KEREN, SUG_KEREN, SCHUM_KEREN)"
          " VALUES (1, '000123', '01', '1', '1', '100')"_s);
  const QString judgment = u"INSERT INTO PTIHA_PSKDIN (REC_NO, PNIMI_TIK, NUM_IN_TIK, BMSH_K, BMSH_TIK_NUM, YEAR,"
                            " BMSH_SUG_TIK, PSAK_DIN_DT, PSAK_DIN_K, IKUL_K, ASE_K, MELEL_120) VALUES "_s;
  mainSql(judgment + u"(1, '000123', '02', '99', '999999', '1999', '9', '19990101', '9', '9', '9', 'אחר')"_s);
  mainSql(judgment + u"(2, '000123', '01', 'תא', '1234', '2019/20', '12ב', '20200115', '2', NULL, 'ג', 'פסק דין 5')"_s);
  const QString fixedSum = u"INSERT INTO PTIHA_KATZOV (REC_NO, PNIMI_TIK, NUM_IN_TIK, MELEL_120) VALUES "_s;
  mainSql(fixedSum + u"(1, '000123', '02', 'אחר')"_s);
  mainSql(fixedSum + u"(2, '000123', '01', 'סכום קצוב')"_s);

  LockFileOpenings(u"40517"_s, u"07"_s, QDate(2026, 12, 14));
  const QByteArray l01 = "00001" "10" "01" "1" "0000000123" "07" "00" "000" "0000000000";
  const QByteArray l02 = "00001" "10" "02" + blanks(12) + dos({0x8F, 0x84, 0x8B}) + blanks(10) + "000000000" "00" +
                         blanks(30) + "00000" "0000000000";
  const QByteArray l03 = "00001" "10" "03" + blanks(12) + dos({0x89, 0x85, 0x8C}) + blanks(10) + "000000000" "00" +
                         blanks(30) + "00000" "0000000000" + blanks(3) + "0000";
  const QByteArray l05 = "00001" "10" "05" "00" "001234" "2019" "0012" "20200115" "2" "0" "0" + blanks(111) + "5 " +
                         dos({0x8F, 0x89, 0x83}) + " " + dos({0x97, 0x91, 0x94});
  const QByteArray l12 = "00001" "10" "12" + blanks(111) + dos({0x81, 0x85, 0x96, 0x97}) + " " + dos({0x8D, 0x85, 0x8B, 0x91});
  const QByteArray l09 = "00001" "10" "09" "001" "1" "000000000010000" "00000000" "000" "00000000" "0000" "00000" "00"
                         "0000" "00000" "00" "0000" "00000";
  EXPECT_EQ(l05.size(), 156);
  EXPECT_EQ(l12.size(), 129);
  EXPECT_EQ(read(u"40517001.O03"_s), "START FILE\r\n" + l01 + "\r\n" + l02 + "\r\n" + l03 + "\r\n" + l05 + "\r\n" + l12 +
                                         "\r\n" + l09 + "\r\n" "END FILE40517001000006000062026" "1214\r\n");
}

// Each office gets its own file and number; a later lock goes on from the last number.
TEST_F(FileOpeningLockTest, NumbersPerOfficeAndGoesOn) {
  stage(u"000003"_s, u"03"_s, 1);
  stage(u"000001"_s, u"01"_s, 2);
  stage(u"000002"_s, u"03"_s, 3);
  LockFileOpenings(u"40517"_s, u"00"_s, QDate(2026, 12, 14));
  EXPECT_EQ(sndFiles(), (QStringList{u"40517001.O01"_s, u"40517001.O03"_s}));
  // Office 03's two files: sequence 1 and 2, in staging order; its trailer counts its own lines.
  const QList<QByteArray> lines = read(u"40517001.O03"_s).split('\n');
  ASSERT_EQ(lines.size(), 9);
  EXPECT_TRUE(lines[1].startsWith("000011001")) << lines[1].constData();
  EXPECT_TRUE(lines[1].contains("0000000003"));
  EXPECT_TRUE(lines[4].startsWith("000021001"));
  EXPECT_TRUE(lines[7].startsWith("END FILE40517001000006"));
  EXPECT_EQ(kontCount(u"SELECT COUNT(*) FROM YIZ_F WHERE NAME = '40517'"_s), 2);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM TIKIM WHERE Simon2 = 'X'"_s), 0);

  QFile::remove(snd() + u"/40517001.O01"_s);
  stage(u"000004"_s, u"01"_s, 4);
  LockFileOpenings(u"40517"_s, u"00"_s, QDate(2026, 12, 14));
  EXPECT_TRUE(sndFiles().contains(u"40517002.O01"_s));
}

// A file deleted after it was staged leaves the staging with its other rows: the lock writes
// only the file still in the register.
TEST_F(FileOpeningLockTest, AFileDeletedAfterItWasStagedIsNotSent) {
  stage(u"000001"_s, u"03"_s, 1);
  stage(u"000002"_s, u"03"_s, 2);
  DeleteTikAllData(u"000002"_s);
  for (const QString& table : {u"PTIHA_TIK"_s, u"PTIHA_ZOCI"_s, u"PTIHA_HIAV"_s})
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM %1 WHERE PNIMI_TIK = '000002'"_s.arg(table)), 0) << table.toStdString();
  LockFileOpenings(u"40517"_s, u"00"_s, QDate(2026, 12, 14));
  const QByteArray file = read(u"40517001.O03"_s);
  EXPECT_TRUE(file.contains("0000000001"));
  EXPECT_FALSE(file.contains("0000000002")) << file.constData();
  EXPECT_EQ(file.split('\n').size(), 6);  // header, one file's three lines, trailer, end
}

// At 999 the lock stops at that office: the offices before it are written and leave the
// staging; the stopped office leaves no begun file and keeps its staged rows.
TEST_F(FileOpeningLockTest, StopsAt999WithoutABegunFile) {
  Database::open(context().paths.KontMdbPath)
      .exec(u"INSERT INTO YIZ_F (NAME, LISHKA, MIS) VALUES ('40517', '03', '999')"_s);
  stage(u"000001"_s, u"01"_s, 1);
  stage(u"000002"_s, u"03"_s, 2);
  const FileOpeningLock lock = LockFileOpenings(u"40517"_s, u"00"_s, QDate(2026, 12, 14));
  EXPECT_EQ(lock.files.stoppedAtOffice, u"03"_s);
  // The last office stopped alone: the message tells only of its reset.
  EXPECT_EQ(lock.files.unwritten, QStringList{u"03"_s});
  EXPECT_EQ(LimitStopMessage(lock.files), u"הגעת לקובץ מס' 999 בלשכה 03 . צריך לאפס לשכה זו."_s);
  EXPECT_EQ(sndFiles(), QStringList{u"40517001.O01"_s});
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_TIK WHERE PNIMI_TIK = '000001'"_s), 0);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_TIK WHERE PNIMI_TIK = '000002'"_s), 1);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_HIAV WHERE PNIMI_TIK = '000002'"_s), 1);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM TIKIM WHERE Simon2 = 'X'"_s), 1);
}

// The numbering wraps only through the reset: 999 is written, the next lock stops at the
// office and keeps its file staged; after the office's reset the next file is numbered 001.
TEST_F(FileOpeningLockTest, WrapsAt999ThroughTheReset) {
  Database::open(context().paths.KontMdbPath)
      .exec(u"INSERT INTO YIZ_F (NAME, LISHKA, MIS) VALUES ('40517', '03', '998')"_s);
  stage(u"000001"_s, u"03"_s, 1);
  LockFileOpenings(u"40517"_s, u"00"_s, QDate(2026, 12, 14));
  EXPECT_EQ(sndFiles(), QStringList{u"40517999.O03"_s});
  EXPECT_TRUE(read(u"40517999.O03"_s).contains("END FILE40517999"));

  stage(u"000002"_s, u"03"_s, 2);
  EXPECT_EQ(LockFileOpenings(u"40517"_s, u"00"_s, QDate(2026, 12, 14)).files.stoppedAtOffice, u"03"_s);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_TIK WHERE PNIMI_TIK = '000002'"_s), 1);

  // The file of 999 was never sent: the reset refuses while it waits in Snd, whatever the
  // boxes; one that kept Snd would restart the numbering beneath it. Once it went on, the
  // reset goes.
  OutgoingResetOptions keepSnd;
  keepSnd.folders[1] = false;
  for (const OutgoingResetOptions& boxes : {OutgoingResetOptions{}, keepSnd})
    EXPECT_THROW(ResetOutgoingOffice(u"03"_s, boxes), GviaError) << "Snd ticked: " << boxes.folders[1];
  EXPECT_EQ(sndFiles(), QStringList{u"40517999.O03"_s});
  EXPECT_EQ(kontCount(u"SELECT COUNT(*) FROM YIZ_F WHERE LISHKA = '03' AND MIS = '999'"_s), 1);
  ASSERT_TRUE(QFile::remove(snd() + u"/40517999.O03"_s));  // prepared and sent on
  ASSERT_TRUE(ResetOutgoingOffice(u"03"_s, keepSnd).reached999);
  const FileOpeningLock after = LockFileOpenings(u"40517"_s, u"00"_s, QDate(2026, 12, 14));
  EXPECT_TRUE(after.files.stoppedAtOffice.isEmpty());
  EXPECT_EQ(sndFiles(), QStringList{u"40517001.O03"_s});
  const QByteArray file = read(u"40517001.O03"_s);
  EXPECT_TRUE(file.contains("0000000002")) << "the file that waited";
  EXPECT_TRUE(file.contains("END FILE40517001000003"));
  EXPECT_EQ(kontCount(u"SELECT COUNT(*) FROM YIZ_F WHERE LISHKA = '03' AND MIS = '001'"_s), 1);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_TIK"_s), 0);
}

// A file of the name the lock would write already waits in Snd: it is never replaced; the
// office before it is written and leaves the staging, the refused office stays staged, and the
// message names both.
TEST_F(FileOpeningLockTest, NeverReplacesAFileWaitingInSnd) {
  stage(u"000001"_s, u"01"_s, 1);
  stage(u"000002"_s, u"03"_s, 2);
  stage(u"000003"_s, u"05"_s, 3);
  QDir().mkpath(snd());
  QFile taken(snd() + u"/40517001.O03"_s);
  ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  taken.write("not ours");
  taken.close();
  try {
    LockFileOpenings(u"40517"_s, u"07"_s, QDate(2026, 12, 14));
    ADD_FAILURE() << "locked";
  } catch (const GviaError& e) {
    EXPECT_TRUE(e.description().startsWith(u"הקובץ "_s)) << e.description().toStdString();
    EXPECT_TRUE(e.description().endsWith(u"\rקבצי הבקשות ללשכות 01 נכתבו ונשמרו לשליחה. הבקשות ללשכות 03, 05 לא "
                                         "נכתבו ונשארו ממתינות לנעילה הבאה."_s))
        << e.description().toStdString();
  }
  EXPECT_EQ(read(u"40517001.O03"_s), "not ours");
  EXPECT_EQ(sndFiles(), (QStringList{u"40517001.O01"_s, u"40517001.O03"_s}));
  EXPECT_EQ(kontCount(u"SELECT COUNT(*) FROM YIZ_F"_s), 1);
  const Database main = Database::open(mainDb());
  EXPECT_EQ(main.scalar(u"SELECT group_concat(PNIMI_TIK) FROM PTIHA_TIK"_s).toString(), u"000002,000003"_s);
  EXPECT_EQ(main.scalar(u"SELECT group_concat(PNIMI_TIK) FROM PTIHA_HIAV"_s).toString(), u"000002,000003"_s);
  EXPECT_EQ(main.scalar(u"SELECT RESHIMA FROM INFORM"_s).toString(), u"00"_s);
}

// A staged value that cannot be written (a row staged before the staging checked its lines)
// holds only its own file: it stays staged and marked, named with its field, while the other
// files of its office and of the other offices are written and leave the staging.
TEST_F(FileOpeningLockTest, ARefusedFileStaysStagedWhileTheOthersGo) {
  stage(u"000001"_s, u"01"_s, 1);
  stage(u"000002"_s, u"03"_s, 2);
  stage(u"000003"_s, u"03"_s, 3);
  mainSql(u"UPDATE PTIHA_ZOCI SET TELEFON_Z = '03-123456' WHERE PNIMI_TIK = '000002'"_s);
  FileOpeningLock lock;
  try {
    lock = LockFileOpenings(u"40517"_s, u"00"_s, QDate(2026, 12, 14));
  } catch (const GviaError& e) {
    FAIL() << "held every file: " << e.description().toStdString();
  }
  ASSERT_EQ(lock.refused.size(), 1);
  EXPECT_EQ(lock.refused[0].tikNum, u"000002"_s);
  EXPECT_TRUE(lock.refused[0].reason.contains(u"TELEFON_Z"_s)) << lock.refused[0].reason.toStdString();
  EXPECT_EQ(sndFiles(), (QStringList{u"40517001.O01"_s, u"40517001.O03"_s}));
  QStringList files;  // the files of office 03's request, by their type-01 lines
  for (const QByteArray& line : read(u"40517001.O03"_s).split('\n'))
    if (line.mid(7, 2) == "01") files << QString::fromLatin1(line.left(5) + ':' + line.mid(14, 6));
  EXPECT_EQ(files, QStringList{u"00001:000003"_s});
  EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT group_concat(PNIMI_TIK) FROM PTIHA_TIK"_s).toString(),
            u"000002"_s);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_ZOCI WHERE PNIMI_TIK = '000002'"_s), 1);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM TIKIM WHERE Simon2 = 'X'"_s), 1);
  EXPECT_EQ(kontCount(u"SELECT COUNT(*) FROM YIZ_F_TIK WHERE PNIMI_TIK = '000002'"_s), 0);
}

// A staged file without an office (no execution-file number) cannot go in any file: it is
// reported and stays staged, while the others are written.
TEST_F(FileOpeningLockTest, KeepsFilesWithoutAnOfficeStaged) {
  stage(u"000001"_s, u"01"_s, 1);
  stage(u"000002"_s, QVariant(), 2);
  const FileOpeningLock lock = LockFileOpenings(u"40517"_s, u"00"_s, QDate(2026, 12, 14));
  EXPECT_EQ(lock.unplaced, QStringList{u"000002"_s});
  EXPECT_EQ(sndFiles(), QStringList{u"40517001.O01"_s});
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_TIK"_s), 1);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_ZOCI WHERE PNIMI_TIK = '000002'"_s), 1);
}

// A file staged without a creditor or without a debtor would be refused by the Execution
// Office: it is neither written nor removed from the staging, and the lock names what it lacks.
// A file whose creditor "01" was deleted before it was staged is listed and goes out with its
// lowest-numbered creditor (the records carry no party number). With no complete file left the
// lock writes nothing at all.
TEST_F(FileOpeningLockTest, SendsAFileWithItsLowestPartiesAndNeverOneWithoutAParty) {
  stage(u"000001"_s, u"03"_s, 1);
  stage(u"000002"_s, u"03"_s, 2);
  mainSql(u"UPDATE PTIHA_ZOCI SET ZOCI_NUM = '02', NAME_L_Z = 'שני' WHERE PNIMI_TIK = '000002'"_s);
  mainSql(u"INSERT INTO PTIHA_ZOCI (REC_NO, PNIMI_TIK, ZOCI_NUM, NAME_L_Z) VALUES (2, '000002', '03', 'שלישי')"_s);
  stage(u"000003"_s, u"05"_s, 3);
  mainSql(u"DELETE FROM PTIHA_HIAV WHERE PNIMI_TIK = '000003'"_s);
  stage(u"000004"_s, u"05"_s, 4);
  mainSql(u"DELETE FROM PTIHA_ZOCI WHERE PNIMI_TIK = '000004'"_s);

  // The list of staged files shows each file once, with its lowest-numbered creditor.
  const Recordset listed = Database::open(mainDb()).query(stagedFilesQuery());
  QStringList shown;
  for (const QVariantList& row : listed.rows())
    shown << row[listed.fieldIndex(u"TIKNUM"_s)].toString() + u':' + row[listed.fieldIndex(u"NAME_L_Z"_s)].toString() +
                 u':' + row[listed.fieldIndex(u"NAME_L_H"_s)].toString();
  EXPECT_EQ(shown, (QStringList{u"000001:כהן:לוי"_s, u"000002:שני:לוי"_s, u"000003:כהן:"_s, u"000004::לוי"_s}));

  FileOpeningLock lock = LockFileOpenings(u"40517"_s, u"07"_s, QDate(2026, 12, 14));
  EXPECT_EQ(lock.outcome, FileOpeningLock::Outcome::Written);
  EXPECT_EQ(sndFiles(), QStringList{u"40517001.O03"_s});
  const QByteArray file = read(u"40517001.O03"_s);
  EXPECT_TRUE(file.endsWith("END FILE4051700100000700007" "20261214\r\n")) << file.constData();
  EXPECT_TRUE(file.contains("0000000002"));
  ASSERT_EQ(lock.incomplete.size(), 2);
  EXPECT_EQ(lock.incomplete[0].tikNum, u"000003"_s);
  EXPECT_EQ(lock.incomplete[0].missing(), u"אין חייב"_s);
  EXPECT_EQ(lock.incomplete[1].tikNum, u"000004"_s);
  EXPECT_EQ(lock.incomplete[1].missing(), u"אין זוכה"_s);
  const auto staged = [&](const QString& table) {
    return Database::open(mainDb())
        .scalar(u"SELECT group_concat(PNIMI_TIK) FROM (SELECT * FROM %1 ORDER BY PNIMI_TIK)"_s.arg(table))
        .toString();
  };
  EXPECT_EQ(staged(u"PTIHA_TIK"_s), u"000003,000004"_s);
  EXPECT_EQ(staged(u"PTIHA_ZOCI"_s), u"000003"_s);
  EXPECT_EQ(staged(u"PTIHA_HIAV"_s), u"000004"_s);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM TIKIM WHERE Simon2 = 'X'"_s), 2);

  lock = LockFileOpenings(u"40517"_s, u"07"_s, QDate(2026, 12, 14));
  EXPECT_EQ(lock.outcome, FileOpeningLock::Outcome::NoRows);
  EXPECT_EQ(lock.incomplete.size(), 2);
  EXPECT_EQ(sndFiles(), QStringList{u"40517001.O03"_s});
  EXPECT_EQ(kontCount(u"SELECT COUNT(*) FROM YIZ_F"_s), 1);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_TIK"_s), 2);
}

// The files written leave the staging in groups: a lock of more files than one group empties
// every table and clears every mark of the files written, the last file included, and leaves
// the file without an office staged and marked.
TEST_F(FileOpeningLockTest, ALargeLockEmptiesTheStagingOfEveryFileWritten) {
  constexpr int kFiles = 1001;
  Transaction tx(Database::open(mainDb()));
  for (int i = 1; i <= kFiles; ++i) stage(QString::number(i).rightJustified(6, u'0'), i % 2 ? u"03"_s : u"05"_s, i);
  stage(u"009999"_s, QVariant(), kFiles + 1);
  tx.commit();
  const FileOpeningLock lock = LockFileOpenings(u"40517"_s, u"07"_s, QDate(2026, 12, 14));
  EXPECT_EQ(lock.files.files.size(), 2);
  EXPECT_EQ(lock.unplaced, QStringList{u"009999"_s});
  for (const QString& table : {u"PTIHA_TIK"_s, u"PTIHA_ZOCI"_s, u"PTIHA_HIAV"_s})
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM %1 WHERE PNIMI_TIK <> '009999'"_s.arg(table)), 0) << table.toStdString();
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_ZOCI WHERE PNIMI_TIK = '009999'"_s), 1);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM TIKIM WHERE Simon2 = 'X'"_s), 1);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM TIKIM WHERE Simon2 = 'X' AND TikNum = '009999'"_s), 1);
}

// When no staged file has an office the lock writes nothing: no file, no number, the list
// number as it was, every file still staged and marked.
TEST_F(FileOpeningLockTest, WritesNothingWhenNoFileHasAnOffice) {
  stage(u"000001"_s, QVariant(), 1);
  stage(u"000002"_s, u"00"_s, 2);
  const FileOpeningLock lock = LockFileOpenings(u"40517"_s, u"07"_s, QDate(2026, 12, 14));
  EXPECT_TRUE(lock.files.files.isEmpty());
  EXPECT_EQ(lock.unplaced, (QStringList{u"000001"_s, u"000002"_s}));
  EXPECT_TRUE(sndFiles().isEmpty());
  EXPECT_EQ(kontCount(u"SELECT COUNT(*) FROM YIZ_F"_s), 0);
  EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT RESHIMA FROM INFORM"_s).toString(), u"00"_s);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_TIK"_s), 2);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM TIKIM WHERE Simon2 = 'X'"_s), 2);
}

// A file's trailer counts its lines in five digits: an office with more lines than that is
// refused before any file is begun, also the files of the offices before it.
TEST_F(FileOpeningLockTest, RefusesMoreLinesThanTheTrailerCounts) {
  const OfficeBatch fullest{u"01"_s, QByteArray("line\r\n").repeated(kMaxRequestRecords), kMaxRequestRecords, {}, {}};
  const OfficeBatch over{u"03"_s, QByteArray("line\r\n").repeated(kMaxRequestRecords + 1), kMaxRequestRecords + 1, {}, {}};
  EXPECT_THROW(WriteRequestFiles(u"40517"_s, {fullest, over}, QDate(2026, 12, 14)), GviaError);
  EXPECT_TRUE(sndFiles().isEmpty());
  EXPECT_EQ(kontCount(u"SELECT COUNT(*) FROM YIZ_F"_s), 0);

  const LockResult written = WriteRequestFiles(u"40517"_s, {fullest}, QDate(2026, 12, 14));
  ASSERT_FALSE(written.failure);
  EXPECT_TRUE(read(u"40517001.O01"_s).endsWith("line\r\nEND FILE4051700109999999999" "20261214\r\n"));
}

// Two workstations locking for the same sender and office: the second cannot read the last
// number while the first holds it, leaves nothing behind, and gets the next number after.
TEST_F(FileOpeningLockTest, TwoWorkstationsNeverShareANumber) {
  test::SecondWorkstation second;
  stage(u"000001"_s, u"03"_s, 1);
  OfficeBatch other;
  other.office = u"03"_s;
  other.records = "line\r\n";
  other.recordCount = 1;
  second.beforeWrite(context().paths.KontMdbPath, u"YIZ_F"_s, [&] {
    const LockResult r = WriteRequestFiles(u"40517"_s, {other}, QDate(2026, 12, 14));
    if (r.failure) std::rethrow_exception(r.failure);
  });
  LockFileOpenings(u"40517"_s, u"00"_s, QDate(2026, 12, 14));
  EXPECT_TRUE(second.outcome().ran);
  EXPECT_TRUE(second.outcome().lockedOut) << second.outcome().error.toStdString();
  EXPECT_EQ(sndFiles(), QStringList{u"40517001.O03"_s});
  const LockResult later = second.run([&] { return WriteRequestFiles(u"40517"_s, {other}, QDate(2026, 12, 14)); });
  EXPECT_FALSE(later.failure);
  EXPECT_EQ(sndFiles(), (QStringList{u"40517001.O03"_s, u"40517002.O03"_s}));
}

// A lock whose commit on the main database fails after its file was written, numbered and
// recorded in the communication database (here a reader on another workstation holds the main
// database; a crash leaves the same state) keeps the file staged. The next lock removes it
// from the staging and names it instead of sending it again; the file written stays.
TEST_F(FileOpeningLockTest, ALockCutShortBeforeEmptyingTheStagingNeverSendsTwice) {
  test::SecondWorkstation second;
  stage(u"000001"_s, u"03"_s, 1);
  second.beforeWrite(mainDb(), u"INFORM"_s, [&] {
    const Database reader = Database::open(mainDb());
    reader.execDirect(u"BEGIN"_s);
    reader.scalar(u"SELECT COUNT(*) FROM PTIHA_TIK"_s);
  });
  EXPECT_THROW(LockFileOpenings(u"40517"_s, u"00"_s, QDate(2026, 12, 14)), GviaError);
  ASSERT_TRUE(second.outcome().ran);
  second.run([&] { Database::open(mainDb()).execDirect(u"COMMIT"_s); });
  ASSERT_EQ(sndFiles(), QStringList{u"40517001.O03"_s});
  ASSERT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_HIAV WHERE PNIMI_TIK = '000001'"_s), 1) << "the staging was kept";
  const QByteArray written = read(u"40517001.O03"_s);
  ASSERT_TRUE(written.contains("0000000001"));

  stage(u"000002"_s, u"03"_s, 2);
  const FileOpeningLock lock = LockFileOpenings(u"40517"_s, u"00"_s, QDate(2026, 12, 14));
  ASSERT_EQ(lock.sentBefore.size(), 1);
  EXPECT_EQ(lock.sentBefore[0].tikNum, u"000001"_s);
  EXPECT_EQ(lock.sentBefore[0].requestFile, u"40517001.O03"_s);
  EXPECT_EQ(sndFiles(), (QStringList{u"40517001.O03"_s, u"40517002.O03"_s}));
  EXPECT_EQ(read(u"40517001.O03"_s), written);
  const QByteArray next = read(u"40517002.O03"_s);
  EXPECT_TRUE(next.contains("0000000002"));
  EXPECT_FALSE(next.contains("0000000001")) << next.constData();
  EXPECT_TRUE(next.contains("END FILE40517002000003")) << "one file of three lines";
  for (const QString& table : stagingTableNames())
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM %1"_s.arg(table)), 0) << table.toStdString();
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM TIKIM WHERE Simon2 = 'X'"_s), 0);
  EXPECT_EQ(kontCount(u"SELECT COUNT(*) FROM YIZ_F_TIK WHERE PNIMI_TIK = '000001' AND MIS = '001'"_s), 1);
  EXPECT_EQ(kontCount(u"SELECT COUNT(*) FROM YIZ_F_TIK WHERE PNIMI_TIK = '000002' AND MIS = '002'"_s), 1);

  // Nothing staged but what was sent: the file is removed and named, nothing is written.
  stage(u"000003"_s, u"03"_s, 3);
  second.beforeWrite(mainDb(), u"INFORM"_s, [&] {
    const Database reader = Database::open(mainDb());
    reader.execDirect(u"BEGIN"_s);
    reader.scalar(u"SELECT COUNT(*) FROM PTIHA_TIK"_s);
  });
  EXPECT_THROW(LockFileOpenings(u"40517"_s, u"00"_s, QDate(2026, 12, 14)), GviaError);
  second.run([&] { Database::open(mainDb()).execDirect(u"COMMIT"_s); });
  const FileOpeningLock last = LockFileOpenings(u"40517"_s, u"00"_s, QDate(2026, 12, 14));
  EXPECT_EQ(last.outcome, FileOpeningLock::Outcome::NoRows);
  ASSERT_EQ(last.sentBefore.size(), 1);
  EXPECT_EQ(last.sentBefore[0].requestFile, u"40517003.O03"_s);
  EXPECT_EQ(sndFiles().size(), 3);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_TIK"_s), 0);
}

// A staging run lists the marked files once. When another workstation locks between two of its
// files, a listed file that lock sent has lost its mark and its staged rows: the run does not
// stage it again, and no later lock requests it a second time.
TEST_F(FileOpeningLockTest, AFileSentByAnotherWorkstationWhileStagingRunsIsNotStagedAgain) {
  test::SecondWorkstation second;
  for (const QString& tik : {u"000001"_s, u"000002"_s}) {
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp, Simon2) VALUES (?, '03', '0300000000', NULL)"_s, {tik});
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'לוי')"_s, {tik});
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'כהן')"_s, {tik});
  }
  // The second workstation's clerk staged 000002 before; this clerk marks 000001 too.
  mainSql(u"UPDATE TIKIM SET Simon2 = 'X' WHERE TikNum = '000002'"_s);
  ASSERT_EQ(StageMarkedFiles(0, u"00"_s, {}).staged, 1);
  mainSql(u"UPDATE TIKIM SET Simon2 = 'X'"_s);
  bool locked = false;
  const StagingRun run = StageMarkedFiles(0, u"00"_s, {}, [&](int done, int) {
    if (done != 1 || locked) return;
    locked = true;
    second.run([&] { LockFileOpenings(u"40517"_s, u"00"_s, QDate(2026, 12, 14)); });
  });
  ASSERT_TRUE(locked);
  ASSERT_EQ(sndFiles(), QStringList{u"40517001.O03"_s});
  EXPECT_TRUE(read(u"40517001.O03"_s).contains("0000000002")) << "the other lock sent 000002";
  EXPECT_EQ(run.staged, 1) << "000001 alone";
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_TIK"_s), 0);
  const FileOpeningLock next = LockFileOpenings(u"40517"_s, u"00"_s, QDate(2026, 12, 14));
  EXPECT_EQ(next.outcome, FileOpeningLock::Outcome::NoRows);
  EXPECT_EQ(sndFiles(), QStringList{u"40517001.O03"_s}) << "no second request for 000002";
}

// A file a request already carried is not staged again unasked while the Execution Office has
// not opened it: the next round names it with the request file and its date and leaves it out,
// marked; staged again when the office chooses to send it again, it is a new request and goes.
// Once the Execution Office has opened it, or after it is deleted and a new file takes its
// number, it is staged as any file.
TEST_F(FileOpeningLockTest, AFileSentAndNotYetOpenedIsStagedAgainOnlyWhenTheOfficeSaysSo) {
  const auto file = [&](const QString& tik) {
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp, Simon2) VALUES (?, '03', '0300000000', 'X')"_s, {tik});
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'לוי')"_s, {tik});
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'כהן')"_s, {tik});
  };
  file(u"000001"_s);
  file(u"000002"_s);
  ASSERT_EQ(StageMarkedFiles(0, u"00"_s, {}).staged, 2);
  ASSERT_EQ(LockFileOpenings(u"40517"_s, u"00"_s, QDate(2026, 12, 7)).files.files.size(), 1);

  // The next week: both marked again, and a new file 000003.
  file(u"000003"_s);
  mainSql(u"UPDATE TIKIM SET Simon2 = 'X'"_s);
  const QList<SentNotOpened> asked = MarkedFilesSentBefore();
  ASSERT_EQ(asked.size(), 2);
  EXPECT_EQ(asked[0].line(), u"000001 - 40517001.O03 מיום 07/12/2026"_s);
  EXPECT_EQ(asked[1].tikNum, u"000002"_s);
  const StagingRun round2 = StageMarkedFiles(0, u"00"_s, {}, {}, {u"000002"_s});
  EXPECT_EQ(round2.staged, 2) << "000002, which the office sends again, and 000003";
  ASSERT_EQ(round2.sentBefore.size(), 1);
  EXPECT_EQ(round2.sentBefore[0].line(), u"000001 - 40517001.O03 מיום 07/12/2026"_s);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_TIK WHERE PNIMI_TIK = '000001'"_s), 0);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM TIKIM WHERE TikNum = '000001' AND Simon2 = 'X'"_s), 1) << "keeps its mark";
  const FileOpeningLock lock = LockFileOpenings(u"40517"_s, u"00"_s, QDate(2026, 12, 14));
  EXPECT_TRUE(lock.sentBefore.isEmpty());
  EXPECT_EQ(sndFiles(), (QStringList{u"40517001.O03"_s, u"40517002.O03"_s}));
  const QByteArray second = read(u"40517002.O03"_s);
  EXPECT_TRUE(second.contains("0000000002") && second.contains("0000000003")) << second.constData();
  EXPECT_FALSE(second.contains("0000000001")) << second.constData();
  // The latest request names 000002 now.
  mainSql(u"UPDATE TIKIM SET Simon2 = 'X' WHERE TikNum = '000002'"_s);
  ASSERT_EQ(MarkedFilesSentBefore().size(), 2);
  EXPECT_EQ(MarkedFilesSentBefore()[1].line(), u"000002 - 40517002.O03 מיום 14/12/2026"_s);

  // Opened at the Execution Office: no question.
  mainSql(u"UPDATE TIKIM SET TikHozlp = '0312345671' WHERE TikNum = '000001'"_s);
  // Deleted, and a new file under its number: no question either.
  DeleteTikAllData(u"000002"_s);
  EXPECT_EQ(kontCount(u"SELECT COUNT(*) FROM YIZ_F_TIK WHERE PNIMI_TIK = '000002'"_s), 0);
  EXPECT_EQ(kontCount(u"SELECT COUNT(*) FROM YIZ_F_TIK WHERE PNIMI_TIK = '000003'"_s), 1) << "other files' stay";
  file(u"000002"_s);
  EXPECT_TRUE(MarkedFilesSentBefore().isEmpty());
  const StagingRun round3 = StageMarkedFiles(0, u"00"_s, {});
  EXPECT_EQ(round3.staged, 2);
  EXPECT_TRUE(round3.sentBefore.isEmpty());
}

// A request written before the lock kept its date names its file without a date.
TEST_F(FileOpeningLockTest, AFileSentBeforeTheDateWasKeptIsNamedWithItsRequestFile) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp, Simon2) VALUES ('000001', '03', '0300000000', 'X')"_s);
  kontSql(u"INSERT INTO YIZ_F_TIK (SEND_KEY, NAME, LISHKA, MIS, PNIMI_TIK) VALUES ('k1', '40517', '03', '004', '000001')"_s);
  const QList<SentNotOpened> asked = MarkedFilesSentBefore();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].line(), u"000001 - 40517004.O03"_s);
}

// The judgment record: the court-file fields by value and the 120-character text of the
// judgment row in visual 862, digits kept in their order, right-aligned. A database without
// the text column writes blanks.
TEST_F(FileOpeningLockTest, WritesTheJudgmentRecordByteForByte) {
  const QByteArray head = "00001" "10" "05" "12" "004567" "2019" "0007" "20200517" "1" "0" "0";
  // "קרן 1250 וריבית 3" as it is read on the receiving side: "3 תיבירו 1250 ןרק".
  const QByteArray text =
      "3 " + dos({0x9A, 0x89, 0x81, 0x89, 0x98, 0x85}) + " 1250 " + dos({0x8F, 0x98, 0x97});
  struct Case {
    bool remarkColumn;
    QByteArray expected;
  };
  // Without the column first: the second case adds it.
  for (const Case& c : {Case{false, head + blanks(120)}, Case{true, head + blanks(120 - int(text.size())) + text}}) {
    SCOPED_TRACE(c.remarkColumn ? "with the text column" : "without it");
    for (const QString& table : stagingTableNames()) mainSql(u"DELETE FROM %1"_s.arg(table));
    mainSql(u"DELETE FROM TIKIM"_s);
    mainSql(u"DELETE FROM PSKDIN"_s);
    for (const QString& name : sndFiles()) QFile::remove(snd() + u'/' + name);
    // A fresh office: no request numbered, no file sent.
    for (const QString& table : {u"YIZ_F"_s, u"YIZ_F_TIK"_s})
      Database::open(context().paths.KontMdbPath).exec(u"DELETE FROM %1"_s.arg(table));
    if (c.remarkColumn) mainSql(u"ALTER TABLE PSKDIN ADD COLUMN REM TEXT(120)"_s);

    mainSql(u"DELETE FROM ZOCIM"_s);
    mainSql(u"DELETE FROM HIAVIM"_s);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp, Simon2) VALUES ('000042', '02', '0300000000', 'X')"_s);
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000042', '01', 'Z')"_s);
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000042', '01', 'H')"_s);
    mainSql(u"INSERT INTO PSKDIN (TikNum, SOGBITMISHPT, TIKBITMISH, Year, TARPSK, CODEPSK, IKUL_ZMANI, SOGTIKBITMISHPT)"
            " VALUES ('000042', '12', 4567, '2019', '2020-05-17', 1, 0, '7')"_s);
    if (c.remarkColumn) mainSql(u"UPDATE PSKDIN SET REM = ?"_s, {u"קרן 1250 וריבית 3"_s});
    ASSERT_EQ(StageMarkedFiles(0, u"00"_s, {}).staged, 1);
    LockFileOpenings(u"40517"_s, u"00"_s, QDate(2026, 12, 14));
    const QList<QByteArray> lines = read(u"40517001.O03"_s).split('\n');
    ASSERT_EQ(lines.size(), 7);  // start, 01, 02, 03, 05, trailer and the empty end
    EXPECT_EQ(lines[4], c.expected + "\r");
    EXPECT_EQ(lines[4].size(), 157);
  }
}

// Each file sends its principal from where its type keeps it: a mortgage file its deed (one
// sum of kind 1, its bank table by the Execution Office code), a money-judgment file its
// KRANOT rows in their order in the file, whatever order they were entered in. Bank files and
// general types have no file kind at the Execution Office: they are not candidates and stay
// out of the staging, marks and all.
TEST_F(FileOpeningLockTest, EachFileSendsThePrincipalItsTypeKeeps) {
  mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME, CODEHOZLP) VALUES ('05', 'פריים', '0127')"_s);
  for (const auto& [tik, type] : {std::pair{u"000200"_s, u"08"_s}, {u"000300"_s, u"02"_s}, {u"000400"_s, u"77"_s},
                                  {u"000500"_s, u"09"_s}, {u"000600"_s, u"03"_s}}) {
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp, Simon2) VALUES (?, ?, '0300000000', 'X')"_s, {tik, type});
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'Z')"_s, {tik});
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'H')"_s, {tik});
  }
  mainSql(u"INSERT INTO MESHKNT (TIKNUM, SHTAR_K, SHTAR_NUM, SHTAR_DT, SHTAR_HOV, SHITATHISHOV, TAVLARIB, JOINMONTHS)"
          " VALUES ('000200', 1, '7788', '2021-06-15', 50000.5, 2, '05', '1')"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV) VALUES"
          " ('000300', '02', '03', 250.25, '2020-04-01', 1)"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV, AhozRibit, JoinMonths,"
          " AD_TAR, TAVLAMAT) VALUES ('000300', '01', '01', 1000, '2020-03-01', 3, 4.5, '12', '2022-01-31', '03')"_s);
  // A money judgment's request carries its principal as every judgment file's does.
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV) VALUES"
          " ('000600', '01', '01', 800, '2020-05-01', 1)"_s);
  mainSql(u"CREATE TABLE IF NOT EXISTS KRANOT_TVEA (TIKNUM TEXT(6), NUMINTIK TEXT(2), SCHOM DOUBLE, TARKEREN DATE,"
          " SOGHOV TEXT(2))"_s);  // the bank's table, which an office has once it builds it
  mainSql(u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SOGHOV, SCHOM, TARKEREN) VALUES ('000400', '01', '01', 700,"
          " '2020-01-01')"_s);
  mainSql(u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, SCHOM, TARKEREN) VALUES ('000500', '01', '01', 900,"
          " '2020-01-01')"_s);

  EXPECT_EQ(StageMarkedFiles(0, u"07"_s, {}).staged, 3);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_TIK WHERE PNIMI_TIK IN ('000400', '000500')"_s), 0);
  LockFileOpenings(u"40517"_s, u"07"_s, QDate(2026, 12, 14));

  const auto parties = [](const QByteArray& seq) {
    return seq + "10" "02" + blanks(14) + "Z" + blanks(10) + "000000000" "00" + blanks(30) + "00000" "0000000000" +
           "\r\n" + seq + "10" "03" + blanks(14) + "H" + blanks(10) + "000000000" "00" + blanks(30) + "00000"
           "0000000000" + blanks(3) + "0000" "\r\n";
  };
  const QByteArray mortgage = "00001" "10" "01" "8" "0000000200" "07" "00" "000" "0000000000\r\n" + parties("00001") +
                              "00001" "10" "09" "001" "1" "000000005000050" "20210615" "007" "00000000" "0127" "00000"
                              "01" "0000" "00000" "00" "0000" "00000\r\n";
  const QByteArray judgment = "00002" "10" "01" "2" "0000000300" "07" "00" "000" "0000000000\r\n" + parties("00002") +
                              "00002" "10" "09" "001" "1" "000000000100000" "20200301" "009" "20220131" "0000" "00005"
                              "12" "0000" "00000" "00" "0003" "00000\r\n"
                              "00002" "10" "09" "002" "3" "000000000025025" "20200401" "001" "00000000" "0000" "00000"
                              "00" "0000" "00000" "00" "0000" "00000\r\n";
  const QByteArray moneyJudgment = "00003" "10" "01" "3" "0000000600" "07" "00" "000" "0000000000\r\n" +
                                   parties("00003") +
                                   "00003" "10" "09" "001" "1" "000000000080000" "20200501" "001" "00000000" "0000"
                                   "00000" "00" "0000" "00000" "00" "0000" "00000\r\n";
  EXPECT_EQ(read(u"40517001.O03"_s), "START FILE\r\n" + mortgage + judgment + moneyJudgment +
                                         "END FILE40517001000013000132026" "1214\r\n");
}

TEST_F(FileOpeningLockTest, RefusesAMissingOrMalformedSender) {
  stage(u"000001"_s, u"03"_s, 1);
  EXPECT_THROW(LockFileOpenings(QString(), u"00"_s, QDate(2026, 12, 14)), GviaError);
  EXPECT_THROW(LockFileOpenings(u"4051"_s, u"00"_s, QDate(2026, 12, 14)), GviaError);
  EXPECT_TRUE(sndFiles().isEmpty());
}

// A party stored with no name (an empty creditor or debtor row, its identity all zeros) would
// go to the Execution Office as an opening against nobody: its file is refused at staging,
// naming the file and the party, and only the files whose parties all have a name are written.
TEST_F(FileOpeningLockTest, NeverSendsAPartyWithoutAName) {
  const auto file = [&](const QString& tik) {
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp, Simon2) VALUES (?, '01', '0300000000', 'X')"_s, {tik});
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, ID) VALUES (?, '01', 'כהן', '012345678')"_s, {tik});
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, ID) VALUES (?, '01', 'לוי', '023456789')"_s, {tik});
  };
  for (const QString& tik : {u"000001"_s, u"000002"_s, u"000003"_s}) file(tik);
  mainSql(u"UPDATE ZOCIM SET LNAME = '  ', FNAME = NULL, ID = '000000000' WHERE TIKNUM = '000001'"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME, ID) VALUES ('000002', '02', NULL, '', '000000000')"_s);

  const StagingRun run = StageMarkedFiles(0, u"07"_s, {});
  EXPECT_EQ(run.staged, 1);
  QStringList refused;
  for (const StagingRun::Refused& r : run.refused) {
    const QString party = r.reason.contains(u"לזוכה 01"_s)   ? u"זוכה 01"_s
                          : r.reason.contains(u"לחייב 02"_s) ? u"חייב 02"_s
                                                             : r.reason;
    refused << r.tikNum + u": "_s + party;
  }
  EXPECT_EQ(refused, (QStringList{u"000001: זוכה 01"_s, u"000002: חייב 02"_s})) << refused.join(u'\n').toStdString();

  LockFileOpenings(u"40517"_s, u"07"_s, QDate(2026, 12, 14));
  ASSERT_EQ(sndFiles(), QStringList{u"40517001.O03"_s});
  const QList<QByteArray> lines = read(u"40517001.O03"_s).split('\n');
  QStringList records;  // each record's type with the file of its type-01 line or the party's identity
  for (const QByteArray& line : lines) {
    const QString type = QString::fromLatin1(line.mid(7, 2));
    if (type == u"01"_s) records << type + u':' + QString::fromLatin1(line.mid(10, 10));
    if (type == u"02"_s || type == u"03"_s) records << type + u':' + QString::fromLatin1(line.mid(34, 9));
  }
  EXPECT_EQ(records, (QStringList{u"01:0000000003"_s, u"02:012345678"_s, u"03:023456789"_s}));
}

// One stored value of one file never holds the other files: beside an ordinary file of office
// 05, a file of office 03 carries one value as the windows and imports let it in. It goes in
// the form its field holds (a passport as it stands, an identity or a cheque account written
// with separators as its digits, a typographic apostrophe or dash as its plain form), or it
// alone is refused when it is staged, named with the value; the file of office 05 goes either way.
TEST_F(FileOpeningLockTest, OneFilesValueNeverHoldsTheOtherFiles) {
  struct Case {
    const char* name;
    QString sogTik;
    QStringList sql;      // statements that give file 000101 its value
    QByteArray type;      // the record type that carries the value, when the file goes
    int start;            // the field's first column in that record (counted from 0)
    QByteArray expected;  // the field's bytes
    QString refusedWith;  // when the file is refused at staging: the value its reason names
  };
  const Case cases[] = {
      {"passport", u"03"_s, {u"UPDATE HIAVIM SET ZEHOI = '5', ID = 'AB1234567' WHERE TIKNUM = '000101'"_s},
       "03", 34, "AB1234567", {}},
      {"identity with a dash", u"03"_s, {u"UPDATE HIAVIM SET ZEHOI = '1', ID = '51-234567' WHERE TIKNUM = '000101'"_s},
       "03", 34, "051234567", {}},
      {"cheque account with a dash", u"01"_s,
       {u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SHTARNUM, SCHOM, BANK, SNIF, HESHBON)"
        " VALUES ('000101', '01', '77', 100, '10', '800', '12-3456789')"_s},
       "04", 47, "0123456789", {}},
      {"cheque account of twelve digits", u"01"_s,
       {u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SHTARNUM, SCHOM, BANK, SNIF, HESHBON)"
        " VALUES ('000101', '01', '77', 100, '10', '800', '123456789012')"_s},
       {}, 0, {}, u"123456789012"_s},
      {"court file number of seven digits", u"02"_s,
       {u"INSERT INTO PSKDIN (TikNum, SOGBITMISHPT, TIKBITMISH, Year, TARPSK) VALUES ('000101', '12', '1234567',"
        " '2020', '2020-01-15')"_s},
       {}, 0, {}, u"1234567"_s},
      // An import's first six characters of a dashed court file number go by the number they
      // begin with, as the letters print it.
      {"court file number kept as text", u"02"_s,
       {u"INSERT INTO PSKDIN (TikNum, SOGBITMISHPT, TIKBITMISH, Year, TARPSK) VALUES ('000101', '12', '12345-',"
        " '2020', '2020-01-15')"_s},
       "05", 11, "012345", {}},
      {"typographic apostrophe", u"03"_s, {u"UPDATE HIAVIM SET LNAME = 'ג’אבר' WHERE TIKNUM = '000101'"_s},
       "03", 9, blanks(10) + dos({0x98, 0x81, 0x80, '\'', 0x82}), {}},
      {"en dash in the address", u"03"_s,
       {u"UPDATE HIAVIM SET STREET = 'הרצל', STNUM = '12–14' WHERE TIKNUM = '000101'"_s},
       "03", 45, blanks(10) + "12-14 " + dos({0x8C, 0x96, 0x98, 0x84}), {}},
      {"a letter without a DOS byte", u"03"_s, {u"UPDATE HIAVIM SET FNAME = 'René' WHERE TIKNUM = '000101'"_s},
       {}, 0, {}, u"René"_s},
      {"a credit as the principal", u"07"_s,
       {u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SOGKRN, SCHOM, KERENDATE, SHITAHISH)"
        " VALUES ('000101', '01', '01', -150, '2024-01-01', '0')"_s},
       {}, 0, {}, u"-150"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& table : stagingTableNames()) mainSql(u"DELETE FROM %1"_s.arg(table));
    for (const QString& table : {u"TIKIM"_s, u"ZOCIM"_s, u"HIAVIM"_s, u"CHECKS"_s, u"KRANOT_KATZOV"_s, u"PSKDIN"_s})
      mainSql(u"DELETE FROM %1"_s.arg(table));
    // A fresh office: no request numbered, no file sent.
    for (const QString& table : {u"YIZ_F"_s, u"YIZ_F_TIK"_s})
      Database::open(context().paths.KontMdbPath).exec(u"DELETE FROM %1"_s.arg(table));
    QDir(snd()).removeRecursively();
    for (const auto& [tik, office, sog] : {std::tuple{u"000101"_s, u"03"_s, c.sogTik}, {u"000201"_s, u"05"_s, u"03"_s}}) {
      mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp, Simon2) VALUES (?, ?, ?, 'X')"_s,
              {tik, sog, office + u"00000000"_s});
      mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, ID) VALUES (?, '01', 'כהן', '012345678')"_s, {tik});
      mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, ID) VALUES (?, '01', 'לוי', '023456789')"_s, {tik});
    }
    for (const QString& sql : c.sql) mainSql(sql);

    StagingRun run;
    FileOpeningLock lock;
    try {
      run = StageMarkedFiles(0, u"00"_s, {});
      lock = LockFileOpenings(u"40517"_s, u"00"_s, QDate(2026, 12, 14));
    } catch (const GviaError& e) {
      ADD_FAILURE() << "held: " << e.description().toStdString();
      continue;
    }
    EXPECT_TRUE(sndFiles().contains(u"40517001.O05"_s)) << sndFiles().join(u' ').toStdString();
    if (c.refusedWith.isEmpty()) {
      EXPECT_TRUE(run.refused.isEmpty()) << run.refused.value(0).reason.toStdString();
      QByteArray field;
      for (const QByteArray& line : read(u"40517001.O03"_s).split('\n'))
        if (line.mid(7, 2) == c.type) field = line.mid(c.start, c.expected.size());
      EXPECT_EQ(field, c.expected);
    } else {
      if (run.refused.size() != 1) {
        ADD_FAILURE() << "refused " << run.refused.size() << " files; sent " << sndFiles().join(u' ').toStdString();
        continue;
      }
      EXPECT_EQ(run.refused[0].tikNum, u"000101"_s);
      EXPECT_TRUE(run.refused[0].reason.contains(c.refusedWith)) << run.refused[0].reason.toStdString();
      EXPECT_EQ(sndFiles(), QStringList{u"40517001.O05"_s});
      EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_HIAV"_s), 0) << "nothing of the refused file stays staged";
    }
  }
}

}  // namespace
}  // namespace gvia
