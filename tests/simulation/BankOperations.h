#pragma once

// The banks' files and the documents of a file as steps of the simulated office: the Leumi
// status file, the Arab bank's export file and the Hapoalim data file, each over the files the
// office chose for it and read back from the file written; a document attached to a file and
// removed again. The model's documents and bank ties are checked on every file after each step.

#include <QStringList>

#include "OfficeOperations.h"

namespace gvia::sim {

// The generator of one step of the banks and the documents (and of a request to open an
// execution file for a file opened in the register).
rc::Gen<StepPtr> anyBankStep(const Model& model);

// The file's documents and its bank tie against the model: the first difference, or nothing.
QString bankFileDiffers(const QString& tik, const SimFile& f);

// Steps with their values given, for the sequences kept from the faults found.
// The files marked are tied first; or, with `clash` given, that file is tried under a number
// another file has and nothing else is tied.
StepPtr leumiStatusFile(const QStringList& marked, const QString& clash = {});
StepPtr arabBankFile(const QStringList& chosen);
StepPtr hapoalimDataFile(const QString& client);
StepPtr attachDocument(const QString& tik, const QString& fileName, const QString& subject);
StepPtr removeDocument(const QString& tik, const QString& fileName);

}  // namespace gvia::sim
