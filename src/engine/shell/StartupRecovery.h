#pragma once

namespace vora {

class Database;

// Settles the declarations that an earlier run left in the middle of an operation: finishes
// replacements that only lacked the removal of the old declaration, and undoes creations that
// did not finish. A statement that fails is skipped and the recovery goes on.
void recoverInterruptedOperations(const Database& database);

} // namespace vora
