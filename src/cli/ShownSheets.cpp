/*
 * Builds what `show` prints for each sheet of the open declaration. shownSheets walks the
 * session's sheet list, and shownSheet sends each code to one of three builders by its kind. Grid
 * sheets are read straight from their table, with the stored lines taken from the dictionary.
 * Sheets 02 and 03 are read as one bound record, and list sheets through an opened
 * ListSheetEditor. Each builder returns the sheet's code, its JSON for other software and its
 * readable text.
 */
#include "ShownSheets.h"

#include "CliContext.h"
#include "calc/CalculationDriver.h"
#include "calc/DisplayMask.h"
#include "calc/SheetTable.h"
#include "sheets/BoundRecord.h"
#include "sheets/ListSheets.h"
#include "sheets/RegistrationCodes.h"
#include "sheets/RegistrationSheet.h"
#include "sheets/RepresentativeSheet.h"
#include "sheets/SheetProfile.h"
#include "store/CodeDescriptions.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlRecord>
#include <QTextStream>

namespace vora::cli {

namespace {

// The code is trimmed, since sheet-list codes may carry padding.
QString headingOf(const SheetListEntry& entry) {
    return QStringLiteral("Ficha %1 - %2").arg(entry.code.trimmed(), entry.description);
}

// The stored values of one grid sheet: per period ("1" to "12", "0" for the annual sheet),
// per item in two digits, the stored value.
struct StoredSheet {
    QString code;
    QString description;
    QList<LineDefinition> lines; // the stored lines, in line order
    QStringList periods;         // in the order of the rows
    // Keyed first by period string, then by item number.
    QHash<QString, QHash<int, QVariant>> values;
};

// Pads to two digits: 7 gives "07", and 12 stays "12".
QString itemKey(int item) {
    return QStringLiteral("%1").arg(item, 2, 10, QLatin1Char('0'));
}

// Lines with item 0, unstored lines and blank lines have no stored column and are left out.
bool isStoredLine(const LineDefinition& line) {
    return line.item != 0 && line.kind() != UnstoredLine && line.kind() != BlankLine;
}

// An invalid, null or blank value gives a default Amount rather than nothing, so it is still
// formatted by the numeric path. An unreadable value yields whatever fromVariant returns, and if
// that is nothing the callers fall back to the text.
std::optional<Amount> storedAmount(const QVariant& value) {
    if (!value.isValid() || value.isNull() || value.toString().trimmed().isEmpty())
        return Amount();
    return Amount::fromVariant(value);
}

// "-1234.56": the line's decimals, "." before them, no grouping; a text line as stored.
QString canonicalValue(const LineDefinition& line, const QVariant& value) {
    // Only the first group's mask and decimals are used. Any ',' from toString becomes '.', so the
    // result has the same form whatever separator is used.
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
    // Non-numeric masks are applied to the trimmed text, and the result is trimmed again.
    return value.isNull() ? QString() : mask.format(QStringView(value.toString().trimmed())).trimmed();
}

StoredSheet readSheet(CliContext& context, const SheetListEntry& entry) {
    Session& session = context.session();
    StoredSheet sheet{entry.code.trimmed(), entry.description, {}, {}, {}};
    // The lines as the screen presents them under the declaration's profile; only lines with a
    // stored column are kept.
    const SheetLines& lines =
        session.dictionary().LoadSheetLines(sheet.code, Dictionary::ScreenPresentation,
                                            SheetProfile::fromContext(session.declaration().current()));
    for (const LineDefinition& line : lines.lines())
        if (isStoredLine(line))
            sheet.lines.append(line);
    const SheetTable table(session.database(), entry.table);
    // For monthly sheets the period is the In_Mes number as text; every other sheet stores its
    // rows under "0".
    const bool monthly = entry.periodicity.trimmed() == QLatin1String("M");
    QSqlQuery rows = table.selectRows(session.database(), session.declaration().current().key, sheet.code);
    while (nextRow(rows)) {
        const QSqlRecord record = rows.record();
        const QString period =
            monthly ? QString::number(record.value(QStringLiteral("In_Mes")).toInt()) : QStringLiteral("0");
        sheet.periods.append(period);
        QHash<int, QVariant>& values = sheet.values[period];
        // Each item's value is read from the column SheetTable names for it.
        for (const LineDefinition& line : sheet.lines)
            values.insert(line.item, record.value(SheetTable::lineColumn(line.item)));
    }
    return sheet;
}

ShownSheet shownGridSheet(CliContext& context, const SheetListEntry& entry) {
    const StoredSheet sheet = readSheet(context, entry);
    QJsonObject periods;
    for (const QString& period : sheet.periods) {
        QJsonObject items;
        for (const LineDefinition& line : sheet.lines)
            items.insert(itemKey(line.item), canonicalValue(line, sheet.values[period].value(line.item)));
        periods.insert(period, items);
    }
    QStringList heading{QStringLiteral("Item"), QStringLiteral("Descrição")};
    // Period "0" is headed "Valor"; a month is headed by its trimmed name, indexed by the period
    // number.
    for (const QString& period : sheet.periods)
        heading.append(period == QLatin1String("0") ? QStringLiteral("Valor")
                                                    : PeriodColumns::monthNames()[period.toInt()].trimmed());
    QStringList text{headingOf(entry), heading.join(u'\t')};
    for (const LineDefinition& line : sheet.lines) {
        QStringList cells{itemKey(line.item), line.caption};
        for (const QString& period : sheet.periods)
            cells.append(shownValue(line, sheet.values[period].value(line.item)));
        text.append(cells.join(u'\t'));
    }
    // The JSON maps each period to its items, with canonical values.
    return {sheet.code, periods, text.join(u'\n')};
}

// The name a coded field of sheet 02 stands for, as the window shows it beside the code;
// empty for other fields and unknown codes.
QString nameOfCode(const Database& database, const QString& column, const QString& value) {
    const RegistrationCodes codes(database);
    if (column == RegistrationSheet::LegalNature)
        return codes.Busca_Natureza_Juridica(value).value_or(QString());
    if (column == RegistrationSheet::Activity)
        return codes.Busca_Atividade(value).value_or(QString());
    // A municipality name is looked up only for a non-empty code. The other two lookups give an
    // empty name when the code is not found.
    if (column == RegistrationSheet::Municipality && !value.isEmpty())
        return CodeDescriptions(database).Busca_Descricao(QStringLiteral("CB_MUNICIPIO"),
                                                          QStringLiteral("No_Municipio"),
                                                          QStringLiteral("Co_Municipio"), value);
    return {};
}

// Sheets 02 and 03: their columns as stored, and one line per field with its caption (under
// its group's) and the value as the field shows it, with the name of a code.
ShownSheet shownRecordSheet(CliContext& context, const SheetListEntry& entry, const QString& table,
                            const QList<SheetEntryField>& fields) {
    // Loads just the columns of the given fields for the current declaration's key.
    BoundRecord record(table, columnsOf(fields));
    record.load(context.database(), context.session().declaration().current().key);
    QJsonObject columns;
    QStringList text{headingOf(entry)};
    for (const SheetEntryField& field : fields) {
        const QString value = record.value(field.column);
        columns.insert(field.column, value);
        const QString caption =
            field.group.isEmpty() ? field.caption : QStringLiteral("%1 - %2").arg(field.group, field.caption);
        // The field's display form, followed by " - " and the code's name when there is one.
        QString shown = field.display(value);
        if (const QString name = nameOfCode(context.database(), field.column, value); !name.isEmpty())
            shown += QStringLiteral(" - ") + name;
        text.append(QStringLiteral("%1: %2").arg(caption, shown));
    }
    return {entry.code.trimmed(), columns, text.join(u'\n')};
}

// A list sheet: its rows for other software, and the list as the window shows it under its
// column captions, with the total line when the sheet has one.
ShownSheet shownListSheet(const SheetListEntry& entry, ListSheetEditor& sheet) {
    // Opening loads the rows before they are counted and read.
    sheet.open();
    QJsonArray rows;
    QStringList captions;
    const QList<ListColumn> columns = sheet.listColumns();
    for (const ListColumn& column : columns)
        captions.append(column.caption);
    QStringList text{headingOf(entry), captions.join(u'\t')};
    for (int i = 0; i < sheet.rowCount(); ++i) {
        rows.append(QJsonObject::fromVariantMap(sheet.canonicalRow(i)));
        QStringList cells;
        for (const ListColumn& column : columns)
            cells.append(sheet.cellText(i, column.column));
        text.append(cells.join(u'\t'));
    }
    // The total line is added only when the sheet gives non-empty text for it.
    if (!sheet.totalText().isEmpty())
        text.append(sheet.totalText());
    return {entry.code.trimmed(), rows, text.join(u'\n')};
}

// Grid codes are tried first, then 02 and 03, then the list sheets. Any other code, or a list
// sheet whose context or editor cannot be made, yields nothing and is skipped.
std::optional<ShownSheet> shownSheet(CliContext& context, const SheetListEntry& entry) {
    const QString code = entry.code.trimmed();
    if (CalculationDriver::isGridSheet(code))
        return shownGridSheet(context, entry);
    if (code == RegistrationSheet::Code)
        return shownRecordSheet(context, entry, RegistrationSheet::Table, RegistrationSheet::fields());
    if (code == RepresentativeSheet::Code)
        return shownRecordSheet(context, entry, RepresentativeSheet::Table, RepresentativeSheet::fields());
    if (!listSheetCodes().contains(code))
        return std::nullopt;
    const std::optional<ListSheetContext> declaration =
        ListSheetContext::load(context.database(), context.session().declaration().current().key);
    if (!declaration)
        return std::nullopt;
    // Each list sheet gets its own editor, destroyed when this function returns.
    const std::unique_ptr<ListSheetEditor> sheet = createListSheet(code, context.database(), *declaration);
    if (!sheet)
        return std::nullopt;
    return shownListSheet(entry, *sheet);
}

} // namespace

// Stops at the first entry with a blank code, so entries after it are never shown.
QList<ShownSheet> shownSheets(CliContext& context) {
    QList<ShownSheet> sheets;
    for (const SheetListEntry& entry : context.session().sheetList()) {
        if (entry.code.trimmed().isEmpty())
            break;
        if (std::optional<ShownSheet> sheet = shownSheet(context, entry))
            sheets.append(std::move(*sheet));
    }
    return sheets;
}

} // namespace vora::cli
