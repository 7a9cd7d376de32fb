#include "store/DeclarationIdentification.h"

#include "shell/Masks.h"
#include "shell/Session.h"
#include "store/DeclarationContext.h"
#include "store/DeclarationList.h"

namespace vora {

namespace {

QString yearOf(const QString& situation, const DeclarationYears& years) {
    if (situation == QLatin1String("0"))
        return years.calendar;
    if (situation == QLatin1String("1"))
        return years.exercise;
    return {};
}

QString typeOf(const QString& rectifying) {
    if (rectifying == QLatin1String("0"))
        return QStringLiteral("Original");
    if (rectifying == QLatin1String("1"))
        return QStringLiteral("Retificadora");
    return {};
}

} // namespace

DeclarationIdentification DeclarationIdentification::of(const DeclarationContext& declaration,
                                                        const DeclarationYears& years) {
    if (!declaration.isOpen() && declaration.cnpj.isBlank())
        return {};
    return {declaration.companyName.trimmed(), maskCnpj(declaration.cnpj.trimmed()),
            yearOf(declaration.situation.trimmed(), years), typeOf(declaration.rectifying.trimmed())};
}

DeclarationIdentification DeclarationIdentification::of(const ListedDeclaration& declaration,
                                                        const DeclarationYears& years) {
    return {declaration.name.trimmed(), declaration.maskedCnpj(), declaration.year(years),
            declaration.typeName()};
}

} // namespace vora
