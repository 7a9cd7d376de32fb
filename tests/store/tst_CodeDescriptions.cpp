#include "TempDataFolder.h"
#include "TestMain.h"
#include "store/CodeDescriptions.h"

#include <QTest>

using namespace vora;

class TestCodeDescriptions : public QObject {
    Q_OBJECT

private:
    // The test owns the rows of these tables, whatever the shipped data hold.
    static void fillCodeTables(Database& db) {
        for (const char* table : {"CB_TIPO_BEM", "CB_PAIS", "CB_FORMA_TRIBUTACAO"})
            db.execute(QString("DELETE FROM %1").arg(table));
        db.execute("INSERT INTO CB_TIPO_BEM (Co_Tipo_Bem, No_Tipo_Bem) VALUES ('11', ' Apartamento  ')");
        db.execute("INSERT INTO CB_PAIS (Co_Pais, No_PAIS) VALUES ('063', 'Argentina ')");
        db.execute(
            "INSERT INTO CB_FORMA_TRIBUTACAO (In_Tributacao, No_Tributacao) VALUES ('1', 'Lucro Presumido')");
        db.execute(
            "INSERT INTO CB_FORMA_TRIBUTACAO (In_Tributacao, No_Tributacao) VALUES ('2', 'Simples média')");
    }

private slots:
    void describesCodes_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::newRow("asset type") << "asset"
                                    << "11"
                                    << "Apartamento";
        QTest::newRow("country") << "country"
                                 << "063"
                                 << "Argentina";
        QTest::newRow("taxation upper-cased") << "taxation"
                                              << "1"
                                              << "LUCRO PRESUMIDO";
        QTest::newRow("taxation with accent") << "taxation"
                                              << "2"
                                              << "SIMPLES MÉDIA";
        QTest::newRow("missing asset type") << "asset"
                                            << "99"
                                            << "";
        QTest::newRow("missing country") << "country"
                                         << "999"
                                         << "";
        QTest::newRow("missing taxation") << "taxation"
                                          << "9"
                                          << "";
    }
    void describesCodes() {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(QString, description);
        test::TempDataFolder data;
        fillCodeTables(data.database());
        const CodeDescriptions descriptions(data.database());
        const QString found = kind == "asset"     ? descriptions.assetType(code)
                              : kind == "country" ? descriptions.country(code)
                                                  : descriptions.taxationForm(code);
        QCOMPARE(found, description);
    }

    void genericLookupBindsTheValue() {
        test::TempDataFolder data;
        const CodeDescriptions descriptions(data.database());
        QCOMPARE(descriptions.Busca_Descricao("cb_uf", "NO_UF", "co_uf", "SP"), QString("São Paulo"));
        QCOMPARE(descriptions.Busca_Descricao("CB_UF", "No_UF", "Co_UF", "XX"), QString());
        QCOMPARE(descriptions.Busca_Descricao("CB_UF", "No_UF", "Co_UF", "x' OR '1'='1"), QString());
    }

    void genericLookupRefusesNamesTheStoreDoesNotHave_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("conditionColumn");
        QTest::newRow("table") << "CB_NADA"
                               << "No_UF"
                               << "Co_UF";
        QTest::newRow("column") << "CB_UF"
                                << "No_UF, (SELECT 1)"
                                << "Co_UF";
        QTest::newRow("condition column") << "CB_UF"
                                          << "No_UF"
                                          << "1 = 1 OR Co_UF";
        QTest::newRow("empty") << ""
                               << "No_UF"
                               << "Co_UF";
    }
    void genericLookupRefusesNamesTheStoreDoesNotHave() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, conditionColumn);
        test::TempDataFolder data;
        const CodeDescriptions descriptions(data.database());
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 descriptions.Busca_Descricao(table, column, conditionColumn, "SP"));
    }
};

VORA_TEST_GUILESS_MAIN(TestCodeDescriptions)
#include "tst_CodeDescriptions.moc"
