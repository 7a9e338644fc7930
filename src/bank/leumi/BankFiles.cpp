#include "bank/leumi/BankFiles.h"

#include <QDate>
#include <algorithm>
#include <QTime>

#include "bank/leumi/BankMessageFile.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/data/SchemaHelpers.h"
#include "core/errors/GviaError.h"
#include "core/input/CodeLookup.h"
#include "files/FileNumbers.h"
#include "files/TikRecord.h"
#include "schema/builders/BankTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

std::optional<QString> textOf(const Recordset& rs, const char* field) {
  if (rs.recordCount() == 0) return std::nullopt;
  const QVariant v = rs.value(QString::fromLatin1(field));
  if (v.isNull()) return std::nullopt;
  return v.toString();
}

// A stored date ("yyyy-MM-dd") as dd/MM/yyyy, a stored time as HH:mm.
std::optional<QString> shownDate(const std::optional<QString>& stored) {
  if (!stored) return stored;
  const QDate d = QDate::fromString(stored->left(10), Qt::ISODate);
  return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : *stored;
}
std::optional<QString> shownTime(const std::optional<QString>& stored) {
  if (!stored) return stored;
  const QTime t = QTime::fromString(stored->right(8), u"HH:mm:ss"_s);
  return t.isValid() ? t.toString(u"HH:mm"_s) : *stored;
}

bool blank(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// A received amount in its number: blank is no amount; a text that is not in the layout's
// form cannot be stored as a sum.
QVariant amountOf(const QVariant& received, const QString& column) {
  if (blank(received)) return {};
  const std::optional<double> value = bankAmountValue(received.toString());
  if (!value)
    throw GviaError(err::General,
                    u"הסכום בשדה %1 (\"%2\") אינו סכום תקין"_s.arg(column, received.toString().trimmed()));
  return *value;
}

// A received code of digits as a whole number; blank or no number is Null.
QVariant wholeNumberOf(const QVariant& received) {
  bool ok = false;
  const int n = received.toString().trimmed().toInt(&ok);
  return ok ? QVariant(n) : QVariant();
}

// A one-character flag of the bank into a yes/no column: "0" no, any other digit yes.
QVariant flagOf(const QVariant& received) {
  const QVariant n = wholeNumberOf(received);
  return n.isNull() ? QVariant() : QVariant(n.toInt() != 0 ? 1 : 0);
}

// A number written with two digits ("3" → "03"); a text that is not a number stays as it is.
QString twoDigits(const QVariant& value) {
  bool ok = false;
  const int n = value.toString().trimmed().toInt(&ok);
  return ok ? u"%1"_s.arg(n, 2, 10, QLatin1Char('0')) : value.toString();
}

// The office's tables that a type-77 file needs exist only after the bank set-up ran.
void requireBankSetUp(const QString& mainPath) {
  if (!FieldExists(mainPath, u"TIKIM"_s, u"TIK_BANK"_s) || !TableExists(mainPath, u"KRANOT_TVEA"_s) ||
      !FieldExists(mainPath, u"HIAVIM"_s, u"SCHOM_HAGBALA"_s))
    throw GviaError(err::General, u"טבלאות הבנק טרם נבנו: יש להריץ תחילה \"בניית טבלאות הבנק\"."_s);
}

}  // namespace

QList<std::optional<QString>> BankInformValues(const QString& advBankPath) {
  const Recordset head = OpenQuery(advBankPath, u"SELECT * FROM BANK_01 ORDER BY rowid LIMIT 1"_s);
  const Recordset tail = OpenQuery(advBankPath, u"SELECT * FROM BANK_91 ORDER BY rowid LIMIT 1"_s);
  return {textOf(head, "BANK"),
          textOf(head, "Version"),
          textOf(head, "SAPAK"),
          textOf(head, "NAME"),
          shownDate(textOf(head, "RECV_DATE")),
          shownTime(textOf(head, "RECV_TIME")),
          textOf(head, "FILLER"),
          textOf(tail, "REC_COUNT"),
          textOf(tail, "FILES_COUNT")};
}

Recordset BankMessages(const QString& advBankPath) {
  return OpenQuery(advBankPath,
                   u"SELECT rowid AS RID, CASE WHEN NIVDAK = 1 THEN 'כן' ELSE 'לא' END AS NIVDAK_SHOWN, * FROM BANK_51 "
                   "ORDER BY RECV_DATE, RECV_TIME, rowid"_s);
}

int BankMessagesStartRow(const Recordset& messages) {
  if (messages.recordCount() == 0) return -1;
  const int checked = messages.fieldIndex(u"NIVDAK"_s);
  for (int i = 0; i < messages.recordCount(); ++i)
    if (!messages.rows().at(i).at(checked).toBool()) return i;
  return messages.recordCount() - 1;
}

void MarkBankMessageChecked(const QString& advBankPath, qint64 rowid) {
  Database::open(advBankPath)
      .exec(u"UPDATE BANK_51 SET NIVDAK = 1 WHERE rowid = ? AND (NIVDAK IS NULL OR NIVDAK = 0)"_s, {rowid});
}

BankFileRows BankFileDetails(const QString& advBankPath, const QString& number, const QString& serial) {
  auto rows = [&](const char* table) {
    return OpenQuery(advBankPath,
                     u"SELECT * FROM %1 WHERE TIKNUM = ? AND SIDORI = ? ORDER BY rowid"_s.arg(QLatin1StringView(table)),
                     {number, serial});
  };
  return {rows("BANK_31"), rows("BANK_41"), rows("BANK_51")};
}

Recordset BankFileIndex(const QString& advBankPath) {
  return OpenQuery(advBankPath, u"SELECT * FROM BANK_11 ORDER BY NUMTIK, TIKSIDORI"_s);
}

QString BankFileNumber(const QString& typed) { return codeKey(typed.trimmed(), u"0000000"_s); }

QString BankFileSerial(const QString& typed) { return codeKey(typed.trimmed(), u"000"_s); }

namespace {

// The tie row's number and serial compared in their padded form, so that a tie stored by an
// older edition without its zeros still names its bank file.
const QString kTieKey =
    u"CASE WHEN trim(NUMTIK) GLOB '[0-9]*' AND trim(NUMTIK) NOT GLOB '*[^0-9]*' "
    "THEN substr('0000000' || trim(NUMTIK), -7) ELSE trim(NUMTIK) END = ? AND "
    "CASE WHEN trim(TIKSIDORI) GLOB '[0-9]*' AND trim(TIKSIDORI) NOT GLOB '*[^0-9]*' "
    "THEN substr('000' || trim(TIKSIDORI), -3) ELSE COALESCE(trim(TIKSIDORI), '') END = ?"_s;

}  // namespace

QString LinkedInternalFile(const QString& mainPath, const QString& number, const QString& serial) {
  if (!TableExists(mainPath, u"BANK_11"_s)) return {};
  return Database::open(mainPath)
      .scalar(u"SELECT TIKNUM FROM BANK_11 WHERE "_s + kTieKey + u" ORDER BY rowid LIMIT 1"_s,
              {BankFileNumber(number), BankFileSerial(serial)})
      .toString();
}

QString FileTiedToBankNumber(const Database& db, const QString& number, const QString& serial,
                             const QString& tikNum) {
  // An empty or all-zero number is the window's "no number yet", not a bank file.
  const QString n = number.trimmed();
  if (std::all_of(n.begin(), n.end(), [](QChar c) { return c == u'0'; })) return {};
  return db
      .scalar(u"SELECT TIKNUM FROM BANK_11 WHERE "_s + kTieKey + u" AND TIKNUM <> ? ORDER BY rowid LIMIT 1"_s,
              {BankFileNumber(number), BankFileSerial(serial), tikNum})
      .toString();
}

QString BankNumberTakenMessage(const QString& number, const QString& serial, const QString& other,
                               const QString& tikNum) {
  return u"תיק הבנק %1 סידורי %2 כבר קשור לתיק פנימי מספר %3; לא ניתן לקשור אותו גם לתיק פנימי מספר %4."_s
      .arg(number.trimmed(), serial.trimmed(), other, tikNum);
}

bool InternalFileExists(const QString& mainPath, const QString& tikNum) {
  return Database::open(mainPath).scalar(u"SELECT 1 FROM TIKIM WHERE TikNum = ? LIMIT 1"_s, {tikNum}).isValid();
}

QString TransfareTik(const QString& mainPath, const QString& advBankPath, const QString& number,
                     const QString& serial, const QString& aodNum,
                     const std::function<bool(const QString& tikNum)>& confirmOverwrite) {
  requireBankSetUp(mainPath);
  const Recordset file =
      OpenQuery(advBankPath, u"SELECT * FROM BANK_11 WHERE NUMTIK = ? AND TIKSIDORI = ? LIMIT 1"_s, {number, serial});
  if (file.recordCount() == 0)
    throw GviaError(err::General, u"תיק הבנק %1/%2 אינו בקבצים שנקלטו מהבנק."_s.arg(number, serial));
  const Recordset debtors = OpenQuery(
      advBankPath, u"SELECT * FROM BANK_31 WHERE TIKNUM = ? AND SIDORI = ? ORDER BY TIKNUM, SIDORI, SIDORI_HAIAV, rowid"_s,
      {number, serial});
  const Recordset debts = OpenQuery(
      advBankPath, u"SELECT * FROM BANK_41 WHERE TIKNUM = ? AND SIDORI = ? ORDER BY TIKNUM, SIDORI, rowid"_s,
      {number, serial});

  // The values are formed first: a value that cannot be stored refuses the file before a row
  // is written.
  QVariantMap tie;  // the tie row's columns from the received row (a Null leaves one as it is)
  for (const FieldDecl& field : bank11Table().fields) {
    if (field.name == u"TIKNUM"_s) continue;
    const int at = file.fieldIndex(field.name);
    if (at < 0) continue;
    const QVariant received = file.value(at);
    if (received.isNull()) continue;
    if (received.toString().isEmpty()) {
      tie.insert(field.name, QVariant());
    } else if (field.type == FieldType::Double) {
      tie.insert(field.name, amountOf(received, field.name));
    } else if (field.type == FieldType::Integer) {
      tie.insert(field.name, wholeNumberOf(received));
    } else {
      tie.insert(field.name, received);
    }
  }
  QList<QVariantMap> hiavim;
  for (const QVariantList& row : debtors.rows()) {
    Recordset one(debtors.fieldNames(), {row});
    const QString name = one.text(u"NAME"_s);
    const QString address = one.text(u"ADDRESS"_s);
    // The name is the bank's twenty characters: the first ten the last name, the rest the
    // first name; the address's first fifteen the street, the rest the house number. Neither
    // part is ever taken twice.
    hiavim << QVariantMap{{u"NUMINTIK"_s, twoDigits(one.value(u"SIDORI_HAIAV"_s))},
                          {u"ID"_s, one.isNull(u"ID"_s) ? QVariant() : QVariant(TrimmedIdentity(one.text(u"ID"_s)))},
                          {u"ZEHOI"_s, one.value(u"ZEHOI"_s)},
                          {u"LNAME"_s, name.left(10).trimmed()},
                          {u"FNAME"_s, name.mid(10, 10).trimmed()},
                          // The bank's code is kept: 1 debtor, 2 guarantor.
                          {u"HIAVAREV"_s, wholeNumberOf(one.value(u"HIAV_AREV"_s))},
                          {u"STREET"_s, address.left(15).trimmed()},
                          {u"STNUM"_s, address.mid(15, 5).trimmed()},
                          {u"CITY"_s, one.value(u"CITY"_s)},
                          {u"MIKUD"_s, one.value(u"MIKUD"_s)},
                          {u"TEL1"_s, one.value(u"TEL"_s)},
                          {u"HAKIRA"_s, flagOf(one.value(u"HAKIRA"_s))},
                          {u"HESDER"_s, flagOf(one.value(u"HESDER"_s))},
                          {u"LETVOA"_s, flagOf(one.value(u"LETVOA"_s))},
                          {u"ARVOT"_s, one.value(u"ARVOT"_s)},
                          {u"SCHOM_HAGBALA"_s, amountOf(one.value(u"SCHOM_HAGBALA"_s), u"SCHOM_HAGBALA"_s)},
                          {u"REM"_s, one.value(u"REM"_s)}};
  }
  QList<QVariantMap> kranot;
  for (const QVariantList& row : debts.rows()) {
    Recordset one(debts.fieldNames(), {row});
    kranot << QVariantMap{{u"NUMINTIK"_s, u"%1"_s.arg(kranot.size() + 1, 2, 10, QLatin1Char('0'))},
                          {u"SHTARNUM"_s, one.value(u"CHECK_NUM"_s)},
                          {u"SCHOM"_s, amountOf(one.value(u"SCHOM_HOV_SHEKEL"_s), u"SCHOM_HOV_SHEKEL"_s)},
                          {u"TARKEREN"_s, one.value(u"TAR_HOV"_s)},
                          {u"BANK"_s, one.value(u"BANK_HOV"_s)},
                          {u"SNIF"_s, one.value(u"SNIF_HOV"_s)},
                          {u"HISHBON"_s, one.value(u"HISHBON"_s)},
                          {u"SOGHOV"_s, one.value(u"SOG_HOV"_s)},
                          {u"SCHOM_MATBEA"_s, amountOf(one.value(u"SCHOM_HOV_MATBEA"_s), u"SCHOM_HOV_MATBEA"_s)},
                          {u"MATBEA"_s, one.value(u"MATBEA"_s)},
                          {u"SHITATHISHOV"_s, one.value(u"SHITAT_HESHOV"_s)}};
  }

  // A tie whose internal file is gone counts as not transferred: the file gets a new number.
  QString tikNum = LinkedInternalFile(mainPath, number, serial);
  if (!tikNum.isEmpty() && !InternalFileExists(mainPath, tikNum)) tikNum.clear();
  const bool overwrite = !tikNum.isEmpty();
  if (overwrite && !(confirmOverwrite && confirmOverwrite(tikNum))) return {};

  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  // Another workstation may have transferred the file since the question.
  const QString linkedNow = LinkedInternalFile(mainPath, number, serial);
  const bool linkedNowLive = !linkedNow.isEmpty() && InternalFileExists(mainPath, linkedNow);
  if (overwrite ? linkedNow != tikNum : linkedNowLive)
    throw GviaError(err::General, u"תיק הבנק %1/%2 הועבר בינתיים מתחנה אחרת."_s.arg(number, serial));
  // The internal file deleted since the question: its debtors and debts are not written under
  // a number that no file holds.
  if (overwrite) RequireTikOnRecord(db, tikNum);

  const QString lawyer = u"%1"_s.arg(aodNum.trimmed().toInt(), 6, 10, QLatin1Char('0'));
  const QVariantMap common{{u"Sog_Tik"_s, u"77"_s},
                           {u"TARKAB"_s, file.value(u"RECV_DATE"_s)},
                           {u"KISHOR"_s, number + u'/' + serial},
                           {u"TIK_BANK"_s, 1}};
  if (overwrite) {
    // What the office recorded since the first transfer (the execution-office number, the
    // status, the client and the rest) stays.
    QStringList sets;
    QVariantList params;
    for (auto it = common.begin(); it != common.end(); ++it) {
      sets << quoteName(it.key()) + u" = ?"_s;
      params << it.value();
    }
    // The lawyer the file has stays; one that names none becomes the office's. So does the court
    // the office gave the file (the status file sends it to the bank); none is "00".
    sets << u"SOGBITMISH = CASE WHEN TRIM(COALESCE(SOGBITMISH, '')) = '' THEN '00' ELSE SOGBITMISH END"_s;
    sets << u"AodNum = CASE WHEN TRIM(COALESCE(AodNum, '')) IN ('', '000000') THEN ? ELSE AodNum END"_s;
    params << lawyer << tikNum;
    db.exec(u"UPDATE TIKIM SET %1 WHERE TikNum = ?"_s.arg(sets.join(u", "_s)), params);
  } else {
    tikNum = NextTikNum(mainPath);
    QVariantMap row = common;
    row.insert(u"TikNum"_s, tikNum);
    row.insert(u"AodNum"_s, lawyer);
    row.insert(u"SOGBITMISH"_s, u"00"_s);
    row.insert(u"TikHozlp"_s, u"0000000000"_s);
    row.insert(u"STATUS"_s, u"0"_s);
    InsertNewTik(db, row);
  }

  tie.insert(u"TIKNUM"_s, tikNum);
  const QVariant tieRow =
      db.scalar(u"SELECT rowid FROM BANK_11 WHERE "_s + kTieKey + u" ORDER BY rowid LIMIT 1"_s,
                {BankFileNumber(number), BankFileSerial(serial)});
  if (tieRow.isValid())
    db.updateRow(u"BANK_11"_s, tieRow.toLongLong(), tie);
  else
    db.insertRow(u"BANK_11"_s, tie);

  if (!hiavim.isEmpty()) {
    db.exec(u"DELETE FROM HIAVIM WHERE TIKNUM = ?"_s, {tikNum});
    for (QVariantMap row : hiavim) {
      row.insert(u"TIKNUM"_s, tikNum);
      db.insertRow(u"HIAVIM"_s, row);
    }
  }
  if (!kranot.isEmpty()) {
    db.exec(u"DELETE FROM KRANOT_TVEA WHERE TIKNUM = ?"_s, {tikNum});
    for (QVariantMap row : kranot) {
      row.insert(u"TIKNUM"_s, tikNum);
      db.insertRow(u"KRANOT_TVEA"_s, row);
    }
  }
  tx.commit();
  return tikNum;
}

namespace {
const QStringList kTieColumns{u"TIKNUM"_s,   u"NUMTIK"_s,     u"TIKSIDORI"_s,    u"TIKIZRAHI"_s,
                              u"HALIKH"_s,   u"TAT_HALIKH"_s, u"SHITAT_ZEHOI"_s, u"SOG_TIK"_s};
}  // namespace

std::optional<Recordset> BankTieRow(const QString& mainPath, const QString& tikNum) {
  Recordset rs = OpenQuery(
      mainPath, u"SELECT rowid AS rowid, * FROM BANK_11 WHERE TIKNUM = ? ORDER BY rowid LIMIT 1"_s, {tikNum});
  if (rs.recordCount() == 0) return std::nullopt;
  return rs;
}

BankTieDetails BankTieOf(const Recordset& rs) {
  BankTieDetails d{rs.value(u"NUMTIK"_s),       rs.value(u"TIKSIDORI"_s), rs.value(u"TIKIZRAHI"_s),
                   rs.value(u"HALIKH"_s),       rs.value(u"TAT_HALIKH"_s), rs.value(u"SHITAT_ZEHOI"_s),
                   rs.value(u"SOG_TIK"_s),      {}};
  // The bank's own runs write other columns of the row; only these count as the office's.
  d.held.rowid = rs.value(u"rowid"_s).toLongLong();
  for (const QString& column : kTieColumns) d.held.asRead.insert(column, rs.value(column));
  return d;
}

std::optional<BankTieDetails> LoadBankTie(const QString& mainPath, const QString& tikNum) {
  const std::optional<Recordset> row = BankTieRow(mainPath, tikNum);
  if (!row) return std::nullopt;
  return BankTieOf(*row);
}

void SaveBankTie(const QString& mainPath, const QString& tikNum, const BankTieDetails& d) {
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  const auto padded = [](const QVariant& v, QString (*key)(const QString&)) {
    return v.isNull() ? v : QVariant(key(v.toString()));
  };
  const QVariantMap values{{u"TIKNUM"_s, tikNum},
                           {u"NUMTIK"_s, padded(d.numTik, BankFileNumber)},
                           {u"TIKSIDORI"_s, padded(d.tikSidori, BankFileSerial)},
                           {u"TIKIZRAHI"_s, d.tikIzrahi},
                           {u"HALIKH"_s, d.halikh},       {u"TAT_HALIKH"_s, d.tatHalikh},
                           {u"SHITAT_ZEHOI"_s, d.shitatZehoi}, {u"SOG_TIK"_s, d.sogTik}};
  const QString number = d.numTik.toString();
  const QString other = FileTiedToBankNumber(db, number, d.tikSidori.toString(), tikNum);
  if (!other.isEmpty())
    throw GviaError(err::General, BankNumberTakenMessage(number, d.tikSidori.toString(), other, tikNum) +
                                      u" הפרטים לא נשמרו."_s);
  if (d.held.rowid != 0) {
    db.updateRow(u"BANK_11"_s, d.held.rowid, values, d.held.asRead);
  } else {
    if (db.scalar(u"SELECT rowid FROM BANK_11 WHERE TIKNUM = ? LIMIT 1"_s, {tikNum}).isValid())
      throw GviaError(err::RecordDeleted, u"פרטי הבנק של התיק נשמרו בינתיים בתחנה אחרת, ולכן דבר לא נשמר."_s);
    RequireTikOnRecord(db, tikNum);
    db.insertRow(u"BANK_11"_s, values);
  }
  tx.commit();
}

}  // namespace gvia
