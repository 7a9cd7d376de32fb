#include "CliContext.h"
#include "Command.h"
#include "DeclarationName.h"
#include "ExitStatus.h"
#include "QuietCopyProgress.h"
#include "backup/BackupOperation.h"

#include <QDir>

namespace vora::cli {

namespace {

struct BackupOptions {
    bool all = false;
    QString folder;
    QStringList names;
};

std::optional<BackupOptions> parseBackupOptions(CliContext& context, QStringList arguments) {
    const QString usage = QStringLiteral("uso: backup DECL... | --all --out PASTA");
    BackupOptions options;
    options.all = takeFlag(arguments, QStringLiteral("--all"));
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument.startsWith(QLatin1String("--out="))) {
            options.folder = argument.mid(6);
        } else if (argument == QLatin1String("--out") && i + 1 < arguments.size()) {
            options.folder = arguments.at(++i);
        } else if (argument.startsWith(QLatin1String("--"))) {
            context.complain(QStringLiteral("argumento desconhecido: %1").arg(argument));
            return std::nullopt;
        } else {
            options.names.append(argument);
        }
    }
    if (options.all == !options.names.isEmpty() || options.folder.isEmpty()) {
        context.complain(usage);
        return std::nullopt;
    }
    return options;
}

// "Cópia de segurança não gravada: declaração 7 (11.222.333/0001-81 ALFA LTDA, 2004, Original)."
QString failureLine(CliContext& context, const ListedDeclaration& declaration) {
    QString line = QStringLiteral("Cópia de segurança não gravada: declaração %1").arg(declaration.key);
    if (!declaration.cnpj.isEmpty())
        line += QStringLiteral(" (%1 %2, %3, %4)")
                    .arg(declaration.maskedCnpj(), declaration.name.trimmed(),
                         declaration.year(context.session().years()), declaration.typeName());
    return line + QLatin1Char('.');
}

} // namespace

// Writes a backup copy of each declaration under the folder (a subfolder per company); the
// path of each copy written goes to standard output, each declaration whose copy could not be
// written is named on standard error, and then the status is 2.
int runBackup(CliContext& context, QStringList arguments) {
    const std::optional<BackupOptions> options = parseBackupOptions(context, arguments);
    if (!options)
        return UsageError;
    if (!context.startSession())
        return Failed;
    const std::optional<QList<int>> keys = findDeclarations(context, options->all, options->names);
    if (!keys)
        return Failed;
    const QString refusal = backupTargetRefusal(context.session(), options->folder);
    if (!refusal.isEmpty()) {
        context.session().messages().showText(refusal, {Buttons::Ok, Icon::Critical});
        return Failed;
    }
    QuietCopyProgress progress;
    const BackupOutcome outcome = backUpDeclarations(context.session(), progress, options->folder, *keys);
    for (const QString& copy : outcome.copies)
        context.out() << QDir::toNativeSeparators(copy) << Qt::endl;
    for (const ListedDeclaration& declaration : outcome.failed)
        context.complain(failureLine(context, declaration));
    return outcome.failed.isEmpty() ? Success : Failed;
}

} // namespace vora::cli
