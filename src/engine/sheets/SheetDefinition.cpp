#include "sheets/SheetDefinition.h"

#include <QSqlRecord>

namespace vora {

namespace {

QString textOf(const QSqlRecord& row, const char* column) {
    return row.value(QLatin1String(column)).toString();
}

qint16 numberOf(const QSqlRecord& row, const char* column) {
    return static_cast<qint16>(row.value(QLatin1String(column)).toInt());
}

ValueGroupLayout groupLayoutOf(const QSqlRecord& row, int group) {
    const auto column = [group](const char* prefix) {
        return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(group);
    };
    const auto number = [&row](const QString& name) { return static_cast<qint16>(row.value(name).toInt()); };
    ValueGroupLayout layout;
    layout.firstCaptureColumn = number(column("Nu_Pri_Col_Captacaocol"));
    layout.lastCaptureColumn = number(column("Nu_Ult_Col_Captacaocol"));
    layout.firstUsefulLine = number(column("Nu_Pri_Lin_Util_col"));
    layout.lastUsefulLine = number(column("Nu_Ult_Lin_Util_col"));
    layout.firstFocusLine = number(column("Nu_Pri_Lin_Foco_col"));
    return layout;
}

QVariant groupLayoutField(const ValueGroupLayout& layout, int offset) {
    switch (offset) {
    case 0:
        return int(layout.firstCaptureColumn);
    case 1:
        return int(layout.lastCaptureColumn);
    case 2:
        return int(layout.firstUsefulLine);
    case 3:
        return int(layout.lastUsefulLine);
    default:
        return int(layout.firstFocusLine);
    }
}

} // namespace

QVariant SheetDefinition::field(int position) const {
    if (position >= SheetGroup1LayoutField && position < SheetHeading1Field) {
        const int offset = position - SheetGroup1LayoutField;
        return groupLayoutField(groups.at(offset / 5), offset % 5);
    }
    switch (position) {
    case SheetCodeField:
        return code;
    case SheetPeriodKindField:
        return periodKind;
    case SheetDescriptionField:
        return description;
    case SheetPrintDescriptionField:
        return printDescription;
    case SheetFolderField:
        return folder;
    case SheetMaxColumnsField:
        return int(maxColumns);
    case SheetMaxLinesField:
        return int(maxLines);
    case SheetHeading1Field:
    case SheetHeading2Field:
    case SheetHeading3Field:
        return headings.at(position - SheetHeading1Field);
    case SheetTableField:
        return table;
    case SheetRecordLengthField:
        return int(recordLength);
    case SheetFirstTableFieldField:
        return int(firstTableField);
    case SheetLastTableFieldField:
        return int(lastTableField);
    case SheetLayoutColumnsField:
        return int(layoutColumns);
    default:
        return {};
    }
}

SheetDefinition SheetDefinition::fromRecord(const QSqlRecord& row) {
    SheetDefinition sheet;
    sheet.code = textOf(row, "Nu_Ficha");
    sheet.periodKind = textOf(row, "In_Mensal_Trimestral_Anual");
    sheet.description = textOf(row, "No_Descricao");
    sheet.printDescription = textOf(row, "No_Descricao_Impressao");
    sheet.folder = textOf(row, "No_Pasta");
    sheet.maxColumns = numberOf(row, "Nu_Max_Colunas");
    sheet.maxLines = numberOf(row, "Nu_Max_Linhas");
    for (int group = 0; group < 3; ++group)
        sheet.groups[group] = groupLayoutOf(row, group + 1);
    sheet.headings = {textOf(row, "Ds_Cabec_Col1"), textOf(row, "Ds_Cabec_Col2"),
                      textOf(row, "Ds_Cabec_Col3")};
    sheet.table = textOf(row, "No_Tabela");
    sheet.recordLength = numberOf(row, "Nu_Tamanho_Registro");
    sheet.firstTableField = numberOf(row, "Nu_Pri_Cpo_Tabela");
    sheet.lastTableField = numberOf(row, "Nu_Ult_Cpo_Tabela");
    sheet.layoutColumns = numberOf(row, "Nu_Qtd_Colunas");
    return sheet;
}

} // namespace vora
