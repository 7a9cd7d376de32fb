/*
 * Builds a fully filled declaration for tests: completeProfile gives the flags and limits used to
 * open it, and CompleteDeclaration fills it on one Session. The filler runs the registration,
 * responsible, list-sheet, 04A and sheet 10 steps in a fixed order, and fill stops at the first
 * step that returns a non-empty string. Each step returns what refused a value: a column name, a
 * sheet code or a short description. Only when every step succeeds does a final CalculationDriver
 * recompute the whole declaration. The Session is held by reference, so it must outlive the
 * filler.
 */
#pragma once

#include "../sheets/ListSheetFixture.h"
#include "OpenedDeclaration.h"
#include "calc/CalculationDriver.h"
#include "calc/SimplesComputation.h"
#include "sheets/ListSheets.h"
#include "sheets/RegistrationSheet.h"
#include "sheets/RepresentativeSheet.h"

namespace vora::test {

// The profile of a complete declaration: a microempresa of the whole calendar year, contributor
// of IPI, with assets abroad and in the Refis.
inline QVariantMap completeProfile() {
    // The flags are strings and the limits are integers, so the map mixes QVariant types; the
    // tests hand it to OpenedDeclaration to open the declaration.
    return {{"Da_Evento", "00000000"},
            {"In_Enquadramento", "1"},
            {"In_IPI", "1"},
            {"In_ICMS", "0"},
            {"In_ISS", "0"},
            {"In_ConvenioEstado", "0"},
            {"In_ConvenioMunicipio", "0"},
            {"In_AtivosExterior", "1"},
            {"In_Refis", "1"},
            {"In_PercentuaisMajorados", "0"},
            {"In_FormaTributacao", "1"},
            {"Va_LimiteME", 120000},
            {"Va_LimiteEPP", 1200000},
            {"Va_LimiteConvenio", 0}};
}

// Fills the open declaration of a session as a careful user does, through the sheets' own
// editors and the calculation driver, then computes and saves every grid sheet: registration
// data, representative and accountant, twelve months of revenue with their IPI indicators, a
// compensation of May and a suspended debt of April carried to sheet 04A, an asset abroad, the
// sole partner, and twelve months of Refis information. Gives what refused a value, or
// nothing when everything was taken.
class CompleteDeclaration {
public:
    // Only the reference is kept; nothing is read from the session until fill runs.
    explicit CompleteDeclaration(Session& session)
        : session_(session) {}

    QString fill() {
        // The steps run through pointers to members in this order, with the grid sheets 04A and 10
        // last, and no later step runs after one returns a non-empty string.
        for (const auto& step : {&CompleteDeclaration::fillRegistration,
                                 &CompleteDeclaration::fillResponsibles, &CompleteDeclaration::fillListSheets,
                                 &CompleteDeclaration::fillSimples, &CompleteDeclaration::fillRefis}) {
            if (const QString refused = (this->*step)(); !refused.isEmpty())
                return refused;
        }
        CalculationDriver driver(session_);
        // A fresh driver is made here because each grid step used and dropped its own; a false
        // result from RecomputeDeclaration(true) is reported as "recomputation".
        return driver.RecomputeDeclaration(true) ? QString() : QStringLiteral("recomputation");
    }

private:
    // Enters the pairs in their given order and stops at the first value the sheet does not
    // accept, returning that column without calling save; the sheet is saved only when all values
    // are taken. Any sheet type works if enterValue gives something with an accepted member and
    // the type has a save method.
    template <typename Sheet>
    static QString enter(Sheet& sheet, const QList<QPair<QString, QString>>& values) {
        for (const auto& [column, value] : values) {
            if (!sheet.enterValue(column, value).accepted)
                return column;
        }
        sheet.save();
        return {};
    }

    QString fillRegistration() {
        RegistrationSheet sheet(session_.database(), session_.declaration().current());
        // The sheet is loaded from the database before editing, so the entered values start from
        // the stored row of the current declaration.
        sheet.load();
        return enter(sheet, {{"No_Nome_Empresarial", "ALFA COMERCIO DE ALIMENTOS LTDA"},
                             {"Co_Natureza_Juridica", "2062"},
                             {"Co_Atividade_Economica", "0111200"},
                             {"No_Logradouro", "RUA DAS FLORES"},
                             {"Nu_Numero", "100"},
                             {"No_Bairro", "CENTRO"},
                             {"Co_UF_Logradouro", "SP"},
                             {"Co_Municipio", "7107"},
                             {"Nu_CEP_UF_Logradouro", "01310100"},
                             {"Nu_DDD_Logradouro", "11"},
                             {"Nu_Telefone", "32145678"},
                             {"No_Email", "contato@alfa.com.br"}});
    }

    QString fillResponsibles() {
        // This sheet is opened by the declaration key alone, and the test fixture inserts its
        // REPRESENTANTE_RESPONSAVEL row before fill runs.
        RepresentativeSheet sheet(session_.database(), session_.declaration().current().key);
        sheet.load();
        return enter(sheet, {{"No_Representante", "ANA LIMA"},
                             {"Nu_CPF_Representante", "98765432100"},
                             {"Nu_DDD_Telefone_Representante", "11"},
                             {"Nu_Telefone_Representante", "32145678"},
                             {"No_Responsavel", "JOSE DA SILVA"},
                             {"Nu_CPF_Responsavel", "12345678909"},
                             {"Nu_CRC_Responsavel", "SP123456"},
                             {"Co_UF_CRC_Responsavel", "SP"},
                             {"Nu_DDD_Telefone_Responsavel", "11"},
                             {"Nu_Telefone_Responsavel", "33334444"},
                             {"No_Email_Responsavel", "jose@contabil.com.br"}});
    }

    // Adds one row to each of the list sheets 05, 06, 08 and 09 from "column=value" strings,
    // returning the code of the first sheet that could not be made or did not take its row.
    QString fillListSheets() {
        const int key = session_.declaration().current().key;
        const std::optional<ListSheetContext> context = ListSheetContext::load(session_.database(), key);
        // The trimmed CNPJ feeds tarvoNumber so that the sheet 08 process number is bound to this
        // declarant; type 3 is the type that Critica_Processo_Tipo checks as a Tarvo number.
        const QString cnpj = session_.declaration().current().cnpj.trimmed();
        // Amounts use dot thousands and comma decimals as the editors take them. The 50,00 of May
        // on sheet 08 and the 30,00 of April on sheet 09 are the amounts fillSimples types as
        // items 20 and 21 of sheet 04A, and the sheet 09 number is a 15-digit form that
        // Critica_Processo accepts.
        const QList<QPair<QString, QStringList>> rows{
            {"05",
             {"Co_Tipo_Bem=0101", "Co_Pais=607", "No_Descricao=Apartamento em Lisboa",
              "Va_AnoAnterior=20.000,00", "Va_AnoCalendario=25.000,00"}},
            {"06",
             {"Nu_CPF=98765432100", "No_PF=Ana Lima", "Va_Percentual_Total=100", "Va_Lucro=1.000,00",
              "Va_Rendimentos=2.000,00"}},
            {"08",
             {"In_Mes=05", "Va_Compensado_Debito=50,00", "In_Tipo_Processo=3",
              "Nu_Processo=" + tarvoNumber(cnpj, "05", "04")}},
            {"09",
             {"In_Mes=04", "Va_Suspenso_Debito=30,00", "In_Motivo_Suspensao=5",
              "Nu_Processo=000100000010404"}},
        };
        for (const auto& [sheetCode, fields] : rows) {
            // A null editor, for a code createListSheet cannot build, is reported the same way as
            // a refused row.
            std::unique_ptr<ListSheetEditor> sheet =
                createListSheet(sheetCode, session_.database(), *context);
            if (!sheet || !addRow(*sheet, fields))
                return sheetCode;
        }
        return {};
    }

    // A value typed into a grid cell as the window takes it.
    static bool type(CalculationDriver& driver, int item, int month, const QString& text) {
        // A negative row means the item is not on the grid, and a column of 0 is taken as no
        // column for that month; either makes the typing fail before the grid is touched.
        const int row = driver.rowOfItem(item);
        const int column = driver.grid().periods().columnOfPeriod(month);
        if (row < 0 || column == 0)
            return false;
        // The old cell text and the new one go through the same acceptance the window uses, which
        // may cancel the entry or give back a reformatted text; only that returned text is
        // written.
        const CalculationDriver::EditOutcome outcome =
            driver.AcceptEditedCell(row, column, driver.grid().text(row, column), text);
        if (outcome.cancel)
            return false;
        driver.grid().setText(row, column, outcome.text);
        // The following columns are recomputed after each cell, so later months see the new value
        // before the next one is typed.
        driver.RecomputeFollowingColumns(row, column);
        return true;
    }

    // Types 5.000,00 as item 3 of every month of 04A, refreshes that month's indicators and then
    // turns its IPI indicator on, matching In_IPI of the profile. The May compensation and April
    // suspension follow as items 20 and 21, and the sheet is saved.
    QString fillSimples() {
        CalculationDriver driver(session_);
        if (!driver.ShowGridSheet("04A"))
            return "04A";
        for (int month = 1; month <= 12; ++month) {
            if (!type(driver, 3, month, "5.000,00"))
                return QStringLiteral("04A revenue of %1").arg(month);
            const int column = driver.grid().periods().columnOfPeriod(month);
            driver.simples().RefreshMonthIndicators("04A", month, column, true);
            driver.simples().changeIndicator("04A", month, column, SimplesMonthState::Indicator::Ipi, true);
        }
        if (!type(driver, 20, 5, "50,00") || !type(driver, 21, 4, "30,00"))
            return "04A debts";
        // Any save result other than Saved counts as a refusal.
        return driver.SaveSheetValues("04A") == CalculationDriver::SaveResult::Saved ? QString() : "04A save";
    }

    // Types 1.000,00 as item 3 of all twelve months of sheet 10 and saves it, through a driver
    // separate from the one used for 04A.
    QString fillRefis() {
        CalculationDriver driver(session_);
        if (!driver.ShowGridSheet("10"))
            return "10";
        for (int month = 1; month <= 12; ++month) {
            if (!type(driver, 3, month, "1.000,00"))
                return QStringLiteral("10 of %1").arg(month);
        }
        return driver.SaveSheetValues("10") == CalculationDriver::SaveResult::Saved ? QString() : "10 save";
    }

    Session& session_;
};

} // namespace vora::test
