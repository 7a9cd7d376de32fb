/*
 * Tests SheetListBuilder, which turns a DeclarationContext's majorated, foreign-assets and Refis
 * flags into a fixed set of navigation folders. folders() yields keyed nodes for the tree, and
 * build() fills the same sheet sequence from the session's dictionary. The helpers build a context
 * with only those flags set and flatten folders into one comparable string. The data rows show
 * which sheet each flag swaps in or adds. The last test removes one dictionary row and checks that
 * the sheet keeps its slot with empty fields.
 */
#include "../store/NewDeclarationFixture.h"
#include "TestMain.h"
#include "sheets/SheetListBuilder.h"
#include "store/DeclarationContext.h"

#include <QTest>

using namespace vora;

class TestSheetListBuilder : public QObject {
    Q_OBJECT

private:
    // Sets only the three flags the tests vary, leaving every other context field
    // default-constructed.
    static DeclarationContext profile(const QString& majorated, const QString& assets, const QString& refis) {
        DeclarationContext declaration;
        declaration.majoratedPercentages = majorated;
        declaration.foreignAssets = assets;
        declaration.refis = refis;
        return declaration;
    }

    // Flattens folders to "name: codes | name: codes" so one string compare checks folder order,
    // names and sheet codes together; node text, keys and indexes are not included.
    static QString layoutOf(const QList<NavigationFolder>& folders) {
        QStringList parts;
        for (const NavigationFolder& folder : folders) {
            QStringList codes;
            for (const NavigationNode& node : folder.nodes)
                codes.append(node.sheetCode);
            parts.append(folder.name + ": " + codes.join(' '));
        }
        return parts.join(" | ");
    }

private slots:
    void foldersFollowTheProfile_data() {
        QTest::addColumn<QString>("majorated");
        QTest::addColumn<QString>("assets");
        QTest::addColumn<QString>("refis");
        QTest::addColumn<QString>("layout");

        QTest::newRow("no optional sheet") << "0"
                                           << "0"
                                           << "0"
                                           << "Cadastro: 01 02 03 | Simples: 04A | Informações: 06 07 08 09";
        // The majorated flag replaces 04A with 04B in the Simples folder rather than adding a
        // sheet.
        QTest::newRow("majorated percentages")
            << "1"
            << "0"
            << "0"
            << "Cadastro: 01 02 03 | Simples: 04B | Informações: 06 07 08 09";
        // Foreign assets inserts 05 ahead of 06, while Refis below appends 10 after 09.
        QTest::newRow("foreign assets") << "0"
                                        << "1"
                                        << "0"
                                        << "Cadastro: 01 02 03 | Simples: 04A | Informações: 05 06 07 08 09";
        QTest::newRow("Refis") << "0"
                               << "0"
                               << "1"
                               << "Cadastro: 01 02 03 | Simples: 04A | Informações: 06 07 08 09 10";
        // Blank and space-only flags give the same layout as "0".
        QTest::newRow("blank flags count as off")
            << " "
            << ""
            << " "
            << "Cadastro: 01 02 03 | Simples: 04A | Informações: 06 07 08 09";
    }
    void foldersFollowTheProfile() {
        QFETCH(QString, majorated);
        QFETCH(QString, assets);
        QFETCH(QString, refis);
        QFETCH(QString, layout);
        QCOMPARE(layoutOf(SheetListBuilder::folders(profile(majorated, assets, refis))), layout);
    }

    void nodesCarryKeyTextAndTreeIndex() {
        // Majorated and foreign assets are on, so Simples holds 04B and Informações starts with
        // 05. That puts 06 second there, with key "n2" and position 1, while keys restart at "n1"
        // in each folder.
        const QList<NavigationFolder> folders = SheetListBuilder::folders(profile("1", "1", "0"));
        QCOMPARE(folders[0].nodes[0], (NavigationNode{"n1", "Dados Iniciais - F01", "01", 0}));
        QCOMPARE(folders[0].nodes[2].text,
                 QString("Dados do Representante e do Responsável pela Pessoa Jurídica - F03"));
        QCOMPARE(folders[1].nodes[0],
                 (NavigationNode{"n1", "Demonstração das Receitas e do Simples a Pagar - F04B", "04B", 0}));
        QCOMPARE(folders[2].index, 2);
        QCOMPARE(folders[2].nodes[1],
                 (NavigationNode{"n2", "Identificação e Rendimentos dos Sócios - F06", "06", 1}));
    }

    void sheetListCarriesTheDictionaryValuesInOrder() {
        test::SessionFixture f;
        // All three flags on gives all ten sheets; ordinal runs one past the list position, so
        // entry 3 has ordinal 4 and entry 6 has ordinal 7.
        const SheetList sheets = SheetListBuilder::build(profile("1", "1", "1"), f.session.dictionary());
        QStringList codes;
        for (const SheetListEntry& entry : sheets)
            codes.append(entry.code);
        QCOMPARE(codes.join(' '), QString("01 02 03 04B 05 06 07 08 09 10"));
        QCOMPARE(sheets[3], (SheetListEntry{13, "04B", 4, "APURACAO_SIMPLES_04B", "M",
                                            "Demonstração das Receitas", "Simples"}));
        QCOMPARE(sheets[6].ordinal, 7);
        QCOMPARE(sheets[6].table, QString("DADOS_SIMPLES"));
        QCOMPARE(sheets[6].maxColumns, 2);
        QCOMPARE(sheets[9].folder, QString("Informações"));
    }

    void sheetMissingFromTheDictionaryKeepsItsPlace() {
        test::SessionFixture f;
        // Deletes sheet 06 from the dictionary table and reloads it, so build meets a listed sheet
        // with no dictionary row.
        f.db().execute("DELETE FROM DIC_FICHAS WHERE Nu_Ficha = '06'");
        f.session.dictionary().LoadDictionary();
        const SheetList sheets = SheetListBuilder::build(profile("0", "0", "0"), f.session.dictionary());
        // No flags gives 01 02 03 04A 06 07 08 09. Sheet 06 still sits at index 4 with ordinal 5,
        // but its dictionary-derived fields come back zero or empty.
        QCOMPARE(sheets.size(), 8);
        QCOMPARE(sheets[4], (SheetListEntry{0, "06", 5, {}, {}, {}, {}}));
        QCOMPARE(sheets[5].code, QString("07"));
    }
};

VORA_TEST_GUILESS_MAIN(TestSheetListBuilder)
#include "tst_SheetListBuilder.moc"
