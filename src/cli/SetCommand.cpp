#include "CliContext.h"
#include "Command.h"
#include "ExitStatus.h"
#include "OpenDeclaration.h"
#include "calc/CalculationDriver.h"
#include "sheets/GridTyping.h"
#include "shell/MessageService.h"

namespace vora::cli {

namespace {

struct SetArguments {
    QString declaration;
    QString sheet;
    int item = 0;
    int period = 0;
    QString value;
};

std::optional<SetArguments> parseArguments(CliContext& context, const QStringList& arguments) {
    if (arguments.size() != 5) {
        context.complain(QStringLiteral("uso: set DECL FICHA ITEM PERIODO VALOR"));
        return std::nullopt;
    }
    SetArguments parsed{arguments.at(0), arguments.at(1).toUpper(), 0, 0, arguments.at(4)};
    bool itemOk = false;
    bool periodOk = false;
    parsed.item = arguments.at(2).toInt(&itemOk);
    parsed.period = arguments.at(3).toInt(&periodOk);
    if (!CalculationDriver::isGridSheet(parsed.sheet)) {
        context.complain(QStringLiteral("ficha sem grade: %1 (use 04A, 04B, 07 ou 10)").arg(arguments.at(1)));
        return std::nullopt;
    }
    if (!itemOk || parsed.item < 1 || parsed.item > 99 || !periodOk || parsed.period < 0 ||
        parsed.period > 12) {
        context.complain(QStringLiteral("item (1 a 99) ou período (0 a 12) inválido"));
        return std::nullopt;
    }
    return parsed;
}

// The grid column of a period: the annual sheet's single column for period 0, a month's column
// otherwise; 0 when the sheet has no such period.
int columnOf(const PeriodColumns& periods, int period) {
    if (!periods.isMonthly())
        return period == 0 ? PeriodColumns::FirstColumn : 0;
    return period == 0 ? 0 : periods.columnOfPeriod(period);
}

// The value as the cell takes it when it is typed or pasted there: refused with the message the
// window shows (an amount it cannot read), or with a word (a key the line does not take); a
// minus sign the line asks about needs the user's Yes.
std::optional<QString> typedIntoCell(CliContext& context, const LineDefinition& line,
                                     const SetArguments& set) {
    using Action = GridTyping::Outcome::Action;
    MessageService& messages = context.session().messages();
    const GridTyping::Outcome typed = GridTyping::typedValue(line, set.value);
    switch (typed.action) {
    case Action::Apply:
        return typed.text;
    case Action::AskNegative:
        if (messages.Mensagem(typed.question->code, typed.question->style).answer != Answer::Yes)
            return std::nullopt;
        return typed.text;
    case Action::Refuse:
        messages.Mensagem(typed.message, MessageStyle{Buttons::Ok, Icon::Critical});
        return std::nullopt;
    case Action::Pass:
    case Action::Discard:
        break;
    }
    context.complain(QStringLiteral("valor recusado: a linha %1 da ficha %2 não aceita \"%3\"")
                         .arg(set.item)
                         .arg(set.sheet, set.value));
    return std::nullopt;
}

} // namespace

int runSet(CliContext& context, QStringList arguments) {
    const std::optional<SetArguments> parsed = parseArguments(context, arguments);
    if (!parsed)
        return UsageError;
    if (!openDeclaration(context, parsed->declaration))
        return Failed;
    if (!declarationHasSheet(context, parsed->sheet)) {
        context.complain(QStringLiteral("a declaração não tem a ficha %1").arg(parsed->sheet));
        return Failed;
    }

    CalculationDriver driver(context.session());
    if (!driver.ShowGridSheet(parsed->sheet))
        return Failed;
    const int row = driver.rowOfItem(parsed->item);
    const int column = columnOf(driver.grid().periods(), parsed->period);
    if (row < 0 || column == 0) {
        context.complain(QStringLiteral("a ficha %1 não tem o item %2 no período %3")
                             .arg(parsed->sheet)
                             .arg(parsed->item)
                             .arg(parsed->period));
        return Failed;
    }
    const std::optional<QString> typed = typedIntoCell(context, driver.lines().at(row), *parsed);
    if (!typed)
        return Failed;

    const CalculationDriver::EditOutcome outcome =
        driver.AcceptEditedCell(row, column, driver.grid().text(row, column), *typed);
    if (outcome.cancel)
        return Failed;
    driver.grid().setText(row, column, outcome.text);
    driver.RecomputeFollowingColumns(row, column);
    // A failure shown while the sheet was read or computed leaves what is stored as it was.
    if (driver.failureCount() != 0)
        return Failed;
    return driver.SaveSheetValues(parsed->sheet) == CalculationDriver::SaveResult::Saved ? Success : Failed;
}

} // namespace vora::cli
