#pragma once

#include <QList>
#include <QString>

namespace vora {

// One sheet of the open declaration, in navigation order.
struct SheetListEntry {
    int maxColumns = 0;  // Nu_Max_Colunas as stored in the dictionary
    QString code;        // sheet code: "01", "04A", ...
    int ordinal = 0;     // position of the entry in the list
    QString table;       // No_Tabela
    QString periodicity; // In_Mensal_Trimestral_Anual: "M", "T", "A" or "TA"
    QString description; // No_Descricao
    QString folder;      // No_Pasta

    bool operator==(const SheetListEntry&) const = default;
};

// The sheets of the open declaration in navigation order. Readers stop at the end of the list
// or at the first entry whose code is empty, whichever comes first.
using SheetList = QList<SheetListEntry>;

} // namespace vora
