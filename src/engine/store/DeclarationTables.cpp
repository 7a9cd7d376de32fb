#include "store/DeclarationTables.h"

#include "store/Database.h"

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
    static const QStringList tables{
        QStringLiteral("APURACAO_SIMPLES_04A"),   QStringLiteral("APURACAO_SIMPLES_04B"),
        QStringLiteral("PJ_BENS_EXTERIOR"),       QStringLiteral("DIRIGENTES_SOCIOS_TITULAR"),
        QStringLiteral("DADOS_SIMPLES"),          QStringLiteral("COMPENSACOES"),
        QStringLiteral("EXIGIBILIDADE_SUSPENSA"), QStringLiteral("PJ_INFORMACOES_REFIS")};
    return tables.value(position - FirstVerificationPosition);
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

void DeclarationTables::deleteMonthlyComputation(int declarationKey) const {
    deleteFrom(QStringLiteral("APURACAO_SIMPLES_04A"), declarationKey);
    deleteFrom(QStringLiteral("APURACAO_SIMPLES_04B"), declarationKey);
}

void DeclarationTables::deleteForeignAssets(int declarationKey) const {
    deleteFrom(QStringLiteral("PJ_BENS_EXTERIOR"), declarationKey);
}

void DeclarationTables::deletePartnersAndDirectors(int declarationKey) const {
    deleteFrom(QStringLiteral("DIRIGENTES_SOCIOS_TITULAR"), declarationKey);
}

void DeclarationTables::deleteCompensations(int declarationKey) const {
    deleteFrom(QStringLiteral("COMPENSACOES"), declarationKey);
}

void DeclarationTables::deleteSuspendedDebts(int declarationKey) const {
    deleteFrom(QStringLiteral("EXIGIBILIDADE_SUSPENSA"), declarationKey);
}

void DeclarationTables::deleteRefisInformation(int declarationKey) const {
    deleteFrom(QStringLiteral("PJ_INFORMACOES_REFIS"), declarationKey);
}

void DeclarationTables::deleteDeclaration(int declarationKey) const {
    deleteFrom(QStringLiteral("DECLARACAO"), declarationKey);
}

void DeclarationTables::deleteFrom(const QString& table, int declarationKey) const {
    database_.execute(QStringLiteral("DELETE FROM %1 WHERE In_Declaracao = ?").arg(table), {declarationKey});
}

} // namespace vora
