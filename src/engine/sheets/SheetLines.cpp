#include "sheets/SheetLines.h"

namespace vora {

void SheetLines::append(const LineDefinition& line) {
    const int position = int(lines_.size());
    lines_.append(line);
    switch (line.kind()) {
    case TypedLine:
        inputLines_.append(position);
        break;
    case FormulaLine:
        protectedLines_.append(position);
        formulaOnlyLines_.append(position);
        formulaLines_.append(position);
        break;
    case OverridableFormulaLine:
        overridableLines_.append(position);
        formulaLines_.append(position);
        break;
    case OverridableTransportLine:
        overridableLines_.append(position);
        transportLines_.append(position);
        break;
    case UnstoredLine:
    case BlankLine:
        protectedLines_.append(position);
        break;
    case TransportLine:
        protectedLines_.append(position);
        transportLines_.append(position);
        break;
    default:
        break;
    }
    if (line.item != 0)
        itemMap_.insert(line.item, position);
}

void SheetLines::clear() {
    *this = SheetLines();
}

} // namespace vora
