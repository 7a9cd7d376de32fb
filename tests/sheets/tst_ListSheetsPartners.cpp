/*
 * Drives PartnerSheet over DIRIGENTES_SOCIOS_TITULAR through the same calls a window makes. One
 * test group fixes the order of ok's checks on CPF or CNPJ, name and percentage, and what leaving
 * the CPF field refuses and restores. Another checks that the stored order numbers N follow CPF
 * order and close gaps after each write and delete, but not when the sheet is only opened. The
 * rest cover the total, cancel, delete, the MaxRows limit, the CPF mask and per-key filtering.
 * Each test uses a fresh ListSheetFixture.
 */
#include "ListSheetFixture.h"
#include "TestMain.h"
#include "sheets/PartnerSheet.h"
#include "store/Database.h"

#include <QTest>

using namespace vora;

namespace {

// The sheet accepts all three CPFs as valid. Their sorting order A < B < C is what the
// order-number tests check against.
const QString kCpfA = QStringLiteral("11111111111");
const QString kCpfB = QStringLiteral("12345678909");
const QString kCpfC = QStringLiteral("98765432100");

// Builds typed fields for one row; the defaults give a valid name and a 10,00 percentage.
QStringList partner(const QString& cpf, const QString& name = QStringLiteral("Ana Souza"),
                    const QString& percentage = QStringLiteral("10,00")) {
    return {"Nu_CPF=" + cpf, "No_PF=" + name, "Va_Percentual_Total=" + percentage};
}

// Reads the CPFs of one declaration ordered by their stored N, so tests check what was written
// rather than what the grid shows.
QStringList storedCpfsByOrder(Database& database, int key) {
    QSqlQuery query = database.query(
        "SELECT Nu_CPF FROM DIRIGENTES_SOCIOS_TITULAR WHERE In_Declaracao = ? ORDER BY N", {key});
    QStringList cpfs;
    while (query.next())
        cpfs.append(query.value(0).toString());
    return cpfs;
}

} // namespace

class TestListSheetsPartners : public QObject {
    Q_OBJECT

private slots:
    // okChecksInOrder first stores a kCpfA row, which is why "CPF already listed" hits 001530.
    void okChecksInOrder_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("focus");

        QTest::newRow("CPF empty") << partner("") << "000485"
                                   << "Nu_CPF";
        // The name is blank too, but the CPF is reported first.
        QTest::newRow("CPF check digits") << partner("12345678900", "") << "000490"
                                          << "Nu_CPF";
        QTest::newRow("CPF all zeros") << partner("00000000000") << "000490"
                                       << "Nu_CPF";
        // A 14-digit CNPJ with wrong check digits gets the same 000490 as a bad CPF, and a valid
        // one is accepted (last row).
        QTest::newRow("CNPJ check digits") << partner("12345678000100") << "000490"
                                           << "Nu_CPF";
        QTest::newRow("CPF too short") << partner("1234") << "000490"
                                       << "Nu_CPF";
        // The name rows also carry 101 as the percentage, which shows the name is checked before
        // the percentage.
        QTest::newRow("name blank") << partner(kCpfB, "   ", "101") << "000445"
                                    << "No_PF";
        QTest::newRow("name of two characters") << partner(kCpfB, " Jo ", "101") << "000455"
                                                << "No_PF";
        QTest::newRow("name is a number") << partner(kCpfB, " 12345 ", "101") << "000465"
                                          << "No_PF";
        // 100,01 is refused while exactly 100 is accepted (last row).
        QTest::newRow("percentage above 100") << partner(kCpfB, "Ana", "100,01") << "001250"
                                              << "Va_Percentual_Total";
        QTest::newRow("CPF already listed") << partner(kCpfA, "Ana") << "001530"
                                            << "Nu_CPF";
        QTest::newRow("valid CNPJ and 100 percent") << partner("12345678000195", "Empresa Sócia", "100") << ""
                                                    << "";
    }

    // A refused row leaves the sheet in Incluir with focus on the failing field and only the first
    // row stored.
    void okChecksInOrder() {
        QFETCH(QStringList, fields);
        QFETCH(QString, code);
        QFETCH(QString, focus);
        test::ListSheetFixture fixture;
        PartnerSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        QVERIFY(test::addRow(sheet, partner(kCpfA, "Primeiro Sócio")));

        QVERIFY(sheet.include());
        QVERIFY(test::typeFields(sheet, fields));
        const ListOkOutcome outcome = sheet.ok();
        QCOMPARE(outcome.written, code.isEmpty());
        // A missing message compares as an empty code, so a written row must have no message at
        // all.
        QCOMPARE(outcome.message ? outcome.message->code : QString(), code);
        if (!code.isEmpty()) {
            QCOMPARE(sheet.mode(), ListEditMode::Incluir);
            QCOMPARE(sheet.focus(), ListFocus::onField(focus));
            QCOMPARE(sheet.rowCount(), 1);
        }
    }

    // When leaving the CPF field during a change, a 14-digit number is refused with 000490.
    void leavingTheCpfRefusesAndPutsBackTheValueBeforeEditing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::newRow("check digits") << "12345678900"
                                      << "000490";
        QTest::newRow("CNPJ length") << "12345678000195"
                                     << "000490";
        QTest::newRow("used by another row") << kCpfA << "001530";
        QTest::newRow("valid") << kCpfC << "";
    }

    // The order-2 row is kCpfB, because rows follow CPF order. A refusal puts kCpfB back, while a
    // valid CPF stays as typed.
    void leavingTheCpfRefusesAndPutsBackTheValueBeforeEditing() {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        test::ListSheetFixture fixture;
        PartnerSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        QVERIFY(test::addRow(sheet, partner(kCpfA)));
        QVERIFY(test::addRow(sheet, partner(kCpfB)));
        QVERIFY(sheet.setCurrentIndex(sheet.indexOfOrder(2)));
        QVERIFY(sheet.change());

        sheet.enterField("Nu_CPF");
        QVERIFY(sheet.setField("Nu_CPF", typed));
        const std::optional<RowMessage> refusal = sheet.leaveField("Nu_CPF");
        QCOMPARE(refusal ? refusal->code : QString(), code);
        QCOMPARE(sheet.fieldText("Nu_CPF"), code.isEmpty() ? typed : kCpfB);
    }

    // Leaving the field with the row's own CPF unchanged gives no duplicate refusal. A row count
    // of one shows that ok updated the row instead of adding one.
    void changingARowWithoutChangingItsCpfIsAccepted() {
        test::ListSheetFixture fixture;
        PartnerSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        QVERIFY(test::addRow(sheet, partner(kCpfA)));
        QVERIFY(sheet.change());
        sheet.enterField("Nu_CPF");
        QVERIFY(!sheet.leaveField("Nu_CPF"));
        QVERIFY(sheet.setField("No_PF", "Ana Maria"));
        QVERIFY(sheet.ok().written);
        QCOMPARE(sheet.cellText(0, "No_PF"), QString("Ana Maria"));
        QCOMPARE(sheet.rowCount(), 1);
    }

    // Opening the sheet only reads: it opens on a database it may not write, shows the rows
    // numbered by their place in the list and leaves the stored numbers to the next write.
    void openingTheSheetWritesNothing() {
        // The rows are stored directly with N 3 and 7. The read-only view numbers them 1 and 2 by
        // their place, while the stored N stays 3 and 7.
        test::ListSheetFixture fixture;
        for (const auto& [cpf, order] : {std::pair{kCpfC, 7}, std::pair{kCpfA, 3}})
            fixture.database().execute("INSERT INTO DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, N, Nu_CPF, "
                                       "No_PF) VALUES (?, ?, ?, 'Ana')",
                                       {fixture.key, order, cpf});
        Database viewer;
        QVERIFY(viewer.open(fixture.data.folder().databasePath(), Database::Access::ReadOnly));
        PartnerSheet viewed(viewer, fixture.context);
        viewed.open();
        QCOMPARE(viewed.cellText(0, "N"), QString("1"));
        QCOMPARE(viewed.cellText(1, "Nu_CPF"), QString("987.654.321-00"));
        QCOMPARE(viewed.indexOfOrder(2), 1);
        QCOMPARE(storedCpfsByOrder(fixture.database(), fixture.key), (QStringList{kCpfA, kCpfC}));
        QCOMPARE(fixture.database().scalar("SELECT MAX(N) FROM DIRIGENTES_SOCIOS_TITULAR").toInt(), 7);

        // The first write through a writable sheet renumbers all three rows to 1, 2, 3.
        PartnerSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        QVERIFY(test::addRow(sheet, partner(kCpfB)));
        QCOMPARE(fixture.database()
                     .scalar("SELECT GROUP_CONCAT(N) FROM (SELECT N FROM DIRIGENTES_SOCIOS_TITULAR"
                             " ORDER BY N)")
                     .toString(),
                 QString("1,2,3"));
    }

    void orderNumbersFollowTheCpfAfterEveryChange() {
        test::ListSheetFixture fixture;
        PartnerSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        QVERIFY(test::addRow(sheet, partner(kCpfC)));
        QVERIFY(test::addRow(sheet, partner(kCpfA)));
        // The cursor follows the new row, which the CPF order puts first.
        QCOMPARE(sheet.currentIndex(), 0);
        // Adding kCpfB between A and C gives it N 2 in the database and in the grid, where the CPF
        // is shown masked.
        QVERIFY(test::addRow(sheet, partner(kCpfB)));
        QCOMPARE(storedCpfsByOrder(fixture.database(), fixture.key), (QStringList{kCpfA, kCpfB, kCpfC}));
        QCOMPARE(sheet.cellText(1, "N"), QString("2"));
        QCOMPARE(sheet.cellText(1, "Nu_CPF"), QString("123.456.789-09"));

        // Deleting the second row moves the cursor to the first and closes the gap.
        QVERIFY(sheet.setCurrentIndex(1));
        // After the middle row is deleted, kCpfC moves from N 3 to N 2, so the numbers stay
        // consecutive.
        QVERIFY(sheet.deleteCurrent());
        QCOMPARE(sheet.currentIndex(), 0);
        QCOMPARE(storedCpfsByOrder(fixture.database(), fixture.key), (QStringList{kCpfA, kCpfC}));
        QCOMPARE(fixture.database()
                     .scalar("SELECT N FROM DIRIGENTES_SOCIOS_TITULAR WHERE Nu_CPF = ?", {kCpfC})
                     .toInt(),
                 2);
    }

    // The total adds Va_Lucro and Va_Rendimentos across rows and leaves out Va_IR_Retido_Fonte:
    // 1.000,10 + 0,01 + 1.234.567,50 = 1.235.567,61. "1234567,5" with no thousands dots is
    // accepted.
    void totalIsExemptPlusTaxableIncome() {
        test::ListSheetFixture fixture;
        PartnerSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        QCOMPARE(sheet.totalText(), QString("Total Rendimentos :  0,00"));
        QVERIFY(test::addRow(sheet, partner(kCpfA) + QStringList{"Va_Lucro=1.000,10", "Va_Rendimentos=0,01",
                                                                 "Va_IR_Retido_Fonte=500"}));
        QVERIFY(test::addRow(sheet, partner(kCpfB) + QStringList{"Va_Rendimentos=1234567,5"}));
        QCOMPARE(sheet.totalText(), QString("Total Rendimentos :  1.235.567,61"));
        QCOMPARE(sheet.cellText(0, "Va_Lucro"), QString("1.000,10"));
    }

    // While a row is being included, the include, change and delete buttons are all off. Cancel
    // drops the row and puts focus back on the include button.
    void cancelDiscardsThePendingRow() {
        test::ListSheetFixture fixture;
        PartnerSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        QCOMPARE(sheet.focus(), ListFocus::includeButton());
        QVERIFY(sheet.include());
        QCOMPARE(sheet.fieldText("Va_Lucro"), QString("0,00"));
        QCOMPARE(sheet.focus(), ListFocus::onField("Nu_CPF"));
        QVERIFY(!sheet.canInclude() && !sheet.canChange() && !sheet.canDelete());
        QVERIFY(test::typeFields(sheet, partner(kCpfA)));
        sheet.cancel();
        QCOMPARE(sheet.mode(), ListEditMode::Grid);
        QCOMPARE(sheet.rowCount(), 0);
        QCOMPARE(sheet.focus(), ListFocus::includeButton());

        QVERIFY(test::addRow(sheet, partner(kCpfA, "Ana")));
        // Cancelling a change restores the stored name and moves focus to the list.
        QVERIFY(sheet.change());
        QVERIFY(sheet.setField("No_PF", "Outro Nome"));
        sheet.cancel();
        QCOMPARE(sheet.fieldText("No_PF"), QString("Ana"));
        QCOMPARE(sheet.focus(), ListFocus::list());
    }

    // Deleting the last row leaves no current row (-1) and only include available. A second delete
    // returns false.
    void deletingTheOnlyRowLeavesOnlyIncluir() {
        test::ListSheetFixture fixture;
        PartnerSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        QVERIFY(test::addRow(sheet, partner(kCpfA)));
        QVERIFY(sheet.canChange() && sheet.canDelete());
        QVERIFY(sheet.deleteCurrent());
        QCOMPARE(sheet.rowCount(), 0);
        QCOMPARE(sheet.currentIndex(), -1);
        QVERIFY(sheet.canInclude());
        QVERIFY(!sheet.canChange() && !sheet.canDelete());
        QCOMPARE(sheet.focus(), ListFocus::includeButton());
        QVERIFY(!sheet.deleteCurrent());
        QCOMPARE(ListSheetEditor::deleteQuestion().code, QString("001160"));
    }

    // Inserts 998 rows in one transaction, with zero-padded index CPFs such as "00000000005",
    // which skips the sheet's checks. The one row added through the sheet then brings the count to
    // MaxRows.
    void theRow999ClosesIncluir() {
        test::ListSheetFixture fixture;
        {
            Transaction transaction(fixture.database());
            for (int i = 0; i < 998; ++i)
                fixture.database().execute(
                    "INSERT INTO DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, N, Nu_CPF, No_PF) VALUES (?, ?, "
                    "?, ?)",
                    {fixture.key, i + 1, QString::number(i).rightJustified(11, '0'), "Sócio"});
            transaction.commit();
        }
        PartnerSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        QVERIFY(sheet.canInclude());
        QVERIFY(test::addRow(sheet, partner(kCpfB)));
        QCOMPARE(sheet.rowCount(), ListSheetEditor::MaxRows);
        QVERIFY(!sheet.canInclude());
        QVERIFY(!sheet.include());
        // At the limit include is refused, but existing rows can still be changed.
        QVERIFY(sheet.canChange());
    }

    // The CPF field carries its mask: a window shows the stored digits through it and gives the
    // sheet the digits of what its masked line edit holds.
    void theCpfFieldShowsItsDigitsThroughItsMask_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");    // the stored value through the mask
        QTest::addColumn<QString>("lineText"); // what a line edit with the mask gives back
        QTest::newRow("complete") << kCpfC << "987.654.321-00"
                                  << "987.654.321-00";
        // A partial value is shown without the mask, while the line edit gives separators with the
        // blanks removed, which stored reduces to the digits.
        QTest::newRow("partly typed") << "98765"
                                      << "98765"
                                      << "987.65.-";
        QTest::newRow("empty") << ""
                               << ""
                               << "..-";
    }
    void theCpfFieldShowsItsDigitsThroughItsMask() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, lineText);
        test::ListSheetFixture fixture;
        PartnerSheet sheet(fixture.database(), fixture.context);
        // field returns null for an unknown name; the check guards the dereferences below.
        const ListFieldDescription* cpf = sheet.field("Nu_CPF");
        QVERIFY(cpf && cpf->hasMask());
        QCOMPARE(cpf->qtInputMask(), QString("000.000.000-00;_"));
        QCOMPARE(cpf->display(stored), shown);
        QCOMPARE(cpf->stored(lineText), stored);
        // The sheet itself takes the digits only.
        QVERIFY(sheet.acceptsValue("Nu_CPF", stored));
        // None of these masked texts equals its digits, so the sheet refuses every masked form.
        QCOMPARE(sheet.acceptsValue("Nu_CPF", lineText), lineText == stored);
    }

    // filterKey returns the key to accept, or a null QChar to drop it. After "12,50" a digit is
    // dropped, but the same digit with a fourth argument of 1 is accepted. A second comma and a
    // minus are always dropped.
    void keyFilterAndFieldStates() {
        test::ListSheetFixture fixture;
        PartnerSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        // An amount keeps a typed "." and takes a key while it can still become an amount.
        QCOMPARE(sheet.filterKey("Va_Lucro", "12", u'.'), QChar(u'.'));
        QCOMPARE(sheet.filterKey("Va_Lucro", "12,5", u','), QChar());
        QCOMPARE(sheet.filterKey("Va_Lucro", "12,50", u'1'), QChar());
        QCOMPARE(sheet.filterKey("Va_Lucro", "12,50", u'1', 1), QChar(u'1'));
        QCOMPARE(sheet.filterKey("Va_Lucro", "12", u'-'), QChar());
        // The CPF field drops letters and spaces. The name field takes accented letters and
        // control character 8, and drops '*' and control character 9.
        QCOMPARE(sheet.filterKey("Nu_CPF", "", u'a'), QChar());
        QCOMPARE(sheet.filterKey("Nu_CPF", "", u' '), QChar());
        QCOMPARE(sheet.filterKey("No_PF", "", u'ç'), QChar(u'ç'));
        QCOMPARE(sheet.filterKey("No_PF", "", u'*'), QChar());
        QCOMPARE(sheet.filterKey("No_PF", "", QChar(8)), QChar(8));
        QCOMPARE(sheet.filterKey("No_PF", "", QChar(9)), QChar());

        // Outside editing the CPF is locked and grey; include unlocks it and turns it white.
        QVERIFY(sheet.isFieldLocked("Nu_CPF"));
        QCOMPARE(sheet.fieldBackground("Nu_CPF"), QColor(192, 192, 192));
        QVERIFY(sheet.include());
        QVERIFY(!sheet.isFieldLocked("Nu_CPF"));
        QCOMPARE(sheet.fieldBackground("Nu_CPF"), QColor(Qt::white));
        // setField refuses a CPF with separators and a negative amount, and accepts a grouped
        // amount with one decimal.
        QVERIFY(!sheet.setField("Nu_CPF", "123.456"));
        QVERIFY(!sheet.setField("Va_Lucro", "-5"));
        QVERIFY(sheet.setField("Va_Lucro", "1.234,5"));
    }
};

VORA_TEST_GUILESS_MAIN(TestListSheetsPartners)
#include "tst_ListSheetsPartners.moc"
