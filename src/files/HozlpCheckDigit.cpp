/*
 * Decides whether an execution-office number may be stored with a file. A number of zeros passes
 * at once; otherwise the office is looked up in SOGBITHZLP first, and only then is the check digit
 * recomputed and compared. The result is a refusal text for the user, empty when the number may be
 * stored.
 */
#include "files/HozlpCheckDigit.h"

#include <algorithm>

#include "core/data/Database.h"
#include "files/TikRecord.h"

namespace gvia {

int GetHozlpCheckDigit(const QString& office, const QString& serial, const QString& year) {
  static const int kWeights[9] = {1, 3, 7, 1, 3, 7, 1, 3, 7};
  const QString joined = office + serial + year;
  int sum = 0;
  for (int i = 0; i < 9; ++i) {
    const QChar c = i < joined.size() ? joined.at(i) : QChar(u' ');
    const int digit = c.isDigit() ? c.digitValue() : 0;
    // For 01-00005-19 the places 0,1,0,0,0,0,5,1,9 add 0,3,0,0,0,0,5,3,3 (9 times 7 is 63, which
    // counts 3); the sum 14 gives the digit 4.
    sum += (digit * kWeights[i]) % 10;
  }
  return sum % 10;
}

bool HozlpIsZero(const QString& tikHozlp) {
  // An empty text also counts as zero, since no character in it fails the test.
  return std::all_of(tikHozlp.cbegin(), tikHozlp.cend(),
                     [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char(' '); });
}

QString HozlpDigitRefusal(const QString& tikHozlp) {
  const HozlpParts p = SplitTikHozlp(tikHozlp);
  // With no serial yet, whatever check digit stands there is accepted.
  if (p.serial == QLatin1String("00000")) return {};
  const QString digit = QString::number(GetHozlpCheckDigit(p.office, p.serial, p.year));
  if (p.check == digit) return {};
  return QStringLiteral("ספרת הביקורת של מספר תיק ההוצל\"פ אינה מתאימה למספר: ל-%1-%2-%3 ספרת הביקורת היא %4.")
      .arg(p.office, p.serial, p.year, digit);
}

HozlpRefusal TypedHozlpRefusal(const Database& mainDb, const QString& tikHozlp) {
  if (HozlpIsZero(tikHozlp)) return {};
  const HozlpParts p = SplitTikHozlp(tikHozlp);
  const bool noOffice = p.office == QLatin1String("00");
  // The query selects a constant, so a null result means that no row has the code. Office 00 with
  // a serial such as 00005 is still looked up, and when it is not listed the text asks the user to
  // choose an office.
  if (!(noOffice && p.serial == QLatin1String("00000")) &&
      mainDb.scalar(QStringLiteral("SELECT 1 FROM SOGBITHZLP WHERE CODE = ? LIMIT 1"), {p.office}).isNull())
    return {noOffice ? QStringLiteral("במספר תיק ההוצל\"פ %1-%2-%3-%4 לא נבחרה לשכה. יש לבחור לשכה מרשימת בתי "
                                      "ההוצל\"פ (מקש F2).")
                           .arg(p.office, p.serial, p.year, p.check)
                     : QStringLiteral("לשכה %1 של מספר תיק ההוצל\"פ %1-%2-%3-%4 אינה קיימת ברשימת בתי ההוצל\"פ. יש "
                                      "לבחור לשכה קיימת או לפתוח אותה בטבלת בתי ההוצל\"פ לפני השמירה.")
                           .arg(p.office, p.serial, p.year, p.check),
            true};
  return {HozlpDigitRefusal(tikHozlp), false};
}

HozlpRefusal TypedHozlpRefusal(const QString& mainPath, const QString& tikHozlp) {
  return TypedHozlpRefusal(Database::open(mainPath), tikHozlp);
}

}  // namespace gvia
