#pragma once

#include <QString>
#include <QStringList>

namespace vora {

// The text folded for searching: accents dropped, case folded and runs of blanks made one, so
// that "joao  da silva" finds "JOÃO DA SILVA".
QString foldedForSearch(const QString& text);

// A long list (municipalities, countries, legal natures, activities) searched as the user types,
// without regard to accents and case: the first entry that begins with the typed text, else the
// first in which a word begins with it. "SAO" finds the first "São ...", never "Sabino";
// "paulo" finds "São Paulo" where no name begins with it; "5211" finds the activity
// "5211600 - Comércio varejista ...".
class ListSearch {
public:
    explicit ListSearch(const QStringList& entries);

    // The index of the entry found; -1 when none is, or when the text is blank.
    int find(const QString& typed) const;

private:
    QStringList folded_;
};

} // namespace vora
