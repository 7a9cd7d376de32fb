#include "store/DeclarationFilter.h"

#include "store/DeclarationList.h"

#include <algorithm>

namespace vora {

namespace {

bool isCnpjMaskCharacter(QChar c) {
    return c == u'.' || c == u'/' || c == u'-' || c.isSpace();
}

// Digits alone, or digits written with the CNPJ mask.
bool isCnpjText(const QString& text) {
    const bool onlyDigitsAndMask = std::all_of(text.cbegin(), text.cend(),
                                               [](QChar c) { return c.isDigit() || isCnpjMaskCharacter(c); });
    return onlyDigitsAndMask && std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

QString digitsOf(const QString& text) {
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        if (c.isDigit())
            digits.append(c);
    }
    return digits;
}

} // namespace

DeclarationSearchKey DeclarationSearchKey::of(const ListedDeclaration& declaration) {
    return {digitsOf(declaration.cnpj), foldedForSearch(declaration.name)};
}

DeclarationFilter::DeclarationFilter(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    if (isCnpjText(trimmed)) {
        target_ = Target::Cnpj;
        needle_ = digitsOf(trimmed);
    } else {
        target_ = Target::Name;
        needle_ = foldedForSearch(trimmed);
    }
}

bool DeclarationFilter::matches(const DeclarationSearchKey& key) const {
    switch (target_) {
    case Target::Everything:
        return true;
    case Target::Cnpj:
        return key.cnpjDigits.contains(needle_);
    case Target::Name:
        return key.foldedName.contains(needle_);
    }
    return false;
}

bool DeclarationFilter::matches(const ListedDeclaration& declaration) const {
    return isEmpty() || matches(DeclarationSearchKey::of(declaration));
}

} // namespace vora
