#include "verify/ListSheetChecks.h"

#include "calc/Amount.h"
#include "calc/CalculationDriver.h"
#include "shell/Session.h"
#include "verify/FieldChecks.h"
#include "verify/PendingIssueRecorder.h"
#include "verify/VerificationScope.h"

namespace vora {

namespace {

// Sheet codes given to the recorder, which looks them up in the dictionary for the issue's sheet
// code, description and folder.
const QString Sheet05 = QStringLiteral("05");
const QString Sheet06 = QStringLiteral("06");
const QString Sheet07 = QStringLiteral("07");
const QString Sheet08 = QStringLiteral("08");
const QString Sheet09 = QStringLiteral("09");

constexpr int ShortestText = 3;
constexpr int CpfLength = 11;
// Compared with centsOf results, so read in hundredths: 10'000'00 is 10,000.00, and 100'00 is
// 100.00, the whole capital as a percentage.
constexpr qint64 LeastForeignAssetsCents = 10'000'00;
constexpr qint64 WholeCapitalCents = 100'00;
// The sheet 07 line that the income issue is placed on, matching the Linha_05 column read from
// DADOS_SIMPLES.
constexpr int ProfitLine = 5;

// An empty text is not short, since each caller reports emptiness with a code of its own: "ab" is
// short, while "" and "abc" are not.
bool isShort(const QString& text) {
    return !text.isEmpty() && text.size() < ShortestText;
}

// Records the issues of one row of a list sheet: its order number is the issue's line, and each
// issue names the field (its column) it is about.
class RowIssues {
public:
    RowIssues(const VerificationScope& scope, QString sheet, int line)
        : scope_(scope)
        , sheet_(std::move(sheet))
        , line_(line) {}
    // Records one issue, where the code is the message code and the field is the column it names.
    void operator()(const char* code, const char* field) const {
        scope_.recorder.Grava_Pendencia(QLatin1String(code), sheet_,
                                        IssuePlace::inField(QLatin1String(field), line_));
    }

private:
    // Held by reference, so a RowIssues must not outlive the scope it was built from; each one is
    // made and dropped within one loop pass.
    const VerificationScope& scope_;
    QString sheet_;
    int line_;
};

// A month of sheets 08 and 09: "00" or nothing is no month.
bool hasMonth(const QSqlRecord& row) {
    return trimmedText(row, "In_Mes").toInt() != 0;
}

// The court of a judicial process, on sheets 08 and 09.
template <typename UfExists>
void checkCourt(const QSqlRecord& row, const RowIssues& record, UfExists ufExists) {
    // The three court fields are checked independently, so one row can record all of them. An
    // empty UF gets 001400 and skips the table lookup; a filled UF missing from CB_UF gets 000270.
    if (trimmedText(row, "Nu_Vara").isEmpty())
        record("001390", "Nu_Vara");
    if (trimmedText(row, "No_Municipio").isEmpty())
        record("000280", "No_Municipio");
    const QString uf = trimmedText(row, "Co_UF");
    if (uf.isEmpty())
        record("001400", "Co_UF");
    else if (!ufExists(uf))
        record("000270", "Co_UF");
}

// The year and month of a compensation, yyyymm, against those the Tarvo number holds at its
// characters 15-16 (year) and 13-14 (month).
bool isLaterThanTarvoMonth(const VerificationScope& scope, const QSqlRecord& row, const QString& number) {
    const DeclarationYears& years = scope.session.years();
    // Situation "0" takes the calendar year and any other situation the exercise year, the same
    // choice the report header makes.
    const QString year =
        scope.text("In_SituacaoDeclaracao") == QLatin1String("0") ? years.calendar : years.exercise;
    const QString compensationMonth =
        year + QStringLiteral("%1").arg(trimmedText(row, "In_Mes").toInt(), 2, 10, QLatin1Char('0'));
    // Both sides are six-digit yyyymm strings, so text comparison orders them as dates. With year
    // 2004 and month 3 the compensation is "200403". A number whose characters 13-14 are "05" and
    // 15-16 are "04" gives "200405", so the compensation is not later.
    const QString tarvoMonth = QStringLiteral("20") + number.mid(14, 2) + number.mid(12, 2);
    return compensationMonth > tarvoMonth;
}

} // namespace

// Each query binds one value: the declaration key for the list tables, or the code looked up in
// CB_TIPO_BEM and CB_UF, where any returned row means the code exists.
ListSheetChecks::ListSheetChecks(const Database& database)
    : assets_(database,
              QStringLiteral("SELECT * FROM PJ_BENS_EXTERIOR WHERE In_Declaracao = ? ORDER BY Nu_Ordem"))
    , assetType_(database, QStringLiteral("SELECT 1 FROM CB_TIPO_BEM WHERE Co_Tipo_Bem = ?"))
    , partners_(database,
                QStringLiteral("SELECT * FROM DIRIGENTES_SOCIOS_TITULAR WHERE In_Declaracao = ? ORDER BY N"))
    , annualData_(database, QStringLiteral("SELECT Linha_05 FROM DADOS_SIMPLES WHERE In_Declaracao = ?"))
    , compensations_(database,
                     QStringLiteral("SELECT * FROM COMPENSACOES WHERE In_Declaracao = ? ORDER BY N"))
    , suspensions_(database,
                   QStringLiteral("SELECT * FROM EXIGIBILIDADE_SUSPENSA WHERE In_Declaracao = ? ORDER BY N"))
    , uf_(database, QStringLiteral("SELECT 1 FROM CB_UF WHERE Co_UF = ?")) {}

void ListSheetChecks::checkSheet05(const VerificationScope& scope) {
    const QList<QSqlRecord> rows = assets_.rows({scope.key});
    // An empty list records 001220 for the whole sheet and nothing else, not even the total check.
    if (rows.isEmpty()) {
        scope.recorder.Grava_Pendencia(QStringLiteral("001220"), Sheet05);
        return;
    }
    // Sums only the year-end value, so a row that has a previous-year value alone adds 0 to the
    // total.
    qint64 yearEndTotal = 0;
    for (const QSqlRecord& row : rows) {
        const RowIssues record(scope, Sheet05, row.value(QStringLiteral("Nu_Ordem")).toInt());
        if (trimmedText(row, "No_Tipo_Bem").isEmpty())
            record("001170", "Co_Tipo_Bem");
        // "0000" heads a class of asset types; it is no type of its own.
        const QString type = trimmedText(row, "Co_Tipo_Bem");
        // The type is tested even when No_Tipo_Bem is empty, so one row can get both 001170 and
        // 001175.
        if (type == QLatin1String("0000") || !assetType_.firstValue({type}))
            record("001175", "Co_Tipo_Bem");
        if (trimmedText(row, "No_PAIS").isEmpty())
            record("001180", "Co_Pais");
        const QString description = trimmedText(row, "No_Descricao");
        if (description.isEmpty())
            record("001190", "No_Descricao");
        if (isShort(description))
            record("001200", "No_Descricao");
        const qint64 yearEnd = centsOf(row.value(QStringLiteral("Va_AnoCalendario")));
        // 001210 is recorded only when both years are zero; either one filled is enough.
        if (yearEnd == 0 && centsOf(row.value(QStringLiteral("Va_AnoAnterior"))) == 0)
            record("001210", "Va_AnoAnterior");
        yearEndTotal += yearEnd;
    }
    // Tested once, after every row. For example, two assets of 4,000.00 each total 800,000
    // hundredths, below 1,000,000, so 001230 is recorded.
    if (yearEndTotal < LeastForeignAssetsCents)
        scope.recorder.Grava_Pendencia(QStringLiteral("001230"), Sheet05);
}

void ListSheetChecks::checkSheet06(const VerificationScope& scope) {
    const QList<QSqlRecord> rows = partners_.rows({scope.key});
    // Same empty-list rule as sheet 05, with the same code 001220, placed on sheet 06.
    if (rows.isEmpty()) {
        scope.recorder.Grava_Pendencia(QStringLiteral("001220"), Sheet06);
        return;
    }
    qint64 shareTotal = 0;
    for (const QSqlRecord& row : rows) {
        const RowIssues record(scope, Sheet06, row.value(QStringLiteral("N")).toInt());
        const QString cpf = trimmedText(row, "Nu_CPF");
        if (cpf.isEmpty())
            record("000485", "Nu_CPF");
        // The length chooses the check: 11 characters go to the CPF check and kCnpjLength
        // characters to the CNPJ check. Any other non-empty length gets no validity issue here.
        if ((cpf.size() == CpfLength && !Critica_CPF(cpf)) ||
            (cpf.size() == kCnpjLength && !Critica_CNPJ(cpf)))
            record("000490", "Nu_CPF");
        const QString name = trimmedText(row, "No_PF");
        if (name.isEmpty())
            record("000445", "No_PF");
        if (isShort(name))
            record("000455", "No_PF");
        if (isNumberWithoutBlanks(name))
            record("000465", "No_PF");
        const qint64 share = centsOf(row.value(QStringLiteral("Va_Percentual_Total")));
        // Each share must be above 0 and at most 100.00; the shares are also summed for the
        // whole-sheet check.
        if (share == 0)
            record("001240", "Va_Percentual_Total");
        if (share > WholeCapitalCents)
            record("001250", "Va_Percentual_Total");
        shareTotal += share;
    }
    // For example, shares of 60.00 and 50.00 sum to 11000 hundredths, over 10000, giving 001280
    // even though each share passes on its own.
    if (shareTotal > WholeCapitalCents)
        scope.recorder.Grava_Pendencia(QStringLiteral("001280"), Sheet06);
}

// The partners' incomes must fit the range of a computed value wherever sheet 07 has no profit
// of its own (line 5 at 0).
void ListSheetChecks::checkSheet07(const VerificationScope& scope) {
    // Empty until first needed, then computed once, since the partners' total does not depend on
    // which annual-data row asks.
    std::optional<bool> incomesInRange;
    for (const QSqlRecord& row : annualData_.rows({scope.key})) {
        if (centsOf(row.value(0)) != 0)
            continue;
        if (!incomesInRange) {
            std::optional<Amount> total = Amount();
            for (const QSqlRecord& partner : partners_.rows({scope.key})) {
                for (const char* column : {"Va_Lucro", "Va_Rendimentos"}) {
                    // A missing or unreadable income counts as zero. Once the running total is
                    // empty it stays empty, and an empty total counts as out of range.
                    const Amount income =
                        Amount::fromVariant(partner.value(QLatin1String(column))).value_or(Amount());
                    total = total ? total->plus(income) : std::nullopt;
                }
            }
            incomesInRange = total && CalculationDriver::isInRange(*total);
        }
        if (!*incomesInRange)
            scope.recorder.Grava_Pendencia(QStringLiteral("990080"), Sheet07, IssuePlace::onLine(ProfitLine));
    }
}

void ListSheetChecks::checkSheet08(const VerificationScope& scope) {
    // Finding any CB_UF row for the code means the UF exists; the lambda lets checkCourt test it
    // without reaching the queries.
    const auto ufExists = [this](const QString& uf) { return uf_.firstValue({uf}).has_value(); };
    for (const QSqlRecord& row : compensations_.rows({scope.key})) {
        const RowIssues record(scope, Sheet08, row.value(QStringLiteral("N")).toInt());
        if (!hasMonth(row))
            record("001300", "In_Mes");
        if (centsOf(row.value(QStringLiteral("Va_Compensado_Debito"))) == 0)
            record("001310", "Va_Compensado_Debito");
        const QString type = trimmedText(row, "In_Tipo_Processo");
        QString number = trimmedText(row, "Nu_Processo");
        // Only types "1", "2" and "3" have checks; any other value, empty included, records 001320
        // and nothing about the number.
        if (type == QLatin1String("1")) {
            if (number.isEmpty())
                record("001350", "Nu_Processo");
            // A result of 1 from Critica_Processo records 001360; other results record nothing
            // here.
            if (Critica_Processo(number) == 1)
                record("001360", "Nu_Processo");
            record("001420", "Nu_Processo");
        } else if (type == QLatin1String("2")) {
            // With type "2", an empty number records 001370 and skips the measure and court
            // checks; with a number, both of those checks run.
            if (number.isEmpty()) {
                record("001370", "Nu_Processo");
            } else {
                const QString measure = trimmedText(row, "In_Medida_Judicial");
                if (measure.isEmpty() || measure == QLatin1String("0"))
                    record("001380", "In_Medida_Judicial");
                checkCourt(row, record, ufExists);
            }
            record("001420", "Nu_Processo");
        } else if (type == QLatin1String("3")) {
            if (number.isEmpty())
                record("001330", "Nu_Processo");
            // A missing number is told above; the month of the request needs one.
            else if (isLaterThanTarvoMonth(scope, row, number))
                record("001415", "Nu_Processo");
            // Runs whether or not the number is empty, with the declaration's CNPJ. Results 1 to 4
            // choose the code, and any other result records nothing.
            switch (Critica_Processo_Tipo(number, QStringLiteral("3"), scope.text("Nu_CNPJ"))) {
            case 1:
                record("001340", "Nu_Processo");
                break;
            case 2:
            case 3:
                record("001430", "Nu_Processo");
                break;
            case 4:
                record("001440", "Nu_Processo");
                break;
            default:
                break;
            }
        } else {
            record("001320", "In_Tipo_Processo");
        }
    }
}

void ListSheetChecks::checkSheet09(const VerificationScope& scope) {
    const auto ufExists = [this](const QString& uf) { return uf_.firstValue({uf}).has_value(); };
    for (const QSqlRecord& row : suspensions_.rows({scope.key})) {
        const RowIssues record(scope, Sheet09, row.value(QStringLiteral("N")).toInt());
        // The month rule and its code 001300 are shared with sheet 08.
        if (!hasMonth(row))
            record("001300", "In_Mes");
        if (centsOf(row.value(QStringLiteral("Va_Suspenso_Debito"))) == 0)
            record("001510", "Va_Suspenso_Debito");
        const QString motive = trimmedText(row, "In_Motivo_Suspensao");
        const QString number = trimmedText(row, "Nu_Processo");
        // The motive chooses the checks. Empty or "0" records 001450 alone, "5" checks the
        // suspension type and the process number, and any other value checks the court.
        if (motive.isEmpty() || motive == QLatin1String("0")) {
            record("001450", "In_Motivo_Suspensao");
        } else if (motive == QLatin1String("5")) {
            if (trimmedText(row, "In_Tipo_Suspensao").isEmpty())
                record("001520", "In_Tipo_Suspensao");
            if (number.isEmpty())
                record("001460", "Nu_Processo");
            if (Critica_Processo(number) == 1)
                record("001360", "Nu_Processo");
        } else {
            // Motive "2" needs no process number; every other motive in this branch records 001370
            // when the number is empty.
            if (number.isEmpty() && motive != QLatin1String("2"))
                record("001370", "Nu_Processo");
            checkCourt(row, record, ufExists);
        }
    }
}

} // namespace vora
