#include "store/SheetRows.h"

#include "store/Database.h"
#include "store/DeclarationContext.h"
#include "store/Indicator.h"
#include "store/SheetTables.h"

#include <QSqlRecord>

namespace vora {

namespace {

const QString KeyColumn = QStringLiteral("In_Declaracao");

int monthNumber(const QString& text) {
    return text.trimmed().toInt();
}

// Position of a column in a table's column list, matched without regard to case; -1 if absent.
int positionOf(const QStringList& columns, const QString& name) {
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString placeholders(int count) {
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QLatin1Char(','));
}

QString insertStatement(const QString& table, const QStringList& columns) {
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QLatin1Char(',')), placeholders(int(columns.size())));
}

bool isMonthlyGridSheet(const QString& code) {
    return code == QLatin1String("04A") || code == QLatin1String("04B") || code == QLatin1String("10");
}

} // namespace

SheetRows::SheetRows(const Database& database)
    : database_(database) {}

void SheetRows::createForNewDeclaration(const DeclarationContext& declaration,
                                        const SheetList& sheets) const {
    for (const SheetListEntry& sheet : sheets) {
        if (sheet.code.trimmed().isEmpty())
            break;
        const QString periodicity = sheet.periodicity.trimmed();
        if (periodicity == QLatin1String("T") || periodicity == QLatin1String("A") ||
            periodicity == QLatin1String("TA")) {
            insertQuarterlyRow(declaration.key);
        } else if (periodicity == QLatin1String("M")) {
            for (int month = 1; month <= 12; ++month)
                if (declaration.isMonthInPeriod(month))
                    insertEmptyMonthRow(declaration, sheet, month, 1);
        }
    }
}

void SheetRows::copyToNewKey(int oldKey, const DeclarationContext& newDeclaration,
                             const SheetList& sheets) const {
    for (const SheetListEntry& sheet : sheets) {
        const QString code = sheet.code.trimmed();
        if (code.isEmpty())
            break;
        if (isMonthlyGridSheet(code)) {
            copyMonthlySheet(oldKey, newDeclaration, sheet);
        } else if (code == QLatin1String("07")) {
            copyQuarterlyRows(oldKey, newDeclaration.key);
        } else if (const int rowIdentifierPosition = SheetTables::rowIdentifierPosition(code);
                   rowIdentifierPosition >= 0) {
            copyListRows(oldKey, newDeclaration.key, SheetTables::tableOf(code), rowIdentifierPosition);
        }
    }
}

int SheetRows::gridColumnCount(int maxColumns) {
    switch (maxColumns) {
    case 2:
    case 5:
    case 13:
    case 14:
        return 1;
    case 3:
    case 9:
        return 2;
    case 4:
    case 37:
        return 3;
    default:
        return 0;
    }
}

SheetRows::MonthIndicators SheetRows::monthIndicators(const DeclarationContext& profile, int month) {
    MonthIndicators indicators;
    indicators.ipi = isOn(profile.ipi.text());
    const bool icms = isOn(profile.icms.text());
    const bool iss = isOn(profile.iss.text());
    const bool stateAgreement = isOn(profile.stateAgreement.text());
    const bool municipalAgreement = isOn(profile.municipalAgreement.text());
    if (icms && iss) {
        const bool inForce = (stateAgreement || municipalAgreement) &&
                             month >= FirstAgreementMonth(profile.stateAgreement.text(),
                                                          profile.stateAgreementStartMonth.text(),
                                                          profile.municipalAgreement.text(),
                                                          profile.municipalAgreementStartMonth.text());
        indicators.icms = inForce;
        indicators.iss = inForce;
    } else if (icms) {
        indicators.icms = stateAgreement && month >= monthNumber(profile.stateAgreementStartMonth.text());
    } else if (iss) {
        indicators.iss =
            municipalAgreement && month >= monthNumber(profile.municipalAgreementStartMonth.text());
    }
    return indicators;
}

int SheetRows::FirstAgreementMonth(const QString& stateIndicator, const QString& stateStartMonth,
                                   const QString& municipalIndicator, const QString& municipalStartMonth) {
    const int stateMonth = monthNumber(stateStartMonth);
    const int municipalMonth = monthNumber(municipalStartMonth);
    if (isOn(stateIndicator) && (!isOn(municipalIndicator) || stateMonth <= municipalMonth))
        return stateMonth;
    return municipalMonth;
}

void SheetRows::insertQuarterlyRow(int declarationKey) const {
    database_.insertIgnoringDuplicate(
        QStringLiteral("INSERT INTO DADOS_SIMPLES (In_Declaracao, In_Trimestre, In_Coluna) VALUES (?, ?, ?)"),
        {declarationKey, 4, 1});
}

void SheetRows::insertEmptyMonthRow(const DeclarationContext& declaration, const SheetListEntry& sheet,
                                    int month, int column) const {
    const MonthIndicators indicators = monthIndicators(declaration, month);
    QStringList names;
    QVariantList values;
    for (const QString& name : keyColumns(sheet.table)) {
        const QString lower = name.toLower();
        QVariant value;
        if (lower == QLatin1String("in_declaracao"))
            value = declaration.key;
        else if (lower == QLatin1String("in_ficha"))
            value = sheet.code.trimmed();
        else if (lower == QLatin1String("in_mes"))
            value = month;
        else if (lower == QLatin1String("in_coluna"))
            value = column;
        else if (lower == QLatin1String("in_ipi"))
            value = indicator(indicators.ipi);
        else if (lower == QLatin1String("in_icms"))
            value = indicator(indicators.icms);
        else if (lower == QLatin1String("in_iss"))
            value = indicator(indicators.iss);
        else
            continue;
        names.append(name);
        values.append(value);
    }
    database_.insertIgnoringDuplicate(insertStatement(sheet.table, names), values);
}

void SheetRows::copyMonthlySheet(int oldKey, const DeclarationContext& newDeclaration,
                                 const SheetListEntry& sheet) const {
    const int columnCount = gridColumnCount(sheet.maxColumns);
    const QStringList tableColumns = database_.columns(sheet.table);
    const bool hasSheet = positionOf(tableColumns, QStringLiteral("In_Ficha")) >= 0;
    const bool hasMonth = positionOf(tableColumns, QStringLiteral("In_Mes")) >= 0;
    const bool hasColumn = positionOf(tableColumns, QStringLiteral("In_Coluna")) >= 0;
    for (int month = newDeclaration.periodStartMonth(); month <= newDeclaration.periodEndMonth(); ++month) {
        for (int column = 1; column <= columnCount; ++column) {
            QStringList conditionColumns{KeyColumn};
            QVariantList conditionValues{oldKey};
            if (hasSheet) {
                conditionColumns.append(QStringLiteral("In_Ficha"));
                conditionValues.append(sheet.code.trimmed());
            }
            if (hasMonth) {
                conditionColumns.append(QStringLiteral("In_Mes"));
                conditionValues.append(month);
            }
            if (hasColumn) {
                conditionColumns.append(QStringLiteral("In_Coluna"));
                conditionValues.append(column);
            }
            if (copyRows(sheet.table, conditionColumns, conditionValues, newDeclaration.key) == 0)
                insertEmptyMonthRow(newDeclaration, sheet, month, column);
        }
    }
}

void SheetRows::copyListRows(int oldKey, int newKey, const QString& table, int rowIdentifierPosition) const {
    copyRows(table, {KeyColumn}, {oldKey}, newKey, rowIdentifierPosition);
}

void SheetRows::copyQuarterlyRows(int oldKey, int newKey) const {
    if (copyRows(SheetTables::tableOf(QStringLiteral("07")), {KeyColumn}, {oldKey}, newKey) == 0)
        insertQuarterlyRow(newKey);
}

// Adds every row of a table that meets the conditions again under the new key, all other
// columns copied except the one at the skipped position (a row identifier the store assigns).
// Returns how many rows were found.
int SheetRows::copyRows(const QString& table, const QStringList& conditionColumns,
                        const QVariantList& conditionValues, int newKey, int skippedPosition) const {
    QStringList conditions;
    for (const QString& column : conditionColumns)
        conditions.append(column + QStringLiteral(" = ?"));
    QSqlQuery query = database_.query(
        QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, conditions.join(QStringLiteral(" AND "))),
        conditionValues);
    QList<QSqlRecord> rows;
    while (nextRow(query))
        rows.append(query.record());
    if (rows.isEmpty())
        return 0;

    const QSqlRecord& shape = rows.first();
    const int keyPosition = shape.indexOf(KeyColumn);
    QStringList names;
    for (int i = 0; i < shape.count(); ++i)
        if (i != skippedPosition)
            names.append(shape.fieldName(i));
    const QString insert = insertStatement(table, names);
    for (const QSqlRecord& row : rows) {
        QVariantList values;
        for (int i = 0; i < row.count(); ++i)
            if (i != skippedPosition)
                values.append(i == keyPosition ? QVariant(newKey) : row.value(i));
        database_.insertIgnoringDuplicate(insert, values);
    }
    return int(rows.size());
}

// The columns of a sheet table in front of its first Linha_ column.
QStringList SheetRows::keyColumns(const QString& table) const {
    QStringList keys;
    for (const QString& column : database_.columns(table)) {
        if (column.startsWith(QLatin1String("Linha_"), Qt::CaseInsensitive))
            break;
        keys.append(column);
    }
    return keys;
}

} // namespace vora
