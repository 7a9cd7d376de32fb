#include "CliContext.h"
#include "Command.h"
#include "ExitStatus.h"

#include "store/ReferenceTables.h"

namespace vora::cli {

int runTables(CliContext& context, QStringList arguments) {
    if (!arguments.isEmpty()) {
        context.complain(QStringLiteral("tables não aceita argumentos: %1").arg(arguments.join(u' ')));
        return UsageError;
    }
    if (!context.startSession())
        return Failed;
    for (const TableCount& count : referenceTableCounts(context.database()))
        context.out() << count.table << ' ' << count.rows << Qt::endl;
    return Success;
}

} // namespace vora::cli
