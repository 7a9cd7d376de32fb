/*
 * Lists the golden delivery files that tests compare against. Each entry pairs a file name with
 * DECLARACAO columns, which DeliveryFixture's constructor merges over its registration defaults,
 * and with a function that fills the sheets through the fixture's store. The fill functions in
 * golden each build one kind of declaration: every sheet filled, rectifying, a special situation,
 * accented names, negative amounts, or only R01. goldenPath turns a file name into its path under
 * the source tree.
 */
#pragma once

#include "DeliveryFixture.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace vora::test {

// A declaration kept as a golden delivery file: its DECLARACAO columns and how its sheets are
// filled. Every one holds only what the program itself would let a user store, so that its
// file imports without an error row and gives the same declaration back.
struct GoldenDeclaration {
    // A bare file name; goldenPath gives its full location.
    const char* file;
    // Columns that override the defaults of DeliveryFixture::registration; an empty map keeps all
    // the defaults.
    QVariantMap columns;
    // Writes the sheet rows into the fixture's database after the declaration is opened with the
    // columns above.
    std::function<void(DeliveryFixture&)> fill;
};

namespace golden {

inline void fillEverySheet(DeliveryFixture& d) {
    d.addRepresentative();
    for (int month = 1; month <= 12; ++month) {
        d.setMonthLine("APURACAO_SIMPLES_04A", month, 1, 10000.0 + month);
        d.setMonthLine("APURACAO_SIMPLES_04A", month, 3, 10000.0 + month);
        d.setMonthLine("APURACAO_SIMPLES_04A", month, 19, 300.15 + month);
        d.setMonthLine("APURACAO_SIMPLES_04A", month, 22, 300.15 + month);
        d.setMonthLine("PJ_INFORMACOES_REFIS", month, 1, 500.5);
    }
    // There is no In_Mes condition, so all twelve monthly rows get the same two percentages.
    d.database().execute("UPDATE APURACAO_SIMPLES_04A SET Lin08PercCalc = 0.0525, Lin14PercCalc = 0.054 "
                         "WHERE In_Declaracao = ?",
                         {d.key});
    for (int line = 1; line <= 10; ++line)
        d.setYearlyLine(line, 1000.25 * line);
    d.setYearlyLine(11, "5");
    d.setYearlyLine(12, "7");
    d.insertRow("PJ_BENS_EXTERIOR", {{"Nu_Ordem", 1},
                                     {"Co_Tipo_Bem", "0101"},
                                     {"No_Tipo_Bem", "Terreno"},
                                     {"Co_Pais", "249"},
                                     {"No_PAIS", "Estados Unidos"},
                                     {"No_Descricao", "APARTAMENTO EM MIAMI"},
                                     {"Va_AnoAnterior", 150000.0},
                                     {"Va_AnoCalendario", 155000.5}});
    // The row numbered 2 is inserted before row 1, so the stored order differs from the N order.
    d.insertRow("DIRIGENTES_SOCIOS_TITULAR", {{"N", 2},
                                              {"Nu_CPF", "11144477735"},
                                              {"No_PF", "BRUNO SOUZA"},
                                              {"Va_Percentual_Total", 40.0},
                                              {"Va_Lucro", 8000.0},
                                              {"Va_Rendimentos", 1200.0},
                                              {"Va_IR_Retido_Fonte", 0.0}});
    // Va_Rendimentos and Va_IR_Retido_Fonte are not given for this row.
    d.insertRow("DIRIGENTES_SOCIOS_TITULAR", {{"N", 1},
                                              {"Nu_CPF", "98765432100"},
                                              {"No_PF", "ANA LIMA"},
                                              {"Va_Percentual_Total", 60.0},
                                              {"Va_Lucro", 12000.0}});
    d.insertRow("COMPENSACOES", {{"N", 1},
                                 {"In_Mes", "03"},
                                 {"Va_Compensado_Debito", 150.0},
                                 {"In_Tipo_Processo", "1"},
                                 {"Nu_Processo", "10880123456200474"},
                                 {"In_Medida_Judicial", "0"}});
    d.insertRow("EXIGIBILIDADE_SUSPENSA", {{"N", 1},
                                           {"In_Mes", "05"},
                                           {"Va_Suspenso_Debito", 75.5},
                                           {"In_Motivo_Suspensao", "1"},
                                           {"In_Tipo_Suspensao", true},
                                           {"Nu_Processo", "200461000012345"},
                                           {"Nu_Vara", "3"},
                                           {"No_Municipio", "SAO PAULO"},
                                           {"Co_UF", "SP"}});
}

// Fills only February of sheet 04B, the sheet used with the raised percentages set in the
// rectifying entry's columns.
inline void fillRectifying(DeliveryFixture& d) {
    d.addRepresentative();
    d.setMonthLine("APURACAO_SIMPLES_04B", 2, 1, 20000.0);
    d.setMonthLine("APURACAO_SIMPLES_04B", 2, 3, 20000.0);
    d.setMonthLine("APURACAO_SIMPLES_04B", 2, 37, 1080.0);
    d.setMonthLine("APURACAO_SIMPLES_04B", 2, 40, 1080.0);
    // As with 04A above, every month's row gets the percentage, not only February's.
    d.database().execute("UPDATE APURACAO_SIMPLES_04B SET Lin07PercCalc = 0.054 WHERE In_Declaracao = ?",
                         {d.key});
}

inline void fillEvent(DeliveryFixture& d) {
    d.addRepresentative();
    // Only June is filled, the last month of the period the special-situation entry declares.
    d.setMonthLine("APURACAO_SIMPLES_04A", 6, 3, 4321.09);
}

inline void fillAccents(DeliveryFixture& d) {
    // Accented letters in names must pass through the single-byte code page and come back
    // unchanged.
    d.addRepresentative(QStringLiteral("José Conceição Müller"));
    d.insertRow("DIRIGENTES_SOCIOS_TITULAR", {{"N", 1},
                                              {"Nu_CPF", "98765432100"},
                                              {"No_PF", QStringLiteral("Inês Ávila Gonçalves")},
                                              {"Va_Percentual_Total", 100.0}});
}

// The amounts a user may type negative: the cash balances of sheet 07.
inline void fillNegatives(DeliveryFixture& d) {
    d.addRepresentative();
    d.setYearlyLine(3, -1234.56);
    d.setYearlyLine(4, -0.01);
    // A large positive amount is kept beside the negative balances.
    d.setMonthLine("APURACAO_SIMPLES_04A", 1, 3, 99999999999.99);
    d.insertRow("DIRIGENTES_SOCIOS_TITULAR",
                {{"N", 1}, {"Nu_CPF", "98765432100"}, {"No_PF", "ANA LIMA"}, {"Va_Percentual_Total", 100.0}});
}

// Only R01: a declaration with nothing but what that record carries.
inline void keepOnlyTheFirstSheet(DeliveryFixture& d) {
    // Wraps the member function so it fits the fill slot of a GoldenDeclaration.
    d.keepOnlyTheFirstSheet();
}

} // namespace golden

inline const QList<GoldenDeclaration>& goldenDeclarations() {
    // Built once on the first call and shared by every later call.
    static const QList<GoldenDeclaration> declarations{
        {"minimal.DEC", DeliveryFixture::withoutRegistration(), golden::keepOnlyTheFirstSheet},
        {"every-sheet.DEC",
         {{"In_AtivosExterior", "1"}, {"In_Refis", "1"}, {"In_IPI", "1"}, {"In_ICMS", "1"}},
         golden::fillEverySheet},
        {"rectifying.DEC",
         {{"In_Retificadora", "1"},
          {"Nu_ReciboRetificadora", "123456789001"},
          {"In_PercentuaisMajorados", "1"}},
         golden::fillRectifying},
        {"special-situation.DEC",
         {{"In_SituacaoDeclaracao", "1"},
          {"Da_AnoCalendario", "1"},
          {"In_Evento", "1"},
          {"Da_Evento", "30062005"},
          {"Da_PeriodoFinal", "3006"},
          {"In_MesesPeriodo", "111111000000"},
          {"Nu_MesesPeriodo", 6},
          {"Nu_UltMesPeriodo", 6}},
         golden::fillEvent},
        {"accented-names.DEC",
         {{"No_Nome_Empresarial", QStringLiteral("Razão São João Ltda")},
          {"No_Logradouro", QStringLiteral("Praça da Conceição")},
          {"No_Bairro", QStringLiteral("Jardim Éden")}},
         golden::fillAccents},
        {"negative-amounts.DEC", {}, golden::fillNegatives},
    };
    return declarations;
}

inline QString goldenPath(const QString& file) {
    // VORA_SOURCE_DIR must be a string literal for this concatenation, so golden files are read
    // from the source tree.
    return QStringLiteral(VORA_SOURCE_DIR "/tests/delivery/golden/") + file;
}

} // namespace vora::test
