/*
 * Tests AutomaticCopyName, which turns the time a copy was taken and its sequence within that
 * second into a file name, parses such a name back, and orders names. Round trips cover the naming
 * rules, a list of near-miss texts checks that parse accepts only names the program itself writes,
 * and comparisons check that order follows time and then sequence.
 */
#include "TestMain.h"
#include "backup/AutomaticCopyName.h"

#include <QTest>

using namespace vora;

class TestAutomaticCopyName : public QObject {
    Q_OBJECT

private slots:
    void nameSaysWhenTheCopyWasTaken_data() {
        QTest::addColumn<QDateTime>("takenAt");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<QString>("name");
        const QDateTime time(QDate(2026, 12, 14), QTime(3, 15, 0));
        // Sequence 1 adds no suffix; later sequences add "-n".
        QTest::newRow("first of its second") << time << 1 << "VORA2005-20261214-031500.db";
        QTest::newRow("second of the same second") << time << 2 << "VORA2005-20261214-031500-2.db";
        QTest::newRow("twelfth") << time << 12 << "VORA2005-20261214-031500-12.db";
        // 23:59:58.999 gives 235958: milliseconds are cut, not rounded up to the next second.
        QTest::newRow("milliseconds dropped")
            << QDateTime(QDate(2027, 1, 2), QTime(23, 59, 58, 999)) << 1 << "VORA2005-20270102-235958.db";
    }
    void nameSaysWhenTheCopyWasTaken() {
        QFETCH(QDateTime, takenAt);
        QFETCH(int, sequence);
        QFETCH(QString, name);
        QCOMPARE(AutomaticCopyName(takenAt, sequence).text(), name);

        const std::optional<AutomaticCopyName> parsed = AutomaticCopyName::parse(name);
        QVERIFY(parsed);
        // Parsing can only return whole seconds, so the expected time is rebuilt from hour, minute
        // and second.
        QCOMPARE(parsed->takenAt(),
                 QDateTime(takenAt.date(),
                           QTime(takenAt.time().hour(), takenAt.time().minute(), takenAt.time().second())));
        QCOMPARE(parsed->sequence(), sequence);
    }

    // Only a name as the program writes it names a copy: nothing else leads to a file.
    void otherTextsAreNoCopyNames_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("a path up") << "../VORA2005-20261214-031500.db";
        QTest::newRow("an absolute path") << "/tmp/VORA2005-20261214-031500.db";
        QTest::newRow("a folder before") << "Copias Automaticas/VORA2005-20261214-031500.db";
        QTest::newRow("the database") << "VORA2005.db";
        QTest::newRow("a copy on its way") << "VORA2005-20261214-031500.db.parcial-a1B2c3";
        QTest::newRow("a line end after") << "VORA2005-20261214-031500.db\n";
        QTest::newRow("a blank before") << " VORA2005-20261214-031500.db";
        QTest::newRow("lower case") << "vora2005-20261214-031500.db";
        QTest::newRow("another extension") << "VORA2005-20261214-031500.DB";
        QTest::newRow("month 13") << "VORA2005-20261314-031500.db";
        // The digits have the right shape but make no calendar date, so parse checks the date
        // itself, not just the pattern.
        QTest::newRow("30 February") << "VORA2005-20260230-031500.db";
        QTest::newRow("hour 24") << "VORA2005-20261214-241500.db";
        // Sequence 1 is never written, so each copy has only one accepted spelling and "-1" is
        // refused.
        QTest::newRow("sequence 1 written") << "VORA2005-20261214-031500-1.db";
        QTest::newRow("sequence 0") << "VORA2005-20261214-031500-0.db";
        // A leading zero is refused for the same reason: "-02" would be a second spelling of
        // sequence 2.
        QTest::newRow("leading zero") << "VORA2005-20261214-031500-02.db";
        // A five-digit sequence is refused.
        QTest::newRow("sequence too long") << "VORA2005-20261214-031500-10000.db";
        QTest::newRow("short time") << "VORA2005-20261214-0315.db";
    }
    void otherTextsAreNoCopyNames() {
        QFETCH(QString, text);
        QVERIFY(!AutomaticCopyName::parse(text));
    }

    void copiesSortInTheOrderTheyWereTaken() {
        const QDateTime time(QDate(2026, 12, 14), QTime(3, 15, 0));
        QVERIFY(AutomaticCopyName(time, 1) < AutomaticCopyName(time, 2));
        // Sequences compare as numbers: 9 comes before 10, though "-9" sorts after "-1" as text.
        QVERIFY(AutomaticCopyName(time, 9) < AutomaticCopyName(time, 10));
        // Time comes before sequence: sequence 10 still sorts before the first copy of the next
        // second.
        QVERIFY(AutomaticCopyName(time, 10) < AutomaticCopyName(time.addSecs(1), 1));
    }
};

VORA_TEST_GUILESS_MAIN(TestAutomaticCopyName)
#include "tst_AutomaticCopyName.moc"
