#pragma once

#include <QString>

namespace vora {

// Where the focus goes after an action of a list sheet: the list, the "&Incluir" button, or a
// detail field named by its column.
struct ListFocus {
    enum class Target { List, IncludeButton, Field };

    Target target = Target::List;
    QString field;

    static ListFocus list() { return {Target::List, {}}; }
    static ListFocus includeButton() { return {Target::IncludeButton, {}}; }
    static ListFocus onField(const QString& column) { return {Target::Field, column}; }

    bool operator==(const ListFocus&) const = default;
};

} // namespace vora
