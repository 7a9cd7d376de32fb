#include "TestMain.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// The command line killed (SIGKILL) at random moments of its writes: the next start finds the
// database sound, the declaration still there once, and every month holding either the value
// it had before or the one being written — never a mix, never a lost month.
class TestKilledCommands : public QObject {
    Q_OBJECT

private:
    static constexpr int kRounds = 8;
    const QString kCnpj = QStringLiteral("11222333000181");
    const QString kOld = QStringLiteral("10000.00");
    const QString kNew = QStringLiteral("20000.00");

    struct Outcome {
        int status = -1;
        QString out;
        QString err;
    };

    QTemporaryDir dataDir_;

    QStringList withFolder(const QStringList& arguments) const {
        return QStringList{"--data-dir", dataDir_.path()} + arguments;
    }

    Outcome cli(const QStringList& arguments) const {
        QProcess process;
        process.start(VORA_CLI_PATH, withFolder(arguments));
        process.waitForFinished(60'000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Starts a command and kills it after the given time; true when it was still running.
    bool killAfter(const QStringList& arguments, int milliseconds) const {
        QProcess process;
        process.start(VORA_CLI_PATH, withFolder(arguments));
        if (!process.waitForStarted())
            return false;
        const bool finished = process.waitForFinished(milliseconds);
        if (!finished) {
            process.kill();
            process.waitForFinished();
        }
        return !finished;
    }

    int elapsedMilliseconds(const QStringList& arguments) const {
        QElapsedTimer timer;
        timer.start();
        const Outcome outcome = cli(arguments);
        if (outcome.status != 0)
            qFatal("%s failed: %s", qPrintable(arguments.join(' ')), qPrintable(outcome.err));
        return int(timer.elapsed());
    }

    QJsonObject revenueByMonth() const {
        const Outcome shown = cli({"show", kCnpj, "--json"});
        if (shown.status != 0)
            return {};
        const QJsonObject sheets = QJsonDocument::fromJson(shown.out.toUtf8()).object()["sheets"].toObject();
        return sheets["04A"].toObject();
    }

    static QString revenueOf(const QJsonObject& months, int month) {
        return months[QString::number(month)].toObject()["03"].toString();
    }

    // The database passes the start-up check and the declaration is there once. A command killed
    // while it was making its lock file leaves it empty, which is taken for one being written
    // until a short grace has passed: the check waits that long.
    void verifySound() const {
        const Outcome init = cli({"--wait", "5", "init"});
        QVERIFY2(init.status == 0, qPrintable(init.err));
        const Outcome listed = cli({"list", "--json"});
        QCOMPARE(listed.status, 0);
        QCOMPARE(QJsonDocument::fromJson(listed.out.toUtf8()).array().size(), 1);
    }

private slots:
    void initTestCase() {
        QVERIFY(dataDir_.isValid());
        QCOMPARE(cli({"new", "--cnpj", kCnpj, "--enquadramento", "1"}).status, 0);
        for (int month = 1; month <= 12; ++month)
            QCOMPARE(cli({"set", kCnpj, "04A", "3", QString::number(month), "10.000,00"}).status, 0);
    }

    void killedWriteLeavesOldOrNewValues_data() {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<int>("month"); // the month the command changes; 0: none
        QTest::newRow("set") << QStringList{"set", kCnpj, "04A", "3", "1", "20.000,00"} << 1;
        QTest::newRow("recompute") << QStringList{"recompute", kCnpj} << 0;
        QTest::newRow("replacement") << QStringList{"--answer", "020190=Alterar",  "new", "--cnpj",
                                                    kCnpj,      "--enquadramento", "1",   "--paes"}
                                     << 0;
    }
    void killedWriteLeavesOldOrNewValues() {
        QFETCH(QStringList, command);
        QFETCH(int, month);
        const int duration = elapsedMilliseconds(command);
        if (month > 0) // back to the old value, so that each round can change it again
            QCOMPARE(cli({"set", kCnpj, "04A", "3", QString::number(month), "10.000,00"}).status, 0);
        QRandomGenerator random(QRandomGenerator::global()->generate());
        int killed = 0;
        for (int round = 0; round < kRounds; ++round) {
            const int delay = int(random.bounded(duration + 1));
            killed += killAfter(command, delay) ? 1 : 0;
            verifySound();
            const QJsonObject months = revenueByMonth();
            for (int m = 1; m <= 12; ++m) {
                const QString value = revenueOf(months, m);
                const bool allowed = value == kOld || (m == month && value == kNew);
                QVERIFY2(allowed, qPrintable(QString("round %1 (killed after %2 ms): month %3 holds \"%4\"")
                                                 .arg(round)
                                                 .arg(delay)
                                                 .arg(m)
                                                 .arg(value)));
            }
            if (month > 0)
                QCOMPARE(cli({"set", kCnpj, "04A", "3", QString::number(month), "10.000,00"}).status, 0);
        }
        QVERIFY2(killed > 0, "no round killed the command while it ran");
    }
};

VORA_TEST_GUILESS_MAIN(TestKilledCommands)
#include "tst_KilledCommands.moc"
