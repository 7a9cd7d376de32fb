#include "store/NewDeclarationFields.h"

namespace vora {

void NewDeclarationFields::chooseYear(bool special) {
    NewDeclarationFields cleared;
    cleared.cnpjEntry = cnpjEntry;
    cleared.rectifying = rectifying;
    cleared.receipt = receipt;
    cleared.specialSituation = special;
    *this = cleared;
}

} // namespace vora
