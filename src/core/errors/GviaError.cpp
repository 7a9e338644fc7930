/*
 * Turns error numbers into what the user sees. classifyError() picks the road, and the text
 * functions build the words for it. The box texts either come through generalErrorText() or make
 * the same isOwnRefusal() test, so a refusal of the program's own reads as its bare sentence
 * throughout.
 */
#include "core/errors/GviaError.h"

#include <QStringList>

namespace gvia {

// what() gives "3024: description" in UTF-8, while the number and description stay apart for the
// boxes.
GviaError::GviaError(int number, const QString& description)
    : std::runtime_error(QStringLiteral("%1: %2").arg(number).arg(description).toStdString()),
      number_(number),
      description_(description) {}

// A number not listed falls to General, among them RecordDeleted and ObjectRequired. ObjectNotSet
// (91) goes with the locks, so it gets the same road as a locked database.
ErrorClass classifyError(int number) {
  switch (number) {
    case err::None:
    case err::Cancelled:
      return ErrorClass::Silent;
    case err::FileNotFound:
    case err::DbNotFound:
    case err::DiskOrNetwork:
    case err::InvalidPath:
      return ErrorClass::LostFile;
    case err::ObjectNotSet:
    case err::RecordLocked:
    case err::TableLocked:
    case err::DbLockedByUser:
      return ErrorClass::Locked;
    default:
      return ErrorClass::General;
  }
}

bool isOwnRefusal(int number) { return number == err::General || number == err::RecordDeleted; }

QString generalErrorText(int number, const QString& description) {
  if (isOwnRefusal(number)) return description;
  return QStringLiteral("שגיאה מספר: (") + QString::number(number) + QStringLiteral(") - תאור: ") +
         description;
}

QStringList lostFileLines(int number, const QString& description) {
  return {
      generalErrorText(number, description),
      QStringLiteral("אין גישה לקובץ ! סיבות :"),
      QStringLiteral("(1) המחשב הראשי שעליו קיימים הנתונים לתוכנה כבוי.") +
          QStringLiteral(" (2) הגישה דרך הרשת למחשב הראשי לא עובדת כראוי.") +
          QStringLiteral(" (3) הנתיב של הקובץ השתנה,אז עליכם להכניס נתיב חדש לקובץ."),
      QString(),
      QStringLiteral("האם ברצונך לנסות שוב לגשת לקובץ מחדש ? (קודם עליכם לבדוק שהמחשב הראשי עובד "
                     "כראוי / או לסדר את חיבורי הרשת מחדש)."),
      QStringLiteral("או לקבוע מיקום חדש לקובץ (לא/NO)."),
  };
}

QStringList lockedLines(int number, const QString& description) {
  return {
      generalErrorText(number, description),
      QStringLiteral("עצות:"),
      QStringLiteral("בסיס הנתונים נעול על ידי משתמש אחר,נא תצא מכל העמדות של התוכנה או תנסה "
                     "להפעיל מחדש את כל המחשבים !"),
  };
}

QString errObjectPrompt(int number, const QString& description) {
  if (isOwnRefusal(number)) return description;
  QString prompt = QStringLiteral("שגיאה מס' (") + QString::number(number) + QStringLiteral(") ");
  // For 31031 a fixed sentence about a missing file or wrong path replaces the description, which
  // is dropped.
  if (number == 31031)
    prompt += QStringLiteral("שגיאה בטעינת הקובץ,ודא שהקובץ קיים והנתיב נכון!");
  else
    prompt += description;
  return prompt;
}

}  // namespace gvia
