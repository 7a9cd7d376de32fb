#include "DeclarationName.h"

#include "CliContext.h"
#include "store/DeclarationList.h"

#include <QRegularExpression>

namespace vora::cli {

namespace {

struct CnpjName {
    QString cnpj;
    QString year;
    bool rectifying = false;
};

std::optional<CnpjName> parseCnpjName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{14})(?::(\\d{4}))?(?::([Rr]))?$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return CnpjName{match.captured(1),
                    match.captured(2).isEmpty() ? QStringLiteral("2004") : match.captured(2),
                    !match.captured(3).isEmpty()};
}

bool isKey(const QString& name) {
    static const QRegularExpression digits(QStringLiteral("^\\d{1,13}$"));
    return digits.match(name).hasMatch();
}

} // namespace

std::optional<int> findDeclaration(CliContext& context, const QString& name) {
    const QList<ListedDeclaration> listed = listableDeclarations(context.database());
    const DeclarationYears& years = context.session().years();
    QList<int> matches;
    if (isKey(name)) {
        for (const ListedDeclaration& declaration : listed) {
            if (declaration.key == name.toInt())
                matches.append(declaration.key);
        }
    } else if (const std::optional<CnpjName> wanted = parseCnpjName(name)) {
        for (const ListedDeclaration& declaration : listed) {
            if (declaration.cnpj == wanted->cnpj && declaration.year(years) == wanted->year &&
                declaration.rectifying == wanted->rectifying)
                matches.append(declaration.key);
        }
    } else {
        context.complain(
            QStringLiteral("declaração mal indicada: %1 (use a chave ou CNPJ[:ANO][:R])").arg(name));
        return std::nullopt;
    }
    if (matches.size() == 1)
        return matches.constFirst();
    context.complain(matches.isEmpty()
                         ? QStringLiteral("declaração não encontrada: %1").arg(name)
                         : QStringLiteral("mais de uma declaração atende a %1; use a chave").arg(name));
    return std::nullopt;
}

std::optional<QList<int>> findDeclarations(CliContext& context, bool all, const QStringList& names) {
    QList<int> keys;
    if (all) {
        for (const ListedDeclaration& declaration : listableDeclarations(context.database()))
            keys.append(declaration.key);
        return keys;
    }
    for (const QString& name : names) {
        const std::optional<int> key = findDeclaration(context, name);
        if (!key)
            return std::nullopt;
        if (!keys.contains(*key))
            keys.append(*key);
    }
    return keys;
}

} // namespace vora::cli
