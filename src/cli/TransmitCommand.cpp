#include "CliContext.h"
#include "Command.h"
#include "ExitStatus.h"
#include "delivery/Transmission.h"

namespace vora::cli {

// transmit FILE.DEC: hands the delivery file to the transmission component and prints its answer.
int runTransmit(CliContext& context, QStringList arguments) {
    if (arguments.size() != 1) {
        context.complain(QStringLiteral("uso: transmit ARQUIVO.DEC"));
        return UsageError;
    }
    if (!context.startSession())
        return Failed;
    const Transmission::Result result =
        Transmission(context.prompter()).Transmit(arguments.constFirst(), QString());
    if (result.missing != Transmission::Missing::Nothing) {
        context.err() << Transmission::missingText(result.missing) << Qt::endl;
        return Failed;
    }
    context.out() << result.message << Qt::endl;
    return result.transmitted ? Success : Failed;
}

} // namespace vora::cli
