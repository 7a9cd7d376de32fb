// Backup copies of a thousand declarations and their restore into an empty database, against
// the floor of what they do: the same rows read with bare queries, and inserted with bare
// prepared statements, one transaction per declaration as the restore commits them.

#include "CliRun.h"
#include "QuietCopyProgress.h"
#include "backup/BackupOperation.h"
#include "backup/CopyFormat.h"
#include "backup/RestoreOperation.h"
#include "shell/ScriptedPrompter.h"
#include "shell/Session.h"
#include "store/DatabaseCreator.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vora;

namespace {

// The count every benchmark here multiplies by its iterations for items processed, and the count a
// backup or restore must report. The store reaches it as the one declaration filled through the
// command line plus the copies made for i from 1 to 999.
constexpr int kDeclarations = 1000;

// What a command wrote on standard output.
QString run(const QString& dataDir, const QStringList& arguments) {
    // Trimmed so that the key printed by "new" can be passed as is to the commands that follow.
    return test::runCli(dataDir, arguments).out.trimmed();
}

// Members are built in declaration order, so folder and prompter exist before session takes
// folder.path() and a reference to prompter.
struct Store {
    QTemporaryDir folder;
    ScriptedPrompter prompter;
    Session session{DataFolder(folder.path()), prompter};

    // Creates the database file in the fresh folder, then opens it with the years the benchmarks
    // use.
    Store() {
        DatabaseCreator::create(DataFolder(folder.path()).databasePath());
        open();
    }
    // Also called after command-line runs on the same folder, to open the database again and set
    // the years again.
    void open() {
        session.database().open(DataFolder(folder.path()).databasePath());
        session.setYears({"2004", "2005"});
    }
    const Database& database() { return session.database(); }
};

// With withStoreNumbered false, a column marked storeNumbered is kept only when it is
// In_Declaracao. An INSERT built from the list then leaves the other numbered columns to the
// database and keeps the key that ties a row to its declaration. With true, every column is listed
// in the table's order.
QStringList columnNames(const CopyTable& table, bool withStoreNumbered) {
    QStringList names;
    for (const CopyColumn& column : table.columns) {
        if (withStoreNumbered || !column.storeNumbered || column.name == QLatin1String("In_Declaracao"))
            names.append(column.name);
    }
    return names;
}

// One declaration filled in through the command line (registration, representative, a year of
// revenue, two partners).
void fillOne(Store& store) {
    // The session's connection is closed while the command-line runs write to the same database
    // file. open() at the end brings it back.
    store.session.database().close();
    const QString dir = store.folder.path();
    const QString key = run(dir, {"new", "--cnpj", "11222333000181", "--enquadramento", "1"});
    run(dir, {"edit", key, "No_Nome_Empresarial=ALFA COMERCIO LTDA", "Co_UF_Logradouro=SP",
              "Co_Municipio=7107", "No_Logradouro=RUA DAS FLORES", "Nu_CEP_UF_Logradouro=01001000",
              "Co_Natureza_Juridica=2062", "Co_Atividade_Economica=5211600"});
    run(dir, {"edit", key, "No_Representante=ANA LIMA", "Nu_CPF_Representante=98765432100"});
    // Types 10.000,00 into row 3 of sheet 04A for each of the twelve months, one command per
    // month.
    for (int month = 1; month <= 12; ++month)
        run(dir, {"set", key, "04A", "3", QString::number(month), "10.000,00"});
    run(dir, {"rows", key, "06", "add", "Nu_CPF=98765432100", "No_PF=ANA LIMA", "Va_Percentual_Total=60"});
    run(dir, {"rows", key, "06", "add", "Nu_CPF=11144477735", "No_PF=BRUNO SOUZA", "Va_Percentual_Total=40"});
    store.open();
}

// The filled declaration copied in the store under other CNPJs, up to a thousand.
void copyInStore(Store& store) {
    const Database& database = store.database();
    const CopyLayout layout = CopyLayout::read(database);
    // The key column is removed as well, so each inserted DECLARACAO row gets a fresh key from the
    // database instead of copying key 1.
    QStringList columns = columnNames(layout.table(1), false);
    columns.removeAll(QStringLiteral("In_Declaracao"));
    QStringList selected = columns;
    // Only Nu_CNPJ becomes a parameter. Every other column is selected from declaration 1, the one
    // the code takes fillOne to have made in the empty store. For i = 1 the bound CNPJ is
    // "20000001" + "000100" = "20000001000100".
    selected.replaceInStrings(QRegularExpression("^Nu_CNPJ$"), "?");
    // All 999 copies and their dependent rows go into one transaction, committed once after the
    // loop.
    Transaction transaction(database);
    for (int i = 1; i < kDeclarations; ++i) {
        QSqlQuery inserted = database.query(
            QStringLiteral("INSERT INTO DECLARACAO (%1) SELECT %2 FROM DECLARACAO WHERE In_Declaracao = 1")
                .arg(columns.join(','), selected.join(',')),
            {QString::number(20000000 + i) + "000100"});
        // The new declaration's key, bound below as In_Declaracao of its dependent rows.
        const int key = inserted.lastInsertId().toInt();
        // Tables 2 to 11 of the layout are copied row by row from declaration 1. In_Declaracao is
        // replaced by the new key and other store-numbered columns are left out.
        for (int number = 2; number <= 11; ++number) {
            const CopyTable& table = layout.table(number);
            const QStringList names = columnNames(table, false);
            QStringList values = names;
            values.replaceInStrings(QRegularExpression("^In_Declaracao$"), "?");
            database.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE In_Declaracao = 1")
                                 .arg(table.name, names.join(','), values.join(',')),
                             {key});
        }
    }
    transaction.commit();
}

// The lambda in the static initializer runs only on the first call, so the filling and the 999
// copies happen once per run and every benchmark shares the same source store. fillOne must come
// first, because copyInStore copies declaration 1.
Store& source() {
    static Store store;
    static const bool filled = [] {
        fillOne(store);
        copyInStore(store);
        return true;
    }();
    Q_UNUSED(filled);
    return store;
}

// Every declaration key in the source, 1000 once it is filled. Calling source() here triggers the
// filling if it has not happened yet.
QList<int> sourceKeys() {
    QList<int> keys;
    QSqlQuery query = source().database().query(QStringLiteral("SELECT In_Declaracao FROM DECLARACAO"));
    while (nextRow(query))
        keys.append(query.value(0).toInt());
    return keys;
}

// Writes the backup copies once, into a static folder that lives for the whole run, for the
// restore benchmark. The run aborts unless all 1000 were written.
const QTemporaryDir& copies() {
    static QTemporaryDir folder;
    static const bool written = [] {
        cli::QuietCopyProgress progress;
        return backUpDeclarations(source().session, progress, folder.path(), sourceKeys()).written ==
               kDeclarations;
    }();
    if (!written)
        qFatal("the copies were not written");
    return folder;
}

// The target folder and progress are made with timing paused. Each iteration backs up into a new
// empty folder, so no copy from a previous iteration is present.
void BM_BackUpThousand(benchmark::State& state) {
    const QList<int> keys = sourceKeys();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir target;
        cli::QuietCopyProgress progress;
        state.ResumeTiming();
        if (backUpDeclarations(source().session, progress, target.path(), keys).written != kDeclarations)
            state.SkipWithError("a copy was not written");
    }
    state.SetItemsProcessed(state.iterations() * kDeclarations);
}

// Every row of the thousand declarations, read table by table and declaration by declaration.
QList<QList<QVariantList>> readRowsRaw(const CopyLayout& layout, const QList<int>& keys) {
    QList<QList<QVariantList>> rows;
    const Database& database = source().database();
    for (const int key : keys) {
        for (const CopyTable& table : layout.tables()) {
            QList<QVariantList> tableRows;
            QSqlQuery query = database.query(QStringLiteral("SELECT %1 FROM %2 WHERE In_Declaracao = ?")
                                                 .arg(columnNames(table, true).join(','), table.name),
                                             {key});
            while (nextRow(query)) {
                QVariantList values;
                // The value count equals table.columns.size(), which matches the full column list
                // selected with withStoreNumbered true.
                for (int i = 0; i < table.columns.size(); ++i)
                    values.append(query.value(i));
                tableRows.append(values);
            }
            rows.append(tableRows);
        }
    }
    return rows;
}

// The layout and keys are read before timing starts. Only the queries and the copying of values
// are measured.
void BM_ReadRowsRaw(benchmark::State& state) {
    const CopyLayout layout = CopyLayout::read(source().database());
    const QList<int> keys = sourceKeys();
    for (auto _ : state)
        benchmark::DoNotOptimize(readRowsRaw(layout, keys));
    state.SetItemsProcessed(state.iterations() * kDeclarations);
}

// A new empty store is made for each iteration with timing paused. The listing of the copy folder
// and the restore are both timed.
void BM_RestoreThousand(benchmark::State& state) {
    const QString folder = copies().path();
    for (auto _ : state) {
        state.PauseTiming();
        Store target;
        cli::QuietCopyProgress progress;
        state.ResumeTiming();
        const QList<ListedCopy> listed = Lista_Copias(target.session, folder);
        if (restoreCopies(target.session, progress, listed).restored != kDeclarations)
            state.SkipWithError("a copy was not restored");
    }
    state.SetItemsProcessed(state.iterations() * kDeclarations);
}

// The same rows inserted with bare prepared statements, one transaction per declaration.
void BM_InsertRowsRaw(benchmark::State& state) {
    const CopyLayout layout = CopyLayout::read(source().database());
    const QList<QList<QVariantList>> rows = readRowsRaw(layout, sourceKeys());
    for (auto _ : state) {
        state.PauseTiming();
        Store target;
        state.ResumeTiming();
        const Database& database = target.database();
        QList<QSqlQuery> inserts;
        for (const CopyTable& table : layout.tables()) {
            const QStringList names = columnNames(table, true);
            QSqlQuery insert(database.connection());
            insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table.name, names.join(','), QStringList(names.size(), "?").join(',')));
            inserts.append(insert);
        }
        // Steps through the flat row list one declaration at a time. With T tables the second
        // declaration starts at index T, and its table t is at T + t.
        for (qsizetype declaration = 0; declaration < rows.size(); declaration += layout.tables().size()) {
            // One transaction per declaration, matching how the restore commits.
            Transaction transaction(database);
            for (qsizetype t = 0; t < layout.tables().size(); ++t) {
                for (const QVariantList& values : rows.at(declaration + t)) {
                    for (int i = 0; i < values.size(); ++i)
                        inserts[t].bindValue(i, values.at(i));
                    // A failed insert marks the benchmark as errored, but the loop goes on with
                    // the remaining rows.
                    if (!inserts[t].exec())
                        state.SkipWithError("an insert failed");
                }
            }
            transaction.commit();
        }
    }
    state.SetItemsProcessed(state.iterations() * kDeclarations);
}

} // namespace

// Three iterations each, timed by wall clock, since the work is mostly database and file access.
BENCHMARK(BM_BackUpThousand)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ReadRowsRaw)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RestoreThousand)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_InsertRowsRaw)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv) {
    // The Qt application object is created before any benchmark runs, for the Qt classes the
    // benchmarks use.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
