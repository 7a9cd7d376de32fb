/*
 * Drives FormulaEvaluator through Qt Test cases. A fake operand source built from a compact cell
 * string supplies item values, and a ScriptedPrompter records any messages. Each test compares the
 * evaluated Amount and the prompt texts with the expected ones. The data rows pin down the
 * evaluation rules: strict left-to-right order, zero for empty items and division by zero, how a
 * constant after % is read, grouped formulas in parentheses, rounding by a display mask, and which
 * failure raises which critical message. Further tests cover registered built-ins, reuse of a
 * parsed formula, tokenizing, and the lenient versus strict text conversions.
 */
#include "AmountPrinting.h"
#include "TestMain.h"
#include "calc/FormulaEvaluator.h"
#include "calc/FormulaOperands.h"
#include "shell/ScriptedPrompter.h"

#include <QTest>

using namespace vora;
using vora::test::amount;

// Registers the parse-result kind with Qt's meta-type system so QTest can carry it as a column
// type in tokenizes_data.
Q_DECLARE_METATYPE(vora::ParsedFormula::Kind)

namespace {

// The cell texts of one grid column, by item number; remembers the columns it was asked for.
class GridColumn : public FormulaOperands {
public:
    // "01=10|02=1.234,5|05=12,50 %"
    explicit GridColumn(const QString& cells = {}) {
        // Skipping empty parts lets the default empty string give a column with no texts; each
        // remaining part is split at its first '='.
        for (const QString& cell : cells.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            // The key text such as "05" converts to 5 with toInt, so leading zeros in the item
            // number do not matter; the value keeps its blanks, e.g. "05= " stores a single blank.
            const qsizetype equals = cell.indexOf(QLatin1Char('='));
            // A repeated item number replaces the earlier text, since QHash::insert overwrites.
            texts.insert(cell.left(equals).toInt(), cell.mid(equals + 1));
        }
    }

    // Logs every column requested before answering, so a test can check how many reads an
    // evaluation made and with which column. The item's text goes through the same strict
    // operandValue conversion the evaluator exposes, and an item absent from the hash reads as an
    // empty QString.
    std::optional<Amount> itemValue(int item, int column) const override {
        columnsRead.append(column);
        return FormulaEvaluator::operandValue(texts.value(item));
    }

    // Keyed by item number; tests may edit it between evaluations, as parsedFormulaCanBeReused
    // does.
    QHash<int, QString> texts;
    // Mutable because itemValue is const yet must log each call; it keeps order and duplicates.
    mutable QList<int> columnsRead;
};

// Reduces recorded prompts to their texts so a whole message sequence compares against a
// QStringList in one QCOMPARE.
QStringList texts(const QList<Prompt>& prompts) {
    QStringList result;
    for (const Prompt& prompt : prompts)
        result.append(prompt.text);
    return result;
}

// Money mask; the rows expect it to round to two decimals, e.g. 10,005 becomes 10,01.
const QString kMoneyMask = QStringLiteral("###,###,##0.#0");
// Percent mask; the rows expect two decimals here too, e.g. 12,345 becomes 12,35.
const QString kPercentMask = QStringLiteral("##0.00%");

} // namespace

// QTest runs each private slot as a test, and a slot named X_data supplies the rows for slot X.
class TestFormulaEvaluator : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a formula, the column's cells, a display mask passed through
    // DeriveCompactFormat (empty for none), the expected amount as text for amount(), and the
    // exact messages the prompter must show. Amounts use a comma for decimals and points for
    // grouping, as the cells do.
    void evaluates_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("cells");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        // The expected messages come from the evaluator's own text constants, so the rows stay
        // right if a wording changes.
        const QStringList notANumber{FormulaEvaluator::NotANumberText};
        const QStringList overflow{FormulaEvaluator::OverflowText};
        const QStringList unclosed{FormulaEvaluator::UnclosedGroupText};

        QTest::newRow("one item") << "05"
                                  << "05=1.234,56"
                                  << ""
                                  << "1234,56" << none;
        QTest::newRow("one empty item") << "05"
                                        << "05="
                                        << ""
                                        << "0" << none;
        QTest::newRow("blank cell") << "05"
                                    << "05= "
                                    << ""
                                    << "0" << none;
        // Evaluation runs strictly left to right: 10-3 = 7, then 7-2 = 5.
        QTest::newRow("left to right") << "01-02-03"
                                       << "01=10|02=3|03=2"
                                       << ""
                                       << "5" << none;
        // No operator precedence: 1+2 = 3, then 3*10 = 30, not 1+20.
        QTest::newRow("no precedence") << "02+03*04"
                                       << "02=1|03=2|04=10"
                                       << ""
                                       << "30" << none;
        // An empty divisor reads as zero, and the quotient is zero with no message.
        QTest::newRow("division by an empty item") << "01/02"
                                                   << "01=10|02="
                                                   << ""
                                                   << "0" << none;
        // Dividing by zero yields 0 and evaluation goes on: 10/0 = 0, then 0+7 = 7.
        QTest::newRow("division by zero goes on") << "01/02+03"
                                                  << "01=10|02=0|03=7"
                                                  << ""
                                                  << "7" << none;
        // The quotient is cut to four decimals: 10/3 gives 3,3333.
        QTest::newRow("quotient to four decimals") << "01/02"
                                                   << "01=10|02=3"
                                                   << ""
                                                   << "3,3333" << none;
        // Text after % is a constant multiplier written with a decimal point: 100 * 0.25 = 25.
        QTest::newRow("constant with a point") << "01%0.25"
                                               << "01=100,00"
                                               << ""
                                               << "25" << none;
        // The constant's digits end at the comma, so only 27 is used: 100 * 27 = 2700.
        QTest::newRow("constant stops at a comma") << "01%27,5"
                                                   << "01=100"
                                                   << ""
                                                   << "2700" << none;
        // The constant ends the formula, so "+02" is ignored: 3 * 2 = 6.
        QTest::newRow("constant ends the expression") << "01%2+02"
                                                      << "01=3|02=100"
                                                      << ""
                                                      << "6" << none;
        // An operand cell shown as a percentage reads as its number: "12,50 %" gives 12,5.
        QTest::newRow("percentage cell") << "01"
                                         << "01=12,50 %"
                                         << ""
                                         << "12,5" << none;
        QTest::newRow("percentage cell with blanks around") << "01"
                                                            << "01= 12,34 % "
                                                            << ""
                                                            << "12,34" << none;
        // 10.000,00 * 1,50 = 15000, then * 0.01 = 150, which the money mask leaves as 150.
        QTest::newRow("rate line") << "04*05%0.01"
                                   << "04=10.000,00|05=1,50 %" << kMoneyMask << "150" << none;
        // An unknown operator character resets the running value to zero without a message.
        QTest::newRow("other operator zeroes") << "01?02"
                                               << "01=5|02=6"
                                               << ""
                                               << "0" << none;
        // After the unknown operator zeroes the value, 0+4 = 4.
        QTest::newRow("other operator, then on") << "01?02+03"
                                                 << "01=5|02=6|03=4"
                                                 << ""
                                                 << "4" << none;
        // A blank stops the expression, so only item 01 (5) counts.
        QTest::newRow("blank ends") << "01 +02"
                                    << "01=5|02=6"
                                    << ""
                                    << "5" << none;
        // Each parenthesised group is evaluated, and the operator between groups joins the
        // results: (5+6)-(4) = 7.
        QTest::newRow("two groups") << "(01+02)-(03)"
                                    << "01=5|02=6|03=4"
                                    << ""
                                    << "7" << none;
        // A leading minus inside the first parenthesis negates that group's sum: -(5+6) = -11.
        QTest::newRow("minus negates the first group") << "(-01+02)"
                                                       << "01=5|02=6"
                                                       << ""
                                                       << "-11" << none;
        // (5+6)-(4) = 7, then the trailing % constant multiplies: 7 * 0.5 = 3,5.
        QTest::newRow("constant after groups") << "(01+02)-(03)%0.5"
                                               << "01=5|02=6|03=4"
                                               << ""
                                               << "3,5" << none;
        // Text before the first parenthesis forms one more group: 1+2 = 3, plus (3*4) = 12, gives
        // 15.
        QTest::newRow("expression before a group") << "01+02+(03*04)"
                                                   << "01=1|02=2|03=3|04=4"
                                                   << ""
                                                   << "15" << none;
        QTest::newRow("shipped grouped formula")
            << "(14+15+16)-(17+18+19)"
            << "14=1|15=2|16=3|17=4|18=5|19=6" << kMoneyMask << "-9" << none;
        // Between groups, * does not use the next group's value: with cells 5 and 100 the row
        // expects 15, that is 5 times 3, the number written in the reference.
        QTest::newRow("star between groups takes the number written") << "(01)*(03)"
                                                                      << "01=5|03=100"
                                                                      << ""
                                                                      << "15" << none;
        // A missing closing parenthesis on the last group is tolerated: 5+6 = 11.
        QTest::newRow("last group without its parenthesis") << "(01+02"
                                                            << "01=5|02=6"
                                                            << ""
                                                            << "11" << none;

        // With a mask, results round half away from zero to the mask's decimals: 10,005 becomes
        // 10,01 and -10,005 becomes -10,01.
        QTest::newRow("rounds half away from zero") << "01"
                                                    << "01=10,005" << kMoneyMask << "10,01" << none;
        QTest::newRow("rounds negative half away from zero")
            << "01"
            << "01=-10,005" << kMoneyMask << "-10,01" << none;
        // Computed results are rounded too: 20,01/2 = 10,005, which rounds to 10,01.
        QTest::newRow("rounds a computed result") << "01/02"
                                                  << "01=20,01|02=2" << kMoneyMask << "10,01" << none;
        QTest::newRow("percentage format") << "01"
                                           << "01=12,345" << kPercentMask << "12,35" << none;
        // A mask with no decimals rounds to a whole number: 2,5 becomes 3.
        QTest::newRow("whole format") << "01"
                                      << "01=2,5"
                                      << "###0"
                                      << "3" << none;
        // Without a mask, or with a character mask of @ signs, the value is not rounded.
        QTest::newRow("no format leaves it") << "01"
                                             << "01=10,005"
                                             << ""
                                             << "10,005" << none;
        QTest::newRow("character format leaves it") << "01"
                                                    << "01=10,005"
                                                    << "@@@@@@@@@@"
                                                    << "10,005" << none;

        // Failures end in zero with one critical message; here item 02 holds text that is not a
        // number.
        QTest::newRow("item not a number") << "01+02"
                                           << "01=5|02=abc"
                                           << ""
                                           << "0" << notANumber;
        // A reference must be two digits, so "0A" fails the whole formula.
        QTest::newRow("reference not two digits") << "0A+01"
                                                  << "01=5"
                                                  << ""
                                                  << "0" << notANumber;
        QTest::newRow("operator at the end") << "01+"
                                             << "01=5"
                                             << ""
                                             << "0" << notANumber;
        // The row expects 922.337.203.685.477 + 1 to overflow, giving 0 and the overflow message.
        QTest::newRow("sum out of range") << "01+02"
                                          << "01=922.337.203.685.477|02=1"
                                          << ""
                                          << "0" << overflow;
        // 1.000.000.000.000 * 1.000 overflows as well.
        QTest::newRow("product out of range") << "01*02"
                                              << "01=1.000.000.000.000|02=1.000"
                                              << ""
                                              << "0" << overflow;
        // A failing group counts as zero while the other groups still add up: 0 + 7 = 7, with one
        // message.
        QTest::newRow("failing group counts as zero") << "(01)+(02)"
                                                      << "01=abc|02=7"
                                                      << ""
                                                      << "7" << notANumber;
        // A constant that cannot be read fails the whole grouped formula, giving zero and a
        // message.
        QTest::newRow("constant group not a number") << "(01)%0,5x"
                                                     << "01=5"
                                                     << ""
                                                     << "0" << notANumber;
        // When rounding to the mask overflows, the unrounded value is returned along with the
        // overflow message.
        QTest::newRow("rounding out of range keeps the value") << "01"
                                                               << "01=922.337.203.685.477,5807"
                                                               << "###0"
                                                               << "922.337.203.685.477,5807" << overflow;
        // A lone open parenthesis, or an empty last group, gives zero with the unclosed-group
        // message.
        QTest::newRow("group opened alone") << "("
                                            << ""
                                            << ""
                                            << "0" << unclosed;
        QTest::newRow("last group opened and empty") << "(01+02)-("
                                                     << "01=5|02=6"
                                                     << ""
                                                     << "0" << unclosed;
    }
    // Evaluates with column 2 and sheet code "10". Then checks the amount, the exact message list,
    // and that every prompt shown used the critical icon.
    void evaluates() {
        QFETCH(QString, formula);
        QFETCH(QString, cells);
        QFETCH(QString, mask);
        QFETCH(QString, result);
        QFETCH(QStringList, messages);
        const GridColumn column(cells);
        ScriptedPrompter prompter;
        const FormulaEvaluator evaluator(column, prompter);

        QCOMPARE(evaluator.EvaluateFormula(formula, DeriveCompactFormat(mask), 2, "10"), amount(result));
        QCOMPARE(texts(prompter.asked()), messages);
        for (const Prompt& prompt : prompter.asked())
            QCOMPARE(prompt.style.icon, Icon::Critical);
    }

    // The grouped formula reads 01, 02 and 01 again, each with column 5, and the flat one reads
    // two items with column 7, so the log is {5,5,5,7,7}. The results are (5+6)-5 = 6 and 6-5 = 1.
    void readsTheGivenColumn() {
        const GridColumn column("01=5|02=6");
        ScriptedPrompter prompter;
        const FormulaEvaluator evaluator(column, prompter);
        QCOMPARE(evaluator.EvaluateFormula("(01+02)-(01)", {}, 5, "10"), amount("6"));
        QCOMPARE(evaluator.EvaluateFlat(u"02-01", 7), amount("1"));
        QCOMPARE(column.columnsRead, QList<int>({5, 5, 5, 7, 7}));
    }

    // EvaluateFlat reports a failure the same way as EvaluateFormula: the result is Amount() and
    // the not-a-number message is shown.
    void flatFailureGivesZero() {
        const GridColumn column("01=5|02=x");
        ScriptedPrompter prompter;
        const FormulaEvaluator evaluator(column, prompter);
        QCOMPARE(evaluator.EvaluateFlat(u"01+02", 2), Amount());
        QCOMPARE(texts(prompter.asked()), QStringList{FormulaEvaluator::NotANumberText});
    }

    // A formula starting with '#' calls the function registered under the name that follows. The
    // callback gets the number read from the formula, the grid column and the sheet code.
    void callsBuiltInFunctions() {
        const GridColumn column;
        ScriptedPrompter prompter;
        FormulaEvaluator evaluator(column, prompter);
        QList<std::tuple<int, int, QString>> calls;
        evaluator.registerBuiltIn("F04A", [&calls](int number, int gridColumn, const QString& sheetCode) {
            calls.append({number, gridColumn, sheetCode});
            return amount("10,005");
        });

        // Blanks between the name and the number are allowed; the built-in's 10,005 is rounded by
        // the money mask to 10,01.
        QCOMPARE(evaluator.EvaluateFormula("#F04A   07", DeriveCompactFormat(kMoneyMask), 3, "04A"),
                 amount("10,01"));
        // The x stands where the third blank stood, and the number still reads as 12; without a
        // mask the value comes back unrounded.
        QCOMPARE(evaluator.EvaluateFormula("#F04A  x12", {}, 4, "04A"), amount("10,005"));
        QCOMPARE(calls, (QList<std::tuple<int, int, QString>>{{7, 3, "04A"}, {12, 4, "04A"}}));
        // Built-in calls raise no prompt.
        QVERIFY(prompter.asked().isEmpty());
    }

    // Covers a name with no registered function, a formula too short to hold a number, and a
    // function of another sheet.
    void unknownBuiltInGivesZero_data() {
        QTest::addColumn<QString>("formula");
        QTest::newRow("name without a function") << "#F07    05";
        QTest::newRow("short") << "#F07";
        QTest::newRow("another sheet's function") << "#F04B   12";
    }
    // Each such formula gives Amount() without a message, and the registered callback is never
    // invoked.
    void unknownBuiltInGivesZero() {
        QFETCH(QString, formula);
        const GridColumn column;
        ScriptedPrompter prompter;
        FormulaEvaluator evaluator(column, prompter);
        bool called = false;
        evaluator.registerBuiltIn("F04A", [&called](int, int, const QString&) {
            called = true;
            return amount("1");
        });
        QCOMPARE(evaluator.EvaluateFormula(formula, DeriveCompactFormat(kMoneyMask), 2, "04A"), Amount());
        QVERIFY(!called);
        QVERIFY(prompter.asked().isEmpty());
    }

    // As with operands, if rounding the built-in's result overflows, the unrounded value comes
    // back together with the overflow message.
    void builtInResultKeptWhenRoundingFails() {
        const GridColumn column;
        ScriptedPrompter prompter;
        FormulaEvaluator evaluator(column, prompter);
        evaluator.registerBuiltIn("F04B", [](int, int, const QString&) { return Amount::max(); });
        QCOMPARE(evaluator.EvaluateFormula("#F04B   40", DeriveCompactFormat("###0"), 2, "04B"),
                 Amount::max());
        QCOMPARE(texts(prompter.asked()), QStringList{FormulaEvaluator::OverflowText});
    }

    // The formula is parsed once and evaluated twice, and item values are read at evaluation time.
    // Changing item 01 from 5 to 7 therefore changes the result: (5+6-6)*0.5 = 2,5, then
    // (7+6-6)*0.5 = 3,5.
    void parsedFormulaCanBeReused() {
        GridColumn column("01=5|02=6");
        ScriptedPrompter prompter;
        const FormulaEvaluator evaluator(column, prompter);
        const ParsedFormula formula = ParsedFormula::parse("(01+02)-(02)%0.5");
        QCOMPARE(evaluator.EvaluateFormula(formula, {}, 2, "10"), amount("2,5"));
        // texts is keyed by int, so item 01 is key 1.
        column.texts[1] = "7";
        QCOMPARE(evaluator.EvaluateFormula(formula, {}, 2, "10"), amount("3,5"));
    }

    // Rows check the parse kind and, for grouped formulas, the token texts: group contents without
    // their parentheses, the operators between groups, and the constant after %. Flat, unclosed
    // and built-in formulas give no tokens.
    void tokenizes_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<ParsedFormula::Kind>("kind");
        QTest::addColumn<QStringList>("tokens");
        using Kind = ParsedFormula::Kind;
        QTest::newRow("groups and constant")
            << "(01+02)-(03)%0.5" << Kind::Grouped << QStringList{"01+02", "-", "03", "%", "0.5"};
        QTest::newRow("expression before a group")
            << "01+02+(03*04)" << Kind::Grouped << QStringList{"01+02", "+", "03*04"};
        QTest::newRow("leading minus") << "(-01+02)" << Kind::Grouped << QStringList{"-", "01+02"};
        QTest::newRow("unclosed last group") << "(01+02" << Kind::Grouped << QStringList{"01+02"};
        QTest::newRow("flat") << "01+02" << Kind::Flat << QStringList{};
        QTest::newRow("opened alone") << "(" << Kind::UnclosedGroup << QStringList{};
        // A % with no constant after it is classed as an unclosed group.
        QTest::newRow("percent with nothing after") << "(01)%" << Kind::UnclosedGroup << QStringList{};
        QTest::newRow("built-in") << "#F04A   04" << Kind::BuiltIn << QStringList{};
    }
    void tokenizes() {
        QFETCH(QString, formula);
        QFETCH(ParsedFormula::Kind, kind);
        QFETCH(QStringList, tokens);
        const ParsedFormula parsed = ParsedFormula::parse(formula);
        QCOMPARE(parsed.kind(), kind);
        QCOMPARE(parsed.tokenTexts(), tokens);
    }

    // The name is the text after '#', and the number is read even with a non-digit in front of it.
    void readsBuiltInLayout() {
        const ParsedFormula parsed = ParsedFormula::parse("#F04A  x04");
        QCOMPARE(parsed.builtInName(), QString("F04A"));
        QCOMPARE(parsed.builtInNumber(), 4);
    }

    // TextToAmount is lenient: blanks are trimmed, and any unreadable text gives zero rather than
    // a failure. That includes a shown percentage and an out-of-range number.
    void convertsTextsLeniently_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("number with blanks") << "  1.234,5 "
                                            << "1234,5";
        QTest::newRow("empty") << ""
                               << "0";
        QTest::newRow("not a number") << "abc"
                                      << "0";
        QTest::newRow("percentage as shown") << "12,50 %"
                                             << "0";
        QTest::newRow("out of range") << "99999999999999999999"
                                      << "0";
    }
    void convertsTextsLeniently() {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(FormulaEvaluator::TextToAmount(text), amount(result));
    }

    // operandValue is strict: it returns no value for junk, where TextToAmount gives zero.
    void readsOperands_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("value"); // "-": not a number
        QTest::newRow("grouped number") << "1.234,56"
                                        << "1234,56";
        QTest::newRow("percentage") << "12,50 %"
                                    << "12,5";
        QTest::newRow("percentage with a blank in front") << " 12,34 %"
                                                          << "12,34";
        // A percent sign is accepted only after a blank, so "5%" is not a number.
        QTest::newRow("percent sign without blank") << "5%"
                                                    << "-";
        // A value this small reads as zero.
        QTest::newRow("carried tiny value") << "0,00000000000012"
                                            << "0";
        QTest::newRow("empty") << ""
                               << "0";
        QTest::newRow("junk") << "x"
                              << "-";
    }
    void readsOperands() {
        QFETCH(QString, cell);
        QFETCH(QString, value);
        const std::optional<Amount> read = FormulaEvaluator::operandValue(cell);
        if (value == QLatin1String("-"))
            QVERIFY(!read);
        else
            QCOMPARE(read, std::optional(amount(value)));
    }
};

// Uses the project's test main macro for this class; the moc include after it is needed because
// the Q_OBJECT class is declared in this .cpp file.
VORA_TEST_GUILESS_MAIN(TestFormulaEvaluator)
#include "tst_FormulaEvaluator.moc"
