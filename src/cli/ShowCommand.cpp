/*
 * Implements the `show` command for one declaration. It opens the declaration, finds its entry
 * among the listable declarations and gathers every shown sheet. With --json it writes one
 * indented document holding the identification, the stored profile row and each sheet's JSON keyed
 * by code. Otherwise it prints labelled identification lines, then each sheet's text.
 */
#include "CliContext.h"
#include "Command.h"
#include "ExitStatus.h"
#include "OpenDeclaration.h"
#include "ShownSheets.h"
#include "shell/Masks.h"
#include "store/DeclarationList.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlRecord>
#include <QTextStream>

namespace vora::cli {

namespace {

// A linear search of the listable declarations. A key that is not listed gives nullopt, and
// runShow then fails without a message of its own.
std::optional<ListedDeclaration> listed(CliContext& context, int key) {
    for (const ListedDeclaration& declaration : listableDeclarations(context.database()))
        if (declaration.key == key)
            return declaration;
    return std::nullopt;
}

// Every column of the declaration's row, under its field name and converted from its variant. When
// no row is found the object stays empty.
QJsonObject profileOf(CliContext& context, int key) {
    QSqlQuery row =
        context.database().query(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), {key});
    QJsonObject profile;
    if (!nextRow(row))
        return profile;
    const QSqlRecord record = row.record();
    for (int i = 0; i < record.count(); ++i)
        profile.insert(record.fieldName(i), QJsonValue::fromVariant(record.value(i)));
    return profile;
}

// Keyed by sheet code. QJsonObject::insert replaces, so a repeated code keeps the last sheet.
QJsonObject sheetsJson(const QList<ShownSheet>& sheets) {
    QJsonObject all;
    for (const ShownSheet& sheet : sheets)
        all.insert(sheet.code, sheet.json);
    return all;
}

} // namespace

// The declaration: its identification, then its sheets as stored.
int runShow(CliContext& context, QStringList arguments) {
    // The flag is removed before counting, so exactly one positional argument, the declaration,
    // must remain.
    const bool json = takeFlag(arguments, QStringLiteral("--json"));
    if (arguments.size() != 1) {
        context.complain(QStringLiteral("uso: show DECL [--json]"));
        return UsageError;
    }
    const std::optional<int> key = openDeclaration(context, arguments.constFirst());
    if (!key)
        return Failed;
    const std::optional<ListedDeclaration> declaration = listed(context, *key);
    if (!declaration)
        return Failed;
    const DeclarationYears& years = context.session().years();
    const QList<ShownSheet> sheets = shownSheets(context);
    if (json) {
        const QJsonObject document{{"id", *key},
                                   {"cnpj", declaration->cnpj},
                                   {"year", declaration->year(years)},
                                   {"type", declaration->typeName()},
                                   {"profile", profileOf(context, *key)},
                                   {"sheets", sheetsJson(sheets)}};
        context.out() << QJsonDocument(document).toJson(QJsonDocument::Indented);
        return Success;
    }
    // The period is taken from the session's current declaration, and both dates are trimmed
    // before masking.
    const DeclarationContext& current = context.session().declaration().current();
    QTextStream& out = context.out();
    out << QStringLiteral("Declaração: %1").arg(*key) << '\n'
        << QStringLiteral("CNPJ: %1").arg(declaration->maskedCnpj()) << '\n'
        << QStringLiteral("Nome: %1").arg(declaration->name) << '\n'
        << QStringLiteral("Ano: %1").arg(declaration->year(years)) << '\n'
        << QStringLiteral("Tipo: %1").arg(declaration->typeName()) << '\n'
        << QStringLiteral("Evento: %1").arg(declaration->eventName()) << '\n'
        << QStringLiteral("Período: %1 a %2")
               .arg(maskDate(current.periodStart.trimmed()), maskDate(current.periodEnd.trimmed()))
        << '\n';
    // A blank line separates each sheet's text from what comes before it.
    for (const ShownSheet& sheet : sheets)
        out << '\n' << sheet.text << '\n';
    out.flush();
    return Success;
}

} // namespace vora::cli
