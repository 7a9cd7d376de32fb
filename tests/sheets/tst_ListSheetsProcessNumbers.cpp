/*
 * Checks the process-number helpers used by the list sheets. It covers which ProcessKind a motive
 * or type code maps to, and how a number is shown for browsing and for editing under each kind. It
 * also covers how an administrative number is normalised before it is stored, and the longest
 * number each kind may be edited at. Each row of a _data slot is run once through its paired slot,
 * so adding a row adds a case.
 */
#include "TestMain.h"
#include "sheets/ProcessNumber.h"

#include <QTest>

using namespace vora;

// ProcessKind has to be a registered metatype so that QTest::addColumn<ProcessKind> and QFETCH can
// carry it through the data table.
Q_DECLARE_METATYPE(vora::ProcessKind)

class TestListSheetsProcessNumbers : public QObject {
    Q_OBJECT

private slots:
    // The same code string maps differently by function: "2" is Judicial for both, but
    // Administrative comes from "1" for compensation and from "5" for suspension.
    void kindsByTypeAndMotive() {
        QCOMPARE(compensationProcessKind("1"), ProcessKind::Administrative);
        QCOMPARE(compensationProcessKind("2"), ProcessKind::Judicial);
        QCOMPARE(compensationProcessKind("3"), ProcessKind::Tarvo);
        QCOMPARE(suspensionProcessKind("5"), ProcessKind::Administrative);
        QCOMPARE(suspensionProcessKind("2"), ProcessKind::Judicial);
    }

    void browsingAndEditingForms_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<ProcessKind>("kind");
        QTest::addColumn<QString>("browsing");
        QTest::addColumn<QString>("editing");

        const ProcessKind administrative = ProcessKind::Administrative;
        const ProcessKind tarvo = ProcessKind::Tarvo;
        const ProcessKind judicial = ProcessKind::Judicial;
        // An empty expected string means the helper gives no form for that number and kind. Traced
        // example: 000100000010404 split as 5, 6, 2 and 2 digits gives 00010.000001/04-04; the
        // 17-digit row splits as 5, 6, 4 and 2.
        QTest::newRow("15 digits") << "000100000010404" << administrative << "00010.000001/04-04"
                                   << "000100000010404";
        QTest::newRow("17 digits") << "12345000001200474" << administrative << "12345.000001/2004-74"
                                   << "12345000001200474";
        // For administrative numbers, 16 digits fits neither the 15- nor the 17-digit pattern, so
        // both forms come back empty.
        QTest::newRow("administrative of 16 digits") << "1234567890123456" << administrative << ""
                                                     << "";
        QTest::newRow("24 digits") << "123456789012345678901234" << tarvo << "12345.67890.123456.7.8.90-1234"
                                   << "123456789012345678901234";
        // A 15-digit number under Tarvo is still shown in the administrative pattern but has no
        // editing form, while a single letter in a 24-digit Tarvo number refuses both forms.
        QTest::newRow("Tarvo of 15 digits") << "000100000010404" << tarvo << "00010.000001/04-04"
                                            << "";
        QTest::newRow("Tarvo with a letter") << "12345678901234567890123A" << tarvo << ""
                                             << "";
        QTest::newRow("judicial as it is") << "AB 123" << judicial << "AB 123"
                                           << "AB 123";
        // Judicial numbers are shown unchanged; for editing only the last 15 characters survive,
        // which matches the judicial maximum of 15 checked in editingLengths.
        QTest::newRow("judicial keeps its last 15") << "X1234567890123456" << judicial << "X1234567890123456"
                                                    << "234567890123456";
    }

    void browsingAndEditingForms() {
        QFETCH(QString, number);
        QFETCH(ProcessKind, kind);
        QFETCH(QString, browsing);
        QFETCH(QString, editing);
        QCOMPARE(Mascara_Processo_Exibicao(number, kind), browsing);
        QCOMPARE(Mascara_Processo_Edicao(number, kind), editing);
    }

    void administrativeNormalisation_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("stored");
        // A 17-digit number beginning with 00 loses those two digits and is stored as 15; other
        // 17-digit numbers and 15-digit ones are stored as given.
        QTest::newRow("00 and 15 digits") << "00000100000010404"
                                          << "000100000010404";
        QTest::newRow("17 digits not beginning 00") << "12345000001200474"
                                                    << "12345000001200474";
        QTest::newRow("15 digits") << "000100000010404"
                                   << "000100000010404";
    }

    void administrativeNormalisation() {
        QFETCH(QString, number);
        QFETCH(QString, stored);
        QCOMPARE(normaliseAdministrativeNumber(number), stored);
    }

    void editingLengths() {
        QCOMPARE(processNumberMaxLength(ProcessKind::Administrative), 17);
        QCOMPARE(processNumberMaxLength(ProcessKind::Tarvo), 24);
        QCOMPARE(processNumberMaxLength(ProcessKind::Judicial), 15);
    }
};

VORA_TEST_GUILESS_MAIN(TestListSheetsProcessNumbers)
#include "tst_ListSheetsProcessNumbers.moc"
