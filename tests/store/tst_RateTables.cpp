/*
 * Checks the rate tables and message texts that a fresh database ships with, read from a temporary
 * data folder. The twelve-month brackets of CB_PERCENTUAL_BASICO must be numbered from 1, start at
 * zero, meet cent to cent and reach the largest amount the program holds. The inclusive BETWEEN
 * test must then put any revenue in exactly one bracket. Further slots pin confirmed percentages,
 * the row counts the addition tables need and the placeholders message texts may use.
 */
#include "TempDataFolder.h"
#include "TestMain.h"

#include <QRegularExpression>
#include <QTest>

using namespace vora;

// The shipped rate tables and message texts, read from a fresh database.
class TestRateTables : public QObject {
    Q_OBJECT

private:
    // One bracket's number and bounds, kept in whole cents so neighbours compare exactly.
    struct Bracket {
        int number = 0;
        qint64 lowerCents = 0;
        qint64 upperCents = 0;
    };

    // The largest amount the program can hold (a 64-bit integer scaled by 10 000).
    static constexpr double kLargestAmount = 922337203685477.5807;

    // Rounds to whole cents so float noise disappears: 120000.01 read as a double becomes 12000001
    // cents.
    static qint64 cents(const QVariant& value) { return qRound64(value.toDouble() * 100.0); }

    static QList<Bracket> brackets(Database& db) {
        QList<Bracket> found;
        QSqlQuery rows =
            db.query("SELECT Nu_Faixa, Va_LimiteInferior, Va_LimiteSuperior FROM CB_PERCENTUAL_BASICO "
                     "WHERE Nu_Meses = 12 ORDER BY Nu_Faixa");
        while (rows.next())
            found.append({rows.value(0).toInt(), cents(rows.value(1)), cents(rows.value(2))});
        return found;
    }

    // The brackets whose bounds hold the revenue, by the inclusive test the Simples computation uses.
    static QList<int> bracketsHolding(Database& db, double revenue) {
        QList<int> found;
        // The revenue is bound as a double and BETWEEN includes both ends, so a bound belongs to
        // the bracket it closes.
        QSqlQuery rows = db.query("SELECT Nu_Faixa FROM CB_PERCENTUAL_BASICO WHERE Nu_Meses = 12 "
                                  "AND ? BETWEEN Va_LimiteInferior AND Va_LimiteSuperior",
                                  {revenue});
        while (rows.next())
            found.append(rows.value(0).toInt());
        return found;
    }

    // The text as the message service leaves it: arguments in place of "#1".."#4", then "##" as
    // line breaks. Any "#" still there is a placeholder no caller can fill.
    static QString finishedText(QString text) {
        // Placeholders are filled before "##" becomes a line break: "Total #1##Fim" becomes "Total
        // x##Fim", then "Total x" and "Fim" on two lines.
        for (int k = 1; k <= 4; ++k)
            text.replace(QStringLiteral("#%1").arg(k), QStringLiteral("x"));
        return text.replace(QStringLiteral("##"), QStringLiteral("\n"));
    }

private slots:
    void bracketsAreNumberedAndContiguousAtTheCent() {
        test::TempDataFolder data;
        const QList<Bracket> table = brackets(data.database());
        QCOMPARE(table.size(), 12);
        // Bracket 1 starts at zero, and each later one starts one cent above the previous upper
        // bound: an upper of 6000000 cents makes the next lower 6000001.
        QCOMPARE(table.constFirst().lowerCents, qint64(0));
        for (int i = 0; i < table.size(); ++i) {
            QCOMPARE(table.at(i).number, i + 1);
            QVERIFY(table.at(i).lowerCents <= table.at(i).upperCents);
            if (i > 0)
                QCOMPARE(table.at(i).lowerCents, table.at(i - 1).upperCents + 1);
        }
        // The last bracket must reach the largest amount, so no revenue falls above every bracket.
        QVERIFY(table.constLast().upperCents / 100.0 >= kLargestAmount);
    }

    void everyBoundAndTheCentAfterItFallInOneBracket() {
        test::TempDataFolder data;
        const QList<Bracket> table = brackets(data.database());
        QVERIFY(!table.isEmpty());
        // Stops before the last bracket, which has no next bracket to take the following cent.
        for (int i = 0; i + 1 < table.size(); ++i) {
            const qint64 bound = table.at(i).upperCents;
            // The bound, turned back into a double amount, must sit in its own bracket only, and
            // one cent more in the next bracket only.
            QCOMPARE(bracketsHolding(data.database(), bound / 100.0), QList<int>{table.at(i).number});
            QCOMPARE(bracketsHolding(data.database(), (bound + 1) / 100.0),
                     QList<int>{table.at(i + 1).number});
        }
    }

    void revenueFallsInExactlyOneBracket_data() {
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<int>("bracket");
        QTest::newRow("nothing") << "0" << 1;
        QTest::newRow("first cent") << "0.01" << 1;
        QTest::newRow("ME limit") << "120000.00" << 3;
        QTest::newRow("just above the ME limit") << "120000.01" << 4;
        // From the EPP limit upward, revenue stays in bracket 12, the last one, which reaches the
        // largest amount.
        QTest::newRow("EPP limit") << "1200000.00" << 12;
        QTest::newRow("just above the EPP limit") << "1200000.01" << 12;
        QTest::newRow("largest amount") << "922337203685477.58" << 12;
    }
    void revenueFallsInExactlyOneBracket() {
        QFETCH(QString, revenue);
        QFETCH(int, bracket);
        test::TempDataFolder data;
        QCOMPARE(bracketsHolding(data.database(), revenue.toDouble()), QList<int>{bracket});
    }

    void confirmedRatesFollowTheLaw_data() {
        QTest::addColumn<int>("bracket");
        QTest::addColumn<QString>("column");
        QTest::addColumn<double>("percentage");
        QTest::newRow("ME up to 60 000") << 1 << "PE_ME" << 3.0;
        QTest::newRow("ME up to 90 000") << 2 << "PE_ME" << 4.0;
        QTest::newRow("ME up to 120 000") << 3 << "PE_ME" << 5.0;
        QTest::newRow("EPP below the ME limit") << 1 << "PE_EPP" << 5.4;
        QTest::newRow("EPP up to 240 000") << 4 << "PE_EPP" << 5.4;
        QTest::newRow("EPP up to 360 000") << 5 << "PE_EPP" << 5.8;
        QTest::newRow("EPP up to 480 000") << 6 << "PE_EPP" << 6.2;
        QTest::newRow("EPP up to 600 000") << 7 << "PE_EPP" << 6.6;
        QTest::newRow("EPP up to 720 000") << 8 << "PE_EPP" << 7.0;
    }
    void confirmedRatesFollowTheLaw() {
        QFETCH(int, bracket);
        QFETCH(QString, column);
        QFETCH(double, percentage);
        test::TempDataFolder data;
        // A column name cannot be a bound parameter, so it goes into the SQL text; the bracket
        // number is bound.
        const QVariant found =
            data.database().scalar(QStringLiteral("SELECT %1 FROM CB_PERCENTUAL_BASICO WHERE Nu_Meses = 12 "
                                                  "AND Nu_Faixa = ?")
                                       .arg(column),
                                   {bracket});
        QVERIFY(found.isValid());
        QCOMPARE(found.toDouble(), percentage);
    }

    void additionTablesHaveTheRowsTheComputationReads() {
        test::TempDataFolder data;
        // The IPI addition is read as "the first row": a single row keeps that unambiguous.
        QCOMPARE(data.database().scalar("SELECT COUNT(*) FROM CB_PERCENTUAL_IPI").toInt(), 1);
        // Contributions 1 and 2 each need exactly one CB_PERCENTUAL_CONVENIOS row under Nu_Inciso.
        for (int contributions : {1, 2})
            QVERIFY2(
                data.database()
                        .scalar("SELECT COUNT(*) FROM CB_PERCENTUAL_CONVENIOS WHERE Nu_Inciso = ?",
                                {contributions})
                        .toInt() == 1,
                qPrintable(QStringLiteral("no agreement row for %1 contribution(s)").arg(contributions)));
    }

    void messageTextsUseOnlyKnownPlaceholders() {
        test::TempDataFolder data;
        QSqlQuery rows = data.database().query("SELECT CO_MENSAGEM, No_Mensagem FROM CB_MENSAGENS");
        int count = 0;
        while (rows.next()) {
            ++count;
            const QString code = rows.value(0).toString();
            const QString text = rows.value(1).toString();
            QVERIFY2(!finishedText(text).contains(u'#'), qPrintable(code + ": " + text));
        }
        // Keeps an empty table from passing every check.
        QVERIFY(count > 0);
    }

    void recordedMessagesFitThePendingIssueList() {
        test::TempDataFolder data;
        static const QRegularExpression sixDigits(QStringLiteral("^\\d{6}$"));
        // Allowed values of In_Mensagem. Rows with the empty kind are not recorded texts and skip
        // the checks below.
        static const QStringList kinds{"", "1", "2", "3", "4", "5"};
        QSqlQuery rows =
            data.database().query("SELECT CO_MENSAGEM, No_Mensagem, In_Mensagem FROM CB_MENSAGENS");
        while (rows.next()) {
            const QString code = rows.value(0).toString();
            const QString text = rows.value(1).toString();
            const QString kind = rows.value(2).toString();
            // Every code is exactly six digits.
            QVERIFY2(sixDigits.match(code).hasMatch(), qPrintable(code));
            QVERIFY2(kinds.contains(kind), qPrintable(code + " kind " + kind));
            if (kind.isEmpty())
                continue;
            // A recorded text gets only its first "#1" and "#2" filled, and no line breaks.
            const QString where = code + ": " + text;
            QVERIFY2(!text.contains(QStringLiteral("##")), qPrintable(where));
            QVERIFY2(text.count(QStringLiteral("#1")) <= 1 && text.count(QStringLiteral("#2")) <= 1,
                     qPrintable(where));
            QVERIFY2(!text.contains(QStringLiteral("#3")) && !text.contains(QStringLiteral("#4")),
                     qPrintable(where));
        }
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in this .cpp file.
VORA_TEST_GUILESS_MAIN(TestRateTables)
#include "tst_RateTables.moc"
