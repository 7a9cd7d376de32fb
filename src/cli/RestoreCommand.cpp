#include "CliContext.h"
#include "Command.h"
#include "ExitStatus.h"
#include "QuietCopyProgress.h"
#include "backup/CopyFiles.h"
#include "backup/RestoreOperation.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace vora::cli {

namespace {

struct RestoreOptions {
    QString folder;
    bool all = false;
    QStringList names; // the copies chosen, by path or CNPJ
};

std::optional<RestoreOptions> parseRestoreOptions(CliContext& context, QStringList arguments) {
    RestoreOptions options;
    options.all = takeFlag(arguments, QStringLiteral("--all"));
    for (const QString& argument : std::as_const(arguments)) {
        if (argument.startsWith(QLatin1String("--"))) {
            context.complain(QStringLiteral("argumento desconhecido: %1").arg(argument));
            return std::nullopt;
        }
    }
    if (arguments.isEmpty() || (options.all && arguments.size() > 1)) {
        context.complain(QStringLiteral("uso: restore PASTA [COPIA... | --all]"));
        return std::nullopt;
    }
    options.folder = arguments.takeFirst();
    options.names = arguments;
    return options;
}

QString absolutePath(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isDigits(const QString& text, int count) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return text.size() == count && digits.match(text).hasMatch();
}

// The CNPJ a copy's first data line holds; empty when that line cannot be read or decoded.
QString cnpjHeldBy(const CopyLayout& layout, const QString& path) {
    const QList<QByteArray> lines = copyfiles::firstLines(path, layout.longestLine());
    if (lines.size() < 2)
        return {};
    const std::optional<ListedDeclaration> declaration =
        copyfiles::declarationInLine(layout.table(1), lines.at(1));
    return declaration ? declaration->cnpj : QString();
}

// The copy files under the folder that a name chooses: every copy of an eight-digit root's
// folder; the copies of a 14-digit CNPJ, with those of its root's folder whose declaration
// cannot be read (they may be its own, and are not passed over in silence); or the copy a path
// names, as given or under the folder.
QStringList filesNamed(const CopyLayout& layout, const QString& folder, const QStringList& files,
                       const QString& name) {
    QStringList chosen;
    if (isDigits(name, 8) || isDigits(name, 14)) {
        const QString companyFolder = absolutePath(copyfiles::companyFolder(folder, name));
        for (const QString& file : files) {
            if (QFileInfo(absolutePath(file)).path() != companyFolder)
                continue;
            const QString cnpj = name.size() == 14 ? cnpjHeldBy(layout, file) : QString();
            if (cnpj.isEmpty() || cnpj == name)
                chosen.append(file);
        }
        return chosen;
    }
    const QSet<QString> named{absolutePath(name), absolutePath(QDir(folder).filePath(name))};
    for (const QString& file : files) {
        if (named.contains(absolutePath(file)))
            chosen.append(file);
    }
    return chosen;
}

// The copy files the names choose, each once, in the order named; nothing when a name chooses
// none (said which).
std::optional<QStringList> namedFiles(CliContext& context, const CopyLayout& layout, const QString& folder,
                                      const QStringList& names) {
    const QStringList files = copyfiles::copyFilesUnder(folder);
    QStringList chosen;
    for (const QString& name : names) {
        const QStringList named = filesNamed(layout, folder, files, name);
        if (named.isEmpty()) {
            context.complain(QStringLiteral("nenhuma cópia de segurança em %1 corresponde a %2")
                                 .arg(QDir::toNativeSeparators(folder), name));
            return std::nullopt;
        }
        for (const QString& file : named) {
            if (!chosen.contains(file))
                chosen.append(file);
        }
    }
    return chosen;
}

// "PATH  CNPJ  NAME  YEAR  TYPE", as the restore window lists a copy; "PATH  recusada: REASON"
// for a copy that cannot be restored.
void printCopy(CliContext& context, const ListedCopy& copy) {
    context.out() << QDir::toNativeSeparators(copy.fileName) << "  ";
    if (copy.refusal) {
        context.out() << "recusada: " << copyRefusalText(*copy.refusal) << Qt::endl;
        return;
    }
    const ListedDeclaration& declaration = copy.declaration;
    context.out() << declaration.maskedCnpj() << "  " << declaration.name << "  "
                  << declaration.year(context.session().years()) << "  " << declaration.typeName()
                  << Qt::endl;
}

// Restores the sound copies and names each refused one on standard error; the status is 2
// when any copy was refused or could not be restored.
int restoreChosen(CliContext& context, const QList<ListedCopy>& copies) {
    QList<ListedCopy> sound;
    for (const ListedCopy& copy : copies) {
        if (copy.isValid())
            sound.append(copy);
        else
            context.complain(
                QStringLiteral("%1: cópia de segurança recusada: %2")
                    .arg(QDir::toNativeSeparators(copy.fileName), copyRefusalText(*copy.refusal)));
    }
    QuietCopyProgress progress;
    const RestoreOutcome outcome = restoreCopies(context.session(), progress, sound);
    for (const int key : outcome.keys)
        context.out() << key << Qt::endl;
    return sound.size() == copies.size() && outcome.failed.isEmpty() ? Success : Failed;
}

} // namespace

// Restoring writes: with --all or with copies named.
bool restoreWrites(const QStringList& arguments) {
    return arguments.contains(QStringLiteral("--all")) || arguments.size() > 1;
}

// Lists every copy file under the folder's company subfolders, the refused ones with the
// reason; with --all, or with copies named, restores those and prints the key each restored
// declaration was given.
int runRestore(CliContext& context, QStringList arguments) {
    const std::optional<RestoreOptions> options = parseRestoreOptions(context, arguments);
    if (!options)
        return UsageError;
    if (!context.startSession())
        return Failed;
    if (options->names.isEmpty()) {
        const QList<ListedCopy> copies = Lista_Copias(context.session(), options->folder);
        if (options->all)
            return restoreChosen(context, copies);
        for (const ListedCopy& copy : copies)
            printCopy(context, copy);
        return Success;
    }
    const std::optional<CopyLayout> layout = readCopyLayout(context.session());
    if (!layout)
        return Failed;
    const std::optional<QStringList> files = namedFiles(context, *layout, options->folder, options->names);
    if (!files)
        return UsageError;
    QList<ListedCopy> copies;
    for (const QString& file : *files)
        copies.append(checkCopy(*layout, file));
    return restoreChosen(context, copies);
}

} // namespace vora::cli
