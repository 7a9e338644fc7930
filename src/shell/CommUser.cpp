/*
 * Reads and writes the INFORM settings row of the communication database, and keeps the licence
 * number and lawyer's name in step with the office database's INFORM. A window loads the row with
 * LoadCommUser, keeps the held copy, and hands it back in CommUserChange, from which SaveCommUser
 * decides between editing and adding. Communication lookups here use one ordering, so reading and
 * saving agree on which row is the first.
 */
#include "shell/CommUser.h"

#include <QFileInfo>

#include "core/data/DataAccess.h"
#include "core/input/NumberText.h"
#include "shell/Passwords.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {
// Serves both as the number format, turning 123 into 00123, and as the number given when none is
// stored.
const QString kFiveDigits = QStringLiteral("00000");
// rowid settles ties between equal numbers; a row with a null OD_NUM sorts first.
const QString kFirstRowOrder = QStringLiteral("OD_NUM, rowid");
}  // namespace

// rowid is named explicitly because * leaves out an implicit one, and CommUserOf needs it to
// identify the row later.
std::optional<Recordset> FindCommUser(const QString& kontPath) {
  Recordset rs = OpenQuery(kontPath, QStringLiteral("SELECT rowid, * FROM INFORM ORDER BY ") + kFirstRowOrder +
                                         QStringLiteral(" LIMIT 1"));
  if (rs.eof()) return std::nullopt;
  return rs;
}

CommUser CommUserOf(const Recordset& rs) {
  CommUser user;
  user.hasRow = true;
  user.odNum = rs.isNull(QStringLiteral("OD_NUM"))
                   ? kFiveDigits
                   : formatNumber(leadingValue(rs.text(QStringLiteral("OD_NUM"))), kFiveDigits);
  user.name = rs.text(QStringLiteral("Name"));
  user.hasPassword = !rs.text(QStringLiteral("PASS_ADMIN")).isEmpty();
  user.multiKont = rs.value(QStringLiteral("MULTI_KONT")).toBool();
  HeldRow held{rs.value(QStringLiteral("rowid")).toLongLong(), {}};
  // These values are what a later save is compared with. PASS_ADMIN is not among them, and the two
  // FTP columns are skipped where the table lacks them.
  for (const QString& column : {QStringLiteral("OD_NUM"), QStringLiteral("Name"), QStringLiteral("MULTI_KONT"),
                                QStringLiteral("FTP_HOST"), QStringLiteral("FTP_USER")})
    if (rs.fieldIndex(column) >= 0) held.asRead.insert(column, rs.value(column));
  user.held = held;
  return user;
}

// For an empty table hasRow stays false and held stays empty, which tells SaveCommUser to add a
// row.
CommUser LoadCommUser(const QString& kontPath) {
  const std::optional<Recordset> row = FindCommUser(kontPath);
  if (row) return CommUserOf(*row);
  CommUser user;
  user.odNum = kFiveDigits;
  return user;
}

CommUserSave SaveCommUser(const QString& kontPath, const CommUserChange& change) {
  const Database db = Database::open(kontPath);
  // Taking the write lock before the checks keeps another workstation from adding a row between
  // the lookup and the insert.
  Transaction tx(db, Transaction::Mode::Immediate);
  const QVariant now = db.scalar(u"SELECT rowid FROM INFORM ORDER BY "_s + kFirstRowOrder + u" LIMIT 1"_s);
  if (!change.held && now.isValid()) return CommUserSave::AddedElsewhere;
  if (change.changePassword) {
    // The password is read again inside the transaction, so the old one is checked against what is
    // stored now. With no held row, the stored password counts as empty.
    const QString stored =
        change.held ? db.scalar(u"SELECT PASS_ADMIN FROM INFORM WHERE rowid = ?"_s, {change.held->rowid}).toString()
                    : QString();
    if (!verifyPassword(stored, change.oldPassword)) return CommUserSave::WrongOldPassword;
  }
  QVariantMap values{{QStringLiteral("OD_NUM"), formatNumber(leadingValue(change.odNum), kFiveDigits)},
                     {QStringLiteral("Name"), change.name},
                     {QStringLiteral("MULTI_KONT"), change.multiKont}};
  // Without a password change the column is absent from the values, so an edit leaves it alone. An
  // empty new password is stored as NULL, which CommUserOf reports as no password.
  if (change.changePassword)
    values.insert(QStringLiteral("PASS_ADMIN"),
                  change.newPassword.isEmpty() ? QVariant() : QVariant(hashPassword(change.newPassword)));
  if (change.held)
    db.updateRow(QStringLiteral("INFORM"), change.held->rowid, values, change.held->asRead);
  else
    db.insertRow(QStringLiteral("INFORM"), values);
  tx.commit();
  return CommUserSave::Saved;
}

// Compares by numeric value. A stored 00000 counts as set, so it differs from 12345.
bool LicenceNumbers::differ() const {
  if (office.trimmed().isEmpty() || comm.trimmed().isEmpty()) return false;
  return leadingValue(office) != leadingValue(comm);
}

// If either file is absent both numbers stay empty, so differ() is false and no notice appears.
LicenceNumbers ReadLicenceNumbers(const QString& mainPath, const QString& kontPath) {
  LicenceNumbers numbers;
  if (!QFileInfo::exists(mainPath) || !QFileInfo::exists(kontPath)) return numbers;
  numbers.office = Database::open(mainPath)
                       .scalar(u"SELECT Lisence FROM INFORM ORDER BY AdvName LIMIT 1"_s)
                       .toString()
                       .trimmed();
  numbers.comm = Database::open(kontPath)
                     .scalar(u"SELECT OD_NUM FROM INFORM ORDER BY "_s + kFirstRowOrder + u" LIMIT 1"_s)
                     .toString()
                     .trimmed();
  return numbers;
}

QString LicenceDifferenceNotice(const LicenceNumbers& numbers) {
  if (!numbers.differ()) return {};
  return u"מספר הרשיון של המשרד (%1) שונה ממספר הרשיון בהגדרת המשתמש של התקשורת (%2): "
         u"הבקשות היוצאות נקראות לפי הראשון והדואר נקלט לפי השני. שמירה בחלון זה קובעת את המספר "
         u"שבו לשניהם."_s.arg(numbers.office, numbers.comm);
}

// The two databases are written in separate transactions, the communication one first.
void SetLawyerDetails(const QString& mainPath, const QString& kontPath, const QString& licence,
                      const QString& lawyerName) {
  // A blank text or a zero counts as no number given, so neither can overwrite a stored one.
  const bool hasNumber = leadingValue(licence) > 0;
  const bool hasName = !lawyerName.trimmed().isEmpty();
  if (!hasNumber && !hasName) return;
  const QString number = hasNumber ? formatNumber(leadingValue(licence), kFiveDigits) : QString();
  // Each row takes what was given; COALESCE keeps what was not.
  const QVariant numberValue = hasNumber ? QVariant(number) : QVariant();
  // Trimming only decides whether a name was given; the name itself is stored with its spaces as
  // typed.
  const QVariant nameValue = hasName ? QVariant(lawyerName) : QVariant();
  if (QFileInfo::exists(kontPath)) {
    const Database kont = Database::open(kontPath);
    Transaction tx(kont, Transaction::Mode::Immediate);
    const QVariant row = kont.scalar(u"SELECT rowid FROM INFORM ORDER BY "_s + kFirstRowOrder + u" LIMIT 1"_s);
    if (row.isValid())
      kont.exec(u"UPDATE INFORM SET OD_NUM = COALESCE(?, OD_NUM), Name = COALESCE(?, Name) WHERE rowid = ?"_s,
                {numberValue, nameValue, row});
    else if (hasNumber)  // a row of its own only for a number, as the mail intake looks for one
      kont.exec(u"INSERT INTO INFORM (OD_NUM, Name) VALUES (?, ?)"_s, {numberValue, nameValue});
    tx.commit();
  }
  const Database main = Database::open(mainPath);
  Transaction tx(main, Transaction::Mode::Immediate);
  // The same ordering as in ReadLicenceNumbers, so the row written is chosen as the row compared
  // is. An office table without a row is left empty.
  const QVariant row = main.scalar(u"SELECT rowid FROM INFORM ORDER BY AdvName LIMIT 1"_s);
  if (row.isValid())
    main.exec(
        u"UPDATE INFORM SET Lisence = COALESCE(?, Lisence), AdvName = COALESCE(?, AdvName) WHERE rowid = ?"_s,
        {numberValue, nameValue, row});
  tx.commit();
}

}  // namespace gvia
