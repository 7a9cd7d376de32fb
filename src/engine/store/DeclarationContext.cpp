#include "store/DeclarationContext.h"

#include "store/Database.h"

#include <QSqlRecord>
#include <QVariant>

namespace vora {

namespace {

QString textOf(const QSqlRecord& row, const char* column) {
    const QVariant value = row.value(QLatin1String(column));
    return value.isNull() ? QString() : value.toString();
}

int integerOf(const QSqlRecord& row, const char* column) {
    const QVariant value = row.value(QLatin1String(column));
    return value.isNull() ? 0 : value.toInt();
}

// The month part (characters 3 and 4) of a ddmm date; 0 when it holds no number.
int monthOfDayMonth(const QString& dayMonth) {
    return dayMonth.mid(2, 2).trimmed().toInt();
}

} // namespace

int DeclarationContext::periodStartMonth() const {
    return monthOfDayMonth(periodStart.text());
}

int DeclarationContext::periodEndMonth() const {
    return monthOfDayMonth(periodEnd.text());
}

bool DeclarationContext::isMonthInPeriod(int month) const {
    return month >= 1 && month <= 12 && monthFlags.text().at(month - 1) == QLatin1Char('1');
}

void DeclarationContext::clear() {
    *this = DeclarationContext();
}

void DeclarationContext::loadFrom(const QSqlRecord& row) {
    key = integerOf(row, "In_Declaracao");
    cnpj = textOf(row, "Nu_CNPJ");
    situation = textOf(row, "In_SituacaoDeclaracao");
    event = textOf(row, "In_Evento");
    eventDate = textOf(row, "Da_Evento");
    rectifying = textOf(row, "In_Retificadora");
    rectifiedReceipt = textOf(row, "Nu_ReciboRetificadora");
    periodStart = textOf(row, "Da_PeriodoInicial");
    periodEnd = textOf(row, "Da_PeriodoFinal");
    monthsInPeriod = integerOf(row, "Nu_MesesPeriodo");
    monthFlags = textOf(row, "In_MesesPeriodo");
    firstMonth = qint16(integerOf(row, "Nu_PriMesPeriodo"));
    lastMonth = qint16(integerOf(row, "Nu_UltMesPeriodo"));
    taxationForm = textOf(row, "In_FormaTributacao");
    sizeClassification = textOf(row, "In_Enquadramento");
    exclusion = textOf(row, "In_ExclusaoSimples");
    exclusionDate = textOf(row, "Da_ExclusaoSimples");
    foreignAssets = textOf(row, "In_AtivosExterior");
    refis = textOf(row, "In_Refis");
    paes = textOf(row, "In_Paes");
    majoratedPercentages = textOf(row, "In_PercentuaisMajorados");
    ipi = textOf(row, "In_IPI");
    icms = textOf(row, "In_ICMS");
    stateAgreement = textOf(row, "In_ConvenioEstado");
    stateAgreementStartMonth = textOf(row, "Da_MesInicioConvenioEstado");
    stateAgreementLimit = textOf(row, "In_LimiteConvenioEstado");
    iss = textOf(row, "In_ISS");
    municipalAgreement = textOf(row, "In_ConvenioMunicipio");
    municipalAgreementStartMonth = textOf(row, "Da_MesInicioConvenioMunicipio");
    municipalAgreementLimit = textOf(row, "In_LimiteConvenioMunicipio");
    companyName = textOf(row, "No_Nome_Empresarial");
    legalNatureCode = textOf(row, "Co_Natureza_Juridica");
    activityCode = textOf(row, "Co_Atividade_Economica");
    addressUf = textOf(row, "Co_UF_Logradouro").toUpper();
    meLimit = tenThousandthsFrom(row.value(QLatin1String("Va_LimiteME")));
    eppLimit = tenThousandthsFrom(row.value(QLatin1String("Va_LimiteEPP")));
    agreementLimit = tenThousandthsFrom(row.value(QLatin1String("Va_LimiteConvenio")));
}

bool DeclarationContext::loadByKey(const Database& database, int declarationKey) {
    QSqlQuery query =
        database.query(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), {declarationKey});
    if (!nextRow(query))
        return false;
    loadFrom(query.record());
    return true;
}

qint64 DeclarationContext::tenThousandthsFrom(const QVariant& value) {
    if (value.isNull())
        return 0;
    bool readable = false;
    const double number = value.toDouble(&readable);
    if (!readable)
        return 0;
    // The shortest exact route from the stored binary value to four decimals is its decimal
    // text: formatting rounds once, and the digits are then read as an integer.
    QString digits = QString::number(number, 'f', 4);
    digits.remove(QLatin1Char('.'));
    return digits.toLongLong();
}

} // namespace vora
