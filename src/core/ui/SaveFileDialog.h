#pragma once

#include <QString>

class QWidget;

namespace gvia {

// The one place where the program asks for the name of a file to save. The file dialog starts
// at `suggested` (a full path, or a folder followed by the name), with the filter's kinds; the
// name in its box is saved as the box shows it, with the extension of the kind chosen added
// when the name ends in none of that kind's. The dialog reads an ASCII quote in its name box as
// the start of a list of names and would drop whatever stands before it (as in דו"ח), so a
// quote becomes the Hebrew gershayim (״) as it is typed and in the suggestion. A file that
// exists under the name is asked about once before the dialog closes; "No" keeps the dialog
// open. Returns the chosen path, or empty when the user cancelled. With confirmOverwrite off
// the caller asks about a file of that name itself.
QString AskSaveFileName(QWidget* parent, const QString& title, const QString& suggested,
                        const QString& filter, bool confirmOverwrite = true);

// Tells the user where a file was saved, with its path. A file that is not there after saving
// is a GviaError that says so.
void TellSavedAt(const QString& path, const QString& title);

}  // namespace gvia
