#pragma once

#include "calc/Amount.h"

#include <QString>
#include <optional>

namespace vora {

// The character rules and value forms of the delivery file's fixed layouts.

enum class CharacterRule {
    Write = 1, // accents folded, upper-cased in place, then tested
    Read = 2,  // tested as it is; the accented letters of the folding table also pass
};

// Whether every character of the text may stand in a delivery file: the blank, & ' ( ), + to Z
// and ^ to z. Writing folds the 51 accented letters to their plain letters first and upper-cases
// the text in place, valid or not; reading leaves the text alone and accepts those letters too.
bool TestaCaracterValido(QString& text, CharacterRule rule);

// A whole number written as its absolute value ("-12" gives "12"); any other text as it is,
// "0" when blank.
QString FormataN(const QString& text);

// An amount of the receipt section: at least one integer digit, two decimals, the decimal comma,
// no grouping ("0,00", "1234,56"); fifteen zeros for a missing or negative amount.
QString Formata_Double_Rec(std::optional<Amount> amount);

// A text left-justified in a field, padded with blanks and cut to the width.
QString textField(const QString& text, int width);
// A number written with leading zeros to the width, cut to it when longer.
QString zeroPaddedField(const QString& digits, int width);

} // namespace vora
