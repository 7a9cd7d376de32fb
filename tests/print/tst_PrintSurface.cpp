/*
 * Tests PrintSurface by drawing through a PdfFileTarget or a PrinterTarget and reading the PDF
 * back with test::pdfWords. Positions are checked in points: x is 18 + 6 × column and y is 18 + 12
 * × row. The same drawing is also made through a 600-dpi printer and compared with the PDF file
 * word by word. Other tests cover abandoning a job, which must leave any earlier file untouched,
 * and how a missing folder, a full disk or a refusing printer is reported as a PrintFailure. The
 * last data-driven test covers wrapWords.
 */
#include "PdfReading.h"
#include "StoreFaults.h"
#include "TestMain.h"
#include "print/PdfFileTarget.h"
#include "print/PrintFailure.h"
#include "print/PrintSurface.h"
#include "print/PrinterTarget.h"
#include "print/WordWrap.h"

#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace vora;

namespace {

// 18 points is a quarter inch at 72 points an inch.
constexpr double kMarginPoints = 18; // the quarter-inch margin of the PDF pages
// 6 points per column gives 12 columns an inch, and 12 points per row gives 6 rows an inch.
constexpr double kPointsPerColumn = 6;
constexpr double kPointsPerRow = 12;

// A fixture that cannot be written stops the run with qFatal, so no later comparison runs against
// a missing file.
void writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("could not write %s", qPrintable(path));
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to the
// empty "before" of the abandon test.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A few texts at known places, over two pages.
void drawSample(PrintSurface& surface) {
    // Opens the job that end() on the last line closes; the same calls are made on both targets in
    // the layout comparison test.
    surface.begin();
    surface.setFont(10);
    surface.setRow(3);
    surface.setColumn(7);
    surface.print(QStringLiteral("SETE"));
    surface.printLine(QStringLiteral(" FIM"));
    surface.setColumn(40);
    surface.setFont(11, true);
    surface.printLine(QStringLiteral("QUARENTA"));
    surface.rule(7, surface.width() - 7, 2);
    surface.newPage();
    surface.setFont(12);
    surface.setColumn(17);
    surface.printLine(QStringLiteral("SEGUNDA"));
    surface.end();
}

} // namespace

class TestPrintSurface : public QObject {
    Q_OBJECT

private slots:
    void textLandsAtItsColumnAndRow_data() {
        QTest::addColumn<qreal>("column");
        QTest::addColumn<qreal>("row");
        QTest::newRow("top-left corner") << 0.0 << 0.0;
        QTest::newRow("report margin") << 7.0 << 2.0;
        // Half rows are allowed: row 10.5 should land at y = 18 + 10.5 × 12 = 144 points.
        QTest::newRow("message column, half row") << 17.0 << 10.5;
        QTest::newRow("far right, low") << 80.0 << 60.0;
    }
    void textLandsAtItsColumnAndRow() {
        QFETCH(qreal, column);
        QFETCH(qreal, row);
        QTemporaryDir dir;
        const QString path = dir.filePath("pagina.pdf");
        PdfFileTarget target(path);
        PrintSurface surface(target);
        surface.begin();
        surface.setFont(10);
        surface.setColumn(column);
        surface.setRow(row);
        surface.print(QStringLiteral("X"));
        surface.end();

        const QList<test::PdfWord> words = test::pdfWords(path);
        QCOMPARE(words.size(), 1);
        QCOMPARE(words.constFirst().text, QString("X"));
        // For example column 7 gives x = 18 + 7 × 6 = 60 points, checked to within 0.5 points; y
        // is checked to within 1.5 points.
        QVERIFY2(qAbs(words.constFirst().x - (kMarginPoints + column * kPointsPerColumn)) < 0.5,
                 qPrintable(QString::number(words.constFirst().x)));
        QVERIFY2(qAbs(words.constFirst().y - (kMarginPoints + row * kPointsPerRow)) < 1.5,
                 qPrintable(QString::number(words.constFirst().y)));
    }

    void measuresInColumnsOfTheFixedPitchFace() {
        QTemporaryDir dir;
        PdfFileTarget target(dir.filePath("medida.pdf"));
        PrintSurface surface(target);
        surface.begin();
        // A4 less two quarter-inch margins: (210 - 12.7) mm at 12 columns an inch.
        QCOMPARE_LT(qAbs(surface.width() - 197.3 / 25.4 * 12), 0.05);
        surface.setFont(10);
        // With a fixed-pitch face, ten narrow letters and ten wide letters both measure 10 columns
        // at size 10.
        QCOMPARE_LT(qAbs(surface.textWidth(QStringLiteral("ABCDEFGHIJ")) - 10), 0.01);
        QCOMPARE_LT(qAbs(surface.textWidth(QStringLiteral("iiiiiWWWWW")) - 10), 0.01);
        surface.setFont(12, true);
        // At size 12, ten letters measure 12 columns: width grows with the point size, 10 × 12 /
        // 10.
        QCOMPARE_LT(qAbs(surface.textWidth(QStringLiteral("ABCDEFGHIJ")) - 12), 0.01);
        // Ends the job without delivering it, since nothing needs to be read back here.
        surface.abandon();
    }

    void endingALineGoesToColumnZeroOneLineLower() {
        QTemporaryDir dir;
        const QString path = dir.filePath("linhas.pdf");
        PdfFileTarget target(path);
        PrintSurface surface(target);
        surface.begin();
        surface.setFont(10);
        surface.setColumn(5);
        surface.setRow(1);
        surface.printLine(QStringLiteral("PRIMEIRA"));
        const qreal lineHeight = surface.lineHeight();
        QCOMPARE(surface.column(), 0.0);
        // printLine returns to column 0 and moves down by lineHeight, which is measured in rows
        // (for example 1 + 0.9).
        QCOMPARE(surface.row(), 1 + lineHeight);
        surface.print(QStringLiteral("SEGUNDA"));
        // Seven letters at size 10 move the column by 7.
        QCOMPARE_LT(qAbs(surface.column() - 7), 0.01);
        surface.end();

        const QList<test::PdfWord> words = test::pdfWords(path);
        QCOMPARE(words.size(), 2);
        QVERIFY(qAbs(words.at(1).x - kMarginPoints) < 0.5);
        // Measured in points, the gap between the two lines is lineHeight × 12.
        QVERIFY(qAbs(words.at(1).y - words.at(0).y - lineHeight * kPointsPerRow) < 0.5);
        // 10-point lines of a fixed-pitch face: a little under one row each.
        QVERIFY(lineHeight > 0.8 && lineHeight < 1.0);
    }

    void newPageStartsAtTheTopOfASecondPage() {
        QTemporaryDir dir;
        const QString path = dir.filePath("duas.pdf");
        PdfFileTarget target(path);
        PrintSurface surface(target);
        drawSample(surface);

        QCOMPARE(test::pdfPageCount(path), 2);
        const QList<test::PdfWord> words = test::pdfWords(path);
        QCOMPARE(words.constLast().text, QString("SEGUNDA"));
        QCOMPARE(words.constLast().page, 2);
        QVERIFY(qAbs(words.constLast().x - (kMarginPoints + 17 * kPointsPerColumn)) < 0.5);
        // The first line of page two sits near the top margin, within 1.5 points of it.
        QVERIFY(words.constLast().y < kMarginPoints + 1.5);
    }

    void printerAndPdfFileLayThePageOutAlike() {
        QTemporaryDir dir;
        const QString filePath = dir.filePath("arquivo.pdf");
        PdfFileTarget fileTarget(filePath);
        PrintSurface fileSurface(fileTarget);
        drawSample(fileSurface);

        // A printer of another resolution, printing to a file so that its page can be read back.
        const QString printerPath = dir.filePath("impressora.pdf");
        // Uses the same page layout as the PDF target but a different resolution, so any
        // difference between the two would come from resolution alone.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printerPath);
        printer.setResolution(600);
        printer.setPageLayout(PdfFileTarget::pageLayout());
        PrinterTarget printerTarget(printer);
        PrintSurface printerSurface(printerTarget);
        drawSample(printerSurface);

        const QList<test::PdfWord> fromFile = test::pdfWords(filePath);
        const QList<test::PdfWord> fromPrinter = test::pdfWords(printerPath);
        QCOMPARE(fromPrinter.size(), fromFile.size());
        for (qsizetype i = 0; i < fromFile.size(); ++i) {
            QCOMPARE(fromPrinter.at(i).text, fromFile.at(i).text);
            QCOMPARE(fromPrinter.at(i).page, fromFile.at(i).page);
            QVERIFY(qAbs(fromPrinter.at(i).x - fromFile.at(i).x) < 0.5);
            QVERIFY(qAbs(fromPrinter.at(i).y - fromFile.at(i).y) < 0.5);
        }
    }

    void abandonedJobKeepsNothing_data() {
        // An empty value means no file exists under the name before the job.
        QTest::addColumn<QByteArray>("before"); // empty: no file under the name
        QTest::newRow("new file") << QByteArray();
        QTest::newRow("file already there") << QByteArray("relatorio anterior");
    }
    void abandonedJobKeepsNothing() {
        QFETCH(QByteArray, before);
        QTemporaryDir dir;
        const QString path = dir.filePath("Pendencias.pdf");
        if (!before.isEmpty())
            writeFile(path, before);
        PdfFileTarget target(path);
        PrintSurface surface(target);
        surface.begin();
        surface.printLine(QStringLiteral("PAGINA UM"));
        surface.newPage();
        surface.printLine(QStringLiteral("PAGINA DOIS"));

        surface.abandon();
        QVERIFY(surface.isAbandoned());
        // Nothing more reaches the device.
        surface.printLine(QStringLiteral("DEPOIS"));
        surface.newPage();
        surface.end();

        const QStringList left = QDir(dir.path()).entryList(QDir::Files);
        // A file that was already there keeps its old contents, and a new name leaves no file at
        // all.
        QCOMPARE(left, before.isEmpty() ? QStringList() : QStringList{"Pendencias.pdf"});
        QCOMPARE(contentsOf(path), before);
    }

    void abandonedBeforeItStartsNeverStarts() {
        QTemporaryDir dir;
        const QString path = dir.filePath("nunca.pdf");
        PdfFileTarget target(path);
        PrintSurface surface(target);
        surface.abandon();
        // begin() after abandon() does not start the job, so no file is created.
        surface.begin();
        QVERIFY(!surface.isActive());
        surface.end();
        QVERIFY(!QFile::exists(path));
    }

    void fileThatCannotBeCreatedIsReported() {
        QTemporaryDir dir;
        // The parent folder does not exist, so the file cannot be created.
        const QString path = dir.filePath("sem-pasta/Pendencias.pdf");
        PdfFileTarget target(path);
        PrintSurface surface(target);
        try {
            surface.begin();
            QFAIL("the job started without its file");
        } catch (const PrintFailure& failure) {
            QVERIFY(!failure.isPrinterFailure());
            QCOMPARE(failure.description(), QString("A pasta do arquivo Pendencias.pdf não foi encontrada."));
        }
        QVERIFY(!surface.isActive());
        // The failed begin leaves the directory empty; not even the missing folder is created.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void fullDiskIsReportedAndKeepsNothing() {
        // A 512 KiB disk; the test is skipped when it cannot be mounted.
        test::SmallDisk disk(512 * 1024);
        if (!disk.isMounted())
            QSKIP("a small disk cannot be mounted here (needs root)");
        const QString path = disk.path() + "/Pendencias.pdf";
        writeFile(path, "relatorio anterior");
        // The disk is filled after the earlier report is written, which must survive the failed
        // job unchanged.
        disk.fill();
        PdfFileTarget target(path);
        PrintSurface surface(target);
        try {
            surface.begin();
            surface.setFont(10);
            // 40 pages of 60 lines are written to be sure the job outgrows whatever space is left.
            for (int page = 0; page < 40; ++page) {
                for (int line = 0; line < 60; ++line)
                    surface.printLine(
                        QStringLiteral("Linha %1 da página %2 - texto que ocupa espaço").arg(line).arg(page));
                surface.newPage();
            }
            surface.end();
            QFAIL("a job was delivered on a full disk");
        } catch (const PrintFailure& failure) {
            QCOMPARE(failure.description(),
                     QString("Não há espaço em disco para gravar o arquivo Pendencias.pdf."));
        }
        // A failure while writing leaves the surface abandoned, not just inactive.
        QVERIFY(surface.isAbandoned());
        disk.release();
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList{"Pendencias.pdf"});
        QCOMPARE(contentsOf(path), QByteArray("relatorio anterior"));
    }

    void wrapsWordsAtTheLastBlankThatFits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        // Surrounding blanks are trimmed when the text fits on one line.
        QTest::newRow("fits, printed trimmed") << "  ALFA LTDA  " << 9 << QStringList{"ALFA LTDA"};
        // The break comes after the last blank within 55 characters: the first line is 53
        // characters, including its trailing blank, and LTD goes on the second.
        QTest::newRow("56 characters at 55")
            << "COMERCIO DE PRODUTOS ALIMENTICIOS E BEBIDAS DO NORTE LTD" << 55
            << QStringList{"COMERCIO DE PRODUTOS ALIMENTICIOS E BEBIDAS DO NORTE ", "LTD"};
        // The blank after BBBBB is the 11th character, one past the width of 10, so the break
        // falls after AAAA.
        QTest::newRow("blank just past the width is not used")
            << "AAAA BBBBB CC" << 10 << QStringList{"AAAA ", "BBBBB CC"};
        // Here the second blank is the 10th character, which is within the width, so the first
        // line is exactly 10 characters long.
        QTest::newRow("blank at the width") << "AAAA BBBB CC" << 10 << QStringList{"AAAA BBBB ", "CC"};
        // At width 6 the first line keeps two of the three blanks; the third would start the next
        // line and is dropped.
        QTest::newRow("leading blanks of each rest dropped")
            << "AAAA   BBBB   CCCC" << 6 << QStringList{"AAAA  ", "BBBB  ", "CCCC"};
        // The 12-letter word does not fit in 8 columns: the word-too-long marker replaces it and
        // wrapping stops, so CC never appears.
        QTest::newRow("word over the width ends the text")
            << "AAAA BBBBBBBBBBBB CC" << 8 << QStringList{"AAAA ", kWordTooLong};
    }
    void wrapsWordsAtTheLastBlankThatFits() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        const WrappedText wrapped = wrapWords(text, width);
        QCOMPARE(wrapped.lines, lines);
        // wordTooLong must be set exactly when the last line is the marker.
        QCOMPARE(wrapped.wordTooLong, lines.constLast() == kWordTooLong);
    }

    void printerThatRefusesTheJobIsAPrinterFailure() {
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The output folder does not exist, so the printer cannot start the job.
        printer.setOutputFileName(dir.filePath("sem-pasta/saida.pdf"));
        PrinterTarget target(printer);
        PrintSurface surface(target);
        try {
            surface.begin();
            QFAIL("the printer took a job it cannot print");
        } catch (const PrintFailure& failure) {
            // Unlike a missing file folder, this is reported as a printer failure, and it leaves
            // the surface abandoned.
            QVERIFY(failure.isPrinterFailure());
            QCOMPARE(failure.description(), QString("Não foi possível imprimir, verifique a impressora."));
        }
        QVERIFY(surface.isAbandoned());
    }
};

VORA_TEST_MAIN(TestPrintSurface)
#include "tst_PrintSurface.moc"
