#pragma once

#include <QString>

namespace vora {

// One column of a list sheet's list: the table column it shows and its heading.
struct ListColumn {
    QString column;
    QString caption;
};

} // namespace vora
