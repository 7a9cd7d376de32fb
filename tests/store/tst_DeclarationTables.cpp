/*
 * Tests DeclarationTables: its per-declaration deletes, the count of listable declarations, the
 * list of per-declaration tables, and the mapping from verification positions to sheet tables.
 * Each delete test fills two declarations alike, runs one operation on the first, and then counts
 * rows in every table for both. A delete that reached the wrong table or the other declaration
 * therefore shows up as an unexpected count. The database comes from test::TempDataFolder, whose
 * fresh store already has the tables used here.
 */
#include "TempDataFolder.h"
#include "TestMain.h"
#include "store/DeclarationTables.h"

#include <QTest>

using namespace vora;

class TestDeclarationTables : public QObject {
    Q_OBJECT

private:
    // Row count of one declaration in one table. The table name is formatted into the SQL, and the
    // key is bound as a parameter.
    static int rowsOf(Database& db, const QString& table, int key) {
        return db.scalar(QString("SELECT COUNT(*) FROM %1 WHERE In_Declaracao = ?").arg(table), {key})
            .toInt();
    }

    // One row in each table a delete operation touches, for two declarations.
    static void fill(Database& db, int key) {
        db.execute("INSERT INTO APURACAO_SIMPLES_04A (In_Declaracao, In_Mes, In_Coluna) VALUES (?, 1, 1)",
                   {key});
        db.execute("INSERT INTO APURACAO_SIMPLES_04B (In_Declaracao, In_Mes, In_Coluna) VALUES (?, 1, 1)",
                   {key});
        db.execute("INSERT INTO PJ_BENS_EXTERIOR (In_Declaracao, Nu_Ordem) VALUES (?, 1)", {key});
        db.execute("INSERT INTO DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, N) VALUES (?, 1)", {key});
        db.execute("INSERT INTO COMPENSACOES (In_Declaracao, N) VALUES (?, 1)", {key});
        db.execute("INSERT INTO EXIGIBILIDADE_SUSPENSA (In_Declaracao, N) VALUES (?, 1)", {key});
        db.execute("INSERT INTO PJ_INFORMACOES_REFIS (In_Declaracao, In_Mes, In_Coluna) VALUES (?, 1, 1)",
                   {key});
        // DADOS_SIMPLES gets a row too, and only the whole-declaration delete is expected to empty
        // it, so every sheet delete must leave it alone.
        db.execute("INSERT INTO DADOS_SIMPLES (In_Declaracao, In_Trimestre, In_Coluna) VALUES (?, 4, 1)",
                   {key});
    }

private slots:
    // Maps each operation name to the tables it must empty for the deleted key. Every table not
    // listed must keep its one row. The row names are sheet codes, and the monthly computation
    // covers both 04A and 04B.
    void deletesOnlyItsTablesAndDeclaration_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("emptied");
        QTest::newRow("04A and 04B") << "monthly"
                                     << QStringList{"APURACAO_SIMPLES_04A", "APURACAO_SIMPLES_04B"};
        QTest::newRow("05") << "assets" << QStringList{"PJ_BENS_EXTERIOR"};
        QTest::newRow("06") << "partners" << QStringList{"DIRIGENTES_SOCIOS_TITULAR"};
        QTest::newRow("08") << "compensations" << QStringList{"COMPENSACOES"};
        QTest::newRow("09") << "suspended" << QStringList{"EXIGIBILIDADE_SUSPENSA"};
        QTest::newRow("10") << "refis" << QStringList{"PJ_INFORMACOES_REFIS"};
        // Deleting the declaration empties DECLARACAO and every table that fill wrote to.
        QTest::newRow("declaration") << "declaration"
                                     << QStringList{"DECLARACAO",
                                                    "APURACAO_SIMPLES_04A",
                                                    "APURACAO_SIMPLES_04B",
                                                    "PJ_BENS_EXTERIOR",
                                                    "DIRIGENTES_SOCIOS_TITULAR",
                                                    "COMPENSACOES",
                                                    "EXIGIBILIDADE_SUSPENSA",
                                                    "PJ_INFORMACOES_REFIS",
                                                    "DADOS_SIMPLES"};
    }
    void deletesOnlyItsTablesAndDeclaration() {
        QFETCH(QString, operation);
        QFETCH(QStringList, emptied);
        test::TempDataFolder data;
        Database& db = data.database();
        const int key = data.insertDeclaration();
        const int other = data.insertDeclaration();
        fill(db, key);
        fill(db, other);

        const DeclarationTables tables(db);
        // Operations are looked up by name so one data-driven test covers every delete. The
        // lambdas capture tables by reference and are called only within this scope.
        const QHash<QString, std::function<void(int)>> operations{
            {"monthly", [&](int k) { tables.deleteMonthlyComputation(k); }},
            {"assets", [&](int k) { tables.deleteForeignAssets(k); }},
            {"partners", [&](int k) { tables.deletePartnersAndDirectors(k); }},
            {"compensations", [&](int k) { tables.deleteCompensations(k); }},
            {"suspended", [&](int k) { tables.deleteSuspendedDebts(k); }},
            {"refis", [&](int k) { tables.deleteRefisInformation(k); }},
            {"declaration", [&](int k) { tables.deleteDeclaration(k); }}};
        // QHash::value returns an empty std::function for a name not in the table, and calling it
        // throws std::bad_function_call. A misspelt row name therefore fails loudly instead of
        // testing nothing.
        operations.value(operation)(key);

        const QStringList all{"DECLARACAO",
                              "APURACAO_SIMPLES_04A",
                              "APURACAO_SIMPLES_04B",
                              "PJ_BENS_EXTERIOR",
                              "DIRIGENTES_SOCIOS_TITULAR",
                              "COMPENSACOES",
                              "EXIGIBILIDADE_SUSPENSA",
                              "PJ_INFORMACOES_REFIS",
                              "DADOS_SIMPLES"};
        // Both keys are checked in every table. The deleted key may lose rows only in the listed
        // tables, and the other key must keep its row everywhere.
        for (const QString& table : all) {
            QCOMPARE(rowsOf(db, table, key), emptied.contains(table) ? 0 : 1);
            QCOMPARE(rowsOf(db, table, other), 1);
        }
    }

    // The two plain rows count. A nonzero In_Operacao (1 or 999) or a set In_Decla_Excluida keeps
    // a row out of the count.
    void countsListableDeclarations() {
        test::TempDataFolder data;
        data.insertDeclaration();
        data.insertDeclaration();
        data.insertDeclaration({{"In_Operacao", 1}});
        data.insertDeclaration({{"In_Operacao", 999}});
        data.insertDeclaration({{"In_Decla_Excluida", 2}});
        QCOMPARE(DeclarationTables(data.database()).countListable(), 2);
    }

    // The per-declaration list has 11 tables, from DECLARACAO to TRANSPORTE, and each must exist
    // in a fresh store. So must the table of every position from FirstVerificationPosition to
    // LastVerificationPosition.
    void listedTablesExistInTheStore() {
        test::TempDataFolder data;
        QCOMPARE(DeclarationTables::perDeclarationTables().size(), 11);
        QCOMPARE(DeclarationTables::perDeclarationTables().first(), QString("DECLARACAO"));
        QCOMPARE(DeclarationTables::perDeclarationTables().last(), QString("TRANSPORTE"));
        for (const QString& table : DeclarationTables::perDeclarationTables())
            QVERIFY2(data.database().hasTable(table), qPrintable(table));
        for (int position = DeclarationTables::FirstVerificationPosition;
             position <= DeclarationTables::LastVerificationPosition; ++position)
            QVERIFY2(data.database().hasTable(DeclarationTables::verificationTable(position)),
                     qPrintable(QString::number(position)));
    }

    // Position 4 maps to the 04A table, 8 to DADOS_SIMPLES and 11 to the Refis table. Positions 3
    // and 12 give an empty name.
    void verificationPositionsMapToTheirSheets_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("table");
        QTest::newRow("3") << 3 << "";
        QTest::newRow("4") << 4 << "APURACAO_SIMPLES_04A";
        QTest::newRow("8") << 8 << "DADOS_SIMPLES";
        QTest::newRow("11") << 11 << "PJ_INFORMACOES_REFIS";
        QTest::newRow("12") << 12 << "";
    }
    void verificationPositionsMapToTheirSheets() {
        QFETCH(int, position);
        QFETCH(QString, table);
        QCOMPARE(DeclarationTables::verificationTable(position), table);
    }
};

VORA_TEST_GUILESS_MAIN(TestDeclarationTables)
#include "tst_DeclarationTables.moc"
