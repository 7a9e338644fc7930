#pragma once

#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

namespace gvia {

// The windows of other parts of the program that the file register's windows open: the
// internal file card, the client and lawyer indexes and entry forms, and the entry forms the
// guided steps lead to. Each is set by the part that owns the window when the program starts;
// while one is unset, the command that would open it stays disabled (and a check that would
// offer it does not).
struct FileLinks {
  // The internal file card: shows it with the opener as its PvsForm and loads CurTikNum
  // without revaluation (Fill_Query False).
  std::function<void(QWidget* opener)> showFileCard;
  // Loads the card (the window given) again, without revaluation, for the file it shows: a
  // window it opened has closed, or the file was deleted. Whatever file another window made
  // current meanwhile is neither loaded nor changed.
  std::function<void(QWidget* card)> reloadFileCard;
  // Moves the card (the window given) to CurTikNum, without revaluation: the file chosen in the
  // file index the card opened.
  std::function<void(QWidget* card)> moveFileCard;

  // The client or lawyer index as a picker for a box and its name label.
  std::function<void(QWidget* caller, QLineEdit* box, QLabel* label)> openClientIndex;
  std::function<void(QWidget* caller, QLineEdit* box, QLabel* label)> openLawyerIndex;
  // The client index as the client chooser of a window with LabelLakoh and LabelLakohName.
  std::function<void(QWidget* caller)> chooseClient;
  // The client entry form in add mode for a number; newClient says it came from the new-client
  // button. The form hands the client back into box and label.
  std::function<void(QWidget* caller, QLineEdit* box, QLabel* label, const QString& number, bool newClient)>
      addClient;
  // The number the new-client button proposes: the next client number.
  std::function<QString()> nextClientNumber;
  // The lawyer entry form in add mode for a number that ADVOCATE lacks (AddFromLookup).
  std::function<void(QWidget* caller, QLineEdit* box, QLabel* label, const QString& number)> addLawyer;

  // The guided steps of a new file, by the Tag of their button ("zocim", "hiavim", "pskdin",
  // "kranot", "peolot", "tezcoret", "Tfasim"): opens that part's entry form for CurTikNum
  // (CurSogTik) in add mode. typeName is the file type's name as the file form shows it;
  // proposedNumber the number of the new row within the file ("01", "00001"; GuidedStepNumber),
  // empty for the steps that number nothing.
  std::function<void(QWidget* caller, const QString& tag, const QString& typeName,
                     const QString& proposedNumber)>
      openGuidedStep;
  // Whether the guided step of a tag can open its window now (its part is built).
  std::function<bool(const QString& tag)> guidedStepReady;
};

FileLinks& fileLinks();

// After an internal file is deleted from the window `deleting`: the other windows open on it
// (WindowsOfFile) go with it, so that none saves under a number no file holds any more; the
// file card open on it loads again and shows that the file is gone. The program's current file
// no longer names it; another file that was current stays current.
void LeaveDeletedFile(const QString& tikNum, QWidget* deleting);

// Adds the guided steps that a part's windows serve: `handles` tells the tags (for the current
// file) this part opens, `open` opens them; every other tag goes on to the steps set before.
using GuidedStepOpener =
    std::function<void(QWidget* caller, const QString& tag, const QString& typeName, const QString& number)>;
void AddGuidedSteps(std::function<bool(const QString& tag)> handles, GuidedStepOpener open);

}  // namespace gvia
