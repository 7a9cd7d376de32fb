#include "frmExigibilidadeSuspensa.h"

#include "sheets/SuspensionSheet.h"

namespace vora {

frmExigibilidadeSuspensa::frmExigibilidadeSuspensa(Session& session, const SheetListEntry& sheet,
                                                   QWidget* parent)
    : ListSheetWindow(session, sheet, parent) {
    setObjectName(QStringLiteral("frmExigibilidadeSuspensa"));
    initialise({{CreditSheet::Month, SuspensionSheet::SuspendedAmount},
                {SuspensionSheet::Motive, SuspensionSheet::WithDeposit},
                {CreditSheet::Number, CreditSheet::CourtDivision},
                {CreditSheet::Municipality, CreditSheet::Uf}});
}

} // namespace vora
