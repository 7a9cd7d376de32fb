/*
 * Checks the code tables a new database receives. It covers row counts, known entries, entries
 * left out because they did not exist in 2004, code formats and uniqueness, and the heading rows
 * that group legal natures, activities and asset types. One TempDataFolder is shared by every
 * slot, and initTestCase verifies it before the others run; the slots only read, so no slot sees
 * another's changes. count and firstColumn wrap the database's scalar and query calls, so most
 * checks are one comparison, often against an empty list of offending rows.
 */
#include "TempDataFolder.h"
#include "TestMain.h"

#include <QTest>

using namespace vora;

// The code tables that a new database receives: the facts users rely on when they pick a
// municipality, a country, a legal nature, an activity or an asset type.
class TestReferenceData : public QObject {
    Q_OBJECT

private:
    // Created once with the test object and read by every slot.
    test::TempDataFolder data_;

    Database& db() { return data_.database(); }

    // The first column of the query's first row as an int, used here for COUNT(*) results.
    int count(const QString& sql, const QVariantList& values = {}) {
        return db().scalar(sql, values).toInt();
    }

    // Values of the rows a query returns, first column only.
    QStringList firstColumn(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery query = db().query(sql, values);
        QStringList result;
        while (query.next())
            result.append(query.value(0).toString());
        return result;
    }

private slots:
    // Every slot reads data_, so an unusable folder stops the run here, before any per-table
    // check.
    void initTestCase() { QVERIFY(data_.isValid()); }

    // The sizes a reviewer expects: a change here means rows were lost or added on purpose.
    void codeListsHaveTheirSizes_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("rows");
        QTest::newRow("units of the federation") << "CB_UF" << 27;
        QTest::newRow("municipalities of 2004") << "CB_MUNICIPIO" << 5561;
        QTest::newRow("countries") << "CB_PAIS" << 260;
        QTest::newRow("months and the general entry") << "CB_PAMES" << 13;
        QTest::newRow("events") << "CB_SITUACAO" << 7;
        QTest::newRow("size classifications") << "CB_ENQUADRAMENTO" << 3;
        QTest::newRow("forms of taxation") << "CB_FORMA_TRIBUTACAO" << 1;
        QTest::newRow("process types") << "CB_TIPO_PROCESSO" << 4;
        QTest::newRow("rate brackets") << "CB_PERCENTUAL_BASICO" << 12;
        QTest::newRow("agreement incisos") << "CB_PERCENTUAL_CONVENIOS" << 2;
    }
    void codeListsHaveTheirSizes() {
        QFETCH(QString, table);
        QFETCH(int, rows);
        // The table name goes into the SQL text because it cannot be bound.
        QCOMPARE(count(QString("SELECT COUNT(*) FROM %1").arg(table)), rows);
    }

    // Municipalities ---------------------------------------------------------------------

    void knownMunicipalities_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("uf");
        QTest::newRow("São Paulo") << "7107"
                                   << "São Paulo"
                                   << "SP";
        QTest::newRow("Brasília") << "9701"
                                  << "Brasília"
                                  << "DF";
        QTest::newRow("Rio de Janeiro") << "6001"
                                        << "Rio de Janeiro"
                                        << "RJ";
        QTest::newRow("Belo Horizonte") << "4123"
                                        << "Belo Horizonte"
                                        << "MG";
        QTest::newRow("Curitiba") << "7535"
                                  << "Curitiba"
                                  << "PR";
        QTest::newRow("Maceió") << "2785"
                                << "Maceió"
                                << "AL";
        // Codes are compared as text, so the leading zero of 0401 must be kept.
        QTest::newRow("leading zero") << "0401"
                                      << "Abaetetuba"
                                      << "PA";
    }
    void knownMunicipalities() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, uf);
        QSqlQuery row =
            db().query("SELECT No_Municipio, Co_UF FROM CB_MUNICIPIO WHERE Co_Municipio = ?", {code});
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), name);
        QCOMPARE(row.value(1).toString(), uf);
    }

    void municipalitiesInstalledAfter2004AreLeftOut_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("Figueirão/MS, 2005") << "1178";
        QTest::newRow("Nazária/PI, 2009") << "1180";
        QTest::newRow("Balneário Rincão/SC, 2013") << "1192";
        QTest::newRow("Boa Esperança do Norte/MT, 2025") << "1182";
    }
    void municipalitiesInstalledAfter2004AreLeftOut() {
        QFETCH(QString, code);
        QCOMPARE(count("SELECT COUNT(*) FROM CB_MUNICIPIO WHERE Co_Municipio = ?", {code}), 0);
    }

    void municipalityCodesAreFourDigitsAndUnique() {
        // GLOB '*[^0-9]*' matches any code with a non-digit, so together with the length test only
        // four-digit codes pass.
        QCOMPARE(count("SELECT COUNT(*) FROM CB_MUNICIPIO WHERE LENGTH(Co_Municipio) <> 4 "
                       "OR Co_Municipio GLOB '*[^0-9]*'"),
                 0);
        // Codes occurring more than once would form groups with a count above 1; there must be
        // none.
        QCOMPARE(count("SELECT COUNT(*) FROM (SELECT Co_Municipio FROM CB_MUNICIPIO "
                       "GROUP BY Co_Municipio HAVING COUNT(*) > 1)"),
                 0);
        // The two checks above also pass on an empty table, so the row count is checked too.
        QVERIFY(count("SELECT COUNT(*) FROM CB_MUNICIPIO") > 5500);
    }

    void everyMunicipalityIsInAKnownUf() {
        // The LEFT JOIN leaves u.Co_UF null where a municipality names a UF missing from CB_UF;
        // each such UF would be listed.
        QCOMPARE(firstColumn("SELECT DISTINCT m.Co_UF FROM CB_MUNICIPIO m "
                             "LEFT JOIN CB_UF u ON u.Co_UF = m.Co_UF WHERE u.Co_UF IS NULL"),
                 QStringList());
        // ... and every UF has its municipalities to choose from.
        QCOMPARE(firstColumn("SELECT u.Co_UF FROM CB_UF u WHERE NOT EXISTS "
                             "(SELECT 1 FROM CB_MUNICIPIO m WHERE m.Co_UF = u.Co_UF)"),
                 QStringList());
    }

    // Countries --------------------------------------------------------------------------

    void knownCountries_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fullCode");
        QTest::newRow("home country") << "105"
                                      << "Brasil"
                                      << "1058";
        QTest::newRow("leading zero") << "063"
                                      << "Argentina"
                                      << "0639";
        QTest::newRow("accented name") << "072"
                                       << "Áustria"
                                       << "0728";
        QTest::newRow("Cayman, listed though dated extinct") << "137"
                                                             << "Cayman, Ilhas"
                                                             << "1376";
        QTest::newRow("name of 2004") << "388"
                                      << "Sérvia e Montenegro"
                                      << "3883";
    }
    void knownCountries() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, fullCode);
        QSqlQuery row = db().query("SELECT No_PAIS, Co_Pais_N FROM CB_PAIS WHERE Co_Pais = ?", {code});
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), name);
        QCOMPARE(row.value(1).toString(), fullCode);
    }

    void countriesExtinctBefore2004AreLeftOut_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("Tchecoslováquia") << "790";
        QTest::newRow("URSS") << "840";
        QTest::newRow("Inglaterra") << "367";
    }
    void countriesExtinctBefore2004AreLeftOut() {
        QFETCH(QString, code);
        QCOMPARE(count("SELECT COUNT(*) FROM CB_PAIS WHERE Co_Pais = ?", {code}), 0);
    }

    void countryFullCodesExtendTheirCode() {
        // Co_Pais has three characters and Co_Pais_N extends it by one: 063 becomes 0639.
        QCOMPARE(firstColumn("SELECT Co_Pais FROM CB_PAIS WHERE LENGTH(Co_Pais) <> 3 "
                             "OR LENGTH(Co_Pais_N) <> 4 OR SUBSTR(Co_Pais_N, 1, 3) <> Co_Pais"),
                 QStringList());
    }

    // Legal natures ----------------------------------------------------------------------

    void simplesLegalNaturesExist_data() {
        QTest::addColumn<QString>("code");
        // Each test row is named by the code itself.
        for (const char* code : {"2062", "2076", "2089", "2100", "2135", "2194"})
            QTest::newRow(code) << QString(code);
    }
    void simplesLegalNaturesExist() {
        QFETCH(QString, code);
        QSqlQuery row = db().query("SELECT No_Natureza_Juridica, Id_Grupo_Natureza_Juridica "
                                   "FROM CB_NATUREZA_JURIDICA WHERE Co_Natureza_Juridica = ?",
                                   {code});
        // There must be exactly one row, in group 2; the second next() must find nothing.
        QVERIFY(row.next());
        QVERIFY(!row.value(0).toString().trimmed().isEmpty());
        QCOMPARE(row.value(1).toString(), QString("2"));
        QVERIFY(!row.next());
    }

    void legalNaturesCreatedAfter2004AreLeftOut_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("EIRELI empresária") << "2305";
        QTest::newRow("EIRELI simples") << "2313";
        QTest::newRow("sociedade unipessoal de advocacia") << "2321";
    }
    void legalNaturesCreatedAfter2004AreLeftOut() {
        QFETCH(QString, code);
        QCOMPARE(count("SELECT COUNT(*) FROM CB_NATUREZA_JURIDICA WHERE Co_Natureza_Juridica = ?", {code}),
                 0);
    }

    void everyLegalNatureSitsUnderItsGroupHeading() {
        // Rows with code '0000' are group headings, one for each group 1 to 5.
        QCOMPARE(firstColumn("SELECT Id_Grupo_Natureza_Juridica FROM CB_NATUREZA_JURIDICA "
                             "WHERE Co_Natureza_Juridica = '0000' ORDER BY 1"),
                 (QStringList{"1", "2", "3", "4", "5"}));
        // A code's first digit is its group, so a lookup by code finds one row.
        QCOMPARE(firstColumn("SELECT Co_Natureza_Juridica FROM CB_NATUREZA_JURIDICA "
                             "WHERE Co_Natureza_Juridica <> '0000' "
                             "AND SUBSTR(Co_Natureza_Juridica, 1, 1) <> Id_Grupo_Natureza_Juridica"),
                 QStringList());
    }

    // Economic activities ----------------------------------------------------------------

    void everyActivityClassHasItsGroupHeading() {
        // Heading rows have Co_Atividade '0000000': with Co_Classe '00' they are group headings,
        // otherwise class headings. Each class heading needs a group heading with the same
        // Co_Grupo.
        QCOMPARE(firstColumn("SELECT c.Co_Classe FROM CB_ATIVIDADE_ECONOMICA c "
                             "WHERE c.Co_Atividade = '0000000' AND c.Co_Classe <> '00' AND NOT EXISTS "
                             "(SELECT 1 FROM CB_ATIVIDADE_ECONOMICA g WHERE g.Co_Atividade = '0000000' "
                             "AND g.Co_Classe = '00' AND g.Co_Grupo = c.Co_Grupo)"),
                 QStringList());
    }

    void everyActivityHasItsClassHeading() {
        // Each real activity needs the class heading with its Co_Classe and Co_Grupo.
        QCOMPARE(firstColumn("SELECT a.Co_Atividade FROM CB_ATIVIDADE_ECONOMICA a "
                             "WHERE a.Co_Atividade <> '0000000' AND NOT EXISTS "
                             "(SELECT 1 FROM CB_ATIVIDADE_ECONOMICA c WHERE c.Co_Atividade = '0000000' "
                             "AND c.Co_Classe = a.Co_Classe AND c.Co_Grupo = a.Co_Grupo)"),
                 QStringList());
    }

    void activityCodesAreSevenDigitsOfTheirClassAndUnique() {
        // Codes must be seven digits whose first five are their class, so 1593802 belongs to class
        // 15938. Headings are excluded.
        QCOMPARE(
            firstColumn("SELECT Co_Atividade FROM CB_ATIVIDADE_ECONOMICA WHERE Co_Atividade <> '0000000' "
                        "AND (LENGTH(Co_Atividade) <> 7 OR Co_Atividade GLOB '*[^0-9]*' "
                        "OR SUBSTR(Co_Atividade, 1, 5) <> Co_Classe)"),
            QStringList());
        // Headings all share '0000000', so only real codes are checked for duplicates.
        QCOMPARE(
            firstColumn("SELECT Co_Atividade FROM CB_ATIVIDADE_ECONOMICA WHERE Co_Atividade <> '0000000' "
                        "GROUP BY Co_Atividade HAVING COUNT(*) > 1"),
            QStringList());
    }

    // Codes that the verification looks up before it tells the user the activity is barred.
    void activitiesTheVerificationNames_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("class with subclass 00") << "1592000";
        QTest::newRow("subclass 02") << "1593802";
        QTest::newRow("subclass 99") << "6340199";
        QTest::newRow("class of the 2002 revision") << "2881900";
        QTest::newRow("last of list A") << "9900700";
        QTest::newRow("class of list B") << "4511000";
        QTest::newRow("class of list B of the 2002 revision") << "2991200";
    }
    void activitiesTheVerificationNames() {
        QFETCH(QString, code);
        QSqlQuery row =
            db().query("SELECT No_Atividade FROM CB_ATIVIDADE_ECONOMICA WHERE Co_Atividade = ?", {code});
        QVERIFY(row.next());
        QVERIFY(!row.value(0).toString().trimmed().isEmpty());
    }

    void commonActivityHasTheClassName() {
        // The text is compared in full, accents included.
        QCOMPARE(db().scalar("SELECT No_Atividade FROM CB_ATIVIDADE_ECONOMICA WHERE Co_Atividade = '5231000'")
                     .toString(),
                 QString("Comércio varejista de tecidos e artigos de armarinho"));
    }

    // Asset types ------------------------------------------------------------------------

    void everyAssetTypeHasItsClassHeading() {
        // Without real types, every check below would pass on nothing.
        QVERIFY(count("SELECT COUNT(*) FROM CB_TIPO_BEM WHERE Co_Tipo_Bem <> '0000'") > 0);
        // Each type needs a '0000' heading row with the same Co_Tipo_Classe.
        QCOMPARE(firstColumn("SELECT t.Co_Tipo_Bem FROM CB_TIPO_BEM t WHERE t.Co_Tipo_Bem <> '0000' "
                             "AND NOT EXISTS (SELECT 1 FROM CB_TIPO_BEM c WHERE c.Co_Tipo_Bem = '0000' "
                             "AND c.Co_Tipo_Classe = t.Co_Tipo_Classe)"),
                 QStringList());
        // GROUP BY lists each malformed code once, however many rows carry it.
        QCOMPARE(firstColumn("SELECT Co_Tipo_Bem FROM CB_TIPO_BEM WHERE LENGTH(Co_Tipo_Bem) <> 4 "
                             "OR Co_Tipo_Bem GLOB '*[^0-9]*' GROUP BY Co_Tipo_Bem"),
                 QStringList());
        // '0000' repeats once per class heading, so it is left out of the duplicate check.
        QCOMPARE(firstColumn("SELECT Co_Tipo_Bem FROM CB_TIPO_BEM WHERE Co_Tipo_Bem <> '0000' "
                             "GROUP BY Co_Tipo_Bem HAVING COUNT(*) > 1"),
                 QStringList());
    }

    // Small code tables ------------------------------------------------------------------

    void codeTexts_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("keyColumn");
        QTest::addColumn<QString>("textColumn");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("Simples") << "CB_FORMA_TRIBUTACAO"
                                 << "In_Tributacao"
                                 << "No_Tributacao"
                                 << "1"
                                 << "Simples";
        QTest::newRow("microempresa") << "CB_ENQUADRAMENTO"
                                      << "In_Enquadramento"
                                      << "No_Enquadramento"
                                      << "1"
                                      << "Microempresa";
        QTest::newRow("EPP") << "CB_ENQUADRAMENTO"
                             << "In_Enquadramento"
                             << "No_Enquadramento"
                             << "2"
                             << "Empresa de Pequeno Porte";
        QTest::newRow("normal") << "CB_SITUACAO"
                                << "In_Situacao"
                                << "No_Situacao"
                                << "0"
                                << "Normal";
        QTest::newRow("incorporadora") << "CB_SITUACAO"
                                       << "In_Situacao"
                                       << "No_Situacao"
                                       << "4"
                                       << "Incorporação-Incorporadora";
        QTest::newRow("cisão parcial") << "CB_SITUACAO"
                                       << "In_Situacao"
                                       << "No_Situacao"
                                       << "6"
                                       << "Cisão Parcial";
        QTest::newRow("sem processo") << "CB_TIPO_PROCESSO"
                                      << "In_Tipo"
                                      << "No_Tipo"
                                      << "0"
                                      << "Sem Processo";
        QTest::newRow("Tarvo") << "CB_TIPO_PROCESSO"
                               << "In_Tipo"
                               << "No_Tipo"
                               << "3"
                               << "Tarvo";
        QTest::newRow("depósito administrativo") << "CB_MOTIVO_SUSPENSAO"
                                                 << "In_Tipo"
                                                 << "No_Tipo"
                                                 << "5"
                                                 << "Depósito administrativo do Montante Integral";
        QTest::newRow("outros motivos") << "CB_MOTIVO_SUSPENSAO"
                                        << "In_Tipo"
                                        << "No_Tipo"
                                        << "6"
                                        << "Outros";
        QTest::newRow("antecipação de tutela") << "CB_MEDIDA_JUDICIAL"
                                               << "In_Medida"
                                               << "No_Medida"
                                               << "2"
                                               << "Antecipação de Tutela";
        QTest::newRow("outras medidas") << "CB_MEDIDA_JUDICIAL"
                                        << "In_Medida"
                                        << "No_Medida"
                                        << "4"
                                        << "Outras";
        // Month keys are two-digit text, so March is '03', not '3'.
        QTest::newRow("março") << "CB_PAMES"
                               << "In_Mes"
                               << "No_Nomes"
                               << "03"
                               << "Março";
    }
    void codeTexts() {
        QFETCH(QString, table);
        QFETCH(QString, keyColumn);
        QFETCH(QString, textColumn);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(
            firstColumn(QString("SELECT %1 FROM %2 WHERE %3 = ?").arg(textColumn, table, keyColumn), {key}),
            QStringList{text});
    }

    void codeTablesHaveNoOtherCodes_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("keyColumn");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("events") << "CB_SITUACAO"
                                << "In_Situacao" << QStringList{"0", "1", "2", "3", "4", "5", "6"};
        QTest::newRow("process types") << "CB_TIPO_PROCESSO"
                                       << "In_Tipo" << QStringList{"0", "1", "2", "3"};
        QTest::newRow("motives") << "CB_MOTIVO_SUSPENSAO"
                                 << "In_Tipo" << QStringList{"1", "2", "3", "4", "5", "6"};
        QTest::newRow("measures") << "CB_MEDIDA_JUDICIAL"
                                  << "In_Medida" << QStringList{"1", "2", "3", "4"};
        // Size classification 0 must exist too, though codeTexts names only 1 and 2.
        QTest::newRow("size") << "CB_ENQUADRAMENTO"
                              << "In_Enquadramento" << QStringList{"0", "1", "2"};
    }
    void codeTablesHaveNoOtherCodes() {
        QFETCH(QString, table);
        QFETCH(QString, keyColumn);
        QFETCH(QStringList, keys);
        // The key column fills both %1 places, in the select and in the ORDER BY. The keys are
        // single characters, so text and numeric order agree.
        QCOMPARE(firstColumn(QString("SELECT %1 FROM %2 ORDER BY %1").arg(keyColumn, table)), keys);
    }

    void monthListStartsWithTheNamelessGeneralEntry() {
        // In_Ordem sets the list order: the general entry '00' first, then the twelve months.
        const QStringList months = firstColumn("SELECT In_Mes FROM CB_PAMES ORDER BY In_Ordem");
        QCOMPARE(months.size(), 13);
        QCOMPARE(months.first(), QString("00"));
        QCOMPARE(months.last(), QString("12"));
        // The general entry has no name, blank after trimming.
        QVERIFY(
            db().scalar("SELECT No_Nomes FROM CB_PAMES WHERE In_Mes = '00'").toString().trimmed().isEmpty());
        QCOMPARE(firstColumn(
                     "SELECT No_Nomes FROM CB_PAMES WHERE In_Mes = '01' OR In_Mes = '12' ORDER BY In_Ordem"),
                 (QStringList{"Janeiro", "Dezembro"}));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in this .cpp file.
VORA_TEST_GUILESS_MAIN(TestReferenceData)
#include "tst_ReferenceData.moc"
