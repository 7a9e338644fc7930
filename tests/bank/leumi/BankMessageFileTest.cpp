#include <rapidcheck.h>

#include <map>
#include <set>

#include "BankLines.h"
#include "TestSupport.h"
#include "bank/leumi/BankMessageFile.h"
#include "core/data/DataAccess.h"
#include "schema/builders/BankTables.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

using Line = test::BankLine;
Line header(const char* date = "20260305", const char* time = "1435") { return test::bankHeader(date, time); }
Line newFile(const char* n, const char* s) { return test::bankNewFile(n, s); }
Line debtor(const char* n, const char* s, const char* d, const char* arev, const QString& name) {
  return test::bankDebtor(n, s, d, arev, name);
}
Line debt(const char* n, const char* s, const char* date, const char* shekel) { return test::bankDebt(n, s, date, shekel); }
Line message(const char* n, const char* s, const char* code, const QString& text) {
  return test::bankMessage(n, s, code, text);
}
Line trailer() { return test::bankTrailer(); }

class BankMessageFileTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    context().paths.SetDataPaths(path(u"data/"_s));
    BuildBankDatabases();
    bank_ = context().paths.AdvBankMdbPath;
  }
  QString write(const QString& name, const QList<Line>& lines) { return test::writeBankFile(path(name), lines); }
  QStringList rows(const QString& sql) {
    QStringList out;
    const Recordset rs = OpenQuery(bank_, sql);
    for (const QVariantList& row : rs.rows()) {
      QStringList cells;
      for (const QVariant& v : row) cells << (v.isNull() ? u"null"_s : v.toString());
      out << cells.join(u'|');
    }
    return out;
  }
  // Everything the reception may write, to show that a refused file wrote nothing.
  QStringList everything() {
    QStringList out;
    for (const char* t : {"BANK_01", "BANK_02", "BANK_11", "BANK_31", "BANK_41", "BANK_51", "BANK_91", "LOG_ARV"})
      out << QString::fromLatin1(t) << rows(u"SELECT * FROM %1 ORDER BY rowid"_s.arg(QLatin1StringView(t)));
    return out;
  }
  QString bank_;
  BankReceptionState state_;
};

TEST_F(BankMessageFileTest, AFileIsFiledByItsLayoutsAndLogged) {
  const QString file =
      write(u"in.txt"_s, {header(), Line("02").put(3, "1234567").put(10, "001").put(23, "00000000042"),
                          newFile("1234567", "001"), debtor("1234567", "001", "01", "1", u"כהן משה"_s),
                          debtor("1234567", "001", "02", "2", u"לוי (ערב) 2"_s),
                          debt("1234567", "001", "20250115", "0000001234.56"), message("1234567", "001", "007", u"נא לטפל"_s),
                          message("7654321", "002", "   ", u"אחר"_s), Line("77").put(3, "ignored"), trailer()});
  const BankReceptionResult result = ReceiveBankMessageFile(bank_, file, state_);
  EXPECT_EQ(result.lines, 10);
  EXPECT_EQ(result.stored, 9);

  EXPECT_EQ(rows(u"SELECT BANK, Version, SAPAK, NAME, RECV_DATE, RECV_TIME FROM BANK_01"_s),
            QStringList{u"10|02|00001234|בנק לאומי (סניף 12)|2026-03-05|14:35:00"_s});
  EXPECT_EQ(rows(u"SELECT NUMTIK, TIKSIDORI, HALIKH, TAT_HALIKH, TEUR_HALIKH, RECV_DATE, NAME_NETVA, SCHOM_TVEA, "
                 "SCHOM_HOV, SNIF_CODE, SNIF_NAME, SOG_TIK FROM BANK_11"_s),
            QStringList{u"1234567|001|1|02|תביעה|2026-02-01|כהן משה|0000012345.67|0000010000.00|012|"
                        "מרכז                |1"_s});
  // The guarantor keeps its code; the name keeps its blanks, the address and city lose them.
  EXPECT_EQ(rows(u"SELECT SIDORI_HAIAV, HIAV_AREV, NAME, ADDRESS, CITY, MIKUD, SCHOM_HAGBALA FROM BANK_31 ORDER BY rowid"_s),
            (QStringList{u"01|1|כהן משה             |הרצל 12|חיפה|31000|0000000500.05"_s,
                         u"02|2|לוי (ערב) 2         |הרצל 12|חיפה|31000|0000000500.05"_s}));
  EXPECT_EQ(rows(u"SELECT TAR_HOV, BANK_HOV, SNIF_HOV, HISHBON, SOG_HOV, SCHOM_HOV_SHEKEL FROM BANK_41"_s),
            QStringList{u"2025-01-15|10|800|123456789|1|0000001234.56"_s});
  EXPECT_EQ(bankAmountValue(u"0000001234.56"_s), 1234.56);
  EXPECT_EQ(rows(u"SELECT TIKNUM, SIDORI, TIK_ADV, CODE, HODA, RECV_DATE, RECV_TIME, NIVDAK, FILE_NAME = '%1' "
                 "FROM BANK_51 ORDER BY rowid"_s.arg(file)),
            (QStringList{u"1234567|001|00000000042|7|נא לטפל|2026-03-05|14:35:00|0|1"_s,
                         u"7654321|002|00000000042|0|אחר|2026-03-05|14:35:00|0|1"_s}));
  EXPECT_EQ(rows(u"SELECT TIKNUM, ZEHOI_KODIM, TIK_ADV FROM BANK_02"_s),
            QStringList{u"1234567|          |00000000042"_s});
  EXPECT_EQ(rows(u"SELECT REC_COUNT, FILES_COUNT FROM BANK_91"_s), QStringList{u"000000009|00001"_s});
  EXPECT_EQ(rows(u"SELECT TIKNUM, DATE_SEND, TIME_SEND, CODE_TNUA, REM FROM LOG_ARV ORDER BY rowid"_s),
            (QStringList{u"1234567001|2026-03-05|14:35:00|11|פתיחת תיק חדש"_s,
                         u"1234567001|2026-03-05|14:35:00|31|חייבים בתיק"_s,
                         u"1234567001|2026-03-05|14:35:00|31|חייבים בתיק"_s,
                         u"1234567001|2026-03-05|14:35:00|41|קרנות בתיק"_s,
                         u"1234567001|2026-03-05|14:35:00|51|הודעה מהבנק"_s,
                         u"7654321002|2026-03-05|14:35:00|51|הודעה מהבנק"_s}));
  EXPECT_EQ(state_.recvDate.toString(), u"2026-03-05"_s);
}

// A NUL byte in a field is a blank: it ends neither the field nor the line, and is not stored.
TEST_F(BankMessageFileTest, ANulByteIsReadAsABlankAndEndsNoField) {
  const QString file = write(u"in.txt"_s, {header(), newFile("1234567", "001"),
                                           debtor("1234567", "001", "01", "1", u"כהן משה"_s).put(77, QByteArray("31\00000", 5)),
                                           trailer()});
  ReceiveBankMessageFile(bank_, file, state_);
  EXPECT_EQ(rows(u"SELECT NAME, MIKUD, SCHOM_HAGBALA FROM BANK_31"_s),
            QStringList{u"כהן משה             |31 00|0000000500.05"_s});
}

// A bank file sent again with its new-file record replaces its debtors and debts; the bank's
// messages about it stay, read or not, and the log shows both receptions.
TEST_F(BankMessageFileTest, ABankFileSentAgainReplacesItsDebtsAndKeepsItsMessagesAndLog) {
  ReceiveBankMessageFile(
      bank_,
      write(u"a.txt"_s,
            {header(), newFile("1234567", "001"), debtor("1234567", "001", "01", "1", u"כהן"_s),
             debt("1234567", "001", "20250115", "0000000100.00"), message("1234567", "001", "007", u"נקרא"_s),
             message("1234567", "001", "008", u"טרם נקרא"_s), newFile("2222222", "001"),
             debt("2222222", "001", "20250115", "0000000300.00")}),
      state_);
  Database::open(bank_).exec(u"UPDATE BANK_51 SET NIVDAK = 1 WHERE CODE = 7"_s);
  ReceiveBankMessageFile(bank_,
                         write(u"b.txt"_s, {header("20260306", "0900"), newFile("1234567", "001"),
                                            debt("1234567", "001", "20250201", "0000000200.00")}),
                         state_);
  EXPECT_EQ(rows(u"SELECT count(*) FROM BANK_11"_s), QStringList{u"2"_s});
  EXPECT_EQ(rows(u"SELECT count(*) FROM BANK_31"_s), QStringList{u"0"_s});
  EXPECT_EQ(rows(u"SELECT TIKNUM, SCHOM_HOV_SHEKEL FROM BANK_41 ORDER BY TIKNUM"_s),
            (QStringList{u"1234567|0000000200.00"_s, u"2222222|0000000300.00"_s}));
  EXPECT_EQ(rows(u"SELECT CODE, HODA, NIVDAK FROM BANK_51 ORDER BY CODE"_s),
            (QStringList{u"7|נקרא|1"_s, u"8|טרם נקרא|0"_s}));
  EXPECT_EQ(rows(u"SELECT count(*), count(DISTINCT DATE_SEND) FROM LOG_ARV WHERE TIKNUM = '1234567001'"_s),
            QStringList{u"7|2"_s});
}

// A file that is no message file of the bank (the office's own status file picked by mistake,
// an empty file, lines with no header) is refused naming it, and nothing of it is stored.
TEST_F(BankMessageFileTest, AFileWithNoHeaderIsRefusedWhole) {
  ReceiveBankMessageFile(
      bank_, write(u"first.txt"_s, {header("20260101", "0900"), newFile("1111111", "001")}), state_);
  const QStringList before = everything();
  const struct {
    const char* name;
    QList<Line> lines;
  } cases[] = {
      {"the office's status file",
       {Line("00").put(3, "00001234"), Line("10").put(3, "0121234567001"), Line("20").put(3, "0121234567001"),
        Line("99").put(3, "000000004")}},
      {"an empty file", {}},
      {"messages and a trailer with no header", {message("1234567", "001", "007", u"נא לטפל"_s), trailer()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = write(u"ADVTOARV.TXT"_s, c.lines);
    try {
      ReceiveBankMessageFile(bank_, file, state_);
      ADD_FAILURE() << "the file was taken";
    } catch (const GviaError& e) {
      EXPECT_TRUE(e.description().contains(u"ADVTOARV.TXT"_s)) << e.description().toStdString();
      EXPECT_TRUE(e.description().contains(u"אין בו רשומת כותרת"_s)) << e.description().toStdString();
    }
    EXPECT_EQ(everything(), before);
  }
}

// A header or trailer that cannot be read refuses the whole file: the message names the line, and
// what was stored before stays as it was (the previous header included).
TEST_F(BankMessageFileTest, ABadHeaderRefusesTheFileWithItsNumber) {
  ReceiveBankMessageFile(bank_, write(u"first.txt"_s, {header("20260101", "0900"), newFile("1111111", "001")}), state_);
  const QStringList before = everything();
  const struct {
    const char* name;
    QList<Line> lines;
    int line;
    const char* says;
  } cases[] = {
      {"blank header date", {newFile("1234567", "001"), header("        ")}, 2, "תאריך השידור"},
      {"header time", {header("20260305", "2575")}, 1, "שעת השידור"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReceiveBankMessageFile(bank_, write(u"bad.txt"_s, c.lines), state_);
      ADD_FAILURE() << "the file was taken";
    } catch (const BankLineError& e) {
      EXPECT_EQ(e.line(), c.line);
      EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.says))) << e.description().toStdString();
      EXPECT_TRUE(e.description().contains(u"שורה %1"_s.arg(c.line)));
    }
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(state_.recvDate.toString(), u"2026-01-01"_s);
  }
}

// A value one field's rule refuses leaves out its bank file whole (new file, debtors, debts),
// named with its line, field and value and kept for the office; the other bank files, the
// messages and the rest of the file are taken in, and an earlier reception of the bad bank file
// stays as it was. The same file read again takes in nothing twice.
TEST_F(BankMessageFileTest, ABadFieldLeavesOutOnlyItsBankFile) {
  // Last week the bank sent bank file 2222222/001 whole.
  ReceiveBankMessageFile(bank_,
                         write(u"last.txt"_s, {header("20260226", "0900"), newFile("2222222", "001"),
                                               debtor("2222222", "001", "01", "1", u"לוי"_s),
                                               debt("2222222", "001", "20250110", "0000000700.00")}),
                         state_);
  // The bank files each table holds, in the order received.
  const auto tables = [&] {
    return QStringList{rows(u"SELECT NUMTIK || '/' || TIKSIDORI FROM BANK_11 ORDER BY rowid"_s).join(u' '),
                       rows(u"SELECT TIKNUM || '/' || SIDORI FROM BANK_31 ORDER BY rowid"_s).join(u' '),
                       rows(u"SELECT TIKNUM || '/' || SIDORI FROM BANK_41 ORDER BY rowid"_s).join(u' ')};
  };
  const struct {
    const char* name;
    Line bad;  // a record of bank file 2222222/001, sent again
    int line;
    const char* field;
    const char* value;
  } cases[] = {
      {"no such day", debt("2222222", "001", "20250231", "0000000100.00"), 7, "TAR_HOV", "20250231"},
      {"amount without its point", debt("2222222", "001", "20250115", "0000000123456"), 7, "SCHOM_HOV_SHEKEL",
       "0000000123456"},
      {"guarantee amount", debtor("2222222", "001", "02", "2", u"כהן"_s).put(96, "12,50        "), 7,
       "SCHOM_HAGBALA", "12,50"},
      {"new file's date", newFile("2222222", "001").put(36, "20251301"), 7, "RECV_DATE", "20251301"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Database db = Database::open(bank_);
    Transaction undo(db);
    const QStringList before = tables();
    const QString file = write(u"in.txt"_s, {header(), newFile("1234567", "001"),
                                             debtor("1234567", "001", "01", "1", u"כהן משה"_s),
                                             debt("1234567", "001", "20250115", "0000001234.56"),
                                             newFile("2222222", "001"), debt("2222222", "001", "20250120", "0000000050.00"),
                                             c.bad, message("2222222", "001", "007", u"נא לטפל"_s),
                                             debtor("       ", "001", "01", "1", u"אין"_s), trailer()});
    BankReceptionResult result;
    try {
      result = ReceiveBankMessageFile(bank_, file, state_);
    } catch (const GviaError& e) {
      FAIL() << "the whole file was refused: " << e.description().toStdString();
    }
    // The sound bank file is in; the bad one keeps last week's rows; its message is in.
    EXPECT_EQ(tables(), (QStringList{before[0] + u" 1234567/001"_s, before[1] + u" 1234567/001"_s,
                                     before[2] + u" 1234567/001"_s}));
    EXPECT_EQ(rows(u"SELECT SCHOM_HOV_SHEKEL FROM BANK_41 WHERE TIKNUM = '2222222'"_s),
              QStringList{u"0000000700.00"_s});
    EXPECT_EQ(rows(u"SELECT TIKNUM, HODA FROM BANK_51"_s), QStringList{u"2222222|נא לטפל"_s});
    EXPECT_EQ(rows(u"SELECT count(*) FROM LOG_ARV WHERE TIKNUM = '2222222001' AND DATE_SEND = '2026-03-05'"_s),
              QStringList{u"1"_s});
    EXPECT_EQ(result.stored, 6);
    EXPECT_EQ(result.linesLeftOut, 4);
    // Named to the office, and kept where it can read them.
    ASSERT_EQ(result.leftOut.size(), 2);
    EXPECT_TRUE(result.leftOut[0].contains(u"שורה 9"_s)) << result.leftOut[0].toStdString();
    EXPECT_TRUE(result.leftOut[0].contains(u"מספר תיק הבנק"_s)) << result.leftOut[0].toStdString();
    const QString named = result.leftOut[1];
    for (const QString& part : {u"תיק הבנק 2222222 סידורי 001"_s, u"שורה %1"_s.arg(c.line),
                                QString::fromLatin1(c.field), QString::fromLatin1(c.value), u"5, 6, 7"_s})
      EXPECT_TRUE(named.contains(part)) << named.toStdString() << " / " << part.toStdString();
    EXPECT_EQ(rows(u"SELECT LINE, KIND, TIKNUM, SIDORI, FIELD, FIELD_VALUE FROM BANK_RECV_LEFT_OUT ORDER BY LINE"_s),
              (QStringList{u"5|11|2222222|001|null|null"_s, u"6|41|2222222|001|null|null"_s,
                           u"7|%1|2222222|001|%2|%3"_s.arg(QString::fromLatin1(c.bad.bytes().left(2)),
                                                           QString::fromLatin1(c.field), QString::fromLatin1(c.value)),
                           u"9|31|       |001|null|null"_s}));

    // Read again, under another name: refused, and nothing is stored twice.
    const QStringList stored = everything() << rows(u"SELECT * FROM BANK_RECV_LEFT_OUT"_s);
    QFile::copy(file, path(u"again.txt"_s));
    EXPECT_THROW(ReceiveBankMessageFile(bank_, path(u"again.txt"_s), state_), GviaError);
    EXPECT_EQ(everything() << rows(u"SELECT * FROM BANK_RECV_LEFT_OUT"_s), stored);
    QFile::remove(path(u"again.txt"_s));
    undo.rollback();
  }
}

// A property over many message files: several bank files in no order of their numbers (some
// received last week), a refused value planted in any of them (one of the four above). Exactly
// the sound bank files are filed, each with its own debtors and debts; a bad one keeps last
// week's rows (or has none), is named once in `leftOut`, and each of its lines is kept in
// BANK_RECV_LEFT_OUT; every other line is filed; and the same file read again stores nothing.
TEST_F(BankMessageFileTest, AnyBadBankFileIsLeftOutAloneAndNothingIsStoredTwice) {
  struct BankFile {
    QByteArray number, serial;
    int debtors = 0, debts = 0;
    bool lastWeek = false, message = false;
    int bad = -1;  // the bad value planted: -1 none, else its kind as in ABadFieldLeavesOutOnlyItsBankFile
    int badAt = 0;  // where among its records (after the new-file record)
  };
  const auto key = [](const BankFile& f) { return QString::fromLatin1(f.number + '/' + f.serial); };
  const auto amount = [](int file, int debt) {
    return QString::number(file * 10 + debt).rightJustified(10, u'0').toLatin1() + ".00";
  };
  const auto tables = [&] {
    return QStringList{
        rows(u"SELECT NUMTIK || '/' || TIKSIDORI || '|' || RECV_DATE FROM BANK_11 ORDER BY 1"_s).join(u' '),
        rows(u"SELECT TIKNUM || '/' || SIDORI || '|' || SIDORI_HAIAV FROM BANK_31 ORDER BY 1"_s).join(u' '),
        rows(u"SELECT TIKNUM || '/' || SIDORI || '|' || SCHOM_HOV_SHEKEL FROM BANK_41 ORDER BY 1"_s).join(u' ')};
  };
  const bool held = rc::check("a bad bank file is left out alone, and nothing is stored twice", [&] {
    // Distinct bank files, two serials of one number among them, in the order drawn.
    const auto ids = *rc::gen::resize(6, rc::gen::nonEmpty(rc::gen::unique<std::vector<int>>(rc::gen::inRange(0, 12))));
    std::vector<BankFile> files;
    for (const int id : ids) {
      BankFile f;
      f.number = QByteArray::number(9000000 - id / 2 * 1234567 % 8000000);
      f.serial = QByteArray::number(id % 2 + 1).rightJustified(3, '0');
      f.debtors = *rc::gen::inRange(0, 3);
      f.debts = *rc::gen::inRange(0, 3);
      f.lastWeek = *rc::gen::arbitrary<bool>();
      f.message = *rc::gen::arbitrary<bool>();
      if (*rc::gen::arbitrary<bool>()) {
        f.bad = *rc::gen::inRange(0, 4);
        f.badAt = *rc::gen::inRange(0, f.debtors + f.debts + 1);
      }
      files.push_back(f);
    }
    Database db = Database::open(bank_);
    Transaction undo(db);
    // Last week: each of those bank files with one debtor and one debt of 700.
    QList<Line> last{header("20260226", "0900")};
    for (const BankFile& f : files)
      if (const char *n = f.number.constData(), *sr = f.serial.constData(); f.lastWeek)
        last << newFile(n, sr).put(36, "20260101") << debtor(n, sr, "09", "1", u"לוי"_s)
             << debt(n, sr, "20250110", "0000000700.00");
    if (last.size() > 1) ReceiveBankMessageFile(bank_, write(u"last.txt"_s, last), state_);

    QList<Line> lines{header()};
    std::set<int> badLines;  // 1-based
    QStringList expected11, expected31, expected41, badNamed;
    int sound = 0;  // lines to be filed
    for (std::size_t i = 0; i < files.size(); ++i) {
      const BankFile& f = files[i];
      const char *n = f.number.constData(), *sr = f.serial.constData();
      QList<Line> records;
      for (int d = 0; d < f.debtors; ++d)
        records << debtor(n, sr, QByteArray::number(d + 1).rightJustified(2, '0').constData(), "1", u"כהן"_s);
      for (int d = 0; d < f.debts; ++d) records << debt(n, sr, "20250115", amount(int(i), d).constData());
      Line opening = newFile(n, sr);
      switch (f.bad) {
        case 0: records.insert(f.badAt, debt(n, sr, "20250231", "0000000100.00")); break;
        case 1: records.insert(f.badAt, debt(n, sr, "20250115", "0000000123456")); break;
        case 2: records.insert(f.badAt, debtor(n, sr, "07", "2", u"כהן"_s).put(96, "12,50        ")); break;
        case 3: opening.put(36, "20251301"); break;
        default: break;
      }
      records.prepend(opening);
      for (const Line& l : records) {
        lines << l;
        if (f.bad >= 0) badLines.insert(int(lines.size()));
        else ++sound;
      }
      if (f.message) {
        lines << message(n, sr, "007", u"נא לטפל"_s);
        ++sound;
      }
      // What each table holds of the bank file afterwards.
      const QString k = key(f);
      if (f.bad < 0) {
        expected11 << k + u"|2026-02-01"_s;
        for (int d = 0; d < f.debtors; ++d) expected31 << k + u'|' + QString::number(d + 1).rightJustified(2, u'0');
        for (int d = 0; d < f.debts; ++d) expected41 << k + u'|' + QString::fromLatin1(amount(int(i), d).constData());
      } else {
        badNamed << u"תיק הבנק %1 סידורי %2 לא נקלט"_s.arg(QString::fromLatin1(f.number), QString::fromLatin1(f.serial));
        if (f.lastWeek) {
          expected11 << k + u"|2026-01-01"_s;
          expected31 << k + u"|09"_s;
          expected41 << k + u"|0000000700.00"_s;
        }
      }
    }
    lines << trailer();
    sound += 2;
    for (QStringList* l : {&expected11, &expected31, &expected41}) l->sort();
    RC_LOG() << [&] {
      std::string out;
      for (const BankFile& f : files)
        out += key(f).toStdString() + " debtors " + std::to_string(f.debtors) + " debts " + std::to_string(f.debts) +
               (f.lastWeek ? " last week" : "") + (f.bad >= 0 ? " bad " + std::to_string(f.bad) + " at " +
                                                                    std::to_string(f.badAt) : "") + '\n';
      return out;
    }();

    const QString file = write(u"in.txt"_s, lines);
    BankReceptionResult result;
    try {
      result = ReceiveBankMessageFile(bank_, file, state_);
    } catch (const GviaError& e) {
      RC_FAIL("the whole file was refused: " + e.description().toStdString());
    }
    RC_ASSERT(tables() == (QStringList{expected11.join(u' '), expected31.join(u' '), expected41.join(u' ')}));
    RC_ASSERT(result.stored == sound);
    RC_ASSERT(result.linesLeftOut == int(badLines.size()));
    RC_ASSERT(result.leftOut.size() == badNamed.size());
    for (qsizetype i = 0; i < badNamed.size(); ++i) RC_ASSERT(result.leftOut[i].startsWith(badNamed[i]));
    QStringList keptLines;
    for (const int l : badLines) keptLines << QString::number(l);
    RC_ASSERT(rows(u"SELECT LINE FROM BANK_RECV_LEFT_OUT WHERE FILE_NAME = '%1' ORDER BY LINE"_s.arg(file)) ==
              keptLines);

    // Read again under another name: refused, and nothing is stored twice.
    const QStringList stored = everything() << rows(u"SELECT * FROM BANK_RECV_LEFT_OUT"_s);
    QFile::remove(path(u"again.txt"_s));
    QFile::copy(file, path(u"again.txt"_s));
    RC_ASSERT_THROWS_AS(ReceiveBankMessageFile(bank_, path(u"again.txt"_s), state_), GviaError);
    RC_ASSERT((everything() << rows(u"SELECT * FROM BANK_RECV_LEFT_OUT"_s)) == stored);
    undo.rollback();
  });
  EXPECT_TRUE(held) << "rapidcheck printed the shrunk message file above";
}

TEST_F(BankMessageFileTest, AMissingFileHasItsOwnMessage) {
  try {
    ReceiveBankMessageFile(bank_, path(u"none.txt"_s), state_);
    ADD_FAILURE();
  } catch (const GviaError& e) {
    EXPECT_NE(e.number(), err::FileNotFound);
    EXPECT_TRUE(e.description().contains(u"קובץ הבנק לא נמצא"_s));
  }
}

TEST(BankAmount, TheLayoutsFormIsTheOnlyScale) {
  EXPECT_EQ(bankAmountValue(u"0000001234.56"_s), 1234.56);
  EXPECT_EQ(bankAmountValue(u"-000000012.50"_s), -12.5);
  EXPECT_EQ(bankAmountValue(u"0000000000.00"_s), 0.0);
  for (const QString& text : {u""_s, u"             "_s, u"0000000123456"_s, u"12,50"_s, u"1.5"_s})
    EXPECT_FALSE(bankAmountValue(text).has_value()) << text.toStdString();
}

// The reader's layouts and the tables they fill are declared apart: every field has its column,
// wide enough for it.
TEST(BankLayouts, EveryFieldHasItsColumn) {
  for (const BankRecordLayout& layout : bankMessageLayouts()) {
    const TableDecl& table = advBankTable(layout.table);
    int end = 2;
    for (const BankField& field : layout.fields) {
      EXPECT_EQ(field.start, end + 1) << layout.kind.toStdString() << ' ' << field.column.toStdString();
      end = field.start + field.width - 1;
      const auto it = std::find_if(table.fields.begin(), table.fields.end(),
                                   [&](const FieldDecl& d) { return d.name == field.column; });
      ASSERT_NE(it, table.fields.end()) << field.column.toStdString();
      if (it->type == FieldType::Text) {
        EXPECT_GE(it->size, field.width) << field.column.toStdString();
      }
    }
    // The kinds that carry a bank file's key reach column 200 and no further; the message
    // and the debtor records end earlier.
    EXPECT_LE(end, 200) << layout.kind.toStdString();
  }
}

}  // namespace
}  // namespace gvia
