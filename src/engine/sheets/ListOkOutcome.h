#pragma once

#include "sheets/RowMessage.h"

#include <optional>

namespace vora {

// What "&Ok" of a list sheet gave: whether the row was written, and the message to show — the
// refusal when it was not written (the mode stays), or a notice shown as the row is written.
struct ListOkOutcome {
    bool written = false;
    std::optional<RowMessage> message;
};

} // namespace vora
