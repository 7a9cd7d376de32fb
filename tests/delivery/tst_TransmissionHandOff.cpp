/*
 * Checks the hand-off of a delivered declaration file to the transmission component, from the
 * settings that locate the component to the printed receipt. Each test builds an
 * InstalledComponent, which points the configuration at temporary folders and installs the
 * library, and then drives Transmission with a ScriptedPrompter. The prompter records every
 * message, so the tests can check which messages were shown, and it answers questions as scripted.
 * The receipt complement written beside the file is the evidence of reception, and ReceiptReader
 * and ReceiptPrintout read it back.
 */
#include "DeliveryFileFixture.h"
#include "TempDataFolder.h"
#include "TestMain.h"
#include "delivery/ReceiptComplement.h"
#include "delivery/ReceiptPrintout.h"
#include "delivery/ReceiptReader.h"
#include "delivery/Transmission.h"
#include "print/PdfFileTarget.h"
#include "print/PrintSurface.h"
#include "print/ReportCancel.h"
#include "shell/ErrorHandler.h"
#include "shell/MessageService.h"
#include "shell/ProgramSettings.h"
#include "shell/ScriptedPrompter.h"

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace vora;

namespace {

// The user's configuration folder points at a folder of the test's own, with the stand-in
// component installed in another.
struct InstalledComponent {
    // Holds the settings file; both folders are removed when the object is destroyed, so each test
    // starts unconfigured.
    QTemporaryDir config;
    // Receives the copy of the library, under the file name the component expects.
    QTemporaryDir program;

    // Sets the environment variable before any settings are written, so that settingsPath() and
    // every later QSettings in the process work under config.
    InstalledComponent() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        // VORA_TRANSMITTER_PATH names the library built for the tests; it is copied into the
        // program folder.
        QFile::copy(QStringLiteral(VORA_TRANSMITTER_PATH),
                    QDir(program.path()).filePath(TransmissionComponent::kLibraryFileName));
        // The default settings describe a working installation; a test that needs another case
        // calls writeSettings again, which overwrites both keys.
        writeSettings(program.path(), QStringLiteral("200504"));
    }

    void writeSettings(const QString& folder, const QString& version) const {
        // QSettings writes its pending values when it is destroyed, so the file on disk is
        // complete once this function returns.
        QSettings settings(TransmissionComponent::settingsPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Lum-vex/Path"), folder);
        settings.setValue(QStringLiteral("Lum-vex/Versao"), version);
    }
};

QString pdfText(const QString& pdf) {
    QProcess process;
    // The "-" argument makes pdftotext write the text to standard output instead of to a file.
    process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // If pdftotext cannot be started, there is no output and an empty string is returned, so every
    // contains() check on it fails.
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestTransmissionHandOff : public QObject {
    Q_OBJECT

private slots:
    void theVersionRule_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("accepted");
        // Rows from the 2005 year with several releases are accepted, while the year before and
        // strings that are not numbers are rejected.
        QTest::newRow("2005 release 4") << "200504" << true;
        QTest::newRow("2005 release 12") << "200512" << true;
        QTest::newRow("2004") << "200412" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters") << "versao" << false;
        // From the fourth character on "503" reads as at most 2009: the rule's second clause
        // admits it.
        QTest::newRow("2005 release 3") << "200503" << true;
        // A four-character version of a later year is accepted, while a long string that starts
        // with 2010 is rejected.
        QTest::newRow("2006") << "2006" << true;
        QTest::newRow("2010 with a long tail") << "20109999" << false;
    }
    void theVersionRule() {
        QFETCH(QString, version);
        QFETCH(bool, accepted);
        // Only the static rule is tested here; no settings or library are involved.
        QCOMPARE(TransmissionComponent::isVersionAccepted(version), accepted);
    }

    // Nothing is loaded unless the settings name an absolute folder holding the library as a
    // regular file, in a current version.
    void whatIsMissingIsToldBeforeAnythingLoads_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("missing");
        // "program" and "config" stand for the component's temporary folders and are resolved into
        // real paths in the test; "." is used as it is, so it stays relative.
        QTest::newRow("old version") << "program"
                                     << "200410" << int(Transmission::Missing::Version);
        QTest::newRow("relative folder") << "."
                                         << "200504" << int(Transmission::Missing::Library);
        QTest::newRow("folder without the library") << "config"
                                                    << "200504" << int(Transmission::Missing::Library);
        // A directory with the library's file name exists, so only a test for a regular file can
        // reject it.
        QTest::newRow("library is a folder") << "folder-library"
                                             << "200504" << int(Transmission::Missing::Library);
        QTest::newRow("installed") << "program"
                                   << "200504" << int(Transmission::Missing::Nothing);
    }
    void whatIsMissingIsToldBeforeAnythingLoads() {
        QFETCH(QString, folder);
        QFETCH(QString, version);
        QFETCH(int, missing);
        InstalledComponent component;
        // Turns each symbolic folder name into a real path; any other name is passed as it is.
        QString path = folder;
        if (folder == QLatin1String("program"))
            path = component.program.path();
        else if (folder == QLatin1String("config"))
            path = component.config.path();
        else if (folder == QLatin1String("folder-library")) {
            path = QDir(component.config.path()).filePath(QStringLiteral("lib"));
            // mkpath creates the library's name as a directory, not as a file.
            QDir().mkpath(QDir(path).filePath(TransmissionComponent::kLibraryFileName));
        }
        component.writeSettings(path, version);
        // installed() reads the settings that writeSettings has just rewritten.
        QCOMPARE(int(Transmission::whatIsMissing(TransmissionComponent::installed())), missing);
    }

    void withoutSettingsTheProgramIsMissing() {
        InstalledComponent component;
        // The component is installed but its settings file is deleted, so the settings check is
        // the only one that can fail.
        QFile::remove(TransmissionComponent::settingsPath());
        ScriptedPrompter prompter;
        const Transmission::Result result =
            Transmission(prompter).Transmit(QStringLiteral("/nada.DEC"), QString());
        QCOMPARE(result.missing, Transmission::Missing::Settings);
        // No message is shown to the user when the settings are missing; the caller is left to
        // report it.
        QVERIFY(prompter.asked().isEmpty());
    }

    void anInvalidFileIsNotReceived() {
        InstalledComponent component;
        QTemporaryDir unit;
        test::DeliveryFileFixture file;
        QStringList lines = file.lines();
        // Overwrites the single character at position 20 of the fourth line, which makes the file
        // invalid.
        lines[3].replace(20, 1, QStringLiteral("9"));
        const QString path = file.writeInto(unit.path(), lines);
        ScriptedPrompter prompter;
        const Transmission::Result result = Transmission(prompter).Transmit(path, QString());
        QVERIFY(!result.transmitted);
        // No receipt complement is written for a file that was refused.
        QVERIFY(!QFile::exists(QDir(unit.path()).filePath(ReceiptComplement::fileNameFor(file.fileName()))));
        QCOMPARE(prompter.asked().size(), 1);
        // The refusal is shown in a single critical, system-modal message.
        QCOMPARE(prompter.asked().constFirst().style.icon, Icon::Critical);
        QVERIFY(prompter.asked().constFirst().systemModal);
    }

    // Delivered, transmitted, and its receipt printed with the reception and its authentication.
    void aTransmittedDeclarationPrintsItsReception() {
        InstalledComponent component;
        test::TempDataFolder data;
        // The declaration goes into a subfolder of the delivery folder named after the fixture's
        // base name, the place that ReceiptReader searches with DeclarationFolder.
        const QString folder =
            QDir(data.folder().deliveryFolder()).filePath(test::DeliveryFileFixture().baseName());
        QDir().mkpath(folder);
        test::DeliveryFileFixture file;
        const QString path = file.writeInto(folder);

        ScriptedPrompter prompter;
        const Transmission::Result result = Transmission(prompter).Transmit(path, QStringLiteral("ALFA"));
        QVERIFY2(result.transmitted, qPrintable(result.message));
        QCOMPARE(prompter.asked().size(), 1);
        QVERIFY(prompter.asked().constFirst().text.startsWith(QStringLiteral("ALFA\n\nDeclaração recebida")));
        QVERIFY(QFile::exists(QDir(folder).filePath(ReceiptComplement::fileNameFor(file.fileName()))));

        MessageService messages(data.database(), prompter);
        ErrorHandler errors(messages);
        // The reader needs the year "2005" and the authentication key from the program settings of
        // the same data folder, to read the complement that Transmit wrote.
        ReceiptReader reader(messages, errors, QStringLiteral("2005"),
                             ProgramSettings(data.folder()).authenticationKey());
        const std::optional<ReceiptData> receipt =
            reader.LerRecibo(folder, ReceiptReader::Place::DeclarationFolder);
        // The receipt must carry transmission data, and the printout below uses it.
        QVERIFY(receipt && receipt->transmission);

        QTemporaryDir out;
        const QString pdf = QDir(out.path()).filePath(QStringLiteral("recibo.pdf"));
        PdfFileTarget target(pdf);
        PrintSurface surface(target);
        // The receipt is printed to a PDF file so that its text can be checked after extraction.
        QVERIFY(
            ReceiptPrintout(*receipt, data.database()).printJob(surface, prompter, errors, ReportCancel()));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Declaração recebida via Internet 01001")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("pelo Agente Receptor TELQUA")));
        QVERIFY(text.contains(receipt->transmission->authentication));
        // The receipt number is shown in its masked form, not in its raw digits.
        QVERIFY(text.contains(maskReceiptNumber(receipt->receiptNumber())));
    }

    // A second original for a CNPJ: the component answers "49"; the user is asked whether to
    // transmit a rectifying declaration and told what to do.
    void aSecondOriginalIsRefused_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("told");
        // Whatever the answer, a second message follows; its opening text depends on the answer.
        QTest::newRow("yes") << int(Answer::Yes) << "Grave uma declaração retificadora e faça a transmissão";
        QTest::newRow("no") << int(Answer::No) << "ERRO! A DECLARAÇÃO NÃO FOI TRANSMITIDA.";
    }
    void aSecondOriginalIsRefused() {
        QFETCH(int, answer);
        QFETCH(QString, told);
        InstalledComponent component;
        QTemporaryDir first;
        QTemporaryDir second;
        test::DeliveryFileFixture file;
        ScriptedPrompter prompter;
        // A first original for the CNPJ is transmitted from a folder of its own, so the second one
        // below is a repeat.
        QVERIFY(Transmission(prompter).Transmit(file.writeInto(first.path()), QString()).transmitted);

        // Forgets the first transmission's messages, so asked() below counts only those of the
        // second.
        prompter.clear();
        const QString question = QStringLiteral("Já foi entregue declaração original para este CNPJ. Deseja "
                                                "transmitir uma declaração retificadora?");
        // The answer is matched by the exact text of the question.
        prompter.setAnswer(question, Answer(answer));
        const Transmission::Result result =
            Transmission(prompter).Transmit(file.writeInto(second.path()), QString());
        // Code 49 is the component's refusal of a second original.
        QCOMPARE(result.code, 49);
        QVERIFY(!result.transmitted);
        QCOMPARE(prompter.asked().size(), 2);
        QCOMPARE(prompter.asked().at(0).style.buttons, Buttons::YesNo);
        QVERIFY(prompter.asked().at(1).text.startsWith(told));
        // The refused file gets no receipt complement beside it.
        QVERIFY(
            !QFile::exists(QDir(second.path()).filePath(ReceiptComplement::fileNameFor(file.fileName()))));

        // A rectifying declaration of the same CNPJ is received.
        test::DeliveryFileFixture rectifying;
        rectifying.rectifying = true;
        // The rectifying file is written into the same folder as the refused one and is received,
        // so the refusal of an original does not block a rectifying one.
        QVERIFY(Transmission(prompter).Transmit(rectifying.writeInto(second.path()), QString()).transmitted);
    }
};

VORA_TEST_MAIN(TestTransmissionHandOff)
#include "tst_TransmissionHandOff.moc"
