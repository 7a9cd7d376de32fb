#include "sheets/ListRowStore.h"

#include "calc/Amount.h"
#include "store/Database.h"

#include <QSqlQuery>

namespace vora {

namespace {

const QString kSequenceColumn = QStringLiteral("In_Seq_REG");

// A typed amount as stored: two decimals, halves away from zero. Text that is not an amount
// (a lone ",") counts as 0.
Amount amountOfText(const QString& text) {
    const std::optional<Amount> parsed = Amount::parse(text);
    if (!parsed)
        return Amount();
    return parsed->roundedHalfAwayFromZero(2).value_or(*parsed);
}

bool flagOfValue(const QVariant& value) {
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    return text.toLongLong() != 0;
}

} // namespace

ListRowStore::ListRowStore(const Database& database, QString table, QString orderColumn, QString orderBy,
                           QList<ListFieldDescription> fields)
    : database_(database)
    , table_(std::move(table))
    , orderColumn_(std::move(orderColumn))
    , orderBy_(std::move(orderBy))
    , fields_(std::move(fields)) {}

QStringList ListRowStore::columnNames() const {
    QStringList names;
    for (const ListFieldDescription& field : fields_)
        names.append(field.column);
    return names;
}

QList<ListRow> ListRowStore::load(int declarationKey) const {
    QSqlQuery query =
        database_.query(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE In_Declaracao = ? "
                                       "ORDER BY %5, %1")
                            .arg(kSequenceColumn, orderColumn_, columnNames().join(u','), table_, orderBy_),
                        {declarationKey});
    QList<ListRow> rows;
    while (nextRow(query)) {
        ListRow row;
        row.sequence = query.value(0).toLongLong();
        row.order = query.value(1).toInt();
        for (int i = 0; i < fields_.size(); ++i)
            row.setValue(fields_.at(i).column, heldText(fields_.at(i).kind, query.value(i + 2)));
        rows.append(row);
    }
    return rows;
}

int ListRowStore::count(int declarationKey) const {
    return database_
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE In_Declaracao = ?").arg(table_),
                {declarationKey})
        .toInt();
}

qint64 ListRowStore::insert(int declarationKey, const ListRow& row) const {
    QStringList marks{QStringLiteral("?"), QStringLiteral("?")};
    QVariantList values{declarationKey, row.order};
    for (const ListFieldDescription& field : fields_) {
        marks.append(QStringLiteral("?"));
        values.append(storedValue(field.kind, row.value(field.column)));
    }
    QSqlQuery query =
        database_.query(QStringLiteral("INSERT INTO %1 (In_Declaracao, %2, %3) VALUES (%4)")
                            .arg(table_, orderColumn_, columnNames().join(u','), marks.join(u',')),
                        values);
    return query.lastInsertId().toLongLong();
}

void ListRowStore::update(int declarationKey, const ListRow& row) const {
    QStringList assignments;
    QVariantList values;
    for (const ListFieldDescription& field : fields_) {
        assignments.append(field.column + QStringLiteral(" = ?"));
        values.append(storedValue(field.kind, row.value(field.column)));
    }
    values << row.sequence << declarationKey;
    database_.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND In_Declaracao = ?")
                          .arg(table_, assignments.join(u','), kSequenceColumn),
                      values);
}

void ListRowStore::remove(int declarationKey, qint64 sequence) const {
    database_.execute(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND In_Declaracao = ?").arg(table_, kSequenceColumn),
        {sequence, declarationKey});
}

void ListRowStore::renumber(int declarationKey) const {
    const QList<ListRow> rows = load(declarationKey);
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table_, orderColumn_, kSequenceColumn);
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).order != i + 1)
            database_.execute(sql, {i + 1, rows.at(i).sequence});
    }
}

QVariant ListRowStore::storedValue(ListFieldKind kind, const QString& text) {
    switch (kind) {
    case ListFieldKind::Amount:
        return amountOfText(text).toDouble();
    case ListFieldKind::Flag:
        return text == QLatin1String("1");
    default:
        break;
    }
    return text.isNull() ? QString(QLatin1String("")) : text;
}

QString ListRowStore::heldText(ListFieldKind kind, const QVariant& value) {
    switch (kind) {
    case ListFieldKind::Amount: {
        const Amount amount = Amount::fromVariant(value).value_or(Amount());
        return amount.toString(2, false);
    }
    case ListFieldKind::Flag:
        return flagOfValue(value) ? QStringLiteral("1") : QStringLiteral("0");
    default:
        break;
    }
    return value.isNull() ? QString() : value.toString();
}

} // namespace vora
