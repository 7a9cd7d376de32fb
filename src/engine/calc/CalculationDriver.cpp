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

Answer CalculationDriver::FailureCountingPrompter::ask(const Prompt& prompt) {
    if (prompt.style.icon == Icon::Critical)
        ++failures_;
    return prompter_.ask(prompt);
}

CalculationDriver::CalculationDriver(Session& session)
    : session_(session)
    , carried_(session.database())
    , engineMessages_(session.prompter(), failures_)
    , evaluator_(*this, engineMessages_)
    , simples_(std::make_unique<SimplesComputation>(rateTables_, session.declaration().current(),
                                                    engineMessages_)) {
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

bool CalculationDriver::ComputeSheet(const QString& sheetCode, int presentation) {
    return isGridSheet(sheetCode) && OpenSheet(presentation, periodKindOf(sheetCode), 1, sheetCode);
}

bool CalculationDriver::ShowGridSheet(const QString& sheetCode) {
    if (!isGridSheet(sheetCode))
        return false;
    shownSheetCode_ = sheetCode;
    return OpenSheet(Dictionary::ScreenPresentation, periodKindOf(sheetCode), 1);
}

bool CalculationDriver::OpenSheet(int presentation, const QString& periodKind, int /*valueGroups*/,
                                  const QString& sheetCode) {
    const bool displaying = sheetCode.isEmpty();
    const int failuresBefore = failures_;
    if (!loadAndCompute(presentation, periodKind, displaying ? shownSheetCode_ : sheetCode))
        return false;
    // Without display nobody sees the sheet: a computation that showed a failure is not saved.
    if (!displaying && (failures_ != failuresBefore || SaveSheetValues(sheetCode) == SaveResult::Failed))
        return false;
    if (isSimplesSheet())
        refreshMonthIndicators(PeriodColumns::FirstColumn, true);
    return true;
}

bool CalculationDriver::computeUnsaved(const QString& sheetCode) {
    const int failuresBefore = failures_;
    return loadAndCompute(Dictionary::ScreenPresentation, periodKindOf(sheetCode), sheetCode) &&
           failures_ == failuresBefore;
}

// Selects the sheet, reads its stored values and transports and computes every period column.
// False when something could not be read (already shown): the sheet is then not loaded.
bool CalculationDriver::loadAndCompute(int presentation, const QString& periodKind, const QString& code) {
    openedGridSheet_ = true;
    sheetLoaded_ = false;
    if (!runStoreStep([&] { selectSheet(code, presentation, periodKind); }) || !prepareSimples())
        return false;
    CellGrid::ChangeBatch batch(grid_);
    if (!LoadSheetValues(code) || !RunTransports(code))
        return false;
    sheetLoaded_ = true;
    computeColumns();
    return true;
}

// A step on the store: each failure is told by its cause, and Retry runs the step again.
// False when the user gave it up. Inside a transaction of the caller the failure is the
// caller's: the store may have rolled the whole transaction back, so only the caller can run
// it again.
bool CalculationDriver::runStoreStep(const std::function<void()>& step) {
    if (session_.database().inOpenTransaction()) {
        step();
        return true;
    }
    if (session_.errors().runRetrying(step))
        return true;
    ++failures_;
    return false;
}

void CalculationDriver::selectSheet(const QString& code, int presentation, const QString& periodKind) {
    const DeclarationContext& context = declaration();
    PeriodColumns periods;
    periods.setUp(context.periodStartMonth(), context.periodEndMonth(), periodKind);
    Dictionary& dictionary = session_.dictionary();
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
}

// The Simples functions work on the loaded "04" sheet with the rate tables in memory. Tables
// that could not be read leave the sheet uncomputed; the next opening reads them again.
bool CalculationDriver::prepareSimples() {
    if (!isSimplesSheet()) {
        simples_->setGrid(nullptr);
        return true;
    }
    if (!rateTablesLoaded_) {
        if (!runStoreStep([&] { rateTables_ = RateTables::load(session_.database()); }))
            return false;
        rateTablesLoaded_ = true;
    }
    simples_->setGrid(this);
    simples_->forgetRememberedColumn();
    return true;
}

void CalculationDriver::computeColumns() {
    for (int column = PeriodColumns::FirstColumn; column <= grid_.periods().lastColumn(); ++column) {
        if (isSimplesSheet())
            refreshMonthIndicators(column, false);
        RunFormulas(sheetCode_, column);
    }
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
