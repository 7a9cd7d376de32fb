/*
 * Checks the monthly computation sheet, 04A or 04B. check picks a layout, reads the sheet's rows
 * ordered by month and column, loads the per-month sums of COMPENSACOES and EXIGIBILIDADE_SUSPENSA
 * and the TRANSPORTE values of that sheet into members, runs the per-row checks, and ends with the
 * contributor indicators over all rows. The per-row helpers read those members, so check must load
 * them first, and each call replaces them. Limit issues go through OncePerRun, which records each
 * code at most once per run and can take a code back when a later limit rule calls for it.
 */
#include "verify/SimplesChecks.h"

#include "calc/Amount.h"
#include "calc/SimplesComputation.h"
#include "shell/Session.h"
#include "verify/PendingIssueRecorder.h"
#include "verify/VerificationScope.h"

namespace vora {

// The lines and codes in which the two sheets of the monthly computation differ.
struct SimplesSheetLayout {
    QString sheet;
    const char* taxDue;
    const char* compensated;
    const char* suspended;
    const char* revenue;
    // Lines whose value must equal the carried value in column 1 of the same line and month.
    QList<int> rateLines;
    // The line where limit issues are placed.
    int revenueLine;
    QString dueExceeded;
    QString compensatedAboveDue;
    QString compensatedDiffers;
    QString compensatedZero;
    QString suspendedAboveDue;
    QString suspendedDiffers;
    QString suspendedZero;
    QString periodLimit;
};

namespace {

const SimplesSheetLayout Layout04A{.sheet = QStringLiteral("04A"),
                                   .taxDue = "Linha_19",
                                   .compensated = "Linha_20",
                                   .suspended = "Linha_21",
                                   .revenue = "Linha_05",
                                   .rateLines = {8, 11, 14, 17},
                                   .revenueLine = 5,
                                   .dueExceeded = QStringLiteral("001090"),
                                   .compensatedAboveDue = QStringLiteral("000990"),
                                   .compensatedDiffers = QStringLiteral("001000"),
                                   .compensatedZero = QStringLiteral("001010"),
                                   .suspendedAboveDue = QStringLiteral("001020"),
                                   .suspendedDiffers = QStringLiteral("001030"),
                                   .suspendedZero = QStringLiteral("001040"),
                                   .periodLimit = QStringLiteral("001640")};
const SimplesSheetLayout Layout04B{.sheet = QStringLiteral("04B"),
                                   .taxDue = "Linha_37",
                                   .compensated = "Linha_38",
                                   .suspended = "Linha_39",
                                   .revenue = "Linha_04",
                                   .rateLines = {7, 15, 23, 31, 10, 18, 26, 34},
                                   .revenueLine = 4,
                                   .dueExceeded = QStringLiteral("001095"),
                                   .compensatedAboveDue = QStringLiteral("001100"),
                                   .compensatedDiffers = QStringLiteral("001110"),
                                   .compensatedZero = QStringLiteral("001120"),
                                   .suspendedAboveDue = QStringLiteral("001130"),
                                   .suspendedDiffers = QStringLiteral("001140"),
                                   .suspendedZero = QStringLiteral("001150"),
                                   .periodLimit = QStringLiteral("001650")};

const QString CompensatedWithoutRows = QStringLiteral("000590");
const QString SuspendedWithoutRows = QStringLiteral("000630");
const QString MeLimitExceeded = QStringLiteral("000660");
const QString MeAboveEppLimit = QStringLiteral("000670");
const QString EppLimitExceeded = QStringLiteral("000680");
const QString MeAgreementLimitExceeded = QStringLiteral("001050");
const QString EppAgreementLimitExceeded = QStringLiteral("001060");

// checkCarriedRates compares rate lines with this column of the carried values.
constexpr int CarriedColumn = 1;

QString lineColumn(int line) {
    return QStringLiteral("Linha_%1").arg(line, 2, 10, QLatin1Char('0'));
}

qint64 cents(const QSqlRecord& row, const char* column) {
    return centsOf(row.value(QLatin1String(column)));
}

qint64 cents(const QSqlRecord& row, int line) {
    return centsOf(row.value(lineColumn(line)));
}

bool isYes(const QString& indicator) {
    return indicator == QLatin1String("1");
}

// Packs slot, month and column into one key: slot 7, month 3, column 1 gives (700 + 3) * 10 + 1 =
// 7031. Keys stay distinct while the month is below 100 and the column below 10.
qint64 carriedKey(int slot, int month, int column) {
    return (qint64(slot) * 100 + month) * 10 + column;
}

// One of the lines whose sum another line must equal, on sheet 04B: the line, the lines it
// sums and the code of a difference.
struct LineSum {
    int total;
    QList<int> parts;
    const char* code;
};

const QList<LineSum>& lineSums04B() {
    static const QList<LineSum> sums{{1, {6, 14, 22, 30}, "001585"}, {2, {9, 17, 25, 33}, "001590"},
                                     {5, {6, 9}, "001600"},          {13, {14, 17}, "001610"},
                                     {21, {22, 25}, "001620"},       {29, {30, 33}, "001630"}};
    return sums;
}

// The message that the declaration's contributor and agreement indicators ask for when no
// month is marked as contributor of ICMS (icmsMonths) or ISS (issMonths); empty when none.
QString indicatorMessage(const VerificationScope& scope, int icmsMonths, int issMonths) {
    // Only "1" counts as yes. Example: ICMS yes, state agreement yes, ISS yes, municipal agreement
    // not "1", and no ICMS month and no ISS month gives 000940.
    const bool icms = isYes(scope.text("In_ICMS"));
    const bool stateAgreement = isYes(scope.text("In_ConvenioEstado"));
    const bool iss = isYes(scope.text("In_ISS"));
    const bool municipalAgreement = isYes(scope.text("In_ConvenioMunicipio"));
    const bool noIcmsMonth = icmsMonths == 0;
    const bool noIssMonth = issMonths == 0;
    // Without ICMS, a code is given only when ISS and the municipal agreement are both yes and no
    // month is marked for ISS.
    if (!icms)
        return iss && municipalAgreement && noIssMonth ? QStringLiteral("000930") : QString();
    if (!stateAgreement) {
        if (!iss || !municipalAgreement)
            return QString();
        if (noIcmsMonth && noIssMonth)
            return QStringLiteral("000915");
        if (noIcmsMonth)
            return QStringLiteral("000925");
        return noIssMonth ? QStringLiteral("000930") : QString();
    }
    if (!iss)
        return noIcmsMonth ? QStringLiteral("000920") : QString();
    if (noIcmsMonth && noIssMonth)
        return municipalAgreement ? QStringLiteral("000910") : QStringLiteral("000940");
    if (noIcmsMonth)
        return QStringLiteral("000920");
    if (noIssMonth)
        return municipalAgreement ? QStringLiteral("000930") : QStringLiteral("000950");
    return QString();
}

} // namespace

// A code seen before in this run is dropped even for another month. Rows come ordered by month, so
// the issue shows the first month that raised it.
void SimplesChecks::OncePerRun::record(const QString& code, const QString& sheet, int line, int month,
                                       const QString& text1) {
    if (recorded_.contains(code))
        return;
    recorded_.insert(code);
    scope_.recorder.Grava_Pendencia(code, sheet, IssuePlace::inMonth(month, monthName(month), line), text1);
}

// Removes the code only if this run recorded it. The code stays in recorded_, so a later record of
// the same code in this run is ignored.
void SimplesChecks::OncePerRun::takeBack(const QString& code) {
    if (recorded_.contains(code))
        scope_.recorder.removeCode(code);
}

// Statements are prepared on their first run, not here.
SimplesChecks::SimplesChecks(const Database& database)
    : rows04A_(database, QStringLiteral("SELECT * FROM APURACAO_SIMPLES_04A WHERE In_Declaracao = ? "
                                        "ORDER BY In_Mes, In_Coluna"))
    , rows04B_(database, QStringLiteral("SELECT * FROM APURACAO_SIMPLES_04B WHERE In_Declaracao = ? "
                                        "ORDER BY In_Mes, In_Coluna"))
    , compensations_(database, QStringLiteral("SELECT In_Mes, Va_Compensado_Debito FROM COMPENSACOES "
                                              "WHERE In_Declaracao = ?"))
    , suspensions_(database, QStringLiteral("SELECT In_Mes, Va_Suspenso_Debito FROM EXIGIBILIDADE_SUSPENSA "
                                            "WHERE In_Declaracao = ?"))
    , carried_(database, QStringLiteral("SELECT Seq_Campo, In_Periodo, In_Coluna, Va_Transporte FROM "
                                        "TRANSPORTE WHERE In_Declaracao = ? AND In_Ficha = ?")) {}

void SimplesChecks::check(const VerificationScope& scope, const QString& sheetCode) {
    const bool majorated = sheetCode == Layout04B.sheet;
    const SimplesSheetLayout& layout = majorated ? Layout04B : Layout04A;
    // Rows come from the chosen sheet's table only, ordered by In_Mes and then In_Coluna.
    const QList<QSqlRecord> rows = (majorated ? rows04B_ : rows04A_).rows({scope.key});
    compensatedByMonth_ = Soma_Tabela(compensations_, scope.key);
    suspendedByMonth_ = Soma_Tabela(suspensions_, scope.key);
    loadCarriedValues(scope.key, layout.sheet);

    // Local to this call, so the once-per-run rule covers one sheet check.
    OncePerRun once(scope);
    for (const QSqlRecord& row : rows) {
        const int month = row.value(QStringLiteral("In_Mes")).toInt();
        if (majorated)
            checkLineSums(scope, row, month);
        checkDebts(scope, layout, row, month);
        checkLimits(scope, layout, row, month, once);
        checkCarriedRates(scope, layout, row, month);
    }
    checkContributorIndicators(scope, layout.sheet, rows);
}

// Sums the second column per month in cents. The month is trimmed before toInt, so " 3" adds to
// month 3, several rows of one month add up, and a month that does not parse counts under 0.
QHash<int, qint64> SimplesChecks::Soma_Tabela(PreparedQuery& query, int key) {
    QHash<int, qint64> sums;
    for (const QSqlRecord& row : query.rows({key}))
        sums[row.value(0).toString().trimmed().toInt()] += centsOf(row.value(1));
    return sums;
}

// Rows with period 0 and column 0 map a line number, held in Va_Transporte, to its slot; every
// other row holds the value for its slot, period and column.
void SimplesChecks::loadCarriedValues(int key, const QString& sheetCode) {
    slotOfLine_.clear();
    carriedValues_.clear();
    for (const QSqlRecord& row : carried_.rows({key, sheetCode})) {
        const int slot = row.value(0).toInt();
        const int period = row.value(1).toInt();
        const int column = row.value(2).toInt();
        const QString value = row.value(3).toString().trimmed();
        if (period == 0 && column == 0)
            slotOfLine_.insert(value.toInt(), slot);
        else
            carriedValues_.insert(carriedKey(slot, period, column), value);
    }
}

// A line with no slot gives 0, and so does the empty-base mark. Otherwise the value is parsed and
// converted to cents, and a value that does not parse becomes a default Amount.
qint64 SimplesChecks::Valor_Transporte(int line, int column, int month) const {
    const auto slot = slotOfLine_.constFind(line);
    if (slot == slotOfLine_.constEnd())
        return 0;
    const QString value = carriedValues_.value(carriedKey(*slot, month, column));
    if (value == SimplesComputation::EmptyBaseMark)
        return 0;
    return centsOfUnits(Amount::parse(value).value_or(Amount()).units());
}

void SimplesChecks::checkLineSums(const VerificationScope& scope, const QSqlRecord& row, int month) {
    for (const LineSum& sum : lineSums04B()) {
        qint64 parts = 0;
        for (const int line : sum.parts)
            parts += cents(row, line);
        // Compared in cents, so no rounding is involved: totals of 100.00 against parts of 60.00
        // and 40.01 differ.
        if (cents(row, sum.total) != parts)
            scope.recorder.Grava_Pendencia(QLatin1String(sum.code), Layout04B.sheet,
                                           IssuePlace::inMonth(month, monthName(month)));
    }
}

void SimplesChecks::checkDebts(const VerificationScope& scope, const SimplesSheetLayout& layout,
                               const QSqlRecord& row, int month) {
    const qint64 due = cents(row, layout.taxDue);
    const qint64 compensated = cents(row, layout.compensated);
    const qint64 suspended = cents(row, layout.suspended);
    const QString name = monthName(month);
    const IssuePlace inMonth = IssuePlace::inMonth(month);
    const auto record = [&](const QString& code) {
        scope.recorder.Grava_Pendencia(code, layout.sheet, inMonth, name);
    };
    // Example: due 100.00, compensated 60.00, suspended 50.00; the sum of 110.00 is above the
    // amount due, so the issue is recorded.
    if ((compensated != 0 || suspended != 0) && due < compensated + suspended)
        record(layout.dueExceeded);

    const qint64 compensatedInSheet08 = compensatedByMonth_.value(month);
    // A positive compensation gives at most one of three codes. Example: due 80.00, compensated
    // 50.00, nothing in sheet 08 for the month gives CompensatedWithoutRows.
    if (compensated > 0) {
        if (due < compensated)
            record(layout.compensatedAboveDue);
        else if (compensatedInSheet08 == 0)
            record(CompensatedWithoutRows);
        else if (compensatedInSheet08 != compensated)
            record(layout.compensatedDiffers);
    } else if (compensated == 0 && compensatedInSheet08 != 0) {
        record(layout.compensatedZero);
    }

    const qint64 suspendedInSheet09 = suspendedByMonth_.value(month);
    // Same cascade as for compensation, checked against the sheet 09 sums.
    if (suspended > 0) {
        if (due < suspended)
            record(layout.suspendedAboveDue);
        else if (suspendedInSheet09 == 0)
            record(SuspendedWithoutRows);
        else if (suspendedInSheet09 != suspended)
            record(layout.suspendedDiffers);
    } else if (suspended == 0 && suspendedInSheet09 != 0) {
        record(layout.suspendedZero);
    }
}

void SimplesChecks::checkLimits(const VerificationScope& scope, const SimplesSheetLayout& layout,
                                const QSqlRecord& row, int month, OncePerRun& once) {
    // The limits are kept in units and converted to cents so they compare directly with the
    // revenue line.
    const DeclarationContext& context = scope.session.declaration().current();
    const qint64 revenue = cents(row, layout.revenue);
    const qint64 meLimit = centsOfUnits(context.meLimit);
    const qint64 eppLimit = centsOfUnits(context.eppLimit);
    const qint64 agreementLimit = centsOfUnits(context.agreementLimit);
    const bool agreementLimitApplies =
        isYes(scope.text("In_LimiteConvenioEstado")) || isYes(scope.text("In_LimiteConvenioMunicipio"));
    // The agreement limit counts only when either agreement-limit indicator is "1".
    const bool aboveAgreementLimit = agreementLimitApplies && revenue > agreementLimit;
    // Passed as the issue's first text for the two agreement-limit codes.
    const QString agreementText = QStringLiteral(" ( R$ ") +
                                  Amount::fromUnits(context.agreementLimit).toString(2) +
                                  QStringLiteral(" )");
    const auto record = [&](const QString& code, const QString& text1 = {}) {
        once.record(code, layout.sheet, layout.revenueLine, month, text1);
    };

    const QString classification = scope.text("In_Enquadramento");
    // Example with ME limit 100, EPP limit 500 and no agreement limit: revenue 600 records
    // MeAboveEppLimit and takes back the ME-limit codes, while revenue 200 records
    // MeLimitExceeded.
    if (classification == QLatin1String("1")) {
        if (revenue > eppLimit) {
            record(MeAboveEppLimit);
            once.takeBack(MeAgreementLimitExceeded);
            once.takeBack(MeLimitExceeded);
        } else if (!aboveAgreementLimit) {
            if (revenue > meLimit)
                record(MeLimitExceeded);
        } else {
            record(MeAgreementLimitExceeded, agreementText);
            once.takeBack(MeLimitExceeded);
        }
    } else if (classification == QLatin1String("2")) {
        // Above the EPP limit, the EPP agreement code is taken back and only EppLimitExceeded
        // stays.
        if (revenue > eppLimit) {
            record(EppLimitExceeded);
            once.takeBack(EppAgreementLimitExceeded);
        } else if (aboveAgreementLimit) {
            record(EppAgreementLimitExceeded, agreementText);
        }
    }
    // When the period does not start at "0101" and revenue is above the EPP limit, the period code
    // is recorded and the five classification codes recorded so far are taken back.
    if (scope.text("Da_PeriodoInicial") != QLatin1String("0101") && revenue > eppLimit) {
        record(layout.periodLimit);
        for (const QString& code : {MeAboveEppLimit, MeAgreementLimitExceeded, MeLimitExceeded,
                                    EppLimitExceeded, EppAgreementLimitExceeded})
            once.takeBack(code);
    }
}

void SimplesChecks::checkCarriedRates(const VerificationScope& scope, const SimplesSheetLayout& layout,
                                      const QSqlRecord& row, int month) {
    // Records 000530 for each rate line that differs, placed on that line and month.
    for (const int line : layout.rateLines) {
        if (cents(row, line) != Valor_Transporte(line, CarriedColumn, month))
            scope.recorder.Grava_Pendencia(QStringLiteral("000530"), layout.sheet,
                                           IssuePlace::inMonth(month, monthName(month), line));
    }
}

void SimplesChecks::checkContributorIndicators(const VerificationScope& scope, const QString& sheetCode,
                                               const QList<QSqlRecord>& rows) {
    // Counts the rows whose indicator, once trimmed, is "1".
    int ipiMonths = 0;
    int icmsMonths = 0;
    int issMonths = 0;
    for (const QSqlRecord& row : rows) {
        ipiMonths += isYes(trimmedText(row, "In_IPI")) ? 1 : 0;
        icmsMonths += isYes(trimmedText(row, "In_ICMS")) ? 1 : 0;
        issMonths += isYes(trimmedText(row, "In_ISS")) ? 1 : 0;
    }
    const bool ipi = isYes(scope.text("In_IPI"));
    // Only rows whose In_IPI is exactly "0" are flagged; a blank indicator is not.
    if (ipi && ipiMonths > 0) {
        for (const QSqlRecord& row : rows) {
            if (trimmedText(row, "In_IPI") != QLatin1String("0"))
                continue;
            const int month = row.value(QStringLiteral("In_Mes")).toInt();
            scope.recorder.Grava_Pendencia(QStringLiteral("001660"), sheetCode, IssuePlace::inMonth(month),
                                           monthName(month));
        }
    }
    // When IPI is declared but no month is marked, one issue is recorded for the whole sheet.
    if (ipi && ipiMonths == 0)
        scope.recorder.Grava_Pendencia(QStringLiteral("000540"), sheetCode);
    const QString message = indicatorMessage(scope, icmsMonths, issMonths);
    if (!message.isEmpty())
        scope.recorder.Grava_Pendencia(message, sheetCode);
}

} // namespace vora
