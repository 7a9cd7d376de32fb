/*
 * Tests Amount, a signed fixed-point number held as a qint64 count of ten-thousandths (UnitsPerOne
 * per one). It covers parsing Brazilian texts, which use '.' for grouping and ',' for decimals,
 * and formatting with a chosen number of decimals and grouping. It also covers rounding half to
 * even and half away from zero, arithmetic and scaling that give no result on overflow or a zero
 * divisor, and conversion from integers, doubles, QVariants and SQLite column values. Expected
 * results are written as Brazilian texts and turned into Amounts by expected(), where "-" means no
 * result.
 */
#include "AmountPrinting.h"
#include "TestMain.h"
#include "calc/Amount.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <cmath>
#include <limits>
#include <random>

using namespace vora;

// Lets ParseError be used as a column type in a QTest data table.
Q_DECLARE_METATYPE(vora::Amount::ParseError)

namespace vora {
// QTest uses this overload to print a std::optional<Amount> in a failed QCOMPARE, then frees the
// text with delete[]; that is why the empty case returns qstrdup.
char* toString(const std::optional<Amount>& amount) {
    return amount ? toString(*amount) : qstrdup("no result");
}
} // namespace vora

namespace {

// As amounts, these unit limits are 922337203685477,5807 and -922337203685477,5808.
constexpr qint64 kLargest = std::numeric_limits<qint64>::max();
constexpr qint64 kSmallest = std::numeric_limits<qint64>::min();

Amount units(qint64 tenThousandths) {
    return Amount::fromUnits(tenThousandths);
}

// A value written in a test table: "-" for no result, otherwise a Brazilian text.
std::optional<Amount> expected(const QString& text) {
    if (text == QLatin1String("-"))
        return std::nullopt;
    const std::optional<Amount> value = Amount::parse(text);
    // A table text that does not parse aborts the run, so a typo in a table cannot pass as an
    // expected missing result.
    if (!value)
        qFatal("bad test value %s", qPrintable(text));
    return value;
}

} // namespace

class TestAmount : public QObject {
    Q_OBJECT

private slots:
    void parsesBrazilianTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("units");
        // Besides grouping points, parsing accepts a sign, surrounding blanks and an empty text.
        // It rounds to four decimals, half to even.
        QTest::newRow("grouped") << "50.000,00" << qint64(500000000);
        QTest::newRow("ungrouped") << "50000,00" << qint64(500000000);
        QTest::newRow("negative, one decimal") << "-12,5" << qint64(-125000);
        QTest::newRow("four decimals") << "1.234,5678" << qint64(12345678);
        QTest::newRow("whole number") << "7" << qint64(70000);
        QTest::newRow("plus sign") << "+7" << qint64(70000);
        QTest::newRow("decimals only") << ",5" << qint64(5000);
        QTest::newRow("comma without decimals") << "12," << qint64(120000);
        QTest::newRow("blanks around") << "  3,25 " << qint64(32500);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("blank") << "   " << qint64(0);
        // Digits far beyond the fourth decimal round away to zero.
        QTest::newRow("carried tiny value") << "0,00000000000012" << qint64(0);
        // Leading zeros add no magnitude, so 25 digits still parse without overflow.
        QTest::newRow("leading zeros do not overflow") << "0000000000000000000000001,5" << qint64(15000);
        // 0,00005 is exactly half a unit, so it rounds to the even 0, while 0,00015 (1.5 units)
        // rounds to 2.
        QTest::newRow("half below even stays") << "0,00005" << qint64(0);
        QTest::newRow("half above odd goes up") << "0,00015" << qint64(2);
        QTest::newRow("more than half goes up") << "0,000050001" << qint64(1);
        QTest::newRow("negative half to even") << "-0,00015" << qint64(-2);
        // A negative value that rounds to nothing gives plain 0.
        QTest::newRow("negative zero") << "-0,00001" << qint64(0);
        // Grouping is accepted all the way up to the largest value, which is exactly the qint64
        // maximum.
        QTest::newRow("largest") << "922.337.203.685.477,5807" << kLargest;
        QTest::newRow("smallest") << "-922337203685477,5808" << kSmallest;
    }
    void parsesBrazilianTexts() {
        QFETCH(QString, text);
        QFETCH(qint64, units);
        const std::optional<Amount> amount = Amount::parse(text);
        QVERIFY(amount.has_value());
        QCOMPARE(amount->units(), units);
    }

    void refusesOtherTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Amount::ParseError>("error");
        const auto junk = Amount::ParseError::NotANumber;
        const auto overflow = Amount::ParseError::Overflow;
        QTest::newRow("letters") << "abc" << junk;
        QTest::newRow("trailing letter") << "12a" << junk;
        QTest::newRow("two commas") << "1,2,3" << junk;
        QTest::newRow("point after comma") << "1.234,5.6" << junk;
        QTest::newRow("sign alone") << "-" << junk;
        QTest::newRow("comma alone") << "," << junk;
        QTest::newRow("double sign") << "--1" << junk;
        QTest::newRow("trailing sign") << "12-" << junk;
        QTest::newRow("percentage as shown") << "12,50 %" << junk;
        // A blank among the digits is refused, unlike blanks around them.
        QTest::newRow("blank inside") << "1 234" << junk;
        QTest::newRow("one past the largest") << "922337203685477,5808" << overflow;
        // Rounding half to even turns 5807.5 units into 5808, which is past the maximum.
        QTest::newRow("largest rounded up") << "922337203685477,58075" << overflow;
        QTest::newRow("one past the smallest") << "-922337203685477,5809" << overflow;
        QTest::newRow("quadrillion") << "1.000.000.000.000.000" << overflow;
        QTest::newRow("twenty digits") << "99999999999999999999" << overflow;
    }
    void refusesOtherTexts() {
        QFETCH(QString, text);
        QFETCH(Amount::ParseError, error);
        // reported starts as the other error, so the comparison proves that parse wrote the error
        // rather than leaving it untouched.
        Amount::ParseError reported = error == Amount::ParseError::Overflow ? Amount::ParseError::NotANumber
                                                                            : Amount::ParseError::Overflow;
        QVERIFY(!Amount::parse(text, &reported));
        QCOMPARE(reported, error);
    }

    void formats_data() {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("grouping");
        QTest::addColumn<QString>("text");
        // toString rounds half away from zero to the requested decimals; with more than four it
        // pads with zeros.
        QTest::newRow("grouped") << qint64(500000000) << 2 << true << "50.000,00";
        QTest::newRow("ungrouped") << qint64(500000000) << 2 << false << "50000,00";
        QTest::newRow("below a thousand") << qint64(9999900) << 2 << true << "999,99";
        QTest::newRow("negative, rounded") << qint64(-12345678) << 2 << true << "-1.234,57";
        QTest::newRow("four decimals") << qint64(12345678) << 4 << true << "1.234,5678";
        QTest::newRow("no decimals") << qint64(12345678) << 0 << true << "1.235";
        QTest::newRow("more than four decimals") << qint64(15000) << 6 << true << "1,500000";
        // 100050 units is 10,005, so half away from zero gives 10,01, and -10,01 for the negative.
        QTest::newRow("half away from zero") << qint64(100050) << 2 << true << "10,01";
        QTest::newRow("negative half away from zero") << qint64(-100050) << 2 << true << "-10,01";
        // -0,004 rounds to zero and is printed without a minus sign.
        QTest::newRow("negative rounding to zero") << qint64(-40) << 2 << true << "0,00";
        QTest::newRow("zero") << qint64(0) << 2 << true << "0,00";
        // Text output is not limited by the range: the largest value rounded to whole gives
        // 922.337.203.685.478, which no Amount can hold.
        QTest::newRow("largest, rounded up") << kLargest << 0 << true << "922.337.203.685.478";
        QTest::newRow("smallest") << kSmallest << 4 << true << "-922.337.203.685.477,5808";
    }
    void formats() {
        QFETCH(qint64, units);
        QFETCH(int, decimals);
        QFETCH(bool, grouping);
        QFETCH(QString, text);
        QCOMPARE(Amount::fromUnits(units).toString(decimals, grouping), text);
    }

    void writesShortestText_data() {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("text");
        // toText drops trailing zeros, and the comma when nothing follows it. Parsing its output
        // must give back the same amount.
        QTest::newRow("whole") << qint64(120000) << "12";
        QTest::newRow("trailing zeros dropped") << qint64(12345000) << "1234,5";
        QTest::newRow("smallest unit") << qint64(-1) << "-0,0001";
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("smallest") << kSmallest << "-922337203685477,5808";
    }
    void writesShortestText() {
        QFETCH(qint64, units);
        QFETCH(QString, text);
        QCOMPARE(Amount::fromUnits(units).toText(), text);
        QCOMPARE(Amount::parse(text), std::optional(Amount::fromUnits(units)));
    }

    void textsReadBack() {
        // Four decimals keep every unit, so the grouped and ungrouped texts of the extremes parse
        // back unchanged.
        for (const qint64 value : {kLargest, kSmallest, qint64(1), qint64(-1), qint64(123456789012345678)}) {
            const std::optional<Amount> amount = Amount::fromUnits(value);
            QCOMPARE(Amount::parse(amount->toString(4)), amount);
            QCOMPARE(Amount::parse(amount->toString(4, false)), amount);
        }
    }

    void rounds_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("halfEven");
        QTest::addColumn<QString>("halfAwayFromZero");
        // The two rules differ only on an exact half: for 10,005, half to even keeps 10,00 while
        // half away from zero gives 10,01.
        QTest::newRow("10,005") << "10,005" << 2 << "10,00"
                                << "10,01";
        QTest::newRow("-10,005") << "-10,005" << 2 << "-10,00"
                                 << "-10,01";
        QTest::newRow("10,015") << "10,015" << 2 << "10,02"
                                << "10,02";
        QTest::newRow("just above half") << "10,0051" << 2 << "10,01"
                                         << "10,01";
        QTest::newRow("just below half") << "-10,0049" << 2 << "-10,00"
                                         << "-10,00";
        QTest::newRow("2,5 to whole") << "2,5" << 0 << "2"
                                      << "3";
        QTest::newRow("3,5 to whole") << "3,5" << 0 << "4"
                                      << "4";
        QTest::newRow("-2,5 to whole") << "-2,5" << 0 << "-2"
                                       << "-3";
        QTest::newRow("four decimals unchanged") << "1,2345" << 4 << "1,2345"
                                                 << "1,2345";
        // Rounding that carries past the range gives no result. The largest becomes
        // 922337203685478 when rounded to whole, and its 5807 units become 5810 at three decimals.
        QTest::newRow("largest to whole") << "922337203685477,5807" << 0 << "-"
                                          << "-";
        QTest::newRow("largest to three decimals") << "922337203685477,5807" << 3 << "-"
                                                   << "-";
        // Rounding down near the top stays in range: 5804 units become 5800.
        QTest::newRow("large, rounded down") << "922337203685477,5804" << 3 << "922337203685477,58"
                                             << "922337203685477,58";
        // 0,5808 is above half, so both rules move the smallest away from zero and out of the
        // range.
        QTest::newRow("smallest to whole") << "-922337203685477,5808" << 0 << "-"
                                           << "-";
    }
    void rounds() {
        QFETCH(QString, value);
        QFETCH(int, decimals);
        QFETCH(QString, halfEven);
        QFETCH(QString, halfAwayFromZero);
        const Amount amount = *Amount::parse(value);
        QCOMPARE(amount.roundedHalfEven(decimals), expected(halfEven));
        QCOMPARE(amount.roundedHalfAwayFromZero(decimals), expected(halfAwayFromZero));
    }

    void computes_data() {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QChar>("op");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("result");
        QTest::newRow("sum") << "1.234,5678" << QChar('+') << "0,4322"
                             << "1.235";
        QTest::newRow("difference below zero") << "1" << QChar('-') << "1,0001"
                                               << "-0,0001";
        QTest::newRow("product") << "1,5" << QChar('*') << "2,25"
                                 << "3,375";
        QTest::newRow("product of negatives") << "-1,5" << QChar('*') << "-2"
                                              << "3";
        // Products round to four decimals, half to even. 0,0001 × 0,5 = 0,00005 rounds to 0, and
        // 0,0003 × 0,5 = 0,00015 rounds to 0,0002.
        QTest::newRow("product half to even down") << "0,0001" << QChar('*') << "0,5"
                                                   << "0";
        QTest::newRow("product half to even up") << "0,0003" << QChar('*') << "0,5"
                                                 << "0,0002";
        // The product of the unit counts, 1234567891234 × 10000000, is above the qint64 maximum,
        // yet the result fits and must be returned.
        QTest::newRow("product of large exact values") << "123.456.789,1234" << QChar('*') << "1.000"
                                                       << "123.456.789.123,4";
        // Quotients round to four decimals, and the signs do not change the magnitude: 20/3 and
        // both negative forms end in 6667.
        QTest::newRow("quotient rounded") << "10" << QChar('/') << "3"
                                          << "3,3333";
        QTest::newRow("quotient rounded up") << "20" << QChar('/') << "3"
                                             << "6,6667";
        QTest::newRow("negative quotient") << "-20" << QChar('/') << "3"
                                           << "-6,6667";
        QTest::newRow("negative divisor") << "20" << QChar('/') << "-3"
                                          << "-6,6667";
        QTest::newRow("quotient half to even") << "0,0003" << QChar('/') << "2"
                                               << "0,0002";
        QTest::newRow("quotient half to even down") << "0,0001" << QChar('/') << "2"
                                                    << "0";
        QTest::newRow("quotient of the largest") << "922337203685477,5807" << QChar('/') << "1"
                                                 << "922337203685477,5807";
        QTest::newRow("sum overflows") << "922337203685477,5807" << QChar('+') << "0,0001"
                                       << "-";
        QTest::newRow("difference overflows") << "-922337203685477,5808" << QChar('-') << "0,0001"
                                              << "-";
        // 1e12 × 1000 = 1e15, which is above 922337203685477, the largest whole part.
        QTest::newRow("product overflows") << "1.000.000.000.000" << QChar('*') << "1.000"
                                           << "-";
        QTest::newRow("negative product overflows") << "-1.000.000.000.000" << QChar('*') << "1.000"
                                                    << "-";
        // 922337203685477 / 0,1 is ten times the largest value.
        QTest::newRow("quotient overflows") << "922.337.203.685.477" << QChar('/') << "0,1"
                                            << "-";
        // Division by zero gives no result rather than throwing.
        QTest::newRow("division by zero gives nothing") << "1" << QChar('/') << "0"
                                                        << "-";
    }
    void computes() {
        QFETCH(QString, left);
        QFETCH(QChar, op);
        QFETCH(QString, right);
        QFETCH(QString, result);
        const Amount a = *Amount::parse(left);
        const Amount b = *Amount::parse(right);
        // The op character picks the method, and any character other than +, - or * divides.
        const std::optional<Amount> computed = op == QLatin1Char('+')   ? a.plus(b)
                                               : op == QLatin1Char('-') ? a.minus(b)
                                               : op == QLatin1Char('*') ? a.times(b)
                                                                        : a.dividedBy(b);
        QCOMPARE(computed, expected(result));
    }

    void negationOfTheSmallestOverflows() {
        // The smallest value has no positive counterpart, because its magnitude is one unit above
        // the largest.
        QVERIFY(!Amount::min().negated());
        QCOMPARE(Amount::max().negated(), std::optional(units(-kLargest)));
    }

    void scalesExactly() {
        // 12.345,67 × 0,0054 (a rate as numerator and denominator) = 66,666618
        QCOMPARE(Amount::parse(u"12.345,67")->scaledBy(54, 10000), Amount::parse(u"66,6666"));
        // Scaling the largest by kLargest/kLargest must return it unchanged, so the intermediate
        // product cannot overflow. A zero denominator gives no result.
        QCOMPARE(Amount::max().scaledBy(kLargest, kLargest), std::optional(Amount::max()));
        QVERIFY(!units(1).scaledBy(1, 0));
    }

    void compares() {
        QVERIFY(*Amount::parse(u"-0,0001") < Amount());
        QVERIFY(*Amount::parse(u"1.000") > *Amount::parse(u"999,9999"));
        // Equality is by value, whatever grouping or decimals the texts used.
        QVERIFY(*Amount::parse(u"1.000,00") == *Amount::parse(u"1000"));
        QVERIFY(Amount::min() < Amount::max());
    }

    void convertsIntegers() {
        // fromInteger multiplies by 10000. 922337203685477 becomes 9223372036854770000, still in
        // range, while 922337203685478 does not fit.
        QCOMPARE(Amount::fromInteger(-42), std::optional(units(-420000)));
        QCOMPARE(Amount::fromInteger(922337203685477), std::optional(units(9223372036854770000)));
        QVERIFY(!Amount::fromInteger(922337203685478));
    }

    void convertsDoubles_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("amount");
        QTest::newRow("two decimals") << 1234.56 << "1234,56";
        // 0.1 + 0.2 is not exactly 0.3 as a double, but it must still read as 0,3.
        QTest::newRow("sum with binary error") << 0.1 + 0.2 << "0,3";
        QTest::newRow("fifteen significant digits") << 12345678901.2345 << "12345678901,2345";
        QTest::newRow("largest with two decimals") << 9999999999999.99 << "9999999999999,99";
        QTest::newRow("smallest unit, negative") << -0.0001 << "-0,0001";
        QTest::newRow("carried tiny value") << 1.2e-13 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        // 0.00005 and 0.00015 are rounded as decimal halves to the even unit, giving 0 and 0,0002.
        QTest::newRow("decimal half to even down") << 0.00005 << "0";
        QTest::newRow("decimal half to even up") << 0.00015 << "0,0002";
        QTest::newRow("third") << 1.0 / 3.0 << "0,3333";
        // 1e15 would be 1e19 units, above the qint64 maximum; infinity and NaN also give no
        // result.
        QTest::newRow("too large") << 1e15 << "-";
        QTest::newRow("huge") << 1e300 << "-";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "-";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "-";
    }
    void convertsDoubles() {
        QFETCH(double, value);
        QFETCH(QString, amount);
        QCOMPARE(Amount::fromDouble(value), expected(amount));
    }

    // A REAL column holds the double nearest to what was stored; every value with four
    // decimals and up to 15 significant digits must come back exactly.
    void readsBackEveryStoredDoubleExactly() {
        // The seed is fixed, so every run checks the same 300000 values (15 digit counts × 20000).
        std::mt19937_64 random(2005);
        for (int digits = 1; digits <= 15; ++digits) {
            // For each digit count, the picks are unit counts of up to that many digits, positive
            // or negative. Dividing by UnitsPerOne gives the double a REAL column would hold.
            const qint64 limit = qint64(std::pow(10.0, digits));
            std::uniform_int_distribution<qint64> pick(-(limit - 1), limit - 1);
            for (int i = 0; i < 20000; ++i) {
                const qint64 value = pick(random);
                const double stored = double(value) / Amount::UnitsPerOne;
                const std::optional<Amount> read = Amount::fromDouble(stored);
                // On a mismatch the message shows the expected units and the units read, or 0 when
                // nothing was read.
                if (read != units(value))
                    QFAIL(
                        qPrintable(QStringLiteral("%1 read as %2").arg(value).arg(read ? read->units() : 0)));
            }
        }
    }

    void convertsVariants_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("amount");
        QTest::newRow("double") << QVariant(1234.56) << "1234,56";
        QTest::newRow("integer") << QVariant(qlonglong(42)) << "42";
        // 2^63 is above the qint64 maximum, so it gives no result.
        QTest::newRow("unsigned too large") << QVariant(qulonglong(1) << 63) << "-";
        QTest::newRow("Brazilian text") << QVariant(QStringLiteral("1.234,5")) << "1234,5";
        QTest::newRow("carried tiny value") << QVariant(QStringLiteral("0,00000000000012")) << "0";
        QTest::newRow("junk text") << QVariant(QStringLiteral("abc")) << "-";
        // A null variant counts as zero, while a date gives no result.
        QTest::newRow("null") << QVariant() << "0";
        QTest::newRow("date") << QVariant(QDate(2004, 12, 31)) << "-";
    }
    void convertsVariants() {
        QFETCH(QVariant, value);
        QFETCH(QString, amount);
        QCOMPARE(Amount::fromVariant(value), expected(amount));
    }

    void readsDatabaseColumns() {
        const QString connection = QStringLiteral("tst_Amount");
        {
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            database.setDatabaseName(QStringLiteral(":memory:"));
            QVERIFY(database.open());
            QSqlQuery query(database);
            QVERIFY(query.exec("CREATE TABLE t (Va_Real DOUBLE, Va_Texto VARCHAR(30))"));
            QVERIFY(query.prepare("INSERT INTO t VALUES (?, ?)"));
            // The third row binds typed null values, and both of its columns then read as zero.
            const QList<std::pair<QVariant, QVariant>> rows{
                {QVariant(12345678901.2345), QVariant(QStringLiteral("0,00000000000012"))},
                {QVariant(-0.07), QVariant(QStringLiteral("-1.234,5"))},
                {QVariant(QMetaType::fromType<double>()), QVariant(QMetaType::fromType<QString>())}};
            for (const auto& [real, text] : rows) {
                query.addBindValue(real);
                query.addBindValue(text);
                QVERIFY(query.exec());
            }
            QVERIFY(query.exec("SELECT Va_Real, Va_Texto FROM t ORDER BY rowid"));
            const QStringList expectedReals{"12345678901,2345", "-0,07", "0"};
            // Texts are parsed as Brazilian numbers, so the tiny carried value rounds to 0.
            const QStringList expectedTexts{"0", "-1234,5", "0"};
            for (int row = 0; row < 3; ++row) {
                QVERIFY(query.next());
                QCOMPARE(Amount::fromVariant(query.value(0)), expected(expectedReals[row]));
                QCOMPARE(Amount::fromVariant(query.value(1)), expected(expectedTexts[row]));
            }
            database.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }
};

VORA_TEST_GUILESS_MAIN(TestAmount)
#include "tst_Amount.moc"
