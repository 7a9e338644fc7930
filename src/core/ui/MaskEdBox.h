#pragma once

#include <QLineEdit>
#include <QString>

namespace gvia {

// A box's text as the checks read it: as the box shows it (a masked box's blanks in the places
// not typed), but a password box's own characters, never the bullets it shows in their place.
QString BoxText(const QLineEdit* box);

// The masked entry box of the forms: a line edit whose mask takes digits only ("#" a digit,
// any other character stands where it is), with a blank as the prompt character, and a
// display format: a number pattern ("000000", "#,##0.00") or the date form "dd/MM/yyyy".
// Entering the box writes its value in its format (so a code box shows its zeros), and so
// does leaving it; the form's field navigation calls both (FieldNavigation).
class MaskEdBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit MaskEdBox(QWidget* parent = nullptr);

  void setMask(const QString& mask);
  const QString& mask() const { return mask_; }
  void setFormat(const QString& format);
  const QString& format() const { return format_; }

  // Whether entering the box rewrites its value in its format (the percentage box does not).
  void setFormatOnFocus(bool on) { formatOnFocus_ = on; }
  // Whether a box without a digit stays blank when entered or left, instead of taking its
  // format's zero: for a value whose zero is a real answer (a year "00" is 2000).
  void setKeepsBlank(bool on) { keepsBlank_ = on; }
  // Whether the decimal point key writes the sum with ".00" and selects the decimals.
  void setAmountDecimalKey(bool on) { amountDecimalKey_ = on; }
  bool amountDecimalKey() const { return amountDecimalKey_; }

  // The box's text with blanks in the places not typed, as the checks read it.
  QString boxText() const { return BoxText(this); }
  // Writes a text into the box; a shorter text is right-aligned in a masked box.
  void setBoxText(const QString& text);

  void enterFormat();
  void leaveFormat();

  // Wide enough for the longest value its mask takes, whatever room its layout would give it:
  // a code box shows its whole value, never a number without its first digits.
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 private:
  bool isNumberFormat() const;
  void writeInFormat(bool onlyWhenNumeric);

  QString mask_;
  QString format_;
  bool formatOnFocus_ = true;
  bool keepsBlank_ = false;
  bool amountDecimalKey_ = false;
};

}  // namespace gvia
