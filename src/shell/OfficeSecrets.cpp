/*
 * Holds the rules for the office's administrator code and for a new office password: what may be
 * chosen, how the code is stored and how typed text is matched against it. Saving writes only a
 * hash and loading hands that hash back, so a match is made by verifying the typed text against
 * it.
 */
#include "shell/OfficeSecrets.h"

#include <QRegularExpression>

#include "core/data/DataAccess.h"
#include "core/data/SchemaHelpers.h"
#include "schema/builders/MainTables.h"
#include "shell/Passwords.h"

namespace gvia {

AdminCode LoadAdminCode(const QString& mainPath) {
  // The column is added only when a code is first saved, so it can be absent here; selecting it
  // then would fail. No column, no row and an empty value all come back as an unset code.
  if (FieldExists(mainPath, QStringLiteral("INFORM"), QStringLiteral("ADMIN_CODE"))) {
    const Recordset rs = OpenQuery(mainPath, QStringLiteral("SELECT ADMIN_CODE FROM INFORM LIMIT 1"));
    if (rs.recordCount() > 0 && !rs.text(QStringLiteral("ADMIN_CODE")).isEmpty())
      return {rs.text(QStringLiteral("ADMIN_CODE"))};
  }
  return {};
}

QString adminCodeNotSetText() {
  return QStringLiteral("למשרד עדיין אין קוד מנהל משלו, ולכן פעולות המנהל סגורות. "
                        "קוד המנהל נקבע בכניסה לתוכנה, בסיסמת המשרד.");
}

bool isValidAdminCode(const QString& code) {
  static const QRegularExpression digits(QStringLiteral("^[1-9][0-9]{3,9}$"));
  return digits.match(code).hasMatch();
}

QString adminCodeProblem(const QString& code, const QString& repeated, const QString& officePassword) {
  if (!isValidAdminCode(code)) return QStringLiteral("קוד מנהל הוא מספר בן 4 עד 10 ספרות שאינו מתחיל ב-0.");
  if (!equalSecrets(code, repeated)) return QStringLiteral("קוד המנהל שהוקלד בפעם השנייה אינו זהה לראשון.");
  // The office password arrives as stored, so it is verified against the code rather than compared
  // as text.
  if (!officePassword.isEmpty() && verifyPassword(officePassword, code))
    return QStringLiteral("קוד המנהל חייב להיות שונה מסיסמת המשרד.");
  return {};
}

QString officePasswordProblem(const QString& password, const QString& repeated) {
  // A leading zero is allowed here, unlike in the administrator code: "007" passes.
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
  if (!digits.match(password).hasMatch()) return QStringLiteral("סיסמת המשרד היא מספר בן 1 עד 5 ספרות.");
  if (!equalSecrets(password, repeated)) return QStringLiteral("הסיסמה שהוקלדה בפעם השנייה אינה זהה לראשונה.");
  return {};
}

void SaveAdminCode(const QString& mainPath, const QString& code) {
  if (!isValidAdminCode(code))
    throw GviaError(err::General, QStringLiteral("קוד מנהל הוא מספר בן 4 עד 10 ספרות שאינו מתחיל ב-0."));
  // The column has to exist before the UPDATE below names it.
  AddDeclaredField(mainPath, informTable(), QStringLiteral("ADMIN_CODE"));
  const Database db = Database::open(mainPath);
  // The write lock is taken before the row is looked up, so no other workstation can remove that
  // row before the update.
  Transaction tx(db, Transaction::Mode::Immediate);
  const QVariant first = db.scalar(QStringLiteral("SELECT rowid FROM INFORM ORDER BY rowid LIMIT 1"));
  if (first.isNull()) throw GviaError(err::General, QStringLiteral("אין פרטי משרד: יש להגדיר משתמש תחילה."));
  db.exec(QStringLiteral("UPDATE INFORM SET ADMIN_CODE = ? WHERE rowid = ?"), {hashPassword(code), first});
  tx.commit();
}

bool matchesAdminCode(const QString& typed, const AdminCode& code, AdminCodeComparison comparison) {
  // Only a hash is ever a code: a stored value in the clear, or none, opens nothing.
  if (!code.isSet() || !isPasswordHash(code.hash)) return false;
  QString text = typed;
  if (comparison == AdminCodeComparison::AsNumber) {
    bool ok = false;
    // Reading as a number drops blanks and leading zeros: " 01234 " becomes 1234 and is verified
    // as "1234". A valid code never starts with zero, so this form can match its hash.
    const qlonglong number = typed.trimmed().toLongLong(&ok);
    if (!ok || number < 0) return false;
    text = QString::number(number);
  }
  return !text.isEmpty() && verifyPassword(code.hash, text);
}

}  // namespace gvia
