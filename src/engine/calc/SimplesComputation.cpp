#include "calc/SimplesComputation.h"

#include "calc/FormulaEvaluator.h"
#include "calc/RateTables.h"
#include "calc/RevenueBand.h"
#include "calc/SimplesFailure.h"
#include "calc/SimplesGrid.h"
#include "calc/SimplesRate.h"
#include "shell/MessageService.h"
#include "shell/Prompter.h"
#include "store/DeclarationContext.h"
#include "store/Indicator.h"
#include "store/SheetRows.h"

namespace vora {

namespace {

using Sheet = SimplesLines::Sheet;
using Indicator = SimplesMonthState::Indicator;

__extension__ typedef __int128 Wide;

constexpr int FirstPeriodColumn = 2;
constexpr Amount one = Amount::fromUnits(Amount::UnitsPerOne);
constexpr Amount oneAndAFifth = Amount::fromUnits(12000);

// Int(share × 100) / 100 of the quotient, computed exactly: the percentage truncated (towards
// minus infinity) to two decimals.
Amount truncatedPercentage(Amount part, Amount whole) {
    const Wide hundredths = Wide(part.units()) * 10000;
    Wide quotient = hundredths / whole.units();
    if ((hundredths % whole.units() != 0) && ((hundredths < 0) != (whole.units() < 0)))
        --quotient;
    const Wide units = quotient * 100;
    if (units > std::numeric_limits<qint64>::max() || units < std::numeric_limits<qint64>::min())
        throw SimplesFailure{FormulaEvaluator::OverflowText};
    return Amount::fromUnits(qint64(units));
}

} // namespace

const QString SimplesComputation::EmptyBaseMark = QStringLiteral("0,00001");

SimplesComputation::SimplesComputation(const RateTables& tables, const DeclarationContext& declaration,
                                       Prompter& prompter)
    : tables_(tables)
    , declaration_(declaration)
    , prompter_(prompter) {}

void SimplesComputation::registerBuiltIns(FormulaEvaluator& evaluator) {
    evaluator.registerBuiltIn(QStringLiteral("F04A"), [this](int number, int column, const QString&) {
        return F04A(number, column);
    });
    evaluator.registerBuiltIn(QStringLiteral("F04B"), [this](int number, int column, const QString&) {
        return F04B(number, column);
    });
}

Amount SimplesComputation::F04A(int item, int column) {
    return compute(Sheet::A, item, column);
}

Amount SimplesComputation::F04B(int item, int column) {
    return compute(Sheet::B, item, column);
}

Amount SimplesComputation::compute(Sheet sheet, int item, int column) {
    if (!grid_ || column < FirstPeriodColumn)
        return Amount();
    try {
        return computeLine(sheet, item, column);
    } catch (const SimplesFailure& failure) {
        report(failure.description);
        return Amount();
    }
}

Amount SimplesComputation::computeLine(Sheet sheet, int item, int column) {
    if (const auto line = SimplesLines::accumulation(sheet, item))
        return accumulate(*line, item, column);
    if (sheet == Sheet::A && item == SimplesLines::ServicesShareItem)
        return servicesShare(column);
    if (const auto line = SimplesLines::bandLine(sheet, item))
        return bandRevenue(sheet, *line, column);
    if (const auto line = SimplesLines::rateLine(sheet, item))
        return rate(sheet, *line, item, column);
    if (const auto line = SimplesLines::amountLine(sheet, item))
        return tax(*line, column);
    if (item == SimplesLines::netDueItem(sheet))
        return netDue(sheet, column);
    return Amount();
}

Amount SimplesComputation::accumulate(const SimplesLines::Accumulation& accumulation, int item,
                                      int column) const {
    if (accumulation.emptySourceGivesZero && grid_->text(accumulation.source, column).trimmed().isEmpty())
        return Amount();
    const Amount month = value(accumulation.source, column);
    if (column == FirstPeriodColumn)
        return month;
    return checked(value(item, column - 1).plus(month));
}

Amount SimplesComputation::servicesShare(int column) const {
    const Amount whole = value(SimplesLines::accumulatedRevenueItem(Sheet::A), column);
    if (whole.isZero())
        return Amount();
    return truncatedPercentage(value(SimplesLines::ServicesAccumulatedItem, column), whole);
}

Amount SimplesComputation::bandRevenue(Sheet sheet, const SimplesLines::BandLine& line, int column) {
    const Amount me = Amount::fromUnits(declaration_.meLimit);
    const Amount epp = Amount::fromUnits(declaration_.eppLimit);
    const Amount agreement = Amount::fromUnits(declaration_.agreementLimit);
    const bool microCompany = declaration_.sizeClassification.trimmed() == u"1";
    const bool agreementInForce =
        isOn(declaration_.stateAgreement.text()) || isOn(declaration_.municipalAgreement.text());

    std::optional<RevenueBand> band;
    switch (line.kind) {
    case SimplesLines::BandKind::Me:
        if (microCompany)
            band = RevenueBand{Amount(), me};
        break;
    case SimplesLines::BandKind::Agreement:
        if (agreementInForce)
            band = RevenueBand{microCompany ? me : Amount(), agreement};
        break;
    case SimplesLines::BandKind::Epp:
        if (agreementInForce)
            band = RevenueBand{agreement, epp};
        else
            band = RevenueBand{microCompany ? me : Amount(), epp};
        break;
    case SimplesLines::BandKind::Excess:
        band = RevenueBand{epp, std::nullopt};
        break;
    }

    Amount result;
    if (band) {
        const int accumulatedItem = SimplesLines::accumulatedRevenueItem(sheet);
        const bool firstColumn = column == FirstPeriodColumn;
        const Amount previous = firstColumn ? Amount() : value(accumulatedItem, column - 1);
        result = checked(band->revenueOfMonth(firstColumn, previous, value(accumulatedItem, column),
                                              value(SimplesLines::MonthRevenueItem, column)));
    }
    if (result.isZero() && line.firstSplit != 0) {
        grid_->setValue(line.firstSplit, column, Amount());
        grid_->setValue(line.secondSplit, column, Amount());
    }
    return result;
}

Amount SimplesComputation::rate(Sheet sheet, const SimplesLines::RateLine& line, int item, int column) {
    const int month = grid_->monthOfColumn(column);
    if (isEmptyBase(line.base, column)) {
        monthState_.setPercentage(month, item, Amount());
        grid_->writeCarriedValue(item, month, 1, EmptyBaseMark);
        return Amount();
    }

    SimplesRateRequest request;
    request.column = line.column;
    request.bracketRevenue = value(SimplesLines::accumulatedRevenueItem(sheet), column);
    request.ipi = monthState_.isOn(month, Indicator::Ipi);
    request.icms = monthState_.isOn(month, Indicator::Icms);
    request.iss = monthState_.isOn(month, Indicator::Iss);
    request.servicesShare = sheet == Sheet::A ? value(SimplesLines::ServicesShareItem, column)
                                              : Amount::fromUnits(line.servicesShare * Amount::UnitsPerOne);
    request.month = month;
    request.item = item;

    const bool stateLimit = isOn(declaration_.stateAgreementLimit.text());
    const bool municipalLimit = isOn(declaration_.municipalAgreementLimit.text());
    switch (line.weighting) {
    case SimplesLines::Weighting::Plain:
        break;
    case SimplesLines::Weighting::AgreementLimit:
        request.icmsMultiplier = stateLimit ? oneAndAFifth : one;
        request.issMultiplier = municipalLimit ? oneAndAFifth : one;
        request.icmsLimitSwitch = !stateLimit;
        request.issLimitSwitch = !municipalLimit;
        break;
    case SimplesLines::Weighting::Majorated:
        request.ipiMultiplier = request.icmsMultiplier = request.issMultiplier = oneAndAFifth;
        request.icmsLimitSwitch = !stateLimit;
        request.issLimitSwitch = !municipalLimit;
        break;
    }

    const Amount percentage = SimplesRate(request, tables_, declaration_);
    monthState_.setPercentage(month, item, percentage);
    return percentage;
}

Amount SimplesComputation::tax(const SimplesLines::AmountLine& line, int column) const {
    const double product =
        value(line.base, column).toDouble() * percentageCell(line.percentage, column).toDouble();
    return checked(Amount::fromDouble(product / 100.0));
}

Amount SimplesComputation::netDue(Sheet sheet, int column) const {
    const int first = SimplesLines::firstNetDueInput(sheet);
    const Amount due = value(first, column);
    const Amount deductions = checked(value(first + 1, column).plus(value(first + 2, column)));
    if (due >= deductions)
        return checked(due.minus(deductions));
    return Amount();
}

void SimplesComputation::RefreshMonthIndicators(const QString& sheetCode, int month, int column,
                                                bool withoutRecomputation) {
    if (column == rememberedColumn_)
        return;
    rememberedColumn_ = column;
    if (!grid_ || !grid_->calculationMode()) {
        const SheetRows::MonthIndicators usable = SheetRows::monthIndicators(declaration_, month);
        availability_ = {sheetCode, month, usable.ipi, usable.icms, usable.iss};
        if (listener_)
            listener_(availability_);
    }
    if (!withoutRecomputation && grid_)
        grid_->runFormulas(column);
}

void SimplesComputation::changeIndicator(const QString& sheetCode, int month, int column,
                                         SimplesMonthState::Indicator indicator, bool on) {
    monthState_.setIndicator(month, indicator, on);
    forgetRememberedColumn();
    RefreshMonthIndicators(sheetCode, month, column);
}

Amount SimplesComputation::value(int item, int column) const {
    const std::optional<Amount> amount = grid_->value(item, column);
    if (!amount)
        throw SimplesFailure{FormulaEvaluator::NotANumberText};
    return *amount;
}

// A percentage as a tax line reads it: the trimmed text without its last two characters when
// it holds "%"; an empty text is 0.
Amount SimplesComputation::percentageCell(int item, int column) const {
    QString text = grid_->text(item, column).trimmed();
    if (text.contains(QLatin1Char('%')))
        text.chop(2);
    Amount::ParseError error = Amount::ParseError::NotANumber;
    const std::optional<Amount> amount = Amount::parse(text, &error);
    if (!amount) {
        throw SimplesFailure{error == Amount::ParseError::Overflow ? FormulaEvaluator::OverflowText
                                                                   : FormulaEvaluator::NotANumberText};
    }
    return *amount;
}

bool SimplesComputation::isEmptyBase(int item, int column) const {
    const QString text = grid_->text(item, column).trimmed();
    return text.isEmpty() || text == u"0,00" || text == u"0";
}

void SimplesComputation::report(const QString& description) const {
    showText(prompter_, MessageService::title(), description, MessageStyle{Buttons::Ok, Icon::Critical});
}

} // namespace vora
