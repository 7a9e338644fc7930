#pragma once

#include <QString>
#include <QStringList>

namespace gvia {

// An outside program as the settings name it: the program and its arguments apart.
struct ProgramCommand {
  QString program;
  QStringList arguments;
};

// The mail-transfer program's setting read as a command: quoted parts stay one argument,
// and the text is never handed to a shell. An empty setting gives an empty program.
ProgramCommand MailProgramCommand(const QString& setting);

// The desktop calculators tried in order; the first one found on the PATH is started.
QStringList CalculatorPrograms();

}  // namespace gvia
