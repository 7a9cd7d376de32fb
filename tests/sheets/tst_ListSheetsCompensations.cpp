/*
 * Drives CompensationSheet over the COMPENSACOES table through the calls a window makes: open,
 * include or change, setting or typing fields, then ok, cancel or leaving a field. Each test
 * builds its own ListSheetFixture, so no rows carry over between tests. The data-driven test fixes
 * which message code and field focus ok reports first for each kind of bad row, branching on
 * In_Tipo_Processo, which the helpers set to 1, 2 or 3. The other tests cover how the type
 * enables, empties and resizes the number and court fields, how a refused value is restored, and
 * how rows are ordered and totalled.
 */
#include "ListSheetFixture.h"
#include "TestMain.h"
#include "sheets/CompensationSheet.h"
#include "sheets/ListTotals.h"
#include "store/Database.h"

#include <QTest>

using namespace vora;

namespace {

using test::kCnpj;
using test::kOtherCnpj;
// Both administrative numbers below are accepted by the sheet; the 15-digit one is also what "00"
// followed by it is stored as.
const QString kAdministrative15 = QStringLiteral("000100000010404");
const QString kAdministrative17 = QStringLiteral("12345000001200474");

// Builds the typed fields of a type 2 row in month 05 with amount 100. The defaults fill measure,
// court, municipality and UF, so a data row can blank just the trailing ones. Positional defaults
// mean that emptying the measure also requires passing the court.
QStringList judicial(const QString& number, const QString& measure = "1", const QString& court = "1",
                     const QString& municipality = "Curitiba", const QString& uf = "PR") {
    return {"In_Mes=05",
            "Va_Compensado_Debito=100",
            "In_Tipo_Processo=2",
            "Nu_Processo=" + number,
            "In_Medida_Judicial=" + measure,
            "Nu_Vara=" + court,
            "No_Municipio=" + municipality,
            "Co_UF=" + uf};
}

// Type 3 rows carry only month, amount and number; the court fields play no part in them.
QStringList tarvo(const QString& number, const QString& month = "05") {
    return {"In_Mes=" + month, "Va_Compensado_Debito=100", "In_Tipo_Processo=3", "Nu_Processo=" + number};
}

// Month and amount are parameters so the ordering test can build several type 1 rows that sort
// differently.
QStringList administrative(const QString& number, const QString& month = "05",
                           const QString& amount = "100") {
    return {"In_Mes=" + month, "Va_Compensado_Debito=" + amount, "In_Tipo_Processo=1",
            "Nu_Processo=" + number};
}

} // namespace

class TestListSheetsCompensations : public QObject {
    Q_OBJECT

private slots:
    // Rows follow the order in which ok runs its checks. Each row breaks one rule while every
    // field checked before it is valid, so the expected code shows which check fires first. An
    // empty code means the row must be written.
    void okChecksInOrder_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("code"); // the message code, or the literal text, or "" when written
        QTest::addColumn<QString>("focus");

        // In_Mes is never typed here; include sets it to "00" (see
        // formalisationTypeSetsTheNumberAndCourtAreas), and that empty month is refused first.
        QTest::newRow("no month") << QStringList{"Va_Compensado_Debito=100", "In_Tipo_Processo=0"} << "001300"
                                  << "In_Mes";
        // The amount is typed with a decimal comma; zero is refused before the process type, which
        // here keeps the "3" that include sets.
        QTest::newRow("amount 0") << QStringList{"In_Mes=03", "Va_Compensado_Debito=0,00"} << "001310"
                                  << "Va_Compensado_Debito";
        // Type 0 carries no process at all, and ok refuses it on the type field itself.
        QTest::newRow("no process") << QStringList{"In_Mes=03", "Va_Compensado_Debito=1",
                                                   "In_Tipo_Processo=0"}
                                    << "001320"
                                    << "In_Tipo_Processo";
        QTest::newRow("administrative without number") << administrative("") << "001350"
                                                       << "Nu_Processo";
        // An all-zero number gets the same 001360 as a wrong check digit. The next row's number
        // differs from kAdministrative15 only in its last digit.
        QTest::newRow("administrative all zeros") << administrative("000000000000000") << "001360"
                                                  << "Nu_Processo";
        QTest::newRow("administrative check digits") << administrative("000100000010405") << "001360"
                                                     << "Nu_Processo";
        QTest::newRow("administrative valid") << administrative(kAdministrative15) << ""
                                              << "";
        QTest::newRow("judicial without number") << judicial("") << "001370"
                                                 << "Nu_Processo";
        // This refusal has no message code, so the column holds the message text, and
        // okChecksInOrder compares the text instead.
        QTest::newRow("judicial of 16 characters") << judicial("ABC 123456789012") << "Processo inválido."
                                                   << "Nu_Processo";
        // Court is emptied as well, because it is the next positional argument. The measure check
        // still fires first.
        QTest::newRow("judicial without measure") << judicial("2004 70 1", "", "") << "001380"
                                                  << "In_Medida_Judicial";
        // A court of spaces only counts as empty. The municipality is empty too, yet the court is
        // reported first.
        QTest::newRow("judicial without court") << judicial("2004 70 1", "1", "  ", "") << "001390"
                                                << "Nu_Vara";
        // The UF is empty as well, so 000280 on No_Municipio shows that the municipality is
        // checked before the UF.
        QTest::newRow("judicial without municipality") << judicial("2004 70 1", "1", "3", "", "") << "000280"
                                                       << "No_Municipio";
        QTest::newRow("judicial without UF") << judicial("2004 70 1", "1", "3", "Curitiba", "") << "001400"
                                             << "Co_UF";
        // At ok an unknown UF gives 000270, while leaving the field with the same value gives
        // 999992 (see anUnknownUfIsRefusedOnLeaving).
        QTest::newRow("judicial unknown UF") << judicial("2004 70 1", "1", "3", "Curitiba", "XX") << "000270"
                                             << "Co_UF";
        QTest::newRow("judicial valid") << judicial("2004 70 1") << ""
                                        << "";
        QTest::newRow("Tarvo without number") << tarvo("") << "001330"
                                              << "Nu_Processo";
        // Ten digits and twenty-four zeros both fail the shape check with 001340, before any
        // comparison with the declarant's CNPJ.
        QTest::newRow("Tarvo malformed") << tarvo("1234567890") << "001340"
                                         << "Nu_Processo";
        QTest::newRow("Tarvo all zeros") << tarvo(QString(24, u'0')) << "001340"
                                         << "Nu_Processo";
        QTest::newRow("Tarvo of another CNPJ") << tarvo(test::tarvoNumber(kOtherCnpj, "05", "04")) << "001430"
                                               << "Nu_Processo";
        // Changing the optional fourth character argument of tarvoNumber to '2' gives the same
        // 001430 as a number built for another CNPJ.
        QTest::newRow("Tarvo position 17") << tarvo(test::tarvoNumber(kCnpj, "05", "04", u'2')) << "001430"
                                           << "Nu_Processo";
        QTest::newRow("Tarvo position 18")
            << tarvo(test::tarvoNumber(kCnpj, "05", "04", u'1', u'5')) << "001440"
            << "Nu_Processo";
        // A number built with month 11 on a row of month 12 is refused with 001415. A number built
        // for the same month, or one whose third argument is 05 instead of 04, is accepted.
        QTest::newRow("Tarvo of an earlier month")
            << tarvo(test::tarvoNumber(kCnpj, "11", "04"), "12") << "001415"
            << "Nu_Processo";
        QTest::newRow("Tarvo of the same month")
            << tarvo(test::tarvoNumber(kCnpj, "12", "04", u'1', u'7'), "12") << ""
            << "";
        QTest::newRow("Tarvo of a later year") << tarvo(test::tarvoNumber(kCnpj, "01", "05"), "12") << ""
                                               << "";
    }

    // include makes each row a new one before the fields are typed. Every refusal must be Critical
    // and must move focus to the named field.
    void okChecksInOrder() {
        QFETCH(QStringList, fields);
        QFETCH(QString, code);
        QFETCH(QString, focus);
        test::ListSheetFixture fixture;
        CompensationSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        QVERIFY(sheet.include());
        QVERIFY(test::typeFields(sheet, fields));
        const ListOkOutcome outcome = sheet.ok();
        QCOMPARE(outcome.written, code.isEmpty());
        if (code.isEmpty())
            return;
        QVERIFY(outcome.message);
        // Chooses the code when the message has one, else its text, to match the code column.
        QCOMPARE(outcome.message->code.isEmpty() ? outcome.message->text : outcome.message->code, code);
        QCOMPARE(outcome.message->style.icon, Icon::Critical);
        QCOMPARE(sheet.focus(), ListFocus::onField(focus));
    }

    // Type 1 and type 2 rows are written but come back with the information notice 001420. A type
    // 3 row comes back with no message.
    void administrativeAndJudicialRowsAreWrittenWithANotice_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("notice");
        QTest::newRow("administrative") << administrative(kAdministrative15) << true;
        QTest::newRow("judicial") << judicial("2004 70 1") << true;
        QTest::newRow("Tarvo") << tarvo(test::tarvoNumber(kCnpj, "05", "04")) << false;
    }

    void administrativeAndJudicialRowsAreWrittenWithANotice() {
        QFETCH(QStringList, fields);
        QFETCH(bool, notice);
        test::ListSheetFixture fixture;
        CompensationSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        QVERIFY(sheet.include());
        QVERIFY(test::typeFields(sheet, fields));
        const ListOkOutcome outcome = sheet.ok();
        QVERIFY(outcome.written);
        QCOMPARE(bool(outcome.message), notice);
        if (notice) {
            QCOMPARE(outcome.message->code, QString("001420"));
            QCOMPARE(outcome.message->style.icon, Icon::Information);
        }
        // A row count of one shows that the notice does not stop the write.
        QCOMPARE(sheet.rowCount(), 1);
    }

    // A 17-digit number that starts "00" is stored as its last 15 digits. The grid cell and the
    // field both show it through the same display pattern.
    void administrativeNumberOf17DigitsIsStoredAs15() {
        test::ListSheetFixture fixture;
        CompensationSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        QVERIFY(test::addRow(sheet, administrative("00" + kAdministrative15)));
        QCOMPARE(fixture.database().scalar("SELECT Nu_Processo FROM COMPENSACOES").toString(),
                 kAdministrative15);
        QCOMPARE(sheet.cellText(0, "Nu_Processo"), QString("00010.000001/04-04"));
        QCOMPARE(sheet.fieldText("Nu_Processo"), QString("00010.000001/04-04"));
        // A valid 17-digit number that does not begin "00" is kept whole.
        QVERIFY(test::addRow(sheet, administrative(kAdministrative17, "06")));
        // The 17-digit number is shown with a different pattern from the 15-digit one.
        QCOMPARE(sheet.cellText(1, "Nu_Processo"), QString("12345.000001/2004-74"));
    }

    // Before include, Nu_Processo is disabled. include sets type "3" and month "00", puts focus on
    // the month, enables the number with 24 characters, and leaves Co_UF disabled and grey.
    void formalisationTypeSetsTheNumberAndCourtAreas() {
        test::ListSheetFixture fixture;
        CompensationSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        QVERIFY(!sheet.isFieldEnabled("Nu_Processo"));
        QVERIFY(sheet.include());
        QCOMPARE(sheet.fieldText("In_Tipo_Processo"), QString("3"));
        QCOMPARE(sheet.fieldText("In_Mes"), QString("00"));
        QCOMPARE(sheet.focus(), ListFocus::onField("In_Mes"));
        QVERIFY(sheet.isFieldEnabled("Nu_Processo"));
        QVERIFY(!sheet.isFieldEnabled("Co_UF"));
        QCOMPARE(sheet.maxLength("Nu_Processo"), 24);
        QCOMPARE(sheet.fieldBackground("Co_UF"), QColor(192, 192, 192));

        const QString number = test::tarvoNumber(kCnpj, "05", "04");
        QVERIFY(sheet.setField("Nu_Processo", number));
        // Switching to type 1 empties a number that was valid for type 3 and shrinks the limit to
        // 17. Non-digits such as "12A" are then refused.
        QVERIFY(sheet.setField("In_Tipo_Processo", "1"));
        QCOMPARE(sheet.fieldText("Nu_Processo"), QString());
        QCOMPARE(sheet.maxLength("Nu_Processo"), 17);
        QVERIFY(!sheet.setField("Nu_Processo", "12A"));
        QVERIFY(sheet.setField("Nu_Processo", kAdministrative15));
        QVERIFY(sheet.setField("In_Tipo_Processo", "3"));
        QCOMPARE(sheet.fieldText("Nu_Processo"), QString());

        // Type 2 enables Co_UF and turns its background white.
        QVERIFY(sheet.setField("In_Tipo_Processo", "2"));
        QVERIFY(sheet.isFieldEnabled("Co_UF"));
        QCOMPARE(sheet.fieldBackground("Co_UF"), QColor(Qt::white));
        QVERIFY(sheet.setField("Nu_Processo", "ABC 1"));
        QVERIFY(sheet.setField("Co_UF", "SP"));

        // Type 0 disables the number and UF fields and also empties them.
        QVERIFY(sheet.setField("In_Tipo_Processo", "0"));
        QVERIFY(!sheet.isFieldEnabled("Nu_Processo"));
        QVERIFY(!sheet.isFieldEnabled("Co_UF"));
        QCOMPARE(sheet.fieldText("Nu_Processo"), QString());
        QCOMPARE(sheet.fieldText("Co_UF"), QString());
        QCOMPARE(sheet.fieldBackground("Nu_Processo"), QColor(192, 192, 192));

        // An empty type becomes "3".
        QVERIFY(sheet.setField("In_Tipo_Processo", ""));
        QCOMPARE(sheet.fieldText("In_Tipo_Processo"), QString("3"));
        // cancel ends the pending row, so the number field goes back to disabled.
        sheet.cancel();
        QVERIFY(!sheet.isFieldEnabled("Nu_Processo"));
    }

    // Switching a stored type 2 row to type 1 empties the number and court. The stored row then
    // has empty Nu_Vara and Co_UF, so none of the type 2 fields stay with it.
    void changingAJudicialRowToAdministrativeEmptiesItsNumber() {
        test::ListSheetFixture fixture;
        CompensationSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        QVERIFY(test::addRow(sheet, judicial("2004 70 1")));
        QVERIFY(sheet.change());
        QCOMPARE(sheet.fieldText("Nu_Processo"), QString("2004 70 1"));
        QVERIFY(sheet.setField("In_Tipo_Processo", "1"));
        QCOMPARE(sheet.fieldText("Nu_Processo"), QString());
        QCOMPARE(sheet.fieldText("Nu_Vara"), QString());
        QVERIFY(sheet.setField("Nu_Processo", kAdministrative15));
        QVERIFY(sheet.ok().written);
        QSqlQuery stored = fixture.database().query(
            "SELECT In_Tipo_Processo, Nu_Processo, Nu_Vara, Co_UF FROM COMPENSACOES");
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toString(), QString("1"));
        QCOMPARE(stored.value(1).toString(), kAdministrative15);
        QCOMPARE(stored.value(2).toString(), QString());
        QCOMPARE(stored.value(3).toString(), QString());
    }

    // enterField marks the start of the edit, as a window would on focus. leaveField then returns
    // the refusal and puts back the stored number while the row keeps its stored type.
    void aRefusedNumberGetsBackTheStoredOneUnderItsOwnType() {
        test::ListSheetFixture fixture;
        CompensationSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        QVERIFY(test::addRow(sheet, administrative(kAdministrative15)));
        QVERIFY(sheet.change());
        sheet.enterField("Nu_Processo");
        QVERIFY(sheet.setField("Nu_Processo", "000100000010405"));
        std::optional<RowMessage> refusal = sheet.leaveField("Nu_Processo");
        QVERIFY(refusal);
        QCOMPARE(refusal->code, QString("001360"));
        QCOMPARE(sheet.fieldText("Nu_Processo"), kAdministrative15);

        // Under another type than the stored one the field is emptied.
        QVERIFY(sheet.setField("In_Tipo_Processo", "3"));
        // "1234" under type 3 gets 001340, the same code ok gives a malformed number of that type.
        QVERIFY(sheet.setField("Nu_Processo", "1234"));
        refusal = sheet.leaveField("Nu_Processo");
        QVERIFY(refusal);
        QCOMPARE(refusal->code, QString("001340"));
        QCOMPARE(sheet.fieldText("Nu_Processo"), QString());
    }

    // Leaving the field with "PR" returns no message. After "XX" is typed, the field returns to
    // "PR", the value it held at enterField.
    void anUnknownUfIsRefusedOnLeaving() {
        test::ListSheetFixture fixture;
        CompensationSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        QVERIFY(sheet.include());
        QVERIFY(sheet.setField("In_Tipo_Processo", "2"));
        QVERIFY(sheet.setField("Co_UF", "PR"));
        QVERIFY(!sheet.leaveField("Co_UF"));
        sheet.enterField("Co_UF");
        QVERIFY(sheet.setField("Co_UF", "XX"));
        const std::optional<RowMessage> refusal = sheet.leaveField("Co_UF");
        QVERIFY(refusal);
        QCOMPARE(refusal->code, QString("999992"));
        QCOMPARE(sheet.fieldText("Co_UF"), QString("PR"));
    }

    // Rows sort by month, then by amount. With (10,50), (02,70), (10,20) the order is Feb 70, Oct
    // 20, Oct 50, and the cursor sits on index 2, the last row, not on the row just added.
    void rowsFollowMonthThenAmountAndTheCursorGoesToTheLastRow() {
        test::ListSheetFixture fixture;
        CompensationSheet sheet(fixture.database(), fixture.context);
        sheet.open();
        // An empty sheet already shows the total line with 0,00.
        QCOMPARE(sheet.totalText(), QString("Total Compensado :  0,00"));
        QVERIFY(test::addRow(sheet, administrative(kAdministrative15, "10", "50")));
        QVERIFY(test::addRow(sheet, administrative(kAdministrative15, "02", "70")));
        QVERIFY(test::addRow(sheet, administrative(kAdministrative15, "10", "20")));
        QCOMPARE(sheet.currentIndex(), 2);
        QCOMPARE(sheet.cellText(0, "In_Mes"), QString("Fevereiro"));
        QCOMPARE(sheet.cellText(1, "Va_Compensado_Debito"), QString("20,00"));
        QCOMPARE(sheet.cellText(2, "N"), QString("3"));
        QCOMPARE(sheet.cellText(2, "In_Tipo_Processo"), QString("Processo Administrativo"));

        // A larger amount moves a row down within its month.
        QVERIFY(sheet.setCurrentIndex(1));
        // Raising Oct 20 to 1.000,00 moves it below Oct 50. The total becomes 70 + 50 + 1.000 =
        // 1.120,00, and Soma_Debitos returns that same sum as Amount::fromUnits(11200000).
        QVERIFY(sheet.change());
        QVERIFY(sheet.setField("Va_Compensado_Debito", "1.000,00"));
        QVERIFY(sheet.ok().written);
        QCOMPARE(sheet.currentIndex(), 2);
        QCOMPARE(sheet.cellText(2, "Va_Compensado_Debito"), QString("1.000,00"));
        QCOMPARE(sheet.totalText(), QString("Total Compensado :  1.120,00"));
        QCOMPARE(*Soma_Debitos(fixture.database(), fixture.key, 1), Amount::fromUnits(11200000));
    }

    // The fixture's start and end period values give month choices 03 to 06 after the "00" entry.
    // setField refuses a month outside them.
    void monthListHoldsThePeriodAndTheEmptyEntry() {
        test::ListSheetFixture fixture({{"Da_PeriodoInicial", "0103"}, {"Da_PeriodoFinal", "3006"}});
        CompensationSheet sheet(fixture.database(), fixture.context);
        QStringList codes;
        for (const ListChoice& month : sheet.choices("In_Mes"))
            codes.append(month.code);
        QCOMPARE(codes, (QStringList{"00", "03", "04", "05", "06"}));
        sheet.open();
        QVERIFY(sheet.include());
        QVERIFY(!sheet.setField("In_Mes", "07"));
    }
};

VORA_TEST_GUILESS_MAIN(TestListSheetsCompensations)
#include "tst_ListSheetsCompensations.moc"
