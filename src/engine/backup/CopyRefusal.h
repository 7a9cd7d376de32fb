#pragma once

#include <QString>

namespace vora {

// Why a copy file cannot be restored; the windows and the command line show the same text.
enum class CopyRefusal {
    Damaged,      // whole, but its checksum does not match what it holds
    Malformed,    // lines that no copy holds: a header, width or table number out of place
    CutShort,     // it ends before its trailer
    OtherVersion, // written by a store of another schema
    Unreadable,   // the file cannot be opened or read
};

// "danificada (soma de verificação)", "incompleta", "ilegível"...
QString copyRefusalText(CopyRefusal refusal);

} // namespace vora
