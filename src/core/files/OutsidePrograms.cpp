/*
 * Splits a settings text into a program and its arguments, and lists calculator names in order of
 * preference; nothing is started here.
 */
#include "core/files/OutsidePrograms.h"

#include <QProcess>

namespace gvia {

using namespace Qt::StringLiterals;

// The text `mailer -s "a b"` gives the program mailer with the arguments -s and a b.
ProgramCommand MailProgramCommand(const QString& setting) {
  QStringList parts = QProcess::splitCommand(setting.trimmed());
  if (parts.isEmpty()) return {};
  ProgramCommand command;
  command.program = parts.takeFirst();
  command.arguments = parts;
  return command;
}

QStringList CalculatorPrograms() {
  return {u"gnome-calculator"_s, u"kcalc"_s, u"galculator"_s, u"mate-calc"_s, u"qalculate-gtk"_s, u"xcalc"_s};
}

}  // namespace gvia
