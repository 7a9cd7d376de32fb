// The key and domain checks of an import file.

#include "import/ImportChecks.h"

#include "import/ImportIssueRecorder.h"
#include "import/ReferenceCodes.h"
#include "shell/Masks.h"
#include "shell/Session.h"
#include "verify/FieldChecks.h"

namespace vora {

namespace {

// Compares the sheet number with each listed text in turn and stops at the first match; an empty
// list gives false.
bool isOneOf(const QString& sheetNumber, std::initializer_list<const char*> numbers) {
    return std::any_of(numbers.begin(), numbers.end(),
                       [&](const char* number) { return sheetNumber == QLatin1String(number); });
}

// A value is in a list when the list's text holds it, so an empty value always is.
bool isInList(const QString& value, const char* list) {
    // The test is QLatin1String::contains, so with the list "1 2 3" the value "2" passes and "4"
    // fails.
    return QLatin1String(list).contains(value);
}

// Optional numeric fields pass when left blank; a value that is given must be digits only.
bool isBlankOrDigits(const QString& value) {
    return value.isEmpty() || hasOnlyDigits(value);
}

// The length is checked first: for length 4, "0123" passes, while "123" and "12a4" fail.
bool isDigitsOfLength(const QString& value, int length) {
    return value.size() == length && hasOnlyDigits(value);
}

// Critica_CPF runs only on values that hasOnlyDigits accepts; any other value fails without
// reaching it.
bool isValidCpf(const QString& value) {
    return hasOnlyDigits(value) && Critica_CPF(value);
}

} // namespace

// Only references are kept, so the recorder, the code tables and the years must outlive these
// checks.
ImportChecks::ImportChecks(ImportIssueRecorder& issues, ReferenceCodes& codes, const DeclarationYears& years)
    : issues_(issues)
    , codes_(codes)
    , years_(years) {}

// Called for each new file, so the R01 context and the partner CPFs of the previous file cannot
// reach the next file's checks.
void ImportChecks::clear() {
    declaration_.clear();
    partnerCpfs_.clear();
}

// Every failed check goes through here. The place gives the line, record type and sheet, the field
// is its layout position, and the code is passed on as text.
void ImportChecks::reject(const ImportRecordPlace& place, int field, const char* code) {
    issues_.GravaErroImportacao(place.line, place.type, place.sheet, field, QLatin1String(code));
}

// Ano_Declaracao works from the declaration's situation and the calendar and exercise years;
// checkCompensation joins its text with a two-digit month.
QString ImportChecks::declarationYear() const {
    return Ano_Declaracao(declaration_.situation.text(), years_.calendar, years_.exercise);
}

// Four digits of day and month forming a date of the year.
bool ImportChecks::isValidDayMonth(const QString& dayMonth, const QString& year) const {
    // Day and month are joined with the year before Critica_Data judges them, e.g. "1503" and
    // "2004" give "15032004".
    return isDigitsOfLength(dayMonth, 4) && Critica_Data(dayMonth + year);
}

// The key's parts: sheets 01 to 03 carry neither month nor sequence, 05 to 07 no month, the
// list sheets 05, 06, 08 and 09 a sequence, the others none; every key repeats R01's CNPJ,
// situation and rectification flag.
bool ImportChecks::CriticaChaveTXT(const ImportRecordPlace& place, const QString& record) {
    // The row count before the checks lets the return value tell whether this record added any
    // row, without tracking each failure.
    const int rowsBefore = issues_.count();
    // Fixed positions in the record text: sheet at 1–2, month at 3–4, sequence at 5–7, CNPJ at
    // 8–21, situation at 22 and rectification flag at 23.
    const QString sheetNumber = record.mid(1, 2);
    const bool identification = isOneOf(sheetNumber, {"01", "02", "03"});
    // Identification sheets have one key field fewer, so the CNPJ is field 3 there and 4
    // elsewhere; situation and flag follow at +1 and +2.
    const int cnpjField = identification ? 3 : 4;

    if (identification) {
        // On sheets 01 to 03, month and sequence together must be exactly five zeros.
        if (record.mid(3, 5) != QLatin1String("00000"))
            reject(place, 2, "900240");
    } else {
        const QString month = record.mid(3, 2);
        if (isOneOf(sheetNumber, {"05", "06", "07"})) {
            if (month != QLatin1String("00"))
                reject(place, 2, "900235");
        } else if (!isDigitsOfLength(month, 2) || month.toInt() < 1 || month.toInt() > 12) {
            reject(place, 2, "900070");
        } else if (month.toInt() < declaration_.periodStartMonth() ||
                   month.toInt() > declaration_.periodEndMonth()) {
            reject(place, 2, "900095");
        }
        const QString sequence = record.mid(5, 3);
        if (isOneOf(sheetNumber, {"05", "06", "08", "09"})) {
            // List sheets need a three-digit sequence other than "000", e.g. "001"; the remaining
            // non-identification sheets must carry exactly "000".
            if (!isDigitsOfLength(sequence, 3) || sequence == QLatin1String("000"))
                reject(place, 3, "900240");
        } else if (sequence != QLatin1String("000")) {
            reject(place, 3, "900235");
        }
    }

    const QString cnpj = record.mid(8, 14);
    // Form and match with R01 are checked separately, so a malformed CNPJ can write two rows for
    // the same field.
    if (!isDigitsOfLength(cnpj, 14))
        reject(place, cnpjField, "900240");
    if (cnpj != declaration_.cnpj.text())
        reject(place, cnpjField, "900250");
    const QString situation = record.mid(22, 1);
    if (!isDigitsOfLength(situation, 1))
        reject(place, cnpjField + 1, "900240");
    if (situation != declaration_.situation.text())
        reject(place, cnpjField + 1, "900200");
    const QString rectifying = record.mid(23, 1);
    if (!isDigitsOfLength(rectifying, 1))
        reject(place, cnpjField + 2, "900240");
    if (rectifying != declaration_.rectifying.text())
        reject(place, cnpjField + 2, "900260");
    // This returns true when a row was written, the opposite sense to Critica_R01 and
    // Criticas_Cruzadas.
    return issues_.count() > rowsBefore;
}

bool ImportChecks::Critica_Dominio(const QString& sheet, int field, const QString& value) {
    // Only the UF lookups use the upper-cased copy; the other lookups get the value as given.
    const QString upper = value.toUpper();
    if (sheet == QLatin1String("02")) {
        switch (field) {
        case 6:
            // Needs at least three characters that are not all digits, e.g. "ABC" passes, while
            // "123" and "AB" fail.
            return value.size() >= 3 && !hasOnlyDigits(value);
        case 7:
            return !value.isEmpty() && value != QLatin1String("0000") && codes_.isLegalNature(value);
        case 8:
            return !value.isEmpty() && value != QLatin1String("0000000") && codes_.isActivity(value);
        case 9:
            return !value.isEmpty();
        case 13:
            return !value.isEmpty() && codes_.isUf(upper);
        case 14:
            return codes_.isMunicipality(value);
        case 15:
            return isDigitsOfLength(value, 8);
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
            return isBlankOrDigits(value);
        case 21:
            return value.isEmpty() || codes_.isUf(upper);
        case 22:
            return value.isEmpty() || isDigitsOfLength(value, 8);
        }
    } else if (sheet == QLatin1String("03")) {
        if (field == 6 || field == 14)
            return !value.isEmpty();
        if (field == 7 || field == 15)
            return isValidCpf(value);
        // Fields 8 to 12 and 18 to 22 are optional numeric fields: blank, or digits only.
        if ((field >= 8 && field <= 12) || (field >= 18 && field <= 22))
            return isBlankOrDigits(value);
        if (field == 17)
            return value.isEmpty() || codes_.isUf(upper);
    } else if (sheet == QLatin1String("04A") || sheet == QLatin1String("04B")) {
        // On both Simples sheets, fields 7 to 9 are flags that accept "0" or "1".
        if (field >= 7 && field <= 9)
            return isInList(value, "0 1");
    } else if (sheet == QLatin1String("05")) {
        if (field == 7)
            return value.isEmpty() || codes_.isAssetType(value);
        if (field == 8)
            return value.isEmpty() || codes_.isCountry(value);
    } else if (sheet == QLatin1String("06")) {
        if (field == 7)
            return value.isEmpty() || (value.size() == 11 && isValidCpf(value));
    } else if (sheet == QLatin1String("08")) {
        switch (field) {
        case 8:
            return isInList(value, "1 2 3");
        case 9:
            return !value.isEmpty();
        case 10:
            return isInList(value, "0 1 2 3 4");
        case 13:
            return value.isEmpty() || codes_.isUf(upper);
        }
    } else if (sheet == QLatin1String("09")) {
        switch (field) {
        case 8:
            return isInList(value, "1 2 3 4 5 6 7");
        case 9:
            return isInList(value, "0 1");
        case 10:
            return !value.isEmpty();
        case 13:
            return value.isEmpty() || codes_.isUf(upper);
        }
    }
    // Any sheet or field not listed above has no domain and is accepted, including every field of
    // 04A and 04B outside 7 to 9.
    return true;
}

} // namespace vora
