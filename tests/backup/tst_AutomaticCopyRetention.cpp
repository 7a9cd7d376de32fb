/*
 * Checks AutomaticCopyRetention::expired against one fixed folder of copy names and one fixed day.
 * Each data row names one copy; the test passes the names of the whole folder, asks which expire
 * on kToday, and checks whether that copy is among them. A second test checks that a week keeps
 * whichever of its copies is newest among those present.
 */
#include "TestMain.h"
#include "backup/AutomaticCopyRetention.h"

#include <QTest>

using namespace vora;

namespace {

// Tuesday 31 March 2026.
const QDate kToday(2026, 3, 31);

// why names the data row, takenAt and sequence build the copy's AutomaticCopyName, and kept says
// whether expired must leave that name out.
struct Row {
    const char* why;
    QDateTime takenAt;
    int sequence;
    bool kept;
};

// Every date falls in 2026; for example, at(3, 25, 23, 59, 59) is the last second of 25 March.
QDateTime at(int month, int day, int hour, int minute = 0, int second = 0) {
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second));
}

// One folder of copies, each with what the rule does to it on kToday.
const QList<Row>& folder() {
    // Counting back from kToday, days 0 to 6 ago are kept whole. Week 1 runs from 24 down to 18
    // March (7 to 13 days ago), and week 4 from 3 March down to 25 February (28 to 34 days ago),
    // so 24 February, 35 days ago, falls outside every week. Rows taken in the same second differ
    // only by sequence, and the higher sequence counts as newer.
    static const QList<Row> rows{
        {"dated after today (clock set back)", at(4, 2, 10), 1, true},
        {"today", at(3, 31, 8), 1, true},
        {"today, same second", at(3, 31, 8), 2, true},
        {"6 days ago, late", at(3, 25, 23, 59, 59), 1, true},
        {"6 days ago, early", at(3, 25, 0), 1, true},
        {"week 1: newest", at(3, 24, 12), 1, true},
        {"week 1: older the same day", at(3, 24, 9), 1, false},
        {"week 1: its first day", at(3, 18, 0), 1, false},
        {"week 2: its only copy, on its first day", at(3, 11, 0), 1, true},
        {"week 3: newest of one second", at(3, 10, 18), 2, true},
        {"week 3: older of that second", at(3, 10, 18), 1, false},
        {"week 4: its only copy, on its first day", at(2, 25, 7), 1, true},
        {"35 days ago", at(2, 24, 23, 59, 59), 1, false},
        {"months ago", QDateTime(QDate(2025, 12, 1), QTime(9, 0)), 1, false},
    };
    return rows;
}

QList<AutomaticCopyName> namesOf(const QList<Row>& rows) {
    QList<AutomaticCopyName> names;
    for (const Row& row : rows)
        names.append(AutomaticCopyName(row.takenAt, row.sequence));
    return names;
}

} // namespace

class TestAutomaticCopyRetention : public QObject {
    Q_OBJECT

private slots:
    void keepsTheLastWeekWholeAndTheNewestOfFourWeeksBefore_data() {
        QTest::addColumn<int>("row");
        // There is one data row per folder entry, named by why; the index lets the test read its
        // Row back.
        for (qsizetype i = 0; i < folder().size(); ++i)
            QTest::newRow(folder().at(i).why) << int(i);
    }
    void keepsTheLastWeekWholeAndTheNewestOfFourWeeksBefore() {
        QFETCH(int, row);
        const Row& copy = folder().at(row);
        // expired always receives the whole folder, so each row is judged among the same
        // neighbours.
        const QList<AutomaticCopyName> removed = AutomaticCopyRetention::expired(namesOf(folder()), kToday);
        QCOMPARE(!removed.contains(AutomaticCopyName(copy.takenAt, copy.sequence)), copy.kept);
    }

    // The newest of a week is the newest still there: once it goes, the next one keeps the week.
    void aWeekKeepsItsNewestWhicheverThatIs() {
        // 20 and 19 March are 11 and 12 days before kToday, so both copies fall in week 1.
        const QList<AutomaticCopyName> week{AutomaticCopyName(at(3, 20, 9)), AutomaticCopyName(at(3, 19, 9))};
        QCOMPARE(AutomaticCopyRetention::expired(week, kToday), QList<AutomaticCopyName>{week.at(1)});
        // On its own, the older copy is the newest of its week and stays.
        QVERIFY(AutomaticCopyRetention::expired({week.at(1)}, kToday).isEmpty());
    }
};

VORA_TEST_GUILESS_MAIN(TestAutomaticCopyRetention)
#include "tst_AutomaticCopyRetention.moc"
