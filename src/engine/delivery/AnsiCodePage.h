#pragma once

#include <QByteArray>
#include <QString>

namespace vora {

// The single-byte code page (Windows-1252) in which the delivery file, the receipt data and the
// checksums work. The mapping is the program's own, so that every build writes the same bytes:
// 0x80 to 0x9F carry the typographic marks of that code page, every other byte is Latin-1.

// The bytes of a text; a character the code page lacks becomes "?".
QByteArray toAnsi(const QString& text);
// The text of bytes; a byte the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// becomes U+FFFD.
QString fromAnsi(const QByteArray& bytes);

} // namespace vora
