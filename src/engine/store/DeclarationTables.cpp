#include "store/DeclarationTables.h"

#include "store/Database.h"
#include "store/SheetTables.h"

namespace vora {

const QStringList& DeclarationTables::perDeclarationTables() {
    static const QStringList tables{QStringLiteral("DECLARACAO"),
                                    QStringLiteral("REPRESENTANTE_RESPONSAVEL"),
                                    QStringLiteral("APURACAO_SIMPLES_04A"),
                                    QStringLiteral("APURACAO_SIMPLES_04B"),
                                    QStringLiteral("PJ_BENS_EXTERIOR"),
                                    QStringLiteral("DIRIGENTES_SOCIOS_TITULAR"),
                                    QStringLiteral("DADOS_SIMPLES"),
                                    QStringLiteral("COMPENSACOES"),
                                    QStringLiteral("EXIGIBILIDADE_SUSPENSA"),
                                    QStringLiteral("PJ_INFORMACOES_REFIS"),
                                    QStringLiteral("TRANSPORTE")};
    return tables;
}

QString DeclarationTables::verificationTable(int position) {
    // The sheets of positions 4 to 11, in order.
    static const QStringList sheets{QStringLiteral("04A"), QStringLiteral("04B"), QStringLiteral("05"),
                                    QStringLiteral("06"),  QStringLiteral("07"),  QStringLiteral("08"),
                                    QStringLiteral("09"),  QStringLiteral("10")};
    const QString sheet = sheets.value(position - FirstVerificationPosition);
    return sheet.isEmpty() ? QString() : SheetTables::tableOf(sheet);
}

DeclarationTables::DeclarationTables(const Database& database)
    : database_(database) {}

int DeclarationTables::countListable() const {
    return database_
        .scalar(
            QStringLiteral("SELECT COUNT(*) FROM DECLARACAO WHERE In_Operacao = ? AND In_Decla_Excluida = ?"),
            {0, 0})
        .toInt();
}

int DeclarationTables::updateRow(const QString& table, const QStringList& columns, const QVariantList& values,
                                 int declarationKey) const {
    Q_ASSERT(columns.size() == values.size());
    if (columns.isEmpty())
        return 0;
    QStringList assignments;
    for (const QString& column : columns)
        assignments.append(column + QStringLiteral(" = ?"));
    QVariantList bound = values;
    bound.append(declarationKey);
    return database_.execute(QStringLiteral("UPDATE %1 SET %2 WHERE In_Declaracao = ?")
                                 .arg(table, assignments.join(QStringLiteral(", "))),
                             bound);
}

void DeclarationTables::deleteMonthlyComputation(int declarationKey) const {
    deleteSheetRows(QStringLiteral("04A"), declarationKey);
    deleteSheetRows(QStringLiteral("04B"), declarationKey);
}

void DeclarationTables::deleteForeignAssets(int declarationKey) const {
    deleteSheetRows(QStringLiteral("05"), declarationKey);
}

void DeclarationTables::deletePartnersAndDirectors(int declarationKey) const {
    deleteSheetRows(QStringLiteral("06"), declarationKey);
}

void DeclarationTables::deleteCompensations(int declarationKey) const {
    deleteSheetRows(QStringLiteral("08"), declarationKey);
}

void DeclarationTables::deleteSuspendedDebts(int declarationKey) const {
    deleteSheetRows(QStringLiteral("09"), declarationKey);
}

void DeclarationTables::deleteRefisInformation(int declarationKey) const {
    deleteSheetRows(QStringLiteral("10"), declarationKey);
}

void DeclarationTables::deleteDeclaration(int declarationKey) const {
    deleteFrom(QStringLiteral("DECLARACAO"), declarationKey);
}

void DeclarationTables::deleteSheetRows(const QString& sheetCode, int declarationKey) const {
    deleteFrom(SheetTables::tableOf(sheetCode), declarationKey);
}

void DeclarationTables::deleteFrom(const QString& table, int declarationKey) const {
    database_.execute(QStringLiteral("DELETE FROM %1 WHERE In_Declaracao = ?").arg(table), {declarationKey});
}

} // namespace vora
