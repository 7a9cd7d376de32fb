#pragma once

#include "GridSheetWindow.h"

namespace vora {

// The window of the grid sheets "07" (Informações Gerais, one annual column) and "10" (Refis,
// one column per month).
class frmGenericoUmaColuna : public GridSheetWindow {
    Q_OBJECT

public:
    frmGenericoUmaColuna(Session& session, const SheetListEntry& sheet, QWidget* parent = nullptr);
};

} // namespace vora
