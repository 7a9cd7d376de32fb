#include "store/OperationState.h"

#include "store/Database.h"

namespace vora {

void MarcaDeclaracaoExistente(const Database& database, int storedKey, int replacingKey) {
    database.execute(
        QStringLiteral(
            "UPDATE DECLARACAO SET In_Decla_Excluida = ?, In_Operacao = ? WHERE In_Declaracao = ?"),
        {replacingKey, int(OperationState::MarkedForReplacement), storedKey});
}

void DesmarcaDeclaracaoExistente(const Database& database, int replacingKey) {
    database.execute(QStringLiteral("UPDATE DECLARACAO SET In_Decla_Excluida = 0, In_Operacao = 0 "
                                    "WHERE In_Decla_Excluida = ? AND In_Operacao = ?"),
                     {replacingKey, int(OperationState::MarkedForReplacement)});
}

} // namespace vora
