#pragma once

#include "ListSheetWindow.h"

namespace vora {

// Sheet 06 "Identificação e Rendimentos dos Sócios": the partners, directors and owner.
class frmSocios final : public ListSheetWindow {
    Q_OBJECT

public:
    frmSocios(Session& session, const SheetListEntry& sheet, QWidget* parent = nullptr);
};

} // namespace vora
