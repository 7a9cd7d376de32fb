#pragma once

#include "store/DeclarationContext.h"

namespace vora {

// The context of the open declaration and the copy that commands working on other
// declarations save before they run and restore after they end.
class DeclarationContextHolder {
public:
    DeclarationContext& current() { return current_; }
    const DeclarationContext& current() const { return current_; }
    const DeclarationContext& savedCopy() const { return saved_; }

    void saveCopy() { saved_ = current_; }
    void restoreCopy() { current_ = saved_; }

private:
    DeclarationContext current_;
    DeclarationContext saved_;
};

} // namespace vora
