#pragma once

namespace vora {

// The recomputation of the whole declaration that a creation runs before it is complete.
enum class Recalculation {
    None,
    WithoutSaving, // only the carried values are saved (a declaration made from the other type)
    WithSaving,    // a stored declaration replaced by one with a changed profile
};

// How Ok of the new-declaration dialog ended.
struct NewDeclarationOutcome {
    enum class Kind {
        BackToDialog,            // a question was cancelled: the dialog stays open
        ClosedWithoutCompletion, // the dialog closes; the previously open declaration is shown again
        Completed,               // the dialog closes; the context holds the declaration to show
        Failed,                  // the store failed and the user gave up; nothing was changed
    };

    Kind kind = Kind::BackToDialog;
    int searchResult = 0;
    int key = 0;          // the declaration in the context on completion
    bool created = false; // a declaration was created (false: a stored one was opened)
    Recalculation recalculation = Recalculation::None; // what the creation recomputed

    bool isCompleted() const { return kind == Kind::Completed; }
};

} // namespace vora
