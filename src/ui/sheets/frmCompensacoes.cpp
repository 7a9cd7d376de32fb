/*
 * Builds sheet 08's list window, leaving the work to the list-sheet base: four groups of two
 * columns, which mix CreditSheet columns with CompensationSheet ones.
 */
#include "frmCompensacoes.h"

#include "sheets/CompensationSheet.h"

namespace vora {

frmCompensacoes::frmCompensacoes(Session& session, const SheetListEntry& sheet, QWidget* parent)
    : ListSheetWindow(session, sheet, parent) {
    setObjectName(QStringLiteral("frmCompensacoes"));
    initialise({{CreditSheet::Month, CompensationSheet::CompensatedAmount},
                {CompensationSheet::ProcessType, CreditSheet::Number},
                {CompensationSheet::Measure, CreditSheet::CourtDivision},
                {CreditSheet::Municipality, CreditSheet::Uf}});
}

} // namespace vora
