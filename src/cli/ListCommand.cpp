/*
 * Runs the list command, which takes optional --json and --filter TEXT and then starts a session.
 * It loads the database's listable declarations and keeps those the filter matches. They are
 * printed as one indented JSON array or as one tab-separated line each, both carrying key, CNPJ,
 * name, year, type and event. The year is worked out against the session's declaration years.
 */
#include "CliContext.h"
#include "Command.h"
#include "ExitStatus.h"
#include "store/DeclarationFilter.h"
#include "store/DeclarationList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vora::cli {

namespace {

// The JSON form keeps the CNPJ as stored, while toLine prints it masked.
QJsonObject toJson(const ListedDeclaration& declaration, const DeclarationYears& years) {
    return QJsonObject{{"id", declaration.key},          {"cnpj", declaration.cnpj},
                       {"name", declaration.name},       {"year", declaration.year(years)},
                       {"type", declaration.typeName()}, {"event", declaration.eventName()}};
}

QString toLine(const ListedDeclaration& declaration, const DeclarationYears& years) {
    return QStringList{QString::number(declaration.key), declaration.maskedCnpj(), declaration.name,
                       declaration.year(years),          declaration.typeName(),   declaration.eventName()}
        .join(u'\t');
}

} // namespace

int runList(CliContext& context, QStringList arguments) {
    const bool json = takeFlag(arguments, QStringLiteral("--json"));
    const qsizetype filterFlag = arguments.indexOf(QStringLiteral("--filter"));
    QString filterText;
    if (filterFlag >= 0) {
        // A --filter with nothing after it is a usage error rather than an empty filter.
        if (filterFlag + 1 >= arguments.size()) {
            context.complain(QStringLiteral("falta o texto de --filter"));
            return UsageError;
        }
        // The value is taken before the flag, so removing it does not shift the flag's index.
        filterText = arguments.takeAt(filterFlag + 1);
        arguments.removeAt(filterFlag);
    }
    // Whatever is left after option parsing is refused, and only the first leftover is named.
    if (!arguments.isEmpty()) {
        context.complain(QStringLiteral("argumento desconhecido: %1").arg(arguments.constFirst()));
        return UsageError;
    }
    if (!context.startSession())
        return Failed;
    const DeclarationYears& years = context.session().years();
    const DeclarationFilter filter(filterText);
    QList<ListedDeclaration> declarations = listableDeclarations(context.database());
    declarations.removeIf(
        [&filter](const ListedDeclaration& declaration) { return !filter.matches(declaration); });
    if (json) {
        QJsonArray array;
        for (const ListedDeclaration& declaration : declarations)
            array.append(toJson(declaration, years));
        context.out() << QJsonDocument(array).toJson(QJsonDocument::Indented);
    } else {
        for (const ListedDeclaration& declaration : declarations)
            context.out() << toLine(declaration, years) << Qt::endl;
    }
    return Success;
}

} // namespace vora::cli
