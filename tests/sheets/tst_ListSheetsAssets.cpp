/*
 * Tests the foreign-asset list sheet against a database built by ListSheetFixture, with
 * In_AtivosExterior set to "1" so that the sheet exists. Most tests make a ForeignAssetSheet from
 * the fixture's database and context, open it, and drive it through include or change, setField,
 * leaveField and ok. They then read the grid cells, the footers, or the stored rows through SQL.
 * The checks cover the order and codes of ok's refusals, the lookup and shortening of type and
 * country names, the asset type tree, the value captions taken from the period, the country
 * choices, and the ordering and totals of rows.
 */
#include "ListSheetFixture.h"
#include "TestMain.h"
#include "sheets/ForeignAssetSheet.h"
#include "sheets/ListSheets.h"
#include "store/Database.h"

#include <QTest>

using namespace vora;

namespace {

// Fixture columns; "1" here is what lets createListSheet("05") return a sheet, as the last test
// shows.
const QVariantMap kWithAssets{{"In_AtivosExterior", "1"}};

// Builds the "field=value" list taken by typeFields and addRow, defaulting to a description and
// country 607.
QStringList asset(const QString& type, const QString& start, const QString& end,
                  const QString& description = QStringLiteral("Apartamento em Lisboa"),
                  const QString& country = QStringLiteral("607")) {
    return {"Co_Tipo_Bem=" + type, "Co_Pais=" + country, "No_Descricao=" + description,
            "Va_AnoAnterior=" + start, "Va_AnoCalendario=" + end};
}

} // namespace

class TestListSheetsAssets : public QObject {
    Q_OBJECT

private slots:
    void okChecksInOrder_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("underProgramTitle");

        // Several rows break more than one rule: for example, an empty type also has an empty
        // description and both values 0. So the expected code shows which check ok runs first.
        QTest::newRow("type empty") << asset("", "0", "0", "") << "001170"
                                    << "Co_Tipo_Bem" << false;
        QTest::newRow("country empty") << asset("0103", "0", "0", "", "") << "001180"
                                       << "Co_Pais" << false;
        QTest::newRow("description blank") << asset("0103", "0", "0", "   ") << "001190"
                                           << "No_Descricao" << false;
        // " ab " trims to two characters, which is refused like a blank description, with code
        // 001200.
        QTest::newRow("description of two characters") << asset("0103", "0", "0", " ab ") << "001200"
                                                       << "No_Descricao" << false;
        // "0,00" and "0" both count as zero, and the focus goes to the first value field.
        QTest::newRow("both values 0") << asset("0103", "0,00", "0") << "001210"
                                       << "Va_AnoAnterior" << false;
        // A class heading and an unknown code share code 001175, and both are shown under the
        // program title.
        QTest::newRow("class heading as type") << asset("0000", "1", "0") << "001175"
                                               << "Co_Tipo_Bem" << true;
        QTest::newRow("unknown type") << asset("9999", "0", "5") << "001175"
                                      << "Co_Tipo_Bem" << true;
        QTest::newRow("valid") << asset("0103", "0", "150.000,00") << ""
                               << "" << false;
    }

    void okChecksInOrder() {
        QFETCH(QStringList, fields);
        QFETCH(QString, code);
        QFETCH(QString, focus);
        QFETCH(bool, underProgramTitle);
        test::ListSheetFixture fixture(kWithAssets);
        ForeignAssetSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        QVERIFY(sheet.include());
        QVERIFY(test::typeFields(sheet, fields));
        const ListOkOutcome outcome = sheet.ok();
        // A row is written exactly when no message code is expected.
        QCOMPARE(outcome.written, code.isEmpty());
        QCOMPARE(outcome.message ? outcome.message->code : QString(), code);
        if (outcome.message) {
            QCOMPARE(outcome.message->field, focus);
            QCOMPARE(outcome.message->underProgramTitle, underProgramTitle);
        }
    }

    void writingTakesTheNamesOfTypeAndCountry() {
        test::ListSheetFixture fixture(kWithAssets);
        ForeignAssetSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        // 0401 has a name longer than 35 characters: it is kept as its first 35 and "...".
        QVERIFY(test::addRow(sheet, asset("0401", "10", "20")));
        const QString fullName = fixture.database()
                                     .scalar("SELECT No_Tipo_Bem FROM CB_TIPO_BEM WHERE Co_Tipo_Bem = '0401'")
                                     .toString();
        const QString countryName =
            fixture.database().scalar("SELECT No_PAIS FROM CB_PAIS WHERE Co_Pais = '607'").toString();
        QSqlQuery stored = fixture.database().query(
            "SELECT No_Tipo_Bem, No_PAIS, Nu_Ordem FROM PJ_BENS_EXTERIOR WHERE In_Declaracao = ?",
            {fixture.key});
        QVERIFY(stored.next());
        // The stored name is cut to 35 characters plus "...", while the tool tip keeps the full
        // name.
        QCOMPARE(stored.value(0).toString(), fullName.left(35) + "...");
        QCOMPARE(stored.value(1).toString(), countryName);
        QCOMPARE(stored.value(2).toInt(), 1);
        QCOMPARE(sheet.cellText(0, "No_PAIS"), countryName);
        QCOMPARE(sheet.typeNameToolTip(), fullName);
    }

    void shownTypeNames_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("shown");
        // At 35 characters a name already gets "..." added, so only names of 34 or fewer are shown
        // unchanged.
        QTest::newRow("34 characters") << 34 << QString(34, u'x');
        QTest::newRow("35 characters") << 35 << QString(35, u'x') + "...";
        QTest::newRow("40 characters") << 40 << QString(35, u'x') + "...";
    }

    void shownTypeNames() {
        QFETCH(int, length);
        QFETCH(QString, shown);
        QCOMPARE(AssetTypeTree::shownName(QString(length, u'x')), shown);
    }

    void leavingTheTypeCodeLooksItUp() {
        test::ListSheetFixture fixture(kWithAssets);
        ForeignAssetSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        QVERIFY(sheet.include());
        QVERIFY(sheet.setField("Co_Tipo_Bem", "0101"));
        // leaveField returns no message when the code is accepted, and it fills No_Tipo_Bem from
        // the table.
        QVERIFY(!sheet.leaveField("Co_Tipo_Bem"));
        QCOMPARE(sheet.fieldText("No_Tipo_Bem"), QString("Terreno"));

        // A class heading is no type: the field and the name return to the last type found.
        QVERIFY(sheet.setField("Co_Tipo_Bem", "0000"));
        // The refusal also puts back the last accepted code, 0101, and its name, and leaves the
        // focus on the code field.
        const std::optional<RowMessage> refusal = sheet.leaveField("Co_Tipo_Bem");
        QVERIFY(refusal);
        QCOMPARE(refusal->code, QString("001175"));
        QCOMPARE(sheet.focus(), ListFocus::onField("Co_Tipo_Bem"));
        QCOMPARE(sheet.fieldText("Co_Tipo_Bem"), QString("0101"));
        QCOMPARE(sheet.fieldText("No_Tipo_Bem"), QString("Terreno"));

        // An empty code is accepted and clears the name.
        QVERIFY(sheet.setField("Co_Tipo_Bem", ""));
        QVERIFY(!sheet.leaveField("Co_Tipo_Bem"));
        QCOMPARE(sheet.fieldText("No_Tipo_Bem"), QString());
    }

    void typeTreeHasTheClassesAndTheirTypes() {
        test::ListSheetFixture fixture(kWithAssets);
        ForeignAssetSheet sheet(fixture.database(), fixture.context);
        // Top-level nodes must match the rows coded 0000 one for one, and their children must
        // match all the other type rows.
        const QList<AssetTypeNode> tree = sheet.Monta_Arvore_TipoBem();
        const int classes =
            fixture.database().scalar("SELECT COUNT(*) FROM CB_TIPO_BEM WHERE Co_Tipo_Bem = '0000'").toInt();
        const int types =
            fixture.database().scalar("SELECT COUNT(*) FROM CB_TIPO_BEM WHERE Co_Tipo_Bem <> '0000'").toInt();
        QCOMPARE(tree.size(), classes);
        int children = 0;
        QStringList keys;
        for (const AssetTypeNode& node : tree) {
            QVERIFY(node.isClass());
            keys.append(node.key);
            for (const AssetTypeNode& child : node.children) {
                QVERIFY(!child.isClass());
                QVERIFY(!child.text.startsWith("0000"));
                keys.append(child.key);
                ++children;
            }
        }
        QCOMPARE(children, types);
        // Keys are unique across classes and types together.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        QCOMPARE(tree.first().key, QString("BE01"));
        QCOMPARE(tree.first().text, QString("Bens imóveis"));
        QCOMPARE(tree.first().children.first().text, QString("0101 - Terreno"));

        // Before include the sheet is only browsing, so choosing a type is refused; after include
        // a class node is still refused, and a type fills both the code and the name.
        QVERIFY(!sheet.chooseAssetType(tree.first().children.first())); // browsing
        QVERIFY(sheet.include());
        QVERIFY(!sheet.chooseAssetType(tree.first()));
        QVERIFY(sheet.chooseAssetType(tree.first().children.first()));
        QCOMPARE(sheet.fieldText("Co_Tipo_Bem"), QString("0101"));
        QCOMPARE(sheet.fieldText("No_Tipo_Bem"), QString("Terreno"));
    }

    void valueCaptionsFollowThePeriod_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("startCaption");
        QTest::addColumn<QString>("endCaption");
        // The period is given as day and month. Starting on 0101 makes the start caption 31/12 of
        // the year before; any other start uses that start date.
        QTest::newRow("whole year") << "0101"
                                    << "3112"
                                    << "Valor em 31/12/2003 (R$)"
                                    << "Valor em 31/12/2004 (R$)";
        QTest::newRow("from March") << "0103"
                                    << "3006"
                                    << "Valor em 01/03/2004 (R$)"
                                    << "Valor em 30/06/2004 (R$)";
    }

    void valueCaptionsFollowThePeriod() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, startCaption);
        QFETCH(QString, endCaption);
        QVariantMap columns = kWithAssets;
        columns.insert("Da_PeriodoInicial", start);
        columns.insert("Da_PeriodoFinal", end);
        test::ListSheetFixture fixture(columns);
        ForeignAssetSheet sheet(fixture.database(), fixture.context);
        QCOMPARE(sheet.startValueCaption(), startCaption);
        QCOMPARE(sheet.endValueCaption(), endCaption);
        // The same captions reach the value field and the last list column.
        QCOMPARE(sheet.field("Va_AnoAnterior")->caption, startCaption);
        QCOMPARE(sheet.listColumns().last().caption, endCaption);
    }

    void brazilIsNotOffered() {
        test::ListSheetFixture fixture(kWithAssets);
        ForeignAssetSheet sheet(fixture.database(), fixture.context);
        const QList<ListChoice> countries = sheet.choices("Co_Pais");
        // Code 105 is absent from the choices, and setField refuses it once a row is being
        // included.
        QVERIFY(countries.size() > 100);
        for (const ListChoice& country : countries)
            QVERIFY(country.code != "105");
        sheet.open();
        QVERIFY(sheet.include());
        QVERIFY(!sheet.setField("Co_Pais", "105"));
    }

    void rowsAreNumberedByEndValueAndTotalled() {
        test::ListSheetFixture fixture(kWithAssets);
        ForeignAssetSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        QCOMPARE(sheet.footerText("Va_AnoCalendario"), QString());
        QCOMPARE(sheet.footerText("No_Descricao"), QString());
        // The first row ends at 500,00 and the second at 800,00, so "Terreno A" is row 0 at first.
        QVERIFY(test::addRow(sheet, asset("0101", "1.000,00", "500,00", "Terreno A")));
        QVERIFY(test::addRow(sheet, asset("0102", "0", "800,00", "Casa B")));
        QCOMPARE(sheet.cellText(0, "No_Descricao"), QString("Terreno A"));

        // A larger end value moves the first row down.
        QVERIFY(sheet.setCurrentIndex(0));
        QVERIFY(sheet.change());
        // Raising the end value to 900 puts this row after the 800,00 row. Nu_Ordem is renumbered
        // in the table, and the current index follows the row to 1.
        QVERIFY(sheet.setField("Va_AnoCalendario", "900"));
        QVERIFY(sheet.ok().written);
        QCOMPARE(sheet.cellText(0, "No_Descricao"), QString("Casa B"));
        QCOMPARE(sheet.cellText(1, "Nu_Ordem"), QString("2"));
        QCOMPARE(sheet.currentIndex(), 1);
        QCOMPARE(fixture.database()
                     .scalar("SELECT Nu_Ordem FROM PJ_BENS_EXTERIOR WHERE No_Descricao = 'Terreno A'")
                     .toInt(),
                 2);
        // The footers are empty with no rows. With rows, the description column shows "  TOTAL"
        // and each value column shows its sum: 1.000,00 + 0 and 900 + 800 = 1.700,00.
        QCOMPARE(sheet.footerText("No_Descricao"), QString("  TOTAL"));
        QCOMPARE(sheet.footerText("Va_AnoAnterior"), QString("1.000,00"));
        QCOMPARE(sheet.footerText("Va_AnoCalendario"), QString("1.700,00"));
    }

    void theSheetExistsOnlyWithAssetsAbroad() {
        test::ListSheetFixture without;
        // Without In_AtivosExterior, createListSheet gives no sheet for "05".
        QVERIFY(!createListSheet("05", without.database(), without.context));
        test::ListSheetFixture with(kWithAssets);
        QVERIFY(createListSheet("05", with.database(), with.context));
    }
};

VORA_TEST_GUILESS_MAIN(TestListSheetsAssets)
#include "tst_ListSheetsAssets.moc"
