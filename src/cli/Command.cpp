#include "Command.h"

namespace vora::cli {

bool alwaysWrites(const QStringList&) {
    return true;
}

bool neverWrites(const QStringList&) {
    return false;
}

namespace {

// rows DECL FICHA list|add|change N|delete N: only list leaves the rows as they are.
bool rowsWrites(const QStringList& arguments) {
    QStringList rest = arguments;
    rest.removeAll(QStringLiteral("--json"));
    return rest.value(2) != QLatin1String("list");
}

} // namespace

const QList<Command>& commands() {
    static const QList<Command> all{
        {QStringLiteral("init"), QStringLiteral("init"),
         QStringLiteral(
             "cria o banco de dados quando falta; senão o verifica (integridade, versão, recuperação de "
             "operações interrompidas)"),
         runInit, neverWrites},
        {QStringLiteral("tables"), QStringLiteral("tables"),
         QStringLiteral("número de linhas de cada tabela de referência"), runTables, neverWrites},
        {QStringLiteral("list"), QStringLiteral("list [--filter TEXTO] [--json]"),
         QStringLiteral("lista as declarações (chave, CNPJ, nome, ano, tipo, situação); --filter: só as "
                        "de CNPJ ou nome que contém o texto"),
         runList,
         neverWrites},
        {QStringLiteral("new"),
         QStringLiteral(
             "new --cnpj CNPJ --enquadramento 1|2 [--year 2004|2005] [--event N --event-date ddmm] "
             "[--retificadora --recibo NUMERO] [--inicio ddmm] [--exclusao ddmm] [--ativos-exterior] "
             "[--refis] [--paes] [--ipi] [--majorados] [--icms [--convenio-estado MM] "
             "[--limite-estado]] [--iss [--convenio-municipio MM] [--limite-municipio]] [--json]"),
         QStringLiteral(
             "cria a declaração (ou abre, inclui a partir de outra ou altera a existente, conforme a "
             "pesquisa) como a tela Nova Declaração; mostra a chave da declaração"),
         runNew, alwaysWrites},
        {QStringLiteral("delete"), QStringLiteral("delete DECL..."), QStringLiteral("exclui as declarações"),
         runDelete, alwaysWrites},
        {QStringLiteral("set"), QStringLiteral("set DECL FICHA ITEM PERIODO VALOR"),
         QStringLiteral(
             "digita VALOR no item ITEM da ficha FICHA (04A, 04B, 07, 10) no PERIODO (mês 1 a 12; 0 "
             "na ficha anual 07), com as críticas da grade, recalcula e grava"),
         runSet, alwaysWrites},
        {QStringLiteral("indicator"), QStringLiteral("indicator DECL MES ipi|icms|iss 0|1"),
         QStringLiteral("marca (1) ou desmarca (0) o indicador mensal de contribuinte da ficha 04A/04B, "
                        "recalcula e grava"),
         runIndicator, alwaysWrites},
        {QStringLiteral("recompute"), QStringLiteral("recompute DECL"),
         QStringLiteral("recalcula e grava todas as fichas em grade da declaração"), runRecompute,
         alwaysWrites},
        {QStringLiteral("verify"), QStringLiteral("verify DECL... | --all [--json] [--pdf ARQUIVO]"),
         QStringLiteral(
             "verifica as pendências das declarações e mostra os erros e avisos na ordem da relação de "
             "pendências (--pdf: o relatório impresso, de uma declaração); saída 3 quando alguma tem erros"),
         runVerify, alwaysWrites},
        {QStringLiteral("show"), QStringLiteral("show DECL [--json]"),
         QStringLiteral("mostra a identificação da declaração e suas fichas em grade"), runShow, neverWrites},
        {QStringLiteral("edit"), QStringLiteral("edit DECL CAMPO=VALOR..."),
         QStringLiteral(
             "altera campos das fichas 02 e 03 (colunas de DECLARACAO e REPRESENTANTE_RESPONSAVEL), "
             "com as críticas dessas fichas; um valor recusado não grava nada"),
         runEdit, alwaysWrites},
        {QStringLiteral("rows"),
         QStringLiteral("rows DECL FICHA list|add|change N|delete N [CAMPO=VALOR...]"),
         QStringLiteral(
             "linhas das fichas 05, 06, 08 e 09 (N = número de ordem), com as críticas dessas fichas; "
             "list [--json] mostra uma linha por registro"),
         runRows, rowsWrites},
        {QStringLiteral("deliver"), QStringLiteral("deliver DECL... | --all [--out PASTA]"),
         QStringLiteral(
             "verifica e grava o arquivo de entrega de cada declaração (em \"Declaracoes Gravadas\" "
             "da pasta de dados, ou na raiz de PASTA como unidade removível); mostra o caminho "
             "de cada arquivo gravado"),
         runDeliver, alwaysWrites},
        {QStringLiteral("receipt"), QStringLiteral("receipt ARQUIVO.DEC --pdf SAIDA.pdf"),
         QStringLiteral("confere o arquivo da declaração entregue (e o complemento do recibo) e imprime o "
                        "recibo de entrega em um arquivo PDF"),
         runReceipt, neverWrites},
        {QStringLiteral("transmit"), QStringLiteral("transmit ARQUIVO.DEC"),
         QStringLiteral(
             "entrega o arquivo da declaração ao programa de transmissão e mostra a resposta dele"),
         runTransmit, neverWrites},
        {QStringLiteral("import"), QStringLiteral("import ARQUIVO... [--json]"),
         QStringLiteral(
             "importa cada arquivo no leiaute de entrega como uma declaração; mostra a chave criada e a "
             "relação de erros da importação de cada arquivo"),
         runImport, alwaysWrites},
        {QStringLiteral("backup"), QStringLiteral("backup DECL... | --all  --out PASTA"),
         QStringLiteral(
             "grava a cópia de segurança de cada declaração em PASTA (uma subpasta por empresa, com os oito "
             "primeiros dígitos do CNPJ), confere cada cópia lendo-a de volta e mostra o caminho de cada "
             "cópia gravada; saída 2 quando alguma não foi gravada"),
         runBackup, neverWrites},
        {QStringLiteral("restore"), QStringLiteral("restore PASTA [COPIA... | --all]"),
         QStringLiteral(
             "lista as cópias de segurança das subpastas de PASTA, as recusadas com o motivo (danificada, "
             "incompleta, de outra versão, ilegível); com --all, ou com as cópias indicadas (COPIA: o "
             "caminho da cópia, ou o CNPJ de 14 dígitos ou a raiz de 8 dígitos da empresa), recupera as "
             "válidas, nomeia cada recusada e mostra a chave de cada declaração recuperada; saída 2 "
             "quando alguma foi recusada"),
         runRestore, restoreWrites},
        {QStringLiteral("snapshots"), QStringLiteral("snapshots [--json] | take | restore NOME"),
         QStringLiteral(
             "cópias automáticas do banco de dados (pasta \"Copias Automaticas\" da pasta de dados): lista "
             "as cópias (nome, data e hora, bytes, declarações); take grava uma agora e mostra o nome; "
             "restore põe a cópia NOME, como listada, no lugar do banco de dados, depois de gravar uma "
             "cópia do estado atual"),
         runSnapshots, snapshotsWrites},
        {QStringLiteral("print"),
         QStringLiteral("print DECL [--sheet FICHA | --folder PASTA] --pdf SAIDA.pdf"),
         QStringLiteral("imprime a declaração inteira, uma pasta ou uma ficha em um arquivo PDF (as fichas "
                        "em grade são recalculadas e gravadas antes de impressas)"),
         runPrint, alwaysWrites},
    };
    return all;
}

bool takeFlag(QStringList& arguments, const QString& flag) {
    return arguments.removeAll(flag) > 0;
}

} // namespace vora::cli
