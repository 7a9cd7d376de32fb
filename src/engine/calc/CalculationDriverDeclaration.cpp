// The computations of a whole declaration and the hooks of the main window around commands
// that leave the shown sheet.

#include "calc/CalculationDriver.h"
#include "shell/Session.h"
#include "store/Database.h"
#include "store/DeclarationContext.h"

namespace vora {

namespace {

constexpr int ProgressStep = 10;
constexpr int ProgressEnd = 100;

} // namespace

bool CalculationDriver::RecomputeDeclaration(bool save) {
    const bool recomputed = recomputeGridSheets(save);
    calculationMode_ = false;
    return recomputed;
}

bool CalculationDriver::recomputeGridSheets(bool save) {
    for (const SheetListEntry& entry : session_.sheetList()) {
        const QString code = entry.code.trimmed();
        if (code.isEmpty())
            break;
        if (!isGridSheet(code))
            continue;
        if (!computeUnsaved(code))
            return false;
        const bool saved = save ? SaveSheetValues(code) != SaveResult::Failed : saveCarriedValues(code);
        if (!saved)
            return false;
    }
    return true;
}

// The carried values of the loaded sheet, in one transaction.
bool CalculationDriver::saveCarriedValues(const QString& sheetCode) {
    return runStoreStep([&] {
        Transaction transaction(session_.database());
        carried_.save(declaration().key, sheetCode);
        transaction.commit();
    });
}

bool CalculationDriver::RecalculateForVerification(const Progress& progress) {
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
            if (!computeUnsaved(code) || SaveSheetValues(code) == SaveResult::Failed)
                return false;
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
    return true;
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
    // A failure of the reload has been shown by the step that failed.
    if (!ShowGridSheet(shownSheetCode_))
        return std::nullopt;
    const ValueGroupLayout& layout = session_.dictionary().currentSheet().groups[0];
    return GridCursor{layout.firstFocusLine, layout.firstCaptureColumn};
}

} // namespace vora
