#include "Command.h"

namespace vora::cli {

const QList<Command>& commands() {
    static const QList<Command> all{
        {QStringLiteral("init"), QStringLiteral("init"),
         QStringLiteral(
             "cria o banco de dados quando falta; senão o verifica (integridade, versão, recuperação de "
             "operações interrompidas)"),
         runInit},
        {QStringLiteral("tables"), QStringLiteral("tables"),
         QStringLiteral("número de linhas de cada tabela de referência"), runTables},
        {QStringLiteral("list"), QStringLiteral("list [--json]"),
         QStringLiteral("lista as declarações (chave, CNPJ, nome, ano, tipo, situação)"), runList},
    };
    return all;
}

bool takeFlag(QStringList& arguments, const QString& flag) {
    return arguments.removeAll(flag) > 0;
}

} // namespace vora::cli
