#pragma once

#include <QString>
#include <QtGlobal>

namespace vora {

struct DeclarationContext;

// What the line adjustments of a sheet read from the open declaration. Indicators are "0"
// or "1" (the size classification "1" or "2"); blanks around them are ignored.
struct SheetProfile {
    QString sizeClassification; // In_Enquadramento: "2" empresa de pequeno porte
    QString stateAgreement;     // In_ConvenioEstado
    QString municipalAgreement; // In_ConvenioMunicipio
    QString foreignAssets;      // In_AtivosExterior
    qint64 agreementLimit = 0;  // Va_LimiteConvenio, ten-thousandths

    bool operator==(const SheetProfile&) const = default;

    static SheetProfile fromContext(const DeclarationContext& declaration);
};

} // namespace vora
