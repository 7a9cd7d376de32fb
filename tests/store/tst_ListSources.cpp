/*
 * Tests ListSources, which reads code tables and one declaration's rows as lists of QSqlRecord
 * rows for the program's lists. Most tests replace a code table's contents with a few known rows.
 * They then read one column of the result through a helper and compare both the rows returned and
 * their order. Sorting is checked with accented names. Table names that the source does not accept
 * are checked to raise DatabaseError.
 */
#include "TempDataFolder.h"
#include "TestMain.h"
#include "store/ListSources.h"

#include <QTest>

using namespace vora;

class TestListSources : public QObject {
    Q_OBJECT

private:
    // Values of one named column as text, in the order the rows were returned.
    static QStringList column(const ListSources::Rows& rows, const QString& name) {
        QStringList values;
        for (const QSqlRecord& row : rows)
            values.append(row.value(name).toString());
        return values;
    }

    static void fillMonths(Database& db) {
        // "00" is the general entry; order is In_Ordem, not the code.
        db.execute("DELETE FROM CB_PAMES");
        // The general entry gets In_Ordem 13, after the twelve months, so it is listed last even
        // though its code "00" is the smallest.
        db.execute("INSERT INTO CB_PAMES VALUES ('00', 'Anual', 13)");
        // Month codes are two digits with a leading zero, "01" to "12", and each month's In_Ordem
        // is its own number.
        for (int month = 1; month <= 12; ++month)
            db.execute("INSERT INTO CB_PAMES VALUES (?, ?, ?)",
                       {QString("%1").arg(month, 2, 10, QChar('0')), QString("Mês %1").arg(month), month});
    }

private slots:
    // Uses the UF table as shipped in the store: 27 codes, already in code order, starting with
    // AC.
    void ufsInCodeOrder() {
        test::TempDataFolder data;
        const QStringList ufs = column(ListSources(data.database()).ufs(), "Co_UF");
        QCOMPARE(ufs.size(), 27);
        QStringList sorted = ufs;
        sorted.sort();
        QCOMPARE(ufs, sorted);
        QCOMPARE(ufs.first(), QString("AC"));
    }

    // The Brasil row is left out. The rest are ordered by name, with Áustria placed between
    // Argentina and Paraguai, so its accent does not push it to the end.
    void countriesByNameWithoutTheHomeCountry() {
        test::TempDataFolder data;
        Database& db = data.database();
        db.execute("DELETE FROM CB_PAIS");
        db.execute("INSERT INTO CB_PAIS (Co_Pais, No_PAIS) VALUES ('105', 'Brasil')");
        db.execute("INSERT INTO CB_PAIS (Co_Pais, No_PAIS) VALUES ('586', 'Paraguai')");
        db.execute("INSERT INTO CB_PAIS (Co_Pais, No_PAIS) VALUES ('063', 'Argentina')");
        db.execute("INSERT INTO CB_PAIS (Co_Pais, No_PAIS) VALUES ('845', 'Uruguai')");
        db.execute("INSERT INTO CB_PAIS (Co_Pais, No_PAIS) VALUES ('153', 'Áustria')");
        QCOMPARE(column(ListSources(db).countries(), "No_PAIS"),
                 (QStringList{"Argentina", "Áustria", "Paraguai", "Uruguai"}));
    }

    // Only SP rows come back, ordered with accents collated: Águas de Lindóia first, then
    // Santópolis before Santos before São Paulo. A UF with no rows gives an empty list rather than
    // an error.
    void municipalitiesOfOneUfByName() {
        test::TempDataFolder data;
        Database& db = data.database();
        db.execute("DELETE FROM CB_MUNICIPIO");
        db.execute("INSERT INTO CB_MUNICIPIO VALUES ('7107', 'São Paulo', 'SP')");
        db.execute("INSERT INTO CB_MUNICIPIO VALUES ('6291', 'Campinas', 'SP')");
        db.execute("INSERT INTO CB_MUNICIPIO VALUES ('6001', 'Rio de Janeiro', 'RJ')");
        db.execute("INSERT INTO CB_MUNICIPIO VALUES ('6101', 'Águas de Lindóia', 'SP')");
        db.execute("INSERT INTO CB_MUNICIPIO VALUES ('6103', 'Santópolis do Aguapeí', 'SP')");
        db.execute("INSERT INTO CB_MUNICIPIO VALUES ('6105', 'Santos', 'SP')");
        QCOMPARE(
            column(ListSources(db).municipalities("SP"), "No_Municipio"),
            (QStringList{"Águas de Lindóia", "Campinas", "Santópolis do Aguapeí", "Santos", "São Paulo"}));
        QVERIFY(ListSources(db).municipalities("AC").isEmpty());
    }

    // months() returns all 13 rows. monthsOfPeriod(3, 8) gives "03" to "08" followed by the
    // general "00", and a one-month period (12, 12) gives that month plus "00".
    void monthsWholeOrWithinThePeriod() {
        test::TempDataFolder data;
        fillMonths(data.database());
        const ListSources sources(data.database());
        QCOMPARE(sources.months().size(), 13);
        QCOMPARE(column(sources.monthsOfPeriod(3, 8), "In_Mes"),
                 (QStringList{"03", "04", "05", "06", "07", "08", "00"}));
        QCOMPARE(column(sources.monthsOfPeriod(12, 12), "In_Mes"), (QStringList{"12", "00"}));
    }

    // Ordered by the third column, so code 2 (order 1) comes before code 1 (order 2).
    void processTypesInListOrder() {
        test::TempDataFolder data;
        Database& db = data.database();
        db.execute("DELETE FROM CB_TIPO_PROCESSO");
        db.execute("INSERT INTO CB_TIPO_PROCESSO VALUES ('1', 'Administrativo', 2)");
        db.execute("INSERT INTO CB_TIPO_PROCESSO VALUES ('2', 'Judicial', 1)");
        QCOMPARE(column(ListSources(db).processTypes(), "In_Tipo"), (QStringList{"2", "1"}));
    }

    // By default codeTable returns every row, including code "0". With false it drops that row.
    // Asked of CB_UF with false, it throws DatabaseError.
    void codeTableWithOrWithoutTypeZero() {
        test::TempDataFolder data;
        Database& db = data.database();
        db.execute("DELETE FROM CB_MOTIVO_SUSPENSAO");
        db.execute("INSERT INTO CB_MOTIVO_SUSPENSAO VALUES ('0', 'Nenhum')");
        db.execute("INSERT INTO CB_MOTIVO_SUSPENSAO VALUES ('1', 'Liminar')");
        db.execute("INSERT INTO CB_MOTIVO_SUSPENSAO VALUES ('2', 'Depósito')");
        const ListSources sources(db);
        QCOMPARE(sources.codeTable("CB_MOTIVO_SUSPENSAO").size(), 3);
        QCOMPARE(column(sources.codeTable("CB_MOTIVO_SUSPENSAO", false), "In_Tipo"), (QStringList{"1", "2"}));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, sources.codeTable("CB_UF", false));
    }

    // Only the given key's rows come back: N 1 and 2 of key, not the other declaration's N 1. A
    // table name followed by a semicolon and more SQL raises DatabaseError.
    void rowsOfOneDeclaration() {
        test::TempDataFolder data;
        Database& db = data.database();
        const int key = data.insertDeclaration();
        const int other = data.insertDeclaration();
        db.execute("INSERT INTO COMPENSACOES (In_Declaracao, N) VALUES (?, 1)", {key});
        db.execute("INSERT INTO COMPENSACOES (In_Declaracao, N) VALUES (?, 2)", {key});
        db.execute("INSERT INTO COMPENSACOES (In_Declaracao, N) VALUES (?, 1)", {other});
        const ListSources sources(db);
        QCOMPARE(column(sources.declarationRows("COMPENSACOES", key), "N"), (QStringList{"1", "2"}));
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 sources.declarationRows("COMPENSACOES; DROP TABLE CB_UF", key));
    }
};

VORA_TEST_GUILESS_MAIN(TestListSources)
#include "tst_ListSources.moc"
