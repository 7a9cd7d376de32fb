/*
 * Checks that each command which works on declarations of the user's choice opens its dialog with
 * the declaration on screen already chosen, and with nothing chosen when none is on screen. The
 * fixture writes two declarations for delivery and records the path of the transmission program in
 * settings of its own, so that every dialog can list both. The test opens the second declaration
 * or none, then triggers the command. A dialog handler records the names each dialog starts with
 * and whether its Ok button is enabled, then rejects the dialog so that nothing is acted on.
 */
#include "MainWindowFixture.h"
#include "RegisteredCompany.h"
#include "TestMain.h"
#include "backup/frmGravarCopia.h"
#include "delivery/DeclarationDelivery.h"
#include "delivery/TransmissionComponent.h"
#include "delivery/frmGerar_Decla.h"
#include "delivery/frmImprimir_Recibo.h"
#include "delivery/frmMostraDclaGerada.h"
#include "print/frmImprimir_Decla.h"
#include "store/DeclarationRegistry.h"

#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace vora;

namespace {

// Two declarations written for delivery to the program's folder, and the transmission program
// installed as far as its settings tell, in a configuration folder of the test's own.
struct TwoDeliveredDeclarations : test::MainWindowFixture {
    // The environment variable is set before the QSettings object is built, because the settings
    // path is looked up when that object is made.
    TwoDeliveredDeclarations() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        QSettings settings(TransmissionComponent::settingsPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Lum-vex/Path"), config.path());
        settings.setValue(QStringLiteral("Lum-vex/Versao"), QStringLiteral("200504"));
        alfa = deliveredDeclaration("11222333000181", "ALFA COMERCIO LTDA");
        beta = deliveredDeclaration("11444777000161", "BETA SERVICOS LTDA");
    }

    // Inserts a registered company under the given CNPJ and name, then opens it, writes its
    // delivery file and closes it again. It returns the declaration's key.
    int deliveredDeclaration(const QString& cnpj, const QString& name) {
        QVariantMap columns = test::registeredCompany();
        columns.insert("Nu_CNPJ", cnpj);
        columns.insert("No_Nome_Empresarial", name);
        const int key = data.insertDeclaration(columns);
        DeclarationRegistry(session).open(key);
        DeclarationDelivery(session).write();
        DeclarationRegistry(session).close();
        // Questions asked while the file was written are cleared, so that the prompter starts
        // empty for the test.
        prompter.clear();
        return key;
    }

    // Returns an empty string when no listed declaration has the key.
    QString nameOf(int key) {
        for (const ListedDeclaration& declaration : listableDeclarations(session.database())) {
            if (declaration.key == key)
                return declaration.name;
        }
        return {};
    }

    QTemporaryDir config;
    int alfa = 0;
    int beta = 0;
};

// What a dialog starts with: the names of the declarations it has selected, and whether Ok
// would act on them at once.
struct StartingChoice {
    QStringList names;
    bool okEnabled = false;
};

// Names are trimmed so that they compare equal to the plain names given when the declarations were
// made.
QStringList namesOf(const QList<ListedDeclaration>& declarations) {
    QStringList names;
    for (const ListedDeclaration& declaration : declarations)
        names.append(declaration.name.trimmed());
    return names;
}

} // namespace

class TestDialogsStartWithTheShownDeclaration : public QObject {
    Q_OBJECT

private slots:
    // The commands that work on declarations of the user's choice open with the declaration on
    // screen chosen, or its delivery file in the list of delivered files; with none on screen
    // they open with nothing chosen.
    void dialogStartsWithTheShownDeclaration_data() {
        // Only the Gravar, Recibo and Imprimir commands have a row with no declaration on screen.
        QTest::addColumn<MainCommand>("command");
        QTest::addColumn<bool>("shown");
        QTest::newRow("Gravar Declaração para Entrega") << MainCommand::GravarEntrega << true;
        QTest::newRow("Transmitir via Internet") << MainCommand::Transmitir << true;
        QTest::newRow("Recibo") << MainCommand::Recibo << true;
        QTest::newRow("Imprimir Declaração") << MainCommand::ImprimirDeclaracao << true;
        QTest::newRow("Gravar Cópia de Segurança") << MainCommand::GravarCopia << true;
        QTest::newRow("Gravar, none on screen") << MainCommand::GravarEntrega << false;
        QTest::newRow("Recibo, none on screen") << MainCommand::Recibo << false;
        QTest::newRow("Imprimir, none on screen") << MainCommand::ImprimirDeclaracao << false;
    }
    void dialogStartsWithTheShownDeclaration() {
        QFETCH(MainCommand, command);
        QFETCH(bool, shown);
        TwoDeliveredDeclarations f;
        if (shown)
            f.openDeclaration(f.beta);
        // Dialogs run while the declaration was being opened are dropped, so that the list holds
        // only what the command ran; that list becomes the failure message if no dialog was
        // recorded.
        f.dialogs.run.clear();

        std::optional<StartingChoice> start;
        // Every dialog the command runs passes through this handler. Recibo records nothing
        // itself: when the program's folder is the chosen unit, its Ok click brings up the list of
        // delivered files, and that list sets the start.
        f.dialogs.other = [&](QDialog& dialog) {
            if (auto* d = qobject_cast<frmGerar_Decla*>(&dialog))
                start = StartingChoice{namesOf(d->selectedInOrder()), d->okButton()->isEnabled()};
            else if (auto* d = qobject_cast<frmImprimir_Decla*>(&dialog))
                start =
                    StartingChoice{d->chosenKeys().isEmpty() ? QStringList()
                                                             : QStringList{f.nameOf(d->chosenKeys().first())},
                                   d->okButton()->isEnabled()};
            else if (auto* d = qobject_cast<frmGravarCopia*>(&dialog))
                start = StartingChoice{namesOf(d->selectedInOrder()), d->okButton()->isEnabled()};
            else if (auto* d = qobject_cast<frmMostraDclaGerada*>(&dialog)) {
                // The delivered-file list reports its choice as the selected rows of its tree,
                // read from the name column.
                StartingChoice choice{{}, d->okButton()->isEnabled()};
                for (const QTreeWidgetItem* line : d->list()->selectedItems())
                    choice.names.append(line->text(frmMostraDclaGerada::NameColumn));
                start = choice;
            } else if (auto* d = qobject_cast<frmImprimir_Recibo*>(&dialog)) {
                // The program's folder is the unit chosen: Ok lists its delivered files at once.
                if (d->unitList()->currentRow() >= 0 &&
                    d->units().at(d->unitList()->currentRow()).isProgramFolder)
                    d->okButton()->click();
            }
            // The dialog is rejected whatever its type, so that no command goes on to write,
            // transmit or print.
            dialog.reject();
            return dialog.result();
        };
        f.trigger(command);

        // An unset start means none of the expected dialogs ran.
        QVERIFY2(start, qPrintable(f.dialogs.run.join(',')));
        if (shown) {
            QCOMPARE(start->names, QStringList{"BETA SERVICOS LTDA"});
            QVERIFY(start->okEnabled);
        } else {
            QCOMPARE(start->names, QStringList());
            QVERIFY(!start->okEnabled);
        }
    }
};

VORA_TEST_MAIN(TestDialogsStartWithTheShownDeclaration)
#include "tst_DialogsStartWithTheShownDeclaration.moc"
