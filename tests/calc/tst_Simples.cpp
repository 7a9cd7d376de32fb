/*
 * Qt test cases check the Simples computation from small parts up to whole years: bracket lookup
 * in RateTables, the share of a month's revenue that a RevenueBand takes, the percentages
 * SimplesRate builds, single F04A/F04B items computed by SimplesComputation, whole years run
 * through the dictionary's sheet lines and a real FormulaEvaluator, the month indicator refresh,
 * and SimplesMonthState against database rows. FakeSheet keeps the sheet's cells in memory.
 * SimplesComputation reads and writes them through its SimplesGrid side, the evaluator reads
 * operands through its FormulaOperands side, and runFormulas writes each formula result back into
 * a cell. initTestCase builds the temporary data folder, dictionary and shipped rate tables once,
 * and every test reuses them while making its own grid, ScriptedPrompter and SimplesComputation.
 * Each test calls setGrid before computing, and wholeYear loads the lines, registers the built-ins
 * and attaches the evaluator before refreshing any column.
 */
#include "AmountPrinting.h"
#include "TempDataFolder.h"
#include "TestMain.h"
#include "calc/FormulaEvaluator.h"
#include "calc/FormulaOperands.h"
#include "calc/RateTables.h"
#include "calc/RevenueBand.h"
#include "calc/SimplesComputation.h"
#include "calc/SimplesFailure.h"
#include "calc/SimplesGrid.h"
#include "calc/SimplesRate.h"
#include "sheets/Dictionary.h"
#include "sheets/SheetProfile.h"
#include "shell/ScriptedPrompter.h"
#include "store/DeclarationContext.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <QTest>
#include <memory>

using namespace vora;
using vora::test::amount;

// Registering both types as metatypes lets them be used as QTest data columns, which addColumn and
// QFETCH require for non-built-in types.
Q_DECLARE_METATYPE(vora::DeclarationContext)
Q_DECLARE_METATYPE(vora::RateColumn)

namespace {

using Indicator = SimplesMonthState::Indicator;

// Scales whole reais into the Amount's unit count, so money(50) is fromUnits(50 × UnitsPerOne);
// every band and whole-number expectation below is built this way.
Amount money(qint64 whole) {
    return Amount::fromUnits(whole * Amount::UnitsPerOne);
}

// A declaration profile: size "1" ME or "2" EPP; limits in whole reais.
DeclarationContext declaration(const QString& size, qint64 me = 120000, qint64 epp = 1200000,
                               qint64 agreement = 0) {
    // The key is fixed at 1 because no test here reads it back. The period strings run from "0101"
    // to "3112", the whole year; the April case further down uses "0104", and its sheet starts at
    // column month 4.
    DeclarationContext context;
    context.key = 1;
    context.sizeClassification = size;
    context.periodStart = "0101";
    context.periodEnd = "3112";
    // The limits are kept as raw unit counts rather than Amount, so each whole-real argument is
    // multiplied by UnitsPerOne here; an agreement limit of 0 is the default for profiles without
    // a state or municipal agreement limit.
    context.meLimit = me * Amount::UnitsPerOne;
    context.eppLimit = epp * Amount::UnitsPerOne;
    context.agreementLimit = agreement * Amount::UnitsPerOne;
    return context;
}

// Takes the context by value and returns the changed copy, so profiles can be chained, as in
// withMunicipalAgreement(withStateAgreement(declaration("1"), "03"), "07"), without touching the
// caller's context.
DeclarationContext withStateAgreement(DeclarationContext context, const QString& startMonth,
                                      const QString& limit = "0") {
    // The ICMS flag is switched on together with the agreement, because the availability tests
    // expect ICMS to be usable only under a state agreement from its start month on.
    context.icms = "1";
    context.stateAgreement = "1";
    context.stateAgreementStartMonth = startMonth;
    // The limit is kept as text: "0" by default, and "1" in the whole-year case described as a
    // state agreement "with its limit".
    context.stateAgreementLimit = limit;
    return context;
}

// The municipal counterpart of withStateAgreement: switches on ISS and the municipal agreement
// from the given two-digit start month, with the limit text defaulting to "0".
DeclarationContext withMunicipalAgreement(DeclarationContext context, const QString& startMonth,
                                          const QString& limit = "0") {
    context.iss = "1";
    context.municipalAgreement = "1";
    context.municipalAgreementStartMonth = startMonth;
    context.municipalAgreementLimit = limit;
    return context;
}

// The loaded sheet in memory: cell texts by (item, grid column), the carried values written,
// and a formula pass that evaluates the lines' formulas through a real evaluator, writing
// every result into its cell as the screen shows it. Without lines any item may hold a value.
class FakeSheet : public SimplesGrid, public FormulaOperands {
public:
    // Grid columns start at 2 for the first month of the period, so a sheet of n month columns
    // ends at column n + 1; for example firstMonth 3 with two columns covers columns 2 and 3,
    // March and April.
    FakeSheet(QString code, int firstMonth, int columns)
        : code_(std::move(code))
        , firstMonth_(firstMonth)
        , lastColumn_(columns + 1) {}

    // The lines of the sheet; every cell starts as a sheet without stored rows shows it:
    // "0", and empty for lines neither typed, computed nor stored.
    void setLines(const SheetLines& lines) {
        // The lines are kept so that hasLine and runFormulas can consult them later. Inserting the
        // starting texts overwrites any cell already set, so setLines has to come before setText;
        // wholeYear keeps that order.
        lines_ = lines;
        for (const LineDefinition& line : lines.lines()) {
            // Item 0 marks a line with no item number, which has no cells to fill.
            if (line.item == 0)
                continue;
            const bool empty =
                line.kind() == UnstoredLine || line.kind() == BlankLine || line.kind() == TransportLine;
            // Fills every month column from 2 to lastColumn_, so each line's cells exist before
            // any input is typed.
            for (int column = 2; column <= lastColumn_; ++column)
                cells_.insert({line.item, column}, empty ? QString() : QStringLiteral("0"));
        }
    }
    // The evaluator is not owned and must outlive any runFormulas call; while it is null,
    // runFormulas only records the pass.
    void setEvaluator(const FormulaEvaluator* evaluator) { evaluator_ = evaluator; }
    void setText(int item, int column, const QString& text) { cells_.insert({item, column}, text); }
    void setCalculationMode(bool on) { calculationMode_ = on; }

    int lastColumn() const { return lastColumn_; }
    // The carried values are the ones SimplesComputation writes through writeCarriedValue, kept as
    // text under carriedKey.
    const QHash<QString, QString>& carried() const { return carried_; }
    // Builds keys such as carriedKey(7, 4, 1) = "7/4/1", which the empty-base tests look up to
    // find the mark left for item 7 in April, group 1.
    static QString carriedKey(int item, int period, int group) {
        return QStringLiteral("%1/%2/%3").arg(item).arg(period).arg(group);
    }
    // One entry per runFormulas call in call order, duplicates kept, so the refresh tests can tell
    // whether a column was recomputed.
    const QList<int>& formulaPasses() const { return formulaPasses_; }

    // Once lines are loaded, an item that is not among them reads as a default Amount instead of
    // being parsed. Any other cell, including one never set, goes through operandValue, so an
    // unreadable text gives an empty optional, as the whole-year check relies on.
    std::optional<Amount> value(int item, int column) const override {
        if (!hasLine(item))
            return Amount();
        return FormulaEvaluator::operandValue(cells_.value({item, column}));
    }
    QString text(int item, int column) const override { return cells_.value({item, column}); }
    void setValue(int item, int column, Amount value) override {
        // Values are written with two decimals, which is why a band cleared to zero later reads as
        // "0,00" in the split-line test.
        cells_.insert({item, column}, value.toString(2));
    }
    // The inverse of wholeYear's columnOf: column 2 is firstMonth_, and the result is clamped to
    // 1..12, so with firstMonth_ 4 column 10 is December and column 1 still reads as a valid
    // month.
    int monthOfColumn(int column) const override { return std::clamp(column + firstMonth_ - 2, 1, 12); }
    // A later write for the same item, period and group replaces the earlier text.
    void writeCarriedValue(int item, int period, int group, const QString& value) override {
        carried_.insert(carriedKey(item, period, group), value);
    }
    // Records the pass before checking for an evaluator, so tests without one still see which
    // columns were recomputed.
    void runFormulas(int column) override {
        formulaPasses_.append(column);
        if (!evaluator_)
            return;
        // Only lines listed as formula lines are visited, in the order formulaLines gives; each
        // formula sees the results already written for the same column, so that order matters.
        for (int position : lines_.formulaLines()) {
            const LineDefinition& line = lines_.at(position);
            // Only the first value group of a line is evaluated here.
            const LineValueGroup& group = line.groups[0];
            if (group.formula.isEmpty())
                continue;
            const CompactFormat format{group.compactFormat, group.formatLength, group.decimals};
            const Amount result = evaluator_->EvaluateFormula(group.formula, format, column, code_);
            // Lines whose display mask contains '%' are written with the second toString argument
            // false and all others with true, so percentage cells and money cells take the form
            // each expects to be read back in.
            const bool percentage = group.displayMask.contains(QLatin1Char('%'));
            cells_.insert({line.item, column}, result.toString(group.decimals, !percentage));
        }
    }
    // SimplesComputation asks this; the calculation-mode test shows that while it is true, no
    // availability is announced, although the column is still computed.
    bool calculationMode() const override { return calculationMode_; }

    // Both interfaces read the same cells, so a value written by a formula is what
    // SimplesComputation sees, and the other way round.
    std::optional<Amount> itemValue(int item, int column) const override { return value(item, column); }

private:
    // With no lines loaded every item counts as present, which lets the single-line tests type any
    // item; positionOfItem returning a negative value means the item is not on the sheet.
    bool hasLine(int item) const { return lines_.isEmpty() || lines_.positionOfItem(item) >= 0; }

    // Passed to EvaluateFormula as the sheet code for every formula of this grid.
    QString code_;
    int firstMonth_;
    int lastColumn_;
    SheetLines lines_;
    const FormulaEvaluator* evaluator_ = nullptr;
    // Cell texts keyed by (item, grid column), exactly as typed or as written back by setValue and
    // runFormulas.
    QHash<QPair<int, int>, QString> cells_;
    QHash<QString, QString> carried_;
    QList<int> formulaPasses_;
    bool calculationMode_ = false;
};

// One month of a year table: "<month>: <item>=<value> ... [| ipi icms iss]". Values use the
// Brazilian decimal comma; an item written "%NN" is the month's stored percentage of rate line
// NN, "~NN" says that rate line NN left the empty-base mark in the carried values.
struct MonthRow {
    // The month number before the colon, which wholeYear turns into a grid column.
    int month = 0;
    // (key, text) pairs in the order written; a key may begin with '%' or '~', and the text is
    // empty when the cell had no '=' or nothing after it.
    QList<QPair<QString, QString>> cells;
    // The words after '|', of which wholeYear looks for "ipi", "icms" and "iss".
    QStringList flags;
};

// Parses a whole year table; for example "4: 1=30000 3=100000 | ipi" gives month 4, cells (1,
// 30000) and (3, 100000), and the flag ipi.
QList<MonthRow> monthRows(const QString& table) {
    QList<MonthRow> rows;
    // Static so the pattern is compiled once and reused by every call; it splits on runs of
    // whitespace, so the column alignment in the tables has no effect.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& rawLine : table.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString line = rawLine.trimmed();
        // Lines holding only the raw string's indentation are dropped here, since splitting on
        // '\n' keeps them.
        if (line.isEmpty())
            continue;
        MonthRow row;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // The month is taken from the text before the first colon.
        row.month = line.left(colon).toInt();
        QString rest = line.mid(colon + 1);
        const qsizetype bar = rest.indexOf(QLatin1Char('|'));
        // Flags are split off first so that the cells part ends at the bar; a row such as "8:  |
        // icms" has flags but no cells.
        if (bar >= 0) {
            row.flags = rest.mid(bar + 1).split(blanks, Qt::SkipEmptyParts);
            rest = rest.left(bar);
        }
        for (const QString& cell : rest.split(blanks, Qt::SkipEmptyParts)) {
            const qsizetype equals = cell.indexOf(QLatin1Char('='));
            // A cell like "1=" keeps key "1" with an empty text, which is how the tables type an
            // empty services revenue.
            if (equals < 0)
                row.cells.append({cell, QString()});
            else
                row.cells.append({cell.left(equals), cell.mid(equals + 1)});
        }
        rows.append(row);
    }
    return rows;
}

} // namespace

class TestSimples : public QObject {
    Q_OBJECT

private:
    // The temporary data folder with its database; the dictionary and shipped tables below are
    // built from that database.
    std::unique_ptr<test::TempDataFolder> data_;
    std::unique_ptr<Dictionary> dictionary_;
    // Loaded once from the database, and used by every test that does not ask for customTables.
    RateTables shipped_;

    // A rate table with non-zero agreement limit percentages and no IPI row.
    static RateTables customTables() {
        // Two closed brackets, the first ending at 100 000 and the second running from 100 000,01
        // to 200 000, with no IPI row and a single agreement row numbered 1. A revenue of 150 000
        // on an ME line therefore needs a bracket 3 this table lacks, and any IPI month fails.
        return RateTables(
            {{1, Amount(), money(100000), amount("3"), amount("5")},
             {2, amount("100000,01"), money(200000), amount("4"), amount("6")}},
            std::nullopt,
            {{1, amount("1"), amount("2"), amount("1"), amount("2"), amount("0,3"), amount("0,4")}});
    }

    static RateTables tablesNamed(const QString& name, const RateTables& shipped) {
        // Any name other than "custom" selects the shipped tables, so the data rows only need to
        // spell the one exception.
        return name == u"custom" ? customTables() : shipped;
    }

private slots:
    void initTestCase() {
        // The folder must be valid before anything is built on its database.
        data_ = std::make_unique<test::TempDataFolder>();
        QVERIFY(data_->isValid());
        dictionary_ = std::make_unique<Dictionary>(data_->database());
        // The dictionary is loaded here, once, because wholeYear later asks it for sheet lines.
        dictionary_->LoadDictionary();
        shipped_ = RateTables::load(data_->database());
    }

    void cleanupTestCase() {
        // The dictionary is released before the folder whose database it was built on.
        dictionary_.reset();
        data_.reset();
    }

    // ---- Rate tables ----------------------------------------------------------------------

    void bracketHoldsRevenueAtTheCent_data() {
        // Names which rate table the row uses: "shipped" or "custom".
        QTest::addColumn<QString>("tables");
        QTest::addColumn<QString>("revenue");
        // The expected bracket number read back from the found bracket.
        QTest::addColumn<int>("bracket"); // 0: none

        // A revenue of zero already falls in bracket 1, the one starting at a default Amount.
        QTest::newRow("zero") << "shipped"
                              << "0" << 1;
        QTest::newRow("upper bound included") << "shipped"
                                              << "60000" << 1;
        QTest::newRow("lower bound included") << "shipped"
                                              << "60000,01" << 2;
        // The revenue is rounded to the cent before the lookup: 60 000,0049 becomes 60 000,00,
        // still inside bracket 1.
        QTest::newRow("below half a cent rounds down") << "shipped"
                                                       << "60000,0049" << 1;
        // 60 000,005 rounds half up to 60 000,01, the lower bound of bracket 2.
        QTest::newRow("half a cent rounds up") << "shipped"
                                               << "60000,005" << 2;
        // 120 000,01 goes past the third bracket, which ends at 120 000,00, into bracket 4.
        QTest::newRow("first EPP-only bracket") << "shipped"
                                                << "120000,01" << 4;
        QTest::newRow("last bracket") << "shipped"
                                      << "1080000,01" << 12;
        // The last shipped bracket has no upper bound, so a revenue this large still finds bracket
        // 12.
        QTest::newRow("open last bracket") << "shipped"
                                           << "900000000000000" << 12;
        // A negative revenue lies below the first bracket's lower bound, so no bracket is found
        // and the test compares 0.
        QTest::newRow("below the first bracket") << "shipped"
                                                 << "-0,01" << 0;
        // With a closed last bracket, a revenue above its upper bound is still given that last
        // bracket, so bracketHolding does not return empty here.
        QTest::newRow("above a closed last bracket") << "custom"
                                                     << "250000" << 2;
    }

    // The revenue text goes through the test's amount parser, which reads the Brazilian decimal
    // comma.
    void bracketHoldsRevenueAtTheCent() {
        QFETCH(QString, tables);
        QFETCH(QString, revenue);
        QFETCH(int, bracket);
        const std::optional<RateTables::Bracket> found =
            tablesNamed(tables, shipped_).bracketHolding(amount(revenue));
        // An empty optional is compared as 0, the value the data rows use for "none".
        QCOMPARE(found ? found->number : 0, bracket);
    }

    void shippedTablesLoadWholeAndExact() {
        // The shipped table is expected to have exactly twelve brackets.
        QCOMPARE(shipped_.brackets().size(), 12);
        QVERIFY(!shipped_.brackets().constLast().upper); // 1e15 is beyond the amount range
        // The shipped values have to come back exact, here 5,4 for the EPP column of bracket 4, so
        // any rounding while loading would show up.
        QCOMPARE(shipped_.bracketNumbered(4)->epp, amount("5,4"));
        QCOMPARE(shipped_.ipi()->me, amount("0,5"));
        QCOMPARE(shipped_.agreement(2)->issEpp, amount("0,5"));
        // Only agreement rows 1 and 2 are checked for; asking for 3 must give an empty result
        // instead of a default row.
        QVERIFY(!shipped_.agreement(3));
    }

    // ---- Bands ------------------------------------------------------------------------------

    void bandTakesTheMonthsShare_data() {
        QTest::addColumn<bool>("firstColumn");
        // Accumulated revenue up to the month before; only rows that are not the first column use
        // it.
        QTest::addColumn<qint64>("previous");
        // Accumulated revenue including the month, whose difference from previous is the month's
        // revenue in every row.
        QTest::addColumn<qint64>("accumulated");
        QTest::addColumn<qint64>("month");
        QTest::addColumn<qint64>("lower");
        QTest::addColumn<qint64>("upper"); // -1: unbounded
        QTest::addColumn<qint64>("expected");

        // Rows that are not the first column expect the accumulated revenue clipped to the band
        // minus the previous one clipped the same way; here both lie below 120 000, so 100 000 -
        // 50 000 = 50 000.
        QTest::newRow("below the top: the whole month")
            << false << 50000LL << 100000LL << 50000LL << 0LL << 120000LL << 50000LL;
        QTest::newRow("exactly at the top")
            << false << 100000LL << 120000LL << 20000LL << 0LL << 120000LL << 20000LL;
        // 150 000 clips to 120 000 and 100 000 stays, so the band takes the 20 000 that was left
        // below the top.
        QTest::newRow("crossing the top: what was left")
            << false << 100000LL << 150000LL << 50000LL << 0LL << 120000LL << 20000LL;
        // On the first column the accumulated revenue alone is clipped to the band: 150 000 clips
        // to 120 000, minus the bottom 0 gives 120 000.
        QTest::newRow("first month above the top: the top")
            << true << 0LL << 150000LL << 150000LL << 0LL << 120000LL << 120000LL;
        // Both totals are already at or above the top, so each clips to 120 000 and nothing is
        // left for the band.
        QTest::newRow("past the top") << false << 120000LL << 180000LL << 60000LL << 0LL << 120000LL << 0LL;
        // The band starts where the accumulated revenue ends, so both totals clip to 120 000 and
        // the result is 0.
        QTest::newRow("at the bottom: nothing")
            << false << 100000LL << 120000LL << 20000LL << 120000LL << 240000LL << 0LL;
        // 150 000 - 120 000 = 30 000; the part of the month below the bottom belongs to the band
        // under it.
        QTest::newRow("crossing the bottom: the part above")
            << false << 100000LL << 150000LL << 50000LL << 120000LL << 240000LL << 30000LL;
        QTest::newRow("from the bottom on: the whole month")
            << false << 120000LL << 180000LL << 60000LL << 120000LL << 240000LL << 60000LL;
        // First column inside the band: 150 000 - 120 000 = 30 000.
        QTest::newRow("first month inside")
            << true << 0LL << 150000LL << 150000LL << 120000LL << 240000LL << 30000LL;
        // 300 000 clips to 240 000, so the first column fills the whole band width of 120 000.
        QTest::newRow("first month across the band")
            << true << 0LL << 300000LL << 300000LL << 120000LL << 240000LL << 120000LL;
        // A single month running over the whole band: 240 000 - 120 000 = 120 000.
        QTest::newRow("one month across the band")
            << false << 100000LL << 300000LL << 200000LL << 120000LL << 240000LL << 120000LL;
        // Starting inside the band at 180 000 and ending past its top: 240 000 - 180 000 = 60 000.
        QTest::newRow("crossing the top from inside")
            << false << 180000LL << 300000LL << 120000LL << 120000LL << 240000LL << 60000LL;
        // Without a top only the bottom clips: 1 300 000 - 1 200 000 = 100 000.
        QTest::newRow("unbounded, crossing the bottom")
            << false << 1100000LL << 1300000LL << 200000LL << 1200000LL << -1LL << 100000LL;
        QTest::newRow("unbounded, above the bottom")
            << false << 1300000LL << 1350000LL << 50000LL << 1200000LL << -1LL << 50000LL;
    }

    void bandTakesTheMonthsShare() {
        QFETCH(bool, firstColumn);
        QFETCH(qint64, previous);
        QFETCH(qint64, accumulated);
        QFETCH(qint64, month);
        QFETCH(qint64, lower);
        QFETCH(qint64, upper);
        QFETCH(qint64, expected);
        // A negative upper in the data builds a band with no top.
        const RevenueBand band{money(lower), upper < 0 ? std::nullopt : std::optional<Amount>(money(upper))};
        // The result is compared as an optional, so an empty result fails even where zero is
        // expected.
        QCOMPARE(band.revenueOfMonth(firstColumn, money(previous), money(accumulated), money(month)),
                 std::optional<Amount>(money(expected)));
    }

    // ---- SimplesRate --------------------------------------------------------------------------

    void simplesRate_data() {
        QTest::addColumn<QString>("tables");
        // The declaration profile decides which agreements are in force and from which month.
        QTest::addColumn<DeclarationContext>("profile");
        QTest::addColumn<int>("item");
        QTest::addColumn<RateColumn>("column");
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QString>("indicators"); // of the month: "ipi icms iss"
        QTest::addColumn<QString>("multiplier"); // all three
        QTest::addColumn<bool>("limitSwitches"); // both
        QTest::addColumn<QString>("share");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("expected");

        // me has no agreement; state adds a state agreement from March and both adds a municipal
        // one from July on top of it, so the ISS part only counts from month 7.
        const DeclarationContext me = declaration("1");
        const DeclarationContext state = withStateAgreement(me, "03");
        const DeclarationContext both = withMunicipalAgreement(state, "07");
        const RateColumn ME = RateColumn::ME;
        const RateColumn EPP = RateColumn::EPP;

        // B = bracket 1 ME 3,0; f = 1 below a share of 30, 1,5 from 30 on.
        QTest::newRow("share 29,99: factor 1") << "shipped" << me << 10 << ME << "50000"
                                               << ""
                                               << "1" << false << "29,99" << 1 << "3";
        // Same line and bracket as the row above, but at a share of exactly 30 the factor becomes
        // 1,5: 3 × 1,5 = 4,5.
        QTest::newRow("share 30,00: factor 1,5") << "shipped" << me << 10 << ME << "50000"
                                                 << ""
                                                 << "1" << false << "30" << 1 << "4,5";
        // ME lines: 120 000,00 is in bracket 3 (5,0); above it bracket 3 still, not 4 (5,4).
        QTest::newRow("ME line at 120 000,00") << "shipped" << me << 7 << ME << "120000"
                                               << ""
                                               << "1" << false << "10" << 1 << "5";
        // Item 7 takes bracket 3 even one cent above 120 000, where a line placed by revenue takes
        // bracket 4 as the next row shows.
        QTest::newRow("ME line at 120 000,01: bracket 3") << "shipped" << me << 7 << ME << "120000,01"
                                                          << ""
                                                          << "1" << false << "10" << 1 << "5";
        // Item 17 places the revenue in its bracket as it is, so 120 000,01 lands in bracket 4
        // with 5,4.
        QTest::newRow("line by revenue at 120 000,01: bracket 4")
            << "shipped" << me << 17 << ME << "120000,01"
            << ""
            << "1" << false << "10" << 1 << "5,4";
        // EPP lines above 1 200 000,00 take bracket 12.
        QTest::newRow("EPP line above its bound") << "shipped" << me << 23 << EPP << "5000000"
                                                  << ""
                                                  << "1" << false << "10" << 1 << "8,6";
        // Item 12 has no basic percentage, so only the IPI part 0,5 at factor 1 and multiplier 1
        // remains.
        QTest::newRow("item without a basic percentage") << "shipped" << me << 12 << ME << "50000"
                                                         << "ipi"
                                                         << "1" << false << "10" << 1 << "0,5";
        // IPI 0,5 × f × multiplier: 3,0 × 1,5 + 0,5 × 1,5 × 1,2 = 4,5 + 0,9.
        QTest::newRow("IPI month, majorated") << "shipped" << me << 10 << ME << "50000"
                                              << "ipi"
                                              << "1,2" << false << "40" << 1 << "5,4";
        // Clause 1 ICMS ME 1,0 from March only.
        QTest::newRow("ICMS month before the agreement starts") << "shipped" << state << 7 << ME << "50000"
                                                                << "icms"
                                                                << "1" << false << "10" << 2 << "3";
        // In March the state agreement starts and clause 1 adds ICMS ME 1,0: 3 + 1 = 4.
        QTest::newRow("ICMS month when the agreement starts") << "shipped" << state << 7 << ME << "50000"
                                                              << "icms"
                                                              << "1" << false << "10" << 3 << "4";
        // Only a municipal agreement is in force, so the ICMS indicator adds nothing and the rate
        // stays at the basic 3.
        QTest::newRow("ICMS month without a state agreement")
            << "shipped" << withMunicipalAgreement(me, "01") << 7 << ME << "50000"
            << "icms"
            << "1" << false << "10" << 3 << "3";
        // Two indicators: clause 2 (EPP ICMS 2,0, ISS 0,5); ISS only from July.
        QTest::newRow("clause 2, ISS agreement not yet in force") << "shipped" << both << 15 << EPP << "50000"
                                                                  << "icms iss"
                                                                  << "1" << false << "10" << 6 << "7,4";
        // In July the municipal agreement is in force too, so the ISS 0,5 of clause 2 is added:
        // 7,4 + 0,5 = 7,9.
        QTest::newRow("clause 2, both in force") << "shipped" << both << 15 << EPP << "50000"
                                                 << "icms iss"
                                                 << "1" << false << "10" << 7 << "7,9";
        // The ICMS limit percentage (0,3) counts only with its switch, weighted but not majorated:
        // bracket 2 EPP 6 × 1,5 + ICMS 2 × 1,5 × 1,2 + 0,3 × 1,2 = 9 + 3,6 + 0,36.
        QTest::newRow("limit percentages with the switches")
            << "custom" << withMunicipalAgreement(withStateAgreement(declaration("2"), "01"), "01") << 34
            << EPP << "150000"
            << "icms"
            << "1,2" << true << "40" << 1 << "12,96";
        // Without the switches the ICMS limit percentage drops out: 12,96 - 0,3 × 1,2 = 12,6.
        QTest::newRow("limit percentages without the switches")
            << "custom" << withStateAgreement(declaration("2"), "01") << 34 << EPP << "150000"
            << "icms"
            << "1,2" << false << "40" << 1 << "12,6";
    }

    void simplesRate() {
        QFETCH(QString, tables);
        QFETCH(DeclarationContext, profile);
        QFETCH(int, item);
        QFETCH(RateColumn, column);
        QFETCH(QString, revenue);
        QFETCH(QString, indicators);
        QFETCH(QString, multiplier);
        QFETCH(bool, limitSwitches);
        QFETCH(QString, share);
        QFETCH(int, month);
        QFETCH(QString, expected);

        // One request carries everything SimplesRate reads for one month and one line.
        SimplesRateRequest request;
        request.column = column;
        request.bracketRevenue = amount(revenue);
        // Indicators are matched by substring, so "icms iss" switches on two of them and an empty
        // string none.
        request.ipi = indicators.contains(u"ipi");
        request.icms = indicators.contains(u"icms");
        request.iss = indicators.contains(u"iss");
        // The data rows use one multiplier for all three indicators and one flag for both
        // switches.
        request.ipiMultiplier = request.icmsMultiplier = request.issMultiplier = amount(multiplier);
        request.icmsLimitSwitch = request.issLimitSwitch = limitSwitches;
        request.servicesShare = amount(share);
        request.month = month;
        request.item = item;
        // The row's tables and profile are passed alongside the request, so the same request can
        // be priced against either table.
        QCOMPARE(SimplesRate(request, tablesNamed(tables, shipped_), profile), amount(expected));
    }

    void simplesRateFailsWithoutTheRowItNeeds() {
        const RateTables tables = customTables();
        SimplesRateRequest request;
        // With the custom table, the IPI request fails on the missing IPI row before any bracket
        // is looked for.
        request.item = 7;
        request.ipi = true; // no IPI row
        try {
            SimplesRate(request, tables, declaration("1"));
            QFAIL("no failure");
        } catch (const SimplesFailure& failure) {
            // The description must be the exact missingRowText, since that is the text later shown
            // to the user.
            QCOMPARE(failure.description, SimplesFailure::missingRowText());
        }
        request.ipi = false;
        // Without IPI the request gets past the IPI row, then fails on the bracket: item 7 lines
        // above 120 000 keep bracket 3, which the custom table does not have.
        request.bracketRevenue = money(150000); // above 120 000: bracket 3, which this table lacks
        QVERIFY_THROWS_EXCEPTION(SimplesFailure, SimplesRate(request, tables, declaration("1")));
    }

    // ---- Single lines -----------------------------------------------------------------------

    void singleLine_data() {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("item");
        // Texts go into grid column 2, the only column of the one-month grid built below.
        QTest::addColumn<QString>("cells"); // column 2: "item=text|..."
        QTest::addColumn<QString>("expected");

        // The 04A share divides item 4 by item 5 and truncates: 1 000 / 3 000 = 33,333…% gives
        // 33,33.
        QTest::newRow("04A share: truncated") << "F04A" << 6 << "4=1.000,00|5=3.000,00"
                                              << "33,33";
        QTest::newRow("04A share: 29,99 exactly") << "F04A" << 6 << "4=2.999,00|5=10.000,00"
                                                  << "29,99";
        // With no revenue in item 5 the share is 0 instead of a division by zero.
        QTest::newRow("04A share without revenue") << "F04A" << 6 << "4=1.000,00|5=0"
                                                   << "0";
        // Item 40 subtracts 38 and 39 from 37 and stops at zero: 100 - 60 - 50 = -10 gives 0.
        QTest::newRow("net due below the deductions") << "F04B" << 40 << "37=100|38=60|39=50"
                                                      << "0";
        QTest::newRow("net due equal to the deductions") << "F04B" << 40 << "37=110|38=60|39=50"
                                                         << "0";
        // On 04A the same rule uses items 19 to 21: 1 000 - 60 - 50 = 890.
        QTest::newRow("net due above the deductions") << "F04A" << 22 << "19=1.000,00|20=60|21=50"
                                                      << "890";
        // The percentage is still read with its " %" suffix: 1 000 × 12,50 % = 125.
        QTest::newRow("tax with the percentage shown with %") << "F04B" << 8 << "6=1.000,00|7=12,50 %"
                                                              << "125";
        QTest::newRow("tax with an empty percentage") << "F04B" << 8 << "6=1.000,00|7="
                                                      << "0";
        // 1 234,50 × 3 % = 37,035, returned with all three decimals so that rounding is left to
        // whoever shows it.
        QTest::newRow("tax keeps its decimals for rounding") << "F04A" << 9 << "7=1.234,50|8=3"
                                                             << "37,035";
        QTest::newRow("item without a computation") << "F04B" << 3 << "3=100"
                                                    << "0";
        // Item 40 is computed only on 04B, so asking 04A for it gives 0.
        QTest::newRow("04A number only 04B computes") << "F04A" << 40 << "37=100"
                                                      << "0";
    }

    void singleLine() {
        QFETCH(QString, sheet);
        QFETCH(int, item);
        QFETCH(QString, cells);
        QFETCH(QString, expected);

        // sheet.right(3) turns "F04A" into the sheet code "04A"; one month column starting in
        // January means column 2 is January. No lines are loaded, so every typed item is readable.
        FakeSheet grid(sheet.right(3), 1, 1);
        for (const QString& cell : cells.split(QLatin1Char('|'))) {
            const qsizetype equals = cell.indexOf(QLatin1Char('='));
            grid.setText(cell.left(equals).toInt(), 2, cell.mid(equals + 1));
        }
        ScriptedPrompter prompter;
        const DeclarationContext profile = declaration("1");
        SimplesComputation simples(shipped_, profile, prompter);
        simples.setGrid(&grid);
        // The row's sheet name picks which entry point receives the item and column.
        const Amount result = sheet == u"F04A" ? simples.F04A(item, 2) : simples.F04B(item, 2);
        QCOMPARE(result, amount(expected));
        // A correct single-line computation must not show any message.
        QVERIFY(prompter.asked().isEmpty());
    }

    void failureIsShownAndGivesZero_data() {
        QTest::addColumn<QString>("tables");
        QTest::addColumn<QString>("cells");
        QTest::addColumn<QString>("message");

        // Month 1 has IPI switched on below, so the custom table, which lacks an IPI row, fails.
        QTest::newRow("rate table without the row") << "custom"
                                                    << "4=50000|6=50000" << SimplesFailure::missingRowText();
        // Item 4 cannot be read as a number, so the evaluator's own text is expected as the
        // message.
        QTest::newRow("cell that is not a number") << "shipped"
                                                   << "4=abc|6=50000" << FormulaEvaluator::NotANumberText;
    }

    void failureIsShownAndGivesZero() {
        QFETCH(QString, tables);
        QFETCH(QString, cells);
        QFETCH(QString, message);

        const RateTables rateTables = tablesNamed(tables, shipped_);
        // A fresh one-column grid without lines, so both failure rows start from the same cells.
        FakeSheet grid("04B", 1, 1);
        for (const QString& cell : cells.split(QLatin1Char('|'))) {
            const qsizetype equals = cell.indexOf(QLatin1Char('='));
            grid.setText(cell.left(equals).toInt(), 2, cell.mid(equals + 1));
        }
        ScriptedPrompter prompter;
        const DeclarationContext profile = declaration("1");
        SimplesComputation simples(rateTables, profile, prompter);
        simples.setGrid(&grid);
        // The IPI indicator is what makes the custom table fail; with the shipped table it only
        // adds its part, and the failure has to come from item 4.
        simples.monthState().setIndicator(1, Indicator::Ipi, true);
        // A stored percentage set beforehand to show that a failure leaves it in place.
        simples.monthState().setPercentage(1, 7, amount("9,99"));

        // The failure is turned into a zero result and a message instead of an exception reaching
        // the caller.
        QCOMPARE(simples.F04B(7, 2), Amount());
        // Exactly one message, shown with the critical icon.
        QCOMPARE(prompter.asked().size(), 1);
        QCOMPARE(prompter.asked().constFirst().text, message);
        QCOMPARE(prompter.asked().constFirst().style.icon, Icon::Critical);
        QCOMPARE(simples.monthState().percentage(1, 7), amount("9,99")); // left as it was
    }

    void emptyBaseStoresZeroAndLeavesTheMark_data() {
        QTest::addColumn<QString>("base");
        QTest::newRow("empty") << "";
        QTest::newRow("blank") << " ";
        QTest::newRow("zero with decimals") << "0,00";
        QTest::newRow("zero") << "0";
    }

    void emptyBaseStoresZeroAndLeavesTheMark() {
        QFETCH(QString, base);
        // Column 2 is March and column 3 April, so the percentage and carried value below are
        // filed under month 4.
        FakeSheet grid("04B", 3, 2); // March and April
        grid.setText(4, 3, "50.000,00");
        // Every variant of the row, empty, blank, "0,00" or "0", must count as an empty base for
        // item 7.
        grid.setText(6, 3, base);
        ScriptedPrompter prompter;
        const DeclarationContext profile = declaration("1");
        SimplesComputation simples(shipped_, profile, prompter);
        simples.setGrid(&grid);
        // A stored percentage of 3 is set first to show that the empty base resets it to zero.
        simples.monthState().setPercentage(4, 7, amount("3"));

        QCOMPARE(simples.F04B(7, 3), Amount());
        QCOMPARE(simples.monthState().percentage(4, 7), Amount());
        // The mark goes into carried group 1 for item 7 in April.
        QCOMPARE(grid.carried().value(FakeSheet::carriedKey(7, 4, 1)), SimplesComputation::EmptyBaseMark);
        // The mark must itself read as zero, so anything reading the carried value as a number
        // gets 0.
        QCOMPARE(amount(SimplesComputation::EmptyBaseMark), Amount()); // reads as 0

        // A base that is not empty brings the rate back: bracket 1 ME 3, which is also stored
        // again for April.
        grid.setText(6, 3, "1,00");
        QCOMPARE(simples.F04B(7, 3), amount("3"));
        QCOMPARE(simples.monthState().percentage(4, 7), amount("3"));
    }

    void emptyServicesRevenueGivesNoAccumulation() {
        // An EPP 04A sheet from January with three columns, 2 to 4 for January to March.
        FakeSheet grid("04A", 1, 3);
        grid.setText(1, 2, "100");
        grid.setText(4, 2, "100");
        // An empty services revenue in February makes item 4 zero instead of carrying January's
        // 100.
        grid.setText(1, 3, "");
        grid.setText(1, 4, "50");
        ScriptedPrompter prompter;
        const DeclarationContext profile = declaration("2");
        SimplesComputation simples(shipped_, profile, prompter);
        simples.setGrid(&grid);
        QCOMPARE(simples.F04A(4, 3), Amount());
        // February's item 4 is written as zero, as the sheet would hold it after the call above.
        grid.setValue(4, 3, Amount());
        // March starts again from February's zero, so item 4 becomes only March's 50.
        QCOMPARE(simples.F04A(4, 4), money(50));
    }

    void splitLinesAreClearedWhenTheirBandIsEmpty() {
        FakeSheet grid("04B", 1, 2);
        // The split lines of every band start in February with a typed 7,00, so a cleared line is
        // easy to tell apart.
        for (int item : {6, 9, 14, 17, 22, 25, 30, 33})
            grid.setText(item, 3, "7,00");
        // January already passes the ME limit of 120 000 with 130 000, so February's 10 000 falls
        // wholly into the EPP band.
        grid.setText(3, 2, "130.000,00");
        grid.setText(4, 2, "130.000,00");
        grid.setText(3, 3, "10.000,00");
        grid.setText(4, 3, "140.000,00");
        ScriptedPrompter prompter;
        const DeclarationContext profile = declaration("1");
        SimplesComputation simples(shipped_, profile, prompter);
        simples.setGrid(&grid);

        QCOMPARE(simples.F04B(5, 3), Amount()); // ME band full since the first month
        QCOMPARE(grid.text(6, 3), QStringLiteral("0,00"));
        QCOMPARE(grid.text(9, 3), QStringLiteral("0,00"));
        QCOMPARE(simples.F04B(21, 3), money(10000)); // a band with revenue keeps its split
        QCOMPARE(grid.text(22, 3), QStringLiteral("7,00"));
        QCOMPARE(simples.F04B(13, 3), Amount()); // no agreement: no agreement band
        QCOMPARE(grid.text(14, 3), QStringLiteral("0,00"));
        QCOMPARE(grid.text(30, 3), QStringLiteral("7,00"));
    }

    // ---- Whole years --------------------------------------------------------------------------

    void wholeYear_data() {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<DeclarationContext>("profile");
        // Month rows of typed cells with the month's indicators after '|'.
        QTest::addColumn<QString>("inputs");
        // Month rows checked after the whole year ran; '%NN' and '~NN' keys are read as described
        // above MonthRow.
        QTest::addColumn<QString>("expected");

        // ME on sheet 04B, no agreement, IPI contributor from January to June. ME 120 000,00,
        // EPP 1 200 000,00. Basic percentages from the twelve-month brackets: ME 3,0 / 4,0 / 5,0
        // up to 60 000 / 90 000 / 120 000; EPP 5,4 up to 240 000, 5,8 up to 360 000, then
        // +0,4 every 120 000, 8,6 above 1 080 000. IPI adds 0,5. Share 10 on items 7, 15, 23,
        // 31 (f = 1) and 40 on items 10, 18, 26, 34 (f = 1,5).
        //  Jan: revenue 50 000, accumulated 50 000, ME band 50 000 (40 000 + 10 000).
        //       7: bracket 1, 3,0 + 0,5 = 3,5; 8 = 40 000 × 3,5 % = 1 400.
        //       10: 3,0 × 1,5 + 0,5 × 1,5 = 5,25; 11 = 10 000 × 5,25 % = 525. 37 = 40 = 1 925.
        //  Feb: 50 000, accumulated 100 000, ME band 50 000. 7: bracket 3, 5,0 + 0,5 = 5,5;
        //       8 = 2 750. 40 = 2 750 - 1 000 compensated = 1 750.
        //  Mar: 50 000, accumulated 150 000: ME band 120 000 - 100 000 = 20 000; 7: above
        //       120 000 the ME lines keep bracket 3: 5,5; 8 = 1 100. EPP band [120 000,
        //       1 200 000]: 150 000 - 120 000 = 30 000; 23: bracket 4 EPP 5,4 + 0,5 = 5,9;
        //       24 = 1 770. 37 = 2 870.
        //  Apr: 100 000, accumulated 250 000: ME band 0 clears 6 and 9. EPP band 100 000
        //       (70 000 + 30 000); 23: bracket 5, 5,8 + 0,5 = 6,3, 24 = 4 410; 26: 5,8 × 1,5 +
        //       0,5 × 1,5 = 9,45, 27 = 2 835. 37 = 7 245; 40 = 7 245 - 245 suspended = 7 000.
        //  May: no revenue: every band 0, the typed 22 is cleared, 23 keeps the empty-base mark.
        //  Jun: 1 000 000, accumulated 1 250 000: EPP band 1 200 000 - 250 000 = 950 000;
        //       23: above 1 200 000 bracket 12, 8,6 + 0,5 = 9,1, 24 = 86 450. Excess band
        //       1 250 000 - 1 200 000 = 50 000; 31: 8,6 + 0,5 × 1,2 = 9,2, 32 = 4 600.
        //       37 = 91 050.
        //  Jul: 100 000 (no IPI), accumulated 1 350 000: excess band 100 000 (60 000 + 40 000);
        //       31: 8,6, 32 = 5 160; 34: 8,6 × 1,5 = 12,9, 35 = 5 160. 37 = 10 320.
        //  Aug-Nov: nothing. Dec: 10 000, accumulated 1 360 000: 31: 8,6, 32 = 860.
        QTest::newRow("ME, 04B, without agreement") << "04B" <<
            [] {
                // An IPI contributor, so IPI can be switched on in the months that carry the ipi
                // flag.
                DeclarationContext c = declaration("1");
                c.ipi = "1";
                return c;
            }() << R"(
                1: 3=50000 6=40000 9=10000                    | ipi
                2: 3=50000 6=50000 38=1000                    | ipi
                3: 3=50000 6=20000 22=30000                   | ipi
                4: 3=100000 6=5000 9=5000 22=70000 25=30000 39=245 | ipi
                5: 3=0 22=100                                 | ipi
                6: 3=1000000 22=950000 30=50000               | ipi
                7: 3=100000 30=60000 33=40000
                12: 3=10000 30=10000
            )"
                                                    << R"(
                1: 4=50000 5=50000 7=3,5 8=1400 10=5,25 11=525 12=1925 21=0 23=0 28=0 29=0 37=1925 40=1925
                2: 4=100000 5=50000 7=5,5 8=2750 10=0 11=0 12=2750 21=0 37=2750 40=1750 ~10
                3: 4=150000 5=20000 7=5,5 8=1100 21=30000 23=5,9 24=1770 26=0 28=1770 37=2870 40=2870
                4: 4=250000 5=0 6=0 9=0 7=0 8=0 12=0 21=100000 23=6,3 24=4410 26=9,45 27=2835 28=7245 37=7245 40=7000 %26=9,45 %7=0
                5: 4=250000 5=0 21=0 22=0 23=0 24=0 28=0 29=0 37=0 40=0 ~23 %23=0
                6: 4=1250000 5=0 21=950000 23=9,1 24=86450 29=50000 31=9,2 32=4600 36=4600 37=91050 40=91050
                7: 4=1350000 21=0 29=100000 31=8,6 32=5160 34=12,9 35=5160 36=10320 37=10320 40=10320
                8: 4=1350000 29=0 31=0 37=0 40=0
                12: 4=1360000 29=10000 31=8,6 32=860 34=0 35=0 37=860 40=860
            )";

        // ME on sheet 04B under a state agreement from March with its limit (ICMS factor 1,2,
        // ICMS switch off), ICMS contributor every month. Agreement limit 240 000,00: bands
        // ME [0, 120 000], agreement [120 000, 240 000], EPP [240 000, 1 200 000], excess.
        // Clause 1 (ICMS only): ME 1,0, EPP 2,5.
        //  Jan: 40 000; 7: bracket 1, 3,0 (before March no ICMS); 8 = 1 200.
        //  Feb: accumulated 80 000; 7: bracket 2, 4,0; 8 = 1 600.
        //  Mar: accumulated 120 000 (the ME limit): ME band 40 000 (30 000 + 10 000);
        //       7: bracket 3, 5,0 + 1,0 = 6,0, 8 = 1 800; 10: 5,0 × 1,5 + 1,0 × 1,5 = 9,0,
        //       11 = 900. Agreement band 0.
        //  Apr: 60 000, accumulated 180 000: ME band 0; agreement band 60 000; 15: bracket 4
        //       EPP 5,4 + 2,5 = 7,9, 16 = 4 740.
        //  May: 100 000, accumulated 280 000: agreement band 240 000 - 180 000 = 60 000, all
        //       majorated: 18: bracket 5 5,8 × 1,5 + 2,5 × 1,5 = 12,45, 19 = 7 470. EPP band
        //       280 000 - 240 000 = 40 000; 23: 5,8 + 2,5 × 1,2 = 8,8, 24 = 3 520.
        //       37 = 10 990; 40 = 10 990 - 990 = 10 000.
        //  Jun: no revenue and 100 compensated: 40 = 0, never negative.
        //  Jul: 50 000, accumulated 330 000: EPP band 50 000 (20 000 + 30 000); 23: 8,8,
        //       24 = 1 760; 26: 5,8 × 1,5 + 2,5 × 1,5 × 1,2 = 13,2, 27 = 3 960. 37 = 5 720.
        //  Dec: 900 000, accumulated 1 230 000: EPP band 1 200 000 - 330 000 = 870 000;
        //       23: bracket 12 8,6 + 3,0 = 11,6, 24 = 100 920. Excess 30 000; 31: 8,6 + 2,5 ×
        //       1,2 = 11,6, 32 = 3 480. 37 = 104 400.
        QTest::newRow("ME, 04B, state agreement with its limit")
            << "04B" << withStateAgreement(declaration("1", 120000, 1200000, 240000), "03", "1") << R"(
                1: 3=40000 6=40000                  | icms
                2: 3=40000 6=40000                  | icms
                3: 3=40000 6=30000 9=10000          | icms
                4: 3=60000 14=60000                 | icms
                5: 3=100000 17=60000 22=40000 38=990 | icms
                6: 3=0 38=100                       | icms
                7: 3=50000 22=20000 25=30000        | icms
                8:                                  | icms
                9:                                  | icms
                10:                                 | icms
                11:                                 | icms
                12: 3=900000 22=870000 30=30000     | icms
            )"
            << R"(
                1: 4=40000 5=40000 7=3 8=1200 10=0 12=1200 13=0 15=0 20=0 21=0 37=1200 40=1200
                2: 4=80000 5=40000 7=4 8=1600 37=1600 40=1600
                3: 4=120000 5=40000 7=6 8=1800 10=9 11=900 12=2700 13=0 37=2700 40=2700 %10=9
                4: 4=180000 5=0 6=0 7=0 13=60000 15=7,9 16=4740 18=0 20=4740 21=0 37=4740 40=4740
                5: 4=280000 13=60000 15=0 18=12,45 19=7470 20=7470 21=40000 23=8,8 24=3520 26=0 28=3520 37=10990 40=10000
                6: 4=280000 13=0 21=0 37=0 40=0
                7: 4=330000 21=50000 23=8,8 24=1760 26=13,2 27=3960 28=5720 37=5720 40=5720
                12: 4=1230000 21=870000 23=11,6 24=100920 29=30000 31=11,6 32=3480 36=3480 37=104400 40=104400
            )";

        // EPP on sheet 04A from April to December, no agreement, IPI contributor from April to
        // June. Bands: EPP [0, 1 200 000], excess. f from item 6, the services share of the
        // accumulated revenue truncated to two decimals.
        //  Apr: services 30 000 of 100 000: share 30,00, f = 1,5; EPP band 100 000;
        //       14: bracket 3 EPP 5,4 × 1,5 + 0,5 × 1,5 = 8,85; 15 = 8 850.
        //  May: 0 of 200 000: 30 000 / 300 000 = 10,00; 14: bracket 5 5,8 + 0,5 = 6,3,
        //       15 = 12 600; 22 = 12 600 - 600 = 12 000.
        //  Jun: 89 960 of 100 000: 119 960 / 400 000 = 29,99, f = 1; 14: bracket 6 6,2 + 0,5
        //       = 6,7; 15 = 6 700.
        //  Jul: 80 040 of 200 000: 200 000 / 600 000 = 33,33, f = 1,5; 14: bracket 7
        //       6,6 × 1,5 = 9,9; 15 = 19 800.
        //  Aug: 700 000, accumulated 1 300 000, share 15,38: EPP band 1 200 000 - 600 000
        //       = 600 000, 14: bracket 12 8,6, 15 = 51 600; excess band 100 000, 17: 8,6,
        //       18 = 8 600. 19 = 60 200.
        //  Sep: 100 000 of 100 000: 300 000 / 1 400 000 = 21,42; EPP band 0; excess 100 000,
        //       18 = 8 600.
        //  Oct: services left empty: item 4 is 0 and so the share; excess 50 000, 18 = 4 300.
        //  Nov: services 10 000: item 4 starts again from October's 0: 10 000, share
        //       10 000 / 1 450 000 = 0,68. No revenue.
        QTest::newRow("EPP, 04A from April, without agreement") << "04A" <<
            [] {
                // An EPP profile whose period starts in April, so the sheet has nine columns,
                // April to December.
                DeclarationContext c = declaration("2");
                c.ipi = "1";
                // Day 01 of month 04; wholeYear reads the first month through periodStartMonth.
                c.periodStart = "0104";
                return c;
            }() << R"(
                4: 1=30000 3=100000         | ipi
                5: 1=0 3=200000 20=600      | ipi
                6: 1=89960 3=100000         | ipi
                7: 1=80040 3=200000
                8: 1=0 3=700000
                9: 1=100000 3=100000
                10: 1= 3=50000
                11: 1=10000 3=0
                12: 1=0 3=0
            )"
                                                                << R"(
                4: 4=30000 5=100000 6=30 13=100000 14=8,85 15=8850 16=0 17=0 18=0 19=8850 22=8850 %14=8,85 ~17
                5: 4=30000 5=300000 6=10 13=200000 14=6,3 15=12600 19=12600 22=12000
                6: 4=119960 5=400000 6=29,99 13=100000 14=6,7 15=6700 19=6700 22=6700
                7: 4=200000 5=600000 6=33,33 13=200000 14=9,9 15=19800 19=19800 22=19800
                8: 4=200000 5=1300000 6=15,38 13=600000 14=8,6 15=51600 16=100000 17=8,6 18=8600 19=60200 22=60200
                9: 4=300000 5=1400000 6=21,42 13=0 14=0 15=0 16=100000 17=8,6 18=8600 19=8600 22=8600
                10: 4=0 5=1450000 6=0 16=50000 17=8,6 18=4300 19=4300 22=4300
                11: 4=10000 5=1450000 6=0,68 16=0 17=0 18=0 19=0 22=0
                12: 4=10000 5=1450000 6=0,68 19=0 22=0
            )";

        // EPP on sheet 04A under a state agreement from January and a municipal one from July,
        // no limits; ICMS contributor every month, ISS from May. Agreement limit 360 000,00:
        // bands agreement [0, 360 000], EPP [360 000, 1 200 000], excess. Clause 1 (ICMS only)
        // EPP ICMS 2,5; clause 2 (both indicators) ICMS 2,0, ISS 0,5, the ISS part only from July.
        //  Jan-Mar: 100 000 a month, share 0: 11: bracket 3 / 4 / 5: 5,4 / 5,4 / 5,8 + 2,5;
        //       12 = 7 900 / 7 900 / 8 300.
        //  Apr: accumulated 400 000: agreement band 60 000, 11: bracket 6 6,2 + 2,5 = 8,7,
        //       12 = 5 220; EPP band 40 000, 14: 8,7, 15 = 3 480. 19 = 8 700.
        //  May: services 200 000 of 200 000: share 33,33, f = 1,5; EPP band 200 000; 14:
        //       bracket 7 6,6 × 1,5 + 2,0 × 1,5 = 12,9 (ISS not yet); 15 = 25 800; 22 = 25 000.
        //  Jun: nothing.
        //  Jul: 300 000, accumulated 900 000, share 22,22: 14: bracket 10 7,8 + 2,0 + 0,5 =
        //       10,3; 15 = 30 900.
        //  Aug: 400 000, accumulated 1 300 000: EPP band 300 000, 14: bracket 12 8,6 + 2,5 =
        //       11,1, 15 = 33 300; excess 100 000, 17: 8,6 + 2,0 × 1,2 + 0,5 × 1,2 = 11,6,
        //       18 = 11 600. 19 = 44 900.
        //  Sep: 100 000 services of 100 000: share 21,42; 18 = 11 600.
        //  Oct: 400 000 of 400 000: 700 000 / 1 800 000 = 38,88, f = 1,5: 17: 8,6 × 1,5 +
        //       2,0 × 1,5 × 1,2 + 0,5 × 1,5 × 1,2 = 17,4; 18 = 69 600.
        QTest::newRow("EPP, 04A, state and municipal agreements")
            << "04A"
            << withMunicipalAgreement(withStateAgreement(declaration("2", 120000, 1200000, 360000), "01"),
                                      "07")
            << R"(
                1: 1=0 3=100000               | icms
                2: 1=0 3=100000               | icms
                3: 1=0 3=100000               | icms
                4: 1=0 3=100000               | icms
                5: 1=200000 3=200000 21=800   | icms iss
                6: 1=0 3=0                    | icms iss
                7: 1=0 3=300000               | icms iss
                8: 1=0 3=400000               | icms iss
                9: 1=100000 3=100000          | icms iss
                10: 1=400000 3=400000         | icms iss
                11:                           | icms iss
                12:                           | icms iss
            )"
            << R"(
                1: 4=0 5=100000 6=0 10=100000 11=7,9 12=7900 13=0 14=0 16=0 19=7900 22=7900
                2: 5=200000 10=100000 11=7,9 12=7900 19=7900
                3: 5=300000 10=100000 11=8,3 12=8300 19=8300
                4: 5=400000 10=60000 11=8,7 12=5220 13=40000 14=8,7 15=3480 19=8700 22=8700
                5: 4=200000 5=600000 6=33,33 10=0 11=0 12=0 13=200000 14=12,9 15=25800 19=25800 22=25000
                6: 5=600000 6=33,33 13=0 14=0 15=0 19=0 22=0
                7: 5=900000 6=22,22 13=300000 14=10,3 15=30900 19=30900 22=30900
                8: 5=1300000 6=15,38 13=300000 14=11,1 15=33300 16=100000 17=11,6 18=11600 19=44900 %17=11,6
                9: 4=300000 5=1400000 6=21,42 13=0 16=100000 17=11,6 18=11600 19=11600
                10: 4=700000 5=1800000 6=38,88 16=400000 17=17,4 18=69600 19=69600
                11: 5=1800000 16=0 17=0 19=0
            )";
    }

    // Fills the typed lines of the sheet's period, then computes its columns in order the way
    // a sheet is opened: for each column the month indicators are refreshed, which runs the
    // formula pass of the shipped lines (with their "#F04A"/"#F04B" calls) for the column.
    void wholeYear() {
        QFETCH(QString, sheet);
        QFETCH(DeclarationContext, profile);
        QFETCH(QString, inputs);
        QFETCH(QString, expected);

        // For the April profile firstMonth is 4 and columns is 9, so the grid ends at column 10.
        const int firstMonth = profile.periodStartMonth();
        const int columns = 12 - firstMonth + 1;
        FakeSheet grid(sheet, firstMonth, columns);
        // Loads the sheet's screen lines for this profile before any input is typed, because
        // setLines resets every cell to its starting text and would wipe the inputs.
        grid.setLines(dictionary_->LoadSheetLines(sheet, Dictionary::ScreenPresentation,
                                                  SheetProfile::fromContext(profile)));
        ScriptedPrompter prompter;
        SimplesComputation simples(shipped_, profile, prompter);
        // The evaluator reads operands from the same grid and reports through the same prompter,
        // so a formula failure would show up in prompter.asked().
        FormulaEvaluator evaluator(grid, prompter);
        // The built-ins have to be registered before the first pass, since the shipped formulas
        // call "#F04A"/"#F04B".
        simples.registerBuiltIns(evaluator);
        simples.setGrid(&grid);
        // Attached last; until now runFormulas would only have recorded passes.
        grid.setEvaluator(&evaluator);

        // Inverse of FakeSheet::monthOfColumn: the period's first month is column 2.
        const auto columnOf = [&](int month) { return month - firstMonth + 2; };
        // All months are typed and flagged before anything is computed; a listed month without a
        // flag gets all three indicators off, as July does in the first row.
        for (const MonthRow& row : monthRows(inputs)) {
            for (const auto& [item, text] : row.cells)
                grid.setText(item.toInt(), columnOf(row.month), text);
            simples.monthState().setIndicator(row.month, Indicator::Ipi, row.flags.contains(u"ipi"));
            simples.monthState().setIndicator(row.month, Indicator::Icms, row.flags.contains(u"icms"));
            simples.monthState().setIndicator(row.month, Indicator::Iss, row.flags.contains(u"iss"));
        }
        // Columns are computed from left to right because each month's accumulated revenue builds
        // on earlier columns, for example February's 100 000 from January's 50 000 plus 50 000.
        for (int column = 2; column <= grid.lastColumn(); ++column)
            simples.RefreshMonthIndicators(sheet, grid.monthOfColumn(column), column);
        // A whole year that computes correctly must raise no message at all.
        QCOMPARE(prompter.asked().size(), 0);

        for (const MonthRow& row : monthRows(expected)) {
            const int column = columnOf(row.month);
            for (const auto& [item, text] : row.cells) {
                const QString where = QStringLiteral("month %1 item %2").arg(row.month).arg(item);
                if (item.startsWith(u'%')) {
                    // '%NN' checks the percentage stored for rate line NN in that month, not a
                    // cell.
                    QVERIFY2(simples.monthState().percentage(row.month, item.mid(1).toInt()) == amount(text),
                             qPrintable(where));
                } else if (item.startsWith(u'~')) {
                    // '~NN' checks that rate line NN left the empty-base mark in carried group 1
                    // for that month.
                    QVERIFY2(grid.carried().value(FakeSheet::carriedKey(item.mid(1).toInt(), row.month, 1)) ==
                                 SimplesComputation::EmptyBaseMark,
                             qPrintable(where));
                } else {
                    // A cell that does not parse fails with its text, which points straight at the
                    // cell that went wrong.
                    const std::optional<Amount> value = grid.value(item.toInt(), column);
                    QVERIFY2(value,
                             qPrintable(where + " is not a number: " + grid.text(item.toInt(), column)));
                    // Compared as amounts, so "1400" and "1.400,00" count as the same value.
                    if (*value != amount(text)) {
                        QFAIL(qPrintable(QStringLiteral("%1: %2, expected %3")
                                             .arg(where, grid.text(item.toInt(), column), text)));
                    }
                }
            }
        }
    }

    // ---- Month indicators ---------------------------------------------------------------------

    void availabilityFollowsTheProfile_data() {
        // Each profile is refreshed for a single month and the announced availability is compared
        // with the expected flags.
        QTest::addColumn<DeclarationContext>("profile");
        QTest::addColumn<int>("month");
        // Space-separated names of the indicators expected to be usable: "ipi", "icms", "iss".
        QTest::addColumn<QString>("usable");

        DeclarationContext ipi = declaration("1");
        ipi.ipi = "1";
        DeclarationContext icmsWithoutAgreement = declaration("1");
        icmsWithoutAgreement.icms = "1";
        // A state agreement from May and a municipal one from March.
        const DeclarationContext both =
            withMunicipalAgreement(withStateAgreement(declaration("1"), "05"), "03");

        QTest::newRow("IPI contributor") << ipi << 1 << "ipi";
        // ICMS without a state agreement is never usable, even though the profile sets the icms
        // flag.
        QTest::newRow("ICMS without a state agreement") << icmsWithoutAgreement << 6 << "";
        QTest::newRow("ICMS before the state agreement")
            << withStateAgreement(declaration("1"), "05") << 4 << "";
        QTest::newRow("ICMS from the state agreement")
            << withStateAgreement(declaration("1"), "05") << 5 << "icms";
        QTest::newRow("ISS from the municipal agreement")
            << withMunicipalAgreement(declaration("1"), "02") << 2 << "iss";
        QTest::newRow("both before the first agreement") << both << 2 << "";
        // From March, the start of the earlier agreement, both ICMS and ISS are expected to be
        // usable, although the state agreement itself starts in May.
        QTest::newRow("both from the first agreement") << both << 3 << "icms iss";
    }

    void availabilityFollowsTheProfile() {
        QFETCH(DeclarationContext, profile);
        QFETCH(int, month);
        QFETCH(QString, usable);

        // A full year from January, so column month + 1 is the month being refreshed.
        FakeSheet grid("04B", 1, 12);
        ScriptedPrompter prompter;
        SimplesComputation simples(shipped_, profile, prompter);
        simples.setGrid(&grid);
        QList<SimplesComputation::IndicatorAvailability> told;
        // Records every availability the computation announces.
        simples.setAvailabilityListener([&](const auto& availability) { told.append(availability); });

        // The fourth argument is true only here; the empty formulaPasses below shows that this
        // refresh does not recompute the column.
        simples.RefreshMonthIndicators("04B", month, month + 1, true);
        const SimplesComputation::IndicatorAvailability expected{
            "04B", month, usable.contains(u"ipi"), usable.contains(u"icms"), usable.contains(u"iss")};
        QCOMPARE(told.size(), 1);
        // The announced and the kept availability must both match.
        QVERIFY(told.constFirst() == expected);
        QVERIFY(simples.availability() == expected);
        QVERIFY(grid.formulaPasses().isEmpty()); // without recomputation
    }

    // The computation remembers the last refreshed column and skips a repeated refresh of it.
    void refreshRunsOncePerColumn() {
        FakeSheet grid("04A", 1, 12);
        ScriptedPrompter prompter;
        const DeclarationContext profile = declaration("1");
        SimplesComputation simples(shipped_, profile, prompter);
        simples.setGrid(&grid);
        int told = 0;
        simples.setAvailabilityListener([&](const auto&) { ++told; });

        // The second call for column 2 neither recomputes nor announces again: one pass, one
        // announcement.
        simples.RefreshMonthIndicators("04A", 1, 2);
        simples.RefreshMonthIndicators("04A", 1, 2);
        QCOMPARE(grid.formulaPasses(), QList<int>({2}));
        QCOMPARE(told, 1);

        // Forgetting the column makes the next refresh of column 2 count again.
        simples.forgetRememberedColumn();
        QCOMPARE(simples.rememberedColumn(), SimplesComputation::NoColumn);
        simples.RefreshMonthIndicators("04A", 1, 2);
        simples.RefreshMonthIndicators("04A", 2, 3);
        // Column 2 is computed again, and column 3, a different column, is computed anyway: three
        // passes and three announcements in all.
        QCOMPARE(grid.formulaPasses(), QList<int>({2, 2, 3}));
        QCOMPARE(told, 3);
    }

    void calculationModeLeavesTheCheckBoxesAlone() {
        FakeSheet grid("04A", 1, 12);
        // In calculation mode the month check boxes are left as they are.
        grid.setCalculationMode(true);
        ScriptedPrompter prompter;
        DeclarationContext profile = declaration("1");
        // An IPI contributor, whose IPI would be usable outside calculation mode.
        profile.ipi = "1";
        SimplesComputation simples(shipped_, profile, prompter);
        simples.setGrid(&grid);
        int told = 0;
        simples.setAvailabilityListener([&](const auto&) { ++told; });

        simples.RefreshMonthIndicators("04A", 5, 6);
        // No announcement is made and availability keeps its default, so ipi stays false.
        QCOMPARE(told, 0);
        QVERIFY(!simples.availability().ipi);
        QCOMPARE(grid.formulaPasses(), QList<int>({6})); // the column is still computed
    }

    // ---- Monthly state ------------------------------------------------------------------------

    void monthStateColumns() {
        // The 04A state has seven columns: the three indicators and four percentage lines.
        QCOMPARE(SimplesMonthState::columnNames("04A"),
                 QStringList({"In_IPI", "In_ICMS", "In_ISS", "Lin08PercCalc", "Lin11PercCalc",
                              "Lin14PercCalc", "Lin17PercCalc"}));
        // Every 04B state column must exist in the 04B table, or loadRow and storeRow would have
        // no field to use.
        QCOMPARE(SimplesMonthState::columnNames("04B").size(), 11);
        for (const QString& column : SimplesMonthState::columnNames("04B"))
            QVERIFY2(data_->database().columns("APURACAO_SIMPLES_04B").contains(column), qPrintable(column));
    }

    void monthStateTravelsWithTheSheetRows() {
        // The database of the shared data folder, to which a declaration row is added for this
        // test.
        Database& db = data_->database();
        const int key = data_->insertDeclaration();
        db.execute(
            "INSERT INTO APURACAO_SIMPLES_04B (In_Declaracao, In_Mes, In_Coluna, In_IPI, In_ICMS, In_ISS, "
            "Lin07PercCalc, Lin34PercCalc) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {key, 3, 1, "1", "0", QVariant(), 5.25, 12.9});
        QSqlQuery rows = db.query("SELECT * FROM APURACAO_SIMPLES_04B WHERE In_Declaracao = ?", {key});
        QVERIFY(rows.next());

        SimplesMonthState state;
        // State set before loading, to show that loadRow replaces it: ISS set on here must read
        // off after loading the NULL column.
        state.setIndicator(3, Indicator::Iss, true);
        state.setPercentage(3, 10, amount("7")); // a column the row has: NULL reads as 0
        // Loading month 3 touches only month 3; month 4 below stays at zero.
        state.loadRow(3, rows.record());
        QVERIFY(state.isOn(3, Indicator::Ipi));
        QVERIFY(!state.isOn(3, Indicator::Icms));
        // A NULL indicator reads as off.
        QVERIFY(!state.isOn(3, Indicator::Iss));
        QCOMPARE(state.percentage(3, 7), amount("5,25"));
        QCOMPARE(state.percentage(3, 34), amount("12,9"));
        QCOMPARE(state.percentage(3, 10), Amount());
        QCOMPARE(state.percentage(4, 7), Amount());

        // Changes made after loading, which storeRow must write into the record.
        state.setIndicator(3, Indicator::Iss, true);
        state.setPercentage(3, 26, amount("13,2"));
        QSqlRecord record = rows.record();
        // Writes the month's indicators as "1"/"0" text and its percentages into the record's
        // state columns.
        state.storeRow(3, record);
        QCOMPARE(record.value("In_ISS").toString(), QStringLiteral("1"));
        QCOMPARE(record.value("In_ICMS").toString(), QStringLiteral("0"));
        // The percentage comes back from the record as the double 13.2.
        QCOMPARE(record.value("Lin26PercCalc").toDouble(), 13.2);
        QCOMPARE(record.value("Linha_03"), rows.record().value("Linha_03")); // not part of the state

        // A sheet line column that is not part of the state is refused, and reading it gives an
        // invalid QVariant.
        QVERIFY(!state.setColumnValue(3, "Linha_07", 1));
        QVERIFY(!state.columnValue(3, "Linha_07").isValid());
        QVERIFY(state.setColumnValue(12, "lin23perccalc", 8.8));
        QCOMPARE(state.percentage(12, 23), amount("8,8"));
        // clear empties the state for every month: percentages read as zero and indicators as "0".
        state.clear();
        QCOMPARE(state.percentage(12, 23), Amount());
        QCOMPARE(state.indicator(3, Indicator::Ipi), QStringLiteral("0"));
    }
};

// The generated moc file included below is needed because the Q_OBJECT test class is declared in
// this .cpp file.
VORA_TEST_GUILESS_MAIN(TestSimples)
#include "tst_Simples.moc"
