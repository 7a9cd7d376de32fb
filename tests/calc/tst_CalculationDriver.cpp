/*
 * Exercises the calculation driver and its helpers against a freshly opened declaration database.
 * The checks cover mask formatting, cell display rules, month-to-column mapping and grid change
 * signals, then full edit, recompute, save and reload cycles on sheets 10, 07, 04A and 04B.
 * Fixture opens a declaration with chosen field values and gives raw SQL access. The free helpers
 * turn an item and a month into a grid row and column, and type repeats the window's
 * accept-then-recompute sequence. Driver tests call ShowGridSheet before touching cells, then
 * check stored rows or the TRANSPORTE table with direct queries. Some tests rename a table so a
 * sheet cannot be read, then check that nothing is written.
 */
#include "OpenedDeclaration.h"
#include "TestMain.h"
#include "calc/CalculationDriver.h"
#include "calc/CellDisplay.h"
#include "calc/DisplayMask.h"

#include <QSignalSpy>
#include <QTest>

using namespace vora;

namespace {

// A declaration of its own database, opened as the main window opens one.
struct Fixture : test::OpenedDeclaration {
    using OpenedDeclaration::OpenedDeclaration;

    // Gives the tests the session's own database, so they can seed or alter tables before a driver
    // reads them.
    Database& db() { return session.database(); }

    // Sheet 10 gets a full-date line (item 25) and a day-and-month line (item 26).
    void addDateLinesToSheet10() {
        // The new full-date mask gets code 13, which the item 25 line below uses as both its value
        // mask and its input mask.
        db().execute("INSERT INTO DIC_MASCARA VALUES (13, '@@/@@/@@@@')");
        // The stored columns are text sized to the digits typed: eight for a full date such as
        // 31122050, four for a day and month such as 2902.
        db().execute("ALTER TABLE PJ_INFORMACOES_REFIS ADD COLUMN Linha_25 VARCHAR(8)");
        db().execute("ALTER TABLE PJ_INFORMACOES_REFIS ADD COLUMN Linha_26 VARCHAR(4)");
        // Bound parameters, in order: running line number, item, description, value mask and input
        // mask; sheet, symbol, presentation and capture fields are fixed in the statement.
        const QString line =
            "INSERT INTO DIC_LINHAS (Nu_Ficha, Nu_Linha_Corrida, Nu_Item, No_Descricao, Co_Simbolo, "
            "In_Tipo_Apresentacao, In_Captacao_Col1, In_Valor_Col1, Co_Mascara_VCol1, "
            "Co_Mascara_ICol1) VALUES ('10', ?, ?, ?, 0, 0, 1, 0, ?, ?)";
        db().execute(line, {38, 25, "25.Data do Pagamento", 13, 13});
        db().execute(line, {39, 26, "26.Dia e Mês do Vencimento", 4, 4});
        // Runs after the inserts, so a driver built afterwards finds items 25 and 26 on sheet 10.
        session.dictionary().LoadDictionary();
    }

    // Builds the query from its arguments with the declaration key always bound first, e.g.
    // stored("PJ_INFORMACOES_REFIS", "Linha_04", "In_Mes = 3") runs SELECT Linha_04 FROM
    // PJ_INFORMACOES_REFIS WHERE In_Declaracao = ? AND In_Mes = 3. The default "1 = 1" keeps the
    // trailing AND valid when no condition is given, and values bind after the key.
    QVariant stored(const QString& table, const QString& column, const QString& where = "1 = 1",
                    const QVariantList& values = {}) {
        return db().scalar(
            QString("SELECT %1 FROM %2 WHERE In_Declaracao = ? AND %3").arg(column, table, where),
            QVariantList{key} + values);
    }
};

// Field values for a declaration whose sheet 10 is shown monthly, as the sheet 10 tests below
// expect.
const QVariantMap Refis{{"In_Refis", "1"}};
// A microempresa without agreements, with the limits of 2004.
const QVariantMap Microempresa{
    {"In_Enquadramento", "1"}, {"Va_LimiteME", 120000.0}, {"Va_LimiteEPP", 1200000.0}};

// The cell of an item in the column of a month (0: the annual column).
QString cell(const CalculationDriver& driver, int item, int month) {
    // Monthly grids map the month to its own column. Annual grids have a single value column, so
    // the month is ignored and 0 is passed by the annual sheet 07 tests.
    const PeriodColumns& periods = driver.grid().periods();
    const int column = periods.isMonthly() ? periods.columnOfPeriod(month) : PeriodColumns::FirstColumn;
    return driver.grid().text(driver.rowOfItem(item), column);
}

void putCell(CalculationDriver& driver, int item, int month, const QString& text) {
    // In an annual grid the value column is 2, the same column annualColumnIsQuarterFour finds as
    // the last one.
    const int column =
        driver.grid().periods().isMonthly() ? driver.grid().periods().columnOfPeriod(month) : 2;
    // Writes the text straight into the grid, with no check and no recompute, so cells computed
    // from this one keep their old values until a later edit triggers a recompute.
    driver.grid().setText(driver.rowOfItem(item), column, text);
}

// What the grid window does when the user leaves an edited cell.
CalculationDriver::EditOutcome type(CalculationDriver& driver, int item, int month, const QString& text) {
    // Row and column are worked out before the edit, because AcceptEditedCell needs the cell's
    // current text as well as the typed one.
    const int row = driver.rowOfItem(item);
    const int column =
        driver.grid().periods().isMonthly() ? driver.grid().periods().columnOfPeriod(month) : 2;
    const CalculationDriver::EditOutcome outcome =
        driver.AcceptEditedCell(row, column, driver.grid().text(row, column), text);
    // On cancel the grid keeps its old text and nothing is recomputed. Otherwise the returned text
    // is written, which can differ from what was typed: "-" on sheet 07 comes back as "0,00".
    if (!outcome.cancel) {
        driver.grid().setText(row, column, outcome.text);
        // Runs after setText, so the recomputation of the edited column and the following ones
        // reads the accepted value.
        driver.RecomputeFollowingColumns(row, column);
    }
    return outcome;
}

} // namespace

// Each driver test builds its own Fixture, so no test sees another's database changes.
class TestCalculationDriver : public QObject {
    Q_OBJECT

private slots:
    // Rows give a mask, a raw value and the expected text. Comma is the decimal mark and point the
    // group mark, so "1234567,891" rounds to "1.234.567,89". Text already grouped is read back,
    // while "12,5,3", which is not a number, passes through unchanged.
    void displayMaskFormats_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("formatted");
        QTest::newRow("money") << "###,###,##0.#0"
                               << "1234567,891"
                               << "1.234.567,89";
        QTest::newRow("money negative") << "###,###,##0.#0"
                                        << "-50000"
                                        << "-50.000,00";
        QTest::newRow("money grouped text") << "###,###,##0.#0"
                                            << "1.234,5"
                                            << "1.234,50";
        QTest::newRow("money empty") << "###,###,##0.#0"
                                     << ""
                                     << "";
        QTest::newRow("money not a number") << "###,###,##0.#0"
                                            << "12,5,3"
                                            << "12,5,3";
        // The percentage mask puts a space before the sign: "12,5" becomes "12,50 %".
        QTest::newRow("percentage") << "##0.00%"
                                    << "12,5"
                                    << "12,50 %";
        QTest::newRow("compact of money") << "########0.#0"
                                          << "1234,5"
                                          << "1234,50";
        QTest::newRow("whole number") << "###0"
                                      << "12"
                                      << "12";
        // '@' places take one character each, with the literal separators kept, and a value
        // shorter than the mask is padded with spaces on the left.
        QTest::newRow("full date") << "@@/@@/@@@@"
                                   << "31122050"
                                   << "31/12/2050";
        QTest::newRow("day and month") << "@@/@@/"
                                       << "2902"
                                       << "29/02/";
        QTest::newRow("short text fills from the right") << "@@@@"
                                                         << "ab"
                                                         << "  ab";
        // An empty mask returns the value as it is.
        QTest::newRow("no mask") << ""
                                 << "x"
                                 << "x";
    }
    void displayMaskFormats() {
        QFETCH(QString, mask);
        QFETCH(QString, value);
        QFETCH(QString, formatted);
        QCOMPARE(DisplayMask(mask).format(QStringView(value)), formatted);
    }

    // Each row builds a one-group line from a capture kind and a mask, then checks the shown text
    // and whether the value was normalized. On sheet 10, money gets a trailing space when not
    // edited and loses its grouping while edited. On 04B, surrounding spaces are trimmed and no
    // space is added. An empty or "-" date shows as a single space and counts as normalized.
    void cellDisplay_data() {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("normalized");
        QTest::newRow("money, other sheet") << "10" << 1 << "###,###,##0.#0"
                                            << "1234,5" << false << "1.234,50 " << false;
        QTest::newRow("money, edited") << "10" << 1 << "###,###,##0.#0"
                                       << "1.234,5" << true << "1234,50" << false;
        QTest::newRow("money, sheet 04") << "04B" << 2 << "###,###,##0.#0"
                                         << " 1234,5 " << false << "1.234,50" << false;
        QTest::newRow("empty, sheet 04") << "04B" << 2 << "###,###,##0.#0"
                                         << "" << false << "" << false;
        QTest::newRow("empty date") << "10" << 1 << "@@/@@/@@@@"
                                    << "" << false << " " << true;
        QTest::newRow("dash in a date") << "10" << 1 << "@@/@@/"
                                        << "-" << false << " " << true;
        // The "blank line" kind shows nothing for an empty value but still reports it as
        // normalized. The "unstored line" kind shows nothing even for "x".
        QTest::newRow("blank line") << "10" << 6 << "0"
                                    << "" << false << "" << true;
        QTest::newRow("unstored line") << "10" << 5 << "@"
                                       << "x" << false << "" << false;
    }
    void cellDisplay() {
        QFETCH(QString, sheet);
        QFETCH(int, kind);
        QFETCH(QString, mask);
        QFETCH(QString, value);
        QFETCH(bool, editing);
        QFETCH(QString, shown);
        QFETCH(bool, normalized);
        LineDefinition line;
        line.groups[0].captation = kind;
        line.groups[0].displayMask = mask;
        // The compact format is derived from the same mask, which is what the edited money row
        // shows: "1234,50" instead of "1.234,50".
        line.groups[0].compactFormat = DeriveCompactFormat(mask).format;
        const CellDisplay::Shown result = CellDisplay::show(value, line, sheet, editing);
        QCOMPARE(result.text, shown);
        QCOMPARE(result.normalized, normalized);
    }

    // Rows give the first and last month, a grid column and the month it should map to. Month
    // columns begin at column 2: starting in March, column 11 is December. A column past the last
    // gives the last month (12), and column 1, before the first, gives the first (1).
    void periodColumnsMapMonths_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("month");
        QTest::newRow("January, column 2") << 1 << 12 << 2 << 1;
        QTest::newRow("March, column 2") << 3 << 12 << 2 << 3;
        QTest::newRow("March, last column") << 3 << 12 << 11 << 12;
        QTest::newRow("month 13 is 12") << 3 << 12 << 12 << 12;
        QTest::newRow("month 0 is 1") << 1 << 12 << 1 << 1;
    }
    void periodColumnsMapMonths() {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, column);
        QFETCH(int, month);
        PeriodColumns periods;
        periods.setUp(start, end, "M");
        QCOMPARE(periods.monthOfColumn(column), month);
    }

    // Setting up the annual mode "A" yields a single value column 2. It is reported as quarter 4
    // with the mask "0001" and has no heading text.
    void annualColumnIsQuarterFour() {
        PeriodColumns periods;
        periods.setUp(1, 12, "A");
        QCOMPARE(periods.lastColumn(), 2);
        QCOMPARE(periods.quarterMask(), QString("0001"));
        QCOMPARE(periods.periodOfColumn(2), 4);
        QCOMPARE(periods.heading(2), QString());
    }

    // reset announces itself once. setText announces only a real change inside the grid: the
    // repeated "x" and the write to (9, 9), outside a 3 by 4 grid, add nothing.
    void gridAnnouncesChanges() {
        CellGrid grid;
        QSignalSpy reset(&grid, &CellGrid::gridReset);
        QSignalSpy changed(&grid, &CellGrid::cellChanged);
        QSignalSpy batched(&grid, &CellGrid::cellsChanged);
        grid.reset(3, 4);
        QCOMPARE(reset.count(), 1);
        grid.setText(1, 2, "x");
        grid.setText(1, 2, "x");
        grid.setText(9, 9, "outside");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first(), QVariantList({1, 2}));
        {
            // Batches nest. While any batch is alive, writes emit no cellChanged, and a single
            // cellsChanged comes once the outermost batch ends, with the texts already stored.
            CellGrid::ChangeBatch outer(grid);
            CellGrid::ChangeBatch inner(grid);
            grid.setText(0, 2, "a");
            grid.setText(2, 3, "b");
        }
        QCOMPARE(changed.count(), 1);
        QCOMPARE(batched.count(), 1);
        QCOMPARE(grid.text(2, 3), QString("b"));
    }

    // The month flags have ten 1s from the third position, matching Nu_MesesPeriodo 10. Columns 2
    // to 11 hold March to December, so the grid has 12 columns in all, and the sheet's maxColumns
    // in the dictionary follows lastColumn.
    void periodStartingInMarchHasTenMonthColumns() {
        Fixture f(QVariantMap{{"In_Refis", "1"},
                              {"Da_PeriodoInicial", "0103"},
                              {"In_MesesPeriodo", "001111111111"},
                              {"Nu_MesesPeriodo", 10}});
        CalculationDriver driver(f.session);
        driver.ShowGridSheet("10");
        const PeriodColumns& periods = driver.grid().periods();
        QCOMPARE(periods.lastColumn(), 11);
        QCOMPARE(driver.grid().columnCount(), 12);
        QCOMPARE(periods.monthOfColumn(2), 3);
        // Headings are right-aligned to nine characters: "    Março" and " Dezembro" are both nine
        // long.
        QCOMPARE(periods.heading(2), QString("    Março"));
        QCOMPARE(periods.heading(11), QString(" Dezembro"));
        QCOMPARE(f.session.dictionary().currentSheet().maxColumns, qint16(11));

        // Saving writes one row per month of the period, ten starting with month 3, and item 4 of
        // March holds the 100 typed into item 3 after recomputation.
        QCOMPARE(type(driver, 3, 3, "100,00").cancel, false);
        QCOMPARE(driver.SaveSheetValues("10"), CalculationDriver::SaveResult::Saved);
        QCOMPARE(f.stored("PJ_INFORMACOES_REFIS", "COUNT(*)").toInt(), 10);
        QCOMPARE(f.stored("PJ_INFORMACOES_REFIS", "MIN(In_Mes)").toInt(), 3);
        QCOMPARE(f.stored("PJ_INFORMACOES_REFIS", "Linha_04", "In_Mes = 3").toDouble(), 100.0);
    }

    // After every stored row is deleted, loading still succeeds and fills each cell from the
    // line's kind. Unstored, blank and transport lines stay empty, the date items 25 and 26 show a
    // single space, and every other line shows "0".
    void sheetWithoutRowsShowsZeroBlankOrNothing() {
        Fixture f(Refis);
        f.addDateLinesToSheet10();
        f.db().execute("DELETE FROM PJ_INFORMACOES_REFIS");
        CalculationDriver driver(f.session);
        driver.ShowGridSheet("10");
        QVERIFY(driver.LoadSheetValues("10"));
        const SheetLines& lines = driver.lines();
        for (int row = 0; row < lines.size(); ++row) {
            const int kind = lines.at(row).kind();
            const QString expected = kind == UnstoredLine || kind == BlankLine || kind == TransportLine ? ""
                                     : lines.at(row).item >= 25                                         ? " "
                                                                                                        : "0";
            // Only columns 2 up to the last month column are checked, the month columns set up for
            // this sheet.
            for (int column = 2; column <= driver.grid().periods().lastColumn(); ++column)
                QCOMPARE(driver.grid().text(row, column), expected);
        }
    }

    // The first driver lives only inside the block, so the reopened one can only show what was
    // saved. Item 6 follows item 3 times item 5 over 100: 1.000,00 with 2,5 gives 25,00. Item 12
    // shows the 40,50 typed into item 9 of month 2.
    void storedValuesRoundTrip() {
        Fixture f(Refis);
        {
            CalculationDriver driver(f.session);
            driver.ShowGridSheet("10");
            type(driver, 3, 1, "1.000,00");
            type(driver, 5, 1, "2,5");
            type(driver, 9, 2, "40,5");
            QCOMPARE(cell(driver, 4, 1), QString("1.000,00"));
            QCOMPARE(cell(driver, 6, 1), QString("25,00"));
            QCOMPARE(driver.SaveSheetValues("10"), CalculationDriver::SaveResult::Saved);
        }
        QCOMPARE(f.stored("PJ_INFORMACOES_REFIS", "Linha_05", "In_Mes = 1").toDouble(), 2.5);
        QCOMPARE(f.stored("PJ_INFORMACOES_REFIS", "Linha_06", "In_Mes = 1").toDouble(), 25.0);
        QCOMPARE(f.stored("PJ_INFORMACOES_REFIS", "Linha_09", "In_Mes = 2").toDouble(), 40.5);
        // Month 3 was never edited but is still written, holding 0, and each row is tagged with
        // its sheet code in In_Ficha.
        QCOMPARE(f.stored("PJ_INFORMACOES_REFIS", "Linha_03", "In_Mes = 3").toDouble(), 0.0);
        QCOMPARE(f.stored("PJ_INFORMACOES_REFIS", "In_Ficha", "In_Mes = 1").toString(), QString("10"));

        CalculationDriver reopened(f.session);
        reopened.ShowGridSheet("10");
        QCOMPARE(cell(reopened, 3, 1), QString("1.000,00"));
        // Item 5 comes back as "2,5", the text that was typed, while the money items come back
        // formatted.
        QCOMPARE(cell(reopened, 5, 1), QString("2,5"));
        QCOMPARE(cell(reopened, 6, 1), QString("25,00"));
        QCOMPARE(cell(reopened, 9, 2), QString("40,50"));
        QCOMPARE(cell(reopened, 12, 2), QString("40,50"));
    }

    // Each typed fragment here holds no digits, yet the edit must turn it into 0,00.
    void zeroFragmentsStoreZero_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("dash comma") << "-,";
        QTest::newRow("dash") << "-";
        QTest::newRow("comma") << ",";
        QTest::newRow("points") << "..";
        QTest::newRow("empty") << "";
    }
    void zeroFragmentsStoreZero() {
        QFETCH(QString, typed);
        Fixture f;
        CalculationDriver driver(f.session);
        driver.ShowGridSheet("07");
        // Sheet 07 is annual, so month 0 selects its only value column. The accepted text becomes
        // "0,00", and the stored column holds a real 0, not NULL.
        const CalculationDriver::EditOutcome outcome = type(driver, 1, 0, typed);
        QCOMPARE(outcome.cancel, false);
        QCOMPARE(outcome.text, QString("0,00"));
        QCOMPARE(driver.SaveSheetValues("07"), CalculationDriver::SaveResult::Saved);
        const QVariant stored = f.stored("DADOS_SIMPLES", "Linha_01");
        QVERIFY(!stored.isNull());
        QCOMPARE(stored.toDouble(), 0.0);
    }

    // Columns: item, typed text, expected message code (empty for none), whether the edit is
    // cancelled, the text left in the cell, and whether item 4 was recomputed from the seeded item
    // 3. Dates from 01011960 to 31122050 pass silently. Dates outside that span raise a message
    // but keep the value without recomputing. An impossible day or a short entry cancels and
    // leaves the cell empty.
    void datesAreChecked_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("recomputed");
        QTest::newRow("last accepted date") << 25 << "31122050"
                                            << "" << false << "31122050" << true;
        QTest::newRow("first accepted date") << 25 << "01011960"
                                             << "" << false << "01011960" << true;
        QTest::newRow("after the accepted range") << 25 << "01012051"
                                                  << "170095" << false << "01012051" << false;
        QTest::newRow("before the accepted range") << 25 << "31121959"
                                                   << "170095" << false << "31121959" << false;
        QTest::newRow("no such day") << 25 << "31022004"
                                     << "170090" << true << "" << false;
        QTest::newRow("too short") << 25 << "3112205"
                                   << "170090" << true << "" << false;
        QTest::newRow("empty date") << 25 << ""
                                    << "" << false << "" << true;
        // Item 26 has only a day and month: 2902 passes because the declaration's year has that
        // day, while 3002 is refused. 0000 raises nothing, but the cell ends empty and no
        // recompute follows.
        QTest::newRow("leap day of the declaration's year") << 26 << "2902"
                                                            << "" << false << "2902" << true;
        QTest::newRow("no such day in the year") << 26 << "3002"
                                                 << "080160" << true << "" << false;
        QTest::newRow("day and month zero") << 26 << "0000"
                                            << "" << false << "" << false;
    }
    void datesAreChecked() {
        QFETCH(int, item);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(bool, cancel);
        QFETCH(QString, held);
        QFETCH(bool, recomputed);
        Fixture f(Refis);
        f.addDateLinesToSheet10();
        CalculationDriver driver(f.session);
        driver.ShowGridSheet("10");
        // Item 3 is seeded without a recompute, so item 4 reads "0,00" unless the date edit itself
        // triggers one. Clearing the prompter afterwards leaves only the edit's own messages to
        // count.
        putCell(driver, 3, 1, "100");
        f.prompter.clear();

        const CalculationDriver::EditOutcome outcome = type(driver, item, 1, typed);
        QCOMPARE(f.prompter.askedCodes(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(outcome.cancel, cancel);
        QCOMPARE(cell(driver, item, 1), held);
        QCOMPARE(cell(driver, 4, 1), recomputed ? QString("100,00") : QString("0,00"));
    }

    void outOfRangeValueUndoesTheEdit() {
        Fixture f(Refis);
        CalculationDriver driver(f.session);
        driver.ShowGridSheet("10");
        putCell(driver, 10, 1, "999.999.999.999,99");
        f.prompter.clear();

        const CalculationDriver::EditOutcome outcome = type(driver, 11, 1, "0,01");
        QCOMPARE(outcome.cancel, true);
        QCOMPARE(f.prompter.askedCodes(), QStringList{"990080"});
        QCOMPARE(f.prompter.asked().constFirst().style.icon, Icon::Critical);
        QCOMPARE(cell(driver, 11, 1), QString());
        QCOMPARE(cell(driver, 12, 1), QString("999.999.999.999,99"));
    }

    // With a recorder set, CheckComputedRanges reports each out-of-range value to it instead of
    // prompting. Here there is one entry: the code, the sheet, the month's heading "Fevereiro" and
    // item 12.
    void rangeCheckRecordsEveryValueOutOfRange() {
        Fixture f(Refis);
        CalculationDriver driver(f.session);
        driver.ShowGridSheet("10");
        putCell(driver, 10, 2, "999.999.999.999,99");
        putCell(driver, 11, 2, "0,01");
        QList<OutOfRangeValue> recorded;
        driver.setOutOfRangeRecorder([&](const OutOfRangeValue& value) { recorded.append(value); });
        driver.CheckComputedRanges("10");
        QCOMPARE(recorded, (QList<OutOfRangeValue>{{"990080", "10", "Fevereiro", 12}}));
    }

    // Item 8 is computed but can be typed over. The typed 500,00 survives an edit of item 9, and
    // item 13 follows it: 500 − 20 = 480,00. Once items 3 and 5 change the computed value to
    // 100,00, that value replaces the typed one.
    void typedOverridableValueLastsWhileItsComputedValueStays() {
        Fixture f(Refis);
        {
            CalculationDriver driver(f.session);
            driver.ShowGridSheet("10");
            type(driver, 8, 1, "500,00");
            QCOMPARE(cell(driver, 8, 1), QString("500,00"));
            type(driver, 9, 1, "20,00");
            QCOMPARE(cell(driver, 8, 1), QString("500,00"));
            QCOMPARE(cell(driver, 13, 1), QString("480,00"));

            type(driver, 3, 1, "1.000,00");
            type(driver, 5, 1, "10");
            QCOMPARE(cell(driver, 6, 1), QString("100,00"));
            QCOMPARE(cell(driver, 8, 1), QString("100,00"));
            type(driver, 8, 1, "250,00");
            QCOMPARE(driver.SaveSheetValues("10"), CalculationDriver::SaveResult::Saved);
        }
        // The computed value is carried in TRANSPORTE, so the typed value outlives the sheet.
        QCOMPARE(
            f.db()
                .scalar("SELECT v.Va_Transporte FROM TRANSPORTE r JOIN TRANSPORTE v ON v.In_Declaracao = "
                        "r.In_Declaracao AND v.In_Ficha = r.In_Ficha AND v.Seq_Campo = r.Seq_Campo "
                        "WHERE r.In_Declaracao = ? AND r.In_Ficha = '10' AND r.In_Periodo = 0 "
                        "AND r.Va_Transporte = '8' AND v.In_Periodo = 1 AND v.In_Coluna = 1",
                        {f.key})
                .toString(),
            QString("100"));
        // After reopening, the typed 250,00 is shown again, and editing item 10 keeps it, because
        // its computed value is still the carried 100.
        CalculationDriver reopened(f.session);
        reopened.ShowGridSheet("10");
        QCOMPARE(cell(reopened, 8, 1), QString("250,00"));
        type(reopened, 10, 1, "5,00");
        QCOMPARE(cell(reopened, 8, 1), QString("250,00"));
    }

    // Item 5 of sheet 07 adds the partner's profit and income: 1000 + 500 shows as the raw "1500".
    // After the update, −1000 + 200 = −800 is held at "0", which sheet 07's display turns into
    // "0,00 " with its trailing space.
    void partnersIncomeIsNeverNegative() {
        Fixture f;
        const QString partner = "INSERT INTO DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, N, Va_Lucro, "
                                "Va_Rendimentos) VALUES (?, ?, ?, ?)";
        f.db().execute(partner, {f.key, 1, 1000.0, 500.0});
        CalculationDriver driver(f.session);
        driver.ShowGridSheet("07");
        QCOMPARE(cell(driver, 5, 0), QString("1500"));
        QCOMPARE(driver.SaveSheetValues("07"), CalculationDriver::SaveResult::Saved);

        f.db().execute("UPDATE DIRIGENTES_SOCIOS_TITULAR SET Va_Lucro = -1000, Va_Rendimentos = 200");
        // Calling ShowGridSheet again on the same driver reloads the sheet, so the updated partner
        // values are read.
        driver.ShowGridSheet("07");
        QCOMPARE(cell(driver, 5, 0), QString("0"));
        QCOMPARE(
            CellDisplay::show(cell(driver, 5, 0), driver.lines().at(driver.rowOfItem(5)), "07", false).text,
            QString("0,00 "));
    }

    // In calculation mode, ComputeSheet works without a grid on screen. The stored Linha_05 stays
    // at 123, while the carried value for period 4, the annual quarter, takes the computed 300.
    void computationWithoutDisplayCarriesOverridableValues() {
        Fixture f;
        f.db().execute("INSERT INTO DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, N, Va_Lucro, Va_Rendimentos) "
                       "VALUES (?, 1, 300, 0)",
                       {f.key});
        f.db().execute("UPDATE DADOS_SIMPLES SET Linha_05 = 123 WHERE In_Declaracao = ?", {f.key});
        CalculationDriver driver(f.session);
        driver.setCalculationMode(true);
        driver.ComputeSheet("07");
        // The cell keeps the stored value; only the carried value takes the computed one.
        QCOMPARE(f.stored("DADOS_SIMPLES", "Linha_05").toDouble(), 123.0);
        QCOMPARE(
            f.db()
                .scalar("SELECT Va_Transporte FROM TRANSPORTE WHERE In_Declaracao = ? AND In_Ficha = '07' "
                        "AND In_Periodo = 4",
                        {f.key})
                .toString(),
            QString("300"));
    }

    // The echo runs a save while the date error message is up, and that save is skipped. Once the
    // message is gone, the same save goes through.
    void saveIsSkippedWhileAMessageIsOnScreen() {
        Fixture f(Refis);
        f.addDateLinesToSheet10();
        CalculationDriver driver(f.session);
        driver.ShowGridSheet("10");
        QList<CalculationDriver::SaveResult> saves;
        f.prompter.setEcho([&](const Prompt&) { saves.append(driver.SaveSheetValues("10")); });
        type(driver, 25, 1, "31022004");
        QCOMPARE(saves, QList<CalculationDriver::SaveResult>{CalculationDriver::SaveResult::Skipped});
        QCOMPARE(driver.SaveSheetValues("10"), CalculationDriver::SaveResult::Saved);
    }

    // The grid holds sheet 10, so asking to save 07 writes nothing.
    void saveRefusesAnotherSheetsGrid() {
        Fixture f(Refis);
        CalculationDriver driver(f.session);
        driver.ShowGridSheet("10");
        QCOMPARE(driver.SaveSheetValues("07"), CalculationDriver::SaveResult::Skipped);
    }

    // With Linha_03 of 04A set to month × 1000, recomputing the whole declaration leaves
    // calculation mode off. It stores refis Linha_01 of March as 3000 and Linha_04 of December as
    // 12000. Linha_05 of month 2 matches 1000 + 2000, the first two months summed.
    void declarationRecomputationFetchesStoredLines() {
        Fixture f(Refis);
        f.db().execute("UPDATE APURACAO_SIMPLES_04A SET Linha_03 = In_Mes * 1000 WHERE In_Declaracao = ?",
                       {f.key});
        CalculationDriver driver(f.session);
        driver.RecomputeDeclaration(true);
        QCOMPARE(driver.calculationMode(), false);
        QCOMPARE(f.stored("PJ_INFORMACOES_REFIS", "Linha_01", "In_Mes = 3").toDouble(), 3000.0);
        QCOMPARE(f.stored("PJ_INFORMACOES_REFIS", "Linha_02", "In_Mes = 3").toDouble(), 0.0);
        QCOMPARE(f.stored("PJ_INFORMACOES_REFIS", "Linha_04", "In_Mes = 12").toDouble(), 12000.0);
        QCOMPARE(f.stored("APURACAO_SIMPLES_04A", "Linha_05", "In_Mes = 2").toDouble(), 3000.0);
    }

    void verificationRecalculatesSheet07() {
        Fixture f;
        f.db().execute("INSERT INTO DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, N, Va_Lucro, Va_Rendimentos) "
                       "VALUES (?, 1, 700, 50)",
                       {f.key});
        CalculationDriver driver(f.session);
        driver.setCalculationMode(true);
        QStringList captions;
        QList<int> values;
        driver.RecalculateForVerification(
            {[&](const QString& text) { captions.append(text); }, [&](int value) { values.append(value); }});
        QCOMPARE(captions, QStringList{"Executando cálculos e transportes"});
        QCOMPARE(values.constLast(), 100);
        QVERIFY(values.contains(10));
        QCOMPARE(f.stored("DADOS_SIMPLES", "Linha_05").toDouble(), 0.0);
        QCOMPARE(
            f.db()
                .scalar("SELECT Va_Transporte FROM TRANSPORTE WHERE In_Declaracao = ? AND In_Ficha = '07'"
                        " AND In_Periodo = 4",
                        {f.key})
                .toString(),
            QString("750"));
    }

    // The 04B limit is the 120000 given as Va_LimiteME. Three months of 50.000,00 add up to
    // 150.000,00 in item 4, and item 5 is capped once the total reaches the limit: 50, 50, then 20
    // thousand.
    void simplesSheetRecomputesTheFollowingMonths() {
        Fixture f({{"In_PercentuaisMajorados", "1"},
                   {"In_Enquadramento", "1"},
                   {"Va_LimiteME", 120000.0},
                   {"Va_LimiteEPP", 1200000.0}});
        CalculationDriver driver(f.session);
        driver.ShowGridSheet("04B");
        for (int month = 1; month <= 3; ++month)
            QCOMPARE(type(driver, 3, month, "50.000,00").cancel, false);
        QCOMPARE(cell(driver, 4, 3), QString("150.000,00"));
        QCOMPARE(QStringList({cell(driver, 5, 1), cell(driver, 5, 2), cell(driver, 5, 3)}),
                 QStringList({"50.000,00", "50.000,00", "20.000,00"}));

        // Raising month 1 to 100.000,00 recomputes the later months too: item 5 becomes 100, 20
        // and 0 thousand.
        type(driver, 3, 1, "100.000,00");
        QCOMPARE(QStringList({cell(driver, 5, 1), cell(driver, 5, 2), cell(driver, 5, 3)}),
                 QStringList({"100.000,00", "20.000,00", "0,00"}));

        // Item 7 shows 5,00 and item 8 shows 5.000,00, which is 5 percent of the 100.000,00 in
        // item 6. The stored columns Lin07PercCalc, Linha_08 and In_IPI get the matching values.
        type(driver, 6, 1, "100.000,00");
        QCOMPARE(cell(driver, 7, 1), QString("5,00"));
        QCOMPARE(cell(driver, 8, 1), QString("5.000,00"));
        QCOMPARE(driver.SaveSheetValues("04B"), CalculationDriver::SaveResult::Saved);
        QCOMPARE(f.stored("APURACAO_SIMPLES_04B", "Lin07PercCalc", "In_Mes = 1").toDouble(), 5.0);
        QCOMPARE(f.stored("APURACAO_SIMPLES_04B", "Linha_08", "In_Mes = 1").toDouble(), 5000.0);
        QCOMPARE(f.stored("APURACAO_SIMPLES_04B", "In_IPI", "In_Mes = 1").toString(), QString("0"));
    }

    // A month without its row shows as a sheet without rows does; the other months keep their
    // own columns, and saving writes every month back in its place.
    void storedRowsGoToTheColumnsOfTheirMonths() {
        // Months 10 and 12 keep their own stored values, 1000 and 1200. Month 11's deleted row
        // shows "0", as a sheet without rows does, and saving writes it back as 0.
        Fixture f(Refis);
        f.db().execute("UPDATE PJ_INFORMACOES_REFIS SET Linha_03 = In_Mes * 100 WHERE In_Declaracao = ?",
                       {f.key});
        f.db().execute("DELETE FROM PJ_INFORMACOES_REFIS WHERE In_Declaracao = ? AND In_Mes = 11", {f.key});
        CalculationDriver driver(f.session);
        QVERIFY(driver.ShowGridSheet("10"));
        QCOMPARE(cell(driver, 3, 10), QString("1.000,00"));
        QCOMPARE(cell(driver, 3, 11), QString("0"));
        QCOMPARE(cell(driver, 3, 12), QString("1.200,00"));
        QCOMPARE(driver.SaveSheetValues("10"), CalculationDriver::SaveResult::Saved);
        QCOMPARE(f.stored("PJ_INFORMACOES_REFIS", "Linha_03", "In_Mes = 12").toDouble(), 1200.0);
        QCOMPARE(f.stored("PJ_INFORMACOES_REFIS", "Linha_03", "In_Mes = 11").toDouble(), 0.0);
    }

    // Rate tables that could not be read compute no tax and let nothing be saved; the next
    // opening reads them again.
    void sheetIsNotComputedWithoutItsRateTables() {
        // Hiding CB_PERCENTUAL_IPI makes the rate table unreadable. Opening the sheet fails with
        // one message, saving and full recomputation both refuse, and the stored Linha_09 keeps
        // its 123.
        Fixture f(Microempresa);
        f.db().execute(
            "UPDATE APURACAO_SIMPLES_04A SET Linha_03 = 50000, Linha_09 = 123 WHERE In_Declaracao = ?",
            {f.key});
        f.db().execute("ALTER TABLE CB_PERCENTUAL_IPI RENAME TO CB_PERCENTUAL_IPI_FORA");
        CalculationDriver driver(f.session);
        QVERIFY(!driver.ShowGridSheet("04A"));
        QCOMPARE(f.prompter.askedCodes(), QStringList{"991000"});
        QCOMPARE(driver.SaveSheetValues("04A"), CalculationDriver::SaveResult::Skipped);
        QVERIFY(!driver.RecomputeDeclaration(true));
        QCOMPARE(f.stored("APURACAO_SIMPLES_04A", "Linha_09", "In_Mes = 1").toDouble(), 123.0);

        // With the table back, the same driver opens 04A again and computes item 9 as 1.500,00
        // from the 50.000 in Linha_03.
        f.db().execute("ALTER TABLE CB_PERCENTUAL_IPI_FORA RENAME TO CB_PERCENTUAL_IPI");
        QVERIFY(driver.ShowGridSheet("04A"));
        QCOMPARE(cell(driver, 9, 1), QString("1.500,00"));
    }

    // A sheet that cannot be read stops the recomputation there: neither it nor any later
    // sheet is saved, and the failure is told by its cause.
    void recomputationStopsAtASheetThatCannotBeRead() {
        // Hiding DADOS_SIMPLES makes sheet 07 unreadable. Sheet 04A, computed before it, still
        // holds its result (month 2 Linha_05 = 3000), while refis Linha_01, which comes later,
        // stays at 0. Calculation mode is off again after the failure.
        Fixture f(Refis);
        f.db().execute("UPDATE APURACAO_SIMPLES_04A SET Linha_03 = In_Mes * 1000 WHERE In_Declaracao = ?",
                       {f.key});
        f.db().execute("ALTER TABLE DADOS_SIMPLES RENAME TO DADOS_SIMPLES_FORA");
        CalculationDriver driver(f.session);
        QVERIFY(!driver.RecomputeDeclaration(true));
        QCOMPARE(driver.calculationMode(), false);
        QCOMPARE(f.prompter.askedCodes(), QStringList{"991000"});
        QCOMPARE(f.stored("APURACAO_SIMPLES_04A", "Linha_05", "In_Mes = 2").toDouble(), 3000.0);
        QCOMPARE(f.stored("PJ_INFORMACOES_REFIS", "Linha_01", "In_Mes = 3").toDouble(), 0.0);
    }

    // Without the save flag only the carried values are written: the sheets' rows stay as
    // they were stored.
    void recomputationWithoutSavingWritesOnlyCarriedValues() {
        // RecomputeDeclaration(false) leaves 04A Linha_05 of month 2 at its stored 0, yet it still
        // writes the carried 300 for sheet 07, period 4.
        Fixture f;
        f.db().execute("UPDATE APURACAO_SIMPLES_04A SET Linha_03 = In_Mes * 1000 WHERE In_Declaracao = ?",
                       {f.key});
        f.db().execute("INSERT INTO DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, N, Va_Lucro, Va_Rendimentos) "
                       "VALUES (?, 1, 300, 0)",
                       {f.key});
        CalculationDriver driver(f.session);
        driver.setCalculationMode(true);
        QVERIFY(driver.RecomputeDeclaration(false));
        QCOMPARE(f.stored("APURACAO_SIMPLES_04A", "Linha_05", "In_Mes = 2").toDouble(), 0.0);
        QCOMPARE(
            f.db()
                .scalar("SELECT Va_Transporte FROM TRANSPORTE WHERE In_Declaracao = ? AND In_Ficha = '07' "
                        "AND In_Periodo = 4",
                        {f.key})
                .toString(),
            QString("300"));
    }

    // SaveActiveGridSheet saves the sheet on screen and leaves calculation mode off. After
    // ComputeSheet switches the driver to 07, RestoreActiveGridSheet brings back sheet 10 with its
    // saved 70,00, along with a cursor equal to {3, 2}.
    void activeSheetIsSavedAndRestoredAroundACommand() {
        Fixture f(Refis);
        CalculationDriver driver(f.session);
        driver.ShowGridSheet("10");
        type(driver, 3, 1, "70,00");
        QCOMPARE(driver.SaveActiveGridSheet(), CalculationDriver::SaveResult::Saved);
        QCOMPARE(driver.calculationMode(), false);
        driver.ComputeSheet("07");
        QCOMPARE(driver.sheetCode(), QString("07"));
        const std::optional<CalculationDriver::GridCursor> cursor = driver.RestoreActiveGridSheet();
        QVERIFY(cursor);
        QCOMPARE(driver.sheetCode(), QString("10"));
        QCOMPARE(*cursor, (CalculationDriver::GridCursor{3, 2}));
        QCOMPARE(cell(driver, 4, 1), QString("70,00"));
    }
};

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
VORA_TEST_GUILESS_MAIN(TestCalculationDriver)
#include "tst_CalculationDriver.moc"
