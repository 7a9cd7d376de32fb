#pragma once

#include "verify/PreparedQuery.h"

#include <QString>

namespace vora {

class Database;
struct VerificationScope;

// The checks of the identification sheets: 01 (the declaration's CNPJ and dates), 02 (the
// company's registration data) and 03 (the representative and the accountant). They run on
// every declaration. The code tables they look values up in are read through statements
// prepared once.
class IdentificationChecks {
public:
    explicit IdentificationChecks(const Database& database);

    void checkSheet01(const VerificationScope& scope);
    void checkSheet02(const VerificationScope& scope);
    void checkSheet03(const VerificationScope& scope);

private:
    void checkCompanyName(const VerificationScope& scope);
    void checkLegalNature(const VerificationScope& scope);
    void checkActivity(const VerificationScope& scope);
    void checkAddress(const VerificationScope& scope);
    void checkCompanyPhones(const VerificationScope& scope);
    void checkPostBox(const VerificationScope& scope);
    bool ufExists(const QString& code);

    PreparedQuery legalNature_;
    PreparedQuery activity_;
    PreparedQuery municipality_;
    PreparedQuery uf_;
    PreparedQuery responsibles_;
};

} // namespace vora
