#pragma once

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace gvia {

// The printer offsets of a profile, in the order of the window's boxes: landscape text,
// rectangles, check-box caption; portrait text, rectangles, check-box caption; the top margin
// and the shift of the warning letters' table. Whole twips.
inline constexpr int kPrinterMarginCount = 8;
extern const std::array<const char*, kPrinterMarginCount> kPrinterMarginFields;

// A row of PRINTER: a profile of offsets for one printer model. KIND is the profile's code,
// the whole numbers from 0 written as text; SETTING.Printer names the profile in use by it.
struct PrinterProfile {
  QString kind;
  QString name;
  std::array<std::optional<int>, kPrinterMarginCount> margins;  // unset: a Null field
};

// The profiles in the order of their codes (as numbers, so 10 follows 9).
QList<PrinterProfile> LoadPrinterProfiles(const QString& localPath);

// How the window lists a profile: "code : name".
QString printerListEntry(const PrinterProfile& profile);

// The destination and the profile in use, from SETTING. An unset destination is the printer
// (0); an unset profile, or no row at all, is the profile whose code is 0.
struct PrintChoice {
  int printWay = 0;  // 0 the printer, 1 a PDF file
  int printer = 0;   // the code of the profile in use; -1 none
};
PrintChoice LoadPrintChoice(const QString& localPath);

// The offset a box's text stands for: its number (readBoxNumber), rounded to whole twips and
// held to the field's range; 0 for an empty box (the window refuses a text that is no number
// before it saves).
int marginValue(const QString& text);

enum class ProfileSave {
  Saved,
  NotFound,       // updating a code no profile has: nothing written
  CodeNotNumber,  // a new profile's code must be a whole number from 0
  CodeInUse,      // a new profile's code is another profile's
};

// Adds a profile (adding) or rewrites the one with its code, in one transaction. Every offset
// is written; an unset one as 0.
ProfileSave SavePrinterProfile(const QString& localPath, const PrinterProfile& profile, bool adding);

// Deletes the profile with the code. The profiles after it take the codes down by one, so
// that codes and places in the list stay the same. The profile in use stays in use, SETTING
// following its new code; when the deleted one was in use, profile 0 is, while any profile is
// left (a row is added when there is none). A code no profile has changes nothing. One
// transaction.
void DeletePrinterProfile(const QString& localPath, const QString& kind);

// Writes the destination and the profile in use into SETTING (a row is added when there is
// none), in one transaction.
void SavePrintChoice(const QString& localPath, int printWay, int printer);

}  // namespace gvia
