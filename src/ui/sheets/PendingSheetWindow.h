#pragma once

#include "SheetWindow.h"

namespace vora {

// The window of a sheet whose data entry this version does not have yet: its title and a
// plain statement saying so.
class PendingSheetWindow : public SheetWindow {
    Q_OBJECT

public:
    PendingSheetWindow(Session& session, const SheetListEntry& sheet, QWidget* parent = nullptr);

    static QString notice(const QString& sheetCode);
};

} // namespace vora
