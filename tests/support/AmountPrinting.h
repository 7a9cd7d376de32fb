#pragma once

#include "calc/Amount.h"

#include <QTest>

namespace vora {

// How a failed comparison of amounts shows them: with all four decimals.
inline char* toString(const Amount& amount) {
    return QTest::toString(amount.toString(4));
}

} // namespace vora
