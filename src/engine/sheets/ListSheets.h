#pragma once

#include "sheets/ListSheetEditor.h"

#include <QStringList>
#include <memory>

namespace vora {

// The list sheets edited row by row: "05", "06", "08" and "09".
QStringList listSheetCodes();

// The editor of a list sheet for a declaration; nullptr for any other sheet code, and for
// sheet "05" when the declaration has no assets abroad (the sheet does not exist then).
std::unique_ptr<ListSheetEditor> createListSheet(const QString& sheetCode, const Database& database,
                                                 const ListSheetContext& context);

} // namespace vora
