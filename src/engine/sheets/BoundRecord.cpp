#include "sheets/BoundRecord.h"

#include "store/Database.h"

#include <QSqlRecord>

namespace vora {

BoundRecord::BoundRecord(const QString& table, const QStringList& columns)
    : table_(table)
    , columns_(columns) {
    for (const QString& column : columns_)
        values_.insert(column, QString());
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
    return found;
}

void BoundRecord::save(const Database& database, int declarationKey) const {
    QStringList assignments;
    QVariantList values;
    for (const QString& column : columns_) {
        assignments.append(column + QStringLiteral(" = ?"));
        // A null text would be stored as NULL; the sheets store an empty field as empty text.
        const QString text = values_.value(column);
        values.append(text.isNull() ? QStringLiteral("") : text);
    }
    values.append(declarationKey);
    database.execute(QStringLiteral("UPDATE %1 SET %2 WHERE In_Declaracao = ?")
                         .arg(table_, assignments.join(QStringLiteral(", "))),
                     values);
}

} // namespace vora
