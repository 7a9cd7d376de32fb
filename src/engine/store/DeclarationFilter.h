#pragma once

#include "shell/TextSearch.h"

#include <QString>

namespace vora {

struct ListedDeclaration;

// What a listed declaration is matched on, prepared once per line so that each keystroke of a
// filter only compares texts.
struct DeclarationSearchKey {
    QString cnpjDigits; // the CNPJ's digits, without the mask
    QString foldedName; // the company name folded for searching

    static DeclarationSearchKey of(const ListedDeclaration& declaration);
};

// The filter that narrows a list of declarations as the user types. A text of digits, with or
// without the CNPJ mask's dots, slash and dash, finds the CNPJs that contain those digits; any
// other text finds the company names that contain it, ignoring case and accents. A text with
// letters and digits together ("3M", "POSTO 2000") is read as part of a name, since CNPJs hold
// no letters and names often hold digits. An empty text lets every declaration through.
class DeclarationFilter {
public:
    explicit DeclarationFilter(const QString& text = {});

    bool isEmpty() const { return target_ == Target::Everything; }
    bool matches(const DeclarationSearchKey& key) const;
    bool matches(const ListedDeclaration& declaration) const;

private:
    enum class Target { Everything, Cnpj, Name };

    Target target_ = Target::Everything;
    QString needle_; // the digits sought, or the folded name text
};

} // namespace vora
