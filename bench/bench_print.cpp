// The printing of declarations: a fully filled declaration printed whole into a PDF file, by the
// print driver and through the command line's "print".

#include "CliRun.h"
#include "print/DeclarationPrinting.h"
#include "print/PdfFileTarget.h"
#include "print/PrintSurface.h"
#include "print/ReportCancel.h"
#include "shell/ScriptedPrompter.h"
#include "shell/Session.h"
#include "store/DeclarationRegistry.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vora;

namespace {

// A data folder with one declaration filled on every sheet through the command line, as a user
// of batches fills one.
class FilledDataFolder {
public:
    // Fills the declaration through the command line, one run per command. Any run that fails
    // aborts the benchmark, so printing always starts from a fully filled declaration with key 1.
    FilledDataFolder() {
        run({"init"});
        run({"new", "--cnpj", "12345678000195", "--year", "2004", "--enquadramento", "1", "--ativos-exterior",
             "--refis", "--ipi"});
        run({"edit", "1", "No_Nome_Empresarial=ALFA COMERCIO DE ALIMENTOS LTDA", "Co_Natureza_Juridica=2062",
             "Co_Atividade_Economica=0111200", "No_Logradouro=RUA DAS FLORES", "Nu_Numero=100",
             "Co_UF_Logradouro=SP", "Co_Municipio=7107", "Nu_CEP_UF_Logradouro=01310100",
             "Nu_DDD_Logradouro=11", "Nu_Telefone=32145678", "No_Representante=ANA LIMA",
             "Nu_CPF_Representante=98765432100", "No_Responsavel=JOSE DA SILVA",
             "Nu_CPF_Responsavel=12345678909"});
        // Twenty identical rows with a long description are added to sheet 05.
        for (int row = 1; row <= 20; ++row) {
            run({"rows", "1", "05", "add", "Co_Tipo_Bem=0101", "Co_Pais=607",
                 "No_Descricao=Apartamento em Lisboa com garagem e deposito no subsolo do edificio",
                 "Va_AnoAnterior=20.000,00", "Va_AnoCalendario=25.000,00"});
        }
        run({"rows", "1", "06", "add", "Nu_CPF=98765432100", "No_PF=Ana Lima", "Va_Percentual_Total=100",
             "Va_Lucro=1.000,00", "Va_Rendimentos=2.000,00"});
        run({"rows", "1", "08", "add", "In_Mes=05", "Va_Compensado_Debito=50,00", "In_Tipo_Processo=1",
             "Nu_Processo=10880123456200474"});
        run({"rows", "1", "09", "add", "In_Mes=04", "Va_Suspenso_Debito=30,00", "In_Motivo_Suspensao=5",
             "Nu_Processo=000100000010404"});
        // Row 3 of sheets 04A and 10 gets a value for each of the twelve months.
        for (int month = 1; month <= 12; ++month) {
            const QString period = QString::number(month);
            run({"set", "1", "04A", "3", period, "5.000,00"});
            run({"set", "1", "10", "3", period, "1.000,00"});
        }
        // Recomputes after all the typing, so computed sheets hold their results before anything
        // is printed.
        run({"recompute", "1"});
    }

    QString path() const { return dir_.path(); }
    QString pdfPath() const { return dir_.filePath(QStringLiteral("declaracao.pdf")); }

    // Returns only the status 0. A non-zero status stops the program with the command and its
    // error text.
    int run(const QStringList& arguments) const {
        const test::CliRun run = test::runCli(path(), arguments);
        if (run.status != 0)
            qFatal("%s: %s", qPrintable(arguments.join(' ')), qPrintable(run.err));
        return run.status;
    }

private:
    QTemporaryDir dir_;
};

// Built on first use and shared by both print benchmarks, so the command-line filling runs once
// per program run.
FilledDataFolder& folder() {
    static FilledDataFolder data;
    return data;
}

// The session is opened and declaration 1 made current before timing. Each iteration then prints
// into the same PDF path.
void PrintWholeDeclarationToPdf(benchmark::State& state) {
    ScriptedPrompter prompter;
    Session session(DataFolder(folder().path()), prompter);
    if (!session.database().open(DataFolder(folder().path()).databasePath()))
        qFatal("no benchmark database");
    session.setYears({"2004", "2005"});
    session.dictionary().LoadDictionary();
    DeclarationRegistry(session).open(1);
    for (auto _ : state) {
        PdfFileTarget target(folder().pdfPath());
        PrintSurface surface(target);
        ReportCancel cancel;
        // Prints declaration 1 whole.
        DeclarationPrinter(session, cancel).print({PrintMode::WholeDeclarations, {1}, {}, {}}, surface);
        // Any question the printing asked through the scripted prompter counts as a failure, as
        // does a missing PDF file.
        if (!prompter.asked().isEmpty() || !QFile::exists(folder().pdfPath()))
            state.SkipWithError("the declaration did not print");
    }
}
BENCHMARK(PrintWholeDeclarationToPdf)->Unit(benchmark::kMillisecond);

// The same declaration printed with the command line's "print", for comparison with the driver
// called directly above. A failing command aborts the run.
void PrintThroughTheCommandLine(benchmark::State& state) {
    for (auto _ : state)
        folder().run({"print", "1", "--pdf", folder().pdfPath()});
}
BENCHMARK(PrintThroughTheCommandLine)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The printed pages need the fonts of a graphical application; no display is used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
