/*
 * Tests DeclarationRegistry, which opens, reopens, closes and deletes declarations for a Session,
 * and StatusPanelTexts, which formats an open declaration's context for the status panels. Each
 * test builds a test::SessionFixture and inserts declaration rows through its data folder. It then
 * checks the session's current declaration, the sheet list or the stored rows after the registry
 * call. Opening sets both the current context and the sheet list, so tests compare the two
 * together to see that a failed or closing call leaves them consistent.
 */
#include "NewDeclarationFixture.h"
#include "TestMain.h"
#include "store/DeclarationRegistry.h"

#include <QTest>

using namespace vora;

class TestDeclarationRegistry : public QObject {
    Q_OBJECT

private:
    // Sheet codes in list order, which the tests join into one string so a single comparison
    // checks the whole list.
    static QStringList codesOf(const SheetList& sheets) {
        QStringList codes;
        for (const SheetListEntry& entry : sheets)
            codes.append(entry.code);
        return codes;
    }

private slots:
    // The In_Refis and In_PercentuaisMajorados flags change the listed sheets. This profile lists
    // nine codes including 04B, while the plain profile in the later tests lists eight.
    void openLoadsTheContextAndTheSheetsOfTheProfile() {
        test::SessionFixture f;
        const int key = f.data.insertDeclaration({{"In_Refis", "1"},
                                                  {"In_PercentuaisMajorados", "1"},
                                                  {"No_Nome_Empresarial", "Padaria Central"}});
        DeclarationRegistry registry(f.session);
        QVERIFY(registry.open(key));
        QVERIFY(registry.isOpen());
        QCOMPARE(f.session.declaration().current().key, key);
        QCOMPARE(codesOf(f.session.sheetList()).join(' '), QString("01 02 03 04B 06 07 08 09 10"));
        // Entry 3 (the 04B code) carries its per-declaration table name with it.
        QCOMPARE(f.session.sheetList().at(3).table, QString("APURACAO_SIMPLES_04B"));
    }

    // A failed open of a key with no row must leave the session untouched. The current key and a
    // copy of the sheet list from the earlier successful open are compared afterwards.
    void openOfAMissingRowKeepsTheOpenDeclaration() {
        test::SessionFixture f;
        const int key = f.data.insertDeclaration();
        DeclarationRegistry registry(f.session);
        QVERIFY(registry.open(key));
        const SheetList sheets = f.session.sheetList();
        QVERIFY(!registry.open(key + 1));
        QCOMPARE(f.session.declaration().current().key, key);
        QCOMPARE(f.session.sheetList(), sheets);
    }

    void closeLeavesNothingToReopen() {
        test::SessionFixture f;
        const int key = f.data.insertDeclaration();
        DeclarationRegistry registry(f.session);
        registry.open(key);
        // Emptying the list shows that reopen rebuilds it from the stored declaration, here to the
        // eight sheets of a plain profile.
        f.session.sheetList().clear(); // as if a command on other declarations had run
        QVERIFY(registry.reopen());
        QCOMPARE(f.session.sheetList().size(), 8);
        // After close the registry keeps no key, so reopen fails instead of opening the last
        // declaration again.
        registry.close();
        QVERIFY(!registry.isOpen());
        QVERIFY(f.session.sheetList().isEmpty());
        QVERIFY(!registry.reopen());
    }

    void deletingAnotherDeclarationKeepsTheOpenOne() {
        test::SessionFixture f;
        const int open = f.data.insertDeclaration();
        const int other = f.data.insertDeclaration({{"In_Retificadora", "1"}});
        // Puts one row of the other declaration into three tables. Only Chaves_TXT gets the extra
        // CO_CHAVE column and its 'K' value; for the other two tables both extra pieces are empty
        // strings.
        for (const char* table : {"REPRESENTANTE_RESPONSAVEL", "PJ_BENS_EXTERIOR", "Chaves_TXT"})
            f.db().execute(QString("INSERT INTO %1 (In_Declaracao%2) VALUES (?%3)")
                               .arg(table, QString(table) == "Chaves_TXT" ? ", CO_CHAVE" : "",
                                    QString(table) == "Chaves_TXT" ? ", 'K'" : ""),
                           {other});
        DeclarationRegistry registry(f.session);
        registry.open(open);

        registry.deleteDeclaration(other);
        QVERIFY(registry.isOpen());
        // Only the open declaration's row is left in declarationRows.
        QCOMPARE(f.declarationRows(), QString("%1:0:0").arg(open));
        QCOMPARE(f.count("REPRESENTANTE_RESPONSAVEL", other), 0);
        QCOMPARE(f.count("PJ_BENS_EXTERIOR", other), 0);
        QCOMPARE(f.count("Chaves_TXT", other), 1); // keys of imported files outlive their declaration
        QCOMPARE(registry.countListable(), 1);
    }

    // Deleting the open declaration also closes it, so there is no key to reopen and no row left.
    void deletingTheOpenDeclarationClosesIt() {
        test::SessionFixture f;
        const int open = f.data.insertDeclaration();
        DeclarationRegistry registry(f.session);
        registry.open(open);
        registry.deleteDeclaration(open);
        QVERIFY(!registry.isOpen());
        QVERIFY(!registry.reopen());
        QCOMPARE(f.declarationRows(), QString());
    }

    // Only the first declaration is counted. In_Operacao 1 or 3 excludes a row, and so does
    // In_Decla_Excluida even with In_Operacao 0.
    void declarationsInAnOperationAreNotCounted() {
        test::SessionFixture f;
        f.data.insertDeclaration();
        f.data.insertDeclaration({{"In_Operacao", 1}});
        f.data.insertDeclaration({{"In_Operacao", 3}});
        f.data.insertDeclaration({{"In_Operacao", 0}, {"In_Decla_Excluida", 9}});
        QCOMPARE(DeclarationRegistry(f.session).countListable(), 1);
    }

    void statusPanels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("year");

        // The name is padded with 'x' to exactly 45 characters, the most the panel shows whole.
        // One more character makes the panel cut it back to 45 and append " ...".
        const QString name45 = QString("Comércio de Pães e Doces Finos Limitada - ME").leftJustified(45, 'x');
        QTest::newRow("45 characters shown whole") << name45 << "0"
                                                   << " " + name45 << "2004";
        QTest::newRow("46 characters cut") << name45 + "Z"
                                           << "1"
                                           << " " + name45 + " ..."
                                           << "2005";
        // Blanks around the name are trimmed before the length is counted, so the padded 45
        // characters still fit.
        QTest::newRow("blanks around are not counted") << "  " + name45 + "  "
                                                       << "0"
                                                       << " " + name45 << "2004";
        // An empty name leaves only the leading blank that every company text starts with.
        QTest::newRow("no name") << ""
                                 << "0"
                                 << " "
                                 << "2004";
    }
    // The situation picks the year shown: "0" gives the first of the two years and "1" the second.
    // The tooltip always carries the whole trimmed name, even when the panel text is cut.
    void statusPanels() {
        QFETCH(QString, name);
        QFETCH(QString, situation);
        QFETCH(QString, company);
        QFETCH(QString, year);

        DeclarationContext context;
        context.cnpj = "11222333000181";
        context.situation = situation;
        context.companyName = name;
        const StatusPanelTexts texts = StatusPanelTexts::of(context, {"2004", "2005"});
        QCOMPARE(texts.cnpj, QString("11.222.333/0001-81"));
        QCOMPARE(texts.situation, year);
        QCOMPARE(texts.company, company);
        QCOMPARE(texts.companyToolTip, name.trimmed());
    }
};

VORA_TEST_GUILESS_MAIN(TestDeclarationRegistry)
#include "tst_DeclarationRegistry.moc"
