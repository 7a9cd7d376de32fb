#include "CliContext.h"
#include "Command.h"
#include "ExitStatus.h"
#include "OpenDeclaration.h"
#include "calc/CalculationDriver.h"

namespace vora::cli {

// Every grid sheet computed and saved, as after a change of the declaration. The calculation
// mode stays off, so that overridable lines take their computed values as on screen. A sheet
// that could not be read or computed stops it: nothing more is saved.
int runRecompute(CliContext& context, QStringList arguments) {
    if (arguments.size() != 1) {
        context.complain(QStringLiteral("uso: recompute DECL"));
        return UsageError;
    }
    if (!openDeclaration(context, arguments.constFirst()))
        return Failed;
    CalculationDriver driver(context.session());
    return driver.RecomputeDeclaration(true) ? Success : Failed;
}

} // namespace vora::cli
