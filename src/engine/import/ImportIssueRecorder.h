#pragma once

#include "import/ImportIssue.h"

#include <QHash>
#include <QList>
#include <QString>

namespace vora {

class Database;
class Dictionary;

// Collects the import error rows of one file (GravaErroImportacao): each row takes its text and
// kind from the message table and the names of its sheet and field from the dictionary. The
// message table and the dictionary are read once per code and sheet for the recorder's life.
class ImportIssueRecorder {
public:
    ImportIssueRecorder(const Database& database, const Dictionary& dictionary);

    // Starts a new file: nothing recorded.
    void clear() { issues_.clear(); }

    // An error of a record: its line, its type ("KOV" for the header), its sheet code (empty
    // when the record has none), the field's layout order (0 for the whole record) and the code.
    void GravaErroImportacao(int line, const QString& recordType, const QString& sheetCode, int field,
                             const QString& code);

    const QList<ImportIssue>& issues() const { return issues_; }
    int count() const { return int(issues_.size()); }

private:
    struct Message {
        QString text;
        QString kind;
    };

    const Message& messageOf(const QString& code);
    QString sheetNameOf(const QString& recordType, const QString& sheetCode) const;
    QString fieldNameOf(const QString& sheetCode, int field);

    const Database& database_;
    const Dictionary& dictionary_;
    QHash<QString, Message> messages_;
    QHash<QString, QHash<int, QString>> fieldNames_; // by sheet, by layout order
    QList<ImportIssue> issues_;
};

} // namespace vora
