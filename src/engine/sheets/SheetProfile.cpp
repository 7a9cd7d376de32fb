#include "sheets/SheetProfile.h"

#include "store/DeclarationContext.h"

namespace vora {

SheetProfile SheetProfile::fromContext(const DeclarationContext& declaration) {
    SheetProfile profile;
    profile.sizeClassification = declaration.sizeClassification.trimmed();
    profile.stateAgreement = declaration.stateAgreement.trimmed();
    profile.municipalAgreement = declaration.municipalAgreement.trimmed();
    profile.foreignAssets = declaration.foreignAssets.trimmed();
    profile.agreementLimit = declaration.agreementLimit;
    return profile;
}

} // namespace vora
