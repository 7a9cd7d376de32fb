#pragma once

#include <QString>

namespace vora {

class Database;

// Checks table and column names that reach a statement from a caller against the store's
// own tables and columns, so that only real names are formatted into SQL. A name the store
// does not know throws DatabaseError, as a statement on it would.
class StoreNames {
public:
    // The table's name as the store spells it.
    static QString table(const Database& database, const QString& name);
    // The column's name as the store spells it.
    static QString column(const Database& database, const QString& table, const QString& name);
};

} // namespace vora
