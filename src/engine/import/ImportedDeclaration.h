#pragma once

#include "store/DeclarationContext.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace vora {

// One sheet record of an import file that passed every check, with the values it stores.
struct ImportedRecord {
    QString sheet;         // "02", "04A", ...
    QString table;         // the sheet's table
    int month = 0;         // the month row it fills (04A, 04B, 10); 0 otherwise
    bool appended = false; // a new row of a list sheet (05, 06, 08, 09); otherwise the declaration's row
    QVariantMap values;    // by column name
    QString key;           // its 24-character record key
};

// What an import file brings: the declaration its R01 describes and the records accepted, in
// file order. Nothing of it is stored until the file has been read to its end.
struct ImportedDeclaration {
    DeclarationContext profile; // key 0: not stored yet
    QList<ImportedRecord> records;
};

} // namespace vora
