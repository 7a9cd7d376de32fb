// The calculation of grid sheets: one edited cell of a twelve-month sheet 04B, and a whole
// declaration computed and saved, with the steps they are made of.

#include "calc/CalculationDriver.h"
#include "sheets/SheetListBuilder.h"
#include "shell/ScriptedPrompter.h"
#include "shell/Session.h"
#include "store/DatabaseCreator.h"
#include "store/DeclarationRegistry.h"
#include "store/SheetRows.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace vora;

namespace {

// A data folder with one twelve-month declaration of an ME company with majorated percentages
// (sheet 04B), Refis (sheet 10) and partners, every month's revenue typed.
class Declaration {
public:
    // Builds one twelve-month declaration in a fresh database. The row is inserted directly, made
    // current, and given its sheet rows. Then 04B revenue, Refis values and one partner are
    // written with plain UPDATE and INSERT statements. The driver is made last, over the filled
    // declaration.
    Declaration()
        : session_(DataFolder(dir_.path()), prompter_) {
        const QString path = DataFolder(dir_.path()).databasePath();
        // DatabaseCreator::create reports a failure as a non-empty text, so either a creation
        // error or a failed open aborts the run.
        if (!DatabaseCreator::create(path).isEmpty() || !session_.database().open(path))
            qFatal("no benchmark database");
        session_.setYears({"2004", "2005"});
        session_.dictionary().LoadDictionary();
        Database& db = session_.database();
        db.execute(
            "INSERT INTO DECLARACAO (Nu_CNPJ, In_SituacaoDeclaracao, In_Evento, In_Retificadora, "
            "Da_PeriodoInicial, Da_PeriodoFinal, In_MesesPeriodo, Nu_MesesPeriodo, In_Enquadramento, "
            "In_PercentuaisMajorados, In_Refis, In_IPI, In_ICMS, In_ISS, In_ConvenioEstado, "
            "In_ConvenioMunicipio, Va_LimiteME, Va_LimiteEPP, Va_LimiteConvenio) VALUES ('12345678000195', "
            "'0', '0', '0', '0101', '3112', '111111111111', 12, '1', '1', '1', '1', '0', '0', '0', '0', "
            "120000, 1200000, 0)");
        // The key of the row just inserted on this connection.
        key_ = db.scalar("SELECT last_insert_rowid()").toInt();
        // The declaration must be current before its sheet rows are created from
        // session_.declaration().current().
        DeclarationRegistry(session_).open(key_);
        SheetRows(db).createForNewDeclaration(session_.declaration().current(), session_.sheetList());
        // Each month gets different values. For month 3, Linha_03 = 9000 + 3 × 100 = 9300 and
        // Linha_09 = 3300, while Linha_06 stays 6000.
        db.execute("UPDATE APURACAO_SIMPLES_04B SET Linha_03 = 9000 + In_Mes * 100, Linha_06 = 6000, "
                   "Linha_09 = 3000 + In_Mes * 100 WHERE In_Declaracao = ?",
                   {key_});
        db.execute("UPDATE PJ_INFORMACOES_REFIS SET Linha_03 = 100, Linha_05 = 1.5, Linha_09 = 50 "
                   "WHERE In_Declaracao = ?",
                   {key_});
        db.execute("INSERT INTO DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, N, Va_Lucro, Va_Rendimentos) "
                   "VALUES (?, 1, 20000, 12000)",
                   {key_});
        driver_ = std::make_unique<CalculationDriver>(session_);
    }

    CalculationDriver& driver() { return *driver_; }

private:
    QTemporaryDir dir_;
    ScriptedPrompter prompter_;
    // Declared after dir_ and prompter_, because its initializer reads dir_.path() and takes
    // prompter_.
    Session session_;
    int key_ = 0;
    // Made last in the constructor, after the declaration and its rows exist.
    std::unique_ptr<CalculationDriver> driver_;
};

// What the window does with an edited cell: validation with the column's formula pass, then
// the following columns.
void editCell(CalculationDriver& driver, int row, int column, const QString& text) {
    // The edit is judged against the cell's current text. Only when it is not cancelled are the
    // accepted text stored and the later columns recomputed.
    const CalculationDriver::EditOutcome outcome =
        driver.AcceptEditedCell(row, column, driver.grid().text(row, column), text);
    if (!outcome.cancel) {
        driver.grid().setText(row, column, outcome.text);
        driver.RecomputeFollowingColumns(row, column);
    }
}

// The sheet is shown once before timing, and only the edits are measured.
void RecomputeSheet04BAfterOneEdit(benchmark::State& state) {
    Declaration declaration;
    CalculationDriver& driver = declaration.driver();
    driver.ShowGridSheet("04B");
    const int row = driver.rowOfItem(3);
    // Alternating two values means each edit changes the cell: turn 0 writes 9.100,00, turn 1
    // writes 9.200,00, turn 2 writes 9.100,00 again.
    const QString values[] = {QStringLiteral("9.100,00"), QStringLiteral("9.200,00")};
    int turn = 0;
    for (auto _ : state)
        editCell(driver, row, PeriodColumns::FirstColumn, values[turn++ % 2]);
}
BENCHMARK(RecomputeSheet04BAfterOneEdit)->Unit(benchmark::kMicrosecond);

void FormulaPassOfSheet04B(benchmark::State& state) {
    Declaration declaration;
    CalculationDriver& driver = declaration.driver();
    driver.ShowGridSheet("04B");
    for (auto _ : state)
        benchmark::DoNotOptimize(driver.RunFormulas("04B"));
}
BENCHMARK(FormulaPassOfSheet04B)->Unit(benchmark::kMicrosecond);

void ShowSheet04B(benchmark::State& state) {
    Declaration declaration;
    CalculationDriver& driver = declaration.driver();
    for (auto _ : state)
        driver.ShowGridSheet("04B");
}
BENCHMARK(ShowSheet04B)->Unit(benchmark::kMicrosecond);

void SaveSheet04B(benchmark::State& state) {
    Declaration declaration;
    CalculationDriver& driver = declaration.driver();
    driver.ShowGridSheet("04B");
    // Saves the values of the grid shown before the loop, the same values each iteration.
    for (auto _ : state)
        driver.SaveSheetValues("04B");
}
BENCHMARK(SaveSheet04B)->Unit(benchmark::kMicrosecond);

void ComputeSheet10(benchmark::State& state) {
    Declaration declaration;
    CalculationDriver& driver = declaration.driver();
    for (auto _ : state)
        driver.ComputeSheet("10");
}
BENCHMARK(ComputeSheet10)->Unit(benchmark::kMicrosecond);

void RecomputeDeclarationWithSaving(benchmark::State& state) {
    Declaration declaration;
    CalculationDriver& driver = declaration.driver();
    // The argument true saves each sheet's values as it is computed.
    for (auto _ : state)
        driver.RecomputeDeclaration(true);
}
BENCHMARK(RecomputeDeclarationWithSaving)->Unit(benchmark::kMillisecond);

// As after an import: every sheet computed, then only its carried values saved again.
void RecomputeDeclarationWithoutSaving(benchmark::State& state) {
    Declaration declaration;
    CalculationDriver& driver = declaration.driver();
    for (auto _ : state)
        driver.RecomputeDeclaration(false);
}
BENCHMARK(RecomputeDeclarationWithoutSaving)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unknown command-line flags end the run with status 1 before any benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
