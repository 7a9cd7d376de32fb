// The storage of a grid sheet: loading its rows into the cell grid and rewriting them.

#include "calc/CalculationDriver.h"
#include "calc/CalculationFailure.h"
#include "calc/SimplesComputation.h"
#include "shell/MessageService.h"
#include "shell/Session.h"
#include "store/DeclarationContext.h"

#include <QSqlRecord>

namespace vora {

namespace {

const QString kBlank = QStringLiteral(" ");

bool isUnstored(const LineDefinition& line) {
    return line.kind() == UnstoredLine || line.kind() == BlankLine;
}

// A stored value as the text of a cell: a number in its shortest Brazilian form, a text as it
// is, nothing for NULL.
QString rawText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const std::optional<Amount> amount = Amount::fromVariant(value);
        return amount ? amount->toText() : value.toString();
    }
    default:
        return value.toString();
    }
}

bool isZero(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed() == QLatin1String("0");
    const std::optional<Amount> amount = Amount::fromVariant(value);
    return amount && amount->isZero();
}

} // namespace

bool CalculationDriver::LoadSheetValues(const QString& sheetCode) {
    if (sheetCode != sheetCode_)
        return false;
    CellGrid::ChangeBatch batch(grid_);
    return runStoreStep([&] {
        readStoredRows(sheetCode);
        carried_.load(declaration().key, sheetCode);
    });
}

// Each stored row goes into the column of its period, so that a missing row leaves its own
// column as a sheet without rows shows it and moves no other month. A table without the
// period's key column fills the columns in the order of its rows.
void CalculationDriver::readStoredRows(const QString& sheetCode) {
    const PeriodColumns& periods = grid_.periods();
    fillValuesOfSheetWithoutRows();
    if (isSimplesSheet())
        simples_->monthState().clear();
    const QString periodKey = table_.periodKeyColumn(periods.isMonthly());
    QSqlQuery rows = table_.selectRows(session_.database(), declaration().key, sheetCode);
    QList<int> fields;
    for (int position = PeriodColumns::FirstColumn; nextRow(rows); ++position) {
        const QSqlRecord record = rows.record();
        if (fields.isEmpty())
            fields = lineFields(record);
        const int column =
            periodKey.isEmpty() ? position : periods.columnOfPeriod(record.value(periodKey).toInt());
        if (periods.isPeriodColumn(column))
            loadRow(record, fields, column);
    }
}

// "0" in every numeric cell, " " in date cells, nothing in lines of kinds 5, 6 and 7.
void CalculationDriver::fillValuesOfSheetWithoutRows() {
    const SheetLines& sheetLines = lines();
    for (int row = 0; row < sheetLines.size(); ++row) {
        const LineDefinition& line = sheetLines.at(row);
        const bool empty = isUnstored(line) || line.kind() == TransportLine;
        const QString text = empty                                ? QString()
                             : prepared_.at(row).display.isDate() ? kBlank
                                                                  : QStringLiteral("0");
        for (int column = PeriodColumns::FirstColumn; column <= grid_.periods().lastColumn(); ++column)
            grid_.setText(row, column, text);
    }
}

// The position in the sheet's rows of the column of each line; -1 for a line not stored there.
QList<int> CalculationDriver::lineFields(const QSqlRecord& row) const {
    const SheetLines& sheetLines = lines();
    QList<int> fields(sheetLines.size(), -1);
    for (int r = 0; r < sheetLines.size(); ++r)
        if (sheetLines.at(r).item != 0)
            fields[r] = row.indexOf(SheetTable::lineColumn(sheetLines.at(r).item));
    return fields;
}

void CalculationDriver::loadRow(const QSqlRecord& row, const QList<int>& fields, int column) {
    const SheetLines& sheetLines = lines();
    const PeriodColumns& periods = grid_.periods();
    if (isSimplesSheet())
        simples_->monthState().loadRow(row.value(QStringLiteral("In_Mes")).toInt(), row);
    const bool withinPeriod = periods.endMonth() - periods.startMonth() + 3 > column;
    for (int r = 0; r < sheetLines.size(); ++r) {
        const LineDefinition& line = sheetLines.at(r);
        if (line.item == 0 || isUnstored(line) || line.kind() == TransportLine) {
            grid_.setText(r, column, QString());
            continue;
        }
        const DisplayMask& mask = prepared_.at(r).display;
        const QVariant stored = fields.at(r) < 0 ? QVariant() : row.value(fields.at(r));
        if (mask.isPercent() || mask.isDate())
            grid_.setText(r, column, mask.isCharacter() && isZero(stored) ? kBlank : rawText(stored));
        else if (withinPeriod)
            grid_.setText(r, column, mask.format(QStringView(rawText(stored))));
    }
}

CalculationDriver::SaveResult CalculationDriver::SaveSheetValues(const QString& sheetCode) {
    // A database opened for viewing only: nothing on screen can differ from what is stored.
    if (session_.messages().isMessageOnScreen() || !sheetLoaded_ || sheetCode != sheetCode_ ||
        sheetCode.isEmpty() || session_.database().isReadOnly())
        return SaveResult::Skipped;
    try {
        return runStoreStep([&] { writeSheetRows(sheetCode); }) ? SaveResult::Saved : SaveResult::Failed;
    } catch (const CalculationFailure& failure) {
        report(failure.description);
        return SaveResult::Failed;
    }
}

// The sheet's rows and its carried values, in one transaction: all of them or none.
void CalculationDriver::writeSheetRows(const QString& sheetCode) {
    Transaction transaction(session_.database());
    table_.deleteRows(session_.database(), declaration().key, sheetCode);
    for (int column = PeriodColumns::FirstColumn; column <= grid_.periods().lastColumn(); ++column)
        storeRow(column);
    carried_.save(declaration().key, sheetCode);
    transaction.commit();
}

void CalculationDriver::storeRow(int column) {
    const SheetLines& sheetLines = lines();
    const PeriodColumns& periods = grid_.periods();
    SheetTable::RowKey key;
    key.declaration = declaration().key;
    key.sheetCode = sheetCode_;
    key.quarter = periods.periodKind() == QLatin1String("A") ? 4 : periods.quarterOfColumn(column);
    key.month = periods.monthOfColumn(column);
    key.group = 1;

    QStringList columns;
    QVariantList values;
    if (isSimplesSheet()) {
        simples_->forgetRememberedColumn();
        refreshMonthIndicators(column, false);
        for (const QString& name : SimplesMonthState::columnNames(sheetCode_)) {
            const QString tableColumn = table_.columnNamed(name);
            if (tableColumn.isEmpty())
                continue;
            columns.append(tableColumn);
            values.append(simples_->monthState().columnValue(key.month, name));
        }
    }
    for (int row = 0; row < sheetLines.size(); ++row) {
        const LineDefinition& line = sheetLines.at(row);
        if (line.item == 0 || isUnstored(line))
            continue;
        const QString tableColumn = table_.columnNamed(SheetTable::lineColumn(line.item));
        if (tableColumn.isEmpty() || columns.contains(tableColumn))
            continue;
        columns.append(tableColumn);
        values.append(storedValueOf(row, column, tableColumn));
    }
    table_.insertRow(session_.database(), key, columns, values);
}

// The cell as its column stores it: formatted with the compact format for percentage and date
// lines; an empty value, or one led by ".", is 0 in a numeric column; numbers are stored as
// numbers, texts trimmed.
QVariant CalculationDriver::storedValueOf(int row, int column, const QString& tableColumn) const {
    const PreparedLine& line = prepared_.at(row);
    QString text = grid_.text(row, column);
    if (line.display.isPercent() || line.display.isDate())
        text = line.compact.format(QStringView(text));
    text = text.trimmed();
    if (table_.isTextColumn(tableColumn))
        return text;
    if (text.isEmpty() || text.startsWith(QLatin1Char('.')))
        return 0.0;
    const std::optional<Amount> amount = Amount::parse(text);
    if (!amount)
        throw CalculationFailure{FormulaEvaluator::NotANumberText};
    return amount->toDouble();
}

} // namespace vora
