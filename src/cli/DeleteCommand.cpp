#include "CliContext.h"
#include "Command.h"
#include "DeclarationName.h"
#include "ExitStatus.h"
#include "store/DeclarationRegistry.h"

namespace vora::cli {

// Deletes the named declarations with all their rows, in one transaction: every name is
// looked up first, so that a mistyped one deletes nothing, and a store failure deletes none.
int runDelete(CliContext& context, QStringList arguments) {
    if (arguments.isEmpty()) {
        context.complain(QStringLiteral("uso: delete DECL..."));
        return UsageError;
    }
    if (!context.startSession())
        return Failed;
    QList<int> keys;
    for (const QString& name : std::as_const(arguments)) {
        const std::optional<int> key = findDeclaration(context, name);
        if (!key)
            return Failed;
        if (!keys.contains(*key))
            keys.append(*key);
    }
    DeclarationRegistry(context.session()).deleteDeclarations(keys);
    return Success;
}

} // namespace vora::cli
