#pragma once

#include "delivery/LayoutLines.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantMap>

namespace vora {

class Database;
class ImportChecks;
class ImportIssueRecorder;
class MessageService;
struct ImportRecordPlace;

// Takes the fields of a sheet record apart by the sheet's layout lines, the same lines the
// delivery writer writes them by (Importa_Registro): each field is read by its format code,
// checked against its domain and, when it lies in the sheet's stored range, given to the
// table column it stands for.
class ImportRecordParser {
public:
    ImportRecordParser(const Database& database, ImportChecks& checks, ImportIssueRecorder& issues,
                       MessageService& messages);

    // The layout lines of a sheet, read once. A read cut short throws DatabaseError.
    const QList<LayoutLine>& layoutOf(const QString& sheetCode);

    // Reads the record's fields into values by column name. Every field that is refused writes
    // its error row; false when any was.
    bool Importa_Registro(const ImportRecordPlace& place, const QString& record, QVariantMap& values);

private:
    const QStringList& columnsOf(const QString& table);
    void reportUnknownFormat(const ImportRecordPlace& place, const LayoutLine& line);

    const Database& database_;
    ImportChecks& checks_;
    ImportIssueRecorder& issues_;
    MessageService& messages_;
    QHash<QString, QList<LayoutLine>> layouts_;
    QHash<QString, QStringList> columns_;
};

} // namespace vora
