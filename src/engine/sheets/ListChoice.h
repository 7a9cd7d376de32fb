#pragma once

#include <QString>

namespace vora {

// One entry of a drop-down list of a detail field: the code stored and the text shown.
struct ListChoice {
    QString code;
    QString text;

    bool operator==(const ListChoice&) const = default;
};

} // namespace vora
