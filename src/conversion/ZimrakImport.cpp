#include "conversion/ZimrakImport.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <optional>

#include "clients/PersonRecords.h"
#include "files/HozlpCheckDigit.h"
#include "files/TikRecord.h"
#include "conversion/DosFolder.h"
#include "core/data/ActionRows.h"
#include "core/data/LakohClients.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/data/Recordset.h"
#include "core/data/SteppedImport.h"
#include "core/errors/GviaError.h"
#include "core/files/FileSystem.h"
#include "core/input/InputChecks.h"
#include "core/input/NumberText.h"
#include "core/text/CodePage1255.h"
#include "core/text/HebrewText.h"
#include "schema/builders/MainTables.h"
#include "schema/builders/TableBuilder.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

const QDate kNoDate(1900, 1, 1);

// A value that cannot be stored: the file is rolled back and the reason reported.
struct FileFailure {
  QString reason;
};

QByteArray trimBlanks(QByteArray b) {
  qsizetype from = 0, to = b.size();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (from < to && blank(b[from])) ++from;
  while (to > from && blank(b[to - 1])) --to;
  return b.mid(from, to - from);
}

QList<QByteArray> readLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw FileFailure{u"לא ניתן לפתוח את הקובץ"_s};
  const QByteArray all = blankNuls(f.readAll());
  QList<QByteArray> lines = all.split('\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  for (QByteArray& l : lines)
    if (l.endsWith('\r')) l.chop(1);
  return lines;
}

QString plain(const QByteArray& b) { return DosToWinPlain(b); }

// A court file number of the dashed form, "number-month-year" ("12345-06-12"), in its parts,
// trimmed; nullopt for a text without a dash.
struct DashedCourtFile {
  QString number, month, year;
};
std::optional<DashedCourtFile> dashedCourtFile(const QString& text) {
  if (!text.contains(u'-')) return std::nullopt;
  return DashedCourtFile{text.section(u'-', 0, 0).trimmed(), text.section(u'-', 1, 1).trimmed(),
                         text.section(u'-', 2).trimmed()};
}
// The month of a dashed court file in two digits; none when it gives no month of the year.
QVariant courtFileMonth(const QString& month) {
  const double m = leadingValue(month);
  if (month.isEmpty() || m < 1 || m > 12) return {};
  return formatNumber(m, u"00"_s);
}
QString heb(const QByteArray& b) { return DosVisualToWinLogical(b); }

// A numeric value as a whole number padded with zeros to the pattern; other text unchanged.
QString zeroFmt(const QString& text, const QString& pattern) {
  const auto v = numericValue(text);
  return v ? formatNumber(std::round(*v), pattern) : text;
}

QString sogTikOf(const QString& hebValue) {
  if (hebValue == u"צ"_s) return u"01"_s;
  if (hebValue == u"פ"_s) return u"02"_s;
  if (hebValue == u"מ"_s) return u"06"_s;
  if (hebValue == u"ע"_s) return u"04"_s;
  return u"02"_s;
}

QVariant codePskOf(const QString& sog) {
  if (sog == u"02"_s) return 1;
  if (sog == u"03"_s) return 2;
  if (sog == u"04"_s) return 3;
  if (sog == u"05"_s) return 4;
  if (sog == u"06"_s) return 5;
  return {};
}

// The pieces of a text: characters from..to counted from 1, cut at the text's end.
QByteArray mid1(const QByteArray& b, int from, int to) { return b.mid(from - 1, to - from + 1); }

struct Row {
  QString table;
  QVariantMap values;
  bool open = false;
  void begin(const QString& t) {
    table = t;
    values.clear();
    open = true;
  }
  void set(const QString& field, const QVariant& v) { values.insert(field, v); }
};

// One export file being imported; its state starts fresh for every file.
class ExportFile {
 public:
  ExportFile(const Database& db, const QString& aodNum, const QString& bankCode)
      : db_(db), aodNum_(aodNum), bankCode_(bankCode) {}

  // Returns false when the internal file already exists (nothing written).
  bool import(const QList<QByteArray>& lines) {
    // The type line as the file's type is read from it, its blanks aside: a bills file brings
    // its bills.
    if (lines.size() >= 2) SecondLine = heb(trimBlanks(lines[1]));
    const bool layoutB = !lines.isEmpty() && ZimrakImporter::isLayoutB(lines[0]);
    for (int i = 0; i < lines.size(); ++i) {
      line_ = i + 1;
      const bool go = layoutB ? lineB(trimBlanks(lines[i])) : lineA(trimBlanks(lines[i]));
      if (!go) return false;
    }
    if (!layoutB && line_ < 8) throw FileFailure{u"הקובץ מסתיים לפני שורה 8: לא נכתב דבר"_s};
    return true;
  }

  QString ImportTikNum;

  // The file's actions, once the file and its parties are written, through the ledger's one
  // writer. Returns the codes the list of the file's type lacks (their actions are not written),
  // so that the file is refused naming them all, with the list they are missing from.
  QStringList writeActions(QString* list) {
    QStringList missing;
    for (const QVariantMap& values : actions_) {
      try {
        InsertActionRow(db_, values);
      } catch (const ActionCodeRefused& refused) {
        if (!missing.contains(refused.code())) missing << refused.code();
        *list = refused.list();
      }
    }
    return missing;
  }

 private:
  QList<QVariantMap> actions_;
  [[noreturn]] void fail(const QString& what) const { throw FileFailure{u"שורה %1: %2"_s.arg(line_).arg(what)}; }
  QDate needDate(const QString& text) const {
    const auto d = dateFromText(text);
    if (!d) fail(u"\"%1\" אינו תאריך"_s.arg(text));
    return *d;
  }
  // A sum of the file, read to the agora it holds; nothing for an empty value. A value that is
  // no number, or one too long to keep exactly, refuses the file naming the line and the field:
  // a sum is never taken as 0 or left out because it could not be read.
  std::optional<double> fileSum(const QString& text, const QString& field) const {
    const NumberReading reading = readFileNumber(text);
    if (reading.fault == NumberFault::Empty) return std::nullopt;
    if (!reading.value) throw FileFailure{u"שורה %1, %2: %3"_s.arg(line_).arg(field, reading.fileRefusal(text))};
    return reading.value;
  }
  void save(Row& r) {
    if (!r.open) return;
    if (r.table == u"TIKIM"_s)
      InsertNewTik(db_, r.values);
    else
      db_.insertRow(r.table, r.values);
    r.open = false;
  }
  // A number the register holds, or under which rows remain without their file, counts as
  // held: the file imported under it would take them over.
  bool tikExists(const QString& num) const {
    return TikHasRows(db_, num) || TikFolderAside(num);
  }
  // The file's number from its first line; false when the file is already in the register.
  bool startFile(const QString& value) {
    if (value.isEmpty()) fail(u"אין מספר תיק"_s);
    ImportTikNum = zeroFmt(value, u"000000"_s);
    if (tikExists(ImportTikNum)) return false;
    tik_.begin(u"TIKIM"_s);
    tik_.set(u"TikNum"_s, ImportTikNum);
    tik_.set(u"AodNum"_s, zeroFmt(aodNum_, u"000000"_s));
    // Not opened at the Execution Office until the file's own number line says otherwise.
    tik_.set(u"TikHozlp"_s, u"0000000000"_s);
    return true;
  }
  void updateTik(const QString& field, const QVariant& v) {
    db_.exec(u"UPDATE TIKIM SET %1 = ? WHERE TikNum = ?"_s.arg(quoteName(field)), {v, ImportTikNum});
  }
  void updatePsk(const QString& field, const QVariant& v) {
    db_.exec(u"UPDATE PSKDIN SET %1 = ? WHERE TikNum = ?"_s.arg(quoteName(field)), {v, ImportTikNum});
  }
  // The client of the person read last: found among the clients by last and first name, or
  // added as a client under the number the client list proposes. Two people of one name are
  // two clients: a client whose identity number differs from the person's (leading zeros and
  // separators aside, IdentityKey) is another one; a client or a person without an identity
  // number is taken by the name, the client of the same number first. A phone-book contact is never a file's client.
  QString clientOfPerson() {
    QString key = IdentityKey(PersonId);
    while (key.startsWith(u'0')) key.remove(0, 1);
    const QString stored = u"ifnull(ltrim(%1, '0'), '')"_s.arg(IdentityKeySql(u"ID"_s));
    const QVariant found = db_.scalar(u"SELECT NUM FROM LAKOH WHERE LNAME IS ? AND FNAME IS ? AND %2"
                                      " AND (? = '' OR %1 IN ('', ?)) ORDER BY %1 = ? DESC, NUM"_s.arg(
                                          stored, LakohClientSql()),
                                      {PersonLName, PersonFName, key, key, key});
    if (found.isValid()) return found.toString();
    const QString num = NextLakohNum(db_.path());
    if (num.size() > 6) fail(u"אין מספר לקוח פנוי: המספר הגבוה הוא כבר 999999."_s);
    if (db_.scalar(u"SELECT 1 FROM LAKOH WHERE NUM = ?"_s, {num}).isValid())
      fail(u"מספר הלקוח הבא, %1, כבר שמור כאיש קשר בספר הטלפונים."_s.arg(num));
    db_.insertRow(u"LAKOH"_s, {{u"NUM"_s, num},
                               {u"LNAME"_s, PersonLName},
                               {u"FNAME"_s, PersonFName},
                               {u"ID"_s, PersonId},
                               {u"CITY"_s, PersonCity},
                               {u"STREET"_s, PersonStreet},
                               {u"Simon2"_s, u"0"_s}});
    return num;
  }
  void addRemark(const QDate& date, const QString& text) {
    AddRem(db_.path(), ImportTikNum, date, text);
  }
  void addAction(const QString& code, const QDate& date, double sum, const QString& sipor) {
    insertAction(code, sum, date.isValid() ? QVariant(date) : QVariant(), sipor);
  }
  // The file's next action; without a text the row gets no SIPOR value at all.
  void insertAction(const QString& code, const QVariant& sum, const QVariant& date,
                    const std::optional<QString>& sipor = std::nullopt) {
    ++PeolaSeq;
    QVariantMap values{{u"TikNum"_s, ImportTikNum},
                       {u"NUMINTIK"_s, formatNumber(PeolaSeq, u"00000"_s)},
                       {u"CODEPEOLA"_s, code},
                       {u"Scom"_s, sum},
                       {u"TARPEOLA"_s, date}};
    if (sipor) values.insert(u"SIPOR"_s, *sipor);
    actions_ << values;
  }
  // A group of lines that holds one row: its first line says whether the group is filled. So
  // are a debtor (its last name, by which it is sent), a remark (its date) and a line of the
  // account (its sum): without it the group holds nothing that can be recorded.
  bool groupFilled(const QByteArray& v, int offset) {
    if (offset == 0) GroupHasData = !v.isEmpty();
    return GroupHasData;
  }
  // A group of lines that holds a bill: it is filled from its first line that holds anything,
  // where its row begins, so that a bill without a number (a promissory note has none) is taken
  // with its sum and the rest of its lines.
  bool groupStarted(const QByteArray& v, int offset, const std::function<void()>& beginRow) {
    if (offset == 0) GroupHasData = false;
    if (!GroupHasData && !v.isEmpty()) {
      GroupHasData = true;
      beginRow();
    }
    return GroupHasData;
  }
  // The row of the n-th party, cheque or such of the file.
  void beginFileRow(Row& r, const QString& table, int n) {
    r.begin(table);
    r.set(u"TIKNUM"_s, ImportTikNum);
    r.set(u"NUMINTIK"_s, formatNumber(n, u"00"_s));
  }
  // A payment is recorded as "080"; a marker in its text adds the split action: "+*" 092,
  // "-*" 082, "--" 084, the later in that order winning. Without a marker the payment is
  // recorded once.
  static QString splitCode(const QByteArray& raw) {
    const QString text = plain(raw);
    QString code;
    if (text.contains(u"+*"_s, Qt::CaseInsensitive)) code = u"092"_s;
    if (text.contains(u"-*"_s, Qt::CaseInsensitive)) code = u"082"_s;
    if (text.contains(u"--"_s, Qt::CaseInsensitive)) code = u"084"_s;
    return code;
  }
  // The serial and year of the execution-office file number, "serial/year": the serial padded to
  // its five digits, so that a shorter one is not cut into the year.
  void hozlpSerialYear(const QString& text) {
    if (text.contains(u'/')) {
      HozlpSerial = zeroFmt(text.section(u'/', 0, 0).trimmed(), u"00000"_s).left(5);
      HozlpYear = zeroFmt(text.section(u'/', 1).trimmed().right(2), u"00"_s);
    } else {
      HozlpSerial = text.left(5);
      HozlpYear = text.right(2);
    }
  }
  void hozlpNumber(const QString& lishka) {
    // The office at its two digits: the check digit weighs every digit by its place.
    HozlpLishka = zeroFmt(lishka, u"00"_s);
    const QString digit = QString::number(GetHozlpCheckDigit(HozlpLishka, HozlpSerial, HozlpYear));
    updateTik(u"TikHozlp"_s, zeroFmt(HozlpLishka + HozlpSerial + HozlpYear + digit, u"0000000000"_s));
  }
  void courtCode(const QString& value) {
    updateTik(u"SOGBITMISH"_s, zeroFmt(value, u"00"_s));
    updatePsk(u"SOGBITMISHPT"_s, zeroFmt(value, u"00"_s));
  }

  // --- Layout A: one value per line, its meaning by its line number --------------------------
  bool lineA(const QByteArray& v) {
    const QString text = plain(v);
    const int L = line_;
    if (L == 1) return startFile(text);
    if (L == 2) {
      ImportSogTik = sogTikOf(heb(v));
      tik_.set(u"Sog_Tik"_s, ImportSogTik);
    } else if (L == 3) {
      tik_.set(u"STATUS"_s, text == u"01"_s ? u"פעיל"_s : text);
    } else if (L == 4) {
      if (!v.isEmpty()) tik_.set(u"TARKAB"_s, needDate(text));
    } else if (L == 5) {
      PersonLName = heb(v);
      zoci_.begin(u"ZOCIM"_s);
      zoci_.set(u"TIKNUM"_s, ImportTikNum);
      zoci_.set(u"NUMINTIK"_s, u"01"_s);
      zoci_.set(u"LNAME"_s, PersonLName);
    } else if (L == 6) {
      PersonFName = heb(v);
      zoci_.set(u"FNAME"_s, PersonFName);
    } else if (L == 7) {
      PersonId = TrimmedIdentity(text);
      zoci_.set(u"ID"_s, PersonId);
      zoci_.set(u"ZEHOI"_s, u"1"_s);
    } else if (L == 8) {
      creditorAddressA(v);
    } else if (L >= 23 && L <= 57) {
      debtorA(v, (L - 23) % 7);
    } else if (L >= 62 && L <= 131) {
      if (SecondLine == u"צ"_s) chequeA(v, (L - 62) % 7);
    } else if (L == 136 || L == 138) {
      LineSum = fileSum(text, L == 136 ? u"סכום פעולה 028"_s : u"סכום פעולה 034"_s).value_or(0.0);
    } else if (L == 137 || L == 139) {
      // A sum whose date line is empty is taken undated, as the fee of line 146 is.
      if (!v.isEmpty() || LineSum != 0)
        insertAction(L == 137 ? u"028"_s : u"034"_s, LineSum, v.isEmpty() ? QVariant() : QVariant(needDate(text)));
      LineSum = 0;
    } else if (L == 145) {
      hozlpSerialYear(text);
    } else if (L == 146) {
      const auto sum = fileSum(text, u"סכום פעולה 083"_s);
      Sum083 = sum ? QVariant(*sum) : QVariant();
      Has083 = true;
    } else if (L == 147) {
      // A fee whose sum and date lines are both empty is no fee: no action of nothing.
      if (Has083 && (!v.isEmpty() || !Sum083.isNull())) {
        insertAction(u"083"_s, Sum083, v.isEmpty() ? QVariant() : QVariant(needDate(text)));
      }
      Has083 = false;
    } else if (L == 149) {
      psk_.begin(u"PSKDIN"_s);
      psk_.set(u"TikNum"_s, ImportTikNum);
      psk_.set(u"CODEPSK"_s, codePskOf(ImportSogTik));
      if (!v.isEmpty()) {
        // "1234/05": the court's file number before the stroke, its year after it, kept in
        // four digits as the judgment window keeps it. "12345-06-12": the number, the month and
        // the year, each in its own column (its first six characters, "12345-", are no number).
        // Any other value gives its first six characters and its last two.
        const bool stroke = text.contains(u'/');
        const std::optional<DashedCourtFile> dashed = stroke ? std::nullopt : dashedCourtFile(text);
        QString year;
        if (dashed) {
          psk_.set(u"TIKBITMISH"_s, dashed->number);
          if (const QVariant month = courtFileMonth(dashed->month); !month.isNull()) psk_.set(u"Month"_s, month);
          year = StoredYear(dashed->year);
        } else {
          psk_.set(u"TIKBITMISH"_s, stroke ? text.section(u'/', 0, 0).trimmed().left(6) : text.left(6));
          year = StoredYear(stroke ? text.section(u'/', 1) : text.right(2));
        }
        if (!year.isEmpty()) psk_.set(u"Year"_s, year);
      }
    } else if (L == 150) {
      // The judgment keeps the court's file number without its date; a date that cannot be read
      // refuses the file rather than drop the judgment.
      if (!v.isEmpty()) {
        KerenDate = needDate(text);
        psk_.set(u"TARPSK"_s, KerenDate);
      }
      if (!v.isEmpty() || psk_.values.contains(u"TIKBITMISH"_s)) save(psk_);
      psk_.open = false;
    } else if (L >= 152 && L <= 154) {
      // The judgment types the layout gives (02, 04, 06) all keep their principal sums in KRANOT;
      // a bills file keeps its debt in its bills.
      if (ImportSogTik != u"01"_s && !v.isEmpty()) {
        const QString n = u"0%1"_s.arg(L - 151);
        if (const auto sum = fileSum(text, u"סכום הקרן "_s + n)) addKeren(n, *sum);
      }
    } else if (L >= 179 && L <= 244) {
      remarkA(v, (L - 179) % 3);
    } else if (L >= 359 && L <= 448) {
      accountA(v, (L - 359) % 3);
    } else if (L == 539) {
      hozlpNumber(text);
    } else if (L == 540) {
      if (!v.isEmpty()) courtCode(text);
    }
    return true;
  }

  void addKeren(const QString& n, double sum) {
    db_.insertRow(u"KRANOT"_s, {{u"TIKNUM"_s, ImportTikNum},
                                {u"NUMINTIK"_s, n},
                                {u"SOGKRN"_s, n},
                                {u"TARKEREN"_s, KerenDate.isValid() ? QVariant(KerenDate) : QVariant()},
                                {u"SCHOM"_s, sum},
                                {u"SHITATHISHOV"_s, 0}});
  }

  void creditorAddressA(const QByteArray& v) {
    HasBankAccount = false;
    QString bankText = heb(mid1(v, 1, 15)).trimmed();
    if (isNumericText(bankText) && bankText.size() >= 12) {
      HasBankAccount = true;
      BankSnif = plain(mid1(v, 1, 3));
      bankText = plain(mid1(v, 4, 15)).trimmed();
      BankHeshbon = bankText.left(bankText.size() - 2);
      BankAccountTail = bankText.right(2);
      zoci_.set(u"BANK"_s, bankCode_);
      zoci_.set(u"SNIF"_s, BankSnif);
      zoci_.set(u"STREET"_s, heb(mid1(v, 16, 30)).trimmed());
    } else {
      PersonCity = heb(mid1(v, 16, 30)).trimmed();
      PersonStreet = heb(mid1(v, 1, 15)).trimmed();
      zoci_.set(u"CITY"_s, PersonCity);
      zoci_.set(u"STREET"_s, PersonStreet);
    }
    save(zoci_);
    tik_.set(u"LAKOHNUM"_s, clientOfPerson());
    if (HasBankAccount) tik_.set(u"MAFTEH"_s, (BankSnif + BankHeshbon).left(12));
    save(tik_);
  }

  void debtorA(const QByteArray& v, int offset) {
    if (!groupFilled(v, offset)) return;
    const QString h = heb(v);
    switch (offset) {
      case 0:
        ++HiavCount;
        beginFileRow(hiav_, u"HIAVIM"_s, HiavCount);
        hiav_.set(u"LNAME"_s, h.left(15).trimmed());
        break;
      case 1:
        hiav_.set(u"FNAME"_s, h.left(15).trimmed());
        break;
      case 2:
        hiav_.set(u"ID"_s, TrimmedIdentity(plain(v)));
        hiav_.set(u"ZEHOI"_s, u"1"_s);
        break;
      case 3:
        hiav_.set(u"CITY"_s, h.right(12));
        hiav_.set(u"STREET"_s, h.left(12));
        break;
      case 4:
        hiav_.set(u"TEL1"_s, plain(v));
        if (HasBankAccount && formatNumber(HiavCount, u"00"_s) == BankAccountTail) {
          hiav_.set(u"BANK"_s, bankCode_);
          hiav_.set(u"SNIF"_s, BankSnif);
          hiav_.set(u"HISHBON"_s, BankHeshbon);
        }
        save(hiav_);
        break;
      default:
        break;
    }
  }

  void chequeA(const QByteArray& v, int offset) {
    if (!groupStarted(v, offset, [this] { beginFileRow(check_, u"CHECKS"_s, ++CheckCount); })) return;
    const QString text = plain(v);
    switch (offset) {
      case 0:
        check_.set(u"SHTARNUM"_s, text);
        break;
      case 1:
        if (const auto sum = fileSum(text, u"סכום השיק"_s)) check_.set(u"SCHOM"_s, *sum);
        break;
      case 2:
        if (!v.isEmpty()) check_.set(u"TARSHTAR"_s, needDate(text));
        break;
      case 3:
        if (!v.isEmpty()) check_.set(u"BANK"_s, heb(v.right(2)));
        break;
      case 4:
        if (!v.isEmpty()) check_.set(u"SNIF"_s, heb(v.right(3)));
        break;
      case 5:
        // Converted once: a second pass would turn the Hebrew back to visual order.
        if (!v.isEmpty()) check_.set(u"BANKADDRESS"_s, heb(v));
        break;
      case 6:
        check_.set(u"HESHBON"_s, heb(v));
        save(check_);
        break;
      default:
        break;
    }
  }

  void remarkA(const QByteArray& v, int offset) {
    if (!groupFilled(v, offset)) return;
    if (offset == 0) {
      // A remark is dated by its own group's date line only, never by a date read before it.
      PeolaDate = needDate(plain(v));
    } else if (offset == 1) {
      DoneBy = v.isEmpty() ? QString() : u"בוצע ע'י: "_s + heb(v);
    } else {
      const QString text = DoneBy.isEmpty() ? heb(v) : DoneBy + u'\r' + heb(v);
      if (PeolaDate != kNoDate) addRemark(PeolaDate, text);
    }
  }

  void accountA(const QByteArray& v, int offset) {
    if (!groupFilled(v, offset)) return;
    const QString text = plain(v);
    if (offset == 0) {
      PeolaSum = fileSum(text, u"סכום שורת החשבון"_s).value_or(0.0);
      AccountDate.reset();
      AccountDateText.clear();
    } else if (offset == 1) {
      AccountDateText = text;
      AccountDate = dateFromText(text);
      if (AccountDate) PeolaDate = *AccountDate;
    } else {
      // The action is dated by its own group's date line only, never by a date read before it.
      if (!AccountDate) {
        noAccountDate(line_ - 1);
        return;
      }
      accountActions(v, *AccountDate);
    }
  }

  // A sum of the account with no date of its own would be stored undated, dated by another
  // line, or dropped: the file is refused naming the line, as for a sum it cannot read. A zero
  // sum moves no money and gives no action without its date, as it always did.
  void noAccountDate(int dateLine) const {
    if (PeolaSum == 0) return;
    throw FileFailure{u"שורה %1: לסכום %2 של שורת החשבון אין תאריך קריא (\"%3\")"_s.arg(dateLine).arg(
        shortestNumberText(PeolaSum), AccountDateText)};
  }

  // An expense ("086") or a payment ("080" and, by its marker, the split action). A line without
  // its text is taken with an empty story; without its text a zero sum moves nothing and gives
  // no action.
  void accountActions(const QByteArray& raw, const QDate& date) {
    if (raw.isEmpty() && PeolaSum == 0) return;
    const QString sipor = heb(raw);
    if (PeolaSum > 0) {
      addAction(u"086"_s, date, PeolaSum, sipor);
      return;
    }
    PeolaSum = -PeolaSum;
    addAction(u"080"_s, date, PeolaSum, sipor);
    const QString split = splitCode(raw);
    if (!split.isEmpty()) addAction(split, date, PeolaSum, sipor);
  }

  // --- Layout B: comma-separated values, the record kind by its line number ------------------
  // The values of a line numbered from 1; a value with no characters keeps its number but is
  // not taken; in line 1 a value of blanks is not taken either. Taken values are trimmed.
  QList<std::pair<int, QByteArray>> cut(const QByteArray& line, bool firstLine) const {
    QList<std::pair<int, QByteArray>> out;
    const QList<QByteArray> parts = line.split(',');
    for (int i = 0; i < parts.size(); ++i) {
      if (parts[i].isEmpty()) continue;
      const QByteArray t = trimBlanks(parts[i]);
      if (firstLine && t.isEmpty()) continue;
      out.append({i + 1, t});
    }
    return out;
  }

  bool lineB(const QByteArray& v) {
    const int L = line_;
    // A party without its last name, or the opening fee without its sum, is passed over. A bill
    // line is taken from any value it holds: a promissory note has no number.
    const bool skippable = (L >= 2 && L <= 9) || L == 22;
    if (skippable && v.startsWith(',')) return true;
    const auto values = cut(v, L == 1);
    if (L == 1) return fileB(values);
    if (L >= 2 && L <= 4) {
      creditorB(values);
    } else if (L >= 5 && L <= 9) {
      debtorB(values);
    } else if (L >= 11 && L <= 20) {
      chequeB(values);
    } else if (L == 22) {
      openingB(values);
    } else if (L == 24) {
      for (const auto& [n, val] : values)
        if (n == 1) hozlpSerialYear(plain(val));
    } else if (L == 25) {
      if (ImportSogTik != u"01"_s) judgmentB(values);
    } else if (L >= 30 && L <= 89) {
      QDate date = kNoDate;
      for (const auto& [n, val] : values) {
        if (n == 1) {
          // A date that cannot be read refuses the file: the remark is not dropped unsaid.
          if (const QString text = plain(val); !text.isEmpty()) date = needDate(text);
        } else if (n == 3 && date != kNoDate) {
          addRemark(date, heb(val));
        }
      }
    } else if (L >= 90 && L <= 119) {
      accountB(values);
    } else if (L == 142) {
      hozlpNumber(plain(v));
    } else if (L == 143) {
      if (!v.isEmpty()) courtCode(plain(v));
    }
    return true;
  }

  bool fileB(const QList<std::pair<int, QByteArray>>& values) {
    bool numbered = false;
    for (const auto& [n, val] : values) {
      const QString text = plain(val);
      if (n == 1) {
        if (!startFile(text)) return false;
        numbered = true;
      } else if (!numbered) {
        continue;
      } else if (n == 2) {
        ImportSogTik = sogTikOf(heb(val));
        tik_.set(u"Sog_Tik"_s, ImportSogTik);
      } else if (n == 3) {
        tik_.set(u"STATUS"_s, text == u"01"_s ? u"פעיל"_s : text);
      } else if (n == 4) {
        tik_.set(u"TARKAB"_s, needDate(text.section(u' ', 0, 0)));
      }
    }
    if (!numbered) fail(u"אין מספר תיק"_s);
    save(tik_);
    return true;
  }

  void creditorB(const QList<std::pair<int, QByteArray>>& values) {
    zoci_.begin(u"ZOCIM"_s);
    for (const auto& [n, val] : values) {
      const QString h = heb(val);
      if (n == 1) {
        zoci_.set(u"TIKNUM"_s, ImportTikNum);
        zoci_.set(u"LNAME"_s, h);
        PersonLName = h;
      } else if (n == 2) {
        zoci_.set(u"FNAME"_s, h);
        PersonFName = h;
      } else if (n == 3) {
        PersonId = TrimmedIdentity(plain(val));
        zoci_.set(u"ID"_s, PersonId);
        zoci_.set(u"ZEHOI"_s, u"1"_s);
      } else if (n == 4) {
        PersonCity = h.right(12);
        PersonStreet = h.left(12);
        zoci_.set(u"CITY"_s, PersonCity);
        zoci_.set(u"STREET"_s, PersonStreet);
        saveCreditorB();
      }
    }
    // A creditor line without its address is a creditor all the same.
    if (zoci_.open && std::any_of(values.cbegin(), values.cend(), [](const auto& v) { return !v.second.isEmpty(); }))
      saveCreditorB();
    zoci_.open = false;
  }

  // Creditors, debtors and bills are numbered in the order they come, without gaps, as layout A
  // numbers its debtors and bills: an empty line leaves no file without its party 01.
  void saveCreditorB() {
    zoci_.set(u"TIKNUM"_s, ImportTikNum);
    zoci_.set(u"NUMINTIK"_s, formatNumber(++ZociCount, u"00"_s));
    save(zoci_);
    // The file's client is its main creditor's ("01"); a co-creditor is no client.
    if (ZociCount == 1) updateTik(u"LAKOHNUM"_s, clientOfPerson());
  }

  void debtorB(const QList<std::pair<int, QByteArray>>& values) {
    if (values.isEmpty()) return;  // an empty line is no debtor
    beginFileRow(hiav_, u"HIAVIM"_s, ++HiavCount);
    for (const auto& [n, val] : values) {
      const QString h = heb(val);
      if (n == 1) hiav_.set(u"LNAME"_s, h.trimmed());
      if (n == 2) hiav_.set(u"FNAME"_s, h.trimmed());
      if (n == 3) {
        hiav_.set(u"ID"_s, TrimmedIdentity(h));
        hiav_.set(u"ZEHOI"_s, u"1"_s);
      }
      if (n == 4) {
        hiav_.set(u"CITY"_s, h.right(12));
        hiav_.set(u"STREET"_s, h.left(12));
      }
      if (n == 5) hiav_.set(u"TEL1"_s, plain(val));
    }
    save(hiav_);
  }

  void chequeB(const QList<std::pair<int, QByteArray>>& values) {
    if (values.isEmpty()) return;  // an empty line is no cheque
    beginFileRow(check_, u"CHECKS"_s, ++CheckCount);
    for (const auto& [n, val] : values) {
      const QString text = plain(val);
      if (n == 1) check_.set(u"SHTARNUM"_s, text);
      if (n == 2) {
        const auto sum = fileSum(text, u"סכום השיק"_s);
        check_.set(u"SCHOM"_s, sum ? QVariant(*sum) : QVariant());
      }
      if (n == 3) check_.set(u"TARSHTAR"_s, text.isEmpty() ? QVariant() : QVariant(needDate(text)));
      if (n == 4) check_.set(u"BANK"_s, text.right(2));
      if (n == 5) check_.set(u"SNIF"_s, text.right(3));
      if (n == 6) check_.set(u"BANKADDRESS"_s, heb(val));
      if (n == 7) check_.set(u"HESHBON"_s, text);
    }
    save(check_);
  }

  void openingB(const QList<std::pair<int, QByteArray>>& values) {
    QVariant sum, date;
    bool taken = false;
    for (const auto& [n, val] : values) {
      const QString text = plain(val);
      if (n == 1) {
        taken = true;
        if (const auto v = fileSum(text, u"סכום פעולה 028"_s)) sum = *v;
      }
      if (n == 2 && !text.isEmpty()) date = needDate(text);
    }
    if (!taken) return;  // no action without its first value
    insertAction(u"028"_s, sum, date);
  }

  void judgmentB(const QList<std::pair<int, QByteArray>>& values) {
    psk_.begin(u"PSKDIN"_s);
    psk_.set(u"TikNum"_s, ImportTikNum);
    psk_.set(u"CODEPSK"_s, codePskOf(ImportSogTik));
    // A dashed court file ("12345-06-12") keeps its number, month and year apart; the year of
    // any other is the judgment's.
    bool courtYear = false;
    for (const auto& [n, val] : values) {
      const QString text = plain(val);
      if (n == 1) {
        const std::optional<DashedCourtFile> dashed = text.contains(u'/') ? std::nullopt : dashedCourtFile(text);
        if (dashed) {
          psk_.set(u"TIKBITMISH"_s, dashed->number);
          if (const QVariant month = courtFileMonth(dashed->month); !month.isNull()) psk_.set(u"Month"_s, month);
          if (const QString year = StoredYear(dashed->year); !year.isEmpty()) {
            psk_.set(u"Year"_s, year);
            courtYear = true;
          }
        } else {
          psk_.set(u"TIKBITMISH"_s, text.section(u'/', 0, 0).left(6));
        }
      }
      if (n == 2 && !text.isEmpty()) {
        KerenDate = needDate(text);
        psk_.set(u"TARPSK"_s, KerenDate);
        if (!courtYear) psk_.set(u"Year"_s, KerenDate.toString(u"yyyy"_s));
      }
    }
    save(psk_);
    for (const auto& [n, val] : values) {
      const QString text = plain(val);
      const QString keren = n == 4 ? u"01"_s : u"02"_s;
      if (n == 4 || n == 5)
        if (const auto sum = fileSum(text, u"סכום הקרן "_s + keren)) addKeren(keren, *sum);
    }
  }

  void accountB(const QList<std::pair<int, QByteArray>>& values) {
    QDate date = kNoDate;
    bool hasSum = false;
    QByteArray text3;  // the line's text, empty when it has none
    AccountDateText.clear();
    for (const auto& [n, val] : values) {
      const QString text = plain(val);
      if (n == 1) {
        hasSum = true;
        PeolaSum = fileSum(text, u"סכום שורת החשבון"_s).value_or(0.0);
      } else if (n == 2) {
        AccountDateText = text;
        if (const auto d = dateFromText(text)) date = *d;
      } else if (n == 3) {
        text3 = val;
      }
    }
    // A line without its sum gives no action; one whose sum has no date is refused.
    if (!hasSum) return;
    if (date == kNoDate) {
      noAccountDate(line_);
      return;
    }
    accountActions(text3, date);
  }

  Database db_;
  QString aodNum_;
  QString bankCode_;
  int line_ = 0;
  Row tik_, zoci_, hiav_, check_, psk_;

  QString SecondLine, ImportSogTik;
  QString PersonLName, PersonFName, PersonId = u"000000000"_s, PersonCity, PersonStreet;
  QString HozlpLishka = u"00"_s, HozlpSerial = u"00000"_s, HozlpYear = u"00"_s;
  int PeolaSeq = 0;
  double PeolaSum = 0;
  QDate PeolaDate;
  QDate KerenDate;
  int CheckCount = 0, HiavCount = 0, ZociCount = 0;
  QString BankSnif, BankHeshbon, BankAccountTail, DoneBy;
  bool HasBankAccount = false;
  bool GroupHasData = false;
  double LineSum = 0;
  QVariant Sum083;
  bool Has083 = false;
  // The date of the account group or line being read, and its text as written.
  std::optional<QDate> AccountDate;
  QString AccountDateText;
};

}  // namespace

int ZimrakRun::count(ZimrakOutcome::Kind kind) const {
  int n = 0;
  for (const ZimrakOutcome& f : files) n += f.kind == kind;
  return n;
}

QString ZimrakRun::summary() const {
  using K = ZimrakOutcome::Kind;
  QStringList lines;
  lines << u"הועברו: %1"_s.arg(count(K::Imported));
  if (const int n = count(K::AlreadyThere)) lines << u"קיימים ולא הועברו: %1"_s.arg(n);
  if (const int n = count(K::NoSuchFile)) lines << u"הערות לתיקים שאינם קיימים, לא הועברו: %1"_s.arg(n);
  if (const int n = count(K::Failed)) {
    lines << u"נכשלו ולא הועברו: %1"_s.arg(n);
    int shown = 0;
    for (const ZimrakOutcome& f : files) {
      if (f.kind != K::Failed) continue;
      if (++shown > 10) {
        lines << u"..."_s;
        break;
      }
      lines << u"%1 - %2"_s.arg(f.fileName, f.reason);
    }
  }
  return lines.join(u'\n');
}


ZimrakImporter::ZimrakImporter(QString mainPath, QString aodNum, QString bankCode)
    : mainPath_(std::move(mainPath)), aodNum_(std::move(aodNum)), bankCode_(std::move(bankCode)) {}

bool ZimrakImporter::isLayoutB(const QByteArray& firstLine) {
  return firstLine.size() >= 6 && firstLine[5] == ',';
}

bool ZimrakImporter::admitted(const QString& fileName, const QString& filter) {
  return filter == u"00000"_s || fileName.left(5) == filter;
}

ZimrakOutcome ZimrakImporter::importExportFile(const QString& path) const {
  ZimrakOutcome out;
  out.fileName = QFileInfo(path).fileName();
  const Database db = Database::open(mainPath_);
  try {
    const QList<QByteArray> lines = readLines(path);
    Transaction tx(db, Transaction::Mode::Immediate);
    ExportFile file(db, aodNum_, bankCode_);
    const bool imported = file.import(lines);
    out.tikNum = file.ImportTikNum;
    if (!imported) {
      out.kind = ZimrakOutcome::Kind::AlreadyThere;
      return out;  // the transaction rolls back; nothing was written
    }
    // An action under a code its file type's list lacks (a new office has no 034) would stand
    // outside the card and the balance: the file is refused, naming the codes to define.
    QString list;
    const QStringList missing = file.writeActions(&list);
    if (!missing.isEmpty()) {
      out.kind = ZimrakOutcome::Kind::Failed;
      out.reason = u"הפעולות שהקובץ מביא לתיק %1 נרשמות בקודי פעולה שאינם מוגדרים במשרד לסוג התיק (%2): %3; "
                   u"בלעדיהם לא היו מוצגות בכרטיס התיק ולא נספרות ביתרתו. יש להגדיר אותם בטבלת סוגי הפעולות "
                   u"ולהעביר את הקובץ שוב."_s.arg(file.ImportTikNum, list, missing.join(u", "_s));
      return out;  // the transaction rolls back; nothing was written
    }
    tx.commit();
    out.kind = ZimrakOutcome::Kind::Imported;
  } catch (const FileFailure& f) {
    out.kind = ZimrakOutcome::Kind::Failed;
    out.reason = f.reason;
  } catch (const GviaError& e) {
    out.kind = ZimrakOutcome::Kind::Failed;
    out.reason = e.description();
  }
  return out;
}

ZimrakOutcome ZimrakImporter::importRemarkFile(const QString& path, const QDate& workDate) const {
  ZimrakOutcome out;
  out.fileName = QFileInfo(path).fileName();
  out.tikNum = zeroFmt(out.fileName.left(5), u"000000"_s);
  const Database db = Database::open(mainPath_);
  try {
    QString text;
    for (const QByteArray& line : readLines(path)) text += DosToWinKeepOrder(line) + u'\r';
    BuildTable(mainPath_, remarkFilesTakenTable(), BuildMode::CreateOnly);
    Transaction tx(db, Transaction::Mode::Immediate);
    if (!db.scalar(u"SELECT 1 FROM TIKIM WHERE TikNum = ?"_s, {out.tikNum}).isValid()) {
      out.kind = ZimrakOutcome::Kind::NoSuchFile;
      return out;
    }
    // A second run over the same folder finds the file taken in already: by the note of the
    // file, which stays when the office corrects the remark in the card (rewriting its line
    // breaks too) or deletes it; a remark of these very words, from a run before the notes were
    // kept, is taken for the file and noted now.
    const QString digest = FileDigest(path);
    const bool noted =
        db.scalar(u"SELECT 1 FROM REMARK_FILES_TAKEN WHERE TIKNUM = ? AND DIGEST = ?"_s, {out.tikNum, digest})
            .isValid();
    const bool same =
        noted || (text.isEmpty()
                      ? db.scalar(u"SELECT 1 FROM REMARKS WHERE TIKNUM = ? AND REM IS NULL"_s, {out.tikNum})
                      : db.scalar(u"SELECT 1 FROM REMARKS WHERE TIKNUM = ? AND REM = ?"_s, {out.tikNum, text}))
                     .isValid();
    if (!same) AddRem(mainPath_, out.tikNum, workDate, text);
    if (!noted)
      db.insertRow(u"REMARK_FILES_TAKEN"_s, {{u"TIKNUM"_s, out.tikNum},
                                             {u"FILE_NAME"_s, out.fileName},
                                             {u"DIGEST"_s, digest},
                                             {u"TAKEN_AT"_s, workDate.isValid() ? QVariant(workDate) : QVariant()}});
    tx.commit();
    if (same) {
      out.kind = ZimrakOutcome::Kind::AlreadyThere;
      return out;
    }
    out.kind = ZimrakOutcome::Kind::Imported;
  } catch (const FileFailure& f) {
    out.kind = ZimrakOutcome::Kind::Failed;
    out.reason = f.reason;
  } catch (const GviaError& e) {
    out.kind = ZimrakOutcome::Kind::Failed;
    out.reason = e.description();
  }
  return out;
}

ZimrakRun ZimrakImporter::run(const QString& folder, bool remarks, const QString& filter, const QDate& workDate,
                              const std::function<void(int, int, const QString&)>& progress) const {
  ZimrakRun result;
  const QStringList names = listDosFiles(folder, remarks ? u"*.txt"_s : u"*.tik"_s);
  const QDir dir(folder);
  // Each file is taken in its own transaction; a folder of thousands lets the other
  // workstations in between.
  RunPauses pauses;
  for (int i = 0; i < names.size(); ++i) {
    if (!admitted(names[i], filter)) continue;
    const QString path = dir.filePath(names[i]);
    if (progress) progress(i + 1, int(names.size()), path);
    result.files << (remarks ? importRemarkFile(path, workDate) : importExportFile(path));
    pauses.afterTransaction();
  }
  return result;
}

void AddRem(const QString& mainPath, const QString& tikNum, const QDate& remTar, const QString& remText) {
  const Database db = Database::open(mainPath);
  const qint64 last = db.scalar(u"SELECT MAX(REM_NUM) FROM REMARKS WHERE TIKNUM = ?"_s, {tikNum}).toLongLong();
  db.insertRow(u"REMARKS"_s, {{u"TIKNUM"_s, tikNum},
                              {u"REM_NUM"_s, last + 1},
                              {u"REM_TAR"_s, remTar.isValid() ? QVariant(remTar) : QVariant()},
                              {u"REM"_s, remText.isEmpty() ? QVariant() : QVariant(remText)}});
}

Recordset LoadBadPeolot(const QString& mainPath) {
  return OpenQuery(mainPath,
                   u"SELECT * FROM PEOLOT WHERE CODEPEOLA = '086' AND instr(SIPOR, '-*') > 0 "
                   "ORDER BY TIKNUM, NUMINTIK"_s);
}

}  // namespace gvia
