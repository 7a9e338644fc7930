#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <rapidcheck.h>
#include <unicode/uchar.h>
#include <memory>
#include <optional>

#include "SecondWorkstation.h"
#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "core/data/DataCleanup.h"
#include "core/data/RecordHelpers.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class RecordHelpersTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    context().paths.SetDataPaths(dir().path() + u"/"_s);
    QDir().mkpath(context().paths.MainDirPath);
    QDir().mkpath(context().paths.KontDirPath);
    main_ = context().paths.MainMdbPath;
    test::makeDatabase(main_);
  }
  QList<QVariantList> rows(const QString& sql, const QString& path = {}) {
    return OpenQuery(path.isEmpty() ? main_ : path, sql).rows();
  }
  int count(const QString& sql) { return OpenQuery(main_, sql).value(0).toInt(); }
  void exec(const QStringList& statements, const QString& path = {}) {
    const Database db = Database::open(path.isEmpty() ? main_ : path);
    for (const QString& s : statements) db.execDirect(s);
  }
  QString main_;
};

TEST_F(RecordHelpersTest, FirstRecordFieldIsEmptyForNoRowNoFieldAndNull) {
  exec({u"CREATE TABLE INFORM (CompanyName TEXT(30), Lisence TEXT(5))"_s});
  EXPECT_EQ(GetFirstRecordField(main_, u"INFORM"_s, u"CompanyName"_s), u""_s);
  exec({u"INSERT INTO INFORM VALUES ('גביה בע\"מ', NULL)"_s, u"INSERT INTO INFORM VALUES ('שני', '2')"_s});
  EXPECT_EQ(GetFirstRecordField(main_, u"INFORM"_s, u"CompanyName"_s), u"גביה בע\"מ"_s);
  EXPECT_EQ(GetFirstRecordField(main_, u"INFORM"_s, u"Lisence"_s), u""_s);
  EXPECT_EQ(GetFirstRecordField(main_, u"INFORM"_s, u"NoSuchField"_s), u""_s);
}

// An identity number compared in the program and in a query: the same key for every blank a
// sheet or a typed field may carry around it (tab, line breaks, no-break and wide spaces).
TEST_F(RecordHelpersTest, IdentityKeyIsTheSameInTheProgramAndInAQuery) {
  exec({u"CREATE TABLE PEOPLE (ID TEXT(15))"_s});
  const QStringList ids{u"11111111"_s,           u"\t11111111"_s,        u"11111111\r\n"_s,
                        u"\u00A011111111\u00A0"_s, u" \u2003011111111\n"_s, u"\u3000AB123\v\f"_s,
                        u"\u0085 \t\u202F"_s,       u"12 34"_s};
  const Database db = Database::open(main_);
  for (const QString& id : ids) {
    db.exec(u"DELETE FROM PEOPLE"_s);
    db.exec(u"INSERT INTO PEOPLE VALUES (?)"_s, {id});
    EXPECT_EQ(db.scalar(u"SELECT %1 FROM PEOPLE"_s.arg(IdentityKeySql(u"ID"_s))).toString(), IdentityKey(id))
        << id.toStdString();
  }
  EXPECT_EQ(IdentityKey(u"\t11111111\r\n"_s), u"011111111"_s);
  EXPECT_EQ(IdentityKey(u"\u00A0AB123 "_s), u"AB123"_s);
  EXPECT_EQ(IdentityKey(u"12 34"_s), u"000001234"_s) << "digits in groups are the number";
}

// A number a Hebrew sheet or a copied text carries with invisible format marks, anywhere in it,
// or in digits of another script, is the same number in the program and in a query, and is
// stored without them.
TEST_F(RecordHelpersTest, AnIdentityNumberWithFormatMarksOrOtherDigitsIsTheSameNumber) {
  exec({u"CREATE TABLE PEOPLE (ID TEXT(15))"_s});
  const struct {
    const char* name;
    QString id;
  } cases[] = {
      {"left-to-right mark", u"\u200E11111111"_s},
      {"right-to-left marks around", u"\u200F011111111\u200F"_s},
      {"Arabic letter mark", u"11111111\u061C"_s},
      {"embedding and its end", u"\u202B11111111\u202C"_s},
      {"isolate and its end", u"\u20680111111\u206911"_s},
      {"zero-width space inside", u"0111\u200B11111"_s},
      {"zero-width joiner and non-joiner", u"\u200C1111\u200D1111"_s},
      {"word joiner", u"\u2060011111111"_s},
      {"byte-order mark", u"\uFEFF11111111"_s},
      {"full-width digits", u"\uFF10\uFF11\uFF11\uFF11\uFF11\uFF11\uFF11\uFF11\uFF11"_s},
      {"Arabic-Indic digits with a mark and a blank", u" \u200F\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661"_s},
  };
  const Database db = Database::open(main_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db.exec(u"DELETE FROM PEOPLE"_s);
    db.exec(u"INSERT INTO PEOPLE VALUES (?)"_s, {c.id});
    EXPECT_EQ(IdentityKey(c.id), u"011111111"_s);
    EXPECT_EQ(db.scalar(u"SELECT %1 FROM PEOPLE"_s.arg(IdentityKeySql(u"ID"_s))).toString(), u"011111111"_s);
    const QString stored = TrimmedIdentity(c.id);
    EXPECT_TRUE(stored == u"11111111"_s || stored == u"011111111"_s) << stored.toStdString();
    EXPECT_EQ(db.scalar(u"SELECT %1 FROM PEOPLE"_s.arg(TrimmedIdentitySql(u"ID"_s))).toString(), stored);
  }
  // A dash among digits separates them; a letter stays, being part of the number.
  EXPECT_EQ(IdentityKey(u"1111-1111"_s), u"011111111"_s);
  EXPECT_EQ(IdentityKey(u"AB-1111"_s), u"AB-1111"_s);
  EXPECT_TRUE(db.scalar(u"SELECT %1"_s.arg(IdentityKeySql(u"NULL"_s))).isNull());
}

// The characters a number may be written with beside its digits, gathered from Unicode by their
// class (not listed by hand): every blank, every dash (the minus signs among them), every format
// mark and every other character that shows nothing (default-ignorable), the slash and the dot.
QList<char32_t> separatorsByClass() {
  QList<char32_t> found{U'/', U'.'};
  for (char32_t c = 1; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const QChar::Category category = QChar::category(c);
    if (QChar::isSpace(c) || category == QChar::Punctuation_Dash || category == QChar::Other_Format ||
        u_hasBinaryProperty(UChar32(c), UCHAR_DASH) ||
        (category != QChar::Other_NotAssigned && u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT)))
      found << c;
  }
  return found;
}

// A property over many writings of many numbers: the number written with any of those
// characters between, before or after its digits, its leading zeros kept or dropped, is the key
// of its digits, in the program and in a query alike; the key of a key is itself; and a letter
// among the digits makes another key. rapidcheck draws the writings and shrinks a failure to its
// shortest, printed with its code points; the failures met so far stand first as fixed cases.
TEST_F(RecordHelpersTest, AnyWritingOfANumbersDigitsIsOneKey) {
  exec({u"CREATE TABLE PEOPLE (ID TEXT(40))"_s});
  const Database db = Database::open(main_);
  const QList<char32_t> separators = separatorsByClass();
  ASSERT_GT(separators.size(), 100);
  for (const char32_t must : {U'\u00A0', U'\u2212', U'\u05BE', U'\u034F', U'\uFE0F', U'\u3164', U'\U000E0041',
                              U'\u00AD', U'\u2011', U'\u200E'})
    EXPECT_TRUE(separators.contains(must)) << std::hex << uint(must);
  const auto points = [](const QString& s) {
    std::string out;
    for (const uint c : s.toUcs4()) out += QString::number(c, 16).toStdString() + ' ';
    return out;
  };
  const auto check = [&](const QString& written, const QString& digits) {
    const QString key = IdentityKey(digits);
    EXPECT_EQ(IdentityKey(written), key) << points(written);
    EXPECT_EQ(IdentityKey(key), key) << points(written);
    db.exec(u"DELETE FROM PEOPLE"_s);
    db.exec(u"INSERT INTO PEOPLE VALUES (?)"_s, {written});
    EXPECT_EQ(db.scalar(u"SELECT %1 FROM PEOPLE"_s.arg(IdentityKeySql(u"ID"_s))).toString(), key) << points(written);
  };
  // Failures met: the dash before the check digit, a no-break space, a minus sign, a maqaf, the
  // Hangul filler, a tag character, a combining grapheme joiner.
  check(u"12345678-9"_s, u"123456789"_s);
  check(u"1234\u00A056789"_s, u"123456789"_s);
  check(u"51\u2212234567"_s, u"051234567"_s);
  check(u"51\u05BE234567"_s, u"51234567"_s);
  check(u"\u31640123"_s, u"123"_s);
  check(u"1\U000E0041 2"_s, u"12"_s);
  check(u"98\u034F7"_s, u"987"_s);

  const std::vector<char32_t> marks(separators.begin(), separators.end());
  const bool held = rc::check("any writing of a number's digits is the key of its digits", [&] {
    const auto digits = *rc::gen::resize(
        9, rc::gen::nonEmpty(rc::gen::container<std::string>(rc::gen::inRange('0', char('9' + 1)))));
    // Before each digit and after the last, a run of separators (often none).
    const auto runs = *rc::gen::container<std::vector<std::vector<char32_t>>>(
        digits.size() + 1, rc::gen::resize(3, rc::gen::container<std::vector<char32_t>>(rc::gen::elementOf(marks))));
    QString written;
    for (std::size_t i = 0; i <= digits.size(); ++i) {
      for (const char32_t c : runs[i]) written += QString::fromUcs4(&c, 1);
      if (i < digits.size()) written += QChar(digits[i]);
    }
    RC_LOG() << points(written) << '\n';
    const QString key = IdentityKey(QString::fromStdString(digits));
    RC_ASSERT(IdentityKey(written) == key);
    RC_ASSERT(IdentityKey(key) == key);
    db.exec(u"DELETE FROM PEOPLE"_s);
    db.exec(u"INSERT INTO PEOPLE VALUES (?)"_s, {written});
    RC_ASSERT(db.scalar(u"SELECT %1 FROM PEOPLE"_s.arg(IdentityKeySql(u"ID"_s))).toString() == key);
    // A letter among the digits is part of another number.
    const auto at = *rc::gen::inRange<qsizetype>(0, written.size() + 1);
    RC_ASSERT(IdentityKey(written.left(at) + u'A' + written.mid(at)) != key);
  });
  EXPECT_TRUE(held) << "rapidcheck printed the shrunk writing above";
}

TEST_F(RecordHelpersTest, LockedWritesAndNullFilling) {
  exec(
      {u"CREATE TABLE HAIAV (NUM_TIK TEXT(10), NAME TEXT(15), SCHOM DOUBLE, KOD SHORT, DT DATETIME, "
       "SIMON TEXT(1))"_s});
  const Database db = Database::open(main_);
  Recordset rs = Recordset::openTable(db, u"HAIAV"_s);
  AddNewLocked(rs, [](Recordset& r) { r.setValue(u"NUM_TIK"_s, u"0100001231"_s); });
  // A failure while the fields are copied leaves the table as it was.
  EXPECT_THROW(AddNewLocked(rs,
                            [](Recordset& r) {
                              r.setValue(u"NUM_TIK"_s, u"x"_s);
                              throw GviaError(3000, u"broken"_s);
                            }),
               GviaError);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM HAIAV"_s), 1);

  rs = Recordset::openTable(db, u"HAIAV"_s);
  // Only the text NAME: the number, the whole number, the date and the mark keep their Null.
  EXPECT_EQ(FillNullFields(rs), 1);
  EXPECT_EQ(rows(u"SELECT NAME, SCHOM, KOD, DT, SIMON FROM HAIAV"_s),
            (QList<QVariantList>{{u" "_s, QVariant(), QVariant(), QVariant(), QVariant()}}));
  EXPECT_EQ(FillNullFields(rs), 0);

  EditLocked(rs, [](Recordset& r) { r.setValue(u"NAME"_s, u"כהן"_s); });
  EXPECT_EQ(rows(u"SELECT NAME FROM HAIAV"_s), (QList<QVariantList>{{u"כהן"_s}}));
}

// A locked add or edit against a second workstation of the office.
class LockedWritesTest : public RecordHelpersTest {
 protected:
  void SetUp() override {
    RecordHelpersTest::SetUp();
    exec({u"CREATE TABLE NUMS (NUM INTEGER, NAME TEXT(15))"_s, u"INSERT INTO NUMS VALUES (1, 'saved')"_s});
  }
  Recordset table() { return Recordset::openTable(Database::open(main_), u"NUMS"_s, {}, {}, u"NUM"_s); }
  QStringList stored() {
    QStringList out;
    for (const QVariantList& r : rows(u"SELECT NUM, NAME FROM NUMS ORDER BY rowid"_s))
      out << r.at(0).toString() + u'|' + r.at(1).toString();
    return out;
  }
  test::SecondWorkstation second_;
};

// fill as the windows write it: the number is read from the table while the row is written.
void takeNextNumber(Recordset& rs) {
  rs.setValue(u"NUM"_s, rs.database().scalar(u"SELECT MAX(NUM) + 1 FROM NUMS"_s));
}

TEST_F(LockedWritesTest, AnAddOrEditHoldsTheWriteLockSoNoOtherRowSlipsIn) {
  struct Case {
    const char* what;
    bool add;
    QStringList after;
  } cases[] = {{"add", true, {u"1|saved"_s, u"2|"_s}}, {"edit", false, {u"2|saved"_s}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    exec({u"DELETE FROM NUMS"_s, u"INSERT INTO NUMS VALUES (1, 'saved')"_s});
    bool locked = false;
    const auto fill = [&](Recordset& rs) {
      locked = test::holdsWriteLock(rs.database());
      takeNextNumber(rs);
    };
    // The other workstation does the same at the moment this one writes its row.
    second_.beforeWrite(main_, u"NUMS"_s, [&] {
      Recordset theirs = table();
      c.add ? AddNewLocked(theirs, takeNextNumber) : EditLocked(theirs, takeNextNumber);
    });
    Recordset mine = table();
    c.add ? AddNewLocked(mine, fill) : EditLocked(mine, fill);
    EXPECT_TRUE(locked);
    EXPECT_TRUE(second_.outcome().lockedOut);
    EXPECT_EQ(stored(), c.after);
  }
}

TEST_F(LockedWritesTest, AFailedAddOrEditLeavesTheRecordsetOutOfEditModeWithTheSavedRow) {
  struct Case {
    const char* what;
    bool add;
    bool commitKeptOut;  // else fill fails
  } cases[] = {{"add, fill fails", true, false},
               {"edit, fill fails", false, false},
               {"add, another workstation keeps the commit out", true, true},
               {"edit, another workstation keeps the commit out", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A reader of the other workstation holds the table while this one commits.
    std::optional<Database> reader;
    std::unique_ptr<Transaction> reading;
    if (c.commitKeptOut) {
      second_.run([&] {
        reader = Database::open(main_);
        reading = std::make_unique<Transaction>(*reader);
        reader->scalar(u"SELECT count(*) FROM NUMS"_s);
      });
    }
    Recordset rs = table();
    const auto fill = [&](Recordset& r) {
      r.setValue(u"NAME"_s, u"unsaved"_s);
      if (!c.commitKeptOut) throw GviaError(3000, u"broken"_s);
    };
    EXPECT_THROW(c.add ? AddNewLocked(rs, fill) : EditLocked(rs, fill), GviaError);
    reading.reset();
    EXPECT_EQ(stored(), QStringList{u"1|saved"_s});
    EXPECT_EQ(rs.recordCount(), 1);
    rs.moveFirst();
    EXPECT_EQ(rs.text(u"NAME"_s), u"saved"_s);
    EXPECT_THROW(rs.setValue(u"NAME"_s, u"x"_s), GviaError);  // not in edit mode
  }
}

TEST_F(RecordHelpersTest, MarksAndNullFields) {
  exec({u"CREATE TABLE TIKIM (TIKNUM TEXT(6), Simon2 TEXT(1))"_s,
        u"INSERT INTO TIKIM VALUES ('000003', NULL), ('000001', NULL), ('000002', 'X')"_s});
  SetSimonX(main_, u"TIKIM"_s, u"Simon2"_s, u"TIKNUM"_s, u"000001"_s, 1);
  SetSimonX(main_, u"TIKIM"_s, u"Simon2"_s, u"TIKNUM"_s, u"000002"_s, 0);  // clears, never a zero
  SetSimonX(main_, u"TIKIM"_s, u"Simon2"_s, u"TIKNUM"_s, u"999999"_s, 1);  // no row: nothing
  EXPECT_EQ(
      rows(u"SELECT TIKNUM, Simon2 FROM TIKIM ORDER BY TIKNUM"_s),
      (QList<QVariantList>{{u"000001"_s, u"X"_s}, {u"000002"_s, QVariant()}, {u"000003"_s, QVariant()}}));
  SetSimonXAll(main_, u"TIKIM"_s, u"TIKNUM"_s, u"Simon2"_s, 1);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM TIKIM WHERE Simon2 = 'X'"_s), 3);
  SetSimonXAll(main_, u"TIKIM"_s, u"TIKNUM"_s, u"Simon2"_s, 0);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM TIKIM WHERE Simon2 IS NULL"_s), 3);
  // Only the flag 1 marks; any other flag clears.
  for (int flag : {2, -1, 255}) {
    SCOPED_TRACE(flag);
    SetSimonXAll(main_, u"TIKIM"_s, u"TIKNUM"_s, u"Simon2"_s, 1);
    SetSimonX(main_, u"TIKIM"_s, u"Simon2"_s, u"TIKNUM"_s, u"000003"_s, flag);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TIKIM WHERE Simon2 IS NULL"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TIKIM WHERE Simon2 IS NULL AND TIKNUM = '000003'"_s), 1);
    SetSimonXAll(main_, u"TIKIM"_s, u"TIKNUM"_s, u"Simon2"_s, flag);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TIKIM WHERE Simon2 IS NULL"_s), 3);
  }

  exec({u"CREATE TABLE LAKOH (NUM TEXT(6), Simon2 TEXT(1))"_s,
        u"INSERT INTO LAKOH VALUES ('1', NULL), ('2', '1'), ('3', '0')"_s});
  FixLakohSimon2();
  EXPECT_EQ(rows(u"SELECT Simon2 FROM LAKOH ORDER BY NUM"_s),
            (QList<QVariantList>{{u"0"_s}, {u"1"_s}, {u"0"_s}}));
}

class DeleteTikAllDataTest : public RecordHelpersTest {
 protected:
  void SetUp() override {
    RecordHelpersTest::SetUp();
    QStringList statements;
    for (const QString& t :
         {u"TIKIM"_s, u"HIAVIM"_s, u"ZOCIM"_s, u"CHECKS"_s, u"KRANOT"_s, u"KRANOT_KATZOV"_s, u"PSKDIN"_s,
          u"PEOLOT"_s, u"DIARY"_s, u"MESHKNT"_s, u"REMARKS"_s}) {
      statements << u"CREATE TABLE %1 (TikNum TEXT(6), N SHORT)"_s.arg(t)
                 << u"INSERT INTO %1 VALUES ('000007', 1), ('000007', 2), ('000008', 1)"_s.arg(t);
    }
    statements << u"CREATE TABLE DOCS (TIK TEXT(6), DOC_NUM TEXT(4))"_s
               << u"INSERT INTO DOCS VALUES ('000007', '0001'), ('000008', '0001')"_s
               << u"CREATE TABLE LAKOH (NUM TEXT(6))"_s << u"INSERT INTO LAKOH VALUES ('000007')"_s;
    exec(statements);
    folder_ = QDir(context().paths.DocumentsPath).filePath(u"000007"_s);
    QDir().mkpath(folder_);
    QFile f(folder_ + u"/0001.pdf"_s);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  int rowsOf(const QString& tik) {
    int n = 0;
    for (const QVariantList& t :
         rows(u"SELECT name FROM sqlite_master WHERE type='table' AND name <> 'LAKOH'"_s))
      n += count(u"SELECT COUNT(*) FROM %1 WHERE %2 = '%3'"_s.arg(
          t.first().toString(), t.first().toString() == u"DOCS"_s ? u"TIK"_s : u"TikNum"_s, tik));
    return n;
  }
  QString folder_;
};

TEST_F(DeleteTikAllDataTest, RemovesEveryRowDocumentAndFolderOfTheFile) {
  DeleteTikAllData(u"000007"_s);
  EXPECT_EQ(rowsOf(u"000007"_s), 0);
  EXPECT_EQ(rowsOf(u"000008"_s), 12);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM LAKOH"_s), 1);  // the client is not the file's
  EXPECT_FALSE(QDir(folder_).exists());
  DeleteTikAllData(u"000007"_s);  // nothing left: nothing changes
  EXPECT_EQ(rowsOf(u"000008"_s), 12);
}

TEST_F(DeleteTikAllDataTest, AFailureLeavesTheFileWholeAndABadNumberIsRefused) {
  // A trigger makes the deletion from one table fail half-way through the tables.
  exec({u"CREATE TRIGGER no_peolot BEFORE DELETE ON PEOLOT BEGIN SELECT RAISE(ABORT, 'locked'); END"_s});
  EXPECT_THROW(DeleteTikAllData(u"000007"_s), GviaError);
  EXPECT_EQ(rowsOf(u"000007"_s), 23);
  EXPECT_TRUE(QFile::exists(folder_ + u"/0001.pdf"_s));

  for (const QString& bad : {u""_s, u"../Main"_s, u"000007' OR '1'='1"_s}) {
    SCOPED_TRACE(bad.toStdString());
    EXPECT_THROW(DeleteTikAllData(bad), GviaError);
  }
  EXPECT_EQ(rowsOf(u"000008"_s), 12);
}

// Given the file's row as a window read it, a file whose row changed meanwhile is refused whole:
// its rows and its folder stay; as the row now stands, it goes.
TEST_F(DeleteTikAllDataTest, AFileRowChangedSinceItWasReadIsNotDeleted) {
  exec({u"UPDATE TIKIM SET N = 5 WHERE rowid = 1"_s});
  try {
    DeleteTikAllData(u"000007"_s, HeldRow{1, {{u"TikNum"_s, u"000007"_s}, {u"N"_s, 1}}});
    ADD_FAILURE() << "a file changed since it was read was deleted";
  } catch (const GviaError& e) {
    EXPECT_EQ(e.number(), err::RecordDeleted);
  }
  EXPECT_EQ(rowsOf(u"000007"_s), 23);
  EXPECT_TRUE(QFile::exists(folder_ + u"/0001.pdf"_s));
  DeleteTikAllData(u"000007"_s, HeldRow{1, {{u"TikNum"_s, u"000007"_s}, {u"N"_s, 5}}});
  EXPECT_EQ(rowsOf(u"000007"_s), 0);
  EXPECT_FALSE(QDir(folder_).exists());
}

// A window that holds one file's row and names another deletes neither: the row of the one and
// the other rows of the other would go, each file left half.
TEST_F(DeleteTikAllDataTest, AHeldRowOfAnotherFileIsRefusedAndNothingGoes) {
  for (const HeldRow& held : {HeldRow{1, {{u"TikNum"_s, u"000007"_s}, {u"N"_s, 1}}}, HeldRow{1, {{u"N"_s, 1}}}}) {
    EXPECT_THROW(DeleteTikAllData(u"000008"_s, held), GviaError);
    EXPECT_EQ(rowsOf(u"000007"_s), 23);
    EXPECT_EQ(rowsOf(u"000008"_s), 12);
  }
}

// What a crash between the folder and the rows leaves, and what start-up makes of it: the folder
// stands aside; a file whose rows are still there gets it back, a file whose rows went loses it.
TEST_F(DeleteTikAllDataTest, StartUpFinishesOrUndoesADeletionACrashCutShort) {
  const QString documents = context().paths.DocumentsPath;
  const QString aside7 = QDir(documents).filePath(u".000007.deleted"_s);
  ASSERT_TRUE(QDir().rename(folder_, aside7));
  const QString aside9 = QDir(documents).filePath(u".000009.deleted"_s);
  QDir().mkpath(aside9);
  QDir().mkpath(QDir(documents).filePath(u".notes"_s));

  EXPECT_EQ(FinishTikDeletions(), (QStringList{u"000007"_s, u"000009"_s}));
  EXPECT_TRUE(QFile::exists(folder_ + u"/0001.pdf"_s));  // 000007 still has its rows: undone
  EXPECT_FALSE(QDir(aside7).exists());
  EXPECT_FALSE(QDir(aside9).exists());  // 000009 has no rows: finished
  EXPECT_FALSE(QDir(QDir(documents).filePath(u"000009"_s)).exists());
  EXPECT_TRUE(QDir(QDir(documents).filePath(u".notes"_s)).exists());
  EXPECT_EQ(rowsOf(u"000007"_s), 23);
  EXPECT_EQ(FinishTikDeletions(), QStringList{});
}

// A station starts while another deletes a file and waits for a third's write: the folder
// that stands aside then is a deletion under way, not one a crash cut short. The start leaves
// it, and once the deletion commits the file's documents are gone with its rows, so the next
// new file of that number does not inherit them.
TEST_F(DeleteTikAllDataTest, AStartDuringADeletionLeavesTheFolderToTheDeletion) {
  test::SecondWorkstation other;
  const QString documents = context().paths.DocumentsPath;
  QStringList startedMeanwhile{u"not run"_s};
  other.beforeStatement(context().paths.MainMdbPath, u"^DELETE FROM"_s, [&] {
    ASSERT_TRUE(QDir(QDir(documents).filePath(u".000007.deleted"_s)).exists()) << "the folder is aside by now";
    startedMeanwhile = FinishTikDeletions();
  });
  DeleteTikAllData(u"000007"_s);
  EXPECT_EQ(startedMeanwhile, QStringList{}) << "the start took a deletion under way for one cut short";
  EXPECT_EQ(rowsOf(u"000007"_s), 0);
  EXPECT_FALSE(QFileInfo::exists(folder_)) << "the deleted file's documents were put back";
  EXPECT_FALSE(QFileInfo::exists(QDir(documents).filePath(u".000007.deleted"_s)));
}

// A documents folder, or a deletion's mark, that is a link to a folder elsewhere: the deletion
// and the start-up after it take the link away and leave what it points at.
TEST_F(DeleteTikAllDataTest, AFolderThatIsALinkIsRemovedAsALink) {
  const QString outside = path(u"outside"_s);
  ASSERT_TRUE(QDir().mkpath(outside + u"/sub"_s));
  for (const QString& name : {u"letter.txt"_s, u"sub/b.txt"_s}) {
    QFile file(outside + u'/' + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const auto outsideWhole = [&] {
    return QFileInfo::exists(outside + u"/letter.txt"_s) && QFileInfo::exists(outside + u"/sub/b.txt"_s);
  };
  const QString documents = context().paths.DocumentsPath;

  // A mark left by a deletion of old that is a link: the deletion clears the mark's name
  // before it steps the folder aside, and clears it as a link.
  const QString aside8 = QDir(documents).filePath(u".000008.deleted"_s);
  ASSERT_TRUE(QFile::link(outside, aside8));
  DeleteTikAllData(u"000008"_s);
  EXPECT_EQ(rowsOf(u"000008"_s), 0);
  EXPECT_FALSE(QFileInfo(aside8).isSymLink());
  EXPECT_TRUE(outsideWhole()) << "the deletion emptied the folder a leftover mark points at";

  ASSERT_TRUE(QDir(folder_).removeRecursively());
  ASSERT_TRUE(QFile::link(outside, folder_));
  DeleteTikAllData(u"000007"_s);
  EXPECT_EQ(rowsOf(u"000007"_s), 0);
  EXPECT_FALSE(QFileInfo(folder_).isSymLink());
  EXPECT_FALSE(QFileInfo(QDir(documents).filePath(u".000007.deleted"_s)).isSymLink());
  EXPECT_TRUE(outsideWhole()) << "the deletion emptied the folder the link points at";

  const QString aside9 = QDir(documents).filePath(u".000009.deleted"_s);
  ASSERT_TRUE(QFile::link(outside, aside9));
  EXPECT_EQ(FinishTikDeletions(), QStringList{u"000009"_s});
  EXPECT_FALSE(QFileInfo(aside9).isSymLink());
  EXPECT_TRUE(outsideWhole()) << "the start-up emptied the folder the link points at";
}

// ---- Data cleanup.

TEST_F(RecordHelpersTest, RepeatedProceedingsKeepTheirFirstRow) {
  const QString kont = context().paths.KontMdbPath;
  test::makeDatabase(
      kont, {u"CREATE TABLE ALICH (TIK_NUM TEXT(10), NUM TEXT(10), TEUR TEXT(10), SIMON TEXT(1))"_s});
  struct Case {
    const char* name;
    QStringList rows;  // NUM|TEUR|SIMON, "~" for Null
    int deleted;
    QStringList left;
  };
  const QList<Case> cases{
      {"one row", {u"1|a|X"_s}, 0, {u"1|a|~"_s}},
      {"three equal rows", {u"1|a|~"_s, u"1|a|X"_s, u"1|a|~"_s}, 2, {u"1|a|~"_s}},
      {"Null against empty text", {u"1|~|~"_s, u"1||~"_s}, 1, {u"1|~|~"_s}},
      {"differ in a field", {u"1|a|~"_s, u"1|b|~"_s}, 0, {u"1|a|~"_s, u"1|b|~"_s}},
      {"another row between", {u"1|a|~"_s, u"1|b|~"_s, u"1|a|~"_s}, 0, {u"1|a|~"_s, u"1|b|~"_s, u"1|a|~"_s}},
  };
  auto value = [](const QString& s) { return s == u"~"_s ? QVariant() : QVariant(s); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Database db = Database::open(kont);
    db.exec(u"DELETE FROM ALICH"_s);
    for (const QString& r : c.rows) {
      const QStringList f = r.split(u'|');
      db.exec(u"INSERT INTO ALICH VALUES ('0100001231', ?, ?, ?)"_s, {value(f[0]), value(f[1]), value(f[2])});
    }
    db.exec(u"INSERT INTO ALICH VALUES ('0200001231', '1', 'a', 'X')"_s);  // another file
    EXPECT_EQ(AlichDelDoubleRecs(u"0100001231"_s), c.deleted);
    QStringList left;
    for (const QVariantList& r :
         rows(u"SELECT NUM, TEUR, SIMON FROM ALICH WHERE TIK_NUM = '0100001231' ORDER BY rowid"_s, kont)) {
      QStringList f;
      for (const QVariant& v : r) f << (v.isNull() ? u"~"_s : v.toString());
      left << f.join(u'|');
    }
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(AlichDelDoubleRecs(u"0100001231"_s), 0);
    EXPECT_EQ(rows(u"SELECT SIMON FROM ALICH WHERE TIK_NUM = '0200001231'"_s, kont),
              (QList<QVariantList>{{u"X"_s}}));
  }
}

TEST_F(RecordHelpersTest, ActionCodesAndDiaryDefaults) {
  exec(
      {u"CREATE TABLE SOGPEOLA (SOG_TIK TEXT(2), CODE TEXT(3), Name TEXT(30), AutoScom DOUBLE, "
       "HOVA_ZCOT TEXT(1), Hatakh TEXT(3))"_s,
       u"CREATE TABLE PEOLOT (TIKNUM TEXT(6), NUMINTIK TEXT(5), CODEPEOLA TEXT(3), Scom DOUBLE)"_s,
       u"CREATE TABLE SOGDIARY (CODE TEXT(2), NAME TEXT(30))"_s,
       u"CREATE TABLE SOGDIARY_STATUS (CODE TEXT(2), NAME TEXT(30))"_s});
  EXPECT_EQ(AddSogPeola(u"099"_s, u"01"_s, u"x"_s, 0, u""_s, u""_s), u"099"_s);  // empty table: nothing
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM SOGPEOLA"_s), 0);
  exec({u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Hatakh) VALUES ('01', '412', 'tl'), ('02', '099', 'hv')"_s});
  EXPECT_EQ(AddSogPeola(u"098"_s, u"01"_s, u"free"_s, 0, u""_s, u"tal"_s), u"098"_s);
  // 099 of another list leaves the code free in this one; taken in its own list, the list's
  // highest code plus one.
  EXPECT_EQ(AddSogPeola(u"099"_s, u"01"_s, u"own list"_s, 0, u"ח"_s, u"tal"_s), u"099"_s);
  EXPECT_EQ(AddSogPeola(u"099"_s, u"01"_s, u"taken"_s, 0, u"ח"_s, u"tal"_s), u"413"_s);
  EXPECT_EQ(rows(u"SELECT SOG_TIK, Name, HOVA_ZCOT FROM SOGPEOLA WHERE CODE = '413'"_s),
            (QList<QVariantList>{{u"01"_s, u"taken"_s, u"ח"_s}}));

  exec(
      {u"CREATE TABLE TIKIM (TikNum TEXT(6), Sog_Tik TEXT(2))"_s,
       u"INSERT INTO TIKIM VALUES ('000001', '03'), ('000002', '02')"_s,
       u"INSERT INTO PEOLOT VALUES ('000001', '00001', '412', -50), ('000001', '00002', '412', 20), "
       "('000002', '00001', '099', -10)"_s});
  EXPECT_EQ(MovePeolotNegToCode(u"tl"_s, u"tal"_s, u"413"_s).moved, 1);
  EXPECT_EQ(MovePeolotNegToCode(u"tl"_s, u"tal"_s, u"413"_s).moved, 0);
  EXPECT_EQ(rows(u"SELECT CODEPEOLA, Scom FROM PEOLOT ORDER BY TIKNUM, NUMINTIK"_s),
            (QList<QVariantList>{{u"413"_s, 50.0}, {u"412"_s, 20.0}, {u"099"_s, -10.0}}));

  FillSogDiary(main_, u"SOGDIARY"_s);
  FillSogDiaryStatus(main_, u"SOGDIARY_STATUS"_s);
  FillSogDiary(main_, u"SOGDIARY"_s);
  EXPECT_EQ(rows(u"SELECT CODE, NAME FROM SOGDIARY_STATUS ORDER BY CODE"_s),
            (QList<QVariantList>{
                {u"0"_s, u"פתוחה"_s}, {u"1"_s, u"בוצעה"_s}, {u"2"_s, u"נדחתה"_s}, {u"3"_s, u"בוטלה"_s}}));
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM SOGDIARY"_s), 6);
  EXPECT_EQ(rows(u"SELECT NAME FROM SOGDIARY WHERE CODE = '05'"_s),
            (QList<QVariantList>{{u"יציאה לחופש"_s}}));
}

}  // namespace
}  // namespace gvia
