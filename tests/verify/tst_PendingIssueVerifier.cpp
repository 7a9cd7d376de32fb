/*
 * Tests the pending-issue verifier against a real declaration store. Each test opens a declaration
 * built from the registered company's columns plus some changes, runs SQL that binds the
 * declaration's key, calls Verifica_Pendencias and reads back the stored issue list. Data-driven
 * cases map one group of changed values to the sorted codes that one sheet then shows. Other tests
 * check the outcome's totals, the labels Monta_Sequencia builds, the order of the list, the
 * progress callbacks, and what a store failure part way through a run leaves behind. Statements
 * must run before verify, because verify reads only what is already stored.
 */
#include "OpenedDeclaration.h"
#include "RegisteredCompany.h"
#include "StoreFaults.h"
#include "TestMain.h"
#include "verify/PendingIssueRecorder.h"
#include "verify/PendingIssueVerifier.h"

#include <QTest>

using namespace vora;

namespace {

// Fills the sheet-03 representative and responsible row. It has a single "?", which is bound to
// the declaration key. Every Declaration inserts it, so sheet 03 starts filled. The "03 no row at
// all" case deletes it again.
const QString ResponsiblesRow = QStringLiteral(
    "INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao, No_Representante, Nu_CPF_Representante, "
    "No_Responsavel, Nu_CPF_Responsavel) VALUES (?, 'ANA LIMA', '98765432100', 'JOSE DA SILVA', "
    "'12345678909')");

// One declaration of the company, with the given changes to its row; its sheet-03 row in order.
struct Declaration : test::OpenedDeclaration {
    // The default of no changes gives the company as registered. The base class is constructed
    // first, so key and session are ready when the sheet-03 row is inserted.
    explicit Declaration(const QVariantMap& changes = {})
        : OpenedDeclaration(merged(changes)) {
        session.database().execute(ResponsiblesRow, {key});
    }

    // Static because it runs in the member-initializer list, before the object exists.
    // QVariantMap::insert(map) overwrites keys present in both maps. So {"Nu_CNPJ",
    // "00000000000000"} replaces only that column and keeps all the others.
    static QVariantMap merged(const QVariantMap& changes) {
        QVariantMap columns = test::registeredCompany();
        columns.insert(changes);
        return columns;
    }

    // Runs each statement, binding the declaration's key to every "?".
    void run(const QStringList& statements) {
        // Each statement gets its own bound list, so statements with different numbers of "?" can
        // be mixed in one call.
        for (const QString& statement : statements) {
            // One key is appended per "?" counted in this statement. A statement with two "?" gets
            // the key twice, and one with none gets an empty list.
            QVariantList values;
            for (qsizetype i = 0; i < statement.count(u'?'); ++i)
                values.append(key);
            session.database().execute(statement, values);
        }
    }

    // Builds a fresh verifier over the session on each call. The issues it finds are written to
    // the store and read back through issues().
    VerificationOutcome verify() { return PendingIssueVerifier(session).Verifica_Pendencias(); }

    // Returns the list in the order readPendingIssues gives it. theListIsInSheetMonthLineOrder
    // relies on that order.
    QList<PendingIssue> issues() { return readPendingIssues(session.database()); }

    // The codes listed on a sheet, sorted.
    QStringList codesOn(const QString& sheet) {
        // Keeps duplicates, so a code raised for two months or two rows appears twice. For
        // example, "01 days no month has" expects 000040 twice.
        QStringList codes;
        for (const PendingIssue& issue : issues())
            if (issue.sheet == sheet)
                codes.append(issue.code);
        // Sorting makes the comparison independent of the order in which the checks ran.
        codes.sort();
        return codes;
    }
};

// Takes its argument by value and sorts the copy, so data rows can list expected codes in any
// order.
QStringList sorted(QStringList codes) {
    codes.sort();
    return codes;
}

// A new declaration's months are marked as its indicators say: this clears them.
const QString NoMonthMarked = QStringLiteral(
    "UPDATE APURACAO_SIMPLES_04A SET In_IPI = '0', In_ICMS = '0', In_ISS = '0' WHERE In_Declaracao = ?");

// Monthly revenue of sheet 04A as accumulated revenue (line 05) by month.
QString accumulatedRevenue(const QString& cases) {
    // Each WHEN clause becomes part of one CASE, and months that match no clause get 0. For
    // example, "WHEN In_Mes = 2 THEN 130000 WHEN In_Mes > 2 THEN 1300000" leaves January at 0,
    // sets February to 130000 and sets March onward to 1300000. The trailing "?" is bound by
    // Declaration::run.
    return QStringLiteral(
               "UPDATE APURACAO_SIMPLES_04A SET Linha_05 = CASE %1 ELSE 0 END WHERE In_Declaracao = ?")
        .arg(cases);
}

} // namespace

// Qt Test runs each private slot as a test function. A slot ending in _data feeds the slot of the
// same name, one row at a time.
class TestPendingIssueVerifier : public QObject {
    Q_OBJECT

private slots:
    // Each case changes one group of values of a company in order and lists, sorted, the codes
    // the sheet then shows.
    void rulesOfEachSheet_data() {
        // The changes go to Declaration's constructor and the statements run after it. The sheet
        // chooses which sheet's codes are compared. A code listed twice in codes must appear
        // twice.
        QTest::addColumn<QVariantMap>("changes");
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QStringList>("codes");

        // Baseline case: the company unchanged shows nothing on sheet 01, and every later row
        // differs from it in one group of values.
        QTest::newRow("01 nothing wrong") << QVariantMap{} << QStringList{} << "01" << QStringList{};
        // An empty event date is expected to give no sheet-01 code, unlike the impossible date in
        // the next row.
        QTest::newRow("01 no event date at all")
            << QVariantMap{{"Da_Evento", ""}} << QStringList{} << "01" << QStringList{};
        QTest::newRow("01 check digits of the CNPJ")
            << QVariantMap{{"Nu_CNPJ", "12345678000100"}} << QStringList{} << "01" << QStringList{"000010"};
        QTest::newRow("01 CNPJ of zeros")
            << QVariantMap{{"Nu_CNPJ", "00000000000000"}} << QStringList{} << "01" << QStringList{"000010"};
        // Dates are written DDMMYYYY and period bounds DDMM, so 30022005 is day 30 of February.
        // The period end moves to 3001 as well, and only 000020 is expected.
        QTest::newRow("01 event date not in the calendar")
            << QVariantMap{{"Da_Evento", "30022005"}, {"Da_PeriodoFinal", "3001"}} << QStringList{} << "01"
            << QStringList{"000020"};
        // One change of three values gives three codes. The period starts on 0104, after the event
        // of 15032005, and ends on 1503, before its own start.
        QTest::newRow("01 period starting after the event and ending before its start")
            << QVariantMap{{"Da_Evento", "15032005"},
                           {"Da_PeriodoInicial", "0104"},
                           {"Da_PeriodoFinal", "1503"}}
            << QStringList{} << "01" << QStringList{"000030", "000050", "000060"};
        // Only the period end moves, to 3103, which is after the event of 15 March, and a single
        // 000070 is expected.
        QTest::newRow("01 event before the period's end")
            << QVariantMap{{"Da_Evento", "15032005"}, {"Da_PeriodoFinal", "3103"}} << QStringList{} << "01"
            << QStringList{"000070"};
        // 3102 and 3104 are days 31 of February and April. Each bound gives its own 000040, so the
        // code is listed twice.
        QTest::newRow("01 days no month has")
            << QVariantMap{{"Da_PeriodoInicial", "3102"}, {"Da_PeriodoFinal", "3104"}} << QStringList{}
            << "01" << QStringList{"000040", "000040"};

        // Sheet 02 cases change only the declaration row, through the changes map.
        QTest::newRow("02 name of two letters")
            << QVariantMap{{"No_Nome_Empresarial", "AB"}} << QStringList{} << "02" << QStringList{"000170"};
        QTest::newRow("02 name of digits and blanks") << QVariantMap{{"No_Nome_Empresarial", "123 456"}}
                                                      << QStringList{} << "02" << QStringList{"000180"};
        // Emptying each code gives the "missing" code for it (000190 and 000220). Filling it with
        // zeros, in the next row, gives a different pair.
        QTest::newRow("02 no legal nature, no activity")
            << QVariantMap{{"Co_Natureza_Juridica", ""}, {"Co_Atividade_Economica", ""}} << QStringList{}
            << "02" << QStringList{"000190", "000220"};
        QTest::newRow("02 heading codes")
            << QVariantMap{{"Co_Natureza_Juridica", "0000"}, {"Co_Atividade_Economica", "0000000"}}
            << QStringList{} << "02" << QStringList{"000200", "000230"};
        QTest::newRow("02 legal nature outside the regime") << QVariantMap{{"Co_Natureza_Juridica", "1015"}}
                                                            << QStringList{} << "02" << QStringList{"000210"};
        QTest::newRow("02 activity of the list of codes")
            << QVariantMap{{"Co_Atividade_Economica", "1592000"}} << QStringList{} << "02"
            << QStringList{"000240"};
        QTest::newRow("02 activity of the list of classes")
            << QVariantMap{{"Co_Atividade_Economica", "8514600"}} << QStringList{} << "02"
            << QStringList{"000240"};
        // An unknown UF gives 000270 and also 000280, because the registered municipality cannot
        // belong to it. The RJ row below gives only 000280.
        QTest::newRow("02 unknown UF, so no municipality of it")
            << QVariantMap{{"Co_UF_Logradouro", "XX"}} << QStringList{} << "02"
            << QStringList{"000270", "000280"};
        QTest::newRow("02 municipality of another UF")
            << QVariantMap{{"Co_UF_Logradouro", "RJ"}} << QStringList{} << "02" << QStringList{"000280"};
        // Four contact values are changed together and four codes are expected. The comparison is
        // of sorted lists, so the test does not tie each code to a field.
        QTest::newRow("02 CEP and telephones")
            << QVariantMap{{"Nu_CEP_UF_Logradouro", "0131A100"},
                           {"Nu_DDD_Logradouro", "1"},
                           {"Nu_Telefone", "123"},
                           {"Nu_Fax", "32145679"}}
            << QStringList{} << "02" << QStringList{"000290", "000320", "000330", "000350"};
        // A post box number without the UF and CEP for it gives the pair 000400 and 000410.
        QTest::newRow("02 post box without UF and CEP")
            << QVariantMap{{"Nu_Caixa_Postal", "1234"}} << QStringList{} << "02"
            << QStringList{"000400", "000410"};
        QTest::newRow("02 e-mail without at sign") << QVariantMap{{"No_Email", "contato.alfa.com.br"}}
                                                   << QStringList{} << "02" << QStringList{"000430"};

        // Sheet 03 cases change the inserted ResponsiblesRow through statements. The changes map
        // touches only the declaration's own row.
        QTest::newRow("03 CPF of zeros, empty CPF")
            << QVariantMap{}
            << QStringList{"UPDATE REPRESENTANTE_RESPONSAVEL SET Nu_CPF_Representante = '00000000000', "
                           "Nu_CPF_Responsavel = '' WHERE In_Declaracao = ?"}
            << "03" << QStringList{"000480", "000490"};
        // The representative's telephone fields give the same codes as the company's on sheet 02
        // (000320, 000330, 000350), plus 000360.
        QTest::newRow("03 telephones of the representative")
            << QVariantMap{}
            << QStringList{"UPDATE REPRESENTANTE_RESPONSAVEL SET Nu_DDD_Telefone_Representante = '1', "
                           "Nu_Telefone_Representante = '32A45678', Nu_Fax_Representante = '321' "
                           "WHERE In_Declaracao = ?"}
            << "03" << QStringList{"000320", "000330", "000350", "000360"};
        QTest::newRow("03 CRC without its UF")
            << QVariantMap{}
            << QStringList{"UPDATE REPRESENTANTE_RESPONSAVEL SET Nu_CRC_Responsavel = 'SP1' WHERE "
                           "In_Declaracao = ?"}
            << "03" << QStringList{"000510"};
        // Without the row, 000440 and 000480 are each expected twice.
        QTest::newRow("03 no row at all")
            << QVariantMap{} << QStringList{"DELETE FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ?"}
            << "03" << QStringList{"000440", "000440", "000480", "000480"};

        QTest::newRow("04A ME limit in February, EPP limit in March")
            << QVariantMap{}
            << QStringList{accumulatedRevenue("WHEN In_Mes = 2 THEN 130000 WHEN In_Mes > 2 THEN 1300000")}
            << "04A" << QStringList{"000670"};
        // The state agreement flag with a limit of 60000 and revenue of 70000 from June onward
        // gives 001050. agreementLimitIsNamedInTheText checks its text and column.
        QTest::newRow("04A ME above its agreement's limit")
            << QVariantMap{{"In_LimiteConvenioEstado", "1"}, {"Va_LimiteConvenio", 60000}}
            << QStringList{accumulatedRevenue("WHEN In_Mes >= 6 THEN 70000")} << "04A"
            << QStringList{"001050"};
        // The municipality agreement limit is passed in June at 70000, and later months reach
        // 1300000. A single 000680 is expected.
        QTest::newRow("04A EPP above its agreement's limit, then above its own")
            << QVariantMap{{"In_Enquadramento", "2"},
                           {"In_LimiteConvenioMunicipio", "1"},
                           {"Va_LimiteConvenio", 60000}}
            << QStringList{accumulatedRevenue("WHEN In_Mes = 6 THEN 70000 WHEN In_Mes > 6 THEN 1300000")}
            << "04A" << QStringList{"000680"};
        // The period starts on 1 July, with the last six months marked and the limits lowered to
        // 60000 and 600000. August at 70000, then 700000, gives 001640.
        QTest::newRow("04A period of part of the year above the EPP limit")
            << QVariantMap{{"Da_PeriodoInicial", "0107"},
                           {"In_MesesPeriodo", "000000111111"},
                           {"Va_LimiteME", 60000},
                           {"Va_LimiteEPP", 600000}}
            << QStringList{accumulatedRevenue("WHEN In_Mes = 8 THEN 70000 WHEN In_Mes > 8 THEN 700000")}
            << "04A" << QStringList{"001640"};
        // No COMPENSACOES rows exist. January compensates 80 of 100, and February 120 of 100,
        // which is more than the tax due. Three codes are expected.
        QTest::newRow("04A compensated without sheet 08, above the tax due")
            << QVariantMap{}
            << QStringList{"UPDATE APURACAO_SIMPLES_04A SET Linha_19 = 100, Linha_20 = 80 WHERE "
                           "In_Declaracao = ? "
                           "AND In_Mes = 1",
                           "UPDATE APURACAO_SIMPLES_04A SET Linha_19 = 100, Linha_20 = 120 WHERE "
                           "In_Declaracao = ? "
                           "AND In_Mes = 2"}
            << "04A" << QStringList{"000590", "000990", "001090"};
        // January compensates 40 and suspends 10, while sheet 08 holds 30 for January and sheet 09
        // holds 5 for February. Neither matches, giving three codes.
        QTest::newRow("04A against sheets 08 and 09")
            << QVariantMap{}
            << QStringList{"UPDATE APURACAO_SIMPLES_04A SET Linha_19 = 100, Linha_20 = 40, Linha_21 = 10 "
                           "WHERE In_Declaracao = ? AND In_Mes = 1",
                           "INSERT INTO COMPENSACOES (In_Declaracao, N, In_Mes, Va_Compensado_Debito) "
                           "VALUES (?, 1, '01', 30)",
                           "INSERT INTO EXIGIBILIDADE_SUSPENSA (In_Declaracao, N, In_Mes, "
                           "Va_Suspenso_Debito) "
                           "VALUES (?, 1, '02', 5)"}
            << "04A" << QStringList{"000630", "001000", "001040"};
        QTest::newRow("04A compensations that differ by less than a cent")
            << QVariantMap{}
            << QStringList{"UPDATE APURACAO_SIMPLES_04A SET Linha_19 = 100, Linha_20 = 30.1 WHERE "
                           "In_Declaracao = ? AND In_Mes = 1",
                           "INSERT INTO COMPENSACOES (In_Declaracao, N, In_Mes, Va_Compensado_Debito) "
                           "VALUES (?, 1, '01', 10.1)",
                           "INSERT INTO COMPENSACOES (In_Declaracao, N, In_Mes, Va_Compensado_Debito) "
                           "VALUES (?, 2, '01', 20.001)"}
            << "04A" << QStringList{};
        // TRANSPORTE holds carried values as text with a comma as the decimal separator, such as
        // '2,5' and '0,00001'. Two lines are changed, and a single 000530 is expected.
        QTest::newRow("04A a rate line that differs from its carried value")
            << QVariantMap{}
            << QStringList{"UPDATE APURACAO_SIMPLES_04A SET Linha_08 = 3 WHERE In_Declaracao = ? AND In_Mes "
                           "= 2",
                           "UPDATE APURACAO_SIMPLES_04A SET Linha_11 = 0 WHERE In_Declaracao = ? AND In_Mes "
                           "= 3",
                           "INSERT INTO TRANSPORTE VALUES (?, '04A', 1, 0, 0, '8')",
                           "INSERT INTO TRANSPORTE VALUES (?, '04A', 1, 2, 1, '2,5')",
                           "INSERT INTO TRANSPORTE VALUES (?, '04A', 2, 0, 0, '11')",
                           "INSERT INTO TRANSPORTE VALUES (?, '04A', 2, 3, 1, '0,00001')"}
            << "04A" << QStringList{"000530"};
        // In_IPI is declared, but NoMonthMarked clears every month's mark, which gives 000540.
        QTest::newRow("04A IPI declared, no month marked")
            << QVariantMap{{"In_IPI", "1"}} << QStringList{NoMonthMarked} << "04A" << QStringList{"000540"};
        // Months 1 to 10 are marked and 11 and 12 are not, so 001660 appears once for each
        // unmarked month.
        QTest::newRow("04A IPI marked in some months only")
            << QVariantMap{{"In_IPI", "1"}}
            << QStringList{"UPDATE APURACAO_SIMPLES_04A SET In_IPI = CASE WHEN In_Mes <= 10 THEN '1' ELSE "
                           "'0' END "
                           "WHERE In_Declaracao = ?"}
            << "04A" << QStringList{"001660", "001660"};

        // With In_PercentuaisMajorados set to 1, January's sheet-04B lines are given values that
        // do not add up, and two sum codes are expected.
        QTest::newRow("04B sums of its lines")
            << QVariantMap{{"In_PercentuaisMajorados", "1"}}
            << QStringList{"UPDATE APURACAO_SIMPLES_04B SET Linha_01 = 100, Linha_06 = 60, Linha_14 = 40, "
                           "Linha_02 = 50, Linha_05 = 60, Linha_13 = 40.01 WHERE In_Declaracao = ? AND "
                           "In_Mes = 1"}
            << "04B" << QStringList{"001590", "001610"};
        QTest::newRow("04B compensated and suspended above the tax due")
            << QVariantMap{{"In_PercentuaisMajorados", "1"}}
            << QStringList{"UPDATE APURACAO_SIMPLES_04B SET Linha_37 = 10, Linha_38 = 20, Linha_39 = 30 "
                           "WHERE In_Declaracao = ? AND In_Mes = 1"}
            << "04B" << QStringList{"001095", "001100", "001130"};

        // %1 fills every value after the key. The quoted literals passed to arg contain no "?", so
        // run binds only the key.
        const QString asset =
            QStringLiteral("INSERT INTO PJ_BENS_EXTERIOR (In_Declaracao, Nu_Ordem, Co_Tipo_Bem, No_Tipo_Bem, "
                           "Co_Pais, No_PAIS, "
                           "No_Descricao, Va_AnoAnterior, Va_AnoCalendario) VALUES (?, %1)");
        // The indicator of assets abroad is set but no rows exist, which gives 001220, the same
        // code sheet 06 shows without rows.
        QTest::newRow("05 without rows")
            << QVariantMap{{"In_AtivosExterior", "1"}} << QStringList{} << "05" << QStringList{"001220"};
        // The second row has a zero type, empty names and a two-letter description. The only
        // non-zero amount is 9000, and six codes are expected.
        QTest::newRow("05 rows with gaps, below the least total")
            << QVariantMap{{"In_AtivosExterior", "1"}}
            << QStringList{asset.arg("1, '0101', 'Terreno', '607', 'Portugal', 'Lote', 0, 9000"),
                           asset.arg("2, '0000', '', '607', '', 'AB', 0, 0")}
            << "05" << QStringList{"001170", "001175", "001180", "001200", "001210", "001230"};
        // Neither the indicator nor any rows are present, so no code is expected.
        QTest::newRow("05 not in the declaration") << QVariantMap{} << QStringList{} << "05" << QStringList{};

        const QString partner = QStringLiteral(
            "INSERT INTO DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, N, Nu_CPF, No_PF, Va_Percentual_Total) "
            "VALUES (?, %1)");
        // The unchanged company has no partner rows, which gives 001220. This is the one error
        // countsAndOutcome expects.
        QTest::newRow("06 without rows") << QVariantMap{} << QStringList{} << "06" << QStringList{"001220"};
        // Three partners: one in order, one with an empty CPF, a two-letter name and 0 percent,
        // and one with a 14-digit number, a name of digits and a blank, and 101 percent. Seven
        // codes are expected.
        QTest::newRow("06 partners") << QVariantMap{}
                                     << QStringList{partner.arg("1, '98765432101', 'Ana Lima', 60"),
                                                    partner.arg("2, '', 'AB', 0"),
                                                    partner.arg("3, '11222333000181', '12 3', 101")}
                                     << "06" << QStringList{"000455", "000465", "000485", "000490",
                                                            "001240", "001250", "001280"};

        const QString compensation = QStringLiteral(
            "INSERT INTO COMPENSACOES (In_Declaracao, N, In_Mes, Va_Compensado_Debito, In_Tipo_Processo, "
            "Nu_Processo, In_Medida_Judicial, Nu_Vara, No_Municipio, Co_UF) VALUES (?, %1)");
        // In_Tipo_Processo '1' with a filled process number still gives 001420.
        QTest::newRow("08 administrative process, always confirmed")
            << QVariantMap{}
            << QStringList{compensation.arg("1, '05', 10, '1', '000100000010404', '0', '', '', ''")} << "08"
            << QStringList{"001420"};
        // A judicial process with UF 'XX' and no court gives the UF and municipality codes already
        // seen on sheet 02, as well as its own codes.
        QTest::newRow("08 judicial process without its court")
            << QVariantMap{}
            << QStringList{compensation.arg("1, '05', 10, '2', '2004701', '0', '', '', 'XX'")} << "08"
            << QStringList{"000270", "000280", "001380", "001390", "001420"};
        // Month '00', value 0 and process type '0' each give one code.
        QTest::newRow("08 no month, no value, no way")
            << QVariantMap{} << QStringList{compensation.arg("1, '00', 0, '0', '', '', '', '', ''")} << "08"
            << QStringList{"001300", "001310", "001320"};
        // Process type '3' without a process number gives 001330.
        QTest::newRow("08 Tarvo request without its number")
            << QVariantMap{} << QStringList{compensation.arg("1, '05', 10, '3', '', '', '', '', ''")} << "08"
            << QStringList{"001330"};

        const QString suspension = QStringLiteral(
            "INSERT INTO EXIGIBILIDADE_SUSPENSA (In_Declaracao, N, In_Mes, Va_Suspenso_Debito, "
            "In_Motivo_Suspensao, In_Tipo_Suspensao, Nu_Processo, Nu_Vara, No_Municipio, Co_UF) VALUES (?, "
            "%1)");
        QTest::newRow("09 no motive")
            << QVariantMap{} << QStringList{suspension.arg("1, '04', 10, '0', '0', '', '', '', ''")} << "09"
            << QStringList{"001450"};
        // In_Tipo_Suspensao is NULL here rather than a string, and the process number is '123'.
        QTest::newRow("09 administrative deposit with a wrong number")
            << QVariantMap{} << QStringList{suspension.arg("1, '04', 10, '5', NULL, '123', '', '', ''")}
            << "09" << QStringList{"001360", "001520"};
        // The value is 0 and there is no process, court or municipality, so five codes are
        // expected.
        QTest::newRow("09 judicial measure without process and court")
            << QVariantMap{} << QStringList{suspension.arg("1, '04', 0, '1', '0', '', '', '', ''")} << "09"
            << QStringList{"000280", "001370", "001390", "001400", "001510"};

        // The Refis indicator is set but sheet 10 is not filled, which gives 001470.
        QTest::newRow("10 not filled")
            << QVariantMap{{"In_Refis", "1"}} << QStringList{} << "10" << QStringList{"001470"};
        QTest::newRow("10 months without information")
            << QVariantMap{{"In_Refis", "1"},
                           {"Da_PeriodoFinal", "3104"},
                           {"In_MesesPeriodo", "111100000000"}}
            << QStringList{"UPDATE PJ_INFORMACOES_REFIS SET Linha_24 = 1 WHERE In_Declaracao = ? AND In_Mes "
                           "IN (1, 3)"}
            << "10" << QStringList{"001480", "001480"};
    }
    // Order matters: build, run the statements, then verify. declarationFound is checked first, so
    // a lost declaration fails there and not as an empty list of codes.
    void rulesOfEachSheet() {
        QFETCH(QVariantMap, changes);
        QFETCH(QStringList, statements);
        QFETCH(QString, sheet);
        QFETCH(QStringList, codes);
        Declaration declaration(changes);
        declaration.run(statements);
        QVERIFY(declaration.verify().declarationFound);
        QCOMPARE(declaration.codesOn(sheet), sorted(codes));
    }

    // The company in order with its sheets as a new declaration has them: the only issues are
    // those of the empty list sheet 06.
    void countsAndOutcome() {
        // No changes and no statements: the company as a new declaration has it.
        Declaration declaration;
        const VerificationOutcome outcome = declaration.verify();
        QVERIFY(outcome.declarationFound);
        QCOMPARE(declaration.codesOn("06"), QStringList{"001220"});
        // The single 001220 counts as an error and as one listed row, and no warnings are
        // expected.
        QCOMPARE(outcome.totals.errors, 1);
        QCOMPARE(outcome.totals.warnings, 0);
        QCOMPARE(outcome.listed, 1);
        // The stored list and listed agree, so nothing beyond the counted issue is stored.
        QCOMPARE(declaration.issues().size(), 1);
    }

    // Where the limit messages stand: the first month that exceeded them, line 5, and the one
    // taken back is gone for good.
    void limitMessagesStandAtTheFirstMonth() {
        // Same revenue as the "04A ME limit in February, EPP limit in March" row.
        Declaration declaration;
        declaration.run({accumulatedRevenue("WHEN In_Mes = 2 THEN 130000 WHEN In_Mes > 2 THEN 1300000")});
        declaration.verify();
        const QList<PendingIssue> onSheet = declaration.issues();
        // Takes the first 04A issue, and only 000670 is expected on that sheet.
        const auto limit = std::find_if(onSheet.cbegin(), onSheet.cend(),
                                        [](const PendingIssue& issue) { return issue.sheet == "04A"; });
        QVERIFY(limit != onSheet.cend());
        QCOMPARE(limit->code, QString("000670"));
        // Column 3 is March, and the label matches the "given line with the month" row of
        // labelsOfTheLines.
        QCOMPARE(limit->label, QString("Linha 05 - Março"));
        QCOMPARE(limit->line, 5);
        QCOMPARE(limit->column, std::optional<int>(3));
        QCOMPARE(limit->kind, QString("4"));
    }

    // The limit of 60000 is expected in the text in Brazilian currency format, with dot thousands
    // and comma decimals: "R$ 60.000,00". Column 6 is June, the first month at 70000.
    void agreementLimitIsNamedInTheText() {
        Declaration declaration({{"In_LimiteConvenioEstado", "1"}, {"Va_LimiteConvenio", 60000}});
        declaration.run({accumulatedRevenue("WHEN In_Mes >= 6 THEN 70000")});
        declaration.verify();
        const QList<PendingIssue> issues = declaration.issues();
        const auto agreement = std::find_if(issues.cbegin(), issues.cend(),
                                            [](const PendingIssue& issue) { return issue.code == "001050"; });
        QVERIFY(agreement != issues.cend());
        QVERIFY2(agreement->text.contains("convênio ( R$ 60.000,00 )."), qPrintable(agreement->text));
        QCOMPARE(agreement->column, std::optional<int>(6));
    }

    // The table of the declaration's contributor indicators against the months marked.
    void contributorIndicators_data() {
        // The indicators column takes four characters, one per indicator in the order the comment
        // gives. flag(i) reads character i, so "1011" sets In_ICMS and In_ISS and
        // In_ConvenioMunicipio.
        QTest::addColumn<QString>("indicators"); // In_ICMS, In_ConvenioEstado, In_ISS, In_ConvenioMunicipio
        QTest::addColumn<QString>("months");     // months marked: "", "icms", "iss" or both
        QTest::addColumn<QString>("code");
        // An empty code means no 04A code at all. Rows with the same indicators differ only in
        // which taxes are marked in April.
        QTest::newRow("no ICMS, agreement with the municipality, no ISS month") << "0011"
                                                                                << ""
                                                                                << "000930";
        // Marking ISS months under the municipality agreement removes the 000930 of the row above.
        QTest::newRow("no ICMS, agreement with the municipality, ISS months") << "0011"
                                                                              << "iss"
                                                                              << "";
        QTest::newRow("no ICMS, ISS without agreement") << "0010"
                                                        << ""
                                                        << "";
        QTest::newRow("ICMS, municipality only, no month") << "1011"
                                                           << ""
                                                           << "000915";
        QTest::newRow("ICMS, municipality only, ISS months") << "1011"
                                                             << "iss"
                                                             << "000925";
        QTest::newRow("ICMS, municipality only, ICMS months") << "1011"
                                                              << "icms"
                                                              << "000930";
        QTest::newRow("ICMS, municipality only, both") << "1011"
                                                       << "icms iss"
                                                       << "";
        // The state agreement without ISS and no month marked gives 000920. Marking ICMS months,
        // in the next row, gives nothing.
        QTest::newRow("ICMS, state, no ISS, no month") << "1100"
                                                       << ""
                                                       << "000920";
        QTest::newRow("ICMS, state, no ISS, ICMS months") << "1100"
                                                          << "icms"
                                                          << "";
        QTest::newRow("ICMS, state, ISS, ICMS months") << "1110"
                                                       << "icms"
                                                       << "000950";
        QTest::newRow("ICMS, state, ISS, no month") << "1110"
                                                    << ""
                                                    << "000940";
        QTest::newRow("ICMS, state, ISS, ISS months") << "1110"
                                                      << "iss"
                                                      << "000920";
        QTest::newRow("both agreements, ISS months") << "1111"
                                                     << "iss"
                                                     << "000920";
        // Both agreements with no month marked give 000910. Marking both taxes gives nothing.
        QTest::newRow("both agreements, no month") << "1111"
                                                   << ""
                                                   << "000910";
        QTest::newRow("both agreements, ICMS months") << "1111"
                                                      << "icms"
                                                      << "000930";
        QTest::newRow("both agreements, both") << "1111"
                                               << "icms iss"
                                               << "";
    }
    // After every month is cleared, each tax named sets its flag in April only.
    void contributorIndicators() {
        QFETCH(QString, indicators);
        QFETCH(QString, months);
        QFETCH(QString, code);
        // Each flag becomes a one-character QString, since the columns hold text.
        const auto flag = [&](int i) { return QString(indicators.at(i)); };
        Declaration declaration({{"In_ICMS", flag(0)},
                                 {"In_ConvenioEstado", flag(1)},
                                 {"In_ISS", flag(2)},
                                 {"In_ConvenioMunicipio", flag(3)}});
        declaration.run({NoMonthMarked});
        // SkipEmptyParts makes "" mark nothing, while "icms iss" marks both. toUpper turns "icms"
        // into the column In_ICMS.
        for (const QString& tax : months.split(' ', Qt::SkipEmptyParts))
            declaration.run(
                {QStringLiteral("UPDATE APURACAO_SIMPLES_04A SET In_%1 = '1' WHERE In_Declaracao = ? "
                                "AND In_Mes = 4")
                     .arg(tax.toUpper())});
        declaration.verify();
        // An empty expected code means the sheet must show no code.
        QCOMPARE(declaration.codesOn("04A"), code.isEmpty() ? QStringList{} : QStringList{code});
    }

    void aCodeTheMessageTableLacksIsAWarningSayingSo() {
        // Same two-letter name as "02 name of two letters", which gives 000170.
        Declaration declaration({{"No_Nome_Empresarial", "AB"}});
        // Removing the message's description row leaves the check raising the code with nothing to
        // describe it.
        declaration.session.database().execute("DELETE FROM CB_MENSAGENS WHERE CO_MENSAGEM = '000170'");
        const VerificationOutcome outcome = declaration.verify();
        const QList<PendingIssue> issues = declaration.issues();
        const auto missing = std::find_if(issues.cbegin(), issues.cend(),
                                          [](const PendingIssue& issue) { return issue.code == "000170"; });
        QVERIFY(missing != issues.cend());
        // The stored text is the placeholder followed by the code.
        QCOMPARE(missing->text, QString("*** Falta descrição da mensagem.*** 000170"));
        QCOMPARE(missing->kind, QString("4"));
        // That placeholder issue counts as a warning.
        QCOMPARE(outcome.totals.warnings, 1);
    }

    // A message of a kind that is neither error nor warning is kept but neither counted nor listed.
    void aMessageOfNoListedKindIsNotCounted() {
        // Changing the message's In_Mensagem to '1' gives it a kind outside error and warning.
        Declaration declaration({{"No_Nome_Empresarial", "AB"}});
        declaration.session.database().execute(
            "UPDATE CB_MENSAGENS SET In_Mensagem = '1' WHERE CO_MENSAGEM = '000170'");
        const VerificationOutcome outcome = declaration.verify();
        // readPendingIssues returns nothing for sheet 02, yet the COUNT below finds the row. The
        // list therefore leaves out messages of that kind.
        QCOMPARE(declaration.codesOn("02"), QStringList{});
        // errors stays at 1, which is only sheet 06's 001220, so 000170 is not counted.
        QCOMPARE(outcome.totals.errors, 1); // 001220 of sheet 06
        QCOMPARE(declaration.session.database()
                     .scalar("SELECT COUNT(*) FROM ERRO_PENDENCIA WHERE Nu_Mensagem = '000170'")
                     .toInt(),
                 1);
    }

    // A stale ERRO_PENDENCIA row is inserted before the declaration row is deleted. This shows a
    // run that cannot find the declaration still empties the table.
    void aDeclarationWithoutItsRowGivesNothing() {
        Declaration declaration;
        Database& db = declaration.session.database();
        db.execute("INSERT INTO ERRO_PENDENCIA (Nu_Mensagem, In_Mensagem) VALUES ('000010', '2')");
        db.execute("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {declaration.key});
        const VerificationOutcome outcome = declaration.verify();
        QVERIFY(!outcome.declarationFound);
        QCOMPARE(outcome.listed, 0);
        // The stale '000010' row is gone even though nothing new was listed.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM ERRO_PENDENCIA").toInt(), 0);
    }

    // Monta_Sequencia is called directly with a label, a fixed line, a given line and a sheet.
    void labelsOfTheLines_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("fixedLine");
        QTest::addColumn<int>("givenLine");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no line keeps the label") << "Março" << 0 << 0 << "04A"
                                                 << "Março";
        // A given line is padded to two digits: 7 becomes "Linha 07".
        QTest::newRow("given line of two digits") << "" << 0 << 7 << "06"
                                                  << "Linha 07";
        QTest::newRow("given line with the month") << "Março" << 0 << 5 << "04A"
                                                   << "Linha 05 - Março";
        // A fixed line of 20 is used in place of the given 3.
        QTest::newRow("fixed line wins") << "Maio" << 20 << 3 << "04A"
                                         << "Linha 20 - Maio";
        // Lines wider than two digits keep all their digits: 123 and 1234 are not cut.
        QTest::newRow("three digits") << "" << 0 << 123 << "06"
                                      << "Linha 123";
        QTest::newRow("four digits") << "" << 0 << 1234 << "06"
                                     << "Linha 1234";
        // -5 gives "Linha -0005", with the sign and four digits.
        QTest::newRow("negative") << "" << 0 << -5 << "06"
                                  << "Linha -0005";
        // A fixed line of -1 defers to the given line: 9 becomes "Linha 09".
        QTest::newRow("fixed line -1 takes the given one") << "" << -1 << 9 << "06"
                                                           << "Linha 09";
        // With a fixed line of -1 and a given line of 0, the whole result is empty, and even the
        // label "Abril" is dropped.
        QTest::newRow("fixed line -1 and none given") << "Abril" << -1 << 0 << "06"
                                                      << "";
        // Sheet 10 gets no zero padding: 4 becomes "Linha 4 - Abril".
        QTest::newRow("sheet 10 without zeros") << "Abril" << 0 << 4 << "10"
                                                << "Linha 4 - Abril";
    }
    void labelsOfTheLines() {
        QFETCH(QString, label);
        QFETCH(int, fixedLine);
        QFETCH(int, givenLine);
        QFETCH(QString, sheet);
        QFETCH(QString, expected);
        QCOMPARE(Monta_Sequencia(label, fixedLine, givenLine, sheet), expected);
    }

    // The list reads by sheet, then month, then line, then code, whatever order the checks
    // found them in.
    void theListIsInSheetMonthLineOrder() {
        // The name "AB" gives a sheet-02 issue. In_IPI is marked only in January, so 001660
        // appears for each other month.
        Declaration declaration({{"No_Nome_Empresarial", "AB"}, {"In_IPI", "1"}});
        declaration.run(
            {"UPDATE APURACAO_SIMPLES_04A SET In_IPI = CASE WHEN In_Mes = 1 THEN '1' ELSE '0' END WHERE "
             "In_Declaracao = ?",
             "UPDATE APURACAO_SIMPLES_04A SET Linha_19 = 100, Linha_20 = 120 WHERE In_Declaracao = ? AND "
             "In_Mes = 3",
             "INSERT INTO DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, N, Nu_CPF, No_PF, Va_Percentual_Total) "
             "VALUES (?, 2, '98765432100', 'AB', 50)",
             "INSERT INTO DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, N, Nu_CPF, No_PF, Va_Percentual_Total) "
             "VALUES (?, 1, '', 'Ana Lima', 50)"});
        declaration.verify();
        QStringList order;
        // Each issue becomes "sheet column line code", with "-" where the issue has no column.
        for (const PendingIssue& issue : declaration.issues())
            order.append(issue.sheet + ' ' + (issue.column ? QString::number(*issue.column) : "-") + ' ' +
                         QString::number(issue.line) + ' ' + issue.code);
        // Only the first seven are compared, because more 04A issues for later months follow. "04A
        // 3 19 001090" comes before "04A 3 20 000990", so the line is sorted before the code.
        QCOMPARE(order.mid(0, 7),
                 QStringList({"02 - 0 000170", "04A 2 0 001660", "04A 3 0 001660", "04A 3 19 001090",
                              "04A 3 20 000990", "04A 4 0 001660", "04A 5 0 001660"}));
        // The partner inserted last, N 1, still comes first, because it is sorted by line.
        QCOMPARE(order.mid(order.size() - 2), QStringList({"06 - 1 000485", "06 - 2 000455"}));
    }

    // Verifica_Pendencias takes two callbacks, a caption callback and a value callback, which
    // capture into the locals below.
    void progressMovesThroughTheChecks() {
        Declaration declaration;
        QStringList captions;
        QList<int> values;
        PendingIssueVerifier verifier(declaration.session);
        verifier.Verifica_Pendencias({[&](const QString& caption) { captions.append(caption); },
                                      [&](int value) { values.append(value); }});
        QCOMPARE(captions,
                 QStringList({"Executando cálculos e transportes", "Verificando pendências da declaração"}));
        // The last value is 100, which marks the end of the run.
        QCOMPARE(values.constLast(), 100);
        // lastIndexOf(0) finds where the final phase restarts at zero, so only values from the
        // checks on are compared.
        const qsizetype checksStart = values.lastIndexOf(0);
        const QList<int> duringChecks = values.mid(checksStart);
        // The values must not decrease during the checks. On failure, the message gives the number
        // of values received.
        QVERIFY2(std::is_sorted(duringChecks.cbegin(), duringChecks.cend()),
                 qPrintable(QString::number(values.size())));
        // More than five values are expected, so the checks report several steps rather than
        // jumping from 0 to 100.
        QVERIFY(duringChecks.size() > 5);
    }

    // A store failure at any moment of a run: the run throws, and the list is the previous one or
    // the new one, whole (the write may have been made durable just before the failure); or the
    // run ends, and the list is the new one.
    void aRunCutShortLeavesThePreviousList() {
        // The first run, without failures, gives the expected new list.
        Declaration declaration({{"No_Nome_Empresarial", "AB"}});
        Database& db = declaration.session.database();
        declaration.verify();
        // Each issue is reduced to code, label and text, so the two lists can be compared as plain
        // strings.
        const auto listed = [&] {
            QStringList rows;
            for (const PendingIssue& issue : readPendingIssues(db))
                rows.append(issue.code + issue.label + issue.text);
            return rows;
        };
        const QStringList newList = listed();
        // The previous list is a single row: code 999999, an empty label and the text "anterior".
        // It matches the row inserted before each run.
        const QStringList previousList{"999999" + QString() + "anterior"};

        // One verifier is reused for every run, so a failed run must not spoil the next one.
        PendingIssueVerifier verifier(declaration.session);
        int struck = 0;
        int keptPrevious = 0;
        // The failure point grows by max(1, steps / 8): 1, 2, ..., 8, 9, 10, ... 16, 18. Early
        // steps are tried one by one, and long runs in fewer rounds. The loop ends once a run
        // finishes before the failure strikes.
        for (int steps = 1;; steps += std::max(1, steps / 8)) {
            // Each round restores the previous list, so "kept previous" can be told apart from
            // "rewritten".
            db.execute("DELETE FROM ERRO_PENDENCIA");
            db.execute(
                "INSERT INTO ERRO_PENDENCIA (Nu_Mensagem, In_Mensagem, No_Mensagem, No_Ficha, Co_Linha) "
                "VALUES ('999999', '2', 'anterior', '01', 0)");
            bool threw = false;
            {
                // The interruption is scoped to this block, so it is gone before listed() reads
                // the table.
                test::StoreInterruption interruption(db, steps);
                try {
                    verifier.Verifica_Pendencias();
                } catch (const DatabaseError& error) {
                    threw = true;
                    // Every failure the interruption causes must reach the caller as an
                    // InputOutput DatabaseError.
                    QCOMPARE(error.failureKind(), FailureKind::InputOutput);
                }
                // If the failure never struck, the run must have completed, and the loop stops.
                if (!interruption.struck()) {
                    QVERIFY(!threw);
                    break;
                }
            }
            ++struck;
            const QStringList after = listed();
            // A run that threw may have left either whole list, but never a mix. A run that was
            // struck yet did not throw must leave the new list.
            if (threw)
                QVERIFY2(after == previousList || after == newList, qPrintable(QString::number(steps)));
            else
                QCOMPARE(after, newList);
            keptPrevious += after == previousList ? 1 : 0;
        }
        // At least 21 failure points are tried. More than 10 must leave the previous list, so
        // failures also land before the write.
        QVERIFY(struck > 20);
        QVERIFY(keptPrevious > 10);
        // The uninterrupted last run leaves the new list.
        QCOMPARE(listed(), newList);
    }
};

// The class is declared in this .cpp with Q_OBJECT, so the file moc generates for it is included
// at the end.
VORA_TEST_GUILESS_MAIN(TestPendingIssueVerifier)
#include "tst_PendingIssueVerifier.moc"
