#pragma once

#include "ListSheetWindow.h"

namespace vora {

// Sheet 08 "Compensações": debts settled by compensation.
class frmCompensacoes final : public ListSheetWindow {
    Q_OBJECT

public:
    frmCompensacoes(Session& session, const SheetListEntry& sheet, QWidget* parent = nullptr);
};

} // namespace vora
