#include "sheets/ListSheets.h"

#include "sheets/CompensationSheet.h"
#include "sheets/ForeignAssetSheet.h"
#include "sheets/PartnerSheet.h"
#include "sheets/SuspensionSheet.h"

namespace vora {

QStringList listSheetCodes() {
    return {QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("08"), QStringLiteral("09")};
}

std::unique_ptr<ListSheetEditor> createListSheet(const QString& sheetCode, const Database& database,
                                                 const ListSheetContext& context) {
    if (sheetCode == QLatin1String("05"))
        return context.foreignAssets ? std::make_unique<ForeignAssetSheet>(database, context) : nullptr;
    if (sheetCode == QLatin1String("06"))
        return std::make_unique<PartnerSheet>(database, context);
    if (sheetCode == QLatin1String("08"))
        return std::make_unique<CompensationSheet>(database, context);
    if (sheetCode == QLatin1String("09"))
        return std::make_unique<SuspensionSheet>(database, context);
    return nullptr;
}

} // namespace vora
