#pragma once

#include <QList>
#include <QString>

namespace vora {

class Database;

struct TableCount {
    QString table;
    qint64 rows = 0;
};

// The tables that come with the program rather than from its users: HEADER, the message
// table, the dictionary and the code and rate tables, in the order the schema creates them.
QList<TableCount> referenceTableCounts(const Database& database);

} // namespace vora
