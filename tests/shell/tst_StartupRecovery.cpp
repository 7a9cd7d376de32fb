#include "TempDataFolder.h"
#include "TestMain.h"
#include "shell/StartupRecovery.h"

#include <QtTest>

using namespace vora;

namespace {

// Rows are written "key:state:partner", separated by commas.
void insertRows(test::TempDataFolder& data, const QString& rows) {
    for (const QString& row : rows.split(',', Qt::SkipEmptyParts)) {
        const QStringList fields = row.split(':');
        const int key = data.insertDeclaration({{"In_Declaracao", fields[0].toInt()},
                                                {"In_Operacao", fields[1].toInt()},
                                                {"In_Decla_Excluida", fields[2].toInt()}});
        data.database().execute("INSERT INTO Chaves_TXT VALUES (?, 'CHAVE')", {key});
        data.database().execute(
            "INSERT INTO APURACAO_SIMPLES_04A (In_Declaracao, In_Mes, In_Coluna) VALUES (?, 1, 1)", {key});
    }
}

QString remainingRows(const Database& database) {
    QStringList rows;
    QSqlQuery query = database.query(
        "SELECT In_Declaracao, In_Operacao, In_Decla_Excluida FROM DECLARACAO ORDER BY In_Declaracao");
    while (query.next())
        rows.append(QString("%1:%2:%3")
                        .arg(query.value(0).toInt())
                        .arg(query.value(1).toInt())
                        .arg(query.value(2).toInt()));
    return rows.join(',');
}

QString keysIn(const Database& database, const QString& table) {
    QStringList keys;
    QSqlQuery query =
        database.query(QString("SELECT In_Declaracao FROM %1 ORDER BY In_Declaracao").arg(table));
    while (query.next())
        keys.append(query.value(0).toString());
    return keys.join(',');
}

} // namespace

class TestStartupRecovery : public QObject {
    Q_OBJECT

private slots:
    void settlesInterruptedOperations_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("importKeysAfter");

        QTest::newRow("normal rows are left alone") << "1:0:0,2:0:0"
                                                    << "1:0:0,2:0:0"
                                                    << "1,2";
        QTest::newRow("mark without replacing declaration goes") << "1:999:5"
                                                                 << ""
                                                                 << "";
        QTest::newRow("interrupted import gives the stored one back") << "1:999:2,2:1:1"
                                                                      << "1:0:0"
                                                                      << "1";
        QTest::newRow("interrupted restore of a new declaration") << "3:1:-1"
                                                                  << ""
                                                                  << "";
        QTest::newRow("provisional import row") << "4:3:4"
                                                << ""
                                                << "";
        QTest::newRow("interrupted change, case 7") << "1:999:2,2:7:1"
                                                    << "1:0:0"
                                                    << "1";
        QTest::newRow("interrupted change, case 9") << "1:999:2,2:9:1"
                                                    << "1:0:0"
                                                    << "1";
        QTest::newRow("replacement lacking only the removal") << "1:999:2,2:2:1"
                                                              << "2:0:0"
                                                              << "1,2";
    }
    void settlesInterruptedOperations() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, importKeysAfter);
        test::TempDataFolder data;
        QVERIFY(data.isValid());
        insertRows(data, before);

        recoverInterruptedOperations(data.database());

        QCOMPARE(remainingRows(data.database()), after);
        // The recovery removes the import keys of the rows it undoes; the store keeps them
        // when it deletes a declaration by cascade.
        QCOMPARE(keysIn(data.database(), "Chaves_TXT"), importKeysAfter);
        // Sheet rows follow their declaration.
        QCOMPARE(keysIn(data.database(), "APURACAO_SIMPLES_04A"), keysIn(data.database(), "DECLARACAO"));
    }

    void runningTwiceChangesNothingMore() {
        test::TempDataFolder data;
        insertRows(data, "1:999:2,2:2:1,3:0:0");
        recoverInterruptedOperations(data.database());
        const QString once = remainingRows(data.database());
        recoverInterruptedOperations(data.database());
        QCOMPARE(remainingRows(data.database()), once);
    }
};

VORA_TEST_GUILESS_MAIN(TestStartupRecovery)
#include "tst_StartupRecovery.moc"
