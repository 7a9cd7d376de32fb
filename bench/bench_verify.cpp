// The pending-issue verification: one fully filled declaration verified again and again, and a
// batch of a thousand declarations through the command line's "verify --all".

#include "CliRun.h"
#include "shell/ScriptedPrompter.h"
#include "shell/Session.h"
#include "store/DeclarationRegistry.h"
#include "verify/FieldChecks.h"
#include "verify/PendingIssueVerifier.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vora;

namespace {

const QString Cnpj = QStringLiteral("12345678000195");

// A Tarvo request number of May 2004 bound to the CNPJ.
QString tarvoNumber() {
    const QString head = QStringLiteral("1234567890");
    QString composite = Cnpj.left(8) + head;
    composite += Calcula_DV11(composite, 19, 9);
    composite += Calcula_DV11(composite, 20, 9);
    QString number = head + QStringLiteral("00050413") + QStringLiteral("00") + composite.right(2);
    number += Calcula_DV11(number, 23, 9);
    number += Calcula_DV11(number, 24, 9);
    return number;
}

// A data folder whose first declaration is filled in whole through the command line, as a user
// of batches fills one; more declarations are copies of it made by the store.
class DataFolderWithDeclarations {
public:
    DataFolderWithDeclarations() {
        run({"init"});
        run({"new", "--cnpj", Cnpj, "--year", "2004", "--enquadramento", "1", "--ativos-exterior", "--refis",
             "--ipi"});
        run({"edit", "1", "No_Nome_Empresarial=ALFA COMERCIO DE ALIMENTOS LTDA", "Co_Natureza_Juridica=2062",
             "Co_Atividade_Economica=0111200", "No_Logradouro=RUA DAS FLORES", "Nu_Numero=100",
             "Co_UF_Logradouro=SP", "Co_Municipio=7107", "Nu_CEP_UF_Logradouro=01310100",
             "Nu_DDD_Logradouro=11", "Nu_Telefone=32145678", "No_Representante=ANA LIMA",
             "Nu_CPF_Representante=98765432100", "No_Responsavel=JOSE DA SILVA",
             "Nu_CPF_Responsavel=12345678909"});
        run({"rows", "1", "05", "add", "Co_Tipo_Bem=0101", "Co_Pais=607",
             "No_Descricao=Apartamento em Lisboa", "Va_AnoAnterior=20.000,00", "Va_AnoCalendario=25.000,00"});
        run({"rows", "1", "06", "add", "Nu_CPF=98765432100", "No_PF=Ana Lima", "Va_Percentual_Total=100",
             "Va_Lucro=1.000,00", "Va_Rendimentos=2.000,00"});
        run({"rows", "1", "08", "add", "In_Mes=05", "Va_Compensado_Debito=50,00", "In_Tipo_Processo=3",
             "Nu_Processo=" + tarvoNumber()});
        run({"rows", "1", "09", "add", "In_Mes=04", "Va_Suspenso_Debito=30,00", "In_Motivo_Suspensao=5",
             "Nu_Processo=000100000010404"});
        for (int month = 1; month <= 12; ++month) {
            const QString period = QString::number(month);
            run({"set", "1", "04A", "3", period, "5.000,00"});
            run({"indicator", "1", period, "ipi", "1"});
            run({"set", "1", "10", "3", period, "1.000,00"});
        }
        run({"set", "1", "04A", "20", "5", "50,00"});
        run({"set", "1", "04A", "21", "4", "30,00"});
        run({"recompute", "1"});
    }

    QString path() const { return dir_.path(); }

    // Copies the first declaration until the folder holds the given number of them.
    void copyUntil(int count) {
        Database database;
        if (!database.open(DataFolder(path()).databasePath()))
            qFatal("no benchmark database");
        Transaction transaction(database);
        int held = database.scalar("SELECT COUNT(*) FROM DECLARACAO").toInt();
        for (; held < count; ++held)
            copyFirst(database);
        transaction.commit();
    }

    int run(const QStringList& arguments) const {
        const test::CliRun run = test::runCli(path(), arguments);
        if (run.status == 1 || run.status == 2)
            qFatal("%s: %s", qPrintable(arguments.join(' ')), qPrintable(run.err));
        return run.status;
    }

private:
    static QString copiedColumns(const Database& database, const QString& table) {
        QStringList columns = database.columns(table);
        columns.removeAll(QStringLiteral("In_Declaracao"));
        columns.removeAll(QStringLiteral("In_Seq_REG"));
        return columns.join(',');
    }

    // The first declaration's rows, every table, under a key of their own.
    static void copyFirst(const Database& database) {
        const QString declaration = copiedColumns(database, "DECLARACAO");
        database.execute(QStringLiteral("INSERT INTO DECLARACAO (%1) SELECT %1 FROM DECLARACAO WHERE "
                                        "In_Declaracao = 1")
                             .arg(declaration));
        const int key = database.scalar("SELECT last_insert_rowid()").toInt();
        for (const char* table : {"REPRESENTANTE_RESPONSAVEL", "APURACAO_SIMPLES_04A", "PJ_BENS_EXTERIOR",
                                  "DIRIGENTES_SOCIOS_TITULAR", "DADOS_SIMPLES", "COMPENSACOES",
                                  "EXIGIBILIDADE_SUSPENSA", "PJ_INFORMACOES_REFIS", "TRANSPORTE"}) {
            const QString columns = copiedColumns(database, QLatin1String(table));
            database.execute(QStringLiteral("INSERT INTO %1 (In_Declaracao, %2) SELECT ?, %2 FROM %1 "
                                            "WHERE In_Declaracao = 1")
                                 .arg(QLatin1String(table), columns),
                             {key});
        }
    }

    QTemporaryDir dir_;
};

DataFolderWithDeclarations& folder() {
    static DataFolderWithDeclarations data;
    return data;
}

void VerifyOneFilledDeclaration(benchmark::State& state) {
    ScriptedPrompter prompter;
    Session session(DataFolder(folder().path()), prompter);
    if (!session.database().open(DataFolder(folder().path()).databasePath()))
        qFatal("no benchmark database");
    session.setYears({"2004", "2005"});
    session.dictionary().LoadDictionary();
    DeclarationRegistry(session).open(1);
    PendingIssueVerifier verifier(session);
    for (auto _ : state) {
        const VerificationOutcome outcome = verifier.Verifica_Pendencias();
        if (outcome.listed != 0)
            state.SkipWithError("the filled declaration has pending issues");
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(VerifyOneFilledDeclaration)->Unit(benchmark::kMillisecond);

void VerifyAllThroughTheCommandLine(benchmark::State& state) {
    const int declarations = int(state.range(0));
    folder().copyUntil(declarations);
    for (auto _ : state) {
        if (folder().run({"verify", "--all"}) != 0)
            state.SkipWithError("a copy has errors");
    }
    state.counters["declarations/s"] =
        benchmark::Counter(double(declarations), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(VerifyAllThroughTheCommandLine)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
