#include "store/SheetTables.h"

#include <array>

namespace vora {

namespace {

struct StoredSheet {
    const char* code;
    const char* table;
    int rowIdentifierPosition; // -1: not a list sheet
};

constexpr std::array kSheets{
    StoredSheet{"01", "DECLARACAO", -1},
    StoredSheet{"02", "DECLARACAO", -1},
    StoredSheet{"03", "REPRESENTANTE_RESPONSAVEL", -1},
    StoredSheet{"04A", "APURACAO_SIMPLES_04A", -1},
    StoredSheet{"04B", "APURACAO_SIMPLES_04B", -1},
    StoredSheet{"05", "PJ_BENS_EXTERIOR", 0},
    StoredSheet{"06", "DIRIGENTES_SOCIOS_TITULAR", 1},
    StoredSheet{"07", "DADOS_SIMPLES", -1},
    StoredSheet{"08", "COMPENSACOES", 1},
    StoredSheet{"09", "EXIGIBILIDADE_SUSPENSA", 1},
    StoredSheet{"10", "PJ_INFORMACOES_REFIS", -1},
};

const StoredSheet* sheetOf(const QString& sheetCode) {
    const QString code = sheetCode.trimmed();
    for (const StoredSheet& sheet : kSheets)
        if (code == QLatin1String(sheet.code))
            return &sheet;
    return nullptr;
}

} // namespace

QString SheetTables::tableOf(const QString& sheetCode) {
    const StoredSheet* sheet = sheetOf(sheetCode);
    return sheet ? QString::fromLatin1(sheet->table) : QString();
}

int SheetTables::rowIdentifierPosition(const QString& sheetCode) {
    const StoredSheet* sheet = sheetOf(sheetCode);
    return sheet ? sheet->rowIdentifierPosition : -1;
}

} // namespace vora
