/*
 * Runs one verification of the session's open declaration. It turns the calculation mode on,
 * clears the recorder, loads the DECLARACAO row into a scope, recomputes through the driver, runs
 * the sheet checks in a fixed order, then writes the recorded issues and counts them from the
 * table. The constructor points the driver's out-of-range callback at the same recorder the sheet
 * checks use, so both kinds of issue end up in one list. Progress goes through optional callbacks,
 * and each one is tested before it is called.
 */
#include "verify/PendingIssueVerifier.h"

#include "shell/Session.h"
#include "verify/VerificationScope.h"

namespace vora {

namespace {

const QString CheckingCaption = QStringLiteral("Verificando pendências da declaração");
// Progress values shown after the sheet checks and after the count; the last sheet step shows 85,
// so the bar moves 85, 90, 100.
constexpr int ChecksEnd = 90;
constexpr int RunEnd = 100;

// The calculation mode is on for the whole run, however it ends.
class CalculationModeOn {
public:
    explicit CalculationModeOn(CalculationDriver& driver)
        : driver_(driver) {
        driver_.setCalculationMode(true);
    }
    ~CalculationModeOn() { driver_.setCalculationMode(false); }
    // Copies are deleted so that exactly one object turns the mode off.
    CalculationModeOn(const CalculationModeOn&) = delete;
    CalculationModeOn& operator=(const CalculationModeOn&) = delete;

private:
    CalculationDriver& driver_;
};

// A default Progress has no value callback, so callers may pass none and this call becomes a
// no-op.
void showValue(const CalculationDriver::Progress& progress, int value) {
    if (progress.value)
        progress.value(value);
}

} // namespace

PendingIssueVerifier::PendingIssueVerifier(Session& session)
    : session_(session)
    , driver_(session)
    , recorder_(session.database(), session.dictionary())
    , identification_(session.database())
    , simples_(session.database())
    , lists_(session.database())
    , refis_(session.database()) {
    // Values the recomputation finds out of range are recorded during RecalculateForVerification,
    // before any sheet check runs, each placed on its item and period label.
    driver_.setOutOfRangeRecorder([this](const OutOfRangeValue& value) {
        recorder_.Grava_Pendencia(value.messageCode, value.sheetCode,
                                  IssuePlace::onLine(value.item, value.periodLabel));
    });
}

VerificationOutcome PendingIssueVerifier::Verifica_Pendencias(const CalculationDriver::Progress& progress) {
    // Declared first so its destructor runs last, after writing and counting, and also on each
    // early return and on a throw.
    const CalculationModeOn calculationMode(driver_);
    showValue(progress, 0);
    // One verifier serves many runs, so what the previous run recorded is dropped first.
    recorder_.clear();

    const int key = session_.declaration().current().key;
    QSqlQuery declaration =
        session_.database().query(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), {key});
    // With no DECLARACAO row, the cleared list is still written, which empties the stored list,
    // and the default outcome has declarationFound false.
    if (!nextRow(declaration)) {
        recorder_.writeAll();
        return {};
    }
    VerificationScope scope{session_, recorder_, declaration.record(), key};
    // The scope holds its own copy of the record, so the query can be finished before the
    // recomputation uses the database.
    declaration.finish();

    // A failure of the recomputation has been shown; judging stale values would pass a sheet
    // that was never computed.
    if (!driver_.RecalculateForVerification(progress)) {
        // Drops any out-of-range issues the recomputation recorded before failing, so a stopped
        // run stores an empty list.
        recorder_.clear();
        recorder_.writeAll();
        VerificationOutcome outcome;
        outcome.declarationFound = true;
        outcome.stopped = true;
        return outcome;
    }
    session_.declaration().current().addressUf = scope.text("Co_UF_Logradouro").toUpper();
    // Resets the bar, because the recomputation drove it with its own values.
    showValue(progress, 0);
    if (progress.caption)
        progress.caption(CheckingCaption);

    runSheetChecks(scope, progress);
    showValue(progress, ChecksEnd);
    recorder_.writeAll();
    // Counted after writeAll, so the totals include the out-of-range issues as well as the sheet
    // issues.
    const PendingIssueTotals totals = countPendingIssues(session_.database());
    showValue(progress, RunEnd);
    return {true, totals.errors + totals.warnings, totals};
}

// Sheets 01 to 03 are always checked, the others only when the declaration has them; of the
// monthly computation, the sheet its profile asks for.
void PendingIssueVerifier::runSheetChecks(VerificationScope& scope,
                                          const CalculationDriver::Progress& progress) {
    // As the sheet list reads the indicator: a blank one is no majorated percentages.
    const bool majorated = scope.text("In_PercentuaisMajorados") == QLatin1String("1");
    // Any indicator value other than "1" selects 04A; for example "1" gives 04B.
    const QString simplesSheet = majorated ? QStringLiteral("04B") : QStringLiteral("04A");
    const bool foreignAssets = scope.text("In_AtivosExterior") == QLatin1String("1");
    const bool refis = scope.text("In_Refis") == QLatin1String("1");

    // runs is evaluated once, when the list is built and before any check runs, so a check cannot
    // change which later sheets are checked.
    struct Step {
        bool runs;
        std::function<void()> check;
        int progressAfter;
    };
    // The lambdas capture by reference and are called only inside the loop below, while scope and
    // simplesSheet are still alive.
    const QList<Step> steps{
        {true, [&] { identification_.checkSheet01(scope); }, 5},
        {true, [&] { identification_.checkSheet02(scope); }, 15},
        {true, [&] { identification_.checkSheet03(scope); }, 25},
        {scope.hasSheet(simplesSheet), [&] { simples_.check(scope, simplesSheet); }, 50},
        {foreignAssets && scope.hasSheet(QStringLiteral("05")), [&] { lists_.checkSheet05(scope); }, 55},
        {scope.hasSheet(QStringLiteral("06")), [&] { lists_.checkSheet06(scope); }, 60},
        {scope.hasSheet(QStringLiteral("07")), [&] { lists_.checkSheet07(scope); }, 65},
        {scope.hasSheet(QStringLiteral("08")), [&] { lists_.checkSheet08(scope); }, 75},
        {scope.hasSheet(QStringLiteral("09")), [&] { lists_.checkSheet09(scope); }, 80},
        {refis && scope.hasSheet(QStringLiteral("10")), [&] { refis_.check(scope); }, 85},
    };
    // Progress is shown for skipped steps as well, so every run passes the same points; a
    // declaration without sheet 06 still goes from 55 to 60.
    for (const Step& step : steps) {
        if (step.runs)
            step.check();
        showValue(progress, step.progressAfter);
    }
}

} // namespace vora
