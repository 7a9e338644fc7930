#pragma once

class QComboBox;

namespace gvia {

// Fills a transaction-code filter with the account-transaction codes (KodTnuaItems), replacing
// what it held. Database failures are thrown to the caller.
void FillComboKodTnua(QComboBox* box);

}  // namespace gvia
