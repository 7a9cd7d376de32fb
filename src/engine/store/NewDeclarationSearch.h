#pragma once

#include <QList>
#include <QString>

namespace vora {

class Database;
struct DeclarationContext;

// The existence search of the new-declaration dialog: what the stored declarations of the
// same CNPJ say about the new profile.
class NewDeclarationSearch {
public:
    // A stored declaration of the CNPJ as the search weighs it.
    struct Candidate {
        int key = 0;
        QString situation;         // In_SituacaoDeclaracao
        QString rectifying;        // In_Retificadora
        QString comparisonProfile; // of the stored row
    };

    // The result, 0 to 9, and the declaration found (0 for result 0):
    //   0  no stored declaration has the CNPJ;
    //   1  none has the same situation; found: the first with the other situation;
    //   8 + d - 2e  some have the same situation and type; found: the first of them;
    //   4 + d - 2e  some have the same situation, none the same type; found: the first;
    // where d is 1 when the comparison profiles differ and e is 1 when the CNPJ is the one of
    // the declaration that was open when the dialog opened.
    struct Outcome {
        int result = 0;
        int foundKey = 0;
        bool operator==(const Outcome&) const = default;
    };

    // The result over the stored declarations of the CNPJ, ordered by situation and type.
    static Outcome classify(const QList<Candidate>& candidates, const DeclarationContext& profile,
                            const QString& openCnpj);

    // The listable declarations of the profile's CNPJ, ordered by situation and type. Rows of
    // an operation under way are left out, as they are from every list of declarations.
    static QList<Candidate> candidates(const Database& database, const QString& cnpj);

    // Reads the candidates and classifies them.
    static Outcome search(const Database& database, const DeclarationContext& profile,
                          const QString& openCnpj);
};

} // namespace vora
