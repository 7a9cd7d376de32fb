#include "CliContext.h"
#include "Command.h"
#include "ExitStatus.h"

#include <QDir>

namespace vora::cli {

int runInit(CliContext& context, QStringList arguments) {
    if (!arguments.isEmpty()) {
        context.complain(QStringLiteral("init não aceita argumentos: %1").arg(arguments.join(u' ')));
        return UsageError;
    }
    if (!context.startSession())
        return Failed;
    const QString path = QDir::toNativeSeparators(context.session().folder().databasePath());
    context.out() << (context.databaseCreated() ? QStringLiteral("Banco de dados criado: %1")
                                                : QStringLiteral("Banco de dados verificado: %1"))
                         .arg(path)
                  << Qt::endl;
    return Success;
}

} // namespace vora::cli
