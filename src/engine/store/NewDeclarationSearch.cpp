#include "store/NewDeclarationSearch.h"

#include "store/Database.h"
#include "store/DeclarationContext.h"
#include "store/NewDeclarationProfiles.h"

#include <QSqlRecord>
#include <functional>

namespace vora {

namespace {

const NewDeclarationSearch::Candidate*
firstWhere(const QList<NewDeclarationSearch::Candidate>& candidates,
           const std::function<bool(const NewDeclarationSearch::Candidate&)>& test) {
    for (const NewDeclarationSearch::Candidate& candidate : candidates)
        if (test(candidate))
            return &candidate;
    return nullptr;
}

} // namespace

NewDeclarationSearch::Outcome NewDeclarationSearch::classify(const QList<Candidate>& candidates,
                                                             const DeclarationContext& profile,
                                                             const QString& openCnpj) {
    if (candidates.isEmpty())
        return {0, 0};
    const QString situation = profile.situation.trimmed();
    const QString rectifying = profile.rectifying.trimmed();
    const auto sameSituation = [&](const Candidate& c) { return c.situation.trimmed() == situation; };
    const Candidate* sameYear = firstWhere(candidates, sameSituation);
    if (!sameYear)
        return {1, candidates.first().key};

    const Candidate* sameType = firstWhere(candidates, [&](const Candidate& c) {
        return sameSituation(c) && c.rectifying.trimmed() == rectifying;
    });
    const Candidate* found = sameType ? sameType : sameYear;
    const int d = found->comparisonProfile == NewDeclarationProfiles::comparisonProfile(profile) ? 0 : 1;
    const int e = profile.cnpj.trimmed() == openCnpj.trimmed() ? 1 : 0;
    return {(sameType ? 8 : 4) + d - 2 * e, found->key};
}

QList<NewDeclarationSearch::Candidate> NewDeclarationSearch::candidates(const Database& database,
                                                                        const QString& cnpj) {
    QSqlQuery query = database.query(QStringLiteral("SELECT * FROM DECLARACAO WHERE Nu_CNPJ = ?"
                                                    " AND In_Operacao = 0 AND In_Decla_Excluida = 0"
                                                    " ORDER BY In_SituacaoDeclaracao, In_Retificadora"),
                                     {cnpj.trimmed()});
    QList<Candidate> list;
    while (nextRow(query)) {
        DeclarationContext stored;
        stored.loadFrom(query.record());
        list.append({stored.key, stored.situation.text(), stored.rectifying.text(),
                     NewDeclarationProfiles::comparisonProfile(stored)});
    }
    return list;
}

NewDeclarationSearch::Outcome NewDeclarationSearch::search(const Database& database,
                                                           const DeclarationContext& profile,
                                                           const QString& openCnpj) {
    return classify(candidates(database, profile.cnpj.text()), profile, openCnpj);
}

} // namespace vora
