#pragma once

#include "backup/CopyCheck.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vora {

class CopyProgress;
class Session;

// Lista_Copias: every copy file under the folder's eight-digit subfolders, the sound ones and
// the refused ones with the reason, in the order found. Nothing is told to the user: the list
// shows what was found.
QList<ListedCopy> Lista_Copias(Session& session, const QString& folder);

struct RestoreOutcome {
    int restored = 0;
    bool stopped = false;
    QList<int> keys;    // keys given to the restored declarations, in order
    QStringList failed; // copies not restored for a failure (refused, unreadable, not stored)
};

// The progress part of the restore, for the chosen copies in selection order, after an automatic
// copy of the whole database; each copy is checked again as it is restored. When a copy replaces
// the open declaration, the session's declaration context and its saved copy are cleared.
RestoreOutcome restoreCopies(Session& session, CopyProgress& progress, const QList<ListedCopy>& copies);

} // namespace vora
