#include "shell/TextSearch.h"

namespace vora {

namespace {

// Whether a word of the text begins at `at`: the text's start, or after a character that is
// neither a letter nor a digit.
bool beginsWord(const QString& text, qsizetype at) {
    return at == 0 || !text.at(at - 1).isLetterOrNumber();
}

bool hasWordBeginningWith(const QString& text, const QString& needle) {
    for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + 1)) {
        if (beginsWord(text, at))
            return true;
    }
    return false;
}

} // namespace

QString foldedForSearch(const QString& text) {
    // Decomposed, an accented letter is its base letter followed by combining marks.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString bare;
    bare.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            bare.append(c);
    }
    return bare.simplified().toCaseFolded();
}

ListSearch::ListSearch(const QStringList& entries) {
    folded_.reserve(entries.size());
    for (const QString& entry : entries)
        folded_.append(foldedForSearch(entry));
}

int ListSearch::find(const QString& typed) const {
    const QString needle = foldedForSearch(typed);
    if (needle.isEmpty())
        return -1;
    for (qsizetype i = 0; i < folded_.size(); ++i) {
        if (folded_.at(i).startsWith(needle))
            return int(i);
    }
    for (qsizetype i = 0; i < folded_.size(); ++i) {
        if (hasWordBeginningWith(folded_.at(i), needle))
            return int(i);
    }
    return -1;
}

} // namespace vora
