#pragma once

#include "verify/PreparedQuery.h"

namespace vora {

class Database;
struct VerificationScope;

// The checks of the sheets kept as lists of rows: 05 foreign assets, 06 partners and directors,
// 08 compensations and 09 debts with suspended enforceability, and of sheet 07, which judges
// the partners' incomes. Each row's issues carry its order number as their line.
class ListSheetChecks {
public:
    explicit ListSheetChecks(const Database& database);

    void checkSheet05(const VerificationScope& scope);
    void checkSheet06(const VerificationScope& scope);
    void checkSheet07(const VerificationScope& scope);
    void checkSheet08(const VerificationScope& scope);
    void checkSheet09(const VerificationScope& scope);

private:
    PreparedQuery assets_;
    PreparedQuery assetType_;
    PreparedQuery partners_;
    PreparedQuery annualData_;
    PreparedQuery compensations_;
    PreparedQuery suspensions_;
    PreparedQuery uf_;
};

} // namespace vora
