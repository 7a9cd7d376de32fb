#include "TempDataFolder.h"
#include "TestMain.h"
#include "store/Database.h"

#include <QTest>

using namespace vora;

class TestDatabaseCreator : public QObject {
    Q_OBJECT

private slots:
    void createsHeaderRow() {
        test::TempDataFolder data;
        QVERIFY(data.isValid());
        QSqlQuery header = data.database().query("SELECT Versao, AnoCalendario, AnoExercicio FROM HEADER");
        QVERIFY(header.next());
        QCOMPARE(header.value(0).toString(), QString("VORA2005100"));
        QCOMPARE(header.value(1).toString(), QString("2004"));
        QCOMPARE(header.value(2).toString(), QString("2005"));
        QVERIFY(!header.next());
    }

    // Readers that address columns by position rely on these orders.
    void keepsColumnPositions_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("column");
        QTest::newRow("04A month") << "APURACAO_SIMPLES_04A" << 1 << "In_Mes";
        QTest::newRow("04A revenue") << "APURACAO_SIMPLES_04A" << 8 << "Linha_03";
        QTest::newRow("04A due") << "APURACAO_SIMPLES_04A" << 24 << "Linha_19";
        QTest::newRow("04A to pay") << "APURACAO_SIMPLES_04A" << 27 << "Linha_22";
        QTest::newRow("04B month") << "APURACAO_SIMPLES_04B" << 1 << "In_Mes";
        QTest::newRow("04B revenue") << "APURACAO_SIMPLES_04B" << 8 << "Linha_03";
        QTest::newRow("04B due") << "APURACAO_SIMPLES_04B" << 42 << "Linha_37";
        QTest::newRow("04B to pay") << "APURACAO_SIMPLES_04B" << 45 << "Linha_40";
        QTest::newRow("07 first value") << "DADOS_SIMPLES" << 3 << "Linha_01";
        QTest::newRow("07 tenth value") << "DADOS_SIMPLES" << 12 << "Linha_10";
        QTest::newRow("07 code") << "DADOS_SIMPLES" << 13 << "Linha_11";
        QTest::newRow("10 month") << "PJ_INFORMACOES_REFIS" << 1 << "In_Mes";
        QTest::newRow("05 row id") << "PJ_BENS_EXTERIOR" << 0 << "In_Seq_REG";
        QTest::newRow("06 row id") << "DIRIGENTES_SOCIOS_TITULAR" << 1 << "In_Seq_REG";
        QTest::newRow("08 row id") << "COMPENSACOES" << 1 << "In_Seq_REG";
        QTest::newRow("09 row id") << "EXIGIBILIDADE_SUSPENSA" << 1 << "In_Seq_REG";
    }
    void keepsColumnPositions() {
        QFETCH(QString, table);
        QFETCH(int, position);
        QFETCH(QString, column);
        test::TempDataFolder data;
        QCOMPARE(data.database().columns(table).value(position), column);
    }

    void deletingDeclarationCascadesExceptImportKeys() {
        test::TempDataFolder data;
        Database& db = data.database();
        const int key = data.insertDeclaration();
        db.execute("INSERT INTO APURACAO_SIMPLES_04A (In_Declaracao, In_Mes, In_Coluna) VALUES (?, 1, 1)",
                   {key});
        db.execute("INSERT INTO TRANSPORTE VALUES (?, '04A', 1, 0, 0, '3')", {key});
        db.execute("INSERT INTO PJ_BENS_EXTERIOR (In_Declaracao, Nu_Ordem) VALUES (?, 1)", {key});
        db.execute("INSERT INTO Chaves_TXT VALUES (?, 'CHAVE')", {key});
        db.execute("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {key});
        for (const char* table : {"APURACAO_SIMPLES_04A", "TRANSPORTE", "PJ_BENS_EXTERIOR"})
            QCOMPARE(db.scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM Chaves_TXT").toInt(), 1);
    }

    void keysAreNotReused() {
        test::TempDataFolder data;
        const int first = data.insertDeclaration();
        data.database().execute("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {first});
        QVERIFY(data.insertDeclaration() > first);
    }
};

VORA_TEST_GUILESS_MAIN(TestDatabaseCreator)
#include "tst_DatabaseCreator.moc"
