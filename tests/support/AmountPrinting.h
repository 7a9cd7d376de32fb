#pragma once

#include "calc/Amount.h"

#include <QTest>

namespace vora {

// How a failed comparison of amounts shows them: with all four decimals.
inline char* toString(const Amount& amount) {
    return QTest::toString(amount.toString(4));
}

namespace test {

// An amount of a test's table, written as the user writes it ("1.234,56").
inline Amount amount(const QString& text) {
    const std::optional<Amount> value = Amount::parse(text);
    if (!value)
        qFatal("bad test value %s", qPrintable(text));
    return *value;
}

} // namespace test

} // namespace vora
