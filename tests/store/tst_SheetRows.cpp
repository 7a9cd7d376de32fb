/*
 * Tests that SheetRows fills the sheet tables of a new declaration and carries sheet rows over to
 * a renewed one, checking each result by reading the rows back with SQL. Each slot makes its own
 * temporary data folder and inserts a declaration with chosen columns. It loads that declaration
 * into a DeclarationContext and passes it, with a list of SheetListEntry values, to
 * createForNewDeclaration or copyToNewKey. It then queries the tables by the context key.
 * Data-driven slots cover the rule that sets the monthly ICMS and ISS flags and the mapping done
 * by gridColumnCount.
 */
#include "TempDataFolder.h"
#include "TestMain.h"
#include "store/DeclarationContext.h"
#include "store/SheetRows.h"

#include <QSqlRecord>
#include <QTest>

using namespace vora;

namespace {

// Builds an entry whose first field is the maximum column count, followed by the sheet code, a
// zero, the table name, the periodicity and two empty strings; the default of 14 maps to one grid
// column in gridColumnCount.
SheetListEntry sheet(const QString& code, const QString& table, const QString& periodicity,
                     int maxColumns = 14) {
    return SheetListEntry{maxColumns, code, 0, table, periodicity, QString(), QString()};
}

// Sheets with periodicity "M" get one row per month of the declaration period; Sheet07 uses "A"
// with a maximum of 2, which gridColumnCount also maps to one column.
const SheetListEntry Sheet04A = sheet("04A", "APURACAO_SIMPLES_04A", "M");
const SheetListEntry Sheet10 = sheet("10", "PJ_INFORMACOES_REFIS", "M");
const SheetListEntry Sheet07 = sheet("07", "DADOS_SIMPLES", "A", 2);

// A declaration from March to August.
const QVariantMap MarchToAugust{{"Da_PeriodoInicial", "0103"},
                                {"Da_PeriodoFinal", "3108"},
                                {"In_MesesPeriodo", "001111110000"},
                                {"Nu_MesesPeriodo", 6}};

} // namespace

class TestSheetRows : public QObject {
    Q_OBJECT

private:
    // Inserts a DECLARACAO row with the given columns and loads the context by the key that the
    // insert returned, so the rows written through SheetRows share the key the test later queries.
    static DeclarationContext declaration(test::TempDataFolder& data, const QVariantMap& columns) {
        DeclarationContext context;
        context.loadByKey(data.database(), data.insertDeclaration(columns));
        return context;
    }

    // Binds the key as the query's only parameter and copies every column of each row; SQL NULL
    // becomes an invalid QVariant, so a comparison with QVariant() tells an empty cell apart from
    // "0" or 0.
    static QList<QVariantList> rows(Database& db, const QString& sql, int key) {
        QSqlQuery query = db.query(sql, {key});
        QList<QVariantList> result;
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row.append(query.isNull(i) ? QVariant() : query.value(i));
            result.append(row);
        }
        return result;
    }

private slots:
    // With In_IPI flagged and ICMS and ISS unset, each month of March to August should get one row
    // in column 1 with IPI "1" and the other two flags "0".
    void newDeclarationGetsOneColumnOneRowPerMonthOfItsPeriod() {
        test::TempDataFolder data;
        QVariantMap columns = MarchToAugust;
        columns.insert("In_IPI", "1");
        const DeclarationContext context = declaration(data, columns);
        SheetRows(data.database()).createForNewDeclaration(context, {Sheet04A, Sheet10});

        const auto monthly =
            rows(data.database(),
                 "SELECT In_Mes, In_Coluna, In_IPI, In_ICMS, In_ISS FROM APURACAO_SIMPLES_04A "
                 "WHERE In_Declaracao = ? ORDER BY In_Mes",
                 context.key);
        // Six rows, one for each month flagged in In_MesesPeriodo, numbered 3 through 8.
        QCOMPARE(monthly.size(), 6);
        for (int i = 0; i < monthly.size(); ++i)
            QCOMPARE(monthly[i], (QVariantList{3 + i, 1, "1", "0", "0"}));

        const auto refis = rows(data.database(),
                                "SELECT In_Mes, In_Ficha, In_Coluna FROM PJ_INFORMACOES_REFIS "
                                "WHERE In_Declaracao = ? ORDER BY In_Mes",
                                context.key);
        QCOMPARE(refis.size(), 6);
        // Sheet10 rows also carry the sheet code "10" in In_Ficha.
        QCOMPARE(refis.first(), (QVariantList{3, "10", 1}));
        QCOMPARE(refis.last(), (QVariantList{8, "10", 1}));
        // DADOS_SIMPLES gets nothing because no sheet in the list names it.
        QCOMPARE(data.database().scalar("SELECT COUNT(*) FROM DADOS_SIMPLES").toInt(), 0);
    }

    // firstIcms / firstIss: first month flagged, 13 for never.
    void monthRowsFollowTheAgreementRule_data() {
        // Agreement flags are "1" or "0", and months are two-digit strings; the expected first
        // months are plain integers.
        QTest::addColumn<QString>("icms");
        QTest::addColumn<QString>("iss");
        QTest::addColumn<QString>("stateAgreement");
        QTest::addColumn<QString>("stateMonth");
        QTest::addColumn<QString>("municipalAgreement");
        QTest::addColumn<QString>("municipalMonth");
        QTest::addColumn<int>("firstIcms");
        QTest::addColumn<int>("firstIss");
        // With both taxes flagged, both start at the earlier month among the agreements present,
        // so 03 against 05 gives 3 whichever agreement holds it.
        QTest::newRow("both taxes, both agreements, municipal first") << "1"
                                                                      << "1"
                                                                      << "1"
                                                                      << "05"
                                                                      << "1"
                                                                      << "03" << 3 << 3;
        QTest::newRow("both taxes, both agreements, state first") << "1"
                                                                  << "1"
                                                                  << "1"
                                                                  << "03"
                                                                  << "1"
                                                                  << "05" << 3 << 3;
        // Only the state agreement exists here, so both taxes start at its month, 5, and the
        // municipal month 03 is ignored.
        QTest::newRow("both taxes, state agreement only") << "1"
                                                          << "1"
                                                          << "1"
                                                          << "05"
                                                          << "0"
                                                          << "03" << 5 << 5;
        // Only the municipal agreement exists, so both taxes start at 3 even though the state
        // month is 05.
        QTest::newRow("both taxes, municipal agreement only") << "1"
                                                              << "1"
                                                              << "0"
                                                              << "05"
                                                              << "1"
                                                              << "03" << 3 << 3;
        // With no agreement, neither flag is ever set, shown by 13 for both.
        QTest::newRow("both taxes, no agreement") << "1"
                                                  << "1"
                                                  << "0"
                                                  << "05"
                                                  << "0"
                                                  << "03" << 13 << 13;
        // With only ICMS flagged, only the state agreement counts: ICMS starts at 5, and ISS stays
        // off although a municipal agreement starts at 03.
        QTest::newRow("ICMS only, state agreement") << "1"
                                                    << "0"
                                                    << "1"
                                                    << "05"
                                                    << "1"
                                                    << "03" << 5 << 13;
        // Without a state agreement, ICMS stays off even though a municipal agreement exists.
        QTest::newRow("ICMS only, no state agreement") << "1"
                                                       << "0"
                                                       << "0"
                                                       << "05"
                                                       << "1"
                                                       << "03" << 13 << 13;
        // With only ISS flagged, ISS follows the municipal month 03 and ICMS stays off.
        QTest::newRow("ISS only, municipal agreement") << "0"
                                                       << "1"
                                                       << "1"
                                                       << "05"
                                                       << "1"
                                                       << "03" << 13 << 3;
        // With neither tax flagged, the agreements set no flag.
        QTest::newRow("neither tax") << "0"
                                     << "0"
                                     << "1"
                                     << "05"
                                     << "1"
                                     << "03" << 13 << 13;
    }
    void monthRowsFollowTheAgreementRule() {
        QFETCH(QString, icms);
        QFETCH(QString, iss);
        QFETCH(QString, stateAgreement);
        QFETCH(QString, stateMonth);
        QFETCH(QString, municipalAgreement);
        QFETCH(QString, municipalMonth);
        QFETCH(int, firstIcms);
        QFETCH(int, firstIss);
        test::TempDataFolder data;
        // No period columns are given, and the test expects all twelve months to get rows.
        const DeclarationContext context =
            declaration(data, {{"In_ICMS", icms},
                               {"In_ISS", iss},
                               {"In_ConvenioEstado", stateAgreement},
                               {"Da_MesInicioConvenioEstado", stateMonth},
                               {"In_ConvenioMunicipio", municipalAgreement},
                               {"Da_MesInicioConvenioMunicipio", municipalMonth}});
        SheetRows(data.database()).createForNewDeclaration(context, {Sheet04A});

        const auto monthly = rows(data.database(),
                                  "SELECT In_Mes, In_ICMS, In_ISS FROM APURACAO_SIMPLES_04A "
                                  "WHERE In_Declaracao = ? ORDER BY In_Mes",
                                  context.key);
        QCOMPARE(monthly.size(), 12);
        for (const QVariantList& row : monthly) {
            const int month = row[0].toInt();
            // With firstIcms 5, months 1 to 4 must read "0" and months 5 to 12 "1"; with 13, every
            // month reads "0".
            QCOMPARE(row[1].toString(), QString(month >= firstIcms ? "1" : "0"));
            QCOMPARE(row[2].toString(), QString(month >= firstIss ? "1" : "0"));
        }
    }

    void quarterlySheetsShareOneDadosSimplesRow() {
        test::TempDataFolder data;
        const DeclarationContext context = declaration(data, {});
        // Both a "T" sheet and a "TA" sheet point at DADOS_SIMPLES.
        const SheetList sheets{sheet("07", "DADOS_SIMPLES", "T"), sheet("07B", "DADOS_SIMPLES", "TA")};
        SheetRows(data.database()).createForNewDeclaration(context, sheets);
        const auto stored =
            rows(data.database(), "SELECT In_Trimestre, In_Coluna FROM DADOS_SIMPLES WHERE In_Declaracao = ?",
                 context.key);
        // The two sheets yield a single row for quarter 4 in column 1, not one row for each sheet.
        QCOMPARE(stored, (QList<QVariantList>{{4, 1}}));
    }

    void listEndsAtTheFirstEmptyCode() {
        test::TempDataFolder data;
        const DeclarationContext context = declaration(data, {});
        // The leading entry has an empty code, so Sheet04A after it is never reached and no table
        // gets rows.
        SheetRows(data.database()).createForNewDeclaration(context, {sheet("", "", "A"), Sheet04A});
        QCOMPARE(data.database().scalar("SELECT COUNT(*) FROM APURACAO_SIMPLES_04A").toInt(), 0);
        QCOMPARE(data.database().scalar("SELECT COUNT(*) FROM DADOS_SIMPLES").toInt(), 0);
    }

    void gridColumnCount_data() {
        QTest::addColumn<int>("maxColumns");
        QTest::addColumn<int>("columns");
        // The cases follow no ordering by size: 4 gives three columns while 5 gives one, and 6, 15
        // and 38 give none.
        for (int value : {2, 5, 13, 14})
            QTest::addRow("%d", value) << value << 1;
        for (int value : {3, 9})
            QTest::addRow("%d", value) << value << 2;
        for (int value : {4, 37})
            QTest::addRow("%d", value) << value << 3;
        for (int value : {0, 1, 6, 15, 38})
            QTest::addRow("%d", value) << value << 0;
    }
    void gridColumnCount() {
        QFETCH(int, maxColumns);
        QFETCH(int, columns);
        QCOMPARE(SheetRows::gridColumnCount(maxColumns), columns);
    }

    void copyKeepsTheMonthsOfTheNewPeriodAndFillsTheOthers() {
        test::TempDataFolder data;
        Database& db = data.database();
        // Months 1 to 6 of the old declaration hold IPI '0' and Linha_03 equal to month × 100.25,
        // so month 4 holds 401.0.
        const int oldKey = data.insertDeclaration();
        for (int month = 1; month <= 6; ++month)
            db.execute(
                "INSERT INTO APURACAO_SIMPLES_04A (In_Declaracao, In_Mes, In_Coluna, In_IPI, Linha_03) "
                "VALUES (?, ?, 1, '0', ?)",
                {oldKey, month, month * 100.25});
        QVariantMap columns = MarchToAugust;
        columns.insert("In_IPI", "1");
        const DeclarationContext renewed = declaration(data, columns);

        // The REFIS sheet is given a maximum of 3, which gridColumnCount maps to two grid columns.
        SheetRows(db).copyToNewKey(oldKey, renewed, {Sheet04A, sheet("10", "PJ_INFORMACOES_REFIS", "M", 3)});

        const auto monthly = rows(db,
                                  "SELECT In_Mes, In_Coluna, In_IPI, Linha_03 FROM APURACAO_SIMPLES_04A "
                                  "WHERE In_Declaracao = ? ORDER BY In_Mes",
                                  renewed.key);
        QCOMPARE(monthly.size(), 6);
        // Months 3 to 6 fall in both periods and keep their old values, including IPI '0', even
        // though the new declaration flags IPI; month 5 keeps 501.25.
        for (int month = 3; month <= 6; ++month)
            QCOMPARE(monthly[month - 3], (QVariantList{month, 1, "0", month * 100.25}));
        // Months 7 and 8 exist only in the new period, so they are created fresh with the new IPI
        // flag "1" and an empty Linha_03; the old months 1 and 2 are dropped.
        for (int month = 7; month <= 8; ++month)
            QCOMPARE(monthly[month - 3], (QVariantList{month, 1, "1", QVariant()}));
        // Copying leaves all six rows of the old declaration in place.
        QCOMPARE(
            db.scalar("SELECT COUNT(*) FROM APURACAO_SIMPLES_04A WHERE In_Declaracao = ?", {oldKey}).toInt(),
            6);

        // Two grid columns and nothing to copy: an empty row for each month and column.
        const auto refis = rows(db,
                                "SELECT In_Mes, In_Ficha, In_Coluna FROM PJ_INFORMACOES_REFIS "
                                "WHERE In_Declaracao = ? ORDER BY In_Mes, In_Coluna",
                                renewed.key);
        // Six months times two columns gives 12 rows, and the ordering by month then column puts
        // month 3 column 2 at index 1 and month 8 column 2 at index 11.
        QCOMPARE(refis.size(), 12);
        QCOMPARE(refis[0], (QVariantList{3, "10", 1}));
        QCOMPARE(refis[1], (QVariantList{3, "10", 2}));
        QCOMPARE(refis[11], (QVariantList{8, "10", 2}));
    }

    void copyAddsListRowsUnderNewIdentifiers() {
        test::TempDataFolder data;
        Database& db = data.database();
        const int oldKey = data.insertDeclaration();
        // The first asset has a value for Va_AnoCalendario and the second leaves it NULL, so the
        // copy must carry NULLs across as well.
        db.execute("INSERT INTO PJ_BENS_EXTERIOR (In_Declaracao, Nu_Ordem, Co_Tipo_Bem, No_Descricao, "
                   "Va_AnoCalendario) VALUES (?, 1, '11', 'Apartamento', 150000.5)",
                   {oldKey});
        db.execute("INSERT INTO PJ_BENS_EXTERIOR (In_Declaracao, Nu_Ordem, Co_Tipo_Bem, No_Descricao) "
                   "VALUES (?, 2, '12', 'Terreno')",
                   {oldKey});
        db.execute("INSERT INTO COMPENSACOES (In_Declaracao, N, In_Mes, Va_Compensado_Debito, Nu_Processo) "
                   "VALUES (?, 1, '04', 99.9, '12345')",
                   {oldKey});
        db.execute("INSERT INTO DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, N, No_PF) VALUES (?, 1, 'Ana')",
                   {oldKey});
        const DeclarationContext renewed = declaration(data, {});

        SheetRows(db).copyToNewKey(
            oldKey, renewed, {sheet("05", "PJ_BENS_EXTERIOR", "A", 0), sheet("08", "COMPENSACOES", "A", 0)});

        const QString assets = "SELECT In_Seq_REG, Nu_Ordem, Co_Tipo_Bem, No_Descricao, Va_AnoCalendario "
                               "FROM PJ_BENS_EXTERIOR WHERE In_Declaracao = ? ORDER BY Nu_Ordem";
        const auto oldAssets = rows(db, assets, oldKey);
        const auto newAssets = rows(db, assets, renewed.key);
        QCOMPARE(newAssets.size(), 2);
        for (int i = 0; i < 2; ++i) {
            // Each copied row must get a new In_Seq_REG, while every later column, Nu_Ordem
            // included, must match the old row.
            QVERIFY(newAssets[i][0] != oldAssets[i][0]);
            QCOMPARE(newAssets[i].mid(1), oldAssets[i].mid(1));
        }
        const QString compensations = "SELECT In_Seq_REG, N, In_Mes, Va_Compensado_Debito, Nu_Processo "
                                      "FROM COMPENSACOES WHERE In_Declaracao = ?";
        const auto oldCompensations = rows(db, compensations, oldKey);
        const auto newCompensations = rows(db, compensations, renewed.key);
        QCOMPARE(newCompensations.size(), 1);
        QVERIFY(newCompensations[0][0] != oldCompensations[0][0]);
        QCOMPARE(newCompensations[0].mid(1), oldCompensations[0].mid(1));
        // Sheet 06 is not in the new list: its rows stay behind.
        QCOMPARE(
            db.scalar("SELECT COUNT(*) FROM DIRIGENTES_SOCIOS_TITULAR WHERE In_Declaracao = ?", {renewed.key})
                .toInt(),
            0);
    }

    void copyOfSheet07_data() {
        QTest::addColumn<bool>("oldHasRow");
        QTest::addColumn<QList<QVariantList>>("expected");
        QTest::newRow("old row copied") << true << QList<QVariantList>{{4, 1, 500.5, "ABCD"}};
        // Without an old row, the copy still creates one row for quarter 4 in column 1 with empty
        // cells.
        QTest::newRow("single row created") << false << QList<QVariantList>{{4, 1, QVariant(), QVariant()}};
    }
    void copyOfSheet07() {
        QFETCH(bool, oldHasRow);
        QFETCH(QList<QVariantList>, expected);
        test::TempDataFolder data;
        Database& db = data.database();
        const int oldKey = data.insertDeclaration();
        // The old row, when present, fills Linha_01 and Linha_11 so the copy can be checked.
        if (oldHasRow)
            db.execute(
                "INSERT INTO DADOS_SIMPLES (In_Declaracao, In_Trimestre, In_Coluna, Linha_01, Linha_11) "
                "VALUES (?, 4, 1, 500.5, 'ABCD')",
                {oldKey});
        const DeclarationContext renewed = declaration(data, {});
        SheetRows(db).copyToNewKey(oldKey, renewed, {Sheet07});
        QCOMPARE(rows(db,
                      "SELECT In_Trimestre, In_Coluna, Linha_01, Linha_11 FROM DADOS_SIMPLES "
                      "WHERE In_Declaracao = ?",
                      renewed.key),
                 expected);
    }
};

// The test class is declared in this .cpp file, so the moc output included on the next line
// supplies its meta-object code.
VORA_TEST_GUILESS_MAIN(TestSheetRows)
#include "tst_SheetRows.moc"
