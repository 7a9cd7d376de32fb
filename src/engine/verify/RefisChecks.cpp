/*
 * Checks sheet 10 against PJ_INFORMACOES_REFIS. It collects the months that have a nonzero line.
 * If no month is filled it records 001470 once; otherwise it records 001480 for each month of the
 * declaration period that has no filled row.
 */
#include "verify/RefisChecks.h"

#include "verify/PendingIssueRecorder.h"
#include "verify/VerificationScope.h"

#include <QSet>
#include <algorithm>

namespace vora {

namespace {

const QString Sheet10 = QStringLiteral("10");
constexpr int LinesPerMonth = 24;

// A month is filled when any of its lines holds a value other than 0.
bool isFilled(const QSqlRecord& row) {
    for (int line = 1; line <= LinesPerMonth; ++line) {
        if (centsOf(row.value(QStringLiteral("Linha_%1").arg(line, 2, 10, QLatin1Char('0')))) != 0)
            return true;
    }
    return false;
}

} // namespace

RefisChecks::RefisChecks(const Database& database)
    : months_(database, QStringLiteral("SELECT * FROM PJ_INFORMACOES_REFIS WHERE In_Declaracao = ?")) {}

void RefisChecks::check(const VerificationScope& scope) {
    QSet<int> filledMonths;
    for (const QSqlRecord& row : months_.rows({scope.key})) {
        if (isFilled(row))
            filledMonths.insert(row.value(QStringLiteral("In_Mes")).toInt());
    }
    if (filledMonths.isEmpty()) {
        scope.recorder.Grava_Pendencia(QStringLiteral("001470"), Sheet10);
        // Returns here so the per-month issue is not raised on top of the empty-sheet one.
        return;
    }
    // Characters 2 and 3 of the period text give the month: "0103" to "3112" checks March to
    // December. A text that does not parse gives 0, which becomes 1 for the first month but 0 for
    // the last, so no month is checked.
    const int firstMonth = std::max(1, scope.text("Da_PeriodoInicial").mid(2, 2).toInt());
    const int lastMonth = std::min(12, scope.text("Da_PeriodoFinal").mid(2, 2).toInt());
    for (int month = firstMonth; month <= lastMonth; ++month) {
        if (!filledMonths.contains(month))
            scope.recorder.Grava_Pendencia(QStringLiteral("001480"), Sheet10,
                                           IssuePlace::inMonth(month, monthName(month)));
    }
}

} // namespace vora
