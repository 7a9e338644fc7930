#include "shell/CommUser.h"

#include <QFileInfo>

#include "core/data/DataAccess.h"
#include "core/input/NumberText.h"
#include "shell/Passwords.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {
const QString kFiveDigits = QStringLiteral("00000");
const QString kFirstRowOrder = QStringLiteral("OD_NUM, rowid");
}  // namespace

CommUser LoadCommUser(const QString& kontPath) {
  CommUser user;
  const Recordset rs = OpenQuery(kontPath, QStringLiteral("SELECT * FROM INFORM ORDER BY ") + kFirstRowOrder +
                                               QStringLiteral(" LIMIT 1"));
  if (rs.eof()) {
    user.odNum = kFiveDigits;
    return user;
  }
  user.hasRow = true;
  user.odNum = rs.isNull(QStringLiteral("OD_NUM"))
                   ? kFiveDigits
                   : formatNumber(leadingValue(rs.text(QStringLiteral("OD_NUM"))), kFiveDigits);
  user.name = rs.text(QStringLiteral("Name"));
  user.hasPassword = !rs.text(QStringLiteral("PASS_ADMIN")).isEmpty();
  return user;
}

CommUserSave SaveCommUser(const QString& kontPath, const CommUserChange& change) {
  const Database db = Database::open(kontPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  Recordset row = Recordset::openTable(db, QStringLiteral("INFORM"), {}, {}, kFirstRowOrder);
  const bool adding = row.recordCount() == 0;
  if (change.changePassword) {
    const QString stored = adding ? QString() : row.text(QStringLiteral("PASS_ADMIN"));
    if (!verifyPassword(stored, change.oldPassword)) return CommUserSave::WrongOldPassword;
  }
  if (adding) {
    row.addNew();
  } else {
    row.moveFirst();
    row.edit();
  }
  row.setValue(QStringLiteral("OD_NUM"), formatNumber(leadingValue(change.odNum), kFiveDigits));
  row.setValue(QStringLiteral("Name"), change.name);
  if (change.changePassword)
    row.setValue(QStringLiteral("PASS_ADMIN"),
                 change.newPassword.isEmpty() ? QVariant() : QVariant(hashPassword(change.newPassword)));
  row.setValue(QStringLiteral("MULTI_KONT"), change.multiKont);
  row.update();
  tx.commit();
  return CommUserSave::Saved;
}

bool LicenceNumbers::differ() const {
  if (office.trimmed().isEmpty() || comm.trimmed().isEmpty()) return false;
  return leadingValue(office) != leadingValue(comm);
}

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

void SetLawyerDetails(const QString& mainPath, const QString& kontPath, const QString& licence,
                      const QString& lawyerName) {
  const bool hasNumber = leadingValue(licence) > 0;
  const bool hasName = !lawyerName.trimmed().isEmpty();
  if (!hasNumber && !hasName) return;
  const QString number = hasNumber ? formatNumber(leadingValue(licence), kFiveDigits) : QString();
  // Each row takes what was given; COALESCE keeps what was not.
  const QVariant numberValue = hasNumber ? QVariant(number) : QVariant();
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
  const QVariant row = main.scalar(u"SELECT rowid FROM INFORM ORDER BY AdvName LIMIT 1"_s);
  if (row.isValid())
    main.exec(
        u"UPDATE INFORM SET Lisence = COALESCE(?, Lisence), AdvName = COALESCE(?, AdvName) WHERE rowid = ?"_s,
        {numberValue, nameValue, row});
  tx.commit();
}

}  // namespace gvia
