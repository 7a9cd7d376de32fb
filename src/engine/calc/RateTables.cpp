#include "calc/RateTables.h"

#include "store/Database.h"

#include <QSqlQuery>

namespace vora {

namespace {

Amount amountOf(const QVariant& value) {
    return Amount::fromVariant(value).value_or(Amount());
}

bool isAboveUpper(Amount revenue, const RateTables::Bracket& bracket) {
    return bracket.upper && revenue > *bracket.upper;
}

bool holds(const RateTables::Bracket& bracket, Amount revenue) {
    return revenue >= bracket.lower && !isAboveUpper(revenue, bracket);
}

} // namespace

RateTables::RateTables(QList<Bracket> brackets, std::optional<IpiAddition> ipi,
                       QList<AgreementRates> agreements)
    : brackets_(std::move(brackets))
    , ipi_(ipi)
    , agreements_(std::move(agreements)) {}

RateTables RateTables::load(const Database& database) {
    QList<Bracket> brackets;
    QSqlQuery basic =
        database.query(QStringLiteral("SELECT Nu_Faixa, Va_LimiteInferior, Va_LimiteSuperior, PE_ME, PE_EPP "
                                      "FROM CB_PERCENTUAL_BASICO WHERE Nu_Meses = ? ORDER BY Nu_Faixa"),
                       {12});
    while (nextRow(basic)) {
        brackets.append({basic.value(0).toInt(), amountOf(basic.value(1)),
                         Amount::fromVariant(basic.value(2)), amountOf(basic.value(3)),
                         amountOf(basic.value(4))});
    }

    std::optional<IpiAddition> ipi;
    QSqlQuery ipiRows = database.query(QStringLiteral("SELECT PE_ME, PE_EPP FROM CB_PERCENTUAL_IPI"));
    if (nextRow(ipiRows))
        ipi = IpiAddition{amountOf(ipiRows.value(0)), amountOf(ipiRows.value(1))};

    QList<AgreementRates> agreements;
    QSqlQuery agreementRows = database.query(
        QStringLiteral("SELECT Nu_Inciso, Pe_ICMS_ME, Pe_ICMS_EPP, Pe_ISS_ME, Pe_ISS_EPP, Pe_Limite_ICMS, "
                       "Pe_Limite_ISS FROM CB_PERCENTUAL_CONVENIOS ORDER BY Nu_Inciso"));
    while (nextRow(agreementRows)) {
        agreements.append({agreementRows.value(0).toInt(), amountOf(agreementRows.value(1)),
                           amountOf(agreementRows.value(2)), amountOf(agreementRows.value(3)),
                           amountOf(agreementRows.value(4)), amountOf(agreementRows.value(5)),
                           amountOf(agreementRows.value(6))});
    }
    return RateTables(std::move(brackets), ipi, std::move(agreements));
}

std::optional<RateTables::Bracket> RateTables::bracketHolding(Amount revenue) const {
    const std::optional<Amount> atTheCent = revenue.roundedHalfAwayFromZero(2);
    if (!atTheCent || brackets_.isEmpty())
        return std::nullopt;
    for (const Bracket& bracket : brackets_) {
        if (holds(bracket, *atTheCent))
            return bracket;
    }
    for (const Bracket& bracket : brackets_) {
        if (!isAboveUpper(*atTheCent, bracket))
            return std::nullopt;
    }
    return brackets_.constLast();
}

std::optional<RateTables::Bracket> RateTables::bracketNumbered(int number) const {
    for (const Bracket& bracket : brackets_) {
        if (bracket.number == number)
            return bracket;
    }
    return std::nullopt;
}

std::optional<RateTables::AgreementRates> RateTables::agreement(int clause) const {
    for (const AgreementRates& row : agreements_) {
        if (row.clause == clause)
            return row;
    }
    return std::nullopt;
}

} // namespace vora
