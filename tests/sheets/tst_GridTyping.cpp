/*
 * Tests GridTyping's key-by-key rules and its whole-value entry, using one-group line definitions
 * built by lineOf. typedThroughRules feeds the keys to keyPress one at a time and carries each
 * accepted text and cursor into the next call, so each row's expected text is what survives the
 * rules. The data-driven slots compare that final text. wholeValueGivenAtOnce checks typedValue's
 * action, and for a refusal its message instead of its text.
 */
#include "TestMain.h"
#include "sheets/GridTyping.h"
#include "sheets/LineDefinition.h"

#include <QTest>

// Registers LineDefinition with the meta-type system so that QTest::addColumn and QFETCH can carry
// it through QVariant in the data tables below.
Q_DECLARE_METATYPE(vora::LineDefinition)

using namespace vora;

namespace {

// A line of one value group for the typing rules.
LineDefinition lineOf(int kind, const QString& mask, int formatLength, int decimals, int signRule = 0) {
    // Only group 0 is filled in and item is set to 1; every other field keeps LineDefinition's
    // defaults.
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
    // The cell starts default-constructed, so the first key is judged as the start of an edit
    // rather than as a change inside existing text.
    GridTyping::CellText cell;
    for (const QChar key : keys) {
        const GridTyping::Outcome outcome = GridTyping::keyPress(line, cell, key);
        // AskNegative counts as applied, which answers the minus question with Yes; Discard or
        // Refuse leave the cell as it was, so that key is lost.
        if (outcome.action == GridTyping::Outcome::Action::Apply ||
            outcome.action == GridTyping::Outcome::Action::AskNegative) {
            cell.text = outcome.text;
            cell.cursor = outcome.cursor;
            // From here on the cell is being edited, so later keys are appended at the stored
            // cursor.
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
        // The slashes in the typed date are dropped and the eight digits are kept.
        QTest::newRow("date: digits only") << date << "31/12/2050"
                                           << "31122050";
        QTest::newRow("date: up to its length") << date << "311220501"
                                                << "31122050";
        // Once "3112" fills the length of 4, both the letter and the digit after it are lost.
        QTest::newRow("day and month") << dayMonth << "3112x5"
                                       << "3112";
        // "Ltda. (SP)" fills all 10 places, so "-1" is dropped.
        QTest::newRow("free text") << freeText << "Ltda. (SP)-1"
                                   << "Ltda. (SP)";
        QTest::newRow("free text: no accents") << freeText << "São"
                                               << "So";
        const LineDefinition amount = lineOf(TypedLine, "###,###,##0.#0", 12, 2);
        QTest::newRow("a point stays: it may group thousands") << amount << "1.234,5"
                                                               << "1.234,5";
        QTest::newRow("a point stays: it may be the keypad's comma") << amount << "12.5"
                                                                     << "12.5";
        QTest::newRow("no fourth digit after a point") << amount << "1.2345"
                                                       << "1.234";
        // The comma is refused after a point, and the following 4 is kept as a third digit after
        // that point.
        QTest::newRow("no comma after a decimal point") << amount << "1.23,4"
                                                        << "1.234";
        QTest::newRow("no third decimal") << amount << "1,234"
                                          << "1,23";
        // After a leading 0 the third digit following the point is lost, leaving "0.50".
        QTest::newRow("no zero before a group") << amount << "0.500"
                                                << "0.50";
        QTest::newRow("no comma in a line without decimals") << lineOf(TypedLine, "###0", 4, 0) << "1,5"
                                                             << "15";
        // signRule 3 here: a comma straight after the minus gets a 0 put in front of it, giving
        // "-0,5".
        QTest::newRow("minus then comma") << lineOf(TypedLine, "###,###,##0.#0", 12, 2, 3) << "-,5"
                                          << "-0,5";
        QTest::newRow("minus then point is lost") << lineOf(TypedLine, "###,###,##0.#0", 12, 2, 3) << "-.5"
                                                  << "-5";
        QTest::newRow("digit before a minus is lost") << lineOf(TypedLine, "###,###,##0.#0", 12, 2, 2) << "-1"
                                                      << "-1";
        // A fixed line applies no key, so the cell stays empty.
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
        // Only text "-12", cursor 0 and editing true are relied on here; the cursor sits in front
        // of the minus, so the digit is discarded.
        GridTyping::CellText cell{"-12", 0, -1, 0, true};
        QCOMPARE(GridTyping::keyPress(line, cell, '5').action, GridTyping::Outcome::Action::Discard);
        // With the cursor just after the minus, the digit goes in at position 1 and the text
        // becomes "-512".
        cell.cursor = 1;
        QCOMPARE(GridTyping::keyPress(line, cell, '5').text, QString("-512"));
    }

    // A whole value as the command line gives it: an amount read whole, other text key by key.
    void wholeValueGivenAtOnce_data() {
        using Action = GridTyping::Outcome::Action;
        QTest::addColumn<LineDefinition>("line");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("text");
        const LineDefinition amount = lineOf(TypedLine, "###,###,##0.#0", 12, 2);
        const LineDefinition signedAmount = lineOf(TypedLine, "###,###,##0.#0", 12, 2, 2);
        QTest::newRow("grouped amount") << amount << "10.000,50" << int(Action::Apply) << "10.000,50";
        // The spaces around the value are trimmed and the keypad point is kept as typed.
        QTest::newRow("keypad point") << amount << " 15.5 " << int(Action::Apply) << "15.5";
        QTest::newRow("letters") << amount << "12a" << int(Action::Refuse) << "";
        QTest::newRow("too many decimals") << amount << "1,234" << int(Action::Refuse) << "";
        QTest::newRow("too many whole digits") << amount << "1234567890,00" << int(Action::Refuse) << "";
        QTest::newRow("minus where none is allowed") << amount << "-10" << int(Action::Refuse) << "";
        // With signRule 2 a negative amount is not applied directly but returned as AskNegative,
        // still carrying its text.
        QTest::newRow("minus asked first") << signedAmount << "-10,5" << int(Action::AskNegative) << "-10,5";
        QTest::newRow("free text keeps its points")
            << lineOf(TypedLine, "@@@@@@@@@@", 10, 0) << "Ltda. (SP)" << int(Action::Apply) << "Ltda. (SP)";
        // Dates and fixed lines both come back as Discard with empty text.
        QTest::newRow("a date loses no key")
            << lineOf(TypedLine, "@@/@@/@@@@", 8, 0) << "31/12/2050" << int(Action::Discard) << "";
        QTest::newRow("a fixed line")
            << lineOf(FixedLine, "###,###,##0.#0", 12, 2) << "1" << int(Action::Discard) << "";
    }
    void wholeValueGivenAtOnce() {
        QFETCH(LineDefinition, line);
        QFETCH(QString, value);
        const GridTyping::Outcome outcome = GridTyping::typedValue(line, value);
        QTEST(int(outcome.action), "action");
        // A refusal carries TypedAmount::RefusalMessage, so only its message is compared; for
        // every other action the text is compared.
        if (outcome.action == GridTyping::Outcome::Action::Refuse)
            QCOMPARE(outcome.message, TypedAmount::RefusalMessage);
        else
            QTEST(outcome.text, "text");
    }
};

VORA_TEST_GUILESS_MAIN(TestGridTyping)
#include "tst_GridTyping.moc"
