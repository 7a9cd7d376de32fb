/*
 * Tests the pending-issue report, first its wrapping and line-counting helpers on fixed text, then
 * whole reports. Each report test opens a declaration, fills the ERRO_PENDENCIA table through
 * addIssue, and builds a target (a PDF file or a printer), a PrintSurface over it and a
 * ReportCancel before calling printPendingIssueReport. It then checks the returned flag, the
 * prompts recorded by the declaration's prompter, and what is left on disk. For a written PDF, the
 * page text and word columns are read back to check the header block, wrapping and the split over
 * two pages. Failure cases cover no issues, a cancel mid-report, printer and folder errors, a full
 * disk and interrupted database reads.
 */
#include "OpenedDeclaration.h"
#include "PdfReading.h"
#include "StoreFaults.h"
#include "TestMain.h"
#include "print/PdfFileTarget.h"
#include "print/PrintSurface.h"
#include "print/PrinterTarget.h"
#include "print/ReportCancel.h"
#include "print/WordWrap.h"
#include "verify/PendingIssueReport.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

using namespace vora;

namespace {

// A name of 56 characters: wrapped after "NORTE " at 55.
const QString kLongName = QStringLiteral("COMERCIO DE PRODUTOS ALIMENTICIOS E BEBIDAS DO NORTE LTD");
// These two messages sit on either side of the 70-column wrap width. The Conta_Linhas_Pendencia
// rows show that this one stays on one line and counts 2, while the next one needs a second line
// and counts 3.
const QString kMessage70 =
    QStringLiteral("O valor informado na linha 05 deve ser igual ao total das linhas acima");
const QString kMessage71 =
    QStringLiteral("A receita bruta informada no mês excede o limite de enquadramento anual");

// The field order differs from the table's column order. addIssue puts text into No_Mensagem,
// sheet into No_Ficha, folder into No_Pasta and label into CO_SEQUENCIA.
struct IssueRow {
    QString code;
    QString kind;
    QString sheet;
    QString folder;
    QString description;
    QString label;
    QString text;
};

// The values are bound in the order of the INSERT's column list. The line goes into Co_Linha and
// stays 0 unless a caller passes one.
void addIssue(Database& database, const IssueRow& row, int line = 0) {
    database.execute(
        QStringLiteral("INSERT INTO ERRO_PENDENCIA (Nu_Mensagem, In_Mensagem, No_Mensagem, No_Ficha, "
                       "No_Descricao, No_Pasta, Co_Linha, CO_SEQUENCIA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {row.code, row.kind, row.text, row.sheet, row.description, row.folder, line, row.label});
}

// Issues enough for two pages: the four the checks look at, then others of sheet 06.
void addTwoPagesOfIssues(Database& database) {
    // Three rows have kind "2" and one has kind "4". With the ten partner rows this gives the 13
    // errors and 1 warning that countPendingIssues is expected to return.
    addIssue(database,
             {"000010", "2", "01", "Identificação", "Ficha 01 - Identificação", "", "CNPJ inválido."});
    addIssue(database,
             {"000160", "2", "02", "Dados Cadastrais", "Ficha 02 - Dados Cadastrais", "", kMessage70});
    addIssue(database, {"000660", "2", "04A", "Simples", "Ficha 04A - Receita Bruta", "", kMessage71});
    addIssue(database, {"000060", "4", "04B", "Simples", "Ficha 04B - Cálculo do Simples", "Linha 05 - Março",
                        "A data inicial do período é diferente de 01/01."});
    // Each partner row takes a two-digit label, so partner 7 gives "Linha 07", and its number as
    // the line. The checks rely on "Linha 10" falling on the second page.
    for (int partner = 1; partner <= 10; ++partner)
        addIssue(database,
                 {"001200", "2", "06", "Sócios", "Ficha 06 - Sócios e Dirigentes",
                  QStringLiteral("Linha %1").arg(partner, 2, 10, QChar('0')), "CPF do sócio inválido."},
                 partner);
}

} // namespace

using test::columnOf;
using test::indexOfLine;
using test::linesOf;

// The test methods are independent, and each one builds its own declaration, temporary directory,
// target, surface and cancel flag.
class TestPendingIssueReport : public QObject {
    Q_OBJECT

private slots:
    // In the "word longer than the line before plus one" row at width 8, "cccccc" (6) fits the
    // width but exceeds the 4 of "bbbb" plus one. The pieces therefore stop at kWordTooLong. In
    // the row above, 5 after 4 and 6 after 5 are each accepted.
    void Quebra_Pendencia_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("71 characters, blank at 70")
            << QString(69, 'A') + " B" << 70 << QStringList{QString(69, 'A'), "B"};
        QTest::newRow("broken at the last blank that fits")
            << kMessage71 << 70
            << QStringList{"A receita bruta informada no mês excede o limite de enquadramento", "anual"};
        QTest::newRow("a line at most one longer than the line before")
            << "aaaa bbbbb cccccc d" << 8 << QStringList{"aaaa", "bbbbb", "cccccc", "d"};
        QTest::newRow("word longer than the line before plus one")
            << "aaaa bbbb cccccc dd" << 8 << QStringList{"aaaa", "bbbb", kWordTooLong};
        QTest::newRow("single word over the width") << QString(80, 'X') << 70 << QStringList{kWordTooLong};
        // At width 6, "aaaa   bbbb" is too long, so the break falls in the run of blanks and none
        // of them survive into either piece.
        QTest::newRow("run of blanks at a break")
            << "aaaa   bbbb cc" << 6 << QStringList{"aaaa", "bbbb", "cc"};
        // At width 10, "aaaaaaaaa bb" (12) breaks after the first word. "bb cc ddddd" (11) then
        // breaks before "ddddd", giving three pieces.
        QTest::newRow("text used up before the count")
            << "aaaaaaaaa bb cc ddddd" << 10 << QStringList{"aaaaaaaaa", "bb cc", "ddddd"};
        QTest::newRow("three lines of a message")
            << "Os rendimentos isentos informados para o sócio ultrapassam o lucro distribuível apurado no "
               "período, confira os valores das fichas 04A e 06."
            << 70
            << QStringList{"Os rendimentos isentos informados para o sócio ultrapassam o lucro",
                           "distribuível apurado no período, confira os valores das fichas 04A", "e 06."};
        QTest::newRow("outer blanks ignored") << "   aaaa bbbb   " << 6 << QStringList{"aaaa", "bbbb"};
    }
    void Quebra_Pendencia() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QStringList, pieces);
        QCOMPARE(PendingIssueReport::Quebra_Pendencia(text, width), pieces);
    }

    // A wrapped message counts one more than its pieces: 71 characters wrap into two pieces and
    // count 3, and the three-line message counts 4. Empty, short and 70-character messages count
    // 2, and outer blanks are not counted against the width.
    void Conta_Linhas_Pendencia_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << QString() << 2;
        QTest::newRow("short") << "CNPJ inválido." << 2;
        QTest::newRow("70 characters") << kMessage70 << 2;
        QTest::newRow("70 characters and outer blanks") << "  " + kMessage70 + "  " << 2;
        QTest::newRow("71 characters") << kMessage71 << 3;
        QTest::newRow("three lines")
            << "Os rendimentos isentos informados para o sócio ultrapassam o lucro "
               "distribuível apurado no período, confira os valores das fichas 04A e 06."
            << 4;
        // A single 75-character word, which the wrapper turns into kWordTooLong alone, counts 2
        // like an unwrapped message.
        QTest::newRow("word over the width") << QString(75, 'X') << 2;
    }
    void Conta_Linhas_Pendencia() {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QCOMPARE(PendingIssueReport::Conta_Linhas_Pendencia(text), lines);
    }

    void reportReadsAsTheIssuesOverTwoPages() {
        test::OpenedDeclaration opened(
            {{"Nu_CNPJ", "11222333000181"}, {"No_Nome_Empresarial", kLongName}, {"In_Retificadora", "1"}});
        addTwoPagesOfIssues(opened.session.database());
        // The totals come from the table rather than being written in, so the 13/1 split checks
        // countPendingIssues against the kinds added above.
        const PendingIssueTotals totals = countPendingIssues(opened.session.database());
        QCOMPARE(totals.errors, 13);
        QCOMPARE(totals.warnings, 1);
        QTemporaryDir dir;
        const QString path = dir.filePath("Pendencias.pdf");
        PdfFileTarget target(path);
        PrintSurface surface(target);
        ReportCancel cancel;

        QVERIFY(printPendingIssueReport(opened.session, surface, totals, cancel));

        // A successful report shows no prompt at all.
        QCOMPARE(opened.prompter.asked().size(), 0);
        const QStringList pages = test::pdfPages(path);
        QCOMPARE(pages.size(), 2);
        // The two totals must be separated by at least ten blanks and must fill the whole line.
        const QRegularExpression totalsLine(QStringLiteral("^TOTAL DE ERROS = 13 {10,}TOTAL DE AVISOS = 1$"));
        for (int page = 1; page <= 2; ++page) {
            const QStringList lines = linesOf(pages.at(page - 1));
            QVERIFY(lines.at(0).startsWith("TRAMONDIA") && lines.at(0).endsWith("ZELVANORA"));
            QCOMPARE(lines.at(1), QString("PESSOA JURÍDICA - DECLARAÇÕES SIMPLIFICADAS VORA 2005"));
            QVERIFY(QRegularExpression("^CNPJ: 11.222.333/0001-81 +Ano-calendário: +2004$")
                        .match(lines.at(2))
                        .hasMatch());
            // kLongName is 56 characters long, so it breaks after "NORTE" and "LTD" takes the next
            // line on its own.
            QCOMPARE(lines.at(3),
                     QString("Nome Empresarial: COMERCIO DE PRODUTOS ALIMENTICIOS E BEBIDAS DO NORTE"));
            QCOMPARE(lines.at(4), QString("LTD"));
            QCOMPARE(lines.at(5), QString("Tipo: Retificadora"));
            QVERIFY(QRegularExpression(
                        QString("^RELATÓRIO DE VERIFICAÇÃO DE PENDÊNCIAS DA VORA 2005 +Página %1$").arg(page))
                        .match(lines.at(6))
                        .hasMatch());
            QCOMPARE(lines.at(7), QString("ERRO >>> IMPEDE a gravação da declaração."));
            QVERIFY(lines.at(8).startsWith("AVISO >>> NÃO IMPEDE a gravação da declaração. Além disso, não"));
            QCOMPARE(lines.at(10), QString("pessoa jurídica declarante."));
            QVERIFY2(totalsLine.match(lines.at(11)).hasMatch(), qPrintable(lines.at(11)));
        }
        const QList<test::PdfWord> words = test::pdfWords(path);
        // columnOf gives the column of a word's first occurrence in the PDF. This is how the
        // checks tell the indented continuation apart from a new field.
        QCOMPARE(columnOf(words, "TRAMONDIA"), 7.0);
        // The company name goes on under its first part, at column 27.
        QCOMPARE(columnOf(words, "COMERCIO"), 27.0);
        QCOMPARE(columnOf(words, "LTD"), 27.0);

        const QStringList lines = linesOf(pages.at(0));
        // Without a label: folder, description, kind and message.
        const qsizetype identification = indexOfLine(lines, "Identificação");
        QVERIFY(identification > 0);
        QCOMPARE(lines.mid(identification, 4), (QStringList{"Identificação", "Ficha 01 - Identificação",
                                                            "Erro - CNPJ inválido.", "Dados Cadastrais"}));
        // The folder name and the kind both start at column 9, while the message text starts at
        // column 17.
        QCOMPARE(columnOf(words, "Identificação"), 9.0);
        QCOMPARE(columnOf(words, "Erro"), 9.0);
        QCOMPARE(columnOf(words, "CNPJ"), 17.0);
        // 70 characters stay on the line of the kind; 71 are wrapped under column 17.
        const qsizetype registration = indexOfLine(lines, "Dados Cadastrais");
        // Two lines after the folder comes the kind with its whole 70-character message. The very
        // next line is already the folder of the following issue.
        QCOMPARE(lines.mid(registration + 2, 2), (QStringList{"Erro - " + kMessage70, "Simples"}));
        const qsizetype revenue = indexOfLine(lines, "Ficha 04A");
        // Only the last word of the 71-character message, "anual", goes onto the next line,
        // matching the Quebra_Pendencia row for the same text.
        QCOMPARE(lines.mid(revenue + 1, 2),
                 (QStringList{"Erro - A receita bruta informada no mês excede o limite de enquadramento",
                              "anual"}));
        QCOMPARE(columnOf(words, "anual"), 17.0);
        // With a label: four lines, the label under the description.
        const qsizetype computation = indexOfLine(lines, "Ficha 04B");
        QCOMPARE(lines.mid(computation, 3),
                 (QStringList{"Ficha 04B - Cálculo do Simples", "Linha 05 - Março",
                              "Aviso - A data inicial do período é diferente de 01/01."}));
        // Every issue is printed once, in the order of the list, the second page going on.
        const QString both = pages.join('\n');
        // The partner message appears exactly ten times across the joined pages, so no row is
        // dropped or repeated at the page break.
        QCOMPARE(both.count("CPF do sócio inválido."), 10);
        QVERIFY(pages.at(1).contains("Linha 10"));
        QVERIFY(!pages.at(0).contains("Linha 10"));
        QVERIFY(both.indexOf("Ficha 04B") < both.indexOf("Linha 01"));
    }

    void withoutIssuesTellsSoAndKeepsNoFile() {
        test::OpenedDeclaration opened;
        QTemporaryDir dir;
        const QString path = dir.filePath("Pendencias.pdf");
        PdfFileTarget target(path);
        PrintSurface surface(target);
        ReportCancel cancel;

        // Empty totals make the report decline to print. It shows informational prompt 101150 and
        // creates no output file.
        QVERIFY(!printPendingIssueReport(opened.session, surface, {}, cancel));

        QCOMPARE(opened.prompter.askedCodes(), QStringList{"101150"});
        QCOMPARE(opened.prompter.asked().constFirst().style.icon, Icon::Information);
        QVERIFY(!QFile::exists(path));
    }

    void cancelStopsTheReportAndKeepsNothing() {
        test::OpenedDeclaration opened;
        addTwoPagesOfIssues(opened.session.database());
        QTemporaryDir dir;
        const QString path = dir.filePath("Pendencias.pdf");
        PdfFileTarget target(path);
        PrintSurface surface(target);
        ReportCancel cancel;
        int issuesPrinted = 0;
        // Cancelar, as the printing-progress window takes it while the report lets events run.
        QTimer cancelling;
        // A zero-interval timer fires whenever the event loop runs. On the sixth firing the
        // handler raises the cancel flag and abandons the surface, just as a user cancel would
        // arrive mid-report.
        connect(&cancelling, &QTimer::timeout, [&] {
            if (++issuesPrinted == 6) {
                cancel.raise();
                surface.abandon();
            }
        });
        cancelling.start(0);

        // The totals are passed directly as 13 errors and 1 warning instead of being counted from
        // the table.
        QVERIFY(!printPendingIssueReport(opened.session, surface, {13, 1}, cancel));

        // After a cancel, the surface stays abandoned, no prompt is shown, and no file of any name
        // is left in the directory.
        QVERIFY(surface.isAbandoned());
        QCOMPARE(opened.prompter.asked().size(), 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    void firstPrintFailureIsShownAndStopsTheReport_data() {
        QTest::addColumn<bool>("printer");
        QTest::addColumn<QString>("text");
        QTest::newRow("printer refused the job")
            << true << "Não foi possível imprimir, verifique a impressora.";
        QTest::newRow("file not written") << false << "A pasta do arquivo Pendencias.pdf não foi encontrada.";
    }
    void firstPrintFailureIsShownAndStopsTheReport() {
        QFETCH(bool, printer);
        QFETCH(QString, text);
        test::OpenedDeclaration opened;
        addTwoPagesOfIssues(opened.session.database());
        QTemporaryDir dir;
        // The test never creates the "sem-pasta" folder, so neither the printer device nor the
        // file target can write to this path.
        const QString path = dir.filePath("sem-pasta/Pendencias.pdf");
        QPrinter device(QPrinter::HighResolution);
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(path);
        PrinterTarget printerTarget(device);
        PdfFileTarget fileTarget(path);
        // Casting the printer target to PrintTarget& gives both arms of the conditional the same
        // type, so either target can be bound.
        PrintSurface surface(printer ? static_cast<PrintTarget&>(printerTarget) : fileTarget);
        ReportCancel cancel;

        QVERIFY(!printPendingIssueReport(opened.session, surface, {13, 1}, cancel));

        QCOMPARE(opened.prompter.asked().size(), 1);
        const Prompt& shown = opened.prompter.asked().constFirst();
        QCOMPARE(shown.title, QString("Atenção!"));
        QCOMPARE(shown.text, text);
        QCOMPARE(shown.style.icon, Icon::Critical);
        // The first failure raises the cancel flag, so the report does not go on and show a second
        // prompt.
        QVERIFY(cancel.isRaised());
        // AllEntries also catches a created folder, not only a stray file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void fullDiskIsShownAndKeepsNothing() {
        // The small disk is 256 KiB. When it cannot be mounted, the test is skipped rather than
        // failed.
        test::SmallDisk disk(256 * 1024);
        if (!disk.isMounted())
            QSKIP("a small disk cannot be mounted here (needs root)");
        test::OpenedDeclaration opened;
        addTwoPagesOfIssues(opened.session.database());
        const QString path = disk.path() + "/Pendencias.pdf";
        // The disk is filled before the target exists, so writing the report is what runs out of
        // space.
        disk.fill();
        PdfFileTarget target(path);
        PrintSurface surface(target);
        ReportCancel cancel;

        QVERIFY(!printPendingIssueReport(opened.session, surface, {13, 1}, cancel));

        QCOMPARE(opened.prompter.asked().size(), 1);
        QCOMPARE(opened.prompter.asked().constFirst().text,
                 QString("Não há espaço em disco para gravar o arquivo Pendencias.pdf."));
        disk.release();
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList());
    }

    // A read of the issues cut short is told by its cause, and nothing is printed: never a
    // report with fewer issues than the table holds.
    void interruptedReadIsToldAndPrintsNothing() {
        // The loop retries with an interruption cut at a growing number of store steps: 1 to 10,
        // then 12, 14 and so on, growing by about a tenth each round. Eventually a read finishes
        // and the report prints.
        test::OpenedDeclaration opened;
        addTwoPagesOfIssues(opened.session.database());
        int failures = 0;
        bool printed = false;
        for (int steps = 1; !printed && steps < 100000; steps += 1 + steps / 10) {
            QTemporaryDir dir;
            const QString path = dir.filePath("Pendencias.pdf");
            PdfFileTarget target(path);
            PrintSurface surface(target);
            ReportCancel cancel;
            // Clearing the prompter means askedCodes reflects only the current round.
            opened.prompter.clear();
            // The interruption lives only for this round, so the next round starts from an
            // uninterrupted store with a new step count.
            test::StoreInterruption interruption(opened.session.database(), steps);
            printed = printPendingIssueReport(opened.session, surface, {13, 1}, cancel);
            if (printed) {
                // A round that does print must hold all ten partner rows. This shows that a
                // partial read never produces a shorter report.
                QCOMPARE(test::pdfPages(path).join('\n').count("CPF do sócio inválido."), 10);
                break;
            }
            ++failures;
            // Each cut-short read must give exactly prompt 990057 and leave no file behind.
            QCOMPARE(opened.prompter.askedCodes(), QStringList{"990057"});
            QVERIFY(!QFile::exists(path));
        }
        QVERIFY(printed);
        // More than three rounds must fail before success. This shows that the small step counts
        // really did interrupt the read.
        QVERIFY(failures > 3);
    }
};

VORA_TEST_MAIN(TestPendingIssueReport)
#include "tst_PendingIssueReport.moc"
