#include "sheets/ListSheetContext.h"

#include "shell/Masks.h"
#include "store/Database.h"
#include "store/DeclarationContext.h"

namespace vora {

namespace {

int monthOf(const QString& dayMonth, int blankMonth) {
    bool ok = false;
    const int month = dayMonth.mid(2, 2).toInt(&ok);
    return ok && month >= 1 && month <= 12 ? month : blankMonth;
}

} // namespace

int ListSheetContext::periodStartMonth() const {
    return monthOf(periodStart, 1);
}

int ListSheetContext::periodEndMonth() const {
    return monthOf(periodEnd, 12);
}

ListSheetContext ListSheetContext::fromDeclaration(const DeclarationContext& declaration,
                                                   const QString& calendarYear, const QString& exerciseYear) {
    ListSheetContext context;
    context.declarationKey = declaration.key;
    context.cnpj = declaration.cnpj.trimmed();
    context.year = Ano_Declaracao(declaration.situation.trimmed(), calendarYear, exerciseYear);
    context.periodStart = declaration.periodStart.trimmed();
    context.periodEnd = declaration.periodEnd.trimmed();
    context.foreignAssets = declaration.foreignAssets == "1";
    return context;
}

std::optional<ListSheetContext> ListSheetContext::load(const Database& database, int declarationKey) {
    DeclarationContext declaration;
    if (!declaration.loadByKey(database, declarationKey))
        return std::nullopt;
    QSqlQuery header = database.query(QStringLiteral("SELECT AnoCalendario, AnoExercicio FROM HEADER"));
    QString calendarYear;
    QString exerciseYear;
    if (nextRow(header)) {
        calendarYear = header.value(0).toString().trimmed();
        exerciseYear = header.value(1).toString().trimmed();
    }
    return fromDeclaration(declaration, calendarYear, exerciseYear);
}

} // namespace vora
