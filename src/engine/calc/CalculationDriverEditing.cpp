// The validation and recomputation of an edited cell of a grid sheet.

#include "calc/CalculationDriver.h"
#include "calc/DisplayMask.h"
#include "calc/TypedAmount.h"
#include "sheets/GridTyping.h"
#include "shell/Masks.h"
#include "shell/MessageService.h"
#include "shell/Session.h"
#include "store/DeclarationContext.h"
#include "verify/FieldChecks.h"

#include <algorithm>

namespace vora {

namespace {

const QString kZero = QStringLiteral("0,00");
// Messages of an edited cell are shown as the editing of a sheet shows them: with the
// validation flag up, so that the user stays on the sheet.
class EditingMessages {
public:
    explicit EditingMessages(MessageService& messages)
        : messages_(messages)
        , origin_(messages.actionOrigin())
        , validation_(messages.isValidationEnabled()) {
        messages_.setActionOrigin(ActionOrigin::Edicao);
        messages_.setValidationEnabled(true);
    }
    ~EditingMessages() {
        messages_.setActionOrigin(origin_);
        messages_.setValidationEnabled(validation_);
    }
    EditingMessages(const EditingMessages&) = delete;
    EditingMessages& operator=(const EditingMessages&) = delete;

    void show(const QString& code, Icon icon) { messages_.Mensagem(code, MessageStyle{Buttons::Ok, icon}); }

private:
    MessageService& messages_;
    ActionOrigin origin_;
    bool validation_;
};

// ".", "..", "-." or "-," or "-" or "," alone: what the keyboard leaves of a zero. A text with a
// digit is an amount to read (".5" is 0,50), never a zero.
bool isZeroFragment(const QString& text) {
    const bool hasDigit = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
    const bool fragment = text.startsWith(QLatin1Char('.')) || text.startsWith(QLatin1String("-.")) ||
                          text.startsWith(QLatin1String("-,")) || text == QLatin1String("-") ||
                          text == QLatin1String(",");
    return fragment && !hasDigit;
}

bool isTypedKind(int kind) {
    return kind == TypedLine || kind == OverridableFormulaLine || kind == OverridableTransportLine;
}

bool isOverridableKind(int kind) {
    return kind == OverridableFormulaLine || kind == OverridableTransportLine;
}

// A valid date ddmmyyyy outside 01/01/1960 to 31/12/2050, or of year "0000".
bool isOutsideAcceptedDates(const QString& date) {
    const QString ordered = Inverte_Data(date, 0);
    return date.mid(4, 4) == QLatin1String("0000") || ordered < QLatin1String("19600101") ||
           ordered > QLatin1String("20501231");
}

} // namespace

// Both texts are taken by value: callers often pass the cell's own text, which changes here.
CalculationDriver::EditOutcome CalculationDriver::AcceptEditedCell(int row, int column, QString previousValue,
                                                                   QString editedText) {
    if (!grid_.contains(row, column) || row >= lines().size())
        return EditOutcome{true, previousValue};
    const LineDefinition& line = lines().at(row);
    const DisplayMask& mask = prepared_.at(row).display;
    EditingMessages messages(session_.messages());
    CellGrid::ChangeBatch batch(grid_);

    grid_.setText(row, column, grid_.text(row, column).trimmed().remove(kPercentSuffix));
    QString edit = std::move(editedText);
    edit.remove(kPercentSuffix);
    if (isZeroFragment(edit))
        edit = kZero;
    if (edit.trimmed().isEmpty() && isTypedKind(line.kind()) && !mask.isCharacter())
        edit = kZero;
    grid_.setText(row, column, edit);

    const auto undo = [&]() {
        grid_.setText(row, column, previousValue);
        return EditOutcome{true, previousValue};
    };
    if (mask.isFullDate() && !edit.trimmed().isEmpty()) {
        if (edit.size() != 8 || !Critica_Data(edit)) {
            messages.show(QStringLiteral("170090"), Icon::Critical);
            return undo();
        }
        if (isOutsideAcceptedDates(edit)) {
            messages.show(QStringLiteral("170095"), Icon::Information);
            return EditOutcome{false, edit};
        }
    } else if (mask.isDayMonth() && !edit.trimmed().isEmpty()) {
        if (FormulaEvaluator::TextToAmount(edit).isZero()) {
            grid_.setText(row, column, QString());
            return EditOutcome{false, QString()};
        }
        if (edit.size() != 4 || !Critica_Data(edit + declarationYear())) {
            messages.show(QStringLiteral("080160"), Icon::Information);
            return undo();
        }
    }
    // A number is read as the user sees it ("15.000,50", "15.5") and held in the one form every
    // later step reads; a text that is no amount the line takes is refused, never cut.
    if (mask.isNumeric()) {
        const TypedAmount::Field field = GridTyping::amountField(line.groups[0]);
        const std::optional<Amount> amount = TypedAmount::read(edit, field);
        if (!amount) {
            messages.show(TypedAmount::RefusalMessage, Icon::Critical);
            return undo();
        }
        edit = TypedAmount::heldText(*amount, field);
        grid_.setText(row, column, edit);
    }

    if (RunFormulas(sheetCode_, column) != NoLineOutOfRange) {
        messages.show(QStringLiteral("990080"), Icon::Critical);
        grid_.setText(row, column, previousValue);
        RunFormulas(sheetCode_, column);
        return EditOutcome{true, previousValue};
    }

    const int period = grid_.periods().periodOfColumn(column);
    if (isOverridableKind(line.kind()) && period != 0) {
        if (edit != grid_.text(row, column)) {
            grid_.setText(row, column, edit);
            carried_.write(line.item, period, 1, edit);
        }
    } else {
        edit = grid_.text(row, column);
    }
    return EditOutcome{false, edit};
}

QString CalculationDriver::declarationYear() const {
    const DeclarationYears& years = session_.years();
    return Ano_Declaracao(declaration().situation.trimmed(), years.calendar, years.exercise);
}

int CalculationDriver::RecomputeFollowingColumns(int currentRow, int currentColumn) {
    if (paintingSuspended_ || !openedGridSheet_ || currentRow < 0 || currentRow >= lines().size())
        return currentRow;
    int cursorRow = currentRow;
    if (isOverridableKind(lines().at(currentRow).kind())) {
        for (const int input : lines().inputLines()) {
            if (input > currentRow) {
                cursorRow = input;
                break;
            }
        }
    }
    if (sheetCode_.startsWith(QLatin1String("04")) && currentColumn > 1) {
        CellGrid::ChangeBatch batch(grid_);
        for (int column = currentColumn; column <= grid_.periods().lastColumn(); ++column)
            RunFormulas(sheetCode_, column);
        RunFormulas(sheetCode_, currentColumn);
    }
    return cursorRow;
}

} // namespace vora
