#include "CliContext.h"
#include "Command.h"
#include "DeclarationName.h"
#include "ExitStatus.h"
#include "sheets/RegistrationSheet.h"
#include "sheets/RepresentativeSheet.h"
#include "store/Database.h"
#include "store/DeclarationContext.h"

#include <QHash>

namespace vora::cli {

namespace {

// The column of sheet 02 or 03 that a field name of the command line means, spelled as the
// table spells it; empty when neither sheet edits it. Names are matched without regard to case.
QString columnNamed(const QString& name) {
    for (const QList<SheetEntryField>* fields :
         {&RegistrationSheet::fields(), &RepresentativeSheet::fields()}) {
        for (const SheetEntryField& field : *fields) {
            if (field.column.compare(name, Qt::CaseInsensitive) == 0)
                return field.column;
        }
    }
    return {};
}

// The FIELD=VALUE pairs by column; says what is wrong and gives nothing when a pair is
// malformed, names no field of the sheets or repeats one.
std::optional<QHash<QString, QString>> parseAssignments(CliContext& context, const QStringList& arguments) {
    QHash<QString, QString> values;
    for (const QString& argument : arguments) {
        const qsizetype equals = argument.indexOf(u'=');
        if (equals <= 0) {
            context.complain(QStringLiteral("use CAMPO=VALOR: %1").arg(argument));
            return std::nullopt;
        }
        const QString column = columnNamed(argument.left(equals));
        if (column.isEmpty()) {
            context.complain(
                QStringLiteral("campo desconhecido das fichas 02 e 03: %1").arg(argument.left(equals)));
            return std::nullopt;
        }
        if (values.contains(column)) {
            context.complain(QStringLiteral("campo repetido: %1").arg(column));
            return std::nullopt;
        }
        values.insert(column, argument.mid(equals + 1));
    }
    return values;
}

bool holdsAnyOf(const QHash<QString, QString>& values, const QList<SheetEntryField>& fields) {
    for (const SheetEntryField& field : fields) {
        if (values.contains(field.column))
            return true;
    }
    return false;
}

// Types the given values into a sheet's fields in the window's order, as a user tabbing through
// it would, so that the address UF is settled before its municipality. Every message is shown;
// false at the first value refused.
template <typename Sheet>
bool enterValues(CliContext& context, Sheet& sheet, const QHash<QString, QString>& values) {
    for (const SheetEntryField& field : Sheet::fields()) {
        const auto given = values.constFind(field.column);
        if (given == values.constEnd())
            continue;
        const std::optional<QString> typed = field.acceptTyped(*given);
        if (!typed) {
            context.complain(
                QStringLiteral("valor não aceito pelo campo %1: \"%2\"").arg(field.column, *given));
            return false;
        }
        const FieldVerdict verdict = sheet.enterValue(field.column, *typed);
        if (verdict.message)
            verdict.message->show(context.session().messages());
        if (!verdict.accepted)
            return false;
    }
    return true;
}

} // namespace

int runEdit(CliContext& context, QStringList arguments) {
    if (arguments.size() < 2) {
        context.complain(QStringLiteral("uso: edit DECL CAMPO=VALOR..."));
        return UsageError;
    }
    const QString name = arguments.takeFirst();
    const std::optional<QHash<QString, QString>> values = parseAssignments(context, arguments);
    if (!values)
        return UsageError;
    if (!context.startSession())
        return Failed;
    const std::optional<int> key = findDeclaration(context, name);
    if (!key)
        return Failed;

    Database& database = context.database();
    DeclarationContext& declaration = context.session().declaration().current();
    if (!declaration.loadByKey(database, *key)) {
        context.complain(QStringLiteral("declaração não encontrada: %1").arg(name));
        return Failed;
    }
    // A refused value leaves the declaration as it was, the sheet-03 row included.
    Transaction transaction(database);
    if (holdsAnyOf(*values, RegistrationSheet::fields())) {
        RegistrationSheet registration(database, declaration);
        registration.load();
        if (!enterValues(context, registration, *values))
            return Failed;
        registration.save();
    }
    if (holdsAnyOf(*values, RepresentativeSheet::fields())) {
        RepresentativeSheet representative(database, *key);
        representative.load();
        if (!enterValues(context, representative, *values))
            return Failed;
        representative.save();
    }
    transaction.commit();
    return Success;
}

} // namespace vora::cli
