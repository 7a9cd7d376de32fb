#include "CliContext.h"
#include "Command.h"
#include "ExitStatus.h"
#include "import/DeclarationImport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vora::cli {

namespace {

// "Descrição do campo\r\nCampo 07" as one line.
QString oneLine(const QString& text) {
    return text.simplified();
}

QJsonObject issueJson(const ImportIssue& issue) {
    return QJsonObject{{"line", issue.line},
                       {"record", issue.recordType},
                       {"sheet", issue.sheetName},
                       {"field", issue.field},
                       {"fieldName", oneLine(issue.fieldName)},
                       {"code", issue.code},
                       {"kind", issue.kindCaption()},
                       {"text", oneLine(issue.text)}};
}

QJsonObject outcomeJson(const ImportOutcome& outcome) {
    QJsonArray errors;
    for (const ImportIssue& issue : outcome.issues)
        errors.append(issueJson(issue));
    return QJsonObject{{"file", QDir::toNativeSeparators(outcome.file)},
                       {"id", outcome.imported() ? QJsonValue(outcome.key) : QJsonValue()},
                       {"errors", errors}};
}

// "Registro 00012 R06 - Campo 07: ERRO 900050 CPF do sócio ou titular inválido."
QString issueLine(const ImportIssue& issue) {
    QString place =
        QStringLiteral("Registro %1 %2").arg(issue.line, 5, 10, QLatin1Char('0')).arg(issue.recordType);
    if (issue.field != 0)
        place += QStringLiteral(" - Campo %1").arg(issue.field, 2, 10, QLatin1Char('0'));
    return QStringLiteral("  %1: %2 %3 %4").arg(place, issue.kindCaption(), issue.code, oneLine(issue.text));
}

void printOutcome(QTextStream& out, const ImportOutcome& outcome) {
    const QString file = QDir::toNativeSeparators(outcome.file);
    if (!outcome.imported())
        out << file << QStringLiteral(": não importada") << '\n';
    else if (outcome.replacedKey != 0)
        out << file
            << QStringLiteral(": declaração %1 (substitui a declaração %2)")
                   .arg(outcome.key)
                   .arg(outcome.replacedKey)
            << '\n';
    else
        out << file << QStringLiteral(": declaração %1").arg(outcome.key) << '\n';
    for (const ImportIssue& issue : outcome.issues)
        out << issueLine(issue) << '\n';
}

} // namespace

// Imports each file as one declaration, in the order given. A line per file on standard error
// tells which file is being read; standard output gets, per file, the key created (or that it
// was not imported) and its import error list. A file not imported makes the status 2.
int runImport(CliContext& context, QStringList arguments) {
    const bool json = takeFlag(arguments, QStringLiteral("--json"));
    for (const QString& argument : std::as_const(arguments)) {
        if (argument.startsWith(QLatin1String("--"))) {
            context.complain(QStringLiteral("argumento desconhecido: %1").arg(argument));
            return UsageError;
        }
    }
    if (arguments.isEmpty()) {
        context.complain(QStringLiteral("uso: import ARQUIVO... [--json]"));
        return UsageError;
    }
    if (!context.startSession())
        return Failed;

    DeclarationImport import(context.session());
    ImportProgress progress;
    progress.fileStarted = [&](int position, int count, const QString& path) {
        context.err() << QStringLiteral("Importando %1 (%2/%3)")
                             .arg(QDir::toNativeSeparators(path))
                             .arg(position)
                             .arg(count)
                      << Qt::endl;
    };
    import.setProgress(progress);
    const QList<ImportOutcome> outcomes = import.importFiles(arguments);

    int status = Success;
    QJsonArray all;
    for (const ImportOutcome& outcome : outcomes) {
        if (!outcome.imported())
            status = Failed;
        if (json)
            all.append(outcomeJson(outcome));
        else
            printOutcome(context.out(), outcome);
    }
    if (json)
        context.out() << QJsonDocument(all).toJson(QJsonDocument::Indented);
    context.out().flush();
    return status;
}

} // namespace vora::cli
