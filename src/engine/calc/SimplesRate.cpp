#include "calc/SimplesRate.h"

#include "calc/FormulaEvaluator.h"
#include "calc/SimplesFailure.h"
#include "store/DeclarationContext.h"
#include "store/Indicator.h"

namespace vora {

namespace {

// Which bracket the basic percentage of a rate line comes from.
enum class BracketRule {
    UpToMe,  // above 120 000,00 the ME bracket 3, otherwise the bracket of the revenue
    UpToEpp, // above 1 200 000,00 bracket 12, otherwise the bracket of the revenue
    ByRevenue,
    None // no basic percentage
};

BracketRule bracketRuleOf(int item) {
    switch (item) {
    case 7:
    case 8:
    case 10:
        return BracketRule::UpToMe;
    case 11:
    case 14:
    case 15:
    case 18:
    case 23:
    case 26:
        return BracketRule::UpToEpp;
    case 17:
    case 31:
    case 34:
        return BracketRule::ByRevenue;
    default:
        return BracketRule::None;
    }
}

Amount units(qint64 whole) {
    return Amount::fromUnits(whole * Amount::UnitsPerOne);
}

template <typename Row> Row found(const std::optional<Row>& row) {
    if (!row)
        throw SimplesFailure{SimplesFailure::missingRowText()};
    return *row;
}

Amount basicPercentage(const SimplesRateRequest& request, const RateTables& tables) {
    const Amount revenue = request.bracketRevenue;
    switch (bracketRuleOf(request.item)) {
    case BracketRule::UpToMe:
        if (revenue > units(120000))
            return found(tables.bracketNumbered(3)).rate(request.column);
        return found(tables.bracketHolding(revenue)).rate(request.column);
    case BracketRule::UpToEpp:
        if (revenue > units(1200000))
            return found(tables.bracketNumbered(12)).rate(request.column);
        return found(tables.bracketHolding(revenue)).rate(request.column);
    case BracketRule::ByRevenue:
        return found(tables.bracketHolding(revenue)).rate(request.column);
    case BracketRule::None:
        break;
    }
    return Amount();
}

Amount ipiPercentage(const SimplesRateRequest& request, const RateTables& tables) {
    if (!request.ipi)
        return Amount();
    return found(tables.ipi()).rate(request.column);
}

int monthNumber(const QString& text) {
    return text.trimmed().toInt();
}

// The agreement percentages I, S, LI and LS of step 4 to 6.
struct AgreementPercentages {
    Amount icms;
    Amount iss;
    Amount icmsLimit;
    Amount issLimit;
};

AgreementPercentages agreementPercentages(const SimplesRateRequest& request, const RateTables& tables,
                                          const DeclarationContext& declaration) {
    AgreementPercentages result;
    const int inForce = int(request.icms) + int(request.iss);
    if (inForce > 0) {
        const RateTables::AgreementRates row = found(tables.agreement(inForce));
        result = {row.icms(request.column), row.iss(request.column), row.icmsLimit, row.issLimit};
    }
    if (!request.icmsLimitSwitch)
        result.icmsLimit = Amount();
    if (!request.issLimitSwitch)
        result.issLimit = Amount();

    const bool stateAgreementApplies =
        request.icms && isOn(declaration.stateAgreement.text()) &&
        request.month >= monthNumber(declaration.stateAgreementStartMonth.text());
    if (!stateAgreementApplies)
        result.icms = result.icmsLimit = Amount();
    const bool municipalAgreementApplies =
        request.iss && isOn(declaration.municipalAgreement.text()) &&
        request.month >= monthNumber(declaration.municipalAgreementStartMonth.text());
    if (!municipalAgreementApplies)
        result.iss = result.issLimit = Amount();
    return result;
}

Amount times(Amount a, Amount b) {
    return checked(a.times(b));
}

Amount plus(Amount a, Amount b) {
    return checked(a.plus(b));
}

} // namespace

Amount SimplesRate(const SimplesRateRequest& request, const RateTables& tables,
                   const DeclarationContext& declaration) {
    const Amount factor = request.servicesShare >= units(30) ? Amount::fromUnits(15000) : units(1);
    const Amount basic = basicPercentage(request, tables);
    const Amount ipi = ipiPercentage(request, tables);
    const AgreementPercentages agreements = agreementPercentages(request, tables, declaration);

    Amount percentage = times(basic, factor);
    percentage = plus(percentage, times(times(ipi, factor), request.ipiMultiplier));
    percentage = plus(percentage, times(times(agreements.icms, factor), request.icmsMultiplier));
    percentage = plus(percentage, times(times(agreements.iss, factor), request.issMultiplier));
    percentage = plus(percentage, times(agreements.icmsLimit, request.icmsMultiplier));
    percentage = plus(percentage, times(agreements.issLimit, request.issMultiplier));
    return percentage;
}

} // namespace vora
