// The transport and formula passes of the calculation driver, and the range check.

#include "calc/CalculationDriver.h"
#include "calc/CalculationFailure.h"
#include "calc/SimplesComputation.h"
#include "shell/Session.h"
#include "store/DeclarationContext.h"

namespace vora {

namespace {

constexpr int FirstValueGroup = 1;

Amount amountOf(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return Amount();
    const std::optional<Amount> amount = Amount::fromVariant(value);
    if (!amount)
        throw CalculationFailure{FormulaEvaluator::NotANumberText};
    return *amount;
}

bool isBlank(const QVariant& value) {
    return !value.isValid() || value.isNull() || value.toString().trimmed().isEmpty();
}

} // namespace

bool CalculationDriver::RunTransports(const QString& sheetCode) {
    if (sheetCode != sheetCode_)
        return false;
    CellGrid::ChangeBatch batch(grid_);
    try {
        return runStoreStep([&] { runTransportPass(); });
    } catch (const CalculationFailure& failure) {
        report(failure.description);
        return false;
    }
}

void CalculationDriver::runTransportPass() {
    const SheetLines& sheetLines = lines();
    const PeriodColumns& periods = grid_.periods();
    for (const int row : sheetLines.transportLines()) {
        if (prepared_.at(row).transport.kind == TransportReference::Kind::None)
            continue;
        const LineDefinition& line = sheetLines.at(row);
        for (int column = PeriodColumns::FirstColumn; column <= periods.lastColumn(); ++column) {
            const int period = periods.periodOfColumn(column);
            if (period == 0)
                continue;
            const QString text = EvaluateTransport(row, FirstValueGroup, period, line.item).toText();
            if (line.kind() == TransportLine) {
                grid_.setText(row, column, text);
            } else if (calculationMode_) {
                carried_.write(line.item, period, FirstValueGroup, text);
            } else if (FormulaEvaluator::TextToAmount(text) !=
                       FormulaEvaluator::TextToAmount(carried_.read(line.item, period, FirstValueGroup))) {
                grid_.setText(row, column, text);
                carried_.write(line.item, period, FirstValueGroup, text);
            }
        }
    }
}

Amount CalculationDriver::EvaluateTransport(int row, int /*valueGroup*/, int period, int item) {
    const PreparedLine& line = prepared_.at(row);
    Amount result;
    switch (line.transport.kind) {
    case TransportReference::Kind::None:
        return Amount();
    case TransportReference::Kind::BuiltIn:
        result = builtInTransport(line.transport.builtInName, item);
        break;
    case TransportReference::Kind::StoredLine:
        result = ReadStoredLine(line.transport, period);
        break;
    }
    if (!isInRange(result))
        result = Amount();
    return FormulaEvaluator::roundToCompactFormat(result, line.compactFormat).value_or(result);
}

// "#F07": item 5 the partners' profits and income (never negative), item 9 the variation of
// the foreign assets; any other item or name 0.
Amount CalculationDriver::builtInTransport(const QString& name, int item) {
    if (name != QLatin1String("F07"))
        return Amount();
    const int key = declaration().key;
    if (item == 5) {
        const Amount sum = amountOf(session_.database().scalar(
            QStringLiteral("SELECT SUM(Va_Lucro + Va_Rendimentos) FROM DIRIGENTES_SOCIOS_TITULAR "
                           "WHERE In_Declaracao = ?"),
            {key}));
        return sum.isNegative() ? Amount() : sum;
    }
    if (item == 9) {
        return amountOf(session_.database().scalar(
            QStringLiteral("SELECT SUM(Va_AnoCalendario) - SUM(Va_AnoAnterior) FROM PJ_BENS_EXTERIOR "
                           "WHERE In_Declaracao = ?"),
            {key}));
    }
    return Amount();
}

Amount CalculationDriver::ReadStoredLine(const TransportReference& reference, int period) {
    const QString table =
        session_.dictionary().FindSheetField(reference.sourceSheet, SheetTableField).toString();
    if (table.isEmpty())
        return Amount();
    const SheetTable& source = tableNamed(table);
    const QString column = source.columnNamed(SheetTable::lineColumn(reference.sourceItem));
    if (column.isEmpty())
        return Amount();
    SheetTable::RowKey key;
    key.declaration = declaration().key;
    key.sheetCode = reference.sourceSheet;
    key.group = reference.sourceGroup;
    const QVariant stored = source.storedValue(session_.database(), key, period, column);
    return isBlank(stored) ? Amount() : amountOf(stored);
}

int CalculationDriver::RunFormulas(const QString& sheetCode, int column) {
    if (sheetCode != sheetCode_)
        return NoLineOutOfRange;
    const PeriodColumns& periods = grid_.periods();
    if (column != 0 && !periods.isPeriodColumn(column))
        return NoLineOutOfRange;
    const int first = column == 0 ? PeriodColumns::FirstColumn : column;
    const int last = column == 0 ? periods.lastColumn() : column;
    const SheetLines& sheetLines = lines();
    CellGrid::ChangeBatch batch(grid_);
    for (const int row : sheetLines.formulaLines()) {
        const PreparedLine& prepared = prepared_.at(row);
        if (!prepared.hasFormula)
            continue;
        const LineDefinition& line = sheetLines.at(row);
        for (int c = first; c <= last; ++c) {
            const Amount value =
                evaluator_.EvaluateFormula(prepared.formula, prepared.compactFormat, c, sheetCode);
            if (!isInRange(value))
                return line.item;
            const int period = periods.periodOfColumn(c);
            if (period == 0)
                continue;
            if (line.kind() == FormulaLine) {
                grid_.setText(row, c, cellTextOf(row, value));
                continue;
            }
            if (calculationMode_) {
                carried_.write(line.item, period, FirstValueGroup, value.toText());
                continue;
            }
            const QString carried = carried_.read(line.item, period, FirstValueGroup);
            if (value != FormulaEvaluator::TextToAmount(carried)) {
                grid_.setText(row, c, cellTextOf(row, value));
                carried_.write(line.item, period, FirstValueGroup, value.toText());
            } else if (carried == SimplesComputation::EmptyBaseMark) {
                grid_.setText(row, c, cellTextOf(row, value));
            }
        }
    }
    return NoLineOutOfRange;
}

void CalculationDriver::CheckComputedRanges(const QString& sheetCode) {
    if (sheetCode != sheetCode_)
        return;
    const PeriodColumns& periods = grid_.periods();
    const SheetLines& sheetLines = lines();
    for (int column = PeriodColumns::FirstColumn; column <= periods.lastColumn(); ++column) {
        for (const int row : sheetLines.formulaLines()) {
            const PreparedLine& prepared = prepared_.at(row);
            if (!prepared.hasFormula)
                continue;
            const Amount value =
                evaluator_.EvaluateFormula(prepared.formula, prepared.compactFormat, column, sheetCode);
            if (!isInRange(value) && recorder_)
                recorder_(OutOfRangeValue{QStringLiteral("990080"), sheetCode, periods.periodLabel(column),
                                          sheetLines.at(row).item});
        }
    }
}

} // namespace vora
