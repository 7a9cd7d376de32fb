/*
 * Runs the init command, which takes no arguments and starts a session as the program does. It
 * prints the database path and whether the database was created, checked read-only or checked.
 * Repairs the startup report mended go to standard output, and those left undone go to standard
 * error and fail the command.
 */
#include "CliContext.h"
#include "Command.h"
#include "ExitStatus.h"

#include <QDir>

namespace vora::cli {

namespace {

QString whatWasDone(CliContext& context) {
    // Creation is tested before read-only, so a database just created is reported as created
    // whatever its mode.
    if (context.databaseCreated())
        return QStringLiteral("Banco de dados criado: %1");
    if (context.database().isReadOnly())
        return QStringLiteral("Banco de dados verificado (somente leitura): %1");
    return QStringLiteral("Banco de dados verificado: %1");
}

} // namespace

int runInit(CliContext& context, QStringList arguments) {
    if (!arguments.isEmpty()) {
        context.complain(QStringLiteral("init não aceita argumentos: %1").arg(arguments.join(u' ')));
        return UsageError;
    }
    if (!context.startSession(CliContext::Start::Program))
        return Failed;
    const QString path = QDir::toNativeSeparators(context.session().folder().databasePath());
    context.out() << whatWasDone(context).arg(path) << Qt::endl;
    const StartupReport& report = context.startupReport();
    for (const QString& line : report.mended)
        context.out() << line << Qt::endl;
    for (const QString& line : report.leftUndone)
        context.err() << line << Qt::endl;
    return report.leftUndone.isEmpty() ? Success : Failed;
}

} // namespace vora::cli
