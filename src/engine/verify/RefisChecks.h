#pragma once

#include "verify/PreparedQuery.h"

namespace vora {

class Database;
struct VerificationScope;

// The checks of the Refis sheet, "10": every month of the declaration's period must hold some
// information.
class RefisChecks {
public:
    explicit RefisChecks(const Database& database);

    void check(const VerificationScope& scope);

private:
    PreparedQuery months_;
};

} // namespace vora
