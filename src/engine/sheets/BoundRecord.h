#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace vora {

class Database;

// The columns of one declaration's row that a sheet window is bound to, held as texts. A null
// column reads as an empty text; an empty text is written back as an empty text. Table and
// column names are the sheet's own; values are bound. Store failures throw DatabaseError.
class BoundRecord {
public:
    BoundRecord(const QString& table, const QStringList& columns);

    const QString& table() const { return table_; }
    const QStringList& columns() const { return columns_; }
    bool hasColumn(const QString& column) const { return values_.contains(column); }

    // The text of a column; empty for a column the record does not hold.
    QString value(const QString& column) const { return values_.value(column); }
    // Sets a column the record holds; other names are ignored.
    void setValue(const QString& column, const QString& text);

    // Reads the row of a declaration; false, with every column emptied, when it has none.
    bool load(const Database& database, int declarationKey);
    // Whether a column holds another text than the row had when it was read.
    bool isChanged() const { return values_ != read_; }
    // Writes every column to the row of a declaration when one changed since the row was read;
    // a record only looked at writes nothing.
    void save(const Database& database, int declarationKey);

    bool operator==(const BoundRecord&) const = default;

private:
    QString table_;
    QStringList columns_;
    QHash<QString, QString> values_;
    QHash<QString, QString> read_; // the texts as the row held them
};

} // namespace vora
