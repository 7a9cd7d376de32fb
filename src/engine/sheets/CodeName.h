#pragma once

#include <QString>

namespace vora {

// An entry of a code list: the code stored and the name shown.
struct CodeName {
    QString code;
    QString name;

    bool operator==(const CodeName&) const = default;
};

} // namespace vora
