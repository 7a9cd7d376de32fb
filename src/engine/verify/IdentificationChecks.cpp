/*
 * Checks the three identification sheets of one declaration and records each broken rule with the
 * scope's recorder as a message code, a sheet and a column. Sheets 01 and 02 read their values
 * through scope.text. Sheet 03 reads the first REPRESENTANTE_RESPONSAVEL row found for the
 * declaration key. Code-table lookups go through PreparedQuery statements built once in the
 * constructor, while the activity and legal-nature lists are static sets. File-local helpers hold
 * the shared rules, and the two PersonColumns tables let the same functions check both the
 * representative and the accountant. The rules are independent, so one value can produce several
 * codes.
 */
#include "verify/IdentificationChecks.h"

#include "verify/FieldChecks.h"
#include "verify/PendingIssueRecorder.h"
#include "verify/VerificationScope.h"

#include <QSet>

namespace vora {

namespace {

// Sheet names passed to the recorder with each issue, so an issue is shown on the sheet that holds
// its field.
const QString Sheet01 = QStringLiteral("01");
const QString Sheet02 = QStringLiteral("02");
const QString Sheet03 = QStringLiteral("03");

// Lower bounds are exclusive limits for isShort: with 3, names of 1 or 2 characters are reported.
// Phones of sheet 03 must have 6 to 8 digits.
constexpr int ShortestName = 3;
constexpr int CepLength = 8;
constexpr int ShortestPhone = 6;
constexpr int LongestPhone = 8;

// Activities that may bar the regime, by their whole seven-digit code.
const QSet<QString>& barredActivities() {
    // Built on the first call and kept for the program's life. The same holds for the other two
    // sets below.
    static const QSet<QString> codes{
        "1592000", "1593802", "1594600", "1595401", "1600401", "1600402", "2881900", "2882700", "2994700",
        "3391000", "3392800", "3393600", "3394400", "4513600", "4522202", "4523300", "4524100", "4534900",
        "4542000", "5010507", "5030005", "5041505", "5111000", "5112800", "5113600", "5114400", "5115200",
        "5116000", "5117900", "5118700", "5119500", "6322303", "6323102", "6340101", "6340102", "6340199",
        "6411401", "6510200", "6521800", "6522600", "6523400", "6531500", "6532300", "6533100", "6535800",
        "6540400", "6551000", "6592700", "6613300", "6622200", "6630300", "6719299", "6719901", "6719902",
        "6719903", "6719905", "6719999", "7010600", "7020300", "7031900", "7032700", "7040800", "7210900",
        "7220600", "7221400", "7229000", "7240000", "7250800", "7310500", "7413600", "7460802", "7470501",
        "7499301", "7499306", "7499307", "7499311", "7511600", "7512400", "7513200", "7514000", "7521300",
        "7522100", "7523000", "7524800", "7525600", "7530200", "8020900", "8021700", "8022500", "8030600",
        "8031400", "8032200", "8033000", "8091800", "8092600", "8093401", "8093402", "8093403", "8093404",
        "8093499", "8094200", "8096900", "8097700", "8099302", "8099303", "8099304", "8099305", "8099306",
        "8099307", "8099399", "8511100", "8512000", "8520000", "8531601", "8531602", "8531604", "8531699",
        "8631603", "9211801", "9211802", "9211899", "9232001", "9239801", "9239802", "9239803", "9239899",
        "9240100", "9251700", "9261402", "9261403", "9261404", "9261405", "9261406", "9261499", "9304100",
        "9900700"};
    return codes;
}

// Classes of activities that may bar the regime, by the first five digits of the code.
const QSet<QString>& barredActivityClasses() {
    static const QSet<QString> classes{
        "15911", "29912", "29920", "29939", "29955", "29963", "31810", "32905", "45110", "45128",
        "45217", "45225", "45250", "45292", "45314", "45322", "45330", "45411", "45438", "45497",
        "45500", "45519", "45527", "45594", "63126", "65242", "65340", "65595", "65919", "65935",
        "65994", "66117", "66125", "67113", "67121", "67202", "74110", "74128", "74160", "74209",
        "74403", "74500", "85138", "85146", "85154", "85162", "85324", "92312", "92525"};
    return classes;
}

// Legal natures that, as a rule, may opt for the regime.
const QSet<QString>& admittedLegalNatures() {
    static const QSet<QString> codes{"2062", "2076", "2089", "2100", "2135", "2194"};
    return codes;
}

// A day and month written ddmm: day 01 to 31, month 01 to 12, at most 30 days in April, June,
// September and November and at most 29 in February.
bool isValidDayMonth(const QString& ddmm) {
    // The length and digit test comes first, so toInt never sees a sign or a letter; "1a03" is
    // refused here.
    if (ddmm.size() != 4 || !hasOnlyDigits(ddmm))
        return false;
    const int day = ddmm.left(2).toInt();
    const int month = ddmm.mid(2, 2).toInt();
    // Both parts are checked before the month rules, so "0013" fails on the month and "3202" on
    // the day.
    if (day < 1 || day > 31 || month < 1 || month > 12)
        return false;
    // February allows day 29 whatever the year, because no year is known here; "2902" passes and
    // "3002" fails.
    if (month == 2)
        return day <= 29;
    if (month == 4 || month == 6 || month == 9 || month == 11)
        return day <= 30;
    return true;
}

// Month and day of a date that starts with ddmm, as the number mmdd.
int monthDayOf(const QString& date) {
    // Year is ignored, so the number only orders dates within one year: "15032023" gives 3*100+15
    // = 315, and "0101" gives 101.
    return date.mid(2, 2).toInt() * 100 + date.left(2).toInt();
}

// The declaration has an event date. A declaration without an event holds "00000000", or
// nothing at all when it was not made through the new-declaration dialog.
bool hasEventDate(const QString& eventDate) {
    // Both empty text and the all-zero placeholder mean "no event", so neither is reported as a
    // bad date.
    return !eventDate.isEmpty() && eventDate != QLatin1String("00000000");
}

// Requires exactly 8 digits before calling Critica_Data, so the 6-digit ddmmyy form that
// Critica_Data also accepts is refused here: "150323" fails.
bool isRealDate(const QString& ddmmyyyy) {
    return ddmmyyyy.size() == 8 && hasOnlyDigits(ddmmyyyy) && Critica_Data(ddmmyyyy);
}

// Unlike Critica_CNPJ, this does not trim blanks or check the branch digits. The text must be the
// 14 digits exactly, and the all-zero number is refused by its own rule before the check digits at
// 13 and 14 (weights up to 9) are tested.
bool isValidCnpj(const QString& cnpj) {
    return cnpj.size() == kCnpjLength && hasOnlyDigits(cnpj) && cnpj != QLatin1String("00000000000000") &&
           Confere_DV11(cnpj, 13, 9) && Confere_DV11(cnpj, 14, 9);
}

bool isShort(const QString& text, int shortest) {
    // Empty text is not short, because each caller reports emptiness under its own code, and one
    // value does not get two codes for it.
    return !text.isEmpty() && text.size() < shortest;
}

bool isEmailMalformed(const QString& email) {
    return !email.isEmpty() && (!email.contains(QLatin1Char('@')) || !email.contains(QLatin1Char('.')));
}

// The columns of one person of sheet 03.
struct PersonColumns {
    // Column names of REPRESENTANTE_RESPONSAVEL, used both to read the row and to name the field
    // of an issue.
    const char* name;
    const char* cpf;
    const char* phoneAreaCode;
    const char* phone;
    const char* faxAreaCode;
    const char* fax;
    const char* email;
};

// Representative's columns. A CRC pair is checked only for the accountant, in checkSheet03.
const PersonColumns Representative{
    "No_Representante",          "Nu_CPF_Representante",     "Nu_DDD_Telefone_Representante",
    "Nu_Telefone_Representante", "Nu_DDD_Fax_Representante", "Nu_Fax_Representante",
    "No_Email_Representante"};
const PersonColumns Accountant{
    "No_Responsavel",         "Nu_CPF_Responsavel", "Nu_DDD_Telefone_Responsavel", "Nu_Telefone_Responsavel",
    "Nu_DDD_Fax_Responsavel", "Nu_Fax_Responsavel", "No_Email_Responsavel"};

// An issue of a field of sheet 01, 02 or 03, named by its column.
void record(const VerificationScope& scope, const QString& sheet, const char* code, const char* field) {
    // Every issue goes through here, so code and field are plain Latin-1 literals and the place is
    // always a field, never a row.
    scope.recorder.Grava_Pendencia(QLatin1String(code), sheet, IssuePlace::inField(QLatin1String(field)));
}

void checkPersonName(const VerificationScope& scope, const QSqlRecord& row, const PersonColumns& columns) {
    const QString name = trimmedText(row, columns.name);
    // These tests do not exclude one another: a one-character name gets 000450, and may also get
    // 000460 when isNumberWithoutBlanks holds.
    if (name.isEmpty())
        record(scope, Sheet03, "000440", columns.name);
    if (isShort(name, ShortestName))
        record(scope, Sheet03, "000450", columns.name);
    if (isNumberWithoutBlanks(name))
        record(scope, Sheet03, "000460", columns.name);
}

void checkPersonCpf(const VerificationScope& scope, const QSqlRecord& row, const PersonColumns& columns) {
    const QString cpf = trimmedText(row, columns.cpf);
    // Empty and invalid are reported under different codes, and the invalid test runs only on a
    // given CPF.
    if (cpf.isEmpty())
        record(scope, Sheet03, "000480", columns.cpf);
    else if (!Critica_CPF(cpf))
        record(scope, Sheet03, "000490", columns.cpf);
}

// Telephone and fax of sheet 03. The length and digit rules judge a number that is given; an
// empty one is told by the rules of the pair.
void checkPersonPhones(const VerificationScope& scope, const QSqlRecord& row, const PersonColumns& columns) {
    const QString areaCode = trimmedText(row, columns.phoneAreaCode);
    const QString phone = trimmedText(row, columns.phone);
    // Each side of a pair is reported when the other is given. An area code of one character is
    // also reported, even with no phone.
    if (!phone.isEmpty() && areaCode.isEmpty())
        record(scope, Sheet03, "000500", columns.phoneAreaCode);
    if (areaCode.size() == 1)
        record(scope, Sheet03, "000330", columns.phoneAreaCode);
    if (!areaCode.isEmpty() && phone.isEmpty())
        record(scope, Sheet03, "000340", columns.phone);
    // The phone of sheet 03 must be 6 to 8 characters, all digits. "12345" and "123456789" fail,
    // and so does "1234-56".
    if (!phone.isEmpty() &&
        (phone.size() < ShortestPhone || phone.size() > LongestPhone || !hasOnlyDigits(phone)))
        record(scope, Sheet03, "000320", columns.phone);

    const QString faxAreaCode = trimmedText(row, columns.faxAreaCode);
    const QString fax = trimmedText(row, columns.fax);
    if (!fax.isEmpty() && faxAreaCode.isEmpty())
        record(scope, Sheet03, "000350", columns.faxAreaCode);
    if (!faxAreaCode.isEmpty() && fax.isEmpty())
        record(scope, Sheet03, "000380", columns.fax);
    // The fax here only gets the short test. Length and digit rules are applied to the fax area
    // code instead: one character, more than 8, or any non-digit gives 000370.
    if (isShort(fax, ShortestPhone))
        record(scope, Sheet03, "000360", columns.fax);
    if (!faxAreaCode.isEmpty() &&
        (faxAreaCode.size() == 1 || faxAreaCode.size() > LongestPhone || !hasOnlyDigits(faxAreaCode)))
        record(scope, Sheet03, "000370", columns.faxAreaCode);
}

} // namespace

// Each statement takes its parameters in order. The municipality is matched together with its UF,
// and the responsibles are fetched by the declaration key.
IdentificationChecks::IdentificationChecks(const Database& database)
    : legalNature_(database,
                   QStringLiteral("SELECT 1 FROM CB_NATUREZA_JURIDICA WHERE Co_Natureza_Juridica = ?"))
    , activity_(database, QStringLiteral("SELECT 1 FROM CB_ATIVIDADE_ECONOMICA WHERE Co_Atividade = ?"))
    , municipality_(database,
                    QStringLiteral("SELECT 1 FROM CB_MUNICIPIO WHERE Co_Municipio = ? AND Co_UF = ?"))
    , uf_(database, QStringLiteral("SELECT 1 FROM CB_UF WHERE Co_UF = ?"))
    , responsibles_(database,
                    QStringLiteral("SELECT * FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ?")) {}

// As Existe_UF, through a statement prepared once.
bool IdentificationChecks::ufExists(const QString& code) {
    // True when the statement returns any row. Checking existence only, the value itself is not
    // used.
    return uf_.firstValue({code}).has_value();
}

void IdentificationChecks::checkSheet01(const VerificationScope& scope) {
    // Read as stored, without trimming, so a blank anywhere makes the CNPJ invalid.
    if (!isValidCnpj(scope.text("Nu_CNPJ")))
        record(scope, Sheet01, "000010", "Nu_CNPJ");

    const QString event = scope.text("Da_Evento");
    const QString start = scope.text("Da_PeriodoInicial");
    const QString end = scope.text("Da_PeriodoFinal");
    const bool startValid = isValidDayMonth(start);
    const bool endValid = isValidDayMonth(end);
    // A present event that is not a real 8-digit date gets 000020 and is left out of every
    // ordering rule below.
    const bool eventValid = hasEventDate(event) && isRealDate(event);
    if (hasEventDate(event) && !eventValid)
        record(scope, Sheet01, "000020", "Da_Evento");
    // The period must not start after the event. With event "15032023" (315) and start "0101"
    // (101), nothing is recorded.
    if (eventValid && startValid && monthDayOf(start) > monthDayOf(event))
        record(scope, Sheet01, "000030", "Da_PeriodoInicial");
    // Start and end share code 000040, and the column tells them apart. The ordering rules below
    // run only on valid parts, so a bad date is not reported twice.
    if (!startValid)
        record(scope, Sheet01, "000040", "Da_PeriodoInicial");
    // A valid start must be January 1st, so "0201" gets 000060 while "3202" gets only 000040.
    if (startValid && start != QLatin1String("0101"))
        record(scope, Sheet01, "000060", "Da_PeriodoInicial");
    if (!endValid)
        record(scope, Sheet01, "000040", "Da_PeriodoFinal");
    if (startValid && endValid && monthDayOf(end) < monthDayOf(start))
        record(scope, Sheet01, "000050", "Da_PeriodoFinal");
    // The event must not fall before the period's end. An event on "31032023" (331) with end
    // "3112" (1231) gives 000070.
    if (eventValid && endValid && monthDayOf(event) < monthDayOf(end))
        record(scope, Sheet01, "000070", "Da_Evento");
}

void IdentificationChecks::checkSheet02(const VerificationScope& scope) {
    // Each check records its own issues and none depends on another. The call order only sets the
    // order in which issues reach the recorder.
    checkCompanyName(scope);
    checkLegalNature(scope);
    checkActivity(scope);
    checkAddress(scope);
    checkCompanyPhones(scope);
    checkPostBox(scope);
    if (isEmailMalformed(scope.text("No_Email")))
        record(scope, Sheet02, "000430", "No_Email");
}

void IdentificationChecks::checkCompanyName(const VerificationScope& scope) {
    const QString name = scope.text("No_Nome_Empresarial");
    if (name.isEmpty())
        record(scope, Sheet02, "000160", "No_Nome_Empresarial");
    if (isShort(name, ShortestName))
        record(scope, Sheet02, "000170", "No_Nome_Empresarial");
    if (isNumberWithoutBlanks(name))
        record(scope, Sheet02, "000180", "No_Nome_Empresarial");
}

void IdentificationChecks::checkLegalNature(const VerificationScope& scope) {
    const QString nature = scope.text("Co_Natureza_Juridica");
    if (nature.isEmpty()) {
        record(scope, Sheet02, "000190", "Co_Natureza_Juridica");
        return;
    }
    // Empty text returned above with 000190. "0000" is refused without a lookup. A code in the
    // table but not in the admitted set gets 000210 instead of 000200.
    if (nature == QLatin1String("0000") || !legalNature_.firstValue({nature}))
        record(scope, Sheet02, "000200", "Co_Natureza_Juridica");
    else if (!admittedLegalNatures().contains(nature))
        record(scope, Sheet02, "000210", "Co_Natureza_Juridica");
}

void IdentificationChecks::checkActivity(const VerificationScope& scope) {
    const QString activity = scope.text("Co_Atividade_Economica");
    if (activity.isEmpty()) {
        record(scope, Sheet02, "000220", "Co_Atividade_Economica");
        return;
    }
    // An unknown code returns early, so the barred lists are searched only for codes found in
    // CB_ATIVIDADE_ECONOMICA.
    if (activity == QLatin1String("0000000") || !activity_.firstValue({activity})) {
        record(scope, Sheet02, "000230", "Co_Atividade_Economica");
        return;
    }
    // Both lists are tried: a code of the first list whose class is in the second warns twice.
    if (barredActivities().contains(activity))
        record(scope, Sheet02, "000240", "Co_Atividade_Economica");
    if (barredActivityClasses().contains(activity.left(5)))
        record(scope, Sheet02, "000240", "Co_Atividade_Economica");
}

void IdentificationChecks::checkAddress(const VerificationScope& scope) {
    if (scope.text("No_Logradouro").isEmpty())
        record(scope, Sheet02, "000250", "No_Logradouro");
    // The UF is kept even when empty or unknown, because the municipality lookup below pairs it
    // with the municipality.
    const QString uf = scope.text("Co_UF_Logradouro");
    if (uf.isEmpty())
        record(scope, Sheet02, "000260", "Co_UF_Logradouro");
    else if (!ufExists(uf))
        record(scope, Sheet02, "000270", "Co_UF_Logradouro");
    const QString municipality = scope.text("Co_Municipio");
    // An empty municipality and one not found under this UF share code 000280.
    if (municipality.isEmpty() || !municipality_.firstValue({municipality, uf}))
        record(scope, Sheet02, "000280", "Co_Municipio");
    const QString cep = scope.text("Nu_CEP_UF_Logradouro");
    if (cep.isEmpty())
        record(scope, Sheet02, "000300", "Nu_CEP_UF_Logradouro");
    else if (cep.size() < CepLength || !hasOnlyDigits(cep))
        record(scope, Sheet02, "000290", "Nu_CEP_UF_Logradouro");
}

void IdentificationChecks::checkCompanyPhones(const VerificationScope& scope) {
    const QString areaCode = scope.text("Nu_DDD_Logradouro");
    const QString phone = scope.text("Nu_Telefone");
    if (!phone.isEmpty() && areaCode.isEmpty())
        record(scope, Sheet02, "000310", "Nu_DDD_Logradouro");
    // Company phones only get the short test, with no upper bound or digit rule, unlike the phones
    // of sheet 03.
    if (isShort(phone, ShortestPhone))
        record(scope, Sheet02, "000320", "Nu_Telefone");
    if (areaCode.size() == 1)
        record(scope, Sheet02, "000330", "Nu_DDD_Logradouro");
    if (!areaCode.isEmpty() && phone.isEmpty())
        record(scope, Sheet02, "000340", "Nu_Telefone");

    const QString faxAreaCode = scope.text("Nu_DDD_Fax");
    const QString fax = scope.text("Nu_Fax");
    if (!fax.isEmpty() && faxAreaCode.isEmpty())
        record(scope, Sheet02, "000350", "Nu_DDD_Fax");
    if (isShort(fax, ShortestPhone))
        record(scope, Sheet02, "000360", "Nu_Fax");
    if (faxAreaCode.size() == 1)
        record(scope, Sheet02, "000370", "Nu_DDD_Fax");
    if (!faxAreaCode.isEmpty() && fax.isEmpty())
        record(scope, Sheet02, "000380", "Nu_Fax");
}

void IdentificationChecks::checkPostBox(const VerificationScope& scope) {
    const QString uf = scope.text("Co_UF_Caixa_Postal");
    const QString number = scope.text("Nu_Caixa_Postal");
    const QString cep = scope.text("Nu_CEP_Caixa_Postal");
    // An unknown UF gets the same code as the address UF (kUfInvalid), named by the post-box
    // column.
    if (!uf.isEmpty() && !ufExists(uf))
        record(scope, Sheet02, "000270", "Co_UF_Caixa_Postal");
    // Number, UF and CEP go together: each missing one is reported when either other is given.
    // Only a CEP given yields 000390 and 000400.
    if (number.isEmpty() && (!cep.isEmpty() || !uf.isEmpty()))
        record(scope, Sheet02, "000390", "Nu_Caixa_Postal");
    if (uf.isEmpty() && (!cep.isEmpty() || !number.isEmpty()))
        record(scope, Sheet02, "000400", "Co_UF_Caixa_Postal");
    if (cep.isEmpty() && (!uf.isEmpty() || !number.isEmpty()))
        record(scope, Sheet02, "000410", "Nu_CEP_Caixa_Postal");
    // A short CEP is reported besides any missing-field code. Unlike the address CEP, digits are
    // not checked.
    if (isShort(cep, CepLength))
        record(scope, Sheet02, "000420", "Nu_CEP_Caixa_Postal");
}

void IdentificationChecks::checkSheet03(const VerificationScope& scope) {
    // Only the first row is used. With no row, an empty QSqlRecord is passed on, so the same
    // checks still run for both people.
    const QList<QSqlRecord> rows = responsibles_.rows({scope.key});
    const QSqlRecord row = rows.isEmpty() ? QSqlRecord() : rows.constFirst();

    checkPersonName(scope, row, Representative);
    checkPersonCpf(scope, row, Representative);
    checkPersonPhones(scope, row, Representative);
    if (isEmailMalformed(trimmedText(row, Representative.email)))
        record(scope, Sheet03, "000430", Representative.email);

    checkPersonName(scope, row, Accountant);
    checkPersonCpf(scope, row, Accountant);
    const QString crc = trimmedText(row, "Nu_CRC_Responsavel");
    const QString crcUf = trimmedText(row, "Co_UF_CRC_Responsavel");
    // The CRC number and its UF go together: each is reported when only the other is given. A
    // given UF is also looked up in CB_UF.
    if (!crc.isEmpty() && crcUf.isEmpty())
        record(scope, Sheet03, "000510", "Co_UF_CRC_Responsavel");
    if (!crcUf.isEmpty() && crc.isEmpty())
        record(scope, Sheet03, "000520", "Nu_CRC_Responsavel");
    if (!crcUf.isEmpty() && !ufExists(crcUf))
        record(scope, Sheet03, "000270", "Co_UF_CRC_Responsavel");
    // Accountant phones run after the CRC rules, so their issues are recorded after the CRC
    // issues.
    checkPersonPhones(scope, row, Accountant);
    if (isEmailMalformed(trimmedText(row, Accountant.email)))
        record(scope, Sheet03, "000430", Accountant.email);
}

} // namespace vora
