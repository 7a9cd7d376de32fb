#include "CliContext.h"
#include "Command.h"
#include "ExitStatus.h"
#include "OpenDeclaration.h"
#include "calc/CalculationDriver.h"
#include "calc/DisplayMask.h"
#include "calc/SheetTable.h"
#include "sheets/SheetProfile.h"
#include "shell/Masks.h"
#include "store/DeclarationList.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlRecord>

namespace vora::cli {

namespace {

// The stored values of one grid sheet: per period ("1" to "12", "0" for the annual sheet),
// per item in two digits, the stored value.
struct StoredSheet {
    QString code;
    QString description;
    QList<LineDefinition> lines; // the stored lines, in line order
    QStringList periods;         // in the order of the rows
    QHash<QString, QHash<int, QVariant>> values;
};

QString itemKey(int item) {
    return QStringLiteral("%1").arg(item, 2, 10, QLatin1Char('0'));
}

bool isStoredLine(const LineDefinition& line) {
    return line.item != 0 && line.kind() != UnstoredLine && line.kind() != BlankLine;
}

std::optional<Amount> storedAmount(const QVariant& value) {
    if (!value.isValid() || value.isNull() || value.toString().trimmed().isEmpty())
        return Amount();
    return Amount::fromVariant(value);
}

// "-1234.56": the line's decimals, "." before them, no grouping; a text line as stored.
QString canonicalValue(const LineDefinition& line, const QVariant& value) {
    if (DisplayMask(line.groups[0].displayMask).isNumeric()) {
        if (const std::optional<Amount> amount = storedAmount(value))
            return amount->toString(line.groups[0].decimals, false)
                .replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return value.isNull() ? QString() : value.toString().trimmed();
}

// The value as the sheet shows it: formatted with the line's display mask.
QString shownValue(const LineDefinition& line, const QVariant& value) {
    const DisplayMask mask(line.groups[0].displayMask);
    if (mask.isNumeric()) {
        if (const std::optional<Amount> amount = storedAmount(value))
            return mask.format(*amount);
    }
    return value.isNull() ? QString() : mask.format(QStringView(value.toString().trimmed())).trimmed();
}

StoredSheet readSheet(CliContext& context, const SheetListEntry& entry) {
    Session& session = context.session();
    StoredSheet sheet{entry.code.trimmed(), entry.description, {}, {}, {}};
    const SheetLines& lines =
        session.dictionary().LoadSheetLines(sheet.code, Dictionary::ScreenPresentation,
                                            SheetProfile::fromContext(session.declaration().current()));
    for (const LineDefinition& line : lines.lines())
        if (isStoredLine(line))
            sheet.lines.append(line);
    const SheetTable table(session.database(), entry.table);
    const bool monthly = entry.periodicity.trimmed() == QLatin1String("M");
    QSqlQuery rows = table.selectRows(session.database(), session.declaration().current().key, sheet.code);
    while (rows.next()) {
        const QSqlRecord record = rows.record();
        const QString period =
            monthly ? QString::number(record.value(QStringLiteral("In_Mes")).toInt()) : QStringLiteral("0");
        sheet.periods.append(period);
        QHash<int, QVariant>& values = sheet.values[period];
        for (const LineDefinition& line : sheet.lines)
            values.insert(line.item, record.value(SheetTable::lineColumn(line.item)));
    }
    return sheet;
}

QList<StoredSheet> readGridSheets(CliContext& context) {
    QList<StoredSheet> sheets;
    for (const SheetListEntry& entry : context.session().sheetList()) {
        if (entry.code.trimmed().isEmpty())
            break;
        if (CalculationDriver::isGridSheet(entry.code.trimmed()))
            sheets.append(readSheet(context, entry));
    }
    return sheets;
}

std::optional<ListedDeclaration> listed(CliContext& context, int key) {
    for (const ListedDeclaration& declaration : listableDeclarations(context.database()))
        if (declaration.key == key)
            return declaration;
    return std::nullopt;
}

QJsonObject profileOf(CliContext& context, int key) {
    QSqlQuery row =
        context.database().query(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), {key});
    QJsonObject profile;
    if (!row.next())
        return profile;
    const QSqlRecord record = row.record();
    for (int i = 0; i < record.count(); ++i)
        profile.insert(record.fieldName(i), QJsonValue::fromVariant(record.value(i)));
    return profile;
}

QJsonObject sheetsJson(const QList<StoredSheet>& sheets) {
    QJsonObject all;
    for (const StoredSheet& sheet : sheets) {
        QJsonObject periods;
        for (const QString& period : sheet.periods) {
            QJsonObject items;
            for (const LineDefinition& line : sheet.lines)
                items.insert(itemKey(line.item), canonicalValue(line, sheet.values[period].value(line.item)));
            periods.insert(period, items);
        }
        all.insert(sheet.code, periods);
    }
    return all;
}

void printSheet(QTextStream& out, const StoredSheet& sheet) {
    out << '\n' << QStringLiteral("Ficha %1 - %2").arg(sheet.code, sheet.description) << '\n';
    QStringList heading{QStringLiteral("Item"), QStringLiteral("Descrição")};
    for (const QString& period : sheet.periods)
        heading.append(period == QLatin1String("0") ? QStringLiteral("Valor")
                                                    : PeriodColumns::monthNames()[period.toInt()].trimmed());
    out << heading.join(u'\t') << '\n';
    for (const LineDefinition& line : sheet.lines) {
        QStringList cells{itemKey(line.item), line.caption};
        for (const QString& period : sheet.periods)
            cells.append(shownValue(line, sheet.values[period].value(line.item)));
        out << cells.join(u'\t') << '\n';
    }
}

} // namespace

// The declaration: its identification, then its grid sheets as stored.
int runShow(CliContext& context, QStringList arguments) {
    const bool json = takeFlag(arguments, QStringLiteral("--json"));
    if (arguments.size() != 1) {
        context.complain(QStringLiteral("uso: show DECL [--json]"));
        return UsageError;
    }
    const std::optional<int> key = openDeclaration(context, arguments.constFirst());
    if (!key)
        return Failed;
    try {
        const std::optional<ListedDeclaration> declaration = listed(context, *key);
        if (!declaration)
            return Failed;
        const DeclarationYears& years = context.session().years();
        const QList<StoredSheet> sheets = readGridSheets(context);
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
        for (const StoredSheet& sheet : sheets)
            printSheet(out, sheet);
        out.flush();
    } catch (const DatabaseError& error) {
        context.complain(error.sqlError().text());
        return Failed;
    }
    return Success;
}

} // namespace vora::cli
