#include "shell/KeyFilter.h"

#include <QStringDecoder>
#include <array>

namespace vora {

namespace {

constexpr int kBackspace = 8;
constexpr int kBlank = ' ';

bool isDigit(int code) {
    return code >= '0' && code <= '9';
}

bool isAsciiLetter(int code) {
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

// Free text refuses control characters, symbols that the delivery layout reserves and the
// letters of other languages; the accented letters of Portuguese pass.
bool isRefusedInFreeText(int code) {
    static constexpr std::array<int, 18> kRefusedLetters{197, 198, 208, 209, 215, 216, 221, 222, 223,
                                                         229, 230, 240, 241, 247, 248, 253, 254, 255};
    if (code < 32 || code > 255)
        return true;
    if ((code >= 33 && code <= 37) || code == 42 || (code >= 91 && code <= 96) ||
        (code >= 123 && code <= 191))
        return true;
    for (int refused : kRefusedLetters) {
        if (refused == code)
            return true;
    }
    return false;
}

int filterNumeric(int code, bool decimalsAllowed, bool minusAllowed) {
    if (isDigit(code) || code == kBlank)
        return code;
    if (decimalsAllowed && code == ',')
        return code;
    if (decimalsAllowed && code == '.')
        return ',';
    if (minusAllowed && code == '-')
        return code;
    return 0;
}

// Letters pass in either case: the test is made on the upper-cased character.
bool isAlphanumeric(int code) {
    return isDigit(code) || isAsciiLetter(code) || code == kBlank;
}

bool isEmailCharacter(int code) {
    return isAlphanumeric(code) || code == '-' || code == '.' || code == '_' || code == '@';
}

// The character of every Windows-1252 code; a null QChar for the five unused codes.
const std::array<QChar, 256>& cp1252Characters() {
    static const std::array<QChar, 256> characters = [] {
        std::array<QChar, 256> table{};
        for (int code = 1; code < 256; ++code) {
            QStringDecoder decoder("windows-1252");
            const QString text = decoder.decode(QByteArray(1, char(code)));
            if (!decoder.hasError() && text.size() == 1 && text.at(0) != QChar::ReplacementCharacter)
                table[code] = text.at(0);
        }
        return table;
    }();
    return characters;
}

} // namespace

int cp1252Code(QChar character) {
    if (character.isNull())
        return 0;
    const auto& characters = cp1252Characters();
    for (int code = 0; code < int(characters.size()); ++code) {
        if (characters[code] == character)
            return code;
    }
    return -1;
}

QChar fromCp1252Code(int code) {
    if (code < 0 || code > 255)
        return {};
    return cp1252Characters()[code];
}

void Filtra_Tecla(int& keyCode, const QString& domain, bool decimalsAllowed, bool minusAllowed) {
    if (keyCode == kBackspace)
        return;
    if (domain == QLatin1String("1"))
        keyCode = filterNumeric(keyCode, decimalsAllowed, minusAllowed);
    else if (domain == QLatin1String("2"))
        keyCode = isRefusedInFreeText(keyCode) ? 0 : keyCode;
    else if (domain == QLatin1String("3"))
        keyCode = isAlphanumeric(keyCode) ? keyCode : 0;
    else if (domain == QLatin1String("4"))
        keyCode = isEmailCharacter(keyCode) ? keyCode : 0;
}

QChar filterTypedCharacter(QChar typed, const QString& domain, bool decimalsAllowed, bool minusAllowed) {
    const int code = cp1252Code(typed);
    int filtered = code;
    Filtra_Tecla(filtered, domain, decimalsAllowed, minusAllowed);
    if (filtered == 0)
        return {};
    // A character without a Windows-1252 form only passes a field that takes everything.
    return filtered == code ? typed : fromCp1252Code(filtered);
}

} // namespace vora
