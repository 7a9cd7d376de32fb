#include "calc/PreparedLine.h"

#include "sheets/LineDefinition.h"

namespace vora {

PreparedLine PreparedLine::from(const LineDefinition& line) {
    const LineValueGroup& group = line.groups[0];
    PreparedLine prepared;
    prepared.display = DisplayMask(group.displayMask);
    prepared.compact = DisplayMask(group.compactFormat);
    prepared.compactFormat = CompactFormat{group.compactFormat, group.formatLength, group.decimals};
    prepared.hasFormula = !group.formula.trimmed().isEmpty();
    if (prepared.hasFormula)
        prepared.formula = ParsedFormula::parse(group.formula);
    prepared.transport = TransportReference::parse(group.transport);
    return prepared;
}

} // namespace vora
