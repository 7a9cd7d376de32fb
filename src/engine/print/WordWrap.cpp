#include "print/WordWrap.h"

#include "print/PrintSurface.h"

namespace vora {

const QString kWordTooLong = QStringLiteral("PALAVRA EXCEDE O TAMANHO DA LINHA DE IMPRESSÃO");

namespace {

QString withoutLeadingBlanks(const QString& text) {
    qsizetype first = 0;
    while (first < text.size() && text.at(first).isSpace())
        ++first;
    return text.mid(first);
}

} // namespace

WrappedText wrapWords(const QString& text, int width) {
    WrappedText wrapped;
    QString rest = text;
    while (rest.trimmed().size() > width) {
        rest = withoutLeadingBlanks(rest);
        const qsizetype blank = rest.trimmed().left(width).lastIndexOf(QLatin1Char(' '));
        if (blank < 0) {
            wrapped.lines.append(kWordTooLong);
            wrapped.wordTooLong = true;
            return wrapped;
        }
        wrapped.lines.append(rest.left(blank + 1));
        rest = rest.mid(blank + 1);
    }
    wrapped.lines.append(rest.trimmed());
    return wrapped;
}

int printWordWrapped(PrintSurface& surface, const QString& text, int width, qreal column) {
    const WrappedText wrapped = wrapWords(text, width);
    for (qsizetype i = 0; i < wrapped.lines.size(); ++i) {
        const bool marker = wrapped.wordTooLong && i == wrapped.lines.size() - 1;
        const bool bold = surface.isBold();
        if (marker)
            surface.setBold(true);
        surface.setColumn(column);
        surface.printLine(wrapped.lines.at(i));
        if (marker)
            surface.setBold(bold);
    }
    return int(wrapped.lines.size());
}

} // namespace vora
