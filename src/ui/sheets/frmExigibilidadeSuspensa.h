#pragma once

#include "ListSheetWindow.h"

namespace vora {

// Sheet 09 "Exigibilidade Suspensa": debts whose enforceability is suspended.
class frmExigibilidadeSuspensa final : public ListSheetWindow {
    Q_OBJECT

public:
    frmExigibilidadeSuspensa(Session& session, const SheetListEntry& sheet, QWidget* parent = nullptr);
};

} // namespace vora
