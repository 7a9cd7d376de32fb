#pragma once

#include "shell/Prompter.h"

#include <QString>
#include <optional>

namespace vora {

// The confirmation asked before a minus sign may be typed on a line of a grid sheet: sign rule
// 2 asks "001410", rule 3 "001580", both with Yes and No and No as the default; the other rules
// ask nothing (below 2 a line takes no negative value at all).
struct NegativeValueQuestion {
    QString code;
    MessageStyle style{Buttons::YesNo, Icon::Question, true};

    static std::optional<NegativeValueQuestion> forSignRule(int signRule);
};

} // namespace vora
