#include "frmGenericoUmaColuna.h"

namespace vora {

frmGenericoUmaColuna::frmGenericoUmaColuna(Session& session, const SheetListEntry& sheet, QWidget* parent)
    : GridSheetWindow(session, sheet, parent) {
    setObjectName(QStringLiteral("frmGenericoUmaColuna"));
}

} // namespace vora
