#include "core/ui/MaskEdBox.h"

#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "core/input/InputChecks.h"
#include "core/input/NumberText.h"

namespace gvia {

QString BoxText(const QLineEdit* box) {
  return box->echoMode() == QLineEdit::Normal ? box->displayText() : box->text();
}

// Digits, dates and codes read left to right, also inside a right-to-left window.
MaskEdBox::MaskEdBox(QWidget* parent) : QLineEdit(parent) { setLayoutDirection(Qt::LeftToRight); }

QSize MaskEdBox::minimumSizeHint() const {
  QSize least = QLineEdit::minimumSizeHint();
  if (mask_.isEmpty()) return least;
  ensurePolished();
  // The box lays its text out in its contents less the style's frame, its text margins and two
  // pixels at each side, with a pixel for the cursor: what it keeps round the text is the same
  // whatever its width.
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect text = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
  const int kept = width() - text.width() + 2 * 2 + 1;
  const QFontMetrics metrics(font());
  const int longest = metrics.horizontalAdvance(QString(mask_.size(), QLatin1Char('0'))) +
                      std::max(0, -metrics.minLeftBearing()) + std::max(0, -metrics.minRightBearing());
  least.setWidth(std::max(least.width(), longest + kept));
  return least;
}

QSize MaskEdBox::sizeHint() const { return QLineEdit::sizeHint().expandedTo(minimumSizeHint()); }

void MaskEdBox::setMask(const QString& mask) {
  mask_ = mask;
  if (mask.isEmpty()) {
    setInputMask(QString());
    return;
  }
  // "0" takes a digit that may be left blank; every other character is escaped as a literal.
  QString qtMask;
  for (QChar c : mask) {
    if (c == QLatin1Char('#'))
      qtMask += QLatin1Char('0');
    else
      qtMask += QLatin1Char('\\') + c;
  }
  setInputMask(qtMask + QStringLiteral("; "));
}

void MaskEdBox::setFormat(const QString& format) { format_ = format; }

bool MaskEdBox::isNumberFormat() const {
  return !format_.isEmpty() && !format_.contains(QLatin1Char('d')) && !format_.contains(QLatin1Char('y'));
}

void MaskEdBox::setBoxText(const QString& text) {
  QString written = text;
  if (!mask_.isEmpty() && written.size() < mask_.size())
    written = QString(mask_.size() - written.size(), QLatin1Char(' ')) + written;
  setText(written);
}

void MaskEdBox::writeInFormat(bool onlyWhenNumeric) {
  if (format_.isEmpty()) return;
  const QString text = boxText();
  if (keepsBlank_ && text.trimmed().isEmpty()) return;
  if (isNumberFormat()) {
    // Leaving the box writes only a number read by the one rule of typed numbers; a text that
    // is none stays as typed for the box's check to refuse.
    const NumberReading number = readBoxNumber(text);
    if (onlyWhenNumeric && !number.value && number.fault != NumberFault::Empty) return;
    const QString written = formatNumber(number.value ? *number.value : leadingValue(text), format_);
    if (written != text) setBoxText(written);
    return;
  }
  if (const std::optional<QDate> date = readTypedDate(text)) {
    const QString written = date->toString(format_);
    if (written != text) setBoxText(written);
  }
}

void MaskEdBox::enterFormat() {
  if (formatOnFocus_) writeInFormat(false);
}

void MaskEdBox::leaveFormat() { writeInFormat(true); }

}  // namespace gvia
