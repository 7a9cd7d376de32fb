/*
 * Table-driven QTest cases for the text helpers of shell/Masks.h. Each slot pairs a _data method,
 * which lists rows of input and expected output, with a method that fetches one row, calls the
 * helper and compares the result. The helpers cover the CNPJ, CPF, date and receipt masks, the
 * choice between the CNPJ and CPF mask, amounts in hundredths, date inversion, mask removal, event
 * names and the declaration summary. The slots share no state, so no order of rows matters.
 */
#include "TestMain.h"
#include "shell/Masks.h"

#include <QTest>
#include <limits>

using namespace vora;

// Registers CnpjCpfMask with the meta-type system, so choosesCnpjOrCpfMask_data can declare a
// column of that type and QFETCH can read it back.
Q_DECLARE_METATYPE(vora::CnpjCpfMask)

class TestMasks : public QObject {
    Q_OBJECT

private slots:
    void masksValues_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        // A 14-digit CNPJ gets dots, a slash and a dash, while a value of another length, such as
        // the 4-digit row below, comes back unchanged.
        QTest::newRow("CNPJ") << "cnpj"
                              << "12345678000195"
                              << "12.345.678/0001-95";
        QTest::newRow("CNPJ of another length") << "cnpj"
                                                << "1234"
                                                << "1234";
        QTest::newRow("CPF") << "cpf"
                             << "12345678909"
                             << "123.456.789-09";
        // The date mask follows the digits it is given: 8 digits give DD/MM/YYYY and 4 give DD/MM.
        QTest::newRow("full date") << "date"
                                   << "31122004"
                                   << "31/12/2004";
        QTest::newRow("day and month") << "date"
                                       << "3112"
                                       << "31/12";
        // The receipt mask puts a dash before the last two digits, so 12 digits become
        // 1234567890-12.
        QTest::newRow("receipt") << "receipt"
                                 << "123456789012"
                                 << "1234567890-12";
    }
    void masksValues() {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        // Maps each kind to its mask function. QHash::value on a kind not listed gives a null
        // function pointer, which would then be called, so every kind in the data must be one of
        // these four keys.
        const QHash<QString, QString (*)(const QString&)> masks{
            {"cnpj", maskCnpj}, {"cpf", maskCpf}, {"date", maskDate}, {"receipt", maskReceipt}};
        QCOMPARE(masks.value(kind)(value), shown);
    }

    // Trailing blanks are not counted. The CPF row has 11 digits and three spaces and still picks
    // Cpf, 14 digits pick Cnpj, and any other length, empty included, picks None.
    void choosesCnpjOrCpfMask_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<CnpjCpfMask>("mask");
        QTest::newRow("CNPJ") << "12345678000195" << CnpjCpfMask::Cnpj;
        QTest::newRow("CPF with trailing blanks") << "12345678909   " << CnpjCpfMask::Cpf;
        QTest::newRow("other length") << "123456789" << CnpjCpfMask::None;
        QTest::newRow("empty") << "" << CnpjCpfMask::None;
    }
    void choosesCnpjOrCpfMask() {
        QFETCH(QString, value);
        QFETCH(CnpjCpfMask, mask);
        QCOMPARE(Mascara_CNPJ_CPF(value), mask);
    }

    // Amounts are integer hundredths, shown with a comma before the last two digits and dots
    // between groups of three: 123456 becomes 1.234,56 and -5 becomes -0,05. The smallest qint64
    // has no positive counterpart in qint64, so that row expects the sign and every digit, even
    // where negating the value would overflow.
    void formatsAmounts_data() {
        QTest::addColumn<qint64>("hundredths");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero") << qint64(0) << "0,00";
        QTest::newRow("cents") << qint64(5) << "0,05";
        QTest::newRow("negative cents") << qint64(-5) << "-0,05";
        QTest::newRow("three digits") << qint64(99999) << "999,99";
        QTest::newRow("one group") << qint64(123456) << "1.234,56";
        QTest::newRow("negative groups") << qint64(-123456789) << "-1.234.567,89";
        QTest::newRow("upper limit") << qint64(99999999999999) << "999.999.999.999,99";
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "-92.233.720.368.547.758,08";
    }
    void formatsAmounts() {
        QFETCH(qint64, hundredths);
        QFETCH(QString, shown);
        QCOMPARE(formatAmount(hundredths), shown);
    }

    // Mode 0 turns DDMMYYYY into YYYYMMDD and mode 1 turns it back. A date shorter than eight
    // digits, or any other mode, gives an empty string.
    void invertsDates_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("inverted");
        QTest::newRow("to year first") << "31122004" << 0 << "20041231";
        QTest::newRow("to day first") << "20041231" << 1 << "31122004";
        QTest::newRow("short date") << "3112" << 0 << "";
        QTest::newRow("unknown mode") << "31122004" << 2 << "";
    }
    void invertsDates() {
        QFETCH(QString, date);
        QFETCH(int, mode);
        QFETCH(QString, inverted);
        QCOMPARE(Inverte_Data(date, mode), inverted);
    }

    // Masked CNPJ and CPF lose their punctuation, and an unmasked 14-digit CNPJ comes back as it
    // is. By these rows, an unmasked 11-digit CPF and the empty text both give an empty string.
    void removesMasks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digits");
        QTest::newRow("masked CNPJ") << "12.345.678/0001-95"
                                     << "12345678000195";
        QTest::newRow("masked CPF") << "123.456.789-09"
                                    << "12345678909";
        QTest::newRow("unmasked CNPJ") << "12345678000195"
                                       << "12345678000195";
        QTest::newRow("unmasked CPF") << "12345678909"
                                      << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void removesMasks() {
        QFETCH(QString, text);
        QFETCH(QString, digits);
        QCOMPARE(Retira_Mascara(text), digits);
    }

    // Event codes map to fixed Portuguese names. Codes 7 and -1 give an empty string.
    void namesEvents_data() {
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("name");
        QTest::newRow("normal") << 0 << "Normal";
        QTest::newRow("incorporated") << 3 << "Incorporação-Incorporada";
        QTest::newRow("partial split") << 6 << "Cisão Parcial";
        QTest::newRow("unknown") << 7 << "";
        QTest::newRow("negative") << -1 << "";
    }
    void namesEvents() {
        QFETCH(int, event);
        QFETCH(QString, name);
        QCOMPARE(Nome_Evento(event), name);
    }

    // The situation picks which year the summary shows: "0" takes the first year argument and "1"
    // the second. The rectifying flag chooses between Retificadora and Original.
    void summarisesDeclaration_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("rectifying");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("type");
        QTest::newRow("calendar year, original") << "0" << false << "2004"
                                                 << "Original";
        QTest::newRow("special situation, rectifying") << "1" << true << "2005"
                                                       << "Retificadora";
    }
    void summarisesDeclaration() {
        QFETCH(QString, situation);
        QFETCH(bool, rectifying);
        QFETCH(QString, year);
        QFETCH(QString, type);
        // Lines are joined with CR LF and the CNPJ is masked as in masksValues, so only the year
        // and the type change between rows.
        QCOMPARE(Resumo_Declaracao("EMPRESA LTDA", "12345678000195", situation, rectifying, "2004", "2005"),
                 "Nome Empresarial: \r\nEMPRESA LTDA\r\nCNPJ: 12.345.678/0001-95\r\nAno-calendário: " + year +
                     "\r\nTipo: " + type);
    }
};

VORA_TEST_GUILESS_MAIN(TestMasks)
#include "tst_Masks.moc"
