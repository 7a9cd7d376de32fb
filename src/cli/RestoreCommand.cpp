#include "CliContext.h"
#include "Command.h"
#include "ExitStatus.h"
#include "QuietCopyProgress.h"
#include "backup/RestoreOperation.h"

#include <QDir>

namespace vora::cli {

namespace {

// "PATH  CNPJ  NAME  YEAR  TYPE", as the restore window lists a copy.
void printCopy(CliContext& context, const ListedCopy& copy) {
    const ListedDeclaration& declaration = copy.declaration;
    context.out() << QDir::toNativeSeparators(copy.fileName) << "  " << declaration.maskedCnpj() << "  "
                  << declaration.name << "  " << declaration.year(context.session().years()) << "  "
                  << declaration.typeName() << Qt::endl;
}

} // namespace

bool restoreWrites(const QStringList& arguments) {
    return arguments.contains(QStringLiteral("--all"));
}

// Lists the valid copies under the folder's company subfolders; with --all restores every one
// of them and prints the key each restored declaration was given.
int runRestore(CliContext& context, QStringList arguments) {
    const bool all = takeFlag(arguments, QStringLiteral("--all"));
    if (arguments.size() != 1 || arguments.first().startsWith(QLatin1String("--"))) {
        context.complain(QStringLiteral("uso: restore PASTA [--all]"));
        return UsageError;
    }
    if (!context.startSession())
        return Failed;
    const QList<ListedCopy> copies = Lista_Copias(context.session(), arguments.first());
    if (!all) {
        for (const ListedCopy& copy : copies)
            printCopy(context, copy);
        return Success;
    }
    QuietCopyProgress progress;
    const RestoreOutcome outcome = restoreCopies(context.session(), progress, copies);
    for (const int key : outcome.keys)
        context.out() << key << Qt::endl;
    return Success;
}

} // namespace vora::cli
