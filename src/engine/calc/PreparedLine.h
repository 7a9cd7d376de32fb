#pragma once

#include "calc/DisplayMask.h"
#include "calc/ParsedFormula.h"
#include "calc/TransportReference.h"
#include "sheets/CompactFormat.h"

namespace vora {

struct LineDefinition;

// What the calculation reads from a line of the loaded sheet, taken apart once per sheet load:
// its masks, its formula and its transport reference (value group 1).
struct PreparedLine {
    DisplayMask display;         // the display mask
    DisplayMask compact;         // the compact format, used as a mask
    CompactFormat compactFormat; // the compact format, for rounding
    bool hasFormula = false;     // Ds_Total_Col1 not empty
    ParsedFormula formula;
    TransportReference transport;

    static PreparedLine from(const LineDefinition& line);
};

} // namespace vora
