#pragma once

#include <QString>

namespace vora {

// Where a line of kind 4 or 7 fetches its value (Ds_Transp_Col1), read once per sheet load.
// - Led by "#": a built-in transport named by characters 2 to 7, trimmed ("#F07    05").
// - Otherwise a stored line of another sheet: characters 2 to 6 the source sheet code
//   (trimmed), 8 and 9 the source item number, 11 the source value group ("F04A  L03C1");
//   characters 1, 7 and 10 are not read. Numbers that are not digits read as 0.
// - Empty: no transport.
struct TransportReference {
    enum class Kind { None, BuiltIn, StoredLine };

    Kind kind = Kind::None;
    QString builtInName;
    QString sourceSheet;
    int sourceItem = 0;
    int sourceGroup = 0;

    static TransportReference parse(const QString& text);
};

} // namespace vora
