#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <tuple>

#include "../../bank/leumi/BankLines.h"
#include "MailSamples.h"
#include "TestSupport.h"
#include "bank/leumi/BankMessageFile.h"
#include "comm/mail/MailFile.h"
#include "comm/mail/MailIntake.h"
#include "conversion/CopyPeolot.h"
#include "conversion/RashotShedorImport.h"
#include "core/readers/XlsSheet.h"
#include "core/data/Database.h"
#include "core/errors/GviaError.h"
#include "schema/builders/MainTables.h"
#include "schema/builders/StarterCodes.h"
#include "schema/builders/TableBuilder.h"

// What the office takes in from outside (a bank's message file, a full dump, a mail file, the
// actions of another database) is stored once: taken in a second time it stores nothing again,
// and says so, whatever each intake's own way of knowing it.

namespace gvia {
namespace {

using namespace Qt::StringLiterals;
using test::mailFile;
using test::mailLine;

class TakenInOnceTest : public test::OfficeTest {
 protected:
  QString figures(const QString& db, const QString& sql) { return Database::open(db).scalar(sql).toString(); }
  QString kontFigures() {
    return figures(
        context().paths.KontMdbPath,
        u"SELECT (SELECT total(SCHOM) FROM HODAOT) || '/' || (SELECT count(*) FROM MEIDA) || '/' ||"
        u" (SELECT count(*) FROM AV) || '/' || (SELECT count(*) FROM HAK_F)"_s);
  }
  // A notice of 500 on a file and an information item on its debtor.
  static QByteArray mail() {
    return mailFile(
        {mailLine(
             u"20"_s, u"3000"_s,
             {{u"HODA_NUM"_s, "00000001"}, {u"TIK_NUM"_s, "0112345145"}, {u"SCHOM"_s, "000000000050000"}}),
         mailLine(u"21"_s, u"1000"_s,
                  {{u"TIK_NUM"_s, "0112345145"}, {u"SUG_MEIDA"_s, "01"}, {u"MIKUD"_s, "31000"}})});
  }
};

TEST_F(TakenInOnceTest, AFileTakenInTwiceIsStoredOnce) {
  // A bank file: a message, a reference, a new bank file with its debt, and a debt of a bank file
  // whose new-file record the file does not bring.
  const QString bankFile = test::writeBankFile(
      path(u"bank.txt"_s),
      {test::bankHeader(), test::BankLine("02").put(3, "1234567").put(10, "001"),
       test::bankNewFile("1234567", "001"), test::bankDebt("1234567", "001", "20250115", "0000000100.00"),
       test::bankDebt("7654321", "002", "20250115", "0000000250.00"),
       test::bankMessage("7654321", "002", "007", u"נא לטפל"_s), test::bankTrailer()});
  int bankReceptions = 0;
  const auto receiveBank = [&] {
    // The second time the same file is picked under another name.
    const QString file = bankReceptions++ == 0 ? bankFile : path(u"again.txt"_s);
    if (file != bankFile) QFile::copy(bankFile, file);
    BankReceptionState state;
    try {
      ReceiveBankMessageFile(context().paths.AdvBankMdbPath, file, state);
      return true;
    } catch (const GviaError& e) {
      return !e.description().contains(u"כבר נקלט"_s);
    }
  };
  const auto bankFigures = [&] {
    return figures(context().paths.AdvBankMdbPath,
                   u"SELECT (SELECT total(CAST(SCHOM_HOV_SHEKEL AS REAL)) FROM BANK_41) || '/' ||"
                   u" (SELECT count(*) FROM BANK_51) || '/' || (SELECT count(*) FROM BANK_02) || '/' ||"
                   u" (SELECT count(*) FROM LOG_ARV)"_s);
  };

  const QString dump = path(u"COM12345.H01"_s);
  test::writeFile(dump, mail());
  const auto buildDump = [&] {
    const QList<DumpResult> r = BuildFromDumps({dump});
    return r.size() == 1 && r[0].status == MailReadStatus::TakenIn;
  };

  const QString mailPath = context().paths.KontDirPath + u"/Rcv/12345001.H12"_s;
  QDir().mkpath(context().paths.KontDirPath + u"/Rcv"_s);
  test::writeFile(mailPath, mail());
  int mailReadings = 0;
  const auto readMail = [&] {
    // Read again after Shift+F11 stepped the office's last number back over it.
    if (mailReadings++ > 0) StepBackOffice(u"12345"_s, u"12"_s, u"001"_s);
    const MailReadResult r = ReadMailFile(mailPath, QDate(2024, 1, 2));
    return r.status == MailReadStatus::TakenIn && r.lines > 0;
  };

  // Another database with two payments of 1,000 in one file on one day, and one the day before
  // the copy's first date, under the office's action lists.
  FillStarterCodes(mainDb());
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '02')"_s);
  const QString source = path(u"other.db"_s);
  Database::openOrCreate(source);
  BuildTable(source, mainBaseTable(u"PEOLOT"_s));
  for (const auto& [num, day] : {std::pair{"00001", 1}, std::pair{"00002", 1}, std::pair{"00003", 0}})
    Database::open(source).insertRow(u"PEOLOT"_s, {{u"TikNum"_s, u"000001"_s},
                                                   {u"NUMINTIK"_s, QString::fromLatin1(num)},
                                                   {u"CODEPEOLA"_s, u"080"_s},
                                                   {u"TARPEOLA"_s, QDate(2010, 4, 30).addDays(day)},
                                                   {u"Scom"_s, 1000.0}});
  const auto copyActions = [&] {
    return CopyPeolotFromDatabase(source, mainDb(), QDate(2010, 5, 1)).copied > 0;
  };
  const auto mainFigures = [&] {
    return figures(mainDb(), u"SELECT total(Scom) || '/' || count(*) FROM PEOLOT"_s);
  };

  // The broadcasting body's list of two debtors, imported for its client by a second press.
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000007', 'רשות')"_s);
  XlsSheet list;
  for (int c = 0; c < kRashotShedorColumns; ++c) list.titles << u"col%1"_s.arg(c);
  for (const auto& [kishor, id, sum] : {std::tuple{"K1", "011111111", 500.0}, std::tuple{"K2", "022222222", 200.0}}) {
    QVariantList row(kRashotShedorColumns);
    row[1] = QString::fromLatin1(kishor);
    row[3] = u"חייב"_s;
    row[6] = QString::fromLatin1(id);
    row[20] = sum;
    row[21] = QDate(2006, 3, 1);
    list.rows << row;
  }
  const auto importList = [&] {
    const RashotShedorResult r = ImportRashotShedor(mainDb(), list, u"000007"_s, u"000001"_s, 0);
    return r.created > 0 || !r.message().contains(u"כבר נקלטו"_s);
  };
  const auto listFigures = [&] {
    return figures(mainDb(), u"SELECT (SELECT count(*) FROM TIKIM WHERE Sog_Tik = '07') || '/' ||"
                             u" (SELECT total(SCHOM) FROM KRANOT_KATZOV) || '/' || (SELECT count(*) FROM HIAVIM)"_s);
  };

  const struct {
    const char* name;
    std::function<bool()> takeIn;
    std::function<QString()> figures;
    const char* once;
  } cases[] = {
      {"a bank's message file", receiveBank, bankFigures, "350.0/1/1/4"},
      {"a full dump built again", buildDump, [&] { return kontFigures(); }, "500.0/1/0/0"},
      {"a mail file read again after its number stepped back", readMail, [&] { return kontFigures(); },
       "1000.0/2/2/1"},
      {"actions copied again from the same database and date", copyActions, mainFigures, "2000.0/2"},
      {"the broadcasting body's list imported again", importList, listFigures, "2/700.0/2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.takeIn());
    EXPECT_EQ(c.figures(), QString::fromLatin1(c.once));
    EXPECT_FALSE(c.takeIn()) << "stored again";
    EXPECT_EQ(c.figures(), QString::fromLatin1(c.once));
  }
}

// An office has taken in its files up to 997; its 998 and 999 come, and its next numbering's
// 001 and 002, in several orders over several days. Whatever the order, the old numbering's
// files are taken in, and the next numbering's are told from the old 001 and 002 by their
// contents: they wait unread for the office's 999 and its reset, are never moved away as taken
// in (nor said to be by the manual intake), and are then taken in, each once. A copy of a file
// taken in, delivered again, is moved away unread.
TEST_F(TakenInOnceTest, AnOfficesNextNumberingWaitsForItsEndWhateverTheOrderOfArrival) {
  const MailFolders f = mailFolders();
  const Database kont = Database::open(context().paths.KontMdbPath);
  kont.exec(u"INSERT INTO INFORM (OD_NUM, NAME) VALUES ('12345', 'כהן')"_s);
  // "998", "999" of the old numbering, "001n", "002n" of the next; each brings a file record of
  // its own: the old numbering's of files 01…, the next's of files 02….
  const auto arrive = [&](const QString& which) {
    const bool next = which.endsWith(u'n');
    const int mis = which.left(3).toInt();
    const QByteArray number = QByteArray(next ? "02" : "01") + QByteArray::number(mis).rightJustified(5, '0') + "245";
    test::writeFile(f.rcv + u'/' + mailFileNameOf(u"12345"_s, mis, 12),
                    mailFile({mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, number}})}));
  };
  const auto filesOf = [&](const QString& folder) { return QDir(folder).entryList({u"*.H12"_s}, QDir::Files); };
  const auto tikOf = [&](const char* numbering) {
    return kont.scalar(u"SELECT count(*) FROM TIK WHERE NUM LIKE ?"_s, {QString::fromLatin1(numbering) + u'%'})
        .toInt();
  };
  const QString new1 = u"12345001.H12"_s, new2 = u"12345002.H12"_s;
  const struct {
    const char* name;
    QList<QStringList> days;
    QStringList missingAfterFirstDay;
  } cases[] = {
      {"the next numbering with 999", {{u"998"_s}, {u"999"_s, u"001n"_s, u"002n"_s}}, {}},
      {"the next numbering the day after 999, with a copy of 998 delivered again",
       {{u"998"_s, u"999"_s}, {u"001n"_s, u"002n"_s, u"998"_s}},
       {}},
      {"the next numbering before 999", {{u"998"_s, u"001n"_s, u"002n"_s}, {u"999"_s}}, {u"12345999.A12"_s}},
      {"the next numbering before 998 and 999", {{u"001n"_s, u"002n"_s}, {u"998"_s, u"999"_s}},
       {u"12345998.A12"_s, u"12345999.A12"_s}},
      {"two days at once", {{u"998"_s, u"999"_s, u"001n"_s, u"002n"_s}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* table : {"HAK_F", "TIK", "AV", "MAIL_TAKEN", "MAIL_REFUSED"})
      kont.exec(u"DELETE FROM "_s + QString::fromLatin1(table));
    QDir(f.rcv).removeRecursively();
    QDir().mkpath(f.rcv);
    kont.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 997) INSERT INTO HAK_F"
              u" (NAME, LISHKA, MIS, SIMON) SELECT '12345', '12', substr('00' || I, -3), '*' FROM N"_s);
    for (int day = 0; day < c.days.size(); ++day) {
      for (const QString& which : c.days[day]) arrive(which);
      if (day == 0) {
        EXPECT_EQ(MissingFiles(u"12345"_s, OrderMail(u"12345"_s)), c.missingAfterFirstDay);
      }
      QList<IntakeEntry> entries;
      for (const QString& name : OrderMail(u"12345"_s)) entries << IntakeEntry{name, true};
      const IntakeRun run = AutoMail(u"12345"_s, entries);
      for (const QString& name : run.moved) EXPECT_EQ(name, u"12345998.H12"_s) << "moved away unread";
      EXPECT_FALSE(run.takenIn.contains(new1) || run.takenIn.contains(new2));
      EXPECT_EQ(tikOf("02"), 0) << "day " << day;
      EXPECT_EQ(filesOf(f.old).filter(u"12345001"_s), QStringList{}) << "day " << day;
      if (filesOf(f.rcv).contains(new1)) {
        EXPECT_EQ(ManualMail(new1, QDate(2024, 1, 3)).outcome, ManualOutcome::AtLimit);
        EXPECT_TRUE(filesOf(f.rcv).contains(new1));
      }
    }
    EXPECT_EQ(tikOf("01"), 2);
    EXPECT_TRUE(HakFHas(u"12345"_s, u"12"_s, u"999"_s));
    EXPECT_EQ(filesOf(f.rcv), (QStringList{new1, new2}));
    const ResetResult reset = ResetOfficeNumbering(u"12345"_s, u"12"_s, {});
    EXPECT_TRUE(reset.reached999);
    QList<IntakeEntry> entries;
    for (const QString& name : OrderMail(u"12345"_s)) entries << IntakeEntry{name, true};
    EXPECT_EQ(AutoMail(u"12345"_s, entries).takenIn, (QStringList{new1, new2}));
    EXPECT_EQ(tikOf("02"), 2);
    EXPECT_EQ(filesOf(f.rcv), QStringList{});
    EXPECT_EQ(filesOf(f.old), (QStringList{new1, new2}));
  }
}

}  // namespace
}  // namespace gvia
