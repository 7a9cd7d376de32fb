// The computations of a whole declaration and the hooks of the main window around commands
// that leave the shown sheet.

#include "calc/CalculationDriver.h"
#include "shell/Session.h"
#include "store/DeclarationContext.h"

namespace vora {

namespace {

constexpr int ProgressStep = 10;
constexpr int ProgressEnd = 100;

} // namespace

void CalculationDriver::RecomputeDeclaration(bool save) {
    for (const SheetListEntry& entry : session_.sheetList()) {
        const QString code = entry.code.trimmed();
        if (code.isEmpty())
            break;
        if (!isGridSheet(code))
            continue;
        ComputeSheet(code, Dictionary::ScreenPresentation);
        if (save) {
            SaveSheetValues(code);
            continue;
        }
        try {
            carried_.save(declaration().key, code);
        } catch (const DatabaseError& error) {
            report(error.sqlError().text());
        }
    }
    calculationMode_ = false;
}

void CalculationDriver::RecalculateForVerification(const Progress& progress) {
    if (progress.caption)
        progress.caption(QStringLiteral("Executando cálculos e transportes"));
    const auto show = [&](int value) {
        if (progress.value)
            progress.value(value);
    };
    int bar = 0;
    for (const SheetListEntry& entry : session_.sheetList()) {
        const QString code = entry.code.trimmed();
        if (code.isEmpty())
            break;
        if (code == QLatin1String("07")) {
            ComputeSheet(code, Dictionary::ScreenPresentation);
            SaveSheetValues(code);
            CheckComputedRanges(code);
            bar = ProgressStep;
            show(bar);
        }
        if (bar < ProgressEnd) {
            bar += ProgressStep;
            show(bar);
        }
    }
    show(ProgressEnd);
}

CalculationDriver::SaveResult CalculationDriver::SaveActiveGridSheet() {
    if (!isGridSheet(shownSheetCode_))
        return SaveResult::Skipped;
    const bool mode = calculationMode_;
    calculationMode_ = true;
    const SaveResult result = SaveSheetValues(shownSheetCode_);
    calculationMode_ = mode;
    return result;
}

std::optional<CalculationDriver::GridCursor> CalculationDriver::RestoreActiveGridSheet() {
    if (!isGridSheet(shownSheetCode_))
        return std::nullopt;
    const int failuresBefore = failures_;
    ShowGridSheet(shownSheetCode_);
    // A failure of the reload has been shown by the step that failed.
    if (failures_ != failuresBefore || sheetCode_ != shownSheetCode_)
        return std::nullopt;
    const ValueGroupLayout& layout = session_.dictionary().currentSheet().groups[0];
    return GridCursor{layout.firstFocusLine, layout.firstCaptureColumn};
}

} // namespace vora
