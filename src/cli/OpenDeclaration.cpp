/*
 * Starts the session, looks the name up with findDeclaration and opens the key through
 * DeclarationRegistry, loading the dictionary first if no sheets are held. declarationHasSheet
 * then searches the open declaration's sheet list by trimmed code.
 */
#include "OpenDeclaration.h"

#include "CliContext.h"
#include "DeclarationName.h"
#include "store/DeclarationRegistry.h"

namespace vora::cli {

std::optional<int> openDeclaration(CliContext& context, const QString& name) {
    if (!context.startSession())
        return std::nullopt;
    const std::optional<int> key = findDeclaration(context, name);
    if (!key || !openFoundDeclaration(context, *key, name))
        return std::nullopt;
    return key;
}

bool openFoundDeclaration(CliContext& context, int key, const QString& name) {
    if (context.session().dictionary().sheets().isEmpty())
        context.session().dictionary().LoadDictionary();
    if (!DeclarationRegistry(context.session()).open(key)) {
        context.complain(QStringLiteral("declaração não encontrada: %1").arg(name));
        return false;
    }
    return true;
}

bool declarationHasSheet(CliContext& context, const QString& sheetCode) {
    for (const SheetListEntry& entry : context.session().sheetList()) {
        // The search ends at the first entry with a blank code, so entries after it are never
        // looked at.
        if (entry.code.trimmed().isEmpty())
            break;
        if (entry.code.trimmed() == sheetCode)
            return true;
    }
    return false;
}

} // namespace vora::cli
