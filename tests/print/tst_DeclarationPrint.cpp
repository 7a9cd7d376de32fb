/*
 * Tests printing of declarations to PDF. FilledDeclaration fills the golden delivery fixture on
 * every sheet and sends a PrintRequest through DeclarationPrinter onto a PdfFileTarget. The pages
 * are then read back as laid-out text with the poppler helpers, so every check is made on printed
 * lines. Cases cover the cover page and page numbering, monthly and annual sheets, and list sheets
 * with totals and page breaks. Others cover number masks, name wrapping, sheets or folders printed
 * alone, and one job per declaration. The last ones cover cancelling, interrupted reads,
 * unwritable files and the command-line print command.
 */
#include "../delivery/GoldenDeclarations.h"
#include "CliRun.h"
#include "ExitStatus.h"
#include "PdfReading.h"
#include "StoreFaults.h"
#include "TestMain.h"
#include "print/DeclarationPrinting.h"
#include "print/PdfFileTarget.h"
#include "print/PrintSurface.h"
#include "print/ReportCancel.h"
#include "print/WordWrap.h"
#include "shell/Prompter.h"
#include "store/SheetTables.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace vora;

// Registered so that PrintMode can be a QTest data column.
Q_DECLARE_METATYPE(vora::PrintMode)
using test::indexOfLine;
using test::linesOf;
using test::pdfPages;

namespace {

// The start of the header line that every numbered page of the fixture's declaration carries.
const QString kCnpjLine = QStringLiteral("CNPJ 12.345.678/0001-95 Declaração Simplificada PJ - Simples");

// Every job on the target goes to a PDF file of its own: job-1.pdf, job-2.pdf...
class JobPerFileTarget : public PrintTarget {
public:
    // Each open() starts a new job: it makes a PdfFileTarget for job-N.pdf and drops the previous
    // one. checkOutput, deliver and abort go to the current target, so they are only valid after a
    // first open().
    explicit JobPerFileTarget(const QString& folder)
        : folder_(folder) {}

    QPagedPaintDevice& open() override {
        ++jobs_;
        current_ = std::make_unique<PdfFileTarget>(pathOf(jobs_));
        return current_->open();
    }
    void checkOutput() override { current_->checkOutput(); }
    void deliver(QPainter& painter) override { current_->deliver(painter); }
    void abort(QPainter& painter) override { current_->abort(painter); }

    QString pathOf(int job) const { return folder_ + QStringLiteral("/job-%1.pdf").arg(job); }
    int jobs() const { return jobs_; }

private:
    QString folder_;
    // Counts open() calls, so the first job is 1 and jobs() equals the number of files started.
    int jobs_ = 0;
    std::unique_ptr<PdfFileTarget> current_;
};

// The declaration of the golden file filled on every sheet (assets abroad, Refis, IPI, ICMS),
// with the given DECLARACAO columns over its own.
struct FilledDeclaration : test::DeliveryFixture {
    // The four indicators that open the optional sheets are set first; QVariantMap::insert(map)
    // overwrites them with any equal key in `more`.
    explicit FilledDeclaration(const QVariantMap& more = {})
        : DeliveryFixture(columns(more)) {
        test::golden::fillEverySheet(*this);
    }

    static QVariantMap columns(const QVariantMap& more) {
        QVariantMap all{{"In_AtivosExterior", "1"}, {"In_Refis", "1"}, {"In_IPI", "1"}, {"In_ICMS", "1"}};
        all.insert(more);
        return all;
    }

    // Prints a request on a PDF file and gives its pages' text.
    QStringList print(const PrintRequest& request, std::function<void()> letEventsRun = {}) {
        // Every print writes to the same path, so a later call replaces an earlier file; when no
        // file exists an empty list is returned, because pdfPages would stop the whole test run on
        // a missing file.
        PdfFileTarget target(pdfPath());
        PrintSurface surface(target);
        DeclarationPrinter(session, cancel, std::move(letEventsRun)).print(request, surface);
        return QFile::exists(pdfPath()) ? pdfPages(pdfPath()) : QStringList();
    }

    // PrintRequest fields here are, in order: the mode, the declaration keys, the chosen folders
    // and the sheet code.
    QStringList printWhole() { return print({PrintMode::WholeDeclarations, {key}, {}, {}}); }
    QStringList printSheet(const QString& code) { return print({PrintMode::CurrentSheet, {key}, {}, code}); }
    QStringList printFolder(const QString& folder) {
        return print({PrintMode::ChosenFolders, {key}, {folder}, {}});
    }

    QString pdfPath() const { return output.filePath("declaracao.pdf"); }

    QTemporaryDir output;
    ReportCancel cancel;
};

// The pages whose title line (under the page header) is the sheet's printed title.
QList<int> pagesOfSheet(const QStringList& pages, const QString& title) {
    // A title anywhere on the page counts, not only on its second line.
    QList<int> found;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (indexOfLine(linesOf(pages.at(i)), title) >= 0)
            found.append(int(i));
    }
    return found;
}

// The lines of a page with every run of blanks inside them made one, for texts printed at two
// places of one line.
QStringList simplifiedLines(const QString& page) {
    // Lines are trimmed and each inner run of blanks becomes one space, e.g. "Total   Valor"
    // becomes "Total Valor".
    QStringList lines = linesOf(page);
    for (QString& line : lines)
        line = line.simplified();
    return lines;
}

// The first non-blank line, which is the page header; empty for a blank page.
QString pageLine(const QString& page) {
    const QStringList lines = linesOf(page);
    return lines.isEmpty() ? QString() : lines.constFirst();
}

} // namespace

class TestDeclarationPrint : public QObject {
    Q_OBJECT

private slots:
    void wholeDeclarationOpensWithTheCoverAndNumbersTheLaterPages() {
        FilledDeclaration d;
        const QStringList pages = d.printWhole();
        QVERIFY(!pages.isEmpty());

        // The cover page starts with headings, sheet 01 and then sheet 02 on the same page, and
        // carries no page number.
        const QStringList first = simplifiedLines(pages.at(0));
        QVERIFY(first.at(0).startsWith("TRAMONDIA"));
        QVERIFY(first.at(0).endsWith("DECLARAÇÃO SIMPLIFICADA DA"));
        QVERIFY(first.at(1).startsWith("ZELVANORA"));
        QCOMPARE(first.at(2), QString("VORA 2005 - SIMPLES"));
        QCOMPARE(first.at(3), QString("Ficha 01 - Dados Iniciais"));
        QVERIFY(indexOfLine(first, "Ficha 02 - Dados Cadastrais") > 3);
        QVERIFY(indexOfLine(first, "Nome Empresarial: ALFA COMERCIO LTDA") > 0);
        QVERIFY(!pages.at(0).contains("Pag."));

        // Sheet 03 starts page 2; every later page carries its number.
        QVERIFY(pageLine(pages.at(1)).startsWith(kCnpjLine + " Ano-Calendário:2004"));
        QVERIFY(pageLine(pages.at(1)).endsWith("VORA 2005 Pag. 2"));
        QCOMPARE(linesOf(pages.at(1)).at(1),
                 QString("Ficha 03 - Dados do Representante e do Responsável pela "
                         "Pessoa Jurídica"));
        for (qsizetype page = 1; page < pages.size(); ++page)
            QVERIFY2(pageLine(pages.at(page)).endsWith(QStringLiteral("Pag. %1").arg(page + 1)),
                     qPrintable(pageLine(pages.at(page))));

        // 01-03, twelve months of 04A and of 10, and one page for each of 05 to 09.
        QCOMPARE(pages.size(), 2 + 12 + 5 + 12);
        QCOMPARE(pagesOfSheet(pages, "Ficha 10 - Refis").size(), 12);
        QCOMPARE(pagesOfSheet(pages, "Ficha 07 - Informações Gerais").size(), 1);
    }

    void monthlySheetHasOnePagePerMonthOfThePeriod_data() {
        QTest::addColumn<QVariantMap>("columns");
        QTest::addColumn<QStringList>("months");
        QTest::newRow("the whole year")
            << QVariantMap{}
            << QStringList{"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                           "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
        // The month flags "111111000000" mark January to June, so sheet 04A prints six pages.
        QTest::newRow("a special situation up to June")
            << QVariantMap{{"In_SituacaoDeclaracao", "1"},
                           {"In_Evento", "1"},
                           {"Da_Evento", "30062005"},
                           {"Da_PeriodoFinal", "3006"},
                           {"In_MesesPeriodo", "111111000000"},
                           {"Nu_MesesPeriodo", 6},
                           {"Nu_UltMesPeriodo", 6}}
            << QStringList{"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho"};
        // The flags "000111111111" start in April, giving nine pages from April to December.
        QTest::newRow("from April (a company started in the year)")
            << QVariantMap{{"Da_PeriodoInicial", "0104"},
                           {"In_MesesPeriodo", "000111111111"},
                           {"Nu_MesesPeriodo", 9},
                           {"Nu_PriMesPeriodo", 4}}
            << QStringList{"Abril",    "Maio",    "Junho",    "Julho",   "Agosto",
                           "Setembro", "Outubro", "Novembro", "Dezembro"};
    }

    // Page i must carry page number i + 1, and its "Discriminação" heading must end with the i-th
    // month of the period.
    void monthlySheetHasOnePagePerMonthOfThePeriod() {
        QFETCH(QVariantMap, columns);
        QFETCH(QStringList, months);
        FilledDeclaration d(columns);
        const QStringList pages = d.printSheet("04A");
        QCOMPARE(pages.size(), months.size());
        for (qsizetype i = 0; i < pages.size(); ++i) {
            const QStringList lines = linesOf(pages.at(i));
            QVERIFY(lines.at(0).endsWith(QStringLiteral("Pag. %1").arg(i + 1)));
            QCOMPARE(lines.at(1), QString("Ficha 04A - Demonstração das Receitas e do Simples a Pagar"));
            const qsizetype heading = indexOfLine(lines, "Discriminação");
            QVERIFY(heading > 0);
            QVERIFY2(lines.at(heading).endsWith(months.at(i)), qPrintable(lines.at(heading)));
        }
    }

    void simplesSheetShowsTheIndicatorsOfEachMonth() {
        FilledDeclaration d;
        // Only month 3 changes, so page index 2 shows IPI NÃO and ICMS SIM while every other page
        // keeps the fixture's indicators.
        d.database().execute("UPDATE APURACAO_SIMPLES_04A SET In_IPI = '0', In_ICMS = '1' "
                             "WHERE In_Declaracao = ? AND In_Mes = 3",
                             {d.key});
        const QStringList pages = d.printSheet("04A");
        QCOMPARE(pages.size(), 12);
        for (qsizetype i = 0; i < pages.size(); ++i) {
            const QStringList lines = linesOf(pages.at(i));
            const QString expected =
                i == 2 ? "Contribuinte do IPI: NÃO    Contribuinte do ICMS: SIM    Contribuinte do ISS: NÃO"
                       : "Contribuinte do IPI: SIM    Contribuinte do ICMS: NÃO    Contribuinte do ISS: NÃO";
            // The indicator line is the first line after the "Discriminação" heading.
            QCOMPARE(lines.at(indexOfLine(lines, "Discriminação") + 1), expected);
        }
        // Sheet 10 is monthly too, without indicators.
        QVERIFY(!d.printSheet("10").join('\f').contains("Contribuinte do IPI"));
    }

    void gridLinesShowTheirValuesOfThePeriod() {
        FilledDeclaration d;
        const QStringList pages = d.printSheet("04A");
        QCOMPARE(pages.size(), 12);
        // March: item 01 as typed, item 04 accumulated by the computation over January to March.
        const QStringList march = simplifiedLines(pages.at(2));
        QVERIFY(march.contains("01.Receita Bruta no Mês Decorrente da Prestação de Serviços 10.003,00"));
        QVERIFY(march.contains("04.Receita Bruta Acumulada Decorrente da Prestação de Serviços 30.006,00"));
        // A line without a value ends with its caption.
        QVERIFY(march.contains("20.Débito Compensado (Ficha 08)"));
        // The annual sheet: one page headed "Valor", its lines with the typed amounts.
        const QStringList yearly = linesOf(d.printSheet("07").value(0));
        QVERIFY(yearly.at(indexOfLine(yearly, "Discriminação")).endsWith("Valor"));
        // Exactly one line on the annual sheet ends with the amount after a blank.
        QVERIFY(yearly.filter(QRegularExpression("\\s10\\.002,50$")).size() == 1);
    }

    void emptyListSheetPrintsItsBlankForm_data() {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("form");
        QTest::newRow("05") << "05"
                            << "PJ_BENS_EXTERIOR"
                            << QStringList{"001. Tipo de Ativo:", "País:", "Discriminação:",
                                           "Valor em __/__/____ (R$):", "Valor em __/__/____ (R$):"};
        QTest::newRow("06") << "06"
                            << "DIRIGENTES_SOCIOS_TITULAR"
                            << QStringList{"001. CPF:",
                                           "Nome:",
                                           "Percentual s/ o Capital Social:",
                                           "Rendimentos Isentos:",
                                           "Rendimentos Tributáveis:",
                                           "Imposto de Renda Retido na Fonte:"};
        QTest::newRow("08") << "08"
                            << "COMPENSACOES"
                            << QStringList{"001. Mês:",
                                           "Valor Compensado do Débito:",
                                           "Formalização do Pedido:",
                                           "Número da Tarvo ou Processo:",
                                           "Medida Judicial:",
                                           "Vara:",
                                           "Município:",
                                           "UF:"};
        QTest::newRow("09") << "09"
                            << "EXIGIBILIDADE_SUSPENSA"
                            << QStringList{"001. Mês:",
                                           "Valor Suspenso do Débito:",
                                           "Motivo da Suspensão:",
                                           "Com Depósito:",
                                           "Número do Processo:",
                                           "Vara:",
                                           "Município:",
                                           "UF:"};
    }

    void emptyListSheetPrintsItsBlankForm() {
        QFETCH(QString, sheet);
        QFETCH(QString, table);
        QFETCH(QStringList, form);
        FilledDeclaration d;
        // Deleting the declaration's rows leaves the sheet empty; its single page must hold, after
        // the header and the title, only the captions of one blank row and no total.
        d.database().execute(QStringLiteral("DELETE FROM %1 WHERE In_Declaracao = ?").arg(table), {d.key});
        const QStringList pages = d.printSheet(sheet);
        QCOMPARE(pages.size(), 1);
        const QStringList lines = linesOf(pages.at(0));
        QCOMPARE(lines.mid(2), form);
        QVERIFY(!pages.at(0).contains("Total"));
    }

    void listSheetsPrintTheirRowsInOrderWithTotals() {
        FilledDeclaration d;
        const QStringList partners = linesOf(d.printSheet("06").value(0));
        QCOMPARE(partners.at(2), QString("001. CPF: 987.654.321-00"));
        QCOMPARE(partners.at(3), QString("Nome: ANA LIMA"));
        QVERIFY(partners.at(5).startsWith("Rendimentos Isentos") && partners.at(5).endsWith("12.000,00"));
        QCOMPARE(partners.at(8), QString("002. CPF: 111.444.777-35"));
        QVERIFY(partners.constLast().startsWith("Total Rendimentos"));
        QVERIFY(partners.constLast().endsWith("21.200,00"));

        const QStringList assets = simplifiedLines(d.printSheet("05").value(0));
        // Each asset row takes five lines; the total line prints both columns' totals on one line.
        QCOMPARE(assets.mid(2, 5),
                 QStringList({"001. Tipo de Ativo: 0101 - Terreno", "País: Estados Unidos",
                              "Discriminação: APARTAMENTO EM MIAMI", "Valor em 31/12/2003 (R$): 150.000,00",
                              "Valor em 31/12/2004 (R$): 155.000,50"}));
        QCOMPARE(assets.constLast(),
                 QString("Total Valor em 31/12/2003 150.000,00 Total Valor em 31/12/2004 155.000,50"));

        const QStringList compensations = linesOf(d.printSheet("08").value(0));
        // Sheet 08 places two fields on one line, so each check looks at the start and the end of
        // the line.
        QVERIFY(compensations.at(2).startsWith("001. Mês: Março"));
        QVERIFY(compensations.at(2).endsWith("Valor Compensado: 150,00"));
        QVERIFY(compensations.at(3).endsWith("Número do Processo: 10880.123456/2004-74"));

        const QStringList suspensions = linesOf(d.printSheet("09").value(0));
        QVERIFY(suspensions.at(2).endsWith("Valor Suspenso do Débito: 75,50"));
        QVERIFY(suspensions.at(4).startsWith("Com Depósito: SIM"));
        QVERIFY(suspensions.at(4).endsWith("Número do Processo: 200461000012345"));
        QVERIFY(suspensions.constLast().endsWith("75,50"));
    }

    void longListContinuesOnANewPage_data() {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("firstOfPage2");
        QTest::newRow("05 after more than 50 lines")
            << "05"
            << "INSERT INTO PJ_BENS_EXTERIOR (In_Declaracao, Nu_Ordem, Co_Tipo_Bem, No_PAIS, No_Descricao, "
               "Va_AnoAnterior, Va_AnoCalendario) VALUES (?, ?, '0101', 'Chile', 'CASA', 1, 2)"
            << "010. Tipo de Ativo:";
        QTest::newRow("06 from 50 lines on")
            << "06"
            << "INSERT INTO DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, N, Nu_CPF, No_PF, Va_Lucro) "
               "VALUES (?, ?, '98765432100', 'ANA', 1)"
            << "009. CPF:";
        QTest::newRow("08 after more than 40 lines")
            << "08"
            << "INSERT INTO COMPENSACOES (In_Declaracao, N, In_Mes, Va_Compensado_Debito, In_Tipo_Processo, "
               "Nu_Processo) VALUES (?, ?, '01', 1, '2', '1')"
            << "012. Mês:";
        QTest::newRow("09 after more than 40 lines")
            << "09"
            << "INSERT INTO EXIGIBILIDADE_SUSPENSA (In_Declaracao, N, In_Mes, Va_Suspenso_Debito, "
               "In_Motivo_Suspensao, Nu_Processo) VALUES (?, ?, '01', 1, '1', '1')"
            << "012. Mês:";
    }

    void longListContinuesOnANewPage() {
        QFETCH(QString, sheet);
        QFETCH(QString, insert);
        QFETCH(QString, firstOfPage2);
        FilledDeclaration d;
        // The table is looked up from the sheet code, so rows go where the printer reads them.
        const QString table = SheetTables::tableOf(sheet);
        d.database().execute(QStringLiteral("DELETE FROM %1 WHERE In_Declaracao = ?").arg(table), {d.key});
        constexpr int kRows = 14;
        // Fourteen rows numbered 1 to 14 overflow one page; the data column gives the first row of
        // page 2, for example 010 for sheet 05 and 012 for sheets 08 and 09.
        for (int row = 1; row <= kRows; ++row)
            d.database().execute(insert, {d.key, row});
        const QStringList pages = d.printSheet(sheet);
        QCOMPARE(pages.size(), 2);
        const QStringList second = linesOf(pages.at(1));
        QVERIFY(second.at(0).endsWith("Pag. 2"));
        QVERIFY2(second.at(2).startsWith(firstOfPage2), qPrintable(second.at(2)));
        QVERIFY(second.constLast().startsWith("Total"));
        // Every row printed once, in order.
        const QString all = pages.join('\n');
        for (int row = 1; row <= kRows; ++row)
            QCOMPARE(all.count(QStringLiteral("%1. ").arg(row, 3, 10, QChar('0'))), 1);
    }

    void processNumberIsMaskedByItsLength_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("printed");
        // For type 1, the mask follows the length: 15 characters print as ".../20-04", 17 as
        // ".../2004-74", and 16 characters print no process number at all. Type 3 has a mask of
        // its own, and any other type prints the number as stored.
        QTest::newRow("type 1, 15 characters") << "1"
                                               << "108801234562004"
                                               << "Número do Processo: 10880.123456/20-04";
        QTest::newRow("type 1, 17 characters") << "1"
                                               << "10880123456200474"
                                               << "Número do Processo: 10880.123456/2004-74";
        QTest::newRow("type 1, 16 characters") << "1"
                                               << "1088012345620047"
                                               << "";
        QTest::newRow("type 3") << "3"
                                << "123456789012345678901234"
                                << "Número da Tarvo: 12345.67890.123456.7.8.90-1234";
        QTest::newRow("another type, as stored") << "2"
                                                 << "ABC-77"
                                                 << "Número do Processo: ABC-77";
    }

    void processNumberIsMaskedByItsLength() {
        QFETCH(QString, type);
        QFETCH(QString, number);
        QFETCH(QString, printed);
        FilledDeclaration d;
        d.database().execute(
            "UPDATE COMPENSACOES SET In_Tipo_Processo = ?, Nu_Processo = ? WHERE In_Declaracao = ?",
            {type, number, d.key});
        const QStringList lines = linesOf(d.printSheet("08").value(0));
        const qsizetype request = indexOfLine(lines, "Formalização do Pedido:");
        QVERIFY(request > 0);
        // An empty expected text means the label itself must be missing from the line.
        if (printed.isEmpty())
            QVERIFY2(!lines.at(request).contains("Processo:"), qPrintable(lines.at(request)));
        else
            QVERIFY2(lines.at(request).endsWith(printed), qPrintable(lines.at(request)));
    }

    void companyNameWrapsOrIsRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("printed");
        // The first row's name breaks after its last blank that fits, " E", and the rest follows
        // on the next line. The second has an 85-character word: kWordTooLong is printed in place
        // of the name, and nothing of it spills onto the following caption's line.
        const QString words =
            QStringLiteral("COMERCIO DE PRODUTOS ALIMENTICIOS BEBIDAS E MATERIAIS DE CONSTRUCAO DO NORTE");
        QTest::newRow("wrapped at the last blank")
            << words + " E NORDESTE LTDA"
            << QStringList{"Nome Empresarial: " + words + " E", "NORDESTE LTDA"};
        QTest::newRow("a word longer than the line")
            << QString(85, 'X') + " LTDA"
            << QStringList{"Nome Empresarial: " + kWordTooLong, "Código da Natureza Jurídica:"};
    }

    void companyNameWrapsOrIsRefused() {
        QFETCH(QString, name);
        QFETCH(QStringList, printed);
        FilledDeclaration d;
        d.database().execute("UPDATE DECLARACAO SET No_Nome_Empresarial = ? WHERE In_Declaracao = ?",
                             {name, d.key});
        const QStringList lines = simplifiedLines(d.printSheet("02").value(0));
        const qsizetype at = indexOfLine(lines, "Nome Empresarial:");
        QCOMPARE(lines.mid(at, printed.size()), printed);
    }

    void sheetOrFolderPrintedAloneStartsAtPageOne_data() {
        QTest::addColumn<PrintMode>("mode");
        QTest::addColumn<QString>("sheetOrFolder");
        QTest::addColumn<QString>("title");
        QTest::newRow("sheet 02") << PrintMode::CurrentSheet << "02"
                                  << "Ficha 02 - Dados Cadastrais";
        QTest::newRow("sheet 01") << PrintMode::CurrentSheet << "01"
                                  << "Ficha 01 - Dados Iniciais";
        QTest::newRow("folder without sheet 01")
            << PrintMode::ChosenFolders << "Simples"
            << "Ficha 04A - Demonstração das Receitas e do Simples a Pagar";
    }

    void sheetOrFolderPrintedAloneStartsAtPageOne() {
        QFETCH(PrintMode, mode);
        QFETCH(QString, sheetOrFolder);
        QFETCH(QString, title);
        FilledDeclaration d;
        // A sheet or folder printed alone starts at page 1 with a numbered header and no cover
        // text.
        const QStringList pages =
            mode == PrintMode::CurrentSheet ? d.printSheet(sheetOrFolder) : d.printFolder(sheetOrFolder);
        QVERIFY(!pages.isEmpty());
        const QStringList lines = linesOf(pages.at(0));
        QVERIFY2(lines.at(0).endsWith("VORA 2005 Pag. 1"), qPrintable(lines.at(0)));
        QCOMPARE(lines.at(1), title);
        QVERIFY(!pages.at(0).contains("TRAMONDIA"));
    }

    void folderWithSheet01OpensWithTheCover() {
        FilledDeclaration d;
        // The folder holding sheet 01 opens with the unnumbered cover, and its second page is
        // numbered 2; sheets of other folders are left out.
        const QStringList pages = d.printFolder("cadastro");
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages.at(0).contains("TRAMONDIA"));
        QVERIFY(!pages.at(0).contains("Pag."));
        QVERIFY(pageLine(pages.at(1)).endsWith("Pag. 2"));
        QVERIFY(!pages.join('\f').contains("Ficha 04A"));
    }

    void everyDeclarationIsAJobOfItsOwnNumberedFromOne() {
        FilledDeclaration d;
        // A second declaration with another CNPJ; printing both yields one job per declaration,
        // and each job numbers its own pages from 1.
        const int second =
            d.data.insertDeclaration(test::DeliveryFixture::registration({{"Nu_CNPJ", "11222333000181"}}));
        QTemporaryDir output;
        JobPerFileTarget target(output.path());
        PrintSurface surface(target);
        DeclarationPrinter(d.session, d.cancel)
            .print({PrintMode::ChosenFolders, {d.key, second}, {"Cadastro"}, {}}, surface);
        QCOMPARE(target.jobs(), 2);
        const QStringList first = pdfPages(target.pathOf(1));
        const QStringList other = pdfPages(target.pathOf(2));
        QCOMPARE(first.size(), 2);
        QCOMPARE(other.size(), 2);
        QVERIFY(pageLine(other.at(1)).startsWith("CNPJ 11.222.333/0001-81"));
        QVERIFY(pageLine(other.at(1)).endsWith("Pag. 2"));
        // Printing left the context of the last declaration printed.
        QCOMPARE(d.session.declaration().current().key, second);
    }

    void cancelAbandonsTheJob() {
        FilledDeclaration d;
        int entries = 0;
        // The printer calls this hook as it goes; on the sixth call cancel is raised, and the job
        // must leave no file and ask no question.
        const QStringList pages = d.print({PrintMode::WholeDeclarations, {d.key}, {}, {}}, [&] {
            if (++entries == 6)
                d.cancel.raise();
        });
        QVERIFY(pages.isEmpty());
        QVERIFY(!QFile::exists(d.pdfPath()));
        QVERIFY(d.prompter.asked().isEmpty());
    }

    void readCutShortIsToldAndNeverPrintsAShorterList() {
        FilledDeclaration d;
        int struck = 0;
        // Interrupting after 1, 10, 19 ... 397 store steps gives 45 runs; the inner block destroys
        // the interruption before the checks, so the next run starts without it.
        for (int steps = 1; steps <= 400; steps += 9) {
            d.prompter.clear();
            QFile::remove(d.pdfPath());
            QStringList pages;
            bool interrupted = false;
            {
                test::StoreInterruption interruption(d.database(), steps);
                pages = d.printSheet("06");
                interrupted = interruption.struck();
            }
            const QString text = pages.join('\f');
            if (!interrupted) {
                QVERIFY(d.prompter.asked().isEmpty());
                QVERIFY(text.contains("Total Rendimentos"));
                continue;
            }
            ++struck;
            // An interrupted read gives exactly one message, with code 990057, and neither the
            // total nor a first row reaches the page.
            QCOMPARE(d.prompter.askedCodes(), QStringList{"990057"});
            QVERIFY2(!text.contains("Total Rendimentos"), qPrintable(QString::number(steps)));
            QVERIFY2(!simplifiedLines(text).contains("001. CPF:"), qPrintable(QString::number(steps)));
        }
        QVERIFY(struck > 0);
    }

    void fileThatCannotBeWrittenIsToldAndLeavesNothing() {
        FilledDeclaration d;
        // The folder "sem-pasta" does not exist; the printer must warn once and must not create
        // it.
        PdfFileTarget target(d.output.filePath("sem-pasta/declaracao.pdf"));
        PrintSurface surface(target);
        DeclarationPrinter(d.session, d.cancel)
            .print({PrintMode::WholeDeclarations, {d.key}, {}, {}}, surface);
        QCOMPARE(d.prompter.asked().size(), 1);
        QCOMPARE(d.prompter.asked().constFirst().title, QString("Atenção!"));
        QCOMPARE(d.prompter.asked().constFirst().text,
                 QString("A pasta do arquivo declaracao.pdf não foi encontrada."));
        QVERIFY(!QFile::exists(d.output.filePath("sem-pasta")));
    }

    void commandLinePrintsToAPdfFile_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("pageCount");
        // A sheet or folder the declaration lacks fails with no file and a message on standard
        // error; passing both --sheet and --folder is a usage error.
        QTest::newRow("whole declaration") << QStringList{} << int(cli::Success) << 31;
        QTest::newRow("one sheet") << QStringList{"--sheet", "06"} << int(cli::Success) << 1;
        QTest::newRow("one folder") << QStringList{"--folder", "Simples"} << int(cli::Success) << 12;
        QTest::newRow("a sheet the declaration lacks")
            << QStringList{"--sheet", "04B"} << int(cli::Failed) << 0;
        QTest::newRow("a folder the declaration lacks")
            << QStringList{"--folder", "Outras"} << int(cli::Failed) << 0;
        QTest::newRow("sheet and folder")
            << QStringList{"--sheet", "06", "--folder", "Simples"} << int(cli::UsageError) << 0;
    }

    void commandLinePrintsToAPdfFile() {
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(int, pageCount);
        FilledDeclaration d;
        const test::CliRun run =
            test::runCli(d.data.folder().path(), QStringList{"print", QString::number(d.key)} + options +
                                                     QStringList{"--pdf", d.pdfPath()});
        QCOMPARE(run.status, status);
        QCOMPARE(QFile::exists(d.pdfPath()), pageCount > 0);
        if (pageCount > 0)
            QCOMPARE(test::pdfPageCount(d.pdfPath()), pageCount);
        else
            QVERIFY(!run.err.isEmpty());
    }

    void commandLineWithoutPdfIsAUsageError() {
        FilledDeclaration d;
        const test::CliRun run = test::runCli(d.data.folder().path(), {"print", QString::number(d.key)});
        // Without --pdf, the usage error's message must contain the command's usage text "print
        // DECL".
        QCOMPARE(run.status, int(cli::UsageError));
        QVERIFY(run.err.contains("print DECL"));
    }
};

VORA_TEST_MAIN(TestDeclarationPrint)
#include "tst_DeclarationPrint.moc"
