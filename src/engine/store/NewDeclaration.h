#pragma once

#include "store/NewDeclarationComparison.h"
#include "store/NewDeclarationOutcome.h"
#include "store/NewDeclarationStore.h"

#include <functional>

namespace vora {

class PreviousYear;
class Session;
struct NewDeclarationFields;

// Shows the comparison dialog and gives back the button pressed.
using ComparisonChooser = std::function<ComparisonAnswer(const NewDeclarationComparison&)>;

// What Ok of the new-declaration dialog does: builds the profile from the fields, searches
// the stored declarations of the CNPJ and, by the result, creates a declaration, opens a
// stored one, makes one from a stored one or replaces a stored one, asking the user through
// the session's message service and the comparison chooser. On completion the session's
// declaration context and sheet list hold the declaration to show.
//
// A declaration is created whole or not at all: it becomes listable only once the previous
// year's data are taken over and it is recomputed. A failure on the way is told by its cause
// and the declaration is removed (a replaced one stays as it was); when even that fails, it
// is left in an unfinished state that the next start removes.
class NewDeclaration {
public:
    static const QString kTitle; // "Nova Declaração"

    explicit NewDeclaration(Session& session);

    // The folder of the previous year's database; by default "VORA2004" beside the data folder.
    void setPreviousYearFolder(const QString& folder) { previousYearFolder_ = folder; }
    const QString& previousYearFolder() const { return previousYearFolder_; }
    // Called after each step of a replacement (results 7 and 9).
    void setReplacementHook(ReplacementHook hook) { replacementHook_ = std::move(hook); }

    // Runs Ok. The fields must be those that enable Ok.
    NewDeclarationOutcome confirm(const NewDeclarationFields& fields, const ComparisonChooser& chooser);

private:
    NewDeclarationOutcome createForNewCnpj(const DeclarationContext& profile);
    NewDeclarationOutcome createForOtherYear(const DeclarationContext& profile, int foundKey);
    NewDeclarationOutcome offerOtherType(int result, const DeclarationContext& profile, int foundKey,
                                         const ComparisonChooser& chooser);
    NewDeclarationOutcome offerIdentical(int result, const DeclarationContext& profile, int foundKey);
    NewDeclarationOutcome offerReplacement(int result, const DeclarationContext& profile, int foundKey,
                                           const ComparisonChooser& chooser);

    // The previous year's registration data and foreign assets, taken over as the user
    // answers; false when a copy failed and the user gave it up.
    bool takeOverPreviousYear(const DeclarationContext& profile, PreviousYear& previous,
                              const QString& folder, bool registrationData, CreatedDeclaration& created);
    bool offerPreviousYearAssets(const DeclarationContext& profile, PreviousYear& previous,
                                 const CreatedDeclaration& created);
    ComparisonAnswer askComparison(int result, const DeclarationContext& profile, int foundKey,
                                   const ComparisonChooser& chooser);
    NewDeclarationOutcome openFound(int result, int foundKey);
    // Recomputes the created declaration and makes it listable; on a failure it is abandoned.
    NewDeclarationOutcome complete(int result, const CreatedDeclaration& created,
                                   Recalculation recalculation = Recalculation::None);
    bool recompute(Recalculation recalculation);
    // Removes a created declaration that could not be completed; the context and sheet list go
    // back to the declaration open before.
    NewDeclarationOutcome abandon(int result, const CreatedDeclaration& created);
    NewDeclarationStore store() const;

    Session& session_;
    // The declaration open when Ok was pressed, shown again when a creation is abandoned.
    DeclarationContext openBefore_;
    SheetList sheetsBefore_;
    QString previousYearFolder_;
    ReplacementHook replacementHook_;
};

} // namespace vora
