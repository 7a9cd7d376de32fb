/*
 * Tests the transmit and receipt commands against a delivery file placed where the program looks
 * for recorded declarations. DeliveredDeclaration initialises a data folder through the command
 * line and writes the fixture file into its own subfolder of the delivery folder. Before each
 * test, init points XDG_CONFIG_HOME at a private temporary directory and removes the component
 * settings file. A test therefore sees a transmission component only when it writes those settings
 * itself.
 */
#include "../delivery/DeliveryFileFixture.h"
#include "CliRun.h"
#include "ExitStatus.h"
#include "TestMain.h"
#include "delivery/TransmissionComponent.h"
#include "store/DataFolder.h"

#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace vora;

namespace {

using Run = test::CliRun;
using test::runCli;

// A data folder with its database, and the delivery file of a declaration in its own folder of
// "Declaracoes Gravadas".
struct DeliveredDeclaration {
    QTemporaryDir data;
    test::DeliveryFileFixture file;
    QString path;

    DeliveredDeclaration() {
        // init has to run first so that the data folder and its delivery folder exist.
        runCli({"--data-dir", data.path(), "init"});
        const QString folder = QDir(DataFolder(data.path()).deliveryFolder()).filePath(file.baseName());
        QDir().mkpath(folder);
        // path is the delivery file, inside a folder named after the file's base name.
        path = file.writeInto(folder);
    }
};

} // namespace

class TestCliTransmission : public QObject {
    Q_OBJECT

private slots:
    void init() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
        QFile::remove(TransmissionComponent::settingsPath());
    }

    void transmitThenPrintTheReceipt() {
        DeliveredDeclaration declaration;
        QTemporaryDir program;
        // Copies the transmitter library into a temporary program folder under the file name the
        // component expects; the settings then point at that folder.
        QFile::copy(QStringLiteral(VORA_TRANSMITTER_PATH),
                    QDir(program.path()).filePath(TransmissionComponent::kLibraryFileName));
        QSettings settings(TransmissionComponent::settingsPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Lum-vex/Path"), program.path());
        settings.setValue(QStringLiteral("Lum-vex/Versao"), QStringLiteral("200504"));
        settings.sync();

        const Run transmit = runCli({"--data-dir", declaration.data.path(), "transmit", declaration.path});
        QCOMPARE(transmit.status, int(cli::Success));
        QVERIFY2(transmit.out.startsWith(QStringLiteral("Declaração recebida em ")),
                 qPrintable(transmit.out));

        const QString pdf = QDir(declaration.data.path()).filePath(QStringLiteral("recibo.pdf"));
        const Run receipt =
            runCli({"--data-dir", declaration.data.path(), "receipt", declaration.path, "--pdf", pdf});
        QVERIFY2(receipt.status == cli::Success, qPrintable(receipt.err));
        QVERIFY(QFileInfo(pdf).size() > 0);

        // Transmitting the same file a second time must fail with one of two messages.
        const Run again = runCli({"--data-dir", declaration.data.path(), "transmit", declaration.path});
        QCOMPARE(again.status, int(cli::Failed));
        QVERIFY(again.err.contains(QStringLiteral("ERRO! A DECLARAÇÃO NÃO FOI TRANSMITIDA.")) ||
                again.err.contains(QStringLiteral("Grave uma declaração retificadora")));
    }

    void withoutTheComponentTransmitSaysWhatIsMissing() {
        DeliveredDeclaration declaration;
        const Run run = runCli({"--data-dir", declaration.data.path(), "transmit", declaration.path});
        QCOMPARE(run.status, int(cli::Failed));
        // With no settings file, the error names that file.
        QVERIFY2(run.err.contains(TransmissionComponent::kSettingsFileName), qPrintable(run.err));
    }

    // A receipt is refused with the message of its cause, and no PDF is written.
    void aReceiptIsRefusedByItsCause_data() {
        QTest::addColumn<bool>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("damaged file") << true << "900040";
        QTest::newRow("file on a unit, not transmitted") << false << "101195";
    }
    void aReceiptIsRefusedByItsCause() {
        QFETCH(bool, damage);
        QFETCH(QString, message);
        DeliveredDeclaration declaration;
        QString path = declaration.path;
        if (damage) {
            QStringList lines = declaration.file.lines();
            // Sets the character at position 12 of the sixth line to 7 and rewrites the file in
            // place; the receipt then reports 900040.
            lines[5].replace(12, 1, QStringLiteral("7"));
            declaration.file.writeInto(QFileInfo(path).absolutePath(), lines);
        } else {
            // Writes an intact copy straight into the data folder rather than the delivery folder,
            // which the receipt refuses with 101195.
            path = declaration.file.writeInto(declaration.data.path());
        }
        const QString pdf = QDir(declaration.data.path()).filePath(QStringLiteral("recibo.pdf"));
        const Run run = runCli({"--data-dir", declaration.data.path(), "receipt", path, "--pdf", pdf});
        QCOMPARE(run.status, int(cli::Failed));
        QVERIFY2(run.err.contains(message + QStringLiteral(":")), qPrintable(run.err));
        // After either refusal, no PDF may exist.
        QVERIFY(!QFile::exists(pdf));
    }

    // receipt without --pdf is a usage error, even with no data folder given.
    void receiptNeedsItsPdf() { QCOMPARE(runCli({"receipt", "A.DEC"}).status, int(cli::UsageError)); }

private:
    QTemporaryDir config_;
};

// The receipt is printed with fonts, which need a platform (the runner names one that shows nothing).
VORA_TEST_WITH_APP(QGuiApplication, TestCliTransmission)

#include "tst_CliTransmission.moc"
