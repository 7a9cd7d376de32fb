#include "sheets/Dictionary.h"

#include "sheets/CompactFormat.h"
#include "sheets/ProfileAdjustments.h"
#include "sheets/SheetProfile.h"
#include "store/Database.h"

#include <QSqlRecord>

namespace vora {

namespace {

QString textOf(const QSqlRecord& row, const char* column) {
    return row.value(QLatin1String(column)).toString();
}

int numberOf(const QSqlRecord& row, const char* column) {
    return row.value(QLatin1String(column)).toInt();
}

} // namespace

Dictionary::Dictionary(const Database& database)
    : database_(database) {}

void Dictionary::LoadDictionary() {
    auto symbols = readCodeTable(QStringLiteral("SELECT * FROM DIC_SIMBOLO"), "Co_Simbolo", "No_Simbolo");
    auto masks = readCodeTable(QStringLiteral("SELECT * FROM DIC_MASCARA"), "Co_Mascara", "No_Mascara");
    auto sheets = readSheets();
    symbols_ = std::move(symbols);
    masks_ = std::move(masks);
    sheets_ = std::move(sheets);
}

QHash<int, QString> Dictionary::readCodeTable(const QString& sql, const char* keyColumn,
                                              const char* textColumn) const {
    QHash<int, QString> table;
    QSqlQuery query = database_.query(sql);
    while (nextRow(query)) {
        const QSqlRecord row = query.record();
        table.insert(numberOf(row, keyColumn), textOf(row, textColumn));
    }
    return table;
}

QList<SheetDefinition> Dictionary::readSheets() const {
    QList<SheetDefinition> sheets;
    QSqlQuery query = database_.query(QStringLiteral("SELECT a.*, b.No_Pasta FROM DIC_FICHAS a, DIC_PASTAS b"
                                                     " WHERE a.Nu_Pasta = b.Nu_Pasta"));
    while (nextRow(query))
        sheets.append(SheetDefinition::fromRecord(query.record()));
    return sheets;
}

const SheetDefinition* Dictionary::findSheet(const QString& code) const {
    for (const SheetDefinition& sheet : sheets_) {
        if (sheet.code == code)
            return &sheet;
    }
    return nullptr;
}

QVariant Dictionary::FindSheetField(const QString& code, int position) const {
    const SheetDefinition* sheet = findSheet(code);
    return sheet ? sheet->field(position) : QVariant();
}

bool Dictionary::SelectSheet(const QString& code) {
    const SheetDefinition* sheet = findSheet(code);
    current_ = sheet ? *sheet : SheetDefinition();
    return sheet != nullptr;
}

const SheetLines& Dictionary::LoadSheetLines(const QString& code, int presentation,
                                             const SheetProfile& profile) {
    lines_.clear();
    SheetLines lines;
    QSqlQuery query =
        database_.query(QStringLiteral("SELECT * FROM DIC_LINHAS WHERE Nu_Ficha = ?"
                                       " AND (In_Tipo_Apresentacao = 0 OR In_Tipo_Apresentacao = ?)"
                                       " ORDER BY Nu_Linha_Corrida"),
                        {code, presentation});
    while (nextRow(query)) {
        LineDefinition line = lineFromRecord(query.record());
        ProfileAdjustments::apply(code, profile, line);
        lines.append(line);
    }
    lines_ = std::move(lines);
    return lines_;
}

LineDefinition Dictionary::lineFromRecord(const QSqlRecord& row) const {
    LineDefinition line;
    line.runningLine = numberOf(row, "Nu_Linha_Corrida");
    line.item = numberOf(row, "Nu_Item");
    line.caption = textOf(row, "No_Descricao");
    line.symbol = lookUp(symbols_, row, "Co_Simbolo");
    line.groups[0] = firstGroupFromRecord(row);
    line.groups[1].captation = numberOf(row, "In_Captacao_Col2");
    line.groups[1].signRule = numberOf(row, "In_Valor_Col2");
    line.groups[2].captation = numberOf(row, "In_Captacao_Col3");
    line.groups[2].signRule = numberOf(row, "In_Valor_Col3");
    return line;
}

LineValueGroup Dictionary::firstGroupFromRecord(const QSqlRecord& row) const {
    LineValueGroup group;
    group.captation = numberOf(row, "In_Captacao_Col1");
    group.signRule = numberOf(row, "In_Valor_Col1");
    group.displayMask = lookUp(masks_, row, "Co_Mascara_VCol1");
    group.inputMask = lookUp(masks_, row, "Co_Mascara_ICol1");
    const CompactFormat format = DeriveCompactFormat(group.displayMask);
    group.compactFormat = format.format;
    group.formatLength = format.length;
    group.decimals = format.decimals;
    group.formula = textOf(row, "Ds_Total_Col1");
    group.transport = textOf(row, "Ds_Transp_Col1");
    return group;
}

QString Dictionary::lookUp(const QHash<int, QString>& table, const QSqlRecord& row, const char* keyColumn) {
    const QVariant key = row.value(QLatin1String(keyColumn));
    return key.isNull() ? QString() : table.value(key.toInt());
}

} // namespace vora
