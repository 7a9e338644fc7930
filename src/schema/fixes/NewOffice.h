#pragma once

namespace gvia {

// Makes the data root of the context's paths a new, empty office: every database file is
// created when missing, with all its tables, and its numbered fixes are carried out
// silently. Run on an office that already exists, it only adds what is missing. Throws the
// first failure.
void CreateNewOffice();

}  // namespace gvia
