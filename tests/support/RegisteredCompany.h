#pragma once

#include <QVariantMap>

namespace vora::test {

// The DECLARACAO columns of a microempresa of the whole calendar year whose registration data
// are all in order, with no state or municipal tax, assets abroad or Refis: a declaration built
// on it shows only the issues its own changes bring.
inline QVariantMap registeredCompany() {
    return {{"No_Nome_Empresarial", "ALFA COMERCIO LTDA"},
            {"Da_Evento", "00000000"},
            {"In_Enquadramento", "1"},
            {"In_FormaTributacao", "1"},
            {"Va_LimiteME", 120000},
            {"Va_LimiteEPP", 1200000},
            {"Va_LimiteConvenio", 0},
            {"In_IPI", "0"},
            {"In_ICMS", "0"},
            {"In_ISS", "0"},
            {"In_ConvenioEstado", "0"},
            {"In_ConvenioMunicipio", "0"},
            {"In_LimiteConvenioEstado", "0"},
            {"In_LimiteConvenioMunicipio", "0"},
            {"In_AtivosExterior", "0"},
            {"In_Refis", "0"},
            {"In_PercentuaisMajorados", "0"},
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
            {"No_Email", "contato@alfa.com.br"}};
}

} // namespace vora::test
