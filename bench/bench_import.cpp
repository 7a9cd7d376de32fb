// The import of a thousand delivery files in one run, against the floor of what it writes: the
// same rows inserted through bare prepared statements in one transaction.

#include "CliRun.h"
#include "import/DeclarationImport.h"
#include "shell/ScriptedPrompter.h"
#include "shell/Session.h"
#include "store/DatabaseCreator.h"
#include "store/DeclarationTables.h"
#include "verify/FieldChecks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vora;

namespace {

constexpr int kFiles = 1000;

// What a command wrote on standard output.
QString run(const QString& dataDir, const QStringList& arguments) {
    return test::runCli(dataDir, arguments).out.trimmed();
}

// A declaration filled in through the command line and delivered: registration, representative
// and accountant, a year of revenue and two partners.
QByteArray deliveredFile() {
    QTemporaryDir dir;
    const QString key = run(dir.path(), {"new", "--cnpj", "11222333000181", "--enquadramento", "1"});
    run(dir.path(),
        {"edit", key, "No_Nome_Empresarial=ALFA COMERCIO LTDA", "Co_UF_Logradouro=SP", "Co_Municipio=7107",
         "No_Logradouro=RUA DAS FLORES", "Nu_Numero=100", "No_Bairro=CENTRO", "Nu_CEP_UF_Logradouro=01001000",
         "Co_Natureza_Juridica=2062", "Co_Atividade_Economica=5211600"});
    run(dir.path(), {"edit", key, "No_Representante=ANA LIMA", "Nu_CPF_Representante=98765432100",
                     "No_Responsavel=CARLOS DIAS", "Nu_CPF_Responsavel=11144477735"});
    for (int month = 1; month <= 12; ++month)
        run(dir.path(), {"set", key, "04A", "3", QString::number(month), "10.000,00"});
    run(dir.path(),
        {"rows", key, "06", "add", "Nu_CPF=98765432100", "No_PF=ANA LIMA", "Va_Percentual_Total=60"});
    run(dir.path(),
        {"rows", key, "06", "add", "Nu_CPF=11144477735", "No_PF=BRUNO SOUZA", "Va_Percentual_Total=40"});
    QFile file(run(dir.path(), {"deliver", key}));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The head office CNPJ of a root of eight digits.
QByteArray cnpjOf(int root) {
    QString cnpj = QString::number(10000000 + root) + QStringLiteral("000100");
    cnpj[12] = Calcula_DV11(cnpj, 13, 9).at(0);
    cnpj[13] = Calcula_DV11(cnpj, 14, 9).at(0);
    return cnpj.toLatin1();
}

// The delivered file once per company: the CNPJ of every record of the declaration changed.
QStringList writeFiles(const QString& folder, const QByteArray& delivered) {
    const QByteArray original = delivered.mid(21, 14);
    QStringList paths;
    for (int i = 0; i < kFiles; ++i) {
        QByteArray copy = delivered;
        copy.replace(original, cnpjOf(i));
        const QString path = QDir(folder).filePath(QStringLiteral("F%1.DEC").arg(i));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(copy);
        paths.append(path);
    }
    return paths;
}

struct Imported {
    QTemporaryDir folder;
    ScriptedPrompter prompter;
    Session session{DataFolder(folder.path()), prompter};

    Imported() {
        DatabaseCreator::create(DataFolder(folder.path()).databasePath());
        session.database().open(DataFolder(folder.path()).databasePath());
        session.setYears({"2004", "2005"});
    }

    // Commits that wait for no disk: only to tell how much of the import's time is the disk
    // making each file durable. The program never runs so.
    void withoutWaitingForTheDisk() {
        session.database().execute(QStringLiteral("PRAGMA synchronous = OFF"));
    }
};

const QStringList& files() {
    static QTemporaryDir folder;
    static const QStringList paths = writeFiles(folder.path(), deliveredFile());
    return paths;
}

// Argument 1: as the program runs, each file durable when its import ends; 0: the same without
// waiting for the disk.
void BM_ImportThousandFiles(benchmark::State& state) {
    const QStringList& paths = files();
    for (auto _ : state) {
        state.PauseTiming();
        Imported target;
        if (state.range(0) == 0)
            target.withoutWaitingForTheDisk();
        state.ResumeTiming();
        const QList<ImportOutcome> outcomes = DeclarationImport(target.session).importFiles(paths);
        state.PauseTiming();
        if (std::any_of(outcomes.cbegin(), outcomes.cend(),
                        [](const ImportOutcome& o) { return !o.imported(); }))
            state.SkipWithError("a file was not imported");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

// The rows a run of the import leaves in the per-declaration tables.
struct Rows {
    QString table;
    QStringList columns;
    QList<QVariantList> values;
};

QList<Rows> importedRows() {
    Imported source;
    DeclarationImport(source.session).importFiles(files());
    QList<Rows> all;
    for (const QString& table : DeclarationTables::perDeclarationTables()) {
        Rows rows{table, source.session.database().columns(table), {}};
        QSqlQuery query = source.session.database().query(QStringLiteral("SELECT * FROM %1").arg(table));
        while (nextRow(query)) {
            QVariantList values;
            for (int i = 0; i < rows.columns.size(); ++i)
                values.append(query.value(i));
            rows.values.append(values);
        }
        all.append(rows);
    }
    return all;
}

void BM_BarePreparedInserts(benchmark::State& state) {
    static const QList<Rows> rows = importedRows();
    for (auto _ : state) {
        state.PauseTiming();
        Imported target;
        state.ResumeTiming();
        Transaction transaction(target.session.database());
        for (const Rows& table : rows) {
            QSqlQuery insert(target.session.database().connection());
            insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table.table, table.columns.join(','),
                                    QStringList(table.columns.size(), QStringLiteral("?")).join(',')));
            for (const QVariantList& values : table.values) {
                for (int i = 0; i < values.size(); ++i)
                    insert.bindValue(i, values.at(i));
                if (!insert.exec())
                    state.SkipWithError("an insert failed");
            }
        }
        transaction.commit();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

} // namespace

BENCHMARK(BM_ImportThousandFiles)
    ->ArgName("durable")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_BarePreparedInserts)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
