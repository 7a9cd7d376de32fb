#include "frmSocios.h"

#include "sheets/PartnerSheet.h"

namespace vora {

frmSocios::frmSocios(Session& session, const SheetListEntry& sheet, QWidget* parent)
    : ListSheetWindow(session, sheet, parent) {
    setObjectName(QStringLiteral("frmSocios"));
    initialise({{PartnerSheet::Cpf, PartnerSheet::Name},
                {PartnerSheet::Percentage, PartnerSheet::ExemptIncome},
                {PartnerSheet::TaxableIncome, PartnerSheet::WithheldTax}});
}

} // namespace vora
