#pragma once

namespace vora {

class CalculationDriver;
class DeclarationPages;
struct DeclarationContext;
struct SheetDefinition;

// A grid sheet ("04A", "04B", "07", "10") computed by the driver: one page per month of the
// declaration's period for a monthly sheet, one page for the annual sheet, each with every line
// and its value in that period. The Simples sheets show the month's IPI, ICMS and ISS
// indicators over their lines.
void printGridSheet(DeclarationPages& pages, const SheetDefinition& sheet, CalculationDriver& driver,
                    const DeclarationContext& declaration);

} // namespace vora
