#pragma once

#include "backup/CopyRefusal.h"
#include "store/DeclarationList.h"

#include <QString>
#include <optional>

namespace vora {

class CopyLayout;

// A copy file found for a restore, with what its checks found.
struct ListedCopy {
    QString fileName;   // full path
    QString versionTag; // header positions 19-29
    // Decoded from the first data line (key 0). A refused copy holds it when that line decodes,
    // so that the user sees whose copy it is; otherwise it is empty.
    ListedDeclaration declaration;
    std::optional<CopyRefusal> refusal; // why it cannot be restored; nothing when it can

    bool isValid() const { return !refusal; }
};

// The checks a copy passes before it is listed for a restore, and after a backup wrote it: read
// whole with its checksum, of the store's database version, and a DECLARACAO row in its first
// data line. Nothing is told to the user.
ListedCopy checkCopy(const CopyLayout& layout, const QString& path);

} // namespace vora
