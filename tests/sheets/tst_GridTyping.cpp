#include "TestMain.h"
#include "sheets/GridTyping.h"
#include "sheets/LineDefinition.h"

#include <QtTest>

Q_DECLARE_METATYPE(vora::LineDefinition)

using namespace vora;

namespace {

// A line of one value group for the typing rules.
LineDefinition lineOf(int kind, const QString& mask, int formatLength, int decimals, int signRule = 0) {
    LineDefinition line;
    line.item = 1;
    line.groups[0].captation = kind;
    line.groups[0].displayMask = mask;
    line.groups[0].formatLength = formatLength;
    line.groups[0].decimals = decimals;
    line.groups[0].signRule = signRule;
    return line;
}

// Keys typed one after the other into a cell not yet being edited, the cursor staying at the
// end; a minus sign's question is answered Yes.
QString typedThroughRules(const LineDefinition& line, const QString& keys) {
    GridTyping::CellText cell;
    for (const QChar key : keys) {
        const GridTyping::Outcome outcome = GridTyping::keyPress(line, cell, key);
        if (outcome.action == GridTyping::Outcome::Action::Apply ||
            outcome.action == GridTyping::Outcome::Action::AskNegative) {
            cell.text = outcome.text;
            cell.cursor = outcome.cursor;
            cell.editing = true;
        }
    }
    return cell.text;
}

} // namespace

class TestGridTyping : public QObject {
    Q_OBJECT

private slots:
    // The rules of the lines the shipped sheets do not have (dates, free text), and of numbers.
    void typingRulesOfCharacterLines_data() {
        QTest::addColumn<LineDefinition>("line");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        const LineDefinition date = lineOf(TypedLine, "@@/@@/@@@@", 8, 0);
        const LineDefinition dayMonth = lineOf(TypedLine, "@@/@@/", 4, 0);
        const LineDefinition freeText = lineOf(TypedLine, "@@@@@@@@@@", 10, 0);
        QTest::newRow("date: digits only") << date << "31/12/2050"
                                           << "31122050";
        QTest::newRow("date: up to its length") << date << "311220501"
                                                << "31122050";
        QTest::newRow("day and month") << dayMonth << "3112x5"
                                       << "3112";
        QTest::newRow("free text") << freeText << "Ltda. (SP)-1"
                                   << "Ltda. (SP)";
        QTest::newRow("free text: no accents") << freeText << "São"
                                               << "So";
        QTest::newRow("a point is the decimal comma")
            << lineOf(TypedLine, "###,###,##0.#0", 12, 2) << "1.234,5"
            << "1,23";
        QTest::newRow("minus then comma") << lineOf(TypedLine, "###,###,##0.#0", 12, 2, 3) << "-,5"
                                          << "-0,5";
        QTest::newRow("minus then point is lost") << lineOf(TypedLine, "###,###,##0.#0", 12, 2, 3) << "-.5"
                                                  << "-5";
        QTest::newRow("digit before a minus is lost") << lineOf(TypedLine, "###,###,##0.#0", 12, 2, 2) << "-1"
                                                      << "-1";
        QTest::newRow("a fixed line") << lineOf(FixedLine, "###,###,##0.#0", 12, 2) << "12"
                                      << "";
    }
    void typingRulesOfCharacterLines() {
        QFETCH(LineDefinition, line);
        QFETCH(QString, keys);
        QTEST(typedThroughRules(line, keys), "text");
    }

    void digitInFrontOfAMinusIsLost() {
        const LineDefinition line = lineOf(TypedLine, "###,###,##0.#0", 12, 2, 2);
        GridTyping::CellText cell{"-12", 0, -1, 0, true};
        QCOMPARE(GridTyping::keyPress(line, cell, '5').action, GridTyping::Outcome::Action::Discard);
        cell.cursor = 1;
        QCOMPARE(GridTyping::keyPress(line, cell, '5').text, QString("-512"));
    }

    // A whole value as the command line gives it: taken as the keys would take it, or refused.
    void wholeValueTypedKeyByKey_data() {
        QTest::addColumn<LineDefinition>("line");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("text");
        const LineDefinition amount = lineOf(TypedLine, "###,###,##0.#0", 12, 2);
        const LineDefinition signedAmount = lineOf(TypedLine, "###,###,##0.#0", 12, 2, 2);
        QTest::newRow("grouped amount") << amount << "10.000,50" << true << "10000,50";
        QTest::newRow("letters") << amount << "12a" << false << "";
        QTest::newRow("too many decimals") << amount << "1,234" << false << "";
        QTest::newRow("too many whole digits") << amount << "1234567890,00" << false << "";
        QTest::newRow("minus where none is allowed") << amount << "-10" << false << "";
        QTest::newRow("minus after its question") << signedAmount << "-10,5" << true << "-10,5";
        QTest::newRow("free text keeps its points")
            << lineOf(TypedLine, "@@@@@@@@@@", 10, 0) << "Ltda. (SP)" << true << "Ltda. (SP)";
        QTest::newRow("a fixed line") << lineOf(FixedLine, "###,###,##0.#0", 12, 2) << "1" << false << "";
    }
    void wholeValueTypedKeyByKey() {
        QFETCH(LineDefinition, line);
        QFETCH(QString, value);
        QFETCH(bool, taken);
        const std::optional<QString> typed = GridTyping::typedValue(line, value);
        QCOMPARE(typed.has_value(), taken);
        if (taken)
            QTEST(*typed, "text");
    }
};

VORA_TEST_GUILESS_MAIN(TestGridTyping)
#include "tst_GridTyping.moc"
