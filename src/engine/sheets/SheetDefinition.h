#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <array>

class QSqlRecord;

namespace vora {

// Where a value group's values are typed and which lines it uses (col1, col2, col3 of
// DIC_FICHAS).
struct ValueGroupLayout {
    qint16 firstCaptureColumn = 0; // Nu_Pri_Col_Captacaocol<n>: the cursor's column on opening
    qint16 lastCaptureColumn = 0;  // Nu_Ult_Col_Captacaocol<n>: last column formatted for display
    qint16 firstUsefulLine = 0;    // Nu_Pri_Lin_Util_col<n>
    qint16 lastUsefulLine = 0;     // Nu_Ult_Lin_Util_col<n>
    qint16 firstFocusLine = 0;     // Nu_Pri_Lin_Foco_col<n>: the cursor's line on opening

    bool operator==(const ValueGroupLayout&) const = default;
};

// Positions of the sheet record's fields, in record order, as FindSheetField takes them.
enum SheetFieldPosition : int {
    SheetCodeField = 0,                                  // Nu_Ficha
    SheetPeriodKindField,                                // In_Mensal_Trimestral_Anual
    SheetDescriptionField,                               // No_Descricao
    SheetPrintDescriptionField,                          // No_Descricao_Impressao
    SheetFolderField,                                    // No_Pasta
    SheetMaxColumnsField,                                // Nu_Max_Colunas
    SheetMaxLinesField,                                  // Nu_Max_Linhas
    SheetGroup1LayoutField,                              // 7 to 11: the five positions of value group 1
    SheetGroup2LayoutField = SheetGroup1LayoutField + 5, // 12 to 16
    SheetGroup3LayoutField = SheetGroup2LayoutField + 5, // 17 to 21
    SheetHeading1Field = SheetGroup3LayoutField + 5,     // Ds_Cabec_Col1
    SheetHeading2Field,                                  // Ds_Cabec_Col2
    SheetHeading3Field,                                  // Ds_Cabec_Col3
    SheetTableField,                                     // No_Tabela (25)
    SheetRecordLengthField,                              // Nu_Tamanho_Registro
    SheetFirstTableFieldField,                           // Nu_Pri_Cpo_Tabela
    SheetLastTableFieldField,                            // Nu_Ult_Cpo_Tabela
    SheetLayoutColumnsField,                             // Nu_Qtd_Colunas
    SheetFieldCount
};

// The record of one sheet: one DIC_FICHAS row with the name of its folder.
struct SheetDefinition {
    QString code;             // Nu_Ficha
    QString periodKind;       // In_Mensal_Trimestral_Anual: "M", "T", "A", "TA" or "D"
    QString description;      // No_Descricao: title of the sheet's window
    QString printDescription; // No_Descricao_Impressao: title printed at the sheet's head
    QString folder;           // No_Pasta of DIC_PASTAS
    qint16 maxColumns = 0;    // Nu_Max_Colunas: index of the last value column of the grid
    qint16 maxLines = 0;      // Nu_Max_Linhas
    std::array<ValueGroupLayout, 3> groups;
    std::array<QString, 3> headings; // Ds_Cabec_Col1 to Ds_Cabec_Col3
    QString table;                   // No_Tabela
    qint16 recordLength = 0;         // Nu_Tamanho_Registro
    qint16 firstTableField = 0;      // Nu_Pri_Cpo_Tabela
    qint16 lastTableField = 0;       // Nu_Ult_Cpo_Tabela
    qint16 layoutColumns = 0;        // Nu_Qtd_Colunas

    bool operator==(const SheetDefinition&) const = default;

    // The value at a position of SheetFieldPosition: a QString for texts, an int for numbers;
    // an invalid variant for a position outside the record.
    QVariant field(int position) const;

    // The record of a row of DIC_FICHAS joined with its folder's No_Pasta. A null column gives
    // an empty text or 0.
    static SheetDefinition fromRecord(const QSqlRecord& row);
};

} // namespace vora
