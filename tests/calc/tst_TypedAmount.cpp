/*
 * Checks how TypedAmount reads amount text as a user types it. A comma marks decimals. A point
 * marks a thousands group when exactly three digits follow it, and otherwise stands for the
 * keypad's decimal point. readBack runs read and then heldText, so each row compares one string:
 * the held form of the amount, or "refused". The read cases run against a money field with two
 * decimals and a count field with none. canBecome is checked on text still being typed, asking
 * whether it may grow into a valid amount.
 */
#include "TestMain.h"
#include "calc/TypedAmount.h"

#include <QTest>

using namespace vora;

namespace {

// The first value is the number of decimals, as whatTypingCanStillBecome builds Field{decimals,
// 12}. The rows below expect the second value to cap the whole digits: twelve are held and
// thirteen are refused.
const TypedAmount::Field kMoney{2, 12};
// No decimals and at most four whole digits, so "1.500" is held as "1500" while "15.000" is
// refused.
const TypedAmount::Field kCount{0, 4};

// What a field holds for a text, or "refused".
QString readBack(const QString& text, TypedAmount::Field field) {
    const std::optional<Amount> amount = TypedAmount::read(text, field);
    // Turning a failed read into the word "refused" lets valid and refused inputs share one string
    // column.
    return amount ? TypedAmount::heldText(*amount, field) : QStringLiteral("refused");
}

} // namespace

class TestTypedAmount : public QObject {
    Q_OBJECT

private slots:
    void readsWhatTheUserSees_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("held");
        // Held text drops the group points and writes a comma with exactly the field's decimals,
        // so 15.000,50 becomes 15000,50.
        QTest::newRow("as the grid shows it") << "15.000,50"
                                              << "15000,50";
        QTest::newRow("a group and no decimals") << "15.000"
                                                 << "15000,00";
        // A point followed by one or two final digits is read as the decimal separator, so 15.5
        // pads to 15,50; three digits would make it a group, as in 15.000.
        QTest::newRow("the keypad's point") << "15.5"
                                            << "15,50";
        QTest::newRow("two decimals after the point") << "15.50"
                                                      << "15,50";
        // Only the last point is a decimal one here: 1.234 is a full group, and then .5 ends with
        // a single digit.
        QTest::newRow("groups, then the keypad's point") << "1.234.5"
                                                         << "1234,50";
        QTest::newRow("millions") << "1.234.567,89"
                                  << "1234567,89";
        QTest::newRow("negative") << "-1.000,5"
                                  << "-1000,50";
        QTest::newRow("blanks around") << " 7 "
                                       << "7,00";
        // Empty text reads as zero rather than being refused.
        QTest::newRow("empty") << ""
                               << "0,00";
        QTest::newRow("decimals only") << ",5"
                                       << "0,50";
        QTest::newRow("a point and decimals only") << ".5"
                                                   << "0,50";
        QTest::newRow("a separator without decimals") << "15,"
                                                      << "15,00";
        // Twelve whole digits fill kMoney exactly; the thirteen-digit row below is one too many.
        QTest::newRow("the largest whole part") << "999.999.999.999,99"
                                                << "999999999999,99";
        // A point with two digits before a comma would be a second decimal separator, so the text
        // is refused.
        QTest::newRow("two decimal separators") << "1.23,4"
                                                << "refused";
        QTest::newRow("two commas") << "1,2,3"
                                    << "refused";
        QTest::newRow("a point after the comma") << "1,5.000"
                                                 << "refused";
        // The part before the first group has one to three digits and may not be zero or empty,
        // and every group has exactly three digits, so 1234.567, 0.500, .500 and 1.2345 are all
        // refused.
        QTest::newRow("four digits before a group") << "1234.567"
                                                    << "refused";
        QTest::newRow("a zero before a group") << "0.500"
                                               << "refused";
        QTest::newRow("nothing before a group") << ".500"
                                                << "refused";
        QTest::newRow("four digits after a point") << "1.2345"
                                                   << "refused";
        // A third decimal is refused rather than rounded or dropped, even when it is zero.
        QTest::newRow("a third decimal") << "1,239"
                                         << "refused";
        QTest::newRow("a third decimal zero") << "1,230"
                                              << "refused";
        QTest::newRow("more whole digits than the field") << "1234567890123"
                                                          << "refused";
        // Only blanks around the text are trimmed. A blank inside, a currency sign or a plus sign
        // makes the read fail.
        QTest::newRow("a blank inside") << "15 000"
                                        << "refused";
        QTest::newRow("a currency sign") << "R$ 5"
                                         << "refused";
        QTest::newRow("a plus sign") << "+5"
                                     << "refused";
        // A lone minus is refused here, although canBecome accepts it as a start.
        QTest::newRow("a minus alone") << "-"
                                       << "refused";
        QTest::newRow("a minus inside") << "5-1"
                                        << "refused";
    }
    void readsWhatTheUserSees() {
        QFETCH(QString, text);
        QTEST(readBack(text, kMoney), "held");
    }

    void fieldWithoutDecimals_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("held");
        QTest::newRow("grouped") << "1.500"
                                 << "1500";
        // With no decimals a point can only be a group, so 1.5 is refused instead of being read as
        // a keypad point.
        QTest::newRow("the keypad's point") << "1.5"
                                            << "refused";
        // Even a zero decimal is refused when the field has no decimals.
        QTest::newRow("a comma and a zero") << "15,0"
                                            << "refused";
        QTest::newRow("more whole digits than the field") << "15.000"
                                                          << "refused";
    }
    void fieldWithoutDecimals() {
        QFETCH(QString, text);
        QTEST(readBack(text, kCount), "held");
    }

    // A text being typed, key after key at its end.
    void whatTypingCanStillBecome_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("can");
        QTest::newRow("nothing yet") << "" << 2 << true;
        QTest::newRow("a minus") << "-" << 2 << true;
        QTest::newRow("a point at the end") << "15." << 2 << true;
        QTest::newRow("one digit after the point") << "15.5" << 2 << true;
        // Three digits after a point may still be a group, so 15.500 can go on; a fourth digit
        // rules that out.
        QTest::newRow("three digits after the point") << "15.500" << 2 << true;
        QTest::newRow("four digits after the point") << "15.5000" << 2 << false;
        // A point closed after two digits was a decimal point, so a comma after it would be a
        // second separator. After three digits the point was a group, so a comma may follow.
        QTest::newRow("a comma after a decimal point") << "15.50," << 2 << false;
        QTest::newRow("a comma after a group") << "15.500," << 2 << true;
        QTest::newRow("a third decimal") << "1,234" << 2 << false;
        // Text that already breaks a read rule, such as a third decimal, a zero before a group or
        // a minus after a digit, can never become valid.
        QTest::newRow("a zero before a group") << "0.500" << 2 << false;
        QTest::newRow("a digit after a minus inside") << "5-" << 2 << false;
        // With no decimals, 15.5 is still allowed because more digits may turn it into the group
        // 15.500.
        QTest::newRow("no decimals: a point may still group") << "15.5" << 0 << true;
        QTest::newRow("no decimals: four digits after the point") << "15.5000" << 0 << false;
    }
    void whatTypingCanStillBecome() {
        QFETCH(QString, text);
        QFETCH(int, decimals);
        // Only the decimals vary; the whole-digit limit of 12 matches kMoney.
        QTEST(TypedAmount::canBecome(text, TypedAmount::Field{decimals, 12}), "can");
    }
};

VORA_TEST_GUILESS_MAIN(TestTypedAmount)
#include "tst_TypedAmount.moc"
