#pragma once

#include "calc/CalculationDriver.h"
#include "verify/IdentificationChecks.h"
#include "verify/ListSheetChecks.h"
#include "verify/PendingIssueRecorder.h"
#include "verify/PendingIssues.h"
#include "verify/RefisChecks.h"
#include "verify/SimplesChecks.h"

namespace vora {

class Session;

// What one verification found.
struct VerificationOutcome {
    bool declarationFound = false; // false: no DECLARACAO row (Verifica_Pendencias gave -1)
    int listed = 0;                // rows of kinds 2 to 5
    PendingIssueTotals totals;     // Total_Erros, Total_Avisos
    // The recomputation failed (the failure was shown): nothing was judged and the list is empty,
    // so the declaration must not be taken for one without errors.
    bool stopped = false;
};

// Verifies the open declaration of a session as a whole and keeps its pending issues in
// ERRO_PENDENCIA: errors, which forbid delivery, and warnings, which do not. Sheet 07 is
// recomputed first; then every rule of every sheet of the declaration is tried, and one value
// may give several issues. The only stored values a run changes are ERRO_PENDENCIA and what the
// recomputation of sheet 07 saves.
//
// One verifier serves any number of runs (of one declaration or of each in turn): its
// statements are prepared once and the message table is read once per code.
class PendingIssueVerifier {
public:
    explicit PendingIssueVerifier(Session& session);

    // Verifica_Pendencias. progress.caption gets "Executando cálculos e transportes" then
    // "Verificando pendências da declaração"; progress.value goes from 0 to 100 during the
    // checks. The issues of the run replace the previous ones in one transaction. A store
    // failure throws DatabaseError (after the calculation step's own failures were shown);
    // ERRO_PENDENCIA then keeps the previous list.
    VerificationOutcome Verifica_Pendencias(const CalculationDriver::Progress& progress = {});

private:
    void runSheetChecks(VerificationScope& scope, const CalculationDriver::Progress& progress);

    Session& session_;
    CalculationDriver driver_;
    PendingIssueRecorder recorder_;
    IdentificationChecks identification_;
    SimplesChecks simples_;
    ListSheetChecks lists_;
    RefisChecks refis_;
};

} // namespace vora
