#pragma once

#include <QString>

namespace vora {

// Builds a new database file from the schema and reference data that travel inside the
// program. The file appears only when it is complete: it is built beside its final name
// and renamed at the end, so an interrupted creation leaves nothing behind. The file is
// readable by its owner only.
class DatabaseCreator {
public:
    // Throws DatabaseError when the store refuses (disk full...), std::exception otherwise.
    static void build(const QString& path);
    // As build; returns an empty text on success, otherwise what went wrong.
    static QString create(const QString& path);

    // Loads the schema and the reference tables into an open, empty database.
    static void populate(const class Database& database);
};

} // namespace vora
