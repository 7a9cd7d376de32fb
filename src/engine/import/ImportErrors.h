#pragma once

namespace vora {

class Database;

// The counters of the import error list: its rows of kind "2" (errors) and of kind "4"
// (warnings). Rows of kinds 3, 1 and 5 are listed as errors and warnings but not counted.
struct ImportErrorTotals {
    int errors = 0;
    int warnings = 0;

    bool operator==(const ImportErrorTotals&) const = default;
};

// A read cut short throws DatabaseError.
ImportErrorTotals countImportErrors(const Database& database);

// Empties the import error list (ERRO_PENDENCIA).
void clearImportErrors(const Database& database);

} // namespace vora
