#include "shell/CommUser.h"

#include "core/data/DataAccess.h"
#include "core/input/NumberText.h"
#include "shell/Passwords.h"

namespace gvia {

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

}  // namespace gvia
