#include "calc/NegativeValueQuestion.h"

namespace vora {

std::optional<NegativeValueQuestion> NegativeValueQuestion::forSignRule(int signRule) {
    switch (signRule) {
    case 2:
        return NegativeValueQuestion{QStringLiteral("001410")};
    case 3:
        return NegativeValueQuestion{QStringLiteral("001580")};
    default:
        return std::nullopt;
    }
}

} // namespace vora
