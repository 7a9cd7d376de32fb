#pragma once

#include <QString>
#include <array>

namespace vora {

// Captation kinds of a line's value (In_Captacao_Col<n> of DIC_LINHAS).
enum CaptationKind : int {
    FixedLine = 0,                // neither typed nor computed; stored unless a heading (item 0)
    TypedLine = 1,                // typed by the user
    FormulaLine = 2,              // always computed by its formula
    OverridableFormulaLine = 3,   // typed; the formula's value replaces it when the value changes
    OverridableTransportLine = 4, // typed; the fetched value replaces it when the value changes
    UnstoredLine = 5,             // neither typed, computed nor stored
    BlankLine = 6,                // a blank line
    TransportLine = 7             // fetched on every recomputation
};

// What a line holds in one value group.
struct LineValueGroup {
    int captation = 0;     // In_Captacao_Col<n>: CaptationKind
    int signRule = 0;      // In_Valor_Col<n>: below 2 never negative; 2 or 3 a minus sign after a question
    QString displayMask;   // DIC_MASCARA text of Co_Mascara_VCol<n>
    QString inputMask;     // DIC_MASCARA text of Co_Mascara_ICol<n>
    QString compactFormat; // the display mask without separators
    int formatLength = 0;  // length of compactFormat
    int decimals = 0;      // decimals of compactFormat
    QString formula;       // Ds_Total_Col<n>
    QString transport;     // Ds_Transp_Col<n>

    bool operator==(const LineValueGroup&) const = default;
};

// One line of the loaded sheet: a DIC_LINHAS row after the profile adjustments. Only value
// group 1 is shown and computed; groups 2 and 3 carry their captation kind and sign rule.
struct LineDefinition {
    int runningLine = 0; // Nu_Linha_Corrida
    int item = 0;        // Nu_Item: 1 to 99, 0 for a line without a value
    QString caption;     // No_Descricao, or its replacement for the declaration
    QString symbol;      // DIC_SIMBOLO text of Co_Simbolo
    std::array<LineValueGroup, 3> groups;

    bool operator==(const LineDefinition&) const = default;

    // Captation kind of value group 1, the one the screen and the calculation use.
    int kind() const { return groups[0].captation; }
};

} // namespace vora
