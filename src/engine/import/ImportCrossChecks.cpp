// The cross checks of a sheet row taken from an import file.

#include "calc/Amount.h"
#include "import/ImportChecks.h"
#include "import/ImportIssueRecorder.h"
#include "import/ReferenceCodes.h"
#include "shell/TextRoutines.h"
#include "store/Indicator.h"
#include "store/SheetRows.h"
#include "verify/FieldChecks.h"

namespace vora {

namespace {

// The column under which a checked process number is written back into the row's values.
const QString kProcessNumber = QStringLiteral("Nu_Processo");

// A missing column gives an empty text, so an absent field is treated like a blank one.
QString textOf(const QVariantMap& values, const char* column) {
    return values.value(QLatin1String(column)).toString().trimmed();
}

// A value that Amount::fromVariant cannot read counts as non-zero, so it fails the zero checks.
bool isZero(const QVariant& value) {
    const std::optional<Amount> amount = Amount::fromVariant(value);
    return amount && amount->isZero();
}

QString lineColumn(int line) {
    return QStringLiteral("Linha_%1").arg(line, 2, 10, QLatin1Char('0'));
}

// The fields of a court: judicial measure's court number, municipality and UF.
struct CourtField {
    const char* column;
    int field;
};
// The court fields shared by the 08 and 09 checks, each with the field number that its error rows
// carry.
constexpr CourtField kCourtFields[] = {{"Nu_Vara", 11}, {"No_Municipio", 12}, {"Co_UF", 13}};

// An administrative process number: 15 to 17 digits.
bool hasProcessNumberForm(const QString& number) {
    // This checks form only, e.g. 16 characters that Tipo_Conteudo reports as kind 1 pass. The
    // number itself is judged by Critica_Processo_Tipo or Critica_Processo.
    return number.size() >= 15 && number.size() <= 17 && Tipo_Conteudo(number) == 1;
}

bool isFreeText(const QString& number) {
    // Passes when there are no spaces and Tipo_Conteudo reports a content kind from 1 to 3.
    const int kind = Tipo_Conteudo(number);
    return !number.contains(QLatin1Char(' ')) && kind >= 1 && kind <= 3;
}

// A 17-digit process number that begins with "00" is kept in its 15-digit form.
QString shortFormOf(const QString& number) {
    // For example, "00123456789012345" is stored as "123456789012345"; a number of any other
    // length or start is kept whole.
    return number.size() == 17 && number.startsWith(QLatin1String("00")) ? number.mid(2) : number;
}

} // namespace

bool ImportChecks::Criticas_Cruzadas(const ImportRecordPlace& place, int month, QVariantMap& values) {
    // Dispatch by sheet. Sheet 01, and any sheet not listed, has no cross checks and passes.
    const QString& sheet = place.sheet;
    if (sheet == QLatin1String("02"))
        return checkRegistration(place, values);
    if (sheet == QLatin1String("03"))
        return checkRepresentative(place, values);
    if (sheet == QLatin1String("04A") || sheet == QLatin1String("04B")) {
        // Both checks run before the results are combined, so each one writes its rows even when
        // the other fails.
        const bool indicators = checkMonthlyIndicators(place, month, values);
        return checkZeroAmounts(place, values) && indicators;
    }
    if (sheet == QLatin1String("05"))
        return checkForeignAsset(place, values);
    if (sheet == QLatin1String("06"))
        return checkPartner(place, values);
    if (sheet == QLatin1String("07"))
        return checkYearlyData(place, values);
    if (sheet == QLatin1String("08"))
        return checkCompensation(place, month, values);
    if (sheet == QLatin1String("09"))
        return checkSuspension(place, values);
    return true;
}

bool ImportChecks::checkRegistration(const ImportRecordPlace& place, const QVariantMap& values) {
    const QString municipality = textOf(values, "Co_Municipio");
    const QString uf = textOf(values, "Co_UF_Logradouro").toUpper();
    // Municipality and UF are checked against each other only when both are given; a missing one
    // is left to the domain checks.
    if (!municipality.isEmpty() && !uf.isEmpty() && !codes_.isMunicipalityOf(municipality, uf)) {
        reject(place, 14, "900170");
        return false;
    }
    return true;
}

bool ImportChecks::checkRepresentative(const ImportRecordPlace& place, const QVariantMap& values) {
    const bool crcGiven = !textOf(values, "Nu_CRC_Responsavel").isEmpty();
    const bool crcUfGiven = !textOf(values, "Co_UF_CRC_Responsavel").isEmpty();
    if (crcUfGiven && !crcGiven)
        reject(place, 16, "900003");
    if (crcGiven && !crcUfGiven)
        reject(place, 17, "900004");
    // Valid when the CRC number and its UF are both given or both blank; a lone one writes a row
    // against the field that is missing.
    return crcGiven == crcUfGiven;
}

// The month's contributor indicators against the declaration's: a month may be an ICMS or ISS
// contributor only under a convênio in force from its first month on.
bool ImportChecks::checkMonthlyIndicators(const ImportRecordPlace& place, int month,
                                          const QVariantMap& values) {
    const int rowsBefore = issues_.count();
    const DeclarationContext& d = declaration_;
    // isExactlyOn and the comparison with "0" are separate tests, so a value that is neither
    // leaves both flags false and skips the branches that need them.
    const bool icms = isExactlyOn(d.icms.text());
    const bool iss = isExactlyOn(d.iss.text());
    const bool icmsOff = d.icms == "0";
    const bool issOff = d.iss == "0";
    const bool stateAgreement = isExactlyOn(d.stateAgreement.text());
    const bool municipalAgreement = isExactlyOn(d.municipalAgreement.text());
    // The first month from which either convênio applies, worked out from both agreements and
    // their start months.
    const int firstAgreementMonth =
        SheetRows::FirstAgreementMonth(d.stateAgreement.text(), d.stateAgreementStartMonth.text(),
                                       d.municipalAgreement.text(), d.municipalAgreementStartMonth.text());
    const bool eitherAgreementInForce =
        (stateAgreement || municipalAgreement) && month >= firstAgreementMonth;

    if (isExactlyOn(textOf(values, "In_IPI")) && d.ipi == "0")
        reject(place, 7, "900150");
    // Suppose ICMS and ISS are both on and FirstAgreementMonth gives 4. An ICMS-on row for month 3
    // then writes 900155, and one for month 4 passes.
    if (isExactlyOn(textOf(values, "In_ICMS"))) {
        if (icmsOff)
            reject(place, 8, "900150");
        else if (icms && iss && !eitherAgreementInForce)
            reject(place, 8, "900155");
        else if (icms && issOff && (!stateAgreement || month < d.stateAgreementStartMonth.trimmed().toInt()))
            reject(place, 8, "900155");
    }
    if (isExactlyOn(textOf(values, "In_ISS"))) {
        if (icms && issOff)
            reject(place, 9, "900150");
        else if (icms && iss && !eitherAgreementInForce)
            reject(place, 9, "900165");
        else if (icmsOff && issOff)
            reject(place, 9, "900150");
        else if (icmsOff && iss &&
                 (!municipalAgreement || month < d.municipalAgreementStartMonth.trimmed().toInt()))
            reject(place, 9, "900165");
    }
    return issues_.count() == rowsBefore;
}

// Amount lines that the declaration's profile leaves out must be zero. A line's field is its
// number plus 9 on both Simples sheets.
bool ImportChecks::checkZeroAmounts(const ImportRecordPlace& place, const QVariantMap& values) {
    const DeclarationContext& d = declaration_;
    const bool smallCompany = d.sizeClassification == "2";
    // Inclusive line ranges whose amounts must be zero for this declaration.
    QList<std::pair<int, int>> zeroLines; // first and last line
    if (place.sheet == QLatin1String("04A")) {
        if (smallCompany)
            zeroLines.append({7, 9});
        if (d.stateAgreementLimit == "0" && d.municipalAgreementLimit == "0")
            zeroLines.append({10, 12});
    } else {
        if (smallCompany)
            zeroLines.append({5, 12});
        if (d.stateAgreement == "0" && d.municipalAgreement == "0")
            zeroLines.append({13, 20});
    }
    bool allZero = true;
    // Each non-zero line writes its own row at field line + 9, e.g. a non-zero Linha_13 writes at
    // field 22.
    for (const auto& [first, last] : zeroLines) {
        for (int line = first; line <= last; ++line) {
            if (!isZero(values.value(lineColumn(line)))) {
                reject(place, line + 9, "900235");
                allZero = false;
            }
        }
    }
    return allZero;
}

bool ImportChecks::checkForeignAsset(const ImportRecordPlace& place, const QVariantMap& values) {
    // A row with country code "105" is refused at field 8.
    if (textOf(values, "Co_Pais") == QLatin1String("105")) {
        reject(place, 8, "900120");
        return false;
    }
    return true;
}

bool ImportChecks::checkPartner(const ImportRecordPlace& place, const QVariantMap& values) {
    // partnerCpfs_ holds trimmed CPFs from partnerStored, and textOf trims as well, so padding
    // cannot hide a duplicate. The current row is compared only with rows already stored.
    if (partnerCpfs_.contains(textOf(values, "Nu_CPF"))) {
        reject(place, 7, "900055");
        return false;
    }
    return true;
}

bool ImportChecks::checkYearlyData(const ImportRecordPlace& place, const QVariantMap& values) {
    if (declaration_.foreignAssets == "0" && !isZero(values.value(lineColumn(9)))) {
        reject(place, 15, "900235");
        return false;
    }
    return true;
}

bool ImportChecks::checkCompensation(const ImportRecordPlace& place, int month, QVariantMap& values) {
    const int rowsBefore = issues_.count();
    const QString type = textOf(values, "In_Tipo_Processo");
    QString number = textOf(values, "Nu_Processo");
    const bool judicial = type == QLatin1String("2");
    // Types 1 to 3 need a process number. A number made only of spaces counts as empty, because
    // spaces are removed before the test.
    if ((type == QLatin1String("1") || judicial || type == QLatin1String("3")) &&
        Remove_Caractere(number, QLatin1Char(' ')).isEmpty()) {
        reject(place, 9, "900060");
    } else if (type == QLatin1String("1")) {
        // Type 1 needs both the form check and Critica_Processo_Tipo to pass; a valid number is
        // written back trimmed to Nu_Processo.
        if (!hasProcessNumberForm(number) ||
            Critica_Processo_Tipo(number, type, declaration_.cnpj.text()) == -1)
            reject(place, 9, "900230");
        else
            values.insert(kProcessNumber, number);
    } else if (judicial) {
        // Type 2 takes free text of at most 17 characters.
        if (number.size() > 17 || !isFreeText(number))
            reject(place, 9, "900240");
    } else if (type == QLatin1String("3")) {
        // Type 3 needs Critica_Processo_Tipo to return 0. The row's year and month may then not
        // come after those held in the number.
        if (Tipo_Conteudo(number) != 1 ||
            Critica_Processo_Tipo(number, type, declaration_.cnpj.text()) != 0) {
            reject(place, 9, "900210");
        } else {
            // For example, year "2004" and month 7 give 200407. A number with "05" at 12–13 and
            // "04" at 14–15 gives 200405, so the row is rejected.
            const int rowYearMonth =
                (declarationYear() + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'))).toInt();
            const int numberYearMonth =
                (QStringLiteral("20") + number.mid(14, 2) + number.mid(12, 2)).toInt();
            if (rowYearMonth > numberYearMonth)
                reject(place, 9, "900215");
        }
    }

    // A measure is given when it is neither blank nor "0": the program keeps none for other types.
    const QString measure = textOf(values, "In_Medida_Judicial");
    const bool measureGiven = !measure.isEmpty() && measure != QLatin1String("0");
    // Only the judicial type may carry a measure, and the judicial type must carry one.
    if (measureGiven && !judicial)
        reject(place, 10, "900300");
    if (!measureGiven && judicial)
        reject(place, 10, "900330");
    // The judicial type requires each court field and any other type forbids them, with one row
    // per field.
    for (const CourtField& court : kCourtFields) {
        const bool given = !textOf(values, court.column).isEmpty();
        if (given && !judicial)
            reject(place, court.field, "900300");
        if (!given && judicial)
            reject(place, court.field, "900330");
    }
    return issues_.count() == rowsBefore;
}

bool ImportChecks::checkSuspension(const ImportRecordPlace& place, QVariantMap& values) {
    const int rowsBefore = issues_.count();
    const QString motive = textOf(values, "In_Motivo_Suspensao");
    const bool administrativeDeposit = motive == QLatin1String("5");
    const QString number = textOf(values, "Nu_Processo");
    // Motives 2 and 5 need the suspension type flag to be on.
    if ((motive == QLatin1String("2") || administrativeDeposit) && !isExactlyOn(textOf(values, "In_Tipo_Suspensao")))
        reject(place, 9, "900310");
    if (administrativeDeposit) {
        // Motive 5 needs the process-number form and a Critica_Processo result other than 1; a
        // valid number is written back in its short form.
        if (!hasProcessNumberForm(number) || Critica_Processo(number) == 1)
            reject(place, 10, "900230");
        else
            values.insert(kProcessNumber, shortFormOf(number));
    } else if (!isFreeText(number)) {
        reject(place, 10, "900230");
    }
    // Court fields are forbidden for motive 5 and required for every other motive, with one row
    // per field.
    for (const CourtField& court : kCourtFields) {
        const bool given = !textOf(values, court.column).isEmpty();
        if (given && administrativeDeposit)
            reject(place, court.field, "900320");
        if (!given && !administrativeDeposit)
            reject(place, court.field, "900340");
    }
    return issues_.count() == rowsBefore;
}

} // namespace vora
