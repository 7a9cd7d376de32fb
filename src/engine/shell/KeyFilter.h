#pragma once

#include <QChar>
#include <QString>

namespace vora {

// Key codes are Windows-1252 character codes, the character set of the delivery file.

// The Windows-1252 code of a character, or -1 when the character has none.
int cp1252Code(QChar character);
// The character of a Windows-1252 code; a null QChar outside 0-255 or for an unused code.
QChar fromCp1252Code(int code);

// Decides whether a field takes a typed key; a refused key becomes 0. Backspace (8) always
// passes. Domains: "1" numeric (digits and blank; "," and "." with decimals, a "." becoming
// ","; "-" with minus), "2" free text (printable characters and accented Portuguese letters),
// "3" alphanumeric (digits, A-Z either case, blank), "4" e-mail ("3" plus "-", ".", "_", "@");
// any other domain takes everything.
void Filtra_Tecla(int& keyCode, const QString& domain, bool decimalsAllowed, bool minusAllowed);

// The same for a typed character: the character the field receives, or a null QChar.
QChar filterTypedCharacter(QChar typed, const QString& domain, bool decimalsAllowed, bool minusAllowed);

} // namespace vora
