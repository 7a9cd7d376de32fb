#pragma once

#include "store/FixedText.h"

#include <QtGlobal>

class QSqlRecord;
class QVariant;

namespace vora {

class Database;

// The in-memory record of the open declaration, loaded from its DECLARACAO row. Text fields
// have fixed widths (padded with spaces, cut when longer); a key of 0 means that no
// declaration is open. Money fields are exact amounts in ten-thousandths (four decimals).
struct DeclarationContext {
    qint32 key = 0;                            // In_Declaracao
    FixedText<14> cnpj;                        // Nu_CNPJ
    FixedText<1> situation;                    // In_SituacaoDeclaracao
    FixedText<1> event;                        // In_Evento
    FixedText<8> eventDate;                    // Da_Evento, ddmmyyyy
    FixedText<1> rectifying = "0";             // In_Retificadora
    FixedText<12> rectifiedReceipt;            // Nu_ReciboRetificadora
    FixedText<4> periodStart;                  // Da_PeriodoInicial, ddmm
    FixedText<4> periodEnd;                    // Da_PeriodoFinal, ddmm
    qint32 monthsInPeriod = 0;                 // Nu_MesesPeriodo
    FixedText<12> monthFlags = "000000000000"; // In_MesesPeriodo, January to December
    qint16 firstMonth = 0;                     // Nu_PriMesPeriodo
    qint16 lastMonth = 0;                      // Nu_UltMesPeriodo
    FixedText<1> taxationForm;                 // In_FormaTributacao
    FixedText<1> sizeClassification = "0";     // In_Enquadramento
    FixedText<1> exclusion = "0";              // In_ExclusaoSimples
    FixedText<4> exclusionDate;                // Da_ExclusaoSimples, ddmm
    FixedText<1> foreignAssets = "0";          // In_AtivosExterior
    FixedText<1> refis = "0";                  // In_Refis
    FixedText<1> paes = "0";                   // In_Paes
    FixedText<1> majoratedPercentages = "0";   // In_PercentuaisMajorados
    FixedText<1> ipi = "0";                    // In_IPI
    FixedText<1> icms = "0";                   // In_ICMS
    FixedText<1> stateAgreement = "0";         // In_ConvenioEstado
    FixedText<2> stateAgreementStartMonth;     // Da_MesInicioConvenioEstado
    FixedText<1> stateAgreementLimit;          // In_LimiteConvenioEstado
    FixedText<1> iss = "0";                    // In_ISS
    FixedText<1> municipalAgreement = "0";     // In_ConvenioMunicipio
    FixedText<2> municipalAgreementStartMonth; // Da_MesInicioConvenioMunicipio
    FixedText<1> municipalAgreementLimit;      // In_LimiteConvenioMunicipio
    FixedText<115> companyName;                // No_Nome_Empresarial
    FixedText<4> legalNatureCode;              // Co_Natureza_Juridica
    FixedText<70> legalNatureDescription;      // set by the registration sheet, not loaded
    FixedText<7> activityCode;                 // Co_Atividade_Economica
    FixedText<195> activityDescription;        // set by the registration sheet, not loaded
    FixedText<2> addressUf;                    // Co_UF_Logradouro, upper-cased
    qint64 meLimit = 0;                        // Va_LimiteME, ten-thousandths
    qint64 eppLimit = 0;                       // Va_LimiteEPP, ten-thousandths
    qint64 agreementLimit = 0;                 // Va_LimiteConvenio, ten-thousandths

    bool operator==(const DeclarationContext&) const = default;

    bool isOpen() const { return key != 0; }
    // Month number (1 to 12) of the period's first and last day; 0 when blank.
    int periodStartMonth() const;
    int periodEndMonth() const;
    // Whether month m (1 to 12) is flagged as inside the period.
    bool isMonthInPeriod(int month) const;

    // Every field takes its cleared value.
    void clear();
    // Sets every loaded field from the columns of a DECLARACAO row; a null or missing column
    // gives a blank text or 0. The two descriptions keep their values.
    void loadFrom(const QSqlRecord& row);
    // Loads the DECLARACAO row of a key. Returns false, leaving the record as it was, when
    // there is no such row. Rebuilding the sheet list is the caller's task.
    bool loadByKey(const Database& database, int declarationKey);

    // An exact money value from a column, in ten-thousandths; null or unreadable gives 0.
    static qint64 tenThousandthsFrom(const QVariant& value);
};

} // namespace vora
