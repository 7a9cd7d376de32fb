#pragma once

#include "calc/Amount.h"

#include <QList>
#include <optional>

namespace vora {

class Database;

// The rate column a Simples percentage is read from: PE_ME (microempresa) or PE_EPP (empresa
// de pequeno porte).
enum class RateColumn { ME, EPP };

// The three rate tables of the Simples regime, read once into memory so that computing a
// sheet runs no query. Only the twelve-month brackets (Nu_Meses = 12) of the basic table are
// kept, in bracket order.
class RateTables {
public:
    // One bracket of CB_PERCENTUAL_BASICO.
    struct Bracket {
        int number = 0;              // Nu_Faixa
        Amount lower;                // Va_LimiteInferior
        std::optional<Amount> upper; // Va_LimiteSuperior; none when beyond the amount range
        Amount me;                   // PE_ME
        Amount epp;                  // PE_EPP
        Amount rate(RateColumn column) const { return column == RateColumn::ME ? me : epp; }
    };
    // The IPI addition of CB_PERCENTUAL_IPI.
    struct IpiAddition {
        Amount me;  // PE_ME
        Amount epp; // PE_EPP
        Amount rate(RateColumn column) const { return column == RateColumn::ME ? me : epp; }
    };
    // One row of CB_PERCENTUAL_CONVENIOS.
    struct AgreementRates {
        int clause = 0;   // Nu_Inciso: the number of agreements in force, 1 or 2
        Amount icmsMe;    // Pe_ICMS_ME
        Amount icmsEpp;   // Pe_ICMS_EPP
        Amount issMe;     // Pe_ISS_ME
        Amount issEpp;    // Pe_ISS_EPP
        Amount icmsLimit; // Pe_Limite_ICMS
        Amount issLimit;  // Pe_Limite_ISS
        Amount icms(RateColumn column) const { return column == RateColumn::ME ? icmsMe : icmsEpp; }
        Amount iss(RateColumn column) const { return column == RateColumn::ME ? issMe : issEpp; }
    };

    RateTables() = default;
    RateTables(QList<Bracket> brackets, std::optional<IpiAddition> ipi, QList<AgreementRates> agreements);

    // Reads the three tables; the store's failures pass through (DatabaseError). A value the
    // amount range cannot hold reads as none for an upper bound (an open last bracket) and as
    // 0 elsewhere.
    static RateTables load(const Database& database);

    // The bracket whose bounds hold the revenue, both bounds included, the revenue compared at
    // the cent (rounded to two decimals, halves away from zero, as a cell shows it). A revenue
    // above every bracket finds the last one. None when the revenue is below every bracket or
    // falls between two brackets that do not meet.
    std::optional<Bracket> bracketHolding(Amount revenue) const;
    // The bracket of a number; none when the table has no such bracket.
    std::optional<Bracket> bracketNumbered(int number) const;
    // The first row of the IPI table; none when the table is empty.
    std::optional<IpiAddition> ipi() const { return ipi_; }
    // The agreement row of a clause; none when the table has no such row.
    std::optional<AgreementRates> agreement(int clause) const;

    const QList<Bracket>& brackets() const { return brackets_; }

private:
    QList<Bracket> brackets_;
    std::optional<IpiAddition> ipi_;
    QList<AgreementRates> agreements_;
};

} // namespace vora
