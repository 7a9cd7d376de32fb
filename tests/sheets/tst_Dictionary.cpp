/*
 * Tests for the dictionary layer: the caches of masks, symbols and sheets, positional lookup of
 * sheet fields, selection of a current sheet, loading of a sheet's lines by presentation, the
 * index lists built from each line's captation kind, profile adjustments that blank lines and
 * rewrite captions, limit formatting and compact-format derivation. Tests that only read share one
 * dictionary built once in initTestCase over a shared DictionaryFixture. Tests that need their own
 * rows build a fresh DictionaryFixture, add sheets and lines, then call LoadDictionary before any
 * lookup or LoadSheetLines, since lookups read the caches that load fills.
 */
#include "TempDataFolder.h"
#include "TestMain.h"
#include "sheets/CompactFormat.h"
#include "sheets/Dictionary.h"
#include "sheets/ProfileAdjustments.h"
#include "sheets/SheetProfile.h"
#include "store/DeclarationContext.h"

#include <QTest>
#include <memory>

using namespace vora;

// Registering SheetProfile as a metatype lets profileBlanksLines_data use it as a QTest data
// column.
Q_DECLARE_METATYPE(vora::SheetProfile)

namespace {

// Mask texts stored under the codes below; deriveCompactFormat_data shows the amount mask compacts
// to "###########0.00": 18 characters minus the 3 group commas gives 15, with 2 decimals.
const QString AmountMask = QStringLiteral("###,###,###,##0.00");
const QString DateMask = QStringLiteral("@@/@@/@@@@");
const QString CountMask = QStringLiteral("###,##0");
// Keys into DIC_MASCARA; tests use 99 and 77 as codes that have no row.
enum MaskCode { AmountMaskCode = 1, DateMaskCode = 2, CountMaskCode = 4 };
// TotalSymbol's "=" is what addLine gives every line by default, and profileBlanksLines checks it
// on each line that stays unblanked.
enum SymbolCode { TotalSymbol = 1, PlusSymbol = 2 };

// A data folder whose dictionary holds only what each test puts in it: a few masks, two
// symbols and two folders to start with.
class DictionaryFixture {
public:
    // Emptying these five tables drops whatever rows the fresh database brings, so each test sees
    // only the rows inserted here and by itself.
    DictionaryFixture() {
        for (const char* table : {"DIC_LINHAS", "DIC_FICHAS", "DIC_PASTAS", "DIC_MASCARA", "DIC_SIMBOLO"})
            db().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        insert("DIC_MASCARA", {{"Co_Mascara", AmountMaskCode}, {"No_Mascara", AmountMask}});
        insert("DIC_MASCARA", {{"Co_Mascara", DateMaskCode}, {"No_Mascara", DateMask}});
        insert("DIC_MASCARA", {{"Co_Mascara", CountMaskCode}, {"No_Mascara", CountMask}});
        insert("DIC_SIMBOLO", {{"Co_Simbolo", TotalSymbol}, {"No_Simbolo", "="}});
        insert("DIC_SIMBOLO", {{"Co_Simbolo", PlusSymbol}, {"No_Simbolo", "(+)"}});
        // Folders 1 and 2; findSheet reports a sheet's folder by these names, not by number.
        insert("DIC_PASTAS", {{"Nu_Pasta", 1}, {"No_Pasta", "Fichas da Declaração"}});
        insert("DIC_PASTAS", {{"Nu_Pasta", 2}, {"No_Pasta", "Informações"}});
    }

    Database& db() { return data_.database(); }

    // Builds a parameterised INSERT with one "?" per column, e.g.
    // {{"Co_Simbolo",1},{"No_Simbolo","="}} gives "INSERT INTO DIC_SIMBOLO (Co_Simbolo,No_Simbolo)
    // VALUES (?,?)"; QMap's keys() and values() come in the same key order, so names and bound
    // values line up.
    void insert(const QString& table, const QVariantMap& columns) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks.append(QStringLiteral("?"));
        db().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table, columns.keys().join(','), marks.join(',')),
                     columns.values());
    }

    // Code, folder and a "Ficha <code>" description by default; a key also present in columns
    // replaces the default, because QMap::insert of a map overwrites common keys.
    void addSheet(const QString& code, int folder, const QVariantMap& columns = {}) {
        QVariantMap row{{"Nu_Ficha", code}, {"Nu_Pasta", folder}, {"No_Descricao", "Ficha " + code}};
        row.insert(columns);
        insert("DIC_FICHAS", row);
    }

    // A typed amount line with a symbol, a formula and a transport reference, shown everywhere.
    void addLine(const QString& sheet, int runningLine, int item, const QVariantMap& columns = {}) {
        // Presentation 0 makes the line load under every presentation, and captation 1 puts it in
        // the input lines, as the tests on sheets P and K show.
        QVariantMap row{{"Nu_Ficha", sheet},
                        {"Nu_Linha_Corrida", runningLine},
                        {"Nu_Item", item},
                        {"No_Descricao", QStringLiteral("Linha %1").arg(runningLine)},
                        {"Co_Simbolo", TotalSymbol},
                        {"In_Tipo_Apresentacao", 0},
                        {"In_Captacao_Col1", 1},
                        {"In_Valor_Col1", 2},
                        {"Co_Mascara_VCol1", AmountMaskCode},
                        {"Co_Mascara_ICol1", CountMaskCode},
                        {"Ds_Total_Col1", "01+02"},
                        {"Ds_Transp_Col1", " 04A 05 1"}};
        // Caller columns override the defaults above, including setting a column to a null
        // QVariant.
        row.insert(columns);
        insert("DIC_LINHAS", row);
    }

    // Lines 1 to count of a sheet, each with the item of its running line.
    void addNumberedLines(const QString& sheet, int count) {
        // Running line and item are equal here, so on the 33-line grid sheets position p holds
        // item p+1.
        for (int line = 1; line <= count; ++line)
            addLine(sheet, line, line);
    }

private:
    // Each fixture owns its own data folder and database, so tests that build one never touch the
    // shared dictionary.
    test::TempDataFolder data_;
};

// The agreement limit keeps its default; tests that need it set it on the returned profile.
SheetProfile profileOf(const QString& sizeClassification, const QString& stateAgreement,
                       const QString& municipalAgreement, const QString& foreignAssets) {
    SheetProfile profile;
    profile.sizeClassification = sizeClassification;
    profile.stateAgreement = stateAgreement;
    profile.municipalAgreement = municipalAgreement;
    profile.foreignAssets = foreignAssets;
    return profile;
}

// A profile under which no sheet loses a line.
SheetProfile fullProfile() {
    // Size "1" avoids the small-company blanking, an agreement flag of "1" avoids the no-agreement
    // blanking and foreign assets "1" keeps item 9 of sheet 07, per the rows of
    // profileBlanksLines_data.
    return profileOf("1", "1", "1", "1");
}

// Running lines in loaded order, so a comparison checks both which lines were kept and that they
// are ordered by running line.
QList<int> runningLinesOf(const SheetLines& lines) {
    QList<int> result;
    for (const LineDefinition& line : lines.lines())
        result.append(line.runningLine);
    return result;
}

} // namespace

class TestDictionary : public QObject {
    Q_OBJECT

private:
    // The dictionary that the table-driven tests only read: sheets "04A", "04B", "07" and "10"
    // of 33 numbered lines, "P" with lines of every presentation, "K" with lines of every
    // captation kind.
    std::unique_ptr<DictionaryFixture> shared_;
    // Loaded once over shared_'s database; cleanupTestCase resets it before shared_, the reverse
    // of construction order.
    std::unique_ptr<Dictionary> dictionary_;

    // Every column gets a different value so that a positional lookup landing on the wrong field
    // fails its comparison.
    static QVariantMap sheetColumnsWithDistinctValues() {
        QVariantMap columns{{"In_Mensal_Trimestral_Anual", "M"},
                            {"No_Descricao", "Receitas"},
                            {"No_Descricao_Impressao", "RECEITAS"},
                            {"Nu_Max_Colunas", 13},
                            {"Nu_Max_Linhas", 34},
                            {"Ds_Cabec_Col1", "Cab1"},
                            {"Ds_Cabec_Col2", "Cab2"},
                            {"Ds_Cabec_Col3", "Cab3"},
                            {"No_Tabela", "APURACAO_SIMPLES_04A"},
                            {"Nu_Tamanho_Registro", 1200},
                            {"Nu_Pri_Cpo_Tabela", 6},
                            {"Nu_Ult_Cpo_Tabela", 40},
                            {"Nu_Pri_Cpo_Layout", 3},
                            {"Nu_Ult_Cpo_Layout", 38},
                            {"Nu_Qtd_Colunas", 12}};
        int value = 101;
        // Groups take 101 to 115 in prefix order: group 1 gets 101 to 105, group 2 gets 106 to
        // 110, group 3 gets 111 to 115.
        for (int group = 1; group <= 3; ++group) {
            for (const char* prefix : {"Nu_Pri_Col_Captacaocol", "Nu_Ult_Col_Captacaocol",
                                       "Nu_Pri_Lin_Util_col", "Nu_Ult_Lin_Util_col", "Nu_Pri_Lin_Foco_col"})
                columns.insert(QLatin1String(prefix) + QString::number(group), value++);
        }
        return columns;
    }

private slots:
    void initTestCase() {
        shared_ = std::make_unique<DictionaryFixture>();
        DictionaryFixture& fixture = *shared_;
        // Only 04A carries the distinct values and sits in folder 1; the other grid sheets use the
        // defaults in folder 2.
        fixture.addSheet("04A", 1, sheetColumnsWithDistinctValues());
        for (const char* sheet : {"04B", "07", "10"})
            fixture.addSheet(sheet, 2);
        for (const char* sheet : {"04A", "04B", "07", "10"})
            fixture.addNumberedLines(sheet, 33);

        // Lines of sheet P are inserted out of running order, so a loader that kept insertion
        // order would fail the presentation tests.
        fixture.addSheet("P", 2);
        fixture.addLine("P", 5, 5, {{"In_Tipo_Apresentacao", 0}});
        fixture.addLine("P", 3, 3, {{"In_Tipo_Apresentacao", 2}});
        fixture.addLine("P", 1, 1, {{"In_Tipo_Apresentacao", 0}});
        fixture.addLine("P", 4, 4, {{"In_Tipo_Apresentacao", 3}});
        fixture.addLine("P", 2, 2, {{"In_Tipo_Apresentacao", 1}});

        fixture.addSheet("K", 2);
        // Position p holds kind p, then one more input line; the heading has item 0.
        const int kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 1};
        for (int p = 0; p < 9; ++p)
            fixture.addLine("K", 10 + p, p == 0 ? 0 : 20 + p, {{"In_Captacao_Col1", kinds[p]}});

        dictionary_ = std::make_unique<Dictionary>(fixture.db());
        dictionary_->LoadDictionary();
    }
    // Dictionary goes first, then the fixture that owns its database.
    void cleanupTestCase() {
        dictionary_.reset();
        shared_.reset();
    }

    void cachesHoldMasksSymbolsAndSheetsWithTheirFolder() {
        DictionaryFixture fixture;
        fixture.addSheet("04A", 1);
        fixture.addSheet("07", 2);
        Dictionary dictionary(fixture.db());
        dictionary.LoadDictionary();

        QCOMPARE(dictionary.maskText(DateMaskCode), DateMask);
        QCOMPARE(dictionary.symbolText(PlusSymbol), QString("(+)"));
        // An unknown code yields an empty text rather than an error.
        QCOMPARE(dictionary.maskText(99), QString());
        QCOMPARE(dictionary.symbolText(99), QString());
        // Only the two sheets added here count, since the constructor emptied DIC_FICHAS.
        QCOMPARE(dictionary.sheets().size(), 2);
        QVERIFY(dictionary.findSheet("07"));
        QCOMPARE(dictionary.findSheet("07")->folder, QString("Informações"));
        QCOMPARE(dictionary.findSheet("04A")->folder, QString("Fichas da Declaração"));
        QVERIFY(!dictionary.findSheet("99"));
    }

    // After DIC_FICHAS is dropped the second load throws DatabaseError, and the test requires the
    // masks and sheets from the first load to survive that failure.
    void failedLoadKeepsTheCaches() {
        DictionaryFixture fixture;
        fixture.addSheet("07", 2);
        Dictionary dictionary(fixture.db());
        dictionary.LoadDictionary();
        fixture.db().execute("DROP TABLE DIC_FICHAS");

        QVERIFY_THROWS_EXCEPTION(DatabaseError, dictionary.LoadDictionary());
        QCOMPARE(dictionary.maskText(AmountMaskCode), AmountMask);
        QVERIFY(dictionary.findSheet("07"));
    }

    // Positions 0 to 29 read the fields of the sheet record; position 4 gives the folder's name,
    // not Nu_Pasta. Nu_Pri_Cpo_Layout and Nu_Ult_Cpo_Layout hold 3 and 38, values no position here
    // expects.
    void findSheetField_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("0 Nu_Ficha") << 0 << QVariant("04A");
        QTest::newRow("1 In_Mensal_Trimestral_Anual") << 1 << QVariant("M");
        QTest::newRow("2 No_Descricao") << 2 << QVariant("Receitas");
        QTest::newRow("3 No_Descricao_Impressao") << 3 << QVariant("RECEITAS");
        QTest::newRow("4 No_Pasta") << 4 << QVariant("Fichas da Declaração");
        QTest::newRow("5 Nu_Max_Colunas") << 5 << QVariant(13);
        QTest::newRow("6 Nu_Max_Linhas") << 6 << QVariant(34);
        // The five positions of groups 1 to 3 hold 101 to 115 in record order.
        const char* groupColumns[] = {"Nu_Pri_Col_Captacaocol", "Nu_Ult_Col_Captacaocol",
                                      "Nu_Pri_Lin_Util_col", "Nu_Ult_Lin_Util_col", "Nu_Pri_Lin_Foco_col"};
        for (int group = 1; group <= 3; ++group) {
            for (int i = 0; i < 5; ++i) {
                // Group g, field i sits at 7 + (g-1)*5 + i and holds 100 + position - 6: group 2,
                // field 0 is position 12 holding 106, the first value group 2 received.
                const int position = 7 + (group - 1) * 5 + i;
                const QByteArray name =
                    QByteArray::number(position) + ' ' + groupColumns[i] + QByteArray::number(group);
                QTest::newRow(name.constData()) << position << QVariant(100 + position - 6);
            }
        }
        QTest::newRow("22 Ds_Cabec_Col1") << 22 << QVariant("Cab1");
        QTest::newRow("23 Ds_Cabec_Col2") << 23 << QVariant("Cab2");
        QTest::newRow("24 Ds_Cabec_Col3") << 24 << QVariant("Cab3");
        QTest::newRow("25 No_Tabela") << 25 << QVariant("APURACAO_SIMPLES_04A");
        QTest::newRow("26 Nu_Tamanho_Registro") << 26 << QVariant(1200);
        QTest::newRow("27 Nu_Pri_Cpo_Tabela") << 27 << QVariant(6);
        QTest::newRow("28 Nu_Ult_Cpo_Tabela") << 28 << QVariant(40);
        QTest::newRow("29 Nu_Qtd_Colunas") << 29 << QVariant(12);
        // Positions outside 0 to 29 give an invalid QVariant.
        QTest::newRow("past the record") << 30 << QVariant();
        QTest::newRow("negative") << -1 << QVariant();
    }
    void findSheetField() {
        QFETCH(int, position);
        QFETCH(QVariant, expected);
        QCOMPARE(dictionary_->FindSheetField("04A", position), expected);
    }

    void findSheetFieldOfUnknownSheetIsInvalid() {
        DictionaryFixture fixture;
        fixture.addSheet("07", 2, {{"No_Tabela", "DADOS_SIMPLES"}});
        Dictionary dictionary(fixture.db());
        dictionary.LoadDictionary();
        QCOMPARE(dictionary.FindSheetField("07", SheetTableField), QVariant("DADOS_SIMPLES"));
        QVERIFY(!dictionary.FindSheetField("10", SheetTableField).isValid());
    }

    void selectSheetMakesACopyCurrent() {
        DictionaryFixture fixture;
        fixture.addSheet("04A", 1, {{"Nu_Max_Colunas", 13}});
        fixture.addSheet("07", 2, {{"Nu_Max_Colunas", 2}});
        Dictionary dictionary(fixture.db());
        dictionary.LoadDictionary();

        // The current sheet starts equal to the cached definition but is a separate copy, as the
        // next assignment proves.
        QVERIFY(dictionary.SelectSheet("04A"));
        QCOMPARE(dictionary.currentSheet(), *dictionary.findSheet("04A"));
        // The grid set-up narrows the current sheet to the declaration's months; the cache
        // keeps the stored value for the sheet list.
        dictionary.currentSheet().maxColumns = 5;
        QCOMPARE(dictionary.FindSheetField("04A", SheetMaxColumnsField), QVariant(13));

        QVERIFY(dictionary.SelectSheet("07"));
        QCOMPARE(dictionary.currentSheet().code, QString("07"));
        // A failed selection resets the current sheet to a default definition instead of keeping
        // "07".
        QVERIFY(!dictionary.SelectSheet("99"));
        QCOMPARE(dictionary.currentSheet(), SheetDefinition());
    }

    void loadSheetLinesFiltersByPresentation_data() {
        QTest::addColumn<int>("presentation");
        QTest::addColumn<QList<int>>("runningLines");
        // Presentation p loads lines of presentation 0 plus those of p: screen gets 1 and 5
        // (presentation 0) and 2 (presentation 1).
        QTest::newRow("screen") << 1 << QList<int>{1, 2, 5};
        QTest::newRow("print") << 2 << QList<int>{1, 3, 5};
        QTest::newRow("layout") << 3 << QList<int>{1, 4, 5};
    }
    void loadSheetLinesFiltersByPresentation() {
        QFETCH(int, presentation);
        QFETCH(QList<int>, runningLines);
        const SheetLines& lines = dictionary_->LoadSheetLines("P", presentation, fullProfile());
        QCOMPARE(runningLinesOf(lines), runningLines);
        // sheetLines() returns the table of the most recent load.
        QCOMPARE(runningLinesOf(dictionary_->sheetLines()), runningLines);
    }

    void lineTakesItsDictionaryValues() {
        DictionaryFixture fixture;
        fixture.addSheet("04A", 1);
        fixture.addLine("04A", 1, 3,
                        {{"No_Descricao", "3.Receita Bruta"},
                         {"Co_Simbolo", PlusSymbol},
                         {"In_Captacao_Col1", 3},
                         {"In_Valor_Col1", 2},
                         {"Ds_Total_Col1", "01+02"},
                         {"Ds_Transp_Col1", QVariant()},
                         {"In_Captacao_Col2", 1},
                         {"In_Valor_Col2", 3}});
        // Keys without a row, and null keys, give empty texts.
        fixture.addLine("04A", 2, 4,
                        {{"Co_Simbolo", 77}, {"Co_Mascara_VCol1", 77}, {"Co_Mascara_ICol1", QVariant()}});
        Dictionary dictionary(fixture.db());
        dictionary.LoadDictionary();
        const SheetLines& lines = dictionary.LoadSheetLines("04A", 1, fullProfile());

        // Running line, item, caption and symbol come from the row, with the symbol text resolved
        // through DIC_SIMBOLO.
        LineDefinition expected;
        expected.runningLine = 1;
        expected.item = 3;
        expected.caption = "3.Receita Bruta";
        expected.symbol = "(+)";
        // Group fields in order: captation, sign rule from In_Valor_Col1, display mask from
        // Co_Mascara_VCol1, input mask from Co_Mascara_ICol1, compact format derived from the
        // display mask with its length and decimals, formula and a transport that is empty because
        // its column is null.
        expected.groups[0] = {3, 2, AmountMask, CountMask, "###########0.00", 15, 2, "01+02", ""};
        expected.groups[1].captation = 1;
        expected.groups[1].signRule = 3;
        // Groups 1 and 2 stay default except for what the row sets, so the whole-line comparison
        // catches any stray value.
        QCOMPARE(lines.at(0), expected);

        const LineDefinition& unknownKeys = lines.at(1);
        QCOMPARE(unknownKeys.symbol, QString());
        QCOMPARE(unknownKeys.groups[0].displayMask, QString());
        QCOMPARE(unknownKeys.groups[0].inputMask, QString());
        // With no display mask there is nothing to derive, giving an empty format of length 0, as
        // the empty row of deriveCompactFormat_data also shows.
        QCOMPARE(unknownKeys.groups[0].compactFormat, QString());
        QCOMPARE(unknownKeys.groups[0].formatLength, 0);
    }

    void indexesFollowCaptationKinds_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<int>>("positions");
        // Kinds per position on sheet K are 0,1,2,3,4,5,6,7,1, so kind 1 gives positions 1 and 8;
        // the heading at 0, kind 0, is in no list.
        QTest::newRow("kind 1: input") << 0 << QList<int>{1, 8};
        QTest::newRow("kinds 2, 5, 6, 7") << 1 << QList<int>{2, 5, 6, 7};
        QTest::newRow("kinds 3, 4") << 2 << QList<int>{3, 4};
        QTest::newRow("kind 2") << 3 << QList<int>{2};
        QTest::newRow("kinds 4, 7: transport pass") << 4 << QList<int>{4, 7};
        QTest::newRow("kinds 2, 3: formula pass") << 5 << QList<int>{2, 3};
    }
    void indexesFollowCaptationKinds() {
        QFETCH(int, index);
        QFETCH(QList<int>, positions);
        const SheetLines& lines = dictionary_->LoadSheetLines("K", 1, fullProfile());
        // The array order matches the index column of the data rows.
        const QList<int>* lists[] = {&lines.inputLines(),       &lines.protectedLines(),
                                     &lines.overridableLines(), &lines.formulaOnlyLines(),
                                     &lines.transportLines(),   &lines.formulaLines()};
        QCOMPARE(*lists[index], positions);
    }

    void itemMapLeavesHeadingsOut() {
        DictionaryFixture fixture;
        fixture.addSheet("10", 2);
        fixture.addLine("10", 1, 0, {{"In_Captacao_Col1", 0}});
        fixture.addLine("10", 2, 7);
        fixture.addLine("10", 3, 0, {{"In_Captacao_Col1", 0}});
        fixture.addLine("10", 4, 2);
        Dictionary dictionary(fixture.db());
        dictionary.LoadDictionary();
        const SheetLines& lines = dictionary.LoadSheetLines("10", 1, fullProfile());

        // Items map to positions: item 7 at position 1, item 2 at position 3; the two headings
        // with item 0 are left out.
        const QMap<int, int> expected{{7, 1}, {2, 3}};
        QCOMPARE(lines.itemMap(), expected);
        QCOMPARE(lines.positionOfItem(2), 3);
        // Item 0 and unknown items both give -1.
        QCOMPARE(lines.positionOfItem(0), -1);
        QCOMPARE(lines.positionOfItem(99), -1);
    }

    void sheetWithoutLinesEmptiesTheTable() {
        DictionaryFixture fixture;
        fixture.addSheet("10", 2);
        fixture.addSheet("07", 2);
        fixture.addLine("10", 1, 1);
        fixture.addLine("10", 2, 2, {{"In_Captacao_Col1", 2}});
        fixture.addLine("07", 1, 1, {{"In_Tipo_Apresentacao", 2}});
        Dictionary dictionary(fixture.db());
        dictionary.LoadDictionary();
        // This first load fills every kind of list, so the empty checks below prove the next load
        // clears what the previous sheet left.
        QCOMPARE(dictionary.LoadSheetLines("10", 1, fullProfile()).size(), 2);

        // Sheet 07's only line is print-only, so a screen load of it finds no line.
        const SheetLines& lines = dictionary.LoadSheetLines("07", 1, fullProfile());
        QVERIFY(lines.isEmpty());
        QVERIFY(lines.inputLines().isEmpty());
        QVERIFY(lines.protectedLines().isEmpty());
        QVERIFY(lines.overridableLines().isEmpty());
        QVERIFY(lines.formulaOnlyLines().isEmpty());
        QVERIFY(lines.transportLines().isEmpty());
        QVERIFY(lines.formulaLines().isEmpty());
        QVERIFY(lines.itemMap().isEmpty());
    }

    void profileBlanksLines_data() {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<SheetProfile>("profile");
        QTest::addColumn<QList<int>>("blankedItems");
        const auto range = [](int first, int last) {
            QList<int> items;
            for (int item = first; item <= last; ++item)
                items.append(item);
            return items;
        };
        // Size "2" blanks items 7 to 9 on 04A and 5 to 12 on 04B; both agreement flags "0" blank
        // 10 to 12 on 04A and 13 to 20 on 04B, while either one at "1" keeps them; foreign assets
        // "0" blanks item 9 of 07.
        QTest::newRow("04A ME with state convênio") << "04A" << profileOf("1", "1", "0", "1") << QList<int>{};
        QTest::newRow("04A EPP") << "04A" << profileOf("2", "1", "0", "1") << range(7, 9);
        QTest::newRow("04A without convênio") << "04A" << profileOf("1", "0", "0", "1") << range(10, 12);
        QTest::newRow("04A municipal convênio only")
            << "04A" << profileOf("1", "0", "1", "1") << QList<int>{};
        QTest::newRow("04A EPP without convênio") << "04A" << profileOf("2", "0", "0", "1") << range(7, 12);
        QTest::newRow("04B ME with both convênios") << "04B" << profileOf("1", "1", "1", "1") << QList<int>{};
        QTest::newRow("04B EPP") << "04B" << profileOf("2", "0", "1", "1") << range(5, 12);
        QTest::newRow("04B without convênio") << "04B" << profileOf("1", "0", "0", "1") << range(13, 20);
        QTest::newRow("04B EPP without convênio") << "04B" << profileOf("2", "0", "0", "1") << range(5, 20);
        QTest::newRow("07 without foreign assets") << "07" << profileOf("1", "1", "1", "0") << QList<int>{9};
        QTest::newRow("07 with foreign assets") << "07" << profileOf("2", "0", "0", "1") << QList<int>{};
        QTest::newRow("10 is never adjusted") << "10" << profileOf("2", "0", "0", "0") << QList<int>{};
    }
    void profileBlanksLines() {
        QFETCH(QString, sheet);
        QFETCH(SheetProfile, profile);
        QFETCH(QList<int>, blankedItems);
        const SheetLines& lines = dictionary_->LoadSheetLines(sheet, 1, profile);

        // Blanked lines stay in the table, so all 33 lines remain whatever the profile.
        QCOMPARE(lines.size(), 33);
        QList<int> blanked;
        for (int p = 0; p < lines.size(); ++p) {
            const LineDefinition& line = lines.at(p);
            // Lines that stay keep the fixture's symbol and compact format and remain typed.
            if (line.kind() != BlankLine) {
                QCOMPARE(line.symbol, QString("="));
                QCOMPARE(line.groups[0].compactFormat, QString("###########0.00"));
                QVERIFY(lines.inputLines().contains(p));
                continue;
            }
            blanked.append(line.item);
            // A blanked line keeps its caption but gets a blank symbol and a reset first group,
            // leaves the input and formula lists, joins the protected lines and is still found by
            // its item.
            QCOMPARE(line.caption, QString("Linha %1").arg(line.runningLine));
            QCOMPARE(line.symbol, QString(" "));
            QCOMPARE(line.groups[0], (LineValueGroup{BlankLine, 0, "0", "0", "", 0, 0, "", ""}));
            QVERIFY(!lines.inputLines().contains(p));
            QVERIFY(lines.protectedLines().contains(p));
            QVERIFY(!lines.formulaLines().contains(p));
            QCOMPARE(lines.positionOfItem(line.item), p);
        }
        QCOMPARE(blanked, blankedItems);
    }

    void captionsNameTheConvenioLimit_data() {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("runningLine");
        QTest::addColumn<QString>("caption");
        QTest::newRow("04A line 22") << "04A" << 22 << "RECEITA BRUTA ACUMULADA ATÉ R$ 1.234.567,89";
        QTest::newRow("04A line 25") << "04A" << 25
                                     << "12.Simples Devido Até o Valor de Receita Bruta de R$ 1.234.567,89";
        QTest::newRow("04A line 26 keeps its own") << "04A" << 26 << "Linha 26";
        QTest::newRow("04B line 22 keeps its own") << "04B" << 22 << "Linha 22";
        QTest::newRow("04B line 25") << "04B" << 25 << "RECEITA BRUTA ACUMULADA ATÉ R$ 1.234.567,89";
        QTest::newRow("04B line 26") << "04B" << 26
                                     << "13.RECEITA BRUTA NO MÊS - EPP ( até R$ 1.234.567,89 )";
        QTest::newRow("04B line 33") << "04B" << 33
                                     << "20.TOTAL DO SIMPLES DEVIDO COMO EPP ( até R$ 1.234.567,89 )";
        QTest::newRow("10 line 25 keeps its own") << "10" << 25 << "Linha 25";
    }
    void captionsNameTheConvenioLimit() {
        QFETCH(QString, sheet);
        QFETCH(int, runningLine);
        QFETCH(QString, caption);
        // An EPP without convênio: the captions change whatever else the profile blanks.
        SheetProfile profile = profileOf("2", "0", "0", "0");
        // The last four digits 8910 are ten-thousandths; 10 is under half a cent, so the caption
        // shows 1.234.567,89.
        profile.agreementLimit = 12345678910; // 1.234.567,8910
        const SheetLines& lines = dictionary_->LoadSheetLines(sheet, 1, profile);

        // All 33 lines load, so running line r sits at position r-1.
        QCOMPARE(lines.at(runningLine - 1).runningLine, runningLine);
        QCOMPARE(lines.at(runningLine - 1).caption, caption);
    }

    void limitIsRoundedToCents_data() {
        QTest::addColumn<qint64>("tenThousandths");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0,00";
        QTest::newRow("millions") << qint64(12000000000) << "1.200.000,00";
        // The value is in ten-thousandths: 12345650 is 1234.5650, rounding half up to 1.234,57,
        // while 12345649 rounds down to 1.234,56; thousands use "." and decimals ",".
        QTest::newRow("half a cent up") << qint64(12345650) << "1.234,57";
        QTest::newRow("below half a cent") << qint64(12345649) << "1.234,56";
    }
    void limitIsRoundedToCents() {
        QFETCH(qint64, tenThousandths);
        QFETCH(QString, text);
        QCOMPARE(ProfileAdjustments::formatLimit(tenThousandths), text);
    }

    void profileComesFromTheDeclaration() {
        DeclarationContext declaration;
        declaration.sizeClassification = "2";
        declaration.stateAgreement = "1";
        declaration.municipalAgreement = "0";
        declaration.foreignAssets = "1";
        declaration.agreementLimit = 7200000000;
        SheetProfile expected = profileOf("2", "1", "0", "1");
        expected.agreementLimit = 7200000000;
        // The profile takes the four flags and the agreement limit straight from the declaration
        // context.
        QCOMPARE(SheetProfile::fromContext(declaration), expected);
    }

    void deriveCompactFormat_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("decimals");
        QTest::newRow("amount") << AmountMask << "###########0.00" << 15 << 2;
        // Group commas drop and the decimal point stays: "#,##0.00" gives "###0.00", 7 characters
        // with 2 decimals.
        QTest::newRow("short amount") << "#,##0.00"
                                      << "###0.00" << 7 << 2;
        // The space and "%" of a percentage mask drop; decimals count the digits after the point.
        QTest::newRow("percentage") << "##0.00 %"
                                    << "##0.00" << 6 << 2;
        QTest::newRow("percentage, four decimals") << "#0.0000%"
                                                   << "#0.0000" << 7 << 4;
        QTest::newRow("count") << CountMask << "#####0" << 6 << 0;
        QTest::newRow("single digit") << "0"
                                      << "0" << 1 << 0;
        // In "@" masks every separator drops, the point included, so "@@/@@/@@@@" leaves eight "@"
        // and no decimals.
        QTest::newRow("date") << DateMask << "@@@@@@@@" << 8 << 0;
        QTest::newRow("day and month") << "@@/@@"
                                       << "@@@@" << 4 << 0;
        QTest::newRow("free text") << "@@@@@@@@@@"
                                   << "@@@@@@@@@@" << 10 << 0;
        QTest::newRow("character mask with points") << "@@.@@@.@@@/@@@@-@@"
                                                    << "@@@@@@@@@@@@@@" << 14 << 0;
        // The backslash and the hyphen after it both drop, leaving the five "@".
        QTest::newRow("backslash") << "@@@\\-@@"
                                   << "@@@@@" << 5 << 0;
        QTest::newRow("empty") << ""
                               << "" << 0 << 0;
    }
    void deriveCompactFormat() {
        QFETCH(QString, mask);
        QFETCH(QString, format);
        QFETCH(int, length);
        QFETCH(int, decimals);
        // The comparison covers the format text, its length and its decimal count together.
        QCOMPARE(DeriveCompactFormat(mask), (CompactFormat{format, length, decimals}));
    }
};

VORA_TEST_GUILESS_MAIN(TestDictionary)
#include "tst_Dictionary.moc"
