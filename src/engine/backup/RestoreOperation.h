#pragma once

#include "store/DeclarationList.h"

#include <QList>
#include <QString>

namespace vora {

class CopyProgress;
class Session;

struct ListedCopy {
    QString fileName;              // full path
    QString versionTag;            // header positions 19-29
    ListedDeclaration declaration; // decoded from the first data line; key 0 (not stored)
};

// Lista_Copias: the valid copies under the folder's eight-digit subfolders.
QList<ListedCopy> Lista_Copias(Session& session, const QString& folder);

struct RestoreOutcome {
    int restored = 0;
    bool stopped = false;
    QList<int> keys; // keys given to the restored declarations, in order
};

// The progress part of the restore, for the chosen copies in selection order, after an automatic
// copy of the whole database. When a copy replaces the open declaration, the session's
// declaration context and its saved copy are cleared.
RestoreOutcome restoreCopies(Session& session, CopyProgress& progress, const QList<ListedCopy>& copies);

} // namespace vora
