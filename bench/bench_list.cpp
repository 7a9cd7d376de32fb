// The list of stored declarations with ten thousand of them: opening the "Abrir" dialog (the rows
// read, the model built, the dialog shown and painted once) and one keystroke of its filter (the
// lines narrowed and the list painted again), each against the floor of both: reading the list's
// rows alone from the store. Runs on the offscreen platform unless another is given.

#include "delivery/SelectionOrder.h"
#include "shell/Session.h"
#include "store/DatabaseCreator.h"
#include "store/DeclarationFilter.h"
#include "store/DeclarationList.h"
#include "store/DeclarationListView.h"
#include "store/DeclarationSortFilterModel.h"
#include "store/DeclarationTableModel.h"
#include "store/frmAbrir.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <memory>

using namespace vora;

namespace {

constexpr int kDeclarations = 10000;
const DeclarationYears kYears{QStringLiteral("2004"), QStringLiteral("2005")};

// Company names as an accountant's clients have them: accents, repeated words, a number.
QString nameOf(int i) {
    static const QStringList trades{"PADARIA",  "AÇOUGUE", "FARMÁCIA",    "POSTO",       "OFICINA",
                                    "COMÉRCIO", "MERCADO", "CONSTRUÇÕES", "TRANSPORTES", "CONFECÇÕES"};
    static const QStringList places{"SÃO JOSÉ", "JOÃO PAULO", "BOA VISTA", "IRMÃOS SILVA", "DO NORTE",
                                    "CENTRAL",  "ESTRELA",    "PAIXÃO",    "ITAÚ",         "ALVORADA"};
    static const QStringList kinds{"LTDA", "ME", "EPP"};
    return QStringLiteral("%1 %2 %3 %4")
        .arg(trades.at(i % trades.size()), places.at(i / trades.size() % places.size()))
        .arg(i)
        .arg(kinds.at(i % kinds.size()));
}

QString cnpjOf(int i) {
    return QStringLiteral("%1000100%2").arg(10000000 + i * 7).arg(i % 100, 2, 10, QLatin1Char('0'));
}

// The store with the declarations, made once for the run with bare inserts in one transaction.
Database& store() {
    static QTemporaryDir folder;
    static Database database;
    if (database.isOpen())
        return database;
    const QString path = folder.filePath(QStringLiteral("VORA2005.db"));
    DatabaseCreator::create(path);
    database.open(path);
    Transaction transaction(database);
    QSqlQuery insert(database.connection());
    insert.prepare(QStringLiteral(
        "INSERT INTO DECLARACAO (In_Declaracao, Nu_CNPJ, No_Nome_Empresarial, In_SituacaoDeclaracao, "
        "In_Retificadora, In_Evento, Da_Evento, In_Operacao, In_Decla_Excluida) VALUES (?, ?, ?, ?, ?, ?, ?, "
        "0, 0)"));
    for (int i = 1; i <= kDeclarations; ++i) {
        insert.addBindValue(i);
        insert.addBindValue(cnpjOf(i));
        insert.addBindValue(nameOf(i));
        insert.addBindValue(QString::number(i % 2));
        insert.addBindValue(QString::number(i % 5 == 0));
        insert.addBindValue(QString::number(i % 7));
        insert.addBindValue(i % 7 ? QStringLiteral("15032005") : QStringLiteral("00000000"));
        if (!insert.exec())
            qFatal("the declarations could not be stored");
    }
    transaction.commit();
    return database;
}

// The floor: the list's rows read from the store.
void BM_ReadRows(benchmark::State& state) {
    Database& database = store();
    for (auto _ : state) {
        const QList<ListedDeclaration> rows = listableDeclarations(database);
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * kDeclarations);
}

// "Abrir" as the main window opens it: rows read, dialog and model built; with the argument 1
// the dialog is also shown and painted whole once.
void BM_OpenDialog(benchmark::State& state) {
    Database& database = store();
    const bool painted = state.range(0) == 1;
    for (auto _ : state) {
        frmAbrir dialog(listableDeclarations(database), kYears);
        if (painted) {
            dialog.show();
            benchmark::DoNotOptimize(dialog.grab());
        }
        if (dialog.list()->rowCount() != kDeclarations)
            state.SkipWithError("not every declaration is listed");
    }
}

// One keystroke of the filter on the open dialog: the lines narrowed, the list painted again.
// Each iteration types one character of the text, then erases the text to start again.
void BM_FilterKeystroke(benchmark::State& state) {
    static const QStringList texts{QStringLiteral("joao"), QStringLiteral("100.07"), QStringLiteral("a")};
    const QString text = texts.at(state.range(0));
    frmAbrir dialog(listableDeclarations(store()), kYears);
    dialog.show();
    DeclarationListView& list = *dialog.list();
    QWidget* viewport = list.view()->viewport();
    int typed = 0;
    for (auto _ : state) {
        typed = typed % text.size() + 1;
        list.setFilterText(text.left(typed));
        benchmark::DoNotOptimize(viewport->grab());
        if (typed == text.size()) {
            state.PauseTiming();
            list.setFilterText(QString());
            state.ResumeTiming();
        }
    }
    list.setFilterText(text);
    state.SetLabel(QStringLiteral("\"%1\" leaves %2 lines").arg(text).arg(list.rowCount()).toStdString());
}

// The models alone over rows already read: the search keys made, the lines mapped.
void BM_BuildModels(benchmark::State& state) {
    const QList<ListedDeclaration> rows = listableDeclarations(store());
    for (auto _ : state) {
        DeclarationTableModel model;
        model.setDeclarations(rows, kYears);
        DeclarationSortFilterModel lines(&model);
        benchmark::DoNotOptimize(lines.rowCount());
    }
}

// A keystroke on the delivery selection with every line selected: the lines the filter hides
// leave the selection and its order.
void BM_FilterKeystrokeEverySelected(benchmark::State& state) {
    DeclarationListView list;
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    SelectionOrder order(list.view());
    list.fill(listableDeclarations(store()), kYears);
    list.show();
    for (auto _ : state) {
        state.PauseTiming();
        list.setFilterText(QString());
        list.selectAll();
        state.ResumeTiming();
        list.setFilterText(QStringLiteral("joao"));
        benchmark::DoNotOptimize(order.rows());
    }
    state.SetLabel(QStringLiteral("%1 of %2 lines left selected")
                       .arg(list.selectedCount())
                       .arg(kDeclarations)
                       .toStdString());
}

// The matching alone over every row, without the view: what the filter costs by itself.
void BM_FilterMatchingAlone(benchmark::State& state) {
    DeclarationTableModel model;
    model.setDeclarations(listableDeclarations(store()), kYears);
    for (auto _ : state) {
        const DeclarationFilter filter(QStringLiteral("joao"));
        int found = 0;
        for (int row = 0; row < model.rowCount(); ++row)
            found += filter.matches(model.searchKeyAt(row));
        benchmark::DoNotOptimize(found);
    }
}

// A click on the name heading: every line sorted by the Portuguese collation.
void BM_SortByName(benchmark::State& state) {
    DeclarationTableModel model;
    model.setDeclarations(listableDeclarations(store()), kYears);
    DeclarationSortFilterModel lines(&model);
    for (auto _ : state) {
        lines.sort(DeclarationTableModel::NameColumn, Qt::AscendingOrder);
        state.PauseTiming();
        lines.sort(-1);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_ReadRows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenDialog)->ArgName("painted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilterKeystroke)
    ->ArgName("text")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BuildModels)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilterKeystrokeEverySelected)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilterMatchingAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
