/*
 * Prints the import-error report for sample rows to a PDF and checks its text, layout, row order
 * and the way it fails. Each test builds a ReportSession over a fresh data folder, stores rows
 * made by issue(), prints through PdfFileTarget and PrintSurface, and then reads the PDF back as
 * lines and positioned words. The failure tests check that no file is left behind when there are
 * no rows, when the folder is missing, when the store read is interrupted or when printing is
 * cancelled. They also check which question the scripted prompter was asked in each case.
 */
#include "../print/PdfReading.h"
#include "StoreFaults.h"
#include "TempDataFolder.h"
#include "TestMain.h"
#include "import/ImportErrorReport.h"
#include "import/ImportErrors.h"
#include "print/PdfFileTarget.h"
#include "print/PrintSurface.h"
#include "print/ReportCancel.h"
#include "shell/ScriptedPrompter.h"
#include "shell/Session.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vora;

namespace {

// The company name is longer than 54 characters, so the report's cut is visible in the fourth
// header line.
const DeclarationIdentification kDeclaration{
    QStringLiteral("COMERCIO DE PRODUTOS ALIMENTICIOS E BEBIDAS DO NORTE E NORDESTE LTDA"),
    QStringLiteral("11.222.333/0001-81"), QStringLiteral("2004"), QStringLiteral("Retificadora")};

// 115 characters: broken after "da" (64 characters), the rest under column 17.
const QString kLongMessage = QStringLiteral("O valor informado para o mês excede o limite de receita bruta "
                                            "da declaração, confira o valor informado no registro.");

// Builds one stored row; the sheet number is the last two characters of the type, so "R04" gives
// "04". Every row gets code "900050".
ImportIssue issue(int line, const QString& type, const QString& sheetName, int field, const QString& kind,
                  const QString& text, const QString& fieldDescription = {}) {
    ImportIssue row;
    row.line = line;
    row.recordType = type;
    row.sheetNumber = type.right(2);
    row.sheetName = sheetName;
    row.field = field;
    // A row without a sheet name keeps an empty field name. A field of 0 gives only the
    // description and the separator, with no "Campo" part.
    if (!sheetName.isEmpty()) {
        // Once printed, the " \r\n" separator shows up as " - " in the PDF, for example "Receita
        // bruta do mês - Campo 07" for field 7, which is padded to two digits.
        row.fieldName = fieldDescription + QStringLiteral(" \r\n");
        if (field != 0)
            row.fieldName += QStringLiteral("Campo %1").arg(field, 2, 10, QChar('0'));
    }
    row.code = QStringLiteral("900050");
    row.kind = kind;
    row.text = text;
    return row;
}

// The list of a file with refused records of several sheets, in file order: enough for two pages.
QList<ImportIssue> twoPagesOfIssues() {
    // Kinds here: header "2", R02 "2", R04 "3" and "4". Together with the twelve partner rows of
    // kind "2", this gives 14 rows of kind "2" and 16 rows in total.
    QList<ImportIssue> issues{
        issue(1, ImportIssue::kHeaderRecord, "Header da Declaração", 4, "2", "Versão do programa inválida."),
        issue(3, "R02", "Ficha 02 - Dados Cadastrais", 0, "2", kLongMessage),
        issue(4, "R04", "Ficha 04A - Receita Bruta", 7, "3", "Mês do registro fora do período da declaração.",
              "Receita bruta do mês"),
        issue(5, "R04", "Ficha 04A - Receita Bruta", 9, "4", "Valor negativo informado.", "Receita isenta"),
    };
    for (int partner = 1; partner <= 12; ++partner)
        issues.append(issue(5 + partner, "R06", "Ficha 06 - Sócios e Dirigentes", 3, "2",
                            "CPF do sócio ou titular inválido.", "CPF do sócio"));
    return issues;
}

// A session of the program over a fresh data folder, questions answered by script.
struct ReportSession {
    // The prompter and the data folder are declared before session, so they are constructed before
    // the session that is given them. Reordering these members would hand it unbuilt objects.
    ScriptedPrompter prompter;
    test::TempDataFolder data;
    Session session;

    ReportSession()
        : session(data.folder(), prompter) {
        // qFatal aborts the whole test run, because no test can go on without the database.
        if (!session.database().open(data.folder().databasePath()))
            qFatal("the test database did not open");
        session.setYears({"2004", "2005"});
    }

    void store(const QList<ImportIssue>& issues) { writeImportIssues(session.database(), issues); }

    // Prints the report to a PDF file of the folder; true when the whole report was printed.
    bool print(const QString& path, ReportCancel& cancel) {
        PdfFileTarget target(path);
        PrintSurface surface(target);
        return printImportErrorReport(session, surface, kDeclaration, cancel);
    }
    // Prints with a fresh ReportCancel that is never raised.
    bool print(const QString& path) {
        ReportCancel cancel;
        return print(path, cancel);
    }
};

} // namespace

using test::columnOf;
using test::indexOfLine;
using test::linesOf;

class TestImportErrorReport : public QObject {
    Q_OBJECT

private slots:
    void reportReadsAsTheListOverTwoPages() {
        ReportSession report;
        report.store(twoPagesOfIssues());
        QTemporaryDir dir;
        const QString path = dir.filePath("Erros.pdf");

        QVERIFY(report.print(path));

        // A successful print asks no question at all.
        QCOMPARE(report.prompter.asked().size(), 0);
        const QStringList pages = test::pdfPages(path);
        // Sixteen rows take exactly two pages, so the paging is tested at its boundary.
        QCOMPARE(pages.size(), 2);
        // The seven header lines, 0 to 6, repeat on every page, and only the page number changes.
        for (int page = 1; page <= 2; ++page) {
            const QStringList lines = linesOf(pages.at(page - 1));
            QVERIFY(QRegularExpression("^TRAMONDIA +ZELVANORA$").match(lines.at(0)).hasMatch());
            QCOMPARE(lines.at(1), QString("PESSOA JURÍDICA - DECLARAÇÕES SIMPLIFICADAS VORA 2005"));
            QCOMPARE(lines.at(2), QString("CNPJ: 11.222.333/0001-81"));
            // The company name is cut at 54 characters.
            QCOMPARE(lines.at(3),
                     QString("Nome Empresarial: COMERCIO DE PRODUTOS ALIMENTICIOS E BEBIDAS DO NORTE E"));
            QVERIFY(QRegularExpression("^Ano-calendário: +2004$").match(lines.at(4)).hasMatch());
            QCOMPARE(lines.at(5), QString("Tipo: Retificadora"));
            QVERIFY2(QRegularExpression(
                         QString("^RELAÇÃO DE ERROS DA IMPORTAÇÃO DO VORA 2005 +Página %1$").arg(page))
                         .match(lines.at(6))
                         .hasMatch(),
                     qPrintable(lines.at(6)));
        }
        // The legend and the count of errors (kind 2 only) on the first page alone.
        const QStringList first = linesOf(pages.at(0));
        QCOMPARE(first.at(7), QString("ERRO = IMPEDE a importação da declaração."));
        // Only kind "2" is counted: 2 (header, R02) + 12 partners = 14. The kind "3" row prints as
        // "Erro" but is not counted.
        QCOMPARE(first.at(8), QString("ERROS = 14"));
        const QStringList second = linesOf(pages.at(1));
        QVERIFY(!pages.at(1).contains("IMPEDE"));
        QVERIFY(!pages.at(1).contains("ERROS ="));
        QVERIFY(second.at(7).startsWith("Registro "));

        // A block: the record and its sheet, the field when there is one, the kind and the message.
        const qsizetype revenue = indexOfLine(first, "Registro 00004");
        QCOMPARE(first.mid(revenue, 3),
                 (QStringList{"Registro 00004 - Ficha 04A - Receita Bruta", "Receita bruta do mês - Campo 07",
                              "Erro - Mês do registro fora do período da declaração."}));
        QCOMPARE(first.at(revenue + 5), QString("Aviso - Valor negativo informado."));
        // A message of the whole record has no field line; a long one is wrapped at 70 characters.
        const qsizetype registration = indexOfLine(first, "Registro 00003");
        // Field 0 means no field line, so the message follows the record line directly and wraps
        // onto a third line.
        QCOMPARE(first.mid(registration, 3),
                 (QStringList{"Registro 00003 - Ficha 02 - Dados Cadastrais",
                              "Erro - O valor informado para o mês excede o limite de receita bruta da",
                              "declaração, confira o valor informado no registro."}));
        const QList<test::PdfWord> words = test::pdfWords(path);
        // Columns in the text grid: the header starts at 7, record lines at 9, and the message at
        // 17. Its wrapped continuation also starts at 17, so the "Erro - " label sits to the left
        // of the text.
        QCOMPARE(columnOf(words, "TRAMONDIA"), 7.0);
        QCOMPARE(columnOf(words, "Registro"), 9.0);
        QCOMPARE(columnOf(words, "O"), 17.0);
        QCOMPARE(columnOf(words, "declaração,"), 17.0);

        // Every row once, by sheet: 02, 04, 06 and then the header's "RA".
        const QString both = pages.join('\n');
        QCOMPARE(both.count("CPF do sócio ou titular inválido."), 12);
        QVERIFY(pages.at(1).contains("Registro 00017"));
        QVERIFY(both.indexOf("Registro 00003") < both.indexOf("Registro 00004"));
        QVERIFY(both.indexOf("Registro 00005") < both.indexOf("Registro 00006"));
        QVERIFY(both.indexOf("Registro 00017") < both.indexOf("Registro 00001 - Header da Declaração"));
    }

    void kindsAreNamed_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        // Kinds 2 and 3 print as "Erro"; kinds 1, 4 and 5 print as "Aviso".
        QTest::newRow("1") << "1"
                           << "Aviso";
        QTest::newRow("2") << "2"
                           << "Erro";
        QTest::newRow("3") << "3"
                           << "Erro";
        QTest::newRow("4") << "4"
                           << "Aviso";
        QTest::newRow("5") << "5"
                           << "Aviso";
    }
    void kindsAreNamed() {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        ReportSession report;
        report.store({issue(12, "R06", "Ficha 06 - Sócios e Dirigentes", 3, kind, "CPF do sócio inválido.",
                            "CPF do sócio")});
        QTemporaryDir dir;
        const QString path = dir.filePath("Erros.pdf");

        QVERIFY(report.print(path));

        const QStringList lines = linesOf(test::pdfPages(path).constFirst());
        QCOMPARE(lines.at(indexOfLine(lines, "Registro 00012") + 2), name + " - CPF do sócio inválido.");
        QCOMPARE(lines.at(8), QString("ERROS = %1").arg(kind == "2" ? 1 : 0));
    }

    void withoutRowsTellsSoAndKeepsNoFile() {
        ReportSession report;
        QTemporaryDir dir;
        const QString path = dir.filePath("Erros.pdf");

        // With no stored rows, print returns false after one informational question, code
        // "000110", and no PDF is written.
        QVERIFY(!report.print(path));

        QCOMPARE(report.prompter.askedCodes(), QStringList{"000110"});
        QCOMPARE(report.prompter.asked().constFirst().style.icon, Icon::Information);
        QVERIFY(!QFile::exists(path));
    }

    void fileThatCannotBeWrittenIsShownAndKeepsNothing() {
        ReportSession report;
        report.store(twoPagesOfIssues());
        QTemporaryDir dir;

        // The subfolder does not exist, so the target cannot open the file. One message names the
        // file, and the temporary folder must stay empty.
        QVERIFY(!report.print(dir.filePath("sem-pasta/Erros.pdf")));

        QCOMPARE(report.prompter.asked().size(), 1);
        QCOMPARE(report.prompter.asked().constFirst().text,
                 QString("A pasta do arquivo Erros.pdf não foi encontrada."));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // A read of the rows cut short is told by its cause and prints nothing: never a report with
    // fewer rows than the list holds.
    void interruptedReadIsToldAndPrintsNothing() {
        ReportSession report;
        report.store(twoPagesOfIssues());
        int failures = 0;
        bool printed = false;
        // Each attempt arms an interruption with a step count that grows by roughly a tenth: 1, 2,
        // …, 10, 12, 14, and so on. This continues until a print completes, with 100000 as the
        // cap.
        for (int steps = 1; !printed && steps < 100000; steps += 1 + steps / 10) {
            QTemporaryDir dir;
            const QString path = dir.filePath("Erros.pdf");
            // Each attempt starts with no recorded questions, so the check below sees only this
            // attempt's message.
            report.prompter.clear();
            test::StoreInterruption interruption(report.session.database(), steps);
            printed = report.print(path);
            // A completed print must hold all twelve partner rows, never a partial list.
            if (printed) {
                QCOMPARE(test::pdfPages(path).join('\n').count("CPF do sócio ou titular inválido."), 12);
                break;
            }
            ++failures;
            // Each interrupted attempt must show only "990057" and leave no file in its own
            // temporary folder.
            QCOMPARE(report.prompter.askedCodes(), QStringList{"990057"});
            QVERIFY(!QFile::exists(path));
        }
        QVERIFY(printed);
        // More than three failures shows that the interruptions really cut the read before a print
        // finally got through.
        QVERIFY(failures > 3);
    }

    void cancelStopsTheReportAndKeepsNothing() {
        ReportSession report;
        report.store(twoPagesOfIssues());
        QTemporaryDir dir;
        const QString path = dir.filePath("Erros.pdf");
        PdfFileTarget target(path);
        PrintSurface surface(target);
        ReportCancel cancel;
        int rowsPrinted = 0;
        // Cancelar, as the printing-progress window takes it while the report lets events run.
        QTimer cancelling;
        // The zero-interval timer fires whenever printing lets events run, and the counter goes up
        // on each timeout. On the sixth timeout it both raises the cancel and abandons the
        // surface.
        connect(&cancelling, &QTimer::timeout, [&] {
            if (++rowsPrinted == 6) {
                cancel.raise();
                surface.abandon();
            }
        });
        cancelling.start(0);

        // A cancelled print returns false, asks nothing, leaves the surface abandoned and keeps no
        // file in the folder.
        QVERIFY(!printImportErrorReport(report.session, surface, kDeclaration, cancel));

        QVERIFY(surface.isAbandoned());
        QCOMPARE(report.prompter.asked().size(), 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
};

VORA_TEST_MAIN(TestImportErrorReport)
#include "tst_ImportErrorReport.moc"
