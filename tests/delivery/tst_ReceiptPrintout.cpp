/*
 * Prints a receipt to a PDF through ReceiptPrintout and reads the pages back as plain text with an
 * external pdftotext process in layout mode. Each test starts from one original declaration,
 * changes the fields it is about, prints, and then checks the text. The checks are that phrases
 * appear in the expected order, that some phrases are absent, and how many pages there are. A
 * failed print job or a missing tool yields an empty page, which makes every check fail.
 */
#include "TempDataFolder.h"
#include "TestMain.h"
#include "delivery/ReceiptPrintout.h"
#include "print/PdfFileTarget.h"
#include "print/PrintSurface.h"
#include "print/ReportCancel.h"
#include "shell/ErrorHandler.h"
#include "shell/MessageService.h"
#include "shell/ScriptedPrompter.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vora;

namespace {

// Builds the baseline receipt: an original declaration with no special event and every amount
// "0,00" except the first yearly one. Tests copy it and change only the fields they exercise.
ReceiptData originalReceipt() {
    ReceiptData data;
    ReceiptIdentification& id = data.identification;
    id.cnpj = QStringLiteral("11222333000181");
    id.year = QStringLiteral("2004");
    id.rectifying = QStringLiteral("0");
    id.event = QStringLiteral("0");
    id.periodStart = QStringLiteral("0101");
    id.periodEnd = QStringLiteral("3112");
    id.enquadramento = QStringLiteral("2");
    id.exclusion = QStringLiteral("0");
    id.ipi = QStringLiteral("1");
    id.stateAgreementMonth = QStringLiteral("03");
    id.companyName = QStringLiteral("ALFA COMERCIO LTDA");
    // All amount cells are filled first so that none is left empty when the printout sums or
    // formats them.
    data.yearlyAmounts.fill(QStringLiteral("0,00"));
    data.yearlyAmounts.at(0) = QStringLiteral("1234567,89");
    for (MonthAmounts& month : data.months)
        month.fill(QStringLiteral("0,00"));
    data.representative.name = QStringLiteral("ANA LIMA");
    data.representative.cpf = QStringLiteral("98765432100");
    data.receiptBase = QStringLiteral("1234567890");
    return data;
}

// The receipt printed to a PDF file, read back as text in page order.
QString printedText(const ReceiptData& data, test::TempDataFolder& folder) {
    // The temporary directory removes the PDF when this function returns, so the text has to be
    // extracted before then.
    QTemporaryDir out;
    const QString pdf = QDir(out.path()).filePath(QStringLiteral("recibo.pdf"));
    ScriptedPrompter prompter;
    MessageService messages(folder.database(), prompter);
    ErrorHandler errors(messages);
    PdfFileTarget target(pdf);
    PrintSurface surface(target);
    // Any failure of the print job returns an empty string, and the callers then fail on their
    // order or content checks.
    if (!ReceiptPrintout(data, folder.database()).printJob(surface, prompter, errors, ReportCancel()))
        return {};
    // Setting VORA_KEEP_RECEIPT to a path keeps a copy of the PDF, so the layout can be inspected
    // by eye.
    if (qEnvironmentVariableIsSet("VORA_KEEP_RECEIPT"))
        QFile::copy(pdf, qEnvironmentVariable("VORA_KEEP_RECEIPT"));
    QProcess process;
    // The "-layout" option keeps each page's columns on their printed lines, and "-" sends the
    // text to standard output. Each page ends with a form feed, which the one-page check counts.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished();
    // waitForFinished uses Qt's default 30-second limit, and whatever output exists by then is
    // returned.
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Whether the texts appear in the page in this order.
bool inOrder(const QString& page, const QStringList& texts) {
    qsizetype from = 0;
    for (const QString& text : texts) {
        // Each search starts at the previous match's position, not after it. A text may therefore
        // match at the same place as the one before, but never earlier.
        from = page.indexOf(text, from);
        if (from < 0)
            return false;
    }
    return true;
}

} // namespace

class TestReceiptPrintout : public QObject {
    Q_OBJECT

private slots:
    // The receipt base 1234567890 gains check digits 01 and prints as "12.34.56.78.90-01", with
    // the bare base printed after it. The CNPJ and the CPF are printed masked with dots and a
    // dash.
    void anOriginalPrintsItsLinesInOrderOnOnePage() {
        test::TempDataFolder folder;
        const QString page = printedText(originalReceipt(), folder);
        QVERIFY2(inOrder(page, {"RECIBO DE ENTREGA DA",
                                "DECLARAÇÃO ANUAL SIMPLIFICADA",
                                "VORA 2005 - SIMPLES",
                                "CNPJ: 11.222.333/0001-81",
                                "Ano-Calendário: 2004",
                                "ALFA COMERCIO LTDA",
                                "Declaração Retificadora: NÃO",
                                "Período: 01/01/2004",
                                "31/12/2004",
                                "Empresa de Pequeno Porte",
                                "Exclusão do Simples: NÃO",
                                "Contribuinte do IPI: SIM",
                                "Vigência: Março",
                                "01.Estoque Inicial:",
                                "1.234.567,89",
                                "10.Ganhos de Capital:",
                                "DEMONSTRATIVO DA RECEITA BRUTA",
                                "Janeiro",
                                "Dezembro",
                                "R$ 200,00.",
                                "DADOS DO REPRESENTANTE",
                                "CPF: 987.654.321-00",
                                "12.34.56.78.90-01",
                                "12.34.56.78.90"}),
                 qPrintable(page));
        // An original with no event and no transmission must print neither the special-situation
        // line nor the reception text.
        QVERIFY(!page.contains(QStringLiteral("Situação Especial")));
        QVERIFY(!page.contains(QStringLiteral("recebida via Internet")));
        // Exactly one form feed means the whole receipt fits on one page.
        QCOMPARE(page.count(QLatin1Char('\f')), 1);
    }

    // The fine sentence: the sum of the Simples due when there is one, the fixed fine otherwise,
    // none for a rectifying declaration.
    void theFineSentence_data() {
        QTest::addColumn<bool>("rectifying");
        QTest::addColumn<QString>("march");
        QTest::addColumn<QString>("december");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing due") << false << "0,00"
                                     << "0,00"
                                     << "R$ 200,00.";
        QTest::newRow("Simples due") << false << "1000,50"
                                     << "2,25"
                                     << "prazo: R$ 1.002,75.";
        QTest::newRow("rectifying") << true << "1000,50"
                                    << "2,25"
                                    << "";
    }
    // Index 2 is March and index 11 is December, and column 1 holds the Simples due. 1000,50 plus
    // 2,25 gives 1002,75, printed as "R$ 1.002,75".
    void theFineSentence() {
        QFETCH(bool, rectifying);
        QFETCH(QString, march);
        QFETCH(QString, december);
        QFETCH(QString, expected);
        ReceiptData data = originalReceipt();
        data.identification.rectifying = rectifying ? QStringLiteral("1") : QStringLiteral("0");
        // The rectified receipt is set on every row but should be printed only when rectifying.
        // There its twelve digits print masked as "98.76.54.32.10-12".
        data.identification.rectifiedReceipt = QStringLiteral("987654321012");
        data.months.at(2).at(1) = march;
        data.months.at(11).at(1) = december;
        test::TempDataFolder folder;
        const QString page = printedText(data, folder);
        QVERIFY(!page.isEmpty());
        if (expected.isEmpty()) {
            QVERIFY(!page.contains(QStringLiteral("multa")));
            QVERIFY(page.contains(QStringLiteral("Declaração Retificadora: SIM")));
            QVERIFY(page.contains(
                QStringLiteral("Número do Recibo da Declaração Retificada: 98.76.54.32.10-12")));
        } else {
            QVERIFY2(page.contains(expected), qPrintable(page));
        }
    }

    // Event "3" prints under its name, and the DDMMYYYY event date is printed with slashes.
    void aSpecialSituationPrintsItsEvent() {
        ReceiptData data = originalReceipt();
        data.identification.year = QStringLiteral("2005");
        data.identification.event = QStringLiteral("3");
        data.identification.eventDate = QStringLiteral("15042005");
        test::TempDataFolder folder;
        const QString page = printedText(data, folder);
        QVERIFY2(inOrder(page, {"Situação Especial: Incorporação/Incorporada", "Data do Evento: 15/04/2005"}),
                 qPrintable(page));
    }

    // The transmission's date and time are printed with slashes and colons, and the certificate's
    // NI prints masked like a CNPJ. The receiving point and the ten-character authentication
    // follow the receipt number.
    void aSignedTransmissionPrintsItsCertificate() {
        ReceiptData data = originalReceipt();
        data.transmission = ReceiptTransmission{QStringLiteral("14032005"), QStringLiteral("093015"),
                                                QStringLiteral("0123456789"), QStringLiteral("01"),
                                                QStringLiteral("11222333000181")};
        test::TempDataFolder folder;
        const QString page = printedText(data, folder);
        QVERIFY2(inOrder(page, {"Declaração recebida via Internet 01", "pelo Agente Receptor TELQUA",
                                "12.34.56.78.90-01", "digital do NI 11.222.333/0001-81",
                                "em 14/03/2005 às 09:30:15", "0123456789"}),
                 qPrintable(page));
    }
};

VORA_TEST_MAIN(TestReceiptPrintout)
#include "tst_ReceiptPrintout.moc"
