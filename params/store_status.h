// The status a company or defaults store reports.
#pragma once
#include <cstdint>

// Ends the open store transaction and returns the write's status; when the
// write went through but the transaction could not be committed (a failed
// call inside it was passed over), a nonzero status instead, so that the
// caller never reports a store that did not happen.
int16_t end_store_transaction(int16_t lookup, int16_t write);
