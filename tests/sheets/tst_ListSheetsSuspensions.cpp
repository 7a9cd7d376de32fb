/*
 * Drives SuspensionSheet through a ListSheetFixture the way a user would: include a row, type
 * fields, then call ok, change or setField. The tests pin down the order of ok's checks by the
 * message and focus each leaves. They also cover how the motive field locks, checks and empties
 * other fields, and what a stored row holds after its motive changes. Finally they check that the
 * list total and Soma_Debitos both sum the suspended amounts. Each test builds its own fixture, so
 * no state passes from one test to the next.
 */
#include "ListSheetFixture.h"
#include "TestMain.h"
#include "sheets/ListTotals.h"
#include "sheets/SuspensionSheet.h"
#include "store/Database.h"

#include <QTest>

using namespace vora;

namespace {

// A 15-digit process number that a motive "5" row accepts; after a save the sheet shows it as
// 00010.000001/04-04.
const QString kSuspensionProcess = QStringLiteral("000100000010404");

// Builds the "column=value" strings that test::typeFields types into the sheet. Motive "5" gets no
// court, municipality or UF, so a deposit row can pass ok without them. Any other motive gets all
// three, defaulting to court 12, Recife and PE.
QStringList suspension(const QString& motive, const QString& number, const QString& court = "12",
                       const QString& municipality = "Recife", const QString& uf = "PE") {
    QStringList fields{"In_Mes=04", "Va_Suspenso_Debito=300", "In_Motivo_Suspensao=" + motive,
                       "Nu_Processo=" + number};
    if (motive != "5")
        fields << "Nu_Vara=" + court << "No_Municipio=" + municipality << "Co_UF=" + uf;
    return fields;
}

} // namespace

class TestListSheetsSuspensions : public QObject {
    Q_OBJECT

private slots:
    void okChecksInOrder_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("code"); // the message code, or the literal text, or "" when written
        QTest::addColumn<QString>("focus");

        // Each row leaves out just enough for one check to fail, so taken in order the rows show
        // which check ok runs first; focus is the field that check moves to.
        QTest::newRow("no month") << QStringList{"Va_Suspenso_Debito=1"} << "001300"
                                  << "In_Mes";
        QTest::newRow("amount 0") << QStringList{"In_Mes=04"} << "001510"
                                  << "Va_Suspenso_Debito";
        QTest::newRow("no motive") << QStringList{"In_Mes=04", "Va_Suspenso_Debito=1"} << "001450"
                                   << "In_Motivo_Suspensao";
        QTest::newRow("deposit without number") << suspension("5", "") << "001460"
                                                << "Nu_Processo";
        QTest::newRow("judicial without number") << suspension("1", "") << "001370"
                                                 << "Nu_Processo";
        // Under motive "5" a 15-digit number can still be refused, so the check is more than a
        // length test; kSuspensionProcess passes it in the last row.
        QTest::newRow("deposit number refused") << suspension("5", "123456789012345") << "001360"
                                                << "Nu_Processo";
        // This refusal carries literal text and no code, which is why okChecksInOrder falls back
        // to message->text when comparing.
        QTest::newRow("judicial of 16 characters")
            << suspension("3", "1234567890123456") << "Processo inválido."
            << "Nu_Processo";
        QTest::newRow("no court") << suspension("1", "AB 12", "", "") << "001390"
                                  << "Nu_Vara";
        // A municipality of a single blank counts as missing, and it is checked before the UF,
        // which is empty in this row too.
        QTest::newRow("no municipality") << suspension("1", "AB 12", "12", " ", "") << "000280"
                                         << "No_Municipio";
        QTest::newRow("no UF") << suspension("1", "AB 12", "12", "Recife", "") << "001400"
                               << "Co_UF";
        QTest::newRow("unknown UF") << suspension("6", "AB 12", "12", "Recife", "ZZ") << "000270"
                                    << "Co_UF";
        // With motive "4" every required field is present, so ok writes the row and returns no
        // message.
        QTest::newRow("judicial valid") << suspension("4", "AB 12") << ""
                                        << "";
        QTest::newRow("deposit valid without court") << suspension("5", kSuspensionProcess) << ""
                                                     << "";
    }

    void okChecksInOrder() {
        QFETCH(QStringList, fields);
        QFETCH(QString, code);
        QFETCH(QString, focus);
        test::ListSheetFixture fixture;
        SuspensionSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        QVERIFY(sheet.include());
        QVERIFY(test::typeFields(sheet, fields));
        const ListOkOutcome outcome = sheet.ok();
        // A row is written exactly when no message comes back; the two outcomes never occur
        // together in these cases.
        QCOMPARE(outcome.written, code.isEmpty());
        QCOMPARE(bool(outcome.message), !code.isEmpty());
        if (code.isEmpty())
            return;
        QCOMPARE(outcome.message->code.isEmpty() ? outcome.message->text : outcome.message->code, code);
        QCOMPARE(sheet.focus(), ListFocus::onField(focus));
    }

    void motiveSetsComDeposito() {
        test::ListSheetFixture fixture;
        SuspensionSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        // The In_Tipo_Suspensao box stays disabled until include starts a new row, and include
        // then puts the focus on the month.
        QVERIFY(!sheet.isFieldEnabled("In_Tipo_Suspensao"));
        QVERIFY(sheet.include());
        QCOMPARE(sheet.focus(), ListFocus::onField("In_Mes"));
        QVERIFY(sheet.isFieldEnabled("In_Tipo_Suspensao"));
        QVERIFY(sheet.setField("In_Tipo_Suspensao", "1"));

        // Motive "2" forces the box to "1" and locks it, so a later setField on the box returns
        // false and the value stays "1".
        QVERIFY(sheet.setField("In_Motivo_Suspensao", "2"));
        QCOMPARE(sheet.fieldText("In_Tipo_Suspensao"), QString("1"));
        QVERIFY(!sheet.isFieldEnabled("In_Tipo_Suspensao"));
        QVERIFY(!sheet.setField("In_Tipo_Suspensao", "0"));

        // Another motive unlocks the box and, while adding, unchecks it.
        QVERIFY(sheet.setField("In_Motivo_Suspensao", "1"));
        QVERIFY(sheet.isFieldEnabled("In_Tipo_Suspensao"));
        QCOMPARE(sheet.fieldText("In_Tipo_Suspensao"), QString("0"));

        // Motive "5" checks the box again and disables the court, which is painted grey (192, 192,
        // 192) while the process number keeps a white background.
        QVERIFY(sheet.setField("In_Motivo_Suspensao", "5"));
        QCOMPARE(sheet.fieldText("In_Tipo_Suspensao"), QString("1"));
        QVERIFY(!sheet.isFieldEnabled("Nu_Vara"));
        QCOMPARE(sheet.fieldBackground("Nu_Vara"), QColor(192, 192, 192));
        QCOMPARE(sheet.fieldBackground("Nu_Processo"), QColor(Qt::white));
    }

    void aNewMotiveEmptiesNumberAndCourt() {
        test::ListSheetFixture fixture;
        SuspensionSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        QVERIFY(sheet.include());
        QVERIFY(test::typeFields(sheet, suspension("1", "AB 12")));
        // A new motive on a row being added empties the number, court and UF but keeps the amount,
        // which is shown as "300,00".
        QVERIFY(sheet.setField("In_Motivo_Suspensao", "3"));
        QCOMPARE(sheet.fieldText("Nu_Processo"), QString());
        QCOMPARE(sheet.fieldText("Nu_Vara"), QString());
        QCOMPARE(sheet.fieldText("Co_UF"), QString());
        QCOMPARE(sheet.fieldText("Va_Suspenso_Debito"), QString("300,00"));

        QVERIFY(test::typeFields(sheet, {"Nu_Processo=CD 34", "Nu_Vara=1", "No_Municipio=Olinda", "Co_UF=PE",
                                         "In_Tipo_Suspensao=1"}));
        QVERIFY(sheet.ok().written);
        // Grid cells show text for stored codes: a box of 1 reads "Sim" and motive "3" reads its
        // name.
        QCOMPARE(sheet.cellText(0, "In_Tipo_Suspensao"), QString("Sim"));
        QCOMPARE(sheet.cellText(0, "In_Motivo_Suspensao"), QString("Antecipação de Tutela"));

        // A stored row changed to motive "5" loses its number and court; keeping its motive
        // keeps them.
        QVERIFY(sheet.change());
        // change on a stored row puts the focus on the amount rather than the month, and it loads
        // the stored number for editing.
        QCOMPARE(sheet.focus(), ListFocus::onField("Va_Suspenso_Debito"));
        QCOMPARE(sheet.fieldText("Nu_Processo"), QString("CD 34"));
        QVERIFY(sheet.setField("In_Motivo_Suspensao", "5"));
        QCOMPARE(sheet.fieldText("Nu_Processo"), QString());
        QCOMPARE(sheet.fieldText("No_Municipio"), QString());
        // "00" plus the 15 digits makes 17 digits; the row is stored with the number normalised
        // back to kSuspensionProcess, as the query below shows.
        QVERIFY(sheet.setField("Nu_Processo", "00" + kSuspensionProcess));
        QVERIFY(sheet.ok().written);
        QSqlQuery stored = fixture.database().query("SELECT In_Motivo_Suspensao, Nu_Processo, No_Municipio, "
                                                    "In_Tipo_Suspensao FROM EXIGIBILIDADE_SUSPENSA");
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toString(), QString("5"));
        QCOMPARE(stored.value(1).toString(), kSuspensionProcess);
        QCOMPARE(stored.value(2).toString(), QString());
        // The box is stored as 1 because choosing motive "5" checked it.
        QCOMPARE(stored.value(3).toInt(), 1);
        QCOMPARE(sheet.fieldText("Nu_Processo"), QString("00010.000001/04-04"));
    }

    void totalIsTheSumOfTheSuspendedAmounts() {
        test::ListSheetFixture fixture;
        SuspensionSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        QVERIFY(test::addRow(sheet, suspension("5", kSuspensionProcess)));
        QVERIFY(sheet.include());
        QVERIFY(test::typeFields(sheet, suspension("1", "X 1")));
        QVERIFY(sheet.setField("Va_Suspenso_Debito", "1.234,56"));
        QVERIFY(sheet.ok().written);
        // 300 from the deposit row plus 1.234,56 gives 1.534,56; the expected text has two blanks
        // after the colon.
        QCOMPARE(sheet.totalText(), QString("Total Suspenso :  1.534,56"));
        // Soma_Debitos for month 4 returns 15345600 units for 1.534,56, which is ten thousand
        // units per whole; month 1 has no rows and gives an empty Amount.
        QCOMPARE(*Soma_Debitos(fixture.database(), fixture.key, 4), Amount::fromUnits(15345600));
        QCOMPARE(*Soma_Debitos(fixture.database(), fixture.key, 1), Amount());
    }
};

VORA_TEST_GUILESS_MAIN(TestListSheetsSuspensions)
#include "tst_ListSheetsSuspensions.moc"
