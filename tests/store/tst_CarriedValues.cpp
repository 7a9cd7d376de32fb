#include "TempDataFolder.h"
#include "TestMain.h"
#include "store/CarriedValues.h"

#include <QTest>

using namespace vora;

class TestCarriedValues : public QObject {
    Q_OBJECT

private:
    static int countRows(Database& db, int key, const QString& condition = "1 = 1") {
        return db
            .scalar(QString("SELECT COUNT(*) FROM TRANSPORTE WHERE In_Declaracao = ? AND %1").arg(condition),
                    {key})
            .toInt();
    }

private slots:
    void readsWhatWasWritten_data() {
        QTest::addColumn<int>("readPeriod");
        QTest::addColumn<int>("readItem");
        QTest::addColumn<QString>("expected");
        QTest::newRow("written value") << 3 << 8 << "1.234,56";
        QTest::newRow("registered item, empty period") << 4 << 8 << "0";
        QTest::newRow("item never written") << 3 << 11 << CarriedValues::UnregisteredValue;
    }
    void readsWhatWasWritten() {
        QFETCH(int, readPeriod);
        QFETCH(int, readItem);
        QFETCH(QString, expected);
        test::TempDataFolder data;
        CarriedValues values(data.database());
        values.write(8, 3, 1, "1.234,56");
        QCOMPARE(values.read(readItem, readPeriod, 1), expected);
    }

    void unregisteredValueReadsAsATinyNumber() {
        // The pt-BR reading of the calculation: "." groups thousands, "," is the decimal point.
        QString text = CarriedValues::UnregisteredValue;
        text.remove('.').replace(',', '.');
        bool ok = false;
        const double number = text.toDouble(&ok);
        QVERIFY(ok);
        QCOMPARE(number, 1.2e-13);
    }

    void twentyFifthItemIsLost() {
        test::TempDataFolder data;
        CarriedValues values(data.database());
        for (int item = 1; item <= 24; ++item)
            values.write(item, 1, 1, QString::number(item));
        values.write(25, 1, 1, "25");
        QCOMPARE(values.read(25, 1, 1), CarriedValues::UnregisteredValue);
        for (int item = 1; item <= 24; ++item)
            QCOMPARE(values.read(item, 1, 1), QString::number(item));
        values.write(24, 2, 1, "still room for a known item");
        QCOMPARE(values.read(24, 2, 1), QString("still room for a known item"));
    }

    void saveAndLoadRoundTripsValuesUnchanged() {
        test::TempDataFolder data;
        const int key = data.insertDeclaration();
        CarriedValues values(data.database());
        values.write(8, 1, 1, "1.234,5600");
        values.write(8, 12, 3, "-0,01");
        values.write(14, 2, 1, "0,00001");
        values.write(14, 3, 1, " 7 ");
        values.save(key, "04A");

        CarriedValues reloaded(data.database());
        reloaded.load(key, "04A");
        QCOMPARE(reloaded.read(8, 1, 1), QString("1.234,5600"));
        QCOMPARE(reloaded.read(8, 12, 3), QString("-0,01"));
        QCOMPARE(reloaded.read(14, 2, 1), QString("0,00001"));
        QCOMPARE(reloaded.read(14, 3, 1), QString(" 7 "));
        QCOMPARE(reloaded.registration(1), QString("8"));
        QCOMPARE(reloaded.registration(2), QString("14"));
        QCOMPARE(data.database()
                     .scalar("SELECT Va_Transporte FROM TRANSPORTE WHERE Seq_Campo = 1 AND "
                             "In_Periodo = 1 AND In_Coluna = 1")
                     .toString(),
                 QString("1.234,5600"));
    }

    void savingTwiceUpdatesWithoutNewRows() {
        test::TempDataFolder data;
        const int key = data.insertDeclaration();
        CarriedValues values(data.database());
        values.write(8, 1, 1, "10,00");
        values.write(8, 2, 1, "20,00");
        values.save(key, "04A");
        QCOMPARE(countRows(data.database(), key), 3);

        values.save(key, "04A");
        values.write(8, 2, 1, "25,00");
        values.save(key, "04A");
        QCOMPARE(countRows(data.database(), key), 3);
        QCOMPARE(countRows(data.database(), key, "In_Periodo = 0"), 1);
        QCOMPARE(
            data.database().scalar("SELECT Va_Transporte FROM TRANSPORTE WHERE In_Periodo = 2").toString(),
            QString("25,00"));
    }

    void newPeriodOfASavedSlotAddsOnlyItsValueRow() {
        test::TempDataFolder data;
        const int key = data.insertDeclaration();
        CarriedValues values(data.database());
        values.write(8, 1, 1, "10,00");
        values.save(key, "04A");
        values.write(8, 5, 1, "50,00");
        values.save(key, "04A");
        QCOMPARE(countRows(data.database(), key, "In_Periodo = 0"), 1);
        QCOMPARE(countRows(data.database(), key, "In_Periodo = 5"), 1);
    }

    void loadReadsOnlyItsDeclarationAndSheet() {
        test::TempDataFolder data;
        const int key = data.insertDeclaration();
        const int other = data.insertDeclaration();
        Database& db = data.database();
        db.execute("INSERT INTO TRANSPORTE VALUES (?, '04A', 1, 0, 0, ' 8 ')", {key});
        db.execute("INSERT INTO TRANSPORTE VALUES (?, '04A', 1, 3, 1, '300,00')", {key});
        db.execute("INSERT INTO TRANSPORTE VALUES (?, '04B', 1, 0, 0, '9')", {key});
        db.execute("INSERT INTO TRANSPORTE VALUES (?, '04A', 2, 0, 0, '9')", {other});
        CarriedValues values(db);
        values.write(30, 1, 1, "left from the previous sheet");
        values.load(key, "04A");
        QCOMPARE(values.read(8, 3, 1), QString("300,00"));
        QCOMPARE(values.read(9, 3, 1), CarriedValues::UnregisteredValue);
        QCOMPARE(values.read(30, 1, 1), CarriedValues::UnregisteredValue);
    }

    // A slot registered without any value leaves a free slot in front of later ones once
    // saved and loaded again; the later item must keep its own slot and values.
    void itemKeepsItsSlotBehindAFreeOne() {
        test::TempDataFolder data;
        const int key = data.insertDeclaration();
        CarriedValues values(data.database());
        values.write(5, 1, 1, "");
        values.write(7, 1, 1, "70,00");
        values.write(7, 2, 1, "71,00");
        values.save(key, "07");

        CarriedValues reloaded(data.database());
        reloaded.load(key, "07");
        QVERIFY(reloaded.registration(1).isEmpty());
        reloaded.write(7, 1, 1, "72,00");
        QCOMPARE(reloaded.read(7, 2, 1), QString("71,00"));
        reloaded.save(key, "07");
        QCOMPARE(countRows(data.database(), key, "In_Periodo = 0"), 1);
    }
};

VORA_TEST_GUILESS_MAIN(TestCarriedValues)
#include "tst_CarriedValues.moc"
