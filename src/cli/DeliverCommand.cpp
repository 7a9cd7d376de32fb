#include "CliContext.h"
#include "Command.h"
#include "DeclarationName.h"
#include "ExitStatus.h"
#include "delivery/DeclarationDelivery.h"
#include "store/DeclarationRegistry.h"

#include <QDir>

namespace vora::cli {

namespace {

struct DeliverOptions {
    bool all = false;
    QString unitRoot; // --out: a removable unit's root; empty for the data folder
    QStringList names;
};

std::optional<DeliverOptions> parseDeliverOptions(CliContext& context, QStringList arguments) {
    const QString usage = QStringLiteral("uso: deliver DECL... | --all [--out PASTA]");
    DeliverOptions options;
    options.all = takeFlag(arguments, QStringLiteral("--all"));
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument.startsWith(QLatin1String("--out="))) {
            options.unitRoot = argument.mid(6);
        } else if (argument == QLatin1String("--out")) {
            if (i + 1 == arguments.size()) {
                context.complain(usage);
                return std::nullopt;
            }
            options.unitRoot = arguments.at(++i);
        } else if (argument.startsWith(QLatin1String("--"))) {
            context.complain(QStringLiteral("argumento desconhecido: %1").arg(argument));
            return std::nullopt;
        } else {
            options.names.append(argument);
        }
    }
    if (options.all == !options.names.isEmpty()) {
        context.complain(usage);
        return std::nullopt;
    }
    if (!options.unitRoot.isEmpty())
        options.unitRoot = QDir(options.unitRoot).absolutePath();
    return options;
}

int deliverOne(CliContext& context, int key, const QString& unitRoot) {
    if (!DeclarationRegistry(context.session()).open(key)) {
        context.complain(QStringLiteral("declaração não encontrada: %1").arg(key));
        return Failed;
    }
    const DeliveryOutcome outcome = DeclarationDelivery(context.session()).deliver(unitRoot);
    switch (outcome.status) {
    case DeliveryStatus::Written:
        context.out() << QDir::toNativeSeparators(outcome.path) << Qt::endl;
        return Success;
    case DeliveryStatus::HasErrors:
        context.complain(QStringLiteral("%1: %2").arg(context.session().declaration().current().cnpj.text(),
                                                      DeclarationDelivery::kRefusalText));
        return HasErrors;
    case DeliveryStatus::Declined:
    case DeliveryStatus::Cancelled:
    case DeliveryStatus::Failed:
        break;
    }
    return Failed;
}

} // namespace

// Verifies and writes the delivery file of each declaration, to "Declaracoes Gravadas" of the
// data folder or to the root of the folder given as a removable unit. The path of each file
// written goes to standard output; the status is the worst of all the declarations.
int runDeliver(CliContext& context, QStringList arguments) {
    const std::optional<DeliverOptions> options = parseDeliverOptions(context, arguments);
    if (!options)
        return UsageError;
    if (!context.startSession())
        return Failed;
    const std::optional<QList<int>> keys = findDeclarations(context, options->all, options->names);
    if (!keys)
        return Failed;
    if (context.session().dictionary().sheets().isEmpty())
        context.session().dictionary().LoadDictionary();
    int status = Success;
    for (const int key : *keys)
        status = qMax(status, deliverOne(context, key, options->unitRoot));
    return status;
}

} // namespace vora::cli
