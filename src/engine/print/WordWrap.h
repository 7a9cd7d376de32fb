#pragma once

#include <QString>
#include <QStringList>

namespace vora {

class PrintSurface;

// Printed in bold in place of a word that does not fit on a line; the rest of the text is not
// printed.
extern const QString kWordTooLong; // "PALAVRA EXCEDE O TAMANHO DA LINHA DE IMPRESSÃO"

// The word wrap of the printed layouts: a text of more than `width` characters is broken after
// the last blank at or before position `width`, and the rest is wrapped the same way. A text
// with no such blank ends with kWordTooLong as its last line (`wordTooLong` is set).
struct WrappedText {
    QStringList lines;
    bool wordTooLong = false;
};
WrappedText wrapWords(const QString& text, int width);

// Prints the wrapped text at `column`, each piece ending its line; gives the number of lines.
int printWordWrapped(PrintSurface& surface, const QString& text, int width, qreal column);

} // namespace vora
