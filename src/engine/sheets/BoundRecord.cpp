#include "sheets/BoundRecord.h"

#include "store/Database.h"
#include "store/DeclarationTables.h"

#include <QSqlRecord>

namespace vora {

BoundRecord::BoundRecord(const QString& table, const QStringList& columns)
    : table_(table)
    , columns_(columns) {
    for (const QString& column : columns_)
        values_.insert(column, QString());
    read_ = values_;
}

void BoundRecord::setValue(const QString& column, const QString& text) {
    const auto it = values_.find(column);
    if (it != values_.end())
        *it = text;
}

bool BoundRecord::load(const Database& database, int declarationKey) {
    QSqlQuery query = database.query(
        QStringLiteral("SELECT %1 FROM %2 WHERE In_Declaracao = ?").arg(columns_.join(u','), table_),
        {declarationKey});
    const bool found = nextRow(query);
    for (const QString& column : columns_)
        values_[column] = found && !query.value(column).isNull() ? query.value(column).toString() : QString();
    read_ = values_;
    return found;
}

void BoundRecord::save(const Database& database, int declarationKey) {
    if (!isChanged())
        return;
    QVariantList values;
    for (const QString& column : columns_) {
        // A null text would be stored as NULL; the sheets store an empty field as empty text.
        const QString text = values_.value(column);
        values.append(text.isNull() ? QStringLiteral("") : text);
    }
    DeclarationTables(database).updateRow(table_, columns_, values, declarationKey);
    read_ = values_;
}

} // namespace vora
