#pragma once

#include <QString>
#include <functional>

namespace gvia {

// A lawyer's letterhead: one rich-text file per lawyer number, Lg<number>.rtf, in the
// templates folder under the data root so every workstation sees the same file. ADVOCATE's
// Logo records it relative to the data root ("Main/FORMS_RTF/Lg000001.rtf").
QString LetterheadLogoFor(const QString& advNum);

// The full path a Logo value names: a relative value under the data root; a full path (as an
// older edition recorded it) as it stands. Empty for an empty Logo.
QString LetterheadFilePath(const QString& dataRoot, const QString& logo);

// The Logo of the lawyer, or empty when the lawyer is not found or has none.
QString ReadLetterheadLogo(const QString& mainPath, const QString& advNum);

// Saves the letterhead: `writeFile` writes the rich text to the full path it is given and
// throws when it cannot. Only a file that was written is recorded in the lawyer's Logo;
// a failed write changes no row. Returns false when no lawyer of that number exists (the
// file is written all the same).
bool SaveLetterhead(const QString& mainPath, const QString& dataRoot, const QString& advNum,
                    const std::function<void(const QString& path)>& writeFile);

}  // namespace gvia
