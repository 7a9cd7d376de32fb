#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

class QComboBox;

namespace vora {

// What the user types into a long list to find an entry: the keys typed in a row (closer
// together than the platform's keyboard-input interval) searched for without regard to
// accents and case (ListSearch), so that "SAO" goes to "São ...", not to "Sabino".
class TypeAhead {
public:
    // The index of the text found for the keys just typed, added to those typed shortly
    // before; -1 when none is found.
    int find(const QString& keys, const QStringList& texts);

private:
    QString typed_;
    QElapsedTimer sinceLastKey_;
};

// Makes a drop-down that is only chosen from (municipalities, countries) find what is typed as
// TypeAhead does, blanks included ("sao p"), with its list closed or open. A blank no longer
// opens the list; Alt+Down and the mouse do.
void enableTypeAhead(QComboBox* list);

} // namespace vora
