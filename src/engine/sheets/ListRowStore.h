#pragma once

#include "sheets/ListFieldDescription.h"
#include "sheets/ListRow.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace vora {

class Database;

// The stored rows of one list sheet's table for one declaration: reading in list order,
// writing one row, deleting one row and renumbering the order numbers. Runs inside the
// caller's transaction; store failures throw DatabaseError.
class ListRowStore {
public:
    // The table, its order-number column ("N" or "Nu_Ordem"), the list order (an ORDER BY
    // clause of our own) and the stored fields.
    ListRowStore(const Database& database, QString table, QString orderColumn, QString orderBy,
                 QList<ListFieldDescription> fields);

    const QString& table() const { return table_; }
    const QString& orderColumn() const { return orderColumn_; }

    // The declaration's rows in list order; rows that tie keep the order in which they were
    // written.
    QList<ListRow> load(int declarationKey) const;
    int count(int declarationKey) const;
    // Inserts the row with its order number; returns its new In_Seq_REG.
    qint64 insert(int declarationKey, const ListRow& row) const;
    void update(int declarationKey, const ListRow& row) const;
    void remove(int declarationKey, qint64 sequence) const;
    // Gives the order numbers 1, 2, 3, ... to the rows in list order.
    void renumber(int declarationKey) const;

    // The value a field's text is stored as, and the text a stored value is held as.
    static QVariant storedValue(ListFieldKind kind, const QString& text);
    static QString heldText(ListFieldKind kind, const QVariant& value);

private:
    QStringList columnNames() const;

    const Database& database_;
    QString table_;
    QString orderColumn_;
    QString orderBy_;
    QList<ListFieldDescription> fields_;
};

} // namespace vora
