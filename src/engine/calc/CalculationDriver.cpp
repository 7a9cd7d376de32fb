#include "calc/CalculationDriver.h"

#include "calc/SimplesComputation.h"
#include "sheets/SheetProfile.h"
#include "shell/MessageService.h"
#include "shell/Session.h"
#include "store/DeclarationContext.h"

namespace vora {

namespace {

bool isSimplesCode(const QString& code) {
    return code == QLatin1String("04A") || code == QLatin1String("04B");
}

QString periodKindOf(const QString& code) {
    return code == QLatin1String("07") ? QStringLiteral("A") : QStringLiteral("M");
}

} // namespace

const Amount CalculationDriver::LowestValue = Amount::fromUnits(-99'999'999'999'99'00LL);
const Amount CalculationDriver::HighestValue = Amount::fromUnits(999'999'999'999'99'00LL);

bool CalculationDriver::isGridSheet(const QString& sheetCode) {
    return isSimplesCode(sheetCode) || sheetCode == QLatin1String("07") || sheetCode == QLatin1String("10");
}

CalculationDriver::CalculationDriver(Session& session)
    : session_(session)
    , carried_(session.database())
    , evaluator_(*this, session.prompter())
    , simples_(std::make_unique<SimplesComputation>(rateTables_, session.declaration().current(),
                                                    session.prompter())) {
    itemRows_.fill(-1);
    simples_->registerBuiltIns(evaluator_);
}

CalculationDriver::~CalculationDriver() = default;

const SheetLines& CalculationDriver::lines() const {
    return session_.dictionary().sheetLines();
}

int CalculationDriver::rowOfItem(int item) const {
    return item > 0 && item < int(itemRows_.size()) ? itemRows_[item] : -1;
}

const DeclarationContext& CalculationDriver::declaration() const {
    return session_.declaration().current();
}

bool CalculationDriver::isSimplesSheet() const {
    return isSimplesCode(sheetCode_);
}

void CalculationDriver::ComputeSheet(const QString& sheetCode, int presentation) {
    if (!isGridSheet(sheetCode))
        return;
    OpenSheet(presentation, periodKindOf(sheetCode), 1, sheetCode);
}

void CalculationDriver::ShowGridSheet(const QString& sheetCode) {
    if (!isGridSheet(sheetCode))
        return;
    shownSheetCode_ = sheetCode;
    OpenSheet(Dictionary::ScreenPresentation, periodKindOf(sheetCode), 1);
}

void CalculationDriver::OpenSheet(int presentation, const QString& periodKind, int /*valueGroups*/,
                                  const QString& sheetCode) {
    openedGridSheet_ = true;
    const bool displaying = sheetCode.isEmpty();
    const QString code = displaying ? shownSheetCode_ : sheetCode;
    const DeclarationContext& context = declaration();

    PeriodColumns periods;
    periods.setUp(context.periodStartMonth(), context.periodEndMonth(), periodKind);
    Dictionary& dictionary = session_.dictionary();
    try {
        dictionary.SelectSheet(code);
        dictionary.currentSheet().maxColumns = qint16(periods.lastColumn());
        const SheetLines& sheetLines =
            dictionary.LoadSheetLines(code, presentation, SheetProfile::fromContext(context));
        sheetCode_ = code;
        table_ = tableNamed(dictionary.currentSheet().table);
        prepareLines(sheetLines);
        grid_.periods() = periods;
        grid_.reset(sheetLines.size(), periods.lastColumn() + 1);
        fillCaptions(sheetLines);
    } catch (const DatabaseError& error) {
        report(error.sqlError().text());
        return;
    }

    if (isSimplesSheet()) {
        if (!rateTablesLoaded_) {
            try {
                rateTables_ = RateTables::load(session_.database());
                rateTablesLoaded_ = true;
            } catch (const DatabaseError& error) {
                report(error.sqlError().text());
            }
        }
        simples_->setGrid(this);
        simples_->forgetRememberedColumn();
    } else {
        simples_->setGrid(nullptr);
    }

    CellGrid::ChangeBatch batch(grid_);
    LoadSheetValues(code);
    RunTransports(code);
    for (int column = PeriodColumns::FirstColumn; column <= periods.lastColumn(); ++column) {
        if (isSimplesSheet())
            refreshMonthIndicators(column, false);
        RunFormulas(code, column);
    }
    if (!displaying)
        SaveSheetValues(code);
    if (isSimplesSheet())
        refreshMonthIndicators(PeriodColumns::FirstColumn, true);
}

void CalculationDriver::prepareLines(const SheetLines& sheetLines) {
    prepared_.clear();
    prepared_.reserve(sheetLines.size());
    itemRows_.fill(-1);
    for (int row = 0; row < sheetLines.size(); ++row) {
        const LineDefinition& line = sheetLines.at(row);
        prepared_.append(PreparedLine::from(line));
        if (line.item > 0 && line.item < int(itemRows_.size()) && itemRows_[line.item] < 0)
            itemRows_[line.item] = row;
    }
}

void CalculationDriver::fillCaptions(const SheetLines& sheetLines) {
    for (int row = 0; row < sheetLines.size(); ++row) {
        grid_.setText(row, CellGrid::CaptionColumn, sheetLines.at(row).caption);
        grid_.setText(row, CellGrid::SymbolColumn, sheetLines.at(row).symbol);
    }
}

void CalculationDriver::refreshMonthIndicators(int column, bool withoutRecomputation) {
    simples_->RefreshMonthIndicators(sheetCode_, grid_.periods().monthOfColumn(column), column,
                                     withoutRecomputation);
}

SheetTable& CalculationDriver::tableNamed(const QString& table) {
    auto found = tables_.find(table);
    if (found == tables_.end())
        found = tables_.insert(table, SheetTable(session_.database(), table));
    return *found;
}

QString CalculationDriver::cellTextOf(int row, Amount value) const {
    const PreparedLine& line = prepared_.at(row);
    return line.display.isPercent() ? line.compact.format(value) : line.display.format(value);
}

std::optional<Amount> CalculationDriver::itemValue(int item, int column) const {
    const int row = rowOfItem(item);
    if (row < 0)
        return Amount();
    return FormulaEvaluator::operandValue(grid_.text(row, column));
}

std::optional<Amount> CalculationDriver::value(int item, int column) const {
    if (column < PeriodColumns::FirstColumn)
        return Amount();
    return itemValue(item, column);
}

QString CalculationDriver::text(int item, int column) const {
    const int row = rowOfItem(item);
    return row < 0 ? QString() : grid_.text(row, column);
}

void CalculationDriver::setValue(int item, int column, Amount value) {
    const int row = rowOfItem(item);
    if (row >= 0)
        grid_.setText(row, column, cellTextOf(row, value));
}

int CalculationDriver::monthOfColumn(int column) const {
    return grid_.periods().monthOfColumn(column);
}

void CalculationDriver::writeCarriedValue(int item, int period, int group, const QString& value) {
    carried_.write(item, period, group, value);
}

void CalculationDriver::runFormulas(int column) {
    RunFormulas(sheetCode_, column);
}

void CalculationDriver::report(const QString& description) {
    ++failures_;
    session_.messages().showText(description, MessageStyle{Buttons::Ok, Icon::Critical});
}

} // namespace vora
