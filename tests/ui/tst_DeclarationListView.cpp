#include "DeclarationListDriver.h"
#include "MainWindowFixture.h"
#include "TestMain.h"
#include "delivery/frmGerar_Decla.h"
#include "store/DeclarationTableModel.h"

#include <QTest>
#include <memory>

using namespace vora;
using vora::test::click;
using vora::test::MainWindowFixture;
using vora::test::typeFilter;
using vora::test::visibleKeys;

namespace {

// Four declarations, in the store's list order: ALFA, JOÃO, Joao, ÁGUA.
struct Four {
    int alfa, joao, pereira, agua;
};

Four storeFour(MainWindowFixture& f) {
    Four keys;
    keys.agua = f.declaration("ÁGUA LIMPA LTDA", {{"Nu_CNPJ", "99888777000166"}});
    keys.joao = f.declaration("JOÃO PADARIA ME", {{"Nu_CNPJ", "12345678000195"}});
    keys.alfa = f.declaration("ALFA COMERCIO LTDA", {{"Nu_CNPJ", "11222333000181"}});
    keys.pereira = f.declaration("Joao Pereira Comércio", {{"Nu_CNPJ", "44555666000181"}});
    return keys;
}

std::unique_ptr<frmAbrir> openDialog(MainWindowFixture& f) {
    auto dialog = std::make_unique<frmAbrir>(listableDeclarations(f.session.database()), f.session.years());
    dialog->show();
    return dialog;
}

// The dialogs where several lines are chosen at once.
std::unique_ptr<QDialog> multiSelectionDialog(const QString& name, MainWindowFixture& f) {
    std::unique_ptr<QDialog> dialog;
    if (name == "frmExcluir")
        dialog = std::make_unique<frmExcluir>(f.session, f.dialogs.runner());
    else
        dialog = std::make_unique<frmGerar_Decla>(f.session, f.dialogs.runner());
    dialog->show();
    return dialog;
}

QPushButton* button(QDialog& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(name);
}

} // namespace

class TestDeclarationListView : public QObject {
    Q_OBJECT

private slots:
    void filterLineNarrowsByCnpjOrName_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("masked CNPJ") << "12.345.678/0001" << QStringList{"JOÃO PADARIA ME"};
        QTest::newRow("bare CNPJ digits") << "5666000181" << QStringList{"Joao Pereira Comércio"};
        QTest::newRow("name without accents")
            << "joao" << QStringList{"JOÃO PADARIA ME", "Joao Pereira Comércio"};
        QTest::newRow("name with accents") << "ÁGUA" << QStringList{"ÁGUA LIMPA LTDA"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }
    void filterLineNarrowsByCnpjOrName() {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        MainWindowFixture f;
        storeFour(f);
        auto dialog = openDialog(f);
        DeclarationListView& list = *dialog->list();
        QCOMPARE(list.filterLine()->placeholderText(), QString("Filtrar por CNPJ ou nome"));
        typeFilter(list, text);
        QStringList shown;
        for (int row = 0; row < list.rowCount(); ++row)
            shown.append(list.declarationAt(row).name);
        QCOMPARE(shown, names);
        QCOMPARE(list.declarationCount(), 4);
    }

    // Esc empties the filter, from the filter line or from the list; on an empty filter it is
    // the dialog's Esc again.
    void escEmptiesTheFilterThenLeaves_data() {
        QTest::addColumn<bool>("onTheList");
        QTest::newRow("filter line") << false;
        QTest::newRow("list") << true;
    }
    void escEmptiesTheFilterThenLeaves() {
        QFETCH(bool, onTheList);
        MainWindowFixture f;
        storeFour(f);
        auto dialog = openDialog(f);
        DeclarationListView& list = *dialog->list();
        typeFilter(list, "joao");
        QCOMPARE(list.rowCount(), 2);
        QWidget* pressed = onTheList ? static_cast<QWidget*>(list.view()) : list.filterLine();
        QTest::keyClick(pressed, Qt::Key_Escape);
        QVERIFY(list.filterLine()->text().isEmpty());
        QCOMPARE(list.rowCount(), 4);
        QVERIFY(dialog->isVisible());
        QTest::keyClick(pressed, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }

    // Letters typed on the list go to the filter line; Down there goes back to the list.
    void typingOnTheListFilters() {
        MainWindowFixture f;
        const Four keys = storeFour(f);
        auto dialog = openDialog(f);
        DeclarationListView& list = *dialog->list();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QVERIFY(list.view()->hasFocus());
        QTest::keyClicks(list.view(), "agu");
        QCOMPARE(list.filterLine()->text(), QString("agu"));
        QVERIFY(list.filterLine()->hasFocus());
        QCOMPARE(visibleKeys(list), QList<int>{keys.agua});
        QCOMPARE(list.selectedDeclarations().size(), 1); // the only line left is the chosen one
        QTest::keyClick(list.filterLine(), Qt::Key_Down);
        QVERIFY(list.view()->hasFocus());
    }

    // The open dialog keeps a visible line chosen: the current one while the filter shows it,
    // else the first visible one; with none visible Ok is off and Enter does nothing.
    void openDialogKeepsAVisibleLineChosen() {
        MainWindowFixture f;
        const Four keys = storeFour(f);
        auto dialog = openDialog(f);
        DeclarationListView& list = *dialog->list();
        QPushButton* ok = button(*dialog, "cmdOk");
        QCOMPARE(list.currentDeclaration()->key, keys.alfa);
        list.setCurrentKey(keys.pereira);

        typeFilter(list, "joao");
        QCOMPARE(list.currentDeclaration()->key, keys.pereira); // still visible: kept
        list.setFilterText("agua");
        QCOMPARE(list.currentDeclaration()->key, keys.agua);
        QCOMPARE(list.selectedDeclarations().size(), 1);
        list.setFilterText("zzz");
        QVERIFY(!list.currentDeclaration());
        QVERIFY(!ok->isEnabled());
        QTest::keyClick(list.filterLine(), Qt::Key_Return);
        QVERIFY(dialog->isVisible());

        list.setFilterText("12345678");
        QVERIFY(ok->isEnabled());
        QTest::keyClick(list.filterLine(), Qt::Key_Return); // Enter in the filter line presses Ok
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->chosenKey(), keys.joao);
    }

    // However far down the lines a filter hides had scrolled the list, the lines it leaves are
    // shown from the top (in the open dialog, the chosen first one).
    void filterShowsTheLinesFoundFromTheTop_data() {
        QTest::addColumn<QString>("dialogName");
        QTest::newRow("open") << "frmAbrir";
        QTest::newRow("delete") << "frmExcluir";
    }
    void filterShowsTheLinesFoundFromTheTop() {
        QFETCH(QString, dialogName);
        MainWindowFixture f;
        // The first twenty lines go, more than the list shows at once.
        for (int i = 0; i < 60; ++i)
            f.declaration(QString("EMPRESA %1%2").arg(i, 2, 10, QChar('0')).arg(i < 20 ? "" : " JOÃO"));
        std::unique_ptr<QDialog> dialog;
        if (dialogName == "frmAbrir")
            dialog = openDialog(f);
        else
            dialog = multiSelectionDialog(dialogName, f);
        auto& list = *dialog->findChild<DeclarationListView*>();
        list.view()->setCurrentIndex(list.view()->model()->index(0, 0));
        typeFilter(list, "joao");
        QCOMPARE(list.rowCount(), 40);
        QCOMPARE(list.view()->indexAt(QPoint(1, 1)).row(), 0);
    }

    // A sort that takes the chosen line of the open dialog out of sight scrolls to it.
    void sortShowsTheChosenLine() {
        MainWindowFixture f;
        for (int i = 0; i < 60; ++i)
            f.declaration(QString("EMPRESA %1").arg(i, 2, 10, QChar('0')));
        auto dialog = openDialog(f);
        DeclarationListView& list = *dialog->list();
        QCOMPARE(list.currentDeclaration()->name, QString("EMPRESA 00"));
        test::clickHeading(list, DeclarationTableModel::NameColumn);
        test::clickHeading(list, DeclarationTableModel::NameColumn);
        QTreeView* view = list.view();
        QCOMPARE(view->currentIndex().row(), 59);
        QVERIFY(view->viewport()->rect().contains(view->visualRect(view->currentIndex())));
    }

    // A line the filter hides leaves the selection; Ok and the default button follow, and
    // Todas takes the visible lines only.
    void hiddenLinesLeaveTheSelection_data() {
        QTest::addColumn<QString>("dialogName");
        QTest::newRow("delete") << "frmExcluir";
        QTest::newRow("delivery") << "frmGerar_Decla";
    }
    void hiddenLinesLeaveTheSelection() {
        QFETCH(QString, dialogName);
        MainWindowFixture f;
        const Four keys = storeFour(f);
        auto dialog = multiSelectionDialog(dialogName, f);
        auto& list = *dialog->findChild<DeclarationListView*>();
        QPushButton* ok = button(*dialog, "cmdOk");
        QPushButton* cancel = button(*dialog, "cmdCancelar");

        list.selectKeys({keys.alfa, keys.agua});
        QVERIFY(ok->isEnabled() && ok->isDefault());
        typeFilter(list, "joao");
        QCOMPARE(list.selectedCount(), 0);
        QVERIFY(!ok->isEnabled());
        QVERIFY(cancel->isDefault());
        QTest::keyClick(list.filterLine(), Qt::Key_Return); // goes to the list, never to Cancelar
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->focusWidget(), list.view());

        button(*dialog, "cmdTodas")->click();
        QCOMPARE(list.selectedCount(), 2);
        QVERIFY(ok->isEnabled() && ok->isDefault());
        list.setFilterText("");
        QCOMPARE(list.rowCount(), 4);
        QList<int> selected;
        for (const ListedDeclaration& declaration : list.selectedDeclarations())
            selected.append(declaration.key);
        QCOMPARE(selected, QList<int>({keys.joao, keys.pereira}));
    }

    // Deleting the only line the filter shows leaves the dialog open for the others.
    void deleteDialogStaysWhileDeclarationsAreLeft() {
        MainWindowFixture f;
        const Four keys = storeFour(f);
        f.dialogs.confirm = [&](frmConfirmaExclusao& confirmation) {
            click(confirmation, "cmdSim");
            return confirmation.result();
        };
        frmExcluir dialog(f.session, f.dialogs.runner());
        dialog.show();
        DeclarationListView& list = *dialog.list();
        typeFilter(list, "agua");
        list.selectAll();
        dialog.okButton()->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(list.filterLine()->text(), QString("agua"));
        QCOMPARE(list.rowCount(), 0);
        QCOMPARE(list.declarationCount(), 3);
        QVERIFY(!f.listableNames().contains("ÁGUA LIMPA LTDA"));
        QCOMPARE(list.rowOfKey(keys.agua), -1);
    }

    // A click on a heading sorts up, a second down, a third brings the list order back.
    void headingClicksSortThenRestore() {
        MainWindowFixture f;
        const Four keys = storeFour(f);
        auto dialog = openDialog(f);
        DeclarationListView& list = *dialog->list();
        const QList<int> listOrder{keys.alfa, keys.joao, keys.pereira, keys.agua};
        QCOMPARE(visibleKeys(list), listOrder);
        const int name = DeclarationTableModel::NameColumn;
        test::clickHeading(list, name);
        QCOMPARE(visibleKeys(list), QList<int>({keys.agua, keys.alfa, keys.joao, keys.pereira}));
        test::clickHeading(list, name);
        QCOMPARE(visibleKeys(list), QList<int>({keys.pereira, keys.joao, keys.alfa, keys.agua}));
        test::clickHeading(list, name);
        QCOMPARE(visibleKeys(list), listOrder);
        QCOMPARE(list.view()->header()->sortIndicatorSection(), -1);

        test::clickHeading(list, DeclarationTableModel::CnpjColumn);
        QCOMPARE(visibleKeys(list), QList<int>({keys.alfa, keys.joao, keys.pereira, keys.agua}));
        test::clickHeading(list, DeclarationTableModel::CnpjColumn);
        QCOMPARE(visibleKeys(list), QList<int>({keys.agua, keys.pereira, keys.joao, keys.alfa}));
    }
};

VORA_TEST_MAIN(TestDeclarationListView)
#include "tst_DeclarationListView.moc"
