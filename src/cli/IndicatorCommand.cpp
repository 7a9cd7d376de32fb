#include "CliContext.h"
#include "Command.h"
#include "ExitStatus.h"
#include "OpenDeclaration.h"
#include "calc/CalculationDriver.h"
#include "calc/SimplesComputation.h"

namespace vora::cli {

namespace {

using Indicator = SimplesMonthState::Indicator;

std::optional<Indicator> indicatorNamed(const QString& name) {
    if (name == QLatin1String("ipi"))
        return Indicator::Ipi;
    if (name == QLatin1String("icms"))
        return Indicator::Icms;
    if (name == QLatin1String("iss"))
        return Indicator::Iss;
    return std::nullopt;
}

bool isUsable(const SimplesComputation::IndicatorAvailability& availability, Indicator indicator) {
    switch (indicator) {
    case Indicator::Ipi:
        return availability.ipi;
    case Indicator::Icms:
        return availability.icms;
    case Indicator::Iss:
        return availability.iss;
    }
    return false;
}

// The Simples sheet of the open declaration: "04A" or "04B"; empty when it has neither.
QString simplesSheet(CliContext& context) {
    for (const char* code : {"04A", "04B"})
        if (declarationHasSheet(context, QLatin1String(code)))
            return QLatin1String(code);
    return QString();
}

} // namespace

// Ticks or clears a monthly contributor check box of sheet 04A/04B as the sheet's window does:
// only a box the month may use; the month is recomputed and the sheet saved.
int runIndicator(CliContext& context, QStringList arguments) {
    if (arguments.size() != 4) {
        context.complain(QStringLiteral("uso: indicator DECL MES ipi|icms|iss 0|1"));
        return UsageError;
    }
    bool monthOk = false;
    const int month = arguments.at(1).toInt(&monthOk);
    const std::optional<Indicator> indicator = indicatorNamed(arguments.at(2).toLower());
    const QString state = arguments.at(3);
    if (!monthOk || month < 1 || month > 12 || !indicator ||
        (state != QLatin1String("0") && state != QLatin1String("1"))) {
        context.complain(QStringLiteral("uso: indicator DECL MES(1 a 12) ipi|icms|iss 0|1"));
        return UsageError;
    }
    if (!openDeclaration(context, arguments.at(0)))
        return Failed;
    const QString sheet = simplesSheet(context);
    if (sheet.isEmpty()) {
        context.complain(QStringLiteral("a declaração não tem a ficha 04A nem a 04B"));
        return Failed;
    }

    CalculationDriver driver(context.session());
    if (!driver.ShowGridSheet(sheet))
        return Failed;
    const int column = driver.grid().periods().columnOfPeriod(month);
    if (column == 0) {
        context.complain(QStringLiteral("o mês %1 está fora do período da declaração").arg(month));
        return Failed;
    }
    SimplesComputation& simples = driver.simples();
    simples.forgetRememberedColumn();
    simples.RefreshMonthIndicators(sheet, month, column, true);
    if (!isUsable(simples.availability(), *indicator)) {
        context.complain(QStringLiteral("o indicador %1 não pode ser marcado no mês %2 desta declaração")
                             .arg(arguments.at(2).toLower())
                             .arg(month));
        return Failed;
    }
    simples.changeIndicator(sheet, month, column, *indicator, state == QLatin1String("1"));
    // A failure shown while the sheet was read or computed leaves what is stored as it was.
    if (driver.failureCount() != 0)
        return Failed;
    return driver.SaveSheetValues(sheet) == CalculationDriver::SaveResult::Saved ? Success : Failed;
}

} // namespace vora::cli
