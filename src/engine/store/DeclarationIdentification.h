#pragma once

#include <QString>

namespace vora {

struct DeclarationContext;
struct DeclarationYears;
struct ListedDeclaration;

// How the windows and printed lists name a declaration in their heading: the
// company name, the CNPJ grouped NN.NNN.NNN/NNNN-NN, the year of its situation and its type.
// A field not read yet is blank.
struct DeclarationIdentification {
    QString companyName;
    QString cnpj;
    QString year; // the calendar year for situation "0", the exercise year for "1"
    QString type; // "Original" or "Retificadora"

    bool operator==(const DeclarationIdentification&) const = default;

    static DeclarationIdentification of(const DeclarationContext& declaration, const DeclarationYears& years);
    static DeclarationIdentification of(const ListedDeclaration& declaration, const DeclarationYears& years);
};

} // namespace vora
