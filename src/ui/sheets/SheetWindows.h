#pragma once

#include "sheets/SheetList.h"

class QWidget;

namespace vora {

class Session;
class SheetWindow;

// Which window each sheet code has, and its help topic.
class SheetWindows {
public:
    // The window of a sheet, with its help context set. Throws std::invalid_argument for a
    // code that has no window.
    static SheetWindow* create(Session& session, const SheetListEntry& sheet, QWidget* parent = nullptr);
    // The help topic of a sheet; 0 for an unknown code.
    static int helpContext(const QString& sheetCode);
};

} // namespace vora
