#pragma once

#include "verify/PreparedQuery.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlRecord>
#include <QString>

namespace vora {

class Database;
struct SimplesSheetLayout;
struct VerificationScope;

// The checks of the monthly computation of the Simples, sheet "04A" or "04B": sums of lines,
// debts compensated and suspended against sheets 08 and 09, the revenue limits, the rate lines
// against the values the program carried, and the contributor indicators of the months.
class SimplesChecks {
public:
    explicit SimplesChecks(const Database& database);

    // Checks the sheet ("04A" or "04B") of the scope's declaration.
    void check(const VerificationScope& scope, const QString& sheetCode);

    // The value carried into a line of the sheet under check for a month: the registration row
    // of TRANSPORTE (period 0, column 0) gives the line's slot, whose row of the month and
    // column 1 holds the value. 0 when either row is missing; the mark that a rate line leaves
    // when its base was empty reads as 0, since the stored percentage is then 0.
    qint64 Valor_Transporte(int line, int column, int month) const;

private:
    // The limit messages a run records at most once each, for the first month that triggers
    // them; a message taken back is not recorded again in the same run.
    class OncePerRun {
    public:
        explicit OncePerRun(const VerificationScope& scope)
            : scope_(scope) {}
        void record(const QString& code, const QString& sheet, int line, int month,
                    const QString& text1 = {});
        void takeBack(const QString& code);

    private:
        const VerificationScope& scope_;
        QSet<QString> recorded_;
    };

    // The sums by month of a money column of sheet 08 or 09, in cents.
    QHash<int, qint64> Soma_Tabela(PreparedQuery& query, int key);
    void loadCarriedValues(int key, const QString& sheetCode);

    void checkLineSums(const VerificationScope& scope, const QSqlRecord& row, int month);
    void checkDebts(const VerificationScope& scope, const SimplesSheetLayout& layout, const QSqlRecord& row,
                    int month);
    void checkLimits(const VerificationScope& scope, const SimplesSheetLayout& layout, const QSqlRecord& row,
                     int month, OncePerRun& once);
    void checkCarriedRates(const VerificationScope& scope, const SimplesSheetLayout& layout,
                           const QSqlRecord& row, int month);
    void checkContributorIndicators(const VerificationScope& scope, const QString& sheetCode,
                                    const QList<QSqlRecord>& rows);

    PreparedQuery rows04A_;
    PreparedQuery rows04B_;
    PreparedQuery compensations_;
    PreparedQuery suspensions_;
    PreparedQuery carried_;

    QHash<int, qint64> compensatedByMonth_;
    QHash<int, qint64> suspendedByMonth_;
    QHash<int, int> slotOfLine_;
    QHash<qint64, QString> carriedValues_; // by slot, month and column
};

} // namespace vora
