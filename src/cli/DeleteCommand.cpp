#include "CliContext.h"
#include "Command.h"
#include "DeclarationName.h"
#include "ExitStatus.h"
#include "store/DeclarationRegistry.h"

namespace vora::cli {

// Deletes the named declarations, each with all its rows in one transaction. Every name is
// looked up first, so that a mistyped one deletes nothing.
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
    DeclarationRegistry registry(context.session());
    for (const int key : std::as_const(keys)) {
        try {
            registry.deleteDeclaration(key);
        } catch (const DatabaseError& error) {
            context.complain(error.sqlError().text());
            return Failed;
        }
    }
    return Success;
}

} // namespace vora::cli
